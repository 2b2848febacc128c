"""Real audio files for the audio suites: short silent WAV files in a
temporary folder, with the odd paths a request may carry."""

import os
import shutil
import tempfile
import wave


class AudioFiles(object):
    def __init__(self, test):
        self.folder = tempfile.mkdtemp(prefix="tessiva-audio-")
        test.addCleanup(shutil.rmtree, self.folder, True)

    def wav(self, name, seconds, rate=22050):
        """A mono 16-bit WAV of that many seconds; its absolute path."""
        path = os.path.join(self.folder, name)
        with wave.open(path, "wb") as handle:
            handle.setnchannels(1)
            handle.setsampwidth(2)
            handle.setframerate(rate)
            handle.writeframes(b"\0\0" * int(seconds * rate))
        return path

    def bad_paths(self, existing):
        """(label, path) a command that opens a file must refuse: relative,
        a folder, a missing file and a link to a folder."""
        link = os.path.join(self.folder, "folder-link.wav")
        os.symlink(self.folder, link)
        return [("relative", os.path.relpath(existing)), ("folder", self.folder),
                ("missing", os.path.join(self.folder, "gone.wav")), ("link to a folder", link)]
