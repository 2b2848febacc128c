"""Output meters that follow a known level curve, for tests that need Live's
meters to move (find my track listens for the track whose level moves with the
plug-in's own).

A curve is a list of levels, one per step, of what plays into the track; a
track given one reads it on output_meter_level, output_meter_left and
output_meter_right after its volume fader, as Live's meters do (the fader's
own display in dB: 0 dB leaves the level as it is, minus infinity silences
it), at the current step modulo the curve's length. The step is either
- held: the one the test set last with meter_step (0 at first), so a test can
  step Live's meters in lock-step with what it feeds the plug-in; or
- timed: Unix time in milliseconds divided by step_ms, rounded down, so that
  another process on the same clock (the page) knows the step without asking.

Setting a meter with set_meters ends that track's curve.

Control ops (control_server.py):

| op | keys | does |
|---|---|---|
| meter_curves | curves [{track_index (-1 master) or return_index, levels}], step_ms (held when absent) | the tracks' meters follow their curves |
| meter_step | step | holds every curve of the set at that step |
"""

import math
import time


def _fader_gain(track):
    fader = track.mixer_device.volume
    text = fader.str_for_value(fader.value).replace("dB", "").strip()
    return 0.0 if "inf" in text else 10.0 ** (float(text) / 20.0)


class CurveMeters(dict):
    """A track's meter values (Track._meters) that read from a curve."""

    def __init__(self, track, values, levels, step_ms):
        dict.__init__(self, values)
        self.track = track
        self.levels = levels
        self.step_ms = step_ms
        self.held = 0

    def step(self):
        if self.step_ms:
            return int(time.time() * 1000.0 // self.step_ms)
        return self.held

    def __getitem__(self, key):
        if self.levels is None:
            return dict.__getitem__(self, key)
        return self.levels[self.step() % len(self.levels)] * _fader_gain(self.track)

    def __setitem__(self, key, value):
        self.levels = None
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
        values = dict.items(track._meters)
        track._meters = CurveMeters(track, values, levels, float(step_ms) if step_ms is not None else None)
    return {}


def hold_step(song, message):
    step = int(message["step"])
    for track in list(song._tracks) + list(song._return_tracks) + [song._master_track]:
        if isinstance(track._meters, CurveMeters):
            track._meters.held = step
    return {}
