#!/usr/bin/env python3
"""Compares a window's _NET_WM_ICON with the project's artwork.

Reads `xprop -notype 32c _NET_WM_ICON` output on stdin and prints one line
per icon the window carries, in its order: "<w>x<h> same" when it shows the
artwork's brenvix-<w>.png, otherwise what differs. Pixels are compared
premultiplied, to within 1 per channel: the toolkit keeps its pixmaps
premultiplied, so a half-transparent pixel may come back off by one.
  usage: window_icon.py <folder of brenvix-<size>.png>
"""
import os
import struct
import sys
import zlib


def read_png(path):
    """The pixels of an 8-bit RGBA, non-interlaced PNG, as (w, h, [(a, r, g, b)])."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: only 8-bit RGBA without interlacing is read here")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + guess) & 0xFF
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            r, g, b, a = line[4 * x : 4 * x + 4]
            pixels.append((a, r, g, b))
    return width, height, pixels


def premultiplied(pixel):
    a, r, g, b = pixel
    return (a, (r * a + 127) // 255, (g * a + 127) // 255, (b * a + 127) // 255)


def main():
    folder = sys.argv[1]
    text = sys.stdin.read()
    if "=" not in text:
        print("no icon")
        return
    values = [int(v) for v in text.split("=", 1)[1].replace("\n", " ").split(",") if v.strip()]
    at = 0
    while at + 2 <= len(values):
        width, height = values[at], values[at + 1]
        cells = values[at + 2 : at + 2 + width * height]
        at += 2 + width * height
        shown = [((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) for v in cells]
        path = os.path.join(folder, f"brenvix-{width}.png")
        if width != height or not os.path.exists(path):
            print(f"{width}x{height} not a size of the artwork")
            continue
        _, _, artwork = read_png(path)
        worst = None
        for i, (got, want) in enumerate(zip(shown, artwork)):
            got_p, want_p = premultiplied(got), premultiplied(want)
            if any(abs(x - y) > 1 for x, y in zip(got_p, want_p)):
                worst = (i % width, i // width, got, want)
                break
        if len(shown) != len(artwork):
            print(f"{width}x{height} holds {len(shown)} pixels")
        elif worst:
            x, y, got, want = worst
            print(f"{width}x{height} differs at {x},{y}: ARGB {got} where the artwork has {want}")
        else:
            print(f"{width}x{height} same")


main()
