"""Pictures of the stick bridge game: the sunset sky, the sun and its glow, the sea and its
horizon, clouds and low fog, the far-off rocks, the stone pillars the hero crosses (each
kind's flat top where the game measures it), the stick's piece and the little ninja cat."""
import style as S
import _critters as C
import _sky as SKY

F = "images/minigames/minigame_stick_hero/"
# Each pillar kind: width, where its flat top starts, the top's width (the game's table).
TOWERS = {1: (67, 4, 58), 2: (173, 44, 70), 3: (48, 4, 38), 4: (100, 15, 73), 5: (30, 3, 22)}


def sky():
    w = 480
    S.write(F + "stick_sky.png", S.doc(w, 248, S.rect(0, 0, w, 248, S.gradient("#7fb8f0", "#ffd1a6"), None, 0, 0)), w, 248)
    S.write(F + "stick_sunshine.png", S.doc(201, 201, SKY.glow("sh_glow", 201, 201, "orange", "lemon")), 201, 201)
    S.write(F + "stick_sun.png", S.doc(126, 126, [S.circle(63, 63, 58, "sun", "outline", S.LINE),
                                                  S.circle(63, 63, 46, "lemon", None, 0, 0.6)]), 126, 126)
    body = [S.rect(0, 0, w, 114, S.gradient("#4fa8f0", "#2c5fa0"), None, 0, 0)]
    for i in range(18):
        x, y = (i * 67) % w, 12 + (i * 29) % 95
        body.append(S.path("M%g %g q6 -4 12 0" % (x, y), None, "white", 1.6, 0.5))
    S.write(F + "stick_sea.png", S.doc(w, 114, body), w, 114)
    S.write(F + "stick_horizon.png", S.doc(w, 1, S.rect(0, 0, w, 1, "white", None, 0, 0, 0.8)), w, 1, hd=True)


def weather():
    for k, (w, h) in enumerate([(87, 52), (178, 107), (104, 71)], start=1):
        S.write(F + "stick_cloud_%d.png" % k, S.doc(w, h, SKY.cloud(w, h, "white", "outline", 2.5, 3 + k % 2)), w, h)
    for k, (w, h) in enumerate([(280, 40), (500, 40), (320, 30)], start=1):
        fill = SKY.radial("sh_fog%d" % k, [(0, "white", 0.9), (1, "white", 0)])
        S.write(F + "stick_fog_%d.png" % k, S.doc(w, h, S.ellipse(w / 2, h / 2, w / 2, h / 2, fill, None, 0)), w, h)
    for k, (w, h) in enumerate([(137, 25), (65, 18), (73, 25), (55, 15)], start=1):
        d = "M0 %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (h, w * 0.1, h * 0.2, w * 0.35, h * 0.3, w * 0.55, 1,
                                                             w * 0.8, h * 0.35, w * 0.95, h * 0.5, w, h)
        S.write(F + "stick_block_%d.png" % k, S.doc(w, h, S.path(d, "#8fa8c8", None, 0, 0.9)), w, h)


def towers():
    h = 164
    for k, (w, s, top) in TOWERS.items():
        # The flat top lies at y 7, where the hero stands.
        d = "M%g 7 H%g Q%g %g %g %g L%g %g H0 L%g %g Q%g %g %g 7 Z" % (
            s + 2, s + top - 2, s + top + 3, 9, s + top + 2, 20, w - 1, h, max(1, s - 2), 20, s - 3, 9, s + 2)
        body = [S.path(d, S.gradient("#b9a9c9", "#6e5f86"), "outline", S.LINE),
                S.rect(s, 4, top, 9, "green", "outline", 2, 4)]
        for i in range(3):
            y = 40 + i * 38
            body.append(S.line(s + top * 0.2 + i * 5, y, s + top * 0.45 + i * 5, y + 8, "outline", 1.4, 0.5))
        S.write(F + "stick_tower_%d.png" % k, S.doc(w, h, body), w, h)
    S.write(F + "stick_gr.png", S.doc(3, 4, S.rect(0, 0, 3, 4, "wood_dark", None, 0, 0)), 3, 4)


def ninja():
    sizes = {"body": (50, 40), "head": (35, 35), "arm1": (20, 8), "arm2": (20, 8), "tail": (23, 8)}

    def band(w, h):
        cy = h * 0.46
        return [S.rect(w * 0.12, cy - 3, w * 0.72, 5, "red", "outline", 1.2, 2),
                S.path("M%g %g l-6 -3 M%g %g l-6 3" % (w * 0.14, cy - 1, w * 0.14, cy + 1), None, "red", 2)]
    C.write_set(F + "c_mini/", sizes, "#4a4f6e", "cat", band, belly="stone")
    body = [S.fit(S.ellipse(18, 24, 12, 9, "#4a4f6e", "outline", 1.5) + S.circle(18, 12, 8, "#4a4f6e", "outline", 1.5) +
                  S.rect(10, 10, 16, 3, "red", None, 0, 1.5), 0, 0, 60, 80)]
    S.write(F + "c_mini/ninja.png", S.doc(60, 80, body), 60, 80)


sky()
weather()
towers()
ninja()
