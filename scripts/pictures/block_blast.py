"""Pictures of block blast: the eight bricks and their fragments, the
board, the glow bands (tinted, white, rainbow), the glow circle, the shadow
and the background. Run from the repository root; writes under assets/."""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
FOLDER = "images/minigames/minigame_block_blast/"
COLOURS = [(255, 0, 0), (255, 122, 20), (255, 223, 31), (184, 255, 25), (25, 255, 209), (64, 88, 255),
           (156, 99, 236), (231, 66, 218)]


def save(rel, w, h, rows):
    path = os.path.join(ROOT, FOLDER + rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    P.write_png(path, w, h, rows)


def pixels(w, h, fn):
    rows = []
    for j in range(h):
        row = bytearray()
        for i in range(w):
            r, g, b, a = fn(i, j)
            row += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return w, h, rows


def band(w, h, horizontal, colour):
    def fn(i, j):
        t = (j + 0.5) / h if horizontal else (i + 0.5) / w
        a = max(0.0, 1 - abs(t - 0.5) * 2) ** 1.5
        if colour == "rainbow":
            u = (i + 0.5) / w if horizontal else (j + 0.5) / h
            r, g, b = colorsys.hsv_to_rgb(u * 0.85, 0.9, 1)
            return r, g, b, a
        return 1, 1, 1, a
    return pixels(w, h, fn)


def main():
    for k, (r, g, b) in enumerate(COLOURS, 1):
        c = (r / 255, g / 255, b / 255, 1)
        light = tuple(min(1, v * 0.6 + 0.4) for v in c[:3]) + (1,)
        dark = tuple(v * 0.65 for v in c[:3]) + (1,)
        save("brick%d.png" % k, *P.render(35, 35, [(P.rounded_rect(0, 0, 33, 33, 5), c, dark, 2),
                                                    (P.rounded_rect(-4, 6, 18, 6, 3), light, None, 0)], scale=1))
        save("particle%d.png" % k, *P.render(12, 12, [(P.rounded_rect(0, 0, 9, 9, 2), c, None, 0)], scale=1))
    cell = []
    for i in range(8):
        for j in range(8):
            cell.append((P.rounded_rect(-122.5 + 35 * j, 122.5 - 35 * i, 32, 32, 4), (0.82, 0.84, 0.92, 1), None, 0))
    save("grid_multiply.png", *P.render(282, 282, [(P.rounded_rect(0, 0, 282, 282, 10), (0.7, 0.72, 0.85, 1), None, 0)]
                                        + cell, scale=1))
    save("glow_tint.png", *band(310, 65, True, "white"))
    save("glow_white_horizontal.png", *band(310, 65, True, "white"))
    save("glow_white_vertical.png", *band(65, 310, False, "white"))
    save("glow_rainbow_horizontal.png", *band(310, 65, True, "rainbow"))
    save("glow_rainbow_vertical.png", *band(65, 310, False, "rainbow"))
    save("circle_glow.png", *pixels(61, 61, lambda i, j: (1, 1, 1, max(0.0, 1 - math.hypot(i - 30, j - 30) / 30) ** 2)))
    save("brick_shadow.png", *pixels(55, 55, lambda i, j: (0, 0, 0, max(0.0, 1 - math.hypot(i - 27, j - 27) / 27))))

    def bg(i, j):
        t = j / 360
        r, g, b = colorsys.hsv_to_rgb(0.68 - 0.08 * t, 0.55, 0.35 + 0.25 * t)
        return r, g, b, 1
    save("bg.png", *pixels(704, 360, bg))


if __name__ == "__main__":
    main()
