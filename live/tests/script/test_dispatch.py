"""Commands run on Live's main thread, one undo step per write, with the
epoch added; a blocked main thread gives the time-out and the job never runs."""

import threading
import time
import unittest

from harness import HostTestCase, basic_set, error


def rename_tracks(surface, params):
    """A write of two changes, failing after the first when asked."""
    tracks = surface._song.tracks
    tracks[0].name = params.get("name", "Renamed")
    if params.get("fail"):
        raise RuntimeError("Live refused the second change")
    tracks[1].name = params.get("name", "Renamed") + " 2"
    return {"renamed": 2}


def read_tracks(surface, params):
    return {"names": [track.name for track in surface._song.tracks]}


class MainThreadTest(HostTestCase):

    def test_every_command_but_hello_and_ping_runs_on_the_main_thread(self):
        client = self.client()
        where = lambda s, p: {"thread": threading.current_thread().name}  # noqa: E731
        with self.commands(get_thread=where):
            self.assertEqual("Live main thread", client.result("get_thread")["thread"])
        self.assertNotIn("track_epoch", client.result("hello"))
        self.assertNotIn("track_epoch", client.result("ping"))

    def test_the_epoch_is_added_to_object_results_only(self):
        client = self.client()
        with self.commands(get_list=lambda s, p: [1, 2],
                           get_own_epoch=lambda s, p: {"track_epoch": "kept"},
                           get_object=lambda s, p: {"a": 1}):
            self.assertEqual([1, 2], client.result("get_list"))
            self.assertEqual({"track_epoch": "kept"}, client.result("get_own_epoch"))
            self.assertEqual({"a": 1, "track_epoch": 1}, client.result("get_object"))

    def test_a_failing_command_answers_its_message_logs_it_and_keeps_the_connection(self):
        def needs_name(surface, params):
            return {"name": params["name"]}

        client = self.client()
        with self.commands(set_fail=rename_tracks, set_needs_name=needs_name):
            self.assertEqual(error("Live refused the second change"),
                             client.request("set_fail", {"fail": True}))
            self.assertEqual(error("name"), client.request("set_needs_name"))
        self.assertTrue(any("TessivaLive set_fail failed: Live refused the second change\n"
                            "Traceback" in line for line in self.host.log_lines()))
        client.result("ping")


class UndoStepTest(HostTestCase):

    def steps_of(self, client, kind, params=None):
        before, steps_before = self.journal()
        reply = client.request(kind, params or {})
        after, steps_after = self.journal()
        return reply, after[len(before):], steps_after - steps_before

    def test_a_write_is_one_balanced_step_also_when_it_raises(self):
        client = self.client()
        with self.commands(set_names=rename_tracks):
            reply, entries, steps = self.steps_of(client, "set_names")
            self.assertEqual("success", reply["status"])
            self.assertEqual([("begin",), ("change", "Track.name"), ("change", "Track.name"),
                              ("end",)], entries)
            self.assertEqual(1, steps)

            reply, entries, steps = self.steps_of(client, "set_names", {"fail": True,
                                                                        "name": "Other"})
            self.assertEqual("error", reply["status"])
            self.assertEqual([("begin",), ("change", "Track.name"), ("end",)], entries)
            self.assertEqual(1, steps)

    def test_reads_make_no_step(self):
        client = self.client()
        read_kinds = ["get_x", "browse_x", "search_x", "undo_x", "probe_x", "remap_x",
                      "select_x", "browser_items"]
        with self.commands(**{kind: read_tracks for kind in read_kinds}):
            for kind in read_kinds + ["remap_tracks"]:
                with self.subTest(kind=kind):
                    reply, entries, steps = self.steps_of(client, kind)
                    self.assertEqual("success", reply["status"])
                    self.assertEqual(([], 0), (entries, steps))

    def test_every_other_kind_is_grouped(self):
        client = self.client()
        with self.commands(fire_x=read_tracks, set_x=read_tracks, regroup=read_tracks):
            for kind in ("fire_x", "set_x", "regroup"):
                with self.subTest(kind=kind):
                    _, entries, steps = self.steps_of(client, kind)
                    # an empty step leaves no history entry
                    self.assertEqual(([("begin",), ("end",)], 0), (entries, steps))


class BlockedMainThreadTest(HostTestCase):

    def test_a_command_times_out_while_a_dialog_blocks_live_and_never_runs_later(self):
        client = self.client(timeout=20)
        other = self.client()
        client.result("ping")
        ran = []

        def write(surface, params):
            ran.append(True)
            surface._song.tracks[0].name = "Late"
            return {}

        with self.commands(set_late=write):
            _, steps_before = self.journal()
            self.host.block()
            started = time.monotonic()
            client.send({"type": "set_late", "params": {}})
            # hello and ping answer from the connection thread meanwhile
            self.assertEqual("TessivaLive", other.result("hello", timeout=2)["bridge"])
            self.assertTrue(other.result("ping", timeout=2)["pong"])
            reply = client.read_reply()
            waited = time.monotonic() - started
            self.assertEqual(error("Live did not answer in time "
                                   "(a dialog open in Live blocks its scripts)"), reply)
            self.assertGreaterEqual(waited, self.module.COMMAND_TIMEOUT_S - 0.1)
            self.host.unblock()
            time.sleep(0.2)  # many ticks
            self.assertEqual([], ran)
            names = self.on_main(lambda: [t.name for t in self.host.song.tracks])
            self.assertNotIn("Late", names)
            self.assertEqual(steps_before, self.journal()[1])
            client.result("remap_tracks")  # the connection still serves


class Live11Test(HostTestCase):
    """Live 11's framework refuses a schedule delay of 0 ticks."""
    FIXTURE = basic_set(live_version="11.3.42")

    def test_commands_reach_the_main_thread_on_live_11(self):
        client = self.client()
        self.assertEqual("11.3.42", client.result("hello")["live_version"])
        self.assertEqual(1, client.result("remap_tracks")["epoch"])
        self.assertFalse(any("AssertionError" in line for line in self.host.log_lines()))


if __name__ == "__main__":
    unittest.main()
