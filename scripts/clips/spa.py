"""The spa's own clips: the receptionist typing at her laptop (the clip that
opens it) and greeting, with her sounds as clip events."""

from cliplib import Clip, EASE, S
from floor import look, osc

FAM = "spa"


def c_spa_receptionist_typing():
    c = Clip("spa_receptionist_typing", 120, FAM)
    # Both paws tap on the desk in turn while the head nods at the screen.
    c.rot("arm1", [(0, 0, EASE), (0.3333, 35, EASE)] + osc(0.3333, 0.2, 6, 8, base=35)[1:-1] + [(1.7, 35, EASE), (2.0, 0)])
    c.rot("arm2", [(0, 0, EASE), (0.4333, 30, EASE)] + osc(0.4333, 0.2, 6, 8, base=30, sign=-1)[1:-1] + [(1.7, 30, EASE), (2.0, 0)])
    c.event(0.3333, "particles", string="spa_typing")
    c.event(0.3333, "spa_receptionist_typing_1")
    return look(c, mouth="mouth_closed", head=[(0, 0, EASE), (0.3333, -4, EASE), (1.7, -4, S), (2.0, 0)])


def c_spa_receptionist_hello():
    c = Clip("spa_receptionist_hello", 60, FAM)
    # The near paw waves twice.
    c.rot("arm1", [(0, 0, EASE), (0.3333, 120, EASE)] + osc(0.3333, 0.4, 2, 18, base=120)[1:-1] + [(1.2, 120, EASE), (1.6, 0, S), (2.0, 0)])
    c.event(0.3333, "spa_receptionist_hello_1")
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (0.3333, 5, EASE), (1.6, 0, S), (2.0, 0)])


def clips():
    return [c_spa_receptionist_typing(), c_spa_receptionist_hello()]
