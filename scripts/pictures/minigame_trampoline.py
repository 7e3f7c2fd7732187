"""Pictures of the circus trampoline: the big top's evening glow, its striped roof and side
curtains, the ring's floor, the searchlights sweeping the tent, the trampoline's frame and its
bouncing canvas in three frames."""
import style as S

F = "images/minigames/minigame_trampoline/"
RED, RED_DARK = "#e0526f", "#a8324f"


def tent():
    w, h = 480, 360
    body = [S.rect(0, 0, w, h, S.gradient("#4a3a86", "#d877a8"), None, 0, 0)]
    for i in range(9):
        body.append(S.polygon([(w / 2, -20), (i * 60 - 20, h), (i * 60 + 10, h)], "white", None, 0, 0.05))
    S.write(F + "t_bg_gradient.png", S.doc(w, h, body), w, h)
    W, H = 352, 107
    # The left half of the roof's rim; the game mirrors it for the right.
    body = []
    stripe = W / 8
    for i in range(8):
        x = i * stripe
        fill = RED if i % 2 == 0 else "cream"
        body.append(S.path("M%g 0 H%g V%g Q%g %g %g %g Z" % (x, x + stripe, 62, x + stripe / 2, 100, x, 62), fill, "outline", S.LINE))
    body.append(S.rect(-4, -4, W + 8, 30, RED_DARK, "outline", S.LINE, 0))
    for i in range(8):
        body.append(S.circle(i * stripe + stripe / 2, 14, 4, "sun", "outline", 1.5))
    S.write(F + "t_roof_half.png", S.doc(W, H, body), W, H)
    w, h = 250, 314
    d = "M2 0 H%g Q%g %g %g %g Q%g %g %g %g L2 %g Z" % (w - 40, w * 0.55, h * 0.4, w * 0.4, h * 0.55, w * 0.3, h * 0.8, w * 0.45, h - 3, h - 3)
    body = [S.path(d, RED, "outline", S.LINE)]
    for i in range(1, 5):
        x = i * 32
        body.append(S.path("M%g 4 Q%g %g %g %g" % (x, x + 14, h * 0.5, x * 0.7, h - 8), None, "cream", 5, 0.8))
    body.append(S.ellipse(w * 0.4, h * 0.56, 14, 6, "sun", "outline", 2))
    S.write(F + "t_curtain.png", S.doc(w, h, body), w, h)


def ring_floor():
    w, h = 704, 57
    body = [S.rect(-4, 6, w + 8, h, S.gradient("#f1c27a", "#c98a4a"), "outline", S.LINE, 0),
            S.rect(-4, 0, w + 8, 10, RED, "outline", S.LINE, 0)]
    for i in range(12):
        body.append(S.circle(30 + i * 60, 5, 3, "sun", None, 0))
    for i in range(1, 18):
        body.append(S.line(i * 40, 16, i * 40 - 8, h, "wood_dark", 1.2, 0.45))
    S.write(F + "t_floor.png", S.doc(w, h, body), w, h)


def headlight():
    w, h = 288, 358
    gid = "t_beam"
    S._gradients.append('<linearGradient id="%s" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="%s" stop-opacity="0.85"/>'
                        '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % (gid, S.color("lemon"), S.color("lemon")))
    # A searchlight beam rising from the floor at the bottom middle.
    body = [S.polygon([(w / 2 - 14, h), (w / 2 + 14, h), (w, 0), (0, 0)], "url(#%s)" % gid, None, 0, 0.6),
            S.ellipse(w / 2, h - 4, 18, 5, "white", None, 0, 0.8)]
    S.write(F + "t_headlight.png", S.doc(w, h, body), w, h)


def trampoline():
    w, h = 122, 50
    body = [S.line(14, 20, 8, h - 2, "outline", 5), S.line(w - 14, 20, w - 8, h - 2, "outline", 5),
            S.line(40, 22, 36, h - 2, "outline", 4), S.line(w - 40, 22, w - 36, h - 2, "outline", 4),
            S.rect(4, 12, w - 8, 14, "blue", "outline", S.LINE, 7)]
    for i in range(8):
        body.append(S.rect(10 + i * 13.5, 15, 7, 8, "sun", None, 0, 3))
    S.write(F + "t_trampoline.png", S.doc(w, h, body), w, h)
    fw, fh, body = 122, 24, []
    for k, sag in enumerate([2, 10, 6]):
        y0 = k * fh
        d = "M10 %g Q%g %g %g %g" % (y0 + 6, fw / 2, y0 + 6 + sag * 2, fw - 10, y0 + 6)
        body.append(S.path(d + " L%g %g Q%g %g 10 %g Z" % (fw - 10, y0 + 10, fw / 2, y0 + 10 + sag * 2, y0 + 10), "night", "outline", 2))
    S.write(F + "canvas_sheet.png", S.doc(fw, 3 * fh, body), fw, 3 * fh)


tent()
ring_floor()
headlight()
trampoline()
