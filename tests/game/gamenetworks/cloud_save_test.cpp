// Cloud save and load through the facade: the automatic save's level guard,
// the save on request with its question, the load with its question, the
// import, and what a failed or malformed snapshot shows.
#include "gamenetworks_fixture.hpp"

namespace {

// Drives the facade against the plugins' stored data. The helpers write snapshots straight into
// the plugin, so no level guard or question applies to the setup, and read them back the same way.
class CloudSave : public GameServicesTest {
 protected:
  void SetUp() override {
    GameServicesTest::SetUp();
    globals().curr_lang = Json::object();
    // Each text is its own key, so an expected alert can be read as a list of keys. Keys
    // containing "level" or "date" get a trailing space because a value follows them: "gs_level "
    // and 8 give "gs_level 8".
    for (const char* k : {"gs_load_game", "gs_load_game_want", "gs_level", "gs_date_saved", "gs_cancel", "gs_confirm",
                          "gs_load_success", "gs_error", "gs_load_fail", "gs_save_game", "gs_save_success",
                          "gs_save_fail", "gs_overwrite", "gs_level_saved", "gs_level_current", "gs_icloud_warning",
                          "intf_video_check"})
      globals().curr_lang[k] = {{"text", std::string(k) + (std::string(k).find("level") != std::string::npos ||
                                                                   std::string(k).find("date") != std::string::npos
                                                               ? " "
                                                               : "")}};
    restarts = 0;
  }
  int restarts = 0;

  // The Apple store's cloud, signed in, with saves under "pomsi_save".
  void start_icloud() {
    // The account status and the session flag are both in place before load(); no sign-in call
    // follows.
    settings::load({{"targetPlatform", "itunes"}, {"snapshot_file_name", "pomsi_save"}});
    plugins::cloud_records().config.account_status = "ok";
    globals().session["icloud_connected"] = true;
    lib_gamenetworks::load();
    h->advance(150);
  }

  void start_play() {
    start(play_settings());
    sign_in();
    ASSERT_TRUE(lib_gamenetworks::is_connected());
    // The scene's factory counts its own runs, which shows whether a load restarted the game.
    platform::scene::register_scene("scene_restart", [this] {
      ++restarts;
      return std::make_shared<platform::scene::Scene>();
    });
  }
  void cloud(int level) {
    plugins::gpgs().config.snapshots["pomsi_save"] = {{"contents", export_of(level)}, {"description", ""}};
  }
  void cloud_text(const std::string& contents) {
    plugins::gpgs().config.snapshots["pomsi_save"] = {{"contents", contents}, {"description", ""}};
  }
  // Gives an empty string when there is no snapshot.
  std::string cloud_contents() {
    return plugins::gpgs().config.snapshots.value("pomsi_save", Json::object()).value("contents", "");
  }
  void level(int n) { lib_stats::set_stats_data("level", n, true); }
  // Expects the text of a valid export; anything else throws.
  static int level_of(const std::string& text) { return Json::parse(text)["metadata"]["level"].get<int>(); }
};

TEST_F(CloudSave, TheAutomaticSaveReplacesOnlyASaveOfTheSameOrALowerLevel) {
  start_play();
  for (int current : {10, 12, 13}) {
    // Put back to 12 in every round, so the rounds do not depend on each other. At level 10 the
    // cloud keeps 12; at 13 it becomes 13.
    cloud(12);
    level(current);
    lib_gamenetworks::auto_save_game();
    EXPECT_EQ(level_of(cloud_contents()), current < 12 ? 12 : current) << current;
    EXPECT_FALSE(alert()) << current;
  }
  // Not connected, or on the device: nothing at all.
  const int opens = plugins::gpgs().count("snapshots_open"), saves = plugins::gpgs().count("snapshots_save");
  lib_gamenetworks::signout();
  lib_gamenetworks::auto_save_game();
  // After signing out the snapshot is not even opened, so the level comparison is never reached.
  EXPECT_EQ(plugins::gpgs().count("snapshots_open"), opens);
  EXPECT_EQ(plugins::gpgs().count("snapshots_save"), saves);
}

TEST_F(CloudSave, ASaveOnRequestAsksWithBothLevelsAndCancelKeepsTheCloudSave) {
  start_play();
  cloud(7);
  level(3);
  // Despite its name this is the save on request: it opens the cloud save first, so that the
  // question can show both levels.
  lib_gamenetworks::check_load_game("pomsi_save");
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title, "gs_save_game");
  EXPECT_EQ(alert()->message,
            "gs_overwrite\n\ngs_level_saved 7\ngs_date_saved 1/2/2026 10:00\n\ngs_level_current 3");
  EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"gs_cancel", "gs_confirm"}));
  // Button 1 is cancel and 2 is confirm. Confirming writes level 3 over level 7, since the
  // player's answer replaces the level guard.
  answer_alert(1);
  EXPECT_EQ(level_of(cloud_contents()), 7);
  lib_gamenetworks::check_load_game("pomsi_save");
  answer_alert(2);
  EXPECT_EQ(level_of(cloud_contents()), 3);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "gs_save_success");
}

TEST_F(CloudSave, OnlyAMissingSaveSavesWithoutAQuestion) {
  start_play();
  level(4);
  lib_gamenetworks::check_load_game("pomsi_save");
  EXPECT_EQ(level_of(cloud_contents()), 4);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "gs_save_success");
  // Closes the success alert, so that the alert checked below belongs to the failed attempt.
  answer_alert(1);
  // The save could not be looked at: nothing is written over it.
  cloud(9);
  plugins::gpgs().config.network_failure = "NETWORK_ERROR";
  lib_gamenetworks::check_load_game("pomsi_save");
  EXPECT_EQ(level_of(cloud_contents()), 9);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title, "gs_error");
  EXPECT_EQ(alert()->message, "gs_save_fail");
  // The waiting indicator has to go on the failure path too.
  EXPECT_FALSE(platform::native::activity_indicator_shown());
}

TEST_F(CloudSave, ALoadAsksImportsRestartsAndAnswersTheCallbackAfterTheLastAlert) {
  start_play();
  cloud(8);
  level(2);
  std::vector<bool> got;
  // The last argument makes the load silent. That hides a failure, but a save that is found still
  // leads to the question.
  lib_gamenetworks::load_game("pomsi_save", [&](bool ok) { got.push_back(ok); }, true);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title, "gs_load_game");
  EXPECT_EQ(alert()->message, "gs_load_game_want\ngs_level 8\ngs_date_saved 1/2/2026 10:00");
  answer_alert(1);
  // Cancelling answers the callback with false straight away and imports nothing, so the local
  // level stays 2.
  EXPECT_EQ(got, std::vector<bool>{false});
  EXPECT_EQ(lib_stats::level(true), 2);

  lib_gamenetworks::load_game("pomsi_save", [&](bool ok) { got.push_back(ok); }, true);
  answer_alert(2);
  h->advance(100);
  EXPECT_EQ(restarts, 1);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "gs_load_success");
  // Still just the answer from the cancelled load: the callback waits until the success alert has
  // been closed.
  EXPECT_EQ(got.size(), 1u);
  answer_alert(1);
  EXPECT_EQ(got, (std::vector<bool>{false, true}));
  EXPECT_TRUE(utils::fileExists("pomsi_save")) << "the loaded copy";
}

TEST_F(CloudSave, ASilentLoadThatFindsNothingStaysQuiet) {
  start_play();
  std::vector<bool> got;
  lib_gamenetworks::load_game("pomsi_save", [&](bool ok) { got.push_back(ok); }, true);
  // With no snapshot and no alert to wait for, the callback has answered by the time load_game()
  // returns.
  EXPECT_EQ(got, std::vector<bool>{false});
  EXPECT_FALSE(alert());
  // Not silent: the failure alert, then the callback.
  lib_gamenetworks::load_game("pomsi_save", [&](bool ok) { got.push_back(ok); });
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "gs_load_fail");
  answer_alert(1);
  EXPECT_EQ(got, (std::vector<bool>{false, false}));
}

TEST_F(CloudSave, AMalformedSnapshotIsAFailedLoadAndNothingIsImported) {
  // Starts as a valid export. The copies below each break one thing, so a refusal can be traced to
  // that one field.
  Json not_export = Json::parse(export_of(5));
  const Json level_x = [&] {
    Json e = not_export;
    e["metadata"]["level"] = "x";
    return e;
  }();
  const Json no_meta = [&] {
    Json e = not_export;
    e.erase("metadata");
    return e;
  }();
  // In order: text that does not parse, an export without metadata, a level that is text, and
  // valid JSON that is not an object.
  const std::string cases[] = {"not json {", no_meta.dump(), level_x.dump(), "[1, 2]"};
  start_play();
  level(2);
  for (const auto& contents : cases) {
    cloud_text(contents);
    std::vector<bool> got;
    lib_gamenetworks::load_game("pomsi_save", [&](bool ok) { got.push_back(ok); });
    ASSERT_TRUE(alert()) << contents;
    EXPECT_EQ(alert()->title, "gs_error") << contents;
    EXPECT_EQ(alert()->message, "gs_load_fail") << contents;
    answer_alert(1);
    EXPECT_EQ(got, std::vector<bool>{false});
    // The checks come before any import, so the level is unchanged and no restart follows.
    EXPECT_EQ(lib_stats::level(true), 2);
    EXPECT_EQ(restarts, 0);
  }
  EXPECT_TRUE(platform::log::contains("cloud load refused"));
}

TEST_F(CloudSave, AnAppleStoreSaveFailingOnTheNetworkAddsTheNetworkLine) {
  start_icloud();
  ASSERT_TRUE(lib_gamenetworks::is_connected());
  plugins::cloud_records().config.fetch_error = lib_icloud::ERROR_CODE_NETWORK_UNAVAILABLE;
  lib_gamenetworks::check_load_game("pomsi_save");
  ASSERT_TRUE(alert());
  // The network failure adds a second line to the alert; the Google Play failure shows the first
  // line alone.
  EXPECT_EQ(alert()->message, "gs_save_fail\nintf_video_check");
  answer_alert(1);
  // With no record yet the save goes ahead.
  plugins::cloud_records().config.fetch_error = 0;
  lib_gamenetworks::check_load_game("pomsi_save");
  EXPECT_EQ(alert()->message, "gs_save_success");
  answer_alert(1);
  lib_gamenetworks::show_cloud_warning();
  // The title is fixed, while the message comes from the language table.
  EXPECT_EQ(alert()->title, "iCloud");
  EXPECT_EQ(alert()->message, "gs_icloud_warning");
}

// A record that holds no save (its contents field is missing) has nothing to
// lose: a save on request writes over it without a question.
TEST_F(CloudSave, ASaveOnRequestWritesOverARecordThatHoldsNoSave) {
  start_icloud();
  ASSERT_TRUE(lib_gamenetworks::is_connected());
  plugins::cloud_records().config.records["pomsi_save"] = {
      {"recordName", "pomsi_save"}, {"fields", {{"description", {{"type", "string"}, {"string", ""}}}}}};
  level(5);
  lib_gamenetworks::check_load_game("pomsi_save");
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "gs_save_success");
  const Json& fields = plugins::cloud_records().config.records["pomsi_save"]["fields"];
  // This must come before the read below: fields is const, and indexing a const JSON object with a
  // missing key is undefined.
  ASSERT_TRUE(fields.contains("contents")) << fields.dump();
  EXPECT_EQ(level_of(fields["contents"].value("string", "")), 5);
}

}  // namespace
