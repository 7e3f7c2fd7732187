"""Pictures of the tree climbing game: the meadow at the foot of the tree and its mist, the thin
trees behind, the big trunk (both repeat upward without a seam), the grass tufts, the branches
whole and broken, the clock to catch, the tree hole whose little owl peeps out, and the birds."""
import style as S
import _critters as C
import _sky as SKY

F = "images/minigames/minigame_timbercat/"
BARK, BARK_DARK = "#b07a4a", "#7e5231"


def ground():
    w, h = 480, 75
    body = [S.rect(0, 0, w, h, S.gradient("green", "leaf"), None, 0, 0), S.rect(-4, -2, w + 8, 8, "mint", "outline", S.LINE, 0)]
    for i in range(16):
        body.append(S.circle(15 + i * 30, 25 + (i * 23) % 40, 2.5, ["white", "lemon", "pink"][i % 3], None, 0, 0.9))
    S.write(F + "tc_bottom.png", S.doc(w, h, body), w, h)
    S._gradients.append('<linearGradient id="tc_mist" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
                        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.7"/></linearGradient>')
    S.write(F + "tc_mist.png", S.doc(w, h, S.rect(0, 0, w, h, "url(#tc_mist)", None, 0, 0)), w, h)
    for k in range(1, 5):
        blades = [(4 + k, 14, 2 + k, 3), (12, 14, 12 + (k % 2) * 2, 1), (19 - k, 14, 21 - k, 4)]
        body = [S.path("M%g %g Q%g %g %g %g" % (x, y, (x + tx) / 2 - 1, (y + ty) / 2, tx, ty), None, "leaf", 2.4) for x, y, tx, ty in blades]
        S.write(F + "tc_grass_%d.png" % k, S.doc(24, 14, body), 24, 14)
    body = []
    for i in range(11):
        x = 6 + i * 7.8
        body.append(S.path("M%g 50 Q%g 28 %g %g" % (x, x + (3 if i % 2 else -3), x + (5 if i % 2 else -5), 8 + (i * 7) % 14),
                           None, ["leaf", "green"][i % 2], 4))
    S.write(F + "tc_grass_5.png", S.doc(90, 50, body), 90, 50)


def trunks():
    # Both repeat upward: whatever reaches the top edge carries on at the bottom.
    w, h = 9, 360
    S.write(F + "tc_tree.png", S.doc(w, h, [S.rect(0, -2, w, h + 4, BARK_DARK, None, 0, 0), S.rect(2, -2, 2, h + 4, BARK, None, 0, 0)]), w, h)
    w = 67
    body = [S.rect(0, -4, w, h + 8, BARK, None, 0, 0), S.line(1.5, -2, 1.5, h + 2, "outline", S.LINE),
            S.line(w - 1.5, -2, w - 1.5, h + 2, "outline", S.LINE), S.rect(w * 0.62, -4, w * 0.25, h + 8, BARK_DARK, None, 0, 0, 0.35)]
    for i in range(6):
        y = 30 + i * 60
        x = 14 + (i * 19) % 36
        body.append(S.path("M%g %g q4 14 0 28" % (x, y), None, BARK_DARK, 2.2))
    body.append(S.ellipse(40, 200, 6, 9, BARK_DARK, "outline", 1.6))
    S.write(F + "tc_trunk.png", S.doc(w, h, body), w, h)


def branch_shape(w, h):
    """A branch reaching left from the trunk at its right end, with leaves at its tip."""
    d = "M%g %g Q%g %g 14 %g L12 %g Q%g %g %g %g Z" % (w, h * 0.35, w * 0.5, h * 0.4, h * 0.52, h * 0.72, w * 0.5, h * 0.7, w, h * 0.8)
    return d


def branches():
    w, h = 165, 49
    for k, leaf in ((1, "green"), (2, "leaf")):
        body = [S.path(branch_shape(w, h), BARK, "outline", S.LINE),
                S.ellipse(22, h * 0.4, 20, 13, leaf, "outline", 2.4), S.ellipse(44, h * 0.3, 14, 10, S.lighter(leaf, 0.2), "outline", 2.2)]
        if k == 2:
            body.append(S.ellipse(80, h * 0.45, 10, 7, leaf, "outline", 2))
        S.write(F + "tc_branch_%d.png" % k, S.doc(w, h, body), w, h)
    # The broken branch in two pieces: the far end and the stump at the trunk, each on the whole
    # branch's canvas so they line up where they part.
    d = branch_shape(w, h)
    for piece, (x0, x1) in ((1, (0, 90)), (2, (86, w))):
        clip = '<clipPath id="tcb%d"><polygon points="%g 0 %g 0 %g %g %g %g"/></clipPath>' % (piece, x0, x1, x1 - 6, h, x0 - 6, h)
        body = [clip, '<g clip-path="url(#tcb%d)">%s</g>' % (piece, S.path(d, BARK, "outline", S.LINE))]
        if piece == 1:
            body.append(S.ellipse(22, h * 0.4, 18, 12, "leaf", "outline", 2.2))
        S.write(F + "tc_branch_3_%d.png" % piece, S.doc(w, h, body), w, h)


def clock_icon():
    w, h = 23.25, 27
    body = [S.rect(9, 0.8, 5.5, 4, "red", "outline", 1.4, 1.5), S.circle(11.6, 15.5, 10, "white", "outline", 2),
            S.circle(11.6, 15.5, 7.5, "sky", None, 0, 0.5), S.line(11.6, 15.5, 11.6, 10, "ink", 1.8),
            S.line(11.6, 15.5, 15.5, 17, "ink", 1.8)]
    S.write(F + "tc_icon_time.png", S.doc(w, h, body), w, h)


def tree_hole():
    fw, fh = 28, 34
    # The owl's look in each frame: eyes shut, open, looking aside, a blink, peeping out.
    looks = ["shut", "open", "side", "blink", "out"]
    body = []
    for k in range(6):
        ox = k * fw
        look = looks[k % 5]
        body.append(S.ellipse(ox + 14, 17, 11, 14, "#3b2a22", "outline", 2.2))
        up = 4 if look == "out" else 0
        if look != "shut" or True:
            body.append(S.ellipse(ox + 14, 19 - up, 8, 8, "#c99a6a", None, 0))
        for ex in (10, 18):
            x = ox + ex + (1.5 if look == "side" else 0)
            if look in ("shut", "blink"):
                body.append(S.path("M%g %g q2.5 2 5 0" % (x - 2.5, 17 - up), None, "ink", 1.4))
            else:
                body.append(S.circle(ox + ex, 17 - up, 3, "white", "outline", 1))
                body.append(S.circle(x, 17 - up, 1.5, "ink", None, 0))
        body.append(S.polygon([(ox + 13, 20 - up), (ox + 15, 20 - up), (ox + 14, 22.5 - up)], "orange", None, 0))
    S.write(F + "tree_hole.png", S.doc(6 * fw, fh, body), 6 * fw, fh)


def birds():
    sizes = {"body": (44, 17), "head": (19, 19), "arm1": (11, 4), "arm2": (11, 4), "tail": (12, 4)}
    folder = F + "bird/"
    for k, fill in enumerate(["sky", "sun", "pink"], start=1):
        w, h = sizes["body"]
        body = [S.ellipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, fill, "outline", 1.8),
                S.path("M%g %g Q%g %g %g %g Z" % (w * 0.3, h * 0.45, w * 0.5, -2, w * 0.7, h * 0.45), S.darker(fill, 0.12), "outline", 1.5)]
        S.write(folder + "bird_body_%d.png" % k, S.doc(w, h, body), w, h)
    w, h = sizes["head"]
    body = [S.circle(9, 10, 7.5, "sky", "outline", 1.6), S.polygon([(15.5, 8.5), (19, 10.5), (15.5, 12.5)], "orange", "outline", 1),
            S.circle(11.5, 8.5, 1.4, "ink", None, 0)]
    S.write(folder + "head.png", S.doc(w, h, body), w, h)
    for name in ("arm1", "arm2"):
        S.write(folder + name + ".png", S.doc(11, 4, S.rect(0.5, 0.5, 10, 3, "orange", None, 0, 1.5)), 11, 4)
    S.write(folder + "tail.png", S.doc(12, 4, S.polygon([(0, 2), (12, 0), (12, 4)], "navy", None, 0)), 12, 4)


ground()
trunks()
branches()
clock_icon()
tree_hole()
birds()
