"""Builds a fake Live set from a JSON fixture (see sets/basic.json).

A fixture: live_version ("12.1.10"), pointers (true: objects have _live_ptr),
note_extras (true), tempo, signature [numerator, denominator], root_note,
scale_name, swing, loop {on, start, length}, tuning (the name of the song's
tuning system; none when absent), scenes (a list of {name, tempo, signature},
default 8 empty ones), tracks, returns, master.
A track: name, kind ("midi", "audio" or "group"), color, mute, solo, arm,
volume, pan, sends, crossfade ("A", "none", "B"), group (the name of a group
listed before it), folded, frozen, devices, clips [{slot, name, length, loop
[start, end], notes}], arrangement_clips [{start, length, name, midi, notes}],
meters {left, right, level}. A note: [pitch, start, duration, velocity].
Also arrangement_envelopes_shown (false: Live shows a script no envelopes on
arrangement clips), can_capture_midi (false) and browser_items (the number
of items the browser holds, generated; none: its fixed items only), grooves
(the groove pool: [{name, timing, random, quantization, velocity}]) and
link (Link switched on), user_presets (presets saved in the User Library:
[{name, device}], device a name of device_library.user_preset).
A device: name, class_name, type ("instrument", "audio_effect",
"midi_effect"), active, parameters, chains [{name, devices, mute, solo}]; or
{"preset": a name of device_library.LIBRARY} for a device as Live loads it,
then its name, active and values {parameter name: raw value} when given.
A track's output: the name of its output type (a group's name, say).
sidechain_from_tracks (true): a Compressor's sidechain offers the set's tracks
by name, as Live does (else its fixed test list).
A parameter: name, value, min, max, curve, unit, items, enabled.
"""

import Live
import browser_library
import device_library
from Live.Browser import Browser
from Live import _runtime
from Live.Chain import Chain
from Live.Clip import Clip, MidiNote, MidiNoteSpecification
from Live.Device import Device, DeviceType
from Live.Groove import Groove, GroovePool
from Live.DeviceParameter import DeviceParameter, single
from Live.MixerDevice import MixerDevice
from Live.Scene import Scene
from Live.Song import Song
from Live.Track import Track
from Live.TuningSystem import TuningSystem

_DEVICE_TYPES = {"instrument": DeviceType.instrument, "audio_effect": DeviceType.audio_effect,
                 "midi_effect": DeviceType.midi_effect, "other": DeviceType.undefined}
_CROSSFADE = {"a": 0, "none": 1, "b": 2}


def parse_version(text):
    parts = [int(p) for p in str(text).split(".")]
    return tuple((parts + [0, 0, 0])[:3])


def build_parameter(entry):
    return DeviceParameter(entry["name"], entry.get("value", 0.0), entry.get("min", 0.0),
                           entry.get("max", 1.0), curve=entry.get("curve", "linear"),
                           unit=entry.get("unit", ""), items=entry.get("items"),
                           quantized=entry.get("quantized"), enabled=entry.get("enabled", True))


def build_device(entry):
    if "preset" in entry:
        return _tuned(device_library.make(entry["preset"]), entry)
    parameters = entry.get("parameters")
    if parameters is None:
        parameters = [{"name": "Device On", "value": 1.0, "curve": "items", "items": ["Off", "On"]}]
    chains = None
    if "chains" in entry:
        chains = [Chain(c.get("name", "Chain"), [build_device(d) for d in c.get("devices", [])],
                        mute=c.get("mute", False), solo=c.get("solo", False))
                  for c in entry["chains"]]
    return Device(entry["name"], entry.get("class_name", ""),
                  _DEVICE_TYPES[entry.get("type", "audio_effect")],
                  [build_parameter(p) for p in parameters], active=entry.get("active", True),
                  chains=chains)


def _tuned(device, entry):
    """A loaded device as the producer left it."""
    if "name" in entry:
        device._name = entry["name"]
    values = dict(entry.get("values", {}))
    if entry.get("active") is False:
        values.setdefault("Device On", 0.0)
    for parameter in device._parameters:
        if parameter._name in values:
            parameter._value = single(float(values.pop(parameter._name)))
    if values:
        raise ValueError("%s has no parameter %s" % (device._name, ", ".join(values)))
    return device


def build_track(entry, kind, returns, scenes, groups):
    mixer = MixerDevice(master=(kind == "master"), volume=entry.get("volume", 0.85),
                        pan=entry.get("pan", 0.0),
                        sends=entry.get("sends", [0.0] * returns) if kind != "master" else (),
                        crossfade=_CROSSFADE[str(entry.get("crossfade", "none")).lower()])
    group = groups[entry["group"]] if entry.get("group") else None
    track = Track(entry.get("name", kind), kind=kind, color=entry.get("color", 0x888888),
                  devices=[build_device(d) for d in entry.get("devices", [])], mixer=mixer,
                  slots=scenes, group=group, folded=entry.get("folded", False),
                  frozen=entry.get("frozen", False))
    track._mute = bool(entry.get("mute", False))
    track._solo = bool(entry.get("solo", False))
    track._arm = bool(entry.get("arm", False))
    track._meters.update(entry.get("meters", {}))
    for clip in entry.get("clips", []):
        made = build_clip(clip, track, Clip(clip.get("name", ""), clip.get("length", 4.0),
                                            midi=(kind == "midi")))
        if "loop" in clip:
            made._loop_start, made._loop_end = [float(x) for x in clip["loop"]]
        track._clip_slots[clip.get("slot", 0)]._clip = made
    for clip in entry.get("arrangement_clips", []):
        track._arrangement_clips.append(build_clip(clip, track, Clip(
            clip.get("name", ""), clip.get("length", 4.0), midi=clip.get("midi", kind == "midi"),
            start_time=clip.get("start", 0.0), arrangement=True, looping=False)))
    return track


def build_clip(entry, track, clip):
    clip._owner = track
    clip._notes = [MidiNote(MidiNoteSpecification(int(n[0]), float(n[1]), float(n[2]),
                                                  float(n[3]) if len(n) > 3 else 100.0))
                   for n in entry.get("notes", [])]
    return clip


def _route_output(track, name):
    """output: the name of the track's output type, as the producer chose it."""
    chosen = next((t for t in track.available_output_routing_types if t.display_name == name), None)
    if chosen is None:
        raise ValueError("%s cannot output to %s" % (track._name, name))
    object.__setattr__(track, "_output_choice", (chosen._key(), None))


def build_song(fixture):
    """Resets the fake Live to the fixture's version and builds its set. Call
    it on the thread that plays Live's main thread."""
    _runtime.reset(version=parse_version(fixture.get("live_version", "12.1.10")),
                   pointers=fixture.get("pointers", True),
                   note_extras=fixture.get("note_extras", True),
                   arrangement_envelopes_shown=fixture.get("arrangement_envelopes_shown", False))
    scene_specs = fixture.get("scenes", [{} for _ in range(8)])
    scenes = [Scene(s.get("name", ""), tempo=s.get("tempo"), signature=s.get("signature"))
              for s in scene_specs]
    returns = len(fixture.get("returns", []))
    groups = {}
    tracks = []
    for entry in fixture.get("tracks", [{"name": "1-MIDI"}]):
        track = build_track(entry, entry.get("kind", "midi"), returns, len(scenes), groups)
        if track._kind == "group":
            groups[track._name] = track
        tracks.append(track)
    return_tracks = [build_track(s, "return", returns, 0, groups)
                     for s in fixture.get("returns", [])]
    master = build_track(fixture.get("master", {"name": "Main"}), "master", 0, 0, groups)
    tuning = TuningSystem(fixture["tuning"]) if fixture.get("tuning") is not None else None
    song = Song(tracks, return_tracks, master, scenes, tempo=fixture.get("tempo", 120.0),
                signature=fixture.get("signature", (4, 4)), tuning=tuning)
    song._root_note = int(fixture.get("root_note", song._root_note))
    song._scale_name = str(fixture.get("scale_name", song._scale_name))
    song._swing_amount = float(fixture.get("swing", song._swing_amount))
    loop = fixture.get("loop", {})
    song._loop = bool(loop.get("on", song._loop))
    song._loop_start = float(loop.get("start", song._loop_start))
    song._loop_length = float(loop.get("length", song._loop_length))
    song._can_capture_midi = bool(fixture.get("can_capture_midi", False))
    song._groove_pool = GroovePool([Groove(g.get("name", "Groove"), g.get("timing", 100.0),
                                           g.get("random", 0.0), g.get("quantization", 0.0),
                                           g.get("velocity", 0.0))
                                    for g in fixture.get("grooves", [])])
    song._is_ableton_link_enabled = bool(fixture.get("link", False))
    _runtime.settings.sidechain_from_tracks = bool(fixture.get("sidechain_from_tracks", False))
    _runtime.document = song
    for entry, track in zip(fixture.get("tracks", []), tracks):
        if entry.get("output"):
            _route_output(track, entry["output"])
    Live.Application._open(song, Browser(song, browser_library.roots(
        fixture.get("browser_items"), fixture.get("user_presets", ()))))
    return song
