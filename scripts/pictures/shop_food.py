"""The food shop and every food of the food table: the shop's wall, its shelves and the shopping
bag, the papers that list what a food gives and their small need icons, and each food's picture
at the size the table gives it and at the kitchen table's size (the potions are drawn by
shop_potions), and the memory game's food cards."""
# inputs: assets/data/items_def_food.json
import style as S
import _ui as U

F = "images/shop/food/"
ITEMS = F + "items/"


def e(name, tint=None, amount=0.8):
    """An emoji of the set, tinted when the food is a variant of the picture, in the style's outline."""
    frag = S.emoji(name)
    return S.outlined(S.tinted(frag, tint, amount) if tint else frag)


def sausage(grill=False):
    body = [S.rect(4, 12.5, 28, 11, "coral", "outline", 2, 5.5), S.path("M9 15.5 H27", None, "white", 1.3, 0.6)]
    if grill:
        body += [S.line(10 + 6 * k, 21, 14 + 6 * k, 15, S.darker("coral", 0.45), 1.8) for k in range(3)]
    return S.group(body, "rotate(-25 18 18)")


def pot(fill, lid):
    # A little pot with a foil lid.
    return "".join([S.path("M8 12 L28 12 L25 31 Q18 33 11 31 Z", "white", "outline", 2),
                    S.rect(11, 18, 14, 7, fill, None, 0, 2),
                    S.rect(6, 8, 24, 5, lid, "outline", 2, 2)])


def bottle(fill, cap="white"):
    return "".join([S.rect(14, 3, 8, 5, cap, "outline", 1.8, 1.5),
                    S.path("M14 8 L22 8 L22 11 Q27 13 27 18 L27 31 Q27 33 25 33 L11 33 Q9 33 9 31 L9 18 "
                           "Q9 13 14 11 Z", "white", "outline", 2),
                    S.path("M10.2 20 L25.8 20 L25.8 31 Q25.8 32 24.8 32 L11.2 32 Q10.2 32 10.2 31 Z", fill, None, 0, 0.85),
                    S.rect(12, 13, 3, 14, "white", None, 0, 1.5, 0.6)])


def pumpkin():
    return "".join([S.ellipse(11, 21, 7, 10, "orange", "outline", 2), S.ellipse(25, 21, 7, 10, "orange", "outline", 2),
                    S.ellipse(18, 21, 8, 11, S.lighter("orange", 0.15), "outline", 2),
                    S.path("M18 10 Q18 6 21 4", None, "leaf", 3), S.path("M19 8 Q24 5 27 8 Q23 10 19 8 Z", "green", "outline", 1.4)])


def worms():
    cols = ["rose", "sun", "green", "blue"]
    return "".join(S.path("M6 %g q4 -5 8 0 t8 0 t8 0" % (10 + 6 * k), None, "outline", 5.5) +
                   S.path("M6 %g q4 -5 8 0 t8 0 t8 0" % (10 + 6 * k), None, c, 3.2) for k, c in enumerate(cols))


def gum():
    return "".join([S.rect(5, 20, 18, 12, "sky", "outline", 2, 3), S.line(9, 26, 19, 26, "white", 2),
                    S.circle(24, 14, 9, "pink", "outline", 2), S.ellipse(21, 11, 3, 2, "white", None, 0, 0.7)])


def gingerbread():
    man = ("M18 3 a6 6 0 0 1 4 10.5 L31 15 a3 3 0 0 1 0 6 L24 20 L27 31 a3 3 0 0 1 -5.5 2 L18 26 L14.5 33 "
           "a3 3 0 0 1 -5.5 -2 L12 20 L5 21 a3 3 0 0 1 0 -6 L14 13.5 A6 6 0 0 1 18 3 Z")
    return "".join([S.path(man, "wood", "outline", 2), S.circle(16, 8, 0.9, "ink", None, 0),
                    S.circle(20, 8, 0.9, "ink", None, 0), S.path("M15.5 10.5 Q18 12.5 20.5 10.5", None, "white", 1.2),
                    S.circle(18, 17, 1.2, "red", None, 0), S.circle(18, 21, 1.2, "green", None, 0),
                    S.path("M5 18 h4 M27 18 h4", None, "white", 1.2)])


def candy_cane():
    d = "M22 33 L22 12 A6 6 0 0 0 10 12"
    return "".join([S.path(d, None, "outline", 8), S.path(d, None, "white", 5),
                    '<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-dasharray="3 3"/>' % (d, S.color("red"))])


def pudding():
    return "".join([S.path("M6 24 Q6 8 18 8 Q30 8 30 24 Z", "wood_dark", "outline", 2),
                    S.path("M8 16 Q12 10 18 10 Q24 10 28 16 Q25 19 22 16 Q19 20 16 16 Q12 20 8 16 Z", "white", "outline", 1.4),
                    S.rect(4, 23, 28, 5, "cream", "outline", 2, 2.5),
                    S.circle(16, 8, 2.2, "red", "outline", 1), S.circle(20, 8, 2.2, "red", "outline", 1),
                    S.ellipse(12, 6, 3.5, 1.8, "green", "outline", 1)])


def with_extra(base, extra, share=0.5, dx=10, dy=-10):
    return base + S.group(extra, "translate(%g %g) scale(%g)" % (18 - 18 * share + dx, 18 - 18 * share + dy, share))


FOODS = {
    "bread": lambda: e("BREAD"), "milk": lambda: e("GLASS OF MILK"), "cheese": lambda: e("CHEESE WEDGE"),
    "apple": lambda: e("RED APPLE"), "banana": lambda: e("BANANA"), "carrot": lambda: e("CARROT"),
    "cookie": lambda: e("COOKIE"), "sausage": sausage, "egg": lambda: e("EGG"), "fish": lambda: e("FISH"),
    "pizza": lambda: e("SLICE OF PIZZA"), "cake": lambda: e("SHORTCAKE"), "ice_cream": lambda: e("ICE CREAM"),
    "orange": lambda: e("TANGERINE"), "pear_slice": lambda: e("PEAR"), "grapes": lambda: e("GRAPES"),
    "tomato": lambda: e("TOMATO"), "cucumber": lambda: e("CUCUMBER"), "yogurt": lambda: pot("pink", "sky"),
    "honey": lambda: e("HONEY POT"), "pancake": lambda: e("PANCAKES"), "soup": lambda: e("POT OF FOOD"),
    "salad": lambda: e("GREEN SALAD"), "sandwich": lambda: e("SANDWICH"), "muffin": lambda: e("CUPCAKE", "wood", 0.6),
    "strawberry": lambda: e("STRAWBERRY"), "watermelon": lambda: e("WATERMELON"), "cereal": lambda: e("BOWL WITH SPOON"),
    "croissant": lambda: e("CROISSANT"), "chicken": lambda: e("POULTRY LEG"), "rice": lambda: e("COOKED RICE"),
    "pasta": lambda: e("SPAGHETTI"), "broccoli": lambda: e("BROCCOLI"), "corn": lambda: e("EAR OF MAIZE"),
    "peach": lambda: e("PEACH"), "cherry": lambda: e("CHERRIES"), "plum": lambda: e("RED APPLE", "violet", 0.75),
    "kiwi": lambda: e("KIWIFRUIT"), "pineapple": lambda: e("PINEAPPLE"), "cupcake_pink": lambda: e("CUPCAKE", "pink", 0.7),
    "lemonade": lambda: e("CUP WITH STRAW", "lemon", 0.7), "cocoa": lambda: e("HOT BEVERAGE"),
    "caught_fish": lambda: e("FISH"), "hot_dog": lambda: e("HOT DOG"), "taco": lambda: e("TACO"),
    "waffle": lambda: e("WAFFLE"), "noodles": lambda: e("STEAMING BOWL"), "dumplings": lambda: e("DUMPLING"),
    "burrito": lambda: e("BURRITO"), "pie": lambda: e("PIE"), "pear": lambda: e("PEAR"),
    "blackberry": lambda: e("BLUEBERRIES", "night", 0.7), "blueberry": lambda: e("BLUEBERRIES"),
    "raspberry": lambda: e("BLUEBERRIES", "rose", 0.8), "cabbage": lambda: e("LEAFY GREEN"),
    "cauliflower": lambda: e("BROCCOLI", "cream", 0.85), "pumpkin": pumpkin, "baked_bread": lambda: e("BAGUETTE BREAD"),
    "grilled_sausage": lambda: sausage(True), "grilled_fish": lambda: e("FISH", "wood_dark", 0.55),
    "grilled_vegetables": lambda: e("SHALLOW PAN OF FOOD"), "fruit_jelly": lambda: e("CUSTARD", "rose", 0.8),
    "baked_cookies": lambda: e("COOKIE"), "christmas_cookie": lambda: with_extra(e("COOKIE"), e("WHITE MEDIUM STAR")),
    "water": lambda: bottle("sky", "blue"), "yellow_juice": lambda: e("BEVERAGE BOX", "sun", 0.7),
    "pink_juice": lambda: e("BEVERAGE BOX", "pink", 0.7), "banana_vending": lambda: e("BANANA"),
    "donut": lambda: e("DOUGHNUT"), "apple_vending": lambda: e("GREEN APPLE"), "yogurt_cup": lambda: pot("lilac", "pink"),
    "lollipop": lambda: e("LOLLIPOP"), "soda": lambda: e("CUP WITH STRAW"), "worms": worms,
    "chocolate_bar": lambda: e("CHOCOLATE BAR"), "cupcake": lambda: e("CUPCAKE"), "burger": lambda: e("HAMBURGER"),
    "smoothie": lambda: e("BUBBLE TEA", "pink", 0.6), "yogurt_bottle": lambda: bottle("pink", "rose"),
    "chewing_gum": gum, "gingerbread": gingerbread, "candy_cane": candy_cane, "christmas_pudding": pudding,
    "pumpkin_pie": lambda: e("PIE", "orange", 0.6), "caramel_apple": lambda: e("RED APPLE", "wood", 0.6),
    "ghost_cookie": lambda: with_extra(e("COOKIE"), e("GHOST")), "birthday_cake": lambda: e("BIRTHDAY CAKE"),
    "birthday_cupcake": lambda: with_extra(e("CUPCAKE"), e("GLOWING STAR")),
    "party_lollipop": lambda: e("LOLLIPOP", "lilac", 0.7), "party_muffin": lambda: e("CUPCAKE", "lilac", 0.7),
    "gift_cupcake": lambda: with_extra(e("CUPCAKE"), e("WRAPPED PRESENT")),
    "gift_candy": lambda: with_extra(e("CANDY"), e("WRAPPED PRESENT")),
}


def items():
    seen = set()
    for d in S.load_json("data/items_def_food.json"):
        img, w, h = d.get("img"), d.get("w", 60), d.get("h", 60)
        if not img or d.get("is_potion") or (img, w, h) in seen:
            continue
        seen.add((img, w, h))
        draw = FOODS.get(img)
        if draw is None:
            raise SystemExit("shop_food: no picture for the food %r" % img)
        S.write(ITEMS + img + ".png", S.doc(w, h, S.fit(draw(), 0, 0, w, h, 0.92)), w, h)
        if img not in seen:  # the kitchen's feeding table shows each food at 72 x 65
            seen.add(img)
            S.write(F + img + ".png", S.doc(72, 65, S.fit(draw(), 0, 0, 72, 65, 0.92)), 72, 65)


# The memory game's cards: each a food of the set, at the card picture's own size.
CARDS = {
    "f_drink": ["GLASS OF MILK", "CUP WITH STRAW", "HOT BEVERAGE", "BEVERAGE BOX", "BUBBLE TEA", "TROPICAL DRINK"],
    "f_sweets": ["COOKIE", "DOUGHNUT", "LOLLIPOP", "CANDY", "CHOCOLATE BAR", "CUPCAKE", "SHORTCAKE", "BIRTHDAY CAKE",
                 "ICE CREAM", "SOFT ICE CREAM", "CUSTARD", "HONEY POT", "PIE", "PANCAKES", "WAFFLE"],
    "f_vege": ["CARROT", "BROCCOLI", "TOMATO", "CUCUMBER", "EAR OF MAIZE", "LEAFY GREEN", "GARLIC", "ONION"],
    "f_fruit": ["RED APPLE", "BANANA", "STRAWBERRY", "GRAPES", "WATERMELON", "PINEAPPLE", "CHERRIES"],
    "f_meal": ["SLICE OF PIZZA", "HAMBURGER", "HOT DOG", "TACO", "BURRITO", "SANDWICH", "SPAGHETTI", "COOKED RICE",
               "POULTRY LEG", "STEAMING BOWL", "POT OF FOOD", "GREEN SALAD", "DUMPLING", "SHALLOW PAN OF FOOD"],
}


def cards():
    for stem, names in CARDS.items():
        for k, name in enumerate(names, start=1):
            S.write(ITEMS + "%s%d.png" % (stem, k), S.doc(84, 76, S.fit(e(name), 0, 0, 84, 76, 0.92)), 84, 76)


def need_icons():
    icons = {"food": "POULTRY LEG", "health": "HEAVY BLACK HEART", "happiness": "SMILING FACE WITH SMILING EYES",
             "sleep": "SLEEPING SYMBOL"}
    for need, name in icons.items():
        for red in (False, True):
            body = [S.fit(S.emoji(name), 0, 0, 11, 11)]
            if red:  # the need goes down: the icon in a red ring
                body = [S.circle(5.5, 5.5, 5, "white", "red", 1.2), S.fit(S.emoji(name), 0, 0, 11, 11, 0.7)]
            S.write(F + "p_mini_icon_%s%s.png" % (need, "_red" if red else ""), S.doc(11, 11, body), 11, 11)
    S.write(F + "p_mini_icon_surprise.png",
            S.doc(20, 15, S.fit(S.emoji("BLACK QUESTION MARK ORNAMENT"), 0, 0, 20, 15)), 20, 15)


def paper(w, h, point="bottom"):
    """A note on a food: a paper with a little point towards the food."""
    lw = 1.6
    if point == "bottom":
        return [S.rect(lw, lw, w - 2 * lw, h - 5 - lw, "paper", "outline", lw, 5),
                S.polygon([(w / 2 - 4, h - 5 - lw), (w / 2 + 4, h - 5 - lw), (w / 2, h - lw / 2)], "paper", None, 0),
                S.path("M%g %g L%g %g L%g %g" % (w / 2 - 4, h - 5 - lw / 2, w / 2, h - lw, w / 2 + 4, h - 5 - lw / 2),
                       None, "outline", lw)]
    return [S.rect(5 + lw, lw, w - 5 - 2 * lw, h - 2 * lw, "paper", "outline", lw, 5),
            S.polygon([(5 + lw, h - 10), (5 + lw, h - 3), (lw / 2, h - 3)], "paper", None, 0),
            S.path("M%g %g L%g %g L%g %g" % (5 + lw / 2, h - 10, lw, h - 3, 5 + lw / 2, h - 3), None, "outline", lw)]


def papers():
    S.write(F + "ui_status_top_11.png", S.doc(44, 22, paper(44, 22)), 44, 22)
    S.write(F + "ui_status_top_12.png", S.doc(44, 32, paper(44, 32)), 44, 32)
    # The potions' papers, one per row and size (1, 2 or 4 lines).
    for row in (1, 2):
        for cloud, h in ((1, 17), (2, 27), (4, 47)):
            S.write(F + "ui_status_right_%d%d.png" % (row, cloud), S.doc(49, h, paper(49, h, "left")), 49, h)


def shop():
    # The shop's wall: warm stripes over a wooden skirting, an awning on top.
    W, H = 704, 360
    body = [S.rect(0, 0, W, H, "cream", None, 0, 0)]
    body += [S.rect(x, 0, 22, H, "#ffe9c7", None, 0, 0) for x in range(0, W, 44)]
    body += [S.rect(0, H - 40, W, 40, "wood", None, 0, 0), S.line(0, H - 40, W, H - 40, "outline", 3)]
    for k, x in enumerate(range(0, W, 44)):
        c = "coral" if k % 2 == 0 else "white"
        body.append(S.path("M%d 0 L%d 34 Q%d 46 %d 34 L%d 0 Z" % (x, x, x + 22, x + 44, x + 44), c, "outline", 2.5))
    S.write(F + "f_bg-18.png", S.doc(W, H, body), W, H)
    # A shelf plank (stretched to the screen's width).
    S.write(F + "f_shelf.png", S.doc(480, 35, [S.rect(-4, 2, 488, 14, "wood", "outline", 2.5, 2),
                                                S.rect(-4, 15, 488, 10, "wood_dark", "outline", 2.5, 0),
                                                S.rect(-4, 25, 488, 8, "shadow", None, 0, 0, 0.15)]), 480, 35)
    # The shopping bag: its back (inside) and its front with the handles behind the foods.
    S.write(F + "f_bag_back.png", S.doc(110, 83, [S.path("M30 30 Q30 6 55 6 Q80 6 80 30", None, "wood_dark", 5),
                                                   S.rect(10, 28, 90, 53, S.darker("wood", 0.15), "outline", 2.5, 6)]),
            110, 83)
    S.write(F + "f_bag_front.png", S.doc(110, 83, [S.path("M10 40 L100 40 L96 78 Q96 81 93 81 L17 81 Q14 81 14 78 Z",
                                                          "wood", "outline", 2.5),
                                                   S.path("M10 40 L100 40", None, "outline", 3),
                                                   S.rect(14, 44, 82, 8, S.lighter("wood", 0.3), None, 0, 0)]), 110, 83)
    S.write(F + "food_glow.png", S.doc(75, 75, U.glow(75, "sun")), 75, 75)


items()
cards()
need_icons()
papers()
shop()


def unbaked():
    # The kitchen's foods before they are cooked: a dough ball for the bread, the jelly still runny.
    dough = [S.ellipse(42, 50, 36, 22, "#f6e3c1", "outline", 2.5), S.ellipse(34, 42, 14, 6, "white", None, 0, 0.45),
             S.path("M 26 52 Q 42 58 58 52", None, "#d9b98a", 2)] + \
            [S.circle(x, y, 1.4, "white", None, 0, 0.9) for x, y in ((22, 46), (50, 40), (60, 50), (38, 60), (30, 36))]
    S.write(F + "bread_dough.png", S.doc(84, 76, dough), 84, 76)
    jelly = [S.path("M 5 12 Q 32.5 20 60 12 L 54 40 Q 32.5 46 11 40 Z", S.lighter("sky", 0.6), "outline", 2.2),
             S.path("M 8 20 Q 32.5 28 57 20 L 53 38 Q 32.5 43 12 38 Z", "rose", None, 0, 0.8),
             S.ellipse(32.5, 12, 27.5, 5, "white", "outline", 2.2, 0.6),
             S.ellipse(20, 28, 3, 5, "white", None, 0, 0.5)]
    S.write(F + "fruit_jelly_raw.png", S.doc(65, 47, jelly), 65, 47)


unbaked()
