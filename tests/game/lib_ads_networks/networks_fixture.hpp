#pragma once
// A fresh settings table, plugin stand-ins and adapter modules over a
// stepped clock; the normalized ad events and the analytics events are
// recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/ad_plugins.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/nativeutils.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace networks_test {

using Json = nlohmann::json;
using platform::plugins::AdPlugin;

// The last two names are recorded for tests to read but left out of normalized_count(), which
// counts ad answers only.
inline const char* kNormalized[] = {"interstitial_event", "video_event", "banner_event", "panel_event", "native_ad_event",
                                    "analytics_event", "info_event"};

class NetworksCase : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  Json build = {{"targetPlatform", "play"}, {"kestroEnterprise", true}, {"app_version", "1.0"},
                {"more_games_app_id", "pomsi"}, {"debug", true}, {"mintegral_app_key", "00112233445566778899aabbccddeeff"},
                {"inmobi_account_id", "9f3b6c21d84e4a7f8e05b2c1a6d7e390"},
                {"appodeal_test_key", "e1f2a3b4c5d60718293a4b5c6d7e8f90a1b2c3d4e5f60718"}, {"fyber_test_pid", "58213"},
                {"fyber_test_sid", "3c5e7a9b1d2f4e6a8c0b2d4f6a8e0c2b"}, {"startapp_test_app_id", "204517938"}};
  // Read once, when SetUp() builds the harness, so a derived fixture has to change it before
  // calling NetworksCase::SetUp().
  bool gl = false;

  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("lib-ads-networks");
    platform::log::set_echo(false);
    platform::log::clear();
    reset_globals();
    // The settings must be in place before lib_ads_utils::load() runs below; store() repeats that
    // load for the same reason.
    settings::load(build);
    h = std::make_unique<test_support::Harness>(gl);
    platform::plugins::reset_ad_plugins();
    lib_ads_contract::reset_modules();
    lib_ads_adapter::reset_registry();
    lib_ads_utils::reset();
    lib_ads_utils::load();
    platform::plugins::nativeutils().reset();
    platform::plugins::analytics().clear();
    for (const char* e : kNormalized) h->record(e);
  }
  void TearDown() override {
    // The temporary home was made first and goes last, so it still exists while everything else is
    // torn down.
    lib_ads_v2::reset();
    lib_ads_contract::reset_modules();
    lib_ads_adapter::reset_registry();
    platform::plugins::reset_ad_plugins();
    lib_ads_utils::reset();
    h.reset();
    reset_globals();
    home.reset();
  }
  // Settings as a module reads them when it loads; the Android plugins
  // usable or not (this machine is no phone, so tests say).
  void store(const std::string& target, bool android_plugins) {
    settings::set("targetPlatform", target);
    lib_ads_utils::load();
    // Set after load(), so the caller's choice stands whatever load() put there.
    lib_ads_utils::use_android_plugins = android_plugins;
  }
  template <class T, class... Args>
  std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
  }
  AdPlugin* plugin(const std::string& network) { return platform::plugins::ad_plugin("plugin.mirtal.lib_ads." + network); }
  // Every network's placements fill at once.
  void filling(const std::string& network, const Json& extra = Json::object()) {
    Json script = {{"load", "loaded"}, {"load_ms", 0}, {"show_ms", 200}};
    // Keys in extra replace the defaults, so {"load_ms", 50} turns the immediate answer into one
    // after 50 ms.
    for (auto& [k, v] : extra.items()) script[k] = v;
    plugin(network)->configure({{"placements", {{"*", script}}}});
  }
  void native(const std::string& event, const Json& fields) {
    Json e = fields;
    // Written last, so it wins over a "name" already in fields.
    e["name"] = event;
    platform::input::bus().dispatch(event, e);
  }
  const std::vector<Json>& events(const std::string& name) { return h->events(name); }
  std::size_t normalized_count() {
    std::size_t n = 0;
    for (const char* e : {"interstitial_event", "video_event", "banner_event", "panel_event", "native_ad_event"})
      n += h->events(e).size();
    return n;
  }
  // The status log's lines ("action" of a record of that category).
  bool logged(const std::string& category, const std::string& action) {
    // Matches serialized text, so action must be directly followed by category; nlohmann's sorted
    // keys put them in that order.
    return platform::log::contains("\"action\":\"" + action + "\",\"category\":\"" + category + "\"");
  }
  std::vector<std::string> ops(AdPlugin* p) {
    std::vector<std::string> out;
    for (const auto& c : p->calls()) out.push_back(c.op);
    return out;
  }
};

}  // namespace networks_test
