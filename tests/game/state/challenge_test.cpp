/*
 * Tests the daily challenge: which task a day gets, how events on the daily_challenge channel move
 * its progress, and how completion is shown, logged and stored. Most tests fix the day's task with
 * use(), send events and read the record back through get_challenge(). The task table, the running
 * challenge and its data file outlast a single step, so they are cleared in order before a new
 * task is chosen. Other days are reached by moving `now` by hand.
 */
#include "game/core/session.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_daily_challenge_def.hpp"
#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

class ChallengeTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // The challenge module holds state outside the fixture. It is reset before start(), so nothing
    // of an earlier test is picked up, and again in TearDown, so nothing is left for the next.
    lib_daily_challenge::reset_for_tests();
    start();
  }
  void TearDown() override {
    lib_daily_challenge::reset_for_tests();
    StateTest::TearDown();
  }
  // Today's task is `task`.
  void use(Json task) {
    // The table holds this one task, so the choice has a single outcome. The order matters: the
    // definitions are reset to take up the new table, then the running challenge and its file go,
    // because init() could otherwise find a record for today and keep its progress.
    task["index"] = 1;
    state_defs::set_table("lib_daily_challenge_def", Json::array({task}));
    lib_daily_challenge_def::reset();
    lib_daily_challenge::reset_for_tests();
    state_env::delete_table(lib_daily_challenge::kDataFile);
    lib_daily_challenge::init();
  }
  // Comparing with true instead of converting makes a null flag read as not completed rather than
  // throw.
  bool completed() { return lib_daily_challenge::get_challenge()["is_completed"] == true; }
  void send(Json e) { platform::input::bus().dispatch("daily_challenge", e); }
};

TEST_F(ChallengeTest, TaskKindsAgainstEventPayloads) {
  // A finished round with no score and no record. A step overrides only the fields its case is
  // about, so nothing else in the event can complete the task.
  const Json end = {{"task", "minigame_end"}, {"score", 0}, {"is_hiscore", false}};
  auto ev = [&](const Json& extra) {
    Json e = end;
    e.update(extra);
    return e;
  };
  // `completed` is the state expected right after the event, so a task completed too early fails
  // just like one never completed.
  struct Step {
    Json event;
    bool completed;
  };
  // What `goal` measures depends on the kind. It is a number of events for count, a number of
  // different names for distinct subtasks and play_different, where a repeat adds nothing, and a
  // threshold for score and level that is met at equality: 499 fails, 500 passes. For earn_coins
  // it is a sum, 30 + 20 reaching 50. For play_same it is rounds of one game, so a, b, b completes
  // at the second b and the round of a does not help.
  struct Case {
    const char* what;
    Json task;
    std::vector<Step> steps;
  } cases[] = {
      {"count", {{"event", "wool_play"}, {"kind", "count"}, {"goal", 2}},
       {{{{"task", "teeth_brush"}}, false}, {{{"task", "wool_play"}}, false}, {{{"task", "wool_play"}}, true}}},
      {"distinct subtasks", {{"event", "open_drawers"}, {"goal", 2}, {"distinct_subtasks", true}},
       {{{{"task", "open_drawers"}, {"subtask", "open_left_kitchen_a"}}, false},
        {{{"task", "open_drawers"}, {"subtask", "open_left_kitchen_a"}}, false},
        {{{"task", "open_drawers"}, {"subtask", "open_lvr_table_b"}}, true}}},
      {"same minigame count", {{"event", "minigame_end"}, {"kind", "minigame_count"}, {"goal", 2}, {"minigame", "minigame_memory"}},
       {{ev({{"minigame_name", "minigame_golf"}}), false},
        {ev({{"minigame_name", "minigame_memory"}}), false},
        {ev({{"minigame_name", "minigame_memory"}}), true}}},
      {"hiscore", {{"event", "minigame_end"}, {"kind", "minigame_hiscore"}, {"minigame", "minigame_2048"}},
       {{ev({{"minigame_name", "minigame_2048"}}), false},
        {ev({{"minigame_name", "minigame_2048"}, {"is_hiscore", true}}), true}}},
      {"score", {{"event", "minigame_end"}, {"kind", "minigame_score"}, {"goal", 500}, {"minigame", "minigame_catch"}},
       {{ev({{"minigame_name", "minigame_catch"}, {"score", 499}}), false},
        {ev({{"minigame_name", "minigame_catch"}, {"score", 500}}), true}}},
      {"level", {{"event", "minigame_end"}, {"kind", "minigame_level"}, {"goal", 5}, {"minigame", "minigame_ballsort"}},
       {{ev({{"minigame_name", "minigame_ballsort"}, {"level", 4}}), false},
        {ev({{"minigame_name", "minigame_ballsort"}, {"level", 5}}), true}}},
      {"earn coins", {{"event", "minigame_end"}, {"kind", "earn_coins"}, {"goal", 50}},
       {{ev({{"minigame_name", "a"}, {"earned", 30}}), false},
        {ev({{"minigame_name", "b"}, {"earned", 20}}), true}}},
      {"play different", {{"event", "minigame_end"}, {"kind", "play_different"}, {"goal", 2}},
       {{ev({{"minigame_name", "a"}}), false}, {ev({{"minigame_name", "a"}}), false},
        {ev({{"minigame_name", "b"}}), true}}},
      {"play same", {{"event", "minigame_end"}, {"kind", "play_same"}, {"goal", 2}},
       {{ev({{"minigame_name", "a"}}), false}, {ev({{"minigame_name", "b"}}), false},
        {ev({{"minigame_name", "b"}}), true}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // use() begins each case with no progress, so the cases do not depend on their order.
    use(c.task);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      send(c.steps[i].event);
      EXPECT_EQ(completed(), c.steps[i].completed) << "step " << i;
    }
  }
}

TEST_F(ChallengeTest, TimedTaskCountsSecondsBetweenBeganAndEnded) {
  use({{"event", "shower_event"}, {"kind", "timed"}, {"goal", 10}});
  send({{"task", "shower_event"}, {"mode", "began"}});
  now += 9;
  send({{"task", "shower_event"}, {"mode", "ended"}});
  // The first shower lasts 9 seconds, one short of the goal. The second lasts exactly 10, which is
  // enough by itself.
  EXPECT_FALSE(completed());
  send({{"task", "shower_event"}, {"mode", "began"}});
  now += 10;
  send({{"task", "shower_event"}, {"mode", "ended"}});
  EXPECT_TRUE(completed());
}

TEST_F(ChallengeTest, CompletionTellsTheInterfaceLogsAndSaves) {
  bool shown = false;
  // The hook has to be in place before the event, because the interface is told while send() is
  // still running.
  state_env::interface().check_show_challenge = [&](bool on) { shown = on; };
  // Without a kind and a goal, a single matching event completes the task.
  use({{"event", "wool_play"}, {"text", "Play with the wool"}});
  send({{"task", "wool_play"}});
  EXPECT_TRUE(shown);
  EXPECT_EQ(last_logged("daily_challenge")["day"], "day 1");
  EXPECT_EQ(last_logged("daily_challenge")["challenge"], "Play with the wool");
  // Reading the file directly shows that completion is saved at once, without a separate call to
  // save.
  EXPECT_EQ(state_env::load_table(lib_daily_challenge::kDataFile).value()["is_completed"], true);
  send({{"task", "wool_play"}});  // nothing more once completed
}

TEST_F(ChallengeTest, TaskNameIsTheLanguagesEntryElseTheTablesText) {
  use({{"event", "wool_play"}, {"text", "Play with the wool"}});
  const struct {
    const char* what;
    Json list;
    const char* expected;
  } cases[] = {
      {"a text entry", Json::array({{{"text", "Spiel mit der Wolle"}}}), "Spiel mit der Wolle"},
      {"a bare text", Json::array({"Juega con la lana"}), "Juega con la lana"},
      {"no entry for the task", Json::array(), "Play with the wool"},
      {"an entry without a text", Json::array({{{"title", "x"}}}), "Play with the wool"},
      {"no list", nullptr, "Play with the wool"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The task has index 1, so its text is looked for in the first entry of the list. A null list
    // stands for a language that lacks the key altogether.
    globals().curr_lang = c.list.is_null() ? Json::object() : Json{{"daily_challenge", c.list}};
    EXPECT_EQ(lib_daily_challenge::get_challenge_name(), c.expected);
  }
  globals().curr_lang = Json::object();
}

TEST_F(ChallengeTest, FriendVisitCountsOnlyFriendTasks) {
  use({{"event", "wool_play"}});
  lib_stats::store().friend_mode = true;
  // The event matches the task and would complete it outside a visit; friend mode alone holds it
  // back. The friend_visit task below is completed in that same mode.
  send({{"task", "wool_play"}});
  EXPECT_FALSE(completed());
  use({{"event", "friend_visit"}});
  lib_stats::store().friend_mode = true;
  send({{"task", "friend_visit"}});
  EXPECT_TRUE(completed());
}

TEST_F(ChallengeTest, StreakContinuesAfterACompletedDayAndNewDayReplacesTheTask) {
  bool exclaimed = false;
  state_env::interface().challenge_exclamation = [&] { exclaimed = true; };
  use({{"event", "wool_play"}});
  // The exclamation is raised by a timer while the task is open, and 600 on the test clock is
  // enough for it.
  advance(600);
  EXPECT_TRUE(exclaimed);
  send({{"task", "wool_play"}});
  ASSERT_TRUE(completed());
  now += 86400;
  // A day later the completed task is out of date but stays in place until a new one is chosen,
  // which is why the next event leaves the day count at 1.
  EXPECT_FALSE(lib_daily_challenge::is_challenge_valid());
  send({{"task", "wool_play"}});  // a completed task hears nothing, even a stale one
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_day"], 1);
  // Yesterday's task was completed, so the streak goes from 1 to 2.
  lib_daily_challenge::choose_new_task();
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_day"], 2);
  send({{"task", "wool_play"}});
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_date"], session::day_text(now));
  EXPECT_TRUE(completed());
  // The last task was completed, but the day after it had none, so the streak starts again at 1.
  now += 2 * 86400;  // a day missed
  lib_daily_challenge::choose_new_task();
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_day"], 1);
}

TEST_F(ChallengeTest, OpenTaskOfAnotherDayIsReplacedBeforeTheEventCounts) {
  use({{"event", "wool_play"}, {"goal", 2}});
  send({{"task", "wool_play"}});
  now += 86400;
  // The event arrives on the next day with the old task half done. The task is replaced first and
  // the event counts for the new one, so progress is 1 and not the 2 that would have completed
  // yesterday's task.
  send({{"task", "wool_play"}});
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_date"], session::day_text(now));
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_day"], 1);  // yesterday's was not completed
  EXPECT_EQ(lib_daily_challenge::get_challenge()["progress"], 1);
}

TEST_F(ChallengeTest, TasksAboveTheLevelAreNotGivenAndMinigameLevelsAreAligned) {
  // Task a asks for level 5, b asks for less than its minigame does, and c names a minigame that
  // the source below does not list.
  state_defs::set_table("lib_daily_challenge_def",
                        Json::array({{{"event", "a"}, {"level", 5}, {"index", 1}},
                                     {{"event", "b"}, {"level", 1}, {"minigame", "minigame_golf"}, {"index", 2}},
                                     {{"event", "c"}, {"level", 1}, {"minigame", "minigame_gone"}, {"index", 3}}}));
  lib_daily_challenge_def::reset();
  lib_daily_challenge_def::set_minigames_source(
      [] { return Json::array({{{"scene_name", "minigame_golf"}, {"locked", 3}}}); });
  // The source must be set by now, since the levels come from it: b rises from 1 to 3, where
  // minigame_golf unlocks, and c is disabled because its minigame is not found.
  lib_daily_challenge_def::fix_minigame_levels();
  const Json& t = lib_daily_challenge_def::tasks();
  EXPECT_EQ(t[1]["level"], 3);
  EXPECT_EQ(t[2]["disabled"], true);
  // At level 3 task a is out of reach and c is disabled, so b is the only candidate and the record
  // holds its index, 2.
  stats()["level"] = 3;
  lib_daily_challenge::init();
  EXPECT_EQ(lib_daily_challenge::get_challenge()["task"], 2);
}

}  // namespace

namespace {

struct MalformedFile {
  const char* what;
  const char* text;
};
// GoogleTest finds this function by argument-dependent lookup and prints the description instead
// of the raw bytes of the struct.
void PrintTo(const MalformedFile& c, std::ostream* os) { *os << c.what; }

class MalformedChallengeFile : public ChallengeTest, public ::testing::WithParamInterface<MalformedFile> {};

TEST_P(MalformedChallengeFile, IsKeptAsideAndTodaysTaskIsChosenAnew) {
  // SetUp has already started a challenge. It is dropped so that init() reads the file written
  // next, as it would at a fresh start.
  lib_daily_challenge::reset_for_tests();
  ASSERT_TRUE(platform::fs::write_file(lib_daily_challenge::kDataFile, platform::fs::Folder::Documents,
                                       GetParam().text));
  // Cleared so that the lines counted below come from init() alone.
  platform::log::clear();
  lib_daily_challenge::init();
  Json rec = lib_daily_challenge::get_challenge();
  ASSERT_TRUE(rec.is_object());
  EXPECT_EQ(rec["current_date"], session::day_text(now));
  EXPECT_EQ(rec["progress"], 0);
  int lines = 0;
  for (const auto& l : platform::log::recent()) lines += l.find("lib_challenge_data.json") != std::string::npos;
  EXPECT_EQ(lines, 1) << "one line for the one file";
  EXPECT_TRUE(platform::log::contains("lib_challenge_data.json kept aside as lib_challenge_data.json.unreadable-"));
  EXPECT_TRUE(platform::log::contains("(malformed; today's task is chosen anew)"));
  // The old bytes wait beside the new file.
  bool kept = false;
  // The end of the aside name is not fixed here, so the folder is searched by prefix and the
  // content is compared byte for byte.
  for (const auto& name : platform::fs::list("", platform::fs::Folder::Documents))
    if (name.rfind("lib_challenge_data.json.unreadable-", 0) == 0)
      kept = *platform::fs::read_file(name, platform::fs::Folder::Documents) == GetParam().text;
  EXPECT_TRUE(kept);
  // The new file must itself pass the check, or the next start would set it aside as well.
  EXPECT_TRUE(lib_daily_challenge::valid_record(*state_env::load_table(lib_daily_challenge::kDataFile)));
}

// The texts are all well-formed JSON, so parsing succeeds and only the check of the record's shape
// can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedChallengeFile,
    ::testing::Values(MalformedFile{"a number for the date", R"({"current_date": 20231114, "task": 1})"},
                      MalformedFile{"a list for the record", R"([1, 2, 3])"},
                      MalformedFile{"a map for the rounds count", R"({"task": 1, "rounds": {"golf": {"n": 1}}})"},
                      MalformedFile{"text for the progress", R"({"task": 1, "progress": "lots"})"},
                      MalformedFile{"a list for the rounds", R"({"task": 1, "rounds": []})"}));

TEST_F(ChallengeTest, EventFieldsOfAnotherTypeCountAsAbsent) {
  use({{"event", "minigame_end"}, {"kind", "minigame_hiscore"}, {"minigame", "minigame_golf"}, {"level", 1}});
  // In each event one field has the wrong type: the task, the minigame's name, or the hiscore
  // flag. It must neither throw nor count.
  for (Json e : {Json{{"task", 7}}, Json{{"task", "minigame_end"}, {"minigame_name", 3}},
                 Json{{"task", "minigame_end"}, {"minigame_name", "minigame_golf"}, {"is_hiscore", "yes"}}})
    send(e);
  EXPECT_FALSE(completed());
  // The same event with a real boolean completes the task, so the type of the flag was all that
  // held the third one back.
  send({{"task", "minigame_end"}, {"minigame_name", "minigame_golf"}, {"is_hiscore", true}});
  EXPECT_TRUE(completed());
}

}  // namespace
