"""The coins shop: its backdrop, the sunny box of each offer, the coin packs (the video pack
with its film sign) and the small "AD" sign."""
import style as S
import _ui as U

F = "images/shop/inapps/"


def boxes():
    W, H = 480, 360
    body = [S.rect(0, 0, W, H, S.gradient("#fff1c9", "orange"), None, 0, 0)]
    seed = 7
    for k in range(26):  # bubbles scattered by a small fixed sequence, the same every run
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x, y = seed % W, (seed // W) % H
        body.append(S.circle(x, y, 5 + k % 3 * 4, "white", None, 0, 0.3))
    S.write(F + "bg.png", S.doc(W, H, body), W, H)
    # An offer's box: a sunny panel with an orange band behind the amount written on top.
    S.write(F + "box_yellow.png", S.doc(125, 122, [S.panel(0, 0, 125, 122, fill="sun", inner="lemon"),
                                                   S.rect(7, 7, 111, 26, "orange", None, 0, 9)]), 125, 122)
    coins = [U.coin(28 + 14 * i, 50 - 6 * (i % 2), 9.5, 2) for i in range(3)] + \
            [U.coin(15 + 13.5 * i, 59 - 4 * (i % 2), 10, 2) for i in range(5)]
    S.write(F + "pack_c1.png", S.doc(85, 72, [S.fit(S.emoji("MONEY BAG"), 20, 2, 46, 46)] + coins), 85, 72)
    S.write(F + "pack_c2.png", S.doc(85, 72, coins + [S.rect(46, 6, 34, 26, "blue", "outline", 2.2, 6),
                                                      S.polygon([(58, 12), (58, 26), (70, 19)], "white", None, 0)]), 85, 72)
    S.write(F + "ad_square.png", S.doc(27, 18, [S.rect(1, 1, 25, 16, "sun", "outline", 1.6, 4),
                                                S.polygon([(10.5, 5), (10.5, 13), (17.5, 9)], "ink", None, 0)]), 27, 18)


boxes()
