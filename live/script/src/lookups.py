# ---------------------------------------------------------------------------
# Shared lookups: tracks, devices, clip slots and clips named by a request
# ---------------------------------------------------------------------------

class SharedLookups(object):

    # -- Shared lookups ------------------------------------------------------
    #
    # Indices are checked against their range: Python's negative indices would
    # otherwise quietly address a track or device counted from the end.

    def _track(self, params):
        song = self._song
        if params.get("return_index") is not None:
            index = _index_value(params["return_index"], "return_index")
            returns = song.return_tracks
            if not 0 <= index < len(returns):
                raise LookupError("Return track %d does not exist" % index)
            return returns[index]
        index = _index_arg(params, "track_index", 0)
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
        index = _index_arg(params, "device_index", 0)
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
            chain_index = _index_value(step[0], "chain index")
            device_index = _index_value(step[1], "device index")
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
        index = _index_arg(params, "clip_index", 0)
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
