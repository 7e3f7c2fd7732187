"""The interface's sounds: taps, popups, rewards, the wheel of fortune and the shop's counter."""
import synth

RULES = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"^snd_generic$", "tap", dict(pitch=1.0, soft=0.4)),
    (r"button_sound_empty", "tap", dict(pitch=0.6, soft=0.8)),
    (r"unlock_item", "jingle", dict(notes=(0, 7, 12), length=0.07, timbre="bell")),
    (r"bonus", "coin", dict(pitch=1.2, count=3, spacing=0.07)),
    (r"^success$", "fanfare", dict(style="short", big=False)),
    (r"bubble_puf|bubble_speach", "pop", dict(pitch=1.1)),
    (r"end_score", "jingle", dict(notes=(0, 2, 4, 7, 12), length=0.07, timbre="marimba")),
    (r"medal", "fanfare", dict(style="medal")),
    (r"mg_over", "jingle", dict(notes=(7, 4, 0), length=0.16, timbre="soft")),
    (r"mng_stars|gift_fly_end", "sparkle", dict(seconds=0.6)),
    (r"christmas", "jingle", dict(notes=(4, 4, 4, 4, 4, 4, 4, 7, 0, 2, 4), length=0.1, timbre="bell")),
    (r"tree_pop_up|daily_chalenge", "jingle", dict(notes=(0, 4, 7, 12), length=0.08, timbre="bell")),
    (r"levelup", "fanfare", dict(style="level")),
    (r"mg_time|wof_blink", "beep", dict(notes=(0, 0), length=0.06, gap=0.08)),
    (r"gift_fly_out", "whoosh", dict(seconds=0.5, up=True)),
    (r"gift_open", "pop", dict(kind="cork", pitch=1.0)),
    (r"^lose$", "sad_tune", dict()),
    (r"^win$", "fanfare", dict(style="win")),
    (r"wheel_click", "click", dict(pitch=1.3)),
    (r"tetris_tutorial_click", "click", dict(pitch=1.6)),
    (r"change_clothes", "rustle", dict(seconds=0.6, strokes=3)),
    (r"shop_coins", "coin", dict(count=4, spacing=0.06)),
    (r"phone", "ring", lambda f: dict(rings=1 + synth.number(f.base, 1) % 2, pitch=0.9 + 0.04 * synth.number(f.base, 1))),
    (r"shelves", "slide", dict(seconds=0.4)),
]


def main():
    synth.make(RULES, synth.files_in("", "ui/", "rewards/", "wof/", "shop/", "lib_hint_hand/"), ("tap", {}))
    synth.finish()


if __name__ == "__main__":
    main()
