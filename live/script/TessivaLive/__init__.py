# TessivaLive: the Remote Script that serves Tessiva inside Ableton Live.
BRIDGE_VERSION = "0.9.0"
