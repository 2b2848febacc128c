"""Live.Song: the open set: transport, tracks, returns, master, scenes, its
view and its undo history (kept as a journal the tests read)."""

from . import _runtime
from .Base import LimitationError
from ._runtime import LiveObject, Vector, member_since, readonly, settable
from .ClipSlot import ClipSlot
from .Scene import Scene
from .Track import Track
from ._song_cues import CuePoint, SongCues  # noqa: F401 (Live.Song.CuePoint)
from ._song_editing import SongEditing
from ._transport import RecordingTransport


class Quantization(object):
    q_no_q = 0
    q_8_bars = 1
    q_4_bars = 2
    q_2_bars = 3
    q_bar = 4


class RecordingQuantization(object):
    rec_q_no_q = 0
    rec_q_quarter = 1
    rec_q_eight = 2
    rec_q_eight_triplet = 3
    rec_q_eight_eight_triplet = 4
    rec_q_sixtenth = 5
    rec_q_sixtenth_triplet = 6
    rec_q_sixtenth_sixtenth_triplet = 7
    rec_q_thirtysecond = 8
    values = {number: number for number in range(9)}  # Live's enumerations map number to member


class CaptureDestination(object):
    auto = 0
    session = 1
    arrangement = 2


def _tempo(value):
    return min(999.0, max(20.0, _runtime.as_float(value)))


def _song_time(value):
    return max(0.0, _runtime.as_float(value))


class View(LiveObject):
    def __init__(self, song):
        LiveObject.__init__(self)
        self._song = song
        self._selected_track = None
        self._selected_scene = None
        self._detail_clip = None
        self._follow_song = False

    # What is selected or shown is not part of the set: no undo step.
    selected_track = property(lambda self: self._selected_track,
                              lambda self, value: object.__setattr__(self, "_selected_track", value))
    selected_scene = property(lambda self: self._selected_scene,
                              lambda self, value: object.__setattr__(self, "_selected_scene", value))
    detail_clip = property(lambda self: self._detail_clip,
                           lambda self, value: object.__setattr__(self, "_detail_clip", value))
    follow_song = settable("follow_song", _runtime.as_bool)

    def select_device(self, device, should_focus=True):
        owner = device._owner
        while owner is not None and not hasattr(owner, "_view"):
            owner = owner._owner  # a device in a rack's chain: its track
        if owner is None:
            raise RuntimeError("Device is not in the set")
        object.__setattr__(owner._view, "_selected_device", device)

    @property
    def highlighted_clip_slot(self):
        track, scene = self._selected_track, self._selected_scene
        if track is None or scene is None or track not in self._song._tracks:
            return None
        index = self._song._scenes.index(scene)
        return track._clip_slots[index] if index < len(track._clip_slots) else None

    @highlighted_clip_slot.setter
    def highlighted_clip_slot(self, slot):
        """The highlight is where the selected track and scene cross."""
        for track in self._song._tracks:
            if slot in track._clip_slots:
                self._selected_track = track
                self._selected_scene = self._song._scenes[track._clip_slots.index(slot)]
                return
        raise RuntimeError("The clip slot is not in the set")


class Song(SongCues, SongEditing, RecordingTransport, LiveObject):
    def __init__(self, tracks=(), returns=(), master=None, scenes=(), tempo=120.0,
                 signature=(4, 4), tuning=None):
        LiveObject.__init__(self)
        self._tracks = list(tracks)
        self._return_tracks = list(returns)
        self._master_track = master or Track("Main", kind="master")
        self._scenes = list(scenes)
        for scene in self._scenes:
            scene._song = self
        self._tempo = float(tempo)
        self._signature_numerator = int(signature[0])
        self._signature_denominator = int(signature[1])
        self._is_playing = False
        self._current_song_time = 0.0
        self._start_time = 0.0  # the start marker that start_playing returns to
        self._tuning_system = tuning
        self._loop = False
        self._loop_start = 0.0
        self._loop_length = 16.0
        self._metronome = False
        self._record_mode = False
        self._init_transport()
        self._root_note = 0
        self._scale_name = "Major"
        self._swing_amount = 0.0
        self._groove_amount = 1.0
        self._view = View(self)
        self._data = {}
        self._journal = []
        self._depth = 0
        self._open_step = []
        self._history = []
        self._redo = []
        self._created = 0
        self._can_capture_midi = False
        self._captured = []  # the destinations Capture MIDI was asked for
        self._init_cues()

    tempo = settable("tempo", _tempo)
    signature_numerator = settable("signature_numerator", _runtime.as_numerator)
    signature_denominator = settable("signature_denominator", _runtime.as_denominator)
    loop = settable("loop", _runtime.as_bool)
    loop_start = settable("loop_start", _song_time)
    loop_length = settable("loop_length", _runtime.as_float)
    metronome = settable("metronome", _runtime.as_bool)
    root_note = settable("root_note", _runtime.ranged(_runtime.as_int, 0, 11, "Root note"))
    scale_name = settable("scale_name", _runtime.as_text)
    swing_amount = settable("swing_amount",
                            _runtime.ranged(_runtime.as_float, 0.0, 1.0, "Swing amount"))
    groove_amount = settable("groove_amount",
                             _runtime.ranged(_runtime.as_float, 0.0, 1.0, "Groove amount"))
    view = readonly("view")
    master_track = readonly("master_track")
    tuning_system = member_since((12, 0, 0), readonly("tuning_system"))

    # The play position and the start marker are transport state, not part
    # of the undo history. Moving the position does not move the marker.
    @property
    def current_song_time(self):
        return self._current_song_time

    @current_song_time.setter
    def current_song_time(self, value):
        self._catch_up_clock()
        self._current_song_time = _song_time(value)

    def _get_start_time(self):
        return self._start_time

    def _set_start_time(self, value):
        self._start_time = _song_time(value)

    start_time = member_since((11, 1, 5), property(_get_start_time, _set_start_time))

    @property
    def is_playing(self):
        return self._is_playing

    @is_playing.setter
    def is_playing(self, value):
        self._catch_up_clock()
        self._is_playing = _runtime.as_bool(value)

    @property
    def tracks(self):
        return Vector(self._tracks)

    @property
    def visible_tracks(self):
        return Vector(t for t in self._tracks if t.is_visible)

    @property
    def return_tracks(self):
        return Vector(self._return_tracks)

    @property
    def scenes(self):
        return Vector(self._scenes)

    @property
    def song_length(self):
        ends = [c.end_time for t in self._tracks for c in t._arrangement_clips]
        return max(ends + [0.0]) + 16.0

    @property
    def can_undo(self):
        return bool(self._history)

    @property
    def can_redo(self):
        return bool(self._redo)

    # Transport.
    def start_playing(self):
        """Plays from the start marker, wherever the play position was."""
        self._catch_up_clock()
        self._current_song_time = self._start_time
        self._is_playing = True

    def continue_playing(self):
        self._begin_playing()

    def stop_playing(self):
        self._catch_up_clock()
        self._is_playing = False
        self._end_takes()

    def stop_all_clips(self, Quantized=True):
        """Stops every session clip; the song keeps playing."""
        for track in self._tracks:
            track.stop_all_clips()

    def _launch_scene(self, scene):
        """A scene launch: each track plays its clip of the row, and a track
        whose slot there is empty stops (its stop button); transport starts."""
        row = self._scenes.index(scene)
        for track in self._tracks:
            if track._kind == "group" or row >= len(track._clip_slots):
                continue
            slot = track._clip_slots[row]
            track.stop_all_clips()
            if slot._clip is not None:
                object.__setattr__(slot._clip, "_is_playing", True)
        self._catch_up_clock()
        self._is_playing = True

    # Undo history. A change outside begin/end is a step of its own.
    def begin_undo_step(self):
        self._journal.append(("begin",))
        self._depth += 1

    def end_undo_step(self):
        self._journal.append(("end",))
        if self._depth == 0:
            return
        self._depth -= 1
        if self._depth == 0 and self._open_step:
            self._history.append(self._open_step)
            self._open_step = []

    def _record_change(self, text, undo, redo):
        self._journal.append(("change", text))
        self._redo = []
        if self._depth > 0:
            self._open_step.append((text, undo, redo))
        else:
            self._history.append([(text, undo, redo)])

    def undo(self):
        if not self._history:
            return ""
        step = self._history.pop()
        for _, undo, _ in reversed(step):
            undo()
        self._redo.append(step)
        return step[0][0]

    def redo(self):
        if not self._redo:
            return ""
        step = self._redo.pop()
        for _, _, redo in step:
            redo()
        self._history.append(step)
        return step[0][0]

    def get_data(self, key, default):
        return self._data.get(key, default)

    def set_data(self, key, value):
        self._data[key] = value

    # Track lists. Each change is one journal entry that can be undone.
    def _change_list(self, attr, after, text):
        _runtime.change_list(self, attr, after, text)

    def _new_track(self, kind, index, name=None):
        index = _runtime.as_int(index) if index is not None else -1
        if index == -1:
            index = len(self._tracks)
        if not 0 <= index <= len(self._tracks):
            raise LimitationError("Index out of range")
        self._created += 1
        default = "%d-%s" % (len(self._tracks) + 1, "MIDI" if kind == "midi" else "Audio")
        track = Track(name or default, kind=kind, slots=len(self._scenes))
        for _ in self._return_tracks:
            track._mixer_device._add_send()
        self._change_list("_tracks", self._tracks[:index] + [track] + self._tracks[index:],
                          "create track")
        return track

    def create_midi_track(self, Index=None):
        return self._new_track("midi", Index)

    def create_audio_track(self, Index=None):
        return self._new_track("audio", Index)

    def delete_track(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._tracks):
            raise RuntimeError("Track index out of range")
        gone = self._tracks[index]
        members = [t for t in self._tracks if t is gone or _inside(t, gone)]
        if len(members) == len(self._tracks):
            raise RuntimeError("Cannot delete the last track")
        self._change_list("_tracks", [t for t in self._tracks if t not in members],
                          "delete track")

    def _move_track(self, source, target):
        """What the user does by dragging a track (no script call does this)."""
        tracks = list(self._tracks)
        track = tracks.pop(source)
        tracks.insert(target, track)
        self._change_list("_tracks", tracks, "move track")

    def move_device(self, device, target, target_position):
        """Live's own move: device to target_position of target's chain (a
        track or a rack's chain); answers the position it landed at."""
        position = _runtime.as_int(target_position)
        source = device._owner
        if source is None or not hasattr(source, "_replace_devices"):
            raise RuntimeError("Device cannot be moved")
        if not hasattr(target, "_replace_devices"):
            raise TypeError("Python argument types did not match C++ signature: expected a track or chain")
        if source is target:
            devices = [d for d in target._devices if d is not device]
            position = max(0, min(position, len(devices)))
            devices.insert(position, device)
            target._replace_devices(devices, "move device")
            return position
        source._replace_devices([d for d in source._devices if d is not device], "move device")
        device._restore()
        position = max(0, min(position, len(target._devices)))
        return target._insert_device(device, position)

    def create_return_track(self):
        track = Track("%s-Return" % chr(ord("A") + len(self._return_tracks)), kind="return")
        for other in self._tracks + self._return_tracks + [track]:
            while len(other._mixer_device._sends) < len(self._return_tracks) + 1:
                other._mixer_device._add_send()
        self._change_list("_return_tracks", self._return_tracks + [track], "create return")
        return track

    @property
    def can_capture_midi(self):
        return self._can_capture_midi

    def capture_midi(self, Destination=0):
        destination = _runtime.as_int(Destination)
        if destination not in (0, 1, 2):
            raise ValueError("Invalid capture destination")
        if not self._can_capture_midi:
            raise RuntimeError("Nothing to capture")
        self._captured.append(destination)
        _runtime.changed("capture MIDI", lambda: None, lambda: None)

    def delete_scene(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._scenes):
            raise RuntimeError("Scene index out of range")
        if len(self._scenes) == 1:
            raise RuntimeError("Cannot delete the last scene")
        self._change_slots(lambda slots, track: slots[:index] + slots[index + 1:])
        self._change_list("_scenes", self._scenes[:index] + self._scenes[index + 1:],
                          "delete scene")

    def create_scene(self, index):
        index = _runtime.as_int(index)
        if index == -1:
            index = len(self._scenes)
        if not 0 <= index <= len(self._scenes):
            raise LimitationError("Index out of range")
        scene = Scene()
        scene._song = self
        self._change_slots(lambda slots, track: slots[:index] + [ClipSlot(track)] + slots[index:])
        self._change_list("_scenes", self._scenes[:index] + [scene] + self._scenes[index:],
                          "create scene")
        return scene

    def _change_slots(self, change):
        """Every track's slots changed alike, as one entry of the journal."""
        before = {track: list(track._clip_slots) for track in self._tracks}
        after = {track: change(slots, track) for track, slots in before.items()}

        def put(state):
            for track, slots in state.items():
                object.__setattr__(track, "_clip_slots", list(slots))

        put(after)
        _runtime.changed("scene slots", lambda: put(before), lambda: put(after))


def _inside(track, group):
    parent = track._group_track
    while parent is not None:
        if parent is group:
            return True
        parent = parent._group_track
    return False
