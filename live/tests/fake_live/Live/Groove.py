"""Live.Groove: a groove of the set's groove pool, which a clip may use."""

from . import _runtime
from ._runtime import LiveObject, settable


class Groove(LiveObject):
    def __init__(self, name="Swing 16ths"):
        LiveObject.__init__(self)
        self._name = name
        self._timing_amount = 100.0

    name = settable("name", _runtime.as_text)
    timing_amount = settable("timing_amount", _runtime.as_float)
