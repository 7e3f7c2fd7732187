// The settings download against the loopback server: what is asked, which
// answers are kept, and that the game goes on whatever comes back.
#include <string>

#include "platform/net/net.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

using namespace lib_ads_test;

// Points the library's settings host at a server of the test's own, so the real request and
// parsing code runs without leaving the machine.
class Download : public AdsCase {
 protected:
  std::unique_ptr<test_support::LoopbackServer> server;
  void SetUp() override {
    AdsCase::SetUp();
    // Started after the base SetUp, which loads the settings afresh and would wipe the host and
    // network mode set below.
    server = std::make_unique<test_support::LoopbackServer>();
    set("network_mode", "http://");
    set("lib_ads_settings_host", server->host());
  }
  void TearDown() override {
    server.reset();
    AdsCase::TearDown();
  }
  // Runs one whole start. Automatic start is turned off so that the timeout can be changed between
  // `load` and `init`, and the network is then pumped until the request has been answered or given
  // up.
  lib_ads_v2::Layer& download(const test_support::Answer& answer, double timeout_ms = 15000) {
    server->route("/ads/get_settings_v3.php", answer);
    auto& lib = lib_ads_v2::load();
    lib.autoinit(false);
    lib.C.SETTINGS_TIMEOUT = timeout_ms;
    lib.init();
    platform::net::pump_until_idle(400);
    return lib;
  }
  // Gives the `info` of the latest start-up event, or its `result` when it has no `info`, and an
  // empty string when no event came.
  std::string last_info() {
    const auto& e = events("lib_ads_v2_event");
    return e.empty() ? "" : e.back().value("info", e.back().value("result", ""));
  }
};

// The unit id "from-server" tells a downloaded document apart from the build's default settings.
const Json kValid = document({hook("admob", "rewarded_video", 1, {{"pid", "from-server"}})}, {{"uh", 24}});

TEST_F(Download, TheRequestCarriesItsKeysAndAValidAnswerIsKept) {
  auto& lib = download({200, kValid.dump()});
  const auto req = server->requests();
  ASSERT_EQ(req.size(), 1u);
  // `rfind` with position 0 matches only at the start, so this fixes the order of the leading
  // parameters and leaves the value of `app_version_string` open.
  EXPECT_EQ(req[0].rfind("GET /ads/get_settings_v3.php?app=pomsi&store=windows&version=1&app_version=1.0&app_version_string=", 0), 0u)
      << req[0];
  EXPECT_NE(req[0].find("&as=0 HTTP/1.1"), std::string::npos) << req[0];
  auto file = utils::loadTable("lib_ads_settings.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["s"]["windows"][0]["pid"], "from-server");
  EXPECT_EQ(lib.settings["s"]["windows"][0]["pid"], "from-server");
  EXPECT_TRUE(lib.data["last_update"].is_number());
  EXPECT_EQ(last_info(), "initialized");
  // The next start within `uh` asks nothing.
  lib_ads_v2::reset();
  // The library is reset but the home folder stays, so the saved update time is found again and
  // the request count remains 1.
  download({200, kValid.dump()});
  EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(Download, AnswersThatAreNotValidSettingsLeaveTheFileAlone) {
  // The brackets balance, so only the depth of the nesting makes this answer unusable.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  struct Case {
    const char* what;
    test_support::Answer answer;
    // A 200 answer with unusable content, or a 304, still stamps the update time. An error status
    // or an oversized body does not, even when, as with the 500 and 404 here, the body is a valid
    // document.
    bool restarts_interval;  // last_update is stamped
  } cases[] = {
      {"numeric a", {200, document(Json::array(), {{"a", 7}}).dump()}, true},
      {"no store list", {200, R"({"a": "pomsi", "s": {"play": []}})"}, true},
      {"hook without pr", {200, document({{{"p", "admob"}, {"pid", "x"}, {"ty", "banner"}}}).dump()}, true},
      {"not JSON", {200, "<html>busy</html>", "text/html"}, true},
      {"empty", {200, ""}, true},
      {"not modified", {304, ""}, true},
      {"server error", {500, kValid.dump()}, false},
      {"not found", {404, kValid.dump()}, false},
      {"5 MB", {200, "{\"a\": \"" + std::string(5u << 20, 'x') + "\"}"}, false},
      {"100,000 deep", {200, deep}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Run by hand to give each case an empty home and a new server. SetUp comes last, so the
    // framework's own TearDown still finds a complete fixture.
    TearDown();
    SetUp();
    auto& lib = download(c.answer);
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_FALSE(utils::fileExists("lib_ads_settings.json"));
    EXPECT_EQ(lib.data.contains("last_update"), c.restarts_interval);
    EXPECT_EQ(last_info(), "initialized") << "the build's default settings apply";
    EXPECT_EQ(lib.settings["s"]["windows"].size(), 9u);
  }
}

TEST_F(Download, ASlowOrDroppedAnswerIsANetworkError) {
  // The dropped case loses the connection and the held one outlasts the 300 ms timeout. Both leave
  // no file and no update time, and the start still completes with the default settings.
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop);
    TearDown();
    SetUp();
    test_support::Answer a{200, kValid.dump()};
    if (drop) a.drop = true;
    else server->hold("/ads/get_settings_v3.php");  // answered only once the server stops
    auto& lib = download(a, 300);
    EXPECT_FALSE(utils::fileExists("lib_ads_settings.json"));
    EXPECT_FALSE(lib.data.contains("last_update"));
    EXPECT_EQ(last_info(), "initialized");
  }
}

// Plain HTTP is accepted for the loopback host in the other tests; with a public host the start
// completes on the defaults and stamps no update time.
TEST_F(Download, PlainHttpToAPublicHostIsNeverSent) {
  set("lib_ads_settings_host", "ads.example.com");
  auto& lib = download({200, kValid.dump()});
  EXPECT_TRUE(server->requests().empty());
  EXPECT_FALSE(lib.data.contains("last_update"));
  EXPECT_EQ(last_info(), "initialized");
}

// The id is cleared before the library loads. The start then ends in "invalid_settings" and not
// "initialized", and later requests for an ad are answered with "not_ready".
TEST_F(Download, WithoutAStoreOrAppIdNothingIsSentAndTheStartUpHearsIt) {
  set("more_games_app_id", nullptr);
  auto& lib = download({200, kValid.dump()});
  EXPECT_TRUE(server->requests().empty());
  EXPECT_EQ(last_info(), "invalid_settings");
  EXPECT_EQ(lib.check_can_serve("video").reason, "not_ready");
}

}  // namespace
