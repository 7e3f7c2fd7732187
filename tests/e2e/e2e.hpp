#pragma once
// The e2e fixture: a fresh POMSI_HOME per case, a crafted saved game written
// by the game's own writers (so the files are in their real formats), and
// runs of the built binary with a play script and a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

using Json = nlohmann::json;

// A new player's first start: the welcome accepted, the tutorial's pages
// turned and the daily gift collected; from frame 960 the living room is
// the player's.
inline constexpr const char* kFirstStartThroughTheGift =
    "at 0 wait-scene home_livingroom 900\n"
    "at 60 tap-node accept_button\n"
    "at 110 tap-node arrow_right\n"
    "at 210 tap-node arrow_right\n"
    "at 300 tap-node arrow_right\n"
    "at 390 tap-node arrow_right\n"
    "at 490 tap-node button_done\n"
    "at 610 tap 20 300\n";  // collects the gift, which takes its time

struct Outcome {
  int status = -1;     // the binary's exit status
  std::string output;  // its stdout and stderr
  Json report;         // the --report file (null when none was written)
  // The last `n` characters of the output, for a failed case's message.
  std::string tail(std::size_t n = 4000) const { return output.size() > n ? output.substr(output.size() - n) : output; }
};

// A play script that counts its own frames: each step comes `later` frames
// after the one before (a wait step holds the count while it waits).
struct Script {
  std::string text;
  long frame = 0;
  // An empty step only lets the frames pass.
  void at(long later, const std::string& step) {
    frame += later;
    if (!step.empty()) text += "at " + std::to_string(frame) + " " + step + "\n";
  }
  void moves(const std::string& node, float dx, float dy, int frames, float wobble = 1) {
    for (int i = 0; i < frames; ++i)
      at(1, "touch moved node " + node + " " + std::to_string(dx + (i % 2 ? wobble : -wobble)) + " " +
                std::to_string(dy));
  }
};

class Case : public ::testing::Test {
 protected:
  std::filesystem::path home;
  // Environment assignments put after the harness's own (so they win), e.g.
  // "SDL_AUDIODRIVER=alsa".
  std::string environment;
  void SetUp() override;
  void TearDown() override;

  // pomsi.db with a new game's record, `game`, `stats` and `character` fields
  // put over it.
  // Today's daily gift counts as collected unless a case clears this, so the
  // gift's popup does not cover the room a case plays in.
  bool daily_gift_collected = true;
  // Merged over the whole record after `game`, `stats` and `character` (rooms, ...).
  Json record_patch = Json::object();
  void save_game(const Json& game, const Json& stats = Json::object(), const Json& character = Json::object());
  // The record pomsi.db holds now (null when it has none).
  Json saved_game();
  // session.dat holding a new game's session with `session`'s fields laid over it.
  void save_session(const Json& session);

  // Runs `pomsi --headless --play SCRIPT --report REPORT` plus `args` (with
  // --null-renderer unless `gl`, and --seed 1 unless args give a seed). The
  // script is the text given; the run ends with it unless args say --frames.
  Outcome play(const std::string& script, const std::string& args = "", bool gl = false);
  // The same with a plain command line and no script or report.
  Outcome run(const std::string& args);

  // Empties the home folder: the next run is a first start again.
  void clear_home();
  // A file under the home folder.
  std::string file(const std::string& name) const { return (home / name).string(); }
};

// The build's own assets copied under `home`/assets with `settings` put over
// core/settings.json, and POMSI_ASSETS pointing at the copy while this lives
// (a store build's settings: ads on, a server's host, ...).
class AssetsOverride {
 public:
  AssetsOverride(const std::filesystem::path& home, const Json& settings);
  ~AssetsOverride();
  AssetsOverride(const AssetsOverride&) = delete;
  AssetsOverride& operator=(const AssetsOverride&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool had_ = false;
  std::string old_;
};

// A picture's RGBA pixels, row by row from the top.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  explicit operator bool() const { return w > 0; }
};
// A PNG file read whole (empty when it cannot be read).
Picture read_png(const std::filesystem::path& path);

// A JSON file (a mid-run report, a saved file), or null when it cannot be read.
Json read_json(const std::string& path);
// The first node of that name in a report, or null.
Json node(const Json& report, const std::string& name);
// The text of the first node of that name in a report ("" without one).
std::string node_text(const Json& report, const std::string& name);
// Whether two report nodes' boxes share some of the screen.
bool overlaps(const Json& a, const Json& b);
// A need of the report's record ("food", "fun", ...), NaN when missing.
double stat(const Json& report, const std::string& name);
// The report's log lines that contain `needle`.
std::vector<std::string> log_lines(const Json& report, const std::string& needle);
// How many sound files a run could not load, as its exit line counts them (0
// when the line names none).
int missing_sounds(const std::string& output);
// The pictures a run drew placeholders for, from the report's warnings
// "image 'FILE' not found, drawing a placeholder".
std::vector<std::string> missing_pictures(const Json& report);
// The sounds a run asked for and could not play, from the report's warnings
// "sound 'ID' is not in the sound table" and "sound 'FILE' cannot be loaded".
std::vector<std::string> missing_sound_names(const Json& report);
// Both, sorted and each once: the pictures by file, the sounds as "sound ID";
// empty when the run drew and played everything it asked for.
std::vector<std::string> missing_assets(const Json& report);
// Missing pictures, each with the runs that drew its placeholder, one a line
// ("\n  FILE (RUN; RUN)"), for a failing case's message.
std::string missing_list(const std::map<std::string, std::set<std::string>>& missing);

}  // namespace e2e
