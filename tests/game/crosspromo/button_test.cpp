// The HUD's cross-promotion button: when it shows, how its icons cycle, what
// a tap opens, and how it answers the remote configuration and pictures the
// system took away.
#include "tests/game/crosspromo/crosspromo_fixture.hpp"

#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/promotions/lib_crosspromo_icon_button.hpp"
#include "game/promotions/lib_crosspromo_icon_slider.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace {

using namespace crosspromo_test;
namespace fs = platform::fs;

// button() starts the cross-promotion module with a chosen server answer and puts the button on
// the stage; the tests then drive it with clock steps, taps and bus events, and showing() tells
// which icon is up. The module keeps its data and its place in the cycle apart from the button, so
// both outlive a destroyed one.
class Button : public CrosspromoCase {
 protected:
  // The button as the HUD places it, on a module whose first start fetched
  // `served`.
  xp::ButtonPtr button(const Json& served) {
    // The answer has to be on the server before the clock moves, because the button's first start
    // asks for it.
    test_support::serve_creatives(*server, served);
    auto b = xp::new_crosspromo_button();
    b->x = 100;
    b->y = 40;
    platform::display::stage().root().insert(b);
    h->advance(5000);
    settle();
    return b;
  }
  // The sku of the icon on show, "" when none shows.
  std::string showing(const xp::Button& b) {
    if (!b.items) return "";
    for (auto& [k, v] : *b.items)
      if (v && v->isVisible) return v->fields.value("sku", "");
    return "";
  }
};

TEST_F(Button, IconsChangeAfterTheirOwnDisplayTimesAndStartAgain) {
  auto b = button(answer({creative("farm", 1, {{"display_time", 30}}), creative("cars", 2, {{"display_time", 60}}),
                          creative("bake", 3, {{"display_time", nullptr}})}));
  ASSERT_TRUE(b->isVisible);
  // count() comes before the subscript, which would otherwise add an empty entry; -1 stands for no
  // timer.
  auto delay = [&] { return b->timers && b->timers->count("auto_icon_change") ? (*b->timers)["auto_icon_change"].delay() : -1; };
  EXPECT_EQ(showing(*b), "org.pomsi.farm");
  EXPECT_EQ(delay(), 30000);
  // The event cuts short the 30 s of the first icon, and the next one starts its own full 60 s.
  platform::input::bus().dispatch("change_crosspromo_icon", Json::object());
  EXPECT_EQ(showing(*b), "org.pomsi.cars");
  EXPECT_EQ(delay(), 60000);
  // 59 s is still inside the 60 s of this icon; 1.1 s more passes it.
  h->advance(59000);
  EXPECT_EQ(showing(*b), "org.pomsi.cars");
  h->advance(1100);
  EXPECT_EQ(showing(*b), "org.pomsi.bake");
  EXPECT_EQ(delay(), 60000) << "no display time: 60 s";
  h->advance(60100);
  EXPECT_EQ(showing(*b), "org.pomsi.farm");
  EXPECT_EQ(delay(), 30000);
}

TEST_F(Button, OneVisibleCreativeShowsItsIconWithoutATimer) {
  auto b = button(answer({creative("farm", 1)}));
  EXPECT_TRUE(b->isVisible);
  EXPECT_EQ(showing(*b), "org.pomsi.farm");
  EXPECT_FALSE(b->timers && b->timers->count("auto_icon_change"));
}

TEST_F(Button, ARebuiltButtonGoesOnWithTheIconAfterThePreviousOnes) {
  auto b = button(answer({creative("farm", 1), creative("cars", 2), creative("bake", 3)}));
  EXPECT_EQ(showing(*b), "org.pomsi.farm");
  b->destroy();
  auto again = xp::new_crosspromo_button();
  platform::display::stage().root().insert(again);
  // Two frames are enough, as the data of the first start is still there and no answer has to be
  // waited for.
  h->frames(2);
  EXPECT_TRUE(again->isVisible);
  EXPECT_EQ(showing(*again), "org.pomsi.cars");
  EXPECT_EQ(requests("/mirtal_igxp.php"), 1) << "only the run's first start asks";
}

TEST_F(Button, ItShowsOnlyWithAdsOrTheForceSwitchAndTheRemoteIconSwitch) {
  struct Case {
    bool ads, force;
    // Json rather than bool, so that the last row can hold null, which hides the button as false
    // does.
    Json icon;  // show_crosspromo_icon
    bool visible;
  } cases[] = {{true, false, true, true},    {false, false, true, false}, {false, true, true, true},
               {true, false, false, false},  {true, false, nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ads) + std::to_string(c.force) + c.icon.dump());
    // Without the reset the second row would go on with the module's data and place in the cycle
    // instead of a first start.
    xp::reset();
    settings::set("showAds", c.ads);
    settings::set("force_show_crosspromo_icon", c.force);
    settings::set("show_crosspromo_icon", c.icon);
    auto b = button(answer({creative("farm", 1)}));
    EXPECT_EQ(b->isVisible, c.visible);
    EXPECT_TRUE(xp::all_data_ready());
    b->destroy();
  }
}

TEST_F(Button, TheRemoteIconSwitchShowsAndHidesAButtonThatCouldShow) {
  settings::set("show_crosspromo_icon", false);
  auto b = button(answer({creative("farm", 1)}));
  EXPECT_FALSE(b->isVisible);
  // The setting goes in first: the event carries just a status, and the button reads the switch
  // when it arrives.
  settings::set("show_crosspromo_icon", true);
  platform::input::bus().dispatch("remote_config_event", {{"status", "refresh"}});
  EXPECT_TRUE(b->isVisible);
  EXPECT_LT(b->xScale, 0.1f) << "it bounces in";
  h->advance(400);
  EXPECT_FLOAT_EQ(b->xScale, 1);
  settings::set("show_crosspromo_icon", false);
  platform::input::bus().dispatch("remote_config_event", {{"status", "refresh"}});
  // Hiding is given 200 ms before the check, while showing took effect at once.
  h->advance(200);
  EXPECT_FALSE(b->isVisible);
}

TEST_F(Button, AnEmptyVisibleListHidesTheButtonButTheDataIsReady) {
  installed(Json::array({"org.pomsi.farm"}));
  // With this threshold an installed app leaves the visible list, and farm was its one entry.
  settings::set("crosspromo_params", {{"xp_icon_hide_threshold", -1}});
  auto b = button(answer({creative("farm", 1)}));
  EXPECT_FALSE(b->isVisible);
  EXPECT_TRUE(xp::all_data_ready());
  // The rotation's view of it: ready, and nothing to draw from.
  EXPECT_TRUE(xp::visible_assets().empty());
}

TEST_F(Button, RemoteValuesThatEmptyTheListHideTheButtonUntilItFillsAgain) {
  auto b = button(answer({creative("farm", 1), creative("cars", 2)}));
  ASSERT_TRUE(b->isVisible);
  settings::set("crosspromo_params", {{"xp_icon_hide_threshold", -1}});
  installed(Json::array({"org.pomsi.farm", "org.pomsi.cars"}));
  platform::input::bus().dispatch("firebase_remote_config_event", Json::object());
  EXPECT_FALSE(b->isVisible);
  EXPECT_FALSE(b->icons_loaded);
  EXPECT_FALSE(b->timers && b->timers->count("auto_icon_change")) << "the cycle stops";
  // 61 s is longer than the 60 s used when no time is given, so a change timer left running would
  // have gone off by now.
  h->advance(61000);
  EXPECT_FALSE(b->isVisible);

  // The threshold stays as it was; with no app installed it removes nothing.
  installed(Json::array());
  platform::input::bus().dispatch("firebase_remote_config_event", Json::object());
  h->frames(2);
  EXPECT_TRUE(b->isVisible) << "shown again, without its bounce";
  EXPECT_FLOAT_EQ(b->xScale, 1);
  EXPECT_EQ(showing(*b), "org.pomsi.cars") << "the cycle goes on after the icon it showed";
  EXPECT_TRUE(b->timers && b->timers->count("auto_icon_change"));
}

TEST_F(Button, ATapOpensTheSliderAtThatAppAndHidesTheBannerWhileItIsOpen) {
  auto b = button(answer({creative("farm", 1), creative("cars", 2)}));
  h->advance(31000);
  ASSERT_EQ(showing(*b), "org.pomsi.cars");
  // Icon names count from 1 in list order, so cars is crosspromo_icon_2 and the slider's middle
  // creative is 2 as well.
  ASSERT_TRUE(h->tap("crosspromo_icon_2"));
  h->advance(400);
  auto slider = xp::crosspromo_obj();
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->get_middle_creative().first, 2);
  EXPECT_EQ(analytics("crosspromo_opened").size(), 1u);
  ASSERT_FALSE(h->events("on_crosspromo_open").empty());
  EXPECT_EQ(h->events("on_crosspromo_open").back()["mode"], true);
  // The icon stands still while the slider is open...
  h->advance(40000);
  EXPECT_EQ(showing(*b), "org.pomsi.cars");
  // ... and moves on right after it closes.
  slider->close();
  // Half a second is far below a display time, so the change to farm comes from the closing and
  // not from a fresh wait.
  h->advance(500);
  EXPECT_FALSE(xp::crosspromo_obj());
  EXPECT_EQ(showing(*b), "org.pomsi.farm");
  EXPECT_EQ(h->events("on_crosspromo_open").back()["mode"], false);
}

// A touch that the system cancels on the icon (an edge swipe, a call) opens
// nothing; a finger lifted there opens the slider.
TEST_F(Button, OnlyAFingerLiftedOnTheIconOpensTheSlider) {
  auto b = button(answer({creative("farm", 1), creative("cars", 2)}));
  auto icon = h->find("crosspromo_icon_1");
  ASSERT_TRUE(icon);
  const auto box = icon->content_bounds();
  const float x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
  struct Case {
    const char* end;
    bool opens;
  } cases[] = {{"cancelled", false}, {"ended", true}};
  // Each row touches with a new finger id. The cancelled row has to come first: after the other
  // one a slider is already open and the event count is already 1.
  std::int64_t finger = 9400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    platform::input::touch("began", x, y, ++finger, 0);
    h->frames(1);
    platform::input::touch(c.end, x, y, finger, 0);
    h->advance(400);
    EXPECT_EQ(static_cast<bool>(xp::crosspromo_obj()), c.opens);
    EXPECT_EQ(analytics("crosspromo_opened").size(), c.opens ? 1u : 0u);
    EXPECT_TRUE(b->enabled) << "the next tap is taken";
  }
}

TEST_F(Button, PicturesTheSystemRemovedAreFetchedAgainBeforeAnythingOpens) {
  auto b = button(answer({creative("farm", 1), creative("cars", 2)}));
  // The file missing is the landscape picture, not the icon, so the button can still be tapped.
  fs::remove("crosspromo_icon/farm_landscape.png", fs::Folder::Caches);
  ASSERT_TRUE(h->tap("crosspromo_icon_1"));
  h->advance(400);
  EXPECT_FALSE(xp::crosspromo_obj()) << "the slider stays closed";
  settle(6);
  EXPECT_TRUE(cached("farm_landscape.png"));
  // The fetch does not open the slider by itself; it takes a second tap.
  ASSERT_TRUE(h->tap("crosspromo_icon_1"));
  h->advance(400);
  EXPECT_TRUE(xp::crosspromo_obj());
  xp::destroy();
  h->frames(1);

  // Icons removed while the game was away: the button hides and comes back.
  fs::remove("crosspromo_icon/cars_icon.png", fs::Folder::Caches);
  // The resume event is what has the files looked at again, and the button hides within the
  // dispatch, before any frame runs.
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_FALSE(b->isVisible);
  settle(6);
  EXPECT_TRUE(cached("cars_icon.png"));
  EXPECT_TRUE(b->isVisible);
}

TEST_F(Button, TheExitShopRotationReachesTheCreativesThroughItsHooks) {
  xp::install();
  auto& hooks = lib_exit_shop_ad::crosspromo();
  // Each hook is checked before the first is called, so a missing one ends the test here.
  ASSERT_TRUE(hooks.init && hooks.initialized && hooks.all_data_ready && hooks.get_games_data && hooks.new_crosspromo);
  test_support::serve_creatives(*server, answer({creative("farm", 1), creative("cars", 2)}));
  EXPECT_FALSE(hooks.initialized());
  hooks.init();
  h->advance(5000);
  settle();
  EXPECT_TRUE(hooks.all_data_ready());
  ASSERT_EQ(hooks.get_games_data().size(), 2u);
  hooks.new_crosspromo("org.pomsi.cars");
  h->advance(300);
  auto slider = std::dynamic_pointer_cast<xp::Slider>(h->find("crosspromo_slider"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->get_middle_creative().first, 2);
  EXPECT_FALSE(xp::crosspromo_obj()) << "a slider of the rotation is not the button's";
  // The hooks are shared by the whole process; left in place they would lead later tests into this
  // module.
  lib_exit_shop_ad::crosspromo() = {};
}

}  // namespace
