"""Pictures of the jigsaw pieces: for each of the 15 piece shapes its
outline, its mask (white shows, black hides) and its drop shadow, drawn in
the shape's base orientation; knobs stand in the 40-unit band beyond the
160-unit cell and holes are the same knob cut into the cell, so the masks of
two neighbours interlock exactly. Also the three grid previews, the wood
strip and the hint button. Run from the repository root; writes under assets/."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
JIGSAW = "images/minigames/minigame_jigsaw/"

# name suffix, size, shadow size, base edges (top, right, bottom, left)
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

KNOB_R, KNOB_OUT, NECK = 19, 19, 18


def save(rel, w, h, rows):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    P.write_png(path, w, h, rows)


def knob(ex, ey, nx, ny, sign):
    """A knob (sign +1) or the hole it fits (sign -1) on the edge whose
    midpoint is (ex, ey) and whose outward normal is (nx, ny)."""
    cx, cy = ex + sign * nx * KNOB_OUT, ey + sign * ny * KNOB_OUT
    head = P.ellipse(cx, cy, KNOB_R, KNOB_R)
    neck = P.segment(ex - sign * nx * 2, ey - sign * ny * 2, cx, cy, NECK)
    return P.union(head, neck)


def piece_shape(w, h, edges):
    """Signed distance of the piece in the picture's units, origin at the
    centre, y up; the cell is offset by the knobs on its top and left."""
    t, r, b, l = edges
    x0 = -w / 2 + (40 if l > 0 else 0)
    y1 = h / 2 - (40 if t > 0 else 0)
    x1, y0 = x0 + 160, y1 - 160
    cell = P.rounded_rect((x0 + x1) / 2, (y0 + y1) / 2, 160, 160, 0)
    mids = [((x0 + x1) / 2, y1, 0, 1), (x1, (y0 + y1) / 2, 1, 0), ((x0 + x1) / 2, y0, 0, -1), (x0, (y0 + y1) / 2, -1, 0)]
    knobs = [knob(ex, ey, nx, ny, 1) for (ex, ey, nx, ny), e in zip(mids, edges) if e > 0]
    holes = [knob(ex, ey, nx, ny, -1) for (ex, ey, nx, ny), e in zip(mids, edges) if e < 0]
    shape = P.union(cell, *knobs) if knobs else cell
    if holes:
        shape = P.subtract(shape, P.union(*holes))
    return shape


def grid_preview(n):
    """70 x 70: the cut lines of an n x n puzzle with a bump on each edge."""
    white = (1, 1, 1, 0.85)
    step = 70 / n
    layers = []
    for k in range(1, n):
        c = -35 + k * step
        for j in range(n):
            m = -35 + (j + 0.5) * step
            sign = 1 if (j + k) % 2 else -1
            layers.append((P.segment(c, -35 + j * step, c, m - 3, 1.2), white, None, 0))
            layers.append((P.segment(c, m + 3, c, -35 + (j + 1) * step, 1.2), white, None, 0))
            layers.append((P.arc(c + sign * 2, m, 3, -90 if sign > 0 else 90, 90 if sign > 0 else 270, 1.2), white, None, 0))
            layers.append((P.segment(-35 + j * step, c, m - 3, c, 1.2), white, None, 0))
            layers.append((P.segment(m + 3, c, -35 + (j + 1) * step, c, 1.2), white, None, 0))
            layers.append((P.arc(m, c + sign * 2, 3, 0 if sign > 0 else 180, 180 if sign > 0 else 360, 1.2), white, None, 0))
    return P.render(70, 70, layers, scale=2)


def main():
    black, white = P.hexrgba("#000000"), P.hexrgba("#ffffff")
    line = P.hexrgba("#4a3420")
    for name, w, h, sw, sh, edges in ROWS:
        shape = piece_shape(w, h, edges)
        save(JIGSAW + "mask_%s.png" % name,
             *P.render(w, h, [(P.rounded_rect(0, 0, w + 4, h + 4, 0), black, None, 0), (shape, white, None, 0)], scale=1))
        save(JIGSAW + "outline_%s.png" % name, *P.render(w, h, [(shape, None, line, 3)], scale=0.5))
        soft = lambda x, y, f=shape: f(x, y) - 6  # noqa: E731
        save(JIGSAW + "shadow_%s.png" % name,
             *P.render(sw, sh, [(soft, (0, 0, 0, 0.25), None, 0), (shape, (0, 0, 0, 0.3), None, 0)], scale=0.5))
    for d in (1, 2, 3):
        save(JIGSAW + "grid_preview_%d.png" % d, *grid_preview(d + 2))
    wood = [(P.rounded_rect(0, 0, 95, 360, 0), P.hexrgba("#c8904f"), None, 0)]
    for k in range(6):
        x = -40 + 16 * k
        wood.append((P.segment(x + 4 * math.sin(k), -180, x - 3 * math.cos(k), 180, 2.5), P.hexrgba("#a87034"), None, 0))
    save(JIGSAW + "wood.png", *P.render(95, 360, wood, scale=1))
    for state, fill in (("off", "#f2c14e"), ("on", "#7fd36b")):
        save(JIGSAW + "ui_mg_hint_%s.png" % state,
             *P.render(34, 34, [(P.ellipse(0, 0, 16, 16), P.hexrgba(fill), P.hexrgba("#6a4a20"), 2),
                                (P.ellipse(0, 3, 6, 7), white, None, 0),
                                (P.rounded_rect(0, -8, 6, 5, 1), white, None, 0)], scale=2))


if __name__ == "__main__":
    main()
