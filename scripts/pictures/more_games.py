"""The maker's other games. The more-games grid ("images/interface/"): the download and play
badges with their pressed looks and the "new" badge, and the dot of the loading row. The icons
of the games list shipped for the desktop store, one for each game of the shipped lists
("cross/" at the grid's size, "cross_v3/" at the list screen's). The list screen ("cross_v3/"):
the background pattern, the header strip, the maker's logo, the close button, the title's game
pad, its badges and "new" marks, and the buttons that open it (large, small and round).
# inputs: assets/cross/crossPromo_windows.data assets/cross_v3/crosspromo_v3_windows.json scripts/pictures/cross_icon.py
"""
import json
import os

import style as S
import _ui as U
import cross_icon as X

# What each shipped game's icon shows, by its icon's file name, and the tile's colour.
GAME_LOOKS = {
    "farm": ("TRACTOR", "mint"),
    "bakery": ("CROISSANT", "orange"),
    "cars": ("AUTOMOBILE", "sky"),
    "doctor": ("STETHOSCOPE", "pink"),
    "garden": ("SUNFLOWER", "green"),
    "space": ("ROCKET", "night"),
    "puzzle": ("JIGSAW PUZZLE PIECE", "lilac"),
    "music": ("GUITAR", "sun"),
}


def shipped_games(rel):
    """The icon file name without ".png" of each game of a shipped list: the key-value
    file of the grid ("N:key<=>value~") or the list screen's JSON array."""
    path = os.path.join(S.ROOT, rel)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if rel.endswith(".json"):
        entries = json.loads(text)
    else:
        by_pos = {}
        for field in filter(None, text.split("~")):
            pos, _, rest = field.partition(":")
            key, _, value = rest.partition("<=>")
            by_pos.setdefault(int(pos), {})[key] = value
        entries = [by_pos[k] for k in sorted(by_pos)]
    out = []
    for e in entries:
        icon = e["url_icon"].rsplit("/", 1)[-1]
        if not icon.endswith(".png"):
            raise SystemExit("%s: icon %r is no .png file" % (rel, icon))
        name = icon[:-4]
        if name not in GAME_LOOKS:
            raise SystemExit("%s: no look for the game %r (add it to GAME_LOOKS)" % (rel, name))
        out.append(name)
    return out


def game_icon(w, h, name):
    """A white card with the game's picture on a coloured panel filling it. The card carries no
    word: one icon file serves every language, and the picture names the game."""
    emoji, fill = GAME_LOOKS[name]
    k = w / 96.0
    lw = 2.4 * k
    inner_w, inner_h = w - 14 * k, h - 14 * k
    return S.doc(w, h, [S.rect(lw / 2, lw / 2, w - lw, h - lw, "white", "outline", lw, 16 * k),
                        S.rect(7 * k, 7 * k, inner_w, inner_h, S.gradient(S.lighter(fill, 0.3), fill), "outline", lw,
                               14 * k),
                        S.rect(14 * k, 11 * k, inner_w - 14 * k, 12 * k, "white", None, 0, 6 * k, 0.3),
                        S.fit(S.emoji(emoji), 7 * k, 7 * k, inner_w, inner_h, 0.82)])


def pad(cx, cy, w):
    """A white game pad, w wide, centred on (cx, cy)."""
    k = w / 30.0
    h = 17 * k
    x, y = cx - w / 2, cy - h / 2
    return "".join([S.rect(x, y, w, h, "white", "outline", 1.8 * k, h / 2),
                    S.rect(x + 5 * k, cy - 1.5 * k, 9 * k, 3 * k, "violet", None, 0, 1 * k),
                    S.rect(x + 8 * k, cy - 4.5 * k, 3 * k, 9 * k, "violet", None, 0, 1 * k),
                    S.circle(x + 20 * k, cy + 2 * k, 2.2 * k, "red", None, 0),
                    S.circle(x + 24.5 * k, cy - 2 * k, 2.2 * k, "sun", None, 0)])


def burst(size, points=8):
    """The red "new" burst with a white star in its middle."""
    c = size / 2
    return S.doc(size, size, [S.polygon(U.star_points(c, c, size * 0.47, size * 0.33, points), "red", "outline",
                                        size * 0.06),
                              S.polygon(U.star_points(c, c + size * 0.01, size * 0.2, size * 0.09), "white", None, 0)])


def badges():
    F = "images/interface/"
    for touch in (False, True):
        t = "_touch" if touch else ""
        S.write(F + "ui_icon_download%s.png" % t, U.round_button(25, "blue", X.download_glyph(False), touch, 0.72), 25, 25)
        S.write(F + "ui_icon_play%s.png" % t, U.round_button(25, "green", X.play_glyph(None), touch, 0.66), 25, 25)
    S.write(F + "new.png", burst(30), 30, 30)
    S.write("images/minigames/ui_minigames/crosspromotion_dot.png",
            S.doc(16, 16, S.circle(8, 8, 6, "white", "outline", 1.6)), 16, 16)


def list_screen():
    F = "cross_v3/"
    # A tile that repeats: light dots and small stars on violet, whole inside the tile or
    # repeated at each edge it crosses, so the seams never show.
    tile = [S.rect(-1, -1, 130, 130, "violet", None, 0, 0)]
    for x, y in ((32, 32), (96, 96)):
        tile.append(S.circle(x, y, 6, "white", None, 0, 0.22))
    for x, y in ((96, 32), (32, 96)):
        tile.append(S.polygon(U.star_points(x, y, 7, 3), "white", None, 0, 0.22))
    for x in (0, 128):
        for y in (0, 128):
            tile.append(S.circle(x, y, 9, "lilac", None, 0, 0.5))
    S.write(F + "pattern.png", S.doc(128, 128, tile), 128, 128)
    S.write(F + "white_bg.png", S.doc(480, 53, [S.rect(-1, -1, 482, 50, S.gradient("white", "cream"), None, 0, 0),
                                                S.rect(-1, 49.5, 482, 4, "lilac", None, 0, 0)]), 480, 53)
    S.write(F + "mirtal.png", S.doc(70, 40, [
        S.shadow(1.5, 1.5, 67, 35, 12), S.rect(1.5, 1.5, 67, 35, "violet", "outline", 2.4, 12),
        S.text(23, 23.5, "M", 21, "white", stroke="outline", width=2.5),
        S.polygon(U.star_points(49, 19.5, 11, 4.8), "sun", "outline", 1.8)]), 70, 40)
    S.write(F + "close_button.png", U.round_button(38, "red", X.cross_glyph("white"), False, 0.6), 38, 38)
    S.write(F + "console_icon.png", S.doc(30, 28, pad(15, 14, 28)), 30, 28)
    for touch, suffix in ((False, ""), (True, "_active")):
        S.write(F + "download_button%s.png" % suffix, U.round_button(30, "blue", X.download_glyph(False), touch, 0.72), 30, 30)
        S.write(F + "play_button%s.png" % suffix, U.round_button(30, "green", X.play_glyph(None), touch, 0.66), 30, 30)
    S.write(F + "new_big.png", burst(36), 36, 36)
    S.write(F + "new_mini.png", S.doc(25, 25, [S.circle(12.5, 12.5, 10.8, "red", "outline", 1.8),
                                               S.polygon(U.star_points(12.5, 12.8, 6, 2.6), "white", None, 0)]), 25, 25)
    # The buttons that open the list: violet, with the game pad.
    S.write(F + "more_mirtal_games.png", U.rounded_button(88, 83, "violet", pad(18, 18, 34), r=18), 88, 83)
    S.write(F + "more_mirtal_mini.png", U.rounded_button(55, 33, "violet", pad(18, 18, 50), r=11), 55, 33)
    S.write(F + "more_mirtal_micro.png", U.round_button(34, "violet", pad(18, 18, 34), False, 0.9), 34, 34)


def icons():
    for rel, folder, w, h in (("cross/crossPromo_windows.data", "cross/", 56, 77),
                              ("cross_v3/crosspromo_v3_windows.json", "cross_v3/", 96, 130)):
        for name in shipped_games(rel):
            S.write(folder + name + ".png", game_icon(w, h, name), w, h)


badges()
list_screen()
icons()
