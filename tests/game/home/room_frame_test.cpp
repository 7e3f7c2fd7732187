// What the rooms share: the light switch and its saved key, the darkness
// that the blinds let through by day, the pet carried over the sofa's drop
// window, and what a friend's home changes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/home/inventory/bathroom_objects.hpp"
#include "platform/log/log.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

// Enters rooms as scenes and reads the light from three sides: the switch object, the darkness
// overlay and the events in heard. count and task_heard see whatever was recorded since heard was
// last cleared, so a test clears it just before the step it checks.
class RoomFrameTest : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    // The kitchen's first visit would open its fridge over the switch.
    lib_stats::set_game_data("kitchen_visited", true, true);
  }
  // Built afresh each time, also when the same room is entered again.
  home_rooms::RoomScene* enter(const std::string& scene) {
    platform::scene::reset(true);
    return go(scene);
  }
  std::shared_ptr<inv::LightSwitch> light_switch(home_rooms::RoomScene* sc) {
    // Null when the room has no switch or the item is of another type; the callers assert on it
    // before use.
    return std::dynamic_pointer_cast<inv::LightSwitch>(sc->room->item("switch"));
  }
  int count(const std::string& action) {
    int n = 0;
    for (auto& a : heard_actions()) n += a == action;
    return n;
  }
  bool task_heard(const std::string& task) {
    for (auto& e : heard["daily_challenge"])
      if (e.value("task", "") == task) return true;
    return false;
  }
  // How dark the room looks: the overlay's alpha through its layer's.
  float darkness(home_rooms::RoomScene* sc) {
    auto d = sc->room->item("darkness");
    // Both alphas matter: with the blind at 27 of 54 the layer stands at 0.5 and the overlay at
    // 0.6, so the room shows 0.3. A hidden overlay counts as 0 whatever its alpha is.
    return d->isVisible ? d->alpha * sc->room->layer("darkness")->alpha : 0;
  }
};

// A missing key gives the room's default: unlit in the living room and the art room, lit in the
// bathroom and the kitchen. A saved text is not a missing key: "on" leaves even the kitchen dark.
// After the room is built the key holds a plain 0 or 1 in each case.
TEST_F(RoomFrameTest, EachSwitchStartsFromItsKeyOrTheRoomsDefaultWithoutAnAction) {
  struct Case {
    const char* scene;
    const char* key;
    Json saved;  // null: the key is missing
    bool lit;
  };
  const Case cases[] = {
      {"home_livingroom", "livingroom_lamp_on", nullptr, false}, {"home_livingroom", "livingroom_lamp_on", 1, true},
      {"home_livingroom", "livingroom_lamp_on", 0, false},      {"home_livingroom", "livingroom_lamp_on", "on", false},
      {"home_art_room", "art_room_lamp_on", nullptr, false},    {"home_art_room", "art_room_lamp_on", 1, true},
      {"home_bathroom", "bathroom_lamp_on", nullptr, true},     {"home_bathroom", "bathroom_lamp_on", 0, false},
      {"home_kitchen", "kitchen_lamp_on", nullptr, true},       {"home_kitchen", "kitchen_lamp_on", 0, false},
      {"home_kitchen", "kitchen_lamp_on", 1, true},             {"home_kitchen", "kitchen_lamp_on", "on", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.saved.dump());
    lib_stats::set_game_data(c.key, c.saved);
    // Cleared after the key is written and before the room is entered, so that only what the
    // building of the room causes is checked below.
    heard.clear();
    platform::log::clear();
    auto* sc = enter(c.scene);
    ASSERT_TRUE(sc && sc->room);
    auto sw = light_switch(sc);
    ASSERT_TRUE(sw);
    // Compared as an optional, so a switch that was never set fails instead of passing for an
    // unlit one.
    EXPECT_EQ(sw->switched_on, std::optional<bool>(c.lit));
    EXPECT_EQ(sc->room->item("darkness")->isVisible, !c.lit);
    EXPECT_EQ(game(c.key), c.lit ? 1 : 0);
    EXPECT_EQ(count("turn_light_on") + count("turn_light_off"), 0) << "a restore is silent";
    EXPECT_FALSE(task_heard(sc->def.room_name + "_light"));
    if (c.saved.is_string()) { EXPECT_TRUE(platform::log::contains(std::string(c.key) + " is \"on\"")); }
  }
}

// The rule limits only the turn_light_on and turn_light_off actions. The switch, the saved key,
// the darkness and the daily task change with each tap, also in the rows where no action is
// expected.
TEST_F(RoomFrameTest, ATapSendsTheLightActionOnlyFromTheFloorAndBehindBlindsAboveThreeQuarters) {
  struct Case {
    const char* scene;
    float cover;  // the living room's blind; 54 is fully down
    const char* state;
    bool action;
  };
  const Case cases[] = {
      {"home_livingroom", 54, "floor", true},  {"home_livingroom", 41, "floor", true},   // 41/54 = 0.759
      {"home_livingroom", 40, "floor", false},  // 0.741
      {"home_livingroom", -54, "floor", false}, {"home_livingroom", 54, "air", false},
      {"home_kitchen", 0, "floor", true},       {"home_kitchen", 0, "sofa", false},  // no windows: the state alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.cover) + " " + c.state);
    lib_stats::set_game_data("livingroom_window_cover", c.cover);
    // Both lamps start unlit, so in either room the first tap turns the light on and the second
    // turns it off.
    lib_stats::set_game_data("livingroom_lamp_on", 0);
    lib_stats::set_game_data("kitchen_lamp_on", 0);
    auto* sc = enter(c.scene);
    ASSERT_TRUE(sc && sc->room && sc->room->pet());
    // Overwritten on the pet that the room has already built, so the rule must read the state at
    // the tap and not when the room is made.
    sc->room->pet()->current_state = c.state;
    auto sw = light_switch(sc);
    ASSERT_TRUE(sw);
    // The switch's x and y belong to its parent, while tap_at needs a point on the screen.
    const auto at = sw->parent()->local_to_content(sw->x, sw->y);
    for (const bool on : {true, false}) {
      heard.clear();
      h->tap_at(at.x, at.y);
      EXPECT_EQ(*sw->switched_on, on);
      EXPECT_EQ(count(on ? "turn_light_on" : "turn_light_off"), c.action ? 1 : 0);
      EXPECT_TRUE(task_heard(sc->def.room_name + "_light")) << "the task whatever the rule says";
      EXPECT_EQ(game(sc->def.light_key), on ? 1 : 0);
      EXPECT_EQ(sc->room->item("darkness")->isVisible, !on);
    }
  }
}

// By day an unlit room is as dark as the lowered share of the blind: 27 / 54 * 0.6 = 0.3, and a
// blind above the middle, such as -54, adds nothing. At night the blind has no say and the overlay
// is whole. A lit lamp removes the darkness in both cases.
TEST_F(RoomFrameTest, ByDayTheBlindsLetTheDarknessInAndFullyDownItEqualsTheNight) {
  struct Case {
    int night;
    Json cover;
    int lamp;
    float dark;  // 0.6 is the whole overlay
  };
  const Case cases[] = {
      {0, -54, 0, 0},    {0, 0, 0, 0},      {0, 27, 0, 0.3f}, {0, 54, 0, 0.6f}, {0, 54, 1, 0},
      {1, -54, 0, 0.6f}, {1, 54, 0, 0.6f},  {1, -54, 1, 0},
      {0, 1e9, 0, 0.6f},   // beyond the travel: the blind stops at its end
      {0, -1e9, 0, 0},   {0, "down", 0, 0},  // not a number: the blind is up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("night " + std::to_string(c.night) + " cover " + c.cover.dump() + " lamp " + std::to_string(c.lamp));
    lib_stats::set_game_data("night", c.night);
    lib_stats::set_game_data("livingroom_window_cover", c.cover);
    lib_stats::set_game_data("livingroom_lamp_on", c.lamp);
    // The log is emptied for each row, so a warning found below comes from this row's value and
    // not from an earlier one.
    platform::log::clear();
    auto* sc = enter("home_livingroom");
    ASSERT_TRUE(sc && sc->room);
    EXPECT_EQ(sc->daytime, c.night ? 2 : 1);
    EXPECT_NEAR(darkness(sc), c.dark, 1e-4);
    if (!c.cover.is_number() || std::abs(c.cover.get<double>()) > 54) {
      EXPECT_TRUE(platform::log::contains("livingroom_window_cover")) << "the bad value is named";
    }
    // Building the room corrects only what is shown: with 1e9 saved the blind stands at its end,
    // yet the record still reads 1e9.
    EXPECT_EQ(game("livingroom_window_cover"), c.cover) << "kept until the player moves the blind";
  }
}

TEST_F(RoomFrameTest, ACarriedPetCrossingTheSofasWindowRaisesOneStartAndOneEndAndRidesAboveTheRoom) {
  auto* sc = go("home_livingroom");
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  auto sofa = sc->room->item("sofa");
  ASSERT_TRUE(pet && sofa);
  h->tap_at(sofa->x, sofa->y - 20);
  ASSERT_EQ(pet->current_state, "sofa");
  const float facing = pet->xScale < 0 ? -1 : 1;
  // The pet is gripped at the middle of its bounds, since its own x and y need not lie there.
  const auto b = pet->content_bounds();
  const float px = (b.xMin + b.xMax) / 2, py = (b.yMin + b.yMax) / 2;
  const std::int64_t f = ++finger;
  // A frame runs after each move, so the game handles every position by itself. All moves share
  // the id f and so belong to one gesture.
  auto move = [&](float x, float y) {
    platform::input::touch("moved", x, y, f, h->loop().now_ms());
    h->frames(1);
  };
  platform::input::touch("began", px, py, f, h->loop().now_ms());
  h->frames(1);
  // 3 across and 4 up make exactly 5 px from the start, half of what it takes to lift the pet.
  move(px + 3, py - 4);
  EXPECT_EQ(pet->current_state, "sofa") << "still seated within 10 px";
  move(px, py - 30);
  ASSERT_EQ(pet->current_state, "air") << "lifted off the sofa";
  EXPECT_EQ(pet->xScale, facing) << "facing kept, at full size";
  EXPECT_EQ(pet->parent(), sc->room->layer("table").get()) << "carried above the furniture";
  const float above = sofa->y - 40;
  // Out, in (54 px is inside), in again, out at exactly 55 px, in, below the window's y + 10.
  for (const float dx : {-120.0f, -54.0f, -20.0f, -55.0f, 30.0f}) move(sofa->x + dx, above);
  // Sideways the pet is still inside here, so only the height takes it out. Entering at -54 and
  // leaving at -55 is the first pair of events; entering at 30 and leaving through the bottom is
  // the second.
  move(sofa->x + 30, sofa->y + 10);
  EXPECT_EQ(count("hanging_drop_start"), 2);
  EXPECT_EQ(count("hanging_drop_end"), 2);
  platform::input::touch("ended", sofa->x + 30, sofa->y + 10, f, h->loop().now_ms());
  h->advance(500);
  EXPECT_EQ(pet->current_state, "floor") << "let go below the window";
  EXPECT_EQ(pet->parent(), sc->room->layer("character").get());

  // Carried back and let go over the window: seated again.
  const auto c = pet->content_bounds();
  const std::int64_t g = ++finger;
  platform::input::touch("began", (c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2, g, h->loop().now_ms());
  h->frames(1);
  // Six even steps bring the finger to the sofa's x while it rises 20 px a step, 120 px in all.
  // The lift below uses that same last point.
  for (int i = 1; i <= 6; ++i) {
    platform::input::touch("moved", (c.xMin + c.xMax) / 2 + (sofa->x - (c.xMin + c.xMax) / 2) * i / 6,
                           (c.yMin + c.yMax) / 2 - 20 * i, g, h->loop().now_ms());
    h->frames(1);
  }
  ASSERT_EQ(pet->current_state, "air");
  platform::input::touch("ended", sofa->x, (c.yMin + c.yMax) / 2 - 120, g, h->loop().now_ms());
  h->advance(300);
  EXPECT_EQ(pet->current_state, "sofa");
}

// Both flags are set before the room is entered, because the room takes its mode and the pet's
// facing from them while it is built.
TEST_F(RoomFrameTest, InAFriendsHomeThePetFacesAgainstTheMoveAndFloorTapsDoNotWalkIt) {
  // The bedroom places its pet itself (in or out of the bed) and must keep the frame's facing.
  record("analytics_event");
  for (const char* scene : {"home_livingroom", "home_bedroom"}) {
    SCOPED_TRACE(scene);
    heard.clear();
    lib_stats::store().friend_mode = true;
    home_lib_interface::flags().scene_direction = 1;
    auto* sc = enter(scene);
    ASSERT_TRUE(sc && sc->room && sc->room->friend_mode);
    auto pet = sc->room->pet();
    ASSERT_TRUE(pet);
    EXPECT_LT(pet->xScale, 0) << "the player moved right: the pet faces left";
    bool named = false;
    // The defaults let an event without log_params or screen_name pass as no match instead of
    // throwing.
    for (auto& e : heard["analytics_event"])
      named = named || e.value("log_params", Json::object()).value("screen_name", "") == std::string("friend_") + scene;
    EXPECT_TRUE(named);
    // Waits up to 10 seconds for the walk in from the side to end. Without this the x read below
    // would still be changing and the tap could not be judged.
    for (int i = 0; i < 100 && pet->walking(); ++i) h->advance(100);  // walked in from the side
    ASSERT_FALSE(pet->walking());
    const float x = pet->x;
    h->tap_at(100, 300);
    h->advance(1000);
    EXPECT_FLOAT_EQ(pet->x, x);
    lib_stats::store().friend_mode = false;
  }
}

TEST_F(RoomFrameTest, EditModeClosesWhatIsOpenAndStillsTheSwitchUntilItEnds) {
  auto* sc = go("home_livingroom");
  ASSERT_TRUE(sc && sc->room);
  auto shelf = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("tv_shelf"));
  auto sw = light_switch(sc);
  ASSERT_TRUE(shelf && sw);
  shelf->open(true);
  ASSERT_TRUE(shelf->check_opened());
  // Taken before edit mode and used for both taps. The second tap works at the same point, which
  // shows that the mode, not a missed target, stopped the first.
  const auto at = sw->parent()->local_to_content(sw->x, sw->y);
  sc->call("edit", true);
  h->advance(500);
  EXPECT_FALSE(shelf->check_opened()) << "closed before the sticks come";
  heard.clear();
  h->tap_at(at.x, at.y);
  // No key is saved, so the living room's lamp starts unlit and false means unchanged.
  EXPECT_FALSE(*sw->switched_on) << "edit mode leaves the switch alone";
  EXPECT_FALSE(task_heard("livingroom_light"));
  sc->call("edit", false);
  h->advance(500);
  h->tap_at(at.x, at.y);
  EXPECT_TRUE(*sw->switched_on);
  EXPECT_TRUE(task_heard("livingroom_light"));
}

// Not only furniture: the bathroom's bubbles bottle, left open, shuts as edit
// mode starts.
TEST_F(RoomFrameTest, EditModeShutsAnOpenBubblesBottle) {
  auto* sc = go("home_bathroom");
  ASSERT_TRUE(sc && sc->room);
  auto bottle = std::dynamic_pointer_cast<inv::BubblesBottle>(sc->room->item("bubbles_bottle"));
  ASSERT_TRUE(bottle);
  bottle->open(true, true);
  sc->call("edit", true);
  // Read with no frame in between: the bottle must shut within the call itself, while the shelf
  // above is given half a second.
  EXPECT_FALSE(bottle->opened);
  sc->call("edit", false);
  h->advance(500);
}

// The shop rules out a pet in any case, even in the bedroom. Outside it a sleeping pet is built in
// the bedroom alone, so the kitchen stays empty while it sleeps.
TEST_F(RoomFrameTest, APetIsBuiltOnlyOutsideTheShopAndAwakeOrInTheBedroom) {
  struct Case {
    const char* scene;
    bool shop, sleeping, pet;
  };
  const Case cases[] = {{"home_livingroom", false, false, true}, {"home_livingroom", true, false, false},
                        {"home_kitchen", false, true, false},    {"home_bedroom", false, true, true},
                        {"home_bedroom", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.shop ? " shop" : "") + (c.sleeping ? " asleep" : ""));
    // The flag and the sleep record have to be in place before the room is entered, as the pet is
    // made or left out during building.
    home_lib_interface::flags().shop_mode = c.shop;
    lib_stats::set_game_data("cat_sleeping", c.sleeping ? 1 : 0);
    auto* sc = enter(c.scene);
    ASSERT_TRUE(sc && sc->room);
    EXPECT_EQ(sc->room->pet() != nullptr, c.pet);
  }
  home_lib_interface::flags().shop_mode = false;
}

}  // namespace
