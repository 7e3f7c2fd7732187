/*
 * Checks how a room gets dirty, is drawn from its saved record and is cleaned by touch. set_dirty
 * with a level rolls the dirt, stores it under dirt_livingroom and builds matching items; with
 * nullopt it draws the record already stored. Taps then change both the record and the items. The
 * dice list fixes the rolls, so its order has to match the order in which the room makes them.
 */
#include <gtest/gtest.h>

#include "tests/game/home/room_fixture.hpp"

using DirtTest = RoomTest;

TEST_F(DirtTest, LevelOneHasOnePrintAnywhere) {
  auto r = make_room();
  dice = {2, 400, 15, 80};  // print 2 (90 wide), x, y offset, no mirror
  r->set_dirty(1);
  Json rec = game("dirt_livingroom");
  EXPECT_EQ(rec["dirt_alpha"], 0.75);
  EXPECT_TRUE(rec["webs"].empty());
  ASSERT_EQ(rec["footprints"].size(), 1u);
  // Half of the print's 90 points plus a margin of 20 gives 65 on the left, and 480 - 65 = 415 on
  // the right.
  EXPECT_EQ(rec["footprints"]["fp_1"]["x"], 400) << "lo 65, hi 415";
  EXPECT_EQ(rec["footprints"]["fp_1"]["y"], 320 - 10 - 14 - 15);
  EXPECT_EQ(rec["footprints"]["fp_1"]["xs"], -1);
  EXPECT_TRUE(r->item("floor_dirt"));
  EXPECT_TRUE(r->item("fp_1"));
  EXPECT_FLOAT_EQ(r->item("fp_1")->yScale, 0.8f);
}

TEST_F(DirtTest, LevelTwoHasTwoDifferentWebsAndOnePrintPerColumn) {
  struct Case {
    int left, right_roll;
    const char* right;
  };
  // The right roll picks among the three numbers the left web did not take: a roll below the left
  // number stands, otherwise it goes up by one. With left 2, roll 2 gives 3; with left 4, roll 3
  // stays 3.
  for (const Case& c : {Case{2, 2, "right_3"}, Case{4, 3, "right_3"}, Case{1, 1, "right_2"}, Case{3, 3, "right_4"}}) {
    auto r = make_room();
    Json flags;
    r->on_set_dirty = [&](const Json& f) { flags = f; };
    dice = {c.left, c.right_roll, 3};
    r->set_dirty(2);
    Json rec = game("dirt_livingroom");
    EXPECT_EQ(rec["webs"]["sw_left"]["pos"], "left_" + std::to_string(c.left));
    EXPECT_EQ(rec["webs"]["sw_right"]["pos"], c.right);
    EXPECT_EQ(rec["footprints"].size(), 3u);
    for (int i = 1; i <= 3; ++i) {
      const float x = rec["footprints"]["fp_" + std::to_string(i)]["x"].get<float>();
      EXPECT_GE(x, (i - 1) * 160) << i;
      EXPECT_LE(x, i * 160) << i;
    }
    EXPECT_EQ(flags, Json::parse(R"({"fishbowl_dirty":true,"fish_dead":true})"));
    EXPECT_TRUE(r->item("sw_left"));
    EXPECT_TRUE(r->item("sw_right"));
    r->destroy();
  }
}

TEST_F(DirtTest, APrintWiderThanItsColumnTakesTheColumnsLowerBound) {
  platform::display::stage().set_content_size(150, 100);
  auto r = make_room();
  // After the two webs and the count of prints, each group of four is print, x, y offset and
  // mirror roll. In the first column the upper bound is 50 - 30 - 20 = 0, under the lower bound of
  // 50, so the 999 never reaches the record.
  dice = {1, 1, 3, /*print*/ 3, 999, 0, 1, 3, 999, 0, 1, 3, 999, 0, 1};
  r->set_dirty(2);
  Json fp = game("dirt_livingroom")["footprints"];
  // Columns of 50; a 60-point print: lo = start + 30 + 20.
  EXPECT_EQ(fp["fp_1"]["x"], 50);
  EXPECT_EQ(fp["fp_2"]["x"], 100);
  EXPECT_EQ(fp["fp_3"]["x"], 150);
}

TEST_F(DirtTest, OneTouchCleansDustAndPrintsEachWebNeedsItsOwn) {
  auto r = make_room();
  dice = {1, 1, 2};
  r->set_dirty(2);
  auto web = r->item("sw_left");
  ASSERT_TRUE(web);
  tap(240, 318);  // the dust along the bottom
  Json rec = game("dirt_livingroom");
  EXPECT_EQ(rec["dirt_alpha"], 0);
  EXPECT_TRUE(rec["footprints"].empty());
  EXPECT_FALSE(r->item("floor_dirt"));
  EXPECT_FALSE(r->item("fp_1"));
  EXPECT_EQ(rec["webs"].size(), 2u);
  EXPECT_EQ(heard_actions(), std::vector<std::string>{"clean_room_no_anim"});
  frame_step(20);
  EXPECT_EQ(platform::particles::live_count(), 10u) << "a puff of ten clouds";
  // y grows downwards, so the tap below lands 10 points inside the web's lower left corner.
  auto b = r->item("sw_left")->content_bounds();
  tap(b.xMin + 10, b.yMax - 10);
  rec = game("dirt_livingroom");
  EXPECT_EQ(rec["webs"].size(), 1u);
  EXPECT_FALSE(r->item("sw_left"));
  EXPECT_EQ(heard_actions().size(), 2u);
  frame_step(20);
  // The first ten clouds are still alive, so the second puff brings the count to 20.
  EXPECT_EQ(platform::particles::live_count(), 20u);
}

TEST_F(DirtTest, CleanWithThePetOnTheFloorAnimates) {
  auto r = make_room();
  add_pet(r);
  r->set_dirty(1);
  tap(60, 318);
  EXPECT_EQ(heard_actions(), std::vector<std::string>{"clean_room"});
}

TEST_F(DirtTest, ShowDirtHidesEveryPiece) {
  auto r = make_room();
  r->set_dirty(2);
  r->show_dirt(false);
  for (const char* k : {"floor_dirt", "sw_left", "sw_right", "fp_1", "fp_2"}) EXPECT_FALSE(r->item(k)->isVisible) << k;
  r->show_dirt(true);
  EXPECT_TRUE(r->item("sw_right")->isVisible);
}

TEST_F(DirtTest, BrokenRecordsAreReportedAndSkipped) {
  auto r = make_room();
  lib_stats::set_game_data("dirt_livingroom", "dusty");
  r->set_dirty(std::nullopt);
  EXPECT_TRUE(platform::log::contains("dirt record of livingroom is not a table"));
  EXPECT_FALSE(r->item("floor_dirt"));
  // Parts fail one by one: "up_9" gives a web without a picture, sw_right has no position, id 99
  // and a text x spoil their prints, and a text xs falls back to 1.
  lib_stats::set_game_data("dirt_livingroom", Json::parse(R"({"dirt_alpha":0,"webs":{"sw_left":{"pos":"up_9"},
    "sw_right":{}},"footprints":{"fp_1":{"id":99,"x":1,"y":2},"fp_2":{"id":1,"x":"a"},"fp_3":{"id":1,"x":10,"y":300},
    "fp_4":{"id":1,"x":20,"y":300,"xs":"left"}}})"));
  r->set_dirty(std::nullopt);
  EXPECT_FALSE(r->item("floor_dirt")) << "alpha 0 draws no dust";
  EXPECT_TRUE(r->item("sw_left")) << "an empty web object";
  EXPECT_EQ(std::static_pointer_cast<inv::Spiderweb>(r->item("sw_left"))->id, 0);
  EXPECT_FALSE(r->item("sw_right"));
  EXPECT_FALSE(r->item("fp_1"));
  EXPECT_FALSE(r->item("fp_2"));
  EXPECT_TRUE(r->item("fp_3"));
  ASSERT_TRUE(r->item("fp_4")) << "a print with a bad mirror flag is still drawn";
  EXPECT_FLOAT_EQ(r->item("fp_4")->xScale, 1.0f);
  EXPECT_TRUE(platform::log::contains("footprint fp_1 is broken"));
  // Drawing skips broken prints without removing them from the saved record.
  EXPECT_EQ(game("dirt_livingroom")["footprints"].size(), 4u) << "nothing lost";
}
