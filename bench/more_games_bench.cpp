// The more-games grid of 60 games: opening it (preparation, 60 icons with
// their badges, the list saved back) and a frame of a finger scrolling it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/home_world.hpp"
#include "game/display/scroll_view.hpp"
#include "game/core/globals.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"

namespace {

namespace mg = crosspromo_menu;
using Json = nlohmann::json;

// Sixty games whose icons are in the cache, the list fresh.
struct Games : HomeWorld {
  std::shared_ptr<scroll_view::ScrollView> view;
  Games() : HomeWorld("moregames") {
    platform::fs::set_root(platform::fs::Folder::Caches, dir / "caches");
    platform::display::set_base_dir(platform::display::BaseDir::Caches, (dir / "caches").string());
    // The clock is pinned to the same number that write_version receives below, so the list has
    // the same age in each run, whatever the real date.
    globals().now_seconds = [] { return std::int64_t{1'700'000'000}; };
    // One buffer of 56 x 77 RGBA pixels, 17,248 bytes, serves all sixty icons; only the file names
    // differ.
    std::vector<std::uint8_t> rgba(56 * 77 * 4, 180);
    Json list = Json::array();
    for (int i = 1; i <= 60; ++i) {
      const std::string name = "game" + std::to_string(i);
      const auto path = dir / "caches" / "crosspromo_menu" / (name + ".png");
      std::filesystem::create_directories(path.parent_path());
      platform::display::save_png(path.string(), 56, 77, rgba);
      list.push_back({{"app_id", std::to_string(i)}, {"app_name", name}, {"app_sku", "org.pomsi." + name},
                      {"url_icon", "games.example/icons/" + name + ".png"},
                      {"url_store", "play.google.com/store/apps/details?id=org.pomsi." + name}});
    }
    mg::save_list(list);
    mg::write_version(1, 1'700'000'000, true);
    scroll_view::Options so;
    so.top_padding = 90;
    view = scroll_view::new_scroll_view(&platform::display::stage().root(), so);
  }
  // The list and the scroll view must exist before this is used, since the grid is placed in that
  // view; the constructor has made both by then.
  mg::GridParams params() const {
    mg::GridParams p;
    p.size_x = 55.25f;
    p.size_y = 76.5f;
    p.start_x = 50;
    p.start_y = 15;
    p.offset_x = 76;
    p.offset_y = 88;
    p.parent_group = view;
    return p;
  }
  // Runs before the view member and the HomeWorld base are destroyed, so the menu is reset while
  // the grid's parent still exists.
  ~Games() { mg::reset(); }
};

void BM_GridOf60Open(benchmark::State& state) {
  Games w;
  for (auto _ : state) {
    mg::init(w.params());
    // Closing the grid is timed along with opening it, and it lets the next init start without a
    // grid already open.
    mg::destroy();
  }
}
BENCHMARK(BM_GridOf60Open)->Unit(benchmark::kMicrosecond);

void BM_GridOf60ScrollFrame(benchmark::State& state) {
  Games w;
  // The grid is built once, off the clock, so the loop times only the touch and the frame.
  mg::init(w.params());
  platform::input::touch("began", 240, 300, 1, w.loop.now_ms());
  // A first move of 30 points, from 300 to 270, puts the drag under way before timing starts. The
  // touch keeps id 1 throughout, so everything up to "ended" is one gesture.
  platform::input::touch("moved", 240, 270, 1, w.loop.now_ms());
  float y = 270, step = -9;
  for (auto _ : state) {
    y += step;
    // Going up, y passes 27 and reaches 18, which flips the step to +9; the next value is 27, back
    // in range, so it does not flip twice. At the other end it turns at 306.
    if (y < 20 || y > 300) step = -step;
    platform::input::touch("moved", 240, y, 1, w.loop.now_ms());
    w.loop.frame();
  }
  // Lifts the finger, as the library may call this function several times in one process and a
  // held touch should not carry over.
  platform::input::touch("ended", 240, y, 1, w.loop.now_ms());
}
BENCHMARK(BM_GridOf60ScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
