"""Track-list epochs and remap_tracks: indices read earlier follow their
tracks through renames, additions, deletions and moves."""

import unittest

from harness import HostTestCase, basic_set, error

FOUR_TRACKS = [{"name": "Drums", "kind": "audio"}, {"name": "Bass"}, {"name": "Keys"},
               {"name": "Pad"}]


def rename(song):
    song.tracks[1].name = "Sub Bass"


def add_first(song):
    song.create_midi_track(0).name = "Lead"


def delete_second(song):
    song.delete_track(1)


def move_first_last(song):
    song._move_track(0, 3)


class EpochTest(HostTestCase):
    FIXTURE = basic_set(tracks=FOUR_TRACKS)

    def act(self, change):
        self.on_main(lambda: change(self.host.song))

    def epoch(self, client):
        return client.result("remap_tracks")["epoch"]

    def test_a_rename_keeps_the_epoch_and_each_list_change_raises_it(self):
        client = self.client()
        self.assertEqual(1, self.epoch(client))  # the first command's snapshot
        for change, expected in [(rename, 1), (add_first, 2), (delete_second, 3),
                                 (move_first_last, 4)]:
            with self.subTest(change=change.__name__):
                self.act(change)
                self.assertEqual(expected, self.epoch(client))

    def test_indices_follow_their_tracks(self):
        # one set, changed step by step: Drums, Bass, Keys, Pad
        cases = [
            (rename, [0, 1, 2, 3], [0, 1, 2, 3], []),
            (add_first, [0, 3], [1, 4], [
                "Drums was track_index 0 when the set was read and is 1 now",
                "Pad was track_index 3 when the set was read and is 4 now"]),
            (delete_second, [0, 1, 2], [0, None, 1], [
                "Drums (track_index 1 when the set was read) has been deleted",
                "Sub Bass was track_index 2 when the set was read and is 1 now"]),
            (move_first_last, [0, 3], [3, 2], [
                "Lead was track_index 0 when the set was read and is 3 now",
                "Pad was track_index 3 when the set was read and is 2 now"]),
        ]
        client = self.client()
        for change, indices, followed, moves in cases:
            with self.subTest(change=change.__name__):
                seen = self.epoch(client)
                self.act(change)
                result = client.result("remap_tracks", {"seen_epoch": seen, "indices": indices})
                self.assertEqual((followed, moves), (result["indices"], result["moves"]))
                self.assertEqual(result["epoch"], result["track_epoch"])

    def test_indices_outside_the_old_list_and_nulls_are_kept(self):
        client = self.client()
        seen = self.epoch(client)
        self.act(add_first)
        result = client.result("remap_tracks", {"seen_epoch": seen,
                                                "indices": [-1, 9, None, "1", 2.0]})
        self.assertEqual([-1, 9, None, 2, 3], result["indices"])
        self.assertEqual(error("indices must be a whole number, not 1.5"),
                         client.request("remap_tracks", {"seen_epoch": seen, "indices": [1.5]}))
        self.assertEqual(error("indices must be a list of track indices"),
                         client.request("remap_tracks", {"indices": 3}))

    def test_the_current_epoch_and_unknown_epochs_leave_indices_alone(self):
        client = self.client()
        current = self.epoch(client)
        self.assertEqual({"epoch": current, "indices": [2, 0], "moves": [],
                          "track_epoch": current},
                         client.result("remap_tracks", {"indices": [2, 0]}))
        for _ in range(65):
            self.act(add_first)
            client.result("remap_tracks")
        for seen in (1, 2, 999):
            with self.subTest(seen=seen):
                result = client.result("remap_tracks", {"seen_epoch": seen, "indices": [0, 1]})
                self.assertEqual(([0, 1], [], True),
                                 (result["indices"], result["moves"], result["unknown_epoch"]))
        # the 64 newest are kept
        result = client.result("remap_tracks", {"seen_epoch": current + 2, "indices": [0]})
        self.assertEqual([63], result["indices"])
        self.assertNotIn("unknown_epoch", result)

    def test_a_deleted_track_is_never_matched_by_name(self):
        client = self.client()
        seen = self.epoch(client)

        def replace_bass(song):
            song.delete_track(1)
            song.create_midi_track(-1).name = "Bass"

        self.act(replace_bass)
        result = client.result("remap_tracks", {"seen_epoch": seen, "indices": [1]})
        self.assertEqual([None], result["indices"])
        self.assertEqual(["Bass (track_index 1 when the set was read) has been deleted"],
                         result["moves"])


class NamesOnlyEpochTest(HostTestCase):
    """A Live that shows a script no object pointers: tracks are told by name."""
    FIXTURE = basic_set(pointers=False, tracks=[{"name": "Audio", "kind": "audio"},
                                                {"name": "Audio", "kind": "audio"},
                                                {"name": "Bass"}])

    def test_namesakes_follow_in_their_order(self):
        client = self.client()
        seen = client.result("remap_tracks")["epoch"]
        self.on_main(lambda: add_first(self.host.song))
        result = client.result("remap_tracks", {"seen_epoch": seen, "indices": [0, 1, 2]})
        self.assertEqual([1, 2, 3], result["indices"])

    def test_a_rename_without_pointers_is_a_new_list(self):
        client = self.client()
        seen = client.result("remap_tracks")["epoch"]
        self.on_main(lambda: rename(self.host.song))
        result = client.result("remap_tracks", {"seen_epoch": seen, "indices": [1]})
        self.assertEqual(seen + 1, result["epoch"])
        self.assertEqual([None], result["indices"])


if __name__ == "__main__":
    unittest.main()
