"""Pictures of the sweet dreams flight: the five night skies and their small stars, the dream
bubbles in four colours with their shine, the sleepy animals inside them, the alarm-clock
planet with its countdown face, mask and hand, the black hole's dimming and its swirling sheet,
the sparkle burst sheet, the star to catch and the pet's little wings."""
import math

import style as S
import _ui as UI
from _sky import radial, star

F = "images/minigames/minigame_sweet_dreams/"


def skies():
    # Five skies, one after the other as the flight goes on: deep night through to a rosy dawn.
    for k, (top, bottom) in enumerate([("#29306b", "#7a5cb8"), ("#3b2a6e", "#c67fb5"), ("#4a3a86", "#e59bb0"),
                                       ("#5d5aa6", "#f3b58f"), ("#7f8fd0", "#ffd59a")], start=1):
        w, h = 480, 360
        body = [S.rect(0, 0, w, h, S.gradient(top, bottom), None, 0, 0)]
        for i in range(40):
            x, y = (i * 131 + k * 37) % w, (i * 71 + k * 19) % h
            body.append(S.circle(x, y, 0.8 + (i % 3) * 0.5, "white", None, 0, 0.35 + (i % 4) * 0.12))
        body.append(S.ellipse(w * 0.2, h * 1.02, w * 0.45, h * 0.12, "lilac", None, 0, 0.35))
        body.append(S.ellipse(w * 0.8, h * 1.05, w * 0.4, h * 0.14, "pink", None, 0, 0.3))
        S.write(F + "bg_%d.png" % k, S.doc(w, h, body), w, h)
    for k, c in enumerate(["white", "lemon", "sky", "pink", "lilac"], start=1):
        S.write(F + "star_%d.png" % k, S.doc(9, 9, star(4.5, 4.8, 4.3, c, None, 0, 0.5)), 9, 9)
    S.write(F + "star.png", S.doc(18.4, 18.4, star(9.2, 9.8, 8.2, "sun", "outline", 1.6)), 18, 18)


def bubbles():
    n = 120
    for name, c in (("blue", "sky"), ("orange", "orange"), ("turkiz", "#6fe0d6"), ("yellow", "lemon")):
        fill = radial("sd_b_" + name, [(0.55, c, 0.25), (0.9, c, 0.7), (1, c, 0.95)])
        body = [S.circle(60, 60, 57, fill, "outline", S.LINE)]
        S.write(F + "bubble_%s.png" % name, S.doc(n, n, body), n, n)
    # Drawn with additive blending: dark adds nothing, only the highlights show.
    body = [S.path("M30 40 A38 38 0 0 1 60 22", None, "white", 6),
            S.circle(86, 88, 5, "white", None, 0, 0.8), S.circle(27, 55, 3, "white", None, 0, 0.7)]
    S.write(F + "bubble_fg_fixed.png", S.doc(n, n, body), n, n)


def animals():
    for name, (w, h), face in (("bear", (72, 77.4), "BEAR FACE"), ("dinosaur", (86.1, 68.6), "SAUROPOD"),
                               ("dog", (60.5, 82.5), "DOG FACE"), ("pony", (98.7, 70.7), "HORSE FACE")):
        body = [S.fit(S.emoji(face), 0, 4, w, h - 4, 0.92)]
        # A sleepy "z" floats beside each one.
        body.append(S.text(w * 0.86, h * 0.22, "z", h * 0.2, "white", stroke="outline", width=1.5))
        S.write(F + name + ".png", S.doc(w, h, body), w, h)


def clock():
    w, h = 75, 105
    cx, cy, r = 37.5, 60, 30
    body = [S.line(18, 88, 10, 100, "outline", 5), S.line(57, 88, 65, 100, "outline", 5),
            S.circle(16, 30, 11, "sun", "outline", S.LINE), S.circle(59, 30, 11, "sun", "outline", S.LINE),
            S.rect(34, 18, 7, 10, "grey", "outline", 2, 2), S.circle(37.5, 15, 5, "sun", "outline", 2),
            S.circle(cx, cy, r, "red", "outline", S.LINE), S.circle(cx, cy, r - 6, "paper", "outline", 2)]
    for i in range(12):
        a = math.pi / 6 * i
        body.append(S.circle(cx + (r - 10) * math.cos(a), cy + (r - 10) * math.sin(a), 1.4, "ink", None, 0))
    body += [S.line(cx, cy, cx, cy - 15, "ink", 2.5), S.line(cx, cy, cx + 10, cy + 4, "ink", 2.5),
             S.circle(cx, cy, 2.5, "ink", None, 0), S.ellipse(cx - 14, cy - 16, 6, 3.5, "white", None, 0, 0.6)]
    S.write(F + "clock.png", S.doc(w, h, body), w, h)
    S.write(F + "clock_back.png", S.doc(55, 55, [S.circle(27.5, 27.5, 25.5, "white", "outline", 3),
                                                 S.circle(27.5, 27.5, 17, "cream", None, 0)]), 55, 55)
    # The countdown's turning mask: its right half shows what is under it.
    half = lambda x, y: S.rect(x + 24, y, 24, 48, "white", None, 0, 0)
    UI.mask(F + "clock_mask.png", 48, 48, half, pad=0)
    UI.mask(F + "clock_mask-hd.png", 48, 48, half, pad=0, scale=2)
    S.write(F + "clock_indicator.png", S.doc(5, 25, S.rect(0.5, 0.5, 4, 24, "red", "outline", 1, 2)), 5, 25)


def black_hole():
    n = 135
    fill = radial("sd_bh_m", [(0, "#2a1f4a", 1), (0.45, "#7a6aa8", 1), (1, "white", 1)])
    S.write(F + "black_hole_bg_multipy.png", S.doc(n, n, S.circle(67.5, 67.5, 67.5, fill, None, 0)), n, n)
    body = []
    for k in range(6):
        ox, oy = (k % 3) * n, (k // 3) * n
        cx, cy = ox + n / 2, oy + n / 2
        body.append(S.circle(cx, cy, 46, radial("sd_bh", [(0, "#1b1438", 1), (0.7, "#3c2c74", 0.9), (1, "violet", 0)]), None, 0))
        rot = k * 60 / 6 * 6 / 6 * 1.0 * 10
        arms = []
        for a in range(3):
            arms.append(S.path("M0 0 C18 -6 30 6 40 24", None, "lilac", 4, 0.85).replace(
                "<path", '<path transform="rotate(%g)"' % (a * 120)))
        body.append(S.group("".join(arms), "translate(%g %g) rotate(%g)" % (cx, cy, rot)))
        body.append(S.circle(cx, cy, 10, "#120c26", None, 0))
    S.write(F + "black_hole_sheet.png", S.doc(3 * n, 2 * n, body), 3 * n, 2 * n)


def sparkles():
    s, body = 48, []
    for k in range(8):
        ox, oy = (k % 4) * s, (k // 4) * s
        t = (k + 1) / 8
        grow = math.sin(t * math.pi)
        body.append(star(ox + 24, oy + 24, 4 + 18 * grow, "lemon", None, 0, 0.3, 4))
        body.append(star(ox + 24, oy + 24, 2 + 8 * grow, "white", None, 0, 0.3, 4))
        for i in range(4):
            a = math.pi / 2 * i + math.pi / 4
            d = 6 + 16 * t
            body.append(S.circle(ox + 24 + d * math.cos(a), oy + 24 + d * math.sin(a), 2.2 * (1 - t) + 0.5, "white", None, 0))
    S.write(F + "sparkle_sparkle.png", S.doc(4 * s, 2 * s, body), 4 * s, 2 * s)


def wings():
    w, h = 18.7, 32.45
    # Fastened at the bottom-right corner, the wing fans up and out to the left.
    d = "M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (w - 2, h - 3, 2, h - 6, 0, 6, 7, 2, 13, 0, w - 1, 12, w - 2, h - 3)
    body = [S.path(d, "white", "outline", 2), S.path("M%g %g Q9 16 7 7" % (w - 3, h - 5), None, "sky", 1.6),
            S.path("M%g %g Q13 14 12 5" % (w - 3, h - 5), None, "sky", 1.6)]
    S.write(F + "wings.png", S.doc(w, h, body), w, h)


skies()
bubbles()
animals()
clock()
black_hole()
sparkles()
wings()
