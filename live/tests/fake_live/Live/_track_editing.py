"""What a track offers for editing the set besides its routing (in
_routing.py): a rack's chains shown in the session view, and jumping within
the running session clip."""

from . import _runtime


class TrackEditing(object):
    """Mixed into Track."""

    _is_showing_chains = False

    @property
    def can_show_chains(self):
        return any(d._can_have_chains and d._type == 1 for d in self._devices)

    def _get_showing(self):
        return self._is_showing_chains

    def _set_showing(self, value):
        value = _runtime.as_bool(value)
        if not self.can_show_chains:
            raise RuntimeError("The track has no instrument rack whose chains could show")
        old = self._is_showing_chains
        object.__setattr__(self, "_is_showing_chains", value)
        _runtime.changed("Track.is_showing_chains",
                         lambda: object.__setattr__(self, "_is_showing_chains", old),
                         lambda: object.__setattr__(self, "_is_showing_chains", value))

    is_showing_chains = property(_get_showing, _set_showing)

    def jump_in_running_session_clip(self, beats):
        beats = _runtime.as_float(beats)
        jumps = self.__dict__.setdefault("_jumps", [])
        if any(s._clip is not None and s._clip._is_playing for s in self._clip_slots):
            jumps.append(beats)  # without a running clip Live does nothing
