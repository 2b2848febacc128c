"""Audio files as Live opens them for a new audio clip: an absolute path of a
WAV file that the tests wrote, read for its length and rate. Live refuses
anything else."""

import os
import wave

from . import _runtime


def read(file_path):
    """(frames, sample rate) of the file, or RuntimeError as Live refuses it."""
    path = _runtime.as_text(file_path)
    if not os.path.isabs(path):
        raise RuntimeError("The file path must be absolute")
    try:
        with wave.open(path, "rb") as handle:
            frames, rate = handle.getnframes(), handle.getframerate()
    except (OSError, EOFError, wave.Error):
        raise RuntimeError("Invalid audio file: %s" % path)
    if rate <= 0:
        raise RuntimeError("Invalid audio file: %s" % path)
    return frames, float(rate)


def audio_clip(file_path, tempo, arrangement=False, start_time=0.0):
    """A warped audio clip of the whole file at the song's tempo, with a
    marker at each end, named after the file as Live names it."""
    from .Clip import Clip
    frames, rate = read(file_path)
    seconds = frames / rate
    beats = seconds * tempo / 60.0
    if beats <= 0:
        raise RuntimeError("Invalid audio file: %s" % file_path)
    name = os.path.splitext(os.path.basename(file_path))[0]
    clip = Clip(name=name, length=beats, midi=False, start_time=start_time,
                arrangement=arrangement, looping=False)
    object.__setattr__(clip, "_file_path", file_path)
    object.__setattr__(clip, "_sample_length", frames)
    object.__setattr__(clip, "_sample_rate", rate)
    object.__setattr__(clip, "_warp_markers", [(0.0, 0.0), (beats, seconds)])
    return clip


def _since_11_3_25(name, impl):
    """Present in 11.3.25 to 11.3.42 and from 12.0.5; 12.0.0 lost it."""

    def get(self):
        version = _runtime.settings.version
        if version < (11, 3, 25) or (12, 0, 0) <= version < (12, 0, 5):
            raise AttributeError("'%s' object has no attribute '%s'" % (type(self).__name__, name))
        return impl.__get__(self, type(self))

    return property(get)


def _track_create_audio_clip(self, file_path, position):
    position = _runtime.as_float(position)
    if self._kind != "audio":
        raise RuntimeError("Can only create audio clips on audio tracks")
    self._check_clip_time(position)
    if getattr(self, "_recording_into", False):
        raise RuntimeError("Cannot create clips on a track being recorded into")
    clip = audio_clip(file_path, self._song_tempo(), True, position)
    self._set_arrangement(self._placed(clip, position), "create arrangement audio clip")
    return clip if _runtime.settings.at_least((12, 2, 0)) else None


def _slot_create_audio_clip(self, file_path):
    if self._clip is not None:
        raise RuntimeError("Clip slot is not empty")
    track = self._track
    if track._kind != "audio":
        raise RuntimeError("Can only create audio clips on audio tracks")
    if track._is_frozen:
        raise RuntimeError("Cannot create clips on a frozen track")
    clip = audio_clip(file_path, track._song_tempo())
    object.__setattr__(clip, "_looping", True)
    self._put(clip)
    return clip


class TrackAudioClips(object):
    create_audio_clip = _since_11_3_25("create_audio_clip", _track_create_audio_clip)

    def _song_tempo(self):
        document = _runtime.document
        return document._tempo if document is not None else 120.0


class SlotAudioClips(object):
    create_audio_clip = _since_11_3_25("create_audio_clip", _slot_create_audio_clip)
