"""Basketball clips: picking the ball up, holding, dribbling, throwing,
putting it down and walking with it."""

from cliplib import (Clip, finish, split_ease, spin_ease, EASE, FAST, SCURVE, EASEIN, EASEIN_HARD, GENTLE, BALL_ARC, S)

FAM = "basketball"

HOLD_ARM = -53.92       # arm1 in the holding pose
HOLD_ARM_Y = -5.88      # its offset there
HOLD_TAIL = -4.24
ARM_UP = -113.13
REST_SPOT = (-224.8, -152.42)
HAND = (9.79, -70.84)
FLOOR = (9.79, HAND[1] - 97)   # lowest point of a dribble under the hand


def basketball_look(c, head=None, twin=False, eyes=None, mouth="mouth_smile"):
    c.att("ball", [(0, "basketball")])
    c.uses_props.add("ball")
    if head is None:
        head = [(0, 0, EASE), (c.dur / 2, -4 if twin else 3, EASE), (c.dur, 0)]
    return finish(c, head=head, eyes=eyes, mouth=mouth)


def hold_pose(c, tail=True):
    c.rot("arm1", [(0, HOLD_ARM)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y)])
    c.sc("arm1", [(0, 1, 1)])
    if tail:
        c.hold("tail", angle=HOLD_TAIL)


def ball_at(c, spot):
    c.hold("ball", xy=spot)


def c_walk(side):
    c = Clip(f"basketball-walk-{side}", 305, FAM)
    arm = [(0, 0, S), (0.0667, 0, EASE), (0.5333, 16, EASE), (1.3333, HOLD_ARM, EASEIN), (1.5333, -30, FAST),
           (2.0, 80, FAST)]
    lows = [2.2 + 0.5333 * k for k in range(14)]
    ball = [(0, REST_SPOT, S), (0.6667, REST_SPOT, BALL_ARC), (1.3333, HAND, S), (2.0, HAND, FAST)]
    for i, lo in enumerate(lows):
        arm.append((lo, 10, FAST))
        ball.append((lo + 0.1, FLOOR, FAST))
        if i + 1 < len(lows):
            arm.append((lo + 0.3333, 80, FAST))
            ball.append((lo + 0.3333, HAND, FAST))
    arm += [(9.5, HOLD_ARM, S), (10.1667, HOLD_ARM)]
    ball += [(9.5, HAND, S), (10.1667, HAND)]
    c.rot("arm1", arm)
    y = HOLD_ARM_Y
    tr = [(0, 0, 0), (0.9, 0, y, S), (1.7667, 0, y, EASE), (1.9333, 0, 0, S)]
    if side == "l":
        tr.append((2.0, 0, 0, S))
    tr += [(9.4333, 0, 0), (9.5, 0, y, S)]
    if side == "l":
        tr.append((9.5667, 0, y, S))
    tr.append((10.1667, 0, y))
    c.tr("arm1", tr)
    c.sc("arm1", [(0, 1, 1)])
    c.trk("ball", ball)
    c.rot("tail", [(0, 0, S), (0.2667, 0, EASE), (0.6667, HOLD_TAIL, S), (10.1667, HOLD_TAIL)])
    c.rest("body")
    # Steps: the legs swing in turn while the pet walks, the far leg first
    # for the walk to the left.
    a, b = ("leg1", "leg2") if side == "r" else ("leg2", "leg1")
    for leg, phase in ((a, 0.0), (b, 0.5333)):
        keys = [(0, 0, S), (2.0 + phase, 0, EASE)]
        t = 2.0 + phase
        while t + 1.0667 < 9.4:
            keys += [(t + 0.2667, 12, EASE), (t + 0.5333, 0, EASE)]
            t += 1.0667
        keys.append((10.1667, 0))
        c.rot(leg, keys)
    for lo in lows:
        c.event(lo + 0.1, "b_ball_bounce")
    turn = 6 if side == "l" else -6
    return basketball_look(c, head=[(0, 0, S), (1.9333, 0, EASE), (2.2, turn, S), (9.4333, turn, EASE),
                                    (9.5, 0, S), (10.1667, 0)])


def c_b1():
    c = Clip("basketball1", 10, FAM)
    c.rot("arm1", [(0, 0), (0.3333, ARM_UP)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("tail", "body", "whiskers2", "snout")
    ball_at(c, REST_SPOT)
    return basketball_look(c)


def c_b2():
    c = Clip("basketball2", 68, FAM)
    swings = [(0, ARM_UP), (0.3, -78), (0.6, -124), (0.9, -78), (1.2, -124), (1.5, -78), (1.8, -124),
              (2.0667, -96), (2.2667, ARM_UP)]
    c.rot("arm1", [(t, a, GENTLE) for t, a in swings[:-1]] + [swings[-1]])
    c.rot("tail", [(t, a, GENTLE) for t, a in
                   [(0, 0), (0.3, -18), (0.6, 0), (0.9, -18), (1.2, 0), (1.5, -18), (1.8, 0), (2.0667, -12)]]
          + [(2.2667, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body", "whiskers2")
    # The ball hops from where it lay onto the raised paw and spins there.
    c.trk("ball", [(0, REST_SPOT, S), (0.3, REST_SPOT, FAST), (0.6, (0, 0), S), (2.2667, (0, 0))])
    spin = [(0, 0, S), (0.6, 0)]
    t, a = 0.6, 0
    while t + 0.1 < 2.2:
        t, a = t + 0.1, a - 120
        spin.append((t, a))
    # Whole turns only, so the ball sits as the next clip takes it.
    spin[-1] = (spin[-1][0], spin[-1][1], S)
    spin.append((2.2667, a))
    c.rot("ball", spin)
    c.sc("ball", [(0, 1, 1)])
    c.event(0.6, "ball_spin")
    return basketball_look(c)


def c_b3():
    c = Clip("basketball3", 10, FAM)
    c.rot("arm1", [(0, ARM_UP, EASEIN), (0.3333, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("tail", "body", "whiskers2", "snout")
    c.trk("ball", [(0, (0, 0), SCURVE), (0.3333, REST_SPOT)])
    c.rot("ball", [(0, 0)])
    c.sc("ball", [(0, 1, 1)])
    return basketball_look(c)


def c_b4(name, twin=False):
    c = Clip(name, 40, FAM)
    c.rot("arm1", [(0, 0, S), (0.0667, 0, EASE), (0.5333, 16, EASE), (1.3333, HOLD_ARM)])
    c.tr("arm1", [(0, 0, 0, EASE), (0.9, 0, HOLD_ARM_Y, S), (1.3333, 0, HOLD_ARM_Y)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, S), (0.2667, 0, EASE), (0.6667, HOLD_TAIL, S), (1.3333, HOLD_TAIL)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body")
    c.trk("ball", [(0, REST_SPOT, S), (0.6667, REST_SPOT, BALL_ARC), (1.3333, HAND)])
    c.rot("ball", [(0, 0)])
    c.sc("ball", [(0, 1, 1)])
    return basketball_look(c, twin=twin)


def c_b5(name, twin=False):
    c = Clip(name, 30, FAM)
    hold_pose(c, tail=False)
    up = (HAND[0], HAND[1] + 10)
    c.trk("ball", [(0, HAND, FAST), (0.1, up, FAST), (0.2667, FLOOR, FAST), (0.5, HAND, FAST),
                   (0.6, up, FAST), (0.7667, FLOOR, FAST), (1.0, HAND)])
    squash = [(0, 1, 1, S)]
    if twin:
        squash.append((0.1, 1, 1, S))
    squash += [(0.2, 1, 1, FAST), (0.2667, 1, 0.95, FAST), (0.3333, 1, 1, S), (0.7, 1, 1, FAST),
               (0.7667, 1, 0.95, FAST), (0.8333, 1, 1, S), (1.0, 1, 1)]
    c.sc("ball", squash)
    c.rot("ball", [(0, 0)])
    dip = SCURVE if twin else EASEIN
    c.rot("tail", [(0, HOLD_TAIL, dip), (0.2667, -7, dip), (0.5, HOLD_TAIL, dip), (0.7667, -7, dip),
                   (1.0, HOLD_TAIL)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body")
    c.event(0.2667, "b_ball_bounce")
    c.event(0.7667, "b_ball_bounce")
    return basketball_look(c, twin=twin,
                           eyes=[(0, None)] if not twin else [(0, None), (0.5, "eyelids_closed"), (0.6, None)])


def c_b6(name, twin=False):
    c = Clip(name, 54, FAM)
    c.rot("arm1", [(0, HOLD_ARM, FAST), (0.5, 90, FAST), (0.9, HOLD_ARM, FAST), (1.4, 90, FAST), (1.8, HOLD_ARM)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, HOLD_TAIL, EASE), (0.2, -7, EASE), (0.4667, HOLD_TAIL, EASE), (0.6667, -7, EASE),
                   (0.9, HOLD_TAIL, EASE), (1.1, -7, EASE), (1.3333, HOLD_TAIL, EASE), (1.5333, -7, EASE),
                   (1.8, HOLD_TAIL)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rot("body", [(0, 0, EASE), (0.5, 2, EASE), (0.9, 0, EASE), (1.4, 2, EASE), (1.8, 0)])
    high = (70, 40)
    c.trk("ball", [(0, HAND, FAST), (0.5, high, FAST), (0.9, HAND, FAST), (1.4, high, FAST), (1.8, HAND)])
    c.rot("ball", [(0, 0)])
    c.sc("ball", [(0, 1, 1)])
    if twin:
        c.event(0.5, "excited")
    else:
        c.event(0.5, "ball_trick")
    return basketball_look(c, twin=twin)


def c_b7(name, twin=False):
    c = Clip(name, 36, FAM)
    c.rot("arm1", [(0, HOLD_ARM, FAST), (0.4333, 63, FAST), (0.8333, -84, EASEIN_HARD), (1.0, 11, FAST),
                   (1.2, HOLD_ARM)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, HOLD_TAIL, SCURVE), (0.3, 21, SCURVE), (0.6667, HOLD_TAIL, SCURVE), (1.0, -11, SCURVE),
                   (1.2, HOLD_TAIL)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body")
    c.trk("ball", [(0, HAND, FAST), (0.4333, (30, 150), EASEIN), (0.8333, HAND, S), (1.2, HAND)])
    c.rot("ball", [(0, 0, S), (0.0667, 0, EASE), (0.4333, -170, EASE), (0.8333, 0, S), (1.2, 0)])
    c.sc("ball", [(0, 1, 1)])
    c.event(0.0667, "ball_trick")
    if twin:
        c.event(0.8333, "excited")
    return basketball_look(c, twin=twin)


def c_b8(name, twin=False):
    c = Clip(name, 83, FAM)
    c.rot("arm1", [(0, HOLD_ARM, EASE), (0.2, 0, S), (0.5333, 0), (0.9333, 36, SCURVE), (2.1667, 0, EASE),
                   (2.3, -11, EASE), (2.7667, HOLD_ARM)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y, EASE), (0.2, 0, 0, S), (2.3, 0, 0, EASE), (2.7667, 0, HOLD_ARM_Y)])
    c.sc("arm1", [(0, 1, 1)])
    c.hold("tail", angle=HOLD_TAIL)
    c.rest("body")
    c.trk("ball", [(0, HAND, FAST), (0.4, FLOOR, FAST), (0.9333, (9.79, -40), EASE), (1.5, FLOOR, FAST),
                   (2.3, (9.79, -110), EASE), (2.7667, HAND)])
    c.rot("ball", [(0, 0)])
    c.sc("ball", [(0, 1, 1)])
    c.event(0.4, "b_ball_bounce")
    c.event(1.5, "b_ball_bounce")
    return basketball_look(c, twin=twin)


def c_b9(name, twin=False):
    c = Clip(name, 45, FAM)
    c.trk("ball", [(0, HAND), (0.2, (HAND[0], HAND[1] + 131)), (0.7333, (-371, -60)), (0.9333, (-435, 36)),
                   (1.2, (-201, 37)), (1.5, HAND)])
    # More than a whole turn each way: keys close enough that every step
    # turns the way the ball flies.
    out = spin_ease(0.2, 0, 0.7333, 585, GENTLE)
    back = spin_ease(0.9333, 585, 1.5, 0, GENTLE)
    spin = [(0, 0, S)] + out[:-1] + [(0.7333, out[-1][1], S)] + back
    c.rot("ball", spin)
    # The ball keeps its full size from one key at the start.
    c.raw("ball", "scale", [(0, (1, 1))])
    c.rot("arm1", [(0, HOLD_ARM, S), (0.7333, HOLD_ARM), (0.9333, -108), (1.5, HOLD_ARM)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("body", [(0, 0), (0.2, 4, S), (0.6667, 4), (0.9333, -3), (1.5, 0)])
    c.tr("body", [(0, 0, 0)])
    c.sc("body", [(0, 1, 1)])
    c.rot("tail", [(0, HOLD_TAIL), (0.2, -11, S), (0.6667, -11), (0.9333, 1), (1.5, HOLD_TAIL)])
    c.tr("tail", [(0, 0, 0), (0.2, -10, 4, S), (0.6667, -10, 4), (0.9333, 12, 6), (1.5, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.event(0.2, "ball_spin")
    return basketball_look(c, twin=twin, head=[(0, 0), (0.2, 6, S), (0.6667, 6), (0.9333, -4 if twin else -2),
                                                (1.5, 0)])


def c_b10(name, hand=False, calm=False):
    c = Clip(name, 45, FAM)
    c.rot("arm1", [(0, 0), (0.2, -86), (0.4333, -70), (0.7333, -107), (1.0333, -70), (1.2667, -107), (1.5, 0)])
    c.rot("tail", [(0, 0), (0.2, -16, S), (1.2667, -16), (1.5, 0)])
    w0 = -1 if hand else 0
    c.rot("whiskers2", [(0, w0, EASE if hand else FAST), (0.2, 1.35, EASE), (0.4333, -0.51, EASE),
                        (0.7333, 1.35, EASE), (1.0333, -0.51, EASE), (1.2667, 1.35, EASE), (1.5, w0)])
    for b in ("arm1", "tail", "whiskers2"):
        c.tr(b, [(0, 0, 0)])
        c.sc(b, [(0, 1, 1)])
    c.rest("body")
    ball_at(c, HAND if hand else REST_SPOT)
    # The two pairs show the same motion; the second pair talks and blinks.
    if calm:
        c.event(0.2, "ball_trick")
        eyes = [(0, None), (0.7333, "eyelids_closed"), (0.8333, None)]
    else:
        eyes = [(0, None)]
    return basketball_look(c, eyes=eyes)


def c_b12():
    c = Clip("basketball12", 120, FAM)
    c.rot("arm1", [(0, HOLD_ARM, FAST), (0.5, 72, FAST), (0.6667, 51, FAST), (0.8333, 72, FAST), (1.0, 51, FAST),
                   (1.1667, 72, SCURVE), (1.3333, -30, EASEIN_HARD), (2.0667, 137, FAST), (2.7667, 0, S),
                   (4.0, 0)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y, S), (1.1667, 0, HOLD_ARM_Y, SCURVE), (1.8333, 0, 0, S), (4.0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, HOLD_TAIL, FAST), (0.5, -16, FAST), (0.6667, -12, FAST), (0.8333, -16, FAST),
                   (1.0, -12, FAST), (1.1667, -16, SCURVE), (1.8333, 0, S), (2.0667, 0, FAST), (2.2333, -15, EASE),
                   (2.5333, 0, S), (4.0, 0)])
    c.tr("tail", [(0, 0, 0, FAST), (0.5, 0, 20, S), (1.1667, 0, 20, SCURVE), (1.8333, 0, 0, S), (4.0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rot("body", [(0, 0, EASE), (0.5, 2, S), (1.1667, 2, EASE), (1.8333, 0, S), (4.0, 0)])
    c.trk("ball", [(0, HAND, FAST), (0.5, (60, 60), S), (1.1667, (60, 60), FAST), (1.3333, (0, -40), EASEIN_HARD),
                   (2.0667, (90, 180), FAST), (2.5, (-150, 120), EASEIN), (2.9, REST_SPOT, S), (4.0, REST_SPOT)])
    c.rot("ball", [(0, 0, S), (2.0667, 0), (2.3, 120), (2.6, 240), (2.9, 360, S), (4.0, 360)])
    c.sc("ball", [(0, 1, 1)])
    c.event(2.0667, "ball_trick")
    c.event(2.9, "b_ball_bounce")
    return basketball_look(c)


def c_b13():
    c = Clip("basketball13", 160, FAM)
    c.rot("arm1", [(0, 0, S), (0.6667, 0, SCURVE), (1.2667, -27, S), (2.2333, -27, SCURVE), (2.8333, 36, SCURVE),
                   (4.0667, 0, FAST), (4.2, -46, SCURVE), (5.3333, 0)])
    c.rot("tail", [(0, 0, SCURVE), (0.8, -4, S), (1.5, -4, EASE), (1.6333, -6, EASE), (1.7667, -4, EASE),
                   (1.9, -6, EASE), (2.0333, -4, EASE), (2.1667, -6, EASE), (2.2333, -4, S), (4.7333, -4, SCURVE),
                   (5.3333, 0)])
    for b in ("arm1", "tail"):
        c.tr(b, [(0, 0, 0)])
        c.sc(b, [(0, 1, 1)])
    c.rest("body")
    c.trk("ball", [(0, REST_SPOT, S), (2.2333, REST_SPOT, SCURVE), (2.8333, (-200, -152.42), SCURVE),
                   (4.0667, REST_SPOT, S), (5.3333, REST_SPOT)])
    c.rot("ball", [(0, 0, S), (2.2333, 0, SCURVE), (2.8333, -40, SCURVE), (4.0667, 0, S), (5.3333, 0)])
    c.sc("ball", [(0, 1, 1)])
    return basketball_look(c, eyes=[(0, None), (1.5, "eyelids_closed"), (1.6, None), (4.5, "eyelids_closed"),
                                    (4.6, None)])


def c_b14(name, twin=False):
    c = Clip(name, 42, FAM)
    c.rot("arm1", [(0, HOLD_ARM, EASE), (0.7, 16, EASE), (1.3, 0, S), (1.4, 0)])
    c.tr("arm1", [(0, 0, HOLD_ARM_Y, EASE), (1.4, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, HOLD_TAIL, S), (0.5667, HOLD_TAIL, EASE), (1.0, 0, S), (1.4, 0)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body")
    c.trk("ball", [(0, HAND, FAST), (0.5667, REST_SPOT, S), (1.4, REST_SPOT)])
    # Until its last moment the ball keeps the turn and size the clip before
    # left it.
    c.raw("ball", "rotate", [(1.4, 0)])
    c.raw("ball", "scale", [(1.4, (1, 1))])
    c.event(0.5667, "b_ball_bounce")
    return basketball_look(c, twin=twin)


def clips():
    return [c_walk("l"), c_walk("r"), c_b1(), c_b2(), c_b3(),
            c_b4("basketball4"), c_b4("basketball4a", True),
            c_b5("basketball5"), c_b5("basketball5a", True),
            c_b6("basketball6"), c_b6("basketball6a", True),
            c_b7("basketball7"), c_b7("basketball7a", True),
            c_b8("basketball8"), c_b8("basketball8a", True),
            c_b9("basketball9"), c_b9("basketball9a", True),
            c_b10("basketball10"), c_b10("basketball10a", hand=True),
            c_b10("basketball11", calm=True), c_b10("basketball11a", hand=True, calm=True),
            c_b12(), c_b13(),
            c_b14("basketball14"), c_b14("basketball14a", True)]
