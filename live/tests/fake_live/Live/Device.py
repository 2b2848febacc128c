"""Live.Device: a device in a track's or chain's device chain; racks hold chains."""

from . import _runtime
from ._runtime import LiveObject, Vector, readonly, settable


class DeviceType(object):
    undefined = 0
    instrument = 1
    audio_effect = 2
    midi_effect = 4


def _rack_only(device, member):
    if not device._can_have_chains:
        raise RuntimeError("%s is not available for this device" % member)


class Device(LiveObject):
    def __init__(self, name, class_name="", device_type=DeviceType.audio_effect, parameters=(),
                 active=True, chains=None, return_chains=None):
        LiveObject.__init__(self)
        self._name = name
        self._class_name = class_name
        self._class_display_name = class_name
        self._type = device_type
        self._is_active = bool(active)
        self._parameters = list(parameters)
        for parameter in self._parameters:
            parameter._owner = self
        self._can_have_chains = chains is not None
        self._chains = list(chains or [])
        self._return_chains = list(return_chains or [])
        self._owner = None

    name = settable("name", _runtime.as_text)
    class_name = readonly("class_name")
    class_display_name = readonly("class_display_name")
    type = readonly("type")

    @property
    def is_active(self):
        """False when the device is switched off by its Device On parameter."""
        switch = next((p for p in self._parameters if p.name == "Device On"), None)
        return self._is_active and (switch is None or switch.value >= 0.5)
    can_have_chains = readonly("can_have_chains")

    @property
    def view(self):
        if self.__dict__.get("_view") is None:  # made on first use: devices are deep-copied
            from ._device_view import DeviceView
            object.__setattr__(self, "_view", DeviceView(self))
        return self._view

    @property
    def can_have_drum_pads(self):
        return False

    @property
    def canonical_parent(self):
        return self._owner

    @property
    def parameters(self):
        return Vector(self._parameters)

    @property
    def chains(self):
        _rack_only(self, "chains")
        return Vector(self._chains)

    @property
    def return_chains(self):
        _rack_only(self, "return_chains")
        return Vector(self._return_chains)
