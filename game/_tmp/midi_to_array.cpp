/*
 * Turns the ".mid" files of the song folder into lists of timed steps and writes them out as one
 * Lua table. run() drives the work: it lists the folder, reads each file into a score, has
 * build_steps() group the notes by start with codes from note_code(), and gathers the songs in
 * listing order. The text from module_text() is handed over only after the last song is built, so
 * a song that fails ends the run before the write.
 */
#include "game/_tmp/midi_to_array.hpp"

#include <algorithm>
#include <cstdio>

#include "game/_tmp/converter_output.hpp"
#include "game/core/utils.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace midi_to_array {

namespace {

void say(const std::string& line) { platform::log::notice("MIDI_TO_ARRAY", line); }

bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Codes count from 1 within their family: 53 gives "1", 62 gives "w2", 21 gives "bas1" and 93
// gives "flute1". The families share no number, so the order of the tests does not matter. Gaps
// such as 41 or 78 fall through to "".
std::string note_code(int note) {
  static const int drums[] = {53, 48, 52, 50, 59, 55, 57, 58};
  static const int white[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79};
  static const int black[] = {61, 63, 66, 68, 70, 73, 75};
  for (int i = 0; i < 8; ++i)
    if (drums[i] == note) return std::to_string(i + 1);
  for (int i = 0; i < 12; ++i)
    if (white[i] == note) return "w" + std::to_string(i + 1);
  for (int i = 0; i < 7; ++i)
    if (black[i] == note) return "b" + std::to_string(i + 1);
  if (note >= 21 && note <= 40) return "bas" + std::to_string(note - 20);
  if (note >= 93 && note <= 115) return "flute" + std::to_string(note - 92);
  return "";
}

std::vector<Step> build_steps(const platform::audio::MidiScore& score) {
  std::vector<platform::audio::MidiNote> notes;
  for (const auto& track : score.tracks) notes.insert(notes.end(), track.begin(), track.end());
  // The sort is stable, so notes with the same start keep their track order inside the step.
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.start_ms < b.start_ms; });
  std::vector<Step> steps;
  std::int64_t latest = 0;
  for (const auto& n : notes) {
    const std::string code = note_code(n.note);
    // A skipped note leaves `latest` alone, so the next gap is measured from the last step that
    // was kept.
    if (code.empty()) {
      say("Note out of range: " + std::to_string(n.note));
      continue;
    }
    const std::int64_t gap = n.start_ms - latest;
    if (gap == 0 && !steps.empty()) {
      steps.back().sounds.push_back({code, n.duration_ms});
      continue;
    }
    // A step's delay is known only when the next one begins, so it is filled in here. Starts of
    // 500, 500 and 750 make two steps: the first holds two sounds and gets delay 250, which
    // replaces the 500 of opening silence.
    if (steps.size() >= 1 && gap > 0) steps.back().delay = gap;
    steps.push_back({gap, {{code, n.duration_ms}}});
    latest = n.start_ms;
  }
  // No note follows the last step, so it lasts as long as its longest sound: durations of 200 and
  // 300 give 300.
  if (!steps.empty()) {
    std::int64_t longest = 0;
    for (const auto& s : steps.back().sounds) longest = std::max(longest, s.duration);
    steps.back().delay = longest;
  }
  return steps;
}

std::string module_text(const std::vector<Song>& songs) {
  std::string out = "local songs = {\n";
  for (const auto& [name, steps] : songs) {
    out += "    {\n        notes = {\n";
    for (const Step& step : steps) {
      char delay[32];
      // Pads the delay to four places to align the columns, as in " 250"; longer numbers simply
      // take more room.
      std::snprintf(delay, sizeof delay, "%4lld", static_cast<long long>(step.delay));
      out += std::string(12, ' ') + "{delay = " + delay + ", sounds = {";
      for (std::size_t i = 0; i < step.sounds.size(); ++i) {
        if (i) out += ", ";
        out += "{note = " + utils::literal_text(step.sounds[i].note) +
               ", duration = " + std::to_string(step.sounds[i].duration) + "}";
      }
      out += "}},\n";
    }
    out += "        },\n        name  = " + utils::literal_text(name) + ",\n    },\n";
  }
  return out + "}\nreturn songs\n";
}

bool run() {
  namespace fs = platform::fs;
  say("START MIDI TO ARRAY CONVERSION");
  auto stop = [](const std::string& why) {
    say("ERROR: " + why + "; nothing written, the song table stays as it was");
    return false;
  };
  // Mended: a missing song folder writes nothing, where an empty listing would empty the shipped song table.
  const auto dir = fs::attributes(kFolder, fs::Folder::Resource);
  if (!dir || !dir->is_directory) return stop(std::string("no folder ") + kFolder + " in the resource folder");
  std::vector<std::string> files;
  for (const auto& name : fs::list(kFolder, fs::Folder::Resource)) {
    // Keeps the substr below in range and passes over a file named just ".mid". The test for the
    // ending is case sensitive.
    if (name.size() <= 4) continue;
    say(name.substr(name.size() - 4));
    if (!ends_with(name, ".mid")) continue;
    say("Found file: " + name);
    files.push_back(name);
  }
  // The music room picks songs by their place in the table, so a song that
  // cannot be read stops the conversion rather than move the others.
  std::vector<Song> songs;
  for (const auto& name : files) {
    say("Reading song: " + name);
    const std::string path = std::string(kFolder) + "/" + name;
    auto bytes = fs::read_file(path, fs::Folder::Resource);
    if (!bytes) return stop("cannot read " + path);
    std::string error;
    auto score = platform::audio::read_midi(*bytes, &error);
    if (!score) return stop(path + " is not a MIDI song we read: " + error);
    say("Building array for song: " + name);
    auto steps = build_steps(*score);
    if (steps.empty()) return stop(path + " has no note with an instrument code");
    songs.emplace_back(name, std::move(steps));
  }
  say("Opening file");
  const auto target = converter_output::target_for(kModule);
  say("Making file");
  for (const auto& song : songs) say("Writing song: " + song.first);
  std::string error;
  if (!converter_output::write_module(kModule, target, module_text(songs), error)) return stop(error);
  say("MIDI TO ARRAY CONVERSION DONE");
  return true;
}

}  // namespace midi_to_array
