"""The pet's skeleton and its animation, sequence and hair-colour tables.

Writes under assets/images/cats/: skeleton_cat.json, def_animations.json,
def_sequences.json and def_hair_colors.json. The part pictures it places are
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
    "cheeks": (210, 60), "blush": (210, 60), "book": (140, 110), "fishing_rod": (300, 24), "basketball": (120, 120),
    "fish": (150, 70), "shirt": (290, 230), "dress": (300, 250), "shorts": (270, 120), "shoe": (110, 60),
    "cap": (240, 130), "tophat": (200, 180), "beanie": (240, 150), "santa": (240, 190), "witch": (240, 200),
    "party": (160, 190), "glasses": (190, 76), "earring": (34, 44), "necklace": (170, 80), "eyelashes": (190, 60),
    "hair_tuft": (200, 130), "hair_bob": (320, 170), "hair_curl": (220, 160), "hair_messy": (240, 120),
    "hair_elastic": (60, 44), "hair_band": (320, 70), "hair_clip": (70, 40), "phone": (54, 92), "dirt": (220, 200),
    "thermometer": (120, 40), "eyepatch": (110, 90), "stomach_mark": (120, 120), "bandage": (130, 60),
    "head_bandage": (260, 80), "doc_mask": (120, 80), "glove": (76, 66), "backpack": (140, 170),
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
    bone("fishing_rod", "instrumenst", 0, 0, 60, 300),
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
for i, c in enumerate(FISH_COLOURS, 1):
    DEFAULT["ball"]["catch_fish%d" % i] = on("fish", color=c + "ff")

FUR_COLOURS = ["f4a259", "fbfbfb", "5b5b5b", "c8a27a", "d9d9d9", "2f2f35", "e8c07d", "a7775a", "f1d2b4", "9aa5b1",
               "f7c6a3", "8e6e53", "ffd9e0", "c3b1e1", "b5d3e7"]
EYE_COLOURS = ["6fbf4a", "4a90d9", "8b5a2b", "e8b83a", "9b59b6", "2ecc71", "e67e22", "34495e", "e84393", "00b4c6"]
PALETTE = ["e74c3c", "3498db", "2ecc71", "f1c40f", "9b59b6", "e67e22", "1abc9c", "ff7eb9", "34495e", "95a5a6",
           "c0392b", "16a085", "d35400", "8e44ad", "27ae60", "2980b9"]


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
    # eye colours as the head previews show them.
    for base in ("wardrobe_cat+tail", "wardrobe_cat_no_tail", "wardrobe_head", "wardrobe_tail", "eyebg_mouth", "pink_power"):
        s[base] = {}
    for i, c in enumerate(EYE_COLOURS, 1):
        s["wardrobe_eyes_%d" % i] = s["eyes_%d" % i]
    # A skirt whose colour follows the top it is worn with (plain on its own).
    s["bottom_11"] = {"bottom": {"bottom": on("shorts", 0, -85, color="f06292ff")}}
    for i in range(1, 17):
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


# --------------------------------------------------------------- tables
# The floor clips hold the first ids, so the ids that the data fixes (27 to 31)
# stay where they are.
PLANNED = ["idle1", "idle2", "idle3", "walk1", "walk_sick1", "hanging1", "fall1", "eat1", "eat2", "eat_no1",
           "happy1", "excited1", "excited2", "no1", "hungry1", "tired1", "wc_need1", "sick1", "wave3", "rage1",
           "changing1", "changing2", "changing3", "changing4", "sit1", "touch1"]
FIXED = ["bored1", "bored2", "bored3", "burp1", "burp2"]
NOTES = {"bored3": "looks towards the need bars, bored"}


def animations(index):
    names = PLANNED + FIXED
    for c in index["clips"]:
        if c["name"] not in names:
            names.append(c["name"])
    assert names.index("bored1") == 26 and names.index("burp2") == 30
    authored = {c["name"] for c in index["clips"]}
    rows = []
    for i, n in enumerate(names, 1):
        note = NOTES.get(n, "" if n in authored else "no clip data yet")
        rows.append({"id": str(i), "note": note, "name": n})
    return rows


NEEDS = ("health", "food", "fun", "sleep")


def variant(start=(), loop=(), end=(), loops=None, random_loops=False, next_=("idle",), must_finish=False,
            max_plays=None, not_friend=False, notes=None, **bounds):
    v = {}
    if start: v["id_animation_start"] = list(start)
    if loop: v["id_animation_loop"] = list(loop)
    if end: v["id_animation_end"] = list(end)
    if loops: v["loops"] = loops
    if random_loops: v["random_loops"] = 1
    if next_: v["next_animations"] = list(next_)
    if must_finish: v["must_finish"] = 1
    if max_plays: v["max_plays"] = max_plays
    if not_friend: v["not_friend"] = 1
    for n in NEEDS:
        lo, hi = bounds.get(n, (0, 100))
        v[n + "_min"], v[n + "_max"] = lo, hi
    if notes: v["notes"] = notes
    return v


def one_each(clips, **kw):
    return [variant(loop=[c], **kw) for c in clips]


def sequences(events_def, diseases):
    S = {}
    low_fun = {"fun": (0, 49)}
    good_fun = {"fun": (50, 100)}
    S["idle"] = (one_each(["idle1", "idle2", "idle3"], **good_fun) + one_each(["bored1", "bored2"], **low_fun) +
                 [variant(loop=["bored3"], not_friend=True, notes="looks at the need bars, which a friend's home lacks", **low_fun)])
    S["random"] = one_each(["3a", "bored4", "bored5", "burp1", "burp2", "burp3"])
    S["walk"] = [variant(loop=["walk1"])]
    S["walk_sick"] = [variant(loop=["walk_sick1"])]
    S["hanging"] = [variant(loop=["hanging1"])]
    S["dummy_event"] = [variant(loop=["idle1"])]
    S["deny_action"] = [variant(loop=["no1"])]
    S["eat"] = one_each(["eat1", "eat2"])
    S["eat_no"] = [variant(loop=["eat_no1"])]
    S["hungry_start"] = [variant(loop=["hungry1"], loops=2)]
    S["tired_start"] = [variant(loop=["tired1"], loops=2)]
    S["start_wc_need"] = [variant(loop=["wc_need1"], loops=2)]
    S["hit_floor"] = [variant(loop=["fall1"])]
    S["tutorial_start"] = [variant(loop=["ani_start"], must_finish=True)]
    S["test_animation"] = [variant(loop=["3a"])]
    S["extra_character_animation"] = one_each(["3a", "happy1"])
    # the spa's receptionist: she idles and types, and greets with a wave
    S["spa_receptionist_idle"] = [variant(loop=["idle1", "spa_receptionist_typing", "idle2"], next_=["spa_receptionist_idle"])]
    S["spa_receptionist_hello"] = [variant(loop=["spa_receptionist_hello"], next_=["spa_receptionist_idle"])]
    S["receptionist_hospital"] = one_each(["3a", "idle1"])
    S["hospital_s_idle"] = [variant(loop=["sit1"])]
    for n in ("sofa_drop", "l_sofa_drop", "spa_sofa_drop", "hospital_sofa_drop", "spa_sofa_sit"):
        S[n] = [variant(loop=["sit1"])]
    for d_ in diseases.values():
        for k in ("animation", "animation_sit"):
            if d_.get(k):
                S[d_[k]] = [variant(loop=["sick1"], loops=2)]
    # the shop and the wardrobe
    S["wardrobe"] = [variant(loop=["changing%d" % i]) for i in range(1, 5)]
    # basketball: "holding" clips only follow "holding" ones
    S["basketball_trick"] = [
        variant(start=["basketball4"], loop=["basketball5"], loops=3, random_loops=True, end=["basketball14"]),
        variant(loop=["basketball4a", "basketball6", "basketball7", "basketball14a"]),
        variant(loop=["basketball4", "basketball9", "basketball5a", "basketball14"]),
        variant(loop=["basketball1", "basketball2", "basketball3"]),
        variant(loop=["basketball10"]), variant(loop=["basketball11"]),
    ]
    S["basketball"] = [
        variant(start=["basketball4"], loop=["basketball5", "basketball6", "basketball8"], loops=2, end=["basketball12"], next_=["basketball"]),
        variant(loop=["basketball4a", "basketball7a", "basketball9a", "basketball5a", "basketball8a", "basketball14a"], next_=["basketball"]),
        variant(loop=["basketball13"], next_=["basketball"]),
        variant(loop=["basketball10a", "basketball11a"], next_=["basketball"]),
        variant(loop=["basketball-walk-l"], next_=["basketball"]),
        variant(loop=["basketball-walk-r"], next_=["basketball"]),
    ]
    # bed
    bed = ["idle_bed"]
    S["idle_bed"] = one_each(["bed_idle%d" % i for i in range(1, 14)], next_=bed)
    S["idle_bed_with_need"] = one_each(["bed_hungry1", "bed_hungry2", "bed_wc_need1", "bed_wc_need2"], next_=bed)
    S["idle_bed_hungry"] = one_each(["bed_hungry1", "bed_hungry2", "bed_hungry3"], next_=bed)
    S["idle_bed_wc"] = one_each(["bed_wc_need1", "bed_wc_need2", "bed_wc_need3"], next_=bed)
    S["read_book"] = [variant(start=["bed_book1"], loop=["bed_book2", "bed_book3"], loops=2, random_loops=True,
                              end=["bed_book4", "bed_book5"], next_=bed)]
    S["bed_pleased"] = [variant(loop=["bed_cuddle1"], next_=bed)]
    S["cuddle"] = [variant(loop=["bed_cuddle2"], next_=bed)]
    S["bed_hit"] = one_each(["bed_hit1", "bed_hit2"], next_=bed)
    S["put_toy_in_bed"] = [variant(loop=["bed_cuddle1"], next_=bed)]
    S["change_furniture_bed"] = [variant(loop=["bed_idle9"], next_=bed)]
    S["deny_action_bed"] = [variant(loop=["bed_no"], next_=bed)]
    deep = ["deep_sleep"]
    S["sleep"] = [variant(start=["bed_sleepy%d" % i], loop=["bed_sleep1", "bed_sleep2"], next_=deep) for i in range(1, 8)]
    S["deep_sleep"] = one_each(["bed_sleep1", "bed_sleep2", "bed_sleep3", "bed_sleep8", "bed_sleep9", "bed_sleep10"], next_=deep)
    S["deep_nightmare"] = one_each(["bed_sleep5", "bed_sleep6"], next_=deep)
    S["sweet_dreams"] = one_each(["bed_sleep4", "bed_sleep7"], next_=deep)
    S["wake_up"] = one_each(["bed_wakeup1", "bed_wakeup2", "bed_wakeup3"], next_=bed)
    # boat
    boat = ["idle_boat"]
    S["idle_boat"] = (one_each(["boat_idle%d" % i for i in range(1, 7)], next_=boat) +
                      one_each(["boat_bored%d" % i for i in range(1, 7)], next_=boat, **low_fun) +
                      one_each(["boat_tired1", "boat_tired2"], next_=boat, sleep=(0, 30)) +
                      one_each(["boat_r%d" % i for i in (2, 3, 4, 7, 8, 10, 12, 16, 18, 19, 20, 23)], next_=boat))
    S["idle_boat_sick"] = one_each(["boat_sick1", "boat_sick2", "boat_sick3"], next_=boat)
    S["idle_boat_wc"] = [variant(start=["boat_wc1"], loop=["boat_wc2"], end=["boat_wc3"], next_=boat)]
    S["idle_boat_hungry"] = [variant(start=["boat_hungry1"], loop=["boat_hungry2"], next_=boat),
                             variant(loop=["boat_hungry3", "boat_hungry4"], next_=boat)]
    S["boat_start"] = one_each(["boat_start1", "boat_start2"], next_=boat)
    S["deny_action_boat"] = [variant(loop=["boat_no"], next_=boat)]
    S["change_daytime_boat"] = one_each(["boat_r9", "boat_r17"], next_=boat)
    S["touch_boat"] = one_each(["boat_r11", "boat_r13", "boat_r5", "boat_r21"], next_=boat)
    S["touch_stick_hero_boat"] = [variant(loop=["boat_r6"], next_=boat)]
    S["bird_touch_boat"] = one_each(["boat_r22", "boat_r1"], next_=boat)
    S["ufo_touch_boat"] = one_each(["boat_r14", "boat_r15"], next_=boat)
    # fishing: every attempt ends on a clip that raises "fishing_stop"
    wait = ["boat_f_waiting1", "boat_f_waiting2", "boat_f_waiting3"]
    S["fishing_fish"] = [variant(start=["boat_f_grab_stick1", "boat_f_start_fishing"], loop=wait, loops=2, random_loops=True,
                                 end=["boat_f_fish_bites", "boat_f_pull1", "boat_f_pull2", "boat_f_pull_out%d" % k,
                                      "boat_f_catch%d" % (1 + (k - 2) % 4), "boat_f_end"], next_=boat, must_finish=True)
                         for k in range(2, 8)]
    S["fishing_other"] = [
        variant(start=["boat_f_grab_stick1", "boat_f_start_fishing"], loop=wait, loops=2, random_loops=True,
                end=["boat_f_fish_bites", "boat_f_fish_letgo", "boat_f_waiting4", "boat_f_letgo_stick"], next_=boat, must_finish=True),
        variant(start=["boat_f_grab_stick1", "boat_f_start_fishing"], loop=wait, loops=2, random_loops=True,
                end=["boat_f_fish_bites", "boat_f_pull3", "boat_f_pull_out1", "boat_f_catch5", "boat_f_end"], next_=boat, must_finish=True),
        variant(start=["boat_f_grab_stick2", "boat_f_start_fishing"], loop=["boat_f_waiting4", "boat_f_waiting5"],
                end=["boat_f_out", "boat_f_letgo_stick"], next_=boat, must_finish=True),
    ]
    # every other action of the game: a short reaction on the floor
    pleasant = ("touch_", "turn_", "open_", "spa_", "hairdresser_", "enter_", "exit_", "friend_", "wof_", "collect_",
                "plant_", "watering", "grow_", "feed_", "finish_", "take_", "toy_", "wool_", "pick_up", "blow_", "heal",
                "hospital_healthy", "sweet", "eat_potion_good", "change_")
    for action, entry in events_def.items():
        anim = entry.get("animation") if isinstance(entry, dict) else None
        name = anim.get("anim_name") if isinstance(anim, dict) else None
        if not name or name in S:
            continue
        if name.startswith(("fail_", "stop_freezing_freeze", "stop_boiling_hot", "eat_potion_bad", "shower_start_angry",
                            "soaping_start_bath_angry", "get_sick")):
            S[name] = one_each(["rage1", "no1"])
        elif name.startswith(pleasant):
            S[name] = one_each(["happy1", "excited1", "excited2"])
        else:
            S[name] = [variant(loop=["touch1"])]
    # the town's own reactions (a touched place, bird or UFO; "tuch_fridge" is the name the places use),
    # kept last in the table and over any plain reaction given above
    town = {
        "tuch_fridge": ["happy1", "excited1", "touch1"],
        "touch_car": ["excited1", "excited2"],
        "touch_friend": ["wave3", "happy1"],
        "touch_clothes_store": ["happy1", "excited2"],
        "touch_hospital_healthy": ["happy1", "wave3"],
        "touch_hospital_ill": ["sick1"],
        "touch_stick_hero": ["excited1", "touch1"],
        "gardening": ["gardening1", "gardening2"],
        "football_trick": ["excited2", "excited1"],
        "bird_touch": ["happy1", "excited1"],
        "ufo_touch": ["excited2", "wave3"],
    }
    for name, clips in town.items():
        S.pop(name, None)
        S[name] = one_each(clips)
    return S


def numbered(seqs, ids):
    out = {}
    for name, vs in seqs.items():
        rows = []
        for k, v in enumerate(vs, 1):
            row = {"name": name}
            for key, val in v.items():
                if key.startswith("id_animation_"):
                    val = [ids[c] for c in val]
                row[key] = val
            row["id"] = k
            rows.append(row)
        out[name] = rows
    return out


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
    anims = animations(index)
    ids = {r["name"]: int(r["id"]) for r in anims}
    events_def = json.load(open(ROOT + "data/lib_stats_events_def.json"))
    diseases = json.load(open(ROOT + "data/diseases_def.json"))
    write_json(CATS + "def_animations.json", anims)
    write_json(CATS + "def_sequences.json", numbered(sequences(events_def, diseases), ids))
    write_json(CATS + "def_hair_colors.json", hair_colours())


if __name__ == "__main__":
    main()
