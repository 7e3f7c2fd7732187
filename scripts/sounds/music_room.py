"""The music room's instruments: the keyboard's keys, the bass and flute notes and the drum kit."""
import synth

# The keyboard runs from the B below middle C (white key 1) to the F an octave and a half higher.
WHITE = [59, 60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77]
BLACK = [61, 63, 66, 68, 70, 73, 75]
# The songs number the bass notes by the pitches 21..40 and the flute's by 93..115; they sound two
# octaves nearer the middle, where a phone's speaker carries them.
BASS_FROM, FLUTE_FROM = 21 + 24, 93 - 24

DRUMS = {"cowbell": "cowbell", "crush": "crash", "cymbal": "cymbal", "hihat": "hat", "kick": "kick",
         "snare": "snare", "tom": "tom"}

RULES = [
    (r"^key_w_", "instrument", lambda f: dict(timbre="piano", midi=WHITE[synth.number(f.base) - 1], seconds=2.0)),
    (r"^key_b_", "instrument", lambda f: dict(timbre="piano", midi=BLACK[synth.number(f.base) - 1], seconds=2.0)),
    (r"^bass_", "instrument", lambda f: dict(timbre="bass", midi=BASS_FROM + synth.number(f.base) - 1, seconds=1.5)),
    (r"^flute_", "instrument", lambda f: dict(timbre="flute", midi=FLUTE_FROM + synth.number(f.base) - 1, seconds=2.0)),
    (r"^drum_", "drum", lambda f: dict(kind=DRUMS[f.base.split("_")[1]],
                                       pitch=1.0 + 0.25 * (synth.number(f.base, 1) - 1))),
]


def main():
    synth.make(RULES, synth.files_in("music_room/"), ("instrument", dict(timbre="piano")))
    synth.finish()


if __name__ == "__main__":
    main()
