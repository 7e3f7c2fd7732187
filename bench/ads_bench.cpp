// The ad library's costs that grow with its inputs: building the road map of
// a large settings document, and the readiness question over a long view
// history (its caps prune the history and rewrite the state file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace {

using Json = nlohmann::json;

struct Home {
  std::filesystem::path dir;
  Home() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/pomsi-ads-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    platform::fs::set_root(platform::fs::Folder::Documents, dir / "documents");
    platform::log::set_echo(false);
    settings::load({{"targetPlatform", "windows"}, {"showAds", true}, {"more_games_app_id", "pomsi"},
                    {"ads_provider_mode", "config"}});
    globals().session = Json::object();
    lib_stats::store().tutorial_mode = false;
    // Each adapter reports a rewarded video as ready at once and does nothing on init or show, so
    // no network wait enters the timings.
    auto always = [](const std::string& network) {
      auto a = std::make_shared<lib_ads_adapter::Adapter>();
      a->network = network;
      a->init = [](const Json&) {};
      a->is_rewarded_video_ready = [](const Json&) { return true; };
      a->show_rewarded_video = [](const Json&) {};
      return a;
    };
    for (const char* n : {"admob", "applovin", "unityads", "ironsource", "vungle"}) lib_ads_adapter::register_adapter(n, always);
  }
  ~Home() {
    lib_ads_v2::reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor, where an escaping exception would end the program.
    std::filesystem::remove_all(dir, ec);
  }
};
// Built on the first call and shared by both benchmarks, then destroyed at program exit. Each
// benchmark calls it before loading the ad library, so the folder and settings are already in
// place.
Home& home() {
  static Home h;
  return h;
}

// The network changes with every hook and the type with every fifth, so 25 hooks cover each
// pairing once and 200 cover them eight times. The "pr" values run 0, 37, 74, 10 and so on:
// unsorted, and without a repeat in the first 101 hooks.
Json document(int hooks) {
  static const char* networks[] = {"admob", "applovin", "unityads", "ironsource", "vungle"};
  static const char* types[] = {"banner", "interstitial", "interstitial_video", "rewarded_video", "panel"};
  Json list = Json::array();
  for (int i = 0; i < hooks; ++i)
    list.push_back({{"p", networks[i % 5]}, {"pid", "unit-" + std::to_string(i)}, {"sid", "app"}, {"pr", (i * 37) % 101},
                    {"ty", types[(i / 5) % 5]}, {"cap", 2}, {"par", R"({"mid": 0, "fpe": 0})"}});
  return {{"a", "pomsi"}, {"s", {{"windows", list}}}, {"h", "change_scene,exit_shop,minigame_finished"}};
}

void BM_RoadMapOf200Hooks(benchmark::State& state) {
  home();
  auto& lib = lib_ads_v2::load();
  lib.autoinit(false);
  const Json doc = document(200);
  for (auto _ : state) {
    // Each pass starts from an untouched document, so nothing that validation changes carries over
    // to the next. The copying is part of the measured time.
    Json copy = doc;
    lib.validate_settings(copy);
    lib.settings = copy;
    lib.parse_settings();
    benchmark::DoNotOptimize(lib.road_map.size());
  }
}
BENCHMARK(BM_RoadMapOf200Hooks)->Unit(benchmark::kMicrosecond);

void BM_IsVideoReadyOver1000Views(benchmark::State& state) {
  home();
  auto& lib = lib_ads_v2::load();
  lib.autoinit(false);
  Json doc = {{"a", "pomsi"},
              {"s", {{"windows", {{{"p", "admob"}, {"pid", "rv"}, {"pr", 1}, {"ty", "rewarded_video"},
                                   {"shop_video", {{"shows_per_day", 5000}, {"shows_per_hour", 5000}}}}}}}}};
  lib.settings = doc;
  lib.validate_settings(lib.settings);
  lib.parse_settings();
  // The ready state is set by hand, after parse_settings has built the road map whose "video"
  // entry is changed here.
  lib.initialized = true;
  lib.can_serve_ads = std::map<std::string, bool>{{"video", true}};
  lib.providers_data["admob"].initialized = true;
  lib.road_map["video"].counter = 1;
  Json history = Json::array();
  const std::int64_t now = lib_ads_v2::now();
  // Newest first and 60 seconds apart: the last entry is 59940 seconds old, about 16.7 hours, so
  // the whole history falls within one day.
  for (int i = 0; i < 1000; ++i) history.push_back(now - i * 60);  // the last 1000 minutes
  lib.data = {{"shop_video", history}};
  for (auto _ : state) {
    auto a = lib.is_video_ready(std::string("shop_video"));
    benchmark::DoNotOptimize(a.ok);
  }
}
BENCHMARK(BM_IsVideoReadyOver1000Views)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
