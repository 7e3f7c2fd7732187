// Every dialog of the game opened the way a player reaches it, closed and
// opened again, draws every picture it names: no placeholder anywhere in the
// run. Each way is its own run on a fresh home.
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/screen_walks.hpp"

namespace {

using e2e::Json;

// One row of the table below. Rows are filled in by position, so a row that sets twice has to
// spell out args first, even as an empty string, and the order of these fields can't change
// without changing the rows.
struct Way {
  const char* what;
  std::function<void()> save;  // the saved game the way starts from (none: a first start)
  // The script; "{A}", "{B}" and "{C}" stand for report files: the dialog
  // open, closed again, and open the second time.
  std::string script;
  // The node looked for in the reports: it has to be in A and, for a way that opens twice, gone in
  // B and back in C. A run may open other dialogs as well, as the first start does with the daily
  // gift; those are checked through their pictures only.
  const char* dialog;
  // Options for this way's run, for example the scene to start in. Rows that need none and open
  // twice leave it out.
  std::string args = "";
  bool twice = true;  // a first start's dialogs come once
};

// Replaces each "{X}" of `script` by the path of the report X.
std::string with_reports(std::string script, const std::function<std::string(const std::string&)>& file) {
  // A letter the script doesn't use is passed over, so a script without "{C}" needs no special
  // case.
  for (const char* k : {"A", "B", "C"}) {
    const std::string key = std::string("{") + k + "}";
    // The search starts again from the front after each replacement and ends when the key is gone,
    // so a report's path must not hold the key itself, or the loop would never end. With the key
    // "{A}", "at 90 report {A}" gets the path of A.json in place of its last three characters.
    for (auto at = script.find(key); at != std::string::npos; at = script.find(key))
      script.replace(at, key.size(), file(std::string(k) + ".json"));
  }
  return script;
}

}  // namespace

class DialogPictures : public e2e::Case {
 public:
  // Writes what a way starts from. The session is written only when one is given: the default
  // nullptr becomes a JSON null, which is skipped, while an empty object would still be saved.
  void save(const Json& game, const Json& stats = Json::object(), const Json& session = nullptr) {
    save_game(game, stats);
    if (!session.is_null()) save_session(session);
  }
};

// Runs the ways one after another in a single fixture. What a save leaves set in the fixture
// carries over to the ways after it, unless it is put back.
TEST_F(DialogPictures, EveryDialogOpenedTwiceDrawsEveryPictureItNames) {
  // Within this test the name home means these saved fields and hides the fixture's home folder,
  // so paths are built with file().
  const Json home = {{"tutorial_mode", false}, {"room", "home_livingroom"}};
  const Json kitchen = {{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}};
  // The lambdas hold references to home, kitchen and the fixture, so they may be called only
  // inside this test. In the rows that open twice, report C comes 160 frames after report A: the
  // level browser is tapped at 30 and reported at 90, then tapped at 190 and reported at 250, with
  // B at 180 between them.
  const std::vector<Way> ways = {
      {"the welcome, the tutorial and the daily gift of a first start", nullptr,
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node startup_dialog 300\n"
       "at 40 report {A}\n"
       "at 60 tap-node accept_button\n"
       "at 100 tap-node arrow_right\n"
       "at 190 tap-node arrow_right\n"
       "at 280 tap-node arrow_right\n"
       "at 370 tap-node arrow_right\n"
       "at 460 report {B}\n"
       "at 470 tap-node button_done\n"
       "at 471 wait-node daily_reward_dialog 300\n"
       "at 530 report {C}\n"
       "at 540 tap 20 300\n"
       "at 900 quit\n",
       "startup_dialog", "", false},
      {"the level browser", [&] { save(home, {{"level", 3}}); },
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node level_badge\n"
       "at 31 wait-node rewards_dialog 300\n"
       "at 90 report {A}\n"
       "at 100 key back\n"
       "at 180 report {B}\n"
       "at 190 tap-node level_badge\n"
       "at 191 wait-node rewards_dialog 300\n"
       "at 250 report {C}\n"
       "at 260 key back\n"
       "at 340 quit\n",
       "rewards_dialog"},
      {"a new level's rewards", [&] {
         // The script taps nothing before it waits for the dialog, so these session flags are what
         // set this way apart from a plain start at level 2. It is opened once, so there is no
         // report C.
         save(home, {{"level", 2}}, {{"show_new_level", true}, {"give_level_reward", true}});
       },
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node rewards_dialog 300\n"
       "at 60 report {A}\n"
       "at 70 key back\n"
       "at 150 report {B}\n"
       "at 160 quit\n",
       "rewards_dialog", "", false},
      {"the daily challenge", [&] { save(home); },
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node button_challenge\n"
       "at 31 wait-node daily_challenge_dialog 300\n"
       "at 90 report {A}\n"
       "at 100 key back\n"
       "at 180 report {B}\n"
       "at 190 tap-node button_challenge\n"
       "at 191 wait-node daily_challenge_dialog 300\n"
       "at 250 report {C}\n"
       "at 260 key back\n"
       "at 340 quit\n",
       "daily_challenge_dialog"},
      {"too few coins for a food", [&] { save(kitchen, {{"coins", 0}, {"diamonds", 0}, {"level", 1}}); },
       "at 0 wait-scene home_kitchen 900\n"
       "at 20 tap-node button_shop\n"
       "at 50 tap-node shop_button_food\n"
       "at 60 wait-scene shop_food 300\n"
       "at 200 tap-node vege_6\n"
       "at 201 wait-node buy_more_dialog 300\n"
       "at 260 report {A}\n"
       "at 270 tap-node exit_button\n"
       "at 350 report {B}\n"
       "at 360 tap-node vege_6\n"
       "at 361 wait-node buy_more_dialog 300\n"
       "at 420 report {C}\n"
       "at 430 tap-node exit_button\n"
       "at 510 quit\n",
       "buy_more_dialog"},
      {"a food of a later level", [&] { save(kitchen, {{"coins", 0}, {"diamonds", 0}, {"level", 1}}); },
       "at 0 wait-scene home_kitchen 900\n"
       "at 20 tap-node button_shop\n"
       "at 50 tap-node shop_button_food\n"
       "at 60 wait-scene shop_food 300\n"
       "at 200 tap-node lock_fruit_14\n"
       "at 201 wait-node locked_dialog 300\n"
       "at 260 report {A}\n"
       "at 270 tap-node exit_button\n"
       "at 350 report {B}\n"
       "at 360 tap-node lock_fruit_14\n"
       "at 361 wait-node locked_dialog 300\n"
       "at 420 report {C}\n"
       "at 430 tap-node exit_button\n"
       "at 510 quit\n",
       "locked_dialog"},
      {"a game of a later level", [&] { save(kitchen, {{"diamonds", 0}}); },
       "at 0 wait-scene home_kitchen 900\n"
       "at 10 tap-node button_games\n"
       "at 20 wait-scene minigame_choose_menu 300\n"
       "at 40 tap-node scene_button_6\n"
       "at 41 wait-node locked_dialog 300\n"
       "at 100 report {A}\n"
       "at 110 tap-node exit_button\n"
       "at 190 report {B}\n"
       "at 200 tap-node scene_button_6\n"
       "at 201 wait-node locked_dialog 300\n"
       "at 260 report {C}\n"
       "at 270 tap-node exit_button\n"
       "at 350 quit\n",
       "locked_dialog"},
      {"a food for a video on the kitchen table", [&] {
         save(kitchen, {{"food", 20}, {"wc", 10}, {"health", 90}}, {{"show_video", true}});
         // The stream is a temporary, closed at the end of this statement, so the file is complete
         // before the game starts. It creates no folder: documents must exist by now.
         std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "rewarded", "video_ms": 100})";
       },
       "at 0 wait-scene home_kitchen 900\n"
       "at 30 tap 435 170\n"
       "at 200 tap 122 225\n"
       "at 201 wait-node reward_for_video_dialog 300\n"
       "at 260 report {A}\n"
       "at 270 tap-node exit_button\n"
       "at 350 report {B}\n"
       "at 360 tap 122 225\n"
       "at 361 wait-node reward_for_video_dialog 300\n"
       "at 420 report {C}\n"
       "at 430 tap-node video_tag\n"
       "at 600 quit\n",
       "reward_for_video_dialog"},
      {"leaving a spa treatment", [&] { save({{"tutorial_mode", false}, {"room", "home_zorarerar"}}); },
       std::string(e2e::kToSpaQuitQuestion) +
       "at 560 report {A}\n"
       "at 570 tap-node cancel_button\n"
       "at 650 report {B}\n"
       "at 660 tap-node exit_button\n"
       "at 661 wait-node want_to_exit_dialog 300\n"
       "at 720 report {C}\n"
       "at 730 tap-node confirm_button\n"
       "at 740 wait-scene spa_reception 300\n"
       "at 800 quit\n",
       "want_to_exit_dialog", "--seed 7"},
      {"a locked Christmas tree", [&] {
         // Has to be set before the save that follows.
         record_patch = {{"rooms", {{"livingroom", {{"bookshelf", 11}}}}}};  // the living room's tree
         save(home);
         // Emptied again because the patch outlives this lambda, and the language list's way after
         // it saves the same home without a tree.
         record_patch = Json::object();
       },
       "at 0 wait-scene home_livingroom 900\n"
       "at 20 tap-node christmas_tree\n"
       "at 21 wait-scene christmas_tree 300\n"
       "at 30 tap-node menu_item_tree_2\n"
       "at 31 wait-node tree_unlock_dialog 300\n"
       "at 90 report {A}\n"
       "at 100 tap-node exit_button\n"
       "at 180 report {B}\n"
       "at 190 tap-node menu_item_tree_2\n"
       "at 191 wait-node tree_unlock_dialog 300\n"
       "at 250 report {C}\n"
       "at 260 tap-node exit_button\n"
       "at 340 quit\n",
       "tree_unlock_dialog"},
      {"the settings' language list", [&] { save(home); },
       "at 0 wait-scene scene_settings 900\n"
       "at 30 tap-node button_language\n"
       "at 31 wait-node dropdown_dialog 300\n"
       "at 90 report {A}\n"
       "at 100 key back\n"
       "at 180 report {B}\n"
       "at 190 tap-node button_language\n"
       "at 191 wait-node dropdown_dialog 300\n"
       "at 250 report {C}\n"
       "at 260 key back\n"
       "at 340 quit\n",
       "dropdown_dialog", "--scene scene_settings"},
  };
  // Gathered over all the runs and checked once at the end, so one failure names each missing file
  // with every way that met it.
  std::map<std::string, std::set<std::string>> missing;  // file -> the ways that drew its placeholder
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    clear_home();
    // A first start has an empty function here, and calling that would throw.
    if (w.save) w.save();
    const e2e::Outcome r = play(with_reports(w.script, [&](const std::string& n) { return file(n); }), w.args);
    // A failed run ends the whole test here, before its reports are read; the checks below only
    // note a failure and let the next way run.
    ASSERT_EQ(r.status, 0) << r.tail();
    // Every way writes to the same report names, so they are read before the next run replaces
    // them.
    EXPECT_TRUE(e2e::node(e2e::read_json(file("A.json")), w.dialog).is_object()) << "open";
    // For a way that opens once, B and C may show another dialog or not be written at all, so they
    // are not read.
    if (w.twice) {
      EXPECT_TRUE(e2e::node(e2e::read_json(file("B.json")), w.dialog).is_null()) << "closed";
      EXPECT_TRUE(e2e::node(e2e::read_json(file("C.json")), w.dialog).is_object()) << "open again";
    }
    for (const std::string& f : e2e::missing_pictures(r.report)) missing[f].insert(w.what);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " pictures are missing:" << e2e::missing_list(missing);
}
