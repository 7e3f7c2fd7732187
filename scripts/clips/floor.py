"""Floor clips: the pet standing in a room. Idles, walks, being carried and
dropped, eating at the fridge, moods and needs, sitting, reacting to a
touch, and the short poses of the wardrobe.

The pet stands on `leg1` and `leg2`, which hang from the root: a clip that
lifts the whole pet off the floor moves the legs with the body. Unless a
clip says otherwise it starts and ends in the setup pose, so it loops and
hands over to the next clip without a jump.
"""

from cliplib import Clip, finish, EASE, EASEIN, EASEOUT, FAST, SOFT, S

FAM = "floor"

# Bones every floor clip keys beside the ones finish() completes.
STAND = ("arm1", "arm2", "leg1", "leg2", "tail", "tail2", "body", "whiskers2", "snout", "eyes")

# Carried by the scruff: legs stretched and dangling, arms and tail hanging.
HANG_LEG_Y = -12
HANG_ARM1, HANG_ARM2, HANG_TAIL = -28, -22, 28

# Sitting: the body sinks onto the floor, the legs stick out in front.
SIT_BODY_Y, SIT_LEG, SIT_LEG_XY = -48, 78, (18, -38)


def osc(t0, period, n, amp, base=0.0, sign=1):
    """n whole swings of `amp` either side of `base`, the first one towards
    base + sign * amp: full speed through the middle, slowing at the ends."""
    q = period / 4
    vals = (0, 1, 0, -1)
    keys = []
    for i in range(4 * n):
        v = vals[i % 4]
        keys.append((t0 + i * q, base + sign * amp * v, EASEOUT if v == 0 else EASEIN))
    keys.append((t0 + 4 * n * q, base))
    return keys


def bob(t0, period, n, dy, x=0.0):
    """Translate keys: n dips of `dy` on y, eased, back at 0 after each."""
    keys = []
    for i in range(n):
        a = t0 + i * period
        keys.append((a, (x, 0), EASE))
        keys.append((a + period / 2, (x, dy), EASE))
    keys.append((t0 + n * period, (x, 0)))
    return keys


def shake(t0, every, n, amp, end, base=0.0):
    """Quick alternating keys either side of `base`, back at `base` by `end`."""
    keys = [(0, base, S), (t0, base, EASE)] if t0 > 0 else [(0, base, EASE)]
    for i in range(n):
        keys.append((t0 + every * (i + 0.5), base + (amp if i % 2 == 0 else -amp), EASE))
    keys.append((t0 + every * n, base, S))
    if end > t0 + every * n + 1e-6:
        keys.append((end, base))
    return keys


def chew(t0, every, n):
    """Mouth keys: opens and closes n times."""
    keys = []
    for i in range(n):
        keys.append((t0 + every * i, "mouth_open"))
        keys.append((t0 + every * i + every / 2, "mouth_closed"))
    return keys


def blink_at(c, t, rest=None):
    """Eyelid keys with one blink at t; the eyes show `rest` otherwise."""
    return [(0, rest), (t, "eyelids_closed"), (t + 0.1, rest)]


def both_legs(c, keys_rot=None, keys_tr=None):
    for leg in ("leg1", "leg2"):
        if keys_rot:
            c.rot(leg, keys_rot)
        if keys_tr:
            c.trk(leg, keys_tr)


def lift(c, keys_xy):
    """The whole pet off the floor: the legs follow the body upwards but stay
    on the floor while it crouches."""
    c.trk("body", keys_xy)
    both_legs(c, keys_tr=[(k[0], (k[1][0], max(0, k[1][1]))) + tuple(k[2:]) for k in keys_xy])


def look(c, eyes=None, mouth="mouth_closed", head=None, ears=None, droop=None, cheeks=False, breath=(2.0, 0.02)):
    """Completes a floor clip. droop: rotate keys of an outward ear turn,
    mirrored between the back ear and the front one."""
    for b in STAND:
        if b not in c.bones:
            c.rest(b)
    c.att("book", [(0, None)])
    if not cheeks:
        c.att("cheeks", [(0, None)])
    finish(c, eyes=eyes, mouth=mouth, head=head, ears=ears, breath=breath)
    if droop is not None:
        c.rot("ear1", droop)
        c.rot("ear2", [(k[0], -k[1]) + tuple(k[2:]) for k in droop])
    return c


# --- idles ---

def idle(name, frames, body, tail, head, extra=None):
    c = Clip(name, frames, FAM)
    c.rot("body", body)
    c.rot("tail", tail)
    c.rot("tail2", [(t, v * 0.6) + tuple(r) for t, v, *r in tail])
    if extra:
        extra(c)
    mid = round(frames * 0.55) / 30
    c.event(mid, "blink")
    return look(c, head=head, eyes=blink_at(c, mid))


def c_idle1():
    return idle("idle1", 60,
                [(0, 0, EASE), (0.5, 1.5, EASE), (1.5, -1.5, EASE), (2.0, 0)],
                osc(0, 2.0, 1, 6),
                [(0, 0, EASE), (1.0, 2, EASE), (2.0, 0)])


def c_idle2():
    def look_around(c):
        c.tr("eyes", [(0, 0, 0, EASE), (0.4, -6, 1, S), (1.0, -6, 1, EASE), (1.4, 6, 1, S), (2.1667, 6, 1, EASE),
                      (2.6667, 0, 0)])
        c.rot("arm1", [(0, 0, EASE), (1.3333, 4, EASE), (2.6667, 0)])
    return idle("idle2", 80,
                [(0, 0, EASE), (1.3333, 1, EASE), (2.6667, 0)],
                osc(0, 2.6667, 1, 5, sign=-1),
                [(0, 0, EASE), (0.4, -2, S), (1.0, -2, EASE), (1.4, 3, S), (2.1667, 3, EASE), (2.6667, 0)],
                look_around)


def c_idle3():
    def shift(c):
        # Weight from one foot to the other and back.
        c.tr("body", [(0, 0, 0, EASE), (0.8, 3, -1, EASE), (1.6, 0, 0, EASE), (2.4, -3, -1, EASE), (3.2, 0, 0)])
        c.rot("leg1", [(0, 0, EASE), (0.8, 3, EASE), (1.6, 0, S), (3.2, 0)])
        c.rot("leg2", [(0, 0, S), (1.6, 0, EASE), (2.4, -3, EASE), (3.2, 0)])
        c.rot("whiskers2", [(0, 0, S), (1.9, 0, EASE), (2.0, 6, EASE), (2.1, 0, S), (3.2, 0)])
    return idle("idle3", 96,
                [(0, 0, EASE), (0.8, -1, EASE), (1.6, 0, EASE), (2.4, 1, EASE), (3.2, 0)],
                osc(0, 1.6, 2, 5),
                [(0, 0, EASE), (1.6, -2, EASE), (3.2, 0)],
                shift)


# --- walks ---

def walk(name, stride, strides, step, arms, bob_dy, lean=0.0):
    """A walk cycle: the legs swing in turn (the one swinging forward lifts
    its foot), the arms swing against them, the body dips at each step."""
    frames = round(stride * strides * 30)
    c = Clip(name, frames, FAM)
    dur = c.dur
    c.rot("leg1", osc(0, stride, strides, step))
    c.rot("leg2", osc(0, stride, strides, step, sign=-1))
    c.rot("arm1", osc(0, stride, strides, arms, sign=-1))
    c.rot("arm2", osc(0, stride, strides, arms))
    # A foot lifts while it swings forward: leg1 around the start of each
    # stride, leg2 around its middle.
    q = stride / 4
    l1, l2 = [(0, (0, 3), EASE)], [(0, (0, 0), S)]
    for i in range(strides):
        a = i * stride
        l1 += [(a + q, (0, 0), S), (a + 3 * q, (0, 0), EASE), (a + stride, (0, 3), EASE)] if i + 1 < strides else \
              [(a + q, (0, 0), S), (a + 3 * q, (0, 0), EASE)]
        l2 += [(a + q, (0, 0), EASE), (a + 2 * q, (0, 3), EASE), (a + 3 * q, (0, 0), S)]
    l1.append((dur, (0, 3)))
    l2.append((dur, (0, 0)))
    c.trk("leg1", l1)
    c.trk("leg2", l2)
    # Lowest when the legs are furthest apart.
    c.trk("body", bob(0, stride / 2, strides * 2, bob_dy))
    if lean:
        c.rot("body", [(0, lean)])
    c.rot("tail", osc(0, stride, strides, 6, sign=-1))
    return c


def c_walk1():
    c = walk("walk1", 0.8, 2, 16, 14, -4)
    return look(c, mouth="mouth_smile", head=osc(0, 0.4, 4, 1.5, sign=-1), eyes=blink_at(c, 0.9))


def c_walk_sick1():
    c = walk("walk_sick1", 1.2, 2, 9, 5, -3, lean=-5)
    droop = [(0, 18)]
    return look(c, mouth="mouth_sad", eyes=[(0, "eyelids_half"), (1.3, "eyelids_closed"), (1.5, "eyelids_half")],
                head=[(0, -9, EASE)] + [(0.6 * (i + 1), -9 if i % 2 else -12, EASE) for i in range(3)] + [(2.4, -9)],
                droop=droop)


# --- carried and dropped ---

def c_hanging1():
    c = Clip("hanging1", 64, FAM)
    # The legs dangle out of step; they come back to the middle at the end.
    c.rot("leg1", osc(0, 1.0667, 2, 9))
    c.rot("leg2", osc(0, 1.0667, 2, 7, sign=-1))
    both_legs(c, keys_tr=[(0, (0, HANG_LEG_Y))])
    c.rot("arm1", osc(0, 2.1333, 1, 5, base=HANG_ARM1, sign=-1))
    c.rot("arm2", osc(0, 2.1333, 1, 4, base=HANG_ARM2))
    c.rot("tail", osc(0, 1.0667, 2, 7, base=HANG_TAIL))
    c.rot("tail2", osc(0, 1.0667, 2, 6, sign=-1))
    c.rot("body", osc(0, 2.1333, 1, 2))
    return look(c, mouth="mouth_smile", head=[(0, -5, EASE), (1.0667, -3, EASE), (2.1333, -5)],
                droop=[(0, 10, EASE), (1.0667, 14, EASE), (2.1333, 10)])


def c_fall1():
    c = Clip("fall1", 30, FAM)
    land = 0.1667
    # From the carried pose the legs reach for the floor; on landing the
    # body squashes, the arms fly up, then everything settles.
    both_legs(c, keys_tr=[(0, (0, HANG_LEG_Y), FAST), (land, (0, 0), S), (1.0, (0, 0))])
    c.rot("leg1", [(0, 0, FAST), (land, -6, EASE), (0.4, 0, S), (1.0, 0)])
    c.rot("leg2", [(0, 0, FAST), (land, 6, EASE), (0.4, 0, S), (1.0, 0)])
    c.trk("body", [(0, (0, 0), FAST), (land, (0, -14), SOFT), (0.5, (0, 0), S), (1.0, (0, 0))])
    c.sc("body", [(0, 1, 1, FAST), (land, 1.05, 0.9, SOFT), (0.5, 1, 1, S), (1.0, 1, 1)])
    c.rot("arm1", [(0, HANG_ARM1, FAST), (land, 38, EASE), (0.7, 0, S), (1.0, 0)])
    c.rot("arm2", [(0, HANG_ARM2, FAST), (land, 30, EASE), (0.7, 0, S), (1.0, 0)])
    c.rot("tail", [(0, HANG_TAIL, FAST), (land, -20, SOFT), (0.7, 0, S), (1.0, 0)])
    c.event(land, "hit")
    return look(c, mouth=[(0, "mouth_smile"), (land, "mouth_open"), (0.6, "mouth_closed")],
                eyes=[(0, None), (land, "eyelids_closed"), (0.4, "eyelids_half"), (0.6, None)],
                head=[(0, -5, FAST), (land, -10, SOFT), (0.6, 0, S), (1.0, 0)],
                droop=[(0, 10, FAST), (land, 22, EASE), (0.6, 0, S), (1.0, 0)])


# --- at the fridge ---

def c_eat1():
    c = Clip("eat1", 60, FAM)
    # One paw brings the food to the mouth, four bites, the paw goes down.
    c.rot("arm1", [(0, 0, EASE), (0.3, 112, S), (1.5, 112, EASE), (1.8, 0, S), (2.0, 0)])
    c.tr("arm1", [(0, 0, 0, EASE), (0.3, 6, 10, S), (1.5, 6, 10, EASE), (1.8, 0, 0, S), (2.0, 0, 0)])
    # The jaw drops a little with each bite.
    bites = [(0, 0, 0, S)]
    for i in range(4):
        t = 0.3 + 0.3 * i
        bites += [(t, 0, 0, EASE), (t + 0.1, 0, -3, EASE)]
    c.tr("snout", bites + [(1.5, 0, 0, S), (2.0, 0, 0)])
    c.rot("tail", osc(0, 2.0, 1, 6))
    c.event(1.6, "lick")
    return look(c, mouth=[(0, "mouth_closed")] + chew(0.3, 0.3, 4),
                head=[(0, 0, EASE), (0.3, -4, EASE), (0.9, -2, EASE), (1.5, -4, EASE), (1.8, 0, S), (2.0, 0)],
                eyes=[(0, None), (0.4, "eyelids_half"), (1.5, None)])


def c_eat2():
    c = Clip("eat2", 72, FAM)
    # Both paws hold the food; the cheeks fill while it chews.
    for arm in ("arm1", "arm2"):
        c.rot(arm, [(0, 0, EASE), (0.3, 100, S), (1.9, 100, EASE), (2.2, 0, S), (2.4, 0)])
    c.tr("arm2", [(0, 0, 0, EASE), (0.3, 30, 10, S), (1.9, 30, 10, EASE), (2.2, 0, 0, S), (2.4, 0, 0)])
    c.rot("body", [(0, 0, EASE), (0.3, -2, S), (1.9, -2, EASE), (2.2, 0, S), (2.4, 0)])
    c.att("cheeks", [(0, None), (0.5, "cheeks"), (1.9, None)])
    c.rot("tail", osc(0, 1.2, 2, 5))
    c.event(2.0, "lick")
    return look(c, mouth=[(0, "mouth_closed")] + chew(0.3, 0.3333, 5) + [(2.0, "mouth_smile")],
                head=[(0, 0, EASE)] + [(0.3 + 0.3333 * i, -3 if i % 2 == 0 else -5, EASE) for i in range(5)] +
                     [(1.9667, -3, EASE), (2.2, 0, S), (2.4, 0)],
                eyes=[(0, None), (0.5, "eyelids_closed"), (1.6, None)], cheeks=True)


def head_no(t0, every, n, end, amp=8):
    """The head shaken: turns either side while the snout and the eyes
    slide the same way, as a face turning left and right."""
    return shake(t0, every, n, amp, end)


def slide_no(c, t0, every, n, end, dx=6):
    keys = shake(t0, every, n, dx, end)
    for b in ("snout", "eyes"):
        c.tr(b, [(k[0], k[1], 0) + tuple(k[2:]) for k in keys])


def c_eat_no1():
    c = Clip("eat_no1", 45, FAM)
    # A paw pushes the food away while the head shakes.
    c.rot("arm1", [(0, 0, EASE), (0.2, 60, S), (1.2, 60, EASE), (1.5, 0)])
    c.tr("arm1", [(0, 0, 0, EASE), (0.2, 12, 0, S), (1.2, 12, 0, EASE), (1.5, 0, 0)])
    c.rot("body", [(0, 0, EASE), (0.2, 4, S), (1.2, 4, EASE), (1.5, 0)])
    slide_no(c, 0.2, 0.2, 5, 1.5)
    c.rot("tail", [(0, 0, EASE), (0.3, 12, EASE), (1.5, 0)])
    c.event(0.2, "sad")
    return look(c, mouth="mouth_sad", head=head_no(0.2, 0.2, 5, 1.5), eyes=[(0, None), (0.2, "eyelids_half"),
                                                                           (1.2, None)])


# --- moods ---

def hop(t0, up, height, down, squash=-8):
    """Translate keys of one hop: crouch, rise, come down, recover."""
    return [(t0, (0, 0), EASE), (t0 + up * 0.4, (0, squash), FAST), (t0 + up, (0, height), EASEIN),
            (t0 + up + down, (0, squash), EASE), (t0 + up + down + 0.1333, (0, 0), S)]


def c_happy1():
    c = Clip("happy1", 50, FAM)
    # Two small hops with the arms up and the tail high.
    lift(c, hop(0, 0.3333, 18, 0.2) + hop(0.7333, 0.3333, 18, 0.2) + [(1.6667, (0, 0))])
    for arm, a in (("arm1", 50), ("arm2", 40)):
        c.rot(arm, [(0, 0, EASE), (0.3333, a, EASE), (0.6667, 10, EASE), (1.0, a, EASE), (1.4, 0, S), (1.6667, 0)])
    c.rot("tail", [(0, 0, EASE), (0.3333, -18, EASE), (0.6667, -8, EASE), (1.0, -18, EASE), (1.4, 0, S),
                   (1.6667, 0)])
    c.event(0.3333, "pleased")
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (0.3333, 5, EASE), (1.4, 0, S), (1.6667, 0)],
                eyes=[(0, None), (0.3333, "eyelids_closed"), (1.1, None)])


def c_excited1():
    c = Clip("excited1", 40, FAM)
    # One big jump, both arms thrown up.
    lift(c, hop(0, 0.5, 55, 0.3, squash=-12) + [(1.3333, (0, 0))])
    c.sc("body", [(0, 1, 1, EASE), (0.2, 1.04, 0.94, FAST), (0.5, 0.97, 1.05, EASE), (0.8, 1.04, 0.94, EASE),
                  (0.9333, 1, 1, S), (1.3333, 1, 1)])
    for arm in ("arm1", "arm2"):
        c.rot(arm, [(0, 0, EASE), (0.2, -15, FAST), (0.5, 130, S), (0.8, 130, EASE), (1.1, 0, S), (1.3333, 0)])
    c.rot("leg1", [(0, 0, S), (0.2, 0, FAST), (0.5, 10, EASE), (0.8, 0, S), (1.3333, 0)])
    c.rot("leg2", [(0, 0, S), (0.2, 0, FAST), (0.5, -10, EASE), (0.8, 0, S), (1.3333, 0)])
    c.rot("tail", [(0, 0, EASE), (0.5, -30, EASE), (0.8, 8, EASE), (1.1, 0, S), (1.3333, 0)])
    c.event(0.2, "excited")
    return look(c, mouth=[(0, "mouth_smile"), (0.2, "mouth_open"), (1.0, "mouth_smile")],
                head=[(0, 0, EASE), (0.5, 8, EASE), (0.8, -3, EASE), (1.1, 0, S), (1.3333, 0)],
                ears=[(0, 0, EASE), (0.5, -6, EASE), (0.8, 4, EASE), (1.1, 0, S), (1.3333, 0)])


def c_excited2():
    c = Clip("excited2", 48, FAM)
    # Quick hops, the arms waving in turn.
    lift(c, hop(0, 0.2667, 22, 0.1333, squash=-6) + hop(0.6, 0.2667, 22, 0.1333, squash=-6) +
         [(1.6, (0, 0))])
    c.rot("arm1", osc(0, 0.5333, 3, 45, base=0, sign=1))
    c.rot("arm2", osc(0, 0.5333, 3, 45, base=0, sign=-1))
    c.rot("tail", osc(0, 0.8, 2, 14, sign=-1))
    c.event(0, "excited")
    return look(c, mouth="mouth_open", head=osc(0, 0.8, 2, 4),
                eyes=[(0, None), (0.8, "eyelids_closed"), (0.9, None)])


def c_no1():
    c = Clip("no1", 40, FAM)
    slide_no(c, 0.1, 0.2, 5, 1.3333)
    c.rot("arm1", [(0, 0, EASE), (0.2, 35, EASE)] + [(0.2 + 0.2 * (i + 1), 35 + (10 if i % 2 == 0 else -10), EASE)
                                                     for i in range(4)] + [(1.1, 0, S), (1.3333, 0)])
    c.rot("tail", [(0, 0, EASE), (0.2, 10, EASE), (0.6, -6, EASE), (1.0, 10, EASE), (1.3333, 0)])
    c.event(0.1, "sad")
    return look(c, mouth="mouth_sad", head=head_no(0.1, 0.2, 5, 1.3333, amp=9),
                eyes=[(0, None), (0.1, "eyelids_half"), (1.1, None)])


def c_rage1():
    c = Clip("rage1", 48, FAM)
    # Fists up and shaking, a stamp of the foot.
    for arm, base in (("arm1", 75), ("arm2", 65)):
        c.rot(arm, [(0, 0, EASE), (0.2, base, EASE)] +
              [(0.2 + 0.1 * (i + 1), base + (14 if i % 2 == 0 else -4), EASE) for i in range(10)] +
              [(1.4, 0, S), (1.6, 0)])
    c.rot("body", [(0, 0, EASE), (0.2, -4, S), (1.2, -4, EASE), (1.4, 0, S), (1.6, 0)])
    stamp = [(0, (0, 0), S), (0.3, (0, 0), EASE), (0.4, (0, 14), FAST), (0.5, (0, 0), S), (0.8, (0, 0), EASE),
             (0.9, (0, 14), FAST), (1.0, (0, 0), S), (1.6, (0, 0))]
    c.trk("leg1", stamp)
    c.rot("tail", [(0, 0, EASE), (0.2, -12, EASE)] +
          [(0.2 + 0.1 * (i + 1), -12 + (10 if i % 2 == 0 else -10), EASE) for i in range(10)] + [(1.6, 0)])
    c.event(0.2, "sad")
    return look(c, mouth=[(0, "mouth_closed"), (0.2, "mouth_open"), (1.2, "mouth_sad"), (1.5, "mouth_closed")],
                head=[(0, 0, EASE), (0.2, -5, EASE)] + [(0.2 + 0.1 * (i + 1), -5 + (2 if i % 2 else -2)) for i in
                                                    range(10)] + [(1.4, 0, S), (1.6, 0)],
                eyes=[(0, None), (0.2, "eyelids_half"), (1.4, None)],
                droop=[(0, 0, EASE), (0.2, 20, S), (1.2, 20, EASE), (1.4, 0, S), (1.6, 0)])


# --- needs and illness ---

def c_hungry1():
    c = Clip("hungry1", 60, FAM)
    # A paw rubs the belly.
    c.rot("arm1", [(0, 0, EASE), (0.3, -62, EASE)] + [(0.3 + 0.25 * (i + 1), -62 + (12 if i % 2 == 0 else 0), EASE)
                                                      for i in range(5)] + [(1.8, -62, EASE), (2.0, 0)])
    c.tr("arm1", [(0, 0, 0, EASE), (0.3, -12, -18, S), (1.8, -12, -18, EASE), (2.0, 0, 0)])
    c.sc("body", [(0, 1, 1, EASE), (0.8, 1, 1.01, EASE), (1.6, 1, 1, S), (2.0, 1, 1)])
    c.rot("tail", [(0, 0, EASE), (1.0, 10, EASE), (2.0, 0)])
    c.event(0.3, "hungry")
    return look(c, mouth=[(0, "mouth_closed"), (0.3, "mouth_sad")],
                head=[(0, 0, EASE), (0.3, -8, S), (1.8, -8, EASE), (2.0, 0)],
                eyes=[(0, None), (0.3, "eyelids_half"), (1.1, "eyelids_closed"), (1.2, "eyelids_half"),
                      (1.8, None)],
                droop=[(0, 0, EASE), (0.3, 12, S), (1.8, 12, EASE), (2.0, 0)])


def c_tired1():
    c = Clip("tired1", 80, FAM)
    # A long yawn with a stretch of both arms, then heavy eyelids.
    for arm, a in (("arm1", 120), ("arm2", 110)):
        c.rot(arm, [(0, 0, S), (0.3, 0, EASE), (0.9, a, S), (1.5, a, EASE), (2.0, 0, S), (2.6667, 0)])
    c.sc("body", [(0, 1, 1, S), (0.3, 1, 1, EASE), (0.9, 0.98, 1.04, S), (1.5, 0.98, 1.04, EASE), (2.0, 1, 1, S),
                  (2.6667, 1, 1)])
    c.rot("tail", [(0, 0, EASE), (0.9, -12, S), (1.5, -12, EASE), (2.0, 10, EASE), (2.6667, 0)])
    c.event(0.5, "tired")
    return look(c, mouth=[(0, "mouth_closed"), (0.5, "mouth_open"), (1.6, "mouth_closed")],
                head=[(0, 0, S), (0.3, 0, EASE), (0.9, 10, S), (1.5, 10, EASE), (2.0, -6, S), (2.4, -6, EASE),
                      (2.6667, 0)],
                eyes=[(0, "eyelids_half"), (0.5, "eyelids_closed"), (1.6, "eyelids_half")],
                droop=[(0, 0, EASE), (0.9, 8, S), (2.0, 8, EASE), (2.6667, 0)])


def c_wc_need1():
    c = Clip("wc_need1", 60, FAM)
    # Legs crossed, hopping from foot to foot, paws pressed down in front.
    c.rot("leg1", [(0, 0, EASE), (0.2, -12, S), (1.8, -12, EASE), (2.0, 0)])
    c.rot("leg2", [(0, 0, EASE), (0.2, 12, S), (1.8, 12, EASE), (2.0, 0)])
    tr1 = [(0, (0, 0), EASE), (0.2, (-24, 0), EASE)]
    tr2 = [(0, (0, 0), EASE), (0.2, (24, 0), EASE)]
    for i in range(6):
        t = 0.2 + 0.2667 * i
        up1, up2 = (6, 0) if i % 2 == 0 else (0, 6)
        tr1 += [(t + 0.1333, (-24, up1), EASE), (t + 0.2667, (-24, 0), EASE)]
        tr2 += [(t + 0.1333, (24, up2), EASE), (t + 0.2667, (24, 0), EASE)]
    tr1.append((2.0, (0, 0)))
    tr2.append((2.0, (0, 0)))
    c.trk("leg1", tr1)
    c.trk("leg2", tr2)
    c.rot("body", shake(0.2, 0.2667, 6, 3, 2.0))
    for arm, a in (("arm1", -30), ("arm2", -20)):
        c.rot(arm, [(0, 0, EASE), (0.2, a, S), (1.8, a, EASE), (2.0, 0)])
    c.rot("tail", [(0, 0, EASE), (0.2, -15, S), (1.8, -15, EASE), (2.0, 0)])
    c.event(0.2, "wc_need")
    return look(c, mouth=[(0, "mouth_closed"), (0.2, "mouth_sad")],
                head=[(0, 0, EASE), (0.2, 4, S), (1.8, 4, EASE), (2.0, 0)])


def c_sick1():
    c = Clip("sick1", 80, FAM)
    # Drooping all over, swaying slowly.
    c.rot("body", [(0, 0, EASE), (0.6667, -6, EASE), (1.6667, -3, EASE), (2.6667, 0)])
    c.trk("body", [(0, (0, 0), EASE), (0.6667, (0, -5), S), (2.0, (0, -5), EASE), (2.6667, (0, 0))])
    for arm, a in (("arm1", -12), ("arm2", -10)):
        c.rot(arm, [(0, 0, EASE), (0.6667, a, S), (2.0, a, EASE), (2.6667, 0)])
    c.rot("tail", [(0, 0, EASE), (0.6667, 30, EASE), (1.6667, 24, EASE), (2.6667, 0)])
    c.rot("tail2", [(0, 0, EASE), (0.6667, 15, S), (2.0, 15, EASE), (2.6667, 0)])
    c.rot("whiskers2", [(0, 0, EASE), (0.6667, -12, S), (2.0, -12, EASE), (2.6667, 0)])
    c.event(0.6667, "sick")
    return look(c, mouth="mouth_sad",
                head=[(0, 0, EASE), (0.6667, -12, EASE), (1.6667, -9, EASE), (2.6667, 0)],
                eyes=[(0, "eyelids_half"), (1.3333, "eyelids_closed"), (1.6, "eyelids_half")],
                droop=[(0, 0, EASE), (0.6667, 22, S), (2.0, 22, EASE), (2.6667, 0)])


# --- greetings, sitting, touch ---

def c_wave3():
    c = Clip("wave3", 60, FAM)
    # The near paw goes up and waves three times.
    c.rot("arm1", [(0, 0, EASE), (0.3333, 125, EASE)] + osc(0.3333, 0.4, 3, 18, base=125)[1:-1] +
          [(1.5333, 125, EASE), (1.8, 0, S), (2.0, 0)])
    c.rot("body", [(0, 0, EASE), (0.3333, 2, S), (1.5333, 2, EASE), (1.8, 0, S), (2.0, 0)])
    c.rot("tail", osc(0, 2.0, 1, 8, sign=-1))
    c.event(0.3333, "wave")
    return look(c, mouth=[(0, "mouth_closed"), (0.3333, "mouth_smile"), (1.8, "mouth_closed")],
                head=[(0, 0, EASE), (0.3333, 5, S), (1.5333, 5, EASE), (1.8, 0, S), (2.0, 0)])


def c_sit1():
    c = Clip("sit1", 60, FAM)
    # Sitting: held for the whole clip, only breath, tail and a blink move.
    c.trk("body", [(0, (0, SIT_BODY_Y))])
    both_legs(c, keys_rot=[(0, SIT_LEG)], keys_tr=[(0, SIT_LEG_XY)])
    c.rot("arm1", [(0, -20)])
    c.rot("arm2", [(0, -15)])
    c.rot("tail", osc(0, 2.0, 1, 8, base=20))
    c.rot("tail2", osc(0, 2.0, 1, 10, sign=-1))
    c.event(1.1, "blink")
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (1.0, 2, EASE), (2.0, 0)], eyes=blink_at(c, 1.1))


def c_touch1():
    c = Clip("touch1", 30, FAM)
    # A little start: the pet jumps up, blinks and settles.
    lift(c, [(0, (0, 0), FAST), (0.1667, (0, 16), EASE), (0.3333, (0, -5), SOFT), (0.5, (0, 0), S), (1.0, (0, 0))])
    for arm, a in (("arm1", 35), ("arm2", 25)):
        c.rot(arm, [(0, 0, FAST), (0.1667, a, EASE), (0.6, 0, S), (1.0, 0)])
    c.rot("tail", [(0, 0, FAST), (0.1667, -25, SOFT), (0.6, 0, S), (1.0, 0)])
    c.event(0, "jump")
    return look(c, mouth=[(0, "mouth_open"), (0.4, "mouth_smile")],
                head=[(0, 0, FAST), (0.1667, 6, EASE), (0.5, 0, S), (1.0, 0)],
                eyes=[(0, "eyelids_closed"), (0.2, None)],
                ears=[(0, 0, FAST), (0.1, -8, EASE), (0.4, 0, S), (1.0, 0)])


def c_eat_trash1():
    c = Clip("eat_trash1", 60, FAM)
    # Trash in the mouth: three reluctant bites with a grimace, a lean back,
    # then a jerk forward that spits it out again.
    bites = [(0, 0, 0, S)]
    for i in range(3):
        t = 0.2 + 0.3 * i
        bites += [(t, 0, 0, EASE), (t + 0.1, 0, -3, EASE)]
    c.tr("snout", bites + [(1.1, 0, 0, EASE), (1.4, 4, 2, EASE), (1.6, 0, 0, S), (2.0, 0, 0)])
    c.rot("body", [(0, 0, EASE), (1.2, -3, EASE), (1.4667, 4, EASE), (1.7, 0, S), (2.0, 0)])
    c.rot("tail", osc(0, 2.0, 1, 6))
    c.event(1.4667, "spit_out")
    return look(c, mouth=[(0, "mouth_closed")] + chew(0.2, 0.3, 3) + [(1.4, "mouth_open"), (1.6, "mouth_closed")],
                head=[(0, 0, EASE), (1.2, -5, EASE), (1.4667, 6, EASE), (1.7, 0, S), (2.0, 0)],
                eyes=[(0, None), (0.3, "eyelids_half"), (1.1, None)])


# --- wardrobe poses ---

def c_changing1():
    c = Clip("changing1", 40, FAM)
    # Arms out to show the new look.
    for arm, a in (("arm1", 70), ("arm2", 60)):
        c.rot(arm, [(0, 0, EASE), (0.3333, a, S), (1.0, a, EASE), (1.3333, 0)])
    c.rot("body", [(0, 0, EASE), (0.3333, 3, S), (1.0, 3, EASE), (1.3333, 0)])
    c.rot("tail", [(0, 0, EASE), (0.3333, -15, EASE), (1.0, -8, EASE), (1.3333, 0)])
    c.event(0.3333, "pleased")
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (0.3333, 6, S), (1.0, 6, EASE), (1.3333, 0)])


def c_changing2():
    c = Clip("changing2", 48, FAM)
    # Looks down at the new clothes, then up with a smile.
    c.rot("arm1", [(0, 0, EASE), (0.4, 40, EASE), (0.8, 25, EASE), (1.3333, 0, S), (1.6, 0)])
    c.tr("eyes", [(0, 0, 0, EASE), (0.3333, 2, -6, S), (0.8, 2, -6, EASE), (1.0, 0, 0, S), (1.6, 0, 0)])
    c.rot("tail", osc(0, 1.6, 1, 8, sign=-1))
    c.event(0.8, "excited")
    return look(c, mouth=[(0, "mouth_closed"), (0.8, "mouth_smile")],
                head=[(0, 0, EASE), (0.3333, -10, S), (0.8, -10, EASE), (1.0, 5, S), (1.3333, 5, EASE), (1.6, 0)])


def c_changing3():
    c = Clip("changing3", 45, FAM)
    # A model's pose: one paw high, one foot forward.
    c.rot("arm1", [(0, 0, EASE), (0.3333, 140, S), (1.1667, 140, EASE), (1.5, 0)])
    c.rot("arm2", [(0, 0, EASE), (0.3333, -15, S), (1.1667, -15, EASE), (1.5, 0)])
    c.rot("leg1", [(0, 0, EASE), (0.3333, 14, S), (1.1667, 14, EASE), (1.5, 0)])
    c.rot("body", [(0, 0, EASE), (0.3333, 4, S), (1.1667, 4, EASE), (1.5, 0)])
    c.rot("tail", [(0, 0, EASE), (0.3333, -20, S), (1.1667, -20, EASE), (1.5, 0)])
    c.event(0.3333, "whistle")
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (0.3333, 6, S), (1.1667, 6, EASE), (1.5, 0)],
                eyes=[(0, None), (0.4, "eyelids_closed"), (0.5, None)])


def c_changing4():
    c = Clip("changing4", 60, FAM)
    # A little hop, then a turn of the body this way and that.
    lift(c, hop(0, 0.3333, 20, 0.2) + [(2.0, (0, 0))])
    c.rot("body", [(0, 0, S), (0.6667, 0, EASE), (1.0, 4, EASE), (1.4, -4, EASE), (1.7333, 0, S), (2.0, 0)])
    for arm, a in (("arm1", 55), ("arm2", 55)):
        c.rot(arm, [(0, 0, EASE), (0.3333, a, EASE), (0.6667, 20, EASE), (1.7333, 0, S), (2.0, 0)])
    c.rot("tail", osc(0, 2.0, 1, 12, sign=-1))
    c.event(0.3333, "wave")
    return look(c, mouth="mouth_smile",
                head=[(0, 0, EASE), (0.3333, 5, EASE), (1.0, -3, EASE), (1.4, 3, EASE), (1.7333, 0, S), (2.0, 0)],
                eyes=[(0, None), (1.2, "eyelids_closed"), (1.3, None)])


def clips():
    return [c_idle1(), c_idle2(), c_idle3(), c_walk1(), c_walk_sick1(), c_hanging1(), c_fall1(), c_eat1(),
            c_eat2(), c_eat_no1(), c_happy1(), c_excited1(), c_excited2(), c_no1(), c_hungry1(), c_tired1(),
            c_wc_need1(), c_sick1(), c_wave3(), c_rage1(), c_changing1(), c_changing2(), c_changing3(),
            c_changing4(), c_sit1(), c_touch1(), c_eat_trash1()]
