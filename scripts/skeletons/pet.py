"""The pet's skeleton and its hair-colour table.

Writes under assets/images/cats/: skeleton_cat.json and def_hair_colors.json.
The animation and sequence tables (def_animations.json, def_sequences.json)
are data kept by hand beside the clips they name. The part pictures it places are
drawn by scripts/pictures/pet.py. The clip files in animations/ are not
written here; their index says which bones, slots, attachments and events the
skeleton must declare.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets") + "/"
CATS = ROOT + "images/cats/"

# --------------------------------------------------------------- pictures
# The part pictures (drawn by scripts/pictures/pet.py into images/cats/pet/) and
# the size each is placed at, in skeleton units.
PICTURES = {
    "head": (330, 270), "ear": (120, 130), "eyes": (180, 100), "pupil": (44, 54), "eyelids_closed": (184, 104),
    "eyelids_half": (184, 104), "snout": (110, 80), "mouth_closed": (70, 36), "mouth_open": (70, 44),
    "mouth_sad": (70, 36), "mouth_smile": (70, 40), "whiskers": (180, 60), "body": (280, 320), "belly": (170, 200),
    "chest": (150, 100), "arm": (150, 64), "leg": (110, 170), "tail": (150, 60), "tail2": (140, 56),
    "costume_tail": (150, 60), "costume_tail2": (140, 56),
    "cheeks": (210, 60), "blush": (210, 60), "book": (140, 110), "fishing_rod": (300, 24), "basketball": (120, 120),
    "fish": (160, 70), "shirt": (290, 230), "dress": (300, 250), "shorts": (270, 120), "shoe": (110, 60),
    "cap": (240, 130), "tophat": (200, 180), "beanie": (240, 150), "santa": (240, 190), "witch": (240, 200),
    "party": (160, 190), "glasses": (190, 76), "earring": (34, 44), "necklace": (170, 80), "eyelashes": (190, 60),
    "hair_tuft": (200, 130), "hair_bob": (320, 170), "hair_curl": (220, 160), "hair_messy": (240, 120),
    "hair_elastic": (60, 44), "hair_band": (320, 70), "hair_clip": (70, 40), "phone": (54, 92), "dirt": (220, 200),
    "thermometer": (120, 40), "eyepatch": (110, 90), "stomach_mark": (120, 120), "bandage": (130, 60),
    "head_bandage": (260, 80), "eyepatch1": (100, 93), "eyepatch2": (100, 93), "eyepatch3": (100, 93),
    "doc_mask": (120, 80), "glove": (76, 66), "backpack": (140, 170),
    "hat_plain": (200, 110),
}


# --------------------------------------------------------------- skeleton

def reg(x=0, y=0, w=100, h=100, rot=0, name=None, color=None):
    a = {"x": x, "y": y, "width": w, "height": h}
    if rot:
        a["rotation"] = rot
    if name:
        a["name"] = name
    if color:
        a["color"] = color
    return a


def on(picture, x=0, y=0, rot=0, color=None):
    w, h = PICTURES[picture]
    return reg(x, y, w, h, rot, "pet/" + picture, color)


def box(cx, cy, w, h):
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    return {"type": "boundingbox", "vertices": [x0, y0, x1, y0, x1, y1, x0, y1]}


def bone(name, parent=None, x=0, y=0, rot=0, length=0):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    for k, v in (("x", x), ("y", y), ("rotation", rot), ("length", length)):
        if v:
            b[k] = v
    return b


def slot(name, bone_name, attachment=None):
    s = {"name": name, "bone": bone_name}
    if attachment:
        s["attachment"] = attachment
    return s


BONES = [
    bone("root"),
    bone("body", "root", 0, 200),
    bone("breath1", "body", 30, 140),
    bone("breath2", "body", 5, 10),
    bone("head", "body", 25, 265),
    bone("ear1", "head", -85, 95),
    bone("ear2", "head", 62, 110),
    bone("eyes", "head", 50, 15),
    bone("pupil_left", "eyes", -32, 0),
    bone("pupil_right", "eyes", 36, 0),
    bone("snout", "head", 110, -55),
    bone("whiskers1", "snout", 0, -6),
    bone("whiskers2", "snout", 8, -6),
    bone("hair", "head", -5, 110),
    bone("arm2", "body", -55, 85, -60, 130),
    bone("arm1", "body", 70, 80, -42, 130),
    bone("leg2", "root", -60, 75),
    bone("leg1", "root", 50, 75),
    bone("tail", "body", -115, -95, 160, 130),
    bone("tail2", "tail", 125, 0, 35, 120),
    bone("instrumenst", "root", 150, 250),
    # The rod rests behind the pet at head height; held, it stands (198.5, -104.8) from there, in the paw.
    bone("fishing_rod", "instrumenst", -187.8, 110.1, 86, 300),
    bone("ball", "root", 230, 120),
]

# draw order, back to front: (slot, bone, setup attachment)
SLOTS = [
    ("accessory", "body", None), ("tail2", "tail2", "tail2"), ("tail", "tail", "tail"), ("sick_tail", "tail", None),
    ("arm2", "arm2", "arm2"), ("glove2", "arm2", None), ("leg2", "leg2", "leg2"), ("shoe2", "leg2", None),
    ("body", "body", "body"), ("belly", "breath2", "belly"), ("dirt_body", "body", None), ("sick_body", "breath2", None),
    ("bottom", "body", None), ("clothes", "body", None), ("chest", "breath1", "chest"), ("necklace", "breath1", None),
    ("leg1", "leg1", "leg1"), ("shoe1", "leg1", None),
    ("ear1", "ear1", "ear1"), ("ear2", "ear2", "ear2"), ("whiskers_back", "whiskers1", "whiskers_back"),
    ("head", "head", "head"), ("earrings", "ear2", None), ("cheeks", "head", None), ("blush", "head", None),
    ("dirt_head", "head", None), ("sick_head", "head", None),
    ("eyes", "eyes", "eyes"), ("pupil_left", "pupil_left", "pupil"), ("pupil_right", "pupil_right", "pupil"),
    ("eyelids", "eyes", None), ("eyelashes", "eyes", None), ("sick_eye", "eyes", None), ("glasses", "eyes", None),
    ("snout", "snout", "snout"), ("mouth", "snout", "mouth_closed"), ("sick_mouth", "snout", None), ("doc_mask", "snout", None),
    ("whiskers", "whiskers2", "whiskers"),
    ("hair", "hair", None), ("hair_messy", "hair", None), ("hair_band", "hair", None), ("hair_elastic", "hair", None),
    ("hair_clip", "hair", None), ("hat", "hair", None), ("shampoo", "hair", None),
    ("book", "body", None), ("arm1", "arm1", "arm1"), ("phone", "arm1", None), ("glove1", "arm1", None),
    ("fishing_rod", "fishing_rod", None), ("ball", "ball", None),
    ("head_box", "head", "head_box"), ("body_box", "body", "body_box"), ("tail_box1", "tail", "tail_box1"),
    ("tail_box2", "tail2", "tail_box2"),
]

# The parts that carry the fur colour, with where each sits on its bone.
FUR = {
    "head": {"head": on("head", 0, 0)},
    "ear1": {"ear1": on("ear", 0, 40, 15)},
    "ear2": {"ear2": on("ear", 0, 40, -12)},
    "body": {"body": on("body", 0, 20)},
    "arm1": {"arm1": on("arm", 60, 0)},
    "arm2": {"arm2": on("arm", 60, 0)},
    "leg1": {"leg1": on("leg", 0, 10)},
    "leg2": {"leg2": on("leg", 0, 10)},
    "tail": {"tail": on("tail", 62, 0)},
    "tail2": {"tail2": on("tail2", 55, 0)},
    "eyelids": {"eyelids_closed": on("eyelids_closed"), "eyelids_half": on("eyelids_half")},
}
FUR_ATTACHMENTS = sorted({a for atts in FUR.values() for a in atts})

DEFAULT = {s: dict(a) for s, a in FUR.items()}
DEFAULT.update({
    "belly": {"belly": on("belly", 12, 0)},
    "chest": {"chest": on("chest", 0, 0)},
    "eyes": {"eyes": on("eyes")},
    "pupil_left": {"pupil": on("pupil")}, "pupil_right": {"pupil": on("pupil")},
    "snout": {"snout": on("snout")},
    "mouth": {k: on(k, 0, -38) for k in ("mouth_closed", "mouth_open", "mouth_sad", "mouth_smile")},
    "whiskers_back": {"whiskers_back": on("whiskers", 80, 8, 8)},
    "whiskers": {"whiskers": on("whiskers", 85, 0)},
    "cheeks": {"cheeks": on("cheeks", 40, -35)},
    "book": {"book": on("book", 140, 40)},
    "fishing_rod": {"fishing_rod": on("fishing_rod", 150, 0)},
    "ball": {"basketball": on("basketball")},
    "head_box": {"head_box": box(0, 0, 320, 260)},
    "body_box": {"body_box": box(0, 20, 280, 300)},
    "tail_box1": {"tail_box1": box(62, 0, 140, 60)},
    "tail_box2": {"tail_box2": box(55, 0, 120, 56)},
})
FISH_COLOURS = ["8fc1e3", "f2a65a", "b39ddb", "9ccc65", "ef9a9a", "ffe082"]
# The catch is drawn larger than its picture, so it reads at the town's small
# pet scale; the line it hangs from runs out of its left edge.
CATCH_SCALE = 1.4
for i, c in enumerate(FISH_COLOURS, 1):
    DEFAULT["ball"]["catch_fish%d" % i] = reg(0, 0, round(PICTURES["fish"][0] * CATCH_SCALE), round(PICTURES["fish"][1] * CATCH_SCALE),
                                              0, "pet/fish", c + "ff")

FUR_COLOURS = ["f4a259", "fbfbfb", "5b5b5b", "c8a27a", "d9d9d9", "2f2f35", "e8c07d", "a7775a", "f1d2b4", "9aa5b1",
               "f7c6a3", "8e6e53", "ffd9e0", "c3b1e1", "b5d3e7"]
EYE_COLOURS = ["6fbf4a", "4a90d9", "8b5a2b", "e8b83a", "9b59b6", "2ecc71", "e67e22", "34495e", "e84393", "00b4c6"]
PALETTE = ["e74c3c", "3498db", "2ecc71", "f1c40f", "9b59b6", "e67e22", "1abc9c", "ff7eb9", "34495e", "95a5a6",
           "c0392b", "16a085", "d35400", "8e44ad", "27ae60", "2980b9"]


# The accessories that are tails (items_def_wardrobe marks them `tail`).
TAIL_ITEMS = (8, 9, 10)


def descendants(root):
    out, grew = {root}, True
    while grew:
        grew = False
        for b in BONES:
            if b.get("parent") in out and b["name"] not in out:
                out.add(b["name"])
                grew = True
    return out


HEAD_BONES = descendants("head")
TAIL_BONES = descendants("tail")


def covered(hide):
    """A skin that covers every picture of the default skin in the slots where
    hide(slot, bone) holds with an attachment that draws nothing; the hit
    boxes stay."""
    bones = {n: b for n, b, _ in SLOTS}
    skin = {}
    for sl, atts in DEFAULT.items():
        if "_box" in sl or not hide(sl, bones[sl]):
            continue
        skin[sl] = {a: {"type": "boundingbox", "vertices": [0, 0, 0, 0, 0, 0]} for a in atts}
    return skin


# The def_ids of the wardrobe's tops (items_def_wardrobe "clothes"): the skirt
# that follows its top has a look for each.
CLOTHES_IDS = list(range(1, 18)) + [87, 88, 89, 90]


def colour(i):
    return PALETTE[(i - 1) % len(PALETTE)] + "ff"


def skins():
    s = {"default": DEFAULT}
    for i, c in enumerate(FUR_COLOURS, 1):
        look = {}
        for sl, atts in FUR.items():
            look[sl] = {a: dict(v, color=c + "ff") for a, v in atts.items()}
        s["skins_%d" % i] = look
    for i, c in enumerate(EYE_COLOURS, 1):
        s["eyes_%d" % i] = {"pupil_left": {"pupil": on("pupil", color=c + "ff")}, "pupil_right": {"pupil": on("pupil", color=c + "ff")}}
    for i in range(1, 17):
        s["clothes_%d" % i] = {"clothes": {"clothes": on("shirt" if i % 3 else "dress", 0, 5 if i % 3 else -10, color=colour(i))}}
    hats = ["cap", "tophat", "beanie"]
    for i in range(1, 13):
        s["hats_%d" % i] = {"hat": {"hat": on(hats[(i - 1) % 3], 0, 30, color=colour(i + 3))}}
    for i in range(1, 11):
        s["accesories_%d" % i] = {"accessory": {"accessory": on("backpack", -115, 40, color=colour(i + 5))}}
        s["bottom_%d" % i] = {"bottom": {"bottom": on("shorts", 0, -85, color=colour(i + 7))}}
        s["shoes_%d" % i] = {"shoe1": {"shoe": on("shoe", 12, -52, color=colour(i + 1))}, "shoe2": {"shoe": on("shoe", 12, -52, color=colour(i + 1))}}
    for i in TAIL_ITEMS:  # a knitted tail warmer with a pompom over the pet's own tail
        s["accesories_%d" % i] = {"tail": {"tail": on("costume_tail", 62, 0, color=colour(i + 5))},
                                  "tail2": {"tail2": on("costume_tail2", 55, 0, color=colour(i + 5))}}
    for i in range(1, 9):
        s["glasses_%d" % i] = {"glasses": {"glasses": on("glasses", 2, 2, color=colour(i + 8))}}
        s["earrings_%d" % i] = {"earrings": {"earrings": on("earring", -18, 2, color=colour(i + 2))}}
        s["necklaces_%d" % i] = {"necklace": {"necklace": on("necklace", -5, 0, color=colour(i + 4))}}
    for i in range(1, 7):
        s["eyelashes_%d" % i] = {"eyelashes": {"eyelashes": on("eyelashes", 0, 30, color="2b2024ff")}}
        s["hair_bands_%d" % i] = {"hair_band": {"hair_band": on("hair_band", 0, -10, color=colour(i + 6))}}
        s["hair_clips_%d" % i] = {"hair_clip": {"hair_clip": on("hair_clip", 70, -5, color=colour(i + 9))}}
        s["blush_%d" % i] = {"blush": {"blush": on("blush", 40, -35)}}
    styles = ["hair_tuft", "hair_bob", "hair_curl"]
    elastic_hair = (2, 3, 5, 8)
    for i in range(1, 13):
        st = styles[(i - 1) % 3]
        s["hair_%d" % i] = {"hair": {"hair": on(st, 0, 0 if st != "hair_bob" else -30)}}
        if i in elastic_hair:
            s["hair_%d_elastic1" % i] = {"hair_elastic": {"hair_elastic": on("hair_elastic", 75, 25)}}
    for i in range(1, 8):
        s["hair_elastics_%d" % i] = {"hair_elastic": {"hair_elastic": on("hair_elastic", 75, 25, color=colour(i + 11))}}
    for i in range(1, 7):  # a set wears its clothes and hat of the same number
        s["sets_%d" % i] = {"clothes": s["clothes_%d" % i]["clothes"], "hat": s["hats_%d" % i]["hat"]}
    s["special_1"] = {"hat": {"hat": on("santa", 10, 40)}}
    s["special_2"] = {"hat": {"hat": on("witch", 0, 40)}}
    s["special_3"] = {"hat": {"hat": on("party", 20, 60)}}
    s["messy_hair"] = {"hair_messy": {"hair_messy": on("hair_messy", 0, 5)}}
    s["wardrobe_head_hair"] = {"hair": {"hair": on("hair_tuft", 0, 0, color="d9d9d9ff")}}
    s["wardrobe_cat"] = {"hat": {"hat": on("hat_plain", 0, 30)}}
    # The clothes shop's preview figures: the bases they are built from, and the
    # eye colours as the head previews show them. A base frames its part of the
    # pet by covering the pet's own pictures elsewhere with ones that draw nothing.
    # The previews stand side by side, so they have no whiskers to cross.
    whiskers = ("whiskers", "whiskers_back")
    for base in ("wardrobe_cat+tail", "eyebg_mouth", "pink_power"):
        s[base] = covered(lambda sl, b: sl in whiskers)
    s["wardrobe_cat_no_tail"] = covered(lambda sl, b: b in TAIL_BONES or sl in whiskers)
    s["wardrobe_head"] = covered(lambda sl, b: b not in HEAD_BONES or sl in whiskers)
    s["wardrobe_tail"] = covered(lambda sl, b: b not in TAIL_BONES)
    for i, c in enumerate(EYE_COLOURS, 1):
        s["wardrobe_eyes_%d" % i] = s["eyes_%d" % i]
    # A skirt whose colour follows the top it is worn with (plain on its own).
    s["bottom_11"] = {"bottom": {"bottom": on("shorts", 0, -85, color="f06292ff")}}
    for i in CLOTHES_IDS:
        s["bottom_11_%d" % i] = {"bottom": {"bottom": on("shorts", 0, -85, color=colour(i))}}
    for i in (7, 8, 9):  # the sets beyond the first six wear their own pieces
        s["sets_%d" % i] = {}
    for i in (1, 2, 3):  # the short names the first hairstyles and phones also go by
        s["hair%d" % i] = {"hair": {"hair": on(styles[i - 1], 0, 0)}}
        s["hair%d_elastic1" % i] = {"hair_elastic": {"hair_elastic": on("hair_elastic", 75, 25)}}
    # the spa: the receptionist's uniform, cap and phone, and the three towel sets (robe, turban, slippers)
    s["clothes_87"] = {"clothes": {"clothes": on("dress", 0, -10, color="f4a7c3ff")}}
    s["hats_61"] = {"hat": {"hat": on("cap", 0, 30, color="ffffffff")}}
    # one phone look per phone of the shop (6 is the receptionist's yellow one)
    phone_colours = ["ffffffff", "ffb3c7ff", "b3e5fcff", "c8e6c9ff", "ffe0b2ff", "f9d56eff", "d1c4e9ff", "ff8a80ff",
                     "80cbc4ff", "424242ff"]
    for i, c in enumerate(phone_colours, 1):
        s["phone%d" % i] = {"phone": {"phone": on("phone", 140, 10, color=c)}}
    for robe, turban, slippers, c in ((88, 63, 72, "fdfdfdff"), (89, 64, 73, "cdeffdff"), (90, 65, 74, "fde2ecff")):
        s["clothes_%d" % robe] = {"clothes": {"clothes": on("dress", 0, -10, color=c)}}
        s["hats_%d" % turban] = {"hat": {"hat": on("beanie", 0, 30, color=c)}}
        s["shoes_%d" % slippers] = {"shoe1": {"shoe": on("shoe", 12, -52, color=c)}, "shoe2": {"shoe": on("shoe", 12, -52, color=c)}}
    s["dirty"] = {"dirt_body": {"dirt_body": on("dirt", 0, 20)}, "dirt_head": {"dirt_head": on("dirt", 0, 10)}}
    s["sick_fever"] = {"sick_mouth": {"sick_mouth": on("thermometer", 40, -36, -10)}}
    s["sick_eye"] = {"sick_eye": {"sick_eye": on("eyepatch", 36, 0)}}
    s["sick_stomach"] = {"sick_body": {"sick_body": on("stomach_mark", 10, 0)}}
    s["sick_tail"] = {"sick_tail": {"sick_tail": on("bandage", 70, 0)}}
    s["sick_head"] = {"sick_head": {"sick_head": on("head_bandage", -10, 80)}}
    # Cured: the eye patch or tail bandage the player chose in the treatment.
    for n, c in enumerate(("ffffffff", "ff9ec7ff", "8fd3ffff"), 1):
        s["cured_eye%d" % n] = {"sick_eye": {"sick_eye": on("eyepatch%d" % n, 36, 0)}}
        s["cured_tail%d" % n] = {"sick_tail": {"sick_tail": on("bandage", 70, 0, color=c)}}
    s["doc_mask"] = {"doc_mask": {"doc_mask": on("doc_mask", 0, -20)}}
    s["doc_gloves"] = {"glove1": {"glove": on("glove", 108, 0)}, "glove2": {"glove": on("glove", 108, 0)}}
    s["no_clothes"] = {}
    # The salon's foam: the attachment the salon draws itself in the head's shampoo slot.
    # Drawn at a little over half size, so that its rub area covers the head and not the faucet above it.
    s["shampoo1"] = {"shampoo": {"shampoo": dict(reg(0, 40, 28, 14, name="c/shampoo1"), scaleX=0.55, scaleY=0.55)}}
    # The hospital's gown and the receptionist's wear.
    s["clothes_105"] = {"clothes": {"clothes": on("dress", 0, -10, color="bfe3f2ff")}}
    s["clothes_106"] = {"clothes": {"clothes": on("shirt", 0, 5, color="ffffffff")}}
    s["hats_70"] = {"hat": {"hat": on("beanie", 0, 30, color="bfe3f2ff")}}
    s["shoes_43"] = {"shoe1": {"shoe": on("shoe", 12, -52, color="f2f2f2ff")}, "shoe2": {"shoe": on("shoe", 12, -52, color="f2f2f2ff")}}
    s["bottom_18"] = {"bottom": {"bottom": on("shorts", 0, -85, color="4a6fa5ff")}}
    s["phone6"] = {"phone": {"phone": on("phone", 140, 10, color="c8e6c9ff")}}
    # The nightmare's nightcap.
    s["special_nightmare"] = {"hat": {"hat": on("beanie", 0, 30, color="3d3a6bff")}}
    return s


# Slots that show only what a skin brings: their setup name is the key the skins use.
WORN = {"accessory": "accessory", "sick_tail": "sick_tail", "glove2": "glove", "shoe2": "shoe", "dirt_body": "dirt_body",
        "sick_body": "sick_body", "bottom": "bottom", "clothes": "clothes", "necklace": "necklace", "shoe1": "shoe",
        "earrings": "earrings", "blush": "blush", "dirt_head": "dirt_head", "sick_head": "sick_head",
        "eyelashes": "eyelashes", "sick_eye": "sick_eye", "glasses": "glasses", "sick_mouth": "sick_mouth",
        "doc_mask": "doc_mask", "hair": "hair", "hair_messy": "hair_messy", "hair_band": "hair_band",
        "hair_elastic": "hair_elastic", "hair_clip": "hair_clip", "hat": "hat", "glove1": "glove",
        "shampoo": "shampoo"}

EVENTS = ["act_sofa1", "act_sofa2", "act_sofa3", "act_hit_floor", "wc_fall", "spit_out", "phone_call", "particles",
          "fishing_stop", "catch_fish", "flower", "watering", "phone_ring_1", "bed_idle_5_1", "bed_idle_5_2",
          "bed_idle_5_3", "book_page"]


def skeleton(index):
    bones = [dict(b) for b in BONES]
    known = {b["name"] for b in bones}
    for b in index.get("bones", []):
        if b not in known:
            raise SystemExit("the clips name a bone the pet lacks: " + b)
    slots = [slot(n, b, a or WORN.get(n)) for n, b, a in SLOTS]
    default = DEFAULT
    for sname, atts in index.get("slots", {}).items():
        if sname not in {s[0] for s in SLOTS}:
            raise SystemExit("the clips name a slot the pet lacks: " + sname)
        for a in atts:
            if a not in default.get(sname, {}):
                raise SystemExit("the clips name an attachment the pet lacks: %s/%s" % (sname, a))
    events = {n: {} for n in EVENTS}
    for e in index.get("events", []):
        events.setdefault(e, {})
    return {"skeleton": {"width": 600, "height": 720}, "bones": bones, "slots": slots, "skins": skins(), "events": events}


# --------------------------------------------------------------- hair colours
HAIR_COLOURS = [("3b2a20", "6b4d3a", "22170f"), ("e8c07d", "f7dfa8", "b8904f"), ("1e1e24", "4a4a55", "0b0b0e"),
                ("c0392b", "e8685a", "8e2419"), ("f4d03f", "fbe78c", "c9a826"), ("8e44ad", "b57ad1", "5e2c73"),
                ("2e86c1", "6fb3e3", "1c5a85"), ("27ae60", "6ed69b", "1a7642"), ("ff7eb9", "ffb3d6", "d45a92"),
                ("ecf0f1", "ffffff", "bdc3c7"), ("e67e22", "f5a662", "b05f16"), ("16a085", "5ccbb5", "0e6b59"),
                ("5d4037", "8d6e63", "3e2723"), ("a1887f", "d7ccc8", "6d4c41"), ("ffcc80", "ffe0b2", "e0a050"),
                ("b71c1c", "e57373", "7f0000"), ("880e4f", "f06292", "560027"), ("4a148c", "9575cd", "12005e"),
                ("0d47a1", "64b5f6", "002171"), ("006064", "4dd0e1", "00363a"), ("1b5e20", "81c784", "003300"),
                ("f57f17", "fff176", "bc5100"), ("9e9e9e", "e0e0e0", "616161"), ("212121", "616161", "000000")]
HAIR_GRADIENTS = [("ff7eb9", "8e44ad"), ("3498db", "1abc9c"), ("f1c40f", "e74c3c")]


def hair_colours():
    rows = [{"image": i, "shine": s, "shadow": h} for i, s, h in HAIR_COLOURS]
    rows[-1]["disabled"] = True  # kept for old saves; no longer offered
    gradients = [{"image": a, "shine": a, "shadow": b, "gradient": {"from": a, "to": b}} for a, b in HAIR_GRADIENTS]
    return {"colors": rows, "gradients": gradients}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    index = json.load(open(CATS + "animations/index.json"))
    write_json(CATS + "skeleton_cat.json", skeleton(index))
    write_json(CATS + "def_hair_colors.json", hair_colours())


if __name__ == "__main__":
    main()
