# ---------------------------------------------------------------------------
# Arrangement clips: reading and writing them, moving them, copying session
# clips onto the arrangement and tiling a clip along it
# ---------------------------------------------------------------------------

MAX_FILL_COPIES = 512
_OVERLAP = 0.000001
_SAME_START = 0.001
_TRIMMED_WARNING = ("The copy overlaps %d clip(s); Live cut them where it lands. Shorten the copy "
                    "or move them if that was not meant.")


class _Lane(object):
    """A track's arrangement clips as (start, end, name), read once and kept up
    to date as copies land, so that a long fill reads the lane once and not
    once per copy. Live cuts a clip where a copy lands: what lies before and
    after the copy stays."""

    def __init__(self, track):
        self.clips = []
        for clip in _prop(track, "arrangement_clips", []):
            start = float(clip.start_time)
            self.clips.append((start, _clip_end(clip, start), str(_prop(clip, "name", ""))))

    def land(self, start, end, name):
        """The clips a copy named name over start..end cuts, as {clip, start,
        end}; the one it replaces exactly is not cut but replaced."""
        cut, kept = [], []
        for clip_start, clip_end, clip_name in self.clips:
            if not (clip_start < end - _OVERLAP and clip_end > start + _OVERLAP):
                kept.append((clip_start, clip_end, clip_name))
                continue
            if not (abs(clip_start - start) <= _SAME_START and clip_end <= end + _SAME_START):
                cut.append({"clip": clip_name, "start": clip_start, "end": clip_end})
            if clip_start < start:
                kept.append((clip_start, start, clip_name))
            if clip_end > end:
                kept.append((end, clip_end, clip_name))
        kept.append((start, end, name))
        self.clips = kept
        return cut


def _clip_end(clip, start):
    end = _prop(clip, "end_time", None)
    return float(end) if end is not None else start + float(clip.length)


def _copied(clip):
    """(length, name) of a clip to be copied, read once for many copies."""
    return float(clip.length), str(_prop(clip, "name", ""))


def _place(track, clip, start, lane=None, copied=None):
    """Copies clip onto the track's arrangement at start: (the copy, the clips
    Live cut where it landed)."""
    lane = lane or _Lane(track)
    length, name = copied or _copied(clip)
    cut = lane.land(start, start + length, name)
    copy = track.duplicate_clip_to_arrangement(clip, start)
    return copy, cut


def _enveloped(track, clip):
    """The parameters of the track that have an envelope on the clip: its
    top-level devices' parameters, its volume, panning and sends."""
    mixer = track.mixer_device
    candidates = [parameter for device in track.devices for parameter in device.parameters]
    candidates += [mixer.volume, mixer.panning] + list(mixer.sends)
    found = []
    for parameter in candidates:
        try:
            if clip.automation_envelope(parameter) is not None:
                found.append(parameter)
        except Exception:
            pass
    return found


def _starts(params):
    given = params.get("starts")
    if given:
        if not isinstance(given, list):
            raise ValueError("starts must be a list of beats")
        return [_to_float(value, "starts") for value in given]
    return [_float_arg(params, "start", 0.0)]


class ArrangementCommands(object):

    def _arrangement_clip(self, params):
        """(track, clip, start) of the arrangement clip at start."""
        track = self._track(params)
        start = _float_arg(params, "start", 0.0)
        return track, _arrangement_clip_starting(track, start), start

    def _get_arrangement_clips(self, params):
        if params.get("track_index") is not None:
            listed = [(_index_arg(params, "track_index", 0), self._track(params))]
        else:
            listed = list(enumerate(self._song.tracks))
        tracks = []
        for index, track in listed:
            try:
                clips = [_describe_arrangement_clip(c) for c in track.arrangement_clips]
            except Exception:
                clips = []
            tracks.append({"index": index, "name": str(track.name), "clips": clips})
        return {"tracks": tracks}

    def _get_arrangement_clip_notes(self, params):
        track, clip, start = self._arrangement_clip(params)
        _midi_only(clip)
        return {"track": str(track.name), "clip": str(clip.name), "length": float(clip.length),
                "start": float(clip.start_time), "notes": _read_notes(clip)}

    def _create_arrangement_clip(self, params):
        track = self._track(params)
        start = _float_arg(params, "start", 0.0)
        length, name, specs = _new_clip_request(track, params)
        if start < 0 or start + length > LAST_BEAT:  # before a replaced clip is deleted
            raise ValueError("A clip must lie from beat 0 to %d (start %g, length %g)"
                             % (LAST_BEAT, start, length))
        create = _prop(track, "create_midi_clip", None)
        if create is None:
            raise ValueError("Creating arrangement clips needs Live 12.1.10 or later")
        existing = _arrangement_clip_at(track, start)
        if existing is not None:
            if not _flag_arg(params, "replace", False):
                raise ValueError("%s already has '%s' at %.1f" % (track.name, existing.name, start))
            track.delete_clip(existing)
        clip = create(start, length)
        if clip is None:  # Live 12.1 answers nothing
            clip = _arrangement_clip_at(track, start)
        _fill_new_clip(clip, name, specs)
        return {"track": str(track.name), "clip": str(clip.name), "start": float(clip.start_time),
                "length": float(clip.length)}

    def _delete_arrangement_clip(self, params):
        track, clip, start = self._arrangement_clip(params)
        name = str(clip.name)
        track.delete_clip(clip)
        return {"track": str(track.name), "deleted": name}

    def _set_arrangement_clip_notes(self, params):
        """Replaces the notes in place, so the clip keeps its name, colour,
        loop, envelopes and groove."""
        track, clip, start = self._arrangement_clip(params)
        _midi_only(clip)
        specs = _notes_arg(params)
        _replace_notes(clip, specs, from_time=-0.001)
        return {"track": str(track.name), "clip": str(clip.name), "start": float(clip.start_time),
                "notes": len(specs)}

    def _move_arrangement_clip(self, params):
        """Live cannot move an arrangement clip: it is copied to the new place
        and the original deleted. A copy that overlaps the original makes Live
        cut the original, so every piece of it is deleted, never the copy."""
        track_index = _index_arg(params, "track_index", 0)
        source_track = self._track({"track_index": track_index})
        start = _float_arg(params, "start", 0.0)
        target_index = params.get("to_track_index")
        target_track = self._track({"track_index": track_index if target_index is None
                                    else target_index})
        to_start = _float_arg(params, "to_start", 0.0)
        clip = _arrangement_clip_starting(source_track, start)
        name = str(clip.name)
        same_track = source_track == target_track
        if same_track and abs(to_start - float(clip.start_time)) < 0.001:
            return {"track": str(target_track.name), "clip": name, "start": to_start}
        original_start = float(clip.start_time)
        original_end = _clip_end(clip, original_start)
        copy = target_track.duplicate_clip_to_arrangement(clip, to_start)
        for piece in list(source_track.arrangement_clips):
            if same_track and (piece == copy or abs(float(piece.start_time) - to_start) < _SAME_START):
                continue
            piece_start = float(piece.start_time)
            piece_end = _clip_end(piece, piece_start)
            if piece_start >= original_start - _SAME_START and piece_end <= original_end + _SAME_START:
                source_track.delete_clip(piece)
        return {"track": str(target_track.name), "clip": name, "start": to_start}

    def _duplicate_to_arrangement(self, params):
        track, clip = self._clip(params)
        starts = _starts(params)
        enveloped = _enveloped(track, clip)
        lane, copied = _Lane(track), _copied(clip)
        trimmed, first = [], None
        for start in starts:
            copy, cut = _place(track, clip, start, lane, copied)
            trimmed.extend(cut)
            if first is None:
                first = copy
        result = {"track": str(track.name), "clip": str(clip.name), "start": starts[0],
                  "starts": starts, "length": float(clip.length)}
        if trimmed:
            result["trimmed"] = trimmed
            result["warning"] = _TRIMMED_WARNING % len(trimmed)
        if enveloped:
            result["envelopes_kept"] = self._envelopes_on(first, enveloped)
        return result

    def _envelopes_on(self, clip, parameters):
        """True when clip reports an envelope for every parameter; None when
        it does not say (Live shows a script no arrangement envelopes)."""
        if clip is None:
            return None
        try:
            if all(clip.automation_envelope(p) is not None for p in parameters):
                return True
        except Exception:
            pass
        return None

    def _fill_arrangement(self, params):
        track, clip = self._clip(params)
        step = float(clip.length)
        if step <= 0:
            raise ValueError("%s has no length" % clip.name)
        start = _float_arg(params, "start", 0.0)
        length = _float_arg(params, "length", step)
        at_least_one = _flag_arg(params, "at_least_one", True)
        end = start + length
        lane, copied = _Lane(track), (step, str(clip.name))
        trimmed, copies, t = [], 0, start
        while t + step <= end + _OVERLAP and copies < MAX_FILL_COPIES:
            trimmed.extend(_place(track, clip, t, lane, copied)[1])
            copies += 1
            t += step
        if copies == 0 and at_least_one:
            trimmed.extend(_place(track, clip, start, lane, copied)[1])
            copies, t = 1, start + step
        result = {"track": str(track.name), "clip": str(clip.name), "start": start,
                  "copies": copies, "covered": t - start, "short_by": max(0.0, end - t),
                  "overrun": max(0.0, t - end)}
        if trimmed:
            result["trimmed"] = trimmed
        return result

    ARRANGEMENT_COMMANDS = {
        "get_arrangement_clips": _get_arrangement_clips,
        "get_arrangement_clip_notes": _get_arrangement_clip_notes,
        "create_arrangement_clip": _create_arrangement_clip,
        "delete_arrangement_clip": _delete_arrangement_clip,
        "set_arrangement_clip_notes": _set_arrangement_clip_notes,
        "move_arrangement_clip": _move_arrangement_clip,
        "duplicate_to_arrangement": _duplicate_to_arrangement,
        "fill_arrangement": _fill_arrangement,
    }
