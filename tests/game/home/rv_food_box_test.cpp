// The kitchen table's video food box: when the table offers it, the reward
// groups, the box joining slot 1 on a ready video, and the reward itself.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/state_defs.hpp"
#include "tests/game/home/room_fixture.hpp"

class RvFoodBoxTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    lib_ads::reset();
    globals().session["show_video"] = true;
    // Ids 1..6: a cheap food, a potion, dear foods (one of a switched-off pack,
    // one never a reward), and two more dear ones.
    state_defs::set_table("items_def_food", Json::parse(R"([
      {"name": "bread", "img": "bread", "price": 2},
      {"name": "potion", "img": "p", "price": 50, "is_potion": true},
      {"name": "cake", "img": "cake", "price": 10, "locked": 20},
      {"name": "pie", "img": "pie", "price": 10, "pack": "xmas", "locked": 20},
      {"name": "tea", "img": "tea", "price": 10, "no_rewarded": true, "locked": 20},
      {"name": "jam", "img": "jam", "price": 8, "locked": 20},
      {"name": "fig", "img": "fig", "price": 5, "locked": 1}])"));
    for (int id = 1; id <= 7; ++id) lib_stats::inc_food_qty(id, -lib_stats::get_food_qty(id));
  }
  void TearDown() override {
    lib_ads::reset();
    RoomTest::TearDown();
  }
  std::shared_ptr<inv::KitchenTable> table(const inv::RoomPtr& room, bool first_visit = false) {
    inv::KitchenTableParams p;
    p.group = room->layer("table").get();
    p.x = 240;
    p.y = 250;
    p.force_disable_rv_item = first_visit;
    return inv::new_kitchen_table(p);
  }
};

TEST_F(RvFoodBoxTest, WhenTheTableOffersTheBox) {
  auto room = make_room("kitchen");
  EXPECT_TRUE(table(room)->allow_rv_item);
  EXPECT_FALSE(table(room, true)->allow_rv_item) << "not on the first kitchen visit";
  inv::KitchenTableParams bath;
  bath.kind = "bathroom";
  EXPECT_FALSE(inv::new_kitchen_table(bath)->allow_rv_item);
  settings::set("rewarded_video_params", {{"table_food_disabled", true}});
  auto off = table(room);
  EXPECT_FALSE(off->allow_rv_item);
  EXPECT_FALSE(off->show_rv_reward_shine);
  settings::set("rewarded_video_params", {{"shop_items_level", 50}});
  EXPECT_FALSE(table(room)->allow_rv_item) << "below the pet level of the setting";
}

TEST_F(RvFoodBoxTest, TheRewardGroups) {
  auto room = make_room("kitchen");
  auto t = table(room);
  // Two locked and out of stock (cake, jam): fewer than three, so any out-of-stock dear food.
  std::set<int> seen;
  for (int pick = 1; pick <= 3; ++pick) {
    dice = {pick};
    seen.insert(t->select_reward().get<int>());
  }
  EXPECT_EQ(seen, (std::set<int>{3, 6, 7})) << "cake, jam, fig: never bread, the potion, the pie or the tea";
  // A switched-on pack makes the pie a third locked one: the locked group only.
  settings::set("item_packs", {{"xmas", true}});
  seen.clear();
  for (int pick = 1; pick <= 3; ++pick) {
    dice = {pick};
    seen.insert(t->select_reward().get<int>());
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 6}));
  // Every dear food in stock: any of them.
  for (int id : {3, 4, 6, 7}) lib_stats::inc_food_qty(id, 1);
  dice = {4};
  EXPECT_EQ(t->select_reward(), 7);
  state_defs::set_table("items_def_food", Json::parse(R"([{"name": "bread", "price": 2}])"));
  EXPECT_TRUE(t->select_reward().is_null()) << "no candidate, no reward";
}

TEST_F(RvFoodBoxTest, AReadyVideoPutsTheBoxInSlotOneAndTheRewardReplacesIt) {
  lib_stats::inc_food_qty(1, 2);
  auto room = make_room("kitchen");
  auto t = table(room);
  t->show(true, {}, true);
  ASSERT_EQ(t->food_table.size(), 1u);
  ASSERT_FALSE(lib_ads::check_is_video_ready("shop_food_video").ready);
  frame_step(1100);
  EXPECT_EQ(t->food_table.size(), 1u) << "no video ready: no box";
  lib_ads::test_switch::ready_video(true);
  frame_step(50);
  ASSERT_EQ(t->food_table.size(), 2u);
  EXPECT_TRUE(t->food_table[0].value("is_video", false));
  auto box = t->item_of("food_item_1");
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->fields.value("is_video", false));
  lib_ads::test_switch::ready_video(true);
  EXPECT_EQ(t->food_table.size(), 2u) << "one box at most";
  const Json reward = t->rewarded_item_id;
  ASSERT_TRUE(reward.is_number_integer());
  const int before = lib_stats::get_food_qty(reward);
  const bool unlocked = lib_stats::is_food_owned(reward);
  t->give_reward(1, 1);
  EXPECT_EQ(lib_stats::get_food_qty(reward), before + 1);
  EXPECT_EQ(lib_stats::is_food_owned(reward), unlocked) << "the gift does not change the unlocked flag";
  EXPECT_EQ(t->food_table[0]["index"], reward);
  EXPECT_EQ(t->food_table[0]["count"], 1);
  EXPECT_TRUE(t->rewarded_item_id.is_null());
  EXPECT_FALSE(t->item_of("food_item_1")->fields.value("is_video", false));
  EXPECT_EQ(globals().session.value("shown_videos", 0), 1);
  // Hidden, the table forgets the box.
  t->show(false, {}, true);
  EXPECT_TRUE(t->rewarded_item_id.is_null());
}

TEST_F(RvFoodBoxTest, TurningTheCarouselMovesTheSameBoxAndDropsItOutOfView) {
  for (int id : {1, 3, 6, 7}) lib_stats::inc_food_qty(id, 1);
  auto room = make_room("kitchen");
  auto t = table(room);
  t->show(true, {}, true);
  lib_ads::test_switch::ready_video(true);
  frame_step(1100);
  ASSERT_EQ(t->food_table.size(), 5u);
  auto box = t->item_of("food_item_1");
  ASSERT_TRUE(box && box->fields.value("is_video", false));
  t->turn(-1);  // slots show 5, 1, 2
  EXPECT_EQ(t->item_of("food_item_2"), box) << "moved, not rebuilt";
  EXPECT_FLOAT_EQ(box->x, t->slot_x(2));
  EXPECT_FALSE(t->item_of("tag_group_2")->isVisible) << "the box has no count";
  t->turn(1);
  t->turn(1);  // slots show 2, 3, 4
  for (int s = 1; s <= 3; ++s) EXPECT_FALSE(t->item_of("food_item_" + std::to_string(s))->fields.value("is_video", false));
  EXPECT_FALSE(box->parent()) << "out of view, the box is gone";
}

TEST_F(RvFoodBoxTest, TheBoxCountsAsNoFoodForTheSlotBounce) {
  for (int id : {1, 3, 6, 7}) lib_stats::inc_food_qty(id, 1);
  auto room = make_room("kitchen");
  auto t = table(room);
  t->show(true, {}, true);
  frame_step(400);
  lib_ads::test_switch::ready_video(true);
  frame_step(1000);
  auto box = t->item_of("food_item_1");
  ASSERT_TRUE(box && box->fields.value("is_video", false));
  EXPECT_EQ(box->fields.value("item_id", 0), -1);
  EXPECT_EQ(box->fields.value("count", 0), 1);
  frame_step(400);
  t->turn(1);  // slots show 1, 3, 6: food 1 comes back where the box was
  ASSERT_EQ(t->item_of("food_item_1")->fields.value("item_id", 0), 1);
  EXPECT_TRUE(t->transitions && t->transitions->count("bounce_1")) << "the slot showed the box last, not food 1";
}

TEST_F(RvFoodBoxTest, NoBoxJoinsATableWhoseItemsAreHidden) {
  lib_stats::inc_food_qty(1, 1);
  auto room = make_room("kitchen");
  auto t = table(room);
  t->show(true, {}, true);
  t->hide_food_items();  // the cupboard's table
  lib_ads::test_switch::ready_video(true);
  frame_step(1100);
  EXPECT_EQ(t->food_table.size(), 1u);
  for (int s = 1; s <= 3; ++s) EXPECT_FALSE(t->item_of("food_item_" + std::to_string(s))) << s;
  t->init_food_items();  // laid out again: the box may come
  lib_ads::test_switch::ready_video(true);
  frame_step(1100);
  EXPECT_EQ(t->food_table.size(), 2u);
}

// An empty table shows the HUD's food shortcut; the box taking slot 1 hides it.
TEST_F(RvFoodBoxTest, TheBoxHidesTheTablesShopShortcut) {
  home_lib_interface::new_interface({{"current_scene", "home_kitchen"}});
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  hud->show_store_button({{"which", "food_1"}, {"mode", true}, {"no_trans", true}});
  auto shortcut = hud->item("button_shop_food_1");
  ASSERT_TRUE(shortcut && shortcut->isVisible);
  auto room = make_room("kitchen");
  auto t = table(room);
  t->show(true, {}, true);
  lib_ads::test_switch::ready_video(true);
  frame_step(1100);
  ASSERT_EQ(t->food_table.size(), 1u) << "the box alone";
  EXPECT_FALSE(shortcut->isVisible);
}

// The offer opens for a finger put down on the open box and lifted on it, and
// not for one that went down beside the box and slid onto it.
TEST_F(RvFoodBoxTest, OnlyAFingerPutDownOnTheBoxOpensItsOffer) {
  home_lib_interface::new_interface({{"current_scene", "home_kitchen"}});
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  auto room = make_room("kitchen");
  auto t = table(room);
  t->show(true, {}, true);
  lib_ads::test_switch::ready_video(true);
  frame_step(3000);
  auto box = t->item_of("food_item_1");
  ASSERT_TRUE(box && box->fields.value("is_video", false));
  auto face = box->content_bounds();
  const float x = (face.xMin + face.xMax) / 2, y = (face.yMin + face.yMax) / 2;
  auto offer = [&] { return hud->item("popup_dialog"); };
  touch("began", x, face.yMin - 60);
  touch("moved", x, y);
  touch("ended", x, y);
  ++finger;
  frame_step(300);
  EXPECT_FALSE(offer()) << "slid onto the box";
  tap(x, y);
  frame_step(300);
  EXPECT_TRUE(offer());
}
