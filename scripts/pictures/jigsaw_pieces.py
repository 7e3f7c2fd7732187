"""Pictures of the jigsaw pieces: for each of the 15 piece shapes its outline, its mask (white
shows, black hides) and its drop shadow, drawn in the shape's base orientation from one path.
A knob stands in the 40-unit band beyond the 160-unit cell and a hole is the same knob cut into
the cell, so the masks of two neighbours interlock exactly. Also the wood strip behind the board
and the hint button."""
import math

import style as S
import _ui as U

JIGSAW = "images/minigames/minigame_jigsaw/"

# name suffix, size, shadow size, base edges (top, right, bottom, left: 0 flat, 1 knob, -1 hole)
ROWS = [
    ("corner_0", 160, 160, 192, 192, (0, -1, -1, 0)),
    ("corner_1", 200, 160, 224, 192, (0, 1, -1, 0)),
    ("corner_2", 200, 200, 224, 224, (0, 1, 1, 0)),
    ("border_0", 160, 160, 192, 192, (-1, -1, -1, 0)),
    ("border_1_1", 200, 160, 224, 192, (-1, 1, -1, 0)),
    ("border_1_2", 160, 200, 192, 224, (-1, -1, 1, 0)),
    ("border_2_1", 160, 240, 192, 256, (1, -1, 1, 0)),
    ("border_2_2", 200, 200, 224, 224, (-1, 1, 1, 0)),
    ("border_3", 200, 240, 224, 256, (1, 1, 1, 0)),
    ("inner_0", 160, 160, 192, 192, (-1, -1, -1, -1)),
    ("inner_1", 200, 160, 224, 192, (-1, -1, -1, 1)),
    ("inner_2_1", 160, 240, 192, 256, (1, -1, 1, -1)),
    ("inner_2_2", 200, 200, 224, 224, (1, 1, -1, -1)),
    ("inner_3", 200, 240, 224, 256, (1, 1, 1, -1)),
    ("inner_4", 240, 240, 256, 256, (1, 1, 1, 1)),
]

CELL, BAND = 160, 40
# A knob: a round head of radius KNOB_R whose centre stands KNOB_R beyond the edge, on a neck
# NECK wide; a hole is the same shape turned into the cell.
KNOB_R, NECK = 19.0, 18.0
# Where the neck's sides meet the head's circle, measured out from the edge.
NECK_TOP = KNOB_R - math.sqrt(KNOB_R ** 2 - (NECK / 2) ** 2)

# The picture files are drawn at these shares of the piece's units (the game scales them).
OUTLINE_SCALE, SHADOW_SCALE = 0.5, 0.5


def piece_path(w, h, edges, ox=0.0, oy=0.0):
    """The piece's outline as one closed path in its w x h units, the cell offset by the knobs on
    its top and left, the whole moved by (ox, oy). It runs clockwise: top, right, bottom, left."""
    t, _, _, l = edges
    x0 = ox + (BAND if l > 0 else 0)
    y0 = oy + (BAND if t > 0 else 0)
    x1, y1 = x0 + CELL, y0 + CELL
    # Each edge: its start, its direction along the outline and its outward normal.
    sides = [((x0, y0), (1, 0), (0, -1)), ((x1, y0), (0, 1), (1, 0)),
             ((x1, y1), (-1, 0), (0, 1)), ((x0, y1), (0, -1), (-1, 0))]
    d = "M%g %g" % (x0, y0)
    for ((sx, sy), (ux, uy), (nx, ny)), e in zip(sides, edges):
        if e:
            mx, my = sx + ux * CELL / 2, sy + uy * CELL / 2

            def at(a, b):
                # a along the edge from its midpoint, b out of the piece (into it for a hole)
                return mx + ux * a + nx * b * e, my + uy * a + ny * b * e
            # The neck up to the head, round the head the long way, and back down.
            d += " L%g %g L%g %g" % (at(-NECK / 2, 0) + at(-NECK / 2, NECK_TOP))
            d += " A%g %g 0 1 %d %g %g" % ((KNOB_R, KNOB_R, 1 if e > 0 else 0) + at(NECK / 2, NECK_TOP))
            d += " L%g %g" % at(NECK / 2, 0)
        d += " L%g %g" % (sx + ux * CELL, sy + uy * CELL)
    return d + " Z"


def pieces():
    for name, w, h, sw, sh, edges in ROWS:
        shape = piece_path(w, h, edges)
        # The mask cuts the picture: hard black round the piece, white inside.
        S.mask_picture(JIGSAW + "mask_" + name, w, h, [S.path(shape, "white", None, 0)])
        # The outline lies over the cut picture and over the board's faint preview; half of it
        # falls outside a flat edge, where the neighbour's half meets it.
        S.write(JIGSAW + "outline_%s.png" % name,
                S.doc(w, h, [S.path(shape, None, "#ffffff", 7, 0.45), S.path(shape, None, "outline", 4)]),
                w * OUTLINE_SCALE, h * OUTLINE_SCALE)
        # A soft shadow under a lifted piece, in a canvas a little larger than the piece.
        fid = "pieceblur"
        S._gradients.append('<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="140%%">'
                            '<feGaussianBlur stdDeviation="5"/></filter>' % fid)
        body = S.path(piece_path(w, h, edges, (sw - w) / 2, (sh - h) / 2), "shadow", None, 0, 0.45)
        S.write(JIGSAW + "shadow_%s.png" % name, S.doc(sw, sh, '<g filter="url(#%s)">%s</g>' % (fid, body)),
                sw * SHADOW_SCALE, sh * SHADOW_SCALE)


def wood(w=95, h=360):
    """A strip of the table's wood: two planks with their grain and a knot; the game lays strips
    side by side, every other one upside down."""
    planks = [(0, 47), (47, 48)]
    parts = []
    for i, (x, pw) in enumerate(planks):
        fill = "wood" if i == 0 else S.mix("wood", "orange", 0.25)
        parts.append(S.rect(x, -2, pw, h + 4, fill, None, 0, 0))
        for g in range(4):
            gx = x + 7 + g * (pw - 14) / 3.0
            wob = 3 + (g + i) % 3
            d = "M%g %g" % (gx, -2)
            for yy in range(0, h + 40, 40):
                d += " Q%g %g %g %g" % (gx + (wob if (yy // 40 + g) % 2 else -wob), yy + 20, gx, yy + 40)
            parts.append(S.path(d, None, S.darker(fill, 0.12), 1.4, 0.6))
        ky = 90 + 150 * i
        parts.append(S.ellipse(x + pw * 0.55, ky, 6, 10, S.darker(fill, 0.15), S.darker(fill, 0.3), 1.4))
        parts.append(S.ellipse(x + pw * 0.55, ky, 11, 17, None, S.darker(fill, 0.18), 1.2, 0.7))
        # the gap between planks, with a light edge beside it
        parts.append(S.rect(x, -2, 2, h + 4, "wood_dark", None, 0, 0))
        parts.append(S.rect(x + 2, -2, 1.5, h + 4, "white", None, 0, 0, 0.25))
    return S.doc(w, h, parts)


def hint(on):
    """The round hint button: a light bulb, lit while the preview shows."""
    bulb = S.emoji("ELECTRIC LIGHT BULB")
    if not on:
        bulb = S.tinted(bulb, "stone", 0.8)
    return U.round_button(34, "green" if on else "sun", bulb, share=0.72)


def main():
    pieces()
    S.write(JIGSAW + "wood.png", wood(), 95, 360)
    for state in ("off", "on"):
        S.write(JIGSAW + "ui_mg_hint_%s.png" % state, hint(state == "on"), 68, 68)


if __name__ == "__main__":
    main()
