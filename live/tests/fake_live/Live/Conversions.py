"""Live.Conversions: Live's own conversions, of which the fake has audio to
MIDI: a new MIDI track at the end of the set holding the extracted clip."""

from . import _runtime


class AudioToMidiType(object):
    harmony_to_midi = 0
    melody_to_midi = 1
    drums_to_midi = 2
    values = {0: 0, 1: 1, 2: 2}


# What each kind extracts from any audio clip: one note per beat.
_PITCHES = {0: (48, 52, 55), 1: (60,), 2: (36,)}


def _audio_clip(song, clip):
    from .Clip import Clip
    from .Song import Song
    if not isinstance(song, Song) or not isinstance(clip, Clip):
        raise TypeError("Python argument types did not match C++ signature: (Song, Clip)")
    if clip._is_midi_clip:
        raise RuntimeError("The clip is not an audio clip")


def is_convertible_to_midi(song, clip):
    _runtime.check_thread(song, "is_convertible_to_midi")
    _audio_clip(song, clip)
    return True


def audio_to_midi_clip(song, audio_clip, audio_to_midi_type):
    _runtime.check_thread(song, "audio_to_midi_clip")
    _audio_clip(song, audio_clip)
    kind = _runtime.as_int(audio_to_midi_type)
    if kind not in _PITCHES:
        raise ValueError("Invalid audio to MIDI type")
    from .Clip import MidiNoteSpecification
    track = song.create_midi_track(-1)
    track.name = "%s (MIDI)" % audio_clip._name
    length = audio_clip.length
    slot = track.clip_slots[0] if track._clip_slots else None
    if slot is None:
        return None
    clip = slot.create_clip(length) or slot.clip
    clip.name = audio_clip._name
    clip.add_new_notes(tuple(MidiNoteSpecification(pitch, float(beat), 0.5)
                             for beat in range(int(length)) for pitch in _PITCHES[kind]))
    song._conversions.append((audio_clip._name, kind))
    return None
