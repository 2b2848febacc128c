"""A fake of Ableton Live's Python object model for testing the Remote Script
without Live. It follows Live's documented API; the host program
(fake_live_host.py) builds a set in it and plays Live's main thread."""

from . import _runtime  # noqa: F401
from . import Application, Base, Chain, Clip, ClipSlot, Device, DeviceParameter  # noqa: F401
from . import Envelope, Groove, MixerDevice, Scene, Song, Track, TuningSystem  # noqa: F401
from . import Browser, CompressorDevice, PluginDevice, RackDevice, SimplerDevice  # noqa: F401
from . import Conversions, TakeLane, WarpMarker  # noqa: F401
