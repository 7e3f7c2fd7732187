"""The treatment rooms: the eye room (its wall, chair, machines, remote, lenses,
targets and patches), the fever room (bed, blanket and paws, thermometer, ice
pack, syrup and spoons, the ear laser, germs, the fever bar), the head room
(the scanner, its lights, nerves and brain pieces, the roll-ons), the stomach
room (bed, gel, ultrasound, pills, the intestine maze, tissues) and the tail
room (towel, tail and back in every coat, dirt, leaves, hair, tweezers, spray,
bandages, the big magnifier), with the shelves and shadows they share and the
masks that cut their windows. Pieces the game tints (nerves, brain, fur) are
drawn pale so the tint gives their colour."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
import _pet  # noqa: E402
import _ui as UI  # noqa: E402
import _pet  # noqa: E402

# inputs: assets/images/hospital/hospital_tail assets/images/cats/skeleton_cat.json

H = "images/hospital/"
EYE, FEV, HEAD, STO, TAIL = (H + f + "/" for f in ("hospital_eye", "hospital_fever", "hospital_head", "hospital_stomach", "hospital_tail"))
# The pet's coat colours, by the number the treatments name them with.
FUR = [c[1:] for _, c in sorted(_pet.fur_colours().items())]  # the room pet's skins, by number
PALE = "#f4f4f4"


png = S.picture
icon = S.emoji_at


mask = S.mask_picture
shadow = UI.oval_shadow


def shelf(w, h):
    """The tools' shelf at the screen's edge: a tall rounded board with three ledges."""
    body = [S.rect(4, 4, w - 8, h - 8, "#eaf4fb", "outline", 3, 16), S.rect(12, 12, w - 24, h - 24, "#f7fbfe", None, 0, 10)]
    for k in range(1, 4):
        y = 12 + k * (h - 24) / 3.2
        body.append(S.rect(8, y, w - 16, 7, "#bfd8ea", "outline", 2, 3))
    return body


# ---- shared pieces ----
png(TAIL + "d_shelf", 137, 238, shelf(137, 238))
png(H + "hospital_dentist/d_shelf", 124, 233, shelf(124, 233))
# The dentist's little mirror on its long handle (the developers' stain test holds it).
png(H + "hospital_dentist/d_tool2", 112, 20, [S.rect(2, 7, 86, 6, "stone", "outline", 2, 3),
                                            S.rect(14, 6, 30, 8, "sky", "outline", 2, 4),
                                            S.circle(99, 10, 8, "white", "outline", 2), S.circle(97, 8, 2.5, "sky", None, 0)])
png(EYE + "f_shadow", 68, 24, shadow(68, 24))
png(FEV + "f_shadow", 68, 24, shadow(68, 24))
png(FEV + "f_shadow1", 138, 48, shadow(138, 48))
png(FEV + "f_shadow2", 116, 76, shadow(116, 76))
png(STO + "f_shadow1", 55, 19, shadow(55, 19))
# the wall's tile: the rooms repeat it four across and two down
png(TAIL + "t_bg", 128, 128, [S.rect(0, 0, 128, 128, "#e8f5fb", None, 0, 0), S.rect(0, 0, 64, 128, "#dcf0f8", None, 0, 0),
                              S.circle(32, 32, 5, "white", None, 0, 0.8), S.circle(96, 96, 5, "white", None, 0, 0.8),
                              S.rect(94, 26, 4, 12, "#ffc2d0", None, 0, 1), S.rect(90, 30, 12, 4, "#ffc2d0", None, 0, 1),
                              S.rect(30, 90, 4, 12, "#ffc2d0", None, 0, 1), S.rect(26, 94, 12, 4, "#ffc2d0", None, 0, 1)])


def bed(w, h, cover):
    return [S.rect(6, 40, w - 12, h - 50, "#f2f6fa", "outline", 4, 24), S.rect(18, 24, w - 36, 40, "#b8c7d6", "outline", 4, 14),
            S.rect(30, 70, w - 60, h - 100, cover, "outline", 3, 20),
            S.ellipse(w / 2, 112, w * 0.3, 48, "white", "outline", 3),
            S.rect(14, h - 20, 16, 18, "#9bb0c8", "outline", 3, 4), S.rect(w - 30, h - 20, 16, 18, "#9bb0c8", "outline", 3, 4)]


png(FEV + "f_bed2", 462, 360, bed(462, 360, "#ffe3ea"))
png(HEAD + "h_bed", 462, 360, bed(462, 360, "#e9e2ff"))
png(STO + "s_bed", 386, 360, bed(386, 360, "#e8f7d9"))


def blanket(w, h, c):
    body = [S.rect(3, 3, w - 6, h - 6, c, "outline", 3, 16), S.rect(3, 3, w - 6, 16, S.lighter(c, 0.4), "outline", 3, 8)]
    for x in range(40, w - 20, 60):
        body.append(S.circle(x, h / 2 + 8, 6, S.lighter(c, 0.45), None, 0))
    return body


png(FEV + "f_blanket", 437, 89, blanket(437, 89, "#ff9ec7"))
png(STO + "s_blanket", 418, 84, blanket(418, 84, "#8fe3b0"))
for n, c in enumerate(FUR, 1):
    fur = "#" + c
    png(FEV + "f_c%d_paw" % n, 59, 45, [S.ellipse(29.5, 26, 26, 17, fur, "outline", 2.5)] +
        [S.line(x, 30, x, 40, S.darker(fur, 0.3), 2) for x in (20, 29.5, 39)])
png(FEV + "f_fever", 160, 78, [S.ellipse(80, 39, 76, 35, "#ff6f6f", None, 0, 0.25), S.ellipse(80, 39, 56, 24, "#ff6f6f", None, 0, 0.25)])
png(FEV + "f_cream_cover", 31, 36, [S.rect(4, 4, 23, 30, "white", "outline", 2, 5)] + [S.line(8 + 5 * k, 8, 8 + 5 * k, 30, "stone", 1) for k in range(4)])


# ---- the eye room ----
png(EYE + "e_wall", 480, 230, [S.rect(0, 0, 480, 230, "#e3efff", None, 0, 0), S.rect(0, 150, 480, 80, "#cfe0f7", None, 0, 0),
                               S.rect(0, 146, 480, 6, "white", None, 0, 0)])
png(EYE + "e_wall_edge", 480, 12, [S.rect(-2, 1, 484, 10, "white", "outline", 2, 0)])
png(EYE + "e_wall_decoration", 60, 30, [icon("EYE", 30, 15, 20)])
png(EYE + "e_plant", 80, 150, [S.path("M 40 120 L 40 50", None, "leaf", 4)] +
    [S.group(S.path("M 0 0 C -10 -16 -6 -34 0 -42 C 6 -34 10 -16 0 0 Z", "green", "outline", 2), "translate(40 100) rotate(%d)" % a)
     for a in (-60, -30, 0, 30, 60)] + [S.path("M 18 110 L 62 110 L 56 148 L 24 148 Z", "sky", "outline", 2.5)])
png(EYE + "e_table", 110, 90, [S.rect(4, 20, 102, 14, "white", "outline", 2.5, 5), S.rect(14, 34, 8, 54, "stone", "outline", 2, 2),
                               S.rect(88, 34, 8, 54, "stone", "outline", 2, 2), S.rect(60, 4, 30, 16, "sky", "outline", 2, 4)])
for n, (c, what) in enumerate((("#ffe3ea", "EYE"), ("#fff6cf", None), ("#e3f7e6", "EYE")), 1):
    png(EYE + "e_poster%d" % n, 60, 80, [S.rect(3, 3, 54, 74, c, "outline", 2.5, 5)] +
        ([S.text(30, 18 + 14 * k, "E F P T"[:7 - 2 * k], 13 - 3 * k, "ink") for k in range(3)] if n == 2 else
         [icon("EYE", 30, 32, 34), S.rect(12, 58, 36, 5, "stone", None, 0, 2.5)]))
png(EYE + "e_chair", 260, 250, [S.rect(60, 10, 140, 150, "#9a6fe0", "outline", 4, 30), S.rect(74, 24, 112, 120, "#b89af0", None, 0, 22),
                                S.rect(40, 150, 180, 44, "#9a6fe0", "outline", 4, 18), S.rect(20, 120, 36, 80, "#7b52c4", "outline", 4, 14),
                                S.rect(204, 120, 36, 80, "#7b52c4", "outline", 4, 14), S.rect(118, 194, 24, 40, "grey", "outline", 3, 4),
                                S.rect(70, 230, 120, 14, "grey", "outline", 3, 7)])
png(EYE + "e_cotton_stick_dirt", 23, 25, [S.ellipse(11.5, 12.5, 9, 10, "#c9b48a", None, 0, 0.85)])
png(EYE + "e_eye_drops", 46, 115, [S.path("M 8 44 Q 8 36 16 36 L 30 36 Q 38 36 38 44 L 38 108 Q 38 112 34 112 L 12 112 Q 8 112 8 108 Z",
                                          "#dff6ff", "outline", 2.5), S.path("M 16 36 L 18 14 L 23 4 L 28 14 L 30 36 Z", "white", "outline", 2.5),
                                   S.rect(12, 60, 22, 30, "sky", "outline", 1.5, 3), icon("DROPLET", 23, 75, 16)])
png(FEV + "f_eye_drops", 46, 123, [S.path("M 8 50 Q 8 42 16 42 L 30 42 Q 38 42 38 50 L 38 116 Q 38 120 34 120 L 12 120 Q 8 120 8 116 Z",
                                          "#ffe3ea", "outline", 2.5), S.path("M 16 42 L 18 16 L 23 4 L 28 16 L 30 42 Z", "white", "outline", 2.5),
                                   S.rect(12, 66, 22, 30, "pink", "outline", 1.5, 3), icon("DROPLET", 23, 81, 16)])
png(FEV + "f_eye_drops_particle", 18, 27, [S.path("M 9 1 C 12 8 17 13 17 18 A 8 8 0 0 1 1 18 C 1 13 6 8 9 1 Z", "#8fd3ff", "#4f8fd0", 1.2)])


def tube(w, h, c, label):
    """A cream tube standing on its crimped end, its nozzle at the top, where the cap (or the pump) sits
    over it and out of which the cream comes."""
    return [S.rect(w * 0.36, 2, w * 0.28, 24, "white", "outline", 2, 3),
            S.path("M %g 22 L %g 22 L %g %g L %g %g Z" % (w * 0.25, w * 0.75, w * 0.82, h - 8, w * 0.18, h - 8), c, "outline", 2.5),
            S.path("M %g %g L %g %g L %g %g L %g %g Z" % (w * 0.16, h - 8, w * 0.84, h - 8, w * 0.84, h - 3, w * 0.16, h - 3), S.darker(c, 0.2), "outline", 2),
            icon(label, w / 2, h * 0.6, w * 0.45)]


png(EYE + "e_cream_tube", 57, 113, tube(57, 113, "#bfe6ff", "EYE"))
png(FEV + "f_cream_tube", 56, 103, tube(56, 103, "#ffd6e8", "HEAVY BLACK HEART"))
png(FEV + "f_cream_push", 47, 34, [S.rect(4, 6, 39, 22, "white", "outline", 2, 6)])
for n, c in enumerate(("#fff6e6", "#ffe3ea", "#e3f7e6"), 1):
    png(EYE + "e_cream_p%d" % n, 23, 18, [S.ellipse(11.5, 9, 10, 7, c, "#c9b8c4", 1.2)])
for n in (1, 2, 3):
    png(EYE + "e_eyepatch%d" % n, 115, 107, UI.eye_patch(n, 115, 107))
png(EYE + "e_cross", 58, 58, [S.path("M 12 12 L 46 46 M 46 12 L 12 46", None, "red", 9), S.path("M 12 12 L 46 46 M 46 12 L 12 46", None, "#ff9b9b", 4)])
png(EYE + "e_checkmark", 44, 41, [S.circle(22, 20.5, 19, "green", "outline", 2.5), S.path("M 12 21 L 19 29 L 32 13", None, "white", 5)])
TARGETS = ["RED APPLE", "FISH", "TEDDY BEAR", "BANANA", "CUPCAKE", "BUTTERFLY", "TROPICAL FISH"]
for n, what in enumerate(TARGETS, 1):
    png(EYE + "e_image%d" % n, 84, 84, [S.rect(0, 0, 84, 84, "#fff6e6", None, 0, 0), icon(what, 42, 42, 60)])
# Machine 1 hangs centred at (238, 157): its two lenses are centred on the crosses' targets, (188.5, 173) and
# (305.5, 170.5) on the screen, so a cross steered into the middle of a lens is aligned.
png(EYE + "e_machine1", 300, 200, [S.rect(20, 20, 260, 160, "#eef2f6", "outline", 4, 30), S.rect(40, 44, 220, 112, "#cfe0f7", "outline", 3, 20),
                                   S.circle(100.5, 116, 31, "#3c5fa8", "outline", 4), S.circle(217.5, 113.5, 31, "#3c5fa8", "outline", 4),
                                   S.circle(91, 106, 8, "white", None, 0, 0.7), S.circle(208, 103.5, 8, "white", None, 0, 0.7),
                                   S.rect(120, 162, 60, 12, "green", "outline", 2, 6)])
png(EYE + "e_machine1_tube", 40, 120, [S.rect(12, 0, 16, 120, "grey", "outline", 2.5, 8)])
# Machine 2 hangs centred at (221, 140): its two lens sockets sit under the glass of a lens snapped over the
# eyes, at (200, 156) and (315, 155) on the screen with its glass drawn 7 left of and 7 below that point.
png(EYE + "e_machine2", 300, 180, [S.rect(20, 20, 260, 140, "#eef2f6", "outline", 4, 30), S.rect(34, 38, 238, 106, "#2f3566", "outline", 3, 14),
                                   S.circle(122, 113, 27, "#dcf2ff", "#4a5a78", 4, 0.45), S.circle(237, 112, 27, "#dcf2ff", "#4a5a78", 4, 0.45),
                                   S.rect(110, 148, 80, 12, "sky", "outline", 2, 6)])
png(EYE + "e_machine2_tube", 40, 120, [S.rect(12, 0, 16, 120, "grey", "outline", 2.5, 8)])
R = EYE + "remote/"
png(R + "e_remote", 110, 117, [S.rect(8, 8, 94, 104, "#eef2f6", "outline", 3, 24), S.circle(55, 56, 38, "#d7dde6", "outline", 2)])
png(R + "e_remote_cable", 44, 56, [S.path("M 22 0 Q 40 20 22 36 Q 6 50 22 56", None, "#5a5060", 4)])
for name, w, h, angle in (("e_lr", 28, 41, 0), ("e_up", 38, 32, 0), ("e_down", 38, 32, 180)):
    for state, c in (("off", "#9bb0c8"), ("on", "#4fa8f0")):
        if name == "e_lr":
            # Points right: the remote's left button shows it mirrored.
            shape = S.path("M 4 3 L 4 38 L 24 20.5 Z", c, "outline", 2.5)
        else:
            shape = S.group(S.path("M 4 28 L 34 28 L 19 4 Z", c, "outline", 2.5), "rotate(%d 19 16)" % angle)
        png(R + "%s_%s" % (name, state), w, h, [shape])
png(R + "e_button_glow", 55, 40, [S.ellipse(27.5, 20, 26, 19, "sky", None, 0, 0.35), S.ellipse(27.5, 20, 16, 12, "white", None, 0, 0.4)])


# ---- the fever room ----
png(FEV + "f_thermometer", 30, 85, [S.rect(9, 3, 12, 64, "white", "outline", 2, 6), S.circle(15, 72, 10, "red", "outline", 2),
                                    S.rect(13, 30, 4, 40, "red", None, 0, 2)] + [S.line(17, 10 + 5 * k, 20, 10 + 5 * k, "outline", 1) for k in range(8)])
png(FEV + "f_ice_pack", 117, 85, [S.rect(8, 14, 101, 64, "#bfe6ff", "outline", 3, 22), S.rect(46, 4, 25, 14, "blue", "outline", 2.5, 4),
                                  icon("ICE CUBE", 40, 46, 26), icon("SNOWFLAKE", 78, 46, 22)])
png(FEV + "f_medicine", 39, 74, [S.path("M 8 30 Q 8 22 14 20 L 14 10 L 25 10 L 25 20 Q 31 22 31 30 L 31 70 L 8 70 Z", "#ff8a65", "outline", 2.5),
                                 S.rect(11, 38, 17, 20, "white", "outline", 1.5, 2), S.rect(17.5, 42, 4, 12, "red", None, 0, 1),
                                 S.rect(13.5, 46, 12, 4, "red", None, 0, 1)])
png(FEV + "f_spoon1", 55, 22, [S.rect(2, 9, 32, 5, "#c9d3de", "outline", 1.5, 2.5), S.ellipse(42, 11, 11, 8, "#c9d3de", "outline", 2)])
png(FEV + "f_spoon2", 24, 22, [S.ellipse(12, 11, 8, 5.5, "#ff8a65", None, 0)])
png(FEV + "f_spoon_big1", 127, 44, [S.rect(2, 18, 76, 9, "#c9d3de", "outline", 2, 4), S.ellipse(98, 22, 26, 18, "#c9d3de", "outline", 2.5)])
png(FEV + "f_spoon_big2", 56, 44, [S.ellipse(28, 22, 24, 16, "#ff8a65", None, 0)])
png(FEV + "f_bar_back", 47, 237, [S.rect(14, 4, 19, 210, "white", "outline", 2.5, 9.5), S.circle(23.5, 214, 20, "white", "outline", 2.5)] +
    [S.line(33, 20 + 16 * k, 40, 20 + 16 * k, "outline", 1.5) for k in range(11)])
png(FEV + "f_bar_fill", 47, 237, [S.rect(17, 4, 13, 210, S.gradient("#ffd84d", "#f05a5a"), None, 0, 6.5), S.circle(23.5, 214, 16, "#f05a5a", None, 0)])
png(FEV + "f_bar_shine", 47, 237, [S.rect(18, 10, 4, 190, "white", None, 0, 2, 0.6), S.circle(17, 208, 4, "white", None, 0, 0.6)])
mask(FEV + "f_bar_mask", 47, 237, [S.rect(15, 6, 17, 205, "#ffffff", None, 0, 8.5), S.circle(23.5, 214.5, 19, "#ffffff", None, 0)])
mask(FEV + "f_spoon_big2_mask", 56, 44, [S.ellipse(28, 22, 25, 17, "#ffffff", None, 0)])
png(FEV + "f_laser", 47, 208, [S.rect(10, 40, 27, 164, "#eef2f6", "outline", 3, 12), S.rect(14, 4, 19, 40, "#9bb0c8", "outline", 3, 6),
                               S.rect(16, 120, 15, 40, "#d7dde6", "outline", 2, 5)])
png(FEV + "f_laser_on", 27, 34, [S.rect(3, 3, 21, 28, "red", "outline", 2, 6), S.circle(13.5, 17, 5, "#ffb0b0", None, 0)])
png(FEV + "f_laser_off", 27, 34, [S.rect(3, 3, 21, 28, "grey", "outline", 2, 6), S.circle(13.5, 17, 5, "stone", None, 0)])
png(FEV + "f_laser_flash", 59, 59, [S.circle(29.5, 29.5, 28, "#ff6f6f", None, 0, 0.3), S.circle(29.5, 29.5, 14, "white", None, 0, 0.8)])
png(FEV + "f_laser_light", 38, 97, [S.path("M 14 97 L 24 97 L 34 0 L 4 0 Z", "#ff6f6f", None, 0, 0.35), S.rect(17, 0, 4, 97, "white", None, 0, 2, 0.7)])
png(FEV + "f_laser_spark_particle", 10, 10, [S.circle(5, 5, 4, "#ffb0b0", None, 0), S.circle(5, 5, 2, "white", None, 0)])
png(FEV + "f_magnifying_glass_back", 250, 235, [S.ellipse(125, 117.5, 122, 114, "#fdf3ea", None, 0)])
GERM = "#8fe36f"
png(FEV + "germ1", 46, 35, [S.path("M 6 20 Q 4 6 18 5 Q 24 0 30 5 Q 44 6 40 20 Q 44 32 23 32 Q 2 32 6 20 Z", GERM, "outline", 2)])
png(FEV + "germ2", 50, 50, [S.path("M 8 30 Q 6 14 24 12 Q 42 12 42 30 Q 40 44 25 42 Q 8 44 8 30 Z", "#c9c3cf", "outline", 2),
                            S.path("M 16 24 l 6 6 m 0 -6 l -6 6 M 28 24 l 6 6 m 0 -6 l -6 6", None, "ink", 2)])
png(FEV + "germ_leg", 8, 12, [S.rect(2, 0, 4, 10, S.darker(GERM, 0.2), "outline", 1, 2)])
for k in (1, 2, 3):
    eyes = {1: [S.circle(17, 15, 4, "white", "outline", 1), S.circle(29, 15, 4, "white", "outline", 1), S.circle(17, 16, 2, "ink", None, 0),
                S.circle(29, 16, 2, "ink", None, 0)],
            2: [S.path("M 13 15 q 4 -4 8 0 M 25 15 q 4 -4 8 0", None, "ink", 1.8)],
            3: [S.path("M 13 13 l 8 3 M 33 13 l -8 3", None, "ink", 1.8), S.circle(17, 17, 2, "ink", None, 0), S.circle(29, 17, 2, "ink", None, 0)]}[k]
    mouth = {1: [S.path("M 17 23 Q 23 28 29 23", None, "ink", 1.8)], 2: [S.ellipse(23, 24, 4, 3, "#5a2f45", None, 0)],
             3: [S.path("M 17 25 L 21 22 L 25 25 L 29 22", None, "ink", 1.8)]}[k]
    png(FEV + "germ_eyes%d" % k, 46, 35, eyes)
    png(FEV + "germ_mouth%d" % k, 46, 35, mouth)


# ---- the head room ----
# the scanner's frame lies over its screen (306 x 322 in the middle): both halves leave the screen's window open
WINDOW = "M 80 56 L 80 371 L 379 371 L 379 56 Z"
png(HEAD + "h_machine_back", 459, 427, [S.path("M 40 90 Q 40 30 100 30 L 359 30 Q 419 30 419 90 L 419 350 Q 419 410 359 410 L 100 410 "
                                               "Q 40 410 40 350 Z " + WINDOW, "#b8c7d6", None, 0)])
png(HEAD + "h_machine_front", 459, 427, [S.path("M 40 90 Q 40 30 100 30 L 359 30 Q 419 30 419 90 L 419 350 Q 419 410 359 410 L 100 410 "
                                                "Q 40 410 40 350 Z " + WINDOW, "#eef2f6", "outline", 4),
                                         S.rect(190, 382, 80, 14, "sky", "outline", 2, 7)])
def screen(c, xray=False):
    """The scanner's screen, a faint grid over its colour; with `xray`, the head it is lowered over
    seen through it: the pet's own head and ears (_pet.py) as pale bone lines, the brain's cloud
    inside."""
    grid = [S.line(3, y, 303, y, "white", 1, 0.15) for y in range(23, 322, 40)] + [S.line(x, 3, x, 319, "white", 1, 0.15) for x in range(33, 306, 40)]
    out = [S.rect(3, 3, 300, 316, c, "outline", 3, 20)] + grid
    if xray:
        bone = "#d9d0ff"
        # each part's outline drawn wide and filled over in the screen's colour: one line round the union
        def outlined(shapes, width):
            return _pet.stroke(shapes, bone, width) + _pet.fill(shapes, S.color(c)) + "".join(_pet.tint_over(shapes, bone, 0.12))
        ears = ['<g transform="translate(%g 150) rotate(%g) scale(0.9)">%s</g>' % (x, r, outlined([_pet.EAR_OUTLINE], 14))
                for x, r in ((-96, 18), (96, -18))]
        head = outlined(_pet.head_outline(), 16)
        sockets = _pet.stroke([_pet.E(-62, 10, 34, 40), _pet.E(62, 10, 34, 40)], bone, 6)
        brain = _pet.P("M -70 62 Q -78 110 -30 118 Q 0 134 30 118 Q 78 110 70 62 Q 60 40 0 44 Q -60 40 -70 62 Z")
        folds = "".join(_pet.curve(d, bone, 4) for d in ("M -40 60 Q -30 90 -44 108", "M 0 48 L 0 124", "M 40 60 Q 30 90 44 108"))
        out.append(S.group([''.join(ears), head, sockets, _pet.fill([brain], bone, 0.3), folds],
                           "translate(153 190) scale(0.78 -0.78)", 0.55))
    return out


png(HEAD + "h_machine_purple", 306, 322, screen("#6d4fd0", xray=True))
png(HEAD + "h_machine_green1", 306, 322, screen("#2f8f5a"))
png(HEAD + "h_machine_green2", 306, 322, [S.path("M 20 20 L 120 20 L 40 300 L 20 300 Z", "white", None, 0, 0.18)])
png(HEAD + "h_machine_handle", 274, 96, [S.path("M 20 90 L 20 40 Q 20 10 50 10 L 224 10 Q 254 10 254 40 L 254 90", None, "#9bb0c8", 16),
                                         S.path("M 20 90 L 20 40 Q 20 10 50 10 L 224 10 Q 254 10 254 40 L 254 90", None, "outline", 3)])
png(HEAD + "h_machine_line", 304, 23, [S.rect(0, 8, 304, 7, "#7dff9a", None, 0, 3.5, 0.9), S.rect(0, 2, 304, 19, "#7dff9a", None, 0, 9, 0.25)])
png(HEAD + "h_machine_pole", 40, 160, [S.rect(12, 0, 16, 160, "#9bb0c8", "outline", 2.5, 6)])
png(HEAD + "h_machine_edge", 108, 122, [S.rect(6, 6, 96, 110, "#eef2f6", "outline", 3, 24)])
png(HEAD + "h_machine_edge_b", 109, 128, [S.rect(6, 6, 97, 116, "#d7dde6", "outline", 3, 24)])
png(HEAD + "h_machine_edge_f", 109, 128, [S.path("M 6 30 Q 6 6 30 6 L 79 6 Q 103 6 103 30 L 103 98 Q 103 122 79 122 L 30 122 Q 6 122 6 98 Z "
                                                 "M 22 26 L 22 102 L 87 102 L 87 26 Z", "#eef2f6", "outline", 3)])
png(HEAD + "h_machine_circle", 67, 83, [S.ellipse(33.5, 41.5, 30, 38, "#9bb0c8", "outline", 3), S.ellipse(33.5, 41.5, 18, 24, "#d7dde6", None, 0)])
for colour, c in (("green", "#5cc878"), ("red", "#f05a5a"), ("yellow", "#ffd84d")):
    png(HEAD + "h_light_%s" % colour, 64, 59, [S.circle(32, 29.5, 26, S.mix(c, "#9b94a3", 0.55), "outline", 3), S.circle(24, 22, 6, "white", None, 0, 0.4)])
    png(HEAD + "h_light_%s_on" % colour, 64, 59, [S.circle(32, 29.5, 29, c, None, 0, 0.35), S.circle(32, 29.5, 26, c, "outline", 3),
                                                  S.circle(24, 22, 7, "white", None, 0, 0.7)])
# nerves: pale strokes the game tints; path n bends its own way between its two ends
PATHS = {1: "M 89 50 L 89 272", 2: "M 89 50 Q 89 161 178 161", 3: "M 89 50 Q 140 200 20 240",
         4: "M 89 50 Q 60 120 10 130", 5: "M 89 50 Q 150 190 10 245"}
for n, d in PATHS.items():
    png(HEAD + "h_nerve_r%d_base" % n, 178, 322, [S.path(d, None, PALE, 14)])
    png(HEAD + "h_nerve_r%d_shine" % n, 178, 322, [S.group(S.path(d, None, "white", 4), "translate(-3 -2)")])
    png(HEAD + "h_nerve_r%d_shadow" % n, 178, 322, [S.group(S.path(d, None, "#bbbbbb", 6), "translate(3 3)")])
    png(HEAD + "h_nerve_r%d_path" % n, 178, 322, [S.path(d, None, PALE, 4)])
for n in range(1, 6):
    lobes = [S.circle(50 + 26 * math.cos(a), 31.5 + 18 * math.sin(a), 10, PALE, "#9b9b9b", 2) for a in
             [k * 2 * math.pi / (3 + n) for k in range(3 + n)]]
    png(HEAD + "h_nerve%d_base" % n, 100, 63, lobes + [S.circle(50, 31.5, 16, PALE, "#9b9b9b", 2)])
    png(HEAD + "h_nerve%d_shine" % n, 100, 63, [S.circle(45, 26, 6, "white", None, 0, 0.8)])
    png(HEAD + "h_nerve%d_shadow" % n, 100, 63, [S.ellipse(54, 36, 18, 12, "#bbbbbb", None, 0, 0.6)])
png(HEAD + "h_nerve_cover", 9, 15, [S.rect(1, 1, 7, 13, "#9bb0c8", "outline", 1, 3)])
png(HEAD + "color_blindness_connect_wires_white_glitter", 16, 16, [S.polygon([(8, 0), (10, 6), (16, 8), (10, 10), (8, 16), (6, 10), (0, 8), (6, 6)], "white", None, 0)])
PIECES = [(106, 88, 106, 63), (84, 61, 84, 43), (117, 102, 117, 20), (97, 72, 97, 38), (99, 138, 99, 91), (121, 137, 121, 32)]
for n, (w, h, ew, eh) in enumerate(PIECES, 1):
    blob = "M 6 %g Q 4 6 %g 4 Q %g 4 %g %g Q %g %g %g %g Q 4 %g 6 %g Z" % (h / 2, w / 2, w - 4, w - 4, h / 2, w - 4, h - 4, w / 2, h - 4, h - 4, h / 2)
    png(HEAD + "h_brain%d_base" % n, w, h, [S.path(blob, PALE, "#9b9b9b", 3)] +
        [S.path("M %g %g q 8 -8 16 0 t 16 0" % (w * 0.2, h * (0.3 + 0.2 * k)), None, "#c8c8c8", 2.5) for k in range(3)])
    png(HEAD + "h_brain%d_shadow" % n, w, h, [S.group(S.path(blob, "#bbbbbb", None, 0), "translate(3 4) scale(0.95)", 0.6)])
    png(HEAD + "h_brain%d_shine" % n, w, h, [S.ellipse(w * 0.35, h * 0.3, w * 0.14, h * 0.1, "white", None, 0, 0.8)])
    png(HEAD + "h_brain%d_edge" % n, ew, eh, [S.rect(2, 2, ew - 4, eh - 4, None, "#9b9b9b", 2, 8)])
for n, c in ((1, "#ff9ec7"), (2, "#8fd3ff"), (3, "#8fe3b0")):
    png(HEAD + "h_rollon%d" % n, 78, 133, [S.path("M 16 40 Q 16 24 39 24 Q 62 24 62 40 L 58 128 L 20 128 Z", c, "outline", 3),
                                          S.rect(26, 70, 26, 34, "white", "outline", 2, 4), icon("BRAIN", 39, 87, 18)])
    png(HEAD + "h_rollon%d_cap" % n, 78, 133, [S.path("M 18 40 Q 18 4 39 4 Q 60 4 60 40 Z", S.darker(c, 0.15), "outline", 3)])
png(HEAD + "h_rollon_ball_texture", 64, 64, [S.rect(0, 0, 64, 64, "#dff6ff", None, 0, 0), S.circle(20, 20, 10, "white", None, 0, 0.7)])
png(HEAD + "h_rollon_ball_shine", 78, 133, [S.ellipse(33, 62, 8, 5, "white", None, 0, 0.8)])


# ---- the stomach room ----
png(STO + "gel_blob", 82, 58, [S.path("M 10 30 Q 6 8 30 10 Q 44 2 58 12 Q 78 14 72 34 Q 76 54 46 50 Q 16 56 10 30 Z", "#bfe6ff", "#7fb6d6", 2, 0.85)])
png(STO + "gel_drop", 10, 18, [S.path("M 5 1 C 7 6 9 9 9 12 A 4 4 0 0 1 1 12 C 1 9 3 6 5 1 Z", "#bfe6ff", "#7fb6d6", 1)])
png(STO + "ultrasound_gel", 48, 132, [S.rect(8, 36, 32, 92, "#8fd3ff", "outline", 2.5, 8), S.path("M 16 36 L 20 10 L 28 10 L 32 36 Z", "white", "outline", 2.5),
                                      S.rect(14, 60, 20, 30, "white", "outline", 1.5, 3), icon("DROPLET", 24, 75, 14)])
png(STO + "ultrasound", 65, 98, [S.path("M 14 30 Q 14 6 32.5 6 Q 51 6 51 30 L 46 94 L 19 94 Z", "#eef2f6", "outline", 3),
                                 S.rect(16, 6, 33, 14, "#5a5060", "outline", 2, 6)])
png(STO + "ultrasound_cord", 405, 40, [S.path("M 0 20 Q 100 0 200 20 T 405 20", None, "#5a5060", 5)])
for n, (w, h, c) in ((1, (37, 72, "#ffd84d")), (2, (45, 73, "#ff9ec7"))):
    png(STO + "pills%d_back" % n, w, h, [S.rect(4, 18, w - 8, h - 22, S.darker(c, 0.2), "outline", 2, 6)])
    png(STO + "pills%d_front" % n, w, h, [S.rect(3, 24, w - 6, h - 26, c, "outline", 2.5, 8), S.rect(5, 10, w - 10, 16, "white", "outline", 2.5, 4),
                                          icon("PILL", w / 2, h * 0.66, w * 0.55)])
png(STO + "pill1", 22, 18, [S.group([S.rect(2, 5, 18, 8, "#ffd84d", "outline", 1.5, 4), S.rect(11, 5, 9, 8, "white", "outline", 1.5, 4)])])
png(STO + "pill2", 22, 18, [S.circle(11, 9, 7.5, "#ff9ec7", "outline", 1.5), S.line(5, 9, 17, 9, "outline", 1)])
def cell(rel, body):
    """A maze cell: drawn on a 64 grid, written at the 45 x 45 the maze lays it at."""
    png(rel, 45, 45, [S.group(body, "scale(%g)" % (45 / 64.0))])


png(STO + "intestines_bg", 449, 308, [S.rect(3, 3, 443, 302, "#ffe3ea", "outline", 3, 30), S.rect(14, 14, 421, 280, "#ffd0dc", None, 0, 22)])
cell(STO + "intestine1", [S.rect(-2, 18, 68, 28, "#ff9ec7", None, 0, 0), S.line(-2, 18, 66, 18, "#c2708a", 3), S.line(-2, 46, 66, 46, "#c2708a", 3)])
cell(STO + "intestine1_fade", [S.rect(-2, 18, 40, 28, "#ff9ec7", None, 0, 0), S.ellipse(38, 32, 10, 14, "#ff9ec7", None, 0),
                                      S.path("M -2 18 L 38 18 A 10 14 0 0 1 38 46 L -2 46", None, "#c2708a", 3)])
# The bend opens at its top and its left, as its walls do (turned 90, 180 and -90 degrees it serves the other three).
cell(STO + "intestine2", [S.path("M 46 -2 L 46 18 Q 46 46 18 46 L -2 46 L -2 18 L 18 18 L 18 -2 Z", "#ff9ec7", None, 0),
                                 S.path("M 46 -2 L 46 18 Q 46 46 18 46 L -2 46 M 18 -2 L 18 18 L -2 18", None, "#c2708a", 3)])
png(STO + "checkpoint", 30, 30, [S.circle(15, 15, 12, "lemon", "outline", 2), icon("SPARKLES", 15, 15, 16)])
# The tissue boxes at the sizes the rooms draw them: the head's in its room, the stomach's in its.
for folder, box, c, w, h in ((HEAD, "tissue_box1", "#8fe3b0", 80, 105), (STO, "tissue_box", "#8fd3ff", 68, 114)):
    top = h * 0.42
    png(folder + box + "_back", w, h, [S.rect(6, top - 8, w - 12, 14, S.darker(c, 0.2), "outline", 2, 3)])
    png(folder + box + "_front", w, h, [S.rect(3, top, w - 6, h - top - 3, c, "outline", 2.5, 6),
                                        S.ellipse(w / 2, top + 2, w * 0.24, 4, "white", "outline", 1.5),
                                        icon("HEAVY BLACK HEART", w / 2, top + (h - top) * 0.55, 16)])
png(STO + "tissue_in", 34, 69, [S.path("M 6 68 Q 2 30 12 4 Q 17 16 22 4 Q 32 30 28 68 Z", "white", "outline", 2)])
png(STO + "tissue_out", 70, 73, [S.path("M 6 66 Q 10 12 35 6 Q 60 12 64 66 Q 35 56 6 66 Z", "white", "outline", 2)])
png(STO + "tissue_crumbled", 41, 36, [S.path("M 6 18 Q 4 4 20 4 Q 38 2 36 18 Q 38 34 20 32 Q 4 34 6 18 Z", "white", "outline", 2),
                                      S.path("M 12 16 l 6 4 l 6 -6 l 4 6", None, "stone", 1.5)])


# ---- the tail room ----
png(TAIL + "t_towel", 423, 300, [S.rect(3, 3, 417, 294, "#8fd3ff", "outline", 3, 20)] +
    [S.rect(3, 30 + 60 * k, 417, 14, "white", None, 0, 0, 0.6) for k in range(5)])
# The blanket lies over the pet's back: its right edge (a soft wave, left of the picture's edge) lets
# the rump show between it and the tail.
BLANKET_EDGE = 156
png(TAIL + "blanket", 171, 360, [S.path("M 3 27 Q 3 3 27 3 L %g 3 Q %g 90 %g 180 Q %g 270 %g 357 L 27 357 Q 3 357 3 333 Z"
                                        % (BLANKET_EDGE, BLANKET_EDGE + 8, BLANKET_EDGE - 4, BLANKET_EDGE + 8, BLANKET_EDGE),
                                        "#ff9ec7", "outline", 3),
                                 S.rect(3, 3, 30, 354, S.lighter("#ff9ec7", 0.4), "outline", 3, 14)] +
    [S.path("M %g %d Q %g %d %g %d" % (BLANKET_EDGE - 30, y, BLANKET_EDGE - 10, y + 20, BLANKET_EDGE - 2, y + 8), None,
            S.darker("#ff9ec7", 0.12), 3) for y in (70, 170, 270)])
# The tail in close-up is the room pet's tail (_pet.py) drawn long: its fur, its rim of shade, its
# outline and its stripes, in each fur colour.
TAIL_SHAPE = _pet.P("M 0 70 Q 120 50 200 84 Q 280 120 320 84 Q 340 64 326 52 Q 300 40 290 70 Q 260 100 200 60 "
                    "Q 110 20 0 30 Z")
TAIL_STRIPES = [_pet.CAP(x, 0, x - 14, 168, w) for x, w in ((70, 16), (128, 17), (186, 17), (240, 16), (284, 14), (318, 12))]


def closeup_tail(fur):
    return _pet.in_fur(_pet.blob([TAIL_SHAPE], line=3, lift=5, inside=[_pet.fill(TAIL_STRIPES, _pet.DEEP)]), fur)


# The pet's back, from above, where the blanket leaves it: the rump's round end, fur lit like the
# tail's, and the blanket's shade falling on it. The picture's left edge lies on the screen's, under
# the blanket; the blanket's edge crosses it at x 15 (the blanket's right edge is at x 30, its
# drawing ends 15 short of that).
BACK_SHAPE = _pet.P("M -20 -4 L 4 -4 Q 40 16 40 101 Q 40 186 4 207 L -20 207 Z")


def closeup_back(fur):
    fur_parts = _pet.in_fur(_pet.blob([BACK_SHAPE], line=2.5, lift=4), fur)
    shade = ('<defs><linearGradient id="blanket_shade" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#5a3a50" '
             'stop-opacity="0.35"/><stop offset="1" stop-color="#5a3a50" stop-opacity="0"/></linearGradient></defs>')
    return fur_parts + [shade, S.rect(13, 0, 9, 203, "url(#blanket_shade)", None, 0, 0)]


for n, fur in _pet.fur_colours().items():
    png(TAIL + "t_cat%d_tail" % n, 337, 168, closeup_tail(fur))
    png(TAIL + "t_cat%d_back" % n, 43, 203, closeup_back(fur))
    png(TAIL + "t_hair%d" % n, 35, 37, [S.path("M 6 30 Q 12 6 18 18 Q 24 4 30 28", None, S.darker(fur, 0.15), 3)])
for n, (w, h) in enumerate(((34, 30), (39, 40), (56, 66)), 1):
    png(TAIL + "t_dirt%d" % n, w, h, [S.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, "#a8703e", None, 0, 0.75),
                                      S.circle(w * 0.3, h * 0.35, min(w, h) * 0.15, "#8a5a30", None, 0, 0.8)])
for n, (name, w, h) in enumerate((("FALLEN LEAF", 31, 44), ("LEAF FLUTTERING IN WIND", 30, 31), ("MAPLE LEAF", 42, 40)), 1):
    png(TAIL + "leaf%d" % n, w, h, [icon(name, w / 2, h / 2, min(w, h))])
for n, (w, h) in enumerate(((39, 36), (37, 32), (40, 35)), 1):
    png(TAIL + "t_trash%d" % n, w, h, [S.path("M 4 %g L %g 4 L %g %g L %g %g Z" % (h * 0.6, w * 0.6, w - 3, h * 0.5, w * 0.4, h - 3),
                                              ["#d9d4de", "#f7dfa0", "#c6f0de"][n - 1], "outline", 2)])
# The tweezers' dish: a steel bowl seen from above, its rim lit at the upper left, its hollow shaded
# and its floor reflecting, so it reads as a dish lying on the towel rather than a flat disc.
STEEL, STEEL_DARK = "#c9d3de", "#8e9cad"
png(TAIL + "t_plate", 150, 156, [S.ellipse(78, 82, 70, 72, "shadow", None, 0, 0.2),
                                 S.ellipse(75, 78, 70, 72, S.gradient("#eef2f6", STEEL_DARK), "outline", 3),
                                 S.ellipse(75, 78, 56, 58, S.gradient(STEEL_DARK, STEEL), "#7b8a9e", 2),
                                 S.ellipse(78, 84, 40, 42, S.gradient(STEEL, "#e4e9ef"), None, 0),
                                 S.path("M 30 60 Q 40 26 76 20", None, "white", 5, 0.7),
                                 S.path("M 118 104 Q 110 126 86 134", None, "white", 3, 0.45)])
# The arms join at the group's origin (the pictures' anchor, 0.95 of their size), where the finger
# holds them, and their tips meet at (12, 15), the grab point the tray measures from the group. Each
# arm is a steel strip wide at the joint, bowed away from the other along the middle (the open pair
# reads as tweezers, not a rod), ridged where it is gripped and narrowing to a dark tip bent inwards.
def tweezer_arm(tip, bow, fill):
    jx, jy = 91.0, 83.0
    dx, dy = tip[0] - jx, tip[1] - jy
    length = (dx * dx + dy * dy) ** 0.5
    px, py = -dy / length * bow, dx / length * bow      # towards the arm's own side

    def at(t, side, half):
        """The point t of the way to the tip, `half` points to one side of the arm's middle line."""
        s = 4 * t * (1 - t)                                # the bow, largest halfway
        nx, ny = -dy / length, dx / length
        return (jx + dx * t + px * s + nx * side * half, jy + dy * t + py * s + ny * side * half)

    edge = [at(k / 10, 1, 5 - 3.2 * k / 10) for k in range(11)] + [at(1 - k / 10, -1, 5 - 3.2 * (1 - k / 10)) for k in range(11)]
    body = S.polygon(edge, fill, "outline", 1.6)
    ridges = [S.path("M %.1f %.1f L %.1f %.1f" % (at(t, 1, 4.2) + at(t, -1, 4.2)), None, "outline", 1.1, 0.55)
              for t in (0.14, 0.2, 0.26, 0.32)]
    tip_end = [at(0.86 + k / 50, 1, 2.2) for k in range(8)] + [at(1 - k / 50, -1, 2.2) for k in range(8)]
    return [body] + ridges + [S.polygon(tip_end, STEEL_DARK, "outline", 1.2)]


png(TAIL + "t_tweezer_sh", 98, 89, [S.path("M 16 22 Q 52 44 92 86", None, "outline", 14, 0.16)])
png(TAIL + "t_tweezer_b", 98, 89, tweezer_arm((15, 12), 6, "#b4c2d2") + [S.circle(91, 83, 4.5, STEEL, "outline", 1.6)])
png(TAIL + "t_tweezer_f", 98, 89, tweezer_arm((10, 18), -6, STEEL) + [S.circle(91, 83, 4.5, STEEL, "outline", 1.6)])
png(TAIL + "t_wad_sh", 66, 64, shadow(66, 64, 0.15))
png(TAIL + "t_wad1", 66, 64, [S.circle(28, 30, 20, "white", "outline", 2.5), S.circle(40, 36, 16, "white", "outline", 2.5)])
png(TAIL + "t_wad2", 66, 64, [S.circle(33, 34, 14, "#ffe3ea", None, 0, 0.8)])
png(TAIL + "t_mglass_sh", 108, 79, shadow(108, 79, 0.15))
# The glass is held by the handle on its right, the lens on its left: turned 25 degrees in the tray,
# the lens's middle (38, 33.7) lies 12 left of and 12 above the picture's middle, where the tool looks,
# and the handle runs right the way the big lens's handle does when the view grows out of it.
MG = [S.rect(62, 32, 42, 12, "wood", "outline", 3, 6), S.circle(38, 33.7, 30, "#dff6ff", "outline", 5),
      S.path("M 24 21.7 Q 32 13.7 42 15.7", None, "white", 4)]
png(TAIL + "t_mglass", 108, 79, MG)
png(TAIL + "t_spray_sh", 80, 172, shadow(80, 172, 0.15))
# The can's button sits right of its top, its nozzle pointing left: the mist leaves the nozzle's mouth
# (37, 24) of the picture going left, away from the can.
png(TAIL + "t_spray", 75, 172, [S.rect(12, 50, 51, 118, "#8fe3b0", "outline", 3, 14), S.rect(24, 32, 27, 20, "white", "outline", 3, 4),
                                S.rect(42, 12, 22, 24, "white", "outline", 2.5, 5), S.rect(34, 19, 12, 10, "white", "outline", 2.5, 2),
                                S.ellipse(37.5, 24, 2.2, 3, "outline", None, 0),
                                S.rect(22, 80, 31, 40, "white", "outline", 2, 4), icon("SPARKLES", 37.5, 100, 24)])
png(TAIL + "t_bandage_roll_sh", 71, 39, shadow(71, 39, 0.18))
BANDAGE = ["#ffffff", "#ff9ec7", "#8fd3ff"]
for n, c in enumerate(BANDAGE, 1):
    png(TAIL + "t_bandage_roll%d" % n, 71, 68, [S.ellipse(35.5, 34, 30, 30, c, "outline", 3), S.ellipse(35.5, 34, 10, 10, "#eef2f6", "outline", 2),
                                               S.path("M 35.5 4 L 66 4 L 66 20", c, "outline", 2.5)])
    png(TAIL + "t_bandage_tail%d" % n, 142, 180, [S.rect(20, 10, 102, 160, c, "outline", 3, 30)] +
        [S.line(24, 30 + 28 * k, 118, 46 + 28 * k, S.darker(c, 0.12), 3) for k in range(5)])
png(TAIL + "t_lens_handle", 373, 232, [S.path("M 10 116 L 340 116", None, "wood_dark", 60), S.path("M 10 116 L 340 116", None, "wood", 48),
                                       S.circle(350, 116, 24, "wood_dark", "outline", 4)])
# the magnifier's frame: two halves round a clear glass; each half is the ring's left side
png(TAIL + "t_lens", 317, 643, [S.path("M 317 8 A 313 313 0 0 0 317 635 L 317 560 A 238 238 0 0 1 317 83 Z", "#6d7f99", "#3c4658", 4),
                                S.path("M 317 45 A 275 275 0 0 0 60 420", None, "white", 6, 0.35)])
# the lens's shine: the tail's magnifier and the fever's ear view each keep their own copy
for folder in (TAIL, FEV):
    png(folder + "t_lens_shine", 462, 462, [S.path("M 90 140 A 200 200 0 0 1 200 40", None, "white", 14, 0.22),
                                            S.path("M 110 130 A 175 175 0 0 1 170 75", None, "white", 8, 0.15)])
splash = [S.group([S.circle(32, 32, 8 + 5 * k, "white", None, 0, max(0.15, 0.8 - 0.15 * k))] +
                  [S.circle(32 + (10 + 4 * k) * math.cos(a), 32 + (10 + 4 * k) * math.sin(a), 3, "white", None, 0) for a in
                   [j * math.pi / 3 for j in range(6)]], "translate(%d 0)" % (64 * k)) for k in range(5)]
png(TAIL + "white_splash", 320, 64, splash)


def bug(kind, frames, sw, sh):
    body_c = {1: "#5a5060", 2: "#a8703e", 3: "#3c5fa8", 4: "#7b52c4"}[kind]
    out = []
    for i, f in enumerate(frames):
        w, h = f["width"], f["height"]
        dead = i == len(frames) - 1
        leg = 3 if i % 2 else -3
        g = [S.path("M %g %g l -6 %g M %g %g l 6 %g" % (w * 0.35, h * 0.55, leg, w * 0.65, h * 0.55, -leg), None, "outline", 1.5),
             S.ellipse(w / 2, h * 0.55, w * 0.26, h * 0.3, body_c if not dead else "#c9c3cf", "outline", 1.5),
             S.circle(w / 2, h * 0.26, w * 0.14, body_c if not dead else "#c9c3cf", "outline", 1.5)]
        g += [S.path("M %g %g l 4 4 m 0 -4 l -4 4 M %g %g l 4 4 m 0 -4 l -4 4" % (w * 0.4, h * 0.22, w * 0.52, h * 0.22), None, "ink", 1)] if dead else \
            [S.circle(w * 0.45, h * 0.24, 1.6, "white", None, 0), S.circle(w * 0.55, h * 0.24, 1.6, "white", None, 0)]
        out.append(S.group(g, "translate(%g %g)" % (f["x"], f["y"])))
    png(TAIL + "bug%d" % kind, sw, sh, out)


for kind in range(1, 5):
    m = S.load_json(TAIL + "bug%d.json" % kind)["options"]
    bug(kind, m["frames"], m["sheetContentWidth"], m["sheetContentHeight"])


# ---- the lenses of the eye test and the targets' frame (from the masks' family) ----
for n in range(1, 5):
    png(EYE + "e_lens%d" % n, 140, 160, [S.ellipse(70, 80, 62, 72, "#dcf2ff", "#4a5a78", 8, 0.6), S.ellipse(70, 80, 62, 72, None, "#4a5a78", 8),
                                        S.path("M 40 40 Q 50 28 66 26", None, "white", 6, 0.6)] +
        [S.path("M %g 80 A %g %g 0 0 0 %g 80" % (70 - (54 - 5 * k), 54 - 5 * k, 62 - 5 * k, 70 + 54 - 5 * k), None, "#4a5a78", 2) for k in range(n)])
png(EYE + "e_image_frame", 84, 84, [S.path("M 42 1 A 41 41 0 1 1 41.9 1 Z M 42 6 A 36 36 0 1 0 42.1 6 Z", "#d8dde6", "#4a5a78", 2)])
mask(EYE + "e_image_mask", 84, 84, [S.circle(42, 42, 37, "#ffffff", None, 0)])
