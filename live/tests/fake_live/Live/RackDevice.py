"""Live.RackDevice: instrument, effect and Drum Racks: chains, macros,
variations and, for a Drum Rack, its pads."""

from . import _runtime
from ._runtime import Vector, member_since
from .Device import Device, DeviceType
from .DeviceParameter import DeviceParameter

MACRO_LIMIT = 16


class RackDevice(Device):
    def __init__(self, name, class_name="AudioEffectGroupDevice",
                 device_type=DeviceType.audio_effect, chains=(), macros=8, visible_macros=None,
                 variations=0, return_chains=(), drum_pads=None, macro_mappings=False):
        macro_parameters = [DeviceParameter("Device On", 1.0, curve="items", items=["Off", "On"])]
        macro_parameters += [DeviceParameter("Macro %d" % (i + 1), 0.0, 0.0, 127.0)
                             for i in range(MACRO_LIMIT)]
        Device.__init__(self, name, class_name, device_type, macro_parameters,
                        chains=list(chains), return_chains=list(return_chains))
        self._visible_macro_count = int(visible_macros if visible_macros is not None else macros)
        self._variation_count = int(variations)
        self._selected_variation_index = 0 if variations else -1
        self._last_variation = None
        self._has_macro_mappings = bool(macro_mappings)
        self._drum_pads = drum_pads  # None: not a Drum Rack
        for chain in self._chains:
            chain._owner = self
        for pad in drum_pads or []:
            pad._rack = self

    @property
    def can_have_drum_pads(self):
        return self._drum_pads is not None

    def _drums_only(self, member):
        if self._drum_pads is None:
            raise RuntimeError("%s is only available for Drum Racks" % member)

    @property
    def drum_pads(self):
        self._drums_only("drum_pads")
        return Vector(self._drum_pads)

    @property
    def has_drum_pads(self):
        return bool(self._drum_pads) and any(pad._chains for pad in self._drum_pads)

    has_macro_mappings = _runtime.readonly("has_macro_mappings")
    variation_count = _runtime.readonly("variation_count")
    visible_macro_count = member_since((11, 2, 10), _runtime.readonly("visible_macro_count"))

    @property
    def selected_variation_index(self):
        return self._selected_variation_index

    @selected_variation_index.setter
    def selected_variation_index(self, value):
        value = _runtime.as_int(value)
        if not 0 <= value < self._variation_count:
            raise RuntimeError("Variation index out of range")
        self._set("_selected_variation_index", value, "select variation")

    def _set(self, key, value, text):
        old = getattr(self, key)
        object.__setattr__(self, key, value)
        _runtime.changed(text, lambda: object.__setattr__(self, key, old),
                         lambda: object.__setattr__(self, key, value))

    def store_variation(self):
        self._set("_variation_count", self._variation_count + 1, "store variation")
        self._set("_selected_variation_index", self._variation_count - 1, "select variation")

    def recall_selected_variation(self):
        if 0 <= self._selected_variation_index < self._variation_count:
            object.__setattr__(self, "_last_variation", self._selected_variation_index)
            _runtime.changed("recall variation", lambda: None, lambda: None)

    def recall_last_used_variation(self):
        if self._last_variation is not None:
            _runtime.changed("recall variation", lambda: None, lambda: None)

    def delete_selected_variation(self):
        if not 0 <= self._selected_variation_index < self._variation_count:
            return
        self._set("_variation_count", self._variation_count - 1, "delete variation")
        self._set("_selected_variation_index", min(self._selected_variation_index,
                                                   self._variation_count - 1), "select variation")

    def add_macro(self):
        if self._visible_macro_count >= MACRO_LIMIT:
            raise RuntimeError("Cannot add more macros")
        self._set("_visible_macro_count", self._visible_macro_count + 1, "add macro")

    def remove_macro(self):
        if self._visible_macro_count <= 1:
            raise RuntimeError("Cannot remove more macros")
        self._set("_visible_macro_count", self._visible_macro_count - 1, "remove macro")

    def randomize_macros(self):
        for index, parameter in enumerate(self._parameters[1:1 + self._visible_macro_count]):
            parameter.value = float((index * 37 + 11) % 128)

    def copy_pad(self, source, destination):
        self._drums_only("copy_pad")
        source, destination = _runtime.as_int(source), _runtime.as_int(destination)
        if not (0 <= source < 128 and 0 <= destination < 128):
            raise RuntimeError("Note out of range")
        pads = {pad._note: pad for pad in self._drum_pads}
        if source not in pads or not pads[source]._chains:
            raise RuntimeError("Source pad is empty")
        target = pads.get(destination)
        if target is None:
            raise RuntimeError("No pad for that note")
        from ._device_chain import copy_device
        chains = [copy_device(chain) for chain in pads[source]._chains]
        for chain in chains:
            object.__setattr__(chain, "_in_note", destination)
        before = list(target._chains)
        object.__setattr__(target, "_chains", chains)
        _runtime.changed("copy pad", lambda: object.__setattr__(target, "_chains", before),
                         lambda: object.__setattr__(target, "_chains", chains))

    insert_chain = _runtime.method_since((12, 3, 0), "insert_chain")

    def _insert_chain(self, Index=-1):
        from .Chain import Chain
        index = _runtime.as_int(Index)
        chains = list(self._chains)
        index = len(chains) if index < 0 or index > len(chains) else index
        chain = Chain("Chain")
        chain._owner = self
        chains.insert(index, chain)
        self._set("_chains", chains, "insert chain")
        return chain
