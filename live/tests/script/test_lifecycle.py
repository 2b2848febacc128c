"""The script's life in Live: loading, a busy port, the display tick, unloading
(every connection closed at once, the port free again) and the host program
that C++ tests run as a child process."""

import json
import os
import socket
import subprocess
import sys
import time
import unittest

from harness import FAKE_LIVE_DIR, FakeLiveHost, HostTestCase, ScriptClient, basic_set


class LifecycleTest(HostTestCase):

    def test_loading_logs_the_start_and_shows_the_port(self):
        port = self.host.script_port
        self.assertIn("RemoteScriptMessage: (TessivaLive) TessivaLive 0.9.0 starting",
                      self.host.log_lines())
        self.assertEqual(["Tessiva: listening on port %d" % port], self.host.status_lines())
        self.assertEqual({"bridge": "TessivaLive", "version": "0.9.0", "port": port,
                          "live_version": "12.1.10"}, self.client().result("hello"))

    def test_unloading_closes_every_connection_at_once_and_the_port_binds_again(self):
        clients = [self.client() for _ in range(3)]
        for client in clients:
            client.result("ping")  # each connection thread now waits in recv
        self.on_main(self.host.unload_script)
        for client in clients:
            self.assertTrue(client.closed_within(1.0))
        self.assertIn("RemoteScriptMessage: (TessivaLive) TessivaLive stopped",
                      self.host.log_lines())
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.host.script_port), timeout=2)
        self.on_main(self.host.load_script)
        self.assertTrue(self.client().result("ping")["pong"])

    def test_a_failing_tick_of_a_pass_is_logged_and_ends_the_pass(self):
        ended = []

        def advance():
            raise RuntimeError("the track went away")

        def start_failing_pass():
            surface = self.surface
            surface._pass = {"done": False}

            def finish(reason):
                ended.append(reason)
                surface._pass["done"] = True

            surface._advance_pass = advance
            surface._finish_pass = finish

        self.on_main(start_failing_pass)
        deadline = time.monotonic() + 5
        while not ended and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertEqual(["failed: the track went away"], ended)
        self.client().result("ping")  # the ticks go on
        self.assertTrue(any("TessivaLive automation pass failed: the track went away\nTraceback"
                            in line for line in self.host.log_lines()))


class BusyPortTest(HostTestCase):

    def setUp(self):
        self.squatter = socket.socket()
        self.squatter.bind(("127.0.0.1", 0))
        self.squatter.listen(1)
        self.addCleanup(self.squatter.close)
        HostTestCase.setUp(self)

    def test_a_busy_port_leaves_the_script_loaded_without_a_server(self):
        port = self.squatter.getsockname()[1]
        os.environ["TESSIVA_LIVE_PORT"] = str(port)
        self.on_main(self.host.reload_script)
        self.assertIsNone(self.surface.server)
        self.assertFalse(self.surface.running)
        log = self.host.log_lines()
        self.assertTrue(any("TessivaLive: could not open port %d: " % port in line for line in log))
        self.assertTrue(self.host.status_lines()[-1].startswith(
            "Tessiva: port %d is busy (" % port))

    def test_a_busy_port_is_tried_again_from_the_display_tick_until_it_binds(self):
        port = self.squatter.getsockname()[1]
        os.environ["TESSIVA_LIVE_PORT"] = str(port)
        self.on_main(self.host.reload_script)
        time.sleep(2.5 * self.module.BIND_RETRY_S)  # several tries while it is busy
        self.assertFalse(self.surface.running)
        self.squatter.close()
        deadline = time.monotonic() + 10
        while not self.surface.running and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertTrue(self.surface.running)
        client = ScriptClient(port)
        self.addCleanup(client.close)
        self.assertEqual(port, client.result("hello")["port"])
        log = self.host.log_lines()
        self.assertEqual(1, sum("could not open port %d" % port in line for line in log),
                         "the busy port is said once, not at every try")
        self.assertIn("Tessiva: listening on port %d" % port, self.host.status_lines())


class HostStartTest(unittest.TestCase):

    def test_a_host_whose_script_cannot_serve_fails_at_once(self):
        squatter = socket.socket()
        squatter.bind(("127.0.0.1", 0))
        squatter.listen(1)
        self.addCleanup(squatter.close)
        saved = os.environ.get("TESSIVA_LIVE_PORT")
        self.addCleanup(lambda: os.environ.__setitem__("TESSIVA_LIVE_PORT", saved or "0"))
        os.environ["TESSIVA_LIVE_PORT"] = str(squatter.getsockname()[1])
        host = FakeLiveHost(basic_set())
        self.addCleanup(host.stop)
        with self.assertRaises(RuntimeError) as raised:
            host.start_in_thread()
        self.assertIn("The script is not serving", str(raised.exception))


class HostProgramTest(unittest.TestCase):
    """The host as C++ tests use it: a child process driven over two ports."""

    def setUp(self):
        environment = dict(os.environ, TESSIVA_LIVE_PORT="0", PYTHONDONTWRITEBYTECODE="1")
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(FAKE_LIVE_DIR, "fake_live_host.py"), "--tick-ms", "20"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
            universal_newlines=True)
        self.addCleanup(self._end)
        ports = {}
        for line in self.process.stdout:
            line = line.strip()
            if line == "ready":
                break
            key, _, value = line.partition("=")
            ports[key] = int(value)
        self.script_port = ports["TESSIVA_LIVE_PORT"]
        self.control = socket.create_connection(("127.0.0.1", ports["TESSIVA_FAKE_CONTROL_PORT"]),
                                                timeout=15)
        self.control_lines = self.control.makefile("r", encoding="utf-8")

    def _end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.process.stdout.close()
        self.process.stderr.close()
        self.control.close()

    def op(self, op_name, **keys):
        keys["op"] = op_name
        self.control.sendall((json.dumps(keys) + "\n").encode("utf-8"))
        reply = json.loads(self.control_lines.readline())
        self.assertTrue(reply.pop("ok"), reply)
        return reply

    def test_a_child_process_serves_the_script_and_takes_control_ops(self):
        client = ScriptClient(self.script_port)
        try:
            self.assertEqual(self.script_port, client.result("hello")["port"])
            seen = client.result("remap_tracks")["epoch"]
            self.op("rename_track", index=3, name="Rhodes")
            self.assertEqual({"index": 0}, self.op("add_track", index=0, name="Lead"))
            self.op("move_track", **{"from": 1, "to": 2})
            self.op("delete_track", index=4)
            self.op("set_meters", track_index=1, level=0.25)
            self.assertEqual(["Lead", "Kick", "Drums", "Bass"], self.op("tracks")["tracks"])
            result = client.result("remap_tracks", {"seen_epoch": seen, "indices": [0, 2, 3]})
            self.assertEqual([2, 3, None], result["indices"])

            self.op("block")
            self.assertTrue(self.op("status")["blocked"])
            self.assertTrue(client.result("ping", timeout=2)["pong"])
            self.op("unblock")

            self.op("reload")
            self.assertTrue(client.closed_within(2.0))
        finally:
            client.close()
        client = ScriptClient(self.script_port)
        try:
            self.assertEqual("0.9.0", client.result("hello")["version"])
        finally:
            client.close()
        self.assertEqual([], self.op("violations")["violations"])
        log = self.op("log")["log"]
        self.assertEqual(2, sum("TessivaLive 0.9.0 starting" in line for line in log))
        self.op("unload")
        self.assertEqual({"quitting": True}, self.op("quit"))
        self.assertEqual(0, self.process.wait(10))


if __name__ == "__main__":
    unittest.main()
