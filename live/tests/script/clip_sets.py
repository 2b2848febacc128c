"""What the clip, arrangement and envelope suites share: a set with MIDI and
audio clips in slots and on the arrangement, and the set's clip state read
straight from the fake Live (to prove a refusal changed nothing)."""

from harness import HostTestCase, basic_set

FILTER = {"name": "Auto Filter", "class_name": "AutoFilter", "parameters": [
    {"name": "Device On", "value": 1, "curve": "items", "items": ["Off", "On"]},
    {"name": "Frequency", "value": 0.5, "curve": "freq"},
    {"name": "Resonance", "value": 0.2},
    {"name": "Drive", "value": 0.0, "min": 0, "max": 24, "unit": "dB"}]}

CLIP_SET = basic_set(
    scenes=[{"name": "A"}, {"name": "B"}, {}, {}],
    tracks=[
        {"name": "Bass", "kind": "midi",
         "devices": [{"name": "Operator", "class_name": "Operator", "type": "instrument"}, FILTER],
         "clips": [{"slot": 0, "name": "Riff", "length": 4.0,
                    "notes": [[60, 0, 1, 100], [62, 1.5, 0.5, 90]]},
                   {"slot": 1, "name": "Late Loop", "length": 8.0, "loop": [4.0, 8.0],
                    "notes": [[64, 1, 1], [65, 6, 1]]}],
         "arrangement_clips": [{"start": 0.0, "length": 4.0, "name": "Verse",
                                "notes": [[48, 0, 2]]},
                               {"start": 16.0, "length": 4.0, "name": "Chorus"}]},
        {"name": "Keys", "kind": "midi"},
        {"name": "Loops", "kind": "audio", "clips": [{"slot": 0, "name": "Break", "length": 8.0}],
         "arrangement_clips": [{"start": 4.0, "length": 8.0, "name": "Break"}]},
        {"name": "Group", "kind": "group"},
    ],
    returns=[{"name": "A-Reverb"}, {"name": "B-Delay"}],
)


def clip_state(clip):
    notes = tuple(sorted((n._pitch, n._start_time, n._duration, n._velocity) for n in clip._notes))
    envelopes = tuple(sorted((p._name, tuple(e._points)) for p, e in clip._envelopes.items()))
    return (clip._name, clip._looping, clip._loop_start, clip._loop_end, clip._start_marker,
            clip._end_marker, clip._muted, clip._color, notes, envelopes)


def set_state(song):
    """Every clip of the set, with its notes and envelopes, and the scenes."""
    tracks = []
    for track in song._tracks:
        slots = tuple(None if s._clip is None else clip_state(s._clip) for s in track._clip_slots)
        lane = tuple(sorted((c._start_time, c._span) + clip_state(c)
                            for c in track._arrangement_clips))
        tracks.append((track._name, track._arm, slots, lane))
    return tracks, len(song._scenes)


class ClipTestCase(HostTestCase):
    FIXTURE = CLIP_SET

    def state(self):
        return self.on_main(lambda: set_state(self.host.song))

    def undo_steps(self):
        return self.journal()[1]

    def write(self, client, kind, params):
        """The reply and how many undo steps the command added."""
        before = self.undo_steps()
        reply = client.request(kind, params)
        return reply, self.undo_steps() - before

    def result(self, client, kind, params, steps=1):
        """A command's result without its track epoch, checked to be one undo
        step (none when it changed nothing)."""
        reply, added = self.write(client, kind, params)
        self.assertEqual("success", reply.get("status"), reply)
        self.assertEqual(steps, added, "undo steps of %s" % kind)
        result = reply["result"]
        result.pop("track_epoch")
        return result

    def changes(self):
        """How many changes the fake Live's journal holds."""
        return len([entry for entry in self.journal()[0] if entry[0] == "change"])

    def assert_refusals(self, client, cases):
        """Each (kind, params, message) is refused with its sentence and changes
        nothing: not the clips, not the journal (no change written and put
        back), not the undo history."""
        for kind, params, message in cases:
            with self.subTest(kind=kind, params=params):
                before, changes = self.state(), self.changes()
                reply, steps = self.write(client, kind, params)
                self.assertEqual({"status": "error", "message": message}, reply)
                self.assertEqual(before, self.state())
                self.assertEqual(changes, self.changes())
                self.assertEqual(0, steps)

    def slot_clip(self, track, slot):
        return self.host.song._tracks[track]._clip_slots[slot]._clip

    def lane(self, track):
        """(start, end, name) of a track's arrangement clips, read on Live's main thread."""
        song = self.host.song
        return self.on_main(lambda: [(c._start_time, c._start_time + c._span, c._name)
                                     for c in sorted(song._tracks[track]._arrangement_clips,
                                                     key=lambda c: c._start_time)])
