"""The more-games grid: the three badges (download, play, new) with the
pressed looks of the first two, the loading dot, and the icons of the games list shipped for
the desktop store ("cross/"), and the images of the more-games list screen
with its own icons ("cross_v3/"), each at its size and twice that for "-hd".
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
    # The loading dots shown while the list is awaited.
    save("images/minigames/ui_minigames/crosspromotion_dot", 16, 16, [(P.ellipse(0, 0, 6.5, 6.5), WHITE, P.hexrgba("9e9e9e"), 1.2)])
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


def scaled(layers, k, dy):
    """The layers drawn k times larger and dy higher."""
    out = []
    for f, fill, line, width in layers:
        out.append(((lambda f: lambda x, y: f(x / k, (y - dy) / k) * k)(f), fill, line, width * k))
    return out


def list_screen():
    """The list screen's images in "cross_v3/": the background pattern, the
    header, the maker's logo, the close control, the title's console, the
    badges, the "new" marks, the three buttons and the icons of the shipped
    desktop list (96 x 130)."""
    folder = "cross_v3/"
    lilac, deep = P.hexrgba("b39ddb"), P.hexrgba("5e35b1")
    dots = [(P.ellipse(x, y, 5, 5), (1, 1, 1, 0.35), None, 0) for x in (-32, 32) for y in (-32, 32)]
    save(folder + "pattern", 128, 128, [(P.rounded_rect(0, 0, 128, 128, 0), P.hexrgba("7e57c2"), None, 0)] + dots +
         [(P.ellipse(0, 0, 9, 9), (1, 1, 1, 0.25), None, 0)])
    save(folder + "white_bg", 480, 53, [(P.rounded_rect(0, 0, 480, 53, 0), WHITE, None, 0),
                                        (P.segment(-240, -25, 240, -25, 3), lilac, None, 0)])
    save(folder + "mirtal", 70, 40, [
        (P.rounded_rect(0, 0, 68, 38, 12), deep, None, 0),
        (P.union(P.segment(-22, -9, -22, 9, 4), P.segment(-22, 9, -13, -2, 4), P.segment(-13, -2, -4, 9, 4),
                 P.segment(-4, 9, -4, -9, 4)), WHITE, None, 0),
        (star(16, 0, 11, 5), P.hexrgba("ffd54f"), None, 0)])
    save(folder + "close_button", 38, 38, [
        (P.ellipse(0, 0, 17, 17), P.hexrgba("e53935"), WHITE, 2.5),
        (P.union(P.segment(-7, -7, 7, 7, 4), P.segment(-7, 7, 7, -7, 4)), WHITE, None, 0)])
    save(folder + "console_icon", 30, 28, [
        (P.rounded_rect(0, 0, 28, 18, 8), deep, None, 0),
        (P.union(P.segment(-9, 0, -3, 0, 3), P.segment(-6, -3, -6, 3, 3)), WHITE, None, 0),
        (P.ellipse(6, 2, 2, 2), WHITE, None, 0), (P.ellipse(9, -2, 2, 2), WHITE, None, 0)])
    down_arrow = P.union(P.segment(0, 7, 0, -2, 3.5), P.polygon([(-6, -1), (6, -1), (0, -8)]))
    play = P.polygon([(-4, 7), (-4, -7), (8, 0)])
    for name, fill, glyph in (("download_button", "1e88e5", down_arrow), ("download_button_active", "64b5f6", down_arrow),
                              ("play_button", "43a047", play), ("play_button_active", "81c784", play)):
        save(folder + name, 30, 30, [(P.ellipse(0, 0, 13.5, 13.5), P.hexrgba(fill), WHITE, 2), (glyph, WHITE, None, 0)])
    save(folder + "new_big", 36, 36, [(star(0, 0, 17, 11, 8), P.hexrgba("e53935"), WHITE, 1.5),
                                      (star(0, 0, 6, 2.8), WHITE, None, 0)])
    save(folder + "new_mini", 25, 25, [(P.ellipse(0, 0, 11, 11), P.hexrgba("e53935"), WHITE, 1.5),
                                       (star(0, 0, 6, 2.8), WHITE, None, 0)])
    pad = [(P.rounded_rect(0, 0, 26, 16, 7), WHITE, None, 0),
           (P.union(P.segment(-8, 0, -3, 0, 3), P.segment(-5.5, -2.5, -5.5, 2.5, 3)), deep, None, 0),
           (P.ellipse(5, 2, 2, 2), deep, None, 0), (P.ellipse(8, -2, 2, 2), deep, None, 0)]
    save(folder + "more_mirtal_games", 88, 83, [(P.rounded_rect(0, 0, 84, 79, 18), deep, WHITE, 3)] + scaled(pad, 1.8, 8))
    save(folder + "more_mirtal_mini", 55, 33, [(P.rounded_rect(0, 0, 53, 31, 10), deep, WHITE, 2)] + pad)
    save(folder + "more_mirtal_micro", 34, 34, [(P.ellipse(0, 0, 15.5, 15.5), deep, WHITE, 2)] + scaled(pad, 0.9, 0))
    for name, light, dark, make in GAMES:
        shape = make()
        glyph = lambda x, y, shape=shape: shape(x / 1.7, (y - 17) / 1.7) * 1.7  # noqa: E731
        save(folder + name, 96, 130, [
            (P.rounded_rect(0, 0, 93, 127, 16), WHITE, P.hexrgba(dark), 2.5),
            (P.rounded_rect(0, 17, 82, 82, 15), P.hexrgba(light), P.hexrgba(dark), 2.5),
            (glyph, WHITE, P.hexrgba(dark), 1.7),
            (P.rounded_rect(0, -46, 62, 10, 5), P.hexrgba(light), None, 0),
        ])


def main():
    badges()
    icons()
    list_screen()


if __name__ == "__main__":
    main()
