"""The cooking scenes: the kitchen table from above in each table colour with
its cloth patterns, the bowl, mixer and status band they share; bread (flour,
water jug, dough), the grill (meats raw, done and burnt, spices, garnish, the
garden grill) and fruit jelly (fruits, juice, powder)."""
# inputs: assets/data/home_lib_inventory_def.json scripts/pictures/homekit.py
import math

import style as S
import homekit as H

B = "images/home/baking_scene/"
G = "images/home/baking_scene_grill/"
I = "images/home/baking_scene_ice/"
W, H_ = 480, 320


# ---- shared: table, cloths, bowl, mixer, band -------------------------------

def table_top(c):
    """The table seen from above: a wooden edge round the top in the table's colour."""
    body = [S.rect(0, 0, W, H_, "wood", None, 0, 0),
            S.rect(14, 14, W - 28, H_ - 28, c, "outline", S.LINE, 18)]
    for y in range(40, H_ - 20, 44):
        body.append(S.line(24, y, W - 24, y, S.darker(c, 0.08), 2, 0.6))
    return S.doc(W, H_, body)


def cloth(kind):
    body = []
    if kind == "lines":
        for x in range(0, W, 32):
            body.append(S.rect(x, 0, 12, H_, "white", None, 0, 0, 0.35))
    elif kind.endswith("_str"):
        col = {"red": "red", "white": "white", "blue": "blue"}[kind.split("_")[0]]
        for x in range(-H_, W, 40):
            body.append(S.polygon([(x, H_), (x + 18, H_), (x + 18 + H_, 0), (x + H_, 0)], col, None, 0, 0.5))
    else:
        for k in range(60):
            x, y = 20 + (k * 67) % (W - 40), 20 + (k * 43) % (H_ - 40)
            if kind == "spots":
                body.append(S.circle(x, y, 7, "white", None, 0, 0.55))
            elif kind == "sparkles":
                body.append(H.star(x, y, 6, "white", None, 0.7, 4, 0.3))
            elif kind == "paws":
                body.append(S.ellipse(x, y + 3, 5, 4, "white", None, 0, 0.6))
                body += [S.circle(x + t, y - 4, 2, "white", None, 0, 0.6) for t in (-4, 0, 4)]
            elif kind == "stars":
                body.append(H.star(x, y, 7, "white", None, 0.6))
            else:
                body.append(H.star(x, y, 5, "sun", None, 0.7))
    return S.doc(W, H_, body)


def status_bg(w, h):
    return S.doc(w, h, [S.rect(-4, -10, w + 8, h + 8, "cream", "outline", 2, 12),
                        S.rect(0, h - 8, w, 4, "wood", None, 0, 0, 0.5)])


def bowl(w, h, c, front):
    if front:
        return S.doc(w, h, [S.path("M6 %g L%g %g Q%g %g %g %g L%g %g Q%g %g 6 %g Z" % (
            h * 0.3, w - 6, h * 0.3, w - 10, h - 4, w / 2 + 30, h - 4, w / 2 - 30, h - 4, 10, h - 4, h * 0.3), c, "outline", S.LINE),
            S.path("M18 %g q%g 10 %g 0" % (h * 0.5, w * 0.2, w * 0.35), None, "white", 3, 0.6)])
    return S.doc(w, h, [S.ellipse(w / 2, h * 0.3, w / 2 - 6, h * 0.2, S.darker(c, 0.2), "outline", S.LINE)])


def mix(w, h, n, c):
    """What fills the bowl, rising and smoothing stage by stage."""
    rise = n / 4.0
    body = [S.ellipse(w / 2, h * 0.6, w / 2 - 4, h * 0.3 * (0.6 + rise * 0.4), c, "outline", 1.5)]
    for k in range(5 - n):
        body.append(S.circle(w * (0.25 + k * 0.12), h * 0.55, 4, S.darker(c, 0.12), None, 0))
    return S.doc(w, h, body)


def mixer_body(w, h):
    # The beaters' socket under its left half, over the beaters (23 left of its middle).
    return S.doc(w, h, [S.rect(4, 8, w - 8, h - 16, "rose", "outline", S.LINE, 18),
                        S.rect(w * 0.5 - 39, h - 14, 32, 10, "stone", "outline", 2, 4),
                        S.rect(12, 14, w * 0.4, 8, "white", None, 0, 4, 0.5)])


def mixer_hands(w, h, n):
    """The two whisks on their rods, which run up into the socket; turned a little further each frame. The
    whisks' heads are centred 0.845 of the height down, the point the scene tests against the bowl."""
    body = []
    for dx in (-7, 7):
        body.append(S.rect(w / 2 + dx - 1.5, 0, 3, h * 0.72, "stone", "outline", 1, 1))
        rx = 6 - (n - 1) * 2
        body.append(S.ellipse(w / 2 + dx, h * 0.845, abs(rx) + 1, h * 0.14, None, "grey", 2))
        body.append(S.ellipse(w / 2 + dx, h * 0.845, max(1, abs(rx) - 3), h * 0.14, None, "grey", 1.5))
    return S.doc(w, h, body)


def light(w, h, c="mint"):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 1.5, c, "outline", 1.5), S.circle(w * 0.4, h * 0.4, 2, "white", None, 0)])


def dot(w, h, c, opacity=1):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 0.5, c, None, 0, opacity)])


# ---- bread -------------------------------------------------------------------

def flour(w, h, open_):
    body = [S.path("M8 %g L%g %g L%g %g L6 %g Z" % (h * 0.2, w - 8, h * 0.2, w - 6, h - 3, h - 3), "cream", "outline", 2),
            S.emoji_at("BREAD", w / 2, h * 0.62, 14), S.circle(w / 2, h * 0.38, 7, "sun", None, 0, 0.8)]
    if open_:
        body += [S.ellipse(w / 2, h * 0.2, w / 2 - 8, 6, "white", "outline", 2)]
    else:
        body += [S.path("M8 %g l6 -10 l6 10 l6 -10 l6 10 l6 -10 l6 10 l6 -10 l6 10" % (h * 0.2), "cream", "outline", 2)]
    return S.doc(w, h, body)


def jug(w, h, level):
    """The water jug, fuller at 1 and emptier at 3."""
    fill = {1: 0.75, 2: 0.45, 3: 0.12}[level]
    top = h * 0.25 + (h * 0.7) * (1 - fill)
    return S.doc(w, h, [S.path("M%g %g q14 4 4 30" % (w - 14, h * 0.35), None, "outline", 5),
                        S.rect(10, h * 0.2, w - 24, h * 0.78, "#eaf7ff", "outline", 2, 8, 0.9),
                        S.rect(12, top, w - 28, h * 0.96 - top, "#8fd3ff", None, 0, 6, 0.85),
                        # the spout grows out of the rim's left corner; its lip (where the stream starts) at 2, 11
                        S.polygon([(18, h * 0.2), (2, h * 0.12), (10, h * 0.2 + 10)], "#eaf7ff", "outline", 1.5)])


def pour(w, h, n):
    return S.doc(w, h, [S.rect(w / 2 - 4, 0, 8, h, "#8fd3ff", None, 0, 4, 0.85),
                        S.line(w / 2 - 1 + n, 4, w / 2 - 1 + n, h - 6, "white", 1.5, 0.8)])


# ---- grill -------------------------------------------------------------------

MEATS = [("steak", "#e0707a"), ("sausage", "#e98a7a"), ("chicken", "#f3a98a"), ("fish", "#ffb8a0")]


def meat(w, h, n, stage):
    kind, raw = MEATS[(n - 1) % 4]
    done = {"raw": raw, "well": "#a8643c", "multiply": "#5a3a2a"}[stage]
    if stage == "multiply":
        # multiplied over the meat: opaque, so only its colour darkens what lies under it
        return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 8, h / 2 - 10, "#7a6a60", None, 0)])
    body = []
    if kind == "steak":
        body.append(S.path("M12 %g Q10 8 %g 10 Q%g 8 %g %g Q%g %g %g %g Q14 %g 12 %g Z" % (
            h / 2, w * 0.45, w - 6, w - 10, h * 0.55, w - 14, h - 8, w * 0.5, h - 10, h - 12, h / 2), done, "outline", S.LINE))
        body.append(S.ellipse(w * 0.35, h * 0.45, 8, 6, "cream" if stage == "raw" else "#e8c9a0", None, 0))
    elif kind == "sausage":
        for k in range(2):
            body.append(S.rect(12, 14 + k * 28, w - 24, 22, done, "outline", S.LINE, 11))
    elif kind == "chicken":
        body += [S.ellipse(w * 0.55, h * 0.5, w * 0.32, h * 0.32, done, "outline", S.LINE),
                 S.rect(10, h * 0.42, w * 0.3, 10, "cream", "outline", 2, 5), S.circle(12, h * 0.4, 5, "cream", "outline", 2)]
    else:
        body += [S.ellipse(w * 0.45, h / 2, w * 0.36, h * 0.3, done, "outline", S.LINE),
                 S.polygon([(w * 0.78, h / 2), (w - 6, h * 0.25), (w - 6, h * 0.75)], done, "outline", S.LINE)]
    if stage == "well":
        for k in range(3):
            body.append(S.line(w * 0.3 + k * 16, h * 0.25, w * 0.2 + k * 16, h * 0.75, "#5a3a2a", 3.5, 0.8))
    return S.doc(w, h, body)


def shaker(w, h, c):
    """The cap reaches the top edge, 2 px below it the holes the spice leaves by."""
    return S.doc(w, h, [S.rect(5, h * 0.25, w - 10, h * 0.73, "white", "outline", 2, 6),
                        S.rect(7, 1.5, w - 14, h * 0.25, c, "outline", 2, 5)]
                 + [S.circle(w / 2 + d, 5, 1.3, "white", None, 0) for d in (-4, 0, 4)])


def sauce_brush(w, h, c):
    return S.doc(w, h, [S.rect(w / 2 - 2.5, 2, 5, h * 0.6, "wood", "outline", 1.5, 2),
                        S.rect(w / 2 - 7, h * 0.58, 14, h * 0.4, c, "outline", 1.5, 3)])


def sauce_bowl(w, h, c, part):
    if part == "rear":
        return S.doc(w, h, [S.ellipse(w / 2, h * 0.6, w / 2 - 3, h * 0.35, "stone", "outline", 2)])
    if part == "front":
        return S.doc(w, h, [S.path("M3 2 L%g 2 Q%g %g %g %g L%g %g Q6 %g 3 2Z" % (
            w - 3, w - 6, h - 2, w / 2 + 10, h - 2, w / 2 - 10, h - 2, h - 2), "white", "outline", 2)])
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, c, None, 0)])


def stain(w, h, c):
    return S.doc(w, h, [S.circle(w / 2 + ((k * 7) % 9) - 4, h / 2 + ((k * 5) % 7) - 3, 2 + k % 3, c, None, 0, 0.85) for k in range(7)])


DECOR = ["lettuce", "tomato", "lemon", "herb"]


def decor(w, h, n):
    kind = DECOR[(n - 1) % 4]
    cx, cy = w / 2, h / 2
    if kind == "lettuce":
        return S.doc(w, h, [S.path("M8 %g Q%g 4 %g %g Q%g %g 8 %g Z" % (cy, cx, w - 8, cy, cx, h - 8, cy), "green", "outline", 2),
                            S.line(12, cy, w - 12, cy, "mint", 2)])
    if kind == "tomato":
        return S.doc(w, h, [S.circle(cx, cy, w / 2 - 8, "red", "outline", 2), S.circle(cx, cy, w / 2 - 13, "#ff8a8a", None, 0)]
                     + [S.ellipse(cx + math.cos(a) * 8, cy + math.sin(a) * 8, 3, 2, "sun", None, 0) for a in (0, 2.1, 4.2)])
    if kind == "lemon":
        return S.doc(w, h, [S.circle(cx, cy, w / 2 - 8, "lemon", "outline", 2), S.circle(cx, cy, w / 2 - 12, "#fff6b8", None, 0)]
                     + [S.line(cx, cy, cx + math.cos(a) * 15, cy + math.sin(a) * 15, "sun", 1.5) for a in range(0, 6)])
    return S.doc(w, h, [S.ellipse(cx + math.cos(a) * 9, cy + math.sin(a) * 9, 7, 4, "leaf", "outline", 1.2) for a in (0, 1.6, 3.1, 4.7)])


def board(w, h):
    return S.doc(w, h, [S.rect(4, 4, w - 8, h - 8, "wood", "outline", S.LINE, 16),
                        S.circle(w - 18, h / 2, 5, "wood_dark", None, 0)])


def plate(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, "white", "outline", S.LINE),
                        S.ellipse(w / 2, h / 2, w / 2 - 16, h / 2 - 12, None, "stone", 2)])


def side_shelf(w, h):
    # A board under each of the grill's four shelf places, 60 apart from 40 below the top (the
    # bottom-right corner stays free for the arrow button).
    return S.doc(w, h, [S.rect(1, -10, w - 2, h + 20, "wood", "outline", 2, 6)]
                 + [S.rect(3, y, w - 6, 4, "wood_dark", None, 0, 1) for y in range(64, h, 60)])


def outside(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("#8fd3ff", "#dff3ff"), None, 0, 0),
                        S.circle(w * 0.82, 50, 24, "sun", None, 0),
                        S.ellipse(w * 0.25, 60, 40, 14, "white", None, 0), S.ellipse(w * 0.3, 52, 24, 14, "white", None, 0),
                        S.ellipse(w * 0.2, h * 0.78, w * 0.5, 70, "#9ee08f", None, 0),
                        S.ellipse(w * 0.8, h * 0.8, w * 0.5, 60, "#8fd88a", None, 0)])


def grass(w, h):
    body = [S.rect(0, 10, w, h - 10, "green", None, 0, 0)]
    for x in range(0, w, 12):
        body.append(S.polygon([(x, 12), (x + 5, 0), (x + 10, 12)], "green", None, 0))
    return S.doc(w, h, body)


def grill_rear(w, h):
    return S.doc(w, h, [S.line(40, h * 0.6, 20, h - 2, "outline", 5), S.line(w - 40, h * 0.6, w - 20, h - 2, "outline", 5),
                        S.ellipse(w / 2, h * 0.45, w / 2 - 6, h * 0.36, "#3f3a48", "outline", S.LINE),
                        S.ellipse(w / 2, h * 0.42, w / 2 - 20, h * 0.26, "#2a2530", None, 0)])


def grill_shine(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 10, h / 2 - 8, "orange", None, 0, 0.45),
                        S.ellipse(w / 2, h / 2, w / 3, h / 3, "sun", None, 0, 0.35)])


def grill_grid(w, h):
    body = [S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, None, "stone", 3)]
    for k in range(1, 8):
        x = k * w / 8
        body.append(S.line(x, 8, x, h - 8, "stone", 2.5))
    return S.doc(w, h, body)


def progress_bg(w, h):
    g = '<linearGradient id="heat"><stop offset="0" stop-color="#f3a98a"/><stop offset="0.5" stop-color="#a8643c"/><stop offset="1" stop-color="#3a2a20"/></linearGradient>'
    return S.doc(w, h, [g, S.rect(1.5, 1.5, w - 3, h - 3, "url(#heat)", "outline", 2, h / 2)])


def progress_mark(w, h):
    return S.doc(w, h, [S.polygon([(1, 1), (w - 1, 1), (w / 2, h * 0.4)], "white", "outline", 1.5),
                        S.rect(w / 2 - 1.5, h * 0.35, 3, h * 0.65 - 1, "white", "outline", 1, 1)])


def smoke(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 2, "#e8e4ee", None, 0, 0.7)])


# ---- fruit jelly ---------------------------------------------------------------

FRUITS = [("strawberry", "red"), ("orange", "orange"), ("kiwi", "green"), ("grape", "violet"), ("banana", "sun")]


def fruit(w, h, n):
    kind, c = FRUITS[(n - 1) % 5]
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    if kind == "strawberry":
        body = [S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx - r, cy - r * 0.4, cx, cy + r * 2.2, cx + r, cy - r * 0.4, cx, cy - r * 1.1, cx - r, cy - r * 0.4), c, "outline", 1.2),
                S.polygon([(cx - 4, cy - r * 0.6), (cx, cy - r), (cx + 4, cy - r * 0.6)], "leaf", None, 0)]
    elif kind == "banana":
        body = [S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx - r, cy - r * 0.6, cx - r * 0.3, cy + r, cx + r, cy - r * 0.2, cx - r * 0.1, cy + r * 0.4, cx - r, cy - r * 0.6), c, "outline", 1.2)]
    elif kind == "grape":
        body = [S.circle(cx + dx, cy + dy, r * 0.35, c, "outline", 1) for dx, dy in ((-4, -3), (4, -3), (0, 1), (-3, 5), (3, 5), (0, -6))]
    elif kind == "kiwi":
        body = [S.circle(cx, cy, r, "#a8703e", "outline", 1.2), S.circle(cx, cy, r - 2, "#9be07a", None, 0), S.circle(cx, cy, 2.5, "cream", None, 0)]
    else:
        body = [S.circle(cx, cy, r, c, "outline", 1.2), S.circle(cx - 3, cy - 3, 2, "white", None, 0, 0.6)]
    return S.doc(w, h, body)


def juice(w, h):
    return S.doc(w, h, [S.rect(8, 14, w - 16, h - 16, "#ffe0b8", "outline", 2, 6),
                        S.rect(10, h * 0.35, w - 20, h * 0.62, "orange", None, 0, 4),
                        S.rect(w / 2 - 6, 3, 12, 12, "white", "outline", 1.5, 2),
                        S.circle(w / 2, h * 0.62, 8, "sun", None, 0)])


def jet(fw, fh, frames):
    return H.strip(fw, fh, frames, lambda f, x0: [
        S.rect(x0 + fw / 2 - 4, 0, 8, fh - 6, "orange", None, 0, 4, 0.9),
        S.circle(x0 + fw / 2 + ((f % 2) * 2 - 1) * 3, fh - 6 - f * 6, 3, "sun", None, 0)])


def powder(w, h):
    return S.doc(w, h, [S.rect(6, 10, w - 12, h - 12, "pink", "outline", 2, 6),
                        S.rect(10, 4, w - 20, 10, "white", "outline", 1.5, 3),
                        S.emoji_at("CUSTARD", w / 2, h * 0.5, 12), H.star(w / 2, h * 0.78, 6, "sun", None)])


def main():
    table = S.load_json("data/home_lib_inventory_def.json").get("kitchen_table", [])
    for n, var in enumerate(table, 1):
        c, _ = H.skin(var)
        S.write(B + "bk_tables/bk_table%d_gr.png" % n, table_top(c), W, H_)
    for kind in ("lines", "spots", "sparkles", "paws", "stars", "red_str", "white_str", "stars2", "blue_str"):
        S.write(B + "bk_tables/bk_table_pattern_%s.png" % kind, cloth(kind), W, H_)
    S.write(B + "ui_status_bg.png", status_bg(480, 40), 480, 40)
    S.write(B + "bk_bowl_back.png", bowl(150, 90, "sky", False), 150, 90)
    S.write(B + "bk_bowl_front.png", bowl(150, 90, "sky", True), 150, 90)
    for n in range(1, 5):
        S.write(B + "bk_mix%d.png" % n, mix(130, 50, n, "#fff1d6"), 130, 50)
    S.write(B + "bk_mixer_body.png", mixer_body(90, 70), 90, 70)
    for n in range(1, 4):
        S.write(B + "bk_mixer_hands_%d.png" % n, mixer_hands(40, 110, n), 40, 110)
    S.write(B + "bk_mixer_light.png", light(14, 14), 14, 14)
    S.write(B + "bk_shadow_big.png", H.floor_shadow(90, 24), 90, 24)
    S.write(B + "bk_flour_1.png", flour(70, 90, False), 70, 90)
    S.write(B + "bk_flour_2.png", flour(70, 90, True), 70, 90)
    for n in range(1, 4):
        S.write(B + "bk_water_%d.png" % n, jug(70, 90, n), 70, 90)
    for n in (1, 2):
        S.write(B + "bk_water_pour_%d.png" % n, pour(20, 105, n), 20, 105)
    S.write(B + "bk_particle_flour.png", dot(8, 8, "white"), 8, 8)
    S.write(B + "bk_particle_water.png", dot(8, 8, "#8fd3ff"), 8, 8)
    S.write(B + "bk_particle_mixture.png", dot(8, 8, "#fff1d6"), 8, 8)
    S.write(B + "cooking_pancake_smoke.png", smoke(40, 40), 40, 40)
    # grill
    S.write(G + "bg_table.png", table_top("#ffdcaa"), W, H_)
    S.write(G + "board_big.png", board(200, 130), 200, 130)
    S.write(G + "plate_big.png", plate(200, 130), 200, 130)
    S.write(G + "table_board.png", board(100, 60), 100, 60)
    S.write(G + "table_plate.png", plate(100, 60), 100, 60)
    S.write(G + "side_shelf.png", side_shelf(45, 320), 45, 320)
    for n in range(1, 5):
        for stage in ("raw", "well", "multiply"):
            S.write(G + "meat%d_%s.png" % (n, stage), meat(110, 80, n, stage), 110, 80)
        S.write(G + "decor%d.png" % n, decor(60, 60, n), 60, 60)
    for name, c in (("salt", "white"), ("pepper", "ink")):
        S.write(G + name + "_shaker.png", shaker(30, 74, "sky" if name == "salt" else "red"), 30, 74)
        S.write(G + name + "_stain.png", stain(20, 20, c if name == "pepper" else "#f0f0f0"), 20, 20)
        S.write(G + "particle_%s.png" % name, dot(4, 4, c if name == "pepper" else "#f8f8f8"), 4, 4)
    for n, c in ((1, "red"), (2, "#8a4a2a")):
        S.write(G + "sauce%d_brush.png" % n, sauce_brush(24, 70, c), 24, 70)
        S.write(G + "sauce%d_bowl.png" % n, sauce_bowl(54, 20, c, "fill"), 54, 20)
        S.write(G + "sauce%d_stain.png" % n, stain(36, 30, c), 36, 30)
        S.write(G + "particle_sauce%d.png" % n, dot(4, 4, c), 4, 4)
    S.write(G + "sauce_bowl_rear.png", sauce_bowl(60, 30, None, "rear"), 60, 30)
    S.write(G + "sauce_bowl_front.png", sauce_bowl(60, 20, None, "front"), 60, 20)
    S.write(G + "shelf_plate.png", S.doc(60, 20, [S.ellipse(30, 10, 28, 8, "white", "outline", 2)]), 60, 20)
    S.write(G + "outside_bg.png", outside(W, H_), W, H_)
    S.write(G + "bg_grass.png", grass(W, 90), W, 90)
    S.write(G + "big_grill_rear.png", grill_rear(230, 150), 230, 150)
    S.write(G + "big_grill_shine.png", grill_shine(200, 110), 200, 110)
    S.write(G + "big_grill_grid.png", grill_grid(210, 120), 210, 120)
    S.write(G + "progress_bg.png", progress_bg(260, 22), 260, 22)
    S.write(G + "progress_mark.png", progress_mark(12, 30), 12, 30)
    # fruit jelly
    S.write(I + "bowl_blue_back.png", bowl(150, 90, "blue", False), 150, 90)
    S.write(I + "bowl_blue_front.png", bowl(150, 90, "blue", True), 150, 90)
    for n in (1, 2):
        S.write(I + "fruit_mixture%d.png" % n, mix(130, 50, n * 2, "#ff9ec7"), 130, 50)
    S.write(I + "plate.png", S.doc(80, 30, [S.ellipse(40, 15, 38, 12, "white", "outline", 2)]), 80, 30)
    for n in range(1, 6):
        S.write(I + "fruit%d.png" % n, fruit(32, 32, n), 32, 32)
    S.write(I + "juice.png", juice(50, 100), 50, 100)
    S.write(I + "jet_juice.png", jet(24, 80, 4), 96, 80)
    S.write(I + "yelly_powder.png", powder(60, 80), 60, 80)
    S.write(I + "juice_particle.png", dot(8, 8, "orange"), 8, 8)
    S.write(I + "yelly_particle.png", dot(8, 8, "pink"), 8, 8)


if __name__ == "__main__":
    main()
