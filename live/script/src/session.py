# ---------------------------------------------------------------------------
# Session, transport and mixer: records and tables
# ---------------------------------------------------------------------------

CROSSFADE = {"a": 0, "none": 1, "off": 1, "b": 2}
_CROSSFADE_NAMES = {0: "A", 1: "none", 2: "B"}
_PANNING_SPLIT = 1
_PANNING_STEREO = 0
TEMPO_RANGE = (20.0, 999.0)  # what Live's song tempo takes
_REVERB_WORDS = ("reverb", "verb", "hall", "plate", "room", "chamber", "convolution", "hybrid")
_DELAY_WORDS = ("delay", "echo", "slap", "pingpong", "ping pong", "tap")


def _tuning_name(song):
    """The name of the song's tuning system, or None: Live 11 has no tuning
    system and Live 12.0's has no name."""
    name = _prop(_prop(song, "tuning_system", None), "name", None)
    return str(name) if name else None


def _levels(tracks):
    return [{"index": index, "level": _meter(track, "output_meter_level")}
            for index, track in enumerate(tracks)]


def _effect_kind(device):
    text = ("%s %s" % (_prop(device, "class_name", "") or "", _prop(device, "name", "") or "")
            ).lower()
    if any(word in text for word in _REVERB_WORDS):
        return "reverb"
    if any(word in text for word in _DELAY_WORDS):
        return "delay"
    return ""


def _describe_sends(track, return_names):
    """[{index, name, value}] of a track's sends; empty when they cannot be read."""
    try:
        sends = []
        for index, send in enumerate(track.mixer_device.sends):
            value = _rounded(send, 4)
            sends.append({
                "index": index,
                "name": return_names[index] if index < len(return_names) else "Return %d" % index,
                "value": 0.0 if value is None else value,
            })
        return sends
    except Exception:
        return []


def _describe_routing(index, track, kind, return_names):
    devices = []
    for position, device in enumerate(_prop(track, "devices", [])):
        record = _describe_device(position, device)
        record["kind"] = _effect_kind(device)
        devices.append(record)
    return {
        "index": index,
        "kind": kind,
        "name": str(_prop(track, "name", "")),
        "colour": _colour_hex(_prop(track, "color", 0x888888)),
        "muted": bool(_prop(track, "mute", False)),
        "sends": _describe_sends(track, return_names),
        "devices": devices,
    }


def _aimed_value(parameter, params, default):
    """The value a fader or send is set to: db aimed at through Live's display,
    else value clamped to the parameter's range."""
    if params.get("db") is not None:
        return _value_for_db(parameter, _float_arg(params, "db", 0.0))
    return _clamp(_float_arg(params, "value", default), float(parameter.min),
                  float(parameter.max))


def _value_and_display(parameter):
    value = float(parameter.value)
    return value, str(parameter.str_for_value(value))



class SessionCommands(object):

    def _get_session_info(self, params):
        song = self._song
        return {
            "live_version": _live_version(),
            "tempo": float(song.tempo),
            "signature_numerator": int(song.signature_numerator),
            "signature_denominator": int(song.signature_denominator),
            "is_playing": bool(song.is_playing),
            "current_song_time": float(song.current_song_time),
            "song_length": float(_prop(song, "song_length", 0.0)),
            "loop": bool(_prop(song, "loop", False)),
            "loop_start": float(_prop(song, "loop_start", 0.0)),
            "loop_length": float(_prop(song, "loop_length", 0.0)),
            "track_count": len(song.tracks),
            "return_track_count": len(song.return_tracks),
            "scene_count": len(song.scenes),
            "root_note": _plain(_prop(song, "root_note", None)),
            "scale_name": _plain(_prop(song, "scale_name", None)),
            "swing_amount": _plain(_prop(song, "swing_amount", None)),
            "can_undo": bool(_prop(song, "can_undo", False)),
            "tuning": _tuning_name(song),
        }

    def _get_tracks(self, params):
        song = self._song
        return {
            "tracks": [_describe_track(i, t, "track") for i, t in enumerate(song.tracks)],
            "returns": [_describe_track(i, t, "return")
                        for i, t in enumerate(song.return_tracks)],
            "master": _describe_track(-1, song.master_track, "master"),
        }

    def _get_track_meters(self, params):
        track = self._track(params)
        return {
            "track": str(track.name),
            "left": _meter(track, "output_meter_left"),
            "right": _meter(track, "output_meter_right"),
            "peak": _meter(track, "output_meter_level"),
        }

    def _get_all_meters(self, params):
        song = self._song
        return {
            "tracks": _levels(song.tracks),
            "returns": _levels(song.return_tracks),
            "master": _meter(song.master_track, "output_meter_level"),
            "is_playing": bool(song.is_playing),
        }

    def _get_routing(self, params):
        song = self._song
        returns = list(song.return_tracks)
        names = [str(_prop(track, "name", "")) for track in returns]
        return {
            "tracks": [_describe_routing(i, t, "track", names)
                       for i, t in enumerate(song.tracks)],
            "returns": [_describe_routing(i, t, "return", names) for i, t in enumerate(returns)],
            "master": _describe_routing(-1, song.master_track, "master", names),
        }

    def _get_scenes(self, params):
        return {"scenes": [_describe_scene(i, s) for i, s in enumerate(self._song.scenes)]}

    def _set_track_name(self, params):
        name = str(_required(params, "name"))
        track = self._track(params)
        track.name = name
        result = {"track_index": _index_arg(params, "track_index", 0), "name": str(track.name)}
        if params.get("return_index") is not None:
            # track_index alone would name a track that was not renamed
            result["return_index"] = _index_value(params["return_index"], "return_index")
        return result

    def _set_track_mute(self, params):
        mute = _flag_arg(params, "mute", True)
        track = self._track(params)
        track.mute = mute
        return {"track": str(track.name), "muted": bool(track.mute)}

    def _set_track_solo(self, params):
        solo = _flag_arg(params, "solo", True)
        track = self._track(params)
        track.solo = solo
        return {"track": str(track.name), "soloed": bool(track.solo)}

    def _set_track_volume(self, params):
        track = self._track(params)
        fader = track.mixer_device.volume
        fader.value = _aimed_value(fader, params, 0.85)
        value, display = _value_and_display(fader)
        return {"track": str(track.name), "value": value, "display": display}

    def _set_track_pan(self, params):
        pan = _clamp(_float_arg(params, "pan", 0.0), -1.0, 1.0)
        track = self._track(params)
        panning = track.mixer_device.panning
        panning.value = pan
        return {"track": str(track.name), "pan": float(panning.value)}

    def _set_send(self, params):
        track = self._track(params)
        index = _index_arg(params, "send_index", 0)
        send = _checked_index(track.mixer_device.sends, index,
                              lambda: "%s has no send %d" % (track.name, index))
        send.value = _aimed_value(send, params, 0.0)
        value, display = _value_and_display(send)
        return {"track": str(track.name), "send": index, "value": value, "display": display}

    def _set_mixer_extras(self, params):
        """Crossfade assign, pan mode, split-stereo pans, and on Main the
        crossfader and cue level. Everything is read and checked before the
        first change, so a refused value leaves the mixer as it was."""
        track = self._track(params)
        mixer = track.mixer_device
        crossfade = None
        if params.get("crossfade") is not None:
            text = str(params["crossfade"])
            crossfade = CROSSFADE.get(text.strip().lower())
            if crossfade is None:
                raise ValueError(text)
        pan_mode = None
        if params.get("pan_mode") is not None:
            split_text = str(params["pan_mode"]).strip().lower().startswith("split")
            pan_mode = _PANNING_SPLIT if split_text else _PANNING_STEREO
        splits = []
        for key, member in (("split_left", "left_split_stereo"),
                            ("split_right", "right_split_stereo")):
            value = _float_arg(params, key, None)
            if value is not None:
                splits.append((getattr(mixer, member), value))
        levels = []
        crossfader = _float_arg(params, "crossfader", None)
        if crossfader is not None:
            parameter = _prop(mixer, "crossfader", None)
            if parameter is None:
                raise LookupError("The crossfader is on Main (track_index -1)")
            levels.append((parameter, _clamp(crossfader, float(parameter.min),
                                             float(parameter.max))))
        cue_db = _float_arg(params, "cue_db", None)
        if cue_db is not None:
            parameter = _prop(mixer, "cue_volume", None)
            if parameter is None:
                raise LookupError("The cue level is on Main (track_index -1)")
            levels.append((parameter, _value_for_db(parameter, cue_db)))

        if crossfade is not None:
            mixer.crossfade_assign = crossfade
        if pan_mode is not None:
            mixer.panning_mode = pan_mode
        for parameter, value in splits:
            if int(mixer.panning_mode) != _PANNING_SPLIT:
                mixer.panning_mode = _PANNING_SPLIT
            parameter.value = _clamp(value, float(parameter.min), float(parameter.max))
        for parameter, value in levels:
            parameter.value = value
        return self._mixer_extras(track, mixer)

    def _mixer_extras(self, track, mixer):
        result = {"track": str(track.name)}
        assign = _prop(mixer, "crossfade_assign", None)
        if assign is not None:
            try:
                result["crossfade"] = _CROSSFADE_NAMES.get(int(assign), "none")
            except Exception:
                result["crossfade"] = "none"
        try:
            split = int(_prop(mixer, "panning_mode", _PANNING_STEREO)) == _PANNING_SPLIT
        except Exception:
            split = False
        result["pan_mode"] = "split" if split else "stereo"
        if split:
            result["split"] = [float(mixer.left_split_stereo.value),
                               float(mixer.right_split_stereo.value)]
        for member in ("crossfader", "cue_volume"):
            parameter = _prop(mixer, member, None)
            if parameter is not None:
                value, display = _value_and_display(parameter)
                result[member] = {"value": value, "display": display}
        return result

    def _set_tempo(self, params):
        tempo = _to_float(_required(params, "tempo"), "tempo")
        low, high = TEMPO_RANGE
        if not low <= tempo <= high:
            raise ValueError("Tempo %g is outside Live's %g to %g BPM" % (tempo, low, high))
        song = self._song
        song.tempo = tempo
        return {"tempo": float(song.tempo)}

    def _set_loop(self, params):
        on = _flag_arg(params, "on", None)
        start = _float_arg(params, "start", None)
        length = _float_arg(params, "length", None)
        if start is not None and start < 0:
            raise ValueError("The loop cannot start before beat 0 (start %g)" % start)
        if length is not None and length <= 0:
            raise ValueError("The loop must be longer than 0 beats (length %g)" % length)
        song = self._song
        if on is not None:
            song.loop = on
        if start is not None:
            song.loop_start = start
        if length is not None:
            song.loop_length = length
        return {"on": bool(song.loop), "start": float(song.loop_start),
                "length": float(song.loop_length)}

    def _fire_scene(self, params):
        index = _index_arg(params, "scene_index", 0)
        scene = _checked_index(self._song.scenes, index, "Scene %d does not exist" % index)
        scene.fire()
        return {"scene_index": index, "name": str(_prop(scene, "name", ""))}

    def _stop_all_clips(self, params):
        self._song.stop_all_clips()
        return {"stopped": True}

    def _start_playback(self, params):
        self._song.start_playing()
        return {"playing": True}

    def _stop_playback(self, params):
        self._song.stop_playing()
        return {"playing": False}

    def _play_from(self, params):
        """Plays on from beats, or from where the play position is. Live's start
        playing would go back to its start marker instead."""
        song = self._song
        beats = _float_arg(params, "beats", None)
        if beats is not None:
            beats = max(0.0, beats)
            self._move_play_position(beats)
        start = beats if beats is not None else float(song.current_song_time)
        if not song.is_playing:
            song.continue_playing()
        return {"playing": True, "from": start}

    def _set_song_time(self, params):
        self._move_play_position(max(0.0, _float_arg(params, "beats", 0.0)))
        return {"current_song_time": float(self._song.current_song_time)}

    def _move_play_position(self, beats):
        """While stopped the start marker moves too, as when the user clicks
        the timeline: start_playback then plays from here, not from an old
        marker. Lives before 11.1.5 have no marker to move."""
        song = self._song
        song.current_song_time = beats
        if not song.is_playing and _prop(song, "start_time", None) is not None:
            song.start_time = beats

    SESSION_COMMANDS = {
        "get_session_info": _get_session_info,
        "get_tracks": _get_tracks,
        "get_track_meters": _get_track_meters,
        "get_all_meters": _get_all_meters,
        "get_routing": _get_routing,
        "get_scenes": _get_scenes,
        "set_track_name": _set_track_name,
        "set_track_mute": _set_track_mute,
        "set_track_solo": _set_track_solo,
        "set_track_volume": _set_track_volume,
        "set_track_pan": _set_track_pan,
        "set_send": _set_send,
        "set_mixer_extras": _set_mixer_extras,
        "set_tempo": _set_tempo,
        "set_loop": _set_loop,
        "fire_scene": _fire_scene,
        "stop_all_clips": _stop_all_clips,
        "start_playback": _start_playback,
        "stop_playback": _stop_playback,
        "play_from": _play_from,
        "set_song_time": _set_song_time,
    }
