#!/usr/bin/env python3
"""Writes the web page's own files into the build folder beside velkaro.js and velkaro.wasm:
index.html, manifest.webmanifest and the service worker (copied from web/page/), and the
home-screen icons, drawn here at 192 and 512 pixels. The service worker's cache is named after
a hash of every file the page loads, so a new build replaces the cached one on the next visit.

    web/make_page.py web/page build-web
"""
import hashlib
import math
import struct
import sys
import zlib
from pathlib import Path

# The files the page loads; the service worker keeps each of them.
PAGE_FILES = ["index.html", "manifest.webmanifest", "velkaro.js", "velkaro.wasm", "velkaro.data",
              "icon-192.png", "icon-512.png"]

# The icon's colours: the dusk sky of the first levels, the low sun, the blade's stroke.
SKY_TOP = (0x1d, 0x1b, 0x3a)
SKY_BOTTOM = (0x6b, 0x2f, 0x4f)
SUN = (0xf2, 0x8a, 0x3c)
STROKE = (0xf5, 0xf1, 0xe6)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def coverage(distance, pixel):
    """How much of a pixel an edge at `distance` (negative inside) covers."""
    return min(1.0, max(0.0, 0.5 - distance / pixel))


def icon_pixels(size):
    """A sun low in a dusk sky, cut by one bright slash: the game's drawn stroke."""
    rows = []
    pixel = 1.0 / size
    for y in range(size):
        row = bytearray()
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            colour = mix(SKY_TOP, SKY_BOTTOM, v)
            sun = math.hypot(u - 0.5, v - 0.56) - 0.27
            colour = mix(colour, SUN, coverage(sun, pixel))
            # The slash: a tapered band from lower left to upper right.
            along = (u - 0.5) * 0.7071 - (v - 0.5) * 0.7071
            across = abs((u - 0.5) * 0.7071 + (v - 0.5) * 0.7071)
            half = 0.035 * max(0.0, 1 - (along / 0.42) ** 2)
            stroke = max(across - half, abs(along) - 0.42)
            colour = mix(colour, STROKE, coverage(stroke, pixel))
            row += bytes(colour)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    for name in ["index.html", "manifest.webmanifest"]:
        write_if_changed(out / name, (source / name).read_bytes())
    for size in (192, 512):
        icon = out / f"icon-{size}.png"
        if not icon.exists():
            icon.write_bytes(png(icon_pixels(size), size))
    digest = hashlib.sha256()
    for name in PAGE_FILES:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (source / "service-worker.js").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", ", ".join(f"'{name}'" for name in ["./"] + PAGE_FILES))
    write_if_changed(out / "service-worker.js", worker.encode())


if __name__ == "__main__":
    main()
