"""The pet's garden in the town: the fruit trees and berry bushes in their
three looks with their shadows, the vegetable beds with their fence and
scarecrow, every crop in its three phases (a sprout, growing, ripe), and the
leaves and hay that fly off them."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

G = "images/zorarerar/garden/"


def shadow(w, h, alpha=0.22):
    return [S.ellipse(w / 2, h * 0.35, w / 2 - 2, h * 0.3, "outline", None, 0, alpha)]


LEAVES = {1: "#5cc878", 2: "#3fa55b", 3: "#7fd36a"}
for n, c in LEAVES.items():
    crown = {1: [(46, 34, 34)], 2: [(30, 40, 24), (62, 40, 24), (46, 24, 26)], 3: [(46, 30, 30), (26, 46, 18), (66, 46, 18)]}[n]
    body = [S.path("M 40 94 L 42 56 L 50 56 L 52 94 Z", "wood_dark", "outline", 2.5)]
    body += [S.circle(x, y, r, c, "outline", 2.5) for x, y, r in crown]
    body += [S.circle(x + r * 0.3, y - r * 0.4, r * 0.25, S.lighter(c, 0.3), None, 0, 0.7) for x, y, r in crown]
    S.picture(G + "trees/tree_%d" % n, 92, 95, body)
    S.picture(G + "trees/tree_%d_shadow" % n, 90, 69, shadow(90, 69))
    bush = [S.circle(x, 56 - r + 4, r, c, "outline", 2.5) for x, r in {1: ((30, 22), (56, 26), (78, 20)), 2: ((26, 20), (52, 28), (80, 22)),
                                                                       3: ((22, 18), (44, 24), (66, 24), (86, 16))}[n]]
    bush.append(S.rect(8, 40, 87, 15, c, None, 0, 6))
    bush.append(S.path("M 8 55 L 95 55", None, "outline", 2.5))
    S.picture(G + "bush/bush_%d" % n, 103, 56, bush)
    S.picture(G + "bush/bush_%d_shadow" % n, 103, 56, shadow(103, 56))

SOIL = "#a8703e"
for side in ("left", "right"):
    bed = [S.path("M 6 16 Q 46 4 87 16 L 90 40 Q 46 48 3 40 Z", SOIL, "outline", 2.5)]
    bed += [S.path("M 14 %g Q 46 %g 80 %g" % (22 + 8 * k, 14 + 8 * k, 22 + 8 * k), None, S.darker(SOIL, 0.2), 2) for k in range(3)]
    S.picture(G + "vegetable/field_%s" % side, 93, 47, [S.group(bed, None if side == "left" else "translate(93 0) scale(-1 1)")])
fence = [S.rect(2, 14, 146, 6, "wood", "outline", 1.5, 2), S.rect(2, 26, 146, 6, "wood", "outline", 1.5, 2)]
fence += [S.path("M %g 39 L %g 8 L %g 2 L %g 8 L %g 39 Z" % (x, x, x + 4, x + 8, x + 8), "wood", "outline", 1.5) for x in range(4, 146, 18)]
S.picture(G + "vegetable/field_fence", 150, 40, fence)
S.picture(G + "vegetable/scarecrow", 58, 97, [S.rect(27, 30, 5, 66, "wood_dark", "outline", 1.5, 2), S.rect(6, 40, 46, 5, "wood_dark", "outline", 1.5, 2),
                                        S.path("M 14 40 L 44 40 L 40 72 L 18 72 Z", "red", "outline", 2), S.circle(29, 24, 11, "#f7dfa0", "outline", 2),
                                        S.path("M 12 16 L 46 16 L 40 6 L 18 6 Z", "#d9a066", "outline", 2), S.circle(25, 23, 1.6, "ink", None, 0),
                                        S.circle(33, 23, 1.6, "ink", None, 0), S.path("M 24 29 Q 29 32 34 29", None, "ink", 1.5)])


def crop(ripe_fragment, phase, kind):
    """A crop at 23 x 26: a sprout, then a small green one, then ripe."""
    if phase == 1:
        return [S.path("M 11.5 25 L 11.5 14", None, "leaf", 2), S.path("M 11.5 16 q -7 -2 -7 -8 q 6 0 7 6", "green", "outline", 1),
                S.path("M 11.5 14 q 7 -2 7 -8 q -6 0 -7 6", "green", "outline", 1)]
    if phase == 2:
        return [S.group(ripe_fragment, "translate(5 6) scale(0.55)", 0.9),
                S.path("M 11.5 25 L 11.5 18", None, "leaf", 2)] if kind == "vegetable" else [S.circle(11.5, 14, 6, "#9be07a", "outline", 1.2)]
    return ripe_fragment


def fruit(name):
    return [S.emoji_at(name, 11.5, 13, 22)]


def berry(c):
    return [S.circle(x, y, 3.6, c, "outline", 0.8) for x, y in ((8, 10), (15, 10), (11.5, 15), (6.5, 16), (16.5, 16), (11.5, 21))] + \
        [S.path("M 9 5 L 11.5 7 L 14 5", None, "leaf", 1.5)]


def pumpkin():
    return [S.ellipse(7, 16, 5, 8, "orange", "outline", 1.2), S.ellipse(16, 16, 5, 8, "orange", "outline", 1.2),
            S.ellipse(11.5, 16, 5, 9, "#ffa23a", "outline", 1.2), S.rect(10.5, 4, 3, 5, "leaf", None, 0, 1)]


CROPS = {"trees": {"peach": fruit("PEACH"), "pear": fruit("PEAR"), "cherry": fruit("CHERRIES")},
         "bush": {"blackberry": berry("#4a2f6e"), "blueberry": berry("#4f6fd0"), "raspberry": berry("#ff4f7a")},
         "vegetable": {"cabbage": fruit("LEAFY GREEN"), "cauliflower": [S.circle(11.5, 15, 9, "#8fd36a", "outline", 1.2)] +
                       [S.circle(x, y, 3.5, "cream", "outline", 0.8) for x, y in ((8, 13), (15, 13), (11.5, 10), (11.5, 16))],
                       "pumpkin": pumpkin()}}
for folder, crops in CROPS.items():
    for name, ripe in crops.items():
        for phase in (1, 2, 3):
            S.picture(G + "%s/%s_phase_%d" % (folder, name, phase), 23, 26, crop(ripe, phase, folder))

S.picture(G + "home_tree_particle1", 10, 10, [S.path("M 1 9 C 1 3 5 1 9 1 C 9 6 6 9 1 9 Z", "green", "outline", 0.8)])
S.picture(G + "home_tree_particle2", 10, 10, [S.path("M 1 9 C 1 3 5 1 9 1 C 9 6 6 9 1 9 Z", "leaf", "outline", 0.8)])
S.picture(G + "particle_hay", 5, 20, [S.rect(1.5, 0, 2, 20, "#f2cc5c", None, 0, 1)])
