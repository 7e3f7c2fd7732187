/*
 * Checks room objects with no scene or real loop: dirt, the pet's state and height, friend mode,
 * variants and listeners. Most tests write saved data, build a room with make_room, call on_create
 * and read the records back through game(). The clock is the plain value now and random rolls come
 * from dice, so the limits can be tested to the second and to the single roll.
 */
#include <gtest/gtest.h>

#include "tests/game/home/room_fixture.hpp"

using RoomObjectTest = RoomTest;

// Up to 43200 s (12 hours) away leaves no dirt, up to 129600 s (36 hours) gives 0.75, and one
// second more gives 1. A last visit in the future, the -50000 row, counts as 0.75 and not as
// clean.
TEST_F(RoomObjectTest, DirtLevelFromTheTimeAway) {
  struct Case {
    Json last;  // seconds before now; null: first build
    double alpha;  // -1: no record
  };
  for (const Case& c : {Case{nullptr, -1}, Case{43200, -1}, Case{43201, 0.75}, Case{129600, 0.75},
                        Case{129601, 1}, Case{-50000, 0.75}}) {
    // Without this the record from the row before would still be there when the next room is
    // built.
    lib_stats::set_game_data("dirt_livingroom", nullptr);
    lib_stats::set_game_data("last_visit_livingroom", c.last.is_null() ? Json() : Json(now - c.last.get<long long>()));
    auto r = make_room();
    r->on_create();
    Json rec = game("dirt_livingroom");
    if (c.alpha < 0) EXPECT_TRUE(rec.is_null()) << c.last;
    else EXPECT_EQ(rec["dirt_alpha"].get<double>(), c.alpha) << c.last;
    EXPECT_EQ(game("last_visit_livingroom"), now);
    EXPECT_EQ(game("room"), "home_livingroom");
    r->destroy();
  }
}

// A shower less than 900 s ago keeps the pet clean, even with dirt in the room and a roll of 1.
// Otherwise a dirty room is enough by itself, as the roll of 99 shows, and in a clean room a roll
// of 30 or less does it.
TEST_F(RoomObjectTest, PetGetsDirtyByChanceOrWithDirt) {
  struct Case {
    Json shower_ago;
    Json dirt_last;  // last visit seconds ago
    int dice;        // the 1..100 roll
    bool dirty;
  };
  for (const Case& c : {Case{nullptr, 200000, 99, true}, Case{nullptr, nullptr, 30, true},
                        Case{nullptr, nullptr, 31, false}, Case{899, 200000, 1, false}, Case{900, nullptr, 1, true}}) {
    lib_stats::set_game_data("is_dirty", nullptr);
    lib_stats::set_game_data("dirt_livingroom", nullptr);
    lib_stats::set_game_data("last_shower", c.shower_ago.is_null() ? Json() : Json(now - c.shower_ago.get<int>()));
    lib_stats::set_game_data("last_visit_livingroom",
                             c.dirt_last.is_null() ? Json() : Json(now - c.dirt_last.get<int>()));
    dice.clear();
    // Level 2 dirt draws webs (2), prints (1 + 3 each) first.
    if (!c.dirt_last.is_null()) dice = {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Queued behind the dirt's own draws, or a web or a footprint would use it up.
    dice.push_back(c.dice);
    auto r = make_room();
    r->on_create();
    EXPECT_EQ(game("is_dirty") == true || game("is_dirty") == 1, c.dirty) << c.shower_ago << " " << c.dice;
    r->destroy();
  }
}

TEST_F(RoomObjectTest, FriendModeLeavesThePlayersOwnRecordAlone) {
  lib_stats::set_game_data("room", "home_kitchen", true);
  lib_stats::set_game_data("daytime", 2, true);
  // 200000 s is beyond the limit for full dirt, so in the player's own home this visit would leave
  // a record.
  lib_stats::set_game_data("last_visit_livingroom", now - 200000, true);
  lib_stats::store().friend_mode = true;
  auto r = make_room();
  EXPECT_TRUE(lib_stats::store().friend_data.is_object()) << "an empty friend's home";
  EXPECT_EQ(r->slot_id("sofa"), 1);
  r->on_create();
  EXPECT_EQ(game("room"), "home_kitchen");
  EXPECT_EQ(game("daytime"), 2);
  EXPECT_EQ(game("last_visit_livingroom"), now - 200000);
  EXPECT_TRUE(game("dirt_livingroom").is_null());
  EXPECT_EQ(r->layer("trash")->num_children(), 0u);
  EXPECT_FALSE(r->add_trash(3));
  lib_stats::store().friend_mode = false;
}

// The first range that holds x wins, ends included. With change_dist 50 the offset grows over the
// first 50 px and shrinks over the last 50: at 125 it is -40 * 25 / 50 = -20, so 280 becomes 260.
// A range without change_dist applies its whole offset at once: 350 gives 300.
TEST_F(RoomObjectTest, CalcCharacterYRamps) {
  auto r = make_room();
  auto pet = add_pet(r, 240, 280);
  EXPECT_FALSE(r->calc_character_y(100)) << "no ranges";
  r->def_character_y = Json::parse(R"([{"x_start":100,"x_end":300,"y_offset":-40,"change_dist":50},
                                        {"x_start":100,"x_end":400,"y_offset":20}])");
  struct Case {
    float x, y;
  };
  for (const Case& c : {Case{100, 280}, Case{125, 260}, Case{150, 240}, Case{200, 240}, Case{275, 260},
                        Case{300, 280}, Case{350, 300}, Case{50, 280}})
    EXPECT_FLOAT_EQ(*r->calc_character_y(c.x, true), c.y) << c.x;
  pet->x = 150;
  // With no arguments the pet's own x is used and its y is changed to the result.
  EXPECT_FLOAT_EQ(*r->calc_character_y(), 240);
  EXPECT_FLOAT_EQ(pet->y, 240);
}

TEST_F(RoomObjectTest, RoomDataOfTheWrongTypeShowsVariantOne) {
  lib_stats::store().data["rooms"] = {{"livingroom", "x"}, {"kitchen", {{"oven", 3}}}};
  auto lr = make_room("livingroom");
  EXPECT_EQ(lr->room_data(), Json::object());
  EXPECT_EQ(lr->slot_id("floor"), 1);
  auto k = make_room("kitchen");
  EXPECT_EQ(k->slot_id("oven"), 3);
  // Written after the room was built, so slot_id must read the store at each call and not a copy.
  lib_stats::set_room_data("kitchen", "oven", 5);
  EXPECT_EQ(k->slot_id("oven"), 5) << "the live table";
}

TEST_F(RoomObjectTest, SetCatForEatingAndGiftBoxRefusals) {
  auto r = make_room();
  auto pet = add_pet(r, 100, 285);
  r->set_cat_for_eating(true);
  EXPECT_EQ(pet->current_state, "table");
  // The pet started at 100, so the room itself moved it to the middle of the screen.
  EXPECT_FLOAT_EQ(pet->x, r->scr.cx);
  EXPECT_GT(pet->xScale, 0);
  r->set_cat_for_eating(false);
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_FALSE(r->check_gift_box(Json::object())) << "no scene allows it";
  EXPECT_TRUE(platform::log::contains("gift box not allowed on current scene"));
  lib_stats::store().tutorial_mode = true;
  EXPECT_FALSE(r->check_gift_box(Json::object()));
}

// A second on_create must not add its listeners again, or each event would be handled twice.
TEST_F(RoomObjectTest, OnCreateTwiceAndDestroyRemoveListeners) {
  auto r = make_room();
  r->on_create();
  r->on_create();
  EXPECT_EQ(platform::input::bus().count("stop_character_runtime"), 1u);
  EXPECT_EQ(platform::input::bus().count("nosing"), 1u);
  // Moves the clock on, so that the last visit written by destroy() differs from the one on_create
  // wrote.
  now += 100;
  r->destroy();
  EXPECT_EQ(platform::input::bus().count("stop_character_runtime"), 0u);
  EXPECT_EQ(game("last_visit_livingroom"), now);
}
