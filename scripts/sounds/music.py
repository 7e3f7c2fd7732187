"""Music and the beds of places: the radio's stations, the minigames', the hospital's and the spa's
music (short tunes), and the ambience of the rooms, the town by day and night and the minigames.
Every one of them loops."""
import synth

TUNES = [
    # (pattern, style of synth.STYLES, bars)
    (r"^bg_music$", "town_day", 8),
    (r"radio_whistle", "whistle", 8),
    (r"radio_fanky", "funky", 8),
    (r"radio_house", "house", 8),
    (r"radio_drum", "rock", 8),
    (r"radio_reggae", "reggae", 8),
    (r"radio_toys", "toys", 8),
    (r"radio_christmas", "christmas", 8),
    (r"hospital_music", "hospital", 8),
    (r"spa_reception_music", "spa", 8),
    (r"mg_bg_all|run_bg_music", "minigame", 8),
    (r"piano_tiles|easy_bg_music", "puzzle", 8),
    (r"mng_menu_bg", "toys", 8),
    (r"circus", "circus", 8),
]

BEDS = [
    # (pattern, place of synth.ambience, at night)
    (r"amb_city_night", "city", True),
    (r"amb_city", "city", False),
    (r"amb_town_night", "town", True),
    (r"amb_town", "town", False),
    (r"amb_forest_night", "forest", True),
    (r"amb_forest", "forest", False),
    (r"amb_cont_night", "country", True),
    (r"^out_amb$", "country", False),
    (r"amb_sea_night", "sea", True),
    (r"amb_sea", "sea", False),
    (r"weather_rain", "rain", False),
    (r"weather_snow", "snow", False),
    (r"amb_bathroom|amb_spa_bath", "bathroom", False),
    (r"amb_kitchen|amb_potions", "kitchen", False),
    (r"amb_bedroom", "room", True),
    (r"cow_amb", "farm", False),
    (r"space_amb", "space", False),
    (r"swamp", "swamp", False),
    (r"foot_amb", "stadium", False),
    (r"timber_amb", "forest", False),
    (r"golf_wind|hero_amb", "wind", False),
]


# Music and beds are stereo at 44.1 kHz and loop after a minute or more, so the seam is not heard
# again and again.
LOOP_SECONDS = 60.0


def rules():
    out = [(p, "tune", dict(style=s, bars=b, min_seconds=LOOP_SECONDS, stereo=True)) for p, s, b in TUNES]
    out += [(p, "ambience", dict(place=pl, night=night, seconds=LOOP_SECONDS, background=True, stereo=True))
            for p, pl, night in BEDS]
    return out


def main():
    places = [f for f in synth.files() if synth.is_place(f)]
    synth.make(rules(), places, ("ambience", dict(place="room", seconds=LOOP_SECONDS, background=True, stereo=True)))
    synth.finish()


if __name__ == "__main__":
    main()
