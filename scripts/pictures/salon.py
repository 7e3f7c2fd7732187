"""The hair salon: its wall, floor and lights, the tables, shelves, closets and
towels, the washing chair with its pipe and water, the hairstyle chair and the
style screen, the makeup table with its mirror and bulbs, the fur-colour
machine, the blush palette and brushes, the tissues, the shampoos, sprays,
hair elastics, clips and bands, the eyelashes, the tools and the broom. Every
colour variant is one drawing with a colour. Masks are white on black: white
where the masked picture shows. Sizes are those the salon's code draws them at."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402

H = "images/hairdresser/"
WALL_TOP, WALL_BOTTOM = "#ffe6f0", "#ffd0e2"
TABLE, TABLE_TOP = "#f7f1fa", "#c7a6ff"
CHROME = "#dfe4ec"


def png(rel, w, h, body, hd=True):
    S.picture(H + rel, w, h, body, hd)


def mask(rel, w, h, shapes):
    S.mask_picture(H + rel, w, h, shapes)


def shade(w, h, alpha=0.22):
    """A soft oval shadow filling w x h."""
    return [S.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", None, 0, alpha * 0.6),
            S.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 3, "shadow", None, 0, alpha)]


def sheet(rel, fw, fh, frames):
    png(rel, fw * len(frames), fh, [S.group(f, "translate(%g 0)" % (i * fw)) for i, f in enumerate(frames)])
icon = S.emoji_at


# ---- the masks (kept at their sizes and shapes) ----
# The style screen's 100 x 130 list window, centred in its 108 x 138 picture.
mask("hairstyle_screen_mask", 108, 138, [S.rect(4, 4, 100, 130, "#ffffff", None, 0, 10)])
# The mirror's oval glass above the makeup table.
mask("makeup_table_mask", 124, 154, [S.ellipse(62, 77, 58, 72, "#ffffff", None, 0)])
# The colour sliders' rounded track, upright (the slider turns it a quarter).
mask("color_slider/slider_edge_mask", 16, 140, [S.rect(2, 2, 12, 136, "#ffffff", None, 0, 6)])
mask("color_slider/skin_machine_slider_mask", 15, 167, [S.rect(2, 2, 11, 163, "#ffffff", None, 0, 5.5)])

# The mirror's wooden frame round its glass (the glass itself stays clear, so
# the reflection shows through), and the faint light laid over the glass.
GX, GY = 131, 98.5
png("makeup_table_front", 184, 171, [
    S.path("M %g %g a 67 81 0 1 0 0.01 0 Z M %g %g a 58 72 0 1 1 -0.01 0 Z" % (GX, GY - 81, GX, GY - 72),
           "#b07a4a", "#6e4526", 3),
    S.path("M %g %g a 62 76 0 0 0 -50 40" % (GX, GY - 76), None, S.lighter("#b07a4a", 0.4), 2)])
glass_clip = '<clipPath id="glass"><ellipse cx="%g" cy="%g" rx="58" ry="72"/></clipPath>' % (GX, GY)
png("makeup_table_front_addmode", 184, 171, [
    "<defs>%s</defs>" % glass_clip,
    '<g clip-path="url(#glass)">',
    S.polygon([(82, 65.5), (112, 15.5), (137, 15.5), (107, 65.5)], "white", None, 0, 0.18),
    S.polygon([(122, 145.5), (152, 95.5), (164, 95.5), (134, 145.5)], "white", None, 0, 0.12), "</g>"])
png("color_slider/slider_edge_multiply", 16, 140, [S.rect(1.5, 1.5, 13, 137, None, "outline", 2.5, 6.5),
                                                   S.rect(3.5, 3.5, 9, 133, None, "#c9b8d0", 1.5, 4.5)])
png("color_slider/skin_machine_slider_multiply", 15, 167, [S.rect(1.5, 1.5, 12, 164, None, "outline", 2.5, 6),
                                                           S.rect(3.5, 3.5, 8, 160, None, "#c9b8d0", 1.5, 4)])
png("color_slider/hairdresser_button", 21, 21, [S.circle(10.5, 11, 8.5, "white", "outline", 2.5),
                                                S.circle(10.5, 11, 4, "pink", None, 0)])


# ---- the room: wall, edge, back wall and floor ----
W = 2204
wall = [S.rect(0, 0, W, 227, S.gradient(WALL_TOP, WALL_BOTTOM), None, 0, 0)]
for x in range(0, W, 48):
    wall.append(S.rect(x + 20, 0, 8, 227, "white", None, 0, 0, 0.22))
png("wall_gradient", W, 227, wall)
png("wall_edge", W, 22, [S.rect(-3, 2, W + 6, 12, "white", "outline", 2, 0), S.rect(-3, 14, W + 6, 7, "#f5c6d8", "outline", 2, 0)])
# the back wall's big arched window onto the street, with a striped awning
bg = [S.rect(0, 0, 332, 227, WALL_BOTTOM, None, 0, 0),
      S.path("M 46 220 L 46 90 Q 46 22 166 22 Q 286 22 286 90 L 286 220 Z", "white", "outline", 4),
      S.path("M 60 214 L 60 94 Q 60 36 166 36 Q 272 36 272 94 L 272 214 Z", S.gradient("#bfe8ff", "#eaf7ff"), "outline", 2.5),
      S.ellipse(110, 86, 22, 8, "white", None, 0), S.ellipse(214, 112, 28, 9, "white", None, 0),
      S.line(166, 36, 166, 214, "white", 6), S.line(60, 130, 272, 130, "white", 6),
      S.line(166, 36, 166, 214, "outline", 1.5), S.line(60, 130, 272, 130, "outline", 1.5)]
for k in range(7):
    x = 36 + k * 37.1
    bg.append(S.path("M %g 8 L %g 8 L %g 34 Q %g 42 %g 34 Z" % (x, x + 37.1, x + 37.1, x + 18.5, x),
                     "rose" if k % 2 == 0 else "white", "outline", 2))
png("hairdresser_background", 332, 227, bg)
floor = [S.rect(0, 0, W, 128, "#fbe3d3", None, 0, 0)]
for x in range(0, W, 64):
    for y in range(0, 128, 64):
        if (x // 64 + y // 64) % 2 == 0:
            floor.append(S.rect(x, y, 64, 64, "#f3cdb8", None, 0, 0))
floor.append(S.rect(0, 0, W, 6, "shadow", None, 0, 0, 0.12))
png("hairdresser_floor_pattern", W, 128, floor)

# hanging lights: three shades of one lamp
for n, c in ((1, "pink"), (2, "sky"), (3, "lemon")):
    png("hairdresser_light%d" % n, 65, 128, [S.line(32.5, 0, 32.5, 78, "outline", 2.5),
                                             S.path("M 12 108 Q 12 78 32.5 78 Q 53 78 53 108 Z", c, "outline", 3),
                                             S.rect(6, 104, 53, 10, S.darker(c, 0.12), "outline", 2.5, 5),
                                             S.circle(32.5, 118, 7, "#fff6c2", "outline", 2)])
png("hairdresser_light_shine", 90, 90, [S.circle(45, 45, 43, "#fff6c2", None, 0, 0.25), S.circle(45, 45, 28, "#fff6c2", None, 0, 0.35),
                                        S.circle(45, 45, 14, "white", None, 0, 0.5)])


# ---- tables, shelves, towels, bouquet and perfume ----
def table(w, h=148):
    return [S.rect(3, 4, w - 6, 20, TABLE_TOP, "outline", 3, 8), S.rect(10, 22, w - 20, h - 30, TABLE, "outline", 3, 8),
            S.rect(18, 32, (w - 44) / 2, h - 52, S.lighter("lilac", 0.55), "outline", 2, 6),
            S.rect(26 + (w - 44) / 2, 32, (w - 44) / 2, h - 52, S.lighter("lilac", 0.55), "outline", 2, 6),
            S.circle(w / 2 - 14, 80, 4, "sun", "outline", 1.5), S.circle(w / 2 + 14, 80, 4, "sun", "outline", 1.5),
            S.rect(14, h - 10, 16, 8, "wood_dark", "outline", 2, 3), S.rect(w - 30, h - 10, 16, 8, "wood_dark", "outline", 2, 3)]


for name, w in (("small", 165), ("bigger", 263), ("big", 217)):
    png("hairdresser_table_" + name, w, 148, table(w))
png("basic_shadow_table", 31, 15, shade(31, 15))
for name, w, h in (("big", 152, 39), ("left", 93, 50), ("right", 93, 50)):
    sh = [S.rect(2, 4, w - 4, 12, "wood", "outline", 2.5, 5)]
    bx = (10, w - 22) if name != "big" else (18, w / 2 - 6, w - 30)
    for x in bx:
        sh.append(S.path("M %g 16 L %g %g L %g 16 Z" % (x, x, min(h - 3, 40), x + 12), "wood_dark", "outline", 2))
    png("hairdresser_shelf_" + name, w, h, sh)
png("hairdresser_towel1", 57, 103, [S.rect(6, 4, 45, 96, "sky", "outline", 3, 8), S.rect(6, 78, 45, 10, "white", "outline", 2, 0),
                                     S.rect(6, 4, 45, 12, S.darker("sky", 0.1), "outline", 2.5, 6)])
png("hairdresser_towel2", 57, 103, [S.rect(8, 8, 45, 92, "shadow", None, 0, 8, 0.2)])
png("hairdresser_towel3", 54, 10, [S.rect(2, 2, 50, 6, CHROME, "outline", 2, 3)])
png("hairdresser_towel4", 54, 10, [S.rect(2, 3, 50, 6, "shadow", None, 0, 3, 0.2)])
png("hairdresser_towel5", 30, 6, [S.rect(1, 1, 28, 4, "shadow", None, 0, 2, 0.2)])
png("hairdresser_bouquet", 100, 122, [S.path("M 30 84 L 70 84 L 64 120 L 36 120 Z", "sky", "outline", 3),
                                      S.line(50, 84, 40, 40, "leaf", 3), S.line(50, 84, 62, 36, "leaf", 3),
                                      icon("TULIP", 30, 34, 34), icon("HIBISCUS", 68, 28, 36), icon("CHERRY BLOSSOM", 50, 56, 30),
                                      icon("BLOSSOM", 22, 62, 26), icon("ROSE", 78, 60, 28)])
png("hairdresser_parfume", 53, 63, [S.rect(8, 22, 37, 38, "pink", "outline", 3, 12), S.rect(20, 12, 13, 12, "sun", "outline", 2.5, 3),
                                     S.circle(26.5, 9, 6, "rose", "outline", 2.5), S.rect(14, 28, 8, 22, "white", None, 0, 4, 0.45),
                                     S.path("M 38 8 Q 48 4 48 14", None, "outline", 2)])


# ---- closets: a tall one and a small one, each with a back, two doors and a shelf front ----
def closet(tag, h, front_h):
    png(tag + "hairdresser_closet_back", 112, h, [S.rect(3, 3, 106, h - 6, "#f0e4f7", "outline", 3, 8),
                                                  S.rect(10, 10, 92, h - 20, "#e2d0ee", None, 0, 5)])
    png(tag + "hairdresser_closet_door1", 112, h, [S.rect(3, 3, 106, h - 6, "lilac", "outline", 3, 8),
                                                   S.rect(13, 13, 86, h - 26, S.lighter("lilac", 0.3), "outline", 2, 6),
                                                   S.circle(88, h / 2, 5, "sun", "outline", 2)])
    png(tag + "hairdresser_closet_door2", 112, h, [S.path("M 3 3 L 22 12 L 22 %g L 3 %g Z" % (h - 12, h - 3), "lilac", "outline", 3),
                                                   S.path("M 91 3 L 109 3 L 109 %g L 91 %g Z" % (h - 3, h - 3), S.darker("lilac", 0.1), "outline", 3)])
    png(tag + "hairdresser_closet_front", 112, front_h, [S.rect(3, 2, 106, front_h - 4, "lilac", "outline", 3, 6),
                                                         S.rect(12, 10, 88, front_h - 22, S.lighter("lilac", 0.3), "outline", 2, 4),
                                                         S.circle(56, front_h / 2 - 2, 4, "sun", "outline", 1.5)])


closet("", 302, 66)
closet("small_", 147, 46)


# ---- the washing chair, its pipe and water ----
png("washing_chair_back", 171, 248, [S.path("M 40 150 L 40 70 Q 40 24 86 24 Q 132 24 132 70 L 132 150 Z", "mint", "outline", 3.5),
                                     S.path("M 30 120 Q 30 92 86 92 Q 142 92 142 120 L 142 150 L 30 150 Z", "white", "outline", 3),
                                     S.ellipse(86, 112, 48, 14, S.lighter("sky", 0.3), "outline", 2.5)])
png("washing_chair_front", 171, 248, [S.rect(18, 150, 135, 34, "mint", "outline", 3.5, 16),
                                      S.rect(28, 182, 115, 24, S.darker("mint", 0.12), "outline", 3, 8),
                                      S.rect(72, 204, 26, 32, CHROME, "outline", 3, 5), S.rect(44, 232, 82, 12, CHROME, "outline", 3, 6),
                                      S.rect(26, 158, 50, 8, "white", None, 0, 4, 0.4)])
png("washing_chair_pipe", 26, 26, [S.circle(13, 13, 10, CHROME, "outline", 2.5), S.circle(13, 13, 4, "grey", None, 0)])
for state, turn in (("closed", 0), ("open", -35)):
    png("washing_chair_pipe_" + state, 60, 50, [S.path("M 8 44 L 8 22 Q 8 8 22 8 L 40 8", None, "outline", 9),
                                                S.path("M 8 44 L 8 22 Q 8 8 22 8 L 40 8", None, CHROME, 5),
                                                S.rect(38, 2, 16, 14, CHROME, "outline", 2.5, 4),
                                                S.group(S.rect(42, 14, 24, 7, "red" if state == "closed" else "green", "outline", 2, 3),
                                                        "rotate(%g 44 17)" % turn)])
png("washing_chair_water", 96, 41, [S.path("M 6 4 Q 48 0 90 4 Q 92 34 48 38 Q 4 34 6 4 Z", "sky", "outline", 2, 0.75),
                                    S.ellipse(48, 10, 36, 5, "white", None, 0, 0.6)])


def water_frame(k):
    drops = []
    for i in range(5):
        x = 8 + i * 10
        y = (k * 9 + i * 7) % 36
        drops.append(S.path("M %g %g q -4 6 0 8 q 4 -2 0 -8 Z" % (x, y - 4), "sky", "navy", 1))
    return drops


sheet("water_hair/water_hair", 54, 36, [water_frame(k) for k in range(4)])


# ---- the hairstyle chair, the style maker and its screen ----
# The seat takes a tap where the chair's tap area lies, 29 to 129 across and 5 to 95 down in this
# picture: the back, the cushion and the arms are drawn inside it, the pedestal and its foot below.
png("hairstyle_chair", 158, 149, [S.rect(34, 8, 90, 72, "rose", "outline", 3.5, 22), S.rect(43, 17, 72, 54, S.lighter("rose", 0.25), None, 0, 16),
                                  S.rect(32, 66, 94, 28, "rose", "outline", 3.5, 12), S.rect(26, 56, 18, 38, S.darker("rose", 0.1), "outline", 3, 9),
                                  S.rect(114, 56, 18, 38, S.darker("rose", 0.1), "outline", 3, 9),
                                  S.rect(70, 92, 18, 42, CHROME, "outline", 3, 4), S.ellipse(79, 138, 46, 8, CHROME, "outline", 3)])
png("hairdresser_chair", 72, 90, [S.rect(12, 4, 48, 44, "pink", "outline", 3, 14), S.rect(6, 44, 60, 16, "pink", "outline", 3, 8),
                                  S.rect(30, 58, 12, 20, CHROME, "outline", 2.5, 3), S.ellipse(36, 82, 24, 5, CHROME, "outline", 2.5)])
png("hairstyle_maker_back", 127, 231, [S.rect(8, 6, 111, 150, "#f0e4f7", "outline", 3.5, 16), S.rect(52, 150, 22, 60, CHROME, "outline", 3, 4),
                                       S.ellipse(63, 216, 44, 10, CHROME, "outline", 3)])
# The hood's front: a dome that, lowered, covers the head down to the brow, its rim with the three lights.
png("hairstyle_maker_front", 127, 231, [S.path("M 8 134 L 8 48 Q 8 6 63.5 6 Q 119 6 119 48 L 119 134 Z", "violet", "outline", 3),
                                        S.path("M 22 120 L 22 52 Q 22 20 50 16", None, S.lighter("violet", 0.35), 5),
                                        S.rect(4, 128, 119, 24, S.darker("violet", 0.12), "outline", 3, 12),
                                        S.circle(40, 140, 4, "sun", None, 0), S.circle(63, 140, 4, "mint", None, 0), S.circle(86, 140, 4, "pink", None, 0)])
png("hairstyle_screen", 120, 167, [S.path("M 4 16 Q 4 4 16 4 L 104 4 Q 116 4 116 16 L 116 151 Q 116 163 104 163 L 16 163 Q 4 163 4 151 Z "
                                          "M 10 18.5 L 10 148.5 L 110 148.5 L 110 18.5 Z", "lilac", "outline", 3),
                                   S.rect(44, 6, 32, 8, S.darker("lilac", 0.15), None, 0, 4), S.rect(50, 152, 20, 7, "white", "outline", 1.5, 3)])
png("hairstyle_screen_shadow", 120, 167, [S.rect(8, 10, 110, 155, "shadow", None, 0, 14, 0.2)])


# ---- the makeup table with its mirror, bulbs and shine ----
mt = [S.rect(14, 226, 231, 26, TABLE_TOP, "outline", 3, 8), S.rect(24, 250, 211, 66, TABLE, "outline", 3, 8),
      S.rect(36, 260, 86, 46, S.lighter("lilac", 0.55), "outline", 2, 5), S.rect(138, 260, 86, 46, S.lighter("lilac", 0.55), "outline", 2, 5),
      S.circle(112, 283, 4, "sun", "outline", 1.5), S.circle(148, 283, 4, "sun", "outline", 1.5),
      S.rect(118, 180, 24, 48, "#b07a4a", "outline", 3, 4)]
png("makeup_table_back", 259, 320, mt)
png("makeup_table_bulb", 24, 22, [S.circle(12, 11, 9, "#fff6c2", "outline", 2), S.circle(9, 8, 3, "white", None, 0)])
png("makeup_table_shine", 39, 39, [S.circle(19.5, 19.5, 18, "#fff6c2", None, 0, 0.35), S.circle(19.5, 19.5, 9, "white", None, 0, 0.5)])


# ---- the fur-colour machine ----
png("skin_machine_back", 245, 335, [S.rect(30, 20, 185, 250, "#e2d0ee", "outline", 3.5, 24), S.rect(48, 40, 149, 170, S.lighter("sky", 0.5), "outline", 3, 14),
                                    S.rect(40, 268, 165, 56, "violet", "outline", 3.5, 14)])
png("skin_machine_front", 245, 335, [S.path("M 30 44 Q 30 20 54 20 L 191 20 Q 215 20 215 44 L 215 246 Q 215 270 191 270 L 54 270 Q 30 270 30 246 Z "
                                            "M 48 54 L 48 196 Q 48 210 62 210 L 183 210 Q 197 210 197 196 L 197 54 Q 197 40 183 40 L 62 40 Q 48 40 48 54 Z",
                                            "lilac", "outline", 3.5),
                                     S.rect(44, 222, 157, 34, "white", "outline", 2.5, 12),
                                     S.path("M 60 60 L 90 60 L 60 120 Z", "white", None, 0, 0.3)] +
    [S.circle(70 + k * 35, 300, 9, c, "outline", 2.5) for k, c in enumerate(("pink", "sun", "mint", "sky"))])


# ---- blush: palette, pot, brushes in three colours, tissues ----
BLUSH = ["#ff8fb1", "#ff7a7a", "#e98bd8"]
pal = [S.rect(4, 6, 111, 32, "white", "outline", 3, 12)]
for k, c in enumerate(BLUSH):
    pal.append(S.ellipse(24 + k * 35, 22, 14, 10, c, "outline", 2))
png("blush/blush_palette", 119, 41, pal)
png("blush/blush_palette_shadow", 123, 30, shade(123, 30))
png("blush/hairdresser_pot_back", 40, 47, [S.ellipse(20, 14, 16, 6, S.darker("sky", 0.3), "outline", 2.5)])
png("blush/hairdresser_pot_front", 40, 47, [S.path("M 4 14 L 8 42 Q 20 47 32 42 L 36 14 Q 20 22 4 14 Z", "sky", "outline", 3),
                                            S.rect(10, 20, 5, 18, "white", None, 0, 2.5, 0.45)])


def brush(tip, on):
    y = 2 if on else 6
    return [S.rect(10, y + 26, 6, 38, "wood", "outline", 2, 3), S.rect(8.5, y + 20, 9, 10, CHROME, "outline", 2, 2),
            S.path("M 8 %g Q 4 %g 13 %g Q 22 %g 18 %g Z" % (y + 22, y + 6, y, y + 6, y + 22), tip, "outline", 2)]


png("blush/blush_brush_off", 26, 68, brush("#f5e6d6", False))
png("blush/blush_brush_on", 26, 68, brush("#f5e6d6", True))
for k, c in enumerate(BLUSH, 1):
    png("blush/blush_brush%d_off" % k, 26, 68, brush(c, False))
    png("blush/blush_brush%d_on" % k, 26, 68, brush(c, True))
png("tissues/blush_tissues_back", 78, 39, [S.path("M 24 14 Q 39 0 54 14 Z", "white", "outline", 2)])
png("tissues/blush_tissues_front", 78, 39, [S.rect(4, 12, 70, 25, "pink", "outline", 3, 7), S.ellipse(39, 15, 18, 3, "white", "outline", 1.5),
                                            S.circle(20, 26, 3, "white", None, 0), S.circle(58, 26, 3, "white", None, 0)])
png("tissues/tissue_in", 31, 43, [S.path("M 6 40 L 6 10 Q 15 2 25 10 L 25 40 Z", "white", "outline", 2.5)])
png("tissues/tissue_out", 38, 42, [S.path("M 5 38 L 3 8 Q 19 -2 35 8 L 33 38 Q 19 32 5 38 Z", "white", "outline", 2.5)])
png("tissues/tissue_crumbled", 20, 19, [S.path("M 3 9 Q 2 2 9 3 Q 16 1 17 8 Q 19 16 10 17 Q 2 17 3 9 Z", "white", "outline", 2),
                                        S.path("M 7 8 L 11 11 M 12 6 L 10 12", None, "stone", 1.2)])


# ---- shampoos, sprays, elastics, clips, bands, eyelashes ----
SHAMPOO = {1: ((36, 75), "mint"), 2: ((42, 70), "pink"), 3: ((42, 76), "sky")}


def bottle(w, h, c, open_):
    body = [S.rect(3, h * 0.3, w - 6, h * 0.68, c, "outline", 3, 9), S.rect(8, h * 0.45, w - 16, h * 0.3, "white", "outline", 1.5, 4),
            S.circle(w / 2, h * 0.6, min(w, h) * 0.1, c, None, 0), S.rect(7, h * 0.34, 5, h * 0.5, "white", None, 0, 2.5, 0.35),
            S.rect(w / 2 - 6, h * 0.2, 12, h * 0.12, "white", "outline", 2.5, 3)]
    if open_:
        body.append(S.group(S.rect(w / 2 - 8, h * 0.02, 16, h * 0.14, S.darker(c, 0.15), "outline", 2.5, 4), "rotate(-30 %g %g)" % (w / 2, h * 0.2)))
    else:
        body.append(S.rect(w / 2 - 8, h * 0.08, 16, h * 0.14, S.darker(c, 0.15), "outline", 2.5, 4))
    return body


for n, ((w, h), c) in SHAMPOO.items():
    png("shampoo/shampoo%d_closed" % n, w, h, bottle(w, h, c, False))
    png("shampoo/shampoo%d_open" % n, w, h, bottle(w, h, c, True))
    # the foam cap on the pet's head, 28 x 14
    png("shampoo/shampoo%d" % n, 28, 14, [S.path("M 2 11 Q 1 5 7 5 Q 10 1 15 3 Q 22 1 24 6 Q 28 9 24 12 L 5 12 Q 2 12 2 11 Z",
                                                 S.lighter(c, 0.55), "outline", 1.5),
                                          S.circle(10, 7, 1.5, "white", None, 0), S.circle(18, 6, 1.2, "white", None, 0)])
    png("shampoo/shampoo%d_bubble" % n, 20, 20, [S.circle(10, 10, 8, S.lighter(c, 0.6), "outline", 1.5, 0.85), S.circle(7, 7, 2.5, "white", None, 0)])
for k in range(1, 4):
    png("shampoo/shampoo_drop%d" % k, 12, 16, [S.path("M 6 2 Q 1 10 3 12 Q 6 15 9 12 Q 11 10 6 2 Z", "sky", "outline", 1.5)])

spray = [S.rect(5, 14, 20, 37, "white", "outline", 2.5, 5)]
png("hair_spray/hairdresser_spray", 30, 53, spray + [S.rect(7, 22, 16, 20, None, "outline", 1.5, 3)])
png("hair_spray/hairdresser_spray_back", 30, 53, [S.rect(5, 14, 20, 37, "#bbbbbb", None, 0, 5)])
png("hair_spray/hairdresser_spray_multiply", 30, 53, [S.rect(5, 14, 20, 37, "#eeeeee", None, 0, 5), S.rect(19, 14, 6, 37, "#cccccc", None, 0, 3)])
png("hair_spray/hairdresser_spray_overlay1", 30, 53, [S.rect(8, 17, 4, 30, "white", None, 0, 2, 0.6)])
png("hair_spray/hairdresser_spray_overlay2", 30, 53, [S.circle(15, 33, 4, "white", None, 0, 0.7)])
png("hair_spray/hairdresser_spray_lid_on", 30, 53, [S.rect(8, 2, 14, 14, "sun", "outline", 2.5, 4), S.rect(20, 5, 6, 4, "grey", "outline", 1.5, 1)])
png("hair_spray/hairdresser_spray_lid_off", 30, 53, [S.rect(8, 6, 14, 10, "grey", "outline", 2.5, 3)])
png("hair_spray/hairdresser_spray_shadow", 34, 18, shade(34, 18))

ELASTICS = {1: (41, 27), 2: (42, 30), 3: (42, 27), 4: (47, 30), 5: (48, 20), 6: (46, 32), 7: (41, 28)}
ADDON = ["", "pink", "sky", "sun", "mint", "lilac", "rose", "coral"]


def elastic(w, h, c, n):
    """A hair tie: a ring of soft fabric, with a bow or bead by its number."""
    out = [S.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, c, "outline", 2.5), S.ellipse(w / 2, h / 2, w / 4, h / 4, None, "outline", 2)]
    if n % 2 == 0:
        out.append(S.path("M %g %g l -9 -5 l 0 10 Z M %g %g l 9 -5 l 0 10 Z" % (w / 2, h / 2, w / 2, h / 2), S.darker(c, 0.15), "outline", 2))
    else:
        out.append(S.circle(w / 2, 5, 4, "white", "outline", 1.5))
    return out


for n, (w, h) in ELASTICS.items():
    base = "hair_elastics/hair_elastic%d%s_closet" % (n, "_small" if n == 7 else "")
    png(base, w, h, elastic(w, h, ADDON[n], n))
    png(base + "_shadow", w, h, [S.ellipse(w / 2 + 1, h / 2 + 2, w / 2 - 3, h / 2 - 3, "shadow", None, 0, 0.2)])
for n in range(1, 7):
    c = ADDON[n]
    png("hair_clips/hair_clip%d_closet" % n, 44, 30, [S.rect(4, 10, 36, 10, c, "outline", 2.5, 5), S.circle(22, 15, 7, "white", "outline", 2),
                                                      icon(("WHITE MEDIUM STAR", "CHERRIES", "BUTTERFLY", "HEART WITH RIBBON", "STRAWBERRY", "BLOSSOM")[n - 1], 22, 15, 12)])
    png("hair_clips/hair_clip%d_closet_shadow" % n, 44, 30, [S.rect(6, 13, 36, 10, "shadow", None, 0, 5, 0.2)])
    png("hair_bands/hair_band%d_closet" % n, 44, 30, [S.path("M 4 26 Q 22 -6 40 26", None, "outline", 8), S.path("M 4 26 Q 22 -6 40 26", None, c, 4.5)] +
        ([S.path("M 22 10 l -8 -5 l 0 10 Z M 22 10 l 8 -5 l 0 10 Z", S.darker(c, 0.15), "outline", 1.8)] if n % 2 else
         [S.circle(22, 10, 4, "white", "outline", 1.5)]))
    png("hair_bands/hair_band%d_closet_shadow" % n, 44, 30, [S.path("M 6 28 Q 24 -4 42 28", None, "shadow", 7, 0.2)])


def lashes(n, c):
    """Two rows of lashes over the eyes: n lashes each side, longer with n."""
    out = []
    for side in (0, 1):
        x0 = 4 + side * 27
        out.append(S.path("M %g 8 Q %g 4 %g 8" % (x0, x0 + 10, x0 + 20), None, c, 1.8))
        for i in range(n + 1):
            x = x0 + 2 + i * 16 / max(1, n)
            out.append(S.line(x, 7, x + (1 if side else -1) * 1.5, 7 - (2 + n * 0.6), c, 1.4))
    return out


for folder, c in (("black", "ink"), ("pink", "rose")):
    for n in range(1, 7):
        png("eyelashes/%s/hairdresser_eyelashes%d" % (folder, n), 51, 9, lashes(n, c))


# ---- tools: brush, dryer, scissors and their cut, broom ----
def hairbrush(on):
    """The bristle head at the left, where the brush works, the handle to the right under the finger."""
    dy = -2 if on else 0
    return [S.rect(43, 18 + dy, 30, 9, "wood_dark", "outline", 2.5, 4), S.rect(3, 8 + dy, 44, 28, "pink", "outline", 3, 12)] + \
        [S.circle(9 + (i % 5) * 8, 15 + dy + (i // 5) * 7, 1.8, "white", None, 0) for i in range(15)]


png("tools/hairbrush_off", 75, 44, hairbrush(False))
png("tools/hairbrush_on", 75, 44, hairbrush(True))
png("tools/hairbrush_shadow", 72, 37, shade(72, 37))


def dryer(on):
    """Drawn blowing upwards: the nozzle's mouth at the top, 10 px right of and 20 px over the middle, the
    handle out to the left (held turned, the dryer blows sideways)."""
    out = [S.rect(3, 29, 28, 12, "violet", "outline", 3, 4), S.rect(27, 12, 25, 38, "lilac", "outline", 3, 12),
           S.rect(31, 3, 17, 14, S.darker("lilac", 0.15), "outline", 3, 4), S.circle(39.5, 37, 6, "white", "outline", 2)]
    if on:
        out += [S.path("M 34 2 q 3 -1.5 5.5 0 q 2.5 1.5 5.5 0", None, "sky", 2)]
    return out


png("tools/hairdryer_off", 59, 56, dryer(False))
png("tools/hairdryer_on", 59, 56, dryer(True))
png("tools/hairdryer_shadow", 60, 22, shade(60, 22))


def scissors(opened):
    a = 10 + opened * 9
    blade = "M 26 20 L 62 %g L 58 %g Z"
    return [S.path(blade % (20 - a * 0.45, 20 - a * 0.15), CHROME, "outline", 2.2),
            S.path(blade % (20 + a * 0.45, 20 + a * 0.15), CHROME, "outline", 2.2),
            S.circle(13, 11, 8, "rose", "outline", 2.5), S.circle(13, 29, 8, "rose", "outline", 2.5),
            S.circle(13, 11, 3.5, "white", "outline", 1.5), S.circle(13, 29, 3.5, "white", "outline", 1.5),
            S.circle(26, 20, 2.5, "grey", "outline", 1.5)]


png("tools/scissors", 64, 41, scissors(0.6))
png("tools/scissors_shadow", 69, 40, shade(69, 40))
sheet("tools/scissors/scissors", 65, 39, [scissors(t) for t in (1.0, 0.5, 0.0)])


def broom(k):
    tilt = (-12, -6, 0, 6, 12, 6)[k]
    return [S.group([S.rect(34, 6, 7, 112, "wood", "outline", 2.5, 3), S.rect(24, 114, 27, 12, "rose", "outline", 2.5, 4),
                     S.path("M 22 124 L 53 124 L 64 166 L 11 166 Z", "sun", "outline", 2.5)] +
                    [S.line(18 + i * 8, 130, 14 + i * 10, 164, "#d9a93a", 1.5) for i in range(5)], "rotate(%g 37 160)" % tilt)]


sheet("broom/hairdresser_broom", 75, 172, [broom(k) for k in range(6)])
png("broom/broom_shadow", 77, 42, shade(77, 42))


# ---- what the lights, the bouquet and the perfume give off ----
for n, c in ((1, "pink"), (2, "sky"), (3, "lemon")):
    png("hairdresser_light%d_particle" % n, 24, 24, [S.circle(12, 12, 10, c, None, 0, 0.5), S.circle(12, 12, 5, "white", None, 0, 0.8)])
png("hairdresser_light_particle", 24, 24, [S.circle(12, 12, 10, "#fff6c2", None, 0, 0.5), S.circle(12, 12, 4, "white", None, 0, 0.9)])
png("hairdresser_parfume_particle", 35, 35, [S.circle(17.5, 17.5, 14, "pink", None, 0, 0.35), S.circle(13, 13, 4, "white", None, 0, 0.6)])
for n, c in enumerate(("pink", "rose", "lemon", "lilac"), 1):
    png("hairdresser_bouquet_petal%d" % n, 13, 13, [S.path("M 6.5 1 Q 12 5 6.5 12 Q 1 5 6.5 1 Z", c, "outline", 1)])
