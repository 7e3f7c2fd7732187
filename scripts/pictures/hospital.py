"""The treatments' masks, white where the masked picture shows, and the big
magnifier's see-through glass, at both image scales: the lens targets' round
window, the fever bar's tube, the big spoon's bowl of syrup; the frame halves
of the magnifier (the tail's close-up and the fever's ear view draw the same
picture), the faint light over its glass, and the eye test's lenses and
the frame of its targets. Run from the repository root;
writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
BLACK, WHITE = (0, 0, 0, 1), (1, 1, 1, 1)

# path: (width, height, white shapes); shapes in points, origin at the centre, y up.
MASKS = {
    # The round window of a lens target's frame.
    "images/hospital/hospital_eye/e_image_mask": (84, 84, [P.ellipse(0, 0, 37, 37)]),
    # The fever bar's tube and bulb: the fill shows inside it; the mask moves
    # down to lower the reading.
    "images/hospital/hospital_fever/f_bar_mask": (47, 237, [P.union(P.rounded_rect(0, 12, 17, 205, 8.5),
                                                                     P.ellipse(0, -96, 19, 19))]),
    # The big spoon's bowl: the syrup drains as the mask slides down.
    "images/hospital/hospital_fever/f_spoon_big2_mask": (56, 44, [P.ellipse(0, 0, 25, 17)]),
}

# The magnifier: a ring of two mirrored halves around a clear glass. The
# half is the ring's left side, its centre on the picture's right edge.
TAIL = "images/hospital/hospital_tail/"
RIM, RIM_LINE, LIGHT = P.hexrgba("6d7f99"), P.hexrgba("3c4658"), (1, 1, 1, 0.35)
PICTURES = {
    TAIL + "t_lens": (317, 643, [
        (P.subtract(P.ellipse(158.5, 0, 313, 313), P.ellipse(158.5, 0, 238, 238)), RIM, RIM_LINE, 4),
        (P.arc(158.5, 0, 275, 110, 250, 6), LIGHT, None, 0),
    ]),
    TAIL + "t_lens_shine": (462, 462, [
        (P.arc(0, 0, 200, 115, 160, 14), (1, 1, 1, 0.22), None, 0),
        (P.arc(0, 0, 175, 125, 145, 8), (1, 1, 1, 0.15), None, 0),
    ]),
}
# The eye test's four lenses: clear glass in a rim, one more line on the rim
# for each strength.
EYE = "images/hospital/hospital_eye/"
for n in range(1, 5):
    layers = [(P.ellipse(0, 0, 62, 72), (0.85, 0.95, 1, 0.25), P.hexrgba("4a5a78"), 8),
              (P.arc(-8, 12, 40, 100, 160, 6), (1, 1, 1, 0.5), None, 0)]
    layers += [(P.arc(0, 0, 54 - 5 * k, 200, 340, 2), P.hexrgba("4a5a78"), None, 0) for k in range(n)]
    PICTURES[EYE + "e_lens%d" % n] = (140, 160, layers)
# A lens target's frame around the masked window of its picture.
PICTURES[EYE + "e_image_frame"] = (84, 84, [(P.subtract(P.ellipse(0, 0, 41, 41), P.ellipse(0, 0, 36, 36)),
                                              P.hexrgba("d8dde6"), P.hexrgba("4a5a78"), 2)])


def main():
    for path, (w, h, shapes) in MASKS.items():
        os.makedirs(os.path.dirname(os.path.join(ROOT, path)), exist_ok=True)
        layers = [(P.rounded_rect(0, 0, w + 2, h + 2, 0.1), BLACK, None, 0)] + [(s, WHITE, None, 0) for s in shapes]
        for suffix, scale in (("", 1), ("-hd", 2)):
            P.write_png(os.path.join(ROOT, path + suffix + ".png"), *P.render(w, h, layers, scale=scale))
    for path, (w, h, layers) in PICTURES.items():
        os.makedirs(os.path.dirname(os.path.join(ROOT, path)), exist_ok=True)
        for suffix, scale in (("", 1), ("-hd", 2)):
            P.write_png(os.path.join(ROOT, path + suffix + ".png"), *P.render(w, h, layers, scale=scale))


if __name__ == "__main__":
    main()
