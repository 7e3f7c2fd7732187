"""Clips of the band on the simon-says stage: for bass, vocal, saxophone and
guitar an idle sway, a playing move and a startled shrug after a wrong tap."""

from cliplib import Clip, finish, EASE, FAST, S

FAM = "band"


def idle(name, frames, arm, lean):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, arm, EASE), (d / 2, arm - 8, EASE), (d, arm)])
    c.rot("arm2", [(0, -arm, EASE), (d / 2, -arm + 8, EASE), (d, -arm)])
    c.rot("body", [(0, 0, EASE), (d / 2, lean, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 2, 12, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    return finish(c, mouth="mouth_smile", head=[(0, 0, EASE), (d / 2, lean, EASE), (d, 0)])


def play(name, frames, arm, reach, lean):
    c = Clip(name, frames, FAM)
    d = c.dur
    beat = d / 4
    c.rot("arm1", [(0, arm, FAST), (beat, arm + reach, EASE), (2 * beat, arm, FAST), (3 * beat, arm + reach, EASE), (d, arm)])
    c.rot("arm2", [(0, -arm, EASE), (2 * beat, -arm - reach / 2, EASE), (d, -arm)])
    c.rot("body", [(0, 0, EASE), (beat, lean, EASE), (3 * beat, -lean, EASE), (d, 0)])
    c.tr("body", [(0, 0, 0, EASE), (beat, 0, 6, S), (2 * beat, 0, 0, EASE), (3 * beat, 0, 6, S), (d, 0, 0)])
    c.rot("tail", [(0, 0, EASE), (beat, 25, EASE), (3 * beat, -15, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    return finish(c, mouth="mouth_open", head=[(0, 0, EASE), (beat, lean, EASE), (3 * beat, -lean, EASE), (d, 0)])


def wrong(name, frames):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, 0, FAST), (0.15, -120, EASE), (0.7 * d, -120, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, FAST), (0.15, 120, EASE), (0.7 * d, 120, EASE), (d, 0)])
    c.tr("body", [(0, 0, 0, FAST), (0.15, 0, 10, S), (0.3, 0, 0, EASE), (d, 0, 0)])
    c.rot("tail", [(0, 0, FAST), (0.15, 40, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    return finish(c, mouth="mouth_closed", eyes=[(0, None), (0.1, "eyelids_closed"), (0.5, None)])


def clips():
    out = []
    for part, arm, reach, lean in (("bass", -40, -35, 4), ("sing", -20, -70, 6), ("sax", -60, -20, 5),
                                   ("guitar", -45, -40, 5)):
        out += [idle(f"ss_{part}1", 60, arm, lean / 2), play(f"ss_{part}2", 48, arm, reach, lean),
                wrong(f"ss_{part}_wrong", 40)]
    return out
