"""Live.MixerDevice: a track's mixer: volume, panning and sends, with the
crossfader, cue volume and song tempo on the master's alone."""

from . import _runtime
from ._runtime import LiveObject, Vector
from .DeviceParameter import DeviceParameter


def _panning_mode(value):
    value = _runtime.as_int(value)
    if value not in (0, 1):
        raise ValueError("Invalid panning mode")
    return value


class MixerDevice(LiveObject):
    class crossfade_assignments(object):
        A = 0
        NONE = 1
        B = 2

    class panning_modes(object):
        stereo = 0
        stereo_split = 1

    def __init__(self, master=False, volume=0.85, pan=0.0, sends=(), crossfade=1):
        LiveObject.__init__(self)
        self._is_master = master
        self._volume = DeviceParameter("Track Volume", volume, 0.0, 1.0, curve="db")
        self._panning = DeviceParameter("Track Panning", pan, -1.0, 1.0, curve="pan")
        self._track_activator = DeviceParameter("Speaker On", 1.0, 0.0, 1.0, curve="items",
                                                items=["Off", "On"])
        self._left_split_stereo = DeviceParameter("Left Split Stereo Pan", -1.0, -1.0, 1.0,
                                                  curve="pan")
        self._right_split_stereo = DeviceParameter("Right Split Stereo Pan", 1.0, -1.0, 1.0,
                                                   curve="pan")
        self._sends = [DeviceParameter("%s-Send" % chr(ord("A") + i), value, 0.0, 1.0, curve="db")
                       for i, value in enumerate(sends)]
        self._crossfade_assign = crossfade
        self._panning_mode = 0
        if master:
            self._crossfader = DeviceParameter("Crossfade", 0.0, -1.0, 1.0, curve="pan")
            self._cue_volume = DeviceParameter("Cue Volume", 0.85, 0.0, 1.0, curve="db")
            self._song_tempo = DeviceParameter("Song Tempo", 120.0, 20.0, 999.0, unit="BPM")
        for parameter in self._all():
            parameter._owner = self

    def _all(self):
        found = [self._volume, self._panning, self._track_activator, self._left_split_stereo,
                 self._right_split_stereo] + self._sends
        if self._is_master:
            found += [self._crossfader, self._cue_volume, self._song_tempo]
        return found

    volume = _runtime.readonly("volume")
    panning = _runtime.readonly("panning")
    track_activator = _runtime.readonly("track_activator")
    left_split_stereo = _runtime.readonly("left_split_stereo")
    right_split_stereo = _runtime.readonly("right_split_stereo")

    @property
    def sends(self):
        return Vector(self._sends)

    def _master_only(self, member):
        if not self._is_master:
            raise RuntimeError("Only the main track has a %s" % member)

    @property
    def crossfader(self):
        self._master_only("crossfader")
        return self._crossfader

    @property
    def cue_volume(self):
        self._master_only("cue volume")
        return self._cue_volume

    @property
    def song_tempo(self):
        self._master_only("song tempo")
        return self._song_tempo

    @property
    def crossfade_assign(self):
        if self._is_master:
            raise RuntimeError("The main track has no crossfade assignment")
        return self._crossfade_assign

    @crossfade_assign.setter
    def crossfade_assign(self, value):
        if self._is_master:
            raise RuntimeError("The main track has no crossfade assignment")
        value = _runtime.as_int(value)
        if value not in (0, 1, 2):
            raise ValueError("Invalid crossfade assignment")
        old = self._crossfade_assign
        self._crossfade_assign = value
        _runtime.changed("crossfade assign", lambda: object.__setattr__(self, "_crossfade_assign", old),
                         lambda: object.__setattr__(self, "_crossfade_assign", value))

    panning_mode = _runtime.settable("panning_mode", _panning_mode)

    def _add_send(self, value=0.0):
        send = DeviceParameter("%s-Send" % chr(ord("A") + len(self._sends)), value, 0.0, 1.0,
                               curve="db")
        send._owner = self
        self._sends.append(send)

    def _remove_send(self, index):
        self._sends.pop(index)._delete()
