// Restyling the pet's own town places: stepping through catalog variants
// and the room-data slots a choice is kept in.
#include <gtest/gtest.h>

#include "game/state/lib_stats.hpp"
#include "game/home/interface/edit_sticks.hpp"
#include "game/home/interface/price.hpp"
#include "game/town/town_edit.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

// Variants count from 1 and wrap at both ends: in a catalog of four, 4 steps forward to 1 and 1
// steps back to 4. Excluded ones are passed over in either direction, so with the second of three
// excluded, 1 leads to 3 and 3 leads back to 1. The exclusion may be a list of rooms or an object
// keyed by room. An empty catalog returns the current number unchanged.
TEST(TownEdit, VariantsWrapAndSkipThoseKeptOutOfTheTown) {
  const Json four = Json::array({Json::object(), Json::object(), Json::object(), Json::object()});
  const Json out = {{"exclude_rooms", {"zorarerar"}}};
  const Json mostly_out = Json::array({Json::object(), out, out, out});
  const Json one = Json::array({Json::object()});
  struct Case {
    Json catalog;
    int current, dir, next;
  } cases[] = {
      {four, 4, 1, 1},       {four, 1, -1, 4},      {four, 2, 1, 3},
      {mostly_out, 1, 1, 1},  // every other variant excluded: the current one stays
      {mostly_out, 1, -1, 1}, {one, 1, 1, 1},
      {Json::array({Json::object(), out, Json::object()}), 1, 1, 3},
      {Json::array({Json::object(), Json{{"exclude_rooms", {{"zorarerar", true}}}}, Json::object()}), 3, -1, 1},
      {Json::array(), 2, 1, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hz::next_variant(c.catalog, c.current, c.dir), c.next) << c.catalog.dump() << " " << c.current;
}

// The choice is looked up in the town's room data under the place and part names joined by an
// underscore. If no number is saved there, the layout's own value counts: tint_id for a part with
// a tint_def, otherwise def_id.
TEST(TownEdit, ASavedChoiceWinsOverTheLayoutsVariant) {
  lib_stats::reset_for_tests();
  const Json body = {{"name", "body"}, {"def", "car_body_def"}, {"def_id", 1}};
  EXPECT_EQ(hz::chosen_variant("pomsi_mobile", body), 1);
  lib_stats::set_room_data("zorarerar", "pomsi_mobile_body", 3);
  EXPECT_EQ(hz::chosen_variant("pomsi_mobile", body), 3);
  EXPECT_EQ(hz::part_slot("pomsi_mobile", "wheel_f"), "pomsi_mobile_wheel_f");
  lib_stats::set_room_data("zorarerar", "pomsi_mobile_body", "red");
  EXPECT_EQ(hz::chosen_variant("pomsi_mobile", body), 1) << "a saved value that is no variant falls back";
  const Json side = {{"name", "side"}, {"def", "house_walls_def"}, {"def_id", 2}, {"tint_def", "x"}, {"tint_id", 4}};
  EXPECT_EQ(hz::chosen_variant("pomsi_home", side), 4) << "a colour part starts at its colour";
}

namespace {

// The HUD over a plain room, and the town's world in edit mode under it.
class TownEditMode : public Hud {
 protected:
  // Held by the fixture so that TearDown can destroy it, unless a test has already dropped it
  // itself.
  std::shared_ptr<hz::World> world;
  // The order matters. Raising the level brings up a reward popup, which has to open before it can
  // be closed. The coins are set after that, so the sums checked later start from exactly 1000.
  void SetUp() override {
    Hud::SetUp();
    open("home_kitchen");
    lib_stats::set_stats_data("level", 2);
    frame_step(800);  // the level bar runs to full before the level's reward opens
    hli::module().main_interface->destroy_popup();  // the level's reward
    lib_stats::set_stats_data("coins", 1000);
    world = hz::World::create();
  }
  // The world goes before the HUD, because its edit sticks are items of the HUD's main interface.
  // The pointer may be empty when a test has already taken the town away.
  void TearDown() override {
    if (world) world->on_destroy();
    world.reset();
    Hud::TearDown();
  }
  // Returns null when the HUD has no such stick, which is how a test sees that edit mode has
  // removed them.
  std::shared_ptr<hli::EditButton> stick(const std::string& slot) {
    return std::dynamic_pointer_cast<hli::EditButton>(hli::module().main_interface->item("button_edit_" + slot));
  }
  // A finger on the HUD's price button (handed to it directly: the sticks of
  // a world off the stage may overlap it).
  void press_price_button() {
    auto b = std::dynamic_pointer_cast<hli::PriceButton>(hli::module().main_interface->item("price_button"));
    ASSERT_TRUE(b);
    // The touch goes to the middle of the button's bounds in content coordinates, and the same id
    // is used for both phases so that they form one press.
    const auto box = b->content_bounds();
    platform::display::TouchEvent e;
    e.x = (box.xMin + box.xMax) / 2;
    e.y = (box.yMin + box.yMax) / 2;
    e.id = ++finger;
    for (const char* phase : {"began", "ended"}) {
      e.phase = phase;
      b->touch(e);
    }
    frame_step(300);
  }
  // Opens a part's stick and steps it forward once, as its button and arrow do.
  void step(const std::string& slot) {
    auto s = stick(slot);
    ASSERT_TRUE(s) << slot;
    s->hide_others();
    s->expand(true);
    // The callback's second argument is the direction: 0 opens the part for editing and 1 moves
    // one variant forward.
    s->options.callback(s->button_edit, 0);
    frame_step(300);
    s->options.callback(s->button_edit, 1);
  }
  // A part without a selected_id counts as showing variant 1.
  int shown(const std::string& place, const std::string& part) {
    return world->items[place]->items[part]->fields.value("selected_id", 1);
  }
  // Counts the change_furniture messages among all the stats updates heard so far. The count
  // covers the whole test, so a later check compares against the earlier total.
  int changes() {
    int n = 0;
    for (auto& e : heard["stats_update"]) n += e.value("action", "") == "change_furniture";
    return n;
  }
};

}  // namespace

TEST_F(TownEditMode, LinkedPartsSaveTogetherAndAnotherStickDropsAPreview) {
  hz::edit_places(*world, true);
  step("pomsi_home_roof");
  EXPECT_EQ(shown("pomsi_home", "roof"), 2) << "previewed";
  // Previews are not saved. Opening a second part's stick puts the first part back to its
  // confirmed variant, here the roof from 2 to 1.
  step("pomsi_mobile_body");
  EXPECT_EQ(shown("pomsi_home", "roof"), 1) << "another stick shows the confirmed roof again";
  step("pomsi_home_window_r");
  EXPECT_EQ(shown("pomsi_home", "window_l"), 2) << "the linked window follows";
  // One press confirms the pair: both window slots are saved as 2, and 1000 coins become 925. It
  // also sets the furniture_changed flag, which tells the end of edit mode that there is something
  // to react to.
  press_price_button();
  EXPECT_EQ(lib_stats::get_room_data("zorarerar", "pomsi_home_window_r"), 2);
  EXPECT_EQ(lib_stats::get_room_data("zorarerar", "pomsi_home_window_l"), 2);
  EXPECT_EQ(lib_stats::get_stats_data("coins", true), 925) << "the HUD's price button took the coins";
  EXPECT_EQ(lib_stats::get_game_data("furniture_changed", true), 1);
  // Leaving edit mode clears the flag at once but delays the reaction by 100 ms. No message is
  // therefore heard yet, and one is after the 150 ms below.
  hz::edit_places(*world, false);
  EXPECT_TRUE(lib_stats::get_game_data("furniture_changed", true).is_null());
  EXPECT_FALSE(stick("pomsi_home_roof")) << "the sticks go with edit mode";
  EXPECT_EQ(changes(), 0);
  frame_step(150);
  EXPECT_EQ(changes(), 1) << "the pet reacts once, 100 ms after a confirmed change";
  hz::edit_places(*world, true);
  hz::edit_places(*world, false);
  frame_step(150);
  EXPECT_EQ(changes(), 1) << "no change, no reaction";
}

TEST_F(TownEditMode, APreviewThatCannotBePaidForIsRestoredWhenEditModeEnds) {
  lib_stats::set_stats_data("coins", 10);
  hz::edit_places(*world, true);
  step("pomsi_mobile_body");
  EXPECT_EQ(shown("pomsi_mobile", "body"), 2);
  // With 10 coins the purchase fails: no slot is written and no coin is taken, while the preview
  // stays on the part until edit mode ends.
  press_price_button();
  EXPECT_TRUE(lib_stats::get_room_data("zorarerar", "pomsi_mobile_body").is_null()) << "nothing saved";
  EXPECT_EQ(lib_stats::get_stats_data("coins", true), 10);
  // Closes whatever popup the refused purchase has opened, before edit mode ends.
  hli::module().main_interface->destroy_popup();
  hz::edit_places(*world, false);
  EXPECT_EQ(shown("pomsi_mobile", "body"), 1) << "the preview goes back to the confirmed body";
}

TEST_F(TownEditMode, ATownLeftAsEditModeEndsSendsNoReactionToTheNextRoom) {
  hz::edit_places(*world, true);
  step("pomsi_home_window_r");
  frame_step(1000);
  press_price_button();
  ASSERT_EQ(lib_stats::get_game_data("furniture_changed", true), 1);
  // Edit mode ends with the scene: the town goes at once.
  hz::edit_places(*world, false);
  // The town is destroyed before the delayed reaction is due. The 150 ms that follow would let it
  // through if it outlived its world.
  world->on_destroy();
  world.reset();
  frame_step(150);
  EXPECT_EQ(changes(), 0);
}
