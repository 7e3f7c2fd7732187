"""Pictures of 2048 in space: the night sky and its stars (also behind four in a row), the
board, every numbered tile from 2 up to the winning 131072 (a colour for each), and the flying
saucer that watches."""
import style as S
import _figures as FIG

F = "images/minigames/minigame_2048/"
COLOURS = ["cream", "lemon", "sun", "orange", "coral", "rose", "pink", "lilac", "violet", "sky", "blue", "mint",
           "green", "leaf", "navy", "red", "wood"]


def luminance(c):
    """The relative luminance of a colour, 0 (black) to 1 (white)."""
    hexa = S.color(c)
    lin = [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4
           for x in (int(hexa[i:i + 2], 16) / 255 for i in (1, 3, 5))]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def space():
    S.write(F + "20_bg.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#1f2350", "#5a3f86"), None, 0, 0)),
            480, 360)
    stars = []
    for k in range(70):
        x, y = (k * 211) % 700 + 2, (k * 137) % 352 + 4
        stars.append(S.circle(x, y, 0.8 + (k % 4) * 0.5, ["white", "lemon", "sky"][k % 3], None, 0, 0.9))
    for k in range(8):
        x, y = (k * 263) % 660 + 20, (k * 89) % 320 + 20
        stars.append(S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (
            x, y - 7, x, y, x + 7, y, x, y, x, y + 7, x, y, x - 7, y, x, y, x, y - 7), "white", None, 0))
    stars += [S.circle(620, 60, 22, "#f4c9a0", "outline", 2.4), S.ellipse(620, 60, 36, 8, None, "#ffe7b8", 3),
              S.circle(612, 54, 5, "#e0a97c", None, 0), S.circle(70, 300, 12, "#a9d8ff", "outline", 2)]
    S.write(F + "20_stars.png", S.doc(704, 360, stars), 704, 360)


def board():
    # The holes lie where the game puts its 66 x 66 tiles: a pitch of 69 from
    # 4 inside the board's edge.
    n = 284
    body = [S.rect(2, 2, n - 4, n - 4, "#3a3f78", "outline", S.LINE, 16)]
    for r in range(4):
        for c in range(4):
            body.append(S.rect(5.5 + 69 * c, 5.5 + 69 * r, 66, 66, "#565c9c", None, 0, 10))
    S.write(F + "20_grid.png", S.doc(n, n, body), n, n)


def tiles():
    v = 2
    for k, c in enumerate(COLOURS):
        s = str(v)
        size = {1: 34, 2: 32, 3: 27, 4: 21, 5: 17, 6: 14}[len(s)]
        # The number in whichever of the dark ink and white stands out more.
        ink = "ink" if contrast(c, "ink") >= contrast(c, "white") else "white"
        body = [S.rect(2, 3, 62, 62, S.darker(c, 0.2), "outline", 2.4, 11),
                S.rect(2, 1, 62, 58, c, "outline", 2.4, 11),
                S.rect(8, 5, 50, 12, "white", None, 0, 6, 0.3),
                # librsvg sets a text on its baseline whatever its dominant-baseline says: the
                # digits' middle stands 0.375 of the size above it, here the face's middle.
                S.text(33, 30 + size * 0.375, s, size, ink)]
        S.write(F + "20_%d.png" % v, S.doc(66, 66, body), 66, 66)
        v *= 2


def ufo():
    S.write(F + "ufo/ufo.png", S.doc(80, 30, FIG.ufo_hull(80, 30, "lilac")), 80, 30)
    S.write(F + "ufo/dome.png", S.doc(40, 28, FIG.ufo_dome(40, 28)), 40, 28)


space()
board()
tiles()
ufo()
