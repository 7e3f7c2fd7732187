"""Clips of the pet in the sports games: the keeper idling, diving to the
side and jumping in the middle of the goal, cheering a goal; bouncing on
the trampoline."""

from cliplib import Clip, finish, EASE, FAST, EASEIN, EASEOUT, S

FAM = "sports"


def sway(name, frames, arm, tail, lean):
    """An idle of the keeper: arms ready, weight from side to side."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, arm, EASE), (d / 2, arm - 12, EASE), (d, arm)])
    c.rot("arm2", [(0, -arm, EASE), (d / 2, -arm + 12, EASE), (d, -arm)])
    c.rot("body", [(0, 0, EASE), (d / 4, lean, EASE), (3 * d / 4, -lean, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 2, tail, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    return finish(c, mouth="mouth_smile", head=[(0, 0, EASE), (d / 2, lean / 2, EASE), (d, 0)])


def dive(name, frames):
    """The sideways dive: the body stretched out flat, arms reaching."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("body", [(0, 0, FAST), (0.2, -62, S), (0.7, -62, EASE), (d, 0)])
    c.tr("body", [(0, 0, 0, FAST), (0.2, 0, -18, S), (0.7, 0, -18, EASE), (d, 0, 0)])
    c.rot("arm1", [(0, 0, FAST), (0.2, -150, S), (0.7, -150, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, FAST), (0.2, -130, S), (0.7, -130, EASE), (d, 0)])
    c.rot("leg1", [(0, 0, FAST), (0.2, 25, S), (0.7, 25, EASE), (d, 0)])
    c.rot("leg2", [(0, 0, FAST), (0.2, 15, S), (0.7, 15, EASE), (d, 0)])
    c.rot("tail", [(0, 0, FAST), (0.2, 30, EASE), (d, 0)])
    return finish(c, eyes=[(0, None), (0.15, "eyelids_closed"), (0.75, None)], mouth="mouth_closed")


def jump(name, frames, height, arms):
    """A jump on the spot with both arms up: the middle save, and the
    trampoline's bounce."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, EASEOUT), (d / 2, 0, -height, EASEIN), (d, 0, 0)])
    c.rot("arm1", [(0, 0, FAST), (d / 3, -arms, S), (2 * d / 3, -arms, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, FAST), (d / 3, arms, S), (2 * d / 3, arms, EASE), (d, 0)])
    c.rot("leg1", [(0, 0, EASE), (d / 2, 14, EASE), (d, 0)])
    c.rot("leg2", [(0, 0, EASE), (d / 2, -14, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 2, -20, EASE), (d, 0)])
    return finish(c, mouth="mouth_smile")


def cheer(name, frames, waves):
    """A goal: both arms up, waved `waves` times."""
    c = Clip(name, frames, FAM)
    d = c.dur
    keys1, keys2 = [(0, 0, FAST)], [(0, 0, FAST)]
    step = d / (2 * waves + 2)
    for i in range(2 * waves):
        a = -150 if i % 2 == 0 else -120
        keys1.append((step * (i + 1), a, EASE))
        keys2.append((step * (i + 1), -a, EASE))
    keys1.append((d, 0))
    keys2.append((d, 0))
    c.rot("arm1", keys1)
    c.rot("arm2", keys2)
    c.tr("body", [(0, 0, 0, EASE), (d / 2, 0, -6, EASE), (d, 0, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 3, 18, EASE), (2 * d / 3, -18, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    c.event(step, "excited")
    return finish(c, mouth="mouth_smile", eyes=[(0, None), (step, "eyelids_closed"), (d - step, None)])


def fall(name, frames):
    """Falling off the trampoline: arms flung up, body tipping back."""
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("body", [(0, 0, EASE), (d, 24)])
    c.rot("arm1", [(0, 0, FAST), (d / 3, -160, EASE), (d, -140)])
    c.rot("arm2", [(0, 0, FAST), (d / 3, 160, EASE), (d, 140)])
    c.rot("leg1", [(0, 0, EASE), (d, 30)])
    c.rot("leg2", [(0, 0, EASE), (d, 20)])
    c.rot("tail", [(0, 0, EASE), (d, 35)])
    return finish(c, mouth="mouth_closed", eyes=[(0, "eyelids_closed")])


def clips():
    out = [
        sway("football1", 60, -30, 10, 3),
        sway("football2", 75, -40, -12, 4),
        sway("football3", 45, -25, 8, 2),
        sway("football4", 60, -50, -8, 5),
        dive("football5", 36),
        jump("football6", 24, 30, 150),
        jump("football7", 30, 40, 140),
        jump("football8", 21, 24, 160),
    ]
    for i, (frames, waves) in enumerate(((45, 2), (60, 3), (40, 1), (75, 4)), start=1):
        out.append(cheer(f"football_goal{i}", frames, waves))
    out += [
        jump("trampoline_jump", 24, 0, 120),
        sway("trampoline_idle", 60, -20, 10, 2),
        fall("trampoline_fall", 30),
    ]
    return out
