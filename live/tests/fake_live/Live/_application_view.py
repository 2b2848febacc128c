"""Live.Application.Application.View: which views Live shows, and the zoom
and scroll a script may ask of them. The fake remembers what was asked."""

from . import _runtime
from ._runtime import LiveObject

MAIN_VIEWS = ("Browser", "Arranger", "Session", "Detail", "Detail/Clip", "Detail/DeviceChain")
_SCROLLING = ("Arranger", "Browser", "Session", "Detail/DeviceChain")
_ZOOMING = ("Arranger", "Session")


class NavDirection(object):
    up = 0
    down = 1
    left = 2
    right = 3


def _view_name(name):
    name = _runtime.as_text(name)
    if name != " " and name not in MAIN_VIEWS:
        raise RuntimeError("Unknown view: %s" % name)
    return name


class View(LiveObject):
    NavDirection = NavDirection

    def __init__(self):
        LiveObject.__init__(self)
        self._focused_document_view = "Session"
        self._focused = None
        self._shown = []   # every show_view and focus_view asked, in order
        self._moves = []   # (operation, direction, view, modifier) that acted

    @property
    def focused_document_view(self):
        return self._focused_document_view

    def available_main_views(self):
        return list(MAIN_VIEWS)

    def show_view(self, name):
        name = _view_name(name)
        self._shown.append(name)
        if name in ("Arranger", "Session"):
            self._focused_document_view = name

    def hide_view(self, name):
        _view_name(name)

    def focus_view(self, name):
        self.show_view(name)
        self._focused = name

    def is_view_visible(self, identifier, main_window_only=True):
        return identifier in self._shown

    def _move(self, operation, direction, view_name, modifier_pressed, acting):
        direction = _runtime.as_int(direction)
        if direction not in (0, 1, 2, 3):
            raise ValueError("Invalid NavDirection")
        view_name = _view_name(view_name)
        modifier_pressed = _runtime.as_bool(modifier_pressed)
        if view_name in acting:  # elsewhere Live silently does nothing
            self._moves.append((operation, direction, view_name, modifier_pressed))

    def scroll_view(self, direction, view_name, modifier_pressed):
        self._move("scroll", direction, view_name, modifier_pressed, _SCROLLING)

    def zoom_view(self, direction, view_name, modifier_pressed):
        self._move("zoom", direction, view_name, modifier_pressed, _ZOOMING)
