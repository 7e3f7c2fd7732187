"""The bedroom's own objects: the clothes bag in its colours, the books, the
lamp's glow, the room lit only by the lamp, and the sleeping pet's "z"."""
# inputs: scripts/pictures/homekit.py
import style as S
import homekit as H

D = "images/home/bedroom/"
LAMP = (295, 158)  # where the bedside lamp shines, in the room's points


def bag(w, h, c):
    """A shopping bag of clothes with a shirt peeking out."""
    return S.doc(w, h, [S.path("M%g 18 q0 -16 %g -16 q%g 0 %g 16" % (w * 0.3, w * 0.2, w * 0.2, w * 0.2), None, "outline", 3),
                        S.rect(w * 0.5, 8, 18, 18, "sky", "outline", 1.5, 3),
                        S.path("M6 18 L%g 18 L%g %g L4 %g Z" % (w - 6, w - 3, h - 2, h - 2), c, "outline", 2),
                        H.star(w / 2, h * 0.6, 10, "white", None, 0.8)])


def books(w, h):
    return S.doc(w, h, [S.rect(2, h - 7, w - 4, 6, "red", "outline", 1.2, 1.5),
                        S.rect(4, h - 12, w - 10, 5.5, "blue", "outline", 1.2, 1.5),
                        S.rect(3, 1.5, w - 8, 5.5, "sun", "outline", 1.2, 1.5)])


def glow(w, h, alpha=0.85):
    g = ('<radialGradient id="lamp"><stop offset="0" stop-color="#fff2b0" stop-opacity="%g"/>'
         '<stop offset="1" stop-color="#fff2b0" stop-opacity="0"/></radialGradient>' % alpha)
    return S.doc(w, h, [g, S.circle(w / 2, h / 2, w / 2, "url(#lamp)", None, 0)])


def lamp_dark(w, h):
    """Night with the lamp on: dark, with a warm clearing round the lamp."""
    g = ('<radialGradient id="d" cx="%g" cy="%g" r="180" gradientUnits="userSpaceOnUse">'
         '<stop offset="0" stop-color="#1a1030" stop-opacity="0"/>'
         '<stop offset="0.3" stop-color="#1a1030" stop-opacity="0.15"/>'
         '<stop offset="1" stop-color="#0d0a1a" stop-opacity="0.6"/></radialGradient>' % LAMP)
    return S.doc(w, h, [g, S.rect(0, 0, w, h, "url(#d)", None, 0, 0)])


def zzz(w, h):
    return S.doc(w, h, [S.text(w / 2, h / 2, "z", h * 0.9, "white", stroke="outline", width=2)])


def main():
    for n in (1, 3, 5, 7):
        S.write(D + "bdr_bag%d.png" % n, bag(69, 75, ["pink", "sky", "mint", "sun"][(n - 1) // 2]), 69, 75)
    S.write(D + "bdr_bag_shadow.png", H.floor_shadow(70, 21), 70, 21)
    S.write(D + "bdr_books.png", books(34, 17), 34, 17)
    S.write(D + "bdr_lamp_shine.png", glow(55, 55), 55, 55)
    S.write(D + "bdr_darkness.png", lamp_dark(480, 320), 480, 320)
    S.write(D + "bdr_sleeping_particle.png", zzz(18, 25), 18, 25)


if __name__ == "__main__":
    main()
