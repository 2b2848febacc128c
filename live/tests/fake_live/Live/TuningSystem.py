"""Live.TuningSystem: the song's tuning system (Live 12). Live 12.0 has one
without a name; from 12.1 it is named."""

from . import _runtime
from ._runtime import LiveObject, member_since, readonly, settable


class TuningSystem(LiveObject):
    def __init__(self, name, reference_pitch=440.0, lowest_note=0, highest_note=127):
        LiveObject.__init__(self)
        self._name = name
        self._reference_pitch = float(reference_pitch)
        self._lowest_note = int(lowest_note)
        self._highest_note = int(highest_note)

    name = member_since((12, 1, 0), settable("name", _runtime.as_text))
    reference_pitch = member_since((12, 1, 0), readonly("reference_pitch"))
    lowest_note = member_since((12, 1, 0), readonly("lowest_note"))
    highest_note = member_since((12, 1, 0), readonly("highest_note"))
