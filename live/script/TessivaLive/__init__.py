# TessivaLive: the Remote Script that serves Tessiva inside Ableton Live.
BRIDGE_VERSION = "0.9.0"

# One file, installed byte for byte into Live's User Library. It must stay
# ASCII with CR LF line ends, and valid Python 3.7 (Live 11, Live 12.0) as well
# as 3.11 (Live 12.1 and later).
#
# Layout: constants and the entry point; the shared conventions (reading
# params, Live properties, display numbers, notes, records); the surface: its
# server, the dispatch to Live's main thread and the track epochs; the shared
# lookups; then one section per command family, each with its own table, all
# merged into COMMANDS at the end of the class.

import codecs
import json
import math
import os
import queue
import socket
import threading
import time
import traceback

import Live
from _Framework.ControlSurface import ControlSurface


# ---------------------------------------------------------------------------
# Constants and entry point
# ---------------------------------------------------------------------------

HOST = "127.0.0.1"
DEFAULT_PORT = 9879


def _port_from_environment():
    """The port Live's process asks for, and a log line when it asked wrongly."""
    text = os.environ.get("TESSIVA_LIVE_PORT")
    if text is None:
        return DEFAULT_PORT, None
    try:
        port = int(text.strip())
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        return DEFAULT_PORT, ("TessivaLive: TESSIVA_LIVE_PORT %r is not a port number; using %d"
                              % (text, DEFAULT_PORT))
    return port, None


PORT, _PORT_PROBLEM = _port_from_environment()
MAX_REQUEST_BYTES = 1024 * 1024  # counted in decoded characters of the buffer
COMMAND_TIMEOUT_S = 8.0

RECEIVE_BYTES = 8192
ACCEPT_TIMEOUT_S = 1.0
ACCEPT_RETRY_S = 0.5
REPLY_POLL_S = 0.25
MAX_EPOCHS = 64
# Live 11's framework asserts a delay above 0; one tick taken off outside the
# display tick makes 1 run at the next tick on every Live.
SCHEDULE_DELAY_TICKS = 1
UNGROUPED_PREFIXES = ("get_", "browse", "search_", "undo", "probe", "remap_", "select")
TIMEOUT_MESSAGE = "Live did not answer in time (a dialog open in Live blocks its scripts)"


def create_instance(c_instance):
    return TessivaLive(c_instance)


# ---------------------------------------------------------------------------
# Shared conventions: reading params
#
# Params come from outside: every flag and number is checked here, so the
# text "false" is false, NaN and infinities are refused, and an index is a
# whole number. null counts as missing.
# ---------------------------------------------------------------------------

_TRUE_TEXTS = ("true", "yes", "on", "1")
_FALSE_TEXTS = ("false", "no", "off", "0", "")


def _to_float(value, what):
    """A finite number from a number or a text holding one."""
    number = float(value)  # fails with the conversion's own text
    if math.isnan(number) or math.isinf(number):
        raise ValueError("%s must be a finite number, not %s" % (what, value))
    return number


def _to_int(value, what):
    """A whole number from a number or a text holding one."""
    if isinstance(value, int):
        return int(value)
    if isinstance(value, str):
        try:
            return int(value.strip())
        except ValueError:
            pass
    number = _to_float(value, what)
    if number != math.floor(number):
        raise ValueError("%s must be a whole number, not %s" % (what, value))
    return int(number)


def _to_flag(value, what):
    if value is None:
        return False
    if isinstance(value, bool):
        return value
    if isinstance(value, (int, float)):
        if math.isnan(value):
            raise ValueError("%s must be true or false, not %s" % (what, value))
        return value != 0
    if isinstance(value, str):
        text = value.strip().lower()
        if text in _TRUE_TEXTS:
            return True
        if text in _FALSE_TEXTS:
            return False
    raise ValueError("%s must be true or false, not %s" % (what, json.dumps(value)))


def _int_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _to_int(value, key)


def _float_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _to_float(value, key)


def _flag_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _to_flag(value, key)


def _text_arg(params, key, default):
    value = params.get(key)
    return default if value is None else str(value)


def _required(params, key):
    """A key the command cannot do without; missing fails with its name."""
    value = params.get(key)
    if value is None:
        raise KeyError(key)
    return value


def _clamp(value, low, high):
    return max(low, min(high, value))


def _error_text(error):
    """The plain message of an error, as the reply carries it."""
    if isinstance(error, KeyError) and error.args:
        return str(error.args[0])
    text = str(error)
    return text if text else type(error).__name__


# ---------------------------------------------------------------------------
# Shared conventions: Live's properties and values
# ---------------------------------------------------------------------------

def _prop(obj, name, default):
    """A property, or the default when reading it raises anything (Live raises
    a runtime error for a property an object lacks, such as the master's mute)."""
    try:
        return getattr(obj, name)
    except Exception:
        return default


def _device_key(device):
    return _prop(device, "_live_ptr", None)


def _finite_or_none(number):
    if number is None or math.isnan(number) or math.isinf(number):
        return None
    return number


def _volume_db(parameter):
    try:
        text = parameter.str_for_value(parameter.value).replace("dB", "").strip()
        if "inf" in text:
            return -70.0
        return _finite_or_none(round(float(text), 1))
    except Exception:
        return None


def _colour_hex(value):
    try:
        return "#%06x" % (int(value) & 0xFFFFFF)
    except Exception:
        return "#888888"


def _plain(value):
    """A value fit for the reply: Live's enumerations become integers."""
    if value is None or isinstance(value, (bool, str, float)):
        return value
    try:
        return int(value)
    except Exception:
        return str(value)


def _live_version():
    try:
        application = Live.Application.get_application()
        return "%d.%d.%d" % (application.get_major_version(), application.get_minor_version(),
                             application.get_bugfix_version())
    except Exception:
        return ""


def _meter(track, name):
    try:
        return _finite_or_none(float(getattr(track, name)))
    except Exception:
        return None


def _rounded(parameter, places):
    try:
        return _finite_or_none(round(float(parameter.value), places))
    except Exception:
        return None


# ---------------------------------------------------------------------------
# Shared conventions: numbers in Live's display texts
# ---------------------------------------------------------------------------

_NUMBER_CHARACTERS = "0123456789.-"


def _number_in(text):
    """The number a display text shows, in a unit that compares: kHz as Hz,
    seconds as milliseconds. None when the text shows no number."""
    try:
        text = str(text).strip().lower()
    except Exception:
        return None
    start = 0
    while start < len(text) and text[start] not in _NUMBER_CHARACTERS:
        start += 1
    end = start
    while end < len(text) and text[end] in _NUMBER_CHARACTERS:
        end += 1
    run = text[start:end]
    if not run or run in ("-", "."):
        return None
    try:
        number = float(run)
    except ValueError:
        return None
    unit = text[text.index(run) + len(run):].strip()
    if unit.startswith("k"):
        number *= 1000.0
    elif unit in ("s", "sec") or unit.startswith("s ") or unit.startswith("sec "):
        number *= 1000.0
    return number


def _display_number(parameter, value):
    try:
        return _number_in(parameter.str_for_value(value))
    except Exception:
        return None


def _value_for_display(parameter, target):
    """The raw value whose display reads target, for displays that rise or fall
    with the value (frequencies, Q, times, percent)."""
    name = _prop(parameter, "name", "")
    minimum, maximum = float(parameter.min), float(parameter.max)
    span = maximum - minimum
    texts = set()
    for fraction in (0.0, 0.37, 0.71, 1.0):
        texts.add(parameter.str_for_value(minimum + span * fraction))
    if len(texts) == 1:
        raise ValueError("DISPLAY_LAGS: %s shows the same text for every value until it is set"
                         % name)
    lo, hi = minimum, maximum
    d_lo = _display_number(parameter, lo)
    d_hi = _display_number(parameter, hi)
    for k in range(1, 12):  # step into an end that reads "-inf dB" or "Off"
        if d_lo is not None:
            break
        lo = minimum + span * 10.0 ** (k - 12)
        d_lo = _display_number(parameter, lo)
    for k in range(1, 12):
        if d_hi is not None:
            break
        hi = maximum - span * 10.0 ** (k - 12)
        d_hi = _display_number(parameter, hi)
    if d_lo is None or d_hi is None:
        raise ValueError("%s shows no number to aim at; give value instead" % name)
    rising = d_hi >= d_lo
    if (target >= d_hi) == rising:
        return hi
    if (target <= d_lo) == rising:
        return lo
    for _ in range(48):
        mid = (lo + hi) / 2.0
        d = _display_number(parameter, mid)
        if d is None:
            break
        if (d < target) == rising:
            lo = mid
        else:
            hi = mid
    # The bracket closes on the edge where the rounded display turns to the
    # target; its middle may still read the step before, so answer the end
    # that reads the target (as for decibels).
    return hi if rising else lo


def _value_for_db(parameter, target):
    """The raw value of a fader, send or other dB control that reads target dB.
    Displays are rounded, so the top of the bracket is the one that reads it."""
    lo, hi = float(parameter.min), float(parameter.max)
    for _ in range(40):
        mid = (lo + hi) / 2.0
        try:
            text = parameter.str_for_value(mid).replace("dB", "").strip()
            db = -120.0 if (text == "" or "-inf" in text) else float(text)
        except Exception:
            break
        if db < target:
            lo = mid
        else:
            hi = mid
    return hi


# ---------------------------------------------------------------------------
# Shared conventions: notes, groups and records
# ---------------------------------------------------------------------------

def _make_notes(notes):
    """Live's note specifications for a list of note objects."""
    if not isinstance(notes, list):
        raise ValueError("notes must be a list of note objects")
    specs = []
    for note in notes:
        if not isinstance(note, dict):
            raise ValueError("Each note must be an object with pitch, start and duration")
        fields = {
            "pitch": _to_int(_required(note, "pitch"), "pitch"),
            "start_time": _to_float(_required(note, "start"), "start"),
            "duration": _to_float(_required(note, "duration"), "duration"),
            "velocity": _float_arg(note, "velocity", 100.0),
            "mute": _flag_arg(note, "mute", False),
        }
        extras = {}
        if note.get("probability") is not None:
            extras["probability"] = _clamp(_to_float(note["probability"], "probability"), 0.0, 1.0)
        if note.get("velocity_deviation") is not None:
            extras["velocity_deviation"] = _clamp(
                _to_float(note["velocity_deviation"], "velocity_deviation"), -127.0, 127.0)
        if note.get("release_velocity") is not None:
            extras["release_velocity"] = _clamp(
                _to_float(note["release_velocity"], "release_velocity"), 0.0, 127.0)
        try:
            fields_with_extras = dict(fields)
            fields_with_extras.update(extras)
            note_spec = Live.Clip.MidiNoteSpecification(**fields_with_extras)
        except Exception:
            if not extras:
                raise
            note_spec = Live.Clip.MidiNoteSpecification(**fields)  # a Live without the extras
        specs.append(note_spec)
    return specs


def _unfold_to(track):
    """Unfolds the groups that hide track (Live neither selects nor loads onto
    a track in a folded group); the caller folds the returned ones again."""
    unfolded = []
    group = _prop(track, "group_track", None)
    while group is not None:
        if _prop(group, "fold_state", False):
            group.fold_state = False
            unfolded.append(group)
        group = _prop(group, "group_track", None)
    return unfolded


_DEVICE_TYPES = {1: "instrument", 2: "audio_effect", 4: "midi_effect"}


def _describe_device(index, device):
    name = str(_prop(device, "name", ""))
    try:
        kind = _DEVICE_TYPES.get(int(_prop(device, "type", 0)), "other")
    except Exception:
        kind = "other"
    return {
        "index": index,
        "name": name,
        "class_name": str(_prop(device, "class_name", "") or ""),
        "active": bool(_prop(device, "is_active", True)),
        "tessiva": "tessiva" in name.lower(),
        "type": kind,
    }


def _describe_track(index, track, kind):
    """kind is "track", "return" or "master" (index -1)."""
    mixer = _prop(track, "mixer_device", None)
    volume = _prop(mixer, "volume", None)
    panning = _prop(mixer, "panning", None)
    record = {
        "index": index,
        "kind": kind,
        "name": str(_prop(track, "name", "")),
        "colour": _colour_hex(_prop(track, "color", 0x888888)),
        "muted": bool(_prop(track, "mute", False)),
        "soloed": bool(_prop(track, "solo", False)),
        "volume": _rounded(volume, 4),
        "pan": _rounded(panning, 4),
        "devices": [_describe_device(i, d) for i, d in enumerate(_prop(track, "devices", []))],
    }
    volume_db = _volume_db(volume) if volume is not None else None
    if volume_db is not None:
        record["volume_db"] = volume_db
    if kind != "track":
        return record
    if _prop(track, "has_midi_input", False):
        record["type"] = "midi"
    elif _prop(track, "has_audio_input", False):
        record["type"] = "audio"
    else:
        record["type"] = "group"
    record["armed"] = bool(_prop(track, "arm", False)) if _prop(track, "can_be_armed", False) \
        else None
    is_group = bool(_prop(track, "is_foldable", False))
    record["is_group"] = is_group
    if _prop(track, "is_frozen", False):
        record["frozen"] = True
    if is_group:
        record["folded"] = bool(_prop(track, "fold_state", False))
    crossfade = _prop(mixer, "crossfade_assign", None)
    try:
        crossfade = {0: "A", 2: "B"}.get(int(crossfade))
    except Exception:
        crossfade = None
    if crossfade is not None:
        record["crossfade"] = crossfade
    group = _prop(track, "group_track", None)
    if group is not None:
        record["group"] = str(_prop(group, "name", ""))
    return record


def _describe_clip(index, slot):
    clip = slot.clip
    return {
        "index": index,
        "name": str(_prop(clip, "name", "")),
        "length": float(_prop(clip, "length", 0.0)),
        "is_midi": bool(_prop(clip, "is_midi_clip", False)),
        "playing": bool(_prop(clip, "is_playing", False)),
        "looping": bool(_prop(clip, "looping", False)),
        "loop_start": float(_prop(clip, "loop_start", 0.0)),
        "loop_end": float(_prop(clip, "loop_end", 0.0)),
        "colour": _colour_hex(_prop(clip, "color", 0x888888)),
    }


def _describe_arrangement_clip(clip):
    start = float(_prop(clip, "start_time", 0.0))
    length = float(_prop(clip, "length", 0.0))
    return {
        "name": str(_prop(clip, "name", "")),
        "start": start,
        "end": float(_prop(clip, "end_time", start + length)),
        "length": length,
        "is_midi": bool(_prop(clip, "is_midi_clip", False)),
        "colour": _colour_hex(_prop(clip, "color", 0x888888)),
    }


def _describe_scene(index, scene):
    record = {
        "index": index,
        "name": str(_prop(scene, "name", "")),
        "tempo": float(_prop(scene, "tempo", -1.0)),
        "tempo_enabled": bool(_prop(scene, "tempo_enabled", False)),
    }
    if _prop(scene, "time_signature_enabled", False):
        record["signature"] = "%d/%d" % (scene.time_signature_numerator,
                                         scene.time_signature_denominator)
    return record


def _note_dict(note):
    record = {
        "pitch": int(note.pitch),
        "start": float(note.start_time),
        "duration": float(note.duration),
        "velocity": int(round(note.velocity)),
        "mute": bool(note.mute),
    }
    probability = float(_prop(note, "probability", 1.0))
    if probability < 0.999:
        record["probability"] = round(probability, 3)
    deviation = float(_prop(note, "velocity_deviation", 0.0))
    if deviation != 0:
        record["velocity_deviation"] = round(deviation, 2)
    release = float(_prop(note, "release_velocity", 64.0))
    if abs(release - 64.0) > 0.5:
        record["release_velocity"] = int(round(release))
    return record


def _parameter(device, which):
    """A parameter by index (an integer, or a number with no fraction) or by
    exact name (text, digits included)."""
    parameters = device.parameters
    is_index = isinstance(which, int) or (isinstance(which, float) and which.is_integer())
    if is_index:
        index = int(which)
        if not 0 <= index < len(parameters):
            raise LookupError("Parameter %d does not exist" % index)
        return parameters[index]
    for parameter in parameters:
        if parameter.name == which:
            return parameter
    raise LookupError("Parameter not found: %s" % (which,))


def _arrangement_clip_at(track, start):
    for clip in _prop(track, "arrangement_clips", []):
        if abs(float(clip.start_time) - start) <= 0.001:
            return clip
    return None


# ---------------------------------------------------------------------------
# Session, transport and mixer: records and tables
# ---------------------------------------------------------------------------

CROSSFADE = {"a": 0, "none": 1, "off": 1, "b": 2}
_CROSSFADE_NAMES = {0: "A", 1: "none", 2: "B"}
_PANNING_SPLIT = 1
_PANNING_STEREO = 0
TEMPO_RANGE = (20.0, 999.0)  # what Live's song tempo takes
_REVERB_WORDS = ("reverb", "verb", "hall", "plate", "room", "chamber", "convolution", "hybrid")
_DELAY_WORDS = ("delay", "echo", "slap", "pingpong", "ping pong", "tap")


def _tuning_name(song):
    """The name of the song's tuning system, or None: Live 11 has no tuning
    system and Live 12.0's has no name."""
    name = _prop(_prop(song, "tuning_system", None), "name", None)
    return str(name) if name else None


def _levels(tracks):
    return [{"index": index, "level": _meter(track, "output_meter_level")}
            for index, track in enumerate(tracks)]


def _effect_kind(device):
    text = ("%s %s" % (_prop(device, "class_name", "") or "", _prop(device, "name", "") or "")
            ).lower()
    if any(word in text for word in _REVERB_WORDS):
        return "reverb"
    if any(word in text for word in _DELAY_WORDS):
        return "delay"
    return ""


def _describe_sends(track, return_names):
    """[{index, name, value}] of a track's sends; empty when they cannot be read."""
    try:
        sends = []
        for index, send in enumerate(track.mixer_device.sends):
            value = _rounded(send, 4)
            sends.append({
                "index": index,
                "name": return_names[index] if index < len(return_names) else "Return %d" % index,
                "value": 0.0 if value is None else value,
            })
        return sends
    except Exception:
        return []


def _describe_routing(index, track, kind, return_names):
    devices = []
    for position, device in enumerate(_prop(track, "devices", [])):
        record = _describe_device(position, device)
        record["kind"] = _effect_kind(device)
        devices.append(record)
    return {
        "index": index,
        "kind": kind,
        "name": str(_prop(track, "name", "")),
        "colour": _colour_hex(_prop(track, "color", 0x888888)),
        "muted": bool(_prop(track, "mute", False)),
        "sends": _describe_sends(track, return_names),
        "devices": devices,
    }


def _aimed_value(parameter, params, default):
    """The value a fader or send is set to: db aimed at through Live's display,
    else value clamped to the parameter's range."""
    if params.get("db") is not None:
        return _value_for_db(parameter, _float_arg(params, "db", 0.0))
    return _clamp(_float_arg(params, "value", default), float(parameter.min),
                  float(parameter.max))


def _value_and_display(parameter):
    value = float(parameter.value)
    return value, str(parameter.str_for_value(value))


# ---------------------------------------------------------------------------
# Server helpers
# ---------------------------------------------------------------------------

def _error(message):
    return {"status": "error", "message": message}


def _encode(reply):
    """The reply as JSON text; a result that cannot be written as valid JSON
    (a Live object left in it, NaN) becomes an error reply."""
    try:
        return json.dumps(reply, allow_nan=False)
    except Exception as error:
        return json.dumps(_error("Unserialisable result: %s" % error))


def _close_socket(sock):
    """Shut down first: on Linux a close alone does not wake a thread blocked
    in recv or accept on the socket."""
    if sock is None:
        return
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except Exception:
        pass
    try:
        sock.close()
    except Exception:
        pass


def _same_track_list(old, new):
    """The same tracks in the same order (renames allowed)."""
    if len(old) != len(new):
        return False
    for (old_ptr, old_name), (new_ptr, new_name) in zip(old, new):
        if old_ptr is not None and new_ptr is not None:
            if old_ptr != new_ptr:
                return False
        elif old_name != new_name:
            return False
    return True


def _merge_tables(*tables):
    merged = {}
    for table in tables:
        for kind in table:
            if kind in merged:
                raise ValueError("Command %s is in two tables" % kind)
            merged[kind] = table[kind]
    return merged


# ---------------------------------------------------------------------------
# The surface
# ---------------------------------------------------------------------------

class TessivaLive(ControlSurface):

    # -- Lifecycle ----------------------------------------------------------

    def __init__(self, c_instance):
        ControlSurface.__init__(self, c_instance)
        self.log_message("TessivaLive %s starting" % BRIDGE_VERSION)
        if _PORT_PROBLEM:
            self.log_message(_PORT_PROBLEM)
        self.server = None
        self.server_thread = None
        self.client_sockets = []
        self.running = False
        self._main_thread = threading.current_thread()
        self._song = self.song()
        self._pass = None
        self._epoch = 0
        self._epochs = []
        # Read here, on the main thread: hello answers from the connection
        # thread and must not touch Live's objects there.
        self._live_version_text = _live_version()
        self._start_server()
        if self.running:
            self.show_message("Tessiva: listening on port %d" % PORT)

    def update_display(self):
        ControlSurface.update_display(self)
        if not self._pass_running():
            return
        try:
            self._advance_pass()
        except Exception as error:
            self.log_message("TessivaLive automation pass failed: %s\n%s"
                             % (_error_text(error), traceback.format_exc()))
            try:
                self._finish_pass("failed: %s" % _error_text(error))
            except Exception:
                pass

    def disconnect(self):
        if self._pass_running():
            try:
                self._finish_pass("Live closed the script")
            except Exception:
                pass
        self.running = False
        server, self.server = self.server, None
        _close_socket(server)
        sockets = list(self.client_sockets)
        del self.client_sockets[:]
        for sock in sockets:
            _close_socket(sock)
        if self.server_thread is not None:
            self.server_thread.join(ACCEPT_TIMEOUT_S)
        ControlSurface.disconnect(self)
        self.log_message("TessivaLive stopped")

    def _pass_running(self):
        # The recorded passes' section drives _advance_pass and _finish_pass.
        return self._pass is not None and not self._pass.get("done")

    # -- Server and connection threads -------------------------------------

    def _start_server(self):
        server = None
        try:
            server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            server.bind((HOST, PORT))
            server.listen(5)
        except Exception as error:
            _close_socket(server)
            self.log_message("TessivaLive: could not open port %d: %s" % (PORT, error))
            self.show_message("Tessiva: port %d is busy (%s)" % (PORT, error))
            return
        self.server = server
        self.running = True
        self.server_thread = threading.Thread(target=self._accept_loop, args=(server,),
                                              name="TessivaLive accept")
        self.server_thread.daemon = True
        self.server_thread.start()

    def _accept_loop(self, server):
        try:
            server.settimeout(ACCEPT_TIMEOUT_S)
        except Exception:
            pass
        while self.running:
            try:
                connection, _ = server.accept()
            except socket.timeout:
                continue
            except Exception as error:
                if self.running:
                    self.log_message("TessivaLive accept error: %s" % error)
                    time.sleep(ACCEPT_RETRY_S)
                continue
            connection.settimeout(None)
            self.client_sockets.append(connection)
            if not self.running:
                # disconnect copied the list before this one was added
                _close_socket(connection)
                break
            thread = threading.Thread(target=self._client_loop, args=(connection,),
                                      name="TessivaLive client")
            thread.daemon = True
            thread.start()

    def _client_loop(self, connection):
        decoder = codecs.getincrementaldecoder("utf-8")()
        parser = json.JSONDecoder()
        buffer = ""
        try:
            while self.running:
                data = connection.recv(RECEIVE_BYTES)
                if not data:
                    break
                try:
                    buffer += decoder.decode(data)
                except UnicodeDecodeError:
                    self._send(connection, _encode(_error("Request is not UTF-8")))
                    decoder.reset()
                    buffer = ""
                    continue
                if len(buffer) > MAX_REQUEST_BYTES:
                    self._send(connection, _encode(_error("Request too large")))
                    buffer = ""
                    continue
                buffer = buffer.lstrip()
                while buffer:
                    try:
                        request, end = parser.raw_decode(buffer)
                    except RecursionError:
                        # nested too deeply to read: answered, not fatal
                        self._send(connection, _encode(_error("Invalid JSON")))
                        buffer = ""
                        break
                    except ValueError:
                        if not buffer.startswith("{"):
                            self._send(connection, _encode(_error("Invalid JSON")))
                            buffer = ""
                        break  # else an object not yet complete: read on
                    buffer = buffer[end:].lstrip()
                    if isinstance(request, dict):
                        reply = self._process(request)
                    else:
                        reply = _encode(_error("Request must be an object"))
                    if reply is None:
                        return  # unloaded while waiting
                    self._send(connection, reply)
        except Exception as error:
            if self.running:
                self.log_message("TessivaLive client error: %s" % error)
        finally:
            _close_socket(connection)
            try:
                self.client_sockets.remove(connection)
            except ValueError:
                pass

    def _send(self, connection, text):
        connection.sendall(text.encode("utf-8"))

    # -- Dispatch to Live's main thread -------------------------------------

    def _process(self, request):
        """The encoded reply to one request, or None when the script was
        unloaded while the request waited."""
        kind = request.get("type", "")
        params = request.get("params") or {}
        handler = self.COMMANDS.get(kind) if isinstance(kind, str) else None
        if handler is None:
            return _encode(_error("Unknown command: %s" % (kind,)))
        if not isinstance(params, dict):
            return _encode(_error("params must be an object"))
        if kind in ("ping", "hello"):
            # Answered here, so they answer while a dialog blocks Live.
            try:
                return _encode({"status": "success", "result": handler(self, params)})
            except Exception as error:
                self._log_failure(kind, error)
                return _encode(_error(_error_text(error)))
        replies = queue.Queue(1)
        cancelled = threading.Event()

        def job():
            if not cancelled.is_set():
                replies.put(self._run_command(kind, handler, params))

        if threading.current_thread() is self._main_thread:
            job()
        else:
            try:
                self.schedule_message(SCHEDULE_DELAY_TICKS, job)
            except Exception as error:
                self._log_failure(kind, error)
                return _encode(_error(_error_text(error)))
        deadline = time.monotonic() + COMMAND_TIMEOUT_S
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                break
            try:
                return replies.get(timeout=min(remaining, REPLY_POLL_S))
            except queue.Empty:
                if not self.running:
                    cancelled.set()
                    return None
        cancelled.set()  # a job not yet started will not run
        try:
            return replies.get_nowait()
        except queue.Empty:
            return _encode(_error(TIMEOUT_MESSAGE))

    def _run_command(self, kind, handler, params):
        """One command on Live's main thread: one undo step unless it only
        reads, the epoch in its result, the reply written here so that nothing
        of Live's leaves this thread."""
        try:
            song = self._song
            grouped = not kind.startswith(UNGROUPED_PREFIXES) and \
                callable(_prop(song, "begin_undo_step", None))
            self._snapshot_tracks()
            if grouped:
                song.begin_undo_step()
            try:
                result = handler(self, params)
            finally:
                if grouped:
                    song.end_undo_step()
            self._snapshot_tracks()
            if isinstance(result, dict) and "track_epoch" not in result:
                result["track_epoch"] = self._epoch
            return _encode({"status": "success", "result": result})
        except Exception as error:
            self._log_failure(kind, error)
            return _encode(_error(_error_text(error)))

    def _log_failure(self, kind, error):
        self.log_message("TessivaLive %s failed: %s\n%s"
                         % (kind, _error_text(error), traceback.format_exc()))

    # -- Track epochs --------------------------------------------------------

    def _snapshot_tracks(self):
        """Raises the epoch when tracks were added, deleted or moved since the
        newest snapshot; a rename only refreshes it."""
        try:
            snapshot = [(_prop(track, "_live_ptr", None), str(track.name))
                        for track in self._song.tracks]
        except Exception:
            return
        if self._epochs:
            newest = self._epochs[-1][1]
            if _same_track_list(newest, snapshot):
                if newest != snapshot:
                    self._epochs[-1] = (self._epoch, snapshot)
                return
        self._epoch += 1
        self._epochs.append((self._epoch, snapshot))
        del self._epochs[:-MAX_EPOCHS]

    def _follow_index(self, old, index):
        """Where the track at index of an older snapshot is now, or None."""
        pointer, name = old[index]
        newest = self._epochs[-1][1]
        if pointer is not None:
            for position, (other, _) in enumerate(newest):
                if other == pointer:
                    return position
            if any(other is not None for other, _ in newest):
                return None  # its identity is known and gone: never a namesake
        occurrence = sum(1 for _, other in old[:index] if other == name)
        positions = [position for position, (_, other) in enumerate(newest) if other == name]
        return positions[occurrence] if occurrence < len(positions) else None

    # -- Shared lookups ------------------------------------------------------
    #
    # Indices are checked against their range: Python's negative indices would
    # otherwise quietly address a track or device counted from the end.

    def _track(self, params):
        song = self._song
        if params.get("return_index") is not None:
            index = _to_int(params["return_index"], "return_index")
            returns = song.return_tracks
            if not 0 <= index < len(returns):
                raise LookupError("Return track %d does not exist" % index)
            return returns[index]
        index = _int_arg(params, "track_index", 0)
        if index == -1:
            return song.master_track
        tracks = song.tracks
        if not 0 <= index < len(tracks):
            raise LookupError("Track %d does not exist" % index)
        return tracks[index]

    def _device(self, params):
        """(track, device): device_index in the track's chain, then each
        [chain index, device index] pair of chain_path."""
        track = self._track(params)
        index = _int_arg(params, "device_index", 0)
        devices = track.devices
        if not 0 <= index < len(devices):
            raise LookupError("Device %d does not exist on %s" % (index, track.name))
        device = devices[index]
        path = params.get("chain_path") or []
        if not isinstance(path, list):
            raise ValueError("chain_path must be a list of [chain index, device index] pairs")
        for step in path:
            if not isinstance(step, list) or len(step) != 2:
                raise ValueError("chain_path must be a list of [chain index, device index] pairs")
            chain_index = _to_int(step[0], "chain index")
            device_index = _to_int(step[1], "device index")
            chains = _prop(device, "chains", [])
            if not 0 <= chain_index < len(chains):
                raise LookupError("%s has no chain %d" % (device.name, chain_index))
            chain = chains[chain_index]
            chain_devices = chain.devices
            if not 0 <= device_index < len(chain_devices):
                raise LookupError("Chain %s of %s has no device %d"
                                  % (chain.name, device.name, device_index))
            device = chain_devices[device_index]
        return track, device

    def _clip_slot(self, params):
        """(track, slot) of clip_index on the addressed track."""
        track = self._track(params)
        index = _int_arg(params, "clip_index", 0)
        slots = track.clip_slots
        if not 0 <= index < len(slots):
            raise LookupError("Clip slot %d does not exist on %s" % (index, track.name))
        return track, slots[index]

    def _clip(self, params):
        """(track, clip) of a filled session slot."""
        track, slot = self._clip_slot(params)
        if not slot.has_clip:
            raise LookupError("Slot %d on %s has no clip"
                              % (_int_arg(params, "clip_index", 0), track.name))
        return track, slot.clip

    def _any_clip(self, params):
        """(track, clip): the arrangement clip at start when start is given
        without clip_index, else the session clip."""
        if params.get("start") is not None and params.get("clip_index") is None:
            track = self._track(params)
            start = _float_arg(params, "start", 0.0)
            clip = _arrangement_clip_at(track, start)
            if clip is None:
                raise LookupError("No clip starts at %.1f on %s" % (start, track.name))
            return track, clip
        return self._clip(params)

    # -----------------------------------------------------------------------
    # Link commands: hello, ping and remap_tracks
    # -----------------------------------------------------------------------

    def _hello(self, params):
        return {
            "bridge": "TessivaLive",
            "version": BRIDGE_VERSION,
            "port": PORT,
            "live_version": self._live_version_text,
        }

    def _ping(self, params):
        return {"pong": True, "time": time.time()}

    def _remap_tracks(self, params):
        """Follows track indices read at seen_epoch to where those tracks are now."""
        self._snapshot_tracks()
        current = self._epoch
        seen = _int_arg(params, "seen_epoch", current)
        given = params.get("indices")
        if given is None:
            given = []
        if not isinstance(given, list):
            raise ValueError("indices must be a list of track indices")
        # null stands for a track an earlier remap found deleted
        indices = [None if i is None else _to_int(i, "indices") for i in given]
        if seen == current:
            return {"epoch": current, "indices": indices, "moves": []}
        old = None
        for epoch, snapshot in self._epochs:
            if epoch == seen:
                old = snapshot
        if old is None:
            return {"epoch": current, "indices": indices, "moves": [], "unknown_epoch": True}
        followed = []
        moves = []
        for index in indices:
            if index is None or not 0 <= index < len(old):
                followed.append(index)
                continue
            position = self._follow_index(old, index)
            followed.append(position)
            name = old[index][1]
            if position is None:
                moves.append("%s (track_index %d when the set was read) has been deleted"
                             % (name, index))
            elif position != index:
                moves.append("%s was track_index %d when the set was read and is %d now"
                             % (name, index, position))
        return {"epoch": current, "indices": followed, "moves": moves}

    LINK_COMMANDS = {
        "hello": _hello,
        "ping": _ping,
        "remap_tracks": _remap_tracks,
    }

    # -----------------------------------------------------------------------
    # Session, transport and mixer commands: the set as a whole, its tracks,
    # meters and scenes, the mixer and the transport
    # -----------------------------------------------------------------------

    def _get_session_info(self, params):
        song = self._song
        return {
            "live_version": _live_version(),
            "tempo": float(song.tempo),
            "signature_numerator": int(song.signature_numerator),
            "signature_denominator": int(song.signature_denominator),
            "is_playing": bool(song.is_playing),
            "current_song_time": float(song.current_song_time),
            "song_length": float(_prop(song, "song_length", 0.0)),
            "loop": bool(_prop(song, "loop", False)),
            "loop_start": float(_prop(song, "loop_start", 0.0)),
            "loop_length": float(_prop(song, "loop_length", 0.0)),
            "track_count": len(song.tracks),
            "return_track_count": len(song.return_tracks),
            "scene_count": len(song.scenes),
            "root_note": _plain(_prop(song, "root_note", None)),
            "scale_name": _plain(_prop(song, "scale_name", None)),
            "swing_amount": _plain(_prop(song, "swing_amount", None)),
            "can_undo": bool(_prop(song, "can_undo", False)),
            "tuning": _tuning_name(song),
        }

    def _get_tracks(self, params):
        song = self._song
        return {
            "tracks": [_describe_track(i, t, "track") for i, t in enumerate(song.tracks)],
            "returns": [_describe_track(i, t, "return")
                        for i, t in enumerate(song.return_tracks)],
            "master": _describe_track(-1, song.master_track, "master"),
        }

    def _get_track_meters(self, params):
        track = self._track(params)
        return {
            "track": str(track.name),
            "left": _meter(track, "output_meter_left"),
            "right": _meter(track, "output_meter_right"),
            "peak": _meter(track, "output_meter_level"),
        }

    def _get_all_meters(self, params):
        song = self._song
        return {
            "tracks": _levels(song.tracks),
            "returns": _levels(song.return_tracks),
            "master": _meter(song.master_track, "output_meter_level"),
            "is_playing": bool(song.is_playing),
        }

    def _get_routing(self, params):
        song = self._song
        returns = list(song.return_tracks)
        names = [str(_prop(track, "name", "")) for track in returns]
        return {
            "tracks": [_describe_routing(i, t, "track", names)
                       for i, t in enumerate(song.tracks)],
            "returns": [_describe_routing(i, t, "return", names) for i, t in enumerate(returns)],
            "master": _describe_routing(-1, song.master_track, "master", names),
        }

    def _get_scenes(self, params):
        return {"scenes": [_describe_scene(i, s) for i, s in enumerate(self._song.scenes)]}

    def _set_track_name(self, params):
        name = str(_required(params, "name"))
        track = self._track(params)
        track.name = name
        result = {"track_index": _int_arg(params, "track_index", 0), "name": str(track.name)}
        if params.get("return_index") is not None:
            # track_index alone would name a track that was not renamed
            result["return_index"] = _to_int(params["return_index"], "return_index")
        return result

    def _set_track_mute(self, params):
        mute = _flag_arg(params, "mute", True)
        track = self._track(params)
        track.mute = mute
        return {"track": str(track.name), "muted": bool(track.mute)}

    def _set_track_solo(self, params):
        solo = _flag_arg(params, "solo", True)
        track = self._track(params)
        track.solo = solo
        return {"track": str(track.name), "soloed": bool(track.solo)}

    def _set_track_volume(self, params):
        track = self._track(params)
        fader = track.mixer_device.volume
        fader.value = _aimed_value(fader, params, 0.85)
        value, display = _value_and_display(fader)
        return {"track": str(track.name), "value": value, "display": display}

    def _set_track_pan(self, params):
        pan = _clamp(_float_arg(params, "pan", 0.0), -1.0, 1.0)
        track = self._track(params)
        panning = track.mixer_device.panning
        panning.value = pan
        return {"track": str(track.name), "pan": float(panning.value)}

    def _set_send(self, params):
        track = self._track(params)
        index = _int_arg(params, "send_index", 0)
        sends = track.mixer_device.sends
        if not 0 <= index < len(sends):
            raise LookupError("%s has no send %d" % (track.name, index))
        send = sends[index]
        send.value = _aimed_value(send, params, 0.0)
        value, display = _value_and_display(send)
        return {"track": str(track.name), "send": index, "value": value, "display": display}

    def _set_mixer_extras(self, params):
        """Crossfade assign, pan mode, split-stereo pans, and on Main the
        crossfader and cue level. Everything is read and checked before the
        first change, so a refused value leaves the mixer as it was."""
        track = self._track(params)
        mixer = track.mixer_device
        crossfade = None
        if params.get("crossfade") is not None:
            text = str(params["crossfade"])
            crossfade = CROSSFADE.get(text.strip().lower())
            if crossfade is None:
                raise ValueError(text)
        pan_mode = None
        if params.get("pan_mode") is not None:
            split_text = str(params["pan_mode"]).strip().lower().startswith("split")
            pan_mode = _PANNING_SPLIT if split_text else _PANNING_STEREO
        splits = []
        for key, member in (("split_left", "left_split_stereo"),
                            ("split_right", "right_split_stereo")):
            value = _float_arg(params, key, None)
            if value is not None:
                splits.append((getattr(mixer, member), value))
        levels = []
        crossfader = _float_arg(params, "crossfader", None)
        if crossfader is not None:
            parameter = _prop(mixer, "crossfader", None)
            if parameter is None:
                raise LookupError("The crossfader is on Main (track_index -1)")
            levels.append((parameter, _clamp(crossfader, float(parameter.min),
                                             float(parameter.max))))
        cue_db = _float_arg(params, "cue_db", None)
        if cue_db is not None:
            parameter = _prop(mixer, "cue_volume", None)
            if parameter is None:
                raise LookupError("The cue level is on Main (track_index -1)")
            levels.append((parameter, _value_for_db(parameter, cue_db)))

        if crossfade is not None:
            mixer.crossfade_assign = crossfade
        if pan_mode is not None:
            mixer.panning_mode = pan_mode
        for parameter, value in splits:
            if int(mixer.panning_mode) != _PANNING_SPLIT:
                mixer.panning_mode = _PANNING_SPLIT
            parameter.value = _clamp(value, float(parameter.min), float(parameter.max))
        for parameter, value in levels:
            parameter.value = value
        return self._mixer_extras(track, mixer)

    def _mixer_extras(self, track, mixer):
        result = {"track": str(track.name)}
        assign = _prop(mixer, "crossfade_assign", None)
        if assign is not None:
            try:
                result["crossfade"] = _CROSSFADE_NAMES.get(int(assign), "none")
            except Exception:
                result["crossfade"] = "none"
        try:
            split = int(_prop(mixer, "panning_mode", _PANNING_STEREO)) == _PANNING_SPLIT
        except Exception:
            split = False
        result["pan_mode"] = "split" if split else "stereo"
        if split:
            result["split"] = [float(mixer.left_split_stereo.value),
                               float(mixer.right_split_stereo.value)]
        for member in ("crossfader", "cue_volume"):
            parameter = _prop(mixer, member, None)
            if parameter is not None:
                value, display = _value_and_display(parameter)
                result[member] = {"value": value, "display": display}
        return result

    def _set_tempo(self, params):
        tempo = _to_float(_required(params, "tempo"), "tempo")
        low, high = TEMPO_RANGE
        if not low <= tempo <= high:
            raise ValueError("Tempo %g is outside Live's %g to %g BPM" % (tempo, low, high))
        song = self._song
        song.tempo = tempo
        return {"tempo": float(song.tempo)}

    def _set_loop(self, params):
        on = _flag_arg(params, "on", None)
        start = _float_arg(params, "start", None)
        length = _float_arg(params, "length", None)
        if start is not None and start < 0:
            raise ValueError("The loop cannot start before beat 0 (start %g)" % start)
        if length is not None and length <= 0:
            raise ValueError("The loop must be longer than 0 beats (length %g)" % length)
        song = self._song
        if on is not None:
            song.loop = on
        if start is not None:
            song.loop_start = start
        if length is not None:
            song.loop_length = length
        return {"on": bool(song.loop), "start": float(song.loop_start),
                "length": float(song.loop_length)}

    def _fire_scene(self, params):
        index = _int_arg(params, "scene_index", 0)
        scenes = self._song.scenes
        if not 0 <= index < len(scenes):
            raise LookupError("Scene %d does not exist" % index)
        scene = scenes[index]
        scene.fire()
        return {"scene_index": index, "name": str(_prop(scene, "name", ""))}

    def _stop_all_clips(self, params):
        self._song.stop_all_clips()
        return {"stopped": True}

    def _start_playback(self, params):
        self._song.start_playing()
        return {"playing": True}

    def _stop_playback(self, params):
        self._song.stop_playing()
        return {"playing": False}

    def _play_from(self, params):
        """Plays on from beats, or from where the play position is. Live's start
        playing would go back to its start marker instead."""
        song = self._song
        beats = _float_arg(params, "beats", None)
        if beats is not None:
            beats = max(0.0, beats)
            self._move_play_position(beats)
        start = beats if beats is not None else float(song.current_song_time)
        if not song.is_playing:
            song.continue_playing()
        return {"playing": True, "from": start}

    def _set_song_time(self, params):
        self._move_play_position(max(0.0, _float_arg(params, "beats", 0.0)))
        return {"current_song_time": float(self._song.current_song_time)}

    def _move_play_position(self, beats):
        """While stopped the start marker moves too, as when the user clicks
        the timeline: start_playback then plays from here, not from an old
        marker. Lives before 11.1.5 have no marker to move."""
        song = self._song
        song.current_song_time = beats
        if not song.is_playing and _prop(song, "start_time", None) is not None:
            song.start_time = beats

    SESSION_COMMANDS = {
        "get_session_info": _get_session_info,
        "get_tracks": _get_tracks,
        "get_track_meters": _get_track_meters,
        "get_all_meters": _get_all_meters,
        "get_routing": _get_routing,
        "get_scenes": _get_scenes,
        "set_track_name": _set_track_name,
        "set_track_mute": _set_track_mute,
        "set_track_solo": _set_track_solo,
        "set_track_volume": _set_track_volume,
        "set_track_pan": _set_track_pan,
        "set_send": _set_send,
        "set_mixer_extras": _set_mixer_extras,
        "set_tempo": _set_tempo,
        "set_loop": _set_loop,
        "fire_scene": _fire_scene,
        "stop_all_clips": _stop_all_clips,
        "start_playback": _start_playback,
        "stop_playback": _stop_playback,
        "play_from": _play_from,
        "set_song_time": _set_song_time,
    }

    # -----------------------------------------------------------------------
    # The command table: every family's table, merged
    # -----------------------------------------------------------------------

    COMMANDS = _merge_tables(LINK_COMMANDS, SESSION_COMMANDS)
