"""The spa's face care room: its wall, the tulips, the cup of tools, the cream
jars with their brushes and drops (one drawing in each cream's colour), the
jade roller, the cotton pad, the fruit bowl and plate, and the sparkle the
room's treatments leave. Sizes are those the room's code draws them at."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

F = "images/spa/face_scene/"
# each cream, its colour and its jar's size (back and front share it)
CREAMS = {"chocholate": ("#8a5634", 86, 74), "green": ("#9ad67a", 83, 79), "honey": ("#f5c04a", 95, 85),
          "red": ("#f06a6a", 97, 82), "white": ("#fbf7f2", 83, 77)}
JADE = "#8fd9b0"


png = S.picture
icon = S.emoji_at


bg = [S.rect(0, 0, 704, 360, S.gradient("#fff3f8", "#ffe3ee"), None, 0, 0), S.rect(0, 250, 704, 110, "#f7d6e4", None, 0, 0),
      S.rect(0, 244, 704, 10, "white", "outline", 2, 0)]
for x in range(0, 704, 44):
    bg.append(S.rect(x + 18, 0, 8, 244, "white", None, 0, 0, 0.35))
bg += [S.rect(480, 40, 140, 110, "wood", "outline", 3, 8), S.rect(490, 50, 120, 90, "#eaf8ff", None, 0, 4), icon("LOTION BOTTLE", 550, 95, 54)]
png(F + "bg_bg", 704, 360, bg)
png(F + "tulips", 120, 395, [S.path("M 30 320 L 90 320 L 82 392 L 38 392 Z", "sky", "outline", 4), S.path("M 60 320 Q 50 200 40 110 M 60 320 Q 70 200 86 90 M 60 320 Q 60 220 62 150", None, "leaf", 5),
                             S.path("M 56 310 Q 20 260 18 220 Q 46 240 60 300 Z", "green", "outline", 3)] +
    [icon("TULIP", x, y, 48) for x, y in ((40, 100), (86, 82), (62, 140))])


def cup(c, part):
    if part == "rear":
        return [S.ellipse(39, 18, 30, 8, S.darker(c, 0.25), "outline", 3)]
    return [S.path("M 9 18 L 16 80 Q 39 88 62 80 L 69 18 Q 39 28 9 18 Z", c, "outline", 3), S.rect(20, 28, 6, 44, "white", None, 0, 3, 0.4)]


png(F + "cup_purple_front", 78, 88, cup("lilac", "front"))
png(F + "cup_purple_rear", 78, 88, cup("lilac", "rear"))
png(F + "tool_shadow_purple", 120, 35, [S.ellipse(60, 17.5, 58, 15, "#c7a6ff", None, 0, 0.35)])

for kind, (c, w, h) in CREAMS.items():
    png(F + "mask_%s_back" % kind, w, h, [S.ellipse(w / 2, h * 0.32, w / 2 - 6, h * 0.14, S.darker(c, 0.15), "outline", 2.5)])
    png(F + "mask_%s_front" % kind, w, h, [S.path("M 6 %g L 10 %g Q %g %g %g %g L %g %g Q %g %g 6 %g Z" % (
        h * 0.32, h * 0.9, w / 2, h * 1.0, w - 10, h * 0.9, w - 6, h * 0.32, w / 2, h * 0.5, h * 0.32), "white", "outline", 3),
        S.path("M 6 %g Q %g %g %g %g L %g %g Q %g %g 6 %g Z" % (h * 0.32, w / 2, h * 0.5, w - 6, h * 0.32, w - 7, h * 0.45, w / 2, h * 0.62, h * 0.45), c, None, 0),
        S.rect(w * 0.3, h * 0.62, w * 0.4, h * 0.18, c, "outline", 1.5, 4)])
    # the bristles at the bottom, dipped in the jar's cream, where the brush paints; the handle stands out of the jar
    png(F + "mask_brush_" + kind, 31, 95, [S.rect(12, 3, 7, 60, "wood", "outline", 2, 3), S.rect(10.5, 61, 10, 10, "#dfe4ec", "outline", 2, 2),
                                           S.path("M 8 69 L 6 89 Q 15.5 95 25 89 L 23 69 Z", "white", "outline", 2),
                                           S.path("M 6.5 85 Q 15.5 92 24.5 85 L 25 89 Q 15.5 95 6 89 Z", c, None, 0)])
    png(F + "mask_%s_particle" % kind, 28, 25, [S.path("M 4 14 Q 4 4 14 4 Q 24 4 24 14 Q 24 22 14 22 Q 4 22 4 14 Z", c, "outline", 1.5),
                                               S.circle(10, 10, 2.5, "white", None, 0, 0.6)])

# the jade roller: its drum (masked to the round stone, its texture scrolling), light and shade, and the handle
png(F + "tool_roller_bg", 44, 28, [S.rect(2, 2, 40, 24, JADE, "outline", 2.5, 11)])
png(F + "tool_roller_mask", 44, 28, [S.rect(-1, -1, 46, 30, "#000000", None, 0, 0), S.rect(3, 3, 38, 22, "#ffffff", None, 0, 10)])
png(F + "tool_roller_parallax", 44, 28, [S.rect(0, 0, 44, 28, JADE, None, 0, 0), S.path("M 0 6 Q 22 0 44 6 M 0 20 Q 22 14 44 20", None, S.darker(JADE, 0.12), 3),
                                         S.circle(12, 13, 2, S.lighter(JADE, 0.4), None, 0), S.circle(32, 9, 1.5, S.lighter(JADE, 0.4), None, 0)])
png(F + "tool_roller_add", 44, 28, [S.rect(6, 5, 32, 6, "white", None, 0, 3, 0.6)])
png(F + "tool_roller_multiply", 44, 28, [S.rect(0, 0, 44, 28, "white", None, 0, 0), S.rect(3, 16, 38, 9, "#cfc6d8", None, 0, 6)])
png(F + "tool_roller_handle", 52, 120, [S.path("M 6 28 L 6 8 Q 6 3 11 3 L 41 3 Q 46 3 46 8 L 46 28", None, "outline", 5),
                                        S.path("M 6 28 L 6 8 Q 6 3 11 3 L 41 3 Q 46 3 46 8 L 46 28", None, "#dfe4ec", 2.5),
                                        S.rect(21, 2, 10, 114, JADE, "outline", 2.5, 5), S.rect(23.5, 10, 3, 90, "white", None, 0, 1.5, 0.5)])
png(F + "cotton_pad", 76, 46, [S.ellipse(38, 23, 34, 19, "white", "outline", 2.5), S.ellipse(38, 23, 24, 12, "#f6f1f7", None, 0)] +
    [S.circle(22 + (i % 5) * 8, 18 + (i // 5) * 10, 1, "stone", None, 0) for i in range(10)])
png(F + "friut_plate", 140, 65, [S.ellipse(70, 36, 66, 24, "white", "outline", 3), S.ellipse(70, 34, 50, 15, S.lighter("sky", 0.6), None, 0)])
png(F + "fruit", 105, 51, [S.path("M 4 10 Q 52.5 24 101 10 Q 96 48 52.5 48 Q 9 48 4 10 Z", "wood", "outline", 3),
                           S.path("M 14 20 Q 52.5 30 91 20", None, "wood_dark", 2)])
png(F + "fruit_top", 130, 80, [icon("GREEN APPLE", 36, 48, 40), icon("LEMON", 66, 40, 40), icon("KIWIFRUIT", 96, 48, 40), icon("STRAWBERRY", 52, 60, 30),
                               icon("CUCUMBER", 84, 62, 30)])

# the sparkle's sheet: eight frames of 48 x 48 in two rows of four, a star that grows, shines and fades


def sparkle(k):
    t = (k + 1) / 8
    r = 22 * (0.3 + 0.7 * (1 - abs(t - 0.55) * 1.6))
    a = 1 - max(0, t - 0.6) * 2
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.3
        ang = 3.14159265 / 4 * i
        pts.append((24 + rr * math.sin(ang), 24 - rr * math.cos(ang)))
    return [S.circle(24, 24, r * 0.6, "#fff6c2", None, 0, 0.4 * a), S.polygon(pts, "#fff6c2", "white", 1.5, a)]


png("images/spa/particles/sparkle_sparkle", 192, 96, [S.group(sparkle(k), "translate(%d %d)" % ((k % 4) * 48, (k // 4) * 48)) for k in range(8)])
png("images/spa/particles/spray_cloud", 49, 49, [S.circle(24.5, 24.5, 22, "white", None, 0, 0.35), S.circle(18, 20, 11, "white", None, 0, 0.5),
                                                 S.circle(31, 28, 12, "white", None, 0, 0.45)])

# What a cotton pad takes off the face: a smudge in each mask's colour.
for name, c in (("chocholate", "#7a4a2a"), ("white", "#e9e3ee"), ("honey", "#f2b33d"), ("green", "#7cc36b"), ("red", "#e8606a")):
    png(F + "cotton_pad_" + name, 76, 46, [S.path("M 18 22 Q 22 10 38 12 Q 56 10 58 22 Q 58 34 40 34 Q 20 36 18 22 Z", c, None, 0, 0.75),
                                           S.circle(28, 18, 3, c, None, 0, 0.6), S.circle(50, 28, 2.5, c, None, 0, 0.6)])
