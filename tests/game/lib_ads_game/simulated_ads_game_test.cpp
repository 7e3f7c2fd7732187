// A developer run with ads on: the developer machine's file forces simulated
// ads, so the living room's free-coins offer opens the simulated network's
// fake ad; a video left to run pays, one closed by its "X" does not, and the
// back key cannot reach the room while the ad is up.
#include <filesystem>

#include "game/_tmp/simulated_ads.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "tests/game/startup/startup_fixture.hpp"

namespace {

const Json kSimulatedDocument = {
    {"a", "pomsi"},
    {"h", "change_scene"},
    {"s", {{"windows", {{{"p", "admob"}, {"pid", "rv"}, {"pr", 1}, {"ty", "rewarded_video"}, {"cap", 5}}}}}}};

class SimulatedAdsInGame : public StartupTest {
 protected:
  bool gl = false;

  void SetUp() override {
    StartupTest::SetUp();
    if (gl) {
      h.reset();
      h = std::make_unique<test_support::Harness>(true);
    }
    globals().is_simulator = [] { return true; };
    home_lib_interface::register_dialogs();
    home_lib_interface::install_rewarded_coins_button();
    overrides = {{"debug", true}, {"showAds", true}, {"ads_provider_mode", "config"}};
    save_game({{"room", "home_livingroom"}, {"tutorial_mode", false}});
    ASSERT_TRUE(utils::saveTable(kSimulatedDocument, "lib_ads_settings.json"));
    h->record("rewarded_video_event");
  }
  void started() {
    start_and_settle();
    globals().session["show_video"] = true;
    h->advance(9000);  // the adapter's start, the first load and its answer 2 s later
  }
  double coins() { return lib_stats::get_stats_data("coins").get<double>(); }
  bool shown(const std::string& name) {
    auto n = h->find(name);
    return n && n->isVisible;
  }
  // The offer, its dialog and its video button, as a finger takes them.
  void take_the_offer() {
    ASSERT_TRUE(shown("rewarded_coins_button")) << "offered once the simulated video is ready";
    ASSERT_TRUE(h->tap("rewarded_coins_button"));
    h->advance(600);

    ASSERT_TRUE(shown("watch_video_dialog"));
    ASSERT_TRUE(h->tap("video_button"));
    h->frames(4);  // the show is held two frames
    ASSERT_EQ(simulated_ads::open_windows().size(), 1u);
  }
};

TEST_F(SimulatedAdsInGame, AFreeCoinsVideoLeftToRunPaysAndOneClosedByItsXDoesNot) {
  started();
  ASSERT_EQ(platform::scene::current_name(), "home_livingroom");
  auto* ads = lib_ads_v2::get();
  ASSERT_TRUE(ads && ads->initialized && ads->simulated) << "the developer machine's file forces simulated ads";
  const double before = coins();
  take_the_offer();
  EXPECT_TRUE(shown("fake_ad_creative"));
  EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Text>(h->find("fake_ad_provider"))->text(), "<= admob =>");

  // The back key while the ad is up changes nothing under it.
  const std::string overlay = platform::scene::overlay_name();
  platform::input::key("back", "down");
  platform::input::key("back", "up");
  h->frames(2);
  EXPECT_EQ(platform::scene::current_name(), "home_livingroom");
  EXPECT_EQ(platform::scene::overlay_name(), overlay);
  EXPECT_FALSE(h->find("native_alert")) << "the back key's exit question stays away";
  EXPECT_EQ(simulated_ads::open_windows().size(), 1u);

  h->advance(3100);
  EXPECT_TRUE(simulated_ads::open_windows().empty());
  EXPECT_EQ(coins(), before + 25) << "the video ran out: paid";
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  ASSERT_TRUE(shown("watch_video_dialog")) << "the dialog thanks the player";
  ASSERT_TRUE(h->tap("exit_button"));

  h->advance(3000);  // the dialog goes and the next video loads
  take_the_offer();
  h->advance(1000);
  ASSERT_TRUE(h->tap("fake_ad_close"));
  h->advance(500);
  EXPECT_TRUE(simulated_ads::open_windows().empty());
  EXPECT_FALSE(h->find("fake_ad"));
  EXPECT_EQ(coins(), before + 25) << "closed by the X: nothing more";
  EXPECT_FALSE(ads->fullscreen_adverisment_mode);
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
}

class SimulatedAdsDrawn : public SimulatedAdsInGame {
 protected:
  SimulatedAdsDrawn() { gl = true; }
  std::string picture(const std::string& name) {
    const auto dir = home / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
};

TEST_F(SimulatedAdsDrawn, ARewardedAdMidCountdownWithItsShapesAndTheFakeBannerOverTheRoom) {
  started();
  lib_ads::show_video("shop_video");
  h->advance(1500);
  ASSERT_EQ(simulated_ads::open_windows().size(), 1u);
  const auto win = simulated_ads::open_windows()[0];
  auto creative = std::dynamic_pointer_cast<platform::display::Quad>(h->find("fake_ad_creative"));
  ASSERT_TRUE(creative);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Text>(h->find("fake_ad_timer"))->text(), "2");
  const std::string path = picture("simulated_rewarded_video.png");
  ASSERT_TRUE(h->screenshot_png(path));
  EXPECT_GT(std::filesystem::file_size(path), 3000u);
  // The creative covers the room: a corner far from the shapes' band shows its colour.
  const auto& m = platform::display::stage().metrics();
  auto px = h->pixel(m.screenOriginX + 2, m.screenOriginY + 2);
  ASSERT_TRUE(px);
  EXPECT_NEAR(px->r, creative->fill.color.r, 0.02f);
  EXPECT_NEAR(px->g, creative->fill.color.g, 0.02f);
  EXPECT_NEAR(px->b, creative->fill.color.b, 0.02f);
  ASSERT_TRUE(h->tap("fake_ad_close"));

  const auto under = h->pixel(m.contentWidth / 2, m.screenOriginY + 25);
  ASSERT_TRUE(under);
  auto banner = simulated_ads::new_simulated_adapter({{"provider", "admob"}});
  banner->load_banner({});
  h->advance(200);
  ASSERT_TRUE(h->find("fake_ad_banner"));
  const std::string banner_path = picture("simulated_banner.png");
  ASSERT_TRUE(h->screenshot_png(banner_path));
  EXPECT_GT(std::filesystem::file_size(banner_path), 3000u);
  auto over = h->pixel(m.contentWidth / 2, m.screenOriginY + 25);
  ASSERT_TRUE(over);
  const auto c = std::dynamic_pointer_cast<platform::display::Quad>(h->find("fake_ad_banner"))->fill.color;
  // Half the banner's colour over half the room.
  EXPECT_NEAR(over->r, 0.5f * c.r + 0.5f * under->r, 0.03f);
  EXPECT_NEAR(over->g, 0.5f * c.g + 0.5f * under->g, 0.03f);
  banner->destroy_banner({});
}

}  // namespace
