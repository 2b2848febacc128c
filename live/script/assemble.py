#!/usr/bin/env python3
"""Assembles the Remote Script from its source files into the one file Live
loads: TessivaLive/__init__.py, ASCII with CR LF line ends, valid Python 3.7.

usage: assemble.py OUTPUT_FOLDER   (writes OUTPUT_FOLDER/TessivaLive/__init__.py)
"""

import ast
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.join(HERE, "src")

# Definition order: the conventions before the mixins that use them at class
# creation, every mixin before the surface that inherits from it.
SOURCES = (
    "header.py",
    "params.py",
    "values.py",
    "displays.py",
    "records.py",
    "server.py",
    "lookups.py",
    "link.py",
    "session.py",
    "devices.py",
    "clips.py",
    "arrangement.py",
    "clip_settings.py",
    "envelopes.py",
    "browser.py",
    "views.py",
    "locators.py",
    "set_editing.py",
    "track_io.py",
    "song_settings.py",
    "probe.py",
    "surface.py",
)


def assembled_text():
    parts = []
    for name in SOURCES:
        with open(os.path.join(SOURCE_DIR, name), "r", encoding="ascii", newline="") as handle:
            text = handle.read()
        if "\r" in text:
            raise ValueError("%s: write the sources with LF line ends" % name)
        parts.append(text.strip("\n") + "\n")
    text = "\n\n".join(parts)
    if sys.version_info >= (3, 8):
        ast.parse(text, filename="TessivaLive/__init__.py", feature_version=(3, 7))
    else:
        ast.parse(text, filename="TessivaLive/__init__.py")
    return text.replace("\n", "\r\n")


def write(folder):
    target_dir = os.path.join(folder, "TessivaLive")
    os.makedirs(target_dir, exist_ok=True)
    target = os.path.join(target_dir, "__init__.py")
    data = assembled_text().encode("ascii")
    try:
        with open(target, "rb") as handle:
            if handle.read() == data:
                return target  # unchanged: keep its time so nothing rebuilds
    except OSError:
        pass
    temporary = target + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, target)
    return target


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        write(argv[1])
    except (OSError, ValueError, SyntaxError) as error:
        sys.stderr.write("Could not assemble the Remote Script: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
