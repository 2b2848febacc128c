"""What the Remote Script suites share: a fake Live playing its main thread in
this process, with the real script as it is installed (assembled from
live/script), and clients that
speak to it over real loopback sockets."""

import contextlib
import copy
import json
import os
import socket
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LIVE_DIR = os.path.normpath(os.path.join(HERE, "..", ".."))
FAKE_LIVE_DIR = os.path.join(LIVE_DIR, "tests", "fake_live")

sys.dont_write_bytecode = True
if FAKE_LIVE_DIR not in sys.path:
    sys.path.insert(0, FAKE_LIVE_DIR)

import fake_live_host  # noqa: E402
from fake_live_host import FakeLiveHost  # noqa: E402

SCRIPT_DIR = fake_live_host.default_script_dir()
SCRIPT_FILE = os.path.join(SCRIPT_DIR, "TessivaLive", "__init__.py")


def basic_set(**changes):
    """The basic fixture, with top-level keys replaced."""
    fixture = copy.deepcopy(fake_live_host.load_fixture(fake_live_host.DEFAULT_SET))
    fixture.update(changes)
    return fixture


class ScriptClient(object):
    """One connection to the script, reading replies the way the plug-in does:
    by parsing, since replies carry no delimiter."""

    def __init__(self, port, timeout=10.0):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.timeout = timeout
        self.pending = b""
        self.raw = []  # the bytes of each reply read

    def close(self):
        self.sock.close()

    def send(self, data):
        if isinstance(data, dict):
            data = json.dumps(data)
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.sock.sendall(data)

    def read_reply(self, timeout=None):
        """The next reply; socket.timeout when none comes in time."""
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        decoder = json.JSONDecoder()
        while True:
            text = self.pending.decode("utf-8", errors="strict") if self.pending else ""
            if text:
                try:
                    value, end = decoder.raw_decode(text)
                except ValueError:
                    pass
                else:
                    used = len(text[:end].encode("utf-8"))
                    self.raw.append(self.pending[:used])
                    self.pending = self.pending[used:]
                    return value
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise socket.timeout("no reply in time")
            self.sock.settimeout(remaining)
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("the script closed the connection")
            self.pending += data

    def request(self, kind, params=None, timeout=None):
        message = {"type": kind}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.read_reply(timeout)

    def result(self, kind, params=None, timeout=None):
        """The result of a command that must succeed."""
        reply = self.request(kind, params, timeout)
        if reply.get("status") != "success":
            raise AssertionError("%s failed: %r" % (kind, reply))
        return reply["result"]

    def silent_for(self, seconds):
        """True when nothing arrives for that long."""
        try:
            self.read_reply(seconds)
        except socket.timeout:
            return True
        return False

    def closed_within(self, seconds):
        """True when the script closes this connection within that time."""
        self.sock.settimeout(seconds)
        try:
            return self.sock.recv(1) == b""
        except socket.timeout:
            return False
        except OSError:
            return True


def error(message):
    return {"status": "error", "message": message}


class HostTestCase(unittest.TestCase):
    """Each test gets a fresh fake Live with the script loaded, and fails when
    anything used Live's objects off Live's main thread."""

    FIXTURE = None
    TICK_S = 0.01

    def setUp(self):
        os.environ["TESSIVA_LIVE_PORT"] = "0"
        fixture = self.FIXTURE if self.FIXTURE is not None else basic_set()
        self.host = FakeLiveHost(copy.deepcopy(fixture), SCRIPT_DIR, tick_s=self.TICK_S)
        self.host.start_in_thread()
        self.addCleanup(self._finish)

    def _finish(self):
        self.host.stop()
        found = self.host.violations()
        self.assertEqual([], ["%s.%s on %s\n%s" % (v["object"], v["member"], v["thread"],
                                                   v["stack"]) for v in found],
                         "Live's objects were used off its main thread")

    @property
    def surface(self):
        return self.host.instance

    @property
    def module(self):
        return self.host.module

    def client(self, timeout=10.0):
        client = ScriptClient(self.host.script_port, timeout)
        self.addCleanup(client.close)
        return client

    def on_main(self, fn):
        """fn's result, run on Live's main thread (where Live's objects may be used)."""
        return self.host.call(fn)

    def journal(self):
        song = self.host.song
        return self.on_main(lambda: (list(song._journal), len(song._history)))

    @contextlib.contextmanager
    def commands(self, **handlers):
        """Extra command types, as a command family would add them."""
        table = self.module.TessivaLive.COMMANDS
        table.update(handlers)
        try:
            yield
        finally:
            for kind in handlers:
                table.pop(kind, None)


class CommandTestCase(HostTestCase):
    """A command family's suite: one client, and checks that a write is one
    undo step and that a refusal changes nothing in Live."""

    def setUp(self):
        HostTestCase.setUp(self)
        self.live = self.client()

    def result(self, kind, **params):
        result = self.live.result(kind, params)
        result.pop("track_epoch", None)
        return result

    def refused(self, kind, message, **params):
        """The command is refused with message and leaves no change in Live:
        none in the journal (not even one put back), no undo step."""
        before, steps = self.journal()
        self.assertEqual(error(message), self.live.request(kind, params))
        after, steps_after = self.journal()
        self.assertEqual([], [e for e in after[len(before):] if e[0] == "change"])
        self.assertEqual(steps, steps_after)

    def writes(self, kind, **params):
        """The result, after checking the command made one undo step."""
        _, steps = self.journal()
        result = self.result(kind, **params)
        self.assertEqual(steps + 1, self.journal()[1], "%s is one undo step" % kind)
        return result
