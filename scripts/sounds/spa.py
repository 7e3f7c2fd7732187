"""The spa's and the salon's sounds: the treatments' tools, the bath, the nails, the teeth, the
face care, the hairdresser's tools and wardrobes."""
import synth
from _common import COMMON

RULES = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"spa_water_hot|spa_water_cold|shower_on", "water", dict(seconds=3.0, flow=1.0)),
    (r"spa_whitener", "hum", dict(pitch=2.6, seconds=2.0, wobble=0.3, bright=0.9)),
    (r"^hairdryer$", "engine", dict(kind="plane", rpm=3.0, seconds=2.0, rough=0.8)),
    (r"scissors_cutting", "snip", dict(spacing=0.16, pitch=1.2)),
    (r"spa_pomsi_inbath|gel_\d_spill", "splash", dict(size=0.8)),
    (r"spa_add_diamond|spa_pick_diamond", "coin", dict(pitch=1.3)),
    (r"bamboo_flower|flower_sticks|spa_stick\d", "jingle", dict(notes=(0, 5), length=0.08, timbre="marimba")),
    (r"spa_candle_off", "breath", dict(seconds=0.35, inhale=False, pitch=1.3)),
    (r"spa_candle_on", "zap", dict(pitch=0.5, seconds=0.3, up=True)),
    (r"click_food_plate|spa_ice_cube|spa_freeze", "bell", dict(pitch=2.4, notes=(0, 3), spacing=0.05, decay=0.12, ratio=2.7)),
    (r"^door$", "door", dict(closing=True, creak=0.5)),
    (r"drop_face_food", "thud", dict(pitch=0.9, weight=0.4)),
    (r"finish_particles|nail_sparkles|get_goal", "sparkle", dict(seconds=0.7)),
    (r"fish_grow", "jingle", dict(notes=(0, 2, 4, 7), length=0.07, timbre="marimba")),
    (r"fish_bubble", "bubbles", dict(count=5, seconds=0.5)),
    (r"fish_feeder$", "rustle", dict(seconds=0.3, strokes=3, pitch=1.5)),
    (r"flower_jump|spa_heart_toy|food_lid_off|nail_stickers|spa_pick_fruit", "pop", dict(kind="cork")),
    (r"spa_rubber_duck", "animal", dict(kind="panda", pitch=1.2)),
    (r"spa_rubber_ball|spa_stone", "thud", dict(pitch=1.1, weight=0.5, rattle=0.2)),
    (r"laptop_open|laptop_close|plate_open|trashcan_open|trashcan_close", "click", dict(pitch=0.8, count=2, spacing=0.08)),
    (r"plate_deny", "beep", dict(notes=(0, -5), length=0.12, kind="square", pitch=0.5)),
    (r"hand_cleaner$|hand_soap|shampoo_apply|nail_paint", "slurp", dict(seconds=0.35, pitch=1.2)),
    (r"nail_pusher|nail_pilling|tooth_chisel|tongue_scratcher|filing", "scrub", dict(seconds=0.6, rate=9.0, pitch=1.4)),
    (r"powder", "spray", dict(seconds=0.5, pitch=0.5)),
    (r"mint_spray$|parfum_spray|spa_parfum\d", "spray", dict(seconds=0.5)),
    (r"desk_mouse_move|spa_button_hand|tooth_seal|light_on_off", "click", dict(pitch=1.2)),
    (r"spa_select_face_food", "tap", dict(pitch=1.1)),
    (r"slider_up", "slide", dict(seconds=0.3, pitch=1.3)),
    (r"slider_down", "slide", dict(seconds=0.3, pitch=0.9)),
    (r"insert_to_fur_machine", "slide", dict(seconds=0.3, pitch=0.8)),
    (r"sink_water_on", "water", dict(seconds=0.6)),
    (r"sink_water_off", "click", dict(pitch=0.9)),
    (r"cabinet_open|wardrobe_open", "door", dict(closing=False, creak=0.4)),
    (r"cabinet_close|wardrobe_close", "door", dict(closing=True, creak=0.2)),
    (r"broom_use|brush_use|beauty_brush_use|spa_brush$|face_brush|nail_brush|spa_lofa$|spa_shampoo\d", "scrub",
     dict(seconds=0.6, rate=5.0)),
    (r"cotton_pad|spa_tissues|flowers_touch|wig_use|cabinet_item_use", "rustle", dict(seconds=0.4, strokes=2)),
    (r"pilling_roller|spa_roller$|plate_pull|shelf_move|towel_move", "slide", dict(seconds=0.4)),
]


def main():
    synth.make(RULES + COMMON, synth.files_in("spa/", "hairdresser/"), ("tap", {}))
    synth.finish()


if __name__ == "__main__":
    main()
