"""Live.TakeLane (12.2+): one of a track's take lanes, with arrangement clips
of its own; and the track members that reach them."""

from . import _runtime
from ._runtime import LiveObject, Vector, member_since, settable
from . import _audio_file


class TakeLane(LiveObject):
    def __init__(self, track, name=""):
        LiveObject.__init__(self)
        self._track = track
        self._name = name
        self._clips = []

    name = settable("name", _runtime.as_text)

    @property
    def arrangement_clips(self):
        return Vector(sorted(self._clips, key=lambda c: c._start_time))

    def _land(self, clip, start, text):
        """Puts clip on the lane as the track's own lane takes clips: what it
        covers is cut away."""
        object.__setattr__(clip, "_take_lane", self)
        placed = self._track._placed(clip, start, self._clips)
        for other in placed:
            object.__setattr__(other, "_take_lane", self)
        _runtime.change_list(self, "_clips", placed, text)
        return clip

    def create_midi_clip(self, start_time, length):
        clip = self._track._new_midi_clip(start_time, length)
        return self._land(clip, clip._start_time, "create take clip")

    def create_audio_clip(self, file_path, start_time):
        start_time = _runtime.as_float(start_time)
        track = self._track
        if track._kind != "audio":
            raise RuntimeError("Can only create audio clips on audio tracks")
        track._check_clip_time(start_time)
        clip = _audio_file.audio_clip(file_path, track._song_tempo(), True, start_time)
        return self._land(clip, start_time, "create take clip")


def _lanes(track):
    lanes = track.__dict__.get("_take_lane_list")
    if lanes is None:
        lanes = []
        object.__setattr__(track, "_take_lane_list", lanes)
    return lanes


class TakeLaneOwner(object):
    """Track members for take lanes; only MIDI and audio tracks have lanes."""

    take_lanes = member_since((12, 2, 0), property(lambda self: Vector(_lanes(self))))

    def _create_take_lane(self):
        if self._kind not in ("midi", "audio"):
            raise RuntimeError("Only MIDI and audio tracks have take lanes")
        lane = TakeLane(self, "Take %d" % (len(_lanes(self)) + 1))
        _runtime.change_list(self, "_take_lane_list", _lanes(self) + [lane], "create take lane")
        return lane

    create_take_lane = _runtime.method_since((12, 2, 0), "create_take_lane")
