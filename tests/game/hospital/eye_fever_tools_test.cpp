// The eye and fever tools held by a finger over the pet's slots: what each
// does at its reach and just beyond it, when each counts as done, and when
// the fever's cure follows the last job.
#include <cmath>

#include "game/hospital/eye_drops.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

using hospital::TouchEvent;
using platform::display::Vec2;
namespace scene = platform::scene;

class Reception : public scene::Scene {};

class Tools : public RoomSceneTest {
 protected:
  hospital::TreatmentScene* sc = nullptr;
  void SetUp() override {
    RoomSceneTest::SetUp();
    hospital::register_scenes();
    if (!scene::has_scene("hospital_reception"))
      scene::register_scene("hospital_reception", [] { return std::make_shared<Reception>(); });
  }
  void TearDown() override {
    state_env::hooks().random_int = nullptr;
    RoomSceneTest::TearDown();
  }
  // A fresh visit, its patient in place and its tray in view.
  void visit(const std::string& name, const char* disease) {
    if (sc) {
      sc->is_cured = true;
      scene::goto_scene("hospital_reception");
      h->advance(400);
    }
    lib_stats::set_disease(disease);
    ASSERT_TRUE(scene::goto_scene(name));
    h->advance(1600);
    sc = hospital::current_scene();
    ASSERT_TRUE(sc && sc->menu && sc->patient);
  }
  TouchEvent touch(const char* phase, Vec2 at) {
    TouchEvent e;
    e.phase = phase;
    e.x = at.x;
    e.y = at.y;
    e.id = 4;
    return e;
  }
  hospital::ToolPtr tool(const std::string& name) { return std::dynamic_pointer_cast<hospital::Tool>(h->find(name)); }
  Vec2 slot(const std::string& name, float lx = 0, float ly = 0) {
    auto im = sc->patient->slot_image(name);
    EXPECT_TRUE(im) << name;
    return im ? hospital::to_screen(*im, lx, ly) : Vec2{0, 0};
  }
  // Picks a tool up where it lies and lets its glide to the finger end.
  void pick(hospital::Tool& t) {
    ASSERT_TRUE(sc->menu->on_move_tool(t, touch("began", hospital::to_screen(t))));
    h->advance(300);
  }
  // Moves the held tool so that its point `now` (on the screen) comes to `to`.
  void move_by(hospital::Tool& t, Vec2 now, Vec2 to) {
    auto f = t.parent()->local_to_content(t.last_x, t.last_y);
    sc->menu->on_move_tool(t, touch("moved", {f.x + to.x - now.x, f.y + to.y - now.y}));
  }
  // Its own point (lx, ly) onto `to`.
  void hold(hospital::Tool& t, Vec2 to, float lx = 0, float ly = 0) { move_by(t, hospital::to_screen(t, lx, ly), to); }
  void release(hospital::Tool& t) {
    auto f = t.parent()->local_to_content(t.last_x, t.last_y);
    sc->menu->on_move_tool(t, touch("ended", f));
  }
};

Vec2 plus(Vec2 a, float dx, float dy) { return {a.x + dx, a.y + dy}; }

// --- Eye: cleaning ------------------------------------------------------------

// Each end of the stick cleans the dirt it is held on: the dirt loses 0.005
// a tick, vanishes at once at 0.45, and darkens that end's mark; the stick is
// done when both are gone.
TEST_F(Tools, TheCottonStickFadesEachDirtATickAtATimeAndVanishesItAt045) {
  visit("hospital_eye", "eye");
  auto stick = tool("cotton_stick");
  ASSERT_TRUE(stick);
  pick(*stick);
  struct Case {
    const char* dirt;
    float end_x, end_y;
    const char* mark;
  } cases[] = {{"eye_l_dirt", -33, -35, "dirt_a"}, {"eye_r_dirt", 33, 35, "dirt_b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dirt);
    auto dirt = sc->patient->slot_image(c.dirt);
    ASSERT_TRUE(dirt);
    const float mark_before = stick->items->at(c.mark)->alpha;
    int moves = 0;
    float last = dirt->alpha;
    while (!dirt->fields.value("is_cured", false) && moves < 300) {
      // The end, not the stick's centre, goes onto the dirt.
      move_by(*stick, plus(hospital::to_screen(*stick), c.end_x, c.end_y), slot(c.dirt));
      h->frames(1);
      ++moves;
      if (dirt->alpha > 0) {
        EXPECT_LE(last - dirt->alpha, 0.0051f) << "at most one step a tick";
        EXPECT_GT(dirt->alpha, 0.44f) << "no fade below 0.45";
      }
      last = dirt->alpha;
    }
    EXPECT_GE(moves, 100) << "0.55 of opacity in steps of 0.005";
    EXPECT_LE(moves, 125);
    EXPECT_EQ(dirt->alpha, 0);
    EXPECT_GT(stick->items->at(c.mark)->alpha, mark_before + 0.5f) << "the end that worked picked the dirt up";
  }
  EXPECT_TRUE(stick->tool_done);
  EXPECT_EQ(sc->patient->current_clip(), "doc_eye_treatment_end");
  release(*stick);
  h->advance(500);
  // Done: picked up again it is refused, and the pet says no.
  pick(*stick);
  h->advance(200);
  EXPECT_EQ(sc->patient->current_clip(), "doc_no");
}

// One move at an eye bag starts its whole 1000 ms fade; the tube is done when
// both fades have ended, even let go by then.
TEST_F(Tools, OneTouchOfAnEyeBagFadesItAndTheTubeIsDoneWhenBothHaveFaded) {
  visit("hospital_eye", "eye");
  auto tube = tool("cream_tube");
  ASSERT_TRUE(tube);
  pick(*tube);
  auto working_point = [&] { return plus(hospital::to_screen(*tube), -32, 38); };
  move_by(*tube, working_point(), slot("cloudy_eye_l", 0, 55));
  h->frames(1);
  move_by(*tube, working_point(), {400, 40});  // away at once
  h->advance(1100);
  EXPECT_FALSE(tube->tool_done) << "one side faded";
  move_by(*tube, working_point(), slot("cloudy_eye_r", 15, 45));
  h->frames(1);
  release(*tube);
  h->advance(850);
  EXPECT_FALSE(tube->tool_done) << "the right side still fading";
  h->advance(300);
  EXPECT_TRUE(tube->tool_done);
}

// The drops fall only from above an eye, within 40 px of the left one and
// 30 px of the right one's drop mark.
TEST_F(Tools, DropsFallOnlyFromAboveAnEyeWithinItsReach) {
  struct Case {
    const char* eye;
    float mark_y;  // the eye's point the reach is measured from
    float dx, dy;
    bool falls;
  } cases[] = {{"cloudy_eye_l", 0, 0, -35, true},  {"cloudy_eye_l", 0, 0, -42, false},
               {"cloudy_eye_l", 0, 0, 20, false},  {"cloudy_eye_r", -10, 0, -25, true},
               {"cloudy_eye_r", -10, 0, -33, false}, {"cloudy_eye_r", -10, 20, -10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.eye) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
    visit("hospital_eye", "eye");
    auto drops = std::dynamic_pointer_cast<hospital::EyeDrops>(tool("eye_drops"));
    ASSERT_TRUE(drops);
    pick(*drops);
    auto eye = sc->patient->slot_image(c.eye);
    for (int i = 0; i < 3; ++i) {
      hold(*drops, plus(slot(c.eye, 0, c.mark_y), c.dx, c.dy), 0, -55);
      h->frames(1);
    }
    h->advance(700);
    EXPECT_EQ(eye->alpha < 0.99f, c.falls) << eye->alpha;
  }
}

// A drop lands every 300 ms while the tip stays above the eye; the eye
// clears within five drops, and both cleared finish the bottle.
TEST_F(Tools, DropsClearEachEyeInAFewDropsAndBothFinishTheBottle) {
  visit("hospital_eye", "eye");
  auto drops = std::dynamic_pointer_cast<hospital::EyeDrops>(tool("eye_drops"));
  ASSERT_TRUE(drops);
  pick(*drops);
  for (auto [eye, mark_y, dy] : {std::tuple{"cloudy_eye_l", 0.f, -30.f}, std::tuple{"cloudy_eye_r", -10.f, -20.f}}) {
    const std::string name = eye;
    auto im = sc->patient->slot_image(name);
    for (int f = 0; f < 120 && !im->fields.value("is_cured", false); ++f) {
      hold(*drops, plus(slot(name, 0, mark_y), 0, dy), 0, -55);
      h->frames(1);
    }
    EXPECT_TRUE(im->fields.value("is_cured", false)) << name << " in two seconds";
    // On the way to the other eye the finger passes over the cheek.
    hold(*drops, {400, 40}, 0, -55);
    h->frames(1);
  }
  h->advance(400);
  EXPECT_TRUE(drops->tool_done);
}

// --- Eye: machines ------------------------------------------------------------

// A cross moving past its target stops there when it comes within 5 px, not
// at 6.
TEST_F(Tools, ACrossLocksOntoItsEyeWithin5PxAndMovesOnAt6) {
  for (float off : {6.f, 5.f}) {
    SCOPED_TRACE(off);
    visit("hospital_eye", "eye");
    ASSERT_TRUE(hospital::open_eye_step(*sc->patient, 1));
    h->advance(1200);
    auto cross = h->find("e_cross_left");
    auto up = h->find("remote_left_up");
    ASSERT_TRUE(cross && up);
    const float tx = cross->fields.value("target_x", 0.f), ty = cross->fields.value("target_y", 0.f);
    cross->x = tx - off;
    cross->y = ty + 12;
    up->dispatch_touch(touch("began", hospital::to_screen(*up)));
    h->advance(500);
    up->dispatch_touch(touch("ended", hospital::to_screen(*up)));
    h->advance(600);
    if (off > 5) {
      EXPECT_FLOAT_EQ(cross->x, tx - off);
      EXPECT_LT(cross->y, ty - 5) << "it moved on past the eye";
    } else {
      EXPECT_FLOAT_EQ(cross->x, tx);
      EXPECT_FLOAT_EQ(cross->y, ty) << "snapped onto the eye";
    }
  }
}

// Every lens on the left eye leaves the picture blurred by the difference of
// the two blurs; only the target's own strength locks, and each lens put on
// replaces the one before.
TEST_F(Tools, OnlyTheTargetsLensSharpensItsPictureAndLocks) {
  visit("hospital_eye", "eye");
  ASSERT_TRUE(hospital::open_eye_step(*sc->patient, 2));
  h->advance(1200);
  auto pic = h->find("lens_target_1");
  ASSERT_TRUE(pic && pic->effect());
  const float original = pic->parent()->fields.value("original_blur_size", 0.f);
  const int type = pic->parent()->fields.value("lens_type", 0);
  ASSERT_GE(type, 1);
  std::string before;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "lens_" + std::to_string(k) + "_" + std::to_string(k);
    auto lens = tool(name);
    ASSERT_TRUE(lens);
    pick(*lens);
    move_by(*lens, hospital::t_point(*lens), slot("cloudy_eye_l"));
    h->frames(1);
    EXPECT_FLOAT_EQ(pic->effect()->inputs.at("horizontalBlurSize")[0], std::abs(original - 5.f * k));
    if (!before.empty()) EXPECT_FALSE(h->find(before)) << "the lens before was taken out";
    const bool right = k == type;
    EXPECT_EQ(lens->takes_touches, !right) << "a right lens locks mid-drag";
    release(*lens);
    h->advance(700);
    EXPECT_TRUE(h->find(name)) << "a lens on an eye stays there";
    if (right) {
      EXPECT_FLOAT_EQ(pic->effect()->inputs.at("horizontalBlurSize")[0], 0);
      break;
    }
    before = name;
  }
  // A fresh lens let go over neither eye falls away for good.
  auto fresh = tool("lens_1_5");
  ASSERT_TRUE(fresh);
  pick(*fresh);
  move_by(*fresh, hospital::t_point(*fresh), {240, 250});
  release(*fresh);
  h->advance(1000);
  EXPECT_FALSE(fresh->takes_touches);
  EXPECT_GT(hospital::to_screen(*fresh).y, hospital::screen().bottom);
}

// A patch let go within 175 px of the left eye goes on and cures the pet;
// at 175 it goes back to its slot.
TEST_F(Tools, APatchWithin175PxOfTheLeftEyeGoesOnAndFartherReturns) {
  for (float d : {174.f, 175.f}) {
    SCOPED_TRACE(d);
    visit("hospital_eye", "eye");
    ASSERT_TRUE(hospital::open_eye_step(*sc->patient, 3));
    h->advance(1500);
    auto patch = tool("eyepatch_2");
    ASSERT_TRUE(patch);
    pick(*patch);
    hold(*patch, plus(slot("cloudy_eye_l"), d, 0));
    release(*patch);
    h->advance(500);
    if (d < 175) {
      EXPECT_TRUE(sc->is_cured);
      EXPECT_EQ(lib_stats::get_game_data("eye_eyepatch_id", true), 2);
    } else {
      EXPECT_FALSE(sc->is_cured);
      EXPECT_FLOAT_EQ(patch->x, patch->original_x.value_or(-1)) << "back in its slot";
    }
  }
}

}  // namespace
