"""The small side-on figures of the minigames that a skeleton moves: a body, a head facing right,
two legs and a tail, each its own picture. A leg or tail lies along its bone from the left end
(where it is fastened) to the right (the paw or the tip)."""
import style as S


def body(w, h, fill, belly="cream"):
    return [S.ellipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, fill, "outline", 2.2),
            S.ellipse(w * 0.56, h * 0.62, w * 0.28, h * 0.26, belly, None, 0)]


def head(w, h, fill, ears="cat", inner="pink"):
    """A round head looking right; `ears` "cat" (pointed) or "rat" (round)."""
    cx, cy, r = w * 0.48, h * 0.56, min(w, h) * 0.36
    parts = []
    if ears == "cat":
        for ex in (-0.55, 0.35):
            x = cx + ex * r
            parts.append(S.polygon([(x - r * 0.35, cy - r * 0.6), (x + r * 0.05, cy - r * 1.35), (x + r * 0.45, cy - r * 0.5)],
                                   fill, "outline", 1.8))
    else:
        for ex in (-0.5, 0.3):
            parts.append(S.circle(cx + ex * r, cy - r * 0.85, r * 0.45, fill, "outline", 1.8))
            parts.append(S.circle(cx + ex * r, cy - r * 0.85, r * 0.22, inner, None, 0))
    parts.append(S.circle(cx, cy, r, fill, "outline", 2))
    parts.append(S.ellipse(cx + r * 0.72, cy + r * 0.2, r * 0.38, r * 0.3, "cream", "outline", 1.2))
    parts.append(S.circle(cx + r * 1.05, cy + r * 0.1, r * 0.12, inner, None, 0))
    parts.append(S.ellipse(cx + r * 0.35, cy - r * 0.2, r * 0.14, r * 0.2, "ink", None, 0))
    parts.append(S.circle(cx + r * 0.38, cy - r * 0.28, r * 0.05, "white", None, 0))
    return parts


def leg(w, h, fill, paw="cream"):
    return [S.rect(0.8, h * 0.18, w - h * 0.4, h * 0.64, fill, "outline", 1.4, h * 0.3),
            S.ellipse(w - h * 0.55, h / 2, h * 0.5, h * 0.42, paw, "outline", 1.4)]


def tail(w, h, fill, tip=None):
    d = "M1 %g Q%g %g %g %g" % (h * 0.5, w * 0.5, h * 0.1, w - 2, h * 0.5)
    parts = [S.path(d, None, "outline", h * 0.75), S.path(d, None, fill, h * 0.45)]
    if tip:
        parts.append(S.circle(w - 2.5, h * 0.5, h * 0.3, tip, None, 0))
    return parts


def write_set(folder, sizes, fill, ears="cat", extra_head=None, belly="cream", tail_tip=None):
    """Writes body, head, arm1, arm2 and tail into `folder` at the sizes named in `sizes`."""
    w, h = sizes["body"]
    S.write(folder + "body.png", S.doc(w, h, body(w, h, fill, belly)), w, h)
    w, h = sizes["head"]
    S.write(folder + "head.png", S.doc(w, h, head(w, h, fill, ears) + (extra_head(w, h) if extra_head else [])), w, h)
    for name in ("arm1", "arm2"):
        w, h = sizes[name]
        S.write(folder + name + ".png", S.doc(w, h, leg(w, h, fill if name == "arm1" else S.darker(fill, 0.1))), w, h)
    w, h = sizes["tail"]
    S.write(folder + "tail.png", S.doc(w, h, tail(w, h, fill, tail_tip)), w, h)
