"""Plays Ableton Live for the Remote Script: builds a set from a JSON fixture,
loads the script from its folder as Live would (create_instance(c_instance)),
and runs Live's main thread: display ticks, scheduled messages and the user's
own actions, which arrive on a control port.

As a program (for tests that run it as a child process):

    TESSIVA_LIVE_PORT=0 python3 fake_live_host.py [--set FILE] [--script DIR]
        [--tick-ms 100] [--control-port 0]

TESSIVA_LIVE_PORT=0 lets the script bind a port the system picks (the only
race-free way); that port is then kept for reloads. A script that is not
serving once loaded fails the start at once. When everything listens it prints, one per line:

    TESSIVA_LIVE_PORT=<script port>
    TESSIVA_FAKE_CONTROL_PORT=<control port>
    ready

The control port takes one JSON object per line, {"op": ..., ...}, and answers
each with one line, {"ok": true, ...} or {"ok": false, "error": text}; the ops
are listed in control_server.py. On exit (the "quit" op) the program unloads
the script and exits 3 when anything used Live's objects off the main thread.
"""

import argparse
import importlib
import json
import os
import socket
import sys
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

from Live import _runtime  # noqa: E402
import pass_playback  # noqa: E402
import set_builder  # noqa: E402

SCRIPT_SOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "script"))
_assembled_dir = None


def default_script_dir():
    """The folder holding the assembled TessivaLive folder: the build's, when
    the build names it, else assembled from the sources once per process."""
    global _assembled_dir
    built = os.environ.get("TESSIVA_LIVE_SCRIPT_DIR")
    if built:
        return built
    if _assembled_dir is None:
        import tempfile
        sys.path.insert(0, SCRIPT_SOURCES)
        try:
            import assemble
        finally:
            sys.path.remove(SCRIPT_SOURCES)
        folder = tempfile.mkdtemp(prefix="tessiva-script-")
        assemble.write(folder)
        _assembled_dir = folder
    return _assembled_dir


DEFAULT_SET = os.path.join(HERE, "sets", "basic.json")
SCRIPT_MODULE = "TessivaLive"
BLOCKED_WAIT_S = 10.0


class CInstance(object):
    """Live's handle for one loaded script: the song, the log and the status bar."""

    def __init__(self, song):
        self._song = song
        self._lock = threading.Lock()
        self.log = []
        self.status = []

    def song(self):
        _runtime.check_thread(self._song, "c_instance.song")
        return self._song

    def log_message(self, text):
        with self._lock:
            self.log.append("RemoteScriptMessage: %s" % text)

    def log_error(self, text):
        with self._lock:
            self.log.append("RemoteScriptError: %s" % text)

    def show_message(self, text):
        with self._lock:
            self.status.append(text)

    def lines(self):
        with self._lock:
            return list(self.log), list(self.status)

    def send_midi(self, midi_event_bytes):
        pass

    def request_rebuild_midi_map(self):
        pass

    def handle(self):
        return 1

    def instance_identifier(self):
        return 0


class _Posted(object):
    """Work for the main thread, with its outcome for the thread that waits."""

    def __init__(self, fn):
        self.fn = fn
        self.done = threading.Event()
        self.cancelled = False
        self.result = None
        self.error = None

    def run(self):
        if self.cancelled:
            return
        try:
            self.result = self.fn()
        except BaseException as error:  # handed back to the caller
            self.error = error
        self.done.set()


def pin_script_port(port):
    """A reloaded script reads TESSIVA_LIVE_PORT again: from 0 it would pick
    another port, and clients keep the one they were told."""
    text = os.environ.get("TESSIVA_LIVE_PORT")
    if text is not None and text.strip() == "0":
        os.environ["TESSIVA_LIVE_PORT"] = str(port)


class FakeLiveHost(object):
    def __init__(self, fixture, script_dir=None, tick_s=0.1, control_port=0):
        self.fixture = fixture
        self.script_dir = script_dir or default_script_dir()
        self.tick_s = tick_s
        self.script_port = None
        self.song = None
        self.module = None
        self.instance = None
        self.c_instance = None
        self.main_thread = None
        self.control = None
        self._control_port = control_port
        self._cond = threading.Condition()
        self._posted = []
        self._blocked_until = None
        self._stopping = False
        self._ready = threading.Event()
        self._failure = None
        self._logs = []  # lines of instances loaded earlier

    # -- Running Live's main thread ---------------------------------------

    def run(self):
        """Opens the set, loads the script and ticks until stop(); on the
        calling thread, which becomes Live's main thread."""
        self.main_thread = threading.current_thread()
        _runtime.set_main_thread()
        try:
            self.song = set_builder.build_song(self.fixture)
            self.load_script()
            if self.instance.server is None:
                raise RuntimeError("The script is not serving: %s"
                                   % (self.c_instance.log[-1:] or ["it logged nothing"])[0])
            self.script_port = self.instance.port
            pin_script_port(self.script_port)
            from control_server import ControlServer
            self.control = ControlServer(self, self._control_port)
        except BaseException as error:
            self._failure = error
            self._ready.set()
            raise
        self._ready.set()
        next_tick = time.monotonic()
        while True:
            with self._cond:
                while not self._stopping and self._is_blocked():
                    self._cond.wait(0.02)
                if self._stopping:
                    break
                posted, self._posted = self._posted, []
            for item in posted:
                item.run()
            now = time.monotonic()
            if now >= next_tick:
                self._tick()
                next_tick = max(next_tick + self.tick_s, now)
            with self._cond:
                if not self._posted and not self._stopping:
                    self._cond.wait(max(0.0, next_tick - time.monotonic()))
        self.control.close()
        if self.instance is not None:
            self.unload_script()

    def start_in_thread(self):
        """For tests in this process: a thread plays Live's main thread."""
        thread = threading.Thread(target=self.run, name="Live main thread")
        thread.daemon = True
        thread.start()
        self._ready.wait(30)
        if self._failure is not None:
            raise self._failure
        self._thread = thread
        return self

    def stop(self):
        self.unblock()
        with self._cond:
            self._stopping = True
            self._cond.notify_all()
        thread = getattr(self, "_thread", None)
        if thread is not None:
            thread.join(10)

    def _tick(self):
        if self.instance is None:
            return
        try:
            pass_playback.step(self)
            self.instance.update_display()
        except Exception:
            self.c_instance.log_error(traceback.format_exc())

    def call(self, fn, timeout=BLOCKED_WAIT_S):
        """Runs fn on the main thread between ticks and returns its result."""
        if threading.current_thread() is self.main_thread:
            return fn()
        item = _Posted(fn)
        with self._cond:
            self._posted.append(item)
            self._cond.notify_all()
        if not item.done.wait(timeout):
            item.cancelled = True
            raise RuntimeError("Live's main thread is blocked (a dialog is open)")
        if item.error is not None:
            raise item.error
        return item.result

    # -- A modal dialog ----------------------------------------------------

    def _is_blocked(self):
        until = self._blocked_until
        if until is not None and time.monotonic() >= until:
            self._blocked_until = until = None
        return until is not None

    def block(self, seconds=None):
        """Stops ticks and scheduled messages, as a modal dialog in Live does."""
        with self._cond:
            self._blocked_until = time.monotonic() + (seconds if seconds is not None else 1e9)
            self._cond.notify_all()

    def unblock(self):
        with self._cond:
            self._blocked_until = None
            self._cond.notify_all()

    @property
    def blocked(self):
        return self._blocked_until is not None

    # -- Loading the script as Live does ------------------------------------

    def load_script(self):
        """Imports the script from its folder (fresh, as when Live starts) and
        creates the surface. Main thread only."""
        sys.dont_write_bytecode = True  # never leave __pycache__ in the script's folder
        if self.script_dir not in sys.path:
            sys.path.insert(0, self.script_dir)
        if SCRIPT_MODULE in sys.modules:
            self.module = importlib.reload(sys.modules[SCRIPT_MODULE])
        else:
            self.module = importlib.import_module(SCRIPT_MODULE)
        self.c_instance = CInstance(self.song)
        self.instance = self.module.create_instance(self.c_instance)
        return self.instance

    def unload_script(self):
        instance, self.instance = self.instance, None
        if instance is not None:
            try:
                instance.disconnect()
            except Exception:
                self.c_instance.log_error(traceback.format_exc())
            self._logs.append(self.c_instance.lines())

    def reload_script(self):
        self.unload_script()
        return self.load_script()

    # -- What tests read ---------------------------------------------------

    def _lines(self, which):
        lines = []
        for kept in self._logs:
            lines.extend(kept[which])
        if self.instance is not None and self.c_instance is not None:
            lines.extend(self.c_instance.lines()[which])
        return lines

    def log_lines(self):
        """Every log line of every instance loaded so far, oldest first."""
        return self._lines(0)

    def status_lines(self):
        """Every status-bar text so far, oldest first."""
        return self._lines(1)

    @staticmethod
    def violations():
        return _runtime.violations()


def load_fixture(path):
    with open(path, "r", encoding="utf-8") as handle:
        return json.load(handle)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Runs the Remote Script inside a fake Live.")
    parser.add_argument("--set", default=DEFAULT_SET, help="JSON fixture of the Live set")
    parser.add_argument("--script", default=None,
                        help="the folder holding the TessivaLive folder")
    parser.add_argument("--tick-ms", type=float, default=100.0)
    parser.add_argument("--control-port", type=int, default=0)
    parser.add_argument("--transport-feed", action="store_true",
                        help="run the song clock in real time and publish the transport")
    args = parser.parse_args(argv)
    host = FakeLiveHost(load_fixture(args.set), args.script and os.path.abspath(args.script),
                        tick_s=args.tick_ms / 1000.0, control_port=args.control_port)

    def announce():
        host._ready.wait()
        if host._failure is None:
            if args.transport_feed:
                from transport_feed import TransportFeed
                print("TESSIVA_FAKE_TRANSPORT_PORT=%d" % TransportFeed(host).port)
            print("TESSIVA_LIVE_PORT=%d" % host.script_port)
            print("TESSIVA_FAKE_CONTROL_PORT=%d" % host.control.port)
            print("ready")
            sys.stdout.flush()

    threading.Thread(target=announce, name="announce", daemon=True).start()
    host.run()
    found = host.violations()
    for violation in found:
        sys.stderr.write("Live used off its main thread: %s.%s on %s\n%s\n" % (
            violation["object"], violation["member"], violation["thread"], violation["stack"]))
    return 3 if found else 0


if __name__ == "__main__":
    sys.exit(main())
