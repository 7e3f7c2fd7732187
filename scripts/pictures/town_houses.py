"""The pet's house, its car and its pot plant in the town, one picture per
catalog variant (house_walls_def, house_roofs_def, car_body_def, ...): each part
is one drawing, its colour taken from the variant's name ("Mint Walls")."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

# inputs: assets/data/home_lib_inventory_def.json

CATALOG = S.load_json("data/home_lib_inventory_def.json")

# The colour a variant's name starts with.
COLOURS = {"Cream": "#fff1d6", "Mint": "#b8f0cf", "Sky": "#bfe3ff", "Peach": "#ffd2b3", "Rose": "#ffc2d9",
           "Cherry": "#ff7f8f", "Lemon": "#fff08a", "Plum": "#d6b8f0", "Snowflake": "#e8f6ff", "Candy": "#ffffff"}


def variants(def_name):
    """(file under assets/, width, height, colour, first word of the name) of each variant."""
    out = []
    for v in CATALOG[def_name]:
        word = v["name"].split()[0]
        out.append((v["image"], v["width"], v["height"], COLOURS.get(word, "#ffffff"), word))
    return out


def draw(rel, w, h, body):
    S.write(rel, S.doc(w, h, body), w, h)


def wall(c, n):
    # a gabled wall with siding boards; the roof, its bottom 30 below the wall's top, covers the gable
    d = "M 3 108 L 3 32 L 80 2 L 157 32 L 157 108 Z"
    body = [S.path(d, c, "outline", S.LINE)]
    for k in range(6):
        y = 40 + k * 11 if n % 2 else 38 + k * 12
        body.append(S.line(6, y, 154, y, S.darker(c, 0.12), 1.5))
    if n % 3 == 0:
        for x in range(20, 150, 22):
            body.append(S.line(x, 34, x, 100, S.darker(c, 0.1), 1))
    body.append(S.rect(3, 100, 154, 8, S.darker(c, 0.15), "outline", 2, 2))
    return body


# The house's own walls are tinted by the colour variants the player buys
# (house_colors_front_def, house_colors_side_def), so they are drawn light and
# plain: the gabled front, which holds both windows, the door and the number
# (the town's layout puts them between 74 points left and 38 right of the
# wall's middle), the strip of the side wall right of it, and a see-through
# shading of the corner and the eave that leaves both colours visible.
HOUSE_WALL = "#fbf7f0"
CORNER = 122  # where the front meets the side, in the 160-wide wall


def house_wall_part(outline, x0, x1, first_board, board_gap):
    c = HOUSE_WALL
    body = [S.path(outline, c, "outline", S.LINE)]
    for k in range(6):
        y = first_board + k * board_gap
        body.append(S.line(x0 + 3, y, x1 - 3, y, S.darker(c, 0.12), 1.5))
    body.append(S.rect(x0, 100, x1 - x0, 8, S.darker(c, 0.15), "outline", 2, 2))
    return body


def eave_y(x):
    """The gable's edge over x (the apex at 80, 2; the eaves at 32)."""
    return 2 + abs(x - 80) * 30 / 77


def house_front():
    return house_wall_part("M 3 108 L 3 32 L 80 2 L %g %g L %g 108 Z" % (CORNER, eave_y(CORNER), CORNER), 3, CORNER, 40, 11)


def house_side():
    # the whole outline, of which the strip right of the front shows
    return house_wall_part("M 3 108 L 3 32 L 80 2 L 157 32 L 157 108 Z", CORNER, 157, 38, 12)


def house_wall_shadow():
    return [S.rect(CORNER, 30, 9, 70, "outline", None, 0, 0, opacity=0.18),
            S.rect(3, 62, 154, 8, "outline", None, 0, 0, opacity=0.14)]


def roof(c):
    dark = S.darker(c, 0.22)
    body = [S.path("M 4 66 L 90 4 L 176 66 Q 178 69 174 69 L 6 69 Q 2 69 4 66 Z", dark, "outline", S.LINE)]
    for k, y in enumerate((24, 38, 52)):
        half = (y - 4) * 86 / 62
        for i in range(-4, 5):
            x = 90 + i * half / 4.5
            body.append(S.path("M %g %g q 5 7 10 0" % (x - 5, y), None, S.darker(c, 0.38), 1.5))
    body.append(S.path("M 4 66 L 90 4 L 176 66", None, S.lighter(c, 0.2), 5))
    body.append(S.path("M 4 66 L 90 4 L 176 66", None, "outline", 1.5))
    body.append(S.circle(90, 34, 7, "sky", "outline", 2))
    return body


def window(c):
    return [S.rect(3, 3, 34, 34, c, "outline", 2.5, 6), S.rect(8, 8, 24, 24, "sky", "outline", 1.5, 3),
            S.path("M 10 10 L 18 10 L 10 20 Z", "white", None, 0, 0.7), S.line(20, 8, 20, 32, "outline", 2),
            S.line(8, 20, 32, 20, "outline", 2), S.rect(1, 34, 38, 5, S.darker(c, 0.15), "outline", 1.5, 2)]


def door(c):
    return [S.path("M 3 53 L 3 17 A 14 14 0 0 1 31 17 L 31 53 Z", c, "outline", 2.5),
            S.path("M 8 50 L 8 20 A 9 9 0 0 1 26 20 L 26 50 Z", None, S.darker(c, 0.15), 1.5),
            S.circle(17, 18, 5, "sky", "outline", 1.5), S.circle(25, 34, 2.5, "sun", "outline", 1)]


def bottom(c):
    body = [S.rect(2, 2, 166, 16, S.darker(c, 0.12), "outline", 2.5, 5)]
    for k in range(7):
        body.append(S.rect(8 + k * 23, 6, 18, 8, S.lighter(c, 0.25), "outline", 1, 3))
    return body


def path(c):
    stones = [(12, 8, 10, 5), (28, 14, 11, 6), (44, 21, 12, 6)]
    return [S.ellipse(x, y, rx, ry, S.darker(c, 0.08), "outline", 1.5) for x, y, rx, ry in stones]


def number(c, word, n):
    fill = c
    body = [S.circle(8, 8, 7, fill, "outline", 1.5)]
    if word == "Candy":
        for k in range(3):
            body.append(S.path("M %g 2 L %g 14" % (3 + k * 5, 6 + k * 5), None, "red", 2))
        body.append(S.circle(8, 8, 7, None, "outline", 1.5))
    elif word == "Snowflake":
        for a in (0, 60, 120):
            body.append(S.group(S.line(8, 3, 8, 13, "blue", 1), "rotate(%d 8 8)" % a))
        return body
    body.append(S.text(8, 8.5, "1", 10, "ink"))
    return body


def shadow(c):
    return [S.ellipse(95, 15, 92, 13, S.mix(c, "outline", 0.75), None, 0, 0.35),
            S.ellipse(95, 15, 70, 9, S.mix(c, "outline", 0.8), None, 0, 0.25)]


def pot(c):
    return [S.path("M 5 10 L 25 10 L 22 29 L 8 29 Z", c, "outline", 2),
            S.rect(3, 6, 24, 7, S.darker(c, 0.12), "outline", 2, 3)]


def plant(c):
    leaf = "green"
    body = []
    for ang in (-50, -25, 0, 25, 50):
        body.append(S.group(S.path("M 0 0 C -8 -12 -5 -26 0 -32 C 5 -26 8 -12 0 0 Z", leaf, "outline", 1.5),
                            "translate(20 48) rotate(%d)" % ang))
    for x, y in ((11, 18), (29, 18), (20, 10)):
        body += [S.circle(x, y, 5, c if c != "#ffffff" else "pink", "outline", 1.5), S.circle(x, y, 1.8, "sun", None, 0)]
    return body


def car(c):
    dark = S.darker(c, 0.2)
    return [S.path("M 6 40 L 6 28 Q 8 20 20 19 L 32 19 L 42 5 Q 44 3 48 3 L 76 3 Q 80 3 82 6 L 92 19 Q 106 20 107 30 "
                   "L 107 40 Z", c, "outline", S.LINE),
            S.path("M 46 8 L 60 8 L 60 19 L 38 19 Z", "sky", "outline", 2),
            S.path("M 64 8 L 76 8 L 86 19 L 64 19 Z", "sky", "outline", 2),
            S.rect(4, 34, 105, 10, dark, "outline", 2, 5),
            S.ellipse(27, 44, 15, 10, "outline", None, 0), S.ellipse(83, 44, 15, 10, "outline", None, 0),
            S.circle(102, 27, 3.5, "sun", "outline", 1.5), S.rect(6, 25, 6, 4, "red", "outline", 1, 1.5),
            S.line(62, 23, 68, 23, "outline", 2)]


def wheel(c):
    return [S.circle(12, 12, 11, "#5a5060", "outline", 1.5), S.circle(12, 12, 6, c, "outline", 1.5),
            S.circle(12, 12, 2, "outline", None, 0)]


def by_colour(art):
    """A drawing that needs only the variant's colour."""
    return lambda c, word, n: art(c)


# Each catalog's drawing, from a variant's colour, the first word of its name and its place in
# the catalog (from 1).
# The first three walls are the house's front, side and shading (the town's
# layout names them by number); the others are walls of their own colour.
HOUSE_PARTS = {1: house_front, 2: house_side, 3: house_wall_shadow}
PARTS = (("house_walls_def", lambda c, word, n: HOUSE_PARTS[n]() if n in HOUSE_PARTS else wall(c, n)), ("house_roofs_def", by_colour(roof)),
         ("house_windows_def", by_colour(window)), ("house_doors_def", by_colour(door)),
         ("house_bottoms_def", by_colour(bottom)), ("house_paths_def", by_colour(path)),
         ("house_numbers_def", number), ("house_shadows_def", by_colour(shadow)), ("decor_pots_def", by_colour(pot)),
         ("decor_plants_def", by_colour(plant)), ("car_body_def", by_colour(car)), ("car_wheels_def", by_colour(wheel)))
for def_name, art in PARTS:
    for n, (rel, w, h, c, word) in enumerate(variants(def_name), 1):
        draw(rel, w, h, art(c, word, n))
draw("images/zorarerar/objects/car_shadow.png", 105, 39, [S.ellipse(52, 20, 50, 14, "outline", None, 0, 0.3)])
