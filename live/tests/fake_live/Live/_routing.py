"""A track's input and output routing and its monitoring, as Live offers
them: the options are drawn from the set's tracks (so two tracks of one name
give two options of that name, told apart by their attached track), each
type brings its own channels, and a value outside the offered lists is a
ValueError."""

from . import _runtime
from ._runtime import LiveObject, Vector, settable


class RoutingTypeCategory(object):
    external = 0
    rewire = 1
    resampling = 2
    master = 3
    track = 4
    parent_group_track = 5
    none = 6
    invalid = 7


MIDI_CHANNELS = ["All Channels"] + ["Ch. %d" % n for n in range(1, 17)]
EXTERNAL_CHANNELS = ["1", "2", "1/2"]
TRACK_TAPS = ["Pre FX", "Post FX", "Post Mixer"]


class RoutingType(LiveObject):

    def __init__(self, display_name, category, attached_object=None, channels=()):
        LiveObject.__init__(self)
        self._display_name = display_name
        self._category = category
        self._attached_object = attached_object
        self._channels = list(channels)

    display_name = _runtime.readonly("display_name")
    category = _runtime.readonly("category")
    attached_object = _runtime.readonly("attached_object")

    def _key(self):
        attached = self._attached_object
        return (self._display_name, self._category, None if attached is None else attached._ptr)

    # each read of the available list makes new objects; Live's compare equal
    def __eq__(self, other):
        if isinstance(other, RoutingType):
            return self._key() == other._key()
        return LiveObject.__eq__(self, other)

    def __hash__(self):
        return hash(self._key())


class RoutingChannel(LiveObject):

    def __init__(self, display_name, layout=2):
        LiveObject.__init__(self)
        self._display_name = display_name
        self._layout = layout

    display_name = _runtime.readonly("display_name")
    layout = _runtime.readonly("layout")

    def __eq__(self, other):
        if isinstance(other, RoutingChannel):
            return self._display_name == other._display_name
        return LiveObject.__eq__(self, other)

    def __hash__(self):
        return hash(self._display_name)


def _routed(track, member):
    if track._kind not in ("midi", "audio") and member.startswith("input") or \
            track._kind == "master" and member.startswith("output"):
        raise RuntimeError("This track has no '%s'" % member)


def _monitored(track, member):
    if track._kind not in ("midi", "audio"):
        raise RuntimeError("Only MIDI and audio tracks have a monitoring state")


def _monitoring(value):
    value = _runtime.as_int(value)
    if value not in (0, 1, 2):
        raise ValueError("Invalid monitoring state")
    return value


def _layout(name):
    """midi 0, mono 1, stereo 2"""
    return 0 if name in MIDI_CHANNELS else 1 if name.isdigit() else 2


def _others(track):
    song = _runtime.document
    return [] if song is None else [t for t in song._tracks if t is not track]


def _input_types(track):
    others = _others(track)
    if track._kind == "midi":
        types = [RoutingType("All Ins", RoutingTypeCategory.external, None, MIDI_CHANNELS),
                 RoutingType("Computer Keyboard", RoutingTypeCategory.external, None,
                             MIDI_CHANNELS)]
        types += [RoutingType(t._name, RoutingTypeCategory.track, t, MIDI_CHANNELS)
                  for t in others if t._kind == "midi"]
    else:
        # only a track that delivers audio is offered: a MIDI track without an
        # instrument has nothing for an audio track to take
        types = [RoutingType("Ext. In", RoutingTypeCategory.external, None, EXTERNAL_CHANNELS),
                 RoutingType("Resampling", RoutingTypeCategory.resampling, None,
                             ["Resampling"])]
        types += [RoutingType(t._name, RoutingTypeCategory.track, t, TRACK_TAPS)
                  for t in others if t.has_audio_output]
    return types + [RoutingType("No Input", RoutingTypeCategory.none)]


def _output_types(track):
    types = [RoutingType("Master", RoutingTypeCategory.master, None, ["Track In"])]
    if track._kind != "return":
        types += [RoutingType(g._name, RoutingTypeCategory.parent_group_track
                              if g is track._group_track else RoutingTypeCategory.track,
                              g, ["Track In"])
                  for g in _others(track) if g._kind == "group"]
    return types + [RoutingType("Sends Only", RoutingTypeCategory.none)]


class TrackRouting(object):
    """Mixed into Track; the routing chosen is kept as the option's key and
    its channel's name, so an option whose track is gone falls back to the
    first one offered."""

    class monitoring_states(object):
        IN = 0
        AUTO = 1
        OFF = 2

    _input_choice = None
    _output_choice = None
    _current_monitoring_state = monitoring_states.AUTO

    current_monitoring_state = settable("current_monitoring_state", _monitoring,
                                        check=_monitored)

    def _routing(self, side):
        """(available types, the current one, its available channels, the current channel)."""
        _routed(self, side + "_routing_type")
        types = _input_types(self) if side == "input" else _output_types(self)
        choice = getattr(self, "_%s_choice" % side)
        current = types[0]
        if choice is not None:
            current = next((t for t in types if t._key() == choice[0]), types[0])
        channels = [RoutingChannel(name, _layout(name)) for name in current._channels]
        channel = RoutingChannel("")
        if channels:
            wanted = choice[1] if choice is not None and current._key() == choice[0] else None
            channel = next((c for c in channels if c._display_name == wanted), channels[0])
        return types, current, channels, channel

    def _choose(self, side, choice):
        key = "_%s_choice" % side
        old = getattr(self, key)
        object.__setattr__(self, key, choice)
        _runtime.changed("Track.%s_routing" % side, lambda: object.__setattr__(self, key, old),
                         lambda: object.__setattr__(self, key, choice))

    def _set_type(self, side, value):
        types = self._routing(side)[0]
        if not isinstance(value, RoutingType) or value not in types:
            raise ValueError("Invalid %s routing type" % side)
        self._choose(side, (value._key(), None))  # Live resets the channel with the type

    def _set_channel(self, side, value):
        _, current, channels, _ = self._routing(side)
        if not isinstance(value, RoutingChannel) or value not in channels:
            raise ValueError("Invalid %s routing channel" % side)
        self._choose(side, (current._key(), value._display_name))

    available_input_routing_types = property(lambda self: Vector(self._routing("input")[0]))
    available_input_routing_channels = property(lambda self: Vector(self._routing("input")[2]))
    input_routing_type = property(lambda self: self._routing("input")[1],
                                  lambda self, value: self._set_type("input", value))
    input_routing_channel = property(lambda self: self._routing("input")[3],
                                     lambda self, value: self._set_channel("input", value))
    available_output_routing_types = property(lambda self: Vector(self._routing("output")[0]))
    available_output_routing_channels = property(lambda self: Vector(self._routing("output")[2]))
    output_routing_type = property(lambda self: self._routing("output")[1],
                                   lambda self, value: self._set_type("output", value))
    output_routing_channel = property(lambda self: self._routing("output")[3],
                                      lambda self, value: self._set_channel("output", value))
