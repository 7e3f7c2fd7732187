"""The still poses of the clothes shop's small preview pets: standing to
show an outfit, and turned a little with the arms out to show the fur."""

from cliplib import Clip, finish, EASE

FAM = "wardrobe"


def clips():
    out = []
    c = Clip("wardrobe_default", 30, FAM)
    c.rest("body", "arm1", "arm2", "tail", "tail2")
    out.append(finish(c, mouth="mouth_smile"))

    c = Clip("wardrobe_fur", 30, FAM)
    c.rest("body", "tail2")
    c.rot("arm1", [(0, 30, EASE), (1.0, 30)])
    c.rot("arm2", [(0, -30, EASE), (1.0, -30)])
    c.rot("tail", [(0, 12, EASE), (1.0, 12)])
    out.append(finish(c, mouth="mouth_smile"))
    return out
