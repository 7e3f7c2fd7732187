"""The game's one look, and how a picture is written.

Every picture script draws SVG with the shapes below and hands it to `write`,
which rasterises it with librsvg (`rsvg-convert`) at the size the layout draws
it and, for the game's high-density screens, at twice that size as the "-hd"
twin. Colours, line weight and corner radius are chosen here once; a script
names a colour of `PALETTE`, never a number of its own, unless it draws a thing
whose colour is its meaning (a red apple, a blue pool).

Run a script from anywhere; it writes under the repository's assets/. Writes
are queued and rasterised in parallel when the script ends (`atexit`), or at
`flush()`.
"""
import atexit
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import unicodedata
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
EMOJI_DIR = os.path.join(HERE, "emoji")

# Bright, soft and friendly: light fills, one warm dark outline.
PALETTE = {
    "outline": "#5b3a55",    # every outline: a warm plum, never black
    "ink": "#4a2f45",        # text and small marks
    "white": "#ffffff",
    "cream": "#fff6e6",
    "paper": "#fffdf8",
    "shadow": "#5b3a55",     # drawn at SHADOW_ALPHA
    "pink": "#ff9ec7",
    "rose": "#ff6f9f",
    "coral": "#ff8a65",
    "orange": "#ffb347",
    "sun": "#ffd84d",
    "lemon": "#fff27a",
    "mint": "#8fe3b0",
    "green": "#5cc878",
    "leaf": "#3fa55b",
    "sky": "#8fd3ff",
    "blue": "#4fa8f0",
    "navy": "#3c5fa8",
    "lilac": "#c7a6ff",
    "violet": "#9a6fe0",
    "wood": "#d9a066",
    "wood_dark": "#a8703e",
    "stone": "#c9c3cf",
    "grey": "#9b94a3",
    "red": "#f05a5a",
    "night": "#2f3566",
}
LINE = 3.0          # outline width at the 1x size, in pixels
RADIUS = 14.0       # corner radius of panels and buttons at the 1x size
SHADOW_ALPHA = 0.18  # soft drop shadow under panels and buttons
HD = "-hd"          # the high-density twin's suffix, twice the size


def color(name):
    """A palette colour by name; a "#rrggbb" or a gradient's "url(#id)" passes through."""
    return name if name.startswith(("#", "url(")) else PALETTE[name]


def mix(a, b, t):
    """The colour t of the way from a to b (both names or "#rrggbb")."""
    a, b = color(a), color(b)
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def darker(c, t=0.25):
    return mix(c, "#000000", t)


# ---- shapes (SVG fragments; coordinates in pixels of the 1x picture) --------

def _paint(fill, stroke, width, opacity=None):
    s = ' fill="%s"' % (color(fill) if fill else "none")
    if stroke:
        s += ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (color(stroke), width)
    if opacity is not None:
        s += ' opacity="%g"' % opacity
    return s


def rect(x, y, w, h, fill, stroke="outline", width=LINE, r=RADIUS, opacity=None):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g"%s/>' % (x, y, w, h, r, _paint(fill, stroke, width, opacity))


def circle(cx, cy, r, fill, stroke="outline", width=LINE, opacity=None):
    return '<circle cx="%g" cy="%g" r="%g"%s/>' % (cx, cy, r, _paint(fill, stroke, width, opacity))


def ellipse(cx, cy, rx, ry, fill, stroke="outline", width=LINE, opacity=None):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%s/>' % (cx, cy, rx, ry, _paint(fill, stroke, width, opacity))


def path(d, fill, stroke="outline", width=LINE, opacity=None):
    return '<path d="%s"%s/>' % (d, _paint(fill, stroke, width, opacity))


def polygon(points, fill, stroke="outline", width=LINE, opacity=None):
    pts = " ".join("%g,%g" % p for p in points)
    return '<polygon points="%s"%s/>' % (pts, _paint(fill, stroke, width, opacity))


def line(x1, y1, x2, y2, stroke="outline", width=LINE, opacity=None):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g"%s/>' % (x1, y1, x2, y2, _paint(None, stroke, width, opacity))


def text(x, y, s, size, fill="ink", weight="bold", anchor="middle", stroke=None, width=0):
    """Text in the game's rounded face (Comfortaa, installed by scripts/setup)."""
    st = ' stroke="%s" stroke-width="%g" paint-order="stroke"' % (color(stroke), width) if stroke else ""
    return ('<text x="%g" y="%g" font-family="Comfortaa, DejaVu Sans, sans-serif" font-size="%g" font-weight="%s" '
            'text-anchor="%s" dominant-baseline="central" fill="%s"%s>%s</text>'
            % (x, y, size, weight, anchor, color(fill), st, escape(s)))


def group(body, transform=None, opacity=None):
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%g"' % opacity if opacity is not None else ""
    return "<g%s%s>%s</g>" % (t, o, "".join(body) if isinstance(body, (list, tuple)) else body)


_gradients = []


def gradient(top, bottom, vertical=True):
    """A linear gradient id usable as a fill: 'url(#id)'."""
    gid = "g%s" % hashlib.md5((color(top) + color(bottom) + str(vertical)).encode()).hexdigest()[:8]
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    _gradients.append('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s"><stop offset="0" stop-color="%s"/>'
                      '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, x2, y2, color(top), color(bottom)))
    return "url(#%s)" % gid


def shadow(x, y, w, h, r=RADIUS, dy=None):
    """The soft shadow under a panel or button, a little below it."""
    dy = max(2.0, h * 0.04) if dy is None else dy
    return rect(x, y + dy, w, h, "shadow", None, 0, r, SHADOW_ALPHA)


def panel(x, y, w, h, fill="cream", border="outline", r=RADIUS, inner="paper"):
    """A soft framed dialog panel: a shadow, a thick rounded frame and a lighter inside."""
    m = max(4.0, min(w, h) * 0.06)
    return "".join([shadow(x, y, w, h - 2, r), rect(x + 1, y + 1, w - 2, h - 4, fill, border, LINE * 1.3, r),
                    rect(x + m, y + m, w - 2 * m, h - 2 * m - 3, inner, None, 0, max(2.0, r - m / 2))])


def button(x, y, w, h, fill="green", r=None, icon=None):
    """A rounded, raised button: a darker lip under a lighter face and a shine; `icon` is an SVG
    fragment drawn in the face's box (see `emoji` and `fit`)."""
    r = min(h / 2, RADIUS) if r is None else r
    lip = max(3.0, h * 0.08)
    face_h = h - lip - 2
    parts = [rect(x + 1, y + 1 + lip, w - 2, face_h, darker(fill, 0.2), "outline", LINE, r),
             rect(x + 1, y + 1, w - 2, face_h, fill, "outline", LINE, r),
             rect(x + r * 0.6, y + 4, w - r * 1.2, face_h * 0.28, "white", None, 0, face_h * 0.14, 0.35)]
    if icon:
        parts.append(fit(icon, x + 1, y + 1, w - 2, face_h, 0.7))
    return "".join(parts)


def fit(fragment, x, y, w, h, share=1.0, view=36):
    """`fragment` drawn in a `view` x `view` box, scaled to `share` of the w x h box and centred in it."""
    s = min(w, h) * share / view
    return group(fragment, "translate(%g %g) scale(%g)" % (x + (w - view * s) / 2, y + (h - view * s) / 2, s))


_emoji_cache = {}


def _note_input(path):
    """Tells scripts/generate that this family read `path`, so a change to it makes the family again."""
    manifest = os.environ.get("POMSI_PICTURES_MANIFEST")
    if manifest:
        with open(manifest, "a", encoding="utf-8") as f:
            f.write("input:" + os.path.relpath(path, os.path.join(ROOT, "..")) + "\n")


def emoji(name):
    """The inside of an emoji picture of the bundled set, in a 36 x 36 box. `name` is its Unicode
    name ("RED APPLE", "COUCH AND LAMP") or its file name under scripts/pictures/emoji/ without
    ".svg" (code points in hex joined by "-", "1f34e"). `scripts/pictures/emoji/add NAME...` copies
    a picture of the set in; emoji/README.md names the set and its licence."""
    if not re.fullmatch(r"[0-9a-f]+(-[0-9a-f]+)*", name):
        name = "-".join("%x" % ord(ch) for ch in unicodedata.lookup(name) if ord(ch) != 0xFE0F)
    if name not in _emoji_cache:
        p = os.path.join(EMOJI_DIR, name + ".svg")
        _note_input(p)
        with open(p, encoding="utf-8") as f:
            s = f.read()
        m = re.search(r"<svg[^>]*>(.*)</svg>", s, re.S)
        if not m:
            raise ValueError("not an SVG picture: " + p)
        _emoji_cache[name] = m.group(1)
    return _emoji_cache[name]


def tinted(fragment, c, amount=1.0):
    """`fragment` recoloured towards colour c: its brightness times c, mixed with the original
    by `amount` (variants in other colours drawn from one source)."""
    fid = "t%s" % hashlib.md5((color(c) + str(amount)).encode()).hexdigest()[:8]
    cc = color(c)
    rgb = [int(cc[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    lum = (0.30, 0.59, 0.11)
    rows = []
    for k, v in enumerate(rgb):
        row = [amount * v * lum[j] * 1.25 + ((1 - amount) if j == k else 0) for j in range(3)]
        rows.append(" ".join("%.4f" % x for x in row) + " 0 0")
    rows.append("0 0 0 1 0")
    _gradients.append('<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="%s"/>'
                      '</filter>' % (fid, " ".join(rows)))
    return '<g filter="url(#%s)">%s</g>' % (fid, fragment)


def outlined(fragment, width=1.8):
    """`fragment` with the style's outline round its silhouette, `width` wide in its own units (an
    emoji's 36 x 36 box), so a picture of the emoji set sits among the outlined drawings."""
    fid = "ol%s" % hashlib.md5(str(width).encode()).hexdigest()[:8]
    _gradients.append(
        '<filter id="%s" x="-10%%" y="-10%%" width="120%%" height="120%%">'
        '<feMorphology in="SourceAlpha" operator="dilate" radius="%g" result="grown"/>'
        '<feFlood flood-color="%s"/><feComposite in2="grown" operator="in" result="line"/>'
        '<feMerge><feMergeNode in="line"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
        % (fid, width, color("outline")))
    return '<g filter="url(#%s)">%s</g>' % (fid, "".join(fragment) if isinstance(fragment, (list, tuple)) else fragment)


def emoji_at(name, x, y, size):
    """An emoji of the set `size` wide, centred on (x, y)."""
    return fit(emoji(name), x - size / 2, y - size / 2, size, size)


def picture(rel, w, h, body, hd=True):
    """Queues assets/<rel>.png: `body` (fragments) in a w x h document (see `write`)."""
    write(rel + ".png", doc(w, h, body), w, h, hd)


def mask_picture(rel, w, h, shapes, hd=True):
    """A mask: black all round, white where the masked picture shows."""
    picture(rel, w, h, [rect(-1, -1, w + 2, h + 2, "#000000", None, 0, 0)] + shapes, hd)


def doc(w, h, body):
    """A whole SVG document of w x h pixels (the 1x size) around `body`."""
    global _gradients
    defs = "<defs>%s</defs>" % "".join(dict.fromkeys(_gradients)) if _gradients else ""
    _gradients = []
    inner = "".join(body) if isinstance(body, (list, tuple)) else body
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">%s%s</svg>'
            % (w, h, w, h, defs, inner))


# ---- writing ------------------------------------------------------------------

_jobs = []
_written = []


def write(rel, svg, w, h, hd=True):
    """Queues assets/<rel> (a ".png" path) rendered from the SVG document `svg` at w x h, and its
    "-hd" twin at twice the size unless hd is False."""
    if not rel.endswith(".png") or rel.startswith("/") or ".." in rel.split("/"):
        raise ValueError("a picture is a .png path inside assets/: " + rel)
    w, h = max(1, int(round(w))), max(1, int(round(h)))
    _jobs.append((rel, svg, w, h))
    if hd:
        _jobs.append((rel[:-4] + HD + ".png", svg, w * 2, h * 2))


def _start(job):
    rel, svg, w, h = job
    out = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    proc = subprocess.Popen(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", out + ".tmp"],
                            stdin=subprocess.PIPE, stderr=subprocess.PIPE)
    proc.stdin.write(svg.encode("utf-8"))
    proc.stdin.close()
    return proc, out


def _finish(rel, proc, out):
    err = proc.stderr.read().decode("utf-8", "replace").strip()
    proc.stderr.close()
    if proc.wait() != 0:
        if os.path.exists(out + ".tmp"):
            os.remove(out + ".tmp")
        return err or "rsvg-convert failed"
    os.replace(out + ".tmp", out)
    return None


def flush():
    """Renders every queued picture, several at a time (processes, so it also works while the
    interpreter exits); exits with a message naming each one that failed."""
    global _jobs
    jobs, _jobs = _jobs, []
    if not jobs:
        return
    failed, running = [], []
    limit = os.cpu_count() or 4
    try:
        for job in jobs:
            if len(running) >= limit:
                rel, proc, out = running.pop(0)
                err = _finish(rel, proc, out)
                if err:
                    failed.append((rel, err))
            running.append((job[0],) + _start(job))
        for rel, proc, out in running:
            err = _finish(rel, proc, out)
            if err:
                failed.append((rel, err))
    except OSError as e:
        failed.append(("(all)", str(e)))
    _written.extend(rel for rel, _, _, _ in jobs)
    manifest = os.environ.get("POMSI_PICTURES_MANIFEST")
    if manifest:
        with open(manifest, "a", encoding="utf-8") as f:
            for rel, _, _, _ in jobs:
                f.write(rel + "\n")
    if failed:
        for rel, err in failed:
            print("pictures: cannot render %s: %s" % (rel, err), file=sys.stderr)
        sys.stderr.flush()
        os._exit(1)


atexit.register(flush)


def data_uri_png(path):
    """A PNG file as a data URI, for an <image> in a picture drawn over an existing one."""
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


def load_json(rel):
    """A data table of assets/ (names and sizes come from the game's own tables)."""
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        return json.load(f)
