// The house-ad view: building one of 40 items (pictures from the cache,
// rectangles, rating widgets, relative placement in blocks, a pulsing
// button) and taking it down again.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/home_world.hpp"
#include "game/lib_ads/lib_ads_mirtal_view.hpp"
#include "platform/display/texture.hpp"

namespace {

using Json = nlohmann::json;

struct ViewWorld : HomeWorld {
  Json creative, tpl;
  ViewWorld() : HomeWorld("xpview") {
    // The file layer and the display layer are each told where the caches are, so both must be
    // given the same folder.
    platform::fs::set_root(platform::fs::Folder::Caches, dir / "caches");
    platform::display::set_base_dir(platform::display::BaseDir::Caches, (dir / "caches").string());
    // A 64 x 64 RGBA picture takes 16,384 bytes; with each byte at 180, alpha included, the
    // pictures are partly transparent.
    std::vector<std::uint8_t> rgba(64 * 64 * 4, 180);
    Json assets = Json::object();
    for (int i = 1; i <= 8; ++i) {
      const std::string name = "pic" + std::to_string(i) + ".png";
      const auto path = dir / "caches" / "xpcache" / name;
      std::filesystem::create_directories(path.parent_path());
      platform::display::save_png(path.string(), 64, 64, rgba);
      // The address ends in the same file name that was just saved under "xpcache", the folder
      // name later passed to the view, so cached file and asset share a name.
      assets["pic" + std::to_string(i)] = "cdn.example/xp/" + name;
    }
    creative = {{"assets", assets}, {"url", "https://example.org/app"}, {"sku", "org.example.app"},
                {"creative_id", 5}, {"rating_show", true}, {"rating_value", 4.6}, {"users_show", true},
                {"users_value", 1250000}};
    Json items = Json::object();
    for (int i = 1; i <= 40; ++i) {
      // Item 7, for example, gets z 0, block 2, a relative position, x -39 and y -65.
      Json item = {{"z", i % 7}, {"block", 1 + i % 3}, {"position", i % 2 ? "relative" : "fixed"},
                   {"x", i * 3 - 60}, {"y", i * 5 - 100}};
      // The order of the tests decides the mix: 30 divides by both 10 and 3 and becomes a rating.
      // That makes 4 ratings, 12 rectangles and 24 pictures.
      if (i % 10 == 0) item["type"] = "rating";
      else if (i % 3 == 0) item.update({{"type", "rect"}, {"w", 40}, {"h", 20}, {"color", {0.2, 0.4, 0.6, 0.8}}});
      else item.update({{"asset", "pic" + std::to_string(1 + i % 8)}, {"w", 60}, {"h", 40}, {"fix_coords", true}});
      if (i % 4 == 0) item["block_align"] = true;
      // Items 7 and 8 both fall to the picture branch above, so the two touchable items show pic8
      // and pic1.
      if (i == 7) item.update({{"touch_id", "action"}, {"animate", 1}});
      if (i == 8) item["touch_id"] = "close";
      items["item" + std::to_string(i)] = item;
    }
    // There are three blocks because the items' block numbers run from 1 to 3; the last one is
    // given no height.
    tpl = {{"version", 3},
           {"layout", {{"type", "portrait"}, {"blocks", {{{"h", 120}}, {{"h", 200}}, Json::object()}}, {"items", items}}}};
  }
};

void BM_BuildFortyItemView(benchmark::State& state) {
  ViewWorld w;
  for (auto _ : state) {
    auto view = std::static_pointer_cast<lib_ads_mirtal_view::CreativeView>(
        lib_ads_mirtal_view::new_creative_view(w.creative, w.tpl, "xpcache", 320, 480, {}));
    benchmark::DoNotOptimize(view.get());
    // Destroying the view inside the timed part keeps views from piling up and makes the figure
    // cover both halves of its life.
    view->destroy();
  }
}
BENCHMARK(BM_BuildFortyItemView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
