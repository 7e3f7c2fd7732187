"""The salon's masks (the hairstyle screen's list window and the makeup
mirror's glass, white on black) and the mirror's frame, at both image scales. Run from the
repository root; writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
FOLDER = "images/hairdresser/"


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    masks = {
        # The 100 x 130 list inside the screen's frame.
        "hairstyle_screen_mask": (108, 138, [(P.rounded_rect(0, 0, 108, 138, 0.1), (0, 0, 0, 1), None, 0),
                                             (P.rounded_rect(0, 0, 100, 130, 10), (1, 1, 1, 1), None, 0)]),
        # The mirror glass above the makeup table.
        "makeup_table_mask": (124, 154, [(P.rounded_rect(0, 0, 124, 154, 0.1), (0, 0, 0, 1), None, 0),
                                         (P.ellipse(0, 0, 58, 72), (1, 1, 1, 1), None, 0)]),
    }
    # The mirror's wooden frame around its glass (an ellipse like the mask's),
    # and the faint light laid over the glass in add mode; both leave the
    # glass itself clear, so the reflection shows through.
    glass = P.ellipse(39, -13, 58, 72)
    inside_glass = lambda f: (lambda x, y: max(f(x, y), glass(x, y)))  # noqa: E731
    masks["makeup_table_front"] = (184, 171, [
        (P.subtract(P.ellipse(39, -13, 67, 81), glass), P.hexrgba("b07a4a"), P.hexrgba("6e4526"), 3)])
    masks["makeup_table_front_addmode"] = (184, 171, [
        (inside_glass(P.polygon([(-10, 20), (20, 70), (45, 70), (15, 20)])), (1, 1, 1, 0.18), None, 0),
        (inside_glass(P.polygon([(30, -60), (60, -10), (72, -10), (42, -60)])), (1, 1, 1, 0.12), None, 0)])
    for name, (w, h, layers) in masks.items():
        for suffix, scale in (("", 1), ("-hd", 2)):
            P.write_png(os.path.join(ROOT, FOLDER + name + suffix + ".png"), *P.render(w, h, layers, scale=scale))


if __name__ == "__main__":
    main()
