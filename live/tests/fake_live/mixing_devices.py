"""The mixing devices a template chain holds, with the parameter names Live
gives them: Glue Compressor, Gate, Saturator and Limiter (plain devices: a
script cannot route their sidechain), and the side-chain names that Live's
Compressor adds."""

from Live.Device import Device, DeviceType
from Live.DeviceParameter import DeviceParameter

ON_OFF = ["Off", "On"]


def _switch(name, value=0.0):
    return DeviceParameter(name, value, curve="items", items=ON_OFF)


def side_chain():
    """The "S/C ..." controls that Compressor, Glue Compressor and Gate share."""
    return [_switch("S/C On"), DeviceParameter("S/C Gain", 0.0, -24.0, 24.0, unit="dB"),
            DeviceParameter("S/C Mix", 1.0, curve="percent"), _switch("S/C Listen"),
            _switch("S/C EQ On")]


def glue_compressor():
    return Device("Glue Compressor", "GlueCompressor", DeviceType.audio_effect, [
        _switch("Device On", 1.0),
        DeviceParameter("Threshold", 0.5, -40.0, 0.0, unit="dB"),
        DeviceParameter("Ratio", 0.0, 0.0, 2.0, curve="items", items=["2", "4", "10"]),
        DeviceParameter("Attack", 0.0, 0.0, 6.0, curve="items",
                        items=["0.01", "0.1", "0.3", "1", "3", "10", "30"]),
        DeviceParameter("Release", 0.0, 0.0, 6.0, curve="items",
                        items=["0.1", "0.2", "0.4", "0.6", "0.8", "1.2", "Auto"]),
        _switch("Peak Clip In"),
        DeviceParameter("Range", 70.0, 0.0, 70.0, unit="dB"),
        DeviceParameter("Makeup", 0.0, 0.0, 20.0, unit="dB"),
        DeviceParameter("Dry/Wet", 1.0, curve="percent"),
    ] + side_chain())


def gate():
    return Device("Gate", "Gate", DeviceType.audio_effect, [
        _switch("Device On", 1.0),
        DeviceParameter("Threshold", 0.5, curve="db"),
        DeviceParameter("Return", 3.0, 0.0, 24.0, unit="dB"),
        _switch("FlipMode"),
        DeviceParameter("LookAhead", 0.0, 0.0, 2.0, curve="items", items=["0 ms", "1 ms", "10 ms"]),
        DeviceParameter("Attack", 0.1, 0.0, 1.0, curve="off_then_ms"),
        DeviceParameter("Hold", 0.5, 0.0, 1.0, curve="falling_ms"),
        DeviceParameter("Release", 0.5, 0.0, 1.0, curve="falling_ms"),
        DeviceParameter("Floor", -40.0, -70.0, 0.0, unit="dB"),
    ] + side_chain())


def saturator():
    return Device("Saturator", "Saturator", DeviceType.audio_effect, [
        _switch("Device On", 1.0),
        DeviceParameter("Drive", 0.0, -36.0, 36.0, unit="dB"),
        DeviceParameter("Type", 0.0, 0.0, 5.0, curve="items",
                        items=["Analog Clip", "Soft Sine", "Medium Curve", "Hard Curve",
                               "Sinoid Fold", "Digital Clip"]),
        DeviceParameter("Output", 0.0, -36.0, 0.0, unit="dB"),
        DeviceParameter("Dry/Wet", 1.0, curve="percent"),
    ])


def limiter():
    return Device("Limiter", "Limiter", DeviceType.audio_effect, [
        _switch("Device On", 1.0),
        DeviceParameter("Gain", 0.0, -24.0, 24.0, unit="dB"),
        DeviceParameter("Ceiling", 0.0, -24.0, 0.0, unit="dB"),
        DeviceParameter("Release", 0.5, curve="falling_ms"),
    ])


def utility_parameters():
    """Utility's controls after "Device On", in Live's names."""
    return [
        _switch("Left Inv"), _switch("Right Inv"),
        DeviceParameter("Channel Mode", 2.0, 0.0, 3.0, curve="items",
                        items=["Left", "Right", "Stereo", "Swap"]),
        DeviceParameter("Stereo Width", 100.0, 0.0, 400.0, unit="%"),
        _switch("Mono"),
        DeviceParameter("Balance", 0.0, -1.0, 1.0, curve="pan"),
        DeviceParameter("Gain", 0.0, -35.0, 35.0, unit="dB"),
        _switch("Mute"), _switch("Bass Mono"),
        DeviceParameter("Bass Freq", 120.0, 50.0, 500.0, unit="Hz"),
        _switch("DC Filter"),
    ]


LIBRARY = {
    "Glue Compressor": glue_compressor,
    "Gate": gate,
    "Saturator": saturator,
    "Limiter": limiter,
}
