"""Writes the sheet-data modules of the diving game: frame layouts (equal
frames left to right) and their sequences, as the game reads them from
images/minigames/minigame_diver/. Run from anywhere:
    python3 scripts/skeletons/diver_sheets.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                    "images", "minigames", "minigame_diver") + "/"

# key: (module path, frame w, h, frame count, sequences {name: (frames, ms)})
SHEETS = {
    "sub": ("sprite_submarine/sub_sub", 90, 50, 4, {"sub": ([1, 2, 3, 4], 400)}),
    "green": ("sprite_green/green_green", 42, 28, 4, {"swim": ([1, 2, 3, 4, 3, 2], 600)}),
    "orange": ("sprite_orange/orange_orange", 41, 25, 4, {"swim": ([1, 2, 3, 4, 3, 2], 500)}),
    "jelly": ("sprite_jelly/jelly_jelly", 48, 81, 5, {"swim": ([1, 2, 3, 4, 5, 4, 3, 2], 1200)}),
    "sardine": ("sprite_sardine/sardine_sardine", 76, 21, 4, {"swim": ([1, 2, 3, 4], 450)}),
    "tun": ("sprite_tun/tun_tun", 75, 33, 4, {"swim": ([1, 2, 3, 4, 3, 2], 800)}),
    # The shark opens its mouth on frames 5 to 7 while it hunts.
    "angler": ("sprite_angler/angler_angler", 150, 107, 7,
               {"swim": ([1, 2, 3, 4, 3, 2], 700), "open_mouth": ([5, 6, 7, 6], 500)}),
    "tarvo": ("sprite_tarvo/tarvo_tarvo", 215, 128, 4, {"swim": ([1, 2, 3, 4, 3, 2], 1500)}),
}
# The island's flag is the town's flag picture, so its frames are the ones
# of the town's sheet (written by town.py): a column, not a row.
TOWN_FLAG = ROOT + "../../zorarerar/objects/flg_flg.json"
FLAG_SEQUENCES = {"wave": ([1, 2, 3, 4], 600)}
for k in range(1, 7):
    a = "algae_%d" % k
    SHEETS[a] = ("%s/%s_%s" % (a, a, a), 30 + 4 * k, 50 + 6 * k, 6,
                 {"sway": ([1, 2, 3, 4, 5, 6, 5, 4, 3, 2], 1600 + 150 * k)})


def write(rel, frames, width, height, seqs):
    data = {
        "frames": frames,
        "sheetContentWidth": width,
        "sheetContentHeight": height,
        "sequences": [{"name": s, "frames": f, "time": t, "loopCount": 0} for s, (f, t) in seqs.items()],
    }
    path = ROOT + rel + ".json"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for key, (rel, w, h, n, seqs) in SHEETS.items():
        write(rel, [[i * w, 0, w, h] for i in range(n)], w * n, h, seqs)
    with open(TOWN_FLAG) as f:
        town = json.load(f)["sheet"]
    write("flag", [[r["x"], r["y"], r["width"], r["height"]] for r in town["frames"]],
          town["sheetContentWidth"], town["sheetContentHeight"], FLAG_SEQUENCES)


if __name__ == "__main__":
    main()
