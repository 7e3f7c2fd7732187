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

// The font test, opened from the languages panel over the living room, leaves
// by its "X" for the title screen, and the room's HUD does not stay drawn
// over the title.
TEST_F(DebugMenu, TheFontTestsCrossLeadsToATitleScreenWithoutTheRoomsHud) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 90 drag 110 265 110 115 20\n"
                        "at 130 tap-node cf_debug_button_languages\n"
                        "at 140 tap-node cf_debug_handle\n"
                        "at 220 tap-node cf_debug_font_test\n"
                        "at 230 wait-node font_test_back 300\n"
                        "at 240 report " + file("font.json") + "\n"
                        "at 250 tap-node font_test_back\n"
                        "at 260 wait-scene scene_menu 300\n"
                        "at 300 report " + file("title.json") + "\n"
                        "at 310 quit\n",
                        "--developer");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(file("font.json"))["scene"]["overlay"], "_tmp.scene_font_test");
  const Json title = e2e::read_json(file("title.json"));
  EXPECT_EQ(title["scene"]["current"], "scene_menu");
  for (const char* hud : {"button_close", "coins_display", "status_bg", "button_games"})
    EXPECT_TRUE(e2e::node(title, hud).is_null()) << hud;
}

// "Safe Area" outlines the landscape design area, 480 by 320 about its
// centre; "Interface" then hides the room's HUD and closes the panel.
TEST_F(DebugMenu, SafeAreaOutlinesTheLandscapeAreaAndInterfaceHidesTheHud) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 90 drag 110 265 110 115 20\n"
                        "at 130 tap-node cf_debug_button_toggle_safe_area\n"
                        "at 140 report " + file("area.json") + "\n"
                        "at 150 tap-node cf_debug_button_toggle_interface\n"
                        "at 200 report " + file("hidden.json") + "\n"
                        "at 210 quit\n",
                        "--developer");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json area = e2e::node(e2e::read_json(file("area.json")), "cf_debug_safe_area");
  ASSERT_TRUE(area.is_object()) << r.tail();
  EXPECT_EQ(area["x"], 0);  // its left and top: centred on (240, 160)
  EXPECT_EQ(area["y"], 0);
  EXPECT_EQ(area["width"], 480);
  EXPECT_EQ(area["height"], 320);
  const Json hidden = e2e::read_json(file("hidden.json"));
  EXPECT_TRUE(e2e::node(hidden, "coins_display").is_null());
  EXPECT_GT(e2e::node(hidden, "cf_debug_panel").value("x", 0.0), 400) << "the panel slid shut";
  EXPECT_EQ(e2e::node(hidden, "cf_debug_handle").value("alpha", 1.0), 0) << "the handle hides with the HUD";
  EXPECT_TRUE(e2e::node(hidden, "cf_debug_safe_area").is_object());
}

// The snow-spot editor's console lines start "SNOW EDIT: " once.
TEST_F(DebugMenu, TheSnowEditorsLinesCarryTheirPrefixOnce) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 90 tap-node cf_debug_button_snow_spots_edit\n"
                        "at 120 quit\n",
                        "--developer");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_NE(r.output.find("SNOW EDIT: on, "), std::string::npos) << r.tail();
  EXPECT_EQ(r.output.find("SNOW EDIT (") , std::string::npos) << r.tail();
  EXPECT_EQ(r.output.find("SNOW EDIT: SNOW EDIT"), std::string::npos) << r.tail();
}

// The character test, opened from the menu twice (left by its "X" between),
// builds its layers once: no "layer already exists" in the run.
TEST_F(DebugMenu, TheCharacterTestOpensTwiceWithoutLayerWarnings) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 90 tap-node cf_debug_button_scene_character_test\n"
                        "at 100 wait-scene _tmp.scene_character_test 300\n"
                        "at 130 tap-node character_test_back\n"
                        "at 140 wait-scene home_livingroom 300\n"
                        "at 170 tap-node cf_debug_handle\n"
                        "at 230 tap-node cf_debug_button_scene_character_test\n"
                        "at 240 wait-scene _tmp.scene_character_test 300\n"
                        "at 270 report " + file("again.json") + "\n"
                        "at 280 quit\n",
                        "--developer");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(file("again.json"))["scene"]["current"], "_tmp.scene_character_test");
  EXPECT_TRUE(e2e::log_lines(r.report, "layer already exists").empty()) << r.report["log"].dump();
}

}  // namespace
