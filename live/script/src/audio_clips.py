# ---------------------------------------------------------------------------
# Audio clips, warp markers and takes: audio clips made from files, Live's
# audio-to-MIDI conversion, an audio clip's warp markers, take lanes and
# comping the best parts of several takes into the main lane
# ---------------------------------------------------------------------------

AUDIO_TO_MIDI = {"harmony": 0, "melody": 1, "drums": 2}
WARP_ACTIONS = ("list", "add", "move", "remove")
TAKE_LANE_ACTIONS = ("create", "rename", "new_clip")
_CONVERTING_NOTE = "the new MIDI track appears when Live finishes converting"
_NO_TAKE_LANES = "This Live shows scripts no take lanes (Live 12+)"
_EDGE = 0.000001


def _audio_file(params):
    """The file_path of a request as Live may open it (_file_path_arg), with
    the one sentence every audio command refuses a bad path with."""
    try:
        return _file_path_arg(params, "file_path")
    except ValueError:
        raise ValueError("file_path must be an existing file, given as an absolute path: %s"
                         % (params.get("file_path"),))


def _marker_record(marker):
    """{beat_time, sample_time} of a marker, whether Live gives an object or a map."""
    if isinstance(marker, dict):
        beat, sample = marker["beat_time"], marker["sample_time"]
    else:
        beat, sample = marker.beat_time, marker.sample_time
    return {"beat_time": round(float(beat), 6), "sample_time": round(float(sample), 6)}


def _segments(markers):
    segments = []
    for earlier, later in zip(markers, markers[1:]):
        seconds = later["sample_time"] - earlier["sample_time"]
        if seconds > 0:
            beats = later["beat_time"] - earlier["beat_time"]
            segments.append({"from_beat": earlier["beat_time"], "to_beat": later["beat_time"],
                             "bpm": round(60.0 * beats / seconds, 2)})
    return segments


def _sample_at(markers, beat):
    """The sample time at which beat plays now, from the markers either side
    (extrapolated beyond the ends)."""
    if len(markers) < 2:
        raise ValueError("Give sample_time: the clip has fewer than two warp markers to measure "
                         "the timing from")
    ordered = sorted(markers, key=lambda marker: marker["beat_time"])
    pairs = list(zip(ordered, ordered[1:]))
    earlier, later = pairs[-1]
    for pair in pairs:
        if pair[1]["beat_time"] >= beat:
            earlier, later = pair
            break
    beats = later["beat_time"] - earlier["beat_time"]
    if beats == 0:
        return earlier["sample_time"]
    return earlier["sample_time"] + (beat - earlier["beat_time"]) * \
        (later["sample_time"] - earlier["sample_time"]) / beats


def _add_warp_marker(clip, beat, sample):
    """Adds the marker the way this Live takes it: each way Live versions
    accept, the first that works."""
    add = _prop(clip, "add_warp_marker", None)
    marker_type = _prop(_prop(Live, "Clip", None), "WarpMarker", None)
    attempts = []
    if callable(add):
        if marker_type is not None:
            attempts.append(lambda: add(marker_type(beat_time=beat, sample_time=sample)))
            attempts.append(lambda: add(marker_type(sample, beat)))
        attempts.append(lambda: add({"beat_time": beat, "sample_time": sample}))
        attempts.append(lambda: add(beat, sample))
    last = None
    for attempt in attempts:
        try:
            attempt()
            return
        except Exception as error:
            last = error
    raise ValueError("Live refused the warp marker at beat %g (sample time %g s): %s. It must "
                     "sit between its neighbours, inside the sample, and keep every segment "
                     "between 5 and 999 BPM."
                     % (beat, sample, "no API" if last is None else _error_text(last)))


def _take_lanes(track):
    lanes = _prop(track, "take_lanes", None)
    if lanes is None:
        raise ValueError(_NO_TAKE_LANES)
    return list(lanes)


def _clip_range(clip):
    start = float(clip.start_time)
    end = _prop(clip, "end_time", None)
    return start, start if end is None else float(end)


def _comp_segments(params, track, lanes):
    """The segments in order of start, each (lane, start, end, its take
    clips), all checked before the main lane changes."""
    given = params.get("segments") or []
    if not isinstance(given, list):
        raise ValueError("segments must be a list of {lane_index, start, end} objects")
    segments = []
    for segment in given:
        if not isinstance(segment, dict):
            raise ValueError("Each segment must be an object with lane_index, start and end")
        start = _to_float(_required(segment, "start"), "start")
        end = _to_float(_required(segment, "end"), "end")
        if start < 0:
            raise ValueError("A segment cannot start before the arrangement (start %g)" % start)
        if end <= start:
            raise ValueError("A segment must end after it starts (start %g, end %g)"
                             % (start, end))
        if end > LAST_BEAT:
            raise ValueError("A segment cannot end beyond beat %d, where Live's arrangement "
                             "ends (end %g)" % (LAST_BEAT, end))
        segments.append((_index_arg(segment, "lane_index", 0), start, end))
    segments.sort(key=lambda segment: segment[1])
    if not segments:
        raise ValueError("No segments to comp")
    for previous, segment in zip(segments, segments[1:]):
        if segment[1] < previous[2] - _EDGE:
            raise ValueError("Segments overlap at beat %g" % segment[1])
    found = []
    for index, start, end in segments:
        lane = _checked_index(lanes, index,
                              lambda: "%s has no take lane %d" % (track.name, index))
        clips = [clip for clip in lane.arrangement_clips
                 if _clip_range(clip)[0] < end and _clip_range(clip)[1] > start]
        found.append((lane, start, end, clips))
    return found


def _comp_notes(segments, start):
    """The notes each segment takes from its take clips, in beats from start,
    cut at the segment's end."""
    notes = []
    for _, seg_start, seg_end, clips in segments:
        for clip in clips:
            offset = float(clip.start_time) - float(_prop(clip, "start_marker", 0.0) or 0.0)
            for note in clip.get_notes_extended(_PITCHES[0], _PITCHES[1], seg_start - offset,
                                                seg_end - seg_start):
                at = offset + float(note.start_time)
                if seg_start - _EDGE <= at < seg_end:
                    notes.append({"pitch": int(note.pitch), "start": max(0.0, at - start),
                                  "duration": min(float(note.duration), seg_end - at),
                                  "velocity": float(note.velocity), "mute": bool(note.mute)})
    return notes


class AudioClipCommands(object):

    def _create_audio_clip(self, params):
        path = _audio_file(params)
        track = self._track(params)
        if _prop(track, "has_midi_input", False):
            raise ValueError("%s is a MIDI track; audio clips need an audio track" % track.name)
        if params.get("start") is not None:
            start = _float_arg(params, "start", 0.0)
            create = _prop(track, "create_audio_clip", None)
            if not callable(create):
                raise ValueError("This version of Live cannot place audio clips in the "
                                 "arrangement from a script (12.2 or newer can)")
            clip = create(path, start)
            if clip is None:  # Lives before 12.2 answer nothing
                clip = _arrangement_clip_at(track, start)
            return {"track": str(track.name), "start": start,
                    "clip": str(_prop(clip, "name", "")),
                    "length": float(_prop(clip, "length", 0.0))}
        track, slot = self._clip_slot(params)
        index = _index_arg(params, "clip_index", 0)
        if slot.has_clip and not _flag_arg(params, "replace", False):
            raise ValueError(_slot_holds(index, track, slot))
        create = _prop(slot, "create_audio_clip", None)
        if not callable(create):  # asked before a replaced clip is deleted
            raise ValueError("This version of Live cannot create audio clips from a script "
                             "(12.0.5 or newer can)")
        if slot.has_clip:
            clip = self._replaced_by_audio(track, slot, path)
        else:
            clip = create(path)
            if clip is None:
                clip = slot.clip
        return {"track": str(track.name), "clip_index": index, "clip": str(clip.name),
                "length": float(clip.length)}

    def _replaced_by_audio(self, track, slot, path):
        """The slot's clip replaced by one made from path. Live opens the file
        in an empty slot of the track first, so a file it refuses loses
        nothing; only a track without one is emptied before Live opens it."""
        spare = next((s for s in track.clip_slots if not s.has_clip), None)
        if spare is None:
            slot.delete_clip()
            slot.create_audio_clip(path)
            return slot.clip
        spare.create_audio_clip(path)
        slot.delete_clip()
        spare.duplicate_clip_to(slot)
        spare.delete_clip()
        return slot.clip

    def _audio_to_midi(self, params):
        conversions = _prop(Live, "Conversions", None)
        convert = _prop(conversions, "audio_to_midi_clip", None)
        if not callable(convert):
            raise ValueError("This version of Live cannot convert audio to MIDI from a script")
        track, clip = self._any_clip(params)
        if _prop(clip, "is_midi_clip", False):
            raise ValueError("%s is already a MIDI clip" % clip.name)
        mode = _text_arg(params, "mode", "melody").strip().lower()
        if mode not in AUDIO_TO_MIDI:
            raise ValueError("mode is harmony, melody or drums")
        number = AUDIO_TO_MIDI[mode]
        members = _prop(_prop(conversions, "AudioToMidiType", None), "values", None)
        try:
            kind = members[number] if members is not None else number
        except Exception:
            kind = number
        name = str(clip.name)
        convert(self._song, clip, kind)
        return {"track": str(track.name), "clip": name, "mode": mode, "note": _CONVERTING_NOTE}

    def _warp_markers(self, params):
        track, clip = self._any_clip(params)
        if not _prop(clip, "is_audio_clip", False):
            raise ValueError("%s on %s is a MIDI clip; warp markers, gain and RAM mode are "
                             "audio-clip settings" % (clip.name, track.name))
        action = _text_arg(params, "action", "list").strip().lower()
        if action not in WARP_ACTIONS:
            raise ValueError("action is list, add, move or remove")
        if action != "list":
            if not _prop(clip, "warping", False):
                raise ValueError("Warp is off on %s: set warping true (clip_settings) first"
                                 % clip.name)
            beat = _to_float(_required(params, "beat_time"), "beat_time")
            if action == "add":
                sample = _float_arg(params, "sample_time", None)
                if sample is None:
                    sample = _sample_at(self._marker_records(clip), beat)
                _add_warp_marker(clip, beat, sample)
            elif action == "move":
                clip.move_warp_marker(beat, _float_arg(params, "distance", 0.0))
            else:
                clip.remove_warp_marker(beat)
        markers = self._marker_records(clip)
        rate = _prop(clip, "sample_rate", None) or 44100.0
        warp_mode = _prop(clip, "warp_mode", None)
        return {"track": str(track.name), "clip": str(clip.name),
                "warping": bool(_prop(clip, "warping", False)),
                "warp_mode": None if warp_mode is None else _plain(warp_mode),
                "markers": markers, "segments": _segments(markers),
                "sample_seconds": round(float(_prop(clip, "sample_length", 0) or 0)
                                        / max(1.0, float(rate)), 3)}

    def _marker_records(self, clip):
        return [_marker_record(marker) for marker in _prop(clip, "warp_markers", None) or []]

    def _get_take_lanes(self, params):
        track = self._track(params)
        lanes = _take_lanes(track)
        return {"track": str(track.name),
                "lanes": [{"index": index, "name": str(_prop(lane, "name", "") or ""),
                           "clips": [_describe_arrangement_clip(clip)
                                     for clip in _prop(lane, "arrangement_clips", [])]}
                          for index, lane in enumerate(lanes)],
                "main_lane": [_describe_arrangement_clip(clip)
                              for clip in _prop(track, "arrangement_clips", [])]}

    def _take_lane(self, params):
        track = self._track(params)
        action = _text_arg(params, "action", "create").strip().lower()
        if action not in TAKE_LANE_ACTIONS:
            raise ValueError("action is create, rename or new_clip")
        name = _text_arg(params, "name", "")
        if action == "create":
            create = _prop(track, "create_take_lane", None)
            if not callable(create):
                raise ValueError("This Live cannot add take lanes from a script (Live 12+)")
            lane = create()
            if lane is None:
                lane = _take_lanes(track)[-1]
            if name:
                lane.name = name
            return self._get_take_lanes(params)
        lanes = _take_lanes(track)
        index = _index_arg(params, "lane_index", 0)
        lane = _checked_index(lanes, index, lambda: "%s has no take lane %d (it has %d)"
                              % (track.name, index, len(lanes)))
        if action == "rename":
            lane.name = name
            return self._get_take_lanes(params)
        start = _float_arg(params, "start", 0.0)
        if params.get("file_path") is not None:
            lane.create_audio_clip(_audio_file(params), start)
            return self._get_take_lanes(params)
        length = _float_arg(params, "length", 4.0)
        specs = _notes_arg(params)
        clip = lane.create_midi_clip(start, length)
        if clip is None:
            clip = _arrangement_clip_at(lane, start)
        if clip is not None:
            _add_notes(clip, specs)
        return self._get_take_lanes(params)

    def _comp_takes(self, params):
        track = self._track(params)
        segments = _comp_segments(params, track, _take_lanes(track))
        start, end = segments[0][1], segments[-1][2]
        midi = bool(_prop(track, "has_midi_input", False))
        notes = _make_notes(_comp_notes(segments, start)) if midi else []
        for clip in list(track.arrangement_clips):
            clip_start, clip_end = _clip_range(clip)
            if clip_start >= start - _EDGE and clip_end <= end + _EDGE:
                track.delete_clip(clip)
        used = [{"lane": str(_prop(lane, "name", "") or ""), "start": seg_start, "end": seg_end,
                 "clips": len(clips)} for lane, seg_start, seg_end, clips in segments]
        if midi:
            comp = track.create_midi_clip(start, end - start)
            if comp is None:
                comp = _arrangement_clip_at(track, start)
            comp.name = _text_arg(params, "name", "") or "Comp"
            _add_notes(comp, notes)
            return {"track": str(track.name), "comp": _describe_arrangement_clip(comp),
                    "notes": len(notes), "segments": used}
        placed = []
        for _, seg_start, seg_end, clips in segments:
            for clip in clips:
                clip_start, clip_end = _clip_range(clip)
                first, last = max(seg_start, clip_start), min(seg_end, clip_end)
                track.duplicate_clip_to_arrangement(clip, first)
                copy = _arrangement_clip_at(track, first)
                if copy is None:
                    continue
                try:
                    copy.looping = False
                    marker = float(_prop(clip, "start_marker", 0.0) or 0.0) + (first - clip_start)
                    _write_pair(copy, "start_marker", "end_marker", marker, marker + last - first)
                except Exception as error:
                    placed.append({"warning": "could not trim the copy at %g: %s"
                                   % (first, _error_text(error))})
                placed.append(_describe_arrangement_clip(copy))
        return {"track": str(track.name), "placed": placed, "segments": used}

    AUDIO_CLIP_COMMANDS = {
        "create_audio_clip": _create_audio_clip,
        "audio_to_midi": _audio_to_midi,
        "warp_markers": _warp_markers,
        "get_take_lanes": _get_take_lanes,
        "take_lane": _take_lane,
        "comp_takes": _comp_takes,
    }
