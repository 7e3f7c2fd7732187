"""Pictures of simon says' ring of bulbs and of the shell game (its table,
box, shadow, stink wisp and the poop's parts). Run from the repository root;
writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def save(rel, w, h, rows):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    P.write_png(path, w, h, rows)


SIMON = "images/minigames/minigame_simon_says/"


def bulbs():
    """Two frames of 140 x 72 side by side: a ring of bulbs around the sign,
    every other bulb lit in frame 1, the rest in frame 2."""
    lit, dark = P.hexrgba("#ffe27a"), P.hexrgba("#8a6d3b")
    layers = []
    spots = [(-63 + 14 * k, 32) for k in range(10)] + [(-63 + 14 * k, -32) for k in range(10)]
    spots += [(-66, 16), (-66, 0), (-66, -16), (66, 16), (66, 0), (66, -16)]
    for frame in (0, 1):
        ox = -70 + 140 * frame
        for i, (x, y) in enumerate(spots):
            on = (i + frame) % 2 == 0
            layers.append((P.ellipse(ox + x, y, 4, 4), lit if on else dark, P.hexrgba("#5a4020"), 1))
    return P.render(280, 72, layers, scale=1)


SHUFFLE = "images/minigames/minigame_shuffle/"


def shuffle_pictures():
    """The shell game's table, box, shadow, stink wisp and the poop's parts
    (its skeleton's attachments: a swirl for body and head, small blobs for
    the rest)."""
    save(SHUFFLE + "sh_bg.png", *P.render(704, 360, [
        (P.rounded_rect(0, 0, 704, 360, 0), P.hexrgba("#7fb7d9"), None, 0),
        (P.rounded_rect(0, -110, 704, 140, 0), P.hexrgba("#b5835a"), None, 0),
        (P.rounded_rect(0, -42, 704, 8, 0), P.hexrgba("#8e6240"), None, 0)], scale=0.5))
    box = P.hexrgba("#d9a86c")
    save(SHUFFLE + "sh_box.png", *P.render(118, 110, [
        (P.rounded_rect(0, -4, 112, 100, 6), box, P.hexrgba("#7a5430"), 3),
        (P.rounded_rect(0, 44, 118, 18, 4), P.hexrgba("#c8955a"), P.hexrgba("#7a5430"), 3),
        (P.segment(0, -50, 0, 34, 3), P.hexrgba("#b5834e"), None, 0)], scale=1))
    save(SHUFFLE + "sh_shadow.png", *P.render(118, 27, [(P.ellipse(0, 0, 56, 12), (0, 0, 0, 0.3), None, 0)],
                                              scale=1))
    save(SHUFFLE + "sh_poop_stink.png", *P.render(14, 38, [
        (P.arc(-3, 9, 6, -90, 90, 2.5), (0.55, 0.75, 0.3, 0.9), None, 0),
        (P.arc(3, -7, 6, 90, 270, 2.5), (0.55, 0.75, 0.3, 0.9), None, 0)], scale=2))
    brown, line = P.hexrgba("#8a5a2b"), P.hexrgba("#5a3818")
    save(SHUFFLE + "poop/body.png", *P.render(200, 160, [
        (P.ellipse(0, -30, 95, 45), brown, line, 5), (P.ellipse(0, 25, 70, 38), brown, line, 5)], scale=0.5))
    save(SHUFFLE + "poop/head.png", *P.render(140, 140, [
        (P.ellipse(0, -20, 55, 32), brown, line, 5), (P.polygon([(-20, 5), (20, 5), (0, 60)]), brown, line, 5)],
        scale=0.5))
    for part, w, h in (("arm1", 80, 32), ("arm2", 80, 30), ("tail", 90, 30)):
        save(SHUFFLE + "poop/%s.png" % part, *P.render(w, h, [(P.ellipse(w / 2 - 12, 0, 10, 8), brown, line, 3)],
                                                       scale=0.5))


def main():
    save(SIMON + "lights_lights.png", *bulbs())
    shuffle_pictures()


if __name__ == "__main__":
    main()
