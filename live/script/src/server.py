# ---------------------------------------------------------------------------
# Server helpers
# ---------------------------------------------------------------------------

def _error(message):
    return {"status": "error", "message": message}


def _encode(reply):
    """The reply as JSON text; a result that cannot be written as valid JSON
    (a Live object left in it, NaN) becomes an error reply."""
    try:
        return json.dumps(reply, allow_nan=False)
    except Exception as error:
        return json.dumps(_error("Unserialisable result: %s" % error))


def _close_socket(sock):
    """Shut down first: on Linux a close alone does not wake a thread blocked
    in recv or accept on the socket."""
    if sock is None:
        return
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except Exception:
        pass
    try:
        sock.close()
    except Exception:
        pass


def _looks_like_http(data):
    """The first bytes of a connection start an HTTP request line."""
    word = data.lstrip()[:10].split(b" ", 1)
    return len(word) == 2 and word[0].decode("ascii", "replace") in HTTP_METHODS


def _same_track_list(old, new):
    """The same tracks in the same order (renames allowed)."""
    if len(old) != len(new):
        return False
    for (old_ptr, old_name), (new_ptr, new_name) in zip(old, new):
        if old_ptr is not None and new_ptr is not None:
            if old_ptr != new_ptr:
                return False
        elif old_name != new_name:
            return False
    return True


def _merge_tables(*tables):
    merged = {}
    for table in tables:
        for kind in table:
            if kind in merged:
                raise ValueError("Command %s is in two tables" % kind)
            merged[kind] = table[kind]
    return merged


# ---------------------------------------------------------------------------
# The server: lifecycle, connections, dispatch to Live's main thread and the
# track epochs. Knows nothing of the command families.
# ---------------------------------------------------------------------------

class ScriptServer(object):

    # -- Lifecycle ----------------------------------------------------------

    def __init__(self, c_instance):
        ControlSurface.__init__(self, c_instance)
        self.log_message("TessivaLive %s starting" % BRIDGE_VERSION)
        if _PORT_PROBLEM:
            self.log_message(_PORT_PROBLEM)
        self.server = None
        self.server_thread = None
        # PORT 0 lets the system pick; this is the port actually bound.
        self.port = PORT
        self._bind_failed = False
        self._next_bind = None
        self.client_sockets = []
        self.running = False
        self._main_thread = threading.current_thread()
        self._song = self.song()
        self._pass = None
        self._epoch = 0
        self._epochs = []
        # Read here, on the main thread: hello answers from the connection
        # thread and must not touch Live's objects there.
        self._live_version_text = _live_version()
        self._start_server()
        if self.running:
            self.show_message("Tessiva: listening on port %d" % self.port)

    def update_display(self):
        ControlSurface.update_display(self)
        if self._next_bind is not None and time.monotonic() >= self._next_bind:
            self._start_server()
        if not self._pass_running():
            return
        try:
            self._advance_pass()
        except Exception as error:
            self.log_message("TessivaLive automation pass failed: %s\n%s"
                             % (_error_text(error), traceback.format_exc()))
            try:
                self._finish_pass("failed: %s" % _error_text(error))
            except Exception:
                pass

    def disconnect(self):
        if self._pass_running():
            try:
                self._finish_pass("Live closed the script")
            except Exception:
                pass
        self.running = False
        self._next_bind = None
        server, self.server = self.server, None
        _close_socket(server)
        sockets = list(self.client_sockets)
        del self.client_sockets[:]
        for sock in sockets:
            _close_socket(sock)
        if self.server_thread is not None:
            self.server_thread.join(ACCEPT_TIMEOUT_S)
        ControlSurface.disconnect(self)
        self.log_message("TessivaLive stopped")

    def _pass_running(self):
        # The recorded passes' section drives _advance_pass and _finish_pass.
        return self._pass is not None and not self._pass.get("done")

    # -- Server and connection threads -------------------------------------

    def _start_server(self):
        server = None
        try:
            server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            server.bind((HOST, PORT))
            server.listen(5)
            port = server.getsockname()[1]
        except Exception as error:
            _close_socket(server)
            # Tried again from the display tick until the port is free; said
            # once, not at every try.
            self._next_bind = time.monotonic() + BIND_RETRY_S
            if not self._bind_failed:
                self._bind_failed = True
                self.log_message("TessivaLive: could not open port %d: %s" % (PORT, error))
                self.show_message("Tessiva: port %d is busy (%s)" % (PORT, error))
            return
        self.port = port
        self._next_bind = None
        self.server = server
        self.running = True
        if self._bind_failed:
            self._bind_failed = False
            self.log_message("TessivaLive: listening on port %d" % port)
            self.show_message("Tessiva: listening on port %d" % port)
        self.server_thread = threading.Thread(target=self._accept_loop, args=(server,),
                                              name="TessivaLive accept")
        self.server_thread.daemon = True
        self.server_thread.start()

    def _accept_loop(self, server):
        try:
            server.settimeout(ACCEPT_TIMEOUT_S)
        except Exception:
            pass
        while self.running:
            try:
                connection, _ = server.accept()
            except socket.timeout:
                continue
            except Exception as error:
                if self.running:
                    self.log_message("TessivaLive accept error: %s" % error)
                    time.sleep(ACCEPT_RETRY_S)
                continue
            connection.settimeout(None)
            self.client_sockets.append(connection)
            if not self.running:
                # disconnect copied the list before this one was added
                _close_socket(connection)
                break
            thread = threading.Thread(target=self._client_loop, args=(connection,),
                                      name="TessivaLive client")
            thread.daemon = True
            thread.start()

    def _client_loop(self, connection):
        """The plug-in only ever sends request objects. Bytes that do not
        start one (a browser's HTTP request, say) end the connection after
        the error reply, so nothing that follows them in the stream is run."""
        decoder = codecs.getincrementaldecoder("utf-8")()
        parser = json.JSONDecoder()
        buffer = ""
        first = True
        try:
            while self.running:
                data = connection.recv(RECEIVE_BYTES)
                if not data:
                    break
                if first:
                    first = False
                    if _looks_like_http(data):
                        self.log_message("TessivaLive: refused a connection that speaks HTTP")
                        return
                try:
                    buffer += decoder.decode(data)
                except UnicodeDecodeError:
                    self._send(connection, _encode(_error("Request is not UTF-8")))
                    decoder.reset()
                    buffer = ""
                    continue
                if len(buffer) > MAX_REQUEST_BYTES:
                    self._send(connection, _encode(_error("Request too large")))
                    buffer = ""
                    continue
                buffer = buffer.lstrip()
                while buffer:
                    try:
                        request, end = parser.raw_decode(buffer)
                    except RecursionError:
                        # nested too deeply to read: answered, not fatal
                        self._send(connection, _encode(_error("Invalid JSON")))
                        buffer = ""
                        break
                    except ValueError:
                        if not buffer.startswith("{"):
                            self._send(connection, _encode(_error("Invalid JSON")))
                            return
                        break  # else an object not yet complete: read on
                    buffer = buffer[end:].lstrip()
                    if not isinstance(request, dict):
                        self._send(connection, _encode(_error("Request must be an object")))
                        return
                    reply = self._process(request)
                    if reply is None:
                        return  # unloaded while waiting
                    self._send(connection, reply)
        except Exception as error:
            if self.running:
                self.log_message("TessivaLive client error: %s" % error)
        finally:
            _close_socket(connection)
            try:
                self.client_sockets.remove(connection)
            except ValueError:
                pass

    def _send(self, connection, text):
        connection.sendall(text.encode("utf-8"))

    # -- Dispatch to Live's main thread -------------------------------------

    def _process(self, request):
        """The encoded reply to one request, or None when the script was
        unloaded while the request waited."""
        kind = request.get("type", "")
        params = request.get("params") or {}
        handler = self.COMMANDS.get(kind) if isinstance(kind, str) else None
        if handler is None:
            return _encode(_error("Unknown command: %s" % (kind,)))
        if not isinstance(params, dict):
            return _encode(_error("params must be an object"))
        if kind in ("ping", "hello"):
            # Answered here, so they answer while a dialog blocks Live.
            try:
                return _encode({"status": "success", "result": handler(self, params)})
            except Exception as error:
                self._log_failure(kind, error)
                return _encode(_error(_error_text(error)))
        replies = queue.Queue(1)
        cancelled = threading.Event()

        def job():
            if not cancelled.is_set():
                replies.put(self._run_command(kind, handler, params))

        if threading.current_thread() is self._main_thread:
            job()
        else:
            try:
                self.schedule_message(SCHEDULE_DELAY_TICKS, job)
            except Exception as error:
                self._log_failure(kind, error)
                return _encode(_error(_error_text(error)))
        deadline = time.monotonic() + COMMAND_TIMEOUT_S
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                break
            try:
                return replies.get(timeout=min(remaining, REPLY_POLL_S))
            except queue.Empty:
                if not self.running:
                    cancelled.set()
                    return None
        cancelled.set()  # a job not yet started will not run
        try:
            return replies.get_nowait()
        except queue.Empty:
            return _encode(_error(TIMEOUT_MESSAGE))

    def _run_command(self, kind, handler, params):
        """One command on Live's main thread: one undo step unless it only
        reads, the epoch in its result, the reply written here so that nothing
        of Live's leaves this thread."""
        try:
            song = self._song
            grouped = not kind.startswith(UNGROUPED_PREFIXES) and \
                callable(_prop(song, "begin_undo_step", None))
            self._snapshot_tracks()
            if grouped:
                song.begin_undo_step()
            try:
                result = handler(self, params)
            finally:
                if grouped:
                    song.end_undo_step()
            self._snapshot_tracks()
            if isinstance(result, dict) and "track_epoch" not in result:
                result["track_epoch"] = self._epoch
            return _encode({"status": "success", "result": result})
        except Exception as error:
            self._log_failure(kind, error)
            return _encode(_error(_error_text(error)))

    def _log_failure(self, kind, error):
        self.log_message("TessivaLive %s failed: %s\n%s"
                         % (kind, _error_text(error), traceback.format_exc()))

    # -- Track epochs --------------------------------------------------------

    def _snapshot_tracks(self):
        """Raises the epoch when tracks were added, deleted or moved since the
        newest snapshot; a rename only refreshes it."""
        try:
            snapshot = [(_prop(track, "_live_ptr", None), str(track.name))
                        for track in self._song.tracks]
        except Exception:
            return
        if self._epochs:
            newest = self._epochs[-1][1]
            if _same_track_list(newest, snapshot):
                if newest != snapshot:
                    self._epochs[-1] = (self._epoch, snapshot)
                return
        self._epoch += 1
        self._epochs.append((self._epoch, snapshot))
        del self._epochs[:-MAX_EPOCHS]

    def _follow_index(self, old, index):
        """Where the track at index of an older snapshot is now, or None."""
        pointer, name = old[index]
        newest = self._epochs[-1][1]
        if pointer is not None:
            for position, (other, _) in enumerate(newest):
                if other == pointer:
                    return position
            if any(other is not None for other, _ in newest):
                return None  # its identity is known and gone: never a namesake
        occurrence = sum(1 for _, other in old[:index] if other == name)
        positions = [position for position, (_, other) in enumerate(newest) if other == name]
        return positions[occurrence] if occurrence < len(positions) else None
