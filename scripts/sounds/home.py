"""The home's sounds: the rooms' objects, the kitchen's cooking, the bathroom's water, the toys,
the Christmas tree and the trash of the rooms."""
import synth
from _common import COMMON

RULES = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"^bubble$", "bubbles", dict(count=10, seconds=2.0)),
    (r"bubble_blow", "bubbles", dict(count=12, seconds=0.9, size=0.7)),
    (r"bubble_open|bubble_close|^bubble_\d", "pop", dict(kind="bubble")),
    (r"^shower$|sink_water", "water", dict(seconds=3.0, flow=1.0)),
    (r"tooth_brush$|spa_tooth_brush", "scrub", dict(seconds=2.0, rate=8.0, pitch=1.3)),
    (r"housefly", "buzz", dict(kind="fly", seconds=2.0)),
    (r"^mixer$", "hum", dict(pitch=2.2, seconds=2.0, wobble=0.5, bright=1.0)),
    (r"mixer_end", "hum", dict(pitch=2.0, seconds=0.5, wobble=0.2, bright=1.0)),
    (r"ball_basket", "thud", dict(pitch=1.0, weight=0.6, rattle=0.8)),
    (r"ball_|basket_bounce|foot_shoot|wool_bounce", "thud", dict(pitch=1.3, weight=0.5)),
    (r"^bear", "animal", dict(kind="bear")),
    (r"^dog", "animal", dict(kind="dog", count=2)),
    (r"^dragon", "animal", dict(kind="dragon")),
    (r"^pony", "animal", dict(kind="pony")),
    (r"^panda|sink_duck", "animal", dict(kind="panda")),
    (r"camera_flash", "zap", dict(pitch=2.0, seconds=0.25, up=True)),
    (r"clock_ring|owen_timer", "ring", dict(kind="alarm", rings=1)),
    (r"cups|sink_cup", "bell", dict(pitch=2.2, notes=(0,), decay=0.15, ratio=2.7, index=1.0)),
    (r"cutlery", "bell", dict(pitch=2.5, notes=(0, 3, -2), spacing=0.07, decay=0.1, ratio=2.9, index=1.5)),
    (r"closet_open|owen_open", "door", dict(closing=False, creak=0.5)),
    (r"closet_close|owen_close", "door", dict(closing=True, creak=0.3)),
    (r"eat_item", "munch", dict(bites=3, crunch=0.6)),
    (r"eat_potion|syrup_use|tablet_use|vendor_soda_use", "gulp", dict(count=2)),
    (r"fish_revive|room_clean|tree_pine_change|tree_pot_change|tree_strip_on|facecare_sparkles", "sparkle", dict(seconds=0.8)),
    (r"cake_alert|berries_popup|stars_popup|present_find|tree_present", "jingle", dict(notes=(0, 4, 7, 12), length=0.08)),
    (r"gift_box_diamond", "coin", dict(pitch=1.3, count=2)),
    (r"gift_box_open|gift_lid_jump|syrup_open_lid|potion_release", "pop", dict(kind="cork")),
    (r"gift_box_close|toilet_cover", "thud", dict(pitch=1.0, weight=0.5)),
    (r"vegetable_pull", "pop", dict(kind="cork", pitch=0.6)),
    (r"flour_sip|pillow_touch|wool_touch|tree_grab|spa_glove|toilet_paper", "rustle", dict(seconds=0.4, strokes=2)),
    (r"mirror$", "sparkle", dict(seconds=0.5, rise=False)),
    (r"overhead_snow_cloud|bake_tran|sink_tran|tree_home|tree_transition", "whoosh", dict(seconds=0.5)),
    (r"owen_steam|tea_steam", "spray", dict(seconds=0.9, pitch=0.5)),
    (r"mouse_fall|toy_drop|on_table|picture_release|spa_drop_item", "thud", dict(pitch=1.2, weight=0.5)),
    (r"mouse_hit", "animal", dict(kind="mouse", pitch=1.3)),
    (r"tree_fall", "crash", dict(pieces=10)),
    (r"tree_bulb_on|spa_bulb", "bell", dict(pitch=2.0, notes=(0, 7), spacing=0.08, decay=0.25)),
    (r"sink_drain", "pour", dict(seconds=1.0, rising=False)),
    (r"toilet_flush", "pour", dict(seconds=1.6, rising=False)),
    (r"sink_release|water_drop|water_fix", "drip", dict(count=2, spacing=0.2)),
    (r"wc_pee|water_pour", "pour", dict(seconds=1.0)),
    (r"sink_shampoo|toilet_shampoo|sink_soap|wc_brush_\d|fur_brush|spa_sponge", "scrub", dict(seconds=0.7, rate=5.0)),
    (r"stomach_gel_use|suck_food", "slurp", dict(seconds=0.5)),
    (r"trash_show|trash_find", "jingle", dict(notes=(0, 7), length=0.08, timbre="marimba")),
    (r"trash_floor", "rustle", dict(seconds=0.4, strokes=2, pitch=0.7)),
    (r"shower_off|sink_tap|light_switch|mirror_lights", "click", dict(pitch=1.0)),
    (r"picture_move|shade_move|in_cabinet|shelf_slide", "slide", dict(seconds=0.35)),
    (r"toy_squeak", "animal", lambda f: dict(kind="panda", pitch=1.1 + 0.3 * synth.number(f.base, 1))),
    (r"draw_sticker", "pop", dict(pitch=0.9)),
    (r"wof_touch", "tap", dict(pitch=1.2)),
]


def main():
    synth.make(RULES + COMMON, synth.files_in("home/"), ("tap", {}))
    synth.finish()


if __name__ == "__main__":
    main()
