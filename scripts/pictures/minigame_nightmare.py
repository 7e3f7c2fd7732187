"""Pictures of the nightmare rooms: the dim floor with its four tile patterns, the shading laid
over it, the cracks, the two wall rings, the doors with their lamps, shines and sparkles, the
small paintings, the corner cobwebs, the peeping mouse's sheet, the water sheets that pour in,
and the two masks that cut the rooms to their walls."""
import math

import style as S
import _ui as UI

F = "images/minigames/minigame_nightmare/"


def radial(gid, stops):
    """A radial gradient whose last stop fades to black as well as to clear, so a light drawn
    with additive blending ends softly whichever channel the renderer reads."""
    stops = stops[:-1] + [(stops[-1][0], "#000000", 0)] if stops[-1][2] == 0 else stops
    S._gradients.append('<radialGradient id="%s">%s</radialGradient>' % (gid, "".join(
        '<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, S.color(c), a) for o, c, a in stops)))
    return "url(#%s)" % gid


def backdrop():
    w, h = 480, 320
    fill = radial("nm_bg", [(0.35, "#3a2f6b", 0.0), (1, "night", 1.0)])
    body = [S.rect(0, 0, w, h, "night", None, 0, 0, 0.55), S.rect(-60, -60, w + 120, h + 120, fill, None, 0, 0)]
    for k in range(26):
        x, y = (k * 97) % w, (k * 53 + 17) % h
        body.append(S.circle(x, y, 1.2 + (k % 3) * 0.5, "lemon", None, 0, 0.5))
    S.write(F + "bg.png", S.doc(w, h, body), w, h)


def tiles():
    n = 64
    base = ["#6f5a9e", "#5d6fa6", "#7a5f8e", "#5f7d93"]
    for k, c in enumerate(base, start=1):
        body = [S.rect(0, 0, n, n, c, None, 0, 0)]
        lite = S.lighter(c, 0.18)
        if k == 1:    # boards
            for i in range(4):
                body.append(S.rect(0, i * 16 + 1, n, 14, lite, None, 0, 3))
                body.append(S.line(((i * 23) % n), i * 16, ((i * 23) % n), i * 16 + 16, S.darker(c, 0.2), 1.5))
        elif k == 2:  # checks
            body += [S.rect(2, 2, 28, 28, lite, None, 0, 5), S.rect(34, 34, 28, 28, lite, None, 0, 5)]
        elif k == 3:  # diamonds
            body.append(S.polygon([(32, 3), (61, 32), (32, 61), (3, 32)], lite, None, 0))
        else:         # dots
            for x, y in ((16, 16), (48, 48), (48, 16), (16, 48)):
                body.append(S.circle(x, y, 8 if (x + y) % 64 == 32 else 5, lite, None, 0))
        S.write(F + "floor_pattern_%d.png" % k, S.doc(n, n, body), n, n)


def floor():
    n = 290
    S.write(F + "floor_bg.png", S.doc(n, n, S.rect(0, 0, n, n, "#5b4a8a", None, 0, 0)), n, n)
    fill = radial("nm_floor", [(0.3, "white", 1), (1, "#8a78b8", 1)])
    S.write(F + "floor_multiply.png", S.doc(n, n, S.rect(0, 0, n, n, fill, None, 0, 0)), n, n)


def cracks():
    for k, (w, h) in enumerate([(50, 70), (20, 70), (25, 25), (30, 25), (8, 50)], start=1):
        pts, steps = [], 6
        for i in range(steps + 1):
            t = i / steps
            pts.append("%g %g" % (w * (0.5 + (0.3 if i % 2 else -0.3) * (1 - t * 0.5)), 2 + t * (h - 4)))
        d = "M" + " L".join(pts)
        body = [S.path(d, None, "#3a2a4a", max(1.2, w * 0.06))]
        if w > 20:
            body.append(S.path("M%g %g L%g %g L%g %g" % (w * 0.5, h * 0.45, w * 0.85, h * 0.55, w * 0.95, h * 0.7),
                               None, "#3a2a4a", 1.5))
        S.write(F + "crack_%d.png" % k, S.doc(w, h, body), w, h)


def ring(n, inner, fill, top):
    """A square wall ring n wide whose opening is `inner` wide, seen from above."""
    o = (n - inner) / 2
    d = ("M%g %g H%g V%g H%g Z " % (2, 2, n - 2, n - 2, 2) +
         "M%g %g V%g H%g V%g Z" % (o, o, n - o, n - o, o))
    return [S.path(d, fill, "outline", S.LINE).replace("<path", '<path fill-rule="evenodd"'),
            S.rect(o - 4, o - 4, inner + 8, inner + 8, None, top, 2.5, 8, 0.7)]


def walls():
    S.write(F + "wall_1.png", S.doc(295, 295, ring(295, 250, "#9a86cc", "#c7b8f0")), 295, 295)
    S.write(F + "wall_2.png", S.doc(345, 345, ring(345, 293, "#6e5ba3", "#8f7cc6")), 345, 345)


def door():
    w, h = 110, 40
    body = [S.rect(4, 10, w - 8, h - 12, "wood_dark", "outline", S.LINE, 6),
            S.rect(12, 14, w - 24, h - 22, "wood", "outline", 2, 4)]
    for x in (w * 0.38, w * 0.62):
        body.append(S.line(x, 16, x, h - 10, "wood_dark", 1.6))
    body.append(S.circle(w * 0.72, h * 0.6, 3, "sun", "outline", 1.5))
    S.write(F + "door.png", S.doc(w, h, body), w, h)


def lamps():
    for name, fill in (("light_off", "stone"), ("light_on", "sun")):
        w, h = 20, 23
        body = [S.rect(6, 1.5, 8, 6, "grey", "outline", 1.6, 2), S.circle(10, 13.5, 7.5, fill, "outline", 1.8),
                S.circle(7.5, 11, 2.2, "white", None, 0, 0.7)]
        S.write(F + name + ".png", S.doc(w, h, body), w, h)
    S.write(F + "light_shine.png", S.doc(40, 40, S.circle(20, 20, 20, radial("nm_ls", [(0, "lemon", 0.9), (1, "lemon", 0)]), None, 0)), 40, 40)


def star(cx, cy, r, fill="lemon", op=None):
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.3
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return S.polygon(pts, fill, None, 0, op)


def shines():
    S.write(F + "door_shine.png", S.doc(110, 115, S.ellipse(55, 57.5, 55, 57.5, radial("nm_ds", [(0, "lemon", 0.9), (0.55, "sun", 0.3), (1, "sun", 0)]), None, 0)), 110, 115)
    S.write(F + "door_glow.png", S.doc(141, 71, S.ellipse(70.5, 35.5, 70.5, 35.5, radial("nm_dg", [(0, "white", 0.9), (0.5, "lemon", 0.5), (1, "lemon", 0)]), None, 0)), 141, 71)
    for name, seed in (("door_sparkles", 0), ("door_sparkles_2", 1)):
        body = []
        for k in range(7):
            x = 8 + ((k * 29 + seed * 13) % 64)
            y = 7 + ((k * 17 + seed * 23) % 36)
            body.append(star(x, y, 3.5 + ((k + seed) % 3) * 1.6, "lemon" if k % 2 else "white"))
        S.write(F + name + ".png", S.doc(80, 50, body), 80, 50)


def paintings():
    scenes = ["sky", "mint", "pink", "lemon", "lilac"]
    for k, c in enumerate(scenes, start=1):
        w, h = (32 if k == 5 else 48), 18
        body = [S.rect(1.5, 1.5, w - 3, h - 3, "wood", "outline", 1.8, 3), S.rect(5, 4.5, w - 10, h - 9, c, None, 0, 1.5)]
        if k == 1:
            body.append(S.circle(w * 0.3, 8, 2.5, "sun", None, 0))
        elif k == 2:
            body.append(S.polygon([(8, h - 5), (18, 6), (28, h - 5)], "leaf", None, 0))
        elif k == 3:
            body.append(S.circle(w / 2, 9, 3, "rose", None, 0))
        elif k == 4:
            body.append(S.rect(w * 0.35, 7, w * 0.3, 5, "coral", None, 0, 1.5))
        else:
            body.append(star(w / 2, 9, 4, "white"))
        S.write(F + "picture_%d.png" % k, S.doc(w, h, body), w, h)


def webs():
    for k, (w, h) in enumerate([(40, 30), (40, 50)], start=1):
        body = []
        spokes = [(w, h - h * f) for f in (0.0,)] + [(w * t, 0) for t in (1.0, 0.55)] + [(w * 0.05, 0)]
        ox, oy = 0, h
        ends = [(w, h * 0.7), (w, 0), (w * 0.45, 0), (2, 0)]
        for ex, ey in ends:
            body.append(S.line(ox, oy, ex, ey, "white", 1.1, 0.75))
        for f in (0.3, 0.55, 0.8):
            pts = [(ox + (ex - ox) * f, oy + (ey - oy) * f) for ex, ey in ends]
            d = "M%g %g " % pts[0] + " ".join("Q%g %g %g %g" % ((a[0] + b[0]) / 2 - 2, (a[1] + b[1]) / 2 + 2, b[0], b[1])
                                               for a, b in zip(pts, pts[1:]))
            body.append(S.path(d, None, "white", 1.0, 0.75))
        del spokes
        S.write(F + "spider_net_%d.png" % k, S.doc(w, h, body), w, h)


def mouse_sheet():
    fw, fh, n = 40, 30, 7
    body = []
    for k in range(n):
        x0 = k * fw
        out = k / (n - 1)
        body.append(S.ellipse(x0 + 20, 29, 16, 6, "#2a2140", None, 0))
        cy = 30 - out * 14
        g = [S.circle(x0 + 11, cy - 8, 5, "stone", "outline", 1.5), S.circle(x0 + 29, cy - 8, 5, "stone", "outline", 1.5),
             S.ellipse(x0 + 20, cy, 11, 9, "stone", "outline", 1.8),
             S.circle(x0 + 16, cy - 1, 1.6, "ink", None, 0), S.circle(x0 + 24, cy - 1, 1.6, "ink", None, 0),
             S.circle(x0 + 20, cy + 4, 1.8, "pink", None, 0)]
        body.append('<clipPath id="hole%d"><rect x="%g" y="0" width="%g" height="29"/></clipPath>' % (k, x0, fw))
        body.append('<g clip-path="url(#hole%d)">%s</g>' % (k, "".join(g)))
    S.write(F + "mouse_sheet.png", S.doc(fw * n, fh, body), fw * n, fh)


def water():
    for name, h in (("water_1", 195), ("water_2", 190)):
        w = 215
        d = "M%g 0 H%g " % (w * 0.28, w * 0.72)
        d += "Q%g %g %g %g " % (w * 0.98, h * 0.5, w - 4, h - 14)
        d += " ".join("Q%g %g %g %g" % (w - 4 - (i + 0.5) * w / 5, h - (2 if i % 2 else 24), w - 4 - (i + 1) * (w - 8) / 5, h - 14)
                      for i in range(5))
        d += " Q%g %g %g 0 Z" % (w * 0.02, h * 0.5, w * 0.28)
        body = [S.path(d, S.gradient("#6fc6f5", "#3f8fd8"), "outline", 2.2, 0.85)]
        for i in range(4):
            body.append(S.path("M%g %g q10 -6 20 0" % (w * 0.25 + i * 30, h * (0.3 + 0.12 * (i % 3))), None, "white", 2, 0.6))
        S.write(F + name + ".png", S.doc(w, h, body), w, h)


def masks():
    for name in ("mask", "mask_2"):
        shape = lambda x, y: S.rect(x, y, 345, 345, "white", None, 0, 6)
        UI.mask(F + name + ".png", 345, 345, shape)
        UI.mask(F + name + "-hd.png", 345, 345, shape, scale=2)


backdrop()
tiles()
floor()
cracks()
walls()
door()
lamps()
shines()
paintings()
webs()
mouse_sheet()
water()
masks()
