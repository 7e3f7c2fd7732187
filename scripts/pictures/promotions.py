"""The promotion popups' pictures: the information button and its pressed twin (the remote
promotion's, "lib_promo/", and the wardrobe's, "images/interface/"), the mask that rounds the
remote promotion's picture, and the birthday party picture ("promotions/"). The popup's close
button is the slider's (cross_icon.py)."""
import style as S
import _ui as U


def info_glyph():
    """A white "i", in a 36 x 36 box."""
    return "".join([S.circle(18, 8, 4.2, "white", None, 0), S.rect(14.2, 14.5, 7.6, 17.5, "white", None, 0, 3.8)])


def balloon(cx, cy, fill, tilt=0):
    """A balloon on its string, the knot at the bottom."""
    rx, ry = 21, 26
    knot = [(cx - 4, cy + ry + 5), (cx + 4, cy + ry + 5), (cx, cy + ry - 1)]
    string = "M%g %g q -9 18 0 34 t 0 34" % (cx, cy + ry + 5)
    return S.group([S.path(string, None, "outline", 1.4, 0.8),
                    S.polygon(knot, fill, "outline", 1.6),
                    S.ellipse(cx, cy, rx, ry, fill, "outline", S.LINE),
                    S.ellipse(cx - 8, cy - 10, 5, 8, "white", None, 0, 0.55)],
                   "rotate(%g %g %g)" % (tilt, cx, cy + ry))


def bunting(y, colours, w):
    """A string of little flags across the top."""
    out = [S.path("M-5 %g Q %g %g %g %g" % (y - 2, w / 2, y + 14, w + 5, y - 2), None, "outline", 2)]
    n = len(colours)
    for i, c in enumerate(colours):
        x = (i + 0.5) * w / n
        sag = 14 * (1 - (2 * x / w - 1) ** 2) * 0.5 + y - 1
        out.append(S.polygon([(x - 20, sag), (x + 20, sag), (x, sag + 30)], c, "outline", 2))
    return out


def cake(cx, base):
    """Three tiers with icing drips, candles and flames, standing on `base`."""
    out = [S.ellipse(cx, base + 2, 118, 9, "shadow", None, 0, S.SHADOW_ALPHA),
           S.rect(cx - 112, base - 10, 224, 14, "white", "outline", S.LINE, 7)]
    tiers = [(200, 48, "wood"), (150, 40, "pink"), (100, 34, "cream")]
    top = base - 10
    for w, h, fill in tiers:
        y = top - h
        out.append(S.rect(cx - w / 2, y, w, h, fill, "outline", S.LINE, 10))
        # icing: a wavy band along the top of each tier
        n = int(w // 25)
        d = "M%g %g " % (cx - w / 2 + 3, y + 9)
        for _ in range(n):
            d += "q %g 12 %g 0 " % ((w - 6) / n / 2, (w - 6) / n)
        d += "V %g H %g Z" % (y + 3, cx - w / 2 + 3)
        out.append(S.path(d, "white" if fill != "cream" else "rose", None, 0, 0.9))
        top = y
    for k, c in enumerate(("sky", "mint", "lilac")):
        x = cx - 28 + 28 * k
        out += [S.rect(x - 4, top - 26, 8, 26, c, "outline", 2, 3),
                S.path("M%g %g q -7 -8 0 -18 q 7 10 0 18 z" % (x, top - 27), "orange", "outline", 1.6),
                S.ellipse(x, top - 33, 2, 4, "lemon", None, 0)]
    return out


def birthday():
    w, h = 480, 270
    body = [S.rect(1.5, 1.5, w - 3, h - 3, S.gradient("#ffe6f1", "#ffd0e4"), None, 0, 18),
            # the floor the table stands on
            S.rect(1.5, 206, w - 3, 62.5, S.gradient("#ffc1d9", "#ffb0cf"), None, 0, 18),
            S.rect(1.5, 206, w - 3, 20, "#ffc1d9", None, 0, 0)]
    # confetti and soft sparkles on the wall
    rnd = [(58, 58, "sun"), (118, 96, "mint"), (402, 60, "sky"), (345, 110, "lilac"), (430, 150, "rose"),
           (36, 150, "orange"), (205, 62, "green"), (280, 52, "violet"), (150, 190, "sky"), (330, 190, "sun")]
    for i, (x, y, c) in enumerate(rnd):
        body.append(S.rect(x - 4, y - 2.5, 8, 5, c, None, 0, 1.5, 0.9) if i % 2 else S.circle(x, y, 4, c, None, 0))
    for x, y in ((95, 60), (385, 100), (250, 88)):
        body.append(S.polygon(U.star_points(x, y, 7, 3), "white", None, 0, 0.9))
    body += bunting(6, ["red", "sun", "green", "blue", "violet", "orange", "rose", "sky"], w)
    body += [balloon(70, 112, "red", -8), balloon(122, 92, "blue", 5), balloon(364, 96, "sun", -5),
             balloon(414, 124, "green", 9)]
    body += cake(240, 232)
    # a present on each side of the cake
    for x, fill, ribbon in ((92, "violet", "sun"), (360, "sky", "rose")):
        body += [S.rect(x, 196, 40, 34, fill, "outline", S.LINE, 5), S.rect(x + 16, 196, 8, 34, ribbon, None, 0, 0),
                 S.rect(x - 3, 188, 46, 11, fill, "outline", S.LINE, 4), S.rect(x + 16, 188, 8, 11, ribbon, None, 0, 0),
                 S.ellipse(x + 12, 185, 8, 5, ribbon, "outline", 2), S.ellipse(x + 28, 185, 8, 5, ribbon, "outline", 2)]
    # Everything stays inside the rounded frame.
    clip = '<clipPath id="birthday_frame"><rect x="1.5" y="1.5" width="%g" height="%g" rx="18"/></clipPath>' % (w - 3, h - 3)
    S.picture("promotions/promo_birthday", w, h,
              [clip, '<g clip-path="url(#birthday_frame)">%s</g>' % "".join(body),
               S.rect(1.5, 1.5, w - 3, h - 3, None, "outline", S.LINE, 18)])


def main():
    for folder in ("lib_promo/", "images/interface/"):
        for touch in (False, True):
            S.write(folder + "button_info%s.png" % ("_touch" if touch else ""),
                    U.round_button(37, "blue", info_glyph(), touch, 0.68), 37, 37)
    # The remote promotion's 480 x 270 picture shows through the white, its corners rounded,
    # inside an 8-point black border.
    S.mask_picture("lib_promo/event_mask", 496, 288, [S.rect(8, 9, 480, 270, "#ffffff", None, 0, 16)])
    birthday()


main()
