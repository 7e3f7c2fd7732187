// Errors that escape the game's callbacks, in a started game: each reaches
// the error handler once, and the handler's answer decides whether the
// platform's own handling runs.
#include <stdexcept>

#include "game/core/record.hpp"
#include "game/display/lib_object.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "startup_fixture.hpp"

namespace {

namespace anim = platform::anim;
namespace scene = platform::scene;

// Throws only in the "did" phase of show; any other phase passes quietly, so the scene change gets
// that far before it breaks.
struct ThrowsOnShown : scene::Scene {
  void show(const std::string& phase, const Json&) override {
    if (phase == "did") throw std::runtime_error("broken show did");
  }
};

// One way for an error to escape. Calling raise must provoke exactly one error and leave the game
// fit for the next entry, because the tests below run the table several times.
struct Source {
  const char* what;
  const char* message;
  const char* where;  // in the report's stack text
  std::function<void(test_support::Harness&)> raise;
};

// Both error tests share this table, and its order matters to the first: eleven errors are two
// full rounds of four plus three more, so the eleventh is the scene error.
const std::vector<Source>& sources() {
  static const std::vector<Source> s = {
      {"timer callback", "broken timer", "in a timer callback",
       [](test_support::Harness& h) {
         anim::timers().perform_with_delay(10, [](anim::TimerEvent&) { throw std::runtime_error("broken timer"); });
         // The timer is due after 10 ms, so 50 ms is enough for it to fire.
         h.advance(50);
       }},
      {"transition completion", "broken completion", "in a transition callback",
       [](test_support::Harness& h) {
         auto box = platform::display::new_rect(&platform::display::stage().root(), 0, 0, 10, 10);
         anim::TransitionParams p;
         p.time = 20;
         p.props = {{"alpha", 0.5}};
         p.on_complete = [](const std::shared_ptr<anim::Animatable>&) {
           throw std::runtime_error("broken completion");
         };
         anim::transitions().to(box, p);
         // The 20 ms transition completes well within these 100 ms. The box is then removed so
         // that repeated rounds leave nothing behind on the stage.
         h.advance(100);
         box->remove_self();
       }},
      {"scene show did", "broken show did", "in the scene phase show",
       [](test_support::Harness& h) {
         scene::goto_scene("broken_scene");
         h.advance(50);
         // Leaving the broken scene again lets the next round enter it anew and raise its error
         // once more.
         scene::goto_scene("home_livingroom");
         h.advance(50);
       }},
      {"bus listener", "broken listener", "in a listener of broken_event",
       [](test_support::Harness&) {
         auto id = platform::input::bus().add("broken_event", [](const Json&) -> bool {
           throw std::runtime_error("broken listener");
         });
         platform::input::bus().dispatch("broken_event");
         // Without this removal the next round's dispatch would reach two throwing listeners and
         // report two errors instead of one.
         platform::input::bus().remove(id);
       }},
  };
  return s;
}

// Counts the recorded analytics events whose log_name is "errors". An event without that field
// falls back to an empty text and adds nothing.
std::size_t error_reports(test_support::Harness& h) {
  std::size_t n = 0;
  for (const auto& e : h.events("analytics_event")) n += e.value("log_name", "") == "errors";
  return n;
}

TEST_F(StartupTest, AnErrorThatEscapesACallbackIsReportedOnceAndTheEleventhHandsOverInDevelopment) {
  overrides = {{"debug", true}};
  scene::register_scene("broken_scene", [] { return std::make_shared<ThrowsOnShown>(); });
  start_and_settle();
  // Recording starts after the game has settled, so the totals compared below begin with the first
  // error raised here.
  h->record("unhandledError");
  h->record("analytics_event");
  int errors = 0;
  // The loop has no limit on rounds; it ends through the error count, and the inner break stops
  // the third round after its third entry.
  for (int round = 0; errors < 11; ++round) {
    for (const auto& s : sources()) {
      if (errors == 11) break;
      SCOPED_TRACE(std::string(s.what) + ", error " + std::to_string(errors + 1));
      // Clearing the log ties the check for the platform's own message to this one error, since
      // the same message returns each round.
      platform::log::clear();
      std::size_t before = h->events("unhandledError").size();
      s.raise(*h);
      ++errors;
      // This has to be an ASSERT: the lines below read the last recorded event, which must exist
      // and belong to this error.
      ASSERT_EQ(h->events("unhandledError").size(), before + 1);
      EXPECT_EQ(error_reports(*h), static_cast<std::size_t>(errors));
      const Json& e = h->events("unhandledError").back();
      EXPECT_EQ(e["errorMessage"], s.message);
      EXPECT_NE(record::text(e, "stackTrace").find(s.where), std::string::npos) << e.dump();
      // The first ten count as handled; from the eleventh the platform's own handling runs.
      EXPECT_EQ(platform::log::contains("ERROR: unhandled error: " + std::string(s.message)), errors == 11);
    }
  }
  // After the hand-over the counter stands at -1, not at eleven.
  EXPECT_EQ(globals().utils.error_counter, -1);
}

TEST_F(StartupTest, InAReleaseBuildEveryEscapedErrorIsReportedAndTheGameGoesOn) {
  start_and_settle();
  h->record("unhandledError");
  h->record("analytics_event");
  // Twelve rounds of the three remaining sources make 36 errors, far beyond the ten that
  // development mode handles.
  for (int i = 0; i < 12; ++i)
    for (const auto& s : sources()) {
      if (std::string(s.what) == "scene show did") continue;  // needs its scene; covered above
      platform::log::clear();
      s.raise(*h);
      EXPECT_FALSE(platform::log::contains("ERROR: unhandled error")) << s.what;
    }
  EXPECT_EQ(h->events("unhandledError").size(), 36u);
  EXPECT_EQ(error_reports(*h), 36u);
  EXPECT_EQ(scene::current_name(), "home_livingroom");
}

}  // namespace

namespace {

TEST_F(StartupTest, WithTheTouchRecorderOnAReportNamesTheLastTouchedObject) {
  save_game({{"tutorial_mode", false}});  // a new game's welcome would cover the room
  start_and_settle();
  // The recorder is switched on before the tap, so that it is there to note it.
  utils::enable_touch_info_in_non_fatals();
  auto panel = lib_object::new_object();
  scene::current()->view->insert(panel);
  auto button = platform::display::new_rect(panel.get(), 100, 100, 40, 40);
  // The rectangle's name and its key in the panel's items differ: the tap looks for "play_button",
  // while the recorded text must say "item play".
  button->name = "play_button";
  (*panel->items)["play"] = button;
  button->add_touch_listener([](const platform::display::TouchEvent&) { return true; });
  ASSERT_TRUE(h->tap("play_button"));
  const auto& u = globals().utils;
  ASSERT_TRUE(u.last_touch_name);
  EXPECT_EQ(*u.last_touch_name, "Touch ended: scene " + scene::current_name() + " -> item play");
  std::string report = utils::build_error_report({{"errorMessage", "boom"}});
  // The expected line is built from the recorded touch time itself, so it doesn't depend on when
  // the report is made. The leading line break checks that the entry starts a line of its own.
  std::string line = "\n" + utils::get_timestamp(*u.last_touch_time_exact) + " - Touch ended: scene ";
  EXPECT_NE(report.find(line), std::string::npos) << report;
  panel->remove_self();
}

}  // namespace
