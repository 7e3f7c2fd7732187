"""Pictures of the picture puzzles: the nine puzzle pictures (busy, friendly scenes, so every
tile and piece of one looks different from the others), the thumbnails' mask, the grids laid
over them (the slide game's straight cuts, the jigsaw's cuts with their knobs), the board's frame, the tiles' border pieces and the wallpaper strip, and the difficulty
slider's sheet and marks."""
import math

import style as S
import _sea as SEA
import _sky as SKY

JIGSAW = "images/minigames/minigame_jigsaw/"
SLIDE = "images/minigames/minigame_slide/"
W = H = 300  # a puzzle picture


# ---- parts of the scenes ------------------------------------------------------------------

def sky(top, bottom, h=H):
    return S.rect(-2, -2, W + 4, h + 4, S.gradient(top, bottom), None, 0, 0)


def hill(y, lift, fill, phase=0.0, stroke="outline"):
    """Rolling ground from y down to the bottom, its top rising and falling by `lift`."""
    d = "M-4 %g" % (y + lift * math.sin(phase))
    for k in range(1, 7):
        x = k * 52 - 4
        d += " Q%g %g %g %g" % (x - 26, y - lift * math.sin(phase + k * 1.3), x, y + lift * math.sin(phase + k))
    d += " L%g %g L-4 %g Z" % (W + 4, H + 4, H + 4)
    return S.path(d, fill, stroke, S.LINE)


def cloud(x, y, w, h):
    return S.group(SKY.cloud(w, h), "translate(%g %g)" % (x, y))


def em(name, x, y, size, flip=False):
    """An emoji of the set `size` wide centred on (x, y), mirrored with `flip`."""
    frag = S.emoji_at(name, x, y, size)
    return S.group(frag, "translate(%g 0) scale(-1 1)" % (2 * x)) if flip else frag


def stars(n, seed, top=0, bottom=H, c="lemon"):
    out = []
    for i in range(n):
        x = (i * 97 + seed * 41) % (W - 16) + 8
        y = top + (i * 53 + seed * 29) % max(1, bottom - top - 10) + 5
        out.append(SKY.star(x, y, 3 + (i % 3) * 1.6, c, "outline", 1 if i % 3 == 2 else 0))
    return out


def sun(cx, cy, r):
    rays = []
    for k in range(12):
        a = k * math.pi / 6
        rays.append(S.line(cx + math.cos(a) * (r + 6), cy + math.sin(a) * (r + 6), cx + math.cos(a) * (r + 16),
                           cy + math.sin(a) * (r + 16), "orange", 5))
    return "".join(rays) + S.circle(cx, cy, r, "sun") + S.circle(cx - r * 0.3, cy - r * 0.3, r * 0.3, "lemon", None, 0)


def house(x, y, w, h, wall, roof, lit=False):
    """A little house: walls, a pointed roof, a door and two windows (yellow when `lit`)."""
    win = "lemon" if lit else "sky"
    rh = h * 0.45
    return "".join([
        S.rect(x + w * 0.68, y - rh * 0.55, w * 0.12, rh * 0.7, "stone", r=2),
        S.rect(x, y + rh * 0.6, w, h - rh * 0.6, wall, r=4),
        S.polygon([(x - 8, y + rh * 0.7), (x + w / 2, y - rh * 0.35), (x + w + 8, y + rh * 0.7)], roof),
        S.rect(x + w * 0.4, y + h - h * 0.32, w * 0.2, h * 0.32, "wood_dark", r=4),
        S.rect(x + w * 0.1, y + h * 0.5, w * 0.2, w * 0.18, win, r=3),
        S.rect(x + w * 0.7, y + h * 0.5, w * 0.2, w * 0.18, win, r=3),
    ])


def flower(x, y, c, size=12, stem=30):
    petals = "".join(S.circle(x + math.cos(k * 1.2566) * size * 0.55, y - stem + math.sin(k * 1.2566) * size * 0.55,
                              size * 0.45, c, "outline", 1.5) for k in range(5))
    return (S.line(x, y, x, y - stem, "leaf", 3) + S.ellipse(x + 5, y - stem * 0.45, 6, 3, "green", "outline", 1.2) +
            petals + S.circle(x, y - stem, size * 0.35, "sun", "outline", 1.5))


def shooting_star(x, y, r, trail=40):
    """A star flying up to the right, its trail behind it."""
    tails = "".join(S.line(x - trail * 0.9 + k * 3, y + trail * 0.5 + k * 5 - 5, x - r * 0.4, y + k * 4 - 4,
                           c, 4 - k * 0.6, 0.8) for k, c in enumerate(("sun", "orange", "pink")))
    return tails + SKY.star(x, y, r, "lemon", "outline", 1.6)


def rainbow(cx, cy, r, band=9):
    colours = ["red", "orange", "sun", "green", "blue", "violet"]
    out = [S.path("M%g %g A%g %g 0 0 1 %g %g" % (cx - r, cy, r, r, cx + r, cy), None, "outline", band * 6 + 3)]
    for k, c in enumerate(colours):
        rr = r + band * (2.5 - k)  # the six bands side by side, the whole centred on r
        out.append(S.path("M%g %g A%g %g 0 0 1 %g %g" % (cx - rr, cy, rr, rr, cx + rr, cy), None, c, band))
    return "".join(out)


def balloon(x, y, r, c):
    """A balloon of radius r centred on (x, y), its string hanging below."""
    return "".join([S.path("M%g %g q-8 14 2 26 t-4 28" % (x, y + r * 1.2 + 4), None, "outline", 1.4),
                    S.polygon([(x - 4, y + r * 1.2 + 5), (x + 4, y + r * 1.2 + 5), (x, y + r * 1.2 - 1)], c,
                              "outline", 1.4),
                    S.ellipse(x, y, r, r * 1.2, c),
                    S.ellipse(x - r * 0.35, y - r * 0.45, r * 0.22, r * 0.32, "white", None, 0, 0.6)])


def bunting(y, n, colours):
    out = [S.path("M-4 %g Q150 %g 304 %g" % (y, y + 18, y), None, "outline", 2)]
    for k in range(n):
        x = 10 + k * (W - 20) / (n - 1)
        yy = y + 18 * (1 - ((x - 150) / 154) ** 2) * 0.5 + 1
        out.append(S.polygon([(x - 9, yy), (x + 9, yy), (x, yy + 18)], colours[k % len(colours)], "outline", 1.5))
    return out


# ---- the nine pictures --------------------------------------------------------------------

def meadow():
    return [sky("sky", "#dff3ff"), sun(248, 52, 26), cloud(14, 26, 96, 44), cloud(132, 70, 70, 34),
            em("BIRD", 170, 36, 26), hill(172, 12, "mint", 0.4), hill(214, 10, "green", 2.0),
            em("DECIDUOUS TREE", 62, 160, 96), em("BUTTERFLY", 206, 142, 34), em("CAT FACE", 114, 250, 62),
            em("SUNFLOWER", 246, 226, 60), em("TULIP", 178, 272, 34), em("BLOSSOM", 30, 270, 34),
            flower(206, 300, "pink", 11, 26), flower(276, 296, "lilac", 10, 22)]


def beach():
    sea_y = 128
    waves = "".join(S.path("M%g %g q10 -6 20 0 t20 0" % (20 + (k * 67) % 250, sea_y + 16 + (k * 23) % 60), None,
                           "white", 2.5, 0.8) for k in range(7))
    sand = "M-4 214 Q70 196 150 210 T304 202 L304 304 L-4 304 Z"
    return [sky("sky", "#eaf8ff", sea_y + 10), sun(58, 50, 22), cloud(150, 22, 80, 38),
            S.rect(-4, sea_y, W + 8, 110, S.gradient("blue", "sky"), "outline", S.LINE, 0), waves,
            em("SAILBOAT", 214, 112, 62), em("DOLPHIN", 88, 160, 54), S.path(sand, "#f7dc9a"),
            em("PALM TREE", 256, 196, 104), em("UMBRELLA ON GROUND", 66, 236, 70), em("CRAB", 168, 262, 48),
            em("SPIRAL SHELL", 250, 276, 32), em("WHITE MEDIUM STAR", 28, 286, 26)]


def farm():
    barn = "".join([
        S.rect(168, 132, 112, 98, "red", r=4),
        S.polygon([(158, 140), (224, 88), (290, 140)], S.darker("red", 0.18)),
        S.rect(206, 110, 36, 28, "cream", r=4), em("PIG FACE", 224, 124, 24),
        S.rect(198, 176, 52, 54, "wood", r=3),
        S.line(198, 176, 250, 230, "white", 4), S.line(250, 176, 198, 230, "white", 4),
    ])
    fence = [S.rect(-4, 236, W + 8, 8, "white", width=2, r=3), S.rect(-4, 256, W + 8, 8, "white", width=2, r=3)]
    fence += [S.rect(6 + k * 42, 226, 12, 48, "white", width=2, r=4) for k in range(8)]
    return [sky("#9fdcff", "#fff6d8"), em("SUN WITH FACE", 46, 44, 56), cloud(110, 24, 90, 40),
            hill(150, 10, "mint", 1.0), barn, hill(226, 6, "green", 0.3), em("COW", 84, 196, 78)] + fence + [
            em("SHEEP", 44, 274, 46), em("TRACTOR", 150, 270, 52), em("BABY CHICK", 262, 280, 36),
            em("EAR OF MAIZE", 292, 222, 30)]


def night():
    return ([sky("night", "navy")] + stars(16, 3, 4, 150) +
            [em("CRESCENT MOON", 244, 52, 62), shooting_star(84, 40, 14),
             hill(190, 12, S.mix("leaf", "night", 0.45), 0.8), house(92, 146, 104, 96, "pink", "violet", True),
             em("EVERGREEN TREE", 252, 196, 86), em("OWL", 40, 202, 54),
             hill(258, 6, S.mix("green", "night", 0.35), 2.2), em("SLEEPING SYMBOL", 150, 120, 28),
             em("MUSHROOM", 44, 278, 30), em("SNAIL", 236, 282, 36)] +
            [S.circle(20 + k * 61 % 280, 250 + (k * 17) % 40, 2.4, "lemon", None, 0, 0.9) for k in range(6)])


def sea():
    rays = "".join(S.polygon([(x, -4), (x + 36, -4), (x - 40, 230), (x - 70, 230)], "white", None, 0, 0.12)
                   for x in (70, 170, 270))
    weed = "".join(S.path("M%g 304 q-12 -30 0 -60 t0 -60" % x if k % 2 else "M%g 304 q12 -26 0 -52 t0 -52" % x,
                          None, S.darker("green", 0.1) if k % 2 else "leaf", 7) for k, x in enumerate((18, 36, 122, 282)))
    return [sky("sky", "navy"), rays,
            SEA.fish(20, 30, 70, 44, "orange", stripes=2), SEA.fish(196, 18, 62, 40, "pink", facing=-1),
            em("TURTLE", 142, 96, 66), SEA.fish(230, 124, 56, 36, "sun", facing=-1, stripes=1),
            SEA.fish(30, 120, 50, 32, "lilac"), em("TROPICAL FISH", 76, 190, 46),
            S.path("M-4 262 Q80 244 160 258 T304 250 L304 304 L-4 304 Z", "#f3d59a"), weed,
            em("OCTOPUS", 210, 226, 74), em("SPIRAL SHELL", 150, 282, 30), em("CRAB", 96, 276, 38),
            em("FISH", 278, 196, 30), SEA.bubble(120, 40, 6), SEA.bubble(132, 22, 4), SEA.bubble(186, 170, 5),
            SEA.bubble(276, 80, 7), SEA.bubble(60, 240, 4)]


def winter():
    flakes = [em("SNOWFLAKE", x, y, s) for x, y, s in ((40, 38, 30), (150, 22, 22), (208, 70, 26), (112, 92, 18))]
    snow = [S.circle((k * 73) % 296 + 4, (k * 41) % 200 + 8, 2.5, "white", None, 0, 0.9) for k in range(18)]
    return ([sky("#a9dcff", "#f4fbff")] + snow + flakes +
            [em("SUN WITH FACE", 262, 40, 46), cloud(170, 96, 70, 30), hill(170, 12, "#eef7ff", 0.7),
             em("EVERGREEN TREE", 48, 168, 80), em("EVERGREEN TREE", 262, 176, 64),
             hill(222, 8, "white", 2.4), em("SNOWMAN WITHOUT SNOW", 150, 196, 104),
             em("PENGUIN", 248, 262, 56), em("PENGUIN", 44, 270, 40, flip=True), em("RED APPLE", 110, 284, 22),
             em("ICE CUBE", 196, 286, 24)])


def party():
    confetti = [S.rect((k * 67) % 290 + 5, (k * 37) % 280 + 10, 6, 3, ["rose", "sun", "blue", "green"][k % 4], None, 0, 1)
                for k in range(20)]
    table = [S.rect(60, 254, 180, 50, "cream", r=6), S.rect(60, 254, 180, 12, "pink", r=6)]
    return ([sky("#ffd9ec", "lilac")] + confetti + bunting(10, 9, ["rose", "sun", "sky", "mint"]) +
            [rainbow(150, 176, 78), cloud(34, 160, 76, 34), cloud(190, 160, 76, 34), balloon(40, 78, 20, "red"), balloon(262, 66, 19, "blue"),
             balloon(232, 130, 15, "green"), balloon(72, 136, 13, "sun")] + table +
            [em("BIRTHDAY CAKE", 150, 224, 86), em("WRAPPED PRESENT", 46, 232, 56), em("TEDDY BEAR", 256, 232, 68),
             em("CUPCAKE", 92, 268, 30), em("LOLLIPOP", 206, 270, 30), em("SPARKLES", 100, 150, 32)])


def space():
    ground = "M-4 262 Q60 246 140 258 T304 252 L304 304 L-4 304 Z"
    craters = "".join(S.ellipse(x, y, rx, rx * 0.4, "grey", "outline", 1.5) for x, y, rx in
                      ((40, 280, 14), (150, 286, 10), (230, 274, 16), (286, 292, 8)))
    return ([sky("night", "violet")] + stars(20, 7, 0, 250) +
            [em("RINGED PLANET", 72, 70, 86), em("GLOWING STAR", 262, 34, 36), em("ROCKET", 206, 118, 82),
             em("EARTH GLOBE EUROPE-AFRICA", 258, 206, 52), em("FLYING SAUCER", 84, 188, 62),
             em("CRESCENT MOON", 150, 40, 30), S.path(ground, "stone"), craters,
             em("ROCK", 112, 272, 26), shooting_star(160, 212, 10, 30)])


def garden():
    fence = [S.rect(-4, 168, W + 8, 10, "wood", width=2, r=3), S.rect(-4, 204, W + 8, 10, "wood", width=2, r=3)]
    fence += [S.path("M%g 232 L%g 152 L%g 142 L%g 152 L%g 232 Z" % (x, x, x + 8, x + 16, x + 16), "wood", "outline", 2)
              for x in range(4, 300, 36)]
    return ([sky("#8fd3ff", "#fffbe8"), em("HONEYBEE", 232, 60, 36), em("BUTTERFLY", 64, 52, 40),
             cloud(110, 20, 86, 38),
             sun(270, 30, 18), em("BIRD", 160, 100, 26, flip=True), cloud(12, 100, 60, 28)] + fence +
            [em("FOX FACE", 250, 150, 50), S.rect(-4, 222, W + 8, 82, "green", r=0), em("ROSE", 30, 220, 48),
             em("SUNFLOWER", 140, 196, 70), em("HIBISCUS", 206, 226, 40), em("TULIP", 92, 228, 40),
             em("SNAIL", 58, 276, 44), em("HEDGEHOG", 150, 274, 56), em("LADY BEETLE", 214, 282, 30),
             em("MUSHROOM", 266, 270, 44), em("FOUR LEAF CLOVER", 110, 292, 18)])


SCENES = [meadow, beach, farm, night, sea, winter, party, space, garden]


# ---- the boards ------------------------------------------------------------------------

def rounded_path(x, y, w, h, r):
    return ("M%g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g Z"
            % (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
               y + r, r, r, x + r, y))


def frame():
    """322 x 322: a wooden frame round the 300 x 300 board, the board's square left open."""
    ring = rounded_path(1.5, 1.5, 319, 319, 16) + " " + rounded_path(11, 11, 300, 300, 4)
    body = S.path(ring, S.gradient("wood", "wood_dark"), "outline", S.LINE).replace("<path", '<path fill-rule="evenodd"')
    shine = S.path(rounded_path(5.5, 5.5, 311, 311, 12), None, "white", 1.5, 0.45)
    dots = "".join(S.circle(x, y, 2.2, "wood_dark", "outline", 1) for x in (6, 316) for y in (6, 316))
    return S.doc(322, 322, [body, shine, dots])


# The thumbnails show through a rounded square; the grids laid over them keep inside it.
THUMB, THUMB_R = (4, 4, 62, 62), 10


def inside_thumbnail(parts):
    S._gradients.append('<clipPath id="thumb"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>'
                        % (THUMB + (THUMB_R,)))
    return '<g clip-path="url(#thumb)">%s</g>' % "".join(parts)


def grid_preview(n):
    """70 x 70: the cut lines of an n x n jigsaw with a bump on every shared edge, drawn over a
    thumbnail (white on a faint dark line, so they show on light and dark pictures alike)."""
    step = 70.0 / n
    r = min(3.2, step * 0.16)
    d = ""
    for k in range(1, n):
        c = k * step
        for j in range(n):
            a, m, b = j * step, (j + 0.5) * step, (j + 1) * step
            sign = 1 if (j + k) % 2 else -1
            # the line between columns k and k + 1, bump to the right or left
            d += "M%g %g L%g %g A%g %g 0 0 %d %g %g L%g %g " % (c, a, c, m - r, r, r, 1 if sign > 0 else 0,
                                                                c, m + r, c, b)
            # the line between rows k and k + 1, bump down or up
            d += "M%g %g L%g %g A%g %g 0 0 %d %g %g L%g %g " % (a, c, m - r, c, r, r, 0 if sign > 0 else 1,
                                                                m + r, c, b, c)
    return S.doc(70, 70, inside_thumbnail([S.path(d, None, "outline", 2.4, 0.35), S.path(d, None, "white", 1.2, 0.9)]))


def slide_grid(n):
    d = "".join("M%g 0 V70 M0 %g H70 " % (70.0 * k / n, 70.0 * k / n) for k in range(1, n))
    return S.doc(70, 70, inside_thumbnail([S.path(d, None, "outline", 2.6, 0.35), S.path(d, None, "white", 1.5, 0.95)]))


def tile_corner():
    """20 x 20, the top-left corner of a tile's frame: a dark rim on the edge, light inside it."""
    return S.doc(20, 20, [S.path("M0.8 20 A19.2 19.2 0 0 1 20 0.8", None, "outline", 1.6, 0.55),
                          S.path("M3.5 20 A16.5 16.5 0 0 1 20 3.5", None, "white", 2.4, 0.55)])


def tile_edge():
    return S.doc(20, 20, [S.line(-1, 0.8, 21, 0.8, "outline", 1.6, 0.55), S.line(-1, 3.5, 21, 3.5, "white", 2.4, 0.55)])


def slide_bg(w=95, h=360):
    """A strip of the slide game's wallpaper: a soft stripe with a column of little hearts; the
    game lays strips side by side, every other one mirrored, so the edges always meet."""
    heart = "M0 3 C-5 -1 -3 -6 0 -3 C3 -6 5 -1 0 3 Z"
    parts = [S.rect(-2, -2, w + 4, h + 4, "cream", None, 0, 0),
             S.rect(0, -2, 34, h + 4, S.mix("cream", "orange", 0.28), None, 0, 0),
             S.rect(34, -2, 3, h + 4, S.mix("cream", "coral", 0.35), None, 0, 0),
             S.rect(86, -2, 3, h + 4, S.mix("cream", "coral", 0.25), None, 0, 0)]
    for k in range(9):
        y = 20 + k * 40
        parts.append(S.group(S.path(heart, "pink" if k % 2 else "coral", None, 0, 0.55),
                             "translate(%g %g) scale(1.4)" % (62, y)))
        parts.append(S.circle(17, y + 20, 2.5, "white", None, 0, 0.7))
    return S.doc(w, h, parts)


def thumb_mask():
    """70 x 70: the thumbnails show through a rounded square."""
    S.mask_picture(JIGSAW + "ui_mg_puzzle_mask", 70, 70, [S.rect(*THUMB, fill="white", stroke=None, width=0, r=THUMB_R)])


def slider_sheet():
    """47 x 15 in five frames: 1 the track's middle, 2 its right end, 3 its left end (each 8 wide),
    4 the fill (8 wide) and 5 the handle (15 x 15). Every frame keeps to its own columns."""
    top, bot, lw = 4.0, 11.0, 1.3
    track, fill = S.mix("stone", "cream", 0.35), "blue"
    defs = "".join('<clipPath id="sf%d"><rect x="%g" y="0" width="%g" height="15"/></clipPath>' % (i, x, w)
                   for i, (x, w) in enumerate(((0, 8), (8, 8), (16, 8), (24, 8), (32, 15))))
    S._gradients.append(defs)

    def bar(i, x, w, c, r=0):
        body = S.rect(x, top, w, bot - top, c, "outline", lw, r)
        shine = S.rect(x + r * 0.6, top + 1.3, max(1, w - r * 1.2), 1.4, "white", None, 0, 0.7, 0.5)
        return '<g clip-path="url(#sf%d)">%s%s</g>' % (i, body, shine)
    parts = [bar(0, -4, 16, track),                 # the middle runs off both sides of its frame
             bar(1, 4, 10.5, track, 3.5),           # the right end: rounded at 14.5
             bar(2, 17.5, 10.5, track, 3.5),        # the left end: rounded at 17.5
             bar(3, 20, 16, fill),                  # the fill, like the middle
             '<g clip-path="url(#sf4)">%s%s</g>' % (S.circle(39.5, 7.5, 6.4, "white", "outline", 1.4),
                                                    S.circle(37.7, 5.7, 1.8, "sky", None, 0, 0.8))]
    return S.doc(47, 15, parts)


def slider_marker():
    return S.doc(7, 15, S.rect(1, 1, 5, 13, "sun", "outline", 1.4, 2.5))


def main():
    for i, scene in enumerate(SCENES, 1):
        S.write(JIGSAW + "puzzle_%d.png" % i, S.doc(W, H, scene()), W, H)
    thumb_mask()
    for d in (1, 2, 3):
        S.write(SLIDE + "slide_grid_%d.png" % d, slide_grid(d + 2), 70, 70)
        S.write(JIGSAW + "grid_preview_%d.png" % d, grid_preview(d + 2), 140, 140)
    S.write(JIGSAW + "puzzle_frame.png", frame(), 322, 322)
    S.write(SLIDE + "tile_corner_1.png", tile_corner(), 20, 20)
    S.write(SLIDE + "tile_edge_1.png", tile_edge(), 20, 20)
    S.write(SLIDE + "slide_bg.png", slide_bg(), 95, 360)
    S.write("images/interface/slider_sheet_empty.png", slider_sheet(), 47, 15)
    S.write("images/interface/ui_slider_marker.png", slider_marker(), 7, 15)


if __name__ == "__main__":
    main()
