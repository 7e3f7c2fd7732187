"""The town's sounds: touches on its places, birds, the boat, the car, the fireworks, the fountain
and the fruit trees."""
import synth
from _common import COMMON

RULES = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"^fountain$", "water", dict(seconds=3.0, flow=1.0, drops=20, lo=400.0, hi=7000.0)),
    (r"^fly_loop$", "spray", dict(seconds=3.0, pitch=0.25)),
    (r"^boat_move$", "engine", dict(kind="boat", rpm=1.0, seconds=2.0)),
    (r"boat_stop", "engine", dict(kind="boat", rpm=1.2, change=0.5, seconds=1.0)),
    (r"car_start", "engine", dict(rpm=0.8, change=2.2, seconds=1.2, rough=0.7)),
    (r"boat_in", "splash", dict(size=1.0)),
    (r"bell_friend|disturb_bell", "bell", lambda f: dict(notes=(4, 0), spacing=0.35, decay=0.5,
                                                          pitch=0.8 + 0.05 * synth.number(f.base, 1))),
    (r"shop_touch", "bell", dict(notes=(7, 12), spacing=0.12, decay=0.3, pitch=1.2)),
    (r"bird_fly", "rustle", dict(seconds=0.5, strokes=5, pitch=1.6)),
    (r"out_bird_kill", "voice", dict(contour="down", vowels=("a", "u"), seconds=0.25, pitch=2.0, scale=2.0)),
    (r"out_bird", "animal", dict(kind="bird", count=2)),
    (r"cow_moo", "animal", dict(kind="cow")),
    (r"fire_bam", "explosion", dict(size=0.6, seconds=0.8)),
    (r"fire_whistle", "whistle", dict(notes=(0, 12), length=0.5, pitch=0.9)),
    (r"fishing_rot|fishing_pull", "tick", dict(count=10, rate=18.0, pitch=1.4, tock=False)),
    (r"fly_start|fruit_fly|out_rocket", "whoosh", dict(seconds=0.7, up=True)),
    (r"fruit_fall|out_football|out_basket|spa_drop_to_floor", "thud", dict(pitch=1.0, weight=0.6)),
    (r"fruit_ui|touch_block_blast|balloon_touch", "pop", dict(kind="bubble")),
    (r"circus_touch", "jingle", dict(notes=(0, 4, 7, 4, 0), length=0.08, timbre="organ")),
    (r"jazz_touch", "jingle", dict(notes=(0, 3, 5, 6, 7), length=0.12, timbre="sax", pitch=0.5)),
    (r"hospital_touch", "beep", dict(notes=(0, 7), length=0.09)),
    (r"diver_touch", "bubbles", dict(count=6, seconds=0.6)),
    (r"out_sun", "sparkle", dict(seconds=0.8)),
    (r"out_ufo_kill", "zap", dict(pitch=0.8, seconds=0.5)),
    (r"forest_touch|tree_touch|scarecrow|desk_flower_touch", "rustle", dict(seconds=0.5, strokes=3)),
    (r"disturb_touch|out_touch", "tap", dict(pitch=1.0)),
]


def main():
    synth.make(RULES + COMMON, synth.files_in("outside/"), ("tap", {}))
    synth.finish()


if __name__ == "__main__":
    main()
