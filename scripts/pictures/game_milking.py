"""Pictures of milking, seen from behind the cow: the barn, the hay, the cow's belly and udder
with its four teats (the far pair smaller), its back legs and swishing tail, the bucket's inside,
its front wall and the milk rising between them, the bucket's shadow, and the milk streams and
splashes."""
import style as S

F = "images/minigames/minigame_milking/"
MILK = "#fffdf5"
SKIN = "#ffb3c6"


def barn():
    w, h = 480, 360
    body = [S.rect(0, 0, w, h, "#e8b27a", None, 0, 0)]
    for k in range(0, w, 40):
        body.append(S.line(k, 0, k, h, "wood_dark", 2, 0.5))
    body += [S.rect(0, 240, w, 8, "wood_dark", "outline", 2, 0),
             # The cow's belly across the top, black and white.
             S.path("M-10 -10 L490 -10 L490 40 Q240 90 -10 40 Z", "white", "outline", S.LINE),
             S.path("M40 -10 Q80 40 150 30 Q170 0 160 -10 Z", "#4a3f48", None, 0),
             S.path("M330 -10 Q320 45 400 42 Q450 20 440 -10 Z", "#4a3f48", None, 0)]
    S.write(F + "mlk_bg.png", S.doc(w, h, body), w, h)
    w, h = 480, 60
    body = [S.rect(0, 14, w, 46, "#f2cf6b", None, 0, 0)]
    for k in range(60):
        x = (k * 53) % w
        body.append(S.line(x, 16 + (k % 5) * 8, x + 14 - (k % 3) * 10, 8 + (k % 5) * 8, "#d9a83a", 2))
    body.append(S.path("M0 16 " + " ".join("Q%g %g %g 16" % (x + 10, 4 + (x // 20) % 3 * 3, x + 20) for x in range(0, w, 20)),
                       None, "#d9a83a", 2))
    S.write(F + "mlk_hay.png", S.doc(w, h, body), w, h)
    S.write(F + "mlk_shadow.png", S.doc(230, 30, S.ellipse(115, 15, 112, 13, "shadow", None, 0, 0.25)), 230, 30)


def cow():
    w, h = 110, 300
    body = [S.path("M10 -5 L100 -5 Q96 150 84 250 L30 250 Q16 150 10 -5 Z", "white", "outline", S.LINE),
            S.path("M14 40 Q50 70 96 50 L94 120 Q50 140 20 110 Z", "#4a3f48", None, 0),
            S.rect(26, 240, 62, 56, "#6b4a3a", "outline", S.LINE, 10),
            S.line(57, 250, 57, 294, "outline", 2)]
    S.write(F + "mlk_leg.png", S.doc(w, h, body), w, h)
    w, h = 200, 90
    body = [S.path("M6 0 L194 0 Q200 60 150 84 Q100 96 50 84 Q0 60 6 0 Z", SKIN, "outline", S.LINE),
            S.ellipse(70, 30, 30, 12, "white", None, 0, 0.35)]
    S.write(F + "mlk_udder.png", S.doc(w, h, body), w, h)
    for name, w, h in (("back", 19, 56), ("front", 28, 84)):
        c = S.darker(SKIN, 0.08) if name == "back" else SKIN
        body = [S.path("M2 0 L%g 0 Q%g %g %g %g A%g %g 0 0 1 %g %g Q2 %g 2 0 Z"
                       % (w - 2, w - 2, h * 0.5, w - 3, h - w * 0.4, w / 2 - 3, w / 2 - 3, 3, h - w * 0.4, h * 0.5),
                       c, "outline", 2),
                S.rect(w * 0.25, h * 0.1, w * 0.18, h * 0.6, "white", None, 0, w * 0.09, 0.35)]
        S.write(F + "mlk_udder_%s.png" % name, S.doc(w, h, body), w, h)
    w, h = 30, 160
    body = [S.path("M15 0 Q12 60 15 120", None, "outline", 7), S.path("M15 0 Q12 60 15 120", None, "white", 4),
            S.path("M15 112 Q2 130 8 156 Q15 148 15 158 Q18 148 24 156 Q28 130 15 112 Z", "#4a3f48", "outline", 2)]
    S.write(F + "mlk_tail.png", S.doc(w, h, body), w, h)


def bucket():
    w, h = 220, 150
    metal, inside = "#c7d3e0", "#8e9bb0"
    rim_y, rx, ry = 20, 106, 17
    wall = "M%g %g L%g %g Q%g %g %g %g L%g %g Z" % (w / 2 - rx, rim_y, w / 2 - rx + 4, h - 10, w / 2, h + 2, w / 2 + rx - 4,
                                                   h - 10, w / 2 + rx, rim_y)
    S.write(F + "mlk_pot_back.png", S.doc(w, h, [S.path(wall, metal, "outline", S.LINE),
                                                 S.ellipse(w / 2, rim_y, rx, ry, inside, "outline", S.LINE)]), w, h)
    # The front wall: everything below the rim's front edge, open inside the rim.
    hole = ('<mask id="potrim"><rect width="%g" height="%g" fill="white"/><ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="black"/>'
            '</mask>' % (w, h, w / 2, rim_y, rx - 2, ry - 2))
    S._gradients.append(hole)
    body = ['<g mask="url(#potrim)">', S.path(wall, metal, "outline", S.LINE),
            S.path("M%g %g L%g %g" % (w / 2 - rx + 24, rim_y + 30, w / 2 - rx + 34, h - 20), None, "white", 6, 0.5),
            S.path("M%g %g Q%g %g %g %g" % (w / 2 - rx + 6, 70, w / 2, 86, w / 2 + rx - 6, 70), None, "outline", 2.4, 0.6),
            "</g>", S.ellipse(w / 2, rim_y, rx, ry, None, "outline", S.LINE), S.ellipse(w / 2, rim_y, rx - 3, ry - 3, None, "white", 2, 0.6)]
    S.write(F + "mlk_pot_front.png", S.doc(w, h, body), w, h)
    w, h = 205, 66
    S.write(F + "mlk_milk.png", S.doc(w, h, [S.rect(2, 16, w - 4, h - 16, MILK, None, 0, 0),
                                             S.ellipse(w / 2, 16, w / 2 - 2, 14, MILK, "#e3dccb", 2),
                                             S.ellipse(w * 0.38, 13, 30, 4, "white", None, 0)]), w, h)


def drops():
    for k, (w, h) in ((1, (7, 58)), (2, (8, 36))):
        S.write(F + "mlk_drop_%d.png" % k, S.doc(w, h, S.path("M%g 0 L%g 0 L%g %g A%g %g 0 0 1 %g %g Z" % (
            w * 0.3, w * 0.7, w - 0.8, h - w / 2, w / 2 - 0.8, w / 2 - 0.8, 0.8, h - w / 2), MILK, "#d9d2c0", 1)), w, h)
    S.write(F + "mlk_milk_drop.png", S.doc(7, 7, S.circle(3.5, 3.5, 2.8, MILK, "#d9d2c0", 0.8)), 7, 7)


barn()
cow()
bucket()
drops()
