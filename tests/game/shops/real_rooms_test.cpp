// The shops over the game's own rooms, touched through the rooms' buttons:
// the kitchen's shop button and the HUD's tab, a food bought, and the room's
// pet back once the shop closes.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/home/interface/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shops.hpp"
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

}  // namespace
