#pragma once
// The scenes the running game registers, with how each is reached when it
// is started by name, shared by the cases that play every scene.
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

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
inline constexpr bool kPause = true;

// The scenes the game registers at start-up. A registered scene missing here
// is played all the same; a scene here that is no longer registered fails.
inline const SceneCase kScenes[] = {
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
inline std::vector<std::string> registered_names(const std::string& output) {
  const std::string marker = "the scenes are:";
  const auto at = output.find(marker);
  if (at == std::string::npos) return {};
  const auto from = at + marker.size();
  std::istringstream in(output.substr(from, output.find('\n', from) - from));
  std::vector<std::string> names;
  for (std::string n; in >> n;) names.push_back(n);
  return names;
}

inline const SceneCase* find_case(const std::string& name) {
  for (const auto& c : kScenes)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace e2e
