"""The title screen: its sky and hills, the game's name, the big play button and the button to
the maker's other games (the pet waving hello is the room pet itself)."""
import style as S
import _ui as U

F = "images/menu/"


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


backdrop()
logo()
buttons()
