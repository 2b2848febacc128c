# ---------------------------------------------------------------------------
# Clip settings: loop and markers, launch, pitch, warp, gain and the rest;
# Live's own quantise, crop and loop doubling
# ---------------------------------------------------------------------------

_FLAG = "flag"
_NUMBER = "number"
_INTEGER = "integer"
CLIP_PROPERTIES = (
    ("muted", _FLAG), ("color_index", _INTEGER), ("looping", _FLAG),
    ("loop_start", _NUMBER), ("loop_end", _NUMBER), ("start_marker", _NUMBER),
    ("end_marker", _NUMBER), ("launch_mode", _INTEGER), ("launch_quantization", _INTEGER),
    ("legato", _FLAG), ("velocity_amount", _NUMBER), ("pitch_coarse", _INTEGER),
    ("pitch_fine", _NUMBER), ("warping", _FLAG), ("warp_mode", _INTEGER),
    ("signature_numerator", _INTEGER), ("signature_denominator", _INTEGER), ("gain", _NUMBER),
    ("ram_mode", _FLAG),
)
_CLIP_PROPERTY_KINDS = dict(CLIP_PROPERTIES)
# Live's ranges, checked before the first write so a refusal changes nothing.
_CLIP_RANGES = {"color_index": (0, 69), "launch_mode": (0, 3), "launch_quantization": (0, 14),
                "velocity_amount": (0.0, 1.0), "pitch_coarse": (-48, 48),
                "pitch_fine": (-50.0, 50.0), "signature_numerator": (1, 99),
                "signature_denominator": (1, 16), "gain": (0.0, 1.0)}
_AUDIO_ONLY = ("gain", "pitch_coarse", "pitch_fine", "warping", "warp_mode", "ram_mode")
_PAIRS = {"loop_start": "loop_end", "start_marker": "end_marker"}
_SECONDS = {"loop_end": "loop_start", "end_marker": "start_marker"}
CLIP_INFO = (
    "name", "length", "start_time", "end_time", "is_audio_clip", "is_arrangement_clip",
    "is_take_lane_clip", "file_path", "gain", "gain_display_string", "ram_mode",
    "sample_length", "sample_rate", "has_envelopes", "is_playing", "is_recording",
    "playing_position", "warping", "warp_mode", "available_warp_modes", "muted", "looping",
    "loop_start", "loop_end", "start_marker", "end_marker", "launch_mode",
    "launch_quantization", "legato", "velocity_amount", "pitch_coarse", "pitch_fine",
    "signature_numerator", "signature_denominator", "color_index",
)
QUANTIZE = {"1/4": 1, "1/8": 2, "1/8t": 3, "1/8+t": 4, "1/16": 5, "1/16t": 6, "1/16+t": 7,
            "1/32": 8}
_QUANTIZE_ORDER = ("1/4", "1/8", "1/8t", "1/8+t", "1/16", "1/16t", "1/16+t", "1/32")
GAIN_STEPS = 30
_ABSENT = object()
# What a rebuilt copy of a clip must keep, read and written in this order.
_CARRIED = ("looping", "loop_start", "loop_end", "start_marker", "end_marker", "color",
            "muted", "signature_numerator", "signature_denominator", "groove")


def _converted(key, value):
    kind = _CLIP_PROPERTY_KINDS[key]
    if kind == _FLAG:
        return _to_flag(value, key)
    if kind == _NUMBER:
        return _to_float(value, key)
    return _to_int(value, key)


def _check_ranges(values):
    for key, value in values.items():
        if key in _CLIP_RANGES:
            low, high = _CLIP_RANGES[key]
            if not low <= value <= high:
                raise ValueError("%s %g is outside %g to %g" % (key, value, low, high))
    denominator = values.get("signature_denominator")
    if denominator is not None and denominator & (denominator - 1):
        raise ValueError("signature_denominator %d is not 1, 2, 4, 8 or 16" % denominator)


def _check_against_clip(clip, values):
    """What the clip's own state refuses: audio settings on a MIDI clip, a
    start at or beyond the end that stays, an end at or before the start."""
    if not _prop(clip, "is_audio_clip", False):
        for key in _AUDIO_ONLY:
            if key in values:
                raise ValueError("%s is a MIDI clip; %s is an audio-clip setting"
                                 % (clip.name, key))
    for first, second in _PAIRS.items():
        if first in values and second in values:
            continue
        if first in values:
            end = float(_prop(clip, second, 0.0) or 0.0)
            if values[first] >= end:
                raise ValueError("%s %g must lie before %s %g" % (first, values[first], second, end))
        elif second in values:
            start = float(_prop(clip, first, 0.0) or 0.0)
            if values[second] <= start:
                raise ValueError("%s %g must lie after %s %g"
                                 % (second, values[second], first, start))


def _write_pair(clip, first_key, second_key, first, second):
    """A start and end written so that start < end holds after each write:
    the end first when the new start lies at or beyond the current end."""
    if first is not None and second is not None and \
            first >= float(_prop(clip, second_key, 0.0) or 0.0):
        setattr(clip, second_key, second)
        setattr(clip, first_key, first)
        return
    if first is not None:
        setattr(clip, first_key, first)
    if second is not None:
        setattr(clip, second_key, second)


def _carried_settings(clip):
    return dict((key, _prop(clip, key, _ABSENT)) for key in _CARRIED)


def _carry_settings(clip, settings):
    """Gives clip the settings another clip had (those that could be read)."""
    given = dict((k, v) for k, v in settings.items() if v is not _ABSENT)
    _write_pair(clip, "loop_start", "loop_end", given.get("loop_start"), given.get("loop_end"))
    _write_pair(clip, "start_marker", "end_marker", given.get("start_marker"),
                given.get("end_marker"))
    for key in ("looping", "color", "muted", "signature_numerator", "signature_denominator",
                "groove"):
        if key in given and (key != "groove" or given[key] is not None):
            setattr(clip, key, given[key])


def _info_value(value):
    if isinstance(value, (str, bytes)) or not hasattr(value, "__iter__"):
        return _plain(value)
    return [_plain(item) for item in value]


class ClipSettingsCommands(object):

    def _set_clip_properties(self, params):
        properties = params.get("properties") or {}
        if not isinstance(properties, dict):
            raise ValueError("properties must be an object")
        properties = dict(properties)
        gain_db = properties.pop("gain_db", None)
        unknown = [key for key in properties if key not in _CLIP_PROPERTY_KINDS]
        if unknown:
            raise ValueError("Unknown clip properties: %s (known: %s)"
                             % (", ".join(unknown), ", ".join(k for k, _ in CLIP_PROPERTIES)))
        values = dict((key, _converted(key, value)) for key, value in properties.items())
        gain_target = None if gain_db is None else _to_float(gain_db, "gain_db")
        for first, second in _PAIRS.items():
            if first in values and second in values and values[first] >= values[second]:
                raise ValueError("%s %g must lie before %s %g"
                                 % (first, values[first], second, values[second]))
        _check_ranges(values)
        track, clip = self._any_clip(params)
        _check_against_clip(clip, values)
        if "warp_mode" in values:
            available = _prop(clip, "available_warp_modes", None)
            if available is not None:
                numbers = [int(mode) for mode in available]
                if values["warp_mode"] not in numbers:
                    raise ValueError("Warp mode %s is not available on this clip (available: %s)"
                                     % (values["warp_mode"], numbers))
        if gain_target is not None and not _prop(clip, "is_audio_clip", False):
            raise ValueError("%s is a MIDI clip; gain is an audio-clip setting" % clip.name)
        for key, _ in CLIP_PROPERTIES:
            if key not in values or key in _SECONDS and _SECONDS[key] in values:
                continue
            if key in _PAIRS:
                _write_pair(clip, key, _PAIRS[key], values[key], values.get(_PAIRS[key]))
            else:
                setattr(clip, key, values[key])
        result = {"track": str(track.name), "clip": str(clip.name),
                  "properties": dict((key, _plain(_prop(clip, key, None))) for key in properties)}
        if gain_target is not None:
            result["gain"] = self._aim_gain(clip, gain_target)
        return result

    def _aim_gain(self, clip, target_db):
        """Bisects the clip gain until Live's display reads target_db."""
        low, high = 0.0, 1.0
        for _ in range(GAIN_STEPS):
            middle = (low + high) / 2.0
            clip.gain = middle
            shown = _number_in(clip.gain_display_string)
            if shown is None:
                break
            if shown < target_db:
                low = middle
            else:
                high = middle
        return {"value": float(clip.gain), "display": str(clip.gain_display_string)}

    def _get_clip_info(self, params):
        track, clip = self._any_clip(params)
        result = {"track": str(track.name)}
        for key in CLIP_INFO:
            value = _prop(clip, key, _ABSENT)
            if value is not _ABSENT:
                result[key] = _info_value(value)
        groove = _prop(clip, "groove", None)
        if groove is not None:
            result["groove"] = str(_prop(groove, "name", ""))
        return result

    def _quantize_clip(self, params):
        grid = _text_arg(params, "grid", "1/16").strip().lower()
        if grid not in QUANTIZE:
            raise ValueError("grid is one of %s" % ", ".join(_QUANTIZE_ORDER))
        amount = _clamp(_float_arg(params, "amount", 1.0), 0.0, 1.0)
        track, clip = self._any_clip(params)
        number = QUANTIZE[grid]
        members = _prop(_prop(Live.Song, "RecordingQuantization", None), "values", None)
        try:
            value = members[number] if members is not None else number
        except Exception:
            value = number
        clip.quantize(value, amount)
        return {"track": str(track.name), "clip": str(clip.name), "grid": grid}

    def _crop_clip(self, params):
        track, clip = self._any_clip(params)
        how = "crop"
        try:
            clip.crop()
        except Exception:
            # Live refuses to crop arrangement audio clips: trim the loop to the markers.
            if not _prop(clip, "is_arrangement_clip", False) or _prop(clip, "looping", True):
                raise
            _write_pair(clip, "loop_start", "loop_end", float(clip.start_marker),
                        float(clip.end_marker))
            how = "trimmed to its markers"
        return {"track": str(track.name), "clip": str(clip.name), "length": float(clip.length),
                "how": how}

    def _duplicate_loop(self, params):
        track, clip = self._any_clip(params)
        clip.duplicate_loop()
        return {"track": str(track.name), "clip": str(clip.name), "length": float(clip.length)}

    CLIP_SETTINGS_COMMANDS = {
        "set_clip_properties": _set_clip_properties,
        "get_clip_info": _get_clip_info,
        "quantize_clip": _quantize_clip,
        "crop_clip": _crop_clip,
        "duplicate_loop": _duplicate_loop,
    }
