/*
 * Prepares the promotion code for a test and drives it from outside. A test normally sets the
 * parameters with on(), routes the data and images with serve(), then calls make_ready(), which
 * alternates readiness checks with rounds of network pumping and frame steps until the download is
 * in. The globals, the promotion modules and the deep links are process-wide state, so they are
 * reset both before and after a test. What the code reports is read back through analytics() and
 * requests().
 */
#pragma once
// The promotions over a stepped clock: a fresh home, the loopback server as
// the promotion server, the wall clock following the frame clock from a
// fixed local noon, and the analytics events recorded.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/promotions/lib_promo.hpp"
#include "game/promotions/promo_birthday.hpp"
#include "game/services/lib_deeplink.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/net/net.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace promo_test {

using Json = nlohmann::json;

// Seconds since the epoch of a local date and time.
inline std::int64_t local_time(int year, int month, int day, int hour = 12, int minute = 0) {
  // tm counts years from 1900 and months from 0, so 2024 and March become 124 and 2. The -1 lets
  // mktime work out daylight saving for that date; a fixed 0 could shift summer times by an hour.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// A promotion's data with one image, the three texts of the built-in layout
// and whatever `extra` adds or replaces.
inline Json promo_data(const std::string& name, const Json& extra = Json::object()) {
  Json d = {{"event_name", name},
            {"texts",
             {{"title", {{"English", "Spring party"}, {"German", "Frühlingsfest"}}},
              {"event_info", {{"English", "Come and play"}}},
              {"event_ends", {{"English", "Ends %s"}, {"German", "Bis %s"}}}}},
            {"images", {{"promo_image", {{"image", "promo_image.png"}, {"width", 480}, {"height", 270}}}}}};
  // Replacement is by top-level key, not a deep merge: an `extra` with "images" drops promo_image
  // unless it lists it again.
  for (auto& [k, v] : extra.items()) d[k] = v;
  return d;
}

class PromoCase : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  std::unique_ptr<test_support::LoopbackServer> server;
  std::int64_t start_time = local_time(2024, 3, 1);
  std::int64_t offset = 0;  // seconds added to the wall clock
  // Read once, when SetUp builds the harness; a derived fixture must set it before calling this
  // SetUp.
  bool gl = false;

  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("promo");
    platform::log::set_echo(false);
    platform::log::clear();
    reset_globals();
    reset_startup_globals();
    server = std::make_unique<test_support::LoopbackServer>();
    // The server has to be running by now, since its host goes into the settings.
    settings::load({{"network_mode", "http://"}, {"promo_host", server->host()}, {"debug", true}});
    h = std::make_unique<test_support::Harness>(gl);
    platform::display::set_base_dir(platform::display::BaseDir::Caches,
                                    platform::fs::root(platform::fs::Folder::Caches).string());
    // Reads start_time and offset at every call, so a test can move the date midway by assigning
    // either. Frame time counts in whole seconds: 1999 ms adds 1.
    globals().now_seconds = [this] {
      return start_time + offset + static_cast<std::int64_t>(globals().run_time_ms() / 1000);
    };
    globals().session = Json::object();
    lib_promo::reset();
    promotions::promo_birthday::reset();
    lib_deeplink::reset();
    h->record("analytics_event");
  }
  // The modules are reset while the harness and the server still exist, and the home directory
  // goes last.
  void TearDown() override {
    lib_promo::reset();
    promotions::promo_birthday::reset();
    lib_deeplink::reset();
    h.reset();
    server.reset();
    reset_startup_globals();
    reset_globals();
    home.reset();
  }

  // Replaces the whole parameter object, so a later on() keeps nothing of an earlier one, not even
  // its end_date.
  void params(const Json& p) { globals().mirtal_settings["promo_params"] = p; }
  Json on(const std::string& name, const Json& extra = Json::object()) {
    Json p = {{"enabled", true}, {"promo_name", name}};
    for (auto& [k, v] : extra.items()) p[k] = v;
    params(p);
    return p;
  }
  // "/promo/<name>/promo_data.json" answers the data, and each of its images a PNG.
  void serve(const std::string& name, const Json& data) {
    server->route("/promo/" + name + "/promo_data.json", test_support::Answer{200, data.dump()});
    static const std::string png = test_support::png_bytes(48, 27, 60, 160, 90);
    // A named copy, because items() only refers to its object and a temporary from value() would
    // be gone before the loop ran.
    const Json images = data.value("images", Json::object());
    for (const auto& [id, el] : images.items())
      if (el.is_object() && el.contains("image") && el["image"].is_string())
        server->route("/promo/" + name + "/" + el["image"].get<std::string>(),
                      test_support::Answer{200, png, "image/png"});
  }
  void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
      platform::net::pump_until_idle(40);
      h->advance(20);
    }
  }
  // One attempt through download_promo; its result.
  Json attempt(bool force = false) {
    // The callback may answer at once or during a later round. After 100 rounds without an answer
    // the expectation fails and a null Json is returned.
    Json out;
    bool answered = false;
    lib_promo::download_promo(
        [&](bool, const Json& r) {
          out = r;
          answered = true;
        },
        force);
    for (int i = 0; i < 100 && !answered; ++i) settle(1);
    EXPECT_TRUE(answered);
    return out;
  }
  // ensure_promo_data until the data is ready (or the attempt failed).
  bool make_ready() {
    for (int i = 0; i < 50; ++i) {
      if (lib_promo::ensure_promo_data()) return true;
      settle(2);
    }
    return false;
  }
  bool cached(const std::string& path) { return platform::fs::exists(path, platform::fs::Folder::Caches); }
  std::vector<std::string> requests() { return server->requests(); }
  // Keeps the order of recording, so [0] is the oldest event of that name and back() the newest.
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (const auto& e : h->events("analytics_event"))
      if (e.value("log_name", "") == name) out.push_back(e.value("log_params", Json::object()));
    return out;
  }
};

}  // namespace promo_test
