"""The places round the town: the shops and buildings, the minigame places, the
sea and its shore, the island, the cow's pen and the cow, the rat's house, the
grill, the street light, the decorations and the portal. A place shown as one
picture is named after its id and drawn on a 60 x 60 grid, scaled to the size
its layout in the town's data gives it (60 x 60 where it has none); the others
are drawn at the sizes of their layouts and skeleton files."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

# inputs: assets/images/zorarerar/objects assets/images/zorarerar/shops/clothes_1.json assets/images/zorarerar/dont_disturb/do_not_disturb_skeleton.json

Z = "images/zorarerar/"
O = Z + "objects/"


def sheet(rel, frames):
    """Frames drawn into the sheet its module describes."""
    mod = S.load_json(rel + ".json")["sheet"]
    body = [S.group(f, "translate(%g %g)" % (r["x"], r["y"])) for f, r in zip(frames, mod["frames"])]
    S.picture(rel, mod["sheetContentWidth"], mod["sheetContentHeight"], body)


# ---- a little building of the 60 x 60 places ----
def building(wall, roof, sign, awning=None, w=60, h=60, sign_fill="white"):
    x0, x1, top = 7, w - 7, 22
    body = [S.rect(x0, top, x1 - x0, h - top - 2, wall, "outline", 2, 4),
            S.path("M %g %g L %g 6 L %g %g Z" % (x0 - 4, top + 2, w / 2, x1 + 4, top + 2), roof, "outline", 2),
            S.rect(w / 2 - 6, h - 18, 12, 16, S.darker(wall, 0.3), "outline", 1.5, 3),
            S.rect(x0 + 4, top + 14, 10, 10, "sky", "outline", 1.5, 2), S.rect(x1 - 14, top + 14, 10, 10, "sky", "outline", 1.5, 2)]
    if awning:
        for k in range(5):
            c = awning if k % 2 == 0 else "white"
            xa = x0 + k * (x1 - x0) / 5
            body.append(S.path("M %g %g L %g %g L %g %g Q %g %g %g %g Z" % (xa, top + 8, xa + (x1 - x0) / 5, top + 8,
                                                                      xa + (x1 - x0) / 5, top + 12, xa + (x1 - x0) / 10, top + 16, xa, top + 12),
                                c, "outline", 1))
    body += [S.circle(w / 2, top - 1, 9, sign_fill, "outline", 1.5), S.emoji_at(sign, w / 2, top - 1, 13)]
    return body


def far(fragment, w=60, h=60):
    """A building far off behind the town: paler and without outline weight."""
    return [S.group(fragment, opacity=0.75)]


# The sea the boat floats on: a piece stands SEA_ABOVE points above the circle's
# edge (the sea out to the horizon) and hangs SEA_BELOW below it, over the
# ground's grass and road, so that the water lies in front of the land
# (the layout anchors it at SEA_ABOVE / SEA_H).
SEA_ABOVE, SEA_BELOW = 60, 140
SEA_H = SEA_ABOVE + SEA_BELOW


def sea_piece(w=72):
    y0 = SEA_ABOVE
    crest = "M -2 %g " % (y0 - 4) + " ".join("q 6 -7 12 0" for _ in range(int(w / 12) + 1))
    return [S.rect(-2, 6, w + 4, SEA_H - 6, S.gradient("#9edcfa", "#2f86cf"), None, 0, 0),
            S.path("M -2 10 " + " ".join("q 6 -7 12 0" for _ in range(int(w / 12) + 1)) + " L %g 18 L -2 18 Z" % (w + 4),
                   "#d2f1ff", "#3f9ee0", 1.5),
            S.path(crest, None, "white", 2, 0.7),
            S.path("M 10 %g q 5 -4 10 0 M 44 %g q 5 -4 10 0 M 24 %g q 5 -4 10 0 M 50 %g q 5 -4 10 0"
                   % (y0 + 30, y0 + 52, y0 + 84, y0 + 112), None, "white", 1.5, 0.8),
            S.path("M 14 %g q 4 -3 8 0 M 38 %g q 4 -3 8 0" % (y0 - 26, y0 - 14), None, "white", 1.2, 0.7)]


# The ground's bands (scripts/pictures/town.py, w_world) at their depths below a
# shore piece's foot, which stands 2 above the circle's edge, for the land side of
# the piece: it turns with the circle, and the bands are rings round the same
# centre, so they meet the ground's at every angle.
GROUND_BANDS = ((2, 12, ("#9be07a", "#98de79")), (12, 52, ("#8ad46f", "#8ad46f")), (52, 100, ("#f7dfa8", "#f2d497")),
                (100, SEA_BELOW, ("#7fcc66", "#63bb59")))


# A shore piece is SHORE_W wide round its place's angle: the land it shows reaches
# SHORE_LAND points past that angle along the road (about 4 degrees of the circle, past the
# last spot the pet may stand on, 2 degrees on, and under the hospital standing there);
# nearer the viewer the beach curves back, so that a boat just off the shore floats on water.
WORLD_R = 988
SHORE_W, SHORE_LAND = 240, 68


def ring(cx, cy, r0, r1, x0, x1):
    """The band between the circles of radii r0 > r1 round (cx, cy), from x0 to x1."""
    def y(r, x):
        return cy - math.sqrt(max(0.0, r * r - (x - cx) ** 2))
    return "M %g %g A %g %g 0 0 1 %g %g L %g %g A %g %g 0 0 0 %g %g Z" % (
        x0, y(r0, x0), r0, r0, x1, y(r0, x1), x1, y(r1, x1), r1, r1, x0, y(r1, x0))


def arc_y(cx, cy, r, x):
    return cy - math.sqrt(max(0.0, r * r - (x - cx) ** 2))


def along(cx, cy, r, x0, x1, step=6):
    """Line segments along the circle of radius r from x0 to x1."""
    n = max(1, int(abs(x1 - x0) / step))
    return " ".join("L %g %g" % (x0 + (x1 - x0) * k / n, arc_y(cx, cy, r, x0 + (x1 - x0) * k / n)) for k in range(n + 1))


def shore_piece(left, w=SHORE_W):
    """Land on the left (the left shore), a sandy beach, the sea on the right. Whatever follows
    the circle is drawn round its centre: the piece is wide enough for a flat drawing to part
    from the ground and the sea pieces beside it."""
    y0 = SEA_ABOVE
    mid = w / 2
    # The world's centre (the piece's foot stands 2 above the circle's edge) and the ground
    # picture's, which lies 2 lower; the sea pieces' horizon is 54 above their foot.
    wy, gy = y0 + 2 + WORLD_R, y0 + 4 + WORLD_R
    horizon = WORLD_R + 54
    top_x, low_x = mid + SHORE_LAND, mid - 4

    def coast_line(dx=0):
        """The beach line from the ground line along the road's end and back under it."""
        return "M %g %g C %g %g %g %g %g %g Q %g %g %g %g L %g %g" % (
            top_x + dx, y0 + 2, top_x + 8 + dx, y0 + 40, top_x + 10 + dx, y0 + 70, top_x + 6 + dx, y0 + 86,
            top_x - 8 + dx, y0 + 98, low_x + dx, y0 + 104, low_x - 4 + dx, SEA_H + 2)

    sea = S.gradient("#9edcfa", "#2f86cf")
    # Above the ground line the sea runs out to the horizon behind a far coast that comes
    # down to the land, so no edge of water stands over the hills; the coast reaches the
    # horizon before the first sea piece behind it begins (2 degrees before the place).
    hx = mid - 36
    far = "M %g %g Q %g %g %g %g" % (mid - 86, y0 + 4, mid - 50, y0 - 4, hx, arc_y(mid, wy, horizon, hx))
    # Right of the coast's top the water runs on above the land to where the first sea piece
    # behind the shore begins (4 degrees on, its left end 33 points past the place), so no
    # hill shows between the far coast and that piece; below the ground line the land covers
    # it (the gradient spans the same height as the sea pieces').
    edge = mid - 34
    far_end = mid + 36
    body = [S.path(far + " " + along(mid, wy, horizon, hx, edge) + " L %g %g L %g %g Z" % (edge, SEA_H, mid - 86, SEA_H),
                   sea, None, 0),
            S.path("M %g %g %s L %g %g L %g %g Z" % (edge, arc_y(mid, wy, horizon, edge) + 1,
                                                   along(mid, wy, horizon, edge, far_end), far_end, SEA_H, edge, SEA_H),
                   sea, None, 0),
            S.path("M %g %g %s" % (hx, arc_y(mid, wy, horizon - 8, hx), along(mid, wy, horizon - 8, hx, far_end)),
                   None, "#d2f1ff", 7)]
    # The far coast has no sand line of its own: drawn on the curve, it stood as a pale arc in
    # the sky over the hills wherever the sea beneath it ended.
    # The land, as rings round the ground's centre that meet its bands at every angle, cut by
    # the beach line.
    coast = coast_line()
    land_clip = "shore_land_%d" % (1 if left else 2)
    body.append('<clipPath id="%s"><path d="M -4 %g L %g %g %s L -4 %g Z"/></clipPath>'
                % (land_clip, y0 - 12, top_x, y0 - 12, coast_line().replace("M", "L", 1), SEA_H + 4))

    def r(depth):
        return WORLD_R + 2 - depth

    bands = [S.path(ring(mid, gy, r(top), r(min(bottom, SEA_BELOW + 20)), -4, top_x + 24), S.gradient(c0, c1), None, 0)
             for top, bottom, (c0, c1) in GROUND_BANDS]
    edges = [S.path("M -4 %g %s" % (arc_y(mid, gy, r(d), -4), along(mid, gy, r(d), -4, top_x + 24)), None, "outline", 2)
             for d in (52, 100)]
    # Towards the water the grass rises a little, so that what stands by the shore (the
    # hospital, 3 above the circle) has ground under it and no sea shows beneath.
    def rise(x):
        k = min(1.0, max(0.0, (x - (mid - 75)) / 45))
        return 9 * k * k * (3 - 2 * k)

    n = 60
    xs = [-4 + (top_x + 24 + 4) * i / n for i in range(n + 1)]
    top_edge = " ".join("L %g %g" % (x, arc_y(mid, gy, r(2), x) - rise(x)) for x in xs)
    bands[0] = S.path("M -4 %g %s %s Z" % (arc_y(mid, gy, r(2), -4), top_edge, along(mid, gy, r(12), top_x + 24, -4)),
                      S.gradient(*GROUND_BANDS[0][2]), None, 0)
    edges.append(S.path("M -4 %g %s" % (arc_y(mid, gy, r(2), -4), top_edge), None, "outline", S.LINE))
    body.append('<g clip-path="url(#%s)">%s</g>' % (land_clip, "".join(bands + edges)))
    # The beach: a strip of sand along the coast, with foam where the water meets it.
    sand = coast_line(12)
    body.append(S.path(coast_line(6), None, "#f7dfa0", 12))
    body.append(S.path(sand, None, "white", 3, 0.85))
    body.append(S.path(coast, None, "outline", 2))
    body.append(S.path("M %g %g q 3 -2 6 0 M %g %g q 3 -2 6 0" % (top_x + 8, y0 + 30, top_x + 12, y0 + 70), None,
                       S.darker("#f7dfa0", 0.2), 1.2))
    return [S.group(body, None if left else "translate(%g 0) scale(-1 1)" % w)]


def tnt():
    return [S.rect(12, 26, 36, 32, "red", "outline", 2, 4), S.rect(12, 36, 36, 12, "#fff0c8", "outline", 1.5, 0),
            S.emoji_at("FIRECRACKER", 30, 42, 11), S.rect(27, 12, 6, 15, "grey", "outline", 1.5, 1),
            S.rect(18, 7, 24, 6, "#5a5060", "outline", 1.5, 3)]


def ballsort():
    body = [S.rect(4, 50, 52, 8, "wood", "outline", 2, 3)]
    cols = [("red", "blue", "sun"), ("green", "red", "blue"), ("sun", "green", "red")]
    for i, balls in enumerate(cols):
        x = 12 + i * 18
        body.append(S.rect(x - 7, 8, 14, 44, "white", "outline", 1.5, 7, ))
        for k, c in enumerate(balls):
            body.append(S.circle(x, 44 - k * 12, 5.5, c, "outline", 1))
        body.append(S.rect(x - 5, 10, 3, 30, "white", None, 0, 1.5, 0.8))
    return body


def goal():
    body = [S.path("M 6 58 L 6 14 L 54 14 L 54 58", None, "white", 5), S.path("M 6 58 L 6 14 L 54 14 L 54 58", None, "outline", 1.5)]
    for x in range(12, 54, 7):
        body.append(S.line(x, 16, x, 58, "grey", 0.8))
    for y in range(20, 58, 7):
        body.append(S.line(8, y, 52, y, "grey", 0.8))
    return body


def basket():
    return [S.rect(27, 22, 6, 36, "grey", "outline", 1.5, 2), S.rect(14, 6, 32, 22, "white", "outline", 2, 3),
            S.rect(24, 12, 12, 9, None, "red", 1.5, 1), S.ellipse(30, 28, 9, 3, None, "coral", 2.5),
            S.path("M 22 28 L 25 38 L 35 38 L 38 28", None, "white", 1.2)]


# The balls are parts of their own, drawn beside the hoop and in the goal at the
# layouts' size, so that a touch can throw them.
S.picture(O + "basket_ball", 24, 24, [S.circle(12, 12, 10.5, "orange", "outline", 2.5),
                                      S.path("M 1.5 12 L 22.5 12 M 12 1.5 L 12 22.5", None, "outline", 1.7)])
S.picture(O + "goal_ball", 26, 26, [S.emoji_at("SOCCER BALL", 13, 13, 26)])


def launchpad():
    return [S.rect(8, 50, 44, 8, "grey", "outline", 2, 3), S.path("M 14 50 L 20 40 L 40 40 L 46 50", "stone", "outline", 2),
            S.group(S.emoji_at("ROCKET", 30, 24, 34), "rotate(-45 30 24)")]


def lake():
    return [S.ellipse(30, 46, 28, 12, "#6cc4f2", "outline", 2), S.ellipse(22, 43, 10, 3, "white", None, 0, 0.5),
            S.emoji_at("TROPICAL FISH", 32, 28, 20), S.path("M 20 40 q 3 -6 6 -2 M 40 40 q 3 -5 5 -1", None, "white", 1.5)]


def fountain():
    return [S.ellipse(30, 52, 27, 7, "#cdd6e0", "outline", 2), S.ellipse(30, 50, 22, 4, "#8fd3ff", None, 0),
            S.rect(27, 26, 6, 24, "stone", "outline", 1.5, 2), S.ellipse(30, 26, 12, 4, "stone", "outline", 1.5),
            S.path("M 30 22 Q 20 6 10 46 M 30 22 Q 40 6 50 46 M 30 22 L 30 8", None, "#5ab8f0", 2.5),
            S.circle(30, 8, 3, "#bfe6ff", None, 0)]


def bench():
    return [S.rect(8, 30, 44, 6, "wood", "outline", 1.5, 2), S.rect(8, 20, 44, 6, "wood", "outline", 1.5, 2),
            S.rect(8, 38, 44, 6, "wood_dark", "outline", 1.5, 2), S.rect(12, 44, 4, 14, "grey", "outline", 1, 1),
            S.rect(44, 44, 4, 14, "grey", "outline", 1, 1)]


def bush(c="green"):
    return [S.circle(20, 44, 14, c, "outline", 2), S.circle(40, 44, 14, c, "outline", 2), S.circle(30, 34, 15, c, "outline", 2),
            S.rect(8, 44, 44, 14, c, None, 0, 7), S.path("M 8 58 L 52 58", None, "outline", 2),
            S.circle(22, 36, 2.5, "pink", None, 0), S.circle(38, 40, 2.5, "pink", None, 0), S.circle(30, 28, 2.5, "lemon", None, 0)]


def flowers(*names):
    n = len(names)
    body = []
    for i, name in enumerate(names):
        x = 60 * (i + 0.5) / n
        body += [S.path("M %g 58 L %g 32" % (x, x), None, "leaf", 2), S.emoji_at(name, x, 28, 22)]
    return body


def trees(*names):
    n = len(names)
    return [S.emoji_at(name, 60 * (i + 0.5) / n, 34 if i % 2 == 0 else 38, 50 if i % 2 == 0 else 40) for i, name in enumerate(names)]


def board():
    return [S.rect(12, 30, 5, 28, "wood_dark", "outline", 1.5, 1), S.rect(43, 30, 5, 28, "wood_dark", "outline", 1.5, 1),
            S.rect(4, 8, 52, 32, "wood", "outline", 2, 5), S.rect(8, 12, 44, 24, "cream", None, 0, 3),
            S.emoji_at("TROPHY", 22, 24, 18), S.emoji_at("CALENDAR", 40, 24, 16)]


def friend_sign():
    return [S.rect(27, 24, 6, 34, "wood_dark", "outline", 1.5, 1),
            S.path("M 6 8 L 46 8 L 56 18 L 46 28 L 6 28 Z", "wood", "outline", 2), S.emoji_at("HEART WITH RIBBON", 24, 18, 16)]


def hospital():
    return [S.rect(6, 18, 48, 40, "white", "outline", 2, 4), S.rect(18, 8, 24, 14, "white", "outline", 2, 3),
            S.rect(26, 10, 8, 10, "red", None, 0, 1), S.rect(25, 12, 10, 6, "red", None, 0, 1),
            S.rect(25, 42, 10, 16, "sky", "outline", 1.5, 2)] + \
        [S.rect(10 + 11 * i, 26, 7, 7, "sky", "outline", 1, 1.5) for i in range(4)] + \
        [S.rect(10 + 11 * i, 34, 7, 5, "sky", "outline", 1, 1.5) for i in (0, 3)]


def bank():
    body = [S.polygon([(4, 20), (30, 6), (56, 20)], "cream", "outline", 2), S.rect(6, 50, 48, 8, "cream", "outline", 2, 2)]
    for x in (10, 22, 34, 46):
        body.append(S.rect(x, 22, 5, 28, "white", "outline", 1.5, 1))
    body.append(S.emoji_at("COIN", 30, 14, 9))
    return body


def sea_rocks():
    # Stands in the sea, over its tiles: the rocks with foam round their feet.
    return [S.emoji_at("ROCK", 22, 38, 34), S.emoji_at("ROCK", 42, 44, 24),
            S.path("M 4 54 q 6 -5 12 0 t 12 0 t 12 0 t 12 0 t 8 0", None, "white", 2.5, 0.9)]


def circus():
    return [S.emoji_at("CIRCUS TENT", 30, 32, 56)]


SINGLE = {
    "visit_friend_sign": friend_sign,
    "spa": lambda: building("lilac", "violet", "LOTUS", "pink"),
    "spa_flowers": lambda: flowers("HIBISCUS", "BLOSSOM", "TULIP", "CHERRY BLOSSOM"),
    "city_hairdresser": lambda: far(building("#f4d7ea", "#e5b3cf", "BLACK SCISSORS")),
    "city_hospital": lambda: far(hospital()),
    "hospital": hospital,
    "sea_far": lambda: [],  # the shore piece beside it draws the sea beyond the land
    "sea_rocks": sea_rocks,
    "fireworks_holder": lambda: [],  # only holds the fireworks' particles
    "fountain": fountain,
    "tnt": tnt,
    "launchpad": launchpad,
    "lake": lake,
    "basket": basket,
    "goal": goal,
    "ballsort": ballsort,
    "circus": circus,
    "bank": bank,
    "daily_challenge": board,
    "forest": lambda: trees("DECIDUOUS TREE", "EVERGREEN TREE"),
    "volcano": lambda: [S.emoji_at("VOLCANO", 30, 32, 58)],
    "decor_01": bench,
    "decor_04": lambda: flowers("TULIP", "TULIP", "ROSE"),
    "decor_05": lambda: [S.emoji_at("MUSHROOM", 22, 44, 24), S.emoji_at("MUSHROOM", 40, 48, 18)],
    "decor_06": bush,
    "decor_11": lambda: [S.emoji_at("OPEN MAILBOX WITH RAISED FLAG", 30, 38, 40)],
    "decor_12": lambda: [S.emoji_at("ROCK", 30, 44, 34)],
    "decor_13": lambda: [S.emoji_at("CACTUS", 30, 36, 44)],
    "decor_14": lambda: flowers("SUNFLOWER", "SUNFLOWER"),
    "decor_21": lambda: [S.emoji_at("PALM TREE", 30, 32, 56)],
    "decor_27": lambda: [S.emoji_at("FOUR LEAF CLOVER", 20, 46, 20), S.emoji_at("HERB", 40, 44, 24)],
    "back_decor_02": lambda: far(trees("EVERGREEN TREE", "EVERGREEN TREE")),
    "back_decor_05": lambda: far(trees("DECIDUOUS TREE")),
    "back_decor_06": lambda: far(bush("leaf")),
}
# The sizes the town's layouts show them at (game/town/town_data.cpp); the rest are 60 x 60.
SIZES = {"spa": (140, 140), "hospital": (110, 110), "city_hairdresser": (100, 100),
         "city_hospital": (100, 100), "launchpad": (100, 100), "lake": (120, 120), "basket": (100, 100),
         "goal": (100, 100), "ballsort": (100, 100), "circus": (110, 110), "bank": (110, 110),
         "daily_challenge": (100, 100), "forest": (70, 70), "sea_far": (72, 60), "sea_rocks": (90, 90),
         "back_decor_02": (90, 90), "back_decor_05": (90, 90), "back_decor_06": (90, 90)}
S.picture(O + "sea", 72, SEA_H, sea_piece())
S.picture(O + "sea_shore_left", SHORE_W, SEA_H, shore_piece(True))
S.picture(O + "sea_shore_right", SHORE_W, SEA_H, shore_piece(False))
# Each drawn as it is written: a picture's gradients go into its own document.
for name, draw in SINGLE.items():
    w, h = SIZES.get(name, (60, 60))
    body = draw()
    S.picture(O + name, w, h, body if (w, h) == (60, 60) else [S.group(body, "scale(%g %g)" % (w / 60, h / 60))])


# ---- the street light and the neighbours' houses ----
S.picture(O + "street_light", 14, 80, [S.rect(4, 6, 6, 72, "#6b7a8f", "outline", 1.5, 2), S.rect(1, 72, 12, 7, "#6b7a8f", "outline", 1.5, 2),
                                 S.rect(0, 0, 14, 9, "#6b7a8f", "outline", 1.5, 3), S.rect(3, 7, 8, 5, "lemon", "outline", 1, 1)])
S.picture(O + "street_light_on", 40, 40, [S.circle(20, 20, 19, "lemon", None, 0, 0.25), S.circle(20, 20, 12, "lemon", None, 0, 0.45),
                                    S.circle(20, 20, 6, "white", None, 0, 0.9)])
S.picture(O + "neighbour_house", 90, 100, [
    S.rect(8, 40, 74, 58, "#ffe0b8", "outline", 2.5, 4),
    S.path("M 2 44 L 45 6 L 88 44 Z", "coral", "outline", 2.5),
    S.rect(60, 10, 10, 20, "wood_dark", "outline", 2, 1),
    S.rect(16, 51, 18, 18, "sky", "outline", 2, 3), S.rect(56, 51, 18, 18, "sky", "outline", 2, 3),
    S.line(25, 51, 25, 69, "outline", 1.5), S.line(65, 51, 65, 69, "outline", 1.5),
    S.path("M 37 98 L 37 74 A 8 8 0 0 1 53 74 L 53 98 Z", "wood", "outline", 2), S.circle(50, 86, 1.8, "sun", None, 0),
    S.circle(45, 28, 6, "sky", "outline", 1.5)])
# the same windows lit at night, laid over the house 55 above its bottom
S.picture(O + "neighbour_house_night", 60, 40, [
    S.rect(1, 6, 18, 18, "#ffe27a", "outline", 2, 3), S.rect(41, 6, 18, 18, "#ffe27a", "outline", 2, 3),
    S.line(10, 6, 10, 24, "outline", 1.5), S.line(50, 6, 50, 24, "outline", 1.5)])
for i, name in enumerate(("TULIP", "ROSE", "BLOSSOM"), 1):
    S.picture(O + "flower_%d" % i, 18, 30, [S.path("M 9 30 L 9 12", None, "leaf", 2), S.path("M 9 22 q -6 -2 -6 -7 q 5 0 6 5", "green", "outline", 0.8),
                                      S.emoji_at(name, 9, 9, 16)])


# ---- the hairdresser, its sign and the air-hockey table ----
# The salon with its giant spray bottle in front; the bottle's window is cut
# out so that the scrolling colour strip behind it shows through the mask.
S.picture(O + "hairdresser/hairdresser", 140, 140, [
    S.rect(44, 52, 90, 86, "pink", "outline", 2.5, 6),
    S.rect(40, 44, 98, 12, "rose", "outline", 2.5, 4),
    S.rect(56, 90, 30, 26, "sky", "outline", 2, 3), S.line(71, 90, 71, 116, "outline", 1.5),
    S.path("M 96 138 L 96 100 A 12 12 0 0 1 120 100 L 120 138 Z", S.darker("pink", 0.3), "outline", 2),
    S.circle(116, 120, 1.8, "sun", None, 0)] +
    [S.path("M %g 60 L %g 60 L %g 70 Q %g 76 %g 70 Z" % (44 + k * 18, 62 + k * 18, 62 + k * 18, 53 + k * 18, 44 + k * 18),
            "sky" if k % 2 == 0 else "white", "outline", 1) for k in range(5)] +
    [S.rect(86, 38, 6, 8, "grey", "outline", 1.5, 1)])
# its round sign over the roof, in front of the bubbles' layer
S.picture(O + "hairdresser/sign", 32, 32, [S.circle(16, 16, 14.5, "white", "outline", 2), S.emoji_at("BLACK SCISSORS", 16, 16, 20)])
WINDOW = (6.5, 50.25, 40, 70)  # the bottle's window: 44.75 above its foot, 1.5 right of its middle
wx, wy, ww, wh = WINDOW
S.picture(O + "hairdresser/spray", 50, 130, [
    '<path fill-rule="evenodd" fill="%s" stroke="%s" stroke-width="2.5" d="M 12 40 H 38 Q 48 40 48 50 V 118 '
    'Q 48 128 38 128 H 12 Q 2 128 2 118 V 50 Q 2 40 12 40 Z M %g %g H %g V %g H %g Z"/>'
    % (S.color("lilac"), S.color("outline"), wx, wy, wx + ww, wy + wh, wx),
    S.rect(wx, wy, ww, wh, None, "outline", 2, 0),
    S.rect(wx + 5, wy + 6, 4, wh - 16, "white", None, 0, 2, 0.5),
    S.rect(16, 30, 18, 12, "white", "outline", 2, 2),
    S.path("M 10 8 Q 10 2 18 2 H 40 Q 46 2 46 10 V 24 Q 46 32 38 32 H 14 Q 10 32 10 26 Z", "violet", "outline", 2.5),
    S.rect(2, 6, 12, 8, "violet", "outline", 2, 2),
    S.path("M 14 16 L 8 30 L 12 32 L 18 20 Z", "white", "outline", 1.5)])
S.mask_picture(O + "hairdresser/world_color_mask", ww + 8, wh + 8, [S.rect(4, 4, ww, wh, "white", None, 0, 0)])
BAND = 74 / 6
S.picture(O + "hairdresser/world_color_paralax", 50, 74, [
    S.polygon([(0, k * BAND), (50, k * BAND + 14), (50, (k + 1) * BAND + 14), (0, (k + 1) * BAND)],
              ("pink", "lilac", "sky", "mint", "lemon", "orange")[k % 6], None, 0) for k in range(-2, 7)] +
    [S.circle(14, 20, 4, "white", None, 0, 0.6), S.circle(34, 44, 5, "white", None, 0, 0.5),
     S.circle(20, 60, 3, "white", None, 0, 0.6)])


def chevron(cx, cy, colour, width=4):
    return S.path("M %g %g L %g %g L %g %g" % (cx + 4, cy - 8, cx - 4, cy, cx + 4, cy + 8), None, colour, width)


# The sign by the road: two arrows towards the salon, lit in turn.
S.picture(O + "hairdresser_sign/sign", 60, 60, [
    S.rect(27, 30, 6, 30, "wood_dark", "outline", 1.5, 1), S.rect(3, 4, 54, 30, "pink", "outline", 2, 6),
    S.emoji_at("BLACK SCISSORS", 15, 19, 18), chevron(33, 19, S.darker("pink", 0.2)), chevron(46, 19, S.darker("pink", 0.2))])
for i in (1, 2):
    S.picture(O + "hairdresser_sign/arrow_lght_%d" % i, 16, 22, [S.circle(8, 11, 8, "sun", None, 0, 0.45),
                                                             chevron(8, 11, "lemon"), chevron(8, 11, "white", 1.5)])
# The air-hockey table and its glow, laid over the table's top.
S.picture(O + "air_hockey_table/table", 100, 60, [
    S.rect(12, 36, 7, 24, "grey", "outline", 1.5, 2), S.rect(81, 36, 7, 24, "grey", "outline", 1.5, 2),
    S.rect(4, 8, 92, 32, "blue", "outline", 2.5, 8), S.rect(8, 12, 84, 24, "sky", None, 0, 6),
    S.line(50, 12, 50, 36, "white", 1.5), S.circle(50, 24, 7, None, "white", 1.5),
    S.rect(4, 18, 4, 12, "navy", None, 0, 1), S.rect(92, 18, 4, 12, "navy", None, 0, 1),
    S.circle(24, 24, 5, "red", "outline", 1.5), S.circle(76, 24, 5, "green", "outline", 1.5), S.circle(60, 20, 3, "ink", None, 0)])
S.picture(O + "air_hockey_table/glow", 108, 44, [S.rect(3, 3, 102, 38, None, "sky", 6, 12, 0.7),
                                                 S.rect(6, 6, 96, 32, None, "white", 2, 10, 0.8)])


# ---- the jazz club, the cheese tower, the clothes shop ----
S.picture(O + "jazz_club/jazz_club", 120, 110, [
    S.rect(8, 30, 104, 78, "#6b4b9a", "outline", 3, 6), S.rect(2, 22, 116, 12, "#4a2f6e", "outline", 2.5, 4),
    S.path("M 44 108 L 44 70 A 16 16 0 0 1 76 70 L 76 108 Z", "#2f2145", "outline", 2.5),
    S.rect(16, 50, 20, 20, "#ffcf6b", "outline", 2, 3), S.rect(84, 50, 20, 20, "#ffcf6b", "outline", 2, 3),
    S.emoji_at("MUSICAL NOTE", 26, 84, 14), S.emoji_at("MUSICAL NOTE", 94, 84, 14)])


def jazz(on):
    glow, letters = ("#ff7fd1", "#ffe3f6") if on else ("#8a5fa8", "#cdb4e0")
    body = [S.rect(4, 20, 129, 74, "#3a2456", "outline", 3, 18)]
    if on:
        body.append(S.rect(8, 24, 121, 66, None, glow, 4, 14, ))
    # Two beamed notes in neon tubes (a word would not change with the language).
    for dx in (0, 1):
        body += [S.ellipse(48 + 34 * dx, 74, 9, 6.5, letters, glow, 3), S.rect(55 + 34 * dx, 36, 4, 38, letters, glow, 2, 1)]
    body.append(S.polygon([(55, 36), (93, 30), (93, 40), (55, 46)], letters, glow, 3))
    body.append(S.emoji_at("SAXOPHONE", 118, 24, 30))
    body.append(S.emoji_at("MUSICAL NOTE", 18, 22, 22 if on else 18))
    return body


# The module lists the lower frame first: frame 1 (lights off) is below frame 2 (on).
sheet(O + "jazz_club/jazz_w_jazz", [jazz(False), jazz(True)])

CHEESE = "#ffd34d"
tower = [S.rect(8, 80, 54, 38, CHEESE, "outline", 2.5, 4), S.rect(12, 44, 46, 38, CHEESE, "outline", 2.5, 4),
         S.rect(16, 12, 38, 34, CHEESE, "outline", 2.5, 4), S.path("M 14 14 L 35 2 L 56 14 Z", "#ffe58a", "outline", 2.5)]
for x, y, r in ((20, 92, 4), (44, 104, 5), (52, 88, 3), (24, 60, 5), (46, 66, 4), (28, 26, 4), (44, 34, 3)):
    tower.append(S.circle(x, y, r, "#f0b429", "outline", 1.2))
S.picture(O + "cheese_tower/cheese_tower", 70, 120, tower)


def mouse(blink, peek):
    y = 1 if peek else 4
    eyes = [S.line(4.5, y + 6, 6, y + 6, "ink", 0.8), S.line(7, y + 6, 8.5, y + 6, "ink", 0.8)] if blink else \
        [S.circle(5.3, y + 6, 0.9, "ink", None, 0), S.circle(7.7, y + 6, 0.9, "ink", None, 0)]
    return [S.circle(2.5, y + 3, 2.3, "#c9c3cf", "outline", 0.6), S.circle(10.5, y + 3, 2.3, "#c9c3cf", "outline", 0.6),
            S.ellipse(6.5, y + 6.5, 4.6, 4.2, "#d9d4de", "outline", 0.7), S.circle(6.5, y + 8.5, 0.9, "pink", None, 0)] + eyes


sheet(O + "cheese_tower/mice_mice", [mouse(False, False), mouse(True, False), mouse(False, True), mouse(False, False),
                                     mouse(False, False), mouse(True, True)])

S.picture(Z + "shops/shop_clothes", 110, 100, [
    S.rect(6, 30, 98, 68, "#ffd6e8", "outline", 3, 6),
    S.rect(14, 50, 36, 40, "sky", "outline", 2, 3), S.emoji_at("DRESS", 32, 70, 24),
    S.path("M 62 98 L 62 60 A 13 13 0 0 1 88 60 L 88 98 Z", "rose", "outline", 2.5)] +
    [S.path("M %g 30 L %g 30 L %g 40 Q %g 46 %g 40 Z" % (6 + k * 14, 20 + k * 14, 20 + k * 14, 13 + k * 14, 6 + k * 14),
            "rose" if k % 2 == 0 else "white", "outline", 1.5) for k in range(7)])


def boutique(k, count):
    x = 10 + (93 * k / max(1, count - 1))
    return [S.rect(2, 3, 109, 29, "white", "outline", 2.5, 10), S.emoji_at("DRESS", 44, 18, 20), S.emoji_at("T-SHIRT", 68, 18, 20),
            S.polygon([(x, 6), (x + 2, 12), (x + 8, 14), (x + 2, 16), (x, 22), (x - 2, 16), (x - 8, 14), (x - 2, 12)],
                      "sun", None, 0)]


n = len(S.load_json(Z + "shops/clothes_1.json")["sheet"]["frames"])
sheet(Z + "shops/clothes_1", [boutique(k, n) for k in range(n)])


# ---- the grill and its table ----
G = O + "grill/"
S.picture(G + "grill", 90, 99, [
    S.line(26, 50, 16, 97, "#5a5060", 4), S.line(64, 50, 74, 97, "#5a5060", 4), S.line(45, 55, 45, 97, "#5a5060", 4),
    S.path("M 8 30 L 82 30 Q 80 64 45 64 Q 10 64 8 30 Z", "red", "outline", 3),
    S.rect(4, 24, 82, 8, "#5a5060", "outline", 2, 3)] +
    [S.line(12 + k * 11, 26, 12 + k * 11, 30, "#c9c3cf", 2) for k in range(7)] +
    [S.path("M 30 18 q -5 -8 0 -14 M 45 16 q -5 -8 0 -14 M 60 18 q -5 -8 0 -14", None, "#d9d4de", 2.5, 0.8),
     S.circle(16, 95, 4, "#5a5060", None, 0), S.circle(74, 95, 4, "#5a5060", None, 0)])
S.picture(G + "table", 95, 69, [S.rect(4, 10, 87, 12, "wood", "outline", 2.5, 4), S.line(16, 22, 10, 67, "wood_dark", 5),
                          S.line(79, 22, 85, 67, "wood_dark", 5), S.rect(10, 44, 75, 6, "wood", "outline", 1.5, 2),
                          S.path("M 4 16 L 91 16", None, "red", 2, 0.5)])
S.picture(G + "meal_finished", 46, 26, [S.ellipse(23, 18, 21, 6, "white", "outline", 2), S.emoji_at("POULTRY LEG", 16, 12, 18),
                                  S.emoji_at("MEAT ON BONE", 31, 12, 18)])


# ---- the island and its submarine ----
S.picture(O + "island", 188, 80, [
    S.ellipse(94, 60, 90, 16, "#7fd0f7", None, 0, 0.8),
    S.path("M 14 60 Q 40 30 94 28 Q 150 30 174 60 Z", "#f7dfa0", "outline", 2.5),
    S.path("M 40 48 q 4 -3 8 0 M 120 44 q 4 -3 8 0", None, S.darker("#f7dfa0", 0.2), 1.5),
    S.emoji_at("PALM TREE", 128, 18, 40)])
S.picture(O + "island_submarine", 64, 35, [
    S.rect(24, 4, 16, 12, "sun", "outline", 2, 3), S.line(32, 4, 32, 0, "outline", 2),
    S.ellipse(32, 22, 28, 11, "sun", "outline", 2.5), S.circle(22, 22, 4, "sky", "outline", 1.5),
    S.circle(34, 22, 4, "sky", "outline", 1.5), S.path("M 60 22 L 64 16 L 64 28 Z", "orange", "outline", 1.2)])
S.picture(O + "island_flag_stick", 6, 31, [S.rect(2, 2, 2.5, 29, "wood_dark", None, 0, 1), S.circle(3, 2.5, 2.2, "sun", None, 0)])


def flag(k):
    wave = math.sin(k * math.pi / 2) * 3
    return [S.path("M 1 3 Q 8 %g 12 3 T 22 3 L 22 15 Q 16 %g 12 15 T 1 15 Z" % (3 - wave, 15 + wave), "red", "outline", 1.2),
            S.circle(10, 9, 2.5, "white", None, 0)]


sheet(O + "flg_flg", [flag(k) for k in range(4)])


# ---- the cow's pen and the cow's parts ----
C = O + "cow/"


def fence(w, h, front):
    body = []
    for x in range(6, w, 20):
        body.append(S.rect(x, 6, 9, h - 8, "white", "outline", 2, 3))
    body += [S.rect(2, 14, w - 4, 7, "white", "outline", 2, 3), S.rect(2, 30, w - 4, 7, "white", "outline", 2, 3)]
    return body if front else [S.group(body, opacity=0.9)]


S.picture(C + "cow_fence_back", 166, 50, fence(166, 50, False))
S.picture(C + "cow_fence_front", 166, 50, fence(166, 50, True))
S.picture(C + "cow_fence_shadow", 177, 32, [S.ellipse(88, 16, 86, 13, "outline", None, 0, 0.25)])
S.picture(C + "cow_hay", 46, 35, [S.path("M 3 34 Q 6 8 23 4 Q 40 8 43 34 Z", "#f2cc5c", "outline", 2)] +
    [S.path("M %g 30 q 3 -12 %g -22" % (8 + 5 * k, 2 if k % 2 else -2), None, "#d9a93a", 1.2) for k in range(7)])

SP = C + "spine_cow/"
SPOT = "#5b4a55"
S.picture(SP + "cow_body", 332, 212, [S.rect(8, 8, 316, 196, "white", "outline", 8, 96),
                                S.ellipse(90, 70, 44, 32, SPOT, None, 0), S.ellipse(220, 140, 52, 36, SPOT, None, 0),
                                S.ellipse(250, 50, 26, 20, SPOT, None, 0), S.ellipse(80, 160, 22, 18, SPOT, None, 0)])
S.picture(SP + "cow_head", 140, 130, [S.ellipse(70, 55, 56, 50, "white", "outline", 6),
                                S.ellipse(74, 96, 50, 30, "#ffc2d0", "outline", 6),
                                S.ellipse(58, 98, 7, 9, "#c2708a", None, 0), S.ellipse(90, 98, 7, 9, "#c2708a", None, 0),
                                S.path("M 30 18 Q 22 0 38 6 M 110 18 Q 118 0 102 6", "#f7dfa0", "outline", 5),
                                S.ellipse(44, 40, 14, 10, SPOT, None, 0)])
for ear in ("cow_ear_back", "cow_ear_front"):
    S.picture(SP + ear, 50, 30, [S.ellipse(25, 15, 22, 11, "white" if ear.endswith("front") else "#eee8ee", "outline", 4),
                           S.ellipse(27, 15, 12, 5, "#ffc2d0", None, 0)])
S.picture(SP + "cow_eyes_opened", 70, 30, [S.circle(18, 15, 11, "white", "outline", 3), S.circle(52, 15, 11, "white", "outline", 3),
                                     S.circle(20, 16, 6, "ink", None, 0), S.circle(54, 16, 6, "ink", None, 0),
                                     S.circle(22, 13, 2, "white", None, 0), S.circle(56, 13, 2, "white", None, 0)])
S.picture(SP + "cow_eyes_closed", 70, 14, [S.path("M 8 5 Q 18 13 28 5 M 42 5 Q 52 13 62 5", None, "ink", 3.5)])
S.picture(SP + "cow_tail", 70, 20, [S.path("M 4 10 Q 30 4 56 10", None, "outline", 5), S.ellipse(60, 10, 9, 7, SPOT, "outline", 3)])
S.picture(SP + "cow_utter", 60, 40, [S.path("M 6 6 L 54 6 Q 54 30 30 32 Q 6 30 6 6 Z", "#ffc2d0", "outline", 4)] +
    [S.rect(x, 28, 6, 10, "#ffb0c4", "outline", 2, 3) for x in (14, 27, 40)])
for leg in ("cow_leg_1_up", "cow_leg_1_down", "cow_leg_2_up", "cow_leg_2_down"):
    bend = 8 if leg.endswith("up") else 0
    body = [S.path("M 8 2 L 32 2 L %g 74 L %g 74 Z" % (32 + bend, 8 + bend), "white" if "_1_" in leg else "#eee8ee", "outline", 4),
            S.rect(6 + bend, 70, 28, 18, "#5a5060", "outline", 4, 6)]
    S.picture(SP + leg, 40, 90, body)
S.picture(SP + "cow_shadow", 360, 60, [S.ellipse(180, 30, 176, 26, "outline", None, 0, 0.25)])
S.picture(SP + "c_0", 1, 1, [])
# Drawn when the skeleton cannot be read.
S.picture(SP + "cow", 90, 70, [S.emoji_at("COW", 45, 35, 70)])


# ---- the rat's house (the skeleton's parts, and the picture drawn without it) ----
D = Z + "dont_disturb/"
ROOF, WALL = "#9a6fe0", "#ffe9c7"


def rat_house(w, h):
    k = w / 520.0
    return [S.group([S.rect(40, 150, 440, 286, WALL, "outline", 10, 20),
                     S.path("M 10 170 L 260 16 L 510 170 Z", ROOF, "outline", 10),
                     S.rect(40, 400, 440, 36, S.darker(WALL, 0.12), "outline", 8, 10),
                     S.rect(330, 40, 40, 70, "wood_dark", "outline", 8, 4)], "scale(%g %g)" % (k, h / 440.0))]


# the skeleton's attachment; the picture drawn without the skeleton is the same file
S.picture(D + "house", 520, 440, rat_house(520, 440))
for n in range(1, 9):
    S.picture(D + "window%d_2" % n, 50, 50, [S.rect(3, 3, 44, 44, "white", "outline", 4, 8), S.rect(9, 9, 32, 32, "sky", "outline", 2, 4),
                                       S.line(25, 9, 25, 41, "outline", 3), S.line(9, 25, 41, 25, "outline", 3)])
    S.picture(D + "window%d_1" % n, 50, 50, [S.rect(3, 3, 44, 44, "white", "outline", 4, 8), S.rect(9, 9, 32, 32, "#ffe27a", "outline", 2, 4),
                                       S.line(25, 9, 25, 41, "outline", 3), S.line(9, 25, 41, 25, "outline", 3)])
DOOR = "M 6 148 L 6 50 A 49 46 0 0 1 104 50 L 104 148 Z"
S.picture(D + "door_front", 110, 150, [S.path(DOOR, "wood", "outline", 6), S.path("M 20 140 L 20 56 A 35 32 0 0 1 90 56 L 90 140 Z", None, "wood_dark", 3),
                                 S.circle(86, 96, 6, "sun", "outline", 3)])
S.picture(D + "door_front2", 110, 150, [S.path(DOOR, S.mix("wood", "night", 0.4), "outline", 6),
                                  S.path("M 20 140 L 20 56 A 35 32 0 0 1 90 56 L 90 140 Z", None, "wood_dark", 3),
                                  S.circle(86, 96, 6, "sun", "outline", 3)])
S.picture(D + "door_back", 110, 150, [S.path(DOOR, "#3a2e40", "outline", 6)])
RAT = "#b8adc2"
RAT_PARTS = {
    "body": (60, 80, [S.path("M 10 78 Q 4 20 30 6 Q 56 20 50 78 Z", "#7fb0e8", "outline", 3),
                      S.path("M 30 10 L 30 78", None, "white", 2)]),
    "head": (30, 30, [S.ellipse(15, 16, 12, 11, RAT, "outline", 1.5), S.ellipse(15, 24, 4, 3, "pink", "outline", 1)]),
    "ear_1": (30, 30, [S.circle(15, 15, 11, RAT, "outline", 1.5), S.circle(15, 15, 6, "pink", None, 0)]),
    "ear_2": (30, 30, [S.circle(15, 15, 11, RAT, "outline", 1.5), S.circle(15, 15, 6, "pink", None, 0)]),
    "eyebrows1": (30, 30, [S.path("M 4 16 L 12 12 M 18 12 L 26 16", None, "ink", 2.5)]),
    "eyes1_1": (30, 30, [S.circle(15, 15, 5, "white", "outline", 1.2), S.circle(15, 16, 2.5, "ink", None, 0)]),
    "eyes2_1": (30, 30, [S.circle(15, 15, 5, "white", "outline", 1.2), S.circle(15, 16, 2.5, "ink", None, 0)]),
    "blink1_1": (30, 30, [S.path("M 10 15 Q 15 19 20 15", RAT, "outline", 1.5)]),
    "blink2_1": (30, 30, [S.path("M 10 15 Q 15 19 20 15", RAT, "outline", 1.5)]),
    "news_paper2": (30, 30, [S.rect(3, 5, 24, 20, "paper", "outline", 1.5, 2)] +
                    [S.line(6, 10 + 4 * k, 24, 10 + 4 * k, "grey", 1) for k in range(4)]),
}
for part in ("arm_up", "arm_up2", "arm_mid", "arm_mid2", "arm_b", "arm_b2"):
    RAT_PARTS[part] = (30, 30, [S.rect(3, 10, 24, 10, RAT if part.startswith("arm_b") else "#7fb0e8", "outline", 1.5, 5)])
for part, (w, h, body) in RAT_PARTS.items():
    S.picture(D + part, w, h, body)
S.picture(D + "c_0", 1, 1, [])
S.picture(D + "dont_disturb", 40, 53, [S.line(8, 2, 20, 14, "outline", 1.5), S.line(32, 2, 20, 14, "outline", 1.5),
                                 S.rect(3, 14, 34, 37, "white", "outline", 2, 5), S.circle(20, 32, 11, "red", "outline", 1.5),
                                 S.rect(13, 30, 14, 4, "white", None, 0, 1)])
S.picture(D + "bell_01", 21, 29, [S.rect(3, 2, 15, 25, "wood", "outline", 1.5, 4), S.circle(10.5, 14.5, 4, "sun", "outline", 1.5)])
S.picture(D + "bell_02", 13, 18, [S.line(6.5, 0, 6.5, 4, "outline", 1.5),
                            S.path("M 2 14 Q 2 4 6.5 4 Q 11 4 11 14 Z", "sun", "outline", 1.2), S.circle(6.5, 15.5, 2, "orange", "outline", 0.8)])


# ---- the portal of the block game ----
B = O + "block_blast/"
bricks = [S.path("M 6 208 L 6 90 A 125 84 0 0 1 256 90 L 256 208 L 206 208 L 206 100 A 75 60 0 0 0 56 100 L 56 208 Z",
                 "#e0a27a", "outline", 4)]
for k, (x, y) in enumerate(((14, 180), (14, 140), (14, 100), (208, 180), (208, 140), (208, 100), (60, 40), (110, 30), (160, 40))):
    bricks.append(S.rect(x, y, 38, 18, "#c9825a", "outline", 2, 4))
S.picture(B + "shortcut_briks", 262, 210, bricks)
swirl = [S.circle(85, 85, 82, S.gradient("#c7a6ff", "#6d4fd0"), "outline", 3)]
for k in range(4):
    swirl.append(S.group(S.path("M 85 85 Q 130 40 85 10", None, "white", 6, 0.6), "rotate(%d 85 85)" % (k * 90)))
S.picture(B + "portal", 170, 170, swirl)
S.picture(B + "portal_front_add", 170, 170, [S.circle(85, 85, 70, "white", None, 0, 0.3)] +
    [S.group(S.path("M 85 85 Q 120 60 100 20", None, "white", 10, 0.7), "rotate(%d 85 85)" % (k * 120)) for k in range(3)])
S.picture(B + "portal_coin", 30, 30, [S.emoji_at("COIN", 15, 15, 28)])
# The arch's opening as a mask centred on the swirl's layer, 100 above the
# portal's foot: the swirl shows only inside the bricks.
S.mask_picture(B + "shortcut_mask", 160, 200, [S.path("M 5 198 L 5 90 A 75 60 0 0 1 155 90 L 155 198 Z", "white", None, 0)])
