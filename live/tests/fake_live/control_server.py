"""The fake Live's control port: what a user would do in Live while the script
runs (open a dialog, rename, add, move or delete tracks), what Live itself
does (meters, unloading and reloading the script), and what tests read.

One JSON object per line in, one per line out. Ops (other keys are the op's):

| op | keys | does | answers |
|---|---|---|---|
| status | | | loaded, blocked, script_port |
| block | seconds (until unblock) | a modal dialog: no ticks, no scheduled messages | |
| unblock | | closes it | |
| tracks | | | tracks: names in order |
| clips | | | tracks: [{name, slots: [null or {name, length, looping, notes: [[pitch, start, duration, velocity]]}]}] |
| rename_track | index, name | the user renames a track | |
| add_track | index (-1), name, kind ("midi", "audio") | the user adds a track | index |
| move_track | from, to | the user drags a track | |
| delete_track | index | the user deletes a track | |
| set_meters | track_index (-1 master) or return_index; left, right, level | output meters | |
| meter_curves, meter_step | see meter_curves.py | output meters that follow level curves | |
| unload | | Live unloads the script (disconnect) | |
| reload | | unloads it and loads it again from its folder | |
| journal | | | journal: [[event, text]]; undo_steps |
| tick_clock, recorded_automation | see pass_playback.py | a song clock on the display ticks; what a pass recorded | |
| envelopes, recorded, advance | see readback_ops.py | a clip's envelopes, a pass's recording, the clock played on | |
| mixer | | | what a meter on each track hears by: playing, beats, tempo, beats_per_bar; tracks, returns, master: [{name, muted, volume_db (null at -inf), group, devices: [{name, class_name, on, bands (EQ Eight: [{band, on, type, hz, gain, q}])}]}] |
| log | | | log, status: lines of every instance so far |
| violations | | | violations: [{thread, object, member, stack}] |
| quit | | ends the program | |

Ops that touch the set run on Live's main thread; while a dialog blocks it
they wait, and fail after 10 s.
"""

import json
import socket
import threading

import meter_curves
import pass_playback
import readback_ops
from Live.DeviceParameter import _fader_db, _frequency


def _track_at(song, message):
    if message.get("return_index") is not None:
        return song._return_tracks[int(message["return_index"])]
    index = int(message.get("track_index", 0))
    return song._master_track if index == -1 else song._tracks[index]


def _rename(song, message):
    song.tracks[int(message["index"])].name = str(message["name"])
    return {}


def _add(song, message):
    index = int(message.get("index", -1))
    kind = message.get("kind", "midi")
    track = song.create_audio_track(index) if kind == "audio" else song.create_midi_track(index)
    if message.get("name"):
        track.name = str(message["name"])
    return {"index": list(song.tracks).index(track)}


def _move(song, message):
    song._move_track(int(message["from"]), int(message["to"]))
    return {}


def _delete(song, message):
    song.delete_track(int(message["index"]))
    return {}


def _meters(song, message):
    track = _track_at(song, message)
    for key in ("left", "right", "level"):
        if key in message:
            track._meters[key] = float(message[key])
    return {}


def _tracks(song, message):
    return {"tracks": [track.name for track in song.tracks]}


def _clip_record(clip):
    notes = sorted([n._pitch, n._start_time, n._duration, n._velocity] for n in clip._notes)
    return {"name": clip._name, "length": clip.length, "looping": clip._looping, "notes": notes}


def _clips(song, message):
    return {"tracks": [{"name": track.name,
                        "slots": [None if slot._clip is None else _clip_record(slot._clip)
                                  for slot in track._clip_slots]}
                       for track in song.tracks]}


def _journal(song, message):
    return {"journal": [list(entry) for entry in song._journal],
            "undo_steps": len(song._history)}


def _eq_bands(device):
    """The bands whose five parameters the device lists."""
    values = dict((p.name, p) for p in device._parameters)
    bands = []
    for band in range(1, 9):
        names = ["%d %s A" % (band, name) for name in ("Filter On", "Filter Type", "Frequency", "Gain", "Resonance")]
        if not all(name in values for name in names):
            continue
        on, kind, hz, gain, q = (values[name] for name in names)
        span = (q._max - q._min) or 1.0
        bands.append({"band": band, "on": on._value >= 0.5, "type": int(round(kind._value)),
                      "hz": _frequency(hz._value, hz._min, hz._max), "gain": gain._value,
                      "q": 0.1 + 17.9 * (q._value - q._min) / span})
    return bands


def _mixer_track(track):
    group = track._group_track
    devices = []
    for device in track._devices:
        record = {"name": device._name, "class_name": device._class_name, "on": bool(device.is_active)}
        if device._class_name == "Eq8":
            record["bands"] = _eq_bands(device)
        devices.append(record)
    return {"name": track._name, "muted": bool(track._mute) if track._kind != "master" else False,
            "volume_db": _fader_db(track.mixer_device.volume.value),
            "group": group._name if group is not None else None, "devices": devices}


def _mixer(song, message):
    """The states a stand-in analyser on each track follows; reading them is
    no change to the set and no step of its undo history."""
    return {"playing": bool(song.is_playing), "beats": float(song.current_song_time),
            "tempo": float(song.tempo), "beats_per_bar": 4.0 * song.signature_numerator / song.signature_denominator,
            "tracks": [_mixer_track(t) for t in song._tracks],
            "returns": [_mixer_track(t) for t in song._return_tracks],
            "master": _mixer_track(song._master_track)}


SET_OPS = {
    "tracks": _tracks,
    "clips": _clips,
    "rename_track": _rename,
    "add_track": _add,
    "move_track": _move,
    "delete_track": _delete,
    "set_meters": _meters,
    "meter_curves": lambda song, message: meter_curves.set_curves(song, message, _track_at),
    "meter_step": meter_curves.hold_step,
    "journal": _journal,
    "tick_clock": pass_playback.set_tick_clock,
    "recorded_automation": pass_playback.recorded_automation,
    "mixer": _mixer,
}
SET_OPS.update(readback_ops.SET_OPS)


class ControlServer(object):
    def __init__(self, host, port=0):
        self.host = host
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", port))
        self.listener.listen(5)
        self.port = self.listener.getsockname()[1]
        self.connections = []
        self.thread = threading.Thread(target=self._accept, name="control accept", daemon=True)
        self.thread.start()

    def close(self):
        for sock in [self.listener] + list(self.connections):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            sock.close()

    def _accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)
            threading.Thread(target=self._serve, args=(connection,), name="control client",
                             daemon=True).start()

    def _serve(self, connection):
        reader = connection.makefile("r", encoding="utf-8", newline="\n")
        try:
            for line in reader:
                if not line.strip():
                    continue
                try:
                    reply = self.perform(json.loads(line))
                    reply["ok"] = True
                except Exception as error:
                    reply = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
                connection.sendall((json.dumps(reply) + "\n").encode("utf-8"))
                if reply.get("quitting"):
                    self.host.stop()
        except OSError:
            pass
        finally:
            try:
                self.connections.remove(connection)
            except ValueError:
                pass
            connection.close()

    def perform(self, message):
        host = self.host
        op = message.get("op")
        if op in SET_OPS:
            return host.call(lambda: SET_OPS[op](host.song, message))
        if op in readback_ops.HOST_OPS:
            return host.call(lambda: readback_ops.HOST_OPS[op](host, message))
        if op == "status":
            return {"loaded": host.instance is not None, "blocked": host.blocked,
                    "script_port": host.script_port}
        if op == "block":
            host.block(message.get("seconds"))
            return {}
        if op == "unblock":
            host.unblock()
            return {}
        if op == "unload":
            host.call(host.unload_script)
            return {}
        if op == "reload":
            host.call(host.reload_script)
            return {}
        if op == "log":
            return {"log": host.log_lines(), "status": host.status_lines()}
        if op == "violations":
            return {"violations": host.violations()}
        if op == "quit":
            return {"quitting": True}  # stopped once this answer is out
        raise ValueError("unknown op %r" % (op,))
