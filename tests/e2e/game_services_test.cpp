// Game services, cloud saves, the settings, achievements and title screens
// and launch links, played through the game binary as a player starts it.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/cooking_scripts.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

using e2e::step;

// How many events of that name the analytics journal holds.
int journal_count(const std::string& journal, const std::string& name) {
  std::ifstream in(journal);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const auto entry = e2e::Json::parse(line, nullptr, false);
    if (entry.is_object() && entry.value("name", "") == name) ++n;
  }
  return n;
}

std::string node_text(const e2e::Json& report, const std::string& name) {
  const e2e::Json n = e2e::node(report, name);
  return n.is_object() ? n.value("text", "") : "";
}

class GameServices : public e2e::Case {
 protected:
  std::string kept_assets;
  bool changed_assets = false, had_assets = false;

  // A copy of the assets whose build settings have `overrides` laid over
  // them, used as POMSI_ASSETS for the rest of the case.
  void use_build(const e2e::Json& overrides) {
    const char* old = std::getenv("POMSI_ASSETS");
    changed_assets = true;
    had_assets = old != nullptr;
    if (old) kept_assets = old;
    const std::filesystem::path from = old ? old : "assets";
    const std::filesystem::path to = home / "assets_copy";
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    e2e::Json s = e2e::read_json((to / "core/settings.json").string());
    for (auto& [k, v] : overrides.items()) s[k] = v;
    std::ofstream(to / "core/settings.json") << s.dump(1);
    setenv("POMSI_ASSETS", to.string().c_str(), 1);
  }
  void TearDown() override {
    if (changed_assets) {
      if (had_assets) setenv("POMSI_ASSETS", kept_assets.c_str(), 1);
      else unsetenv("POMSI_ASSETS");
    }
    e2e::Case::TearDown();
  }
  // The stand-in plugins' answers, in the documents folder.
  void plugins(const e2e::Json& config) {
    std::filesystem::create_directories(home / "documents");
    std::ofstream(home / "documents/game_services.json") << config.dump();
  }
};

TEST_F(GameServices, PlayOnTheTitleScreenOpensTheSavedRoom) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}});
  const std::string title = file("title.json");
  e2e::Outcome r = play("at 0 wait-scene scene_menu 900\n"
                        "at 10 report " + title + "\n"
                        "at 20 tap-node button_start\n"
                        "at 21 tap-node button_start\n"
                        "at 40 wait-scene home_kitchen 300\n"
                        "at 60 quit\n",
                        "--scene scene_menu");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json t = e2e::read_json(title);
  EXPECT_EQ(node_text(t, "version"), "1.165.w");
  EXPECT_TRUE(e2e::node(t, "button_more_games").is_object());
  EXPECT_EQ(r.report["scene"]["current"], "home_kitchen");
  EXPECT_EQ(r.report["scene"]["previous"], "scene_menu");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// From a room: music off, a slider drag (saved when it ends), another
// language chosen from the list, and the settings closed: one
// "language_changed". Opened and closed again, the screen works each time.
TEST_F(GameServices, TheSettingsChangeTheSessionAndTheLanguage) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  save_session({{"language_index", 1}, {"music", true}, {"sound", true}, {"music_volume", 0.5}, {"sound_volume", 1}});
  const std::string opened = file("opened.json"), dragging = file("dragging.json"), relisted = file("relisted.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 tap-node button_settings\n"
                        "at 40 wait-node settings_panel\n"
                        "at 60 report " + opened + "\n"
                        "at 70 tap-node switch_music\n"
                        "at 90 touch began node slider_sound\n"
                        "at 95 touch moved node slider_sound -40 0\n"
                        "at 100 report " + dragging + "\n"
                        "at 105 touch ended node slider_sound -40 0\n"
                        "at 120 tap-node button_language\n"
                        "at 160 tap-node language_row_2\n"
                        "at 200 wait-node settings_panel\n"
                        "at 230 report " + relisted + "\n"
                        "at 240 tap-node settings_close\n"
                        "at 300 tap-node button_settings\n"
                        "at 340 tap-node settings_close\n"
                        "at 400 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json o = e2e::read_json(opened);
  EXPECT_EQ(o["scene"]["overlay"], "scene_settings");
  EXPECT_EQ(node_text(o, "version_text"), "v.1.165.w");
  // The device's backup box holds only the button that explains the backup,
  // which only Google Play's backend does: this build's store shows none.
  EXPECT_TRUE(e2e::node(o, "box_cloud").is_null());
  EXPECT_TRUE(e2e::node(o, "box_sound").is_object());
  const e2e::Json d = e2e::read_json(dragging);
  EXPECT_LT(d["session"]["sound_volume"].get<double>(), 1);
  const e2e::Json session = e2e::read_json(file("documents/session.dat"));
  EXPECT_EQ(session["music"], false);
  EXPECT_LT(session["sound_volume"].get<double>(), 1) << "saved when the drag ended";
  EXPECT_EQ(session["language_index"], 2);
  EXPECT_EQ(e2e::read_json(relisted)["scene"]["overlay"], "scene_settings") << "reopened after the list";
  EXPECT_EQ(journal_count(file("documents/analytics.jsonl"), "language_changed"), 1);
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The desktop keeps its achievements on the device: bread baked in the
// kitchen counts one step, which the achievements screen of the minigame
// menu shows.
TEST_F(GameServices, BreadBakedShowsOneStepOnTheAchievementsScreen) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"food", 20}, {"wc", 50}, {"health", 90}});
  const std::string list = file("list.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap 300 100\n"
                        "at 60 drag 275 110 240 256 12\n" +
                        e2e::bread_steps(180) +
                        "at 1680 drag 240 241 45 210 15\n"
                        "at 1760 tap-node button_games\n"
                        "at 1780 wait-scene minigame_choose_menu 300\n"
                        "at 1840 tap-node button_achievements\n"
                        "at 1880 wait-node achievements_list 300\n"
                        "at 1920 report " + list + "\n"
                        "at 1930 tap-node achievements_close\n"
                        "at 1990 tap-node button_achievements\n"
                        "at 2030 tap-node achievements_close\n"
                        "at 2090 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json l = e2e::read_json(list);
  EXPECT_EQ(l["scene"]["overlay"], "scene_achievements");
  const e2e::Json rec = saved_game();
  EXPECT_EQ(rec["game"]["achievement_bread_boss"], 1);
  // The bread row's bar.
  bool one_step = false;
  for (const auto& n : l["nodes"])
    if (n.value("name", "") == "progress_text" && n.value("text", "") == "1 / 10") one_step = true;
  EXPECT_TRUE(one_step);
  EXPECT_EQ(node_text(l, "achievements_count"), "0/16 Achievements completed");
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Started by name, the settings open over the saved room and the
// achievements over the games menu; each closes to what is under it and
// opens again the way a player opens it.
TEST_F(GameServices, TheScreensStartedByNameCloseToWhatIsUnderThemAndOpenAgain) {
  struct Case {
    const char* scene;
    const char* under;
    const char* shown;  // a node of the open screen
    const char* close;
    std::string back_in;  // the player's way back in, from frame 100
  };
  const Case cases[] = {
      {"scene_settings", "home_kitchen", "settings_panel", "settings_close", "at 100 tap-node button_settings\n"},
      // The games menu built before the game services had started has no
      // achievements button: through the room and into the menu again.
      {"scene_achievements", "minigame_choose_menu", "achievements_list", "achievements_close",
       "at 100 tap-node menu_home_button\n"
       "at 101 wait-scene home_kitchen 300\n"
       "at 120 tap-node button_games\n"
       "at 121 wait-scene minigame_choose_menu 300\n"
       "at 160 tap-node button_achievements\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}});
    const std::string opened = file("opened.json"), closed = file("closed.json"), again = file("again.json");
    e2e::Outcome r = play(std::string("at 0 wait-scene ") + c.under + " 900\n" +
                              "at 1 wait-node " + c.shown + " 300\n"
                              "at 20 report " + opened + "\n"
                              "at 30 tap-node " + c.close + "\n"
                              "at 90 report " + closed + "\n" +
                              c.back_in +
                              "at 200 wait-node " + c.shown + " 300\n"
                              "at 220 report " + again + "\n"
                              "at 230 tap-node " + c.close + "\n"
                              "at 290 quit\n",
                          std::string("--scene ") + c.scene);
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::read_json(opened)["scene"]["current"], c.under);
    EXPECT_EQ(e2e::read_json(opened)["scene"]["overlay"], c.scene);
    EXPECT_EQ(e2e::read_json(closed)["scene"]["overlay"], "");
    EXPECT_EQ(e2e::read_json(again)["scene"]["overlay"], c.scene);
    EXPECT_EQ(r.report["scene"]["overlay"], "");
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
}

// A cold start with the game's own scheme opens the link's scene and shop;
// another scheme is ignored and the saved room opens.
TEST_F(GameServices, ALaunchLinkNeedsTheGamesOwnScheme) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome own = play("at 0 wait-scene home_kitchen 900\n"
                          "at 60 quit\n",
                          "--url 'pomsi://open?scene=kitchen&action=shop&kind=food'");
  ASSERT_EQ(own.status, 0) << own.tail();
  EXPECT_EQ(own.report["scene"]["current"], "home_kitchen");
  EXPECT_EQ(own.report["scene"]["overlay"], "shop_food");
  EXPECT_EQ(saved_game()["game"]["room"], "home_kitchen");

  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome other = play("at 0 wait-scene home_livingroom 900\n"
                            "at 60 quit\n",
                            "--url 'other://open?scene=kitchen&action=shop&kind=food'");
  ASSERT_EQ(other.status, 0) << other.tail();
  EXPECT_EQ(other.report["scene"]["current"], "home_livingroom");
  EXPECT_EQ(other.report["scene"]["overlay"], "");
  EXPECT_EQ(saved_game()["game"]["room"], "home_livingroom");
  EXPECT_FALSE(e2e::log_lines(other.report, "without the game's own scheme").empty());
}

// A warm start: the running game opened with a link to the kitchen's food
// shop (during the tutorial a link changes no scene: launch_links_test).
TEST_F(GameServices, AnOpenedLinkOpensItsSceneAndShop) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 open-url pomsi://open?scene=kitchen&action=shop&kind=food\n"
                        "at 40 wait-scene home_kitchen 300\n"
                        "at 100 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["overlay"], "shop_food");
}

// A Google Play build: sign in from the settings, save (no save yet: saved
// at once), level up (the reward dialog saves silently), save again (the
// question names both levels), load it back and confirm: the game restarts
// and holds the saved level.
TEST_F(GameServices, ACloudSaveIsMadeAskedAboutAndLoadedBack) {
  use_build({{"targetPlatform", "play"}, {"is_gpgs_platform", true}, {"game_services_enabled", true},
             {"local_game_services", false}});
  plugins({{"gpgs", {{"sign_in", "success"}}}});
  // Signed out: the player signs in from the settings.
  save_session({{"gpgs", false}, {"language_index", 1}});
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"food", 20}, {"wc", 50}, {"health", 90}, {"level", 2}, {"progress", 99}});
  const std::string signed_in = file("signed.json"), saved = file("saved.json"), levelled = file("levelled.json"),
                    question = file("question.json"), load_question = file("load_question.json"),
                    loaded = file("loaded.json");
  auto press = [](int at, const char* node) {
    return step(at, std::string("touch began node ") + node) + step(at + 1, std::string("touch ended node ") + node);
  };
  std::string script = "at 0 wait-scene home_kitchen 900\n"
                       "at 20 tap-node button_settings\n"
                       "at 40 wait-node settings_panel\n"
                       "at 70 tap-node switch_google_play\n"
                       "at 90 report " + signed_in + "\n" +
                       press(100, "button_cloud_save") +
                       "at 110 wait-node native_alert 120\n"
                       "at 115 report " + saved + "\n"
                       "at 120 tap-node native_alert_button_1\n"
                       "at 140 tap-node settings_close\n"
                       "at 200 tap 435 170\n"
                       "at 240 drag 155 247 255 215 20\n"
                       "at 300 wait-node exit_button 600\n"
                       "at 330 report " + levelled + "\n"
                       "at 340 tap-node exit_button\n"
                       "at 400 tap-node button_settings\n"
                       "at 420 wait-node settings_panel\n" +
                       press(450, "button_cloud_save") +
                       "at 460 wait-node native_alert 120\n"
                       "at 465 report " + question + "\n"
                       "at 470 tap-node native_alert_button_2\n"
                       "at 490 wait-node native_alert 120\n"
                       "at 495 tap-node native_alert_button_1\n" +
                       press(520, "button_cloud_load") +
                       "at 530 wait-node native_alert 120\n"
                       "at 535 report " + load_question + "\n"
                       "at 540 tap-node native_alert_button_2\n"
                       "at 560 wait-node native_alert 300\n"
                       "at 565 report " + loaded + "\n"
                       "at 570 tap-node native_alert_button_1\n"
                       "at 600 wait-scene home_kitchen 600\n"
                       "at 660 quit\n";
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json si = e2e::read_json(signed_in);
  EXPECT_EQ(si["session"]["gpgs"], true);
  EXPECT_EQ(node_text(e2e::read_json(saved), "native_alert_message"), "The game has been saved.");
  const e2e::Json lv = e2e::read_json(levelled);
  EXPECT_EQ(lv["record"]["stats"]["level"], 3);
  const std::string asked = node_text(e2e::read_json(question), "native_alert_message");
  EXPECT_NE(asked.find("Saved level: 3"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Current level: 3"), std::string::npos) << asked;
  const std::string want = node_text(e2e::read_json(load_question), "native_alert_message");
  EXPECT_NE(want.find("Level: 3"), std::string::npos) << want;
  EXPECT_EQ(node_text(e2e::read_json(loaded), "native_alert_message"), "The game has been loaded.");
  EXPECT_EQ(r.report["scene"]["previous"], "scene_restart");
  EXPECT_EQ(saved_game()["stats"]["level"], 3);
  EXPECT_TRUE(std::filesystem::exists(file("documents/pomsi_save"))) << "the loaded copy";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
