"""Live.Chain: one chain of a rack, with its own device chain and mixer;
Live.DrumChain adds the notes and choke group of a Drum Rack's chain."""

from . import _runtime
from ._device_chain import DeviceChainOwner
from ._runtime import LiveObject, Vector, member_since, settable
from .DeviceParameter import DeviceParameter


class ChainMixerDevice(LiveObject):
    def __init__(self, volume=0.85, pan=0.0, sends=()):
        LiveObject.__init__(self)
        self._volume = DeviceParameter("Chain Volume", volume, 0.0, 1.0, curve="db")
        self._panning = DeviceParameter("Chain Pan", pan, -1.0, 1.0, curve="pan")
        self._chain_activator = DeviceParameter("Chain Activator", 1.0, curve="items",
                                                items=["Off", "On"])
        self._sends = [DeviceParameter("%s-Send" % chr(ord("A") + i), value, 0.0, 1.0, curve="db")
                       for i, value in enumerate(sends)]

    volume = _runtime.readonly("volume")
    panning = _runtime.readonly("panning")
    chain_activator = _runtime.readonly("chain_activator")

    @property
    def sends(self):
        return Vector(self._sends)


class Chain(DeviceChainOwner, LiveObject):
    def __init__(self, name, devices=(), mute=False, solo=False, color=0x888888, mixer=None):
        LiveObject.__init__(self)
        self._name = name
        self._devices = list(devices)
        self._adopt(self._devices)
        self._mute = bool(mute)
        self._solo = bool(solo)
        self._color = color
        self._mixer_device = mixer or ChainMixerDevice()
        self._owner = None

    name = settable("name", _runtime.as_text)
    mute = settable("mute", _runtime.as_bool)
    solo = settable("solo", _runtime.as_bool)
    color = settable("color", _runtime.as_int)
    mixer_device = _runtime.readonly("mixer_device")

    @property
    def canonical_parent(self):
        return self._owner

    @property
    def devices(self):
        return Vector(self._devices)

    duplicate_device = _runtime.method_since((12, 3, 0), "duplicate_device")


def _choke_group(value):
    value = _runtime.as_int(value)
    if not 0 <= value <= 16:
        raise RuntimeError("Choke group out of range")
    return value


def _note(value):
    value = _runtime.as_int(value)
    if not -1 <= value <= 127:
        raise RuntimeError("Note out of range")
    return value


class DrumChain(Chain):
    def __init__(self, name, devices=(), in_note=36, out_note=60, choke_group=0, **keys):
        Chain.__init__(self, name, devices, **keys)
        self._in_note = int(in_note)
        self._out_note = int(out_note)
        self._choke_group = int(choke_group)

    out_note = settable("out_note", _note)
    choke_group = settable("choke_group", _choke_group)
    in_note = member_since((12, 3, 0), settable("in_note", _note))


class DrumPad(LiveObject):
    def __init__(self, note, chains=(), mute=False, solo=False):
        LiveObject.__init__(self)
        self._note = int(note)
        self._chains = list(chains)
        self._mute = bool(mute)
        self._solo = bool(solo)
        self._rack = None

    note = _runtime.readonly("note")
    mute = settable("mute", _runtime.as_bool)
    solo = settable("solo", _runtime.as_bool)

    @property
    def name(self):
        # Live derives a pad's name from its chains.
        return self._chains[0]._name if self._chains else "Empty"

    @property
    def chains(self):
        return Vector(self._chains)

    def delete_all_chains(self):
        before = list(self._chains)
        object.__setattr__(self, "_chains", [])
        _runtime.changed("delete pad chains", lambda: object.__setattr__(self, "_chains", before),
                         lambda: object.__setattr__(self, "_chains", []))
