// Restyling the pet's own town places: stepping through catalog variants
// and the room-data slots a choice is kept in.
#include <gtest/gtest.h>

#include "game/state/lib_stats.hpp"
#include "game/town/town_edit.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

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
// Presses a labelled button of the edit sticks as a finger would.
void press(platform::display::Node& root, const std::string& name) {
  auto b = root.find(name);
  ASSERT_TRUE(b) << name;
  const auto box = b->content_bounds();
  platform::display::TouchEvent e;
  e.x = (box.xMin + box.xMax) / 2;
  e.y = (box.yMin + box.yMax) / 2;
  e.phase = "began";
  b->dispatch_touch(e);
  e.phase = "ended";
  b->dispatch_touch(e);
}
}  // namespace

TEST(TownEdit, LinkedPartsSaveTogetherAndAnotherStickDropsAPreview) {
  lib_stats::reset_for_tests();
  lib_stats::set_stats_data("coins", 1000);
  auto world = hz::World::create();
  hz::edit_places(*world, true);
  auto& home = world->items["pomsi_home"];
  ASSERT_TRUE(home);
  press(*world, "pomsi_home_roof_next");
  EXPECT_EQ(home->items["roof"]->fields["selected_id"], 2) << "previewed";
  press(*world, "pomsi_mobile_body_next");
  EXPECT_EQ(home->items["roof"]->fields["selected_id"], 1) << "another stick shows the confirmed roof again";
  press(*world, "pomsi_home_window_r_next");
  EXPECT_EQ(home->items["window_l"]->fields["selected_id"], 2) << "the linked window follows";
  press(*world, "price_button");
  EXPECT_EQ(lib_stats::get_room_data("zorarerar", "pomsi_home_window_r"), 2);
  EXPECT_EQ(lib_stats::get_room_data("zorarerar", "pomsi_home_window_l"), 2);
  EXPECT_EQ(lib_stats::get_game_data("furniture_changed", true), 1);
  hz::edit_places(*world, false);
  EXPECT_TRUE(lib_stats::get_game_data("furniture_changed", true).is_null());
  world->on_destroy();
}
