"""Pictures of the band on stage: the stage's back wall and its sparkle lights, the wooden
floor, the side curtains and the big front curtain with its valance, the sign on its ropes
(listen, then your turn), the coloured spotlight over each player, the microphone and the
music notes that fly up."""
import math

import style as S
import _sky as SKY

F = "images/minigames/minigame_simon_says/"
RED, RED_DARK = "#e0526f", "#a8324f"


def wall():
    w, h = 480, 360
    body = [S.rect(0, 0, w, h, S.gradient("#3c2e72", "#6a3f8a"), None, 0, 0)]
    for i in range(12):
        x = 20 + i * 40
        body.append(S.rect(x, 0, 22, h, "white", None, 0, 0, 0.04))
    S.write(F + "ss_bg1.png", S.doc(w, h, body), w, h)
    body = []
    for row in range(3):
        for i in range(16):
            x, y = 15 + i * 30 + (15 if row % 2 else 0), 40 + row * 36
            body.append(S.circle(x, y, 3.5, ["lemon", "pink", "sky"][(i + row) % 3], None, 0, 0.45))
    S.write(F + "ss_bg2.png", S.doc(w, h, body), w, h)


def floor():
    w, h = 704, 74
    body = [S.rect(0, 4, w, h - 4, S.gradient("wood", "wood_dark"), None, 0, 0), S.rect(0, 0, w, 10, S.lighter("wood", 0.25), "outline", S.LINE, 0)]
    for i in range(1, 22):
        body.append(S.line(i * 32 + (i % 3) * 4, 12, i * 32 + (i % 3) * 4 - 6, h, "wood_dark", 1.5, 0.7))
    for y in (30, 52):
        body.append(S.line(0, y, w, y, "wood_dark", 1.2, 0.5))
    S.write(F + "ss_floor.png", S.doc(w, h, body), w, h)


def drape(w, h, folds, fill=RED, edge=RED_DARK):
    """A hanging curtain w x h, gathered in `folds` rounded folds along its bottom."""
    d = "M2 0 H%g V%g " % (w - 2, h - 10)
    fw = (w - 4) / folds
    for i in range(folds):
        x1 = w - 2 - (i + 1) * fw
        d += "Q%g %g %g %g " % (x1 + fw / 2, h + 4, x1, h - 10)
    d += "Z"
    body = [S.path(d, fill, "outline", S.LINE)]
    for i in range(1, folds):
        x = 2 + i * fw
        body.append(S.line(x, 0, x, h - 10, edge, 2.2, 0.8))
        body.append(S.line(x - fw * 0.3, 4, x - fw * 0.3, h - 20, "white", 3, 0.12))
    return body


def curtains():
    w, h = 250, 314
    # The left curtain, pulled aside and tied; the game mirrors it for the right.
    d = "M2 0 H%g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g L2 %g Z" % (
        w - 30, w - 70, h * 0.35, w * 0.45, h * 0.55, w * 0.3, h * 0.75, w * 0.55, h - 4, w * 0.3, h, w * 0.1, h - 4, h - 4)
    body = [S.path(d, RED, "outline", S.LINE)]
    for i in range(1, 5):
        x = i * 36
        body.append(S.path("M%g 4 Q%g %g %g %g" % (x, x + 18, h * 0.5, x * 0.6, h - 8), None, RED_DARK, 2.2, 0.8))
    body.append(S.ellipse(w * 0.42, h * 0.56, 16, 7, "sun", "outline", 2))
    S.write(F + "ss_curtain.png", S.doc(w, h, body), w, h)
    W, H = 704, 365
    S.write(F + "ss_curtain_over2.png", S.doc(W, H, drape(W, H, 10)), W, H)
    W, H = 704, 174
    body = []
    sw = W / 6
    for i in range(6):
        x = i * sw
        body.append(S.path("M%g 0 H%g V%g Q%g %g %g %g Z" % (x, x + sw, 70, x + sw / 2, 140, x, 70), RED, "outline", S.LINE))
    body.append(S.rect(0, 0, W, 46, RED_DARK, "outline", S.LINE, 0))
    body.append(S.line(0, 40, W, 40, "sun", 4))
    for i in range(6):
        body.append(S.circle((i + 1) * sw, 70, 6, "sun", "outline", 2))
    S.write(F + "ss_curtain_over1.png", S.doc(W, H, body), W, H)


def sign():
    S.write(F + "ss_panel_rope.png", S.doc(5, 119, [S.rect(0.8, 0, 3.4, 119, "wood", "outline", 1.2, 1.5)]), 5, 119)
    # The signs carry no word: the game sets the language's word right of the icon.
    for name, icon, fill in (("listen", "EAR", "sky"), ("repeat", "MULTIPLE MUSICAL NOTES", "mint")):
        w, h = 131, 62
        body = [S.panel(2, 2, w - 4, h - 4, fill, "outline", 12, "paper"),
                S.circle(25, h / 2 - 1, 3, "wood_dark", None, 0),
                S.fit(S.emoji(icon), 10, 10, 34, h - 22, 0.9)]
        S.write(F + "ss_panel_%s.png" % name, S.doc(w, h, body), w, h)


def spotlights():
    for name, (w, h), c in (("bass", (127, 315), "sky"), ("sing", (158, 317), "pink"),
                            ("sax", (136, 316), "lemon"), ("guitar", (132, 315), "mint")):
        gid = "ss_sl_" + name
        S._gradients.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s" stop-opacity="0.1"/>'
                            '<stop offset="1" stop-color="%s" stop-opacity="0.75"/></linearGradient>' % (gid, S.color(c), S.color(c)))
        body = [S.polygon([(w * 0.4, 0), (w * 0.6, 0), (w, h - 14), (0, h - 14)], "url(#%s)" % gid, None, 0),
                S.ellipse(w / 2, h - 14, w / 2, 13, c, None, 0, 0.8)]
        S.write(F + "ss_light_%s.png" % name, S.doc(w, h, body), w, h)


def microphone():
    w, h = 75, 78
    body = [S.ellipse(30, 74, 16, 3.5, "grey", "outline", 2), S.line(30, 73, 30, 32, "grey", 4),
            S.line(30, 34, 48, 18, "grey", 4),
            S.group(S.rect(-6, -12, 12, 22, "stone", "outline", 2, 6) + S.rect(-4, -10, 8, 8, "grey", None, 0, 4, 0.7),
                    "translate(52 14) rotate(40)")]
    S.write(F + "ss_microphone.png", S.doc(w, h, body), w, h)


def notes():
    for k, c in enumerate(["rose", "blue", "violet", "green"], start=1):
        body = [S.ellipse(5, 11.5, 3.6, 2.8, c, "outline", 1), S.line(8.2, 11, 8.2, 2, "outline", 1.4)]
        if k % 2 == 0:
            body.append(S.path("M8.2 2 Q12 3 13 7", None, "outline", 1.4))
        else:
            body += [S.ellipse(11.5, 9.5, 2.6, 2.1, c, "outline", 1), S.line(8.2, 2, 13.5, 1, "outline", 1.4)]
        S.write(F + "ss_note%d.png" % k, S.doc(15, 15, body), 15, 15)


wall()
floor()
curtains()
sign()
spotlights()
microphone()
notes()
