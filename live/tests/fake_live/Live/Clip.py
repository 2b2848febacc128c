"""Live.Clip: a session or arrangement clip with its notes (MIDI) and the
note value type."""

import itertools

from . import _runtime
from ._runtime import LiveObject, Vector, readonly, settable

_note_ids = itertools.count(1)


class MidiNoteSpecification(object):
    """Live's value type for a note to add (not an object of the set)."""

    def __init__(self, pitch, start_time, duration, velocity=100.0, mute=False, **extras):
        unknown = set(extras) - {"probability", "velocity_deviation", "release_velocity"}
        if unknown:
            raise TypeError("MidiNoteSpecification() got an unexpected keyword argument %r"
                            % sorted(unknown)[0])
        if extras and not _runtime.settings.note_extras:
            raise TypeError("Python argument types did not match C++ signature: "
                            "this edition takes no probabilities or velocity ranges")
        self.pitch = _runtime.as_int(pitch)
        self.start_time = _runtime.as_float(start_time)
        self.duration = _runtime.as_float(duration)
        self.velocity = _runtime.as_float(velocity)
        self.mute = _runtime.as_bool(mute)
        self.probability = _runtime.as_float(extras.get("probability", 1.0))
        self.velocity_deviation = _runtime.as_float(extras.get("velocity_deviation", 0.0))
        self.release_velocity = _runtime.as_float(extras.get("release_velocity", 64.0))


class MidiNote(LiveObject):
    def __init__(self, note_spec):
        LiveObject.__init__(self)
        self._note_id = next(_note_ids)
        self._pitch = note_spec.pitch
        self._start_time = note_spec.start_time
        self._duration = note_spec.duration
        self._velocity = note_spec.velocity
        self._mute = note_spec.mute
        self._probability = note_spec.probability
        self._velocity_deviation = note_spec.velocity_deviation
        self._release_velocity = note_spec.release_velocity

    note_id = readonly("note_id")
    pitch = readonly("pitch")
    start_time = readonly("start_time")
    duration = readonly("duration")
    velocity = readonly("velocity")
    mute = readonly("mute")
    probability = readonly("probability")
    velocity_deviation = readonly("velocity_deviation")
    release_velocity = readonly("release_velocity")


def _midi_only(clip, member):
    if not clip._is_midi_clip:
        raise RuntimeError("%s is only available for MIDI clips" % member)


def _audio_only(clip, member):
    if clip._is_midi_clip:
        raise RuntimeError("%s is only available for Audio Clips" % member)


class Clip(LiveObject):
    def __init__(self, name="", length=4.0, midi=True, start_time=0.0, arrangement=False,
                 looping=True, color=0x888888):
        LiveObject.__init__(self)
        self._name = name
        self._is_midi_clip = bool(midi)
        self._is_arrangement_clip = bool(arrangement)
        self._start_time = float(start_time)
        self._looping = bool(looping)
        self._loop_start = 0.0
        self._loop_end = float(length)
        self._start_marker = 0.0
        self._end_marker = float(length)
        self._color = color
        self._muted = False
        self._is_playing = False
        self._gain = 0.4
        self._notes = []

    name = settable("name", _runtime.as_text)
    color = settable("color", _runtime.as_int)
    muted = settable("muted", _runtime.as_bool)
    looping = settable("looping", _runtime.as_bool)
    is_midi_clip = readonly("is_midi_clip")
    is_arrangement_clip = readonly("is_arrangement_clip")
    start_time = readonly("start_time")

    @property
    def is_audio_clip(self):
        return not self._is_midi_clip

    @property
    def is_playing(self):
        return self._is_playing

    @property
    def length(self):
        if self._looping:
            return self._loop_end - self._loop_start
        return self._end_marker - self._start_marker

    @property
    def end_time(self):
        return self._start_time + self.length

    @property
    def loop_start(self):
        return self._loop_start

    @loop_start.setter
    def loop_start(self, value):
        value = _runtime.as_float(value)
        if value >= self._loop_end:
            raise RuntimeError("LoopStart behind LoopEnd")
        self._set("_loop_start", value)

    @property
    def loop_end(self):
        return self._loop_end

    @loop_end.setter
    def loop_end(self, value):
        value = _runtime.as_float(value)
        if value <= self._loop_start:
            raise RuntimeError("LoopEnd before LoopStart")
        self._set("_loop_end", value)

    @property
    def gain(self):
        _audio_only(self, "Gain")
        return self._gain

    def _set(self, key, value):
        old = getattr(self, key)
        object.__setattr__(self, key, value)
        _runtime.changed("clip %s" % key[1:], lambda: object.__setattr__(self, key, old),
                         lambda: object.__setattr__(self, key, value))

    def get_notes_extended(self, from_pitch, pitch_span, from_time, time_span):
        _midi_only(self, "get_notes_extended")
        return Vector(n for n in self._notes
                      if from_pitch <= n._pitch < from_pitch + pitch_span
                      and from_time <= n._start_time < from_time + time_span)

    def _replace_notes(self, after, text):
        before = list(self._notes)
        object.__setattr__(self, "_notes", after)
        _runtime.changed(text, lambda: object.__setattr__(self, "_notes", before),
                         lambda: object.__setattr__(self, "_notes", after))

    def add_new_notes(self, specs):
        _midi_only(self, "add_new_notes")
        added = [MidiNote(note_spec) for note_spec in specs]
        self._replace_notes(self._notes + added, "add notes")
        return Vector(n._note_id for n in added)

    def remove_notes_extended(self, from_pitch, pitch_span, from_time, time_span):
        _midi_only(self, "remove_notes_extended")
        self._replace_notes([n for n in self._notes
                             if not (from_pitch <= n._pitch < from_pitch + pitch_span
                                     and from_time <= n._start_time < from_time + time_span)],
                            "remove notes")
