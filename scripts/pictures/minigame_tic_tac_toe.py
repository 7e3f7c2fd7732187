"""Pictures of noughts and crosses under the night sky: the backdrop, the board's glowing
sticks and the winning line (white, so the game tints it with the winner's colour), the circle
and the cross each drawn stroke by stroke over five frames, and their glows."""
import math

import style as S
import _sky as SKY

F = "images/minigames/minigame_tic_tac_toe/"
CIRCLE, CROSS = "#ffd400", "#e8146a"


def backdrop():
    w, h = 480, 320
    body = [S.rect(0, 0, w, h, S.gradient("#2a2d6e", "#5a3a86"), None, 0, 0),
            S.ellipse(w / 2, h * 0.55, w * 0.42, h * 0.45, SKY.radial("tt_bgl", [(0, "lilac", 0.35), (1, "lilac", 0)]), None, 0)]
    body += SKY.sky_dots(w, h, 30, 4, "white")
    S.write(F + "tt_bg.png", S.doc(w, h, body), w, h)


def sticks():
    w, h = 7, 265
    S.write(F + "tt_stick_grid.png", S.doc(w, h, S.rect(0.5, 0.5, 6, h - 1, "#c7b8ff", "outline", 1, 3)), w, h)
    S.write(F + "tt_stick_win.png", S.doc(w, h, S.rect(0.5, 0.5, 6, h - 1, "white", None, 0, 3)), w, h)
    gw, gh = 40, 295
    fill = SKY.radial("tt_sg", [(0, "lilac", 0.9), (1, "lilac", 0)], additive=True)
    S.write(F + "tt_stick_glow.png", S.doc(gw, gh, S.rect(0, 0, gw, gh, fill, None, 0, 20)), gw, gh)


def marks():
    n = 80
    circ = 2 * math.pi * 26
    body = []
    for k in range(5):
        t = (k + 1) / 5
        ox = k * n
        body.append(S.circle(ox + 40, 40, 26, None, "outline", 15).replace(
            "/>", ' stroke-dasharray="%g %g" transform="rotate(-90 %g 40)"/>' % (circ * t, circ, ox + 40)))
        body.append(S.circle(ox + 40, 40, 26, None, CIRCLE, 10).replace(
            "/>", ' stroke-dasharray="%g %g" transform="rotate(-90 %g 40)"/>' % (circ * t, circ, ox + 40)))
    S.write(F + "cross_circle.png", S.doc(5 * n, n, body), 5 * n, n)
    body = []
    for k in range(5):
        ox = k * n
        # The first stroke over frames 1 to 3, the second over 4 and 5.
        a = min(1, (k + 1) / 3)
        b = max(0, (k - 2) / 2)
        for (x1, y1, x2, y2), t in (((16, 16, 64, 64), a), ((64, 16, 16, 64), b)):
            if t <= 0:
                continue
            ex, ey = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            body.append(S.line(ox + x1, y1, ox + ex, ey, "outline", 16))
            body.append(S.line(ox + x1, y1, ox + ex, ey, CROSS, 11))
    S.write(F + "cross_cross.png", S.doc(5 * n, n, body), 5 * n, n)
    for name, c in (("tt_circle_glow", CIRCLE), ("tt_cross_glow", CROSS)):
        S.write(F + name + ".png", S.doc(90, 90, SKY.glow("tt_" + name, 90, 90, c, c, additive=True)), 90, 90)


backdrop()
sticks()
marks()
