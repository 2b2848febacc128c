# ---------------------------------------------------------------------------
# Locator commands: Live's cue points, read, made, deleted and jumped to. Live
# only toggles a cue at the play position, so the script moves it there and
# back.
# ---------------------------------------------------------------------------

LOCATOR_MATCH_BEATS = 0.001
LOCATOR_NEAR_BEATS = 0.01
LOCATOR_SNAP_BEATS = 1.0  # how far Live may snap a new cue from where it was asked


def _locator_record(cue):
    return {"name": str(cue.name), "time": float(cue.time)}


def _locator_near(cues, time, within):
    for cue in cues:
        if abs(float(cue.time) - time) <= within:
            return cue
    return None


class LocatorCommands(object):

    def _toggle_cue_at(self, time):
        """Live's toggle at time, the play position put back after."""
        song = self._song
        position = float(song.current_song_time)
        try:
            song.current_song_time = time
            song.set_or_delete_cue()
        finally:
            try:
                song.current_song_time = position
            except Exception:
                pass

    def _get_locators(self, params):
        return {"locators": [_locator_record(cue) for cue in self._song.cue_points]}

    def _create_locator(self, params):
        song = self._song
        time = _float_arg(params, "time", 0.0)
        if time < 0:
            # The play position stops at 0: the cue would land there.
            raise ValueError("Beat %g lies before the start of the arrangement; a locator needs "
                             "a time of 0 or more" % time)
        name = _text_arg(params, "name", "")
        cue = _locator_near(song.cue_points, time, LOCATOR_MATCH_BEATS)
        if cue is None:
            before = list(song.cue_points)
            self._toggle_cue_at(time)
            cues = list(song.cue_points)
            cue = _locator_near(cues, time, LOCATOR_MATCH_BEATS)
            if cue is None:
                # Live snaps a new cue to the beat: the new one nearest to
                # time; where it snaps onto a locator already there, Live
                # makes none, and that one is the answer.
                new = [c for c in cues if all(c != old for old in before)]
                if not new and time <= float(_prop(song, "song_length", 0.0)):
                    new = cues
                near = [c for c in new if abs(float(c.time) - time) <= LOCATOR_SNAP_BEATS]
                if near:
                    cue = min(near, key=lambda c: abs(float(c.time) - time))
        if cue is None:
            length = float(_prop(song, "song_length", 0.0))
            if time > length:
                raise ValueError("Beat %g is past the end of the arrangement (%g); Live only "
                                 "places locators within it. Put a clip there first."
                                 % (time, length))
            raise RuntimeError("Live did not make a locator at beat %g" % time)
        if name:
            cue.name = name
        return _locator_record(cue)

    def _delete_locator(self, params):
        time = _float_arg(params, "time", 0.0)
        cue = _locator_near(self._song.cue_points, time, LOCATOR_NEAR_BEATS)
        if cue is None:
            raise LookupError("No locator at beat %g" % time)
        name = str(cue.name)
        self._toggle_cue_at(float(cue.time))
        return {"deleted": name}

    def _jump_to_locator(self, params):
        cues = list(self._song.cue_points)
        cue = None
        if params.get("name") is not None:
            asked = _text_arg(params, "name", "")
            wanted = asked.lower()
            cue = next((c for c in cues if str(c.name).lower() == wanted), None)
        elif params.get("time") is not None:
            time = _float_arg(params, "time", 0.0)
            asked = "%g" % time
            cue = _locator_near(cues, time, LOCATOR_NEAR_BEATS)
        else:
            asked = "(no name or time)"
        if cue is None:
            raise LookupError("No locator called %s (locators: %s)"
                              % (asked, ", ".join(str(c.name) for c in cues)))
        cue.jump()
        return _locator_record(cue)

    LOCATOR_COMMANDS = {
        "get_locators": _get_locators,
        "create_locator": _create_locator,
        "delete_locator": _delete_locator,
        "jump_to_locator": _jump_to_locator,
    }
