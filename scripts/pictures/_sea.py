"""Sea creatures and water shared by the games under water and by the pond: a fish of any
colour and shape, drawn in any frame of its swim, and a few bubbles."""
import math

import style as S


def fish(x, y, w, h, body, fin=None, phase=0.0, facing=1, stripes=0, belly="cream", teeth=False, mouth=0.0):
    """A round, friendly fish filling the box (x, y, w, h), nose towards `facing` (1 right, -1 left).
    `phase` (0..1) is where the swim is: the tail sways and the fins beat with it. `mouth` (0..1)
    opens the jaw."""
    fin = fin or S.darker(body, 0.15)
    sway = math.sin(phase * 2 * math.pi)
    cy = y + h / 2
    tail_w = w * 0.24
    bx0 = x + tail_w * 0.8
    bw = w - tail_w * 0.8 - 2
    bcx, brx, bry = bx0 + bw / 2, bw / 2, h * 0.38
    tip = sway * h * 0.08
    tail = S.polygon([(bx0 + 4, cy), (x + 2, cy - h * 0.42 + tip), (x + tail_w * 0.35, cy + tip * 0.5),
                      (x + 2, cy + h * 0.42 + tip)], fin, "outline", max(1.2, S.LINE * h / 60))
    lw = max(1.2, min(S.LINE, S.LINE * h / 40))
    parts = [tail,
             S.path("M%g %g Q%g %g %g %g" % (bcx - brx * 0.3, cy - bry * 0.9, bcx, cy - bry * 1.55, bcx + brx * 0.3,
                                              cy - bry * 0.85), fin, "outline", lw),
             S.ellipse(bcx, cy, brx, bry, body, "outline", lw),
             S.ellipse(bcx + brx * 0.1, cy + bry * 0.45, brx * 0.7, bry * 0.38, belly, None, 0, 0.75)]
    for k in range(stripes):
        sx = bcx - brx * 0.45 + k * brx * 0.35
        parts.append(S.path("M%g %g Q%g %g %g %g" % (sx, cy - bry * 0.85, sx - brx * 0.12, cy, sx, cy + bry * 0.85),
                            None, S.darker(body, 0.25), lw * 1.4))
    ex, ey, er = bcx + brx * 0.5, cy - bry * 0.2, max(1.6, min(bry * 0.32, brx * 0.2))
    parts += [S.circle(ex, ey, er, "white", "outline", lw * 0.7), S.circle(ex + er * 0.25, ey, er * 0.55, "ink", None, 0),
              S.circle(ex + er * 0.4, ey - er * 0.3, er * 0.2, "white", None, 0)]
    # A pectoral fin beating with the swim.
    parts.append(S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
        bcx + brx * 0.15, cy + bry * 0.2, bcx - brx * 0.15, cy + bry * (0.25 + 0.2 * sway), bcx - brx * 0.3,
        cy + bry * (0.55 + 0.15 * sway), bcx, cy + bry * 0.55, bcx + brx * 0.15, cy + bry * 0.2), fin, "outline",
        lw * 0.7))
    mx = bcx + brx * 0.93
    if mouth > 0:
        o = bry * 0.5 * mouth
        parts.append(S.path("M%g %g L%g %g L%g %g Z" % (mx + 2, cy + bry * 0.1 - o, mx - brx * 0.3, cy + bry * 0.2,
                                                        mx + 2, cy + bry * 0.3 + o), "#7a2f4a", "outline", lw))
        if teeth:
            for k in range(3):
                tx = mx - brx * 0.22 + k * brx * 0.09
                parts.append(S.polygon([(tx, cy + bry * 0.13 - o * 0.5), (tx + brx * 0.04, cy + bry * 0.22),
                                        (tx + brx * 0.08, cy + bry * 0.13 - o * 0.5)], "white", None, 0))
    else:
        parts.append(S.path("M%g %g Q%g %g %g %g" % (mx - brx * 0.18, cy + bry * 0.2, mx - brx * 0.06, cy + bry * 0.35,
                                                      mx + 1, cy + bry * 0.18), None, "outline", lw))
    body_svg = "".join(parts)
    if facing < 0:
        body_svg = S.group(body_svg, "translate(%g 0) scale(-1 1)" % (2 * x + w))
    return body_svg


def bubble(cx, cy, r):
    return S.circle(cx, cy, r, "#dff4ff", "#6fb3e0", max(1.0, r * 0.12), 0.85) + \
        S.circle(cx - r * 0.35, cy - r * 0.35, r * 0.25, "white", None, 0)
