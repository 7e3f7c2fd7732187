"""Pictures of the picture puzzles: the nine puzzle pictures (every part of
each looks different, so tiles and pieces can be told apart), the thumbnail
mask, the difficulty grids, the board frame, the tile border pieces and the
background strip. Run from the repository root; writes under assets/."""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
JIGSAW = "images/minigames/minigame_jigsaw/"
SLIDE = "images/minigames/minigame_slide/"


def save(rel, w, h, rows):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    P.write_png(path, w, h, rows)


def picture(index):
    """300 x 300: a diagonal colour ramp, a sun, hills and a row of numbered
    marks whose shapes change from corner to corner."""
    w = h = 300
    hue0 = (index - 1) / 9.0
    layers = []
    sun = P.ellipse(-80 + 15 * index, 80, 38, 38)
    layers.append((sun, P.hexrgba("#fff2a8"), P.hexrgba("#e0a020"), 4))
    hill1 = P.ellipse(-90, -170, 170, 110)
    hill2 = P.ellipse(110, -190, 190, 120)
    r, g, b = colorsys.hsv_to_rgb((hue0 + 0.33) % 1, 0.55, 0.7)
    layers.append((hill1, (r, g, b, 1.0), None, 0))
    r, g, b = colorsys.hsv_to_rgb((hue0 + 0.4) % 1, 0.6, 0.55)
    layers.append((hill2, (r, g, b, 1.0), None, 0))
    for k in range(5):
        cx, cy = -120 + 60 * k, -20 + 25 * ((k + index) % 3)
        if (k + index) % 3 == 0:
            f = P.rounded_rect(cx, cy, 30, 30, 6)
        elif (k + index) % 3 == 1:
            f = P.ellipse(cx, cy, 16, 16)
        else:
            f = P.polygon([(cx, cy + 18), (cx + 17, cy - 14), (cx - 17, cy - 14)])
        r, g, b = colorsys.hsv_to_rgb((hue0 + 0.12 * k) % 1, 0.8, 0.95)
        layers.append((f, (r, g, b, 1.0), P.hexrgba("#30302a"), 3))
    rows = []
    for j in range(h):
        row = bytearray()
        y = h / 2 - (j + 0.5)
        for i in range(w):
            x = -w / 2 + (i + 0.5)
            t = (i + j) / (w + h)
            br, bg, bb = colorsys.hsv_to_rgb((hue0 + 0.25 * t) % 1, 0.35 + 0.3 * (j / h), 0.95 - 0.25 * (i / w))
            col = (br, bg, bb, 1.0)
            for f, fill, line, lw in layers:
                d = f(x, y)
                if fill:
                    col = P.over(col, fill, max(0.0, min(1.0, 0.5 - d)))
                if line and lw:
                    col = P.over(col, line, max(0.0, min(1.0, 0.5 - (abs(d) - lw / 2))))
            r, g, b, a = col
            row += bytes((int(r / a * 255 + 0.5), int(g / a * 255 + 0.5), int(b / a * 255 + 0.5), 255))
        rows.append(bytes(row))
    save(JIGSAW + "puzzle_%d.png" % index, w, h, rows)


def main():
    for i in range(1, 10):
        picture(i)
    white = P.hexrgba("#ffffff")
    # The thumbnail mask: white shows, black hides.
    mask = P.render(70, 70, [(P.rounded_rect(0, 0, 200, 200, 0), P.hexrgba("#000000"), None, 0),
                             (P.rounded_rect(0, 0, 62, 62, 10), white, None, 0)], scale=1)
    save(JIGSAW + "ui_mg_puzzle_mask.png", *mask)
    for d in (1, 2, 3):
        n = d + 2
        lines = [(P.segment(-35 + 70 * k / n, -35, -35 + 70 * k / n, 35, 1.5), white, None, 0) for k in range(1, n)]
        lines += [(P.segment(-35, -35 + 70 * k / n, 35, -35 + 70 * k / n, 1.5), white, None, 0) for k in range(1, n)]
        save(SLIDE + "slide_grid_%d.png" % d, *P.render(70, 70, lines, scale=1))
    frame = P.subtract(P.rounded_rect(0, 0, 322, 322, 16), P.rounded_rect(0, 0, 300, 300, 4))
    save(JIGSAW + "puzzle_frame.png", *P.render(322, 322, [(frame, P.hexrgba("#9a6a3a"), P.hexrgba("#5a3a1a"), 3)], scale=1))
    edge = (1, 1, 1, 0.45)
    save(SLIDE + "tile_corner_1.png", *P.render(20, 20, [(P.arc(10, -10, 18, 90, 180, 2.5), edge, None, 0)], scale=1))
    save(SLIDE + "tile_edge_1.png", *P.render(20, 20, [(P.segment(-12, 8, 12, 8, 2.5), edge, None, 0)], scale=1))
    bg = [(P.rounded_rect(0, 0, 95, 360, 0), P.hexrgba("#f3d9b0"), None, 0),
          (P.rounded_rect(-30, 0, 20, 360, 0), P.hexrgba("#ead0a4"), None, 0),
          (P.rounded_rect(25, 0, 12, 360, 0), P.hexrgba("#eccf9c"), None, 0)]
    save(SLIDE + "slide_bg.png", *P.render(95, 360, bg, scale=1))
    # The slider's sheet: 1 middle, 2 right end, 3 left end, 4 fill (8 x 15), 5 handle (15 x 15).
    track, fill = P.hexrgba("#b9a58e"), P.hexrgba("#4fa3e0")
    parts = [(P.rounded_rect(-19.5, 0, 8, 6, 0), track, None, 0),
             (P.rounded_rect(-12.5, 0, 12, 6, 3), track, None, 0),
             (P.rounded_rect(-2.5, 0, 12, 6, 3), track, None, 0),
             (P.rounded_rect(4.5, 0, 8, 6, 0), fill, None, 0),
             (P.ellipse(16, 0, 7, 7), P.hexrgba("#ffffff"), P.hexrgba("#6a5040"), 1.5)]
    w, h, rows = P.render(47, 15, parts, scale=1)
    # Each frame keeps to its own columns.
    cut = [0, 8, 16, 24, 32, 47]
    clean = []
    for r in rows:
        r = bytearray(r)
        for k, (a, b) in enumerate(zip(cut, cut[1:])):
            if k in (1, 2):  # the ends: only their own half of the rounded bar
                keep = range(a + 4, b) if k == 1 else range(a, b - 4)
                for x in range(a, b):
                    if x not in keep:
                        r[4 * x:4 * x + 4] = b"\0\0\0\0"
        clean.append(bytes(r))
    save("images/interface/slider_sheet_empty.png", w, h, clean)
    save("images/interface/ui_slider_marker.png",
         *P.render(7, 15, [(P.rounded_rect(0, 0, 3, 13, 1.5), P.hexrgba("#8a7058"), None, 0)], scale=1))


if __name__ == "__main__":
    main()
