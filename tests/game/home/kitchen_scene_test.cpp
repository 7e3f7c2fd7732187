// The kitchen's tap and oven as scenes on the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/inventory/kitchen_props.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/home/room_scene_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace {

// Runs the kitchen scene through whole visits: game data is stored, the scene is entered,
// furniture is touched or opened directly, and the loop is advanced so that moves and timers can
// finish. The results are then read from the room's items, the particle emitters, the events heard
// and the game data written back. The order matters, because the tap, the oven's food and the
// first-visit behaviour are prepared from stored data on entry, so that data must be in place
// beforehand. Tests that need several visits reset the scene between them, while the stored data
// carries over unless it is set again.
class KitchenSceneTest : public RoomSceneTest {
 protected:
  // Marks the kitchen as visited before going there, which keeps the fridge's first-visit opening
  // out of the tests that use this. The check is an EXPECT because gtest's ASSERT macros can only
  // return from void functions, and this one returns the scene.
  home_rooms::RoomScene* enter() {
    lib_stats::set_game_data("kitchen_visited", true, true);
    auto* sc = go("home_kitchen");
    EXPECT_TRUE(sc && sc->room);
    return sc;
  }
  // The fridge's main door opened: the table slides in and the pet sits at it.
  void open_fridge(home_rooms::RoomScene& sc) {
    auto fridge = std::dynamic_pointer_cast<inv::Furniture>(sc.room->item("fridge"));
    fridge->open(true, fridge->item_of("door"));
    // The table and the pet are not in place right after the call to open; the tests that use this
    // expect both to be settled once it returns.
    h->advance(400);
  }
  // An emitter that does not exist and one that exists but is stopped both count as not dripping.
  // Tests that care about the difference look the emitter up themselves.
  bool dripping() {
    auto e = platform::particles::find_emitter("KIT_E_WATERDRIP_kitchen");
    return e && e->is_active();
  }
};

// A drip is also a matter of chance, so one dry visit would prove little. With even draws from 1
// to 100 and a drip below 25, a wrongly allowed draw would stay dry 20 times in a row with a
// chance of 0.76 to the 20th, about 0.4 percent.
TEST_F(KitchenSceneTest, ATapFixedExactly900SecondsAgoDoesNotDripAgain) {
  lib_stats::set_game_data("kitchen_sink_last_fix", now - 900);
  for (int i = 0; i < 20; ++i) {
    enter();
    EXPECT_FALSE(dripping()) << "900 s is not more than the delay";
    EXPECT_TRUE(game("kitchen_sink_drip").is_null());
    platform::scene::reset(true);
  }
}

// Gives the middle of the node's box in content coordinates, the space in which the touches are
// sent. A box from 100 to 140 across gives 120. The result is a snapshot: it does not follow a
// node that moves later.
platform::display::Vec2 centre(const inv::NodePtr& n) {
  const auto b = n->content_bounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// Closed, the sink only opens; open, the wheels turn and the tap is fixed
// once they stop; dry, the door closes.
TEST_F(KitchenSceneTest, ADrippingSinkOpensThenItsWheelsTurnThenItCloses) {
  // The stored flag makes the tap drip on entry without depending on a draw.
  lib_stats::set_game_data("kitchen_sink_drip", 1);
  auto* sc = enter();
  ASSERT_TRUE(dripping());
  if (auto pet = sc->room->pet()) pet->x = 420;  // out of the way
  auto sink = std::dynamic_pointer_cast<inv::KitchenSink>(sc->room->item("sink"));
  ASSERT_TRUE(sink && sink->is_dripping);
  auto sink_drip = platform::particles::find_emitter("KIT_E_WATERDRIP_kitchen");
  EXPECT_EQ(sink_drip->parent(), (*sink->layers)["water"].get()) << "behind the sink's parts";
  // Taken while the sink is shut and kept for all later taps, so the same point in turn opens the
  // sink, starts the wheels, is ignored while they turn and closes the sink.
  const auto door = centre(sink->item_of("door"));
  const auto body = sink->item_of("image")->content_bounds();
  // Counts the events whose key holds the given value. A missing key reads as an empty string and
  // so does not match; the comparison adds 1 or 0. The nosing events come from the harness, the
  // others from the fixture's own record.
  auto count = [&](const std::string& event, const char* key, const char* value) {
    int n = 0;
    for (auto& e : event == "nosing" ? h->events(event) : heard[event]) n += e.value(key, "") == value;
    return n;
  };
  // Two pixels inside the left edge of the body, at the door's height, so that the touch lands on
  // the sink but beside its door.
  h->tap_at(body.xMin + 2, door.y);
  EXPECT_FALSE(sink->opened) << "the body of a closed sink opens nothing";
  h->tap_at(door.x, door.y);
  ASSERT_TRUE(sink->opened);
  EXPECT_TRUE(sink->is_dripping && !sink->is_fixing) << "the first touch only opens";
  EXPECT_EQ(count("nosing", "target", "door"), 1);
  h->tap_at(door.x, door.y);
  EXPECT_TRUE(sink->is_fixing);
  // Stops halfway through the turning, so the next touch falls inside the fix and the drip can be
  // seen to outlast it. The second advance covers the other half plus 100 ms of margin.
  h->advance(inv::kSinkFixMs / 2);
  h->tap_at(door.x, door.y);
  EXPECT_TRUE(sink->opened) << "a touch while the wheels turn does nothing more";
  EXPECT_TRUE(dripping()) << "it drips until the wheels stop";
  h->advance(inv::kSinkFixMs / 2 + 100);
  EXPECT_FALSE(sink->is_fixing || sink->is_dripping || dripping());
  EXPECT_FLOAT_EQ(sink->item_of("wheel_1")->rotation, 180);
  EXPECT_FLOAT_EQ(sink->item_of("wheel_2")->rotation, -180);
  // The fix removes the drip flag and stores its own time; the delay before a new drip is measured
  // from that time.
  EXPECT_TRUE(game("kitchen_sink_drip").is_null());
  EXPECT_TRUE(game("kitchen_sink_last_fix").is_number());
  EXPECT_EQ(count("daily_challenge", "task", "kitchen_tap_fix"), 1);
  EXPECT_EQ(count("stats_update", "action", "fix_sink"), 1) << "the pet stands on the floor";
  h->tap_at(door.x, door.y);
  EXPECT_FALSE(sink->opened) << "a dry open sink closes";
}

TEST_F(KitchenSceneTest, TheDripEndsWithTheKitchen) {
  lib_stats::set_game_data("kitchen_sink_drip", 1);
  enter();
  ASSERT_TRUE(dripping());
  go("home_livingroom");
  // Stricter than dripping(): the emitter itself must be gone after leaving, not merely stopped.
  EXPECT_FALSE(platform::particles::find_emitter("KIT_E_WATERDRIP_kitchen"));
  // Leaving the room ends the particles but must not touch the stored flag, since the next visit
  // restores the drip from it.
  EXPECT_EQ(game("kitchen_sink_drip"), 1) << "the tap still drips at the next visit";
  enter();
  EXPECT_TRUE(dripping());
}

TEST_F(KitchenSceneTest, AnOpenedDrawerPartCountsForThePetAndTheChallengeAClosedOneDoesNot) {
  auto* sc = enter();
  for (const char* side : {"left", "right"}) {
    auto drawer = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item(std::string("drawer_") + side));
    ASSERT_TRUE(drawer && drawer->item_of("drawer_1"));
    // The record is emptied for each side, so the counts below belong to this drawer alone and the
    // right one does not inherit the left one's events.
    heard.clear();
    const auto c = centre(drawer->item_of("drawer_1"));
    h->tap_at(c.x, c.y);
    ASSERT_TRUE(drawer->opened) << side;
    ASSERT_EQ(heard["daily_challenge"].size(), 1u) << side;
    EXPECT_EQ(heard["daily_challenge"][0]["task"], "open_drawers");
    // For the left drawer this is open_left_kitchen_drawer_1.
    EXPECT_EQ(heard["daily_challenge"][0]["subtask"], std::string("open_") + side + "_kitchen_drawer_1");
    auto acts = heard_actions();
    EXPECT_EQ(std::count(acts.begin(), acts.end(), "open_drawer"), 1) << side;
    h->tap_at(c.x, c.y);
    EXPECT_FALSE(drawer->opened);
    EXPECT_EQ(heard["daily_challenge"].size(), 1u) << "closing counts nothing";
  }
}

// A friend's kitchen: the fridge opens without the table, nothing drips,
// and the bin and the cupboard are shown bare.
TEST_F(KitchenSceneTest, AFriendsFridgeOpensWithoutTheTable) {
  lib_stats::store().friend_data = inv::new_friend_data();
  lib_stats::store().friend_mode = true;
  lib_stats::set_game_data("kitchen_sink_drip", 1);
  // Entered with go, not enter, so the visited flag is not written while friend mode is on.
  auto* sc = go("home_kitchen");
  ASSERT_TRUE(sc && sc->room && sc->room->friend_mode);
  // The same flag makes the tap drip on an ordinary visit, so it is the friend visit that keeps it
  // dry here.
  EXPECT_FALSE(dripping());
  auto bin = std::dynamic_pointer_cast<inv::KitchenBin>(sc->room->item("bin"));
  ASSERT_TRUE(bin);
  EXPECT_FALSE(bin->items->count("fish") || bin->items->count("banana"));
  auto cup = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("upper_drawer"));
  EXPECT_FALSE(cup->item_of("inside"));
  auto fridge = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("fridge"));
  auto table = std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
  // Remembered before the fridge opens, for comparison afterwards. A room without a pet gives an
  // empty string, and the comparison is then skipped.
  const std::string state = sc->room->pet() ? sc->room->pet()->current_state : "";
  const auto door = centre(fridge->item_of("door"));
  h->tap_at(door.x, door.y);
  h->advance(400);
  ASSERT_TRUE(fridge->opened);
  EXPECT_FALSE(table->shown);
  if (auto p = sc->room->pet()) { EXPECT_EQ(p->current_state, state) << "the pet stays where it is"; }
  auto acts = heard_actions();
  EXPECT_NE(std::find(acts.begin(), acts.end(), "open_fridge"), acts.end()) << "the gate lets it pass in a visit";
  lib_stats::store().friend_mode = false;
}

// The first visit: no gift box, no video buttons nor video food, and the
// fridge opens by itself once the pet is there, for this visit only.
TEST_F(KitchenSceneTest, TheFirstVisitOpensTheFridgeByItselfOnce) {
  // Clears the visited flag. The scene is then entered with go, because enter would set the flag
  // again and turn this into an ordinary visit.
  lib_stats::set_game_data("kitchen_visited", nullptr, true);
  auto* sc = go("home_kitchen");
  ASSERT_TRUE(sc && sc->room && sc->room->pet());
  // The defaults are the opposite of what is expected, so a field that was never set fails the
  // check instead of passing by accident.
  EXPECT_EQ(sc->fields.value("allow_gift_box", true), false);
  EXPECT_EQ(sc->fields.value("disable_ui_rv", false), true);
  auto table = std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
  EXPECT_TRUE(table->options.force_disable_rv_item);
  auto fridge = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("fridge"));
  auto door = std::dynamic_pointer_cast<inv::FurniturePart>(fridge->item_of("door"));
  EXPECT_TRUE(door->opened);
  EXPECT_FALSE(door->fields.contains("nosing_blocked")) << "the mark is gone again";
  EXPECT_TRUE(table->shown);
  EXPECT_EQ(sc->room->pet()->current_state, "table");
  // The visit stores the flag itself, which is what keeps the fridge shut on the second visit
  // below.
  EXPECT_EQ(game("kitchen_visited"), true);
  auto acts = heard_actions();
  EXPECT_EQ(std::count(acts.begin(), acts.end(), "open_fridge"), 1) << "through the gate, as a player's touch";
  int blocked = 0;
  // Adds 1 only for an event that names the door and carries the mark. The mark has to travel with
  // the event, since it is already gone from the door by now.
  for (auto& e : h->events("nosing")) blocked += e.value("target", "") == "door" && e.value("nosing_blocked", false);
  EXPECT_EQ(blocked, 1) << "the game's own opening finds no prize";
  platform::scene::reset(true);
  sc = go("home_kitchen");
  ASSERT_TRUE(sc && sc->room);
  // Looked up again because the reset ended the first visit; the earlier pointer still refers to
  // that visit's fridge.
  fridge = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("fridge"));
  EXPECT_FALSE(fridge->opened) << "the next visit leaves it shut";
  EXPECT_NE(sc->fields.value("disable_ui_rv", false), true);
}

// Item and layer are checked separately, for night 0 and night 1, because a change in either alpha
// alone would alter the darkness while the other still matched.
TEST_F(KitchenSceneTest, WithTheLightOffTheKitchenIsAsDarkByDayAsByNight) {
  lib_stats::set_game_data("kitchen_lamp_on", 0);
  for (int night : {0, 1}) {
    lib_stats::set_game_data("night", night);
    auto* sc = enter();
    auto dark = sc->room->item("darkness");
    ASSERT_TRUE(dark);
    EXPECT_TRUE(dark->isVisible) << "night " << night;
    EXPECT_FLOAT_EQ(dark->alpha, 0.6f) << "night " << night;
    EXPECT_FLOAT_EQ(sc->room->layer("darkness")->alpha, 1) << "night " << night;
    platform::scene::reset(true);
  }
}

TEST_F(KitchenSceneTest, ATableFoodLaidIntoTheOvenReplacesTheBread) {
  // Food id 0 is the bread, a valid id and not an empty oven. The smoked mark is set so that its
  // removal can be seen once another food takes the bread's place.
  lib_stats::set_game_data("oven_food_id", 0);
  lib_stats::set_game_data("oven_food_smoked", 1);
  // Starting from an empty stock and adding two makes the end count exact: one is laid into the
  // oven and one is left.
  lib_stats::store().owned_items = Json::object();
  lib_stats::inc_food_qty(1, 2);
  auto* sc = enter();
  auto oven = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("oven"));
  ASSERT_TRUE(oven->item_of("food"));
  // The default of -1 matches neither id used here, so a missing field cannot pass for the bread.
  EXPECT_EQ(oven->item_of("food")->fields.value("item_id", -1), 0) << "the bread";
  open_fridge(*sc);
  auto table = std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
  ASSERT_TRUE(table->shown);
  auto food = table->item_of("food_item_1");
  ASSERT_TRUE(food);
  const auto from = centre(food);
  // The oven's x and y are in its parent's space, so the parent does the conversion. Since y grows
  // downwards, subtracting 30 aims above the oven's origin.
  const auto to = oven->parent()->local_to_content(oven->x, oven->y - 30);  // the oven's mouth
  drag(from.x, from.y, to.x, to.y);
  h->advance(1000);
  ASSERT_TRUE(oven->item_of("food"));
  EXPECT_EQ(oven->item_of("food")->fields.value("item_id", -1), 1);
  EXPECT_EQ(game("oven_food_id"), 1);
  EXPECT_TRUE(game("oven_food_smoked").is_null());
  EXPECT_EQ(lib_stats::get_food_qty(1), 1);
}

TEST_F(KitchenSceneTest, WithTheFridgeOpenAnOvenFoodDraggedAndLetGoLeavesThePetAtTheTable) {
  lib_stats::set_game_data("oven_food_id", 0);
  auto* sc = enter();
  open_fridge(*sc);
  auto pet = sc->room->pet();
  ASSERT_EQ(pet->current_state, "table");
  // Kept so that the checks below can show that neither taking the food out nor its flight back
  // moves the pet.
  const float x = pet->x;
  auto oven = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("oven"));
  oven->open(true);
  auto food = oven->item_of("food");
  ASSERT_TRUE(food);
  const auto b = food->content_bounds();  // its upper edge shows above the table
  // Grabs the food 4 px below its upper edge, because its middle may lie behind the table that has
  // slid in.
  const float fx = (b.xMin + b.xMax) / 2, fy = b.yMin + 4;
  drag(fx, fy, fx + 60, fy - 60);
  // Checked before the loop is advanced further: the food is still on its way and belongs to the
  // room's table layer, not yet to the oven again.
  EXPECT_EQ(food->parent(), sc->room->layer("table").get()) << "taken out and flying back";
  EXPECT_FLOAT_EQ(pet->x, x) << "it already stood at the table";
  h->advance(500);
  EXPECT_EQ(food->parent(), (*oven->layers)["middle"].get()) << "flown back";
  EXPECT_EQ(pet->current_state, "table");
  EXPECT_FLOAT_EQ(pet->x, x);
}

// Edit mode: the swing stops, the small objects take no touches, open
// furniture shuts and the table comes in bare; afterwards all answer again.
TEST_F(KitchenSceneTest, EditModeQuietsTheSmallObjectsAndBringsTheTableInBare) {
  lib_stats::store().owned_items = Json::object();
  lib_stats::inc_food_qty(1, 1);
  auto* sc = enter();
  auto tools = std::dynamic_pointer_cast<inv::KitchenTools>(sc->room->item("tools"));
  auto teapot = std::dynamic_pointer_cast<inv::KitchenTeapot>(sc->room->item("teapot"));
  auto sink = std::dynamic_pointer_cast<inv::KitchenSink>(sc->room->item("sink"));
  auto table = std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
  // Both points are taken before edit mode starts and are used again later, so the same teapot
  // touch is seen to fail during editing and to work after it.
  const auto t = centre((*tools->items)["tool_1"]);
  const auto p = centre((*teapot->items)["base"]);
  h->tap_at(t.x, t.y);
  sink->open(true, sink->item_of("door"));
  ASSERT_TRUE(tools->is_swinging && sink->opened);
  sc->functions["edit"](true);
  h->advance(400);
  EXPECT_FALSE(tools->is_swinging);
  EXPECT_FLOAT_EQ((*tools->items)["tool_1"]->rotation, 0);
  EXPECT_FALSE(sink->opened);
  EXPECT_TRUE(table->shown);
  // Passes both when the food is absent and when it is present but invisible.
  EXPECT_FALSE(table->item_of("food_item_1") && table->item_of("food_item_1")->isVisible) << "its foods hidden";
  h->tap_at(p.x, p.y);
  EXPECT_FALSE(teapot->is_steaming);
  sc->functions["edit"](false);
  h->advance(400);
  EXPECT_FALSE(table->shown);
  h->tap_at(p.x, p.y);
  // This also shows that the ignored touch during editing was on target and did not simply miss
  // the teapot.
  EXPECT_TRUE(teapot->is_steaming);
}

TEST_F(KitchenSceneTest, AStoredOvenFoodSteamsAtTheFirstOpeningOnly) {
  lib_stats::set_game_data("oven_food_id", 1);
  auto* sc = enter();
  auto oven = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("oven"));
  ASSERT_TRUE(oven && oven->item_of("food"));
  auto strip = std::dynamic_pointer_cast<platform::display::Sprite>(oven->item_of("oven_timer"));
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frame(), 9) << "restored as baked";
  oven->open(true);
  auto steam = platform::particles::find_emitter("KIT_E_SMOKE");
  ASSERT_TRUE(steam && steam->is_active());
  // The mark is stored at the first opening, and the steam of a later opening depends on it.
  EXPECT_EQ(game("oven_food_smoked"), 1);
  // Stopped by hand, so an active emitter after the second opening could only mean that it was
  // started again.
  steam->stop();
  oven->open(false);
  oven->open(true);
  EXPECT_FALSE(steam->is_active()) << "once for this food";
}

TEST_F(KitchenSceneTest, APotJumpsOnReleaseAndTouchesDuringTheJumpPassThrough) {
  auto* sc = enter();
  auto pots = std::dynamic_pointer_cast<inv::KitchenPots>(sc->room->item("pots"));
  ASSERT_TRUE(pots);
  auto small = (*pots->items)["pot_2"];
  const auto c = centre(small);
  // The press and the release share one new finger id, which ties them together as a single touch.
  // They are sent separately because the pot has to be looked at between them, which tap_at would
  // not allow.
  const std::int64_t f = ++finger;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->frames(3);
  EXPECT_FLOAT_EQ(small->y, 0) << "nothing on the press";
  platform::input::touch("ended", c.x, c.y, f, h->loop().now_ms());
  h->advance(100);
  // Up is negative y, so a value below -5 means the pot has risen by more than 5 px.
  EXPECT_LT(small->y, -5) << "up on the release";
  // The whole set is switched off during the jump, not just the pot that was touched, and comes
  // back when the jump is over.
  EXPECT_FALSE(pots->enabled);
  h->advance(800);
  EXPECT_TRUE(pots->enabled) << "both pots landed";
  EXPECT_FLOAT_EQ(small->y, 0);
  EXPECT_FLOAT_EQ((*pots->items)["pot_1"]->y, 0);
}

TEST_F(KitchenSceneTest, ASwingAndASteamTakeNoSecondTouchUntilTheyEnd) {
  auto* sc = enter();
  auto tools = std::dynamic_pointer_cast<inv::KitchenTools>(sc->room->item("tools"));
  auto teapot = std::dynamic_pointer_cast<inv::KitchenTeapot>(sc->room->item("teapot"));
  ASSERT_TRUE(tools && teapot);
  const auto t = centre((*tools->items)["tool_1"]);
  h->tap_at(t.x, t.y);
  EXPECT_TRUE(tools->is_swinging);
  // Long enough to be well into the swing but not past its end, so the second touch meets a tool
  // that is still moving.
  h->advance(1000);
  h->tap_at(t.x, t.y);
  int swings = 0;
  for (auto& e : heard["daily_challenge"]) swings += e.value("task", "") == "cutlery_swing";
  EXPECT_EQ(swings, 1) << "a touch while swinging does nothing";
  // Together with the 1000 ms above, more than a full swing has passed since the first touch, so
  // the tool must be at rest at angle 0.
  h->advance(inv::kToolsSwingMs);
  EXPECT_FALSE(tools->is_swinging);
  EXPECT_FLOAT_EQ((*tools->items)["tool_1"]->rotation, 0);

  const auto p = centre((*teapot->items)["base"]);
  h->tap_at(p.x, p.y);
  EXPECT_TRUE(teapot->is_steaming);
  h->tap_at(p.x, p.y);
  int steams = 0;
  for (auto& e : heard["daily_challenge"]) steams += e.value("task", "") == "teapot_touch";
  EXPECT_EQ(steams, 1);
  h->advance(1500);
  EXPECT_FALSE(teapot->is_steaming);
  EXPECT_FLOAT_EQ((*teapot->items)["lid"]->rotation, 0);
}

// The same point is tapped three times, and only the state of the cupboard decides what happens:
// shut, the touch opens it; open and full, it is held; open and not full, it closes the door.
TEST_F(KitchenSceneTest, AFullOpenCupboardKeepsItsBandFromClosingIt) {
  auto* sc = enter();
  auto cup = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("upper_drawer"));
  ASSERT_TRUE(cup && cup->item_of("band"));
  const auto band = centre(cup->item_of("band"));
  h->tap_at(band.x, band.y);
  ASSERT_TRUE(cup->opened) << "closed, the band lets the door take the touch";
  h->tap_at(band.x, band.y);
  EXPECT_TRUE(cup->opened) << "open and full: the band holds the touch";
  // Clearing the mark directly stands for an emptied cupboard, without having to take its contents
  // out.
  cup->fields["is_full"] = false;
  h->tap_at(band.x, band.y);
  EXPECT_FALSE(cup->opened);
}

TEST_F(KitchenSceneTest, AfterADeclinedBackPressADialogOpenedLaterStillClosesByTheKey) {
  auto* sc = enter();
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud && sc->is_loaded);
  // Calls the scene's own handler for the key. Its result tells whether the press was used: false
  // means it was declined.
  auto back = [&] { return sc->functions["onBackButtonPressed"](Json()); };
  sc->is_loaded = false;
  hud->show_rate_dialog(true);
  EXPECT_EQ(back(), false) << "not shown: the key does nothing";
  EXPECT_TRUE(hud->item("popup_dialog"));
  sc->is_loaded = true;
  EXPECT_EQ(back(), true);
  EXPECT_FALSE(hud->item("popup_dialog"));
  back();  // nothing open: the interface may decline
  // If an unused press cleared this flag, later presses would be declined just like the one made
  // above with the flag off, and the next dialog could not be closed by the key.
  EXPECT_TRUE(sc->is_loaded);
  hud->show_rate_dialog(true);
  EXPECT_EQ(back(), true) << "the later dialog closes by the key";
  EXPECT_FALSE(hud->item("popup_dialog"));
}

// The fridge stays open throughout the shop visit, so the table must take in the new food when the
// shop closes, growing from one food to two, and the pet must keep its seat.
TEST_F(KitchenSceneTest, TheShopQuietsTheTapAndAFoodBoughtMeanwhileIsOnTheOpenTable) {
  lib_stats::set_game_data("kitchen_sink_drip", 1);
  lib_stats::store().owned_items = Json::object();
  lib_stats::inc_food_qty(1, 1);
  auto* sc = enter();
  open_fridge(*sc);
  auto table = std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
  ASSERT_TRUE(table->shown);
  EXPECT_EQ(table->food_table.size(), 1u);
  sc->functions["on_start_shop_mode"](Json());
  // Only the emitter is quiet; the tap is not fixed, so the drip returns when the shop closes.
  EXPECT_FALSE(dripping());
  lib_stats::inc_food_qty(2, 1);  // bought in the shop
  sc->functions["on_end_shop_mode"](Json());
  EXPECT_TRUE(dripping());
  EXPECT_EQ(table->food_table.size(), 2u);
  EXPECT_EQ(sc->room->pet()->current_state, "table");
}

TEST_F(KitchenSceneTest, ADrawBelow25DripsAndNewDirtBringsTrashByLevel) {
  // Every draw answers with its own value, or the top of its range.
  int draw = 0;
  // Only a request for 1 to 100 gets the chosen value; a request for 1 to 6, for example, gets 6.
  // The lambda refers to the local draw, so changing that variable changes later answers.
  state_env::hooks().random_int = [&draw](int lo, int hi) { return lo == 1 && hi == 100 ? draw : hi; };
  // The two values lie on either side of the limit: 25 stays dry and 24 drips.
  for (int d : {25, 24}) {
    draw = d;
    // Cleared for each round, so that only the draw decides and no stored drip has a say.
    lib_stats::set_game_data("kitchen_sink_drip", nullptr);
    // One second past the 900 s delay, the first whole second at which a draw may bring a drip.
    lib_stats::set_game_data("kitchen_sink_last_fix", now - 901);
    enter();
    EXPECT_EQ(dripping(), d < 25) << "draw " << d;
    platform::scene::reset(true);
  }
  draw = 100;  // no trash after meals, no drip
  for (const auto& [level, pieces] : {std::pair{9, 1}, std::pair{35, 3}}) {
    lib_stats::set_stats_data("level", level);
    auto* sc = enter();
    int before = 0, after = 0;
    // Looking for the prefix from position 0 only makes this a starts-with test, so a name that
    // has trash_ further on is not counted.
    for (auto& [k, v] : *sc->room->items) before += k.rfind("trash_", 0) == 0;
    sc->room->on_set_dirty(Json::object());
    for (auto& [k, v] : *sc->room->items) after += k.rfind("trash_", 0) == 0;
    // The difference is compared, not the total, so trash already lying in the room does not
    // disturb the count.
    EXPECT_EQ(after - before, pieces) << "level " << level;
    platform::scene::reset(true);
  }
  // The hook must not outlive this test, as it refers to a local variable that ends with it.
  state_env::hooks().random_int = nullptr;
}

}  // namespace

// A food carried to the pet at the table opens its mouth where the food is
// drawn, whoever holds it off its middle: the table's food and the oven's,
// each grabbed 14 px right of and 10 px below its middle, leave the mouth
// shut with their middle 56 px from the mouth in eight directions (the finger
// then lies nearer in some) and open it with their middle near the mouth.
TEST_F(KitchenSceneTest, AFoodOpensTheMouthWhereItIsDrawnNotWhereTheFingerHoldsIt) {
  using platform::display::Vec2;
  for (const bool from_oven : {false, true}) {
    SCOPED_TRACE(from_oven ? "the oven's bread" : "the table's food");
    platform::scene::reset(true);
    lib_stats::set_game_data("oven_food_id", 0);
    lib_stats::store().owned_items = Json::object();
    lib_stats::inc_food_qty(1, 2);
    auto* sc = enter();
    open_fridge(*sc);
    auto pet = sc->room->pet();
    ASSERT_EQ(pet->current_state, "table");
    auto table = std::dynamic_pointer_cast<inv::KitchenTable>(sc->room->item("table"));
    auto oven = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("oven"));
    if (from_oven) oven->open(true);
    h->advance(300);
    inv::NodePtr food = from_oven ? oven->item_of("food") : table->item_of("food_item_1");
    ASSERT_TRUE(food);
    // Worked out anew at each call through the food's current parent, because an oven food changes
    // its parent when it is taken out.
    auto middle = [&] { return food->parent()->local_to_content(food->x, food->y); };
    Vec2 at = middle();
    at = {at.x + 14, at.y + 10};
    const std::int64_t f = ++finger;
    platform::input::touch("began", at.x, at.y, f, h->loop().now_ms());
    h->advance(900);  // the oven's food grows to its full size
    // Shifts the finger by as much as the food's middle is off its target. With the middle at
    // (100, 100), the finger at (114, 110) and a target of (156, 100), the finger goes to (170,
    // 110) and its grip on the food is kept.
    auto aim = [&](Vec2 p) {
      const Vec2 m = middle();
      at = {at.x + p.x - m.x, at.y + p.y - m.y};
      platform::input::touch("moved", at.x, at.y, f, h->loop().now_ms());
      h->frames(1);
    };
    aim({at.x, at.y - 1});
    // Makes sure that the point all the distances below rely on really lies on the visible food.
    EXPECT_GT(test_support::drawn_alpha(*food, middle()), 0.5f) << "the food's middle is not drawn";
    // The oven's food goes to the point 15 px below the pet's mouth slot, the
    // table's to where the seated pet has its mouth, 35 px over the table's top.
    const Vec2 mouth = from_oven ? pet->local_to_content(pet->coords_mouth.value("x", 0.f), pet->coords_mouth.value("y", 0.f) + 15)
                                 : table->local_to_content(15, -35);
    // Steps of 45 degrees. At 180 degrees the food is 56 px left of the mouth, but a finger 14 px
    // right of and 10 px below its middle is only about 43 px away, so a check on the finger would
    // be nearer to opening the mouth.
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 3.14159265f / 4;
      aim({mouth.x + 56 * std::cos(a), mouth.y + 56 * std::sin(a)});
      EXPECT_FALSE(pet->mouth_opened) << "opened with the food 56 px away at " << k * 45 << " degrees, the finger "
                                      << std::hypot(at.x - mouth.x, at.y - mouth.y) << " px away";
    }
    // About 36 px from the mouth, so the two checks together place the opening distance between 36
    // and 56 px.
    aim({mouth.x + 30, mouth.y - 20});
    EXPECT_TRUE(pet->mouth_opened) << "shut with the food at the mouth";
    // Carried well away before the release, so the food is not let go at the mouth.
    aim({mouth.x + 120, mouth.y});
    platform::input::touch("ended", at.x, at.y, f, h->loop().now_ms());
    h->advance(800);
  }
}
