"""Boat clips: idles, boredom, tiredness, hunger, the toilet need, sickness,
the refusal and setting off, with the pet sitting in its boat."""

from cliplib import Clip, finish, split_ease, EASE, EASEIN, EASEOUT, SOFT, ANTIC, STEEP, S

FAM = "boat"

HUNGER_ARM, HUNGER_XY = 9.3, (-5, -30.5)
TOILET_ARM, TOILET_XY = 24.8, (-8, -30.7)


def boat_look(c, eyes=None, mouth="mouth_closed", head=None):
    # Both whiskers keyed from the first frame: what the refusal or a bored
    # clip leaves drooping does not hang on into a clip that keeps them still.
    if "whiskers2" not in c.bones:
        c.rest("whiskers2")
    return finish(c, eyes=eyes, mouth=mouth, head=head)


def simple(name, frames, tail=None, whiskers=None, rest=("arm1", "body"), eyes=None, mouth="mouth_closed",
           head=None, events=()):
    c = Clip(name, frames, FAM)
    if tail is not None:
        c.rot("tail", tail)
    if whiskers is not None:
        c.rot("whiskers2", whiskers)
    c.rest(*rest)
    for b in ("tail", "whiskers2"):
        if b not in c.bones:
            c.rest(b)
    for t, e in events:
        c.event(t, e)
    return boat_look(c, eyes=eyes, mouth=mouth, head=head)


def beat(peak, end, v0=0):
    return [(0, v0, EASE), (1, peak, EASE), (end, v0)]


def idles_and_moods():
    out = [
        simple("boat_idle1", 60, beat(2, 2), beat(-1, 2)),
        simple("boat_idle2", 60, beat(2, 2), beat(-15.5, 2, -18)),
        simple("boat_idle3", 40, [(0, 0, S), (0.3333, 0, EASE), (0.4333, -11.4, EASE), (0.5333, 0, S), (1.0, 0, EASE),
                                  (1.1, -11.4, EASE), (1.2, 0, S), (1.3333, 0)]),
        simple("boat_idle4", 60, beat(3, 2), beat(-16.5, 2, -18), head=[(0, 0, EASE), (1, 3, EASE), (2, 0)]),
        simple("boat_idle5", 60, beat(2, 2), beat(-1, 2), head=[(0, 0, EASE), (1, -3, EASE), (2, 0)]),
        simple("boat_idle6", 60, beat(2, 2), beat(-1, 2), eyes=[(0, None), (0.5, "eyelids_closed"), (0.6, None),
                                                                (1.4, "eyelids_closed"), (1.5, None)],
               events=[(0.5, "blink")]),
        # Boredom: the tail gathers speed towards its outer point and slows
        # on the way home (a stored -323 turns it about +37).
        simple("boat_bored1", 90, [(0, 0, EASEIN), (1.3333, -323, EASEOUT), (3, 0)],
               [(0, -18, EASE), (1.3333, -15.5, EASE), (3, -18)], eyes=[(0, "eyelids_half")], mouth="mouth_sad",
               events=[(1.3333, "sigh")]),
        simple("boat_bored2", 120, [(0, 0, EASEIN), (1.3333, -323, EASEOUT), (2, -339, EASEIN), (2.6667, -323, EASEOUT),
                                    (4, 0)], eyes=[(0, "eyelids_half")], mouth="mouth_sad", events=[(2, "sigh")]),
        simple("boat_bored3", 90, [(0, 0, EASEIN), (1.5, 12, EASEOUT), (3, 0)],
               [(0, -26, S), (0.3667, -26, EASE), (1.5, -17.5, EASE), (3, -26)], eyes=[(0, "eyelids_half")],
               mouth="mouth_sad", head=[(0, 0, EASE), (1.5, 6, EASE), (3, 0)]),
        simple("boat_bored4", 80, None, [(0, -18, EASE), (1, -11, EASE), (2.6667, -18)], rest=("arm1", "tail", "body"),
               eyes=[(0, "eyelids_half")], mouth="mouth_sad", events=[(0.5, "bored_4")]),
        simple("boat_bored5", 60, beat(4.6, 2), beat(-11, 2, -18), eyes=[(0, "eyelids_half")], mouth="mouth_sad"),
        simple("boat_bored6", 60, beat(2, 2), beat(-15.5, 2, -18), eyes=[(0, "eyelids_half")], mouth="mouth_sad",
               head=[(0, 0, EASE), (1, -4, EASE), (2, 0)]),
    ]

    c = Clip("boat_tired1", 170, FAM)
    c.rot("arm1", [(0, 0)])
    c.tr("arm1", [(0, 0, 0, EASE), (1, 0, -10, SOFT), (5.6667, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, EASE), (2.7, 41, EASE), (5.6667, 0)])
    c.rest("body")
    c.rot("whiskers2", [(0, 0, EASE), (2.7, -10, EASE), (5.6667, 0)])
    c.event(0.5, "tired")
    out.append(boat_look(c, eyes=[(0, "eyelids_half"), (1.0, "eyelids_closed"), (4.5, "eyelids_half")],
                         mouth=[(0, "mouth_closed"), (0.5, "mouth_open"), (1.5, "mouth_closed")],
                         head=[(0, 0, EASE), (1, -6, SOFT), (5.6667, 0)]))

    c = Clip("boat_tired2", 90, FAM)
    c.rot("arm1", [(0, 0)])
    c.tr("arm1", [(0, 0, 0, SOFT), (0.1, 0, -5, SOFT), (0.2333, 0, -4.5, SOFT), (1.5667, 0, 0, S), (2.1, 0, 0, SOFT),
                  (2.2, 0, -5, SOFT), (2.3333, 0, -4.5, SOFT), (3, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("tail", "body", "whiskers2")
    c.event(0.1, "tired")
    out.append(boat_look(c, eyes=[(0, "eyelids_half"), (0.1, "eyelids_closed"), (1.5667, "eyelids_half"),
                                  (2.2, "eyelids_closed"), (3.0, "eyelids_half")],
                         head=[(0, 0, SOFT), (0.1, -8, SOFT), (1.5667, 0, S), (2.1, 0, SOFT), (2.2, -8, SOFT), (3, 0)]))
    return out


def hunger_clips():
    out = []
    c = Clip("boat_hungry1", 76, FAM)
    c.rot("arm1", [(0, 0, EASE), (0.5333, HUNGER_ARM, EASEIN), (0.8, 25, EASEOUT), (1.1, 48, EASE),
                   (1.3667, 25, EASEIN), (1.6333, 48, EASE), (2.5333, HUNGER_ARM)])
    c.tr("arm1", [(0, 0, 0), (0.5333, *HUNGER_XY, S), (2.5333, *HUNGER_XY)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, S), (0.5333, 0, EASE), (1.5333, 13.5, EASE), (2.5333, 0)])
    c.rest("body")
    c.event(0.5333, "hungry")
    out.append(boat_look(c, mouth=[(0, "mouth_closed"), (0.5333, "mouth_sad")], eyes=[(0, None)]))

    def loop(name, arm, tail, event_t):
        c = Clip(name, 60, FAM)
        c.rot("arm1", arm)
        c.tr("arm1", [(0, *HUNGER_XY)])
        c.sc("arm1", [(0, 1, 1)])
        c.rot("tail", tail)
        c.rest("body")
        c.event(event_t, "hungry")
        return boat_look(c, mouth="mouth_sad")

    h = HUNGER_ARM
    tail2 = [(0, 0, EASE), (1, 13.5, EASE), (2, 0)]
    out.append(loop("boat_hungry2", [(0, h, S), (0.1, h, EASEIN), (0.8, -6, EASE), (2, h)], tail2, 0.8))
    out.append(loop("boat_hungry3", [(0, h, S), (0.1, h, EASEIN), (0.9, 18.5, ANTIC), (2, h)],
                    [(0, 0, ANTIC), (1, 5, ANTIC), (2, 0)], 0.9))
    out.append(loop("boat_hungry4", [(0, h, EASEIN), (0.2667, 25, EASEOUT), (0.5667, 48, ANTIC), (0.8333, 25, EASEOUT),
                                     (1.1, 48, EASE), (2, h)], tail2, 0.2667))
    return out


def flicks(start, n, every=0.3333, out_to=13.3):
    keys = []
    for k in range(n):
        t0 = start + every * k
        keys.append((t0, 0, SOFT))
        keys.append((t0 + every / 2, out_to, SOFT))
    keys.append((start + every * n, 0))
    return keys


def toilet_clips():
    out = []
    c = Clip("boat_wc1", 70, FAM)
    c.rot("arm1", [(0, 0, EASEIN), (0.3333, TOILET_ARM, S), (2.3333, TOILET_ARM)])
    c.tr("arm1", [(0, 0, 0, EASEIN), (0.3333, *TOILET_XY, S), (2.3333, *TOILET_XY)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, S)] + flicks(0.3333, 6))
    c.rest("body")
    c.event(0.3333, "wc_need")
    out.append(boat_look(c, mouth=[(0, "mouth_closed"), (0.3333, "mouth_sad")]))
    for name, ev in (("boat_wc2", 0.0), ("boat_wc3", 1.0)):
        c = Clip(name, 60, FAM)
        c.hold("arm1", TOILET_ARM, TOILET_XY)
        c.rot("tail", flicks(0, 6))
        c.rest("body")
        c.event(ev, "wc_need")
        head = [(0, 0, EASE), (1, -3, EASE), (2, 0)] if name == "boat_wc3" else None
        out.append(boat_look(c, mouth="mouth_sad", head=head))
    return out


def sick_clips():
    out = []
    c = Clip("boat_sick1", 63, FAM)
    c.rot("arm1", [(0, 0, EASEIN), (0.3, 172, SOFT), (0.6333, 140, SOFT), (0.9667, 172, SOFT), (1.3, 140, EASEOUT),
                   (2.1, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, SOFT), (1, 15, SOFT), (2.1, 0)])
    c.rest("body")
    c.event(0.3, "sick")
    out.append(boat_look(c, eyes=[(0, "eyelids_half")], mouth="mouth_sad"))

    c = Clip("boat_sick2", 120, FAM)
    c.rot("tail", [(0, 0, EASE), (0.3333, 42, EASEIN), (0.6667, 31, EASEIN), (0.8, 41, EASEIN), (0.9333, 31, EASEIN),
                   (1.2, 41, S), (1.6667, 41, EASE), (2.2667, 39, EASE), (3, 42, EASE), (4, 0)])
    c.tr("tail", [(0, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rot("arm1", [(0, 0, EASE), (1.3333, -20, EASEIN), (1.6667, -47, EASEIN), (1.8, 6, EASE), (2.2667, -20, S),
                   (3, -20, EASE), (4, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("body")
    c.rot("whiskers2", [(0, 0, EASE), (1.6667, -8, S), (3, -8, EASE), (4, 0)])
    c.event(1.6667, "sick")
    out.append(boat_look(c, eyes=[(0, "eyelids_half"), (1.6667, "eyelids_closed"), (2.2667, "eyelids_half")],
                         mouth=[(0, "mouth_sad"), (1.6667, "mouth_open"), (2.2667, "mouth_sad")]))

    c = Clip("boat_sick3", 80, FAM)
    c.rot("tail", [(0, 0, EASE), (1.5, 36, S), (2.2667, 36, EASE), (2.6667, 0)])
    c.rot("arm1", [(0, 0, EASE), (0.5, 3, EASE), (2, 8, EASE), (2.2667, -25, EASE), (2.6667, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("body")
    c.event(2.0, "sick")
    out.append(boat_look(c, eyes=[(0, "eyelids_half")], mouth="mouth_sad",
                         head=[(0, 0, EASE), (1.5, -5, S), (2.2667, -5, EASE), (2.6667, 0)]))
    return out


def other_clips():
    out = []
    c = Clip("boat_no", 25, FAM)
    c.rot("whiskers2", [(0, 0, S), (0.1667, 0), (0.2333, -14.5, S), (0.8333, -14.5)])
    c.rest("arm1", "tail", "body")
    c.event(0.1667, "sad")
    out.append(boat_look(c, mouth="mouth_sad", head=[(0, 0, S), (0.1667, 0), (0.2333, -6, S), (0.8333, -6)]))

    c = Clip("boat_start1", 50, FAM)
    whirl = split_ease(0.1333, 0, 0.7333, 422, [0.2667, 0.4, 0.55], EASE)
    c.rot("arm1", [(0, 0, S)] + whirl[:-1] + [(0.7333, 422, EASE), (1.1, 303, S), (1.2, 303, EASE), (1.4, 360, S),
                                               (1.6667, 360)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    back = split_ease(0.8667, 40, 1.2667, 0, [1.2], [1, 0, 1, 0.5])
    c.rot("tail", [(0, 0, S), (0.1, 0, EASE), (0.1333, -8, EASE), (0.3, 40, EASE), (0.3333, 35.5, EASE),
                   (0.5333, 40, S)] + back[:-1] + [(1.2667, 0, S), (1.6667, 0)])
    c.tr("tail", [(0, 0, 0, S), (0.1333, 0, 0, EASE), (0.3, 10, -10, S), (0.8667, 10, -10, EASE), (1.2, 8.7, -8.7),
                  (1.2667, 0, 0, S), (1.6667, 0, 0)])
    c.sc("tail", [(0, 1, 1)])
    c.rest("body")
    c.event(0.1333, "excited")
    out.append(boat_look(c, mouth=[(0, "mouth_closed"), (0.1333, "mouth_smile"), (1.4, "mouth_closed")]))

    c = Clip("boat_start2", 30, FAM)
    c.rot("arm1", [(0, 0), (0.1667, 87, S), (0.4, 87, STEEP), (1.0, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("whiskers2", [(0, 0)] + split_ease(0.1667, -7, 1.0, 0, [0.4], EASE))
    c.rest("tail", "body")
    c.event(0.1667, "wave")
    out.append(boat_look(c, mouth="mouth_smile"))
    return out


def clips():
    return idles_and_moods() + hunger_clips() + toilet_clips() + sick_clips() + other_clips()
