"""The home's floors, walls, wall borders, wallpaper patterns and kitchen tiles,
one drawing per kind in each catalog colour.

Floors: a colour wash (…_gr) under repeating boards or tiles (…_tiles, …_romb).
Walls: a colour wash, the striped overlay every wall shares (wall_line), a
border strip above the floor and the wallpaper patterns some variants repeat.
Repeating pictures are 64 x 64 so they tile on every renderer.
"""
# inputs: assets/data/home_lib_inventory_def.json scripts/pictures/homekit.py
import style as S
import homekit as H

W, FLOOR_H, WALL_H, BORDER_H, TILE = 480, 105, 200, 20, 64


def floor_tone(c):
    """Floors lean towards wood, a step darker than the walls."""
    return S.mix(c, "wood", 0.35)


def floor_wash(c):
    c = floor_tone(c)
    g = S.gradient(S.lighter(c, 0.15), S.darker(c, 0.12))
    return S.doc(W, FLOOR_H, [S.rect(0, 0, W, FLOOR_H, g, None, 0, 0),
                              S.rect(0, 0, W, 5, S.darker(c, 0.3), None, 0, 0, 0.5)])


def floor_boards(c, pat):
    """Two boards per tile with a seam and a little grain, lightly tinted by the colour."""
    t = TILE
    c = floor_tone(c)
    body = [S.rect(0, 0, t, t, c, None, 0, 0, 0.45),
            S.line(0, t / 2, t, t / 2, S.darker(c, 0.35), 2, 0.7),
            S.line(0, 0.5, t, 0.5, S.darker(c, 0.35), 2, 0.7),
            S.line(t * 0.3, 0, t * 0.3, t / 2, S.darker(c, 0.3), 1.5, 0.6),
            S.line(t * 0.8, t / 2, t * 0.8, t, S.darker(c, 0.3), 1.5, 0.6),
            S.path("M6 %g q10 -3 20 0" % (t * 0.25), None, S.lighter(c, 0.5), 1.2, 0.7),
            S.path("M36 %g q10 -3 20 0" % (t * 0.75), None, S.lighter(c, 0.5), 1.2, 0.7)]
    if pat:
        body.append(H.pattern(pat, 0, 0, t, t, c, 0.45))
    return S.doc(t, t, body)


def floor_rhombs(c, pat):
    """Bathroom floor: diamond tiles with grout lines, four to a picture."""
    t = TILE
    h = t / 2
    body = [S.rect(0, 0, t, t, S.lighter(c, 0.3), None, 0, 0, 0.7)]
    for ox in (0, h):
        for oy in (0, h):
            body.append(S.polygon([(ox + h / 2, oy + 1.5), (ox + h - 1.5, oy + h / 2), (ox + h / 2, oy + h - 1.5),
                                   (ox + 1.5, oy + h / 2)], c, S.darker(c, 0.3), 1.5, 0.9))
    if pat:
        body.append(H.pattern(pat, 0, 0, t, t, c, 0.5))
    return S.doc(t, t, body)


def wall_wash(c, pat):
    c = S.lighter(c, 0.35)  # walls stay light so the furniture stands out
    g = S.gradient(S.lighter(c, 0.25), c)
    body = [S.rect(0, 0, W, WALL_H, g, None, 0, 0)]
    if pat:
        body.append(H.pattern(pat, 0, 0, W, WALL_H, c, 0.35))
    return S.doc(W, WALL_H, body)


def wall_line():
    """Soft wallpaper stripes over every wall (the game tints it dark on some variants)."""
    body = []
    for x in range(0, W, 24):
        body.append(S.rect(x, 0, 8, WALL_H, "white", None, 0, 0, 0.22))
    body.append(S.rect(0, WALL_H - 3, W, 3, "white", None, 0, 0, 0.4))
    return S.doc(W, WALL_H, body)


def wall_border(c, pat):
    body = [S.rect(-2, 1, W + 4, BORDER_H - 2, S.lighter(c, 0.5), "outline", 2, 0),
            S.rect(0, BORDER_H - 7, W, 4, S.darker(c, 0.15), None, 0, 0)]
    if pat:
        body.append(H.pattern(pat, 0, 2, W, BORDER_H - 4, c, 0.5))
    return S.doc(W, BORDER_H, body)


def wall_pattern(c, n):
    """A wallpaper motif on a clear tile, a different one by variant number."""
    t = TILE
    kinds = ["flower", "dot", "heart", "star", "leaf"]
    kind = kinds[n % len(kinds)]
    ink = S.darker(c, 0.2)
    body = []
    for cx, cy, s in ((t * 0.25, t * 0.25, 1.0), (t * 0.75, t * 0.75, 1.0)):
        if kind == "flower":
            for k in range(5):
                import math
                a = k * 2 * math.pi / 5
                body.append(S.circle(cx + 5 * math.cos(a), cy + 5 * math.sin(a), 3.6, "white", None, 0, 0.7))
            body.append(S.circle(cx, cy, 2.8, "sun", None, 0, 0.8))
        elif kind == "dot":
            body.append(S.circle(cx, cy, 5, "white", None, 0, 0.6))
        elif kind == "heart":
            body.append(S.path("M%g %g c-7 -6 -10 -12 -4 -14 c2 -1 4 0 4 3 c0 -3 2 -4 4 -3 c6 2 3 8 -4 14z"
                               % (cx, cy + 6), "white", None, 0, 0.65))
        elif kind == "star":
            body.append(H.star(cx, cy, 7, "white", None, 0.65))
        else:
            body.append(S.ellipse(cx, cy, 3.5, 7, ink, None, 0, 0.35))
    return S.doc(t, t, body)


def kitchen_tiles(c, pat):
    """Square wall tiles, four per picture, with grout."""
    t = TILE
    body = [S.rect(0, 0, t, t, S.darker(c, 0.18), None, 0, 0)]
    for x in (0, t / 2):
        for y in (0, t / 2):
            body.append(S.rect(x + 1.5, y + 1.5, t / 2 - 3, t / 2 - 3, c, None, 0, 3))
            body.append(S.rect(x + 4, y + 4, t / 2 - 14, 4, "white", None, 0, 2, 0.5))
    if pat:
        body.append(H.pattern(pat, 0, 0, t, t, c, 0.5))
    return S.doc(t, t, body)


def main():
    S.write("images/home/home_recycle/wall_line.png", wall_line(), W, WALL_H)
    for kind in ("bathroom", "kitchen", "livingroom", "bedroom", "art_room", "spa_reception"):
        for role, rec, var in H.catalog_images(kind + "_floor"):
            c, pat = H.skin(var)
            if role == "floor":
                S.write(rec["image"], floor_wash(c), W, FLOOR_H)
            elif "romb" in rec["image"]:
                S.write(rec["image"], floor_rhombs(c, pat), TILE, TILE)
            else:
                S.write(rec["image"], floor_boards(c, pat), TILE, TILE)
        for role, rec, var in H.catalog_images(kind + "_wall"):
            c, pat = H.skin(var)
            if role == "wall":
                S.write(rec["image"], wall_wash(c, pat), W, WALL_H)
            elif role == "border":
                S.write(rec["image"], wall_border(c, pat), W, BORDER_H)
            elif role == "tiles":
                S.write(rec["image"], wall_pattern(c, H.number(rec["image"])), TILE, TILE)
    # The easel's close-up lays the art room's wall pattern over the whole screen.
    S.write("images/home/home_wall/art_tiles1.png", S.doc(480, 320, [H.pattern("sparkle", 0, 0, 480, 320, "white", 0.25)]), 480, 320)
    for role, rec, var in H.catalog_images("kitchen_tiles"):
        c, pat = H.skin(var)
        S.write(rec["image"], kitchen_tiles(c, pat), TILE, TILE)


if __name__ == "__main__":
    main()
