"""The house-ad view's rating pictures ("lib_ads/lib_ads_mirtal/"): the star sheet, eleven
frames of 20 x 20 on a 22 x 262 sheet, frame k at x 2, y 2 + 24 (k - 1) (empty, filled by
tenths from the left, full), and the small users icon beside the count of ratings."""
import style as S
import _ui as U

F = "lib_ads/lib_ads_mirtal/"


def star_frame(tenths, x0, y0):
    """One 20 x 20 frame at (x0, y0): a grey star, gold up to `tenths` of its width."""
    pts = U.star_points(x0 + 10, y0 + 10.8, 9.2, 4.1)
    out = [S.polygon(pts, S.lighter("stone", 0.3), None, 0)]
    if tenths > 0:
        cid = "star_fill_%d" % tenths
        out += ['<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="20"/></clipPath>' % (cid, x0, y0, 2 * tenths),
                '<g clip-path="url(#%s)">%s</g>' % (cid, S.polygon(pts, "sun", None, 0))]
    out.append(S.polygon(pts, None, "outline" if tenths else S.darker("stone", 0.1), 1.2))
    return out


def main():
    sheet = []
    for k in range(1, 12):
        sheet += star_frame(k - 1, 2, 2 + 24 * (k - 1))
    S.write(F + "star_rate.png", S.doc(22, 262, sheet), 22, 262)
    person = [S.circle(5.5, 3.3, 2.4, "grey", None, 0), S.path("M1 10.8 A4.5 4.6 0 0 1 10 10.8 Z", "grey", None, 0)]
    S.write(F + "person_icon.png", S.doc(11, 11, person), 11, 11)
    # The strip behind a banner ad, and the developer screen's stand-in banner of the house network.
    S.write("lib_ads/lib_ads_banner.png", S.doc(570, 60, [S.rect(0, 0, 570, 60, S.gradient("#ffffff", "cream"), None, 0, 0),
                                                          S.rect(0, 0, 570, 2, "stone", None, 0, 0)]), 570, 60)
    S.write("mirtal_banner-vertical.png",
            S.doc(360, 50, [S.rect(1.5, 1.5, 357, 47, "cream", "outline", 3, 10),
                            S.circle(28, 25, 15, "sun", "outline", 2.5), S.rect(54, 15, 200, 8, "pink", None, 0, 4),
                            S.rect(54, 29, 140, 6, "stone", None, 0, 3), S.rect(274, 13, 72, 24, "green", "outline", 2.5, 12)]),
            360, 50)


main()
