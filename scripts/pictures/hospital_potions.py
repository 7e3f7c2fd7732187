"""The potions room: its wall and table, the chalk board with the recipes'
drawings, the shelf of tubes behind its glass door, the ingredients' tree, jar
and plate, the burner and the cooking pot with its pipe and streams, the
bottles (healing and curing) with their fills, corks and labels, the start
button, and the masks that cut the glass, the tubes, the pot and the bottle.
Strip sheets lie frame after frame from the left, at the frame sizes the room's
code cuts them at."""
# inputs: scripts/pictures/potion_colours.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
import _ui as UI  # noqa: E402
from potion_colours import BREWED, SIGNS  # noqa: E402

P = "images/hospital/hospital_potions/"
BG = P + "background_items/"
GLASS = "#e6f7ff"
# The fills of the recipes' bottles, and the labels and board drawings of what they cure:
# 1 stomach, 2 head, 3 tail, 4 fever, 5 eye, 6 heal (fills); labels 1 stomach, 2 head, 3 fever, 4 tail, 5 eye, 6 heal.
FILLS = {n: BREWED[what] for n, what in ((1, "stomach"), (2, "head"), (3, "tail"), (4, "fever"), (5, "eye"), (6, "heal"))}
LABELS = {n: SIGNS[what] for n, what in ((1, "stomach"), (2, "head"), (3, "fever"), (4, "tail"), (5, "eye"), (6, "heal"))}


png = S.picture
icon = S.emoji_at


mask = S.mask_picture
shadow = UI.oval_shadow


def strip(rel, fw, fh, frames):
    png(rel, fw * len(frames), fh, [S.group(f, "translate(%g 0)" % (i * fw)) for i, f in enumerate(frames)])


# ---- the room ----
png(P + "mg_bg_pattern", 35, 360, [S.rect(0, 0, 35, 360, "#efe4ff", None, 0, 0), S.rect(0, 0, 17.5, 360, "#e6d9fb", None, 0, 0)] +
    [S.circle(17.5, 20 + 40 * k, 3, "white", None, 0, 0.8) for k in range(9)])
png(P + "mg_table", 704, 160, [S.rect(-4, 6, 712, 30, "wood", "outline", 4, 10), S.rect(-4, 34, 712, 126, "wood_dark", "outline", 4, 0),
                               S.rect(-4, 34, 712, 10, S.darker("wood_dark", 0.15), None, 0, 0)] +
    [S.line(x, 46, x, 160, S.darker("wood_dark", 0.1), 3) for x in range(60, 704, 120)])
png(P + "mg_bg_item1", 83, 85, [S.path("M 10 84 L 14 40 L 69 40 L 73 84 Z", "violet", "outline", 2.5), icon("POTTED PLANT", 41.5, 30, 50)])
png(P + "mg_bg_item2", 113, 88, [S.rect(4, 60, 105, 10, "wood", "outline", 2.5, 3), icon("TEST TUBE", 22, 40, 34), icon("ALEMBIC", 56, 34, 46),
                                 icon("CRYSTAL BALL", 92, 42, 32)])
png(P + "mg_bg_item3", 83, 120, [S.rect(8, 4, 67, 112, "#c7a6ff", "outline", 3, 8), S.rect(16, 12, 51, 44, "#efe4ff", "outline", 2, 4),
                                 S.rect(16, 64, 51, 44, "#efe4ff", "outline", 2, 4), icon("HERB", 41.5, 34, 30), icon("MUSHROOM", 41.5, 86, 30)])
png(P + "mg_bg_item4", 136, 87, [S.rect(4, 4, 128, 79, "white", "outline", 3, 8), S.rect(12, 12, 112, 63, "#fff6e6", None, 0, 4),
                                 icon("ALEMBIC", 40, 44, 40), S.path("M 70 30 L 110 30 M 70 44 L 104 44 M 70 58 L 112 58", None, "stone", 4)])


# ---- the board ----
png(P + "mg_board", 170, 108, [S.rect(3, 3, 164, 102, "wood", "outline", 3, 8), S.rect(11, 11, 148, 86, "#3f6b52", None, 0, 4),
                               S.path("M 20 30 q 20 -10 40 0 M 20 80 q 30 8 60 0", None, "white", 2, 0.35)])
png(P + "mg_chalk", 7, 20, [S.rect(1, 1, 5, 18, "white", "outline", 1, 2)])
png(P + "mg_board_tube_color", 13, 25, [S.rect(2, 2, 9, 21, "white", "outline", 1.5, 4.5), S.rect(3.5, 10, 6, 12, "white", None, 0, 3)])
for n, what in LABELS.items():
    png(P + "mg_board_label%d" % n, 40, 33, [S.group(icon(what, 20, 16.5, 28), opacity=0.9),
                                            S.rect(3, 2, 34, 29, None, "white", 1.5, 6, 0.6)])


# ---- the tubes' closet ----
png(P + "mg_closet", 240, 117, [S.rect(2, 2, 236, 113, "#b89af0", "outline", 3, 10), S.rect(6, 14, 228, 91, "#efe4ff", "outline", 2, 4),
                                S.rect(6, 86, 228, 8, "wood", "outline", 2, 2)])
png(P + "mg_closet_glass", 232, 85, [S.rect(2, 2, 228, 81, GLASS, "#7fb6d6", 2.5, 6, ), S.path("M 20 6 L 44 6 L 24 80 L 8 80 Z", "white", None, 0, 0.45)])
mask(P + "mg_closet_mask", 240, 117, [S.rect(4, 16, 232, 85, "#ffffff", None, 0, 4)])
# The tube's glass is see-through: the coloured liquid behind it (drawn by the game) shows.
png(P + "mg_tube", 30, 60, [S.path("M 5 4 L 25 4 L 25 48 A 10 10 0 0 1 5 48 Z", GLASS, "outline", 2, 0.3),
                            S.path("M 5 4 L 25 4 L 25 48 A 10 10 0 0 1 5 48 Z", None, "outline", 2),
                            S.rect(3, 2, 24, 5, "white", "outline", 1.5, 2),
                            S.rect(8, 10, 3, 34, "white", None, 0, 1.5, 0.8)])
mask(P + "mg_tube_mask", 30, 60, [S.rect(4, 5, 22, 54, "#ffffff", None, 0, 10)])
png(P + "mg_machine_hand_handle", 13, 15, [S.rect(2, 2, 9, 11, "#9bb0c8", "outline", 1.5, 3)])
strip(P + "emptying", 26, 50, [[S.rect(7, 6 + k * 3.6, 12, 40 - k * 3.6, "white", None, 0, 5)] for k in range(12)])
strip(P + "pouring", 16, 60, [[S.rect(5, 0, 6, 60, "white", None, 0, 3, 0.9), S.circle(8, (15 * k) % 60, 2, "white", None, 0)] for k in range(4)])


# ---- ingredients: the tree, the jar and the plate ----
# The tree's items stand on the tips of its two branches, where the game sets their pivots: the left
# tip at (2.3, -33.7) from the picture's middle, the right ones from (22, -34) up to (24, -42), where
# the right branch ends. The foliage stays below the tips, so each fruit is seen sitting on its twig.
TREE_LEFT_TIP, TREE_RIGHT_TIP = (30.5 + 2.3, 42.5 - 33.7), (30.5 + 24, 42.5 - 41.5)
BRANCHES = "M 30.5 62 Q 26 36 %g %g M 30.5 54 Q 44 40 %g %g" % (TREE_LEFT_TIP + TREE_RIGHT_TIP)
png(BG + "mg_tree", 61, 85, [S.rect(27, 50, 7, 33, "wood_dark", "outline", 2, 2),
                             S.circle(20, 40, 14, "green", "outline", 2.5), S.circle(41, 38, 14, "green", "outline", 2.5),
                             S.circle(30.5, 26, 14, "green", "outline", 2.5), S.circle(45, 22, 9, "green", "outline", 2),
                             S.circle(30.5, 38, 14, "green", None, 0), S.path(BRANCHES, None, "outline", 6.5),
                             S.path(BRANCHES, None, "wood_dark", 3.5)])
png(BG + "mg_tree_shadow", 55, 23, shadow(55, 23))
TREE = [("CHERRIES", 30, 40), ("PEAR", 27, 40), ("TANGERINE", 35, 35), ("RED APPLE", 28, 29), ("LEMON", 24, 32),
        ("PEACH", 27, 40), ("KIWIFRUIT", 36, 27), ("GRAPES", 28, 28)]
for n, (what, w, h) in enumerate(TREE, 1):
    # the fruit's foot on the pivot the game gives it, nine tenths down its picture
    png(BG + "mg_tree_item%d" % n, w, h, [icon(what, w / 2, 0.9 * h - min(w, h) / 2, min(w, h))])
png(BG + "mg_jar_bg", 103, 98, [S.rect(10, 16, 83, 80, "#d7f0ff", "#7fb6d6", 2.5, 18)])
png(BG + "mg_jar_fg", 103, 98, [S.path("M 10 30 Q 10 16 28 16 L 75 16 Q 93 16 93 30 L 93 80 Q 93 96 75 96 L 28 96 Q 10 96 10 80 Z M 16 34 L 16 80 Q 16 90 28 90 L 75 90 Q 87 90 87 80 L 87 34 Z",
                                       "#bfe6ff", "outline", 2.5), S.rect(20, 4, 63, 14, "wood", "outline", 2.5, 4),
                                S.path("M 22 30 L 30 30 L 24 80 L 20 80 Z", "white", None, 0, 0.5)])
JAR = [("SNAIL", 43, 50), ("HONEY POT", 47, 46), ("SPIDER", 46, 43), ("WORM", 51, 32), ("FROG FACE", 46, 43), ("FEATHER", 55, 34)]
for n, (what, w, h) in enumerate(JAR, 1):
    png(BG + "mg_jar_item%d" % n, w, h, [icon(what, w / 2, h / 2, min(w, h))])
png(BG + "mg_plate", 133, 66, [S.ellipse(66.5, 33, 63, 26, "white", "outline", 3), S.ellipse(66.5, 33, 46, 17, "#f2f6fa", None, 0)])
png(BG + "mg_plate_shadow", 133, 45, shadow(133, 45))
png(BG + "mg_plate_shadow1", 50, 19, shadow(50, 19))
png(BG + "mg_plate_shadow2", 43, 23, shadow(43, 23))
PLATE = [("MUSHROOM", 48, 35), ("GARLIC", 58, 27), ("ONION", 49, 36), ("HOT PEPPER", 43, 41), ("SALT SHAKER", 58, 36), ("HERB", 36, 41)]
for n, (what, w, h) in enumerate(PLATE, 1):
    png(BG + "mg_plate_item%d" % n, w, h, [icon(what, w / 2, h / 2, min(w, h))])


# ---- the burner, the pot, its pipe and streams ----
png(P + "mg_burner", 152, 102, [S.path("M 20 100 L 36 30 L 116 30 L 132 100", None, "#5a5060", 8), S.rect(26, 20, 100, 16, "#7b8a9e", "outline", 3, 6),
                                S.ellipse(76, 28, 30, 6, "#3a2e40", None, 0)])
png(P + "mg_burner_shadow", 150, 90, shadow(150, 90, 0.18))
png(P + "mg_burner_flame", 8, 10, [S.path("M 4 0 C 7 4 8 6 8 7 A 4 3 0 0 1 0 7 C 0 6 1 4 4 0 Z", "orange", None, 0),
                                   S.path("M 4 4 C 5 6 6 7 6 8 A 2 2 0 0 1 2 8 C 2 7 3 6 4 4 Z", "lemon", None, 0)])
png(P + "mg_burner_flame_glow", 13, 13, [S.circle(6.5, 6.5, 6, "orange", None, 0, 0.4)])
png(P + "mg_burner_glow", 93, 50, [S.ellipse(46.5, 25, 45, 24, "orange", None, 0, 0.22), S.ellipse(46.5, 25, 28, 14, "sun", None, 0, 0.25)])
png(P + "mg_cooking_pot_bg", 120, 110, [S.ellipse(60, 26, 54, 14, "#5a5060", "outline", 3)])
# The pot's front wall is smoked glass: the brew shows through it from the first pour, not only once it reaches the mouth.
POT_WALL = "M 6 26 Q 8 104 60 106 Q 112 104 114 26 Q 112 40 60 40 Q 8 40 6 26 Z"
png(P + "mg_cooking_pot_fg", 120, 110, [S.path(POT_WALL, "#6b7a8f", None, 0, 0.45), S.path(POT_WALL, None, "outline", 3.5),
                                        S.ellipse(60, 26, 54, 14, None, "outline", 3.5), S.rect(-2, 40, 12, 8, "#6b7a8f", "outline", 2, 3),
                                        S.rect(110, 40, 12, 8, "#6b7a8f", "outline", 2, 3), S.path("M 22 60 Q 30 86 52 94", None, "white", 4, 0.35)])
# The liquid shows only inside the pot: its mouth and its body, just within the front picture's outline (the
# mask lies 60 lower than the pot's pictures).
mask(P + "cooking_pot_mask", 120, 170, [S.ellipse(60, 86, 52, 12, "#ffffff", None, 0),
                                        S.path("M 8 86 Q 10 162 60 164 Q 110 162 112 86 Z", "#ffffff", None, 0)])
mask(P + "mg_cooking_pot_mask4", 80, 216, [S.rect(0, 0, 80, 216, "#ffffff", None, 0, 6)])
# the liquid's surface: the colour one is tinted to the potion
png(P + "mg_cooking_pot_potion_top_color", 111, 20, [S.ellipse(55.5, 10, 53, 9, "white", None, 0)])
png(P + "mg_cooking_pot_potion_top", 111, 20, [S.ellipse(55.5, 10, 53, 9, None, "white", 2, 0.6), S.ellipse(40, 8, 12, 3, "white", None, 0, 0.5),
                                               S.circle(74, 10, 3, "white", None, 0, 0.6)])
png(P + "mg_cooking_pot_element1", 33, 75, [S.rect(13, 4, 7, 70, "#9bb0c8", "outline", 2, 3), S.rect(4, 66, 25, 8, "#9bb0c8", "outline", 2, 3)])
png(P + "mg_cooking_pot_element2", 60, 123, [S.rect(26, 10, 8, 110, "#9bb0c8", "outline", 2, 3), S.rect(6, 112, 48, 10, "#9bb0c8", "outline", 2, 4),
                                             S.rect(10, 4, 40, 10, "#9bb0c8", "outline", 2, 4)])
png(P + "mg_cookig_pot_element3", 25, 20, [S.rect(2, 4, 21, 12, "#9bb0c8", "outline", 2, 4)])
# The pipe: a glass tube from the pot's rim (its picture's left end) over to the nozzle above the
# bottle's neck, and the brew running along it. The game lays both stream sheets centred on the
# tube's picture, "pipe" at twice its size (64 x 48 frames) and "end" at its own (128 x 96).
PIPE = [(10, 10), (122.5, 10), (122.5, 58)]  # the tube's curve, a quadratic, in its 135 x 98 picture


def pipe_part(t0, t1, scale):
    """The tube's curve from t0 to t1 (0 at the pot, 1 at the nozzle) in a stream frame laid
    centred on the tube at `scale`, as a path."""
    def at(t):
        (ax, ay), (bx, by), (cx, cy) = PIPE
        u = 1 - t
        return (u * u * ax + 2 * u * t * bx + t * t * cx, u * u * ay + 2 * u * t * by + t * t * cy)

    def lerp(p, q, t):
        return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)

    # The control point of the part: where the tangents at its ends meet.
    a, c = at(t0), at(t1)
    b = lerp(a, lerp(PIPE[1], PIPE[2], t0), (t1 - t0) / (1 - t0)) if t0 < 1 else c

    def frame(p):  # both sheets' frames cover 128 x 96 points about the tube's centre
        return ((p[0] - (135 - 128) / 2) / scale, (p[1] - (98 - 96) / 2) / scale)

    (ax, ay), (bx, by), (cx, cy) = frame(a), frame(b), frame(c)
    return "M %g %g Q %g %g %g %g" % (ax, ay, bx, by, cx, cy)


curve = "M %g %g Q %g %g %g %g" % (PIPE[0] + PIPE[1] + PIPE[2])
png(P + "mg_cooking_pot_pipe_fg", 135, 98, [S.path(curve, None, "#7fb6d6", 15, 0.55), S.path(curve, None, GLASS, 11, 0.35),
                                            S.path("M 14 7 Q 119 7 119.5 54", None, "white", 2, 0.8)])
# The brew runs in along the tube in ten frames, and its tail drains out in six, the last empty.
strip(P + "pipe", 64, 48, [[S.path(pipe_part(0, (k + 1) / 10.0, 2), None, "white", 4)] for k in range(10)])
strip(P + "end", 128, 96, [[S.path(pipe_part(k / 5.0, 1, 1), None, "white", 8)] if k < 5 else [] for k in range(6)])
png(P + "mg_table_pad", 220, 87, [S.ellipse(110, 50, 106, 34, "#c9d3de", "outline", 3), S.ellipse(110, 46, 90, 26, "#e1e7ee", None, 0)])
png(P + "mg_particle_bubble", 65, 65, [S.circle(32.5, 32.5, 28, "white", "white", 3, 0.35), S.circle(22, 22, 7, "white", None, 0, 0.8)])
png(P + "mg_particle_burst", 65, 65, [S.group(S.line(32.5, 6, 32.5, 16, "white", 4), "rotate(%d 32.5 32.5)" % (k * 45)) for k in range(8)])


# ---- the bottles ----
def smooth(points):
    """A smooth path (Catmull-Rom as cubic curves) through points, from the current point on."""
    out = []
    for i in range(len(points) - 1):
        p0, p1, p2 = points[max(i - 1, 0)], points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C %g %g %g %g %g %g" % (c1 + c2 + p2))
    return " ".join(out)


# The curing potions' flask widens from its neck as the rising surface does: the game
# draws the surface as an ellipse whose width and height follow the level, and its ends
# lie on these walls (half-widths at heights of the 83-high picture), so no surface
# shows past the glass.
CONE_WALL = [(8, 24), (12, 28.5), (16, 35.25), (20, 40.8), (24, 48), (28, 56.9), (32, 67.5), (32, 76)]


def outline(heal):
    w = 75 if heal else 68
    if heal:
        return "M %g 4 L %g 4 L %g 24 Q %g 30 %g 52 Q %g 80 %g 80 Q 4 80 4 52 Q 4 30 %g 24 Z" % (
            w / 2 - 9, w / 2 + 9, w / 2 + 9, w - 4, w - 4, w - 4, w / 2, w / 2 - 9)
    c = w / 2
    right = [(c + h, y) for h, y in CONE_WALL]
    left = [(c - h, y) for h, y in reversed(CONE_WALL)]
    return "M %g 4 L %g 4 L %g 24 %s Q %g 81 %g 81 L %g 81 Q %g 81 %g 76 %s Z" % (
        c - 8, c + 8, c + 8, smooth(right), c + 32, c + 27, c - 27, c - 32, c - 32, smooth(left))


def bottle(heal, front):
    w = 75 if heal else 68
    shape = outline(heal)
    if front:
        return [S.path(shape, GLASS, "outline", 3, ), S.path(shape, None, "outline", 3),
                S.path("M %g 32 Q %g 40 %g 62" % (w * 0.26, w * 0.16, w * 0.2), None, "white", 5, 0.7)]
    return [S.path(shape, "#f4fbff", None, 0)]


for heal in (True, False):
    kind = "heal" if heal else "sick"
    w = 75 if heal else 68
    png(P + "mg_potion_bottle_%s_bg" % kind, w, 83, bottle(heal, False))
    # The glass is thin: the potion shows through it in its own colour.
    png(P + "mg_potion_bottle_%s_fg" % kind, w, 83, [S.group(bottle(heal, True), opacity=0.3)] + [bottle(heal, True)[1]])
png(P + "mg_potion_bottle_heal_shadow", 58, 25, shadow(58, 25))
png(P + "mg_potion_bottle_sick_shadow", 73, 31, shadow(73, 31))
mask(P + "mg_potion_bottle_heal_mask_rectangle", 70, 64, [S.rect(0, 0, 70, 64, "#ffffff", None, 0, 2)])
# Each fill is the inside of its bottle (the heal potion's round one, the others' flask), as the
# 66 x 50 liquid sits in it (its middle 14 below the bottle's), so no liquid shows past the glass.
INSIDE = {kind: (outline(heal), -((75 if heal else 68) - 66) / 2) for kind, heal in (("heal", True), ("sick", False))}
for n, c in FILLS.items():
    kind = "heal" if n == 6 else "sick"
    clip = ('<clipPath id="inside_%s"><path d="%s" transform="translate(33 25) scale(0.93) translate(-33 -25) '
            'translate(%g -30.5)"/></clipPath>' % ((kind,) + INSIDE[kind]))
    png(P + "mg_potion_fill%d" % n, 66, 50, [clip, '<g clip-path="url(#inside_%s)">' % kind,
                                            S.rect(0, 0, 66, 50, c, None, 0, 0), S.rect(0, 0, 66, 6, S.lighter(c, 0.3), None, 0, 0),
                                            S.circle(20, 24, 4, "white", None, 0, 0.5), S.circle(44, 34, 3, "white", None, 0, 0.5),
                                            "</g>"])
for n, what in LABELS.items():
    png(P + "mg_label%d" % n, 25, 25, [S.circle(12.5, 12.5, 11, "white", "outline", 1.5), icon(what, 12.5, 12.5, 15)])
png(P + "mg_bottle_cork", 24, 20, [S.path("M 4 2 L 20 2 L 18 18 L 6 18 Z", "wood", "outline", 2)])
png(P + "mg_bottle_cap", 24, 20, [S.rect(2, 2, 20, 16, "red", "outline", 2, 4), S.line(6, 6, 6, 14, "white", 1.5, 0.6)])
png(P + "mg_back_button_base", 60, 50, [S.rect(3, 10, 54, 36, "#9bb0c8", "outline", 2.5, 12)])
png(P + "mg_start_button2", 30, 30, [S.circle(15, 15, 13, "grey", "outline", 2), S.polygon([(11, 8), (22, 15), (11, 22)], "white", None, 0)])
png(P + "mg_start_button3", 50, 45, [S.circle(25, 22.5, 21, "green", "outline", 2.5), S.circle(25, 22.5, 21, "lemon", None, 0, 0.2),
                                     S.polygon([(19, 12), (35, 22.5), (19, 33)], "white", None, 0)])
