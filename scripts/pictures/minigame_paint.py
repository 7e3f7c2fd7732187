"""Pictures of the paint game: the painter's wall behind the board and the splash of paint that
bursts where a colour is laid (white, tinted by the game with that colour)."""
import math

import style as S

F = "images/minigames/minigame_paint/"


def wall():
    w, h = 704, 360
    body = [S.rect(0, 0, w, h, S.gradient("#fff1d6", "#ffd9c2"), None, 0, 0)]
    for i in range(0, w, 44):
        body.append(S.rect(i, 0, 22, h, "white", None, 0, 0, 0.25))
    spots = [(60, 60, "rose"), (640, 80, "sky"), (90, 300, "sun"), (620, 300, "mint"), (350, 30, "lilac"), (30, 180, "orange"), (680, 190, "pink")]
    for x, y, c in spots:
        body.append(S.circle(x, y, 18, c, None, 0, 0.45))
        body.append(S.circle(x + 22, y + 12, 6, c, None, 0, 0.45))
    S.write(F + "p_bg.png", S.doc(w, h, body), w, h)


def splash():
    w, h = 76, 74
    cx, cy = w / 2, h / 2
    pts = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = (30 if i % 2 == 0 else 20) + (i * 7 % 5)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * 0.95))
    d = "M%g %g " % pts[0] + " ".join("Q%g %g %g %g" % (pts[i % 16][0], pts[i % 16][1], (pts[i % 16][0] + pts[(i + 1) % 16][0]) / 2,
                                                       (pts[i % 16][1] + pts[(i + 1) % 16][1]) / 2) for i in range(1, 17)) + " Z"
    body = [S.path(d, "white", None, 0), S.circle(cx - 10, cy - 9, 5, "white", None, 0, 0.5)]
    S.write(F + "p_particle.png", S.doc(w, h, body), w, h)


wall()
splash()
