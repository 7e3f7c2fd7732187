"""The games menu: its backdrop, the shade under its top bar, one tile for every game of the
list (and the hospital's treatments), each a rounded coloured tile with the game's sign, and
its button to the maker's other games."""
import style as S
import _ui as U

F = "images/minigames/minigame_choose_menu/"


def squares(cells, size=6.5, gap=1.5, x0=None, y0=None):
    n = max(len(r) for r in cells)
    total = n * size + (n - 1) * gap
    x0 = (36 - total) / 2 if x0 is None else x0
    y0 = (36 - (len(cells) * size + (len(cells) - 1) * gap)) / 2 if y0 is None else y0
    out = []
    for j, row in enumerate(cells):
        for i, c in enumerate(row):
            if c:
                out.append(S.rect(x0 + i * (size + gap), y0 + j * (size + gap), size, size, c, "outline", 1.2, 1.5))
    return "".join(out)


def simon():
    cols = ["red", "blue", "sun", "green"]
    arcs = []
    for k, c in enumerate(cols):
        import math
        a0, a1 = math.pi / 2 * k + 0.08, math.pi / 2 * (k + 1) - 0.08
        r0, r1 = 6, 15
        p = [(18 + r1 * math.cos(a0), 18 + r1 * math.sin(a0)), (18 + r1 * math.cos(a1), 18 + r1 * math.sin(a1)),
             (18 + r0 * math.cos(a1), 18 + r0 * math.sin(a1)), (18 + r0 * math.cos(a0), 18 + r0 * math.sin(a0))]
        arcs.append(S.path("M%g %g A15 15 0 0 1 %g %g L%g %g A6 6 0 0 0 %g %g Z" % (p[0] + p[1] + p[2] + p[3]),
                           c, "outline", 1.5))
    return "".join(arcs)


def flow():
    return "".join([S.path("M8 10 H20 V26 H28", None, "red", 4), S.path("M8 26 H14 V18", None, "blue", 4),
                    S.circle(8, 10, 3.5, "red", "outline", 1.2), S.circle(28, 26, 3.5, "red", "outline", 1.2),
                    S.circle(8, 26, 3.5, "blue", "outline", 1.2), S.circle(14, 18, 3.5, "blue", "outline", 1.2)])


def tubes():
    out = []
    for k, balls in enumerate((["red", "blue", "sun"], ["green", "red", "blue"], ["sun", "green"])):
        x = 7 + k * 9
        out.append(S.rect(x, 7, 8, 24, "white", "outline", 1.5, 4))
        out += [S.circle(x + 4, 27 - 6 * i, 2.8, c, "outline", 1) for i, c in enumerate(balls)]
    return "".join(out)


def four():
    out = [S.rect(5, 7, 26, 23, "blue", "outline", 1.8, 4)]
    grid = ["..r.", ".yr.", "ryyr", "yrry"]
    for j, row in enumerate(grid):
        for i, c in enumerate(row):
            fill = {"r": "red", "y": "sun", ".": "white"}[c]
            out.append(S.circle(10 + i * 5.4, 11.5 + j * 5.2, 2.2, fill, None, 0))
    return "".join(out)


def tictac():
    grid = [S.line(14, 6, 14, 30, "outline", 2), S.line(22, 6, 22, 30, "outline", 2),
            S.line(6, 14, 30, 14, "outline", 2), S.line(6, 22, 30, 22, "outline", 2)]
    x = S.line(7.5, 7.5, 12, 12, "red", 2) + S.line(12, 7.5, 7.5, 12, "red", 2)
    x2 = S.group(x, "translate(16 16)")
    o = S.circle(18, 10, 2.6, None, "blue", 2) + S.circle(26, 26, 2.6, None, "blue", 2) + S.circle(10, 26, 2.6, None, "blue", 2)
    return "".join(grid) + x + x2 + o


def slide():
    out = []
    for k in range(8):
        x, y = 6 + (k % 3) * 8.5, 6 + (k // 3) * 8.5
        out += [S.rect(x, y, 7.5, 7.5, "wood", "outline", 1.2, 1.5), S.text(x + 3.75, y + 4, str(k + 1), 5.5, "ink")]
    return "".join(out)


def tile_2048():
    return S.rect(4, 8, 28, 20, "sun", "outline", 2, 4) + S.text(18, 18.5, "2048", 8.5, "white", stroke="orange", width=1.5)


def stick():
    return "".join([S.rect(4, 20, 8, 14, "navy", "outline", 1.5, 1), S.rect(24, 20, 8, 14, "navy", "outline", 1.5, 1),
                    S.line(12, 20, 24, 20, "wood_dark", 2.5), S.circle(8, 15, 3.5, "orange", "outline", 1.2)])


def cards():
    back = S.group([S.rect(5, 6, 15, 21, "lilac", "outline", 1.8, 3), S.text(12.5, 16.5, "?", 11, "white")], "rotate(-10 12 16)")
    face = S.group([S.rect(16, 9, 15, 21, "white", "outline", 1.8, 3), S.fit(S.emoji("HEAVY BLACK HEART"), 17, 12, 13, 15)],
                   "rotate(8 23 19)")
    return back + face


def boxes():
    # The shell game: three upside-down boxes on the table, the middle one lifted off the ball it hid.
    card = S.mix("wood", "orange", 0.2)
    out = [S.circle(18, 27, 3.2, "red", "outline", 1.2)]
    for x, y in ((3, 18), (13, 6), (23, 18)):
        out += [S.rect(x + 0.8, y, 8.4, 10, card, "outline", 1.4, 1.5),
                S.rect(x + 3.4, y, 3.2, 10, S.lighter(card, 0.45), None, 0, 0.5),
                S.rect(x, y + 8, 10, 3.5, S.darker(card, 0.1), "outline", 1.4, 1.2)]
    out.append(S.path("M7 14 Q9 7 12 8", None, "outline", 1.4))
    out.append(S.path("M24 8 Q27 7 29 14", None, "outline", 1.4))
    return "".join(out)


def trampoline():
    return S.fit(S.emoji("CAT FACE"), 8, 0, 20, 20) + S.path("M5 28 Q18 33 31 28", None, "blue", 3) + \
        S.line(7, 29, 5, 34, "outline", 2) + S.line(29, 29, 31, 34, "outline", 2)


GAMES = {
    "catch": ("sky", lambda: S.emoji("BASKET")), "cheese_builder": ("lemon", lambda: S.emoji("CHEESE WEDGE")),
    "fish_ninja": ("blue", lambda: S.emoji("TROPICAL FISH")), "free_flow": ("paper", flow),
    "paint": ("pink", lambda: S.emoji("ARTIST PALETTE")), "pop_balloons": ("sky", lambda: S.emoji("BALLOON")),
    "runner": ("mint", lambda: S.emoji("ATHLETIC SHOE")), "shuffle": ("lilac", boxes),
    "simon_says": ("paper", simon), "trampoline": ("lemon", trampoline), "2048": ("cream", tile_2048),
    "1010": ("paper", lambda: squares([["red", "red", None, "blue"], ["sun", "green", "green", "blue"],
                                       ["sun", None, "green", None], ["violet", "violet", "violet", None]])),
    "four_in_a_row": ("sky", four), "jigsaw_puzzle": ("mint", lambda: S.emoji("JIGSAW PUZZLE PIECE")),
    "slide_puzzle": ("cream", slide), "memory": ("rose", cards),
    "space_shooter": ("night", lambda: S.emoji("ROCKET")), "basketball": ("orange", lambda: S.emoji("BASKETBALL AND HOOP")),
    "football": ("green", lambda: S.emoji("SOCCER BALL")), "stick_hero": ("sky", stick),
    "hill_racing": ("sun", lambda: S.emoji("RACING CAR")), "milking": ("mint", lambda: S.emoji("COW FACE")),
    "diver": ("blue", lambda: S.emoji("DIVING MASK")), "timbercat": ("green", lambda: S.emoji("WOOD")),
    "nightmare": ("violet", lambda: S.emoji("GHOST")), "sweet_dreams": ("night", lambda: S.emoji("SLEEPING SYMBOL")),
    "solitaire": ("green", lambda: S.emoji("PLAYING CARD BLACK JOKER")), "golf": ("mint", lambda: S.emoji("FLAG IN HOLE")),
    "ballsort": ("lilac", tubes), "air_hockey": ("sky", lambda: S.emoji("ICE HOCKEY STICK AND PUCK")),
    "block_blast": ("navy", lambda: squares([["sun", "sun", "red"], [None, "green", "red"], ["blue", "green", "green"]],
                                            8, 1.5)),
    "tic_tac_toe": ("paper", tictac), "coming_soon": ("stone", lambda: S.emoji("HOURGLASS WITH FLOWING SAND")),
    "hospital_eye": ("white", lambda: S.emoji("EYE")), "hospital_fever": ("white", lambda: S.emoji("THERMOMETER")),
    "hospital_head": ("white", lambda: S.emoji("FACE WITH HEAD-BANDAGE")),
    "hospital_stomach": ("white", lambda: S.emoji("NAUSEATED FACE")),
    "hospital_tail": ("white", lambda: S.emoji("ADHESIVE BANDAGE")),
}


def tiles():
    for name, (fill, art) in GAMES.items():
        body = [S.rect(2, 3.5, 51, 50, "shadow", None, 0, 12, S.SHADOW_ALPHA),
                S.rect(1.5, 1.5, 51, 50, fill, "outline", 2.6, 12),
                S.rect(8, 4.5, 38, 9, "white", None, 0, 4.5, 0.3)]
        if name.startswith("hospital_"):  # the hospital's tiles carry a red cross
            body += [S.rect(38, 5, 11, 11, "white", "red", 1.2, 2), S.rect(42, 7, 3, 7, "red", None, 0, 0.5),
                     S.rect(40, 9, 7, 3, "red", None, 0, 0.5)]
        body.append(S.fit(art(), 3, 3, 49, 47, 0.78))
        S.write(F + "icon_%s.png" % name, S.doc(55, 55, body), 55, 55)
        if name.startswith("hospital_"):  # the treatment's own icon, shown when it is cured
            S.write(F + "mg_icon_%s.png" % name[len("hospital_"):], S.doc(55, 55, body), 75, 75)


def backdrop():
    W, H = 480, 360
    body = [S.rect(0, 0, W, H, S.gradient("sky", "#e2f4ff"), None, 0, 0)]
    for k in range(9):
        x, y = 30 + k * 56, 60 + (k * 83) % 260
        body.append(S.polygon(U.star_points(x, y, 9, 4), "white", None, 0, 0.5))
    for k in range(5):
        body.append(S.ellipse(60 + k * 100, 345 - (k % 2) * 10, 70, 28, "white", None, 0, 0.6))
    S.write(F + "ui_menu_bg_up.png", S.doc(W, H, body), W, H)
    gid = "menushade"
    S._gradients.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s" '
                        'stop-opacity="0.35"/><stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>'
                        % (gid, S.color("shadow"), S.color("shadow")))
    shade = S.doc(W, 45, S.rect(0, 0, W, 45, "url(#%s)" % gid, None, 0, 0))
    S.write(F + "ui_menu_shadow.png", shade, W, 45)
    S.write("images/interface/ui_menu_shadow.png", shade, W, 45)


def more_games():
    # The games menu's button to the maker's other games: a fan of three game tiles.
    body = []
    for k, (fill, dx, rot) in enumerate((("sky", -22, -12), ("rose", 22, 12), ("sun", 0, 0))):
        body.append(S.group([S.rect(28.5, 10, 36, 36, fill, "outline", 2.4, 9),
                             S.polygon(U.star_points(46.5, 28.5, 10, 4.5), "white", None, 0, 0.85)],
                            "translate(%g 0) rotate(%g 46.5 34)" % (dx, rot)))
    body += [S.circle(46.5, 55, 11, "green", "outline", 2.2), S.rect(40, 53.5, 13, 3.2, "white", None, 0, 1.5),
             S.rect(44.9, 48.5, 3.2, 13, "white", None, 0, 1.5)]
    # The menu hangs the button past the screen's lower right corner (about 11
    # points to the right, 15 below): the fan keeps to the part that shows.
    body = [S.group(body, "translate(5 -1) scale(0.77)")]
    S.write("images/interface/ingame_crosspromo/more_mirtal_2.png", S.doc(93, 68, body), 93, 68)


tiles()
backdrop()
more_games()
