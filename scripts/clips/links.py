"""Clips of the pet at golf (standing at the tee, charging, the swing with
its follow-through, cheering a holed ball, a lost one) and at the wheel of
the town car (standing, driving, pressing the gas, braking, thrown out)."""

from cliplib import Clip, finish, EASE, FAST, EASEIN, EASEOUT, S

FAM = "links"


def stand(name, frames, arm, lean, sway=4):
    """Holding the club (or the wheel): arms forward, a slight sway."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, arm, EASE), (d / 2, arm + sway, EASE), (d, arm)])
    c.rot("arm2", [(0, -arm, EASE), (d / 2, -arm - sway, EASE), (d, -arm)])
    c.rot("body", [(0, 0, EASE), (d / 2, lean, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 2, 10, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    return finish(c, mouth="mouth_smile", head=[(0, 0, EASE), (d / 2, lean / 2, EASE), (d, 0)])


def backswing(name, frames, to):
    """The club drawn back and up while the power builds."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, -30, EASEOUT), (d, to)])
    c.rot("arm2", [(0, 30, EASEOUT), (d, -to)])
    c.rot("body", [(0, 0, EASEOUT), (d, 8)])
    c.rest("leg1", "leg2", "tail")
    return finish(c, mouth="mouth_closed")


def swing(name, frames, hit_at):
    """Down through the ball: the hit comes at `hit_at` of the clip."""
    c = Clip(name, frames, FAM)
    d = c.dur
    t = d * hit_at
    c.rot("arm1", [(0, -120, EASEIN), (t, -20, FAST), (d, 60)])
    c.rot("arm2", [(0, 120, EASEIN), (t, 20, FAST), (d, -60)])
    c.rot("body", [(0, 8, EASEIN), (t, 0, FAST), (d, -10)])
    c.rest("leg1", "leg2", "tail")
    c.event(t * 0.5, "golf_swing", string="free_channel")
    c.event(t, "golf_hit")
    return finish(c, mouth="mouth_closed")


def follow(name, frames, arm):
    """The follow-through: the club high on the far side, back to rest."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, 60, EASE), (d / 2, arm, EASE), (d, -30)])
    c.rot("arm2", [(0, -60, EASE), (d / 2, -arm, EASE), (d, 30)])
    c.rot("body", [(0, -10, EASE), (d, 0)])
    c.rest("leg1", "leg2", "tail")
    return finish(c, mouth="mouth_smile")


def cheer(name, frames, height, waves):
    """A holed ball: a hop with the arms up."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, EASEOUT), (d / 2, 0, -height, EASEIN), (d, 0, 0)])
    keys1, keys2 = [(0, 0, FAST)], [(0, 0, FAST)]
    step = d / (2 * waves + 2)
    for i in range(2 * waves):
        a = -150 if i % 2 == 0 else -125
        keys1.append((step * (i + 1), a, EASE))
        keys2.append((step * (i + 1), -a, EASE))
    keys1.append((d, 0))
    keys2.append((d, 0))
    c.rot("arm1", keys1)
    c.rot("arm2", keys2)
    c.rot("tail", [(0, 0, EASE), (d / 2, -20, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    c.event(step, "excited", string="free_channel")
    return finish(c, mouth="mouth_smile", eyes=[(0, None), (step, "eyelids_closed"), (d - step, None)])


def sad(name, frames):
    """A lost ball: shoulders down, a shake of the head."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, 0, EASE), (d / 3, 20, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, EASE), (d / 3, -20, EASE), (d, 0)])
    c.rot("body", [(0, 0, EASE), (d / 2, 6, EASE), (d, 0)])
    c.rest("leg1", "leg2", "tail")
    return finish(c, mouth="mouth_closed",
                  head=[(0, 0, EASE), (d / 4, -8, EASE), (d / 2, 8, EASE), (3 * d / 4, -8, EASE), (d, 0)])


def drive(name, frames, bump, lean):
    """At the wheel: bumping along, leaning into the ride."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, EASE), (d / 4, 0, -bump, EASE), (d / 2, 0, 0, EASE), (3 * d / 4, 0, -bump, EASE),
                  (d, 0, 0)])
    c.rot("body", [(0, 0, EASE), (d / 2, lean, EASE), (d, 0)])
    c.rot("arm1", [(0, -70, EASE), (d / 2, -64, EASE), (d, -70)])
    c.rot("arm2", [(0, 70, EASE), (d / 2, 64, EASE), (d, 70)])
    c.rest("leg1", "leg2", "tail")
    return finish(c, mouth="mouth_smile")


def gas(name, frames, push):
    """The gas pressed: pushed back into the seat."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("body", [(0, 0, FAST), (d / 3, -push, EASE), (d, 0)])
    c.rot("arm1", [(0, -70, FAST), (d / 3, -90, EASE), (d, -70)])
    c.rot("arm2", [(0, 70, FAST), (d / 3, 90, EASE), (d, 70)])
    c.rest("leg1", "leg2", "tail")
    return finish(c, mouth="mouth_smile", eyes=[(0, None), (d / 3, "eyelids_closed"), (2 * d / 3, None)])


def stop(name, frames, pitch):
    """Braking: thrown forward over the wheel."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("body", [(0, 0, FAST), (d / 3, pitch, EASE), (d, 0)])
    c.rot("arm1", [(0, -70, FAST), (d / 3, -40, EASE), (d, -70)])
    c.rot("arm2", [(0, 70, FAST), (d / 3, 40, EASE), (d, 70)])
    c.rest("leg1", "leg2", "tail")
    return finish(c, mouth="mouth_closed")


def fly(name, frames):
    """Thrown out of the car: arms and legs flung wide."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, 0, FAST), (d / 4, -160, EASE), (d, -140)])
    c.rot("arm2", [(0, 0, FAST), (d / 4, 160, EASE), (d, 140)])
    c.rot("leg1", [(0, 0, FAST), (d / 4, 40, EASE), (d, 30)])
    c.rot("leg2", [(0, 0, FAST), (d / 4, -40, EASE), (d, -30)])
    c.rot("tail", [(0, 0, EASE), (d, 40)])
    return finish(c, mouth="mouth_closed", eyes=[(0, "eyelids_closed")])


def clips():
    out = [
        stand("golf_01", 15, -30, 2),
        stand("golf_02", 60, -30, 3),
        backswing("golf_03", 18, -120),
        stand("golf_04", 30, -120, 1, sway=6),
        swing("golf_05", 12, 0.5),
        follow("golf_06", 24, 150),
        follow("golf_07", 30, 130),
        cheer("golf_08", 36, 26, 2),
        cheer("golf_09", 45, 34, 3),
        cheer("golf_10", 30, 20, 1),
        sad("golf_11", 40),
        stand("racing_stand1", 45, -70, 2, sway=3),
        stand("racing_stand2", 60, -70, -4, sway=8),
    ]
    for i, (frames, bump, lean) in enumerate(((24, 2, 2), (30, 3, 4), (24, 4, -3), (36, 2, 6), (30, 5, 0),
                                              (24, 3, -5), (36, 4, 3), (30, 2, -2)), start=1):
        out.append(drive(f"racing_drive{i}", frames, bump, lean))
    for i, (frames, push) in enumerate(((18, 12), (24, 16), (21, 10)), start=1):
        out.append(gas(f"racing_gas{i}", frames, push))
    for i, (frames, pitch) in enumerate(((18, 14), (24, 18), (21, 10)), start=1):
        out.append(stop(f"racing_stop{i}", frames, pitch))
    out.append(fly("racing_fly", 30))
    return out
