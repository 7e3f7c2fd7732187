"""Clips of the pet in the town's garden: it bends down, pats the ground
with one paw and a flower comes up before its nose (the clip event
"flower", which the town plants)."""

from cliplib import Clip, finish, EASE

FAM = "garden"


def plant(name, frames, reach):
    c = Clip(name, frames, FAM)
    d = c.dur
    c.rot("body", [(0, 0, EASE), (d / 4, 18, EASE), (3 * d / 4, 18, EASE), (d, 0)])
    c.rot("arm1", [(0, 0, EASE), (d / 4, -reach, EASE), (d / 2, -reach + 25, EASE), (3 * d / 4, -reach, EASE), (d, 0)])
    c.rot("arm2", [(0, 0, EASE), (d / 2, -20, EASE), (d, 0)])
    c.rot("tail", [(0, 0, EASE), (d / 2, 25, EASE), (d, 0)])
    c.rest("leg1", "leg2")
    c.event(d / 2, "flower")
    return finish(c, mouth="mouth_smile", head=[(0, 0, EASE), (d / 2, 10, EASE), (d, 0)])


def clips():
    return [plant("gardening1", 60, 70), plant("gardening2", 75, 90)]
