"""The spa's reception: the wall's shading and ornaments, the doors of the
treatment rooms with their signs and the rooms seen through them, the desks,
the sofa and its pillows, the bamboo, the mirror, the lamps and candles, the
fish tank with its fish, plant, stones and food, the perfumes, powder,
tissues, the nails corner with its laptop and polish, the bin and the
painting. Sizes are those the reception's code draws them at."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

R = "images/spa/reception/"
SPA = "#bfe9dd"       # the spa's calm mint
SPA_DARK = "#7fcbb5"
DESK = "#f6efe4"


def png(rel, w, h, body, hd=True):
    S.picture(R + rel, w, h, body, hd)
icon = S.emoji_at


def shade(w, h, alpha=0.22):
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "shadow", None, 0, alpha)]


# ---- the wall's shading (multiplied over it) and its ornaments ----
# The side shading is white (no change) at its left, its inner end, and darkens out to the room's
# edge; the left one is the same picture turned round. (Dark at the inner end it left a seam.)
png("bg_gr_side_multiply", 175, 320, [S.rect(0, 0, 175, 320, S.gradient("#ffffff", "#d9d2e6", False), None, 0, 0)])
png("bg_gr_upper_multiply", 945, 85, [S.rect(0, 0, 945, 85, S.gradient("#e0d8ea", "#ffffff"), None, 0, 0)])
spirals = [S.path("M 0 30 " + " ".join("q 11 -16 22 0 t 22 0" for _ in range(9)), None, SPA_DARK, 3)]
for k in range(18):
    x = 11 + k * 22
    up = k % 2 == 0
    spirals.append(S.path("M %g %g a 5 5 0 1 %d 6 %g" % (x, 22 if up else 38, 1 if up else 0, -4 if up else 4), None, SPA_DARK, 2.5))
png("wall_ornament_spirals", 397, 52, spirals)
png("wall_ornament_heart", 42, 50, [S.line(21, 0, 21, 12, "outline", 2),
                                     S.path("M 21 46 C 2 32 2 14 12 12 C 17 11 20 14 21 18 C 22 14 25 11 30 12 C 40 14 40 32 21 46 Z",
                                            "pink", "outline", 3), S.circle(14, 21, 3, "white", None, 0, 0.6)])
png("wall_light", 24, 40, [S.rect(9, 24, 6, 14, "wood_dark", "outline", 2, 2), S.path("M 3 26 L 7 4 L 17 4 L 21 26 Z", "cream", "outline", 2.5),
                           S.circle(12, 30, 3, "sun", None, 0)])
png("lamp_shine_overlay", 56, 56, [S.circle(28, 28, 27, "#fff3c4", None, 0, 0.3), S.circle(28, 28, 16, "#fff3c4", None, 0, 0.45)])
png("candle_overlay", 30, 30, [S.circle(15, 15, 14, "#ffd98a", None, 0, 0.3), S.circle(15, 15, 7, "#fff0c0", None, 0, 0.5)])
png("furniture_shadow_multiply", 120, 12, [S.ellipse(60, 6, 58, 5, "#cfc6d8", None, 0)])
png("shelf", 120, 18, [S.rect(2, 2, 116, 9, "wood", "outline", 2.5, 4), S.path("M 12 11 L 12 17 L 22 11 Z M 108 11 L 108 17 L 98 11 Z", "wood_dark", "outline", 2)])

# ---- the doors of the treatment rooms ----
DOOR = "#f7c9d9"
png("door_closed", 81, 131, [S.rect(3, 3, 75, 126, DOOR, "outline", 3, 6), S.rect(12, 14, 57, 40, S.lighter(DOOR, 0.35), "outline", 2, 4),
                             S.rect(12, 64, 57, 54, S.lighter(DOOR, 0.2), "outline", 2, 4), S.circle(64, 70, 5, "sun", "outline", 2)])
png("door_opened", 41, 131, [S.path("M 3 3 L 38 12 L 38 122 L 3 129 Z", S.darker(DOOR, 0.1), "outline", 3),
                             S.path("M 10 16 L 32 21 L 32 54 L 10 52 Z", S.lighter(DOOR, 0.25), "outline", 2)])
png("door_shine", 104, 51, [S.path("M 30 0 L 74 0 L 100 51 L 4 51 Z", "lemon", None, 0, 0.35),
                            S.path("M 40 0 L 64 0 L 78 51 L 26 51 Z", "white", None, 0, 0.3)])
# where the pet walking in through a door shows: the doorway
png("door_mask", 110, 131, [S.rect(-1, -1, 112, 133, "#000000", None, 0, 0), S.rect(29, 0, 81, 131, "#ffffff", None, 0, 0)])
ROOMS = {"bath": ("#dff3ff", "BATHTUB"), "dentist": ("#e9fbf2", "TOOTH"), "face": ("#fff0f6", "LOTION BOTTLE"), "nails": ("#f3ebff", "NAIL POLISH")}
for kind, (c, what) in ROOMS.items():
    if kind != "nails":
        png("door_inside_" + kind, 100, 120, [S.rect(0, 0, 100, 120, c, None, 0, 0), S.rect(0, 86, 100, 34, "#efe3d2", None, 0, 0),
                                              S.rect(0, 84, 100, 4, "white", None, 0, 0), icon(what, 50, 60, 40)])
        png("sign_%s_door" % kind, 20, 33, [S.path("M 2 3 L 18 7 L 18 30 L 2 32 Z", "white", "outline", 2),
                                             S.group(icon(what, 10, 18, 14), "translate(10 18) scale(0.6 1) translate(-10 -18)")])
    png("sign_" + kind, 41, 39, [S.rect(3, 3, 35, 33, "white", "outline", 2.5, 8), icon(what, 20.5, 19.5, 24)])


# ---- desks, sofa, pillows, chair, mirror ----
def desk(w, h):
    return [S.rect(2, 2, w - 4, 14, "wood", "outline", 3, 6), S.rect(8, 14, w - 16, h - 18, DESK, "outline", 3, 8),
            S.rect(18, 26, w - 36, h - 42, SPA, "outline", 2, 6)] + \
        [S.circle(30 + i * (w - 60) / 3, 26 + (h - 42) / 2, 5, "white", "outline", 1.5) for i in range(4)]


png("desk_front_big", 260, 92, desk(260, 92))
png("desk_front_small", 200, 92, desk(200, 92))
png("desk_side", 110, 72, [S.rect(2, 2, 106, 12, "wood", "outline", 3, 5), S.rect(8, 12, 94, 56, DESK, "outline", 3, 6),
                           S.rect(16, 22, 78, 18, SPA, "outline", 2, 4), S.rect(16, 44, 78, 18, SPA, "outline", 2, 4),
                           S.circle(55, 31, 3, "sun", None, 0), S.circle(55, 53, 3, "sun", None, 0)])
png("desk_nails", 130, 62, [S.rect(2, 2, 126, 12, "wood", "outline", 3, 5), S.rect(10, 12, 14, 48, "wood_dark", "outline", 2.5, 4),
                            S.rect(106, 12, 14, 48, "wood_dark", "outline", 2.5, 4), S.rect(24, 12, 82, 20, DESK, "outline", 2.5, 4)])
png("nails_surface", 57, 22, [S.rect(2, 4, 53, 14, "white", "outline", 2, 6), S.rect(8, 7, 41, 8, "pink", None, 0, 4)])
png("chair_nails", 52, 74, [S.rect(8, 4, 36, 36, "pink", "outline", 3, 12), S.rect(4, 36, 44, 14, S.darker("pink", 0.08), "outline", 3, 6),
                            S.line(12, 50, 10, 72, "wood_dark", 4), S.line(40, 50, 42, 72, "wood_dark", 4)])
png("sofa", 150, 62, [S.rect(10, 4, 130, 36, SPA, "outline", 3, 14), S.rect(4, 30, 142, 24, SPA_DARK, "outline", 3, 10),
                      S.rect(2, 18, 20, 36, SPA, "outline", 3, 9), S.rect(128, 18, 20, 36, SPA, "outline", 3, 9),
                      S.line(75, 32, 75, 52, "outline", 2), S.rect(14, 52, 8, 9, "wood_dark", "outline", 2, 2), S.rect(128, 52, 8, 9, "wood_dark", "outline", 2, 2)])
for name, c in (("green", "mint"), ("pink", "pink"), ("white", "white")):
    png("pillow_" + name, 40, 34, [S.path("M 5 6 Q 20 1 35 6 Q 39 17 35 28 Q 20 33 5 28 Q 1 17 5 6 Z", c, "outline", 2.5),
                                   S.circle(20, 17, 3, S.darker(c, 0.15), None, 0)])
png("mirror", 70, 92, [S.ellipse(35, 46, 32, 43, "wood", "outline", 3), S.ellipse(35, 46, 25, 36, S.gradient("#dff4ff", "#b8e2f8"), "outline", 2),
                       S.path("M 20 30 L 30 20 M 22 44 L 40 26", None, "white", 3, 0.8)])
for n, (w, h) in enumerate(((27, 112), (30, 139), (36, 114)), 1):
    stalk = [S.rect(w / 2 - 4, 4, 8, h - 6, "green", "outline", 2, 3)]
    for y in range(20, h - 4, 26):
        stalk.append(S.line(w / 2 - 5, y, w / 2 + 5, y, "outline", 2))
        stalk.append(S.path("M %g %g q 9 -4 %g -10 q -6 8 -%g 10 Z" % (w / 2 + 3, y - 4, w / 2 - 6, w / 2 - 6), "leaf", "outline", 1.5))
    png("bamboo%d" % n, w, h, stalk)
png("flower", 40, 62, [S.path("M 8 42 L 32 42 L 28 60 L 12 60 Z", "coral", "outline", 2.5), icon("HIBISCUS", 20, 22, 34)])
S.write("images/spa/spa_reception/spa_painting.png", S.doc(96, 72, [S.rect(2, 2, 92, 68, "wood", "outline", 3, 6), S.rect(9, 9, 78, 54, "#eaf8ff", "outline", 2, 3),
                             S.path("M 9 63 L 9 48 Q 30 36 48 50 Q 66 38 87 46 L 87 63 Z", "mint", None, 0),
                             S.circle(66, 24, 8, "sun", None, 0), icon("CHERRY BLOSSOM", 30, 36, 20)]), 96, 72)


# ---- lamps, candles, perfumes, powder, tissues ----
png("desk_lamp", 30, 52, [S.rect(12, 24, 6, 22, "wood_dark", "outline", 2, 2), S.rect(4, 44, 22, 6, "wood_dark", "outline", 2, 3),
                          S.path("M 3 26 L 8 4 L 22 4 L 27 26 Z", "cream", "outline", 2.5)])
png("candle", 21, 29, [S.rect(4, 12, 13, 16, "cream", "outline", 2, 3), S.line(10.5, 12, 10.5, 8, "outline", 1.5),
                       S.path("M 10.5 1 Q 15 7 10.5 9 Q 6 7 10.5 1 Z", "orange", "outline", 1.2)])
for n, ((w, h), c) in enumerate((((37, 45), "pink"), ((36, 49), "lilac"), ((33, 41), "sky")), 1):
    png("parfume%d" % n, w, h, [S.rect(4, h * 0.35, w - 8, h * 0.62, c, "outline", 2.5, 8), S.rect(w / 2 - 5, h * 0.2, 10, h * 0.17, "sun", "outline", 2, 2),
                                S.circle(w / 2, h * 0.13, 5, S.darker(c, 0.2), "outline", 2), S.rect(8, h * 0.42, 4, h * 0.4, "white", None, 0, 2, 0.5)])
png("baby_powder", 25, 49, [S.rect(3, 12, 19, 35, "white", "outline", 2.5, 6), S.rect(5, 5, 15, 9, "sky", "outline", 2, 3),
                            S.circle(12.5, 28, 5, "pink", None, 0)])
png("baby_powder_opened", 25, 49, [S.rect(3, 12, 19, 35, "white", "outline", 2.5, 6), S.group(S.rect(5, 5, 15, 9, "sky", "outline", 2, 3), "rotate(-30 5 12)"),
                                   S.circle(12.5, 28, 5, "pink", None, 0), S.circle(8, 4, 2, "white", "stone", 1), S.circle(15, 2, 1.5, "white", "stone", 1)])
png("handkerchief", 28, 23, [S.path("M 4 20 L 4 6 Q 14 0 24 6 L 24 20 Z", "white", "outline", 2)])
png("handkerchief_box_back", 36, 17, [S.path("M 10 10 Q 18 2 26 10 Z", "white", "outline", 1.5)])
png("handkerchief_box_front", 36, 17, [S.rect(2, 4, 32, 12, "mint", "outline", 2, 4), S.ellipse(18, 6, 9, 2, "white", "outline", 1.2)])

# ---- the nails corner: laptop and polish ----
png("nails_laptop_closed", 45, 41, [S.rect(4, 28, 37, 9, "stone", "outline", 2.5, 3), S.circle(22.5, 32.5, 2, "white", None, 0)])
png("nails_laptop_opened", 45, 41, [S.rect(8, 4, 29, 24, "stone", "outline", 2.5, 3), S.rect(11, 7, 23, 17, "sky", None, 0, 1),
                                    icon("NAIL POLISH", 22.5, 15.5, 12), S.path("M 4 37 L 8 28 L 37 28 L 41 37 Z", "stone", "outline", 2.5)])
png("nails_polish", 34, 28, [S.rect(8, 12, 18, 14, "rose", "outline", 2.5, 5), S.rect(13, 2, 8, 11, "ink", "outline", 2, 2),
                             S.rect(11, 15, 4, 8, "white", None, 0, 2, 0.5)])

# ---- the fish tank ----
png("fish_tank_back", 120, 77, [S.rect(4, 4, 112, 69, S.gradient("#bfe9ff", "#7fcdf0"), None, 0, 6)])
png("fish_tank_stones", 120, 77, [S.path("M 6 72 Q 20 60 34 68 Q 50 58 66 68 Q 84 60 100 68 Q 110 62 114 70 L 114 72 Z", "sun", "outline", 2)] +
    [S.circle(14 + i * 13, 69 - (i % 3), 3, ("coral", "white", "lilac")[i % 3], "outline", 1) for i in range(8)])
png("fish_tank_front", 120, 77, [S.rect(3, 3, 114, 71, None, "outline", 3, 7), S.rect(1, 1, 118, 8, "wood", "outline", 2.5, 4),
                                 S.path("M 12 14 L 24 14 L 12 40 Z", "white", None, 0, 0.35), S.path("M 96 60 L 108 40 L 108 60 Z", "white", None, 0, 0.25)])
png("fish_plant", 43, 43, [S.path("M 20 42 Q 10 24 16 4 Q 22 22 22 42 Z M 24 42 Q 34 26 30 8 Q 24 26 22 42 Z", "leaf", "outline", 2)])
png("fish_food", 35, 50, [S.rect(5, 14, 25, 34, "orange", "outline", 2.5, 5), S.rect(7, 4, 21, 11, "red", "outline", 2, 3),
                          icon("TROPICAL FISH", 17.5, 31, 16)])
png("bubble", 8, 8, [S.circle(4, 4, 3, "white", "sky", 1, 0.8)])
png("wave", 40, 20, [S.path("M 2 14 Q 11 4 20 12 T 38 10", None, "white", 3, 0.85)])


def fish(k):
    tail = (0, 3, 0, -3)[k]
    return [S.path("M 6 12 L 0 %g L 0 %g Z" % (5 + tail, 19 + tail), "orange", "outline", 1.5),
            S.ellipse(17, 12, 12, 8, "orange", "outline", 1.8), S.path("M 14 5 Q 17 0 21 5", "coral", "outline", 1.2),
            S.circle(23, 10, 2, "white", None, 0), S.circle(23.5, 10, 1, "ink", None, 0)]


png("fish/fish_fish", 128, 24, [S.group(fish(k), "translate(%d 0)" % (k * 32)) for k in range(4)])

# ---- the bin ----
png("trash_bin_back", 35, 62, [S.ellipse(17.5, 18, 14, 4, S.darker(SPA_DARK, 0.3), "outline", 2)])
png("trash_bin_front", 35, 62, [S.path("M 3 18 L 7 60 L 28 60 L 32 18 Q 17.5 24 3 18 Z", SPA_DARK, "outline", 2.5),
                                S.line(12, 26, 13, 54, "white", 2, 0.5), S.line(23, 26, 22, 54, "white", 2, 0.5)])
png("trash_bin_closed", 35, 62, [S.path("M 3 18 L 7 60 L 28 60 L 32 18 Z", SPA_DARK, "outline", 2.5),
                                 S.rect(1, 12, 33, 8, S.darker(SPA_DARK, 0.1), "outline", 2.5, 4), S.rect(13, 7, 9, 6, "white", "outline", 2, 2)])
# the dentist's tool shadow, also cast by the small things of the reception
S.write("images/spa/dentist_scene/tool_shadow_multiply.png", S.doc(60, 24, [S.ellipse(30, 12, 28, 10, "#d5cfdd", None, 0)]), 60, 24)
for n in (1, 2):
    png("bamboo_leaf%d" % n, 16, 8, [S.path("M 1 4 Q 8 %d 15 4 Q 8 %d 1 4 Z" % ((0, 8) if n == 1 else (1, 7)), "leaf", "outline", 1)])
png("flower_petal1", 12, 12, [S.path("M 6 1 Q 11 5 6 11 Q 1 5 6 1 Z", "rose", "outline", 1)])

# A perfume's puff, in the bottle's colour.
for n, c in enumerate(("pink", "lilac", "sky"), 1):
    png("parfume%d_particle" % n, 35, 35, [S.circle(17.5, 17.5, 14, c, None, 0, 0.35), S.circle(13, 13, 4, "white", None, 0, 0.6)])
# The bits of rubbish a player throws in the bin: a crumpled paper and a banana peel.
png("trash1", 21, 20, [S.path("M 3 10 Q 2 3 10 3 Q 19 2 18 10 Q 19 18 10 17 Q 2 18 3 10 Z", "white", "outline", 1.8),
                       S.path("M 6 9 l 4 3 l 3 -4 l 3 3", None, "stone", 1.2)])
png("trash2", 33, 28, [S.path("M 16 6 Q 10 16 3 22 Q 10 24 16 16 Q 22 24 30 22 Q 22 16 16 6 Z", "sun", "outline", 2),
                       S.rect(14, 2, 4, 6, "wood_dark", "outline", 1.2, 1)])
# The treatment rooms' pictures in the dialog that ends a treatment.
for name, emoji, fill in (("icon_spa_dentist", "TOOTH", SPA), ("icon_spa_makeup", "LIPSTICK", "#ffd6e6"),
                          ("icon_spa_nails", "NAIL POLISH", "#efe2ff")):
    S.picture("images/spa/game_finish_icons/" + name, 75, 75,
              [S.rect(1.5, 1.5, 72, 72, fill, "outline", 3, 12), S.fit(S.emoji(emoji), 0, 0, 75, 75, 0.72)])
