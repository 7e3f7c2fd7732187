"""The spa's nail studio: its wall, the paw (one per fur colour of the pet, the
game turns its hue with the fur slider) with its dirt, the nails and what lies on them (dirt, every
polish and glitter colour, the shine), the soap, liquid soap, cotton pads and
sticks, the file, cuticle tool and polisher, the polish and glitter bottles,
the sticker packs, and the studio's arrows and tick. Sizes are those the
studio's code draws them at."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
import _pet  # noqa: E402

# inputs: assets/images/cats/skeleton_cat.json

N = "images/spa/nails_scene/"
POLISH = ["#ff6f9f", "#f05a5a", "#c7a6ff", "#4fa8f0", "#5cc878", "#ffb347"]
GLITTER = ["#ffd84d", "#ff9ec7", "#8fd3ff", "#c7a6ff"]
STICKERS = ["WHITE MEDIUM STAR", "HEART WITH RIBBON", "CHERRY BLOSSOM", "BUTTERFLY"]
STICKER_SIZES = [(21, 18), (21, 21), (23, 22), (22, 22)]
CHROME = "#dfe4ec"
PAW = "#ffffff"


def png(rel, w, h, body, hd=True):
    S.picture(N + rel, w, h, body, hd)
icon = S.emoji_at


def shade(w, h, alpha=0.22):
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "shadow", None, 0, alpha)]


# ---- the studio's wall and table ----
bg = [S.rect(0, 0, 670, 345, S.gradient("#f6efff", "#eadfff"), None, 0, 0)]
for x in range(0, 670, 40):
    for y in range(0, 220, 40):
        bg.append(S.circle(x + 20 + (y // 40 % 2) * 20, y + 20, 3, "white", None, 0, 0.7))
bg += [S.rect(0, 210, 670, 135, "#f3e6d3", None, 0, 0), S.rect(0, 204, 670, 14, "wood", "outline", 3, 0),
       S.rect(60, 228, 550, 110, "white", "outline", 3, 24), S.rect(80, 244, 510, 80, S.lighter("pink", 0.7), None, 0, 16)]
png("bg/bg", 670, 345, bg)


# ---- the paw, its dirt, the nails and their overlays ----
# the paw seen from above, fingers down: three toes where the nails sit
TOES = [(25, 160, 22), (100, 200, 25), (175, 162, 22)]
png("paws/paw", 235, 190, [S.ellipse(117.5, 100, 100, 75, "shadow", None, 0, 0.1)])
paw = [S.circle(x, y, r, PAW, "outline", 4) for x, y, r in TOES]
paw += [S.path("M 30 0 L 30 60 Q 20 120 40 150 Q 100 200 160 150 Q 180 120 170 60 L 170 0 Z", PAW, "outline", 4)]
paw += [S.circle(x, y, r - 2, PAW, None, 0) for x, y, r in TOES]
for n, fur in _pet.fur_colours().items():
    png("paws/paw%d" % n, 200, 230, _pet.in_fur(paw, fur, (PAW,)))
# the pads lie over the paw in a picture of their own: the fur slider turns the paw, never them
png("paws/paw_pads", 200, 230, [S.ellipse(100, 120, 32, 24, "pink", "outline", 3)] +
    [S.ellipse(x, y, 10, 9, "pink", None, 0) for x, y, r in TOES])
for n in (1, 2):
    spots = ((70, 60), (130, 100), (50, 140), (140, 40)) if n == 1 else ((120, 70), (80, 105), (150, 140), (100, 170))
    png("paws/paw_dirt%d" % n, 200, 230, [S.ellipse(x, y, 16, 11, "#a57a4a", None, 0, 0.75) for x, y in spots])

NAIL = "M 4 2 L 4 24 Q 4 40 16.5 40 Q 29 40 29 24 L 29 2 Z"
png("nails/nail", 33, 60, [S.path(NAIL, "#ffe9ef", "outline", 2)])
png("nails/nail_long", 33, 60, [S.path("M 4 2 L 4 36 Q 16.5 62 29 36 L 29 2 Z", "#ffe9ef", "outline", 2)])
png("nails/nail_shine", 33, 60, [S.rect(8, 12, 5, 18, "white", None, 0, 2.5, 0.7)])
png("nails/cuticle", 33, 60, [S.path("M 4 8 Q 16.5 20 29 8 L 29 2 L 4 2 Z", "#f6b8c6", None, 0, 0.9)])
for n in range(1, 5):
    spots = [(10 + (n * 7 + i * 9) % 14, 10 + (n * 5 + i * 13) % 24) for i in range(3)]
    png("nails/dirt%d" % n, 33, 60, [S.ellipse(x, y, 5, 4, "#a57a4a", None, 0, 0.8) for x, y in spots])
for n, c in enumerate(POLISH, 1):
    png("nails/polish%d" % n, 33, 60, [S.path("M 6 4 L 6 24 Q 6 37 16.5 37 Q 27 37 27 24 L 27 4 Z", c, None, 0)])
for n, c in enumerate(GLITTER, 1):
    png("nails/glitter%d" % n, 33, 60, [S.circle(8 + (i * 7) % 18, 8 + (i * 11) % 28, 1.6, c if i % 3 else "white", None, 0) for i in range(16)])
png("ui/arrow_left", 45, 45, [S.circle(22.5, 22.5, 20, "sky", "outline", 3), S.path("M 27 12 L 15 22.5 L 27 33", None, "white", 5)])
png("ui/arrow_right", 45, 45, [S.circle(22.5, 22.5, 20, "sky", "outline", 3), S.path("M 18 12 L 30 22.5 L 18 33", None, "white", 5)])
png("ui/tick", 45, 45, [S.circle(22.5, 22.5, 20, "green", "outline", 3), S.path("M 12 23 L 20 31 L 34 14", None, "white", 5)])


# ---- step 1: soap, liquid soap, cotton pads and sticks ----
png("step1/soap_bg", 108, 83, [S.ellipse(54, 50, 50, 26, "white", "outline", 3), S.ellipse(54, 47, 38, 16, S.lighter("sky", 0.5), None, 0)])
png("step1/soap", 97, 78, [S.rect(14, 34, 69, 36, "pink", "outline", 3, 16), S.rect(24, 40, 30, 8, "white", None, 0, 4, 0.5)] +
    [S.circle(x, y, r, "white", "sky", 1.5, 0.9) for x, y, r in ((30, 28, 9), (50, 22, 11), (70, 28, 8), (60, 12, 6))])
png("step1/liquid_soap_shadow", 115, 70, shade(115, 70))


def soap_bottle(tilt):
    body = [S.rect(14, 48, 54, 70, "mint", "outline", 3, 14), S.rect(24, 64, 34, 34, "white", "outline", 2, 6), icon("BUBBLES", 41, 81, 24),
            S.rect(32, 30, 18, 20, "white", "outline", 3, 4)]
    # The pump is placed in code over the straight bottle's collar (41, 30): the angled bottle leans about
    # that point, so the collar stays under the pump's stem; the lean is what the picture's width leaves the base.
    return [S.group(body, "rotate(%g 41 30)" % tilt)]


png("step1/liquid_soap_bottle_straight", 81, 121, soap_bottle(0))
png("step1/liquid_soap_bottle_angled", 81, 121, soap_bottle(-5))
png("step1/liquid_soap_bottle_fg", 81, 121, [S.rect(20, 54, 10, 56, "white", None, 0, 5, 0.35)])
# The pump: its stem (over the neck, whose middle is 41 across) and its head with the spout to the left. The
# spout's opening is at (11, 12.5), the pump's origin where the code has it work.
png("step1/liquid_soap_push", 70, 41, [S.rect(38.5, 14.5, 10, 25.5, "white", "outline", 2.5, 3),
                                       S.path("M 11 16.5 L 11 8.5 L 57 8.5 Q 65 8.5 65 16.5 L 63 20.5 L 57 16.5 Z", "white", "outline", 2.5)])
png("step1/cotton_pad_box_bg", 97, 110, [S.rect(6, 20, 85, 86, S.darker("sky", 0.2), "outline", 3, 10)])
png("step1/cotton_pad_box_fg", 97, 110, [S.path("M 4 50 L 93 50 L 93 96 Q 93 108 81 108 L 16 108 Q 4 108 4 96 Z", "sky", "outline", 3),
                                         icon("BLOSSOM", 48.5, 80, 28)])
png("step1/cotton_pad", 80, 75, [S.ellipse(40, 37.5, 36, 33, "white", "outline", 2.5), S.ellipse(40, 37.5, 26, 23, "#f6f1f7", None, 0)])
png("step1/cotton_pad_dirt", 80, 75, [S.ellipse(x, y, 9, 7, "#a57a4a", None, 0, 0.7) for x, y in ((30, 30), (50, 44), (42, 24))])
png("step1/cotton_stick_bg", 155, 118, [S.path("M 10 40 L 145 40 L 138 112 L 17 112 Z", "pink", "outline", 3), S.rect(6, 34, 143, 12, S.darker("pink", 0.1), "outline", 3, 6)])
png("step1/cotton_stick_shadow", 128, 25, shade(128, 25))
for n, c in enumerate(("sky", "pink", "mint"), 1):
    png("step1/cotton_stick%d" % n, 128, 25, [S.rect(14, 10, 100, 5, c, "outline", 1.5, 2.5), S.ellipse(11, 12.5, 10, 7, "white", "outline", 2),
                                             S.ellipse(117, 12.5, 10, 7, "white", "outline", 2)])
png("step1/cotton_stick_dirt", 23, 25, [S.ellipse(11.5, 12.5, 7, 5, "#a57a4a", None, 0, 0.75)])


# ---- step 2: file, cuticle tool, polisher ----
TOOLS = {1: (50, 160), 2: (33, 130), 3: (50, 150)}


def care_tool(n, w, h):
    if n == 1:
        # the emery board at the tip (it files 43 and 63 points above the middle), a steel neck, the handle
        return [S.rect(w / 2 - 3.5, 50, 7, 56, CHROME, "outline", 2, 3), S.rect(w / 2 - 9, 100, 18, 56, "lilac", "outline", 2.5, 6),
                S.rect(w / 2 - 9, 4, 18, 54, "pink", "outline", 2.5, 9)] + \
            [S.line(w / 2 - 5, y, w / 2 + 5, y, S.darker("pink", 0.2), 1.2) for y in range(12, 54, 6)]
    if n == 2:
        return [S.rect(w / 2 - 5, 30, 10, h - 34, CHROME, "outline", 2.5, 4), S.path("M %g 30 L %g 6 L %g 30 Z" % (w / 2 - 5, w / 2 + 6, w / 2 + 5), CHROME, "outline", 2),
                S.rect(w / 2 - 6, h * 0.5, 12, h * 0.4, "mint", "outline", 2, 5)]
    # a buffer block: it buffs along its whole length (40 above, at and 40 below its middle)
    return [S.rect(7, 6, w - 14, h - 12, "sky", "outline", 2.5, 12), S.rect(11, 10, w - 22, h - 20, S.lighter("sky", 0.5), None, 0, 9)] + \
        [S.rect(15, y, 4, 16, "white", None, 0, 2, 0.7) for y in (22, 62, 102)]


for n, (w, h) in TOOLS.items():
    png("step2/tool%d" % n, w, h, care_tool(n, w, h))
    png("step2/tool%d_shadow" % n, w, h, [S.group(care_tool(n, w, h), "translate(3 4)", 0.0)] + [S.rect(w / 2 - 8 + 3, 10, 16, h - 14, "shadow", None, 0, 8, 0.2)])


# ---- step 3: polish bottles, brushes and drops ----
png("step3/polish_shadow", 65, 50, shade(65, 50))
for n, c in enumerate(POLISH, 1):
    png("step3/bottle%d_back" % n, 75, 113, [S.rect(10, 50, 55, 60, S.darker(c, 0.2), "outline", 3, 16)])
    png("step3/bottle%d_front" % n, 75, 113, [S.rect(10, 50, 55, 60, c, "outline", 3, 16), S.rect(18, 58, 9, 40, "white", None, 0, 4.5, 0.4),
                                              S.rect(26, 42, 23, 10, "white", "outline", 2.5, 3)])
    png("step3/polish_top%d" % n, 43, 69, [S.rect(10, 4, 23, 62, "ink", "outline", 2.5, 6), S.rect(14, 8, 5, 50, "white", None, 0, 2.5, 0.3)])
    # the bristles' tip ends 2 points below where the brush paints, 102 down the picture
    png("step3/polish_top_brush%d" % n, 43, 110, [S.rect(10, 4, 23, 50, "ink", "outline", 2.5, 6), S.rect(19, 52, 5, 36, "stone", "outline", 1.5, 2),
                                                   S.path("M 16 86 L 27 86 L 25 100 Q 21.5 104 18 100 Z", c, "outline", 2)])
    png("step3/particle%d" % n, 20, 20, [S.path("M 10 2 Q 3 11 5 14 Q 10 19 15 14 Q 17 11 10 2 Z", c, "outline", 1.2)])


# ---- step 4: glitter bottles, sticker packs ----
png("step4/bottle_shadow", 50, 35, shade(50, 35))
# The bottle stands 5 points left of the picture's middle, so that its shaker cap, where the glitter comes
# out, is at the point (21.5, 8) the code pours from.
png("step4/bottle", 53, 73, [S.rect(3, 20, 37, 50, "white", "outline", 3, 10, 0.35), S.rect(11, 5, 21, 17, "violet", "outline", 2.5, 4)] +
    [S.circle(x, 9, 1.3, "white", None, 0) for x in (16.5, 21.5, 26.5)] + [S.rect(7, 26, 6, 36, "white", None, 0, 3, 0.6)])
for n, c in enumerate(GLITTER, 1):
    png("step4/bottle_glitter%d" % n, 36, 66, [S.rect(0, 4, 26, 58, c, None, 0, 8, 0.8)] +
        [S.circle(4 + (i * 7) % 18, 10 + (i * 13) % 48, 1.5, "white", None, 0) for i in range(14)])
    png("step4/particle%d" % n, 35, 35, [S.polygon([(17.5 + (12 if i % 2 == 0 else 4) * math.sin(i * math.pi / 4),
                                                    17.5 - (12 if i % 2 == 0 else 4) * math.cos(i * math.pi / 4)) for i in range(8)], c, "white", 1)])
png("step4/pack_shadow", 75, 23, shade(75, 23))
png("step4/pack_back", 75, 88, [S.rect(4, 4, 67, 80, "white", "outline", 3, 10), S.rect(10, 10, 55, 68, S.lighter("lilac", 0.6), None, 0, 6)])
for n, what in enumerate(STICKERS, 1):
    w, h = STICKER_SIZES[n - 1]
    png("step4/decoration%d" % n, w, h, [icon(what, w / 2, h / 2, min(w, h))])
    png("step4/decoration%d_bg" % n, 25, 25, [S.circle(12.5, 12.5, 11, "white", "stone", 1.5, 0.9)])
    png("step4/pack_top%d" % n, 75, 25, [S.rect(4, 3, 67, 19, ("pink", "sky", "mint", "sun")[n - 1], "outline", 2.5, 8), icon(what, 37.5, 12.5, 15)])
