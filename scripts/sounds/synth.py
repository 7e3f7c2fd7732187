"""The game's sounds: synthesis families, one loudness, and how a sound is written.

A family script picks, for each file of the sound table it owns, a family below
and its parameters (by the id's folder and name), and queues it with `sound`;
`finish` renders the queue in parallel processes and encodes each file with
oggenc (Ogg Vorbis; effects mono, music and ambience stereo at 44.1 kHz) into assets/, atomically (a ".tmp" file renamed over
the old one). Every file's random draws are seeded from its own path, so a run
always writes the same sounds and two ids of one family still differ.

Loudness: every sound is scaled so that its loudest 300 ms reach LOUDNESS_DBFS
(RMS) unless its peak would pass PEAK_DBFS first; beds that play under music
and other sounds (room tone, town ambience) sit BACKGROUND_DB below that. The
game's own table volumes then apply on top, as they would to any sound set.

Loops: a sound the game loops is rendered so that its last sample runs on into
its first (music wraps its notes' tails round to the start; other loops fold a
longer render over itself with a crossfade), so no click is heard at the seam.
"""
import hashlib
import json
import multiprocessing
import os
import re
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(REPO, "assets")

SR = 22050              # samples a second of the effects, which are mono
MUSIC_SR = 44100        # music and the beds of places: stereo at this rate
PEAK_DBFS = -3.0        # no sample of any file goes above this
LOUDNESS_DBFS = -20.0   # RMS of the loudest 300 ms of every sound
BACKGROUND_DB = -8.0    # beds under the game's other sounds sit this far below
QUALITY = 3             # oggenc's quality scale (-1..10); about 40 kbit/s here
LOOP_FOLD_S = 0.25      # crossfade length where a loop's end folds over its start

TAU = 2 * np.pi


# ---------------------------------------------------------------- the table

def table():
    """The sound table: {id: {"folder", "base", "volume"}}."""
    with open(os.path.join(ASSETS, "data", "sounds.json"), encoding="utf-8") as f:
        return json.load(f)


def loops():
    """The ids the game plays looped (loops.txt, one a line, "#" comments)."""
    out = set()
    with open(os.path.join(HERE, "loops.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                out.add(line)
    return out


class File:
    """One file of the table and the ids that play it."""

    def __init__(self, folder, base, root="sfx/"):
        self.folder, self.base, self.root, self.ids = folder, base, root, []

    @property
    def rel(self):
        return "%s%s%s.ogg" % (self.root, self.folder, self.base)

    def matches(self, pattern):
        """True when the base name or any id matches the regular expression."""
        rx = re.compile(pattern)
        return any(rx.search(n) for n in [self.base] + self.ids)


# The ids the start-up loads by file rather than through the table: (folder, base, id, root under assets/).
# The hint hand adds its click to the table itself, from its own folder outside "sfx/".
EXTRA_FILES = [("", "bg_music", "bg_music", "sfx/"), ("lib_hint_hand/", "tetris_tutorial_click", "hint_hand", "")]


def files():
    """Every distinct file of the table (several ids may share one), in table order."""
    data = table()
    out, by_rel = [], {}
    entries = [(k, v.get("folder", ""), v.get("base", k), "sfx/") for k, v in data["sounds"].items()]
    entries += [(i, folder, base, root) for folder, base, i, root in EXTRA_FILES]
    for sid, folder, base, root in entries:
        f = by_rel.get((root, folder, base))
        if f is None:
            f = by_rel[(root, folder, base)] = File(folder, base, root)
            out.append(f)
        f.ids.append(sid)
    return out


# Music and the beds of places (ambience): made by music.py whatever folder they are in.
PLACES = re.compile(r"^(amb_|radio_|outside_weather_)|_amb$|^home_amb$|bg_music$|^bg_|^mng_bg_all$|^mng_menu_bg$|^run_bg$|"
                    r"^tramp_bg$|^fish_ambient$|^golf_wind_loop$")


def is_place(f):
    return any(PLACES.search(i) for i in f.ids)


def files_in(*folders):
    """The files of these folders of the table that are not music or a place's bed."""
    return [f for f in files() if f.folder in folders and not is_place(f)]


def number(name, default=0):
    """The trailing number of a name ("bubble_4" -> 4), or default."""
    m = re.search(r"(\d+)\D*$", name)
    return int(m.group(1)) if m else default


# ---------------------------------------------------------------- building blocks

def n_of(seconds):
    return max(1, int(round(seconds * SR)))


def times(n):
    return np.arange(n) / SR


def midi_hz(m):
    return 440.0 * 2 ** ((np.asarray(m, float) - 69) / 12)


def phase_of(freq, n):
    """Running phase of a frequency (a number or one value a sample)."""
    f = np.broadcast_to(np.asarray(freq, float), (n,))
    return TAU * np.cumsum(f) / SR


def sine(freq, n, ph=0.0):
    return np.sin(phase_of(freq, n) + ph)


def harmonics(freq, n, amps, ph=None):
    """Sum of harmonics k*freq with amplitudes amps[k-1]; those above Nyquist are left out."""
    p = phase_of(freq, n)
    fmax = float(np.max(np.broadcast_to(np.asarray(freq, float), (n,))))
    out = np.zeros(n)
    for k, a in enumerate(amps, 1):
        if a == 0 or k * fmax >= SR * 0.45:
            continue
        out += a * np.sin(k * p + (0 if ph is None else ph[k - 1]))
    return out


def saw(freq, n, count=12):
    return harmonics(freq, n, [1.0 / k for k in range(1, count + 1)]) * 0.6


def square(freq, n, count=9):
    return harmonics(freq, n, [(1.0 / k if k % 2 else 0) for k in range(1, count + 1)]) * 0.8


def triangle(freq, n):
    return harmonics(freq, n, [((-1) ** ((k - 1) // 2)) / (k * k) if k % 2 else 0 for k in range(1, 10)]) * 0.8


def exp_env(n, tau):
    return np.exp(-times(n) / max(tau, 1e-4))


def adsr(n, a=0.005, d=0.05, s=0.7, r=0.05):
    t = times(n)
    dur = n / SR
    env = np.where(t < a, t / max(a, 1e-5), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-5)))
    rel = np.clip((dur - t) / max(r, 1e-5), 0, 1)
    return env * rel


def hump(n, peak=0.5, sharp=2.0):
    """0 -> 1 -> 0 over n samples, highest at `peak` (0..1)."""
    x = np.linspace(0, 1, n)
    up = np.clip(x / max(peak, 1e-3), 0, 1)
    down = np.clip((1 - x) / max(1 - peak, 1e-3), 0, 1)
    return (np.sin(np.pi / 2 * np.minimum(up, down))) ** sharp


def glide(a, b, n, curve=1.0):
    """From a to b over n samples (curve > 1 lingers near a)."""
    x = np.linspace(0, 1, n) ** curve
    return a + (b - a) * x


def log_glide(a, b, n, curve=1.0):
    return np.exp(glide(np.log(a), np.log(b), n, curve))


def noise(rng, n):
    return rng.standard_normal(n)


def _band_gain(freqs, lo, hi, soft):
    """A smooth band on the log-frequency axis: 1 between lo and hi, falling off over `soft` octaves."""
    f = np.maximum(freqs, 1.0)
    g = np.ones_like(f)
    if lo > 0:
        g *= 1 / (1 + np.exp(-(np.log2(f / lo)) / max(soft, 1e-3) * 4))
    if hi < SR / 2:
        g *= 1 / (1 + np.exp((np.log2(f / hi)) / max(soft, 1e-3) * 4))
    return g


def band(x, lo=0.0, hi=SR / 2, soft=0.3, circular=False):
    """Keeps lo..hi Hz of x (filtering in the frequency domain). A circular band keeps a loop a loop;
    otherwise the signal is padded so nothing wraps round."""
    n = len(x)
    pad = 0 if circular else min(n, 4096)
    X = np.fft.rfft(np.concatenate([x, np.zeros(pad)]))
    f = np.fft.rfftfreq(n + pad, 1 / SR)
    return np.fft.irfft(X * _band_gain(f, lo, hi, soft), n + pad)[:n]


def band_noise(rng, n, lo, hi, soft=0.3):
    """Noise with only lo..hi Hz in it, periodic over its own length."""
    return _unit(band(noise(rng, n), lo, hi, soft, circular=True))


def pink(rng, n, lo=40.0, hi=9000.0):
    X = np.fft.rfft(noise(rng, n))
    f = np.fft.rfftfreq(n, 1 / SR)
    X *= _band_gain(f, lo, hi, 0.5) / np.sqrt(np.maximum(f, 20.0))
    return _unit(np.fft.irfft(X, n))


def sweep(x, centres, width=0.6, frame=512):
    """A band-pass whose centre (Hz, one value a sample) moves over time; `width` in octaves."""
    n = len(x)
    hop = frame // 2
    count = int(np.ceil((n + frame) / hop)) + 1
    padded = np.zeros(count * hop + frame)
    padded[frame // 2: frame // 2 + n] = x
    win = np.sqrt(np.hanning(frame + 1)[:-1])
    starts = np.arange(count) * hop
    idx = starts[:, None] + np.arange(frame)[None, :]
    frames = padded[idx] * win
    spectrum = np.fft.rfft(frames, axis=1)
    f = np.maximum(np.fft.rfftfreq(frame, 1 / SR), 1.0)
    cpad = np.concatenate([np.full(frame // 2, centres[0]), np.asarray(centres, float),
                           np.full(count * hop + frame, centres[-1])])
    c = np.maximum(cpad[starts + frame // 2], 20.0)
    gains = np.exp(-0.5 * (np.log2(f[None, :] / c[:, None]) / (width / 2)) ** 2)
    out_frames = np.fft.irfft(spectrum * gains, frame, axis=1) * win
    out = np.zeros_like(padded)
    np.add.at(out, idx, out_frames)
    return out[frame // 2: frame // 2 + n]


def formants(f0, n, vowels, breath=0.05, rng=None, scale=1.0, count=40):
    """A voice: harmonics of f0 (one value a sample) shaped by formants that move through `vowels`
    (each a name of VOWELS, spread evenly over the sound). `scale` raises the formants (a small
    animal's voice tract is short)."""
    f0 = np.broadcast_to(np.asarray(f0, float), (n,))
    keys = np.linspace(0, n - 1, len(vowels))
    fm = np.array([VOWELS[v] for v in vowels], float) * [scale, scale, scale, 1, 1, 1]
    track = [np.interp(np.arange(n), keys, fm[:, j]) for j in range(6)]
    p = phase_of(f0, n)
    out = np.zeros(n)
    for k in range(1, count + 1):
        fk = k * f0
        if np.min(fk) >= SR * 0.45:
            break
        g = np.zeros(n)
        for j in range(3):
            F, bw = track[j], track[j] * 0.12 + 60
            g += track[3 + j] / (1 + ((fk - F) / bw) ** 2)
        g *= (fk < SR * 0.45) / np.sqrt(k)
        out += g * np.sin(k * p)
    if breath and rng is not None:
        out += breath * band(noise(rng, n), 2000 * scale, 8000) * np.std(out) * 4
    return out


# Formant frequencies (Hz) and weights of the vowels a voice moves through.
VOWELS = {
    "i": (300, 2300, 3000, 1.0, 0.6, 0.4),
    "e": (450, 2000, 2600, 1.0, 0.6, 0.3),
    "a": (750, 1200, 2500, 1.0, 0.7, 0.3),
    "o": (500, 900, 2400, 1.0, 0.6, 0.2),
    "u": (330, 800, 2300, 1.0, 0.4, 0.1),
    "m": (280, 1300, 2500, 1.0, 0.1, 0.05),
    "h": (600, 1600, 2600, 0.4, 0.3, 0.3),
}


def delay_mix(x, ms, fb=0.35, taps=4):
    """A few fading echoes (a small room)."""
    d = n_of(ms / 1000)
    out = np.concatenate([x, np.zeros(d * taps)])
    for k in range(1, taps + 1):
        out[d * k: d * k + len(x)] += x * fb ** k
    return out


def concat(*parts, gap=0.0):
    g = np.zeros(n_of(gap)) if gap else np.zeros(0)
    out = []
    for i, p in enumerate(parts):
        if i and gap:
            out.append(g)
        out.append(np.asarray(p, float))
    return np.concatenate(out)


def place(buf, x, at):
    """Adds x into buf from sample `at`, growing buf when needed; returns buf."""
    at = max(0, int(at))
    end = at + len(x)
    if end > len(buf):
        buf = np.concatenate([buf, np.zeros(end - len(buf))])
    buf[at:end] += x
    return buf


def _unit(x):
    m = np.max(np.abs(x)) if len(x) else 0
    return x / m if m > 0 else x


def fold_loop(x, n, fold=None):
    """A loop of n samples from a render of at least n + fold: the part past n crossfades into the
    start (equal power), so the end runs on into the beginning."""
    fold = min(fold or n_of(LOOP_FOLD_S), len(x) - n, n // 2)
    out = x[:n].copy()
    if fold > 0:
        w = np.linspace(0, 1, fold, endpoint=False)
        if x.ndim == 2:
            w = w[:, None]
        out[:fold] = x[:fold] * np.sin(np.pi / 2 * w) + x[n:n + fold] * np.cos(np.pi / 2 * w)
    return out


def wrap_loop(x, n):
    """A loop of n samples where whatever rings on past n is added back onto the start."""
    out = np.zeros((n,) + x.shape[1:])
    for i in range(0, len(x), n):
        seg = x[i:i + n]
        out[:len(seg)] += seg
    return out


# ---------------------------------------------------------------- families
# Each takes the file's random source and its own parameters and returns the samples; `loop`
# families take `seconds` and return a loop of exactly that length.

FAMILIES = {}


def family(fn):
    FAMILIES[fn.__name__] = fn
    return fn


@family
def tap(rng, pitch=1.0, soft=0.5, body=0.5):
    """A button tap or a light click: a tiny knock and a short tone."""
    n = n_of(0.09)
    f = 900 * pitch * rng.uniform(0.92, 1.08)
    tone = sine(log_glide(f * 1.25, f, n, 0.3), n) * exp_env(n, 0.018 + 0.02 * soft)
    knock = band(noise(rng, n), 1500, 6000) * exp_env(n, 0.004)
    thump = sine(log_glide(260 * pitch, 140 * pitch, n), n) * exp_env(n, 0.02) * body
    return tone + 0.5 * knock * (1 - soft) + thump


@family
def click(rng, pitch=1.0, count=1, spacing=0.06, dry=0.0):
    """A mechanical click (a switch, a latch, a tick); count clicks spaced apart."""
    buf = np.zeros(1)
    for i in range(count):
        n = n_of(0.05)
        f = 2200 * pitch * rng.uniform(0.85, 1.15)
        c = band(noise(rng, n), f * 0.6, f * 1.8) * exp_env(n, 0.004 + 0.01 * dry)
        c += 0.4 * sine(f * 0.5, n) * exp_env(n, 0.006)
        buf = place(buf, c * (1 if i % 2 == 0 else 0.7), n_of(i * spacing))
    return buf


@family
def pop(rng, pitch=1.0, kind="bubble", count=1, spacing=0.09):
    """A pop: a bubble's rising blip, a balloon's burst, a cork."""
    buf = np.zeros(1)
    for i in range(count):
        p = pitch * rng.uniform(0.85, 1.2)
        if kind == "balloon":
            n = n_of(0.25)
            s = band(noise(rng, n), 300, 7000) * exp_env(n, 0.03)
            s += 0.8 * sine(log_glide(180 * p, 60, n), n) * exp_env(n, 0.05)
        elif kind == "cork":
            n = n_of(0.12)
            s = sine(log_glide(500 * p, 1400 * p, n, 0.5), n) * exp_env(n, 0.025)
            s += 0.3 * band(noise(rng, n), 800, 4000) * exp_env(n, 0.006)
        else:
            n = n_of(0.11)
            s = sine(log_glide(350 * p, 1100 * p, n, 0.6), n) * hump(n, 0.15, 1.0) * exp_env(n, 0.04)
        buf = place(buf, s, n_of(i * spacing * rng.uniform(0.8, 1.2)))
    return buf


@family
def coin(rng, pitch=1.0, count=1, spacing=0.08):
    """A coin (or a gem): two bright bell notes, a small step up."""
    buf = np.zeros(1)
    base = 76 + 12 * np.log2(pitch) + rng.integers(-2, 3)
    for i in range(count):
        for j, (m, at) in enumerate(((base, 0.0), (base + 5, 0.06))):
            n = n_of(0.35)
            f = midi_hz(m)
            s = sine(f, n) + 0.3 * sine(f * 2.76, n) * exp_env(n, 0.05) + 0.15 * sine(f * 5.4, n) * exp_env(n, 0.02)
            buf = place(buf, s * exp_env(n, 0.12 if j else 0.05), n_of(at + i * spacing))
    return buf


@family
def bell(rng, pitch=1.0, notes=(0,), spacing=0.12, decay=0.6, ratio=3.5, index=2.0):
    """A bell or a chime: FM bell notes (semitone offsets) one after another."""
    buf = np.zeros(1)
    root = 72 + 12 * np.log2(pitch) + rng.integers(-2, 3)
    for i, step in enumerate(notes):
        n = n_of(decay * 2.5)
        f = midi_hz(root + step)
        e = exp_env(n, decay)
        mod = index * exp_env(n, decay * 0.4) * np.sin(phase_of(f * ratio, n))
        s = np.sin(phase_of(f, n) + mod) * e * adsr(n, 0.002, 1, 1, 0.02)
        buf = place(buf, s, n_of(i * spacing))
    return buf


@family
def sparkle(rng, pitch=1.0, seconds=0.7, density=14, rise=True):
    """Magic glitter: many small high bell notes of a pentatonic scale, rising or scattered."""
    n = n_of(seconds + 0.5)
    buf = np.zeros(n)
    scale = [0, 2, 4, 7, 9]
    count = max(3, int(density * seconds))
    root = 84 + 12 * np.log2(pitch)
    for i in range(count):
        at = (i / count if rise else rng.uniform(0, 1)) * seconds
        if rise:
            step = scale[i % 5] + 12 * min(2, i // 5)
        else:
            step = scale[int(rng.integers(0, 5))] + 12 * int(rng.integers(0, 2))
        m = n_of(0.3)
        f = midi_hz(root + step) * rng.uniform(0.995, 1.005)
        s = np.sin(phase_of(f, m) + 1.2 * exp_env(m, 0.05) * np.sin(phase_of(f * 4, m))) * exp_env(m, 0.08)
        buf = place(buf, s * rng.uniform(0.5, 1.0), n_of(at))
    return buf


@family
def whoosh(rng, seconds=0.45, lo=300.0, hi=2500.0, up=True, airy=0.5):
    """Air moving past: noise whose band sweeps up (or down) and swells."""
    n = n_of(seconds * rng.uniform(0.85, 1.15))
    c = log_glide(lo, hi, n) if up else log_glide(hi, lo, n)
    s = sweep(noise(rng, n), c, width=0.8 + airy)
    return s * hump(n, rng.uniform(0.4, 0.65), 1.5)


@family
def swish(rng, pitch=1.0, seconds=0.18):
    """A quick swish (a sword, a flick, a card)."""
    n = n_of(seconds)
    s = sweep(noise(rng, n), log_glide(1500 * pitch, 6000 * pitch, n), width=1.0)
    return s * hump(n, 0.3, 1.2)


@family
def bubbles(rng, pitch=1.0, count=5, seconds=0.6, size=1.0):
    """Bubbles rising in water: blips of rising pitch at random moments."""
    n = n_of(seconds + 0.2)
    buf = np.zeros(n)
    for i in range(count):
        m = n_of(0.06 * size + 0.03)
        f = rng.uniform(500, 1300) * pitch / size
        s = sine(log_glide(f, f * rng.uniform(1.6, 2.4), m, 0.7), m) * hump(m, 0.2, 1.0)
        buf = place(buf, s * rng.uniform(0.4, 1.0), n_of(rng.uniform(0, seconds) if i else 0))
    return buf


@family
def splash(rng, size=1.0, drops=8):
    """Water hit by something: a noisy burst, then droplets."""
    n = n_of(0.5 + 0.3 * size)
    burst = band(noise(rng, n), 250 / size, 6000) * exp_env(n, 0.08 * size) * hump(n, 0.03, 0.5)
    buf = burst
    for _ in range(drops):
        m = n_of(0.05)
        f = rng.uniform(900, 2600)
        d = sine(log_glide(f, f * 1.8, m, 0.5), m) * exp_env(m, 0.012)
        buf = place(buf, 0.35 * d, n_of(rng.uniform(0.04, 0.45 * size)))
    return buf


@family
def water(rng, seconds=2.0, flow=1.0, drops=10, lo=300.0, hi=5000.0):
    """Running water (a tap, a shower, a fountain): a bed of hiss with gurgles in it. A loop."""
    n = n_of(seconds)
    bed = band_noise(rng, n, lo, hi, 0.6)
    cycles = max(1, int(round(seconds * 3)))
    bed *= 0.8 + 0.2 * np.sin(TAU * cycles * np.arange(n) / n + rng.uniform(0, TAU))
    buf = bed * flow
    for _ in range(drops):
        m = n_of(0.05)
        f = rng.uniform(600, 2200)
        d = sine(log_glide(f, f * 1.7, m, 0.5), m) * exp_env(m, 0.015)
        at = rng.integers(0, n)
        seg = np.zeros(n)
        seg = place(seg, d, at)
        buf += 0.25 * wrap_loop(seg, n)
    return buf


@family
def drip(rng, pitch=1.0, count=1, spacing=0.3):
    """Single drops of water."""
    buf = np.zeros(1)
    for i in range(count):
        m = n_of(0.12)
        f = rng.uniform(800, 1400) * pitch
        d = sine(log_glide(f, f * 2.2, m, 0.35), m) * exp_env(m, 0.03)
        buf = place(buf, d, n_of(i * spacing))
    return buf


@family
def pour(rng, seconds=1.0, rising=True):
    """Liquid poured into a cup: a gurgle whose pitch climbs as it fills."""
    n = n_of(seconds)
    c = log_glide(400, 1600, n) if rising else log_glide(1200, 500, n)
    s = sweep(noise(rng, n), c, width=0.35)
    am = 0.6 + 0.4 * np.sin(phase_of(rng.uniform(9, 14), n))
    return s * am * hump(n, 0.1, 0.6)


@family
def step(rng, soft=0.5, count=1, spacing=0.28, pitch=1.0):
    """Footsteps: a low thud with a short scuff."""
    buf = np.zeros(1)
    for i in range(count):
        n = n_of(0.15)
        p = pitch * rng.uniform(0.85, 1.15)
        thud = sine(log_glide(140 * p, 70 * p, n), n) * exp_env(n, 0.03)
        scuff = band(noise(rng, n), 800 * p, 4000 * p) * exp_env(n, 0.012) * (1 - soft)
        buf = place(buf, thud + 0.5 * scuff, n_of(i * spacing * rng.uniform(0.9, 1.1)))
    return buf


@family
def thud(rng, pitch=1.0, weight=1.0, rattle=0.0):
    """Something landing or bumped: a low knock, with a rattle after it for hard things."""
    n = n_of(0.3 + 0.2 * weight)
    p = pitch * rng.uniform(0.85, 1.15)
    s = sine(log_glide(180 * p / weight, 55 * p, n, 0.5), n) * exp_env(n, 0.05 * weight)
    s += 0.4 * band(noise(rng, n), 200, 2000) * exp_env(n, 0.015)
    if rattle:
        r = band(noise(rng, n), 2000, 7000) * exp_env(n, 0.08)
        r *= 0.5 + 0.5 * np.sign(np.sin(phase_of(rng.uniform(25, 40), n)))
        s += rattle * 0.4 * r
    return s


@family
def door(rng, closing=False, creak=0.6, pitch=1.0):
    """A door or a lid: a creak (a slow scrape with a wobbling pitch), and a thump when it shuts."""
    n = n_of(0.6)
    f0 = rng.uniform(180, 320) * pitch * (1 + 0.1 * np.sin(phase_of(rng.uniform(3, 7), n)))
    f0 = f0 * log_glide(1.0, 1.4 if not closing else 0.8, n)
    c = band(saw(f0, n, 16), 400, 4000) * (0.6 + 0.4 * np.abs(np.sin(phase_of(rng.uniform(14, 24), n))))
    c *= hump(n, 0.4, 1.5) * creak
    if closing:
        m = n_of(0.35)
        shut = sine(log_glide(130, 60, m), m) * exp_env(m, 0.06) + 0.4 * band(noise(rng, m), 150, 1500) * exp_env(m, 0.02)
        return place(c * 0.7, shut, n_of(0.45))
    latch = click(rng, 0.8)
    return place(latch * 0.6, c, n_of(0.03))


@family
def slide(rng, seconds=0.35, pitch=1.0, rough=0.5):
    """Something sliding (a drawer, a shelf, a tray): friction noise with a soft stop."""
    n = n_of(seconds)
    s = band(noise(rng, n), 300 * pitch, 2500 * pitch, 0.6)
    s *= (1 - rough) + rough * (0.5 + 0.5 * np.abs(np.sin(phase_of(rng.uniform(25, 45), n))))
    s *= hump(n, 0.5, 1.0)
    stop = thud(rng, pitch * 1.5, 0.4)
    return place(s, 0.5 * stop, n - n_of(0.05))


@family
def rustle(rng, seconds=0.5, pitch=1.0, strokes=3):
    """Cloth, paper, fur or a brush: strokes of soft noise."""
    n = n_of(seconds)
    buf = np.zeros(n)
    for i in range(strokes):
        m = n_of(seconds / strokes * rng.uniform(0.8, 1.3))
        s = band(noise(rng, m), 1200 * pitch, 8000, 0.8) * hump(m, rng.uniform(0.3, 0.6), 1.2)
        buf = place(buf, s * rng.uniform(0.6, 1.0), n_of(i * seconds / strokes))
    return buf


@family
def scrub(rng, seconds=1.0, rate=6.0, pitch=1.0, loop=False):
    """Brushing, scrubbing, filing: strokes back and forth at `rate` a second."""
    n = n_of(seconds)
    bed = band_noise(rng, n, 1000 * pitch, 7000 * pitch, 0.6)
    cycles = max(1, int(round(rate * seconds)))
    am = np.abs(np.sin(np.pi * cycles * np.arange(n) / n)) ** 1.5
    s = bed * (0.15 + am)
    return s if loop else s * adsr(n, 0.02, 1, 1, 0.05)


@family
def spray(rng, seconds=0.6, pitch=1.0, loop=False):
    """A spray or a hiss: bright noise that swells in and stops."""
    n = n_of(seconds)
    s = band_noise(rng, n, 2500 * pitch, 9000, 0.5)
    return s if loop else s * adsr(n, 0.03, 0.2, 0.8, 0.08)


@family
def snip(rng, count=2, spacing=0.14, pitch=1.0, seconds=None):
    """Scissors: bright metal snips (`seconds` long when given, snipping all the while)."""
    if seconds is not None:
        count = max(1, int(seconds / spacing))
    buf = np.zeros(1)
    for i in range(count):
        n = n_of(0.08)
        s = band(noise(rng, n), 3000 * pitch, 9000) * exp_env(n, 0.012)
        s += 0.4 * sine(4200 * pitch * rng.uniform(0.95, 1.05), n) * exp_env(n, 0.02)
        buf = place(buf, s, n_of(i * spacing))
    return buf


@family
def munch(rng, bites=3, crunch=0.5, pitch=1.0):
    """Eating: chews of mid noise with a crunch in each."""
    buf = np.zeros(1)
    for i in range(bites):
        n = n_of(0.16)
        p = pitch * rng.uniform(0.85, 1.2)
        chew = band(noise(rng, n), 250 * p, 1800 * p) * hump(n, 0.3, 1.0)
        cr = band(noise(rng, n), 2000, 7000) * exp_env(n, 0.03) * crunch
        cr *= np.sign(np.sin(phase_of(rng.uniform(40, 80), n))) * 0.5 + 0.5
        buf = place(buf, chew + cr, n_of(i * 0.2 * rng.uniform(0.9, 1.1)))
    return buf


@family
def gulp(rng, count=2, pitch=1.0):
    """Drinking: gulps, low blips falling in pitch."""
    buf = np.zeros(1)
    for i in range(count):
        n = n_of(0.14)
        f = rng.uniform(180, 260) * pitch
        s = sine(log_glide(f * 1.6, f, n, 0.6), n) * hump(n, 0.25, 1.0)
        s += 0.2 * band(noise(rng, n), 300, 1500) * hump(n, 0.3, 1.0)
        buf = place(buf, s, n_of(i * 0.3))
    return buf


@family
def slurp(rng, seconds=0.5, pitch=1.0):
    """A slurp or a suck: noise through a narrowing band."""
    n = n_of(seconds)
    s = sweep(noise(rng, n), log_glide(600 * pitch, 2400 * pitch, n), width=0.4)
    return s * hump(n, 0.6, 1.0)


@family
def voice(rng, pitch=1.0, contour="meow", vowels=("m", "i", "a", "o", "u"), seconds=0.6, syllables=1,
          gap=0.06, scale=1.7, breath=0.04, vibrato=0.0):
    """The pet's voice and other small voices: a pitched source through moving formants.
    `contour` shapes the pitch of each syllable: meow (up then down), up, down, flat, wobble,
    question (rising at the end), laugh (short falling bursts)."""
    buf = np.zeros(1)
    at = 0
    for s in range(syllables):
        dur = seconds * rng.uniform(0.85, 1.15) / (1 if contour != "laugh" else 2)
        n = n_of(dur)
        base = 420 * pitch * rng.uniform(0.9, 1.12) * (1 + 0.04 * s * (-1) ** s)
        x = np.linspace(0, 1, n)
        shape = {
            "meow": 1 + 0.35 * np.sin(np.pi * x ** 0.8) - 0.2 * x,
            "up": 0.85 + 0.45 * x ** 1.5,
            "down": 1.2 - 0.45 * x,
            "flat": np.ones(n),
            "wobble": 1 + 0.12 * np.sin(TAU * 6 * x),
            "question": 0.95 + 0.05 * x + 0.4 * np.clip((x - 0.6) / 0.4, 0, 1) ** 2,
            "laugh": 1.15 - 0.25 * x,
        }[contour]
        f0 = base * shape
        if vibrato:
            f0 *= 1 + vibrato * np.sin(phase_of(5.5, n))
        f0 *= 1 + 0.01 * band(noise(rng, n), 0, 30)
        v = formants(f0, n, list(vowels), breath, rng, scale)
        v *= adsr(n, 0.03, 0.2, 0.9, 0.08) * hump(n, 0.35, 0.4)
        buf = place(buf, v, at)
        at += n + n_of(gap * rng.uniform(0.7, 1.3))
    return buf


@family
def purr(rng, seconds=2.0, rate=24.0, loop=False):
    """A cat's purr: a low rumble pulsing about 25 times a second, breathing in and out."""
    n = n_of(seconds)
    cycles = max(1, int(round(rate * seconds)))
    pulse = (0.5 + 0.5 * np.sin(TAU * cycles * np.arange(n) / n)) ** 3
    breaths = max(1, int(round(seconds / 1.4)))
    breathe = 0.65 + 0.35 * np.sin(TAU * breaths * np.arange(n) / n)
    bed = band_noise(rng, n, 60, 700, 0.5)
    s = bed * pulse * breathe
    return s if loop else s * adsr(n, 0.1, 1, 1, 0.25)


@family
def breath(rng, seconds=0.8, inhale=True, pitch=1.0, snore=0.0):
    """Breathing in or out (and snoring): breathy noise through a vowel, with a rumble for a snore."""
    n = n_of(seconds)
    c = log_glide(900 * pitch, 1600 * pitch, n) if inhale else log_glide(1500 * pitch, 700 * pitch, n)
    s = sweep(noise(rng, n), c, width=1.4) * hump(n, 0.6 if inhale else 0.3, 1.2)
    if snore:
        f0 = 40 * rng.uniform(0.8, 1.2)
        r = band(square(f0, n, 20), 80, 1200) * hump(n, 0.5, 1.0)
        s = s * 0.6 + snore * r
    return s


@family
def sneeze(rng, pitch=1.0):
    """A small sneeze: a rising breath in, then a burst."""
    a = breath(rng, 0.4, True, pitch * 1.3)
    m = n_of(0.3)
    burst = band(noise(rng, m), 900, 7000) * exp_env(m, 0.06)
    burst += 0.6 * formants(560 * pitch * log_glide(1.2, 0.8, m), m, ["a", "u"], 0.1, rng, 1.6) * exp_env(m, 0.08)
    return concat(0.5 * a, burst)


@family
def buzz(rng, pitch=1.0, seconds=0.5, rough=0.6, kind="fart", loop=False):
    """Low buzzes: a fart, a burp's rasp, a fly or a bee (high), a motor's whine."""
    n = n_of(seconds)
    if kind == "fly":
        f = 210 * pitch * (1 + 0.06 * np.sin(phase_of(rng.uniform(2, 4), n)))
        s = band(saw(f, n, 20), 200, 4000)
        s *= 0.7 + 0.3 * np.sin(phase_of(rng.uniform(0.7, 1.3), n))
        return s if loop else s * adsr(n, 0.05, 1, 1, 0.1)
    f = 70 * pitch * rng.uniform(0.8, 1.3) * log_glide(1.3, 0.8, n) * (1 + 0.05 * band(noise(rng, n), 0, 40))
    s = band(square(f, n, 24), 50, 1500) * (1 - rough * 0.5 + rough * 0.5 * np.abs(band(noise(rng, n), 0, 60)) * 3)
    return s * hump(n, 0.2, 0.8)


@family
def burp(rng, pitch=1.0, seconds=0.45):
    """A burp: a low, rough voice on "o"."""
    n = n_of(seconds)
    f0 = 110 * pitch * rng.uniform(0.85, 1.2) * log_glide(1.1, 0.85, n) * (1 + 0.06 * band(noise(rng, n), 0, 50))
    s = formants(f0, n, ["a", "o", "o"], 0.08, rng, 1.2)
    return s * hump(n, 0.2, 0.6)


@family
def hiccup(rng, pitch=1.0):
    n = n_of(0.14)
    f0 = 500 * pitch * log_glide(1.4, 0.9, n)
    return formants(f0, n, ["i", "u"], 0.1, rng, 1.6) * hump(n, 0.15, 0.8)


@family
def beep(rng, pitch=1.0, notes=(0,), length=0.09, gap=0.05, kind="sine"):
    """Electronic beeps: a device, a monitor, a timer, a button of a machine."""
    buf = np.zeros(1)
    f0 = 1000 * pitch
    for i, st in enumerate(notes):
        n = n_of(length)
        f = f0 * 2 ** (st / 12)
        s = sine(f, n) if kind == "sine" else band(square(f, n, 7), 200, 6000)
        buf = place(buf, s * adsr(n, 0.004, 0.05, 0.8, 0.012), n_of(i * (length + gap)))
    return buf


@family
def hum(rng, pitch=1.0, seconds=2.0, wobble=0.3, bright=0.5, loop=False):
    """A machine's steady hum (a scanner, a fridge, a laser, a lamp). Loops when asked."""
    n = n_of(seconds)
    f = round(110 * pitch * rng.uniform(0.9, 1.1) * seconds) / seconds  # whole cycles a loop
    s = harmonics(f, n, [1, 0.5 * bright, 0.3 * bright, 0.2 * bright, 0.1 * bright])
    cycles = max(1, int(round(seconds * 2)))
    s *= 1 - wobble * 0.5 + wobble * 0.5 * np.sin(TAU * cycles * np.arange(n) / n)
    s += 0.15 * band_noise(rng, n, 500, 4000)
    return s if loop else s * adsr(n, 0.05, 1, 1, 0.1)


@family
def zap(rng, pitch=1.0, seconds=0.3, up=False):
    """A laser or a ray: a fast sweep with a ring."""
    n = n_of(seconds)
    c = log_glide(2500 * pitch, 400 * pitch, n, 0.6) if not up else log_glide(400 * pitch, 2500 * pitch, n, 0.6)
    s = square(c, n, 5) * 0.6 + sine(c * 1.5, n) * 0.4
    return s * exp_env(n, seconds * 0.4) * adsr(n, 0.003, 1, 1, 0.02)


@family
def engine(rng, rpm=1.0, seconds=2.0, rough=0.5, change=1.0, loop=False, kind="car"):
    """A motor: firing pulses through a body, at `rpm` (1 is idle), ramping by `change` over the
    sound (a loop holds it steady). kind: car, boat (slower, wetter), plane, sub (soft hum)."""
    n = n_of(seconds)
    base = {"car": 32, "boat": 22, "plane": 55, "sub": 40}[kind] * rpm
    if loop:
        f = np.full(n, round(base * seconds) / seconds)
    else:
        f = log_glide(base, base * change, n)
    f = f * (1 + 0.02 * rough * band(noise(rng, n), 0, 20, circular=loop))
    s = band(saw(f, n, 30), 40, 2500, circular=loop)
    s += rough * 0.3 * band_noise(rng, n, 300, 3000) * (0.5 + 0.5 * np.sin(phase_of(f, n)))
    if kind == "boat":
        s += 0.4 * band_noise(rng, n, 200, 2000) * (0.6 + 0.4 * np.sin(TAU * max(1, round(seconds)) * np.arange(n) / n))
    return s if loop else s * adsr(n, 0.05, 1, 1, 0.15)


@family
def explosion(rng, size=1.0, seconds=0.9):
    """A bang or a blast: a noisy burst and a low rumble dying away."""
    n = n_of(seconds * size)
    s = band(noise(rng, n), 40, 5000 / size, 0.6) * exp_env(n, 0.15 * size) * hump(n, 0.02, 0.5)
    s += 0.8 * sine(log_glide(90, 35, n), n) * exp_env(n, 0.2 * size)
    return s


@family
def crash(rng, pieces=8, seconds=0.7):
    """Something breaking or falling apart: a thump and scattered bright bits."""
    buf = thud(rng, 0.9, 1.0)
    for _ in range(pieces):
        m = n_of(0.08)
        f = rng.uniform(2000, 5000)
        b = (band(noise(rng, m), f * 0.7, f * 1.4) + 0.4 * sine(f, m)) * exp_env(m, 0.02)
        buf = place(buf, 0.5 * b, n_of(rng.uniform(0.02, seconds)))
    return buf


@family
def ring(rng, pitch=1.0, rings=2, kind="phone"):
    """A phone ringing (a fast trill in bursts), an alarm clock, a message tone."""
    buf = np.zeros(1)
    if kind == "sms":
        return bell(rng, pitch * 1.3, (0, 7, 12), 0.09, 0.2)
    f = (880 if kind == "phone" else 1700) * pitch * rng.uniform(0.95, 1.05)
    for i in range(rings):
        n = n_of(0.8 if kind == "phone" else 1.0)
        trill = 0.5 + 0.5 * np.sign(np.sin(phase_of(20 if kind == "phone" else 16, n)))
        s = (sine(f, n) + 0.5 * sine(f * 1.25, n)) * trill * adsr(n, 0.01, 1, 1, 0.03)
        buf = place(buf, s, n_of(i * 1.2))
    return buf


@family
def tick(rng, count=4, rate=2.0, pitch=1.0, tock=True, seconds=None):
    """A clock: alternating tick and tock (`seconds` long when given)."""
    if seconds is not None:
        count = max(1, int(seconds * rate))
    buf = np.zeros(1)
    for i in range(count):
        c = click(rng, pitch * (1 if i % 2 == 0 or not tock else 0.75))
        buf = place(buf, c, n_of(i / rate))
    return buf


@family
def whistle(rng, pitch=1.0, notes=(0, 4, 7), length=0.18, slide=True):
    """A whistle: a pure tone with vibrato gliding through the notes."""
    buf = np.zeros(1)
    root = 79 + 12 * np.log2(pitch) + rng.integers(-2, 3)
    at = 0
    for i, st in enumerate(notes):
        n = n_of(length)
        f = midi_hz(root + st)
        if slide and i:
            f = log_glide(midi_hz(root + notes[i - 1]), f, n, 0.3)
        f = f * (1 + 0.012 * np.sin(phase_of(6, n)))
        s = sine(f, n) + 0.05 * band(noise(rng, n), 2000, 6000)
        buf = place(buf, s * adsr(n, 0.02, 1, 1, 0.03), at)
        at += n
    return buf


@family
def animal(rng, kind="dog", pitch=1.0, count=1):
    """Other animals' calls: dog, cow, bird, owl, mouse, bear, dragon, pony, panda."""
    buf = np.zeros(1)
    for i in range(count):
        if kind == "dog":
            s = voice(rng, pitch * 0.8, "down", ("a", "o", "u"), 0.18, 1, scale=1.2, breath=0.2)
            s += 0.3 * band(noise(rng, len(s)), 600, 3000) * hump(len(s), 0.1, 1.0)
        elif kind == "cow":
            s = voice(rng, pitch * 0.28, "down", ("m", "o", "o", "u"), 1.0, 1, scale=0.9, vibrato=0.02)
        elif kind == "bird":
            s = whistle(rng, pitch * 1.5, tuple(rng.integers(0, 9, 3)), 0.07)
        elif kind == "owl":
            s = voice(rng, pitch * 0.9, "down", ("h", "u", "u"), 0.35, 2, gap=0.12, scale=0.8, breath=0.1)
        elif kind == "mouse":
            s = voice(rng, pitch * 4.0, "question", ("i", "i"), 0.1, 2, gap=0.04, scale=2.4)
        elif kind == "bear":
            s = voice(rng, pitch * 0.35, "wobble", ("a", "o", "u"), 0.6, 1, scale=0.8, breath=0.15)
        elif kind == "dragon":
            s = voice(rng, pitch * 0.3, "down", ("a", "a", "o"), 0.7, 1, scale=0.9, breath=0.4)
        elif kind == "pony":
            s = voice(rng, pitch * 1.3, "wobble", ("i", "e", "e"), 0.6, 1, scale=1.4, vibrato=0.08)
        else:  # panda and other soft toys: a squeeze squeak
            s = voice(rng, pitch * 1.6, "up", ("u", "i"), 0.25, 1, scale=1.8)
        buf = place(buf, s, n_of(i * 0.5))
    return buf


@family
def fanfare(rng, pitch=1.0, big=True, style="win"):
    """Wins and levels: a bright brass-and-bell phrase up a major chord, ending on a held chord.
    style: win (full), level (rising run), short (three notes), medal (bell-led)."""
    root = 60 + 12 * np.log2(pitch) + rng.integers(-2, 3)
    beat = 0.13 if big else 0.11
    phrases = {
        "win": [(0, 1), (4, 1), (7, 1), (12, 2), (7, 1), (12, 4)],
        "level": [(0, 0.5), (2, 0.5), (4, 0.5), (5, 0.5), (7, 0.5), (9, 0.5), (11, 0.5), (12, 4)],
        "short": [(0, 1), (7, 1), (12, 3)],
        "medal": [(7, 1), (12, 1), (16, 3)],
    }[style]
    buf = np.zeros(1)
    at = 0.0
    for i, (st, beats) in enumerate(phrases):
        dur = beats * beat
        last = i == len(phrases) - 1
        n = n_of(dur + (0.6 if last else 0.05))
        f = midi_hz(root + 12 + st)
        amps = [1, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1]
        s = harmonics(f * (1 + 0.004 * np.sin(phase_of(5, n))), n, amps) * adsr(n, 0.015, 0.1, 0.7, 0.1)
        if big:
            s = place(s, 0.5 * bell(rng, midi_hz(root + 24 + st) / midi_hz(72), (0,), 0.1, 0.3), 0)
        buf = place(buf, s, n_of(at))
        if last:
            for ch in (0, 4, 7):
                m = n_of(dur + 0.6)
                c = harmonics(midi_hz(root + ch), m, [1, 0.5, 0.3, 0.2]) * adsr(m, 0.02, 0.3, 0.6, 0.3)
                buf = place(buf, 0.45 * c, n_of(at))
        at += dur
    return buf


@family
def sad_tune(rng, pitch=1.0, notes=4):
    """A loss: a soft trombone-like phrase falling in a minor key, the last note sagging."""
    root = 55 + 12 * np.log2(pitch) + rng.integers(-2, 2)
    steps = [7, 6, 5, 3, 0][-notes:] if notes < 5 else [7, 6, 5, 3, 0]
    buf = np.zeros(1)
    at = 0.0
    for i, st in enumerate(steps):
        last = i == len(steps) - 1
        dur = 0.55 if last else 0.3
        n = n_of(dur + 0.1)
        f = midi_hz(root + st)
        if last:
            f = f * log_glide(1.0, 0.94, n, 0.7) * (1 + 0.01 * np.sin(phase_of(5, n)))
        s = harmonics(f, n, [1, 0.8, 0.5, 0.3, 0.2, 0.1]) * adsr(n, 0.04, 0.2, 0.8, 0.12)
        buf = place(buf, s, n_of(at))
        at += dur
    return buf


@family
def jingle(rng, pitch=1.0, notes=(0, 4, 7), length=0.11, timbre="bell"):
    """A short melodic cue (a popup, a reward, a counter, a blink): notes of a timbre in a row."""
    buf = np.zeros(1)
    root = 72 + 12 * np.log2(pitch) + rng.integers(-2, 3)
    for i, st in enumerate(notes):
        last = i == len(notes) - 1
        n = n_of(length * (3 if last else 1.6))
        s = note(timbre, midi_hz(root + st), n, rng)
        buf = place(buf, s, n_of(i * length))
    return buf


@family
def instrument(rng, timbre="piano", midi=60, seconds=1.2):
    """One note of an instrument (the music room's keyboard, flute and bass)."""
    n = n_of(seconds)
    return note(timbre, midi_hz(midi), n, rng)


@family
def drum(rng, kind="kick", pitch=1.0):
    """One drum of a kit."""
    return hit(kind, rng, pitch)


@family
def crackle(rng, seconds=1.0, density=30.0, sizzle=0.5, pitch=1.0, loop=False):
    """Fire and frying: a bed of hiss (`sizzle`) with crackles scattered through it."""
    n = n_of(seconds)
    s = sizzle * 0.3 * band_noise(rng, n, 2000 * pitch, 9000, 0.5)
    for _ in range(int(density * seconds)):
        m = n_of(0.01)
        c = band(noise(rng, m), 1500 * pitch, 8000) * exp_env(m, 0.002) * rng.uniform(0.3, 1.0)
        at = int(rng.integers(0, n))
        seg = place(np.zeros(n), c, at)
        s += wrap_loop(seg, n)
    return s if loop else s * adsr(n, 0.02, 1, 1, 0.1)


@family
def applause(rng, seconds=1.6, hands=14):
    """A small crowd clapping."""
    n = n_of(seconds)
    buf = np.zeros(n)
    for h in range(hands):
        rate = rng.uniform(4, 7)
        t = rng.uniform(0, 0.2)
        while t < seconds - 0.1:
            buf = place(buf, hit("clap", rng, rng.uniform(0.8, 1.2), rng.uniform(0.3, 0.7)), n_of(t))
            t += 1 / rate * rng.uniform(0.9, 1.1)
    return buf[:n] * hump(n, 0.2, 0.7)


@family
def boing(rng, pitch=1.0, seconds=0.45):
    """A spring: a tone bending up and wobbling as it dies (a trampoline, a jump on springs)."""
    n = n_of(seconds)
    f = 150 * pitch * rng.uniform(0.9, 1.1) * log_glide(1.0, 2.2, n, 0.4) * (1 + 0.08 * np.sin(phase_of(18, n)))
    return (sine(f, n) + 0.3 * sine(2 * f, n)) * exp_env(n, seconds * 0.5)


# ---------------------------------------------------------------- notes and drums

def note(timbre, f, n, rng, vel=1.0):
    """One note of a timbre, n samples long (the tail is part of it)."""
    t = times(n)
    if timbre == "bell":
        s = np.sin(phase_of(f, n) + 1.8 * exp_env(n, 0.15) * np.sin(phase_of(f * 3.5, n))) * exp_env(n, 0.5)
    elif timbre == "musicbox":
        s = (sine(f, n) + 0.25 * sine(f * 4.0, n) * exp_env(n, 0.05)) * exp_env(n, 0.35)
    elif timbre == "marimba":
        s = (sine(f, n) + 0.3 * sine(f * 4, n) * exp_env(n, 0.03)) * exp_env(n, 0.18)
    elif timbre == "pluck":
        amps = [1, 0.6, 0.4, 0.25, 0.15, 0.1]
        s = sum(a * sine(f * k, n) * exp_env(n, 0.4 / k) for k, a in enumerate(amps, 1))
    elif timbre == "piano":
        s = sum(a * sine(f * k * (1 + 0.0004 * k * k), n) * exp_env(n, 0.9 / k ** 0.7)
                for k, a in enumerate([1, 0.5, 0.35, 0.2, 0.12, 0.08], 1))
        s += 0.1 * band(noise(rng, n), 1000, 5000) * exp_env(n, 0.005)
    elif timbre == "toy":
        s = (sine(f, n) + 0.5 * sine(f * 2.0, n) + 0.3 * sine(f * 5.9, n) * exp_env(n, 0.04)) * exp_env(n, 0.25)
    elif timbre == "flute":
        fv = f * (1 + 0.006 * np.sin(TAU * 5 * t) * np.clip(t / 0.3, 0, 1))
        s = harmonics(fv, n, [1, 0.25, 0.08]) + 0.06 * band(noise(rng, n), f, f * 4)
        s *= adsr(n, 0.06, 0.2, 0.85, 0.12)
    elif timbre == "whistle":
        fv = f * (1 + 0.01 * np.sin(TAU * 6 * t))
        s = sine(fv, n) * adsr(n, 0.03, 0.2, 0.8, 0.08)
    elif timbre == "lead":
        s = band(square(f * (1 + 0.003 * np.sin(TAU * 5 * t)), n, 9), 0, 5000) * adsr(n, 0.01, 0.12, 0.6, 0.06)
    elif timbre == "soft":
        s = (sine(f, n) + 0.3 * triangle(f * 2, n)) * adsr(n, 0.02, 0.2, 0.6, 0.1)
    elif timbre == "pad":
        s = (saw(f, n, 6) * 0.4 + saw(f * 1.005, n, 6) * 0.4 + 0.3 * sine(f / 2, n)) * adsr(n, 0.25, 0.5, 0.8, 0.3)
    elif timbre == "organ":
        s = harmonics(f, n, [1, 0.6, 0.3, 0, 0.2, 0, 0, 0.1]) * adsr(n, 0.01, 0.1, 0.9, 0.05)
    elif timbre == "brass":
        bright = np.clip(t / 0.06, 0, 1)
        s = harmonics(f, n, [1, 0.7 * 1, 0.5, 0.35, 0.25, 0.15]) * (0.6 + 0.4 * bright) * adsr(n, 0.02, 0.15, 0.75, 0.08)
    elif timbre == "bass":
        s = (sine(f, n) + 0.35 * sine(2 * f, n) + 0.15 * sine(3 * f, n)) * adsr(n, 0.005, 0.25, 0.6, 0.06)
    elif timbre == "slap":
        s = (sine(f, n) + 0.5 * sine(2 * f, n) * exp_env(n, 0.08) + 0.3 * sine(3 * f, n) * exp_env(n, 0.04))
        s *= exp_env(n, 0.35) * adsr(n, 0.002, 1, 1, 0.03)
    elif timbre == "guitar":
        s = sum(a * sine(f * k, n) * exp_env(n, 0.8 / k) for k, a in enumerate([1, 0.8, 0.6, 0.4, 0.3, 0.2, 0.1], 1))
        s = np.tanh(2.0 * s) * 0.6
    elif timbre == "sax":
        s = formants(f * (1 + 0.008 * np.sin(TAU * 5 * t)), n, ["o", "a", "a"], 0.06, rng, 1.0, 24)
        s = _unit(s) * adsr(n, 0.04, 0.2, 0.8, 0.08)
    elif timbre == "vocal":
        s = formants(f * (1 + 0.01 * np.sin(TAU * 5.5 * t)), n, ["a", "a", "o"], 0.05, rng, 1.1, 30)
        s = _unit(s) * adsr(n, 0.05, 0.3, 0.8, 0.1)
    else:
        s = sine(f, n) * adsr(n)
    fade = min(n, n_of(0.01))
    s = np.asarray(s, float)
    s[-fade:] *= np.linspace(1, 0, fade)
    return s * vel


def hit(kind, rng, pitch=1.0, vel=1.0):
    if kind == "kick":
        n = n_of(0.35)
        s = sine(log_glide(130 * pitch, 45 * pitch, n, 0.3), n) * exp_env(n, 0.12)
        s += 0.2 * band(noise(rng, n), 1000, 4000) * exp_env(n, 0.004)
    elif kind == "snare":
        n = n_of(0.25)
        s = 0.5 * sine(190 * pitch, n) * exp_env(n, 0.04) + band(noise(rng, n), 1200, 8000) * exp_env(n, 0.06)
    elif kind == "clap":
        n = n_of(0.2)
        e = exp_env(n, 0.05) + 0.6 * np.roll(exp_env(n, 0.008), n_of(0.012)) * (np.arange(n) > n_of(0.012))
        s = band(noise(rng, n), 900, 5000) * e
    elif kind == "hat":
        n = n_of(0.08)
        s = band(noise(rng, n), 6000, SR / 2) * exp_env(n, 0.018)
    elif kind == "openhat":
        n = n_of(0.3)
        s = band(noise(rng, n), 5000, SR / 2) * exp_env(n, 0.12)
    elif kind == "tom":
        n = n_of(0.4)
        s = sine(log_glide(220 * pitch, 120 * pitch, n, 0.5), n) * exp_env(n, 0.15)
    elif kind == "cymbal":
        n = n_of(1.4)
        s = band(noise(rng, n), 3500, SR / 2) * exp_env(n, 0.45) + 0.2 * sine(5200 * pitch, n) * exp_env(n, 0.3)
    elif kind == "crash":
        n = n_of(1.6)
        s = band(noise(rng, n), 2500, SR / 2) * exp_env(n, 0.6) * adsr(n, 0.005, 1, 1, 0.1)
    elif kind == "cowbell":
        n = n_of(0.3)
        s = (square(560 * pitch, n, 5) + square(845 * pitch, n, 5)) * exp_env(n, 0.07)
    elif kind == "shaker":
        n = n_of(0.09)
        s = band(noise(rng, n), 4000, 10000) * hump(n, 0.4, 1.0)
    elif kind == "sleigh":
        n = n_of(0.25)
        s = sum(sine(f, n) * exp_env(n, 0.07) for f in rng.uniform(3000, 6000, 5)) * 0.3
        s += 0.3 * band(noise(rng, n), 5000, 10000) * exp_env(n, 0.05)
    elif kind == "wood":
        n = n_of(0.12)
        s = sine(900 * pitch, n) * exp_env(n, 0.025) + 0.2 * band(noise(rng, n), 1000, 3000) * exp_env(n, 0.004)
    else:
        n = n_of(0.1)
        s = band(noise(rng, n), 500, 5000) * exp_env(n, 0.02)
    fade = min(n, n_of(0.005))
    s = np.asarray(s, float)
    s[-fade:] *= np.linspace(1, 0, fade)
    return s * vel


# ---------------------------------------------------------------- tunes

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "penta": [0, 2, 4, 7, 9],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
}

# Chord progressions as scale degrees (0 = the tonic).
PROGRESSIONS = [[0, 4, 5, 3], [0, 5, 3, 4], [0, 3, 4, 0], [0, 3, 0, 4], [5, 3, 0, 4], [0, 0, 3, 4]]

# Styles: tempo (beats a minute), scale, lead / chord / bass timbres, drum pattern, how busy the
# melody is (0..1), chords played as "pad", "arp", "stab" (offbeat) or "none".
STYLES = {
    "room":      dict(bpm=(78, 92), scale="major", lead="musicbox", chord="soft", bass="bass", drums=None, busy=0.4, chords="arp"),
    "town_day":  dict(bpm=(96, 110), scale="major", lead="marimba", chord="pluck", bass="bass", drums="light", busy=0.55, chords="stab"),
    "town_night": dict(bpm=(66, 76), scale="penta", lead="bell", chord="pad", bass="bass", drums=None, busy=0.3, chords="pad"),
    "minigame":  dict(bpm=(118, 136), scale="major", lead="lead", chord="pluck", bass="bass", drums="pop", busy=0.7, chords="stab"),
    "puzzle":    dict(bpm=(90, 104), scale="major", lead="piano", chord="soft", bass="bass", drums="light", busy=0.5, chords="arp"),
    "circus":    dict(bpm=(128, 140), scale="major", lead="organ", chord="organ", bass="bass", drums="oompah", busy=0.75, chords="stab"),
    "hospital":  dict(bpm=(84, 96), scale="major", lead="piano", chord="pad", bass="bass", drums=None, busy=0.4, chords="arp"),
    "spa":       dict(bpm=(62, 72), scale="penta", lead="flute", chord="pad", bass="bass", drums=None, busy=0.25, chords="pad"),
    "space":     dict(bpm=(100, 112), scale="minor", lead="lead", chord="pad", bass="bass", drums="pop", busy=0.5, chords="pad"),
    "whistle":   dict(bpm=(100, 112), scale="major", lead="whistle", chord="pluck", bass="bass", drums="light", busy=0.5, chords="stab"),
    "funky":     dict(bpm=(100, 110), scale="dorian", lead="brass", chord="guitar", bass="slap", drums="funk", busy=0.55, chords="stab"),
    "house":     dict(bpm=(120, 126), scale="minor", lead="lead", chord="pad", bass="bass", drums="house", busy=0.4, chords="stab"),
    "rock":      dict(bpm=(120, 132), scale="minor", lead="guitar", chord="guitar", bass="bass", drums="rock", busy=0.5, chords="stab"),
    "reggae":    dict(bpm=(76, 84), scale="major", lead="organ", chord="organ", bass="bass", drums="reggae", busy=0.4, chords="offbeat"),
    "toys":      dict(bpm=(104, 116), scale="major", lead="toy", chord="musicbox", bass="bass", drums="light", busy=0.6, chords="arp"),
    "christmas": dict(bpm=(100, 112), scale="major", lead="bell", chord="soft", bass="bass", drums="sleigh", busy=0.5, chords="arp"),
}

DRUMS = {  # each: list of (beat within a bar of 4, drum, velocity)
    "light": [(0, "kick", 0.7), (1, "shaker", 0.4), (2, "wood", 0.4), (3, "shaker", 0.4), (3.5, "shaker", 0.3)],
    "pop": [(0, "kick", 0.9), (1, "snare", 0.7), (2, "kick", 0.9), (3, "snare", 0.7)] +
           [(i / 2, "hat", 0.35) for i in range(8)],
    "oompah": [(0, "kick", 0.8), (1, "snare", 0.4), (2, "kick", 0.8), (3, "snare", 0.4)],
    "funk": [(0, "kick", 0.9), (0.75, "kick", 0.6), (1, "snare", 0.8), (2.5, "kick", 0.7), (3, "snare", 0.8)] +
            [(i / 4, "hat", 0.25) for i in range(16)],
    "house": [(i, "kick", 0.9) for i in range(4)] + [(1, "clap", 0.6), (3, "clap", 0.6)] +
             [(i + 0.5, "openhat", 0.3) for i in range(4)],
    "rock": [(0, "kick", 1.0), (1, "snare", 0.9), (2, "kick", 1.0), (2.5, "kick", 0.7), (3, "snare", 0.9)] +
            [(i / 2, "hat", 0.4) for i in range(8)],
    "reggae": [(2, "kick", 0.9), (2, "snare", 0.5)] + [(i / 2, "hat", 0.25) for i in range(8)],
    "sleigh": [(0, "kick", 0.6)] + [(i / 2, "sleigh", 0.4) for i in range(8)],
}

RHYTHMS = [  # melody rhythms for one bar, in beats
    [1, 1, 1, 1], [1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1], [1.5, 0.5, 1, 1], [2, 1, 1],
    [0.5, 0.5, 0.5, 0.5, 2], [1, 1, 2], [0.75, 0.25, 1, 0.75, 0.25, 1],
]


@family
def tune(rng, style="room", bars=8, seconds=None, min_seconds=0.0, stereo=False):
    """A tune that loops: a melody over a chord progression with bass and (by style) drums, of
    `bars` bars or, when that is shorter than `min_seconds`, as many more (in fours) as reach it; the
    melody is a phrase of half the bars answered by itself. Stereo: the melody a little left, the
    chords a little right, bass and drums in the middle. The notes still ringing at the end are
    wrapped round onto the start, so it loops seamlessly."""
    st = STYLES[style]
    bpm = rng.integers(st["bpm"][0], st["bpm"][1] + 1)
    beat = 60.0 / bpm
    if bars * 4 * beat < min_seconds:
        bars = 4 * int(np.ceil(min_seconds / (16 * beat)))
    total = n_of(bars * 4 * beat)
    buf = np.zeros((total + n_of(3.0), 2) if stereo else total + n_of(3.0))
    gains = {"lead": (0.85, 0.55), "chord": (0.55, 0.85), "mid": (0.72, 0.72)}
    scale = SCALES[st["scale"]]
    key = 57 + int(rng.integers(0, 8))
    prog = PROGRESSIONS[int(rng.integers(0, len(PROGRESSIONS)))]
    deg_midi = lambda d, octave=0: key + 12 * (octave + d // len(scale)) + scale[d % len(scale)]  # noqa: E731

    def put(x, at, part):
        x = x[:len(buf) - at]
        if stereo:
            x = x[:, None] * np.asarray(gains[part])[None, :]
        buf[at: at + len(x)] += x

    def add(m, at_beat, beats, timbre, vel, part="mid"):
        n = n_of(beats * beat + 0.4)
        put(note(timbre, midi_hz(m), n, rng, vel), n_of(at_beat * beat), part)

    # The melody: a first phrase of two bars, answered, then the whole half repeated with changes.
    half = max(1, bars // 2)
    phrase = []
    pos = int(rng.integers(2, 5))
    for b in range(half):
        rhythm = RHYTHMS[int(rng.integers(0, len(RHYTHMS)))] if rng.uniform() < st["busy"] + 0.3 else [2, 2]
        chord = prog[b % len(prog)]
        t = 0.0
        for i, r in enumerate(rhythm):
            if i == 0:
                tones = [chord, chord + 2, chord + 4]
                tones += [d + len(scale) for d in tones]
                pos = min(tones, key=lambda d: abs(d - pos))
            else:
                pos += int(rng.choice([-2, -1, -1, 1, 1, 2]))
            pos = int(np.clip(pos, 0, 2 * len(scale)))
            rest = rng.uniform() < 0.1 and i > 0
            phrase.append((b * 4 + t, r, pos, rest))
            t += r
    for repeat in range(bars // half):
        for (at, r, d, rest) in phrase:
            if rest:
                continue
            if repeat % 2 and at >= half * 4 - 4:  # the answer ends on the tonic
                d = (d // len(scale)) * len(scale) if at >= half * 4 - 1 else d
            add(deg_midi(d, 1), repeat * half * 4 + at, r * 0.95, st["lead"], 0.8, "lead")

    # Chords and bass.
    for b in range(bars):
        chord = prog[b % len(prog)]
        tones = [deg_midi(chord), deg_midi(chord + 2), deg_midi(chord + 4)]
        if st["chords"] == "pad":
            for m in tones:
                add(m, b * 4, 4, st["chord"], 0.22, "chord")
        elif st["chords"] == "arp":
            for i in range(8):
                add(tones[[0, 1, 2, 1][i % 4]] + (12 if i % 4 == 2 else 0), b * 4 + i * 0.5, 0.5, st["chord"], 0.25,
                    "chord")
        elif st["chords"] in ("stab", "offbeat"):
            for k in ((1, 3) if st["chords"] == "stab" else (0.5, 1.5, 2.5, 3.5)):
                for m in tones:
                    add(m, b * 4 + k, 0.4, st["chord"], 0.18, "chord")
        root = deg_midi(chord, -1)
        for k, dur in ((0, 1.5), (2, 1.5)) if style != "house" else ((0.5, 0.4), (1.5, 0.4), (2.5, 0.4), (3.5, 0.4)):
            add(root, b * 4 + k, dur, st["bass"], 0.5)
        if st["drums"]:
            for (k, kind, vel) in DRUMS[st["drums"]]:
                put(hit(kind, rng, 1.0, vel * 0.6), n_of((b * 4 + k) * beat), "mid")
    return wrap_loop(buf, total)


@family
def ambience(rng, seconds=8.0, place="room", night=False):
    """A bed of sound for a place (a room's tone, the town, the sea, a forest, space). A loop."""
    n = n_of(seconds)
    idx = np.arange(n)

    def slow(cycles, depth):
        return 1 - depth + depth * (0.5 + 0.5 * np.sin(TAU * max(1, cycles) * idx / n + rng.uniform(0, TAU)))

    def sprinkle(make, count):
        seg = np.zeros(n)
        for _ in range(count):
            x = make()
            seg = place_into(seg, x, int(rng.integers(0, n)))
        return seg

    def place_into(seg, x, at):
        x = x[: n]
        end = at + len(x)
        seg[at: min(end, n)] += x[: n - at]
        if end > n:
            seg[: end - n] += x[n - at:]
        return seg

    def swept(centre, width):
        # Noise through a moving band, made periodic over n by folding a longer render.
        extra = n_of(LOOP_FOLD_S)
        i = np.arange(n + extra)
        return fold_loop(sweep(pink(rng, n + extra, 80, 8000), centre(i), width), n)

    bed = pink(rng, n, 60, 2500) * 0.3
    if place == "room":
        bed = pink(rng, n, 80, 1200) * 0.25 + 0.05 * sine(round(50 * seconds) / seconds, n)
        if not night:
            bed += 0.3 * sprinkle(lambda: animal(rng, "bird", 1.0) * 0.3, int(seconds / 3))
        else:
            bed += 0.2 * sprinkle(lambda: click(rng, 0.7), int(seconds * 1))
    elif place == "kitchen":
        bed = pink(rng, n, 80, 1500) * 0.2 + 0.15 * hum(rng, 0.9, seconds, 0.2, 0.4, loop=True)
        bed += 0.2 * sprinkle(lambda: click(rng, 0.9), int(seconds))
    elif place == "bathroom":
        bed = pink(rng, n, 100, 2000) * 0.2
        bed += 0.4 * sprinkle(lambda: delay_mix(drip(rng, 1.0), 60, 0.4), max(2, int(seconds / 1.5)))
    elif place in ("city", "town"):
        bed = pink(rng, n, 50, 1200) * (0.5 if not night else 0.25) * slow(int(seconds / 4), 0.4)
        if not night:
            bed += 0.35 * sprinkle(lambda: animal(rng, "bird", 1.0) * 0.5, int(seconds / 2))
            bed += 0.2 * sprinkle(lambda: engine(rng, 1.5, 2.0, 0.3, 1.3) * hump(n_of(2.0), 0.5, 1.0), int(seconds / 6) + 1)
        else:
            bed += 0.25 * sprinkle(lambda: cricket(rng), int(seconds * 1.5))
    elif place == "country":
        bed = pink(rng, n, 150, 4000) * 0.25 * slow(int(seconds / 4), 0.5)
        if not night:
            bed += 0.4 * sprinkle(lambda: animal(rng, "bird", rng.uniform(0.9, 1.3)) * 0.5, int(seconds / 1.5))
        else:
            bed += 0.3 * sprinkle(lambda: cricket(rng), int(seconds * 2))
            bed += 0.2 * sprinkle(lambda: animal(rng, "owl", 1.0) * 0.4, 1)
    elif place == "sea":
        waves = max(1, int(round(seconds / 4)))
        swell = (0.5 + 0.5 * np.sin(TAU * waves * idx / n)) ** 2
        bed = pink(rng, n, 100, 5000) * (0.3 + 0.7 * swell) * (0.8 if not night else 0.5)
        if not night:
            bed += 0.25 * sprinkle(lambda: animal(rng, "bird", 1.4) * 0.4, int(seconds / 3))
    elif place == "space":
        bed = 0.5 * hum(rng, 0.5, seconds, 0.5, 0.3, loop=True) + pink(rng, n, 60, 600) * 0.2
    elif place == "swamp":
        bed = pink(rng, n, 100, 3000) * 0.2 + 0.3 * sprinkle(lambda: frog(rng), int(seconds / 1.2))
        bed += 0.3 * sprinkle(lambda: bubbles(rng, 0.8, 3, 0.4), int(seconds / 2))
    elif place == "farm":
        bed = pink(rng, n, 150, 4000) * 0.2 + 0.35 * sprinkle(lambda: animal(rng, "bird", 1.0) * 0.5, int(seconds / 2))
        bed += 0.2 * sprinkle(lambda: animal(rng, "cow", 1.0) * 0.4, 1)
    elif place == "wind":
        bed = swept(lambda i: 500 + 300 * np.sin(TAU * max(1, int(seconds / 3)) * i / n), 1.5) * slow(int(seconds / 2), 0.5)
    elif place == "forest":
        bed = pink(rng, n, 200, 5000) * 0.2 * slow(int(seconds / 3), 0.4)
        bed += 0.4 * sprinkle(lambda: animal(rng, "bird", rng.uniform(0.8, 1.4)) * 0.5, int(seconds / 1.5))
        bed += 0.2 * sprinkle(lambda: animal(rng, "owl", 1.0) * 0.3, 1)
    elif place == "stadium":
        bed = pink(rng, n, 200, 4000) * 0.5 * slow(int(seconds / 2), 0.3)
        bed += 0.3 * sprinkle(lambda: whistle(rng, 1.2, (0,), 0.3), 1)
    elif place == "rain":
        bed = pink(rng, n, 400, 9000) * 0.6 + 0.3 * sprinkle(lambda: drip(rng, rng.uniform(0.8, 1.5)), int(seconds * 8))
    elif place == "snow":
        bed = swept(lambda i: 700 + 200 * np.sin(TAU * max(1, int(seconds / 4)) * i / n), 1.6) * 0.6
        bed += 0.2 * sprinkle(lambda: hit("sleigh", rng, 1.0, 0.3), max(1, int(seconds / 4)))
    return bed


def cricket(rng):
    n = n_of(0.25)
    f = rng.uniform(4000, 5200)
    return sine(f, n) * (0.5 + 0.5 * np.sign(np.sin(phase_of(rng.uniform(28, 40), n)))) * hump(n, 0.5, 1.0) * 0.4


def frog(rng):
    n = n_of(0.2)
    f0 = rng.uniform(90, 160)
    return band(square(f0, n, 20), 100, 2000) * hump(n, 0.3, 1.0)


# ---------------------------------------------------------------- writing

_jobs = []
_seen = set()


def sound(rel, fam, loop=False, background=False, seconds=None, **params):
    """Queues a file (a path under assets/, "sfx/...ogg") made by family `fam` with `params`.
    A loop is rendered `seconds` long (given to the family) and made seamless."""
    if fam not in FAMILIES:
        raise KeyError("no sound family %r (for %s)" % (fam, rel))
    if rel in _seen:
        raise ValueError("%s is queued twice" % rel)
    _seen.add(rel)
    _jobs.append((rel, fam, loop, background, seconds, params))


def seed_of(rel):
    return int.from_bytes(hashlib.sha256(rel.encode()).digest()[:8], "little")


def render(fam, rel, loop=False, background=False, seconds=None, stereo=False, **params):
    """The finished samples of a file: rendered, made a loop or given clean edges, and scaled to
    the set's loudness. Floats in -1..1; a stereo file's are n x 2 (rendered at MUSIC_SR)."""
    global SR
    if stereo:
        SR, saved = MUSIC_SR, SR
        try:
            return render(fam, rel, loop, background, seconds, **params, _stereo=True)
        finally:
            SR = saved
    stereo = params.pop("_stereo", False)
    rng = np.random.default_rng(seed_of(rel))
    fn = FAMILIES[fam]
    if loop:
        seconds = seconds or 4.0
        n = n_of(seconds)
        if fam == "tune":
            # It makes its own loop, of the length it chooses.
            x = np.asarray(fn(rng, seconds=seconds, stereo=stereo, **params), float)
            n = len(x)
        elif fam == "ambience":
            x = np.asarray(fn(rng, seconds=seconds, **params), float)
            if stereo:
                # The other ear hears the same place with its own draws: its birds and drips elsewhere.
                other = np.asarray(fn(np.random.default_rng(seed_of(rel) ^ 1), seconds=seconds, **params), float)
                x = np.stack([0.8 * x + 0.2 * other, 0.2 * x + 0.8 * other], axis=1)
            n = len(x)
        else:
            if "seconds" not in fn.__code__.co_varnames:
                raise ValueError("family %s cannot make a loop" % fam)
            kw = dict(params)
            if "loop" in fn.__code__.co_varnames:
                kw["loop"] = True
            x = np.asarray(fn(rng, seconds=seconds + LOOP_FOLD_S, **kw), float)
        x = x[:n] if len(x) == n else fold_loop(np.concatenate([x, np.zeros(max(0, n - len(x)))]), n)
        x = x - np.mean(x, axis=0)
    else:
        if seconds is not None:
            params["seconds"] = seconds
        x = np.asarray(fn(rng, **params), float)
        x = x - np.mean(x)
        x = _trim(x)
        a, r = min(len(x) // 4, n_of(0.002)), min(len(x) // 4, n_of(0.012))
        x[:a] *= np.linspace(0, 1, a)
        x[len(x) - r:] *= np.linspace(1, 0, r)
    return normalise(x, background)


def _trim(x, floor_db=-60.0):
    """Drops the silent tail (below floor_db of the peak), keeping 30 ms after the last sound."""
    peak = np.max(np.abs(x)) if len(x) else 0
    if peak <= 0:
        return x
    loud = np.nonzero(np.abs(x) > peak * 10 ** (floor_db / 20))[0]
    end = min(len(x), loud[-1] + n_of(0.03))
    return x[:max(end, n_of(0.02))].copy()


def loudness(x):
    """RMS (dBFS) of the loudest 300 ms (of the channels' mean)."""
    if x.ndim == 2:
        x = x.mean(axis=1)
    w = min(len(x), n_of(0.3))
    if w == 0:
        return -200.0
    c = np.concatenate([[0.0], np.cumsum(x * x)])
    ms = (c[w:] - c[:-w]) / w
    return 10 * np.log10(max(float(np.max(ms)), 1e-20))


def normalise(x, background=False):
    target = LOUDNESS_DBFS + (BACKGROUND_DB if background else 0.0)
    peak = np.max(np.abs(x)) if len(x) else 0
    if peak <= 0:
        raise ValueError("a silent render")
    gain_db = min(target - loudness(x), PEAK_DBFS - 20 * np.log10(peak))
    return x * 10 ** (gain_db / 20)


def encode(x, out, serial, rate=None):
    """Writes samples as Ogg Vorbis with oggenc, atomically (n x 2 samples: stereo, interleaved)."""
    pcm = np.clip(np.round(x * 32767), -32767, 32767).astype("<i2").tobytes()
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".tmp"
    channels = 2 if x.ndim == 2 else 1
    r = subprocess.run(["oggenc", "-Q", "-r", "-B", "16", "-C", str(channels), "-R", str(rate or SR), "-q", str(QUALITY),
                        "-s", str(serial), "-o", tmp, "-"], input=pcm, capture_output=True)
    if r.returncode != 0:
        if os.path.exists(tmp):
            os.remove(tmp)
        raise RuntimeError("oggenc failed: " + r.stderr.decode("utf-8", "replace").strip())
    os.replace(tmp, out)


def _work(job):
    rel, fam, loop, background, seconds, params = job
    try:
        x = render(fam, rel, loop, background, seconds, **params)
        encode(x, os.path.join(ASSETS, rel), seed_of(rel) % (2 ** 31), MUSIC_SR if params.get("stereo") else SR)
        return None
    except Exception as e:  # reported by the parent with the file's name
        return "%s (%s): %s: %s" % (rel, fam, type(e).__name__, e)


def finish():
    """Renders and writes every queued file, several processes at a time, and names them in the
    generator's manifest; exits with a message for each that failed."""
    global _jobs
    jobs, _jobs = _jobs, []
    if not jobs:
        return
    # The long ones first, so the pool does not wait on one at the end.
    jobs.sort(key=lambda j: -(j[4] or 0))
    workers = min(len(jobs), os.cpu_count() or 4)
    ctx = multiprocessing.get_context("fork")
    with ProcessPoolExecutor(max_workers=workers, mp_context=ctx) as pool:
        errors = [e for e in pool.map(_work, jobs, chunksize=4) if e]
    manifest = os.environ.get("POMSI_SOUNDS_MANIFEST")
    if manifest:
        with open(manifest, "a", encoding="utf-8") as f:
            for job in jobs:
                f.write(job[0] + "\n")
    if errors:
        for e in errors:
            print("sounds: cannot make " + e, file=sys.stderr)
        sys.exit(1)


# Tuned families whose notes only their pitch moves: two files of one rule would be the same sound, so
# each file is tuned off the rule's pitch by an amount of its own, up to a tone and a half either way.
TUNED = {"jingle", "beep", "bell", "coin", "click", "fanfare", "sad_tune", "tap", "pop", "zap"}


def own_pitch(rel):
    u = ((seed_of(rel) >> 16) % 10007) / 10007.0
    return 2 ** ((u - 0.5) * 3 / 12)


def make(rules, owned, default):
    """Queues every owned file with the first rule that matches it. A rule is
    (pattern, family, params) where pattern is a regular expression tried on the base name and the
    ids; params may be a function of the file returning the parameters. `default` is the rule used
    when none matches. Looped ids get seamless loops."""
    looped = loops()
    for f in owned:
        for pattern, fam, params in list(rules) + [(r"", default[0], default[1])]:
            if f.matches(pattern):
                p = params(f) if callable(params) else dict(params)
                if fam in TUNED:
                    p["pitch"] = p.get("pitch", 1.0) * own_pitch(f.rel)
                loop = any(i in looped for i in f.ids)
                if loop and "seconds" not in p:
                    p["seconds"] = 3.0
                sound(f.rel, fam, loop=loop, **p)
                break
