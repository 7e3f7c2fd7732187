// The treatments' tools held by a finger over the pet: what each does at its
// reach and just beyond it, when each counts as done, and what ends a step.
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "game/display/host.hpp"
#include "game/hospital/eye_drops.hpp"
#include "game/hospital/treatment_rules.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/pill_maze.hpp"
#include "game/hospital/tissues.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/audio/sounds.hpp"
#include "platform/audio/audio.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"
#include "tests/game/home/room_scene_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace {

using hospital::TouchEvent;
using platform::display::Vec2;
namespace scene = platform::scene;

class Tools : public RoomSceneTest {
 protected:
  hospital::TreatmentScene* sc = nullptr;
  void SetUp() override {
    RoomSceneTest::SetUp();
    hospital::register_scenes();
    h->record("analytics_event");
    h->record("post_install_event");
    if (!scene::has_scene("hospital_reception"))
      scene::register_scene("hospital_reception", [] { return std::make_shared<scene::Scene>(); });
  }
  void TearDown() override {
    state_env::hooks().random_int = nullptr;
    RoomSceneTest::TearDown();
  }
  // The stomach's pill step with videos off and coins for the second bottle.
  void to_the_pills() {
    display_host::session()["show_video"] = false;
    lib_stats::set_stats_data("coins", 100, true);
    visit("hospital_stomach", "stomach");
    ASSERT_TRUE(hospital::open_stomach_step(*sc->menu, 4));
    h->advance(1500);
  }
  // A finger on the bottle carries its pill toward `to`, each move by what is
  // left of the way; answers where the finger ends.
  Vec2 carry_pill(platform::display::Node& bottle, hospital::Tool& pill, int id, Vec2 to) {
    Vec2 f = hospital::to_screen(pill);
    auto e = touch("began", f);
    e.id = id;
    bottle.dispatch_touch(e);
    h->advance(200);
    for (int i = 0; i < 6; ++i) {
      const auto now = hospital::to_screen(pill);
      f = {f.x + to.x - now.x, f.y + to.y - now.y};
      auto m = touch("moved", f);
      m.id = id;
      bottle.dispatch_touch(m);
      h->frames(1);
    }
    return f;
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
  // The tool's own touch handler, as the finger's touches reach it.
  bool send(hospital::Tool& t, const char* phase, Vec2 at) { return t.dispatch_touch(touch(phase, at)); }
  // Picks a tool up where it lies and lets its glide to the finger end.
  void pick(hospital::Tool& t) {
    ASSERT_TRUE(send(t, "began", hospital::to_screen(t)));
    h->advance(300);
  }
  // Moves the held tool so that its point `now` (on the screen) comes to `to`.
  void move_by(hospital::Tool& t, Vec2 now, Vec2 to) {
    auto f = t.parent()->local_to_content(t.last_x, t.last_y);
    send(t, "moved", {f.x + to.x - now.x, f.y + to.y - now.y});
  }
  // Its own point (lx, ly) onto `to`.
  void hold(hospital::Tool& t, Vec2 to, float lx = 0, float ly = 0) { move_by(t, hospital::to_screen(t, lx, ly), to); }
  // Its working point onto `to`.
  void aim(hospital::Tool& t, Vec2 to) { move_by(t, hospital::action_point(t), to); }
  void release(hospital::Tool& t) {
    auto f = t.parent()->local_to_content(t.last_x, t.last_y);
    send(t, "ended", f);
  }
  // The middle of a node's drawn bounds, where a script aims at it.
  Vec2 centre(const std::string& name) {
    auto n = h->find(name);
    EXPECT_TRUE(n) << name;
    if (!n) return {0, 0};
    const auto b = n->content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A finger through the real input, one frame a step.
  void finger(const char* phase, Vec2 at, int id = 6) {
    platform::input::touch(phase, at.x, at.y, id, h->loop().now_ms());
    h->frames(1);
  }
  // The tail's spray pressed and held (its mist flowing) and the first flea,
  // kept off the screen until its first 500 ms are over and then wherever the
  // test puts it; nothing when either is missing.
  platform::display::NodePtr spray_and_flea() {
    visit("hospital_tail", "tail");
    if (!sc || !hospital::press_spray(*sc->menu)) return nullptr;
    platform::display::NodePtr bug;
    for (int i = 0; i < 200 && !bug; ++i) {
      h->frames(1);
      bug = h->find("bug_1");
    }
    auto* flea = bug ? dynamic_cast<lib_object::DisplayObject*>(bug.get()) : nullptr;
    if (!flea) return nullptr;
    flea->cancel_timer("move");
    flea->cancel_transition("move_transition");
    flea->cancel_transition("scale");
    bug->x = -2000;
    h->advance(600);
    return bug;
  }
  // How long a flea lasts under the mist: 50 ms a tap its kind needs (one, two
  // for kind 2, three for kind 4) and 150 more.
  static double kill_wait(const platform::display::Node& bug) {
    const int kind = bug.fields.value("bug_id", 1);
    return 50.0 * (kind == 2 ? 2 : kind == 4 ? 3 : 1) + 150;
  }
  int events(const char* name, const char* log_name = nullptr) {
    int n = 0;
    for (auto& e : h->events(name)) n += !log_name || e.value("log_name", "") == log_name;
    return n;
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

// The pet's eyes follow the cotton stick wherever it is held: on the end
// that worked last (end A before either has touched a dirt), away from the
// dirt too.
TEST_F(Tools, ThePetsEyesFollowTheStickEndThatWorkedLast) {
  visit("hospital_eye", "eye");
  auto stick = tool("cotton_stick");
  ASSERT_TRUE(stick);
  pick(*stick);
  auto marker = [&] { return hospital::to_screen(*sc->menu->items->at("check_point")); };
  auto near = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1; };
  struct Step {
    const char* what;
    const char* end;  // the end moved: "a" or "b"
    Vec2 to;          // where to, or the right dirt when x is negative
    const char* followed;
  } steps[] = {{"away from the dirt", "a", {400, 40}, "a"},
               {"end B on the right dirt", "b", {-1, 0}, "b"},
               {"away again", "a", {380, 60}, "b"}};
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    const std::string key = std::string(st.end) == "a" ? "action_point" : "b";
    move_by(*stick, hospital::action_point(*stick, key), st.to.x < 0 ? slot("eye_r_dirt") : st.to);
    h->frames(1);
    const std::string followed = std::string(st.followed) == "a" ? "action_point" : "b";
    EXPECT_TRUE(near(marker(), hospital::action_point(*stick, followed)));
  }
  release(*stick);
}

// One move at an eye bag starts its whole 1000 ms fade; the tube is done when
// both fades have ended, even let go by then.
TEST_F(Tools, OneTouchOfAnEyeBagFadesItAndTheTubeIsDoneWhenBothHaveFaded) {
  visit("hospital_eye", "eye");
  auto tube = tool("cream_tube");
  ASSERT_TRUE(tube);
  pick(*tube);
  auto working_point = [&] { return hospital::action_point(*tube); };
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

// A drop leaves the nozzle's tip and lands a few points below it, where it
// is drawn landing: on the eye's picture it clears the eye, beside it it
// does nothing, for either eye.
TEST_F(Tools, DropsLandUnderTheNozzleAndOnlyOnTheEyeClearIt) {
  struct Case {
    const char* eye;
    float dx, dy;  // the landing point from the eye's middle, in its half widths and heights
    float beyond;  // and that many points further out
    bool clears;
  } cases[] = {{"cloudy_eye_l", 0, 0, 0, true},     {"cloudy_eye_r", 0, 0, 0, true},
               {"cloudy_eye_l", 0, -0.7f, 0, true}, {"cloudy_eye_r", 0.7f, 0, 0, true},
               {"cloudy_eye_l", 0, -1, 16, false},  {"cloudy_eye_l", 0, 1, 16, false},
               {"cloudy_eye_r", -1, 0, 16, false},  {"cloudy_eye_r", 1, 0, 16, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.eye) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy) + " +" + std::to_string(c.beyond));
    visit("hospital_eye", "eye");
    auto drops = std::dynamic_pointer_cast<hospital::EyeDrops>(tool("eye_drops"));
    ASSERT_TRUE(drops);
    pick(*drops);
    auto eye = sc->patient->slot_image(c.eye);
    const auto b = eye->content_bounds();
    const Vec2 mid{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    const Vec2 land{mid.x + c.dx * (b.width() / 2 + c.beyond), mid.y + c.dy * (b.height() / 2 + c.beyond)};
    const Vec2 tip = hospital::action_point(*drops), fall = drops->landing();
    const Vec2 nozzle{land.x - (fall.x - tip.x), land.y - (fall.y - tip.y)};
    aim(*drops, nozzle);
    h->frames(1);
    aim(*drops, nozzle);
    h->frames(12);
    auto drop = drops->items->count("drop") ? drops->items->at("drop") : nullptr;
    if (c.clears) {
      ASSERT_TRUE(drop) << "a drop comes";
      h->frames(10);  // it falls to where it lands, its bottom there
      const auto d = drop->content_bounds();
      EXPECT_NEAR((d.xMin + d.xMax) / 2, land.x, 2);
      EXPECT_NEAR(d.yMax, land.y, 3);
    }
    h->advance(700);
    EXPECT_EQ(eye->alpha < 0.99f, c.clears) << eye->alpha;
  }
}

// A drop lands every 300 ms while the nozzle stays over the eye; the eye
// clears within five drops, and both cleared finish the bottle.
TEST_F(Tools, DropsClearEachEyeInAFewDropsAndBothFinishTheBottle) {
  visit("hospital_eye", "eye");
  auto drops = std::dynamic_pointer_cast<hospital::EyeDrops>(tool("eye_drops"));
  ASSERT_TRUE(drops);
  pick(*drops);
  for (const char* eye : {"cloudy_eye_l", "cloudy_eye_r"}) {
    const std::string name = eye;
    auto im = sc->patient->slot_image(name);
    for (int f = 0; f < 120 && !im->fields.value("is_cured", false); ++f) {
      aim(*drops, centre(name));
      h->frames(1);
    }
    EXPECT_TRUE(im->fields.value("is_cured", false)) << name << " in two seconds";
    // On the way to the other eye the finger passes over the cheek.
    hold(*drops, {400, 40});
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

// The right remote pressed while the left cross is still sliding onto its
// eye steers its own cross on: it locks onto its eye when it gets there, and
// the machine's move sound goes on while it moves.
TEST_F(Tools, ACrossSteeredWhileTheOtherSnapsStillLocksOntoItsEye) {
  visit("hospital_eye", "eye");
  ASSERT_TRUE(hospital::open_eye_step(*sc->patient, 1));
  h->advance(1200);
  auto left = h->find("e_cross_left"), right = h->find("e_cross_right");
  auto up = h->find("remote_left_up"), rightward = h->find("remote_right_right");
  ASSERT_TRUE(left && right && up && rightward);
  const float ltx = left->fields.value("target_x", 0.f), lty = left->fields.value("target_y", 0.f);
  const float rtx = right->fields.value("target_x", 0.f), rty = right->fields.value("target_y", 0.f);
  left->x = ltx;
  left->y = lty + 3;
  up->dispatch_touch(touch("began", hospital::to_screen(*up)));
  h->frames(2);
  up->dispatch_touch(touch("ended", hospital::to_screen(*up)));
  right->x = rtx - 40;
  right->y = rty;
  h->advance(100);
  auto e = touch("began", hospital::to_screen(*rightward));
  e.id = 5;
  ASSERT_TRUE(rightward->dispatch_touch(e));
  h->advance(600);
  EXPECT_FLOAT_EQ(left->x, ltx);
  EXPECT_FLOAT_EQ(left->y, lty) << "the left cross has snapped";
  h->advance(700);
  EXPECT_FLOAT_EQ(right->x, rtx) << "the right cross stopped on its eye";
  EXPECT_FLOAT_EQ(right->y, rty);
  e.phase = "ended";
  EXPECT_FALSE(rightward->dispatch_touch(e)) << "its remote is blocked now";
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
    if (!before.empty()) {
      EXPECT_FALSE(h->find(before)) << "the lens before was taken out";
    }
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
// A second finger still holds a cleaning tool while the last one goes home:
// that tool's moves and release still reach it, it goes home too, and the
// step ends with every tool back on the shelf.
TEST_F(Tools, AToolHeldWhileTheLastCleaningToolGoesHomeGoesHomeItself) {
  visit("hospital_eye", "eye");
  auto stick = tool("cotton_stick"), tube = tool("cream_tube"), drops = tool("eye_drops");
  ASSERT_TRUE(stick && tube && drops);
  auto send_as = [&](hospital::Tool& t, const char* phase, Vec2 at, int id) {
    auto e = touch(phase, at);
    e.id = id;
    return t.dispatch_touch(e);
  };
  const Vec2 home = hospital::to_screen(*stick);
  ASSERT_TRUE(send_as(*stick, "began", home, 7));
  h->advance(300);
  for (auto& t : {stick, tube, drops}) t->tool_done = true;
  ASSERT_TRUE(send_as(*tube, "began", hospital::to_screen(*tube), 8));
  h->advance(300);
  const Vec2 away = plus(home, -120, 20);
  send_as(*stick, "moved", away, 7);
  send_as(*tube, "ended", hospital::to_screen(*tube), 8);
  send_as(*stick, "moved", plus(away, 0, 10), 7);
  send_as(*stick, "ended", plus(away, 0, 10), 7);
  h->advance(450);
  const Vec2 now = hospital::to_screen(*stick);
  EXPECT_NEAR(now.x, home.x, 1);
  EXPECT_NEAR(now.y, home.y, 1);
  EXPECT_FALSE(stick->focused);
}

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

// --- Fever ----------------------------------------------------------------------

class FeverTools : public Tools {
 protected:
  // A visit with the fewest (4 rashes, 3 germs) or the most (6, 5)
  // symptoms, its second step's tools on the shelf.
  void second_step(bool most) {
    state_env::hooks().random_int = [most](int lo, int hi) { return most ? hi : lo; };
    visit("hospital_fever", "fever");
    state_env::hooks().random_int = nullptr;
    ASSERT_TRUE(hospital::open_fever_step(*sc->menu, 2));
    h->advance(2000);
  }
  std::vector<std::string> rashes() {
    std::vector<std::string> out;
    for (auto& r : sc->patient->targets["rashes"]) out.push_back(r.value("name", ""));
    return out;
  }
  // The balm's nozzle held on a rash until it is treated.
  bool treat(hospital::Tool& cream, const std::string& rash) {
    auto im = sc->patient->slot_image(rash);
    for (int f = 0; f < 200 && im && !im->fields.value("is_done", false); ++f) {
      aim(cream, hospital::to_screen(*im));
      h->frames(1);
    }
    return im && im->fields.value("is_done", false);
  }
  // Drops into both eyes until the bottle is done.
  void clear_eyes() {
    auto drops = std::dynamic_pointer_cast<hospital::EyeDrops>(tool("eye_drops"));
    ASSERT_TRUE(drops);
    pick(*drops);
    for (const char* mark : {"doc_eye_l", "doc_eye_r"}) {
      for (int f = 0; f < 150 && !drops->tool_done; ++f) {
        aim(*drops, centre(mark));
        h->frames(1);
      }
      hold(*drops, {400, 40});
      h->frames(1);
    }
    EXPECT_TRUE(drops->tool_done);
    // The pet's drops clip ends while the bottle is still held.
    h->advance(2500);
    release(*drops);
  }
  void balm_all() {
    auto cream = tool("cream");
    ASSERT_TRUE(cream);
    pick(*cream);
    for (auto& r : rashes()) EXPECT_TRUE(treat(*cream, r)) << r;
    // The last rash fades out while the balm is held.
    h->advance(400);
    release(*cream);
  }
  // The ear view opened and every germ popped under the laser, which is let go.
  void laser_all() {
    ASSERT_TRUE(hospital::open_ear_view(*sc->menu));
    h->advance(1600);
    auto laser = tool("laser");
    ASSERT_TRUE(laser);
    pick(*laser);
    for (int g = 1; h->find("germ_" + std::to_string(g)); ++g) {
      auto germ = h->find("germ_" + std::to_string(g));
      for (int f = 0; f < 140; ++f) {
        move_by(*laser, hospital::to_screen(*laser->items->at("laser_flash")), hospital::to_screen(*germ));
        h->frames(1);
      }
      h->advance(800);
    }
    release(*laser);
  }
};

// The ice pack before the thermometer is refused: "no" 350 ms after the
// pick-up and the bar stays away. The syrup bottle, still closed, takes no
// touch at all: no "no", and nothing else happens either.
TEST_F(FeverTools, TheIcePackBeforeTheThermometerIsRefusedAndTheClosedSyrupIgnored) {
  std::vector<std::string> heard;
  lib_object_spine::play_event_sound = [&heard](const std::string& n) { heard.push_back(n); };
  const struct {
    const char* which;
    bool refused;
  } cases[] = {{"ice", true}, {"syrup_bottle", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    visit("hospital_fever", "fever");
    heard.clear();
    finger("began", centre(c.which));
    h->advance(300);
    EXPECT_NE(sc->patient->current_clip(), "doc_no") << "not before 350 ms";
    h->advance(100);
    EXPECT_EQ(sc->patient->current_clip() == "doc_no", c.refused);
    // Heard as well as seen: the head's shake brings the pet's "no" sound.
    h->advance(100);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "hosp_no"), c.refused ? 1 : 0);
    finger("moved", slot("doc_fever"));
    finger("ended", slot("doc_fever"));
    h->advance(300);
    EXPECT_FALSE(h->find("power_bar_group")) << "nothing else happened";
  }
  lib_object_spine::play_event_sound = nullptr;
}

// The thermometer and the spoon aim at the mouth as it is drawn: shut, on
// the mouth's line under the muzzle; opened for them, inside the open mouth.
TEST_F(FeverTools, TheMouthPointLiesOnTheMouthAsDrawnShutAndOpen) {
  visit("hospital_fever", "fever");
  auto& sk = *sc->patient->character->skeleton;
  const Vec2 shut = *sc->patient->mouth_point();
  auto line = sk.image("mouth_closed");
  ASSERT_TRUE(line);
  EXPECT_GT(test_support::drawn_alpha(*line, shut, 3), 0.5f) << "the shut mouth's point is off its line";
  sc->patient->set_animation("open_mouth_start", false);
  h->advance(600);
  const Vec2 open = *sc->patient->mouth_point();
  auto mouth = sk.image("mouth");
  ASSERT_TRUE(mouth);
  EXPECT_GT(test_support::drawn_alpha(*mouth, open), 0.5f) << "the open mouth's point is outside it";
  EXPECT_GT(open.y, shut.y) << "the jaw drops as it opens";
}

// The pack that the "icepack" clip lays on the head lies with its shadow on
// the forehead, clear of the eyes below.
TEST_F(FeverTools, TheIcePackOnTheHeadLiesWithItsShadowOnTheForehead) {
  visit("hospital_fever", "fever");
  sc->patient->set_animation("icepack", false);
  h->advance(300);
  auto& sk = *sc->patient->character->skeleton;
  auto pack = sk.image("doc_ice_pack"), shade = sk.image("doc_ice_pack_shadow");
  ASSERT_TRUE(pack && shade);
  const auto p = hospital::to_screen(*pack), d = hospital::to_screen(*shade);
  EXPECT_LT(hospital::distance(p, d), 12) << "the pack is drawn away from its shadow";
  EXPECT_LT(pack->content_bounds().yMax, slot("d_pupil1_l").y) << "the pack covers the eyes";
}

// The fever bar keeps 28 points off the left edge plus the left inset only,
// whichever side of the screen a cutout is on.
TEST_F(FeverTools, TheFeverBarStandsClearOfTheLeftInsetOnly) {
  struct Case {
    const char* what;
    platform::display::Insets insets;
    float from_left;
  } cases[] = {{"a cutout on the right", {0, 0, 0, 30}, 28}, {"a cutout on the left", {0, 0, 30, 0}, 58}};
  struct Reset {
    ~Reset() { platform::display::stage().set_safe_insets({}); }
  } reset;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::display::stage().set_safe_insets(c.insets);
    visit("hospital_fever", "fever");
    auto t = tool("thermometer");
    ASSERT_TRUE(t);
    pick(*t);
    aim(*t, *sc->patient->mouth_point());
    release(*t);
    h->advance(100);
    auto bar = h->find("power_bar_group");
    ASSERT_TRUE(bar) << "the thermometer went in";
    EXPECT_NEAR(bar->x, kit::screen().left + c.from_left, 0.5f);
  }
}

// The spoon let go away from the mouth glides back and keeps its syrup; the
// bottle takes the finger again, and the dose swallowed ends the step.
TEST_F(FeverTools, TheSpoonLetGoAwayFromTheMouthKeepsItsSyrup) {
  visit("hospital_fever", "fever");
  // A finger carries each tool so that its working point comes to a point, as a player's does.
  auto use = [&](const char* grip, const char* tool_name, Vec2 to) {
    const Vec2 from = centre(grip);
    finger("began", from);
    h->frames(20);  // it settles under the finger
    auto t = std::dynamic_pointer_cast<lib_object::DisplayObject>(h->find(tool_name));
    ASSERT_TRUE(t) << tool_name;
    const Vec2 w = hospital::action_point(*t);
    for (int i = 0; i < 20; ++i) finger("moved", plus(to, from.x - w.x, from.y - w.y));
    finger("ended", plus(to, from.x - w.x, from.y - w.y));
  };
  const Vec2 mouth = *sc->patient->mouth_point();
  use("thermometer", "thermometer", mouth);
  EXPECT_TRUE(h->find("power_bar_group")) << "the thermometer went in";
  h->advance(4800);
  use("ice", "ice", slot("doc_fever"));
  EXPECT_FALSE(tool("ice")->isVisible) << "the pack went on";
  h->advance(3800);
  auto syrup = h->find("big_syrup");
  ASSERT_TRUE(syrup);
  use("syrup_bottle", "medicine", plus(mouth, 90, 50));
  h->advance(1000);
  EXPECT_TRUE(syrup->isVisible) << "the spoon kept its syrup";
  EXPECT_FALSE(h->find("eye_drops"));
  use("syrup_bottle", "medicine", mouth);
  h->advance(4000);
  EXPECT_TRUE(h->find("eye_drops")) << "swallowed: the second step's tools";
}

// The finished bottle picked up again is refused; once it is let go the pet
// is free of the drops' idle, so its cure still ends in the happy idle.
TEST_F(FeverTools, AFinishedBottlePickedUpAgainLeavesThePetFreeOnceLetGo) {
  second_step(false);
  clear_eyes();
  h->advance(1500);
  auto drops = tool("eye_drops");
  ASSERT_TRUE(drops);
  pick(*drops);
  h->advance(200);
  EXPECT_EQ(sc->patient->current_clip(), "doc_no") << "refused";
  release(*drops);
  h->advance(400);
  EXPECT_FALSE(sc->patient->has_drops);
  sc->patient->set_animation("doc_end", false);
  for (int f = 0; f < 900 && sc->patient->in_group(sc->patient->current_clip(), "doc_end"); ++f) h->frames(1);
  EXPECT_EQ(sc->patient->current_clip(), "idle") << "the cured pet's happy idle";
}

// Each stroke of the pump squeezes out one blob of balm: a rash treated in
// two strokes leaves two or three blobs (the third stroke may be under way).
TEST_F(FeverTools, EachPumpStrokeSqueezesOutOneBlob) {
  second_step(false);
  auto cream = tool("cream");
  ASSERT_TRUE(cream);
  pick(*cream);
  auto blobs = [] {
    int n = 0;
    platform::particles::for_each_particle([&n](platform::particles::Particle& p) {
      if (!p.dead() && p.type_name() == "FeverCream") ++n;
    });
    return n;
  };
  EXPECT_EQ(blobs(), 0);
  ASSERT_TRUE(treat(*cream, rashes().front()));
  h->advance(100);
  EXPECT_GE(blobs(), 2);
  EXPECT_LE(blobs(), 3);
  release(*cream);
}

// Four or six rashes: the balm goes on being taken until the last one is
// treated, and is refused from then on.
TEST_F(FeverTools, TheBalmIsRefusedOnlyAfterTheLastRash) {
  for (bool most : {false, true}) {
    SCOPED_TRACE(most ? "six rashes" : "four rashes");
    second_step(most);
    auto list = rashes();
    ASSERT_EQ(list.size(), most ? 6u : 4u);
    auto cream = tool("cream");
    ASSERT_TRUE(cream);
    pick(*cream);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) EXPECT_TRUE(treat(*cream, list[i])) << list[i];
    release(*cream);
    h->advance(600);
    pick(*cream);
    h->advance(300);
    EXPECT_NE(sc->patient->current_clip(), "doc_no") << "one rash left";
    EXPECT_TRUE(treat(*cream, list.back()));
    release(*cream);
    h->advance(600);
    pick(*cream);
    h->advance(300);
    EXPECT_EQ(sc->patient->current_clip(), "doc_no");
    release(*cream);
  }
}

// The cure waits after the last job by what finished it: 800 ms after the
// drops, 500 after the balm, 300 after the glass comes back from the ear.
TEST_F(FeverTools, TheCureWaitsAfterTheLastJobByItsTool) {
  struct Case {
    const char* last;
    double delay;
  } cases[] = {{"eye_drops", 800}, {"cream", 500}, {"glass", 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    second_step(false);
    const std::string last = c.last;
    if (last != "eye_drops") clear_eyes();
    if (last != "cream") balm_all();
    if (last != "glass") laser_all();
    h->advance(1500);
    ASSERT_FALSE(sc->is_cured);
    if (last == "eye_drops") clear_eyes();
    else if (last == "cream") balm_all();
    else laser_all();
    // From the moment the last tool starts back to the shelf.
    auto back = tool(last);
    for (int f = 0; f < 200 && !(back && back->transition()); ++f) h->frames(1);
    ASSERT_TRUE(back && back->transition());
    h->advance(c.delay - 60);
    EXPECT_FALSE(sc->is_cured);
    h->advance(120);
    EXPECT_TRUE(sc->is_cured);
  }
}

// --- Head ---------------------------------------------------------------------

class HeadTools : public Tools {
 protected:
  // The scanner pulled down and locked; ten seconds later it is zoomed in.
  void zoomed_scanner() {
    visit("hospital_head", "head");
    auto m = h->find("machine_1");
    ASSERT_TRUE(m);
    m->dispatch_touch(touch("began", {240, 0}));
    m->dispatch_touch(touch("moved", {240, 199}));
    m->dispatch_touch(touch("ended", {240, 199}));
    h->advance(10200);
  }
  platform::display::NodePtr area(int nerve, int end) {
    auto g = h->find("nerve_end_" + std::to_string(nerve) + "_" + std::to_string(end));
    if (g)
      for (auto& c : g->children())
        if (c->fields.contains("nerve_index")) return c;
    ADD_FAILURE() << "no touch area on nerve " << nerve << " end " << end;
    return nullptr;
  }
  Vec2 end_at(int nerve, int end) {
    return hospital::to_screen(*h->find("nerve_end_" + std::to_string(nerve) + "_" + std::to_string(end)));
  }
  // A drag on a nerve end's touch area through the points given.
  void drag(int nerve, int end, const std::vector<Vec2>& path) {
    auto a = area(nerve, end);
    if (!a) return;
    a->dispatch_touch(touch("began", end_at(nerve, end)));
    for (auto& p : path) {
      a->dispatch_touch(touch("moved", p));
      h->frames(1);
    }
    a->dispatch_touch(touch("ended", path.back()));
    h->frames(1);
  }
  bool joined(int nerve) { return !area(nerve, 1)->isHitTestable && !area(nerve, 2)->isHitTestable; }
};

// A nerve joins dragged from either end onto the other; a drag that leaves
// the 135 px ring or passes another nerve's end breaks off; a joined end
// takes no drag, so only the third joined nerve ends the puzzle, and the
// roll-ons follow it seven seconds later.
TEST_F(HeadTools, ANerveJoinsEitherWayAndBreaksOffAtTheRingOrAnotherEnd) {
  zoomed_scanner();
  ASSERT_TRUE(hospital::open_head_step(*sc->patient, 2));
  h->advance(1200);
  const auto s = hospital::screen();
  auto toward = [&](Vec2 p, float r) {
    const float dx = p.x - s.cx, dy = p.y - s.cy, d = std::max(1.f, std::hypot(dx, dy));
    return Vec2{s.cx + dx / d * r, s.cy + dy / d * r};
  };
  drag(1, 1, {plus(end_at(1, 1), 3, 3), end_at(1, 2)});
  EXPECT_TRUE(joined(1)) << "from its first end";
  drag(2, 2, {plus(end_at(2, 2), 3, 3), end_at(2, 1)});
  EXPECT_TRUE(joined(2)) << "from its second end";
  drag(3, 1, {toward(end_at(3, 1), 136), end_at(3, 2)});
  EXPECT_FALSE(joined(3)) << "out of the ring";
  drag(3, 1, {end_at(1, 1), end_at(3, 2)});
  EXPECT_FALSE(joined(3)) << "over nerve 1's end";
  // A joined nerve dragged again counts nothing.
  drag(1, 1, {end_at(1, 2)});
  h->advance(2600);
  EXPECT_NEAR(h->find("nerve_group1")->alpha, 1, 1e-3) << "two nerves: the puzzle goes on";
  drag(3, 2, {toward(end_at(3, 2), 134), end_at(3, 1)});
  EXPECT_TRUE(joined(3)) << "inside the ring";
  h->advance(2600);
  EXPECT_NEAR(h->find("nerve_group1")->alpha, 0, 1e-3) << "three nerves: the puzzle fades";
  // The scanner leaves; the roll-ons come seven seconds after the third nerve.
  h->advance(4300);
  EXPECT_FALSE(h->find("rollon_group1")) << "6.9 s";
  h->advance(200);
  EXPECT_TRUE(h->find("rollon_group1")) << "7.1 s";
}

// A roll-on paints its own gel layer 0.06 a tick and takes as much off the
// other two; a tick is set only by a move with the ball under 70 px from the
// layer, at most one in 50 ms. The first layer made opaque ends the cream,
// and no roll-on is picked up after that.
TEST_F(HeadTools, ARollOnPaintsItsLayerOnlyWhileRolledNearAndFadesTheOthers) {
  visit("hospital_head", "head");
  ASSERT_TRUE(hospital::open_head_step(*sc->patient, 3));
  h->advance(1500);
  auto r1 = tool("rollon_group1"), r2 = tool("rollon_group2"), r3 = tool("rollon_group3");
  auto g1 = h->find("doc_head_gel1"), g2 = h->find("doc_head_gel2"), g3 = h->find("doc_head_gel3");
  ASSERT_TRUE(r1 && r2 && r3 && g1 && g2 && g3);
  // One move a frame, the ball (120 px up the roll-on) rocking about a point
  // `off` px right of the layer's origin.
  auto roll = [&](hospital::Tool& r, platform::display::Node& gel, float off, int frames) {
    for (int i = 0; i < frames; ++i) {
      hold(r, plus(hospital::to_screen(gel), off + (i % 2 ? 1.f : -1.f), 0), 0, -120);
      h->frames(1);
    }
  };
  pick(*r1);
  roll(*r1, *g1, 72, 30);
  h->advance(100);
  EXPECT_EQ(g1->alpha, 0) << "70 px and more away";
  roll(*r1, *g1, 0, 1);
  h->advance(400);
  EXPECT_NEAR(g1->alpha, 0.06f, 1e-4) << "held still after one move: one tick";
  int ticks = 1;
  while (g1->alpha < 0.47f && ticks++ < 40) {
    roll(*r1, *g1, 0, 1);
    h->advance(60);
  }
  EXPECT_NEAR(g1->alpha, 0.48f, 1e-3);
  release(*r1);
  h->advance(400);
  pick(*r2);
  for (int n = 0; n < 4; ++n) {
    roll(*r2, *g2, 0, 1);
    h->advance(60);
  }
  EXPECT_NEAR(g2->alpha, 0.24f, 1e-3);
  EXPECT_NEAR(g1->alpha, 0.24f, 1e-3) << "the other layer fades as this one grows";
  for (int n = 0; n < 40 && g2->alpha < 1; ++n) {
    roll(*r2, *g2, 0, 1);
    h->advance(60);
  }
  EXPECT_EQ(g2->alpha, 1);
  EXPECT_EQ(g1->alpha, 0);
  EXPECT_EQ(g3->alpha, 0);
  release(*r2);
  h->advance(100);
  send(*r3, "began", hospital::to_screen(*r3));
  EXPECT_FALSE(r3->focused) << "the cream is done: no roll-on is picked up";
}

// The ball's pattern rolls by each move's own travel over 50, on when the
// roll-on goes right and back otherwise; a way taken off the head counts in
// the move that brings the ball back onto it.
TEST_F(HeadTools, ARollOnsBallRollsByEachMovesOwnTravel) {
  visit("hospital_head", "head");
  ASSERT_TRUE(hospital::open_head_step(*sc->patient, 3));
  h->advance(1500);
  auto r1 = tool("rollon_group1");
  auto g1 = h->find("doc_head_gel1");
  ASSERT_TRUE(r1 && g1);
  auto ball = std::dynamic_pointer_cast<platform::display::Circle>((*r1->items)["texture"]);
  ASSERT_TRUE(ball);
  pick(*r1);
  const Vec2 at = hospital::to_screen(*g1);
  hold(*r1, at, 0, -120);
  h->frames(1);
  struct Step {
    float off;  // the ball's place right of the layer's origin
    bool near;
  } steps[] = {{150, false}, {5, true}, {25, true}, {10, true}};
  float x = r1->x;
  for (const auto& st : steps) {
    SCOPED_TRACE(st.off);
    const float before = ball->fill.offsetY;
    hold(*r1, plus(at, st.off, 0), 0, -120);
    h->frames(1);
    const float travel = r1->x - x;
    x = r1->x;
    if (st.near) EXPECT_NEAR(ball->fill.offsetY - before, (travel > 0 ? 1 : -1) * std::abs(travel) / 50, 1e-3);
    else EXPECT_FLOAT_EQ(ball->fill.offsetY, before) << "off the head the ball does not roll";
  }
}

// A roll-on flicked off the head and let go before its last painting tick:
// the tick still paints, and starts no rolling loop that nothing would stop.
// Rolled while held, the loop plays and stops after the release.
TEST_F(HeadTools, ARollOnLetGoBeforeItsLastTickLeavesNoRollingLoop) {
  visit("hospital_head", "head");
  ASSERT_TRUE(hospital::open_head_step(*sc->patient, 3));
  h->advance(1500);
  auto r1 = tool("rollon_group1");
  auto g1 = h->find("doc_head_gel1");
  ASSERT_TRUE(r1 && g1);
  // The loop this build lacks is put in the sound cache, so the mixer plays it on a real channel.
  const auto wav = test_wav::fresh_dir("head_rollon") / "rolling.wav";
  test_wav::write(wav, 20000);
  display_host::session()["sound"] = true;
  sounds::create().sounds["x_ray_roller_use"] = platform::audio::load(wav.string());
  auto rolling = [wav] { return test_wav::playing(wav); };
  pick(*r1);
  const Vec2 at = hospital::to_screen(*g1);
  hold(*r1, at, 0, -120);
  hold(*r1, plus(at, 150, 0), 0, -120);
  release(*r1);
  h->advance(400);
  EXPECT_NEAR(g1->alpha, 0.06f, 1e-4) << "the last tick painted";
  EXPECT_FALSE(rolling()) << "no hand, no rolling loop";
  pick(*r1);
  hold(*r1, hospital::to_screen(*g1), 0, -120);
  h->advance(100);
  EXPECT_TRUE(rolling()) << "rolled in the hand";
  release(*r1);
  h->advance(300);
  EXPECT_FALSE(rolling()) << "stopped after the release";
}

// The gel's last wipe lands just after its tissue is let go: that tissue
// falls unfinished, so a second one rises, and letting it go begins the
// ending; a third rises and, let go after the ending began, starts nothing
// again: one cure, one finish.
TEST_F(HeadTools, ATissueLetGoAfterTheEndingBeganStartsNothing) {
  home_lib_interface::register_dialogs();
  home_lib_interface::new_interface({{"current_scene", "home_kitchen"}});
  visit("hospital_head", "head");
  ASSERT_TRUE(hospital::open_head_step(*sc->patient, 3));
  h->advance(1500);
  // A roll-on painted on the forehead, as a finger does.
  finger("began", centre("rollon_group1"));
  for (int i = 0; i < 90; ++i) finger("moved", plus(centre("doc_head_gel1"), 54.85f + (i % 2 ? 3 : -3), -49.85f));
  finger("ended", plus(centre("doc_head_gel1"), 54.85f, -49.85f));
  h->advance(3300);
  auto gel = h->find("doc_head_gel1");
  ASSERT_TRUE(gel && h->find("tissue_1")) << "the tissues came";
  ASSERT_GT(gel->alpha, 0.5f) << "painted";
  finger("began", centre("tissue_1"));
  int i = 0;
  for (; i < 300 && gel->alpha > 0.2f + 0.008f + 1e-4f; ++i)
    finger("moved", plus(centre("doc_head_gel1"), 63.4f + (i % 2 ? 3 : -3), 12));
  // The last wipe and the release in one frame.
  const Vec2 last = plus(centre("doc_head_gel1"), 63.4f + (i % 2 ? 3 : -3), 12);
  platform::input::touch("moved", last.x, last.y, 6, h->loop().now_ms());
  finger("ended", last);
  h->advance(100);
  EXPECT_LE(gel->alpha, 0.2f) << "the gel cleared after its tissue fell";
  EXPECT_FALSE(sc->is_cured);
  h->advance(300);
  ASSERT_TRUE(h->find("tissue_2")) << "a second tissue rose";
  finger("began", centre("tissue_2"));
  finger("ended", plus(centre("tissue_2"), -60, 0));
  h->advance(300);
  EXPECT_TRUE(sc->is_cured) << "the ending began";
  ASSERT_TRUE(h->find("tissue_3"));
  h->advance(300);
  finger("began", centre("tissue_3"));
  finger("ended", plus(centre("tissue_3"), -60, 0));
  // The end sparkle ran once, from 700 to 1500 ms after the ending began; a
  // second ending would have lit it again now.
  h->advance(1200);
  auto sparkle = platform::particles::find_emitter("SparkleEmmiter");
  ASSERT_TRUE(sparkle);
  EXPECT_FALSE(sparkle->is_active()) << "the sparkle came once";
  h->advance(3000);
  EXPECT_EQ(events("analytics_event", "hospital_minigame_finished"), 1);
  EXPECT_EQ(events("post_install_event"), 1);
}

// --- Stomach -------------------------------------------------------------------

// The gel pours from under 25 px and goes on until 35 px; a drop in flight
// lands when the bottle moves away, and none follows it.
TEST_F(Tools, TheGelPoursFromUnder25PxUntilPast35AndADropInFlightStillLands) {
  visit("hospital_stomach", "stomach");
  auto gel = tool("gel");
  auto blob = h->find("gel_blob");
  ASSERT_TRUE(gel && blob);
  pick(*gel);
  auto at = [&](float d) {
    for (int i = 0; i < 2; ++i) {
      hold(*gel, plus(hospital::to_screen(*blob, 0, -30), 0, -d), 0, -62);
      h->frames(1);
    }
  };
  const float a0 = blob->alpha;
  at(30);
  h->advance(600);
  EXPECT_FALSE(h->find("gel_drop")) << "30 px: not yet";
  EXPECT_FLOAT_EQ(blob->alpha, a0);
  at(20);
  EXPECT_TRUE(h->find("gel_drop"));
  at(30);
  h->advance(900);
  EXPECT_GE(blob->alpha, a0 + 0.29f) << "between 25 and 35 the pouring goes on";
  for (int f = 0; f < 40 && !h->find("gel_drop"); ++f) h->frames(1);
  ASSERT_TRUE(h->find("gel_drop"));
  // Where the growth under way will end; the falling drop adds to that.
  const float grown = blob->fields.value("grow_alpha", blob->alpha);
  at(40);
  h->advance(700);
  EXPECT_NEAR(blob->alpha, std::min(1.f, grown + 0.15f), 0.01f) << "the falling drop landed";
  EXPECT_FALSE(h->find("gel_drop"));
  const float after = blob->alpha;
  h->advance(700);
  EXPECT_FLOAT_EQ(blob->alpha, after) << "no more drops past 35 px";
}

// The drop that makes the blob opaque ends the gel: its sparkles play 10
// points above the blob in the blob's layer, however small the blob still is.
TEST_F(Tools, TheFinishedGelSparklesTenPointsAboveTheBlob) {
  visit("hospital_stomach", "stomach");
  auto gel = tool("gel");
  auto blob = h->find("gel_blob");
  ASSERT_TRUE(gel && blob);
  pick(*gel);
  for (int f = 0; f < 900 && !gel->extra.value("gel_finished", false); ++f) {
    hold(*gel, plus(hospital::to_screen(*blob, 0, -30), 0, -10), 0, -62);
    h->frames(1);
  }
  ASSERT_TRUE(gel->extra.value("gel_finished", false));
  EXPECT_FLOAT_EQ(blob->alpha, 1);
  EXPECT_LT(blob->xScale, 0.6f) << "the blob is still small";
  auto em = platform::particles::find_emitter("E_AREA_SPARKLE_PARTICLES");
  ASSERT_TRUE(em);
  ASSERT_EQ(em->parent(), blob->parent());
  EXPECT_NEAR(em->x, blob->x, 0.01);
  EXPECT_NEAR(em->y, blob->y - 10, 0.01);
}

// The probe: under 50 px it starts, under 35 it spreads the gel by 0.002 a
// move, past 70 it stops.
TEST_F(Tools, TheProbeStartsUnder50SpreadsUnder35AndStopsPast70) {
  visit("hospital_stomach", "stomach");
  ASSERT_TRUE(hospital::open_stomach_step(*sc->menu, 2));
  h->advance(1500);
  auto probe = tool("ultrasound");
  auto blob = h->find("gel_blob");
  ASSERT_TRUE(probe && blob);
  pick(*probe);
  auto& p = *sc->patient;
  struct Case {
    float d;
    bool grows;
    const char* clip_group;
  } cases[] = {{60, false, ""},  {45, false, "ultrasound_start"}, {30, true, "ultrasound_start"},
               {60, false, "ultrasound_start"}, {75, false, "ultrasound_end"}, {55, false, "ultrasound_end"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    const float before = blob->xScale;
    hold(*probe, plus(hospital::to_screen(*blob), c.d, 0), -10, 42);
    if (c.grows) EXPECT_NEAR(blob->xScale, before + 0.002f, 1e-4);
    else EXPECT_FLOAT_EQ(blob->xScale, before);
    if (*c.clip_group) EXPECT_TRUE(p.in_group(p.current_clip(), c.clip_group)) << p.current_clip();
    else EXPECT_FALSE(p.in_group(p.current_clip(), "ultrasound_start")) << p.current_clip();
  }
}

// A pill swallowed while another finger holds the other bottle's pill: that
// pill goes back, and one maze opens, for the swallowed pill.
TEST_F(Tools, ASecondPillHeldWhenTheFirstIsSwallowedGoesBackAndOneMazeOpens) {
  ASSERT_NO_FATAL_FAILURE(to_the_pills());
  ASSERT_TRUE(h->tap("lock_price")) << "the second bottle bought";
  h->advance(300);
  auto b1 = h->find("pills1"), b2 = h->find("pills2");
  auto pill1 = std::dynamic_pointer_cast<hospital::Tool>(h->find("pill_1"));
  auto pill2 = std::dynamic_pointer_cast<hospital::Tool>(h->find("pill_2"));
  ASSERT_TRUE(b1 && b2 && pill1 && pill2);
  const Vec2 mouth = slot("snout", 5, 0);
  carry_pill(*b2, *pill2, 21, {mouth.x + 80, mouth.y});  // held aside
  const Vec2 f1 = carry_pill(*b1, *pill1, 22, mouth);
  auto up = touch("ended", f1);
  up.id = 22;
  b1->dispatch_touch(up);
  EXPECT_FALSE(pill1->isVisible) << "swallowed";
  EXPECT_FALSE(pill2->focused) << "the held pill was let go";
  h->advance(400);
  EXPECT_FLOAT_EQ(pill2->x, pill2->original_x.value_or(-1)) << "back in its bottle";
  h->advance(900);
  int mazes = 0, pill = 0;
  std::function<void(platform::display::Node&)> walk = [&](platform::display::Node& n) {
    for (auto& c : n.children()) {
      if (auto m = std::dynamic_pointer_cast<hospital::PillMaze>(c)) {
        ++mazes;
        pill = m->pill_id;
      }
      walk(*c);
    }
  };
  walk(*sc->menu);
  EXPECT_EQ(mazes, 1);
  EXPECT_EQ(pill, 1);
}

// The swallow closes the mouth: a bottle unlocked after it brings its pill to
// a closed mouth, which opens again for it.
TEST_F(Tools, ABottleUnlockedAfterASwallowOpensTheMouthAgain) {
  ASSERT_NO_FATAL_FAILURE(to_the_pills());
  auto b1 = h->find("pills1"), b2 = h->find("pills2");
  auto pill1 = std::dynamic_pointer_cast<hospital::Tool>(h->find("pill_1"));
  auto pill2 = std::dynamic_pointer_cast<hospital::Tool>(h->find("pill_2"));
  ASSERT_TRUE(b1 && b2 && pill1 && pill2);
  const Vec2 mouth = slot("snout", 5, 0);
  const Vec2 f1 = carry_pill(*b1, *pill1, 31, mouth);
  auto up = touch("ended", f1);
  up.id = 31;
  b1->dispatch_touch(up);
  ASSERT_FALSE(pill1->isVisible) << "swallowed";
  ASSERT_TRUE(h->tap("lock_price")) << "the second bottle bought";
  h->frames(2);
  carry_pill(*b2, *pill2, 32, mouth);
  auto& p = *sc->patient;
  EXPECT_TRUE(p.in_group(p.current_clip(), "open_mouth_start")) << p.current_clip();
}

// --- Tail ----------------------------------------------------------------------

// The wad: a move at a spot takes 0.007 off it and restarts its ten ticks of
// 0.005; under 0.25 it is wiped, and the wad's dirt follows the spots.
TEST_F(Tools, TheWadWipesASpotByMovesAndTicksAndDarkensWithTheTail) {
  visit("hospital_tail", "tail");
  auto wad = tool("wad");
  auto spot = h->find("dirt1");
  ASSERT_TRUE(wad && spot);
  pick(*wad);
  const float a0 = spot->alpha;
  hold(*wad, hospital::to_screen(*spot));
  EXPECT_NEAR(spot->alpha, a0 - 0.007f, 1e-4) << "at once";
  h->frames(12);
  EXPECT_NEAR(spot->alpha, a0 - 0.007f - 10 * 0.005f, 1e-3) << "ten ticks, then it rests";
  int moves = 1;
  while (!spot->fields.value("done", false) && moves < 200) {
    hold(*wad, plus(hospital::to_screen(*spot), moves % 2 ? 1.f : -1.f, 0));
    h->frames(1);
    ++moves;
  }
  EXPECT_TRUE(spot->fields.value("done", false));
  h->advance(200);
  EXPECT_EQ(spot->alpha, 0);
  std::vector<float> alphas;
  for (int i = 1; h->find("dirt" + std::to_string(i)); ++i) alphas.push_back(h->find("dirt" + std::to_string(i))->alpha);
  hold(*wad, {400, 60});
  EXPECT_NEAR(wad->items->at("t_wad2")->alpha, hospital::wad_dirt(alphas), 1e-4);
}

// A roll let go more than 160 px left of the shelf goes onto the tail and
// cures the pet; less far it returns.
TEST_F(Tools, ABandageGoesOnOnlyCarriedPastTheShelfLessOneSixty) {
  for (float left : {72.5f, 73.5f}) {
    SCOPED_TRACE(left);
    visit("hospital_tail", "tail");
    ASSERT_TRUE(hospital::open_tail_step(*sc->menu, 3));
    h->advance(1500);
    auto roll = tool("menu_bandage_2");
    ASSERT_TRUE(roll);
    // The rolls rest 87 px left of the shelf.
    const float rest = roll->x;
    pick(*roll);
    hold(*roll, plus(hospital::to_screen(*roll), rest - left - roll->x, 0));
    release(*roll);
    h->advance(800);
    if (left < 73) {
      EXPECT_FALSE(sc->is_cured);
      EXPECT_FLOAT_EQ(roll->x, rest) << "back on the shelf";
    } else {
      EXPECT_TRUE(sc->is_cured);
      EXPECT_EQ(lib_stats::get_game_data("tail_bandage_id", true), 2);
    }
  }
}

// The tweezers take an item when their tips touch its picture (the ellipse
// in its drawn box), lay it on the plate within the drop distance drawn at
// the grab, and let it fall out of view when they are let go holding it.
TEST_F(Tools, TheTweezersTakeWhatTheirTipsTouchAndDropOnThePlateOrLetFall) {
  // The drop distance drawn at each grab: 32 (of 25 to 40).
  state_env::hooks().random_int = [](int lo, int hi) { return lo == 25 && hi == 40 ? 32 : lo; };
  visit("hospital_tail", "tail");
  auto tw = tool("tweezers");
  ASSERT_TRUE(tw);
  // Everything the tweezers take, the topmost first: each is reached from above, over no other.
  std::vector<platform::display::NodePtr> items;
  for (const char* kind : {"leaf_group", "hair"})
    for (int i = 1; i <= 12; ++i)
      if (auto n = h->find(kind + std::to_string(i))) items.push_back(n);
  ASSERT_GE(items.size(), 2u);
  std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a->content_bounds().yMin < b->content_bounds().yMin; });
  const auto* from_group = items[1]->parent();
  pick(*tw);
  h->advance(500);  // the plate slides in under the held tweezers
  auto plate = h->find("plate");
  ASSERT_TRUE(plate);
  // The tips along the right edge and the top, clear of the tail.
  auto around = [&](float x) {
    aim(*tw, {470, hospital::action_point(*tw).y});
    aim(*tw, {470, 5});
    aim(*tw, {x, 5});
  };
  for (std::size_t n = 0; n < 2; ++n) {
    auto item = items[n];
    const auto b = item->content_bounds();
    const float mid = (b.xMin + b.xMax) / 2;
    around(mid);
    aim(*tw, {mid, b.yMin - 1});
    EXPECT_FALSE(item->fields.value("is_picked", false)) << item->name << " touched from a point above it";
    aim(*tw, {mid, b.yMin + 1.5f});
    ASSERT_TRUE(item->fields.value("is_picked", false)) << item->name;
    EXPECT_EQ(item->parent(), tw.get()) << "held in the tweezers";
    if (n == 0) {
      // Round to the plate's right, below the tail.
      const Vec2 pc = hospital::to_screen(*plate);
      aim(*tw, {mid, 5});
      aim(*tw, {470, 5});
      aim(*tw, {470, pc.y});
      aim(*tw, {pc.x + 32.5f, pc.y});
      EXPECT_EQ(item->parent(), tw.get()) << "beyond the drop distance";
      aim(*tw, {pc.x + 31.5f, pc.y});
      EXPECT_EQ(item->parent(), plate->parent()) << "on the plate";
      const auto finger = tw->parent()->local_to_content(tw->last_x, tw->last_y);
      const auto sc = hospital::screen();
      EXPECT_TRUE(finger.x > sc.left && finger.x < sc.right && finger.y > sc.top && finger.y < sc.bottom)
          << "the finger that lays it there is on the screen, at " << finger.x << ", " << finger.y;
    }
  }
  // Let go holding the second: it falls below the screen and stays off the tail.
  auto falling = items[1];
  release(*tw);
  h->advance(900);
  EXPECT_NE(falling->parent(), from_group) << "not back on the tail";
  EXPECT_GT(hospital::to_screen(*falling).y, hospital::screen().bottom) << "out of view";
  EXPECT_FALSE(tw->extra.value("has_item", true));
}

// One quick stroke of the tips across the tail takes every item it crosses
// off the tail, even moves of 30 points a frame: each new one taken lets the
// one held fall.
TEST_F(Tools, ASweepOfTheTweezersTakesEveryItemItCrosses) {
  visit("hospital_tail", "tail");
  auto tw = tool("tweezers");
  ASSERT_TRUE(tw);
  std::vector<platform::display::NodePtr> items;
  for (const char* kind : {"leaf_group", "trash", "hair"})
    for (int i = 1; i <= 12; ++i)
      if (auto n = h->find(kind + std::to_string(i))) items.push_back(n);
  ASSERT_GE(items.size(), 5u);
  pick(*tw);
  h->advance(500);
  // Through every item's middle, left to right, in long strides.
  std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a->content_bounds().xMin < b->content_bounds().xMin; });
  for (auto& item : items) {
    const auto b = item->content_bounds();
    const Vec2 mid{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    const Vec2 from = hospital::action_point(*tw);
    const int strides = 1 + static_cast<int>(hospital::distance(from, mid) / 30);
    for (int k = 1; k <= strides; ++k)
      aim(*tw, {from.x + (mid.x - from.x) * k / strides, from.y + (mid.y - from.y) * k / strides});
    h->frames(1);
  }
  release(*tw);
  h->advance(900);
  for (auto& item : items) EXPECT_TRUE(item->fields.value("is_picked", false)) << item->name;
}

// The magnifier let go with its lens point less than r + 5 from the centre of
// one of the tail's lens circles opens the magnified view; at r + 5 it goes
// back to the shelf.
TEST_F(Tools, TheMagnifierOpensTheViewOnlyWithItsLensWithinRPlusFiveOfTheTail) {
  for (float off : {34.9f, 35.f}) {  // the first circle: (100, 14), r 30
    SCOPED_TRACE(off);
    visit("hospital_tail", "tail");
    ASSERT_TRUE(hospital::open_tail_step(*sc->menu, 2));
    h->advance(1500);
    auto mag = tool("magnifier");
    auto tail = h->find("tail_group");
    ASSERT_TRUE(mag && tail);
    pick(*mag);
    // The tail swings: its circle is taken where it is now.
    const Vec2 c = tail->local_to_content(100, 14);
    hold(*mag, {c.x, c.y - off}, -12, -12);
    const Vec2 lens = hospital::to_screen(*mag, -12, -12);
    ASSERT_NEAR(std::hypot(lens.x - c.x, lens.y - c.y), off, 1e-3);
    release(*mag);
    h->advance(800);
    if (off < 35) {
      EXPECT_EQ(mag->type, "magnifier_used");
      EXPECT_FALSE(mag->isVisible);
    } else {
      EXPECT_EQ(mag->type, "magnifier");
      EXPECT_FLOAT_EQ(mag->x, mag->original_x.value_or(-1)) << "back on the shelf";
    }
  }
}

// Twenty fleas killed while the spray is held: the bandage rolls wait for
// its release, and the spray then glides back to the shelf as any tool let go.
TEST_F(Tools, TheTwentiethFleaUnderAHeldSprayEndsTheStepAtItsReleaseWithTheSprayBackOnTheShelf) {
  visit("hospital_tail", "tail");
  ASSERT_TRUE(hospital::press_spray(*sc->menu));
  auto spray = tool("spray");
  ASSERT_TRUE(spray);
  std::set<std::string> dead;
  for (int i = 0; i < 4000 && dead.size() < 20; ++i) {
    std::optional<Vec2> mist;
    platform::particles::for_each_particle([&](platform::particles::Particle& p) {
      if (!mist && !p.dead() && p.type_name() == "P_TAIL_SPRAY" && p.alpha > 0.25f) mist = p.screen();
    });
    for (auto& [k, v] : *sc->patient->items) {
      if (k.rfind("bug_", 0) != 0 || !v->fields.contains("bug_id")) continue;
      if (v->fields.value("is_dead", false)) {
        dead.insert(k);
        continue;
      }
      if (!mist || !v->parent()) continue;
      if (auto* flea = dynamic_cast<lib_object::DisplayObject*>(v.get())) {
        flea->cancel_timer("move");
        flea->cancel_transition("move_transition");
      }
      const auto l = v->parent()->content_to_local(mist->x, mist->y);
      v->x = l.x;
      v->y = l.y;
    }
    h->frames(1);
  }
  ASSERT_EQ(dead.size(), 20u);
  h->advance(1500);
  EXPECT_FALSE(h->find("menu_bandage_1")) << "the spray is still held";
  ASSERT_TRUE(spray->focused);
  spray->x -= 120;
  release(*spray);
  h->advance(350);
  EXPECT_FLOAT_EQ(spray->x, spray->original_x.value_or(-1)) << "back on the shelf";
  EXPECT_FLOAT_EQ(spray->y, spray->original_y.value_or(-1));
  h->advance(1500);
  EXPECT_TRUE(h->find("menu_bandage_1")) << "the rolls come after the release";
}

// The magnifier let go away from the tail and the spray pressed while it is
// still gliding back: the magnifier leaves the tray all the same.
TEST_F(Tools, AMagnifierGlidingBackWhenTheSprayIsPressedStillLeavesTheTray) {
  visit("hospital_tail", "tail");
  ASSERT_TRUE(hospital::open_tail_step(*sc->menu, 2));
  h->advance(1500);
  auto mag = tool("magnifier");
  ASSERT_TRUE(mag);
  pick(*mag);
  hold(*mag, {hospital::screen().left + 30, hospital::screen().top + 30}, -12, -12);
  release(*mag);
  ASSERT_EQ(mag->type, "magnifier") << "let go away from the tail";
  h->frames(1);
  ASSERT_TRUE(hospital::press_spray(*sc->menu));
  h->advance(600);
  EXPECT_GT(mag->x, mag->original_x.value_or(0) + 50) << "off the shelf";
  if (auto spray = tool("spray")) release(*spray);
}

// Under the mist a flea dies after 50 ms a tap it needs plus 150; taken out
// of the mist before that it lives, and its wait starts again from nothing.
TEST_F(Tools, AFleaLeavingTheMistInTimeLivesAndItsWaitStartsAfresh) {
  platform::display::NodePtr bug = spray_and_flea();
  ASSERT_TRUE(bug);
  const double wait = kill_wait(*bug);
  // The widest live mist particle clearly seen (the mist is at most 0.3 opaque; 0.2 counts), on the screen.
  auto mist = [&]() -> std::optional<Vec2> {
    std::optional<Vec2> best;
    float widest = 0;
    platform::particles::for_each_particle([&](platform::particles::Particle& p) {
      if (p.dead() || p.type_name() != "P_TAIL_SPRAY" || p.alpha <= 0.25f || p.width * p.scale <= widest) return;
      widest = p.width * p.scale;
      best = p.screen();
    });
    return best;
  };
  auto in_mist = [&](double ms) {
    const double end = h->loop().now_ms() + ms;
    while (h->loop().now_ms() < end) {
      auto m = mist();
      ASSERT_TRUE(m) << "the spray is held";
      const auto l = bug->parent()->content_to_local(m->x, m->y);
      bug->x = l.x;
      bug->y = l.y;
      h->frames(1);
    }
  };
  in_mist(wait - 60);
  bug->x = -2000;
  h->advance(100);
  EXPECT_FALSE(bug->fields.value("is_dead", false)) << "out of the mist in time";
  in_mist(wait - 60);
  EXPECT_FALSE(bug->fields.value("is_dead", false)) << "the wait began again";
  in_mist(120);
  EXPECT_TRUE(bug->fields.value("is_dead", false)) << "the whole wait under the mist";
}

// The spray's mist comes out of the nozzle drawn on the can, and goes the
// way that nozzle points: a flea held in front of it dies, one as far behind
// it (towards the can) lives.
TEST_F(Tools, TheSprayMistLeavesItsDrawnNozzleTheWayItPoints) {
  platform::display::NodePtr bug = spray_and_flea();
  ASSERT_TRUE(bug);
  auto spray = tool("spray");
  ASSERT_TRUE(spray);
  const Vec2 nozzle = hospital::to_screen(*spray, -51, -35);
  EXPECT_GT(test_support::drawn_alpha(*spray, nozzle, 4), 0.5f) << "the mist's start is not on the can as drawn";
  // The can's picture is turned -55 in the spray; its nozzle points along the picture's -x.
  const float a = -55 * 3.14159265f / 180;
  const Vec2 ahead = hospital::to_screen(*spray, -51 - 10 * std::cos(a), -35 - 10 * std::sin(a));
  const Vec2 fwd{(ahead.x - nozzle.x) / 10, (ahead.y - nozzle.y) / 10};
  EXPECT_GT(test_support::drawn_alpha(*spray, {nozzle.x - 6 * fwd.x, nozzle.y - 6 * fwd.y}), 0.5f) << "the nozzle drawn behind its mouth";
  EXPECT_LT(test_support::drawn_alpha(*spray, {nozzle.x + 6 * fwd.x, nozzle.y + 6 * fwd.y}), 0.1f) << "open air in front of it";
  int mist = 0;
  platform::particles::for_each_particle([&](platform::particles::Particle& p) {
    if (p.dead() || p.type_name() != "P_TAIL_SPRAY") return;
    ++mist;
    const Vec2 at = p.screen();
    EXPECT_GT((at.x - nozzle.x) * fwd.x + (at.y - nozzle.y) * fwd.y, -8) << "mist behind the nozzle at " << at.x << ", " << at.y;
  });
  EXPECT_GT(mist, 5);
  const double wait = kill_wait(*bug);
  auto hold_flea = [&](Vec2 at) {
    const double end = h->loop().now_ms() + wait + 150;
    while (h->loop().now_ms() < end) {
      const auto l = bug->parent()->content_to_local(at.x, at.y);
      bug->x = l.x;
      bug->y = l.y;
      h->frames(1);
    }
  };
  hold_flea({nozzle.x - 40 * fwd.x, nozzle.y - 40 * fwd.y});
  EXPECT_FALSE(bug->fields.value("is_dead", false)) << "40 behind the nozzle";
  hold_flea({nozzle.x + 40 * fwd.x, nozzle.y + 40 * fwd.y});
  EXPECT_TRUE(bug->fields.value("is_dead", false)) << "40 in front of the nozzle";
}

// --- Where each tool acts ------------------------------------------------------

// Each tool acts with the point its picture draws as its working end: that
// point lies on the tool as drawn, the tool brought there with its target a
// little beyond its reach in eight directions does nothing, and brought onto
// the target it acts.
TEST_F(Tools, EachToolActsWhereItsPictureDrawsItsWorkingEnd) {
  using platform::display::Node;
  struct Row {
    const char* tool;
    const char* scene;
    const char* disease;
    int step;  // the tray's step to open first, 0 for the first
    float miss, reach;  // a ring out of reach, and a point within it
    // What the finger takes (the tool, or what hands it out), and where.
    std::function<hospital::Tool*(Vec2& grip, Node*& taker)> ready;
    std::function<Vec2(hospital::Tool&)> working;
    std::function<Vec2()> target;
    std::function<bool()> acted;
  };
  Node* leaf = nullptr;
  Node* blob = nullptr;
  Node* rash = nullptr;
  Node* spot = nullptr;
  hospital::Tool* held = nullptr;
  float blob_alpha = 0, spot_alpha = 0;
  // The middle of a node's drawn box.
  auto middle = [](const Node& n) {
    const auto b = n.content_bounds();
    return Vec2{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  auto working = [](hospital::Tool& t) { return hospital::action_point(t); };
  const Row rows[] = {
      // Their tips take what they touch as drawn: the ring lies outside the leaf's picture.
      {"tweezers", "hospital_tail", "tail", 0, 40, 6,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         for (int i = 1; auto g = h->find("leaf_group" + std::to_string(i)); ++i)
           if (g->fields.value("type", "") == "leaf") leaf = g.get();
         auto t = tool("tweezers").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       working, [&] { return middle(*leaf); }, [&] { return leaf->fields.value("is_picked", false); }},
      {"gel", "hospital_stomach", "stomach", 0, 30, 15,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         blob = h->find("gel_blob").get();
         auto t = tool("gel").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       [](hospital::Tool& t) { return hospital::to_screen(t, 0, -62); },
       [&] { return hospital::to_screen(*blob, 0, -30); }, [&] { return h->find("gel_drop") != nullptr; }},
      {"probe", "hospital_stomach", "stomach", 2, 55, 30,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         blob = h->find("gel_blob").get();
         auto t = tool("ultrasound").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       [](hospital::Tool& t) { return hospital::to_screen(t, -10, 42); }, [&] { return hospital::to_screen(*blob); },
       [&] { return sc->patient->in_group(sc->patient->current_clip(), "ultrasound_start"); }},
      {"tissue", "hospital_stomach", "stomach", 3, 55, 20,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         // As the gel leaves it.
         blob = h->find("gel_blob").get();
         blob->alpha = blob->xScale = blob->yScale = blob_alpha = 1;
         auto t = std::dynamic_pointer_cast<hospital::Tool>(h->find("tissue_1"));
         grip = hospital::to_screen(*t);
         taker = t.get();
         return t.get();
       },
       [](hospital::Tool& t) { return hospital::TissueBox::wipe_point(static_cast<hospital::Tissue&>(t)); },
       [&] { return hospital::to_screen(*blob); }, [&] { return blob->alpha < blob_alpha; }},
      {"pill", "hospital_stomach", "stomach", 4, 40, 15,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         auto bottle = h->find("pills1");
         auto t = std::dynamic_pointer_cast<hospital::Tool>(h->find("pill_1"));
         grip = hospital::to_screen(*t);
         taker = bottle.get();
         return t.get();
       },
       [](hospital::Tool& t) { return hospital::to_screen(t); }, [&] { return slot("snout", 5, 0); },
       [&] { return sc->patient->in_group(sc->patient->current_clip(), "open_mouth_start"); }},
      {"lens", "hospital_eye", "eye", 2, 50, 25,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         auto t = tool("lens_1_1").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       [](hospital::Tool& t) { return hospital::t_point(t); }, [&] { return slot("cloudy_eye_l"); },
       [&] { return hospital::distance(hospital::to_screen(*held), {200, 156}) < 1; }},
      {"thermometer", "hospital_fever", "fever", 0, 75, 40,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         auto t = tool("thermometer").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       working, [&] { return *sc->patient->mouth_point(); },
       [&] { return sc->patient->in_group(sc->patient->current_clip(), "open_mouth_start"); }},
      {"balm", "hospital_fever", "fever", 2, 20, 10,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         rash = sc->patient->slot_image(sc->patient->targets["rashes"][0].value("name", "")).get();
         auto t = tool("cream").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       working, [&] { return hospital::to_screen(*rash); }, [&] { return rash->fields.value("isFocus", false); }},
      {"looking glass", "hospital_fever", "fever", 2, 28, 12,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         auto t = tool("glass").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       working, [&] { return slot("l_ear_over"); },
       [&] { return !held->isVisible; }},
      {"head tissue", "hospital_head", "head", 3, 62, 40,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         // A roll-on painted on the forehead brings the tissues.
         finger("began", centre("rollon_group1"));
         for (int i = 0; i < 90; ++i) finger("moved", plus(centre("doc_head_gel1"), 54.85f + (i % 2 ? 3 : -3), -49.85f));
         finger("ended", plus(centre("doc_head_gel1"), 54.85f, -49.85f));
         h->advance(3300);
         blob = h->find("doc_head_gel1").get();
         blob_alpha = blob ? blob->alpha : 0;
         auto t = std::dynamic_pointer_cast<hospital::Tool>(h->find("tissue_1"));
         if (!blob || !t) return nullptr;
         grip = hospital::to_screen(*t);
         taker = t.get();
         return t.get();
       },
       [](hospital::Tool& t) { return hospital::TissueBox::wipe_point(static_cast<hospital::Tissue&>(t)); },
       [&] { return hospital::to_screen(*blob); }, [&] { return blob->alpha < blob_alpha; }},
      {"brain piece", "hospital_head", "head", 0, 32, 15,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         // The scanner pulled down and locked; ten seconds later the brain's pieces are out.
         auto m = h->find("machine_1");
         if (!m) return nullptr;
         m->dispatch_touch(touch("began", {240, 0}));
         m->dispatch_touch(touch("moved", {240, 199}));
         m->dispatch_touch(touch("ended", {240, 199}));
         h->advance(10200);
         auto t = tool("brain_group1");
         spot = h->find("brain_group_bg1").get();
         if (!t || !spot) return nullptr;
         h->advance(600);  // the silhouettes have faded in
         grip = hospital::to_screen(*t);
         taker = t.get();
         return t.get();
       },
       // The piece's middle (its pictures stand on its origin), and its silhouette's, as drawn.
       [](hospital::Tool& t) { return hospital::to_screen(t, 0, -hospital::brain_pieces()[0].h / 2); },
       [&] {
         const auto b = spot->content_bounds();
         return Vec2{(b.xMin + b.xMax) / 2, b.yMin + hospital::brain_pieces()[0].h / 2};
       },
       [&] { return held->tool_done; }},
      // Its reach: within 20 of any of three points of the eye; the ring is taken about their middle.
      {"cream tube", "hospital_eye", "eye", 0, 38, 5,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         auto t = tool("cream_tube").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       working, [&] { return slot("cloudy_eye_l", 0, 145.f / 3); },
       [&] { return sc->patient->in_group(sc->patient->current_clip(), "doc_eye_treatment_start"); }},
      // The wad's middle on the spot's picture or within 6 of its edge (spots are 25 to 66 across).
      {"wad", "hospital_tail", "tail", 0, 42, 8,
       [&](Vec2& grip, Node*& taker) -> hospital::Tool* {
         spot = h->find("dirt1").get();
         spot_alpha = spot->alpha;
         auto t = tool("wad").get();
         grip = hospital::to_screen(*t);
         taker = t;
         return t;
       },
       working, [&] { return middle(*spot); }, [&] { return spot->alpha < spot_alpha; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tool);
    visit(row.scene, row.disease);
    if (row.step) {
      const std::string scene = row.scene;
      const bool opened = scene == "hospital_eye"     ? hospital::open_eye_step(*sc->patient, row.step)
                          : scene == "hospital_fever" ? hospital::open_fever_step(*sc->menu, row.step)
                          : scene == "hospital_head"  ? hospital::open_head_step(*sc->patient, row.step)
                                                      : hospital::open_stomach_step(*sc->menu, row.step);
      ASSERT_TRUE(opened);
      h->advance(1800);
    }
    Vec2 at{};
    Node* taker = nullptr;
    held = row.ready(at, taker);
    ASSERT_TRUE(held && taker);
    auto to = [&](const char* phase, Vec2 p) {
      at = p;
      TouchEvent e = touch(phase, p);
      taker->dispatch_touch(e);
      h->frames(1);
    };
    // A piece is tried where it is let go: each try drops it and takes it up again from its shelf.
    const bool on_release = std::string(row.tool) == "brain piece";
    auto take = [&] {
      at = hospital::to_screen(*held);
      to("began", at);
      h->advance(400);
      to("moved", plus(at, 1, 1));
    };
    take();
    // Brings the working point onto p, with the finger where that puts it.
    auto aim = [&](Vec2 p) {
      const Vec2 w = row.working(*held);
      to("moved", plus(at, p.x - w.x, p.y - w.y));
      if (!on_release) return;
      to("ended", at);
      h->advance(700);
    };
    const Vec2 w = row.working(*held);
    EXPECT_GT(test_support::drawn_alpha(*held, w, 4), 0.5f) << "the working point (" << w.x - at.x << ", " << w.y - at.y
                                                          << ") from the finger is not on the tool as drawn";
    if (std::string(row.tool) == "cream tube") {
      // On the narrow nozzle, not the wide crimped end: open air 14 to either side across the held tube
      // (turned -135, its axis runs down to the left).
      for (float side : {-14.f, 14.f})
        EXPECT_LT(test_support::drawn_alpha(*held, plus(w, side * 0.7071f, side * 0.7071f)), 0.1f) << "the tube is wide there: " << side;
    }
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 3.14159265f / 4;
      const Vec2 t = row.target();
      aim(plus(t, row.miss * std::cos(a), row.miss * std::sin(a)));
      EXPECT_FALSE(row.acted()) << "acted " << row.miss << " px from the target at " << k * 45 << " degrees";
      if (on_release) take();
    }
    const Vec2 t = row.target();
    aim(plus(t, row.reach * 0.7f, -row.reach * 0.7f));
    EXPECT_TRUE(row.acted()) << "not acting " << row.reach << " px from the target";
    to("ended", at);
    h->advance(600);
  }
}


// --- Drawn -----------------------------------------------------------------------

class Drawn : public Tools {
 protected:
  Drawn() { gl = true; }
  void shot(const std::string& name) {
    const std::string path = testing::TempDir() + name;
    ASSERT_TRUE(h->screenshot_png(path));
    EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
  }
};

// The lens machine over the pet, the left eye's picture made sharp by its lens.
TEST_F(Drawn, TheLensStepWithOneLensRight) {
  visit("hospital_eye", "eye");
  ASSERT_TRUE(hospital::open_eye_step(*sc->patient, 2));
  h->advance(1500);
  const int type = h->find("lens_target_1")->parent()->fields.value("lens_type", 1);
  auto lens = tool("lens_" + std::to_string(type) + "_" + std::to_string(type));
  ASSERT_TRUE(lens);
  pick(*lens);
  move_by(*lens, hospital::t_point(*lens), slot("cloudy_eye_l"));
  release(*lens);
  h->advance(700);
  shot("hospital_lens_step.png");
}

// The ear view with its germs inside the see-through magnifier.
TEST_F(Drawn, TheEarView) {
  visit("hospital_fever", "fever");
  ASSERT_TRUE(hospital::open_ear_view(*sc->menu));
  h->advance(1600);
  shot("hospital_ear_view.png");
}

// The eye cream held over the left eye bag, its nozzle on the bag.
TEST_F(Drawn, TheEyeCreamOnTheEyeBag) {
  visit("hospital_eye", "eye");
  auto tube = tool("cream_tube");
  ASSERT_TRUE(tube);
  pick(*tube);
  aim(*tube, slot("cloudy_eye_l", 0, 55));
  h->advance(300);
  shot("hospital_eye_cream.png");
}

// The skin balm held with its nozzle on a rash: the pump on the tube's neck.
TEST_F(Drawn, TheSkinBalmOnARash) {
  visit("hospital_fever", "fever");
  ASSERT_TRUE(hospital::open_fever_step(*sc->menu, 2));
  h->advance(1800);
  auto cream = tool("cream");
  ASSERT_TRUE(cream);
  pick(*cream);
  auto rash = sc->patient->slot_image(sc->patient->targets["rashes"][0].value("name", ""));
  ASSERT_TRUE(rash);
  aim(*cream, hospital::to_screen(*rash));
  h->advance(300);
  shot("hospital_fever_balm.png");
}

// The tail's spray held down, its mist coming out of its nozzle.
TEST_F(Drawn, TheTailsSprayMisting) {
  visit("hospital_tail", "tail");
  ASSERT_TRUE(hospital::press_spray(*sc->menu));
  h->advance(900);
  shot("hospital_tail_spray.png");
}

// The tail's magnified view: the fleas on the tail inside the lens.
TEST_F(Drawn, TheTailsMagnifiedView) {
  visit("hospital_tail", "tail");
  ASSERT_TRUE(hospital::open_magnifier(*sc->patient));
  h->advance(2500);
  shot("hospital_tail_magnified.png");
}

}  // namespace


// A roll-on let go just before another one, picked up at once, finishes the
// cream: the first one's return must not send the shelf away with the second
// still rolling in the hand; the cream ends when that one is back.
TEST_F(HeadTools, TheCreamEndsOnlyOnceTheRollOnInTheHandIsBack) {
  visit("hospital_head", "head");
  ASSERT_TRUE(hospital::open_head_step(*sc->patient, 3));
  h->advance(1500);
  auto r1 = tool("rollon_group1"), r2 = tool("rollon_group2");
  auto g1 = h->find("doc_head_gel1");
  ASSERT_TRUE(r1 && r2 && g1);
  auto roll = [&](hospital::Tool& r, int n) {
    hold(r, plus(hospital::to_screen(*g1), n % 2 ? 1.f : -1.f, 0), 0, -120);
    h->advance(60);
  };
  pick(*r1);
  for (int n = 0; n < 40 && g1->alpha < 0.93f; ++n) roll(*r1, n);
  release(*r1);
  h->advance(400);
  pick(*r2);
  roll(*r2, 0);
  release(*r2);
  h->frames(1);
  ASSERT_TRUE(send(*r1, "began", hospital::to_screen(*r1)));
  for (int n = 0; n < 4; ++n) roll(*r1, n);
  ASSERT_EQ(g1->alpha, 1) << "finished while the other roll-on glides home";
  h->advance(2000);
  ASSERT_TRUE(r1->parent()) << "the roll-on in the hand stays";
  EXPECT_TRUE(tool("rollon_group1"));
  EXPECT_FALSE(h->find("tissues"));
  release(*r1);
  h->advance(2000);
  EXPECT_FALSE(tool("rollon_group1")) << "back on the shelf, the roll-ons make way";
  EXPECT_TRUE(h->find("tissues"));
}
