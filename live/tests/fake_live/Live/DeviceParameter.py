"""Live.DeviceParameter: a device's automatable control, with the display texts
Live shows for its values (display curves)."""

import math
import struct

from . import _runtime
from ._runtime import LiveObject, readonly


class ParameterState(object):
    enabled = 0
    irrelevant = 1
    disabled = 2


class AutomationState(object):
    none = 0
    playing = 1
    overridden = 2


def single(value):
    """Live keeps parameter values in single precision: what is set is what
    the nearest 32-bit float holds, and displays are computed from that."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def _fader_db(value):
    """Live's fader curve: 0.85 is 0 dB, 1.0 is +6 dB, 0.0 is minus infinity."""
    if value <= 0.0:
        return None
    if value >= 0.4:
        return 6.0 + (value - 1.0) * 40.0
    return -18.0 + 40.0 * math.log10(value / 0.4)


def _frequency(value, low, high):
    """An exponential sweep of the raw range from 10 Hz to 22 kHz."""
    span = high - low
    fraction = 0.0 if span == 0 else (value - low) / span
    return 10.0 * math.pow(2200.0, fraction)


def _hertz_text(hz):
    if hz >= 1000.0:
        return "%.2f kHz" % (hz / 1000.0)
    if hz >= 100.0:
        return "%.0f Hz" % hz
    return "%.1f Hz" % hz


def _pan_text(value):
    amount = int(round(abs(value) * 50))
    if amount == 0:
        return "C"
    return "%d%s" % (amount, "R" if value > 0 else "L")


def display_text(curve, value, low, high, unit, items):
    """The text Live shows for value on a parameter with this curve."""
    if curve == "db":
        db = _fader_db(value)
        if db is None or db < -69.95:
            return "-inf dB"
        return "%.1f dB" % (0.0 if abs(db) < 0.05 else db)
    if curve == "freq":
        return _hertz_text(_frequency(value, low, high))
    if curve == "pan":
        return _pan_text(value)
    if curve == "percent":
        span = high - low
        return "%.0f %%" % (0.0 if span == 0 else 100.0 * (value - low) / span)
    if curve == "items":
        index = int(round(value))
        return items[index] if 0 <= index < len(items) else str(index)
    if curve == "falling_ms":
        span = high - low
        return "%.1f ms" % (0.0 if span == 0 else 1000.0 * (high - value) / span)
    if curve == "q":
        return "%.2f" % (0.1 + 17.9 * (value - low) / ((high - low) or 1.0))
    if curve == "lagging_steps":
        span = high - low
        fraction = 0.0 if span == 0 else (value - low) / span
        return items[min(len(items) - 1, int(fraction * len(items)))]
    if curve == "off_then_ms":
        return "Off" if value <= low else "%.1f ms" % (value * 1000.0)
    text = ("%.2f" % value) if not unit else ("%.2f %s" % (value, unit))
    return text


class DeviceParameter(LiveObject):
    """Built by the host: name, range, value and a display curve:
    "db" (a fader), "freq", "pan", "percent", "items" (quantised), "off_then_ms",
    "falling_ms" (a time that falls as the value rises), "q",
    "lagging" (shows only the current value, whatever is asked), "lagging_steps"
    (a plug-in's continuous knob that shows the word of its range's step, items
    in equal steps, and only for the current value) or "linear"."""

    def __init__(self, name, value=0.0, minimum=0.0, maximum=1.0, curve="linear",
                 unit="", items=None, quantized=None, enabled=True, default=None):
        LiveObject.__init__(self)
        self._name = name
        self._original_name = name
        self._min = float(minimum)
        self._max = float(maximum)
        self._value = single(float(value))
        self._curve = curve
        self._unit = unit
        self._value_items = list(items or [])
        self._is_quantized = bool(items) if quantized is None else bool(quantized)
        self._is_enabled = bool(enabled)
        self._default_value = float(value if default is None else default)
        self._automation_state = AutomationState.none
        self._gestures = 0
        self._owner = None
        self._refusal = None  # a test's: the text Live refuses every new value with
        self._watchers = []  # the fake's: called after each change of value, undo included

    name = readonly("name")
    original_name = readonly("original_name")
    min = readonly("min")
    max = readonly("max")
    is_quantized = readonly("is_quantized")
    is_enabled = readonly("is_enabled")
    automation_state = readonly("automation_state")

    @property
    def canonical_parent(self):
        return self._owner

    @property
    def state(self):
        return ParameterState.enabled if self._is_enabled else ParameterState.disabled

    @property
    def default_value(self):
        if self._is_quantized:
            raise RuntimeError("Quantized parameters have no default value")
        return self._default_value

    @property
    def value_items(self):
        if not self._is_quantized:
            raise RuntimeError("Only quantized parameters have value items")
        return _runtime.Vector(self._value_items)

    @property
    def value(self):
        return self._value

    @value.setter
    def value(self, new):
        new = _runtime.as_float(new)
        if self._refusal is not None:
            raise RuntimeError(self._refusal)
        if math.isnan(new) or new < self._min or new > self._max:
            raise RuntimeError("Invalid value. Check min and max of the parameter")
        new = single(new)
        old = self._value
        if old == new:
            return
        self._store(new)
        _runtime.parameter_moved(self, new)
        _runtime.changed("%s value" % self._name, lambda: self._store(old), lambda: self._store(new))

    def _store(self, value):
        self._value = value
        for watcher in list(self._watchers):
            watcher()

    def str_for_value(self, value):
        # Computed from the value as asked, which the stored value may differ
        # from in its last bits.
        value = _runtime.as_float(value)
        if self._curve in ("lagging", "lagging_steps"):
            value = self._value
        return display_text(self._curve, value, self._min, self._max, self._unit, self._value_items)

    def __str__(self):
        _runtime.check_thread(self, "__str__")
        return display_text(self._curve, self._value, self._min, self._max, self._unit,
                            self._value_items)

    def begin_gesture(self):
        self._gestures += 1

    def end_gesture(self):
        self._gestures = max(0, self._gestures - 1)

    def re_enable_automation(self):
        self._automation_state = AutomationState.none
