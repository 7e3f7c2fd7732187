// Error reports: report texts, the scene history and the debug counter.
#include "core_fixture.hpp"
#include "game/core/utils.hpp"
#include "platform/display/node.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

TEST(Timestamp, Formats) {
  // 3725004 ms is 1 h, 2 min, 5 s and 4 ms. The hour appears only from 3600000 ms on and is not
  // padded, whereas minutes and seconds have two digits. A fraction of a millisecond is cut off,
  // not rounded: 36000001.7 ends in .001.
  struct Case {
    double ms;
    const char* text;
  } cases[] = {{3725004, "1:02:05.004"}, {65004, "01:05.004"}, {0, "00:00.000"},
               {3599999, "59:59.999"},   {3600000, "1:00:00.000"}, {36000000 + 1.7, "10:00:00.001"}};
  for (const auto& c : cases) EXPECT_EQ(utils::get_timestamp(c.ms), c.text) << c.ms;
}

TEST_F(CoreTest, ReportWithoutHistory) {
  run_ms = 65004;
  // Message and stack trace are joined with nothing between them. The line break after "boom" is
  // the one the trace itself begins with; in the next test "m" and "s" come out as "ms".
  std::string r = utils::build_error_report({{"errorMessage", "boom"}, {"stackTrace", "\nstack line"}});
  EXPECT_EQ(r, "\nTime of error: 01:05.004\n\nError: boom\nstack line\n");
}

TEST_F(CoreTest, ReportWithHistoryAligned) {
  run_ms = 1000;
  // Switching the history on records a first entry, "main" with the phase "game_started", stamped
  // with the current run time. That is why run_ms is set beforehand.
  utils::enable_scene_info_in_non_fatals();
  run_ms = 25000;
  utils::record_scene("home_kitchen", "goto");
  run_ms = 3725004;
  // Scene and phase are padded to their longest entry with two spaces after each, and times are
  // set flush right. The time of error starts in the time column, after 12 + 2 + 12 + 2 = 28
  // characters. Rows run from oldest to newest although scene_stack holds the newest first.
  std::string r = utils::build_error_report({{"errorMessage", "m"}, {"stackTrace", "s"}});
  // S = 12 ("home_kitchen"), P = 12 ("game_started"), T = 5 ("25000").
  EXPECT_EQ(r,
            "\n"
            "main          game_started   1000\n"
            "home_kitchen  goto          25000\n"
            "\n"
            "Time of error:              1:02:05.004"
            "\n\nError: ms\n");
  // The history keeps the times as texts; a later report still lines them up.
  EXPECT_EQ(globals().utils.scene_stack[1]["time"], "1000");
  // A six-digit time widens the last column from 5 to 6, which moves the older times one place to
  // the right.
  run_ms = 125000;
  utils::record_scene("town", "load");
  r = utils::build_error_report({{"errorMessage", "m"}});
  EXPECT_NE(r.find("\nmain          game_started    1000\n"
                   "home_kitchen  goto           25000\n"
                   "town          load          125000\n"),
            std::string::npos)
      << r;
}

TEST_F(CoreTest, HistoryKeepsFiveNewestFirst) {
  utils::enable_scene_info_in_non_fatals();
  // With the "main" entry these five make six, one more than the history holds, so the oldest is
  // pushed out.
  for (int i = 1; i <= 5; ++i) utils::record_scene("s" + std::to_string(i), "load");
  const Json& stack = globals().utils.scene_stack;
  ASSERT_EQ(stack.size(), 5u);
  EXPECT_EQ(stack[0]["scene"], "s5");
  EXPECT_EQ(stack[4]["scene"], "s1");  // "main" dropped
}

TEST_F(CoreTest, ContextAppearsOnce) {
  // The description is used up by the first report, so a later, unrelated error does not carry an
  // outdated context.
  globals().utils.error_description = "loading the fridge";
  std::string first = utils::build_error_report({{"errorMessage", "a"}});
  EXPECT_NE(first.find("\nloading the fridge\n\n\nError: a"), std::string::npos);
  std::string second = utils::build_error_report({{"errorMessage", "b"}});
  EXPECT_EQ(second.find("loading the fridge"), std::string::npos);
}

TEST_F(CoreTest, TenErrorsHandledInDebugTheEleventhNot) {
  settings::set("debug", true);
  std::vector<std::string> console;
  globals().services.console_start = [](int size) { EXPECT_EQ(size, 6); };
  globals().services.console_print = [&](const std::string& text, const std::string& colour) {
    EXPECT_EQ(colour, "red");
    console.push_back(text);
  };
  utils::handleErrors();
  // dispatch() passes on the listener's answer, true for a handled error. The calls further down
  // go to the listener directly and see the same answer.
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(platform::input::bus().dispatch("unhandledError", {{"errorMessage", "e"}})) << i;
  // Each error prints four console lines, so error i starts at index 4 * (i - 1): the tenth at 36,
  // the eleventh at 40 with its message at 41. The number in brackets counts down from 9 to 0 and
  // shows -1 once the allowance is spent.
  EXPECT_NE(console[0].find("( 9 )"), std::string::npos);
  EXPECT_NE(console[36].find("( 0 )"), std::string::npos);
  EXPECT_FALSE(utils::unhandledErrorListener({{"errorMessage", "eleventh"}}));
  EXPECT_NE(console[40].find("( -1 )"), std::string::npos);
  EXPECT_EQ(console[41], "eleventh");
  EXPECT_FALSE(utils::unhandledErrorListener({{"errorMessage", "twelfth"}}));

  // Passing true takes the listener off the bus again.
  utils::handleErrors(true);
  EXPECT_EQ(platform::input::bus().count("unhandledError"), 0u);
}

TEST_F(CoreTest, ReleaseBuildsHandleEveryError) {
  Json relayed;
  // base_settings() has no debug entry, so this is the release path, where the report goes out as
  // an "analytics_event" on the bus.
  auto id = platform::input::bus().add("analytics_event", [&](const Json& ev) {
    relayed = ev;
    return false;
  });
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(utils::unhandledErrorListener({{"errorMessage", "e"}, {"stackTrace", "t"}}));
  // The listener writes to a local through a reference, so it has to leave the bus before this
  // function ends.
  platform::input::bus().remove(id);
  EXPECT_EQ(relayed["log_name"], "errors");
  EXPECT_NE(relayed["log_params"].get<std::string>().find("Error: et\n"), std::string::npos);
  // Without debug the counter is not spent: it still stands at 9 after twelve errors.
  EXPECT_EQ(globals().utils.error_counter, 9);
}

namespace {
struct Blank : platform::scene::Scene {};
}  // namespace

TEST_F(CoreTest, SceneHistoryRecordsChangesAndTheShownScene) {
  // The fixture does not reset the scene module, so the test does it on both sides, to start from
  // no scene and to leave none registered for the next test.
  platform::scene::reset();
  platform::scene::register_scene("home_kitchen", [] { return std::make_shared<Blank>(); });
  utils::enable_scene_info_in_non_fatals();
  platform::scene::goto_scene("home_kitchen");
  const Json& stack = globals().utils.scene_stack;
  std::vector<std::string> got;
  // Walked from the back because the newest entry comes first; the result reads in the order
  // things happened.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    got.push_back((*it)["scene"].get<std::string>() + ":" + (*it)["phase"].get<std::string>());
  EXPECT_EQ(got, (std::vector<std::string>{"main:game_started", "home_kitchen:goto", "home_kitchen:will_show",
                                            "home_kitchen:did_show"}));
  platform::scene::reset();
}

TEST_F(CoreTest, DispatchRecorderKeepsTheLastEventName) {
  // Dispatched before the recorder is switched on, so the name stays unset. Afterwards a name is
  // kept even when nobody listens for the event.
  platform::input::bus().dispatch("before_the_recorder");
  EXPECT_EQ(globals().utils.last_dispatch_event_name, "");
  utils::enable_dispatch_event_info_in_non_fatals();
  platform::input::bus().dispatch("stats_update", {{"action", "eat"}});
  platform::input::bus().dispatch("no_listener_at_all");
  EXPECT_EQ(globals().utils.last_dispatch_event_name, "no_listener_at_all");
  // A display object's own events count too.
  auto node = platform::display::new_group(nullptr);
  node->dispatch("animation_end", Json::object());
  EXPECT_EQ(globals().utils.last_dispatch_event_name, "animation_end");
  reset_globals();  // the recorder stops with the globals it wrote to
  platform::input::bus().dispatch("after");
  node->dispatch("after", Json::object());
  EXPECT_EQ(globals().utils.last_dispatch_event_name, "");
}
