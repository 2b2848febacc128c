# ---------------------------------------------------------------------------
# Link commands: hello, ping and remap_tracks
# ---------------------------------------------------------------------------

class LinkCommands(object):

    def _hello(self, params):
        return {
            "bridge": "TessivaLive",
            "version": BRIDGE_VERSION,
            "port": self.port,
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
