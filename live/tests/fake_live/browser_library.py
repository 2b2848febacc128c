"""The whole browser Live shows a script: every root, with uris, folders,
devices, presets, kits and samples, and optionally generated filler up to a
given number of items (a producer's library runs to tens of thousands).

Shapes the tests lean on: "Drift" is a device at the top of instruments, its
presets lie five folders down in sounds; "Audio Effects/EQ Eight" is a device
with presets; filler folders ("<Root> Pack NN") hold "<Root> Preset NNNNN"
items, so a walk in breadth-first order meets every root's folders before
any filler item."""

import device_library
from Live.Browser import BrowserItem
from Live.Device import Device, DeviceType
from Live.DeviceParameter import DeviceParameter

ROOT_ORDER = ("instruments", "drums", "sounds", "audio_effects", "midi_effects", "plugins",
              "max_for_live", "user_library", "packs", "samples")
FILLER_PER_FOLDER = 100


def drift():
    return Device("Drift", "Drift", DeviceType.instrument, [
        DeviceParameter("Device On", 1.0, curve="items", items=["Off", "On"]),
        DeviceParameter("Filter Freq", 0.7, curve="freq"),
        DeviceParameter("Volume", 0.85, curve="db")])


def arpeggiator():
    return Device("Arpeggiator", "MidiArpeggiator", DeviceType.midi_effect, [
        DeviceParameter("Device On", 1.0, curve="items", items=["Off", "On"]),
        DeviceParameter("Rate", 0.5)])


def _uri(path):
    root, _, rest = path.partition("/")
    return "query:%s#%s" % (root, rest.replace(" ", "%20"))


def _item(path, name, make=None, device=None, children=()):
    return BrowserItem(name, children, make=make, uri=_uri("%s/%s" % (path, name)),
                       device=device)


def _device(path, name, make, presets=()):
    here = "%s/%s" % (path, name)
    return _item(path, name, make, True, [_item(here, p, make, False) for p in presets])


def _folder(path, name, build):
    """build(path of the folder) gives its children."""
    here = "%s/%s" % (path, name)
    return _item(path, name, children=build(here))


def _with_uris(path, items):
    """The audio effects tree of device_library, given uris under path."""
    for item in items:
        here = "%s/%s" % (path, item._name)
        object.__setattr__(item, "_uri", _uri(here))
        _with_uris(here, item._children)
    return items


def _deep(path, names, leaves):
    """Folders nested by names, with the leaves (name, make) in the last."""
    if not names:
        return [_item(path, leaf, make, False) for leaf, make in leaves]
    return [_folder(path, names[0], lambda here: _deep(here, names[1:], leaves))]


def _fixed(user_presets=()):
    simpler = device_library.simpler
    kit = device_library.drum_rack
    return {
        "instruments": lambda p: [
            _device(p, "Drift", drift, ["Init Drift"]),
            _device(p, "Drum Rack", kit),
            _device(p, "Operator", device_library.operator, ["Bell Tone"]),
            _device(p, "Simpler", simpler),
        ],
        "drums": lambda p: [
            _device(p, "Drum Rack", kit),
            _folder(p, "Kits", lambda q: [_item(q, "808 Core Kit", kit, False),
                                          _item(q, "Boom Kit", kit, False)]),
        ],
        "sounds": lambda p: [
            _folder(p, "Synth", lambda q: _deep(q, ["Pad", "Warm", "Analog", "Drift"],
                                                [("Drift Glass Pad", drift),
                                                 ("Drift Soft Keys", drift)])),
        ],
        "audio_effects": lambda p: _with_uris(p, device_library.audio_effects_tree()),
        "midi_effects": lambda p: [_device(p, "Arpeggiator", arpeggiator)],
        "plugins": lambda p: [_folder(p, "VST3", lambda q: [
            _device(q, "Nebula Synth", device_library.plugin)])],
        "max_for_live": lambda p: [_folder(p, "Max Audio Effect", lambda q: [])],
        "user_library": lambda p: [_folder(p, "Presets", lambda q: [
            _item(q, preset["name"], device_library.user_preset(preset["name"], preset["device"]),
                  False) for preset in user_presets])],
        "packs": lambda p: [_folder(p, "Core Library", lambda q: [])],
        "samples": lambda p: [_folder(p, "Drums", lambda q: [
            _item(q, "Kick 01", simpler, False), _item(q, "Snare 01", simpler, False)])],
    }


def _count(items):
    return sum(1 + _count(item._children) for item in items)


def _title(root):
    return root.replace("_", " ").title().replace(" ", "")


def roots(total=None, user_presets=()):
    """{root key: its children}. With total, filler folders of 100 items are
    added, root by root in turn, until the whole tree holds total items.
    user_presets: [{name, device}] saved in the User Library's Presets folder."""
    tree = {root: build(root) for root, build in _fixed(user_presets).items()}
    if total is None:
        return tree
    remaining = total - sum(_count(children) for children in tree.values())
    folders = {root: 0 for root in ROOT_ORDER}
    number = 0
    while remaining > 1:
        for root in ROOT_ORDER:
            if remaining <= 1:
                break
            size = min(FILLER_PER_FOLDER, remaining - 1)
            folders[root] += 1
            name = "%s Pack %02d" % (_title(root), folders[root])
            here = "%s/%s" % (root, name)
            items = []
            for _ in range(size):
                number += 1
                items.append(_item(here, "%s Preset %05d" % (_title(root), number),
                                   device_library.utility, False))
            tree[root].append(_item(root, name, children=items))
            remaining -= size + 1
    return tree
