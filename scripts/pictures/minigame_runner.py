"""Pictures of the night-time rooftop run: the sky from deep night to morning in five steps, the
starry strip, the three moons, the morning sun and its glow, the far city, the houses' left,
middle and right pieces and their lit and dark windows in three kinds, the comet, the flying
saucer and the broom rider, the star to catch and its sparks, and the running rat."""
import math

import style as S
import _critters as C
import _sky as SKY

F = "images/minigames/minigame_runner/"
SKIES = [("#1d2150", "#3c3f86"), ("#262a66", "#5a4f9a"), ("#3c3f86", "#b07ab8"), ("#6a7fc8", "#ffb48a"), ("#8fd3ff", "#fff0c8")]


def skies():
    w, h = 480, 360
    for k, (top, bottom) in enumerate(SKIES, start=1):
        S.write(F + "r_bg%d.png" % k, S.doc(w, h, S.rect(0, 0, w, h, S.gradient(top, bottom), None, 0, 0)), w, h)
    # The starry strip repeats sideways, so stars keep clear of its ends.
    W, H = 704, 360
    body = []
    for i in range(60):
        x, y = 8 + (i * 137) % (W - 16), 6 + (i * 59) % int(H * 0.7)
        if i % 7 == 0:
            body.append(SKY.star(x, y, 3.5, "lemon", None, 0, 0.45))
        else:
            body.append(S.circle(x, y, 0.9 + (i % 3) * 0.5, "white", None, 0, 0.4 + (i % 4) * 0.15))
    S.write(F + "r_stars.png", S.doc(W, H, body), W, H)


def moons():
    n = 105
    glow = SKY.radial("r_moon_glow", [(0.6, "lemon", 0.35), (1, "lemon", 0)])
    # A full moon, a crescent and a sleepy-faced moon.
    full = [S.circle(52.5, 52.5, 52, glow, None, 0), S.circle(52.5, 52.5, 34, "lemon", "outline", S.LINE),
            S.circle(42, 44, 6, "sun", None, 0, 0.6), S.circle(62, 64, 4, "sun", None, 0, 0.6)]
    crescent = [S.circle(52.5, 52.5, 52, glow, None, 0),
                S.path("M62 19 A34 34 0 1 0 62 86 A26 26 0 1 1 62 19 Z", "lemon", "outline", S.LINE)]
    sleepy = [S.circle(52.5, 52.5, 52, glow, None, 0), S.circle(52.5, 52.5, 34, "lemon", "outline", S.LINE),
              S.path("M38 50 q5 4 10 0 M58 50 q5 4 10 0", None, "ink", 2.2), S.path("M46 66 q6 4 12 0", None, "ink", 2),
              S.circle(36, 60, 4, "pink", None, 0, 0.7), S.circle(70, 60, 4, "pink", None, 0, 0.7)]
    for k, body in enumerate([full, crescent, sleepy], start=1):
        S.write(F + "r_moon%d.png" % k, S.doc(n, n, body), n, n)
    S.write(F + "r_sun.png", S.doc(80, 80, [S.circle(40, 40, 36, "sun", "outline", S.LINE), S.circle(40, 40, 27, "lemon", None, 0, 0.6)]), 80, 80)
    S.write(F + "r_sun_shine.png", S.doc(126, 126, SKY.glow("r_sun_shine", 126, 126, "orange", "lemon")), 126, 126)


def city():
    for k, (w, h) in enumerate([(580, 132), (440, 132)], start=1):
        body, x, i = [], 0, 0
        while x < w:
            bw = 30 + (i * 23 + k * 7) % 40
            bh = 40 + (i * 37 + k * 11) % 80
            body.append(S.rect(x, h - bh, bw + 1, bh + 2, "#4a4a8a", None, 0, 3, 0.85))
            for wy in range(int(h - bh + 8), h - 8, 14):
                for wx in range(int(x + 6), int(x + bw - 6), 10):
                    if (wx + wy + i) % 3 == 0:
                        body.append(S.rect(wx, wy, 4, 5, "lemon", None, 0, 1, 0.6))
            x += bw
            i += 1
        S.write(F + "r_city%d.png" % k, S.doc(w, h, body), w, h)


def houses():
    w, h = 82, 138
    wall, roof = "#e38b6b", "#8a4f7a"
    for k in (1, 2, 3):
        # The left end, a middle piece and the right end of one long roof that pieces join into.
        x0 = 3 if k == 1 else -2
        x1 = w - 3 if k == 3 else w + 2
        body = [S.rect(x0, 18, x1 - x0, h - 16, wall, "outline", S.LINE, 0),
                S.rect(x0 - (3 if k == 1 else 0), 6, x1 - x0 + (6 if k != 2 else 0), 16, roof, "outline", S.LINE, 5 if k != 2 else 0)]
        for y in range(40, h, 20):
            body.append(S.line(x0 + 2, y, x1 - 2, y, S.darker(wall, 0.12), 1.2, 0.6))
        if k == 1:
            body.append(S.rect(14, -2 + 0, 12, 12, "#a86b52", "outline", 2, 2))
        S.write(F + "r_house%d.png" % k, S.doc(w, h, body), w, h)
    for style_no, shape in ((1, "square"), (2, "round"), (3, "arch")):
        for state, glass in (("on", "lemon"), ("off", "#3c3f86")):
            n = 26
            if shape == "square":
                frame = [S.rect(2, 2, 22, 22, glass, "outline", 2, 3)]
            elif shape == "round":
                frame = [S.circle(13, 13, 11, glass, "outline", 2)]
            else:
                frame = [S.path("M3 24 V12 A10 10 0 0 1 23 12 V24 Z", glass, "outline", 2)]
            frame += [S.line(13, 3, 13, 24, "outline", 1.6), S.line(3, 14, 23, 14, "outline", 1.6)]
            if state == "on":
                frame.append(S.rect(5, 5, 5, 6, "white", None, 0, 1.5, 0.6))
            S.write(F + "r_window%d_%s.png" % (style_no, state), S.doc(n, n, frame), n, n)


def flyers():
    fw, fh, body = 60, 20, []
    for k in range(3):
        ox = k * fw
        tail = 36 + k * 6
        S._gradients.append('<linearGradient id="r_tail" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
                            '<stop offset="1" stop-color="%s" stop-opacity="0.9"/></linearGradient>' % S.color("lemon"))
        body.append(S.polygon([(ox + fw - 12 - tail, 10), (ox + fw - 12, 4), (ox + fw - 12, 16)], "url(#r_tail)", None, 0))
        body.append(SKY.star(ox + fw - 10, 10, 7 - k * 0.8, "lemon", "outline", 1.2))
    S.write(F + "comet_sheet.png", S.doc(3 * fw, fh, body), 3 * fw, fh)
    fw, fh, body = 50, 30, []
    for k in range(3):
        ox = k * fw
        body += [S.ellipse(ox + 25, 12, 9, 8, "sky", "outline", 1.6), S.ellipse(ox + 25, 18, 22, 7, "stone", "outline", 2)]
        for i in range(3):
            body.append(S.circle(ox + 13 + i * 12, 18, 2, "lemon" if (i + k) % 3 == 0 else "pink", None, 0))
    S.write(F + "ufo_sheet.png", S.doc(3 * fw, fh, body), 3 * fw, fh)
    w, h = 51, 39
    body = [S.line(4, 28, 46, 22, "wood_dark", 3), S.polygon([(2, 24), (10, 27), (2, 34)], "sun", "outline", 1.4),
            S.polygon([(22, 26), (30, 26), (28, 12), (24, 12)], "violet", "outline", 1.6),
            S.circle(27, 10, 5, "#ffd9b8", "outline", 1.4),
            S.polygon([(20, 8), (34, 8), (29, 0)], "violet", "outline", 1.4)]
    S.write(F + "r_witch.png", S.doc(w, h, body), w, h)


def stars():
    # Other games read this sheet as seven 32 x 32 frames, the run as seven of 30 x 30 from the left:
    # frames of 32 serve both.
    fw, body = 32, []
    for k in range(7):
        t = math.cos(k / 7 * 2 * math.pi)
        rx = 12 * abs(t) + 2
        body.append(S.group(SKY.star(0, 0, 12, "sun", "outline", 1.4), "translate(%g 15.5) scale(%g 1)" % (k * fw + 15.5, rx / 12)))
    S.write(F + "star_sprite_sheet.png", S.doc(7 * fw, 32, body), 7 * fw, 32)
    S.write(F + "r_particle.png", S.doc(17, 20, SKY.star(8.5, 10.5, 8, "lemon", None, 0, 0.4, 4)), 17, 20)


def rat():
    sizes = {"body": (50, 40), "head": (35, 35), "arm1": (20, 8), "arm2": (20, 8), "tail": (23, 8)}
    C.write_set(F + "rat/", sizes, "stone", "rat", belly="white", tail_tip="pink")


skies()
moons()
city()
houses()
flyers()
stars()
rat()
