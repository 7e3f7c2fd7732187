"""What every minigame lays over its game: the dimming sheet and the top strip, the lives (the
small hearts and the breaking heart's frames), the time bar and its mask, the score pill, the
continue clock, the round buttons (pause, home, play, restart, rate, close), the results' medal,
the game-services buttons, the players' icons and dots, and the small particles."""
import style as S
import _ui as U

F = "images/minigames/ui_minigames/"
I = "images/interface/"


def sheets():
    # Dims what is under a dialog (drawn half transparent by the game).
    S.write(F + "ui_mg_bg.png", S.doc(480, 360, S.rect(0, 0, 480, 360, "night", None, 0, 0)), 480, 360)
    # The strip behind the top row, multiplied over the game: a soft plum shade.
    S.write(F + "ui_mg_black.png", S.doc(480, 25, S.rect(0, 0, 480, 25, "#8a7690", None, 0, 0)), 480, 25)
    # Block blast's strip: white (nothing under the multiply) over the board, which reaches 0.63 of its width
    # from the left, and shaded only behind the counters and the pause button at the right.
    gid = "blackfade"
    S._gradients.append('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0"><stop offset="0.66" stop-color="#ffffff"/>'
                        '<stop offset="0.74" stop-color="#8a7690"/><stop offset="1" stop-color="#8a7690"/>'
                        '</linearGradient>' % gid)
    S.write(F + "ui_mg_black_fade.png", S.doc(704, 25, S.rect(0, 0, 704, 25, "url(#%s)" % gid, None, 0, 0)), 704, 25)
    # A thin line under a title (stretched to its width).
    S.write(F + "ui_mg_line.png", S.doc(100, 3, S.rect(0, 0.5, 100, 2, "lilac", None, 0, 1)), 100, 3)


def heart_path(cx, cy, s):
    return ("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z"
            % (cx, cy + 0.9 * s, cx - 0.2 * s, cy + 0.7 * s, cx - 1.0 * s, cy + 0.2 * s, cx - 1.0 * s, cy - 0.3 * s,
               cx - 1.0 * s, cy - 0.9 * s, cx - 0.2 * s, cy - 1.0 * s, cx, cy - 0.5 * s,
               cx + 0.2 * s, cy - 1.0 * s, cx + 1.0 * s, cy - 0.9 * s, cx + 1.0 * s, cy - 0.3 * s,
               cx + 1.0 * s, cy + 0.2 * s, cx + 0.2 * s, cy + 0.7 * s, cx, cy + 0.9 * s))


def lives():
    for name, fill in (("full", "rose"), ("empty", "stone")):
        body = [S.path(heart_path(14.5, 13.5, 12), fill, "outline", 2.2)]
        if name == "full":
            body.append(S.ellipse(9.5, 8.5, 3, 2, "white", None, 0, 0.7))
        S.write(F + "ui_mg_heart_mini_%s.png" % name, S.doc(29, 27, body), 29, 27)
    S.write(F + "heart_glow.png", S.doc(74, 68, S.group(U.glow(68, "pink"), "translate(3 0)")), 74, 68)
    # The breaking heart, seven 64 x 60 frames in a 256 x 120 sheet, played in the order below:
    # whole, cracking, cracked, the halves parting and fading, gone. The parting halves stay inside
    # their own frame (each frame is clipped to it too): what crossed a frame's edge showed as a cut
    # sliver beside the next frame's heart.
    order = [2, 7, 5, 1, 6, 3, 4]
    cells = {}
    for step, frame in enumerate(order):
        k = frame - 1
        x0, y0 = (k % 4) * 64, (k // 4) * 60
        split = max(0, step - 2) * 2.5
        fade = 1 - max(0, step - 3) / 3.5
        crack = "M32 21 L29 28 L35 34 L30 41 L32 49"
        if step == 6:
            cells[frame] = ""
            continue
        left = '<clipPath id="hl%d"><rect x="0" y="0" width="31" height="60"/></clipPath>' % step
        right = '<clipPath id="hr%d"><rect x="33" y="0" width="31" height="60"/></clipPath>' % step
        cell = '<clipPath id="hc%d"><rect x="0" y="0" width="64" height="60"/></clipPath>' % step
        S._gradients += [left, right, cell]
        heart = S.path(heart_path(32, 31, 20), "rose", "outline", 2.5)
        if step < 3:
            parts = [heart] + ([S.path(crack, None, "outline", 2.2)] if step > 0 else [])
        else:
            parts = ['<g clip-path="url(#hl%d)" transform="translate(%g %g) rotate(%g 32 49)">%s</g>' % (
                step, -split, split / 2, -split / 2, heart),
                '<g clip-path="url(#hr%d)" transform="translate(%g %g) rotate(%g 32 49)">%s</g>' % (
                step, split, split / 2, split / 2, heart)]
        cells[frame] = S.group(['<g clip-path="url(#hc%d)">%s</g>' % (step, "".join(parts))],
                               "translate(%g %g)" % (x0, y0), fade)
    S.write(F + "life_sprite.png", S.doc(256, 120, list(cells.values())), 256, 120)


def bars():
    # The time bar: its groove, the fill seen through the mask, and a shine over both.
    S.write(F + "ui_mg_bar_back.png", S.doc(150, 20, U.pill(150, 20, "#5a4a66", width=2.2)), 150, 20)
    for name, a, b in (("ui_mg_bar_fill", "mint", "green"), ("ui_mg_bar_fill_red", "coral", "red")):
        S.write(F + name + ".png", S.doc(150, 20, S.rect(0, 0, 150, 20, S.gradient(a, b), None, 0, 0)), 150, 20)
    S.write(F + "ui_mg_bar_shine.png", S.doc(150, 20, S.rect(8, 3.5, 134, 4, "white", None, 0, 2, 0.45)), 150, 20)
    for scale, suffix in ((1, ""), (2, "-hd")):
        U.mask(F + "ui_mg_bar_mask%s.png" % suffix, 146, 16,
               lambda x, y: S.rect(x, y, 146, 16, "white", None, 0, 8), pad=0, scale=scale)
    # The score pill: a rounded end (mirrored for the left) and a middle stretched to the score.
    lw = 1.8
    S.write(F + "ui_mg_point_bar_right.png",
            S.doc(15, 20, S.rect(-12, lw / 2 + 0.5, 26, 19 - lw, "white", "outline", lw, 9.5 - lw / 2, 0.9)), 15, 20)
    S.write(F + "ui_mg_point_bar_middle.png",
            S.doc(5, 20, [S.rect(-2, 1, 9, 18, "white", None, 0, 0, 0.9), S.line(-2, lw / 2 + 0.5, 7, lw / 2 + 0.5, "outline", lw),
                          S.line(-2, 19.5 - lw / 2, 7, 19.5 - lw / 2, "outline", lw)]), 5, 20)
    S.write(F + "ui_slider_marker.png", S.doc(7, 15, S.rect(1, 1, 5, 13, "sun", "outline", 1.4, 2.5)), 7, 15)


def clock():
    S.write(F + "ui_mg_clock_back.png", S.doc(59, 59, [S.circle(29.5, 29.5, 27, "white", "outline", 3.5),
                                                       S.circle(29.5, 29.5, 18.5, "cream", None, 0)] +
                                          [S.circle(29.5 + 23 * c, 29.5 + 23 * s, 1.5, "outline", None, 0)
                                           for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1))]), 59, 59)
    # One half of the face's fill: a half disc round the middle of its left edge, so whatever part
    # the turning mask lets through is a slice of the round face.
    S.write(F + "ui_mg_clock_fill.png", S.doc(17.5, 35, S.path("M0 0 A17.5 17.5 0 0 1 0 35 Z", "sky", None, 0)), 17.5, 35)
    # The clock's turning mask: its right half shows what is under it.
    S.write(F + "ui_mg_clock_mask.png", S.doc(48, 48, [S.rect(0, 0, 48, 48, "#000000", None, 0, 0),
                                                       S.rect(24, 0, 24, 48, "#ffffff", None, 0, 0)]), 48, 48)
    S.write(F + "ui_mg_clock_pointer.png", S.doc(5, 18, S.rect(0.5, 0.5, 4, 17, "red", "outline", 1, 2)), 5, 18)


def round_buttons():
    play = S.polygon([(13, 8), (13, 28), (29, 18)], "white", "outline", 2.5)
    home = S.emoji("HOUSE BUILDING")
    restart = (S.path("M27 14 A10 10 0 1 0 28 21", None, "outline", 7) + S.path("M27 14 A10 10 0 1 0 28 21", None, "white", 4) +
               S.polygon([(30, 6), (31, 17), (21, 14)], "white", "outline", 1.5))
    pause = S.rect(10, 8, 6, 20, "white", "outline", 2, 2) + S.rect(20, 8, 6, 20, "white", "outline", 2, 2)
    cross = S.group([S.line(11, 11, 25, 25, "white", 5.5), S.line(25, 11, 11, 25, "white", 5.5)])
    star = S.emoji("WHITE MEDIUM STAR")
    for name, fill, icon, size in (("ui_mg_button_play", "green", play, 45), ("ui_mg_button_home", "coral", home, 45),
                                   ("ui_mg_button_restart", "sky", restart, 45), ("ui_mg_pause", "violet", pause, 45),
                                   ("ui_mg_button_rate", "sun", star, 45), ("ui_close", "red", cross, 30),
                                   ("ui_mg_cancel", "red", cross, 32)):
        for touch in (False, True):
            S.write(F + name + ("_touch" if touch else "") + ".png", U.round_button(size, fill, icon, touch, 0.6),
                    size, size)
    # The dialogs' yes and no.
    tick = S.path("M9 19 L15 26 L28 10", None, "white", 6)
    for name, fill, icon in (("button_tick_45", "green", tick), ("button_x_45", "red", cross)):
        for state, touch in (("unactive", False), ("active", True)):
            for folder in (I, F):
                S.write(folder + "%s_%s.png" % (name, state), U.round_button(45, fill, icon, touch, 0.6), 45, 45)
    # The game services: achievements and the leaderboards.
    for touch in (False, True):
        S.write(F + "ui_g_achievements%s.png" % ("_touch" if touch else ""),
                U.round_button(35, "sun", S.emoji("TROPHY"), touch), 35, 35)
    S.write(F + "ui_g_leaderboards.png", U.round_button(35, "sky", S.emoji("BAR CHART")), 35, 35)
    S.write(F + "ui_g_leaderboards_big.png", U.round_button(45, "sky", S.emoji("BAR CHART")), 45, 45)


def results():
    medal = [S.polygon([(22, 0), (34, 0), (40, 30), (28, 36)], "blue", "outline", 2.5),
             S.polygon([(46, 0), (34, 0), (28, 30), (40, 36)], "red", "outline", 2.5),
             S.circle(34, 50, 24, "orange", "outline", 3), S.circle(34, 50, 18, "sun", S.darker("orange", 0.1), 2),
             S.polygon(U.star_points(34, 51, 12, 5.5), "lemon", S.darker("orange", 0.15), 1.5)]
    S.write(F + "ui_mg_medal.png", S.doc(68, 78, medal), 68, 78)
    for folder in (I, F):
        S.write(folder + "ui_mg_big_coins.png", S.doc(20, 20, U.coin(10, 10, 8.5, 1.8)), 20, 20)
    S.write(I + "ui_milk_icon.png", S.doc(18, 18, S.fit(S.emoji("GLASS OF MILK"), 0, 0, 18, 18)), 18, 18)
    # Sparkles thrown by a win and by doubled coins.
    S.write(F + "particle_star.png", S.doc(20, 20, S.polygon(U.star_points(10, 10.5, 9.5, 4), "sun", None, 0)), 20, 20)
    S.write(F + "ui_double_coins_particle_1.png", S.doc(16, 16, U.coin(8, 8, 7, 1.4)), 16, 16)


def players():
    def person(cx, fill):
        return [S.circle(cx, 8, 5.5, fill, "outline", 1.8), S.path("M%g 24 a9.5 8.5 0 0 1 19 0 z" % (cx - 9.5), fill, "outline", 1.8)]
    S.write(F + "ui_icon_1player.png", S.doc(25, 26, person(12.5, "sun")), 25, 26)
    S.write(F + "ui_icon_2player.png", S.doc(52, 26, person(14, "sun") + person(38, "sky")), 52, 26)
    for folder, size in ((F, 15), (I, 11)):
        c, r = size / 2, size / 2 - 1.2
        S.write(folder + "ui_dot_11.png", S.doc(size, size, S.circle(c, c, r, "white", "outline", 1.6)), size, size)
        S.write(folder + "ui_dot_12.png", S.doc(size, size, [S.circle(c, c, r, "white", "outline", 1.6),
                                                            S.circle(c, c, r * 0.55, "green", None, 0)]), size, size)


sheets()
lives()
bars()
clock()
round_buttons()
results()
players()
