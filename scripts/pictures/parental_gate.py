"""The grown-ups' gate: its panel, the keypad's keys and their number labels, Continue, Cancel and
the close button. The panel is drawn around the places the gate's code puts things at: the
heading on a violet band at the top, the sum in a white slot under it, the keypad, the two
buttons along the bottom (the close button stands on its top-right corner), and the padlock
rocking on the band.
# inputs: assets/images/parental_gate/age_gate.json"""
import math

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


def padlock_sheet():
    # The padlock on the band, rocking one way and back over the frames the sheet's table lays out.
    sheet = S.load_json(F + "age_gate.json")["sheet"]
    frames = sheet["frames"]
    body = []
    for k, f in enumerate(frames):
        angle = 12 * math.sin(k / len(frames) * 2 * math.pi)
        lock = [S.path("M 7 11 V 8 A 5 5 0 0 1 17 8 V 11", None, "outline", 4.2),
                S.path("M 7 11 V 8 A 5 5 0 0 1 17 8 V 11", None, "stone", 2),
                S.rect(4, 10.5, 16, 11.5, "sun", "outline", 2, 3.5), S.circle(12, 15.5, 1.8, "outline", None, 0),
                S.rect(11.3, 16, 1.4, 3.2, "outline", None, 0, 0.7)]
        body.append(S.group(lock, "translate(%g %g) scale(%g %g) rotate(%.2f 12 20)"
                            % (f["x"], f["y"], f["width"] / 24.0, f["height"] / 24.0, angle)))
    w, h = sheet["sheetContentWidth"], sheet["sheetContentHeight"]
    S.write(F + "age_gate.png", S.doc(w, h, body), w, h)


panel()
keys()
buttons()
padlock_sheet()
