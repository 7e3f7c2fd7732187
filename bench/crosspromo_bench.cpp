// The creatives slider: one frame of a finger dragging its five pages (every
// page moves, the middle one's neighbours are placed beside it and the dots
// follow), and opening it.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/home_world.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/promotions/lib_crosspromo_icon_slider.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"

namespace {

namespace xp = lib_crosspromo_icon;
using Json = nlohmann::json;

// Five creatives whose pictures are in the cache.
struct Creatives : HomeWorld {
  // The base class has already made the temporary folder and wired the loop, so only the cache is
  // set up here. Both the file system and the display are pointed at the same caches folder.
  Creatives() : HomeWorld("crosspromo") {
    platform::fs::set_root(platform::fs::Folder::Caches, dir / "caches");
    platform::display::set_base_dir(platform::display::BaseDir::Caches, (dir / "caches").string());
    std::vector<std::uint8_t> rgba(480 * 320 * 4, 180);
    Json list = Json::array();
    for (int i = 1; i <= 5; ++i) {
      const std::string app = "app" + std::to_string(i);
      for (const char* kind : {"icon", "landscape"}) {
        const auto path = dir / "caches" / "crosspromo_icon" / (app + "_" + kind + ".png");
        std::filesystem::create_directories(path.parent_path());
        platform::display::save_png(path.string(), 480, 320, rgba);
      }
      auto pic = [&](const char* kind, int w, int h) {
        return Json{{"image", "https://xp.example/" + app + "_" + kind + ".png"}, {"width", w}, {"height", h}};
      };
      list.push_back({{"app_sku", "org.pomsi." + app}, {"creative_id", i}, {"position", i},
                      {"icon", pic("icon", 34, 34)}, {"image_landscape", pic("landscape", 480, 320)}});
    }
    xp::get_games_data() = {{"assets_data", list}};
  }
  // This body runs before the base destructor, so the promotion state is reset while the folder
  // and the loop still exist.
  ~Creatives() { xp::reset(); }
};

void BM_SliderDragFrame(benchmark::State& state) {
  Creatives w;
  auto slider = xp::new_crosspromo("");
  for (int i = 0; i < 20; ++i) w.loop.frame();  // faded in
  platform::input::touch("began", 240, 160, 1, w.loop.now_ms());
  float x = 240, step = -7;
  for (auto _ : state) {
    x += step;
    // The finger sweeps back and forth and never leaves the screen. From 240 it goes down in
    // sevens to 37, turns, climbs to 443 and turns again, so any number of passes keeps dragging.
    if (x < 40 || x > 440) step = -step;
    platform::input::touch("moved", x, 160, 1, w.loop.now_ms());
    w.loop.frame();
  }
  // The touch that began before the loop is ended before the slider goes, so no finger stays down.
  platform::input::touch("ended", x, 160, 1, w.loop.now_ms());
  slider->destroy();
}
BENCHMARK(BM_SliderDragFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenSlider(benchmark::State& state) {
  Creatives w;
  for (auto _ : state) {
    auto slider = xp::new_crosspromo("org.pomsi.app3");
    // Only the opening is timed. Closing and one frame of the loop run with the clock stopped, and
    // each pass starts with the previous slider destroyed.
    state.PauseTiming();
    slider->destroy();
    w.loop.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSlider)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
