"""A track's input routing and monitoring as Live offers them: types (another
track, Resampling, external inputs) with their channels; a value outside
the offered lists is a ValueError."""

from . import _runtime
from ._runtime import LiveObject, Vector


class RoutingTypeCategory(object):
    external = 0
    rewire = 1
    resampling = 2
    master = 3
    track = 4
    parent_group_track = 5
    none = 6
    invalid = 7


class RoutingType(LiveObject):
    def __init__(self, display_name, category, attached_object=None):
        LiveObject.__init__(self)
        self._display_name = display_name
        self._category = category
        self._attached_object = attached_object

    display_name = _runtime.readonly("display_name")
    category = _runtime.readonly("category")
    attached_object = _runtime.readonly("attached_object")

    def _same(self, other):
        return isinstance(other, RoutingType) and other._display_name == self._display_name \
            and other._attached_object is self._attached_object


class RoutingChannel(LiveObject):
    def __init__(self, display_name, layout=2):
        LiveObject.__init__(self)
        self._display_name = display_name
        self._layout = layout

    display_name = _runtime.readonly("display_name")
    layout = _runtime.readonly("layout")


_TRACK_CHANNELS = ("Pre FX", "Post FX", "Post Mixer")
_EXTERNAL_CHANNELS = ("1/2", "1", "2")


def _routable(track, member):
    if track._kind not in ("midi", "audio"):
        raise RuntimeError("%s is only available on MIDI and audio tracks" % member)


def _input_types(track):
    song = _runtime.document
    others = [t for t in (song._tracks if song is not None else []) if t is not track]
    if track._kind == "audio":
        types = [RoutingType("Ext. In", RoutingTypeCategory.external),
                 RoutingType("Resampling", RoutingTypeCategory.resampling)]
        types += [RoutingType(t._name, RoutingTypeCategory.track, t) for t in others
                  if t._kind != "group" and t.has_audio_output]
    else:
        types = [RoutingType("All Ins", RoutingTypeCategory.external)]
        types += [RoutingType(t._name, RoutingTypeCategory.track, t) for t in others
                  if t._kind == "midi"]
    return types + [RoutingType("No Input", RoutingTypeCategory.none)]


def _channels(kind):
    category = kind._category
    if category == RoutingTypeCategory.track:
        return [RoutingChannel(name) for name in _TRACK_CHANNELS]
    if category == RoutingTypeCategory.external:
        return [RoutingChannel(name) for name in _EXTERNAL_CHANNELS]
    if category == RoutingTypeCategory.resampling:
        return [RoutingChannel("Resampling")]
    return []


def _state(track):
    state = track.__dict__.get("_input_routing")
    if state is None:
        kind = _input_types(track)[0]
        channels = _channels(kind)
        state = {"type": kind, "channel": channels[0] if channels else None, "monitoring": 1}
        object.__setattr__(track, "_input_routing", state)
    return state


def _put(track, key, value, text):
    state = _state(track)
    old = state[key]
    state[key] = value
    _runtime.changed(text, lambda: state.__setitem__(key, old),
                     lambda: state.__setitem__(key, value))


class TrackRouting(object):
    class monitoring_states(object):
        IN = 0
        AUTO = 1
        OFF = 2

    @property
    def available_input_routing_types(self):
        _routable(self, "available_input_routing_types")
        return Vector(_input_types(self))

    @property
    def input_routing_type(self):
        _routable(self, "input_routing_type")
        return _state(self)["type"]

    @input_routing_type.setter
    def input_routing_type(self, value):
        _routable(self, "input_routing_type")
        if not any(option._same(value) for option in _input_types(self)):
            raise ValueError("Invalid input routing type")
        channels = _channels(value)
        _put(self, "type", value, "input type")
        _put(self, "channel", channels[0] if channels else None, "input channel")

    @property
    def available_input_routing_channels(self):
        _routable(self, "available_input_routing_channels")
        return Vector(_channels(_state(self)["type"]))

    @property
    def input_routing_channel(self):
        _routable(self, "input_routing_channel")
        return _state(self)["channel"]

    @input_routing_channel.setter
    def input_routing_channel(self, value):
        _routable(self, "input_routing_channel")
        if not isinstance(value, RoutingChannel) or not any(
                value._display_name == option._display_name
                for option in _channels(_state(self)["type"])):
            raise ValueError("Invalid input routing channel")
        _put(self, "channel", value, "input channel")

    @property
    def current_monitoring_state(self):
        _routable(self, "current_monitoring_state")
        return _state(self)["monitoring"]

    @current_monitoring_state.setter
    def current_monitoring_state(self, value):
        _routable(self, "current_monitoring_state")
        value = _runtime.as_int(value)
        if value not in (0, 1, 2):
            raise ValueError("Invalid monitoring state")
        _put(self, "monitoring", value, "monitoring")
