"""Pictures of the balloon popping game: the sunny sky and the party bunting along its top, the
heart balloons in the four colours and the golden one with its bits, the treats floating
inside the balloons, the ticking bomb's two frames, the puff where a treat pops and the crumbs it leaves."""

import math

import style as S
import _sky as SKY

F = "images/minigames/minigame_pop_balloons/"
COLOURS = {1: "red", 2: "blue", 3: "green", 4: "sun"}
TREATS = ["COOKIE", "STRAWBERRY", "DOUGHNUT", "RED APPLE", "LOLLIPOP", "SHORTCAKE", "BANANA"]


def heart(w, h, fill, knot=None):
    """A heart balloon filling w x h with its knot at the bottom middle."""
    cx = w / 2
    d = ("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z"
         % (cx, 16, cx - 6, 2, cx - 33, 2, cx - 32, 26, cx - 31, 46, cx - 8, 58, cx, 70,
            cx + 8, 58, cx + 31, 46, cx + 32, 26, cx + 33, 2, cx + 6, 2, cx, 16))
    return [S.path("M%g %g L%g %g L%g %g Z" % (cx, 68, cx - 5, 76, cx + 5, 76), S.darker(knot or fill, 0.15), "outline", 2),
            S.path(d, fill, "outline", S.LINE), S.ellipse(cx - 16, 18, 5, 8, "white", None, 0, 0.7)]


def balloons():
    for k, c in COLOURS.items():
        S.write(F + "pb_balloon%d.png" % (k + 4), S.doc(75, 86, heart(75, 86, c)), 75, 86)
    gold = S.gradient("lemon", "orange")
    body = heart(75, 86, gold, "orange") + [SKY.star(37.5, 34, 11, "white", "outline", 1.5)]
    S.write(F + "pb_balloon9.png", S.doc(75, 86, body), 75, 86)
    shapes = ["M1 1 L5 3 L4 13 L1 10 Z", "M3 1 L5 6 L3 13 L1 7 Z", "M1 2 Q5 0 5 6 Q4 12 2 13 Z"]
    for i, d in enumerate(shapes, start=1):
        S.write(F + "pb_balloon9_particle%d.png" % i, S.doc(6, 14, S.path(d, "sun", "outline", 1)), 6, 14)


def treats():
    # Drawn over the balloon's round part, where the balloon is widest.
    for k, name in enumerate(TREATS, start=1):
        body = [S.fit(S.emoji(name), 15.5, 12, 44, 44, 1.0)]
        S.write(F + "pb_food%d.png" % k, S.doc(75, 86, body), 75, 86)
    # The puff where a treat pops out: a little white cloud of round bumps with a few sparkles.
    body = [S.circle(17 + 9.5 * math.cos(a), 17 + 9.5 * math.sin(a), 7, "white", "outline", 1.6)
            for a in (i * math.pi / 3 + 0.3 for i in range(6))]
    body.append(S.circle(17, 17, 10, "white", None, 0))
    body += [SKY.star(17 + 15 * math.cos(a), 17 + 15 * math.sin(a), 2.6, "sun", None, 0, 0.45, 4)
             for a in (i * math.pi / 2 + 0.8 for i in range(4))]
    S.write(F + "pb_pop.png", S.doc(34, 34, body), 34, 34)
    S.write(F + "pb_pop_particle.png", S.doc(8, 8, S.circle(4, 4, 3, "orange", "outline", 1)), 8, 8)


def bomb():
    s, body = 48, []
    for k in range(2):
        ox = k * s
        body += [S.circle(ox + 22, 28, 15, "night", "outline", S.LINE), S.rect(ox + 26, 8, 10, 8, "grey", "outline", 2, 2),
                 S.path("M%g 9 Q%g 3 %g 6.5" % (ox + 33, ox + 37.5, ox + 41), None, "wood_dark", 2),
                 S.ellipse(ox + 16, 22, 4, 5, "white", None, 0, 0.35)]
        # The spark stays inside its 48-point frame, whose edge would cut its tips.
        body.append(SKY.star(ox + 41, 6.5, 5 if k == 0 else 3.5, "sun" if k == 0 else "orange", "outline", 1, 0.4, 6))
    S.write(F + "bomb_sprite.png", S.doc(2 * s, s, body), 2 * s, s)


def scenery():
    w, h = 480, 360
    body = [S.rect(0, 0, w, h, S.gradient("#8fd3ff", "#e6f6ff"), None, 0, 0),
            S.path("M0 320 Q120 290 240 318 T480 312 V360 H0 Z", "mint", "outline", S.LINE)]
    S.write(F + "pb_bg.png", S.doc(w, h, body), w, h)
    W, H = 704, 111
    body = [S.path("M0 6 Q%g 60 %g 6" % (W / 4, W / 2), None, "outline", 2), S.path("M%g 6 Q%g 60 %g 6" % (W / 2, W * 0.75, W), None, "outline", 2)]
    flags = ["red", "sun", "blue", "green", "pink", "orange"]
    for i in range(22):
        t = (i + 0.5) / 11 % 1
        seg = 0 if i < 11 else 1
        x = seg * W / 2 + t * W / 2
        y = 6 + 54 * 2 * t * (1 - t)
        body.append(S.polygon([(x - 11, y - 2), (x + 11, y - 2), (x, y + 26)], flags[i % 6], "outline", 2))
    body.append(S.rect(-4, -4, W + 8, 12, "rose", "outline", S.LINE, 0))
    S.write(F + "pb_top_decoration.png", S.doc(W, H, body), W, H)


balloons()
treats()
bomb()
scenery()
