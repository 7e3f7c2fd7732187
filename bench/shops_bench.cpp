// The shops: building the food shop with the whole food table (every shown
// food with its paper, effect lines, price tag or lock), and one frame of
// the food shop with ten pictures flying into the bag, one frame of a
// spinning prize wheel, and a page turn of the clothes shop's carousel
// (three preview pets re-dressed, posed and badged).
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"

#include <ctime>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/shops/wheel.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"

namespace {

using Json = nlohmann::json;
namespace hli = home_lib_interface;

struct Home : HomeWorld {
  Home() : HomeWorld("shops") {
    lib_stats::store().data["daily_reward_dates"] = Json::array({static_cast<std::int64_t>(std::time(nullptr))});
    globals().session = Json::object();
    globals().curr_lang = languages::load_texts_for(1);
    lib_stats::set_stats_data("coins", 1e9, true);
    hli::new_interface({{"current_scene", "home_kitchen"}});
  }
  ~Home() { hli::destroy_interface(); }
};

void BM_BuildFoodShopWithTheWholeTable(benchmark::State& state) {
  Home home;
  std::size_t shown = 0;
  for (auto _ : state) {
    auto shop = shops::new_shop_food();
    shown = shop->shown.size();
    shop->destroy();
  }
  state.counters["foods"] = static_cast<double>(shown);
}
BENCHMARK(BM_BuildFoodShopWithTheWholeTable)->Unit(benchmark::kMicrosecond);

void BM_FoodShopFrameWithTenPicturesInFlight(benchmark::State& state) {
  Home home;
  auto shop = shops::new_shop_food();
  shop->touch_gate = true;
  std::vector<std::string> keys;
  for (auto& [k, item] : shop->shown)
    if (keys.size() < 10 && !item.is_video) keys.push_back(k);
  double t = 0;
  auto frame = [&t] {
    t += 1000.0 / 60;
    platform::anim::timers().update(t);
    platform::anim::transitions().update(t);
  };
  auto launch = [&] {
    for (const auto& k : keys) shop->add_item_to_bag(k, nullptr);
    frame();
  };
  launch();
  for (auto _ : state) {
    if (!shop->flight_lock) {
      state.PauseTiming();
      // Landed pictures leave the bag, so the next ten fly alone.
      std::vector<platform::display::NodePtr> landed;
      for (const auto& n : shop->bag->children())
        if (n->name.rfind("bag_item_", 0) == 0) landed.push_back(n);
      for (auto& n : landed) n->remove_self();
      launch();
      state.ResumeTiming();
    }
    frame();
  }
  shop->destroy();
}
BENCHMARK(BM_FoodShopFrameWithTenPicturesInFlight)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SpinningWheelFrame(benchmark::State& state) {
  Home home;
  auto wheel = shops::new_wheel({});
  double t = 0;
  for (auto _ : state) {
    if (wheel->speed == 0) {
      state.PauseTiming();
      wheel->show_prize(false);
      wheel->speed = 3;
      state.ResumeTiming();
    }
    t += 1000.0 / 60;
    wheel->frame(t);
  }
  wheel->destroy();
}
BENCHMARK(BM_SpinningWheelFrame)->Unit(benchmark::kMicrosecond);

void BM_WardrobeCarouselPageTurn(benchmark::State& state) {
  Home home;
  lib_stats::set_stats_data("level", 3, true);
  auto shop = shops::new_shop_wardrobe();
  shop->active_button = "hats";
  shop->list = shops::get_wardrobe_items("hats");
  const int length = static_cast<int>(shop->list.size());
  for (auto _ : state) {
    auto& at = shop->current_item["hats"];
    at = shops::page_step(at, length, "right");
    shop->create_wardrobe_menu("hats", "right", true);
  }
  state.counters["items"] = length;
  shop->destroy();
}
BENCHMARK(BM_WardrobeCarouselPageTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
