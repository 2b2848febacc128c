# ---------------------------------------------------------------------------
# Shared conventions: notes, groups and records
# ---------------------------------------------------------------------------

LAST_BEAT = 1576800.0  # Live places nothing in the arrangement beyond this beat


def _notes_arg(params):
    """The notes of a request: a list, or nothing when the key is missing. Any
    other value is refused before old notes are removed ({} would empty a clip)."""
    return _make_notes([] if params.get("notes") is None else params["notes"])


def _make_notes(notes):
    """Live's note specifications for a list of note objects, each checked
    first: a note outside pitch 0..127, velocity 0..127, at a time before the
    clip start or without length lands where no read or removal reaches it."""
    if not isinstance(notes, list):
        raise ValueError("notes must be a list of note objects")
    specs = []
    for note in notes:
        if not isinstance(note, dict):
            raise ValueError("Each note must be an object with pitch, start and duration")
        fields = {
            "pitch": _to_int(_required(note, "pitch"), "pitch"),
            "start_time": _to_float(_required(note, "start"), "start"),
            "duration": _to_float(_required(note, "duration"), "duration"),
            "velocity": _float_arg(note, "velocity", 100.0),
            "mute": _flag_arg(note, "mute", False),
        }
        if not 0 <= fields["pitch"] <= 127:
            raise ValueError("pitch %d is not a MIDI note (0 to 127)" % fields["pitch"])
        if not 0.0 <= fields["velocity"] <= 127.0:
            raise ValueError("velocity %g is outside 0 to 127" % fields["velocity"])
        if fields["duration"] <= 0.0:
            raise ValueError("duration %g must be above 0 beats" % fields["duration"])
        if fields["start_time"] < 0.0:
            raise ValueError("start %g lies before the clip start" % fields["start_time"])
        extras = {}
        if note.get("probability") is not None:
            extras["probability"] = _clamp(_to_float(note["probability"], "probability"), 0.0, 1.0)
        if note.get("velocity_deviation") is not None:
            extras["velocity_deviation"] = _clamp(
                _to_float(note["velocity_deviation"], "velocity_deviation"), -127.0, 127.0)
        if note.get("release_velocity") is not None:
            extras["release_velocity"] = _clamp(
                _to_float(note["release_velocity"], "release_velocity"), 0.0, 127.0)
        try:
            fields_with_extras = dict(fields)
            fields_with_extras.update(extras)
            note_spec = Live.Clip.MidiNoteSpecification(**fields_with_extras)
        except Exception:
            if not extras:
                raise
            note_spec = Live.Clip.MidiNoteSpecification(**fields)  # a Live without the extras
        specs.append(note_spec)
    return specs


def _unfold_to(track):
    """Unfolds the groups that hide track (Live neither selects nor loads onto
    a track in a folded group); the caller folds the returned ones again."""
    unfolded = []
    group = _prop(track, "group_track", None)
    while group is not None:
        if _prop(group, "fold_state", False):
            group.fold_state = False
            unfolded.append(group)
        group = _prop(group, "group_track", None)
    return unfolded


def _load_onto(song, browser, track, item, prepare=None):
    """Live's browser loads onto the selected track: the track is unfolded
    into view and selected, prepare (what picks where the item lands) runs,
    the item loads, and the groups are folded again whatever happens."""
    unfolded = _unfold_to(track)
    try:
        song.view.selected_track = track
        if prepare is not None:
            prepare()
        browser.load_item(item)
    finally:
        for group in reversed(unfolded):
            group.fold_state = True


_DEVICE_TYPES = {1: "instrument", 2: "audio_effect", 4: "midi_effect"}


def _describe_device(index, device):
    name = str(_prop(device, "name", ""))
    try:
        kind = _DEVICE_TYPES.get(int(_prop(device, "type", 0)), "other")
    except Exception:
        kind = "other"
    return {
        "index": index,
        "name": name,
        "class_name": str(_prop(device, "class_name", "") or ""),
        "active": bool(_prop(device, "is_active", True)),
        "tessiva": "tessiva" in name.lower(),
        "type": kind,
    }


def _describe_track(index, track, kind):
    """kind is "track", "return" or "master" (index -1)."""
    mixer = _prop(track, "mixer_device", None)
    volume = _prop(mixer, "volume", None)
    panning = _prop(mixer, "panning", None)
    record = {
        "index": index,
        "kind": kind,
        "name": str(_prop(track, "name", "")),
        "colour": _colour_hex(_prop(track, "color", 0x888888)),
        "muted": bool(_prop(track, "mute", False)),
        "soloed": bool(_prop(track, "solo", False)),
        "volume": _rounded(volume, 4),
        "pan": _rounded(panning, 4),
        "devices": [_describe_device(i, d) for i, d in enumerate(_prop(track, "devices", []))],
    }
    volume_db = _volume_db(volume) if volume is not None else None
    if volume_db is not None:
        record["volume_db"] = volume_db
    if kind != "track":
        return record
    if _prop(track, "has_midi_input", False):
        record["type"] = "midi"
    elif _prop(track, "has_audio_input", False):
        record["type"] = "audio"
    else:
        record["type"] = "group"
    record["armed"] = bool(_prop(track, "arm", False)) if _prop(track, "can_be_armed", False) \
        else None
    is_group = bool(_prop(track, "is_foldable", False))
    record["is_group"] = is_group
    if _prop(track, "is_frozen", False):
        record["frozen"] = True
    if is_group:
        record["folded"] = bool(_prop(track, "fold_state", False))
    crossfade = _prop(mixer, "crossfade_assign", None)
    try:
        crossfade = {0: "A", 2: "B"}.get(int(crossfade))
    except Exception:
        crossfade = None
    if crossfade is not None:
        record["crossfade"] = crossfade
    group = _prop(track, "group_track", None)
    if group is not None:
        record["group"] = str(_prop(group, "name", ""))
    return record


def _describe_clip(index, slot):
    clip = slot.clip
    return {
        "index": index,
        "name": str(_prop(clip, "name", "")),
        "length": float(_prop(clip, "length", 0.0)),
        "is_midi": bool(_prop(clip, "is_midi_clip", False)),
        "playing": bool(_prop(clip, "is_playing", False)),
        "looping": bool(_prop(clip, "looping", False)),
        "loop_start": float(_prop(clip, "loop_start", 0.0)),
        "loop_end": float(_prop(clip, "loop_end", 0.0)),
        "colour": _colour_hex(_prop(clip, "color", 0x888888)),
    }


def _describe_arrangement_clip(clip):
    start = float(_prop(clip, "start_time", 0.0))
    length = float(_prop(clip, "length", 0.0))
    return {
        "name": str(_prop(clip, "name", "")),
        "start": start,
        "end": float(_prop(clip, "end_time", start + length)),
        "length": length,
        "is_midi": bool(_prop(clip, "is_midi_clip", False)),
        "colour": _colour_hex(_prop(clip, "color", 0x888888)),
    }


def _describe_scene(index, scene):
    record = {
        "index": index,
        "name": str(_prop(scene, "name", "")),
        "tempo": float(_prop(scene, "tempo", -1.0)),
        "tempo_enabled": bool(_prop(scene, "tempo_enabled", False)),
    }
    if _prop(scene, "time_signature_enabled", False):
        record["signature"] = "%d/%d" % (scene.time_signature_numerator,
                                         scene.time_signature_denominator)
    return record


def _note_dict(note):
    record = {
        "pitch": int(note.pitch),
        "start": float(note.start_time),
        "duration": float(note.duration),
        "velocity": int(round(note.velocity)),
        "mute": bool(note.mute),
    }
    probability = float(_prop(note, "probability", 1.0))
    if probability < 0.999:
        record["probability"] = round(probability, 3)
    deviation = float(_prop(note, "velocity_deviation", 0.0))
    if deviation != 0:
        record["velocity_deviation"] = round(deviation, 2)
    release = float(_prop(note, "release_velocity", 64.0))
    if abs(release - 64.0) > 0.5:
        record["release_velocity"] = int(round(release))
    return record


def _parameter(device, which):
    """A parameter by index (an integer, or a number with no fraction) or by
    exact name (text, digits included)."""
    parameters = device.parameters
    if isinstance(which, bool) or which is None or isinstance(which, (list, dict)):
        raise ValueError("parameter must be an index or a name, not %s" % json.dumps(which))
    is_index = isinstance(which, int) or (isinstance(which, float) and which.is_integer())
    if is_index:
        index = int(which)
        return _checked_index(parameters, index, "Parameter %d does not exist" % index)
    for parameter in parameters:
        if parameter.name == which:
            return parameter
    raise LookupError("Parameter not found: %s" % (which,))


def _arrangement_clip_at(track, start):
    for clip in _prop(track, "arrangement_clips", []):
        if abs(float(clip.start_time) - start) <= 0.001:
            return clip
    return None


def _arrangement_clip_starting(track, start):
    """The arrangement clip at start, which must be there."""
    clip = _arrangement_clip_at(track, start)
    if clip is None:
        raise LookupError("No clip starts at %.1f on %s" % (start, track.name))
    return clip
