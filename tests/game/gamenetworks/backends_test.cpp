// The four game-services backends and the iCloud store, each against its
// stand-in plugin: the start, sign-in, the silent level guard, missing
// snapshots and failures.
#include <filesystem>
#include <fstream>
#include <functional>

#include "gamenetworks_fixture.hpp"

namespace {

namespace gs = game_services;

class Backends : public GameServicesTest {
 protected:
  // Looks the module up on each call, so no reference is held across reset_modules().
  lib_gpgs_v3::Module& v3() { return lib_gpgs_v3::module(); }
  // The order matters: settings come before load(), the 150 ms let the start at 100 ms happen, and
  // the login comes last because a login before the start fails.
  void start_v3(const std::string& sign_in = "success") {
    settings::load(play_settings());
    plugins::gpgs().config.sign_in = sign_in;
    lib_gpgs_v3::load();
    h->advance(150);
    v3().login(true, {});
  }
  // Gives a null value when there is no such snapshot; indexing that result yields null, so a
  // comparison fails instead of throwing.
  Json saved(const std::string& name) { return plugins::gpgs().config.snapshots.value(name, Json()); }
};

TEST_F(Backends, TheGooglePlayBackendStartsAfterAHundredMillisecondsWhenThePluginIsThere) {
  settings::load(play_settings());
  lib_gpgs_v3::load();
  // 50 ms is before the start and 150 ms in total is after it, which brackets the delay of 100 ms.
  h->advance(50);
  EXPECT_FALSE(v3().initialized);
  h->advance(100);
  EXPECT_TRUE(v3().initialized);
  EXPECT_EQ(count("initialized", "true"), 1);
  EXPECT_EQ(plugins::gpgs().last("SetDebugMode"), Json({{"on", false}}));

  // Without the plugin (here: the simulator) it never starts, and calls fail at once.
  reset_modules();
  settings::load(play_settings());
  // Replaced after the reset and before load(), so the backend sees a simulator from its first
  // moment.
  globals().is_simulator = [] { return true; };
  lib_gpgs_v3::load();
  h->advance(200);
  EXPECT_FALSE(v3().initialized);
  EXPECT_EQ(plugins::gpgs().count("init"), 0);
  v3().increment_achievement("CgkI_bread", 2, "achievement_bread_boss");
  ASSERT_FALSE(answers.empty());
  // The answer carries its fields as text: the steps went in as the number 2 and come back as "2",
  // and the status is "false" rather than a boolean.
  EXPECT_EQ(answers.back(), Json({{"action", "increment_achievement"}, {"status", "false"},
                                  {"real_name", "achievement_bread_boss"}, {"value", "2"}}));
}

TEST_F(Backends, IncrementStepsThatAreNotANumberSendOneAndZeroSendsNothing) {
  start_v3();
  v3().increment_achievement("CgkI_bread", "many", "achievement_bread_boss");
  // Text that is not a number falls back to one step, so the increment is not lost.
  EXPECT_EQ(plugins::gpgs().last("achievements_increment")["steps"], 1);
  const auto before = answers.size();
  v3().increment_achievement("CgkI_bread", 0, "achievement_bread_boss");
  // The count is still the one from the "many" call. Zero steps reach neither the plugin nor the
  // listeners.
  EXPECT_EQ(plugins::gpgs().count("achievements_increment"), 1);
  EXPECT_EQ(answers.size(), before);
}

TEST_F(Backends, ASilentSaveKeepsAHigherLevelAndWritesOverAnEqualOrLowerOne) {
  struct Case {
    int saved, current;
    bool written;
  };
  // The stored level is compared with the current one: 12 against 9 is kept, while 12 against 12
  // and 9 against 12 are overwritten.
  for (const Case c : {Case{12, 9, false}, Case{12, 12, true}, Case{9, 12, true}}) {
    // The save count is compared with 0 or 1, so every case needs plugin counters that start from
    // zero.
    reset_modules();
    // The stats record is replaced as well, so that no level from the previous case is left in it.
    lib_stats::store().data = lib_stats::new_record();
    start_v3();
    plugins::gpgs().config.snapshots["pomsi_save"] = {{"contents", export_of(c.saved)}, {"description", ""}};
    lib_stats::set_stats_data("level", c.current, true);
    const auto before = answers.size();
    v3().save_snapshot("pomsi_save", export_of(c.current), "", true);
    EXPECT_EQ(plugins::gpgs().count("snapshots_save"), c.written ? 1 : 0) << c.saved << " " << c.current;
    EXPECT_EQ(answers.size(), before) << "a silent save raises nothing";
  }
  // Not silent: it always writes and answers.
  v3().save_snapshot("pomsi_save", export_of(1), "", false);
  // One save comes from the last case and one from this call, which puts level 1 over level 12
  // without any guard.
  EXPECT_EQ(plugins::gpgs().count("snapshots_save"), 2);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "true"}}));
}

TEST_F(Backends, ASaveWithoutASnapshotYetCreatesItAndOtherOpenFailuresAnswerFalse) {
  start_v3();
  v3().save_snapshot("pomsi_save", export_of(3), "", false);
  EXPECT_EQ(saved("pomsi_save")["contents"], export_of(3));
  // A missing snapshot is not an error for a save: it is written with the create flag set.
  EXPECT_EQ(plugins::gpgs().last("snapshots_save")["create"], true);
  // Any other failure to open must not be taken for a missing snapshot, or an existing save could
  // be overwritten. The stored level 3 therefore stays.
  plugins::gpgs().config.network_failure = "NETWORK_ERROR";
  v3().save_snapshot("pomsi_save", export_of(4), "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "false"}, {"real_name", "NETWORK_ERROR"}}));
  EXPECT_EQ(saved("pomsi_save")["contents"], export_of(3));
  EXPECT_FALSE(v3().save_snapshot("", export_of(4), "", false));
}

TEST_F(Backends, OpeningAnswersTheContentOrTheFailureWithTheCallback) {
  start_v3();
  std::vector<bool> got;
  v3().open_snapshot("pomsi_save", false, [&](bool ok) { got.push_back(ok); }, false);
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.back()["action"], "load_game");
  EXPECT_EQ(answers.back()["status"], "false");
  EXPECT_EQ(answers.back()["real_name"], "SNAPSHOT_NOT_FOUND");
  EXPECT_TRUE(gs::take(answers.back())) << "the caller's callback travels with the answer";
  // With check and silent both set, the failure is named load_silent, but the success further down
  // is named check_load_game.
  v3().open_snapshot("pomsi_save", true, {}, true);
  EXPECT_EQ(answers.back()["action"], "load_silent");
  plugins::gpgs().config.snapshots["pomsi_save"] = {{"contents", "{}"}, {"description", "d"}};
  v3().open_snapshot("pomsi_save", true, {}, true);
  // On success real_name holds the snapshot's contents and value its description.
  EXPECT_EQ(answers.back(), Json({{"action", "check_load_game"}, {"status", "true"}, {"real_name", "{}"}, {"value", "d"}}));
}

TEST_F(Backends, APromptedSignInBeforeTheStartFailsAndAlertsOnlyWhenTheServicesAreMissing) {
  settings::load(play_settings());
  plugins::gpgs().config.sign_in = "success";
  lib_gpgs_v3::load();
  std::vector<bool> got;
  // No time has passed since load(), so the backend has not started and the login answers false at
  // once.
  v3().login(true, [&](bool ok) { got.push_back(ok); });
  EXPECT_EQ(got, std::vector<bool>{false});
  EXPECT_FALSE(alert());
  reset_modules();
  settings::load(play_settings());
  // Now the start itself fails and the services report that they are unavailable, which is the
  // case that earns an alert.
  plugins::gpgs().config.init = "error";
  plugins::gpgs().config.available = false;
  plugins::gpgs().config.unavailable_error = "SERVICE_MISSING";
  lib_gpgs_v3::load();
  h->advance(150);
  EXPECT_FALSE(v3().initialized);
  v3().login(true, [&](bool ok) { got.push_back(ok); });
  // The vector is shared by both halves of the test: one false from before the start, one from the
  // missing services.
  EXPECT_EQ(got, (std::vector<bool>{false, false}));
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title, "Google Play Services");
  EXPECT_EQ(alert()->message, "Google Play Services are not available on this device.\nError: SERVICE_MISSING");
}

TEST_F(Backends, TheLocalBackendAnswersIncrementsAtOnceAndExplainsTheBackup) {
  // The argument true asks for the settings of the on-device backend.
  Json build = play_settings(true);
  settings::load(build);
  globals().curr_lang = {{"gs_local_title", {{"text", "Backup"}}}, {"gs_local_save_info", {{"text", "Saved on the device."}}},
                         {"gs_local_load_info", {{"text", "Load from the device."}}}, {"gs_confirm", {{"text", "OK"}}},
                         {"gs_local_more_info", {{"text", "More"}}}};
  auto& local = lib_gpgs_local::load();
  h->advance(150);
  local.increment_achievement("x", 3, "achievement_clean_hands");
  EXPECT_EQ(answers.back(), Json({{"action", "increment_achievement"}, {"status", "true"},
                                  {"real_name", "achievement_clean_hands"}, {"value", "3"}}));
  bool called = false;
  // Switched on by hand first, so that the check below proves that opening a snapshot hides it.
  platform::native::show_activity_indicator(true);
  // The check flag picks the text: false explains loading, true explains saving.
  local.open_snapshot("pomsi_save", false, [&](bool) { called = true; }, false);
  EXPECT_FALSE(platform::native::activity_indicator_shown());
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "Load from the device.");
  EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"OK", "More"}));
  std::string left;
  // The comma expression stores the address and then returns true.
  game_services::hooks().leave_app = [&](const std::string& url) { return left = url, true; };
  // Buttons count from 1, so 2 is "More", the one that leaves the app.
  answer_alert(2);
  EXPECT_EQ(left, "https://pomsi.example.org/app_backup.php");
  local.open_snapshot("pomsi_save", true, {}, false);
  EXPECT_EQ(alert()->message, "Saved on the device.");
  // The callback given to the first open is not called, not even after its alert has been
  // answered.
  EXPECT_FALSE(called);
}

TEST_F(Backends, TheEngineBindingAnswersACancelledSignInAsSuch) {
  settings::load(play_settings());
  plugins::gpgs_binding().config.login = "cancel";
  auto& v2 = lib_gpgs_v2::load();
  h->advance(150);
  ASSERT_TRUE(v2.initialized);
  // Being started and being signed in are separate states: initialized is already true here.
  EXPECT_FALSE(v2.is_connected());
  v2.login(true, {});
  // The first argument of login() picks the action: true gives user_signin, false gives signin. A
  // cancel has its own reason text.
  EXPECT_EQ(answers.back(), Json({{"action", "user_signin"}, {"status", "false"}, {"real_name", "user_canceled_signin"}}));
  plugins::gpgs_binding().config.login = "success";
  v2.login(false, {});
  EXPECT_EQ(answers.back(), Json({{"action", "signin"}, {"status", "true"}}));
  v2.submit_event("CgkI_earn", 0, "event_earn_coins");
  v2.submit_event("CgkI_earn", "x", "event_earn_coins");
  // This looks at the last call, where the text "x" became one step.
  EXPECT_EQ(plugins::gpgs_binding().last("increment_event"), Json({{"eventId", "CgkI_earn"}, {"steps", 1}}));
  v2.save_snapshot("pomsi_save", export_of(2), "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "true"}}));
  v2.delete_snapshot("pomsi_save");
  EXPECT_EQ(answers.back(), Json({{"action", "delete_game"}, {"status", "true"}}));
}

TEST_F(Backends, TheFirebaseBackendSavesAfterALoadAndAnswersItsCallbackAfterTheEvent) {
  settings::load(play_settings());
  plugins::firebase_gs().config.sign_in = "success";
  auto& fb = lib_firebase_gs::load();
  h->advance(150);
  ASSERT_TRUE(fb.initialized);
  // The bus listener and the login callback write to the same vector, so their relative order can
  // be checked.
  std::vector<std::string> order;
  auto id = platform::input::bus().add("gameServicesEvent", [&](const Json& e) { return order.push_back(e["action"]), false; });
  fb.login(true, [&](bool ok) { order.push_back(ok ? "callback true" : "callback false"); });
  // The listener captures a local vector by reference, so it must leave the bus before that vector
  // goes away; it also keeps later answers out of the list.
  platform::input::bus().remove(id);
  EXPECT_EQ(order, (std::vector<std::string>{"user_signin", "callback true"}));
  // Nothing saved yet: the load before the save fails, so does the save.
  fb.save_snapshot("pomsi_save", export_of(2), "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "false"}}));
  // With a readable save in place the load that precedes the save succeeds, and so the save goes
  // through.
  plugins::firebase_gs().config.data = {{"contents", export_of(1)}, {"description", ""}};
  fb.save_snapshot("pomsi_save", export_of(2), "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "true"}}));
  fb.open_snapshot("pomsi_save", false, {}, false);
  EXPECT_EQ(answers.back()["real_name"], export_of(2));
  // Contents that do not parse count as a failed load, and the bad text is not passed on in
  // real_name.
  plugins::firebase_gs().config.data = {{"contents", "not json"}};
  fb.open_snapshot("pomsi_save", false, {}, false);
  EXPECT_EQ(answers.back(), Json({{"action", "load_game"}, {"status", "false"}}));
}

// Each backend reads its plugin's settings and times its start on the first
// load only; after a reset it loads afresh.
TEST_F(Backends, EachBackendLoadsOnceAndAgainAfterAReset) {
  // Wrapping the calls in std::function lets one loop drive five separate modules. The setting is
  // fetched through a function too, so it is looked up after the reset and load of its row, not
  // while the table is built.
  struct Case {
    const char* name;
    Json build;
    std::function<gs::Backend&()> load;
    std::function<void()> reset;
    std::function<std::string*()> setting;  // the one the documents file sets; none on the device
  };
  const Json itunes = {{"targetPlatform", "itunes"}, {"snapshot_file_name", "pomsi_save"}};
  const Case cases[] = {
      {"lib_gpgs_local", play_settings(true), [] () -> gs::Backend& { return lib_gpgs_local::load(); },
       lib_gpgs_local::reset, [] { return static_cast<std::string*>(nullptr); }},
      {"lib_gpgs_v2", play_settings(), [] () -> gs::Backend& { return lib_gpgs_v2::load(); }, lib_gpgs_v2::reset,
       [] { return &plugins::gpgs_binding().config.error_message; }},
      {"lib_gpgs_v3", play_settings(), [] () -> gs::Backend& { return lib_gpgs_v3::load(); }, lib_gpgs_v3::reset,
       [] { return &plugins::gpgs().config.sign_in; }},
      {"lib_firebase_gs", play_settings(), [] () -> gs::Backend& { return lib_firebase_gs::load(); },
       lib_firebase_gs::reset, [] { return &plugins::firebase_gs().config.account; }},
      {"lib_icloud", itunes, [] () -> gs::Backend& { return lib_icloud::load(); }, lib_icloud::reset,
       [] { return &plugins::cloud_records().config.account_status; }},
  };
  const auto docs = platform::fs::root(platform::fs::Folder::Documents);
  // An ofstream does not create directories, so without this the file would silently not be
  // written.
  std::filesystem::create_directories(docs);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before a backend reads it.
  std::ofstream(docs / "game_services.json")
      << R"({"gpgs": {"sign_in": "from file"}, "gpgs_v2": {"error_message": "from file"},
             "firebase_gs": {"account": "from file"}, "icloud": {"account_status": "from file"}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_modules();
    settings::load(c.build);
    gs::Backend& b = c.load();
    EXPECT_STREQ(b.name(), c.name);
    EXPECT_TRUE(b.loaded());
    std::string* setting = c.setting();
    // The on-device backend has no plugin setting and returns null here. For the others, the value
    // is overwritten after this check as a marker: reading the file again would bring "from file"
    // back.
    if (setting) {
      EXPECT_EQ(*setting, "from file");
      *setting = "changed";
    }
    h->advance(50);
    EXPECT_FALSE(b.initialized);
    h->advance(100);
    EXPECT_TRUE(b.initialized);

    // A second load neither reads the file nor starts the backend again.
    b.initialized = false;
    EXPECT_EQ(&c.load(), &b);
    // The start takes 100 ms, so after 200 ms a second start would have set initialized again.
    h->advance(200);
    EXPECT_FALSE(b.initialized);
    if (setting) {
      EXPECT_EQ(*setting, "changed");
    }

    // After the reset the file is read again, which replaces the marker, and the start is timed
    // anew.
    c.reset();
    EXPECT_FALSE(b.loaded());
    c.load();
    if (setting) {
      EXPECT_EQ(*setting, "from file");
    }
    h->advance(150);
    EXPECT_TRUE(b.initialized);
    c.reset();
  }
}

// --- the iCloud store ------------------------------------------------------------------

class Icloud : public GameServicesTest {
 protected:
  lib_icloud::Module& ic() { return lib_icloud::module(); }
  // There is no login step: being connected follows from the account status, so that is set before
  // load() and the wait.
  void start_icloud(const std::string& account = "ok") {
    settings::load({{"targetPlatform", "itunes"}, {"snapshot_file_name", "pomsi_save"}});
    plugins::cloud_records().config.account_status = account;
    lib_icloud::load();
    h->advance(150);
  }
  // Builds the record as the store keeps it, where each field is an object with its type and its
  // value under the type's name.
  Json record(const std::string& contents) {
    return {{"recordType", "save_game"},
            {"recordName", "pomsi_save"},
            {"fields", {{"contents", {{"type", "string"}, {"string", contents}}}, {"description", {{"type", "string"}, {"string", ""}}}}}};
  }
  // Unwraps the contents from the record. It expects the record and its contents field to exist,
  // since value() throws on null.
  std::string stored() {
    return plugins::cloud_records().config.records["pomsi_save"]["fields"]["contents"].value("string", "");
  }
};

TEST_F(Icloud, OffTheAppleStoreItNeverStartsAndEveryCallAnswersNotConnected) {
  settings::load({{"targetPlatform", "play"}});
  lib_icloud::load();
  h->advance(200);
  EXPECT_FALSE(ic().init());
  EXPECT_FALSE(lib_icloud::is_connected());
  ic().save_snapshot("pomsi_save", "x", "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "false"}}));
  // A silent save raises no answer even when it fails, so the number of answers must not move.
  const auto before = answers.size();
  ic().save_snapshot("pomsi_save", "x", "", true);
  EXPECT_EQ(answers.size(), before);
  EXPECT_EQ(plugins::cloud_records().count("fetch"), 0);
}

TEST_F(Icloud, TheFirstSaveCreatesTheRecordAndTheAccountIsAskedAgainOnResume) {
  start_icloud();
  ASSERT_TRUE(lib_icloud::is_connected());
  ic().save_snapshot("pomsi_save", export_of(2), "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "true"}}));
  EXPECT_EQ(plugins::cloud_records().config.records["pomsi_save"]["recordType"], "save_game");
  EXPECT_EQ(stored(), export_of(2));
  plugins::cloud_records().config.account_status = "no_account";
  // The changed account status takes effect when the app resumes; this event makes the store ask
  // for it again.
  platform::input::bus().dispatch("system", Json{{"type", "applicationResume"}});
  EXPECT_FALSE(lib_icloud::is_connected());
}

TEST_F(Icloud, ASilentSaveKeepsAHigherLevelButNotEmptyContents) {
  start_icloud();
  // The current level 9 is below the stored 12, so the silent save leaves the record alone.
  lib_stats::set_stats_data("level", 9, true);
  plugins::cloud_records().config.records["pomsi_save"] = record(export_of(12));
  ic().save_snapshot("pomsi_save", export_of(9), "", true);
  EXPECT_EQ(stored(), export_of(12));
  ic().save_snapshot("pomsi_save", export_of(9), "", false);
  EXPECT_EQ(stored(), export_of(9)) << "a save on request overwrites";
  plugins::cloud_records().config.records["pomsi_save"] = record("");
  // Empty contents hold no level to protect, so here even a silent save writes.
  ic().save_snapshot("pomsi_save", export_of(9), "", true);
  EXPECT_EQ(stored(), export_of(9));
}

TEST_F(Icloud, OpeningAMissingRecordOrOnABrokenNetworkAnswersTheFailureAction) {
  start_icloud();
  struct Case {
    bool check, silent;
    int error;
    const char* action;
    const char* real_name;
  };
  // An error of 0 with no record gives the missing-snapshot answer. In the first three rows the
  // flags choose the action; the last row changes the reason to the network.
  const Case cases[] = {
      {false, false, 0, "load_game", "SNAPSHOT_NOT_FOUND"},
      {true, false, 0, "check_load_game", "SNAPSHOT_NOT_FOUND"},
      {false, true, 0, "load_silent", "SNAPSHOT_NOT_FOUND"},
      {false, false, lib_icloud::ERROR_CODE_NETWORK_UNAVAILABLE, "load_game", "network_unavailable"},
  };
  for (const auto& c : cases) {
    plugins::cloud_records().config.fetch_error = c.error;
    ic().open_snapshot("pomsi_save", c.check, {}, c.silent);
    EXPECT_EQ(answers.back(), Json({{"action", c.action}, {"status", "false"}, {"real_name", c.real_name}}));
  }
  plugins::cloud_records().config.fetch_error = lib_icloud::ERROR_CODE_NETWORK_UNAVAILABLE;
  // Unlike a missing record, an unreachable network does not lead to creating one: the save fails
  // and passes the reason on.
  ic().save_snapshot("pomsi_save", "x", "", false);
  EXPECT_EQ(answers.back(), Json({{"action", "save_game"}, {"status", "false"}, {"real_name", "network_unavailable"}}));
}

}  // namespace
