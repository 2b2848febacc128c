# ---------------------------------------------------------------------------
# Track input and output commands: routing types and channels, monitoring and
# arm
# ---------------------------------------------------------------------------

MONITORING = {"in": 0, "auto": 1, "off": 2}
_MONITORING_NAMES = {0: "in", 1: "auto", 2: "off"}
# (param, side, what): the type always before its channel, since Live resets
# the channel when the type changes.
_ROUTING_STEPS = (("input", "input", "type"), ("input_channel", "input", "channel"),
                  ("output", "output", "type"), ("output_channel", "output", "channel"))
_ROUTING_MEMBERS = {
    ("input", "type"): ("input_routing_type", "available_input_routing_types"),
    ("input", "channel"): ("input_routing_channel", "available_input_routing_channels"),
    ("output", "type"): ("output_routing_type", "available_output_routing_types"),
    ("output", "channel"): ("output_routing_channel", "available_output_routing_channels"),
}


def _routing_side(track, side):
    record = {"type": "", "channel": "", "types": [], "channels": []}
    for what, key in (("type", "type"), ("channel", "channel")):
        current, available = _ROUTING_MEMBERS[(side, what)]
        try:
            record[key] = str(getattr(track, current).display_name)
        except Exception:
            pass
        try:
            record[key + "s"] = [str(o.display_name) for o in getattr(track, available)]
        except Exception:
            pass
    return record


class TrackIoCommands(object):

    def _get_track_io(self, params):
        track = self._track(params)
        result = {"track": str(track.name), "input": _routing_side(track, "input"),
                  "output": _routing_side(track, "output")}
        if _prop(track, "can_be_armed", False):
            result["armed"] = bool(_prop(track, "arm", False))
            try:
                result["monitoring"] = _MONITORING_NAMES.get(int(track.current_monitoring_state),
                                                             "auto")
            except Exception:
                result["monitoring"] = "auto"
        return result

    def _set_track_io(self, params):
        track = self._track(params)
        monitoring = None
        if params.get("monitoring") is not None:
            text = str(params["monitoring"])
            monitoring = MONITORING.get(text.strip().lower())
            if monitoring is None:
                raise ValueError(text)
        arm = _flag_arg(params, "arm", None)
        if arm is not None and not _prop(track, "can_be_armed", False):
            raise ValueError("%s cannot be armed" % track.name)
        writes = []
        for key, side, what in _ROUTING_STEPS:
            if params.get(key) is None:
                continue
            current, available = _ROUTING_MEMBERS[(side, what)]
            # The options are read at the write's turn: a channel's depend on the type.
            writes.append((track, current, lambda available=available, key=key, side=side,
                           what=what: _by_display_name(list(getattr(track, available)),
                                                       params[key], track.name, side, what)))
        _write_all(writes)
        if monitoring is not None:
            track.current_monitoring_state = monitoring
        if arm is not None:
            track.arm = arm
        return self._get_track_io(params)

    TRACK_IO_COMMANDS = {
        "get_track_io": _get_track_io,
        "set_track_io": _set_track_io,
    }
