/*
 * Drives lib_ads without an ad network: its answers come from a lib_ads.json written by the test,
 * or from switches set in code. A test saves the file, calls load_stand_in to read it, then asks
 * for readiness or shows an ad and moves the harness clock until it ends. Results are read from
 * the recorded events and from the module's state. That state outlives a single test, so the
 * fixture resets it on both sides, and loops that reuse the fixture reset it themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/_tmp/cf_debug_lib.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace {

using Json = nlohmann::json;

class LibAdsTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    // The temporary home comes first here and goes last in TearDown, so it is in place for
    // whatever reads or writes files in between.
    home = std::make_unique<test_support::TempHome>("lib-ads");
    platform::log::set_echo(false);
    reset_globals();
    settings::load({{"targetPlatform", "windows"}, {"showAds", true}});
    h = std::make_unique<test_support::Harness>();
    lib_ads::reset();
    lib_ads_v2::reset();
    lib_banners_logic::reset();
    // Recording starts here, so every test can read these events without asking; other events,
    // such as interstitialClose, have to be recorded by the test that needs them.
    h->record("rewarded_video_event");
  }
  void TearDown() override {
    // The modules are reset while the harness still exists; it is released after them.
    cf_debug_lib::reset();
    lib_banners_logic::reset();
    lib_ads_v2::reset();
    lib_ads::reset();
    h.reset();
    reset_globals();
    home.reset();
  }
  // The list grows for the whole test and lib_ads::reset() does not empty it, so loops compare
  // with a size taken at their start.
  const std::vector<Json>& events() { return h->events("rewarded_video_event"); }
};

TEST_F(LibAdsTest, ReadinessAndReasonsFollowTheFileWithHookOverrides) {
  ASSERT_TRUE(utils::saveTable({{"video_ready", false},
                                {"video_reason", "rewarded_videos_disabled"},
                                {"hooks",
                                 {{"shop_video", {{"video_ready", true}}},
                                  {"gift_box_video", {{"video_ready", false}, {"video_reason", "day_cap_reached"}}},
                                  {"bare_video", {{"video_ready", false}}}}}},
                               "lib_ads.json"));
  lib_ads::load_stand_in();
  struct Case {
    const char* hook;
    bool ready;
    // A ready answer still carries a reason, "unknown", so callers have to decide by the ready
    // flag and not by an empty reason.
    const char* reason;
  } cases[] = {
      {"shop_video", true, "unknown"},
      {"gift_box_video", false, "day_cap_reached"},
      {"bare_video", false, "rewarded_videos_disabled"},  // an override without a reason keeps the layer's
      {"any_other_video", false, "rewarded_videos_disabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hook);
    auto a = lib_ads::is_video_ready(c.hook);
    EXPECT_EQ(a.ready, c.ready);
    EXPECT_EQ(a.reason, c.reason);
    // The check must give the same answer as the asking call; the two differ in side effects
    // alone, which the next test covers.
    auto b = lib_ads::check_is_video_ready(c.hook);
    EXPECT_EQ(b.ready, a.ready);
    EXPECT_EQ(b.reason, a.reason);
  }
  EXPECT_TRUE(lib_ads::state().preload_timers.empty());  // no reason here is a no fill
}

TEST_F(LibAdsTest, NoFillSchedulesOneReloadOnlyWhenNotCheckOnly) {
  // refill decides how the scheduled reload ends: false leaves the hook without a video, true
  // makes it ready.
  for (bool refill : {false, true}) {
    SCOPED_TRACE(refill);
    lib_ads::reset();
    const size_t base = events().size();
    lib_ads::test_switch::not_ready_reason("no_fill");
    lib_ads::state().refill = refill;
    EXPECT_EQ(lib_ads::check_is_video_ready("shop_video").reason, "no_fill");
    // Long enough to show that the check above scheduled nothing; the reload timer starts with the
    // first is_video_ready below.
    h->advance(1500);
    EXPECT_EQ(events().size(), base);  // a check never starts a load
    EXPECT_FALSE(lib_ads::is_video_ready("shop_video").ready);
    EXPECT_FALSE(lib_ads::is_video_ready("shop_video").ready);  // the pending load is not doubled
    h->advance(1100);
    // Two askings, one event: the second found a load pending and did not add another.
    ASSERT_EQ(events().size(), base + 1);
    EXPECT_EQ(events().back().value("action", ""), "preload");
    // The default is the opposite of the expected value, so an event without "success" fails in
    // both rounds. With refill true, a missing field would read as false.
    EXPECT_EQ(events().back().value("success", !refill), refill);
    EXPECT_EQ(lib_ads::check_is_video_ready("shop_video").ready, refill);
  }
}

TEST_F(LibAdsTest, ShownVideoEndsAsThePlacementSaysAndComesBackFromTheFile) {
  struct Case {
    const char* end;
    bool event;
    bool success;
  } cases[] = {{"rewarded", true, true}, {"closed", true, false}, {"never", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    lib_ads::reset();
    const size_t base = events().size();
    // The file readies shop_video alone, so other_video is refused below. The 300 ms are covered
    // by the 400 ms played later.
    ASSERT_TRUE(utils::saveTable({{"video_end", c.end}, {"video_ms", 300}, {"hooks", {{"shop_video", {{"video_ready", true}}}}}},
                                 "lib_ads.json"));
    lib_ads::load_stand_in();
    EXPECT_FALSE(lib_ads::show_video("other_video"));
    ASSERT_TRUE(lib_ads::show_video("shop_video"));
    EXPECT_TRUE(lib_ads::state().fullscreen_adverisment_mode);
    EXPECT_EQ(lib_ads::is_video_ready("shop_video").reason, "video_playing");
    EXPECT_FALSE(lib_ads::show_video("shop_video"));  // a second tap while it plays
    h->advance(400);
    // This holds for "never" as well: the full-screen state ends although no playback_ended event
    // is sent.
    EXPECT_FALSE(lib_ads::state().fullscreen_adverisment_mode);
    // A fatal assertion, because back() on an empty list would be undefined.
    ASSERT_EQ(events().size(), base + (c.event ? 1 : 0));
    if (c.event) {
      // Compares the whole event, so an extra or missing field fails too.
      EXPECT_EQ(events().back(), (Json{{"name", "rewarded_video_event"}, {"action", "playback_ended"}, {"success", c.success}}));
    }
    EXPECT_TRUE(lib_ads::check_is_video_ready("shop_video").ready);
    EXPECT_EQ(lib_ads::state().last_video_hookname.value_or(""), "shop_video");
  }
  std::vector<std::string> asked;
  for (const auto& call : lib_ads::state().calls) asked.push_back(call.what + ":" + call.hook);
  // Refused shows are recorded as well: other_video was asked first and turned down, yet it heads
  // the list.
  EXPECT_EQ(asked.front(), "show_video:other_video");
}

TEST_F(LibAdsTest, FileBannerAndInterstitialAndTheDebugSwitch) {
  ASSERT_TRUE(utils::saveTable({{"banner", true}, {"interstitial_ready", true}, {"interstitial_ms", 200}}, "lib_ads.json"));
  lib_ads::load_stand_in();
  EXPECT_TRUE(lib_ads::is_banner_shown());
  // Must come before the show, or its close would go unrecorded.
  h->record("interstitialClose");
  EXPECT_TRUE(lib_ads::check_will_show_interstitial("exit_game"));
  EXPECT_TRUE(lib_ads::show_interstitial("exit_game"));
  EXPECT_TRUE(lib_ads::state().fullscreen_adverisment_mode);
  // Goes past the 200 ms the file gives the interstitial, so its close has been sent.
  h->advance(300);
  EXPECT_EQ(h->events("interstitialClose").size(), 1u);
  EXPECT_TRUE(lib_ads::check_will_show_interstitial("exit_game"));  // the file readies the next one

  // The debug menu's "Simulated ads" readies and takes away every hook's video.
  EXPECT_FALSE(lib_ads::check_is_video_ready("shop_video").ready);
  // The switch also announces the new state as an event with success true, so listeners need not
  // ask again.
  lib_ads::toggle_video();
  EXPECT_TRUE(lib_ads::check_is_video_ready("shop_video").ready);
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back().value("success", false), true);
  lib_ads::toggle_video();
  EXPECT_FALSE(lib_ads::check_is_video_ready("shop_video").ready);
}

}  // namespace
