"""Bed clips: reading, cuddles, hits, hunger, idles, refusal, sleep,
sleepiness, waking and the toilet need, all with the pet lying in its bed."""

from cliplib import Clip, finish, EASE, FAST, S

FAM = "bed"

READ_ARM, READ_XY = 151, (-10, -20)
CUDDLE_ARM, CUDDLE_TAIL = -12, 17
HUNGER_ARM, NEED_ARM, NEED_XY, NEED_TAIL = 9.3, 24.8, (10, -30), 50.6
NEED_WHISKERS = -26.7
SLEEP_W = -24.3            # whiskers of the sleep and sleepy poses
SLEEPY_TAIL = 40.8


def bed_look(c, book=False, eyes=None, mouth="mouth_closed", head=None, deep=False, extra=None):
    if not book:
        c.att("book", [(0, None)])
    if "cheeks" not in c.slots:
        c.att("cheeks", [(0, None)])
    breath = (c.dur / 1 if deep else 2.0, 0.04 if deep else 0.02)
    return finish(c, eyes=eyes, mouth=mouth, head=head, breath=breath)


def reading(c):
    c.att("book", [(0, "book")])
    c.event(0.1, "book_page")


# --- reading ---

def c_book1():
    c = Clip("bed_book1", 35, FAM)
    c.rot("arm1", [(0, READ_ARM)])
    c.tr("arm1", [(0, READ_XY[0] - 140, READ_XY[1] - 5), (0.6667, *READ_XY, S), (1.1667, *READ_XY)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("tail", "body", "ball", "whiskers2", "snout")
    reading(c)
    return bed_look(c, book=True, head=[(0, 0, EASE), (0.6667, -4, S), (1.1667, -4)])


def c_book2():
    c = Clip("bed_book2", 60, FAM)
    c.hold("arm1", READ_ARM, READ_XY)
    c.rot("tail", [(0, 0, EASE), (1, 3, S), (1.3333, 3, EASE), (1.6667, 0, S), (2, 0)])
    c.rot("whiskers2", [(0, 0, EASE), (1, -1, S), (1.3333, -1, EASE), (1.6667, 0, S), (2, 0)])
    c.rest("body", "ball")
    reading(c)
    return bed_look(c, book=True, head=[(0, -4)])


def c_book3():
    c = Clip("bed_book3", 80, FAM)
    c.rot("arm1", [(0, READ_ARM, S), (0.6667, READ_ARM, FAST), (1.0, 106, S), (2.3333, 106, FAST),
                   (2.6667, READ_ARM)])
    c.tr("arm1", [(0, *READ_XY)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, EASE), (1.8333, 16, EASE), (2.6667, 0)])
    c.rot("body", [(0, 0), (1.5, 3), (1.6333, 1), (1.7667, 3), (1.9, 1), (2.0333, 3), (2.1667, 1), (2.3333, 3),
                   (2.6667, 0)])
    c.rest("ball")
    # The page turns while the arm is out; whiskers and snout twitch with it.
    c.rot("whiskers2", [(0, 0, S), (0.6667, 0, EASE), (1.0, -2, S), (2.3333, -2, EASE), (2.6667, 0)])
    c.rot("snout", [(0, 0, S), (0.6667, 0, EASE), (1.0, 2, S), (2.3333, 2, EASE), (2.6667, 0)])
    reading(c)
    c.event(0.6667, "book_page")
    return bed_look(c, book=True, head=[(0, -4)], mouth=[(0, "mouth_closed"), (1.5, "mouth_smile")])


def c_book4():
    c = Clip("bed_book4", 70, FAM)
    c.rot("arm1", [(0, READ_ARM)])
    c.tr("arm1", [(0, *READ_XY), (2.0, READ_XY[0], READ_XY[1] - 40), (2.1667, *READ_XY, S), (2.3333, *READ_XY)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 41, S), (2.0, 41, EASE), (2.1667, 0, S), (2.3333, 0)])
    c.rot("whiskers2", [(0, -24, S), (0.5333, -24, EASE), (0.8, -33, EASE), (2.0, -24, EASE), (2.1667, 0, S),
                        (2.3333, 0)])
    c.rest("body", "ball")
    reading(c)
    # Nodding off over the book, and waking with a start.
    return bed_look(c, book=True, eyes=[(0, "eyelids_half"), (0.8, "eyelids_closed"), (2.0, None)],
                    head=[(0, -4), (2.0, -12, EASE), (2.1667, -4, S), (2.3333, -4)])


def c_book5():
    c = Clip("bed_book5", 24, FAM)
    c.rot("arm1", [(0, READ_ARM)])
    c.tr("arm1", [(0, *READ_XY, S), (0.5, *READ_XY), (0.8, READ_XY[0] - 70, READ_XY[1] - 2.5)])
    c.sc("arm1", [(0, 1, 1)])
    c.rest("tail", "body", "ball", "whiskers2", "snout")
    c.att("book", [(0, "book"), (0.8, None)])
    return bed_look(c, book=True, head=[(0, -4, S), (0.5, -4, EASE), (0.8, 0)])


# --- cuddles, hits, hunger ---

def cuddle(name, frames, whiskers):
    c = Clip(name, frames, FAM)
    c.hold("arm1", CUDDLE_ARM)
    c.hold("tail", CUDDLE_TAIL)
    c.rot("whiskers2", whiskers)
    c.rest("body", "ball")
    c.att("cheeks", [(0, "cheeks"), (c.dur, None)])
    c.color("cheeks", [(0, "FFFFFF00", EASE), (0.5, "FFFFFFFF", S), (c.dur - 0.5, "FFFFFFFF", EASE),
                       (c.dur, "FFFFFF00")])
    c.event(0, "pleased")
    return bed_look(c, eyes=[(0, "eyelids_closed")], mouth="mouth_smile",
                    head=[(0, 0, EASE), (c.dur / 2, 5, EASE), (c.dur, 0)])


def c_cuddle1():
    return cuddle("bed_cuddle1", 80, [(0, 4, EASE), (0.6667, -3, EASE), (1.3333, 4, EASE), (2.0, -3, EASE),
                                      (2.6667, 4)])


def c_cuddle2():
    return cuddle("bed_cuddle2", 65, [(0, 4, EASE), (0.6667, 1, EASE), (1.3333, -16, EASE), (2.1667, 4)])


def c_hit1():
    c = Clip("bed_hit1", 15, FAM)
    c.rot("whiskers2", [(0, 0, EASE), (0.0667, 9, EASE), (0.1667, -6, EASE), (0.2333, 0, S), (0.5, 0)])
    c.rest("arm1", "tail", "body", "ball")
    c.event(0, "hit")
    return bed_look(c, eyes=[(0, "eyelids_closed"), (0.2333, None)], mouth="mouth_open")


def c_hit2():
    c = Clip("bed_hit2", 46, FAM)
    c.hold("tail", 19)
    c.rot("whiskers2", [(0, 0, EASE), (0.2, 9, EASE), (1.0, -6, EASE), (1.4, 0, S), (1.5333, 0)])
    c.rest("arm1", "body", "ball")
    c.event(0, "hit")
    return bed_look(c, eyes=[(0, "eyelids_closed"), (1.0, None)],
                    mouth=[(0, "mouth_open"), (1.0, "mouth_sad")])


def hungry(name, variant):
    c = Clip(name, 60, FAM)
    c.hold("arm1", HUNGER_ARM, NEED_XY)
    c.hold("tail", NEED_TAIL)
    # The middle key is stored just under 330, which the short way reads as
    # about -30.
    c.rot("whiskers2", [(0, NEED_WHISKERS, EASE), (1, 329.9, EASE), (2, NEED_WHISKERS)])
    c.rest("body", "ball", "snout")
    # The three differ in the face: a sigh, a rumbling tummy, a lick.
    if variant == 1:
        c.event(0.3, "hungry")
        mouth, head = "mouth_sad", [(0, -3)]
    elif variant == 2:
        c.event(0.8, "hungry")
        mouth, head = [(0, "mouth_sad"), (0.8, "mouth_open"), (1.3, "mouth_sad")], [(0, 0, EASE), (1, -5, EASE),
                                                                                   (2, 0)]
    else:
        c.event(1.0, "lick")
        mouth, head = [(0, "mouth_closed"), (1.0, "mouth_open"), (1.3333, "mouth_closed")], [(0, 2)]
    return bed_look(c, eyes=[(0, "eyelids_half")], mouth=mouth, head=head)


# --- idles ---

def idle(name, frames, tail, whiskers, eyes=None, head=None, events=(), arm_keys=None):
    c = Clip(name, frames, FAM)
    c.rot("tail", tail)
    c.rot("whiskers2", whiskers)
    if arm_keys:
        c.rot("arm1", arm_keys)
        c.tr("arm1", [(0, 0, 0)])
        c.sc("arm1", [(0, 1, 1)])
    else:
        c.rest("arm1")
    c.rest("body", "ball")
    for t, e in events:
        c.event(t, e)
    return bed_look(c, eyes=eyes, head=head)


def sway(peak_t, end, tail, whisk, w0=0, still=None):
    """Tail and whiskers out to a peak and back; `still` ends the move early."""
    back = still if still is not None else end
    t = [(0, 0, EASE), (peak_t, tail, EASE), (back, 0)]
    w = [(0, w0, EASE), (peak_t, whisk, EASE), (back, w0)]
    return t, w


def bed_idles():
    out = []
    t, w = sway(1, 2, 3, -1)
    out.append(idle("bed_idle1", 60, t, w))
    out.append(idle("bed_idle2", 60, t, w, eyes=[(0, None), (0.8, "eyelids_closed"), (0.9, None),
                                                 (1.5, "eyelids_closed"), (1.6, None)], events=[(0.8, "blink")]))
    t, w = sway(1, 2.3333, 3, -1.5, still=2)
    out.append(idle("bed_idle3", 70, t, w, head=[(0, 0, EASE), (1, 6, S), (1.6667, 6, EASE), (2, 0)]))
    t4, _ = sway(1, 2.3333, 3, -1.5, still=2)
    _, w4 = sway(1, 2.3333, 3, -1.5)
    out.append(idle("bed_idle4", 70, t4, w4, head=[(0, 0, EASE), (1, -6, S), (1.6667, -6, EASE), (2.3333, 0)]))
    t, w = sway(1, 2.6667, 3, -1.5, still=2)
    out.append(idle("bed_idle5", 80, t, w, head=[(0, 0, EASE), (0.6667, 8, S), (2, 8, EASE), (2.3333, 0)],
                    eyes=[(0, None)], events=[(0.3333, "bed_idle_5_1"), (1.0, "bed_idle_5_2"),
                                              (1.6667, "bed_idle_5_3")],
                    arm_keys=[(0, 0, S), (2.3333, 0, S), (2.6667, 0)]))
    t, w = sway(1, 2, 3, -15.5, w0=-18)
    out.append(idle("bed_idle6", 60, t, w, eyes=[(0, "eyelids_half")]))
    out.append(idle("bed_idle7", 60, t, w, eyes=[(0, "eyelids_half"), (1.0, "eyelids_closed"), (1.2, "eyelids_half")],
                    events=[(1.0, "sigh")]))
    t, w = sway(1, 2, 3, -1)
    out.append(idle("bed_idle8", 60, t, w, head=[(0, 0, EASE), (1, -3, EASE), (2, 0)]))
    out.append(idle("bed_idle9", 60, t, w, head=[(0, 0, EASE), (1, 3, EASE), (2, 0)],
                    events=[(1.0, "pleased")]))
    for name, frames, peak in (("bed_idle10", 50, 1), ("bed_idle11", 40, 0.6667), ("bed_idle12", 80, 1.4667),
                               ("bed_idle13", 60, 1)):
        t, w = sway(peak, frames / 30, 3, -3)
        out.append(idle(name, frames, t, w))
    return out


# --- refusal, sleep, sleepiness, waking, toilet need ---

def c_no():
    c = Clip("bed_no", 25, FAM)
    c.rot("whiskers2", [(0, 0, S), (0.1667, 0), (0.2333, -14.5, S), (0.8333, -14.5)])
    c.rest("arm1", "tail", "body", "ball", "snout")
    c.event(0.1667, "sad")
    return bed_look(c, mouth="mouth_sad", head=[(0, 0, S), (0.1667, 0), (0.2333, -6, S), (0.8333, -6)])


def sleep_tail():
    return [(0, 0, EASE), (1.0, 3, EASE), (2.0, 0, S), (2.3333, 0)]


def sleeper(name, frames, whiskers, events=(), tail=None):
    c = Clip(name, frames, FAM)
    c.rot("tail", tail or sleep_tail())
    c.rot("whiskers2", whiskers)
    c.rest("arm1", "body", "ball")
    for t, e in events:
        c.event(t, e)
    return c


def sleep_clips():
    out = []
    c = Clip("bed_sleep1", 60, FAM)
    c.hold("tail", SLEEPY_TAIL)
    c.rot("whiskers2", [(0, SLEEP_W, EASE), (1.0, SLEEP_W - 3.2, EASE), (2.0, SLEEP_W)])
    c.rest("arm1", "body", "ball", "snout")
    c.event(0.2, "bed_sleepy")
    out.append(bed_look(c, eyes=[(0, "eyelids_half"), (1.0, "eyelids_closed")], deep=True))

    plain = [(0, SLEEP_W, EASE), (0.4667, SLEEP_W + 2.8, S), (0.6667, SLEEP_W + 2.8, EASE), (2.0, SLEEP_W, S),
             (2.3333, SLEEP_W)]
    what = {"bed_sleep2": [], "bed_sleep4": [(0.6667, "dream")], "bed_sleep5": [(0.5, "nightmare")],
            "bed_sleep6": [(1.0, "nightmare")], "bed_sleep7": [(0.6667, "dream"), (1.3333, "lick")],
            "bed_sleep8": []}
    snore = [(0, SLEEP_W, EASE), (0.4667, -19.6, S), (0.6667, -19.6, EASE), (1.0, -20.8, EASE),
             (1.1667, -17.3, EASE), (1.3333, -23.1, EASE), (1.5, -17.3, EASE), (1.6667, -23.1, EASE),
             (1.8333, -17.3, EASE), (2.0, SLEEP_W, S), (2.3333, SLEEP_W)]
    for n in range(2, 11):
        name = f"bed_sleep{n}"
        if name in what:
            c = sleeper(name, 70, plain, what[name])
            mouth = "mouth_closed"
            if name == "bed_sleep7":
                mouth = [(0, "mouth_closed"), (1.3333, "mouth_open"), (1.6667, "mouth_closed")]
            elif name in ("bed_sleep5", "bed_sleep6"):
                mouth = "mouth_sad"
            head = [(0, 0, EASE), (1.0, -2, EASE), (2.0, 0, S), (2.3333, 0)] if name == "bed_sleep8" else None
            out.append(bed_look(c, eyes=[(0, "eyelids_closed")], mouth=mouth, head=head, deep=True))
        elif n == 3:
            c = sleeper(name, 70, snore, [(0.6667, "snore")])
            out.append(bed_look(c, eyes=[(0, "eyelids_closed")],
                                mouth=[(0, "mouth_closed"), (1.0, "mouth_open"), (2.0, "mouth_closed")], deep=True))
        elif n == 9:
            w = [(0, SLEEP_W, EASE)]
            for i in range(8):
                w.append(((2 * i + 1) * 4 / 30, SLEEP_W - 2, EASE))
                w.append(((2 * i + 2) * 4 / 30, SLEEP_W, EASE))
            w[-1] = (w[-1][0], SLEEP_W)
            c = sleeper(name, 64, w, tail=[(0, 0, EASE), (1.0, 3, EASE), (2.0, 0, S), (2.1333, 0)])
            out.append(bed_look(c, eyes=[(0, "eyelids_closed")], deep=True))
        elif n == 10:
            c = sleeper(name, 70, [(0, SLEEP_W, EASE), (0.8333, 0.9, EASE), (1.5, -15.9, EASE), (2.3333, SLEEP_W)])
            out.append(bed_look(c, eyes=[(0, "eyelids_closed")], deep=True))
    return out


def sleepy(name, paw=False, look=None, arm2=False):
    c = Clip(name, 60, FAM)
    c.hold("tail", SLEEPY_TAIL)
    if paw:
        c.rot("arm1", [(0, 0, EASE), (0.5333, -122.8, S), (1.6667, -122.8, EASE), (2.0, 0)])
        c.tr("arm1", [(0, 0, 0, EASE), (0.5333, 0, -5, S), (1.6667, 0, -5, EASE), (2.0, 0, 0)])
    else:
        c.rot("arm1", [(0, 0)])
        c.tr("arm1", [(0, 0, 0, EASE), (0.5333, 0, -5, EASE), (2.0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("whiskers2", [(0, SLEEP_W, S), (0.5333, SLEEP_W, EASE), (0.8, SLEEP_W - 8.6, EASE), (2.0, SLEEP_W)])
    c.rest("body", "ball")
    if look is not None:
        # The eyes turn to the blind (up and back) or to the lamp (forwards).
        c.tr("eyes", [(0, 0, 0, EASE), (0.5333, *look, S), (1.6667, *look, EASE), (2.0, 0, 0)])
        c.rot("eyes", [(0, 0)])
        c.sc("eyes", [(0, 1, 1)])
    if arm2:
        c.rot("arm2", [(0, 0, EASE), (0.5333, 110, S), (1.6667, 110, EASE), (2.0, 0)])
        c.tr("arm2", [(0, 0, 0)])
        c.sc("arm2", [(0, 1, 1)])
    c.event(0.5333, "bed_sleepy")
    return bed_look(c, eyes=[(0, "eyelids_half"), (0.8, "eyelids_closed"), (1.2, "eyelids_half")],
                    mouth=[(0, "mouth_closed"), (0.5333, "mouth_open"), (1.0, "mouth_closed")], deep=True)


def sleepy_clips():
    blind, lamp = (-6, 5), (6, -2)
    return [sleepy("bed_sleepy1"), sleepy("bed_sleepy2"), sleepy("bed_sleepy3", look=blind),
            sleepy("bed_sleepy4", look=blind, arm2=True), sleepy("bed_sleepy5", look=lamp),
            sleepy("bed_sleepy6", paw=True, look=lamp), sleepy("bed_sleepy7")]


def wake_clips():
    out = []
    c = sleeper("bed_wakeup1", 60, [(0, SLEEP_W, EASE), (0.3333, -0.8, S), (0.5333, -0.8, EASE), (0.6667, -19.8, EASE),
                                    (0.7667, -0.8, EASE), (0.8667, -19.8, S), (2.0, -19.8)],
                [(0.3333, "wake_up")], tail=[(0, 0, EASE), (1.0, 3, EASE), (2.0, 0)])
    out.append(bed_look(c, eyes=[(0, "eyelids_closed"), (0.3333, None)], mouth="mouth_smile"))
    c = sleeper("bed_wakeup2", 40, [(0, SLEEP_W, EASE), (0.4667, -19.6, S), (1.3333, -19.6)],
                [(0.3, "wake_up")], tail=[(0, 0, EASE), (1.0, 3, S), (1.3333, 3)])
    out.append(bed_look(c, eyes=[(0, "eyelids_closed"), (0.4667, None)],
                        head=[(0, 0, EASE), (0.4667, 5, EASE), (0.9, -5, EASE), (1.3333, 0)]))
    c = sleeper("bed_wakeup3", 70, [(0, SLEEP_W, EASE), (0.4667, -14.6, EASE), (0.6667, -19.6, EASE),
                                    (1.8333, -14.6, EASE), (2.3333, SLEEP_W)], [(0.4667, "wake_up")])
    out.append(bed_look(c, eyes=[(0, "eyelids_closed"), (0.4667, "eyelids_half"), (2.2, "eyelids_closed")]))
    return out


def wc_need(name, frames, whiskers):
    c = Clip(name, frames, FAM)
    c.hold("arm1", NEED_ARM, NEED_XY)
    c.hold("tail", NEED_TAIL)
    c.rot("whiskers2", whiskers)
    c.rest("body", "ball")
    c.event(0.2667 if frames == 50 else 1.0, "wc_need")
    return bed_look(c, mouth="mouth_sad", eyes=[(0, None)])


def wc_clips():
    w = NEED_WHISKERS

    def first_two(third):
        return [(0, w), (0.2667, -37.5, EASE), (0.5667, w, EASE), (0.8333, -34.6, EASE), (1.1, w, EASE),
                (third, -33.4, EASE), (1.6667, w)]

    return [wc_need("bed_wc_need1", 50, first_two(1.3667)), wc_need("bed_wc_need2", 50, first_two(1.4)),
            wc_need("bed_wc_need3", 60, [(0, w, EASE), (1.0, -37.5, EASE), (1.1333, w, EASE), (1.2333, -37.5, EASE),
                                         (1.3667, w, S), (2.0, w)])]


def clips():
    return ([c_book1(), c_book2(), c_book3(), c_book4(), c_book5(), c_cuddle1(), c_cuddle2(), c_hit1(), c_hit2(),
             hungry("bed_hungry1", 1), hungry("bed_hungry2", 2), hungry("bed_hungry3", 3)]
            + bed_idles() + [c_no()] + sleep_clips() + sleepy_clips() + wake_clips() + wc_clips())
