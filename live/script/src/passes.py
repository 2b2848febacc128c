# ---------------------------------------------------------------------------
# Recorded passes: Live plays a range of the arrangement with recording on,
# punched in and out on exactly that range, while the display tick moves
# parameters along their lanes (an automation pass) or a new audio track
# records another track or the whole mix (a bounce). Nothing here waits:
# the commands set a pass up and answer, update_display drives it.
# ---------------------------------------------------------------------------

PASS_PREROLL = 4.0
PASS_MIN_RANGE = 0.25
PASS_START_WAIT_S = 4.0
PASS_TICK_BEATS = 0.1  # first guess at the beats one display tick covers
PASS_END_MARGIN = 0.25
_MONITORING_OFF = 2
_SAME_TIME = 0.000000001
_PASS_RUNNING = ("An automation pass is already recording; wait for it, or stop Live's "
                 "transport to end it")
_RECORDED_PASS_RUNNING = ("A recorded pass is already running; wait for it, or stop Live's "
                          "transport to end it")


def _value_at(points, t):
    """A lane's value at t: lines between points, the first value before them,
    the last after them; two points at one time make a step."""
    if t <= points[0][0]:
        return points[0][1]
    index = 0
    for position, (time_, _) in enumerate(points):
        if time_ <= t:
            index = position
    time_, value = points[index]
    if index + 1 < len(points):
        next_time, next_value = points[index + 1]
        if next_time - time_ > _SAME_TIME:
            return value + (next_value - value) * (t - time_) / (next_time - time_)
    return value


def _check_range(start, end):
    if end - start < PASS_MIN_RANGE:
        raise ValueError("The range is too short (start %.2f, end %.2f beats)" % (start, end))


def _quietly(action):
    """Runs action, ignoring its failure; action must read Live's members
    itself, since reading one can raise too."""
    try:
        action()
    except Exception:
        pass


def _chosen_input(options, wanted, source):
    """The input option named wanted (letter case ignored); among namesakes,
    the one that is the source track itself."""
    named = [option for option in options
             if str(_prop(option, "display_name", "")).lower() == wanted.lower()]
    for option in named:
        if source is not None and _prop(option, "attached_object", None) == source:
            return option
    return named[0] if named else None


def _chosen_channel(options, wanted):
    for option in options:
        if str(_prop(option, "display_name", "")).lower() == wanted.lower():
            return option
    for option in options:
        if "post" in str(_prop(option, "display_name", "")).lower():
            return option
    return None


class PassCommands(object):

    # -- Commands -----------------------------------------------------------

    def _start_automation_pass(self, params):
        if self._pass_running():
            raise ValueError(_PASS_RUNNING)
        track = self._track(params)
        lanes = self._pass_lanes(track, params.get("lanes") or [])
        if not lanes:
            raise ValueError("No lanes to record")
        start = _float_arg(params, "start", min(lane["points"][0][0] for lane in lanes))
        end = _float_arg(params, "end", max(lane["points"][-1][0] for lane in lanes))
        return self._begin_pass(track, lanes, start, end, params, None)

    def _get_automation_pass(self, params):
        state = self._pass
        if state is None:
            return {"state": "none"}
        result = {"state": "done" if state["done"] else "recording", "track": state["track"],
                  "start": state["start"], "end": state["end"], "at": state["last_tick"],
                  "lanes": [{"device": lane["owner"], "parameter": lane["name"],
                             "moves": lane["moves"]} for lane in state["lanes"]]}
        if state["done"]:
            result["ended"] = state["ended"]
            if state["problems"]:
                result["problems"] = list(state["problems"])
            result["restored_arms"] = list(state["restored_arms"])
            if state["record_on"] is not None:
                result["recorded"] = {"track": state["track"],
                                      "clips": self._recorded_clips(state)}
        return result

    def _stop_automation_pass(self, params):
        if self._pass_running():
            self._finish_pass("stopped by request")
        return self._get_automation_pass(params)

    def _start_bounce(self, params):
        if self._pass_running():
            raise ValueError(_RECORDED_PASS_RUNNING)
        start = _float_arg(params, "start", 0.0)
        end = _float_arg(params, "end", 16.0)
        _check_range(start, end)  # before the new track is made
        _float_arg(params, "preroll", PASS_PREROLL)
        if _flag_arg(params, "mix", False):
            source, source_name, channel, label = None, "Resampling", None, "Mix"
        else:
            source = self._track(params)
            source_name = label = str(source.name)
            channel = _text_arg(params, "channel", "Post Mixer")
        name = _text_arg(params, "name", "") or "%s bounce" % label
        song = self._song
        new = song.create_audio_track(-1)
        try:
            new.name = name
            options = list(new.available_input_routing_types)
            chosen = _chosen_input(options, source_name, source)
            if chosen is None:
                raise ValueError("The new track cannot take %s as its input (options: %s)"
                                 % (source_name, ", ".join(str(_prop(o, "display_name", ""))
                                                           for o in options)))
            new.input_routing_type = chosen
            if channel is not None:
                wanted = _chosen_channel(list(new.available_input_routing_channels), channel)
                if wanted is not None:
                    new.input_routing_channel = wanted
            new.current_monitoring_state = _MONITORING_OFF
            result = self._begin_pass(new, [], start, end, params, new)
        except Exception:
            self._drop_bounce_track(new)
            raise
        index = [position for position, track in enumerate(song.tracks) if track == new][0]
        result["bounce"] = {"track_index": index, "track": str(new.name), "from": source_name,
                            "channel": _prop(_prop(new, "input_routing_channel", None),
                                             "display_name", None)}
        return result

    # -- Setting a pass up ---------------------------------------------------

    def _pass_lanes(self, track, specs):
        if not isinstance(specs, list):
            raise ValueError("lanes must be a list of lane objects")
        lanes = []
        for entry in specs:
            if not isinstance(entry, dict):
                raise ValueError("Each lane must be an object")
            owner, parameter = _envelope_target(track, entry)
            points = _envelope_points(entry.get("points"))
            if not points:
                raise ValueError("Lane %s has no points" % parameter.name)
            if _flag_arg(entry, "display", False):
                points = _aimed(points, lambda value, p=parameter: _value_for_display(p, value))
            elif _flag_arg(entry, "db", False):
                points = _aimed(points, lambda value, p=parameter: _value_for_db(p, value))
            low, high = float(parameter.min), float(parameter.max)
            points = sorted(((time_, _clamp(value, low, high)) for time_, value in points),
                            key=lambda point: point[0])
            lanes.append({"owner": owner, "param": parameter, "name": str(parameter.name),
                          "points": points, "last": None, "moves": 0})
        return lanes

    def _begin_pass(self, track, lanes, start, end, params, record_on):
        _check_range(start, end)
        preroll = max(0.0, _float_arg(params, "preroll", PASS_PREROLL))
        song = self._song
        tempo = float(song.tempo)
        saved = {"loop": bool(song.loop), "loop_start": float(song.loop_start),
                 "loop_length": float(song.loop_length), "punch_in": bool(song.punch_in),
                 "punch_out": bool(song.punch_out),
                 "automation_arm": bool(_prop(song, "session_automation_record", False)),
                 "arms": [], "record_mode": bool(song.record_mode),
                 "song_time": float(song.current_song_time)}
        begun = []
        from_ = max(0.0, start - preroll)
        try:
            if song.is_playing:
                song.stop_playing()
            song.record_mode = False
            for other in song.tracks:
                if record_on is not None and other == record_on:
                    continue
                if _prop(other, "can_be_armed", False) and _prop(other, "arm", False):
                    other.arm = False
                    saved["arms"].append((other, str(other.name)))
            if record_on is not None:
                record_on.arm = True
            song.back_to_arranger = False  # else tracks playing session clips record too
            self._set_brace(start, end - start)
            song.loop = False
            song.punch_in = True
            song.punch_out = True
            _quietly(lambda: setattr(song, "session_automation_record", True))
            for lane in lanes:
                parameter = lane["param"]
                _quietly(lambda: parameter.re_enable_automation())
                value = _value_at(lane["points"], start)
                parameter.value = value
                lane["last"] = value
                _quietly(lambda: parameter.begin_gesture())
                begun.append(parameter)
            song.current_song_time = from_
            song.continue_playing()
            song.record_mode = True  # after playback starts: stopped, it would start Live
        except Exception:
            self._undo_setup(saved, begun, record_on)
            raise
        self._pass = {"track": str(track.name), "lanes": lanes, "start": start, "end": end,
                      "saved": saved, "from": from_, "begun": time.monotonic(),
                      "seen_playing": False, "last_tick": None, "tick_beats": PASS_TICK_BEATS,
                      "done": False, "ended": None, "jumped": False, "record_on": record_on,
                      "problems": [], "restored_arms": []}
        return {"recording": True, "track": str(track.name), "start": start, "end": end,
                "preroll": preroll, "seconds": round((end - from_) * 60.0 / tempo, 1),
                "disarmed": [name for _, name in saved["arms"]],
                "lanes": [{"device": lane["owner"], "parameter": lane["name"],
                           "points": len(lane["points"])} for lane in lanes]}

    def _undo_setup(self, saved, gestures, record_on):
        """A set-up that failed puts back what it changed before the refusal
        answers: transport, punch, brace, loop, arms and record mode."""
        song = self._song
        _quietly(lambda: setattr(song, "record_mode", False))
        for parameter in gestures:
            _quietly(lambda: parameter.end_gesture())
        self._put_back(saved, saved["song_time"])
        self._rearm(saved, record_on)
        _quietly(lambda: setattr(song, "record_mode", saved["record_mode"]))

    def _set_brace(self, start, length):
        """Loop start then length; where Live refuses that order (a start past
        the old end, an end past the song), length first."""
        song = self._song
        try:
            song.loop_start = start
            song.loop_length = length
        except Exception:
            song.loop_length = length
            song.loop_start = start

    # -- Driving and ending a pass (called from update_display) -------------

    def _advance_pass(self):
        state = self._pass
        song = self._song
        now = float(song.current_song_time)
        if not song.is_playing:
            if state["seen_playing"]:
                self._finish_pass("stopped" if now < state["end"] else "done")
            elif time.monotonic() - state["begun"] > PASS_START_WAIT_S:
                self._finish_pass("Live did not start playing")
            return
        if not state["seen_playing"]:
            if not state["from"] - 1.0 <= now <= state["start"] and not state["jumped"]:
                state["jumped"] = True  # Live started elsewhere: back to the preroll, once
                song.current_song_time = state["from"]
                return
            state["seen_playing"] = True
        last = state["last_tick"]
        if last is not None and 0 < now - last < 1.0:
            state["tick_beats"] = 0.8 * state["tick_beats"] + 0.2 * (now - last)
        state["last_tick"] = now
        # Half a tick ahead: each step lands within half a tick of its beat.
        # The last tick before the punch-out aims at the end itself (a tick
        # and a half covers the ticks' jitter): a step on the range's last
        # beat would else never be recorded, and the lane would hold the value
        # before it for the rest of the song.
        ahead = state["tick_beats"]
        last_in_range = now + 1.5 * ahead >= state["end"]
        t = state["end"] if last_in_range else min(now + ahead / 2.0, state["end"])
        for lane in state["lanes"]:
            value = _value_at(lane["points"], t)
            if lane["last"] is None or abs(value - lane["last"]) > 0.000001:
                lane["param"].value = value
                lane["last"] = value
                lane["moves"] += 1
        if now >= state["end"] + PASS_END_MARGIN:
            self._finish_pass("done")

    def _finish_pass(self, reason):
        state = self._pass
        if state is None or state["done"]:
            return
        song = self._song
        _quietly(lambda: setattr(song, "record_mode", False))
        for lane in state["lanes"]:
            # Setting the parameter overrode its automation: it follows its
            # lane again, the part just recorded included.
            # (a deleted parameter raises as soon as its member is read)
            _quietly(lambda: lane["param"].end_gesture())
            _quietly(lambda: lane["param"].re_enable_automation())
        problems = self._put_back(state["saved"], state["start"])
        problems += self._rearm(state["saved"], state["record_on"], state)
        state.update(done=True, ended=reason, problems=problems)

    def _put_back(self, saved, song_time):
        """Transport, punch, brace, loop, Automation Arm and play position as
        they were; each failure a text, the other steps still taken."""
        song = self._song

        def stop():
            if song.is_playing:
                song.stop_playing()

        def punch():
            song.punch_in = saved["punch_in"]
            song.punch_out = saved["punch_out"]

        steps = (("stop", stop),
                 ("punch", punch),
                 ("brace", lambda: self._set_brace(saved["loop_start"], saved["loop_length"])),
                 ("loop", lambda: setattr(song, "loop", saved["loop"])),
                 ("automation arm",
                  lambda: setattr(song, "session_automation_record", saved["automation_arm"])),
                 ("time", lambda: setattr(song, "current_song_time", song_time)))
        problems = []
        for name, step in steps:
            try:
                step()
            except Exception as error:
                problems.append("%s: %s" % (name, _error_text(error)))
        return problems

    def _rearm(self, saved, record_on, state=None):
        problems = []
        if record_on is not None:
            try:
                record_on.arm = False
            except Exception as error:
                name = state["track"] if state is not None else "the new track"
                problems.append("disarm %s: %s" % (name, _error_text(error)))
        for track, name in saved["arms"]:
            try:
                track.arm = True
                if state is not None:
                    state["restored_arms"].append(name)
            except Exception as error:
                problems.append("arm %s: %s" % (name, _error_text(error)))
        return problems

    def _recorded_clips(self, state):
        clips = []
        try:
            for clip in state["record_on"].arrangement_clips:
                clip_start = float(clip.start_time)
                clip_end = _clip_end(clip, clip_start)
                if clip_start < state["end"] and clip_end > state["start"]:
                    clips.append(_describe_arrangement_clip(clip))
        except Exception:
            pass  # the track was deleted since
        return clips

    def _drop_bounce_track(self, track):
        song = self._song
        for index, other in enumerate(song.tracks):
            if other == track:
                song.delete_track(index)
                return

    PASS_COMMANDS = {
        "start_automation_pass": _start_automation_pass,
        "get_automation_pass": _get_automation_pass,
        "stop_automation_pass": _stop_automation_pass,
        "start_bounce": _start_bounce,
    }
