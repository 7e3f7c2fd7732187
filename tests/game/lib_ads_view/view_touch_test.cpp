// Ways out of the view: the back key after its pause, the close control
// (wherever the finger is let go), the action through the question for
// parents, and the back-key hold while the view is open.
#include "platform/anim/anim.hpp"
#include "view_fixture.hpp"

namespace view_test {
namespace {

// Positions count from the view's centre. The button covers y 75 to 125 and the shield y -110 to
// -10, so a tap at (0, 50) falls between them and meets only the background.
const Json kLayout = {
    {"items",
     {{"back", {{"asset", "back"}, {"z", 1}}},
      {"button", {{"asset", "button"}, {"w", 160}, {"h", 50}, {"y", 100}, {"touch_id", "action"}, {"z", 2},
                  {"animate", 1}}},
      {"close", {{"type", "rect"}, {"w", 40}, {"h", 40}, {"x", 210}, {"y", -130}, {"touch_id", "close"}, {"z", 3}}},
      {"shield", {{"type", "rect"}, {"w", 100}, {"h", 100}, {"y", -60}, {"touch_id", "block"}, {"z", 2},
                  {"color", {0, 0, 0, 0.2}}}}}}};

class ViewTouch : public ViewCase {};

TEST_F(ViewTouch, TheBackKeyClosesOnlyAfterItsPause) {
  // 500 ms is inside the pause and 1000 ms is exactly its end, where the key must already work.
  for (const double at : {500.0, 1000.0}) {
    SCOPED_TRACE(at);
    closes.clear();
    auto v = build(kLayout, 480, 320);
    ASSERT_NE(v, nullptr);
    h->advance(at);
    EXPECT_TRUE(platform::input::key("back", "down")) << "consumed either way";
    // Checked only in the early round: at 1000 ms the "down" has already closed the view, so
    // nothing is left to take the "up".
    if (at < 1000) { EXPECT_TRUE(platform::input::key("back", "up")) << "both phases"; }
    if (at < 1000) {
      EXPECT_TRUE(closes.empty());
      EXPECT_NE(h->find("xp_creative_view"), nullptr);
      EXPECT_TRUE(platform::input::key("a", "down")) << "every key is swallowed before the pause ends";
      v->destroy();
    } else {
      // The recorded flag tells whether the close counts as a click; the back key and the close
      // control report false, the action true.
      EXPECT_EQ(closes, std::vector<bool>{false});
      EXPECT_EQ(h->find("xp_creative_view"), nullptr);
    }
  }
  auto v = build(kLayout, 480, 320);
  h->advance(1100);
  EXPECT_FALSE(platform::input::key("a", "down")) << "other keys pass once the back key is on";
  // This one entry is left from the 1000 ms round. The view built after the loop has reported no
  // close, and the swallowed-or-passed "a" key must not add one.
  EXPECT_TRUE(closes.size() == 1);
  v->destroy();
  EXPECT_FALSE(platform::input::key("back", "down")) << "a destroyed view hears no keys";
}

// The press belongs to the control where the finger went down, so the place of the "ended" does
// not matter; only the "ended" closes, never the "moved".
TEST_F(ViewTouch, CloseReleasedOutsideStillCloses) {
  auto v = build(kLayout, 480, 320);
  ASSERT_NE(v, nullptr);
  touch(*v, "began", 210, -130);
  touch(*v, "moved", -150, 50);
  EXPECT_TRUE(closes.empty()) << "moving does nothing";
  touch(*v, "ended", -150, 50);  // let go over the background
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(h->find("xp_creative_view"), nullptr);
  EXPECT_EQ(platform::input::focus(7), nullptr) << "the finger is free again";
}

TEST_F(ViewTouch, ShieldsAndPlainObjectsDoNotCloseOrAct) {
  auto v = build(kLayout, 480, 320);
  ASSERT_NE(v, nullptr);
  int below = 0;
  // Centred on the origin and 2000 on a side, it lies under the whole view and counts only the
  // touches the view lets through.
  auto under = pd::new_rect(nullptr, 0, 0, 2000, 2000);
  under->to_back();
  under->add_touch_listener([&](const pd::TouchEvent&) { return ++below > 0; });
  tap(*v, 0, -60);  // the shield
  EXPECT_EQ(below, 0) << "the shield swallows";
  tap(*v, 0, 50);  // the background picture has no touch id
  EXPECT_GT(below, 0) << "touches pass through objects without an id";
  // An "ended" without a "began" on the control is not a press.
  touch(*v, "ended", 210, -130);
  touch(*v, "ended", 0, 100);
  EXPECT_TRUE(closes.empty());
  EXPECT_TRUE(opened.empty());
  v->destroy();
  // The listener holds a reference to the local counter, so the rectangle has to go before the
  // test returns.
  under->remove_self();
}

TEST_F(ViewTouch, TheActionOpensTheAppAndClosesWithAClickUnlessTheInstallIsInline) {
  struct Case {
    std::string answer;
    int clicks;
    std::vector<bool> closes;
  };
  // A click is reported once, by one of two routes. When the view closes, the close carries it as
  // true and the counter stays 0; an inline install keeps the view open, so the counter takes it
  // instead.
  for (const auto& c : std::vector<Case>{{"store", 0, {true}}, {"", 0, {true}}, {"inline", 1, {}}}) {
    SCOPED_TRACE(c.answer);
    open_answer = c.answer;
    clicks = 0;
    closes.clear();
    opened.clear();
    auto v = build(kLayout, 480, 320);
    ASSERT_NE(v, nullptr);
    tap(*v, 0, 100);
    if (c.answer == "inline") tap(*v, 0, 100);  // a second install reports no second click
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0], "org.example.game|https://play.google.com/store/apps/details?id=org.example.game|77");
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(h->find("xp_creative_view") != nullptr, c.closes.empty());
    if (c.closes.empty()) {
      EXPECT_EQ(opened.size(), 2u);
      // The click was already counted at the first tap, so this close must report false.
      v->close(false);
      EXPECT_EQ(closes, std::vector<bool>{false}) << "closed later without a click";
    }
  }
}

TEST_F(ViewTouch, ACreativeWithNothingToOpenClosesWithAClick) {
  open_answer = "";
  // With both fields empty the opener is still called, and gets "||77"; its empty answer closes
  // the view as a click.
  auto v = build(kLayout, 480, 320, creative({{"sku", ""}, {"url", ""}}));
  ASSERT_NE(v, nullptr);
  tap(*v, 0, 100);
  EXPECT_EQ(opened, std::vector<std::string>{"||77"});
  EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(ViewTouch, TheActionButtonPulsesByItsCornersUntilTheViewGoes) {
  // The two 3:2 sizes swing by 0.03 of the button's size; 568x320 (1.775) and 360x480 (1.33) swing
  // by 0.04.
  for (const auto& [W, H, factor] : std::vector<std::tuple<float, float, float>>{
           {320, 480, 0.03f}, {480, 320, 0.03f}, {568, 320, 0.04f}, {360, 480, 0.04f}}) {
    SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
    auto v = build(kLayout, W, H);  // off-screen parts do not matter here
    ASSERT_NE(v, nullptr);
    auto button = std::dynamic_pointer_cast<pd::Quad>(item("button"));
    ASSERT_NE(button, nullptr);
    // For 0.03 the corners move 4.8 across and 1.5 down, with a tolerance of 0.48. The path holds
    // offsets from the resting corners, in the order top left, bottom left, bottom right, top
    // right.
    const float dx = 160 * factor, dy = 50 * factor, near = 0.1f * dx;
    h->advance(750);
    EXPECT_NEAR(button->path[0].x, -dx, near);  // top left out
    EXPECT_NEAR(button->path[0].y, -dy, near);
    EXPECT_NEAR(button->path[1].y, dy, near);   // bottom left down
    EXPECT_NEAR(button->path[2].x, dx, near);   // bottom right out
    EXPECT_NEAR(button->path[3].y, -dy, near);  // top right up
    h->advance(750);
    EXPECT_NEAR(button->path[0].x, 0, near) << "back in the next 750 ms";
    h->advance(750);
    EXPECT_NEAR(button->path[2].x, dx, near) << "and out again";
    v->destroy();
    // A transition still running here would go on moving the corners of a destroyed button.
    EXPECT_EQ(platform::anim::transitions().running_count(), 0u) << "the pulse ends with the view";
  }
}

// An item pulses when the entry named by its asset key has "animate", whatever its own entry says.
// "copy" uses asset "button", whose entry is animated, so it pulses without the flag. "logo" has
// the flag but points to "back", which lacks it, and "badge" has no asset, so both stay still.
TEST_F(ViewTouch, ThePulseFollowsTheEntryNamedByTheAssetKey) {
  const Json layout = {
      {"items",
       {{"back", {{"asset", "back"}, {"z", 1}}},
        {"button", {{"asset", "button"}, {"w", 160}, {"h", 50}, {"y", 100}, {"touch_id", "action"}, {"animate", 1}}},
        {"copy", {{"asset", "button"}, {"w", 80}, {"h", 40}, {"y", -100}}},
        {"logo", {{"asset", "back"}, {"w", 60}, {"h", 60}, {"x", -100}, {"animate", 1}}},
        {"badge", {{"type", "rect"}, {"w", 40}, {"h", 40}, {"x", 100}, {"animate", 1}}}}}};
  auto v = build(layout, 480, 320);
  ASSERT_NE(v, nullptr);
  // At 750 ms the swing is at its widest, so a pulsing corner is clearly off zero.
  h->advance(750);
  for (const auto& [name, pulses] : std::vector<std::pair<std::string, bool>>{
           {"button", true}, {"copy", true}, {"logo", false}, {"badge", false}, {"back", false}}) {
    auto q = std::dynamic_pointer_cast<pd::Quad>(item(name));
    ASSERT_NE(q, nullptr) << name;
    EXPECT_EQ(q->path[0].x != 0, pulses) << name;
  }
  v->destroy();
}

class ViewGate : public ViewCase {
 protected:
  ViewGate() { gate = true; }
};

TEST_F(ViewGate, TheActionWaitsForTheQuestionAndTheKeyHoldOutlivesIt) {
  // Checked before the build so that the hold seen next can only come from the view.
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
  auto v = build(kLayout, 480, 320);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED) << "the view holds the back key";
  // Past the back key's pause, so a key that reached the view would close it and the checks below
  // would notice.
  h->advance(1100);
  tap(*v, 0, 100);
  // This local hides the fixture's flag of the same name for the rest of the test.
  auto gate = parental_gate::open_gate();
  ASSERT_NE(gate, nullptr) << "the gate comes first";
  EXPECT_TRUE(opened.empty());
  // The back key closes the gate above the view, not the view.
  EXPECT_TRUE(platform::input::key("back", "down"));
  platform::input::key("back", "up");
  h->frames(2);
  EXPECT_EQ(parental_gate::open_gate(), nullptr);
  EXPECT_TRUE(closes.empty());
  EXPECT_NE(h->find("xp_creative_view"), nullptr);
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED) << "the gate gave back only its own hold";
  EXPECT_TRUE(opened.empty()) << "a gate not passed opens nothing";

  // Answered right: the app opens after the gate's pause.
  tap(*v, 0, 100);
  gate = parental_gate::open_gate();
  ASSERT_NE(gate, nullptr);
  // The answer is typed digit by digit: a sum of 12 is pressed as "1", then "2".
  for (char c : std::to_string(gate->question.sum())) gate->press(std::string(1, c));
  gate->press("continue");
  h->advance(1100);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED) << "every hold is back";
}

// Passing the question after its view has closed must neither open the app nor add a second close
// report.
TEST_F(ViewGate, AViewClosedWhileTheGateIsOpenOpensNothingLater) {
  auto v = build(kLayout, 480, 320);
  ASSERT_NE(v, nullptr);
  tap(*v, 0, 100);
  auto gate = parental_gate::open_gate();
  ASSERT_NE(gate, nullptr);
  v->close(false);  // a new show replaced it, say
  for (char c : std::to_string(gate->question.sum())) gate->press(std::string(1, c));
  gate->press("continue");
  // The same wait that lets the app open in the test above, so an action still pending would have
  // shown itself by now.
  h->advance(1100);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(closes, std::vector<bool>{false});
}

}  // namespace
}  // namespace view_test
