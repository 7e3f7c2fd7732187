"""The living room's own objects: the fishbowl and its fish, the camera and its
flash, the game box, the radio, the television and its screen, the feather of
a shaken pillow and the room lit by the Christmas tree at night."""
# inputs: assets/data/home_lib_inventory_def.json scripts/pictures/homekit.py
import math

import style as S
import homekit as H

D = "images/home/livingroom/"


def fishbowl_back(w, h):
    """The bowl's water and gravel, behind the fish."""
    return S.doc(w, h, [S.ellipse(w / 2, h * 0.55, w / 2 - 3, h * 0.43, "#bfe8ff", "outline", 2, 0.9),
                        S.path("M%g %g Q%g %g %g %g Z" % (6, h * 0.62, w / 2, h * 0.55, w - 6, h * 0.62), "#8fd3ff", None, 0, 0.6),
                        S.ellipse(w / 2, h * 0.9, w * 0.3, h * 0.07, "#f3c98b", None, 0),
                        S.path("M%g %g q-4 -10 0 -18 M%g %g q4 -8 0 -14" % (w * 0.3, h * 0.9, w * 0.7, h * 0.9),
                               None, "leaf", 3)])


def fishbowl_front(w, h):
    """The glass over the fish: a rim and a shine."""
    return S.doc(w, h, [S.ellipse(w / 2, h * 0.12, w * 0.3, h * 0.07, None, "outline", 2),
                        S.ellipse(w / 2, h * 0.55, w / 2 - 3, h * 0.43, None, "outline", 2),
                        S.path("M%g %g q-6 12 0 24" % (w * 0.2, h * 0.35), None, "white", 3, 0.8)])


def fishbowl_dirt(w, h):
    body = [S.ellipse(w / 2, h * 0.6, w / 2 - 5, h * 0.36, "#7c9a3a", None, 0, 0.55)]
    for k in range(6):
        body.append(S.circle(10 + k * 8, h * (0.45 + (k % 3) * 0.12), 3 + k % 2, "#5d7a24", None, 0, 0.7))
    return S.doc(w, h, body)


def fishbowl_table(w, h):
    return S.doc(w, h, [S.rect(w / 2 - 4, 6, 8, h - 9, "wood_dark", "outline", 2, 2),
                        S.rect(2, 2, w - 4, 7, "wood", "outline", 2, 3),
                        S.rect(w / 2 - 12, h - 5, 24, 4, "wood_dark", "outline", 1.5, 2)])


FISH = {1: "#ffa64d"}


def fish_colour(n):
    skins = S.load_json("data/home_lib_inventory_def.json").get("livingroom_fish", [])
    if n in FISH:
        return FISH[n]
    return H.COLOURS[H.colour_name(skins[n - 1])] if n <= len(skins) else "#ffa64d"


# The fish's skeleton lays a body 200 wide (in its units; the pictures are a quarter of them)
# out in a body picture 320 wide: the head's bone stands above the body's front end, the fins
# hang from its belly and the tail starts at its back end. Each part is drawn where its bone
# puts it, so the parts make one fish.


def fish_body(w, h, c):
    """The body in the middle 200 of the picture's 320, its tail end at the tail's bone."""
    rx, ry, cx, cy = w * 100 / 320, h / 2 - 2, w / 2, h / 2
    return S.doc(w, h, [S.ellipse(cx, cy, rx, ry, c, "outline", 1.6),
                        S.path("M%g %g q-3 %g 0 %g" % (cx - rx * 0.25, cy - ry * 0.8, ry * 0.8, ry * 1.6), None,
                               S.darker(c, 0.2), 1.3),
                        S.path("M%g %g q-3 %g 0 %g" % (cx - rx * 0.55, cy - ry * 0.6, ry * 0.6, ry * 1.2), None,
                               S.darker(c, 0.2), 1.3),
                        S.ellipse(cx + rx * 0.1, cy - ry * 0.45, rx * 0.35, ry * 0.18, "white", None, 0, 0.5)])


def fish_head(w, h):
    """The face: the head's bone stands above the body's front end, so the eye and the smile are
    drawn low in its picture, where they fall on the body's front."""
    ex, ey = w * 0.3, h * 0.78
    return S.doc(w, h, [S.circle(ex, ey, 3.6, "white", "outline", 1.1), S.circle(ex + 0.9, ey, 1.8, "ink", None, 0),
                        S.circle(ex + 1.4, ey - 0.9, 0.6, "white", None, 0),
                        S.path("M%g %g q2.2 2 4.4 0" % (w * 0.4, h * 0.93), None, "ink", 1.1)])


def fin(w, h, c=None, share=0.45):
    """A fin from its bone's start (the picture's left edge, at the body) along `share` of it."""
    c = c or S.darker(FISH[1], 0.1)
    L = w * share
    return S.doc(w, h, [S.path("M0.8 %g Q%g 0.8 %g %g Q%g %g 0.8 %g Z" % (h / 2, L * 0.5, L, h / 2, L * 0.5, h - 0.8,
                                                                           h / 2), c, "outline", 1.1)])


def tail(w, h, c=None):
    """The tail fin: narrow where it leaves the body's back end, fanning out into two lobes."""
    c = c or S.darker(FISH[1], 0.1)
    L = w * 0.62
    return S.doc(w, h, [S.path("M0.8 %g L%g 0.6 Q%g %g %g %g Q%g %g %g %g Z" % (
        h / 2, L, L * 0.8, h / 2, L, h - 0.6, L * 0.5, h / 2 + 1, 0.8, h / 2), c, "outline", 1.1)])


def camera(w, h):
    return S.doc(w, h, [S.rect(w * 0.15, 1, w * 0.25, 6, "grey", "outline", 1.5, 2),
                        S.rect(1.5, 5, w - 3, h - 6.5, "#5a6b8a", "outline", 2, 5),
                        S.circle(w / 2, h * 0.58, h * 0.32, "#c9d6ee", "outline", 2),
                        S.circle(w / 2, h * 0.58, h * 0.18, "navy", None, 0),
                        S.circle(w / 2 - 2, h * 0.5, 2, "white", None, 0),
                        S.rect(w - 11, 8, 7, 4, "sun", None, 0, 1)])


def flash(w, h):
    g = '<radialGradient id="fl"><stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#fffbe0" stop-opacity="0.7"/><stop offset="1" stop-color="#fffbe0" stop-opacity="0"/></radialGradient>'
    return S.doc(w, h, [g, S.ellipse(w / 2, h / 2, w / 2, h / 2, "url(#fl)", None, 0)])


def game_box(w, h):
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, "violet", "outline", 1.5, 3),
                        S.rect(4, 3.5, w * 0.4, h - 7, "sky", None, 0, 2),
                        H.star(w * 0.72, h / 2, h * 0.3, "sun", None)])


def radio(w, h):
    body = [S.path("M%g 4 L%g 0" % (w * 0.7, w * 0.9), None, "grey", 2),
            S.rect(1.5, 4, w - 3, h - 5.5, "coral", "outline", 2, 8),
            S.rect(w * 0.34, 9, w * 0.58, 12, "#3a4060", "outline", 1.5, 3)]
    for k in range(3):
        body.append(S.circle(w * 0.45 + k * 9, h * 0.75, 3, "cream", "outline", 1.2))
    return S.doc(w, h, body)


def speaker(w, h):
    return S.doc(w, h, [S.circle(w / 2, h / 2, w / 2 - 1.5, "#5b5566", "outline", 1.5),
                        S.circle(w / 2, h / 2, w * 0.28, "#847c8f", None, 0),
                        S.circle(w / 2, h / 2, w * 0.1, "#3a3442", None, 0)])


def radio_display(fw, fh, frames):
    """A strip of frames: equaliser bars dancing, then the quiet display."""
    def frame(f, x0):
        body = [S.rect(x0, 0, fw, fh, "#3a4060", None, 0, 1)]
        if f == frames - 1:
            return body + [S.rect(x0 + 3, fh / 2 - 0.5, fw - 6, 1, "grey", None, 0, 0)]
        for k in range(6):
            bh = 2 + ((f * 3 + k * 5) % 7)
            body.append(S.rect(x0 + 2 + k * 4.5, fh - 1 - bh, 3, bh, "mint" if k % 2 else "sun", None, 0, 0.5))
        return body
    return H.strip(fw, fh, frames, frame)


SCREEN = (9, 6, 68, 46)  # where the television's glass lies


def tv(w, h):
    x, y, sw, sh = SCREEN
    hole = ('<mask id="scr"><rect width="%g" height="%g" fill="white"/><rect x="%g" y="%g" width="%g" height="%g" rx="5" fill="black"/></mask>'
            % (w, h, x, y, sw, sh))
    return S.doc(w, h, [hole, '<g mask="url(#scr)">' + S.rect(1.5, 1.5, w - 3, h - 10, "#4e5a78", "outline", 2, 8) + "</g>",
                        S.rect(x, y, sw, sh, None, "outline", 2, 5),
                        S.rect(w / 2 - 10, h - 9, 20, 5, "#3a4360", "outline", 1.5, 2),
                        S.rect(w / 2 - 20, h - 5, 40, 4, "#3a4360", "outline", 1.5, 2)])


def tv_screen(fw, fh):
    """Two cartoon frames the set flicks between: a sunny hill and a bouncing ball."""
    x, y, sw, sh = SCREEN
    body = []
    for f in range(2):
        ox = f * fw + x
        body.append(S.rect(ox, y, sw, sh, "#8fd3ff" if f == 0 else "#ffe6a6", None, 0, 4))
        body.append(S.ellipse(ox + sw * 0.5, y + sh + 8, sw * 0.7, 22, "green", None, 0))
        if f == 0:
            body.append(S.circle(ox + sw * 0.75, y + 12, 7, "sun", None, 0))
        else:
            body.append(S.circle(ox + sw * 0.4, y + 16, 8, "rose", "outline", 1.5))
            body.append(H.star(ox + sw * 0.78, y + 10, 5, "orange", None))
        body.append(S.rect(ox + 3, y + 3, sw * 0.35, 4, "white", None, 0, 2, 0.5))
    return S.doc(fw * 2, fh, body)


def console(w, h):
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, "#ececf4", "outline", 1.5, 5),
                        S.rect(5, h / 2 - 1, 7, 2, "ink", None, 0, 1), S.rect(7.5, h / 2 - 3.5, 2, 7, "ink", None, 0, 1),
                        S.circle(w - 10, h / 2 - 1.5, 2, "red", None, 0), S.circle(w - 6, h / 2 + 1.5, 2, "blue", None, 0)])


def feather(w, h):
    return S.doc(w, h, [S.path("M%g 2 Q%g %g %g %g Q1 %g %g 2Z" % (w / 2, w - 1, h * 0.5, w / 2, h - 6, h * 0.5, w / 2),
                               "white", "outline", 1.2),
                        S.line(w / 2, 4, w / 2, h - 1, "stone", 1.2)])


def tree_night(w, h, tree_x=157, tree_y=175):
    """The dark room lit warmly by the tree's lights: clear round the tree, dark beyond."""
    g = ('<radialGradient id="glow" cx="%g" cy="%g" r="%g" gradientUnits="userSpaceOnUse">'
         '<stop offset="0" stop-color="#2a1a30" stop-opacity="0"/>'
         '<stop offset="0.35" stop-color="#2a1a30" stop-opacity="0.15"/>'
         '<stop offset="1" stop-color="#0d0a1a" stop-opacity="0.62"/></radialGradient>' % (tree_x, tree_y, w * 0.45))
    return S.doc(w, h, [g, S.rect(0, 0, w, h, "url(#glow)", None, 0, 0)])


def main():
    S.write(D + "lvr_fishbowl_back.png", fishbowl_back(60, 50), 60, 50)
    S.write(D + "lvr_fishbowl_front.png", fishbowl_front(60, 50), 60, 50)
    S.write(D + "lvr_fishbowl_dirt.png", fishbowl_dirt(60, 50), 60, 50)
    S.write(D + "lvr_fishbowl_shadow.png", H.floor_shadow(60, 12), 60, 12)
    S.write(D + "lvr_fishbowl_table.png", fishbowl_table(50, 25), 50, 25)
    # The fish's parts at its skeleton's size (the skeleton draws them at a quarter).
    for n in range(1, 7):
        S.write(D + "fish/fish_body%d.png" % n, fish_body(80, 30, fish_colour(n)), 80, 30)
    S.write(D + "fish/head.png", fish_head(35, 35), 35, 35)
    S.write(D + "fish/tail.png", tail(23, 8), 23, 8)
    S.write(D + "fish/arm1.png", fin(20, 8), 20, 8)
    S.write(D + "fish/arm2.png", fin(20, 8), 20, 8)
    S.write(D + "lvr_camera.png", camera(49, 24), 49, 24)
    S.write(D + "lvr_camera_flash.png", flash(170, 146), 170, 146)
    S.write(D + "lvr_game_box.png", game_box(35, 16), 35, 16)
    S.write(D + "lvr_radio.png", radio(60, 40), 60, 40)
    S.write(D + "lvr_speaker.png", speaker(24, 24), 24, 24)
    S.write(D + "lvr_radio_display.png", radio_display(30, 10, 9), 270, 10)
    S.write(D + "lvr_tv.png", tv(86, 67), 86, 67)
    S.write(D + "lvr_tv_screen.png", tv_screen(86, 67), 172, 67)
    S.write(D + "lvr_tv_console.png", console(40, 12), 40, 12)
    S.write(D + "lvr_feather_particle.png", feather(13, 36), 13, 36)
    S.write(D + "lvr_xmas_tree_darkness.png", tree_night(704, 320), 704, 320)
    # The developers' wide copy of the room keeps its tree elsewhere: lit from the middle.
    S.write(D + "spruce_night1.png", tree_night(704, 320, 352, 175), 704, 320)


if __name__ == "__main__":
    main()
