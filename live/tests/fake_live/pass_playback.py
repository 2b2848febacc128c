"""What a recorded pass needs of the fake Live beyond the test's own ticks:
a song clock stepped by the host's display ticks, and a read-back of the
automation a pass recorded.

The tick clock, when on, moves the song on by tick seconds x tempo / 60 on
each display tick while Live plays, just before the script's update_display:
the script sees its ticks in step with the clock, as in Live. A test runs a
short range at a high tempo to keep a pass brief.

Control ops (control_server.py):

| op | keys | does | answers |
|---|---|---|---|
| tick_clock | on (true) | the song clock follows the display ticks | |
| recorded_automation | | | lanes: [{track, device, parameter, points: [[beat, value]]}] in track order |
"""


def set_tick_clock(song, message):
    song._tick_clock = bool(message.get("on", True))  # the set's own: a new set starts without
    return {}


def step(host):
    """One display tick's worth of song time, when the tick clock is on."""
    song = host.song
    if song is not None and getattr(song, "_tick_clock", False) and song._is_playing:
        song._advance(host.tick_s * song._tempo / 60.0)


def _owners(song):
    """(track name, device name, parameter) for every parameter of the set."""
    for track in list(song._tracks) + list(song._return_tracks) + [song._master_track]:
        for parameter in track._mixer_device._all():
            yield track.name, "Mixer", parameter
        devices = list(track._devices)
        while devices:
            device = devices.pop(0)
            for parameter in device._parameters:
                yield track.name, device._name, parameter
            if device._can_have_chains:
                for chain in device._chains:
                    devices.extend(chain._devices)


def recorded_automation(song, message):
    recorded = song._recorded_automation
    lanes = []
    for track, device, parameter in _owners(song):
        if parameter in recorded:
            lanes.append({"track": track, "device": device, "parameter": parameter.name,
                          "points": [[time, value] for time, value in recorded[parameter]]})
    return {"lanes": lanes}
