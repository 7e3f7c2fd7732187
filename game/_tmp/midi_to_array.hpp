#pragma once
// The song converter: the standard MIDI files of "sfx/midi/" in the resource
// folder become the music room's song table `midi_songs_def`. A developer
// runs it by loading it (--load midi_to_array in a developer run).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/midi_file.hpp"

namespace midi_to_array {

inline constexpr const char* kModule = "data.midi_songs_def";
inline constexpr const char* kFolder = "sfx/midi";

// The instrument code of a MIDI note number; "" for a note without one.
std::string note_code(int note);

struct Sound {
  std::string note;
  std::int64_t duration = 0;
};
struct Step {
  std::int64_t delay = 0;  // ms to the next step; for the last, until the song starts over
  std::vector<Sound> sounds;
};
using Song = std::pair<std::string, std::vector<Step>>;  // file name, steps

// The steps of a score: notes of all tracks by start, those starting
// together in one step, silence before the first note dropped. A note without
// a code is reported and left out.
std::vector<Step> build_steps(const platform::audio::MidiScore& score);

// The module text of the song table.
std::string module_text(const std::vector<Song>& songs);

// Converts every song and writes the table; false (with a line saying why)
// when nothing was written and the old table stands.
bool run();

}  // namespace midi_to_array
