"""Pictures of memory: the card's back and face, the four players' round icons and star sparks,
and the mouse that plays along, in each player's colour (its parts for the skeleton and a whole figure)."""
import style as S
import _figures as FIG

F = "images/minigames/minigame_memory/"
PLAYERS = {"blue": "blue", "red": "red", "yellow": "sun", "green": "green"}
FUR = "#c9bfd6"


def star(cx, cy, r, fill, width):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.48
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return S.polygon(pts, fill, "outline", width)


for name, c in PLAYERS.items():
    S.write(F + "m_player_%s.png" % name, S.doc(18, 18, [S.circle(9, 9, 7.5, c, "outline", 1.6),
                                                         S.circle(9, 7, 2.6, "white", None, 0),
                                                         S.path("M4.5 14 Q9 9.5 13.5 14", "white", None, 0)]), 18, 18)
    S.write(F + "m_particle_%s.png" % name, S.doc(47, 47, [star(23.5, 24.5, 21, c, 2.4),
                                                           S.circle(17, 18, 3, "white", None, 0, 0.7)]), 47, 47)
    S.write(F + "mouse/body_%s.png" % name, S.doc(80, 30, FIG.mouse_body(80, 30, FUR, c)), 80, 30)
    whole = [S.group(FIG.mouse_tail(23, 8), "translate(2 44)"),
             S.group(FIG.mouse_body(30, 26, FUR, c), "translate(10 32)"),
             S.group(FIG.mouse_head(35, 35, FUR), "translate(7.5 0)")]
    S.write(F + "mouse/mouse_%s.png" % name, S.doc(50, 60, whole), 50, 60)

S.write(F + "mouse/head.png", S.doc(35, 35, FIG.mouse_head(35, 35, FUR)), 35, 35)
for a in ("arm1", "arm2"):
    S.write(F + "mouse/%s.png" % a, S.doc(20, 8, FIG.mouse_arm(20, 8, FUR)), 20, 8)
S.write(F + "mouse/tail.png", S.doc(23, 8, FIG.mouse_tail(23, 8)), 23, 8)

# The cards, 84 wide at scale 1: a violet back with a paw, and a cream face for the food.
paw = [S.ellipse(42, 50, 13, 11, "white", None, 0, 0.9)] + [S.circle(x, y, 5.5, "white", None, 0, 0.9)
                                                          for x, y in ((27, 35), (37, 28), (47, 28), (57, 35))]
S.write(F + "m_tile_back.png", S.doc(84, 84, [S.rect(2, 3, 80, 79, S.darker("violet", 0.2), "outline", 2.6, 12),
                                              S.rect(2, 2, 80, 77, "violet", "outline", 2.6, 12),
                                              S.rect(8, 8, 68, 65, None, "lilac", 2, 8)] + paw), 84, 84)
S.write(F + "m_tile_front.png", S.doc(84, 84, [S.rect(2, 3, 80, 79, S.darker("cream", 0.12), "outline", 2.6, 12),
                                               S.rect(2, 2, 80, 77, "cream", "outline", 2.6, 12)]), 84, 84)
