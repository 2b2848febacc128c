"""Live.ClipSlot: one session slot of a track."""

from . import _runtime
from ._runtime import LiveObject
from .Clip import Clip
from ._audio_file import SlotAudioClips


class ClipSlot(SlotAudioClips, LiveObject):
    def __init__(self, track):
        LiveObject.__init__(self)
        self._track = track
        self._clip = None

    @property
    def has_clip(self):
        return self._clip is not None

    @property
    def clip(self):
        return self._clip

    @property
    def canonical_parent(self):
        return self._track

    @property
    def is_playing(self):
        return self._clip is not None and self._clip._is_playing

    @property
    def is_recording(self):
        return self._clip is not None and self._clip._is_recording

    @property
    def is_group_slot(self):
        return self._track._kind == "group"

    def _put(self, clip):
        old = self._clip
        if clip is not None:
            object.__setattr__(clip, "_owner", self._track)

        def show(shown, hidden):
            object.__setattr__(self, "_clip", shown)
            if shown is not None:
                shown._restore()
            if hidden is not None:
                hidden._delete()

        show(clip, old)
        _runtime.changed("clip slot", lambda: show(old, clip), lambda: show(clip, old))

    def create_clip(self, length):
        length = _runtime.as_float(length)
        if self._clip is not None:
            raise RuntimeError("Clip slot is not empty")
        if self._track._kind != "midi":
            raise RuntimeError("Can only create clips on MIDI tracks")
        if not 0.0 < length <= self._track._LAST_START:
            raise RuntimeError("Invalid clip length")
        clip = Clip(length=length, midi=True)
        self._put(clip)
        return clip if _runtime.settings.version >= (11, 3, 25) and \
            _runtime.settings.version != (12, 0, 0) else None

    def delete_clip(self):
        if self._clip is None:
            raise RuntimeError("No clip in slot")
        self._put(None)

    def duplicate_clip_to(self, target_slot):
        if not isinstance(target_slot, ClipSlot):
            raise TypeError("Python argument types did not match C++ signature: "
                            "expected ClipSlot")
        if self._clip is None:
            raise RuntimeError("Cannot duplicate an empty clip slot")
        if self.is_group_slot or target_slot.is_group_slot:
            raise RuntimeError("Cannot duplicate clips into or out of group slots")
        if self._clip._is_midi_clip != (target_slot._track._kind == "midi"):
            raise RuntimeError("Cannot duplicate between audio and MIDI tracks")
        if target_slot is self:
            return
        target_slot._put(self._clip._copy(arrangement=False))

    def fire(self, record_length=None, launch_quantization=None, force_legato=False):
        """Fires the clip; on an empty slot of an armed track it records, with
        record_length for that many beats."""
        if record_length is not None:
            record_length = _runtime.as_float(record_length)
            if self._clip is not None:
                raise RuntimeError("Cannot record into a slot that already owns a clip")
        if self._clip is not None:
            object.__setattr__(self._clip, "_is_playing", True)
            return
        track = self._track
        if track._kind in ("midi", "audio") and track._arm:
            clip = Clip(length=record_length or 4.0, midi=(track._kind == "midi"))
            object.__setattr__(clip, "_is_recording", True)
            object.__setattr__(clip, "_is_playing", True)
            self._put(clip)

    def stop(self):
        if self._clip is not None:
            object.__setattr__(self._clip, "_is_playing", False)
