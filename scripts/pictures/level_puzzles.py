"""Pictures of simon says' ring of bulbs and of the shell game: its room and table, the box, the
box's shadow, the stink wisp and the poop's parts (the attachments of its skeleton: the pile for
the body, a buzzing fly for the head and for the tail, little feet for the arms)."""
import style as S
import _sky as SKY
import _ui as U

SIMON = "images/minigames/minigame_simon_says/"
SHUFFLE = "images/minigames/minigame_shuffle/"

# The bulbs round simon says' sign, from the frame's centre: a row of ten above and below and
# three up each side.
BULBS = [(-63 + 14 * k, -32) for k in range(10)] + [(-63 + 14 * k, 32) for k in range(10)]
BULBS += [(-66, -16), (-66, 0), (-66, 16), (66, -16), (66, 0), (66, 16)]


def bulbs():
    """Two frames of 140 x 72 side by side: every other bulb lit in frame 1, the rest in frame 2."""
    halo = SKY.radial("bulbhalo", [(0, "lemon", 0.9), (0.5, "sun", 0.45), (1, "sun", 0)])
    S._gradients.append("".join('<clipPath id="bulbs%d"><rect x="%d" y="0" width="140" height="72"/></clipPath>'
                                % (f, 140 * f) for f in (0, 1)))
    frames = []
    for frame in (0, 1):
        parts = []
        ox = 70 + 140 * frame
        for i, (x, y) in enumerate(BULBS):
            cx, cy = ox + x, 36 + y
            if (i + frame) % 2 == 0:
                parts += [S.circle(cx, cy, 7, halo, None, 0), S.circle(cx, cy, 4.2, "lemon", "outline", 1.2),
                          S.circle(cx - 1.3, cy - 1.3, 1.4, "white", None, 0)]
            else:
                parts.append(S.circle(cx, cy, 4.2, S.mix("wood_dark", "outline", 0.3), "outline", 1.2))
                parts.append(S.circle(cx - 1.3, cy - 1.3, 1.1, "white", None, 0, 0.35))
        # each frame keeps to its own columns, the glow of its edge bulbs too
        frames.append('<g clip-path="url(#bulbs%d)">%s</g>' % (frame, "".join(parts)))
    return S.doc(280, 72, frames)


def room(w=704, h=360):
    """The shell game's room: a striped wall with a panelled band low on it, and the wooden table
    top the boxes stand on from y 218 down."""
    top = 218
    parts = [S.rect(-2, -2, w + 4, top + 4, S.gradient("sky", S.lighter("sky", 0.45)), None, 0, 0)]
    for k in range(0, w, 64):
        parts.append(S.rect(k + 22, -2, 20, top + 2, "white", None, 0, 0, 0.22))
    # a panelled band low on the wall, seen between and under the boxes
    parts += [S.rect(-4, 150, w + 8, top - 150, S.mix("lilac", "white", 0.45), "outline", S.LINE, 0),
              S.rect(-4, 150, w + 8, 8, "white", "outline", S.LINE, 0)]
    for k in range(0, w, 88):
        parts.append(S.rect(k + 10, 168, 68, top - 180, None, S.mix("lilac", "outline", 0.25), 2, 6))
    # the table: its edge, its planks and a soft band of shade under the edge
    parts += [S.rect(-4, top, w + 8, h - top + 4, S.gradient("wood", "wood_dark"), None, 0, 0),
              S.rect(-4, top, w + 8, 10, S.lighter("wood", 0.25), "outline", S.LINE, 0),
              S.rect(-4, top + 10, w + 8, 8, "shadow", None, 0, 0, 0.15)]
    for k in range(1, 4):
        y = top + 10 + k * (h - top) / 4
        parts.append(S.line(-4, y, w + 4, y, S.darker("wood_dark", 0.1), 2, 0.5))
    for k in range(7):
        x = 60 + k * 101
        parts.append(S.path("M%g %g q20 -4 40 0" % (x, top + 40 + (k % 3) * 32), None, S.darker("wood", 0.15), 2, 0.6))
    return S.doc(w, h, parts)


def box(w=118, h=110):
    """An upside-down cardboard box: a wider rim at the bottom of the picture is its open side
    resting on the table, the closed top above with its tape."""
    card = S.mix("wood", "orange", 0.2)
    return S.doc(w, h, [
        S.rect(6, 6, w - 12, h - 20, card, "outline", S.LINE, 8),
        S.rect(6, 6, w - 12, 18, S.lighter(card, 0.2), "outline", S.LINE, 8),
        S.rect(w / 2 - 9, 6, 18, h - 20, S.lighter(card, 0.45), "outline", S.LINE * 0.6, 2),
        S.rect(2, h - 24, w - 4, 20, S.darker(card, 0.1), "outline", S.LINE, 6),
        S.text(32, 66, "?", 22, "white", stroke=S.darker(card, 0.35), width=2.5),
        S.text(88, 40, "?", 16, "white", stroke=S.darker(card, 0.35), width=2),
    ])


def stink(w=14, h=38):
    """The poop's stink wisp, a wavy green stroke that rises and fades (a particle)."""
    d = "M7 36 C1 30 13 24 7 18 S1 6 7 2"
    return S.doc(w, h, [S.path(d, None, "white", 5, 0.5), S.path(d, None, "#8fcf5a", 2.6, 0.95)])


BROWN, DARK = "#a0683a", "#7a4a26"


def poop_body(w=200, h=160):
    """The pile: three round tiers and a curled tip, a happy face on the middle tier."""
    parts = [S.ellipse(100, 128, 92, 28, BROWN, "outline", 6),
             S.ellipse(100, 96, 72, 26, BROWN, "outline", 6),
             S.ellipse(100, 66, 50, 22, BROWN, "outline", 6),
             S.path("M78 52 Q92 6 120 20 Q108 30 112 46 Z", BROWN, "outline", 6),
             S.path("M40 122 Q100 140 160 122", None, DARK, 4, 0.7),
             S.path("M58 92 Q100 106 142 92", None, DARK, 4, 0.7),
             S.ellipse(76, 64, 11, 8, "white", None, 0, 0.25)]
    for x in (80, 120):
        parts += [S.circle(x, 92, 10, "white", "outline", 3), S.circle(x + 2, 93, 5, "ink", None, 0),
                  S.circle(x + 4, 90, 2, "white", None, 0)]
    parts.append(S.path("M88 112 Q100 122 112 112", None, "outline", 4))
    return S.doc(w, h, parts)


def fly(w, h, r, at=0.5):
    """A small round fly of radius r with see-through wings, `at` of the way along its picture."""
    cx, cy = w * at, h / 2 + r * 0.4
    return S.doc(w, h, [
        S.ellipse(cx - r * 0.7, cy - r * 1.1, r * 0.8, r * 1.2, "white", "outline", 3, 0.75),
        S.ellipse(cx + r * 0.7, cy - r * 1.1, r * 0.8, r * 1.2, "white", "outline", 3, 0.75),
        S.circle(cx, cy, r, "#4a4a5a", "outline", 3),
        S.circle(cx + r * 0.45, cy - r * 0.2, r * 0.35, "#f06060", None, 0),
        S.circle(cx + r * 0.55, cy - r * 0.3, r * 0.12, "white", None, 0)])


def foot(w, h, turn):
    """A stubby foot at the far end of its bone (the picture's right), the near end hidden under
    the pile; `turn` undoes the bone's own turn, so the foot stands flat."""
    cx, cy = w * 0.78, h * 0.5
    sole = S.group(S.ellipse(0, 0, 17, 10, BROWN, "outline", 4), "translate(%g %g) rotate(%g)" % (cx, cy, turn))
    return S.doc(w, h, [S.rect(w * 0.5, h * 0.32, w * 0.25, h * 0.36, BROWN, "outline", 4, h * 0.18), sole])


def main():
    S.write(SIMON + "lights_lights.png", bulbs(), 280, 72)
    # The room is drawn by the game at 704 x 360 from a picture of half that size.
    S.write(SHUFFLE + "sh_bg.png", room(), 352, 180)
    S.write(SHUFFLE + "sh_box.png", box(), 118, 110)
    S.write(SHUFFLE + "sh_shadow.png", S.doc(118, 27, U.soft_shadow(59, 13.5, 57, 12.5, 0.45)), 118, 27)
    S.write(SHUFFLE + "sh_poop_stink.png", stink(), 28, 76)
    # The skeleton's attachments are drawn at twice their pictures' sizes.
    S.write(SHUFFLE + "poop/body.png", poop_body(), 100, 80)
    S.write(SHUFFLE + "poop/head.png", fly(140, 140, 22), 70, 70)
    S.write(SHUFFLE + "poop/arm1.png", foot(80, 32, 70), 40, 16)
    S.write(SHUFFLE + "poop/arm2.png", foot(80, 30, 110), 40, 15)
    S.write(SHUFFLE + "poop/tail.png", fly(90, 30, 8, 0.8), 45, 15)


if __name__ == "__main__":
    main()
