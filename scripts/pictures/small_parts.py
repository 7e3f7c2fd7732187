"""Small pictures several screens share: the colour sliders' strips and their bar,
the particles' puffs, the notification glow, the shine behind a reward and the privacy
notice's close button. Run from anywhere; writes under assets/."""
# inputs: assets/images/hue_slider/hue_colors.json assets/images/hue_slider/hue_colors_fur.json
import math

import style as S

HUE = "images/hue_slider/"


def strip(colours, w, h):
    """The colours of a slider's table side by side, left to right, in a rounded bar."""
    stops = "".join('<stop offset="%g" stop-color="#%02x%02x%02x"/>'
                    % (i / max(1, len(colours) - 1), round(c["r"] * 255), round(c["g"] * 255), round(c["b"] * 255))
                    for i, c in enumerate(colours))
    defs = '<defs><linearGradient id="strip" x1="0" y1="0" x2="1" y2="0">%s</linearGradient></defs>' % stops
    return S.doc(w, h, [defs, S.rect(0.5, 0.5, w - 1, h - 1, "url(#strip)", None, 0, h / 2)])


def puff(w, centre, edge, opacity=1.0):
    """A soft round puff: `centre` colour fading out to nothing at the edge."""
    return S.doc(w, w, puff_body(w, centre, edge, opacity))


def puff_body(w, centre, edge, opacity=1.0):
    defs = ('<defs><radialGradient id="puff" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.55" stop-color="%s" stop-opacity="0.8"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient></defs>' % (S.color(centre), S.color(edge), S.color(edge)))
    return defs + S.circle(w / 2, w / 2, w / 2, "url(#puff)", None, 0, opacity)


def main():
    colours = S.load_json(HUE + "hue_colors.json")
    fur = S.load_json(HUE + "hue_colors_fur.json")
    S.write(HUE + "slider_rainbow_eyelashes.png", strip(colours, 170, 16), 170, 16)
    S.write(HUE + "slider_rainbow_skins.png", strip(fur, 167, 16), 167, 16)
    # The rainbow fill shows only inside the track's rounded ends.
    S.mask_picture(HUE + "slider_rainbow_mask", 170, 14, [S.rect(1, 1, 168, 12, "#ffffff", None, 0, 6)])
    S.write(HUE + "slider_rainbow_back.png",
            S.doc(176, 14, S.rect(1, 1, 174, 12, "white", "outline", 2, 6)), 176, 14)
    S.write(HUE + "slider_rainbow_shadow.png",
            S.doc(176, 14, S.rect(1, 2, 174, 12, "shadow", None, 0, 6, S.SHADOW_ALPHA * 1.5)), 176, 14)
    S.write(HUE + "slider_button.png",
            S.doc(15, 15, [S.circle(7.5, 8, 6.5, "shadow", None, 0, S.SHADOW_ALPHA),
                           S.circle(7.5, 7.5, 6, "white", "outline", 2)]), 15, 15)
    S.write("images/particles/mg_particle_smoke.png", puff(32, "white", "stone"), 32, 32)
    S.write("images/particles/bad_breath_cloud.png", puff(32, "#d8f5a2", "#9fd46a", 0.9), 32, 32)
    S.write("images/interface/notifications/notification_glow.png", puff(150, "#fff8c4", "sun", 0.85), 150, 150)
    # Soft rays round a bright centre, behind a potion or prize that shines.
    rays = [S.path("M 89.5 89.5 L %g %g A 90 90 0 0 1 %g %g Z" % (
        89.5 + 90 * math.cos(a), 89.5 + 90 * math.sin(a), 89.5 + 90 * math.cos(a + 0.26), 89.5 + 90 * math.sin(a + 0.26)),
        "lemon", None, 0, 0.55) for a in (i * math.pi / 6 for i in range(12))]
    S.write("images/effects/shine.png", S.doc(179, 179, rays + [puff_body(179, "white", "sun")]), 179, 179)
    # The privacy notice's close button: a round button with a cross.
    S.write("images/gdpr_notice/cancel.png",
            S.doc(25, 25, [S.circle(12.5, 13.5, 11, "shadow", None, 0, S.SHADOW_ALPHA),
                           S.circle(12.5, 12.5, 11, "rose", "outline", 2),
                           S.line(8.5, 8.5, 16.5, 16.5, "white", 3), S.line(16.5, 8.5, 8.5, 16.5, "white", 3)]), 25, 25)


main()
