"""Parts the interface pictures share: round icon buttons and their pressed twins, coins and
diamonds, nine-piece frames cut from one drawn panel, pill bars, arrows and masks. Every shape
comes from style.py; this module only puts them together."""
import style as S


def pressed(fill):
    """The face colour of a button while a finger is on it."""
    return S.darker(fill, 0.12)


def round_button(size, fill, icon=None, touch=False, share=0.62):
    """A round raised button of size x size with an icon fragment (36 x 36 box) in its face;
    `touch` draws it pressed: lower, darker, without its lip."""
    lip = max(2.0, size * 0.07)
    r = (size - S.LINE - lip) / 2
    cx = size / 2
    cy = r + S.LINE / 2 + (lip if touch else 0)
    face = pressed(fill) if touch else fill
    parts = []
    if not touch:
        parts.append(S.circle(cx, cy + lip, r, S.darker(fill, 0.22)))
    parts += [S.circle(cx, cy, r, face),
              S.ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.28, "white", None, 0, 0.35)]
    if icon:
        parts.append(S.fit(icon, cx - r, cy - r, 2 * r, 2 * r, share))
    return S.doc(size, size, parts)


def rounded_button(w, h, fill, icon=None, touch=False, label=None, label_size=None, r=None):
    """A rounded rectangular raised button; `touch` draws it pressed."""
    lip = max(2.5, h * 0.09)
    r = min(h / 2 - 1, S.RADIUS) if r is None else r
    face_h = h - lip - S.LINE
    y = S.LINE / 2 + (lip if touch else 0)
    face = pressed(fill) if touch else fill
    parts = []
    if not touch:
        parts.append(S.rect(S.LINE / 2, y + lip, w - S.LINE, face_h, S.darker(fill, 0.22), "outline", S.LINE, r))
    parts += [S.rect(S.LINE / 2, y, w - S.LINE, face_h, face, "outline", S.LINE, r),
              S.rect(r * 0.7, y + 3, max(1, w - r * 1.4), face_h * 0.3, "white", None, 0, face_h * 0.15, 0.35)]
    if icon:
        parts.append(S.fit(icon, S.LINE, y, w - 2 * S.LINE, face_h, 0.72))
    if label:
        parts.append(S.text(w / 2, y + face_h / 2 + 1, label, label_size or face_h * 0.5, "white",
                            stroke=S.darker(fill, 0.35), width=2.5))
    return S.doc(w, h, parts)


def coin(cx, cy, r, width=None):
    """A gold coin with a raised rim and a star."""
    w = S.LINE * 0.8 if width is None else width
    star = star_points(cx, cy + r * 0.02, r * 0.48, r * 0.22)
    return "".join([S.circle(cx, cy, r, "orange", "outline", w),
                    S.circle(cx, cy, r * 0.74, "sun", S.darker("orange", 0.1), w * 0.6),
                    S.polygon(star, "lemon", S.darker("orange", 0.15), w * 0.5),
                    S.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12, "white", None, 0, 0.7)])


def diamond(cx, cy, w, h, width=None, fill="sky"):
    """A cut gem, wider at its crown: a flat top, a pointed bottom."""
    lw = S.LINE * 0.8 if width is None else width
    t, m, b = cy - h * 0.42, cy - h * 0.12, cy + h * 0.48
    x0, x1 = cx - w / 2, cx + w / 2
    outer = [(cx - w * 0.28, t), (cx + w * 0.28, t), (x1, m), (cx, b), (x0, m)]
    return "".join([S.polygon(outer, fill, "outline", lw),
                    S.polygon([(cx - w * 0.28, t), (cx + w * 0.28, t), (cx + w * 0.16, m), (cx - w * 0.16, m)],
                              S.lighter(fill, 0.5), None, 0),
                    S.polygon([(cx - w * 0.16, m), (cx + w * 0.16, m), (cx, b)], S.lighter(fill, 0.25), None, 0),
                    S.polygon([(x1, m), (cx + w * 0.16, m), (cx, b)], S.darker(fill, 0.15), None, 0),
                    S.polygon(outer, None, "outline", lw)])


def star_points(cx, cy, ro, ri, n=5):
    import math
    pts = []
    for k in range(2 * n):
        a = -math.pi / 2 + k * math.pi / n
        rr = ro if k % 2 == 0 else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def arrow(x, y, w, h, fill="white", width=None):
    """A fat arrow pointing right, filling the w x h box."""
    lw = S.LINE if width is None else width
    sh = h * 0.22
    pts = [(x, y + h / 2 - sh), (x + w * 0.52, y + h / 2 - sh), (x + w * 0.52, y), (x + w, y + h / 2),
           (x + w * 0.52, y + h), (x + w * 0.52, y + h / 2 + sh), (x, y + h / 2 + sh)]
    return S.polygon(pts, fill, "outline", lw)


def cut(body, full_w, full_h, x, y, w, h):
    """The piece (x, y, w, h) of a picture drawn at full_w x full_h, as its own document."""
    return S.doc(w, h, S.group(body, "translate(%g %g)" % (-x, -y)))


def nine(rel_of, body, corner_w, corner_h, side_h, full_w=None, full_h=None, hd=True):
    """Writes the corner, top and bottom edge, side and centre pieces of a frame drawn by `body`
    (a function of the full width and height). `rel_of(kind)` names each piece's file for kind in
    "top_l", "top", "bottom_l", "bottom", "center_l", "center"; the right-hand pieces are the
    left ones mirrored by the game. Edge pieces are corner_w wide, side pieces side_h high."""
    fw = full_w or corner_w * 3
    fh = full_h or corner_h * 2 + side_h
    b = body(fw, fh)
    defs = list(S._gradients)
    mid_x = (fw - corner_w) / 2
    pieces = {"top_l": (0, 0, corner_w, corner_h), "top": (mid_x, 0, corner_w, corner_h),
              "bottom_l": (0, fh - corner_h, corner_w, corner_h), "bottom": (mid_x, fh - corner_h, corner_w, corner_h),
              "center_l": (0, corner_h, corner_w, side_h), "center": (mid_x, corner_h, corner_w, side_h)}
    for kind, (x, y, w, h) in pieces.items():
        rel = rel_of(kind)
        if rel:
            S._gradients = list(defs)
            S.write(rel, cut(b, fw, fh, x, y, w, h), w, h, hd)


def pill(w, h, fill="paper", edge="outline", width=None):
    lw = S.LINE * 0.8 if width is None else width
    return S.rect(lw / 2, lw / 2, w - lw, h - lw, fill, edge, lw, (h - lw) / 2)


def mask(rel, w, h, shape, pad=4, scale=1):
    """A mask picture: white where the masked layer shows, black round it. `shape(x, y)` draws the
    white shape with its top-left corner at (x, y); the picture is the shape's box plus `pad` on each
    side, rounded up to a multiple of four as masks need. `scale` 2 writes the high-density one."""
    mw = int((w + 2 * pad + 3) // 4 * 4)
    mh = int((h + 2 * pad + 3) // 4 * 4)
    body = [S.rect(0, 0, mw, mh, "#000000", None, 0, 0), shape((mw - w) / 2, (mh - h) / 2)]
    S.write(rel, S.doc(mw, mh, body), mw * scale, mh * scale, hd=False)


def glow(size, c="lemon"):
    """A soft ring of light (drawn with additive blending by the game: dark is no light)."""
    gid = "glow%s" % S.color(c)[1:]
    S._gradients.append('<radialGradient id="%s"><stop offset="0.45" stop-color="%s" stop-opacity="0"/>'
                        '<stop offset="0.7" stop-color="%s" stop-opacity="0.9"/>'
                        '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                        % (gid, S.color(c), S.color(c), S.color(c)))
    return S.circle(size / 2, size / 2, size / 2, "url(#%s)" % gid, None, 0)


def oval_shadow(w, h, alpha=0.22):
    """A two-step shadow filling w x h, darker in its middle."""
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "outline", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "outline", None, 0, alpha)]


def soft_shadow(cx, cy, rx, ry, alpha=0.35):
    gid = "shadowfade"
    S._gradients.append('<radialGradient id="%s"><stop offset="0.5" stop-color="%s" stop-opacity="%g"/>'
                        '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                        % (gid, S.color("shadow"), alpha, S.color("shadow")))
    return S.ellipse(cx, cy, rx, ry, "url(#%s)" % gid, None, 0)


EYE_PATCH_COLOURS = ("#ff9ec7", "#8fd3ff", "#ffd84d")


def eye_patch(n, w, h):
    """Eye patch n (1 to 3) in a w x h box, drawn on a 115 x 107 grid: the strap, the coloured pad
    and its heart (a sparkle on the third). The eye tray's patch and the one the pet then wears
    are this one picture."""
    c = EYE_PATCH_COLOURS[n - 1]
    sx, sy = w / 115, h / 107
    k = min(sx, sy)
    return [S.path("M %g %g Q %g %g %g %g" % (10 * sx, 40 * sy, 57 * sx, 10 * sy, 105 * sx, 40 * sy), None, "#5a5060", 4 * k),
            S.ellipse(57 * sx, 60 * sy, 36 * sx, 34 * sy, c, "outline", 3 * k),
            S.ellipse(57 * sx, 60 * sy, 24 * sx, 22 * sy, S.lighter(c, 0.3), None, 0),
            S.emoji_at("SPARKLES" if n == 3 else "HEAVY BLACK HEART", 57 * sx, 60 * sy, 26 * k)]
