"""Live.Chain: one chain of a rack, with its own device chain."""

from . import _runtime
from ._runtime import LiveObject, Vector, settable


class Chain(LiveObject):
    def __init__(self, name, devices=(), mute=False, solo=False, color=0x888888):
        LiveObject.__init__(self)
        self._name = name
        self._devices = list(devices)
        for device in self._devices:
            device._owner = self
        self._mute = bool(mute)
        self._solo = bool(solo)
        self._color = color

    name = settable("name", _runtime.as_text)
    mute = settable("mute", _runtime.as_bool)
    solo = settable("solo", _runtime.as_bool)
    color = settable("color", _runtime.as_int)

    @property
    def devices(self):
        return Vector(self._devices)
