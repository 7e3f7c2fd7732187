"""General clips: the arm wave, the long start clip, boredom and burps."""

from cliplib import Clip, finish, EASE, EASEIN, EASEOUT, FAST, SOFT, S

FAM = "general"


def c_3a():
    c = Clip("3a", 92, FAM)
    # The rise is linear; each swing down and up is eased; one hold at the top.
    c.rot("arm1", [(0, 0), (0.4, 79, EASE), (0.6333, 49, EASE), (0.7333, 90, EASE), (0.9333, 49, EASE),
                   (1.0333, 90, EASE), (1.2667, 49, EASE), (1.3667, 90, S), (2.1, 90, EASE), (2.3, 49, EASE),
                   (2.4, 90, EASE), (2.6, 49, EASE), (2.7333, 79), (3.0667, 0)])
    # breath2 carries rotation and offset only, with holds where the wave
    # starts and ends.
    c.timelines("breath2", "rotate", "translate")
    c.rot("breath2", [(0, 0, S), (0.4, 0, S), (2.7333, 0, S), (3.0667, 0)])
    c.tr("breath2", [(0, 0, 0, S), (0.4, 0, 0, S), (2.7333, 0, 0, S), (3.0667, 0, 0)])
    c.rest("tail", "body")
    c.event(0.4, "wave")
    return finish(c, head=[(0, 0, EASE), (0.4, 4, S), (2.7333, 4, EASE), (3.0667, 0)],
                  mouth=[(0, "mouth_closed"), (0.4, "mouth_smile"), (2.7333, "mouth_closed")])


def c_ani_start():
    c = Clip("ani_start", 267, FAM)
    c.rot("arm1", [(0, -70, S), (0.6667, -70), (0.9, 0, S), (1.6667, 0), (2.1667, -10, S), (2.8333, -10),
                   (3.3333, -50), (3.8, 0), (4.2667, 65), (4.7667, 0, S), (8.9, 0)])
    c.tr("arm1", [(0, 0, 0, S), (0.9, 0, 0, EASE), (1.0, 0, -10, EASE), (1.4333, 0, 0, S), (5.0, 0, 0, EASE),
                  (5.3333, 0, 5, EASE), (5.6667, 0, 3, S), (6.7333, 0, 3, EASE), (6.8, 0, 0, S), (8.9, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.tr("tail", [(0, 0, 0, S), (0.6667, 0, 0, EASE), (0.9, 0, -30, S), (4.1, 0, -30, SOFT), (4.4667, 0, 0, S),
                  (8.9, 0, 0)])
    c.rot("tail", [(0, 0, S), (0.9, 0, EASE), (1.1, -5.4, EASE), (1.3, 3.9, EASE), (1.5, -1.5, EASE),
                   (3.8, 0, S), (4.1, 0, EASE), (4.2667, -10, EASE), (4.4667, 0, S), (5.1667, 0, EASEIN),
                   (5.4667, -328.39, EASE), (6.7333, 0, S), (6.9, 0, EASE), (7.9, 2, EASE), (8.9, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body")
    c.event(0.9, "bored_hello")
    c.event(4.2667, "wave")
    c.event(5.1667, "excited")
    return finish(c, head=[(0, -6, S), (0.6667, -6, EASE), (0.9, 0, S), (4.1, 0, EASE), (4.2667, 5, EASE),
                           (4.7667, 0, S), (5.1667, 0, EASE), (5.4667, 3, EASE), (6.7333, 0)],
                  eyes=[(0, "eyelids_closed"), (0.6667, None), (3.3, "eyelids_closed"), (3.4, None),
                        (7.5, "eyelids_closed"), (7.6, None)],
                  mouth=[(0, "mouth_closed"), (5.1667, "mouth_smile"), (6.7333, "mouth_closed")])


def bored(name, frames, tail, whiskers, rest, event, snout=False):
    c = Clip(name, frames, FAM)
    if tail:
        c.rot("tail", tail)
    c.rot("whiskers2", whiskers)
    c.rest(*rest)
    c.event(1.0, event)
    return finish(c, head=[(0, 0, EASE), (c.dur / 2, -3, EASE), (c.dur, 0)],
                  eyes=[(0, "eyelids_half")], mouth="mouth_sad")


def c_bored1():
    return bored("bored1", 90,
                 [(0, 0, EASEIN), (1.3333, -322.92, EASE), (3, 0)],
                 [(0, -17.9, EASE), (1.3333, -15.5, EASE), (3, -17.9)],
                 ("arm1", "body"), "sigh")


def c_bored2():
    return bored("bored2", 120,
                 [(0, 0, EASEIN), (1.3333, -322.92, EASE), (2, -339.2, EASE), (2.6667, -322.92, EASE), (4, 0)],
                 [(0, -17.9, EASE), (1, -15.5, EASE), (2, -17.9, EASE), (3, -15.5, EASE), (4, -17.9)],
                 ("arm1", "body"), "sigh")


def c_bored3():
    # Looks towards the need bars: the head turns up a little.
    c = Clip("bored3", 90, FAM)
    c.rot("tail", [(0, 0, EASE), (1.5, 12.1, EASE), (3, 0)])
    c.rot("whiskers2", [(0, -25.7, S), (0.3667, -25.7, EASE), (1.5, -17.5, EASE), (3, -25.7)])
    c.rest("arm1", "body")
    c.event(0.3667, "sigh")
    return finish(c, head=[(0, 0, EASE), (0.6667, 8, S), (2.3333, 8, EASE), (3, 0)],
                  eyes=[(0, "eyelids_half")], mouth="mouth_sad")


def c_bored4():
    c = Clip("bored4", 80, FAM)
    c.rot("whiskers2", [(0, -17.9, EASE), (1, -11, EASE), (2.6667, -17.9)])
    c.rest("arm1", "tail", "body", "snout")
    c.event(0.5, "bored_4")
    return finish(c, head=[(0, 0, EASE), (1, -4, EASE), (2.6667, 0)], eyes=[(0, "eyelids_half")],
                  mouth="mouth_sad")


def c_bored5():
    return bored("bored5", 60,
                 [(0, 0, EASE), (1, 4.6, EASE), (2, 0)],
                 [(0, -17.9, EASE), (1, -11, EASE), (2, -17.9)],
                 ("arm1", "body"), "sigh")


def c_burp1():
    c = Clip("burp1", 30, FAM)
    c.rot("arm1", [(0, 0, S), (0.4, 0, EASE), (0.7, -30.9, S), (0.7333, -30.9, EASE), (1, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("whiskers2", [(0, 0, FAST), (0.3, 5.7, EASE), (1, 0)])
    c.rest("tail", "body")
    c.event(0.2, "burp")
    return finish(c, head=[(0, 0, FAST), (0.3, 5, EASE), (1, 0)],
                  mouth=[(0, "mouth_closed"), (0.2, "mouth_open"), (0.6, "mouth_closed")])


def c_burp2():
    c = Clip("burp2", 25, FAM)
    c.tr("arm1", [(0, 0, 0, S), (0.2667, 0, 0), (0.3333, 0, 10, S), (0.6, 0, 10), (0.6667, 0, 0, S),
                  (0.8333, 0, 0)])
    c.rot("arm1", [(0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("tail", "body", "whiskers2", "snout")
    c.event(0.2667, "burp")
    return finish(c, mouth=[(0, "mouth_closed"), (0.2667, "mouth_open"), (0.6, "mouth_closed")])


def c_burp3():
    c = Clip("burp3", 45, FAM)
    c.sc("body", [(0, 1, 1, S), (0.5667, 1, 1, EASE), (0.6667, 1.01, 1.01, EASE), (0.7667, 1, 1, EASE),
                  (0.8667, 1.01, 1.01, EASE), (0.9667, 1, 1, S), (1.5, 1, 1)])
    c.rot("body", [(0, 0)])
    c.tr("body", [(0, 0, 0)])
    c.rot("whiskers2", [(0, 0, FAST), (0.3, 5.7, EASE), (1.5, 0)])
    c.rest("arm1", "tail")
    c.event(0.2, "burp")
    return finish(c, head=[(0, 0, FAST), (0.3, 5, EASE), (1.5, 0)],
                  mouth=[(0, "mouth_closed"), (0.2, "mouth_open"), (0.9667, "mouth_closed")])


def clips():
    return [c_3a(), c_ani_start(), c_bored1(), c_bored2(), c_bored3(), c_bored4(), c_bored5(),
            c_burp1(), c_burp2(), c_burp3()]
