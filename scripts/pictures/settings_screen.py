"""The settings screen's own pictures: the cloud save and load buttons (Google Play's and
iCloud's), the game-services badge and the privacy options' tab."""
import style as S
import _ui as U

I = "images/interface/"


def cloud_arrow(up):
    cloud = S.path("M8 26 a6 6 0 0 1 1 -12 a8 8 0 0 1 15 -2 a6 6 0 0 1 4 14 z", "white", "outline", 2)
    y0, y1 = (24, 13) if up else (13, 24)
    tip = [(13, y1 + (3 if up else -3)), (23, y1 + (3 if up else -3)), (18, y1 - (2 if up else -2))]
    return cloud + S.line(18, y0, 18, y1, "blue", 3.5) + S.polygon(tip, "blue", None, 0)


def cloud_buttons():
    for prefix, fill in (("cloud_icon_", "green"), ("icloud_icon_", "sky")):
        S.write(I + prefix + "save.png", U.round_button(34, fill, cloud_arrow(True), False, 0.8), 34, 34)
        S.write(I + prefix + "load.png", U.round_button(34, fill, cloud_arrow(False), False, 0.8), 34, 34)
    # The game services' badge: a trophy on a green disc.
    S.write(I + "ui_googleplay_small.png", S.doc(30, 30, [S.circle(15, 15, 13, "green", "outline", 2),
                                                         S.fit(S.emoji("TROPHY"), 0, 0, 30, 30, 0.6)]), 30, 30)


def privacy_tab():
    # The privacy options' tab under the panel (pressed: "on").
    for state, fill in (("off", "violet"), ("on", U.pressed("violet"))):
        body = [S.rect(1.5, 1.5, 31, 19, fill, "outline", 2, 7), S.fit(S.emoji("SHIELD"), 1.5, 1.5, 31, 19, 0.75)]
        S.write("images/gdpr/gdpr_pomsi_%s.png" % state, S.doc(34, 22, body), 34, 22)


cloud_buttons()
privacy_tab()
