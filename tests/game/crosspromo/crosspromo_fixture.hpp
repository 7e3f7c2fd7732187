#pragma once
// The creatives over a stepped clock: a fresh home, the loopback server as
// the cross-promotion server, the wall clock following the frame clock from
// a fixed epoch second, and the analytics and bus events recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/promotions/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/net/net.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace crosspromo_test {

using Json = nlohmann::json;
namespace xp = lib_crosspromo_icon;

inline constexpr std::int64_t kEpoch = 1'700'000'000;

class CrosspromoCase : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  std::unique_ptr<test_support::LoopbackServer> server;
  std::int64_t offset = 0;  // seconds the wall clock runs ahead of the frame clock
  std::string base;         // the server's address, for creative pictures

  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("crosspromo");
    platform::log::set_echo(false);
    reset_globals();
    server = std::make_unique<test_support::LoopbackServer>();
    base = "http://" + server->host();
    settings::load({{"targetPlatform", "play"},
                    {"sku", "org.pomsi.game"},
                    {"kestroEnterprise", true},
                    {"showAds", true},
                    {"show_crosspromo_icon", true},
                    {"network_mode", "http://"},
                    {"crosspromo_host", server->host()},
                    {"debug", false}});
    h = std::make_unique<test_support::Harness>();
    platform::display::set_base_dir(platform::display::BaseDir::Caches,
                                    platform::fs::root(platform::fs::Folder::Caches).string());
    globals().now_seconds = [this] {
      return kEpoch + offset + static_cast<std::int64_t>(globals().run_time_ms() / 1000);
    };
    globals().session = Json::object();
    lib_installed_apps::reset();
    xp::reset();
    parental_gate::reset();
    for (const char* e : {"analytics_event", "on_crosspromo_open"}) h->record(e);
  }
  void TearDown() override {
    xp::reset();
    parental_gate::reset();
    lib_installed_apps::reset();
    h.reset();
    server.reset();
    reset_globals();
    home.reset();
  }

  Json creative(const std::string& app, int position, const Json& extra = Json::object()) {
    return test_support::creative(base, app, position, extra);
  }
  Json answer(std::initializer_list<Json> creatives) {
    return {{"assets_data", Json(std::vector<Json>(creatives))}, {"control_data", {{"v", 1}}}};
  }
  void installed(const Json& packages) { platform::plugins::crosspromo().configure({{"installed", packages}}); }
  // Frames and network answers until the picture chain and the list request
  // have settled.
  void settle(int rounds = 40) {
    for (int i = 0; i < rounds; ++i) {
      h->advance(150);
      platform::net::pump_until_idle(40);
    }
  }
  // The first start of the module: the list request and its pictures.
  void first_start(const Json& served) {
    test_support::serve_creatives(*server, served);
    xp::init();
    h->advance(5000);
    settle();
  }
  bool cached(const std::string& name) {
    return platform::fs::exists(std::string("crosspromo_icon/") + name, platform::fs::Folder::Caches);
  }
  int requests(const std::string& path) { return server->count(path); }
  std::vector<std::string> analytics(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : h->events("analytics_event"))
      if (e.value("log_name", "") == name) out.push_back(e.value("log_params", Json::object()).dump());
    return out;
  }
  std::vector<std::string> visible_skus() {
    std::vector<std::string> out;
    for (const auto& c : xp::visible_assets()) out.push_back(c.value("app_sku", ""));
    return out;
  }
};

}  // namespace crosspromo_test
