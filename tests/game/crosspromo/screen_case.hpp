#pragma once
// What the cross-promotion screens' cases share: a fresh home, the loopback
// server as the cross-promotion server, the wall clock following the frame
// clock from a fixed second (plus `offset`), a clean log and the events a
// case names recorded. A screen's case gives its settings (asked once the
// server is up) and resets its own modules around each case.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/net/net.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace crosspromo_screens {

using Json = nlohmann::json;

inline constexpr std::int64_t kEpoch = 1'700'000'000;

class ScreenCase : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  std::unique_ptr<test_support::LoopbackServer> server;
  std::int64_t offset = 0;  // seconds the wall clock runs ahead of the frame clock
  bool gl = false;          // a drawing harness, for cases that read pixels

  virtual std::string home_name() const = 0;
  virtual Json settings_json() const = 0;
  virtual std::vector<std::string> recorded() const = 0;
  virtual void reset_modules() {}

  void SetUp() override {
    home = std::make_unique<test_support::TempHome>(home_name());
    platform::log::set_echo(false);
    platform::log::clear();
    reset_globals();
    server = std::make_unique<test_support::LoopbackServer>();
    settings::load(settings_json());
    h = std::make_unique<test_support::Harness>(gl);
    platform::display::set_base_dir(platform::display::BaseDir::Caches,
                                    platform::fs::root(platform::fs::Folder::Caches).string());
    globals().now_seconds = [this] {
      return kEpoch + offset + static_cast<std::int64_t>(globals().run_time_ms() / 1000);
    };
    globals().session = Json::object();
    lib_installed_apps::reset();
    reset_modules();
    parental_gate::reset();
    for (const auto& e : recorded()) h->record(e);
  }
  void TearDown() override {
    reset_modules();
    parental_gate::reset();
    lib_installed_apps::reset();
    h.reset();
    server.reset();
    reset_globals();
    home.reset();
  }

  // Frames and network answers until the request and picture chains have settled.
  void settle(int rounds = 40) {
    for (int i = 0; i < rounds; ++i) {
      h->advance(150);
      platform::net::pump_until_idle(40);
    }
  }
  void installed(const Json& packages) { platform::plugins::crosspromo().configure({{"installed", packages}}); }
  // The parameters of each analytics event of that name.
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (const auto& e : h->events("analytics_event"))
      if (e.value("log_name", "") == name) out.push_back(e.value("log_params", Json::object()));
    return out;
  }
};

}  // namespace crosspromo_screens
