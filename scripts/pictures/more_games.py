"""The more-games grid: the three badges (download, play, new) with the
pressed looks of the first two, and the icons of the games list shipped for
the desktop store ("cross/"), each at its size and twice that for "-hd".
Run from the repository root; writes under assets/."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
WHITE = (1, 1, 1, 1)
DARK = P.hexrgba("2b2b2b")


def save(path, w, h, layers):
    for suffix, scale in (("", 1), ("-hd", 2)):
        out = os.path.join(ROOT, path + suffix + ".png")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        P.write_png(out, *P.render(w, h, layers, scale=scale))


def star(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return P.polygon(pts)


def badges():
    down_arrow = P.union(P.segment(0, 6, 0, -2, 3), P.polygon([(-5, -1), (5, -1), (0, -7)]))
    play = P.polygon([(-3.5, 6), (-3.5, -6), (6.5, 0)])
    for name, fill, edge, glyph in (
        ("ui_icon_download", "1e88e5", "0d47a1", down_arrow),
        ("ui_icon_download_touch", "64b5f6", "1565c0", down_arrow),
        ("ui_icon_play", "43a047", "1b5e20", play),
        ("ui_icon_play_touch", "81c784", "2e7d32", play),
    ):
        save("images/interface/" + name, 25, 25,
             [(P.ellipse(0, 0, 11.2, 11.2), P.hexrgba(fill), WHITE, 1.8), (glyph, WHITE, None, 0)])
    save("images/interface/new", 30, 30,
         [(star(0, 0, 14, 9, 8), P.hexrgba("e53935"), WHITE, 1.5), (star(0, 0, 5, 2.4), WHITE, None, 0)])


# The games the desktop build lists when the server cannot be reached: the
# icon's file name, its two colours and a glyph.
GAMES = [
    ("farm", "8bc34a", "33691e", lambda: P.union(P.polygon([(-12, -8), (12, -8), (12, 6), (0, 15), (-12, 6)]))),
    ("bakery", "ffb74d", "e65100", lambda: P.union(P.ellipse(0, 2, 14, 9), P.rounded_rect(0, -7, 24, 8, 3))),
    ("cars", "e57373", "b71c1c", lambda: P.union(P.rounded_rect(0, 0, 28, 10, 4), P.rounded_rect(0, 7, 16, 8, 3),
                                                  P.ellipse(-8, -6, 4, 4), P.ellipse(8, -6, 4, 4))),
    ("doctor", "4dd0e1", "006064", lambda: P.union(P.rounded_rect(0, 0, 8, 26, 2), P.rounded_rect(0, 0, 26, 8, 2))),
    ("garden", "aed581", "558b2f", lambda: P.union(*[P.ellipse(8 * math.cos(a), 8 * math.sin(a), 6, 6)
                                                     for a in (0.3, 1.55, 2.8, 4.05, 5.3)], P.ellipse(0, 0, 5, 5))),
    ("space", "7986cb", "1a237e", lambda: star(0, 0, 15, 6)),
    ("puzzle", "f06292", "880e4f", lambda: P.union(P.rounded_rect(0, 0, 22, 22, 3), P.ellipse(11, 0, 5, 5),
                                                    P.ellipse(0, 11, 5, 5))),
    ("music", "ba68c8", "4a148c", lambda: P.union(P.ellipse(-6, -9, 5, 4), P.segment(-1.5, -9, -1.5, 12, 3),
                                                   P.segment(-1.5, 12, 9, 8, 3))),
]


def icons():
    for name, light, dark, make in GAMES:
        shape = make()
        glyph = lambda x, y, shape=shape: shape(x, y - 10)  # noqa: E731
        # A rounded app tile over a white name strip, the grid's 55.25 x 76.5.
        save("cross/" + name, 56, 77, [
            (P.rounded_rect(0, 0, 54, 75, 10), WHITE, P.hexrgba(dark), 1.5),
            (P.rounded_rect(0, 10, 48, 48, 9), P.hexrgba(light), P.hexrgba(dark), 1.5),
            (glyph, WHITE, P.hexrgba(dark), 1),
            (P.rounded_rect(0, -27, 36, 6, 3), P.hexrgba(light), None, 0),
        ])


def main():
    badges()
    icons()


if __name__ == "__main__":
    main()
