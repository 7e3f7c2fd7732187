"""The coins shop: its backdrop, the sunny box of each offer, the coin packs (the video pack
with its film sign) and the small "AD" sign."""
import style as S
import _ui as U

F = "images/shop/inapps/"


def pile(n):
    parts = []
    rows = [(18, 52, 5), (26, 40, 4), (34, 28, 3)][:n]
    for cx, y, k in rows:
        for i in range(k):
            parts.append(U.coin(cx + i * 12 + (6 if y == 40 else 0) - (6 if y == 28 else 0), y, 9, 2))
    return parts


def boxes():
    W, H = 480, 360
    body = [S.rect(0, 0, W, H, S.gradient("#fff1c9", "orange"), None, 0, 0)]
    body += [S.circle((k * 71) % W, 30 + (k * 43) % 290, 5 + k % 3 * 4, "white", None, 0, 0.3) for k in range(26)]
    S.write(F + "bg.png", S.doc(W, H, body), W, H)
    S.write(F + "box_yellow.png", S.doc(125, 122, S.panel(0, 0, 125, 122, fill="sun", inner="lemon")), 125, 122)
    coins = [U.coin(28 + 14 * i, 50 - 6 * (i % 2), 10, 2) for i in range(3)] + \
            [U.coin(20 + 14 * i, 58 - 4 * (i % 2), 11, 2) for i in range(5)]
    S.write(F + "pack_c1.png", S.doc(85, 72, [S.fit(S.emoji("MONEY BAG"), 20, 2, 46, 46)] + coins), 85, 72)
    S.write(F + "pack_c2.png", S.doc(85, 72, coins + [S.rect(46, 6, 34, 26, "blue", "outline", 2.2, 6),
                                                      S.polygon([(58, 12), (58, 26), (70, 19)], "white", None, 0)]), 85, 72)
    S.write(F + "ad_square.png", S.doc(27, 18, [S.rect(1, 1, 25, 16, "sun", "outline", 1.6, 4),
                                                S.text(13.5, 9.5, "AD", 10, "ink")]), 27, 18)


boxes()
