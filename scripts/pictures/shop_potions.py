"""The potions: each potion of the food table as the potions shop shows it and as the food
pictures show it (one flask drawn with its colour and its need's sign), and the potions shop's
wall."""
# inputs: assets/data/items_def_food.json scripts/pictures/potion_colours.py
import style as S
from potion_colours import BREWED, SIGNS

LIQUID = {"sleep_potion": ("violet", "CRESCENT MOON"), "fun_potion": ("orange", "SMILING FACE WITH SMILING EYES"),
          "healing_potion": (BREWED["heal"], SIGNS["heal"]), "food_potion": ("green", "POULTRY LEG"),
          "toilet_potion": ("sky", "TOILET"), "all_potion": ("rainbow", "GLOWING STAR"),
          "orange_potion": ("orange", None), "pink_potion": ("pink", None), "cyan_potion": ("#5ee0e6", None),
          "brown_potion": ("wood_dark", None), "rainbow_potion": ("rainbow", None)}
# The potions the hospital brews, each in the colour of its brewed liquid, with its label's sign.
LIQUID.update({"%s_potion" % what: (c, SIGNS[what]) for what, c in BREWED.items() if what != "heal"})
BREWED_VIALS = {"%s_potion" % what for what in BREWED if what != "heal"}


def liquid(c):
    if c != "rainbow":
        return S.gradient(S.lighter(c, 0.25), c)
    gid = "rainbowliquid"
    stops = "".join('<stop offset="%g" stop-color="%s"/>' % (k / 5, S.color(n))
                    for k, n in enumerate(["red", "orange", "sun", "green", "blue", "violet"]))
    S._gradients.append('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="1">%s</linearGradient>' % (gid, stops))
    return "url(#%s)" % gid


def flask(c, sign):
    """A round flask with a cork in a 36 x 36 box, its need's sign on a label."""
    neck = "M14 4 L22 4 L22 12 Q32 15 32 24 Q32 34 18 34 Q4 34 4 24 Q4 15 14 12 Z"
    body = [S.rect(13, 1, 10, 6, "wood", "outline", 1.8, 2),
            S.path(neck, "white", "outline", 2.2),
            S.path("M5.5 21 Q18 17 30.5 21 Q31 33 18 32.8 Q5 33 5.5 21 Z", liquid(c), None, 0),
            S.ellipse(11, 19, 2.2, 4, "white", None, 0, 0.6),
            S.path(neck, None, "outline", 2.2)]
    if sign:
        body += [S.circle(18, 26, 5.5, "white", "outline", 1.2), S.fit(S.emoji(sign), 12.5, 20.5, 11, 11, 0.85)]
    return "".join(body)


def vial(c, sign=None):
    """A tall bottle with a cork in a 36 x 36 box, its sign on a label when it has one."""
    shape = "M15 6 L21 6 L21 12 Q27 14 27 20 L27 31 Q27 34 24 34 L12 34 Q9 34 9 31 L9 20 Q9 14 15 12 Z"
    return "".join([S.rect(14, 1.5, 8, 6, "wood", "outline", 1.8, 2), S.path(shape, "white", "outline", 2.2),
                    S.path("M10.2 19 L25.8 19 L25.8 31 Q25.8 32.8 24 32.8 L12 32.8 Q10.2 32.8 10.2 31 Z", liquid(c), None, 0),
                    S.rect(12, 15, 2.5, 12, "white", None, 0, 1.2, 0.6), S.path(shape, None, "outline", 2.2),
                    S.circle(21, 24, 1.5, "white", None, 0, 0.7), S.circle(17, 28, 1, "white", None, 0, 0.7)] +
                   ([S.circle(18, 26, 5, "white", "outline", 1.2), S.fit(S.emoji(sign), 13.5, 21.5, 9, 9, 0.85)] if sign else []))


def drawing(img):
    c, sign = LIQUID[img]
    if img in BREWED_VIALS:
        return vial(c, sign)
    return flask(c, sign) if sign or img == "rainbow_potion" else vial(c)


def potions():
    seen = set()
    for d in S.load_json("data/items_def_food.json"):
        img = d.get("img")
        if not img or not d.get("is_potion"):
            continue
        if img not in LIQUID:
            raise SystemExit("shop_potions: no picture for the potion %r" % img)
        w, h = d.get("w", 40), d.get("h", 60)
        if ("items", img, w, h) not in seen:
            seen.add(("items", img, w, h))
            S.write("images/shop/food/items/%s.png" % img, S.doc(w, h, S.fit(drawing(img), 0, 0, w, h, 0.95)), w, h)
        if img not in seen:
            seen.add(img)
            S.write("images/shop/potions/%s.png" % img, S.doc(72, 65, S.fit(drawing(img), 0, 0, 72, 65, 0.95)), 72, 65)


def wall():
    W, H = 704, 360
    body = [S.rect(0, 0, W, H, S.gradient("#e9dcff", "lilac"), None, 0, 0)]
    for k in range(22):
        x, y = (k * 97) % W, 20 + (k * 53) % 240
        body.append(S.circle(x, y, 6 + (k % 4) * 3, "white", None, 0, 0.35))
    body += [S.rect(0, H - 40, W, 40, "wood", None, 0, 0), S.line(0, H - 40, W, H - 40, "outline", 3)]
    S.write("images/shop/potions/potions_bg.png", S.doc(W, H, body), W, H)


potions()
wall()
