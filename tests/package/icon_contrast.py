#!/usr/bin/python3
"""The launcher icon's outline reads on a light and on a dark panel.

For each rendered PNG and each panel colour, the icon is laid over the panel and walked along
the rows and columns of its middle half, from each of the four sides: from the first pixel where
the icon begins (at least half opaque), some pixel within a few pixels inward (3 at 64 px,
scaled with the size) must stand out from the panel by a contrast of at least 3:1 (the WCAG
ratio for graphics). An icon drawn in black on a clear background fails on a dark panel.

Usage: icon_contrast.py PNG...       (ImageMagick's convert reads the PNGs)
Exit 0 = every walk finds its edge, 1 = some walk does not.
"""
import math
import subprocess
import sys

PANELS = {"dark panel #2d2d2d": (0x2D, 0x2D, 0x2D), "white panel #ffffff": (0xFF, 0xFF, 0xFF)}
MINIMUM = 3.0


def linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def read_rgba(path):
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    assert len(raw) == w * h * 4, f"{path}: {len(raw)} bytes for {w}x{h}"
    return w, h, raw


def walks(w, h):
    """Each walk: the pixel positions from one side inward, along one row or column."""
    for y in range(h // 4, h - h // 4):
        yield [(x, y) for x in range(w)]
        yield [(x, y) for x in reversed(range(w))]
    for x in range(w // 4, w - w // 4):
        yield [(x, y) for y in range(h)]
        yield [(x, y) for y in reversed(range(h))]


def check(path):
    w, h, raw = read_rgba(path)
    reach = max(2, math.ceil(3 * w / 64))
    ok = True
    for name, panel in PANELS.items():
        panel_l = luminance(panel)

        def shown(x, y):
            i = 4 * (y * w + x)
            a = raw[i + 3] / 255.0
            rgb = tuple(raw[i + k] * a + panel[k] * (1 - a) for k in range(3))
            return contrast(luminance(rgb), panel_l)

        failed = 0
        total = 0
        best = []
        for walk in walks(w, h):
            start = next((n for n, (x, y) in enumerate(walk) if raw[4 * (y * w + x) + 3] >= 128), None)
            if start is None:
                continue
            total += 1
            seen = max(shown(x, y) for x, y in walk[start:start + reach + 1])
            best.append(seen)
            if seen < MINIMUM:
                failed += 1
        best.sort()
        median = best[len(best) // 2] if best else 0.0
        print(f"{path} ({w}x{h}) on a {name}: edge found within {reach} px on "
              f"{total - failed} of {total} walks; median edge contrast {median:.1f}:1")
        if total == 0 or failed:
            ok = False
    return ok


if __name__ == "__main__":
    results = [check(p) for p in sys.argv[1:]]
    if not sys.argv[1:] or not all(results):
        print("FAIL: the icon's outline does not read on every panel")
        sys.exit(1)
