"""The small pictures the treatments' and the salon's particle effects throw: bubbles, foam,
drops, steam and smoke, dust, glitter and crumbs, leaves and petals, and the tufts of fur a
cleaned tail sheds (one per fur colour), and the big star of a finished board game. Sizes are
those the effects draw them at."""
import style as S
import _ui as U

P = "images/particles/"


def png(rel, w, h, body):
    S.picture(rel, w, h, body)


def bubble(size, tint="sky", alpha=0.55):
    r = size / 2 - 1
    c = size / 2
    return [S.circle(c, c, r, S.lighter(tint, 0.6), S.darker(tint, 0.1), max(0.8, size / 16), alpha),
            S.ellipse(c - r * 0.35, c - r * 0.4, r * 0.3, r * 0.2, "white", None, 0, 0.9)]


def puff(w, h, fill, alpha):
    """A soft cloud: three round lobes with no outline, light at the middle."""
    return [S.circle(w * 0.35, h * 0.58, min(w, h) * 0.3, fill, None, 0, alpha),
            S.circle(w * 0.62, h * 0.5, min(w, h) * 0.34, fill, None, 0, alpha),
            S.circle(w * 0.48, h * 0.36, min(w, h) * 0.28, fill, None, 0, alpha)]


def drop(w, h, fill, edge):
    lw = max(0.6, w / 8)
    return [S.path("M%g %g C%g %g %g %g %g %g A%g %g 0 0 1 %g %g C%g %g %g %g %g %g Z"
                   % (w / 2, lw, w * 0.62, h * 0.3, w - lw, h * 0.5, w - lw, h * 0.66, w / 2 - lw, w / 2 - lw,
                      lw, h * 0.66, lw, h * 0.5, w * 0.38, h * 0.3, w / 2, lw), fill, edge, lw)]


def sparkle(size, fill):
    import math
    c = size / 2
    pts = []
    for k in range(8):
        a = -math.pi / 2 + k * math.pi / 4
        rr = c - 0.2 if k % 2 == 0 else c * 0.3
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    return [S.polygon(pts, fill, None, 0)]


def leaf(w, h, fill):
    lw = max(0.8, h / 8)
    return [S.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (lw, h / 2, w / 2, -h * 0.2, w - lw, h / 2, w / 2, h * 1.2, lw, h / 2),
                   fill, "outline", lw),
            S.line(lw * 2, h / 2, w - lw * 2, h / 2, S.darker(fill, 0.25), lw * 0.8)]


def petal(size, fill):
    c = size / 2
    return [S.ellipse(c, c, c - 1, c * 0.6, fill, S.darker(fill, 0.2), max(0.8, size / 14)),
            S.ellipse(c - c * 0.25, c - c * 0.15, c * 0.3, c * 0.15, "white", None, 0, 0.6)]


# Bubbles and foam.
for name, size, tint in (("foam_bubble", 24, "sky"), ("soap_bubble", 24, "lilac"), ("toy_bubble", 14, "pink"),
                         ("shampoo_bubble", 20, "mint"), ("hairsalon_bubble", 16, "pink"),
                         ("water_cooler_bubble", 10, "sky")):
    png(P + name, size, size, bubble(size, tint))
png(P + "fart_bubble", 16, 16, bubble(16, "#b8d86a", 0.7))
png(P + "soap_foam", 20, 20, [S.circle(7, 11, 6, "white", "#cfe7f5", 1), S.circle(13, 8, 6, "white", "#cfe7f5", 1),
                              S.circle(13, 14, 5, "white", "#cfe7f5", 1)])
# Drops.
for name, w, h, fill in (("liquid_soap_drop", 8, 10, "pink"), ("water_drop", 6, 9, "sky"), ("faucet_drop", 5, 8, "sky"),
                         ("watering_drop", 6, 9, "sky")):
    png(P + name, w, h, drop(w, h, fill, S.darker(fill, 0.3)))
# The potion lab's splash: white, so that the splash takes the colour of the brew it leaps from.
png(P + "gel_drop", 10, 18, drop(10, 18, "white", "#d8dde4"))
# The salon's shaken-off water, in the folder the salon takes it from.
for n, tint in ((1, "sky"), (2, "blue")):
    png("images/minigames/minigame_fish_ninja/drop%d" % n, 8, 12, drop(8, 12, tint, S.darker(tint, 0.3)))
# Steam, smoke, air and dust.
png(P + "steam_cloud", 48, 48, puff(48, 48, "white", 0.55))
png(P + "hood_steam", 32, 32, puff(32, 32, "white", 0.5))
png(P + "candle_smoke", 20, 20, puff(20, 20, "#d9d2e6", 0.55))
png(P + "hairdryer_air", 24, 24, [S.path("M3 8 Q12 4 21 8", None, "white", 2.5, 0.85), S.path("M3 14 Q12 10 21 14", None, "white", 2.5, 0.85),
                                  S.path("M5 20 Q12 16 19 20", None, "white", 2.5, 0.7)])
png(P + "broom_dust", 40, 30, puff(40, 30, "#d8c9b4", 0.6))
png(P + "baby_powder_particle", 24, 24, puff(24, 24, "white", 0.7))
png(P + "blush_powder", 20, 20, puff(20, 20, "#ff9ec7", 0.6))
png(P + "hairbrush_hair", 6, 14, [S.path("M 2 13 Q 5 8 2 4 Q 1 2 4 1", None, "wood_dark", 1.4)])
png(P + "nail_dust", 4, 4, [S.circle(2, 2, 1.8, "#f3e6d8", None, 0)])
png(P + "scratch_flake", 5, 5, [S.polygon([(0.5, 2), (3, 0.5), (4.5, 3), (2, 4.5)], "#e8dccb", None, 0)])
png(P + "fish_food_particle", 5, 5, [S.circle(2.5, 2.5, 2, "wood", S.darker("wood", 0.3), 0.6)])
# Glitter and stars.
png(P + "hair_glitter", 6, 6, sparkle(6, "sun"))
# The golf course's star bursting into gold sparks when the ball takes it.
png(P + "r_particle", 12, 14, [S.group(sparkle(12, "sun"), "translate(0 1)")])
png(P + "nail_glitter", 6, 6, sparkle(6, "pink"))
png(P + "hairsalon_star", 14, 14, sparkle(14, "lemon"))
# Crumbs of a cake.
for n, fill in enumerate(("#e8b873", "#d9a066", "#f4d39c", "#c98a4e", "#fff6e6"), 1):
    png(P + "cake_crumb%d" % n, 8, 8, [S.polygon([(1, 3), (4, 0.8), (7.2, 3.5), (5.5, 7.2), (1.8, 6.5)], fill, "outline", 0.8)])
# Leaves and petals.
png(P + "bonsai_particle1", 14, 10, leaf(14, 10, "leaf"))
png(P + "bonsai_particle2", 12, 12, petal(12, "pink"))
for n, fill in enumerate(("pink", "sun", "lilac"), 1):
    png(P + "flower_particle%d" % n, 14, 14, petal(14, fill))

# Tufts of fur a tail sheds, by the fur colour the effect names.
FUR = {"orange": "#ffb36b", "grey": "#b9b2c2", "beige": "#ecd3a8", "brown": "#a8703e", "black": "#4d4455",
       "white": "#fbf8f3", "c6": "#f0a7c8", "c7": "#9fd0ff", "c8": "#b9a3f0", "c9": "#9be0b4", "c10": "#ffe27a",
       "c13_1": "#ffb36b", "c13_2": "#fbf8f3", "c14_1": "#4d4455", "c14_2": "#ffb36b", "c15": "#ff8a65"}
for name, fill in FUR.items():
    png("images/cats/other/bth_hair_particle_" + name, 12, 21,
        [S.path("M6 20 Q1 12 3 2 Q6 8 6 2 Q8 9 10 3 Q11 13 6 20 Z", fill, "outline", 1.2)])
# The loose hair the pet sheds while it is brushed.
png("images/cats/other/bth_hair_particle_1", 10, 10, [S.path("M2 9 Q3 4 8 1 Q6 5 8 9 Q5 7 2 9 Z", FUR["orange"], "outline", 1)])
# The big star a finished deal or a sorted tube throws.
png(P + "star_particle", 90, 90, [S.polygon(U.star_points(45, 47, 42, 18), "sun", "outline", 3),
                                  S.ellipse(34, 34, 8, 5, "white", None, 0, 0.6)])
