"""Live.CompressorDevice: the one device whose sidechain input a script can
route (a value outside the offered lists is a ValueError)."""

from . import _runtime
from ._runtime import LiveObject, Vector
from .Device import Device


class RoutingOption(LiveObject):
    def __init__(self, display_name):
        LiveObject.__init__(self)
        self._display_name = display_name

    display_name = _runtime.readonly("display_name")


class CompressorDevice(Device):
    def __init__(self, name, parameters, inputs, channels):
        Device.__init__(self, name, "Compressor2", parameters=parameters)
        self._types = [RoutingOption(text) for text in inputs]
        self._channels = [RoutingOption(text) for text in channels]
        self._input_routing_type = self._types[0]
        self._input_routing_channel = self._channels[0]

    def _offered(self):
        """With the set's sidechain_from_tracks, Live's way: the set's tracks by name."""
        song = _runtime.document
        if song is None or not getattr(_runtime.settings, "sidechain_from_tracks", False):
            return self._types
        names = [self._types[0]._display_name] + [t._name for t in song._tracks]
        made = self.__dict__.setdefault("_by_name", {})
        return [made.setdefault(name, RoutingOption(name)) for name in names]

    @property
    def available_input_routing_types(self):
        return Vector(self._offered())

    @property
    def available_input_routing_channels(self):
        return Vector(self._channels)

    def _route(self, key, options, value):
        if not any(value == option for option in options):
            raise ValueError("Invalid routing option")
        old = getattr(self, key)
        object.__setattr__(self, key, value)
        _runtime.changed("sidechain routing", lambda: object.__setattr__(self, key, old),
                         lambda: object.__setattr__(self, key, value))

    @property
    def input_routing_type(self):
        return self._input_routing_type

    @input_routing_type.setter
    def input_routing_type(self, value):
        self._route("_input_routing_type", self._offered(), value)

    @property
    def input_routing_channel(self):
        return self._input_routing_channel

    @input_routing_channel.setter
    def input_routing_channel(self, value):
        self._route("_input_routing_channel", self._channels, value)
