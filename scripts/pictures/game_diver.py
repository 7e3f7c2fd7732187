"""Pictures of the diver: the sky and the sea, the sandy floor, its bricks, rocks and wreck,
the island, the pearl shells and their pearls, the treasure chest empty and full, the air
bubble, the swaying algae and the swimming sheets (the submarine, the small fish, the jelly,
the tuna, the shark and the turtle), each frame where its sheet's table (written by
scripts/skeletons/diver_sheets.py) puts it."""
# inputs: scripts/skeletons/diver_sheets.py
import math

import style as S
import _sea as SEA

F = "images/minigames/minigame_diver/"


def sheet(rel, draw):
    """A sheet laid out by its own table (<name>.json beside it): draw(k, x, y, w, h) per frame."""
    t = S.load_json(F + rel[:-4] + ".json")
    n = len(t["frames"])
    body = [draw(k, n, x, y, w, h) for k, (x, y, w, h) in enumerate(t["frames"])]
    W, H = t["sheetContentWidth"], t["sheetContentHeight"]
    S.write(F + rel, S.doc(W, H, body), W, H)


def water():
    S.write(F + "cd_gr_sky.png", S.doc(2280, 135, S.rect(0, 0, 2280, 135, S.gradient("#7fcff7", "#d8f2ff"), None, 0, 0)),
            2280, 135, hd=False)
    S.write(F + "cd_gr_sea.png", S.doc(2280, 1305, S.rect(0, 0, 2280, 1305, S.gradient("#5ec4ef", "#1d4f8f"), None, 0, 0)),
            2280, 1305, hd=False)
    bub = S.doc(25, 25, SEA.bubble(12.5, 12.5, 10.5))
    S.write(F + "cd_air_bubble.png", bub, 25, 25)


def floor():
    w, h = 1140, 85
    # Two copies lie side by side along the sea floor: the outline runs only
    # along the wavy top, its ends and the bottom lie outside the picture, so
    # no line shows where one copy meets the next.
    d = ("M-8 %g L0 %g " % (h * 0.3, h * 0.3) +
         " ".join("Q%g %g %g %g" % (x + 47.5, h * 0.12 if (x // 95) % 2 else h * 0.42, x + 95, h * 0.3)
                  for x in range(0, w, 95)) +
         " L%g %g L%g %g L-8 %g Z" % (w + 8, h * 0.3, w + 8, h + 8, h + 8))
    body = [S.path(d, S.gradient("#f3d89a", "#d9b36b"), "outline", S.LINE)]
    for k in range(40):
        body.append(S.ellipse(17 + k * 28.3, h * 0.55 + (k * 37 % 23), 2.5, 1.6, "wood_dark", None, 0, 0.5))
    S.write(F + "cd_bottom_parallax.png", S.doc(w, h, body), w, h)


def bricks():
    for k, (w, h) in enumerate([(137, 24), (64, 18), (75, 24), (55, 15)], start=1):
        body = [S.rect(1.5, 1.5, w - 3, h - 3, "#c98b6a", "outline", 2.2, 4)]
        n = max(2, int(w // 30))
        for i in range(1, n):
            x = i * w / n
            body.append(S.line(x, 3, x, h - 3, "outline", 1.5, 0.6))
        body.append(S.line(3, h / 2, w - 3, h / 2, "outline", 1.2, 0.4))
        body.append(S.ellipse(w * 0.3, h * 0.8, w * 0.12, 2, "leaf", None, 0, 0.6))
        S.write(F + "cd_brick_%d.png" % k, S.doc(w, h, body), w, h)


def rock(w, h, fill):
    d = ("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z"
         % (3, h - 2, 0, h * 0.5, w * 0.25, h * 0.3, w * 0.4, 2, w * 0.65, h * 0.2, w * 0.95, h * 0.35, w - 3, h * 0.75,
            w * 0.98, h - 1, w - 3, h - 2))
    return [S.path(d, fill, "outline", S.LINE),
            S.ellipse(w * 0.4, h * 0.35, w * 0.12, h * 0.07, "white", None, 0, 0.3),
            S.ellipse(w * 0.25, h * 0.85, w * 0.1, h * 0.06, "leaf", None, 0, 0.5)]


def rocks():
    S.write(F + "cd_bottom_rock_1.png", S.doc(160, 73, rock(160, 73, "#8f8aa8")), 160, 73)
    S.write(F + "cd_bottom_rock_2.png", S.doc(306, 143, rock(306, 143, "#7d789c") +
                                                [S.circle(120, 70, 10, "coral", "outline", 2),
                                                 S.circle(150, 95, 7, "pink", "outline", 2)]), 306, 143)
    # The sunken ship: a tilted wooden hull with a broken mast and a round window.
    w, h = 254, 158
    body = [S.line(140, 100, 170, 10, "wood_dark", 8), S.line(140, 100, 170, 10, "outline", 2),
            S.path("M165 30 L205 42 L168 58 Z", "#e9e2cf", "outline", 2.4),
            S.path("M8 98 L246 80 Q236 140 200 152 L40 156 Q14 130 8 98 Z", "wood", "outline", S.LINE)]
    for k in range(3):
        body.append(S.path("M%g %g L%g %g" % (14 + k * 5, 110 + k * 14, 240 - k * 10, 96 + k * 14), None, "wood_dark", 2))
    body += [S.circle(90, 118, 11, "#2c4e7e", "outline", 2.4), S.circle(150, 114, 11, "#2c4e7e", "outline", 2.4),
             S.path("M196 96 L214 112 L200 130 L188 112 Z", "#2c4e7e", "outline", 2),
             S.ellipse(60, 150, 30, 5, "leaf", None, 0, 0.6)]
    S.write(F + "cd_bottom_wreck.png", S.doc(w, h, body), w, h)


def island():
    w, h = 217, 75
    # The sand rises to a hill at x 68, where the scene stands the flag's
    # pole (its foot 2 below the picture's top); the palm grows on the
    # lower shoulder to the right.
    body = [S.ellipse(108, 70, 104, 12, "#9fe0f5", None, 0, 0.8),
            S.path("M12 70 Q30 40 48 16 Q68 -12 90 16 Q116 38 160 38 Q192 42 205 70 Z", "#f3d89a", "outline", S.LINE),
            S.path("M156 40 Q162 22 160 12", None, "wood_dark", 5),
            S.path("M160 14 Q176 10 186 22 M160 14 Q144 10 134 22 M160 14 Q170 6 182 6", None, "leaf", 4),
            S.ellipse(112, 54, 10, 4, "wood_dark", None, 0, 0.4)]
    S.write(F + "cd_island.png", S.doc(w, h, body), w, h)


PEARLS = ["white", "pink", "sun"]
SHELLS = ["pink", "lilac", "orange"]


def shells():
    for k in range(3):
        pr = PEARLS[k]
        S.write(F + "cd_pearl_%d.png" % (k + 1), S.doc(15, 15, [S.circle(7.5, 7.5, 6, pr, "outline", 1.5),
                                                                S.circle(5.5, 5.5, 1.8, "white", None, 0, 0.9)]), 15, 15)
        c = SHELLS[k]
        body = [S.path("M4 27 Q2 10 19 4 Q36 10 34 27 Z", c, "outline", 2.2)]
        for i in range(-2, 3):
            body.append(S.line(19, 8, 19 + i * 6, 26, S.darker(c, 0.2), 1.5))
        body.append(S.rect(3, 24, 32, 6, S.darker(c, 0.1), "outline", 2, 3))
        S.write(F + "cd_pearl_shell_%d.png" % (k + 1), S.doc(38, 31, body), 38, 31)
    for state in ("empty", "full"):
        body = [S.rect(4, 26, 69, 31, "wood", "outline", S.LINE, 5)]
        if state == "full":
            body += [S.path("M6 28 L10 8 L68 8 L72 28 Z", "#6b3f1f", "outline", 2.4)]
            for i in range(7):
                body.append(S.circle(14 + i * 8, 24 - (i % 2) * 4, 5, "sun", "outline", 1.6))
            body.append(S.circle(40, 16, 4, "pink", "outline", 1.4))
        else:
            body.append(S.path("M6 28 Q38 4 72 28 Z", "wood", "outline", S.LINE))
        body += [S.rect(4, 34, 69, 5, "sun", "outline", 1.8, 2), S.rect(33, 30, 11, 13, "sun", "outline", 1.8, 2),
                 S.circle(38.5, 37, 1.8, "ink", None, 0)]
        S.write(F + "cd_treasure_%s.png" % state, S.doc(77, 60, body), 77, 60)


def algae():
    for a in range(1, 7):
        def draw(k, n, x, y, w, h, a=a):
            t = math.sin(k / max(1, n - 1) * math.pi - math.pi / 2)
            parts = []
            for s, (dx, hh, col) in enumerate([(0.3, 0.95, "leaf"), (0.55, 0.75, "green"), (0.75, 0.6, "mint")]):
                bx = x + w * dx
                top = y + h * (1 - hh)
                sw = t * w * 0.18 * (1 + s * 0.2)
                parts.append(S.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (
                    bx - 3, y + h - 1, bx + sw - 4, (top + y + h) / 2, bx + sw * 1.6, top + 2,
                    bx + sw + 5, (top + y + h) / 2, bx + 3, y + h - 1), col, "outline", 1.6))
            return "".join(parts)
        sheet("algae_%d/algae_%d_algae_%d.png" % (a, a, a), draw)


def swimmers():
    def small(body, fin, stripes=0):
        return lambda k, n, x, y, w, h: SEA.fish(x + 1, y + 1, w - 2, h - 2, body, fin, k / n, -1, stripes)
    sheet("sprite_green/green_green.png", small("green", "leaf"))
    sheet("sprite_orange/orange_orange.png", small("orange", "coral", 2))
    sheet("sprite_sardine/sardine_sardine.png", small("#b9c6d9", "#8596b3"))
    sheet("sprite_tun/tun_tun.png", small("navy", "#2c4577", 0))

    def angler(k, n, x, y, w, h):
        mouth = 0.0 if k < 4 else [0.5, 1.0, 0.75][k - 4]
        return SEA.fish(x + 2, y + 4, w - 4, h - 8, "#7f86a8", "#5c6288", (k % 4) / 4, -1, 0, "#c9cde0", True, mouth)
    sheet("sprite_angler/angler_angler.png", angler)

    def jelly(k, n, x, y, w, h):
        t = k / max(1, n - 1)
        bell_h = h * (0.42 - 0.08 * t)
        bw = w * (0.8 + 0.12 * t)
        cx = x + w / 2
        parts = []
        for i in range(4):
            tx = cx - bw * 0.3 + i * bw * 0.2
            wig = (1 if i % 2 else -1) * (2 + 3 * t)
            parts.append(S.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (
                tx, y + bell_h + 2, tx + wig, y + bell_h + (h - bell_h) * 0.4, tx, y + bell_h + (h - bell_h) * 0.65,
                tx - wig, y + bell_h + (h - bell_h) * 0.85, tx, y + h - 2), None, "lilac", 3))
        parts += [S.path("M%g %g Q%g %g %g %g Z" % (cx - bw / 2, y + bell_h + 4, cx, y - bell_h * 0.6 + 2,
                                                     cx + bw / 2, y + bell_h + 4), "pink", "outline", 2.2),
                  S.circle(cx - bw * 0.15, y + bell_h * 0.65, 2.2, "ink", None, 0),
                  S.circle(cx + bw * 0.15, y + bell_h * 0.65, 2.2, "ink", None, 0),
                  S.ellipse(cx - bw * 0.18, y + bell_h * 0.35, bw * 0.1, bell_h * 0.12, "white", None, 0, 0.6)]
        return "".join(parts)
    sheet("sprite_jelly/jelly_jelly.png", jelly)

    def sub(k, n, x, y, w, h):
        cy = y + h * 0.55
        spin = [1.0, 0.5, -0.2, 0.5][k % 4]
        return "".join([
            S.rect(x + w * 0.48, y + 3, w * 0.18, h * 0.28, "sun", "outline", 2, 3),
            S.line(x + w * 0.6, y + 3, x + w * 0.6, y - 2, "outline", 2),
            S.ellipse(x + w * 0.52, cy, w * 0.42, h * 0.34, "sun", "outline", 2.4),
            S.ellipse(x + w * 0.45, cy - h * 0.16, w * 0.22, h * 0.07, "white", None, 0, 0.5),
            S.circle(x + w * 0.7, cy, h * 0.15, "sky", "outline", 2),
            S.circle(x + w * 0.46, cy, h * 0.11, "sky", "outline", 1.8),
            S.rect(x + w * 0.06, cy - 3, w * 0.06, 6, "orange", "outline", 1.6, 2),
            S.ellipse(x + w * 0.05, cy, 3, h * 0.28 * abs(spin) + 1.5, "grey", "outline", 1.6)])
    sheet("sprite_submarine/sub_sub.png", sub)

    def turtle(k, n, x, y, w, h):
        t = math.sin(k / max(1, n - 1) * math.pi)
        cy = y + h * 0.5
        fl = t * h * 0.12
        return "".join([
            S.ellipse(x + w * 0.3, cy + h * 0.22 + fl, w * 0.1, h * 0.08, "mint", "outline", 2),
            S.ellipse(x + w * 0.58, cy - h * 0.3 - fl, w * 0.14, h * 0.1, "mint", "outline", 2.2),
            S.ellipse(x + w * 0.58, cy + h * 0.3 + fl, w * 0.14, h * 0.1, "mint", "outline", 2.2),
            S.ellipse(x + w * 0.86, cy, w * 0.1, h * 0.14, "mint", "outline", 2.4),
            S.circle(x + w * 0.9, cy - h * 0.04, 3.5, "ink", None, 0),
            S.path("M%g %g Q%g %g %g %g" % (x + w * 0.88, cy + h * 0.06, x + w * 0.92, cy + h * 0.1, x + w * 0.95,
                                            cy + h * 0.05), None, "outline", 1.8),
            S.ellipse(x + w * 0.5, cy, w * 0.33, h * 0.32, "green", "outline", S.LINE),
            S.ellipse(x + w * 0.5, cy, w * 0.15, h * 0.16, "leaf", "outline", 2),
            S.ellipse(x + w * 0.3, cy - h * 0.06, w * 0.06, h * 0.1, "leaf", "outline", 1.6),
            S.ellipse(x + w * 0.7, cy - h * 0.06, w * 0.06, h * 0.1, "leaf", "outline", 1.6)])
    sheet("sprite_tarvo/tarvo_tarvo.png", turtle)


water()
floor()
bricks()
rocks()
island()
shells()
algae()
swimmers()
