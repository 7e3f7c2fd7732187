import json, os, sys
# Writes the placeholder skeletons under the repository's assets/.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetfile import ROOT, write  # noqa: E402

def reg(x=0, y=0, w=100, h=100, rot=0, name=None):
    a = {"x": x, "y": y, "width": w, "height": h}
    if rot: a["rotation"] = rot
    if name: a["name"] = name
    return a

def box(cx, cy, w, h):
    x0, y0, x1, y1 = cx - w/2, cy - h/2, cx + w/2, cy + h/2
    return {"type": "boundingbox", "vertices": [x0, y0, x1, y0, x1, y1, x0, y1]}

def bone(name, parent=None, x=0, y=0, rot=0, length=0):
    b = {"name": name}
    if parent: b["parent"] = parent
    if x: b["x"] = x
    if y: b["y"] = y
    if rot: b["rotation"] = rot
    if length: b["length"] = length
    return b

def slot(name, bone, attachment=None):
    s = {"name": name, "bone": bone}
    if attachment: s["attachment"] = attachment
    return s

def rest_keys(d):
    # a bone at rest, keyed at 0 ("stepped") and at the end
    return {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": d, "angle": 0}],
            "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": d, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": d, "x": 1, "y": 1}]}

EASE = [0.25, 0, 0.75, 1]

def sway(d, angle=6, lift=8):
    h = round(d / 2, 4)
    return {"rotate": [{"time": 0, "angle": 0, "curve": EASE}, {"time": h, "angle": angle, "curve": EASE}, {"time": d, "angle": 0}],
            "translate": [{"time": 0, "x": 0, "y": 0, "curve": EASE}, {"time": h, "x": 0, "y": lift, "curve": EASE}, {"time": d, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": d, "x": 1, "y": 1}]}

def clip(d, moving, resting=(), events=None, slots=None):
    c = {"bones": {}}
    for i, b in enumerate(moving):
        c["bones"][b] = sway(d, angle=6 if i % 2 == 0 else -6, lift=8 if i == 0 else 0)
    for b in resting:
        c["bones"][b] = rest_keys(d)
    if events: c["events"] = events
    if slots: c["slots"] = slots
    return c

# The pet's own skeleton, pictures and tables come from pet.py.

# ------------------------------------------------- small figures with their own clips
def critter(body_w=200, body_h=160, head=140, extra=()):
    bones = [bone("root"), bone("body", "root", 0, body_h / 2 + 20), bone("head", "body", body_w / 2, body_h / 3),
             bone("arm1", "body", body_w / 4, -body_h / 4, -70, 80), bone("arm2", "body", -body_w / 4, -body_h / 4, -110, 80),
             bone("tail", "body", -body_w / 2, 0, 170, 90)]
    slots = [slot("tail", "tail", "tail"), slot("arm2", "arm2", "arm2"), slot("body", "body", "body"),
             slot("head", "head", "head"), slot("arm1", "arm1", "arm1")]
    default = {"tail": {"tail": reg(45, 0, 90, 30)}, "arm2": {"arm2": reg(40, 0, 80, 30)},
               "body": {"body": reg(0, 0, body_w, body_h)}, "head": {"head": reg(0, 0, head, head)},
               "arm1": {"arm1": reg(40, 0, 80, 32)}}
    return bones, slots, default

def simple(rel, clips, skins=None, events=None, single=None, loop_events=None):
    if single:  # one part, e.g. a saucer
        bones = [bone("root"), bone("body", "root", 0, 80), bone("top", "body", 0, 60)]
        slots = [slot("body", "body", single[0]), slot("top", "top", single[1])]
        default = {"body": {single[0]: reg(0, 0, 320, 120)}, "top": {single[1]: reg(0, 0, 160, 110)}}
        moving, resting = ["body", "top"], ["root"]
    else:
        bones, slots, default = critter()
        moving, resting = ["body", "head", "arm1", "arm2", "tail"], ["root"]
    data = {"skeleton": {"width": 400, "height": 400}, "bones": bones, "slots": slots, "skins": {"default": default}}
    if skins:
        for name, look in skins.items():
            data["skins"][name] = {s: {a: reg(0, 0, 320 if s == "body" else 160, 120, name=img)} for s, (a, img) in look.items()}
            for s, (a, _) in look.items():
                for sl in data["slots"]:
                    if sl["name"] == s: sl["attachment"] = a
        for s in {s for look in skins.values() for s in look}:
            data["skins"]["default"].pop(s, None)
    if events: data["events"] = {e: {} for e in events}
    data["animations"] = {}
    for name, d in clips.items():
        ev = (loop_events or {}).get(name)
        data["animations"][name] = clip(d, moving, resting, events=ev)
    write(rel, data)

simple("images/minigames/minigame_runner/rat/rat_skeleton.json", {"hunt": 0.8, "bite": 0.5, "jump": 0.7})
simple("images/minigames/minigame_cheese_builder/rat/cb_mouse_skeleton.json", {"animation": 1.0})
simple("images/minigames/minigame_shuffle/poop/skeleton_poop.json", {"animation": 1.2})
simple("images/minigames/minigame_memory/mouse/mouse_skeleton.json", {"ani1": 1.5, "loop": 1.0},
       skins={c: {"body": ("body", "body_" + c)} for c in ("blue", "red", "yellow", "green")})
simple("images/minigames/minigame_1010/snowman/snowman_skeleton.json", {"anim%d" % i: 0.8 + 0.2 * i for i in range(1, 10)})
simple("images/minigames/minigame_2048/ufo/ufo_skeleton.json", {"fly": 1.0}, single=("ufo", "dome"))
simple("images/minigames/minigame_four_in_a_row/ufo/ufo_4r_skeleton.json", {"fly": 1.0}, single=("ufo", "dome"),
       skins={c: {"body": ("ufo", "ufo_" + c)} for c in ("yellow", "red")})
# The ninja of stick hero: its walk sends a "step" at each footfall.
simple("images/minigames/minigame_stick_hero/stick_hero_skeleton.json",
       {"ninja_idle": 1.0, "ninja_grow": 0.6, "ninja_walk": 0.5, "ninja_jump": 0.4}, events=["step"],
       loop_events={"ninja_walk": [{"time": 0, "name": "step"}, {"time": 0.25, "name": "step"}]})
# The timbercat's birds: three plumages, two wing beats.
simple("images/minigames/minigame_timbercat/bird/bird_skeleton.json", {"fly_1": 0.5, "fly_2": 0.35},
       skins={"bird_%d" % i: {"body": ("body", "bird_body_%d" % i)} for i in (1, 2, 3)})
# The rat that runs through the home rooms; its events name the sound sets it plays.
simple("images/home/rat/rat_skeleton.json",
       {"run_t": 0.4, "hanging_t": 1.0, "drop_dead_t": 0.6, "dead_loop_t": 1.0},
       events=["rat_run", "rat_hang", "rat_drop", "rat_stars"],
       loop_events={"run_t": [{"time": 0, "name": "rat_run"}], "hanging_t": [{"time": 0, "name": "rat_hang"}],
                    "drop_dead_t": [{"time": 0.1, "name": "rat_drop"}], "dead_loop_t": [{"time": 0.2, "name": "rat_stars"}]})
# The living room's fish: a skin per catalog variant, the tricks "swim3" ..
# "swim9" with a "splash" event, the float "swim2", the swim "swim5", "dead".
simple("images/home/livingroom/fish/fish_skeleton.json",
       dict({"dead": 1.6, "swim2": 1.2, "swim5": 0.8}, **{"swim%d" % i: 0.9 + 0.1 * i for i in (3, 4, 6, 7, 8, 9)}),
       skins={"fish%d" % i: {"body": ("body", "fish_body%d" % i)} for i in range(1, 7)},
       events=["splash"],
       loop_events={"swim%d" % i: [{"time": 0.3, "name": "splash"}] for i in (3, 4, 6, 8, 9)})
# The cow of the town comes from town.py.

# ------------------------------------------------- the do-not-disturb house
def dnd():
    H = "HOUSE"
    bones = [bone(H), bone("RAT", H, 0, 60), bone("bone6", H, -120, 200), bone("bone7", H, 120, 200),
             bone("door", H, 0, 40), bone("door_bg", H, 0, 40),
             bone("arm1", "RAT", 30, 60, -60, 40), bone("arm2", "RAT", -30, 60, -120, 40), bone("head", "RAT", 0, 100),
             bone("blink1", "head", -20, 10), bone("blink2", "head", 20, 10), bone("ear1", "head", -35, 40),
             bone("ear2", "head", 35, 40), bone("eyebrows", "head", 0, 25), bone("eyes1", "head", -20, 10),
             bone("eyes2", "head", 20, 10),
             bone("bone2", "arm1", 40, 0, 0, 35), bone("bone3", "bone2", 35, 0, 0, 30), bone("newspaper", "bone3", 30, 0),
             bone("bone4", "arm2", 40, 0, 0, 35), bone("bone5", "bone4", 35, 0, 0, 30)]
    win = ["window%d_1" % i for i in range(1, 9)]
    rat_slots = [("body", "RAT"), ("head", "head"), ("ear_1", "ear1"), ("ear_2", "ear2"), ("eyebrows1", "eyebrows"),
                 ("eyes1_1", "eyes1"), ("eyes2_1", "eyes2"), ("blink1_1", "blink1"), ("blink2_1", "blink2"),
                 ("arm_up", "arm1"), ("arm_up2", "arm2"), ("arm_mid", "bone2"), ("arm_mid2", "bone4"),
                 ("arm_b", "bone3"), ("arm_b2", "bone5"), ("news_paper2", "newspaper")]
    slots = [slot("house", H, "house"), slot("door_bg", "door_bg", "door_back"), slot("door_rat1", "RAT", "c_0")]
    slots += [slot(w, "bone6" if i < 4 else "bone7", "window%d_2" % (i + 1)) for i, w in enumerate(win)]
    slots += [slot(n, b, "c_0") for n, b in rat_slots]
    slots.insert(1, slot("door", "door", "door_front"))
    default = {"house": {"house": reg(0, 220, 520, 440)},
               "door": {"door_front": reg(0, 70, 110, 150), "door_front2": reg(0, 70, 110, 150), "c_0": reg(0, 0, 1, 1)},
               "door_bg": {"door_back": reg(0, 70, 110, 150), "c_0": reg(0, 0, 1, 1)},
               "door_rat1": {"c_0": reg(0, 0, 1, 1)}}
    for i, w in enumerate(win):
        x = (i % 4 - 1.5) * 70
        default[w] = {"window%d_1" % (i + 1): reg(x, 0, 50, 50), "window%d_2" % (i + 1): reg(x, 0, 50, 50),
                      "c_0": reg(0, 0, 1, 1)}
    for n, _ in rat_slots:
        default[n] = {n: reg(0, 0, 60 if n == "body" else 30, 80 if n == "body" else 30), "c_0": reg(0, 0, 1, 1)}
    events = ["door_open", "door_close", "light_on"] + ["house_walk_0%d" % i for i in range(1, 5)] + \
             ["newspeaper", "rat_smile_01", "rat_smile_02"] + ["rat_grumble_%02d" % i for i in range(1, 11)]
    write("images/zorarerar/dont_disturb/do_not_disturb_skeleton.json",
          {"skeleton": {"width": 520, "height": 440}, "bones": bones, "slots": slots,
           "skins": {"default": default}, "events": {e: {} for e in events}})

    def slot_keys(d, night, extra_door=None):
        keys = {}
        for i, w in enumerate(win):
            a = "window%d_%d" % (i + 1, 1 if night else 2)
            keys[w] = {"attachment": [{"time": 0, "name": a}, {"time": d, "name": a}]}
        door = "door_front2" if night else "door_front"
        keys["door"] = {"attachment": [{"time": 0, "name": door}] + ([{"time": extra_door, "name": door}] if extra_door else []) + [{"time": d, "name": door}]}
        back = "c_0" if night else "door_back"
        keys["door_bg"] = {"attachment": [{"time": 0, "name": back}, {"time": d, "name": back}]}
        keys["house"] = {"attachment": [{"time": 0, "name": "house"}, {"time": d, "name": "house"}]}
        for n in ["door_rat1"] + [n for n, _ in rat_slots]:
            keys[n] = {"attachment": [{"time": 0, "name": "c_0"}, {"time": d, "name": "c_0"}]}
        return keys

    clips = {"idle_day": (2.6666, False, None), "idle_night": (2.6666, True, None),
             "knock_knock_day": (0.1666, False, None), "knock_knock_night": (0.1666, True, 0.1333)}
    for i, d in enumerate([5.0, 6.1666, 5.9666, 1.6333, 5.6666], 1): clips["anim_day_%d" % i] = (d, False, None)
    for i, d in enumerate([7.0, 6.2333, 1.8333, 6.5333, 8.5666], 1): clips["anim_night_%d" % i] = (d, True, None)
    for name, (d, night, extra) in clips.items():
        c = {"slots": slot_keys(d, night, extra)}
        if name.startswith("anim_"):
            c["bones"] = {"arm1": sway(d, 20, 0), "arm2": sway(d, -20, 0), "head": sway(d, 8, 0)}
            show = {"attachment": [{"time": 0, "name": "c_0"}, {"time": 0.3, "name": None}, {"time": d - 0.3, "name": None}, {"time": d, "name": "c_0"}]}
            for n, _ in rat_slots:
                k = json.loads(json.dumps(show))
                k["attachment"][1]["name"] = n; k["attachment"][2]["name"] = n
                c["slots"][n] = k
            # The door opens as the rat shows; it grumbles once in the middle.
            k = int(name[-1]) + (5 if night else 0)
            c["events"] = [{"time": 0.2, "name": "door_open"}, {"time": round(d / 2, 4), "name": "rat_grumble_%02d" % k},
                           {"time": round(d - 0.1, 4), "name": "door_close"}]
        elif name.startswith("knock"):
            c["bones"] = {"door": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.0833, "x": 3, "y": 0}, {"time": d, "x": 0, "y": 0}]}}
        write("images/zorarerar/dont_disturb/animations/dnd_%s.json" % name, c)

dnd()

# ------------------------------------------------- the dentist's parts of the close-up head
# Its own section: the dentist's slots, attachments, skins and clips, added to
# the close-up that the hospital shares.
DENT_UPPER = ["d%d" % i for i in range(1, 7)]
DENT_LOWER = ["dd%d" % i for i in range(1, 5)]

def dentist_parts(S, dflt, skins, anims):
    def add(name, att=None): S.append(slot(name, "jaw", att))
    def att(s, key, **kw): dflt.setdefault(s, {})[key] = reg(**kw)
    def empty(s):
        att(s, "0", w=2, h=2, name="empty")
        dflt[s]["0"]["color"] = "ffffff00"
    row = [(t, -100 + 40 * i, 15) for i, t in enumerate(DENT_UPPER)] + [(t, -60 + 40 * i, -35) for i, t in enumerate(DENT_LOWER)]
    for t, x, y in row:
        add("d_%s_white" % t, "d_%s_white" % t); att("d_%s_white" % t, "d_%s_white" % t, x=x, y=y, w=36, h=40); empty("d_%s_white" % t)
    for t, x, y in row:
        add("d_%s_yellow" % t, "0"); att("d_%s_yellow" % t, "d_%s_yellow" % t, x=x, y=y, w=36, h=40); empty("d_%s_yellow" % t)
    for t, x, y in row:
        add("d_%s_dirt" % t, "0"); att("d_%s_dirt" % t, "d_%s_dirt" % t, x=x, y=y, w=36, h=40); empty("d_%s_dirt" % t)
    stains = [("a", -80, 15), ("b", -40, 15), ("c", 0, 15), ("d", 40, 15), ("e", 80, 15), ("f", -40, -35), ("g", 0, -35), ("h", 40, -35)]
    for k, x, y in stains:
        s = "d_stain_" + k
        add(s, "0"); empty(s)
        for i in range(1, 9): att(s, "d_stain%d" % i, x=x, y=y, w=24, h=14)
    add("d_tongue_spots", "0"); att("d_tongue_spots", "d_tongue_spots", x=0, y=-80, w=90, h=40); empty("d_tongue_spots")
    add("d_bad_breath", "0"); att("d_bad_breath", "d_bad_breath", x=0, y=-20, w=120, h=80); empty("d_bad_breath")
    for t, x, y in row:
        s = t + "_diamond"
        if s not in [q["name"] for q in S]: add(s, "0")
        empty(s)
        for i in range(1, 7): att(s, "d_diamond%d" % i, x=x, y=y + 8, w=14, h=13)
    for i in (1, 2, 3):
        skins["towel%d" % i] = {}
        skins["towel%d_hat" % i] = {"hat": {"hat": reg(0, 300, 320, 180, name="towel%d_hat" % i)}}
    d = 2.0
    # the head keeps still, so the teeth stay where the tools find them
    still = lambda: clip(d, [], ["head", "neck", "jaw"])
    for n in ("open_mouth1", "open_mouth2_noscale", "open_mouth3", "waiting1_noscale", "waiting2_noscale",
              "waiting3_noscale", "waiting4_noscale", "waiting5_noscale", "waiting6_noscale", "happy1_noscale", "happy2_noscale", "happy3_noscale", "happy4_noscale"):
        anims[n] = still()

# ------------------------------------------------- the close-up head (spa and hospital)
def closeup():
    bones = [bone("root"), bone("neck", "root", 0, 100), bone("head", "neck", 0, 300), bone("jaw", "head", 40, -120),
             bone("eye_l", "head", -110, 40), bone("eye_r", "head", 110, 40),
             bone("pupil_left", "eye_l"), bone("pupil_right", "eye_r"),
             bone("ear_l", "head", -200, 220), bone("ear_r", "head", 200, 220),
             bone("cheek_l", "head", -150, -60), bone("cheek_r", "head", 150, -60)]
    S = []
    def add(name, b, att=None): S.append(slot(name, b, att))
    add("c_body", "neck", "c_body"); add("c_head", "head", "c_head")
    add("l_ear", "ear_l", "l_ear"); add("r_ear", "ear_r", "r_ear"); add("l_ear_over", "ear_l", "0")
    add("ear_left_green", "ear_l", "0"); add("ear_right_green", "ear_r", "0"); add("ear_germ1", "ear_r", "0")
    add("mouth", "jaw", "mouth")
    for i in (1, 2): add("d_d%d" % i, "jaw", "d_d%d_white" % i); add("d_d%d_over" % i, "jaw", "0")
    for i in (1, 2, 3): add("d_stain%d" % i, "jaw", "0")
    add("d1_diamond", "jaw", "0")
    add("eyes", "head", "d_eyes1")
    add("d_pupil1_l", "pupil_left", "d_pupil1_l"); add("d_pupil1_r", "pupil_right", "d_pupil1_r")
    add("doc_eye_l", "eye_l", "0"); add("eye_bags_l", "eye_l", "0"); add("eye_bags_r", "eye_r", "0")
    add("doc_rash1", "cheek_l", "0"); add("doc_fever", "head", "0"); add("doc_head_gel1", "head", "0")
    add("doc_head_gel2", "head", "0"); add("doc_head_gel3", "head", "0"); add("head_green", "head", "0")
    add("doc_ice_pack", "head", "0"); add("doc_thermometer", "jaw", "0")
    add("mask_1", "cheek_l", "0"); add("mask_2", "cheek_r", "0"); add("mask_top", "head", "0")
    add("fruit_left", "eye_l", "0"); add("fruit_right", "eye_r", "0")
    add("hat", "head", "0")
    dflt = {}
    def att(s, key, **kw):
        dflt.setdefault(s, {})[key] = reg(**kw)
    att("c_body", "c_body", y=0, w=500, h=300); att("c_head", "c_head", w=560, h=500)
    att("l_ear", "l_ear", w=140, h=180); att("r_ear", "r_ear", w=140, h=180)
    att("mouth", "mouth", w=200, h=90)
    for i in (1, 2):
        for k in ("white", "yellow", "dirt"): att("d_d%d" % i, "d_d%d_%s" % (i, k), x=(i - 1.5) * 50, w=40, h=40)
        for k in ("yellow", "dirt", "white"): att("d_d%d_over" % i, "d_d%d_%s" % (i, k), x=(i - 1.5) * 50, w=40, h=40)
    for i in (1, 2, 3):
        for k in (1, 3): att("d_stain%d" % i, "d_stain%d" % k, x=(i - 2) * 45, y=-10, w=30, h=20)
    att("d1_diamond", "d1_diamond", w=20, h=20)
    for k in (1, 5): att("eyes", "d_eyes%d" % k, w=380, h=120 if k == 1 else 40)
    att("d_pupil1_l", "d_pupil1_l", w=50, h=60); att("d_pupil1_r", "d_pupil1_r", w=50, h=60)
    for s in ("ear_left_green", "ear_right_green", "ear_germ1", "l_ear_over", "doc_eye_l", "eye_bags_l", "eye_bags_r",
              "doc_rash1", "doc_fever", "doc_head_gel1", "doc_head_gel2", "doc_head_gel3", "head_green", "doc_ice_pack", "doc_thermometer", "mask_1", "mask_2",
              "mask_top", "fruit_left", "fruit_right", "hat", "d_d1_over", "d_d2_over", "d_stain1", "d_stain2",
              "d_stain3", "d1_diamond"):
        att(s, "0", w=2, h=2, name="empty")  # a drawn, invisible picture: an empty slot keeps a position
        dflt[s]["0"]["color"] = "ffffff00"
    for n, s in (("ear_left_green", "ear_left_green"), ("ear_right_green", "ear_right_green"), ("ear_germ1", "ear_germ1"),
                 ("doc_eye_l", "doc_eye_l"), ("doc_rash1", "doc_rash1"), ("doc_fever", "doc_fever"),
                 ("doc_head_gel1", "doc_head_gel1"), ("doc_head_gel2", "doc_head_gel2"), ("doc_head_gel3", "doc_head_gel3"),
                 ("head_green", "head_green"), ("doc_ice_pack", "doc_ice_pack"), ("doc_thermometer", "doc_thermometer")):
        att(s, n, w=120, h=80)
    masks = ["chocholate", "white", "honey", "green", "red"]
    for c in masks:
        for part, s in (("1", "mask_1"), ("2", "mask_2"), ("top", "mask_top")):
            att(s, "f_mask_%s_%s" % (c, part), w=160, h=120)
    for i in range(1, 7):
        att("fruit_left", "f_fruit%d" % i, w=110, h=110); att("fruit_right", "f_fruit%d" % i, w=110, h=110)
    skins = {"default": dflt, "doctor_hat": {"hat": {"doctor_hat": reg(0, 280, 300, 160)}},
             "c_no_tint": {}, "c_no_tint_body": {}, "c_body_shadow_head": {}, "full_skin": {}}
    for i in range(1, 16):
        skins["c%d" % i] = {"c_head": {"c_head": reg(0, 0, 560, 500, name="c%d_head" % i)}}
        skins["c%d_body" % i] = {"c_body": {"c_body": reg(0, 0, 500, 300, name="c%d_body" % i)}}
    for i in range(1, 6):
        skins["pupils%d" % i] = {"d_pupil1_l": {"d_pupil1_l": reg(0, 0, 50, 60, name="pupils%d_l" % i)},
                                 "d_pupil1_r": {"d_pupil1_r": reg(0, 0, 50, 60, name="pupils%d_r" % i)}}
        skins["eyelashes%d" % i] = {}
    for n in ("rope_fever", "rope_stomach", "rope_eyes", "doc_stomach_green", "doc_head_red", "doc_mask",
              "doc_ear_germ1", "eyepatch"):
        skins[n] = {}
    # The head's three gel layers, one a roll-on, across the forehead. A skin
    # fills its slot's setup picture "0", so wearing the skin shows the layer.
    for i, y in ((1, 200), (2, 170), (3, 140)):
        g = "doc_head_gel%d" % i
        skins[g] = {g: {"0": reg(0, y, 200, 80, name=g)}}
    # The sick head's green tint over the head and both ears, which the cure
    # wipes or fades away.
    for n in ("doc_head_red", "doc_stomach_green"):
        skins[n] = {"head_green": {"0": reg(0, 20, 460, 400, name="head_green")},
                    "ear_left_green": {"0": reg(0, 0, 110, 150, name="ear_left_green")},
                    "ear_right_green": {"0": reg(0, 0, 110, 150, name="ear_right_green")}}
    skins["doc_ear_germ1"] = {"ear_germ1": {"ear_germ1": reg(0, 0, 60, 60)}}
    for k in (1, 2):
        for side, s in (("l", "eye_bags_l"), ("r", "eye_bags_r")):
            skins["eye_bags_stomach%d_%s" % (k, side)] = {s: {"eye_bags": reg(0, -50, 120, 40, name="eye_bags%d_%s" % (k, side))}}
    events = ["open", "close", "blink", "yawn"]
    d = 2.0
    blink = {"eyes": {"attachment": [{"time": 0, "name": "d_eyes1"}, {"time": 1.7, "name": "d_eyes5"},
                                     {"time": 1.8333, "name": "d_eyes1"}, {"time": d, "name": "d_eyes1"}]}}
    anims = {"idle": clip(d, ["head", "neck"], ["jaw"], slots=blink),
             "idle_no_blink": clip(d, ["head", "neck"], ["jaw"]),
             "open_mouth": {"bones": {"jaw": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": EASE}, {"time": 0.5, "x": 0, "y": -60}, {"time": d, "x": 0, "y": -60}]},
                                      "head": sway(d, 2, 0)}},
             "close_eyes": clip(d, ["head"], ["jaw"], slots={"eyes": {"attachment": [{"time": 0, "name": "d_eyes5"}, {"time": d, "name": "d_eyes5"}]}})}
    dentist_parts(S, dflt, skins, anims)
    data = {"skeleton": {"width": 600, "height": 800}, "bones": bones, "slots": S, "skins": skins,
            "events": {e: {} for e in events}, "animations": anims}
    hospital_closeup(data)
    closeup_pet(data)
    write("images/spa/dentist_spine/skeleton_dentist.json", data)
    write("images/spa/dentist_spine/skeleton.json", data)

# ------------------------------------------------- the close-up head in the hospital treatments
# Symptom slots show their picture only while the symptom's skin is on (their
# setup attachment is named like the slot, and only that skin draws it);
# marker slots ("snout", "doc_thermometer", ...) always draw an invisible
# picture, so the tools can find where they lie.
def hospital_closeup(data):
    B = {b["name"]: b for b in data["bones"]}
    # The head sits right of the root, so that with the treatments' scale the
    # eyes meet the machines' marks.
    B["head"]["x"] = 135; B["head"]["y"] = 277
    B["eye_l"]["x"], B["eye_l"]["y"] = -142, 0
    B["eye_r"]["x"], B["eye_r"]["y"] = 145, 0
    B["ear_l"]["x"], B["ear_l"]["y"] = -230, 200
    extra = [bone("forehead", "head", 0, 170), bone("snout_b", "head", 0, -95)]
    extra += [bone("germ%d" % i, "ear_l", (i - 3) * 18, (i % 2) * 16 - 8) for i in range(1, 6)]
    spots = [(-190, -70), (-150, -130), (190, -70), (150, -130), (-60, -170), (60, -170), (0, -190), (0, 120)]
    extra += [bone("rash%d" % i, "head", x, y) for i, (x, y) in enumerate(spots, 1)]
    data["bones"] += extra
    S = data["slots"]; dflt = data["skins"]["default"]; skins = data["skins"]; anims = data["animations"]
    names = {s["name"] for s in S}

    def marker(name, b, w=2, h=2, x=0, y=0):
        if name not in names:
            S.append(slot(name, b, "0")); names.add(name)
        dflt.setdefault(name, {})["0"] = reg(x, y, w, h, name="empty")
        dflt[name]["0"]["color"] = "ffffff00"

    def symptom(name, b, skin, picture, w, h, x=0, y=0):
        if name not in names:
            S.append(slot(name, b, name)); names.add(name)
        else:
            old = next(s for s in S if s["name"] == name)
            old["attachment"] = name
            old["bone"] = b
        dflt.get(name, {}).pop(name, None)  # only the symptom's skin draws it
        skins.setdefault(skin, {}).setdefault(name, {})[name] = reg(x, y, w, h, name=picture)

    for name, b in (("snout", "snout_b"), ("doc_thermometer", "snout_b"), ("doc_ice_pack", "forehead"),
                    ("doc_ice_pack_shadow", "forehead"), ("l_ear_over", "ear_l")):
        marker(name, b)
    # The pack the "icepack" clip lays on the head lies on the forehead with its shadow, not on the head's
    # middle across the eyes where the close-up's own slot hangs.
    next(s for s in S if s["name"] == "doc_ice_pack")["bone"] = "forehead"
    dflt["snout"]["snout"] = reg(0, 0, 90, 60, name="snout")
    for side, b in (("l", "eye_l"), ("r", "eye_r")):
        for k in (1, 2):
            symptom("eye_%s_dirt" % side, b, "eye_dirt_%s%d" % (side, k), "eye/eye_dirt_%s%d" % (side, k), 70, 40, 0, -45)
        symptom("cloudy_eye_%s" % side, b, "cloudy_eye_%s" % side, "eye/cloudy_eye_%s" % side, 100, 80)
        symptom("eyebags_eye_%s" % side, b, "eye_bags_eyes_%s" % side, "eye/eyebags_%s" % side, 110, 40, 0, -125)
        symptom("doc_eye_%s" % side, b, "doc_eye_%s" % side, "fever/doc_eye_%s" % side, 100, 70)
    for i in range(1, 6):
        symptom("ear_germ%d" % i, "germ%d" % i, "doc_ear_germ%d" % i, "fever/ear_germ%d" % i, 40, 40)
    for i in (1, 2, 3, 4, 5, 6, 8):
        symptom("doc_rash%d" % i, "rash%d" % i, "doc_rash%d" % i, "fever/rash%d" % i, 50, 40)
    for i in (1, 2, 3):
        symptom("eyepatch", "eye_l", "eyepatch%d" % i, "eye/eyepatch%d" % i, 150, 140)
    symptom("doc_fever", "forehead", "doc_fever", "fever/doc_fever", 200, 60)
    # Clips: each sways the head its own way; the tool clips show their tool.
    show = lambda s, a, d: {s: {"attachment": [{"time": 0, "name": a}, {"time": d, "name": a}]}}
    def doc(d, angle=4, lift=6, events=None, slots=None):
        c = {"bones": {"head": sway(d, angle, lift), "neck": sway(d, -angle / 2, 0)}}
        if events: c["events"] = events
        if slots: c["slots"] = slots
        return c
    blink = {"eyes": {"attachment": [{"time": 0, "name": "d_eyes1"}, {"time": 1.7, "name": "d_eyes5"},
                                     {"time": 1.8333, "name": "d_eyes1"}, {"time": 2.0, "name": "d_eyes1"}]}}
    sick = [{"time": 0.5, "name": "sick"}]
    for n in ["doc_eye_idle%d" % i for i in (1, 2, 3)] + ["doc_idle1", "doc_head_idle1", "doc_head_idle2",
                                                         "doc_stomach_idle1", "doc_stomach_idle2"]:
        anims[n] = doc(2.0, 3, 4, slots=blink)
    for n in ["doc_eye_random%d" % i for i in range(1, 6)] + ["doc_idle%d" % i for i in (3, 4, 5)] + \
             ["doc_head_random%d" % i for i in range(1, 5)] + ["doc_stomach_random%d" % i for i in (1, 2, 3)]:
        anims[n] = doc(1.5, 8, 10, events=sick)
    for n in ["random%d" % i for i in range(1, 6)] + ["idle2"]:
        anims[n] = doc(1.5, 6, 12, slots=blink if n == "idle2" else None)
    for n in ["win%d" % i for i in range(1, 5)] + ["doc_end1", "doc_end2", "doc_end3"] + \
             ["doc_stomach_end%d" % i for i in range(1, 5)]:
        anims[n] = doc(1.2, 10, 20, events=[{"time": 0.2, "name": "happy"}])
    # "no": the head shaken three times from side to side, with the pet's "no" sound (the event sounds' "hosp_no"),
    # so that a refused tool is seen and heard.
    shake = [{"time": 0, "angle": 0, "curve": EASE}]
    for k, a in enumerate((-14, 14, -12, 10)):
        shake.append({"time": round(0.15 * (k + 1), 4), "angle": a, "curve": EASE})
    shake.append({"time": 0.8, "angle": 0})
    no = doc(0.8, 0, 0, events=[{"time": 0.05, "name": "hosp_no"}])
    no["bones"]["head"]["rotate"] = shake
    no["bones"]["neck"]["rotate"] = [dict(k, angle=-k["angle"] / 3) for k in shake]
    anims["doc_no"] = no
    for n in ("doc_eyedrop_end", "doc_eye_treatment_start", "doc_eye_treatment_end", "doc_eye_device_start",
              "doc_eye_device_end1", "doc_eye_device_end2", "doc_open_mouth_close", "doc_stomach_open_mouth_close",
              "doc_stomach_ultrasound_start", "doc_stomach_ultrasound_end"):
        anims[n] = doc(0.6, 3, 0, events=[{"time": 0.1, "name": "hmm"}])
    for n in ["doc_eye_treatment"] + ["doc_eye_device%d" % i for i in range(1, 5)] + \
             ["doc_stomach_ultrasound1", "doc_stomach_ultrasound2", "doc_head_rollon1", "doc_head_rollon2", "doc_head_rollon3"]:
        anims[n] = doc(1.0, 2, 2)
    for n in ("doc_open_mouth_start", "doc_open_mouth_wait", "doc_eat", "doc_stomach_open_mouth_start",
              "doc_stomach_open_mouth_wait", "doc_stomach_eat"):
        c = doc(0.5 if "wait" not in n else 1.0, 1, 0, events=[{"time": 0.1, "name": "open"}] if "start" in n else None)
        c["bones"]["jaw"] = {"translate": [{"time": 0, "x": 0, "y": -40}, {"time": 0.5, "x": 0, "y": -40}]}
        anims[n] = c
    for i in (1, 2):
        anims["doc_thermometer%d" % i] = doc(1.0, 1, 0, slots=show("doc_thermometer", "doc_thermometer", 1.0))
    anims["doc_icepeak"] = doc(0.8, 2, 0, events=[{"time": 0.3, "name": "cold"}],
                               slots=dict(show("doc_ice_pack", "doc_ice_pack", 0.8), **show("doc_ice_pack_shadow", "doc_ice_pack", 0.8)))
    anims["doc_ear_germs"] = {"bones": {"germ%d" % i: sway(0.8, 20 if i % 2 else -20, 4) for i in range(1, 6)}}
    dflt["doc_thermometer"]["doc_thermometer"] = reg(30, -10, 120, 30, name="fever/doc_thermometer")
    dflt["doc_ice_pack"]["doc_ice_pack"] = reg(0, 0, 160, 110, name="fever/doc_ice_pack")
    dflt["doc_ice_pack_shadow"]["doc_ice_pack"] = reg(0, -10, 160, 110, name="fever/doc_ice_pack_shadow")
    for e in ("sick", "happy", "hosp_no", "hmm", "cold"):
        data["events"][e] = {}

# ------------------------------------------------- the close-up's pet: the room pet's design, face on
# The pet's own parts of the close-up, named as the fur tint looks them up
# ("c<fur>/d_head", "cat_body/c<fur>/body", ...), one set per fur colour and
# eye colour of the room pet (scripts/skeletons/pet.py): its head, ears and
# body, its eyes open and shut, pupils, muzzle, whiskers and closed mouth, and
# the towel turbans. scripts/pictures/pet_closeup.py draws them.
#
# The inside of the mouth (the open mouth, the teeth and what lies on them)
# hangs from bones on the jaw, one where each of its pictures sits; the clips
# that open the mouth grow them from nothing, every other clip keeps them at
# nothing and shows the closed mouth instead. Each picture keeps its place
# while it is hidden, so what the tools look for stays where it is shown.
def open_mouth_bones(data):
    """Puts each slot on the jaw (but the thermometer's mark) on a bone of the jaw at its pictures'
    place, one bone per place; the names of those bones."""
    skins = data["skins"]
    made = {}
    for sl in data["slots"]:
        if sl["bone"] != "jaw" or sl["name"] == "doc_thermometer":
            continue
        atts = [a for sk in skins.values() for a in sk.get(sl["name"], {}).values() if a.get("name") != "empty"]
        x, y = (atts[0].get("x", 0), atts[0].get("y", 0)) if atts else (0, 0)
        key = (x, y)
        if key not in made:
            made[key] = "mouth_in%d" % (len(made) + 1)
            data["bones"].append(bone(made[key], "jaw", x, y))
        sl["bone"] = made[key]
        for sk in skins.values():
            for a in sk.get(sl["name"], {}).values():
                a["x"] = a.get("x", 0) - x
                a["y"] = a.get("y", 0) - y
                if not a["x"]: a.pop("x")
                if not a["y"]: a.pop("y")
    return list(made.values())


def closeup_pet(data):
    from pet import FUR_COLOURS, EYE_COLOURS
    B = {b["name"]: b for b in data["bones"]}
    B["ear_l"]["x"], B["ear_l"]["y"] = -170, 215
    B["ear_r"]["x"], B["ear_r"]["y"] = 170, 215
    B["jaw"]["x"], B["jaw"]["y"] = 0, -215  # the teeth just below the muzzle
    S = data["slots"]; skins = data["skins"]; dflt = skins["default"]; anims = data["animations"]
    inside = open_mouth_bones(data)
    names = [sl["name"] for sl in S]

    def move(name, before):
        sl = S.pop(names.index(name)); names.remove(name)
        i = names.index(before)
        S.insert(i, sl); names.insert(i, name)

    # the ears (and the ear treatment's green) behind the head
    for n in ("l_ear", "r_ear", "l_ear_over", "ear_left_green", "ear_right_green"):
        move(n, "c_head")

    def add_after(name, after, b, att):
        i = names.index(after) + 1
        S.insert(i, slot(name, b, att)); names.insert(i, name)

    add_after("mouth_closed", "snout", "jaw", "mouth_closed")
    add_after("whiskers", "mouth_closed", "snout_b", "whiskers")
    # the thermometer sticks out of the mouth's corner, over the lips
    move("doc_thermometer", "whiskers")
    next(sl for sl in S if sl["name"] == "hat")["attachment"] = "hat"
    next(sl for sl in S if sl["name"] == "snout")["attachment"] = "snout"

    def fur(n):
        return {"c_body": {"c_body": reg(135, -190, 660, 720, name="cat_body/c%d/body" % n)},
                "c_head": {"c_head": reg(0, -30, 660, 540, name="c%d/d_head" % n)},
                "l_ear": {"l_ear": reg(-10, 40, 240, 260, 15, name="c%d/ear_left" % n)},
                "r_ear": {"r_ear": reg(10, 40, 240, 260, -15, name="c%d/ear_right" % n)},
                "eyes": {"d_eyes1": reg(0, 0, 440, 180, name="c%d/d_eyes1" % n),
                         "d_eyes5": reg(0, 0, 440, 180, name="c%d/d_eyes5" % n)}}
    for sl, atts in fur(1).items():
        dflt[sl].update(atts)
    # The sick head's green lies on the fur it tints: each tint picture has its part's box, so it is
    # drawn in that part's outline, and the head's is drawn just over the head, under the face.
    for n in ("doc_head_red", "doc_stomach_green"):
        skins[n]["head_green"]["0"] = dict(fur(1)["c_head"]["c_head"], name="head_green")
        skins[n]["ear_left_green"]["0"] = dict(fur(1)["l_ear"]["l_ear"], name="ear_left_green")
        skins[n]["ear_right_green"]["0"] = dict(fur(1)["r_ear"]["r_ear"], name="ear_right_green")
    move("head_green", names[names.index("c_head") + 1])
    for i in range(1, len(FUR_COLOURS) + 1):
        skins["c%d" % i] = fur(i)
        skins["c%d_body" % i] = {"c_body": fur(i)["c_body"]}
    for i in range(1, len(EYE_COLOURS) + 1):
        skins["pupils%d" % i] = {"d_pupil1_l": {"d_pupil1_l": reg(0, 0, 88, 108, name="pupils%d_l" % i)},
                                 "d_pupil1_r": {"d_pupil1_r": reg(0, 0, 88, 108, name="pupils%d_r" % i)}}
        skins.setdefault("eyelashes%d" % i, {})
    for k in ("d_pupil1_l", "d_pupil1_r"):
        dflt[k][k] = reg(0, 0, 88, 108, name="pupils1_" + k[-1])
    dflt["snout"]["snout"] = reg(0, -20, 220, 160, name="snout")
    dflt["mouth_closed"] = {"mouth_closed": reg(0, 24, 140, 72, name="mouth_closed")}  # under the muzzle
    dflt["whiskers"] = {"whiskers": reg(0, -20, 800, 140, name="whiskers")}
    dflt["mouth"]["mouth"] = reg(0, 0, 300, 170, name="mouth")
    dflt["doc_thermometer"]["doc_thermometer"] = reg(86, -98, 120, 30, -12, name="fever/doc_thermometer")
    for i in (1, 2, 3):
        skins["towel%d_hat" % i] = {"hat": {"hat": reg(0, 280, 560, 350, name="towel%d_hat" % i)}}

    # the clips: the mouth opens only where the jaw drops
    opening = {"open_mouth", "open_mouth1", "open_mouth2_noscale", "open_mouth3"} | \
              {n for n in anims if "open_mouth_start" in n or "open_mouth_wait" in n or n.endswith("_eat")}
    for name, c in anims.items():
        jaw = c.get("bones", {}).get("jaw", {}).get("translate")
        end = max([k["time"] for tl in c.get("bones", {}).values() for ks in tl.values() for k in ks] or [1.0])
        if name in opening:
            # the dentist's head keeps its jaw still (the tools find the teeth where they are): open at once
            keys = jaw if jaw and any(k["y"] for k in jaw) else [{"time": 0, "y": -40}, {"time": end, "y": -40}]
            grow = [{"time": k["time"], "x": 1, "y": max(0.0, min(1.0, -k["y"] / 40.0))} for k in keys]
            if all(g["y"] == 1 for g in grow):
                grow = [{"time": 0, "x": 1, "y": 1}]
            shut = None
        else:
            grow = [{"time": 0}]  # scaled to nothing
            shut = "mouth_closed"
            if not jaw:  # shut: the jaw back from where an opening clip left it
                c["bones"].setdefault("jaw", {})["translate"] = [{"time": 0}]
        for bn in inside:
            c.setdefault("bones", {})[bn] = {"scale": grow}
        c.setdefault("slots", {})["mouth_closed"] = {"attachment": [{"time": 0, "name": shut}, {"time": end, "name": shut}]}

closeup()
