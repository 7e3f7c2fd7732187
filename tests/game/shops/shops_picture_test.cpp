// Pictures of the shops from the offscreen renderer: the food shop over the
// kitchen with its bag, a lock and a "!" mark, and the store with both boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/home/interface/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shop_inapps.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace hli = home_lib_interface;

class ShopPicture : public RoomSceneTest {
 protected:
  void SetUp() override {
    gl = true;
    RoomSceneTest::SetUp();
    shops::register_scenes();
    hli::register_dialogs();
    globals().curr_lang = languages::load_texts_for(1);
    globals().session["show_video"] = true;
  }
  void TearDown() override {
    hli::destroy_interface();
    lib_ads::reset();
    lib_ads_v2::reset();
    RoomSceneTest::TearDown();
  }
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  void buy(const std::string& which) {
    hli::module().main_interface->_button_handler({{"target", {{"name", "button_buy"}, {"which", which}}}});
    h->advance(2200);
  }
  // Whether the picture at the node's centre differs from the one at (x, y).
  bool stands_out(const platform::display::NodePtr& n, float x, float y) {
    const auto b = n->content_bounds();
    auto a = h->pixel((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    auto c = h->pixel(x, y);
    return a && c && (a->r != c->r || a->g != c->g || a->b != c->b);
  }
};

TEST_F(ShopPicture, TheFoodShopOverTheKitchen) {
  lib_stats::set_stats_data("level", 2, true);
  go("home_kitchen");
  buy("food");
  auto* open = shops::open_shop();
  ASSERT_TRUE(open);
  auto shop = std::dynamic_pointer_cast<shops::FoodShop>(open->object);
  ASSERT_TRUE(shop);
  bool lock = false, mark = false;
  for (auto& [k, item] : shop->shown) {
    lock = lock || (item.lock && item.lock->isVisible);
    mark = mark || static_cast<bool>(item.mark);
  }
  EXPECT_TRUE(lock);
  EXPECT_TRUE(mark);
  EXPECT_NEAR(shop->bag->x, 240, 1) << "the bag has come in";
  EXPECT_TRUE(stands_out(shop->bag_front, 240, 20));
  EXPECT_TRUE(h->screenshot_png(out("shop_food.png")));
}

TEST_F(ShopPicture, TheStoreWithBothBoxes) {
  lib_ads_v2::load();
  lib_ads::test_switch::video_unit(true);
  lib_ads::test_switch::ready_video(true);
  go("home_kitchen");
  buy("coins");
  auto* open = shops::open_shop();
  ASSERT_TRUE(open);
  auto store = std::dynamic_pointer_cast<shops::Store>(open->object);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->boxes.size(), 2u);
  for (int id : {16, 17}) {
    auto box = store->boxes.at(id).group;
    EXPECT_LT(box->content_bounds().xMax, 480) << id << " is on screen";
    EXPECT_FALSE(store->boxes.at(id).grayscale);
  }
  EXPECT_TRUE(h->screenshot_png(out("shop_inapps.png")));
}

}  // namespace
