// The nail studio played by finger: its steps and buttons, the bar, and what
// each tool does on the paws and nails, down to the particles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/home/interface/interface_module.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/spa/spa_nails.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/spa/spa_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace sn = spa_nail;
namespace pd = platform::display;
namespace pp = platform::particles;
using platform::display::Vec2;
using spa_common::opacity;

class NailsTest : public SpaTest {
 protected:
  sn::NailStudio* game = nullptr;
  Vec2 finger_at_;
  void SetUp() override {
    SpaTest::SetUp();
    home_lib_interface::new_interface({{"current_scene", "spa_reception"}});
  }
  sn::NailStudio* open_room() {
    EXPECT_TRUE(platform::scene::goto_scene("spa_nails"));
    h->advance(1200);
    auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::get_scene("spa_nails"));
    game = sc ? dynamic_cast<sn::NailStudio*>(sc->game.get()) : nullptr;
    return game;
  }
  std::shared_ptr<spa_rooms::SpaInterface> ui() { return game->interface(); }
  void step(int n) {
    game->goto_step(n);
    h->advance(1100);
    ASSERT_FALSE(game->loading_tools);
  }
  // A point on the part of a tool the finger takes.
  Vec2 grip(const sn::ToolPtr& t) {
    pd::NodePtr part = t->layer("front") ? t->layer("front") : t->layer("tool") ? t->layer("tool") : t->layer("middle");
    const auto b = (part ? part : std::static_pointer_cast<pd::Node>(t))->content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  Vec2 on(const pd::Node& n, float x, float y) { return n.local_to_content(x, y); }
  // Takes a tool (or what a supply hands out) and brings its first action
  // point to `p`; the tool under the finger is returned.
  sn::ToolPtr take(const sn::ToolPtr& t, Vec2 p, double lift = 300) {
    const int copies = game->tool_cntr;
    const Vec2 g = grip(t);
    const std::int64_t f = ++finger;
    platform::input::touch("began", g.x, g.y, f, h->loop().now_ms());
    h->advance(lift);
    finger_at_ = g;
    held_ = f;
    sn::ToolPtr held = game->tool_cntr > copies ? game->tool("drag_tool_" + std::to_string(game->tool_cntr)) : t;
    for (int k = 0; k < 4; ++k) {
      const Vec2 ap = held->position();
      finger_at_ = {finger_at_.x + (p.x - ap.x), finger_at_.y + (p.y - ap.y)};
      move();
    }
    return held;
  }
  void move(float dx = 0) {
    finger_at_.x += dx;
    platform::input::touch("moved", finger_at_.x, finger_at_.y, held_, h->loop().now_ms());
    h->frames(1);
  }
  // Small moves to and fro where the tool is, `reach` points each way.
  void scrub(int moves, float reach = 0.5f) {
    for (int i = 0; i < moves; ++i) move(i % 2 ? reach : -reach);
  }
  void let_go() {
    platform::input::touch("ended", finger_at_.x, finger_at_.y, held_, h->loop().now_ms());
    h->frames(1);
  }
  Vec2 paw_point(const char* paw) { return on(*game->paw(paw), 0, 55); }
  Vec2 nail_point(const char* paw, int n, float y = 20) { return on(*game->nail(paw, "nail_" + std::to_string(n)), 0, y); }
  int use_soap() {
    int n = 0;
    for (const auto& e : heard["daily_challenge"]) n += e.value("task", "") == "use_soap";
    return n;
  }
  std::int64_t held_ = 0;
};

TEST_F(NailsTest, AtTheStartTheArrowsAndTickAreHiddenAndTheToolsComeInFromTheRight) {
  ASSERT_TRUE(platform::scene::goto_scene("spa_nails"));
  h->advance(50);
  auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::get_scene("spa_nails"));
  game = dynamic_cast<sn::NailStudio*>(sc->game.get());
  ASSERT_TRUE(game);
  EXPECT_FALSE(ui()->next_button->isVisible);
  EXPECT_FALSE(ui()->prev_button->isVisible);
  EXPECT_FALSE(ui()->finish_button.button->isVisible);
  EXPECT_FALSE(game->tool("soap")) << "the empty layer slides out first";
  h->advance(550);
  ASSERT_TRUE(game->tool("soap"));
  EXPECT_GT((*game->layers)["tools"]->x, 0) << "coming in from the right";
  h->advance(500);
  EXPECT_FLOAT_EQ((*game->layers)["tools"]->x, 0);
  EXPECT_FALSE(game->loading_tools);
  // The paws: mirrored so every nail shows mirrored once, different dirts, fur tinted.
  auto l = game->paw("paw_left"), r = game->paw("paw_right");
  EXPECT_FLOAT_EQ(l->xScale, -1);
  EXPECT_FLOAT_EQ(r->nail(2)->xScale, -1);
  EXPECT_NE((*l->items)["dirt"]->fields["def_id"], (*r->items)["dirt"]->fields["def_id"]);
  EXPECT_EQ(r->nail(3)->paw_idx, "paw_right");
}

// A squeeze bulges each paw and settles back to its own rest look: the left
// paw stays mirrored, so its toes never flip round.
TEST_F(NailsTest, APawSqueezedByItsIdleMoveKeepsItsMirroring) {
  ASSERT_TRUE(open_room());
  game->idle_timer(false);
  for (const auto& [key, rest] : {std::pair{"paw_left", -1.0f}, std::pair{"paw_right", 1.0f}}) {
    game->character_move(std::string(key), 0, 3);
    h->advance(120);
    EXPECT_NEAR(game->paw(key)->xScale, 1.01 * rest, 0.005) << key << " bulges with its mirroring";
    h->advance(150);
    EXPECT_FLOAT_EQ(game->paw(key)->xScale, rest) << key;
    EXPECT_FLOAT_EQ(game->paw(key)->yScale, 1) << key;
    game->reset_paws();
  }
}

// The bar of soap rubs with its action point, which lies in the bar as drawn:
// held with that point beyond the paw's side it soaps nothing, on the paw it
// soaps it.
TEST_F(NailsTest, TheSoapRubsWhereTheBarIsDrawn) {
  ASSERT_TRUE(open_room());
  auto paw = game->paw("paw_left");
  auto dirt = (*paw->items)["dirt"];
  const double fresh = opacity(*dirt);
  const auto b = dirt->content_bounds();
  auto soap = take(game->tool("soap"), {b.xMax + 25, (b.yMin + b.yMax) / 2});
  EXPECT_GT(test_support::drawn_alpha(*soap->layer("front"), soap->position()), 0.5f) << "the action point on the bar";
  scrub(20);
  EXPECT_DOUBLE_EQ(opacity(*dirt), fresh) << "25 beyond the paw's side";
  for (int k = 0; k < 4; ++k) {
    const Vec2 ap = soap->position(), to = paw_point("paw_left");
    finger_at_ = {finger_at_.x + (to.x - ap.x), finger_at_.y + (to.y - ap.y)};
    move();
  }
  scrub(20);
  EXPECT_LT(opacity(*dirt), fresh) << "on the paw";
  let_go();
  h->advance(1200);
}

TEST_F(NailsTest, SoapAloneStopsTheBarAtTwoThirdsAndThePadsOpenTheNextStep) {
  ASSERT_TRUE(open_room());
  auto bar = std::dynamic_pointer_cast<spa_items::ProgressBar>(ui()->progress_bar);
  ASSERT_TRUE(bar);
  for (const char* p : {"paw_left", "paw_right"}) {
    take(game->tool("soap"), paw_point(p));
    // Strokes of 2 points: a paw is washed by the length of the rub.
    scrub(620, 2);
    let_go();
    h->advance(1200);
  }
  EXPECT_EQ(use_soap(), 2) << "once a pick-up";
  for (const char* p : {"paw_left", "paw_right"}) EXPECT_DOUBLE_EQ(opacity(*(*game->paw(p)->items)["dirt"]), 0.4);
  EXPECT_NEAR(game->check_progress(), 100.0 * 2 / 3, 1e-6);
  EXPECT_FALSE(ui()->next_button->isVisible) << "soap alone does not finish the step";
  // A pick-up that touches no paw sends nothing.
  take(game->tool("soap"), {game->tool("soap")->position().x + 5, game->tool("soap")->position().y});
  let_go();
  h->advance(1200);
  EXPECT_EQ(use_soap(), 2);
  for (const char* p : {"paw_left", "paw_right"}) {
    take(game->tool("cotton_pads"), paw_point(p));
    scrub(320, 2);
    let_go();
    h->advance(400);
  }
  EXPECT_DOUBLE_EQ(game->check_progress(), 100);
  EXPECT_TRUE(ui()->next_button->isVisible) << "both paws wiped clean";
  for (const auto& [kind, list] : game->targets[1])
    for (const auto& e : list) EXPECT_TRUE(e.finished) << kind << " " << e.paw;
}

TEST_F(NailsTest, TheButtonsOfEachStepAndAnArrowDuringASlideChangesNothing) {
  ASSERT_TRUE(open_room());
  struct Case {
    int step;
    bool prev, next, finish;
  };
  for (const Case& c : {Case{2, false, false, false}, Case{3, false, false, false}, Case{4, false, true, false},
                        Case{5, true, false, true}, Case{4, false, true, false}}) {
    SCOPED_TRACE(c.step);
    step(c.step);
    EXPECT_EQ(ui()->prev_button->isVisible, c.prev);
    EXPECT_EQ(ui()->next_button->isVisible, c.next);
    EXPECT_EQ(ui()->finish_button.button->isVisible, c.finish);
  }
  // In step 4 the bar never shows.
  take(std::dynamic_pointer_cast<sn::PolishBottle>(game->tool("nail_polish_1"))->brush(), nail_point("paw_left", 2));
  EXPECT_FALSE(ui()->progress_bar->isVisible);
  let_go();
  h->advance(1500);
  // The next arrow by finger, then the previous one pressed during the slide.
  const Vec2 a = ui()->next_button->parent()->local_to_content(ui()->next_button->x, ui()->next_button->y);
  h->tap_at(a.x, a.y);
  h->advance(400);
  EXPECT_EQ(game->curr_step, 5);
  EXPECT_TRUE(game->loading_tools);
  platform::log::clear();
  game->goto_step("prev");
  EXPECT_EQ(game->curr_step, 5);
  EXPECT_TRUE(platform::log::contains("tool loading in progress"));
  h->advance(1000);
  EXPECT_TRUE(game->tool("glitter_1"));
  // Back to 4: the tools leave to the right and the bottles come in from the left.
  game->goto_step("prev");
  h->advance(250);
  EXPECT_GT((*game->layers)["tools"]->x, 0);
  h->advance(500);
  EXPECT_TRUE(game->tool("nail_polish_3"));
  EXPECT_LT((*game->layers)["tools"]->x, 0);
  h->advance(500);
  EXPECT_FLOAT_EQ((*game->layers)["tools"]->x, 0);
}

TEST_F(NailsTest, TheCareStepCountsEachPartOfItsWork) {
  ASSERT_TRUE(open_room());
  step(3);
  auto n = game->nail("paw_left", "nail_1");
  auto q = std::dynamic_pointer_cast<pd::Quad>(n->item("cuticle"));
  ASSERT_TRUE(q);
  sn::TargetEntry e{"paw_left", "nail_1", {}};
  q->path[1].y = -35;
  q->path[2].y = -17.5f;
  EXPECT_DOUBLE_EQ(game->entry_progress("cuticle_tool", e), 0.75);
  n->item("nail_long")->yScale = 0.85f;
  EXPECT_NEAR(game->entry_progress("file", e), 0.5, 1e-6);
  spa_common::set_opacity(*n->item("nail_shine"), 0.95);
  EXPECT_DOUBLE_EQ(game->entry_progress("polisher", e), 1);
  // A missing part counts as done.
  game->paw("paw_right")->destroy_item("nail_3");
  EXPECT_DOUBLE_EQ(game->entry_progress("file", {"paw_right", "nail_3", {}}), 1);
  // The file by finger: dust while the nail is long, the entry finished with its last stroke.
  auto file = take(game->tool("file"), nail_point("paw_left", 2));
  scrub(80);
  auto cf = std::dynamic_pointer_cast<sn::CareTool>(file);
  const int bursts = cf->dust_bursts;
  EXPECT_GE(bursts, 12);
  EXPECT_FALSE(game->nail("paw_left", "nail_2")->item("nail_long")->isVisible);
  scrub(12);
  EXPECT_EQ(cf->dust_bursts, bursts) << "no dust once the nail is short";
  let_go();
  h->advance(1500);
  EXPECT_FALSE(file->parking());
}

TEST_F(NailsTest, APickUpSendsUseSoapOnceAndAParkingToolIsSwallowed) {
  ASSERT_TRUE(open_room());
  auto soap = game->tool("soap");
  take(soap, paw_point("paw_left"));
  scrub(3);
  let_go();
  EXPECT_EQ(use_soap(), 1);
  EXPECT_TRUE(soap->parking());
  const Vec2 g = grip(soap);
  platform::input::touch("began", g.x, g.y, ++finger, h->loop().now_ms());
  h->frames(1);
  EXPECT_FALSE(soap->isFocus) << "swallowed while it flies home";
  platform::input::touch("ended", g.x, g.y, finger, h->loop().now_ms());
  h->advance(1500);
  EXPECT_FALSE(soap->parking());
  EXPECT_EQ(use_soap(), 1);
}

TEST_F(NailsTest, AStickStaysHiddenInItsBoxUntilTheUsedOneHasFallen) {
  ASSERT_TRUE(open_room());
  step(2);
  auto box = std::dynamic_pointer_cast<sn::CottonSticks>(game->tool("cotton_sticks"));
  auto in_box = std::dynamic_pointer_cast<sn::NailTool>(box->item("cotton_stick_2"));
  // Soap first: a stick wipes nothing before it.
  auto soap = take(game->tool("liquid_soap"), nail_point("paw_right", 1, 30));
  scrub(3);
  EXPECT_TRUE(game->targets[2]["liquid_soap"][3].finished) << "the first contact";
  let_go();
  h->advance(1500);
  auto stick = take(in_box, nail_point("paw_right", 1, 30));
  EXPECT_NE(stick, in_box);
  EXPECT_FALSE(in_box->isVisible);
  scrub(4);
  EXPECT_GT(stick->item("dirt_1")->alpha + stick->item("dirt_2")->alpha, 0) << "it soils while it wipes";
  let_go();
  h->advance(200);
  EXPECT_FALSE(in_box->isVisible);
  EXPECT_TRUE(game->item(stick->fields.value("idx", "")));
  h->advance(100);
  EXPECT_TRUE(in_box->isVisible);
  EXPECT_FALSE(game->item(stick->fields.value("idx", ""))) << "the used stick is gone";
}

TEST_F(NailsTest, ThePadWipesTheFoamAwayNearIt) {
  ASSERT_TRUE(open_room());
  take(game->tool("soap"), paw_point("paw_left"));
  scrub(60);
  let_go();
  h->advance(600);
  int foam = 0;
  pp::for_each_particle([&](pp::Particle& p) { foam += p.type_name() == "P_PAW_SOAP_PARTICLES"; });
  ASSERT_GT(foam, 0);
  auto pad = take(game->tool("cotton_pads"), paw_point("paw_left"));
  scrub(2);
  const Vec2 at = pad->position();
  int near = 0;
  pp::for_each_particle([&](pp::Particle& p) {
    const Vec2 s = p.screen();
    near += p.type_name() == "P_PAW_SOAP_PARTICLES" && std::hypot(s.x - at.x, s.y - at.y) < 35;
  });
  EXPECT_EQ(near, 0);
  let_go();
}

TEST_F(NailsTest, GlitterInTheAirLandsAfterTheReleaseAndEachGrainOnlyOnce) {
  ASSERT_TRUE(open_room());
  step(5);
  auto bottle = std::dynamic_pointer_cast<sn::Glitter>(take(game->tool("glitter_1"), nail_point("paw_left", 1)));
  h->advance(120);  // the tilt
  scrub(12);
  ASSERT_GE(bottle->bursts, 1);
  EXPECT_FALSE(game->nail("paw_left", "nail_1")->coats("glitter").empty()) << "poured over the nail, it lands there";
  let_go();
  EXPECT_EQ(game->glitter_id, 1) << "kept for a second";
  // Grains still in the air: a burst from the bottle on its way home,
  // brought onto another nail half a second later.
  lib_particles::nail_glitter_particles({.play = true, .one_shot = true, .particle_id = "1"});
  h->frames(2);
  h->advance(500);
  auto drag = (*game->layers)["drag"];
  const Vec2 spot = nail_point("paw_right", 2);
  int grains = 0;
  pp::for_each_particle([&](pp::Particle& p) {
    if (p.type_name() != "P_NAIL_GLITTER_PARTICLES_1" || p.fadeOutStart < p.dies) return;
    const Vec2 l = drag->content_to_local(spot.x, spot.y);
    p.x = l.x;
    p.y = l.y;
    p.vx = p.vy = 0;
    p.weight = 0;
    ++grains;
  });
  ASSERT_GT(grains, 0);
  h->frames(1);
  auto coats = game->nail("paw_right", "nail_2")->coats("glitter");
  ASSERT_EQ(coats.size(), 1u);
  const double once = opacity(*coats.back());
  EXPECT_NEAR(once, 0.005 * grains, 1e-9);
  h->frames(10);
  EXPECT_NEAR(opacity(*coats.back()), once, 1e-9) << "a grain that fades on the nail lands only once";
  h->advance(600);
  EXPECT_FALSE(game->glitter_id) << "a second after the release";
}

TEST_F(NailsTest, PolishThatMissesTheNailsRunsDownAndIsGoneInASecond) {
  ASSERT_TRUE(open_room());
  step(4);
  auto bottle = std::dynamic_pointer_cast<sn::PolishBottle>(game->tool("nail_polish_2"));
  auto brush = take(bottle->brush(), nail_point("paw_left", 3), 400);
  scrub(10);
  EXPECT_GT(opacity(*game->nail("paw_left", "nail_3")->coats("polish").back()), 0.1);
  int kept = 0, drips = 0;
  const Vec2 on_nail = nail_point("paw_left", 3);
  pp::for_each_particle([&](pp::Particle& p) {
    if (p.type_name() != "P_NAIL_POLISH_PARTICLES_2") return;
    const Vec2 s = p.screen();
    if (std::hypot(s.x - on_nail.x, s.y - on_nail.y) < 19) ++kept;
    else if (p.dies == p.fadeOutStart && p.height == 28) ++drips;
  });
  EXPECT_GT(kept + drips, 0);
  // Blobs moved off the nail become drips at the next frame.
  auto layer = (*game->layers)["character"];
  pp::for_each_particle([&](pp::Particle& p) {
    if (p.type_name() != "P_NAIL_POLISH_PARTICLES_2") return;
    const Vec2 l = p.screen();
    p.x += 200 - l.x;
    p.y += 40 - l.y;
  });
  h->frames(1);
  drips = 0;
  pp::for_each_particle([&](pp::Particle& p) {
    drips += p.type_name() == "P_NAIL_POLISH_PARTICLES_2" && p.dies == p.fadeOutStart && p.height == 28;
  });
  EXPECT_GT(drips, 0);
  let_go();
  h->advance(1100);
  int left = 0;
  pp::for_each_particle([&](pp::Particle& p) { left += p.type_name() == "P_NAIL_POLISH_PARTICLES_2"; });
  EXPECT_EQ(left, 0);
  EXPECT_FALSE(game->nail_polish_id);
  h->advance(1000);
  EXPECT_EQ(brush->parent(), bottle->layer("front").get()) << "home in its bottle";
  (void)layer;
}

TEST_F(NailsTest, AStickerTurnsToTheNailSticksAndItsSlotFillsAgain) {
  ASSERT_TRUE(open_room());
  step(5);
  auto pack = std::dynamic_pointer_cast<sn::Stickers>(game->tool("stickers_3"));
  auto slot = pack->slot("sticker_2");
  // Let go away from the nails, it flies back and the slot shows again.
  auto s = take(slot, {240, 250});
  EXPECT_FALSE(slot->isVisible);
  let_go();
  h->advance(800);
  EXPECT_TRUE(slot->isVisible);
  EXPECT_FALSE(game->item(s->fields.value("idx", "")));
  // Over a nail it turns to the nail's axis and sticks.
  auto n = game->nail("paw_left", "nail_1");
  s = take(slot, nail_point("paw_left", 1));
  h->advance(120);
  const Vec2 a = on(*n, 0, 0), b = on(*n, 0, 30);
  EXPECT_NEAR(s->rotation, std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI - 90, 0.5);
  let_go();
  EXPECT_TRUE(n->item(s->fields.value("idx", ""))) << "the nail holds it";
  EXPECT_TRUE(slot->isVisible) << "the pack never runs out";
  EXPECT_LT(slot->xScale, 1) << "popping back";
  EXPECT_TRUE(s->parking()) << "pressed on";
  h->advance(1600);
  EXPECT_FALSE(s->parking());
  // Dragged off the nail and let go elsewhere, it falls off the screen.
  const std::string key = s->fields.value("idx", "");
  take(s, {240, 160});
  let_go();
  h->advance(400);
  EXPECT_FALSE(n->item(key));
  EXPECT_FALSE(game->item(key));
}

class NailsPictureTest : public NailsTest {
 protected:
  void SetUp() override {
    gl = true;
    NailsTest::SetUp();
  }
};

TEST_F(NailsPictureTest, TheLastStepWithPolishGlitterAndAStickerOnTheNails) {
  ASSERT_TRUE(open_room());
  step(5);
  for (const char* p : {"paw_left", "paw_right"})
    for (int i = 1; i <= 3; ++i) {
      auto n = game->nail(p, "nail_" + std::to_string(i));
      n->set_overlay("dirt", std::nullopt);
      n->item("nail_long")->isVisible = false;
      for (int k = 0; k < 80; ++k) n->apply_polish(i);
      for (int k = 0; k < 200; ++k) n->apply_glitter(1 + i % 4);
    }
  auto slot = std::dynamic_pointer_cast<sn::Stickers>(game->tool("stickers_1"))->slot("sticker_1");
  take(slot, nail_point("paw_left", 2));
  let_go();
  h->advance(1800);
  EXPECT_FALSE(game->nail("paw_left", "nail_2")->coats("stickers").empty());
  auto dir = std::filesystem::path(temp_home->path()) / "pictures";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(h->screenshot_png((dir / "spa_nails_step5.png").string()));
}

TEST_F(NailsTest, TheStudioOpensClosesAndOpensAgainFresh) {
  ASSERT_TRUE(open_room());
  step(5);
  take(game->tool("glitter_2"), nail_point("paw_left", 1));
  scrub(20);
  platform::scene::goto_scene("spa_reception");  // left with a bottle in the hand
  h->advance(500);
  let_go();
  EXPECT_EQ(pp::find_emitter("E_NAIL_GLITTER_PARTICLES_2"), nullptr) << "the studio's effects went with it";
  ASSERT_TRUE(open_room());
  EXPECT_EQ(game->curr_step, 1);
  EXPECT_TRUE(game->tool("soap"));
  EXPECT_DOUBLE_EQ(opacity(*(*game->paw("paw_left")->items)["dirt"]), 1) << "every visit starts afresh";
  EXPECT_FALSE(game->glitter_id);
  EXPECT_EQ(analytics("spa_visited", "spa_room", "Nails"), 2);
  take(game->tool("soap"), paw_point("paw_right"));
  scrub(5);
  let_go();
  EXPECT_LT(opacity(*(*game->paw("paw_right")->items)["dirt"]), 1);
}

// Every tool of every step, held by the finger, works with points that lie
// on it as drawn (the pusher's blade, the file's and polisher's pads, the
// sticks' tips, the brush's bristles, the glitter bottle's mouth, the
// sticker itself); brought just beyond its target's reach in eight
// directions it finds nothing there, brought within it, it does.
TEST_F(NailsTest, EachToolWorksWithItsDrawnEndAndOnlyWithinItsReach) {
  ASSERT_TRUE(open_room());
  auto first_point = [](const sn::NailTool& t) {
    const auto aps = t.action_points();
    return aps.empty() ? t.position() : aps.front()->parent()->local_to_content(aps.front()->x, aps.front()->y);
  };
  for (int s = 1; s <= 5; ++s) {
    if (s > 1) step(s);
    for (const auto& row : sn::nail_tool_rows(s)) {
      if (row.touched.empty()) continue;
      SCOPED_TRACE(row.idx);
      // What the finger takes: the tool, a brush out of its bottle, a sticker out of its pack.
      sn::ToolPtr t = game->tool(row.idx);
      ASSERT_TRUE(t);
      if (row.touched == "brush") t = std::dynamic_pointer_cast<sn::PolishBottle>(t)->brush();
      if (row.touched == "stickers") t = std::dynamic_pointer_cast<sn::NailTool>(t->item("sticker_1"));
      ASSERT_TRUE(t);
      auto held = take(t, {240, 160}, 700);
      // Brings the first working point onto p, however the tool still glides to the finger.
      auto aim = [&](Vec2 p) {
        for (int i = 0; i < 60; ++i) {
          const Vec2 w = first_point(*held);
          if (std::hypot(w.x - p.x, w.y - p.y) < 0.3f) break;
          finger_at_ = {finger_at_.x + p.x - w.x, finger_at_.y + p.y - w.y};
          move();
        }
      };
      aim({240, 160});
      for (const auto& a : held->action_points()) {
        const Vec2 ap = a->parent()->local_to_content(a->x, a->y);
        EXPECT_GT(test_support::drawn_alpha(*held, ap, 4), 0.5f) << a->name << " (" << ap.x - finger_at_.x << ", " << ap.y - finger_at_.y << ") from the finger";
      }
      if (held->action_points().empty()) {
        EXPECT_GT(test_support::drawn_alpha(*held, held->position(), 2), 0.5f) << "its own place, where it acts";
      }
      // One target, alone in the step's list, so that no neighbour answers for it.
      auto& list = game->targets[s][held->tool_kind];
      ASSERT_FALSE(list.empty()) << held->tool_kind;
      const auto kept = list;
      sn::TargetEntry one = list.front();
      one.targets.resize(1);
      list = {one};
      auto obj = one.nail.empty() ? std::static_pointer_cast<pd::Node>(game->paw(one.paw)) : std::static_pointer_cast<pd::Node>(game->nail(one.paw, one.nail));
      ASSERT_TRUE(obj);
      const auto& tp = one.targets.front();
      const float miss = tp.tolerance + 4;
      // Each working point in turn: beyond the reach it finds nothing, within it, the target.
      const auto aps = held->action_points();
      const int n = std::max<int>(1, static_cast<int>(aps.size()));
      for (int j = 0; j < n; ++j) {
        auto point = [&] { return aps.empty() ? held->position() : aps[j]->parent()->local_to_content(aps[j]->x, aps[j]->y); };
        auto aim_j = [&](Vec2 p) {
          for (int i = 0; i < 60; ++i) {
            const Vec2 w = point();
            if (std::hypot(w.x - p.x, w.y - p.y) < 0.3f) break;
            finger_at_ = {finger_at_.x + p.x - w.x, finger_at_.y + p.y - w.y};
            move();
          }
        };
        for (int k = 0; k < 8; ++k) {
          const float a = static_cast<float>(k) * 3.14159265f / 4;
          const Vec2 at = obj->local_to_content(tp.x, tp.y);
          aim_j({at.x + miss * std::cos(a), at.y + miss * std::sin(a)});
          const auto hit = game->hit_search(*held);
          EXPECT_FALSE(hit && hit->action_point == j + 1) << "point " << j + 1 << " found " << miss << " from its target at " << k * 45 << " degrees";
        }
        const Vec2 at = obj->local_to_content(tp.x, tp.y);
        aim_j({at.x + tp.tolerance * 0.35f, at.y - tp.tolerance * 0.35f});
        EXPECT_TRUE(game->hit_search(*held)) << "point " << j + 1 << " not finding its target " << tp.tolerance / 2 << " away";
      }
      game->targets[s][held->tool_kind] = kept;
      let_go();
      h->advance(1500);
    }
  }
}
