"""The pet's part pictures, under images/cats/pet/.

The skeleton (written by scripts/skeletons/pet.py) names every part and the size it
is drawn at in skeleton units; each picture here is drawn in those units, with the
origin at its centre and y up as the skeleton has it, and written at half that size
(its "-hd" twin at the full size). A part is placed on its bone by its centre, so a
drawing keeps its shapes where the skeleton expects them: the eyes over the pupils'
bones, the paw at the arm's far end, the foot at the bottom of the leg.

Parts the game colours are drawn white and grey: the fur (tinted by the skin's
colour and turned by the fur slider), the hair (tinted by the hair colour), and
clothes, hats, shoes, phones and trinkets (tinted by their skin's colour). Only
things whose colour is what they are (the belly, the nose, a santa hat, a bandage)
carry their own.
"""
# inputs: assets/images/cats/skeleton_cat.json
import math

import _ui as UI
import style as S
from _pet import *  # noqa: F401,F403  the shapes, palette and fur and face parts

OUT = "images/cats/pet/"


# ---- things the pet holds --------------------------------------------------------

def book():
    cover = [R(0, 0, 128, 98, 10)]
    pages = [R(-27, 2, 52, 80, 6), R(27, 2, 52, 80, 6)]
    lines = [curve("M %g %g L %g %g" % (x, y, x + 34, y), S.color("grey"), 3) for x in (-44, 10) for y in (22, 8, -6, -20)]
    return [fill(cover, S.color("red")), stroke(cover, LINE, 6),
            stroke(pages, LINE, 3), fill(pages, S.color("paper"))] + lines + [curve("M 0 40 L 0 -38", LINE, 4)]


def fishing_rod():
    rod = P("M -146 -3 L 144 -1.5 L 144 1.5 L -146 5 Z")
    return [rod % paint(S.color("wood_dark"), LINE, 3), R(-128, 1, 22, 12, 4) % paint(S.color("wood"), LINE, 2.5),
            C(-106, -1, 8) % paint(S.color("stone"), LINE, 2.5), C(-106, -1, 2.5) % paint(LINE)]


def basketball():
    ball = [C(0, 0, 54)]
    seams = [curve("M -54 0 L 54 0", LINE, 4), curve("M 0 -54 L 0 54", LINE, 4),
             curve("M -38 38 Q -14 0 -38 -38", LINE, 4), curve("M 38 38 Q 14 0 38 -38", LINE, 4)]
    return [stroke(ball, LINE, 8), fill(ball, "#f08a3c"),
            clipped(ball, [fill([C(10, -12, 56)], "#e07028"), fill([C(-4, 6, 50)], "#f08a3c")] + seams),
            shine(-22, 26, 14, 8, 35, 0.5)]


def fish():
    # hooked by its mouth: the line runs from the mouth to the picture's left edge
    line = curve("M -58 0 L -80 0", LINE, 3)
    body_ = [E(-10, 0, 50, 25)]
    tail_ = P("M 30 0 Q 52 18 68 24 Q 60 0 68 -24 Q 52 -18 30 0 Z")
    fin = P("M -20 22 Q -6 34 10 22 Z")
    return ([line, fin % paint(WHITE, LINE, 4), tail_ % paint(WHITE, LINE, 4)]
            + blob(body_, line=3, lift=8, inside=[curve("M -34 16 Q -26 0 -34 -16", DEEP, 3),
                                                  curve("M 0 10 Q 6 6 12 10", DEEP, 3), curve("M 8 -4 Q 14 -8 20 -4", DEEP, 3)])
            + [C(-42, 6, 5) % paint(INK), C(-43.5, 7.5, 1.6) % paint(WHITE)])


def phone():
    case = [R(0, 0, 48, 86, 10)]
    return ([stroke(case, LINE, 6), fill(case, "#e4e4e4"),
             R(0, 4, 36, 60, 4) % paint(S.color("sky")), shine(-8, 20, 5, 14, -15, 0.5),
             C(0, -33, 3.5) % paint("#bdbdbd"), R(0, 38, 12, 3, 1.5) % paint("#bdbdbd")])


# ---- clothes and hats (white: the skin gives the colour) -------------------------

def shirt():
    # hugs the body (its ellipse, 136 x 156 here, sits 15 above the shirt's centre) from the hem to the shoulders
    cloth = P("M -89 -103 Q 0 -116 89 -103 A 136 156 0 0 1 127 70 Q 100 104 44 112 L -44 112 "
              "Q -100 104 -127 70 A 136 156 0 0 1 -89 -103 Z")
    sleeves = [E(-108, 62, 34, 38), E(116, 58, 34, 38)]
    inside = [curve("M -96 40 Q -88 60 -92 84", DEEP, 4), curve("M 104 36 Q 96 58 100 80", DEEP, 4),
              curve("M -84 -86 Q 0 -100 84 -86", DEEP, 4)]
    collar = "M -40 110 L 0 68 L 40 110"
    return (blob([cloth] + sleeves, line=5, lift=14, inside=inside)
            + [curve(collar, LINE, 12), curve(collar, WHITE, 5), P("M -34 108 L 0 70 L 34 108") % paint(None, DEEP, 3)])


def dress():
    # a bodice on the body (its ellipse, 134 x 154 here, sits 30 above the dress's centre) with a scoop neck,
    # and a flared skirt with a wavy hem
    bodice = P("M -134 22 L 134 22 A 134 154 0 0 1 129 70 Q 90 108 40 114 Q 0 90 -40 114 Q -90 108 -129 70 "
               "A 134 154 0 0 1 -134 22 Z")
    waves = " ".join("Q %g -124 %g -112" % (x + 18, x + 36) for x in range(-144, 144, 36))
    skirt = P("M -130 34 L -144 -112 %s L 130 34 Z" % waves)
    pleats = [curve("M %g 20 Q %g -40 %g -100" % (x, x * 1.05, x * 1.1), DEEP, 4) for x in (-72, -24, 24, 72)]
    return (blob([skirt], line=5, lift=14, inside=pleats) + blob([bodice], line=5, lift=10)
            + [R(0, 28, 264, 20, 10) % paint(DEEP, LINE, 4), C(0, 28, 10) % paint(WHITE, LINE, 3)])


def shorts():
    # the body's lower curve (its ellipse, 136 x 158 here, sits 105 above the shorts' centre) below the waist
    cloth = P("M -127.5 50 L 127.5 50 A 136 158 0 0 0 -127.5 50 Z")
    inside = [R(0, 42, 270, 12) % paint(DEEP), curve("M 0 36 L 0 -44", DEEP, 4)]
    return blob([cloth], line=5, lift=10, inside=inside)


def shoe():
    upper = P("M -48 -12 Q -50 20 -24 24 Q 4 26 20 12 Q 48 8 50 -10 Z")
    sole = [R(0, -15, 100, 16, 8)]
    laces = [curve("M %g 18 L %g 6" % (x, x + 6), DEEP, 4) for x in (-12, 2)]
    return blob([upper], line=4, lift=8, inside=laces) + [stroke(sole, LINE, 8), fill(sole, DEEP)]


def cap():
    crown = dome(-10, -32, 92, 92, -32)
    brim = R(62, -38, 104, 22, 11)
    seams = [curve("M -10 56 Q -40 20 -50 -30", DEEP, 4), curve("M -10 56 Q 20 20 30 -30", DEEP, 4)]
    return (blob([brim], line=4, lift=6) + blob([crown], line=5, lift=14, inside=seams)
            + [C(-10, 58, 8) % paint(WHITE, LINE, 3)])


def tophat():
    crown = R(0, 15, 120, 146, 12)
    brim = R(0, -70, 186, 24, 12)
    return (blob([crown], line=5, lift=12, inside=[R(0, -36, 130, 28) % paint(DEEP)])
            + blob([brim], line=5, lift=6))


def santa():
    cone = P("M -100 -60 Q -40 70 40 74 Q 70 70 78 52 Q 60 20 96 -60 Z")
    return ([cone % paint(S.color("red"), LINE, 8),
             clipped([cone], [P("M 96 -60 Q 60 20 78 52 L 120 60 L 120 -60 Z") % paint(S.darker("red", 0.15))])]
            + blob([R(0, -66, 224, 36, 18)], line=4, lift=6) + blob([C(80, 60, 20)], line=4, lift=6))


def witch():
    purple = "#5b3f8a"
    cone = P("M -66 -64 Q -40 20 10 60 Q 26 76 52 92 Q 34 60 40 20 Q 50 -20 66 -64 Z")
    brim = [E(0, -70, 114, 18)]
    return ([cone % paint(purple, LINE, 8), R(0, -50, 134, 18, 4) % paint(S.color("sun"), LINE, 3)]
            + [stroke(brim, LINE, 8), fill(brim, purple), shine(-40, -64, 30, 5, 0, 0.25)])


def party():
    cone = POLY([(-58, -78), (58, -78), (0, 72)])
    dots = [C(x, y, 8) for x, y in ((-24, -50), (20, -40), (-6, -8), (16, 24), (-28, -78), (34, -74), (0, 44))]
    return ([stroke([cone], LINE, 8), fill([cone], S.color("sky")), clipped([cone], [fill(dots, S.color("pink")),
             fill([R(0, -74, 130, 10)], S.color("lemon"))])]
            + [C(0, 78, 13) % paint(S.color("sun"), LINE, 4)])


def hat_plain():
    crown = dome(0, -30, 78, 78, -30)
    brim = R(0, -34, 186, 20, 10)
    return (blob([crown], line=5, lift=12, inside=[R(0, -18, 160, 18) % paint(DEEP)]) + blob([brim], line=4, lift=5))


def backpack():
    bag = [R(0, 0, 116, 146, 34)]
    pocket = [R(0, -30, 76, 48, 14)]
    return (blob(bag, line=5, lift=10, inside=[curve("M -40 50 Q 0 66 40 50", DEEP, 4)])
            + blob(pocket, line=4, lift=6) + [R(0, -10, 26, 8, 4) % paint(DEEP)])


# ---- trinkets (white: the skin gives the colour) ---------------------------------

def glasses():
    rims = [E(-32, 0, 31, 28), E(38, 0, 34, 29)]
    bridge = "M -2 8 Q 2 14 6 8"
    return ([stroke(rims, LINE, 13), fill(rims, WHITE, 0.25), stroke(rims, "#e8e8e8", 6),
             P(bridge) % paint(None, LINE, 11), P(bridge) % paint(None, "#e8e8e8", 5)]
            + [shine(x, 10, 6, 12, -30, 0.6) for x in (-44, 26)])


def earring():
    return [curve("M 0 20 L 0 8", INK, 3), C(0, -4, 11) % paint(WHITE, LINE, 3), shine(-3, -1, 4, 3, -30, 0.9)]


def necklace():
    string = arc_path(0, 40, 70, 200, 340)
    beads = [C(70 * math.cos(math.radians(a)), 40 + 70 * math.sin(math.radians(a)), 5) for a in (215, 235, 305, 325)]
    pendant = P("M 0 -38 Q -18 -22 -12 -14 Q -6 -8 0 -14 Q 6 -8 12 -14 Q 18 -22 0 -38 Z")
    return ([outlined_curve(string, WHITE, 5, 2), stroke(beads, LINE, 5), fill(beads, WHITE),
             pendant % paint(WHITE, LINE, 3)])


def eyelashes():
    lashes = ["M -50 2 Q -60 10 -64 20", "M -36 8 Q -40 18 -44 28", "M 50 4 Q 60 12 66 22", "M 68 0 Q 78 6 86 14"]
    return [curve(d, WHITE, 5) for d in lashes]


# ---- hair (white: the hair colour tints it) ----------------------------------------

def hair_tuft():
    # soft locks curling up from a fringe over the forehead
    locks = P("M -80 -30 Q -94 18 -66 42 Q -58 14 -38 6 Q -38 42 -10 56 Q -4 22 12 10 Q 26 42 52 46 "
              "Q 44 14 60 2 Q 80 10 90 24 Q 90 -6 80 -30 Q 0 -50 -80 -30 Z")
    strands = [curve("M -56 -30 Q -66 0 -62 26", DEEP, 4), curve("M -14 -34 Q -20 10 -12 40", DEEP, 4),
               curve("M 30 -34 Q 30 6 46 32", DEEP, 4)]
    return blob([locks], line=5, lift=12, inside=strands)


def hair_bob():
    crown = dome(0, -10, 148, 74, -30)
    fringe = P("M -148 -30 %s L 148 -30 Z" % " ".join("Q %g -48 %g -30" % (x + 18.5, x + 37) for x in range(-148, 148, 37)))
    strands = [curve("M %g 40 Q %g 0 %g -30" % (x, x * 1.1, x * 1.2), DEEP, 4) for x in (-70, -20, 30, 80)]
    return blob([crown, fringe], line=5, lift=14, inside=strands)


def hair_curl():
    curls = [E(-40, -20, 52, 42), E(30, 0, 56, 52), E(-66, 38, 32, 32), E(-4, 50, 30, 28), E(66, -40, 30, 26)]
    swirls = [curve(arc_path(x, y, r, 120, 400), DEEP, 4) for x, y, r in ((30, 4, 22), (-42, -22, 18), (-66, 38, 12))]
    return blob(curls, line=5, lift=12, inside=swirls)


def hair_messy():
    return [outlined_curve(d, WHITE, 14, 3) for d in ("M -90 0 Q -86 30 -62 48", "M -30 0 Q -34 30 -20 52",
                                                      "M 20 0 Q 22 28 40 48", "M 70 0 Q 76 24 94 38")]


def hair_elastic():
    ring = [E(0, 0, 21, 13)]
    knots = [C(21 * math.cos(a), 13 * math.sin(a), 6) for a in (math.radians(d) for d in range(0, 360, 45))]
    return [stroke(ring, LINE, 14), stroke(knots, LINE, 3), fill(knots, WHITE), stroke(ring, WHITE, 8)]


def hair_band():
    band = arc_path(0, -120, 150, 60, 120)
    return [outlined_curve(band, WHITE, 14, 4), curve(arc_path(0, -120, 150, 66, 114), DEEP, 3)]


def hair_clip():
    bow = P("M 0 0 Q -18 -18 -28 -14 Q -34 0 -28 14 Q -18 18 0 0 Q 18 18 28 14 Q 34 0 28 -14 Q 18 -18 0 0 Z")
    return [bow % paint(WHITE, LINE, 3), curve("M -20 -6 Q -14 0 -20 6", DEEP, 2.5), curve("M 20 -6 Q 14 0 20 6", DEEP, 2.5),
            R(0, 0, 12, 14, 5) % paint(WHITE, LINE, 3)]


# ---- dirt and the sick pet's marks -------------------------------------------------

def splat(cx, cy, r, seed):
    """A mud splat: a blot with a ragged rim (bumps of differing size round it)."""
    n = 9
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n + seed
        bump = 1.0 + 0.28 * math.sin(seed * 7.3 + k * 2.1)
        pts.append((cx + r * bump * math.cos(a), cy + r * bump * math.sin(a) * 0.8))
    d = "M %g %g " % ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2)
    for k in range(n):
        p, q = pts[k], pts[(k + 1) % n]
        d += "Q %g %g %g %g " % (p[0], p[1], (p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    return P(d + "Z")


def dirt():
    """Mud: a wet smear that drips, a splash with its flecks and a wiped streak, brown and glossy."""
    mud, dark, wet = "#7b5534", "#5e3d22", "#a67c52"
    smear = [E(-40, -44, 52, 24), E(-6, -52, 30, 18)] + [CAP(x, -50, x, -50 - l, 13) for x, l in ((-66, 30), (-30, 46), (6, 26))]
    smear += [C(x, -50 - l, 9) for x, l in ((-66, 30), (-30, 46), (6, 26))]
    splash = [splat(50, 38, 28, 1.1)] + [C(50 + 46 * math.cos(a), 38 + 40 * math.sin(a), r)
                                        for a, r in ((0.3, 7), (1.2, 5), (2.2, 6), (3.6, 5), (4.8, 7), (5.6, 4))]
    streak = [CAP(-78, 58, -28, 26, 16), CAP(-28, 26, -8, 22, 10)]
    body_ = splash + streak + smear
    return ['<g opacity="0.9">%s%s</g>' % (stroke(body_, dark, 5), fill(body_, mud)),
            curve("M -76 -34 Q -44 -24 -12 -36", wet, 5), curve("M 36 46 Q 50 56 64 46", wet, 5),
            curve("M -70 56 L -40 38", wet, 4), shine(-50, -36, 8, 3, -10, 0.45), shine(42, 48, 6, 3, 20, 0.45)]


def thermometer():
    tube = [CAP(-50, 0, 40, 0, 12)]
    return [stroke(tube, LINE, 7), fill(tube, WHITE), curve("M -4 0 L 40 0", S.color("red"), 5),
            C(45, 0, 12) % paint(S.color("red"), LINE, 3.5), shine(41, 4, 4, 3, 0, 0.8)]


def eyepatch():
    strap = [CAP(-50, 25, 50, 25, 7)]
    patch = [E(0, 0, 38, 32)]
    return [stroke(strap, LINE, 4), fill(strap, "#3a3240"), stroke(patch, LINE, 6), fill(patch, "#3a3240"),
            shine(-12, 12, 12, 6, -25, 0.25)]


def stomach_mark():
    green = S.color("green")
    swirl = "M 0 0 Q 14 0 14 -12 Q 12 -28 -6 -28 Q -30 -26 -30 -2 Q -28 28 2 30 Q 38 28 40 -6"
    return [outlined_curve(swirl, green, 9, 3), C(40, -8, 6) % paint(green)]


def bandage():
    strip = [R(0, 0, 118, 44, 20)]
    pad = [R(0, 0, 40, 30, 8)]
    holes = [C(x, y, 2.2) % paint("#d9b38c") for x in (-44, -34, 34, 44) for y in (-8, 8)]
    return (blob(strip, "#f8dfbf", line=3, shade="#ebc9a2", lift=6) + [fill(pad, "#fff8ee"), stroke(pad, "#e6c29a", 2)]
            + holes + [curve("M -8 -8 L 8 8", S.color("red"), 4), curve("M -8 8 L 8 -8", S.color("red"), 4)])


def head_bandage():
    band = arc_path(0, -110, 140, 58, 122)
    return [outlined_curve(band, "#fff8ee", 30, 3), curve(arc_path(0, -110, 150, 70, 110), "#eadfcf", 3),
            R(30, 20, 36, 12, 3) % paint(S.color("red")), R(30, 20, 12, 36, 3) % paint(S.color("red"))]


def doc_mask():
    mask = [R(0, 0, 98, 58, 18)]
    pleats = [curve("M -36 %g L 36 %g" % (y, y), S.darker("sky", 0.12), 3) for y in (12, 0, -12)]
    return ([curve("M -48 16 Q -62 26 -72 34", LINE, 3), curve("M 48 16 Q 58 24 56 34", LINE, 3)]
            + blob(mask, S.lighter("sky", 0.3), line=3, shade=S.color("sky"), lift=6, inside=pleats))


def glove():
    hand = [E(0, 4, 32, 25)]
    cuff = [R(-22, -14, 22, 34, 8)]
    return (blob(cuff, "#8fc1ee", line=3, shade="#6fa8dc", lift=4)
            + blob(hand, "#8fc1ee", line=3, shade="#6fa8dc", lift=6, inside=[curve("M 14 18 Q 24 12 26 4", "#6fa8dc", 3)]))


def costume_tail():
    """The tail warmer's sleeve: a knitted tube, wider than the tail, ribbed across, with a
    turned-up cuff at the root (the wardrobe item's colour tints it)."""
    ribs = [curve("M %g 24 Q %g 0 %g -24" % (x, x - 5, x), DEEP, 4) for x in range(-30, 46, 12)]
    cuff = blob([R(-52, 0, 22, 64, 9)], line=PART_LINE, lift=5, inside=[curve("M %g 26 L %g -26" % (x, x), DEEP, 3)
                                                                       for x in (-58, -52, -46)])
    return blob([CAP(-42, 0, 54, 0, 50)], line=PART_LINE, lift=9, inside=ribs) + cuff


def costume_tail2():
    """The warmer's end: the ribbed tube closing round the tip, and a fluffy pompom on it."""
    ribs = [curve("M %g 22 Q %g 0 %g -22" % (x, x - 5, x), DEEP, 4) for x in range(-36, 20, 12)]
    fluff = [C(40 + 17 * math.cos(math.radians(a)), 17 * math.sin(math.radians(a)), 9) for a in range(0, 360, 45)]
    return (blob([CAP(-46, 0, 30, 0, 46)], line=PART_LINE, lift=9, inside=ribs)
            + blob([C(40, 0, 19)] + fluff, line=PART_LINE, lift=6, inside=[curve(arc_path(40, 0, 9, 30, 150), DEEP, 3)]))


def chosen_eyepatch(n):
    """The eye treatment's patch n as the pet wears it (drawn in picture coordinates, y down)."""
    w, h = 100, 93
    return [S.group(UI.eye_patch(n, w, h), "translate(%g %g) scale(1 -1)" % (-w / 2, h / 2))]


DRAWINGS = {
    "head": head, "ear": ear, "eyes": eyes, "pupil": pupil, "eyelids_closed": eyelids_closed,
    "eyelids_half": eyelids_half, "snout": snout, "mouth_closed": mouth_closed, "mouth_open": mouth_open,
    "mouth_sad": mouth_sad, "mouth_smile": mouth_smile, "whiskers": whiskers, "body": body, "belly": belly,
    "chest": chest, "arm": arm, "leg": leg, "tail": tail, "tail2": tail2, "cheeks": cheeks, "blush": blush,
    "book": book, "fishing_rod": fishing_rod, "basketball": basketball, "fish": fish, "shirt": shirt,
    "dress": dress, "shorts": shorts, "shoe": shoe, "cap": cap, "tophat": tophat, "beanie": beanie,
    "santa": santa, "witch": witch, "party": party, "glasses": glasses, "earring": earring,
    "necklace": necklace, "eyelashes": eyelashes, "hair_tuft": hair_tuft, "hair_bob": hair_bob,
    "hair_curl": hair_curl, "hair_messy": hair_messy, "hair_elastic": hair_elastic, "hair_band": hair_band,
    "hair_clip": hair_clip, "phone": phone, "dirt": dirt, "thermometer": thermometer, "eyepatch": eyepatch,
    "stomach_mark": stomach_mark, "bandage": bandage, "head_bandage": head_bandage, "doc_mask": doc_mask,
    "glove": glove, "backpack": backpack, "hat_plain": hat_plain,
    "costume_tail": costume_tail, "costume_tail2": costume_tail2,
    "eyepatch1": lambda: chosen_eyepatch(1), "eyepatch2": lambda: chosen_eyepatch(2), "eyepatch3": lambda: chosen_eyepatch(3),
}


def part_sizes():
    """Every "pet/..." picture the skeleton names, with the size (in skeleton units) it is drawn at."""
    sizes = {}
    for skin in S.load_json("images/cats/skeleton_cat.json")["skins"].values():
        for attachments in skin.values():
            for a in attachments.values():
                name = a.get("name", "")
                if not name.startswith("pet/"):
                    continue
                size = (a["width"], a["height"])
                if sizes.setdefault(name[4:], size) != size:
                    raise SystemExit("pet: the skeleton draws %s at two sizes, %s and %s" % (name, sizes[name[4:]], size))
    return sizes


def main():
    sizes = part_sizes()
    unknown = sorted(set(sizes) - set(DRAWINGS))
    if unknown:
        raise SystemExit("pet: the skeleton names parts with no drawing: " + ", ".join(unknown))
    for name in sorted(sizes):
        w, h = sizes[name]
        body_ = DRAWINGS[name]()
        svg = S.doc(w, h, [S.group(body_, "translate(%g %g) scale(1 -1)" % (w / 2, h / 2))])
        S.write(OUT + name + ".png", svg, w / 2, h / 2)


main()
