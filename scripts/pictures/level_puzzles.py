"""Pictures of ball sort: the thirteen balls, the two glass halves of a
tube (see-through, so the balls show between them), its shadow and the
background. Run from the repository root; writes under assets/."""
import colorsys
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
BALLSORT = "images/minigames/minigame_ballsort/"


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
    for k in range(1, 14):
        r, g, b = colorsys.hsv_to_rgb((k - 1) / 13.0, 0.75 if k % 2 else 0.95, 0.95 if k % 3 else 0.7)
        save(BALLSORT + "ball_sort%d.png" % k, *P.render(37, 40, [
            (P.ellipse(0, 0, 17, 17), (r, g, b, 1), (r * 0.6, g * 0.6, b * 0.6, 1), 2),
            (P.ellipse(-6, 7, 5, 4), (1, 1, 1, 0.7), None, 0)], scale=1))
    glass = (0.85, 0.95, 1, 0.18)
    edge = (0.9, 0.97, 1, 0.8)
    save(BALLSORT + "ball_sort_tube_ellipse_back.png", *P.render(65, 196, [
        (P.rounded_rect(0, 0, 50, 190, 24), glass, None, 0)], scale=1))
    save(BALLSORT + "ball_sort_tube_ellipse_front.png", *P.render(65, 196, [
        (P.rounded_rect(0, 0, 50, 190, 24), None, edge, 3),
        (P.rounded_rect(-14, 10, 5, 140, 2.5), (1, 1, 1, 0.35), None, 0)], scale=1))
    save(BALLSORT + "ball_sort_shadow.png", *P.render(58, 23, [(P.ellipse(0, 0, 27, 9), (0, 0, 0, 0.35), None, 0)],
                                                      scale=1))
    # The glass mask (white shows, black hides) and the glow that sweeps in it.
    save(BALLSORT + "ball_sort_tube_glass_ellipse_mask.png", *P.render(68, 200, [
        (P.rounded_rect(0, 0, 80, 210, 0), P.hexrgba("#000000"), None, 0),
        (P.rounded_rect(0, 0, 46, 186, 22), P.hexrgba("#ffffff"), None, 0)], scale=1))
    save(BALLSORT + "grid_glow.png", *P.render(20, 100, [
        (P.rounded_rect(0, 0, 12, 96, 6), (1, 1, 1, 0.35), None, 0),
        (P.rounded_rect(0, 0, 5, 90, 2.5), (1, 1, 1, 0.8), None, 0)], scale=1))
    save(SIMON + "lights_lights.png", *bulbs())
    shuffle_pictures()
    save(BALLSORT + "ball_sort_bg2.png", *P.render(704, 360, [
        (P.rounded_rect(0, 0, 704, 360, 0), P.hexrgba("#2e3b66"), None, 0),
        (P.ellipse(0, -60, 420, 160), P.hexrgba("#3b4a7d"), None, 0)], scale=0.5))


if __name__ == "__main__":
    main()
