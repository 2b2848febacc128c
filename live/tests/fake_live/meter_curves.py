"""Output meters that follow a known level curve, for tests that need Live's
meters to move (find my track listens for the track whose level moves with the
plug-in's own).

A curve is a list of levels, one per step, of what plays into the track; a
track given one plays it after its volume fader, as Live's meters read (the
fader's own display in dB: 0 dB leaves the level as it is, minus infinity
silences it), at the current step modulo the curve's length.
output_meter_left and output_meter_right read that level as it is now;
output_meter_level holds its peak for HOLD_MS, as Live's does: it reads the
largest level the track played in the last second, so after a peak it stays up
a second and then follows the level down (a rise shows at once).

The step is either
- held: the one the test set last with meter_step (0 at first), so a test can
  step Live's meters in lock-step with what it feeds the plug-in; or
- timed: the meters' clock in milliseconds divided by step_ms, rounded down,
  so that another process on the same clock (the page) knows the step without
  asking.

The meters' clock is Unix time until a test gives meter_step an ms: from then
on it stands where the test last put it, so peaks are held for a second of the
test's time. What a track played after a time the clock is set back to is
forgotten.

Setting a meter with set_meters ends that track's curve; the values it sets
are what the meters read, held or not.

Control ops (control_server.py):

| op | keys | does |
|---|---|---|
| meter_curves | curves [{track_index (-1 master) or return_index, levels}], step_ms (held when absent) | the tracks' meters follow their curves |
| meter_step | step, ms (optional) | holds every curve of the set at that step, from that time on the meters' clock |
"""

import math
import time

HOLD_MS = 1000.0


def _fader_gain(fader):
    text = fader.str_for_value(fader.value).replace("dB", "").strip()
    return 0.0 if "inf" in text else 10.0 ** (float(text) / 20.0)


class MeterClock(object):
    """The clock a set's meters keep time by: Unix time, or a test's."""

    def __init__(self):
        self.fixed = None

    def now(self):
        return time.time() * 1000.0 if self.fixed is None else self.fixed

    def __deepcopy__(self, memo):
        return self  # one per set: a duplicated track's meters keep its time


def clock_of(song):
    if getattr(song, "_meter_clock", None) is None:
        song._meter_clock = MeterClock()
    return song._meter_clock


class _FaderWatch(object):
    """Tells a track's curve meters that its fader moved (compared by identity,
    as a bound method of a dict is not everywhere)."""

    def __init__(self, meters):
        self.meters = meters

    def __call__(self):
        self.meters.note()


class CurveMeters(dict):
    """A track's meter values (Track._meters) that read from a curve."""

    def __init__(self, track, values, levels, step_ms, clock):
        dict.__init__(self, values)
        self.levels = levels
        self.step_ms = step_ms
        self.clock = clock
        self.held = 0
        self.fader = track.mixer_device.volume
        # What the track played: (from ms, held step, fader gain), oldest first,
        # each until the next; kept back to the one playing a second ago.
        self.played = []
        self.watch = _FaderWatch(self)
        self.fader._watchers.append(self.watch)
        self.note()

    def note(self):
        """Records what the track plays from now on, when that changed."""
        if self.levels is None:
            return
        now = self.clock.now()
        playing = (now, self.held, _fader_gain(self.fader))
        while self.played and self.played[-1][0] >= now:
            self.played.pop()  # lasted no time, or a clock set back
        if not self.played or self.played[-1][1:] != playing[1:]:
            self.played.append(playing)
        while len(self.played) > 1 and self.played[1][0] <= now - HOLD_MS:
            del self.played[0]

    def end(self):
        self.levels = None
        if self.watch in self.fader._watchers:
            self.fader._watchers.remove(self.watch)

    def _step_at(self, ms):
        return int(ms // self.step_ms) if self.step_ms else self.held

    def _levels_from(self, start, end, now, held):
        """The levels of the steps played from start until end (until now, inclusive, when None)."""
        if not self.step_ms:
            return [self.levels[held % len(self.levels)]]
        first = self._step_at(start)
        last = self._step_at(now) if end is None else int(math.ceil(end / self.step_ms)) - 1
        if last - first + 1 >= len(self.levels):
            return self.levels
        return [self.levels[step % len(self.levels)] for step in range(first, last + 1)]

    def _held_peak(self):
        self.note()
        now = self.clock.now()
        start = now - HOLD_MS
        peak = 0.0
        for i, (begin, held, gain) in enumerate(self.played):
            end = self.played[i + 1][0] if i + 1 < len(self.played) else None
            if end is None or end > start:
                peak = max(peak, gain * max(self._levels_from(max(begin, start), end, now, held)))
        return peak

    def __getitem__(self, key):
        if self.levels is None:
            return dict.__getitem__(self, key)
        if key == "level":
            return self._held_peak()
        step = self._step_at(self.clock.now())
        return self.levels[step % len(self.levels)] * _fader_gain(self.fader)

    def __setitem__(self, key, value):
        self.end()
        dict.__setitem__(self, key, value)


def _levels(entry):
    levels = [float(level) for level in entry.get("levels") or []]
    if not levels or not all(math.isfinite(level) and level >= 0.0 for level in levels):
        raise ValueError("a curve needs one or more finite levels of 0 or more")
    return levels


def set_curves(song, message, track_at):
    step_ms = message.get("step_ms")
    if step_ms is not None and not float(step_ms) > 0.0:
        raise ValueError("step_ms must be above 0")
    made = [(track_at(song, entry), _levels(entry)) for entry in message.get("curves", [])]
    for track, levels in made:
        if isinstance(track._meters, CurveMeters):
            track._meters.end()
        values = dict.items(track._meters)
        track._meters = CurveMeters(track, values, levels, float(step_ms) if step_ms is not None else None,
                                    clock_of(song))
    return {}


def hold_step(song, message):
    step = int(message["step"])
    ms = message.get("ms")
    if ms is not None:
        ms = float(ms)
        if not math.isfinite(ms):
            raise ValueError("ms must be a finite time")
        clock_of(song).fixed = ms
    for track in list(song._tracks) + list(song._return_tracks) + [song._master_track]:
        if isinstance(track._meters, CurveMeters):
            track._meters.held = step
            track._meters.note()
    return {}
