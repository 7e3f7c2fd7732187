"""Pictures of football: the sky, the lawn with its mowing stripes, the white pitch lines laid
over it, the soft shadows on the lawn, the goal with its net and its shadow, and the penalty
spot."""
import style as S

F = "images/minigames/minigame_football/"


def lawn():
    S.write(F + "f_bg.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#7fcdfb", "#e6f7ff"), None, 0, 0)), 480, 360)
    w, h = 480, 221
    body = [S.rect(0, 0, w, h, "#7cc86e", None, 0, 0)]
    for k in range(0, 8):
        y0 = k * h / 8
        if k % 2:
            body.append(S.rect(0, y0, w, h / 8, "#6fbf6a", None, 0, 0))
    body.append(S.rect(0, 0, w, 3, "leaf", None, 0, 0))
    S.write(F + "f_lawn1.png", S.doc(w, h, body), w, h)
    # The pitch lines: the goal area's box in front of the goal and the edge of the penalty box.
    body = [S.path("M70 40 L40 %g" % h, None, "white", 3, 0.9), S.path("M410 40 L440 %g" % h, None, "white", 3, 0.9),
            S.line(0, 40, w, 40, "white", 3, 0.9),
            S.path("M150 40 L140 110 L340 110 L330 40", None, "white", 3, 0.9),
            S.path("M190 %g Q240 %g 290 %g" % (h, h - 40, h), None, "white", 3, 0.9)]
    S.write(F + "f_lawn2.png", S.doc(w, h, body), w, h)
    S.write(F + "f_lawn_shadow1.png", S.doc(222, 168, [S.path("M222 0 L222 168 L40 168 Q120 80 222 0 Z", "shadow", None, 0,
                                                              0.08)]), 222, 168)
    S.write(F + "f_lawn_shadow2.png", S.doc(114, 167, [S.ellipse(57, 84, 55, 82, "shadow", None, 0, 0.05)]), 114, 167)
    S.write(F + "f_mark.png", S.doc(46, 9, [S.ellipse(23, 4.5, 21, 3.5, "white", None, 0, 0.9)]), 46, 9)


def goal():
    w, h = 347, 138
    body = [S.rect(14, 10, w - 28, h - 14, "white", None, 0, 0, 0.18)]
    for k in range(0, int(w - 28), 14):
        body.append(S.line(14 + k, 10, 14 + k, h - 4, "white", 1.2, 0.8))
    for k in range(10, h - 4, 14):
        body.append(S.line(14, k, w - 14, k, "white", 1.2, 0.8))
    body += [S.path("M8 %g L8 6 L%g 6 L%g %g" % (h, w - 8, w - 8, h), None, "outline", 11),
             S.path("M8 %g L8 6 L%g 6 L%g %g" % (h, w - 8, w - 8, h), None, "white", 7)]
    S.write(F + "f_goal.png", S.doc(w, h, body), w, h)
    S.write(F + "f_goal_shadow.png", S.doc(246, 150, [S.polygon([(246, 0), (246, 14), (40, 150), (10, 150), (200, 10)], "shadow",
                                                                None, 0, 0.12)]), 246, 150)


lawn()
goal()
