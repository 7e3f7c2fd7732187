/*
 * Drives the whole start-up on a stepped clock and checks what it has done at chosen moments: the
 * phase, the open scene, the session, the ad layer and the log. A test first lays down its saved
 * game, setting overrides, event recording and replacement scenes, because the start reads them;
 * then it starts and advances the time. Two parameterised suites cover the choice of the first
 * scene and the handling of bad links. Later tests cover the back key, suspend and resume, the
 * backup question and repeated openings. Tests that loop over several starts reset the modules
 * themselves between rounds.
 */
#include "startup_fixture.hpp"

#include "game/core/session.hpp"
#include "game/state/lib_backup.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"

namespace {

namespace scene = platform::scene;
using main_startup::Phase;

TEST_F(StartupTest, FirstStartWithNoFilesRunsEveryPhaseOnItsDelaysAndOpensTheLivingRoom) {
  h->record("post_install_event");
  h->record("lib_ads_v2_event");
  start();
  EXPECT_EQ(main_startup::phase(), Phase::Loaded);
  EXPECT_DOUBLE_EQ(startup_globals().frame_time, 1000.0 / 60 - 1);
  // A frame is 1000/60 ms, so frame 30 lands on the 500 ms delay itself. The checks stand at 29
  // and 31 frames so that rounding cannot decide the result.
  h->frames(29);  // 483 ms
  EXPECT_EQ(main_startup::phase(), Phase::Loaded);
  EXPECT_TRUE(globals().session.is_null());

  h->frames(2);  // 517 ms: the start function, and with no backup check everything up to the launch
  EXPECT_EQ(main_startup::phase(), Phase::Launched);
  ASSERT_TRUE(globals().session.is_object());
  EXPECT_EQ(globals().session["active_days"], 1);
  EXPECT_TRUE(globals().curr_lang.is_object());
  EXPECT_TRUE(utils::fileExists("session.dat"));
  EXPECT_TRUE(lib_deeplink::module().initialized);
  EXPECT_TRUE(lib_stats::store().tutorial_mode);
  EXPECT_NE(sounds::manager(), nullptr);
  EXPECT_EQ(startup_globals().effect_next, "crossFade");
  EXPECT_EQ(startup_globals().effect_time, 100);
  EXPECT_TRUE(lib_install_type::started());
  EXPECT_TRUE(lib_install_type::remote_config_loaded());
  EXPECT_TRUE(lib_promo::initialized());
  EXPECT_EQ(lib_promo::font_name(), "SourceSansPro-Bold.ttf");
  EXPECT_TRUE(scene::current_name().empty());

  // The same straddling for the first scene, due 250 ms after the launch: 44 frames is 733 ms and
  // 46 is 767 ms, on either side of 750.
  h->frames(13);  // 733 ms
  EXPECT_TRUE(scene::current_name().empty());
  h->frames(2);  // 767 ms
  EXPECT_EQ(main_startup::phase(), Phase::FirstScene);
  EXPECT_EQ(scene::current_name(), "home_livingroom");
  ASSERT_EQ(h->events("post_install_event").size(), 1u);
  EXPECT_EQ(h->events("post_install_event")[0]["kind"], "game_opened");
  EXPECT_EQ(lib_post_install_events::data()["game_opened"], 1);
  EXPECT_FALSE(lib_stats::store().deeplink_scene_mode);

  // Ads were set up (no age gate) and start 1000 ms after the remote values.
  EXPECT_TRUE(startup_globals().lib_ads);
  // The remote values were settled in the launch step at about 500 ms, so the ad start is due near
  // 1500. This advance ends near 1767.
  h->advance(1000);
  ASSERT_EQ(h->events("lib_ads_v2_event").size(), 1u);
  EXPECT_EQ(h->events("lib_ads_v2_event")[0]["phase"], "init");
  EXPECT_EQ(h->events("lib_ads_v2_event")[0]["result"], "ads_disabled");
  EXPECT_FALSE(startup_globals().updating_disabled);
}

// One row of the first-scene rule: what is saved, which link arrives, and which scene must open.
struct FirstSceneCase {
  const char* what;
  Json game;  // fields of a saved game; null: no saved game
  const char* url;
  const char* scene;
  // Whether popups must have been blocked for the link's scene. It is compared with the log, not
  // with the store's flag of the same name, which is already false once the scene has settled.
  bool deeplink_scene_mode;
};
// Stable test names for ctest: the case's words, not its bytes.
void PrintTo(const FirstSceneCase& c, std::ostream* os) { *os << c.what; }

class FirstSceneTest : public StartupTest, public ::testing::WithParamInterface<FirstSceneCase> {};

TEST_P(FirstSceneTest, OpensTheSceneTheRuleChooses) {
  const auto& c = GetParam();
  if (!c.game.is_null()) save_game(c.game);
  overrides["debug"] = true;  // the blocking is told in a debug line
  start_and_settle(c.url);
  EXPECT_EQ(scene::current_name(), c.scene) << c.what;
  // A scene a link chose opens without popups: its HUD takes the flag.
  EXPECT_FALSE(lib_stats::store().deeplink_scene_mode) << c.what;
  bool blocked = false;
  for (const auto& line : platform::log::problems())
    blocked = blocked || line.find("blocking popups in deeplink_scene_mode") != std::string::npos;
  // An equality, so a row fails both when the blocking is missing and when it happens without
  // being expected.
  EXPECT_EQ(blocked, c.deeplink_scene_mode) << c.what;
}

// A player's run (no debug switch) keeps the link's blocking out of its
// warnings: it is no fault.
TEST_F(StartupTest, ALinksFirstSceneLogsNoWarningInAPlayersRun) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  start_and_settle("pomsi://open?scene=spa");
  EXPECT_EQ(scene::current_name(), "spa_reception");
  for (const auto& line : platform::log::problems())
    EXPECT_EQ(line.find("blocking popups"), std::string::npos) << line;
}

const Json kAwakeInKitchen = {{"tutorial_mode", false}, {"room", "home_kitchen"}};
// The kept room is the kitchen on purpose: a start in the bedroom can then only come from the
// sleeping field.
const Json kAsleep = {{"tutorial_mode", false}, {"room", "home_kitchen"}, {"cat_sleeping", 1}};
const Json kTutorialAsleep = {{"tutorial_mode", true}, {"room", "home_kitchen"}, {"cat_sleeping", 1}};

// Together the rows fix the precedence. Outside the tutorial a known link wins even over a
// sleeping pet (kAsleep with spa opens spa_reception); during it the link is passed over
// (kTutorialAsleep with hospital opens home_bedroom). Next comes the sleeping pet, then the kept
// room, and the living room when there is no save or the kept room does not exist (home_garden).
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstSceneTest,
    ::testing::Values(
        FirstSceneCase{"no saved game", nullptr, "", "home_livingroom", false},
        FirstSceneCase{"kept room", kAwakeInKitchen, "", "home_kitchen", false},
        FirstSceneCase{"sleeping pet beats the kept room", kAsleep, "", "home_bedroom", false},
        FirstSceneCase{"link outside the tutorial", kAsleep, "pomsi://open?scene=spa", "spa_reception", true},
        FirstSceneCase{"link during the tutorial", Json{{"tutorial_mode", true}, {"room", "home_kitchen"}},
                       "pomsi://open?scene=spa", "home_kitchen", false},
        FirstSceneCase{"sleeping pet during the tutorial", kTutorialAsleep, "pomsi://open?scene=hospital",
                       "home_bedroom", false},
        FirstSceneCase{"unknown scene key", kAwakeInKitchen, "pomsi://open?scene=garden", "home_kitchen", false},
        FirstSceneCase{"kept room this build lacks", Json{{"tutorial_mode", false}, {"room", "home_garden"}}, "",
                       "home_livingroom", false}));

struct BadLinkCase {
  const char* url;
  // A fragment of the expected log line, not the whole of it.
  const char* line;
};
void PrintTo(const BadLinkCase& c, std::ostream* os) { *os << c.url; }

class BadLinkTest : public StartupTest, public ::testing::WithParamInterface<BadLinkCase> {};

// The kept room is the kitchen, not the living room default, so the last check shows that a bad
// link leaves the saved game's choice intact.
TEST_P(BadLinkTest, IsReportedAndTheGameStillStarts) {
  save_game(kAwakeInKitchen);
  start_and_settle(GetParam().url);
  EXPECT_TRUE(platform::log::contains(GetParam().line));
  EXPECT_EQ(scene::current_name(), "home_kitchen");
}

// Each link fails at a different stage: no scheme of the game, no usable parameter, a scene key
// that is not known, and an action that is not known.
INSTANTIATE_TEST_SUITE_P(Cases, BadLinkTest,
                         ::testing::Values(BadLinkCase{"::::%%%", "without the game's own scheme is ignored"},
                                           BadLinkCase{"pomsi://open?=x&&&", "the link has no parameters"},
                                           BadLinkCase{"pomsi://open?scene=garden", "unknown scene key: garden"},
                                           BadLinkCase{"pomsi://open?action=explode", "unknown action: explode"}));

TEST_F(StartupTest, ALinkActionRunsOnceRightAfterTheFirstSceneHasShown) {
  save_game(kAwakeInKitchen);
  Json heard;
  int calls = 0;
  // A kitchen that takes link parameters.
  struct Kitchen : scene::Scene {
    // Points at the test's locals, so the results can be read without reaching into the scene.
    Json* heard;
    int* calls;
    void create(const scene::Json&) override {
      // The link's action is looked up by name among the scene's functions, so this key must match
      // the action in the link below.
      functions["on_scene_load"] = [this](const Json& p) {
        *heard = p;
        ++*calls;
        return Json();
      };
    }
  };
  // This must come before the start, so that the name leads to this scene when the first scene
  // opens.
  scene::register_scene("home_kitchen", [&] {
    auto k = std::make_shared<Kitchen>();
    k->heard = &heard;
    k->calls = &calls;
    return k;
  });
  start("pomsi://open?scene=kitchen&action=on_scene_load&gift=%20a");
  // The change begins at about 750 ms and its effect takes 100 ms. At 760 the scene is already
  // current but still fading in, and the action has to wait for the fade to end.
  h->advance(760);  // the first scene's change has begun, its show has not finished
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_EQ(calls, 0);
  h->advance(200);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(heard["gift"], "%20a");  // untouched text
  EXPECT_EQ(heard["scene"], "kitchen");
  // Two more seconds show that the action is used up and not repeated.
  h->advance(2000);
  EXPECT_EQ(calls, 1);
}

TEST_F(StartupTest, WithTheAgeGateDuringTheTutorialNoAdLayerIsSetUp) {
  overrides = {{"show_age_gate", true}};
  h->record("lib_ads_v2_event");
  start_and_settle();
  // Without the gate the ads would start near 1500 ms, so by 4000 ms a missing event means they
  // were not set up rather than that they are late.
  h->advance(3000);
  EXPECT_FALSE(startup_globals().lib_ads);
  EXPECT_EQ(lib_ads_v2::get(), nullptr);
  EXPECT_TRUE(h->events("lib_ads_v2_event").empty());
}

TEST_F(StartupTest, AgeGateWithTheTutorialFinishedSetsAdsUp) {
  overrides = {{"show_age_gate", true}};
  // The saved game has the tutorial finished, which is the one difference from the test before.
  save_game(kAwakeInKitchen);
  start_and_settle();
  EXPECT_TRUE(startup_globals().lib_ads);
  ASSERT_NE(lib_ads_v2::get(), nullptr);
  EXPECT_TRUE(static_cast<bool>(lib_ads_v2::get()->show_exit_shop_ad));
  EXPECT_TRUE(static_cast<bool>(lib_ads_v2::get()->get_time_between_ads_override));
}

TEST_F(StartupTest, FreeGiftBoxFollowsTheFirstAdInitOnly) {
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    // The framework runs these once per test, so each round calls them by hand to begin with fresh
    // folders and modules.
    TearDown();
    SetUp();
    // The value starts as the opposite of the expected one, so it passes only if the ad start
    // writes it: with allow false, it begins true and must end false.
    overrides = {{"allow_free_gift_box", allow}, {"give_free_gift_box", !allow}};
    start_and_settle();
    h->advance(1100);
    EXPECT_EQ(settings::flag("give_free_gift_box"), allow);
    // A later init is not heard any more.
    settings::set("give_free_gift_box", "untouched");
    // The text is neither true nor false, so any write by this second init would show.
    lib_ads_v2::get()->init();
    EXPECT_EQ(*settings::get("give_free_gift_box"), "untouched");
  }
}

TEST_F(StartupTest, RemoteValuesOffOrUnavailableStillRunTheContinuationInTheLaunchStep) {
  for (bool firebase : {false, true}) {
    SCOPED_TRACE(firebase);
    TearDown();
    SetUp();
    overrides = {{"firebase_remote_config", firebase}};
    // Recording is requested in each round because SetUp makes a new harness.
    h->record("firebase_remote_config_event");
    start();
    // Past the launch at 500 ms but well before the first scene at 750, so the continuation must
    // have run within the launch step in both rounds.
    h->advance(520);
    EXPECT_EQ(main_startup::phase(), Phase::Launched);
    EXPECT_TRUE(lib_install_type::remote_config_loaded());
    EXPECT_TRUE(lib_promo::initialized());
    EXPECT_EQ(h->events("firebase_remote_config_event").size(), firebase ? 1u : 0u);
    EXPECT_TRUE(lib_firebase::initialised()) << "the wrapper guards the analytics calls in every start";
  }
}

TEST_F(StartupTest, RemoteValuesThatArriveApplyBeforeTheContinuation) {
  overrides = {{"firebase_remote_config", true}, {"time_between_ads", 30}};
  // SetUp clears the remote values, so they are set after it and before the start. They arrive as
  // text: "45" must replace the 30 above and be read as a number before the ad layer takes its
  // limits.
  platform::plugins::remote_config().set_values({{"time_between_ads", "45"}});
  start_and_settle();
  ASSERT_NE(lib_ads_v2::get(), nullptr);
  EXPECT_DOUBLE_EQ(lib_ads_v2::get()->C.MIN_TIME_BETWEEN_ADS, 45);
}

// Reports back presses and application events to the test through pointers, which the factory must
// set before the scene is created.
struct BackScene : scene::Scene {
  int* presses;
  std::vector<std::string>* app_events;
  void create(const scene::Json&) override {
    functions["onBackButtonPressed"] = [this](const Json&) {
      ++*presses;
      return Json();
    };
    functions["onApplicationEvent"] = [this](const Json& kind) {
      app_events->push_back(kind.get<std::string>());
      return Json();
    };
  }
};

TEST_F(StartupTest, TheBackKeyIsConsumedAndOnlyItsDownPhaseReachesTheScene) {
  int presses = 0;
  std::vector<std::string> app_events;
  scene::register_scene("home_bedroom", [&] {
    auto s = std::make_shared<BackScene>();
    s->presses = &presses;
    s->app_events = &app_events;
    return s;
  });
  save_game(kAsleep);
  start_and_settle();
  ASSERT_EQ(scene::current_name(), "home_bedroom");
  EXPECT_TRUE(platform::input::key("back", "down"));
  // The release is consumed too, but the count stays at 1.
  EXPECT_TRUE(platform::input::key("back", "up"));
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(platform::input::key("a", "down"));

  // With this flag the key is swallowed: it still counts as consumed, but the scene is not told.
  startup_globals().KEY_EVENT_BLOCKED_HANDELED = true;
  EXPECT_TRUE(platform::input::key("back", "down"));
  EXPECT_EQ(presses, 1);
  // Both flags are now set and this one wins: the key is reported as not consumed.
  startup_globals().KEY_EVENT_BLOCKED = true;
  EXPECT_FALSE(platform::input::key("back", "down"));
  EXPECT_EQ(presses, 1);
}

TEST(KeyBlock, StaysSetWhileAnyHolderIsOpenAndThenReadsThePlainValueAgain) {
  for (const bool plain : {false, true}) {
    KeyBlock block;
    // The plain value is set before any hold is taken. Running with both values shows that the
    // holds cover it without overwriting it.
    block = plain;
    auto slider = block.take();
    auto gate = block.take();
    gate.release();  // the gate over the slider closes first
    EXPECT_TRUE(block) << "the slider still holds the back key";
    gate.release();  // giving back twice changes nothing
    EXPECT_EQ(block.holds(), 1u);
    {
      // Moving hands the hold over without changing the count. The emptied slider holds nothing,
      // so only the end of this block gives it back.
      auto moved = std::move(slider);
      EXPECT_FALSE(slider.held());
      EXPECT_TRUE(block);
    }  // a holder that goes away gives its hold back
    EXPECT_EQ(bool(block), plain);
  }
  // A hold that outlives its block is harmless.
  KeyBlock::Hold stray;
  {
    KeyBlock gone;
    stray = gone.take();
  }
  stray.release();
  EXPECT_FALSE(stray.held());
}

TEST_F(StartupTest, TheBackKeyInASceneWithoutAHandlerIsConsumedAndDoesNothing) {
  start_and_settle();
  ASSERT_EQ(scene::current_name(), "home_livingroom");
  EXPECT_TRUE(platform::input::key("back", "down"));
  EXPECT_TRUE(platform::input::key("back", "up"));
  EXPECT_EQ(scene::current_name(), "home_livingroom");
}

TEST_F(StartupTest, ResumeClearsUpdatingDisabledAfter100MsAndTellsTheScene) {
  int presses = 0;
  std::vector<std::string> app_events;
  scene::register_scene("home_livingroom", [&] {
    auto s = std::make_shared<BackScene>();
    s->presses = &presses;
    s->app_events = &app_events;
    return s;
  });
  start_and_settle();
  // Set through the globals hook and read from the start-up globals, which shows that both reach
  // the same flag.
  globals().utils.set_updating_disabled(true);  // as the debug menu may have left it
  h->loop().suspend();
  EXPECT_EQ(app_events, (std::vector<std::string>{"suspend"}));
  h->loop().resume();
  EXPECT_EQ(app_events, (std::vector<std::string>{"suspend", "resume"}));
  // The flag must still be set short of 100 ms; clearing it directly on resume would fail here.
  h->advance(80);  // five frames
  EXPECT_TRUE(startup_globals().updating_disabled);
  h->advance(17);
  EXPECT_FALSE(startup_globals().updating_disabled);
}

TEST_F(StartupTest, SetUpdatingDisabledTakesOnlyExactlyTrue) {
  main_startup::set_updating_disabled(true);
  EXPECT_TRUE(startup_globals().updating_disabled);
  main_startup::set_updating_disabled(false);
  EXPECT_FALSE(startup_globals().updating_disabled);
}

TEST_F(StartupTest, DevelopmentMachineMutesTheNewSessionAndDebugMenuBuildsItself) {
  overrides = {{"is_development_machine", true}, {"cf_debug", true}, {"debug", true}};
  start_and_settle();
  EXPECT_EQ(globals().session["music"], false);
  EXPECT_EQ(globals().session["sound"], false);
  EXPECT_NE(cf_debug_lib::panel(), nullptr);
}

TEST_F(StartupTest, TheBackupCheckHoldsEverythingBackUntilThePlayerAnswers) {
  overrides = {{"can_use_android_backup", true}};
  Json rec = lib_stats::new_record();
  rec["game"]["tutorial_mode"] = false;
  rec["game"]["room"] = "home_kitchen";
  // This field sits beside the game fields, not among them, so the record is written here instead
  // of through save_game.
  rec["is_autobackup_mode"] = true;  // a save that came back with a platform backup
  ASSERT_TRUE(lib_database::write_record(rec));
  lib_database::close();
  start();
  // Ten times the usual start delay: the wait has no timeout that would create a session or launch
  // without an answer.
  h->advance(5000);
  EXPECT_EQ(main_startup::phase(), Phase::Started);
  EXPECT_TRUE(globals().session.is_null());
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_TRUE(platform::native::answer(alerts[0].handle, 1));  // keep the save
  h->advance(300);
  EXPECT_EQ(main_startup::phase(), Phase::Launched);
  // The first-scene delay counts from the launch, which itself came only after the answer.
  h->advance(400);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_TRUE(utils::fileExists("app_state.json"));
}

TEST_F(StartupTest, DeveloperSceneReplacesTheFirstScene) {
  // No game is saved, so without this option the living room would open.
  start("", "home_art_room");
  h->advance(1000);
  EXPECT_EQ(scene::current_name(), "home_art_room");
}

TEST_F(StartupTest, OnTheAppleStoreTheStartAndAGameResetTakeTheICloudAccountsState) {
  for (const char* account : {"ok", "no_account"}) {
    SCOPED_TRACE(account);
    // The old folder is dropped first. Assigning the new one directly would build it while the old
    // one still existed.
    temp_home.reset();
    temp_home = std::make_unique<test_support::TempHome>("startup");
    reset_game_modules();
    globals().is_simulator = [] { return false; };
    platform::plugins::reset_game_service_plugins();
    // Set after the plugin reset and before the start, which asks for the account's state.
    platform::plugins::cloud_records().config.account_status = account;
    const bool has_account = std::string(account) == "ok";
    overrides = {{"targetPlatform", "itunes"}, {"kestroEnterprise", true}};
    start_and_settle();
    h->advance(2500);
    EXPECT_EQ(globals().session["icloud_connected"], has_account) << "after the start";
    lib_backup::reset_game();
    // The reset removes the key at once, so the value found later was fetched again and not left
    // over.
    EXPECT_FALSE(globals().session.contains("icloud_connected"));
    h->advance(2500);
    EXPECT_EQ(globals().session["icloud_connected"], has_account) << "after a game reset";
  }
  // The fixture's own reset does not name these plugins, so the account state is put back here.
  platform::plugins::reset_game_service_plugins();
}

TEST_F(StartupTest, SecondAndThirdOpeningsMarkTheRetentionMilestones) {
  for (int run = 1; run <= 3; ++run) {
    // Only the modules are reset. The folder stays, so the opening count carries over from run to
    // run as 1, 2, 3.
    reset_game_modules();
    globals().is_simulator = [] { return false; };
    start_and_settle();
    EXPECT_EQ(lib_post_install_events::data()["game_opened"], run);
  }
  const Json& logged = lib_post_install_events::data()["events_logged"];
  // The whole object is compared, so an extra milestone fails as well as a missing one.
  EXPECT_EQ(logged, (Json{{"early_retained", true}, {"early_very_retained", true}}));
}

}  // namespace
