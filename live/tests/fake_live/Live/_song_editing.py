"""What the song offers for editing the set beyond its tracks and scenes:
recording, quantisation and Link settings, the groove pool, the song's own
operations (remembered in song._actions for the tests), duplicating tracks
and scenes and deleting returns."""


from . import _runtime
from ._runtime import member_since, settable
from .ClipSlot import ClipSlot
from .Groove import GroovePool
from .Scene import Scene


def _quantization(value):
    value = _runtime.as_int(value)
    if not 0 <= value <= 13:
        raise ValueError("Invalid quantization")
    return value


def _recording_quantization(value):
    value = _runtime.as_int(value)
    if not 0 <= value <= 8:
        raise ValueError("Invalid recording quantization")
    return value


def copy_track(track, keep):
    """A new track equal to track, new identities throughout; the objects in
    keep (its group, the grooves) are shared, not copied."""
    return _runtime.copied(track, {id(k): k for k in keep})


class SongEditing(object):
    """Mixed into Song; state defaults live on the class until first set."""

    _arrangement_overdub = False
    _session_automation_record = False
    _clip_trigger_quantization = 4
    _midi_recording_quantization = 0
    _punch_in = False
    _punch_out = False
    _back_to_arranger = False
    _is_ableton_link_enabled = False
    _is_ableton_link_start_stop_sync_enabled = False
    _tempo_follower_enabled = False
    _overdub = False
    _session_record = False
    _scale_mode = False

    arrangement_overdub = settable("arrangement_overdub", _runtime.as_bool)
    session_automation_record = settable("session_automation_record", _runtime.as_bool)
    clip_trigger_quantization = settable("clip_trigger_quantization", _quantization)
    midi_recording_quantization = settable("midi_recording_quantization", _recording_quantization)
    punch_in = settable("punch_in", _runtime.as_bool)
    punch_out = settable("punch_out", _runtime.as_bool)
    back_to_arranger = settable("back_to_arranger", _runtime.as_bool)
    is_ableton_link_enabled = settable("is_ableton_link_enabled", _runtime.as_bool)
    is_ableton_link_start_stop_sync_enabled = settable(
        "is_ableton_link_start_stop_sync_enabled", _runtime.as_bool)
    tempo_follower_enabled = settable("tempo_follower_enabled", _runtime.as_bool)
    overdub = settable("overdub", _runtime.as_bool)
    session_record = settable("session_record", _runtime.as_bool)
    scale_mode = member_since((12, 0, 5), settable("scale_mode", _runtime.as_bool))

    @property
    def groove_pool(self):
        pool = self.__dict__.get("_groove_pool")
        if pool is None:
            pool = GroovePool([])
            object.__setattr__(self, "_groove_pool", pool)
        return pool

    def _did(self, action, *args):
        self.__dict__.setdefault("_actions", []).append((action,) + args)

    # The song's operations.
    def tap_tempo(self):
        self._did("tap_tempo")

    def re_enable_automation(self):
        self._did("re_enable_automation")

    def capture_and_insert_scene(self, CaptureMode=0):
        self._did("capture_and_insert_scene", _runtime.as_int(CaptureMode))
        selected = self._view._selected_scene
        index = self._scenes.index(selected) + 1 if selected in self._scenes else len(self._scenes)
        self._view._selected_scene = self.create_scene(index)

    def trigger_session_record(self, record_length=None):
        if record_length is not None:
            record_length = _runtime.as_float(record_length)
        self._did("trigger_session_record", record_length)
        self.session_record = True

    def jump_by(self, beats):
        beats = _runtime.as_float(beats)
        self._did("jump_by", beats)
        self._catch_up_clock()
        self._current_song_time = max(0.0, self._current_song_time + beats)

    def play_selection(self):
        self._did("play_selection")
        self._catch_up_clock()
        self._is_playing = True

    def force_link_beat_time(self):
        self._did("force_link_beat_time")

    # Tracks, returns and scenes.
    def duplicate_track(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._tracks):
            raise RuntimeError("Track index out of range")
        track = self._tracks[index]
        keep = [t for t in self._tracks + self._return_tracks if t is not track]
        keep += [self._master_track, self] + list(self.groove_pool._grooves)
        made = copy_track(track, keep)
        self._change_list("_tracks", self._tracks[:index + 1] + [made] + self._tracks[index + 1:],
                          "duplicate track")
        self._view._selected_track = made
        return None

    def delete_return_track(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._return_tracks):
            raise RuntimeError("Return track index out of range")
        for track in self._tracks + self._return_tracks:
            mixer = track._mixer_device
            if index < len(mixer._sends):
                _runtime.change_list(mixer, "_sends",
                                     mixer._sends[:index] + mixer._sends[index + 1:], "send")
        self._change_list("_return_tracks",
                          self._return_tracks[:index] + self._return_tracks[index + 1:],
                          "delete return")

    def duplicate_scene(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._scenes):
            raise RuntimeError("Scene index out of range")
        scene = self._scenes[index]
        made = Scene(scene._name)
        for key in ("_color", "_color_index", "_tempo", "_tempo_enabled",
                    "_time_signature_numerator", "_time_signature_denominator",
                    "_time_signature_enabled"):
            object.__setattr__(made, key, getattr(scene, key))
        made._song = self

        def row(slots, track):
            slot = ClipSlot(track)
            if index < len(slots) and slots[index]._clip is not None:
                clip = slots[index]._clip._copy(False)
                object.__setattr__(clip, "_owner", track)
                slot._clip = clip
            return slots[:index + 1] + [slot] + slots[index + 1:]

        self._change_slots(row)
        self._change_list("_scenes", self._scenes[:index + 1] + [made] + self._scenes[index + 1:],
                          "duplicate scene")
        self._view._selected_scene = made
