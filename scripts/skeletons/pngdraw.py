"""A tiny anti-aliased rasteriser for flat pictures made of shapes, written as PNG.

Shapes are given in the picture's own units with the origin at its centre and y
up (the skeleton's convention); `scale` turns units into pixels.
"""
import math
import struct
import zlib


def ellipse(cx, cy, rx, ry):
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return d


def rounded_rect(cx, cy, w, h, r):
    def d(x, y):
        qx = abs(x - cx) - (w / 2 - r)
        qy = abs(y - cy) - (h / 2 - r)
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1)))
        return math.hypot(wx - ex * t, wy - ey * t) - width / 2
    return d


def arc(cx, cy, r, a0, a1, width):
    """A stroke along a circle from angle a0 to a1 (degrees, counter-clockwise)."""
    def d(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx))
        lo, hi = min(a0, a1), max(a0, a1)
        while a < lo:
            a += 360
        if a <= hi:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(math.radians(t)), cy + r * math.sin(math.radians(t))) for t in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


def hexrgba(h):
    h = h.lstrip("#")
    if len(h) == 6:
        h += "ff"
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4, 6))


def render(w, h, layers, scale=0.5):
    """layers: list of (distance function, fill colour or None, outline colour or None, outline width in units)."""
    pw, ph = max(1, int(round(w * scale))), max(1, int(round(h * scale)))
    px = 1 / scale
    rows = []
    for j in range(ph):
        row = bytearray()
        y = h / 2 - (j + 0.5) * px
        for i in range(pw):
            x = -w / 2 + (i + 0.5) * px
            r = g = b = a = 0.0
            for f, fill, line, lw in layers:
                dist = f(x, y)
                if fill:
                    cov = max(0.0, min(1.0, 0.5 - dist / px))
                    r, g, b, a = over((r, g, b, a), fill, cov)
                if line and lw:
                    cov = max(0.0, min(1.0, 0.5 - (abs(dist) - lw / 2) / px))
                    r, g, b, a = over((r, g, b, a), line, cov)
            if a > 0:
                row += bytes((int(r / a * 255 + 0.5), int(g / a * 255 + 0.5), int(b / a * 255 + 0.5), int(a * 255 + 0.5)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return pw, ph, rows


def over(dst, col, cov):
    # premultiplied "source over destination"
    sa = col[3] * cov
    if sa <= 0:
        return dst
    dr, dg, db, da = dst
    return (col[0] * sa + dr * (1 - sa), col[1] * sa + dg * (1 - sa), col[2] * sa + db * (1 - sa), sa + da * (1 - sa))


def write_png(path, pw, ph, rows):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", pw, ph, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
