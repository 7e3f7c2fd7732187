"""Shared bits of the outdoor minigame scenery: soft clouds, glows for additive light and stars."""
import math

import style as S


def radial(gid, stops, additive=False):
    """A radial gradient. For a light drawn with additive blending (`additive`), a last stop of
    opacity 0 also fades to black, so it ends softly whichever channel the renderer reads."""
    if additive and stops[-1][2] == 0:
        stops = stops[:-1] + [(stops[-1][0], "#000000", 0)]
    S._gradients.append('<radialGradient id="%s">%s</radialGradient>' % (gid, "".join(
        '<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, S.color(c), a) for o, c, a in stops)))
    return "url(#%s)" % gid


def cloud(w, h, fill="white", stroke="outline", width=None, bumps=4):
    """A puffy cloud filling w x h: a row of round bumps on a flat, rounded bottom."""
    lw = S.LINE * 0.8 if width is None else width
    m = lw
    base = h * 0.72
    d = "M%g %g " % (m + h * 0.18, h - m)
    xs = [m + (w - 2 * m) * (i + 0.5) / bumps for i in range(bumps)]
    d += "Q%g %g %g %g " % (m, h - m, m + 2, base - h * 0.12)
    for i, x in enumerate(xs):
        top = m + (h * 0.28 if i in (0, bumps - 1) else 0) + (h * 0.08 if i % 2 else 0)
        d += "Q%g %g %g %g " % (x - (w / bumps) * 0.45, top - h * 0.05, x + (w / bumps) * 0.2, top + h * 0.12)
    d += "Q%g %g %g %g " % (w - m, base - h * 0.1, w - m - 2, h - m - h * 0.1)
    d += "Q%g %g %g %g Z" % (w - m - h * 0.05, h - m, w - m - h * 0.18, h - m)
    return S.path(d, fill, stroke, lw)


def star(cx, cy, r, fill, stroke=None, width=0, inner=0.45, points=5):
    pts = []
    for i in range(points * 2):
        a = math.pi / points * i - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return S.polygon(pts, fill, stroke, width)


def glow(gid, w, h, c="lemon", core="white", additive=False):
    """A soft round light w x h, bright in the middle."""
    return S.ellipse(w / 2, h / 2, w / 2, h / 2, radial(gid, [(0, core, 1), (0.35, c, 0.8), (1, c, 0)], additive), None, 0)


def sky_dots(w, h, n, seed=0, c="white", top_share=1.0):
    return [S.circle((i * 131 + seed * 37) % w, ((i * 71 + seed * 19) % int(h * top_share)), 0.8 + (i % 3) * 0.5, c,
                     None, 0, 0.35 + (i % 4) * 0.12) for i in range(n)]
