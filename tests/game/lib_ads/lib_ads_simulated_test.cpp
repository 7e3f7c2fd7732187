// The simulated network's scenarios through the real library, and the
// full-screen show wrapper's held frames.
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/lib_ads/lib_ads_rv_delay.hpp"
#include "game/lib_ads/lib_interstitial_placements.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

using namespace lib_ads_test;

// Adds a counter to AdsCase, so a test can tell rewarded ends from failed ones among the recorded
// events.
class Simulated : public AdsCase {
 protected:
  // The comparison adds 0 or 1 per event. "success" is read after the action has matched, because
  // an event with another action need not carry it and reading a missing key of a const Json
  // object is undefined.
  int ended(bool success) {
    int n = 0;
    for (const auto& e : events("rewarded_video_event")) n += e["action"] == "playback_ended" && e["success"] == success;
    return n;
  }
};

TEST_F(Simulated, EveryScenarioThroughTheLibrary) {
  struct Case {
    const char* what;
    // A null scenario skips configure altogether, which keeps "unconfigured" apart from an
    // explicit no_fill.
    Json scenario;  // of admob's rewarded unit; null: unconfigured
    double after_ms;  // played after the show (or after the start when not shown)
    bool ready;
    // Numbers of playback_ended events expected with success true and with success false. They are
    // not flags: the aborted row expects two unsuccessful ends from a single show.
    int rewarded, failed;
    const char* analytics;  // an event it sends, or ""
  } cases[] = {
      {"unconfigured", nullptr, 0, false, 0, 0, ""},
      {"no fill", {{"load", "no_fill"}}, 0, false, 0, 0, ""},
      {"load failure", {{"load", "error"}}, 0, false, 0, 0, ""},
      {"no answer", {{"load", "silent"}}, 0, false, 0, 0, ""},
      {"fill", {{"load", "fill"}}, 3000, true, 1, 0, "rewarded_finished"},
      {"slow fill arrives later", {{"load", "slow"}, {"slow_ms", 20000}}, 0, false, 0, 0, ""},
      {"display failure", {{"load", "fill"}, {"show", "display_fail"}}, 500, true, 0, 1, ""},
      {"click", {{"load", "fill"}, {"click", true}}, 3000, true, 1, 0, "rewarded_clicked"},
      {"early close", {{"load", "fill"}, {"end", "closed"}}, 3000, true, 0, 1, ""},
      {"no reward", {{"load", "fill"}, {"end", "aborted"}}, 3000, true, 0, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest runs SetUp once per test, not once per row, so the fixture is rebuilt by hand here.
    // Otherwise the events and analytics counted below would add up over the rows.
    TearDown();
    SetUp();
    // The scenario has to be in place before the library starts, since readiness is asked straight
    // after with no time played in between.
    if (!c.scenario.is_null()) simulated_ads::configure("admob", "video", c.scenario);
    auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
    const auto a = lib.is_video_ready(std::string("shop_video"));
    EXPECT_EQ(a.ok, c.ready) << a.reason.value_or("");
    // The clock moves only for a row that was ready, so the other rows are judged in the state
    // right after the start.
    if (a.ok) {
      lib.show_video(std::string("shop_video"));
      h->advance(c.after_ms);
    }
    EXPECT_EQ(ended(true), c.rewarded);
    EXPECT_EQ(ended(false), c.failed);
    // Fails when an ad is still on the screen after after_ms, for example if the fill row's ad
    // outlasted its 3000 ms.
    EXPECT_FALSE(simulated_ads::showing());
    // Tests the first character: for "" it is the terminator, so such a row asserts nothing about
    // analytics.
    if (*c.analytics) { EXPECT_EQ(analytics_count(c.analytics), 1); }
  }
}

TEST_F(Simulated, ASlowFillAndTheFilesDefaults) {
  simulated_ads::configure("admob", "video", {{"load", "slow"}, {"slow_ms", 20000}});
  auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
  EXPECT_FALSE(lib.is_video_ready(std::string("v")).ok);
  h->advance(12000);
  EXPECT_TRUE(lib.is_video_ready(std::string("v")).ok) << "the slow answer still counts";

  // The second half needs a fresh fixture, so that neither the slow scenario nor the first library
  // plays a part in what the file decides.
  TearDown();
  SetUp();
  // The file speaks at three levels: a default of ready, a shop_video entry that says not ready,
  // and a no_fill for applovin's video. The simulated network is expected to follow the network
  // entry first and the default next. The hook entry does not stop it, as shop_video is still
  // ready below.
  ASSERT_TRUE(utils::saveTable({{"video_ready", true}, {"interstitial_ready", false},
                                {"hooks", {{"shop_video", {{"video_ready", false}}}}},
                                {"networks", {{"applovin", {{"video", {{"load", "no_fill"}}}}}}}},
                               "lib_ads.json"));
  simulated_ads::load_file();
  auto& l2 = running(document({hook("applovin", "rewarded_video", 1), hook("admob", "rewarded_video", 2)}));
  EXPECT_TRUE(l2.is_video_ready(std::string("shop_video")).ok);
  EXPECT_EQ(l2.road_map["video"].counter, 2) << "applovin had no fill, admob took the file's default";
}

TEST_F(Simulated, BadConfigurationFilesGiveNoFillAndAClearLine) {
  // Four ways to be unusable: JSON cut off in the middle, bytes that are not JSON, an array where
  // an object belongs, and an object whose values have the wrong types. The last one parses, so
  // the values have to be checked as well.
  for (const char* bytes : {"{\"video_ready\": tr", "\x89PNG\r\n", "[true]", "{\"video_ready\": \"yes\", \"video_ms\": \"long\"}"}) {
    SCOPED_TRACE(bytes);
    TearDown();
    SetUp();
    const auto path = platform::fs::root(platform::fs::Folder::Documents) / "lib_ads.json";
    // An ofstream does not create missing directories; without this the open would fail silently
    // and the loaders would find no file instead of a bad one.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loaders read the file. Binary mode keeps the "\r\n" bytes as written.
    std::ofstream(path, std::ios::binary) << bytes;
    simulated_ads::load_file();
    lib_ads::load_stand_in();
    auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
    EXPECT_FALSE(lib.is_video_ready(std::string("v")).ok);
  }
}

// --- the show wrapper ----------------------------------------------------------------

TEST_F(Simulated, AWrappedInterstitialIsSavedThenShownTwoFramesLater) {
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}});
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}})}));
  // Wraps the library that is already running. From here on the test shows through
  // show_interstitial_fn, the entry that holds frames, and not through a direct show.
  lib_ads_rv_delay::load(lib);
  int frames = 0;
  // Stands for the game's frame logic: the counter shows on which frames enterFrame listeners were
  // really called.
  auto id = platform::input::bus().add("enterFrame", [&](const Json&) {
    ++frames;
    return false;
  });
  auto a = lib.show_interstitial_fn("exit_shop", false, false, false);
  EXPECT_TRUE(a.ok);
  EXPECT_FALSE(lib.fullscreen_adverisment_mode) << "not yet: the frames are held first";
  // Bound once and read again after later frames, so it has to refer to the live state and not to
  // a snapshot.
  const auto& st = lib_ads_rv_delay::state();
  // The sequence from here: the call sets 5, frame 1 saves, frame 2 starts the ad, after frame 3
  // the count is 0, and frame 4 is the first that reaches the listener. The count is thus not a
  // plain number of frames left.
  EXPECT_EQ(st.skip_frame_count, 5);
  EXPECT_TRUE(st.paused);
  h->frames(1);
  EXPECT_EQ(st.saves, 1);
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  h->frames(1);
  EXPECT_TRUE(lib.fullscreen_adverisment_mode);
  h->frames(1);
  EXPECT_EQ(st.skip_frame_count, 0);
  EXPECT_EQ(frames, 0) << "no frame logic ran while the show was held";
  h->frames(1);
  EXPECT_EQ(frames, 1);
  h->advance(2000);
  EXPECT_EQ(events("interstitialClose").size(), 1u);
  // The pause outlasts the close: it is lifted after a further delay, which 1100 ms covers.
  h->advance(1100);
  EXPECT_FALSE(st.paused);
  // The listener captures the local counter by reference, so it must leave the bus before this
  // function returns.
  platform::input::bus().remove(id);
}

// The gate closes between the answer and the show: the caller, told true,
// still hears the close it waits for, and the held frames end at once.
TEST_F(Simulated, ADeferredInterstitialThatDoesNotShowAfterAllStillCloses) {
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}});
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}})}));
  lib_ads_rv_delay::load(lib);
  ASSERT_TRUE(lib.show_interstitial_fn("exit_shop", false, false, false).ok);
  // Closes the gate after the caller was told true and before the deferred show runs on the second
  // frame.
  lib.interstitials_disabled = true;
  h->frames(2);
  const auto& st = lib_ads_rv_delay::state();
  // Already 0 after two frames, where an ad that does show needs a third.
  EXPECT_EQ(st.skip_frame_count, 0);
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  // Exactly one close: none would leave the caller waiting, two would make it continue twice.
  EXPECT_EQ(events("interstitialClose").size(), 1u);
  h->advance(1100);
  EXPECT_FALSE(st.paused);
}

TEST_F(Simulated, AWrappedInterstitialThatIsNotLoadedAnswersAtOnceAndHoldsNothing) {
  auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", 1}})}));
  lib_ads_rv_delay::load(lib);
  // Starting the library may already have asked for loads, so the later check compares with this
  // count and not with zero.
  const int loads = simulated_ads::count("load_interstitial");
  auto a = lib.show_interstitial_fn("exit_shop", false, false, false);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.reason, "not_loaded");
  // A refusal known at the call must not start the hold, or the game would freeze for frames with
  // no ad to follow.
  EXPECT_EQ(lib_ads_rv_delay::state().skip_frame_count, 0);
  EXPECT_FALSE(lib_ads_rv_delay::state().paused);
  h->advance(90000);  // the next round after the no-fill cool-down
  EXPECT_GT(simulated_ads::count("load_interstitial"), loads);
}

TEST_F(Simulated, AWrappedVideoWithoutFillSkipsItsFramesAndResumes) {
  auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
  lib_ads_rv_delay::load(lib);
  lib.show_video_fn(std::string("v"));
  // Four frames bring the count from 5 down to 0, but the pause runs on time and not on frames, so
  // it is still on until the clock moves.
  h->frames(4);
  EXPECT_EQ(lib_ads_rv_delay::state().skip_frame_count, 0);
  EXPECT_TRUE(lib_ads_rv_delay::state().paused);
  h->advance(1100);
  EXPECT_FALSE(lib_ads_rv_delay::state().paused);
  // The library is not wrapped again after this change, so the setting has to be read at the show.
  // It governs the pause alone; the frames are held either way.
  settings::set("misc_params", {{"pause_gc_during_ads", false}});
  lib.show_video_fn(std::string("v"));
  EXPECT_FALSE(lib_ads_rv_delay::state().paused);
  EXPECT_EQ(lib_ads_rv_delay::state().skip_frame_count, 5) << "the frames are still held";
}

TEST_F(Simulated, TheFuseEndsALongPause) {
  // An ad that never ends by itself leaves the pause with nothing to lift it but the fuse.
  simulated_ads::configure("admob", "video", {{"load", "fill"}, {"end", "never"}});
  auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
  lib_ads_rv_delay::load(lib);
  lib.show_video_fn(std::string("v"));
  // Brackets the fuse: still paused at 100 s, resumed by 121 s, so the limit lies between the two.
  h->advance(100000);
  EXPECT_TRUE(lib_ads_rv_delay::state().paused);
  h->advance(21000);
  EXPECT_FALSE(lib_ads_rv_delay::state().paused);
  EXPECT_EQ(analytics_count("debug_garbage_pause_fuse"), 1);
  // The ad is still open after the fuse went off. Closing it now must still report one
  // unsuccessful end, so the fuse ends the pause and not the show.
  simulated_ads::close_shown();
  EXPECT_EQ(ended(false), 1);
}

// --- overrides and placements ------------------------------------------------------

TEST_F(Simulated, PaidInstallOverrides) {
  // The rows fix these rules: a paid install has positions 1 to 3 off by default, an organic one
  // none. With xp_backfill_only false, xp_positions 2 leaves 1 and 2 on and turns 3 off; a null
  // mode acts like an absent one, so the 2 is ignored. The 90 s apply to "paid" but not to
  // "crosspromo", and 0 or text gives no override.
  struct Case {
    const char* what;
    const char* install;
    Json params;  // null: the setting is absent
    std::vector<bool> off;  // positions 1..3
    std::optional<double> tba;
  } cases[] = {
      {"paid, no params", "paid", nullptr, {true, true, true}, std::nullopt},
      {"paid, 90 s", "paid", {{"time_between_ads", 90}}, {true, true, true}, 90},
      {"paid, positions 2", "paid", {{"xp_backfill_only", false}, {"xp_positions", 2}}, {false, false, true}, std::nullopt},
      {"organic, organic", "organic", {{"xp_backfill_only", "organic"}}, {true, true, true}, std::nullopt},
      {"organic, default", "organic", nullptr, {false, false, false}, std::nullopt},
      {"paid, mode null", "paid", {{"xp_backfill_only", nullptr}, {"xp_positions", 2}}, {true, true, true}, std::nullopt},
      {"all", "crosspromo", {{"xp_backfill_only", "all"}, {"time_between_ads", 90}}, {true, true, true}, std::nullopt},
      {"tba 0", "paid", {{"time_between_ads", 0}}, {true, true, true}, std::nullopt},
      {"tba text", "paid", {{"time_between_ads", "abc"}}, {true, true, true}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is not rebuilt between rows; both inputs are overwritten each time, so nothing
    // carries over.
    globals().session["install_type"] = c.install;
    if (c.params.is_null()) settings::set("interstitial_paid_params", nullptr);
    else settings::set("interstitial_paid_params", c.params);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(lib_interstitial_params::is_xp_position_off(p), c.off[p - 1]) << p;
    EXPECT_EQ(lib_interstitial_params::get_time_between_ads(), c.tba);
  }
  auto& lib = lib_ads_v2::load();
  // Connects the parameters to the layer: the paid install's 30 then becomes its minimum time.
  lib_interstitial_params::attach(lib);
  globals().session["install_type"] = "paid";
  settings::set("interstitial_paid_params", {{"time_between_ads", 30}});
  EXPECT_EQ(lib.get_min_time_between_ads(), 30);
  // An override that throws must not reach the caller; the layer falls back to 60.
  lib.get_time_between_ads_override = []() -> std::optional<double> { throw std::runtime_error("broken"); };
  EXPECT_EQ(lib.get_min_time_between_ads(), 60);
}

TEST_F(Simulated, PlacementsFollowTheRemoteTableAndReportTheirReason) {
  EXPECT_TRUE(lib_interstitial_placements::get_param("world_location").is_null()) << "off on this platform";
  EXPECT_FALSE(lib_interstitial_placements::show("world_location"));
  EXPECT_EQ(analytics_count("new_placement_interstitial"), 0);
  // The remote table may hold text: "3" switches a placement on, while the loop below shows 0, "0"
  // and false keeping it off.
  settings::set("interstitial_params", {{"new_placements", {{"world_location", true}, {"level_done_every", "3"}}}});
  EXPECT_TRUE(lib_interstitial_placements::is_enabled("world_location"));
  EXPECT_TRUE(lib_interstitial_placements::is_enabled("level_done_every"));
  EXPECT_FALSE(lib_interstitial_placements::is_enabled("minigame_enter"));
  for (const Json& v : {Json(0), Json("0"), Json(false)}) {
    settings::set("interstitial_params", {{"new_placements", {{"minigame_enter", v}}}});
    EXPECT_FALSE(lib_interstitial_placements::is_enabled("minigame_enter")) << v.dump();
  }
  settings::set("interstitial_params", {{"new_placements", {{"world_location", true}}}});
  // Ads off: no library to ask, so nothing shows and nothing is logged; a
  // test's switch stands in for the library and is asked.
  EXPECT_FALSE(lib_interstitial_placements::show("world_location", {{"to_scene", "town"}}));
  EXPECT_EQ(analytics_count("new_placement_interstitial"), 0);
  lib_ads::test_switch::ready_interstitial(true);
  EXPECT_TRUE(lib_interstitial_placements::show("world_location", {{"to_scene", "town"}}));
  EXPECT_EQ(analytics_count("new_placement_interstitial"), 1);
  // Lets the ad shown through the switch run out before the reset, so the real library starts with
  // nothing playing.
  h->advance(3000);
  lib_ads::reset();
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}});
  auto doc = document({hook("admob", "interstitial", 1)}, {{"h", "world_location_interstitial"}});
  auto& lib = running(doc);
  (void)lib;
  // The ad is filled and the library is running, yet the first request is refused. Unlike the
  // calls with ads off, this refusal is logged.
  EXPECT_FALSE(lib_interstitial_placements::show("world_location", {{"to_scene", "town"}}));
  ASSERT_EQ(analytics_count("new_placement_interstitial"), 2);
  // Overwritten by each match, so it ends up holding the newest entry, the refused show, and not
  // the earlier one that was shown.
  Json last;
  for (const auto& e : events("analytics_event"))
    if (e["log_name"] == "new_placement_interstitial") last = e["log_params"];
  // The caller's own parameters are logged next to the fields that show() adds.
  EXPECT_EQ(last["to_scene"], "town");
  EXPECT_EQ(last["placement"], "world_location");
  EXPECT_EQ(last["shown"], false);
  EXPECT_EQ(last["reason"], "first_try");
}

}  // namespace
