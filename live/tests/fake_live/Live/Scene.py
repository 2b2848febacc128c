"""Live.Scene: a row of session slots, with its own tempo and signature
(Live 11.0.5 and later)."""

from . import _runtime
from ._runtime import LiveObject, member_since, settable

_OWN_TEMPO = (11, 0, 5)


class Scene(LiveObject):
    def __init__(self, name="", tempo=None, signature=None, color=0x888888):
        LiveObject.__init__(self)
        self._name = name
        self._color = color
        self._color_index = 0
        self._tempo = -1.0 if tempo is None else float(tempo)
        self._tempo_enabled = tempo is not None
        self._time_signature_numerator = -1 if signature is None else int(signature[0])
        self._time_signature_denominator = -1 if signature is None else int(signature[1])
        self._time_signature_enabled = signature is not None
        self._fired = 0
        self._song = None

    name = settable("name", _runtime.as_text)
    color = settable("color", _runtime.as_colour)
    color_index = settable("color_index", _runtime.as_colour_index)
    tempo = member_since(_OWN_TEMPO, settable(
        "tempo", _runtime.ranged(_runtime.as_float, 20.0, 999.0, "Tempo")))
    tempo_enabled = member_since(_OWN_TEMPO, settable("tempo_enabled", _runtime.as_bool))
    time_signature_numerator = member_since(
        _OWN_TEMPO, settable("time_signature_numerator", _runtime.as_numerator))
    time_signature_denominator = member_since(
        _OWN_TEMPO, settable("time_signature_denominator", _runtime.as_denominator))
    time_signature_enabled = member_since(
        _OWN_TEMPO, settable("time_signature_enabled", _runtime.as_bool))

    def fire(self, force_legato=False, can_select_scene_on_launch=True):
        self._fired += 1
        if self._song is not None:
            self._song._launch_scene(self)
