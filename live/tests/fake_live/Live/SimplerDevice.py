"""Live.SimplerDevice and Live.Sample: Simpler with its sample. No Live has a
call that loads or replaces the sample file from a script."""

from . import _runtime
from ._runtime import LiveObject, readonly, settable
from .Device import Device, DeviceType
from .DeviceParameter import DeviceParameter


def _choice(count):
    def convert(value):
        value = _runtime.as_int(value)
        if not 0 <= value < count:
            raise RuntimeError("Value out of range")
        return value
    return convert


def _voices(value):
    value = _runtime.as_int(value)
    if not 1 <= value <= 32:
        raise RuntimeError("Voices out of range")
    return value


class Sample(LiveObject):
    def __init__(self, file_path, length, sample_rate=44100):
        LiveObject.__init__(self)
        self._file_path = file_path
        self._length = int(length)
        self._sample_rate = int(sample_rate)
        self._start_marker = 0
        self._end_marker = int(length)
        self._gain = 0.4
        self._warping = False
        self._warp_mode = 0

    file_path = readonly("file_path")
    length = readonly("length")
    sample_rate = readonly("sample_rate")
    start_marker = settable("start_marker", _runtime.as_int)
    end_marker = settable("end_marker", _runtime.as_int)
    gain = settable("gain", _runtime.as_float)
    warping = settable("warping", _runtime.as_bool)
    warp_mode = settable("warp_mode", _runtime.as_int)


class SimplerDevice(Device):
    def __init__(self, name="Simpler", sample=None):
        Device.__init__(self, name, "OriginalSimpler", DeviceType.instrument, [
            DeviceParameter("Device On", 1.0, curve="items", items=["Off", "On"]),
            DeviceParameter("Volume", 0.85, 0.0, 1.0, curve="db"),
        ])
        self._sample = sample
        self._playback_mode = 0
        self._slicing_playback_mode = 0
        self._multi_sample_mode = False
        self._pad_slicing = False
        self._retrigger = False
        self._voices = 1

    sample = readonly("sample")
    playback_mode = settable("playback_mode", _choice(3))
    slicing_playback_mode = settable("slicing_playback_mode", _choice(3))
    multi_sample_mode = readonly("multi_sample_mode")
    pad_slicing = settable("pad_slicing", _runtime.as_bool)
    retrigger = settable("retrigger", _runtime.as_bool)
    voices = settable("voices", _voices)

    @property
    def can_warp_as(self):
        return self._sample is not None

    can_warp_double = can_warp_as
    can_warp_half = can_warp_as

    def _needs_sample(self, what):
        if self._sample is None:
            raise RuntimeError("Simpler has no sample: cannot %s" % what)

    def _changed(self, what):
        _runtime.changed("Simpler %s" % what, lambda: None, lambda: None)

    def crop(self):
        self._needs_sample("crop")
        self._changed("crop")

    def reverse(self):
        self._needs_sample("reverse")
        self._changed("reverse")

    def warp_as(self, beats):
        self._needs_sample("warp")
        beats = _runtime.as_float(beats)
        if beats <= 0:
            raise RuntimeError("Beats must be positive")
        self._sample.warping = True

    def warp_double(self):
        self._needs_sample("warp")
        self._sample.warping = True

    def warp_half(self):
        self._needs_sample("warp")
        self._sample.warping = True

    def guess_playback_length(self):
        self._needs_sample("guess a length")
        return 4.0 * self._sample._length / (self._sample._sample_rate * 2.0)
