"""Pictures of golf in the desert: the sky, the sun, the far hill row and the three rock hills,
the grass blocks of the course (flat and sloped, and their borders), the cup and its rim, the
flag, the cactuses, the ball (in play and on the score row), the wind's streak and the retry
bubble."""
import style as S

F = "images/minigames/minigame_golf/"
GRASS = "#7cc856"
CACTUS = [([(-1, 0), (1, 10)], 87), ([(1, 5)], 95), ([(-1, -5)], 77), ([], 81), ([(-1, 8), (1, -6)], 98)]


def sky():
    S.write(F + "bg.png", S.doc(570, 360, S.rect(0, 0, 570, 360, S.gradient("#8fd3ff", "#fff1d6"), None, 0, 0)), 570, 360)
    S.write(F + "sun.png", S.doc(61, 61, [S.circle(30.5, 30.5, 28, "lemon", None, 0, 0.5), S.circle(30.5, 30.5, 22, "sun", "orange", 2.2)]),
            61, 61)
    w, h = 570, 127
    S.write(F + "hill_parallax.png", S.doc(w, h, S.path("M0 %g L0 60 Q100 10 220 50 Q330 90 430 35 Q510 0 570 40 L570 %g Z" % (h, h),
                                                        "#f2d7a8", "outline", 2)), w, h)
    for k, (w, h) in enumerate(((235, 277), (280, 282), (514, 290)), start=1):
        d = "M2 %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g L%g %g Z" % (
            h, w * 0.12, h * 0.25, w * 0.2, 4, w * 0.4, 6, w * 0.62, 10, w * 0.8, 6, w * 0.86, h * 0.3, w - 2, h)
        S.write(F + "hill%d.png" % k, S.doc(w, h, [S.path(d, "#e0b98a", "outline", S.LINE),
                                                   S.path("M%g %g L%g %g" % (w * 0.3, h * 0.3, w * 0.7, h * 0.3), None, "#c9996a", 3),
                                                   S.path("M%g %g L%g %g" % (w * 0.2, h * 0.6, w * 0.8, h * 0.6), None, "#c9996a", 3)]),
                w, h)
    S.write(F + "wind_particle.png", S.doc(41, 5, S.rect(0.5, 1, 40, 3, "white", None, 0, 1.5, 0.85)), 41, 5)


def course():
    S.write(F + "ground_1.png", S.doc(36, 22, [S.rect(0, 0, 36, 12, GRASS, None, 0, 0), S.rect(0, 0, 36, 3, "leaf", None, 0, 0)]), 36, 22)
    # A sloping block's grass rises to the right (the game mirrors it where
    # the ground falls) by the 14 points of one step, its ends at the heights
    # of the flat grass either side: 11 points above the ground's surface.
    S.write(F + "ground_2.png", S.doc(36, 36, [S.polygon([(0, 14), (36, 0), (36, 12), (0, 26)], GRASS, None, 0),
                                               S.polygon([(0, 14), (36, 0), (36, 3), (0, 17)], "leaf", None, 0)]), 36, 36)
    S.write(F + "ground_border.png", S.doc(36, 12, S.rect(0, 0, 36, 6, "leaf", None, 0, 0)), 36, 12)
    S.write(F + "ground_2_border.png", S.doc(36, 36, S.polygon([(0, 17), (36, 3), (36, 9), (0, 23)], "leaf", None, 0)), 36, 36)
    S.write(F + "hole.png", S.doc(24, 65, S.rect(2, 0, 20, 65, "#4a2f25", None, 0, 4)), 24, 65)
    S.write(F + "hole_upper.png", S.doc(27, 8, S.ellipse(13.5, 4, 13, 3.5, "#2a1a15", None, 0)), 27, 8)
    S.write(F + "flag.png", S.doc(25, 54, [S.rect(1.5, 0, 2.5, 54, "white", "outline", 1, 1),
                                           S.polygon([(4, 2), (24, 9), (4, 17)], "red", "outline", 1.4)]), 25, 54)
    for k, (arms, h) in enumerate(CACTUS, start=1):
        body = []
        for side, at in arms:
            x = 30 + side * 16
            y = h * 0.45 + at
            body += [S.rect(x - 6, y - 22, 12, 28, "green", "outline", 2, 6),
                     S.rect(min(x, 30) - (0 if side < 0 else 0), y, abs(x - 30) + 6, 9, "green", "outline", 2, 4.5)]
        body += [S.rect(19, 4, 22, h - 6, "green", "outline", 2.2, 11), S.line(30, 12, 30, h - 8, "leaf", 2, 0.7),
                 S.circle(30, 5, 4, "pink", "outline", 1.4)]
        S.write(F + "tree%d.png" % k, S.doc(60, h, body), 60, h)


def balls():
    S.write(F + "ball.png", S.doc(11, 11, S.circle(5.5, 5.5, 4.6, "white", "outline", 1)), 11, 11)
    S.write(F + "ui_ball.png", S.doc(25, 25, [S.circle(12.5, 12.5, 11, "white", "outline", 2),
                                              S.circle(9, 10, 1.2, "stone", None, 0), S.circle(14, 9, 1.2, "stone", None, 0),
                                              S.circle(12, 15, 1.2, "stone", None, 0)]), 25, 25)
    # The retry bubble: a speech bubble with a turning arrow.
    body = [S.path("M14 4 H46 Q53 4 53 12 V32 Q53 40 46 40 H22 L12 45 L14 40 Q4 40 4 32 V12 Q4 4 14 4 Z", "white", "outline", 2.2),
            S.path("M36 15 A9 9 0 1 0 37 28", None, "blue", 3.4), S.polygon([(31, 12), (40, 11), (37, 19)], "blue", None, 0)]
    S.write(F + "golf.png", S.doc(55, 46, body), 55, 46)


sky()
course()
balls()
