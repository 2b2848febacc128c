#!/usr/bin/env python3
"""Reads an 8-bit RGB or RGBA PNG (as the debug dump writes its screenshot)
with nothing but the standard library and prints what the window tests
measure of a picture: its size, the share of pixels in the page's navy and
the share of dark blue pixels (the page's panels are lighter shades of it).

    png_colours.py <file.png>   ->   size <w>x<h> navy <share> blue <share>
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("%s: only 8-bit RGB or RGBA without interlace" % path)
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, step, rows


def main():
    width, height, step, rows = read_png(sys.argv[1])
    navy = blue = 0
    for line in rows:
        for x in range(0, width * step, step):
            r, g, b = line[x], line[x + 1], line[x + 2]
            navy += abs(r - 0x0b) <= 6 and abs(g - 0x10) <= 6 and abs(b - 0x33) <= 6
            blue += b >= r + 20 and b >= g + 15 and b < 140
    area = float(width * height)
    print("size %dx%d navy %.3f blue %.3f" % (width, height, navy / area, blue / area))


if __name__ == "__main__":
    main()
