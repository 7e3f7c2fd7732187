"""The sink close-up's paws: one grey picture per fur colour (the game tints
them with the pet's fur), and the two dirt overlays laid over a dirty paw."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngdraw as d  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "images", "home", "sink", "paws") + "/"
W, H = 110, 316


def paw(fill, outline):
    arm = d.rounded_rect(0, -20, 76, 276, 34)
    pad = d.ellipse(0, 118, 48, 40)
    toes = [d.ellipse(x, 150, 12, 11) for x in (-26, -9, 9, 26)]
    layers = [(d.union(arm, pad), fill, outline, 3)]
    layers += [(t, d.hexrgba("#00000018"), None, 0) for t in toes]
    return layers


def dirt(seed):
    blots = [d.ellipse(((seed * 37 + i * 53) % 60) - 30, 150 - i * 34, 10 + (seed + i) % 9, 8 + (seed * i) % 7)
             for i in range(8)]
    return [(b, d.hexrgba("#7a5a3ad0"), None, 0) for b in blots]


def main():
    os.makedirs(ROOT, exist_ok=True)
    for c in range(1, 16):
        g = 150 + (c * 7) % 90  # a lighter or darker grey per fur colour
        fill = d.hexrgba("#%02x%02x%02x" % (g, g, g))
        d.write_png(ROOT + "sink_paw_%d.png" % c, *d.render(W, H, paw(fill, d.hexrgba("#5a5a5a"))))
    for n in (1, 2):
        d.write_png(ROOT + "sink_paw_dirt_%d.png" % n, *d.render(W, H, dirt(n)))


if __name__ == "__main__":
    main()
