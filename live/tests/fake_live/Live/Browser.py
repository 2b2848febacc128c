"""Live.Browser: the browser's roots of items, and loading an item onto the
selected track, after its selected device, or in place of the hot-swap target."""

from . import _runtime
from ._runtime import LiveObject, Vector, readonly
from .Device import DeviceType

ROOTS = ("audio_effects", "instruments", "drums", "sounds", "midi_effects", "max_for_live",
         "plugins", "samples", "clips", "packs", "user_library", "current_project")


class BrowserItem(LiveObject):
    """make, for a loadable item: a function giving a new device. device says
    whether the item is a device itself (a preset, kit or sample is not)."""

    def __init__(self, name, children=(), make=None, uri=None, device=None):
        LiveObject.__init__(self)
        self._name = name
        self._children = list(children)
        self._make = make
        self._uri = uri or "query:%s" % name.replace(" ", "")
        self._is_folder = bool(children) or make is None
        self._is_device = make is not None if device is None else bool(device)
        self._is_loadable = make is not None
        self._is_selected = False
        self._source = "Live"

    name = readonly("name")
    uri = readonly("uri")
    source = readonly("source")
    is_folder = readonly("is_folder")
    is_device = readonly("is_device")
    is_loadable = readonly("is_loadable")
    is_selected = readonly("is_selected")

    @property
    def children(self):
        return Vector(self._children)

    @property
    def iter_children(self):
        return iter(list(self._children))


class Browser(LiveObject):
    def __init__(self, song, roots):
        LiveObject.__init__(self)
        self._song = song
        self._roots = {name: BrowserItem(name, roots.get(name, ())) for name in ROOTS}
        self._hotswap_target = None

    def __getattr__(self, name):
        roots = object.__getattribute__(self, "_roots")
        if name in roots:
            _runtime.check_thread(self, name)
            return roots[name]
        raise AttributeError("'Browser' object has no attribute '%s'" % name)

    @property
    def user_folders(self):
        return Vector([])

    @property
    def hotswap_target(self):
        target = self._hotswap_target
        return None if target is None or target == None else target  # noqa: E711 (deleted)

    @hotswap_target.setter
    def hotswap_target(self, target):
        from .Device import Device
        if target is not None and not isinstance(target, Device):
            raise TypeError("Python argument types did not match C++ signature: expected Device")
        if target is not None and target._owner is None:
            raise RuntimeError("Device is not in the set")
        if target is not None and self.hotswap_target == target:
            raise RuntimeError("The object is already the hot-swap target")
        self._hotswap_target = target

    def load_item(self, item):
        if not isinstance(item, BrowserItem):
            raise TypeError("Python argument types did not match C++ signature: expected BrowserItem")
        if not item._is_loadable:
            raise RuntimeError("Item cannot be loaded")
        target = self.hotswap_target
        if target is not None:
            # Hot-swap: the item takes the target's place, and stays the target.
            owner = target._owner
            device = item._make()
            devices = [device if d is target else d for d in owner._devices]
            owner._replace_devices(devices, "hot-swap device")
            self._hotswap_target = device
            return
        track = self._song._view._selected_track
        if track is None or not track.is_visible:
            return  # Live loads nothing onto a track it does not show
        device = item._make()
        instruments = [d for d in track._devices if d._type == DeviceType.instrument]
        if device._type == DeviceType.instrument and instruments:
            # A new instrument replaces the track's instrument.
            track._replace_devices([device if d is instruments[0] else d for d in track._devices],
                                   "replace instrument")
        else:
            selected = track._view._selected_device
            index = None
            if selected is not None and selected in track._devices:
                index = track._devices.index(selected) + 1
            track._insert_device(device, index)
        object.__setattr__(track._view, "_selected_device", device)
