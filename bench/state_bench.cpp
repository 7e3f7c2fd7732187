// Cost of saving and loading a full game-state record through the database.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "game/core/globals.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace {

using Json = nlohmann::json;

// Gives each run a private documents folder, so a benchmark never touches a real save. The library
// may call a benchmark function several times while it settles the iteration count, and each call
// then starts from an empty folder.
struct Home {
  std::filesystem::path dir;
  Home() {
    // mkdtemp overwrites the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/pomsi-state-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    platform::fs::set_root(platform::fs::Folder::Documents, dir / "documents");
    platform::log::set_echo(false);
  }
  ~Home() {
    // The database is closed before its folder is removed. The error_code overload reports a
    // failed removal without throwing, which would end the program if it escaped a destructor.
    lib_database::close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Every section filled the way a long-played game fills it.
Json full_record() {
  // Starting from a new record keeps whatever defaults the lines below don't replace.
  Json rec = lib_stats::new_record();
  Json& game = rec["game"];
  for (int i = 0; i < 400; ++i) game["room_key_" + std::to_string(i)] = i * 1.5;
  for (int i = 0; i < 6; ++i)
    game["pomsi_garden_plot_" + std::to_string(i)] = {{"t", 1700000000 + i}, {"id", 66 + i}, {"stage", 2}};
  game["sick"] = {{"disease_id", 3}, {"animation", "sick_fever"}, {"animation_sit", "sick_fever_sit"}, {"name", "fever"}};
  for (const char* k : {"color", "eyes_color", "hair", "hair_color_id", "clothes", "hat", "accessory", "tail", "bottom",
                        "shoes", "glasses", "earrings", "necklace", "phone", "ringtone", "blush", "eyelashes"})
    rec["character"][k] = 3;
  rec["character"]["eyelashes_col_1"] = {{"color", {0.2, 0.3, 0.4, 1}}, {"value", 0.5}, {"x", 12}};
  // Six rooms of 30 slots make 180 entries, with values cycling from 1 to 7: slot_6 holds 7 and
  // slot_7 holds 1.
  for (const char* room : {"bathroom", "kitchen", "bedroom", "art_room", "livingroom", "zorarerar"})
    for (int s = 0; s < 30; ++s) rec["rooms"][room]["slot_" + std::to_string(s)] = s % 7 + 1;
  rec["stats"]["shop_food_rv"] = {{"time_1", 1700000000}, {"row_1", 12}, {"time_2", 1700000100}, {"row_2", 4}};
  rec["daily_reward_dates"] = Json::array();
  // One date per day, 86400 seconds apart. The first equals the start date set below and the 365
  // entries match the given count, so the three fields agree.
  for (int d = 0; d < 365; ++d) rec["daily_reward_dates"].push_back(1700000000 + d * 86400);
  rec["daily_reward_start_date"] = 1700000000;
  rec["num_of_daily_reward_given"] = 365;
  return rec;
}

void BM_SaveFullRecord(benchmark::State& state) {
  Home home;
  Json rec = full_record();
  // The size is taken before the timed loop, so this extra dump costs the result nothing.
  state.counters["json_bytes"] = static_cast<double>(rec.dump().size());
  for (auto _ : state) {
    rec["stats"]["coins"] = static_cast<double>(state.iterations());
    // A failed save marks the whole run as an error, so no misleading time is reported.
    if (!lib_database::write_record(rec)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

// The save of a suspend or an exit: the row, and the side copy written whole and synced.
void BM_SaveFullRecordWithCopy(benchmark::State& state) {
  Home home;
  Json rec = full_record();
  for (auto _ : state) {
    rec["stats"]["coins"] = static_cast<double>(state.iterations());
    if (!lib_database::write_record(rec, true)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFullRecordWithCopy)->Unit(benchmark::kMicrosecond);

// Times reading the record together with normalising it. The saves come before the loop, and each
// pass normalises a newly read record, not one already put in order.
void BM_LoadFullRecord(benchmark::State& state) {
  Home home;
  lib_database::write_record(full_record());
  lib_database::write_record(full_record());
  for (auto _ : state) {
    auto loaded = lib_database::read_record();
    if (!loaded.record) state.SkipWithError("load failed");
    lib_stats::normalise_record(*loaded.record);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
