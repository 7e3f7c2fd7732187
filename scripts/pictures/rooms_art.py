"""The art room's own objects: the easel with its stool, paints and beret, the
piano on its stand with the speaker and the sheet music, the tools on their
rod, the book and the headset on the wall shelf."""
# inputs: scripts/pictures/homekit.py
import style as S
import homekit as H

D = "images/home/art_room/"


def easel_back(w, h):
    return S.doc(w, h, [S.line(w / 2, 4, w / 2, h - 2, "wood_dark", 6), S.line(w / 2, 4, w / 2, h - 2, "wood", 3)])


def easel_front(w, h):
    """The easel's legs and ledge round a white canvas."""
    return S.doc(w, h, [S.line(w * 0.3, 10, 6, h - 2, "outline", 7), S.line(w * 0.3, 10, 6, h - 2, "wood", 4),
                        S.line(w * 0.7, 10, w - 6, h - 2, "outline", 7), S.line(w * 0.7, 10, w - 6, h - 2, "wood", 4),
                        S.rect(w / 2 - 41, 14, 82, 80, "white", "outline", 2.5, 3),
                        S.rect(w / 2 - 46, 94, 92, 8, "wood", "outline", 2, 3)])


def beret(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, h * 0.6, w / 2 - 2, h * 0.35, "red", "outline", 1.8),
                        S.line(w / 2, h * 0.3, w / 2 + 2, 2, "outline", 2)])


def chair(w, h):
    return S.doc(w, h, [S.line(8, h * 0.35, 5, h - 1, "wood_dark", 3), S.line(w - 8, h * 0.35, w - 5, h - 1, "wood_dark", 3),
                        S.line(w / 2, h * 0.35, w / 2, h - 1, "wood_dark", 3),
                        S.ellipse(w / 2, h * 0.32, w / 2 - 2, h * 0.14, "wood", "outline", 2)])


def foil(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "white", "stone", 1.2, 0.9)]
                 + [S.circle(15 + k * 18, h / 2 + (k % 2 * 2 - 1) * 2, 2.5, ["red", "blue", "sun", "green", "violet"][k % 5], None, 0, 0.8)
                    for k in range(5)])


def papers(w, h):
    return S.doc(w, h, [S.rect(2, 6, w - 6, h - 8, "white", "outline", 1.2, 1),
                        S.group(S.rect(0, 0, w - 8, h - 10, "white", "outline", 1.2, 1), "translate(5 2) rotate(-6)")])


def paint(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "wood", "outline", 1.5),
                        S.circle(w * 0.3, h * 0.4, 2.5, "red", None, 0), S.circle(w * 0.5, h * 0.3, 2.5, "blue", None, 0),
                        S.circle(w * 0.7, h * 0.45, 2.5, "sun", None, 0), S.circle(w * 0.45, h * 0.68, 2.5, "green", None, 0)])


def glass_brush(w, h):
    return S.doc(w, h, [S.line(w * 0.4, 2, w * 0.45, h * 0.6, "wood_dark", 2.5),
                        S.line(w * 0.65, 4, w * 0.55, h * 0.6, "red", 2.5),
                        S.rect(2, h * 0.45, w - 4, h * 0.55 - 1, "#cdeeff", "outline", 1.5, 2)])


def piano(w, h):
    """The keyboard seen from the front: body, white keys and black keys."""
    body = [S.rect(1.5, 1.5, w - 3, h - 3, "#3f3550", "outline", 2, 6),
            S.rect(8, h * 0.45, w - 16, h * 0.45, "white", "outline", 1.5, 2)]
    n = 14
    kw = (w - 16) / n
    for k in range(1, n):
        body.append(S.line(8 + k * kw, h * 0.45, 8 + k * kw, h * 0.9, "stone", 1))
    for k in range(n - 1):
        if k % 7 not in (2, 6):
            body.append(S.rect(8 + (k + 1) * kw - kw * 0.3, h * 0.45, kw * 0.6, h * 0.25, "#2a2235", None, 0, 1))
    body.append(S.circle(16, h * 0.22, 3, "mint", None, 0))
    body.append(S.circle(26, h * 0.22, 3, "sun", None, 0))
    return S.doc(w, h, body)


def piano_stand(w, h):
    return S.doc(w, h, [S.line(12, 2, w - 12, h - 2, "outline", 5), S.line(w - 12, 2, 12, h - 2, "outline", 5),
                        S.line(12, 2, w - 12, h - 2, "stone", 3), S.line(w - 12, 2, 12, h - 2, "stone", 3)])


def cable(w, h):
    return S.doc(w, h, [S.path("M%g 2 q-%g %g 0 %g q%g 4 %g 0" % (w - 2, w * 0.6, h * 0.5, h * 0.7, w * 0.4, w * 0.6 - 4), None, "ink", 2)])


def stool(w, h):
    return S.doc(w, h, [S.rect(6, h * 0.3, 6, h * 0.7 - 1, "ink", None, 0, 2), S.rect(w - 12, h * 0.3, 6, h * 0.7 - 1, "ink", None, 0, 2),
                        S.rect(2, 2, w - 4, h * 0.35, "violet", "outline", 2, 6)])


def sheet_music(w, h):
    body = [S.rect(2, 2, w - 4, h - 4, "white", "outline", 1.5, 2)]
    for k in range(4):
        body.append(S.line(5, 8 + k * 5, w - 5, 8 + k * 5, "stone", 1))
    body += [S.circle(12, 20, 2.5, "ink", None, 0), S.line(14, 20, 14, 10, "ink", 1.2),
             S.circle(25, 15, 2.5, "ink", None, 0), S.line(27, 15, 27, 6, "ink", 1.2)]
    return S.doc(w, h, body)


def speaker(w, h):
    return S.doc(w, h, [S.rect(1.5, 1.5, w - 3, h - 3, "#4e4660", "outline", 2, 5),
                        S.circle(w / 2, h * 0.3, w * 0.28, "#847c8f", "outline", 1.2),
                        S.circle(w / 2, h * 0.7, w * 0.36, "#847c8f", "outline", 1.2),
                        S.circle(w / 2, h * 0.7, w * 0.12, "#3a3442", None, 0)])


TOOLS = [("art_tool_brush", "brush"), ("art_tool_narrow", "pencil"), ("art_tool_ruler", "ruler"),
         ("art_tool_brush2", "brush"), ("art_tool_wide", "scissors")]


def tool(w, h, kind):
    hook = S.circle(w / 2, 3, 2, None, "outline", 1.2)
    if kind == "brush":
        body = [S.rect(w / 2 - 2, 5, 4, h * 0.6, "red", "outline", 1, 2),
                S.path("M%g %g q%g 6 0 %g q-%g -6 0 -%g" % (w / 2, h * 0.65, w * 0.35, h * 0.32, w * 0.35, h * 0.32), "ink", "outline", 1)]
    elif kind == "pencil":
        body = [S.rect(w / 2 - 3, 5, 6, h * 0.7, "sun", "outline", 1, 1),
                S.polygon([(w / 2 - 3, h * 0.7 + 5), (w / 2 + 3, h * 0.7 + 5), (w / 2, h - 1)], "wood", "outline", 1)]
    elif kind == "ruler":
        body = [S.rect(w / 2 - 5, 5, 10, h - 7, "lemon", "outline", 1.2, 1)] + [
            S.line(w / 2 - 5, 9 + k * 4, w / 2 - 1, 9 + k * 4, "outline", 1) for k in range(6)]
    else:
        body = [S.circle(w / 2 - 6, h * 0.7, 5, None, "red", 2.5), S.circle(w / 2 + 6, h * 0.7, 5, None, "red", 2.5),
                S.line(w / 2 - 3, h * 0.6, w / 2 + 5, 6, "stone", 3), S.line(w / 2 + 3, h * 0.6, w / 2 - 5, 6, "stone", 3)]
    return S.doc(w, h, body + [hook])


def book(w, h):
    return S.doc(w, h, [S.rect(2, 2, w - 4, h - 4, "green", "outline", 1.5, 2), S.rect(5, 5, w - 10, 6, "white", None, 0, 1, 0.7)])


def headset(w, h):
    return S.doc(w, h, [S.path("M5 %g a%g %g 0 0 1 %g 0" % (h * 0.65, w / 2 - 5, h * 0.55, w - 10), None, "outline", 3),
                        S.rect(1, h * 0.5, 8, h * 0.45, "rose", "outline", 1.5, 3),
                        S.rect(w - 9, h * 0.5, 8, h * 0.45, "rose", "outline", 1.5, 3)])


def main():
    S.write(D + "art_easel_back.png", easel_back(70, 140), 70, 140)
    S.write(D + "art_easel_front.png", easel_front(96, 150), 96, 150)
    S.write(D + "art_beret.png", beret(40, 20), 40, 20)
    S.write(D + "art_chair.png", chair(40, 44), 40, 44)
    S.write(D + "art_foil.png", foil(110, 14), 110, 14)
    S.write(D + "art_papers.png", papers(30, 24), 30, 24)
    S.write(D + "art_paint.png", paint(24, 16), 24, 16)
    S.write(D + "art_glass_brush.png", glass_brush(16, 30), 16, 30)
    S.write(D + "art_piano.png", piano(155, 55), 155, 55)
    S.write(D + "art_piano_stand.png", piano_stand(150, 40), 150, 40)
    S.write(D + "art_piano_cable.png", cable(30, 20), 30, 20)
    S.write(D + "art_headset_cable.png", cable(12, 20), 12, 20)
    S.write(D + "art_piano_chair.png", stool(60, 30), 60, 30)
    S.write(D + "art_sheet_music.png", sheet_music(40, 30), 40, 30)
    S.write(D + "art_speaker.png", speaker(30, 60), 30, 60)
    for (name, kind), (w, h) in zip(TOOLS, ((15, 31), (10, 33), (20, 33), (10, 33), (33, 35))):
        S.write(D + name + ".png", tool(w, h, kind), w, h)
    S.write(D + "kit_tools_rod.png", S.doc(90, 5, [S.rect(1, 0.5, 88, 4, "wood", "outline", 1.2, 2)]), 90, 5)
    S.write(D + "art_book.png", book(22, 28), 22, 28)
    S.write(D + "art_headset.png", headset(30, 24), 30, 24)


if __name__ == "__main__":
    main()
