"""What tracks and chains share: a list of devices that Live's own calls
change, each change one undoable entry in the set's journal."""

import copy

from . import _runtime


def copy_device(device):
    """A new device equal to device: new identities throughout, as Live's
    duplicate gives."""
    owner = object.__getattribute__(device, "_owner")
    made = copy.deepcopy(device, {id(owner): None})
    stack, seen = [made], set()
    while stack:
        obj = stack.pop()
        if id(obj) in seen:
            continue
        seen.add(id(obj))
        if isinstance(obj, _runtime.LiveObject):
            object.__setattr__(obj, "_ptr", _runtime.new_pointer())
            object.__setattr__(obj, "_deleted", False)
        for value in list(vars(obj).values()):
            if isinstance(value, _runtime.LiveObject):
                stack.append(value)
            elif isinstance(value, (list, tuple)):
                stack.extend(v for v in value if isinstance(v, _runtime.LiveObject))
    return made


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
