"""Pictures of basketball: the sky, the far hills (also behind football), the grass, the court
and its lines, the two poles the hoops hang from, the hoop (backboard, rim back and front, net
back and front) and the ball's shadow."""
import style as S

F = "images/minigames/minigame_basketball/"


def scenery():
    S.write(F + "b_bg.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#7fcdfb", "#e6f7ff"), None, 0, 0)), 480, 360)
    w, h = 704, 33
    S.write(F + "b_hills.png", S.doc(w, h, [S.path("M0 %g Q60 4 150 14 Q250 -2 360 16 Q470 0 560 14 Q640 4 704 12 L704 %g L0 %g Z"
                                                   % (h + 2, h + 2, h + 2), "#9ddc8a", "outline", 2.2)]), w, h)
    body = [S.rect(0, 0, 480, 28, "#7cc86e", None, 0, 0)]
    for k in range(0, 480, 12):
        body.append(S.path("M%g 6 L%g 0 L%g 6" % (k, k + 4, k + 8), None, "leaf", 1.6))
    S.write(F + "b_grass.png", S.doc(480, 28, body), 480, 28)
    S.write(F + "b_field.png", S.doc(480, 52, [S.rect(0, 0, 480, 52, "#e89a5c", None, 0, 0),
                                               S.rect(0, 0, 480, 3, "#c97a3a", None, 0, 0)]), 480, 52)
    w, h = 431, 29
    body = [S.rect(2, 2, w - 4, h - 4, None, "white", 2.4, 2), S.line(w / 2, 2, w / 2, h - 2, "white", 2.4),
            S.ellipse(w / 2, h / 2, 34, 10, None, "white", 2.4),
            S.path("M2 5 Q70 14 2 24 M%g 5 Q%g 14 %g 24" % (w - 2, w - 70, w - 2), None, "white", 2.4)]
    S.write(F + "b_markings.png", S.doc(w, h, body), w, h)
    S.write(F + "b_pole.png", S.doc(480, 8, [S.rect(0, 1, 480, 6, "grey", "outline", 1.6, 0),
                                             S.rect(0, 2, 480, 1.5, "white", None, 0, 0, 0.5)]), 480, 8)


def net(w, h, front):
    top, bottom = 3, h - 3
    inset = w * 0.2
    d = "M2 %g L%g %g L%g %g L%g %g Z" % (top, inset, bottom, w - inset, bottom, w - 2, top)
    parts = [S.path(d, "white", None, 0, 0.15 if front else 0.25)]
    for i in range(7):
        t = i / 6
        xt, xb = 2 + t * (w - 4), inset + t * (w - 2 * inset)
        parts.append(S.line(xt, top, xb, bottom, "white" if front else "#d9d4e0", 1.6))
    for j in range(1, 4):
        y = top + j * (bottom - top) / 4
        s = inset * (y - top) / (bottom - top)
        parts.append(S.line(2 + s, y, w - 2 - s, y, "white" if front else "#d9d4e0", 1.4))
    return parts


def hoop():
    # The board fills only the lower part of its picture, round the rim (30 below the picture's
    # centre) and the pole through the centre: the top hoop hangs 84 above the bottom one, and its
    # net then drops into the clear sky above the bottom board instead of over it.
    w, h = 118, 83
    S.write(F + "b_board.png", S.doc(w, h, [S.rect(2, 34, w - 4, h - 36, "white", "outline", S.LINE, 8),
                                            S.rect(39, 47, 40, 23, None, "red", 3, 2),
                                            S.rect(10, 38.5, 98, 5, "sky", None, 0, 2.5, 0.35)]), w, h)
    S.write(F + "b_basket_back.png", S.doc(72, 6, [S.rect(1, 1, 70, 4, S.darker("red", 0.2), "outline", 1.2, 2)]), 72, 6)
    S.write(F + "b_basket_front.png", S.doc(72, 8, [S.rect(1, 1, 70, 6, "red", "outline", 1.6, 3),
                                                    S.rect(6, 2, 60, 1.5, "white", None, 0, 0.7, 0.5)]), 72, 8)
    S.write(F + "b_net_back.png", S.doc(62, 46, net(62, 46, False)), 62, 46)
    S.write(F + "b_net_front.png", S.doc(65, 44, net(65, 44, True)), 65, 44)
    S.write(F + "b_ball_shadow.png", S.doc(49, 6, [S.ellipse(24.5, 3, 23, 2.8, "shadow", None, 0, 0.3)]), 49, 6)


scenery()
hoop()
