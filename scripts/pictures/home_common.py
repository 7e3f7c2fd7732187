"""What every home room shares: the waste bin, the light switch, trash on the
floor, dust, paw prints and cobwebs of a dirty room, and the small particles
(clouds of dust, snow, a white dot)."""
# inputs: assets/data/home_lib_inventory_def.json scripts/pictures/homekit.py
import math

import style as S
import homekit as H

R = "images/home/home_recycle/"


def bin_back(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, 8, w / 2 - 2, 6, "#4d5a6b", "outline", 2)])


def bin_front(w, h):
    """The open pedal bin seen from the front; its inside shows over the back rim."""
    body = [S.path("M2 8 L%g 8 L%g %g Q%g %g %g %g L6 %g Q2 %g 2 8Z" % (w - 2, w - 5, h - 4, w - 6, h - 1, w - 9, h - 1, h - 1, h - 4),
                   "mint", "outline", 2),
            S.path("M2 8 Q%g 15 %g 8" % (w / 2, w - 2), None, "outline", 2)]
    for x in (w * 0.35, w * 0.65):
        body.append(S.line(x, 16, x, h - 8, S.darker("#8fe3b0", 0.2), 2))
    body.append(S.path("M%g %g l3 -3 l3 3 M%g %g l-3 -3" % (w / 2 - 3, h * 0.55, w / 2 + 3, h * 0.55 + 4), None, "white", 1.5))
    return S.doc(w, h, body)


def fish_bone(w, h):
    body = [S.line(w / 2, 3, w / 2, h - 3, "white", 2.2),
            S.polygon([(w / 2, h - 5), (w / 2 - 5, h - 1), (w / 2 + 5, h - 1)], "white", "outline", 1)]
    for k in range(3):
        y = 6 + k * 3
        body.append(S.line(w / 2 - 4, y, w / 2 + 4, y, "white", 1.6))
    body.insert(0, S.circle(w / 2, 3, 3, "white", "outline", 1))
    return S.doc(w, h, body)


def banana_peel(w, h):
    return S.doc(w, h, [S.path("M%g 2 Q%g %g %g %g Q%g %g %g 2Z" % (w / 2, 1, h * 0.6, w * 0.3, h - 1, w * 0.7, h * 0.5, w / 2),
                               "sun", "outline", 1.2),
                        S.path("M%g 2 Q%g %g %g %g" % (w / 2, w - 1, h * 0.5, w * 0.8, h - 2), "lemon", "outline", 1.2)])


def switch(w, h, on):
    return S.doc(w, h, [S.rect(2, 2, w - 4, h - 4, "white", "outline", 2, 5),
                        S.rect(w / 2 - 4, 6, 8, h - 12, "stone", "outline", 1.2, 3),
                        S.rect(w / 2 - 4, 6 if on else h / 2, 8, h / 2 - 6, "sun" if on else "grey", "outline", 1.2, 3)])


TRASH = ["paper", "can", "bottle", "box", "peel", "bag"]


def trash(w, h, kind):
    cx, cy = w / 2, h / 2
    if kind == "paper":
        body = [S.polygon([(4, cy), (9, 4), (cx, 7), (w - 6, 3), (w - 3, cy + 2), (w - 8, h - 3), (cx, h - 6), (6, h - 3)],
                          "white", "outline", 1.5),
                S.path("M9 8 L%g %g M%g 6 L%g %g" % (cx, cy, w - 8, cx + 2, h - 8), None, "stone", 1)]
    elif kind == "can":
        body = [S.group([S.rect(-8, -5, 16, 10, "red", "outline", 1.5, 2), S.rect(-8, -1.5, 16, 3, "white", None, 0, 0)],
                        "translate(%g %g) rotate(-20)" % (cx, cy))]
    elif kind == "bottle":
        body = [S.group([S.rect(-10, -5, 16, 10, "#9fe0ff", "outline", 1.5, 4), S.rect(6, -2.5, 5, 5, "blue", "outline", 1.2, 1)],
                        "translate(%g %g) rotate(15)" % (cx, cy))]
    elif kind == "box":
        body = [S.polygon([(5, cy - 2), (cx, 4), (w - 5, cy - 2), (cx, h - 3)], "wood", "outline", 1.5),
                S.line(cx, 4, cx, h - 3, "wood_dark", 1)]
    elif kind == "peel":
        body = [S.path("M%g %g q-8 -2 -10 -8 q6 0 10 4 q2 -6 8 -8 q0 6 -6 10 q6 2 8 8 q-8 0 -10 -6z" % (cx, cy), "sun", "outline", 1.2)]
    else:
        body = [S.path("M5 %g Q%g 2 %g %g Q%g %g 5 %g Z" % (cy, cx, w - 5, cy, cx, h - 1, cy), "stone", "outline", 1.5)]
    return S.doc(w, h, body)


def spiderweb(w, h, corner):
    """A cobweb spun from one corner (by variant)."""
    flip = {1: "", 2: "translate(%g 0) scale(-1 1)" % w, 3: "translate(0 %g) scale(1 -1)" % h,
            4: "translate(%g %g) scale(-1 -1)" % (w, h)}[corner]
    lines = []
    for k in range(5):
        a = k * (math.pi / 2) / 4
        lines.append(S.line(0, 0, w * math.cos(a), h * math.sin(a), "white", 1.2, 0.85))
    for r in (0.3, 0.55, 0.8):
        pts = " ".join("%g,%g" % (w * r * math.cos(k * (math.pi / 2) / 4), h * r * math.sin(k * (math.pi / 2) / 4))
                       for k in range(5))
        lines.append('<polyline points="%s" fill="none" stroke="white" stroke-width="1" opacity="0.8"/>' % pts)
    lines.append(S.circle(w * 0.45, h * 0.5, 3.5, "ink", None, 0))
    return S.doc(w, h, [S.group(lines, flip or None)])


def footprint(w, h, n):
    body = []
    for k in range(3):
        x = 10 + k * (w - 20) / 2
        y = h * (0.35 if k % 2 == 0 else 0.65)
        body.append(S.ellipse(x, y, 5, 4, "#a88a6a", None, 0))
        for t in (-4, 0, 4):
            body.append(S.circle(x + t, y - 5, 1.6, "#a88a6a", None, 0))
    return S.doc(w, h, body)


def dirt_floor(w, h):
    """A dusty film over the whole floor with darker smudges. The game multiplies it over the
    floor, so it is opaque: white would leave the floor as it is, the browns darken it."""
    body = [S.rect(0, 0, w, h, "#eadfcf", None, 0, 0)]
    for k in range(26):
        x = (k * 53) % w
        y = h * 0.2 + ((k * 37) % 70) / 70.0 * h * 0.75
        body.append(S.ellipse(x, y, 8 + k % 9, 3 + k % 3, "#cdb797", None, 0))
    return S.doc(w, h, body)


def cloud(w, h, n):
    return S.doc(w, h, [S.circle(w * 0.35, h * 0.6, h * 0.32, "#d8d0c8", None, 0, 0.9),
                        S.circle(w * 0.6, h * 0.45, h * 0.38 if n == 1 else h * 0.3, "#e6dfd8", None, 0, 0.9),
                        S.circle(w * 0.78, h * 0.65, h * 0.25, "#d8d0c8", None, 0, 0.9)])


def particle(kind, w, h):
    """The small pictures that rise from the pet: drops, hearts, notes, flames, ice."""
    if kind == "drop":
        return S.doc(w, h, [S.path("M%g 1 Q%g %g %g %g A%g %g 0 0 1 1 %g Q1 %g %g 1Z" % (
            w / 2, w - 1, h * 0.55, w - 1, h * 0.65, w / 2 - 1, w / 2 - 1, h * 0.65, h * 0.55, w / 2), "#8fd3ff", "#4fa8f0", 1)])
    if kind == "heart":
        return S.doc(w, h, [S.group(S.path("M11 19 C2 12 0 7 4 3 C7 1 10 2 11 5 C12 2 15 1 18 3 C22 7 20 12 11 19Z", "rose", "outline", 1.5),
                                    "scale(%g %g)" % (w / 22.0, h / 20.0))])
    if kind == "note":
        return S.doc(w, h, [S.ellipse(w * 0.35, h * 0.78, w * 0.25, h * 0.14, "violet", "outline", 1.2),
                            S.rect(w * 0.52, 2, 2.5, h * 0.74, "violet", "outline", 0.8, 1),
                            S.path("M%g 3 q%g 3 %g 10" % (w * 0.55, w * 0.4, w * 0.25), None, "violet", 2.5)])
    if kind == "fire":
        return S.doc(w, h, [S.path("M%g 1 Q%g %g %g %g Q%g %g %g %g Q1 %g %g 1Z" % (
            w / 2, w - 1, h * 0.5, w * 0.75, h - 1, w / 2, h * 0.9, w * 0.25, h - 1, h * 0.5, w / 2), "orange", "red", 1.2),
                            S.ellipse(w / 2, h * 0.7, w * 0.18, h * 0.2, "sun", None, 0)])
    return S.doc(w, h, [S.polygon([(w / 2, 1), (w - 1, h / 2), (w / 2, h - 1), (1, h / 2)], "#dff3ff", "#8fd3ff", 1.2),
                        S.line(w / 2, 4, w / 2, h - 4, "white", 1.2)])


def rat_part(part, w, h):
    """The rat's skeleton parts (it runs facing right): body, head, tail and legs."""
    fur = "#b7aebf"
    if part == "body":
        return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 3, fur, "outline", 1.6),
                            S.ellipse(w / 2 + 3, h * 0.62, w * 0.28, h * 0.22, "#d8d0de", None, 0)])
    if part == "head":
        return S.doc(w, h, [S.circle(w * 0.35, h * 0.28, w * 0.2, "#f0b7c8", "outline", 1.4),
                            S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (w * 0.15, h * 0.4, w * 0.6, h * 0.15, w - 2, h * 0.6,
                                                                       w * 0.55, h * 0.85, w * 0.15, h * 0.4), fur, "outline", 1.4),
                            S.circle(w - 3, h * 0.6, 2.4, "rose", None, 0), S.circle(w * 0.58, h * 0.45, 2.2, "ink", None, 0),
                            S.line(w * 0.8, h * 0.62, w - 1, h * 0.5, "outline", 0.8)])
    if part == "tail":
        return S.doc(w, h, [S.path("M1 %g Q%g 0 %g %g" % (h / 2, w / 2, w - 1, h / 2), None, "#f0b7c8", 2.5)])
    return S.doc(w, h, [S.rect(1, h / 2 - 2.5, w - 2, 5, fur, "outline", 1, 2.5), S.circle(w - 3, h / 2, 2.5, "#f0b7c8", None, 0)])


def main():
    for part, w, h in (("body", 50, 40), ("head", 35, 35), ("tail", 23, 8), ("arm1", 20, 8), ("arm2", 20, 8)):
        S.write("images/home/rat/%s.png" % part, rat_part(part.rstrip("12"), w, h), w, h)
    for name, kind, w, h in (("water_drop", "drop", 8, 12), ("heart", "heart", 22, 20), ("note1", "note", 18, 22),
                             ("note2", "note", 18, 22), ("fire_particle", "fire", 20, 24), ("ice_particle", "ice", 16, 16)):
        S.write("images/home/%s.png" % name, particle(kind, w, h), w, h)
    # The minigames' balls live with the living room's toys.
    S.write("images/home/livingroom/ball_basket.png", S.doc(54, 54, [S.fit(S.emoji("BASKETBALL AND HOOP"), 0, 0, 54, 54)]), 54, 54)
    S.write("images/home/livingroom/ball_football.png", S.doc(46, 46, [S.fit(S.emoji("SOCCER BALL"), 0, 0, 46, 46)]), 46, 46)
    S.write(R + "bin_back.png", bin_back(35, 53), 35, 53)
    S.write(R + "bin_front.png", bin_front(35, 53), 35, 53)
    S.write(R + "bin_shadow.png", H.floor_shadow(45, 10), 45, 10)
    S.write(R + "bin_fish_bone.png", fish_bone(15, 17), 15, 17)
    S.write(R + "bin_banana.png", banana_peel(12, 21), 12, 21)
    for state in ("on", "off"):
        S.write("images/home/light_switch_%s.png" % state, switch(26, 26, state == "on"), 26, 26)
    for role, rec, var in H.catalog_images("trash"):
        n = H.number(rec["image"])
        S.write(rec["image"], trash(rec["width"], rec["height"], TRASH[(n - 1) % len(TRASH)]), rec["width"], rec["height"])
    for role, rec, var in H.catalog_images("spiderweb"):
        n = H.number(rec["image"])
        S.write(rec["image"], spiderweb(rec["width"], rec["height"], (n - 1) % 4 + 1), rec["width"], rec["height"])
    for role, rec, var in H.catalog_images("footprint"):
        S.write(rec["image"], footprint(rec["width"], rec["height"], H.number(rec["image"])), rec["width"], rec["height"])
    S.write(R + "dirt_floor.png", dirt_floor(480, 105), 480, 105)
    for n in (1, 2):
        S.write(R + "cloud%d.png" % n, cloud(37, 28, n), 37, 28)
    S.write(R + "snow_particle.png", S.doc(5, 5, [S.circle(2.5, 2.5, 2.3, "white", None, 0)]), 5, 5)
    S.write("images/home/white_pixel.png", S.doc(4, 4, [S.rect(0, 0, 4, 4, "white", None, 0, 0)]), 4, 4)


if __name__ == "__main__":
    main()
