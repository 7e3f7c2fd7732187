"""The house-ad view's rating pictures: the star sheet (11 frames of 20 by 20
on a 22 by 262 sheet, frame k at x 2, y 2 + 24 (k - 1): empty, filled by
tenths from the left, full) and the users icon, at their sizes and twice that
for "-hd". Run from the repository root; writes under assets/."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
FOLDER = "lib_ads/lib_ads_mirtal/"
GOLD = P.hexrgba("ffb300")
GOLD_EDGE = P.hexrgba("e08a00")
EMPTY = P.hexrgba("d6d6d6")
EMPTY_EDGE = P.hexrgba("b0b0b0")
GREY = P.hexrgba("bfbfbf")


def star_points(r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(90 + 36 * i)
        pts.append((r * math.cos(a), r * math.sin(a) - 0.6))
    return pts


STAR = P.polygon(star_points(9.4, 3.9))


def star_frame(tenths, scale):
    cut = -10 + 20 * tenths / 10  # the fill reaches this x (frame units)
    filled = lambda x, y: max(STAR(x, y), x - cut)  # noqa: E731
    layers = [(STAR, EMPTY, EMPTY_EDGE, 0.8)]
    if tenths > 0:
        layers.append((filled, GOLD, None, 0))
        if tenths == 10:
            layers.append((STAR, None, GOLD_EDGE, 0.8))
    return P.render(20, 20, layers, scale=scale)


def save_rows(name, pw, rows):
    path = os.path.join(ROOT, FOLDER + name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    P.write_png(path, pw, len(rows), rows)


def star_sheet(suffix, scale):
    pw, ph = 22 * scale, 262 * scale
    sheet = [bytearray(pw * 4) for _ in range(ph)]
    for k in range(1, 12):
        fw, fh, rows = star_frame(k - 1, scale)
        x0, y0 = 2 * scale, (2 + 24 * (k - 1)) * scale
        for j, row in enumerate(rows):
            sheet[y0 + j][x0 * 4:(x0 + fw) * 4] = row
    save_rows("star_rate" + suffix + ".png", pw, [bytes(r) for r in sheet])


def person_icon(suffix, scale):
    head = P.ellipse(0, 2.4, 2.2, 2.2)
    body = P.subtract(P.ellipse(0, -5.2, 4.6, 4.6), P.rounded_rect(0, -8.6, 12, 5, 0.1))
    pw, ph, rows = P.render(11, 11, [(P.union(head, body), GREY, None, 0)], scale=scale)
    save_rows("person_icon" + suffix + ".png", pw, rows)


def main():
    for suffix, scale in (("", 1), ("-hd", 2)):
        star_sheet(suffix, scale)
        person_icon(suffix, scale)


if __name__ == "__main__":
    main()
