"""Live.Groove: a groove of the set's groove pool, which a clip may use.
Scripts can neither add grooves to the pool nor remove them."""

from . import _runtime
from ._runtime import LiveObject, Vector, settable


class Groove(LiveObject):
    def __init__(self, name="Swing 16ths", timing=100.0, random=0.0, quantization=0.0,
                 velocity=0.0):
        LiveObject.__init__(self)
        self._name = name
        self._timing_amount = float(timing)
        self._random_amount = float(random)
        self._quantization_amount = float(quantization)
        self._velocity_amount = float(velocity)
        self._base = 2

    name = settable("name", _runtime.as_text)
    timing_amount = settable("timing_amount", _runtime.as_float)
    random_amount = settable("random_amount", _runtime.as_float)
    quantization_amount = settable("quantization_amount", _runtime.as_float)
    velocity_amount = settable("velocity_amount", _runtime.as_float)
    base = settable("base", _runtime.as_int)


class GroovePool(LiveObject):
    def __init__(self, grooves):
        LiveObject.__init__(self)
        self._grooves = list(grooves)

    @property
    def grooves(self):
        return Vector(self._grooves)
