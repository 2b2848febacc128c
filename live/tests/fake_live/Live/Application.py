"""Live.Application: the running Live, its version and its open document."""

from . import _runtime
from ._application_view import View
from ._runtime import LiveObject

_application = None


class Application(LiveObject):
    View = View

    def __init__(self, document, browser=None):
        LiveObject.__init__(self)
        self._document = document
        self._browser = browser
        self._view = View()

    @property
    def browser(self):
        return self._browser

    @property
    def view(self):
        return self._view

    def get_major_version(self):
        return _runtime.settings.version[0]

    def get_minor_version(self):
        return _runtime.settings.version[1]

    def get_bugfix_version(self):
        return _runtime.settings.version[2]

    def get_version_string(self):
        if not _runtime.settings.at_least((11, 2, 10)):
            raise AttributeError("'Application' object has no attribute 'get_version_string'")
        return "%d.%d.%d" % _runtime.settings.version

    def get_document(self):
        return self._document


def _open(document, browser=None):
    """The host opens a set: the application now serves it."""
    global _application
    _application = Application(document, browser)
    return _application


def get_application():
    _runtime.check_thread(_application, "get_application")
    return _application
