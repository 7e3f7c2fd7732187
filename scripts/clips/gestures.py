"""Short gestures of the pet in its boat: the arm raised, lowered, shaken or
swung through whole turns, the tail flicked, whiskers twitched, body rocked."""

from basketball import HOLD_ARM_Y, HOLD_TAIL
from cliplib import Clip, finish, Whole, EASE, EASEIN, EASEOUT, FAST, GENTLE, SLOWSTART, S

FAM = "boat_gestures"


def gesture(name, frames, rest=(), eyes=None, mouth="mouth_closed", head=None, events=(), mark=None):
    c = Clip(name, frames, FAM)
    c.rest(*rest)
    for t, e in events:
        c.event(t, e)
    c._finish = dict(eyes=eyes, mouth=mouth, head=head)
    c._mark = mark
    return c


def done(c, named):
    """Completes a gesture: every named bone keyed in all three timelines;
    with a mark, still timelines of the named bones hold a stepped key where
    the motion ends."""
    for b in named:
        for kind, dflt in (("rotate", 0), ("translate", (0, 0)), ("scale", (1, 1))):
            if kind not in c.bones.get(b, {}):
                c._put(b, kind, [(0, dflt)])
                if c._mark:
                    c._put(b, kind, [(0, dflt, S), (c._mark, dflt, S), (c.dur, dflt)])
    # Whiskers still unless the gesture moves them, keyed like the other side's.
    if "whiskers2" not in c.bones:
        c.rest("whiskers2")
    return finish(c, **c._finish)


def r1_tail(c):
    # -335 and -328 are stored for turns of +25 and +32.
    c.rot("tail", [(0, 0, S), (0.2333, 0, FAST), (0.4, -335, EASE), (0.5333, -328, EASE), (0.6333, -335, EASE),
                   (1.5667, 0)])


def clips():
    out = []
    c = gesture("boat_r1", 47, rest=("body",), events=[(0.2333, "wave")])
    c.tr("arm1", [(0, 0, 0, S), (0.2333, 0, 0), (0.4, 0, 5, EASE), (0.4667, 0, 3, S), (1.5667, 0, 3)])
    r1_tail(c)
    out.append(done(c, ("arm1", "tail")))

    c = gesture("boat_r2", 80, rest=("body",), mouth="mouth_smile", events=[(0.5, "wave")])
    c.tr("arm1", [(0, 0, 0, S), (0.5, 0, 0, EASE), (0.8333, 0, 10, S), (1.4667, 0, 10, EASE), (1.7333, 0, 0, S),
                  (2.6667, 0, 0)])
    c.rot("tail", [(0, 0, EASE), (0.1667, 3, EASE), (1.1667, 0, EASE), (2.0667, 3, EASE), (2.6667, 0)])
    out.append(done(c, ("arm1", "tail")))

    c = gesture("boat_r3", 158, rest=("arm1", "tail", "body"),
                eyes=[(0, None), (1.0, "eyelids_closed"), (1.1, None), (4.0, "eyelids_closed"), (4.1, None)])
    w = [(0, 0, S)]
    for low in (2.0667, 2.4, 2.7333):
        w += [(low - 0.0667, 0, EASE), (low, -3, EASE), (low + 0.1, 0, S)]
    w.append((5.2667, 0))
    c.rot("whiskers2", w)
    out.append(done(c, ("whiskers2",)))

    c = gesture("boat_r4", 50, rest=("arm1", "body"))
    c.rot("tail", [(0, 0, EASE), (1.0, 3, EASE), (1.6667, 0)])
    c.rot("whiskers2", [(0, 0, EASE), (1.0, -3, EASE), (1.6667, 0)])
    out.append(done(c, ("tail", "whiskers2")))

    c = gesture("boat_r5", 60, mouth=[(0, "mouth_closed"), (1.0667, "mouth_open"), (1.5333, "mouth_closed")],
                events=[(1.0667, "joke")])
    # -367 is the -7 of the key before it a whole turn on: the arm holds.
    c.rot("arm1", [(0, 0), (0.1333, -7), (1.0667, Whole(-367)), (1.1333, -247, S), (1.4667, -247), (1.5333, -7, S),
                   (1.8, -7, EASE), (2.0, 0)])
    c.tr("arm1", [(0, 0, 0, S), (1.0667, 0, 0), (1.1333, 0, -10, S), (1.4667, 0, -10), (1.5333, 0, 0, S), (2.0, 0, 0)])
    c.rot("tail", [(0, 0, FAST), (0.1333, 46, S), (0.3667, 46, EASE), (0.4667, -5, S), (0.8, -5, EASE), (1.1333, 46, S),
                   (1.8, 46, EASE), (2.0, 0)])
    c.tr("body", [(0, 0, 0, S), (1.0667, 0, 0), (1.1333, 0, -6, EASE), (1.3, 0, 0, S), (2.0, 0, 0)])
    out.append(done(c, ("arm1", "tail", "body")))

    c = gesture("boat_r6", 117, rest=(), mark=3.6667, mouth="mouth_smile", events=[(1.2333, "wave")])
    c.rot("arm1", [(0, 0, S), (1.2333, 0, EASEIN), (1.4667, 124, S), (2.4333, 124, EASEOUT), (3.6667, 0, S), (3.9, 0)])
    c.rot("tail", [(0, 0, EASE), (1.0, 2, EASE), (2.0, 0, EASE), (3.0, 2, EASE), (3.9, 0)])
    out.append(done(c, ("arm1", "tail", "body")))

    c = gesture("boat_r7", 50, rest=("tail", "body"))
    c.tr("arm1", [(0, 0, 0, S), (0.5, 0, 0, EASE), (0.6667, 0, -10, S), (1.3333, 0, -10), (1.6667, 0, 0)])
    c.rot("whiskers2", [(0, 0, S), (0.6, 0, EASE), (0.6667, 12, EASE), (0.7333, 0, S), (1.6667, 0)])
    out.append(done(c, ("arm1", "whiskers2")))

    c = gesture("boat_r8", 100, rest=("body",), head=[(0, 0, S), (0.8333, 0, EASE), (1.0, 4, S), (3.1667, 4, EASE),
                                                      (3.3333, 0)])
    c.rot("arm1", [(0, 0, S), (0.8333, 0, EASE), (1.0, -28, S), (3.1667, -28, EASE), (3.3333, 0)])
    c.rot("tail", [(0, 0, S), (0.8333, 0, EASE), (1.0, 12, S), (3.1667, 12, EASE), (3.3333, 0)])
    out.append(done(c, ("arm1", "tail")))

    c = gesture("boat_r9", 45, mouth=[(0, "mouth_closed"), (0.5, "mouth_open"), (1.3333, "mouth_closed")],
                events=[(0.5, "excited")])
    c.rot("arm1", [(0, 0), (0.3333, -27), (0.5, -107), (0.6, -124), (0.6667, -104), (0.7333, -124), (0.8, -104),
                   (0.8333, -124), (0.9333, 43), (1.1667, -124), (1.2667, 43, FAST), (1.5, 0)])
    c.rot("tail", [(0, 0), (0.5, -17), (0.6667, -35), (0.9333, -5), (1.0, -22), (1.0667, -5), (1.1333, -22),
                   (1.2, -5), (1.2667, -22), (1.3333, -5), (1.5, 0)])
    c.tr("tail", [(0, 0, 0, S), (0.5, 0, 0), (0.6667, -4.61, 61.5, S), (1.3333, -4.61, 61.5, GENTLE), (1.5, 0, 0)])
    out.append(done(c, ("arm1", "tail")))

    c = gesture("boat_r10", 50)
    c.rot("arm1", [(0, 0, EASE), (0.3333, -72), (1.6667, 0)])
    c.rot("tail", [(0, 0, EASE), (0.2, 16, EASE), (0.2667, 6, EASE), (0.3667, 16, EASE), (0.4333, 6, EASE),
                   (0.5, 16, EASE), (1.6667, 0)])
    c.rot("body", [(0, 0, EASE), (0.3333, 3, S), (1.3333, 3, EASE), (1.6667, 0)])
    out.append(done(c, ("arm1", "tail", "body")))

    c = gesture("boat_r11", 50, mouth="mouth_smile", events=[(0.1, "excited")])
    spin = [(0, 0), (0.1, 120), (0.2333, 240), (0.3333, 360), (0.4667, 480), (0.5667, 600), (0.6667, 720),
            (0.7667, 840), (0.8667, 930), (0.9667, 984), (1.0667, 1095), (1.1333, 1255), (1.2, 1210, S),
            (1.5, 1210, EASE), (1.6667, 1080)]
    c.rot("arm1", spin)
    c.rot("tail", [(0, 0, EASE), (1.0, 29, EASE), (1.5, -6, EASE), (1.6667, 0)])
    c.rot("body", [(0, 0, EASE), (1.0, 3, S), (1.1667, 3, EASE), (1.6667, 0)])
    out.append(done(c, ("arm1", "tail", "body")))

    c = gesture("boat_r12", 50)
    c.rot("arm1", [(0, 0, EASE), (0.5, -59, S), (1.3333, -59, EASE), (1.6667, 0)])
    c.rot("tail", [(0, 0, EASE), (1.0, 16, EASE), (1.6667, 0)])
    c.rot("body", [(0, 0), (0.6667, 3), (0.8, 2), (0.9333, 3), (1.0667, 2), (1.2333, 3), (1.4, 1), (1.5, 3, EASE),
                   (1.6667, 0)])
    out.append(done(c, ("arm1", "tail", "body")))

    c = gesture("boat_r13", 70, mouth="mouth_smile", events=[(0.5, "excited")])
    c.rot("arm1", [(0, 0, EASEIN), (0.5, 39), (1.0, 90), (1.5, 212, EASEOUT), (2.3333, 360)])
    c.rot("tail", [(0, 0), (0.5, -11), (1.3333, 2, S), (1.5, 2, GENTLE), (2.3333, 0)])
    c.rot("body", [(0, 0), (0.5, -3), (1.3333, 1.5, S), (1.5, 1.5, GENTLE), (2.3333, 0)])
    out.append(done(c, ("arm1", "tail", "body")))

    for name, ev in (("boat_r14", "whistle"), ("boat_r15", "sigh")):
        c = gesture(name, 170, mark=5.4333 if name == "boat_r14" else None, events=[(2.8, ev)],
                    head=[(0, 0, EASE), (2.4333, 0, FAST), (2.8, 5 if name == "boat_r14" else -5, S),
                          (3.0, 5 if name == "boat_r14" else -5, EASE), (3.6, 0)])
        c.rot("arm1", [(0, 0, EASE), (0.6667, 16, S), (1.4, 16, EASE), (2.4333, 0, FAST), (2.8, 65, S), (3.0, 65, EASE),
                       (3.6, 0, S), (5.4333, 0, S), (5.6667, 0)])
        # The lowered arm and the dipped tail are the holding pose of the
        # basketball clips, so the two families read as one pet.
        c.tr("arm1", [(0, 0, 0, EASE), (0.6667, 0, -4.5), (1.9333, 0, HOLD_ARM_Y, S), (4.1, 0, HOLD_ARM_Y, EASE),
                      (5.4333, 0, 0, S), (5.6667, 0, 0)])
        c.rot("tail", [(0, 0, S), (1.0, 0, EASE), (1.6667, HOLD_TAIL, S), (4.1, HOLD_TAIL, EASE), (4.7667, 2, EASE),
                       (5.6667, 0)])
        out.append(done(c, ("arm1", "tail")))

    c = gesture("boat_r16", 60, rest=("arm1", "body"))
    c.rot("tail", [(0, 0, EASE), (1.0, 2, EASE), (2.0, 0)])
    c.rot("whiskers2", [(0, 0, EASE), (1.0, -1, EASE), (2.0, 0)])
    out.append(done(c, ("tail", "whiskers2")))

    def quartet(name, arm, tail, body):
        c = gesture(name, 40, mouth=[(0, "mouth_closed"), (0.5, "mouth_smile"), (1.1667, "mouth_closed")],
                    events=[(0.5, "excited")])
        c.rot("arm1", arm)
        c.tr("arm1", [(0, 0, 0), (0.2333, 0, -10, EASE), (0.5, 0, 0, S), (1.3333, 0, 0)])
        c.rot("tail", tail)
        c.rot("body", body)
        return done(c, ("arm1", "tail", "body"))

    arm17 = [(0, 0, FAST), (0.1667, -72, EASE), (0.3333, 0, FAST), (0.5, 137, EASE), (0.8333, 54), (1.0, -30, EASE),
             (1.3333, 0)]
    arm18 = [(0, 0, FAST), (0.1667, -72, EASE), (0.3333, 0, FAST), (0.5, 137, EASE), (0.5667, 106, EASE),
             (0.6667, 137, S), (0.8333, 137, EASE), (1.0, -30, EASE), (1.3333, 0)]
    tail17 = [(0, 0, EASE), (0.1667, 20, EASE), (0.6667, 68, FAST), (1.0, -17, EASE), (1.3333, 0)]
    tail18 = [(0, 0, EASE), (0.1667, 20, EASE), (0.6, 68, EASE), (0.7333, 79, FAST), (1.0, -17, EASE), (1.3333, 0)]
    body17 = [(0, 0), (0.1667, -5), (0.3333, 0), (0.5, 10), (0.6667, 5), (0.8333, 0), (1.0, -5), (1.1667, 0, S),
              (1.3333, 0)]
    body18 = [(0, 0), (0.1667, -5), (0.3333, 0), (0.5, 10, S), (0.6667, 10), (0.8333, 0), (1.0, -5), (1.1667, 0, S),
              (1.3333, 0)]
    body19 = [(0, 0), (0.1667, -5), (0.3333, 0), (0.5, 10), (0.6667, 5), (0.8333, 0, S), (1.3333, 0)]
    body20 = [(0, 0), (0.1667, -5), (0.3333, 0), (0.5333, -9), (0.6667, -12), (0.8333, 0), (1.0, -5), (1.1667, 0, S),
              (1.3333, 0)]
    out.append(quartet("boat_r17", arm17, tail17, body17))
    out.append(quartet("boat_r18", arm18, tail18, body18))
    out.append(quartet("boat_r19", arm17, tail17, body19))
    out.append(quartet("boat_r20", arm18, tail18, body20))

    c = gesture("boat_r21", 65, mouth=[(0, "mouth_closed"), (0.8333, "mouth_open"), (1.5, "mouth_closed")],
                events=[(0.8333, "excited")])
    c.rot("arm1", [(0, 0, EASE), (0.5, -109, EASE), (0.8333, -128), (0.9, -87), (1.0, -114), (1.0667, -87),
                   (1.1667, -114), (1.2333, -87), (1.3333, -114), (1.4333, -87, EASE), (1.5, -112, S),
                   (1.6667, -112, EASE), (2.1667, 0)])
    c.rot("tail", [(0, 0, EASE), (0.1, 6, EASE), (0.2333, -15, EASE), (0.8333, 7), (1.5, -22), (1.8333, 0, S),
                   (2.1667, 0)])
    out.append(done(c, ("arm1", "tail")))

    c = gesture("boat_r22", 50, rest=("body",), mouth="mouth_smile", events=[(0.3333, "wave")])
    c.rot("arm1", [(0, 0, S), (0.1667, 0, EASE), (0.3333, -28, EASE), (0.5, 134, S), (1.3333, 134, EASE), (1.6667, 0)])
    c.rot("tail", [(0, 0, S), (0.1667, 0, EASE), (0.3333, 12), (1.6667, 0)])
    c.rot("whiskers2", [(0, 0, S), (0.1667, 0, EASE), (0.3333, -8, S), (1.3333, -8), (1.6667, 0)])
    out.append(done(c, ("arm1", "tail", "whiskers2")))

    c = gesture("boat_r23", 47, rest=("body",))
    c.tr("arm1", [(0, 0, 0), (0.4, 0, 5), (1.5667, 0, 0)])
    c.rot("arm1", [(0, 0, S), (0.2333, 0, SLOWSTART), (0.4, -20, SLOWSTART), (1.5667, 0)])
    r1_tail(c)
    out.append(done(c, ("arm1", "tail")))
    return out
