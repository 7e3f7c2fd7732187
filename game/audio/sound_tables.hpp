#pragma once
// The sound table (id -> file and volume), the event-sound sets and the radio
// stations, read from the one data file "data/sounds.json" of the resource
// folder. Each table entry names its folder under "sfx/" and its file's base
// name; the file name gets the store's extension when the table is built.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sound_tables {

struct SoundDef {
  std::string filename;  // "sfx/" + folder + base + extension
  double volume = 1;
  std::string folder;    // "" for the root, else ends in "/"
};

struct Tables {
  std::map<std::string, SoundDef> sounds_def;
  std::map<std::string, std::vector<std::string>> event_sounds_def;
  std::vector<std::string> radio_stations;
};

// The extension of every sound file. A platform stand-in: only ".ogg" files
// ship with this build, on every target and in developer runs alike.
inline constexpr const char* kSfxSuffix = ".ogg";

// Builds the tables; `christmas` appends the Christmas station. Nothing (and a
// debug line) when the data file is missing or malformed.
std::optional<Tables> load(const std::string& extension, bool christmas);

}  // namespace sound_tables
