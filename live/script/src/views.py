# ---------------------------------------------------------------------------
# View commands: what the user has in front of them, and putting Live's focus
# somewhere (a track, scene, slot, clip or device; a view zoomed or scrolled)
# ---------------------------------------------------------------------------

VIEWS = {"session": "Session", "arrangement": "Arranger", "clip": "Detail/Clip",
         "devices": "Detail/DeviceChain", "browser": "Browser"}
# Directions a zoom or scroll takes, as Live's NavDirection member names.
NAV_DIRECTIONS = {"in": "up", "out": "down", "up": "up", "down": "down", "left": "left",
                  "right": "right"}
MAX_VIEW_STEPS = 40
NOTHING_TO_SELECT = ("Nothing to select: give track_index (with clip_index, start or "
                     "device_index), scene_index, zoom, scroll, focus or follow")


def _view_key(value, what):
    key = str(value).strip().lower()
    if key not in VIEWS:
        raise ValueError("%s is one of %s" % (what, ", ".join(sorted(VIEWS))))
    return key


def _view_move(params, kind, default_direction):
    """(direction, steps asked, wide) of a zoom or scroll object, or None."""
    move = params.get(kind)
    if move is None or move == {}:
        return None
    if not isinstance(move, dict):
        raise ValueError("%s must be an object {direction, steps, wide}" % kind)
    direction = str(move.get("direction") or default_direction).strip().lower()
    if direction not in NAV_DIRECTIONS:
        raise ValueError("%s direction is one of %s" % (kind, ", ".join(sorted(NAV_DIRECTIONS))))
    return direction, _int_arg(move, "steps", 1), _flag_arg(move, "wide", False)


def _index_of(items, wanted):
    for index, item in enumerate(items):
        if item == wanted:
            return index
    return None


class ViewCommands(object):

    def _app_view(self):
        return Live.Application.get_application().view

    def _show_view(self, params):
        key = _view_key(_text_arg(params, "view", "arrangement"), "view")
        self._app_view().show_view(VIEWS[key])
        return {"view": key}

    def _get_selection(self, params):
        song = self._song
        view = song.view
        result = {"view": "session", "selected_track": -2, "selected_scene": -1,
                  "highlighted_slot": {"track": -2, "scene": -1},
                  "loop": {"on": False, "start": 0.0, "length": 0.0}, "song_time": 0.0,
                  "detail_clip": None, "signature_numerator": 4,
                  "signature_denominator": 4}
        try:
            focused = str(self._app_view().focused_document_view)
            result["view"] = "arrangement" if focused.lower().startswith("arr") else "session"
        except Exception:
            pass
        tracks = list(song.tracks)
        try:
            selected = view.selected_track
            index = _index_of(tracks, selected)
            if index is not None:
                result["selected_track"] = index
            elif selected == song.master_track:
                result["selected_track"] = -1
        except Exception:
            pass
        try:
            index = _index_of(song.scenes, view.selected_scene)
            result["selected_scene"] = -1 if index is None else index
        except Exception:
            pass
        try:
            slot = view.highlighted_clip_slot
            for track_index, track in enumerate(tracks if slot is not None else []):
                scene = _index_of(track.clip_slots, slot)
                if scene is not None:
                    result["highlighted_slot"] = {"track": track_index, "scene": scene,
                                                  "has_clip": bool(slot.has_clip)}
                    break
        except Exception:
            pass
        try:
            result["loop"] = {"on": bool(song.loop), "start": float(song.loop_start),
                              "length": float(song.loop_length)}
        except Exception:
            pass
        try:
            result["song_time"] = float(song.current_song_time)
        except Exception:
            pass
        try:
            clip = view.detail_clip
            if clip is not None:
                result["detail_clip"] = self._detail_clip(tracks, clip)
        except Exception:
            pass
        try:
            result["signature_numerator"] = int(song.signature_numerator)
            result["signature_denominator"] = int(song.signature_denominator)
        except Exception:
            pass
        return result

    def _detail_clip(self, tracks, clip):
        arrangement = bool(_prop(clip, "is_arrangement_clip", False))
        record = {"name": str(_prop(clip, "name", "")), "length": float(_prop(clip, "length", 0.0)),
                  "is_arrangement": arrangement,
                  "start_time": float(_prop(clip, "start_time", 0.0)),
                  "is_midi": bool(_prop(clip, "is_midi_clip", False))}
        for track_index, track in enumerate(tracks):
            if arrangement:
                if _index_of(_prop(track, "arrangement_clips", []), clip) is not None:
                    record["track_index"] = track_index
                    break
                continue
            for slot_index, slot in enumerate(track.clip_slots):
                if slot.has_clip and slot.clip == clip:
                    record["track_index"] = track_index
                    record["clip_index"] = slot_index
                    return record
        return record

    def _select(self, params):
        """Everything is looked up and checked first, so a refusal moves
        nothing; then each part is done in order."""
        song = self._song
        result = {}
        has_track = params.get("track_index") is not None or params.get("return_index") is not None
        track = self._track(params) if has_track else None
        scene = None
        if params.get("scene_index") is not None:
            index = _index_value(params["scene_index"], "scene_index")
            scene = (index, _checked_index(song.scenes, index, "Scene %d does not exist" % index))
        slot = None
        if track is not None and params.get("clip_index") is not None:
            index = _index_value(params["clip_index"], "clip_index")
            slot = _checked_index(track.clip_slots, index,
                                  lambda: "Slot %d does not exist on %s" % (index, track.name))
        arrangement_clip = None
        if track is not None and params.get("start") is not None:
            arrangement_clip = _arrangement_clip_starting(track, _float_arg(params, "start", 0.0))
        device = chain = device_view = None
        if track is not None and params.get("device_index") is not None:
            device = self._device(params)[1]
            device_view = _prop(device, "view", None)
            if device_view is not None and params.get("chain_index") is not None:
                index = _index_value(params["chain_index"], "chain_index")
                chain = _checked_index(_prop(device, "chains", []), index,
                                       lambda: "%s has no chain %d" % (device.name, index))
        follow = _flag_arg(params, "follow", None)
        view_name = VIEWS.get(_text_arg(params, "view", "arrangement").strip().lower(), "Arranger")
        zoom = _view_move(params, "zoom", "in")
        scroll = _view_move(params, "scroll", "right")
        focus = None
        if params.get("focus") is not None:
            focus = VIEWS[_view_key(params["focus"], "focus")]

        app_view = self._app_view() if (slot is not None or arrangement_clip is not None or
                                        device is not None or zoom or scroll or focus) else None
        if track is not None:
            song.view.selected_track = track
            result["track"] = str(track.name)
        if scene is not None:
            song.view.selected_scene = scene[1]
            result["scene"] = scene[0]
        if slot is not None:
            song.view.highlighted_clip_slot = slot
            if slot.has_clip:
                clip = slot.clip
                song.view.detail_clip = clip
                app_view.show_view("Detail/Clip")
                result["clip"] = str(clip.name)
        if arrangement_clip is not None:
            song.view.detail_clip = arrangement_clip
            app_view.show_view("Arranger")
            app_view.show_view("Detail/Clip")
            result["clip"] = str(arrangement_clip.name)
        if device is not None:
            song.view.select_device(device)
            app_view.show_view("Detail/DeviceChain")
            result["device"] = str(device.name)
            if device_view is not None:
                self._set_device_view(device_view, params, result)
                if chain is not None:
                    device_view.selected_chain = chain
                    result["chain"] = str(chain.name)
        if follow is not None:
            song.view.follow_song = follow
            result["follow"] = bool(song.view.follow_song)
        for kind, move in (("zoom", zoom), ("scroll", scroll)):
            if move is None:
                continue
            direction, asked, wide = move
            nav = getattr(Live.Application.Application.View.NavDirection,
                          NAV_DIRECTIONS[direction])
            operation = app_view.zoom_view if kind == "zoom" else app_view.scroll_view
            for _ in range(max(1, min(MAX_VIEW_STEPS, asked))):
                operation(nav, view_name, wide)
            result[kind] = "%s x%d on %s" % (direction, asked, view_name)
        if focus is not None:
            app_view.focus_view(focus)
            result["focused"] = focus
        if not result:
            raise ValueError(NOTHING_TO_SELECT)
        return result

    def _set_device_view(self, device_view, params, result):
        if params.get("collapsed") is not None:
            device_view.is_collapsed = _to_flag(params["collapsed"], "collapsed")
            result["collapsed"] = bool(device_view.is_collapsed)
        if params.get("show_chains") is not None:
            try:
                device_view.is_showing_chain_devices  # offered by racks only
            except Exception:
                return
            device_view.is_showing_chain_devices = _to_flag(params["show_chains"], "show_chains")
            result["show_chains"] = bool(device_view.is_showing_chain_devices)

    VIEW_COMMANDS = {
        "show_view": _show_view,
        "get_selection": _get_selection,
        "select": _select,
    }
