/*
 * Checks which animation the pet gets, both by direct calls to lib_stats::find_animation and by
 * stats_update actions on the input bus, whose answers come back as update_character events. SetUp
 * installs small tables of clips, sequences and event records, so the expected clip names follow
 * from the data set there. The recorder `heard` keeps growing while a test runs, so a test looks
 * at the last event or clears the list before the step it measures.
 */
#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

// A clip number belongs to one variant, so the clip in an answer tells which was picked: clip1 is
// the idle for high fun, clip2 the one for low fun, clip6 to clip8 the first wave and clip9 the
// second.
class AnimTest : public StateTest {
 protected:
  // Full bounds for the needs a variant does not single out.
  static Json bounded(Json v) {
    // Only missing bounds are filled in: a variant with fun_min 50 keeps it and gets 0 to 100 for
    // health, food and sleep.
    for (const char* n : {"health", "food", "fun", "sleep"}) {
      if (!v.contains(std::string(n) + "_min")) v[std::string(n) + "_min"] = 0;
      if (!v.contains(std::string(n) + "_max")) v[std::string(n) + "_max"] = 100;
    }
    return v;
  }
  void SetUp() override {
    StateTest::SetUp();
    start();
    Json defs_anim = Json::array();
    // The entries carry no id of their own; ids 1 to 9 in the sequences mean clip1 to clip9 by
    // their place in this list.
    for (int i = 1; i <= 9; ++i) defs_anim.push_back({{"name", "clip" + std::to_string(i)}});
    lib_stats::set_animation_tables(
        {{"idle", Json::array({bounded({{"id", 1}, {"id_animation_loop", {1}}, {"fun_min", 50}, {"fun_max", 100}}),
                               bounded({{"id", 2}, {"id_animation_loop", {2}}, {"fun_min", 0}, {"fun_max", 49}})})},
         {"random", Json::array({{{"id", 1}, {"id_animation_loop", {3}}}})},
         {"hungry_start", Json::array({{{"id", 1}, {"id_animation_loop", {4}}}})},
         {"sick_fever", Json::array({{{"id", 1}, {"id_animation_loop", {5}}}})},
         {"wave", Json::array({{{"id", 1}, {"id_animation_start", {6}}, {"id_animation_loop", {7}}, {"loops", 3},
                                {"id_animation_end", {8, 99}}, {"next_animations", {"idle"}}, {"must_finish", 1}},
                               {{"id", 2}, {"id_animation_loop", {9}}, {"not_friend", 1}}})}},
        defs_anim);
    // The four actions cover a sequence that depends on the needs, a plain one, a sequence name
    // that no table has, and a record without an animation.
    state_defs::set_table("lib_stats_events_def",
                          {{"idle", {{"animation", {{"anim_name", "idle"}, {"check_stats", true}}}}},
                           {"wave", {{"animation", {{"anim_name", "wave"}}}}},
                           {"nothing", {{"animation", {{"anim_name", "missing_sequence"}}}}},
                           {"quiet", Json::object()}});
    record("update_character");
    record("stats_update");
  }
  // Gives null instead of calling back() on an empty list, so a test can tell that no update came.
  Json last_character() { return heard["update_character"].empty() ? Json() : heard["update_character"].back(); }
};

TEST_F(AnimTest, SequenceClipsAndVariantById) {
  Json p = lib_stats::find_animation({{"name", "wave"}, {"id", 1}});
  // loops 3 repeats the loop clip between the start and end clips: 6, then 7 7 7, then 8.
  EXPECT_EQ(p["sequence"], Json::array({"clip6", "clip7", "clip7", "clip7", "clip8"}));  // id 99 has no clip
  EXPECT_EQ(p["must_finish"], true);
  EXPECT_EQ(p["next_sequence"], "idle");
  EXPECT_TRUE(stats_callbacks::is_handle(p["anim_callback"]));
  EXPECT_TRUE(lib_stats::find_animation({{"name", "nope"}}).is_null());
  EXPECT_TRUE(platform::log::contains("find_animation nope"));
}

TEST_F(AnimTest, IdleVariantFollowsTheNeedsAndGivesWayToNeedsAndIllness) {
  // Fun 20 lies within 0 to 49, the range of the second idle variant, so clip2 is the only match.
  stats()["fun"] = 20;
  platform::input::bus().dispatch("stats_update", {{"action", "idle"}});
  EXPECT_EQ(last_character()["sequence"], Json::array({"clip2"}));
  EXPECT_EQ(last_character()["anim_name"], "idle");
  stats()["food"] = 10;
  platform::input::bus().dispatch("stats_update", {{"action", "idle"}});
  EXPECT_EQ(last_character()["anim_name"], "hungry_start");
  // Food goes back to full first, so the fever alone explains the next sequence.
  stats()["food"] = 100;
  lib_stats::set_disease("fever");
  platform::input::bus().dispatch("stats_update", {{"action", "idle"}});
  EXPECT_EQ(last_character()["anim_name"], "sick_fever");
  lib_stats::set_disease(nullptr);
  // The second idle in a row turns random.
  stats()["fun"] = 80;
  // The hungry and sick sequences broke the row of idles, so this one counts as the first again
  // and the next one turns random.
  platform::input::bus().dispatch("stats_update", {{"action", "idle"}});
  EXPECT_EQ(last_character()["anim_name"], "idle");
  platform::input::bus().dispatch("stats_update", {{"action", "idle"}});
  EXPECT_EQ(last_character()["anim_name"], "random");
  EXPECT_EQ(last_character()["to_setup"], true);
}

TEST_F(AnimTest, FollowUpRunsOnlyAfterThePetStartedAndCallersReplaceIt) {
  platform::input::bus().dispatch("stats_update", {{"action", "wave"}, {"speech_next", "hello"}});
  Json p = last_character();
  ASSERT_FALSE(p.is_null());
  EXPECT_TRUE(lib_stats::is_loading(lib_stats::default_event_id()));
  heard["stats_update"].clear();
  stats_callbacks::run(p["anim_callback"]);  // still loading: nothing
  EXPECT_TRUE(heard["stats_update"].empty());

  platform::input::bus().dispatch("stats_update", {{"action", "wave"}});
  p = last_character();
  // The event_callback ends the loading state, and only then does the anim_callback send the
  // follow-up. Its action, idle, is the wave variant's next_animations entry.
  stats_callbacks::run(p["event_callback"]);
  EXPECT_FALSE(lib_stats::is_loading(lib_stats::default_event_id()));
  heard["stats_update"].clear();
  stats_callbacks::run(p["anim_callback"]);
  ASSERT_EQ(heard["stats_update"].size(), 1u);
  EXPECT_EQ(heard["stats_update"][0]["action"], "idle");

  // A caller's own anim_callback comes back as the same handle, in place of the one that would
  // send idle.
  bool mine = false;
  Json cb = stats_callbacks::hold([&](const Json&) { mine = true; });
  platform::input::bus().dispatch("stats_update", {{"action", "wave"}, {"anim_callback", cb}});
  EXPECT_EQ(last_character()["anim_callback"], cb);
  stats_callbacks::run(last_character()["anim_callback"]);
  EXPECT_TRUE(mine);
}

TEST_F(AnimTest, FriendModeDropsNotFriendVariants) {
  lib_stats::store().friend_mode = true;
  for (int i = 0; i < 2; ++i) {
    dice = {1};  // would pick the second variant if it were there
    Json p = lib_stats::find_animation({{"name", "wave"}});
    EXPECT_EQ(p["sequence"][0], "clip6");
  }
}

TEST_F(AnimTest, MissingVariantRetriesIdleABoundedNumberOfTimes) {
  // During a visit every idle variant is barred.
  lib_stats::set_animation_tables({{"idle", Json::array({{{"id", 1}, {"not_friend", 1}}})}}, {});
  lib_stats::store().friend_mode = true;
  // This action names a sequence that does not exist, so the game falls back to idle, whose single
  // variant friend mode bars.
  platform::input::bus().dispatch("stats_update", {{"action", "nothing"}});
  int retries = 0;
  // 40 steps of 250 give a fourth retry ample time to show up. Clearing the list in each step
  // keeps an idle from being counted twice.
  for (int i = 0; i < 40; ++i) {
    heard["stats_update"].clear();
    advance(250);
    for (auto& e : heard["stats_update"])
      if (e["action"] == "idle") ++retries;
  }
  // The idle itself has no usable variant: the store gives up instead of retrying for ever.
  EXPECT_EQ(retries, 3);
  EXPECT_TRUE(platform::log::contains("no usable idle variant"));
  // Giving up must end the loading state too, as no pet will start and end it.
  EXPECT_FALSE(lib_stats::is_loading(lib_stats::default_event_id()));
}

TEST_F(AnimTest, ActionWithoutAnimationRecordSendsNoCharacterUpdate) {
  platform::input::bus().dispatch("stats_update", {{"action", "quiet"}});
  platform::input::bus().dispatch("stats_update", {{"action", "unknown_action"}});
  EXPECT_TRUE(heard["update_character"].empty());
  EXPECT_TRUE(platform::log::contains("no entry for action unknown_action"));
}

}  // namespace
