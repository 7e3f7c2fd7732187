"""The art room's two close-ups. The music room: the piano's keys up and down,
its display with dancing columns, lamps, the instrument switches and the
learning buttons, the notes that fly. The drawing easel: the paper, its grain
and mask, the easel's frame, the stickers, the stamp brushes and the tool
buttons in their on and off states."""
# inputs: scripts/pictures/homekit.py
import math

import style as S
import homekit as H

M = "images/home/art_room/music/"
MU = M + "ui/"
DR = "images/home/art_room/drawing/"
DU = DR + "ui/"


# ---- music room ----------------------------------------------------------------

def piano_bg(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("#4a3d66", "#2f2745"), None, 0, 0),
                        S.rect(0, 0, w, 110, "#3f3550", None, 0, 0),
                        S.rect(0, 106, w, 8, "#6a5a8a", None, 0, 0)])


def piano_fg(w, h):
    return S.doc(w, h, [S.rect(-4, 2, w + 8, h, "#3f3550", "outline", 2, 0), S.rect(0, 4, w, 4, "#6a5a8a", None, 0, 0)])


def display(w, h):
    return S.doc(w, h, [S.rect(1.5, 1.5, w - 3, h - 3, "#1f2a3a", "outline", 2, 8),
                        S.rect(6, 6, w - 12, h - 12, "#28405a", None, 0, 5)])


def columns(fw, fh, frames):
    """One level column of the display's equaliser, a frame for each level
    (frame n lights n segments from the bottom), stacked top to bottom; the
    room sets five of them side by side inside the display."""
    body = []
    step = fh / frames
    colours = ["mint", "mint", "sun", "sun", "pink", "pink"]
    for f in range(frames):
        y0 = f * fh
        for k in range(f + 1):
            body.append(S.rect(4, y0 + fh - (k + 1) * step + 0.75, fw - 8, step - 1.5, colours[k % len(colours)],
                               None, 0, 1.5))
    return S.doc(fw, fh * frames, body)


def lamp(w, h, c):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 1.5, c, "outline", 1.5), S.circle(w * 0.38, h * 0.38, 2, "white", None, 0)])


def glow(w, h):
    g = '<radialGradient id="g"><stop offset="0" stop-color="#fff6b0" stop-opacity="0.9"/><stop offset="1" stop-color="#fff6b0" stop-opacity="0"/></radialGradient>'
    return S.doc(w, h, [g, S.circle(w / 2, h / 2, w / 2, "url(#g)", None, 0)])


def pencil(w, h):
    return S.doc(w, h, [S.rect(8, 2, w - 16, h - 4, "sun", "outline", 1.5, 1),
                        S.polygon([(w - 8, 2), (w - 1, h / 2), (w - 8, h - 2)], "wood", "outline", 1.5),
                        S.rect(2, 2, 8, h - 4, "pink", "outline", 1.5, 2)])


def key(w, h, black, down):
    if black:
        c = "#3a3048" if down else "#2a2235"
        return S.doc(w, h, [S.rect(1, -6, w - 2, h + 5, c, "outline", 2, 5),
                            S.rect(5, h - (12 if down else 18), w - 10, 8, "#4e4466", None, 0, 3)])
    c = "#e6e0ee" if down else "white"
    return S.doc(w, h, [S.rect(1, -6, w - 2, h + 5, c, "outline", 2, 6),
                        S.rect(4, h - 16, w - 8, 10, "#d8d0e2" if not down else "#cfc6db", None, 0, 4)])


def round_button(w, h, fragment, c, on):
    f = c if on else "stone"
    return S.doc(w, h, [S.circle(w / 2, h / 2 + 1.5, w / 2 - 1.5, S.darker(f, 0.3), "outline", 2),
                        S.circle(w / 2, h / 2 - 1, w / 2 - 2, f, "outline", 2), fragment])


def drum(cx, cy):
    return (S.rect(cx - 11, cy - 4, 22, 14, "red", "outline", 1.5, 3) + S.ellipse(cx, cy - 4, 11, 4, "white", "outline", 1.5)
            + S.line(cx - 12, cy - 14, cx - 3, cy - 6, "wood", 2.5) + S.line(cx + 12, cy - 14, cx + 3, cy - 6, "wood", 2.5))


def bass(cx, cy):
    return (S.ellipse(cx, cy + 5, 9, 8, "wood", "outline", 1.5) + S.rect(cx - 2, cy - 16, 4, 20, "wood_dark", "outline", 1, 1)
            + S.circle(cx, cy + 4, 2.5, "ink", None, 0))


def flute(cx, cy):
    return S.group([S.rect(-15, -3, 30, 6, "stone", "outline", 1.5, 3)] + [S.circle(-6 + k * 5, 0, 1.3, "ink", None, 0) for k in range(4)],
                   "translate(%g %g) rotate(-30)" % (cx, cy))


def keys_icon(cx, cy):
    body = [S.rect(cx - 13, cy - 8, 26, 16, "white", "outline", 1.5, 2)]
    for k in range(1, 4):
        body.append(S.line(cx - 13 + k * 6.5, cy - 8, cx - 13 + k * 6.5, cy + 8, "outline", 1))
    body += [S.rect(cx - 8 + k * 6.5, cy - 8, 3, 9, "ink", None, 0, 0) for k in range(3)]
    return "".join(body)


def cap(cx, cy):
    return (S.polygon([(cx, cy - 10), (cx + 15, cy - 3), (cx, cy + 4), (cx - 15, cy - 3)], "ink", "outline", 1.5)
            + S.path("M%g %g v7 q8 5 16 0 v-7" % (cx - 8, cy), "ink", "outline", 1.5) + S.line(cx + 12, cy - 3, cx + 12, cy + 8, "sun", 1.5))


def note(w, h, c):
    return S.doc(w, h, [S.ellipse(w * 0.38, h * 0.72, w * 0.2, h * 0.15, c, "outline", 1.5),
                        S.rect(w * 0.55, h * 0.15, 3, h * 0.58, c, "outline", 1, 1),
                        S.path("M%g %g q%g 4 %g 14" % (w * 0.58, h * 0.15, w * 0.3, w * 0.2), None, c, 3)])


def arrow(w, h, on):
    c = "green" if on else S.darker("green", 0.15)
    return S.doc(w, h, [S.circle(w / 2, h / 2 + 1.5, w / 2 - 1.5, S.darker(c, 0.3), "outline", 2),
                        S.circle(w / 2, h / 2 - (0 if on else 1), w / 2 - 2, c, "outline", 2),
                        S.polygon([(w * 0.4, h * 0.3), (w * 0.68, h * 0.48), (w * 0.4, h * 0.66)], "white", "outline", 1.5)])


# ---- drawing easel --------------------------------------------------------------

def paper(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, "white", None, 0, 6)])


def paper_grain(w, h):
    """A faint paper grain, multiplied over the drawing."""
    body = [S.rect(0, 0, w, h, "#fbf8f2", None, 0, 0)]
    for k in range(120):
        body.append(S.circle((k * 53) % w, (k * 97) % h, 1.2, "#e8e0d4", None, 0, 0.7))
    return S.doc(w, h, body)


def easel_mask(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, "#000000", None, 0, 0), S.rect(8, 10, w - 16, h - 20, "white", None, 0, 6)])


def circle_mask(d):
    """White where a round brush dot shows, black around it."""
    return S.doc(d, d, [S.rect(0, 0, d, d, "#000000", None, 0, 0), S.circle(d / 2, d / 2, d / 2, "white", None, 0)])


def stickers_mask(w, h):
    """The sticker list's window: open in the middle, fading out at the top and bottom."""
    fade = 14.0 / h
    grad = ('<linearGradient id="stk" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#000"/><stop offset="%g" stop-color="#fff"/>'
            '<stop offset="%g" stop-color="#fff"/><stop offset="1" stop-color="#000"/></linearGradient>' % (fade, 1 - fade))
    return S.doc(w, h, ["<defs>%s</defs>" % grad, '<rect x="0" y="0" width="%g" height="%g" fill="url(#stk)"/>' % (w, h)])


def foil(w, h):
    """The room behind the easel, softly dimmed."""
    return S.doc(w, h, [S.rect(0, 0, w, h, "#3a2f4a", None, 0, 0, 0.35)])


def easel_ledge(w, h):
    return S.doc(w, h, [S.rect(2, 6, w - 4, h - 12, "wood", "outline", S.LINE, 6),
                        S.rect(10, 9, w - 20, 4, "white", None, 0, 2, 0.4)])


def clip(w, h):
    return S.doc(w, h, [S.rect(w / 2 - 12, 4, 24, h - 12, "stone", "outline", 2, 5), S.circle(w / 2, h / 2 - 2, 4, "grey", None, 0)])


def easel_leg(w, h):
    return S.doc(w, h, [S.line(w * 0.7, 2, w * 0.3, h - 2, "outline", 9), S.line(w * 0.7, 2, w * 0.3, h - 2, "wood", 6)])


STICKERS = ["RED APPLE", "SUN WITH FACE", "RAINBOW", "CAT FACE", "DOG FACE", "FISH", "BUTTERFLY", "BLOSSOM",
            "WHITE MEDIUM STAR", "HEAVY BLACK HEART", "BIRTHDAY CAKE", "BALLOON", "SOFT ICE CREAM", "STRAWBERRY", "RABBIT FACE",
            "MOUSE FACE", "BEAR FACE", "PANDA FACE", "FROG FACE", "PENGUIN", "BABY CHICK", "UNICORN FACE",
            "HOUSE BUILDING", "ROCKET", "SNOWMAN WITHOUT SNOW"]


def sticker(w, h, name):
    return S.doc(w, h, [S.fit(S.emoji(name), 0, 0, w, h, 0.92)])


def stamp(kind, w, h, fill="white"):
    """A stamp brush's shape, white so the game can tint it; other fills for the special colours."""
    if kind == "brush_star":
        return S.doc(w, h, [H.star(w / 2, h / 2 + 2, w / 2 - 2, fill, None, None, 5, 0.45)])
    if kind == "brush_heart":
        s = w / 40.0
        return S.doc(w, h, [S.group(S.path("M20 36 C4 24 0 14 8 7 C13 3 18 5 20 10 C22 5 27 3 32 7 C40 14 36 24 20 36Z", fill, None, 0),
                                    "scale(%g)" % s)])
    s = w / 40.0
    return S.doc(w, h, [S.group([S.ellipse(20, 26, 9, 8, fill, None, 0)] + [S.circle(x, y, 4.5, fill, None, 0)
                                                                            for x, y in ((9, 14), (16, 8), (24, 8), (31, 14))],
                                "scale(%g)" % s)])


def rainbow(w, h):
    cols = ["#f05a5a", "#ffb347", "#ffd84d", "#5cc878", "#4fa8f0", "#9a6fe0"]
    body = ['<clipPath id="rb"><rect x="0" y="0" width="%g" height="%g" rx="%g"/></clipPath><g clip-path="url(#rb)">' % (w, h, w * 0.25)]
    for k, c in enumerate(cols):
        body.append(S.rect(0, k * h / 6, w, h / 6 + 0.5, c, None, 0, 0))
    body.append("</g>")
    return S.doc(w, h, body)


def tool_button(w, h, fragment, on):
    f = "sun" if on else "white"
    return S.doc(w, h, [S.rect(1.5, 2, w - 3, h - 3.5, S.darker(f, 0.25), "outline", 1.8, 8),
                        S.rect(1.5, 1.5 if on else 0.5, w - 3, h - 5, f, "outline", 1.8, 8), fragment])


def pencil_icon(cx, cy):
    return S.group([S.rect(-3, -12, 6, 18, "sky", "outline", 1.2, 1), S.polygon([(-3, 6), (3, 6), (0, 12)], "wood", "outline", 1.2)],
                   "translate(%g %g) rotate(35)" % (cx, cy))


def marker_icon(cx, cy):
    return S.group([S.rect(-4, -12, 8, 16, "rose", "outline", 1.2, 2), S.rect(-2.5, 4, 5, 7, "red", "outline", 1.2, 1)],
                   "translate(%g %g) rotate(35)" % (cx, cy))


def rubber_icon(cx, cy):
    return S.group([S.rect(-6, -10, 12, 20, "pink", "outline", 1.5, 3), S.rect(-6, 2, 12, 8, "sky", "outline", 1.5, 2)],
                   "translate(%g %g) rotate(35)" % (cx, cy))


def undo_icon(cx, cy):
    """A curved arrow turning back to the left."""
    return (S.path("M%g %g A8 8 0 1 0 %g %g" % (cx + 7, cy + 7, cx - 5, cy - 5), None, "ink", 3)
            + S.polygon([(cx - 11, cy - 8), (cx - 2, cy - 9), (cx - 6, cy)], "ink", None, 0))


def new_icon(cx, cy):
    return S.rect(cx - 8, cy - 10, 16, 20, "white", "outline", 1.5, 2) + S.line(cx, cy - 4, cx, cy + 4, "green", 2.5) + \
        S.line(cx - 4, cy, cx + 4, cy, "green", 2.5)


def main():
    S.write(M + "piano_bg.png", piano_bg(480, 320), 480, 320)
    S.write(M + "piano_fg.png", piano_fg(480, 30), 480, 30)
    S.write(M + "piano_display.png", display(140, 50), 140, 50)
    S.write(M + "column_sheet.png", columns(24, 36, 6), 24, 216)
    S.write(M + "piano_light_1.png", lamp(14, 14, "mint"), 14, 14)
    S.write(M + "piano_light_2.png", lamp(14, 14, "pink"), 14, 14)
    S.write(M + "piano_glow.png", glow(30, 30), 30, 30)
    S.write(M + "piano_pencil.png", pencil(60, 12), 60, 12)
    for kind, w, h in (("white", 40, 180), ("black", 35, 115)):
        for state in ("up", "down"):
            S.write(M + "piano_%s_%s.png" % (kind, state), key(w, h, kind == "black", state == "down"), w, h)
    for name, pic, c in (("drum", drum, "orange"), ("piano", keys_icon, "violet")):
        for state in ("off", "on"):
            S.write(MU + "%s_%s.png" % (name, state), round_button(44, 44, pic(22, 22), c, state == "on"), 44, 44)
    for name, pic, c in (("bass", bass, "orange"), ("flute", flute, "sky")):
        S.write(MU + "button_%s_unactive.png" % name, round_button(44, 44, pic(22, 22), c, False), 44, 44)
        S.write(MU + "button_%s_active.png" % name, round_button(44, 44, pic(22, 22), c, True), 44, 44)
    S.write(MU + "graduation_cap_off.png", round_button(44, 44, cap(22, 22), "sun", False), 44, 44)
    S.write(MU + "graduation_cap_on.png", round_button(44, 44, cap(22, 22), "sun", True), 44, 44)
    S.write(MU + "music_off.png", S.doc(8, 8, [S.circle(4, 4, 3, "stone", "outline", 1)]), 8, 8)
    S.write(MU + "music_on.png", S.doc(8, 8, [S.circle(4, 4, 3, "sun", "outline", 1)]), 8, 8)
    S.write(MU + "next_off.png", arrow(34, 34, True), 34, 34)
    S.write(MU + "next_on.png", arrow(34, 34, False), 34, 34)
    for n, c in enumerate(["red", "orange", "sun", "green", "blue", "violet", "pink"], 1):
        S.write(M + "music_particle_%d.png" % n, note(32, 32, c), 32, 32)
    # the drawing easel
    S.write(DR + "easel_bg.png", paper(300, 380), 300, 380)
    S.write(DR + "painting_pattern_multiply.png", paper_grain(285, 360), 285, 360)
    S.write(DR + "easel_mask.png", easel_mask(285, 360), 285, 360)
    S.write(DR + "painting_foil.png", foil(480, 320), 480, 320)
    S.write(DR + "easel_fg.png", easel_ledge(300, 40), 300, 40)
    S.write(DR + "easel_fg_1.png", clip(40, 40), 40, 40)
    S.write(DR + "easel_fg_2.png", easel_leg(30, 60), 30, 60)
    for n, name in enumerate(STICKERS, 1):
        S.write(DR + "sticker_%d.png" % n, sticker(55, 55, name), 55, 55)
    for kind in ("brush_star", "brush_heart", "brush_dog"):
        S.write(DR + kind + ".png", stamp(kind, 40, 40), 40, 40)
        for k, fill in ((1, "#ffd84d"), (2, "#ff9ec7"), (3, "#8fd3ff")):
            S.write(DR + "%s_0%d.png" % (kind, k), stamp(kind, 40, 40, fill), 40, 40)
    S.write(DR + "rainbow.png", rainbow(24, 24), 24, 24)
    S.write(DR + "circle_white.png", S.doc(64, 64, [S.circle(32, 32, 32, "white", None, 0)]), 64, 64)
    S.write(DR + "circle_mask.png", circle_mask(224), 224, 224)
    S.write(DR + "mask_stickers.png", stickers_mask(80, 274), 80, 274)
    S.write(DU + "rainbow.png", rainbow(24, 24), 24, 24)
    icons = {"pencil": pencil_icon, "marker": marker_icon, "rubber": rubber_icon, "undo": undo_icon, "new": new_icon,
             "brush_star": lambda x, y: H.star(x, y, 10, "sun", "outline"),
             "brush_heart": lambda x, y: S.path("M%g %g c-9 -7 -11 -14 -5 -16 c3 -1 5 1 5 3 c0 -2 2 -4 5 -3 c6 2 4 9 -5 16z" % (x, y + 8), "rose", "outline", 1.5),
             "brush_dog": lambda x, y: S.ellipse(x, y + 3, 5, 4, "wood", "outline", 1.2) + "".join(
                 S.circle(x + dx, y - 4, 2.2, "wood", "outline", 1) for dx in (-5, 0, 5))}
    for name, pic in icons.items():
        for state in ("off", "on"):
            S.write(DU + "%s_%s.png" % (name, state), tool_button(34, 34, pic(17, 16), state == "on"), 34, 34)
    S.write(DU + "brush_size.png", S.doc(56, 56, [S.circle(28, 28, 26, "white", "outline", 2)]), 56, 56)
    palette = S.ellipse(18, 18, 12, 10, "wood", "outline", 1.5) + "".join(
        S.circle(18 + dx, 18 + dy, 2.5, c, None, 0) for dx, dy, c in ((-5, -3, "red"), (1, -5, "blue"), (6, -1, "sun"), (2, 4, "green")))
    star_pic = S.fit(S.emoji("WHITE MEDIUM STAR"), 4, 4, 28, 26, 0.9)
    for state, on in (("on", True), ("off", False)):
        S.write(DU + "paint_button_%s.png" % state, tool_button(36, 36, palette, on), 36, 36)
    S.write(DU + "button_sticker_active.png", tool_button(36, 36, star_pic, True), 36, 36)
    S.write(DU + "button_sticker_unactive.png", tool_button(36, 36, star_pic, False), 36, 36)


if __name__ == "__main__":
    main()
