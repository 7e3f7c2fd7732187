"""The achievements list: its medal and each achievement's progress bar (the groove's ends and
middle, the fill, and the frame drawn over them)."""
import style as S
import _ui as U

F = "images/achievements/"


def medal():
    body = [S.polygon([(7, 0), (11, 0), (13, 9), (9, 11)], "blue", "outline", 1.3),
            S.polygon([(15, 0), (11, 0), (9, 9), (13, 11)], "red", "outline", 1.3),
            S.circle(11, 17, 8, "orange", "outline", 1.6), S.circle(11, 17, 5.5, "sun", None, 0),
            S.polygon(U.star_points(11, 17.3, 4, 1.8), "lemon", None, 0)]
    S.write(F + "ai_medal.png", S.doc(22, 26, body), 22, 26)


def bar():
    lw = 1.6
    # The groove: rounded ends and a middle stretched between them.
    S.write(F + "pb_left_bg.png", S.doc(6, 14, S.rect(0, 0, 14, 14, "stone", None, 0, 7)), 6, 14)
    S.write(F + "pb_right_bg.png", S.doc(6, 14, S.rect(-8, 0, 14, 14, "stone", None, 0, 7)), 6, 14)
    S.write(F + "pb_middle_bg.png", S.doc(10, 14, S.rect(0, 0, 10, 14, "stone", None, 0, 0)), 10, 14)
    S.write(F + "pb_fill.png", S.doc(10, 10, [S.rect(0, 0, 10, 10, S.gradient("sun", "orange"), None, 0, 0),
                                              S.rect(0, 1.5, 10, 2.5, "white", None, 0, 0, 0.4)]), 10, 10)
    # The frame over it.
    S.write(F + "pb_left_over.png", S.doc(6, 14, S.rect(lw / 2, lw / 2, 14, 14 - lw, None, "outline", lw, 6.2)), 6, 14)
    S.write(F + "pb_right_over.png", S.doc(6, 14, S.rect(-8 - lw / 2, lw / 2, 14, 14 - lw, None, "outline", lw, 6.2)), 6, 14)
    S.write(F + "pb_middle_over.png", S.doc(10, 14, [S.line(-1, lw / 2, 11, lw / 2, "outline", lw),
                                                     S.line(-1, 14 - lw / 2, 11, 14 - lw / 2, "outline", lw)]), 10, 14)


medal()
bar()
