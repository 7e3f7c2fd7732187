"""Pictures of the space flight: the deep-space backdrop and its starfield strip, the far
planets, the rocket with its glow and flickering flame, the two laser beams, the asteroid and
the two power-ups, the three flying saucers' two-frame sheets and the two bursts."""
import math

import style as S
import _sky as SKY

F = "images/minigames/minigame_space_shooter/"


def stacked(rel, w, h, n, draw):
    """A sheet of n frames of w x h stacked top to bottom, frame k (from 0) at (2, 2 + (h + 4) k)."""
    W, H = w + 2, n * (h + 4) - 2
    body = [S.group(draw(k, w, h), "translate(2 %g)" % (2 + (h + 4) * k)) for k in range(n)]
    S.write(F + rel, S.doc(W, H, body), W, H)


def space():
    w, h = 480, 360
    body = [S.rect(0, 0, w, h, S.gradient("#1a1d48", "#4a2f76"), None, 0, 0)]
    body.append(S.ellipse(w * 0.7, h * 0.3, 160, 70, SKY.radial("sp_neb", [(0, "violet", 0.45), (1, "violet", 0)]), None, 0))
    body.append(S.ellipse(w * 0.2, h * 0.75, 140, 60, SKY.radial("sp_neb2", [(0, "rose", 0.3), (1, "rose", 0)]), None, 0))
    S.write(F + "space_bg.png", S.doc(w, h, body), w, h)
    W, H = 704, 360
    body = []
    for i in range(80):
        x, y = 4 + (i * 151) % (W - 8), 4 + (i * 67) % (H - 8)
        body.append(S.circle(x, y, 0.8 + (i % 3) * 0.55, ["white", "lemon", "sky"][i % 3], None, 0, 0.5 + (i % 3) * 0.2))
    S.write(F + "bg_stars.png", S.doc(W, H, body), W, H)
    planets = [((193, 193), "coral", True), ((151, 151), "mint", False), ((250, 116), "lilac", True)]
    for k, ((pw, ph), c, ring) in enumerate(planets, start=1):
        r = min(pw, ph) / 2 - 4 if k != 3 else ph / 2 - 10
        cx, cy = pw / 2, ph / 2
        body = [S.circle(cx, cy, r, c, "outline", S.LINE), S.path("M%g %g Q%g %g %g %g" % (cx - r * 0.8, cy - r * 0.2, cx, cy + r * 0.1, cx + r * 0.8, cy - r * 0.3),
                                                            None, S.darker(c, 0.12), r * 0.12, 0.6),
                S.circle(cx - r * 0.35, cy + r * 0.35, r * 0.14, S.darker(c, 0.15), None, 0, 0.7)]
        if ring:
            body.insert(0, S.ellipse(cx, cy, min(pw / 2 - 3, r * 1.7), r * 0.35, None, "sun", 5, 0.9))
            body.append(S.path("M%g %g A%g %g 0 0 0 %g %g" % (cx - min(pw / 2 - 3, r * 1.7), cy, min(pw / 2 - 3, r * 1.7), r * 0.35,
                                                             cx + min(pw / 2 - 3, r * 1.7), cy), None, "sun", 5))
        S.write(F + "bg_planet_%d.png" % k, S.doc(pw, ph, body), pw, ph)


def rocket():
    w, h = 113, 72
    body = [S.polygon([(30, 14), (52, 22), (52, 50), (30, 58), (22, 58), (30, 36), (22, 14)], "red", "outline", S.LINE),
            S.path("M18 24 H78 Q104 28 110 36 Q104 44 78 48 H18 Q12 36 18 24 Z", "white", "outline", S.LINE),
            S.path("M84 25.5 Q104 29 110 36 Q104 43 84 46.5 Z", "red", "outline", S.LINE),
            S.circle(64, 36, 7.5, "sky", "outline", 2.2), S.circle(61.5, 33.5, 2.4, "white", None, 0, 0.8),
            S.rect(12, 28, 8, 16, "grey", "outline", 2, 2)]
    S.write(F + "rocket.png", S.doc(w, h, body), w, h)
    S.write(F + "rocket_glow.png", S.doc(w, h, SKY.glow("sp_glow", w, h, "sky", "white", additive=True)), w, h)

    def flame(k, fw, fh):
        ln = fw * (0.75 + 0.08 * (k % 2) + 0.05 * k)
        x0 = fw
        return (S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x0, fh * 0.22, x0 - ln * 0.5, fh * 0.1, x0 - ln, fh / 2,
                                                               x0 - ln * 0.5, fh * 0.9, x0, fh * 0.78), "orange", "outline", 2) +
                S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x0, fh * 0.36, x0 - ln * 0.3, fh * 0.3, x0 - ln * 0.6, fh / 2,
                                                               x0 - ln * 0.3, fh * 0.7, x0, fh * 0.64), "lemon", None, 0))
    stacked("rocket_fire.png", 77, 53, 4, flame)
    for name, c in (("laserbeam_green", "green"), ("laserbeam_orange", "orange")):
        body = [S.rect(1, 4, 36, 9, c, "outline", 1.6, 4.5), S.rect(8, 6.5, 24, 4, "white", None, 0, 2, 0.8)]
        S.write(F + name + ".png", S.doc(38, 17, body), 38, 17)


def rocks():
    n = 100
    pts = [(50 + 44 * math.cos(a) * (0.85 + 0.15 * ((i * 7) % 3) / 2), 50 + 44 * math.sin(a) * (0.85 + 0.15 * ((i * 5) % 3) / 2))
           for i, a in enumerate([j * math.pi / 5 for j in range(10)])]
    body = [S.polygon(pts, "#a79aa8", "outline", S.LINE * 1.3), S.circle(36, 38, 9, "#8a7d8c", "outline", 2),
            S.circle(62, 62, 12, "#8a7d8c", "outline", 2), S.circle(66, 30, 5, "#8a7d8c", "outline", 1.6)]
    S.write(F + "asteroid.png", S.doc(n, n, body), n, n)
    for name, fill, icon in (("firePowerup", "orange", "flame"), ("healthPowerup", "rose", "heart")):
        body = [S.circle(22.5, 22.5, 20.5, fill, "outline", S.LINE), S.circle(22.5, 22.5, 15, "white", None, 0, 0.4)]
        if icon == "heart":
            body.append(S.path("M22.5 32 C12 25 12 15 18 14 C21 13.5 22.5 16 22.5 17 C22.5 16 24 13.5 27 14 C33 15 33 25 22.5 32 Z", "red", "outline", 1.8))
        else:
            body.append(S.path("M22.5 10 C30 18 30 24 28 28 C26 33 19 33 17 28 C15 24 17 20 20 17 C20 21 22 22 23 21 C24 18 22 14 22.5 10 Z", "sun", "outline", 1.8))
        S.write(F + name + ".png", S.doc(45, 45, body), 45, 45)


def saucers():
    kinds = [(61, 43, "mint"), (80, 29, "pink"), (57, 40, "sun")]
    for i, (w, h, c) in enumerate(kinds, start=1):
        def draw(k, fw, fh, c=c):
            dome = S.ellipse(fw / 2, fh * 0.42, fw * 0.2, fh * 0.3, "sky", "outline", 2)
            eye = S.circle(fw / 2 - fw * 0.05, fh * 0.38, fh * 0.07, "ink", None, 0)
            hull = S.ellipse(fw / 2, fh * 0.66, fw / 2 - 2, fh * 0.2, c, "outline", 2.2)
            lights = "".join(S.circle(fw * (0.22 + 0.28 * j), fh * 0.68, fh * 0.06, "white" if (j + k) % 2 else "orange", None, 0)
                             for j in range(3))
            return dome + eye + hull + lights
        stacked("ufo_%d_sheet.png" % i, w, h, 2, draw)


def bursts():
    def burst(k, fw, fh, colours=("orange", "sun", "lemon")):
        t = (k + 1) / 5
        r = fw / 2 * (0.35 + 0.6 * t)
        out = SKY.star(fw / 2, fh / 2, r, colours[0], "outline", 1.6, 0.55, 8)
        mid = SKY.star(fw / 2, fh / 2, r * 0.65, colours[1], None, 0, 0.6, 8)
        core = S.circle(fw / 2, fh / 2, r * 0.3, colours[2], None, 0)
        return S.group(out + mid + core, opacity=1 - 0.6 * t * t)
    stacked("explosionSprite.png", 60, 60, 5, burst)
    stacked("explosionAsteroidSprite.png", 100, 100, 5, lambda k, fw, fh: burst(k, fw, fh, ("#a79aa8", "orange", "lemon")))


space()
rocket()
rocks()
saucers()
bursts()
