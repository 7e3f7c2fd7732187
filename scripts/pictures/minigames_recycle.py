"""Pictures several minigames share: the four round balloons and the bits a popped one bursts
into, the balloon's string, three clouds, the sparkly glitter laid behind stages and skies, and
the swipe's slash."""
import math

import style as S
import _sky as SKY

F = "images/minigames/recycle/"
BALLOONS = {1: "red", 2: "blue", 3: "green", 4: "sun"}


def balloon(w, h, fill, shine=True):
    """A round party balloon filling w x h with its little knot at the bottom middle."""
    cx, r = w / 2, min(w * 0.46, h * 0.42)
    cy = r + 2
    body = [S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx, h - 1, cx - 7, h - 1, cx - 4, cy + r * 0.98,
                                                          cx + 4, cy + r * 0.98, cx + 7, h - 1), S.darker(fill, 0.15), "outline", 2),
        S.ellipse(cx, cy, r, r * 1.08, fill, "outline", S.LINE)]
    if shine:
        body.append(S.ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.18, r * 0.3, "white", None, 0, 0.7))
    return body


def bits(fill):
    """The three shreds of a popped balloon, each 6 x 14."""
    shapes = ["M1 1 L5 3 L4 13 L1 10 Z", "M3 1 L5 6 L3 13 L1 7 Z", "M1 2 Q5 0 5 6 Q4 12 2 13 Z"]
    return [S.doc(6, 14, S.path(d, fill, "outline", 1)) for d in shapes]


def balloons():
    for k, c in BALLOONS.items():
        S.write(F + "balloon%d.png" % k, S.doc(75, 86, balloon(75, 86, c)), 75, 86)
        for i, svg in enumerate(bits(c), start=1):
            S.write(F + "balloon%d_particle%d.png" % (k, i), svg, 6, 14)
    d = "M6.5 0 Q11 12 6.5 25 Q2 38 6.5 50 Q11 62 6.5 75"
    S.write(F + "rope.png", S.doc(13, 75, S.path(d, None, "outline", 1.8)), 13, 75)


def clouds():
    for k, (w, h, n) in enumerate([(141, 66, 4), (111, 65, 3), (111, 65, 4)], start=1):
        S.write(F + "cloud%d.png" % k, S.doc(w, h, SKY.cloud(w, h, "white", "outline", 2.5, n)), w, h)


def glitter():
    n = 285
    body = []
    for i in range(34):
        x, y = (i * 97 + 11) % n, (i * 61 + 29) % n
        r = 2.5 + (i % 4) * 1.5
        body.append(SKY.star(x, y, r, ["white", "lemon", "pink"][i % 3], None, 0, 0.3, 4))
        body[-1] = body[-1].replace("/>", ' opacity="%g"/>' % (0.35 + (i % 3) * 0.15), 1)
    S.write(F + "glitter.png", S.doc(n, n, body), n, n)


def slash():
    w, h = 141, 133
    d = "M8 %g Q%g %g %g 8 Q%g %g 8 %g Z" % (h - 8, w * 0.45, h * 0.55, w - 8, w * 0.55, h * 0.62, h - 8)
    S.write(F + "slash.png", S.doc(w, h, [S.path(d, "white", "sky", 2, 0.9)]), w, h)


balloons()
clouds()
glitter()
slash()
