// The developer overlays' cost on a frame: the debug menu's panel open over
// an empty scene with 30 event popups alive (springing, rising, fading), on
// the null renderer. One frame at 60 fps is 16.7 ms; the tools' share should
// stay under 5 % (835 us).
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/_tmp/cf_debug_lib.hpp"
#include "game/_tmp/osd/lib_osd_events.hpp"
#include "platform/input/event_bus.hpp"

namespace {

void BM_FrameWithPanelAndPopups(benchmark::State& state) {
  MinigameWorld w("debug-tools");
  settings::set("debug", true);
  cf_debug_lib::load();
  cf_debug_lib::show(true, true);
  lib_osd::load();
  const nlohmann::json ad = {{"name", "video_event"}, {"provider", "admob"}, {"action", "preload"},
                             {"success", true},       {"info", "ok"},       {"_event", {{"name", "x"}}}};
  auto keep_thirty = [&] {
    auto view = lib_osd_events::view();
    while (view && view->items->size() < 31)  // the background is an item too
      cf_debug_lib::osd_display_event(ad);
  };
  keep_thirty();
  for (int i = 0; i < 30; ++i) w.loop.frame();
  for (auto _ : state) {
    keep_thirty();
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
  lib_osd::reset();
  cf_debug_lib::reset();
}

}  // namespace

BENCHMARK(BM_FrameWithPanelAndPopups)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
