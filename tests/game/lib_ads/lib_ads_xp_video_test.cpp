// The house video player over its plugin stand-in: the start and its states,
// the loads and shows with every phase, the failures, the test answers and
// the test panel.
#include <algorithm>
#include <fstream>

#include "game/_tmp/lib_ads_test.hpp"
#include "game/lib_ads/lib_ads_xp_video.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/plugins/xp_video.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/json.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

using namespace lib_ads_test;
namespace xpv = lib_ads_xp_video;
using platform::plugins::XpVideo;

XpVideo& plugin() { return platform::plugins::xp_video(); }

class XpVideoCase : public AdsCase {
 protected:
  std::vector<Json> events;  // what the client listener heard
  xpv::PanelHost adapter_host;  // what the game wired, put back afterwards

  // Done in the constructor so that the platform is already chosen when SetUp runs.
  XpVideoCase() { build["targetPlatform"] = "itunes"; }
  void SetUp() override {
    AdsCase::SetUp();
    // Comes after the base SetUp so that it has the last word. As a device, the player can use the
    // plugin without a script file in Documents.
    globals().is_simulator = [] { return false; };
    plugin().reset();
    xpv::reset();
    parental_gate::reset();
    // The game's wiring has to be saved before the host is emptied, or TearDown would have nothing
    // to put back.
    adapter_host = xpv::panel_host();
    xpv::panel_host() = {};  // the panel over the player alone
  }
  void TearDown() override {
    // Everything is restored before the base TearDown, which comes last just as the base SetUp
    // came first.
    xpv::panel_host() = adapter_host;
    plugin().reset();
    xpv::reset();
    parental_gate::reset();
    ads_test_scene::reset();
    AdsCase::TearDown();
  }
  // The listener writes into this fixture through its this pointer, so it must not be called once
  // the test is over.
  xpv::Listener client() {
    return [this](const Json& e) { events.push_back(e); };
  }
  // A started player (the plugin's default start succeeds after 100 ms).
  void started() {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and its later checks may fail as well.
    ASSERT_TRUE(xpv::init(client(), {}).success);
    h->advance(150);
    ASSERT_TRUE(xpv::ready_for_loads());
  }
  // An event without a phase gives an empty entry, which keeps the list as long as the events.
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.value("phase", ""));
    return out;
  }
  // Searches from the newest event back and answers null if there is none. The pointer leads into
  // the events vector, so it is no longer valid once another event arrives or the list is cleared.
  const Json* last(const std::string& phase) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->value("phase", "") == phase) return &*it;
    return nullptr;
  }
  int count(const std::string& phase) const {
    const auto p = phases();
    return static_cast<int>(std::count(p.begin(), p.end(), phase));
  }
  // Parses the text a load would be given. The result is dereferenced unchecked, so a test answer
  // must be valid JSON.
  Json answer(const std::string& type, const std::string& scenario = "ok") {
    return *platform::text::parse_json(xpv::test_response(type, scenario));
  }
};

// Where the plugin cannot exist, every operation answers its refusal and
// nothing reaches a plugin.
TEST_F(XpVideoCase, WithoutThePluginEveryOperationRefuses) {
  struct Case {
    const char* what;
    Json build_changes;
    bool simulator;
  };
  const Case cases[] = {
      {"not an enterprise build", {{"kestroEnterprise", false}}, false},
      {"a store without native plugins", {{"targetPlatform", "windows"}}, false},
      {"the simulator without the stand-in's file", Json::object(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& [k, v] : c.build_changes.items()) settings::set(k, v);
    // Captured by value: the function stays installed after this pass and must not refer to the
    // loop's own data.
    const bool sim = c.simulator;
    globals().is_simulator = [sim] { return sim; };
    // Both resets follow the changes, so the player's first look at the plugin happens under this
    // case's settings.
    xpv::reset();
    plugin().reset();
    EXPECT_FALSE(xpv::available());
    EXPECT_FALSE(xpv::plugin_version());
    EXPECT_EQ(xpv::init(client(), {}).reason, "plugin_not_available");
    EXPECT_FALSE(xpv::state().initialized);
    // The refusals differ on purpose: a load looks at the start first and says not_initialized,
    // while a show says no_plugin.
    EXPECT_EQ(xpv::load("interstitial", "{}", false, "", "").reason, "not_initialized");
    EXPECT_EQ(xpv::show("interstitial").reason, "no_plugin");
    EXPECT_EQ(xpv::set_cta_defaults().reason, "no_plugin");
    EXPECT_FALSE(xpv::clear_cache());
    EXPECT_FALSE(xpv::is_ready("interstitial"));
    EXPECT_TRUE(plugin().calls().empty());
    // Brings the build settings back, so that the next case differs from a working build in its
    // own change alone.
    settings::load(build);
  }
}

// The adapter fills the panel host at start-up, before the settings are
// read: that must not decide the plugin's load.
TEST_F(XpVideoCase, FillingThePanelHostDoesNotLoadTheModule) {
  // With empty settings the plugin can't be found. If touching the panel host looked for it now
  // and kept the answer, available() would still be false after the real settings are loaded.
  settings::load(Json::object());
  xpv::panel_host().version = [] { return std::string("1.24"); };
  settings::load(build);
  EXPECT_TRUE(xpv::available());
}

TEST_F(XpVideoCase, TheSimulatorPlaysTheStandInWhenItsFileIsThere) {
  globals().is_simulator = [] { return true; };
  ASSERT_TRUE(platform::fs::write_file("xp_video.json", platform::fs::Folder::Documents, R"({"version": "9.1"})"));
  EXPECT_TRUE(xpv::available());
  EXPECT_EQ(xpv::plugin_version(), "9.1");
}

// A file that does not read: one warning line, the default answers, the file
// left as it was.
TEST_F(XpVideoCase, ACorruptStandInFileKeepsTheDefaultsAndIsKeptAside) {
  platform::log::set_print_debug(true);
  // Cut off after a comma, so it doesn't parse. Had any of it been used, the start would fail,
  // which is why the successful start below proves that the defaults are in force.
  const std::string corrupt = "{\"init\": \"failed\",";
  ASSERT_TRUE(platform::fs::write_file("xp_video.json", platform::fs::Folder::Documents, corrupt));
  EXPECT_TRUE(xpv::available());
  EXPECT_TRUE(platform::log::contains("unreadable file xp_video.json kept aside as xp_video.json.unreadable-"));
  started();  // the default start succeeds, unlike what the broken file meant to say
  // The kept file's name ends in a part that varies, so it is looked up by its beginning.
  std::string aside;
  for (const auto& name : platform::fs::list("", platform::fs::Folder::Documents))
    if (name.rfind("xp_video.json.unreadable-", 0) == 0) aside = name;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(platform::fs::read_file(aside, platform::fs::Folder::Documents), corrupt) << "kept byte for byte";
}

// The start has three states: pending while init_success is unset, then true or false once the
// plugin reports. initialized is already true while it is pending, so loads have to look at
// ready_for_loads() as well.
TEST_F(XpVideoCase, TheStartGoesFromPendingToReadyAndTheOptionsReachThePlugin) {
  // These settings are read when init builds the plugin's options, so they must be set before it.
  settings::set("debug", true);
  settings::set("xp_video_stats", true);
  settings::set("xp_video_rewarded_skip_after_s", 7);
  const xpv::Result r = xpv::init(client(), {.parental_gate = true, .inline_install = true});
  EXPECT_TRUE(r.success);
  EXPECT_TRUE(xpv::state().initialized);
  EXPECT_FALSE(xpv::state().init_success.has_value());
  EXPECT_EQ(xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "").reason, "not_initialized")
      << "no load before the plugin reports its start";
  h->advance(150);
  EXPECT_EQ(xpv::state().init_success, true);
  EXPECT_TRUE(xpv::ready_for_loads());
  EXPECT_EQ(phases(), std::vector<std::string>{"onInitSuccess"});

  // The options are checked as the plugin got them, not as they were passed, since some come from
  // the caller and others from the settings.
  const auto inits = plugin().find("init");
  ASSERT_EQ(inits.size(), 1u);
  const Json& o = inits[0].args;
  EXPECT_EQ(o["inline_install"], true);
  EXPECT_EQ(o["inline_campaign"], "xpv");
  EXPECT_EQ(o["stats_overlay"], true);
  EXPECT_EQ(o["debug"], true);
  EXPECT_EQ(o["rewarded_skip_after_s"], 7);
  EXPECT_FALSE(o.contains("interstitial_skip_after_s")) << "an unset skip time stays absent";
}

// The plugin opens the store by itself on some clicks, so it asks the gate
// exactly when the game's own gate is on, whatever the caller passed.
TEST_F(XpVideoCase, ThePluginsParentalGateIsTheGatesOwnSwitch) {
  for (bool gate_on : {true, false}) {
    SCOPED_TRACE(gate_on);
    plugin().reset();
    xpv::reset();
    parental_gate::reset();
    settings::set("parental_gate", gate_on);
    // The caller passes the opposite of the setting, so the value that reaches the plugin shows
    // which of the two was used.
    xpv::init(client(), {.parental_gate = !gate_on});
    EXPECT_EQ(plugin().find("init").at(0).args["parental_gate"], gate_on);
    // The later switch follows the same rule: the plugin is called, but with the state of the gate
    // and not with the argument.
    xpv::set_parental_gate(!gate_on);
    EXPECT_EQ(plugin().find("set_parental_gate").at(0).args["on"], gate_on);
  }
}

// A repeated init must not start the plugin twice. It answers success at once and replaces the
// listener, so the load made afterwards is heard by the second client alone.
TEST_F(XpVideoCase, ASecondInitAnswersAtOnceAndItsListenerBecomesTheClient) {
  started();
  std::vector<Json> second;
  EXPECT_TRUE(xpv::init([&second](const Json& e) { second.push_back(e); }, {}).success);
  EXPECT_EQ(plugin().find("init").size(), 1u);
  ASSERT_TRUE(xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "").success);
  // 600 ms covers the start, the download and the end of a default load, which the panel test
  // below measures at 0.30 s.
  h->advance(600);
  EXPECT_EQ(events.size(), 1u) << "the first client heard only the start";
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back()["phase"], "onAdLoaded");
}

TEST_F(XpVideoCase, AFailedStartStopsLoadsAndTheNextInitStartsThePluginAgain) {
  // The plugin accepts the start and reports the failure later, so init() itself still returns
  // success and the client hears onInitFailed.
  plugin().configure({{"init", "failed"}, {"init_error", "no_network"}});
  ASSERT_TRUE(xpv::init(client(), {}).success);
  h->advance(150);
  EXPECT_EQ(xpv::state().init_success, false);
  // initialized falls back to false. Otherwise the next init would be taken for a repeat, answer
  // at once and never reach the plugin.
  EXPECT_FALSE(xpv::state().initialized);
  EXPECT_FALSE(xpv::ready_for_loads());
  ASSERT_NE(last("onInitFailed"), nullptr);
  EXPECT_EQ((*last("onInitFailed"))["error"], "no_network");

  // An empty script brings back the default answers, with which a start succeeds.
  plugin().configure(Json::object());
  EXPECT_TRUE(xpv::init(client(), {}).success);
  EXPECT_EQ(plugin().find("init").size(), 2u);
  h->advance(150);
  EXPECT_TRUE(xpv::ready_for_loads());
}

// Unlike a failed start, a refusal is the return value of init() itself. No report follows, so
// init_success stays unset and doesn't become false.
TEST_F(XpVideoCase, AnImmediateRefusalLeavesThePlayerNotStarted) {
  plugin().configure({{"init", "refuse"}, {"init_reason", "bad_options"}});
  const xpv::Result r = xpv::init(client(), {});
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.reason, "bad_options");
  EXPECT_FALSE(xpv::state().initialized);
  EXPECT_FALSE(xpv::state().init_success.has_value());
}

// Only an answer of exactly true is ready.
TEST_F(XpVideoCase, ReadinessIsOnlyAnExactTrue) {
  started();
  // Null, text, a number and false: a plain truth test would let some of these through, and the
  // game would then offer a video that isn't there.
  for (const Json& answer : {Json(), Json("true"), Json(1), Json(false)}) {
    plugin().configure({{"ready", answer}});
    EXPECT_FALSE(xpv::is_ready("interstitial")) << answer.dump();
  }
  plugin().configure({{"ready", true}});
  // Nothing has been loaded in this test, so the yes can come only from the plugin's answer. The
  // player keeps no readiness of its own.
  EXPECT_TRUE(xpv::is_ready("interstitial"));
}

// The fields each phase carries, as the plugin's table gives them.
TEST_F(XpVideoCase, AVideoPlaysThroughEveryPhaseWithTheFieldsOfItsTable) {
  // The fields are a minimum: an event may carry more than its row lists, but a phase missing from
  // the table fails the test.
  const std::map<std::string, std::vector<std::string>> table = {
      {"onInitSuccess", {}},
      {"onAdLoadProgress", {"ad_type", "stage", "elapsed_ms"}},
      {"onAdLoaded", {"ad_type"}},
      {"onAdDisplayed", {"ad_type", "notified"}},
      {"onAdClicked", {"ad_type", "store_opened", "notified", "sku", "url", "creative_id"}},
      {"onAdProgress", {"ad_type", "quartile"}},
      {"onAdRewarded", {"ad_type", "notified"}},
      {"onAdClosed", {"ad_type", "rewarded"}},
  };
  started();
  ASSERT_TRUE(xpv::load("rewarded", xpv::test_response("rewarded"), true, "https://x.example/n?rid=1", "tok").success);
  h->advance(600);
  EXPECT_TRUE(xpv::is_ready("rewarded"));
  EXPECT_FALSE(xpv::is_ready("interstitial"));
  ASSERT_TRUE(xpv::show("rewarded").success);
  h->frames(2);
  ASSERT_TRUE(plugin().showing());
  EXPECT_FALSE(xpv::is_ready("rewarded")) << "a video plays once";
  // Tapped in the first moments of the video, which puts the click before the first quartile in
  // the order checked below.
  plugin().tap_video();
  // The test video lasts 20 s, so after 20500 ms it has ended and its end card is up. The card
  // stays until it is closed by hand.
  h->advance(20500);
  ASSERT_TRUE(plugin().on_end_card());
  plugin().tap_close();
  EXPECT_FALSE(plugin().showing());

  // The start and the load phases are filtered out here. The load stages are compared by
  // themselves at the end.
  std::vector<std::string> after_load;
  for (const auto& p : phases())
    if (p != "onInitSuccess" && p != "onAdLoadProgress" && p != "onAdLoaded") after_load.push_back(p);
  // The order is part of the contract: the reward comes after the last quartile and before the
  // close, so a client may settle the reward when it hears onAdClosed.
  EXPECT_EQ(after_load, (std::vector<std::string>{"onAdDisplayed", "onAdClicked", "onAdProgress", "onAdProgress", "onAdProgress",
                                                  "onAdProgress", "onAdRewarded", "onAdClosed"}));
  std::vector<int> quartiles;
  for (const auto& e : events)
    if (e["phase"] == "onAdProgress") quartiles.push_back(e["quartile"].get<int>());
  // The quartiles are percentages, each reported once and in rising order.
  EXPECT_EQ(quartiles, (std::vector<int>{25, 50, 75, 100}));
  EXPECT_EQ((*last("onAdClosed"))["rewarded"], true);
  EXPECT_EQ((*last("onAdClicked"))["creative_id"], 9002);
  for (const auto& e : events) {
    const std::string phase = e["phase"];
    ASSERT_TRUE(table.count(phase)) << phase;
    for (const auto& f : table.at(phase)) EXPECT_TRUE(e.contains(f)) << phase << " lacks " << f;
  }
  std::vector<std::string> stages;
  for (const auto& e : events)
    if (e["phase"] == "onAdLoadProgress") stages.push_back(e["stage"]);
  EXPECT_EQ(stages, (std::vector<std::string>{"json", "download", "download", "done"}));
}

// The back key belongs to the player while its video is on screen, and to
// the game again once it closes or fails to show.
TEST_F(XpVideoCase, TheBackKeyIsBlockedWhileAVideoIsOnScreen) {
  started();
  // A reference to the game's own flag, so each check reads its present value.
  auto& blocked = startup_globals().KEY_EVENT_BLOCKED;
  for (const char* show : {"play", "fail"}) {
    SCOPED_TRACE(show);
    plugin().configure({{"show", show}});
    xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "");
    h->advance(600);
    // A skip time of 0 offers the skip button from the start, so the playing case can be closed
    // straight away.
    ASSERT_TRUE(xpv::show("interstitial", 0).success);
    h->frames(2);
    // By now the video is either on screen, with the key blocked, or has failed to show, and the
    // key must already be free.
    EXPECT_EQ(static_cast<bool>(blocked), std::string(show) == "play");
    // Only the playing case has something to close. After that both cases must end with the key
    // released.
    if (plugin().showing()) { ASSERT_TRUE(h->tap("xp_video_skip")); }
    EXPECT_FALSE(blocked);
  }
}

TEST_F(XpVideoCase, TheSecondLoadOfAVideoComesFromTheCache) {
  started();
  for (int i = 0; i < 2; ++i) {
    xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "");
    h->advance(600);
  }
  std::vector<std::string> stages;
  for (const auto& e : events)
    if (e["phase"] == "onAdLoadProgress") stages.push_back(e["stage"]);
  // The first load goes through the download twice. The second finds the file and reports
  // video_cache in its place.
  EXPECT_EQ(stages, (std::vector<std::string>{"json", "download", "download", "done", "json", "video_cache", "done"}));
  EXPECT_TRUE(xpv::clear_cache());
  xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "");
  h->advance(600);
  EXPECT_EQ(events.back()["phase"], "onAdLoaded");
  // Counted from the end, a fresh load closes with download, done and onAdLoaded, so the third
  // last event tells a download from a cache hit.
  EXPECT_EQ(events[events.size() - 3]["stage"], "download") << "downloaded again after the cache was cleared";
}

// Each way a load fails reaches the client as onAdFailedToLoad with its reason.
TEST_F(XpVideoCase, EachLoadFailureReachesTheClient) {
  // A failure is caused either by the scenario, which shapes the answer handed to load(), or by
  // the script, which tells the plugin what to do with a good answer.
  struct Case {
    const char* what;
    Json script;
    const char* scenario;
    const char* error;
  };
  const Case cases[] = {
      {"a digest no file has", Json::object(), "bad_sha", "sha256_mismatch"},
      {"an answer past its time", Json::object(), "expired", "expired"},
      {"no fill", Json::object(), "nofill", "no_fill"},
      {"a failed download", {{"load", "failed"}, {"load_error", "http_404"}}, "ok", "http_404"},
      {"a bad digest by script", {{"load", "bad_digest"}}, "ok", "sha256_mismatch"},
      {"an expiry by script", {{"load", "expired"}}, "ok", "expired"},
      {"a file of another digest", {{"files", {{"https://xpv.pomsi.example.org/test/media/landscape.mp4", std::string(64, 'a')}}}}, "ok",
       "sha256_mismatch"},
  };
  started();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plugin().configure(c.script);
    // Cleared for each case, so last() can't find a failure left by the one before.
    events.clear();
    // The load itself is accepted in every case. The reason comes later, through the listener.
    ASSERT_TRUE(xpv::load("interstitial", xpv::test_response("interstitial", c.scenario), true, "", "").success);
    h->advance(600);
    ASSERT_NE(last("onAdFailedToLoad"), nullptr);
    EXPECT_EQ((*last("onAdFailedToLoad"))["error"], c.error);
    EXPECT_EQ(last("onAdLoaded"), nullptr);
    EXPECT_FALSE(xpv::is_ready("interstitial"));
  }
  // A refusal is different: it is returned by load() at once, with the plugin's own reason.
  plugin().configure({{"load", "refuse"}, {"load_reason", "busy"}});
  const xpv::Result r = xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "");
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.reason, "busy");
}

// A streamed video is never held as a whole file, so its answer has no digest, and the absence
// must not count as a mismatch.
TEST_F(XpVideoCase, AStreamLoadsWithoutADigest) {
  started();
  const Json a = answer("interstitial", "stream");
  EXPECT_EQ(a["video"]["mode"], "stream");
  EXPECT_FALSE(a["video"].contains("sha256"));
  xpv::load("interstitial", a.dump(), true, "", "");
  h->advance(600);
  EXPECT_TRUE(xpv::is_ready("interstitial"));
}

TEST_F(XpVideoCase, DisplayFailuresAndRefusedShows) {
  started();
  EXPECT_EQ(xpv::show("interstitial").reason, "not_ready") << "the wrapper leaves readiness to the plugin";
  xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "");
  h->advance(600);
  // Scripted after the load, so the video is ready and only the show goes wrong.
  plugin().configure({{"show", "fail"}, {"show_error", "surface_lost"}});
  // Success means that the plugin took the request. The failure follows as an event, and
  // onAdDisplayed must not come with it.
  EXPECT_TRUE(xpv::show("interstitial").success);
  h->frames(2);
  ASSERT_NE(last("onAdFailedToDisplay"), nullptr);
  EXPECT_EQ((*last("onAdFailedToDisplay"))["error"], "surface_lost");
  EXPECT_FALSE(plugin().showing());
  EXPECT_EQ(last("onAdDisplayed"), nullptr);
}

// A skip before the end closes at once, without the reward; skipping is
// offered only after the skip time, and never with -1.
TEST_F(XpVideoCase, SkippingClosesEarlyWithoutTheReward) {
  started();
  struct Case {
    std::optional<double> skip;
    double wait_ms;
    bool skippable;
  };
  // The waits stay under the 20 s of the video. With a skip time of 10 s there is no button at
  // 5000 ms and there is one at 10100 ms; with -1 or no value a rewarded video has none even at
  // 15000 ms.
  const Case cases[] = {{0.0, 100, true}, {10.0, 5000, false}, {10.0, 10100, true}, {-1.0, 15000, false}, {std::nullopt, 15000, false}};
  for (const auto& c : cases) {
    // 99 is merely the label of the case without a skip time.
    SCOPED_TRACE(c.skip ? *c.skip : 99);
    events.clear();
    xpv::load("rewarded", xpv::test_response("rewarded"), true, "", "");
    h->advance(600);
    ASSERT_TRUE(xpv::show("rewarded", c.skip).success);
    h->advance(c.wait_ms);
    EXPECT_EQ(h->find("xp_video_skip") != nullptr, c.skippable);
    if (c.skippable) {
      ASSERT_TRUE(h->tap("xp_video_skip"));
      EXPECT_FALSE(plugin().showing());
      ASSERT_NE(last("onAdClosed"), nullptr);
      EXPECT_EQ((*last("onAdClosed"))["rewarded"], false);
      EXPECT_EQ(last("onAdRewarded"), nullptr);
    } else {
      // Whether 5 or 15 s have gone by, 20 more take the video past its end. Closing the end card
      // then gives the reward.
      h->advance(20000);
      plugin().tap_close();
      EXPECT_EQ((*last("onAdClosed"))["rewarded"], true);
    }
  }
}

TEST_F(XpVideoCase, AClickSaysWhetherThePluginOpenedTheStore) {
  for (bool store : {false, true}) {
    SCOPED_TRACE(store);
    plugin().reset();
    xpv::reset();
    events.clear();
    // Scripted after the resets, which would wipe it, and before the player is started again.
    plugin().configure({{"store_opened", store}});
    started();
    xpv::load("interstitial", xpv::test_response("interstitial"), true, "", "");
    h->advance(600);
    xpv::show("interstitial");
    // 21 s is past the 20 s video, so the button tapped next is the one on the end card.
    h->advance(21000);
    ASSERT_TRUE(h->tap("xp_video_cta"));
    const Json* click = last("onAdClicked");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ((*click)["store_opened"], store);
    EXPECT_EQ((*click)["sku"], "org.example.pomsi.bakery");
    EXPECT_EQ((*click)["url"], "https://apps.apple.com/app/id1000000017");
    // The store must be opened by the plugin exactly when the click says so. Otherwise the client
    // would open it a second time, or not at all.
    EXPECT_EQ(plugin().find("open_store").size(), store ? 1u : 0u);
    EXPECT_TRUE(plugin().showing()) << "the end card stays after a click";
  }
}

// The click token and the notify address are identifiers: they reach the
// plugin, but no record, journal or debug line shows them.
TEST_F(XpVideoCase, TheClickTokenIsNeverLoggedOrRecorded) {
  // Debug output is switched on so that the lines most likely to show an identifier are really
  // written.
  settings::set("debug", true);
  platform::log::set_print_debug(true);
  started();
  const std::string token = "VG9rZW4tb2YtdGhlLWFkdmVydGlzaW5nLWlk";
  // The token is passed twice, once inside the notify address and once by itself, since both must
  // be kept out.
  ASSERT_TRUE(xpv::load("interstitial", xpv::test_response("interstitial"), true, "https://h.example/x?aaid=" + token, token).success);
  h->advance(600);
  EXPECT_EQ(plugin().find("load").at(0).args.dump().find(token), std::string::npos);
  EXPECT_FALSE(platform::log::contains(token));
  // The journal has to exist first; without that check, a missing file would count as a journal
  // free of the token.
  const auto journal = platform::fs::read_file(XpVideo::kJournal, platform::fs::Folder::Documents);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->find(token), std::string::npos);
}

TEST_F(XpVideoCase, OptionalPluginOperationsThatAreMissingAreSkipped) {
  // Plays an older plugin that lacks three operations. The player must still start, and treat each
  // of them as optional.
  plugin().configure({{"missing", {"get_version", "set_inline_install", "set_cta_defaults"}}});
  started();
  EXPECT_FALSE(xpv::plugin_version());
  // This one returns nothing, so the missing operation is passed over in silence, while
  // set_cta_defaults below can say not_supported.
  xpv::set_inline_install(true);
  EXPECT_TRUE(plugin().find("set_inline_install").empty());
  EXPECT_EQ(xpv::set_cta_defaults({{"button_text", "Go"}}).reason, "not_supported");
  plugin().configure(Json::object());
  EXPECT_TRUE(xpv::set_cta_defaults().success);
  EXPECT_EQ(plugin().find("set_cta_defaults").at(0).args, Json::object()) << "absent parameters go as an empty table";
}

TEST_F(XpVideoCase, TestAnswersFollowTheirScenario) {
  // Taken once and compared with times the answers work out themselves, so the test relies on the
  // clock standing still in between.
  const std::int64_t now = globals().now_seconds();
  const Json ok = answer("interstitial");
  EXPECT_EQ(ok["success"], true);
  EXPECT_EQ(ok["format"], "video");
  // The id is made of the ad type, the scenario and the time, so a test answer can be recognised
  // wherever it turns up.
  EXPECT_EQ(ok["request_id"], "test-interstitial-ok-" + std::to_string(now));
  // A good answer lives for a day, 86400 s. The expired one below lies 60 s in the past.
  EXPECT_EQ(ok["expires_at"], now + 86400);
  EXPECT_EQ(ok["creative_id"], 9001);
  EXPECT_EQ(ok["store_id"], "1000000017") << "the itunes store";
  EXPECT_EQ(ok["video"]["mode"], "download");
  EXPECT_EQ(ok["video"]["duration_s"], 20);
  EXPECT_EQ(ok["video"]["sha256"].get<std::string>().size(), 64u);
  EXPECT_EQ(ok["video"]["width"], 1920) << "the 480 x 320 screen is landscape";
  EXPECT_EQ(ok["endcard"]["image"], "https://xpv.pomsi.example.org/test/media/endcard_landscape.jpg");
  EXPECT_EQ(ok["endcard"]["duration_s"], 0);
  // Fields for the look are left out unless they were chosen, so the plugin's own defaults apply.
  EXPECT_FALSE(ok.contains("close_x"));
  EXPECT_FALSE(ok.contains("ad_sticker_x"));

  EXPECT_EQ(answer("interstitial", "expired")["expires_at"], now - 60);
  EXPECT_EQ(answer("interstitial", "bad_sha")["video"]["sha256"], std::string(64, '0'));
  EXPECT_EQ(answer("rewarded")["creative_id"], 9002);
  const Json nofill = answer("rewarded", "nofill");
  // Compared as a whole object, so an answer without an ad can't carry a video or a store address
  // by mistake.
  EXPECT_EQ(nofill, (Json{{"success", false}, {"reason", "capped"}, {"info", "capped"}, {"request_id", "test-rewarded-nofill-" + std::to_string(now)}}));
  // An empty scenario is read as ok, in the id as well.
  EXPECT_EQ(answer("interstitial", "")["request_id"], "test-interstitial-ok-" + std::to_string(now));

  // The platform decides the store fields: on Google Play there is no store_id, and the address
  // leads to the package. The assets address replaces the default base, and the file name is added
  // to it.
  settings::set("targetPlatform", "play");
  settings::set("xp_video_test_assets_url", "https://own.example/v/");
  const Json play = answer("interstitial");
  EXPECT_FALSE(play.contains("store_id"));
  EXPECT_EQ(play["url"], "https://play.google.com/store/apps/details?id=org.example.pomsi.bakery");
  EXPECT_EQ(play["video"]["url"], "https://own.example/v/landscape.mp4");
}

// Each row sets a look and lists exactly the fields it adds. The label's corner is given by two
// coordinates, of which only the ones are sent: "br" gives x 1 and y 1, "tr" only x, "bl" only y.
TEST_F(XpVideoCase, TheEndCardLookShapesTheNextTestAnswer) {
  struct Case {
    const char* what;
    xpv::TestEndcard look;
    Json endcard;  // the fields expected besides duration_s
    Json top;      // close_x, ad_sticker_x, ad_sticker_y
  };
  const std::string img = "https://xpv.pomsi.example.org/test/media/endcard_landscape.jpg";
  const Case cases[] = {
      {"no image: enabled, without a picture", {.mode = "no_image"}, Json::object(), Json::object()},
      {"disabled", {.mode = "disabled"}, {{"disabled", true}}, Json::object()},
      {"disabled with its button", {.mode = "disabled_cta"}, {{"disabled", true}, {"show_cta", true}}, Json::object()},
      {"bottom right label", {.ad_sticker = "br"}, {{"image", img}}, {{"ad_sticker_x", 1}, {"ad_sticker_y", 1}}},
      {"top right label", {.ad_sticker = "tr"}, {{"image", img}}, {{"ad_sticker_x", 1}}},
      {"bottom left label, close on the left", {.close_x = 0, .ad_sticker = "bl"}, {{"image", img}}, {{"close_x", 0}, {"ad_sticker_y", 1}}},
      {"button look",
       {.button_color = "#2EB82E", .button_text_color = "#FFFFFF", .button_text = "Play", .button_image = "button2_red-hd.png", .cta_x = 0.5, .cta_y = 1},
       {{"image", img},
        {"button_color", "#2EB82E"},
        {"button_text_color", "#FFFFFF"},
        {"button_text", "Play"},
        {"button_image", "https://xpv.pomsi.example.org/test/ui/button2_red-hd.png"},
        {"cta_x", 0.5},
        {"cta_y", 1}},
       Json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole look is replaced, so fields a row doesn't name return to their defaults and
    // nothing is left from the row before.
    xpv::state().test_endcard = c.look;
    Json a = answer("interstitial");
    Json card = a["endcard"];
    card.erase("duration_s");
    EXPECT_EQ(card, c.endcard);
    Json top = Json::object();
    // Only keys that are present are copied, so an unexpected field fails the comparison just as a
    // missing one does. A close_x of 0 is a real choice and must be sent.
    for (const char* k : {"close_x", "ad_sticker_x", "ad_sticker_y"})
      if (a.contains(k)) top[k] = a[k];
    EXPECT_EQ(top, c.top);
  }
}

// The panel over the player alone (no house-ad adapter yet): start, load,
// show, and its lines report what happened.
TEST_F(XpVideoCase, ThePanelStartsLoadsAndShowsAVideo) {
  auto panel = xpv::test(0, 0);
  // The panel has to be on the stage for its buttons to be found by name and tapped.
  platform::display::stage().root().insert(panel);
  // Reads a line of the panel by its name. A missing object, or one that isn't text, gives
  // "(none)", so the comparison fails without a crash.
  auto text = [&](const std::string& name) {
    auto t = std::dynamic_pointer_cast<platform::display::Text>(h->find(name));
    return t ? t->text() : std::string("(none)");
  };
  EXPECT_EQ(text("xp_video_status"), "mirtal (no adapter) / xp_video 1.11 / plugin 2.4.0 / video off");
  EXPECT_EQ(plugin().find("set_cta_defaults").size(), 1u) << "the panel applies no app-wide button look when it opens";
  ASSERT_TRUE(h->tap("xp_video_init"));
  h->advance(150);
  EXPECT_EQ(text("xp_video_status"), "onInitSuccess");
  // Chooses the ad type that the load and show buttons below will use.
  ASSERT_TRUE(h->tap("xp_video_rewarded"));
  ASSERT_TRUE(h->tap("xp_video_load_ok"));
  h->advance(600);
  EXPECT_EQ(text("xp_video_load"), "rewarded loaded in 0.30 s (video 5.00 MB)");
  EXPECT_EQ(text("xp_video_status"), "onAdLoaded rewarded");
  // Recording starts just before the tap, so the single event counted is the one this button
  // raised.
  h->record("info_event");
  ASSERT_TRUE(h->tap("xp_video_is_ready"));
  EXPECT_EQ(text("xp_video_status"), "ready int: false rv: true");
  ASSERT_EQ(h->events("info_event").size(), 1u);
  EXPECT_EQ(h->events("info_event")[0]["rewarded_video_ready"], "true");
  // Tapping a choice moves it to its next value. The skip time goes from default to 0 s, which is
  // then sent with the show and puts the skip button up at once.
  ASSERT_TRUE(h->tap("xp_video_skip_type_default"));  // now "0 s"
  ASSERT_TRUE(h->tap("xp_video_show"));
  h->advance(100);
  ASSERT_TRUE(plugin().showing());
  EXPECT_EQ(plugin().find("show").at(0).args["skip_after_s"], 0);
  ASSERT_TRUE(h->tap("xp_video_skip"));
  EXPECT_EQ(text("xp_video_status"), "onAdClosed rewarded skipped rewarded=false");

  // The button keeps the name of its first value while the value moves on, so tapping top_left
  // selects "tr". The choice goes into the state that shapes the next test answer.
  ASSERT_TRUE(h->tap("xp_video_ad_label_top_left"));
  EXPECT_EQ(text("xp_video_status"), "ad_sticker = tr (next load)");
  EXPECT_EQ(xpv::state().test_endcard.ad_sticker, "tr");
  ASSERT_TRUE(h->tap("xp_video_app_cta_none"));
  EXPECT_EQ(plugin().find("set_cta_defaults").back().args["button_text"], "Get it");
  panel->remove_self();
}

TEST_F(XpVideoCase, TheTestSceneShowsItsPanelsSideBySide) {
  platform::scene::reset();
  ads_test_scene::register_scene();
  // Makes a panel builder for the scene. The rectangle is placed by its centre, so at 75 with a
  // width of 150 it spans 0 to 150 from the panel's own origin.
  auto box = [](const char* name) {
    return [name](float x, float y) {
      auto g = platform::display::new_group(nullptr);
      g->x = x;
      g->y = y;
      platform::display::new_rect(g.get(), 75, 20, 150, 40)->name = name;
      return g;
    };
  };
  // Added twice under one name: the later builder must take the place of the first, so there is
  // one entry in the list and replaced_box is never built.
  ads_test_scene::add_panel("second", box("replaced_box"));
  ads_test_scene::add_panel("second", box("second_box"));
  EXPECT_EQ(ads_test_scene::panel_names(), (std::vector<std::string>{"xp_video", "lib_ads", "mirtal", "second"})) << "one entry per name";
  // The library is created before the scene is entered, so that its panel has something to show.
  lib_ads_v2::load();
  platform::scene::goto_scene(ads_test_scene::kSceneName);
  h->frames(2);
  auto first = h->find("xp_video_panel");
  auto library = h->find("lib_ads_panel");
  auto second = h->find("second");
  ASSERT_TRUE(first && library && second);
  // Panels are set side by side, each starting to the right of the one before, so the order of the
  // names is also the order on screen.
  EXPECT_GT(library->x, first->x + 150);
  EXPECT_GT(second->x, library->x + 75);
  EXPECT_TRUE(h->find("xp_video_init"));
  EXPECT_TRUE(h->find("second_box"));
  EXPECT_FALSE(h->find("replaced_box")) << "a panel of the same name is replaced";
  // Leaves the scene, so that its panels don't stay on the stage for the next test.
  platform::scene::reset();
}

}  // namespace
