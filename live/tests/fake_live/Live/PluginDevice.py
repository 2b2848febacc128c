"""Live.PluginDevice: a VST or AU plug-in with its presets."""

from . import _runtime
from ._runtime import Vector
from .Device import Device, DeviceType


class PluginDevice(Device):
    def __init__(self, name, presets=(), parameters=(), device_type=DeviceType.instrument):
        Device.__init__(self, name, "PluginDevice", device_type, parameters)
        self._presets = list(presets)
        self._selected_preset_index = 0 if presets else -1

    @property
    def presets(self):
        return Vector(self._presets)

    @property
    def selected_preset_index(self):
        return self._selected_preset_index

    @selected_preset_index.setter
    def selected_preset_index(self, value):
        value = _runtime.as_int(value)
        if not 0 <= value < len(self._presets):
            raise RuntimeError("Preset index out of range")
        old = self._selected_preset_index
        object.__setattr__(self, "_selected_preset_index", value)
        _runtime.changed("select preset",
                         lambda: object.__setattr__(self, "_selected_preset_index", old),
                         lambda: object.__setattr__(self, "_selected_preset_index", value))
