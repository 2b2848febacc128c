"""Live.Envelope: a clip's automation envelope of one parameter. Live 12.2
and later name the class Live.Envelope.Envelope; earlier Lives call it
Live.Clip.AutomationEnvelope and lack the event calls."""

import bisect

from . import _runtime
from ._runtime import LiveObject

_INFINITY = float("inf")


class EnvelopeEvent(object):
    """A breakpoint as Live 12.2 hands it out (a value type)."""

    def __init__(self, time, value):
        self.time = time
        self.value = value
        self.control_coefficients = ()


class _Breakpoints(LiveObject):
    """Breakpoints (time, value) in beats from the clip start, with lines
    between them; values in the parameter's own range."""

    def __init__(self, parameter, points=()):
        LiveObject.__init__(self)
        self._parameter = parameter
        self._points = list(points)

    def _copy(self):
        return type(self)(self._parameter, self._points)

    def _write(self, after, text):
        before = self._points
        object.__setattr__(self, "_points", after)
        _runtime.changed(text, lambda: object.__setattr__(self, "_points", before),
                         lambda: object.__setattr__(self, "_points", after))

    def insert_step(self, time, length, value):
        time = _runtime.as_float(time)
        length = _runtime.as_float(length)
        value = _runtime.as_float(value)
        parameter = self._parameter
        if not parameter._min <= value <= parameter._max:
            raise RuntimeError("Invalid value. Check min and max of the parameter")
        if time < 0.0 or length < 0.0:
            raise RuntimeError("Invalid time or length")
        end = time + length
        # The points stay sorted: the step replaces those inside [time, end],
        # in place, and its undo keeps only what it took out (a dense lane
        # of thousands of steps stays linear in time and memory).
        points = self._points
        low = bisect.bisect_left(points, (time, -_INFINITY))
        high = bisect.bisect_right(points, (end, _INFINITY))
        removed = points[low:high]
        added = [(time, value)] + ([(end, value)] if length > 0.0 else [])
        points[low:high] = added

        def undo():
            points[low:low + len(added)] = removed

        def redo():
            points[low:low + len(removed)] = added

        _runtime.changed("insert envelope step", undo, redo)

    def value_at_time(self, time):
        time = _runtime.as_float(time)
        points = self._points
        if not points:
            return self._parameter._value
        times = [p[0] for p in points]
        at = bisect.bisect_right(times, time)
        if at == 0:
            return points[0][1]
        if at == len(points):
            return points[-1][1]
        (t0, v0), (t1, v1) = points[at - 1], points[at]
        return v0 if t1 == t0 else v0 + (v1 - v0) * (time - t0) / (t1 - t0)


class Envelope(_Breakpoints):
    def events_in_range(self, start, end):
        start, end = _runtime.as_float(start), _runtime.as_float(end)
        return _runtime.Vector(EnvelopeEvent(t, v) for t, v in self._points if start <= t < end)

    def delete_events_in_range(self, start, end):
        start, end = _runtime.as_float(start), _runtime.as_float(end)
        self._write([p for p in self._points if not start <= p[0] < end], "delete envelope events")


def envelope_class():
    """The class this Live hands out."""
    if _runtime.settings.at_least((12, 2, 0)):
        return Envelope
    from .Clip import AutomationEnvelope
    return AutomationEnvelope
