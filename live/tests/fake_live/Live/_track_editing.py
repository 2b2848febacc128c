"""What a track offers for editing the set: input and output routing (the
options are the set's other tracks, so two tracks of one name give two
options of that name), monitoring, a rack's chains shown in the session
view, and jumping within the running session clip."""

from . import _runtime
from ._runtime import LiveObject, Vector, readonly, settable

MIDI_CHANNELS = ["All Channels"] + ["Ch. %d" % n for n in range(1, 17)]
TRACK_TAPS = ["Pre FX", "Post FX", "Post Mixer"]


class RoutingType(LiveObject):
    """category: external 0, resampling 2, master 3, track 4, parent group 5, none 6."""

    def __init__(self, display_name, category, attached_object=None, channels=()):
        LiveObject.__init__(self)
        self._display_name = display_name
        self._category = category
        self._attached_object = attached_object
        self._channels = list(channels)

    display_name = readonly("display_name")
    category = readonly("category")
    attached_object = readonly("attached_object")

    def _key(self):
        attached = self._attached_object
        return (self._display_name, self._category, None if attached is None else attached._ptr)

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

    display_name = readonly("display_name")
    layout = readonly("layout")

    def __eq__(self, other):
        if isinstance(other, RoutingChannel):
            return self._display_name == other._display_name
        return LiveObject.__eq__(self, other)

    def __hash__(self):
        return hash(self._display_name)


def _routed(track, member):
    if track._kind in ("group", "return", "master") and member.startswith("input") or \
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


class TrackEditing(object):
    """Mixed into Track; the routing chosen is kept as the option's key."""

    _input_choice = None
    _output_choice = None
    _current_monitoring_state = 1
    _is_showing_chains = False

    current_monitoring_state = settable("current_monitoring_state", _monitoring,
                                        check=_monitored)

    def _others(self):
        song = _runtime.document
        return [] if song is None else [t for t in song._tracks if t is not self]

    def _input_types(self):
        others = self._others()
        if self._kind == "midi":
            types = [RoutingType("All Ins", 0, channels=MIDI_CHANNELS),
                     RoutingType("Computer Keyboard", 0, channels=MIDI_CHANNELS)]
            types += [RoutingType(t._name, 4, t, MIDI_CHANNELS) for t in others
                      if t._kind == "midi"]
        else:
            types = [RoutingType("Ext. In", 0, channels=["1", "2", "1/2"]),
                     RoutingType("Resampling", 2, channels=["Post Mixer"])]
            types += [RoutingType(t._name, 4, t, TRACK_TAPS) for t in others
                      if t._kind in ("audio", "midi", "group")]
        return types + [RoutingType("No Input", 6)]

    def _output_types(self):
        types = [RoutingType("Master", 3, channels=["Track In"])]
        if self._kind != "return":
            groups = [t for t in self._others() if t._kind == "group"]
            types += [RoutingType(g._name, 5 if g is self._group_track else 4, g, ["Track In"])
                      for g in groups]
        return types + [RoutingType("Sends Only", 6)]

    def _routing(self, side):
        """(available types, the current one, its available channels, the current channel)."""
        _routed(self, side + "_routing_type")
        types = self._input_types() if side == "input" else self._output_types()
        choice = getattr(self, "_%s_choice" % side)
        current = types[0]
        if choice is not None:
            current = next((t for t in types if t._key() == choice[0]), types[0])
        channels = [RoutingChannel(name) for name in current._channels]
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
            raise ValueError("Invalid routing type")
        self._choose(side, (value._key(), None))  # Live resets the channel with the type

    def _set_channel(self, side, value):
        _, current, channels, _ = self._routing(side)
        if not isinstance(value, RoutingChannel) or value not in channels:
            raise ValueError("Invalid routing channel")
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

    @property
    def can_show_chains(self):
        return any(d._can_have_chains and d._type == 1 for d in self._devices)

    def _get_showing(self):
        return self._is_showing_chains

    def _set_showing(self, value):
        value = _runtime.as_bool(value)
        if not self.can_show_chains:
            raise RuntimeError("The track has no instrument rack whose chains could show")
        old = self._is_showing_chains
        object.__setattr__(self, "_is_showing_chains", value)
        _runtime.changed("Track.is_showing_chains",
                         lambda: object.__setattr__(self, "_is_showing_chains", old),
                         lambda: object.__setattr__(self, "_is_showing_chains", value))

    is_showing_chains = property(_get_showing, _set_showing)

    def jump_in_running_session_clip(self, beats):
        beats = _runtime.as_float(beats)
        jumps = self.__dict__.setdefault("_jumps", [])
        if any(s._clip is not None and s._clip._is_playing for s in self._clip_slots):
            jumps.append(beats)  # without a running clip Live does nothing
