"""The cross-promotion slider's controls ("images/cross_icon/"): the download and play buttons
under each game's picture, the page arrow, the page dots, the advertisement sticker and the
close button, which the promotion popup ("lib_promo/") shows too. The glyphs of the download
and play buttons are the ones the more-games badges wear (more_games.py draws them alike)."""
import style as S
import _ui as U

F = "images/cross_icon/"


def download_glyph(tray=True):
    """A white arrow down into a tray, in a 36 x 36 box; without the tray a fatter arrow alone,
    which reads better on a small badge."""
    if not tray:
        return S.polygon([(13.5, 4), (22.5, 4), (22.5, 16), (30, 16), (18, 31), (6, 16), (13.5, 16)], "white", None, 0)
    arrow = [(14, 4), (22, 4), (22, 15), (28.5, 15), (18, 26), (7.5, 15), (14, 15)]
    return "".join([S.path("M5 22 V30 H31 V22", None, "outline", 7.5), S.path("M5 22 V30 H31 V22", None, "white", 4),
                    S.polygon(arrow, "white", "outline", 1.8)])


def play_glyph(edge="outline"):
    """A white triangle pointing right, in a 36 x 36 box; `edge` None leaves its outline off,
    for a small badge."""
    return S.polygon([(12, 6), (12, 30), (30, 18)], "white", edge, 2 if edge else 0)


def cross_glyph(colour, width=6):
    return S.group([S.line(9, 9, 27, 27, colour, width), S.line(27, 9, 9, 27, colour, width)])


def close_button(size):
    """The white round close button with a plum cross, which reads over any game's picture."""
    return U.round_button(size, "white", cross_glyph("outline"), False, 0.6)


def main():
    S.write(F + "xp_download_now_red.png", U.rounded_button(180, 56, "red", download_glyph(), r=24), 180, 56)
    S.write(F + "play_button_green.png", U.rounded_button(176, 62, "green", play_glyph(), r=26), 176, 62)
    # The page arrow points right; the game mirrors it for the left one.
    chevron = [(6, 5), (14, 2.5), (27, 17.5), (14, 32.5), (6, 30), (16.5, 17.5)]
    S.write(F + "xp_arrow.png", S.doc(30, 35, S.polygon(chevron, "white", "outline", 2.4)), 30, 35)
    S.write(F + "xp_spot_empty.png", S.doc(10, 10, [S.circle(5, 5, 3.6, "white", None, 0, 0.45),
                                                    S.circle(5, 5, 3.6, None, "outline", 1.2)]), 10, 10)
    S.write(F + "xp_spot_full.png", S.doc(10, 10, S.circle(5, 5, 4.2, "white", "outline", 1.3)), 10, 10)
    S.write(F + "xp_ad_sticker.png", S.doc(45, 31, [
        S.rect(1.5, 1.5, 42, 28, "sun", "outline", 2, 8),
        S.rect(6, 4, 33, 7, "white", None, 0, 3.5, 0.4),
        S.polygon([(17, 9.5), (17, 24.5), (30, 17)], "ink", None, 0)]), 45, 31)
    for folder in (F, "lib_promo/"):
        S.write(folder + "xp_cancel.png", close_button(40), 40, 40)


if __name__ == "__main__":
    main()
