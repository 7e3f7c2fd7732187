"""Pictures of catch, seen from above: the playroom floor and the rug's edge, the two toy
boxes, the yarn balls and the rolled-up hedgehog, and the pet lying at the right edge, facing
left: its fur parts in every fur colour (arms, body with and without the eye holes, the closed
eyes, the tail), the eye whites under them, the shading and the face laid over them, the
pupils in every eye colour and the mask that clips them."""
# inputs: assets/data/items_def_wardrobe.json assets/images/cats/skeleton_cat.json
import math

import style as S
import _pet
import _ui as U

F = "images/minigames/minigame_catch/"
C = F + "catch_cats/"
WARDROBE = S.load_json("data/items_def_wardrobe.json")
# The room pet's own colours (its skins in the skeleton), so the lying cat wears the fur and
# eyes the player chose.
FURS = _pet.fur_colours()
EYES = _pet.eye_colours()
N_FUR = len(WARDROBE["skins"])
N_EYES = len(WARDROBE["eyes"])
EYE_POS = [(23, 34.5), (23, 60.5)]   # the eyes' centres in the 86 x 95 body


def room():
    w, h = 704, 360
    body = [S.rect(0, 0, w, h, "#f3dcc0", None, 0, 0)]
    for k in range(0, w, 44):
        body.append(S.rect(k, 0, 44, h, "#ecd1b1" if (k // 44) % 2 else "#f3dcc0", None, 0, 0))
        body.append(S.line(k, 0, k, h, "#d9b892", 1.2))
    body += [S.rect(150, 40, 404, 270, "#b9e3ff", "outline", 2.4, 40),
             S.rect(172, 62, 360, 226, None, "white", 4, 30, 0.8)]
    for k in range(8):
        body.append(S.circle(200 + k * 44, 175, 6, "white", None, 0, 0.55))
    S.write(F + "c_bg.png", S.doc(w, h, body), w, h)
    # The rug's fringe along the bottom, multiplied over the floor (white is no change).
    body = [S.rect(0, 0, 120, 40, "#ffffff", None, 0, 0), S.rect(0, 4, 120, 14, "#f4c6d8", None, 0, 0)]
    for k in range(12):
        body.append(S.line(5 + k * 10, 18, 5 + k * 10, 34, "#d89bb4", 2.4))
    S.write(F + "c_bg_pattern.png", S.doc(120, 40, body), 120, 40)
    for n, (box, toys) in enumerate((("wood", ["TEDDY BEAR", "ROCKET"]), ("sky", ["KITE", "YO-YO"])), start=1):
        body = [S.rect(4, 20, 82, 46, box, "outline", 2.4, 8)]
        for k, e in enumerate(toys):
            body.append(S.fit(S.emoji(e), 10 + k * 36, 0, 36, 36))
        body += [S.rect(4, 30, 82, 36, S.darker(box, 0.08), "outline", 2.4, 8),
                 S.rect(12, 36, 66, 5, "white", None, 0, 2.5, 0.35)]
        S.write(F + "c_toys%d.png" % n, S.doc(90, 70, body), 90, 70)


YARN = ["rose", "sky", "sun", "mint", "lilac"]


def balls():
    for k, c in enumerate(YARN, start=1):
        body = [S.circle(18, 18, 15.5, c, "outline", 2.2)]
        for i in range(4):
            a = i * 45
            body.append(S.group(S.ellipse(18, 18, 13, 5, None, S.darker(c, 0.2), 1.5), "rotate(%d 18 18)" % a))
        body.append(S.path("M30 26 Q36 32 33 35", None, S.darker(c, 0.2), 1.8))
        S.write(F + "c_ball%d.png" % k, S.doc(36, 36, body), 36, 36)
    # The hedgehog rolled into a prickly ball, its face peeking out.
    body = []
    for i in range(16):
        a = i * math.pi / 8
        body.append(S.polygon([(29.5 + 20 * math.cos(a - 0.2), 27.5 + 20 * math.sin(a - 0.2)),
                               (29.5 + 28 * math.cos(a), 27.5 + 26 * math.sin(a)),
                               (29.5 + 20 * math.cos(a + 0.2), 27.5 + 20 * math.sin(a + 0.2))], "#8a6a55", "outline", 1.6))
    body += [S.circle(29.5, 27.5, 21, "#a98468", "outline", 2.2),
             S.ellipse(33, 33, 11, 9, "#f5dcc0", "outline", 1.8),
             S.circle(29, 30, 1.8, "ink", None, 0), S.circle(37, 30, 1.8, "ink", None, 0),
             S.circle(33, 36, 2.2, "ink", None, 0)]
    S.write(F + "c_hedgehog_total.png", S.doc(59, 55, body), 59, 55)


def silhouette(fill, stroke="outline"):
    """The lying pet's outline in the 86 x 95 box: body behind, round head on the left, two ears."""
    return "".join([S.ellipse(58, 47.5, 26, 33, fill, stroke, 2.4),
                    S.polygon([(12, 24), (10, 4), (30, 16)], fill, stroke, 2.4),
                    S.polygon([(12, 71), (10, 91), (30, 79)], fill, stroke, 2.4),
                    S.circle(30, 47.5, 28, fill, stroke, 2.4)])


def cat():
    holes = ('<mask id="eyeholes"><rect width="86" height="95" fill="white"/>%s</mask>'
             % "".join('<ellipse cx="%g" cy="%g" rx="6.5" ry="8" fill="black"/>' % p for p in EYE_POS))
    for n in range(1, N_FUR + 1):
        fur = FURS.get(n, FURS[1])
        pre = C + "c_c%d" % n
        S._gradients.append(holes)
        S.write(pre + "_body.png", S.doc(86, 95, ['<g mask="url(#eyeholes)">', silhouette(fur), "</g>"] +
                                        ["".join(S.ellipse(x, y, 6.5, 8, None, "outline", 1.8) for x, y in EYE_POS)]),
                86, 95)
        S.write(pre + "_body_closed.png", S.doc(86, 95, silhouette(fur)), 86, 95)
        S.write(pre + "_eyes2.png", S.doc(16, 51, [S.ellipse(8, y, 6.5, 8, fur, None, 0) for y in (8.5, 42.5)] +
                                          [S.path("M%g %g Q%g %g %g %g" % (5, y - 6, 9, y, 5, y + 6), None, "outline", 1.8)
                                           for y in (8.5, 42.5)]), 16, 51)
        S.write(pre + "_arm.png", S.doc(31, 18, [S.rect(8, 3, 22, 12, fur, "outline", 2, 6),
                                                 S.circle(8, 9, 7.5, fur, "outline", 2),
                                                 S.circle(4, 6.5, 1.6, "pink", None, 0), S.circle(4, 11.5, 1.6, "pink", None, 0)]),
                31, 18)
        S.write(pre + "_tail.png", S.doc(47, 34, S.path("M2 17 Q20 10 30 20 T45 12", None, "outline", 10) +
                                         S.path("M2 17 Q20 10 30 20 T45 12", None, fur, 6)), 47, 34)
    # Under the fur: the whites that show through the eye holes.
    S.write(C + "c_c_body_back.png", S.doc(86, 95, [S.ellipse(x, y, 7.5, 9, "white", None, 0) for x, y in EYE_POS]), 86, 95)
    # Over the fur: a soft shade on the far side, then the face (nose, mouth, whiskers, inner ears).
    S.write(C + "shadow.png", S.doc(86, 95, [S.ellipse(64, 52, 20, 26, "shadow", None, 0, 0.12)]), 86, 95)
    S.write(C + "tail_shadow.png", S.doc(47, 34, S.path("M2 21 Q20 14 30 24 T45 16", None, "shadow", 7, 0.15)), 47, 34)
    face = [S.polygon([(14, 22), (13, 10), (24, 18)], "pink", None, 0), S.polygon([(14, 73), (13, 85), (24, 77)], "pink", None, 0),
            S.path("M7 44 L11 47.5 L7 51 Z", "rose", "outline", 1.4),
            S.path("M11 47.5 Q15 43 14 40 M11 47.5 Q15 52 14 55", None, "outline", 1.4)]
    for dy in (-4, 0, 4):
        face.append(S.line(8, 40 + dy, -4, 36 + dy * 2, "outline", 1))
        face.append(S.line(8, 55 + dy, -4, 59 + dy * 2, "outline", 1))
    face.append(S.ellipse(44, 30, 10, 5, "white", None, 0, 0.35))
    S.write(C + "body_top.png", S.doc(86, 95, face), 86, 95)
    for n in range(1, N_EYES + 1):
        c = EYES.get(n, EYES[1])
        S.write(C + "c_eye%d.png" % n, S.doc(16, 16, [S.circle(8, 8, 6.5, c, None, 0), S.circle(8, 8, 3.5, "ink", None, 0),
                                                      S.circle(6, 6, 1.6, "white", None, 0)]), 16, 16)
    for scale, suffix in ((1, ""), (2, "-hd")):
        U.mask(C + "c_c_eyes_mask%s.png" % suffix, 13, 16, lambda x, y: S.ellipse(x + 6.5, y + 8, 6.5, 8, "#ffffff", None, 0),
               4, scale)


room()
balls()
cat()
