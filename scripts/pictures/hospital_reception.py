"""The hospital's reception hall: its wall and floor, the doors of the
treatment rooms with their signs and the rooms seen through them, the window
with its curtains, the lights, the clock, the chairs and board, the desks with
the computer, the flower and the magazines, the masks and gloves, tissues, the
bonsai and its watering can, the water cooler and its cups, the coins' table
and basket, the bin, and the vending machine with its foods. Sizes are those
the hall's code draws them at."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

# inputs: assets/images/hospital/hospital_reception/magazines.json assets/data/items_def_food.json

R = "images/hospital/hospital_reception/"
V = R + "vending_machine/"
WALL, WAINSCOT = "#e6f6f1", "#bfe6da"


png = S.picture
icon = S.emoji_at


mask = S.mask_picture


def white(shape_fn, *a):
    return shape_fn(*a)


def soft_shadow(w, h, alpha=0.22):
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "outline", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "outline", None, 0, alpha)]


def sheet_row(rel, w, h, frames):
    n = len(frames)
    png(rel, w * n, h, [S.group(f, "translate(%g 0)" % (i * w)) for i, f in enumerate(frames)])


# ---- the wall, its edge, its stripes and the floor tile ----
HALL = 2036
wall = [S.rect(0, 0, HALL, 223, WALL, None, 0, 0), S.rect(0, 140, HALL, 83, WAINSCOT, None, 0, 0),
        S.rect(0, 136, HALL, 8, "white", "outline", 2, 0)]
for x in range(0, HALL, 64):
    wall.append(S.line(x + 32, 146, x + 32, 223, S.darker(WAINSCOT, 0.08), 2))
png(R + "background", HALL, 223, wall)
png(R + "wall_edge", HALL, 15, [S.rect(-2, 1, HALL + 4, 13, "white", "outline", 2, 0), S.rect(-2, 10, HALL + 4, 4, "#d7ece6", None, 0, 0)])
deco = []
for k in range(5):
    x = 20 + k * 40
    deco += [S.circle(x, 22, 7, "pink", None, 0), S.rect(x - 2, 15, 4, 14, "white", None, 0, 1), S.rect(x - 7, 20, 14, 4, "white", None, 0, 1)]
png(R + "background_decoration", 200, 45, deco)
# a floor tile: the hall repeats it across and stretches it down the floor's depth
png(R + "floor", 128, 128, [S.rect(0, 0, 128, 128, "#f3e6d3", None, 0, 0), S.rect(0, 0, 64, 64, "#ead7bf", None, 0, 0),
                            S.rect(64, 64, 64, 64, "#ead7bf", None, 0, 0),
                            S.path("M 0 0 L 128 0 M 0 64 L 128 64 M 0 0 L 0 128 M 64 0 L 64 128", None, "#d9c3a8", 2)])


# ---- doors, their signs and the rooms behind them ----
DOOR = "#8fc9f0"
png(R + "door_closed", 81, 131, [S.rect(3, 3, 75, 126, DOOR, "outline", 3, 6), S.rect(12, 14, 57, 40, S.lighter(DOOR, 0.3), "outline", 2, 4),
                                 S.rect(12, 64, 57, 54, S.lighter(DOOR, 0.15), "outline", 2, 4),
                                 S.rect(60, 66, 12, 6, "stone", "outline", 2, 3)])
png(R + "door_opened", 41, 131, [S.path("M 3 3 L 38 12 L 38 122 L 3 129 Z", S.darker(DOOR, 0.12), "outline", 3),
                                 S.path("M 10 16 L 32 21 L 32 54 L 10 52 Z", S.lighter(DOOR, 0.2), "outline", 2)])
png(R + "door_shine", 104, 51, [S.path("M 30 0 L 74 0 L 100 51 L 4 51 Z", "lemon", None, 0, 0.35),
                                S.path("M 40 0 L 64 0 L 78 51 L 26 51 Z", "white", None, 0, 0.3)])
ROOMS = {  # door picture: (wall colour, what the room holds)
    2: ("#ffe3ea", "THERMOMETER"), 3: ("#e8f7d9", "PILL"), 4: ("#e9e2ff", "BRAIN"),
    5: ("#fff0d6", "PAW PRINTS"), 6: ("#dff1ff", "EYE")}
# The signs are numbered apart from the rooms: the fever door hangs sign 3, the stomach's sign 6, the
# head's 4, the tail's 5 and the eye's 2 (game/hospital/hospital_doors.cpp).
SIGNS = {2: "EYE", 3: "THERMOMETER", 4: "BRAIN", 5: "PAW PRINTS", 6: "PILL"}
for n, (c, what) in ROOMS.items():
    png(R + "door_inside%d" % n, 100, 120, [S.rect(0, 0, 100, 120, c, None, 0, 0), S.rect(0, 84, 100, 36, "#f3e6d3", None, 0, 0),
                                            S.rect(18, 50, 64, 40, "white", "outline", 2, 6), S.rect(18, 44, 64, 12, "sky", "outline", 2, 5),
                                            icon(what, 50, 22, 26)])
for n, what in SIGNS.items():
    png(R + "signs/sign%d_closed" % n, 41, 39, [S.rect(3, 3, 35, 33, "white", "outline", 2.5, 8), icon(what, 20.5, 19.5, 24)])
    png(R + "signs/sign%d_opened" % n, 20, 33, [S.path("M 2 3 L 18 7 L 18 30 L 2 32 Z", "#eef2f6", "outline", 2),
                                                S.group(icon(what, 10, 18, 14), "translate(10 18) scale(0.6 1) translate(-10 -18)")])


# ---- the window, its curtains and the lights ----
png(R + "window_day", 121, 38, [S.rect(0, 0, 121, 38, S.gradient("#8fd3ff", "#d4f0ff"), None, 0, 0),
                                S.ellipse(30, 14, 14, 5, "white", None, 0), S.ellipse(84, 22, 18, 6, "white", None, 0),
                                S.path("M 0 38 Q 40 24 80 32 T 121 30 L 121 38 Z", "#8ad46f", None, 0)])
png(R + "window_night", 121, 38, [S.rect(0, 0, 121, 38, S.gradient("#2f3566", "#4a4f8a"), None, 0, 0),
                                  S.circle(96, 11, 6, "#fff3b0", None, 0), S.circle(93, 9, 5, "#3a4075", None, 0)] +
    [S.circle(x, y, 1.2, "white", None, 0) for x, y in ((14, 8), (32, 20), (52, 6), (70, 16), (110, 26), (40, 30))] +
    [S.path("M 0 38 Q 40 24 80 32 T 121 30 L 121 38 Z", "#3d5a4a", None, 0)])
mask(R + "window_mask", 121, 38, [S.rect(0, 0, 121, 38, "#ffffff", None, 0, 0)])
png(R + "window_shine", 121, 38, [S.path("M 20 0 L 34 0 L 14 38 L 0 38 Z", "white", None, 0, 0.35),
                                  S.path("M 44 0 L 50 0 L 30 38 L 24 38 Z", "white", None, 0, 0.3)])
png(R + "window_frame", 136, 54, [S.path("M 0 0 L 136 0 L 136 54 L 0 54 Z M 7.5 8 L 7.5 46 L 128.5 46 L 128.5 8 Z",
                                         "white", "outline", 2.5), S.line(68, 8, 68, 46, "white", 4), S.line(68, 8, 68, 46, "outline", 1),
                                  S.rect(-2, 46, 140, 8, "white", "outline", 2, 3)])
png(R + "curtains_line", 185, 15, [S.rect(4, 5, 177, 5, "wood_dark", "outline", 1.5, 2.5), S.circle(5, 7.5, 5, "wood", "outline", 1.5),
                                   S.circle(180, 7.5, 5, "wood", "outline", 1.5)])


def curtain(k):
    """Frame k of 7: spread across its 52 points when 1, gathered to the outer edge when 7."""
    w = 52 - (k - 1) * 5.5
    folds = [S.path("M 2 0 L %g 0 Q %g 27 %g 54 L 2 54 Z" % (w, w - 6, w + 2), "rose", "outline", 2)]
    for i in range(1, 4):
        x = 2 + (w - 2) * i / 4
        folds.append(S.line(x, 3, x + 1, 51, S.darker("rose", 0.18), 1.5))
    folds.append(S.rect(0, 24, min(w, 16 + k), 6, "sun", "outline", 1.2, 3))
    return folds


sheet_row(R + "curtains", 52, 54, [curtain(k) for k in range(1, 8)])
png(R + "light_back", 60, 24, [S.rect(4, 4, 52, 16, "#d7dde6", "outline", 2, 8)])
png(R + "light_front", 60, 24, [S.path("M 4 12 L 56 12 Q 56 22 30 22 Q 4 22 4 12 Z", "white", "outline", 2),
                                S.rect(24, 2, 12, 10, "grey", "outline", 1.5, 2)])
png(R + "light_on", 80, 50, [S.ellipse(0, 25, 80, 25, "lemon", None, 0, 0.18), S.ellipse(0, 25, 55, 18, "lemon", None, 0, 0.22),
                             S.ellipse(0, 25, 28, 10, "white", None, 0, 0.35)])


# ---- the clock, the chairs, the board ----
png(R + "clock", 54, 59, [S.rect(24, 0, 6, 8, "grey", "outline", 1.5, 2), S.circle(27, 32, 25, "white", "outline", 3),
                          S.circle(27, 32, 21, "cream", None, 0)] +
    [S.group(S.rect(26, 13, 2, 5, "ink", None, 0, 1), "rotate(%d 27 32)" % (a * 30)) for a in range(12)])
png(R + "hour_pointer", 3, 13, [S.rect(0, 0, 3, 13, "ink", None, 0, 1.5)])
png(R + "minute_pointer", 3, 18, [S.rect(0.5, 0, 2, 18, "red", None, 0, 1)])
png(R + "clock_middle", 7, 8, [S.circle(3.5, 4, 3, "sun", "outline", 1)])
png(R + "chairs_back", 86, 16, [S.rect(2, 3, 82, 10, "grey", "outline", 2, 4)])
for n, w in ((1, 73), (2, 70), (3, 73)):
    png(R + "chair%d" % n, w, 109, [S.rect(w / 2 - 26, 6, 52, 56, "coral", "outline", 2.5, 12),
                                    S.rect(w / 2 - 30, 56, 60, 18, S.lighter("coral", 0.15), "outline", 2.5, 8),
                                    S.rect(w / 2 - 24, 74, 5, 34, "grey", "outline", 1.5, 2), S.rect(w / 2 + 19, 74, 5, 34, "grey", "outline", 1.5, 2)])
png(R + "bulletin_board", 113, 81, [S.rect(3, 3, 107, 75, "wood", "outline", 2.5, 6), S.rect(10, 10, 93, 61, "#e9c9a0", None, 0, 3),
                                    S.rect(16, 16, 30, 24, "white", "outline", 1.5, 2), S.rect(56, 14, 38, 30, "lemon", "outline", 1.5, 2),
                                    S.rect(22, 46, 34, 20, "sky", "outline", 1.5, 2), icon("PUSHPIN", 31, 16, 9), icon("PUSHPIN", 75, 14, 9),
                                    icon("ADHESIVE BANDAGE", 75, 30, 16), icon("HEAVY BLACK HEART", 31, 30, 12)])
png(R + "pencil_shelf", 45, 19, [S.rect(2, 6, 41, 9, "wood_dark", "outline", 2, 3)])
png(R + "pencil_shadow", 35, 6, soft_shadow(35, 6))
png(R + "pencil", 33, 10, [S.path("M 6 2 L 28 2 L 28 8 L 6 8 Z", "sun", "outline", 1.2), S.path("M 6 2 L 1 5 L 6 8 Z", "#f7dfa0", "outline", 1.2),
                           S.rect(27, 2, 5, 6, "pink", "outline", 1.2, 1.5)])
png(R + "poster", 70, 105, [S.rect(3, 3, 64, 99, "white", "outline", 2.5, 5), S.rect(10, 10, 50, 50, "#dff1ff", None, 0, 4),
                            icon("STETHOSCOPE", 35, 35, 38), S.rect(12, 68, 46, 5, "pink", None, 0, 2.5), S.rect(12, 78, 36, 4, "stone", None, 0, 2),
                            S.rect(12, 87, 40, 4, "stone", None, 0, 2)])


# ---- the desks ----
def table(w, h, top="wood", legs=True):
    body = [S.rect(3, 3, w - 6, 14, top, "outline", 2.5, 5)]
    if legs:
        body += [S.rect(12, 16, 8, h - 18, S.darker(top, 0.15), "outline", 2, 2), S.rect(w - 20, 16, 8, h - 18, S.darker(top, 0.15), "outline", 2, 2)]
    return body


png(R + "table", 302, 125, [S.rect(4, 4, 294, 20, "white", "outline", 3, 6), S.rect(12, 22, 278, 100, "#bde3f5", "outline", 3, 6),
                            S.rect(24, 36, 254, 74, S.lighter("#bde3f5", 0.3), "outline", 2, 6), icon("HOSPITAL", 151, 73, 40)])
png(R + "table_glass", 190, 132, [S.rect(3, 3, 184, 126, "#dff6ff", None, 0, 8, 0.3), S.rect(3, 3, 184, 126, None, "#a9cfe0", 2.5, 8),
                                  S.path("M 20 10 L 60 10 L 30 120 L 10 120 Z", "white", None, 0, 0.35)])
png(R + "table1", 126, 76, table(126, 76))
png(R + "table2", 210, 73, table(210, 73, "white"))
# the feeding table the hall sets out for the pet's meal
png("images/hospital/reception_table", 210, 73, table(210, 73, "cream"))
png(R + "waiting_table", 172, 90, table(172, 90, "wood"))
png(R + "coins_table", 89, 67, table(89, 67, "lilac"))
png(R + "tissues_shelf", 60, 32, [S.rect(2, 4, 56, 10, "white", "outline", 2, 3), S.path("M 8 14 L 14 30 M 52 14 L 46 30", None, "grey", 3)])
png(R + "bonsai_shelf", 73, 32, [S.rect(2, 4, 69, 10, "wood", "outline", 2, 3), S.path("M 10 14 L 16 30 M 63 14 L 57 30", None, "wood_dark", 3)])
png(R + "computer", 82, 105, [S.rect(4, 4, 74, 62, "#eef2f6", "outline", 3, 6), S.rect(10, 10, 62, 48, "#3c5fa8", "outline", 2, 3),
                              S.rect(34, 66, 14, 22, "#d7dde6", "outline", 2, 2), S.rect(18, 88, 46, 12, "#d7dde6", "outline", 2, 5)])
png(R + "computer_light_back", 107, 90, [S.ellipse(53, 40, 52, 40, "sky", None, 0, 0.25)])
png(R + "computer_light_front", 30, 26, [S.rect(2, 2, 26, 22, "#8fd3ff", None, 0, 3), icon("HEAVY BLACK HEART", 15, 13, 14)])
png(R + "mouse", 30, 17, [S.ellipse(15, 9, 13, 7, "#eef2f6", "outline", 2), S.line(15, 2, 15, 8, "outline", 1.5)])
png(R + "mouse_shadow", 33, 17, soft_shadow(33, 17))
png(R + "pen", 42, 65, [S.path("M 8 30 L 34 30 L 30 63 L 12 63 Z", "sky", "outline", 2)] +
    [S.group(S.rect(19, 2, 4, 34, c, "outline", 1.2, 2), "rotate(%d 21 32)" % a) for a, c in ((-14, "red"), (0, "sun"), (14, "green"))])
png(R + "flower", 74, 145, [S.path("M 37 120 Q 30 70 37 40", None, "leaf", 4), S.path("M 36 90 q -22 -6 -24 -26 q 20 2 24 20", "green", "outline", 2),
                            S.path("M 38 78 q 22 -6 24 -24 q -20 2 -24 18", "green", "outline", 2), icon("HIBISCUS", 37, 30, 50),
                            S.path("M 16 112 L 58 112 L 52 143 L 22 143 Z", "pink", "outline", 2.5)])
png(R + "flower_shadow", 35, 20, soft_shadow(35, 20))
mags = S.load_json(R + "magazines.json")["options"]


def magazines(k):
    """A pile of magazines, its top page turning a little further each frame."""
    lift = k * 6
    return [S.rect(6, 28, 70, 12, "sky", "outline", 2, 3), S.rect(10, 20, 66, 10, "pink", "outline", 2, 3),
            S.path("M 8 20 L 44 20 L 44 %g L 8 %g Z" % (12 - lift * 0.3, 12 - lift * 0.3), "lemon", "outline", 2),
            S.path("M 44 20 L 76 20 Q 64 %g 44 %g Z" % (14 - lift, 12 - lift * 0.3), "white", "outline", 2)]


png(R + "magazines", mags["sheetContentWidth"], mags["sheetContentHeight"],
    [S.group(magazines(i), "translate(%g %g)" % (f["x"], f["y"])) for i, f in enumerate(mags["frames"])])
png(R + "magazines_shadow", 92, 47, soft_shadow(92, 47, 0.18))
# A trigger sprayer: its head reaches left from the neck to the nozzle at the picture's top left corner,
# (-19, -60) from the bottle's foot, where the mist comes out.
png(R + "disinfectant", 37, 65, [S.rect(6, 20, 25, 44, "mint", "outline", 2.5, 6), S.rect(12, 30, 13, 16, "white", None, 0, 2),
                                 S.rect(16, 32, 5, 12, "green", None, 0, 1), S.rect(14, 34, 9, 5, "green", None, 0, 1),
                                 S.rect(13, 12, 11, 10, "white", "outline", 2, 2),
                                 S.path("M 1 2 L 22 1 Q 27 1 27 6 L 27 14 L 14 14 L 9 9 L 1 9 Z", "white", "outline", 2),
                                 S.rect(0.5, 3, 4, 5, "grey", "outline", 1.2, 1)])
png(R + "disinfectant_back", 11, 14, [S.rect(1, 1, 9, 12, "grey", "outline", 1.2, 2)])
png(R + "disinfectant_shadow", 39, 14, soft_shadow(39, 14))


# ---- masks and gloves, tissues, the bin ----
def box(w, h, c, front, what=None):
    if front:
        body = [S.path("M 3 12 L %g 12 L %g %g L 6 %g Z" % (w - 3, w - 6, h - 2, h - 2), c, "outline", 2.5)]
        if what:
            body.append(icon(what, w / 2, h / 2 + 5, 18))
        return body
    return [S.path("M 6 2 L %g 2 L %g 14 L 3 14 Z" % (w - 6, w - 3), S.darker(c, 0.2), "outline", 2)]


png(R + "maskbox_back", 78, 42, box(78, 42, "sky", False))
png(R + "maskbox_front", 78, 42, [S.path("M 3 12 L 75 12 L 72 40 L 6 40 Z", "sky", "outline", 2.5),
                                  S.rect(26, 18, 26, 14, "white", "outline", 1.5, 4)])
png(R + "glovebox_back", 78, 42, box(78, 42, "mint", False))
png(R + "glovebox_front", 78, 42, [S.path("M 3 12 L 75 12 L 72 40 L 6 40 Z", "mint", "outline", 2.5),
                                   S.path("M 30 34 L 30 22 q 0 -4 3 -4 l 0 -2 q 3 0 3 3 l 0 -2 q 3 0 3 3 l 0 -1 q 3 0 3 3 l 0 12 Z", "white", "outline", 1.2)])
png(R + "mask", 84, 42, [S.path("M 22 8 Q 42 2 62 8 L 62 30 Q 42 40 22 30 Z", "#bfe6ff", "outline", 2.5),
                         S.path("M 22 12 Q 6 14 4 22 M 62 12 Q 78 14 80 22", None, "white", 2), S.line(26, 16, 58, 16, S.darker("#bfe6ff", 0.15), 1.5),
                         S.line(26, 23, 58, 23, S.darker("#bfe6ff", 0.15), 1.5)])
png(R + "mask_shadow", 84, 42, soft_shadow(84, 42, 0.15))
png(R + "gloves", 47, 28, [S.path("M 4 24 L 4 10 Q 4 4 10 4 L 30 4 Q 36 4 40 8 L 44 14 L 36 16 L 34 24 Z", "#c6f0de", "outline", 2),
                           S.path("M 12 4 L 12 12 M 20 4 L 20 12 M 28 4 L 28 12", None, S.darker("#c6f0de", 0.2), 1.2)])
png(R + "gloves_shadow", 47, 28, soft_shadow(47, 28, 0.15))
png(R + "tissues_back", 37, 35, [S.rect(3, 8, 31, 8, S.darker("pink", 0.2), "outline", 2, 2)])
png(R + "tissues_front", 37, 35, [S.rect(2, 12, 33, 22, "pink", "outline", 2.5, 4), S.ellipse(18.5, 14, 8, 2.5, "white", "outline", 1.2),
                                  icon("HEAVY BLACK HEART", 18.5, 25, 9)])
png(R + "tissue_in", 24, 30, [S.path("M 4 29 Q 2 14 8 4 Q 12 10 16 4 Q 22 14 20 29 Z", "white", "outline", 1.5)])
png(R + "tissue_out", 27, 29, [S.path("M 3 26 Q 4 6 14 3 Q 24 6 24 26 Q 14 22 3 26 Z", "white", "outline", 1.5)])
png(R + "tissue_crumbled", 16, 15, [S.path("M 3 8 Q 2 2 8 2 Q 14 1 14 8 Q 15 14 8 13 Q 2 14 3 8 Z", "white", "outline", 1.2),
                                    S.path("M 5 7 l 3 2 l 2 -3", None, "stone", 1)])
png(R + "trashcan_back", 53, 71, [S.ellipse(26.5, 10, 23, 7, "#6b7a8f", "outline", 2)])
png(R + "trashcan_front", 53, 71, [S.path("M 3 10 Q 26 20 50 10 L 44 69 L 9 69 Z", "#9bb0c8", "outline", 2.5)] +
    [S.line(x, 20, x + (x - 26) * 0.08, 64, S.darker("#9bb0c8", 0.15), 2) for x in (16, 26, 36)])
png(R + "trashcan_shadow", 55, 35, soft_shadow(55, 35))


# ---- the bonsai and the watering can ----
png(R + "bonsai", 83, 67, [S.path("M 16 54 L 66 54 L 60 66 L 22 66 Z", "wood_dark", "outline", 2),
                           S.path("M 40 54 Q 38 40 30 34 M 40 46 Q 48 38 56 40", None, "wood_dark", 4),
                           S.ellipse(28, 28, 20, 12, "green", "outline", 2), S.ellipse(56, 34, 18, 11, "green", "outline", 2),
                           S.ellipse(42, 16, 16, 10, "green", "outline", 2)])
png(R + "bonsai_bloom", 12, 12, [icon("CHERRY BLOSSOM", 6, 6, 12)])
png(R + "bonsai_shadow", 48, 10, soft_shadow(48, 10))
can = [S.path("M 20 14 L 56 14 L 60 48 L 16 48 Z", "violet", "outline", 2.5), S.path("M 56 22 L 78 8 L 81 12 L 60 34", "violet", "outline", 2),
       S.path("M 24 14 Q 38 -2 52 14", None, "outline", 3), S.ellipse(80, 9, 3, 5, "lilac", "outline", 1.5)]
png(R + "watering_can_purple", 83, 51, can)
png(R + "watering_can_rotated_purple", 83, 51, [S.group(can, "rotate(25 40 30) translate(-6 6) scale(0.86)")])
png(R + "watering_can_shadow", 49, 21, soft_shadow(49, 21))


# ---- the water cooler and its cups ----
png(R + "water_cooler", 81, 106, [S.rect(10, 10, 61, 94, "#eef2f6", "outline", 3, 6), S.rect(16, 18, 49, 22, "white", "outline", 2, 4),
                                  S.rect(22, 70, 37, 8, "#c9d3de", "outline", 2, 3)])
png(R + "water_cooler_water", 58, 66, [S.rect(2, 4, 54, 62, "#8fd3ff", None, 0, 14, ), S.rect(8, 8, 8, 50, "white", None, 0, 4, 0.4)])
mask(R + "water_cooler_mask", 58, 66, [S.rect(2, 2, 54, 62, "#ffffff", None, 0, 14)])
png(R + "water_cooler_front", 74, 86, [S.rect(8, 2, 58, 74, "#dff6ff", "#7fb6d6", 2.5, 16, ), S.rect(26, 74, 22, 12, "#bfe6ff", "#7fb6d6", 2, 3),
                                       S.path("M 16 12 L 24 12 L 18 60 L 14 60 Z", "white", None, 0, 0.5)])
png(R + "water_cooler_on", 25, 20, [S.rect(2, 2, 21, 16, "sky", "outline", 2, 4), S.circle(12.5, 10, 4, "blue", None, 0)])
png(R + "water_cooler_off", 25, 20, [S.rect(2, 2, 21, 16, "stone", "outline", 2, 4), S.circle(12.5, 10, 4, "grey", None, 0)])
png(R + "cup_holder_back", 39, 25, [S.rect(10, 2, 19, 21, "#d7dde6", "outline", 2, 3)])
png(R + "cup_holder_front", 39, 25, [S.rect(4, 14, 31, 9, "#eef2f6", "outline", 2, 3)])
CUP = "M 2 2 L 23 2 L 19 33 L 6 33 Z"
png(R + "cup_back1", 25, 34, [S.path(CUP, "#f2f6fa", "outline", 1.5)])
png(R + "cup_front1", 25, 34, [S.path(CUP, "white", "outline", 1.5, 0.55), S.rect(4, 2, 17, 3, "sky", None, 0, 1)])
png(R + "water", 25, 34, [S.path(CUP, "#8fd3ff", None, 0)])
mask(R + "cup_mask", 25, 34, [S.path("M 3 3 L 22 3 L 18.5 33 L 6.5 33 Z", "#ffffff", None, 0)])
png(R + "cup_crumbled", 26, 26, [S.path("M 4 14 Q 2 4 12 4 Q 24 2 22 14 Q 24 24 12 22 Q 2 24 4 14 Z", "white", "outline", 1.5),
                                 S.path("M 8 12 l 5 3 l 4 -5", None, "stone", 1.2)])
# the tap's stream, four frames one above the other
png(R + "sink_water", 40, 48, [S.group([S.rect(16, 0, 8, 12, "#8fd3ff", None, 0, 3), S.rect(18, 0, 2, 12, "white", None, 0, 1, 0.7),
                                        S.circle(20, (3 * k) % 12, 1, "white", None, 0)], "translate(0 %d)" % (k * 12)) for k in range(4)])


# ---- the coins' table, the basket and the coins ----
png(R + "basket_back", 61, 42, [S.ellipse(30.5, 12, 27, 8, S.darker("wood", 0.2), "outline", 2)])
png(R + "basket_front", 61, 42, [S.path("M 3 12 Q 30 24 58 12 L 52 40 L 9 40 Z", "wood", "outline", 2.5)] +
    [S.line(x, 18, x, 38, "wood_dark", 1.5) for x in (16, 26, 36, 46)])
png(R + "basket_shadow", 49, 19, soft_shadow(49, 19))
png(R + "coin", 38, 25, [S.ellipse(19, 12.5, 17, 11, "sun", "outline", 2), S.ellipse(19, 12.5, 11, 6.5, "orange", None, 0, 0.5),
                         S.text(19, 13, "H", 9, "outline")])
png(R + "coin_shadow", 38, 25, soft_shadow(38, 25))


# ---- the potion stand of the hall ----
png(R + "potion_table", 138, 81, table(138, 81, "lilac"))
png(R + "potion_back", 69, 60, [S.ellipse(34.5, 16, 16, 6, S.darker("violet", 0.2), "outline", 2)])
png(R + "potion_front", 69, 60, [S.path("M 26 4 L 43 4 L 43 18 Q 62 28 60 42 Q 58 58 34.5 58 Q 11 58 9 42 Q 7 28 26 18 Z", "#e9d7ff", "outline", 2.5),
                                 S.path("M 12 40 Q 34 34 58 40 Q 56 56 34.5 56 Q 13 56 12 40 Z", "violet", None, 0)])
png(R + "potion_logo", 18, 16, [icon("SPARKLES", 9, 8, 14)])


# ---- the vending machine ----
png(R + "vending_machine_back", 128, 180, [S.rect(3, 3, 122, 176, "#ff8fb1", "outline", 3, 10), S.rect(12, 26, 86, 126, "#fff4f8", "outline", 2, 5),
                                           S.rect(12, 152, 86, 22, "#3a2e40", "outline", 2, 4)])
# The front is open at the glass and at the tray below it, so a bought snack lying in the tray (drawn
# between the back and the front) shows, framed by the front, ready to be dragged out.
png(R + "vending_machine_front", 128, 180, [
    S.path("M 0 0 L 128 0 L 128 180 L 0 180 Z M 12 26 L 12 152 L 98 152 L 98 26 Z M 12 156 L 12 172 L 98 172 L 98 156 Z",
           "#ff8fb1", "outline", 3),
    S.rect(12, 26, 86, 126, "#dff6ff", "outline", 2, 5, 0.25), S.path("M 18 30 L 40 30 L 22 146 L 16 146 Z", "white", None, 0, 0.35),
    S.rect(10, 6, 108, 16, "white", "outline", 2, 8), S.emoji_at("COOKIE", 50, 14, 12), S.emoji_at("CANDY", 78, 14, 12),
    S.rect(102, 36, 20, 22, "#3a2e40", "outline", 2, 4), S.rect(106, 80, 14, 16, "#5a5060", "outline", 2, 3),
    S.rect(111, 82, 4, 12, "#1e1820", None, 0, 2)])
png(V + "vending_machine_middle", 85, 13, [S.rect(2, 4, 81, 6, "#d7dde6", "outline", 1.5, 2)])
png(V + "vending_machine_light", 35, 38, [S.circle(17.5, 19, 17, "lemon", None, 0, 0.4), S.circle(17.5, 19, 10, "white", None, 0, 0.5)])
for n in range(4):
    png(V + "%d" % n, 15, 18, [S.text(7.5, 9.5, str(n), 14, "#7dff9a")])
# the coin slides left into the slot, on the machine's right edge 17.5 left of the mask's middle
mask(V + "vending_machine_mask", 60, 40, [S.rect(13, -1, 48, 42, "#ffffff", None, 0, 0)])

FOODS = {"water": "POTABLE WATER SYMBOL", "yellow_juice": "BEVERAGE BOX", "pink_juice": "TROPICAL DRINK", "banana_vending": "BANANA",
         "donut": "DOUGHNUT", "apple_vending": "RED APPLE", "yogurt_cup": "GLASS OF MILK", "lollipop": "LOLLIPOP", "soda": "CUP WITH STRAW",
         "worms": "WORM", "chocolate_bar": "CHOCOLATE BAR", "cupcake": "CUPCAKE", "burger": "HAMBURGER", "smoothie": "TROPICAL DRINK",
         "yogurt_bottle": "BABY BOTTLE", "chewing_gum": "CANDY"}
food_table = S.load_json("data/items_def_food.json")
for rec in food_table[81:97]:
    img, w, h = rec["img"], rec.get("w", 40), rec.get("h", 60)
    body = [S.ellipse(w / 2, h - 4, w / 2 - 3, 3, "outline", None, 0, 0.15)]
    if img == "water":
        body += [S.rect(12, 6, 16, 6, "blue", "outline", 1.5, 2), S.path("M 10 14 L 30 14 L 32 56 L 8 56 Z", "#bfe6ff", "outline", 2),
                 S.rect(10, 28, 20, 12, "white", "outline", 1, 2), S.path("M 16 34 q 4 -5 8 0", None, "blue", 1.5)]
    elif img == "yellow_juice":
        body += [S.rect(8, 14, 24, 42, "sun", "outline", 2, 3), S.line(26, 14, 30, 2, "red", 2.5), icon("LEMON", 20, 36, 16)]
    else:
        body.append(icon(FOODS.get(img, "CANDY"), w / 2, h / 2 + 4, min(w, h) - 2))
    png(V + img, w, h, body)
