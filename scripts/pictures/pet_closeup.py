"""The pet of the close-up head (the treatments, the dentist's and the face care's chair), under
images/spa/dentist_spine/: the room pet's design (_pet.py) seen face on and drawn twice its size.

The skeleton (scripts/skeletons/placeholders.py) names the parts: per fur colour the head, ears,
body and the eyes open and shut ("c<n>/d_head", "cat_body/c<n>/body", ...), per eye colour the
pupils, and once the muzzle, the whiskers, the mouth shut and open, the towel turbans and the sick
head's green over the head and ears (in their outlines). The fur,
eye and towel colours are the room pet's own, read from its skeleton, so the close-up is the colour
the room pet is; the fur pictures are drawn in their colour (as the room pet's tint makes its white
ones) and take the fur slider's hue in the game. Everything else on the close-up (teeth, masks,
symptoms) is the dentist's script's.
"""
# inputs: assets/images/cats/skeleton_cat.json assets/images/spa/dentist_spine/skeleton_dentist.json
import style as S
import _pet as D

SP = "images/spa/dentist_spine/"
K = 2.0        # room-pet units to close-up units
WT = 0.5       # line weights: at the close-up's scale on screen, the room pet's
DENSITY = 0.4  # pixels per skeleton unit (the "-hd" twin twice that)


def towel_colours():
    """The towel turbans' colours: the walking pet's towel hats (hats 63 to 65)."""
    skins = S.load_json("images/cats/skeleton_cat.json")["skins"]
    return {i: "#" + skins["hats_%d" % (62 + i)]["hat"]["hat"]["color"][:6] for i in (1, 2, 3)}


def scaled(shapes, k=K):
    return ['<g transform="scale(%g)">%s</g>' % (k, "".join(shapes))]


EYE_X = 143 / K                      # the eye bones, in room units
EYES = ((-EYE_X, 0, 30, 38), (EYE_X, 0, 30, 38))
LIDS = ((-EYE_X, 0, 34, 42), (EYE_X, 0, 34, 42))


def head(fur):
    return scaled(D.in_fur(D.head(WT, face_x=0), fur))


def ear(fur):
    return scaled(D.in_fur(D.ear(WT), fur))


def body(fur):
    """The shoulders, chest and belly, down past the bottom of the screen (the box is 330 x 360 room
    units; its top hides behind the head)."""
    trunk = [D.E(0, -20, 158, 240)]
    inside = ['<g transform="translate(0 -30) scale(1.1 1.3)">%s</g>' % "".join(D.belly()),
              '<g transform="translate(0 122) scale(1.3)">%s</g>' % "".join(D.chest())]
    return scaled(D.in_fur(D.blob(trunk, line=9 * WT, lift=20 * WT, inside=inside), fur))


def eyes_open():
    return scaled(D.eyes(EYES, WT))


def eyes_shut(fur):
    return scaled(D.in_fur(D.eyelids_closed(LIDS, WT), fur))


def pupil(colour):
    return scaled(D.in_fur(D.pupil(WT), colour, (D.IRIS, D.IRIS_LIGHT)))


def whiskers():
    # the room pet's three whiskers on each cheek, fanning out from the muzzle
    right = ['<g transform="translate(112 0)">%s</g>' % "".join(D.whiskers(WT))]
    left = ['<g transform="scale(-1 1)">%s</g>' % "".join(right)]
    return scaled(left + right)


def mouth_open():
    """The mouth wide open for the dentist: its top hides under the muzzle, the teeth sit inside."""
    cavity = D.P("M -140 70 Q 0 84 140 70 Q 150 -10 96 -60 Q 0 -96 -96 -60 Q -150 -10 -140 70 Z")
    tongue = [D.E(0, -58, 78, 34)]
    return [cavity % D.paint(None, D.CREAM, 22), cavity % D.paint(D.MOUTH, D.INK, 9),
            D.clipped([cavity], [D.fill(tongue, D.TONGUE), D.curve("M 0 -30 L 0 -70", S.darker(D.TONGUE, 0.15), 5)])]


SICK_GREEN = "#9ad67a"


def sick_head():
    """The sick head's green, over the head in its outline (the skeleton gives it the head's box)."""
    return scaled(D.tint_over(D.head_outline(), SICK_GREEN, 0.55))


def sick_ear():
    return scaled(D.tint_over([D.EAR_OUTLINE], SICK_GREEN, 0.55))


def turban(colour):
    """The towel turban: the walking pet's towel hat, face on."""
    return scaled(D.in_fur(D.beanie(), colour), 560 / 240)


def main():
    fur, eye_colours, towels = D.fur_colours(), D.eye_colours(), towel_colours()
    drawings = {"snout": lambda: scaled(D.snout(WT)), "mouth_closed": lambda: scaled(D.mouth_closed(WT)),
                "whiskers": whiskers, "mouth": mouth_open,
                "head_green": sick_head, "ear_left_green": sick_ear, "ear_right_green": sick_ear}
    for n, c in fur.items():
        drawings.update({"c%d/d_head" % n: lambda c=c: head(c), "c%d/ear_left" % n: lambda c=c: ear(c),
                         "c%d/ear_right" % n: lambda c=c: ear(c), "cat_body/c%d/body" % n: lambda c=c: body(c),
                         "c%d/d_eyes1" % n: eyes_open, "c%d/d_eyes5" % n: lambda c=c: eyes_shut(c)})
    for n, c in eye_colours.items():
        for side in "lr":
            drawings["pupils%d_%s" % (n, side)] = lambda c=c: pupil(c)
    for n, c in towels.items():
        drawings["towel%d_hat" % n] = lambda c=c: turban(c)
    sizes = {}
    for skin in S.load_json(SP + "skeleton_dentist.json")["skins"].values():
        for atts in skin.values():
            for key, a in atts.items():
                name = a.get("name", key)
                if D.CLOSEUP_PARTS.match(name):
                    sizes[name] = (a["width"], a["height"])
    missing = sorted(set(sizes) - set(drawings))
    if missing:
        raise SystemExit("pet_closeup: the close-up names parts with no drawing: " + ", ".join(missing))
    for name, (w, h) in sorted(sizes.items()):
        svg = S.doc(w, h, [S.group(drawings[name](), "translate(%g %g) scale(1 -1)" % (w / 2, h / 2))])
        S.write(SP + name + ".png", svg, w * DENSITY, h * DENSITY)


main()
