"""Control-port ops that read back what the script wrote: a clip's envelopes
and the automation a recorded pass left, and the op that plays the
transport's clock on, tick by tick, so a pass runs at test speed.

| op | keys | answers |
|---|---|---|
| envelopes | track_index; clip_index (session) or start (arrangement) | envelopes: [{device, parameter, points: [[time, value]]}] in the order written |
| recorded | track_index | lanes: [{device, parameter, points: [[song time, value]]}] |
| advance | seconds; tick_s (0.02) | plays Live on for seconds of song time at its tempo, one display tick per tick_s; answers song_time, playing |
"""

from Live.MixerDevice import MixerDevice


def _owner_name(parameter):
    owner = parameter._owner
    return "Mixer" if isinstance(owner, MixerDevice) or owner is None else str(owner._name)


def _lane(parameter, points):
    return {"device": _owner_name(parameter), "parameter": parameter._name,
            "points": [[float(t), float(v)] for t, v in points]}


def _clip(song, message):
    track = song._tracks[int(message.get("track_index", 0))]
    if message.get("clip_index") is not None:
        return track._clip_slots[int(message["clip_index"])]._clip
    start = float(message.get("start", 0.0))
    return next(c for c in track._arrangement_clips if abs(c._start_time - start) < 1e-6)


def envelopes(song, message):
    clip = _clip(song, message)
    return {"envelopes": [_lane(p, e._points) for p, e in clip._envelopes.items()]}


def recorded(song, message):
    track = song._tracks[int(message.get("track_index", 0))]
    return {"lanes": [_lane(p, points) for p, points in song._recorded_automation.items()
                      if track._owns_parameter(p)]}


def advance(host, message):
    song = host.song
    seconds = float(message.get("seconds", 0.0))
    tick_s = float(message.get("tick_s", 0.02))
    ticks = max(1, int(round(seconds / tick_s)))
    for _ in range(ticks):
        song._advance(tick_s * song._tempo / 60.0)
        host._tick()
    return {"song_time": song._current_song_time, "playing": song._is_playing}


SET_OPS = {"envelopes": envelopes, "recorded": recorded}
HOST_OPS = {"advance": advance}
