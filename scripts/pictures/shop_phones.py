"""The phones shop: its wall and shelf, the ten phones (one phone drawn in ten colours with
its own wallpaper), their shadow and the ringtone's note."""
# inputs: assets/data/items_def_specials.json
import style as S

F = "images/shop/phones/"
LOOKS = [("blue", "SUN WITH FACE"), ("rose", "BLOSSOM"), ("green", "PAW PRINTS"), ("sun", "STRAWBERRY"),
         ("violet", "RAINBOW"), ("orange", "CAT FACE"), ("navy", "GLOWING STAR"), ("mint", "MUSICAL NOTE"),
         ("pink", "HEAVY BLACK HEART"), ("red", "SPARKLES")]


def phone(w, h, body_fill, art):
    return [S.rect(2, 2, w - 4, h - 4, body_fill, "outline", 3, 11),
            S.rect(7, 12, w - 14, h - 30, S.gradient("white", S.lighter(body_fill, 0.6)), "outline", 1.8, 4),
            S.fit(S.emoji(art), 7, 12, w - 14, h - 30, 0.75),
            S.rect(w / 2 - 7, 6, 14, 2.5, "outline", None, 0, 1.2),
            S.circle(w / 2, h - 10, 4, S.lighter(body_fill, 0.4), "outline", 1.5)]


def phones():
    for d in S.load_json("data/items_def_specials.json").get("phone", []):
        img = d["img"]
        k = int(img.rsplit("_", 1)[1]) - 1
        c, art = LOOKS[k % len(LOOKS)]
        w, h = d.get("w", 60), d.get("h", 110)
        S.write("images/shop/%s.png" % img, S.doc(w, h, phone(w, h, c, art)), w, h)
    S.write(F + "ringtone.png", S.doc(50, 50, [S.circle(25, 25, 22, "lilac", "outline", 3),
                                               S.fit(S.emoji("MUSICAL NOTE"), 0, 0, 50, 50, 0.6)]), 50, 50)
    S.write(F + "phone_shadow.png", S.doc(29, 7, S.ellipse(14.5, 3.5, 14, 3.2, "shadow", None, 0, 0.3)), 29, 7)


def shop():
    W, H = 704, 360
    body = [S.rect(0, 0, W, H, "#dff3ff", None, 0, 0)]
    body += [S.rect(x, y, 40, 40, "white", None, 0, 8, 0.5) for x in range(10, W, 60) for y in range(12, 260, 60)]
    body += [S.rect(0, H - 40, W, 40, "stone", None, 0, 0), S.line(0, H - 40, W, H - 40, "outline", 3)]
    S.write(F + "phone_shop_bg.png", S.doc(W, H, body), W, H)
    S.write(F + "ph_shelf.png", S.doc(480, 35, [S.rect(-4, 3, 488, 12, "white", "outline", 2.5, 2),
                                                 S.rect(-4, 14, 488, 9, "sky", "outline", 2.5, 0),
                                                 S.rect(-4, 23, 488, 8, "shadow", None, 0, 0, 0.15)]), 480, 35)


phones()
shop()
