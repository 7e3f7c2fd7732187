"""Building blocks for the pet's clip files.

A clip is authored as key lists per bone and timeline; `Clip.build()` turns
it into the published JSON layout and enforces the house rules of the set:

- every keyed bone carries rotate, translate and scale (unless a clip asks
  otherwise), each with a key at 0 and a key at the clip's length;
- a value that holds is written as a "stepped" key;
- key times sit on the 1/30 s grid, rounded to four decimals;
- the props (`ball`, `fishing_rod`) are keyed at rest where a clip does not
  move them, and their slots are emptied there.
"""

import json
import math

FPS = 30

# Curves that recur across the set.
EASE = [0.25, 0, 0.75, 1]            # plain ease in-out
FAST = [0, 0, 0.305, 1]              # fast start, slow arrival
SCURVE = [0.532, 0, 0.385, 1]        # strong ease in-out
SOFT = [0.382, 0, 0.618, 1.04]       # in-out with a small overshoot
EASEIN = [0.466, 0, 1, 1]            # slow start, full speed on arrival
EASEIN_HARD = [0.731, 0, 1, 1]       # later, steeper ease-in
EASEOUT = [0, 0, 0.5, 1]             # full speed away, slow arrival
ANTIC = [0.535, -0.01, 0.54, 1]      # in-out that draws back a little first
STEEP = [0.53, 0, 0.39, 1]           # steeper in-out
STRONGIN = [1, 0, 1, 1]              # very late ease-in
GENTLE = [0.34, 0, 0.68, 1]          # gentle in-out
BALL_ARC = [0.207, 0.52, 0.475, 0.96]
NEARLIN = [0.3, 0.25, 0.7, 0.75]     # eased almost linearly
SLOWSTART = [0.6, 0, 0.9, 1]         # slow start, little easing on arrival
SLOWSTOP = [0.1, 0.3, 0.4, 1]        # quick start, slow stop
S = "stepped"

PROPS = ("ball", "fishing_rod")
PROP_SLOTS = ("ball", "fishing_rod")


def snap(t):
    """Seconds on the 1/30 s grid, written to four decimals."""
    return round(round(t * FPS) / FPS, 4)


def num(v):
    v = round(float(v), 4)
    if v == int(v):
        return int(v)
    return v


def bezier_point(p, s):
    """Point at parameter s of the cubic through p[0..3] (2-D tuples)."""
    u = 1 - s
    return (u * u * u * p[0][0] + 3 * u * u * s * p[1][0] + 3 * u * s * s * p[2][0] + s * s * s * p[3][0],
            u * u * u * p[0][1] + 3 * u * u * s * p[1][1] + 3 * u * s * s * p[2][1] + s * s * s * p[3][1])


def param_at_x(p, x):
    lo, hi = 0.0, 1.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if bezier_point(p, mid)[0] < x:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def split_curve(curve, xa, xb):
    """The piece of an easing curve between elapsed fractions xa and xb,
    as (curve of the piece normalised to its own box, ya, yb)."""
    p = [(0, 0), (curve[0], curve[1]), (curve[2], curve[3]), (1, 1)]
    sa, sb = param_at_x(p, xa), param_at_x(p, xb)

    def sub(pts, s0, s1):
        # de Casteljau: cut at s1, then cut the first part at s0 / s1.
        def cut(q, s):
            a = [q[0], q[1], q[2], q[3]]
            l1 = [a[0]]
            r = a
            levels = [a]
            for _ in range(3):
                r = [((1 - s) * r[i][0] + s * r[i + 1][0], (1 - s) * r[i][1] + s * r[i + 1][1])
                     for i in range(len(r) - 1)]
                levels.append(r)
            left = [levels[0][0], levels[1][0], levels[2][0], levels[3][0]]
            right = [levels[3][0], levels[2][1], levels[1][2], levels[0][3]]
            return left, right
        left, _ = cut(pts, s1)
        if s1 <= 0:
            return left
        _, mid = cut(left, s0 / s1)
        return mid

    q = sub(p, sa, sb)
    x0, y0 = q[0]
    x3, y3 = q[3]
    if abs(y3 - y0) < 1e-9 or abs(x3 - x0) < 1e-9:
        return None, y0, y3
    norm = [(q[1][0] - x0) / (x3 - x0), (q[1][1] - y0) / (y3 - y0),
            (q[2][0] - x0) / (x3 - x0), (q[2][1] - y0) / (y3 - y0)]
    norm = [round(min(max(norm[0], 0), 1), 3), round(norm[1], 3),
            round(min(max(norm[2], 0), 1), 3), round(norm[3], 3)]
    return norm, y0, y3


def split_ease(t0, v0, t1, v1, times, curve):
    """One eased move from (t0, v0) to (t1, v1) divided at `times`: keys
    (t, v, curve) whose pieces together trace the single curve. Values may
    be numbers or (x, y) pairs."""
    pts = [t0] + list(times) + [t1]
    keys = []
    for a, b in zip(pts, pts[1:]):
        xa, xb = (a - t0) / (t1 - t0), (b - t0) / (t1 - t0)
        c, ya, _ = split_curve(curve, xa, xb)
        if isinstance(v0, tuple):
            va = tuple(v0[i] + (v1[i] - v0[i]) * ya for i in range(2))
        else:
            va = v0 + (v1 - v0) * ya
        keys.append((a, va, c))
    keys.append((t1, v1, None))
    return keys


class Whole(float):
    """An angle kept as written even beyond a whole turn."""


def spin_ease(t0, v0, t1, v1, curve, limit=170):
    """An eased turn from v0 to v1 that may exceed half a turn: split on the
    frame grid into as few pieces as keep every step under `limit` degrees,
    since playback takes only the short way between two keys (the stored
    angles are folded into one turn either side, which keeps every step)."""
    frames = round((t1 - t0) * FPS)
    for pieces in range(1, frames + 1):
        times = [snap(t0 + (t1 - t0) * i / pieces) for i in range(1, pieces)]
        keys = split_ease(t0, v0, t1, v1, times, curve)
        if all(abs(b[1] - a[1]) < limit for a, b in zip(keys, keys[1:])):
            return keys
    raise ValueError(f"a turn of {v1 - v0} degrees in {frames} frames")


class Clip:
    def __init__(self, name, frames, family):
        self.name = name
        self.frames = frames
        self.dur = round(frames / FPS, 4)
        self.family = family
        self.bones = {}      # bone -> {type: [(t, value, curve)]}
        self.single = {}     # (bone, type) -> raw keys not to be completed
        self.only = {}       # bone -> timeline types it carries
        self.slots = {}      # slot -> {"attachment": [...], "color": [...]}
        self.events = []
        self.uses_props = set()

    # --- bone timelines: keys are (t, value[, curve]) ---
    def _put(self, bone, kind, keys):
        norm = []
        for k in keys:
            t, v = k[0], k[1]
            c = k[2] if len(k) > 2 else None
            norm.append((snap(t), v, c))
        self.bones.setdefault(bone, {})[kind] = norm
        if bone in PROPS:
            self.uses_props.add(bone)
        return self

    def rot(self, bone, keys):
        return self._put(bone, "rotate", keys)

    def tr(self, bone, keys):
        return self._put(bone, "translate", [(k[0], (k[1], k[2])) + tuple(k[3:]) for k in keys])

    def trk(self, bone, keys):
        """Translate keys already as (t, (x, y)[, curve])."""
        return self._put(bone, "translate", keys)

    def sc(self, bone, keys):
        return self._put(bone, "scale", [(k[0], (k[1], k[2])) + tuple(k[3:]) for k in keys])

    def hold(self, bone, angle=0, xy=(0, 0), scale=(1, 1)):
        """A bone held in one pose for the whole clip."""
        self._put(bone, "rotate", [(0, angle)])
        self._put(bone, "translate", [(0, tuple(xy))])
        self._put(bone, "scale", [(0, tuple(scale))])
        return self

    def rest(self, *bones):
        for b in bones:
            self.hold(b)
        return self

    def raw(self, bone, kind, keys):
        """Keys written exactly as given (no key added at 0 or at the end)."""
        self.single[(bone, kind)] = [(snap(k[0]), k[1], k[2] if len(k) > 2 else None) for k in keys]
        self.bones.setdefault(bone, {})
        if bone in PROPS:
            self.uses_props.add(bone)
        return self

    def timelines(self, bone, *kinds):
        self.only[bone] = kinds
        return self

    def copy_bone(self, src, dst, kinds=("rotate", "translate", "scale"), scale=1.0):
        for kind in kinds:
            if kind in self.bones.get(src, {}):
                keys = self.bones[src][kind]
                if kind == "rotate":
                    keys = [(t, v * scale, c) for t, v, c in keys]
                self.bones.setdefault(dst, {})[kind] = list(keys)
        return self

    # --- slots and events ---
    def att(self, slot, keys):
        """keys: (t, attachment name or None)."""
        self.slots.setdefault(slot, {})["attachment"] = [(snap(t), n) for t, n in keys]
        return self

    def color(self, slot, keys):
        self.slots.setdefault(slot, {})["color"] = [(snap(k[0]), k[1], k[2] if len(k) > 2 else None)
                                                   for k in keys]
        return self

    def event(self, t, name, **values):
        self.events.append((snap(t), name, values))
        return self

    # --- output ---
    def _complete(self, kind, keys):
        dflt = {"rotate": 0, "translate": (0, 0), "scale": (1, 1)}[kind]
        if not keys:
            keys = [(0, dflt, None)]
        keys = sorted(keys, key=lambda k: k[0])
        if keys[0][0] > 0:
            keys.insert(0, (0, keys[0][1], S))
        last = keys[-1]
        if last[0] < self.dur:
            if last[2] is None:
                keys[-1] = (last[0], last[1], S)
            keys.append((self.dur, last[1], None))
        keys[-1] = (keys[-1][0], keys[-1][1], None)
        return keys

    def _check(self, where, keys):
        times = [k[0] for k in keys]
        for a, b in zip(times, times[1:]):
            if not b > a:
                raise ValueError(f"{self.name}: {where}: keys out of order at {a}, {b}")
        if times and (times[0] < 0 or times[-1] > self.dur + 1e-6):
            raise ValueError(f"{self.name}: {where}: key outside 0..{self.dur}")

    def build(self):
        moved = set(self.uses_props)
        for p in PROPS:
            if p not in moved and p not in self.bones:
                self.rest(p)
        for s in PROP_SLOTS:
            if s not in moved and s not in self.slots:
                self.att(s, [(0, None)])
        out_bones = {}
        for bone in sorted(self.bones):
            tl = {}
            kinds = self.only.get(bone, ("rotate", "translate", "scale"))
            for kind in ("rotate", "translate", "scale"):
                if (bone, kind) in self.single:
                    keys = self.single[(bone, kind)]
                elif kind in kinds:
                    keys = self._complete(kind, self.bones[bone].get(kind, []))
                else:
                    continue
                self._check(f"{bone}.{kind}", keys)
                out = []
                for t, v, c in keys:
                    k = {"time": num(t)}
                    if kind == "rotate":
                        # Only the turn between keys counts (the short way),
                        # so a spin is stored within one turn either side.
                        if abs(v) > 360 and not isinstance(v, Whole):
                            v = math.fmod(v, 360)
                        k["angle"] = num(v)
                    else:
                        k["x"], k["y"] = num(v[0]), num(v[1])
                    if c is not None:
                        k["curve"] = c if c == S else [num(x) for x in c]
                    out.append(k)
                tl[kind] = out
            out_bones[bone] = tl
        clip = {"bones": out_bones}
        if self.slots:
            slots = {}
            for slot in sorted(self.slots):
                entry = {}
                if "attachment" in self.slots[slot]:
                    keys = sorted(self.slots[slot]["attachment"], key=lambda k: k[0])
                    self._check(f"slot {slot}", keys)
                    entry["attachment"] = [{"time": num(t), "name": n} if n else {"time": num(t)} for t, n in keys]
                if "color" in self.slots[slot]:
                    keys = sorted(self.slots[slot]["color"], key=lambda k: k[0])
                    self._check(f"slot {slot} color", keys)
                    cl = []
                    for i, (t, col, c) in enumerate(keys):
                        k = {"time": num(t), "color": col}
                        if c is not None and i + 1 < len(keys):
                            k["curve"] = c if c == S else [num(x) for x in c]
                        cl.append(k)
                    entry["color"] = cl
                slots[slot] = entry
            clip["slots"] = slots
        if self.events:
            evs = []
            for t, name, vals in sorted(self.events, key=lambda e: e[0]):
                if t > self.dur + 1e-6:
                    raise ValueError(f"{self.name}: event {name} after the end")
                k = {"time": num(t), "name": name}
                k.update(vals)
                evs.append(k)
            clip["events"] = evs
        return clip

    def duration(self):
        return self.dur


def wrap(a):
    a = math.fmod(a, 360)
    if a > 180:
        a -= 360
    if a < -180:
        a += 360
    return a


def breathe(c, period=2.0, depth=0.02, bone="breath1"):
    """Chest breathing on `bone`: whole cycles that start and end at rest, so
    a clip joins itself and its neighbours without a jump."""
    n = max(1, round(c.dur / period))
    frames = c.frames
    keys = []
    for i in range(n):
        a = round(frames * i / n)
        m = round(frames * (i + 0.5) / n)
        keys.append((a / FPS, (1, 1), EASE))
        keys.append((m / FPS, (1, 1 + depth), EASE))
    keys.append((c.dur, (1, 1)))
    c._put(bone, "scale", keys)
    c._put(bone, "rotate", [(0, 0)])
    c._put(bone, "translate", [(0, (0, 0))])


def finish(c, eyes=None, mouth="mouth_closed", head=None, ears=None, breath=(2.0, 0.02)):
    """The bones and slots every clip keys beside its named ones.

    eyes:  attachment keys of `eyelids` [(t, name or None)]; None = open eyes
           with one blink near the middle of clips of 1.5 s or more.
    mouth: a name held for the whole clip, or attachment keys.
    head:  rotate keys of `head`; None holds it at rest.
    ears:  rotate keys shared by `ear1` and `ear2`; None holds them at rest.
    """
    breathe(c, *breath)
    if "whiskers2" in c.bones and "rotate" in c.bones["whiskers2"] and "whiskers1" not in c.bones:
        c.copy_bone("whiskers2", "whiskers1")
    for b in ("whiskers1",):
        if b not in c.bones:
            c.rest(b)
    if head is not None:
        c.rot("head", head)
    elif "head" not in c.bones:
        c.rest("head")
    if ears is not None:
        c.rot("ear1", ears)
        c.rot("ear2", ears)
    else:
        c.rest("ear1", "ear2")
    if eyes is None:
        if c.dur >= 1.5:
            mid = round(c.frames * 0.55) / FPS
            eyes = [(0, None), (mid, "eyelids_closed"), (mid + 0.1, None)]
        else:
            eyes = [(0, None)]
    c.att("eyelids", eyes)
    if isinstance(mouth, str):
        c.att("mouth", [(0, mouth)])
    else:
        c.att("mouth", mouth)
    return c


def dumps(clip):
    """JSON text with one key per line: readable diffs, modest size."""
    def keys(lst, ind):
        inner = ",\n".join(ind + "  " + json.dumps(k, separators=(", ", ": ")) for k in lst)
        return "[\n" + inner + "\n" + ind + "]"

    parts = []
    for group, val in clip.items():
        if group == "bones" or group == "slots":
            items = []
            for name, tls in val.items():
                tl = ",\n".join(f'      "{kind}": ' + keys(lst, "      ") for kind, lst in tls.items())
                items.append(f'    "{name}": {{\n{tl}\n    }}')
            parts.append(f'  "{group}": {{\n' + ",\n".join(items) + "\n  }")
        else:
            parts.append(f'  "{group}": ' + keys(val, "  "))
    return "{\n" + ",\n".join(parts) + "\n}\n"
