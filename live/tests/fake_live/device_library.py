"""Devices as Live builds them when they are loaded, with the display curves
Live shows, and the browser's audio effects tree that offers them."""

from Live.Browser import BrowserItem
from Live.Chain import Chain, DrumChain, DrumPad
from Live.CompressorDevice import CompressorDevice
from Live.Device import Device, DeviceType
from Live.DeviceParameter import DeviceParameter
from Live.PluginDevice import PluginDevice
from Live.RackDevice import RackDevice
from Live.SimplerDevice import Sample, SimplerDevice

import mixing_devices

ON_OFF = ["Off", "On"]
FILTER_TYPES = ["Low Cut 48", "Low Cut 12", "Low Shelf", "Bell", "Notch", "High Shelf",
                "High Cut 12", "High Cut 48"]


def _on():
    return DeviceParameter("Device On", 1.0, curve="items", items=ON_OFF)


def _eq_bands(channel):
    parameters = []
    for band in range(1, 9):
        parameters += [
            DeviceParameter("%d Filter On %s" % (band, channel), 1.0, curve="items", items=ON_OFF),
            DeviceParameter("%d Filter Type %s" % (band, channel), 3.0, 0.0, 7.0, curve="items",
                            items=FILTER_TYPES),
            DeviceParameter("%d Frequency %s" % (band, channel), band / 9.0, curve="freq"),
            DeviceParameter("%d Gain %s" % (band, channel), 0.0, -15.0, 15.0, unit="dB"),
            DeviceParameter("%d Resonance %s" % (band, channel), 0.4, curve="q"),
        ]
    return parameters


def eq_eight(name="EQ Eight"):
    """The second channel's bands (B, heard in L/R and M/S modes) are listed
    in every mode, after the rest."""
    parameters = [_on()] + _eq_bands("A")
    parameters += [DeviceParameter("Scale", 1.0, -2.0, 2.0),
                   DeviceParameter("Output Gain", 0.0, -12.0, 12.0, unit="dB")]
    return Device(name, "Eq8", DeviceType.audio_effect, parameters + _eq_bands("B"))


def user_preset(name, device):
    """A preset the producer saved into the User Library: Live names the
    loaded device after the preset's file."""
    base = name[:-4] if name.lower().endswith(".adv") else name
    if device == "EQ Eight":
        return lambda: eq_eight(base)
    raise ValueError("no user preset of %s" % device)


def compressor():
    return CompressorDevice("Compressor", [
        _on(),
        DeviceParameter("Threshold", 0.85, 0.0, 1.0, curve="db"),
        DeviceParameter("Ratio", 2.0, 1.0, 100.0, unit=": 1"),
        DeviceParameter("Attack", 0.3, 0.0, 1.0, curve="off_then_ms"),
        DeviceParameter("Release", 0.5, 0.0, 1.0, curve="falling_ms"),
        DeviceParameter("Output Gain", 0.0, -36.0, 36.0, unit="dB"),
        DeviceParameter("Dry/Wet", 1.0, 0.0, 1.0, curve="percent"),
    ] + mixing_devices.side_chain(), inputs=["No Input", "1-Kick", "2-Bass", "3-Keys"], channels=["Post FX", "Pre FX", "Post Mixer"])


def auto_filter():
    return Device("Auto Filter", "AutoFilter", DeviceType.audio_effect, [
        _on(),
        DeviceParameter("Filter Type", 0.0, 0.0, 3.0, curve="items",
                        items=["Lowpass", "Highpass", "Bandpass", "Notch"]),
        DeviceParameter("Frequency", 0.7, curve="freq"),
        DeviceParameter("Resonance", 0.2, curve="percent"),
        DeviceParameter("LFO Amount", 0.0, curve="percent"),
    ])


def utility():
    return Device("Utility", "StereoGain", DeviceType.audio_effect,
                  [_on()] + mixing_devices.utility_parameters())


def operator():
    return Device("Operator", "Operator", DeviceType.instrument, [
        _on(), DeviceParameter("Filter Freq", 0.8, curve="freq"),
        DeviceParameter("Volume", 0.85, curve="db")])


def effect_rack():
    chains = [Chain("Dry", []), Chain("Crush", [utility()])]
    return RackDevice("Audio Effect Rack", chains=chains, macros=8, variations=2)


DRUM_KIT = [(36, "808 Kick"), (38, "Snare Tight"), (42, "HH Closed"), (46, "HH Open"),
            (49, "Crash")]


def drum_rack(kit=DRUM_KIT, sends=2):
    names = dict(kit)
    pads = []
    for note in range(128):
        chains = []
        if note in names:
            sample = Sample("/samples/%s.wav" % names[note].replace(" ", "_"), 22050)
            chains = [DrumChain(names[note], [SimplerDevice(names[note], sample)], in_note=note,
                                mixer=_chain_mixer(sends))]
        pads.append(DrumPad(note, chains))
    return RackDevice("Drum Rack", class_name="DrumGroupDevice", device_type=DeviceType.instrument,
                      chains=[c for p in pads for c in p._chains], drum_pads=pads, macros=8)


def _chain_mixer(sends):
    from Live.Chain import ChainMixerDevice
    return ChainMixerDevice(sends=[0.0] * sends)


def simpler():
    return SimplerDevice("Simpler", Sample("/samples/Vox_Chop.wav", 88200, 44100))


def plugin(presets=250, parameters=64):
    return PluginDevice("Nebula Synth", ["Preset %03d" % (i + 1) for i in range(presets)],
                        [_on()] + [DeviceParameter("Param %d" % (i + 1), 0.5)
                                   for i in range(parameters - 1)])


LIBRARY = {
    "EQ Eight": eq_eight,
    "Compressor": compressor,
    "Auto Filter": auto_filter,
    "Utility": utility,
    "Operator": operator,
    "Audio Effect Rack": effect_rack,
    "Drum Rack": drum_rack,
    "Simpler": simpler,
    "Nebula Synth": plugin,
}
LIBRARY.update(mixing_devices.LIBRARY)


def make(name):
    return LIBRARY[name]()


def _nested(depth, leaf):
    item = BrowserItem(leaf, make=utility)
    for level in range(depth, 0, -1):
        item = BrowserItem("Level %d" % level, [item])
    return item


def audio_effects_tree():
    """Root children in Live's order; presets of a device are its children.
    "Deep Verb" lies six levels below a root child, "Buried Verb" seven."""
    def device(name, presets=()):
        return BrowserItem(name, [BrowserItem(p, make=LIBRARY[name]) for p in presets],
                           make=LIBRARY[name])

    return [
        device("Audio Effect Rack"),
        device("Auto Filter", ["Sweep Down", "Wobble"]),
        device("Compressor", ["Glue Bus", "Kick Punch"]),
        BrowserItem("Dynamics", [BrowserItem("Bus Tools", [device("Utility")])]),
        device("EQ Eight", ["Low Cut", "Vocal Air"]),
        device("Gate"),
        device("Glue Compressor"),
        device("Limiter"),
        BrowserItem("Reverb Lab", [_nested(5, "Deep Verb")]),
        device("Saturator"),
        BrowserItem("Vault", [_nested(6, "Buried Verb")]),
        device("Utility"),
    ]
