"""The dialogs' frames and the widgets inside them: the nine-piece dialog boxes, the list boxes,
the text bars, the exit button, switches, the slider, the language and price buttons, the
privacy pill and the small badges (locked, new, one player)."""
import style as S
import _ui as U

F = "images/interface/"


def boxes():
    # The dialog box: a soft framed panel cut into a corner, an edge, a side and the centre.
    U.nine(lambda k: F + "ui_box_%s.png" % k, lambda w, h: S.panel(0, 0, w, h), 20, 20, 100)
    # The video dialog's box: a sky band round a paper centre. Its corner and edge pieces stand
    # at the top and at the bottom alike, so each is the same read upside down: the band has an
    # outline on both sides, the corner is a rounded end.
    lw = S.LINE * 0.8
    band = [S.rect(0, 0, 20, 20, "sky", None, 0, 0), S.line(0, lw / 2, 20, lw / 2, "outline", lw),
            S.line(0, 20 - lw / 2, 20, 20 - lw / 2, "outline", lw)]
    S.write(F + "videos/ui_box_video_bottom.png", S.doc(20, 20, band), 20, 20)
    S.write(F + "videos/ui_box_video_bottom_l.png",
            S.doc(20, 20, S.path("M21 %g H10 A%g %g 0 0 0 10 %g H21" % (lw / 2, 10 - lw / 2, 10 - lw / 2, 20 - lw / 2),
                                 "sky", "outline", lw)), 20, 20)
    S.write(F + "videos/ui_box_video_center_l.png",
            S.doc(20, 52, [S.rect(0, 0, 20, 52, "sky", None, 0, 0), S.line(lw / 2, 0, lw / 2, 52, "outline", lw),
                           S.line(20 - lw / 2, 0, 20 - lw / 2, 52, "outline", lw)]), 20, 52)
    S.write(F + "videos/ui_box_video_center.png", S.doc(20, 52, S.rect(0, 0, 20, 52, "paper", None, 0, 0)), 20, 52)
    # List entries: a thinner box without the panel's inner border, sunny while pressed.
    for suffix, fill in (("", "paper"), ("_touch", "lemon")):
        U.nine(lambda k: F + "ui_box2_%s%s.png" % (k, suffix),
               lambda w, h: S.rect(1, 1, w - 2, h - 3, fill, "outline", S.LINE * 0.8, 9), 20, 10, 20)


def bars():
    # Text bars: a rounded left end (mirrored for the right) and a middle stretched to the text.
    def bar(name, fill, w, h, r=None):
        r = (h - 3) / 2 if r is None else r
        lw = S.LINE * 0.8
        return (S.doc(w, h, S.rect(lw / 2, lw / 2, w * 3, h - lw - 2, fill, "outline", lw, r)),
                S.doc(w, h, [S.rect(-2, lw / 2, w + 4, h - lw - 2, fill, None, 0, 0),
                             S.line(-2, lw / 2, w + 2, lw / 2, "outline", lw),
                             S.line(-2, h - lw / 2 - 2, w + 2, h - lw / 2 - 2, "outline", lw)]))
    for name, w, h, variants, r in (("ui_bar_white", 20, 35, (("", "paper"), ("_touch", "lemon")), None),
                                    ("ui_bar_blue", 20, 35, (("", "sky"),), None),
                                    ("ui_box4", 10, 28, (("", "paper"), ("_touch", "lemon")), 5)):
        for suffix, fill in variants:
            end, mid = bar(name, fill, w, h, r)
            S.write(F + "%s_end%s.png" % (name, suffix), end, w, h)
            S.write(F + "%s_middle%s.png" % (name, suffix), mid, w, h)
    # The privacy pill (white text): a middle stretched to its text and a rounded end mirrored
    # for the left.
    for suffix, fill in (("", "violet"), ("_touch", U.pressed("violet"))):
        lw = S.LINE * 0.7
        S.write(F + "ui_popuptext_2_bar_right%s.png" % suffix,
                S.doc(13, 21, S.rect(-13, lw / 2, 25, 20 - lw, fill, "outline", lw, 9.5)), 13, 21)
        S.write(F + "ui_popuptext_2_bar_middle%s.png" % suffix,
                S.doc(45, 21, [S.rect(-2, lw / 2, 49, 20 - lw, fill, None, 0, 0),
                               S.line(-2, lw / 2, 47, lw / 2, "outline", lw),
                               S.line(-2, 20.5 - lw / 2, 47, 20.5 - lw / 2, "outline", lw)]), 45, 21)
    # A rounded level bar's ends, its 1-point middle and its lock.
    S.write(F + "ui_levels_bar_right.png", S.doc(10, 16, S.rect(-10, 1, 19, 14, "lemon", "outline", 1.6, 7)), 10, 16)
    S.write(F + "ui_levels_bar_middle.png",
            S.doc(1, 16, [S.rect(-1, 1, 3, 14, "lemon", None, 0, 0), S.line(-1, 1, 2, 1, "outline", 1.6),
                          S.line(-1, 15, 2, 15, "outline", 1.6)]), 1, 16)
    S.write(F + "ui_levels_bar_lock.png", S.doc(8, 12, lock(0, 0, 8, 12, 1.2)), 8, 12)


def lock(x, y, w, h, lw=None):
    """A padlock filling the w x h box."""
    lw = S.LINE * 0.6 if lw is None else lw
    bw, bh = w * 0.92, h * 0.55
    bx, by = x + (w - bw) / 2, y + h - bh - lw / 2
    sr = bw * 0.3
    cx = x + w / 2
    shackle = "M%g %g v%g a%g %g 0 0 1 %g 0 v%g" % (cx - sr, by + 0.5, -(h * 0.18), sr, sr, 2 * sr, h * 0.18)
    return "".join([S.path(shackle, None, "outline", lw * 2.2), S.path(shackle, None, "stone", lw),
                    S.rect(bx, by, bw, bh, "sun", "outline", lw, bw * 0.18),
                    S.circle(cx, by + bh * 0.45, bw * 0.11, "outline", None, 0)])


def widgets():
    # The exit button: a red round button with a white cross.
    cross = S.group([S.line(11, 11, 25, 25, "white", 5.5), S.line(25, 11, 11, 25, "white", 5.5)])
    for touch in (False, True):
        S.write(F + "ui_mg_cancel%s.png" % ("_touch" if touch else ""), U.round_button(32, "red", cross, touch, 0.55),
                32, 32)
    # Switches: green with the knob to the right when on, grey with it to the left when off.
    for state, fill, knob_x in (("on", "green", 33), ("off", "stone", 10)):
        for suffix in ("", "_touch"):
            face = U.pressed(fill) if suffix else fill
            body = [S.rect(1.2, 1.2, 40.6, 16.6, face, "outline", 2, 8.3),
                    S.circle(knob_x, 9.5, 6.6, "white" if not suffix else "cream", "outline", 1.8)]
            S.write(F + "ui_switch_%s%s.png" % (state, suffix), S.doc(43, 19, body), 43, 19)
    # The volume slider's sheet: middle, right end, left end, fill (8 x 15 each), handle (15 x 15).
    ty, th = 4, 7
    sheet = [S.rect(-2, ty, 12, th, "stone", None, 0, 0),                                # 1 the empty track
             S.rect(8, ty, 6.5, th, "stone", None, 0, 3.5), S.rect(8, ty, 3, th, "stone", None, 0, 0),
             S.rect(17.5, ty, 6.5, th, "blue", None, 0, 3.5), S.rect(21, ty, 3, th, "blue", None, 0, 0),
             S.rect(24, ty, 8, th, "blue", None, 0, 0),                                   # 4 the fill
             S.circle(39.5, 7.5, 6.2, "white", "outline", 1.8)]                          # 5 the handle
    S.write(F + "slider_sheet.png", S.doc(47, 15, "<g>%s</g>" % "".join(
        '<svg x="%d" y="0" width="%d" height="15" viewBox="%d 0 %d 15" overflow="hidden">%s</svg>' % (
            a, b - a, a, b - a, "".join(sheet)) for a, b in ((0, 8), (8, 16), (16, 24), (24, 32), (32, 47)))), 47, 15)
    S.write(F + "ui_arrow_down.png", S.doc(12, 8, S.polygon([(1.5, 1.5), (10.5, 1.5), (6, 6.8)], "outline", None, 0)),
            12, 8)
    # Framed rows: the start-up's language row, the settings' language button.
    for name, w, h in (("ui_frame1_all", 165, 24), ("ui_language_frame", 116, 26)):
        for suffix, fill in (("", "paper"), ("_touch", "lemon")):
            S.write(F + name + suffix + ".png", S.doc(w, h, S.rect(1, 1, w - 2, h - 3, fill, "outline", 2, 8)), w, h)
    # A big green button for a free action ("Accept", "Free"); the game writes its label.
    for touch in (False, True):
        S.write(F + "ui_price_button_free%s.png" % ("_touch" if touch else ""),
                U.rounded_button(130, 35, "green", touch=touch), 130, 35)


def badges():
    lock_icon = lock(6, 4, 13, 17)
    for suffix, fill in (("", "white"), ("_touch", "cream")):
        S.write(F + "ui_icon_locked%s.png" % suffix,
                S.doc(25, 25, [S.circle(12.5, 12.5, 11, fill, "outline", 2), lock_icon]), 25, 25)
    S.write(F + "ui_icon_locked_cart.png",
            S.doc(25, 25, [S.circle(12.5, 12.5, 11, "white", "outline", 2),
                           S.fit(S.emoji("SHOPPING TROLLEY"), 0, 0, 25, 25, 0.62)]), 25, 25)
    S.write(F + "ui_icon_locked_key.png",
            S.doc(25, 25, [S.circle(12.5, 12.5, 11, "white", "outline", 2),
                           S.fit(S.emoji("KEY"), 0, 0, 25, 25, 0.62)]), 25, 25)
    # "New!": a pink burst with a white star, no word.
    S.write(F + "ui_icon_new.png",
            S.doc(25, 25, [S.polygon(U.star_points(12.5, 12.5, 12, 9, 10), "rose", "outline", 1.6),
                           S.polygon(U.star_points(12.5, 12.8, 6, 2.6, 5), "white", None, 0)]), 25, 25)
    S.write(F + "ui_icon_potions.png",
            S.doc(25, 25, [S.circle(12.5, 12.5, 11, "lilac", "outline", 2),
                           S.fit(S.emoji("ALEMBIC"), 0, 0, 25, 25, 0.6)]), 25, 25)
    # One player: a head and shoulders, filled when chosen, an outline when not.
    for suffix, fill in (("", "sun"), ("_blank", "white")):
        body = [S.circle(12.5, 8, 5.5, fill, "outline", 1.8),
                S.path("M3 24 a9.5 8.5 0 0 1 19 0 z", fill, "outline", 1.8)]
        S.write(F + "ui_icon_1player%s.png" % suffix, S.doc(25, 26, body), 25, 26)
    S.write(F + "ui_friends_icon.png", S.doc(22, 22, S.fit(S.emoji("BUSTS IN SILHOUETTE"), 0, 0, 22, 22)), 22, 22)
    S.write(F + "ui_games_icon.png", S.doc(19, 16, S.fit(S.emoji("VIDEO GAME"), 0, 0, 19, 16)), 19, 16)
    S.write(F + "ui_settings_icon.png", S.doc(18, 18, S.fit(S.emoji("GEAR"), 0, 0, 18, 18)), 18, 18)


def grow_timer():
    # The garden's growing bar: a sunken pill, a green fill the game stretches from the left, a
    # shine over both, and the clock signs beside the time.
    w, h = 130, 20
    S.write(F + "outside/ui_mg_bar2_back.png", S.doc(w, h, U.pill(w, h, S.darker("cream", 0.12))), w, h)
    S.write(F + "outside/ui_mg_bar2_fill.png", S.doc(w, h, U.pill(w, h, "green", S.darker("green", 0.3))), w, h)
    S.write(F + "outside/ui_mg_bar2_shine.png", S.doc(w, h, S.rect(8, 4, w - 16, 4, "white", None, 0, 2, 0.45)), w, h)
    # The fill shows only inside the pill, so its end stays round as it empties.
    for scale, suffix in ((1, ""), (2, "-hd")):
        U.mask(F + "outside/ui_mg_bar2_mask%s.png" % suffix, w, h,
               lambda x, y: S.rect(x + 1, y + 1, w - 2, h - 2, "white", None, 0, (h - 2) / 2), pad=2, scale=scale)
    for name, size in (("ui_icon_timer_11", 14), ("ui_icon_timer_12", 12)):
        c, r, lw = size / 2, size / 2 - 1, max(1.2, size / 9)
        S.write(F + "outside/%s.png" % name, S.doc(size, size, [S.circle(c, c, r, "white", "outline", lw),
                                                               S.line(c, c, c, c - r * 0.6, "outline", lw),
                                                               S.line(c, c, c + r * 0.45, c + r * 0.2, "outline", lw)]),
                size, size)


boxes()
bars()
widgets()
badges()
grow_timer()
