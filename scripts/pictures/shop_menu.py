"""The shops' tab bar: the band across the top of a shop, each tab's plate (plain, chosen,
pressed) with its shadow and glow, and the tabs' icons (furniture, clothes, food, potions,
coins), brighter on the chosen tab."""
import style as S
import _ui as U

F = "images/interface/shop_menu/"


def tabs():
    for name, fill in (("new_ui_store", "paper"), ("new_ui_store_active", "sun"), ("new_ui_store_touch", "lemon")):
        S.write(F + name + ".png", S.doc(56, 36, [S.rect(1.5, 1.5, 53, 33, fill, "outline", 2.4, 10),
                                                 S.rect(8, 4, 40, 7, "white", None, 0, 3.5, 0.5)]), 56, 36)
    S.write(F + "new_ui_store_shadow.png", S.doc(60, 40, S.rect(2, 5, 56, 34, "shadow", None, 0, 11, 0.25)), 60, 40)
    S.write(F + "new_ui_store_glow.png",
            S.doc(60, 40, [S.rect(0, 0, 60, 40, "sun", None, 0, 13, 0.45), S.rect(2, 2, 56, 36, "lemon", None, 0, 11, 0.6)]),
            60, 40)
    icons = {"ui_furniture": ("COUCH AND LAMP", 19, 21), "ui_clothes": ("T-SHIRT", 24, 20),
             "ui_food": ("RED APPLE", 20, 19), "ui_potion": ("ALEMBIC", 17, 21), "ui_coins": (None, 19, 20)}
    for name, (emoji, w, h) in icons.items():
        art = S.fit(S.emoji(emoji), 0, 0, w, h) if emoji else U.coin(w / 2, h / 2, min(w, h) / 2 - 1, 1.6)
        S.write(F + "icons/%s.png" % name, S.doc(w, h, S.group(art, opacity=0.8)), w, h)
        S.write(F + "icons/%s_active.png" % name, S.doc(w, h, art), w, h)


def band():
    # The band the tabs hang from: a plum awning edge with scallops.
    W, H = 704, 54
    body = [S.rect(0, 0, W, 38, S.gradient("violet", "lilac"), None, 0, 0)]
    body += [S.circle(x + 11, 38, 11, "lilac", None, 0) for x in range(0, W, 22)]
    body += [S.path("M0 38 " + " ".join("A11 11 0 0 0 %d 38" % (x + 22) for x in range(0, W, 22)), None, "outline", 2.5)]
    S.write(F + "new_ui_store_bg.png", S.doc(W, H, body), W, H)
    # A thin line joining two things (the music room's keys to their panel).
    S.write(F + "ui_shop_conection2.png", S.doc(150, 8, S.rect(1, 1.5, 148, 5, "lilac", "outline", 1.5, 2.5)), 150, 8)


tabs()
band()
