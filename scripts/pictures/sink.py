"""The sink close-up: the basin and its rim (drawn in halves the game tints with
the sink's colour), the tap and its water, the duck, mug, brush and soap, the
dirt in the water, the paws in every fur shade with their dirt, the home
button and the sparkles, drops and bubbles of washing."""
# inputs: scripts/pictures/homekit.py assets/images/cats/skeleton_cat.json

import style as S
import _pet
import homekit as H

D = "images/home/sink/"
W, H_ = 420, 300


def bg(w, h):
    """The bathroom wall behind the sink: tiles."""
    body = [S.rect(0, 0, w, h, "#dff3ff", None, 0, 0)]
    for y in range(0, h, 40):
        for x in range(-(y // 40 % 2) * 20, w, 40):
            body.append(S.rect(x + 1.5, y + 1.5, 37, 37, "#eef9ff", "#c4e2f2", 1.5, 5))
    return S.doc(w, h, body)


def basin(w, h):
    """The bowl inside the rim, with its plug hole."""
    return S.doc(w, h, [S.rect(40, 40, w - 80, h - 70, S.gradient("#e9f4fb", "#ffffff"), "outline", 2.5, 60),
                        S.ellipse(w / 2, h / 2 + 20, 20, 12, "#b8c4cf", "outline", 2),
                        S.ellipse(w / 2, h / 2 + 20, 10, 6, "#6f7d8a", None, 0)])


def rim(kind, w, h):
    """The left half of the sink's rim (the game mirrors it for the right): white, so a tint colours it;
    its shade (multiplied) and its shine (added) lie over it."""
    ring = ('<mask id="hole"><rect width="%g" height="%g" fill="white"/>'
            '<rect x="40" y="40" width="%g" height="%g" rx="60" fill="black"/></mask>' % (w, h, W - 80, H_ - 70))
    if kind == "frame":
        shape = S.rect(4, 4, W - 8, H_ - 10, "white", "outline", S.LINE, 50)
        return S.doc(w, h, [ring, '<g mask="url(#hole)">' + shape + "</g>", S.rect(40, 40, W - 80, H_ - 70, None, "outline", 2.5, 60)])
    if kind == "stripes":
        body = [ring, '<g mask="url(#hole)">']
        for x in range(10, w + 40, 26):
            body.append(S.polygon([(x, 8), (x + 12, 8), (x - 30, H_ - 10), (x - 42, H_ - 10)], "white", None, 0, 0.45))
        body.append("</g>")
        return S.doc(w, h, body)
    if kind == "shade":
        g = S.gradient("#ffffff", "#c9c3d9")
        return S.doc(w, h, [ring, '<g mask="url(#hole)">' + S.rect(4, 4, W - 8, H_ - 10, g, None, 0, 50) + "</g>"])
    return S.doc(w, h, [S.path("M30 60 Q24 20 70 14", None, "white", 8, 0.9), S.path("M40 %g q-10 30 0 60" % (h * 0.55), None, "white", 5, 0.6)])


def water(w, h):
    return S.doc(w, h, [S.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, "#8fd3ff", None, 0, 0.6),
                        S.ellipse(w * 0.4, h * 0.35, w * 0.2, h * 0.08, "white", None, 0, 0.5)])


def splash(w, h, n):
    return S.doc(w, h, [S.rect(w / 2 - 7, 0, 14, h - 14, "#8fd3ff", None, 0, 7, 0.8),
                        S.ellipse(w / 2, h - 10, w / 2 - 2, 8, "#bfe6ff", None, 0, 0.9),
                        S.line(w / 2 - 3 + n * 2, 4, w / 2 - 3 + n * 2, h - 20, "white", 2, 0.7)])


def pipe_base(w, h):
    return S.doc(w, h, [S.rect(4, h * 0.35, w - 8, h * 0.6, "stone", "outline", 2, 10),
                        S.rect(10, h * 0.42, w - 20, 5, "white", None, 0, 2, 0.7)])


def pipe_top(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 3, "stone", "outline", 2),
                        S.circle(w / 2, h / 2, w / 2 - 11, "#6f7d8a", None, 0),
                        S.circle(w / 2 - 5, h / 2 - 6, 3, "white", None, 0, 0.8)])


def dirt(w, h, n):
    body = []
    for k in range(3 + n):
        body.append(S.circle(w / 2 + ((k * 7) % 11) - 5, h / 2 + ((k * 5) % 9) - 4, 4 + k % 3, "#8a6a48", None, 0, 0.75))
    return S.doc(w, h, body)


def duck(w, h):
    return S.doc(w, h, [S.ellipse(w / 2 + 3, h * 0.66, w * 0.4, h * 0.26, "sun", "outline", 2),
                        S.circle(w * 0.38, h * 0.36, w * 0.2, "sun", "outline", 2),
                        S.polygon([(w * 0.18, h * 0.38), (w * 0.04, h * 0.43), (w * 0.2, h * 0.47)], "orange", "outline", 1.5),
                        S.circle(w * 0.34, h * 0.32, 2.5, "ink", None, 0),
                        S.path("M%g %g q8 -8 14 0" % (w * 0.55, h * 0.6), None, "orange", 2)])


def mug(w, h):
    return S.doc(w, h, [S.path("M%g %g q12 0 0 16" % (w - 8, h * 0.45), None, "outline", 4),
                        S.rect(6, h * 0.35, w - 14, h * 0.6, "sky", "outline", 2, 5)])


def brush(w, h):
    return S.doc(w, h, [S.rect(w / 2 - 2.5, 2, 5, h * 0.7, "rose", "outline", 1.5, 2),
                        S.rect(w / 2 - 4, 2, 8, 9, "white", "outline", 1.2, 2)])


def soap(w, h):
    return S.doc(w, h, [S.rect(4, 5, w - 8, h - 9, "pink", "outline", 2, 9),
                        S.ellipse(w * 0.4, h * 0.35, w * 0.2, 3, "white", None, 0, 0.6)])


def home_button(w, h, pressed):
    return H.raised_button(w, h, pressed, [
        S.polygon([(w / 2, h * 0.24), (w * 0.74, h * 0.46), (w * 0.26, h * 0.46)], "white", "outline", 1.5),
        S.rect(w * 0.33, h * 0.45, w * 0.34, h * 0.26, "white", "outline", 1.5, 2)], drop=2)


def paw(w, h, fill):
    """A front leg reaching up, its paw with toe pads at the top, in the pet's fur colour (the game
    turns its hue with the fur slider)."""
    line = S.darker(fill, 0.45)
    return S.doc(w, h, [S.rect(17, 40, 76, h - 38, fill, line, 3, 34),
                        S.ellipse(w / 2, 52, 46, 42, fill, line, 3),
                        S.rect(20, 60, 70, 40, fill, None, 0, 20)]
                 + [S.ellipse(x, 30, 10, 9, "#000000", None, 0, 0.1) for x in (w / 2 - 27, w / 2 - 9, w / 2 + 9, w / 2 + 27)])


def paw_dirt(w, h, seed):
    return S.doc(w, h, [S.ellipse(w / 2 + ((seed * 37 + i * 53) % 60) - 30, 40 + i * 30, 10 + (seed + i) % 9, 8 + (seed * i) % 7,
                                  "#7a5a3a", None, 0, 0.8) for i in range(8)])


def main():
    S.write(D + "sink_bg.png", bg(480, 360), 480, 360)
    S.write(D + "sink.png", basin(W, H_), W, H_)
    for kind in ("frame", "stripes", "shade", "shine"):
        S.write(D + "sink_%s_half.png" % kind, rim(kind, 210, 300), 210, 300)
    S.write(D + "sink_water.png", water(300, 180), 300, 180)
    for n in (1, 2):
        S.write(D + "water_splash_%d.png" % n, splash(40, 120, n), 40, 120)
    S.write(D + "sink_pipe_base.png", pipe_base(90, 50), 90, 50)
    S.write(D + "sink_pipe_top.png", pipe_top(40, 40), 40, 40)
    S.write(D + "sink_pipe_shadow.png", H.floor_shadow(70, 30), 70, 30)
    for n in (1, 2, 3):
        S.write(D + "sink_dirt_%d.png" % n, dirt(30, 30, n), 30, 30)
    S.write(D + "sink_duck.png", duck(50, 50), 50, 50)
    S.write(D + "sink_duck_shadow.png", H.floor_shadow(50, 40), 50, 40)
    S.write(D + "sink_mug.png", mug(40, 50), 40, 50)
    S.write(D + "sink_brush.png", brush(40, 50), 40, 50)
    S.write(D + "sink_brush_shadow.png", S.doc(40, 50, [S.ellipse(24, 40, 10, 5, "shadow", None, 0, 0.3)]), 40, 50)
    S.write(D + "sink_mug_shadow.png", H.floor_shadow(50, 30), 50, 30)
    S.write(D + "sink_soap.png", soap(50, 30), 50, 30)
    S.write(D + "sink_soap_shadow.png", H.floor_shadow(50, 30), 50, 30)
    S.write(D + "sink_home.png", home_button(40, 40, False), 40, 40)
    S.write(D + "sink_home_pressed.png", home_button(40, 40, True), 40, 40)
    S.write(D + "sink_sparkle.png", S.doc(24, 24, [H.star(12, 12, 11, "white", None, 0.9, 4, 0.3)]), 24, 24)
    S.write(D + "sink_water_drop.png", S.doc(12, 16, [S.path("M6 1 Q11 9 10 11 A4 4 0 0 1 2 11 Q1 9 6 1Z", "#8fd3ff", "#4fa8f0", 1)]), 12, 16)
    S.write(D + "sink_bubble.png", S.doc(30, 30, [S.circle(15, 15, 13, "white", "#9fd0f0", 1.5, 0.6),
                                                    S.circle(10, 10, 3, "white", None, 0, 0.9)]), 30, 30)
    S.write(D + "sink_spark.png", S.doc(2, 10, [S.rect(0, 0, 2, 10, "white", None, 0, 1)]), 2, 10)
    for c, fill in _pet.fur_colours().items():
        S.write(D + "paws/sink_paw_%d.png" % c, paw(110, 316, fill), 110, 316)
    for n in (1, 2):
        S.write(D + "paws/sink_paw_dirt_%d.png" % n, paw_dirt(110, 316, n), 110, 316)


if __name__ == "__main__":
    main()
