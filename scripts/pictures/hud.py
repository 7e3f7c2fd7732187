"""The main interface over every room: the band behind the top row, the four need gauges and
their masks, the level badge and its progress bar, the coin and diamond counters, the round
buttons of the top row with their pressed twins (and the larger shop and games buttons some
layouts use), and the needs' small effect icons."""
import style as S
import _ui as U

F = "images/interface/"


def need_icons():
    # The gauges in the order of the needs: health, food, fun, sleep.
    return {1: S.emoji("HEAVY BLACK HEART"), 2: S.emoji("POULTRY LEG"), 3: S.emoji("SOCCER BALL"),
            4: S.emoji("CRESCENT MOON")}


def gauges():
    size = 30
    r = size / 2 - S.LINE / 2 - 0.5
    c = size / 2
    # The empty gauge, seen where the fill has not risen.
    S.write(F + "ui_status_bg.png", S.doc(size, size, S.circle(c, c, r, "cream", "outline", S.LINE * 0.7)), size, size)
    # The rising fill; the gauge's round mask gives it its shape.
    S.write(F + "ui_status_fill_orange.png",
            S.doc(29, 29, S.rect(0, 0, 29, 29, S.gradient("sun", "orange"), None, 0, 0)), 29, 29)
    # A highlight added over the gauge (dark adds nothing).
    S.write(F + "ui_status_shine.png",
            S.doc(size, size, S.ellipse(c - 3, c - 7, 8, 4.5, "white", None, 0, 0.45)), size, size)
    S.write(F + "ui_status_shadow.png", S.doc(35, 35, U.soft_shadow(17.5, 19.5, 17, 16, 0.4)), 35, 35)
    S.write(F + "ui_status_glow.png", S.doc(35, 35, U.glow(35, "sun")), 35, 35)
    for i, icon in need_icons().items():
        for touch in (False, True):
            share = 0.6 if touch else 0.64
            body = [S.circle(c, c, r, None, "outline", S.LINE * 0.8),
                    S.fit(icon, 0, 0, size, size, share)]
            S.write(F + "ui_status%d%s.png" % (i, "_touch" if touch else ""), S.doc(size, size, body), size, size)
    # The gauges' round mask (also the vertical level badge's), and the level bar's.
    for scale, suffix in ((1, ""), (2, "-hd")):
        U.mask(F + "mask_ui_status%s.png" % suffix, 28, 28,
               lambda x, y: S.circle(x + 14, y + 14, 14, "white", None, 0), pad=2, scale=scale)
        U.mask(F + "mask_ui_status_pb%s.png" % suffix, 144, 5,
               lambda x, y: S.rect(x, y, 144, 5, "white", None, 0, 2.5), pad=2, scale=scale)
    # Something wants the player's eye: a red "!" badge.
    S.write(F + "ui_exclamation.png",
            S.doc(15, 15, [S.circle(7.5, 7.5, 6.3, "red", "white", 1.8), S.text(7.5, 7.8, "!", 10, "white")]), 15, 15)


def level():
    # The level number is written over the star by the game.
    for touch in (False, True):
        s = 35
        pts = U.star_points(s / 2, s / 2 + 1.5, 16 if not touch else 15, 9.5 if not touch else 9)
        body = [S.polygon([(x, y + 1.5) for x, y in pts], S.darker("orange", 0.2), None, 0, 0.7),
                S.polygon(pts, U.pressed("sun") if touch else "sun",
                          "outline", S.LINE * 0.8),
                S.circle(s / 2, s / 2 + 1.5, 7.5, "orange", None, 0, 0.45)]
        S.write(F + "ui_level%s.png" % ("_touch" if touch else ""), S.doc(s, s, body), s, s)
    # The progress bar to the next level: its frame, the frame's shadow, the groove, the fill.
    S.write(F + "ui_status_pb_bg.png", S.doc(150, 9, U.pill(150, 9, "white", width=1.6)), 150, 9)
    S.write(F + "ui_status_pb_bg_shadow.png",
            S.doc(150, 11, S.rect(0, 1, 150, 10, "shadow", None, 0, 5, S.SHADOW_ALPHA + 0.1)), 150, 11)
    S.write(F + "ui_status_pb_empty.png", S.doc(144, 5, S.rect(0, 0, 144, 5, "stone", None, 0, 2.5)), 144, 5)
    S.write(F + "ui_status_pb_fill.png",
            S.doc(144, 5, [S.rect(0, 0, 144, 5, S.gradient("mint", "green"), None, 0, 2.5),
                           S.rect(2, 0.8, 140, 1.4, "white", None, 0, 0.7, 0.5)]), 144, 5)
    # The rewards list's window: the rows fade out over its top and bottom 18 points.
    fade = ('<defs><linearGradient id="list_fade" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#000000"/><stop offset="0.09" stop-color="#ffffff"/>'
            '<stop offset="0.91" stop-color="#ffffff"/><stop offset="1" stop-color="#000000"/></linearGradient></defs>')
    S.mask_picture(F + "next_level/ui_levels_list_mask", 230, 205, [fade, S.rect(0, 0, 230, 205, "url(#list_fade)", None, 0, 0)])
    S.write(F + "next_level/ui_levels_list_dot.png",
            S.doc(9, 14, S.circle(4.5, 7, 3.3, "sun", "outline", 1.4)), 9, 14)


def counters():
    # The coin and diamond counters are pills: a rounded end (mirrored to the left by the game),
    # a middle stretched to the number and a "+" cap (also mirrored) that opens the shop.
    lw = S.LINE * 0.7
    for name, fill in (("", "paper"), ("_touch", "cream")):
        S.write(F + "ui_point_bar_middle%s.png" % name,
                S.doc(5, 20, [S.rect(-2, 1, 9, 18, fill, None, 0, 0), S.line(-2, lw / 2 + 0.5, 7, lw / 2 + 0.5, "outline", lw),
                              S.line(-2, 19.5 - lw / 2, 7, 19.5 - lw / 2, "outline", lw)]), 5, 20)
        S.write(F + "ui_point_bar_right%s.png" % name,
                S.doc(15, 20, S.rect(-12, lw / 2 + 0.5, 26, 19 - lw, fill, "outline", lw, 9.5 - lw / 2)), 15, 20)
    # The "+" cap, drawn as a left end: the game mirrors it to the right end of the counter.
    plus = [S.rect(lw / 2, lw / 2 + 0.5, 26, 19 - lw, "green", "outline", lw, 9.5 - lw / 2),
            S.rect(3.5, 9, 7, 2.2, "white", None, 0, 1), S.rect(5.9, 6.6, 2.2, 7, "white", None, 0, 1)]
    S.write(F + "ui_point_bar_left.png", S.doc(13, 20, plus), 13, 20)
    # A price the player can pay is shown on a sunny bar.
    for xl, (ew, mw, h) in (("", (15, 5, 20)), ("_xl", (22, 7, 29))):
        w = lw * (1.3 if xl else 1)
        for active, fill in (("", "paper"), ("_active", "lemon")):
            if xl or active:
                S.write(F + "ui_point_bar%s_middle%s.png" % (active, xl),
                        S.doc(mw, h, [S.rect(-2, 1, mw + 4, h - 2, fill, None, 0, 0),
                                      S.line(-2, w / 2 + 0.5, mw + 2, w / 2 + 0.5, "outline", w),
                                      S.line(-2, h - 0.5 - w / 2, mw + 2, h - 0.5 - w / 2, "outline", w)]), mw, h)
                S.write(F + "ui_point_bar%s_right%s.png" % (active, xl),
                        S.doc(ew, h, S.rect(-h, w / 2 + 0.5, h + ew - 1, h - 1 - w, fill, "outline", w,
                                            (h - 1 - w) / 2)), ew, h)
    # The currencies.
    for name, w, h in (("_1", 15, 20), ("_xl", 22, 29)):
        S.write(F + "ui_bar_coin%s.png" % name, S.doc(w, h, U.coin(w / 2, h / 2, w / 2 - 1)), w, h)
        # The gem keeps 2 points inside its box: its side tips clear of the digits and of the
        # pill's rounded end it stands on.
        S.write(F + "ui_bar_diamond%s.png" % name, S.doc(w, h, U.diamond(w / 2 - 0.5, h / 2, w - 5, h * 0.62)), w, h)
    S.write(F + "ui_coin_small.png", S.doc(14, 14, U.coin(7, 7, 6, 1.6)), 14, 14)
    S.write(F + "ui_mg_big_diamonds.png", S.doc(16, 16, U.diamond(8, 8, 14, 12, 1.6)), 16, 16)


def buttons():
    icons = {
        "ui_r_settings": ("lilac", S.emoji("GEAR")),
        "ui_r_mail": ("sky", S.emoji("ENVELOPE")),
        "ui_r_friend": ("pink", S.emoji("BUSTS IN SILHOUETTE")),
        "ui_r_world": ("mint", S.emoji("EARTH GLOBE EUROPE-AFRICA")),
        "ui_r_games": ("orange", S.emoji("VIDEO GAME")),
        "ui_shop": ("sun", S.emoji("SHOPPING TROLLEY")),
        "ui_button_home": ("coral", S.emoji("HOUSE BUILDING")),
        "ui_googleplay_large": ("green", S.emoji("TROPHY")),
        "ui_r_next": ("green", U.arrow(6, 8, 24, 20, "white", 2.5)),
    }
    for name, (fill, icon) in icons.items():
        for touch in (False, True):
            S.write(F + name + ("_touch" if touch else "") + ".png", U.round_button(35, fill, icon, touch), 35, 35)
    # The town's weather button: its icon names the weather it shows, pressed as "_active".
    weathers = {
        "ui_r_weather_clear_day": ("sky", S.emoji("SUN WITH FACE")),
        "ui_r_weather_clear_night": ("navy", S.emoji("CRESCENT MOON")),
        "ui_r_weather_rain": ("lilac", S.emoji("DROPLET")),
        "ui_r_weather_snow": ("sky", S.emoji("SNOWFLAKE")),
    }
    for name, (fill, icon) in weathers.items():
        for touch in (False, True):
            S.write(F + name + ("_active" if touch else "") + ".png", U.round_button(35, fill, icon, touch), 35, 35)
    # The rooms' next and previous arrow (the game mirrors it for "previous").
    for touch in (False, True):
        S.write(F + "ui_arrow%s.png" % ("_touch" if touch else ""),
                U.round_button(36, "sky", U.arrow(6, 8, 24, 20, "white", 2.5), touch, 0.7), 36, 36)


def effect_icons():
    # What a food from the garden gives: health, food, fun.
    for i in (1, 2, 3):
        S.write(F + "outside/ui_status%d_icon_13.png" % i, S.doc(11, 11, S.fit(need_icons()[i], 0, 0, 11, 11)), 11, 11)


def bigger_buttons():
    # The larger shop and games buttons some layouts use: a round back and the icon over it.
    for name, emoji, w, h in (("ui_shop_cart", "SHOPPING TROLLEY", 22, 22), ("ui_mg_console", "VIDEO GAME", 32, 27)):
        S.write(F + "ui_bigger/%s.png" % name, S.doc(w, h, S.fit(S.emoji(emoji), 0, 0, w, h)), w, h)
        S.write(F + "ui_bigger/%s_active.png" % name, S.doc(w, h, S.fit(S.emoji(emoji), 0, 0, w, h, 0.9)), w, h)
    S.write(F + "ui_bigger/ui_shop_pomsi_icon.png", U.round_button(59, "sun"), 59, 59)
    S.write(F + "ui_bigger/ui_mg_square.png", S.doc(65, 65, [S.rect(2, 2, 61, 59, "orange", "outline", 3, 16),
                                                             S.rect(10, 6, 45, 10, "white", None, 0, 5, 0.3)]), 65, 65)


def band():
    # Multiplied over the top of the room: a soft shade that fades to nothing (white).
    S.write(F + "ui_status_bg_main.png",
            S.doc(480, 55, S.rect(0, 0, 480, 55, S.gradient("#ded0e6", "#ffffff"), None, 0, 0)), 480, 55)


gauges()
level()
counters()
buttons()
effect_icons()
bigger_buttons()
band()
