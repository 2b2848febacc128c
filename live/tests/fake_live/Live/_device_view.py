"""Live.Device.Device.View: a device's collapsed state in the chain, and for
racks whether its chains show and which chain is selected."""

from . import _runtime
from ._runtime import LiveObject, settable


def _rack_only(view, member):
    if not view._device._can_have_chains:
        raise RuntimeError("%s is only available for racks" % member)


class DeviceView(LiveObject):
    def __init__(self, device):
        LiveObject.__init__(self)
        self._device = device
        self._is_collapsed = False
        self._is_showing_chain_devices = False
        self._selected_chain = None

    is_collapsed = settable("is_collapsed", _runtime.as_bool)
    is_showing_chain_devices = settable("is_showing_chain_devices", _runtime.as_bool,
                                        check=_rack_only)

    @property
    def selected_chain(self):
        _rack_only(self, "selected_chain")
        return self._selected_chain

    @selected_chain.setter
    def selected_chain(self, chain):
        _rack_only(self, "selected_chain")
        if chain not in self._device._chains:
            raise RuntimeError("The chain does not belong to this rack")
        self._selected_chain = chain
