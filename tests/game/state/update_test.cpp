/*
 * Tests how stats change with time: the timer that ticks while the game runs, the catch-up for
 * time away, the modes that choose the rates, and the welcome-back coins and mood overrides.
 * Running time is stepped with advance() or applied directly with apply_decay(), and time away is
 * made by moving now between a suspend and a resume or between two starts. Expected values are
 * worked out from the loaded tuning table as rate times seconds times 0.01, so a change of tuning
 * mostly needs no change here.
 */
#include "tests/game/state/state_fixture.hpp"

#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace {

using Json = nlohmann::json;

class UpdateTest : public StateTest {
 protected:
  // Despite the name, all five needs go to 50, the middle of the range, so that a rise and a fall
  // both show before the clamp hides them.
  void full_needs() {
    for (const char* n : {"health", "food", "fun", "sleep"}) stats()[n] = 50;
    stats()["wc"] = 50;
  }
  Json rates(const char* mode) { return state_defs::table("lib_stats_tuning")["modes"][mode]; }
};

TEST_F(UpdateTest, DecayPerModeOverOneMinute) {
  start();
  for (const char* mode : {"default", "sleep", "nightmare", "minigame", "visit", "spa", "hairdresser", "hospital"}) {
    SCOPED_TRACE(mode);
    full_needs();
    // The result is not checked, because the store already starts in "default" and setting the
    // same mode again returns false.
    lib_stats::set_update_timer_data(mode);
    ASSERT_EQ(lib_stats::current_mode(), mode);
    lib_stats::apply_decay(60);
    for (const char* n : {"health", "food", "fun", "sleep", "wc"}) {
      // In "default", sleep goes from 50 by -0.926667 * 60 * 0.01 to about 49.44. In
      // "hairdresser", fun gains about 20.02.
      double expect = std::clamp(50 + rates(mode)[n].get<double>() * 60 * 0.01, 0.0, 100.0);
      EXPECT_NEAR(stat(n), expect, 1e-9) << n;
    }
  }
  // The given rates: sleep rises 2.78 / 1.5 a second in "sleep" and falls 2.78 / 3 in "default".
  EXPECT_NEAR(rates("sleep")["sleep"].get<double>(), 2.78 / 1.5, 1e-5);
  EXPECT_NEAR(rates("default")["sleep"].get<double>(), -2.78 / 3, 1e-5);
  EXPECT_NEAR(rates("hairdresser")["fun"].get<double>(), 2.78 / 0.0833, 1e-5);
}

// No scene chooses a mode on a plain start: the first ticks must already use "default".
TEST_F(UpdateTest, AFreshStoreDecaysInTheDefaultModeFromItsFirstTick) {
  start();
  EXPECT_EQ(lib_stats::current_mode(), "default");
  full_needs();
  // Long enough for three ticks. Food, fun and sleep fall while wc rises, as it counts a need that
  // builds up.
  advance(3100);
  for (const char* n : {"food", "fun", "sleep"}) EXPECT_LT(stat(n), 50) << n;
  EXPECT_GT(stat("wc"), 50);
  EXPECT_FALSE(lib_stats::set_update_timer_data("default"));  // the same mode again changes nothing
}

TEST_F(UpdateTest, TimerTicksEverySecondAndSavesEveryThirdTick) {
  start();
  full_needs();
  lib_stats::set_update_timer_data("default");
  // The extra 100 ms keep the check clear of the tick's edge: two ticks have run, and the third,
  // which saves, has not.
  advance(2100);
  EXPECT_EQ(lib_database::row_count(), 0);
  EXPECT_NEAR(stat("food"), 50 - 0.926667 * 2 * 0.01, 1e-6);
  advance(1000);
  EXPECT_EQ(lib_database::row_count(), 1);
  // Three more ticks bring the next save round, and the flag holds it back while the needs go on
  // changing.
  lib_stats::store().save_disabled = true;
  advance(3000);
  EXPECT_EQ(lib_database::row_count(), 1);
  // Stops the ticks altogether, so five more seconds leave food as it was.
  lib_stats::start_updating(false);
  double food = stat("food");
  advance(5000);
  EXPECT_EQ(stat("food"), food);
}

TEST_F(UpdateTest, ModeSwitchRules) {
  start();
  lib_stats::set_update_timer_data("default");
  EXPECT_FALSE(lib_stats::set_update_timer_data("default"));  // same mode ignored
  // The mode depends on which minigame starts: the runner uses "nightmare" and golf uses
  // "minigame".
  platform::input::bus().dispatch("minigame", {{"which", "minigame_runner"}, {"start", true}});
  EXPECT_EQ(lib_stats::current_mode(), "nightmare");
  platform::input::bus().dispatch("minigame", {{"which", "minigame_golf"}, {"start", false}});
  EXPECT_EQ(lib_stats::current_mode(), "default");
  // The end of a minigame chooses the mode from this flag rather than restoring the last one:
  // "sleep" if the pet sleeps, "default" if not.
  lib_stats::set_game_data("cat_sleeping", 1, true);
  platform::input::bus().dispatch("minigame", {{"which", "minigame_golf"}, {"start", true}});
  EXPECT_EQ(lib_stats::current_mode(), "minigame");
  platform::input::bus().dispatch("minigame", {{"which", "minigame_golf"}, {"start", false}});
  EXPECT_EQ(lib_stats::current_mode(), "sleep");
  // A visit wakes the pet and locks the mode until it ends; the hospital can't change it either.
  lib_stats::visit_friend(true);
  EXPECT_EQ(lib_stats::get_game_data("cat_sleeping", true), 0);
  EXPECT_EQ(lib_stats::current_mode(), "visit");
  EXPECT_FALSE(lib_stats::set_update_timer_data("spa"));  // locked during a visit
  lib_stats::set_hospital_mode(true);
  EXPECT_EQ(lib_stats::current_mode(), "visit");
  lib_stats::visit_friend(false);
  // A table in place of a name sets the rates directly and the mode reads "custom". An unknown
  // name is refused.
  EXPECT_TRUE(lib_stats::set_update_timer_data(Json{{"food", -100}}));  // a rates table
  EXPECT_EQ(lib_stats::current_mode(), "custom");
  EXPECT_FALSE(lib_stats::set_update_timer_data("no_such_mode"));
}

TEST_F(UpdateTest, HospitalFreezesNeedsAndPriorities) {
  start();
  full_needs();
  // Both values are bad enough to raise a priority, so the checks below show that the hospital
  // silences it and that it returns afterwards.
  stats()["wc"] = 95;
  stats()["food"] = 10;
  EXPECT_TRUE(lib_stats::wc_priority());
  lib_stats::set_hospital_mode(true);
  EXPECT_EQ(lib_stats::current_mode(), "hospital");
  lib_stats::apply_decay(3600);
  EXPECT_EQ(stat("wc"), 95);
  EXPECT_EQ(stat("food"), 10);
  EXPECT_FALSE(lib_stats::wc_priority());
  EXPECT_FALSE(lib_stats::food_priority());
  lib_stats::set_hospital_mode(false);
  EXPECT_EQ(lib_stats::current_mode(), "default");
  EXPECT_TRUE(lib_stats::food_priority());
}

TEST_F(UpdateTest, DisabledStatIsLeftOutOfTheUpdate) {
  start();
  full_needs();
  lib_stats::set_update_timer_data("default");
  lib_stats::disable_timed_stat("food", true);
  // Food is held while the other needs still decay, so the switch works per stat and not on the
  // whole update.
  lib_stats::apply_decay(100);
  EXPECT_EQ(stat("food"), 50);
  EXPECT_LT(stat("fun"), 50);
  lib_stats::disable_timed_stat("food", false);
  lib_stats::apply_decay(100);
  EXPECT_LT(stat("food"), 50);
}

TEST_F(UpdateTest, OfflineCatchUpOnSuspendAndResumeWithoutAnyInterface) {
  start();
  full_needs();
  lib_stats::set_update_timer_data("default");
  // The length of the absence decides the rates. 120 s use "default", so sleep ends near 48.89.
  // 7200 s use "sleep", which would add over 133 and is clamped to 100. No rates means that the
  // stats must not move.
  struct Case {
    const char* what;
    std::int64_t away;
    const char* rates_of;
  } cases[] = {
      {"short", 120, "default"},
      {"long sleeps", 7200, "sleep"},
      {"clock set back", -5000, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    full_needs();
    platform::input::bus().dispatch("system", {{"type", "applicationSuspend"}});
    EXPECT_EQ(lib_stats::get_game_data("suspend_time", true), now);
    EXPECT_GE(lib_database::row_count(), 1);  // saved on suspend
    // Only the wall clock moves. The frame clock stands still, so no timer tick mixes with the
    // catch-up.
    now += c.away;
    platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
    // A second resume (the HUD forwards it too) changes nothing more.
    double sleep_after = stat("sleep");
    // The first resume has used up the absence; counting it again would change sleep twice.
    lib_stats::fix_offline_stats_onSystemEvent({{"type", "applicationResume"}});
    EXPECT_EQ(stat("sleep"), sleep_after);
    if (!c.rates_of) {
      EXPECT_EQ(stat("sleep"), 50);
    } else {
      double expect = std::clamp(50 + rates(c.rates_of)["sleep"].get<double>() * c.away * 0.01, 0.0, 100.0);
      EXPECT_NEAR(stat("sleep"), expect, 1e-6);
    }
    EXPECT_EQ(lib_stats::current_mode(), "default");  // the scene's mode stays
  }
}

TEST_F(UpdateTest, LevelGainedWhileAwaySetsSessionFlags) {
  start();
  record("level_changed");
  // At one xp a level, the sleep regained from 0 over three hours is enough to gain a level.
  state_defs::set_table("levels_def", Json::array({{{"xp", 1}}}));
  stats()["sleep"] = 0;
  lib_stats::fix_offline_stats_onSystemEvent({{"type", "applicationSuspend"}});
  now += 3 * 3600;
  lib_stats::fix_offline_stats_onSystemEvent({{"type", "applicationResume"}});
  EXPECT_GT(stat("level"), 1);
  // A level gained while away is left in the session as flags and level_changed is not sent, so
  // whoever shows levels has to read the flags.
  EXPECT_EQ(globals().session["show_new_level"], true);
  EXPECT_EQ(globals().session["give_level_reward"], true);
  EXPECT_TRUE(heard["level_changed"].empty());
}

TEST_F(UpdateTest, StartCatchesUpSinceTheLastSaveAndExitSaves) {
  start();
  full_needs();
  platform::input::bus().dispatch("system", {{"type", "applicationExit"}});
  // Stands for a new run: the store and the connection go, but the temporary folder keeps the
  // saved game for the next start.
  lib_stats::reset_for_tests();
  lib_database::close();
  now += 600;
  start();
  // On a start the ten minutes count at the "sleep" rate, about 50 + 11.12, although the mode
  // afterwards is "default".
  EXPECT_NEAR(stat("sleep"), std::min(100.0, 50 + rates("sleep")["sleep"].get<double>() * 600 * 0.01), 1e-6);
  EXPECT_EQ(lib_stats::current_mode(), "default");
}

TEST_F(UpdateTest, WelcomeBackReward) {
  // Set before start(), because loading the store is what pays the reward. Three days at 25 coins
  // give 75 on top of the new game's 100.
  globals().session["welcome_time"] = now - 3 * 86400;
  start();
  EXPECT_EQ(stat("coins"), 100 + 75);
  EXPECT_EQ(last_logged("welcome_back")["coins"], 75);
  EXPECT_EQ(globals().session["welcome_time"], now);
  EXPECT_EQ(lib_stats::check_welcome_back(), 0);  // just reckoned
  // The time is kept in the session and in the saved game, so both must be moved for the reckoning
  // to see the new date.
  auto last_welcome = [&](std::int64_t t) {
    globals().session["welcome_time"] = t;
    lib_stats::set_game_data("welcome_time", t, true);
  };
  last_welcome(now - 30 * 86400);
  // 30 days at 25 would be 750; the reward stops at 100.
  EXPECT_EQ(lib_stats::check_welcome_back(), 100);  // capped
  last_welcome(now + 86400);  // clock set back
  EXPECT_EQ(lib_stats::check_welcome_back(), 0);
}

// The grant and its time are saved in one commit of the saved game: a run
// ended right after it (before the session file took the time) does not pay
// the day's coins again, and the coins are there.
TEST_F(UpdateTest, TheWelcomeBackGrantIsSavedWithItsTime) {
  globals().session["welcome_time"] = now - 86400;
  start();
  EXPECT_EQ(stat("coins"), 100 + 25);
  lib_stats::reset_for_tests();
  lib_database::close();
  // The session now claims a day's absence again, but the time saved with the coins is newer and
  // has to win.
  globals().session["welcome_time"] = now - 86400;  // the session's write lost with the run
  start();
  EXPECT_EQ(stat("coins"), 100 + 25);
  EXPECT_EQ(globals().session["welcome_time"], now);
}

TEST_F(UpdateTest, MoodOverride) {
  start();
  platform::input::bus().dispatch("mood_override", Json::object());
  EXPECT_TRUE(lib_stats::mood_override("fun"));
  // An override without a time of its own is over after 10.1 s on the frame clock.
  advance(10100);
  EXPECT_FALSE(lib_stats::mood_override());
  platform::input::bus().dispatch("mood_override", {{"override_time", 60}});
  platform::input::bus().dispatch("mood_override", {{"action", "clear"}});
  EXPECT_FALSE(lib_stats::mood_override());
  // A pressing toilet need refuses the override, so none is active after the event.
  stats()["wc"] = 95;
  platform::input::bus().dispatch("mood_override", Json::object());
  EXPECT_FALSE(lib_stats::mood_override());
}

// The developers' "Mood osd" switch: each override, refused ones with their
// reason, rises as a text and goes; nothing shows without both settings.
TEST_F(UpdateTest, MoodOverridesShowAsRisingTextsOnlyWithBothDebugSettings) {
  namespace pd = platform::display;
  // The texts differ by outcome, so the second row shows that a refused override still appears,
  // with its reason. The last two rows each lack one of the two settings.
  struct Case {
    bool debug, osd;
    double wc;
    Json event;
    const char* shown;  // nullptr: no text
  };
  const Case cases[] = {
      {true, true, 50, Json::object(), "mood_override: on"},
      {true, true, 95, Json::object(), "mood_override: on (refused: sick or toilet need)"},
      {true, true, 50, {{"action", "clear"}}, "mood_override: clear"},
      {false, true, 50, Json::object(), nullptr},
      {true, false, 50, Json::object(), nullptr},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event.dump() + " wc " + std::to_string(c.wc) + (c.debug ? " debug" : "") + (c.osd ? " osd" : ""));
    // Texts and transitions are global and would carry over, so a text from an earlier round could
    // be found where none is expected.
    pd::stage().reset();
    platform::anim::transitions().reset();
    settings::set("debug", c.debug);
    settings::set("debug_mood_override", c.osd);
    stats()["wc"] = c.wc;
    platform::input::bus().dispatch("mood_override", c.event);
    // The cast gives null if nothing has this name or if it isn't a text, so one check covers
    // both.
    auto text = std::dynamic_pointer_cast<pd::Text>(pd::stage().root().find("lib_stats_mood_override_info"));
    if (!c.shown) {
      EXPECT_FALSE(text);
      continue;
    }
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), c.shown);
    // Transitions have their own clock, which advance() doesn't step. At 2100 ms the text has
    // finished rising and has removed itself.
    platform::anim::transitions().update(2100);
    EXPECT_FALSE(pd::stage().root().find("lib_stats_mood_override_info"));
  }
  // The fixture's tear-down doesn't touch the stage, so it is emptied here for the tests that
  // follow.
  pd::stage().reset();
}

}  // namespace
