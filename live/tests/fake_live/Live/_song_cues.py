"""Live.Song.CuePoint and the song's cue points: a cue is only made or
deleted by toggling at the play position, snapped to the beat, and only
within the arrangement."""

import math

from . import _runtime
from ._runtime import LiveObject, Vector, readonly, settable

_AT_CUE = 1e-6


class CuePoint(LiveObject):
    def __init__(self, song, time, name=""):
        LiveObject.__init__(self)
        self._song = song
        self._time = float(time)
        self._name = name

    name = settable("name", _runtime.as_text)
    time = readonly("time")

    def jump(self):
        song = self._song
        song._catch_up_clock()
        song._current_song_time = self._time
        if not song._is_playing:
            song._start_time = self._time


class SongCues(object):
    """What the song offers for cues; the song keeps them in self._cue_points."""

    def _init_cues(self):
        self._cue_points = []

    @property
    def cue_points(self):
        return Vector(sorted(self._cue_points, key=lambda cue: cue._time))

    def _cue_at_play_position(self):
        for cue in self._cue_points:
            if abs(cue._time - self._current_song_time) <= _AT_CUE:
                return cue
        return None

    def is_cue_point_selected(self):
        return self._cue_at_play_position() is not None

    def set_or_delete_cue(self):
        selected = self._cue_at_play_position()
        if selected is not None:
            after = [cue for cue in self._cue_points if cue is not selected]
            _runtime.change_list(self, "_cue_points", after, "delete cue")
            return
        time = math.floor(self._current_song_time + 0.5)  # Live snaps a new cue to the beat
        if time > self.song_length or any(abs(c._time - time) <= _AT_CUE for c in self._cue_points):
            return
        _runtime.change_list(self, "_cue_points", self._cue_points + [CuePoint(self, time)],
                             "create cue")

    def _jump_to_cue(self, later):
        self._catch_up_clock()
        here = self._current_song_time
        times = sorted(c._time for c in self._cue_points)
        targets = [t for t in times if t > here + _AT_CUE] if later else \
            [t for t in times if t < here - _AT_CUE]
        if targets:
            self._current_song_time = targets[0] if later else targets[-1]

    def jump_to_next_cue(self):
        self._jump_to_cue(True)

    def jump_to_prev_cue(self):
        self._jump_to_cue(False)

    @property
    def can_jump_to_next_cue(self):
        return any(c._time > self._current_song_time + _AT_CUE for c in self._cue_points)

    @property
    def can_jump_to_prev_cue(self):
        return any(c._time < self._current_song_time - _AT_CUE for c in self._cue_points)
