"""Dream clips: the pet walking through the nightmare's rooms, looking about
while it waits there, jumping for joy in the last room, panicking in the
water and bumping into a wrong door; running, jumping, panicking and
cheering on the runner's roofs."""

from cliplib import Clip, EASE, EASEIN, FAST, S
from floor import osc, hop, lift, look, walk, blink_at, shake

FAM = "dream"


def c_nightmare_walk():
    c = walk("nightmare_walk", 0.7, 2, 18, 18, -5, lean=-3)
    return look(c, mouth="mouth_sad", head=osc(0, 0.7, 2, 3, sign=-1), eyes=[(0, "eyelids_half")])


def random_look(n):
    """Nine small ways of looking about: a head turn, a tail swish, a peek
    over the shoulder, a shiver, a stretch, a hop in place."""
    frames = 36 + 6 * (n % 4)
    c = Clip("random%d" % n, frames, FAM)
    d = c.dur
    turn = (-1) ** n * (6 + n)
    if n in (1, 4, 7):
        c.rot("body", [(0, 0, EASE), (d * 0.4, turn * 0.4, EASE), (d * 0.8, 0, S), (d, 0)])
        head = [(0, 0, EASE), (d * 0.4, turn, EASE), (d * 0.8, 0, S), (d, 0)]
    elif n in (2, 5, 8):
        c.rot("tail", osc(0, d / 2, 2, 12 + n))
        c.rot("arm1", [(0, 0, EASE), (d * 0.3, 25 + n * 3, EASE), (d * 0.7, 0, S), (d, 0)])
        head = [(0, 0, EASE), (d * 0.3, -turn * 0.5, EASE), (d * 0.7, 0, S), (d, 0)]
    else:
        lift(c, hop(0, d * 0.35, 10 + n, d * 0.25) + [(d, (0, 0))])
        head = shake(0.1, d * 0.15, 4, 3, d)
    c.event(d * 0.5, "blink")
    return look(c, head=head, eyes=blink_at(c, d * 0.5, "eyelids_half"))


def excited(n):
    c = Clip("excited%d" % n, 34 + 3 * n, FAM)
    d = c.dur
    height = 30 + 5 * n
    lift(c, hop(0, d * 0.35, height, d * 0.3, squash=-10) + [(d, (0, 0))])
    for arm, a in (("arm1", 110 + 4 * n), ("arm2", 95 + 3 * n)):
        c.rot(arm, [(0, 0, EASE), (d * 0.35, a, S), (d * 0.6, a, EASE), (d * 0.85, 0, S), (d, 0)])
    c.rot("tail", osc(0, d / 2, 2, 20))
    c.event(0.1, "excited")
    return look(c, mouth=[(0, "mouth_smile"), (0.1, "mouth_open"), (d * 0.8, "mouth_smile")],
                head=[(0, 0, EASE), (d * 0.35, 6, EASE), (d * 0.85, 0, S), (d, 0)])


def c_rat_panic():
    c = Clip("rat_panic", 45, FAM)
    d = c.dur
    # Hopping on the spot with the arms up, shaking.
    lift(c, hop(0, 0.25, 16, 0.2) + hop(0.6, 0.25, 16, 0.2) + [(d, (0, 0))])
    for arm, a in (("arm1", 150), ("arm2", 140)):
        c.rot(arm, shake(0, 0.12, 10, 12, d, base=a) [:-1] + [(d, 0)])
    c.rot("tail", [(0, -40)])
    return look(c, mouth=[(0, "mouth_open")], head=shake(0, 0.1, 12, 4, d), eyes=[(0, None)])


def hit(n):
    c = Clip("hit%d" % n, 30 + 4 * n, FAM)
    d = c.dur
    back = 8 + 3 * n
    c.trk("body", [(0, (0, 0), FAST), (0.1, (-back, -4), EASE), (d * 0.7, (-back * 0.3, 0), EASE), (d, (0, 0))])
    c.rot("body", [(0, 0, FAST), (0.1, -10 - n, EASE), (d * 0.7, -3, EASE), (d, 0)])
    c.rot("arm1", [(0, 0, FAST), (0.1, 60, EASE), (d * 0.6, 20, EASE), (d, 0)])
    return look(c, mouth=[(0, "mouth_sad")], eyes=[(0, "eyelids_closed"), (d * 0.5, "eyelids_half")],
                head=shake(0.1, 0.1, 4, 5, d))


def c_runner_run():
    """The rooftop run: quick long strides, leaning forward, a "runner" event
    at each footfall for the footsteps."""
    c = walk("runner_runner", 0.4, 2, 32, 34, -8, lean=-8)
    d = c.dur
    for k in range(4):
        c.event(d * k / 4, "runner")
    return look(c, mouth="mouth_open", head=osc(0, 0.4, 2, 3), eyes=[(0, "eyelids_half")])


def c_runner_jump():
    c = Clip("runner_jump_runner", 24, FAM)
    d = c.dur
    c.rot("body", [(0, 0, EASE), (d * 0.3, -12, EASE), (d, 0)])
    for arm, a in (("arm1", 120), ("arm2", 100)):
        c.rot(arm, [(0, 0, FAST), (d * 0.3, a, EASE), (d, 40)])
    c.rot("leg1", [(0, 0, FAST), (d * 0.3, 40, EASE), (d, 10)])
    c.rot("leg2", [(0, 0, FAST), (d * 0.3, -30, EASE), (d, -10)])
    c.rot("tail", [(0, 0, EASE), (d * 0.5, 30, EASE), (d, 10)])
    return look(c, mouth="mouth_open")


def c_runner_rat_panic():
    c = c_rat_panic()
    c.name = "runner_rat_panic"
    return c


def c_runner_happy():
    c = excited(5)
    c.name = "runner_happy"
    return c


def clips():
    return ([c_nightmare_walk(), c_rat_panic()] + [random_look(n) for n in range(1, 10)] +
            [excited(n) for n in range(3, 8)] + [hit(n) for n in (1, 2, 3)] +
            [c_runner_run(), c_runner_jump(), c_runner_rat_panic(), c_runner_happy()])
