"""The spa's bath: the tiled wall and floor, the windows warm and frosty, the
tub with its water, pipe and thermometer (and their frozen looks with the ice),
the cabinet with its drawer, the towels on their rail, the sponges on their
hanger, the shampoos with their drops, the toys, the candles, stones and
carpet. Sizes are those the bath's code draws them at."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

B = "images/spa/bath_scene/"
TILE, TILE_LINE = "#dff3fb", "#b9dff0"
TUB = "#ffffff"
WATER = "#8fd3ff"
ICE = "#e6f7ff"


def png(rel, w, h, body, hd=True):
    S.picture(B + rel, w, h, body, hd)
icon = S.emoji_at


def shade(w, h, alpha=0.22):
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "shadow", None, 0, alpha)]


# ---- wall, side wall, floor, carpet, decoration ----
wall = [S.rect(0, 0, 374, 218, TILE, None, 0, 0)]
for x in range(0, 375, 34):
    wall.append(S.line(x, 0, x, 150, TILE_LINE, 2))
for y in range(0, 151, 30):
    wall.append(S.line(0, y, 374, y, TILE_LINE, 2))
wall += [S.rect(0, 150, 374, 68, "#c7ecdf", None, 0, 0), S.rect(0, 146, 374, 8, "white", "outline", 2, 0)]
png("wall_full", 374, 218, wall)
side = [S.rect(0, 0, 165, 360, S.darker(TILE, 0.05), None, 0, 0)]
for y in range(0, 361, 30):
    side.append(S.line(0, y, 165, y, TILE_LINE, 2))
for x in range(0, 166, 34):
    side.append(S.line(x, 0, x, 360, TILE_LINE, 2))
png("side", 165, 360, side)
png("floor", 64, 64, [S.rect(0, 0, 64, 64, "#f2e7d8", None, 0, 0), S.rect(0, 0, 32, 32, "#e8d8c3", None, 0, 0), S.rect(32, 32, 32, 32, "#e8d8c3", None, 0, 0)])
png("carpet", 140, 58, [S.ellipse(70, 29, 67, 26, "pink", "outline", 3), S.ellipse(70, 29, 54, 18, S.lighter("pink", 0.35), None, 0),
                        S.ellipse(70, 29, 36, 10, "pink", None, 0)])
png("decoration2", 100, 175, [S.path("M 34 140 L 66 140 L 60 172 L 40 172 Z", "coral", "outline", 3), S.line(50, 140, 50, 60, "leaf", 3),
                              S.path("M 50 120 Q 20 110 14 84 Q 40 90 50 110 Z", "green", "outline", 2.5),
                              S.path("M 50 100 Q 82 92 88 64 Q 60 70 50 92 Z", "green", "outline", 2.5), icon("WHITE FLOWER", 50, 40, 46)])


# ---- windows: warm and frosty ----
def window(hot):
    sky = S.gradient("#ffd7a6", "#ffeed2") if hot else S.gradient("#a9d8f5", "#e7f6ff")
    out = [S.rect(3, 3, 100, 102, "white", "outline", 3, 10), S.rect(11, 11, 84, 86, sky, "outline", 2, 6)]
    if hot:
        out += [S.circle(70, 36, 14, "sun", None, 0), S.path("M 11 97 L 11 74 Q 40 60 60 74 Q 80 64 95 72 L 95 97 Z", "green", None, 0)]
    else:
        out += [S.path("M 11 97 L 11 76 Q 40 64 60 76 Q 80 66 95 74 L 95 97 Z", "white", None, 0)] + \
               [S.circle(x, y, 2.2, "white", None, 0) for x, y in ((24, 22), (48, 34), (74, 20), (36, 54), (84, 48), (62, 58))]
    out += [S.line(53, 11, 53, 97, "white", 5), S.line(11, 54, 95, 54, "white", 5)]
    return out


png("window_hot", 106, 108, window(True))
png("window_cold", 106, 108, window(False))


# ---- the tub, its water, pipe and thermometer ----
png("bath_back", 245, 125, [S.ellipse(122.5, 44, 112, 22, S.darker(TUB, 0.1), "outline", 3)])


def tub_front(frozen):
    out = [S.path("M 8 44 Q 122.5 70 237 44 L 228 92 Q 220 112 190 112 L 55 112 Q 25 112 17 92 Z", TUB, "outline", 3.5),
           S.path("M 30 60 Q 122.5 78 215 60", None, S.lighter("sky", 0.4), 4),
           S.rect(44, 108, 18, 14, "sun", "outline", 2.5, 5), S.rect(183, 108, 18, 14, "sun", "outline", 2.5, 5)]
    if frozen:
        out += [S.path("M 8 44 Q 122.5 70 237 44 L 232 60 Q 122.5 86 13 60 Z", ICE, "outline", 2, 0.9)] + \
               [S.path("M %g 58 l 4 14 l 4 -14 Z" % x, ICE, "outline", 1.5) for x in (40, 80, 130, 170, 205)]
    return out


png("bath_front", 245, 125, tub_front(False))
png("bath_front_ice", 245, 125, tub_front(True))
png("bath_water", 213, 65, [S.ellipse(106.5, 20, 104, 18, WATER, "outline", 2, 0.85), S.ellipse(80, 16, 40, 5, "white", None, 0, 0.5)])
png("bath_water1", 213, 25, [S.path("M 2 14 Q 28 4 53 14 T 106 14 T 159 14 T 211 14 L 211 25 L 2 25 Z", S.lighter(WATER, 0.3), None, 0, 0.9)])


def water_frame(k):
    return [S.path("M 25 0 Q %g 24 25 48" % (20 + k * 3), None, WATER, 7, 0.85), S.path("M 25 0 Q %g 24 25 48" % (22 + k * 3), None, "white", 2, 0.6)] + \
        [S.circle(12 + ((k * 11 + i * 9) % 26), 40 + (i % 2) * 4, 2.5, WATER, None, 0) for i in range(3)]


png("water_sprite/water_sprite", 200, 48, [S.group(water_frame(k), "translate(%d 0)" % (k * 50)) for k in range(4)])


def pipe(frozen):
    out = [S.path("M 10 58 L 10 30 Q 10 10 30 10 L 50 10 L 50 22", None, "outline", 12), S.path("M 10 58 L 10 30 Q 10 10 30 10 L 50 10 L 50 22", None, "#dfe4ec", 8)]
    if frozen:
        out += [S.path("M 44 22 l 3 12 l 3 -12 Z M 4 40 l 3 10 l 3 -10 Z", ICE, "outline", 1.5), S.circle(30, 10, 6, ICE, None, 0, 0.9)]
    return out


png("bath_pipe", 63, 63, pipe(False))
png("bath_pipe_ice", 63, 63, pipe(True))
# The tub takes its cold valve from pipe 1 and its hot one from pipe 2: each wears its water's colour.
png("bath_pipe1", 33, 33, [S.circle(16.5, 16.5, 13, "blue", "outline", 2.5), S.rect(13, 5, 7, 23, "white", None, 0, 3)])
png("bath_pipe2", 33, 33, [S.circle(16.5, 16.5, 13, "red", "outline", 2.5), S.rect(13, 5, 7, 23, "white", None, 0, 3)])


def thermometer(frozen):
    face = ICE if frozen else "white"
    out = [S.circle(18, 18, 16, face, "outline", 2.5)]
    for k in range(7):
        c = S.mix("blue", "red", k / 6)
        out.append(S.group(S.rect(17, 4, 2, 5, c, None, 0, 1), "rotate(%g 18 18)" % (-90 + k * 30)))
    if frozen:
        out += [S.path("M 6 10 l 4 6 M 28 8 l -3 6", None, "white", 2)]
    return out


png("bath_thermometer", 36, 36, thermometer(False))
png("bath_thermometer_ice", 36, 36, thermometer(True))
png("bath_thermometer_glass", 21, 21, [S.circle(10.5, 10.5, 9, "white", None, 0, 0.3), S.path("M 5 8 Q 8 4 12 4", None, "white", 2, 0.8)])
png("bath_thermometer_pointer", 6, 12, [S.path("M 3 1 L 5 11 L 1 11 Z", "red", "outline", 1)])
for n, (w, h, pts) in enumerate(((15, 41, "M 3 2 L 12 2 L 8 39 Z"), (18, 21, "M 2 3 L 16 2 L 12 19 L 5 18 Z"),
                                 (17, 20, "M 3 2 L 15 4 L 12 18 L 2 15 Z"), (15, 13, "M 2 2 L 13 3 L 10 11 L 3 10 Z")), 1):
    png("ice%d" % n, w, h, [S.path(pts, ICE, "outline", 1.5, 0.95), S.line(4, 4, 6, 9, "white", 1.5)])
# The cubes that bob in the frozen bath: six rounded cubes, each turned and lit a little differently
# (the first, drawn smaller, is 15 points; the others 17).
for n in range(1, 7):
    side = 15 if n == 1 else 17
    turn = (-12, 8, -4, 14, -9, 3)[n - 1]
    c = side / 2
    body = [S.rect(2, 2, side - 4, side - 4, ICE, "outline", 1.5, 3.5, 0.95),
            S.rect(4, 4, side - 9, 3, "white", None, 0, 1.5, 0.7),
            S.circle(side - 5, side - 5.5, 1.2, "white", None, 0, 0.8)]
    png("ice_fade%d" % n, side, side, [S.group(body, "rotate(%d %g %g)" % (turn, c, c))])


# ---- cabinet, towels, hanger and sponges ----
png("furniture", 145, 85, [S.rect(2, 2, 141, 14, "wood", "outline", 3, 6), S.rect(8, 14, 129, 68, "#fff6ee", "outline", 3, 8),
                           S.rect(16, 24, 113, 50, S.lighter("wood", 0.6), None, 0, 6)])
png("furniture_drawer_closed", 105, 58, [S.rect(3, 3, 99, 52, S.lighter("wood", 0.4), "outline", 3, 8), S.rect(38, 22, 29, 8, "sun", "outline", 2, 4)])
png("furniture_drawer_open", 105, 58, [S.rect(3, 14, 99, 41, S.darker("wood", 0.1), "outline", 3, 6), S.rect(3, 30, 99, 25, S.lighter("wood", 0.4), "outline", 3, 6),
                                       S.rect(38, 38, 29, 8, "sun", "outline", 2, 4)])
png("towel_base", 115, 50, [S.rect(4, 8, 107, 8, "#dfe4ec", "outline", 2.5, 4), S.rect(8, 16, 6, 30, "#dfe4ec", "outline", 2, 3),
                            S.rect(101, 16, 6, 30, "#dfe4ec", "outline", 2, 3)])
for n, c in enumerate(("pink", "mint", "sky"), 1):
    png("towel%d" % n, 30, 50, [S.rect(3, 3, 24, 44, c, "outline", 2.5, 6), S.rect(3, 36, 24, 5, "white", None, 0, 0)])
    png("towel%d_open" % n, 45, 78, [S.path("M 4 4 L 41 4 L 41 70 Q 22 76 4 70 Z", c, "outline", 2.5), S.rect(4, 56, 37, 6, "white", None, 0, 0),
                                     S.line(16, 8, 16, 66, S.darker(c, 0.12), 2)])
png("hanger", 120, 37, [S.rect(4, 12, 112, 10, "wood", "outline", 2.5, 5), S.circle(10, 17, 6, "wood_dark", "outline", 2), S.circle(110, 17, 6, "wood_dark", "outline", 2)])
png("hang", 10, 14, [S.path("M 5 1 L 5 8 Q 5 12 8 11", None, "outline", 2.5)])
png("tool1", 40, 55, [S.path("M 8 54 L 8 20 Q 8 6 20 6 Q 32 6 32 20 L 32 54 Z", "pink", "outline", 2.5),
                      S.path("M 8 28 Q 0 24 4 16 Q 8 14 10 22", "pink", "outline", 2.5), S.rect(6, 46, 28, 8, "white", "outline", 2, 3)])
png("tool2", 30, 55, [S.rect(3, 6, 24, 46, "sun", "outline", 2.5, 8)] + [S.circle(8 + (i % 3) * 7, 14 + (i // 3) * 9, 2, "orange", None, 0) for i in range(12)])
png("tool3", 50, 60, [S.line(25, 4, 25, 18, "outline", 2), S.ellipse(25, 38, 20, 20, "mint", "outline", 2.5)] +
    [S.path("M %g 24 q 6 14 0 28" % x, None, S.darker("mint", 0.2), 2) for x in (15, 25, 35)])
for n, c in enumerate(("white", "#fff6c2", "#e6f0ff"), 1):
    png("bubble%d" % n, 25, 25, [S.circle(12.5, 12.5, 10, c, "sky", 1.5, 0.8), S.circle(9, 9, 3, "white", None, 0)])


# ---- shampoos and their drops ----
SHAMPOOS = {1: (35, 63, "pink"), 2: (30, 67, "mint"), 3: (37, 68, "lilac")}


def bottle(w, h, c, open_):
    out = [S.rect(3, h * 0.28, w - 6, h * 0.7, c, "outline", 2.5, 8), S.rect(7, h * 0.45, w - 14, h * 0.28, "white", "outline", 1.5, 4),
           S.circle(w / 2, h * 0.59, min(w, h) * 0.1, c, None, 0), S.rect(w / 2 - 5, h * 0.18, 10, h * 0.12, "white", "outline", 2, 3)]
    cap = S.rect(w / 2 - 7, h * 0.05, 14, h * 0.14, S.darker(c, 0.18), "outline", 2.5, 4)
    out.append(S.group(cap, "rotate(-35 %g %g)" % (w / 2 - 7, h * 0.2)) if open_ else cap)
    return out


for n, (w, h, c) in SHAMPOOS.items():
    png("shampoo%d" % n, w, h, bottle(w, h, c, False))
    png("shampoo%d_open" % n, w, h, bottle(w, h, c, True))
    png("shampoo_drop%d" % n, 14, 18, [S.path("M 7 2 Q 1 11 3 14 Q 7 18 11 14 Q 13 11 7 2 Z", c, "outline", 1.5)])
png("shampoo_shadow", 33, 12, shade(33, 12))


# ---- toys, candles, stones ----
png("toy1", 35, 50, [S.line(17.5, 22, 17.5, 48, "wood_dark", 3),
                     S.path("M 17.5 30 C 2 20 2 4 10 3 C 14 2 17 5 17.5 8 C 18 5 21 2 25 3 C 33 4 33 20 17.5 30 Z", "rose", "outline", 2.5),
                     S.circle(12, 10, 2.5, "white", None, 0, 0.7)])
png("toy2", 37, 37, [S.circle(18.5, 18.5, 16, "white", "outline", 2.5), S.path("M 3 18.5 Q 18.5 10 34 18.5 Q 18.5 27 3 18.5 Z", "red", None, 0),
                     S.path("M 18.5 3 Q 10 18.5 18.5 34", None, "blue", 4), S.circle(18.5, 18.5, 16, None, "outline", 2.5)])
png("toy3", 40, 30, [S.path("M 4 16 Q 4 28 20 28 Q 36 28 36 18 Q 30 20 26 16 Z", "sun", "outline", 2.2),
                     S.circle(24, 10, 7.5, "sun", "outline", 2.2), S.path("M 30 9 L 38 11 L 30 14 Z", "orange", "outline", 1.5),
                     S.circle(25, 8, 1.5, "ink", None, 0), S.path("M 10 19 Q 16 24 22 19", None, "outline", 1.5)])
png("candle1", 35, 33, [S.rect(6, 14, 23, 17, "cream", "outline", 2.5, 4), S.line(17.5, 14, 17.5, 9, "outline", 1.5),
                        S.path("M 17.5 1 Q 23 8 17.5 10 Q 12 8 17.5 1 Z", "orange", "outline", 1.2)])
png("candle2", 30, 40, [S.rect(7, 14, 16, 25, "pink", "outline", 2.5, 4), S.line(15, 14, 15, 9, "outline", 1.5),
                        S.path("M 15 1 Q 20 8 15 10 Q 10 8 15 1 Z", "orange", "outline", 1.2)])
png("candle_shadow", 32, 15, shade(32, 15))
for n, (w, h) in enumerate(((65, 33), (48, 33), (33, 21), (35, 24)), 1):
    png("stone%d" % n, w, h, [S.ellipse(w / 2, h / 2 + 1, w / 2 - 3, h / 2 - 3, "stone", "outline", 2.5),
                              S.ellipse(w * 0.38, h * 0.38, w * 0.16, h * 0.12, "white", None, 0, 0.5)])
png("stone_shadow1", 45, 18, shade(45, 18))
png("stone_shadow2", 66, 25, shade(66, 25))
png("stone_flower1", 29, 18, [icon("BLOSSOM", 14.5, 9, 17)])
png("stone_flower2", 26, 23, [icon("CHERRY BLOSSOM", 13, 11.5, 21)])

# The water a shampoo's bubbles drip, tinted like the bottle.
for tint, c in (("green", "#9be0b4"), ("orange", "#ffc98a"), ("pink", "#ffb3d1")):
    for n in (1, 2):
        S.picture("images/spa/particles/fn_water_particle%d-%s" % (n, tint), 6, 9,
                  [S.path("M 3 %g C 4 3 5.6 5 5.6 6 A 2.6 2.6 0 0 1 0.4 6 C 0.4 5 2 3 3 %g Z" % (0.6 + n * 0.2, 0.6 + n * 0.2),
                          c, S.darker(c, 0.3), 0.7)])
# The finger's wipe on the steamed window: a soft round mark, erased out of the steam.
S.picture(B + "eraser", 10, 10, [S.circle(5, 5, 4.8, "white", None, 0, 0.5), S.circle(5, 5, 3.6, "white", None, 0)])
