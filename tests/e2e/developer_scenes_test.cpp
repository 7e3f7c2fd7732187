// The developers' test scenes as a developer reaches them (--developer, the
// debug menu's entries), the last room they leave behind for the next
// developer run and for a player's run of the same home, and the side panels
// over them.
#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

class DeveloperScenes : public e2e::Case {};

TEST_F(DeveloperScenes, TheTestRoomFromTheMenuIsWhereTheNextDeveloperRunStarts) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 120 tap-node cf_debug_button_home_livingroom_test\n"
                        "at 121 wait-scene home_livingroom_test 600\n"
                        "at 180 report " + file("test_room.json") + "\n"
                        "at 190 quit\n",
                        "--developer");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json room = e2e::read_json(file("test_room.json"));
  EXPECT_EQ(room["scene"]["current"], "home_livingroom_test");
  EXPECT_EQ(e2e::node(room, "dbg_info")["text"], "TEST SCENE");
  EXPECT_TRUE(e2e::node(room, "cat").is_object()) << "the pet is there";
  EXPECT_EQ(saved_game()["game"]["room"], "home_livingroom_test");

  // The next developer run, started without a scene, opens the test room.
  e2e::Outcome again = play("at 0 wait-scene home_livingroom_test 900\n"
                            "at 30 quit\n",
                            "--developer");
  ASSERT_EQ(again.status, 0) << again.tail();
  EXPECT_EQ(again.report["scene"]["current"], "home_livingroom_test");

  // A player's run of the same home has no such scene: it opens the living
  // room and says why.
  e2e::Outcome player = play("at 0 wait-scene home_livingroom 900\n"
                             "at 30 quit\n");
  ASSERT_EQ(player.status, 0) << player.tail();
  EXPECT_EQ(player.report["scene"]["current"], "home_livingroom");
  EXPECT_FALSE(e2e::log_lines(player.report, "ERROR: no scene 'home_livingroom_test'").empty());
  EXPECT_TRUE(e2e::node(player.report, "dbg_info").is_null());
}

// The game-state browser opens and closes over the test room, then, after the
// menu's entry has led to the animation test, over that scene too.
TEST_F(DeveloperScenes, ThePanelsOpenAndCloseOverTheTestScenes) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom_test 900\n"
                        "at 30 tap-node cf_object_browser_handle\n"
                        "at 100 report " + file("open1.json") + "\n"
                        "at 110 tap-node cf_object_browser_handle\n"
                        "at 180 report " + file("closed1.json") + "\n"
                        "at 190 tap-node cf_debug_handle\n"
                        "at 280 tap-node cf_debug_button_test_animations\n"
                        "at 281 wait-scene test_animations 600\n"
                        "at 310 tap-node button_next\n"
                        "at 340 tap-node cf_object_browser_handle\n"
                        "at 410 report " + file("open2.json") + "\n"
                        "at 420 tap-node cf_object_browser_handle\n"
                        "at 490 report " + file("closed2.json") + "\n"
                        "at 500 quit\n",
                        "--developer --scene home_livingroom_test");
  ASSERT_EQ(r.status, 0) << r.tail();
  auto panel_x = [&](const char* name) {
    const Json n = e2e::node(e2e::read_json(file(name)), "cf_object_browser_panel");
    EXPECT_TRUE(n.is_object()) << name;
    return n.value("x", 0.0);
  };
  const double open1 = panel_x("open1.json"), closed1 = panel_x("closed1.json");
  const double open2 = panel_x("open2.json"), closed2 = panel_x("closed2.json");
  EXPECT_LT(open1, closed1 - 100);
  EXPECT_LT(open2, closed2 - 100);
  EXPECT_DOUBLE_EQ(open1, open2);
  EXPECT_DOUBLE_EQ(closed1, closed2);
  EXPECT_EQ(e2e::read_json(file("open1.json"))["scene"]["current"], "home_livingroom_test");
  EXPECT_EQ(e2e::read_json(file("open2.json"))["scene"]["current"], "test_animations");
  EXPECT_TRUE(e2e::node(e2e::read_json(file("open2.json")), "button_next").is_object());
  EXPECT_TRUE(e2e::node(e2e::read_json(file("open2.json")), "cat").is_object());
}

}  // namespace
