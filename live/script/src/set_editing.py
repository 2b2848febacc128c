# ---------------------------------------------------------------------------
# Set editing commands: creating, deleting and duplicating tracks, returns and
# scenes; a track's colour, folding and clip launching; a scene's settings
# ---------------------------------------------------------------------------

RETURN_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
SCENE_SIGNATURE_MISSING = "This Live gives scenes no time signature a script can set (Live 12+)"


def _new_position(params, what, count):
    """index for a new track or scene: -1 (the default) for the end, else a
    position from 0 to count."""
    index = _index_arg(params, "index", -1)
    if index < -1:
        raise ValueError("index %d is no place for a new %s: give 0 to %d, or -1 for the end"
                         % (index, what, count))
    return index


def _existing_index(params, key, count, message):
    index = _index_arg(params, key, -1)
    _checked_index(range(count), index, message % index)
    return index


def _colour_value(text):
    digits = str(text).strip()
    digits = digits[1:] if digits.startswith("#") else digits
    if len(digits) != 6 or any(c not in "0123456789abcdefABCDEF" for c in digits):
        raise ValueError("color must be #rrggbb, not %s" % text)
    return int(digits, 16)


def _check_signature(numerator, denominator):
    """Live's time signatures: 1 to 99 beats of 1, 2, 4, 8 or 16 (0 or None: not given)."""
    if numerator and not 1 <= numerator <= 99:
        raise ValueError("signature_numerator %d is outside 1 to 99" % numerator)
    if denominator and (denominator not in (1, 2, 4, 8, 16)):
        raise ValueError("signature_denominator %d is not 1, 2, 4, 8 or 16" % denominator)


def _check_colour_index(color_index):
    if color_index is not None and not 0 <= color_index <= 69:
        raise ValueError("color_index %d is outside Live's colours 0 to 69" % color_index)


def _check_scene_values(color_index, tempo, numerator, denominator):
    """Everything a scene write takes, checked before the first is made."""
    _check_colour_index(color_index)
    if tempo and not 20.0 <= tempo <= 999.0:
        raise ValueError("tempo %g is outside 20 to 999 BPM (0 or null switches the scene's own "
                         "tempo off)" % tempo)
    _check_signature(numerator, denominator)


def _optional(params, key):
    """(given, value): a key sent as null counts as given here."""
    return key in params, params.get(key)


class SetEditingCommands(object):

    def _create_track(self, params, kind):
        song = self._song
        index = _new_position(params, "track", len(song.tracks))
        name = _text_arg(params, "name", "")
        create = song.create_midi_track if kind == "midi" else song.create_audio_track
        track = create(index)
        tracks = song.tracks
        position = index if index >= 0 else len(tracks) - 1
        if track is None:  # Lives whose create gives nothing back
            track = tracks[position]
        if name:
            track.name = name
        return {"index": position, "name": str(track.name)}

    def _create_midi_track(self, params):
        return self._create_track(params, "midi")

    def _create_audio_track(self, params):
        return self._create_track(params, "audio")

    def _delete_track(self, params):
        song = self._song
        tracks = song.tracks
        index = _existing_index(params, "track_index", len(tracks), "Track %d does not exist")
        if len(tracks) == 1:
            raise ValueError("Live keeps at least one track")
        name = str(tracks[index].name)
        song.delete_track(index)
        return {"deleted": name}

    def _duplicate_track(self, params):
        index = _index_arg(params, "track_index", -1)
        if index < 0:
            raise LookupError("Track %d does not exist" % index)
        song = self._song
        song.duplicate_track(index)
        return {"index": index + 1, "name": str(song.tracks[index + 1].name)}

    def _set_track(self, params):
        track = self._track(params)
        changes = []
        if params.get("color_index") is not None:
            changes.append(("color_index", _to_int(params["color_index"], "color_index")))
        if params.get("color") is not None:
            changes.append(("color", _colour_value(params["color"])))
        if params.get("fold") is not None:
            if not _prop(track, "is_foldable", False):
                raise ValueError("%s is not a group" % track.name)
            changes.append(("fold_state", _to_flag(params["fold"], "fold")))
        if params.get("show_chains") is not None:
            if not _prop(track, "can_show_chains", True):
                raise ValueError("%s holds no instrument rack whose chains could show" % track.name)
            changes.append(("is_showing_chains", _to_flag(params["show_chains"], "show_chains")))
        _check_colour_index(dict(changes).get("color_index"))
        stop = _flag_arg(params, "stop", False)
        jump = _float_arg(params, "jump", None)
        for member, value in changes:
            setattr(track, member, value)  # members of the fixed list above only
        if stop:
            track.stop_all_clips()
        if jump is not None:
            track.jump_in_running_session_clip(jump)
        return {
            "track": str(track.name),
            "colour": _colour_hex(_prop(track, "color", 0x888888)),
            "color_index": _plain(_prop(track, "color_index", None)),
            "folded": bool(track.fold_state) if _prop(track, "is_foldable", False) else None,
            "frozen": bool(_prop(track, "is_frozen", False)),
            "can_be_frozen": bool(_prop(track, "can_be_frozen", False)),
        }

    def _create_return_track(self, params):
        song = self._song
        name = _text_arg(params, "name", "")
        device = _text_arg(params, "device", "").strip()
        if device:
            # checked first, so a device Live does not have adds no return
            browser = Live.Application.get_application().browser
            if _find_browser_item(browser.audio_effects.children, device, 0) is None:
                raise LookupError("Live's browser has no audio effect called %s" % device)
        song.create_return_track()
        returns = song.return_tracks
        index = len(returns) - 1
        track = returns[index]
        if name:
            track.name = name
        result = {"return_index": index, "name": str(track.name),
                  "letter": RETURN_LETTERS[index] if index < len(RETURN_LETTERS) else None}
        if device:
            result["device"] = self._load_device({"return_index": index, "name": device})
        return result

    def _delete_return_track(self, params):
        song = self._song
        returns = song.return_tracks
        index = _existing_index(params, "return_index", len(returns), "Return %d does not exist")
        name = str(returns[index].name)
        song.delete_return_track(index)
        return {"deleted": name, "returns": [str(t.name) for t in song.return_tracks]}

    def _create_scene(self, params):
        song = self._song
        index = _new_position(params, "scene", len(song.scenes))
        name = _text_arg(params, "name", "")
        scene = song.create_scene(index)
        scenes = song.scenes
        position = index if index >= 0 else len(scenes) - 1
        if scene is None:
            scene = scenes[position]
        if name:
            scene.name = name
        return {"index": position, "name": str(scene.name)}

    def _delete_scene(self, params):
        song = self._song
        scenes = song.scenes
        index = _existing_index(params, "scene_index", len(scenes), "Scene %d does not exist")
        name = str(scenes[index].name)
        song.delete_scene(index)
        return {"deleted": name}

    def _duplicate_scene(self, params):
        index = _index_arg(params, "scene_index", -1)
        if index < 0:
            raise LookupError("Scene %d does not exist" % index)
        song = self._song
        song.duplicate_scene(index)
        return {"index": index + 1, "name": str(song.scenes[index + 1].name)}

    def _set_scene(self, params):
        scenes = self._song.scenes
        index = _index_arg(params, "scene_index", 0)
        scene = _checked_index(scenes, index, "Scene %d does not exist" % index)
        name = params.get("name")
        color_index = _int_arg(params, "color_index", None)
        tempo_given, tempo = _optional(params, "tempo")
        tempo = 0.0 if tempo is None else _to_float(tempo, "tempo")
        signature_given = "signature_numerator" in params or "signature_denominator" in params
        numerator = _int_arg(params, "signature_numerator", 0)
        denominator = _int_arg(params, "signature_denominator", 0)
        _check_scene_values(color_index, tempo, numerator, denominator)
        if signature_given:
            try:
                scene.time_signature_enabled
            except Exception:
                raise ValueError(SCENE_SIGNATURE_MISSING)

        if name is not None:
            scene.name = str(name)
        if color_index is not None:
            scene.color_index = color_index
        if tempo_given:
            if tempo:
                scene.tempo = tempo
                self._scene_switch(scene, "tempo_enabled", True)
            else:
                self._scene_switch(scene, "tempo_enabled", False)
        if signature_given:
            if numerator or denominator:
                if denominator:
                    scene.time_signature_denominator = denominator
                if numerator:
                    scene.time_signature_numerator = numerator
                scene.time_signature_enabled = True
            else:
                scene.time_signature_enabled = False
        return _describe_scene(index, scene)

    def _scene_switch(self, scene, member, on):
        """A scene's own tempo switch, where this Live has one."""
        try:
            getattr(scene, member)
        except Exception:
            return
        setattr(scene, member, on)

    SET_EDITING_COMMANDS = {
        "create_midi_track": _create_midi_track,
        "create_audio_track": _create_audio_track,
        "delete_track": _delete_track,
        "duplicate_track": _duplicate_track,
        "set_track": _set_track,
        "create_return_track": _create_return_track,
        "delete_return_track": _delete_return_track,
        "create_scene": _create_scene,
        "delete_scene": _delete_scene,
        "duplicate_scene": _duplicate_scene,
        "set_scene": _set_scene,
    }
