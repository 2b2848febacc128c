#!/usr/bin/env python3
"""Writes the standalone application's settings file with a saved plug-in
state that turns the test-signal simulator on, as the application itself
saves it: the processor's parameter tree as the framework's binary XML,
coded with the framework's own Base64 variant under "filterState".

    standalone_state.py <settings file> <simulate mode 1..8>
"""
import struct
import sys
from xml.sax.saxutils import quoteattr

XML_MAGIC = 0x21324356
# The framework's MemoryBlock::toBase64Encoding alphabet: 6 bits at a time,
# lowest bits first, after the byte count and a dot.
ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def binary_xml(text):
    body = text.encode("utf-8") + b"\0"
    return struct.pack("<II", XML_MAGIC, len(body) - 1) + body


def framework_base64(data):
    value = int.from_bytes(data, "little")
    chars = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(ALPHABET[(value >> (6 * i)) & 63] for i in range(chars)))


def main():
    path, mode = sys.argv[1], int(sys.argv[2])
    state = '<TessivaState><PARAM id="simulate" value="%d"/></TessivaState>' % mode
    encoded = framework_base64(binary_xml(state))
    with open(path, "w", encoding="utf-8") as settings:
        settings.write('<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n')
        settings.write("  <VALUE name=\"filterState\" val=%s/>\n" % quoteattr(encoded))
        settings.write("</PROPERTIES>\n")


if __name__ == "__main__":
    main()
