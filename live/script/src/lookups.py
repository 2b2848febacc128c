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
            return _checked_index(song.return_tracks, index,
                                  "Return track %d does not exist" % index)
        index = _index_arg(params, "track_index", 0)
        if index == -1:
            return song.master_track
        return _checked_index(song.tracks, index, "Track %d does not exist" % index)

    def _device(self, params):
        """(track, device): device_index in the track's chain, then each
        [chain index, device index] pair of chain_path."""
        track = self._track(params)
        index = _index_arg(params, "device_index", 0)
        device = _checked_index(track.devices, index,
                                lambda: "Device %d does not exist on %s" % (index, track.name))
        path = params.get("chain_path") or []
        if not isinstance(path, list):
            raise ValueError("chain_path must be a list of [chain index, device index] pairs")
        for step in path:
            if not isinstance(step, list) or len(step) != 2:
                raise ValueError("chain_path must be a list of [chain index, device index] pairs")
            chain_index = _index_value(step[0], "chain index")
            device_index = _index_value(step[1], "device index")
            owner = device
            chain = _checked_index(_prop(owner, "chains", []), chain_index,
                                   lambda: "%s has no chain %d" % (owner.name, chain_index))
            device = _checked_index(chain.devices, device_index,
                                    lambda: "Chain %s of %s has no device %d"
                                    % (chain.name, owner.name, device_index))
        return track, device

    def _clip_slot(self, params):
        """(track, slot) of clip_index on the addressed track."""
        track = self._track(params)
        index = _index_arg(params, "clip_index", 0)
        return track, _checked_index(
            track.clip_slots, index,
            lambda: "Clip slot %d does not exist on %s" % (index, track.name))

    def _clip(self, params):
        """(track, clip) of a filled session slot."""
        track, slot = self._clip_slot(params)
        if not slot.has_clip:
            raise LookupError("Slot %d on %s has no clip"
                              % (_index_arg(params, "clip_index", 0), track.name))
        return track, slot.clip

    def _any_clip(self, params):
        """(track, clip): the arrangement clip at start when start is given
        without clip_index, else the session clip."""
        if params.get("start") is not None and params.get("clip_index") is None:
            track = self._track(params)
            return track, _arrangement_clip_starting(track, _float_arg(params, "start", 0.0))
        return self._clip(params)
