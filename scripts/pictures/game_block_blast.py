"""Pictures of block blast: the eight bricks and their fragments, the board (multiplied over the
background), the glow bands (white, for the game's tint, and rainbow), the glow circle, the
shadow and the background."""
import style as S

F = "images/minigames/minigame_block_blast/"
COLOURS = ["#ff0000", "#ff7a14", "#ffdf1f", "#b8ff19", "#19ffd1", "#4058ff", "#9c63ec", "#e742da"]
RAINBOW = ["#ff1a1a", "#ff9a1a", "#ffe81a", "#3ee84a", "#1ad9ff", "#3a5cff", "#c04dff"]


def bricks():
    for k, c in enumerate(COLOURS, start=1):
        body = [S.rect(1, 1, 33, 33, c, S.darker(c, 0.35), 2, 5),
                S.rect(4, 3.5, 27, 7, S.lighter(c, 0.45), None, 0, 3.5),
                S.rect(4, 27, 27, 4, S.darker(c, 0.12), None, 0, 2)]
        S.write(F + "brick%d.png" % k, S.doc(35, 35, body), 35, 35)
        S.write(F + "particle%d.png" % k, S.doc(12, 12, S.rect(1.5, 1.5, 9, 9, c, None, 0, 2)), 12, 12)


def board():
    body = [S.rect(0, 0, 282, 282, "#b3b8d9", None, 0, 10)]
    for i in range(8):
        for j in range(8):
            body.append(S.rect(3 + 35 * j, 3 + 35 * i, 32, 32, "#d1d6eb", None, 0, 4))
    S.write(F + "grid_multiply.png", S.doc(282, 282, body), 282, 282)


def band(w, h, horizontal, rainbow):
    """A soft band of light along the row or column: clear at its edges, brightest in the middle."""
    across = ("0", "0", "0", "1") if horizontal else ("0", "0", "1", "0")
    gid = "band%s%s" % ("h" if horizontal else "v", "r" if rainbow else "w")
    S._gradients.append('<linearGradient id="%sa" x1="%s" y1="%s" x2="%s" y2="%s"><stop offset="0" stop-color="#fff" '
                        'stop-opacity="0"/><stop offset="0.5" stop-color="#fff" stop-opacity="1"/><stop offset="1" '
                        'stop-color="#fff" stop-opacity="0"/></linearGradient><mask id="%sm"><rect width="%g" height="%g" '
                        'fill="url(#%sa)"/></mask>' % ((gid,) + across + (gid, w, h, gid)))
    if rainbow:
        along = ("0", "0", "1", "0") if horizontal else ("0", "0", "0", "1")
        stops = "".join('<stop offset="%g" stop-color="%s"/>' % (k / (len(RAINBOW) - 1), c) for k, c in enumerate(RAINBOW))
        S._gradients.append('<linearGradient id="%sc" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                            % ((gid,) + along + (stops,)))
        fill = "url(#%sc)" % gid
    else:
        fill = "#ffffff"
    return '<g mask="url(#%sm)">%s</g>' % (gid, S.rect(0, 0, w, h, fill, None, 0, 0))


def glows():
    for name, w, h, horizontal, rainbow in (("glow_tint", 310, 65, True, False), ("glow_white_horizontal", 310, 65, True, False),
                                            ("glow_white_vertical", 65, 310, False, False),
                                            ("glow_rainbow_horizontal", 310, 65, True, True),
                                            ("glow_rainbow_vertical", 65, 310, False, True)):
        S.write(F + name + ".png", S.doc(w, h, band(w, h, horizontal, rainbow)), w, h)
    S._gradients.append('<radialGradient id="cglow"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
                        '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    S.write(F + "circle_glow.png", S.doc(61, 61, S.circle(30.5, 30.5, 30.5, "url(#cglow)", None, 0)), 61, 61)
    S._gradients.append('<radialGradient id="bshadow"><stop offset="0" stop-color="#000" stop-opacity="0.8"/>'
                        '<stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient>')
    S.write(F + "brick_shadow.png", S.doc(55, 55, S.circle(27.5, 27.5, 27.5, "url(#bshadow)", None, 0)), 55, 55)


def background():
    body = [S.rect(0, 0, 704, 360, S.gradient("#3f3a8c", "#5b4fa8"), None, 0, 0)]
    for k in range(30):
        body.append(S.rect((k * 131) % 690, (k * 83) % 350, 10 + (k % 3) * 4, 10 + (k % 3) * 4, "white", None, 0, 3, 0.05))
    S.write(F + "bg.png", S.doc(704, 360, body), 704, 360)


bricks()
board()
glows()
background()
