"""Every furniture variant of the home's catalog: each slot drawn once with the
colour (and pattern) its variant is named after, at the catalog's size.

Cupboards share one body whose dark openings sit where the catalog hangs its
doors and drawers, so an open door shows the inside in the right place.
"""
# inputs: assets/data/home_lib_inventory_def.json scripts/pictures/homekit.py
import math

import style as S
import homekit as H


def opening(var, w, h, key):
    """Where a door or drawer of the variant covers the body, in the body's pixels
    (the body stands on its bottom centre)."""
    rects = []
    if key == "door":
        for d in ("door", "second_door"):
            part = var.get(d)
            if isinstance(part, dict) and isinstance(part.get("closed"), dict):
                c = part["closed"]
                cw, ch = c.get("width", 0), c.get("height", 0)
                x = part.get("x", 0) + c.get("x", 0) - cw / 2
                y = part.get("y", 0) + c.get("y", 0) - ch * c.get("anchor_y", 0.5)
                rects.append((x + w / 2, y + h, cw, ch))
    else:
        c = var.get("drawer", {}).get("closed", {})
        cw, ch = c.get("width", 0), c.get("height", 0)
        for pos in (var.get("drawers") or {}).values():
            x = pos.get("x", 0) + c.get("x", 0) - cw / 2
            y = pos.get("y", 0) + c.get("y", 0) - ch * c.get("anchor_y", 0.5)
            rects.append((x + w / 2, y + h, cw, ch))
    return rects


def cupboard(var, w, h, c, pat, legs=True, top=None, extra=""):
    leg = 6 if legs else 0
    body = []
    if legs:
        for lx in (7, w - 13):
            body.append(S.rect(lx, h - leg - 2, 6, leg + 1, S.darker(c, 0.35), "outline", 1.5, 2))
    body.append(H.box(1.5, 1.5, w - 3, h - 3 - leg, c, 6))
    if pat:
        body.append(H.pattern(pat, 5, 5, w - 10, h - 12 - leg, c))
    if top:
        body.append(S.rect(0.5, 0.5, w - 1, 8, top, "outline", 2, 4))
    for x, y, ow, oh in opening(var, w, h, "door") + opening(var, w, h, "drawer"):
        body.append(S.rect(x, y, ow, oh, S.darker(c, 0.45), None, 0, 4, 0.8))
    body.append(extra)
    return S.doc(w, h, body)


def books(x, y, w, h):
    """A row of coloured book spines standing on a shelf."""
    out, cx, k = [], x, 0
    cols = ["red", "blue", "sun", "green", "violet", "orange", "rose", "sky"]
    while cx < x + w - 6:
        bw = 6 + (k * 5) % 5
        bh = h * (0.7 + ((k * 7) % 4) * 0.08)
        out.append(S.rect(cx, y + h - bh, bw, bh, cols[k % len(cols)], "outline", 1.2, 1.5))
        cx += bw + 0.5
        k += 1
    return "".join(out)


def bookshelf_inside(w, h):
    body = [S.rect(0, 0, w, h, "#8a6a7e", "outline", 2, 4)]
    rows = 3
    for i in range(rows):
        y0 = 4 + i * (h - 8) / rows
        rh = (h - 8) / rows
        body.append(books(6, y0 + 4, w - 12 if i != 1 else w * 0.45, rh - 8))
        body.append(S.rect(2, y0 + rh - 4, w - 4, 4, "wood", "outline", 1, 1))
    return S.doc(w, h, body)


def sofa(w, h, c, pat):
    arm = 26
    d = S.darker(c, 0.15)
    body = [S.rect(arm - 6, 4, w - 2 * arm + 12, h * 0.55, c, "outline", S.LINE, 16),
            S.rect(arm, h * 0.5, w - 2 * arm, h * 0.3, S.lighter(c, 0.15), "outline", S.LINE, 8),
            S.line(w / 2, h * 0.5 + 3, w / 2, h * 0.8 - 3, d, 2),
            S.line(w / 2, 10, w / 2, h * 0.5 - 4, d, 2),
            S.rect(4, h * 0.3, arm, h * 0.6, c, "outline", S.LINE, 12),
            S.rect(w - arm - 4, h * 0.3, arm, h * 0.6, c, "outline", S.LINE, 12),
            S.rect(arm - 2, h * 0.78, w - 2 * arm + 4, h * 0.12, d, "outline", 2, 4)]
    for lx in (16, w - 24):
        body.append(S.rect(lx, h - 9, 8, 8, "wood_dark", "outline", 1.5, 2))
    if pat:
        body.append(H.pattern(pat, arm, 8, w - 2 * arm, h * 0.45, c))
    return S.doc(w, h, body)


def coffee_table(w, h, c, pat):
    body = []
    for lx in (10, w - 20):
        body.append(S.rect(lx, 10, 10, h - 12, S.darker(c, 0.25), "outline", 2, 3))
    body += [S.rect(2, 3, w - 4, 12, c, "outline", S.LINE, 5),
             S.rect(6, 5, w - 12, 3, S.lighter(c, 0.5), None, 0, 2, 0.8),
             S.rect(16, h * 0.62, w - 32, 5, S.darker(c, 0.15), "outline", 1.5, 2)]
    if pat:
        body.append(H.pattern(pat, 4, 4, w - 8, 10, c))
    return S.doc(w, h, body)


def table(w, h, c, pat, cloth=True):
    """A kitchen or bathroom table: a top with a hanging cloth edge and legs."""
    body = []
    for lx in (12, w - 22):
        body.append(S.rect(lx, h * 0.3, 10, h * 0.7 - 1, "wood_dark", "outline", 2, 3))
    body.append(S.rect(2, 2, w - 4, 14, "wood", "outline", S.LINE, 5))
    if cloth:
        wave = "".join("q%g 8 %g 0" % ((w - 8) / 12, (w - 8) / 6) for _ in range(6))
        body.append(S.path("M4 10 L4 %g %s L%g 10 Z" % (h * 0.42, wave, w - 4), c, "outline", 2))
        if pat:
            body.append(H.pattern(pat, 6, 12, w - 12, h * 0.3 - 4, c))
    return S.doc(w, h, body)


def pillow(w, h, c, pat):
    p = "M6 6 Q%g 12 %g 6 Q%g %g %g %g Q%g %g 6 %g Q12 %g 6 6Z" % (
        w / 2, w - 6, w - 12, h / 2, w - 6, h - 6, w / 2, h - 12, h - 6, h / 2)
    body = [S.path(p, c, "outline", S.LINE * 0.8)]
    if pat:
        body.append(H.pattern(pat, 10, 10, w - 20, h - 20, c))
    body.append(S.ellipse(w * 0.4, h * 0.38, w * 0.16, h * 0.1, "white", None, 0, 0.5))
    return S.doc(w, h, body)


def wool_ball(w, h, c):
    r = min(w, h) / 2 - 2
    cx, cy = w / 2, h / 2
    dk = S.darker(c, 0.3)
    body = [S.circle(cx, cy, r, c, "outline", 2)]
    for k in range(4):
        a = k * 45
        body.append(S.group(S.ellipse(0, 0, r * 0.9, r * 0.45, None, dk, 1.3), "translate(%g %g) rotate(%d)" % (cx, cy, a)))
    body.append(S.path("M%g %g q6 4 2 9" % (cx + r * 0.7, cy + r * 0.6), None, dk, 1.5))
    return S.doc(w, h, body)


def carpet(w, h, c, pat, n):
    body = [S.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, S.darker(c, 0.12), "outline", 2),
            S.ellipse(w / 2, h / 2, w / 2 - 10, h / 2 - 6, c, None, 0),
            S.ellipse(w / 2, h / 2, w / 2 - 22, h / 2 - 11, None, S.lighter(c, 0.5), 2, 0.9)]
    if pat:
        body.append(S.group(H.pattern(pat, w * 0.2, h * 0.25, w * 0.6, h * 0.5, c), None))
    elif n % 2 == 0:
        for k in range(5):
            body.append(S.circle(w * (0.3 + k * 0.1), h / 2, 2.2, S.lighter(c, 0.5), None, 0))
    return S.doc(w, h, body)


def curtain(w, h, c, pat):
    """A rod across the top and a drape on each side, tied back; clear in the middle."""
    dw = w * 0.26
    body = [S.rect(2, 3, w - 4, 6, "wood_dark", "outline", 2, 3),
            S.circle(5, 6, 5, "wood", "outline", 2), S.circle(w - 5, 6, 5, "wood", "outline", 2)]
    for side in (0, 1):
        x0 = 6 if side == 0 else w - 6 - dw
        inner = x0 + dw if side == 0 else x0
        outer = x0 if side == 0 else x0 + dw
        tie = h * 0.6
        mid = outer + (inner - outer) * 0.35
        d = ("M%g 8 L%g 8 Q%g %g %g %g Q%g %g %g %g L%g %g Q%g %g %g 8 Z"
             % (outer, inner, inner, tie * 0.6, mid, tie, mid, tie + 10, inner - (inner - outer) * 0.1, h - 3,
                outer, h - 3, outer, tie, outer))
        body.append(S.path(d, c, "outline", 2))
        for k in (0.25, 0.55):
            fx = outer + (mid - outer) * k * 1.3
            body.append(S.line(fx, 12, fx, h - 8, S.darker(c, 0.15), 2, 0.8))
        body.append(S.rect(mid - 6 if side == 0 else mid - 10, tie - 3, 16, 6, S.darker(c, 0.25), "outline", 1.5, 3))
        if pat:
            body.append(S.group(H.pattern(pat, min(outer, inner) + 2, 12, dw - 6, tie - 14, c), None))
    return S.doc(w, h, body)


def window_frame(w, h, c):
    """A window frame around a clear 108 x 108 pane, with its cross bars and sill."""
    m = (w - 108) / 2
    outer = S.rect(2, 2, w - 4, h - 4, c, "outline", S.LINE, 8)
    pane = '<rect x="%g" y="%g" width="108" height="108" rx="3" fill="black"/>' % (m, m)
    mask = ('<mask id="pane"><rect x="0" y="0" width="%g" height="%g" fill="white"/>%s</mask>' % (w, h, pane))
    body = [mask, S.group(outer, None).replace("<g>", '<g mask="url(#pane)">'),
            S.rect(m, m, 108, 108, None, "outline", 2, 3),
            S.rect(w / 2 - 3, m, 6, 108, c, "outline", 1.5, 2),
            S.rect(m, h / 2 - 3, 108, 6, c, "outline", 1.5, 2),
            S.rect(m - 6, h - m - 2, 108 + 12, 10, S.lighter(c, 0.3), "outline", 2, 4)]
    return S.doc(w, h, body)


def view(w, h, night, hills="#8fd88a"):
    """What a window shows: sky, sun or moon, clouds or stars, hills."""
    if night:
        body = [S.rect(0, 0, w, h, S.gradient("#1f2458", "#3c4a8f"), None, 0, 0),
                S.circle(w * 0.72, h * 0.28, 11, "#fff6c8", None, 0),
                S.circle(w * 0.68, h * 0.25, 10, "#3a467f", None, 0)]
        for k in range(9):
            body.append(H.star(8 + (k * 29) % (w - 16), 8 + (k * 17) % (h * 0.5), 2.5, "#fff6c8", None))
        body.append(S.ellipse(w * 0.3, h + 10, w * 0.6, h * 0.35, "#2f5b55", None, 0))
        body.append(S.ellipse(w * 0.85, h + 14, w * 0.5, h * 0.3, "#274a4a", None, 0))
    else:
        body = [S.rect(0, 0, w, h, S.gradient("#7cc8ff", "#d8f1ff"), None, 0, 0),
                S.circle(w * 0.74, h * 0.26, 12, "sun", None, 0),
                S.ellipse(w * 0.3, h * 0.3, 16, 7, "white", None, 0), S.ellipse(w * 0.38, h * 0.26, 10, 7, "white", None, 0),
                S.ellipse(w * 0.3, h + 10, w * 0.6, h * 0.35, hills, None, 0),
                S.ellipse(w * 0.85, h + 14, w * 0.5, h * 0.3, S.darker(hills, 0.12), None, 0)]
    return S.doc(w, h, body)


def blind(w, h):
    """The roller blind pulled over the pane: fabric slats and a pull ring."""
    body = [S.rect(0, 0, w, h, "cream", None, 0, 0)]
    for y in range(8, int(h), 12):
        body.append(S.line(0, y, w, y, "#e8d6b8", 2))
    body += [S.rect(0, h - 8, w, 8, "wood", "outline", 1.5, 2), S.circle(w / 2, h - 4, 3.5, "sun", "outline", 1.5)]
    return S.doc(w, h, body)


PICTURES = ["sun", "flower", "fish", "boat", "heart", "tree", "rainbow", "star", "mountain", "cat", "house", "moon",
            "apple", "butterfly"]


def painting(w, h, c, subject):
    """A framed picture; the subject changes with the variant."""
    f = 8
    body = [S.rect(1.5, 1.5, w - 3, h - 3, c, "outline", S.LINE, 6),
            S.rect(f, f, w - 2 * f, h - 2 * f, "#eef8ff", "outline", 1.5, 2)]
    ix, iy, iw, ih = f + 1, f + 1, w - 2 * f - 2, h - 2 * f - 2
    cx, cy = ix + iw / 2, iy + ih / 2
    s = min(iw, ih)
    if subject in ("sun", "mountain", "tree", "house", "boat", "rainbow"):
        body.append(S.rect(ix, iy + ih * 0.65, iw, ih * 0.35, "#9ee08f" if subject != "boat" else "sky", None, 0, 0))
    if subject == "sun":
        body += [S.circle(cx, cy - 4, s * 0.22, "sun", "outline", 1.5)]
        for k in range(8):
            a = k * math.pi / 4
            body.append(S.line(cx + math.cos(a) * s * 0.3, cy - 4 + math.sin(a) * s * 0.3,
                               cx + math.cos(a) * s * 0.4, cy - 4 + math.sin(a) * s * 0.4, "orange", 2))
    elif subject == "flower":
        for k in range(6):
            a = k * math.pi / 3
            body.append(S.circle(cx + math.cos(a) * s * 0.17, cy - 6 + math.sin(a) * s * 0.17, s * 0.12, "pink", "outline", 1.2))
        body += [S.circle(cx, cy - 6, s * 0.1, "sun", "outline", 1.2), S.line(cx, cy + 6, cx, iy + ih - 2, "leaf", 2.5)]
    elif subject == "fish":
        body += [S.rect(ix, iy, iw, ih, "sky", None, 0, 0, 0.6),
                 S.ellipse(cx, cy, s * 0.28, s * 0.17, "orange", "outline", 1.5),
                 S.polygon([(cx + s * 0.25, cy), (cx + s * 0.42, cy - s * 0.14), (cx + s * 0.42, cy + s * 0.14)], "orange", "outline", 1.5),
                 S.circle(cx - s * 0.15, cy - 2, 2, "ink", None, 0)]
    elif subject == "boat":
        body += [S.polygon([(cx - s * 0.3, cy + 6), (cx + s * 0.3, cy + 6), (cx + s * 0.2, cy + 14), (cx - s * 0.2, cy + 14)], "red", "outline", 1.5),
                 S.polygon([(cx, cy - s * 0.3), (cx, cy + 4), (cx + s * 0.22, cy + 4)], "white", "outline", 1.5)]
    elif subject == "heart":
        body.append(S.path("M%g %g c-14 -10 -16 -22 -7 -24 c4 -1 7 2 7 5 c0 -3 3 -6 7 -5 c9 2 7 14 -7 24z"
                           % (cx, cy + 12), "rose", "outline", 1.5))
    elif subject == "tree":
        body += [S.rect(cx - 3, cy, 6, s * 0.3, "wood_dark", "outline", 1.2, 1),
                 S.circle(cx, cy - 4, s * 0.24, "green", "outline", 1.5)]
    elif subject == "rainbow":
        for k, col in enumerate(("red", "orange", "sun", "green", "blue")):
            body.append(S.path("M%g %g a%g %g 0 0 1 %g 0" % (cx - s * 0.4 + k * 3, cy + 8, s * 0.4 - k * 3, s * 0.4 - k * 3, 2 * (s * 0.4 - k * 3)),
                               None, col, 3))
    elif subject == "star":
        body += [S.rect(ix, iy, iw, ih, "night", None, 0, 0), H.star(cx, cy, s * 0.3, "sun", "outline")]
    elif subject == "mountain":
        body += [S.polygon([(ix + 4, iy + ih * 0.7), (cx - 4, iy + 8), (ix + iw - 10, iy + ih * 0.7)], "stone", "outline", 1.5),
                 S.polygon([(cx - 10, iy + 20), (cx - 4, iy + 8), (cx + 3, iy + 20)], "white", None, 0)]
    elif subject == "cat":
        body += [S.circle(cx, cy + 2, s * 0.25, "orange", "outline", 1.5),
                 S.polygon([(cx - s * 0.22, cy - 4), (cx - s * 0.2, cy - s * 0.3), (cx - s * 0.05, cy - s * 0.2)], "orange", "outline", 1.5),
                 S.polygon([(cx + s * 0.22, cy - 4), (cx + s * 0.2, cy - s * 0.3), (cx + s * 0.05, cy - s * 0.2)], "orange", "outline", 1.5),
                 S.circle(cx - 5, cy, 2, "ink", None, 0), S.circle(cx + 5, cy, 2, "ink", None, 0)]
    elif subject == "house":
        body += [S.rect(cx - s * 0.22, cy - 2, s * 0.44, s * 0.3, "cream", "outline", 1.5, 1),
                 S.polygon([(cx - s * 0.3, cy - 2), (cx, cy - s * 0.3), (cx + s * 0.3, cy - 2)], "red", "outline", 1.5)]
    elif subject == "moon":
        body += [S.rect(ix, iy, iw, ih, "night", None, 0, 0), S.circle(cx, cy, s * 0.25, "lemon", None, 0),
                 S.circle(cx + 7, cy - 5, s * 0.22, "night", None, 0)]
    elif subject == "apple":
        body += [S.circle(cx, cy + 2, s * 0.26, "red", "outline", 1.5), S.line(cx, cy - s * 0.2, cx + 3, cy - s * 0.34, "wood_dark", 2.5)]
    else:
        for dx in (-1, 1):
            body.append(S.ellipse(cx + dx * s * 0.16, cy, s * 0.16, s * 0.22, "violet", "outline", 1.5))
        body.append(S.rect(cx - 2, cy - s * 0.2, 4, s * 0.4, "ink", None, 0, 2))
    return S.doc(w, h, body)


def photo_frame(w, h):
    """The selfie frame: a wide frame with a clear middle where the photo shows."""
    m = 12
    hole = '<mask id="hole"><rect width="%g" height="%g" fill="white"/><rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="black"/></mask>' % (
        w, h, m, m, w - 2 * m, h - 2 * m)
    return S.doc(w, h, [hole, '<g mask="url(#hole)">' + S.rect(1.5, 1.5, w - 3, h - 3, "wood", "outline", S.LINE, 8)
                        + S.rect(5, 5, w - 10, h - 10, None, "wood_dark", 2, 6) + "</g>",
                        S.rect(m, m, w - 2 * m, h - 2 * m, None, "outline", 2, 4)])


def photo_bg(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("sky", "#e8f6ff"), None, 0, 4)])


def xmas_tree_shelf(w, h):
    """The Christmas variant of the bookshelf's place: a little fir in a pot."""
    body = [S.rect(w / 2 - 22, h - 34, 44, 32, "red", "outline", S.LINE, 6)]
    for k, (yy, ww) in enumerate(((h - 60, 64), (h - 105, 52), (h - 148, 38))):
        body.append(S.polygon([(w / 2 - ww, yy), (w / 2, yy - 70), (w / 2 + ww, yy)], "leaf", "outline", S.LINE))
    body.append(H.star(w / 2, 22, 14, "sun", "outline"))
    return S.doc(w, h, body)


def oven_door(w, h, c):
    """The oven's door: a window onto the dark oven and a handle bar."""
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, c, "outline", 2, 5),
                        S.rect(w / 2 - 18, 6, 36, 5, "stone", "outline", 1.5, 2),
                        S.rect(8, 16, w - 16, h - 28, "#4a3850", "outline", 1.5, 5),
                        S.rect(12, 20, (w - 24) * 0.4, 5, "white", None, 0, 2, 0.4)])


def oven_inside(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, "#3d2c44", "outline", 2, 4),
                        S.rect(4, h * 0.55, w - 8, 3, "stone", None, 0, 1),
                        S.circle(w / 2, 10, 4, "orange", None, 0, 0.8)])


def fridge_inside(w, h):
    """The cold inside: light shelves, a bottle and an egg tray in the door's shade."""
    body = [S.rect(0, 0, w, h, "#e6f5ff", "outline", 2, 4)]
    for k in (0.33, 0.62, 0.85):
        body.append(S.rect(3, h * k, w - 6, 3, "#b8dbf0", "outline", 1, 1))
    body += [S.rect(w - 18, h * 0.62 - 22, 9, 22, "#9fe0ff", "outline", 1.2, 3),
             S.rect(w - 16, h * 0.62 - 27, 5, 6, "blue", None, 0, 1)]
    return S.doc(w, h, body)


def fridge(var, w, h, c, pat):
    return cupboard(var, w, h, c, pat, legs=False)


def fridge_door(w, h, c, pat):
    body = [S.rect(1, 1, w - 2, h - 2, c, "outline", 2, 8),
            S.rect(w - 10, h * 0.2, 5, h * 0.45, "stone", "outline", 1.5, 2),
            S.rect(6, 6, 8, h - 12, "white", None, 0, 4, 0.35)]
    if pat:
        body.append(H.pattern(pat, 4, 4, w - 16, h - 8, c))
    return S.doc(w, h, body)


def sink_top(var, w, h, c, pat, bath=False):
    """A sink cupboard: a counter with its basin on top of the doors."""
    extra = S.rect(w / 2 - 22, 1, 44, 8, "#dff3ff", "outline", 2, 4)
    return cupboard(var, w, h, c, pat, legs=False, top="white", extra=extra)


def faucet(w, h, c):
    return S.doc(w, h, [S.rect(w / 2 - 3, h * 0.35, 6, h * 0.65 - 1, "stone", "outline", 1.5, 2),
                        S.path("M%g %g Q%g 2 %g %g" % (w / 2, h * 0.45, w / 2, w - 4, h * 0.45), None, "outline", 5),
                        S.path("M%g %g Q%g 2 %g %g" % (w / 2, h * 0.45, w / 2, w - 4, h * 0.45), None, "stone", 3),
                        S.circle(w / 2 - 8, h * 0.3, 3.5, c, "outline", 1.5)])


def mirror(w, h, c, pat):
    return S.doc(w, h, [S.rect(1.5, 1.5, w - 3, h - 3, c, "outline", S.LINE, 14),
                        S.rect(5, 7, w - 10, h - 14, "#cfeeff", "outline", 1.5, 12)]
                 + ([H.pattern(pat, 3, 3, w - 6, 6, c)] if pat else []))


def mirror_inside(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("#dff3ff", "#b8dcf2"), None, 0, 12),
                        S.line(10, 16, 22, 4, "white", 4, 0.8), S.line(12, 30, 30, 10, "white", 3, 0.6)])


def wall_shelf(w, h, c, pat):
    return S.doc(w, h, [S.rect(1, 1, w - 2, 8, c, "outline", 2, 3),
                        S.polygon([(10, 9), (20, 9), (12, h - 1)], S.darker(c, 0.2), "outline", 1.5),
                        S.polygon([(w - 10, 9), (w - 20, 9), (w - 12, h - 1)], S.darker(c, 0.2), "outline", 1.5)])


def bath(w, h, c, pat):
    body = [S.rect(18, h - 12, 14, 11, "stone", "outline", 2, 4), S.rect(w - 32, h - 12, 14, 11, "stone", "outline", 2, 4),
            S.path("M4 16 L%g 16 L%g %g Q%g %g %g %g L%g %g Q14 %g 10 %g Z" % (
                w - 4, w - 10, h - 36, w - 14, h - 12, w - 40, h - 12, 40, h - 12, h - 12, h - 36), c, "outline", S.LINE),
            S.rect(2, 10, w - 4, 10, "white", "outline", 2, 5)]
    if pat:
        body.append(H.pattern(pat, 20, 26, w - 40, h - 46, c))
    body.append(S.path("M20 30 q4 20 20 30", None, "white", 3, 0.6))
    return S.doc(w, h, body)


def toilet(w, h, c, pat):
    # The bowl alone, its seat along the top edge: the lids stand behind it,
    # the raised one above the seat and the closed one lying on it.
    return S.doc(w, h, [S.path("M4 9 L%g 9 Q%g %g %g %g L%g %g L%g %g L20 %g Q4 %g 4 9Z" % (
                            w - 4, w - 4, h * 0.62, w - 20, h * 0.66, w - 22, h - 2, 22, h - 2, h * 0.66, h * 0.62),
                            "white", "outline", 2),
                        S.ellipse(w / 2, 9, w / 2 - 3, 7, c, "outline", 2),
                        S.ellipse(w / 2, 9.5, w / 2 - 11, 3.5, S.darker(c, 0.25), None, 0)])


def toilet_cover(w, h, c, closed):
    if closed:
        return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, c, "outline", 2),
                            S.ellipse(w / 2, h / 2 - 2, w / 2 - 8, h / 2 - 6, S.lighter(c, 0.3), None, 0)])
    return S.doc(w, h, [S.rect(4, 2, w - 8, h - 4, c, "outline", 2, 12),
                        S.rect(10, 6, w - 20, h - 14, S.lighter(c, 0.3), None, 0, 8)])


def flusher(w, h, c):
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, "stone", "outline", 1.2, 3), S.rect(3, 3, w - 6, h - 6, c, None, 0, 2)])


def toilet_brush(w, h):
    return S.doc(w, h, [S.rect(w / 2 - 1.5, 2, 3, h * 0.6, "blue", "outline", 1, 1),
                        S.rect(1.5, h * 0.55, w - 3, h * 0.45 - 1.5, "white", "outline", 1.5, 4)])


def small_shelf(w, h):
    return S.doc(w, h, [S.rect(1, 1, w - 2, h * 0.5, "white", "outline", 1.5, 3),
                        S.rect(w * 0.3, 1, w * 0.14, h - 2, "#e6e0ee", "outline", 1.2, 2)])


def bed_back(w, h, c, pat):
    """The bed behind the pet: headboard, footboard, the frame and the mattress with its pillow."""
    body = [S.rect(4, 4, 36, h - 6, c, "outline", S.LINE, 14),
            S.rect(10, 12, 24, h * 0.42, S.lighter(c, 0.3), S.darker(c, 0.2), 1.5, 9),
            S.rect(w - 34, h * 0.4, 30, h * 0.6 - 2, c, "outline", S.LINE, 12),
            S.rect(16, h * 0.72, w - 34, h * 0.18, S.darker(c, 0.08), "outline", 2, 5),
            S.rect(22, h * 0.5, w - 46, h * 0.26, "white", "outline", 2, 9),
            S.line(28, h * 0.7, w - 30, h * 0.7, "sky", 2, 0.7),
            S.path("M36 %g Q34 %g 58 %g Q84 %g 82 %g Q84 %g 58 %g Q34 %g 36 %g Z" % (
                h * 0.52, h * 0.36, h * 0.38, h * 0.36, h * 0.46, h * 0.56, h * 0.55, h * 0.56, h * 0.52), "white", "outline", 2),
            S.path("M44 %g q14 4 28 0" % (h * 0.47), None, "stone", 1.5, 0.8)]
    if pat:
        body.append(H.pattern(pat, 8, 10, 28, h * 0.4, c))
    return S.doc(w, h, body)


def bed_front(w, h, c, pat):
    """The bed's front rail, over the pet lying in it, and the shaded base under the rail that
    closes the bed down to the floor between the legs, so the sleeping pet's paws stay inside."""
    body = [S.rect(22, h * 0.4, w - 44, h * 0.55, S.darker(c, 0.35), "outline", 2, 3),
            S.rect(14, 2, w - 28, h * 0.55, S.darker(c, 0.1), "outline", S.LINE, 8)]
    for lx in (16, w - 26):
        body.append(S.rect(lx, h * 0.5, 10, h * 0.5 - 2, "wood_dark", "outline", 2, 3))
    if pat:
        body.append(H.pattern(pat, 16, 4, w - 32, h * 0.5 - 4, c))
    return S.doc(w, h, body)


def blanket(w, h, c, pat):
    wave = "".join("q%g 6 %g 0" % ((w - 8) / 16, (w - 8) / 8) for _ in range(8))
    body = [S.path("M4 6 Q%g 0 %g 6 L%g %g L4 %g Z" % (w / 2, w - 4, w - 4, h - 8, h - 8), c, "outline", 2),
            S.path("M4 %g %s" % (h - 8, wave), S.darker(c, 0.1), "outline", 2)]
    body.append(S.rect(6, 8, w - 12, 8, "white", None, 0, 4, 0.6))
    if pat:
        body.append(H.pattern(pat, 8, 18, w - 16, h - 30, c))
    else:
        for k in range(4):
            body.append(S.line(20 + k * (w - 40) / 3, 20, 20 + k * (w - 40) / 3, h - 12, S.darker(c, 0.12), 2))
    return S.doc(w, h, body)


def clock(w, h, c):
    cx, cy, r = w / 2, h * 0.55, min(w, h * 0.9) / 2 - 3
    return S.doc(w, h, [S.circle(cx - r * 0.6, cy - r * 0.85, 5, c, "outline", 1.5),
                        S.circle(cx + r * 0.6, cy - r * 0.85, 5, c, "outline", 1.5),
                        S.circle(cx, cy, r, c, "outline", 2), S.circle(cx, cy, r - 4, "white", None, 0),
                        S.line(cx, cy, cx, cy - r * 0.55, "ink", 2), S.line(cx, cy, cx + r * 0.4, cy, "ink", 2),
                        S.line(cx - r * 0.6, h - 2, cx - r * 0.4, cy + r * 0.8, "outline", 2),
                        S.line(cx + r * 0.6, h - 2, cx + r * 0.4, cy + r * 0.8, "outline", 2)])


def lamp(w, h, c, pat):
    body = [S.polygon([(8, h * 0.45), (w - 8, h * 0.45), (w - 2, 4), (2, 4)][::-1], c, "outline", 2),
            S.rect(w / 2 - 2.5, h * 0.45, 5, h * 0.4, "wood_dark", "outline", 1.5, 2),
            S.ellipse(w / 2, h - 5, w * 0.3, 4, S.darker(c, 0.2), "outline", 1.5)]
    if pat:
        body.append(H.pattern(pat, 6, 6, w - 12, h * 0.35, c))
    return S.doc(w, h, body)


TOYS = ["bear", "duck", "bunny", "ball", "fish", "mouse", "star", "owl"]


def toy(w, h, c, kind):
    cx, cy = w / 2, h / 2 + 2
    if kind in ("bear", "bunny", "mouse", "owl"):
        ears = {"bear": [S.circle(cx - 10, cy - 12, 5, c, "outline", 1.5), S.circle(cx + 10, cy - 12, 5, c, "outline", 1.5)],
                "bunny": [S.ellipse(cx - 6, cy - 15, 4, 9, c, "outline", 1.5), S.ellipse(cx + 6, cy - 15, 4, 9, c, "outline", 1.5)],
                "mouse": [S.circle(cx - 11, cy - 9, 7, c, "outline", 1.5), S.circle(cx + 11, cy - 9, 7, c, "outline", 1.5)],
                "owl": [S.polygon([(cx - 12, cy - 6), (cx - 10, cy - 16), (cx - 4, cy - 10)], c, "outline", 1.5),
                        S.polygon([(cx + 12, cy - 6), (cx + 10, cy - 16), (cx + 4, cy - 10)], c, "outline", 1.5)]}[kind]
        face = [S.circle(cx, cy, 12, c, "outline", 1.8), S.circle(cx - 4.5, cy - 2, 1.8, "ink", None, 0),
                S.circle(cx + 4.5, cy - 2, 1.8, "ink", None, 0), S.ellipse(cx, cy + 4, 4, 3, S.lighter(c, 0.5), "outline", 1)]
        return S.doc(w, h, ears + face)
    if kind == "duck":
        return S.doc(w, h, [S.ellipse(cx, cy + 5, 14, 9, c, "outline", 1.8), S.circle(cx - 5, cy - 6, 8, c, "outline", 1.8),
                            S.polygon([(cx - 13, cy - 6), (cx - 19, cy - 3), (cx - 12, cy - 2)], "orange", "outline", 1.2),
                            S.circle(cx - 6, cy - 8, 1.6, "ink", None, 0)])
    if kind == "ball":
        return S.doc(w, h, [S.circle(cx, cy, 14, c, "outline", 1.8), S.path("M%g %g q14 8 28 0" % (cx - 14, cy), None, "white", 3),
                            S.path("M%g %g q-8 14 0 28" % (cx, cy - 14), None, "white", 3)])
    if kind == "fish":
        return S.doc(w, h, [S.ellipse(cx - 2, cy, 12, 8, c, "outline", 1.8),
                            S.polygon([(cx + 9, cy), (cx + 17, cy - 7), (cx + 17, cy + 7)], c, "outline", 1.8),
                            S.circle(cx - 7, cy - 2, 1.6, "ink", None, 0)])
    return S.doc(w, h, [H.star(cx, cy, 15, c, "outline"), S.circle(cx - 3, cy - 1, 1.5, "ink", None, 0),
                        S.circle(cx + 3, cy - 1, 1.5, "ink", None, 0)])


def baking_tray(w, h, n):
    return S.doc(w, h, [S.rect(1, h * 0.3, w - 2, h * 0.7 - 1, "stone", "outline", 1.8, 4),
                        S.rect(5, h * 0.3 + 2, w - 10, 3, "white", None, 0, 1, 0.6)])


def shirt(cx, top, c):
    """A shirt on a hanger."""
    return (S.path("M%g %g q0 -6 5 -6" % (cx, top), None, "stone", 1.5)
            + S.line(cx - 10, top + 4, cx + 10, top + 4, "stone", 1.5)
            + S.path("M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
                cx - 6, top + 4, cx - 14, top + 10, cx - 11, top + 16, cx - 8, top + 14, cx - 8, top + 38,
                cx + 8, top + 38, cx + 8, top + 14, cx + 11, top + 16), c, "outline", 1.5)
            .replace(" Z", " L%g %g L%g %g Z" % (cx + 14, top + 10, cx + 6, top + 4)))


def stock(slot, w, h):
    """What a cupboard holds, drawn on its dark inside: clothes, plates and cups, bottles, towels."""
    body = [S.rect(0, 0, w, h, "#8a6a7e", "outline", 2, 4)]
    if slot == "bedroom_wardrobe":
        body.append(S.rect(4, 12, w - 8, 3, "stone", None, 0, 1))
        for k, c in enumerate(["pink", "sky", "sun", "mint"]):
            body.append(shirt(14 + k * (w - 28) / 3, 16, c))
        body.append(S.rect(3, h * 0.7, w - 6, 4, "wood", None, 0, 1))
        body += [S.rect(10 + k * 30, h * 0.7 - 12, 22, 12, c, "outline", 1.5, 3) for k, c in enumerate(["red", "blue", "green"])]
    elif slot in ("kitchen_upper_drawer", "kitchen_drawer"):
        body.append(S.rect(3, h * 0.62, w - 6, 3, "wood", None, 0, 1))
        n = max(2, int(w / 22))
        for k in range(n):
            x = 6 + k * (w - 12) / n
            if k % 2:
                body.append(S.rect(x + 2, h * 0.62 - 14, 13, 14, ["sky", "pink", "sun"][k % 3], "outline", 1.5, 3))
            else:
                body.append(S.ellipse(x + 8, h * 0.62 - 8, 8, 8, "white", "outline", 1.5))
    elif slot in ("kitchen_sink", "bathroom_sink", "bathroom_med_cabinet"):
        y = h * 0.55 if h > 60 else h * 0.8
        body.append(S.rect(3, y, w - 6, 3, "wood", None, 0, 1))
        cols = ["mint", "sky", "pink", "sun"] if slot != "bathroom_med_cabinet" else ["red", "white", "green", "sky"]
        for k, c in enumerate(cols[: max(2, int(w / 18))]):
            bw = 10
            body.append(S.rect(6 + k * (bw + 5), y - 20, bw, 20, c, "outline", 1.5, 3))
            body.append(S.rect(6 + k * (bw + 5) + 3, y - 24, 4, 5, "stone", "outline", 1, 1))
        if h > 60:
            body += [S.rect(8, h - 20, w - 16, 10, "white", "outline", 1.5, 3), S.rect(8, h - 30, w - 16, 10, "sky", "outline", 1.5, 3)]
    return S.doc(w, h, body)


STOCKED = ("bedroom_wardrobe", "kitchen_upper_drawer", "kitchen_sink", "bathroom_sink", "bathroom_med_cabinet")


def draw(slot, role, rec, var):
    """The SVG of one catalog picture, or None when this family does not draw it."""
    w, h = rec.get("width"), rec.get("height")
    if not w or not h:
        return None
    c, pat = H.skin(var)
    img = rec["image"]
    n = H.number(img)
    if role == "shadow":
        return H.floor_shadow(w, h)
    if role == "inside":
        if slot == "livingroom_bookshelf":
            return bookshelf_inside(w, h)
        if slot == "kitchen_oven":
            return oven_inside(w, h)
        if slot == "kitchen_fridge":
            return fridge_inside(w, h)
        if slot == "bathroom_mirror":
            return mirror_inside(w, h)
        if slot in STOCKED:
            return stock(slot, w, h)
        return H.inside(w, h, 1 if h < 60 else 2)
    if slot == "kitchen_oven" and role == "door.closed":
        return oven_door(w, h, c)
    if slot == "kitchen_fridge" and role.endswith("door.closed"):
        return fridge_door(w, h, c, pat)
    if role.endswith("door.closed"):
        return H.door(w, h, c, double=bool(var.get(role.split(".")[0], {}).get("mirrored")), pat=pat)
    if role.endswith("door.opened"):
        return H.door_open(w, h, c)
    if role == "drawer.closed":
        return H.drawer_closed(w, h, c, pat)
    if role == "drawer.opened":
        return H.drawer_open(w, h, c, pat)
    if role == "drawer.front":
        return H.drawer_edge(w, h)
    if slot == "window":
        return window_frame(w, h, c)
    if slot in ("window_outside", "window_art_room_outside"):
        return view(w, h, "night" in img)
    if slot == "painting":
        if var.get("is_selfie"):
            return photo_frame(w, h)
        return painting(w, h, c, PICTURES[(n - 1) % len(PICTURES)])
    if slot in ("carpet", "art_room_carpet"):
        return carpet(w, h, c, pat, n)
    if slot == "curtain":
        return curtain(w, h, c, pat)
    if slot == "livingroom_sofa":
        return sofa(w, h, c, pat)
    if slot == "livingroom_table":
        return coffee_table(w, h, c, pat)
    if slot == "livingroom_pillow":
        return pillow(w, h, c, pat)
    if slot == "livingroom_ball":
        return wool_ball(w, h, c)
    if slot == "livingroom_bookshelf":
        if var.get("kind") == "xmas_tree":
            return xmas_tree_shelf(w, h)
        return cupboard(var, w, h, c, pat, legs=False, top=S.darker(c, 0.1))
    if slot in ("livingroom_tv_shelf", "livingroom_tv_drawer", "bedroom_lamp_drawer", "kitchen_drawer",
                "bedroom_wardrobe", "bathroom_med_cabinet", "kitchen_upper_drawer"):
        return cupboard(var, w, h, c, pat, legs=slot not in ("bathroom_med_cabinet", "kitchen_upper_drawer"))
    if slot == "kitchen_fridge":
        return fridge(var, w, h, c, pat)
    if slot == "kitchen_oven":
        return cupboard(var, w, h, c, pat, legs=False, top=S.darker(c, 0.15),
                        extra="".join(S.circle(14 + k * 10, 4.5, 2.2, "ink", None, 0) for k in range(4)))
    if slot in ("kitchen_sink", "bathroom_sink"):
        if role == "faucet":
            return faucet(w, h, c)
        return sink_top(var, w, h, c, pat)
    if slot == "bathroom_mirror":
        return mirror(w, h, c, pat)
    if slot == "kitchen_shelf":
        return wall_shelf(w, h, c, pat)
    if slot in ("kitchen_table", "bathroom_table", "hospital_table"):
        return table(w, h, c, pat)
    if slot == "bathroom_bath":
        return bath(w, h, c, pat)
    if slot == "bathroom_toilet":
        return {"toilet": lambda: toilet(w, h, c, pat), "cover": lambda: toilet_cover(w, h, c, False),
                "cover_closed": lambda: toilet_cover(w, h, c, True), "flusher": lambda: flusher(w, h, c),
                "brush": lambda: toilet_brush(w, h), "shelf": lambda: small_shelf(w, h)}.get(role, lambda: None)()
    if slot == "bedroom_bed":
        return bed_back(w, h, c, pat) if role == "back" else bed_front(w, h, c, pat)
    if slot == "bedroom_blanket":
        return blanket(w, h, c, pat)
    if slot == "bedroom_clock":
        return clock(w, h, c)
    if slot == "bedroom_lamp":
        return lamp(w, h, c, pat)
    if slot == "bedroom_toy":
        return toy(w, h, c, TOYS[(n - 1) % len(TOYS)])
    return None


SLOTS = ["window", "window_outside", "window_art_room_outside", "painting", "carpet", "art_room_carpet", "curtain",
         "livingroom_bookshelf", "livingroom_table", "livingroom_sofa", "livingroom_tv_shelf", "livingroom_tv_drawer",
         "livingroom_pillow", "livingroom_ball", "bedroom_lamp_drawer", "kitchen_drawer", "bedroom_wardrobe",
         "bathroom_med_cabinet", "kitchen_upper_drawer", "kitchen_fridge", "kitchen_oven", "kitchen_sink", "bathroom_sink",
         "bathroom_mirror", "kitchen_shelf", "kitchen_table", "bathroom_table", "hospital_table", "bathroom_bath",
         "bathroom_toilet", "bedroom_bed", "bedroom_blanket", "bedroom_clock", "bedroom_lamp", "bedroom_toy"]


def main():
    for slot in SLOTS:
        for role, rec, var in H.catalog_images(slot):
            svg = draw(slot, role, rec, var)
            if svg:
                S.write(rec["image"], svg, rec["width"], rec["height"])
    S.write("images/home/home_recycle/window_cover.png", blind(108, 108), 108, 108)
    # The window's layers show through the whole pane.
    S.mask_picture("images/home/home_recycle/window_cover_mask", 108, 108, [S.rect(0, 0, 108, 108, "white", None, 0, 0)])
    S.write("images/home/livingroom/lvr_photo_bg.png", photo_bg(132, 107), 132, 107)
    # The pet's photo shows inside the frame's opening.
    S.mask_picture("images/home/livingroom/lvr_photo_mask", 132, 107, [S.rect(6, 6, 120, 95, "white", None, 0, 0)])
    for v in S.load_json("data/home_lib_inventory_def.json").get("baking_items", []):
        S.write(v["img"], baking_tray(v["w"], v["h"], H.number(v["img"])), v["w"], v["h"])


if __name__ == "__main__":
    main()
