"""The wheel of fortune: the twelve-coloured wheel, its pins, its top and its needle, the hub that
shows the prize, the lights, the prize's shine, the special prizes (coins, diamonds, another
spin) and the small wheel that stands in the living room."""
import math

import style as S
import _ui as U

F = "images/wheel/"
COLOURS = ["rose", "sun", "sky", "mint", "orange", "lilac"]


def wedges(c, r, n=12, colours=COLOURS, width=2.5):
    out = []
    for k in range(n):
        # Segment k is centred at k * 30 degrees from the top, clockwise.
        a0 = math.radians(k * 360 / n - 180 / n - 90)
        a1 = math.radians(k * 360 / n + 180 / n - 90)
        p0 = (c + r * math.cos(a0), c + r * math.sin(a0))
        p1 = (c + r * math.cos(a1), c + r * math.sin(a1))
        out.append(S.path("M%g %g L%g %g A%g %g 0 0 1 %g %g Z" % (c, c, p0[0], p0[1], r, r, p1[0], p1[1]),
                          colours[k % len(colours)], "white", width))
    return "".join(out)


def wheel():
    c = 114
    body = [S.circle(c, c, 112, "violet", "outline", 4), wedges(c, 101),
            S.circle(c, c, 101, None, "outline", 3)]
    # Little studs round the rim.
    for k in range(24):
        a = math.radians(k * 15)
        body.append(S.circle(c + 106.5 * math.cos(a), c + 106.5 * math.sin(a), 2.2, "lemon", None, 0))
    S.write(F + "wf_wheel.png", S.doc(228, 228, body), 228, 228)
    S.write(F + "wf_wheel_dark.png", S.doc(228, 228, S.circle(c, c, 112, "night", None, 0, 0.45)), 228, 228)
    S.write(F + "wf_pin.png", S.doc(7, 7, S.circle(3.5, 3.5, 2.6, "white", "outline", 1.2)), 7, 7)
    S.write(F + "wf_middle.png", S.doc(75, 75, [S.circle(37.5, 39, 35, "shadow", None, 0, 0.2),
                                               S.circle(37.5, 37.5, 34, "sun", "outline", 3),
                                               S.circle(37.5, 37.5, 27, "paper", S.darker("sun", 0.15), 2)]), 75, 75)
    # The arch above the wheel that holds the needle and the two lights.
    top = [S.path("M6 64 Q6 8 78.5 8 Q151 8 151 64 Z", "violet", "outline", 3.5),
           S.path("M20 64 Q22 22 78.5 22 Q135 22 137 64 Z", "lilac", None, 0)]
    S.write(F + "wf_wheel_top.png", S.doc(157, 66, top), 157, 66)
    # The needle: a round pivot at 9 points from its top, a point down to the wheel.
    needle = [S.path("M10 2 A7.5 7.5 0 0 1 17.5 9.5 L10 49 L2.5 9.5 A7.5 7.5 0 0 1 10 2 Z", "red", "outline", 2.2),
              S.circle(10, 9.5, 3, "white", "outline", 1.4)]
    S.write(F + "wf_index.png", S.doc(20, 51, needle), 20, 51)
    S.write(F + "wf_light.png", S.doc(15, 15, [S.circle(7.5, 7.5, 6, "lemon", "outline", 1.6),
                                              S.circle(5.5, 5.5, 1.8, "white", None, 0, 0.8)]), 15, 15)
    S.write(F + "wf_light_shine.png", S.doc(27, 27, U.glow(27, "sun")), 27, 27)


def prizes():
    # Rays behind a prize (added: dark shows nothing).
    rays = []
    for k in range(16):
        a0, a1 = math.radians(k * 22.5 - 5), math.radians(k * 22.5 + 5)
        rays.append(S.polygon([(101.5, 101.5), (101.5 + 101 * math.cos(a0), 101.5 + 101 * math.sin(a0)),
                               (101.5 + 101 * math.cos(a1), 101.5 + 101 * math.sin(a1))], "lemon", None, 0, 0.8))
    S.write(F + "wf_bonus_shine.png", S.doc(203, 203, rays), 203, 203)
    S.write(F + "wf_bonus_bounce.png", S.doc(61, 61, U.glow(61, "sun")), 61, 61)
    S.write(F + "wf_coin.png", S.doc(18, 18, U.coin(9, 9, 8, 1.6)), 18, 18)
    S.write(F + "wf_diamond.png", S.doc(21, 21, U.diamond(10.5, 10.5, 19, 17, 1.6)), 21, 21)
    retry = (S.path("M22 9 A9.5 9.5 0 1 0 24 17", None, "outline", 6.5) + S.path("M22 9 A9.5 9.5 0 1 0 24 17", None, "white", 3.5) +
             S.polygon([(25, 3), (26, 13), (17, 10)], "white", "outline", 1.4))
    S.write(F + "wf_icon_retry.png", S.doc(29, 29, [S.circle(14.5, 14.5, 13, "green", "outline", 2),
                                                   S.group(retry, "translate(-1.2 -1.2) scale(0.9)")]), 29, 29)


def toy():
    # The small wheel on its stand in the living room.
    c = 25.5
    S.write(F + "wf_small_circle.png", S.doc(51, 51, [S.circle(c, c, 24, "violet", "outline", 2.2),
                                                     wedges(c, 20, 8, width=1.2),
                                                     S.circle(c, c, 5, "sun", "outline", 1.6)]), 51, 51)
    for name, fill in (("back", S.darker("wood", 0.15)), ("front", "wood")):
        S.write(F + "wf_small_leg_%s.png" % name,
                S.doc(19, 44, S.polygon([(8, 2), (11, 2), (17, 42), (2, 42)], fill, "outline", 2)), 19, 44)
    S.write(F + "wf_small_shadow.png", S.doc(51, 5, S.ellipse(25.5, 2.5, 25, 2.4, "shadow", None, 0, 0.3)), 51, 5)


wheel()
prizes()
toy()
