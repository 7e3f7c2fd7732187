// The debug menu as a developer starts the game (--developer, the debug
// build in the simulator), and its absence from a player's run.
#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

class DebugMenu : public e2e::Case {};

bool has_debug_node(const Json& report) {
  if (!report.contains("nodes")) return false;
  for (const auto& n : report["nodes"])
    for (const char* prefix : {"cf_debug", "cf_object_browser"})
      if (n.value("name", "").rfind(prefix, 0) == 0) return true;
  return false;
}

// Opens the panel, scrolls it to the cheats and gives diamonds; the panel is
// shut and opened again between the two presses.
TEST_F(DebugMenu, ADeveloperRunGivesDiamondsFromThePanel) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"diamonds", 5}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 90 drag 110 265 110 45 20\n"
                        "at 130 report " + file("open.json") + "\n"
                        "at 140 tap-node cf_debug_button_diamonds_inc\n"
                        "at 160 tap-node cf_debug_handle\n"
                        "at 220 tap-node cf_debug_handle\n"
                        "at 280 tap-node cf_debug_button_diamonds_inc\n"
                        "at 300 key v\n"
                        "at 320 report " + file("video.json") + "\n"
                        "at 330 key v\n"
                        "at 360 quit\n",
                        "--developer");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json open = e2e::read_json(file("open.json"));
  EXPECT_TRUE(e2e::node(open, "cf_debug_panel").is_object());
  EXPECT_TRUE(e2e::node(open, "cf_debug_button_diamonds_inc").is_object());
  EXPECT_TRUE(e2e::node(e2e::read_json(file("video.json")), "cf_debug_video_menu").is_object());
  const Json saved = saved_game();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["stats"]["diamonds"], 205);
}

TEST_F(DebugMenu, APlayersRunShowsNoDebugToolsAndRefusesTheirScenes) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"diamonds", 5}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 60 key v\n"
                        "at 90 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_FALSE(has_debug_node(r.report));
  EXPECT_TRUE(e2e::node(r.report, "fps").is_null());
  // The only warnings of a player's run here are the pictures this build lacks.
  for (const auto& line : e2e::log_lines(r.report, "WARNING"))
    EXPECT_NE(line.find("drawing a placeholder"), std::string::npos) << line;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(saved_game()["stats"]["diamonds"], 5);
  e2e::Outcome refused = run("--headless --null-renderer --frames 5 --scene _tmp.scene_character_test");
  EXPECT_EQ(refused.status, 2) << refused.tail();
  EXPECT_NE(refused.output.find("unknown scene '_tmp.scene_character_test'"), std::string::npos);
}

}  // namespace
