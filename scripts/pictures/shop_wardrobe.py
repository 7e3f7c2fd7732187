"""The wardrobe: its room, the stage's spotlight and its pool of light, the category tabs (on
for the chosen one) and the button that takes everything off."""
import style as S
import _ui as U

F = "images/shop/wardrobe/"
TABS = {"clothes_14": "DRESS", "ui_wr_clothes": "T-SHIRT", "ui_wr_hats": "TOP HAT", "ui_wr_accesories": "RIBBON",
        "ui_wr_skins": "ARTIST PALETTE", "ui_wr_eyes": "EYES", "clothes_15": "JEANS", "clothes_8": "ATHLETIC SHOE",
        "clothes_9": "EYEGLASSES", "clothes_10": "RING", "clothes_11": "PRAYER BEADS"}


def tabs():
    for name, emoji in TABS.items():
        for state, fill in (("on", "sun"), ("off", "paper")):
            S.write(F + "%s_%s.png" % (name, state), U.round_button(35, fill, S.emoji(emoji)), 35, 35)
    # Everything off: a shirt crossed out.
    off = S.emoji("T-SHIRT") + S.group([S.circle(18, 18, 15, None, "red", 4), S.line(8, 28, 28, 8, "red", 4)])
    for touch in (False, True):
        S.write("images/interface/ui_clothes_off%s.png" % ("_touch" if touch else ""),
                U.round_button(35, "white", off, touch), 35, 35)


def room():
    W, H = 704, 360
    body = [S.rect(0, 0, W, H, "#ffe1ef", None, 0, 0)]
    body += [S.path("M%d 0 q12 15 0 30 q-12 15 0 30" % x, None, "#ffcfe3", 5) for x in range(30, W, 60)]
    body += [S.rect(0, 270, W, 90, "wood", None, 0, 0), S.line(0, 270, W, 270, "outline", 3)]
    body += [S.line(0, 270 + 30 * k, W, 270 + 30 * k, "wood_dark", 1.5) for k in (1, 2)]
    # Curtains at both sides and a mirror's frame on the wall.
    for x0, sgn in ((0, 1), (W, -1)):
        body.append(S.path("M%d 0 L%d 0 Q%d 150 %d 270 L%d 270 Z" % (x0, x0 + sgn * 120, x0 + sgn * 70, x0 + sgn * 95, x0),
                           "rose", "outline", 3))
    body += [S.rect(560 - 60, 40, 90, 130, "paper", "outline", 4, 40), S.rect(560 - 50, 50, 70, 110, "sky", None, 0, 32, 0.6)]
    S.write(F + "wardrobe_bg.png", S.doc(W, H, body), W, H)
    # The spotlight (added to the picture, so dark shows nothing) and its pool on the floor.
    gid = "spot"
    S._gradients.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff3c4" '
                        'stop-opacity="0.1"/><stop offset="1" stop-color="#fff3c4" stop-opacity="0.6"/></linearGradient>' % gid)
    S.write(F + "w_light.png", S.doc(335, 410, S.polygon([(140, 0), (195, 0), (335, 410), (0, 410)], "url(#spot)", None, 0)),
            335, 410)
    S.write(F + "w_light_floor.png", S.doc(250, 70, U.soft_shadow(125, 35, 124, 34, 0.0) +
                                           S.ellipse(125, 35, 120, 30, "#fff3c4", None, 0, 0.55)), 250, 70)


tabs()
room()
