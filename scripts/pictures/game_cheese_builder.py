"""Pictures of the cheese builder: the two skies (evening below, night above), the stars, the
mountains and the grassy floor, the hand that carries the row, the cheese cubes (ten kinds of
holes and two little mice in a cheese coat, each with its second face and its blink), the
smoke puff and crumb of a landing, and the running mouse's parts."""
import style as S
import _figures as FIG

F = "images/minigames/minigame_cheese_builder/"
CHEESE = "#ffd24d"
HOLE = "#e9a93a"


def scenery():
    S.write(F + "cb_bg1.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#ffc6a8", "#bfe8ff"), None, 0, 0)),
            480, 360)
    S.write(F + "cb_bg2.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#2f3566", "#ffc6a8"), None, 0, 0)),
            480, 360)
    stars = []
    for k in range(46):
        x, y = (k * 151) % 700 + 2, (k * 97) % 210 + 4
        r = 1.2 + (k % 3) * 0.7
        stars.append(S.circle(x, y, r, "lemon", None, 0, 0.9))
    for k in range(6):
        x, y = (k * 233) % 660 + 20, (k * 71) % 180 + 15
        stars.append(S.path("M%g %g L%g %g L%g %g L%g %g Z" % (x, y - 6, x + 2, y, x, y + 6, x - 2, y), "white", None, 0))
        stars.append(S.path("M%g %g L%g %g L%g %g L%g %g Z" % (x - 6, y, x, y + 2, x + 6, y, x, y - 2), "white", None, 0))
    S.write(F + "cb_stars.png", S.doc(704, 219, stars), 704, 219)
    w, h = 704, 268
    far = "M0 %g L90 110 L170 170 L260 70 L360 160 L450 90 L560 150 L640 80 L704 130 L704 %g Z" % (h, h)
    near = "M0 %g L0 200 L120 150 L210 210 L330 140 L430 205 L540 160 L640 215 L704 180 L704 %g Z" % (h, h)
    body = [S.path(far, "#b7a8e0", "outline", 2.4),
            S.path("M260 70 L240 95 L262 90 L280 100 Z M450 90 L432 110 L452 106 L468 112 Z M640 80 L624 100 L642 96 L656 102 Z",
                   "white", None, 0),
            S.path(near, "#9b8bd0", "outline", 2.4)]
    S.write(F + "cb_mountains.png", S.doc(w, h, body), w, h)
    w, h = 704, 109
    body = [S.rect(-4, 18, w + 8, h, "#8bd17c", "outline", S.LINE, 0),
            S.rect(-4, 50, w + 8, h, "#6fbf6a", None, 0, 0)]
    for k in range(30):
        x = k * 24 + 6
        body.append(S.path("M%g 20 Q%g 8 %g 4 M%g 20 Q%g 10 %g 8" % (x, x + 2, x + 5, x + 8, x + 10, x + 14), None, "leaf", 2))
    for k in range(9):
        body.append(S.circle(40 + k * 78, 70 + (k % 3) * 10, 4, ["pink", "sun", "white"][k % 3], "outline", 1.4))
    S.write(F + "cb_floor.png", S.doc(w, h, body), w, h)


def hand():
    w, h = 66, 99
    skin = "#ffe0c7"
    body = [S.rect(21, -4, 24, 40, "sky", "outline", 2.4, 6),
            S.rect(16, 32, 34, 11, "white", "outline", 2.4, 5)]
    # Four fingers hanging down, holding the row from above, and the thumb at the side.
    for k, (x, ln) in enumerate(((18, 34), (27, 40), (36, 40), (45, 34))):
        body.append(S.rect(x - 4.5, 56, 9, ln, skin, "outline", 2.2, 4.5))
    body += [S.ellipse(33, 58, 19, 14, skin, "outline", 2.4),
             S.rect(7, 52, 9, 26, skin, "outline", 2.2, 4.5),
             S.ellipse(28, 52, 8, 4, "white", None, 0, 0.5)]
    S.write(F + "cb_hand.png", S.doc(w, h, body), w, h)


def cube_box(s=41):
    return [S.rect(1.5, 1.5, s - 3, s - 3, CHEESE, "outline", 2.2, 5),
            S.rect(4, 4, s - 8, 6, "#fff0a8", None, 0, 3, 0.7)]


HOLES = [  # (x, y, r) per kind, on a 41-wide cube
    [(12, 14, 4), (27, 25, 6)], [(30, 12, 3.5), (14, 28, 5), (28, 32, 2.5)], [(20, 20, 8)],
    [(10, 30, 3), (22, 15, 4), (32, 28, 3.5)], [(13, 13, 5), (30, 30, 5)], [(28, 14, 6), (11, 31, 3)],
    [(12, 22, 3), (22, 30, 3), (31, 16, 4)], [(20, 13, 4.5), (12, 30, 3), (30, 30, 5)], [(33, 33, 3.5), (16, 18, 6.5)],
    [(11, 12, 3), (21, 23, 3), (31, 33, 3), (31, 12, 2.5)]]


def cubes():
    for k, holes in enumerate(HOLES, start=1):
        body = cube_box()
        for x, y, r in holes:
            body += [S.circle(x, y, r, HOLE, "outline", 1.4), S.ellipse(x + r * 0.2, y + r * 0.3, r * 0.6, r * 0.45, "#d08a2a", None, 0)]
        S.write(F + "cb_cube%d.png" % k, S.doc(41, 41, body), 41, 41)
    # The mice: a cheese cube with a face; the second face pulls a grin; the wink is the closed eyes
    # laid over the face (19 wide for the first mouse, 23 for the second).
    for m, ew, ears in ((11, 19, "stone"), (12, 23, "#d9c9b8")):
        for face in (1, 2):
            body = [S.circle(9, 7, 6, ears, "outline", 1.8), S.circle(32, 7, 6, ears, "outline", 1.8),
                    S.circle(9, 7, 3, "pink", None, 0), S.circle(32, 7, 3, "pink", None, 0)] + cube_box()
            body += [S.circle(31, 33, 2.5, HOLE, "outline", 1.2)]
            ey = 19
            body += [S.circle(20.5 - ew / 4, ey, 3, "ink", None, 0), S.circle(20.5 + ew / 4, ey, 3, "ink", None, 0),
                     S.circle(19.8 - ew / 4, ey - 1, 1, "white", None, 0), S.circle(19.8 + ew / 4, ey - 1, 1, "white", None, 0),
                     S.circle(20.5, 25, 2, "rose", "outline", 1)]
            if face == 1:
                body.append(S.path("M16 28 Q20.5 32 25 28", None, "outline", 1.6))
            else:
                body.append(S.path("M15 27 Q20.5 35 26 27 Z", "#b8465f", "outline", 1.6))
                body.append(S.rect(19, 27, 3, 3, "white", None, 0, 0.5))
            S.write(F + "cb_cube%d_%d.png" % (m, face), S.doc(41, 41, body), 41, 41)
        # The wink: cheese over the open eyes and two closed lids, centred on the eyes.
        c = ew / 2
        wink = [S.rect(0, c - 5, ew, 10, CHEESE, None, 0, 3),
                S.path("M%g %g Q%g %g %g %g" % (c - ew / 4 - 3, c, c - ew / 4, c + 2.5, c - ew / 4 + 3, c), None, "ink", 1.6),
                S.path("M%g %g Q%g %g %g %g" % (c + ew / 4 - 3, c, c + ew / 4, c + 2.5, c + ew / 4 + 3, c), None, "ink", 1.6)]
        S.write(F + "cb_cube%d_1_wink.png" % m, S.doc(ew, ew, wink), ew, ew)


def effects():
    puff = [S.circle(x, y, r, "white", "#d9cde6", 1.6, 0.95) for x, y, r in
            ((12, 15, 8), (24, 11, 10), (38, 11, 10), (51, 15, 8), (31, 16, 8))]
    S.write(F + "cb_drop.png", S.doc(63, 25, puff), 63, 25)
    S.write(F + "cb_drop_particle.png", S.doc(12, 12, S.rect(1.5, 1.5, 9, 9, CHEESE, "outline", 1.2, 2)), 12, 12)


def rat():
    R = F + "rat/"
    fur = "#c9bfd6"
    S.write(R + "head.png", S.doc(35, 35, FIG.mouse_head(35, 35, fur)), 35, 35)
    S.write(R + "body.png", S.doc(50, 40, FIG.mouse_body(50, 40, fur)), 50, 40)
    for a in ("arm1", "arm2"):
        S.write(R + a + ".png", S.doc(20, 8, FIG.mouse_arm(20, 8, fur)), 20, 8)
    S.write(R + "tail.png", S.doc(23, 8, FIG.mouse_tail(23, 8)), 23, 8)


scenery()
hand()
cubes()
effects()
rat()
