// Pictures of the shops from the offscreen renderer: the food shop over the
// kitchen with its bag, a lock and a "!" mark, the store with both boxes,
// the clothes shop's stage with its badges and price button, and the wheel
// of fortune with a prize in its hub.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shop_inapps.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/shops/wheel_of_fortune.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace hli = home_lib_interface;

// Drives the real room scene through the harness `h` with the renderer on, so these tests can read
// pixels back as well as check the shops' objects.
class ShopPicture : public RoomSceneTest {
 protected:
  void SetUp() override {
    // Set ahead of the base set-up, so that the flag already stands when the harness is made.
    gl = true;
    RoomSceneTest::SetUp();
    shops::register_scenes();
    hli::register_dialogs();
    globals().curr_lang = languages::load_texts_for(1);
    globals().session["show_video"] = true;
  }
  // The interface goes first and the ad state after it, both while the room scene still stands;
  // the base tear-down comes last.
  void TearDown() override {
    hli::destroy_interface();
    lib_ads::reset();
    lib_ads_v2::reset();
    RoomSceneTest::TearDown();
  }
  // Gives a path inside the test's temporary home and makes the folder on demand, so calling it
  // again for another picture does no harm.
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  // Needs a room entered by `go` first, since the request goes through that room's main interface.
  // The 2200 ms let the opening animation finish, such as the bag sliding in.
  void buy(const std::string& which) {
    hli::module().main_interface->_button_handler({{"target", {{"name", "button_buy"}, {"which", which}}}});
    h->advance(2200);
  }
  // Whether the picture at the node's centre differs from the one at (x, y).
  bool stands_out(const platform::display::NodePtr& n, float x, float y) {
    const auto b = n->content_bounds();
    auto a = h->pixel((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    auto c = h->pixel(x, y);
    // A pixel that could not be read counts as no difference, and a change in one colour channel
    // is enough.
    return a && c && (a->r != c->r || a->g != c->g || a->b != c->b);
  }
  // Whether the node shows on screen: some of its pixels change when it is hidden.
  bool drawn(const platform::display::NodePtr& n) {
    const auto b = n->content_bounds();
    // Samples 5 by 5 points, kept one point inside the bounds: a node 42 wide is read at offsets
    // 1, 11, 21, 31 and 41.
    auto grid = [&] {
      std::vector<std::optional<platform::display::Color>> out;
      // A frame is rendered before reading, otherwise the change of `isVisible` would not be in
      // the picture yet.
      h->frames(1);
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
          out.push_back(h->pixel(b.xMin + 1 + (b.width() - 2) * i / 4, b.yMin + 1 + (b.height() - 2) * j / 4));
      return out;
    };
    const auto with = grid();
    n->isVisible = false;
    const auto without = grid();
    // The node is left visible and redrawn, so later checks and the screenshot still have it.
    n->isVisible = true;
    h->frames(1);
    // Only points read in both grids are compared; if there are none, the node counts as not
    // drawn.
    for (std::size_t k = 0; k < with.size(); ++k)
      if (with[k] && without[k] &&
          (with[k]->r != without[k]->r || with[k]->g != without[k]->g || with[k]->b != without[k]->b))
        return true;
    return false;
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
  // A lock and a "!", each brought to the left of the bag and seen drawn over the shelf.
  const shops::ShelfItem *locked = nullptr, *marked = nullptr;
  for (auto& [k, item] : shop->shown) {
    if (!locked && item.lock && item.lock->isVisible) locked = &item;
    if (!marked && item.mark) marked = &item;
  }
  // Both pointers are dereferenced below, so the test stops here if the shelf shows no lock or no
  // mark.
  ASSERT_TRUE(locked && marked);
  const float start = shop->scroll->content->x;
  // The bag rests at x 240, so 120 is clear of it: an item at 300 on the shelf needs the content
  // at -180.
  shop->scroll->scroll_to(120 - locked->picture->x);
  h->advance(50);
  EXPECT_TRUE(drawn(locked->lock)) << "the lock shows";
  shop->scroll->scroll_to(120 - marked->picture->x);
  h->advance(50);
  EXPECT_TRUE(drawn(marked->mark)) << "the mark shows";
  // Back to where the shelf opened, so the saved picture does not depend on which items were
  // found.
  shop->scroll->scroll_to(start);
  h->advance(50);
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

TEST_F(ShopPicture, TheClothesShopsStageWithBadgesAndThePriceButton) {
  lib_stats::set_stats_data("level", 2, true);
  go("home_bedroom");
  buy("clothes");
  auto* open = shops::open_shop();
  ASSERT_TRUE(open);
  auto shop = std::dynamic_pointer_cast<shops::WardrobeShop>(open->object);
  ASSERT_TRUE(shop);
  // `switch_category` is called directly here, so the button has to be flipped by hand to match.
  shop->buttons["hats"]->activate(true);  // as a touch flips it
  shop->switch_category("hats");
  ASSERT_EQ(shop->active_button, "hats");
  // Hat 3 waits at the player's level: the "new" badge.
  ASSERT_TRUE(shop->locks[2]);
  EXPECT_EQ(shop->locks[2]->fields["file"], "images/interface/ui_icon_new.png");
  shop->select(shop->body_groups[1], false);
  h->advance(800);
  ASSERT_TRUE(shop->price_button && shop->price_button->isVisible);
  EXPECT_TRUE(drawn(shop->cat)) << "the stage pet";
  EXPECT_TRUE(drawn(shop->locks[2])) << "the badge";
  EXPECT_TRUE(drawn(shop->price_button)) << "the price button";
  EXPECT_TRUE(drawn(shop->bodies[0])) << "a preview pet";
  EXPECT_GT(shop->light->alpha, 0.1f) << "the spotlight";
  EXPECT_TRUE(h->screenshot_png(out("shop_wardrobe.png")));
}

TEST_F(ShopPicture, TheWheelWithAPrizeInTheHub) {
  go("home_livingroom");
  hli::show_wheel_of_fortune(true, true);
  h->advance(500);
  auto* wof = shops::open_wheel();
  ASSERT_TRUE(wof);
  // Every field gets the same prize, so the result is known wherever the wheel stops.
  // `load_prizes` has to follow for the wheel to take up the changed list.
  for (auto& p : wof->wheel->prizes) p = shops::special_prize("coins");
  wof->wheel->load_prizes();
  wof->on_spin_button({{"spin", true}});
  // Runs until the wheel stands still and the prize is out. The limit of 900 frames turns a wheel
  // that never stops into a failed assertion instead of a hang.
  for (int i = 0; i < 900 && (wof->wheel->speed != 0 || !wof->wheel->prize_shown); ++i) h->frames(1);
  h->advance(1500);
  ASSERT_TRUE(wof->wheel->prize_shown);
  ASSERT_TRUE(wof->wheel->prize);
  EXPECT_TRUE(drawn(wof->wheel->prize)) << "the prize shows in the hub";
  EXPECT_TRUE(stands_out(wof->wheel->face, 20, 20)) << "the wheel is drawn over the dimmed room";
  EXPECT_TRUE(h->screenshot_png(out("wheel_of_fortune.png")));
}

}  // namespace
