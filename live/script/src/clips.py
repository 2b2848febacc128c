# ---------------------------------------------------------------------------
# Session clips and notes: slots, MIDI clips, their notes, launching,
# recording into a slot and Capture MIDI
# ---------------------------------------------------------------------------

CAPTURE = {"auto": 0, "session": 1, "arrangement": 2}
_PITCHES = (0, 128)  # Live's note calls take a first pitch and a span


def _note_span(clip):
    """The clip time that holds its notes: its loop or end marker may lie past
    its length."""
    return max(float(_prop(clip, "length", 0.0)), float(_prop(clip, "loop_end", 0.0) or 0.0),
               float(_prop(clip, "end_marker", 0.0) or 0.0))


def _midi_only(clip):
    if not _prop(clip, "is_midi_clip", False):
        raise ValueError("%s is an audio clip" % _prop(clip, "name", ""))


def _read_notes(clip):
    return [_note_dict(note) for note in
            clip.get_notes_extended(_PITCHES[0], _PITCHES[1], 0.0, _note_span(clip))]


def _replace_notes(clip, specs, from_time=0.0):
    """Removes every note that starts from from_time to past the clip's loop
    and length, then adds the new ones (already made, so a bad note refuses
    the whole write before anything is removed)."""
    span = _note_span(clip) + 0.001
    clip.remove_notes_extended(_PITCHES[0], _PITCHES[1], from_time, span - from_time)
    _add_notes(clip, specs)


def _add_notes(clip, specs):
    if specs:
        clip.add_new_notes(tuple(specs))


def _new_clip_request(track, params):
    """(length, name, note specifications) of a new MIDI clip on track, all
    checked before anything in the set changes."""
    length = _float_arg(params, "length", 4.0)
    if length <= 0:
        raise ValueError("A clip needs a length above 0 beats (length %g)" % length)
    if length > LAST_BEAT:
        raise ValueError("A clip can be at most %d beats long (length %g)" % (LAST_BEAT, length))
    name = _text_arg(params, "name", "")
    specs = _notes_arg(params)
    if not _prop(track, "has_midi_input", False):
        raise ValueError("%s is not a MIDI track" % track.name)
    return length, name, specs


def _fill_new_clip(clip, name, specs):
    if name:
        clip.name = name
    _add_notes(clip, specs)


def _slot_holds(index, track, slot):
    return "Slot %d on %s already holds '%s'" % (index, track.name, slot.clip.name)


class ClipCommands(object):

    def _get_clips(self, params):
        song = self._song
        if params.get("track_index") is not None:
            listed = [(_index_arg(params, "track_index", 0), self._track(params))]
        else:
            listed = list(enumerate(song.tracks))
        tracks = []
        for index, track in listed:
            slots = list(_prop(track, "clip_slots", []))
            tracks.append({
                "index": index,
                "name": str(track.name),
                "slots": len(slots),
                "clips": [_describe_clip(i, slot) for i, slot in enumerate(slots) if slot.has_clip],
            })
        return {"tracks": tracks, "scene_count": len(song.scenes)}

    def _get_clip_notes(self, params):
        track, clip = self._clip(params)
        _midi_only(clip)
        return {"track": str(track.name), "clip": str(clip.name), "length": float(clip.length),
                "notes": _read_notes(clip)}

    def _create_midi_clip(self, params):
        track, slot = self._clip_slot(params)
        index = _index_arg(params, "clip_index", 0)
        length, name, specs = _new_clip_request(track, params)
        if slot.has_clip:
            if not _flag_arg(params, "replace", False):
                raise ValueError(_slot_holds(index, track, slot))
            slot.delete_clip()
        clip = slot.create_clip(length)
        if clip is None:  # Live 11.0 to 11.3.20 and 12.0.0 answer nothing
            clip = slot.clip
        _fill_new_clip(clip, name, specs)
        return {"track": str(track.name), "clip_index": index, "clip": str(clip.name),
                "length": float(clip.length)}

    def _set_clip_notes(self, params):
        track, clip = self._clip(params)
        specs = _notes_arg(params)
        _replace_notes(clip, specs)
        return {"track": str(track.name), "clip": str(clip.name), "notes": len(specs)}

    def _add_clip_notes(self, params):
        track, clip = self._clip(params)
        specs = _notes_arg(params)
        _add_notes(clip, specs)
        return {"track": str(track.name), "clip": str(clip.name), "added": len(specs)}

    def _delete_clip(self, params):
        track, clip = self._clip(params)
        name = str(clip.name)
        self._clip_slot(params)[1].delete_clip()
        return {"track": str(track.name), "deleted": name}

    def _fire_clip(self, params):
        track, slot = self._clip_slot(params)
        stop = _flag_arg(params, "stop", False)
        if stop:
            slot.stop()
        else:
            slot.fire()
        return {"track": str(track.name), "clip_index": _index_arg(params, "clip_index", 0),
                "fired": not stop}

    def _set_clip_loop(self, params):
        looping = _flag_arg(params, "looping", None)
        loop_start = _float_arg(params, "loop_start", None)
        loop_end = _float_arg(params, "loop_end", None)
        track, clip = self._clip(params)
        # Written in this order, each against the loop as the writes before
        # it leave it: what Live would refuse is refused before the first.
        start, end = float(clip.loop_start), float(clip.loop_end)
        if loop_start is not None:
            if loop_start >= end:
                raise ValueError("loop_start %g must lie before loop_end %g" % (loop_start, end))
            start = loop_start
        if loop_end is not None and loop_end <= start:
            raise ValueError("loop_end %g must lie after loop_start %g" % (loop_end, start))
        if looping is not None:
            clip.looping = looping
        if loop_start is not None:
            clip.loop_start = loop_start
        if loop_end is not None:
            clip.loop_end = loop_end
        return _describe_clip(_index_arg(params, "clip_index", 0), self._clip_slot(params)[1])

    def _set_clip_name(self, params):
        track, clip = self._clip(params)
        clip.name = _text_arg(params, "name", str(clip.name))
        return {"track": str(track.name), "clip": str(clip.name)}

    def _duplicate_clip(self, params):
        source_track, source = self._clip_slot(params)
        if not source.has_clip:
            self._clip(params)  # fails with the addressing sentence
        target_index = params.get("to_track_index")
        if target_index is None:
            target_index = params.get("track_index", 0)
        target_track = self._track({"track_index": target_index})
        clip_index = _index_arg(params, "to_clip_index", 0)
        target = _checked_index(target_track.clip_slots, clip_index,
                                lambda: "Clip slot %d does not exist on %s"
                                % (clip_index, target_track.name))
        if target != source:  # onto itself: the clip is already there
            if target.has_clip:
                if not _flag_arg(params, "replace", False):
                    raise ValueError(_slot_holds(clip_index, target_track, target))
                # what Live refuses to copy, refused before the clip it replaces is deleted
                if bool(_prop(source.clip, "is_midi_clip", False)) != \
                        bool(_prop(target_track, "has_midi_input", False)):
                    raise ValueError("Cannot duplicate between audio and MIDI tracks")
                target.delete_clip()
            source.duplicate_clip_to(target)
        return {"track": str(target_track.name), "clip_index": clip_index,
                "clip": str(target.clip.name)}

    def _record_into_slot(self, params):
        track, slot = self._clip_slot(params)
        index = _index_arg(params, "clip_index", 0)
        length = _float_arg(params, "length", None)
        if slot.has_clip:
            raise ValueError(_slot_holds(index, track, slot))
        if not _prop(track, "can_be_armed", False):
            raise ValueError("%s cannot record: only MIDI and audio tracks record into their "
                             "slots" % track.name)
        track.arm = True
        applied = None
        if length:
            try:
                slot.fire(record_length=length)
                applied = length
            except TypeError:  # a Live without record lengths records until stopped
                slot.fire()
        else:
            slot.fire()
        return {"track": str(track.name), "clip_index": index, "recording": True,
                "length": applied}

    def _capture_midi(self, params):
        song = self._song
        if not _prop(song, "can_capture_midi", False):
            raise ValueError("Nothing to capture: play something on an armed or monitored "
                             "MIDI track first")
        destination = _text_arg(params, "destination", "auto").lower()
        song.capture_midi(CAPTURE.get(destination, 0))
        return {"captured": True, "destination": destination}

    CLIP_COMMANDS = {
        "get_clips": _get_clips,
        "get_clip_notes": _get_clip_notes,
        "create_midi_clip": _create_midi_clip,
        "set_clip_notes": _set_clip_notes,
        "add_clip_notes": _add_clip_notes,
        "delete_clip": _delete_clip,
        "fire_clip": _fire_clip,
        "set_clip_loop": _set_clip_loop,
        "set_clip_name": _set_clip_name,
        "duplicate_clip": _duplicate_clip,
        "record_into_slot": _record_into_slot,
        "capture_midi": _capture_midi,
    }
