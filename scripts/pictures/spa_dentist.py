"""The spa's dentist room and the pet's parts its skeleton shows in the chair.

The room: its wall, the chair, the shelf, the cup and mouthwash, the brush,
pick and tongue cleaner, the whitening lamp, the plate of tooth gems and the
orchid. The skeleton's parts (read from its file, each drawn at a quarter of
its attachment's size): the pet's head and body in every fur colour, ears,
eyes and pupils, snout and mouth, the teeth clean, yellow and dirty, stains,
gems, the gel, towels and masks, and the fever's parts (flushed cheeks, ice
pack, thermometer, germs and rash)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
import _pet  # noqa: E402
import _ui as UI  # noqa: E402

# inputs: assets/images/spa/dentist_spine/skeleton.json assets/images/spa/dentist_spine/skeleton_dentist.json

D = "images/spa/dentist_scene/"
SP = "images/spa/dentist_spine/"
ROOM = "#e4f6f3"
CHROME = "#dfe4ec"
# the pet's fur colours, by skin number (0: the default "c_" parts)
FUR = ["#f5a65b", "#f5a65b", "#ffffff", "#9b94a3", "#4a4050", "#d9a066", "#ffcf8a", "#c98b5a", "#ffb8d0",
       "#b9a6ff", "#8fd3ff", "#a6e3b8", "#ffe27a", "#e88a6a", "#7a5a48", "#f0e0d0"]
MASKS = {"chocholate": "#8a5634", "green": "#9ad67a", "honey": "#f5c04a", "red": "#f06a6a", "white": "#fbf7f2"}
GEMS = ["#ff6f9f", "#4fa8f0", "#5cc878", "#ffd84d", "#c7a6ff", "#ff8a65"]


png = S.picture
icon = S.emoji_at


def shade(w, h, alpha=0.22):
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "shadow", None, 0, alpha)]


# ---- the room ----
bg = [S.rect(0, 0, 704, 360, S.gradient("#eefaf7", ROOM), None, 0, 0), S.rect(0, 250, 704, 110, "#d3eee7", None, 0, 0),
      S.rect(0, 244, 704, 10, "white", "outline", 2, 0)]
for x in range(24, 704, 64):
    bg.append(S.rect(x, 262, 40, 80, "white", None, 0, 8, 0.35))
bg += [S.rect(470, 40, 150, 110, "white", "outline", 3, 10), S.rect(480, 50, 130, 90, S.gradient("#bfe8ff", "#eaf7ff"), None, 0, 6),
       # The big tooth and its brush hang below the home button, clear of the pet's head and hat, which
       # stand in the chair from x 85 to 235 of the screen (the picture's middle is the screen's, 112 in).
       S.line(545, 50, 545, 140, "white", 5), icon("TOOTH", 205, 78, 60), icon("TOOTHBRUSH", 152, 100, 46)]
png(D + "bg", 704, 360, bg)
png(D + "chair", 275, 286, [S.rect(150, 10, 100, 170, "sky", "outline", 4, 40), S.rect(162, 24, 76, 140, S.lighter("sky", 0.35), None, 0, 30),
                            S.path("M 20 170 L 230 150 Q 262 150 262 180 L 262 200 Q 262 214 246 214 L 34 214 Q 14 214 14 196 Z", "sky", "outline", 4),
                            S.rect(118, 210, 40, 50, CHROME, "outline", 4, 6), S.ellipse(138, 266, 84, 14, CHROME, "outline", 4)])
png(D + "shelf", 450, 77, [S.rect(4, 20, 442, 18, "white", "outline", 3, 8), S.rect(4, 34, 442, 8, "#cde9e2", "outline", 2, 4),
                           S.path("M 40 42 L 40 70 L 64 42 Z M 410 42 L 410 70 L 386 42 Z", "white", "outline", 3)])


def cup(c, part):
    if part == "rear":
        return [S.ellipse(39, 18, 30, 8, S.darker(c, 0.25), "outline", 3)]
    if part == "reflect":
        return [S.rect(18, 26, 8, 46, "white", None, 0, 4, 0.5)]
    return [S.path("M 9 18 L 16 80 Q 39 88 62 80 L 69 18 Q 39 28 9 18 Z", c, "outline", 3)]


for p in ("front", "rear", "reflect"):
    png(D + "cup_pink_" + p, 78, 88, cup("pink", p))
# The spray bottle's long nozzle reaches out left from its pump to the mouth it sprays; the
# bottle stands 28 in from the picture's left edge, where the nozzle's tip is.
png(D + "mouth_wash", 101, 141, [S.rect(3, 15, 52, 8, "white", "outline", 2.5, 4), S.circle(6.5, 19, 4.5, "sky", "outline", 2),
                                 S.rect(38, 40, 53, 98, "mint", "outline", 3, 14), S.rect(50, 16, 29, 26, "white", "outline", 3, 5),
                                 S.rect(46, 70, 37, 40, "white", "outline", 2, 6), icon("DROPLET", 64.5, 90, 24),
                                 S.rect(44, 46, 8, 80, "white", None, 0, 4, 0.35)])
png(D + "orchid_pink", 183, 373, [S.path("M 56 300 L 128 300 L 118 370 L 66 370 Z", "white", "outline", 4),
                                  S.path("M 92 300 Q 86 200 100 120 Q 116 70 140 60", None, "leaf", 5),
                                  S.path("M 70 300 Q 30 280 24 250 Q 60 256 84 296 Z M 110 300 Q 150 282 160 252 Q 124 258 100 296 Z", "green", "outline", 3)] +
    [icon("HIBISCUS", x, y, 50) for x, y in ((100, 130), (128, 82), (80, 180), (150, 56))])
png(D + "tool_brush", 41, 130, [S.rect(14, 30, 13, 96, "sky", "outline", 3, 6), S.rect(11, 4, 19, 30, "white", "outline", 3, 5)] +
    [S.line(15 + i * 4, 8, 15 + i * 4, 28, "sky", 2) for i in range(3)])
png(D + "tool_pick", 30, 128, [S.rect(10, 40, 10, 84, "lilac", "outline", 3, 5), S.path("M 15 40 L 15 12 Q 15 3 6 5", None, "outline", 5),
                               S.path("M 15 40 L 15 12 Q 15 3 6 5", None, CHROME, 2.5)])
png(D + "tool_tongue", 44, 121, [S.rect(16, 40, 12, 78, "pink", "outline", 3, 6), S.path("M 22 42 L 22 30", None, "outline", 4),
                                 S.ellipse(22, 18, 16, 14, None, "outline", 6), S.ellipse(22, 18, 16, 14, None, CHROME, 3)])
# Off, the lamp rests with its head down over its stand. On, the head tilts up to the left, its glowing
# face (the part that whitens) 20 left of and 70 above the lamp's middle; that picture is taller,
# the stand keeping its place 94 below its top.
png(D + "whitener_off", 102, 83, [S.rect(40, 46, 22, 34, CHROME, "outline", 3, 5), S.path("M 6 44 Q 6 6 51 6 Q 96 6 96 44 Z", "white", "outline", 3.5),
                                  S.ellipse(51, 42, 40, 8, "stone", "outline", 2.5)])
png(D + "whitener_on", 102, 136, [S.rect(40, 98.5, 22, 34, CHROME, "outline", 3, 5), S.line(47, 52, 51, 102, "outline", 11), S.line(47, 52, 51, 102, CHROME, 6),
                                  S.group([S.path("M -27 0 Q -27 -30 0 -30 Q 27 -30 27 0 Z", "white", "outline", 3.5),
                                           S.ellipse(0, -1, 24, 6, "#fff6c2", "outline", 2.5)], "translate(31 24) rotate(150)")])
# The glow over the lit face, drawn 20 left of and 50 above the lamp's middle.
png(D + "whitener_shine_overlay", 102, 83, [S.group([S.ellipse(0, 2, 26, 10, "#fff6c2", None, 0, 0.45), S.ellipse(0, 5, 17, 6, "#fff6c2", None, 0, 0.4)],
                                                    "translate(51 21.5) rotate(150)")])


def gem(c, w, h):
    return [S.polygon([(w * 0.2, h * 0.12), (w * 0.8, h * 0.12), (w * 0.96, h * 0.38), (w * 0.5, h * 0.92), (w * 0.04, h * 0.38)], c, "outline", max(1, w * 0.05)),
            S.polygon([(w * 0.2, h * 0.12), (w * 0.5, h * 0.38), (w * 0.8, h * 0.12)], S.lighter(c, 0.45), None, 0),
            S.line(w * 0.04, h * 0.38, w * 0.96, h * 0.38, "outline", max(0.6, w * 0.03))]


for n, c in enumerate(GEMS, 1):
    png(D + "diamond%d" % n, 50, 45, gem(c, 50, 45))
png(D + "diamonds", 60, 47, [S.group(gem(c, 24, 22), "translate(%g %g)" % (x, y)) for c, (x, y) in zip(GEMS, ((2, 2), (18, 2), (34, 2), (8, 22), (26, 22), (40, 20)))])
png(D + "diamonds_cover", 80, 78, [S.path("M 6 70 Q 6 8 40 8 Q 74 8 74 70 Z", "white", "outline", 3, 0.45), S.circle(40, 6, 5, "pink", "outline", 2),
                                   S.path("M 18 56 Q 18 24 34 18", None, "white", 4, 0.8)])
png(D + "diamonds_plate", 88, 60, [S.ellipse(44, 38, 40, 16, "white", "outline", 3), S.ellipse(44, 36, 30, 10, S.lighter("pink", 0.6), None, 0)])


# ---- the skeleton's parts ----
def fur_of(name):
    k = name.split("_")[0][1:]
    return FUR[int(k)] if k.isdigit() and int(k) < len(FUR) else FUR[0]


def head(w, h, c):
    return [S.path("M %g %g Q %g %g %g %g Q %g %g %g %g Q %g %g %g %g Q %g %g %g %g Z" % (
        w * 0.5, h * 0.04, w * 0.98, h * 0.06, w * 0.97, h * 0.55, w * 0.95, h * 0.96, w * 0.5, h * 0.96,
        w * 0.05, h * 0.96, w * 0.03, h * 0.55, w * 0.02, h * 0.06, w * 0.5, h * 0.04), c, "outline", 3.5),
        S.ellipse(w * 0.2, h * 0.66, w * 0.09, h * 0.06, "pink", None, 0, 0.5), S.ellipse(w * 0.8, h * 0.66, w * 0.09, h * 0.06, "pink", None, 0, 0.5)]


def part(name, w, h):
    """The drawing of one attachment, w x h at 1x."""
    lw = max(1.0, min(3.0, min(w, h) / 8))
    if name.endswith("_head"):
        return head(w, h, fur_of(name))
    if name.endswith("_body"):
        c = fur_of(name)
        return [S.path("M %g %g Q %g 0 %g 0 Q %g 0 %g %g L %g %g L %g %g Z" % (w * 0.1, h, w * 0.1, w * 0.5, w * 0.9, w * 0.9, h, w * 0.9, h, w * 0.1, h),
                       c, "outline", 3), S.ellipse(w * 0.5, h * 0.75, w * 0.22, h * 0.3, S.lighter(c, 0.6), None, 0)]
    if name in ("l_ear", "r_ear"):
        return [S.polygon([(w * 0.1, h * 0.95), (w * 0.5, h * 0.05), (w * 0.9, h * 0.95)], FUR[0], "outline", 3),
                S.polygon([(w * 0.3, h * 0.85), (w * 0.5, h * 0.3), (w * 0.7, h * 0.85)], "pink", None, 0)]
    if name == "mouth":
        return [S.path("M %g %g Q %g %g %g %g Q %g %g %g %g Z" % (w * 0.04, h * 0.1, w * 0.5, -h * 0.1, w * 0.96, h * 0.1, w * 0.5, h * 1.5, w * 0.04, h * 0.1),
                       "#8a2f45", "outline", 2.5), S.ellipse(w * 0.5, h * 0.75, w * 0.22, h * 0.18, "rose", None, 0)]
    if name == "snout":
        return [S.ellipse(w * 0.3, h * 0.6, w * 0.28, h * 0.36, "cream", "outline", 2), S.ellipse(w * 0.7, h * 0.6, w * 0.28, h * 0.36, "cream", "outline", 2),
                S.path("M %g %g L %g %g L %g %g Z" % (w * 0.38, h * 0.12, w * 0.62, h * 0.12, w * 0.5, h * 0.4), "pink", "outline", 1.5)]
    if name.startswith("d_d") and name.split("_")[-1] in ("white", "yellow", "dirt"):
        kind = name.split("_")[-1]
        c = {"white": "white", "yellow": "#f4e08a", "dirt": "white"}[kind]
        out = [S.path("M 1 1 L %g 1 L %g %g Q %g %g %g %g Q 1 %g 1 1 Z" % (w - 1, w - 1, h * 0.6, w - 1, h - 1, w / 2, h - 1, h * 0.6), c, "outline", 1)]
        if kind == "dirt":
            out += [S.circle(w * 0.35, h * 0.4, w * 0.15, "#8a6a3a", None, 0), S.circle(w * 0.65, h * 0.7, w * 0.12, "#8a6a3a", None, 0)]
        return out
    if name.startswith("d_stain"):
        return [S.ellipse(w / 2, h / 2, w / 2 - 0.3, h / 2 - 0.3, "#b58a4a", None, 0)]
    if name == "d_tongue_spots":
        return [S.circle(w * x, h * y, h * 0.18, "white", None, 0, 0.9) for x, y in ((0.2, 0.4), (0.45, 0.6), (0.7, 0.35), (0.85, 0.7))]
    if name == "d_bad_breath":
        return [S.path("M %g %g q -%g -%g %g -%g q %g -%g %g %g q %g 0 %g %g Z" % (w * 0.15, h * 0.8, w * 0.1, h * 0.3, w * 0.2, h * 0.4,
                                                                          w * 0.2, h * 0.3, w * 0.35, h * 0.05, w * 0.25, w * 0.05, h * 0.35),
                       "#b6e38a", None, 0, 0.7), S.circle(w * 0.8, h * 0.3, h * 0.15, "#b6e38a", None, 0, 0.6)]
    if name == "d1_diamond" or name.startswith("d_diamond"):
        k = int(name[-1]) if name[-1].isdigit() and name.startswith("d_diamond") else 1
        return gem(GEMS[(k - 1) % 6], w, h)
    if name == "d_eyes1":
        return [S.ellipse(w * 0.27, h * 0.5, w * 0.2, h * 0.45, "white", "outline", 2.5), S.ellipse(w * 0.73, h * 0.5, w * 0.2, h * 0.45, "white", "outline", 2.5)]
    if name == "d_eyes5":
        return [S.path("M %g %g Q %g %g %g %g" % (w * 0.1, h * 0.3, w * 0.27, h * 1.1, w * 0.44, h * 0.3), None, "outline", 2.5),
                S.path("M %g %g Q %g %g %g %g" % (w * 0.56, h * 0.3, w * 0.73, h * 1.1, w * 0.9, h * 0.3), None, "outline", 2.5)]
    if "pupil" in name:
        k = name.replace("d_pupil", "").replace("pupils", "")[0]
        if k == "3":
            return [S.path("M %g %g C 0 %g 0 %g %g %g C %g %g %g %g %g %g Z" % (w / 2, h * 0.9, h * 0.55, h * 0.1, w / 2, h * 0.3, w, h * 0.1, w, h * 0.55, w / 2, h * 0.9),
                           "rose", None, 0)]
        r = {"1": 0.45, "2": 0.3, "4": 0.45, "5": 0.4}.get(k, 0.45)
        out = [S.ellipse(w / 2, h / 2, w * r, h * r, "ink", None, 0), S.circle(w * 0.38, h * 0.35, w * 0.13, "white", None, 0)]
        if k == "4":
            out.append(S.circle(w * 0.62, h * 0.65, w * 0.08, "white", None, 0))
        return out
    if name.startswith("doc_head_gel"):
        return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "#bfe9ff", "sky", 1, 0.8), S.ellipse(w * 0.35, h * 0.35, w * 0.12, h * 0.15, "white", None, 0, 0.8)]
    if name == "doctor_hat":
        return [S.rect(2, h * 0.45, w - 4, h * 0.25, "white", "outline", 2, 4), S.circle(w / 2, h * 0.35, h * 0.3, CHROME, "outline", 2),
                S.circle(w / 2, h * 0.35, h * 0.12, "white", None, 0)]
    if name.endswith("_hat"):
        c = ("pink", "mint", "sky")[int(name[5]) - 1]
        return [S.path("M %g %g Q %g 0 %g %g Q %g %g %g %g Z" % (w * 0.06, h * 0.9, w * 0.5, w * 0.94, h * 0.9, w * 0.5, h * 0.7, w * 0.06, h * 0.9),
                       c, "outline", 2.5), S.path("M %g %g Q %g %g %g %g" % (w * 0.2, h * 0.6, w * 0.5, h * 0.2, w * 0.8, h * 0.6), None, S.darker(c, 0.15), 2)]
    if name.startswith("f_mask_"):
        kind, layer = name[7:].rsplit("_", 1)
        c = MASKS[kind]
        a = {"1": 0.9, "2": 0.6, "top": 0.5}[layer]
        out = [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, c, None, 0, a)]
        if layer == "top":
            out = [S.circle(w * x, h * y, h * 0.1, "white", None, 0, 0.6) for x, y in ((0.3, 0.3), (0.6, 0.4), (0.45, 0.7))]
        return out
    if name.startswith("f_fruit"):
        return fruit(int(name[-1]), w, h)
    if name.startswith("eye/"):
        n = name[4:]
        if n.startswith("cloudy_eye"):
            return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "#e8eef2", "outline", 1.5), S.ellipse(w / 2, h / 2, w * 0.3, h * 0.3, "#c9d3da", None, 0)]
        if n.startswith("eye_dirt"):
            return [S.circle(w * 0.3, h * 0.5, h * 0.3, "#b58a4a", None, 0), S.circle(w * 0.65, h * 0.45, h * 0.22, "#b58a4a", None, 0)]
        if n.startswith("eyebags"):
            return [S.path("M %g %g Q %g %g %g %g" % (w * 0.1, h * 0.2, w * 0.5, h * 1.2, w * 0.9, h * 0.2), None, "#9b7fa8", 2, 0.7)]
        if n.startswith("eyepatch"):
            return UI.eye_patch(int(n[-1]), w, h)
    if name.startswith("eye_bags"):
        return [S.path("M %g %g Q %g %g %g %g" % (w * 0.1, h * 0.2, w * 0.5, h * 1.2, w * 0.9, h * 0.2), None, "#9b7fa8", 2, 0.6)]
    if name.startswith("fever/"):
        n = name[6:]
        if n.startswith("doc_eye"):
            return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "white", "outline", 1.5), S.path("M %g %g Q %g %g %g %g" % (w * 0.1, h * 0.45, w * 0.5, h * 0.25, w * 0.9, h * 0.45), FUR[0], "outline", 1.5),
                    S.circle(w / 2, h * 0.62, h * 0.22, "ink", None, 0)]
        if n == "doc_fever":
            return [S.ellipse(w * 0.2, h / 2, w * 0.18, h * 0.45, "red", None, 0, 0.45), S.ellipse(w * 0.8, h / 2, w * 0.18, h * 0.45, "red", None, 0, 0.45)]
        if n == "doc_ice_pack":
            return [S.rect(2, h * 0.25, w - 4, h * 0.7, "sky", "outline", 2, 6), S.rect(w * 0.3, 1, w * 0.4, h * 0.3, "blue", "outline", 2, 3),
                    icon("SNOWFLAKE", w / 2, h * 0.6, h * 0.5)]
        if n == "doc_ice_pack_shadow":
            return [S.rect(3, h * 0.3, w - 4, h * 0.7, "shadow", None, 0, 6, 0.2)]
        if n == "doc_thermometer":
            return [S.rect(h * 0.5, h * 0.25, w - h, h * 0.5, "white", "outline", 1.2, h * 0.25), S.rect(h * 0.6, h * 0.38, w * 0.5, h * 0.24, "red", None, 0, h * 0.12),
                    S.circle(h * 0.6, h / 2, h * 0.42, "red", "outline", 1.2)]
        if n.startswith("ear_germ"):
            c = ("#9ad67a", "#b9a6ff", "#8fd3ff", "#ffb347", "#ff9ec7")[int(n[-1]) - 1]
            return [S.circle(w / 2, h / 2, w * 0.32, c, "outline", 1)] + \
                [S.group(S.line(w / 2, h * 0.1, w / 2, h * 0.2, "outline", 1), "rotate(%d %g %g)" % (a, w / 2, h / 2)) for a in range(0, 360, 60)] + \
                [S.circle(w * 0.42, h * 0.45, w * 0.06, "ink", None, 0), S.circle(w * 0.58, h * 0.45, w * 0.06, "ink", None, 0)]
        if n.startswith("rash"):
            return [S.circle(w * x, h * y, min(w, h) * 0.14, "#ff6f6f", None, 0, 0.8) for x, y in ((0.25, 0.35), (0.6, 0.3), (0.4, 0.7), (0.8, 0.65))]
    return []


def fruit(k, w, h):
    """A slice laid on a closed eye: cucumber, lemon, kiwi, orange, strawberry, peach."""
    rind, flesh, seeds = (("#3fa55b", "#d9f5b0", "#eef9d8"), ("#ffd84d", "#fff3a6", "#ffffff"), ("#8a6a3a", "#8fd36a", "#2f2f2f"),
                          ("#ff9f3a", "#ffc46b", "#ffffff"), ("#e84a5a", "#ff8a95", "#fff27a"), ("#f5a07a", "#ffd0a6", "#d9823a"))[(k - 1) % 6]
    r = min(w, h) / 2 - 1.5
    out = [S.circle(w / 2, h / 2, r, rind, "outline", 2), S.circle(w / 2, h / 2, r * 0.8, flesh, None, 0)]
    for a in range(0, 360, 45):
        out.append(S.group(S.ellipse(w / 2, h / 2 - r * 0.45, r * 0.06, r * 0.12, seeds, None, 0), "rotate(%d %g %g)" % (a, w / 2, h / 2)))
    return out


names = {}
for f in ("skeleton.json", "skeleton_dentist.json"):
    with open(os.path.join(S.ROOT, SP + f), encoding="utf-8") as fh:
        data = json.load(fh)
    skins = data.get("skins", {})
    for skin in (skins if isinstance(skins, list) else [{"attachments": v} for v in skins.values()]):
        for slot in skin.get("attachments", {}).values():
            for key, a in slot.items():
                names[a.get("path", a.get("name", key))] = (a.get("width", 4), a.get("height", 4))
for name, (aw, ah) in sorted(names.items()):
    if _pet.CLOSEUP_PARTS.match(name):
        continue  # the pet itself: pet_closeup.py
    w, h = max(1, aw / 4), max(1, ah / 4)
    if name.startswith("f_fruit"):
        w, h = 63, 58  # also laid on the face room's fruit plate at this size
    png(SP + name, w, h, part(name, w, h))
