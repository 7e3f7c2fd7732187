"""The grown-ups' gate: its panel, the keypad's keys and their number labels, Continue, Cancel and
the close button. The panel is drawn around the places the gate's code puts things at: the
heading on a violet band at the top, the sum in a white slot under it, the keypad, the two
buttons along the bottom (the close button stands on its top-right corner)."""
import style as S
import _ui as U

F = "images/parental_gate/"
W, H = 183, 265
BAND = "violet"  # flat, so the heading's white letters read on it


def panel():
    lw = S.LINE * 1.3
    body = [S.rect(lw / 2, lw / 2, W - lw, H - lw, "cream", "outline", lw, S.RADIUS),
            # The band behind "FOR PARENTS": square along its lower edge, rounded with the panel above.
            S.path("M%g %g H%g V%g A%g %g 0 0 0 %g %g H%g A%g %g 0 0 0 %g %g Z"
                   % (lw, 46, W - lw, S.RADIUS, S.RADIUS - lw, S.RADIUS - lw, W - S.RADIUS, lw, S.RADIUS,
                      S.RADIUS - lw, S.RADIUS - lw, lw, S.RADIUS), BAND, None, 0),
            S.line(lw, 46, W - lw, 46, "outline", S.LINE * 0.7),
            # The slot the sum and the typed answer stand in.
            S.rect(9, 49, W - 18, 29, "white", "outline", S.LINE * 0.7, 10),
            # The tray under the keypad.
            S.rect(4, 83, W - 8, 131, S.darker("cream", 0.05), None, 0, 10)]
    S.write(F + "bg.png", S.doc(W, H, body), W, H)


def keys():
    w, h = 58, 30
    S.write(F + "button_inactive.png", U.rounded_button(w, h, "paper", r=9), w, h)
    S.write(F + "button_active.png", U.rounded_button(w, h, "sun", touch=True, r=9), w, h)
    S.write(F + "button_back.png", U.rounded_button(w, h, "pink", r=9), w, h)
    # The labels lie over the key's face (its lip is at the bottom).
    face = h - max(2.5, h * 0.09) - S.LINE
    cy = S.LINE / 2 + face / 2
    # librsvg places a text by its baseline whatever its dominant-baseline says: a digit's middle
    # stands 0.375 of the size above it.
    size = 19
    for d in range(10):
        S.write(F + "%d.png" % d, S.doc(w, h, S.text(w / 2, cy + size * 0.375, str(d), size, "ink")), w, h)
    back = [S.polygon([(18, cy), (25, cy - 7), (41, cy - 7), (41, cy + 7), (25, cy + 7)], "white", "outline", 2),
            S.line(29, cy - 3.5, 36, cy + 3.5, "ink", 2.2), S.line(36, cy - 3.5, 29, cy + 3.5, "ink", 2.2)]
    S.write(F + "back.png", S.doc(w, h, back), w, h)


def buttons():
    tick = S.path("M9 19 L15 26 L28 10", None, "white", 6)
    cross = S.group([S.line(11, 11, 25, 25, "white", 5.5), S.line(25, 11, 11, 25, "white", 5.5)])
    S.write(F + "continue.png", U.rounded_button(85, 30, "green", tick, r=11), 85, 30)
    S.write(F + "cancel.png", U.rounded_button(85, 30, "red", cross, r=11), 85, 30)
    S.write(F + "cancel_big.png", U.round_button(41, "red", cross, False, 0.55), 41, 41)


panel()
keys()
buttons()
