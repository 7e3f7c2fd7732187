// The pictures' cost, at the high density a 960 x 640 window uses (the "-hd"
// pictures):
// - building the living room and the town with their real pictures, create
//   to shown, once the first build has loaded them;
// - every screen the game registers, started by name as `--scene NAME` does
//   (a shop or the settings over the room a player opens them from): the
//   textures alive one second after it shows, against the budget of 48 MB a
//   screen, and the game's peak resident memory on the GL renderer once that
//   frame is drawn (the pictures uploaded);
// - screens left and entered again: what leaving releases, and that going
//   back and forth does not grow.
// Run from the repository root (or with POMSI_ASSETS set) so the pictures
// are found; the "missing" counter says how many were not.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/game_run.hpp"
#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/config.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/town/town_scene.hpp"
#include "platform/display/node.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace {

using Json = nlohmann::json;
namespace display = platform::display;

constexpr double kBudgetMB = 48;

struct Pictures : HomeWorld {
  Pictures() : HomeWorld("pictures") {
    lib_character::install_animation_tables();
    home_zorarerar::register_scene();
    display::clear_texture_cache();
    // The loop's stage is a 960 x 640 window; the game's suffix table picks
    // its pictures.
    config::apply_image_suffixes();
  }
  ~Pictures() { display::clear_texture_cache(); }
};

template <class MakeScene>
void build_to_shown(benchmark::State& state, MakeScene make) {
  Pictures world;
  auto build = [&] {
    auto s = make();
    s->view = display::new_group(nullptr);
    s->create(Json::object());
    s->show("will", Json::object());
    s->show("did", Json::object());
    return s;
  };
  auto tear_down = [](const platform::scene::ScenePtr& s) {
    s->hide("will");
    s->hide("did");
    s->destroy();
    s->view->remove_self();
  };
  // The first build loads every picture; the memory is read while it stands.
  auto first = build();
  for (int i = 0; i < 30; ++i) world.loop.frame();
  const display::TextureMemory held = display::texture_memory();
  tear_down(first);
  first.reset();
  for (auto _ : state) {
    auto s = build();
    state.PauseTiming();
    tear_down(s);
    s.reset();
    state.ResumeTiming();
  }
  state.counters["texture_MB"] = static_cast<double>(held.bytes) / 1e6;
  state.counters["textures"] = static_cast<double>(held.count);
  // Distinct pictures not found so far in this run (the program runs each
  // benchmark more than once, so a count per run would read 0 after the first).
  state.counters["missing"] = platform::log::missing_count(platform::log::Missing::Picture);
  state.counters["budget_ms"] = 25;
  state.counters["budget_MB"] = kBudgetMB;
}

void BM_BuildLivingRoomToShown(benchmark::State& state) {
  build_to_shown(state, [] {
    auto s = std::make_shared<home_rooms::RoomScene>(home_rooms::livingroom_def());
    s->name = home_rooms::livingroom_def().scene_name;
    return s;
  });
}
BENCHMARK(BM_BuildLivingRoomToShown)->Unit(benchmark::kMillisecond);

void BM_BuildTownToShown(benchmark::State& state) {
  build_to_shown(state, [] {
    auto s = std::make_shared<home_zorarerar::TownScene>();
    s->name = home_zorarerar::kSceneName;
    return s;
  });
}
BENCHMARK(BM_BuildTownToShown)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the game's screens

// Headless with the null renderer: the textures are the same as on GL (their
// pixels are what a renderer uploads) and the runs are quick.
const std::vector<std::string> kHeadless = {"--headless", "--null-renderer"};

double megabytes(const Json& report) {
  return report.is_object() ? report["counts"].value("texture_bytes", 0.0) / 1e6 : -1;
}
double textures(const Json& report) {
  return report.is_object() ? report["counts"].value("textures", 0.0) : -1;
}

// The names the game lists when asked for a scene it does not have.
std::vector<std::string> registered_screens() {
  std::vector<std::string> args = kHeadless;
  args.insert(args.end(), {"--scene", "no_such_scene"});
  const std::string out = game_run::run(args).output;
  const std::string marker = "the scenes are:";
  std::vector<std::string> names;
  const auto at = out.find(marker);
  if (at == std::string::npos) return names;
  const auto from = at + marker.size();
  std::istringstream in(out.substr(from, out.find('\n', from) - from));
  for (std::string n; in >> n;) names.push_back(n);
  return names;
}

// The screen shown when a screen only passes through on its way there.
std::string lands_in(const std::string& name) {
  if (name == "home_visit_friend") return "home_livingroom";  // a fresh game has no friend to visit
  if (name == "minigame_level_restart") return "minigame_choose_menu";
  return name;
}

void screen_textures(benchmark::State& state, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path shot = fs::temp_directory_path() / ("pomsi-bench-shot-" + std::to_string(getpid()) + ".png");
  for (auto _ : state) {
    // On GL, drawn where the report is written: the resident size counts the
    // driver's copies of the pictures and what the game keeps beside them.
    game_run::Outcome o = game_run::run({"--headless", "--scene", name},
                                        "at 0 wait-scene " + lands_in(name) +
                                            " 900\n"
                                            "at 60 report @shown@\n"
                                            "at 60 screenshot " + shot.string() + "\n"
                                            "at 61 quit\n");
    state.SetIterationTime(o.seconds);
    const Json& shown = o.reports["shown"];
    if (!o.ok || !shown.is_object()) {
      state.SkipWithError(("the run failed: " + o.output.substr(0, 300)).c_str());
      break;
    }
    state.counters["texture_MB"] = megabytes(shown);
    state.counters["textures"] = textures(shown);
    state.counters["budget_MB"] = kBudgetMB;
    state.counters["resident_MiB"] = o.peak_mib;
  }
  std::error_code ec;
  fs::remove(shot, ec);
}

// A screen entered from another and left back to it, three times over, by a
// player past the tutorial: the textures in it each time and in the other
// screen after each visit.
struct RoundTrip {
  const char* name;
  std::string from;   // the screen it is entered from, where the saved game stands
  std::string enter;  // steps, one a line, each 10 frames after the one before unless it starts with its delay
  std::string screen;
  std::string leave;
};

const std::vector<RoundTrip> kRoundTrips = {
    {"salon_from_town", "home_zorarerar", "tap-node hairdresser", "scene_hairdresser", "tap-node button_close"},
    {"clothes_shop_from_bedroom", "home_bedroom",
     "tap-node button_shop\nwait-node shop_button_clothes 300\ntap-node shop_button_clothes", "shop_wardrobe",
     "tap-node button_close"},
    {"food_shop_from_kitchen", "home_kitchen", "tap-node button_shop\nwait-node shop_button_food 300\ntap-node shop_button_food", "shop_food",
     "tap-node button_close"},
    {"hospital_hall_from_living_room", "home_livingroom", "open-url pomsi://open?scene=hospital",
     "hospital_reception", "open-url pomsi://open?scene=livingroom"},
    {"town_from_living_room", "home_livingroom", "tap-node button_world", "home_zorarerar",
     "open-url pomsi://open?scene=livingroom"},
};

// Script lines "DELAY VERB ..." become "at F VERB ...", F running on.
struct ScriptText {
  long frame = 0;
  std::string text;
  void steps(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      long delay = 10;
      if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
        delay = std::stol(line);
        line = line.substr(line.find(' ') + 1);
      }
      frame += delay;
      text += "at " + std::to_string(frame) + " " + line + "\n";
    }
  }
};

// A player past the tutorial with today's gift taken, in `room`.
void save_player(const std::filesystem::path& home, const std::string& room) {
  Json rec = lib_stats::new_record();
  rec["game"]["tutorial_mode"] = false;
  rec["game"]["room"] = room;
  rec["daily_reward_dates"] = Json::array({static_cast<std::int64_t>(std::time(nullptr))});
  platform::fs::set_root(platform::fs::Folder::Documents, home / "documents");
  lib_database::write_record(rec);
  lib_database::close();
  platform::fs::set_root(platform::fs::Folder::Documents, {});
}

void round_trip(benchmark::State& state, const RoundTrip& trip) {
  constexpr int kVisits = 3;
  for (auto _ : state) {
    ScriptText s;
    s.steps("0 wait-scene " + trip.from + " 900\n60 report @before@");
    for (int i = 1; i <= kVisits; ++i) {
      const std::string n = std::to_string(i);
      s.steps(trip.enter + "\nwait-scene " + trip.screen + " 600\n60 report @in" + n + "@\n" + trip.leave +
              "\nwait-scene " + trip.from + " 600\n60 report @out" + n + "@");
    }
    s.steps("quit");
    game_run::Outcome o =
        game_run::run(kHeadless, s.text, [&trip](const std::filesystem::path& home) { save_player(home, trip.from); });
    state.SetIterationTime(o.seconds);
    const std::string last = std::to_string(kVisits);
    if (!o.ok || !o.reports["out" + last].is_object()) {
      state.SkipWithError(("the run failed: " + o.output.substr(0, 300)).c_str());
      break;
    }
    state.counters["before_MB"] = megabytes(o.reports["before"]);
    state.counters["in_first_MB"] = megabytes(o.reports["in1"]);
    state.counters["in_last_MB"] = megabytes(o.reports["in" + last]);
    state.counters["out_first_MB"] = megabytes(o.reports["out1"]);
    state.counters["out_last_MB"] = megabytes(o.reports["out" + last]);
    // What the visits left behind in the screen they return to.
    state.counters["kept_MB"] = megabytes(o.reports["out" + last]) - megabytes(o.reports["before"]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const std::string& name : registered_screens())
    benchmark::RegisterBenchmark(("BM_ScreenTextures/" + name).c_str(),
                                 [name](benchmark::State& s) { screen_textures(s, name); })
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  for (const RoundTrip& trip : kRoundTrips)
    benchmark::RegisterBenchmark((std::string("BM_BackAndForth/") + trip.name).c_str(),
                                 [&trip](benchmark::State& s) { round_trip(s, trip); })
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
