// Every scene the running game registers starts with --scene NAME on a fresh
// home and takes a few seconds of play, taps in the middle of the screen and
// the back key, without a crash or an error escaping into the error reports.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace {

struct SceneCase {
  const char* name;
  // The scene shown a few seconds in, when the scene only passes through on
  // its way there.
  const char* lands_in = nullptr;
};

// The scenes the game registers at start-up. A registered scene missing here
// is played all the same; a scene here that is no longer registered fails.
const SceneCase kScenes[] = {
    // The home and what opens from its rooms.
    {"home_livingroom"}, {"home_kitchen"}, {"home_bathroom"}, {"home_bedroom"}, {"home_art_room"},
    {"home_gallery_drawing"}, {"music_room"}, {"sink_scene"}, {"christmas_tree"},
    // Shows nothing: a fresh game has no friend to visit next, so it goes home.
    {"home_visit_friend", "home_livingroom"},
    // The town and its places.
    {"home_zorarerar"}, {"spa_reception"}, {"scene_hairdresser"}, {"wheel_of_fortune"},
    {"hospital_reception"}, {"hospital_eye"}, {"hospital_fever"}, {"hospital_head"}, {"hospital_stomach"},
    {"hospital_tail"},
    // Cooking.
    {"baking_scene"}, {"baking_scene_grill"}, {"baking_scene_ice"},
    // The HUD's screens.
    {"scene_achievements"}, {"scene_settings"}, {"shop_food"}, {"shop_inapps"}, {"shop_phones"},
    {"shop_potions"}, {"shop_wardrobe"},
    // Minigame menus; the restart stop rebuilds the scene before it, and
    // without one opens the games menu.
    {"minigame_choose_menu"}, {"minigame_crosspromo_menu"}, {"minigame_level_restart", "minigame_choose_menu"},
    // Minigames.
    {"minigame_1010"}, {"minigame_2048"}, {"minigame_air_hockey"}, {"minigame_ballsort"},
    {"minigame_basketball"}, {"minigame_block_blast"}, {"minigame_catch"}, {"minigame_cheese_builder"},
    {"minigame_diver"}, {"minigame_fish_ninja"}, {"minigame_football"}, {"minigame_four_in_a_row"},
    {"minigame_free_flow"}, {"minigame_golf"}, {"minigame_hill_racing"}, {"minigame_jigsaw_puzzle"},
    {"minigame_memory"}, {"minigame_milking"}, {"minigame_nightmare"}, {"minigame_paint"},
    {"minigame_pop_balloons"}, {"minigame_runner"}, {"minigame_shuffle"}, {"minigame_simon_says"},
    {"minigame_slide_puzzle"}, {"minigame_solitaire"}, {"minigame_space_shooter"}, {"minigame_stick_hero"},
    {"minigame_sweet_dreams"}, {"minigame_tic_tac_toe"}, {"minigame_timbercat"}, {"minigame_trampoline"},
    // The engine's own demonstration.
    {"platform_demo"},
};

// The names the game lists when asked for a scene it does not have.
std::vector<std::string> registered_names(const std::string& output) {
  const std::string marker = "the scenes are:";
  const auto at = output.find(marker);
  if (at == std::string::npos) return {};
  const auto from = at + marker.size();
  std::istringstream in(output.substr(from, output.find('\n', from) - from));
  std::vector<std::string> names;
  for (std::string n; in >> n;) names.push_back(n);
  return names;
}

// The error reports a run sent (each escaped error is one), as the analytics
// stand-in journals them.
std::vector<std::string> error_reports(const std::string& journal) {
  std::vector<std::string> out;
  std::ifstream in(journal);
  for (std::string line; std::getline(in, line);) {
    const e2e::Json entry = e2e::Json::parse(line, nullptr, false);
    if (entry.is_object() && entry.value("op", "") == "error") out.push_back(entry.value("name", line));
  }
  return out;
}

const SceneCase* find_case(const std::string& name) {
  for (const auto& c : kScenes)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

class EveryScene : public e2e::Case {};

TEST_F(EveryScene, StartsByNameAndTakesTapsAndTheBackKeyWithoutAnError) {
  const e2e::Outcome listing = run("--headless --null-renderer --scene no_such_scene");
  EXPECT_EQ(listing.status, 2);
  const std::vector<std::string> names = registered_names(listing.output);
  ASSERT_FALSE(names.empty()) << listing.tail();
  for (const auto& c : kScenes)
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name << " is not registered";

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    clear_home();
    const SceneCase* c = find_case(name);
    const std::string shown = c && c->lands_in ? c->lands_in : name;
    const std::string mid = file("mid.json");
    const e2e::Outcome r = play("at 0 wait-scene " + shown + " 900\n"
                                "at 60 tap 240 160\n"
                                "at 120 tap 240 160\n"
                                "at 180 report " + mid + "\n"
                                "at 181 key back\n"
                                "at 240 quit\n",
                                "--scene " + name);
    EXPECT_EQ(r.status, 0) << r.tail();
    EXPECT_TRUE(r.report.is_object()) << "no report";
    const e2e::Json seen = e2e::read_json(mid);
    const e2e::Json scene = seen.is_object() ? seen.value("scene", e2e::Json::object()) : e2e::Json::object();
    EXPECT_EQ(scene.value("current", ""), shown) << scene.dump();
    if (shown != name) EXPECT_EQ(scene.value("previous", ""), name) << scene.dump();
    for (const auto& e : error_reports(file("documents/analytics.jsonl"))) ADD_FAILURE() << "an error escaped:" << e;
  }
}
