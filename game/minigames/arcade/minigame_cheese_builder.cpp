#include "game/minigames/arcade/minigame_cheese_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/display/node_slots.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_cheese_builder {

namespace display = platform::display;
namespace particles = platform::particles;
namespace sk = platform::skeleton;
using lib_object::NodePtr;
using lib_object::ObjectPtr;
using minigame_lib_ui::random_int;
using namespace minigame_parts;
using arcade_parts::Screen;
using arcade_parts::screen;
using arcade_parts::to;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_cheese_builder/";
constexpr float kHeldOffset = -146.925f;

std::string idx(int i) { return std::to_string(i); }

// The cheese crumbs of both kinds: one image, fading and growing, spinning,
// from a line.
particles::TypeSettings crumb_settings(float speed, float variation, float spread, float fade_delay, float radius,
                                       double life) {
  particles::TypeSettings t;
  t.images = {std::string(kFolder) + "cb_drop_particle.png"};
  t.imageWidth = t.imageHeight = 12;
  t.velocityStart = speed;
  t.velocityVariation = variation;
  t.directionVariation = spread;
  t.fadeInSpeed = 1;
  t.fadeOutSpeed = -5;
  t.fadeOutDelay = fade_delay;
  t.scaleStart = 0.7f;
  t.scaleVariation = 0.3f;
  t.scaleInSpeed = 0.25f;
  t.emissionShape = particles::Shape::Line;
  t.emissionRadius = radius;
  t.lifeTime = life;
  t.rotationVariation = 360;
  t.rotationChange = 360;
  t.killOutsideScreen = false;
  return t;
}

// A cube's, a cloud's or a smoke puff's own running transition and timer
// (the node's single slots, which its owner's destroy cancels).
void cb_own_transition(const NodePtr& n, platform::anim::TransitionParams p) {
  auto& slot = node_slots::of(*n).transition;
  if (slot) slot.cancel();
  slot = platform::anim::transitions().to(n, std::move(p));
}

void cb_own_timer(const NodePtr& n, double delay, platform::anim::TimerFn fn) {
  auto& slot = node_slots::of(*n).timer;
  if (slot) slot.cancel();
  slot = platform::anim::timers().perform_with_delay(delay, std::move(fn));
}

void cb_pause_own(const NodePtr& n, bool flag) {
  auto* s = n ? node_slots::find(*n) : nullptr;
  if (!s) return;
  if (s->transition) flag ? s->transition.pause() : s->transition.resume();
  if (s->timer) flag ? s->timer.pause() : s->timer.resume();
}

// A mouse cube's blink: its eyes show 40-70 ms, then hide 2.5-4 s, again
// and again, on the eyes' own timer.
void blink_eyes(const NodePtr& eyes, bool show = true) {
  eyes->isVisible = show;
  std::weak_ptr<display::Node> we = eyes;
  cb_own_timer(eyes, show ? random_int(40, 70) : random_int(2500, 4000), [we, show](platform::anim::TimerEvent&) {
    if (auto e = we.lock()) blink_eyes(e, !show);
  });
}

}  // namespace

int missed_count(const std::vector<float>& held_x, const std::vector<float>& top_x) {
  int missed = 0;
  for (float x : held_x) {
    bool supported = false;
    for (float t : top_x)
      if (std::fabs(t - x) < kCube) supported = true;
    if (!supported) ++missed;
  }
  return missed;
}

int landing_points(int base, int streak) {
  return streak > 1 ? base * static_cast<int>(std::lround(streak / 3.0)) : base;
}

Scenery initial_scenery(float cx, float cy, float B) {
  (void)cx;
  Scenery s;
  s.mountains_bottom = B + 1;
  s.upper_sky = cy - 360;
  s.lower_sky = cy;
  s.floor = cy + 145;
  return s;
}

void scroll(Scenery& s, float cy, float B) {
  const float sky = kCube / 8;
  // Elements 1 mountains, 2 upper sky, 3 lower sky, 4 floor: the first
  // scenery_count of them scroll.
  if (s.scenery_count >= 1 && !s.mountains_gone) {
    s.mountains_bottom += kCube / 12;
    s.mountains_alpha -= 0.3f / (360 / sky);
  }
  if (s.scenery_count >= 2 && !s.lower_sky_gone) s.upper_sky += sky;
  if (s.scenery_count >= 3 && !s.lower_sky_gone) s.lower_sky += sky;
  if (s.scenery_count >= 4 && !s.floor_gone) s.floor += kCube;
  if (!s.floor_gone && s.floor - B > 109) {
    s.floor_gone = true;
    --s.scenery_count;
  }
  if (!s.mountains_gone && s.mountains_bottom - B > 268) {
    s.mountains_gone = true;
    --s.scenery_count;
  }
  if (!s.lower_sky_gone && s.lower_sky - B > 180) {
    s.lower_sky_gone = true;
    s.scenery_count -= 2;
    s.upper_sky = cy;
  }
  s.scenery_count = std::max(0, s.scenery_count);
}

struct CheeseBuilder::Impl {
  NodePtr hand, floor, lower_sky, upper_sky, mountains, touch;
  float original_y = 0, target = 0;
  std::shared_ptr<sk::Skeleton> rat;
  std::shared_ptr<sk::AnimationState> rat_state;
  NodePtr rat_group;
  float rat_speed = 4.5f;
  bool squeak_armed = true;
  double rat_previous = 0;
  int serial = 0;
  std::uint64_t touch_listener = 0;
};

ObjectPtr CheeseBuilder::row(int index) const {
  auto it = items->find("blocks_" + idx(index));
  return it == items->end() ? nullptr : std::static_pointer_cast<lib_object::DisplayObject>(it->second);
}

std::vector<float> CheeseBuilder::cube_xs(int index, bool standing_only) const {
  std::vector<float> out;
  auto r = row(index);
  if (!r) return out;
  for (auto& [name, cube] : *r->items) {
    if (name.rfind("block_", 0) != 0 || !cube) continue;
    if (standing_only && cube->fields.value("is_out", false)) continue;
    out.push_back(cube->local_to_content(0, 0).x);
  }
  return out;
}

void CheeseBuilder::build() {
  impl_ = std::make_shared<Impl>();
  auto& I = *impl_;
  const Screen s = screen();
  combo_suffix = text("mng_combo");
  multiply_suffix = text("mng_multiply");
  for (const char* l : {"back", "clouds", "middle", "front", "rat", "effects"}) add_layer(l);
  auto back = (*layers)["back"];
  scenery = initial_scenery(s.cx, s.cy, s.bottom);
  I.lower_sky = display::new_image(back.get(), std::string(kFolder) + "cb_bg1.png", s.width, 360);
  I.lower_sky->x = s.cx;
  I.lower_sky->y = scenery.lower_sky;
  I.upper_sky = display::new_image(back.get(), std::string(kFolder) + "cb_bg2.png", s.width, 360);
  I.upper_sky->x = s.cx;
  I.upper_sky->y = scenery.upper_sky;
  auto stars = display::new_image(back.get(), std::string(kFolder) + "cb_stars.png", 704, 219);
  stars->anchorY = 0;
  stars->x = s.cx;
  stars->y = s.top - 40;
  I.mountains = display::new_image(back.get(), std::string(kFolder) + "cb_mountains.png", 704, 268);
  I.mountains->anchorY = 1;
  I.mountains->x = s.cx;
  I.mountains->y = scenery.mountains_bottom;
  I.mountains->alpha = 0.75f;
  I.floor = display::new_image(back.get(), std::string(kFolder) + "cb_floor.png", 704, 109);
  I.floor->name = "cb_floor";
  I.floor->x = s.cx;
  I.floor->y = scenery.floor;
  I.touch = display::new_rect(back.get(), s.cx, s.cy, 704, 360);
  I.touch->alpha = 0;
  I.touch->isHitTestable = true;
  I.touch->name = "cheese_touch";
  listen_touch(true);
  I.hand = display::new_image((*layers)["middle"].get(), std::string(kFolder) + "cb_hand.png", 66, 99);
  I.hand->name = "cb_hand";
  I.hand->x = s.cx;
  I.hand->y = I.original_y = s.cy - 135;
  for (int i = 1; i <= 8; ++i) {
    auto puff = display::new_image((*layers)["effects"].get(), std::string(kFolder) + "cb_drop.png", 63, 25);
    puff->name = "smoke_" + idx(i);
    puff->alpha = 0;
    puff->yScale = 0.0001f;
    puff->isVisible = false;
    (*items)[puff->name] = puff;
  }
  init_drop_particles();
  init_cheese_particles();
  spawn_blocks(true);
  newest_row = 2;
  spawn_blocks(false);
  hand_transitions("start");
  cloud_count = random_int(2, 4);
  for (int n = 1; n <= cloud_count; ++n) new_clouds(n, true);
  load_rat();
}

ObjectPtr CheeseBuilder::spawn_blocks(bool base) {
  const Screen s = screen();
  const int index = base ? 1 : newest_row;
  auto r = lib_object::new_object();
  r->name = "blocks_" + idx(index);
  r->fields["index"] = index;
  auto layer = r->add_group("block_layer");
  layer->name = "block_layer_" + idx(index);
  const float row_line = s.cy + 78.75f;
  const int width = base ? 8 : row_width;
  for (int i = 1; i <= width; ++i) {
    NodePtr cube;
    const float x = s.cx - 20.5f * (width - 1) + kCube * (i - 1);
    if (random_int(1, 5) > 1) {
      cube = display::new_image(layer.get(), std::string(kFolder) + "cb_cube" + idx(random_int(1, 10)) + ".png", kCube, kCube);
    } else {
      const int m = random_int(11, 12);
      auto g = display::new_group(layer.get());
      auto f1 = display::new_image(g.get(), std::string(kFolder) + "cb_cube" + idx(m) + "_1.png", kCube, kCube);
      auto f2 = display::new_image(g.get(), std::string(kFolder) + "cb_cube" + idx(m) + "_2.png", kCube, kCube);
      f2->isVisible = false;
      const float ew = m == 11 ? 19.f : 23.f;
      auto eyes = display::new_image(g.get(), std::string(kFolder) + "cb_cube" + idx(m) + "_1_wink.png", ew, ew);
      eyes->isVisible = false;
      (*r->items)["mouse_face1_" + idx(i)] = f1;
      (*r->items)["mouse_face2_" + idx(i)] = f2;
      (*r->items)["eyes_" + idx(i)] = eyes;
      g->fields["mouse_index"] = i;
      cube = g;
      // The first blink within 5 s of the row's making.
      std::weak_ptr<display::Node> we = eyes;
      cb_own_timer(eyes, random_int(0, 5000), [we](platform::anim::TimerEvent&) {
        if (auto e = we.lock()) blink_eyes(e);
      });
    }
    cube->name = "block_" + idx(i);
    cube->fields["type"] = "block";
    cube->x = x;
    cube->y = row_line;
    if (random_int(1, 2) > 1) cube->xScale = -1;
    (*r->items)[cube->name] = cube;
  }
  (*items)[r->name] = r;
  if (base) {
    (*layers)["front"]->insert(r);
    layer->y = kCube;
  } else {
    (*layers)["middle"]->insert(r);
    layer->y = kHeldOffset;
  }
  return r;
}

void CheeseBuilder::hand_transitions(const std::string& mode) {
  auto& I = *impl_;
  const Screen s = screen();
  cancel_transition("hand_move");
  auto middle = (*layers)["middle"];
  const float S = s.width / 2 + 66;
  std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  if (mode == "start") {
    if (random_int(1, 2) > 1) {
      middle->x = -(s.width / 2 + 20.5f * row_width);
      I.target = S;
      I.hand->xScale = 1;
    } else {
      middle->x = s.width / 2 + 20.5f * row_width;
      I.target = -S;
      I.hand->xScale = -1;
    }
    I.hand->y = I.original_y;
    set_hand_ready(true);
    if (auto em = particles::find_emitter("CheeseEmmiter")) em->start();
    return hand_transitions("loop");
  }
  if (mode == "loop") {
    auto p = to(random_int(2000, 4000) / speed_factor, {{"x", I.target}});
    p.on_complete = [w](const auto&) {
      auto g = w.lock();
      if (!g || !g->hand_ready()) return;
      const float S2 = screen().width / 2 + 66;
      g->impl_->target = g->impl_->target > 0 ? -S2 : S2;
      g->impl_->hand->xScale = g->impl_->target > 0 ? 1.f : -1.f;
      g->hand_transitions("loop");
    };
    add_transition("hand_move", middle, p);
    return;
  }
  add_transition("hand_move", middle, to(350 / speed_factor, {{"x", I.target}}, "inSine"));
}

bool CheeseBuilder::touch(const display::TouchEvent& e) {
  if (e.phase == "began" && hand_ready()) drop();
  return true;
}

bool CheeseBuilder::hand_ready() const { return impl_ && impl_->hand && impl_->hand->fields.value("isReady", false); }

void CheeseBuilder::set_hand_ready(bool ready) {
  if (impl_ && impl_->hand) impl_->hand->fields["isReady"] = ready;
}

void CheeseBuilder::listen_touch(bool on) {
  auto& I = *impl_;
  if (!I.touch) return;
  if (I.touch_listener) I.touch->remove_listener(I.touch_listener);
  I.touch_listener = 0;
  if (!on) return;
  std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  I.touch_listener = I.touch->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : true;
  });
}

void CheeseBuilder::drop() {
  auto& I = *impl_;
  const Screen s = screen();
  if (auto em = particles::find_emitter("CheeseEmmiter")) em->stop();
  const int index = newest_row;
  auto r = row(index);
  if (!r) return;
  auto layer = (*r->groups)["block_layer"];
  const float middle_x = (*layers)["middle"]->x;
  r->remove_self();
  (*layers)["front"]->insert(r);
  r->x += middle_x;
  const float hand_x = I.hand->local_to_content(0, 0).x;
  // The placement test against the top row.
  const auto top = cube_xs(top_row, true);
  int missed = 0;
  for (auto& [name, cube] : *r->items) {
    if (name.rfind("block_", 0) != 0 || !cube) continue;
    const float x = cube->local_to_content(0, 0).x;
    cube->fields["local_x"] = x;
    if (missed_count({x}, top) == 1) {
      cube->fields["missed"] = true;
      ++missed;
    }
    if (cube->fields.contains("mouse_index")) {
      const int i = cube->fields["mouse_index"];
      if (auto f1 = (*r->items)["mouse_face1_" + idx(i)]) f1->isVisible = false;
      if (auto f2 = (*r->items)["mouse_face2_" + idx(i)]) f2->isVisible = true;
      std::weak_ptr<lib_object::DisplayObject> wr = r;
      r->add_timer("face_change_" + idx(i), random_int(500, 1000), [wr, i](platform::anim::TimerEvent&) {
        auto rr = wr.lock();
        if (!rr) return;
        if (auto f1 = (*rr->items)["mouse_face1_" + idx(i)]) f1->isVisible = true;
        if (auto f2 = (*rr->items)["mouse_face2_" + idx(i)]) f2->isVisible = false;
      });
    }
  }
  const int previous_top = top_row;
  std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  const bool landing = missed < row_width;
  if (landing) {
    top_row = newest_row;
    row_width -= missed;
    speed_factor += 0.05;
    if (missed == 0) {
      ++perfect_streak;
      if (perfect_streak % 10 == 0) {
        ++base_points;
        if (auto* u = ui ? ui() : nullptr)
          u->set_score_text(std::nullopt, {{"text", std::to_string(base_points - 4) + multiply_suffix},
                                           {"x", s.cx}, {"y", s.cy - 30}, {"fade", 400}, {"size", 24},
                                           {"play_delay", 700}});
        add_timer("multiply_sound", 1000, [](platform::anim::TimerEvent&) { sound("multiply_bonus"); });
      }
    } else {
      perfect_streak = 0;
    }
    const int points = landing_points(base_points, perfect_streak);
    const float y = s.cy + 78.75f - 80 + (previous_top == 1 ? kCube : 0);
    const int streak = perfect_streak;
    add_timer("increase_score", 300, [w, points, hand_x, y, streak](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->score += points;
      auto* u = g->ui ? g->ui() : nullptr;
      if (!u) return;
      u->set_score_text(g->score, {{"inc_score", points}, {"x", hand_x}, {"y", y}, {"fade", 125}, {"distance", 25}});
      if (streak > 1)
        u->set_score_text(std::nullopt, {{"text", std::to_string(streak) + g->combo_suffix}, {"x", hand_x},
                                         {"y", y + 15}, {"fade", 125}, {"size", 12}, {"distance", 25}});
    });
    if (auto em = particles::find_emitter("CheeseEmmiter")) {
      em->detach("CheeseParticles");
      em->attach("CheeseParticles", 1.f + row_width, 500);
      if (auto t = particles::find_type("CheeseParticles")) t->settings.emissionRadius = (row_width - 0.5f) * 20.5f;
    }
  }
  const int reported = landing ? missed : -1;
  const double t = 2.5 * -kHeldOffset;
  auto fall = to(t, {{"y", previous_top == 1 ? 0 : -kCube}}, "inQuad");
  fall.on_complete = [w, index, reported, previous_top, t](const auto&) {
    if (auto g = w.lock()) g->landed(index, reported, previous_top, t);
  };
  add_transition("block_fall", layer, fall);
  set_hand_ready(false);
  ui_effects::BounceXYParams hop;
  hop.times = {75, 70, 65, 60};
  hop.offsets_x = {0, 0, 0, 0};
  hop.offsets_y = {-12, 6, -3, 2};
  ui_effects::bouncexy(I.hand, hop);
  add_timer("new_block_timer", 280, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->hand_transitions("restart");
  });
}

void CheeseBuilder::landed(int index, int missed, int previous_top, double t) {
  const Screen s = screen();
  auto r = row(index);
  if (!r) return;
  int c = 0;
  for (auto& [name, cube] : *r->items) {
    if (name.rfind("block_", 0) != 0 || !cube) continue;
    ++c;
    if (missed < 0 || cube->fields.value("missed", false)) {
      cube->fields["missed"] = true;
      const float out_y = s.bottom + 82;
      std::weak_ptr<display::Node> wc = cube;
      auto fall = to(1.875 * std::max(1.f, out_y - cube->y), {{"y", out_y}});
      fall.on_complete = [wc](const auto&) {
        if (auto cc = wc.lock()) cc->fields["is_out"] = true;
      };
      cb_own_transition(cube, std::move(fall));
      continue;
    }
    const auto p = cube->local_to_content(0, kCube / 2 + 3);
    if (c <= 8) {
      if (auto em = particles::find_emitter("DropEmmiter" + idx(c))) {
        em->x = p.x;
        em->y = p.y;
        em->start();
      }
      auto puff = (*items)["smoke_" + idx(c)];
      puff->x = p.x;
      puff->y = p.y;
      puff->isVisible = true;
      auto in = to(150, {{"alpha", 1}, {"yScale", 1}});
      std::weak_ptr<display::Node> wp = puff;
      std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
      in.on_complete = [w, wp](const auto&) {
        auto g = w.lock();
        auto pp = wp.lock();
        if (!g || !pp) return;
        auto out = to(250, {{"alpha", 0}, {"yScale", 0.0001}});
        out.on_complete = [wp](const auto&) {
          if (auto p2 = wp.lock()) p2->isVisible = false;
        };
        cb_own_transition(pp, std::move(out));
      };
      cb_own_transition(puff, std::move(in));
    }
    ui_effects::BounceParams squash;
    squash.times = {100, 120, 120, 100};
    squash.scales_x = {1, 1, 1, 1};
    squash.scales_y = {1.1, 1, 1.05, 1};
    squash.flipped = cube->xScale < 0 ? -1 : 1;
    ui_effects::bounce(cube, std::move(squash));
  }
  if (missed >= 0) {
    sound(missed > 0 ? "cheese_half" : "cheese_fall");
    ui_effects::BounceParams settle;
    settle.times = {100, 120, 120, 100};
    settle.scales_x = {1, 1, 1, 1};
    settle.scales_y = {1.0125, 1, 1.011, 1};
    ui_effects::bounce((*layers)["front"], std::move(settle));
  } else {
    if (auto* u = ui ? ui() : nullptr) u->decrease_lives(lives);
    --lives;
    perfect_streak = 0;
    lives_decreased = true;
    if (lives <= 0) death_callback();
  }
  move_background(t, missed, previous_top);
}

void CheeseBuilder::move_background(double t, int missed, int previous_top) {
  std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  add_timer("move_blocks_timer", 350, [w, t, missed, previous_top](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    auto& I = *g->impl_;
    const Screen s = screen();
    if (previous_top > 1 && missed >= 0) {
      ++g->shifts;
      for (int i = g->oldest_row; i <= g->newest_row; ++i) {
        auto r = g->row(i);
        if (!r) continue;
        auto layer = (*r->groups)["block_layer"];
        const float target = layer->y + kCube;
        if (target > 3 * kCube) {
          g->destroy_item("blocks_" + idx(i));
          g->oldest_row = i;  // the next pass skips it, as every row that is gone
          continue;
        }
        r->add_transition("block_move", layer, to(t, {{"y", target}}, "inOutSine"));
      }
      scroll(g->scenery, s.cy, s.bottom);
      auto move = [&](const NodePtr& n, float y, const char* key) {
        if (n) g->add_transition(std::string("scenery_") + key, n, to(t, {{"y", y}}, "inOutSine"));
      };
      if (I.floor) {
        if (g->scenery.floor_gone) {
          I.floor->remove_self();
          I.floor.reset();
        } else {
          move(I.floor, g->scenery.floor, "floor");
        }
      }
      if (I.lower_sky) {
        if (g->scenery.lower_sky_gone) {
          I.lower_sky->remove_self();
          I.lower_sky.reset();
          I.upper_sky->y = s.cy;
        } else {
          move(I.lower_sky, g->scenery.lower_sky, "lower");
          move(I.upper_sky, g->scenery.upper_sky, "upper");
        }
      }
      if (I.mountains) {
        if (g->scenery.mountains_gone) {
          I.mountains->remove_self();
          I.mountains.reset();
        } else {
          g->add_transition("scenery_mountains", I.mountains,
                            to(t, {{"y", g->scenery.mountains_bottom}, {"alpha", g->scenery.mountains_alpha}},
                               "inOutSine"));
        }
      }
      g->shift_clouds(t);
      if (I.rat_group) {
        // The mouse goes down with the floor it runs on, in the floor's time.
        auto down = to(t, {{"y", I.rat_group->y + kCube}}, "inOutSine");
        down.on_complete = [w](const auto&) {
          auto g2 = w.lock();
          if (!g2 || !g2->impl_->rat_group || g2->impl_->rat_group->y <= screen().bottom + 50) return;
          g2->cancel_timer("mouse_timer");
          g2->impl_->rat_group->remove_self();
          g2->impl_->rat_group.reset();
          if (auto rat = g2->layers->find("rat"); rat != g2->layers->end()) {
            rat->second->remove_self();
            g2->layers->erase(rat);
          }
        };
        g->add_transition("rat_move", I.rat_group, down);
      }
    }
    g->spawn_new_block();
  });
}

void CheeseBuilder::spawn_new_block(double delay) {
  if (round_over) return;
  ++newest_row;
  if (lives_decreased) {
    delay = 1000;
    lives_decreased = false;
  }
  std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  add_timer("spawn_new", std::max(1.0, delay), [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g || g->round_over) return;
    g->spawn_blocks(false);
    g->hand_transitions("start");
  });
}

void CheeseBuilder::new_clouds(int n, bool random_height) {
  const Screen s = screen();
  const int t = random_int(1, 3);
  const float cw = (t == 1 ? 141.f : 111.f) * 0.75f, ch = (t == 1 ? 66.f : 65.f) * 0.75f;
  auto c = display::new_image((*layers)["clouds"].get(), "images/minigames/recycle/cloud" + idx(t) + ".png", cw, ch);
  c->name = "cloud" + idx(n);
  c->alpha = 0.75f;
  c->x = static_cast<float>(random_int(static_cast<int>(s.left), static_cast<int>(s.right)));
  c->y = random_height ? static_cast<float>(random_int(static_cast<int>(s.top + 50), static_cast<int>(s.bottom - 150)))
                       : s.top - ch / 2;
  c->fields["index"] = n;
  c->fields["move_speed"] = kCube / 5;
  c->fields["next_cloud_offset"] = random_int(1, 80);
  (*items)[c->name] = c;
  move_cloud(n);
}

void CheeseBuilder::move_cloud(int n) {
  const Screen s = screen();
  auto it = items->find("cloud" + idx(n));
  if (it == items->end()) return;
  NodePtr c = it->second;
  const float w = c->width();
  platform::anim::TransitionParams p;
  if (!c->fields.value("drifted", false)) {
    c->fields["drifted"] = true;
    const float x = random_int(1, 2) == 1 ? s.left - w : s.right + w;
    p = to(random_int(50000, 100000), {{"x", x}});
  } else {
    const float y = c->y + random_int(-50, 50);
    p = to(random_int(50000, 100000), {{"x", c->x > s.cx ? s.left - w : s.right + w}, {"y", y}});
  }
  std::weak_ptr<CheeseBuilder> wg = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  p.on_complete = [wg, n](const auto&) {
    if (auto g = wg.lock()) g->move_cloud(n);
  };
  cb_own_transition(c, std::move(p));
}

void CheeseBuilder::shift_clouds(double t) {
  const Screen s = screen();
  std::vector<int> gone;
  for (auto& [key, c] : *items) {
    if (key.rfind("cloud", 0) != 0 || !c) continue;
    const int n = c->fields.value("index", 0);
    const float y = c->y + c->fields.value("move_speed", kCube / 5);
    if (y - s.bottom > c->height()) {
      gone.push_back(n);
      continue;
    }
    add_transition("cloud_down" + idx(n), c, to(t, {{"y", y}}, "inOutSine"));
  }
  for (int n : gone) {
    cancel_transition("cloud_down" + idx(n));
    destroy_item("cloud" + idx(n));
  }
  if (cloud_count == -1) return;
  auto newest = items->find("cloud" + idx(cloud_count));
  if (newest == items->end() ||
      newest->second->y - s.top + 50 > newest->second->fields.value("next_cloud_offset", 0)) {
    new_clouds(++cloud_count, false);
    if (scenery.upper_sky > s.top) {
      cloud_count = -1;
      platform::log::debug("MINIGAME-CHEESE-BUILDER", "stop spawn clouds");
    }
  }
}

void CheeseBuilder::init_drop_particles() {
  if (!particles::find_type("DropParticles"))
    particles::create_type("DropParticles", crumb_settings(25, 10, 360, 100, 20.5f, 500));
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "DropEmmiter" + idx(i);
    particles::delete_emitter(name);
    if (auto em = particles::create_emitter(name, 0, 0, 0, false, false)) {
      (*layers)["effects"]->insert(em);
      em->attach("DropParticles", 50, 150);
    }
  }
}

void CheeseBuilder::init_cheese_particles() {
  const Screen s = screen();
  if (!particles::find_type("CheeseParticles")) {
    auto t = crumb_settings(10, 15, 1, 250, 41 * 3.5f, 800);
    t.weight = 0.3f;
    // The crumbs leave the swinging layer: they fall where they were let go.
    t.drawParent = (*layers)["effects"];
    particles::create_type("CheeseParticles", std::move(t));
  }
  // Under the hand, where the held row's cubes hang.
  if (auto em = particles::create_emitter("CheeseEmmiter", s.cx, impl_->original_y + 83, 180, false, true)) {
    (*layers)["middle"]->insert(em);
    em->attach("CheeseParticles", 9, 500);
  }
}

void CheeseBuilder::load_rat() {
  auto& I = *impl_;
  const Screen s = screen();
  sk::SkeletonJson reader(0.25f);
  auto data = reader.readSkeletonDataModule("images.minigames.minigame_cheese_builder.rat.cb_mouse_skeleton");
  if (!data) {
    platform::log::debug("MINIGAME-CHEESE-BUILDER", "the mouse's skeleton module cb_mouse_skeleton could not be read; no mouse runs");
    return;
  }
  I.rat = std::make_shared<sk::Skeleton>(data);
  I.rat->images_dir = std::string(kFolder) + "rat/";
  I.rat_group = I.rat->group();
  I.rat_group->name = "cb_mouse";
  (*layers)["rat"]->insert(I.rat_group);
  I.rat_group->x = s.left - 50;
  I.rat_group->y = s.cy + 145 + 9;
  if (random_int(1, 2) > 1) {
    I.rat_group->xScale = -1;
    I.rat_group->x = s.right + 50;
    I.rat_speed = -4.5f;
  }
  I.rat_state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
  I.rat_state->setAnimationByName(0, "animation", true);
  std::weak_ptr<CheeseBuilder> w = std::static_pointer_cast<CheeseBuilder>(shared_from_this());
  add_timer("mouse_timer", random_int(0, 1000), [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    g->add_timer("mouse_timer", 30, [w](platform::anim::TimerEvent&) {
      if (auto g2 = w.lock()) g2->rat_tick();
    }, 0);
  });
}

void CheeseBuilder::rat_tick() {
  auto& I = *impl_;
  if (!I.rat_group || !I.rat_state) return;
  const Screen s = screen();
  const double now_s = minigame_parts::now() / 2000;
  I.rat_state->update(static_cast<float>(std::max(0.0, now_s - I.rat_previous)));
  I.rat_previous = now_s;
  I.rat_state->apply(*I.rat);
  I.rat->updateWorldTransform();
  I.rat_group->x += I.rat_speed;
  if ((I.rat_group->x < s.left - 200 || I.rat_group->x > s.right + 200) && !round_over) {
    I.rat_group->xScale = -I.rat_group->xScale;
    I.rat_speed = -I.rat_speed;
    I.squeak_armed = true;
  } else if (I.squeak_armed && std::fabs(I.rat_group->x - s.cx) < 150) {
    I.squeak_armed = false;
    sound("mouse_run");
  }
}

void CheeseBuilder::death_callback(const nlohmann::json&) {
  round_over = true;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  arcade_parts::show_over(*this, 750, ui);
}

void CheeseBuilder::continue_callback() {
  round_over = false;
  lives = 1;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(false);
  lives_decreased = false;
  spawn_new_block(1000);
}

void CheeseBuilder::pause_callback() {
  pause_flag = !pause_flag;
  auto act = [this](auto& reg, const std::string& name) {
    if (!reg) return;
    auto it = reg->find(name);
    if (it == reg->end()) return;
    if (pause_flag) it->second.pause();
    else it->second.resume();
  };
  pause_flag ? particles::freeze() : particles::wake();
  for (const char* n : {"hand_move", "block_fall"}) act(transitions, n);
  // Mended: the round's end waits too, else the continue popup would open under the pause popup.
  for (const char* n : {"new_block_timer", "move_blocks_timer", "mouse_timer", "show_over"}) act(timers, n);
  listen_touch(!pause_flag);
  for (auto& [name, item] : *items) {
    if (name.rfind("blocks_", 0) == 0 && item) {
      auto r = std::static_pointer_cast<lib_object::DisplayObject>(item);
      for (auto& [key, cube] : *r->items)
        if (key.rfind("eyes_", 0) == 0) cb_pause_own(cube, pause_flag);
      for (auto& [tn, th] : *r->timers)
        if (tn.rfind("face_change_", 0) == 0) pause_flag ? th.pause() : th.resume();
    } else if (name.rfind("cloud", 0) == 0) {
      cb_pause_own(item, pause_flag);
    }
  }
  for (int c = 1; c <= row_width; ++c) cb_pause_own((*items)["smoke_" + idx(c)], pause_flag);
}

void CheeseBuilder::teardown() {
  platform::log::debug("MINIGAME-CHEESE-BUILDER", "Destroy cheese builder minigame");
}

std::shared_ptr<CheeseBuilder> new_cheese_builder_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<CheeseBuilder>("minigame_cheese_builder", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<CheeseBuilder>("minigame_cheese_builder", new_cheese_builder_minigame);
}

}  // namespace minigame_cheese_builder
