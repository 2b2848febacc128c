"""Live.Track: MIDI, audio, group, return and master tracks. Members that do
not apply to a kind of track raise RuntimeError, as Live's do."""

from . import _runtime
from ._runtime import LiveObject, Vector, readonly, settable
from .ClipSlot import ClipSlot
from ._device_chain import DeviceChainOwner
from .Device import DeviceType
from .MixerDevice import MixerDevice
from ._track_editing import TrackEditing
from ._audio_file import TrackAudioClips
from ._routing import RoutingChannel, RoutingType, RoutingTypeCategory, TrackRouting  # noqa: F401
from .TakeLane import TakeLaneOwner

KINDS = ("midi", "audio", "group", "return", "master")


def _not_master(track, member):
    if track._kind == "master":
        raise RuntimeError("Main Track has no '%s' state!" % member.capitalize())


def _armable(track, member):
    if track._kind in ("master", "return"):
        raise RuntimeError("Master and Return Tracks have no 'Arm' state!")
    if track._kind == "group":
        raise RuntimeError("Group Tracks have no 'Arm' state!")


def _foldable(track, member):
    if track._kind != "group":
        raise RuntimeError("Track is not foldable")


def _has_audio_output(track):
    if track._kind != "midi":
        return True
    return any(d._type == DeviceType.instrument for d in track._devices)


class TrackView(LiveObject):
    def __init__(self, track):
        LiveObject.__init__(self)
        self._track = track
        self._selected_device = None

    @property
    def selected_device(self):
        selected = self._selected_device
        return selected if selected is not None and selected in self._track._devices else None


class Track(TrackEditing, TrackAudioClips, TakeLaneOwner, TrackRouting, DeviceChainOwner, LiveObject):
    def __init__(self, name, kind="midi", color=0x888888, devices=(), mixer=None, slots=8,
                 group=None, folded=False, frozen=False):
        LiveObject.__init__(self)
        if kind not in KINDS:
            raise ValueError("unknown track kind %r" % kind)
        self._kind = kind
        self._name = name
        self._color = color
        self._color_index = 0
        self._mute = False
        self._solo = False
        self._arm = False
        self._fold_state = bool(folded)
        self._is_frozen = bool(frozen)
        self._group_track = group
        self._devices = list(devices)
        self._adopt(self._devices)
        self._view = TrackView(self)
        self._mixer_device = mixer or MixerDevice(master=(kind == "master"))
        has_slots = kind not in ("return", "master")
        self._clip_slots = [ClipSlot(self) for _ in range(slots if has_slots else 0)]
        self._arrangement_clips = []
        self._meters = {"left": 0.0, "right": 0.0, "level": 0.0}

    name = settable("name", _runtime.as_text)
    color = settable("color", _runtime.as_colour)
    color_index = settable("color_index", _runtime.as_colour_index)
    mute = settable("mute", _runtime.as_bool, check=_not_master)
    solo = settable("solo", _runtime.as_bool, check=_not_master)
    arm = settable("arm", _runtime.as_bool, check=_armable)
    fold_state = settable("fold_state", _runtime.as_bool, check=_foldable)
    is_frozen = readonly("is_frozen")
    mixer_device = readonly("mixer_device")

    @property
    def can_be_armed(self):
        return self._kind in ("midi", "audio")

    @property
    def can_be_frozen(self):
        return self._kind in ("midi", "audio")

    @property
    def has_midi_input(self):
        return self._kind == "midi"

    @property
    def has_audio_input(self):
        return self._kind == "audio"

    @property
    def has_midi_output(self):
        return not _has_audio_output(self)

    @property
    def has_audio_output(self):
        return _has_audio_output(self)

    @property
    def is_foldable(self):
        return self._kind == "group"

    @property
    def is_grouped(self):
        return self._group_track is not None

    @property
    def group_track(self):
        return self._group_track

    @property
    def is_visible(self):
        group = self._group_track
        while group is not None:
            if group._fold_state:
                return False
            group = group._group_track
        return True

    @property
    def devices(self):
        return Vector(self._devices)

    @property
    def clip_slots(self):
        return Vector(self._clip_slots)

    @property
    def arrangement_clips(self):
        if self._kind in ("return", "master", "group"):
            return Vector([])
        return Vector(sorted(self._arrangement_clips, key=lambda c: c._start_time))

    def _meter(self, which):
        if which != "level" and not _has_audio_output(self):
            raise RuntimeError("Tracks with MIDI output have no 'output_meter_%s' property!" % which)
        return self._meters[which]

    @property
    def output_meter_left(self):
        return self._meter("left")

    @property
    def output_meter_right(self):
        return self._meter("right")

    @property
    def output_meter_level(self):
        return self._meter("level")

    def stop_all_clips(self, Quantized=True):
        for slot in self._clip_slots:
            if slot._clip is not None:
                object.__setattr__(slot._clip, "_is_playing", False)

    view = readonly("view")

    duplicate_device = _runtime.method_since((12, 3, 0), "duplicate_device")

    # Clips. Arrangement clips on a lane never overlap: a clip placed on the
    # lane removes the clips it covers and cuts those it partly covers.
    _LAST_START = 1576800.0

    def _owns_parameter(self, parameter):
        found = list(self._mixer_device._all())
        devices = list(self._devices)
        while devices:
            device = devices.pop()
            found.extend(device._parameters)
            if device._can_have_chains:
                for chain in device._chains:
                    devices.extend(chain._devices)
        return any(parameter is p for p in found)

    def _set_arrangement(self, after, text):
        before = list(self._arrangement_clips)

        def show(shown, hidden):
            object.__setattr__(self, "_arrangement_clips", list(shown))
            kept = set(id(c) for c in shown)  # a long lane: not a scan per clip
            for clip in hidden:
                if id(clip) not in kept:
                    clip._delete()
            for clip in shown:
                clip._restore()

        show(after, before)
        _runtime.changed(text, lambda: show(before, after), lambda: show(after, before))

    def _placed(self, clip, start, clips=None):
        """The lane (the track's own, or clips of a take lane) with clip placed
        at start: covered clips gone, partly covered ones cut (as new clips)
        to what lies outside it."""
        end = start + clip._span
        lane = []
        for other in self._arrangement_clips if clips is None else clips:
            o_start, o_end = other._start_time, other._start_time + other._span
            if o_end <= start or o_start >= end:
                lane.append(other)
                continue
            if o_start < start:
                lane.append(other._copy(True, o_start, start - o_start))
            if o_end > end:
                piece = other._copy(True, end, o_end - end)
                shift = end - o_start
                object.__setattr__(piece, "_start_marker", other._start_marker + shift)
                if not other._looping:
                    object.__setattr__(piece, "_loop_start", other._loop_start + shift)
                object.__setattr__(piece, "_notes", [
                    n for n in piece._notes if n._start_time >= piece._start_marker])
                lane.append(piece)
        object.__setattr__(clip, "_owner", self)
        lane.append(clip)
        return lane

    def _check_clip_time(self, start):
        if self._kind != "midi" and self._kind != "audio":
            raise RuntimeError("Clips can only be placed on MIDI or audio tracks")
        if self._is_frozen:
            raise RuntimeError("Cannot create clips on a frozen track")
        if not 0.0 <= start <= self._LAST_START:
            raise RuntimeError("Time out of range")

    def _new_midi_clip(self, start_time, length):
        """An empty MIDI clip for this track's arrangement (or a take lane of
        it), refused as Live refuses one."""
        start_time = _runtime.as_float(start_time)
        length = _runtime.as_float(length)
        if self._kind != "midi":
            raise RuntimeError("Can only create MIDI clips on MIDI tracks")
        self._check_clip_time(start_time)
        if length <= 0.0 or start_time + length > self._LAST_START:
            raise RuntimeError("Invalid clip length")
        from .Clip import Clip
        return Clip(length=length, midi=True, start_time=start_time, arrangement=True,
                    looping=False)

    def _create_midi_clip(self, start_time, length):
        clip = self._new_midi_clip(start_time, length)
        start_time = clip._start_time
        self._set_arrangement(self._placed(clip, start_time), "create arrangement clip")
        return clip if _runtime.settings.at_least((12, 2, 0)) else None

    create_midi_clip = _runtime.member_since((12, 1, 10), property(
        lambda self: self._create_midi_clip))

    def delete_clip(self, clip):
        if all(clip is not c for c in self._arrangement_clips):
            raise RuntimeError("The clip does not belong to this track")
        self._set_arrangement([c for c in self._arrangement_clips if c is not clip],
                              "delete arrangement clip")

    def duplicate_clip_to_arrangement(self, clip, destination_time):
        from .Clip import Clip
        if not isinstance(clip, Clip):
            raise TypeError("Python argument types did not match C++ signature: expected Clip")
        destination_time = _runtime.as_float(destination_time)
        if clip._is_midi_clip != (self._kind == "midi"):
            raise RuntimeError("Cannot duplicate between audio and MIDI tracks")
        self._check_clip_time(destination_time)
        copy = clip._copy(True, destination_time, clip.length)
        self._set_arrangement(self._placed(copy, destination_time), "duplicate to arrangement")
        return copy
