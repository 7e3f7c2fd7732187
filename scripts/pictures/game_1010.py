"""Pictures of 1010 in the snow: the winter evening behind the board, the icy shelf that holds
the next pieces, the tile (white, tinted to each piece's colour by the game), the snowflakes,
and the snowman's parts."""
import math

import style as S

F = "images/minigames/minigame_1010/"
ICE = "#e8f6ff"


def scenery():
    w, h = 480, 360
    body = [S.rect(0, 0, w, h, S.gradient("#8fb8f0", "#e3efff"), None, 0, 0),
            S.path("M0 250 Q120 205 240 240 Q360 270 480 225 L480 360 L0 360 Z", "#f7fbff", "outline", 2.4),
            S.path("M0 300 Q140 270 300 295 Q400 310 480 290 L480 360 L0 360 Z", "white", "outline", 2.4)]
    for k, (x, y, s) in enumerate(((60, 250, 1.0), (410, 228, 1.2), (130, 232, 0.7))):
        body += [S.polygon([(x, y - 70 * s), (x - 30 * s, y), (x + 30 * s, y)], "leaf", "outline", 2.4),
                 S.polygon([(x, y - 70 * s), (x - 14 * s, y - 40 * s), (x + 14 * s, y - 40 * s)], "white", None, 0)]
    for k in range(40):
        body.append(S.circle((k * 131) % 476 + 2, (k * 71) % 220 + 4, 1.4 + (k % 3) * 0.6, "white", None, 0, 0.85))
    S.write(F + "10_bg.png", S.doc(w, h, body), w, h)
    w, h = 70, 283
    body = [S.rect(3, 3, w - 6, h - 7, ICE, "outline", S.LINE, 12),
            S.rect(9, 9, w - 18, h - 19, "#cde9fb", None, 0, 8, 0.8),
            S.path("M6 10 Q12 2 20 8 Q26 2 34 8 Q42 2 50 8 Q58 2 64 10", "white", "outline", 2.2)]
    for k in range(1, 3):
        body.append(S.line(12, k * h / 3, w - 12, k * h / 3, "#a9d2ee", 2))
    S.write(F + "10_bar.png", S.doc(w, h, body), w, h)


def tile():
    s = 23
    body = [S.rect(1, 1, s - 2, s - 2, "#f2f2f2", "#7a7a7a", 1.6, 4),
            S.rect(3.5, 3, s - 7, 5, "white", None, 0, 2.5),
            S.rect(3, s - 7, s - 6, 4, "#d6d6d6", None, 0, 2)]
    S.write(F + "tile.png", S.doc(s, s, body), s, s)


def flake(cx, cy, r, width):
    parts = []
    for k in range(3):
        a = k * math.pi / 3
        dx, dy = r * math.cos(a), r * math.sin(a)
        parts.append(S.line(cx - dx, cy - dy, cx + dx, cy + dy, "white", width))
    return "".join(parts)


def particles():
    S.write(F + "10_particle_1.png", S.doc(15, 15, [S.circle(7.5, 7.5, 5.5, "white", "#a9d2ee", 1.2)]), 15, 15)
    S.write(F + "10_particle_2.png", S.doc(15, 15, [flake(7.5, 7.5, 6.5, 3.2).replace("#ffffff", "#a9d2ee"),
                                                    flake(7.5, 7.5, 6, 1.6)]), 15, 15)


def snowman():
    R = F + "snowman/"
    S.write(R + "head.png", S.doc(35, 35, [
        S.circle(17.5, 19, 14.5, "white", "outline", 2.2),
        S.rect(7, 1, 21, 9, "red", "outline", 1.8, 3), S.rect(4, 8, 27, 4, "red", "outline", 1.8, 2),
        S.circle(12.5, 17.5, 2, "ink", None, 0), S.circle(22.5, 17.5, 2, "ink", None, 0),
        S.polygon([(17.5, 21), (29, 23.5), (17.5, 25)], "orange", "outline", 1.4),
        S.path("M12 28 Q17.5 31 23 28", None, "outline", 1.6)]), 35, 35)
    S.write(R + "body.png", S.doc(50, 40, [
        S.ellipse(25, 21, 23, 18, "white", "outline", 2.2),
        S.rect(9, 1, 32, 7, "red", "outline", 1.8, 3.5),
        S.circle(25, 17, 2.4, "ink", None, 0), S.circle(25, 27, 2.4, "ink", None, 0)]), 50, 40)
    arm = [S.line(1.5, 4, 18.5, 4, "wood_dark", 3), S.line(13, 4, 18, 1.2, "wood_dark", 2), S.line(13, 4, 18, 6.8, "wood_dark", 2)]
    for a in ("arm1", "arm2"):
        S.write(R + a + ".png", S.doc(20, 8, arm), 20, 8)
    # The scarf's loose end.
    S.write(R + "tail.png", S.doc(23, 8, [S.rect(1, 1, 21, 6, "red", "outline", 1.6, 2),
                                          S.line(7, 1.5, 7, 6.5, "white", 1.4), S.line(14, 1.5, 14, 6.5, "white", 1.4)]), 23, 8)


scenery()
tile()
particles()
snowman()
