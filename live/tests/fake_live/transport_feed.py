"""Live's song clock in real time, and its transport published on a loopback
port for the plug-in's standalone test runs: while the song plays, the play
position moves on by the time that passed at the song's tempo (Live's own
clock; the fake's tests otherwise step it), and every step sends one line
{"playing", "tempo", "beats", "num", "den"} to each connected reader."""

import json
import socket
import threading
import time

STEP_S = 0.01


class TransportFeed(object):
    def __init__(self, host, now=time.monotonic):
        self.host = host
        self.now = now
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.readers = []
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.last = now()
        # The song catches its clock up before each change of the transport.
        object.__setattr__(host.song, "_real_time_clock", self._catch_up)
        for target, name in ((self._accept, "transport feed accept"), (self._clock, "song clock")):
            threading.Thread(target=target, name=name, daemon=True).start()

    def _accept(self):
        while not self.stopping.is_set():
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                self.readers.append(connection)

    def _catch_up(self):
        """On Live's main thread: the play position moves on by the time that
        passed since the clock's last step, if the song was playing."""
        song = self.host.song
        now = self.now()
        elapsed, self.last = now - self.last, now
        if song._is_playing:
            song._advance(elapsed * float(song.tempo) / 60.0)

    def _step(self):
        """On Live's main thread: the clock's step and the transport after it."""
        song = self.host.song
        self._catch_up()
        return {"playing": bool(song.is_playing), "tempo": float(song.tempo),
                "beats": float(song.current_song_time), "num": int(song.signature_numerator),
                "den": int(song.signature_denominator)}

    def _clock(self):
        while not self.stopping.wait(STEP_S):
            try:
                state = self.host.call(self._step)
            except RuntimeError:
                continue  # Live's main thread is blocked; its clock stands still too
            line = (json.dumps(state) + "\n").encode("utf-8")
            with self.lock:
                for reader in list(self.readers):
                    try:
                        reader.sendall(line)
                    except OSError:
                        self.readers.remove(reader)
                        reader.close()

    def close(self):
        self.stopping.set()
        self.listener.close()
        with self.lock:
            for reader in self.readers:
                reader.close()
            self.readers = []
