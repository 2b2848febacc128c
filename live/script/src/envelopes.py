# ---------------------------------------------------------------------------
# Clip envelopes: automation of device and mixer parameters inside a clip,
# written through a session copy where Live refuses an arrangement clip's
# ---------------------------------------------------------------------------

_MIXER_VOLUME = ("volume", "vol", "fader")
_MIXER_PAN = ("pan", "panning")
_MAIN_ONLY = {  # mixer text -> (the master mixer's member, its name in the refusal)
    "tempo": ("song_tempo", "Tempo"), "song tempo": ("song_tempo", "Tempo"),
    "bpm": ("song_tempo", "Tempo"),
    "crossfader": ("crossfader", "Crossfader"), "xfade": ("crossfader", "Crossfader"),
    "cue": ("cue_volume", "Cue"), "cue volume": ("cue_volume", "Cue"),
}
SAMPLE_STEP = 0.0625  # beats between the samples of an envelope carried over
_SAMPLE_OFFSET = 0.0001
_NO_ARRANGEMENT_ENVELOPES = ("Live does not show a script the envelopes on arrangement clips, and a "
                             "parameter reads its base value while they play: check the clip's "
                             "Envelopes box, or listen.")


def _envelope_target(track, fields):
    """(owner, parameter) an envelope's fields name: a mixer control of the
    track ("Mixer"), or a parameter of one of its top-level devices."""
    if _flag_arg(fields, "mixer", False):
        text = str(fields.get("parameter", 0)).strip().lower()
        mixer = track.mixer_device
        if text in _MIXER_VOLUME:
            return "Mixer", mixer.volume
        if text in _MIXER_PAN:
            return "Mixer", mixer.panning
        if text in _MAIN_ONLY:
            member, label = _MAIN_ONLY[text]
            parameter = _prop(mixer, member, None)
            if parameter is None:
                raise ValueError("%s is on Main only (track_index -1)" % label)
            return "Mixer", parameter
        sends = list(mixer.sends)
        letter = text.replace("send", "").strip()
        if len(letter) == 1 and "a" <= letter <= "z" and ord(letter) - ord("a") < len(sends):
            return "Mixer", sends[ord(letter) - ord("a")]
        last = chr(ord("A") + len(sends) - 1) if sends else "A"
        raise ValueError("Mixer parameter is Volume, Pan or Send A..%s" % last)
    index = _index_arg(fields, "device_index", 0)
    device = _checked_index(track.devices, index,
                            lambda: "Device %d does not exist on %s" % (index, track.name))
    return str(device.name), _parameter(device, fields.get("parameter", 0))


def _envelope_points(points):
    """[(time, value)] of a list of {time, value}, checked before anything is written."""
    if points is None:
        points = []
    if not isinstance(points, list):
        raise ValueError("points must be a list of {time, value} objects")
    checked = []
    for point in points:
        if not isinstance(point, dict):
            raise ValueError("Each point must be an object with time and value")
        time_ = _to_float(_required(point, "time"), "time")
        if time_ < 0:
            raise ValueError("A point cannot lie before the clip start (time %g)" % time_)
        checked.append((time_, _to_float(_required(point, "value"), "value")))
    return checked


def _write_envelope(clip, parameter, points, db, clear):
    """Writes points (raw values, or dB with db) into the clip's envelope of
    parameter; the number written."""
    if clear:
        try:
            clip.clear_envelope(parameter)
        except Exception:
            pass  # nothing to clear
    envelope = clip.automation_envelope(parameter)
    if envelope is None and callable(_prop(clip, "create_automation_envelope", None)):
        envelope = clip.create_automation_envelope(parameter)
    if envelope is None:
        raise ValueError("Live gave no envelope for %s" % parameter.name)
    if db:
        points = _aimed(points, lambda value: _value_for_db(parameter, value))
    low, high = float(parameter.min), float(parameter.max)
    for time_, value in points:
        envelope.insert_step(time_, 0.0, _clamp(value, low, high))
    return len(points)


def _aimed(points, aim):
    """points with each value replaced by aim(value), asked once per value:
    aiming costs Live dozens of display reads."""
    values = {}
    for _, value in points:
        if value not in values:
            values[value] = aim(value)
    return [(time_, values[value]) for time_, value in points]


def _write_targets(clip, targets):
    return [{"device": owner, "parameter": str(parameter.name),
             "points": _write_envelope(clip, parameter, points, db, clear)}
            for owner, parameter, points, db, clear in targets]


def _first_target(written):
    first = written[0]
    return {"device": first["device"], "parameter": first["parameter"], "points": first["points"]}


def _sampled(envelope, length):
    """The envelope read every SAMPLE_STEP beats over the clip; a failed read
    ends the samples."""
    samples, k = [], 0
    while k * SAMPLE_STEP <= length + 0.000001:
        at = k * SAMPLE_STEP
        try:
            samples.append((at, float(envelope.value_at_time(at + _SAMPLE_OFFSET))))
        except Exception:
            break
        k += 1
    return samples


class EnvelopeCommands(object):

    def _envelope_targets(self, track, params):
        specs = params.get("envelopes") or [params]
        if not isinstance(specs, list):
            raise ValueError("envelopes must be a list of envelope objects")
        top_clear = _flag_arg(params, "clear", True)
        targets = []
        for entry in specs:
            if not isinstance(entry, dict):
                raise ValueError("Each envelope must be an object")
            fields = dict(entry)
            for key in ("mixer", "device_index"):
                if fields.get(key) is None:
                    fields[key] = params.get(key)
            owner, parameter = _envelope_target(track, fields)
            points = _envelope_points(fields.get("points"))
            display = _flag_arg(fields, "display", False)
            db = _flag_arg(fields, "db", False)
            if display:  # the display path alone, as a pass takes it: aimed values are raw
                points = _aimed(points, lambda value, p=parameter: _value_for_display(p, value))
            targets.append((owner, parameter, points, db and not display,
                            _flag_arg(fields, "clear", top_clear)))
        return targets

    def _set_clip_envelope(self, params):
        track, clip = self._any_clip(params)
        targets = self._envelope_targets(track, params)
        try:
            written = _write_targets(clip, targets)
        except Exception as error:
            if not _prop(clip, "is_arrangement_clip", False):
                raise
            if not _prop(clip, "is_midi_clip", False):
                raise ValueError("This Live gives arrangement audio clips no envelopes (%s): use "
                                 "automate_arrangement, which records it as the track's "
                                 "automation" % _error_text(error))
            return self._envelopes_via_session(track, clip, targets, error)
        result = {"track": str(track.name), "clip": str(clip.name), "via": "clip",
                  "written": written}
        result.update(_first_target(written))
        return result

    def _envelopes_via_session(self, track, clip, targets, error):
        """Rebuilds an arrangement MIDI clip in a spare session slot with the
        envelopes written, and copies it back over the clip. The scratch clip
        and any scene added for it are removed whatever happens."""
        start = float(clip.start_time)
        length = float(clip.length)
        name = str(clip.name)
        carried = _carried_settings(clip)
        notes = _make_notes([_note_dict(n) for n in clip.get_notes_extended(
            _PITCHES[0], _PITCHES[1], 0.0, _note_span(clip) + 0.001)])
        written_parameters = [target[1] for target in targets]
        kept = []
        for parameter in _enveloped(track, clip):
            if any(parameter == other for other in written_parameters):
                continue
            kept.append((parameter, _sampled(clip.automation_envelope(parameter), length)))

        song = self._song
        slots = list(track.clip_slots)
        empty = [slot for slot in slots if not slot.has_clip]
        scene_added = not empty
        if scene_added:
            song.create_scene(-1)
            slots = list(track.clip_slots)
            empty = [slots[len(slots) - 1]]
        slot = empty[0]
        try:
            scratch = slot.create_clip(length)
            if scratch is None:
                scratch = slot.clip
            scratch.name = name
            _carry_settings(scratch, carried)
            _add_notes(scratch, notes)
            for parameter, samples in kept:
                _write_envelope(scratch, parameter, samples, False, True)
            written = _write_targets(scratch, targets)
            track.duplicate_clip_to_arrangement(scratch, start)
            copy = _arrangement_clip_at(track, start)
            on_copy = self._envelopes_on(copy, written_parameters)
        except Exception:
            _remove_scratch(song, slot, scene_added)
            raise
        _remove_scratch(song, slot, scene_added, quiet=False)
        result = {"track": str(track.name), "clip": name, "via": "session copy",
                  "written": written, "kept_envelopes": len(kept),
                  "envelopes_on_copy": on_copy, "why": _error_text(error)}
        result.update(_first_target(written))
        if on_copy is None:
            result["note"] = _NO_ARRANGEMENT_ENVELOPES
        return result

    def _clear_envelopes(self, params):
        track, clip = self._any_clip(params)
        if params.get("device_index") is None and params.get("parameter") is None:
            if _flag_arg(params, "mixer", False):
                # A mixer control was meant; clearing every envelope would be a guess.
                raise ValueError("Name the mixer parameter to clear (Volume, Pan or a send); "
                                 "without mixer and parameter every envelope is cleared")
            clip.clear_all_envelopes()
            cleared = "all"
        else:
            parameter = _envelope_target(track, params)[1]
            clip.clear_envelope(parameter)
            cleared = str(parameter.name)
        return {"track": str(track.name), "clip": str(clip.name), "cleared": cleared}

    ENVELOPE_COMMANDS = {
        "set_clip_envelope": _set_clip_envelope,
        "clear_envelopes": _clear_envelopes,
    }


def _remove_scratch(song, slot, scene_added, quiet=True):
    """Deletes the scratch clip and the scene added for it. After a failure
    the first error is the one to report; after success a failed clean-up is."""
    failures = []
    try:
        if slot.has_clip:
            slot.delete_clip()
    except Exception as failure:
        failures.append(failure)
    if scene_added:
        try:
            song.delete_scene(len(song.scenes) - 1)
        except Exception as failure:
            failures.append(failure)
    if failures and not quiet:
        raise failures[0]
