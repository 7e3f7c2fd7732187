"""The bathroom mirror's mask: the glass shape, white on black, at both image
scales. Run from the repository root; writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
FOLDER = "images/home/bathroom/"


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    # 64 x 86 points around the 62 x 78 glass; the reflection shows inside.
    layers = [(P.rounded_rect(0, 0, 64, 86, 0.1), (0, 0, 0, 1), None, 0),
              (P.rounded_rect(0, 0, 58, 76, 12), (1, 1, 1, 1), None, 0)]
    for suffix, scale in (("", 1), ("-hd", 2)):
        P.write_png(os.path.join(ROOT, FOLDER + "bth_mirror_mask%s.png" % suffix), *P.render(64, 86, layers, scale=scale))


if __name__ == "__main__":
    main()
