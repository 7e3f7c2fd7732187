"""The Christmas tree and everything that hangs on it: six trees and six pots,
balls, diamonds, drops, stars, lights and their glow, garlands, pearl strings,
candy canes, sticks, socks, ribbons, flakes and gifts, each set in its colours
from one drawing, with the icons of the picker; the room behind the tree, the
picker's column and buttons, and the Christmas dialog's banner and pictures."""
# inputs: scripts/pictures/homekit.py
import math

import style as S
import homekit as H

D = "images/christmas_tree/"
DEC = D + "decorations/"
UI = D + "ui/"
TW, TH = 189, 246
COLOURS = ["red", "sun", "blue", "violet", "green", "pink", "orange", "sky", "rose", "mint", "lilac", "lemon", "coral", "navy"]


# ---- the tree, the pot and the whole-tree overlays (189 x 246) ---------------

TREES = [("#3fa55b", None), ("#2f8f6a", "snow"), ("#7fd1a0", None), ("#5fb8e6", "snow"), ("#ff9ec7", None), ("#e8d36a", None)]


def tiers():
    """The tree's three tiers, bottom to top: (half width, base y, top y)."""
    return [(92, 232, 120), (74, 170, 64), (54, 112, 8)]


def tree(n):
    c, snow = TREES[(n - 1) % len(TREES)]
    body = [S.rect(TW / 2 - 12, 226, 24, 20, "wood_dark", "outline", S.LINE, 4)]
    for hw, base, top in tiers():
        scallop = "".join("q%g 10 %g 0" % (hw / 4, hw / 2) for _ in range(4))
        body.append(S.path("M%g %g L%g %g L%g %g %s Z" % (TW / 2, top, TW / 2 + hw, base, TW / 2 - hw, base, ""), c, "outline", S.LINE))
        body.append(S.path("M%g %g %s" % (TW / 2 - hw, base, scallop), S.darker(c, 0.12), "outline", S.LINE * 0.8))
        if snow:
            body.append(S.path("M%g %g l%g %g q-%g 6 -%g 0 z" % (TW / 2, top + 4, hw * 0.35, (base - top) * 0.3, hw * 0.35, hw * 0.7),
                               "white", None, 0, 0.9))
    return body


def pot(w, h, c):
    return S.doc(w, h, [S.path("M3 3 L%g 3 L%g %g L7 %g Z" % (w - 3, w - 7, h - 2, h - 2), c, "outline", 2),
                        S.rect(1, 1, w - 2, 9, S.lighter(c, 0.25), "outline", 2, 3),
                        H.star(w / 2, h * 0.6, 6, "white", None, 0.8)])


def garland(n):
    """Tinsel swags across the tiers."""
    c = ["sun", "red", "sky", "violet"][(n - 1) % 4]
    body = []
    for hw, base, top in tiers():
        y0 = top + (base - top) * 0.55
        d = "M%g %g Q%g %g %g %g" % (TW / 2 - hw * 0.7, y0 - 6, TW / 2, y0 + 22, TW / 2 + hw * 0.7, y0 - 14)
        body += [S.path(d, None, "outline", 8), S.path(d, None, c, 5), S.path(d, None, "white", 1.5, 0.7)]
    return body


def pearl(n):
    """Strings of beads across the tiers."""
    c = ["white", "sun", "pink", "sky"][(n - 1) % 4]
    body = []
    for hw, base, top in tiers():
        y0 = top + (base - top) * 0.75
        for k in range(9):
            t = k / 8
            x = TW / 2 - hw * 0.75 + t * hw * 1.5
            y = y0 - 10 * t + 14 * math.sin(t * math.pi)
            body.append(S.circle(x, y, 3.6, c, "outline", 1.2))
    return body


def icon(fragment, w=38, h=38, frame=True):
    """A picker icon: a round light plate with the item fitted in."""
    body = [S.circle(w / 2, h / 2, w / 2 - 1.5, "cream", "outline", 1.5)] if frame else []
    s = min(w, h) * 0.8 / max(TW, TH)
    body.append(S.group(fragment, "translate(%g %g) scale(%g)" % ((w - TW * s) / 2, (h - TH * s) / 2, s)))
    return S.doc(w, h, body)


# ---- hanging decorations ------------------------------------------------------

def ball(w, h, n):
    c = COLOURS[(n - 1) % len(COLOURS)]
    cx, cy, r = w / 2, h / 2 + 3, w / 2 - 5
    body = [S.rect(cx - 4, 2, 8, 6, "sun", "outline", 1.2, 2), S.circle(cx, cy, r, c, "outline", 1.8)]
    kind = n % 3
    if kind == 1:
        body.append(S.path("M%g %g q%g 6 %g 0" % (cx - r, cy, r, 2 * r), None, "white", 2, 0.8))
    elif kind == 2:
        for k in (-1, 0, 1):
            body.append(S.circle(cx + k * r * 0.5, cy + (k % 2) * 3, 2, "white", None, 0, 0.9))
    body.append(S.circle(cx - r * 0.4, cy - r * 0.4, r * 0.2, "white", None, 0, 0.7))
    return S.doc(w, h, body)


def romb(w, h, n):
    c = COLOURS[(n + 2) % len(COLOURS)]
    return S.doc(w, h, [S.line(w / 2, 1, w / 2, 6, "outline", 1.2),
                        S.polygon([(w / 2, 5), (w - 6, h / 2 + 2), (w / 2, h - 2), (6, h / 2 + 2)], c, "outline", 1.8),
                        S.polygon([(w / 2, 9), (w / 2 + 5, h / 2 + 2), (w / 2, h / 2 + 8)], "white", None, 0, 0.5)])


def point(w, h, n):
    """A bell to hang on a branch."""
    c = ["sun", "red", "stone", "sky", "pink", "green"][(n - 1) % 6]
    return S.doc(w, h, [S.path("M%g 5 Q%g 5 %g %g L%g %g L%g %g Q%g 5 %g 5Z" % (
        w / 2, w - 7, w - 7, h * 0.6, w - 3, h - 7, 3, h - 7, 7, w / 2), c, "outline", 1.8),
        S.circle(w / 2, h - 5, 3, S.darker(c, 0.3), "outline", 1.2), S.circle(w / 2, 4, 2.5, None, "outline", 1.2)])


def star(w, h, n):
    c = ["sun", "orange", "white", "sky", "pink", "red"][(n - 1) % 6]
    return S.doc(w, h, [H.star(w / 2, h / 2, w / 2 - 2, c, "outline", None, 5, 0.45, 1.8)])


LIGHTS = ["red", "sun", "blue", "green", "pink", "orange"]


def light(w, h, n):
    c = LIGHTS[(n - 1) % 6]
    return S.doc(w, h, [S.rect(w / 2 - 3, 1, 6, 6, "grey", "outline", 1, 1),
                        S.ellipse(w / 2, h / 2 + 3, w / 2 - 6, h / 2 - 5, c, "outline", 1.5),
                        S.ellipse(w / 2 - 2, h / 2, 2, 4, "white", None, 0, 0.7)])


def light_shine(w, h, n):
    c = S.lighter(LIGHTS[(n - 1) % 6], 0.3)
    g = ('<radialGradient id="s%d"><stop offset="0" stop-color="%s" stop-opacity="0.95"/>'
         '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (n, c, c))
    return S.doc(w, h, [g, S.circle(w / 2, h / 2, w / 2, "url(#s%d)" % n, None, 0)])


def candy(w, h, n):
    c = ["red", "green", "blue", "pink", "violet", "orange"][(n - 1) % 6]
    d = "M%g %g L%g 12 Q%g 3 %g 8" % (w * 0.55, h - 3, w * 0.55, w * 0.55, w * 0.3)
    return S.doc(w, h, [S.path(d, None, "outline", 8), S.path(d, None, "white", 5.5),
                        S.path(d, None, c, 5.5).replace("/>", ' stroke-dasharray="4 4"/>')])


def stick(w, h, n):
    """A gingerbread figure."""
    c = ["wood", "wood_dark", "orange", "#c98b5a"][(n - 1) % 4]
    cx = w / 2
    return S.doc(w, h, [S.circle(cx, 9, 6.5, c, "outline", 1.5),
                        S.path("M%g 15 L%g 15 L%g 22 L%g 24 L%g 34 L%g 34 L%g 26 L%g 34 L%g 34 L%g 24 L%g 22 Z" % (
                            cx - 5, cx + 5, cx + 12, cx + 6, cx + 8, cx + 3, cx, cx - 3, cx - 8, cx - 6, cx - 12), c, "outline", 1.5),
                        S.circle(cx - 2.2, 8, 1.2, "ink", None, 0), S.circle(cx + 2.2, 8, 1.2, "ink", None, 0),
                        S.circle(cx, 20, 1.5, "white", None, 0), S.circle(cx, 25, 1.5, "white", None, 0)])


def sock(w, h, n):
    c = ["red", "green", "blue", "violet"][(n - 1) % 4]
    return S.doc(w, h, [S.path("M%g 8 L%g 8 L%g %g Q%g %g %g %g Q4 %g %g %g Z" % (
        w * 0.35, w * 0.7, w * 0.7, h * 0.6, w * 0.7, h - 3, w * 0.4, h - 3, h - 6, w * 0.35, h * 0.62), c, "outline", 1.8),
        S.rect(w * 0.3, 3, w * 0.45, 8, "white", "outline", 1.5, 3)])


def ribbon(w, h, n):
    c = ["red", "sun", "blue", "pink"][(n - 1) % 4]
    cx, cy = w / 2, h * 0.4
    return S.doc(w, h, [S.polygon([(cx, cy), (cx - 14, cy - 9), (cx - 14, cy + 9)], c, "outline", 1.5),
                        S.polygon([(cx, cy), (cx + 14, cy - 9), (cx + 14, cy + 9)], c, "outline", 1.5),
                        S.polygon([(cx - 2, cy), (cx - 8, h - 3), (cx - 2, h - 7)], c, "outline", 1.3),
                        S.polygon([(cx + 2, cy), (cx + 8, h - 3), (cx + 2, h - 7)], c, "outline", 1.3),
                        S.circle(cx, cy, 3.5, S.darker(c, 0.15), "outline", 1.3)])


def flake(w, h, n):
    c = ["white", "sky", "#dff3ff", "lilac", "mint", "sun"][(n - 1) % 6]
    body = []
    for k in range(6):
        a = k * math.pi / 3
        x2, y2 = w / 2 + math.cos(a) * (w / 2 - 2), h / 2 + math.sin(a) * (h / 2 - 2)
        body += [S.line(w / 2, h / 2, x2, y2, "outline", 4.5), S.line(w / 2, h / 2, x2, y2, c, 2.5)]
    body.append(S.circle(w / 2, h / 2, 3.5, c, "outline", 1.2))
    return S.doc(w, h, body)


def gift(w, h, n):
    c = ["red", "blue", "green", "violet", "pink", "orange"][(n - 1) % 6]
    bow = ["sun", "white", "red", "sun", "white", "green"][(n - 1) % 6]
    return S.doc(w, h, [S.rect(5, 13, w - 10, h - 16, c, "outline", 1.8, 3), S.rect(3, 9, w - 6, 8, S.lighter(c, 0.2), "outline", 1.8, 2),
                        S.rect(w / 2 - 3, 9, 6, h - 12, bow, None, 0, 0),
                        S.ellipse(w / 2 - 6, 7, 6, 4, bow, "outline", 1.2), S.ellipse(w / 2 + 6, 7, 6, 4, bow, "outline", 1.2)])


# ---- the scene and its picker ------------------------------------------------

def wall(w, h):
    body = [S.rect(0, 0, w, h, S.gradient("#7a3d5c", "#a8526e"), None, 0, 0)]
    for x in range(0, w, 40):
        body.append(S.rect(x, 0, 14, h, "white", None, 0, 0, 0.06))
    for k in range(10):
        body.append(H.star(24 + k * 48, 30 + (k % 3) * 50, 6, "sun", None, 0.5))
    return S.doc(w, h, body)


def floor(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("#b07a4f", "#8a5a38"), None, 0, 0),
                        S.rect(0, 0, w, 6, "#5b3a3a", None, 0, 0, 0.5)])


def floor_tiles(w, h):
    body = []
    for y in range(10, h, 30):
        body.append(S.line(0, y, w, y, "#6e4530", 2, 0.5))
        for x in range((y // 30 % 2) * 40, w, 80):
            body.append(S.line(x, y, x, y + 30, "#6e4530", 1.5, 0.4))
    return S.doc(w, h, body)


def dark(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, "#0d0a1a", None, 0, 0, 0.6)])


def bar(w, h):
    return S.doc(w, h, [S.rect(0, -10, w, h + 20, "#fff6e6", "outline", 2, 10),
                        S.rect(4, 0, w - 8, h, "#ffe9c7", None, 0, 8, 0.7)])


def icon_circle(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 2, "white", "outline", 2), S.circle(w / 2, h / 2, w / 2 - 6, "#ffeedd", None, 0)])


def connection(w, h):
    return S.doc(w, h, [S.rect(w / 2 - 2, 0, 4, h, "outline", None, 0, 2), S.rect(w / 2 - 1, 0, 2, h, "stone", None, 0, 1)])


def ui_button(w, h, fragment, c="green", pressed=False):
    f = S.darker(c, 0.12) if pressed else c
    return S.doc(w, h, [S.circle(w / 2, h / 2 + 1.5, w / 2 - 1.5, S.darker(c, 0.3), "outline", 1.8),
                        S.circle(w / 2, h / 2 - (0 if pressed else 1), w / 2 - 2, f, "outline", 1.8), fragment])


def bulb(cx, cy, r, c):
    return S.ellipse(cx, cy, r * 0.7, r, c, "outline", 1.3) + S.rect(cx - r * 0.35, cy - r * 1.4, r * 0.7, r * 0.5, "grey", "outline", 1, 1)


def banner(w, h):
    body = [S.rect(2, 4, w - 4, h - 8, "red", "outline", 2, h / 2 - 4)]
    for k in range(0, int(w), 60):
        body += [S.ellipse(k + 30, h / 2, 9, 5, "leaf", "outline", 1.2), S.circle(k + 38, h / 2 + 2, 3.5, "red", "outline", 1)]
    return S.doc(w, h, body)


def illustration(w, h):
    """The Christmas offer's picture: a decorated tree among presents in the snow."""
    s = 0.5
    frag = S.group(tree(1) + garland(1), "translate(%g %g) scale(%g)" % (w / 2 - TW * s / 2, 10, s))
    gifts = [S.group(inner(gift(38, 38, 1)), "translate(20 %g)" % (h - 50)),
             S.group(inner(gift(38, 38, 2)), "translate(%g %g)" % (w - 58, h - 48))]
    return S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("#2f3566", "#5a4a8f"), None, 0, 12),
                        S.ellipse(w / 2, h + 20, w * 0.7, 50, "white", None, 0), frag] + gifts
                 + [S.circle(15 + (k * 37) % (w - 30), 10 + (k * 23) % 60, 2, "white", None, 0, 0.8) for k in range(14)])


def inner(svg):
    """The drawing inside a whole picture, to place it in another."""
    return svg.split(">", 1)[1].rsplit("</svg>", 1)[0]


def tree_pack(w, h):
    s = 0.25
    return S.doc(w, h, [S.rect(4, 24, w - 8, h - 28, "red", "outline", 2, 6), S.rect(w / 2 - 4, 24, 8, h - 28, "sun", None, 0, 0),
                        S.group(tree(1), "translate(%g %g) scale(%g)" % (w / 2 - TW * s / 2, -4, s))])


def main():
    for n in range(1, 7):
        S.write(DEC + "chr_tree_%d.png" % n, S.doc(TW, TH, tree(n)), TW, TH)
        S.write(DEC + "chr_icon_tree_%d.png" % n, icon(tree(n)), 38, 38)
        c = ["red", "wood", "blue", "sun", "green", "violet"][n - 1]
        S.write(DEC + "chr_pot_%d.png" % n, pot(41, 36, c), 41, 36)
        S.write(DEC + "chr_icon_pot_%d.png" % n, S.doc(38, 38, [S.circle(19, 19, 17.5, "cream", "outline", 1.5),
                                                                 S.group(inner(pot(41, 36, c)),
                                                                         "translate(7 9) scale(0.58)")]), 38, 38)
    for n in range(1, 5):
        S.write(DEC + "chr_garland_%d.png" % n, S.doc(TW, TH, garland(n)), TW, TH)
        S.write(DEC + "chr_icon_garland_%d.png" % n, icon(tree(1) + garland(n)), 38, 38)
        S.write(DEC + "chr_pearl_%d.png" % n, S.doc(TW, TH, pearl(n)), TW, TH)
        S.write(DEC + "chr_icon_pearl_%d.png" % n, icon(tree(1) + pearl(n)), 38, 38)
    for n in range(1, 15):
        S.write(DEC + "chr_ball_%d.png" % n, ball(38, 38, n), 38, 38)
    for n in range(1, 9):
        S.write(DEC + "chr_romb_%d.png" % n, romb(34, 34, n), 34, 34)
    for n in range(1, 7):
        S.write(DEC + "chr_point_%d.png" % n, point(30, 30, n), 30, 30)
        S.write(DEC + "chr_star_%d.png" % n, star(38, 38, n), 38, 38)
        S.write(DEC + "chr_light_%d.png" % n, light(26, 26, n), 26, 26)
        S.write(DEC + "chr_light_shine_%d.png" % n, light_shine(38, 38, n), 38, 38)
        S.write(DEC + "chr_candy_%d.png" % n, candy(38, 38, n), 38, 38)
        S.write(DEC + "chr_flake_%d.png" % n, flake(34, 34, n), 34, 34)
        S.write(DEC + "chr_gift_%d.png" % n, gift(38, 38, n), 38, 38)
    for n in range(1, 5):
        S.write(DEC + "chr_stick_%d.png" % n, stick(38, 38, n), 38, 38)
        S.write(DEC + "chr_sock_%d.png" % n, sock(38, 38, n), 38, 38)
        S.write(DEC + "chr_ribbon_%d.png" % n, ribbon(38, 38, n), 38, 38)
    S.write(D + "chr_wall_gr.png", wall(480, 230), 480, 230)
    S.write(D + "chr_floor_gr.png", floor(480, 100), 480, 100)
    S.write(D + "chr_tiles.png", floor_tiles(480, 100), 480, 100)
    S.write(D + "chr_dark_gr.png", dark(480, 320), 480, 320)
    S.write(D + "chr_tree_shadow.png", S.doc(188, 73, [S.ellipse(94, 36.5, 92, 34, "shadow", None, 0, 0.35)]), 188, 73)
    S.write(D + "chr_icon_circle.png", icon_circle(46, 46), 46, 46)
    S.write(UI + "chr_bar.png", bar(56, 320), 56, 320)
    S.write(UI + "ui_chr_conection.png", connection(8, 130), 8, 130)
    gift_icon = S.group(inner(gift(38, 38, 1)), "translate(7 6) scale(0.58)")
    S.write(UI + "ui_chr_decoration_off.png", ui_button(35, 35, gift_icon, "orange"), 35, 35)
    S.write(UI + "ui_chr_decoration_off_touch.png", ui_button(35, 35, gift_icon, "orange", True), 35, 35)
    for n in (1, 2):
        arrows = S.path("M10 %g h15 m-4 -4 l4 4 l-4 4" % (14 if n == 1 else 21), None, "white", 2.5) + \
            S.path("M25 %g h-15 m4 -4 l-4 4 l4 4" % (21 if n == 1 else 14), None, "white", 2.5)
        S.write(UI + "ui_chr_flip_%d.png" % n, ui_button(35, 35, arrows, "blue"), 35, 35)
    S.write(UI + "ui_chr_light_on.png", ui_button(35, 35, bulb(17.5, 19, 7, "sun"), "green"), 35, 35)
    S.write(UI + "ui_chr_light_off.png", ui_button(35, 35, bulb(17.5, 19, 7, "stone"), "grey"), 35, 35)
    for n, c in ((1, "red"), (2, "sun"), (3, "sky")):
        three = "".join(bulb(9 + k * 8.5, 20 - (k % 2) * 3, 3.5, c if True else "stone") for k in range(3))
        dim = "".join(bulb(9 + k * 8.5, 20 - (k % 2) * 3, 3.5, "stone") for k in range(3))
        S.write(UI + "ui_chr_light_%d_on.png" % n, ui_button(35, 35, three, "green"), 35, 35)
        S.write(UI + "ui_chr_light_%d_off.png" % n, ui_button(35, 35, dim, "grey"), 35, 35)
    S.write(UI + "chr_tree_pack.png", tree_pack(68, 75), 68, 75)
    S.write(UI + "chr_banner_holy_berry.png", banner(578, 48), 578, 48)
    S.write(UI + "chr_banner_illustration.png", illustration(247, 140), 247, 140)


if __name__ == "__main__":
    main()
