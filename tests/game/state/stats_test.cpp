/*
 * Tests the stats store: changes to needs and currency, levels and their rewards, repair of loaded
 * records, character items, the gate that refuses actions, action effects and illnesses. Most
 * tests load a new game, set the stats they need, call lib_stats or dispatch a stats_update event,
 * and then compare stats, recorded bus events and logged events. Tests of loading write their
 * record to the database before start(), since the store is read there. Rules with many inputs are
 * laid out as tables of cases run in a loop over one store, so each round sets again what it
 * depends on.
 */
#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

// --- inc_stats_data ------------------------------------------------------------------

TEST_F(StateTest, IncStatsDataClampsAndIgnoresNoChange) {
  start();
  record("update_interface");
  // A change counts only if the clamped result differs from the old value. Health 100 + 5 is cut
  // back to 100 and reports no change, while wc 88 + 20 is cut to 100 and does. Needs run from 0
  // to 100, currencies stop at 0 and level stops at 1.
  struct Case {
    const char* key;
    double old, delta, expect;
    bool changed;
  } cases[] = {
      {"food", 95, 10, 100, true},  {"food", 5, -10, 0, true},     {"health", 100, 5, 100, false},
      {"wc", 0, -3, 0, false},      {"wc", 88, 20, 100, true},     {"coins", 10, -50, 0, true},
      {"coins", 0, -5, 0, false},   {"diamonds", 3, -10, 0, true}, {"level", 1, -4, 1, false},
      {"fun", 50, 0.5, 50.5, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.old) + " " + std::to_string(c.delta));
    stats()[c.key] = c.old;
    // The recorder stays registered for the whole loop, so events of the round before must be
    // dropped or the count would be off.
    heard.clear();
    // The third argument picks the player's own stats. The return value and the update_interface
    // event go together: one event on a change, none otherwise.
    EXPECT_EQ(lib_stats::inc_stats_data(c.key, c.delta, true, "", true), c.changed);
    EXPECT_DOUBLE_EQ(stat(c.key), c.expect);
    EXPECT_EQ(heard["update_interface"].size(), c.changed ? 1u : 0u);
  }
}

TEST_F(StateTest, ProgressReachingFullRaisesOneLevel) {
  start();
  record("level_changed");
  // 95 + 20 passes 100 by 15, but the surplus is dropped on this path: progress restarts at 0 and
  // one level is gained. Experience, tested next, does carry over.
  stats()["progress"] = 95;
  stats()["level"] = 3;
  lib_stats::inc_stats_data("progress", 20, true);
  EXPECT_EQ(stat("level"), 4);
  EXPECT_EQ(stat("progress"), 0);
  ASSERT_EQ(heard["level_changed"].size(), 1u);
  EXPECT_EQ(heard["level_changed"][0]["level"], 4);
  EXPECT_EQ(last_logged("level_up")["level"], 4);
  EXPECT_EQ(last_logged("level_reached")["level_string"], "level_4");
}

TEST_F(StateTest, ExperienceCarriesOverIntoFollowingLevels) {
  start();
  // The first entry holds what level 1 needs. Progress is a percentage of the current level's xp,
  // so 50 at level 1 stands for 5 xp. Of the 35 xp added, 5 finish level 1, 20 finish level 2, and
  // 10 of 40 leave 25 % at level 3.
  state_defs::set_table("levels_def", Json::array({{{"xp", 10}}, {{"xp", 20}}, {{"xp", 40}}}));
  stats()["level"] = 1;
  stats()["progress"] = 50;  // 5 of 10 xp
  lib_stats::add_experience(5 + 20 + 10);  // finish 1, all of 2, a quarter of 3
  EXPECT_EQ(stat("level"), 3);
  EXPECT_DOUBLE_EQ(stat("progress"), 25);
}

TEST_F(StateTest, LevelRewardFromTheTableAndBeyondIt) {
  state_defs::set_table("levels_def", Json::array({{{"xp", 10}, {"coins", 0}, {"diamonds", 0}},
                                                   {{"xp", 20}, {"coins", 60}, {"diamonds", 1}}}));
  // Level 2 is the second table entry. Past the end of the table the coins of the last entry go
  // on, while the diamonds no longer come from it: level 7 gives 0 and level 20 gives 10.
  EXPECT_EQ(lib_stats::level_reward(2), (Json{{"coins", 60}, {"diamonds", 1}}));
  EXPECT_EQ(lib_stats::level_reward(7), (Json{{"coins", 60}, {"diamonds", 0}}));
  EXPECT_EQ(lib_stats::level_reward(20), (Json{{"coins", 60}, {"diamonds", 10}}));
}

TEST_F(StateTest, CurrencyChangesAreLoggedWithCategoryEvents) {
  start();
  // A known balance makes the logged one checkable: 100 + 30 is reported as 130.
  stats()["coins"] = 100;
  lib_stats::inc_stats_data("coins", 30, true, "minigames", false, "minigame_memory");
  Json earn = last_logged("earn_virtual_currency");
  EXPECT_EQ(earn["virtual_currency_name"], "coins");
  EXPECT_EQ(earn["value"], 30);
  EXPECT_EQ(earn["item_name"], "minigame_memory");
  EXPECT_EQ(earn["item_category"], "minigames");
  EXPECT_EQ(earn["new_currency_ballance"], 130);
  Json cat = last_logged("earn_coins");
  EXPECT_EQ(cat["earn_coins_minigames"], 30);
  EXPECT_EQ(cat["earn_coins_minigames_not_0"], 30);

  double shopaholic = 0;
  // Sums the steps, so the check covers the total passed on for this achievement: 20 coins spent
  // count as 20.
  state_env::interface().achievement_increment = [&](const std::string& id, double s) {
    if (id == "achievement_shopaholic") shopaholic += s;
  };
  // A spend is logged with a positive value, and the line break in the item name becomes a space.
  lib_stats::inc_stats_data("coins", -20, true, "furniture", false, "sofa\nred");
  Json spend = last_logged("spend_virtual_currency");
  EXPECT_EQ(spend["value"], 20);
  EXPECT_EQ(spend["item_name"], "sofa red");
  EXPECT_EQ(shopaholic, 20);

  // Clears the events logged above, since the earlier earn event would otherwise make the last
  // check fail. The silent log hook is then put in place again.
  state_env::reset();
  state_env::hooks().log_event = [](std::string_view, const Json&) {};
  // The fifth argument suppresses the currency log while the coins are still added.
  lib_stats::inc_stats_data("coins", 5, true, "rewards", true);
  EXPECT_FALSE(logged("earn_virtual_currency"));
}

TEST_F(StateTest, FriendVisitWritesGoToTheFriendsCopyUnlessOwn) {
  start();
  auto& s = lib_stats::store();
  // The friend's copy has to be filled before the visit starts, as the writes below land in it. It
  // has its own coins, 7, so that the two balances can't be mixed up.
  s.friend_data = {{"stats", {{"coins", 7}, {"food", 50}}}, {"game", Json::object()}};
  lib_stats::visit_friend(true);
  stats()["coins"] = 100;
  record("update_interface");
  // Without the own flag the write goes to the friend, 7 + 5 = 12, and stays quiet: no interface
  // update and no currency log.
  lib_stats::inc_stats_data("coins", 5);
  EXPECT_EQ(s.friend_data["stats"]["coins"], 12);
  EXPECT_EQ(stat("coins"), 100);
  EXPECT_TRUE(heard["update_interface"].empty());
  EXPECT_FALSE(logged("earn_virtual_currency"));
  lib_stats::inc_stats_data("coins", 5, true);
  EXPECT_EQ(stat("coins"), 105);
  // Reads follow the same rule as writes: the friend's value by default, the player's own when
  // asked for.
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 12);
  EXPECT_EQ(lib_stats::get_stats_data("coins", true), 105);
  lib_stats::set_room_data("bedroom", "toy", 3);  // always the own rooms
  EXPECT_EQ(lib_stats::store().data["rooms"]["bedroom"]["toy"], 3);
  lib_stats::visit_friend(false);
  // Leaving drops the friend's copy, so nothing may hold on to its contents after the visit.
  EXPECT_TRUE(s.friend_data.is_null());
  EXPECT_EQ(lib_stats::current_mode(), "default");
}

// --- The record ------------------------------------------------------------------------

TEST_F(StateTest, RecordWithWrongTypesKeepsWhatCanBeTrusted) {
  // Damage is handled value by value. The text in coins and the null in health give way to the
  // new-game 100, food 250 is clamped to 100, and good neighbours such as diamonds 12 are kept. In
  // the dates, text, negative numbers and 1e308 are dropped, which leaves 1 and 3.
  Json rec = {{"game", "not a table"},
              {"stats", {{"coins", "lots"}, {"diamonds", 12}, {"level", 7}, {"food", 250}, {"health", nullptr}}},
              {"character", {{"hair", 3}}},
              {"rooms", {{"kitchen", {{"table", 2}}}, {"bedroom", 5}}},
              {"daily_reward_dates", {1, "x", 3, 1e308, -5}},
              {"daily_reward_start_date", -1e308}};
  ASSERT_TRUE(lib_database::write_record(rec));
  start();
  EXPECT_EQ(lib_stats::get_stats_data("diamonds"), 12);
  EXPECT_EQ(lib_stats::get_stats_data("level"), 7);
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 100);  // new-game default
  EXPECT_EQ(lib_stats::get_stats_data("food"), 100);   // clamped
  EXPECT_EQ(lib_stats::get_stats_data("health"), 100);
  EXPECT_EQ(lib_stats::get_character_data("hair"), 3);
  EXPECT_EQ(lib_stats::get_room_data("kitchen", "table"), 2);
  EXPECT_TRUE(lib_stats::store().data["game"].is_object());
  EXPECT_EQ(lib_stats::store().data["daily_reward_dates"], Json::array({1, 3}));  // times only
  EXPECT_EQ(lib_stats::store().data["daily_reward_start_date"], 0);
  // The repair is logged with the path of the value, so a lost stat can be traced.
  EXPECT_TRUE(platform::log::contains("stats.coins"));
}

TEST_F(StateTest, RecordMissingSectionsGetsThemAndKeepsTheRest) {
  // Just the game section is present. It has to survive as it is while stats and rooms are filled
  // in from the new-game defaults.
  ASSERT_TRUE(lib_database::write_record({{"game", {{"room", "home_kitchen"}, {"tutorial_mode", false}}}}));
  start();
  EXPECT_EQ(lib_stats::get_game_data("room", true), "home_kitchen");
  EXPECT_FALSE(lib_stats::store().tutorial_mode);
  EXPECT_EQ(lib_stats::get_stats_data("level"), 1);
  EXPECT_EQ(lib_stats::get_stats_data("food"), 100);
  EXPECT_TRUE(lib_stats::store().data["rooms"].is_object());
  EXPECT_TRUE(platform::log::contains("stats was unusable"));
}

TEST_F(StateTest, CharacterExclusivityRules) {
  start();
  // Item numbers count from 1, so item 2 is the entry that carries the flag in both lists.
  state_defs::set_table("items_def_wardrobe",
                        {{"clothes", Json::array({Json::object(), {{"is_top_with_bottom", true}}})},
                         {"bottom", Json::array({Json::object(), {{"exclude_top_with_bottom", true}}})}});
  lib_stats::set_character_data("hair", 4);
  // Each new piece pushes out the one it can't be worn with: the hat clears the hair, and the hair
  // clips then clear the hat.
  lib_stats::set_character_data("hat", 2);
  EXPECT_TRUE(lib_stats::get_character_data("hair").is_null());
  lib_stats::set_character_data("hair_clips", 1);
  EXPECT_TRUE(lib_stats::get_character_data("hat").is_null());
  lib_stats::set_character_data("bottom", 2);
  // The bottom goes because both flags are there: clothes item 2 includes a bottom, and bottom
  // item 2 is marked as not going with such clothes.
  lib_stats::set_character_data("clothes", 2);
  EXPECT_TRUE(lib_stats::get_character_data("bottom").is_null());
  lib_stats::set_character_data("clothes", nullptr);  // no value, no write
  EXPECT_EQ(lib_stats::get_character_data("clothes"), 2);
  // The third argument forces the write, which is how a slot is emptied on purpose.
  lib_stats::set_character_data("clothes", nullptr, true);
  EXPECT_TRUE(lib_stats::get_character_data("clothes").is_null());
}

TEST_F(StateTest, CharacterIdsKeptAsTextReadAsNumbersUnlessAskedRaw) {
  // Text that is a whole number reads as one, "7" as 7. Text that isn't, such as "x2" or an empty
  // string, comes back unchanged, so callers can still meet a string here.
  ASSERT_TRUE(lib_database::write_record({{"character", {{"color", "7"}, {"ringtone", "x2"}, {"hat", ""}}}}));
  start();
  EXPECT_EQ(lib_stats::get_character_data("color"), 7);
  EXPECT_EQ(lib_stats::get_character_data("color", true, true), "7");
  EXPECT_EQ(lib_stats::get_character_data("ringtone"), "x2");
  EXPECT_EQ(lib_stats::get_character_data("hat"), "");
}

// --- Need gate ---------------------------------------------------------------------------

TEST_F(StateTest, NeedGateOverItsInputs) {
  start();
  // Hunger and tiredness block an action only if its entry asks for it. Illness and the toilet
  // need block cuddle too, although its entry is empty.
  state_defs::set_table("lib_stats_events_def", {{"wool_play", {{"food_priority", true}, {"sleep_priority", true}}},
                                                 {"cuddle", Json::object()}});
  // Each row moves one input away from the "all fine" row or adds a way round the gate. The
  // forced, friend visit and other character rows have every need at a blocking level and the pet
  // sick, so they show that the way round beats all reasons at once.
  struct Case {
    const char* what;
    double wc, food, sleep;
    bool sick, force, friend_visit;
    Json event;
    bool allowed;
    const char* reason;
  } cases[] = {
      {"all fine", 0, 100, 100, false, false, false, {{"action", "wool_play"}}, true, ""},
      {"sick", 0, 100, 100, true, false, false, {{"action", "cuddle"}}, false, "hospital"},
      {"toilet", 95, 100, 100, false, false, false, {{"action", "cuddle"}}, false, "toilet"},
      {"hungry, entry asks", 0, 10, 100, false, false, false, {{"action", "wool_play"}}, false, "eat"},
      {"hungry, not asked", 0, 10, 100, false, false, false, {{"action", "cuddle"}}, true, ""},
      {"hungry, event overrides", 0, 10, 100, false, false, false,
       {{"action", "wool_play"}, {"food_priority", false}}, true, ""},
      {"tired", 0, 100, 20, false, false, false, {{"action", "wool_play"}}, false, "sleep"},
      {"forced", 95, 10, 10, true, true, false, {{"action", "wool_play"}}, true, ""},
      {"friend visit", 95, 10, 10, true, false, true, {{"action", "wool_play"}}, true, ""},
      {"other character", 95, 10, 10, true, false, false,
       {{"action", "wool_play"}, {"event_id", "receptionist"}}, true, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    stats()["wc"] = c.wc;
    stats()["food"] = c.food;
    stats()["sleep"] = c.sleep;
    // The state of the last round would carry over, so a healthy row writes null to clear the
    // illness.
    lib_stats::set_game_data("sick", c.sick ? Json(lib_stats::diseases_def()["fever"]) : Json(), true);
    lib_stats::store().friend_mode = c.friend_visit;
    heard.clear();
    // Registered anew in each round and removed at its end. Two live recorders would both store
    // the event and the count of one would fail.
    record("stats_update");
    auto gate = lib_stats::dispatchEvent(c.event, c.force);
    EXPECT_EQ(gate.allowed, c.allowed);
    EXPECT_EQ(gate.reason, c.reason);
    // One event goes out either way: the action itself if allowed, or a denial whose speech names
    // the reason.
    ASSERT_EQ(heard["stats_update"].size(), 1u);
    if (c.allowed) {
      EXPECT_EQ(heard["stats_update"][0]["action"], c.event["action"]);
    } else {
      EXPECT_EQ(heard["stats_update"][0]["action"], "deny_action");
      EXPECT_EQ(heard["stats_update"][0]["speech"], c.reason);
    }
    platform::input::bus().remove(recorders.back());
    recorders.pop_back();
  }
}

TEST_F(StateTest, NeedGateCheckOnlyDontDenyAndSpeak) {
  start();
  stats()["wc"] = 95;
  record("stats_update");
  // Events are JSON and can't carry a function, so hold() gives a JSON value that stands for it.
  // The denial must pass that same value on as anim_callback.
  Json cb = stats_callbacks::hold([](const Json&) {});
  auto g = lib_stats::dispatchEvent({{"action", "eat"}, {"check_only", true}, {"deny_action", "eat_no"},
                                     {"deny_callback", cb}, {"speak", false}});
  EXPECT_FALSE(g);
  ASSERT_EQ(heard["stats_update"].size(), 1u);  // refused with check_only still denies
  EXPECT_EQ(heard["stats_update"][0]["action"], "eat_no");
  EXPECT_FALSE(heard["stats_update"][0].contains("speech"));
  EXPECT_EQ(heard["stats_update"][0]["anim_callback"], cb);
  heard.clear();
  // dont_deny still refuses but sends nothing, so the caller gets the answer from the return value
  // alone.
  EXPECT_FALSE(lib_stats::dispatchEvent({{"action", "eat"}, {"dont_deny", true}}));
  EXPECT_TRUE(heard["stats_update"].empty());
  stats()["wc"] = 0;
  // An allowed check_only event isn't forwarded either; the action is tested without being carried
  // out.
  EXPECT_TRUE(lib_stats::dispatchEvent({{"action", "eat"}, {"check_only", true}}));
  EXPECT_TRUE(heard["stats_update"].empty());
}

// --- Actions --------------------------------------------------------------------------------

TEST_F(StateTest, ActionEffectsChangeNeedsGiveExperienceAndCure) {
  start();
  // An effect names either a need to change or, as in "bad", an illness to start. A probability
  // limits how often the effects apply.
  state_defs::set_table("lib_stats_events_def",
                        {{"eat", {{"effects", {{{"name", "food"}, {"value", 10}}, {{"name", "wc"}, {"value", 1}}}}}},
                         {"heal", {{"effects", {{{"name", "health"}, {"value", 100}}}}}},
                         {"bad", {{"effects", {{{"name", "stomach"}, {"value", 1}}}}}},
                         {"rare", {{"probability", 30}, {"effects", {{{"name", "fun"}, {"value", 10}}}}}}});
  state_defs::set_table("levels_def", Json::array({{{"xp", 10}}}));
  stats()["food"] = 50;
  stats()["health"] = 40;
  stats()["fun"] = 50;
  platform::input::bus().dispatch("stats_update", {{"action", "eat"}});
  EXPECT_EQ(stat("food"), 60);
  EXPECT_EQ(stat("wc"), 1);
  // Only the 10 points of food earn experience: with the wc point counted as well, progress would
  // be 5.5.
  EXPECT_DOUBLE_EQ(stat("progress"), 10.0 / 20.0 * 100 / 10);  // 10 points -> 0.5 xp -> 5 %
  platform::input::bus().dispatch("stats_update", {{"action", "bad"}});
  EXPECT_EQ(lib_stats::get_game_data("sick", true)["name"], "stomach");
  platform::input::bus().dispatch("stats_update", {{"action", "eat"}, {"effects", {{{"name", "food"}, {"value", -5}}}}});
  EXPECT_EQ(stat("food"), 55);  // the event's own effects replace the entry's
  // Raising health to 100 also ends the illness started by "bad" and sets the time before which
  // the next one can't come.
  platform::input::bus().dispatch("stats_update", {{"action", "heal"}});
  EXPECT_EQ(stat("health"), 100);
  EXPECT_TRUE(lib_stats::get_game_data("sick", true).is_null());
  EXPECT_TRUE(lib_stats::get_game_data("next_sick_time", true).is_number());
  // The roll is compared with probability 30 inclusively: 31 leaves fun alone and 30 applies the
  // effect.
  dice = {31};
  platform::input::bus().dispatch("stats_update", {{"action", "rare"}});
  EXPECT_EQ(stat("fun"), 50);
  dice = {30};
  platform::input::bus().dispatch("stats_update", {{"action", "rare"}});
  EXPECT_EQ(stat("fun"), 60);
}

TEST_F(StateTest, CurrencyToXpBands) {
  // The upper end of a band belongs to it: 250 coins give 1 and 251 give 2. A negative amount, one
  // above the last coin band or an unknown currency gives 0.
  struct Case {
    double amount;
    const char* currency;
    double xp;
  } cases[] = {{0, "coins", 1},       {250, "coins", 1},    {251, "coins", 2},   {1000, "coins", 3},
               {5000, "coins", 4},    {10000, "coins", 5},  {1000000, "coins", 6}, {1000001, "coins", 0},
               {25, "diamonds", 2},   {26, "diamonds", 3},  {100, "diamonds", 4}, {1000, "diamonds", 6},
               {1000000, "diamonds", 7}, {-1, "coins", 0},  {5, "stars", 0}};
  for (auto& c : cases) EXPECT_EQ(lib_stats::currency_xp_value(c.amount, c.currency), c.xp) << c.amount << c.currency;
}

// --- Diseases -----------------------------------------------------------------------------

TEST_F(StateTest, SetDiseaseFormsAndAntiRepeat) {
  start();
  // One name with a health change.
  stats()["health"] = 80;
  // The second argument is added to health: 80 - 30 = 50. The name is also kept as last_disease,
  // which the draws below use to avoid repeats.
  EXPECT_TRUE(lib_stats::set_disease("fever", -30));
  EXPECT_EQ(lib_stats::get_game_data("sick", true)["disease_id"], 3);
  EXPECT_EQ(lib_stats::get_game_data("last_disease", true), "fever");
  EXPECT_EQ(stat("health"), 50);
  // A refused call leaves the running illness as it was.
  EXPECT_FALSE(lib_stats::set_disease("flu"));
  EXPECT_EQ(lib_stats::get_game_data("sick", true)["name"], "fever");
  // Three candidates: the last one is never drawn.
  for (int draw : {0, 1}) {
    // With the last illness left out two candidates remain, so draws 0 and 1 cover both of them.
    dice = {draw};
    lib_stats::set_game_data("last_disease", "tail", true);
    lib_stats::set_disease(Json::array({"tail", "stomach", "fever"}));
    EXPECT_NE(lib_stats::get_game_data("sick", true)["name"], "tail");
  }
  // Two candidates: left out when the roll is below 90, kept otherwise.
  lib_stats::set_game_data("last_disease", "tail", true);
  // Two rolls are taken in this order: the percentage that decides whether the last illness is
  // left out, then the draw among what remains. 89 removes "tail", so draw 0 finds "eye"; with 90
  // below, "tail" stays and draw 0 finds it.
  dice = {89, 0};
  lib_stats::set_disease(Json::array({"tail", "eye"}));
  EXPECT_EQ(lib_stats::get_game_data("sick", true)["name"], "eye");
  lib_stats::set_game_data("last_disease", "tail", true);
  dice = {90, 0};
  lib_stats::set_disease(Json::array({"tail", "eye"}));
  EXPECT_EQ(lib_stats::get_game_data("sick", true)["name"], "tail");
  // Cure: the next illness waits 600..900 s.
  dice = {750};
  // The scripted 750 lies inside the range, so the fixture doesn't clamp it and the wait is
  // exactly now + 750.
  EXPECT_TRUE(lib_stats::set_disease(nullptr));
  EXPECT_TRUE(lib_stats::get_game_data("sick", true).is_null());
  EXPECT_EQ(lib_stats::get_game_data("next_sick_time", true), now + 750);
}

}  // namespace
