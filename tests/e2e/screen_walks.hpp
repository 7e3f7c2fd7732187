/*
 * Turns a table of scripted visits into runs that leave a report for each screen they name.
 * screen_walks asks the game itself which scenes it has, writes a short Walk for each one, and
 * adds the hand-written walks of dialog_walks and the scenes that only the developer flag brings.
 * A case built on WalkCase then takes one Walk at a time: start_walk lays out the home folder, and
 * walk_script turns the walk's snap steps into report and screenshot steps. The two meet only in
 * the home folder, which start_walk empties, so a walk's reports have to be read before the next
 * walk starts.
 */
#pragma once
// The screens a player sees, as walks of the running game: every registered
// scene started by name, and the dialogs a few walks open. Shared by the
// cases that read every screen (its layout, its language).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/hospital_play.hpp"
#include "tests/e2e/scene_list.hpp"

namespace e2e {

// An aggregate that the tables below fill by position, so the order of the fields is part of its
// use: a field added in the middle shifts the later values of each entry. Entries stop at the last
// field they need and write {} for those they pass over. The locked Christmas tree, for example,
// has {}, {}, {} for session, documents and settings before it reaches record.
struct Walk {
  // For a walk made from the scene list this is the scene's name, which is also the name of its
  // snap.
  std::string what;
  // The saved game it starts from (none: a first start).
  bool first_start = false;
  // The two arguments of save_game. A walk with first_start set never gets that far, so whatever
  // stands here is ignored for it.
  Json game = Json::object(), stats = Json::object();
  // False in the two walks from a first start, one of which goes on to wait for
  // daily_reward_dialog after the tutorial; the others set it to true.
  bool gift_collected = true;
  // Flags for the command line, kept as one string. The garden's walk puts its URL in single
  // quotes because the & in it would otherwise end the command in a shell. start_walk reads
  // neither this nor settings, so both are left to the case that runs the walk.
  std::string args;
  // The script; a step "snap NAME" takes the report and the screenshot of
  // the screen NAME at that frame.
  std::string script;
  // An entry that passes over this field with {} leaves a JSON null here and not an empty object;
  // start_walk copes with either.
  Json session = Json::object();  // put over the session's language
  // Files written in the documents folder first (name, text).
  std::vector<std::pair<std::string, std::string>> documents = {};
  // Settings laid over the game's own (none: the game's settings as shipped).
  Json settings = Json::object();
  // Merged over the saved record (rooms, ...).
  Json record = Json::object();
};

// Rewarded videos ready at once and watched to the end.
inline const std::pair<std::string, std::string> kVideos = {"lib_ads.json",
                                                     R"({"video_ready": true, "video_end": "rewarded", "video_ms": 100})"};

// The starting point for walks that begin in the living room or go straight to a scene with
// --scene. With tutorial_mode off they need none of the welcome and tutorial steps that the first
// start walks through.
inline const Json kHome = {{"tutorial_mode", false}, {"room", "home_livingroom"}};
// For walks that go through the kitchen, such as those that open the games menu with button_games.
// The sick pet's walk repeats these three values by hand because it has to add a "sick" entry
// beside them.
inline const Json kKitchen = {{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}};
// Amounts as wide as a child who saved for long reaches: the counters grow
// towards their neighbours.
inline const Json kRich = {{"coins", 9876543}, {"diamonds", 98765}};

// From the town into the spa's dentist, whose home button asks the quit
// question (open at frame 501 on).
inline const char* const kToSpaQuitQuestion =
    "at 0 wait-scene home_zorarerar 900\n"
    "at 2 tap 460 250\n"
    "at 14 tap 460 250\n"
    "at 20 tap-node spa 300\n"
    "at 30 wait-scene spa_reception 400\n"
    "at 300 tap 100 255\n"
    "at 420 tap-node sign_dentist\n"
    "at 430 wait-scene spa_dentist 300\n"
    "at 500 tap-node exit_button\n"
    "at 501 wait-node want_to_exit_dialog 300\n";

// Walks to screens that cannot be had just by naming a scene: dialogs, scrolled lists, edit modes.
// Each script waits for a scene or node before it taps what is on it, and snaps some frames later,
// when the screen has had time to settle. In the tutorial the snap comes one frame before the tap
// that leaves the page, as with 189 and 190. Snap names must differ within a walk, since each
// becomes a file name. The doctor's door walk numbers its steps from 740 because they follow on
// from kToTheHall.
inline std::vector<Walk> dialog_walks() {
  return {
      {"first start", true, {}, {}, false, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node startup_dialog 300\n"
       "at 40 snap welcome\n"
       "at 60 tap-node accept_button\n"
       "at 99 snap tutorial_1\n"
       "at 100 tap-node arrow_right\n"
       "at 189 snap tutorial_2\n"
       "at 190 tap-node arrow_right\n"
       "at 279 snap tutorial_3\n"
       "at 280 tap-node arrow_right\n"
       "at 369 snap tutorial_4\n"
       "at 370 tap-node arrow_right\n"
       "at 460 snap tutorial_5\n"
       "at 470 tap-node button_done\n"
       "at 471 wait-node daily_reward_dialog 300\n"
       "at 530 snap daily_gift\n"
       "at 540 quit\n"},
      {"a locked game", false, kKitchen, {{"diamonds", 0}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 40 tap-node scene_button_6\n"
       "at 41 wait-node locked_dialog 300\n"
       "at 100 snap locked_game\n"
       "at 110 quit\n"},
      {"the games menu", false, kKitchen, {{"level", 3}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 100 snap games_menu\n"
       "at 110 drag 240 280 240 60 30\n"
       "at 220 snap games_menu_scrolled\n"
       "at 230 quit\n"},
      {"the clothes shop's price button", false, kHome, {{"coins", 2000}}, true, "--scene shop_wardrobe",
       "at 0 wait-scene shop_wardrobe 900\n"
       "at 100 tap 265 190\n"
       "at 200 snap wardrobe_price_button\n"
       "at 210 quit\n",
       {{"show_video", true}}, {kVideos}},
      {"the clothes shop's locked set", false, kHome, {{"coins", 2000}}, true, "--scene shop_wardrobe",
       "at 0 wait-scene shop_wardrobe 900\n"
       "at 100 tap 400 190\n"
       "at 200 snap wardrobe_locked_set\n"
       "at 210 quit\n"},
      {"the phone shop's price button", false, kHome, {{"coins", 2000}, {"level", 3}}, true, "--scene shop_phones",
       "at 0 wait-scene shop_phones 900\n"
       "at 100 tap-node phone_2\n"
       "at 200 snap phones_price_button\n"
       "at 210 quit\n"},
      {"the daily challenge", false, kHome, {}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node button_challenge\n"
       "at 31 wait-node daily_challenge_dialog 300\n"
       "at 90 snap daily_challenge\n"
       "at 100 quit\n"},
      {"the food shop's dialogs", false, kKitchen, {{"coins", 0}, {"diamonds", 0}, {"level", 1}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 20 tap-node button_shop\n"
       "at 50 tap-node shop_button_food\n"
       "at 60 wait-scene shop_food 300\n"
       "at 150 snap shop_food_from_kitchen\n"
       "at 200 tap-node vege_6\n"
       "at 201 wait-node buy_more_dialog 300\n"
       "at 260 snap buy_more\n"
       "at 270 tap-node exit_button\n"
       "at 360 tap-node lock_fruit_14\n"
       "at 361 wait-node locked_dialog 300\n"
       "at 420 snap locked_food\n"
       "at 430 quit\n"},
      {"the language list", false, kHome, {}, true, "--scene scene_settings",
       "at 0 wait-scene scene_settings 900\n"
       "at 30 tap-node button_language\n"
       "at 31 wait-node dropdown_dialog 300\n"
       "at 90 snap language_list\n"
       "at 100 quit\n"},
      {"the wheel after its free spin", false, kHome, {{"diamonds", 50}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node wof_toy\n"
       "at 40 wait-scene wheel_of_fortune 600\n"
       "at 110 tap-node buy_spin_button\n"
       "at 900 tap-node buy_spin_button\n"
       "at 1000 snap wheel_new_spin\n"
       "at 1010 quit\n"},
      {"the games menu with more games", false, kKitchen, {{"level", 3}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 100 snap games_menu_more\n"
       "at 110 drag 240 280 240 60 30\n"
       "at 220 snap games_menu_more_scrolled\n"
       "at 230 quit\n",
       {}, {}, {{"showAds", true}}},
      {"a video for coins", false, kHome, {{"level", 10}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node rewarded_coins_button 600\n"
       "at 60 tap-node rewarded_coins_button\n"
       "at 61 wait-node watch_video_dialog 300\n"
       "at 120 snap watch_video\n"
       "at 130 tap-node video_button\n"
       "at 400 snap video_thanks\n"
       "at 410 quit\n",
       {{"show_video", true}}, {kVideos}},
      {"the birthday popup", false, kHome, {{"coins", 2000}}, true, "--scene shop_wardrobe",
       "at 0 wait-scene shop_wardrobe 900\n"
       "at 1 wait-node promo_birthday_popup 300\n"
       "at 100 snap birthday\n"
       "at 110 quit\n",
       {}, {}, {{"promo_params", {{"birthday_enabled", true}, {"birthday_end_date", "31.12.2026"}}}}},
      {"the music room playing", false, kHome, {}, true, "--scene music_room",
       "at 0 wait-scene music_room 900\n"
       "at 60 tap-node switch_piano\n"
       "at 300 snap music_playing\n"
       "at 310 quit\n"},
      {"furniture edit mode", false, kHome, {{"coins", 2000}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 40 tap-node button_shop\n"
       "at 130 snap edit_mode\n"
       "at 140 tap-node button_edit\n"
       "at 220 snap edit_bar\n"
       "at 230 quit\n"},
      {"the town's edit mode", false, {{"tutorial_mode", false}, {"room", "home_zorarerar"}},
       {{"coins", 2000}, {"level", 2}}, true, "",
       "at 0 wait-scene home_zorarerar 900\n"
       "at 20 tap-node button_shop\n"
       "at 120 snap edit_mode_town\n"
       "at 130 tap-node stick_pomsi_mobile_body\n"
       "at 160 tap-node arrow_r\n"
       "at 240 snap edit_bar_town\n"
       "at 250 quit\n"},
      {"the debug sound popups", false, kHome, {}, true, "--developer",
       "at 0 wait-scene home_livingroom 900\n"
       "at 60 tap-node button_challenge\n"
       "at 75 snap home_sound_popup\n"
       "at 80 quit\n",
       {}, {}, {{"debug_osd", true}}},
      {"the snow spots editor", false, {{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, true, "--developer",
       "at 0 wait-scene home_zorarerar 900\n"
       "at 30 tap-node cf_debug_handle\n"
       "at 120 tap-node cf_debug_button_snow_spots_edit\n"
       "at 220 snap home_snow_editor\n"
       "at 230 quit\n"},
      // The living room's tree stands on its shelf.
      // The texts a dialog shows later than its opening: the wheel's prize
      // line, the last potions and more games scrolled into sight, the
      // garden's timer after a planting.
      {"the wheel's prize", false, kHome, {{"diamonds", 50}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node wof_toy\n"
       "at 40 wait-scene wheel_of_fortune 600\n"
       "at 110 tap-node buy_spin_button\n"
       "at 111 wait-node info_text 900\n"
       "at 210 snap wheel_prize\n"
       "at 220 quit\n"},
      {"the potions shop's far end", false, kHome, {{"coins", 123456}, {"diamonds", 12345}}, true, "--scene shop_potions",
       "at 0 wait-scene shop_potions 900\n"
       "at 150 drag 420 110 60 110 20\n"
       "at 200 drag 420 110 60 110 20\n"
       "at 300 snap shop_potions_end\n"
       "at 310 quit\n"},
      {"the games menu's end with more games", false, kKitchen, {{"level", 3}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 100 drag 240 290 240 40 15\n"
       "at 140 drag 240 290 240 40 15\n"
       "at 280 snap games_menu_hospital\n"
       "at 290 drag 240 290 240 90 15\n"
       "at 430 snap games_menu_more_end\n"
       "at 440 quit\n",
       {}, {}, {{"showAds", true}}},
      {"the games menu's end", false, kKitchen, {{"level", 3}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 100 drag 240 290 240 40 15\n"
       "at 140 drag 240 290 240 40 15\n"
       "at 180 drag 240 290 240 40 15\n"
       "at 320 snap games_menu_end\n"
       "at 330 quit\n"},
      // Simon says' sign when the child's turn comes, and the hill race's
      // points rising from the coins the car takes.
      {"simon says' turn", false, kHome, {}, true, "--scene minigame_simon_says",
       "at 0 wait-scene minigame_simon_says 900\n"
       "at 1 wait-node ss_text_repeat 1200\n"
       "at 10 snap simon_says_turn\n"
       "at 20 quit\n"},
      {"the hill race's coins", false, kHome, {}, true, "--scene minigame_hill_racing",
       "at 0 wait-scene minigame_hill_racing 900\n"
       "at 60 touch began 460 160 3\n"
       "at 230 snap hill_race_coins\n"
       "at 240 quit\n"},
      {"the level browser", false, kHome, {{"level", 3}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node level_badge\n"
       "at 31 wait-node rewards_dialog 300\n"
       "at 90 snap level_browser\n"
       "at 100 quit\n"},
      {"a new level's rewards", false, kHome, {{"level", 10}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node rewards_dialog 300\n"
       "at 20 snap level_up_reward\n"
       "at 240 snap level_up\n"
       "at 250 drag 250 250 250 60 20\n"
       "at 290 drag 250 250 250 60 20\n"
       "at 450 snap level_up_end\n"
       "at 460 quit\n",
       {{"show_new_level", true}, {"give_level_reward", true}}},
      // The gates: the grown-ups' sum before the more-games screen opens a
      // store page and before the privacy page, and the potion a sick pet
      // drinks before a game or a healthy one before a doctor's door.
      {"the more-games screen and its gate", false, kKitchen, {{"level", 3}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 40 tap-node more_games_button\n"
       "at 41 wait-scene minigame_crosspromo_menu 600\n"
       "at 42 wait-node more_games_icon_1 600\n"
       "at 100 snap more_games\n"
       "at 110 tap-node more_games_icon_1\n"
       "at 111 wait-node parental_gate 300\n"
       "at 170 snap more_games_gate\n"
       "at 180 quit\n",
       {}, {}, {{"showAds", true}}},
      {"the privacy page's gate", true, {}, {}, false, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node startup_dialog 300\n"
       "at 40 tap-node privacy_button\n"
       "at 41 wait-node native_alert 120\n"
       "at 60 tap-node native_alert_button_2\n"
       "at 61 wait-node parental_gate 300\n"
       "at 120 snap privacy_gate\n"
       "at 130 quit\n",
       {}, {}, {{"web_host", "pomsi.example"}}},
      {"a sick pet's potion gate", false,
       {{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true},
        {"sick", {{"disease_id", 3}, {"name", "fever"}, {"animation", "sick_fever"}, {"animation_sit", "sick_fever_sit"}}}},
       {{"diamonds", 5}}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 40 tap-node scene_button_1\n"
       "at 41 wait-node video_or_coins_dialog 300\n"
       "at 100 snap potion_gate\n"
       "at 110 quit\n"},
      {"a doctor's door gate", false, kHome, {{"level", 5}, {"coins", 100}}, true, "",
       std::string(hospital_play::kToTheHall) +
       "at 740 tap 332 105\n"
       "at 741 wait-node video_or_coins_dialog 300\n"
       "at 800 snap doctor_gate\n"
       "at 810 quit\n"},
      {"the garden's dialogs", false, {{"tutorial_mode", false}, {"room", "home_zorarerar"}},
       {{"coins", 123456}, {"diamonds", 12345}}, true,
       "--url 'pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden&zoom_x=-12'",
       "at 0 wait-scene home_zorarerar 900\n"
       "at 30 tap-node bed\n"
       "at 31 wait-node choose_seed_dialog 300\n"
       "at 90 snap garden_seeds\n"
       "at 100 tap-node price_2\n"
       "at 200 tap-node bed\n"
       "at 201 wait-node grow_timer_dialog 300\n"
       "at 260 snap garden_timer\n"
       "at 270 quit\n"},
      {"a locked Christmas tree", false, kHome, kRich, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 20 tap-node christmas_tree\n"
       "at 21 wait-scene christmas_tree 300\n"
       "at 90 snap christmas_tree_menu\n"
       "at 100 tap-node menu_item_tree_2\n"
       "at 101 wait-node tree_unlock_dialog 300\n"
       "at 160 snap tree_unlock\n"
       "at 170 quit\n",
       {}, {}, {}, {{"rooms", {{"livingroom", {{"bookshelf", 11}}}}}}},
  };
}


// Every screen: each registered scene started by name and snapped after 150
// frames, the dialog walks, and the developers' own screens, which only
// --developer lists. `output_of` runs the game with those arguments.
inline std::vector<Walk> screen_walks(const std::function<std::string(const std::string& args)>& output_of) {
  // The result holds the registered scenes first, then the dialog walks, then the developers'
  // scenes.
  std::vector<Walk> walks;
  // Asking for a scene that does not exist makes the game print the names it knows, and
  // registered_names reads them from that output. The list thus follows the game, and a newly
  // registered scene gets a walk without any change here.
  const std::vector<std::string> names = registered_names(output_of("--headless --null-renderer --scene no_such_scene"));
  // Without the list even the dialog walks are left out, so an empty result means that the game
  // did not name its scenes. A caller that merely loops over the walks would check nothing in that
  // case and has to test for it.
  if (names.empty()) return walks;
  for (const std::string& name : names) {
    // Null for a scene that kScenes does not describe; such a scene is expected to show under its
    // own name.
    const SceneCase* c = find_case(name);
    // A scene that only passes through has to be awaited under the name of the one it leads to, or
    // the wait would run out. For home_visit_friend the script waits for home_livingroom, but the
    // snap is still called home_visit_friend.
    const std::string shown = c && c->lands_in ? c->lands_in : name;
    // The wide amounts of kRich are used for each scene, so that counters are seen at their
    // longest. For minigame_level_restart the script becomes "at 0 wait-scene minigame_choose_menu
    // 900", "at 150 snap minigame_level_restart", "at 151 quit".
    walks.push_back({name, false, kHome, kRich, true, "--scene " + name,
                     "at 0 wait-scene " + shown + " 900\nat 150 snap " + name + "\nat 151 quit\n"});
  }
  // The temporary vector lives until the loop ends, so its walks can be moved out instead of
  // copied.
  for (Walk& w : dialog_walks()) walks.push_back(std::move(w));
  // A second run, as the first list was printed without the developer flag and lacks these scenes.
  // If this run prints no list, the loop below adds nothing and the walks gathered so far are
  // still returned.
  const std::vector<std::string> developer =
      registered_names(output_of("--headless --null-renderer --developer --scene no_such_scene"));
  for (const std::string& name : developer) {
    // Scenes named in both lists already have their walk; without this check they would be played
    // twice under the same name.
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    // The flag is needed again here, since the scene is not registered in a run without it.
    // kScenes is not consulted, so a developers' scene must show under its own name for the wait
    // to succeed.
    walks.push_back({name, false, kHome, kRich, true, "--developer --scene " + name,
                     "at 0 wait-scene " + name + " 900\nat 150 snap " + name + "\nat 151 quit\n"});
  }
  // Callers may rely on the dialog walks being present whenever the result is not empty.
  return walks;
}

// The fixture for cases that play walks. Call start_walk first, then run the game with the text
// from walk_script: the other way round, start_walk would clear away the files the run had just
// written.
class WalkCase : public Case {
 protected:
  // A fresh home folder with the walk's saved game, session (in language
  // `language_index`) and documents.
  void start_walk(const Walk& w, int language_index) {
    // Has to come first. A saved game left by the walk before would turn a first start into an
    // ordinary one, and its documents would carry over too.
    clear_home();
    // This and record_patch are members of the base fixture and not arguments of save_game, so
    // they must be set before the save is written.
    daily_gift_collected = w.gift_collected;
    record_patch = w.record;
    // Skipping the save is what makes a first start: the game finds no record. The walk's record
    // patch then has nothing to be merged over.
    if (!w.first_start) save_game(w.game, w.stats);
    // Emptied again so that a save the case makes later does not carry this walk's rooms or
    // sickness.
    record_patch = Json::object();
    // A copy, because the walk is const and may be played again in another language.
    Json session = w.session;
    // Set after the copy, so the language asked for wins over one in the walk's own session. On a
    // null session this assignment first turns it into an object.
    session["language_index"] = language_index;
    // Written for a first start as well, which is how the welcome and the tutorial can be seen in
    // each language.
    save_session(session);
    for (const auto& [name, text] : w.documents) {
      // An output stream does not create folders, and on a first start save_game has not run to
      // make this one. It does no harm when the folder is already there.
      std::filesystem::create_directories(home / "documents");
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the game can be started. A document with the name of an existing file replaces it.
      std::ofstream(home / "documents" / name) << text;
    }
  }
  // The walk's script with each "snap NAME" step a report NAME.json (and with
  // `pictures` a screenshot NAME.png) in the home folder; `snaps` gets the names.
  std::string walk_script(const Walk& w, bool pictures, std::vector<std::string>& snaps) const {
    std::string script;
    std::istringstream in(w.script);
    for (std::string line; std::getline(in, line);) {
      // The spaces on both sides keep a node or scene whose name merely contains "snap" from being
      // taken for a snap step.
      const auto at = line.find(" snap ");
      if (at == std::string::npos) {
        // getline drops the line break, so it is put back; a script whose last line had none gains
        // one.
        script += line + "\n";
        continue;
      }
      // The marker is six characters long with its spaces. In "at 99 snap tutorial_1" it is found
      // at 5, which gives "at 99" as the time and, from position 11 on, "tutorial_1" as the name.
      const std::string name = line.substr(at + 6), when = line.substr(0, at);
      // Names are added behind what the vector already holds, so pass an empty one for each walk.
      // They are collected with or without pictures.
      snaps.push_back(name);
      script += when + " report " + file(name + ".json") + "\n";
      // Given the same frame as the report, so that the picture and the report describe the same
      // moment.
      if (pictures) script += when + " screenshot " + file(name + ".png") + "\n";
    }
    return script;
  }
};

}  // namespace e2e
