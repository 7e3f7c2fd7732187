/*
 * Sends made-up touches, taps and keys into the input module and checks which listeners hear them,
 * in what order, and where an event stops. Touches go through nodes placed on the stage, while
 * keys go to listeners registered with the input module itself. Stage, input and log are global
 * state, so the fixture resets them around the tests. Inside a test the order matters: nodes and
 * listeners come first, then the phases of a touch with rising times.
 */
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"

using namespace platform;
using display::TouchEvent;

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display::stage().reset();
    input::reset();
    log::clear();
  }
  void TearDown() override {
    // The filter test ends with a filter that still swallows every "touch" event, so it is dropped
    // here before another test can meet it.
    input::set_dispatch_filter(nullptr);
    display::stage().reset();
  }
  // A tap is "began" and "ended" at one point with one id, 50 time units apart; t is the start, so
  // t = 200 ends at 250.
  static void tap(float x, float y, std::int64_t id = 0, double t = 0) {
    input::touch("began", x, y, id, t);
    input::touch("ended", x, y, id, t + 50);
  }
};

TEST_F(TouchTest, TopmostFirstStopsAtTheConsumerAndFallsThroughOnFalse) {
  auto bottom = display::new_rect(nullptr, 50, 50, 40, 40);
  // Made second at the same place, so it lies above the first and is asked first.
  auto top = display::new_rect(nullptr, 50, 50, 40, 40);
  std::vector<std::string> seen;
  // Captured by reference, so the same listener can change its answer between touches: false lets
  // "began" reach the lower rect, true keeps "moved" from it.
  bool top_consumes = false;
  top->add_touch_listener([&](const TouchEvent&) { seen.push_back("top"); return top_consumes; });
  bottom->add_touch_listener([&](const TouchEvent&) { seen.push_back("bottom"); return true; });
  input::touch("began", 50, 50, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"top", "bottom"}));
  seen.clear();
  top_consumes = true;
  input::touch("moved", 51, 50, 0, 10);
  EXPECT_EQ(seen, (std::vector<std::string>{"top"}));
}

TEST_F(TouchTest, GroupListenersHearTouchesOnTheirChildren) {
  auto g = display::new_group();
  auto child = display::new_rect(g.get(), 10, 10, 10, 10);
  TouchEvent got;
  g->add_touch_listener([&](const TouchEvent& e) { got = e; return true; });
  input::touch("began", 12, 12, 0, 5);
  EXPECT_EQ(got.phase, "began");
  // The target is the node whose listener runs, here the group, and not the child under the
  // finger. It is held weakly, so it must be locked before use.
  EXPECT_EQ(got.target.lock(), g);
  EXPECT_FLOAT_EQ(got.xStart, 12);
}

// A group whose own listener takes it off the stage (its last owner) lets the
// touch or tap go no further up: it has no parent left, and nothing freed is read.
TEST_F(TouchTest, AGroupThatRemovesItselfInItsListenerEndsTheClimb) {
  for (const char* phase : {"began", "tap"}) {
    SCOPED_TRACE(phase);
    // SetUp runs once per test and not once per pass, so the second event kind needs its own reset
    // to start without the first one's nodes.
    display::stage().reset();
    input::reset();
    auto outer = display::new_group();
    int outer_heard = 0;
    auto count_outer = [&](const TouchEvent&) {
      ++outer_heard;
      return false;
    };
    if (std::string(phase) == "tap") outer->add_tap_listener(count_outer);
    else outer->add_touch_listener(count_outer);
    {
      // This pointer ends with the block, which leaves the outer group as the owner when the touch
      // arrives.
      auto inner = display::new_group(outer.get());
      display::new_rect(inner.get(), 10, 10, 10, 10);
      // A strong pointer in the listener would make the group own itself through its own callback,
      // and it would never be freed.
      std::weak_ptr<display::Node> w = inner;
      auto leave = [w](const TouchEvent&) {
        // Locking keeps the group alive until remove_self has returned.
        if (auto n = w.lock()) n->remove_self();
        return false;
      };
      if (std::string(phase) == "tap") inner->add_tap_listener(leave);
      else inner->add_touch_listener(leave);
    }
    if (std::string(phase) == "tap") tap(12, 12);
    else input::touch("began", 12, 12, 0, 0);
    EXPECT_EQ(outer->children().size(), 0u) << "the inner group left";
    EXPECT_EQ(outer_heard, 0) << "it had no parent left to pass the event to";
  }
}

TEST_F(TouchTest, FocusGetsLaterPhasesAnywhereAndARemovedFocusIsDropped) {
  auto r = display::new_rect(nullptr, 10, 10, 10, 10);
  std::vector<std::string> phases;
  r->add_touch_listener([&](const TouchEvent& e) {
    phases.push_back(e.phase);
    // Focus is tied to the touch id. The next phases at 300,300 are far outside the rect and reach
    // it only because of this call.
    if (e.phase == "began") input::set_focus(e.target.lock(), e.id);
    return true;
  });
  input::touch("began", 10, 10, 0, 0);
  input::touch("moved", 300, 300, 0, 10);
  input::touch("ended", 300, 300, 0, 20);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));

  // The listener takes focus again on this "began"; removing the rect and dropping the test's
  // pointer then leaves the focus without its object.
  input::touch("began", 10, 10, 0, 100);
  r->remove_self();
  r.reset();
  input::touch("moved", 20, 20, 0, 110);  // focus on a removed node: no crash
  EXPECT_TRUE(log::contains("focus was on a removed object"));
}

TEST_F(TouchTest, SecondFingerIgnoredUnlessMultitouch) {
  auto r = display::new_rect(nullptr, 10, 10, 100, 100);
  int began = 0;
  // The comparison adds 1 for "began" and 0 for other phases.
  r->add_touch_listener([&](const TouchEvent& e) { began += e.phase == "began"; return true; });
  input::touch("began", 10, 10, 1, 0);
  // Finger 1 is still down, so finger 2 is dropped. It is not kept for later either: after
  // multitouch is turned on only finger 3 raises the count, to 2.
  input::touch("began", 20, 20, 2, 0);
  EXPECT_EQ(began, 1);
  input::set_multitouch(true);
  input::touch("began", 30, 30, 3, 0);
  EXPECT_EQ(began, 2);
}

TEST_F(TouchTest, TapsCountDoubleTapsAndNotDrags) {
  auto r = display::new_rect(nullptr, 50, 50, 50, 50);
  std::vector<int> taps;
  r->add_tap_listener([&](const TouchEvent& e) { taps.push_back(e.numTaps); return true; });
  tap(50, 50, 0, 0);
  tap(51, 50, 0, 200);
  // The second tap starts 200 after the first and counts as 2; this one starts 1800 after the
  // second, so the count begins again at 1.
  tap(50, 50, 0, 2000);
  input::touch("began", 40, 40, 0, 3000);
  input::touch("ended", 70, 70, 0, 3050);  // a drag is no tap
  EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(TouchTest, GlobalListenersSeeEverythingAndTheFilterSwallows) {
  int global = 0, local = 0;
  input::add_global_touch_listener([&](const TouchEvent&) { ++global; });
  auto r = display::new_rect(nullptr, 10, 10, 10, 10);
  r->add_touch_listener([&](const TouchEvent&) { ++local; return true; });
  tap(10, 10);
  tap(400, 300);
  // Two taps are four events and the global listener hears them all; only the first tap lies on
  // the rect, which gives 2 there.
  EXPECT_EQ(global, 4);
  EXPECT_EQ(local, 2);
  // Answering true swallows the event before global listeners as well as nodes, so neither count
  // moves on the next tap.
  input::set_dispatch_filter([](std::string_view n, const input::Json&) { return n == "touch"; });
  tap(10, 10);
  EXPECT_EQ(local, 2);
  EXPECT_EQ(global, 4);
}

TEST_F(TouchTest, KeysMapBackAndEveryListenerHearsThem) {
  std::vector<std::string> a, b;
  // True does not stop a key as it stops a touch: the second listener still hears all four. It
  // only makes input::key report the key as handled.
  input::add_key_listener([&](const input::KeyEvent& e) { a.push_back(e.keyName + ":" + e.phase); return true; });
  input::add_key_listener([&](const input::KeyEvent& e) { b.push_back(e.keyName); return false; });
  EXPECT_TRUE(input::key("escape", "down"));
  input::key("backspace", "up");
  input::key("q", "down");
  // "q" is an ordinary key until this switch is on, then it arrives as "back". Escape and
  // backspace map to "back" without it.
  input::set_developer_keys(true);
  input::key("q", "down");
  EXPECT_EQ(a, (std::vector<std::string>{"back:down", "back:up", "q:down", "back:down"}));
  EXPECT_EQ(b.size(), 4u);
}

namespace {

// While a native alert is open the back key is the alert's: it answers the
// oldest as its first button, and no listener hears it; other keys pass.
TEST_F(TouchTest, TheBackKeyAnswersAnOpenAlertWithItsFirstButton) {
  // Open alerts belong to the native module, which the fixture does not reset.
  platform::native::reset();
  std::vector<std::string> heard;
  input::add_key_listener([&](const input::KeyEvent& e) { heard.push_back(e.keyName + ":" + e.phase); return true; });
  std::vector<int> answers;
  platform::native::show_alert("Leave?", "", {"No", "Yes"}, [&](int i) { answers.push_back(i); });
  // Adding 10 tells the two alerts apart in one list. Button indexes start at 1, so this one's
  // first button is recorded as 11.
  platform::native::show_alert("Then", "", {}, [&](int i) { answers.push_back(10 + i); });
  EXPECT_TRUE(input::key("space", "down"));
  EXPECT_TRUE(input::key("escape", "down"));
  // The release is taken as well but answers nothing: the second alert stays open until the next
  // "down".
  EXPECT_TRUE(input::key("escape", "up"));
  EXPECT_EQ(answers, std::vector<int>{1}) << "the oldest, as its first button";
  EXPECT_TRUE(input::key("backspace", "down"));
  EXPECT_EQ(answers, (std::vector<int>{1, 11})) << "the one with no buttons, as its OK";
  EXPECT_TRUE(platform::native::pending_alerts().empty());
  input::key("escape", "down");
  EXPECT_EQ(heard, (std::vector<std::string>{"space:down", "back:down"})) << "with no alert open the game hears it";
}

}  // namespace
