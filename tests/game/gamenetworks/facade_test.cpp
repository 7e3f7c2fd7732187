// The game-services facade: backend choice, the increment guard, answers
// turned into progress and completion, the retry buffer and sign-in.
#include <fstream>

#include "gamenetworks_fixture.hpp"

namespace {

using lib_gamenetworks::increment_achievement;

TEST_F(GameServicesTest, TheBuildSettingsChooseTheBackend) {
  struct Case {
    Json build;
    std::string backend;
  };
  // The first row sets both switches and shows that local_game_services wins over
  // is_gpgs_platform. A platform with no backend gives an empty name.
  const Case cases[] = {
      {{{"targetPlatform", "play"}, {"is_gpgs_platform", true}, {"local_game_services", true}}, "lib_gpgs_local"},
      {{{"targetPlatform", "play"}, {"is_gpgs_platform", true}}, "lib_gpgs_v3"},
      {{{"targetPlatform", "itunes"}}, "lib_icloud"},
      {{{"targetPlatform", "windows"}}, ""},
  };
  for (const auto& c : cases) {
    reset_modules();
    settings::load(c.build);
    lib_gamenetworks::load();
    EXPECT_EQ(lib_gamenetworks::backend_name(), c.backend) << c.build.dump();
  }
  // Without a backend every operation only logs.
  increment_achievement("achievement_bread_boss", 1);
  lib_gamenetworks::user_signin();
  EXPECT_TRUE(plugins::gpgs().calls().empty());
  EXPECT_FALSE(lib_gamenetworks::is_connected());
}

TEST_F(GameServicesTest, AnIncrementIsSentOnlyForPositiveStepsKnownIdsAndBelowTheGuard) {
  start(play_settings());
  sign_in();
  ASSERT_TRUE(lib_gamenetworks::is_connected());
  struct Case {
    const char* id;
    // Held as JSON so that a row can pass text instead of a number.
    Json steps;
    double progress;  // local steps before
    bool sent;
  };
  const Case cases[] = {
      {"achievement_bread_boss", 0, 0, false},
      {"achievement_bread_boss", -2, 0, false},
      {"achievement_bread_boss", "3", 0, false},  // not a number
      {"achievement_unknown", 1, 0, false},
      {"achievement_no_store_id", 1, 0, false},
      {"achievement_bread_boss", 1, 11, true},   // 11 is not more than 1.1 x 10
      {"achievement_bread_boss", 1, 12, false},  // past the guard
      {"achievement_bread_boss", 2, 3, true},
  };
  for (const auto& c : cases) {
    // Set in every row, because the answer to a sent increment changes the local progress.
    lib_stats::set_game_data(c.id, c.progress, true);
    // The plugin's count grows over the whole table, so each row compares the difference.
    const int before = plugins::gpgs().count("achievements_increment");
    increment_achievement(c.id, c.steps);
    EXPECT_EQ(plugins::gpgs().count("achievements_increment") - before, c.sent ? 1 : 0) << c.id << " " << c.steps;
  }
  // The last row sent this: the game's own achievement name has been turned into the store's id.
  EXPECT_EQ(plugins::gpgs().last("achievements_increment"), Json({{"achievement_id", "CgkI_bread"}, {"steps", 2}}));
  // The local progress moves with the answer: 3 + 2.
  EXPECT_EQ(progress("achievement_bread_boss"), 5);
}

TEST_F(GameServicesTest, SevenAndFiveCompleteOnceWithTheRewardQueueAndOneTypedEvent) {
  int popups_asked = 0;
  game_services::hooks().check_show_achievement = [&] { ++popups_asked; };
  h->record("analytics_event");
  start(play_settings());
  sign_in();
  // 7 and 5 make 12, but the stored progress stops at the maximum of 10, and reaching it marks the
  // achievement as completed.
  lib_stats::set_game_data("achievement_bread_boss", 7, true);
  increment_achievement("achievement_bread_boss", 5);
  EXPECT_EQ(progress("achievement_bread_boss"), 10);
  EXPECT_EQ(lib_stats::get_game_data("achievement_bread_boss_completed", true), true);
  EXPECT_EQ(globals().session["achievements_completed"], Json::array({"achievement_bread_boss"}));
  EXPECT_EQ(popups_asked, 1);
  // At max_steps already: the answer writes nothing and completes nothing again.
  increment_achievement("achievement_bread_boss", 1);
  // A progress of 10 is still below the guard of 11, so the guard does not stop this call; the cap
  // and the completed state are what keep it from counting twice.
  EXPECT_EQ(progress("achievement_bread_boss"), 10);
  EXPECT_EQ(globals().session["achievements_completed"].size(), 1u);
  std::vector<Json> unlocks;
  for (const auto& e : h->events("analytics_event"))
    if (e.value("log_name", "") == "unlock_achievement") unlocks.push_back(e["log_params"]);
  ASSERT_EQ(unlocks.size(), 1u);
  // Event parameters carry their kind beside the value.
  EXPECT_EQ(unlocks[0]["achievement_id"], Json({{"value", "CgkI_bread"}, {"kind", "string"}}));
}

TEST_F(GameServicesTest, FailedCallsMergeInTheBufferFile) {
  start(play_settings());  // never signed in: every call fails at once
  increment_achievement("achievement_bread_boss", 3);
  increment_achievement("achievement_bread_boss", 2);
  lib_gamenetworks::submit_score("minigame_2048", 120);
  lib_gamenetworks::submit_score("minigame_2048", 80);
  lib_gamenetworks::unlock_achievement("achievement_clean_hands");
  auto file = utils::loadTable(lib_gamenetworks::kLocalBuffer);
  ASSERT_TRUE(file);
  // Buffered increments add up: 3 and 2 become one entry of 5.
  EXPECT_EQ((*file)["achievement"]["achievement_bread_boss"], Json({{"action", "increment"}, {"value", 5}}));
  // Scores do not add up; the higher one stays, so 80 after 120 changes nothing.
  EXPECT_EQ((*file)["leaderboard"]["minigame_2048"], Json({{"action", "submit_score"}, {"value", 120}}));
  // An unlock has no amount, so its entry has no value.
  EXPECT_EQ((*file)["achievement"]["achievement_clean_hands"], Json({{"action", "unlock"}}));
  EXPECT_FALSE(lib_gamenetworks::is_initialized());
  // Local progress moves on a successful answer, so a buffered increment has not counted yet.
  EXPECT_EQ(progress("achievement_bread_boss"), 0);
}

// An unlock or an event whose entry has no id for this store is dropped here:
// it would otherwise wait in the buffer and be sent again after every sign-in.
TEST_F(GameServicesTest, CallsWithoutAStoreIdAreDroppedNotBuffered) {
  Json build = play_settings();
  // The entry is known but has an id for another store only, which is the case to be dropped.
  build["events"]["event_spend_coins"] = {{"itunes", "spend"}};
  start(build);  // not signed in: anything handed on fails and is buffered
  lib_gamenetworks::unlock_achievement("achievement_no_store_id");
  lib_gamenetworks::submit_event("event_spend_coins", 4);
  // No answer at all, not even a failed one: the call is dropped before it reaches the backend.
  EXPECT_EQ(count("unlock_achievement"), 0);
  EXPECT_EQ(count("submit_event"), 0);
  EXPECT_FALSE(utils::fileExists(lib_gamenetworks::kLocalBuffer));
  EXPECT_TRUE(lib_gamenetworks::local_buffer().empty());
}

TEST_F(GameServicesTest, ASilentSignInFlushesTheBufferThenFetchesTheAchievements) {
  start(play_settings());
  // Fails because nobody is signed in, and so waits in the buffer with 4 steps.
  increment_achievement("achievement_bread_boss", 4);
  plugins::gpgs().config.sign_in = "success";
  plugins::gpgs().config.achievements = Json::array({{{"id", "CgkI_bread"}, {"currentSteps", 4}}});
  lib_gamenetworks::signin();
  EXPECT_TRUE(lib_gamenetworks::is_initialized());
  EXPECT_EQ(plugins::gpgs().last("achievements_increment")["steps"], 4);
  // A flushed buffer leaves an empty object in the file; the file itself is not removed.
  EXPECT_EQ(*utils::loadTable(lib_gamenetworks::kLocalBuffer), Json::object());
  // The fetch came after the flush.
  const auto& calls = plugins::gpgs().calls();
  // Finds the position of the first call of an operation, so that two operations can be compared
  // by order.
  auto at = [&](const char* op) {
    return std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.op == op; }) - calls.begin();
  };
  EXPECT_LT(at("achievements_increment"), at("achievements_load"));
  // The fetched 4 replaces the local 4 that the flush produced; adding them would give 8.
  EXPECT_EQ(progress("achievement_bread_boss"), 4);
}

TEST_F(GameServicesTest, ASignInWithACallbackAnswersItAndLeavesTheFetchToTheCaller) {
  start(play_settings());
  std::vector<bool> got;
  plugins::gpgs().config.sign_in = "success";
  lib_gamenetworks::user_signin([&](bool ok) { got.push_back(ok); });
  EXPECT_EQ(got, std::vector<bool>{true});
  EXPECT_EQ(plugins::gpgs().count("achievements_load"), 0);
}

TEST_F(GameServicesTest, AFailedSignInTurnsGpgsOffAndTellsTheOverlayFirst) {
  namespace scene = platform::scene;
  std::vector<std::string> told;
  auto make = [&](const std::string& name) {
    // The name is captured by value because the factory and its function run after make() has
    // returned.
    scene::register_scene(name, [&told, name] {
      auto s = std::make_shared<scene::Scene>();
      s->functions["signin_cancelled"] = [&told, name](const Json&) {
        told.push_back(name);
        return Json();
      };
      return s;
    });
  };
  make("home_livingroom");
  make("scene_settings");
  // The scene goes first and the overlay on top, each with time to finish, so both are there when
  // the sign-in fails.
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_settings");
  h->advance(100);
  start(play_settings());
  globals().session["gpgs"] = true;
  std::vector<bool> got;
  plugins::gpgs().config.sign_in = "cancel";
  lib_gamenetworks::user_signin([&](bool ok) { got.push_back(ok); });
  // Just the overlay is told, although the scene beneath it has the same function.
  EXPECT_EQ(told, std::vector<std::string>{"scene_settings"});
  EXPECT_EQ(got, std::vector<bool>{false});
  EXPECT_EQ(globals().session["gpgs"], false);
  scene::hide_overlay();
  h->advance(100);
  lib_gamenetworks::user_signin();
  // With the overlay gone, the scene itself is told.
  EXPECT_EQ(told.back(), "home_livingroom");
}

TEST_F(GameServicesTest, TheBackendsStartSignsInSilentlyWhileTheSessionWantsIt) {
  globals().session["gpgs"] = true;
  plugins::gpgs().config.sign_in = "success";
  start(play_settings());
  // Nothing in this test signs in, so the recorded call came from the backend's start, and it is
  // silent.
  EXPECT_EQ(plugins::gpgs().last("sign_in"), Json({{"silent", true}}));
  EXPECT_TRUE(lib_gamenetworks::is_initialized());
}

TEST_F(GameServicesTest, FetchedStepsReplaceTheLocalProgressEvenWhenLower) {
  start(play_settings());
  lib_stats::set_game_data("achievement_bread_boss", 8, true);
  lib_stats::set_game_data("achievement_clean_hands", 1, true);
  // The bread drops from 8 to 2, the hands rise from 1 to 3 and are thereby completed, and the id
  // that belongs to no achievement is passed over.
  lib_gamenetworks::set_local_achievement(R"({"CgkI_bread": 2, "CgkI_hands": 3, "CgkI_other": 9})");
  EXPECT_EQ(progress("achievement_bread_boss"), 2);
  EXPECT_EQ(progress("achievement_clean_hands"), 3);
  EXPECT_EQ(lib_stats::get_game_data("achievement_clean_hands_completed", true), true);
  // Text that does not parse leaves the progress as it was.
  lib_gamenetworks::set_local_achievement("not json");
  EXPECT_EQ(progress("achievement_bread_boss"), 2);
}

TEST_F(GameServicesTest, ScoresBelowOneSendNothingAndUnknownBoardsAnswerFalse) {
  start(play_settings());
  sign_in();
  // True here does not mean that something was sent: a score of 0 or null counts as handled. False
  // is for a board that is not known.
  EXPECT_TRUE(lib_gamenetworks::submit_score("minigame_2048", 0));
  EXPECT_TRUE(lib_gamenetworks::submit_score("minigame_2048", Json()));
  EXPECT_EQ(plugins::gpgs().count("leaderboards_submit"), 0);
  EXPECT_FALSE(lib_gamenetworks::submit_score("minigame_golf", 30));
  EXPECT_TRUE(lib_gamenetworks::submit_score("minigame_2048", 30));
  EXPECT_EQ(plugins::gpgs().last("leaderboards_submit"), Json({{"leaderboard_id", "CgkI_2048"}, {"score", 30}}));
}

TEST_F(GameServicesTest, OnTheDeviceAnIncrementCountsAtOnceAndNothingIsBuffered) {
  start(play_settings(true));
  ASSERT_EQ(lib_gamenetworks::backend_name(), "lib_gpgs_local");
  increment_achievement("achievement_clean_hands", 3);
  // No sign-in came before this: the on-device backend answers at once, and that answer moves the
  // progress.
  EXPECT_EQ(progress("achievement_clean_hands"), 3);
  EXPECT_EQ(count("increment_achievement", "true"), 1);
  EXPECT_FALSE(utils::fileExists(lib_gamenetworks::kLocalBuffer));
  EXPECT_TRUE(lib_gamenetworks::is_connected());
}

TEST_F(GameServicesTest, ABrokenBufferFileReadsAsEmptyAndTextValuesCountFromZero) {
  const auto docs = platform::fs::root(platform::fs::Folder::Documents);
  std::filesystem::create_directories(docs);
  // The first text breaks off in the middle and reads as an empty buffer; the second parses, but
  // its value is text and counts as 0. Either way, adding 2 gives 2.
  for (const std::string& bytes : {std::string(R"({"achievement": {"achievement_bread_boss": {"action": "incr)"),
                                  std::string(R"({"achievement": {"achievement_bread_boss": {"action": "increment", "value": "lots"}}})")}) {
    reset_modules();
    lib_stats::store().data = lib_stats::new_record();
    // Written after the reset and before the start, so the facade meets a broken file from an
    // earlier run. The temporary stream closes the file at the end of the statement.
    std::ofstream(docs / lib_gamenetworks::kLocalBuffer) << bytes;
    start(play_settings());
    increment_achievement("achievement_bread_boss", 2);  // fails: not signed in
    auto file = utils::loadTable(lib_gamenetworks::kLocalBuffer);
    ASSERT_TRUE(file) << bytes;
    EXPECT_EQ((*file)["achievement"]["achievement_bread_boss"]["value"], 2) << bytes;
    // Signing in sends what is there and drops what cannot be sent.
    sign_in();
    EXPECT_EQ(plugins::gpgs().last("achievements_increment")["steps"], 2);
  }
  EXPECT_TRUE(platform::log::contains("not a number"));
}

TEST_F(GameServicesTest, AnAchievementWithoutMaxStepsIsLeftOutWithALine) {
  Json build = play_settings();
  // The entry has a store id, so the missing max_steps is the one reason to leave it out.
  build["achievements"]["achievement_broken"] = {{"play", "CgkI_broken"}};
  start(build);
  sign_in();
  increment_achievement("achievement_broken", 1);
  EXPECT_EQ(plugins::gpgs().count("achievements_increment"), 0);
  EXPECT_TRUE(platform::log::contains("achievement_broken has no max_steps"));
}

}  // namespace
