// The developers' test scenes as a developer reaches them (--developer with
// --scene: no menu entry and no screen leads there), the last room they leave
// behind for the next developer run and for a player's run of the same home,
// and the side panels over them.
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

class DeveloperScenes : public e2e::Case {};

TEST_F(DeveloperScenes, TheTestRoomIsWhereTheNextDeveloperRunStarts) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom_test 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 120 report " + file("menu.json") + "\n"
                        "at 180 report " + file("test_room.json") + "\n"
                        "at 190 quit\n",
                        "--developer --scene home_livingroom_test");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json room = e2e::read_json(file("test_room.json"));
  EXPECT_EQ(room["scene"]["current"], "home_livingroom_test");
  EXPECT_EQ(e2e::node(room, "dbg_info")["text"], "TEST SCENE");
  EXPECT_TRUE(e2e::node(room, "cat").is_object()) << "the pet is there";
  EXPECT_EQ(saved_game()["game"]["room"], "home_livingroom_test");
  // The debug menu's rows are its own tools: the test scenes are not among them.
  const Json menu = e2e::read_json(file("menu.json"));
  EXPECT_TRUE(e2e::node(menu, "cf_debug_button_mood_override_osd").is_object());
  EXPECT_TRUE(e2e::node(menu, "cf_debug_button_test_animations").is_null());
  EXPECT_TRUE(e2e::node(menu, "cf_debug_button_home_livingroom_test").is_null());

  // The next developer run, started without a scene, opens the test room.
  e2e::Outcome again = play("at 0 wait-scene home_livingroom_test 900\n"
                            "at 30 quit\n",
                            "--developer");
  ASSERT_EQ(again.status, 0) << again.tail();
  EXPECT_EQ(again.report["scene"]["current"], "home_livingroom_test");

  // A player's run of the same home has no such scene: it opens the living
  // room, which is no fault (a debug line says why, no ERROR).
  e2e::Outcome player = play("at 0 wait-scene home_livingroom 900\n"
                             "at 30 quit\n");
  ASSERT_EQ(player.status, 0) << player.tail();
  EXPECT_EQ(player.report["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::log_lines(player.report, "ERROR").empty()) << player.report["log"].dump();
  EXPECT_TRUE(e2e::log_lines(player.report, "WARNING").empty()) << player.report["log"].dump();
  EXPECT_TRUE(e2e::node(player.report, "dbg_info").is_null());
}

// The game-state browser opens and closes over the test room and over the
// animation test, at the same places.
TEST_F(DeveloperScenes, ThePanelsOpenAndCloseOverTheTestScenes) {
  std::vector<double> open, closed;
  for (const std::string scene : {"home_livingroom_test", "test_animations"}) {
    SCOPED_TRACE(scene);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
    e2e::Outcome r = play("at 0 wait-scene " + scene + " 900\n"
                          "at 30 tap-node cf_object_browser_handle\n"
                          "at 100 report " + file("open.json") + "\n"
                          "at 110 tap-node cf_object_browser_handle\n"
                          "at 180 report " + file("closed.json") + "\n"
                          "at 190 quit\n",
                          "--developer --scene " + scene);
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json o = e2e::read_json(file("open.json")), c = e2e::read_json(file("closed.json"));
    EXPECT_EQ(o["scene"]["current"], scene);
    EXPECT_TRUE(e2e::node(o, "cat").is_object());
    ASSERT_TRUE(e2e::node(o, "cf_object_browser_panel").is_object());
    ASSERT_TRUE(e2e::node(c, "cf_object_browser_panel").is_object());
    open.push_back(e2e::node(o, "cf_object_browser_panel").value("x", 0.0));
    closed.push_back(e2e::node(c, "cf_object_browser_panel").value("x", 0.0));
    EXPECT_LT(open.back(), closed.back() - 100);
  }
  ASSERT_EQ(open.size(), 2u);
  EXPECT_DOUBLE_EQ(open[0], open[1]);
  EXPECT_DOUBLE_EQ(closed[0], closed[1]);
}

}  // namespace
