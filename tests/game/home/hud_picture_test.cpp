// Pictures of the HUD from the offscreen renderer: the horizontal layout
// over a room with a critical need, a level part-way and a marked shop
// button; the vertical layout over the town map with its weather button.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/globals.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/town/town_scene.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace hli = home_lib_interface;

// Draws the HUD for real and checks it twice: the widgets' own values first, then the drawn
// pixels. Each test puts its stats or settings in place, shows a scene, advances the harness and
// saves a picture, then hides one node and compares the pixel under it before and after.
class HudPicture : public RoomSceneTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so the flag is already on for everything the base starts.
    gl = true;
    RoomSceneTest::SetUp();
  }
  void TearDown() override {
    hli::destroy_interface();
    RoomSceneTest::TearDown();
  }
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  // The sum of a pixel's channels at the centre of a node.
  float brightness_at(const platform::display::NodePtr& n) {
    // The point is taken from the node's current bounds, and hiding a node does not stop the tests
    // from asking for it again.
    const auto b = n->content_bounds();
    auto p = h->pixel((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    // No pixel gives -1 rather than 0, so it is not confused with black. If both reads miss, -1
    // equals -1 and the EXPECT_NE in the test fails.
    return p ? p->r + p->g + p->b : -1;
  }
};

TEST_F(HudPicture, TheHorizontalHudOverARoom) {
  // Stored before the room opens, so the HUD starts from these values. Food at 10 is under the
  // critical line of 25.
  lib_stats::set_stats_data("food", 10, true);
  lib_stats::set_stats_data("level", 12, true);
  lib_stats::set_stats_data("progress", 60, true);
  lib_stats::set_stats_data("coins", 1000, true);
  lib_stats::set_stats_data("diamonds", 7, true);
  // The reset comes first, so marks left from before cannot account for the shop button's mark
  // checked below.
  hli::set_breadcrumbs({{"action", "reset"}});
  hli::set_breadcrumbs({{"action", "add"}, {"category", "food_box"}, {"items", {{{"id", 9999}}}}});
  hli::set_breadcrumbs({{"menu", "main_menu"}, {"save", true}});
  go("home_livingroom");
  h->advance(500);
  auto& hud = *hli::module().main_interface;
  auto gauges = std::dynamic_pointer_cast<hli::StatusMenu>(hud.item("status"));
  ASSERT_TRUE(gauges);
  auto food = gauges->gauge("food");
  EXPECT_TRUE(food->critical());
  auto level = std::dynamic_pointer_cast<hli::LevelDisplay>(hud.item("level"));
  EXPECT_EQ(level->number->text(), "12");
  // The bar runs from -72 when empty to 72 when full, so 60 percent puts it at -72 + 86.4 = 14.4.
  EXPECT_FLOAT_EQ(level->fill_position(), -72 + 144 * 0.6f);
  EXPECT_EQ(std::dynamic_pointer_cast<hli::CurrencyDisplay>(hud.item("coins_display"))->amount->text(), "1 000");
  EXPECT_TRUE(hud.has_item("mark_icon_button_shop"));
  const std::string file = out("hud_room.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The critical mark is drawn: hiding it changes what is under it.
  const float with_mark = brightness_at(food->mark);
  food->mark->isVisible = false;
  // Pixels come from the last drawn frame, so the change of visibility needs one more frame to
  // show.
  h->frames(1);
  EXPECT_NE(brightness_at(food->mark), with_mark);
}

TEST_F(HudPicture, TheVerticalHudOverTheTownMap) {
  // Chosen before the scene is shown, because the HUD takes its layout when it is built.
  globals().mirtal_settings["ui_direction"] = "vertical";
  platform::scene::register_scene(home_zorarerar::kSceneName,
                                  [] { return std::make_shared<home_zorarerar::TownScene>(); });
  ASSERT_TRUE(platform::scene::goto_scene(home_zorarerar::kSceneName));
  h->advance(800);
  auto& hud = *hli::module().main_interface;
  EXPECT_TRUE(hud.vertical);
  auto weather = hud.item("button_weather");
  ASSERT_TRUE(weather);
  EXPECT_TRUE(weather->isVisible);
  EXPECT_TRUE(hud.item("button_world_home")->isVisible);
  const std::string file = out("hud_town_vertical.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  const float with_button = brightness_at(weather);
  weather->isVisible = false;
  h->frames(1);
  EXPECT_NE(brightness_at(weather), with_button);
}

}  // namespace
