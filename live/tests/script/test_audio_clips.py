"""Audio clips made from real WAV files, Live's audio-to-MIDI conversion,
warp markers, take lanes and comping, on the fake Live: each write one undo
step, each refusal a sentence that changes nothing."""

import os

from audio_files import AudioFiles
from clip_sets import ClipTestCase, set_state
from harness import basic_set

AUDIO_SET = basic_set(
    live_version="12.2.5",
    tempo=120.0,
    scenes=[{"name": "A"}, {"name": "B"}],
    tracks=[
        {"name": "Bass", "kind": "midi",
         "clips": [{"slot": 0, "name": "Riff", "length": 4.0, "notes": [[60, 0, 1]]}]},
        {"name": "Vox", "kind": "audio", "clips": [{"slot": 0, "name": "Hook", "length": 8.0}],
         "arrangement_clips": [{"start": 0.0, "length": 8.0, "name": "Verse Vox"}]},
        {"name": "Keys", "kind": "midi",
         "arrangement_clips": [{"start": 2.0, "length": 2.0, "name": "Old Comp"},
                               {"start": 16.0, "length": 4.0, "name": "Outro"}]},
        {"name": "Gtr", "kind": "audio"},
    ],
)
BASS, VOX, KEYS, GTR = range(4)
NEEDS_FILE = "file_path must be an existing file, given as an absolute path: %s"


class AudioTestCase(ClipTestCase):
    FIXTURE = AUDIO_SET

    def setUp(self):
        ClipTestCase.setUp(self)
        self.files = AudioFiles(self)
        self.live = self.client()

    def ok(self, kind, steps=1, **params):
        return self.result(self.live, kind, params, steps)

    def refused(self, cases):
        self.assert_refusals(self.live, cases)

    def take_state(self):
        song = self.host.song
        return self.on_main(lambda: (set_state(song), [
            [(lane._name, sorted((c._start_time, c._span, c._name) for c in lane._clips))
             for lane in t.__dict__.get("_take_lane_list", [])] for t in song._tracks]))


class CreateAudioClipTest(AudioTestCase):

    def test_from_a_file_into_a_slot_and_onto_the_arrangement(self):
        path = self.files.wav("Chop.wav", 2.0)  # 2 s at 120 BPM: 4 beats
        self.assertEqual({"track": "Vox", "clip_index": 1, "clip": "Chop", "length": 4.0},
                         self.ok("create_audio_clip", file_path=path, track_index=VOX,
                                 clip_index=1))
        self.assertEqual({"track": "Vox", "start": 16.0, "clip": "Chop", "length": 4.0},
                         self.ok("create_audio_clip", file_path=path, track_index=VOX,
                                 start=16.0, clip_index=1))  # start wins: the arrangement
        clip = self.slot_clip(VOX, 1)
        self.assertEqual((path, 2 * 22050, 22050.0),
                         (clip._file_path, clip._sample_length, clip._sample_rate))
        self.assertIn((16.0, 20.0, "Chop"), self.lane(VOX))

    def test_a_link_to_a_file_reaches_live_as_the_file(self):
        path = self.files.wav("Real.wav", 1.0)
        link = os.path.join(self.files.folder, "Alias.wav")
        os.symlink(path, link)
        self.ok("create_audio_clip", file_path=link, track_index=VOX, clip_index=1)
        self.assertEqual(path, self.slot_clip(VOX, 1)._file_path)

    def test_a_filled_slot_is_replaced_only_when_asked(self):
        path = self.files.wav("New.wav", 1.0)
        self.refused([("create_audio_clip", {"file_path": path, "track_index": VOX},
                       "Slot 0 on Vox already holds 'Hook'")])
        self.assertEqual("New", self.ok("create_audio_clip", file_path=path, track_index=VOX,
                                        replace=True)["clip"])
        self.assertEqual([("New", 2.0), None], self.on_main(lambda: [
            None if s._clip is None else (s._clip._name, s._clip.length)
            for s in self.host.song._tracks[VOX]._clip_slots]))

    def test_a_file_live_cannot_open_loses_no_clip_it_would_replace(self):
        text = os.path.join(self.files.folder, "Notes.wav")
        with open(text, "w") as handle:
            handle.write("not audio")
        self.refused([("create_audio_clip", {"file_path": text, "track_index": VOX,
                                             "replace": True},
                       "Invalid audio file: %s" % text)])

    def test_refusals(self):
        path = self.files.wav("Ok.wav", 1.0)
        cases = [("create_audio_clip", {"file_path": bad, "track_index": VOX, "clip_index": 1},
                  NEEDS_FILE % bad) for _, bad in self.files.bad_paths(path)]
        cases += [
            ("create_audio_clip", {"track_index": VOX}, NEEDS_FILE % None),
            ("create_audio_clip", {"file_path": path, "track_index": BASS, "clip_index": 1},
             "Bass is a MIDI track; audio clips need an audio track"),
            ("create_audio_clip", {"file_path": path, "track_index": 9}, "Track 9 does not exist"),
        ]
        self.refused(cases)


class OlderLiveAudioClipTest(AudioTestCase):
    FIXTURE = dict(AUDIO_SET, live_version="12.0.0")  # lost both of Live's audio-clip calls

    def test_refused_naming_the_version_and_the_old_clip_kept(self):
        path = self.files.wav("Ok.wav", 1.0)
        self.refused([
            ("create_audio_clip", {"file_path": path, "track_index": VOX, "replace": True},
             "This version of Live cannot create audio clips from a script (12.0.5 or newer can)"),
            ("create_audio_clip", {"file_path": path, "track_index": VOX, "start": 8.0},
             "This version of Live cannot place audio clips in the arrangement from a script "
             "(12.2 or newer can)"),
            ("get_take_lanes", {"track_index": VOX},
             "This Live shows scripts no take lanes (Live 12+)"),
            ("take_lane", {"track_index": VOX},
             "This Live cannot add take lanes from a script (Live 12+)"),
        ])


class AudioToMidiTest(AudioTestCase):

    def test_converts_into_a_new_midi_track(self):
        result = self.ok("audio_to_midi", track_index=VOX, mode="Drums")
        self.assertEqual({"track": "Vox", "clip": "Hook", "mode": "drums",
                          "note": "the new MIDI track appears when Live finishes converting"},
                         result)
        song = self.host.song
        self.assertEqual([("Hook", 2)], self.on_main(lambda: list(song._conversions)))
        self.assertEqual("Hook (MIDI)", self.on_main(lambda: song._tracks[-1]._name))
        self.ok("audio_to_midi", track_index=VOX, start=0.0)  # an arrangement clip, melody
        self.assertEqual(("Verse Vox", 1), self.on_main(lambda: song._conversions[-1]))

    def test_refusals(self):
        self.refused([
            ("audio_to_midi", {"track_index": BASS}, "Riff is already a MIDI clip"),
            ("audio_to_midi", {"track_index": VOX, "mode": "chords"},
             "mode is harmony, melody or drums"),
            ("audio_to_midi", {"track_index": VOX, "clip_index": 1}, "Slot 1 on Vox has no clip"),
        ])


class WarpMarkerTest(AudioTestCase):
    HOOK = {"track_index": VOX, "clip_index": 0}

    def markers(self, **params):
        return self.ok("warp_markers", **dict(self.HOOK, **params))

    def test_add_keeps_the_timing_move_and_remove(self):
        listed = self.ok("warp_markers", 0, **self.HOOK)
        self.assertEqual([{"beat_time": 0.0, "sample_time": 0.0},
                          {"beat_time": 8.0, "sample_time": 4.0}], listed["markers"])
        self.assertEqual((True, 4, 8.0), (listed["warping"], listed["warp_mode"],
                                          listed["sample_seconds"]))
        self.markers(action="add", beat_time=4)  # anchored where beat 4 plays now: 2.0 s
        added = self.markers(action="ADD", beat_time=6)  # between 4 (2.0 s) and 8 (4.0 s)
        self.assertEqual([0.0, 2.0, 3.0, 4.0], [m["sample_time"] for m in added["markers"]])
        self.assertEqual([{"from_beat": 0.0, "to_beat": 4.0, "bpm": 120.0},
                          {"from_beat": 4.0, "to_beat": 6.0, "bpm": 120.0},
                          {"from_beat": 6.0, "to_beat": 8.0, "bpm": 120.0}], added["segments"])
        moved = self.markers(action="move", beat_time=6, distance=0.5)
        self.assertEqual([0.0, 4.0, 6.5, 8.0], [m["beat_time"] for m in moved["markers"]])
        self.assertEqual([120.0, 150.0, 90.0], [s["bpm"] for s in moved["segments"]])
        removed = self.markers(action="remove", beat_time=6.5)
        self.assertEqual([0.0, 4.0, 8.0], [m["beat_time"] for m in removed["markers"]])

    def test_given_sample_time_and_extrapolation(self):
        added = self.markers(action="add", beat_time=2, sample_time=0.5)
        self.assertEqual({"beat_time": 2.0, "sample_time": 0.5}, added["markers"][1])
        self.assertEqual(240.0, added["segments"][0]["bpm"])

    def test_warping_off_lists_but_does_not_change(self):
        self.ok("set_clip_properties", properties={"warping": False}, **self.HOOK)
        self.assertEqual(2, len(self.ok("warp_markers", 0, **self.HOOK)["markers"]))
        self.refused([("warp_markers", dict(self.HOOK, action="add", beat_time=4),
                       "Warp is off on Hook: set warping true (clip_settings) first")])

    def test_refusals(self):
        self.markers(action="remove", beat_time=8)  # one marker left: nothing to measure from
        self.refused([
            ("warp_markers", {"track_index": BASS}, "Riff on Bass is a MIDI clip; warp markers, "
             "gain and RAM mode are audio-clip settings"),
            ("warp_markers", dict(self.HOOK, action="stretch", beat_time=1),
             "action is list, add, move or remove"),
            ("warp_markers", dict(self.HOOK, action="add"), "beat_time"),
            ("warp_markers", dict(self.HOOK, action="add", beat_time=4),
             "Give sample_time: the clip has fewer than two warp markers to measure the timing "
             "from"),
        ])

    def test_a_marker_live_refuses_is_explained(self):
        reply = self.live.request("warp_markers", dict(self.HOOK, action="add", beat_time=6,
                                                       sample_time=0.001))
        self.assertEqual("error", reply["status"])
        self.assertTrue(reply["message"].startswith(
            "Live refused the warp marker at beat 6 (sample time 0.001 s): "), reply)
        self.assertTrue(reply["message"].endswith(
            "It must sit between its neighbours, inside the sample, and keep every segment "
            "between 5 and 999 BPM."), reply)
        self.assertEqual(2, len(self.ok("warp_markers", 0, **self.HOOK)["markers"]))


class TakeLaneTest(AudioTestCase):

    def test_create_rename_and_new_clips(self):
        created = self.ok("take_lane", track_index=KEYS, name="Take A")
        self.assertEqual({"track": "Keys", "lanes": [{"index": 0, "name": "Take A", "clips": []}],
                          "main_lane": created["main_lane"]}, created)
        self.assertEqual(["Old Comp", "Outro"], [c["name"] for c in created["main_lane"]])
        self.ok("take_lane", track_index=KEYS, action="rename", lane_index=0, name="Best")
        lanes = self.ok("take_lane", track_index=KEYS, action="new_clip", start=4.0, length=2.0,
                        notes=[{"pitch": 60, "start": 0.5, "duration": 1}])["lanes"]
        self.assertEqual("Best", lanes[0]["name"])
        self.assertEqual([(4.0, 6.0, 2.0, True)], [(c["start"], c["end"], c["length"],
                                                   c["is_midi"]) for c in lanes[0]["clips"]])
        clip = self.on_main(lambda: self.host.song._tracks[KEYS]._take_lane_list[0]._clips[0])
        self.assertEqual([(60, 0.5)], [(n._pitch, n._start_time) for n in clip._notes])
        self.assertEqual(lanes, self.ok("get_take_lanes", 0, track_index=KEYS)["lanes"])

        path = self.files.wav("Take.wav", 1.0)
        self.ok("take_lane", track_index=GTR)
        lanes = self.ok("take_lane", track_index=GTR, action="new_clip", start=8.0,
                        file_path=path)["lanes"]
        self.assertEqual([("Take", 8.0, 10.0, False)], [(c["name"], c["start"], c["end"],
                                                         c["is_midi"]) for c in lanes[0]["clips"]])

    def test_refusals(self):
        self.ok("take_lane", track_index=GTR)
        path = self.files.wav("Ok.wav", 1.0)
        cases = [("take_lane", {"track_index": GTR, "action": "new_clip", "file_path": bad},
                  NEEDS_FILE % bad) for _, bad in self.files.bad_paths(path)]
        cases += [
            ("take_lane", {"track_index": GTR, "action": "rename", "lane_index": 1},
             "Gtr has no take lane 1 (it has 1)"),
            ("take_lane", {"track_index": GTR, "action": "split"},
             "action is create, rename or new_clip"),
            ("take_lane", {"track_index": GTR, "action": "rename", "lane_index": True},
             "lane_index must be an index, not true"),
        ]
        for kind, params, message in cases:
            with self.subTest(params=params):
                before = self.take_state()
                self.assertEqual({"status": "error", "message": message},
                                 self.live.request(kind, params))
                self.assertEqual(before, self.take_state())


class CompTakesTest(AudioTestCase):

    def takes(self, track, clips):
        """Take lanes on track, one per list of (start, length, notes or file)."""
        for lane_clips in clips:
            lane = self.ok("take_lane", track_index=track)["lanes"][-1]["index"]
            for start, length, content in lane_clips:
                if isinstance(content, str):
                    params = {"file_path": content}
                else:
                    params = {"length": length, "notes": content}
                self.ok("take_lane", track_index=track, action="new_clip", lane_index=lane,
                        start=start, **params)

    def test_midi_comp_is_one_clip_with_each_segments_notes(self):
        self.takes(KEYS, [
            [(0.0, 8.0, [{"pitch": 60, "start": 1, "duration": 1},
                         {"pitch": 62, "start": 3.5, "duration": 1},
                         {"pitch": 64, "start": 5, "duration": 1}])],
            [(0.0, 8.0, [{"pitch": 70, "start": 3, "duration": 1},
                         {"pitch": 72, "start": 6, "duration": 4}])],
        ])
        result = self.ok("comp_takes", track_index=KEYS, segments=[
            {"lane_index": 1, "start": 4, "end": 8}, {"lane_index": 0, "start": 0, "end": 4}])
        self.assertEqual(("Comp", 0.0, 8.0, 8.0), tuple(result["comp"][k] for k in
                                                        ("name", "start", "end", "length")))
        self.assertEqual(3, result["notes"])
        self.assertEqual([{"lane": "Take 1", "start": 0.0, "end": 4.0, "clips": 1},
                          {"lane": "Take 2", "start": 4.0, "end": 8.0, "clips": 1}],
                         result["segments"])
        comp = self.on_main(lambda: [c for c in self.host.song._tracks[KEYS]._arrangement_clips
                                     if c._name == "Comp"][0])
        self.assertEqual([(60, 1.0, 1.0), (62, 3.5, 0.5), (72, 6.0, 2.0)],
                         sorted((n._pitch, n._start_time, n._duration) for n in comp._notes))
        # what lay wholly inside the comp is gone, what lies outside stays
        self.assertEqual([(0.0, 8.0, "Comp"), (16.0, 20.0, "Outro")], self.lane(KEYS))

    def test_audio_comp_places_trimmed_copies(self):
        first, second = self.files.wav("One.wav", 4.0), self.files.wav("Two.wav", 4.0)
        self.takes(GTR, [[(0.0, 8.0, first)], [(0.0, 8.0, second)]])
        result = self.ok("comp_takes", track_index=GTR, segments=[
            {"lane_index": 0, "start": 0, "end": 2}, {"lane_index": 1, "start": 2, "end": 8}])
        self.assertEqual([("One", 0.0), ("Two", 2.0)],
                         [(c["name"], c["start"]) for c in result["placed"]])
        song = self.host.song
        markers = self.on_main(lambda: sorted(
            (c._start_time, c._looping, c._start_marker, c._end_marker)
            for c in song._tracks[GTR]._arrangement_clips))
        self.assertEqual([(0.0, False, 0.0, 2.0), (2.0, False, 2.0, 8.0)], markers)

    def test_refusals(self):
        self.takes(KEYS, [[(0.0, 4.0, [])]])
        self.refused([
            ("comp_takes", {"track_index": KEYS, "segments": [{"start": 0, "end": 4},
                                                              {"start": 3, "end": 8}]},
             "Segments overlap at beat 3"),
            ("comp_takes", {"track_index": KEYS}, "No segments to comp"),
            ("comp_takes", {"track_index": KEYS, "segments": [{"lane_index": 2, "start": 0,
                                                               "end": 4}]},
             "Keys has no take lane 2"),
            ("comp_takes", {"track_index": KEYS, "segments": [{"start": 0}]}, "end"),
            # checked before the main lane's clips are deleted ("Old Comp" lies within each)
            ("comp_takes", {"track_index": KEYS, "segments": [{"start": -2, "end": 4}]},
             "A segment cannot start before the arrangement (start -2)"),
            ("comp_takes", {"track_index": KEYS, "segments": [{"start": 0, "end": 2},
                                                              {"start": 2, "end": 2}]},
             "A segment must end after it starts (start 2, end 2)"),
            ("comp_takes", {"track_index": KEYS, "segments": [{"start": 0, "end": 2e6}]},
             "A segment cannot end beyond beat 1576800, where Live's arrangement ends "
             "(end 2e+06)"),
            ("comp_takes", {"track_index": KEYS, "segments": [{"lane_index": True, "start": 0,
                                                               "end": 4}]},
             "lane_index must be an index, not true"),
            ("take_lane", {"track_index": KEYS, "action": "new_clip", "lane_index": 0,
                           "notes": [{"pitch": 60, "start": -1, "duration": 1}]},
             "start -1 lies before the clip start"),
        ])


if __name__ == "__main__":
    import unittest
    unittest.main()
