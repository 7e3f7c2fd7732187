"""Pictures of four in a row: the evening-blue sky, the board's cell (a blue square with a round
hole the tokens show through) and its frame, the yellow and red tokens, the glow behind a
winning token, and the two players' flying saucers."""
import style as S
import _figures as FIG

F = "images/minigames/minigame_four_in_a_row/"
BOARD = "#4f7fe0"
PLAYERS = {1: "sun", 2: "red"}


def scenery():
    S.write(F + "bg_gr.png", S.doc(480, 320, S.rect(0, 0, 480, 320, S.gradient("#2a3a7a", "#7b63b8"), None, 0, 0)),
            480, 320)


def board():
    s = 44
    hole = '<mask id="hole"><rect width="44" height="44" fill="white"/><circle cx="22" cy="22" r="16" fill="black"/></mask>'
    S._gradients.append(hole)
    body = ['<g mask="url(#hole)">', S.rect(0, 0, s, s, BOARD, None, 0, 0), "</g>",
            S.circle(22, 22, 16, None, "outline", 2.4)]
    S.write(F + "table_1.png", S.doc(s, s, body), s, s)
    w, h = 313, 269
    body = [S.path("M0 0 H%g V%g H0 Z M6 6 V%g H%g V6 Z" % (w, h, h - 6, w - 6), S.darker(BOARD, 0.1), None, 0),
            S.rect(1.5, 1.5, w - 3, h - 3, None, "outline", S.LINE, 10),
            S.rect(6, 6, w - 12, h - 12, None, "outline", 2, 4),
            S.rect(-4, h - 10, 22, 14, S.darker(BOARD, 0.25), "outline", 2.4, 4),
            S.rect(w - 18, h - 10, 22, 14, S.darker(BOARD, 0.25), "outline", 2.4, 4)]
    S.write(F + "table_1_frame.png", S.doc(w, h, body), w, h)


def tokens():
    for p, c in PLAYERS.items():
        body = [S.circle(22, 22, 19, c, "outline", 2.4), S.circle(22, 22, 12, S.darker(c, 0.12), S.darker(c, 0.3), 1.6),
                S.ellipse(16, 14, 5, 3, "white", None, 0, 0.6)]
        S.write(F + "chip_%d.png" % p, S.doc(44, 44, body), 44, 44)
    # A halo round the token's hole: clear over the token itself, so the additive glow brightens its rim
    # and leaves its colour readable.
    g = ('<radialGradient id="fglow"><stop offset="0.5" stop-color="#fff6b0" stop-opacity="0"/>'
         '<stop offset="0.64" stop-color="#fff6b0" stop-opacity="0.95"/>'
         '<stop offset="1" stop-color="#fff6b0" stop-opacity="0"/></radialGradient>')
    S._gradients.append(g)
    S.write(F + "glow.png", S.doc(55, 55, S.circle(27.5, 27.5, 27.5, "url(#fglow)", None, 0)), 55, 55)


def ufos():
    for name, c in (("yellow", "sun"), ("red", "red")):
        S.write(F + "ufo/ufo_%s.png" % name, S.doc(80, 30, FIG.ufo_hull(80, 30, c)), 80, 30)
    S.write(F + "ufo/dome.png", S.doc(40, 28, FIG.ufo_dome(40, 28)), 40, 28)


scenery()
board()
tokens()
ufos()
