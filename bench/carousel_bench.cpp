// A coasting frame of the more-games carousel: the pivot moves, the whole row
// is laid out from it both ways and the ends are checked. Rows of 8 and 60
// games whose icons are in the documents folder.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/home_world.hpp"
#include "game/core/globals.hpp"
#include "game/promotions/crosspromo.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"

namespace {

using Json = nlohmann::json;

struct Row : HomeWorld {
  platform::display::NodePtr holder;
  explicit Row(int games) : HomeWorld("carousel") {
    platform::display::set_base_dir(platform::display::BaseDir::Documents, (dir / "documents").string());
    globals().now_seconds = [] { return std::int64_t{1'700'000'000}; };
    std::vector<std::uint8_t> rgba(48 * 65 * 4, 180);
    Json list = Json::array();
    for (int i = 1; i <= games; ++i) {
      const std::string name = "game" + std::to_string(i);
      const auto path = dir / "documents" / (name + ".png");
      std::filesystem::create_directories(path.parent_path());
      platform::display::save_png(path.string(), 48, 65, rgba);
      list.push_back({{"app_id", std::to_string(i)}, {"url_icon", "games.example/icons/" + name + ".png"},
                      {"url_store", "play.google.com/store/apps/details?id=org.pomsi." + name}});
    }
    crosspromo_menu::save_list(list);
    crosspromo_menu::write_version(1, 1'700'000'000, true);
    holder = platform::display::new_group(&platform::display::stage().root());
    holder->y = 160;
    crosspromo::Params p;
    p.parent_group = holder;
    crosspromo::init(p);
  }
  ~Row() { crosspromo::reset(); }
  // A quick swipe on the slide at the centre, to the left or the right.
  void swipe(float dx) {
    const double t = loop.now_ms();
    platform::input::touch("began", 240, 140, 1, t);
    platform::input::touch("moved", 240 + dx, 140, 1, t + 50);
    platform::input::touch("ended", 240 + dx, 140, 1, t + 50);
  }
};

void BM_CarouselCoastingFrame(benchmark::State& state) {
  Row w(static_cast<int>(state.range(0)));
  float dx = -120;
  for (auto _ : state) {
    if (!crosspromo::coasting()) {
      state.PauseTiming();
      w.swipe(dx);
      dx = -dx;
      state.ResumeTiming();
    }
    w.loop.frame();
  }
  state.counters["slides"] = static_cast<double>(crosspromo::slides().size());
}
BENCHMARK(BM_CarouselCoastingFrame)->Arg(8)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
