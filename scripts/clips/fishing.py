"""Fishing from the boat: taking the rod out, casting, waiting, bites, tugs,
pulling out a catch, reacting to it and putting the rod away or down.

The shipped pull-out and catch clips were tuned by hand after this table;
carry their keys over before writing this family again:
Mended: the rod-up pose stands the rod at -16 degrees, as at +6 its tip left the screen at the right edge.
Mended: the arm keeps the grip through the catch gestures and lowers only as the rod comes back, as the rod is not the arm's child and a swung arm left it in the air.
Mended: the catch hangs from the rod's tip (and is put out of sight) instead of sinking onto the hull, which read as a fish lying on the boat."""

from cliplib import (Clip, finish, EASE, EASEIN, EASEOUT, FAST, SCURVE, GENTLE, STRONGIN, NEARLIN, SLOWSTART,
                     SLOWSTOP, S)

FAM = "fishing"

HOLD = (198.5, -104.8)     # the rod's hold place
TILT = -26.45              # the rod at the angle of the boat's prop
ARM = 38.8                 # arm1 in the fishing pose
UP_BODY, UP_ROD = 4.4, 6.2  # the rod-up pose
LANDING, LANDING_TILT = (49, -146), 4
FAR, FAR_TILT = (488, -222), 30
CATCHES = {2: "catch_fish1", 3: "catch_fish2", 4: "catch_fish3", 5: "catch_fish4", 6: "catch_fish5",
           7: "catch_fish6"}


def fishing_look(c, rod_shown=True, eyes=None, mouth="mouth_closed", head=None):
    if rod_shown and "fishing_rod" not in c.slots:
        c.att("fishing_rod", [(0, "fishing_rod")])
    c.uses_props.add("fishing_rod")
    return finish(c, eyes=eyes, mouth=mouth, head=head)


def rod(c, angle_keys, xy=HOLD):
    c.rot("fishing_rod", angle_keys)
    if isinstance(xy, list):
        c.trk("fishing_rod", xy)
    else:
        c.trk("fishing_rod", [(0, xy)])
    c.sc("fishing_rod", [(0, 1, 1)])


def fishing_pose(c, rod_keys=None, arm=True):
    if arm:
        c.hold("arm1", ARM)
    rod(c, rod_keys or [(0, TILT)])


# --- casting, waiting, bites and endings ---

def c_out():
    c = Clip("boat_f_out", 55, FAM)
    path = [(0, (0, 0), EASE), (0.3333, (15, -98), FAST), (0.6667, (66, -104), GENTLE), (1.0333, (185, -106), EASEOUT),
            (1.3333, (228.5, -65.8), SCURVE), (1.6, (215, -80), EASEIN), (1.8333, HOLD)]
    rod(c, [(0, 0)], path)
    c.rest("arm1", "body", "tail")
    c.event(0.1, "fishing_rot_1")
    return fishing_look(c, head=[(0, 0, EASE), (1.3333, 4, EASE), (1.8333, 0)])


def c_end():
    c = Clip("boat_f_end", 55, FAM)
    path = [(0, HOLD), (0.2333, (225, -80)), (0.5, (218.5, -65.8)), (0.8, (185, -104.8)), (0.9333, (140, -105)),
            (1.1667, (66, -104)), (1.5, (15, -98)), (1.8333, (0, 0))]
    rod(c, [(0, 0)], path)
    c.rest("arm1", "body", "tail")
    c.att("fishing_rod", [(0, "fishing_rod"), (1.8333, None)])
    c.event(0.1, "fishing_rot_1")
    # The attempt's closing event, on the last frame.
    c.event(1.8333, "fishing_stop")
    return fishing_look(c)


def reach(offset=0.0):
    a = [(offset, 0, EASE), (offset + 0.5, 33.8, S), (offset + 0.6667, 33.8, EASE), (offset + 1.5, 0)]
    b = [(offset, 0, EASE), (offset + 0.5, -6.5, S), (offset + 0.6667, -6.5, EASE), (offset + 1.5, 0)]
    return a, b


def c_grab1():
    c = Clip("boat_f_grab_stick1", 45, FAM)
    arm, body = reach()
    c.rot("arm1", arm)
    c.rot("body", body)
    rod(c, [(0, TILT, S), (0.6667, TILT, EASE), (1.5, 0)])
    c.rest("tail")
    return fishing_look(c)


def c_grab2():
    c = Clip("boat_f_grab_stick2", 73, FAM)
    arm, body = reach(0.9333)
    # 243 is stored for a turn of 117 the negative way; the way back goes
    # the short way too.
    c.rot("arm1", [(0, 0, EASE), (0.2333, 243, S), (0.5, 243, EASE)] + arm)
    c.rot("body", [(0, 0, S)] + body)
    c.tr("body", [(0, 0, 0, EASE), (0.1667, 0, -10, EASE), (0.2333, 0, 10, S), (0.5, 0, 10, EASE), (0.7, 0, -5, EASE),
                  (0.9333, 0, 0, S), (2.4333, 0, 0)])
    rod(c, [(0, TILT, S), (1.6, TILT, EASE), (2.4333, 0)])
    c.rest("tail")
    c.event(0.1667, "jump")
    return fishing_look(c, mouth=[(0, "mouth_closed"), (0.2333, "mouth_smile"), (0.9333, "mouth_closed")])


def c_letgo_stick():
    c = Clip("boat_f_letgo_stick", 110, FAM)
    c.rot("arm1", [(0, 0, EASE), (0.6667, 33.8, S), (0.8333, 33.8, EASE), (1.6667, 0, S), (3.6667, 0)])
    c.rot("body", [(0, 0, EASE), (0.6667, -6.5, S), (0.8333, -6.5, EASE), (1.6667, 0, S), (3.6667, 0)])
    rod(c, [(0, 0, S), (0.1667, 0, EASE), (0.6667, TILT, S), (3.6667, TILT)])
    c.rot("tail", [(0, 0, S), (1.6667, 0, EASE), (2.6667, 2, EASE), (3.6667, 0)])
    c.att("fishing_rod", [(0, "fishing_rod"), (3.6667, None)])
    c.event(3.6667, "fishing_stop")
    return fishing_look(c)


def c_start_fishing():
    c = Clip("boat_f_start_fishing", 160, FAM)
    top = (HOLD[0], HOLD[1] + 110)
    rod(c, [(0, 0, STRONGIN), (0.3333, 32.8, STRONGIN), (0.6667, TILT, S), (5.3333, TILT)],
        [(0, HOLD, STRONGIN), (0.3333, top, STRONGIN), (0.6667, HOLD, S), (5.3333, HOLD)])
    c.rot("arm1", [(0, 0, S), (0.3333, 0, EASE), (0.6667, ARM, S), (5.3333, ARM)])
    c.rest("tail", "body")
    c.event(0.3333, "fishing_rot")
    c.event(0.6667, "particles", string="fishing")
    return fishing_look(c, head=[(0, 0, EASE), (0.3333, 5, EASE), (0.6667, -3, S), (5.3333, -3)])


def dip(at, end, depth=0.8, back=None):
    return [(0, TILT, EASE), (at, TILT - depth) + ((back,) if back else ()), (end, TILT)]


def waiting():
    out = []
    for name, frames, end in (("boat_f_waiting1", 80, 2.6667), ("boat_f_waiting3", 90, 3.0)):
        c = Clip(name, frames, FAM)
        fishing_pose(c, dip(1.3333, end))
        c.rest("tail", "body", "whiskers2")
        out.append(fishing_look(c, head=[(0, -3)]))

    c = Clip("boat_f_waiting2", 75, FAM)
    c.rot("arm1", [(0, ARM, S), (0.1667, ARM, EASE), (0.6667, 188, EASE), (0.8667, 202, EASE), (1.1, 188, EASE),
                   (1.3, 202, EASE), (1.5, 188, EASE), (2.5, ARM)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    rod(c, [(0, TILT, EASE), (0.6667, TILT + 3, S), (1.5, TILT + 3, EASE), (2.5, TILT)])
    c.rest("tail", "body")
    c.event(0.6667, "wave")
    out.append(fishing_look(c, mouth=[(0, "mouth_closed"), (0.6667, "mouth_smile"), (1.5, "mouth_closed")]))

    c = Clip("boat_f_waiting4", 120, FAM)
    c.rot("arm1", [(0, ARM, EASE), (1.2, -41.8, S), (1.8667, -41.8, EASE), (4, ARM)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    rod(c, dip(1.8, 4, back=EASE))
    c.rest("tail", "body")
    out.append(fishing_look(c, eyes=[(0, None), (2.5, "eyelids_half"), (3.5, None)], head=[(0, -3)]))

    c = Clip("boat_f_waiting5", 80, FAM)
    fishing_pose(c, [(0, TILT), (0.7, -33.9), (0.9, -24.4), (1.1333, -33.9), (1.4333, -24.4), (1.7333, -33.9),
                     (2.6667, TILT)])
    c.rest("tail", "body")
    c.event(0.7, "fishing_pull")
    out.append(fishing_look(c, head=[(0, -3)]))
    return out


def bites():
    out = []
    c = Clip("boat_f_fish_bites", 14, FAM)
    fishing_pose(c)
    c.rest("tail", "body", "whiskers2")
    c.event(0, "particles", string="fishing")
    c.event(0, "fish_in")
    out.append(fishing_look(c, mouth="mouth_open", head=[(0, -3, FAST), (0.1, 4, EASE), (0.4667, -3)]))
    c = Clip("boat_f_fish_letgo", 40, FAM)
    fishing_pose(c)
    c.rest("tail", "body", "whiskers2")
    c.event(0.3333, "sad")
    out.append(fishing_look(c, mouth=[(0, "mouth_open"), (0.3333, "mouth_sad")],
                            head=[(0, -3, EASE), (0.6667, -8, EASE), (1.3333, -3)]))
    return out


TUG_ROD = [(0, TILT), (0.5, -32.3), (1.2, -15.1)]
TUG_BODY = [(0, 0, EASE), (0.5, -5.5, EASE), (1.2, UP_BODY, EASE)]


def pulls():
    out = []
    for n, look in ((1, [(0, -3)]), (2, [(0, -3, EASE), (0.5, -8, EASE), (1.2, 2, EASE), (1.6667, -3)]),
                    (3, [(0, -3, EASE), (0.5, 3, EASE), (1.6667, -3)])):
        c = Clip(f"boat_f_pull{n}", 50, FAM)
        fishing_pose(c, TUG_ROD + [(1.6667, TILT)])
        c.rot("body", TUG_BODY + [(1.6667, 0)])
        c.rest("tail")
        c.event(0.5 if n != 3 else 0.1, "fishing_pull")
        out.append(fishing_look(c, head=look, mouth="mouth_open" if n == 2 else "mouth_closed"))
    return out


# --- pull-outs and catches ---

def pull_out(n):
    frames = 55 if n == 1 else 90
    c = Clip(f"boat_f_pull_out{n}", frames, FAM)
    fishing_pose(c, TUG_ROD + [(1.3333, UP_ROD, S), (c.dur, UP_ROD)])
    c.rot("body", TUG_BODY + [(c.dur, UP_BODY)])
    c.rest("tail")
    c.event(0.5, "fishing_pull")
    if n == 1:
        return fishing_look(c, mouth="mouth_sad", head=[(0, -3, EASE), (1.3333, 0)])
    # The catch: at setup until the rod snaps up, at its far point one frame
    # later, back through the air, flopping, sinking to its landing spot.
    path = [(0, (0, 0), S), (1.2, (0, 0), S), (1.2333, FAR, NEARLIN), (1.3333, (110, 135), NEARLIN),
            (1.5333, (45, 106)), (1.7, (25, 106)), (1.8667, (65, 106)), (2.0667, (25, 106)), (2.3333, (65, 45)),
            (2.6, (25, -16))]
    if n == 3:
        path += [(2.8667, (65, -134), EASEOUT), (3.0, LANDING)]
    else:
        path += [(2.8, (65, -81), SCURVE), (3.0, LANDING)]
    c.trk("ball", path)
    c.rot("ball", [(0, 0, S), (1.2, 0, S), (1.2333, FAR_TILT, SLOWSTART), (1.5333, LANDING_TILT), (1.7, -11), (1.8667, 18),
                   (2.0667, -11), (2.3333, 18), (2.6, -11), (2.8, 18, SCURVE), (3.0, LANDING_TILT)])
    c.sc("ball", [(0, 1, 1, S), (1.2333, -1, 1, S), (3.0, -1, 1)])
    c.att("ball", [(0, None), (1.2333, CATCHES[n])])
    c.event(1.2333, "particles", string="fishing")
    c.event(1.2333, "fish_out")
    c.event(1.5333, "catch_fish")
    c.event(3.0, "fish_fall")
    return fishing_look(c, mouth=[(0, "mouth_closed"), (1.2333, "mouth_open"), (1.5333, "mouth_smile")],
                        head=[(0, -3, EASE), (1.3333, 4, S), (2.0667, 4, EASE), (3.0, 0)])


def catch_ball_home(c, start):
    """A catch taken on from the landing spot back to the ball's setup place,
    out of sight at the end."""
    c.trk("ball", [(0, LANDING, S), (start, LANDING, SLOWSTOP), (c.dur, (0, 0))])
    c.rot("ball", [(0, LANDING_TILT, S), (start, LANDING_TILT, SLOWSTOP), (c.dur, 0)])
    c.sc("ball", [(0, -1, 1, S), (start, -1, 1, SCURVE), (c.dur, 1, 1)])
    c.att("ball", [(c.dur, None)])


def catches():
    out = []
    c = Clip("boat_f_catch1", 46, FAM)
    # Keys past 180 are stored for some of the arm's angles (239 is -121).
    c.rot("arm1", [(0, ARM, SCURVE), (0.4333, 239, EASE), (0.5333, -87, EASE), (0.6333, 246, EASE), (0.7333, -87, EASE),
                   (0.8667, 257, S), (1.2667, -103, EASE), (1.5333, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, EASE), (0.2, 6, EASE), (0.3333, -15, EASE), (0.7667, -3), (1.5333, 0)])
    c.rot("body", [(0, UP_BODY, SCURVE), (0.2667, -2), (0.6, 3, S), (1.1, 3), (1.5333, 0)])
    rod(c, [(0, UP_ROD, EASE), (1.5333, 0)])
    catch_ball_home(c, 0.6)
    c.event(0.2, "excited")
    out.append(fishing_look(c, mouth="mouth_smile"))

    c = Clip("boat_f_catch2", 53, FAM)
    c.rot("arm1", [(0, ARM, SCURVE), (0.5, -55, S), (1.1667, -55, SCURVE), (1.7667, 0)])
    c.tr("arm1", [(0, 0, 0, SCURVE), (0.3333, 0, 10, S), (1.1667, 0, 10, SCURVE), (1.7667, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, SCURVE), (0.5, 32, S), (1.1667, 32), (1.7667, 0)])
    c.rot("body", [(0, UP_BODY, SCURVE), (1.7667, 0)])
    rod(c, [(0, UP_ROD), (1.7667, 0)])
    catch_ball_home(c, 1.1667)
    c.event(0.5, "excited")
    out.append(fishing_look(c, mouth="mouth_smile"))

    c = Clip("boat_f_catch3", 51, FAM)
    c.rot("arm1", [(0, ARM, SCURVE), (0.4667, 127, S), (1.3333, 127), (1.7, 0)])
    c.tr("arm1", [(0, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("tail", [(0, 0, EASEIN), (0.9667, 16, EASE), (1.7, 0)])
    c.rot("body", [(0, UP_BODY, SCURVE), (0.6333, 3), (0.7667, 1), (0.9, 3), (1.0333, 1), (1.2, 3), (1.3333, 1),
                   (1.4667, 3), (1.7, 0)])
    rod(c, [(0, UP_ROD, SCURVE), (1.7, 0)])
    catch_ball_home(c, 1.3333)
    c.event(0.4667, "excited")
    out.append(fishing_look(c, mouth="mouth_smile", eyes=[(0, None), (0.6333, "eyelids_closed"), (1.3333, None)]))

    c = Clip("boat_f_catch4", 40, FAM)
    c.hold("arm1", 0)
    c.rot("arm1", [(0, ARM, SCURVE), (1.3333, 0)])
    c.rot("body", [(0, UP_BODY, SCURVE), (1.3333, 0)])
    rod(c, [(0, UP_ROD, SCURVE), (1.3333, 0)])
    c.trk("ball", [(0, LANDING, SLOWSTOP), (1.3333, (0, 0))])
    c.rot("ball", [(0, LANDING_TILT, SLOWSTOP), (1.3333, 0)])
    c.sc("ball", [(0, -1, 1, SCURVE), (1.3333, 1, 1)])
    c.att("ball", [(1.3333, None)])
    c.rest("tail")
    out.append(fishing_look(c, mouth="mouth_smile"))

    c = Clip("boat_f_catch5", 65, FAM)
    c.rot("arm1", [(0, ARM, SCURVE), (1.4333, 0, S), (2.1667, 0)])
    c.tr("arm1", [(0, 0, 0, S), (0.9667, 0, 0, EASE), (1.1333, 0, -10, S), (1.7, 0, -10), (2.1667, 0, 0)])
    c.sc("arm1", [(0, 1, 1)])
    c.rot("body", [(0, UP_BODY, SCURVE), (0.9667, 0, S), (2.1667, 0)])
    rod(c, [(0, UP_ROD, SCURVE), (2.1667, 0)])
    c.rest("tail")
    c.event(0.9667, "sad")
    out.append(fishing_look(c, mouth="mouth_sad", head=[(0, 0, EASE), (1.1333, -6, S), (1.7, -6), (2.1667, 0)]))
    return out


def clips():
    return ([c_start_fishing()] + waiting() + bites() + [c_grab1(), c_grab2(), c_letgo_stick()] + pulls()
            + [c_end(), c_out()] + [pull_out(n) for n in range(1, 8)] + catches())
