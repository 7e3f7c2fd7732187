// The shops over the game's own rooms, touched through the rooms' buttons:
// the kitchen's shop button and the HUD's tab, a food bought, and the room's
// pet back once the shop closes; the living room's wheel toy, its free
// spin, the prize collected, a spin bought and the exit.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shops.hpp"
#include "game/shops/wheel_of_fortune.hpp"
#include "platform/scene/scene.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace hli = home_lib_interface;

class ShopsInRooms : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    shops::register_scenes();
    hli::register_dialogs();
    globals().curr_lang = languages::load_texts_for(1);
  }
  void TearDown() override {
    hli::destroy_interface();
    RoomSceneTest::TearDown();
  }
};

TEST_F(ShopsInRooms, TheKitchensShopButtonSellsABreadAndThePetComesBack) {
  lib_stats::set_stats_data("coins", 40, true);
  go("home_kitchen");
  ASSERT_TRUE(h->find("cat"));
  ASSERT_TRUE(h->tap("button_shop"));
  h->advance(300);
  ASSERT_TRUE(h->tap("shop_button_food"));
  h->advance(2200);
  ASSERT_EQ(platform::scene::overlay_name(), "shop_food");
  EXPECT_FALSE(h->find("cat")) << "the room's pet goes while the shop is open";
  auto* open = shops::open_shop();
  ASSERT_TRUE(open);
  auto shop = std::dynamic_pointer_cast<shops::FoodShop>(open->object);
  ASSERT_TRUE(shop && shop->touch_gate);
  const int before = lib_stats::get_food_qty(1);
  ASSERT_TRUE(h->tap("meal_1"));
  h->advance(100);
  EXPECT_EQ(lib_stats::get_food_qty(1), before + 1);
  EXPECT_EQ(lib_stats::get_stats_data("coins", true), 30);
  ASSERT_TRUE(h->tap("button_close"));
  h->advance(600);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_EQ(platform::scene::current_name(), "home_kitchen");
  EXPECT_TRUE(h->find("cat")) << "the pet is back";
}

TEST_F(ShopsInRooms, TheLivingRoomsToySpinsTheWheelForFreeThenForADiamond) {
  lib_stats::set_stats_data("diamonds", 3, true);
  globals().session["show_video"] = false;
  go("home_livingroom");
  ASSERT_TRUE(h->tap("wof_toy"));
  h->advance(3000);
  ASSERT_EQ(platform::scene::overlay_name(), "wheel_of_fortune");
  auto* wof = shops::open_wheel();
  ASSERT_TRUE(wof && wof->free_spin);
  for (auto& p : wof->wheel->prizes) p = shops::special_prize("coins");
  wof->wheel->load_prizes();
  const double coins = lib_stats::get_stats_data("coins", true).get<double>();
  auto until_prize = [&] {
    for (int i = 0; i < 900 && (wof->wheel->speed != 0 || !wof->wheel->prize_shown); ++i) h->frames(1);
    h->advance(1500);
  };
  ASSERT_TRUE(h->tap("buy_spin_button"));
  until_prize();
  EXPECT_EQ(lib_stats::get_stats_data("coins", true).get<double>(), coins + 100);
  ASSERT_TRUE(h->tap("buy_spin_button"));  // collect
  h->advance(500);
  EXPECT_FALSE(wof->wheel->prize_shown);
  EXPECT_EQ(wof->mode, "buy");
  ASSERT_TRUE(h->tap("buy_spin_button"));
  EXPECT_EQ(lib_stats::get_stats_data("diamonds", true), 2);
  ASSERT_TRUE(h->tap("buy_spin_button"));
  until_prize();
  ASSERT_TRUE(h->tap("buy_spin_button"));
  h->advance(500);
  ASSERT_TRUE(h->tap("exit_button"));
  h->advance(600);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_EQ(platform::scene::current_name(), "home_livingroom");
}

// The back key over the wheel: always used (a scene that leaves by itself
// must not take it), and the wheel stays open while its prize waits.
TEST_F(ShopsInRooms, TheBackKeyClosesTheWheelButNotWhileItsPrizeWaits) {
  go("home_livingroom");
  ASSERT_TRUE(h->tap("wof_toy"));
  h->advance(3000);
  ASSERT_EQ(platform::scene::overlay_name(), "wheel_of_fortune");
  auto* wof = shops::open_wheel();
  ASSERT_TRUE(wof);
  wof->waiting_for_collect = true;
  EXPECT_TRUE(hli::onBackButtonPressed(true));
  h->advance(600);
  EXPECT_EQ(platform::scene::overlay_name(), "wheel_of_fortune") << "the prize is still to be collected";
  wof->waiting_for_collect = false;
  EXPECT_TRUE(hli::onBackButtonPressed(true));
  h->advance(600);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_EQ(platform::scene::current_name(), "home_livingroom");
}

}  // namespace
