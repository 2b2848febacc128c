# TessivaLive: the Remote Script that serves Tessiva inside Ableton Live.
BRIDGE_VERSION = "0.9.0"

# One file, installed byte for byte into Live's User Library. It must stay
# ASCII with CR LF line ends, and valid Python 3.7 (Live 11, Live 12.0) as well
# as 3.11 (Live 12.1 and later).
#
# Assembled from one source file per concern: constants and the entry point;
# the shared conventions (reading params, Live properties, display numbers,
# notes, records); the server (connections, dispatch to Live's main thread,
# track epochs); the shared lookups; then one mixin class per command family,
# each with its own table; last the surface, which merges every table into
# COMMANDS.

import codecs
import json
import math
import os
import queue
import socket
import threading
import time
import traceback

import Live
from _Framework.ControlSurface import ControlSurface


# ---------------------------------------------------------------------------
# Constants and entry point
# ---------------------------------------------------------------------------

HOST = "127.0.0.1"
DEFAULT_PORT = 9879


def _port_from_environment():
    """The port Live's process asks for, and a log line when it asked wrongly."""
    text = os.environ.get("TESSIVA_LIVE_PORT")
    if text is None:
        return DEFAULT_PORT, None
    try:
        port = int(text.strip())
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        return DEFAULT_PORT, ("TessivaLive: TESSIVA_LIVE_PORT %r is not a port number; using %d"
                              % (text, DEFAULT_PORT))
    return port, None


PORT, _PORT_PROBLEM = _port_from_environment()
MAX_REQUEST_BYTES = 1024 * 1024  # counted in decoded characters of the buffer
COMMAND_TIMEOUT_S = 8.0

RECEIVE_BYTES = 8192
ACCEPT_TIMEOUT_S = 1.0
ACCEPT_RETRY_S = 0.5
BIND_RETRY_S = 1.0  # a busy port is tried again from the display tick
# The first bytes of an HTTP request: a web page in the user's browser can
# post to this port, and nothing it sends is a request of ours.
HTTP_METHODS = ("GET", "POST", "PUT", "HEAD", "OPTIONS", "DELETE", "PATCH", "CONNECT", "TRACE")
REPLY_POLL_S = 0.25
MAX_EPOCHS = 64
# Live 11's framework asserts a delay above 0; one tick taken off outside the
# display tick makes 1 run at the next tick on every Live.
SCHEDULE_DELAY_TICKS = 1
UNGROUPED_PREFIXES = ("get_", "browse", "search_", "undo", "probe", "remap_", "select")
TIMEOUT_MESSAGE = "Live did not answer in time (a dialog open in Live blocks its scripts)"


def create_instance(c_instance):
    return TessivaLive(c_instance)
