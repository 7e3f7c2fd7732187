"""The kitchen's own objects: pots, the teapot and its steam, the sink's valve,
the utensils on their rod, the oven's timer, the fridge's note and food bag,
the napkin and baking-tray shadow, the feeding table's arrows, the shine of an
unlocked food and the rewarded-video food box that opens its lid."""
# inputs: assets/images/home/kitchen/ad_box/ad_box_empty.json scripts/pictures/homekit.py
import math

import style as S
import homekit as H

D = "images/home/kitchen/"


def pot(w, h, c):
    return S.doc(w, h, [S.rect(1, 4, 5, 3, "outline", None, 0, 1), S.rect(w - 6, 4, 5, 3, "outline", None, 0, 1),
                        S.rect(4, 3, w - 8, h - 4, c, "outline", 1.8, 3),
                        S.rect(3, 1.5, w - 6, 4, S.lighter(c, 0.3), "outline", 1.5, 2)])


def teapot(w, h, lid):
    if lid:
        return S.doc(w, h, [S.ellipse(w / 2, h * 0.55, w * 0.22, h * 0.12, "rose", "outline", 1.5),
                            S.circle(w / 2, h * 0.38, 2.5, "rose", "outline", 1.2)])
    return S.doc(w, h, [S.path("M%g %g q-8 -4 -7 -12" % (w * 0.25, h * 0.7), None, "outline", 3.5),
                        S.path("M%g %g q8 0 7 -9" % (w * 0.75, h * 0.65), None, "outline", 2.5),
                        S.ellipse(w / 2, h * 0.68, w * 0.3, h * 0.3, "rose", "outline", 1.8),
                        S.ellipse(w / 2, h * 0.66, w * 0.08, h * 0.08, "white", None, 0, 0.7)])


def puff(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 1, "white", None, 0, 0.85)])


def valve(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 2, "red", "outline", 1.5),
                        S.line(w / 2, 3, w / 2, h - 3, "white", 2), S.line(3, h / 2, w - 3, h / 2, "white", 2)])


TOOLS = ["ladle", "spatula", "whisk", "spoon", "fork"]


def utensil(w, h, kind):
    handle = S.rect(w / 2 - 2, 4, 4, h * 0.55, "wood", "outline", 1.2, 2)
    hook = S.circle(w / 2, 3, 2, None, "outline", 1.2)
    y = h * 0.58
    if kind == "ladle":
        head = S.path("M%g %g a%g %g 0 0 0 %g 0 Z" % (w / 2 - 8, y, 8, 8, 16), "stone", "outline", 1.5)
    elif kind == "spatula":
        head = S.rect(w / 2 - 6, y, 12, h - y - 2, "stone", "outline", 1.5, 2)
    elif kind == "whisk":
        head = "".join(S.ellipse(w / 2, y + 7, rx, 8, None, "grey", 1.2) for rx in (2, 4.5, 7))
    elif kind == "spoon":
        head = S.ellipse(w / 2, y + 6, 5, 8, "stone", "outline", 1.5)
    else:
        head = S.rect(w / 2 - 5, y, 10, 5, "stone", "outline", 1.2, 1) + "".join(
            S.rect(w / 2 - 5 + k * 3.5, y + 4, 2, h - y - 6, "stone", "outline", 0.8, 1) for k in range(3))
    return S.doc(w, h, [handle, head, hook])


def rod(w, h):
    return S.doc(w, h, [S.rect(1, 0.5, w - 2, h - 1, "stone", "outline", 1.2, h / 2)])


def oven_timer(fw, fh, frames):
    """The oven's clock: a row of lights filling up, a frame per step."""
    def frame(f, x0):
        lit = (f * 4) // (frames - 1) if frames > 1 else 0
        return [S.rect(x0 + 0.5, 0.5, fw - 1, fh - 1, "#3a4060", "outline", 1, 3)] + \
            [S.circle(x0 + 5 + k * 5.3, fh / 2, 1.8, "sun" if k < lit else "#5a6080", None, 0) for k in range(4)]
    return H.strip(fw, fh, frames, frame)


def note(w, h):
    return S.doc(w, h, [S.rect(2, 3, w - 4, h - 5, "lemon", "outline", 1.5, 2),
                        S.circle(w / 2, 4, 2.6, "red", "outline", 1),
                        S.line(6, 11, w - 6, 11, "stone", 1.2), S.line(6, 15, w - 8, 15, "stone", 1.2),
                        S.line(6, 19, w - 10, 19, "stone", 1.2)])


def food_bag(w, h, full):
    """The paper bag of shopping on the fridge's bottom shelf."""
    body = []
    if full:
        body += [S.circle(w * 0.35, h * 0.3, 10, "red", "outline", 1.5), S.rect(w * 0.5, 4, 9, 24, "white", "outline", 1.5, 3),
                 S.rect(w * 0.5, 4, 9, 6, "blue", None, 0, 2), S.ellipse(w * 0.68, h * 0.32, 8, 12, "#ffd27a", "outline", 1.5)]
    body += [S.path("M6 %g L%g %g L%g %g L10 %g Z" % (h * 0.35, w - 6, h * 0.35, w - 9, h - 2, h - 2), "wood", "outline", 2),
             S.path("M6 %g l6 5 l6 -5 l6 5 l6 -5 l6 5 l6 -5 l6 5 l6 -5 l4 4" % (h * 0.35), None, "wood_dark", 1.5),
             S.rect(w * 0.3, h * 0.55, w * 0.4, h * 0.18, "cream", "outline", 1.2, 3)]
    return S.doc(w, h, body)


def napkin(w, h):
    return S.doc(w, h, [S.rect(2, 2, w - 4, h - 4, "white", "outline", 1.5, 4),
                        S.rect(6, 5, w - 12, h - 10, None, "pink", 1.5, 3)])


def arrow(w, h, pressed):
    """The round button that slides the feeding table's foods along."""
    return H.raised_button(w, h, pressed, [S.polygon([(w * 0.38, h * 0.3), (w * 0.68, h * 0.48), (w * 0.38, h * 0.66)],
                                                     "white", "outline", 1.5)])


def unlock_shine(w, h):
    body = []
    for k in range(12):
        a = k * math.pi / 6
        body.append(S.polygon([(w / 2, h / 2), (w / 2 + math.cos(a - 0.12) * w / 2, h / 2 + math.sin(a - 0.12) * h / 2),
                               (w / 2 + math.cos(a + 0.12) * w / 2, h / 2 + math.sin(a + 0.12) * h / 2)], "lemon", None, 0, 0.6))
    return S.doc(w, h, body)


def unlock_ring(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 4, None, "sun", 5, 0.8),
                        S.circle(w / 2, h / 2, w / 2 - 10, None, "white", 2, 0.6)])


def ad_box(frames, sw, sh):
    """The food box a video fills: its lid lifts frame by frame."""
    body = []
    n = len(frames)
    for i, f in enumerate(frames):
        x, y, w, h = f["x"], f["y"], f["width"], f["height"]
        t = i / max(1, n - 1)
        body += [S.rect(x + 8, y + h * 0.4, w - 16, h * 0.58, "sky", "outline", 2, 6),
                 S.rect(x + w / 2 - 12, y + h * 0.55, 24, 14, "white", "outline", 1.5, 3),
                 S.polygon([(x + w / 2 - 4, y + h * 0.55 + 3), (x + w / 2 + 5, y + h * 0.55 + 7), (x + w / 2 - 4, y + h * 0.55 + 11)], "red", None, 0)]
        lid = S.rect(-w / 2 + 6, -8, w - 12, 10, "blue", "outline", 2, 4)
        body.append(S.group(lid, "translate(%g %g) rotate(%g)" % (x + w / 2 - t * 8, y + h * 0.42 - t * 18, -t * 35)))
    return S.doc(sw, sh, body)


def ad_box_front(w, h):
    return S.doc(w, h, [S.rect(8, h * 0.62, w - 16, h * 0.36, "sky", "outline", 2, 6),
                        S.rect(10, h * 0.62, w - 20, 4, S.darker("#8fd3ff", 0.15), None, 0, 2)])


def particle_spray(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 1, "#dff3ff", None, 0, 0.7)])


def main():
    S.write(D + "kit_pot_1.png", pot(32, 15, "red"), 32, 15)
    S.write(D + "kit_pot_2.png", pot(18, 15, "blue"), 18, 15)
    S.write(D + "kit_teapot.png", teapot(36, 21, False), 36, 21)
    S.write(D + "kit_teapot_lid.png", teapot(36, 21, True), 36, 21)
    S.write(D + "kit_teapot_puff.png", puff(15, 15), 15, 15)
    S.write(D + "kit_sink_valve.png", valve(18, 18), 18, 18)
    for n, kind in enumerate(TOOLS, 1):
        S.write(D + "kit_tool_%d.png" % n, utensil(22, 39, kind), 22, 39)
    S.write(D + "kit_tools_rod.png", rod(90, 5), 90, 5)
    S.write(D + "kit_oven_timer.png", oven_timer(26, 9, 9), 234, 9)
    S.write(D + "kit_fridge_note.png", note(24, 24), 24, 24)
    for kind in ("full", "empty"):
        S.write(D + "kit_food_bag_%s.png" % kind, food_bag(64, 66, kind == "full"), 64, 66)
    S.write(D + "kit_napkin.png", napkin(91, 24), 91, 24)
    S.write(D + "kit_baking_tray_shadow.png", H.floor_shadow(46, 5), 46, 5)
    S.write(D + "kit_food_circle.png", S.doc(16, 16, [S.circle(8, 8, 7, "red", "white", 1.5)]), 16, 16)
    S.write(D + "table_arrow.png", arrow(36, 36, False), 36, 36)
    S.write(D + "table_arrow_touch.png", arrow(36, 36, True), 36, 36)
    S.write(D + "unlock_shine.png", unlock_shine(78, 78), 78, 78)
    S.write(D + "unlock_ring.png", unlock_ring(78, 78), 78, 78)
    S.write(D + "tool_spray_particle.png", particle_spray(18, 18), 18, 18)
    S.write(D + "tool_ice_particle.png", S.doc(4, 4, [S.rect(0.5, 0.5, 3, 3, "#dff3ff", None, 0, 0.5)]), 4, 4)
    box = S.load_json("images/home/kitchen/ad_box/ad_box_empty.json")
    S.write(D + "ad_box/ad_box_empty.png", ad_box(box["frames"], box["sheetContentWidth"], box["sheetContentHeight"]),
            box["sheetContentWidth"], box["sheetContentHeight"])
    S.write(D + "ad_box/ad_box_front.png", ad_box_front(89, 69), 89, 69)
    S.write(D + "ad_box/ad_box_shadow.png", H.floor_shadow(73, 21), 73, 21)


if __name__ == "__main__":
    main()
