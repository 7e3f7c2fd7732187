"""The town's sky and land: the planet's ground, the three rows of hills (drawn
pale, the game tints them by day and night), clouds, the sun and the moon,
rain and snow with their puddles, the birds' flight sheets and feathers, the
city skyline by day and by night, the fireworks, splashes and the boat.

Sheets follow their modules (images/zorarerar/**.json): frames in one column
from (2, 2), each next one 4 pixels below the one before."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

# inputs: assets/images/zorarerar/birds assets/images/zorarerar/city/city_city.json

Z = "images/zorarerar/"


def png(rel, w, h, body, hd=True):
    S.write(Z + rel + ".png", S.doc(w, h, body), w, h, hd)


def sheet(rel, w, h, frames, order=None):
    """A sheet of its module: `frames` fragments of w x h, stacked as the module lists them."""
    mod = S.load_json(Z + rel + ".json")
    sw, sh = mod["sheet"]["sheetContentWidth"], mod["sheet"]["sheetContentHeight"]
    rects = mod["sheet"]["frames"]
    body = []
    for i, r in enumerate(rects):
        body.append(S.group(frames[i], "translate(%g %g)" % (r["x"], r["y"])))
    png(rel, sw, sh, body)


# ---- the ground: the top of the little planet, a grass cap with a sandy road ----
R = 988.0           # the planet's radius
GW, GH = 704, 140


def cap(radius, w, top):
    """The part of a circle of `radius` centred below the picture, its top at y = top, clipped to w wide."""
    cy = top + radius
    half = w / 2 + 4
    y_edge = cy - math.sqrt(radius * radius - half * half)
    return "M %g %g A %g %g 0 0 1 %g %g L %g %g L %g %g Z" % (w / 2 - half, y_edge, radius, radius, w / 2 + half, y_edge,
                                                            w / 2 + half, GH + 10, w / 2 - half, GH + 10)


def ground():
    body = [S.path(cap(R, GW, 2), S.gradient("#9be07a", "#6fc761"), "outline", S.LINE),
            # a lighter meadow strip under the edge
            S.path(cap(R - 10, GW, 12), "#8ad46f", None, 0),
            # the road the pet walks along
            S.path(cap(R - 52, GW, 52), S.gradient("#f7dfa8", "#eec987"), "outline", 2),
            S.path(cap(R - 100, GW, 100), S.gradient("#7fcc66", "#5cb856"), "outline", 2)]
    # dashes down the road's middle, following its curve
    cy = 2 + R
    for k in range(-6, 7):
        a = k * 3.1 * math.pi / 180
        r = R - 76
        x, y = GW / 2 + r * math.sin(a), cy - r * math.cos(a)
        body.append(S.group(S.rect(-9, -2, 18, 4, "#fff6d8", None, 0, 2), "translate(%g %g) rotate(%g)" % (x, y, math.degrees(a))))
    # tufts and little flowers on the grass
    for k, (da, dr, c) in enumerate([(-15, 22, "pink"), (-9, 30, "lemon"), (-4, 18, "white"), (5, 28, "pink"),
                                     (11, 20, "lemon"), (16, 32, "white"), (-17, 118, "lemon"), (-7, 124, "pink"),
                                     (6, 120, "white"), (14, 114, "pink")]):
        a = math.radians(da)
        r = R - dr
        x, y = GW / 2 + r * math.sin(a), cy - r * math.cos(a)
        body.append(S.circle(x, y, 2.6, c, "outline", 1))
        body.append(S.path("M %g %g q 3 -7 6 0 q 3 -8 6 0" % (x + 5, y + 3), None, "#4e9e48", 1.5))
    png("nature/w_world", GW, GH, body)


# ---- hills: pale silhouettes the game tints ----
def hills(n):
    w, h = 633, 165
    rnd = [(0.0, 40), (0.13, 10), (0.3, 34), (0.46, 6), (0.62, 30), (0.8, 12), (1.0, 38)]
    shift = {1: 0.0, 2: 0.07, 3: 0.15}[n]
    pts = []
    for i, (t, y) in enumerate(rnd):
        x = ((t + shift) % 1.0) * w if 0 < t < 1 else t * w
        pts.append((x, y + 6 * (n - 1)))
    pts.sort()
    d = "M 0 %g" % pts[0][1]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx = (x0 + x1) / 2
        d += " C %g %g %g %g %g %g" % (mx, y0, mx, y1, x1, y1)
    d += " L %g %g L 0 %g Z" % (w, h, h)
    shade = S.gradient("#ffffff", "#dcdcdc")
    body = [S.path(d, shade, "#a89aa6", 2.5)]
    # a few soft bushes on the slopes, white so they take the tint too
    for x, y in pts[1:-1:2]:
        body.append(S.circle(x + 30, y + 30, 9, "#f2f2f2", "#b9adb6", 1.5))
        body.append(S.circle(x + 42, y + 34, 7, "#f2f2f2", "#b9adb6", 1.5))
    png("nature/w_hills_%d" % n, w, h, body)


def cloud(rel, w, h):
    """Four puffs on a flat, rounded base, each puff whole inside the picture
    (a puff cut by the edge would leave a flat top: a box, not a cloud)."""
    puffs = [(0.22, 0.62, 0.16, 0.32), (0.42, 0.50, 0.20, 0.44), (0.63, 0.55, 0.17, 0.38), (0.81, 0.66, 0.13, 0.28)]
    pad = 1.0  # room for the outline
    sx, sy = (w - 2 * pad) / w, (h - 2 * pad) / h

    def ellipse(cx, cy, rx, ry, fill, grow=0.0):
        return S.ellipse(pad + cx * w * sx, pad + cy * h * sy, rx * w * sx + grow, ry * h * sy + grow, fill, None, 0)

    def base(fill, grow=0.0):
        return S.rect(pad + w * sx * 0.08 - grow, pad + h * sy * 0.55 - grow, w * sx * 0.84 + 2 * grow,
                      h * sy * 0.39 + 2 * grow, fill, None, 0, h * sy * 0.19)

    outline = S.group([ellipse(*p, "#cfe6f7", pad) for p in puffs] + [base("#cfe6f7", pad)])
    body = S.group([ellipse(*p, "white") for p in puffs] + [base("white")])
    png("nature/" + rel, w, h, [outline, body, ellipse(0.42, 0.36, 0.1, 0.12, "white")])


def sun():
    body = []
    for k in range(12):
        a = k * 30
        body.append(S.group(S.rect(-3, -29, 6, 10, "orange", "outline", 1.5, 3), "translate(30 30) rotate(%d)" % a))
    body += [S.circle(30, 30, 17, S.gradient("lemon", "sun"), "outline", 2.5),
             S.circle(24, 28, 2, "ink", None, 0), S.circle(36, 28, 2, "ink", None, 0),
             S.path("M 24 34 Q 30 39 36 34", None, "ink", 2), S.circle(21, 33, 2.5, "coral", None, 0, 0.5),
             S.circle(39, 33, 2.5, "coral", None, 0, 0.5)]
    png("nature/w_sun", 60, 60, body)


def moon():
    body = [S.path("M 38 8 A 23 23 0 1 0 52 44 A 18 18 0 1 1 38 8 Z", S.gradient("#fffbe0", "#ffe98a"), "outline", 2.5),
            S.circle(22, 36, 3, "#f3d86a", None, 0), S.circle(28, 46, 2, "#f3d86a", None, 0),
            S.path("M 17 28 q 3 3 6 0", None, "ink", 1.8), S.path("M 22 42 Q 26 45 30 42", None, "ink", 1.8),
            S.polygon([(48, 14), (50, 19), (55, 19), (51, 22), (53, 27), (48, 24), (43, 27), (45, 22), (41, 19), (46, 19)],
                      "white", "outline", 1)]
    png("nature/w_moon", 60, 60, body)


def skies():
    """The day sky and the night sky behind the planet: 360 high, stretched to the screen's width."""
    png("nature/w_bg_1", 64, 360, [S.rect(0, 0, 64, 360, S.gradient("#7cc8f6", "#d2f0ff"), None, 0, 0)])
    png("nature/w_bg_2", 64, 360, [S.rect(0, 0, 64, 360, S.gradient("#141a45", "#3b3f82"), None, 0, 0)])


# ---- weather ----
def weather():
    png("weather/rain_particle", 14, 14, [S.path("M 7 1 C 9 5 12 8 12 10 A 5 4 0 0 1 2 10 C 2 8 5 5 7 1 Z",
                                                 "#9fd8ff", "#4f8fd0", 1)])
    for n, s in ((1, 10), (2, 7)):
        c = s / 2
        png("weather/snow_particle%d" % n, s, s, [S.circle(c, c, c - 0.5, "white", None, 0, 0.6),
                                                   S.circle(c, c, c * 0.6, "white", None, 0)])
    sizes = {1: (55, 14), 2: (65, 14), 3: (65, 14), 4: (70, 16)}
    for kind, fill, rim in (("rain", "#9fd3f5", "#5a9bd0"), ("snow", "#ffffff", "#a9c3dc")):
        for n, (w, h) in sizes.items():
            lobes = [(0.35, 0.55, 0.33), (0.66, 0.5, 0.3)] if n % 2 else [(0.3, 0.5, 0.27), (0.6, 0.55, 0.32), (0.82, 0.45, 0.16)]
            d = [S.ellipse(x * w, y * h, r * w, h * 0.42, fill, rim, 1.2) for x, y, r in lobes]
            d += [S.ellipse(x * w, y * h, r * w - 1.2, h * 0.42 - 1.2, fill, None, 0) for x, y, r in lobes]
            d.append(S.ellipse(lobes[0][0] * w - 4, h * 0.4, 6, 1.6, "white", None, 0, 0.8))
            png("weather/puddles/%s_puddle%d" % (kind, n), w, h, d)


# ---- birds ----
BIRD_COLOURS = {1: ("#ff9b5e", "#ffd0a8"), 2: ("#6db7f2", "#c6e6ff"), 3: ("#f06fa8", "#ffc5df")}


def bird(n, t):
    """A little round bird of colour n, its wing at phase t (0..1 of a beat), 31 x 25."""
    body, belly = BIRD_COLOURS[n]
    lift = math.sin(t * 2 * math.pi)
    wy = 10 - 8 * lift
    parts = [S.path("M 4 13 L 0 9 L 1 15 Z", body, "outline", 1),                       # tail
             S.path("M 10 13 Q 6 %g 4 %g Q 10 %g 16 13 Z" % (wy + 2, wy, wy + 4), S.darker(body, 0.1), "outline", 1),  # far wing
             S.ellipse(14, 14, 10, 7.5, body, "outline", 1.2),
             S.ellipse(15, 17, 6, 3.5, belly, None, 0),
             S.circle(22, 10, 5.5, body, "outline", 1.2),
             S.polygon([(27, 9), (31, 11), (27, 12.5)], "sun", "outline", 0.8),
             S.circle(23.5, 9, 1.3, "ink", None, 0),
             S.path("M 12 13 Q 16 %g 20 %g Q 18 %g 12 13 Z" % (wy + 1, wy - 2, wy + 5), S.lighter(body, 0.15), "outline", 1)]
    return parts


def birds():
    for n in (1, 2, 3):
        rel = "birds/bird_%d_bird_%d" % (n, n)
        count = len(S.load_json(Z + rel + ".json")["sheet"]["frames"])
        sheet(rel, 31, 25, [bird(n, i / count) for i in range(count)])
        body, _ = BIRD_COLOURS[n]
        png("birds/feather_%d" % n, 7, 20, [S.path("M 3.5 1 C 7 6 7 13 3.5 19 C 0 13 0 6 3.5 1 Z", body, "outline", 0.8),
                                            S.line(3.5, 3, 3.5, 19, "outline", 0.6)])


# ---- the city on the horizon: day, and three night frames with other windows lit ----
def city_frame(night, lit_seed):
    w, h = 419, 150
    towers = [(4, 70, 34), (36, 40, 28), (62, 88, 40), (100, 55, 30), (128, 20, 36), (162, 72, 44), (204, 46, 30),
              (232, 86, 38), (268, 34, 34), (300, 64, 42), (340, 50, 30), (368, 78, 44)]
    fills = ["#c8d9f5", "#e7d2f5", "#d6ecf2", "#f5dccd", "#dcd6f5", "#cfe8dc"]
    parts = []
    for i, (x, top, tw) in enumerate(towers):
        c = fills[i % len(fills)]
        if night:
            c = S.mix(c, "night", 0.55)
        parts.append(S.rect(x, top, tw, h - top + 4, c, "outline", 2, 4))
        if i % 3 == 1:
            parts.append(S.polygon([(x + 2, top + 1), (x + tw / 2, top - 14), (x + tw - 2, top + 1)], S.darker(c, 0.1), "outline", 2))
        for row in range(int((h - top - 12) / 14)):
            for col in range(int((tw - 6) / 10)):
                k = (i * 31 + row * 7 + col * 13 + lit_seed * 5) % 9
                if night:
                    win = "#ffe27a" if k < 4 else "#4b4f7d"
                else:
                    win = "#ffffff" if k % 2 else "#a9d8f5"
                parts.append(S.rect(x + 5 + col * 10, top + 8 + row * 14, 6, 8, win, None, 0, 1.5))
    return parts


def city():
    count = len(S.load_json(Z + "city/city_city.json")["sheet"]["frames"])
    sheet("city/city_city", 419, 150, [city_frame(i > 0, i) for i in range(count)])


# ---- fireworks, splashes, the boat ----
def effects():
    png("fireworks/rocket", 4, 32, [S.rect(0.5, 0.5, 3, 20, "red", None, 0, 1.5),
                                    S.rect(1, 20, 2, 12, "sun", None, 0, 1, 0.8)])
    spark = []
    for k in range(8):
        spark.append(S.group(S.path("M 0 -28 L 3 -8 L 0 -4 L -3 -8 Z", "white", None, 0), "translate(32 32) rotate(%d)" % (k * 45)))
    png("fireworks/stars", 64, 64, spark + [S.circle(32, 32, 7, "white", None, 0)])
    png("fireworks/explosion", 32, 32, [S.circle(16, 16, 15, "white", None, 0, 0.35), S.circle(16, 16, 10, "white", None, 0, 0.7),
                                        S.circle(16, 16, 5, "white", None, 0)])
    png("splat", 16, 16, [S.circle(8, 8, 7, "#bfe6ff", None, 0, 0.7), S.circle(6, 6, 2.5, "white", None, 0, 0.9)])
    png("objects/boat_water_circle", 158, 20, [S.ellipse(79, 10, 76, 8, None, "white", 2.5, 0.9)])
    png("objects/volcano_particle", 35, 13, [S.ellipse(10, 7, 9, 5.5, "#d7d2dc", None, 0), S.ellipse(22, 6, 11, 5.5, "#e7e3ea", None, 0),
                                             S.ellipse(28, 8, 6, 4, "#cfc8d4", None, 0)])
    png("pot_plants/pot_plant_particle", 8, 8, [S.path("M 1 7 C 1 2 5 1 7 1 C 7 5 5 7 1 7 Z", "green", "outline", 0.8)])
    png("objects/boat", 183, 63, [
        S.path("M 6 18 L 177 18 Q 168 58 130 60 L 48 60 Q 14 56 6 18 Z", "red", "outline", S.LINE),
        S.path("M 10 30 L 173 30", None, "white", 5),
        S.rect(4, 12, 175, 9, "wood", "outline", 2, 4),
        S.circle(60, 42, 5, "sky", "outline", 2), S.circle(92, 42, 5, "sky", "outline", 2), S.circle(124, 42, 5, "sky", "outline", 2)])
    png("objects/boat_water_front", 115, 8, [S.path("M 0 4 q 7 -4 14 0 t 14 0 t 14 0 t 14 0 t 14 0 t 14 0 t 14 0 t 14 0 L 115 8 L 0 8 Z",
                                                    "#7cc8f2", "#4f9fd6", 1.2)])


ground()
for i in (1, 2, 3):
    hills(i)
for rel, w, h in (("w_cloud_1", 77, 18), ("w_cloud_2", 39, 15), ("w_cloud_3", 56, 20)):
    cloud(rel, w, h)
sun()
moon()
skies()
weather()
birds()
city()
effects()
