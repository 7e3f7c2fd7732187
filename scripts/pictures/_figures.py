"""Parts of the small jointed figures several games share: the mouse (head, body, two arms and
a tail, each drawn alone in its own box for the skeleton to join) and the flying saucer (its
hull in any colour and its glass dome)."""
import style as S


def mouse_head(w, h, fur="stone"):
    cx, cy, r = w / 2, h * 0.58, min(w, h) * 0.36
    ear = r * 0.55
    return "".join([
        S.circle(cx - r * 0.8, cy - r * 0.8, ear, fur, "outline", 2), S.circle(cx - r * 0.8, cy - r * 0.8, ear * 0.55, "pink", None, 0),
        S.circle(cx + r * 0.8, cy - r * 0.8, ear, fur, "outline", 2), S.circle(cx + r * 0.8, cy - r * 0.8, ear * 0.55, "pink", None, 0),
        S.circle(cx, cy, r, fur, "outline", 2.2),
        S.circle(cx - r * 0.38, cy - r * 0.1, r * 0.16, "ink", None, 0),
        S.circle(cx + r * 0.38, cy - r * 0.1, r * 0.16, "ink", None, 0),
        S.circle(cx - r * 0.32, cy - r * 0.16, r * 0.06, "white", None, 0),
        S.circle(cx + r * 0.44, cy - r * 0.16, r * 0.06, "white", None, 0),
        S.circle(cx, cy + r * 0.3, r * 0.16, "rose", "outline", 1.2),
        S.line(cx - r * 0.25, cy + r * 0.35, cx - r * 0.9, cy + r * 0.25, "outline", 1),
        S.line(cx + r * 0.25, cy + r * 0.35, cx + r * 0.9, cy + r * 0.25, "outline", 1)])


def mouse_body(w, h, fur="stone", shirt=None):
    parts = [S.ellipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, fur, "outline", 2.2),
             S.ellipse(w / 2, h * 0.58, w * 0.28, h * 0.28, "cream", None, 0, 0.8)]
    if shirt:
        parts = [S.rect(1.5, 1.5, w - 3, h - 3, shirt, "outline", 2.2, h / 2 - 1.5),
                 S.ellipse(w * 0.5, h * 0.35, w * 0.3, h * 0.1, "white", None, 0, 0.35)]
    return "".join(parts)


def mouse_arm(w, h, fur="stone"):
    return S.rect(1, 1, w - 2, h - 2, fur, "outline", 1.6, h / 2 - 1) + S.circle(w - h / 2, h / 2, h / 2 - 1, "pink", "outline", 1.2)


def mouse_tail(w, h):
    return S.path("M1 %g Q%g %g %g %g T%g %g" % (h / 2, w * 0.3, 0, w * 0.55, h / 2, w - 1.5, h * 0.4), None, "rose",
                  max(2.0, h * 0.35))


def ufo_hull(w, h, hull="lilac"):
    cy = h * 0.5
    parts = [S.ellipse(w / 2, cy, w / 2 - 2, h * 0.32, hull, "outline", 2.2),
             S.ellipse(w / 2, cy - h * 0.1, w * 0.3, h * 0.08, "white", None, 0, 0.4)]
    for k in range(5):
        parts.append(S.circle(w * (0.2 + k * 0.15), cy + h * 0.08, h * 0.08, "sun", "outline", 1.2))
    return "".join(parts)


def ufo_dome(w, h):
    return "".join([S.path("M3 %g Q3 2 %g 2 Q%g 2 %g %g Z" % (h - 2, w / 2, w - 3, w - 3, h - 2), "sky", "outline", 2, 0.9),
                    S.ellipse(w * 0.35, h * 0.35, w * 0.1, h * 0.14, "white", None, 0, 0.7)])
