// The winged pet of sweet dreams: its clips, the leap, the flight between
// the bodies' pulls, landing, being swallowed or blown away, and the stars
// it picks up on the way.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/dream/minigame_sweet_dreams.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_sweet_dreams {

namespace {

namespace pd = platform::display;
namespace pm = platform::math;
using minigame_lib_ui::random_int;
using platform::anim::TransitionParams;

const std::string kPetFolder = "images/minigames/minigame_sweet_dreams/";

TransitionParams pet_move(double ms, std::vector<std::pair<std::string, double>> props, const char* easing = "") {
  TransitionParams t;
  t.time = ms;
  t.easing = easing;
  t.props = std::move(props);
  return t;
}

void panic() { minigame_parts::sound("rat_panic_" + std::to_string(random_int(1, 3))); }

}  // namespace

// Builds the pet in the game's front layer: two wings, the character, its clip callbacks and a
// delayed first idle clip. If no character can be made, the pet still exists with its wings, which
// is why later code locks cat and tests it before use.
PlayerPtr SweetDreams::new_player() {
  auto p = std::make_shared<Player>();
  p->name = "sweet_dreams_pet";
  p->game = std::static_pointer_cast<SweetDreams>(shared_from_this());
  (*layers)["front"]->insert(p);
  // The right wing is the same image mirrored by xScale -1 and set at the opposite x.
  // animate_wings writes absolute scales, so its rest pose has to keep matching the 1 and -1
  // passed here.
  auto wing = [&](const char* key, float x, float sx) {
    auto w = pd::new_image(p.get(), kPetFolder + "wings.png", 18.7f, 32.45f);
    w->anchorX = w->anchorY = 0.85f;
    w->x = x;
    w->y = -5;
    w->xScale = sx;
    (*p->items)[key] = w;
  };
  wing("wing_left", -9, 1);
  wing("wing_right", 9, -1);
  lib_character::Params cp = lib_character::stage_params(0.275f);
  if (auto c = lib_character::new_character(cp)) {
    c->name = "cat";
    p->insert(c);
    (*p->items)["cat"] = c;
    c->special_mode = "sweet_dreams";
    c->original_y = 0;
    c->set_full_skin();
    c->x = 0;
    c->y = 15;
    p->cat = c;
    // The callbacks hold the pet weakly, because the pet owns the character whose state stores
    // them; a strong pointer would be a cycle that keeps both alive.
    std::weak_ptr<Player> wp = p;
    if (auto* st = c->char_state()) {
      // Track 0 carries the clips that play_clip starts, so an ending on another track must not
      // advance the pet's states.
      st->onComplete = [wp](int track, int) {
        if (auto pp = wp.lock(); pp && track == 0) pp->on_clip_complete();
      };
      st->onEvent = [](int, const platform::skeleton::Event& ev) {
        auto* s = sounds::manager();
        if (s && s->event_sounds_def().count(ev.name())) s->play_event_sound(ev.name(), ev.stringValue == "free_channel");
      };
    }
  }
  std::weak_ptr<Player> wp = p;
  p->add_timer("start_char_anim", 300, [wp](platform::anim::TimerEvent&) {
    if (auto pp = wp.lock()) {
      pp->play_clip("timber_idle1", "stand");
      pp->animation_count = 1;
    }
  });
  // The listeners are switched off first so no frame reaches a pet being torn down, and the
  // character's callbacks are cleared in case it outlives the pet.
  lib_object::extend_on_destroy(*p, [](DisplayObject& o) {
    auto& pl = static_cast<Player&>(o);
    if (auto g = pl.game.lock()) {
      g->set_enter_frame_listener(false);
      g->set_collect_stars(false);
    }
    pl.curve_points.reset();
    pl.jump_curve.reset();
    if (auto c = pl.cat.lock())
      if (auto* st = c->char_state()) {
        st->onComplete = nullptr;
        st->onEvent = nullptr;
      }
  });
  return p;
}

// The state is stored before the clip starts, since on_clip_complete reads it to choose what
// follows. Cancelling clip_done keeps the timer of an earlier absent clip from ending this one too
// soon.
void Player::play_clip(const std::string& clip, const std::string& state) {
  animation_state = state;
  auto c = cat.lock();
  auto* st = c ? c->char_state() : nullptr;
  cancel_timer("clip_done");
  if (st && st->setAnimationByName(0, clip, false)) return;
  // A clip this build lacks still ends, so the pet's states go on.
  platform::log::debug("MINIGAME-SWEET-DREAMS", "the pet has no clip " + clip);
  std::weak_ptr<Player> wp = std::static_pointer_cast<Player>(shared_from_this());
  add_timer("clip_done", 800, [wp](platform::anim::TimerEvent&) {
    if (auto p = wp.lock()) p->on_clip_complete();
  });
}

// A leap goes from jump_start to a random pose in state jump, which has no branch here, so nothing
// follows until land plays its clip. The jump_fail state ends the same way. Standing repeats the
// plain idle, with a 3 in 10 chance of the other one once the count passes 2. From a count of 1,
// the first ending gives 2 and repeats, the second gives 3 and may draw timber_idle2. That resets
// the count to 0, so at least two plain idles come between.
void Player::on_clip_complete() {
  if (animation_state == "jump_start") {
    play_clip("timber_jump_pose" + std::to_string(random_int(1, 2)), "jump");
  } else if (animation_state == "jump_land") {
    play_clip("timber_idle1", "stand");
    animation_count = 1;
  } else if (animation_state == "stand") {
    ++animation_count;
    if (animation_count > 2 && random_int(1, 10) > 7) {
      animation_count = 0;
      play_clip("timber_idle2", "stand");
    } else {
      play_clip("timber_idle1", "stand");
    }
  }
}

Point Player::screen() const {
  const auto p = parent() ? parent()->local_to_content(x, y) : pd::Vec2{x, y};
  return {p.x, p.y};
}

// Adds the turn of the direct parent and no further ancestor, which is enough while the pet stands
// in a planet's turning layer or in the front layer.
float Player::world_rotation() const {
  return rotation + (parent() ? parent()->rotation : 0.f);
}

// The screen position has to be read before the insert, because screen() goes through the current
// parent. Rotation is not converted: callers read world_rotation() first and write it back
// afterwards.
void Player::move_into(const NodePtr& to) {
  if (!to) return;
  const Point at = screen();
  const auto local = to->content_to_local(static_cast<float>(at.x), static_cast<float>(at.y));
  to->insert(shared_from_this());
  x = local.x;
  y = local.y;
}

void Player::jump() {
  auto g = game.lock();
  if (!g) return;
  can_jump = false;
  // Mended: a leap before the first idle clip keeps its own clips, not the standing one over them.
  cancel_timer("start_char_anim");
  // Leaving the planet stops the countdown that land started, so this must run while
  // current_planet still names the planet being left.
  auto planet = g->body(current_planet);
  if (planet && planet->planet_type == "exploding_planet") planet->play_continue_clock("stop");
  const float rot = world_rotation();
  move_into((*g->layers)["front"]);
  rotation = rot;
  // The stored curve was laid out for a departure at needed_angle. Its last two points are turned
  // about the pet's real position by the difference, so leaping 10 degrees late swings the whole
  // curve by 10 degrees. The step is the curve parameter gained per frame: with f at 1 and P1 110
  // away it is 0.025, or 40 frames from 0 to 1.
  if (curve_points) {
    const double d = rotation - needed_angle;
    const Point P0{x, y};
    const Point P1 = pm::rotate_about((*curve_points)[1], P0, d);
    const Point P2 = pm::rotate_about((*curve_points)[2], P0, d);
    jump_curve = pm::quadratic_bezier({P0.x, P1.x, P2.x}, {P0.y, P1.y, P2.y});
    // Mended: a control point on the start point would divide by zero.
    jump_speed = g->f * 2.75 / std::max(1.0, pm::distance(P0, P1));
    animation_progress = 0;
    curve_points.reset();
    xScale = -1;
    // Turns of 180 and -180 look the same, so the vertical flip is what distinguishes the two
    // cases on screen.
    yScale = fix_angle == 180 ? -1 : 1;
  } else {
    // Rotation 0 means head up, while angle 0 points right, hence the 90 taken off. A rotation of
    // 0 gives a velocity of (0, -8), straight up, and 90 gives (8, 0).
    const double r = pm::deg_to_rad(rotation - 90);
    vel_x = 8 * std::cos(r);
    vel_y = 8 * std::sin(r);
  }
  g->set_enter_frame_listener(true);
  play_clip("timber_jump", "jump_start");
  animate_wings("fly");
  jump_sound = minigame_parts::sound("dreams_jump");
}

// Moves the pet by one frame, either freely under the pull of the next two bodies or along the
// curve prepared by jump. The free branch ends in land or swallow, the curve hands over to the
// free branch near a body, and leaving the frame ends the game.
void Player::flight_update() {
  auto g = game.lock();
  if (!g) return;
  if (!jump_curve) {
    double ax = 0, ay = 0;
    for (int k = 1; k <= 2; ++k) {
      auto b = g->body(current_planet + k);
      if (!b) break;
      const Point c{b->x, b->y}, at{x, y};
      const double d = pm::distance(at, c);
      if (d >= b->pull_distance) continue;
      // The pull grows linearly from 0 at the edge of the range: 50 away with a range of 125 gives
      // 0.6, which planet_velocity then scales. The rotation set below turns the feet to the body,
      // so a body straight underneath leaves the pet upright.
      const double pull = 1 - d / b->pull_distance, alpha = pm::angle(at, c);
      rotation = static_cast<float>(alpha - 90);
      ax += b->planet_velocity * pull * std::cos(pm::deg_to_rad(alpha));
      ay += b->planet_velocity * pull * std::sin(pm::deg_to_rad(alpha));
      if (touches(d, b->planet_width)) {
        // The listener goes off before the handover, and the return skips the position step, which
        // would otherwise shift the pet after land has placed it in the planet's own coordinates.
        g->set_enter_frame_listener(false);
        if (b->planet_type == "dark_hole") swallow(b);
        else land(b, alpha);
        return;
      }
    }
    // The horizontal pull accumulates in vel_x from frame to frame, while the vertical pull acts
    // on this frame's step alone.
    vel_x += ax;
    x += static_cast<float>(g->f * vel_x);
    y += static_cast<float>(g->f * (vel_y + ay));
  } else {
    animation_progress += jump_speed;
    const Point from{x, y}, to = (*jump_curve)(animation_progress);
    rotation = static_cast<float>(pm::angle(from, to) + fix_angle);
    x = static_cast<float>(to.x);
    y = static_cast<float>(to.y);
    for (int k = 1; k <= 2; ++k) {
      auto b = g->body(current_planet + k);
      if (!b) break;
      // Within 85 percent of the pull range, 106.25 for a range of 125, free flight takes over
      // from the next frame. Taking 180 off the rotation recovers the direction of travel, and
      // each part of the last step is scaled by its cosine or sine: a step of (4, 3) leaves a
      // velocity of (3.2, 1.8).
      if (pm::distance(to, {b->x, b->y}) < 0.85 * b->pull_distance) {
        const double beta = pm::deg_to_rad(rotation - 180);
        vel_x = std::cos(beta) * std::abs(to.x - from.x);
        vel_y = std::sin(beta) * std::abs(to.y - from.y);
        xScale = static_cast<float>(b->spin_direction);
        yScale = 1;
        jump_curve.reset();
        return;
      }
    }
  }
  if (x < g->left - kLostBeyond || x > g->right + kLostBeyond || y < g->top - kLostBeyond ||
      y > g->bottom + kLostBeyond) {
    g->set_enter_frame_listener(false);
    dying = true;
    g->death_callback();
  }
}

// Puts the pet on the planet's turning layer, so it rides along without further updates. can_jump
// is left false here; a new leap has to wait for the level's slides to end.
void Player::land(const BodyPtr& p, double alpha) {
  auto g = game.lock();
  auto holder = p ? p->layer("planet_player") : nullptr;
  if (!g || !holder) return;
  holder->insert(shared_from_this());
  current_planet = p->index;
  // The layer has already turned by some amount, so that turn is subtracted to keep the feet on
  // the point of contact.
  rotation = static_cast<float>(alpha - 90 - holder->rotation);
  xScale = static_cast<float>(p->spin_direction);
  yScale = 1;
  // The standing place is straight above the centre, 69 up for a width of 60, swung round by the
  // pet's local rotation.
  const Point at = pm::rotate_about({0, -(p->planet_width + kStandOffset)}, {0, 0}, rotation);
  x = static_cast<float>(at.x);
  y = static_cast<float>(at.y);
  vel_x = vel_y = 0;
  if (p->planet_type == "exploding_planet") p->play_continue_clock("play");
  if (jump_sound) platform::audio::fade_out(*jump_sound, 50);
  jump_sound.reset();
  minigame_parts::sound("dreams_land");
  play_clip("timber_land", "jump_land");
  animate_wings("reset");
  // The score is added before the value rises, so the landing made at level 8 still pays the old
  // value. add_level comes last because both lines above read the level being finished.
  g->add_score(g->landing_value);
  if (g->current_level % 8 == 0) g->landing_value += 5;
  g->add_level();
}

void Player::swallow(const BodyPtr& hole) {
  auto g = game.lock();
  if (!g || !hole) return;
  dying = true;
  can_jump = false;
  play_clip("timercat_fail", "jump_fail");
  panic();
  std::weak_ptr<Player> wp = std::static_pointer_cast<Player>(shared_from_this());
  auto t = pet_move(650, {{"rotation", rotation - 350}, {"x", hole->x}, {"y", hole->y}, {"xScale", 0.001}, {"yScale", 0.001}});
  t.on_complete = [wp](const auto&) {
    auto p = wp.lock();
    if (!p) return;
    p->isVisible = false;
    p->add_timer("death_delay", 150, [wp](platform::anim::TimerEvent&) {
      auto pp = wp.lock();
      if (auto gg = pp ? pp->game.lock() : nullptr) gg->death_callback();
    });
  };
  add_transition("swallow", shared_from_this(), t);
}

// Compares places on screen, since the stars sit in layers that move and turn apart from the pet.
// It starts with the current planet, so stars around the pet's own bubble count as well.
void Player::collect_stars() {
  auto g = game.lock();
  if (!g) return;
  const Point me = screen();
  for (int k = 0; k <= 2; ++k) {
    auto b = g->body(current_planet + k);
    if (!b) break;
    auto front = b->layer("planet_front");
    for (auto& s : b->stars_imgs) {
      if (!s || s->fields.value("collected", false) || !s->parent()) continue;
      const auto at = s->parent()->local_to_content(s->x, s->y);
      if (!picks_up(at.x, at.y, me.x, me.y)) continue;
      s->alpha = 0.001f;
      // The star stays in the list nearly transparent, and this mark stops it from scoring again
      // on the next pass.
      s->fields["collected"] = true;
      const int i = g->get_item_index("sparkles");
      if (i > 0 && front) {
        auto sp = g->planet_parts["sparkles"][i - 1];
        // A pooled sparkle may already be listed for this body from an earlier star; erasing it
        // first keeps it listed once.
        std::erase(b->sparcles_imgs, sp);
        front->insert(sp);
        const auto local = front->content_to_local(at.x, at.y);
        sp->x = local.x;
        sp->y = local.y;
        sp->rotation = static_cast<float>(random_int(1, 360));
        sp->isVisible = true;
        if (auto sprite = std::dynamic_pointer_cast<pd::Sprite>(sp)) {
          sprite->set_sequence(sprite->sequence());
          sprite->play();
        }
        b->sparcles_imgs.push_back(sp);
        const std::string key = "sparkle_hide_" + std::to_string(i);
        // A reused sparkle may still have its old hide timer running, which would cut the new
        // burst short.
        g->cancel_timer(key);
        std::weak_ptr<pd::Node> ws = sp;
        g->add_timer(key, 800, [ws](platform::anim::TimerEvent&) {
          if (auto n = ws.lock()) n->isVisible = false;
        });
      }
      g->add_score(kStarPoints);
      minigame_parts::sound("hill_star");
    }
  }
}

void Player::explode_death() {
  can_jump = false;
  dying = true;
  std::weak_ptr<Player> wp = std::static_pointer_cast<Player>(shared_from_this());
  add_timer("explode_delay", 50, [wp](platform::anim::TimerEvent&) {
    auto p = wp.lock();
    auto g = p ? p->game.lock() : nullptr;
    if (!g) return;
    panic();
    const float rot = p->world_rotation();
    p->move_into((*g->layers)["front"]);
    p->rotation = rot;
    p->play_clip("timercat_fail", "jump_fail");
    minigame_parts::sound("dreams_explode");
    // The pet is thrown out through the nearer of the top and bottom edges. This has to follow
    // move_into, because x and y must be front layer coordinates by now.
    const bool upper = p->y < g->cy;
    auto t = pet_move(750, {{"x", p->x - 100},
                        {"y", upper ? g->top - 100 : g->bottom + 100},
                        {"rotation", p->rotation + (upper ? -400 : 400)},
                        // Mended: a pet facing left keeps facing left as it shrinks, not flipped mid-flight.
                        {"xScale", 0.25 * (p->xScale < 0 ? -1 : 1)},
                        {"yScale", 0.25}});
    t.on_complete = [wp](const auto&) {
      if (auto pp = wp.lock())
        pp->add_timer("death_delay", 150, [wp](platform::anim::TimerEvent&) {
          auto p3 = wp.lock();
          if (auto gg = p3 ? p3->game.lock() : nullptr) gg->death_callback();
        });
    };
    p->add_transition("explode", p, t);
  });
}

// One beat takes 300 ms, 150 out and 150 back. The right wing alone restarts the cycle for both,
// which keeps them in step; the reset mode sets no follow-up, so the beating stops there.
void Player::animate_wings(const std::string& mode) {
  auto lw = items->count("wing_left") ? items->at("wing_left") : nullptr;
  auto rw = items->count("wing_right") ? items->at("wing_right") : nullptr;
  cancel_transition("wing_left");
  cancel_transition("wing_right");
  if (!lw || !rw) return;
  if (mode == "reset") {
    add_transition("wing_left", lw, pet_move(150, {{"rotation", 0}, {"xScale", 1}, {"yScale", 1}}));
    add_transition("wing_right", rw, pet_move(150, {{"rotation", 0}, {"xScale", -1}, {"yScale", 1}}));
    return;
  }
  std::weak_ptr<Player> wp = std::static_pointer_cast<Player>(shared_from_this());
  auto out_l = pet_move(150, {{"rotation", -20}, {"xScale", 0.75}, {"yScale", 0.85}});
  out_l.on_complete = [wp, lw](const auto&) {
    if (auto p = wp.lock()) p->add_transition("wing_left", lw, pet_move(150, {{"rotation", 0}, {"xScale", 1}, {"yScale", 1}}));
  };
  add_transition("wing_left", lw, out_l);
  auto out_r = pet_move(150, {{"rotation", 20}, {"xScale", -0.75}, {"yScale", 0.85}});
  out_r.on_complete = [wp, rw](const auto&) {
    auto p = wp.lock();
    if (!p) return;
    auto back = pet_move(150, {{"rotation", 0}, {"xScale", -1}, {"yScale", 1}});
    back.on_complete = [wp](const auto&) {
      if (auto pp = wp.lock()) pp->animate_wings("fly");
    };
    p->add_transition("wing_right", rw, back);
  };
  add_transition("wing_right", rw, out_r);
}

}  // namespace minigame_sweet_dreams
