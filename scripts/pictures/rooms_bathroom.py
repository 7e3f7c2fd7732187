"""The bathroom's own objects: the mirror's glass and mask, the shower with its
pulley and water, the toilet's brush, paper and smells, the grooming tools
with the hands that hold them, the towel, the bubbles bottle and the bubbles."""
# inputs: scripts/pictures/homekit.py
import math

import style as S
import homekit as H

D = "images/home/bathroom/"


def mirror_mask(w, h):
    """White where the glass reflects, black around it (the game masks the reflection with it)."""
    return S.doc(w, h, [S.rect(0, 0, w, h, "#000000", None, 0, 0),
                        S.rect((w - 58) / 2, (h - 76) / 2, 58, 76, "white", None, 0, 12)])


def mirror_glass(w, h):
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, "#cfeeff", None, 0, 12, 0.35),
                        S.line(10, 18, 24, 4, "white", 4, 0.7), S.line(12, 34, 34, 12, "white", 3, 0.5)])


def shower(w, h):
    """The shower head: the rose facing down at 5 px left of the head's centre, where the water falls
    from it, and its arm bending down to the pipe on the right."""
    rx = w / 2 - 5
    arm = "M%g 11 L%g 11 Q%g 11 %g 17 L%g %g" % (rx + 6, w - 9, w - 3, w - 3, w - 3, h)
    return S.doc(w, h, [S.path(arm, None, "outline", 6), S.path(arm, None, "stone", 3.5),
                        S.polygon([(rx - 7, 10), (rx + 7, 10), (rx + 15, h - 4), (rx - 15, h - 4)], "stone", "outline", 2)]
                 + [S.circle(rx + k * 5, h - 8, 1.3, "#6c7a8a", None, 0) for k in range(-2, 3)])


def water(fw, fh, frames):
    """Falling water, a strip of frames whose drops move down."""
    def frame(f, x0):
        return [S.rect(x0 + 8, 0, fw - 16, fh, "#9fdcff", None, 0, 8, 0.35)] + \
            [S.ellipse(x0 + 8 + (k * 13) % (fw - 16), (k * 23 + f * fh / frames) % fh, 1.6, 5, "#5fb8f0", None, 0, 0.9)
             for k in range(7)]
    return H.strip(fw, fh, frames, frame)


def pulley_string(w, h):
    return S.doc(w, h, [S.rect(0, 0, w, h, "stone", None, 0, 0)])


def pulley_handle(w, h):
    return S.doc(w, h, [S.rect(1, 1, w - 2, h - 2, "rose", "outline", 1.2, h / 2)])


def flies(fw, fh, frames):
    """A little swarm of flies circling over the smell, a frame per step."""
    def frame(f, x0):
        body = []
        for k in range(3):
            a = f * 2 * math.pi / frames + k * 2.1
            x, y = x0 + fw / 2 + math.cos(a) * 9, fh / 2 + math.sin(a * 1.3) * 12
            body += [S.ellipse(x - 2, y - 2.5, 2.4, 1.6, "white", "outline", 0.6, 0.9),
                     S.ellipse(x + 2, y - 2.5, 2.4, 1.6, "white", "outline", 0.6, 0.9),
                     S.circle(x, y, 2, "ink", None, 0)]
        return body
    return H.strip(fw, fh, frames, frame)


def smell(w, h, n):
    d = "M%g %g " % (w / 2, h - 2)
    for k in range(4):
        d += "q%g %g 0 %g " % (w * (0.45 if (k + n) % 2 else -0.45), -h / 8, -h / 4)
    return S.doc(w, h, [S.path(d, None, "#9bc26a", 2.5, 0.9)])


def sponge(w, h):
    body = [S.rect(2, 3, w - 4, h - 6, "sun", "outline", 2, 8)]
    for k in range(6):
        body.append(S.circle(8 + (k * 11) % (w - 14), 8 + (k * 7) % (h - 14), 2, "orange", None, 0, 0.7))
    return S.doc(w, h, body)


def fur_brush(w, h):
    return S.doc(w, h, [S.rect(w / 2 - 3, h * 0.45, 6, h * 0.55 - 1, "wood", "outline", 1.5, 3),
                        S.rect(1.5, 1.5, w - 3, h * 0.48, "rose", "outline", 1.8, 6),
                        S.rect(4, 4, w - 8, h * 0.3, "white", None, 0, 3, 0.7)]
                 + [S.line(5 + k * 3, 5, 5 + k * 3, h * 0.35, "stone", 1) for k in range(int((w - 8) / 3))])


def brush_in_hand(w, h):
    """The fur brush in the pet-sized hand (a soft paw glove): the bristles at the upper left, where the
    brush works, the handle running down to the paw at the lower right, under the finger."""
    return S.doc(w, h, [S.line(w * 0.5, h * 0.4, w * 0.86, h * 0.8, "outline", 8), S.line(w * 0.5, h * 0.4, w * 0.86, h * 0.8, "wood", 5),
                        S.rect(3, 2, w * 0.55, h * 0.24, "rose", "outline", 1.8, 5),
                        S.rect(5, h * 0.24, w * 0.55 - 4, h * 0.36, "white", "outline", 1.2, 2)]
                 + [S.line(8 + k * 3.5, h * 0.27, 8 + k * 3.5, h * 0.57, "stone", 1.2) for k in range(int((w * 0.55 - 8) / 3.5))]
                 + [S.ellipse(w * 0.8, h * 0.74, w * 0.17, h * 0.2, "#ffe0c8", "outline", 2),
                    S.ellipse(w * 0.68, h * 0.62, w * 0.07, h * 0.09, "#ffe0c8", "outline", 1.5)])


def towel(w, h, hung):
    body = [S.rect(2, 2, w - 4, h - 4, "sky", "outline", 2, 5),
            S.rect(2, h - 12, w - 4, 6, "white", None, 0, 0, 0.8),
            S.rect(2, 8, w - 4, 4, "blue", None, 0, 0, 0.6)]
    if hung:
        body.insert(0, S.rect(0, 0, w, 5, "stone", "outline", 1.5, 2))
    return S.doc(w, h, body)


def towel_hanger(w, h):
    return S.doc(w, h, [S.rect(2, h / 2 - 3, w - 4, 6, "stone", "outline", 1.8, 3),
                        S.rect(1, h / 2 - 6, 5, 12, "grey", "outline", 1.5, 2),
                        S.rect(w - 6, h / 2 - 6, 5, 12, "grey", "outline", 1.5, 2)])


def toothbrush(w, h):
    """Held flat, the head at the left end with its bristles pointing down: they are what goes on the mouth."""
    return S.doc(w, h, [S.rect(w * 0.25, h / 2 - 3, w * 0.75 - 2, 6, "sky", "outline", 1.5, 3),
                        S.rect(2, h / 2 - 4, w * 0.3, 5, "blue", "outline", 1.2, 2),
                        S.rect(3, h / 2 + 1, w * 0.26, h / 2 - 3, "white", "outline", 1.2, 2)]
                 + [S.line(6 + k * 3, h / 2 + 2.5, 6 + k * 3, h - 3.5, "stone", 1) for k in range(int((w * 0.26 - 5) / 3))])


def glass(w, h, brush):
    body = []
    if brush:
        body += [S.rect(w / 2 - 2, 1, 4, h * 0.6, "sky", "outline", 1.2, 2), S.rect(w / 2 - 3, 1, 6, 8, "white", "outline", 1, 2)]
    body += [S.path("M2 %g L%g %g L%g %g L4 %g Z" % (h * 0.4, w - 2, h * 0.4, w - 4, h - 2, h - 2), "#cdeeff", "outline", 1.5, 0.9)]
    return S.doc(w, h, body)


def toiletpaper(w, h):
    return S.doc(w, h, [S.rect(2, h * 0.2, w - 12, h * 0.7, "white", "outline", 1.8, 6),
                        S.ellipse(w - 12, h * 0.55, 8, h * 0.35, "white", "outline", 1.8),
                        S.ellipse(w - 12, h * 0.55, 3, h * 0.14, "stone", None, 0),
                        S.rect(1, 1, w - 2, 4, "stone", "outline", 1.2, 2)])


def paper_sheet(w, h):
    return S.doc(w, h, [S.rect(2, 2, w - 4, h - 4, "white", "outline", 1.5, 2),
                        S.line(4, h / 2, w - 4, h / 2, "stone", 1, 0.8)])


def bubbles_bottle(w, h, open_):
    body = [S.rect(4, 12, w - 8, h - 14, "#c7a6ff", "outline", 2, 6),
            S.rect(w / 2 - 4, 6, 8, 8, "white", "outline", 1.5, 2),
            S.circle(w / 2, h * 0.65, 4, "white", None, 0, 0.6)]
    if open_:
        body += [S.circle(w / 2 + 5, 4, 3, "#dff3ff", "outline", 1, 0.9)]
    else:
        body.append(S.rect(w / 2 - 5, 2, 10, 6, "rose", "outline", 1.5, 2))
    return S.doc(w, h, body)


def bubble(w, h, n):
    r = w / 2 - 2
    tint = ["#ffffff", "#dff3ff", "#ffe0f0", "#e8ffe8", "#fff6c8"][(n - 1) % 5]
    return S.doc(w, h, [S.circle(w / 2, h / 2, r, tint, "#9fd0f0", 2, 0.45),
                        S.path("M%g %g a%g %g 0 0 1 %g %g" % (w * 0.25, h * 0.45, r * 0.6, r * 0.6, r * 0.5, -r * 0.45),
                               None, "white", 3, 0.9)])


def brush_shadow(w, h):
    return H.floor_shadow(w, h)


def main():
    S.write(D + "bth_mirror_mask.png", mirror_mask(64, 86), 64, 86)
    S.write(D + "bth_mirror_glass.png", mirror_glass(62, 78), 62, 78)
    S.write(D + "bth_shower.png", shower(53, 33), 53, 33)
    S.write(D + "bth_water.png", water(40, 82, 4), 160, 82)
    S.write(D + "bth_pulley_string.png", pulley_string(2, 61), 2, 61)
    S.write(D + "bth_pulley_handle.png", pulley_handle(24, 6), 24, 6)
    S.write(D + "bth_flies.png", flies(30, 38, 11), 330, 38)
    for n in (1, 2):
        S.write(D + "bth_toilet_smell%d.png" % n, smell(10, 43, n), 10, 43)
    S.write(D + "bth_toilet_brush.png", S.doc(16, 50, [S.rect(6.5, 2, 3, 30, "blue", "outline", 1, 1),
                                                         S.ellipse(8, 38, 6.5, 9, "white", "outline", 1.5)]), 16, 50)
    S.write(D + "bth_brush_shadow.png", brush_shadow(24, 8), 24, 8)
    S.write(D + "bth_sponge.png", sponge(45, 32), 45, 32)
    S.write(D + "bth_fur_brush.png", fur_brush(23, 51), 23, 51)
    S.write(D + "bth_fur_brush_hand.png", brush_in_hand(63, 44), 63, 44)
    S.write(D + "bth_towel.png", towel(48, 56, True), 48, 56)
    S.write(D + "bth_towel_hand.png", towel(34, 43, False), 34, 43)
    S.write(D + "bth_towel_hanger.png", towel_hanger(48, 21), 48, 21)
    S.write(D + "bth_toothbrush.png", toothbrush(68, 21), 68, 21)
    S.write(D + "bth_toothbrush_glass.png", glass(19, 36, True), 19, 36)
    S.write(D + "bth_toothbrush_glass_empty.png", glass(18, 36, False), 18, 36)
    S.write(D + "bth_toiletpaper.png", toiletpaper(35, 28), 35, 28)
    S.write(D + "bth_toiletpaper_sheet.png", paper_sheet(23, 20), 23, 20)
    S.write(D + "bth_toiletpaper_particle.png", paper_sheet(23, 20), 23, 20)
    for k in ("closed", "open"):
        S.write(D + "bth_bubbles_bottle_%s.png" % k, bubbles_bottle(24, 36, k == "open"), 24, 36)
    for n in range(1, 6):
        S.write(D + "bth_bubble_%d.png" % n, bubble(61, 61, n), 61, 61)


if __name__ == "__main__":
    main()
