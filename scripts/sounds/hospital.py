"""The hospital's sounds: its devices (the scanner, the laser, the X-ray, the thermometer, the
ultrasound), the treatments' tools and the vending machine."""
import synth
from _common import COMMON

RULES = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"^aparature_move$", "hum", dict(pitch=1.4, seconds=2.0, wobble=0.6, bright=0.8)),
    (r"aparature_move_in|aparature_move_out|spa_character_chair", "slide", dict(seconds=0.6, pitch=0.7)),
    (r"laser_idile", "hum", dict(pitch=3.0, seconds=2.0, wobble=0.2, bright=1.0)),
    (r"laser_hit", "zap", dict(pitch=1.2, seconds=0.25)),
    (r"laser_in", "zap", dict(pitch=0.8, seconds=0.35, up=True)),
    # The X-ray's lens motor closing in: a short rising whir, not the laser's ray.
    (r"x_ray_zoom_in", "hum", dict(pitch=1.8, seconds=0.45, wobble=0.1, bright=0.5)),
    (r"laser_splash", "splash", dict(size=0.5, drops=5)),
    (r"ultra_sound_use", "hum", dict(pitch=2.0, seconds=2.0, wobble=0.7, bright=0.4)),
    (r"x_ray_cell_move", "hum", dict(pitch=0.9, seconds=2.0, wobble=0.3, bright=0.6)),
    (r"x_ray_roller_use", "scrub", dict(seconds=2.0, rate=3.0, pitch=0.5)),
    (r"x_ray_on", "hum", dict(pitch=1.0, seconds=0.8, wobble=0.1, bright=0.8)),
    (r"spray_use|wardrobe_spray_use", "spray", dict(seconds=2.0)),
    (r"watering_can_watering", "water", dict(seconds=2.0, lo=800.0, hi=7000.0, drops=14)),
    (r"watering_can_dripping|tear_drop|eye_drops_use", "drip", dict(count=2, spacing=0.25)),
    (r"spray_bug_die", "zap", dict(pitch=0.6, seconds=0.4)),
    (r"pests_break|tablet_crash", "crash", dict(pieces=6)),
    (r"fever_notification", "beep", dict(notes=(0, 4, 0, 4), length=0.1, gap=0.05)),
    (r"thermometer_down", "beep", lambda f: dict(notes=(0, -3 - synth.number(f.base)), length=0.08)),
    (r"thermometer_up", "beep", dict(notes=(0, 4, 7), length=0.07, gap=0.02)),
    (r"thermometer_use", "beep", dict(notes=(0, 0, 0), length=0.05, gap=0.06, pitch=1.3)),
    (r"tablet_checkpoint", "jingle", dict(notes=(0, 7), length=0.07, timbre="marimba")),
    (r"vendor_soda_select", "beep", dict(notes=(0,), length=0.1, pitch=0.8)),
    (r"x_ray_out_of_place", "beep", dict(notes=(0, -6), length=0.12, kind="square", pitch=0.5)),
    (r"healthy", "fanfare", dict(style="short")),
    (r"cotton_stick_done", "jingle", dict(notes=(0, 4, 7), length=0.08, timbre="marimba")),
    (r"cotton_whipe_complete", "jingle", dict(notes=(0, 2, 4, 7), length=0.07, timbre="musicbox")),
    (r"potion_complete", "jingle", dict(notes=(0, 7, 12, 16), length=0.09, timbre="bell")),
    (r"stomach_gel_done", "jingle", dict(notes=(0, 5, 9), length=0.1, timbre="pluck")),
    (r"x_ray_cell_finish", "beep", dict(notes=(0, 4, 7, 12), length=0.06, gap=0.02)),
    (r"tablet_finish", "jingle", dict(notes=(12, 7, 12), length=0.08, timbre="marimba")),
    (r"tissue_use_done", "jingle", dict(notes=(0, 4), length=0.1, timbre="soft")),
    (r"x_ray_brain_complete", "beep", dict(notes=(0, 7, 12), length=0.08, gap=0.03)),
    (r"eye_drops_done", "jingle", dict(notes=(0, 3, 7), length=0.08, timbre="bell")),
    (r"eye_patch_complete", "jingle", dict(notes=(7, 4, 12), length=0.08, timbre="marimba")),
    (r"lens_complete", "jingle", dict(notes=(0, 12), length=0.1, timbre="bell")),
    (r"ultra_sound_done", "beep", dict(notes=(0, 5, 9), length=0.07, gap=0.03)),
    (r"x_ray_roller_complete", "jingle", dict(notes=(0, 4, 7, 11), length=0.07, timbre="pluck")),
    (r"complete|_done|finish|bonsai_bloosom", "jingle", dict(notes=(0, 4, 7, 12), length=0.09)),
    (r"clock_forward", "tick", dict(count=8, rate=10.0)),
    (r"curtain", "slide", dict(seconds=0.8, rough=0.8, pitch=1.5)),
    (r"bottle_tray_touch", "bell", dict(pitch=2.3, notes=(0, 2), spacing=0.06, decay=0.12, ratio=2.7)),
    # The ice bag lands with a soft, rattling thump; pressed on the head its cubes crunch and clink.
    (r"ice_bag_drop", "thud", dict(pitch=1.1, weight=0.5, rattle=0.9)),
    (r"ice_bag_use", "crackle", dict(seconds=0.6, density=45.0, sizzle=0.05, pitch=1.6)),
    # One token taken from the basket; the basket refilled with a run of them.
    (r"token_pickup", "coin", dict(pitch=1.1, count=1)),
    (r"token_refill", "coin", dict(pitch=0.9, count=5, spacing=0.05)),
    (r"desinfecter_use", "spray", dict(seconds=0.6)),
    (r"eye_balm_use|skin_balm_use", "slurp", dict(seconds=0.4, pitch=1.3)),
    (r"gloves|mask_use|x_ray_tissue_use|book_touch|bonsai_touch", "rustle", dict(seconds=0.4, strokes=2)),
    (r"gloves_mask_to_bin|^trash$", "thud", dict(pitch=0.9, weight=0.6, rattle=0.3)),
    (r"lens_insert|x_ray_cell_connect|x_ray_in_place|lens_new_slide", "click", dict(pitch=1.2, count=2, spacing=0.05)),
    (r"looking_glass_use", "whoosh", dict(seconds=0.4, lo=800.0, hi=3000.0)),
    (r"mesage_board|x_ray_select_cell|tablet_tray_touch|vendor_touch", "tap", dict(pitch=1.0)),
    (r"plate_in|plate_out|spa_shelf|tray_in_out|x_ray_side_tray|tablet_move", "slide", dict(seconds=0.35)),
    (r"x_ray_in_out|x_ray_transition", "whoosh", dict(seconds=0.45)),
    (r"spa_teeth_clean", "scrub", dict(seconds=0.8, rate=8.0, pitch=1.3)),
    (r"spa_washing|water_fill_cup|water_refill|watercup_refill_cup", "pour", dict(seconds=0.9)),
    (r"token", "coin", dict(pitch=0.9)),
    (r"tweezers_use", "snip", dict(count=1, pitch=1.4)),
]


def main():
    synth.make(RULES + COMMON, synth.files_in("hospital/"), ("tap", {}))
    synth.finish()


if __name__ == "__main__":
    main()
