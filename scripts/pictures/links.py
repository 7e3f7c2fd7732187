"""Pictures of golf and hill racing: the town car's bodies and wheels in
every variant the town offers, the race's sky, hills, fog, pedals, monitor,
fuel can, rocks and boards, and the course's ball, cup, flag, grass and
cactuses, its sky, sun, hill and rock rows, wind streak and retry bubble. Run
from the repository root; writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
RACING = "images/minigames/minigame_hill_racing/"
GOLF = "images/minigames/minigame_golf/"
DARK = P.hexrgba("2b2b2b")
BODIES = ["e53935", "1e88e5", "43a047", "fdd835", "8e24aa", "fb8c00", "00acc1", "ec407a"]
RIMS = ["bdbdbd", "ffd54f", "ef5350", "64b5f6", "81c784", "ffffff"]


def save(folder, name, w, h, layers, scale=2):
    path = os.path.join(ROOT, folder + name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    P.write_png(path, *P.render(w, h, layers, scale=scale))


def car(colour):
    c = P.hexrgba(colour)
    return [(P.rounded_rect(0, -6, 100, 20, 8), c, DARK, 1.5),
            (P.polygon([(-30, 4), (18, 4), (30, 16), (-22, 18)]), c, DARK, 1.5),
            (P.polygon([(-24, 6), (-2, 6), (-2, 14), (-18, 15)]), P.hexrgba("bbdefb"), None, 0),
            (P.polygon([(2, 6), (16, 6), (24, 14), (2, 15)]), P.hexrgba("bbdefb"), None, 0),
            (P.ellipse(44, -4, 4, 3), P.hexrgba("fff59d"), None, 0)]


def wheel(rim):
    return [(P.ellipse(0, 0, 11.5, 11.5), DARK, None, 0), (P.ellipse(0, 0, 6, 6), P.hexrgba(rim), None, 0),
            (P.ellipse(0, 0, 2, 2), DARK, None, 0)]


def cactus(arms, h):
    green = P.hexrgba("43a047")
    shapes = [(P.rounded_rect(0, 0, 22, h * 0.9, 10), green, P.hexrgba("2e7d32"), 2)]
    for side, at in arms:
        shapes.append((P.rounded_rect(side * 16, at, 12, 28, 6), green, P.hexrgba("2e7d32"), 2))
        shapes.append((P.rounded_rect(side * 9, at - 12, 16, 10, 5), green, None, 0))
    return shapes


def main():
    for i, colour in enumerate(BODIES, start=1):
        save(RACING, "hr_car_%d.png" % i, 105, 39, car(colour))
    for i, rim in enumerate(RIMS, start=1):
        save(RACING, "hr_car_wheel_%d.png" % i, 24, 24, wheel(rim), scale=4)
    sky = P.hexrgba("bbdefb")
    save(RACING, "hr_bg.png", 704, 360, [(P.rounded_rect(0, 0, 704, 360, 0.1), sky, None, 0)], scale=0.5)
    save(RACING, "hr_fog.png", 704, 157, [(P.ellipse(0, -20, 380, 40), (1, 1, 1, 0.25), None, 0)], scale=0.5)
    far, mid, near = P.hexrgba("b0bec5"), P.hexrgba("a5d6a7"), P.hexrgba("81c784")
    for name, w, h, col in (("hr_parallax_hill_3_1.png", 190, 137, far), ("hr_parallax_hill_3_2.png", 290, 131, far),
                            ("hr_parallax_hill_2_1.png", 152, 78, mid), ("hr_parallax_hill_2_2.png", 205, 70, mid)):
        save(RACING, name, w, h, [(P.ellipse(0, -h / 2, w / 2, h), col, None, 0)], scale=1)
    save(RACING, "hr_parallax_hill_1.png", 704, 125,
         [(P.union(P.ellipse(-200, -70, 260, 110), P.ellipse(180, -80, 300, 100)), near, None, 0)], scale=0.5)
    save(RACING, "hr_board_grass.png", 40, 6, [(P.rounded_rect(0, 0, 40, 6, 3), P.hexrgba("689f38"), None, 0)])
    save(RACING, "hr_board_bridge.png", 15, 6, [(P.rounded_rect(0, 0, 14, 5, 1), P.hexrgba("8d6e63"), DARK, 0.6)], scale=4)
    save(RACING, "hr_fuel_icon.png", 29, 33, [(P.rounded_rect(0, -2, 26, 28, 4), P.hexrgba("e53935"), DARK, 1.2),
                                                (P.rounded_rect(6, 14, 10, 5, 2), P.hexrgba("e53935"), DARK, 1.2)], scale=3)
    rock = P.hexrgba("9e9e9e")
    save(RACING, "hr_obstacle_1.png", 56, 26, [(P.polygon([(-5, 13), (7, 12), (15, 2), (17, -9), (-25, -10), (-27, -3)]), rock, DARK, 1)])
    save(RACING, "hr_obstacle_2.png", 56, 27, [(P.polygon([(-14, 13), (26, 3), (27, -10), (-25, -12), (-26, 1)]), rock, DARK, 1)])
    save(RACING, "hr_pedal_stick.png", 14, 44, [(P.rounded_rect(0, 0, 8, 44, 3), P.hexrgba("616161"), None, 0)])
    for name, col in (("hr_pedal_gas-14.png", "66bb6a"), ("hr_pedal_gas_active.png", "a5d6a7"),
                      ("hr_pedal_brake.png", "ef5350"), ("hr_pedal_brake_active.png", "ef9a9a")):
        save(RACING, name, 60, 62, [(P.rounded_rect(0, 0, 54, 58, 10), P.hexrgba(col), DARK, 2)])
    save(RACING, "hr_speedometer.png", 120, 62, [(P.subtract(P.ellipse(0, -31, 60, 60), P.ellipse(0, -31, 44, 44)),
                                                  P.hexrgba("37474f"), None, 0)])
    save(RACING, "hr_speedometer_index.png", 15, 52, [(P.polygon([(0, 26), (4, -22), (-4, -22)]), P.hexrgba("ff7043"), None, 0)], scale=3)
    save(RACING, "hr_particle_drive.png", 20, 18, [(P.ellipse(0, 0, 9, 8), (0.8, 0.8, 0.8, 0.8), None, 0)], scale=3)
    save(RACING, "hr_particle_end.png", 46, 41, [(P.ellipse(0, 0, 22, 19), (0.4, 0.4, 0.4, 0.8), None, 0)])
    save(GOLF, "bg.png", 570, 360, [(P.rounded_rect(0, 0, 570, 360, 0.1), P.hexrgba("b3e5fc"), None, 0)], scale=0.5)
    save(GOLF, "sun.png", 61, 61, [(P.ellipse(0, 0, 28, 28), P.hexrgba("ffeb3b"), P.hexrgba("fbc02d"), 2)])
    save(GOLF, "hill_parallax.png", 570, 127,
         [(P.union(P.ellipse(-150, -80, 220, 120), P.ellipse(170, -90, 240, 110)), P.hexrgba("c5e1a5"), None, 0)],
         scale=0.5)
    rocks = P.hexrgba("d7b899")
    for i, (w, h) in enumerate(((235, 277), (280, 282), (514, 290)), start=1):
        save(GOLF, "hill%d.png" % i, w, h, [(P.polygon([(-w / 2, -h / 2), (-w / 6, h / 2 - 20), (w / 5, h / 2 - 60),
                                                        (w / 2, -h / 2)]), rocks, None, 0)], scale=0.5)
    save(GOLF, "wind_particle.png", 41, 5, [(P.rounded_rect(0, 0, 40, 3, 1.5), (1, 1, 1, 0.8), None, 0)], scale=3)
    save(GOLF, "golf.png", 55, 46, [(P.rounded_rect(0, 3, 52, 38, 12), (1, 1, 1, 1), DARK, 1.5),
                                     (P.polygon([(-18, -12), (-24, -22), (-8, -14)]), (1, 1, 1, 1), None, 0),
                                     (P.arc(0, 4, 10, 30, 320, 3), P.hexrgba("1e88e5"), None, 0),
                                     (P.polygon([(8, 16), (14, 8), (4, 8)]), P.hexrgba("1e88e5"), None, 0)])
    save(GOLF, "ball.png", 11, 11, [(P.ellipse(0, 0, 5, 5), (1, 1, 1, 1), P.hexrgba("9e9e9e"), 0.8)], scale=6)
    save(GOLF, "ui_ball.png", 25, 25, [(P.ellipse(0, 0, 11.5, 11.5), (1, 1, 1, 1), P.hexrgba("9e9e9e"), 1.5)], scale=4)
    save(GOLF, "flag.png", 25, 54, [(P.rounded_rect(-10, 0, 2, 54, 1), P.hexrgba("eeeeee"), None, 0),
                                     (P.polygon([(-9, 26), (12, 18), (-9, 10)]), P.hexrgba("e53935"), None, 0)], scale=4)
    save(GOLF, "hole.png", 24, 65, [(P.rounded_rect(0, 0, 20, 65, 4), P.hexrgba("3e2723"), None, 0)])
    save(GOLF, "hole_upper.png", 27, 8, [(P.ellipse(0, 0, 13, 3.5), P.hexrgba("212121"), None, 0)], scale=4)
    grass = P.hexrgba("7cb342")
    save(GOLF, "ground_1.png", 36, 22, [(P.rounded_rect(0, 5, 36, 12, 2), grass, None, 0)])
    save(GOLF, "ground_2.png", 36, 36, [(P.polygon([(-18, 15), (18, 1), (18, -11), (-18, 3)]), grass, None, 0)])
    save(GOLF, "ground_border.png", 36, 12, [(P.rounded_rect(0, 3, 36, 6, 2), grass, None, 0)])
    save(GOLF, "ground_2_border.png", 36, 36, [(P.polygon([(-18, 12), (18, -2), (18, -8), (-18, 6)]), grass, None, 0)])
    for i, (arms, h) in enumerate((([(-1, 0), (1, 10)], 87), ([(1, 5)], 95), ([(-1, -5)], 77), ([], 81),
                                   ([(-1, 8), (1, -6)], 98)), start=1):
        save(GOLF, "tree%d.png" % i, 60, h, cactus(arms, h))


if __name__ == "__main__":
    main()
