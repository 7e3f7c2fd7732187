/*
 * Gives each test a complete house-ad run of its own: a temporary home, a loopback server that
 * plays the house-ad server, a harness with a stepped clock, and a newly installed adapter whose
 * endpoint setting points at that server. A test scripts answers on `house`, calls started() and
 * then a load, and reads the outcome from the recorded bus events or from the requests the server
 * received. Clock and network are moved by settle(), so an answer is not there until it has run. A
 * changed setting reaches the values the adapter fixes at load only through fresh_module().
 */
#pragma once
// The house-ad adapter over a stepped clock: a fresh home, the loopback
// server as the house-ad server, the adapter made fresh for each test, and
// the bus events it raises recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_contract.hpp"
#include "game/lib_ads/lib_ads_mirtal.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/net/net.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/house_ad_server.hpp"
#include "tests/support/temp_home.hpp"

namespace mirtal_test {

using Json = nlohmann::json;
namespace xp = lib_ads_mirtal;
using test_support::Answer;

class MirtalCase : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  std::unique_ptr<test_support::LoopbackServer> server;
  std::unique_ptr<test_support::HouseAdServer> house;
  Json build = {{"targetPlatform", "play"},   {"sku", "org.pomsi.game"}, {"app_version", "1.165"},
                {"kestroEnterprise", true},    {"network_mode", "http://"}, {"orientation", "landscape"},
                {"debug", true}};

  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("mirtal");
    platform::log::set_echo(false);
    reset_globals();
    server = std::make_unique<test_support::LoopbackServer>();
    house = std::make_unique<test_support::HouseAdServer>(*server);
    // The address is known once the server exists, so it is added here and not in the initialiser.
    // It stays in `build`, which lets a test call settings::load(build) again to drop its own
    // switches and keep the endpoint.
    build["crosspromo_endpoint_server"] = "http://" + server->host();
    settings::load(build);
    h = std::make_unique<test_support::Harness>();
    platform::display::set_base_dir(platform::display::BaseDir::Caches,
                                    platform::fs::root(platform::fs::Folder::Caches).string());
    globals().session = Json::object();
    lib_ads_utils::reset();
    lib_installed_apps::reset();
    platform::plugins::crosspromo().reset();
    parental_gate::reset();
    fresh_module();
    for (const char* e : {"MirtalAdsEvent", "interstitial_event", "video_event", "lib_ads_event", "analytics_event"})
      h->record(e);
  }
  // Takes things down in dependency order: the adapter and the modules first, while the harness
  // and the server still exist, then `house` before the server it was built on, and the temporary
  // home last.
  void TearDown() override {
    xp::reset();
    lib_ads_contract::reset_modules();
    parental_gate::reset();
    lib_installed_apps::reset();
    lib_ads_utils::reset();
    h.reset();
    house.reset();
    server.reset();
    reset_globals();
    home.reset();
  }

  // A new run's module: the values it fixes at load are read now.
  std::shared_ptr<xp::Adapter> fresh_module() {
    xp::reset();
    lib_ads_contract::reset_modules();
    xp::install();
    xp::set_video_player_loader(nullptr);
    return xp::module();
  }
  xp::Adapter& mod() { return *xp::module(); }
  // A started adapter whose referrer ping has been answered.
  xp::Adapter& started(const Json& pid = "house-1") {
    auto& a = mod();
    a.init({{"pid", pid}});
    settle();
    return a;
  }
  // Frames and network answers until the request chain has settled.
  void settle(int rounds = 12) {
    // One pass would not do, because an answer can start the next request: the creative leads to
    // its template, and then to its pictures. Twelve rounds move the clock by 600 ms.
    for (int i = 0; i < rounds; ++i) {
      h->advance(50);
      platform::net::pump_until_idle(40);
    }
  }
  void load_interstitial(const Json& hook = {{"pid", "house-1"}}) {
    mod().load_interstitial(hook);
    settle();
  }
  const std::vector<Json>& events(const std::string& name) { return h->events(name); }
  // The statuses of "MirtalAdsEvent", in order.
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const auto& e : events("MirtalAdsEvent")) out.push_back(e.value("status", ""));
    return out;
  }
  // Returns a copy, which stays valid when later events make the list grow. A null Json means that
  // no such event was recorded.
  Json last(const std::string& name) {
    const auto& e = events(name);
    return e.empty() ? Json() : e.back();
  }
  bool cached(const std::string& name) {
    return platform::fs::exists(std::string("xpcache/") + name, platform::fs::Folder::Caches);
  }
};

}  // namespace mirtal_test
