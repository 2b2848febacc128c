"""Live.ClipSlot: one session slot of a track."""

from . import _runtime
from ._runtime import LiveObject
from .Clip import Clip


class ClipSlot(LiveObject):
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

    def _put(self, clip):
        old = self._clip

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
        if not self._track._has_midi_input:
            raise RuntimeError("Can only create clips on MIDI tracks")
        if length <= 0.0:
            raise RuntimeError("Invalid clip length")
        clip = Clip(length=length, midi=True)
        self._put(clip)
        return clip if _runtime.settings.version >= (11, 3, 25) and \
            _runtime.settings.version != (12, 0, 0) else None

    def delete_clip(self):
        if self._clip is None:
            raise RuntimeError("No clip in slot")
        self._put(None)

    def fire(self, record_length=None, launch_quantization=None, force_legato=False):
        if self._clip is not None:
            object.__setattr__(self._clip, "_is_playing", True)

    def stop(self):
        if self._clip is not None:
            object.__setattr__(self._clip, "_is_playing", False)
