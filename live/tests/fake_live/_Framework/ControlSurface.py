"""_Framework.ControlSurface: the base of a Remote Script's surface, as Live's
own framework behaves: scheduled messages counted in display ticks, the log
prefixed with the class name, the status bar through c_instance."""

import threading
from contextlib import contextmanager

import Live
from Live import _runtime


class ControlSurface(object):
    def __init__(self, c_instance):
        self._c_instance = c_instance
        self._scheduled = []
        self._scheduled_lock = threading.Lock()
        self._in_update_display = False
        self._disconnected = False
        self.log_message("Initializing...")

    def song(self):
        return self._c_instance.song()

    def application(self):
        return Live.Application.get_application()

    def log_message(self, *message):
        text = "(%s) %s" % (type(self).__name__, " ".join(str(part) for part in message))
        self._c_instance.log_message(text)

    def show_message(self, message):
        if _runtime.settings.version < (12, 0, 0):
            assert isinstance(message, str)
        self._c_instance.show_message(message)

    def schedule_message(self, delay_in_ticks, callback, parameter=None):
        """Runs callback after that many display ticks; outside update_display one
        tick is taken off. It gets parameter only when parameter is truthy."""
        if _runtime.settings.version < (12, 0, 0):
            assert delay_in_ticks > 0
            assert callable(callback)
        ticks = delay_in_ticks if self._in_update_display else delay_in_ticks - 1
        if self._disconnected:
            return
        with self._scheduled_lock:
            self._scheduled.append([ticks, callback, parameter])

    def update_display(self):
        with self._scheduled_lock:
            due = [task for task in self._scheduled if task[0] <= 0]
            self._scheduled = [task for task in self._scheduled if task[0] > 0]
            for task in self._scheduled:
                task[0] -= 1
        self._in_update_display = True
        failure = None
        try:
            with self.component_guard():
                for _, callback, parameter in due:
                    try:
                        if parameter:
                            callback(parameter)
                        else:
                            callback()
                    except Exception as error:  # the others still run; Live logs it
                        failure = failure or error
        finally:
            self._in_update_display = False
        if failure is not None:
            raise failure

    @contextmanager
    def component_guard(self):
        yield

    def disconnect(self):
        self._disconnected = True
        with self._scheduled_lock:
            self._scheduled = []

    def refresh_state(self):
        pass

    def build_midi_map(self, midi_map_handle):
        pass

    def receive_midi(self, midi_bytes):
        pass

    def can_lock_to_devices(self):
        return False

    def connect_script_instances(self, instantiated_scripts):
        pass
