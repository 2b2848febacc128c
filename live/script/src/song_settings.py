# ---------------------------------------------------------------------------
# Song commands: the song's settings, the groove pool, Live's song actions,
# and undo and redo. Only names of these tables reach getattr and setattr.
# ---------------------------------------------------------------------------

SONG_SETTINGS = ("root_note", "scale_name", "swing_amount", "groove_amount", "metronome",
                 "record_mode", "arrangement_overdub", "session_automation_record",
                 "clip_trigger_quantization", "midi_recording_quantization", "punch_in",
                 "punch_out", "back_to_arranger", "is_ableton_link_enabled",
                 "is_ableton_link_start_stop_sync_enabled", "tempo_follower_enabled", "overdub",
                 "session_record", "scale_mode")
_SETTING_KINDS = {"scale_name": "text", "swing_amount": "number", "groove_amount": "number",
                  "root_note": "integer", "clip_trigger_quantization": "integer",
                  "midi_recording_quantization": "integer"}  # the rest are flags
_SETTING_RANGES = {"root_note": (0, 11), "swing_amount": (0.0, 1.0), "groove_amount": (0.0, 1.0),
                   "clip_trigger_quantization": (0, 13), "midi_recording_quantization": (0, 8)}
SONG_ALIASES = {"link": "is_ableton_link_enabled",
                "link_start_stop_sync": "is_ableton_link_start_stop_sync_enabled",
                "tempo_follower": "tempo_follower_enabled",
                "midi_arrangement_overdub": "overdub",
                "session_overdub": "session_record"}
SONG_ACTIONS = ("tap_tempo", "re_enable_automation", "capture_and_insert_scene",
                "trigger_session_record", "jump_to_next_cue", "jump_to_prev_cue", "jump_by",
                "stop_all_clips", "play_selection", "force_link_beat_time")
# groove param: Live's member
GROOVE_AMOUNTS = (("timing", "timing_amount"), ("random", "random_amount"),
                  ("quantization", "quantization_amount"), ("velocity", "velocity_amount"))


def _setting_value(key, value):
    kind = _SETTING_KINDS.get(key, "flag")
    if kind == "text":
        return str(value)
    if kind == "number":
        return _to_float(value, key)
    if kind == "integer":
        return _index_value(value, key)
    return _to_flag(value, key)


def _groove_record(index, groove):
    record = {"index": index, "name": str(_prop(groove, "name", ""))}
    for key, member in GROOVE_AMOUNTS:
        try:
            record[key] = float(getattr(groove, member))
        except Exception:
            record[key] = 0.0
    return record


class SongSettingsCommands(object):

    def _set_song(self, params):
        song = self._song
        known = SONG_SETTINGS + tuple(SONG_ALIASES) + ("signature_numerator",
                                                       "signature_denominator")
        for key in params:
            if key not in known:
                raise ValueError("%s is not a song setting (settings: %s)"
                                 % (key, ", ".join(sorted(known))))
        given = dict(params)
        for alias, key in SONG_ALIASES.items():
            if alias in given and key not in given:
                given[key] = given[alias]
        denominator = _int_arg(given, "signature_denominator", None)
        numerator = _int_arg(given, "signature_numerator", None)
        settings = [(key, _setting_value(key, given[key])) for key in SONG_SETTINGS
                    if given.get(key) is not None]
        # Everything is checked before the first write, so a refusal changes nothing.
        _check_signature(numerator, denominator)
        if numerator == 0 or denominator == 0:
            raise ValueError("A time signature needs 1 or more beats of 1, 2, 4, 8 or 16")
        for key, value in settings:
            low, high = _SETTING_RANGES.get(key, (value, value))
            if not low <= value <= high:
                raise ValueError("%s %g is outside %g to %g" % (key, value, low, high))
            try:
                getattr(song, key)
            except AttributeError:
                raise ValueError("This Live has no %s for scripts" % key)
            except Exception:
                pass
        writes = [(song, "signature_denominator", denominator),
                  (song, "signature_numerator", numerator)]
        writes = [write for write in writes if write[2] is not None]
        _write_all(writes + [(song, key, value) for key, value in settings])
        return dict((key, _plain(_prop(song, key, None)))
                    for key in SONG_SETTINGS + ("signature_numerator", "signature_denominator"))

    def _grooves(self):
        return list(self._song.groove_pool.grooves)

    def _get_grooves(self, params):
        try:
            grooves = self._grooves()
        except Exception:
            grooves = []
        amount = _prop(self._song, "groove_amount", 1.0)
        return {"groove_amount": 1.0 if amount is None else float(amount),
                "grooves": [_groove_record(i, g) for i, g in enumerate(grooves)]}

    def _set_groove(self, params):
        grooves = self._grooves()
        index = _index_arg(params, "groove_index", 0)
        groove = _checked_index(grooves, index, lambda: "The groove pool has no groove %d (it "
                                "holds %d; drag grooves in from the browser)"
                                % (index, len(grooves)))
        amounts = [(member, _to_float(params[key], key)) for key, member in GROOVE_AMOUNTS
                   if params.get(key) is not None]
        target = None
        if params.get("clip_index") is not None or params.get("start") is not None:
            target = self._any_clip(params)
        for member, value in amounts:
            setattr(groove, member, value)
        result = {"groove": str(groove.name)}
        if target is not None:
            track, clip = target
            clip.groove = groove
            result["track"] = str(track.name)
            result["clip"] = str(clip.name)
        return result

    def _song_action(self, params):
        action = _text_arg(params, "action", "")
        if action not in SONG_ACTIONS:
            raise ValueError("action is one of %s" % ", ".join(SONG_ACTIONS))
        song = self._song
        if action == "trigger_session_record":
            length = _float_arg(params, "length", 0.0)
            if length:
                song.trigger_session_record(length)
            else:
                song.trigger_session_record()
        elif action == "jump_by":
            song.jump_by(_float_arg(params, "beats", 4.0))
        elif action == "stop_all_clips":
            song.stop_all_clips(1 if _flag_arg(params, "quantized", True) else 0)
        else:
            getattr(song, action)()
        return {"done": action, "tempo": float(song.tempo),
                "current_song_time": float(song.current_song_time),
                "is_playing": bool(song.is_playing), "scenes": len(song.scenes)}

    def _undo(self, params):
        song = self._song
        if _flag_arg(params, "redo", False):
            if not song.can_redo:
                raise ValueError("Nothing to redo")
            song.redo()
            return {"redone": True}
        if not song.can_undo:
            raise ValueError("Nothing to undo")
        song.undo()
        return {"undone": True}

    SONG_SETTINGS_COMMANDS = {
        "set_song": _set_song,
        "get_grooves": _get_grooves,
        "set_groove": _set_groove,
        "song_action": _song_action,
        "undo": _undo,
    }
