// The art room: the tools' wave, the switch on the mean of two blinds, the
// easel's canvas from the gallery table (and what it refuses), and the two
// overlays with their back key.
#include <gtest/gtest.h>

#include "game/activities/activities.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace fs = platform::fs;

class ArtToolsTest : public RoomTest {};

// Follows one wave by the clock: the tap starts it at tool 5, a second tap in the middle is
// swallowed, and afterwards all five tools hang straight again.
TEST_F(ArtToolsTest, AWaveFromToolFiveTurnsItFirstToMinusThirty) {
  auto room = make_room("art_room");
  int calls = 0;
  inv::ArtToolsParams p;
  p.x = 240;
  p.y = 100;
  p.group = room->layer("back").get();
  p.callback = [&] { ++calls; };
  auto tools = inv::new_art_room_tools(p);
  auto tool = [&](int n) { return tools->items->at("tool_" + std::to_string(n)); };
  dice = {1};  // direction 1: from tool 5 to tool 1
  tap(240, 105);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(tools->is_swinging);
  frame_step(60);
  EXPECT_LT(tool(5)->rotation, 0) << "tool 5 moves first, towards -30";
  EXPECT_FLOAT_EQ(tool(1)->rotation, 0) << "tool 1 waits 320 ms";
  frame_step(450);
  EXPECT_NEAR(tool(5)->rotation, -30, 1);
  tap(240, 105);  // during the swing: neither restarted nor reported
  EXPECT_EQ(calls, 1);
  // 60 + 450 = 510 ms have already run, so this step brings the clock to 3696 ms, 50 ms past the
  // swing's end at 3646.
  frame_step(3646 - 510 + 50);
  EXPECT_FALSE(tools->is_swinging);
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(tool(n)->rotation, 0, 0.01) << n;
  tools->enable(false);
  tap(240, 105);
  EXPECT_EQ(calls, 1) << "a disabled row lets the touch through";
  tools->destroy();
}

class ArtRoomTest : public RoomSceneTest {
 protected:
  // Set in the constructor so that it already holds when RoomSceneTest::SetUp runs.
  ArtRoomTest() { gl = true; }  // the easel's painting is a capture of its canvas
  void SetUp() override {
    RoomSceneTest::SetUp();
    activities::register_scenes();  // the easel and the piano's music room
  }
  // Saves a 4 by 4 picture, 64 bytes of RGBA, under the name that counter n of slot 1 points to: n
  // = 3 gives gallery_snapshot_1_3.png.
  void write_painting(int n) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    auto path = fs::path_for("gallery_snapshot_1_" + std::to_string(n) + ".png", fs::Folder::Documents);
    ASSERT_TRUE(path && platform::display::save_png(path->string(), 4, 4, rgba));
  }
  // Returns null both when the easel is missing and when it has no canvas, so a null result alone
  // does not tell the two apart.
  inv::NodePtr canvas(home_rooms::RoomScene* sc) {
    auto easel = std::dynamic_pointer_cast<inv::DisplayObject>(sc->room->item("painting"));
    return easel && easel->items && easel->items->count("canvas") ? easel->items->at("canvas") : nullptr;
  }
};

// One blind closed and one open give (1 + 0) / 2 = 0.5, the edge value. At that mean the switch
// still flips, saves its state and reports the daily task, but does not send turn_light_on.
TEST_F(ArtRoomTest, TheSwitchAtAMeanDarknessOfAHalfSendsOnlyTheTask) {
  lib_stats::set_game_data("art_room_window_cover_left", 54);  // closed: 1
  lib_stats::set_game_data("art_room_window_cover_right", -54);  // open: 0
  auto* sc = go("home_art_room");
  ASSERT_TRUE(sc && sc->room);
  EXPECT_FLOAT_EQ(sc->light(), 0.5f);
  auto sw = std::dynamic_pointer_cast<inv::LightSwitch>(sc->room->item("switch"));
  ASSERT_TRUE(sw);
  EXPECT_FALSE(*sw->switched_on) << "the art room starts dark";
  h->tap_at(sw->x, sw->y);
  EXPECT_TRUE(*sw->switched_on);
  for (auto& a : heard_actions()) EXPECT_NE(a, "turn_light_on");
  ASSERT_FALSE(heard["daily_challenge"].empty());
  EXPECT_EQ(heard["daily_challenge"].back()["task"], "art_room_light");
  EXPECT_EQ(game("art_room_lamp_on"), 1);
}

TEST_F(ArtRoomTest, TheEaselShowsOnlyAWholeCounterFromOneToAThousand) {
  // Picture 3 is the one file that exists, so counter 4 is well formed yet shows nothing, and its
  // null log means that no message is checked for it. 0 and 1001 lie just outside the accepted
  // range.
  write_painting(3);
  struct Case {
    std::string table;
    bool shown;
    const char* log;
  };
  for (const Case& c : {Case{R"({"1": 3})", true, nullptr}, Case{R"({"1": 4})", false, nullptr},
                        Case{R"({"1": "../../x"})", false, "is no whole number"}, Case{R"({"1": 0})", false, "is no whole number"},
                        Case{R"({"1": 1001})", false, "is no whole number"}, Case{"not json at all", false, "is no JSON"}}) {
    platform::log::clear();
    ASSERT_TRUE(fs::write_file("gallery_snapshots", fs::Folder::Documents, c.table));
    auto* sc = go("home_art_room");
    ASSERT_TRUE(sc && sc->room);
    EXPECT_EQ(canvas(sc) != nullptr, c.shown) << c.table;
    if (c.log) { EXPECT_TRUE(platform::log::contains(c.log)) << c.table; }
    // Leaving the room makes the next pass build it anew and read the next table.
    go("home_livingroom");
    // The room never writes the table back.
    auto kept = fs::read_file("gallery_snapshots", fs::Folder::Documents);
    // The text that is no JSON is left out of this comparison.
    if (std::string(c.table) != "not json at all") { EXPECT_EQ(kept.value_or(""), c.table); }
  }
}

TEST_F(ArtRoomTest, TheEaselOpensItsOverlayAndTheBackKeyClosesIt) {
  auto* sc = go("home_art_room");
  ASSERT_TRUE(sc && sc->room);
  EXPECT_FALSE(canvas(sc));
  home_lib_interface::flags().shop_mode = true;
  h->tap_at(95, 150);
  EXPECT_EQ(platform::scene::overlay_name(), "") << "the easel ignores touches in shop mode";
  home_lib_interface::flags().shop_mode = false;
  h->tap_at(95, 150);
  h->advance(500);
  ASSERT_EQ(platform::scene::overlay_name(), "home_gallery_drawing");
  drag(200, 150, 260, 190);  // a stroke on the canvas
  // The press goes to the room's scene while the overlay is open; it must close the overlay and
  // leave the room standing.
  sc->call("onBackButtonPressed");
  h->advance(600);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_EQ(platform::scene::current()->name, "home_art_room") << "the art room stays";
  EXPECT_TRUE(canvas(sc)) << "the new painting shows at once";
  // Slot 1 with counter 1 comes back as the array [1], whereas the test above writes the same slot
  // as an object with the key "1".
  EXPECT_EQ(utils::loadTable("gallery_snapshots").value_or(Json()), Json::array({1}));
  EXPECT_FALSE(heard_actions().empty());
  EXPECT_EQ(heard_actions().back(), "finish_cooking");

  h->tap_at(385, 190);  // the piano
  h->advance(500);
  ASSERT_EQ(platform::scene::overlay_name(), "music_room");
  sc->call("onBackButtonPressed");
  h->advance(600);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_EQ(platform::scene::current()->name, "home_art_room");
}
