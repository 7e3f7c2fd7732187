// The ad library inside the game as start-up builds it: the living room's
// free-coins video offered, played behind its cover with the frames held and
// the game saved, paid once and then hidden by its day cap; and the
// change-scene interstitial that room changes bring.
#include <filesystem>

#include "game/_tmp/simulated_ads.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_rv_delay.hpp"
#include "tests/game/startup/startup_fixture.hpp"

namespace {

const Json kDocument = {
    {"a", "pomsi"},
    {"h", "change_scene"},
    {"s",
     {{"windows",
       {{{"p", "admob"}, {"pid", "rv"}, {"pr", 1}, {"ty", "rewarded_video"}, {"cap", 5}, {"shop_video", {{"shows_per_day", 1}}}},
        {{"p", "admob"}, {"pid", "in"}, {"pr", 1}, {"ty", "interstitial"}, {"s", 1}, {"cap", 1}}}}}}};

class AdsInGame : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    if (gl) {
      h.reset();
      h = std::make_unique<test_support::Harness>(true);
    }
    // What app/main.cpp installs besides the start-up: the HUD's dialogs and its coins video.
    home_lib_interface::register_dialogs();
    home_lib_interface::install_rewarded_coins_button();
    overrides = {{"showAds", true}, {"ads_provider_mode", "config"}, {"show_ad_loading_screen", true}};
    save_game({{"room", "home_livingroom"}, {"tutorial_mode", false}});
    ASSERT_TRUE(utils::saveTable(kDocument, "lib_ads_settings.json"));
    // AdMob's desktop library fills every unit.
    ASSERT_TRUE(utils::saveTable({{"admob", {{"placements", {{"*", {{"load", "loaded"}, {"load_ms", 100}, {"show_ms", 500}}}}}}}},
                                 "ad_plugins.json"));
    for (const char* e : {"rewarded_video_event", "interstitialClose"}) h->record(e);
  }
  void started() {
    start_and_settle();
    globals().session["show_video"] = true;
    h->advance(9000);  // adapters, the first loads and their answers
  }
  double coins() { return lib_stats::get_stats_data("coins").get<double>(); }
  bool shown(const std::string& name) {
    auto n = h->find(name);
    return n && n->isVisible;
  }
  bool gl = false;
};

TEST_F(AdsInGame, TheFreeCoinsVideoIsOfferedPlayedBehindItsCoverAndPaidOnce) {
  started();
  ASSERT_EQ(platform::scene::current_name(), "home_livingroom");
  auto* ads = lib_ads_v2::get();
  ASSERT_TRUE(ads && ads->initialized);
  ASSERT_TRUE(shown("rewarded_coins_button")) << "offered once the video has loaded";
  const double before = coins();
  ASSERT_TRUE(h->tap("rewarded_coins_button"));
  h->advance(600);  // the dialog opens
  ASSERT_TRUE(shown("watch_video_dialog"));
  ASSERT_TRUE(h->tap("video_button"));
  {
    std::string calls;
    for (const auto& c : lib_ads::state().calls) calls += c.what + ":" + c.hook + " ";
    EXPECT_NE(calls.find("show_video:shop_video"), std::string::npos) << calls;
  }
  // The show is held for two frames; the game is saved on the first (the
  // tap's own frame).
  EXPECT_EQ(lib_ads_rv_delay::state().saves, 1);
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  h->frames(1);
  EXPECT_TRUE(ads->fullscreen_adverisment_mode);
  h->frames(1);
  EXPECT_EQ(lib_ads_rv_delay::state().skip_frame_count, 0);
  EXPECT_TRUE(h->find("ad_loading_screen")) << "the black cover";
  EXPECT_TRUE(shown("ad_plugin_show"));
  h->advance(1500);
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  EXPECT_EQ(coins(), before + 25);
  h->advance(3000);
  EXPECT_EQ(coins(), before + 25) << "paid once";
  EXPECT_FALSE(shown("rewarded_coins_button")) << "the day cap hides the offer";
  EXPECT_EQ(ads->is_video_ready(std::string("shop_video")).reason, "day_cap_reached");
  EXPECT_FALSE(h->find("ad_loading_screen"));
}

TEST_F(AdsInGame, RoomChangesBringTheChangeSceneInterstitialOnceTheCounterAllows) {
  overrides["interstitial_params"] = {{"change_scene_enabled", true}, {"change_scene_max_counter", 2}};
  started();
  auto* ads = lib_ads_v2::get();
  ASSERT_TRUE(ads && ads->is_interstitial_available());
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  // The HUD's room arrows, pressed as a finger presses them.
  auto next_room = [&] {
    EXPECT_TRUE(hud->button_handler({{"target", {{"name", "button_next"}}}}, nullptr));
    h->frames(4);
  };
  next_room();
  EXPECT_EQ(ads->change_scene_counter, 1);
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  h->advance(600);
  next_room();
  EXPECT_TRUE(ads->fullscreen_adverisment_mode) << "the second change reaches the counter";
  EXPECT_EQ(ads->change_scene_counter, 0);
  h->advance(1000);
  EXPECT_EQ(h->events("interstitialClose").size(), 1u);
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  EXPECT_TRUE(home_lib_interface::module().main_interface) << "the HUD is back";
  EXPECT_TRUE(shown("button_next"));
  // Within the minimum time the counter grows again but nothing shows.
  h->advance(600);
  next_room();
  h->advance(600);
  next_room();
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  EXPECT_EQ(ads->change_scene_counter, 2);
}

TEST_F(AdsInGame, AWayToTheTownOutOfAShopBringsNoInterstitial) {
  overrides["interstitial_params"] = {{"change_scene_enabled", true}, {"change_scene_max_counter", 2}};
  started();
  auto* ads = lib_ads_v2::get();
  ASSERT_TRUE(ads && ads->is_interstitial_available());
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  auto press = [&](Json target) {
    EXPECT_TRUE(hud->button_handler({{"target", target}}, nullptr));
    h->frames(4);
  };
  press({{"name", "button_buy"}, {"which", "food"}});
  ASSERT_TRUE(home_lib_interface::flags().shop_mode);
  press({{"name", "button_world"}});
  h->advance(600);
  ASSERT_EQ(platform::scene::current_name(), "home_zorarerar");
  EXPECT_EQ(ads->change_scene_counter, 0) << "the shop's way out counts nothing";
  press({{"name", "button_world"}});  // on the town map already: no move, nothing counted
  EXPECT_EQ(ads->change_scene_counter, 0);
  press({{"name", "button_next"}});
  h->advance(600);
  EXPECT_EQ(ads->change_scene_counter, 1) << "a room move counts once";
}

class AdsInGameDrawn : public AdsInGame {
 protected:
  AdsInGameDrawn() { gl = true; }
};

TEST_F(AdsInGameDrawn, TheRewardedVideosPlaceholderOverTheLivingRoom) {
  overrides["show_ad_loading_screen"] = false;
  started();
  lib_ads::show_video("shop_video");
  h->advance(300);
  ASSERT_TRUE(shown("ad_plugin_show"));
  const auto dir = home / "pictures";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "rewarded_video_placeholder.png").string();
  ASSERT_TRUE(h->screenshot_png(path));
  EXPECT_GT(std::filesystem::file_size(path), 3000u);
  auto px = h->pixel(60, 250);
  ASSERT_TRUE(px);
  EXPECT_LT(px->r, 0.3f) << "the dark placeholder covers the room";
}

}  // namespace
