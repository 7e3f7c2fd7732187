"""The salon's masks: the hairstyle screen's list window and the makeup
mirror's glass, white on black, at both image scales. Run from the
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
    for name, (w, h, layers) in masks.items():
        for suffix, scale in (("", 1), ("-hd", 2)):
            P.write_png(os.path.join(ROOT, FOLDER + name + suffix + ".png"), *P.render(w, h, layers, scale=scale))


if __name__ == "__main__":
    main()
