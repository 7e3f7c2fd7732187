// The HUD dialogs: building and destroying the level-up dialog with all
// sixteen category rows, and one frame of the daily gift's burst (21 reward
// images in flight with the shine and lid).
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/dialog_daily_reward.hpp"
#include "game/home/interface/dialog_rewards.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace {

using Json = nlohmann::json;
namespace hli = home_lib_interface;
// The fixture locks its items at this level and the benchmark asks for the rewards of the same
// level, so both must use this constant.
constexpr int kLevel = 8;

// Fills the state tables first and builds the interface last, so the interface starts with the
// tables, texts and session in place.
struct Home : HomeWorld {
  Home() : HomeWorld("dialogs") {
    lib_stats::store().data["daily_reward_dates"] = Json::array({static_cast<std::int64_t>(std::time(nullptr))});
    globals().session = Json::object();
    globals().curr_lang = languages::load_texts_for(1);
    // One item of every category unlocks at kLevel, so each of the sixteen rows shows.
    Json wardrobe = state_defs::table("items_def_wardrobe");
    // Fourteen entries are added from here on: ten wardrobe kinds, the phone, an indoor and an
    // outdoor food, and one minigame. Wardrobe and food are edited as local copies and stored
    // back, which keeps their existing items.
    for (const char* c : {"skins", "eyes", "clothes", "bottom", "shoes", "hats", "accesories", "glasses", "earrings", "necklaces"})
      wardrobe[c].push_back({{"locked", kLevel}});
    state_defs::set_table("items_def_wardrobe", wardrobe);
    // Unlike the wardrobe and the food, this table is replaced whole: afterwards it holds the
    // phone and nothing else.
    state_defs::set_table("items_def_specials", {{"phone", Json::array({{{"locked", kLevel}}})}});
    Json food = state_defs::table("items_def_food");
    food.push_back({{"locked", kLevel}});
    food.push_back({{"locked", kLevel}, {"is_outside", true}});
    state_defs::set_table("items_def_food", food);
    hli::set_rewards_minigames_source([] { return Json::array({{{"scene_name", "minigame_x"}, {"locked", kLevel}}}); });
    hli::new_interface({{"current_scene", "home_kitchen"}});
  }
  // The interface goes first; the base destructor then closes the database and deletes the folder.
  ~Home() {
    hli::destroy_interface();
  }
};

void BM_LevelUpDialogWithSixteenRows(benchmark::State& state) {
  Home home;
  auto& hud = *hli::module().main_interface;
  // No return is needed after the skip, because the loop over a skipped state makes no passes.
  if (hli::level_reward_rows(kLevel).size() != 16) state.SkipWithError("not every category has an item at the level");
  for (auto _ : state) {
    auto d = hli::new_rewards_dialog(&hud, kLevel, true, false);
    d->destroy();
  }
}
BENCHMARK(BM_LevelUpDialogWithSixteenRows)->Unit(benchmark::kMicrosecond);

void BM_DailyGiftBurstFrame(benchmark::State& state) {
  Home home;
  auto& hud = *hli::module().main_interface;
  double t = 0;
  // Moves a clock of the benchmark's own, in frame-sized steps rather than one jump, so a timer
  // started by another timer still gets its later updates. The main loop is not run, so a frame
  // here means timers and transitions without drawing.
  auto step = [&t](double ms) {
    for (double end = t + ms; t < end;) {
      t += 1000.0 / 60;
      platform::anim::timers().update(t);
      platform::anim::transitions().update(t);
    }
  };
  double window_end = 0;
  // A gift collected by the dim image; its images are in flight 900 ms later.
  auto fly = [&] {
    hud.show_daily_reward_dialog(true);
    step(400);
    auto gift = std::dynamic_pointer_cast<hli::FrameDialog>(hud.item("popup_dialog"));
    // With no dialog the window keeps its old end, so the next measured pass calls this again.
    if (!gift) return;
    platform::display::TouchEvent e;
    e.phase = "ended";
    e.target = gift->dim();
    // The touch goes straight to the dialog with the dim image as its target, so no screen
    // position has to be hit.
    gift->touch(e);
    step(900);
    // The window is 2000 ms of this clock, about 120 measured passes at 16.7 ms each.
    window_end = t + 2000;
  };
  fly();
  for (auto _ : state) {
    t += 1000.0 / 60;
    platform::anim::timers().update(t);
    platform::anim::transitions().update(t);
    // Once the window is over, a new gift is opened and collected with the timing stopped, so its
    // 1300 ms of steps are not counted.
    if (t > window_end) {
      state.PauseTiming();
      fly();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DailyGiftBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
