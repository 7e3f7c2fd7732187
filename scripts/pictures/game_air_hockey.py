"""Pictures of air hockey, a glowing rink at night: the purple ice, the centre circle and the
goal areas, the walls' parts (the soft glow, the coloured core and the white line on top, each
with its rounded end, all white where the game tints them to a player's colour), the mask that
trims a joint's glow, the puck, the six cat strikers, the score digits 0 to 7 (a glow the game
tints and a white face) and the sparks in each player's colour."""
import style as S

F = "images/minigames/minigame_air_hockey/"
# The players' colours in the order of their strikers and sparks (1-3 pink, 4-6 blue, ...).
STRIKERS = {1: "#ff0026", 2: "#872bff", 3: "#21ff2c", 4: "#ff00a2", 5: "#ff7700", 6: "#00a9ff"}
SPARKS = ["#ff00a2", "#00a9ff", "#872bff", "#ff7700", "#ff0026", "#21ff2c"]
GLOW_W, CORE_W, END, GLOW_END = 56.25, 10.6875, 9, 20.7


def soft(gid, c, inner=0.0, a=1.0):
    S._gradients.append('<radialGradient id="%s"><stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                        '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (gid, inner, c, a, c))
    return "url(#%s)" % gid


def rink():
    w, h = 480, 320
    S.write(F + "hockey_bg_purple.png", S.doc(w, h, [S.rect(0, 0, w, h, S.gradient("#5a3a9a", "#3a2670"), None, 0, 0, 0.8)] +
                                          [S.circle((k * 97) % w, (k * 61) % h, 1.2, "white", None, 0, 0.15) for k in range(40)]),
            w, h)
    # Laid over the rink's lines, so it lets them show through.
    # The centre line and circle, lying along the image (the game turns it upright).
    w, h = 360, 119
    S.write(F + "hockey_middle.png", S.doc(w, h, [S.line(0, h / 2, w, h / 2, "#b79cff", 3, 0.6),
                                                  S.circle(w / 2, h / 2, 52, None, "#b79cff", 3, 0.6),
                                                  S.circle(w / 2, h / 2, 6, "#b79cff", None, 0, 0.6)]), w, h)
    w, h = 119, 62
    S.write(F + "hockey_field_edge.png", S.doc(w, h, [S.path("M4 %g A55.5 55.5 0 0 1 %g %g" % (h, w - 4, h), None, "#b79cff", 3, 0.6)]),
            w, h)


def walls():
    g = ('<linearGradient id="wallglow" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
         '<stop offset="0.5" stop-color="#fff" stop-opacity="0.7"/><stop offset="0.8" stop-color="#fff" stop-opacity="0.35"/><stop offset="1" stop-color="#fff" stop-opacity="0"/>'
         '</linearGradient>')
    S._gradients.append(g)
    gw = round(GLOW_W)
    S.write(F + "hockey_line_back_square.png", S.doc(gw, 64, S.rect(0, 0, gw, 64, "url(#wallglow)", None, 0, 0)), gw, 64)
    # The glow's end: the same band fading out towards the top (the end's anchor is its bottom).
    eh = round(GLOW_END)
    S._gradients.append(g)
    S._gradients.append('<linearGradient id="wallfade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" '
                        'stop-opacity="0"/><stop offset="1" stop-color="#fff" stop-opacity="1"/></linearGradient>'
                        '<mask id="endfade"><rect width="%d" height="%d" fill="url(#wallfade)"/></mask>' % (gw, eh))
    S.write(F + "hockey_line_back_edge_square.png", S.doc(gw, eh, '<g mask="url(#endfade)">%s</g>'
                                                          % S.rect(0, 0, gw, eh, "url(#wallglow)", None, 0, 0)), gw, eh)
    cw = 11
    S.write(F + "hockey_line_middle.png", S.doc(cw, 64, S.rect(0, 0, cw, 64, "#ffffff", None, 0, 0)), cw, 64)
    S.write(F + "hockey_line_middle_edge.png", S.doc(cw, END, S.path("M0 %g L0 %g A5.5 5.5 0 0 1 %g %g L%g %g Z"
                                                                     % (END, 5.5, cw, 5.5, cw, END), "#ffffff", None, 0)), cw, END)
    S.write(F + "hockey_line_front.png", S.doc(cw, 64, S.rect(3.5, 0, 4, 64, "#ffffff", None, 0, 0, 0.9)), cw, 64)
    S.write(F + "hockey_line_front_edge.png", S.doc(cw, END, S.path("M3.5 %g L3.5 3 A2 2 0 0 1 7.5 3 L7.5 %g Z" % (END, END),
                                                                    "#ffffff", None, 0, 0.9)), cw, END)
    # A joint's glow end is cut away so the next wall's glow does not double it.
    for scale, suffix in ((1, ""), (2, "-hd")):
        mw, mh = 64, 28
        S.write(F + "hockey_line_front_edge_mask%s.png" % suffix,
                S.doc(mw, mh, [S.rect(0, 0, mw, mh, "#000000", None, 0, 0), S.rect(4, 4, mw - 8, mh / 2 - 4, "#ffffff", None, 0, 0)]),
                mw * scale, mh * scale, hd=False)


def puck():
    s = 48
    S.write(F + "puck.png", S.doc(s, s, [S.circle(24, 24, 22, "#f4f0ff", "outline", 2.4), S.circle(24, 24, 15, None, "#c7b8ef", 2.4),
                                         S.ellipse(18, 15, 7, 3.5, "white", None, 0, 0.9)]), s, s)


def strikers():
    w, h = 102, 94
    for k, c in STRIKERS.items():
        cx, cy = w / 2, h / 2 + 4
        body = [S.circle(cx, cy, 46, soft("sg%d" % k, c, 0.7, 0.5), None, 0),
                S.polygon([(cx - 34, cy - 20), (cx - 30, cy - 46), (cx - 10, cy - 34)], c, "outline", 2.4),
                S.polygon([(cx + 34, cy - 20), (cx + 30, cy - 46), (cx + 10, cy - 34)], c, "outline", 2.4),
                S.circle(cx, cy, 36, c, "outline", 2.6), S.circle(cx, cy, 24, S.lighter(c, 0.3), "outline", 2),
                S.circle(cx - 8, cy - 4, 3.2, "ink", None, 0), S.circle(cx + 8, cy - 4, 3.2, "ink", None, 0),
                S.path("M%g %g L%g %g L%g %g Z" % (cx - 3, cy + 4, cx + 3, cy + 4, cx, cy + 7), "pink", "outline", 1.2),
                S.ellipse(cx - 12, cy - 18, 10, 5, "white", None, 0, 0.45)]
        S.write(F + "hockey_player%d.png" % k, S.doc(w, h, body), w, h)


DIGITS = {  # strokes of a rounded seven-segment digit in a 34 x 40 box
    0: "M17 8 Q24 8 24 20 Q24 32 17 32 Q10 32 10 20 Q10 8 17 8 Z", 1: "M13 11 L18 8 V32", 2: "M10 10 Q17 4 24 10 Q26 16 10 32 H25", 3: "M10 8 H24 L16 18 Q26 19 24 28 Q17 36 10 30",
    4: "M21 32 V8 L9 24 H26", 5: "M24 8 H11 L10 18 Q24 14 24 25 Q22 34 10 30", 6: "M23 8 Q10 12 10 25 Q11 33 17 33 Q24 33 24 25 Q23 18 11 21",
    7: "M9 8 H25 L14 32"}


def digits():
    for n, d in DIGITS.items():
        S.write(F + "%d_back.png" % n, S.doc(34, 40, [S.path(d, None, "#ffffff", 9, 0.45), S.path(d, None, "#ffffff", 6, 0.8)]), 34, 40)
        S.write(F + "%d_front.png" % n, S.doc(35, 40, S.group(S.path(d, None, "#ffffff", 2.6), "translate(0.5 0)")), 35, 40)


def sparks():
    import math
    for i, c in enumerate(SPARKS):
        base = i * 3
        S.write(F + "hockey_particle_%d.png" % (base + 1), S.doc(40, 40, S.circle(20, 20, 20, soft("p%da" % i, c, 0.2), None, 0)), 40, 40)
        pts = [(20 + (17 if k % 2 == 0 else 6) * math.cos(-math.pi / 2 + k * math.pi / 4),
                20 + (17 if k % 2 == 0 else 6) * math.sin(-math.pi / 2 + k * math.pi / 4)) for k in range(8)]
        S.write(F + "hockey_particle_%d.png" % (base + 2), S.doc(40, 40, [S.circle(20, 20, 18, soft("p%db" % i, c, 0.0, 0.6), None, 0),
                                                                           S.polygon(pts, S.lighter(c, 0.5), None, 0)]), 40, 40)
        S.write(F + "hockey_particle_%d.png" % (base + 3), S.doc(40, 40, [S.circle(20, 20, 15, None, c, 4, 0.8),
                                                                           S.circle(20, 20, 15, None, "#ffffff", 1.5, 0.8)]), 40, 40)
    S.write(F + "hockey_particle_ball.png", S.doc(20, 20, S.circle(10, 10, 10, soft("pball", "#ffffff", 0.2), None, 0)), 20, 20)


rink()
walls()
puck()
strikers()
digits()
sparks()
