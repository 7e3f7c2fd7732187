// Pictures from the offscreen renderer: the debug menu's open panel over a
// room, and event popups of three styles beside the memory monitor.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/_tmp/cf_debug_lib.hpp"
#include "game/_tmp/cf_debug_panels.hpp"
#include "game/_tmp/cf_object_browser.hpp"
#include "game/_tmp/osd/lib_osd_events.hpp"
#include "game/_tmp/osd/lib_osd_mem_monitor.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

// Fixture that draws a room with the real renderer, lays debug overlays over it and checks the
// result by file size, single pixels and the overlays' own state. A test enters a room with go(),
// opens its overlay, steps frames or the clock so that the overlay is drawn, and then takes the
// picture.
class DebugPictures : public RoomSceneTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which would otherwise run without the flag.
    gl = true;
    RoomSceneTest::SetUp();
  }
  // The overlays and the interface are cleared while the room below them still exists; the base
  // class then takes the room down.
  void TearDown() override {
    lib_osd::reset();
    cf_debug_lib::reset();
    home_lib_interface::destroy_interface();
    RoomSceneTest::TearDown();
  }
  std::string out(const char* name) {
    // Under the temporary home, so the pictures don't mix with those of another run.
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  // The colour at a content point.
  platform::display::Color at(float x, float y) { return h->pixel(x, y).value_or(platform::display::Color{-1, -1, -1, -1}); }
};

TEST_F(DebugPictures, TheOpenPanelOverARoom) {
  go("home_livingroom");
  settings::set("debug", true);
  cf_debug_lib::load();
  cf_debug_lib::show(true, true);
  h->frames(2);
  const std::string file = out("debug_panel.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The green frame covers the room: its colour is mostly green.
  const auto c = at(400, 290);
  // A pixel that can't be read comes back as -1 in every channel; -1 is not greater than -0.9, so
  // a failed read fails here too.
  EXPECT_GT(c.g, c.r + 0.1f);
  EXPECT_GT(c.g, c.b + 0.1f);
  // Closed again, the room shows there.
  cf_debug_lib::show(false, true);
  h->frames(1);
  const auto room = at(400, 290);
  // Fails only if all three hold: green leads red by 0.1, leads blue by 0.1, and is within 0.02 of
  // the panel's green. A room that is greenish in another shade still passes.
  EXPECT_FALSE(room.g > room.r + 0.1f && room.g > room.b + 0.1f && std::fabs(room.g - c.g) < 0.02f);
}

TEST_F(DebugPictures, PopupsOfThreeStylesBesideTheMemoryMonitor) {
  go("home_livingroom");
  lib_osd::load();
  auto mon = lib_osd_mem_monitor::new_osd_mem_monitor({});
  ASSERT_TRUE(mon);
  auto& bus = platform::input::bus();
  const float xs[] = {90, 240, 390};
  const int styles[] = {3, 5, 7};  // green, red, yellow
  // The popups stand 150 points apart in one row. Only the first reports success, so the events
  // differ in content as well as in style.
  for (int i = 0; i < 3; ++i)
    bus.dispatch("osd_display", {{"data", {{"name", "video_event"}, {"action", "preload"}, {"success", i == 0}}},
                                 {"x", xs[i]},
                                 {"y", 200},
                                 {"style_id", styles[i]}});
  h->advance(1400);  // sprung open, not yet rising
  const std::string file = out("osd_popups.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  auto view = lib_osd_events::view();
  ASSERT_TRUE(view);
  int shown = 0;
  // rfind with position 0 tests for a leading "item_"; other entries of the view are not counted.
  for (const auto& [k, n] : *view->items) shown += k.rfind("item_", 0) == 0;
  EXPECT_EQ(shown, 3);
  EXPECT_TRUE(mon->isVisible);
  EXPECT_LE(mon->content_bounds().yMin, 1.f) << "the monitor hangs from the top edge";
}

TEST_F(DebugPictures, TheGameStateBrowserTwoLevelsDeep) {
  go("home_livingroom");
  lib_stats::store().data["stats"] = {{"coins", 120}, {"food", {{"apple", 3}, {"fish", 1}}}};
  cf_object_browser::init();
  auto& s = cf_object_browser::state();
  s.panel->show(true, true);
  s.main_row->expand();
  cf_object_browser::RowPtr stats;
  // Found by its title and not by a row number, because the record may hold other keys that change
  // the order.
  for (const auto& r : s.main_row->rows)
    if (r->title->text() == "table : stats") stats = r;
  ASSERT_TRUE(stats);
  stats->expand();
  ASSERT_FALSE(stats->rows.empty());
  stats->rows.front()->expand();
  h->frames(2);
  const std::string file = out("browser.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The blue frame covers the room at the bottom right.
  const auto c = at(400, 290);
  EXPECT_GT(c.b, c.r + 0.1f);
  EXPECT_GT(c.b, c.g + 0.1f);
  // DebugPictures::TearDown does not reset the browser's panel, so the test does it itself.
  cf_debug_panels::reset();
}

}  // namespace
