"""The promotion popups' pictures: the close and information buttons and the
image mask of the remote promotion ("lib_promo/"), the wardrobe's
information button and the birthday picture ("promotions/"), at their sizes
and twice that for "-hd". Run from the repository root; writes under
assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)
DARK = P.hexrgba("2b2b2b")


def save(name, w, h, layers):
    for suffix, scale in (("", 1), ("-hd", 2)):
        path = os.path.join(ROOT, name + suffix + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        P.write_png(path, *P.render(w, h, layers, scale=scale))


def info_button(pressed):
    # A round blue button with a white "i"; darker while pressed.
    face = P.hexrgba("1e88e5" if not pressed else "1565c0")
    return [
        (P.ellipse(0, 0, 17, 17), face, P.hexrgba("0d47a1"), 2),
        (P.ellipse(0, 8, 2.8, 2.8), WHITE, None, 0),
        (P.segment(0, 2, 0, -10, 5), WHITE, None, 0)]


def balloon(cx, cy, colour):
    return [(P.ellipse(cx, cy, 22, 27), P.hexrgba(colour), P.hexrgba("00000040"), 1.5),
            (P.polygon([(cx - 4, cy - 30), (cx + 4, cy - 30), (cx, cy - 25)]), P.hexrgba(colour), None, 0),
            (P.segment(cx, cy - 30, cx + 6, cy - 95, 1.2), P.hexrgba("ffffffcc"), None, 0),
            (P.ellipse(cx - 8, cy + 10, 5, 8), P.hexrgba("ffffff55"), None, 0)]


def birthday():
    layers = [(P.rounded_rect(0, 0, 480, 270, 18), P.hexrgba("ffd6e7"), None, 0),
              (P.rounded_rect(0, -105, 480, 60, 0), P.hexrgba("f8bbd0"), None, 0)]
    # Bunting along the top.
    for i, colour in enumerate(["e53935", "fdd835", "43a047", "1e88e5", "8e24aa", "fb8c00", "e53935", "fdd835"]):
        x = -210 + i * 60
        layers.append((P.polygon([(x - 22, 120), (x + 22, 120), (x, 88)]), P.hexrgba(colour), None, 0))
    layers.append((P.segment(-240, 121, 240, 121, 2), P.hexrgba("6d4c41"), None, 0))
    layers += balloon(-170, 30, "e53935") + balloon(-120, 55, "1e88e5") + balloon(150, 45, "fdd835")
    layers += balloon(195, 15, "43a047")
    # The cake: three tiers, icing drips and candles.
    layers += [(P.rounded_rect(0, -85, 200, 50, 10), P.hexrgba("8d6e63"), P.hexrgba("5d4037"), 2),
               (P.rounded_rect(0, -45, 150, 40, 10), P.hexrgba("f48fb1"), P.hexrgba("c2185b"), 2),
               (P.rounded_rect(0, -12, 100, 32, 8), P.hexrgba("fff3e0"), P.hexrgba("bcaaa4"), 2)]
    for x in (-60, -20, 20, 60):
        layers.append((P.ellipse(x, -64, 9, 7), P.hexrgba("fff3e0"), None, 0))
    for x in (-30, 0, 30):
        layers += [(P.rounded_rect(x, 16, 7, 24, 2), P.hexrgba("4fc3f7"), None, 0),
                   (P.ellipse(x, 34, 4, 7), P.hexrgba("ffb300"), None, 0),
                   (P.ellipse(x, 32, 2, 4), P.hexrgba("fff59d"), None, 0)]
    # Confetti.
    for x, y, colour in [(-80, 90, "8e24aa"), (95, 80, "e53935"), (-215, -60, "43a047"), (210, -80, "1e88e5"),
                         (-130, -110, "fb8c00"), (120, -115, "fdd835"), (70, 20, "8e24aa"), (-60, 40, "43a047")]:
        layers.append((P.ellipse(x, y, 5, 5), P.hexrgba(colour), None, 0))
    layers.append((P.rounded_rect(0, 0, 480, 270, 18), None, P.hexrgba("c2185b"), 3))
    return layers


def main():
    save("lib_promo/xp_cancel", 40, 40, [
        (P.ellipse(0, 0, 17, 17), WHITE, DARK, 2),
        (P.union(P.segment(-7, -7, 7, 7, 4), P.segment(-7, 7, 7, -7, 4)), DARK, None, 0)])
    for folder in ("lib_promo/", "images/interface/"):
        save(folder + "button_info", 37, 37, info_button(False))
        save(folder + "button_info_touch", 37, 37, info_button(True))
    # The mask shows a 480 x 270 picture with rounded corners: white inside,
    # black in the 8-point border around it.
    save("lib_promo/event_mask", 496, 288, [
        (P.rounded_rect(0, 0, 496, 288, 0), BLACK, None, 0),
        (P.rounded_rect(0, 0, 480, 270, 16), WHITE, None, 0)])
    save("promotions/promo_birthday", 480, 270, birthday())


if __name__ == "__main__":
    main()
