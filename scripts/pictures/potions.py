"""The brewing scene's masks, white where the masked layer shows, at both image
scales: the rack's glass door, a tube's glass, the pot's bowl, the pot's
surface line for the items that sink in, and the bottle's rising liquid. Run
from the repository root; writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
FOLDER = "images/hospital/hospital_potions/"
BLACK, WHITE = (0, 0, 0, 1), (1, 1, 1, 1)

# name: (width, height, white shapes); shapes in points, origin at the centre, y up.
MASKS = {
    # The closet's opening: the door shows only inside it.
    "mg_closet_mask": (240, 117, [P.rounded_rect(0, 0, 232, 85, 4)]),
    # Inside a tube's glass.
    "mg_tube_mask": (30, 60, [P.rounded_rect(0, -2, 22, 54, 10)]),
    # The pot's bowl; the mask sits 30 above the pot's centre.
    "cooking_pot_mask": (120, 170, [P.ellipse(0, -30, 54, 52)]),
    # Everything above the liquid's surface; the mask follows the level.
    "mg_cooking_pot_mask4": (80, 216, [P.rounded_rect(0, 0, 80, 216, 6)]),
    # The bottle's liquid below a rising edge.
    "mg_potion_bottle_heal_mask_rectangle": (70, 64, [P.rounded_rect(0, 0, 70, 64, 2)]),
}


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    for name, (w, h, shapes) in MASKS.items():
        layers = [(P.rounded_rect(0, 0, w + 2, h + 2, 0.1), BLACK, None, 0)] + [(s, WHITE, None, 0) for s in shapes]
        for suffix, scale in (("", 1), ("-hd", 2)):
            P.write_png(os.path.join(ROOT, FOLDER + name + suffix + ".png"), *P.render(w, h, layers, scale=scale))


if __name__ == "__main__":
    main()
