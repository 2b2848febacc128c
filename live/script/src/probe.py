# ---------------------------------------------------------------------------
# The probe: a read-only report of what this Live lets a script do, for the
# Assistant to know its limits before it plans
# ---------------------------------------------------------------------------

NOT_IN_LIVE_API = (
    "follow actions (clip and scene)",
    "freeze and flatten (is_frozen reads only)",
    "Max for Live modulation targets",
    "drawing track automation (Tessiva records it: automate_arrangement)",
    "rendering / export (Tessiva records it: bounce)",
    "grouping tracks into a new group",
    "EQ Eight's Mode (Tessiva loads an M/S preset the producer saved)",
    "configuring a plug-in's controls (Configure in Live)",
    "MIDI CC and pitch bend in clips (only device parameters have envelopes)",
)
NO_ENVELOPE_TEST = "no MIDI arrangement clip with a device to test on"
ENVELOPE_WRITES = "direct where Live allows, else through a session copy (automatic)"
ARRANGEMENT_AUTOMATION = "recorded pass (automate_arrangement): plays the range with record punched in"


def _offers(obj, name):
    """Whether obj has the member: Live raises AttributeError for one this
    version lacks and RuntimeError for one that does not apply; neither escapes."""
    if obj is None:
        return False
    try:
        getattr(obj, name)
        return True
    except Exception:
        return False


def _first(items):
    try:
        items = list(items)
    except Exception:
        return None
    return items[0] if items else None


def _public_names(obj):
    if obj is None:
        return []
    try:
        return sorted(name for name in dir(obj) if not name.startswith("_"))
    except Exception:
        return []


def _racks(tracks):
    for track in tracks:
        pending = list(_prop(track, "devices", []))
        while pending:
            device = pending.pop(0)
            if _prop(device, "can_have_chains", False):
                return device
            for chain in _prop(device, "chains", []):
                pending.extend(_prop(chain, "devices", []))
    return None


class ProbeCommands(object):

    def _probe(self, params):
        song = self._song
        tracks = list(song.tracks)
        track = _first(tracks)
        slot = _first(_prop(track, "clip_slots", [])) if track is not None else None
        scene = _first(song.scenes)
        rack = _racks(tracks)
        conversions = _prop(Live, "Conversions", None)
        result = {
            "bridge": BRIDGE_VERSION,
            "live_version": _live_version(),
            "undo_steps": _offers(song, "begin_undo_step"),
            "capture_midi": _offers(song, "capture_midi"),
            "arrangement_midi_clips": _offers(track, "create_midi_clip"),
            "arrangement_audio_clips": _offers(track, "create_audio_clip"),
            "insert_device": _offers(track, "insert_device"),
            "session_audio_clips": _offers(slot, "create_audio_clip"),
            "audio_to_midi": _offers(conversions, "audio_to_midi_clip"),
            "song_key": _offers(song, "root_note"),
            "groove_pool": _offers(song, "groove_pool"),
            "take_lanes": _offers(track, "take_lanes"),
            "link": _offers(song, "is_ableton_link_enabled"),
            "scene_signatures": _offers(scene, "time_signature_enabled"),
            "return_tracks": _offers(song, "create_return_track"),
            "insert_chain": _offers(rack, "insert_chain") if rack is not None else
            _offers(_prop(_prop(Live, "RackDevice", None), "RackDevice", None), "insert_chain"),
            "not_in_live_api": list(NOT_IN_LIVE_API),
        }
        result.update(self._envelope_test(tracks))
        result["arrangement_envelope_writes"] = ENVELOPE_WRITES
        result["arrangement_automation"] = ARRANGEMENT_AUTOMATION
        if _flag_arg(params, "deep", False):
            clip = None
            for candidate in tracks:
                clip = _first(_prop(candidate, "arrangement_clips", []))
                if clip is not None:
                    break
            result["surface"] = {
                "song": _public_names(song),
                "track": _public_names(track),
                "clip": _public_names(clip),
                "scene": _public_names(scene),
                "mixer": _public_names(_prop(track, "mixer_device", None)),
                "master_mixer": _public_names(_prop(song.master_track, "mixer_device", None)),
            }
        return result

    def _envelope_test(self, tracks):
        """Asks, never writes: does Live show an arrangement clip's envelope?"""
        for track in tracks:
            if not _prop(track, "has_midi_input", False) or not list(_prop(track, "devices", [])):
                continue
            clip = _first(_prop(track, "arrangement_clips", []))
            if clip is None:
                continue
            try:
                envelope = clip.automation_envelope(track.mixer_device.volume)
                if envelope is not None:
                    found = "envelope exists"
                elif _offers(clip, "create_automation_envelope"):
                    found = "none yet; create_automation_envelope is available"
                else:
                    found = "unavailable"
            except Exception as error:
                found = "raises: %s" % _error_text(error)
            return {"arrangement_envelopes": found,
                    "arrangement_envelope_test": {"track": str(track.name),
                                                  "clip": str(_prop(clip, "name", ""))}}
        return {"arrangement_envelopes": NO_ENVELOPE_TEST}

    PROBE_COMMANDS = {
        "probe": _probe,
    }
