"""Clips of the pet under the shell-game boxes: two glad ones for a right
guess (a wave, an excited hop) and two sorry ones for a wrong guess (a
slump, a head shake). Each carries the event its sound set answers to."""

from cliplib import Clip, finish, EASE, FAST, S

FAM = "shell"


def wave(name, frames, event):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("arm1", [(0, 0, FAST), (0.2, -150, EASE), (0.4, -120, EASE), (0.6, -150, EASE), (0.8, -120, EASE),
                   (d - 0.2, -150, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 2, 25, EASE), (d, 0)])
    c.rest("arm2", "body", "leg1", "leg2")
    c.event(0.2, event)
    return finish(c, mouth="mouth_smile", head=[(0, 0, EASE), (d / 2, 8, EASE), (d, 0)])


def hop(name, frames, event):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, FAST), (0.15, 0, 18, EASE), (0.3, 0, 0, FAST), (0.45, 0, 14, EASE), (0.6, 0, 0, EASE),
                  (d, 0, 0)])
    c.rot("arm1", [(0, 0, FAST), (0.15, -130, EASE), (0.6, -130, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, FAST), (0.15, 130, EASE), (0.6, 130, EASE), (d, 0)])
    c.rot("tail", [(0, 0, FAST), (0.15, 35, EASE), (0.45, -20, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    c.event(0.1, event)
    return finish(c, mouth="mouth_open")


def slump(name, frames, event):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.tr("body", [(0, 0, 0, EASE), (0.4, 0, -6, EASE), (d - 0.3, 0, -6, EASE), (d, 0, 0)])
    c.rot("arm1", [(0, 0, EASE), (0.4, 15, EASE), (d - 0.3, 15, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, EASE), (0.4, -15, EASE), (d - 0.3, -15, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (0.4, -30, EASE), (d - 0.3, -30, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    c.event(0.3, event)
    return finish(c, mouth="mouth_closed", eyes=[(0, None), (0.3, "eyelids_closed"), (d - 0.3, None)],
                  head=[(0, 0, EASE), (0.4, -12, EASE), (d - 0.3, -12, EASE), (d, 0)])


def shake(name, frames, event):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("tail", [(0, 0, EASE), (0.3, -25, EASE), (d, 0)])
    c.rest("arm1", "arm2", "body", "leg1", "leg2")
    c.event(0.2, event)
    return finish(c, mouth="mouth_closed",
                  head=[(0, 0, EASE), (0.2, 12, EASE), (0.4, -12, EASE), (0.6, 12, EASE), (0.8, -12, EASE), (d, 0)])


def clips():
    return [wave("shuffle1", 72, "shuffle1"), hop("shuffle1-2", 60, "shuffle1-2"),
            slump("shuffle2", 72, "shuffle2"), shake("shuffle2-2", 60, "shuffle2")]
