// The snow-pile editor: picking, highlighting and moving piles, and the
// world swapping its snow list without touching the rain puddles.
#include <gtest/gtest.h>

#include <cmath>

#include "game/state/lib_stats.hpp"
#include "game/town/snow_edit.hpp"
#include "game/town/town_data.hpp"
#include "game/town/town_scene.hpp"
#include "game/town/town_weather.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace hz = home_zorarerar;
namespace se = home_lib_snow_edit;
using Json = nlohmann::json;

namespace {

class SnowEdit : public ::testing::Test {
 protected:
  hz::WorldPtr w;
  std::shared_ptr<se::Editor> ed;
  void SetUp() override {
    lib_stats::reset_for_tests();
    platform::anim::transitions().reset();
    w = hz::World::create();
    w->set_map_position("pomsi_mobile");
    se::EditorParams p;
    p.world = w;
    p.code_list = hz::snow_pos_def();
    p.radius = hz::world_radius;
    p.core_x = hz::core_x();
    p.core_y = hz::core_y();
    p.base_offset = hz::weather_spot_offset;
    ed = se::new_editor(std::move(p));
  }
  void TearDown() override {
    w->on_destroy();
    platform::anim::transitions().reset();
  }
  std::shared_ptr<hz::Puddle> pile(int n) {
    auto it = w->items.find("snow_" + std::to_string(n));
    return it == w->items.end() ? nullptr : std::dynamic_pointer_cast<hz::Puddle>(it->second);
  }
  static bool lit(const std::shared_ptr<hz::Puddle>& p) { return p->items["select"]->num_children() > 0; }
  const Json* record(const std::string& name) const {
    for (const auto& r : w->world_map)
      if (r["name"] == name) return &r;
    return nullptr;
  }
  int count(const char* kind) const {
    int n = 0;
    for (const auto& r : w->world_map) n += r["id"] == "puddle" && r["kind"] == kind;
    return n;
  }
  // A point `out` points further from the circle's centre than pile n.
  std::pair<float, float> beyond(int n, float out) {
    auto p = pile(n);
    const float dx = p->x - hz::core_x(), dy = p->y - hz::core_y(), d = std::hypot(dx, dy);
    return {hz::core_x() + dx * (d + out) / d, hz::core_y() + dy * (d + out) / d};
  }
};

}  // namespace

TEST_F(SnowEdit, OnePileIsHighlightedAtATime) {
  ASSERT_TRUE(pile(1) && pile(2)) << "the two piles by the mobile are in view";
  EXPECT_TRUE(ed->select(1));
  EXPECT_TRUE(lit(pile(1)));
  EXPECT_TRUE(ed->select(2));
  EXPECT_FALSE(lit(pile(1)));
  EXPECT_TRUE(lit(pile(2)));
  EXPECT_FALSE(ed->select(80)) << "a pile out of view cannot be picked";
  EXPECT_EQ(ed->selected, 0);
  EXPECT_FALSE(lit(pile(2)));
}

TEST_F(SnowEdit, ADragMovesThePileOutwardsAndRebuildsItFromTheNewList) {
  const int rain = count("rain");
  auto old = pile(1);
  const auto [x0, y0] = beyond(1, 0);
  const auto [x1, y1] = beyond(1, 10);
  platform::display::TouchEvent e;
  e.phase = "began";
  e.x = x0 + 5;
  e.y = y0;
  EXPECT_TRUE(ed->touch(e));
  EXPECT_EQ(ed->selected, 1);
  e.phase = "ended";
  e.x = x1;
  e.y = y1;
  EXPECT_TRUE(ed->touch(e));
  EXPECT_NEAR(ed->p.code_list[0]["offset"].get<float>(), -30 + 10, 0.11);
  EXPECT_NEAR(ed->p.code_list[0]["angle"].get<float>(), 1.2, 0.11);
  ASSERT_NE(record("snow_1"), nullptr);
  EXPECT_NEAR((*record("snow_1"))["offset"].get<float>(), -70 - 30 + 10, 0.11);
  ASSERT_TRUE(pile(1));
  EXPECT_NE(pile(1), old) << "the pile is built again from the new list";
  EXPECT_TRUE(lit(pile(1))) << "and stays picked";
  EXPECT_EQ(count("snow"), 80);
  EXPECT_EQ(count("rain"), rain);
}

TEST_F(SnowEdit, AnEmptyListLeavesNoSnowAndTheRainPuddles) {
  const int rain = count("rain");
  w->set_snow_spots(Json::array());
  EXPECT_EQ(count("snow"), 0);
  EXPECT_EQ(count("rain"), rain);
  for (const auto& [name, o] : w->items) EXPECT_NE(name.rfind("snow_", 0), 0u) << name;
  platform::display::TouchEvent e;
  e.phase = "began";
  EXPECT_FALSE(ed->touch(e)) << "nothing to pick";
  w->set_snow_spots(hz::snow_pos_def());
  EXPECT_EQ(count("snow"), 80);
  EXPECT_TRUE(pile(1));
}

TEST(SnowEditToggle, TheToggleForcesSnowAndTellsThePuddles) {
  std::vector<Json> seen;
  auto id = platform::input::bus().add("weather_event", [&](const Json& e) {
    seen.push_back(e);
    return false;
  });
  hz::toggle_snow_spots_edit(true);
  EXPECT_EQ(hz::town_weather("rain"), "snow");
  hz::toggle_snow_spots_edit(false);
  EXPECT_EQ(hz::town_weather("rain"), "rain");
  platform::input::bus().remove(id);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]["action"], "weather_changed");
}

TEST(SnowEditScene, TheTownOpensTheEditorAndClosingItRestoresTheBuiltInPiles) {
  lib_stats::reset_for_tests();
  hz::snow_spots_edit() = true;
  auto s = std::make_shared<hz::TownScene>();
  s->view = platform::display::new_group(nullptr);
  s->create(Json::object());
  ASSERT_TRUE(s->snow_edit) << "a town built with the toggle on opens the editor";
  EXPECT_EQ(s->snow_edit->name, "snow_edit");
  EXPECT_EQ(s->snow_edit->parent(), s->view.get());
  s->snow_edit->p.code_list = Json::array();
  s->world->set_snow_spots(s->snow_edit->p.code_list);
  hz::toggle_snow_spots_edit(false);
  EXPECT_FALSE(s->snow_edit);
  int snow = 0;
  for (const auto& r : s->world->world_map) snow += r["id"] == "puddle" && r["kind"] == "snow";
  EXPECT_EQ(snow, 80) << "closing gives the built-in list back";
  s->destroy();
}
