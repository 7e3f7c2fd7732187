// The kitchen's cooking road on the loop: trays out of the upper cupboard,
// the overlay they open, the raw food it leaves and where that goes.
#include <gtest/gtest.h>

#include "game/activities/activities.hpp"

#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/home/inventory/kitchen_cooking.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

// Gives the point in content space, the same space the touch helpers take their coordinates in.
platform::display::Vec2 centre_of(const inv::NodePtr& n) {
  const auto b = n->content_bounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// Puts the pet into a kitchen with known stats and plays whole finger gestures on it. The helpers
// that use ASSERT return void, as gtest requires; those that look something up return null or
// false when it is not there.
class KitchenCookingTest : public RoomSceneTest {
 protected:
  home_rooms::RoomScene* sc = nullptr;
  void SetUp() override {
    RoomSceneTest::SetUp();
    activities::register_scenes();
  }
  // Game data the kitchen should start with, such as a stored oven food, must be set before this
  // call, because the room reads it while being built. After a scene reset this has to run again
  // to give sc a live scene.
  void enter() {
    lib_stats::set_game_data("kitchen_visited", true, true);
    lib_stats::set_stats_data("food", 20);
    lib_stats::set_stats_data("wc", 10);
    lib_stats::set_stats_data("health", 90);
    sc = go("home_kitchen");
    ASSERT_TRUE(sc && sc->room && sc->room->pet());
  }
  std::shared_ptr<inv::Furniture> get(const char* key) {
    return std::dynamic_pointer_cast<inv::Furniture>(sc->room->item(key));
  }
  std::shared_ptr<inv::KitchenTable> table() {
    return std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
  }
  std::shared_ptr<inv::BakingItem> tray(int i) {
    return std::dynamic_pointer_cast<inv::BakingItem>(sc->room->item("baking_item_" + std::to_string(i)));
  }
  // Null means that no raw food lies in the room, which the tests use as their check that it was
  // taken or lost.
  std::shared_ptr<inv::Dough> dough() {
    return std::dynamic_pointer_cast<inv::Dough>(sc->room->item("unbaked_bread"));
  }
  // A missing piece of furniture or a missing part reads as closed.
  bool part_open(const char* furniture, const char* part) {
    auto f = get(furniture);
    auto p = f ? std::dynamic_pointer_cast<inv::FurniturePart>(f->item_of(part)) : nullptr;
    return p && p->opened;
  }
  // The door's upper edge, above the band that holds a full open cupboard.
  platform::display::Vec2 cupboard_door() {
    const auto b = get("upper_drawer")->item_of("door")->content_bounds();
    return {(b.xMin + b.xMax) / 2, b.yMin + 4};
  }
  // The tap toggles the door, so the cupboard must be closed beforehand; the 400 ms let the door,
  // the table and the trays settle.
  void open_cupboard() {
    const auto c = cupboard_door();
    h->tap_at(c.x, c.y);
    h->advance(400);
    ASSERT_TRUE(part_open("upper_drawer", "door"));
  }
  // Drags tray `i` so that its origin lands at (x, y) in content points.
  void lay_tray(int i, float x, float y) {
    // The finger takes the tray by its picture's centre, while the table judges the tray's origin.
    // The distance between the two is added to the target: with the origin at (100, 50), the
    // picture's centre at (110, 40) and the target (200, 150), the finger lifts at (210, 140).
    auto t = tray(i);
    const auto c = centre_of((*t->items)["img"]);
    const auto o = t->parent()->local_to_content(t->x, t->y);
    drag(c.x, c.y, x + (c.x - o.x), y + (c.y - o.y));
  }
  // Lays the bread or jelly tray on the table and finishes its overlay.
  void cook(int i) {
    open_cupboard();
    finish(i);
  }
  // Needs an open cupboard, unlike cook(), which opens it first. The tray is laid 5 points below
  // the table's origin, where it counts as being on the table; the overlay follows after a hold
  // that the 800 ms cover.
  void finish(int i) {
    const auto t = table()->parent()->local_to_content(table()->x, table()->y);
    lay_tray(i, t.x, t.y + 5);
    h->advance(800);
    ASSERT_EQ(platform::scene::overlay_name(), i == 1 ? "baking_scene" : "baking_scene_ice");
    home_lib_interface::show_cooking_scene(false, true);  // what the recipe's success ends in
    h->advance(350);
    ASSERT_TRUE(dough());
  }
  // Drags the raw food onto its drop point.
  void lay_dough() {
    // The drop point is given in the raw food's own space, so it is converted first. The finger
    // holds the picture's centre, and its distance from the picture's origin is added so that the
    // origin ends on the drop point.
    auto d = dough();
    const auto from = centre_of(d->picture);
    const auto to = d->local_to_content(d->drop.x, d->drop.y);
    const auto pic = d->local_to_content(d->picture->x, d->picture->y);
    drag(from.x, from.y, to.x + (from.x - pic.x), to.y + (from.y - pic.y));
    h->advance(400);
  }
  // Drags the food behind `holder` to the pet's mouth, found once the drag
  // has begun: the pet turns towards a food taken on its right.
  void feed_from(const char* holder) {
    auto food = get(holder)->item_of("food");
    ASSERT_TRUE(food);
    auto pet = sc->room->pet();
    const auto from = centre_of(food);
    // Each feeding uses a new finger id, so it cannot be mixed up with an earlier touch.
    const std::int64_t f = ++finger;
    platform::input::touch("began", from.x, from.y, f, h->loop().now_ms());
    h->frames(1);
    // Aims 15 points below the mouth's stored point. A pet without stored coordinates is fed at
    // its own origin plus that offset.
    const auto m = pet->local_to_content(pet->coords_mouth.value("x", 0.0f), pet->coords_mouth.value("y", 0.0f) + 15);
    // Moves in six equal steps with a frame after each, so the room can follow the food on its
    // way; the sixth step lands on the mouth, where the finger lifts.
    for (int i = 1; i <= 6; ++i) {
      platform::input::touch("moved", from.x + (m.x - from.x) * i / 6, from.y + (m.y - from.y) * i / 6, f,
                             h->loop().now_ms());
      h->frames(1);
    }
    platform::input::touch("ended", m.x, m.y, f, h->loop().now_ms());
    h->frames(1);
    h->advance(600);
  }
  // Returns the effects of the meals in the order they were heard, leaving out other stat updates
  // and meals without effects.
  std::vector<Json> meals() {
    std::vector<Json> out;
    for (auto& e : heard["stats_update"])
      if (e.value("action", "") == "eat" && e.contains("effects")) out.push_back(e["effects"]);
    return out;
  }
  int count(const std::string& action) {
    auto a = heard_actions();
    return static_cast<int>(std::count(a.begin(), a.end(), action));
  }
};

TEST_F(KitchenCookingTest, TheCupboardBringsTheTableAndTheTraysAndClosingItTakesThemAway) {
  enter();
  open_cupboard();
  EXPECT_TRUE(table()->shown);
  EXPECT_EQ(sc->room->pet()->current_state, "table");
  EXPECT_EQ(sc->room->pet()->special_mode, "cooking");
  ASSERT_TRUE(tray(1) && tray(2));
  EXPECT_TRUE(tray(1)->isVisible && tray(2)->isVisible);
  EXPECT_EQ(tray(1)->baking_type, "bread");
  EXPECT_EQ(tray(2)->baking_type, "ice");
  // The open_fridge action has been heard once by now, although only the cupboard was opened.
  EXPECT_EQ(count("open_fridge"), 1);
  const auto c = cupboard_door();
  h->tap_at(c.x, c.y);
  h->advance(400);
  EXPECT_FALSE(table()->shown);
  EXPECT_FALSE(tray(1)->isVisible);
  EXPECT_EQ(sc->room->pet()->current_state, "floor");
  EXPECT_EQ(sc->room->pet()->special_mode, "");
}

TEST_F(KitchenCookingTest, ATrayBelowTheTableOrCloseToItOpensItsOverlayElseItGoesBack) {
  struct Case {
    float dx, dy;
    bool on_table;
  };
  // Below the table any tray counts, even 150 to the side. Above it the tray must be less than 100
  // to the side and less than 70 up. Both limits are checked apart: (99, -69) is about 121 away
  // and still counts, while (100, -10) and (0, -70) just miss.
  for (const Case& c : {Case{150, 1, true}, Case{99, -69, true}, Case{100, -10, false}, Case{0, -70, false}}) {
    enter();
    open_cupboard();
    const auto t = table()->parent()->local_to_content(table()->x, table()->y);
    lay_tray(1, t.x + c.dx, t.y + c.dy);
    h->advance(800);
    EXPECT_EQ(platform::scene::overlay_name(), c.on_table ? "baking_scene" : "") << c.dx << " " << c.dy;
    if (!c.on_table) {
      // The closet values are the tray's resting place in the cupboard; a refused tray has to
      // return to that position and to its smaller scale.
      const auto home = tray(1)->closet;
      EXPECT_FLOAT_EQ(tray(1)->x, home.x) << "back in the cupboard";
      EXPECT_FLOAT_EQ(tray(1)->xScale, inv::BakingItem::kClosetScale);
    }
    // Clears the overlay a successful case leaves up, so the next case enters a fresh kitchen.
    platform::scene::reset(true);
  }
}

TEST_F(KitchenCookingTest, DuringTheHoldNoTouchReachesAnythingAndALeftRoomKeepsNoFinger) {
  enter();
  open_cupboard();
  const auto t = table()->parent()->local_to_content(table()->x, table()->y);
  // No time is advanced after this drag, so the checks below run between laying the tray and the
  // overlay opening.
  lay_tray(1, t.x, t.y + 5);
  const auto fridge = centre_of(get("fridge")->item_of("door"));
  h->tap_at(fridge.x, fridge.y);
  EXPECT_FALSE(part_open("fridge", "door")) << "held by the room";
  EXPECT_TRUE(platform::input::focus(12345)) << "every finger goes to the room";
  // Leaving during the hold must call off the waiting overlay as well as give back the touches;
  // otherwise it would open over the bathroom.
  EXPECT_TRUE(platform::scene::goto_scene("home_bathroom"));
  h->advance(600);
  EXPECT_FALSE(platform::input::focus(12345)) << "given up with the kitchen";
  EXPECT_EQ(platform::scene::overlay_name(), "");
}

TEST_F(KitchenCookingTest, FinishedBreadLiesOnTheTableTheOvenBlinksAndTakesIt) {
  enter();
  cook(1);
  EXPECT_EQ(count("finish_cooking"), 1);
  EXPECT_FALSE(tray(1)->isVisible) << "the trays are put away";
  EXPECT_EQ(sc->room->pet()->current_state, "table") << "the pet stays at the table";
  // The default is the opposite of what is expected, so a field that was never set fails the check
  // too.
  EXPECT_TRUE(get("upper_drawer")->fields.value("is_full", true) == false);
  // The oven opens at 1000 ms, shuts at 1300 ms and opens at 1600 ms.
  std::vector<bool> seen;
  // 350 ms have already passed in finish(), so the looks fall at 900, 1050, 1350 and 1650 ms:
  // shut, open, shut, open. Each lies 50 to 100 ms clear of a change.
  for (double step : {550.0, 150.0, 300.0, 300.0}) {
    h->advance(step);
    seen.push_back(part_open("oven", "door"));
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  lay_dough();
  auto oven = get("oven");
  EXPECT_FALSE(dough()) << "the raw food went in";
  EXPECT_TRUE(oven->fields.value("is_cooking", false));
  EXPECT_FALSE(part_open("oven", "door"));
  // Food id 0 is a real food; an empty oven holds null instead.
  EXPECT_EQ(game("oven_food_id"), 0);
  EXPECT_EQ(count("start_cooking"), 1);
  const auto door = centre_of(oven->item_of("door"));
  // Taps 30 points above the door's centre, because the table covers the lower part.
  h->tap_at(door.x, door.y - 30);
  EXPECT_FALSE(part_open("oven", "door")) << "no opening while baking";
  auto cooked = [this] {
    int n = 0;
    for (auto& e : heard["daily_challenge"]) n += e.value("task", "") == "food_cooked";
    return n;
  };
  EXPECT_EQ(cooked(), 0);
  // The daily challenge counts the food when baking ends, not when the raw food goes in.
  h->advance(inv::kOvenBakeMs + 100);
  EXPECT_FALSE(oven->fields.value("is_cooking", true));
  EXPECT_EQ(cooked(), 1);
  h->tap_at(door.x, door.y - 30);
  EXPECT_TRUE(part_open("oven", "door")) << "baked, it opens";
}

// The second round repeats the whole road, so anything the first one left behind in the oven, the
// table or the pet would show.
TEST_F(KitchenCookingTest, TwoOvenBreadsEachGiveFood10Health2AndOneToiletStep) {
  enter();
  for (int round = 0; round < 2; ++round) {
    cook(1);
    lay_dough();
    h->advance(inv::kOvenBakeMs + 100);
    const auto door = centre_of(get("oven")->item_of("door"));
    h->tap_at(door.x, door.y - 30);  // above the table's edge
    h->advance(100);
    ASSERT_TRUE(part_open("oven", "door"));
    feed_from("oven");
    // Eating must clear both the stored id and the picture in the oven, or the bread would be back
    // on the next visit.
    EXPECT_TRUE(game("oven_food_id").is_null()) << round;
    EXPECT_FALSE(get("oven")->item_of("food"));
    // The cupboard stays open: close it for the next round.
    const auto c = cupboard_door();
    // cook() opens the cupboard with a tap, and a tap on an open one would close it.
    h->tap_at(c.x, c.y);
    h->advance(400);
  }
  // The effects are compared as a list, so their order counts as well as their values.
  const Json bread = Json::parse(R"([{"name": "food", "value": 10}, {"name": "health", "value": 2}, {"name": "wc", "value": 1}])");
  EXPECT_EQ(meals(), (std::vector<Json>{bread, bread}));
}

TEST_F(KitchenCookingTest, AnOvenFoodLetGoAwayFromTheMouthFliesBackAndTheOvenCloses) {
  lib_stats::set_game_data("oven_food_id", 0);
  enter();
  auto oven = get("oven");
  const auto door = centre_of(oven->item_of("door"));
  h->tap_at(door.x, door.y);
  ASSERT_TRUE(oven->opened);
  auto food = oven->item_of("food");
  // This position is relative to the oven's middle layer, so it can be compared later only if the
  // food is a child of that layer again.
  const float home_x = food->x, home_y = food->y;
  const auto from = centre_of(food);
  drag(from.x, from.y, from.x + 70, from.y + 50);  // away from the mouth
  h->advance(500);
  EXPECT_EQ(food->parent(), (*oven->layers)["middle"].get()) << "back inside";
  EXPECT_FLOAT_EQ(food->x, home_x);
  EXPECT_FLOAT_EQ(food->y, home_y);
  EXPECT_FLOAT_EQ(food->xScale, 0.5f);
  EXPECT_FALSE(oven->opened);
  // The id stays stored when the food is let go, so the bread can still be taken later.
  EXPECT_EQ(game("oven_food_id"), 0) << "nothing eaten";
  EXPECT_TRUE(meals().empty());
}

TEST_F(KitchenCookingTest, TheJellyFreezesUnderTheClockAndCanBeTakenOnlyAfterIt) {
  enter();
  cook(2);
  auto fridge = std::dynamic_pointer_cast<inv::KitchenFridge>(get("fridge"));
  // With the 350 ms from finish() this is 1050 ms, inside the first opening of the blink.
  h->advance(700);
  EXPECT_TRUE(part_open("fridge", "second_door")) << "the freezer blinks, not the oven";
  EXPECT_FALSE(part_open("oven", "door"));
  lay_dough();
  EXPECT_EQ(game("fridge_food_id"), 0);
  EXPECT_FALSE(part_open("fridge", "second_door"));
  auto clock = fridge->item_of("clock_group");
  ASSERT_TRUE(clock && clock->isVisible);
  // While it freezes the door does not answer and the jelly stays put.
  const auto freezer = centre_of(fridge->item_of("second_door"));
  h->tap_at(freezer.x, freezer.y);
  EXPECT_FALSE(part_open("fridge", "second_door"));
  // The extra 400 ms leave time for the clock to go away after freezing.
  h->advance(inv::kFreezeMs + 400);
  EXPECT_FALSE(clock->isVisible);
  h->tap_at(freezer.x, freezer.y);
  h->advance(100);
  ASSERT_TRUE(part_open("fridge", "second_door"));
  EXPECT_TRUE(platform::particles::find_emitter("KIT_FE_SMOKE")->is_active()) << "icy smoke over the jelly";
  feed_from("fridge");
  EXPECT_TRUE(game("fridge_food_id").is_null());
  // Jelly gives less food than bread and raises fun instead of health; the toilet step is the
  // same.
  const Json jelly = Json::parse(R"([{"name": "food", "value": 5}, {"name": "fun", "value": 5}, {"name": "wc", "value": 1}])");
  EXPECT_EQ(meals(), std::vector<Json>{jelly});
}

TEST_F(KitchenCookingTest, AStoredJellyCanBeTakenAtOnceAndABadKeySaysSo) {
  lib_stats::set_game_data("fridge_food_id", 0);
  enter();
  auto fridge = get("fridge");
  ASSERT_TRUE(fridge->item_of("food"));
  // The mover is what lets the food be dragged; a jelly stored from an earlier visit has it at
  // once, with no freezing first.
  EXPECT_TRUE(fridge->item_of("food")->fields.value("has_mover", false));
  platform::scene::reset(true);
  lib_stats::set_game_data("fridge_food_id", "abc");
  // The log is emptied before the second visit, so the message must come from reading the bad id.
  // That id is also cleared, so it is not met again.
  platform::log::clear();
  enter();
  EXPECT_FALSE(get("fridge")->item_of("food"));
  EXPECT_TRUE(platform::log::contains("fridge_food_id \"abc\" is no jelly"));
  EXPECT_TRUE(game("fridge_food_id").is_null());
}

TEST_F(KitchenCookingTest, LeavingTheOverlayUnfinishedClosesTheCupboardAndSendsThePetToTheFloor) {
  enter();
  open_cupboard();
  const auto t = table()->parent()->local_to_content(table()->x, table()->y);
  lay_tray(2, t.x, t.y + 5);
  h->advance(800);
  ASSERT_EQ(platform::scene::overlay_name(), "baking_scene_ice");
  // Unlike finish(), this leaves without success: no raw food appears, and the cupboard, table and
  // pet go back as if nothing had been started.
  ASSERT_TRUE(h->tap("cooking_home"));  // the overlay's home button: a cancel
  h->advance(500);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_FALSE(part_open("upper_drawer", "door"));
  EXPECT_FALSE(table()->shown);
  EXPECT_EQ(sc->room->pet()->current_state, "floor");
  EXPECT_FALSE(dough());
  EXPECT_EQ(count("fail_cooking"), 1);
}

TEST_F(KitchenCookingTest, ACookingBubbleOpensAClosedCupboardOnlyAndTheFloorClosesEverything) {
  enter();
  // The handler's result tells whether it did something. A second call must not act like a tap on
  // the door and close the cupboard, so it returns false.
  EXPECT_EQ(sc->functions["on_bbl_speech"](Json{{"set_cooking", true}}), true);
  h->advance(400);
  EXPECT_TRUE(part_open("upper_drawer", "door"));
  EXPECT_TRUE(tray(1)->isVisible);
  EXPECT_EQ(sc->functions["on_bbl_speech"](Json{{"set_cooking", true}}), false) << "already open: nothing";
  EXPECT_TRUE(part_open("upper_drawer", "door"));
  // The bubble has already opened the cupboard, so cook() would tap it shut.
  finish(1);
  h->tap_at(100, 270);  // the floor
  h->advance(400);
  EXPECT_FALSE(part_open("upper_drawer", "door"));
  EXPECT_FALSE(table()->shown);
  EXPECT_FALSE(dough()) << "the raw food is lost";
  EXPECT_EQ(sc->room->pet()->current_state, "floor");
}

}  // namespace

TEST_F(KitchenCookingTest, ANewTablePictureHidesTheFoodsAndLiesUnderThem) {
  // Two kinds of food are in stock, so the table has something to lay out before its picture
  // changes.
  lib_stats::inc_food_qty(1, 2);
  lib_stats::inc_food_qty(2, 1);
  enter();
  auto t = table();
  t->show(true, {}, true);
  ASSERT_TRUE(t->item_of("food_item_1"));
  const auto listed = t->food_table.size();
  const auto old_pic = t->item_of("table");
  sc->room->edit_step("table", Json::object(), 1);
  EXPECT_EQ(t->selected_id, 2);
  auto pic = t->item_of("table");
  ASSERT_TRUE(pic && pic != old_pic);
  // Children are drawn in order, so the new picture has to go in at the front of the list; added
  // at the end it would cover the foods.
  EXPECT_EQ(t->main->children().front(), pic) << "the table picture lies lowest";
  // The foods in the three slots are removed, while their tag groups stay in place and are merely
  // hidden, ready for the next layout.
  for (int s = 1; s <= 3; ++s) {
    EXPECT_FALSE(t->item_of("food_item_" + std::to_string(s))) << s;
    EXPECT_FALSE(t->item_of("tag_group_" + std::to_string(s))->isVisible) << s;
  }
  EXPECT_EQ(t->food_table.size(), listed) << "the list stays for the rooms to read";
  t->init_food_items();
  EXPECT_TRUE(t->item_of("food_item_1")) << "laid out again";
  EXPECT_EQ(t->main->children().front(), pic);
}

TEST_F(KitchenCookingTest, AnOpenOvenKeepsItsDoorWhileItsFoodIsInsideAndAnswersOnceItIsEaten) {
  lib_stats::set_game_data("oven_food_id", 1);
  enter();
  auto oven = get("oven");
  auto door = std::dynamic_pointer_cast<inv::FurniturePart>(oven->item_of("door"));
  ASSERT_TRUE(door);
  const auto closed = centre_of(door);
  h->tap_at(closed.x, closed.y);
  ASSERT_TRUE(door->opened);
  // An open door shows a flap with bounds of its own, so the closed door's centre no longer serves
  // for tapping it.
  const auto flap = centre_of((*door->items)["opened_left"]);
  h->tap_at(flap.x, flap.y);
  EXPECT_TRUE(door->opened) << "the food inside holds the door open";
  sc->room->set_cat_for_eating(true);  // where its mouth waits for the food
  feed_from("oven");
  ASSERT_FALSE(oven->item_of("food"));
  EXPECT_TRUE(door->opened) << "the empty oven stays open";
  // Feeding has brought the pet in front of the oven, where it could take the tap meant for the
  // door.
  sc->room->pet()->x = 60;  // out of the way
  h->tap_at(flap.x, flap.y);
  EXPECT_FALSE(door->opened) << "and its door answers again";
}

// A stored jelly can be taken at once; the new one that replaces it must not inherit that while
// the freezer is still running.
TEST_F(KitchenCookingTest, AJellyReplacingAStoredOneCannotBeTakenWhileItFreezes) {
  lib_stats::set_game_data("fridge_food_id", 0);
  enter();
  cook(2);
  lay_dough();
  auto fridge = get("fridge");
  auto jelly = fridge->item_of("food");
  ASSERT_TRUE(jelly && fridge->fields.value("is_cooking", false));
  // Kept just for comparison: a jelly that had been picked up would have left this parent.
  auto* inside = jelly->parent();
  const auto c = centre_of(jelly);
  drag(c.x, c.y, c.x - 60, c.y + 60);
  EXPECT_EQ(jelly->parent(), inside) << "still in the freezer";
  EXPECT_TRUE(meals().empty());
  h->advance(inv::kFreezeMs + 400);
  const auto freezer = centre_of(fridge->item_of("second_door"));
  h->tap_at(freezer.x, freezer.y);
  h->advance(100);
  feed_from("fridge");
  EXPECT_EQ(meals().size(), 1u) << "frozen, it is eaten";
}

TEST_F(KitchenCookingTest, TheFridgesStickerShowsWhileItsMainDoorIsShutAndItsBagChangesOnlyByKind) {
  enter();
  auto fridge = std::dynamic_pointer_cast<inv::KitchenFridge>(get("fridge"));
  ASSERT_TRUE(fridge);
  auto note = fridge->item_of("note");
  ASSERT_TRUE(note && note->isVisible);
  fridge->open(true, fridge->item_of("door"));
  EXPECT_FALSE(note->isVisible);
  // Closing without naming a part shuts the main door too, which brings the sticker back.
  fridge->open(false);  // as a whole
  EXPECT_TRUE(note->isVisible);
  inv::fridge_set_food_bag(*fridge, "full");
  auto bag = fridge->item_of("food_bag");
  ASSERT_TRUE(bag);
  inv::fridge_set_food_bag(*fridge, "full");
  // The node itself is compared, so building an equal bag anew would fail here.
  EXPECT_EQ(fridge->item_of("food_bag"), bag) << "the same kind leaves the bag";
  inv::fridge_set_food_bag(*fridge, "odd");
  EXPECT_FALSE(fridge->item_of("food_bag")) << "any other kind shows none";
  // A new variant builds its doors over the sticker; it comes back on top.
  fridge->set(2);
  auto front = (*fridge->layers)["front"];
  EXPECT_EQ(front->children().back(), note);
  EXPECT_TRUE(note->isVisible);
}

TEST_F(KitchenCookingTest, TheFreezingClockFillsItsRightHalfThenItsLeftWhileThePointerTurnsOnce) {
  enter();
  auto fridge = std::dynamic_pointer_cast<inv::KitchenFridge>(get("fridge"));
  inv::fridge_add_food(*fridge, 0, inv::cooked_food_def("done"));
  // The second round shows that the clock starts from the beginning again instead of from where
  // the first one stopped.
  for (int round = 0; round < 2; ++round) {
    inv::fridge_cook(*fridge);
    auto clock = fridge->item_of("clock_group");
    ASSERT_TRUE(clock && clock->isVisible);
    EXPECT_FLOAT_EQ(clock->xScale, 0.001f) << "from its small size up, round " << round;
    inv::NodePtr left, right, pointer;
    for (const auto& c : clock->children()) {
      if (c->name == "fill_left") left = c;
      if (c->name == "fill_right") right = c;
      if (c->name == "pointer") pointer = c;
    }
    ASSERT_TRUE(left && right && pointer && left->mask_props() && right->mask_props());
    // Each step is a quarter of the 2500 ms turn. The right half's mask runs from -180 to 0 in the
    // first 1250 ms, so it reads -90 after 625. The left one then runs from 0 to 180 and reads 90
    // after 1875, while the pointer moves evenly.
    struct At {
      double ms;
      float right, left, pointer;
    } steps[] = {{625, -90, 0, 90}, {625, 0, 0, 180}, {625, 0, 90, 270}};
    for (const auto& a : steps) {
      h->advance(a.ms);
      // Six degrees are about 42 ms of the turn, enough for the frame in which the value was last
      // set.
      EXPECT_NEAR(right->mask_props()->rotation, a.right, 6) << round;  // a frame either way
      EXPECT_NEAR(left->mask_props()->rotation, a.left, 6) << round;
      EXPECT_NEAR(pointer->rotation, a.pointer, 6) << round;
    }
    // This reaches 2875 ms, past the full turn, so the clock has had time to hide.
    h->advance(1000);
    EXPECT_FALSE(clock->isVisible);
    EXPECT_FALSE(fridge->fields.value("is_cooking", true));
  }
}

// The fridge's main door shuts an open cupboard: the raw food goes, and the
// pet stays at the table for the fridge's foods but out of its cooking outfit.
TEST_F(KitchenCookingTest, OpeningTheFridgeOverTheOpenCupboardEndsCookingButKeepsThePetAtTheTable) {
  enter();
  cook(1);
  ASSERT_EQ(sc->room->pet()->special_mode, "cooking");
  const auto fridge = centre_of(get("fridge")->item_of("door"));
  h->tap_at(fridge.x, fridge.y);
  h->advance(400);
  ASSERT_TRUE(part_open("fridge", "door"));
  EXPECT_FALSE(part_open("upper_drawer", "door"));
  EXPECT_FALSE(dough()) << "the raw food is lost";
  // A tap on the floor would send the pet down and take the table away; the fridge needs both to
  // stay, as its foods are served there.
  EXPECT_TRUE(table()->shown);
  EXPECT_EQ(sc->room->pet()->current_state, "table");
  EXPECT_EQ(sc->room->pet()->special_mode, "");
}
