"""Pictures of hill racing: the town car's bodies and wheels in every variant the town offers,
the sky, the rows of far hills and the near hill, the fog, the grass and bridge boards of the
road, the rocks on it, the fuel can, the pedals (at rest and pressed), the speed dial and its
needle, and the puffs of driving and of a crash."""
import math

import style as S

F = "images/minigames/minigame_hill_racing/"
BODIES = ["red", "blue", "green", "sun", "violet", "orange", "#20c5d5", "rose"]
RIMS = ["stone", "sun", "red", "sky", "mint", "white"]
# The rocks' outlines as the game's physics has them, around the picture's centre.
ROCKS = [(56, 26, [(-5, -13), (7, -12), (15, -2), (17, 9), (-25, 10), (-27, 3)]),
         (56, 27, [(-14, -13), (26, -3), (27, 10), (-25, 12), (-26, -1)])]


def cars():
    for k, c in enumerate(BODIES, start=1):
        body = [S.path("M8 34 L6 22 Q8 14 20 13 L34 12 Q42 2 58 2 L70 2 Q80 3 86 13 L96 15 Q103 18 102 28 L100 34 Z",
                       c, "outline", 2.4),
                S.path("M38 13 Q45 5 56 5 L56 13 Z", "#cfeeff", "outline", 1.8),
                S.path("M60 5 L70 5 Q77 6 81 13 L60 13 Z", "#cfeeff", "outline", 1.8),
                S.ellipse(98, 20, 3.5, 2.5, "lemon", "outline", 1.2), S.rect(4, 20, 5, 4, "red", "outline", 1, 1.5),
                S.rect(16, 18, 30, 3, "white", None, 0, 1.5, 0.4)]
        S.write(F + "hr_car_%d.png" % k, S.doc(105, 39, body), 105, 39)
    for k, rim in enumerate(RIMS, start=1):
        body = [S.circle(12, 12, 11, "#3b3440", "outline", 1.6), S.circle(12, 12, 6, rim, "outline", 1.2),
                S.circle(12, 12, 1.8, "#3b3440", None, 0)]
        S.write(F + "hr_car_wheel_%d.png" % k, S.doc(24, 24, body), 24, 24)


def scenery():
    S.write(F + "hr_bg.png", S.doc(704, 360, S.rect(0, 0, 704, 360, S.gradient("#8fd3ff", "#e3f5ff"), None, 0, 0)), 704, 360)
    S.write(F + "hr_fog.png", S.doc(704, 157, S.ellipse(352, 90, 380, 40, "white", None, 0, 0.3)), 704, 157)
    for name, w, h, c in (("hr_parallax_hill_3_1", 190, 137, "#b9c6e0"), ("hr_parallax_hill_3_2", 290, 131, "#b9c6e0"),
                          ("hr_parallax_hill_2_1", 152, 78, "#a9dca0"), ("hr_parallax_hill_2_2", 205, 70, "#a9dca0")):
        S.write(F + name + ".png", S.doc(w, h, S.path("M1 %g Q%g %g %g 2 Q%g %g %g %g Z" % (h, w * 0.2, h * 0.1, w / 2, w * 0.8,
                                                                                           h * 0.1, w - 1, h), c, "outline", 2)), w, h)
    # The near hills are laid end to end as the car drives: the ridge is one
    # period of a wave, so the right edge meets the next copy's left edge, and
    # only the ridge is outlined (the sides would stand up where copies meet).
    w, h = 704, 125
    # Its dips stay above the middle row's bottom edges (195 on the screen; the
    # strip's top lies at 147.5), so no sky shows under those hills.
    wave = lambda a: 26 - 12 * math.sin(a + 0.4) - 7.8 * math.sin(2 * a + 2.2) - 3 * math.sin(3 * a + 1)
    ridge = ["%g %.2f" % (x, wave(2 * math.pi * x / w)) for x in range(0, w + 1, 8)]
    S.write(F + "hr_parallax_hill_1.png",
            S.doc(w, h, [S.path("M0 %g L%s L%g %g Z" % (h, " L".join(ridge), w, h), "#8fd07f", None, 0),
                         S.path("M" + " L".join(ridge), None, "outline", 2.4)]), w, h)


def road():
    S.write(F + "hr_board_grass.png", S.doc(40, 6, [S.rect(0, 0, 40, 6, "green", None, 0, 0), S.rect(0, 0, 40, 2, "leaf", None, 0, 0)]),
            40, 6)
    S.write(F + "hr_board_bridge.png", S.doc(15, 6, S.rect(0.5, 0.5, 14, 5, "wood", "outline", 1, 1.2)), 15, 6)
    for k, (w, h, pts) in enumerate(ROCKS, start=1):
        S.write(F + "hr_obstacle_%d.png" % k, S.doc(w, h, [S.polygon([(x + w / 2, y + h / 2) for x, y in pts], "stone", "outline", 1.8),
                                                           S.ellipse(w * 0.4, h * 0.3, 6, 2, "white", None, 0, 0.5)]), w, h)
    S.write(F + "hr_fuel_icon.png", S.doc(29, 33, [S.rect(3, 6, 23, 25, "red", "outline", 2, 4), S.rect(8, 1.5, 9, 6, "red", "outline", 1.8, 2),
                                                   S.path("M14.5 12 Q19.5 19 19.5 23 A5 5 0 0 1 9.5 23 Q9.5 19 14.5 12 Z", "white", None, 0)]), 29, 33)


def controls():
    S.write(F + "hr_pedal_stick.png", S.doc(14, 44, S.rect(3, 1, 8, 42, "grey", "outline", 1.6, 3)), 14, 44)
    for name, c, pressed, arrow in (("hr_pedal_gas-14", "green", False, True), ("hr_pedal_gas_active", "green", True, True),
                                    ("hr_pedal_brake", "red", False, False), ("hr_pedal_brake_active", "red", True, False)):
        face = S.lighter(c, 0.25) if pressed else c
        body = [S.rect(3, 5, 54, 55, S.darker(c, 0.25), "outline", 2.2, 10),
                S.rect(3, 3 + (3 if pressed else 0), 54, 52, face, "outline", 2.2, 10)]
        for k in range(3):
            body.append(S.rect(12, 14 + k * 12 + (3 if pressed else 0), 36, 5, S.darker(c, 0.15), None, 0, 2.5))
        S.write(F + name + ".png", S.doc(60, 62, body), 60, 62)
    w, h = 120, 62
    body = [S.path("M4 60 A56 56 0 0 1 116 60 L98 60 A38 38 0 0 0 22 60 Z", "#4a4f6a", "outline", 2.2),
            S.path("M10 60 A50 50 0 0 1 35 17", None, "green", 5), S.path("M35 17 A50 50 0 0 1 85 17", None, "sun", 5),
            S.path("M85 17 A50 50 0 0 1 110 60", None, "red", 5)]
    S.write(F + "hr_speedometer.png", S.doc(w, h, body), w, h)
    S.write(F + "hr_speedometer_index.png", S.doc(15, 52, [S.polygon([(7.5, 2), (11, 44), (4, 44)], "orange", "outline", 1.4),
                                                           S.circle(7.5, 45, 5, "ink", None, 0)]), 15, 52)
    S.write(F + "hr_particle_drive.png", S.doc(20, 18, S.ellipse(10, 9, 9, 8, "#d9d4e0", None, 0, 0.8)), 20, 18)
    S.write(F + "hr_particle_end.png", S.doc(46, 41, S.ellipse(23, 20.5, 22, 19, "#7a7384", None, 0, 0.8)), 46, 41)


cars()
scenery()
road()
controls()
