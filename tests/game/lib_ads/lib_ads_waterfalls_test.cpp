// The library's start, the waterfalls, the caps and the unit events, driven
// through the simulated network.
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

#include "game/services/lib_cmp.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/plugins/consent.hpp"

namespace {

using namespace lib_ads_test;

// Base for the tests below: it turns the raw events recorded by the harness into short answers, so
// that a test can compare a list of phases or a count.
class AdLibrary : public AdsCase {
 protected:
  const Json fill = {{"load", "fill"}};
  // An event's "result" stands for it when there is one, and its "phase" otherwise. The default is
  // evaluated in both cases and the event is const, so an event without "phase" breaks this helper
  // even if it has a "result".
  std::vector<Json> phases() {
    std::vector<Json> out;
    for (const auto& e : events("lib_ads_v2_event")) out.push_back(e.value("result", e["phase"]));
    return out;
  }
  // One start raises one pre_init, so a restart shows as this count going up by one. Compare it
  // with a count taken earlier in the same test.
  long pre_inits() {
    auto p = phases();
    return std::count(p.begin(), p.end(), Json("pre_init"));
  }
  // Counts the closing answers the game got with this outcome. "success" is read only once the
  // action matches, so events of other actions may lack it.
  int playback_ended(bool success) {
    int n = 0;
    for (const auto& e : events("rewarded_video_event"))
      n += e["action"] == "playback_ended" && e["success"] == success;
    return n;
  }
};

// A refused start raises exactly one event, whose "info" names the reason, and leaves the library
// uninitialized.
TEST_F(AdLibrary, StartRefusalsRaiseTheirReason) {
  struct Case {
    const char* what;
    Json changes;
    const char* info;
  } cases[] = {{"ads off", {{"showAds", false}}, "ads_disabled"},
               {"no provider mode", {{"ads_provider_mode", nullptr}}, "no_provider_mode"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The library is dropped and the build settings are loaded again before the case's change goes
    // in. Without that, showAds would still be false in the second case and would hide the missing
    // provider mode.
    lib_ads_v2::reset();
    settings::load(build);
    for (auto& [k, v] : c.changes.items()) set(k, v);
    h->events("lib_ads_v2_event");
    // Events of the earlier case are still in the record, so the check is on the growth of the
    // list and not on its size.
    const std::size_t before = events("lib_ads_v2_event").size();
    start();
    // This has to be an ASSERT: it guarantees at least one event, which back() on the next lines
    // needs.
    ASSERT_EQ(events("lib_ads_v2_event").size(), before + 1);
    EXPECT_EQ(events("lib_ads_v2_event").back()["info"], c.info);
    EXPECT_FALSE(lib_ads_v2::get()->initialized);
  }
}

// Both sources of hooks fail here, the settings file and the default behind it. The start still
// completes and initialized is true; what tells the game is the invalid_settings event and the
// not_ready answer.
TEST_F(AdLibrary, InvalidSettingsAreAnnouncedAndNothingIsServed) {
  settings_file(document(Json::array(), {{"a", 12}}));  // ignored: the default applies
  set("more_games_app_id", "another-app");                 // and the default fails too
  // The 20000 ms go well past the first video load, which comes at 5 s with one network, so
  // not_ready can't be put down to a timer that is still running.
  auto& lib = start(20000);
  EXPECT_TRUE(lib.initialized);
  ASSERT_FALSE(events("lib_ads_v2_event").empty());
  EXPECT_EQ(events("lib_ads_v2_event").back()["info"], "invalid_settings");
  EXPECT_EQ(lib.check_can_serve("video").reason, "not_ready");
}

TEST_F(AdLibrary, ConsentIsWaitedForWithoutAnEvent) {
  // The consent provider has not answered yet: ads may not be requested.
  set("lib_ads_wait_consent", true);
  set("show_cmp", true);
  set("cmp_provider", "google_ump");
  platform::plugins::google_ump().reset();
  // The answer is put off by a minute so that consent is still open while start() runs.
  platform::plugins::google_ump().configure({{"answer_ms", 60000}});
  lib_cmp::reset();
  lib_cmp::init({[](const Json&) {}});
  auto& lib = start();
  EXPECT_TRUE(events("lib_ads_v2_event").empty());
  // The start is given up without a word, but this flag stays set: the library will start again by
  // itself on a consent event. It is optional, and unset reads as off.
  EXPECT_TRUE(lib.auto_reinit_mode.value_or(false));
  EXPECT_FALSE(lib.initialized);
  set("lib_ads_wait_consent", false);
  // No second start() is made. With the wait switched off, the consent event alone must bring the
  // library from waiting to initialized.
  platform::input::bus().dispatch("lib_cmp_event", {{"phase", "init"}});
  // front() is the first event recorded in the whole test, so it also confirms that the waiting
  // start left none before it.
  EXPECT_EQ(phases().front(), "pre_init");
  EXPECT_TRUE(lib.initialized);
  // Consent state lives outside the ad library, so it is cleared here to keep a pending answer out
  // of the next test.
  lib_cmp::reset();
  platform::plugins::google_ump().reset();
}

// Three networks start at about 0, 1 and 2 s. The last of them is 2 s behind the first, and the
// first video load is moved back by that spread, from 5 s to 7 s.
TEST_F(AdLibrary, AdaptersStartASecondApartAndTheFirstLoadsWaitForThem) {
  settings_file(document({hook("admob", "rewarded_video", 1), hook("applovin", "rewarded_video", 2),
                          hook("unityads", "interstitial", 1)}));
  auto& lib = start();
  EXPECT_EQ(phases(), (std::vector<Json>{"pre_init", "initialized"}));
  // Clock of this test: 50 ms sees one start, 2050 ms all three, 6850 ms is still short of the 7 s
  // load, and 7150 ms is past it and its answer.
  h->advance(50);
  EXPECT_EQ(simulated_ads::count("init"), 1);
  h->advance(2000);
  EXPECT_EQ(simulated_ads::count("init"), 3);
  // video: 5 s + the 2 s spread.
  h->advance(4800);
  EXPECT_EQ(lib.check_can_serve("video").reason, "not_ready");
  h->advance(300);
  EXPECT_TRUE(lib.check_can_serve("video").ok);
  // A repeated call must skip networks that are already up. The second element of the returned
  // tuple is compared with 0, as nothing was left to start.
  auto again = lib.init_providers();
  EXPECT_EQ(std::get<1>(again), 0) << "every network already started";
}

// Follows one view from the offer to the reward. The fullscreen mode is set by the show call
// itself, while the stored view and the analytics wait for the display, which comes within the
// next 100 ms.
TEST_F(AdLibrary, ARewardedVideoOfferedShownAndRewardedOnce) {
  simulated_ads::configure("admob", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1, {{"cap", 5}})}));
  auto ready = lib.is_video_ready(std::string("shop_video"));
  ASSERT_TRUE(ready.ok) << ready.reason.value_or("");
  lib.show_video(std::string("shop_video"));
  EXPECT_TRUE(lib.fullscreen_adverisment_mode);
  EXPECT_EQ(lib.fullscreen_adverisment_type, "rewarded");
  // The older state object carries the same flag, so code that reads either of the two must see
  // the mode change together.
  EXPECT_TRUE(lib_ads::state().fullscreen_adverisment_mode);
  EXPECT_TRUE(simulated_ads::showing());
  EXPECT_TRUE(lib.get_data("shop_video").is_null()) << "a view counts once it is on screen";
  h->advance(100);
  EXPECT_EQ(lib.get_data("shop_video").size(), 1u);
  // The very first view logs its own event and also reaches the first milestone, ads_displayed_01.
  EXPECT_EQ(analytics_count("rewarded_displayed"), 1);
  EXPECT_EQ(analytics_count("ads_displayed_01"), 1);
  // By 2600 ms the video has ended. The game must have one success and no failure, and both the
  // library and the simulated network must have left fullscreen.
  h->advance(2500);
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  EXPECT_EQ(playback_ended(true), 1);
  EXPECT_EQ(playback_ended(false), 0);
  EXPECT_FALSE(simulated_ads::showing());
}

TEST_F(AdLibrary, EveryWayAVideoEndsAnswersTheGameOnce) {
  struct Case {
    const char* end;
    int success, failure;
  } cases[] = {{"rewarded", 1, 0}, {"aborted", 0, 2}, {"closed", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    // The fixture is rebuilt for each ending, so events and view counts start from nothing.
    // TearDown comes first because the framework has already run SetUp; it will also run the
    // TearDown that matches the last SetUp.
    TearDown();
    SetUp();
    // The end script has to be in place before running(), since the video is loaded there.
    simulated_ads::configure("admob", "video", {{"load", "fill"}, {"end", c.end}});
    auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
    ASSERT_TRUE(lib.is_video_ready(std::string("gift_box_video")).ok);
    lib.show_video(std::string("gift_box_video"));
    h->advance(3000);
    EXPECT_EQ(playback_ended(true), c.success);
    EXPECT_EQ(playback_ended(false), c.failure);
    // Whatever the outcome, the fullscreen mode must be released, or the game would go on
    // believing an ad is on screen.
    EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  }
}

// Walks through the refusals in the order the library meets them: not started, already offered,
// switched off.
TEST_F(AdLibrary, VideoReadinessReasons) {
  // load() creates the library without starting it, which is enough to ask it questions.
  auto& lib = lib_ads_v2::load();
  EXPECT_EQ(lib.is_video_ready(std::string("v")).reason, "not_initialized");
  TearDown();
  SetUp();
  simulated_ads::configure("admob", "video", fill);
  auto& l2 = running(document({hook("admob", "rewarded_video", 1)}));
  EXPECT_TRUE(l2.is_video_ready(std::string("v")).ok);
  // is_video_ready is not a plain query. A yes changes the library's state, and asking again
  // before a show is refused, so callers should ask once per offer and keep the answer.
  EXPECT_EQ(l2.is_video_ready(std::string("v")).reason, "videos_disabled") << "a true answer while rewarded is not forced";
  // The explicit switch is looked at before the state left by the earlier yes, so the reason
  // changes although that state is still there.
  l2.rewarded_videos_disabled = true;
  EXPECT_EQ(l2.is_video_ready(std::string("v")).reason, "rewarded_videos_disabled");
}

// Traces one round on a single network that has no ad: before the timer, while the load is
// pending, after the round has ended, and through two retries.
TEST_F(AdLibrary, VideoBeforeItsFirstTimerCannotBeServedThenNoFillThenTheRoundEnds) {
  settings_file(document({hook("admob", "rewarded_video", 1)}));
  // start(100) leaves the clock at 100 ms, so the next step of 4950 ms lands at 5050 ms, between
  // the request at 5000 ms and its answer at 5100 ms.
  auto& lib = start(100);
  EXPECT_EQ(lib.is_video_ready(std::string("v")).reason, "cant_serve");
  h->advance(4950);  // the first load is asked at 5 s and answers 100 ms later
  EXPECT_EQ(lib.is_video_ready(std::string("v")).reason, "no_fill");
  h->advance(500);  // no fill anywhere: the round ends and the position is empty
  // The trailing 0 is the position: once a round ends without an ad the counter is 0, and no hook
  // sits there.
  EXPECT_EQ(lib.is_video_ready(std::string("v")).reason, "bad_hook_settings_0");
  EXPECT_EQ(simulated_ads::count("load_rewarded_video"), 1);
  h->advance(45000);  // the retry finds the hook still cooling down and ends its round again
  EXPECT_EQ(simulated_ads::count("load_rewarded_video"), 1);
  // The first retry, by about 50 s, made no request because the hook was cooling down. The second,
  // by about 95 s, is past that and asks the network again.
  h->advance(45000);
  EXPECT_EQ(simulated_ads::count("load_rewarded_video"), 2);
}

// Each row gives a cap record and the ages of earlier views. For example, three views 10, 100 and
// 200 minutes old meet shows_per_day 3 and are refused, while a view 1445 minutes old is past the
// 1440 of a day and no longer counts.
TEST_F(AdLibrary, CapsPerHookName) {
  struct Case {
    const char* what;
    Json caps;
    std::vector<int> minutes_ago;
    bool ready;
    // Null where the video is expected to be ready, and then the reason isn't compared.
    const char* reason;
  } cases[] = {
      {"day cap 3 reached", {{"shows_per_day", 3}}, {10, 100, 200}, false, "day_cap_reached"},
      {"an old view is dropped", {{"shows_per_day", 3}}, {10, 100, 24 * 60 + 5}, true, nullptr},
      {"hour cap 1, 30 min ago", {{"shows_per_hour", 1}, {"shows_per_day", 5}}, {30, 300}, false, "hour_cap_reached"},
      {"both reached: hour wins", {{"shows_per_hour", 1}, {"shows_per_day", 2}}, {30, 300}, false, "hour_cap_reached"},
      {"day only", {{"shows_per_day", 3}}, {1, 2}, true, nullptr},
      {"cap 0", {{"shows_per_day", 0}}, {}, false, "hookname_disabled"},
      {"text caps", {{"shows_per_day", "2"}}, {5, 6}, false, "day_cap_reached"},
      {"no cap record", Json(), {1, 2, 3, 4, 5, 6}, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    simulated_ads::configure("admob", "video", fill);
    Json extra = Json::object();
    // The caps go into the hook under the name of the place that asks. A null record leaves the
    // key out altogether, which means no cap, unlike shows_per_day 0, which disables the name.
    if (!c.caps.is_null()) extra["shop_video"] = c.caps;
    auto& lib = running(document({hook("admob", "rewarded_video", 1, extra)}));
    Json history = Json::array();
    // History is a list of times in seconds, so the ages in minutes are multiplied by 60 and taken
    // from the library's own clock.
    for (int m : c.minutes_ago) history.push_back(lib_ads_v2::now() - m * 60);
    // Written after running(), directly into the store that the cap check reads, which saves
    // playing real videos hours apart.
    lib.set_data("shop_video", history);
    auto a = lib.is_video_ready(std::string("shop_video"));
    EXPECT_EQ(a.ok, c.ready);
    if (c.reason) {
      EXPECT_EQ(a.reason, c.reason);
    }
    // The comparison goes through std::string because two char pointers would compare addresses.
    // In this case the outdated view must also be gone from the store: three went in and two are
    // left.
    if (std::string(c.what) == "an old view is dropped") {
      EXPECT_EQ(lib.get_data("shop_video").size(), 2u);
    }
  }
}

// The same cap reached through real views. The hook's own cap of 9 is kept high so that the two
// views per day of shop_video are what stops the third.
TEST_F(AdLibrary, TheDayCapHidesTheVideoAfterItsViews) {
  simulated_ads::configure("admob", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1, {{"cap", 9}, {"shop_video", {{"shows_per_day", 2}}}})}));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(lib.is_video_ready(std::string("shop_video")).ok) << i;
    lib.show_video(std::string("shop_video"));
    h->advance(3000);
    h->advance(500);  // the reload
  }
  EXPECT_EQ(lib.is_video_ready(std::string("shop_video")).reason, "day_cap_reached");
  // Another name gets a yes from the same loaded ad, so the refusal belongs to shop_video and not
  // to the network or the hook.
  EXPECT_TRUE(lib.is_video_ready(std::string("other_video")).ok);
}

// Only the network a waterfall is listening to may move it on. An answer from anyone else must
// leave the hooks as they are and must not be passed on to the game.
TEST_F(AdLibrary, ALateAnswerOfAnotherNetworkIsIgnored) {
  // A silent network keeps its load open, which holds the waterfall at position 1 while the test
  // raises answers by hand.
  simulated_ads::configure("admob", "video", {{"load", "silent"}});
  auto& lib = running(document({hook("admob", "rewarded_video", 1), hook("applovin", "rewarded_video", 2)}));
  auto& rm = lib.road_map["video"];
  ASSERT_EQ(rm.listen_to, "admob");
  const std::size_t before = events("rewarded_video_event").size();
  lib_ads_adapter::raise_unit_event("video_event", "applovin", "preload", true);
  EXPECT_EQ(events("rewarded_video_event").size(), before);
  // hooks[0] is position 1. Had the stray success been taken, it would have been written on
  // admob's hook although applovin sent it.
  EXPECT_FALSE(rm.hooks[0].contains("success"));
  lib_ads_adapter::raise_unit_event("video_event", "admob", "preload");  // no success field: a failure
  EXPECT_EQ(events("rewarded_video_event").back()["success"], false);
}

// Position 1 has no ad, so the round goes on to position 2, and the network there is asked exactly
// once.
TEST_F(AdLibrary, AFailedRewardedLoadMovesOnAfterTheDelay) {
  simulated_ads::configure("admob", "video", {{"load", "no_fill"}});
  simulated_ads::configure("applovin", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1), hook("applovin", "rewarded_video", 2)}));
  EXPECT_EQ(lib.road_map["video"].counter, 2);
  EXPECT_TRUE(lib.is_video_ready(std::string("v")).ok);
  EXPECT_EQ(simulated_ads::count("load_rewarded_video", "applovin"), 1);
}

// Both hooks belong to one network. After the view, position 1 has used up its cap of 1 and
// position 2 is passed over at first for being the same network, so the round must come back to it
// before it ends.
TEST_F(AdLibrary, SameNetworkRuleSkipsAndRetriesAtTheRoundEnd) {
  simulated_ads::configure("admob", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1, {{"cap", 1}}), hook("admob", "rewarded_video", 2, {{"fpe", 1}, {"pid", "second"}})}));
  lib.show_video(std::string("v"));
  // The first step plays the video to its end and the second gives the new round time to pass over
  // position 2 and return to it.
  h->advance(3000);
  h->advance(1000);
  auto& rm = lib.road_map["video"];
  EXPECT_EQ(rm.counter, 2) << "the skipped position was tried at the round's end";
  bool second = false;
  // The counter alone would not show which ad was requested, so the recorded calls are searched
  // for a load with the second hook's pid.
  for (const auto& c : simulated_ads::calls()) second = second || (c.op == "load_rewarded_video" && c.pid == "second");
  EXPECT_TRUE(second);
}

// --- interstitials ---------------------------------------------------------------

TEST_F(AdLibrary, InterstitialReasons) {
  simulated_ads::configure("admob", "interstitial", fill);
  auto& lib = running(document({hook("admob", "interstitial", 1)}));
  EXPECT_EQ(lib.show_interstitial("nope").reason, "bad_hook_name");
  // A name that isn't even text gets the same refusal as an unknown one and must not throw.
  EXPECT_EQ(lib.show_interstitial(7).reason, "bad_hook_name");
  // The first attempt is turned down and starts the waiting time, which is why the next attempt,
  // made at once, gets time_between_ads and not first_try again.
  EXPECT_EQ(lib.check_will_show_interstitial("exit_shop").reason, "first_try");
  EXPECT_EQ(lib.show_interstitial("exit_shop").reason, "time_between_ads");
  // The offset is in seconds and moves the library's clock without running any timers. 61 s is
  // enough to get past the gap between two ads.
  offset += 61;
  EXPECT_TRUE(lib.show_interstitial("exit_shop").ok);
  EXPECT_FALSE(lib.is_interstitial_available());
  // With true as the second argument the gap no longer refuses, although an ad was shown a moment
  // ago. What refuses now is that the loaded ad has been used.
  EXPECT_EQ(lib.show_interstitial("exit_shop", true).reason, "not_loaded");
  lib.interstitials_disabled = true;
  EXPECT_EQ(lib.show_interstitial("exit_shop").reason, "interstitials_disabled");
}

// With "s" set to 1 the first_try refusal doesn't apply. It is given as text here and as a number
// in other tests, and both forms must work.
TEST_F(AdLibrary, FirstTryAllowedWithSOneAndTheCloseAnswersTheCaller) {
  simulated_ads::configure("admob", "interstitial", fill);
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", "1"}})}));
  auto a = lib.show_interstitial("change_scene");
  ASSERT_TRUE(a.ok) << a.reason.value_or("");
  EXPECT_EQ(lib.fullscreen_adverisment_type, "interstitial");
  h->advance(2000);
  // The caller learns of the end through this event, and one show must give exactly one.
  EXPECT_EQ(events("interstitialClose").size(), 1u);
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  EXPECT_EQ(analytics_count("interstitial_displayed"), 1);
  EXPECT_EQ(analytics_count("ad_displayed"), 1);
}

TEST_F(AdLibrary, ACapOneHookIsReloadedAboutTwoSecondsAfterItsClose) {
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}, {"show_ms", 500}});
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}})}));
  // Taken before the show, so that the load made by running() is left out of the later
  // comparisons.
  const int loads = simulated_ads::count("load_interstitial");
  ASSERT_TRUE(lib.show_interstitial("exit_shop").ok);
  h->advance(600);  // closed
  h->advance(1100);  // 1 s: the capped round ends and arms 1 s more
  EXPECT_EQ(simulated_ads::count("load_interstitial"), loads);
  // The close came at about 500 ms. The first timer ends at 1500 ms and the second at 2500 ms, so
  // there is no new load at 1700 ms and exactly one by 2800 ms.
  h->advance(1100);
  EXPECT_EQ(simulated_ads::count("load_interstitial"), loads + 1);
  h->advance(200);
  EXPECT_TRUE(lib.is_interstitial_available());
}

// Hooks with the same "mid" share their display count. The applovin hook was never shown, yet its
// count must be 1 as soon as the admob one is.
TEST_F(AdLibrary, SharedMidCountsTogether) {
  simulated_ads::configure("admob", "interstitial", fill);
  simulated_ads::configure("applovin", "interstitial", fill);
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}, {"mid", 4}}), hook("applovin", "interstitial", 2, {{"mid", 4}})}));
  ASSERT_TRUE(lib.show_interstitial("exit_shop").ok);
  EXPECT_EQ(lib.road_map["interstitial"].hooks[1]["displayed"], 1);
}

// A house hook placed at position 2 has to wait until one network ad has been displayed. The cap
// of 5 leaves admob free to load again, so the move to position 2 comes from the house turn and
// not from a used-up hook.
TEST_F(AdLibrary, HouseAtPositionTwoWaitsForOneNetworkDisplayThenIsJumpedTo) {
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}, {"show_ms", 300}});
  simulated_ads::configure("mirtal", "interstitial", {{"load", "fill"}, {"show_ms", 300}});
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}, {"cap", 5}}), hook("mirtal", "interstitial", 2)}));
  auto& rm = lib.road_map["interstitial"];
  EXPECT_EQ(rm.counter, 1);
  ASSERT_TRUE(lib.show_interstitial("exit_shop", true).ok);
  h->advance(400);
  // The finished network display is what the house turn counts. The next round, about a second
  // later, then goes to position 2 and marks the hook with the mode that chose it.
  EXPECT_EQ(lib.xp_position_counter, 1);
  h->advance(1200);
  EXPECT_EQ(rm.counter, 2);
  EXPECT_EQ(rm.hooks[1]["xp_mode"], "position");
}

TEST_F(AdLibrary, AHouseTurnMissedInOneRoundIsTakenInTheNext) {
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}, {"show_ms", 300}});
  simulated_ads::configure("mirtal", "interstitial", {{"load", "fill"}, {"show_ms", 300}});
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}, {"cap", 5}}), hook("mirtal", "interstitial", 2)}));
  auto& rm = lib.road_map["interstitial"];
  // Only the flag is changed, after start-up, so the round meets a house network that is down
  // exactly when its turn comes.
  lib.providers_data["mirtal"].initialized = false;  // the house network is not up at its turn
  ASSERT_TRUE(lib.show_interstitial("exit_shop", true).ok);
  h->advance(1600);
  // The count must survive the missed turn. If the round had cleared it, the house hook would have
  // to wait for another network display.
  ASSERT_EQ(lib.xp_position_counter, 1);
  ASSERT_EQ(rm.counter, 1) << "the round passed the house turn to the network behind it";
  ASSERT_FALSE(rm.starting_id) << "and ended with that load";
  lib.providers_data["mirtal"].initialized = true;
  lib.preload_interstitial();  // the next round, as a preload timer starts one
  h->advance(200);
  EXPECT_EQ(rm.counter, 2);
  EXPECT_EQ(rm.hooks[1]["xp_mode"], "position");
}

// The hooks are listed as 1, 3, 2 on purpose: their "counter" decides the order. After both admob
// positions fail, backfill mode opens every position to the house hook.
TEST_F(AdLibrary, NoFillRoundTurnsBackfillOnAndAHouseHookFillsAnyPosition) {
  simulated_ads::configure("admob", "interstitial", {{"load", "no_fill"}});
  simulated_ads::configure("mirtal", "interstitial", fill);
  auto& lib = running(document({hook("admob", "interstitial", 1), hook("mirtal", "interstitial", 3), hook("admob", "interstitial", 2, {{"pid", "b"}})}));
  auto& rm = lib.road_map["interstitial"];
  EXPECT_TRUE(lib.xp_backfill_mode.value_or(false));
  const Json* h1 = rm.hook_at(rm.counter);
  // hook_at answers null for a position without a hook, as after an empty round, so it is checked
  // before it is read.
  ASSERT_TRUE(h1);
  EXPECT_EQ((*h1)["p"], "mirtal");
  EXPECT_EQ((*h1)["xp_mode"], "backfill");
}

TEST_F(AdLibrary, AHouseHookThatCannotLoadAtItsPositionEndsTheRound) {
  // The house network is never started, so its hook cannot load at its turn.
  simulated_ads::configure("admob", "interstitial", {{"load", "no_fill"}});
  auto& lib = running(document({hook("admob", "interstitial", 1), hook("mirtal", "interstitial", 2)}));
  lib.providers_data["mirtal"].initialized = false;
  // Puts the waterfall by hand at the start of a round: no position loaded, a starting position
  // set, and no network being waited for.
  lib.road_map["interstitial"].counter = 0;
  lib.road_map["interstitial"].starting_id = 1;
  lib.road_map["interstitial"].listen_to.reset();
  EXPECT_EQ(lib.preload_interstitial(), false);  // it returns: the round ended
}

TEST_F(AdLibrary, AClosedHousePositionKeepsHouseHooksOutsideBackfill) {
  // The house hook sits exactly at the house position, which the attached
  // rule closes: the waterfall must load the network behind it instead.
  simulated_ads::configure("admob", "interstitial", fill);
  simulated_ads::configure("mirtal", "interstitial", fill);
  settings_file(document({hook("mirtal", "interstitial", 1), hook("admob", "interstitial", 2)}));
  auto& lib = start();
  std::vector<int> asked;
  // The rule has to be attached before the first interstitial load, which is why start() is used
  // here and the clock is moved by hand afterwards. Answering true closes the position to house
  // ads outside backfill.
  lib.check_xp_backfill_only = [&asked](int position) {
    asked.push_back(position);
    return true;
  };
  h->advance(14000);
  auto& rm = lib.road_map["interstitial"];
  const Json* loaded = rm.hook_at(rm.counter);
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)["p"], "admob");
  // Backfill must still be off: if it were on, this rule would no longer be what kept the house
  // hook out.
  EXPECT_FALSE(lib.xp_backfill_mode.value_or(false));
  ASSERT_FALSE(asked.empty());
  // The rule is given the position in question, and the first one asked about is 1, where the
  // house hook sits.
  EXPECT_EQ(asked.front(), 1);
}

TEST_F(AdLibrary, ChangeSceneCountsThenShowsOnce) {
  set("interstitial_params", {{"change_scene_enabled", true}, {"change_scene_max_counter", 3}});
  simulated_ads::configure("admob", "interstitial", fill);
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}})}));
  // The limit comes from interstitial_params, which were set before the library was created. Scene
  // changes one and two only count, and the third reaches 3, shows the ad and puts the counter
  // back to 0.
  EXPECT_EQ(lib.C.CHANGE_SCENE_MAX_COUNTER, 3);
  EXPECT_EQ(lib.change_scene("change_scene"), false);
  EXPECT_EQ(lib.change_scene("change_scene"), false);
  EXPECT_EQ(lib.change_scene("change_scene"), true);
  EXPECT_EQ(lib.change_scene_counter, 0);
  EXPECT_FALSE(lib.change_scene("not_listed").has_value() && lib.change_scene_counter == 0);
}

TEST_F(AdLibrary, TheDisplayWatchClearsTheModeAndALateDisplayRestoresIt) {
  // The network accepts the show but never reports that the ad is on screen, which would leave the
  // game locked in fullscreen mode without the watch.
  simulated_ads::configure("admob", "video", {{"load", "fill"}, {"show", "no_display"}});
  auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
  lib.show_video(std::string("v"));
  // The watch runs for 10 s: the mode still holds at 9900 ms and is gone at 10100 ms, with one
  // analytics event to record it.
  h->advance(9900);
  EXPECT_TRUE(lib.fullscreen_adverisment_mode);
  h->advance(200);
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  EXPECT_EQ(analytics_count("debug_ad_display_timeout"), 1);
  // A display that comes after the watch gave up is still real, so both the mode and its type have
  // to come back.
  lib_ads_adapter::raise_unit_event("video_event", "admob", "displayed", true);
  EXPECT_TRUE(lib.fullscreen_adverisment_mode);
  EXPECT_EQ(lib.fullscreen_adverisment_type, "rewarded");
}

// The cover takes every finger under it: touches and taps alike; a touch
// after its first half second lifts it, and it goes by itself at 2 s.
TEST_F(AdLibrary, TheLoadingCoverTakesEveryTapAndLiftsOnlyAfterHalfASecond) {
  namespace pd = platform::display;
  struct Case {
    double tap_at_ms;  // < 0: no tap
    bool lifted_by_tap;
  };
  for (const Case c : {Case{0, false}, Case{300, false}, Case{600, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.tap_at_ms);
    auto& lib = lib_ads_v2::load();
    const auto& m = pd::stage().metrics();
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
    int under = 0;
    // The button is created before the cover and therefore lies beneath it. Its listener counts
    // the taps that get through.
    auto button = pd::new_rect(&pd::stage().root(), cx, cy, 100, 100);
    button->add_tap_listener([&under](const pd::TouchEvent&) {
      ++under;
      return true;
    });
    lib.show_ad_loading_screen(true, true);
    ASSERT_TRUE(lib.ad_loading_screen);
    if (c.tap_at_ms >= 0) {
      h->advance(c.tap_at_ms);
      // Taken right before the tap, so the check sees just this one.
      const int before = under;
      h->tap_at(cx, cy);
      EXPECT_EQ(static_cast<bool>(lib.ad_loading_screen), !c.lifted_by_tap);
      if (!c.lifted_by_tap) {
        EXPECT_EQ(under, before) << "the tap went through the cover";
      }
    }
    if (lib.ad_loading_screen) {
      // Brings the total to 1850 ms whatever was spent before the tap, for example 300 + 1550. The
      // -1 of the case without a tap is raised to 0 first.
      h->advance(1850 - std::max(c.tap_at_ms, 0.0));
      EXPECT_TRUE(lib.ad_loading_screen) << "still up before 2 s";
      h->advance(200);
      EXPECT_FALSE(lib.ad_loading_screen) << "gone by itself at 2 s";
    }
    // Its listener holds a reference to this pass's counter, so the button must go before the pass
    // ends.
    button->remove_self();
    lib_ads_v2::reset();
  }
}

// The border over a bottom banner hangs upside down from the bottom edge and
// takes the taps on it, as it does the touches.
TEST_F(AdLibrary, ABottomBannerBorderIsTurnedAtTheBottomAndTakesTaps) {
  namespace pd = platform::display;
  set("banner_border", true);
  const auto& m = pd::stage().metrics();
  int under = 0;
  // The button covers the lowest 40 units of the screen: its centre is 20 above the bottom edge,
  // the same point that is tapped later.
  auto button = pd::new_rect(&pd::stage().root(), m.contentWidth / 2, m.screenOriginY + m.actualContentHeight - 20,
                             m.actualContentWidth, 40);
  button->add_tap_listener([&under](const pd::TouchEvent&) {
    ++under;
    return true;
  });
  auto& lib = running(document({hook("admob", "banner", 1, {{"yAlign", "bottom"}})}));
  ASSERT_TRUE(lib.banner_bg);
  EXPECT_EQ(lib.banner_bg->rotation, 180);
  EXPECT_FLOAT_EQ(lib.banner_bg->y, m.screenOriginY + m.actualContentHeight);
  // Shown and raised by hand, so that the tap is sure to meet the border before the button.
  lib.banner_bg->isVisible = true;
  lib.banner_bg->to_front();
  h->tap_at(m.contentWidth / 2, m.screenOriginY + m.actualContentHeight - 20);
  EXPECT_EQ(under, 0) << "the tap went through the border";
  button->remove_self();
}

TEST_F(AdLibrary, ResumeAfterMoreThanAnHourRestarts) {
  simulated_ads::configure("admob", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
  const long pre = pre_inits();
  platform::input::bus().dispatch("system", {{"type", "applicationSuspend"}});
  // Exactly an hour is not enough, as the limit is strict: 3600 s leaves the library as it was and
  // 3601 s starts it again. A second suspend comes before the longer pause, so the two are not
  // added up.
  offset += 3600;
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_EQ(pre_inits(), pre);
  platform::input::bus().dispatch("system", {{"type", "applicationSuspend"}});
  offset += 3601;
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_EQ(pre_inits(), pre + 1);
  EXPECT_TRUE(lib.initialized);
}

TEST_F(AdLibrary, MilestonesAreLoggedOnceAndHouseAdsDoNotCount) {
  // No hooks at all, so the displays logged by hand are the only ones counted.
  auto& lib = running(document(Json::array()));
  // Six network displays pass milestones 1 and 5, each logged once, and stay short of 10.
  for (int i = 0; i < 6; ++i) lib.log_ads_displayed({{"name", "video_event"}, {"action", "displayed"}, {"provider", "admob"}});
  lib.log_ads_displayed({{"name", "interstitial_event"}, {"action", "displayed"}, {"provider", "mirtal"}});
  EXPECT_EQ(analytics_count("ads_displayed_01"), 1);
  EXPECT_EQ(analytics_count("ads_displayed_05"), 1);
  EXPECT_EQ(analytics_count("ads_displayed_10"), 0);
  EXPECT_EQ(lib.get_data("ads_counter")["cnt"], 6);
  // A stored counter of the wrong type must not stop the logging. It is discarded and the count
  // begins again, so the next display gives 1.
  lib.set_data("ads_counter", "broken");
  lib.log_ads_displayed({{"name", "video_event"}, {"action", "displayed"}, {"provider", "admob"}});
  EXPECT_EQ(lib.get_data("ads_counter")["cnt"], 1);
}

TEST_F(AdLibrary, UnitEventsWithoutFieldsChangeNothing) {
  simulated_ads::configure("admob", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1), hook("admob", "interstitial", 1), hook("admob", "banner", 1)}));
  for (const char* unit : {"banner_event", "interstitial_event", "video_event", "panel_event"}) {
    platform::input::bus().dispatch(unit, Json::object());
    // Every field is there but of the wrong type: a number for the action, a list for the
    // provider, text for the success. Handlers must check the type before they read.
    platform::input::bus().dispatch(unit, {{"action", 5}, {"provider", Json::array()}, {"success", "yes"}});
  }
  // The video loaded before the bad events can still be offered, so none of them was taken for a
  // close or a failure.
  EXPECT_TRUE(lib.is_video_ready(std::string("v")).ok);
}

}  // namespace
