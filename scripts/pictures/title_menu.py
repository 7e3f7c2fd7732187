"""The title screen: its sky and hills, the game's name, the big play button, the button to
the maker's other games and the cat waving hello."""
import style as S
import _ui as U

F = "images/menu/"


def cat():
    """Pomsi sitting, in a 130 x 150 box: an orange cat with a white chest and green eyes."""
    fur, dark = "#f4a259", "#d9823c"
    body = [S.path("M92 128 C120 124 126 96 112 84", None, "outline", 13), S.path("M92 128 C120 124 126 96 112 84", None, fur, 8),
            S.ellipse(65, 112, 38, 34, fur, "outline", 3), S.ellipse(65, 118, 20, 22, "white", None, 0),
            S.ellipse(47, 142, 13, 7, fur, "outline", 2.5), S.ellipse(83, 142, 13, 7, fur, "outline", 2.5),
            S.polygon([(30, 44), (36, 8), (58, 30)], fur, "outline", 3), S.polygon([(100, 44), (94, 8), (72, 30)], fur, "outline", 3),
            S.polygon([(36, 36), (39, 17), (51, 30)], "pink", None, 0), S.polygon([(94, 36), (91, 17), (79, 30)], "pink", None, 0),
            S.ellipse(65, 52, 40, 34, fur, "outline", 3),
            S.path("M55 22 Q65 30 75 22", None, dark, 3), S.path("M30 50 h8 M92 50 h8", None, dark, 3),
            S.ellipse(65, 66, 15, 10, "white", None, 0),
            S.ellipse(50, 50, 7, 8.5, "white", "outline", 2), S.ellipse(80, 50, 7, 8.5, "white", "outline", 2),
            S.circle(51, 51, 4.8, "leaf", None, 0), S.circle(79, 51, 4.8, "leaf", None, 0),
            S.circle(52, 51, 2.2, "ink", None, 0), S.circle(80, 51, 2.2, "ink", None, 0),
            S.circle(50, 48.5, 1.3, "white", None, 0), S.circle(78, 48.5, 1.3, "white", None, 0),
            S.polygon([(61, 61), (69, 61), (65, 66)], "rose", None, 0),
            S.path("M65 66 Q60 72 56 68 M65 66 Q70 72 74 68", None, "outline", 2),
            S.path("M24 62 L44 64 M24 70 L44 68 M106 62 L86 64 M106 70 L86 68", None, "outline", 1.5),
            S.ellipse(40, 64, 5, 3, "pink", None, 0, 0.6), S.ellipse(90, 64, 5, 3, "pink", None, 0, 0.6),
            # a paw raised to wave
            S.path("M98 104 Q112 92 110 76", None, "outline", 13), S.path("M98 104 Q112 92 110 76", None, fur, 8),
            S.circle(110, 74, 8, fur, "outline", 2.5)]
    S.write(F + "character.png", S.doc(130, 150, body), 130, 150)


def backdrop():
    W, H = 480, 320
    body = [S.rect(0, 0, W, H, S.gradient("sky", "#e6f6ff"), None, 0, 0),
            S.circle(400, 60, 30, "sun", None, 0), S.circle(400, 60, 40, "sun", None, 0, 0.3)]
    for x, y, s in ((70, 60, 1.0), (250, 40, 0.8), (330, 110, 0.6)):
        body.append(S.group([S.ellipse(0, 0, 32, 16, "white", None, 0), S.ellipse(-18, 4, 20, 12, "white", None, 0),
                             S.ellipse(20, 5, 22, 12, "white", None, 0)], "translate(%g %g) scale(%g)" % (x, y, s)))
    body += [S.ellipse(110, 330, 240, 110, "mint", "outline", 3), S.ellipse(400, 340, 220, 100, "green", "outline", 3)]
    for k in range(9):
        x, y = 30 + k * 52, 262 + (k % 3) * 16
        body.append(S.circle(x, y, 4, ["pink", "sun", "white"][k % 3], "outline", 1.4))
    S.write(F + "menu_bg.png", S.doc(W, H, body), W, H)


def logo():
    # The game's name in fat, friendly letters with a paw beside it.
    body = [S.text(100, 48, "Pomsi", 52, "orange", stroke="outline", width=9),
            S.text(100, 48, "Pomsi", 52, "sun", stroke="white", width=2.5),
            S.fit(S.emoji("PAW PRINTS"), 184, 2, 34, 34, 0.9)]
    S.write(F + "logo.png", S.doc(220, 90, body), 220, 90)


def buttons():
    play = S.polygon([(13, 8), (13, 28), (29, 18)], "white", "outline", 2.5)
    S.write(F + "button_play.png", U.round_button(110, "green", play, False, 0.55), 110, 110)
    tiles = "".join(S.rect(5 + 14 * (k % 2), 5 + 14 * (k // 2), 12, 12, c, "outline", 1.5, 3)
                    for k, c in enumerate(["rose", "sun", "sky", "mint"]))
    S.write(F + "more_mirtal_games.png", U.round_button(60, "violet", tiles, False, 0.6), 60, 60)


cat()
backdrop()
logo()
buttons()
