"""Shapes the home's picture families share: the furniture colours named by the
catalog, floor shadows, cabinets with doors and drawers, and the catalog walk.

Not a family of its own (it writes nothing): the home families import it and
name it on their "# inputs:" line, so a change here remakes only them.
"""
import importlib
import re

S = importlib.import_module("style")

CATALOG = "assets/data/home_lib_inventory_def.json"

# The colour a catalog variant is named after ("Mint\nSofa" is mint).
COLOURS = {
    "Cream": "#ffdcaa", "Mint": "#a6ebc6", "Sky": "#a8d8ff", "Peach": "#ffc7a1", "Rose": "#ffb0cc",
    "Cherry": "#f27584", "Lemon": "#fff08a", "Plum": "#c39be0", "Snowflake": "#e6f3ff",
    "Candy Cane": "#ff7a7a", "Forest": "#7fc77a", "Ocean": "#5fb8e6", "Caramel": "#d9a066",
    "Lilac": "#d7c0ff", "Sunset": "#ff9f6b", "Holly": "#4fae63", "Starlight": "#ffe27a",
    "Berry": "#c2528f", "Cocoa": "#a8785a", "Pearl": "#f6f1ea", "Coral": "#ff8a73", "Jade": "#4fc3a1",
    "Honey": "#ffc94d", "Violet": "#9a6fe0", "Ruby": "#e0455c", "Frost": "#cfeeff", "Amber": "#ffb02e",
    "Tinsel": "#e8d36a", "Lavender Violet": "#c7a6ff", "Spring Green": "#8fe3b0",
    "Crystal Blue": "#8fd3ff", "Apricot Orange": "#ffb377", "Coral Pink": "#ff9eb0",
    "Strawberry Red": "#f05a5a", "Sunshine Yellow": "#ffe066", "Royal Purple": "#8a5fd0",
    "Silver Glitter": "#d8dde6", "Gold Glitter": "#f2c94c", "Green": "#5cc878", "Pink": "#ff9ec7",
}
# Variants whose pattern is their name: stripes, flakes, sparkles.
PATTERNS = {"Candy Cane": "stripes", "Snowflake": "flakes", "Frost": "flakes", "Starlight": "stars",
            "Silver Glitter": "sparkle", "Gold Glitter": "sparkle", "Tinsel": "sparkle", "Holly": "dots"}


def colour_name(variant):
    """The colour word of a variant's name, "Cream" when it has none."""
    name = variant.get("name", "") if isinstance(variant, dict) else ""
    words = name.split("\n")[0].strip() if "\n" in name else " ".join(name.split()[:-1])
    return words if words in COLOURS else "Cream"


def number(path):
    """The variant number in a file name ("lvr_sofa3.png" -> 3), 1 when there is none."""
    m = re.search(r"(\d+)(?:_[a-z]+)?\.png$", path)
    return int(m.group(1)) if m else 1


def pattern(kind, x, y, w, h, c, alpha=0.55):
    """A variant's named pattern over a w x h box (stripes, flakes, stars, sparkles, dots)."""
    out = []
    if kind == "stripes":
        step = max(8.0, w / 8)
        i = -h
        while i < w + h:
            out.append(S.polygon([(x + i, y + h), (x + i + step / 2, y + h), (x + i + step / 2 + h, y), (x + i + h, y)],
                                 "white", None, 0, alpha))
            i += step
    elif kind in ("flakes", "stars", "sparkle", "dots"):
        n = max(3, int(w * h / 500))
        for k in range(n):
            px = x + ((k * 37) % 97) / 97.0 * w
            py = y + ((k * 61) % 89) / 89.0 * h
            r = max(1.5, min(w, h) * 0.06)
            if kind == "flakes":
                for a in (0, 60, 120):
                    out.append(S.group(S.line(-r, 0, r, 0, "white", max(1.0, r / 3), alpha + 0.2),
                                       "translate(%g %g) rotate(%d)" % (px, py, a)))
            elif kind == "stars":
                out.append(star(px, py, r * 1.2, "white", None, alpha + 0.2))
            elif kind == "sparkle":
                out.append(star(px, py, r, "white", None, alpha + 0.3, points=4, inner=0.3))
            else:
                out.append(S.circle(px, py, r * 0.8, "red", None, 0, alpha + 0.2))
    return "".join(out)


def star(cx, cy, r, fill, stroke="outline", opacity=None, points=5, inner=0.45, width=None):
    import math
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return S.polygon(pts, fill, stroke, width if width is not None else S.LINE * 0.6, opacity)


def skin(variant):
    """(colour, pattern) of a catalog variant."""
    n = colour_name(variant)
    return COLOURS[n], PATTERNS.get(n)


# ---- shapes every room uses ------------------------------------------------

def strip(fw, fh, frames, frame):
    """A sheet of `frames` frames of fw x fh side by side: `frame(f, x0)` gives the fragments of
    frame f (from 0), whose left edge is at x0."""
    body = []
    for f in range(frames):
        body += frame(f, f * fw)
    return S.doc(fw * frames, fh, body)


def raised_button(w, h, pressed, glyph, drop=1.5):
    """The rooms' round orange button with a white glyph: lifted on its darker rim, pressed down
    onto it (and a little darker). `glyph` gives the fragments of the glyph."""
    c = "orange" if not pressed else S.darker("orange", 0.15)
    return S.doc(w, h, [S.circle(w / 2, h / 2 + drop, w / 2 - 2, S.darker(c, 0.25), "outline", 2),
                        S.circle(w / 2, h / 2 - (0 if pressed else 1), w / 2 - 2.5, c, "outline", 2)] + glyph)


def floor_shadow(w, h):
    """The soft dark oval under a piece of furniture (the game draws it see-through)."""
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", None, 0, 0.55),
                        S.ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 3.5, "shadow", None, 0, 0.6)])


def box(x, y, w, h, c, r=6, lw=S.LINE):
    """A piece of furniture's body: colour c, a lighter top and a darker foot line."""
    return "".join([S.rect(x, y, w, h, c, "outline", lw, r),
                    S.rect(x + lw, y + lw, w - 2 * lw, min(6, h * 0.15), S.lighter(c, 0.45), None, 0, 3, 0.8),
                    S.rect(x + lw, y + h - lw - min(5, h * 0.1), w - 2 * lw, min(5, h * 0.1), S.darker(c, 0.12),
                           None, 0, 2)])


def knob(cx, cy, r=2.8):
    return S.circle(cx, cy, r, "sun", "outline", 1.5)


def door(w, h, c, double=False, pat=None, knob_side="right", window=False):
    """A closed cupboard door (or a pair): an inset panel and a knob."""
    lw = 2.0
    body = [S.rect(lw / 2, lw / 2, w - lw, h - lw, c, "outline", lw, 5)]
    if pat:
        body.append(S.group(pattern(pat, 3, 3, w - 6, h - 6, c), None))
    halves = [(0, w / 2), (w / 2, w / 2)] if double else [(0, w)]
    for i, (x0, ww) in enumerate(halves):
        m = max(4.0, min(ww, h) * 0.14)
        if window:
            body.append(S.rect(x0 + m, m, ww - 2 * m, h - 2 * m, "#dff3ff", "outline", 1.5, 4))
            body.append(S.line(x0 + m + 4, m + 4, x0 + m + 10, m + 10, "white", 2, 0.9))
        else:
            body.append(S.rect(x0 + m, m, ww - 2 * m, h - 2 * m, S.lighter(c, 0.2), S.darker(c, 0.25), 1.5, 4))
        if double:
            kx = x0 + ww - 5 if i == 0 else x0 + 5
        else:
            kx = w - 6 if knob_side == "right" else 6
        body.append(knob(kx, h * 0.5 if h < 70 else h * 0.45))
    if double:
        body.append(S.line(w / 2, 2, w / 2, h - 2, "outline", 1.5))
    return S.doc(w, h, body)


def door_open(w, h, c):
    """A door swung open, seen edge on: a narrow slab with its inner face."""
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, S.darker(c, 0.12), "outline", 2, 3),
                        S.rect(3, 4, w - 6, h - 8, S.lighter(c, 0.15), None, 0, 2),
                        knob(w / 2, h * 0.45, 2)])


def inside(w, h, shelves=2, back="#7a5a78"):
    """The dark inside of a cupboard with its shelves."""
    body = [S.rect(0, 0, w, h, back, "outline", 2, 4),
            S.rect(3, 3, w - 6, h * 0.25, S.darker(back, 0.25), None, 0, 3, 0.6)]
    for i in range(1, shelves + 1):
        y = h * i / (shelves + 1)
        body.append(S.rect(2, y - 2, w - 4, 4, S.lighter(back, 0.35), None, 0, 1))
    return S.doc(w, h, body)


def drawer_closed(w, h, c, pat=None):
    body = [S.rect(1, 1, w - 2, h - 2, c, "outline", 2, 4)]
    if pat:
        body.append(pattern(pat, 3, 3, w - 6, h - 6, c))
    body.append(S.rect(w / 2 - 8, h / 2 - 2, 16, 4, "sun", "outline", 1.5, 2))
    return S.doc(w, h, body)


def drawer_open(w, h, c, pat=None):
    """A drawer pulled out: its dark box seen from above, then its front."""
    top = h * 0.32
    body = [S.rect(3, 1, w - 6, top + 4, "#6e4d6a", "outline", 2, 3),
            S.rect(6, 3, w - 12, top * 0.5, "#4f344c", None, 0, 2, 0.7),
            S.rect(1, top, w - 2, h - top - 1, c, "outline", 2, 4)]
    if pat:
        body.append(pattern(pat, 3, top + 2, w - 6, h - top - 5, c))
    body.append(S.rect(w / 2 - 8, top + (h - top) / 2 - 2, 16, 4, "sun", "outline", 1.5, 2))
    return S.doc(w, h, body)


def drawer_edge(w, h, c="#fff0d2"):
    """The top rim of an open drawer's front, drawn over what lies in it."""
    return S.doc(w, h, [S.rect(1, 0.5, w - 2, h - 1, S.darker(c, 0.05), "outline", 1.5, 2)])


def cabinet(w, h, c, pat=None, top=None, legs=True, opening=None):
    """A cupboard's body: box, top board, legs; `opening` (x, y, w, h) is drawn dark where its
    doors hang, so an open door shows the inside drawn over it."""
    leg = 6 if legs else 0
    body = []
    if legs:
        for lx in (8, w - 14):
            body.append(S.rect(lx, h - leg - 2, 6, leg + 1, S.darker(c, 0.35), "outline", 1.5, 2))
    body.append(box(1.5, 1.5 + (4 if top else 0), w - 3, h - 3 - leg - (4 if top else 0), c, 6))
    if top:
        body.append(S.rect(0.5, 0.5, w - 1, 8, top, "outline", 2, 4))
    if pat:
        body.append(pattern(pat, 4, 6, w - 8, h - 14 - leg, c))
    if opening:
        ox, oy, ow, oh = opening
        body.append(S.rect(ox, oy, ow, oh, S.darker(c, 0.3), None, 0, 4, 0.6))
    return S.doc(w, h, body)


def catalog_images(slot):
    """Every picture record of a catalog slot: (role, record, variant) for each distinct file,
    role being the record's key path ("image", "door.closed", "drawer.front", "tiles")."""
    table = S.load_json("data/home_lib_inventory_def.json").get(slot, [])
    seen, out = set(), []

    def walk(o, role, variant):
        if isinstance(o, dict):
            if isinstance(o.get("image"), str):
                add(role, o, variant)
            for k, v in o.items():
                if k != "image" or not isinstance(v, str):
                    walk(v, role + "." + k if role else k, variant)
        elif isinstance(o, str) and o.startswith("images/") and o.endswith(".png"):
            add(role, {"image": o}, variant)

    def add(role, rec, variant):
        if rec["image"] in seen:
            return
        seen.add(rec["image"])
        out.append((role, rec, variant))

    for v in table:
        if isinstance(v, dict):
            walk(v, "", v)
    return out


def rel(path):
    """A catalog path ("images/...png") as the path `S.write` takes."""
    return path
