// Every scene the running game registers starts with --scene NAME on a fresh
// home and takes a few seconds of play, taps in the middle of the screen, a
// time away and the back key, and a paused round is left, without a crash or
// an error escaping into the error reports.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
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
  // A round whose back key pauses it: a second run leaves it the way a
  // player does (quit from the pause, home from the results), which tears
  // the round down.
  bool left_from_pause = false;
  // An overlay that opens over a room: the room it stands over.
  const char* over = nullptr;
};
constexpr bool kPause = true;

// The scenes the game registers at start-up. A registered scene missing here
// is played all the same; a scene here that is no longer registered fails.
const SceneCase kScenes[] = {
    // The home and what opens from its rooms.
    {"home_livingroom"}, {"home_kitchen"}, {"home_bathroom"}, {"home_bedroom"}, {"home_art_room"},
    {"home_gallery_drawing"}, {"music_room"}, {"sink_scene"}, {"christmas_tree"},
    // Shows nothing: a fresh game has no friend to visit next, so it goes home.
    {"home_visit_friend", "home_livingroom"},
    // The town and its places.
    {"home_zorarerar"}, {"spa_reception"}, {"scene_hairdresser"},
    {"hospital_reception"}, {"hospital_potions"}, {"hospital_eye"}, {"hospital_fever"}, {"hospital_head"}, {"hospital_stomach"},
    {"hospital_tail"},
    // Cooking.
    {"baking_scene"}, {"baking_scene_grill"}, {"baking_scene_ice"},
    // The HUD's screens, over the screens a player opens them from.
    {"scene_achievements", nullptr, false, "minigame_choose_menu"}, {"scene_settings", nullptr, false, "home_livingroom"},
    // The title screen.
    {"scene_menu"},
    // The shops open over the room a player opens them from.
    {"shop_food", nullptr, false, "home_kitchen"}, {"shop_potions", nullptr, false, "home_bathroom"},
    {"shop_inapps", nullptr, false, "home_livingroom"}, {"shop_phones", nullptr, false, "home_livingroom"},
    {"shop_wardrobe", nullptr, false, "home_bedroom"},
    {"wheel_of_fortune", nullptr, false, "home_livingroom"},
    // Minigame menus; the restart stop rebuilds the scene before it, and
    // without one opens the games menu.
    {"minigame_choose_menu"}, {"minigame_crosspromo_menu"}, {"minigame_level_restart", "minigame_choose_menu"},
    // Minigames whose back key leaves at once.
    {"minigame_air_hockey"}, {"minigame_ballsort"}, {"minigame_four_in_a_row"}, {"minigame_jigsaw_puzzle"},
    {"minigame_memory"}, {"minigame_slide_puzzle"}, {"minigame_tic_tac_toe"},
    // Stand-ins that show their name.
    {"minigame_runner"},
    // Minigames paused by the back key.
    {"minigame_1010", nullptr, kPause}, {"minigame_nightmare", nullptr, kPause}, {"minigame_2048", nullptr, kPause},
    {"minigame_sweet_dreams", nullptr, kPause},
    {"minigame_basketball", nullptr, kPause}, {"minigame_block_blast", nullptr, kPause},
    {"minigame_catch", nullptr, kPause}, {"minigame_cheese_builder", nullptr, kPause},
    {"minigame_diver", nullptr, kPause}, {"minigame_fish_ninja", nullptr, kPause},
    {"minigame_football", nullptr, kPause}, {"minigame_free_flow", nullptr, kPause},
    {"minigame_golf", nullptr, kPause}, {"minigame_hill_racing", nullptr, kPause},
    {"minigame_milking", nullptr, kPause}, {"minigame_paint", nullptr, kPause},
    {"minigame_pop_balloons", nullptr, kPause}, {"minigame_shuffle", nullptr, kPause},
    {"minigame_simon_says", nullptr, kPause}, {"minigame_solitaire", nullptr, kPause},
    {"minigame_space_shooter", nullptr, kPause}, {"minigame_stick_hero", nullptr, kPause},
    {"minigame_timbercat", nullptr, kPause}, {"minigame_trampoline", nullptr, kPause},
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

TEST_F(EveryScene, StartsByNameAndIsPlayedAndLeftWithoutAnError) {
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
    // A few seconds of play with two taps, a minute away from the game, the
    // back key.
    const e2e::Outcome r = play("at 0 wait-scene " + shown + " 900\n"
                                "at 60 tap 240 160\n"
                                "at 120 tap 240 160\n"
                                "at 150 suspend\n"
                                "at 151 clock +60\n"
                                "at 152 resume\n"
                                "at 180 report " + mid + "\n"
                                "at 181 key back\n"
                                "at 240 quit\n",
                                "--scene " + name);
    EXPECT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::missing_sounds(r.output), 0) << "every sound it played has its file: " << r.tail(600);
    EXPECT_TRUE(r.report.is_object()) << "no report";
    const e2e::Json seen = e2e::read_json(mid);
    const e2e::Json scene = seen.is_object() ? seen.value("scene", e2e::Json::object()) : e2e::Json::object();
    if (c && c->over) {
      EXPECT_EQ(scene.value("current", ""), c->over) << scene.dump();
      EXPECT_EQ(scene.value("overlay", ""), name) << scene.dump();
    } else {
      EXPECT_EQ(scene.value("current", ""), shown) << scene.dump();
    }
    if (shown != name) EXPECT_EQ(scene.value("previous", ""), name) << scene.dump();
    for (const auto& e : error_reports(file("documents/analytics.jsonl"))) ADD_FAILURE() << "an error escaped:" << e;

    if (!c || !c->left_from_pause) continue;
    clear_home();
    const e2e::Outcome left = play("at 0 wait-scene " + name + " 900\n"
                                   "at 90 key back\n"
                                   "at 110 tap-node pause_confirm_quit\n"
                                   "at 200 tap-node over_home\n"
                                   "at 201 wait-scene minigame_choose_menu 300\n"
                                   "at 230 quit\n",
                                   "--scene " + name);
    EXPECT_EQ(left.status, 0) << "leaving: " << left.tail();
    for (const auto& e : error_reports(file("documents/analytics.jsonl")))
      ADD_FAILURE() << "an error escaped on leaving:" << e;
  }
}

TEST_F(EveryScene, DrawsEveryPictureItNames) {
  // The engine's demonstration names this file so that it shows the placeholder.
  const std::set<std::string> absent_on_purpose = {"images/demo/missing_cat.png"};
  const std::vector<std::string> names = registered_names(run("--headless --null-renderer --scene no_such_scene").output);
  ASSERT_FALSE(names.empty());
  std::map<std::string, std::set<std::string>> missing;  // file -> the screens that asked for it
  for (const std::string& name : names) {
    clear_home();
    const SceneCase* c = find_case(name);
    const std::string shown = c && c->lands_in ? c->lands_in : name;
    const e2e::Outcome r = play("at 0 wait-scene " + shown + " 900\n"
                                "at 240 quit\n",
                                "--scene " + name);
    EXPECT_EQ(r.status, 0) << name << ": " << r.tail();
    EXPECT_TRUE(r.report.is_object()) << name << ": no report";
    for (const std::string& f : e2e::missing_pictures(r.report))
      if (!absent_on_purpose.count(f)) missing[f].insert(name);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " pictures are missing:" << e2e::missing_list(missing);
}
