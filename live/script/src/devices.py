# ---------------------------------------------------------------------------
# Device, parameter and rack commands: loading effects from Live's browser,
# parameters by value or by display, racks, drum pads, plug-in presets and
# Simpler
# ---------------------------------------------------------------------------

RACK_ACTIONS = ("store_variation", "recall_variation", "recall_last_variation",
                "delete_variation", "randomize_macros", "add_macro", "remove_macro",
                "insert_chain", "copy_pad")
SIMPLER_SETTINGS = ("playback_mode", "voices", "retrigger", "slicing_playback_mode",
                    "pad_slicing")
_SIMPLER_FLAGS = ("retrigger", "pad_slicing")
SIMPLER_ACTIONS = ("crop", "reverse", "warp_as", "warp_double", "warp_half", "replace_sample")
_SAMPLE_KEYS = ("file_path", "length", "sample_rate", "warping", "warp_mode", "start_marker",
                "end_marker", "gain")
SIMPLER_NO_SAMPLE_LOADING = ("No Live lets a script load a sample into Simpler: drag the file "
                             "onto Simpler in Live, or make an audio clip of it")
BROWSER_SEARCH_DEPTH = 6  # levels below the root's children
PRESET_LIST_LIMIT = 200
DEFAULT_VISIBLE_MACROS = 8


def _find_browser_item(items, name, depth):
    """Depth first, in order: a loadable item named name, else inside it."""
    for item in items:
        if _prop(item, "is_loadable", False) and item.name == name:
            return item
        if depth < BROWSER_SEARCH_DEPTH:
            found = _find_browser_item(_prop(item, "children", []), name, depth + 1)
            if found is not None:
                return found
    return None


def _parameter_record(index, parameter):
    record = {
        "index": index,
        "name": str(parameter.name),
        "value": float(parameter.value),
        "min": float(parameter.min),
        "max": float(parameter.max),
        "quantized": bool(parameter.is_quantized),
        "enabled": bool(_prop(parameter, "is_enabled", True)),
    }
    try:
        record["display"] = str(parameter.str_for_value(parameter.value))
    except Exception:
        pass
    if record["quantized"]:
        try:
            record["items"] = [str(item) for item in parameter.value_items]
        except Exception:
            pass
    return record


def _display_text(parameter):
    try:
        return str(parameter.str_for_value(parameter.value))
    except Exception:
        return None


def _round_half_even(value):
    # Python's round() is half to even on every version the script runs on.
    return float(round(value))


def _device_on(device):
    for parameter in device.parameters:
        if parameter.name == "Device On":
            return parameter
    return None


def _require_rack(device):
    if not _prop(device, "can_have_chains", False):
        raise ValueError("%s is not a rack" % device.name)


def _require_drum_rack(device):
    if not _prop(device, "can_have_drum_pads", False):
        raise ValueError("%s is not a Drum Rack" % device.name)


def _chain_record(index, chain):
    return {
        "index": index,
        "name": str(chain.name),
        "muted": bool(_prop(chain, "mute", False)),
        "soloed": bool(_prop(chain, "solo", False)),
        "devices": [_describe_device(i, d) for i, d in enumerate(chain.devices)],
    }


def _by_display_name(options, wanted, owner_name, side, what):
    """The one routing option whose display name equals wanted, ignoring case
    (side: "sidechain", "input" or "output"; what: "type" or "channel");
    several of that name are refused, since picking one would be a guess."""
    matches = [o for o in options if str(o.display_name).lower() == str(wanted).lower()]
    if len(matches) == 1:
        return matches[0]
    names = ", ".join(str(o.display_name) for o in options)
    if not matches:
        raise LookupError("%s has no %s %s called %s (options: %s)"
                          % (owner_name, side, what, wanted, names))
    raise LookupError("%s has %d %s %s options called %s; rename the tracks so the "
                      "name is one (options: %s)"
                      % (owner_name, len(matches), side, what, wanted, names))


def _pad_chain_info(chain):
    info = {"chain": str(chain.name)}
    for key, members in (("in_note", ("in_note", "receiving_note")), ("out_note", ("out_note",)),
                         ("choke_group", ("choke_group",))):
        for member in members:
            try:
                info[key] = int(getattr(chain, member))
                break
            except Exception:
                continue
    mixer = _prop(chain, "mixer_device", None)
    if mixer is not None:
        volume_db = _volume_db(mixer.volume)
        info["volume_db"] = volume_db if volume_db is not None else round(float(mixer.volume.value), 4)
        info["pan"] = round(float(mixer.panning.value), 3)
        sends = list(_prop(mixer, "sends", []))
        if sends:
            info["sends_db"] = [_volume_db(send) for send in sends]
    return info


def _note_member(chain, names):
    """The first of names that this Live's drum chain offers, or None."""
    for name in names:
        try:
            getattr(chain, name)
            return name
        except Exception:
            continue
    return None


class DeviceCommands(object):

    def _load_device(self, params):
        track = self._track(params)
        name = _text_arg(params, "name", "EQ Eight")
        before = params.get("before_device_index")
        before = None if before is None else _index_value(before, "before_device_index")
        browser = Live.Application.get_application().browser
        item = _find_browser_item(browser.audio_effects.children, name, 0)
        if item is None:
            raise LookupError("Live's browser has no audio effect called %s" % name)
        view = self._song.view
        devices = list(track.devices)
        keys = set(k for k in (_device_key(d) for d in devices) if k is not None)

        def after_the_device_before():  # Live inserts after the selected device
            if before is not None and 0 < before <= len(devices):
                view.select_device(devices[before - 1])
            elif devices:
                view.select_device(devices[-1])

        _load_onto(self._song, browser, track, item, after_the_device_before)
        devices = list(track.devices)
        index = -1
        for position, device in enumerate(devices):
            key = _device_key(device)
            if key is not None and key not in keys:
                index = position
                break
        else:
            named = [p for p, d in enumerate(devices) if d.name == name]
            for position in named:
                if before is None or position <= before:
                    index = position
                    break
            else:
                index = named[-1] if named else -1
        return {"track": str(track.name), "device_index": index,
                "devices": [_describe_device(i, d) for i, d in enumerate(devices)]}

    def _get_device_parameters(self, params):
        track, device = self._device(params)
        return {"track": str(track.name), "device": str(device.name),
                "parameters": [_parameter_record(i, p) for i, p in enumerate(device.parameters)]}

    def _get_parameter_display(self, params):
        _, device = self._device(params)
        parameter = _parameter(device, params.get("parameter", 0))
        values = params.get("values") or []
        if not isinstance(values, list):
            raise ValueError("values must be a list of numbers")
        minimum, maximum = float(parameter.min), float(parameter.max)
        texts = []
        for value in values:
            value = _clamp(_to_float(value, "value"), minimum, maximum)
            try:
                texts.append(str(parameter.str_for_value(value)))
            except Exception:
                texts.append("%.2f" % value)
        return {"parameter": str(parameter.name), "min": minimum, "max": maximum,
                "display": texts}

    def _set_device_parameter(self, params):
        track, device = self._device(params)
        parameter = _parameter(device, params.get("parameter", 0))
        if not _prop(parameter, "is_enabled", True):
            raise ValueError("Parameter is disabled: %s" % parameter.name)
        quantized = bool(parameter.is_quantized)
        target = params.get("target_display")
        if target is not None and not quantized:
            wanted = _number_in(target) if isinstance(target, str) else _to_float(target, "target_display")
            if wanted is None:
                raise ValueError("target_display %r has no number in it" % (target,))
            value = _value_for_display(parameter, wanted)
        elif params.get("value") is not None:
            value = _to_float(params["value"], "value")
        else:
            raise ValueError("Give value or target_display for %s" % parameter.name)
        value = _clamp(value, float(parameter.min), float(parameter.max))
        if quantized:
            value = _round_half_even(value)
        parameter.value = value
        result = {"track": str(track.name), "device": str(device.name),
                  "parameter": str(parameter.name), "value": float(parameter.value)}
        display = _display_text(parameter)
        if display is not None:
            result["display"] = display
        return result

    def _set_device_enabled(self, params):
        track, device = self._device(params)
        enabled = _flag_arg(params, "enabled", True)
        switch = _device_on(device)
        if switch is not None:
            switch.value = 1.0 if enabled else 0.0
        return {"track": str(track.name), "device": str(device.name), "enabled": enabled,
                "changed": switch is not None}

    def _device_owner(self, params):
        """(track, the chain or track that holds the addressed device, index
        there): chain_path is followed, so a device inside a rack is meant."""
        track, device = self._device(params)
        if params.get("chain_path"):
            owner = device.canonical_parent
            devices = list(owner.devices)
        else:
            owner, devices = track, list(track.devices)
        index = next(i for i, d in enumerate(devices) if d == device)
        return track, owner, index

    def _delete_device(self, params):
        track, owner, index = self._device_owner(params)
        name = str(owner.devices[index].name)
        if not hasattr(owner, "delete_device"):
            raise ValueError("This version of Live cannot delete devices inside a rack from a script")
        owner.delete_device(index)
        return {"track": str(track.name), "deleted": name,
                "devices": [_describe_device(i, d) for i, d in enumerate(owner.devices)]}

    def _duplicate_device(self, params):
        track, owner, index = self._device_owner(params)
        try:
            duplicate = owner.duplicate_device
        except AttributeError:
            raise ValueError("This version of Live cannot duplicate devices from a script")
        duplicate(index)
        return {"track": str(track.name),
                "devices": [_describe_device(i, d) for i, d in enumerate(owner.devices)]}

    def _move_device(self, params):
        track, device = self._device(params)
        target = track
        if params.get("to_track_index") is not None:
            target = self._track({"track_index": params["to_track_index"]})
        to_index = params.get("to_index")
        to_index = len(target.devices) if to_index is None else _index_value(to_index, "to_index")
        if to_index < 0:
            raise ValueError("to_index must be 0 or more")
        self._song.move_device(device, target, to_index)
        return {"track": str(target.name),
                "devices": [_describe_device(i, d) for i, d in enumerate(target.devices)]}

    def _device_sidechain(self, params):
        track, device = self._device(params)
        try:
            types = list(device.available_input_routing_types)
            channels = list(device.available_input_routing_channels)
        except (AttributeError, RuntimeError):
            raise ValueError("%s on %s has no sidechain a script can route (Live's Compressor, "
                             "Gate, Glue Compressor and Auto Filter do; a plug-in's is set in Live)"
                             % (device.name, track.name))
        if params.get("input") is not None:
            device.input_routing_type = _by_display_name(types, params["input"], device.name,
                                                         "sidechain", "type")
            channels = list(device.available_input_routing_channels)
        if params.get("input_channel") is not None:
            device.input_routing_channel = _by_display_name(channels, params["input_channel"],
                                                            device.name, "sidechain", "channel")
        return {"track": str(track.name), "device": str(device.name),
                "input": str(device.input_routing_type.display_name),
                "input_channel": str(device.input_routing_channel.display_name),
                "inputs": [str(o.display_name) for o in device.available_input_routing_types],
                "channels": [str(o.display_name) for o in device.available_input_routing_channels]}

    def _get_rack(self, params):
        track, device = self._device(params)
        _require_rack(device)
        return self._rack_record(track, device)

    def _rack_record(self, track, device):
        visible = _prop(device, "visible_macro_count", 0) or DEFAULT_VISIBLE_MACROS
        macros = [{"index": i, "name": str(p.name), "value": float(p.value)}
                  for i, p in enumerate(list(device.parameters)[1:1 + int(visible)])]
        record = {"track": str(track.name), "rack": str(device.name),
                  "chains": [_chain_record(i, c) for i, c in enumerate(device.chains)],
                  "macros": macros}
        count = _prop(device, "variation_count", None)
        if count:
            record["variations"] = {
                "count": int(count),
                "selected": int(_prop(device, "selected_variation_index", -1)),
                "macros_mapped": bool(_prop(device, "has_macro_mappings", False)),
            }
        returns = list(_prop(device, "return_chains", []))
        if returns:
            record["return_chains"] = [
                {"index": i, "name": str(c.name),
                 "devices": [_describe_device(j, d) for j, d in enumerate(c.devices)]}
                for i, c in enumerate(returns)]
        return record

    def _set_chain(self, params):
        track, device = self._device(params)
        _require_rack(device)
        index = _index_arg(params, "chain_index", 0)
        chain = _checked_index(device.chains, index,
                               lambda: "%s has no chain %d" % (device.name, index))
        mute = params.get("mute")
        solo = params.get("solo")
        if mute is not None:
            chain.mute = _to_flag(mute, "mute")
        if solo is not None:
            chain.solo = _to_flag(solo, "solo")
        return {"track": str(track.name), "chain": str(chain.name), "muted": bool(chain.mute),
                "soloed": bool(chain.solo)}

    def _rack_action(self, params):
        action = params.get("action")
        if action not in RACK_ACTIONS:
            raise ValueError("action is one of %s" % ", ".join(RACK_ACTIONS))
        track, device = self._device(params)
        _require_rack(device)
        if action in ("recall_variation", "delete_variation"):
            if params.get("variation_index") is not None:
                device.selected_variation_index = _index_value(params["variation_index"],
                                                          "variation_index")
            if action == "recall_variation":
                device.recall_selected_variation()
            else:
                device.delete_selected_variation()
        elif action == "recall_last_variation":
            device.recall_last_used_variation()
        elif action == "insert_chain":
            try:
                insert = device.insert_chain
            except AttributeError:
                raise ValueError("Adding chains needs Live 12.3")
            if params.get("chain_index") is not None:
                insert(_index_value(params["chain_index"], "chain_index"))
            else:
                insert()
        elif action == "copy_pad":
            if not _prop(device, "can_have_drum_pads", False):
                raise ValueError("%s is not a Drum Rack with pads" % device.name)
            device.copy_pad(_to_int(_required(params, "from_note"), "from_note"),
                            _to_int(_required(params, "to_note"), "to_note"))
        elif action == "store_variation":
            device.store_variation()
        elif action == "randomize_macros":
            device.randomize_macros()
        elif action == "add_macro":
            device.add_macro()
        else:
            device.remove_macro()
        return self._rack_record(track, device)

    def _plugin_presets(self, params):
        track, device = self._device(params)
        presets = list(_prop(device, "presets", None) or [])
        if not presets:
            raise ValueError("%s exposes no presets to Live (only VST and AU plug-ins do)"
                             % device.name)
        if params.get("preset_index") is not None:
            device.selected_preset_index = _index_value(params["preset_index"], "preset_index")
        return {"track": str(track.name), "device": str(device.name),
                "selected": int(_prop(device, "selected_preset_index", -1)),
                "presets": [str(p) for p in presets[:PRESET_LIST_LIMIT]], "total": len(presets)}

    def _simpler(self, params):
        track, device = self._device(params)
        if _prop(device, "class_name", "") != "OriginalSimpler":
            raise ValueError("%s is not a Simpler" % device.name)
        action = params.get("action")
        if action is not None and action not in SIMPLER_ACTIONS:
            raise ValueError("action is one of %s" % ", ".join(SIMPLER_ACTIONS))
        settings = []
        for key in SIMPLER_SETTINGS:
            if params.get(key) is not None:
                convert = _to_flag if key in _SIMPLER_FLAGS else _to_int
                settings.append((device, key, convert(params[key], key)))
        beats = _float_arg(params, "beats", 4.0)
        # The action is checked before any setting is written.
        if action == "replace_sample":
            raise ValueError(SIMPLER_NO_SAMPLE_LOADING)
        if action is not None and _prop(device, "sample", None) is None:
            raise ValueError("%s holds no sample to %s" % (device.name, action.replace("_", " ")))
        if action == "warp_as" and beats <= 0:
            raise ValueError("beats %g must be above 0" % beats)

        def act():
            if action == "warp_as":
                device.warp_as(beats)
            elif action is not None:
                getattr(device, action)()  # a name of SIMPLER_ACTIONS only

        _write_all(settings, act)
        result = {"track": str(track.name), "device": str(device.name)}
        for key in SIMPLER_SETTINGS + ("multi_sample_mode",):
            value = _prop(device, key, None)
            if value is not None:
                result[key] = bool(value) if isinstance(value, bool) else int(value)
        sample = _prop(device, "sample", None)
        if sample is not None:
            described = {}
            for key in _SAMPLE_KEYS:
                value = _prop(sample, key, None)
                if value is not None:
                    described[key] = _plain(value)
            result["sample"] = described
            try:
                result["playback_beats"] = float(device.guess_playback_length())
            except Exception:
                pass
        return result

    def _get_drum_pads(self, params):
        track, device = self._device(params)
        _require_drum_rack(device)
        detail = _flag_arg(params, "detail", False)
        pads = []
        for pad in device.drum_pads:
            try:
                chains = list(pad.chains)
                if not chains:
                    continue
                record = {"note": int(pad.note), "name": str(pad.name)}
                if detail:
                    if pad.mute:
                        record["muted"] = True
                    if pad.solo:
                        record["soloed"] = True
                    record["chains"] = [_pad_chain_info(chain) for chain in chains]
            except Exception:
                continue
            pads.append(record)
        return {"track": str(track.name), "device": str(device.name), "pads": pads}

    def _set_drum_pad(self, params):
        track, device = self._device(params)
        _require_drum_rack(device)
        pad = None
        if params.get("note") is not None:
            note = _to_int(params["note"], "note")
            pad = next((p for p in device.drum_pads if int(p.note) == note), None)
            asked = note
        else:
            asked = _text_arg(params, "pad_name", "")
            pad = next((p for p in device.drum_pads
                        if list(p.chains) and str(p.name).lower() == asked.lower()), None)
        if pad is None:
            raise LookupError("No pad %s in %s" % (asked, device.name))
        changes = self._drum_pad_changes(pad, params)
        if params.get("mute") is not None:
            pad.mute = _to_flag(params["mute"], "mute")
        if params.get("solo") is not None:
            pad.solo = _to_flag(params["solo"], "solo")
        changed = []
        for label, apply in changes:
            apply()
            changed.append(label)
        result = {"track": str(track.name), "pad": str(pad.name), "note": int(pad.note),
                  "muted": bool(pad.mute), "changed": changed}
        chains = list(pad.chains)
        if chains:
            result.update(_pad_chain_info(chains[_index_arg(params, "chain_index", 0)]))
        return result

    def _drum_pad_changes(self, pad, params):
        """Every chain change, read and checked before the first is made, so a
        refused value leaves the pad as it was."""
        chains = list(pad.chains)
        if not chains:
            return []
        index = _index_arg(params, "chain_index", 0)
        chain = _checked_index(chains, index, lambda: "Pad %s has no chain %d" % (pad.name, index))
        changes = []

        def setter(obj, member, value):
            return lambda: setattr(obj, member, value)

        if params.get("name") is not None:
            name = _text_arg(params, "name", "")
            if name:
                changes.append(("name", setter(chain, "name", name)))
        if params.get("choke_group") is not None:
            group = _to_int(params["choke_group"], "choke_group")
            if not 0 <= group <= 16:
                raise ValueError("choke_group is 0 (none) or 1 to 16")
            changes.append(("choke_group", setter(chain, "choke_group", group)))
        for key, members in (("in_note", ("in_note", "receiving_note")),
                             ("out_note", ("out_note",))):
            if params.get(key) is None:
                continue
            note = _to_int(params[key], key)
            if not 0 <= note <= 127:
                raise ValueError("%s must be a MIDI note from 0 to 127" % key)
            member = _note_member(chain, members)
            if member is None:
                raise ValueError("This Live does not open a pad's %s to scripts" % key)
            changes.append((key, setter(chain, member, note)))
        mixer = _prop(chain, "mixer_device", None)
        if mixer is not None:
            if params.get("volume_db") is not None:
                value = _value_for_db(mixer.volume, _to_float(params["volume_db"], "volume_db"))
                changes.append(("volume", setter(mixer.volume, "value", value)))
            if params.get("pan") is not None:
                pan = _clamp(_to_float(params["pan"], "pan"), -1.0, 1.0)
                changes.append(("pan", setter(mixer.panning, "value", pan)))
            sends_db = params.get("sends_db")
            if sends_db is not None:
                if not isinstance(sends_db, list):
                    raise ValueError("sends_db must be a list of dB values, one per return")
                sends = list(_prop(mixer, "sends", []))
                for number, db in enumerate(sends_db):
                    if db is None or number >= len(sends):
                        continue
                    value = _value_for_db(sends[number], _to_float(db, "sends_db"))
                    changes.append(("send %d" % number, setter(sends[number], "value", value)))
        return changes

    DEVICE_COMMANDS = {
        "load_device": _load_device,
        "get_device_parameters": _get_device_parameters,
        "get_parameter_display": _get_parameter_display,
        "set_device_parameter": _set_device_parameter,
        "set_device_enabled": _set_device_enabled,
        "delete_device": _delete_device,
        "duplicate_device": _duplicate_device,
        "move_device": _move_device,
        "device_sidechain": _device_sidechain,
        "get_rack": _get_rack,
        "set_chain": _set_chain,
        "rack_action": _rack_action,
        "plugin_presets": _plugin_presets,
        "simpler": _simpler,
        "get_drum_pads": _get_drum_pads,
        "set_drum_pad": _set_drum_pad,
    }
