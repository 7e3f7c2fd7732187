/*
 * Checks the adult check in front of protected actions: a sum is drawn, its answer is typed on a
 * key pad, and one of two callbacks follows. Most tests open the gate with show_dialog, tap its
 * named buttons through the harness and then step the loop, since shaking and the success pause
 * take loop time. open_gate gives the gate on screen, or null once it has closed. The counters
 * passed and failed show which callback ran, and KEY_EVENT_BLOCKED has to return to its earlier
 * value.
 */
#include "game/services/parental_gate.hpp"

#include <set>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"
#include "services_fixture.hpp"

namespace {

namespace pg = parental_gate;

class ParentalGate : public ServicesTest {
 protected:
  int passed = 0, failed = 0;
  void SetUp() override {
    ServicesTest::SetUp();
    settings::set("parental_gate", true);
    // Closes any gate left over from an earlier test, since only one may be open.
    pg::reset();
  }
  void TearDown() override {
    pg::reset();
    ServicesTest::TearDown();
  }
  // The callbacks hold this, so TearDown resets the gate before the fixture goes away. recreate
  // keeps its default.
  pg::Request request() {
    return {.success_callback = [this] { ++passed; }, .fail_callback = [this] { ++failed; }};
  }
  // Types `answer` on the pad by touch and presses Continue.
  void answer(int value) {
    for (char c : std::to_string(value)) ASSERT_TRUE(h->tap(std::string("gate_key_") + c));
    ASSERT_TRUE(h->tap("gate_continue"));
  }
};

TEST(ParentalGateQuestions, EasyAndHardSumsStayInTheirRangesOverManySeeds) {
  std::set<int> easy_sums;
  for (unsigned seed = 0; seed < 2000; ++seed) {
    // Seeding from the loop counter repeats the draws on every run, and a failure names its seed.
    std::mt19937 random(seed);
    const auto e = pg::draw_question(true, random);
    EXPECT_TRUE(e.a >= 3 && e.a <= 9 && e.b >= 3 && e.b <= 9) << seed;
    easy_sums.insert(e.sum());
    const auto h = pg::draw_question(false, random);
    EXPECT_NE(h.a, h.b) << seed;
    for (int n : {h.a, h.b}) {
      EXPECT_TRUE(n >= 21 && n <= 49) << n;
      EXPECT_NE(n % 10, 0) << n;
    }
    // Two different numbers from 21 to 49, neither ending in 0, give at least 21 + 22 = 43 and at
    // most 48 + 49 = 97. The answer therefore fits the two digits that the pad accepts.
    EXPECT_TRUE(h.sum() >= 43 && h.sum() <= 97) << h.sum();
  }
  EXPECT_EQ(easy_sums.size(), 13u) << "every sum from 6 to 18 comes up";
}

TEST_F(ParentalGate, OnOnlyWhenTheSettingIsExactlyTrue) {
  // 1 and "true" must not count as on: only the JSON value true does, and a setting that is absent
  // means off.
  for (const auto& [value, on] : std::vector<std::pair<Json, bool>>{
           {Json(), false}, {Json(false), false}, {Json(true), true}, {Json(1), false}, {Json("true"), false}}) {
    pg::reset();
    if (value.is_null()) settings::set("parental_gate", nullptr);
    else settings::set("parental_gate", value);
    EXPECT_EQ(pg::is_enabled(), on) << value.dump();
  }
  // Off: every request passes at once and nothing is shown.
  pg::reset();
  settings::set("parental_gate", false);
  passed = 0;
  pg::show_dialog(request());
  pg::show_dialog(request());
  EXPECT_EQ(passed, 2);
  EXPECT_EQ(pg::open_gate(), nullptr);
  EXPECT_EQ(h->find("parental_gate"), nullptr);
}

TEST_F(ParentalGate, TheRightSumPassesAfterItsPauseAndTheFlagComesBack) {
  settings::set("parental_gate_mode", "easy");
  startup_globals().KEY_EVENT_BLOCKED = false;
  pg::show_dialog(request());
  auto gate = pg::open_gate();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
  // A third digit is ignored; back takes the last one off.
  ASSERT_TRUE(h->tap("gate_key_1"));
  ASSERT_TRUE(h->tap("gate_key_2"));
  ASSERT_TRUE(h->tap("gate_key_3"));
  EXPECT_EQ(gate->typed, (std::vector<int>{1, 2}));
  ASSERT_TRUE(h->tap("gate_key_back"));
  ASSERT_TRUE(h->tap("gate_key_back"));
  EXPECT_TRUE(gate->typed.empty());
  // A leading zero still reads as the sum.
  if (gate->question.sum() < 10) { ASSERT_TRUE(h->tap("gate_key_0")); }
  // For a sum of 7 the pad now holds 0 and answer() adds 7, so "07" has to read as 7.
  answer(gate->question.sum());
  EXPECT_TRUE(gate->is_gate_resolved);
  h->tap("gate_cancel");  // ignored during the pause
  h->advance(900);
  // The answer is already accepted, but the callback waits: nothing has run after 900
  // milliseconds, and it has by 1100.
  EXPECT_EQ(passed, 0);
  h->advance(200);
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(pg::open_gate(), nullptr);
  EXPECT_EQ(h->find("parental_gate"), nullptr);
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
}

// A key the finger slides off types nothing, even when the finger comes back
// onto it before letting go; a plain press on it still types.
TEST_F(ParentalGate, AKeyLeftByTheFingerTypesNothing) {
  pg::show_dialog(request());
  auto gate = pg::open_gate();
  ASSERT_NE(gate, nullptr);
  auto key = h->find("gate_key_5");
  ASSERT_NE(key, nullptr);
  // The key's position is relative to its parent, while touches use content coordinates.
  const auto c = key->parent()->local_to_content(key->x, key->y);
  auto touch = [&](const char* phase, float x, float y) {
    platform::input::touch(phase, x, y, 7, h->loop().now_ms());
    h->frames(1);
  };
  touch("began", c.x, c.y);
  // 40 units to the side is off the key. Coming back must not arm it again, so the release types
  // nothing.
  touch("moved", c.x + 40, c.y);
  touch("moved", c.x, c.y);
  touch("ended", c.x, c.y);
  EXPECT_TRUE(gate->typed.empty());
  touch("began", c.x, c.y);
  touch("ended", c.x, c.y);
  EXPECT_EQ(gate->typed, (std::vector<int>{5}));
}

// The padlock on the panel plays its rocking from the sheet's table, round and round.
TEST_F(ParentalGate, ThePadlockRocksOnThePanel) {
  pg::show_dialog(request());
  auto lock = std::dynamic_pointer_cast<platform::display::Sprite>(h->find("gate_animation"));
  ASSERT_NE(lock, nullptr) << "a sprite of images/parental_gate/age_gate.json";
  EXPECT_EQ(lock->sequence(), "rock");
  std::set<int> seen;
  // 40 steps of 75 milliseconds make three seconds of animation; the set collects the distinct
  // frames seen.
  for (int i = 0; i < 40; ++i) {
    seen.insert(lock->frame());
    h->advance(75);
  }
  EXPECT_EQ(seen.size(), 8u) << "every frame comes round, again and again";
}

TEST_F(ParentalGate, AWrongAnswerShakesAndKeepsTheSum) {
  pg::show_dialog(request());
  auto gate = pg::open_gate();
  ASSERT_NE(gate, nullptr);
  const auto first = gate->question;
  ASSERT_TRUE(h->tap("gate_continue"));  // nothing typed: wrong
  EXPECT_FALSE(gate->enabled);
  ASSERT_TRUE(h->tap("gate_key_5"));  // ignored while it shakes
  EXPECT_TRUE(gate->typed.empty());
  {
    auto key = std::dynamic_pointer_cast<platform::widget::PushButton>(h->find("gate_key_7"));
    ASSERT_NE(key, nullptr);
    const auto c = key->parent()->local_to_content(key->x, key->y);
    // Sends only the start of a touch, so the pressed look can be checked while the finger is
    // still down, which a whole tap would not allow.
    platform::input::touch("began", c.x, c.y, 9, h->loop().now_ms());
    h->frames(1);
    EXPECT_FALSE(key->pressed()) << "a key does not light up while the gate shakes";
    platform::input::touch("ended", c.x, c.y, 9, h->loop().now_ms());
    h->frames(1);
    EXPECT_TRUE(gate->typed.empty());
  }
  h->advance(500);
  EXPECT_TRUE(gate->enabled);
  // Packs both numbers into one value, so 25 and 34 become 2534 and a swapped pair would be
  // noticed.
  EXPECT_EQ(first.a * 100 + first.b, gate->question.a * 100 + gate->question.b) << "the same sum is asked again";
  // The shake moves the gate sideways and has to leave it centred again.
  EXPECT_NEAR(gate->x, platform::display::stage().metrics().contentWidth / 2, 0.01);
  answer(gate->question.sum() + 1);
  h->advance(500);
  answer(gate->question.sum());
  h->advance(1100);
  EXPECT_EQ(passed, 1);
}

TEST_F(ParentalGate, OneGateAtATimeAndEveryWayOutRunsNoSuccess) {
  // The flag starts out true here, which tells restoring the earlier value apart from simply
  // clearing it.
  startup_globals().KEY_EVENT_BLOCKED = true;  // kept by whoever set it before
  pg::show_dialog(request());
  auto first = pg::open_gate();
  int other = 0;
  pg::show_dialog({.success_callback = [&] { ++other; }, .fail_callback = [&] { ++other; }});
  EXPECT_EQ(pg::open_gate(), first) << "a second request is dropped";
  // With recreate the open gate is replaced instead of the new request being dropped.
  pg::show_dialog({.success_callback = [this] { ++passed; }, .recreate = true});
  auto second = pg::open_gate();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(failed, 0) << "a recreated gate runs no callback";
  // The back key closes it with no callback; the flag is what it was.
  platform::input::key("back", "down");
  EXPECT_EQ(pg::open_gate(), nullptr);
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
  // Cancel and close run the failure callback.
  for (const char* button : {"gate_cancel", "gate_close"}) {
    pg::show_dialog(request());
    ASSERT_TRUE(h->tap(button));
    EXPECT_EQ(pg::open_gate(), nullptr) << button;
  }
  EXPECT_EQ(failed, 2);
  // The back key in the success pause: the success never runs.
  pg::show_dialog(request());
  auto gate = pg::open_gate();
  // The right sum has been given, but the back key closes the gate within the pause, so the
  // waiting success must be dropped with it.
  answer(gate->question.sum());
  platform::input::key("back", "down");
  h->advance(1500);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(other, 0);
}

}  // namespace
