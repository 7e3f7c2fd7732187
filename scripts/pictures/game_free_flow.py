"""Pictures of free flow: the soft background and its tiled pattern, the white line pieces the
game tints to each colour (one per board size), the glow and the star spark, and the cat heads
at the line ends in the seven colours, with their eyes (open, happy, blinking) and mouths."""
import math

import style as S

F = "images/minigames/minigame_free_flow/"
# The line colours of the game, 1 to 7.
COLOURS = ["#00ff87", "#00daff", "#3241ff", "#aa00ff", "#ff6bd4", "#ffe816", "#ff4338"]
STICKS = {"5x5": (10, 62), "6x6": (9, 52), "7x7": (7, 44)}


def back():
    S.write(F + "ff_bg_gradient.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#4b3f8f", "#2a2a5e"), None, 0, 0)),
            480, 360)
    S.write(F + "ff_bg_pattern.png", S.doc(60, 60, [S.circle(15, 15, 3, "white", None, 0, 0.08),
                                                    S.circle(45, 45, 3, "white", None, 0, 0.08),
                                                    S.rect(0.5, 0.5, 59, 59, None, "white", 1, 0, 0.04)]), 60, 60)


def pieces():
    for name, (w, ln) in STICKS.items():
        S.write(F + "ff_stick_%s.png" % name, S.doc(w, ln, [S.rect(0, 0, w, ln, "#f4f4f4", None, 0, 0),
                                                            S.rect(w * 0.2, 0, w * 0.25, ln, "white", None, 0, 0)]), w, ln)
    g = ('<radialGradient id="ffglow"><stop offset="0.2" stop-color="#ffffff" stop-opacity="0.9"/>'
         '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    S._gradients.append(g)
    S.write(F + "ff_glow.png", S.doc(72, 72, S.circle(36, 36, 36, "url(#ffglow)", None, 0)), 72, 72)
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 5.5 if k % 2 == 0 else 2.4
        pts.append((6 + r * math.cos(a), 6.3 + r * math.sin(a)))
    S.write(F + "ff_particle.png", S.doc(12, 12, S.polygon(pts, "lemon", None, 0)), 12, 12)


def head(c):
    return "".join([S.polygon([(6, 16), (8, 1), (22, 9)], c, "outline", 2), S.polygon([(52, 16), (50, 1), (36, 9)], c, "outline", 2),
                    S.polygon([(10, 12), (10, 5), (17, 9)], "pink", None, 0), S.polygon([(48, 12), (48, 5), (41, 9)], "pink", None, 0),
                    S.ellipse(29, 21, 26, 14.5, c, "outline", 2.2),
                    S.ellipse(22, 12, 8, 3, "white", None, 0, 0.45),
                    S.line(3, 24, -4, 22, "outline", 1), S.line(55, 24, 62, 22, "outline", 1)])


def faces():
    for k, c in enumerate(COLOURS, start=1):
        S.write(F + "ff_%d_head.png" % k, S.doc(58, 37, head(c)), 58, 37)
        lids = [S.ellipse(x, 7, 5.5, 5.5, c, None, 0) for x in (8, 21)]
        lids += [S.path("M%g 7 Q%g 10 %g 7" % (x - 4, x, x + 4), None, "ink", 1.6) for x in (8, 21)]
        S.write(F + "ff_%d_wink.png" % k, S.doc(29, 14, lids), 29, 14)
    eyes = []
    for x in (8, 21):
        eyes += [S.ellipse(x, 7, 4, 5, "ink", None, 0), S.circle(x - 1.2, 5.2, 1.4, "white", None, 0)]
    S.write(F + "ff_eyes_normal.png", S.doc(29, 14, eyes), 29, 14)
    S.write(F + "ff_eyes_happy.png", S.doc(29, 14, [S.path("M%g 9 Q%g 2 %g 9" % (x - 4, x, x + 4), None, "ink", 2)
                                                    for x in (8, 21)]), 29, 14)
    S.write(F + "ff_mouth_normal.png", S.doc(10, 10, [S.path("M5 3 L3 2 L7 2 Z", "rose", None, 0),
                                                      S.path("M1.5 5 Q3.2 7.5 5 5 Q6.8 7.5 8.5 5", None, "ink", 1.2)]), 10, 10)
    S.write(F + "ff_mouth_happy.png", S.doc(10, 10, [S.path("M1.5 3 Q5 10 8.5 3 Z", "#b8465f", "ink", 1.2)]), 10, 10)


back()
pieces()
faces()
