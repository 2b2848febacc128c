"""Live.Clip: a session or arrangement clip with its notes (MIDI), its
settings, its automation envelopes, and the note value type."""

import itertools
import math

from . import _runtime
from ._runtime import LiveObject, Vector, member_since, readonly, settable
from .Envelope import _Breakpoints, envelope_class
from .WarpMarker import WarpMarker, check_markers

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
        self.pitch = _in_range("pitch", _runtime.as_int(pitch), 0, 127)
        self.start_time = _runtime.as_float(start_time)
        self.duration = _runtime.as_float(duration)
        self.velocity = _in_range("velocity", _runtime.as_float(velocity), 0.0, 127.0)
        self.mute = _runtime.as_bool(mute)
        self.probability = _in_range(
            "probability", _runtime.as_float(extras.get("probability", 1.0)), 0.0, 1.0)
        self.velocity_deviation = _in_range(
            "velocity_deviation", _runtime.as_float(extras.get("velocity_deviation", 0.0)),
            -127.0, 127.0)
        self.release_velocity = _in_range(
            "release_velocity", _runtime.as_float(extras.get("release_velocity", 64.0)),
            0.0, 127.0)


def _in_range(name, value, low, high):
    """The note ranges of Live's object model; Live refuses a note outside them."""
    if not low <= value <= high:
        raise ValueError("MidiNoteSpecification: %s %s is outside %s..%s" % (name, value, low, high))
    return value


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


class AutomationEnvelope(_Breakpoints):
    """The envelope class of Lives before 12.2."""


def _midi_only(clip, member):
    if not clip._is_midi_clip:
        raise RuntimeError("%s is only available for MIDI clips" % member)


def _audio_only(clip, member):
    if clip._is_midi_clip:
        raise RuntimeError("%s is only available for Audio Clips" % member)


def _audio_member(attr, convert, low=None, high=None):
    """A setting only audio clips have (MIDI clips raise RuntimeError)."""
    key = "_" + attr

    def get(self):
        _audio_only(self, attr)
        return getattr(self, key)

    def put(self, value):
        _audio_only(self, attr)
        value = convert(value)
        if (low is not None and value < low) or (high is not None and value > high):
            raise RuntimeError("%s out of range" % attr)
        self._set(key, value)

    return property(get, put)


def _ranged(attr, convert, low, high):
    key = "_" + attr

    def get(self):
        return getattr(self, key)

    def put(self, value):
        value = convert(value)
        if not low <= value <= high:
            raise ValueError("%s out of range" % attr)
        self._set(key, value)

    return property(get, put)


def _bounded(attr, other, refusal):
    """One end of a loop or marker pair: the start must stay before the end."""
    key, other_key = "_" + attr, "_" + other
    is_start = "start" in attr

    def get(self):
        return getattr(self, key)

    def put(self, value):
        value = _runtime.as_float(value)
        bound = getattr(self, other_key)
        if (value >= bound) if is_start else (value <= bound):
            raise RuntimeError(refusal)
        self._set(key, value)

    return property(get, put)


WARP_MODES = (0, 1, 2, 3, 4, 6)  # beats, tones, texture, repitch, complex, complex pro


def _gain_db(gain):
    """Clip gain's display curve: 0.4 is 0 dB, 1.0 is +24 dB, 0.0 is -inf."""
    if gain <= 0.0:
        return None
    db = 24.0 * math.log(gain / 0.4) / math.log(2.5)
    return None if db < -70.0 else db


class Clip(LiveObject):
    def __init__(self, name="", length=4.0, midi=True, start_time=0.0, arrangement=False,
                 looping=True, color=0x888888):
        LiveObject.__init__(self)
        self._name = name
        self._is_midi_clip = bool(midi)
        self._is_arrangement_clip = bool(arrangement)
        self._start_time = float(start_time)
        self._span = float(length)  # an arrangement clip's length on its lane
        self._looping = bool(looping)
        self._loop_start = 0.0
        self._loop_end = float(length)
        self._start_marker = 0.0
        self._end_marker = float(length)
        self._color = color
        self._color_index = 0
        self._muted = False
        self._is_playing = False
        self._is_recording = False
        self._signature_numerator = 4
        self._signature_denominator = 4
        self._launch_mode = 0
        self._launch_quantization = 0
        self._legato = False
        self._velocity_amount = 0.0
        self._groove = None
        self._gain = 0.4
        self._pitch_coarse = 0
        self._pitch_fine = 0.0
        self._warping = True
        self._warp_mode = 4
        self._ram_mode = False
        self._file_path = "" if midi else "/samples/%s.wav" % (name or "clip")
        self._sample_length = 44100 * 8
        self._sample_rate = 44100.0
        # (beat, seconds in the sample), by beat; at 120 BPM unless made from a file
        self._warp_markers = [(0.0, 0.0), (float(length), float(length) / 2.0)]
        self._take_lane = None
        self._notes = []
        self._envelopes = {}  # parameter -> envelope
        self._owner = None    # the track, once placed

    name = settable("name", _runtime.as_text)
    color = settable("color", _runtime.as_colour)
    color_index = settable("color_index", _runtime.as_colour_index)
    muted = settable("muted", _runtime.as_bool)
    looping = settable("looping", _runtime.as_bool)
    legato = settable("legato", _runtime.as_bool)
    velocity_amount = _ranged("velocity_amount", _runtime.as_float, 0.0, 1.0)
    launch_mode = _ranged("launch_mode", _runtime.as_int, 0, 3)
    launch_quantization = _ranged("launch_quantization", _runtime.as_int, 0, 14)
    signature_numerator = _ranged("signature_numerator", _runtime.as_int, 1, 99)
    signature_denominator = _ranged("signature_denominator", _runtime.as_denominator, 1, 16)
    is_midi_clip = readonly("is_midi_clip")
    is_arrangement_clip = readonly("is_arrangement_clip")
    is_recording = readonly("is_recording")
    start_time = readonly("start_time")
    gain = _audio_member("gain", _runtime.as_float, 0.0, 1.0)
    pitch_coarse = _audio_member("pitch_coarse", _runtime.as_int, -48, 48)
    pitch_fine = _audio_member("pitch_fine", _runtime.as_float, -50.0, 50.0)
    warping = _audio_member("warping", _runtime.as_bool)
    ram_mode = _audio_member("ram_mode", _runtime.as_bool)
    file_path = property(lambda self: self._audio_read("file_path", "FilePath"))
    is_session_clip = member_since((12, 2, 0), property(
        lambda self: not self._is_arrangement_clip))
    is_take_lane_clip = member_since((12, 2, 0), property(
        lambda self: self._take_lane is not None))

    def _audio_read(self, attr, member):
        _audio_only(self, member)
        return getattr(self, "_" + attr)

    @property
    def is_audio_clip(self):
        return not self._is_midi_clip

    @property
    def is_playing(self):
        return self._is_playing

    @property
    def playing_position(self):
        return self._loop_start if self._is_playing else 0.0

    @property
    def has_groove(self):
        return self._groove is not None

    @property
    def groove(self):
        return self._groove

    @groove.setter
    def groove(self, value):
        from .Groove import Groove
        if value is not None and not isinstance(value, Groove):
            raise TypeError("Python argument types did not match C++ signature: expected Groove")
        self._set("_groove", value)

    @property
    def warp_mode(self):
        _audio_only(self, "warp_mode")
        return self._warp_mode

    @warp_mode.setter
    def warp_mode(self, value):
        _audio_only(self, "warp_mode")
        value = _runtime.as_int(value)
        if value not in WARP_MODES:
            raise RuntimeError("Warp mode not available")
        self._set("_warp_mode", value)

    @property
    def available_warp_modes(self):
        _audio_only(self, "available_warp_modes")
        return Vector(WARP_MODES)

    @property
    def sample_length(self):
        _audio_only(self, "sample_length")
        return self._sample_length

    @property
    def sample_rate(self):
        _audio_only(self, "sample_rate")
        return self._sample_rate

    # Warp markers (11.0.5+): Live keeps only markers that sit between their
    # neighbours, inside the sample, with every segment from 5 to 999 BPM.
    @property
    def warp_markers(self):
        _audio_only(self, "warp_markers")
        return Vector(WarpMarker(seconds, beat) for beat, seconds in self._warp_markers)

    def _warped_only(self, member):
        _audio_only(self, member)
        if not self._warping:
            raise RuntimeError("%s needs a warped clip" % member)

    def _put_markers(self, markers, text):
        markers = sorted(markers)
        check_markers(markers, self._sample_length / self._sample_rate)
        self._set("_warp_markers", markers)

    def _add_warp_marker(self, marker):
        self._warped_only("add_warp_marker")
        if not isinstance(marker, WarpMarker):
            raise TypeError("Python argument types did not match C++ signature: "
                            "expected WarpMarker")
        if any(abs(beat - marker.beat_time) < 1e-9 for beat, _ in self._warp_markers):
            raise RuntimeError("A warp marker already sits at this beat")
        self._put_markers(self._warp_markers + [(marker.beat_time, marker.sample_time)],
                          "add warp marker")

    def _marker_index(self, beat_time):
        for index, (beat, _) in enumerate(self._warp_markers):
            if abs(beat - beat_time) < 1e-6:
                return index
        raise RuntimeError("No warp marker at beat %g" % beat_time)

    def _move_warp_marker(self, beat_time, distance):
        self._warped_only("move_warp_marker")
        beat_time, distance = _runtime.as_float(beat_time), _runtime.as_float(distance)
        markers = list(self._warp_markers)
        index = self._marker_index(beat_time)
        markers[index] = (markers[index][0] + distance, markers[index][1])
        self._put_markers(markers, "move warp marker")

    def _remove_warp_marker(self, beat_time):
        self._warped_only("remove_warp_marker")
        markers = list(self._warp_markers)
        del markers[self._marker_index(_runtime.as_float(beat_time))]
        self._put_markers(markers, "remove warp marker")

    add_warp_marker = _runtime.method_since((11, 0, 5), "add_warp_marker")
    move_warp_marker = _runtime.method_since((11, 0, 5), "move_warp_marker")
    remove_warp_marker = _runtime.method_since((11, 0, 5), "remove_warp_marker")

    @property
    def gain_display_string(self):
        _audio_only(self, "Gain")
        db = _gain_db(self._gain)
        return "-inf dB" if db is None else "%.1f dB" % db

    @property
    def length(self):
        if self._is_arrangement_clip:
            return self._span
        if self._looping:
            return self._loop_end - self._loop_start
        return self._end_marker - self._start_marker

    @property
    def end_time(self):
        if self._is_arrangement_clip:
            return self._start_time + self._span
        return self._loop_end if self._looping else self._end_marker

    @property
    def has_envelopes(self):
        return bool(self._envelopes)

    # Loop points and markers: Live refuses a start at or beyond its end and an
    # end at or before its start, so callers order their writes.
    loop_start = _bounded("loop_start", "loop_end", "LoopStart behind LoopEnd")
    loop_end = _bounded("loop_end", "loop_start", "LoopEnd before LoopStart")
    start_marker = _bounded("start_marker", "end_marker", "StartMarker behind EndMarker")
    end_marker = _bounded("end_marker", "start_marker", "EndMarker before StartMarker")

    def _set(self, key, value):
        old = getattr(self, key)
        if old == value:
            return
        object.__setattr__(self, key, value)
        _runtime.changed("clip %s" % key[1:], lambda: object.__setattr__(self, key, old),
                         lambda: object.__setattr__(self, key, value))

    def _set_many(self, values, text):
        before = {key: getattr(self, key) for key in values}

        def put(state):
            for key, value in state.items():
                object.__setattr__(self, key, value)

        put(values)
        _runtime.changed(text, lambda: put(before), lambda: put(values))

    _COPIED = ("_name", "_is_midi_clip", "_looping", "_loop_start", "_loop_end", "_start_marker",
               "_end_marker", "_color", "_color_index", "_muted", "_signature_numerator",
               "_signature_denominator", "_launch_mode", "_launch_quantization", "_legato",
               "_velocity_amount", "_groove", "_gain", "_pitch_coarse", "_pitch_fine",
               "_warping", "_warp_mode", "_ram_mode", "_file_path", "_sample_length",
               "_sample_rate", "_warp_markers")

    def _copy(self, arrangement, start_time=0.0, span=None):
        """A copy of this clip (notes, settings and envelopes), as Live makes
        one when it duplicates a clip."""
        copy = Clip(arrangement=arrangement, start_time=start_time)
        for key in self._COPIED:
            object.__setattr__(copy, key, getattr(self, key))
        object.__setattr__(copy, "_span", self.length if span is None else span)
        object.__setattr__(copy, "_notes", [MidiNote(_note_spec_of(n)) for n in self._notes])
        object.__setattr__(copy, "_envelopes",
                           {p: e._copy() for p, e in self._envelopes.items()})
        return copy

    # Notes.
    def _check_note_range(self, from_pitch, pitch_span, from_time, time_span):
        return (_runtime.as_int(from_pitch), _runtime.as_int(pitch_span),
                _runtime.as_float(from_time), _runtime.as_float(time_span))

    def get_notes_extended(self, from_pitch, pitch_span, from_time, time_span):
        _midi_only(self, "get_notes_extended")
        from_pitch, pitch_span, from_time, time_span = self._check_note_range(
            from_pitch, pitch_span, from_time, time_span)
        return Vector(n for n in sorted(self._notes, key=lambda n: (n._start_time, n._pitch))
                      if from_pitch <= n._pitch < from_pitch + pitch_span
                      and from_time <= n._start_time < from_time + time_span)

    def get_all_notes_extended(self):
        _midi_only(self, "get_all_notes_extended")
        if not _runtime.settings.at_least((11, 1, 0)):
            raise AttributeError("'Clip' object has no attribute 'get_all_notes_extended'")
        return Vector(sorted(self._notes, key=lambda n: (n._start_time, n._pitch)))

    def _replace_notes(self, after, text):
        before = list(self._notes)
        object.__setattr__(self, "_notes", after)
        _runtime.changed(text, lambda: object.__setattr__(self, "_notes", before),
                         lambda: object.__setattr__(self, "_notes", after))

    def add_new_notes(self, specs):
        _midi_only(self, "add_new_notes")
        specs = list(specs)
        for note_spec in specs:
            if not isinstance(note_spec, MidiNoteSpecification):
                raise TypeError("Python argument types did not match C++ signature: "
                                "expected MidiNoteSpecification")
        added = [MidiNote(note_spec) for note_spec in specs]
        self._replace_notes(self._notes + added, "add notes")
        if not _runtime.settings.at_least((11, 1, 0)):
            return None
        return Vector(n._note_id for n in added)

    def remove_notes_extended(self, from_pitch, pitch_span, from_time, time_span):
        _midi_only(self, "remove_notes_extended")
        from_pitch, pitch_span, from_time, time_span = self._check_note_range(
            from_pitch, pitch_span, from_time, time_span)
        self._replace_notes([n for n in self._notes
                             if not (from_pitch <= n._pitch < from_pitch + pitch_span
                                     and from_time <= n._start_time < from_time + time_span)],
                            "remove notes")

    def quantize(self, grid, amount):
        grid = _runtime.as_int(grid)
        amount = _runtime.as_float(amount)
        steps = _QUANTIZE_STEPS.get(grid)
        if steps is None:
            raise ValueError("Invalid quantization")
        if not self._is_midi_clip:
            return  # audio: Live moves warp markers
        moved = []
        for note in self._notes:
            start = note._start_time
            target = min((round(start / step) * step for step in steps),
                         key=lambda t: abs(t - start))
            entry = _note_spec_of(note)
            entry.start_time = start + (target - start) * amount
            moved.append(MidiNote(entry))
        self._replace_notes(moved, "quantize")

    # Envelopes: none on arrangement clips as a script sees them, none for
    # another track's parameters.
    def _may_hold(self, parameter):
        track = self._owner
        return track is not None and track._owns_parameter(parameter)

    def automation_envelope(self, parameter):
        if self._is_arrangement_clip and not _runtime.settings.arrangement_envelopes_shown:
            return None
        if not self._may_hold(parameter):
            return None
        return self._envelopes.get(parameter)

    def create_automation_envelope(self, parameter):
        if self._is_arrangement_clip:
            raise RuntimeError("Cannot create an automation envelope for an arrangement clip")
        if not self._may_hold(parameter):
            raise RuntimeError("This parameter cannot be automated in this clip")
        if parameter in self._envelopes:
            raise RuntimeError("The envelope already exists")
        envelope = envelope_class()(parameter)
        self._put_envelopes(_with(self._envelopes, parameter, envelope), "create envelope")
        return envelope

    def clear_envelope(self, parameter):
        if parameter in self._envelopes:
            after = dict(self._envelopes)
            del after[parameter]
            self._put_envelopes(after, "clear envelope")

    def clear_all_envelopes(self):
        if self._envelopes:
            self._put_envelopes({}, "clear all envelopes")

    def _put_envelopes(self, after, text):
        before = self._envelopes
        object.__setattr__(self, "_envelopes", after)
        _runtime.changed(text, lambda: object.__setattr__(self, "_envelopes", before),
                         lambda: object.__setattr__(self, "_envelopes", after))

    # Structure.
    def crop(self):
        if self._is_arrangement_clip and not self._is_midi_clip:
            raise RuntimeError("Arrangement audio clips cannot be cropped")
        start, end = ((self._loop_start, self._loop_end) if self._looping
                      else (self._start_marker, self._end_marker))
        kept = []
        for note in self._notes:
            if start <= note._start_time < end:
                entry = _note_spec_of(note)
                entry.start_time -= start
                kept.append(MidiNote(entry))
        length = end - start
        values = {"_loop_start": 0.0, "_loop_end": length, "_start_marker": 0.0,
                  "_end_marker": length, "_notes": kept}
        if self._is_arrangement_clip:
            values["_span"] = length
        self._set_many(values, "crop")

    def duplicate_loop(self):
        start, end = ((self._loop_start, self._loop_end) if self._looping
                      else (self._start_marker, self._end_marker))
        length = end - start
        copies = []
        for note in self._notes:
            if start <= note._start_time < end:
                entry = _note_spec_of(note)
                entry.start_time += length
                copies.append(MidiNote(entry))
        kept = [n for n in self._notes if not end <= n._start_time < end + length]
        values = {"_notes": kept + copies}
        if self._looping:
            values["_loop_end"] = end + length
            values["_end_marker"] = max(self._end_marker, end + length)
        else:
            values["_end_marker"] = end + length
        if self._is_arrangement_clip:
            values["_span"] = self._span + length
        self._set_many(values, "duplicate loop")

    def fire(self):
        object.__setattr__(self, "_is_playing", True)

    def stop(self):
        object.__setattr__(self, "_is_playing", False)


def _with(mapping, key, value):
    after = dict(mapping)
    after[key] = value
    return after


def _note_spec_of(note):
    return MidiNoteSpecification(note._pitch, note._start_time, note._duration, note._velocity,
                                 note._mute, probability=note._probability,
                                 velocity_deviation=note._velocity_deviation,
                                 release_velocity=note._release_velocity) \
        if _runtime.settings.note_extras else \
        MidiNoteSpecification(note._pitch, note._start_time, note._duration, note._velocity,
                              note._mute)


# Song.RecordingQuantization number -> the grid steps in beats it snaps to.
_QUANTIZE_STEPS = {1: (1.0,), 2: (0.5,), 3: (1.0 / 3,), 4: (0.5, 1.0 / 3), 5: (0.25,),
                   6: (1.0 / 6,), 7: (0.25, 1.0 / 6), 8: (0.125,)}
