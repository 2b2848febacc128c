"""The song's recording transport: punch in and out on the loop brace,
Arrangement Record, Automation Arm, Back to Arrangement, and a clock that
tests step tick by tick (Live's own runs in real time). While recording,
armed tracks record takes into the arrangement and parameter moves are
recorded as the arrangement's automation, inside the punch range only."""

from . import _runtime

INFINITY = float("inf")


def _transport_flag(attr):
    """Transport switches are not part of the undo history."""
    key = "_" + attr

    def get(self):
        return getattr(self, key)

    def put(self, value):
        object.__setattr__(self, key, _runtime.as_bool(value))

    return property(get, put)


class RecordingTransport(object):

    def _init_transport(self):
        self._punch_in = False
        self._punch_out = False
        self._session_automation_record = False
        self._back_to_arranger = True
        self._takes = {}             # track -> [start, end] being recorded
        self._recorded_automation = {}  # parameter -> [(song time, value)]
        self._start_elsewhere = None  # a test's: the next playback starts at this beat
        self._conversions = []
        self._real_time_clock = None  # the transport feed's, when the clock runs in real time

    def _catch_up_clock(self):
        """Before the transport changes, a clock running in real time brings the
        play position up to now, as Live's audio clock is: a stop lands where the
        song is, not where the clock's last step left it."""
        if self._real_time_clock is not None:
            self._real_time_clock()

    punch_in = _transport_flag("punch_in")
    punch_out = _transport_flag("punch_out")
    session_automation_record = _transport_flag("session_automation_record")
    back_to_arranger = _transport_flag("back_to_arranger")

    @property
    def record_mode(self):
        return self._record_mode

    @record_mode.setter
    def record_mode(self, value):
        self._record_mode = _runtime.as_bool(value)
        if not self._record_mode:
            self._end_takes()

    def _begin_playing(self):
        self._catch_up_clock()
        if self._start_elsewhere is not None:
            self._current_song_time = float(self._start_elsewhere)
            self._start_elsewhere = None
        self._is_playing = True

    def _punch_range(self):
        low = self._loop_start if self._punch_in else -INFINITY
        high = self._loop_start + self._loop_length if self._punch_out else INFINITY
        return low, high

    def _recording(self):
        return self._is_playing and self._record_mode

    def _advance(self, beats):
        """One step of the clock: the play position moves on by beats while
        playing, and what is armed records inside the punch range."""
        if not self._is_playing:
            return
        start = self._current_song_time
        end = start + float(beats)
        if self._record_mode:
            low, high = self._punch_range()
            first, last = max(start, low), min(end, high)
            if last > first:
                for track in self._tracks:
                    if track._kind in ("midi", "audio") and track._arm:
                        span = self._takes.setdefault(track, [first, last])
                        span[0], span[1] = min(span[0], first), max(span[1], last)
            if end >= high:
                self._end_takes()
        self._current_song_time = end

    def _end_takes(self):
        """Each take recorded so far lands on its track's arrangement."""
        takes, self._takes = self._takes, {}
        from .Clip import Clip
        for track, (first, last) in takes.items():
            clip = Clip(name=track._name, length=last - first, midi=(track._kind == "midi"),
                        start_time=first, arrangement=True, looping=False)
            track._set_arrangement(track._placed(clip, first), "record take")

    def _parameter_moved(self, parameter, value):
        if not self._recording():
            return
        low, high = self._punch_range()
        now = self._current_song_time
        if low <= now <= high:
            self._recorded_automation.setdefault(parameter, []).append((now, value))
