"""The pet's own sounds (the animations' folder): its voice in every mood, eating, sleeping,
sneezing and the rest of its body, the rat's squeaks, the phone it talks on, and the things it
handles in its animations."""
import synth
from _common import COMMON


def mood(contour, vowels, seconds=0.5, syllables=1, pitch=1.0, **kw):
    return dict(contour=contour, vowels=vowels, seconds=seconds, syllables=syllables, pitch=pitch, **kw)


# The pet's voice: (pattern, parameters of synth.voice).
VOICE = [
    (r"excited|juhu|wiii|woohoo|yaay|yay|spa_excited|show_off", mood("up", ("i", "a"), 0.4, 2, 1.15)),
    (r"woah|wow|suprised|ooh|ooo|oop|oo_reading", mood("question", ("u", "o", "a"), 0.45, 1, 1.0)),
    (r"hihi|ehehe|jejeje|joke|hihihi", mood("laugh", ("h", "i", "i"), 0.3, 4, 1.2, gap=0.03)),
    (r"enjoying|relieved|mhm|spa_nod|pleased|eye_applying_done|spa_yum|yum", mood("flat", ("m", "m", "u"), 0.5, 1, 0.9)),
    (r"eww|fuj|eating_no|spit", mood("down", ("e", "u"), 0.4, 2, 0.95, gap=0.05)),
    (r"rage", mood("down", ("a", "a", "o"), 0.5, 2, 0.7, breath=0.2)),
    (r"sick|trouble|nightmare", mood("wobble", ("u", "o", "u"), 0.7, 1, 0.8, breath=0.15)),
    (r"hungry|^sad$|car_scream", mood("meow", ("m", "i", "a", "u"), 0.8, 1, 0.9)),
    (r"tired|wake_up|strech|bed_sleepy|bed_idle|spa_open_mouth", mood("down", ("a", "o", "u"), 1.0, 1, 0.75, breath=0.2)),
    (r"bored|hello|wave", mood("question", ("e", "i"), 0.35, 2, 1.05)),
    (r"hit_|spa_hot|fall|slip|pests_hit", mood("down", ("a", "u"), 0.25, 1, 1.2)),
    (r"meditation", mood("flat", ("o", "o", "m"), 1.6, 1, 0.7)),
    (r"jump|spa_jump", mood("up", ("h", "u"), 0.2, 1, 1.1)),
    (r"sofa_hang|wc_", mood("flat", ("h", "u", "m"), 0.5, 1, 0.85, breath=0.2)),
    (r"receptionist_hello|recepcionist", mood("question", ("e", "o"), 0.35, 2, 0.7, scale=1.3)),
    (r"receptionist_happy|receptionist_sparkle", mood("up", ("a", "i"), 0.35, 2, 0.75, scale=1.3)),
    (r"receptionist_wake_up", mood("down", ("a", "o"), 0.8, 1, 0.65, scale=1.3)),
    (r"phone_talk_rrr", mood("wobble", ("e", "o"), 0.25, 3, 1.0, gap=0.04)),
    (r"phone_talk|phone_mhm", mood("flat", ("m", "e", "o", "a"), 0.18, 4, 1.0, gap=0.04)),
]

RULES = [
    # The body: sneezes, breathing, snores, burps, farts, hiccups, purrs.
    (r"achoo", "sneeze", dict()),
    (r"zzzz|snore", "breath", dict(seconds=1.2, inhale=True, snore=0.8)),
    (r"sleeping_breathe_in", "breath", dict(seconds=1.0, inhale=True, pitch=0.8)),
    (r"sleeping_breathe_out", "breath", dict(seconds=1.2, inhale=False, pitch=0.8)),
    (r"breathe_in_longer", "breath", dict(seconds=1.4, inhale=True)),
    (r"breathe_out_longer|breathes_cold", "breath", dict(seconds=1.6, inhale=False)),
    (r"breathe_in|sniff", "breath", dict(seconds=0.5, inhale=True, pitch=1.2)),
    (r"breathe_out|sigh", "breath", dict(seconds=0.8, inhale=False)),
    (r"burp", "burp", dict()),
    (r"fart_ups", "buzz", dict(seconds=0.35, rough=0.8)),
    (r"fart", "buzz", dict(seconds=0.6, rough=0.6)),
    (r"hiccup", "hiccup", dict()),
    (r"purr", "purr", dict(seconds=2.0)),
    (r"lick", "slurp", dict(seconds=0.3, pitch=1.4)),
    (r"eating_no", "voice", mood("down", ("m", "m", "u"), 0.3, 2, 0.95, gap=0.05)),
    (r"chew|eating", "munch", dict(bites=3, crunch=0.3)),
    # The rat of the home.
    (r"rat_grumble", "animal", dict(kind="mouse", pitch=0.5, count=2)),
    (r"rat_panic", "animal", dict(kind="mouse", pitch=1.2, count=3)),
    (r"rat_smile|mouse_hang", "animal", dict(kind="mouse", pitch=1.0)),
    (r"rat_tongue", "slurp", dict(seconds=0.25, pitch=2.0)),
    (r"mouse_run", "step", dict(count=6, spacing=0.07, pitch=2.5, soft=0.2)),
    (r"mouse_drop", "thud", dict(pitch=1.6, weight=0.3)),
    (r"mouse_stars|dream", "sparkle", dict(seconds=0.8, rise=False)),
    # The phone and other things in its paws.
    (r"phone_ring", "ring", dict(rings=2)),
    (r"^sms$", "ring", dict(kind="sms")),
    (r"phone_on_off", "beep", dict(notes=(0, 7), length=0.06)),
    # Four different numbers dialled before a call.
    (r"phone_start_call", "beep", lambda f: dict(notes=[(0, 5, 3, 7, 2), (7, 2, 9, 4, 0), (3, 3, 8, 1, 6),
                                                        (9, 7, 5, 10, 4)][(synth.number(f.base, 1) - 1) % 4],
                                                  length=0.07, gap=0.03, pitch=0.9)),
    (r"whistle", "whistle", dict(notes=(0, 4, 7, 12))),
    (r"ninja", "swish", dict()),
    (r"ball_spin|hand_roll|changing", "whoosh", dict(seconds=0.4, airy=0.8)),
    (r"ball_trick|ball_kick|b_ball_bounce", "thud", dict(pitch=1.1, weight=0.5)),
    (r"act_sofa", "thud", dict(pitch=0.8, weight=0.7)),
    (r"book_page|newspaper", "rustle", dict(seconds=0.4, strokes=2)),
    (r"fish_blow", "bubbles", dict(count=6, seconds=0.6)),
    (r"fish_in|fish_fall|wc_fall", "splash", dict(size=0.6)),
    (r"fish_out", "splash", dict(size=0.4, drops=4)),
    (r"flower_out|seed", "pop", dict(kind="cork", pitch=1.2)),
    (r"blink", "pop", dict(kind="bubble", pitch=2.2)),
    (r"^step|house_walk", "step", dict(count=4, soft=0.6)),
    (r"shower", "water", dict(seconds=1.0, flow=1.0)),
    (r"watering_out", "pour", dict(seconds=0.7, rising=False)),
    (r"door_open", "door", dict(closing=False)),
    (r"door_close", "door", dict(closing=True)),
    (r"recep_typing|receptionist_typing", "click", dict(count=7, spacing=0.07, pitch=1.3)),
    (r"tweezers_use_fall", "thud", dict(pitch=2.0, weight=0.3, rattle=0.6)),
    (r"rake|spa_rub|filing_nails", "scrub", dict(seconds=0.8, rate=4.0)),
    (r"spa_sparkles", "sparkle", dict(seconds=0.7)),
]


def voice_rules():
    return [(p, "voice", params) for p, params in VOICE]


# The pet's idle calls: each numbered one a different contour, so a run of them varies.
IDLE = [mood("meow", ("m", "i", "a", "u"), 0.6), mood("question", ("m", "e", "i"), 0.4),
        mood("up", ("a", "i"), 0.35, 2), mood("down", ("i", "a", "u"), 0.5), mood("wobble", ("m", "u", "o"), 0.6)]


def idle(f):
    return dict(IDLE[synth.number(f.base) % len(IDLE)])


def main():
    rules = RULES + voice_rules() + [(r"^random", "voice", idle)] + COMMON
    synth.make(rules, synth.files_in("animations/"), ("voice", IDLE[0]))
    synth.finish()


if __name__ == "__main__":
    main()
