"""Live.Clip.WarpMarker: a value type pinning a beat of an audio clip to a
time in its sample (seconds). Read-only once made."""


class WarpMarker(object):
    def __init__(self, sample_time=0.0, beat_time=0.0):
        for value in (sample_time, beat_time):
            if isinstance(value, bool) or not isinstance(value, (int, float)):
                raise TypeError("Python argument types did not match C++ signature: "
                                "WarpMarker(float sample_time, float beat_time)")
        self._sample_time = float(sample_time)
        self._beat_time = float(beat_time)

    @property
    def sample_time(self):
        return self._sample_time

    @property
    def beat_time(self):
        return self._beat_time


MIN_BPM = 5.0
MAX_BPM = 999.0


def segment_bpm(earlier, later):
    """BPM of the segment between two (beat, seconds) markers, None when they
    lie at one sample time."""
    seconds = later[1] - earlier[1]
    if seconds <= 0:
        return None
    return 60.0 * (later[0] - earlier[0]) / seconds


def check_markers(markers, sample_seconds):
    """Refuses a marker list Live would not keep: beats and sample times both
    rising, inside the sample, every segment within 5 to 999 BPM."""
    for beat, seconds in markers:
        if not 0.0 <= seconds <= sample_seconds + 1e-9:
            raise RuntimeError("Warp marker outside the sample")
    for earlier, later in zip(markers, markers[1:]):
        if later[0] <= earlier[0] or later[1] <= earlier[1]:
            raise RuntimeError("Warp marker must lie between its neighbours")
        bpm = segment_bpm(earlier, later)
        if bpm is None or not MIN_BPM <= bpm <= MAX_BPM:
            raise RuntimeError("Warp segment tempo out of range")
