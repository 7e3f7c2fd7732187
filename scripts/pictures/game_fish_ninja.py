"""Pictures of fish ninja: the sky, the green hills, the pond and its little waves, the reeds in
the two front corners, the splashes, and the fish: each kind swimming (an eight-frame sheet),
its head and tail halves when cut, and the bits that fly off the cut; the eel has halves only."""
import style as S
import _sea as SEA

F = "images/minigames/minigame_fish_ninja/"
# kind: (head width, height, tail width, overlap, particle w, particle h, body, fin, stripes),
# the sizes as the game lays the fish out.
KINDS = {1: (48, 64, 64, 58, 24, 24, "orange", "coral", 0), 2: (86, 72, 106, 138, 24, 24, "sky", "blue", 2),
         3: (90, 92, 140, 173, 21, 36, "pink", "rose", 0), 4: (78, 50, 78, 137, 10, 27, "mint", "green", 3),
         5: (75, 78, 97, 161, 20, 27, "sun", "orange", 2)}
EEL = (136, 40, 79, 32)


def width(hw, tw, ov):
    return hw + tw - ov / 4


def scenery():
    S.write(F + "fn_bg_gradient.png", S.doc(480, 360, S.rect(0, 0, 480, 360, S.gradient("#8fd3ff", "#e8f7ff"), None, 0, 0)),
            480, 360)
    w, h = 704, 83
    body = [S.path("M0 %g Q90 10 200 40 Q300 0 420 35 Q540 5 704 30 L704 %g L0 %g Z" % (h, h, h), "#9ddc8a", "outline", 2.4),
            S.path("M0 %g Q150 40 300 60 Q450 30 704 55 L704 %g L0 %g Z" % (h, h, h), "#7cc86e", "outline", 2.4)]
    S.write(F + "fn_hills.png", S.doc(w, h, body), w, h)
    S.write(F + "fn_water_gradient.png", S.doc(480, 116, [S.rect(0, 0, 480, 116, S.gradient("#6cc6ee", "#2f7fc4"), None, 0, 0),
                                                          S.rect(0, 0, 480, 3, "white", None, 0, 0, 0.7)]), 480, 116)
    w, h = 217, 32
    d = "M2 20 " + " ".join("Q%g %g %g 20" % (x + 18, 6, x + 36) for x in range(2, 200, 36))
    S.write(F + "fn_water_wave.png", S.doc(w, h, [S.path(d, None, "white", 3, 0.9)]), w, h)
    for k, c in ((1, "white"), (2, "#bfe8ff")):
        S.write(F + "fn_water_particle%d.png" % k, S.doc(10, 28, S.path("M5 2 Q9 16 8 22 A3 3 0 0 1 2 22 Q1 16 5 2 Z", c,
                                                                          "#6fb3e0", 1.2)), 10, 28)
    for k, (w, h, flip) in enumerate(((260, 165, False), (297, 190, True)), start=1):
        body = []
        # Tall at the outer edge, lower towards the pond, leaving it open.
        n = 6
        for i in range(n):
            x = 16 + i * (w * 0.62) / (n - 1)
            top = h * (0.08 + 0.11 * i + 0.06 * (i % 2))
            lean = ((i % 3) - 1) * 18
            body.append(S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 6, h, x + lean * 0.3, (h + top) / 2, x + lean, top,
                                                                      x + lean * 0.3 + 6, (h + top) / 2, x + 6, h),
                               ["leaf", "green", "#6fbf6a"][i % 3], "outline", 2))
            if i % 3 == 1:
                body.append(S.rect(x + lean * 0.6 - 5, top + 12, 10, 28, "wood_dark", "outline", 2, 5))
        body.append(S.ellipse(w * 0.35, h - 4, w * 0.35, 9, "leaf", "outline", 2))
        svg = S.group(body, "translate(%g 0) scale(-1 1)" % w) if flip else "".join(body)
        S.write(F + "fn_reeds%d.png" % k, S.doc(w, h, svg), w, h)


def fish_kinds():
    for k, (hw, h, tw, ov, pw, ph, body, fin, stripes) in KINDS.items():
        W = width(hw, tw, ov)
        fw = round(W)
        frames = [SEA.fish(i * fw + 2, 2, fw - 4, h - 4, body, fin, i / 8, -1, stripes) for i in range(8)]
        S.write(F + "fsh%d_fsh%d.png" % (k, k), S.doc(fw * 8, h, frames), fw * 8, h)
        whole = SEA.fish(2, 2, W - 4, h - 4, body, fin, 0.25, -1, stripes)
        halves(k, whole, W, hw, tw, h, body)
        bits = [S.circle(pw / 2, ph / 2, min(pw, ph) / 2 - 1.5, body, "outline", 1.6),
                S.circle(pw / 2, ph / 2, min(pw, ph) / 4, "#ffb0b8", None, 0)]
        S.write(F + "fn_fish%d_particle.png" % k, S.doc(pw, ph, bits), pw, ph)


def halves(k, whole, W, hw, tw, h, cut):
    """The head (the left hw of the fish) and the tail (its right tw), each with a pink cut face."""
    for n, (x0, x1, face) in ((1, (0, hw, hw - 2)), (2, (W - tw, W, W - tw + 2))):
        cid = "cut%d_%d" % (k, n)
        S._gradients.append('<clipPath id="%s"><rect x="%g" y="0" width="%g" height="%g"/></clipPath>' % (cid, x0, x1 - x0, h))
        body = ['<g clip-path="url(#%s)">' % cid, whole,
                S.ellipse(face, h / 2, 3, h * 0.3, "#ffb0b8", "outline", 1.6), "</g>"]
        S.write(F + "fn_fish%d-%d.png" % (k, n), S.doc(x1 - x0, h, S.group(body, "translate(%g 0)" % -x0)), x1 - x0, h)


def eel():
    hw, h, tw, ov = EEL
    W = width(hw, tw, ov)
    d = "M%g %g Q%g %g %g %g T%g %g T%g %g" % (W - h * 0.4, h / 2, W * 0.85, h * 0.15, W * 0.66, h / 2, W * 0.33, h / 2, 22, h / 2)
    whole = "".join([S.path(d, None, "outline", h * 0.62), S.path(d, None, "#8a8fd8", h * 0.5),
                     S.path(d, None, "#b3b7f0", h * 0.14),
                     S.circle(20, h / 2, h * 0.32, "#8a8fd8", "outline", 2.2),
                     S.circle(16, h / 2 - 4, 3.5, "white", "outline", 1.2), S.circle(15, h / 2 - 4, 1.8, "ink", None, 0),
                     S.path("M8 %g Q12 %g 16 %g" % (h / 2 + 5, h / 2 + 8, h / 2 + 6), None, "outline", 1.6)])
    halves(6, whole, W, hw, tw, h, "#8a8fd8")


scenery()
fish_kinds()
eel()
