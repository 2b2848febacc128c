"""What tracks and chains share: a list of devices that Live's own calls
change, each change one undoable entry in the set's journal."""

from . import _runtime


def copy_device(device):
    """A new device equal to device, with new identities throughout."""
    owner = object.__getattribute__(device, "_owner")
    return _runtime.copied(device, {id(owner): None})


class DeviceChainOwner(object):
    """Holds self._devices; the owner of each device is self."""

    def _adopt(self, devices):
        for device in devices:
            object.__setattr__(device, "_owner", self)

    def _replace_devices(self, after, text):
        _runtime.change_list(self, "_devices", after, text, adopt=self._adopt)

    def _insert_device(self, device, index):
        devices = list(self._devices)
        index = len(devices) if index is None or index < 0 or index > len(devices) else index
        devices.insert(index, device)
        self._replace_devices(devices, "insert device")
        return index

    def delete_device(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._devices):
            raise RuntimeError("Invalid device index")
        self._replace_devices(self._devices[:index] + self._devices[index + 1:], "delete device")

    def _duplicate_device(self, index):
        index = _runtime.as_int(index)
        if not 0 <= index < len(self._devices):
            raise RuntimeError("Invalid device index")
        devices = list(self._devices)
        devices.insert(index + 1, copy_device(devices[index]))
        self._replace_devices(devices, "duplicate device")
