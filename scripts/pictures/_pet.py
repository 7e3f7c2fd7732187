"""The pet's own design, drawn once: the shapes, palette and outline of its part pictures, and its
fur, face and eye parts. The room pet's pictures (pet.py) and the close-up head of the treatment
and care chairs (pet_closeup.py) are both drawn from these.

Every drawing is in skeleton units, the origin at its centre and y up. Fur is drawn white and
grey, the parts the game tints; `in_fur` gives the same drawing in a fur colour, as the tint of
the room pet's skin makes it on screen (the colour multiplies the picture).
"""
import itertools
import math
import re

import style as S

LINE = S.color("outline")
INK = S.color("ink")
WHITE = "#ffffff"
SHADE = "#dccfdb"       # the shaded side of a white part (tints with it)
DEEP = "#cfc3d0"        # stripes, seams and folds on a white part
CREAM = S.color("cream")
CREAM_SHADE = "#f6e2cc"
PINK = S.lighter("pink", 0.25)
NOSE = S.mix("rose", "pink", 0.4)
MOUTH = "#8a3550"
TONGUE = S.color("pink")

FUR_LINE = 10            # outline of the big fur parts, in skeleton units (half that in pixels)
PART_LINE = 8            # outline of the smaller parts and the clothes

_ids = itertools.count(1)


# ---- shapes in skeleton units, y up -----------------------------------------------
# A shape is an SVG element with "%s" where its paint goes, so one outline can be
# filled, stroked or used as a clip.

def E(cx, cy, rx, ry):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%%s/>' % (cx, cy, rx, ry)


def C(cx, cy, r):
    return E(cx, cy, r, r)


def R(cx, cy, w, h, r=0):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g"%%s/>' % (cx - w / 2, cy - h / 2, w, h, min(r, w / 2, h / 2))


def CAP(ax, ay, bx, by, width):
    """A capsule from (ax, ay) to (bx, by), `width` across."""
    length = math.hypot(bx - ax, by - ay) + width
    angle = math.degrees(math.atan2(by - ay, bx - ax))
    cx, cy = (ax + bx) / 2, (ay + by) / 2
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" transform="rotate(%g %g %g)"%%s/>'
            % (cx - length / 2, cy - width / 2, length, width, width / 2, angle, cx, cy))


def P(d):
    return '<path d="%s"%%s/>' % d


def POLY(points):
    return '<polygon points="%s"%%s/>' % " ".join("%g,%g" % p for p in points)


def paint(fill=None, stroke=None, width=0, opacity=None):
    s = ' fill="%s"' % (fill or "none")
    if stroke:
        s += ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (stroke, width)
    if opacity is not None:
        s += ' opacity="%g"' % opacity
    return s


def fill(shapes, colour, opacity=None):
    return "".join(s % paint(colour, opacity=opacity) for s in shapes)


def stroke(shapes, colour, width, opacity=None):
    return "".join(s % paint(None, colour, width, opacity) for s in shapes)


def clipped(shapes, body):
    """`body` shown only inside the union of `shapes`."""
    cid = "c%d" % next(_ids)
    return '<clipPath id="%s">%s</clipPath><g clip-path="url(#%s)">%s</g>' % (
        cid, "".join(s % "" for s in shapes), cid, "".join(body))


def blob(shapes, colour=WHITE, line=PART_LINE, shade=SHADE, lift=None, inside=()):
    """The union of `shapes` in one outline `line` wide (drawn outside them), lit from the upper
    left: the lower right rim in `shade`. `inside` is drawn over the fill, within the outline."""
    lift = lift if lift is not None else line * 1.6
    body = [fill(shapes, shade)] if shade else []
    body.append('<g transform="translate(%g %g)">%s</g>' % (-lift * 0.45, lift, fill(shapes, colour)))
    body.extend(inside)
    return [stroke(shapes, LINE, line * 2), fill(shapes, colour), clipped(shapes, body)]


def arc_path(cx, cy, r, a0, a1):
    """A circle's arc from angle a0 to a1 (degrees, counter-clockwise, y up)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M %g %g A %g %g 0 %d 1 %g %g" % (x0, y0, r, r, large, x1, y1)


def curve(d, colour, width):
    return P(d) % paint(None, colour, width)


def outlined_curve(d, colour, width, line=None):
    """A stroke `width` wide with an outline round it."""
    line = PART_LINE / 2 if line is None else line
    return P(d) % paint(None, LINE, width + 2 * line) + P(d) % paint(None, colour, width)


def shine(cx, cy, rx, ry, rot=0, opacity=0.7):
    t = ' transform="rotate(%g %g %g)"' % (rot, cx, cy) if rot else ""
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#ffffff" opacity="%g"%s/>' % (cx, cy, rx, ry, opacity, t)


# ---- the fur -----------------------------------------------------------------------

# `wt` scales the line weights, for a part drawn larger than the room pet's.

def head_outline():
    """The head's shapes: the skull, the cheeks and their tufts (what a tint over the head follows)."""
    skull = E(0, 8, 146, 112)
    cheeks = [E(-96, -50, 56, 44), E(100, -52, 56, 44)]
    tufts = [POLY([(-112, -18), (-151, -58), (-104, -74)]), POLY([(-88, -80), (-118, -100), (-60, -92)]),
             POLY([(116, -20), (152, -60), (108, -76)]), POLY([(92, -82), (120, -102), (64, -94)])]
    return [skull] + cheeks + tufts


def head(wt=1.0, face_x=52):
    """The head; the forehead's stripes stand over the face's middle, `face_x` (the room pet looks
    to its right, the close-up straight ahead)."""
    stripes = [CAP(face_x + x, 116, face_x + x + dx, 80, w) for x, dx, w in ((-24, 4, 13), (0, 0, 15), (24, -4, 13))]
    inside = [fill(stripes, DEEP)]
    return blob(head_outline(), line=FUR_LINE * wt, lift=18 * wt, inside=inside)


EAR_OUTLINE = P("M -44 -52 Q -22 6 -6 46 Q -2 56 4 46 Q 26 4 46 -52 Z")


def ear(wt=1.0):
    inner = P("M -26 -40 Q -12 0 -2 28 Q 0 34 3 28 Q 16 0 28 -40 Z")
    tuft = [curve("M -4 -30 Q -8 -8 -14 6", S.lighter(PINK, 0.6), 5), curve("M 8 -30 Q 10 -10 14 0", S.lighter(PINK, 0.6), 5)]
    return blob([EAR_OUTLINE], line=FUR_LINE * wt, lift=10 * wt, inside=[fill([inner], PINK)] + tuft)


def tint_over(shapes, colour, opacity):
    """A see-through tint laid over a part, in the part's own outline: one layer, so where the part's
    shapes overlap the tint is no deeper."""
    return ['<g opacity="%g">%s</g>' % (opacity, fill(shapes, colour))]


EYE_L, EYE_R = (-32, 0, 28, 36), (36, 0, 31, 39)


def eyes(places=(EYE_L, EYE_R), wt=1.0):
    whites = [E(*e) for e in places]
    lid_shadow = [E(cx + 4, cy + ry * 0.9, rx * 1.1, ry * 0.45) for cx, cy, rx, ry in places]
    return [stroke(whites, LINE, 12 * wt), fill(whites, WHITE), clipped(whites, [fill(lid_shadow, "#dcdcec")])]


IRIS, IRIS_LIGHT = "#d9d9d9", "#f2f2f2"   # the pupil's greys, tinted by the eye colour


def pupil(wt=1.0):
    iris = E(0, 0, 20, 25)
    return [iris % paint(IRIS, LINE, 3 * wt),
            clipped([iris], [fill([E(0, -14, 18, 12)], IRIS_LIGHT)]),
            E(0, -1, 10, 14) % paint("#2b1f2a"),
            C(6, 9, 5.5) % paint(WHITE), C(-7, -11, 2.5) % paint(WHITE, opacity=0.9)]


LIDS = [E(-32, 0, 32, 40), E(36, 0, 35, 43)]


def eyelids_closed(lids=LIDS, wt=1.0):
    """Shut lids over `lids` (ellipses as (cx, cy, rx, ry) or shapes), with lash arcs."""
    shapes = [E(*l) if isinstance(l, tuple) else l for l in lids]
    arcs = ((-32, 8, 21), (36, 8, 23)) if lids is LIDS else [(l[0], l[1] + l[3] * 0.2, l[2] * 0.66) for l in lids]
    lashes = [curve(arc_path(cx, cy, r, 200, 340), INK, 6 * wt) for cx, cy, r in arcs]
    return blob(shapes, line=5 * wt, lift=8 * wt) + lashes


def eyelids_half():
    upper = [R(0, 27, 184, 50)]
    lid = blob(LIDS, line=5, lift=8)
    edges = [curve("M -62 2 L -1 2", INK, 6), curve("M 3 2 L 69 2", INK, 6)]
    return [clipped(upper, lid)] + edges


def body():
    return blob([E(0, 0, 127, 147)], line=9, lift=20)


def belly():
    patch = [E(0, 0, 74, 88)]
    return [fill(patch, CREAM_SHADE), clipped(patch, ['<g transform="translate(-5 10)">%s</g>' % fill(patch, CREAM)])]


def chest():
    fluff = P("M -60 32 L 60 32 Q 56 8 44 -8 Q 36 0 26 4 Q 20 -20 10 -34 Q 2 -16 -8 0 Q -18 -12 -28 -24 "
              "Q -34 -6 -40 4 Q -52 14 -60 32 Z")
    return [fluff % paint(CREAM, CREAM, 6), curve("M -30 -6 Q -28 4 -22 10", CREAM_SHADE, 5),
            curve("M 12 -18 Q 14 -4 20 4", CREAM_SHADE, 5)]


def arm():
    limb = [CAP(-44, 0, 26, 0, 44), E(42, 0, 25, 24)]
    toes = [curve("M 52 -14 Q 58 -6 60 -2", DEEP, 4), curve("M 52 14 Q 58 6 60 2", DEEP, 4)]
    return blob(limb, line=PART_LINE, lift=10, inside=toes)


def leg():
    limb = [R(0, 12, 76, 128, 38), E(4, -52, 42, 24)]
    toes = [curve("M 8 -70 L 10 -58", DEEP, 4), curve("M 26 -68 L 28 -57", DEEP, 4)]
    return blob(limb, line=PART_LINE, lift=10, inside=toes)


def tail():
    stripes = [CAP(x, 26, x - 8, -26, 12) for x in (-24, 6, 36)]
    return blob([CAP(-45, 0, 45, 0, 42)], line=PART_LINE, lift=9, inside=[fill(stripes, DEEP)])


def tail2():
    stripes = [CAP(x, 26, x - 8, -26, 11) for x in (-20, 8)]
    return blob([CAP(-42, 0, 40, 0, 40)], line=PART_LINE, lift=9, inside=[fill(stripes, DEEP)])


# ---- the face ----------------------------------------------------------------------

def snout(wt=1.0):
    # the mouth hangs from the lobes' lower edge (it is placed 38 below the snout's centre)
    lobes = [E(-19, -7, 26, 19), E(20, -7, 26, 19)]
    dots = [C(x, y, 2.6) % paint(DEEP) for x, y in ((-30, -4), (-20, -12), (-32, -16), (30, -4), (20, -12), (32, -16))]
    nose = P("M -14 20 Q 0 26 14 20 Q 12 10 0 4 Q -12 10 -14 20 Z")
    return ([stroke(lobes, LINE, 8 * wt), fill(lobes, CREAM), clipped(lobes, [fill([E(6, -28, 50, 12)], CREAM_SHADE)])]
            + dots + [curve("M 0.5 6 L 0.5 -14", INK, 3.5 * wt), nose % paint(NOSE, LINE, 4 * wt), shine(-4, 18, 5, 2.5, 0, 0.8)])


# The mouth sits on the chin's outline: a cream rim round each line keeps it clear of it.
def mouth_line(d, width=5):
    return P(d) % paint(None, CREAM, width + 7) + P(d) % paint(None, INK, width)


def mouth_closed(wt=1.0):
    return [mouth_line("M -18 9 Q -9 -7 0 5 Q 9 -7 18 9", 5 * wt)]


def mouth_open():
    mouth = P("M -19 8 Q 0 12 19 8 Q 18 -16 0 -17 Q -18 -16 -19 8 Z")
    return [mouth % paint(None, CREAM, 11), mouth % paint(MOUTH, INK, 4), clipped([mouth], [fill([E(0, -14, 12, 8)], TONGUE)])]


def mouth_sad():
    return [mouth_line(arc_path(0, -12, 15, 30, 150))]


def mouth_smile():
    return [mouth_line("M -18 8 Q 0 -14 18 8"), mouth_line("M -21 10 L -16 6", 4), mouth_line("M 21 10 L 16 6", 4)]


WHISKERS = ("M -70 4 Q 4 12 78 22", "M -70 0 Q 6 0 82 0", "M -70 -4 Q 4 -12 78 -22")


def whiskers(wt=1.0):
    return [curve(d, LINE, 3.5 * wt) for d in WHISKERS]


def cheeks():
    return ([fill([E(-55, 0, 30, 16), E(70, 0, 30, 16)], "#ff8fa3", 0.45),
             fill([E(-55, 0, 22, 11), E(70, 0, 22, 11)], "#ff8fa3", 0.35)])


def blush():
    return ([fill([E(-55, 0, 32, 18), E(70, 0, 32, 18)], "#ff6f8f", 0.55),
             fill([E(-55, 0, 24, 12), E(70, 0, 24, 12)], "#ff6f8f", 0.4)]
            + [curve("M %g 6 L %g -6" % (x, x + 8), WHITE, 3) for x in (-66, -52, 60, 74)])


def multiply(a, b):
    """The colour a tint `b` makes of a picture's colour `a` (both "#rrggbb")."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x * y / 255) for x, y in zip(ca, cb))


def in_fur(shapes, colour, paints=(WHITE, SHADE, DEEP)):
    """`shapes` (SVG fragments) with their white-and-grey fur (or the greys `paints`) in the colour
    `colour` ("#rrggbb") tints them to."""
    found = re.compile(r'(fill|stroke)="(%s)"' % "|".join(paints))
    return [found.sub(lambda m: '%s="%s"' % (m.group(1), multiply(m.group(2), colour)), s) for s in shapes]



# ---- the towel turban and the beanie it is (white: the skin gives the colour) ----

def dome(cx, cy, rx, ry, cut):
    """The top of an ellipse above y = cut."""
    w = rx * math.sqrt(max(0.0, 1 - ((cut - cy) / ry) ** 2))
    # from the left end over the top to the right: the angle falls (sweep 0 with y up)
    return P("M %g %g A %g %g 0 %d 0 %g %g Z" % (cx - w, cut, rx, ry, 1 if cut < cy else 0, cx + w, cut))


def beanie():
    crown = dome(0, -46, 106, 96, -46)
    cuff = R(0, -52, 216, 30, 15)
    ribs = [curve("M %g -40 L %g -64" % (x, x), DEEP, 4) for x in range(-84, 96, 24)]
    return (blob([crown], line=5, lift=14, inside=[curve("M -70 0 Q 0 -16 70 0", DEEP, 4)])
            + blob([cuff], line=5, lift=6, inside=ribs) + blob([C(0, 56, 15)], line=4, lift=5))

def skin_colours(prefix, slot, attachment):
    """The colours ("#rrggbb") the room pet's skins "<prefix>1", "<prefix>2", ... give a part, by
    number from 1 (the family names assets/images/cats/skeleton_cat.json among its inputs)."""
    skins = S.load_json("images/cats/skeleton_cat.json")["skins"]
    out, n = {}, 1
    while prefix + str(n) in skins:
        out[n] = "#" + skins[prefix + str(n)][slot][attachment]["color"][:6]
        n += 1
    return out


def fur_colours():
    return skin_colours("skins_", "head", "head")


def eye_colours():
    return skin_colours("eyes_", "pupil_left", "pupil")


# The pictures of the close-up's pet (pet_closeup.py draws them; the dentist's script the rest).
CLOSEUP_PARTS = re.compile(r"^(c\d+/|cat_body/)|^(pupils\d+_[lr]|snout|mouth|mouth_closed|whiskers|towel\d_hat|"
                           r"head_green|ear_(left|right)_green)$")
