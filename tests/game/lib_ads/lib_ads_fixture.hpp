#pragma once
// A fresh ad library over a stepped clock, the simulated network installed
// and the wall clock following the frame clock from a fixed epoch second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/_tmp/simulated_ads.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/nativeutils.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace lib_ads_test {

using Json = nlohmann::json;

inline constexpr std::int64_t kEpoch = 1'700'000'000;

// A settings document for the "windows" store with `hooks` (a list).
inline Json document(const Json& hooks, const Json& extra = Json::object()) {
  Json d = {{"a", "pomsi"}, {"s", {{"windows", hooks}}}, {"h", "change_scene,exit_shop,minigame_finished"}};
  for (auto& [k, v] : extra.items()) d[k] = v;
  return d;
}
inline Json document(std::initializer_list<Json> hooks, const Json& extra = Json::object()) {
  return document(Json(std::vector<Json>(hooks)), extra);
}
inline Json hook(const std::string& p, const std::string& ty, double pr, const Json& extra = Json::object()) {
  Json h = {{"p", p}, {"pid", p + "_" + ty}, {"pr", pr}, {"ty", ty}};
  for (auto& [k, v] : extra.items()) h[k] = v;
  return h;
}

class AdsCase : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  std::int64_t offset = 0;  // seconds the wall clock runs ahead of the frame clock
  Json build = {{"targetPlatform", "windows"}, {"showAds", true}, {"more_games_app_id", "pomsi"},
                {"ads_provider_mode", "config"}, {"app_version", "1.0"}, {"kestroEnterprise", true}};

  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("lib-ads");
    platform::log::set_echo(false);
    reset_globals();
    settings::load(build);
    h = std::make_unique<test_support::Harness>();
    globals().now_seconds = [this] {
      return kEpoch + offset + static_cast<std::int64_t>(globals().run_time_ms() / 1000);
    };
    globals().session = Json::object();
    lib_stats::store().tutorial_mode = false;
    lib_ads::reset();
    lib_ads_v2::reset();
    lib_ads_utils::reset();
    lib_ads_adapter::reset_registry();
    simulated_ads::reset();
    simulated_ads::install();
    platform::plugins::nativeutils().reset();
    platform::plugins::adquality().reset();
    platform::plugins::analytics().clear();
    for (const char* e : {"rewarded_video_event", "interstitialClose", "lib_ads_v2_event", "analytics_event"}) h->record(e);
  }
  void TearDown() override {
    lib_ads_v2::reset();
    simulated_ads::reset();
    lib_ads_adapter::reset_registry();
    lib_ads_utils::reset();
    lib_ads::reset();
    h.reset();
    reset_globals();
    home.reset();
  }

  // Settings set before load (the library reads some when it loads).
  void set(const std::string& key, const Json& value) { settings::set(key, value); }
  // Writes the valid downloaded settings file (no host: no download).
  void settings_file(const Json& doc) { ASSERT_TRUE(utils::saveTable(doc, "lib_ads_settings.json")); }
  // Loads the library and runs its start; `settle_ms` lets the adapter
  // starts and the first preload timers run.
  lib_ads_v2::Layer& start(double settle_ms = 0) {
    auto& lib = lib_ads_v2::load();
    lib.autoinit(false);
    lib.init();
    if (settle_ms > 0) h->advance(settle_ms);
    return lib;
  }
  // A running library over `doc` with every unit servable and loaded as the
  // simulated network answers.
  lib_ads_v2::Layer& running(const Json& doc) {
    settings_file(doc);
    auto& lib = start();
    h->advance(14000);
    return lib;
  }
  const std::vector<Json>& events(const std::string& name) { return h->events(name); }
  std::vector<std::string> analytics_names() {
    std::vector<std::string> out;
    for (const auto& e : h->events("analytics_event"))
      if (e.contains("log_name") && e["log_name"].is_string()) out.push_back(e["log_name"].get<std::string>());
    return out;
  }
  int analytics_count(const std::string& name) {
    int n = 0;
    for (const auto& s : analytics_names()) n += s == name;
    return n;
  }
};

}  // namespace lib_ads_test
