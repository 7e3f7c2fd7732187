"""The town's animated pictures as data modules: the sprite sheets of the
flyers, the city skyline, the cheese tower's mice, the jazz club, the shop
signs and the island's flag, and the cow's skeleton with its clips.

Sheets stand in one column: the first frame at (2, 2), each next one 4
pixels below the one before, the sheet ending at the lowest frame's bottom
(the jazz club's two frames are listed bottom first). Run it to rewrite the
files under assets/; the game reads them by module name."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetfile import write  # noqa: E402

Z = "images/zorarerar/"
EASE = [0.25, 0, 0.75, 1]


def reg(x=0, y=0, w=100, h=100, rot=0):
    a = {"x": x, "y": y, "width": w, "height": h}
    if rot: a["rotation"] = rot
    return a


def bone(name, parent=None, x=0, y=0, rot=0, length=0):
    b = {"name": name}
    if parent: b["parent"] = parent
    for k, v in (("x", x), ("y", y), ("rotation", rot), ("length", length)):
        if v: b[k] = v
    return b


def slot(name, bone_name, attachment):
    return {"name": name, "bone": bone_name, "attachment": attachment}


def column(count, w, h):
    frames = [{"x": 2, "y": 2 + i * (h + 4), "width": w, "height": h} for i in range(count)]
    return frames, w + 2, 2 + count * h + (count - 1) * 4


def seq(name, frames, time):
    return {"name": name, "frames": frames, "time": time, "loopCount": 0}


def sheet(rel, count, w, h, sequences, frames=None, size=None):
    f, sw, sh = column(count, w, h)
    if frames is not None: f = frames
    if size is not None: sw, sh = size
    data = {"sheet": {"frames": f, "sheetContentWidth": sw, "sheetContentHeight": sh},
            "sequenceData": sequences[0] if len(sequences) == 1 else sequences}
    write(rel, data)


def span(a, b):
    return list(range(a, b + 1)) if a <= b else list(range(a, b - 1, -1))


# The birds' sheets are a pixel wider than the rule.
sheet(Z + "birds/bird_1_bird_1.json", 20, 31, 25, [seq("fly", span(1, 20), 1000)], size=(34, 578))
sheet(Z + "birds/bird_2_bird_2.json", 21, 31, 25, [seq("fly", span(1, 21), 1050)], size=(34, 607))
sheet(Z + "birds/bird_3_bird_3.json", 20, 31, 25, [seq("fly", span(1, 20), 1000)], size=(34, 578))
sheet(Z + "ufo_1.json", 2, 61, 43, [seq("ufo_1", [2, 1], 300)])
sheet(Z + "ufo_2.json", 2, 80, 29, [seq("ufo_2", [2, 1], 260)])
sheet(Z + "ufo_3.json", 2, 57, 40, [seq("ufo_3", [2, 1], 240)])
sheet(Z + "city/city_city.json", 4, 419, 150,
      [seq("day", [1], 400), seq("night", [2, 2, 2, 3, 3, 4, 4, 4, 3, 3, 3, 4, 3, 3], 11200)])
sheet(Z + "objects/cheese_tower/mice_mice.json", 6, 13, 13,
      [seq("m1", [1, 2, 1, 1, 1, 1], 1200), seq("m2", [3, 3, 3, 3, 4, 3, 3, 3], 1600), seq("m3", [5, 5, 5, 5, 5, 6], 1200)])
jazz, jw, jh = column(2, 137, 114)
sheet(Z + "objects/jazz_club/jazz_w_jazz.json", 2, 137, 114, [seq("1", [2, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1], 900)],
      frames=[jazz[1], jazz[0]], size=(jw, jh))
sheet(Z + "shops/clothes_1.json", 7, 113, 35, [seq("boutique", span(1, 7) + span(6, 2), 2160)])
sheet(Z + "shops/market_1.json", 6, 94, 27, [seq("sign", span(1, 6), 2400)])
sheet(Z + "shops/phone_phone.json", 3, 34, 50, [seq("sign", [3, 2, 1, 1, 2, 2, 3], 2800)])
sheet(Z + "shops/potion_1.json", 13, 100, 24, [seq("rainbow", span(1, 13) + [1], 1680)])
# The island's flag waves in four frames.
sheet(Z + "objects/flg_flg.json", 4, 23, 22, [seq("flag", [1, 2, 3, 4], 600)])


# ------------------------------------------------- the cow
def cow():
    bones = [bone("root"), bone("head", "root", 150, 170, 0, 90), bone("leg_1", "root", 90, 60, -90, 60),
             bone("leg_2", "root", 60, 60, -90, 60), bone("leg_3", "root", -80, 60, -90, 60),
             bone("leg_4", "root", -110, 60, -90, 60), bone("shadow", "root"), bone("tail", "root", -165, 150, 200, 70),
             bone("utter", "root", -10, 70), bone("ear_back", "head", 30, 60, 0, 30), bone("ear_front", "head", 50, 50, 0, 30),
             bone("eyes", "head", 50, 10)]
    order = [("cow_shadow", "shadow", "cow_shadow"), ("cow_tail", "tail", "cow_tail"), ("cow_leg_2", "leg_2", "cow_leg_2_down"),
             ("cow_leg_4", "leg_4", "cow_leg_2_down"), ("cow_body", "root", "cow_body"), ("cow_utter", "utter", "cow_utter"),
             ("cow_leg_1", "leg_1", "cow_leg_1_down"), ("cow_leg_3", "leg_3", "cow_leg_1_down"),
             ("cow_ear_back", "ear_back", "cow_ear_back"), ("cow_head", "head", "cow_head"), ("cow_eyes", "eyes", "cow_eyes_opened"),
             ("cow_ear_front", "ear_front", "cow_ear_front")]
    slots = [slot(n, b, a) for n, b, a in order]
    leg = lambda: reg(30, 0, 40, 90, rot=90)  # noqa: E731
    skin = {"cow_body": {"cow_body": reg(0, 150, 332, 212)},
            "cow_head": {"cow_head": reg(40, 0, 140, 130)},
            "cow_ear_back": {"cow_ear_back": reg(15, 0, 50, 30)},
            "cow_ear_front": {"cow_ear_front": reg(15, 0, 50, 30)},
            "cow_eyes": {"cow_eyes_opened": reg(0, 0, 70, 30), "cow_eyes_closed": reg(0, 0, 70, 14)},
            "cow_tail": {"cow_tail": reg(35, 0, 70, 20)},
            "cow_utter": {"cow_utter": reg(0, 0, 60, 40), "c_0": reg(0, 0, 1, 1)},
            "cow_leg_1": {"cow_leg_1_up": leg(), "cow_leg_1_down": leg()},
            "cow_leg_3": {"cow_leg_1_up": leg(), "cow_leg_1_down": leg()},
            "cow_leg_2": {"cow_leg_2_up": leg(), "cow_leg_2_down": leg()},
            "cow_leg_4": {"cow_leg_2_up": leg(), "cow_leg_2_down": leg()},
            "cow_shadow": {"cow_shadow": reg(0, 0, 360, 60)}}

    def rot(bone_name, d, angle, steps=2):
        keys, t = [], 0
        for i in range(steps * 2 + 1):
            keys.append({"time": round(d * i / (steps * 2), 4), "angle": 0 if i % 2 == 0 else angle, "curve": EASE})
        del keys[-1]["curve"]
        return {bone_name: {"rotate": keys}}

    def att(slot_name, keys):
        return {slot_name: {"attachment": [{"time": t, "name": n} for t, n in keys]}}

    def merge(*parts):
        out = {}
        for p in parts: out.update(p)
        return out

    eyes_open = att("cow_eyes", [(0, "cow_eyes_opened")])
    clips = {
        "awake_1": {"bones": merge(rot("tail", 2.0, 25, 2), rot("ear_back", 2.0, 10, 1)), "slots": eyes_open},
        "awake_2": {"bones": merge(rot("head", 2.0, 12, 1), rot("ear_front", 2.0, -15, 2)),
                    "slots": merge(eyes_open, att("cow_eyes", [(0, "cow_eyes_opened"), (1.2, "cow_eyes_closed"), (1.35, "cow_eyes_opened")])),
                    "events": [{"time": 0.5, "name": "moo"}]},
        "awake_3": {"bones": rot("tail", 2.0, -20, 1),
                    "slots": merge(eyes_open, att("cow_leg_1", [(0, "cow_leg_1_down"), (0.5, "cow_leg_1_up"), (1.0, "cow_leg_1_down")]),
                                   att("cow_leg_4", [(0, "cow_leg_2_down"), (1.0, "cow_leg_2_up"), (1.5, "cow_leg_2_down")]))},
        "sleep": {"bones": merge(rot("head", 2.0, -8, 1),
                                 {"root": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 1.0, "x": 1, "y": 1.03, "curve": EASE},
                                                     {"time": 2.0, "x": 1, "y": 1}]}}),
                  "slots": att("cow_eyes", [(0, "cow_eyes_closed"), (2.0, "cow_eyes_closed")])},
        "touch": {"bones": merge(rot("head", 1.0, 18, 1), rot("tail", 1.0, 30, 2)),
                  "slots": merge(att("cow_eyes", [(0, "cow_eyes_closed"), (0.4, "cow_eyes_opened")]),
                                 att("cow_utter", [(0, "cow_utter"), (1.0, "cow_utter")])),
                  "events": [{"time": 0, "name": "touch"}, {"time": 0.3, "name": "moo"}]},
    }
    write(Z + "objects/cow/spine_cow/cow_skeleton.json",
          {"skeleton": {"width": 400, "height": 320}, "bones": bones, "slots": slots, "skins": {"default": skin},
           "events": {"moo": {}, "touch": {}}, "animations": clips})


cow()
