// The nail studio's tools on their own: the way home, the leaning, the
// scrubbing and the bursts they throw.
#include <gtest/gtest.h>

#include <cmath>

#include "game/spa/spa_common.hpp"
#include "game/spa/spa_nail_tools.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/spa/spa_fixture.hpp"

namespace sn = spa_nail;
namespace pd = platform::display;
using spa_common::opacity;

// Drives single tools without the studio around them: `home` stands in for the group a tool rests
// in, `drag` for the layer it lies in under the finger. The tests make the calls that a touch
// would lead to (pick-up, cleaning, rotation, park), advance the clock by hand and then read
// layers, timers and counters. Each tool built must pass through keep(), because teardown destroys
// just what is listed there.
class NailToolsTest : public SpaTest {
 protected:
  std::shared_ptr<pd::Node> home = pd::new_group(nullptr), drag = pd::new_group(nullptr);
  std::vector<sn::ToolPtr> made;
  // Hands back the same pointer with its concrete type, so it can wrap a constructor call while
  // the list holds plain ToolPtr. Keep a tool once: a second entry would have destroy() called on
  // it again.
  template <class T>
  std::shared_ptr<T> keep(std::shared_ptr<T> t) {
    made.push_back(t);
    return t;
  }
  void TearDown() override {
    // The tools go before the base fixture is torn down, while what it set up is still there.
    for (auto& t : made) t->destroy();
    SpaTest::TearDown();
  }
  float cx() const { return pd::stage().metrics().contentWidth / 2; }
  bool running(const sn::NailTool& t, const std::string& name) {
    return t.transitions && t.transitions->count(name) && t.transitions->at(name).is_running();
  }
};

TEST_F(NailToolsTest, AToolLetGoWhereItLiesIsHomeIn50MsThenSettles) {
  for (const char* name : {"new_soap", "new_liquid_soap", "new_tool", "new_glitter"}) {
    SCOPED_TRACE(name);
    auto creator = sn::nail_tool_creator(name);
    ASSERT_TRUE(creator);
    auto t = keep(creator({.x = 100, .y = 200, .group = home.get(), .id = 2}));
    t->on_pick_up(110, 190, nullptr, 0);
    h->advance(300);
    drag->insert(t);  // the drag layer lies where the tools' group lies
    // Out of `home` and 10 points off, the tool must both change parent and move to pass the
    // checks below; one that never left would prove nothing.
    t->x += 10;       // moved a little, within 50 points of home
    // The flag is raised by the test before park(). It has to outlast the arrival and drop only
    // when the settling ends, so it is read at 60 ms and again at 860 ms.
    t->set_parking(true);
    ASSERT_TRUE(t->park(home.get()));
    h->advance(60);
    EXPECT_EQ(t->parent(), home.get()) << "home after 50 ms";
    EXPECT_FLOAT_EQ(t->x, 100);
    EXPECT_FLOAT_EQ(t->y, 200);
    EXPECT_TRUE(t->parking()) << "still settling";
    h->advance(800);
    EXPECT_FALSE(t->parking());
    EXPECT_NEAR(t->layer("front")->xScale, 1, 1e-3);
    EXPECT_NEAR(t->layer("front")->rotation, 0, 1e-3);
  }
  // A far one takes a millisecond a point.
  auto soap = keep(sn::new_soap({.x = 100, .y = 200, .group = home.get()}));
  drag->insert(soap);
  // From 100 to 400 is 300 points; the checks at 250 and 350 ms bracket the expected 300 ms.
  soap->x = 400;
  soap->set_parking(true);
  soap->park(home.get());
  h->advance(250);
  EXPECT_NE(soap->parent(), home.get()) << "300 points take 300 ms";
  h->advance(100);
  EXPECT_EQ(soap->parent(), home.get());
}

TEST_F(NailToolsTest, TheLiquidSoapKeepsItsSideWithinSixtyPointsOfTheCentre) {
  auto s = keep(sn::new_liquid_soap({.x = 100, .y = 200, .group = home.get()}));
  auto g = s->group("front");
  struct Case {
    float x;
    float scale, rotation;
  };
  // Picked up right of the centre it is mirrored and turned to 45.
  s->on_pick_up(cx() + 100, 150, nullptr, std::nullopt);
  h->advance(150);
  EXPECT_FLOAT_EQ(g->xScale, -1);
  EXPECT_NEAR(g->rotation, 45, 1e-3);
  EXPECT_TRUE(s->item("bottle_angled")->isVisible);
  EXPECT_FALSE(s->item("bottle_straight")->isVisible);
  // The cases build on each other, so their order matters. The pick-up left the bottle mirrored;
  // 30 and 60 left of the centre keep it so, 61 flips it, 59 to the right keeps the new side and
  // 61 flips it back.
  for (const Case& c : {Case{cx() - 30, -1, 45}, Case{cx() - 60, -1, 45}, Case{cx() - 61, 1, -45}, Case{cx() + 59, 1, -45},
                        Case{cx() + 61, -1, 45}}) {
    s->fix_rotation(0, false, c.x, 0);
    h->advance(110);
    EXPECT_FLOAT_EQ(g->xScale, c.scale) << c.x - cx();
    EXPECT_NEAR(g->rotation, c.rotation, 1e-3) << c.x - cx();
  }
  // Held over a nail it pumps every 500 ms; off it, the pump is up within 50.
  s->on_cleaning(true);
  h->advance(250);
  // Sampled at 250 ms and again at 750 ms, the same point of two successive strokes; a pump that
  // ran only once would be up by the second look.
  EXPECT_NEAR(s->group("pump")->y, 15, 1);
  h->advance(500);
  EXPECT_NEAR(s->group("pump")->y, 15, 1) << "the next stroke follows";
  s->on_cleaning(false);
  h->advance(60);
  EXPECT_FLOAT_EQ(s->group("pump")->y, 0);
  // Home again it stands upright and unmirrored.
  s->park(home.get());
  h->advance(1500);
  EXPECT_FLOAT_EQ(g->xScale, 1);
  EXPECT_FALSE(s->item("bottle_angled")->isVisible);
}

TEST_F(NailToolsTest, ScrubbingStopsItsSoundATenthOfASecondAfterTheLastMoveWhileTheFoamGoesOn) {
  auto soap = keep(sn::new_soap({.x = 100, .y = 200, .group = home.get(), .particles_group = home}));
  auto foam = platform::particles::find_emitter("E_PAW_SOAP_PARTICLES");
  ASSERT_TRUE(foam);
  soap->on_cleaning(true);
  // The moves come at 0 and 60 ms. Without a restart the timer would be gone at the 120 ms check;
  // restarted, it runs out at 160 and is gone at 180.
  h->advance(60);
  soap->on_cleaning(true);
  EXPECT_TRUE(soap->timers->count("stop_sound"));
  h->advance(60);
  EXPECT_TRUE(soap->timers->count("stop_sound")) << "the second move restarted the timer";
  h->advance(60);
  EXPECT_FALSE(soap->timers->count("stop_sound"));
  EXPECT_FALSE(soap->sound_channel);
  EXPECT_TRUE(foam->is_active()) << "the foam keeps coming while the soap is on the paw";
  soap->on_cleaning(false);
  EXPECT_FALSE(foam->is_active());
  // The cotton pad soils only while it wipes, 0.01 a move.
  auto pad = keep(sn::new_cotton_pad({.group = home.get()}));
  for (int i = 0; i < 3; ++i) pad->on_cleaning(true);
  EXPECT_NEAR(pad->dirt(), 0.03, 1e-9);
  pad->on_cleaning(false);
  // No time is advanced after the release, so the release itself must cancel the timer instead of
  // letting it run out.
  EXPECT_FALSE(pad->timers->count("stop_sound"));
}

TEST_F(NailToolsTest, EachEndOfACottonStickSoilsOnItsOwn) {
  auto stick = keep(sn::new_cotton_stick({.group = home.get(), .id = 2}));
  // The second argument names the end that touched. Left out, as further down, the move counts for
  // end 1.
  stick->on_cleaning(true, 2);
  stick->on_cleaning(true, 2);
  EXPECT_NEAR(stick->dirt(2), 0.02, 1e-9);
  EXPECT_DOUBLE_EQ(stick->dirt(1), 0);
  stick->on_cleaning(true);
  EXPECT_NEAR(stick->dirt(1), 0.01, 1e-9);
  EXPECT_EQ(stick->fix_rotation(300, true, 0, 0), 30) << "(angle + 90) mod 360";
  // The box: a pop cut short by the next leaves its stick at full size.
  auto box = keep(sn::new_cotton_sticks({.group = home.get()}));
  box->show_stick(false, 1);
  box->show_stick(false, 2);
  EXPECT_FALSE(box->item("cotton_stick_1")->isVisible);
  box->show_stick(true, 1);
  h->advance(100);
  // Stick 1 is 100 ms into its pop here. Showing stick 2 must jump it to full size at once, and
  // stick 2 is read before any frame, at its starting scale of 0.8.
  box->show_stick(true, 2);
  EXPECT_FLOAT_EQ(box->item("cotton_stick_1")->xScale, 1);
  EXPECT_FLOAT_EQ(box->item("cotton_stick_1")->yScale, 1);
  EXPECT_FLOAT_EQ(box->item("cotton_stick_2")->xScale, 0.8f);
  h->advance(800);
  EXPECT_NEAR(box->item("cotton_stick_2")->yScale, 1, 1e-3);
}

TEST_F(NailToolsTest, CareToolsLeanByTheFanAngleAndTheFileThrowsDustEverySixthMove) {
  const auto& m = pd::stage().metrics();
  const float bottom = m.contentHeight - m.screenOriginY;
  // The angle is 0 on the centre line and grows to the right. To the left it wraps below 360
  // instead of going negative, hence the bound of 270.
  EXPECT_NEAR(sn::fan_angle({cx(), 100}), 0, 1e-6);
  EXPECT_GT(sn::fan_angle({cx() + 50, bottom - 100}), 0);
  EXPECT_LT(sn::fan_angle({cx() + 50, bottom - 100}), 90);
  EXPECT_GT(sn::fan_angle({cx() - 50, bottom - 100}), 270);
  auto file = keep(sn::new_tool({.x = 230, .y = 250, .group = home.get(), .id = 1}));
  EXPECT_EQ(file->tool_kind, "file");
  struct Case {
    double angle, r;
    float side;
  };
  // The lean is 75 plus the angle taken as signed: 350 counts as -10 and gives 65, 300 as -60 and
  // gives 15. Of these angles only 10, to the right of the middle, puts the tool on side -1.
  for (const Case& c : {Case{0, 75, 1}, Case{10, 85, -1}, Case{350, 65, 1}, Case{300, 15, 1}}) {
    EXPECT_DOUBLE_EQ(file->fix_rotation(c.angle, false, 0, 0), c.r) << c.angle;
    EXPECT_EQ(file->side(), c.side) << c.angle;
  }
  file->on_pick_up(230, 250, nullptr, 10);
  h->advance(200);
  EXPECT_NEAR(file->layer("front")->rotation, 85, 1e-3);
  EXPECT_EQ(file->side(), -1);
  // A finger that crosses the fan's middle while the lift runs: the tool ends on the side of the last move.
  auto polisher = keep(sn::new_tool({.x = 230, .y = 250, .group = home.get(), .id = 3}));
  polisher->on_pick_up(230, 250, nullptr, 0);
  h->advance(50);
  // The lift was started for angle 0, which would end at 75; this move has to replace that goal
  // while the lift is still running.
  polisher->fix_rotation(10, false, 0, 0);
  h->advance(200);
  EXPECT_NEAR(polisher->layer("front")->rotation, 85, 1e-3);
  EXPECT_EQ(polisher->side(), -1);
  // Dust on the 6th, 12th, ... move over a nail; the release starts the count again.
  for (int i = 1; i <= 12; ++i) {
    file->on_cleaning(true, 2);
    // Integer division gives the expected count: 0 for moves 1 to 5, 1 from the 6th, 2 at the
    // 12th.
    EXPECT_EQ(file->dust_bursts, i / 6) << i;
  }
  EXPECT_FLOAT_EQ(file->last_dust_y, -63) << "from the end that touched";
  // Five moves, a release and one more: without the reset the last would be the 18th move and
  // throw a third burst.
  for (int i = 0; i < 5; ++i) file->on_cleaning(true, 1);
  file->on_cleaning(false);
  file->on_cleaning(true, 1);
  EXPECT_EQ(file->dust_bursts, 2);
  // The pusher and the polisher throw nothing.
  auto pusher = keep(sn::new_tool({.group = home.get(), .id = 2}));
  for (int i = 0; i < 12; ++i) pusher->on_cleaning(true, 1);
  EXPECT_EQ(pusher->dust_bursts, 0);
  EXPECT_EQ(pusher->tool_kind, "cuticle_tool");
  EXPECT_EQ(keep(sn::new_tool({.group = home.get(), .id = 3}))->action_points().size(), 3u);
}

TEST_F(NailToolsTest, TheGlitterBottlePoursOnlyOnceTiltedAndStopsWhenFlipped) {
  auto g = keep(sn::new_glitter({.x = 40, .y = 260, .group = home.get(), .id = 3, .particles_group = home}));
  g->on_pick_up(cx() - 100, 200, nullptr, std::nullopt);
  h->advance(150);
  EXPECT_FLOAT_EQ(g->group("front")->xScale, 1);
  // The first call only begins the tilt, and calls made during it return false. They must not
  // count towards a burst either, or the first would come before the 6th pouring call below.
  EXPECT_FALSE(g->start(true)) << "the tilt takes 100 ms";
  EXPECT_FALSE(g->start(true));
  h->advance(110);
  EXPECT_NEAR(g->group("front")->rotation, -120, 1e-3);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(g->start(true));
    EXPECT_EQ(g->bursts, i / 6) << i;
  }
  // Across the centre line by more than 75 points: flipped, the pour stops.
  g->fix_rotation(0, false, cx() + 70, 0);
  EXPECT_TRUE(g->tilted) << "within 75 points it keeps its side";
  g->fix_rotation(0, false, cx() + 76, 0);
  // The flip clears `tilted`, so the next start() has to tilt afresh, now to 120 instead of -120.
  EXPECT_FALSE(g->tilted);
  EXPECT_FLOAT_EQ(g->group("front")->xScale, -1);
  EXPECT_FALSE(g->start(true)) << "it tilts again first";
  h->advance(110);
  EXPECT_NEAR(g->group("front")->rotation, 120, 1e-3);
  EXPECT_TRUE(g->start(true));
  // Let go of the nail, it turns back after a pause.
  g->start(false);
  // After 50 ms the bottle is still tilted; 250 ms after the release it is back at 45, the lean of
  // a held, mirrored bottle.
  h->advance(50);
  EXPECT_NEAR(g->group("front")->rotation, 120, 1e-3);
  h->advance(200);
  EXPECT_NEAR(g->group("front")->rotation, 45, 1e-3);
}

TEST_F(NailToolsTest, TheBrushRisesInThreeStagesAndOneLetGoEarlyRestsClosedInItsBottle) {
  auto bottle = keep(sn::new_nail_polish({.x = 60, .y = 280, .group = home.get(), .id = 4, .particles_group = home}));
  auto brush = bottle->brush();
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush->tool_kind, "nail_polish");
  EXPECT_FALSE(brush->item("brush_image")->isVisible) << "built closed";
  EXPECT_DOUBLE_EQ(brush->fix_rotation(0, true, 0, 0), 180);
  // The result is the angle plus 180, brought back into the half-turn range: 10 gives 190, which
  // becomes -170, while 0 stays at 180.
  EXPECT_DOUBLE_EQ(brush->fix_rotation(10, true, 0, 0), -170);
  bool ready = false;
  brush->on_pick_up(0, 0, [&] { ready = true; }, 10);
  h->advance(100);
  EXPECT_FALSE(ready);
  EXPECT_EQ(brush->parent(), bottle->layer("middle").get()) << "dipped in the bottle";
  h->advance(100);
  EXPECT_TRUE(ready) << "out of the bottle after 150 ms";
  EXPECT_FALSE(brush->item("cap")->isVisible);
  h->advance(300);
  EXPECT_NEAR(brush->layer("tool")->rotation, -170, 1e-3);
  bottle->park(brush, true);

  // Let go at 100 ms, still in the bottle.
  ready = false;
  brush->on_pick_up(0, 0, [&] { ready = true; }, 0);
  h->advance(80);
  // At 80 ms the brush is still short of the 150 ms at which its callback runs. Parking must
  // cancel that callback for good, which the long wait below would reveal.
  brush->set_parking(true);
  brush->on_park();
  bottle->park(brush);
  h->advance(1000);
  EXPECT_FALSE(ready) << "the drag never started";
  EXPECT_EQ(brush->parent(), bottle->layer("front").get());
  EXPECT_FALSE(brush->parking());
  EXPECT_FALSE(brush->item("brush_image")->isVisible);
  EXPECT_TRUE(brush->item("cap")->isVisible);
  EXPECT_NEAR(brush->layer("tool")->y, 0, 1e-3);
  // A blob every fifth painting move.
  for (int i = 1; i <= 10; ++i) brush->particles();
  EXPECT_EQ(brush->bursts, 2);
}

TEST_F(NailToolsTest, AStickerLetGoOnItsSlotIsHomeAtOnceWithItsCallback) {
  struct Case {
    double distance, ms;
  };
  // The time is 100 times the natural logarithm of the distance, never below 0. At 0.5 the
  // logarithm is negative and at 0 it has no finite value, so both must give 0; 100 points take
  // about 461 ms.
  for (const Case& c : {Case{0, 0}, Case{0.5, 0}, Case{1, 0}, Case{std::exp(1.0), 100}, Case{100, 100 * std::log(100.0)}})
    EXPECT_NEAR(sn::sticker_return_ms(c.distance), c.ms, 1e-9) << c.distance;
  auto pack = keep(sn::new_stickers({.x = 230, .y = 230, .group = home.get(), .id = 2}));
  auto slot = pack->slot("sticker_3");
  ASSERT_TRUE(slot);
  EXPECT_TRUE(slot->in_box());
  EXPECT_EQ(slot->def_id, 2) << "every slot shows the pack's design";
  auto copy = keep(sn::new_sticker({.group = drag.get(), .id = 2}));
  // The slot's own coordinates are where the copy belongs inside the pack, while x and y need
  // content coordinates, since the copy lies in `drag`. That group was never moved, so content
  // coordinates serve as its local ones.
  copy->orig_x = slot->x;
  copy->orig_y = slot->y;
  const auto at = slot->parent()->local_to_content(slot->x, slot->y);
  copy->x = at.x;
  copy->y = at.y;
  copy->set_parking(true);
  bool back = false;
  pack->park(copy, [&] { back = true; });
  EXPECT_TRUE(back) << "no frame needed";
  EXPECT_FALSE(copy->parking());
  // From further away it flies.
  back = false;
  copy->x += 50;
  pack->park(copy, [&] { back = true; });
  EXPECT_FALSE(back);
  // 50 points take 100 * ln 50, about 391 ms, just inside this wait.
  h->advance(400);
  EXPECT_TRUE(back);
  // A pop is cut short by the next call.
  pack->show_sticker(false, "sticker_1");
  pack->show_sticker(true, "sticker_1", true);
  EXPECT_FLOAT_EQ(pack->slot("sticker_1")->xScale, 0.25f);
  pack->show_sticker(false, "sticker_2");
  // The call was for sticker_2, yet it must also finish the pop running on sticker_1, which would
  // otherwise stay at a quarter of its size.
  EXPECT_FLOAT_EQ(pack->slot("sticker_1")->xScale, 1);
}

TEST_F(NailToolsTest, ACottonPadBoxBouncesAnewAtEachTouchAndAnUnknownNameMakesNoTool) {
  auto box = keep(sn::new_cotton_pads({.x = 340, .y = 250, .group = home.get()}));
  box->bounce();
  h->advance(80);
  const float mid = box->layer("middle")->xScale;
  box->bounce(true);
  EXPECT_FLOAT_EQ(box->layer("middle")->xScale, mid) << "a flagged bounce waits for the running one";
  box->bounce();
  // This is 100 ms after the restart but 180 ms after the first touch; a scale of 1.1 shows that
  // the bounce is timed from the restart.
  h->advance(100);
  EXPECT_NEAR(box->layer("middle")->xScale, 1.1, 1e-3) << "the game's bounce starts over";
  platform::log::clear();
  // An unknown name yields an empty creator and a log line, so a caller has to test the creator
  // before calling it. The log is cleared first so that the message can only come from this
  // lookup.
  EXPECT_FALSE(sn::nail_tool_creator("new_hair_dryer"));
  EXPECT_TRUE(platform::log::contains("no tool constructor new_hair_dryer"));
}
