"""Pictures of the card game: the evening meadow, its drifting clouds and fireflies, the card
faces from ace to king and the joker, the three card backs (each with the plate the draw pile's
count is printed on) and the card's shadow."""
import style as S
import _sky as SKY

F = "images/minigames/minigame_solitaire/"
CW, CH = 68, 100


def scenery():
    w, h = 704, 360
    body = [S.rect(0, 0, w, h, S.gradient("#5a62b8", "#f3a9c4"), None, 0, 0)] + SKY.sky_dots(w, h, 30, 2, "white", 0.45)
    body.append(S.circle(560, 70, 26, "lemon", "outline", S.LINE))
    body.append(S.path("M0 250 Q170 190 360 240 T704 225 V360 H0 Z", "#7fc98e", "outline", S.LINE))
    body.append(S.path("M0 290 Q200 250 420 290 T704 280 V360 H0 Z", "green", "outline", S.LINE))
    for i in range(14):
        x = 20 + i * 50
        body.append(S.circle(x, 315 + (i * 17) % 30, 3.5, ["pink", "lemon", "white"][i % 3], "outline", 1.2))
    S.write(F + "bg.png", S.doc(w, h, body), w, h)
    for k, (cw, ch, bumps) in enumerate([(193, 106, 4), (218, 121, 5), (78, 33, 3), (110, 47, 3)], start=1):
        S.write(F + "cloud%d.png" % k, S.doc(cw, ch, SKY.cloud(cw, ch, "white", "outline", 2.5, bumps)), cw, ch)
    S.write(F + "firefly.png", S.doc(25, 25, SKY.glow("sol_ff", 25, 25, "lemon", additive=True)), 25, 25)


def face(rank):
    body = [S.rect(1.5, 1.5, CW - 3, CH - 3, "paper", "outline", S.LINE, 8)]
    c = "rose" if rank in ("a", "3", "5", "7", "9", "q", "joker") else "navy"
    label = rank.upper() if rank != "joker" else ""
    if label:
        body.append(S.text(11, 19, label, 14 if len(label) < 2 else 12, c))
        body.append(S.group(S.text(0, 0, label, 14 if len(label) < 2 else 12, c),
                            "translate(%g %g) rotate(180)" % (CW - 11, CH - 19 + 8)))
    if rank in ("j", "q", "k", "joker"):
        pic = {"j": "CAT FACE", "q": "CROWN", "k": "CROWN", "joker": "TOP HAT"}[rank]
        body.append(S.rect(12, 24, CW - 24, CH - 48, "cream", c, 1.8, 6))
        body.append(S.fit(S.emoji(pic), 12, 24, CW - 24, CH - 48, 0.85))
        if rank == "q":
            body.append(S.circle(CW / 2, CH / 2 + 14, 4, "pink", "outline", 1.2))
        if rank == "joker":
            body.append(S.text(CW / 2, 20, "★", 16, "sun", stroke="outline", width=1))
            body.append(S.text(CW / 2, CH - 8, "★", 16, "sun", stroke="outline", width=1))
    else:
        body.append(S.text(CW / 2, CH / 2 + 12, label, 34 if len(label) < 2 else 28, c, stroke="white", width=0))
        n = 1 if rank == "a" else 2
        for i in range(n):
            y = CH / 2 + (-28 if i == 0 else 26) if n == 2 else CH / 2 + 28
            body.append(SKY.star(CW / 2, y, 6, "sun", "outline", 1.2))
    S.write(F + "card_%s.png" % rank, S.doc(CW, CH, body), CW, CH)


def backs():
    for k, (fill, dots) in enumerate([("sky", "blue"), ("pink", "rose"), ("mint", "green")], start=1):
        body = [S.rect(1.5, 1.5, CW - 3, CH - 3, "white", "outline", S.LINE, 8),
                S.rect(6, 6, CW - 12, CH - 12, fill, None, 0, 5)]
        for row in range(7):
            for col in range(4):
                x, y = 13 + col * 14 + (7 if row % 2 else 0), 14 + row * 12
                if x < CW - 8:
                    body.append(S.circle(x, y, 2.6, dots, None, 0, 0.8))
        # The plate the draw pile's count is printed on, in white, with a star above and below it.
        body.append(S.rect(7, CH / 2 - 17, CW - 14, 30, "outline", "white", 2, 8))
        body.append(SKY.star(CW / 2, 19, 6, "sun", "outline", 1.2))
        body.append(SKY.star(CW / 2, CH - 17, 6, "sun", "outline", 1.2))
        S.write(F + "card_bg%d.png" % k, S.doc(CW, CH, body), CW, CH)
    S.write(F + "card_shadow.png", S.doc(68, 110, S.rect(3, 8, 62, 98, "shadow", None, 0, 9, 0.18)), 68, 110)


scenery()
for r in ["a", "2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "joker"]:
    face(r)
backs()
