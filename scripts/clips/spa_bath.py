"""The spa bath's own clips: the pet shivering in freezing water and fanning
itself in boiling water (each the loop its reaction runs into), splashing
with both paws and blowing bubbles in the tub, with the particle events the
bath turns into splashes and bubbles."""

from cliplib import Clip, EASE, S
from floor import look, osc, shake

FAM = "spa"


def c_spa_freeze_loop():
    c = Clip("spa_freeze_loop", 60, FAM)
    # Shivers: quick small turns of the body and arms, the head tucked in.
    c.rot("body", shake(0, 0.1, 20, 2, 2.0))
    c.rot("arm1", shake(0, 0.1, 20, 4, 2.0, base=20))
    c.rot("arm2", shake(0.05, 0.1, 19, 4, 2.0, base=-20))
    return look(c, mouth="mouth_closed", head=[(0, 0, EASE), (0.3333, -6, S), (1.6667, -6, EASE), (2.0, 0)])


def c_spa_hot_loop():
    c = Clip("spa_hot_loop", 60, FAM)
    # Fans itself with the near paw, the head up away from the steam.
    c.rot("arm1", [(0, 0, EASE), (0.3333, 110, EASE)] + osc(0.3333, 0.4, 3, 20, base=110)[1:-1] + [(1.6667, 110, EASE), (2.0, 0)])
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (0.3333, 6, S), (1.6667, 6, EASE), (2.0, 0)])


def c_spa_bath_splash():
    c = Clip("spa_bath_splash", 60, FAM)
    # Both paws slap the water twice.
    c.rot("arm1", [(0, 0, EASE), (0.25, 60, EASE), (0.5, -10, EASE), (0.75, 60, EASE), (1.0, -10, EASE), (1.5, 0)])
    c.rot("arm2", [(0, 0, EASE), (0.25, -60, EASE), (0.5, 10, EASE), (0.75, -60, EASE), (1.0, 10, EASE), (1.5, 0)])
    c.event(0.5, "particles", string="spa_splash")
    c.event(1.0, "particles", string="spa_splash")
    return look(c, mouth="mouth_smile", head=[(0, 0, EASE), (0.5, 4, S), (1.5, 0)])


def c_spa_bath_fart():
    c = Clip("spa_bath_fart", 60, FAM)
    # A little lift and a shy look back as the bubbles rise.
    c.tr("body", [(0, 0, 0, EASE), (0.4, 0, 4, EASE), (0.8, 0, 0, S), (2.0, 0, 0)])
    c.event(0.6, "particles", string="spa_fart")
    return look(c, mouth="mouth_closed", head=[(0, 0, EASE), (0.6, -8, S), (1.4, -8, EASE), (2.0, 0)])


def clips():
    return [c_spa_freeze_loop(), c_spa_hot_loop(), c_spa_bath_splash(), c_spa_bath_fart()]
