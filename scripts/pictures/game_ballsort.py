"""Pictures of ball sort: the thirteen balls, the two glass halves of a tube (see-through, so
the balls show between them), the mask of the glass and the glow that sweeps in it, the tube's
shadow and the background."""
import style as S

F = "images/minigames/minigame_ballsort/"
BALLS = ["red", "orange", "sun", "green", "sky", "blue", "violet", "pink", "#8a5a2b", "white", "#20c5b5", "navy",
         "#9be04a"]


def balls():
    for k, c in enumerate(BALLS, start=1):
        body = [S.circle(18.5, 21, 17, c, "outline", 2.2),
                S.ellipse(12.5, 14, 5.5, 4, "white", None, 0, 0.7),
                S.path("M8 30 Q18.5 38 29 30", None, S.darker(c, 0.2), 2.2, 0.6)]
        S.write(F + "ball_sort%d.png" % k, S.doc(37, 40, body), 37, 40)


def tube():
    w, h = 65, 196
    glass = "M7.5 4 L7.5 168 A25 25 0 0 0 57.5 168 L57.5 4"
    S.write(F + "ball_sort_tube_ellipse_back.png", S.doc(w, h, [S.path(glass + " Z", "#dff4ff", None, 0, 0.25),
                                                                S.ellipse(32.5, 4, 25, 3.5, None, "#bfe6ff", 2, 0.8)]), w, h)
    S.write(F + "ball_sort_tube_ellipse_front.png", S.doc(w, h, [
        S.path(glass, None, "outline", 3.2, 0.85), S.path(glass, None, "#e9f7ff", 1.6),
        S.ellipse(32.5, 4, 26, 3.8, None, "outline", 2.4, 0.85),
        S.rect(14, 20, 5, 130, "white", None, 0, 2.5, 0.45)]), w, h)
    S.write(F + "ball_sort_shadow.png", S.doc(58, 23, S.ellipse(29, 11.5, 27, 9, "shadow", None, 0, 0.35)), 58, 23)
    for scale, suffix in ((1, ""), (2, "-hd")):
        S.write(F + "ball_sort_tube_glass_ellipse_mask%s.png" % suffix,
                S.doc(68, 200, [S.rect(0, 0, 68, 200, "#000000", None, 0, 0), S.rect(11, 7, 46, 186, "#ffffff", None, 0, 22)]),
                68 * scale, 200 * scale, hd=False)
    S.write(F + "grid_glow.png", S.doc(20, 100, [S.rect(4, 2, 12, 96, "white", None, 0, 6, 0.35),
                                                 S.rect(7.5, 5, 5, 90, "white", None, 0, 2.5, 0.8)]), 20, 100)


def background():
    w, h = 704, 360
    body = [S.rect(0, 0, w, h, S.gradient("#3b4a7d", "#2e3b66"), None, 0, 0),
            S.ellipse(w / 2, 120, 420, 160, "#4a5b92", None, 0, 0.5),
            S.rect(0, 300, w, 60, "#26325a", None, 0, 0), S.line(0, 300, w, 300, "#5a6aa0", 2.4)]
    S.write(F + "ball_sort_bg2.png", S.doc(w, h, body), w, h)


balls()
tube()
background()
