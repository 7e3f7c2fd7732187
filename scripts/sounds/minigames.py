"""The minigames' sounds: scores, wins and losses, the blocks and cards, the balls, the rounds'
machines (the car of the hill race, the submarine), the potions' bench, the air hockey table and
the sorting vials."""
import synth
from _common import COMMON

RULES = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"row_switch", "click", dict(pitch=1.1)),
    # Wins, losses and scores.
    (r"hiscore|hole_in_one|row_win|sol_success|end_game|finish_game|connect_all", "fanfare", dict(style="win")),
    (r"paint_lvl_up", "fanfare", dict(style="level")),
    (r"foot_gol|sp_finish|ball_to_goal|basket_score", "fanfare", dict(style="short", big=False)),
    # The losses: a round lost, the runner tripping up, the blocks' board full, the dream door shutting.
    (r"play_fail", "sad_tune", dict(notes=3)),
    (r"run_end", "whoosh", dict(seconds=0.6, up=False, lo=150.0, hi=1500.0)),
    (r"block_game_over", "crash", dict(pieces=12, seconds=0.9)),
    (r"fail_door", "door", dict(closing=True, creak=1.0, pitch=0.6)),
    (r"game_over|row_loser", "sad_tune", dict()),
    (r"lose_life", "sad_tune", dict(notes=2)),
    (r"points_sound|score_1010|score_counter|cow_counter|double_coins|sub_coins|_coins", "coin", dict(count=2)),
    (r"combo|line_complete$|sol_row_done|card_pair|connect_one|complete_vial|def_progress|block_start|tree_item_grow",
     "jingle", dict(notes=(0, 4, 7, 12), length=0.08)),
    (r"rainbow|show_complete|end_stars|_star$|def_bonus|pop_diamond|spirale", "sparkle", dict(seconds=0.7)),
    (r"draw_game", "jingle", dict(notes=(0, 2, 0), length=0.12, timbre="soft")),
    (r"wrong|ninja_wrong|shuff_wrong|game_alert", "beep", dict(notes=(0, -5), length=0.13, kind="square", pitch=0.5)),
    (r"time_over|diver_alarm", "ring", dict(kind="alarm", rings=1)),
    (r"def_counter|monitor_on", "beep", dict(notes=(0, 7), length=0.08)),
    (r"monitor_off", "beep", dict(notes=(7, 0), length=0.08)),
    # Machines that run while a round plays (looped).
    (r"hill_idle", "engine", dict(rpm=1.0, seconds=2.0)),
    (r"^hill_loop$", "engine", dict(rpm=2.2, seconds=2.0)),
    (r"hill_smoke", "spray", dict(seconds=2.0, pitch=0.4)),
    # Speeding up from a roll, and the pedal pressed down hard: a higher, rougher roar.
    (r"hill_acc", "engine", dict(rpm=1.0, change=1.7, seconds=1.0)),
    (r"hill_gass", "engine", dict(rpm=1.8, change=1.4, rough=0.9, seconds=0.8)),
    (r"hill_off", "engine", dict(rpm=1.8, change=0.5, seconds=1.0)),
    (r"hill_brake", "zap", dict(pitch=1.8, seconds=0.5)),
    (r"hill_suspension", "thud", dict(pitch=0.8, weight=0.6, rattle=0.7)),
    (r"sub_idle", "engine", dict(kind="sub", rpm=1.0, seconds=2.0, rough=0.2)),
    (r"sub_drive", "engine", dict(kind="sub", rpm=1.6, seconds=2.0, rough=0.4)),
    (r"dreams_magnet", "hum", dict(pitch=1.6, seconds=2.0, wobble=0.8, bright=0.5)),
    (r"dreams_tick", "tick", dict(rate=4.0, pitch=1.3, seconds=2.0)),
    (r"grill_sizzle", "crackle", dict(seconds=2.0, density=20.0, sizzle=1.0)),
    (r"grill_cracking|grill_put_on|burner_burn", "crackle", dict(seconds=2.0, density=40.0, sizzle=0.3, pitch=0.6)),
    (r"pot_cooking|tree_item_bubbles", "bubbles", dict(count=14, seconds=2.0, size=1.3)),
    (r"^vial_use$", "water", dict(seconds=2.0, flow=0.8, lo=500.0, hi=4000.0, drops=16)),
    (r"potion_filling|potion_fall", "pour", dict(seconds=1.2)),
    (r"^clock$", "tick", dict(count=4, rate=2.0)),
    (r"grill_sauce", "slurp", dict(seconds=0.4, pitch=0.9)),
    (r"item_reset", "whoosh", dict(seconds=0.35)),
    (r"pests_walking", "scrub", dict(seconds=2.0, rate=12.0, pitch=2.0)),
    # Bangs and blasts.
    (r"explosion|pop_bomb|dreams_explode|sub_kill", "explosion", dict(size=1.0)),
    (r"hill_crash|timber_crack", "crash", dict(pieces=6)),
    (r"laser_single", "zap", dict(pitch=1.5, seconds=0.2)),
    (r"laser_double", "zap", dict(pitch=1.3, seconds=0.3)),
    (r"run_ufo", "zap", dict(pitch=0.7, seconds=0.6, up=True)),
    (r"def_start", "whoosh", dict(seconds=1.0, lo=200.0, hi=3000.0)),
    # Animals and voices of the rounds.
    (r"cow_moo", "animal", dict(kind="cow")),
    (r"cow_squirt", "spray", dict(seconds=0.22, pitch=0.6)),
    (r"timber_owl", "animal", dict(kind="owl")),
    (r"hedgehog_au|hero_squeak|mouse_run$", "animal", dict(kind="mouse", pitch=0.8)),
    (r"run_witch", "voice", dict(contour="laugh", vowels=("h", "e", "e"), seconds=0.3, syllables=4, pitch=0.8, scale=1.1)),
    (r"play_applause", "applause", dict()),
    (r"play_bass", "jingle", dict(notes=(0, 0, 7, 5), length=0.2, timbre="bass", pitch=0.25)),
    (r"play_guitar", "jingle", dict(notes=(0, 4, 7, 12), length=0.15, timbre="guitar", pitch=0.5)),
    (r"play_sax", "jingle", dict(notes=(0, 3, 5, 7), length=0.2, timbre="sax", pitch=0.5)),
    (r"play_vocal", "jingle", dict(notes=(0, 2, 4), length=0.25, timbre="vocal", pitch=0.5)),
    # Balls, blocks, cards and jumps.
    (r"balloon_pop", "pop", dict(kind="balloon")),
    (r"bubble_spawn|catch_ball|pop_food|shuff_open", "pop", dict(kind="bubble")),
    (r"tramp_jump", "boing", dict()),
    (r"jump|pencil_jump", "pop", dict(kind="bubble", pitch=0.7)),
    (r"basket_rim", "bell", dict(pitch=0.9, notes=(0,), decay=0.25, ratio=1.41, index=3.0)),
    (r"card_deal|card_open|sol_card_move|move_2048|ninja_slice|switch_player", "swish", dict()),
    (r"ninja_cut", "splash", dict(size=0.3, drops=3)),
    (r"paint_splash|lake_touch|water_splash|nightmare_1_water", "splash", dict(size=0.6)),
    (r"hero_grow", "whoosh", dict(seconds=0.6, lo=200.0, hi=1200.0)),
    (r"hero_step|run_footstep", "step", dict(soft=0.5)),
    (r"fall|nightmare_1_whoosh|row_fall|curtain_up|show_menu|back_1010|jp_transition|block_game_restart", "whoosh",
     dict(seconds=0.4, up=False)),
    (r"curtain_down", "slide", dict(seconds=0.8, rough=0.8)),
    (r"golf_hit", "tap", dict(pitch=0.7, soft=0.1, body=1.0)),
    (r"golf_power", "whoosh", dict(seconds=0.6, up=True)),
    (r"golf_in_hole", "thud", dict(pitch=1.2, weight=0.4, rattle=0.6)),
    (r"blackboard_write|draw_circle|draw_x", "scrub", dict(seconds=0.5, rate=6.0, pitch=1.6)),
    (r"block_new_blocks", "pop", dict(kind="bubble", count=3)),
    # The vials' rack swings open on a light creak and shuts with a glassy clink.
    (r"vial_rack_open", "door", dict(closing=False, creak=0.4, pitch=1.7)),
    (r"vial_rack_close", "bell", dict(pitch=2.0, notes=(4, 0), spacing=0.05, decay=0.12, ratio=2.7)),
    (r"potion_touch", "bell", dict(pitch=2.0, notes=(0, 4), spacing=0.06, decay=0.15, ratio=2.7)),
    (r"ball_touch_wall|cat_touch_wall|wall_bounce|catch_bounce|row_bounce|bounce", "thud", dict(pitch=1.6, weight=0.3)),
    (r"select|jp_click|sign_switch|aparature_button|button_o|nightmare_1_switch|water_off", "click", dict(pitch=1.1)),
    (r"water_on", "water", dict(seconds=0.6)),
    (r"sub_air|sub_bubble", "bubbles", dict(count=6, seconds=0.6)),
    (r"sub_shell", "bell", dict(pitch=1.6, notes=(0, 7), spacing=0.08)),
    (r"cheese_half|out_stone|rat_land|hero_on_stone|basket_catch|foot_catch|cat_kick|golf_ball_floor|"
     r"pencil_land|cheese_fall|timber_fall|jp_release|block_letgo|block_use|place_1010",
     "thud", dict(pitch=1.0, weight=0.6)),
    (r"move|shuff|roll|snap_back|watercup_insert", "slide", dict(seconds=0.3)),
    (r"touch|pick|shade|cat_release", "tap", dict(pitch=1.1)),
]


def main():
    folders = ("minigames/", "minigames/air_hockey/", "minigames/ball_sort/", "minigames/potions/")
    synth.make(RULES + COMMON, synth.files_in(*folders), ("tap", {}))
    synth.finish()


if __name__ == "__main__":
    main()
