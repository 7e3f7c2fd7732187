"""Clips of the pet climbing the tree: two idles on a branch, the jump up,
two poses held in the air, the landing, and the fall."""

from cliplib import Clip, finish, EASE, FAST, EASEIN, EASEOUT, S

FAM = "climb"


def idle(name, frames, arm, tail):
    """Standing on a branch, weight shifting, the tail for balance."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, arm, EASE), (d / 2, arm - 10, EASE), (d, arm)])
    c.rot("arm2", [(0, -arm, EASE), (d / 2, -arm + 10, EASE), (d, -arm)])
    c.rot("tail", [(0, 0, EASE), (d / 2, tail, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    return finish(c, mouth="mouth_smile", head=[(0, 0, EASE), (d / 2, 3, EASE), (d, 0)])


def jump(name, frames):
    """The push off: a crouch, then arms up and legs tucked."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, EASEIN), (d / 3, 0, 6, EASEOUT), (d, 0, -10)])
    c.rot("arm1", [(0, 0, FAST), (d / 3, 20, S), (d, -150)])
    c.rot("arm2", [(0, 0, FAST), (d / 3, -20, S), (d, 150)])
    c.rot("leg1", [(0, 0, EASE), (d, 30)])
    c.rot("leg2", [(0, 0, EASE), (d, -30)])
    c.rot("tail", [(0, 0, EASE), (d, -25)])
    return finish(c, mouth="mouth_smile")


def pose(name, frames, arm1, arm2, legs):
    """A pose held in the air until the landing."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, -10, S), (d, 0, -10)])
    c.rot("arm1", [(0, -150, EASE), (d, arm1)])
    c.rot("arm2", [(0, 150, EASE), (d, arm2)])
    c.rot("leg1", [(0, 30, EASE), (d, legs)])
    c.rot("leg2", [(0, -30, EASE), (d, -legs)])
    c.rot("tail", [(0, -25, EASE), (d, -35)])
    return finish(c, mouth="mouth_smile", eyes=[(0, "eyelids_closed"), (d / 2, None)])


def land(name, frames):
    """Touching down: knees give, arms settle."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, -6, EASEIN), (d / 3, 0, 8, EASEOUT), (d, 0, 0)])
    c.rot("arm1", [(0, -120, EASE), (d, 0)])
    c.rot("arm2", [(0, 120, EASE), (d, 0)])
    c.rot("leg1", [(0, 20, EASE), (d / 3, 25, EASE), (d, 0)])
    c.rot("leg2", [(0, -20, EASE), (d / 3, -25, EASE), (d, 0)])
    c.rot("tail", [(0, -20, EASE), (d, 0)])
    return finish(c, mouth="mouth_smile")


def fail(name, frames):
    """Losing the branch: arms flung up, the body drops out of the frame."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, EASE), (d / 4, 0, -20, EASEIN), (d, 0, 420)])
    c.rot("body", [(0, 0, EASE), (d, 40)])
    c.rot("arm1", [(0, 0, FAST), (d / 4, -170, EASE), (d, -140)])
    c.rot("arm2", [(0, 0, FAST), (d / 4, 170, EASE), (d, 140)])
    c.rot("leg1", [(0, 0, EASE), (d, 35)])
    c.rot("leg2", [(0, 0, EASE), (d, 20)])
    c.rot("tail", [(0, 0, EASE), (d, 40)])
    return finish(c, mouth="mouth_closed", eyes=[(0, "eyelids_closed")])


def clips():
    return [
        idle("timber_idle1", 45, -15, 12),
        idle("timber_idle2", 75, -35, -18),
        jump("timber_jump", 6),
        pose("timber_jump_pose1", 30, -170, 120, 40),
        pose("timber_jump_pose2", 30, -110, 170, 15),
        land("timber_land", 9),
        fail("timercat_fail", 36),
    ]
