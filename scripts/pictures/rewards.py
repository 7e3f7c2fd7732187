"""The pictures of the offers and rewards: the daily gift (its box, lid, shine and title band),
the daily challenge's day boxes and tick, the video buttons and signs, the free-coins button,
the double-coins button, the small dialogs' buttons and frame, the sale sticker, the level-up
list's icons, the tutorial's badge, dots and done button, the hint hand, the sparkles and small
popups, and the rooms' shop buttons."""
# inputs: assets/languages/languages.json
import style as S
import _ui as U

I = "images/interface/"
V = I + "videos/"
D = I + "daily_reward/"
C = I + "daily_challenge/"

# The tutorial badge's word in each language of the language table.
BADGE_WORD = {"en": "Tutorial", "de": "Anleitung", "es": "Cómo jugar"}


def film(x, y, w, h):
    """A film camera: the sign of a video."""
    return "".join([S.rect(x, y + h * 0.2, w * 0.68, h * 0.7, "blue", "outline", 1.8, h * 0.15),
                    S.polygon([(x + w * 0.7, y + h * 0.45), (x + w, y + h * 0.25), (x + w, y + h * 0.85),
                               (x + w * 0.7, y + h * 0.65)], "blue", "outline", 1.8),
                    S.polygon([(x + w * 0.24, y + h * 0.38), (x + w * 0.24, y + h * 0.72), (x + w * 0.48, y + h * 0.55)],
                              "white", None, 0)])


def videos():
    S.write(V + "video.png", S.doc(30, 23, film(1, 0, 28, 22)), 30, 23)
    for suffix, fill in (("", "white"), ("_touch", "lemon")):
        S.write(V + "video_icon%s.png" % suffix,
                S.doc(25, 20, [S.rect(1, 1, 23, 18, fill, "outline", 1.6, 5), film(5, 3, 15, 14)]), 25, 20)
    S.write(V + "ad_sticker.png", S.doc(19, 19, [S.circle(9.5, 9.5, 8.3, "sun", "outline", 1.6),
                                                S.polygon([(7, 6), (7, 13), (13, 9.5)], "ink", None, 0)]), 19, 19)
    S.write(V + "ui_clock.png", S.doc(25, 25, [S.circle(12.5, 12.5, 10.5, "white", "outline", 2),
                                              S.line(12.5, 12.5, 12.5, 6.5, "outline", 2),
                                              S.line(12.5, 12.5, 17, 14.5, "outline", 2)]), 25, 25)
    # Video buttons: a sunny one (the game writes its label and puts the film sign on it).
    for name, w, h, fill in (("ui_button_video_31", 171, 42, "sun"), ("ui_button_video_32", 171, 42, "orange"),
                             ("ui_button_video_31_red", 140, 32, "red"), ("ui_button_video_32_red", 140, 32, "coral"),
                             ("ui_button_video_31_green", 140, 32, "green"), ("ui_button_video_32_green", 140, 32, "mint")):
        S.write(V + name + ".png", U.rounded_button(w, h, fill), w, h)
    for touch in (False, True):
        suffix = "_touch" if touch else ""
        S.write(V + "ui_video_button%s.png" % suffix, U.rounded_button(140, 31, "green", touch=touch), 140, 31)
        S.write(V + "wardrobe_video%s.png" % suffix,
                U.rounded_button(85, 35, "sun", film(0, 0, 36, 36), touch), 85, 35)
    # Free coins for a video: a coin pile with the film sign, a shine behind, sparkles.
    S.write(V + "free_coins_button.png",
            S.doc(46, 41, [S.circle(23, 21, 19, "sun", "outline", 2.5), U.coin(17, 25, 8, 1.6), U.coin(28, 23, 8, 1.6),
                           U.coin(22, 16, 8, 1.6), S.group(film(0, 0, 20, 16), "translate(24 24) scale(0.9)")]), 46, 41)
    S.write(V + "free_coins_shine.png", S.doc(58, 58, U.glow(58, "sun")), 58, 58)
    S.write(V + "free_coins_blink.png",
            S.doc(9, 10, S.polygon(U.star_points(4.5, 5, 4.5, 1.4, 4), "white", None, 0)), 9, 10)


def gift():
    # The gift box: the body (61 x 61) open at its top, whose upper edge is the near half of the
    # opening's rim; the opening itself with its far rim (61 x 13, which lies over the body's top
    # 13 points, behind it), dark inside; the lid with its bow, which covers the opening when on;
    # the shadow and the shine rising out of it. With the lid lifted or gone the box reads as open.
    cx, cy, rx, ry = 30.5, 7, 27.5, 5

    def rim_y(x):
        return cy + ry * (1 - ((x - cx) / rx) ** 2) ** 0.5

    body = [S.path("M3 %g A%g %g 0 0 0 58 %g L58 52 Q58 57 53 57 L8 57 Q3 57 3 52 Z" % (cy, rx, ry, cy), "rose", "outline", 2.5),
            S.polygon([(25, rim_y(25)), (cx, cy + ry), (36, rim_y(36)), (36, 57), (25, 57)], "sun", "outline", 2),
            S.rect(6, 16, 49, 5, "white", None, 0, 2.5, 0.25)]
    opening = S.doc(61, 13, [S.ellipse(cx, cy, rx, ry, S.darker("rose", 0.45), "outline", 2.5),
                             S.path("M6 %g A%g %g 0 0 1 55 %g" % (cy + 1, rx - 3, ry - 1.5, cy + 1), None,
                                    S.darker("rose", 0.6), 1.5)])
    S.write(V + "giftbox_2.png", S.doc(61, 61, body), 61, 61)
    S.write(V + "giftbox_3.png", opening, 61, 13)
    lid = [S.path("M30 12 C20 0 10 4 16 11 Z", "sun", "outline", 2), S.path("M30 12 C40 0 50 4 44 11 Z", "sun", "outline", 2),
           S.rect(1.5, 11, 57, 16, "rose", "outline", 2.5, 4), S.rect(24.5, 11, 11, 16, "sun", "outline", 2, 0)]
    S.write(V + "giftbox_1.png", S.doc(60, 29, lid), 60, 29)
    # The box a video opens: the same box with the film sign on its front.
    S.write(V + "giftbox_ad_2.png", S.doc(61, 61, body + [S.rect(17, 27, 27, 22, "white", "outline", 1.8, 5),
                                                           film(20, 29, 21, 18)]), 61, 61)
    S.write(V + "giftbox_ad_3.png", opening, 61, 13)
    # Opened and emptied: the box with its dark inside, the lid fallen against its right side.
    for name, sign in (("giftbox_empty", False), ("giftbox_ad_empty", True)):
        open_box = [S.rect(8, 24, 55, 46, "rose", "outline", 2.5, 5), S.rect(30, 24, 11, 46, "sun", "outline", 2, 0),
                    S.ellipse(35.5, 26, 25, 5, S.darker("rose", 0.45), "outline", 2)]
        if sign:
            open_box += [S.rect(22, 40, 27, 22, "white", "outline", 1.8, 5), film(25, 42, 21, 18)]
        fallen = S.group(lid, "translate(60 34) scale(0.75) rotate(32 30 15)")
        S.write(V + name + ".png", S.doc(109, 74, open_box + [fallen]), 109, 74)
        S.write(V + name + "_shadow.png", S.doc(81, 29, U.soft_shadow(40.5, 14.5, 40, 13, 0.45)), 81, 29)
    S.write(V + "gift_shadow.png", S.doc(60, 20, U.soft_shadow(30, 10, 30, 9, 0.45)), 60, 20)
    gid = "giftshine"
    S._gradients.append('<linearGradient id="%s" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="%s" '
                        'stop-opacity="0.9"/><stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>'
                        % (gid, S.color("lemon"), S.color("lemon")))
    rays = [S.polygon([(79, 65), (79 + dx - 9, 0), (79 + dx + 9, 0)], "url(#%s)" % gid, None, 0) for dx in range(-75, 80, 25)]
    S.write(D + "gift_shine.png", S.doc(158, 65, rays), 158, 65)
    # The title band over the gift dialog.
    S.write(D + "purple_bar_small.png", S.doc(256, 51, [
        S.polygon([(0, 14), (22, 14), (22, 46), (0, 46), (8, 30)], S.darker("violet", 0.2), "outline", 2.5),
        S.polygon([(256, 14), (234, 14), (234, 46), (256, 46), (248, 30)], S.darker("violet", 0.2), "outline", 2.5),
        S.rect(14, 4, 228, 38, "violet", "outline", 2.8, 10), S.rect(22, 8, 212, 8, "white", None, 0, 4, 0.25)]), 256, 51)
    # The gift's contents in the dialog's footer: diamonds, coins, a potion, foods.
    S.write(D + "reward1_bigger.png", S.doc(20, 22, U.diamond(10, 11, 18, 16, 1.6)), 20, 22)
    S.write(D + "reward2_bigger.png", S.doc(11, 11, U.coin(5.5, 5.5, 5, 1.1)), 11, 11)
    S.write(D + "reward3_bigger.png", S.doc(11, 13, [S.rect(3.5, 0.5, 4, 3, "wood", "outline", 0.9, 1),
                                                     S.path("M3.5 3 h4 v2 q3 1 3 4 q0 3.5 -5 3.5 q-5 0 -5 -3.5 q0 -3 3 -4 z",
                                                            "violet", "outline", 1)]), 11, 13)
    S.write(D + "reward4_bigger.png", S.doc(13, 12, S.fit(S.emoji("RED APPLE"), 0, 0, 13, 12)), 13, 12)


def challenge():
    # The daily challenge: one box a day, sunny today; day five holds diamonds.
    for day in range(1, 6):
        for state, fill in (("on", "sun"), ("off", "cream")):
            # The top stays empty: the dialog writes the day's reward there and
            # the day's name under the box.
            body = [S.rect(1.5, 1.5, 43, 58, fill, "outline", 2.4, 8)]
            if day < 5:
                body += [U.coin(17 + 5 * k, 38 - 4 * k, 8, 1.5) for k in range(min(day, 3))]
                name = "box_day%d_%s.png" % (day, state)
            else:
                body += [U.diamond(15 + 8 * k, 38 - 3 * (k % 2), 14, 12, 1.4) for k in range(3)]
                name = "box_day5_%s_dimond3.png" % state
            S.write(C + name, S.doc(46, 61, body), 46, 61)
    S.write(C + "ui_check_mark.png", S.doc(15, 15, [S.circle(7.5, 7.5, 6.5, "green", "outline", 1.5),
                                                   S.path("M4.3 7.8 L6.7 10.2 L11 5", None, "white", 2)]), 15, 15)


def small_dialogs():
    for name, fill, art in (("pop_coins", "sun", None), ("pop_diamonds", "sky", "diamond"), ("pop_play", "green", "play")):
        for touch in (False, True):
            if art == "play":
                # Back to playing: a game pad, not a video's play sign (the dialog offers no video).
                icon = (S.path("M9 11 H27 Q34 11 34 20 Q34 29 29 29 Q26 29 23 24 H13 Q10 29 7 29 Q2 29 2 20 Q2 11 9 11 Z",
                               "white", "outline", 2.2) +
                        S.rect(8.5, 15, 3, 9, "outline", None, 0, 0.8) + S.rect(5.5, 18, 9, 3, "outline", None, 0, 0.8) +
                        S.circle(25, 17, 2.1, "red", None, 0) + S.circle(29, 21, 2.1, "sun", None, 0))
            elif art == "diamond":
                icon = U.diamond(18, 18, 26, 22, 2)
            else:
                icon = U.coin(18, 18, 12, 2)
            S.write(I + name + ("_touch" if touch else "") + ".png", U.round_button(55, fill, icon, touch, 0.6), 55, 55)
    S.write(I + "ui_popup_frame.png", S.doc(77, 77, S.rect(2, 2, 73, 73, "white", "outline", 3, 12)), 77, 77)
    S.write(I + "potion_popup.png", S.doc(13, 15, [S.rect(4.5, 0.5, 4, 3.5, "wood", "outline", 1, 1),
                                                  S.path("M4.5 3.5 h4 v2 q4 1 4 4.5 q0 4.5 -6 4.5 q-6 0 -6 -4.5 "
                                                         "q0 -3.5 4 -4.5 z", "violet", "outline", 1.2)]), 13, 15)
    for touch in (False, True):
        S.write(I + "button_done%s.png" % ("_touch" if touch else ""),
                U.round_button(35, "green", S.path("M9 19 L15 26 L28 10", None, "white", 6), touch), 35, 35)
    S.write(I + "ui_dot_tutorial.png", S.doc(15, 15, S.circle(7.5, 7.5, 5.5, "sun", "outline", 1.8)), 15, 15)
    # The double-coins button: its base (and pressed), and the "x2" / "x3" signs over it.
    for suffix, fill in (("", "sun"), ("_touch", U.pressed("sun"))):
        S.write("images/minigames/ui_minigames/double_coins_button_base%s.png" % suffix,
                U.rounded_button(135, 42, fill), 135, 42)
    for name, art, label in (("double_coins_tx2", "coin", "x2"), ("double_coins_tx3", "coin", "x3"),
                             ("double_diamonds_tx2", "diamond", "x2"), ("double_cd", "both", "x2")):
        icon = U.coin(28, 19, 11, 1.8) if art != "diamond" else U.diamond(28, 19, 20, 18, 1.8)
        if art == "both":
            icon = U.coin(22, 19, 10, 1.6) + U.diamond(36, 19, 17, 15, 1.6)
        # The sign sits on the icon's lower right: the button's label takes the middle.
        sign_x = 47 if art == "both" else 40
        S.write("images/minigames/ui_minigames/%s.png" % name,
                S.doc(135, 42, [icon, S.text(sign_x, 28, label, 13, "white", stroke="outline", width=2.5)]), 135, 42)
    S.write("images/minigames/ui_minigames/double_coins_ad_pomsi.png",
            S.doc(19, 10, [S.rect(0.5, 0.5, 18, 9, "sun", "outline", 1, 3), S.polygon([(7.5, 2.5), (7.5, 7.5), (12, 5)], "ink", None, 0)]), 19, 10)


def discount():
    S.write(I + "discount/sale_sticker.png",
            S.doc(55, 55, [S.polygon(U.star_points(27.5, 27.5, 26, 21, 14), "red", "outline", 2.2),
                           S.text(27.5, 28.5, "%", 17, "white")]), 55, 55)
    S.write(I + "discount/line.png", S.doc(5, 45, S.rect(0.5, 0, 4, 45, "red", None, 0, 2)), 5, 45)
    lw = 1.7
    S.write(I + "discount/ui_point_bar_right_old_price.png",
            S.doc(15, 20, S.rect(-12, lw / 2 + 0.5, 26, 19 - lw, "stone", "outline", lw, 9.5 - lw / 2)), 15, 20)
    S.write(I + "discount/ui_point_bar_middle_old_price.png",
            S.doc(5, 20, [S.rect(-2, 1, 9, 18, "stone", None, 0, 0), S.line(-2, lw / 2 + 0.5, 7, lw / 2 + 0.5, "outline", lw),
                          S.line(-2, 19.5 - lw / 2, 7, 19.5 - lw / 2, "outline", lw)]), 5, 20)


def level_icons():
    # What a new level opens, in the level-up list.
    icons = {"games": "VIDEO GAME", "skin": "ARTIST PALETTE", "eyes": "EYES", "top": "T-SHIRT", "bottom": "JEANS",
             "shoes": "ATHLETIC SHOE", "hat": "TOP HAT", "accesories": "RIBBON", "glasses": "EYEGLASSES",
             "earings": "RING", "necklace": "PRAYER BEADS", "food": "RED APPLE", "furniture": "COUCH AND LAMP"}
    for name, emoji in icons.items():
        S.write(I + "next_level/ui_icon_levels_%s.png" % name, S.doc(20, 20, S.fit(S.emoji(emoji), 0, 0, 20, 20)), 20, 20)
    # The rows of things bought with coins outside the wardrobe: phones, the house's outside, crops.
    for name, emoji in (("phone", "MOBILE PHONE"), ("home", "HOUSE WITH GARDEN"), ("crops", "SEEDLING")):
        S.write(I + "next_level/ui_icons_levels_%s.png" % name, S.doc(20, 20, S.fit(S.emoji(emoji), 0, 0, 20, 20)), 20, 20)


def tutorial_badges():
    for lang in S.load_json("languages/languages.json"):
        badge, code = lang.get("tutorial_badge"), lang.get("code")
        if not badge:
            continue
        word = BADGE_WORD.get(code, "Tutorial")
        body = [S.polygon([(2, 4), (12, 4), (12, 26), (2, 26), (7, 15)], S.darker("rose", 0.2), "outline", 2),
                S.polygon([(112, 4), (102, 4), (102, 26), (112, 26), (107, 15)], S.darker("rose", 0.2), "outline", 2),
                S.rect(8, 1.5, 98, 24, "rose", "outline", 2.4, 7),
                S.text(57, 14, word, 13, "white", stroke=S.darker("rose", 0.4), width=2.5)]
        S.write(I + "languages/tutorial_languages/%s.png" % badge, S.doc(114, 29, body), 114, 29)


def small_marks():
    # The cookie strip's close mark (white on the dark strip) and the privacy options' button.
    S.write(I + "ui_cookies_close.png", S.doc(10, 10, [S.line(2, 2, 8, 8, "white", 2), S.line(8, 2, 2, 8, "white", 2)]), 10, 10)
    S.write("gdpr/gdpr_icon.png", S.doc(40, 38, [S.rect(1.5, 1.5, 37, 35, "violet", "outline", 2.4, 10),
                                                 S.fit(S.emoji("SHIELD"), 1.5, 1.5, 37, 35, 0.72)]), 40, 38)


def edit_sticks():
    # A room object's edit pin: a stick from its foot (the bottom-left corner; top-right when
    # mirrored, "-2") to a round head with a pencil; "off" while pressed, "_new" with a red dot
    # when the object has new variants.
    w, h = 29, 46
    for mirrored in (False, True):
        foot, head = ((4.5, 38.8), (15.5, 13)) if not mirrored else ((23.4, 4.2), (13.5, 33))
        for name, fill, dot in (("ui_edit_stick_on", "sun", False), ("ui_edit_stick_on_new", "sun", True),
                                ("ui_edit_stick_off", U.pressed("sun"), False)):
            body = [S.line(foot[0], foot[1], head[0], head[1], "outline", 5), S.line(foot[0], foot[1], head[0], head[1], "wood", 2.5),
                    S.circle(foot[0], foot[1], 2.5, "wood", "outline", 1.5),
                    S.circle(head[0], head[1], 11.5, fill, "outline", 2.2),
                    S.fit(S.emoji("270f"), head[0] - 11, head[1] - 11, 22, 22, 0.7)]
            if dot:
                body.append(S.circle(head[0] + 8, head[1] - 8, 4, "red", "outline", 1.4))
            S.write(I + name + ("-2" if mirrored else "") + ".png", S.doc(w, h, body), w, h)


def hint_hand():
    # The hand that shows where to touch.
    S.write(I + "hand.png", S.doc(30, 36, S.fit(S.emoji("WHITE UP POINTING INDEX"), 0, 0, 30, 36)), 30, 36)
    # The ring that pulses where to touch: a sheet of 16 frames of 64 in four columns, the ring
    # widening and fading from frame to frame.
    frames = []
    for k in range(16):
        t = k / 15.0
        cx, cy = (k % 4) * 64 + 32, (k // 4) * 64 + 32
        frames += [S.circle(cx, cy, 10 + 18 * t, None, "white", 6 - 3 * t, 1 - 0.8 * t),
                   S.circle(cx, cy, 10 + 18 * t, None, "sun", 3 - 1.5 * t, 1 - 0.8 * t)]
    S.write(I + "circle_hint.png", S.doc(256, 256, frames), 256, 256)
    # The hint hand of the launch links and the start-up, and its tap: six frames of 64 in a row,
    # a ring opening under the finger.
    S.write("lib_hint_hand/hand.png", S.doc(32, 45, S.fit(S.emoji("WHITE UP POINTING INDEX"), 0, 0, 32, 45)), 32, 45)
    taps = []
    for k in range(6):
        t = k / 5.0
        taps += [S.circle(k * 64 + 32, 32, 8 + 20 * t, None, "white", 6 - 3 * t, 1 - 0.75 * t),
                 S.circle(k * 64 + 32, 32, 8 + 20 * t, None, "sky", 3 - 1.5 * t, 1 - 0.75 * t)]
    S.write("lib_hint_hand/tap_tap.png", S.doc(384, 64, taps), 384, 64)


def sparkles():
    # A twinkle thrown by particles over the rooms, games and treatments.
    S.write(I + "ui_particle_blink.png",
            S.doc(20, 20, [S.polygon(U.star_points(10, 10, 9.5, 2.6, 4), "white", None, 0),
                           S.circle(10, 10, 2.5, "lemon", None, 0)]), 20, 20)
    S.write(I + "speech/heart.png", S.doc(27, 24, S.fit(S.emoji("HEAVY BLACK HEART"), 0, 0, 27, 24)), 27, 24)
    # The room's gift box of diamonds: the diamond, its glow and its sparkle.
    S.write(V + "giftbox_diamond.png", S.doc(26, 26, U.diamond(13, 13, 24, 20, 1.8)), 26, 26)
    S.write(V + "giftbox_diamond_glow.png", S.doc(55, 55, U.glow(55, "sky")), 55, 55)
    S.write(V + "giftbox_diamond_sparkle_1.png",
            S.doc(19, 22, S.polygon(U.star_points(9.5, 11, 9, 2.5, 4), "white", None, 0)), 19, 22)
    # The coins a treatment costs, and the treatments' locked tools.
    S.write(I + "popup_coins.png", S.doc(102, 75, [U.coin(30 + 14 * k, 46 - 5 * (k % 2), 16, 2.2) for k in range(4)] +
                                         [U.coin(44, 30, 16, 2.2), U.coin(60, 28, 16, 2.2)]), 102, 75)
    S.write(I + "popup_stomach.png", S.doc(53, 69, S.fit(S.emoji("NAUSEATED FACE"), 0, 0, 53, 69, 0.9)), 53, 69)
    S.write(I + "popup_tail.png", S.doc(123, 68, S.fit(S.emoji("ADHESIVE BANDAGE"), 0, 0, 123, 68, 0.9)), 123, 68)


def room_shop_buttons():
    # The rooms' buttons to the food, wardrobe and potions shops (on while pressed).
    for name, emoji, fill in (("food", "RED APPLE", "mint"), ("wardrobe", "T-SHIRT", "pink"), ("potions", "ALEMBIC", "lilac")):
        for state in ("off", "on"):
            S.write(I + "shop_menu/ui_shop_button_%s_%s.png" % (name, state),
                    U.round_button(31, fill, S.emoji(emoji), state == "on"), 31, 31)


videos()
gift()
challenge()
small_dialogs()
discount()
level_icons()
tutorial_badges()
small_marks()
edit_sticks()
hint_hand()
sparkles()
room_shop_buttons()
