/*
 * Drives the remote configuration client and the ad layer through the fixture's stepped clock and
 * event recorder. The configuration tests get their answers from a loopback HTTP server whose
 * status and body are plain fields: a test sets them, runs a fetch, then reads the settings store
 * and the newest recorded remote_config_event. The server's handler also notes the query it
 * received, so the request can be checked as well as the reply. The ad tests need no server; they
 * load the layer, advance the clock and compare the recorded lib_ads_v2_event entries.
 */
#include "services_fixture.hpp"


#include <stdexcept>
#include <thread>

#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/services/lib_remote_config.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/device/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/net.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

// --- remote configuration ----------------------------------------------------

class RemoteConfigTest : public ServicesTest {
 protected:
  std::unique_ptr<test_support::LoopbackServer> server;
  long status = 200;
  std::string body;
  std::string last_query;

  // The base set-up goes first because h comes from it. The route captures this and reads status
  // and body when a request arrives, so a test may change them between fetches without registering
  // the route again.
  void SetUp() override {
    ServicesTest::SetUp();
    server = std::make_unique<test_support::LoopbackServer>();
    server->route("/c/mirtal_rc.php", [this](const httplib::Request& req) {
      last_query.clear();
      // httplib keeps the parameters in a multimap ordered by key, so the joined text is sorted
      // whatever their order in the URL.
      for (const auto& [k, v] : req.params) last_query += k + "=" + v + ";";
      return test_support::Answer{static_cast<int>(status), body};
    });
    settings::set("network_mode", "http://");
    settings::set("remote_config_host", server->host());
    h->record("remote_config_event");
  }
  void TearDown() override {
    // The handler captures this, so the server stops before the rest of the fixture is taken down.
    server.reset();
    ServicesTest::TearDown();
  }

  // Runs one whole request. The local config object has to live until the pump has delivered the
  // answer, and loading() is checked on both sides of that. Returning the newest event lets a loop
  // of fetches see each answer in turn.
  const Json& fetch() {
    auto c = lib_remote_config::new_config();
    c->get_config();
    EXPECT_TRUE(c->loading());
    EXPECT_TRUE(platform::net::pump_until_idle(200));
    EXPECT_FALSE(c->loading());
    EXPECT_FALSE(h->events("remote_config_event").empty());
    return h->events("remote_config_event").back();
  }
};

TEST_F(RemoteConfigTest, AnAnswerSetsTheMappedSettingsAndForcedDefaults) {
  settings::set("exit_shop_show_delay", 7);  // set before: a forced default does not replace it
  settings::set("show_crosspromo_icon", true);
  // Short reply keys land in longer setting names: rd 1 turns rateDialog on and mg "0" turns
  // more_mirtal_games off, so numbers and text are both read.
  body = R"({"success": true, "rd": 1, "mg": "0", "t": 1700000000})";
  const Json& e = fetch();
  EXPECT_EQ(e["status"], "refresh");
  EXPECT_EQ(e["response"]["t"], 1700000000);
  EXPECT_EQ(*settings::get("rateDialog"), true);
  EXPECT_EQ(*settings::get("more_mirtal_games"), false);
  // The reply has no xp key, so the value set beforehand stays. exit_shop_max_per_hour was not set
  // here and takes its forced default, 99.
  EXPECT_EQ(*settings::get("show_crosspromo_icon"), true);
  EXPECT_EQ(*settings::get("exit_shop_max_per_hour"), 99);
  EXPECT_EQ(*settings::get("exit_shop_interstitial_cnt"), 0);
  EXPECT_EQ(*settings::get("exit_shop_show_delay"), 7);
  // The event repeats the resulting settings, including those that came from a default or were
  // kept.
  EXPECT_EQ(e["rateDialog"], true);
  EXPECT_EQ(e["exit_shop_max_per_hour"], 99);
  EXPECT_EQ(e["exit_shop_show_delay"], 7);
  EXPECT_EQ(last_query, "a=pomsi;as=0;b=" + platform::device::build().engine_build +
                            ";s=windows;v=1.165;vs=" + platform::device::build().app_version + ";");
}

TEST_F(RemoteConfigTest, ValuesThatDoNotFitFallBack) {
  // This setting takes the place of the fallback 99, so the unreadable es_ph "abc" gives 12.
  settings::set("exit_shop_max_per_hour_default_value", 12);
  body = R"({"success": 1, "xp": true, "es_ph": "abc", "es_i": "3", "es_x": "x"})";
  fetch();
  EXPECT_EQ(*settings::get("show_crosspromo_icon"), false);  // only "1" is on
  EXPECT_EQ(*settings::get("exit_shop_max_per_hour"), 12);
  // The text "3" reads as a number and is used; "x" does not and becomes 0.
  EXPECT_EQ(*settings::get("exit_shop_interstitial_cnt"), 3);
  EXPECT_EQ(*settings::get("exit_shop_crosspromo_cnt"), 0);
  // A negative number falls back like a text would.
  body = R"({"success": 1, "es_ph": -4, "es_i": "-1"})";
  fetch();
  EXPECT_EQ(*settings::get("exit_shop_max_per_hour"), 12);
  // The first fetch stored 3 here. A bad value resets it to the fallback and does not keep the
  // earlier good one.
  EXPECT_EQ(*settings::get("exit_shop_interstitial_cnt"), 0);
}

TEST_F(RemoteConfigTest, FailedAnswersRaiseErrorsAndLeaveTheSettings) {
  struct Case {
    long status;
    const char* body;
    const char* info;
  };
  // The 500 row has a body that would succeed with status 200, so the status alone must stop it.
  for (const Case& c : {Case{500, R"({"success":true,"rd":1})", "bad response code: 500"},
                        Case{200, "not json", "unsuccessful config response"},
                        // A 304 is accepted, but HTTP carries no body with it: nothing to apply.
                        Case{304, R"({"success":true,"rd":1})", "unsuccessful config response"},
                        Case{200, R"({"success":false,"rd":1})", "unsuccessful config response"},
                        Case{200, R"({"rd":1})", "unsuccessful config response"},
                        Case{200, R"([1,2])", "unsuccessful config response"}}) {
    SCOPED_TRACE(c.body);
    status = c.status;
    body = c.body;
    const Json& e = fetch();
    EXPECT_EQ(e["status"], "error");
    EXPECT_EQ(e["info"], c.info);
    // Several bodies carry rd 1; applying any of them would have created this setting.
    EXPECT_EQ(settings::get("rateDialog"), nullptr);
  }
}

TEST_F(RemoteConfigTest, ExcludedRowsAreNeitherAppliedNorReported) {
  auto c = lib_remote_config::new_config();
  // One row would be filled from the reply and the other from its forced default, so the list is
  // checked against both sources.
  c->exclude_settings = {"rateDialog", "exit_shop_max_per_hour"};
  c->parse_config({{"success", true}, {"rd", 1}});
  const Json& e = h->events("remote_config_event").back();
  EXPECT_EQ(settings::get("rateDialog"), nullptr);
  EXPECT_EQ(settings::get("exit_shop_max_per_hour"), nullptr);
  EXPECT_FALSE(e.contains("rateDialog"));
  EXPECT_FALSE(e.contains("exit_shop_max_per_hour"));
  c->parse_config("text");
  EXPECT_EQ(h->events("remote_config_event").back()["info"], "parse_config: bad config data");
}

TEST_F(RemoteConfigTest, WithoutAHostNothingIsSent) {
  settings::set("remote_config_host", "");
  auto c = lib_remote_config::new_config();
  // The error is raised inside get_config itself: nothing is pumped before the checks.
  c->get_config();
  EXPECT_FALSE(c->loading());
  EXPECT_EQ(h->events("remote_config_event").back()["status"], "error");
}

TEST_F(RemoteConfigTest, ModeAndAgeInTheRequest) {
  auto c = lib_remote_config::new_config();
  c->set_mode("local");
  EXPECT_EQ(c->mode, "remote");  // debug off
  settings::set("debug", true);
  c->set_mode("local");
  EXPECT_EQ(c->mode, "local");
  c->set_mode("remote");
  globals().session = {{"coppa", false}};
  // The flag is inverted in the query: coppa false sends as=1 and coppa true sends as=0.
  EXPECT_NE(c->get_url().find("&as=1"), std::string::npos);
  globals().session = {{"coppa", true}};
  EXPECT_NE(c->get_url().find("&as=0"), std::string::npos);
}

TEST_F(RemoteConfigTest, PlainHttpOnlyToThisMachineAndTheQueryIsEncoded) {
  settings::set("more_games_app_id", "pomsi kids&co");
  settings::set("debug", true);
  // Each row holds mode, configured scheme, host and expected start of the URL. The host decides
  // the scheme: loopback hosts get http even when https is configured, as in the last row, and
  // others get https even when http is. 127.evil.example only begins like a loopback address, so
  // it counts as remote.
  for (const auto& [mode, scheme, host, want] : std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"remote", "http://", "127.0.0.1:8080", "http://127.0.0.1:8080/"},
           {"remote", "http://", "localhost", "http://localhost/"},
           {"remote", "http://", "[::1]:81", "http://[::1]:81/"},
           {"remote", "http://", "config.example", "https://config.example/"},
           {"remote", "http://", "127.evil.example", "https://127.evil.example/"},
           {"remote", "ftp://", "config.example", "https://config.example/"},
           {"local", "https://", "192.168.1.5", "https://192.168.1.5/"},
           {"local", "https://", "127.0.0.1", "http://127.0.0.1/"}}) {
    settings::set("network_mode", scheme);
    settings::set(mode == "local" ? "remote_config_local_host" : "remote_config_host", host);
    auto c = lib_remote_config::new_config();
    c->set_mode(mode);
    const std::string url = c->get_url();
    // Searching backwards from position 0 can match only at the start, so 0 means the URL begins
    // with want.
    EXPECT_EQ(url.rfind(want, 0), 0u) << mode << " " << scheme << host << ": " << url;
    EXPECT_NE(url.find("?a=pomsi%20kids%26co&s=windows&v=1.165&"), std::string::npos) << url;
  }
}

TEST_F(RemoteConfigTest, TheDeveloperPanelFetchesAndSwitchesTheMode) {
  body = R"({"success": 1, "rd": 1})";
  auto panel = lib_remote_config::test(100, 50);
  platform::display::stage().root().insert(panel);
  EXPECT_EQ(panel->x, 100);
  ASSERT_TRUE(h->tap("get_config_button"));
  EXPECT_TRUE(platform::net::pump_until_idle(200));
  h->frames(2);
  ASSERT_FALSE(h->events("remote_config_event").empty());
  EXPECT_EQ(h->events("remote_config_event").back()["status"], "refresh");
  // Local only with debug on.
  auto label = [&] {
    // Looks the text up again on each call, so it is found even if the panel replaced the object.
    // With no match the result is empty and the comparison fails.
    for (const auto& c : panel->children())
      if (auto t = std::dynamic_pointer_cast<platform::display::Text>(c); t && t->text().rfind("Mode", 0) == 0)
        return t->text();
    return std::string();
  };
  EXPECT_EQ(label(), "Mode: remote");
  ASSERT_TRUE(h->tap("mode_button"));
  EXPECT_EQ(label(), "Mode: remote");
  settings::set("debug", true);
  ASSERT_TRUE(h->tap("mode_button"));
  EXPECT_EQ(label(), "Mode: local");
  panel->remove_self();
}

TEST_F(RemoteConfigTest, ADestroyedRequestNeverAnswers) {
  body = R"({"success": true})";
  {
    // Leaving this block drops the config while its request is still open. The body would succeed,
    // so an event could only come from a callback that outlived its object.
    auto c = lib_remote_config::new_config();
    c->get_config();
  }
  platform::net::pump_until_idle(50);
  EXPECT_TRUE(h->events("remote_config_event").empty());
}

// --- ad layer -------------------------------------------------------------------

TEST_F(ServicesTest, TheAdLayerStartsItselfAfterASecondAndReportsAdsDisabled) {
  h->record("lib_ads_v2_event");
  auto& ads = lib_ads_v2::load();
  // 980 ms is short of the one-second start; 980 + 40 = 1020 ms is past it.
  h->advance(980);
  EXPECT_TRUE(h->events("lib_ads_v2_event").empty());
  h->advance(40);
  ASSERT_EQ(h->events("lib_ads_v2_event").size(), 1u);
  EXPECT_EQ(h->events("lib_ads_v2_event")[0],
            (Json{{"name", "lib_ads_v2_event"}, {"phase", "init"}, {"result", "ads_disabled"}, {"info", "ads_disabled"}}));
  EXPECT_FALSE(ads.ad_unit_enabled("video"));
  EXPECT_FALSE(ads.is_banner_shown);
}

TEST_F(ServicesTest, AutoinitCancelsAndReschedulesTheStart) {
  h->record("lib_ads_v2_event");
  auto& ads = lib_ads_v2::load();
  // Drops the start that load() scheduled, so three seconds pass without an event.
  ads.autoinit(false);
  h->advance(3000);
  EXPECT_TRUE(h->events("lib_ads_v2_event").empty());
  ads.autoinit(true, 200);
  h->advance(220);
  ASSERT_EQ(h->events("lib_ads_v2_event").size(), 1u);
  // Each init now gets one check further: with showAds on the simulator stops it, and off the
  // simulator the lack of a provider mode does.
  settings::set("showAds", true);
  globals().is_simulator = [] { return true; };
  ads.init();
  EXPECT_EQ(h->events("lib_ads_v2_event")[1]["info"], "is_simulator");
  globals().is_simulator = [] { return false; };
  ads.init();
  EXPECT_EQ(h->events("lib_ads_v2_event")[2]["info"], "no_provider_mode");
}

TEST_F(ServicesTest, MinimumTimeBetweenAdsTakesOnlyPositiveNumbers) {
  auto& ads = lib_ads_v2::load();
  ads.set_min_time_between_ads(40);
  // Zero and negative values are ignored, not clamped, so the earlier 40 stays.
  ads.set_min_time_between_ads(0);
  ads.set_min_time_between_ads(-3);
  EXPECT_DOUBLE_EQ(ads.C.MIN_TIME_BETWEEN_ADS, 40);
}

}  // namespace
