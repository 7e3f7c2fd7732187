#include "game/minigames/arcade/minigame_catch.hpp"

#include <algorithm>

#include "game/character/lib_character.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/eyes.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace minigame_catch {

namespace display = platform::display;
using minigame_lib_ui::random_int;
using namespace minigame_parts;
using arcade_parts::Screen;
using arcade_parts::screen;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_catch/";
constexpr int kMaxLook = 20;  // the largest fur or eye colour index the art set has

// A look index of the pet (fur or eyes), 1 when it is missing or out of range.
int look(const char* key) {
  const Json v = lib_stats::get_character_data(key);
  if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= kMaxLook) return v.get<int>();
  platform::log::debug("MINIGAME-CATCH", std::string("the pet's \"") + key + "\" is " + v.dump() +
                                             ", not a colour from 1 to " + std::to_string(kMaxLook) + "; 1 is drawn");
  return 1;
}

platform::anim::TransitionParams turn(double ms, double rotation, const char* easing = nullptr) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.props = {{"rotation", rotation}};
  if (easing) p.easing = std::string(easing);
  return p;
}

}  // namespace

int next_threshold(int threshold, double speed_factor) {
  if (threshold == 8 && speed_factor > 1.5) return 7;
  if (threshold == 7 && speed_factor > 2) return 6;
  return threshold;
}

NodePtr Catch::ball() const {
  auto it = items->find("ball");
  return it == items->end() ? nullptr : it->second;
}

NodePtr Catch::cat_layer() const {
  auto it = items->find("cat");
  if (it == items->end() || !it->second) return nullptr;
  auto cat = std::static_pointer_cast<lib_object::DisplayObject>(it->second);
  return cat->layers && cat->layers->count("cat_layer") ? cat->layers->at("cat_layer") : nullptr;
}

namespace {
std::shared_ptr<lib_object::DisplayObject> cat_of(const Catch& g) {
  auto it = g.items->find("cat");
  return it == g.items->end() ? nullptr : std::static_pointer_cast<lib_object::DisplayObject>(it->second);
}
NodePtr part(const Catch& g, const std::string& name) {
  auto cat = cat_of(g);
  if (!cat) return nullptr;
  auto it = cat->items->find(name);
  return it == cat->items->end() ? nullptr : it->second;
}
}  // namespace

void Catch::build() {
  const Screen s = screen();
  frame_factor = startup_globals().frame_time > 0 && startup_globals().frame_time > 20 ? 1 : 0.5;
  for (const char* l : {"back", "balls", "player"}) add_layer(l);
  auto back = (*layers)["back"];
  auto bg = display::new_image(back.get(), std::string(kFolder) + "c_bg.png", 704, 360);
  bg->name = "catch_background";
  bg->x = s.cx;
  bg->y = s.cy;
  for (int i = 0; i * 120 < s.right - s.left + 120; ++i) {
    auto strip = display::new_image(back.get(), std::string(kFolder) + "c_bg_pattern.png", 120, 40);
    strip->blend = display::BlendMode::Multiply;
    strip->x = s.left + 60 + 120 * i;
    strip->y = s.bottom - 20 + (i % 2 ? 3 : 0);
    if (i % 2) strip->xScale = -1;
  }
  auto toys1 = display::new_image(back.get(), std::string(kFolder) + "c_toys1.png", 90, 70);
  toys1->name = "catch_toys_top";
  toys1->x = s.left + 45;
  // Mended: the toys sit under the interface's row of hearts, which would otherwise cover them.
  toys1->y = s.top + 72;
  auto toys2 = display::new_image(back.get(), std::string(kFolder) + "c_toys2.png", 90, 70);
  toys2->name = "catch_toys_bottom";
  toys2->x = s.left + 45;
  toys2->y = s.bottom - 35;
  // The whole visible screen takes the finger, also where it is wider than the picture.
  auto catcher = display::new_rect(back.get(), s.cx, s.cy, std::max(704.f, s.width), std::max(360.f, s.height));
  catcher->name = "catch_touch";
  catcher->alpha = 0;
  catcher->isHitTestable = true;
  std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
  catcher->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : true;
  });
  resting_x = s.right - 55;

  // The pet figure.
  auto cat = lib_object::new_object();
  cat->name = "catch_cat";
  (*layers)["player"]->insert(cat);
  (*items)["cat"] = cat;
  auto cl = cat->add_layer("cat_layer");
  cl->x = resting_x;
  cl->y = s.cy;
  const std::string cats = std::string(kFolder) + "catch_cats/";
  const std::string fur = cats + "c_c" + std::to_string(look("color"));
  const int eye_colour = look("eyes_color");
  auto add = [&](const std::string& name, const std::string& file, float w2, float h2, float x, float y, bool tint) {
    auto img = display::new_image(cl.get(), file, w2, h2);
    img->name = name;
    img->x = x;
    img->y = y;
    if (tint) lib_character::tint_fur(*img);
    (*cat->items)[name] = img;
    return img;
  };
  auto arm_r = add("arm_right", fur + "_arm.png", 31, 18, -38, -20, true);
  arm_r->anchorX = 1;
  arm_r->yScale = -1;
  arm_r->rotation = 25;
  auto arm_l = add("arm_left", fur + "_arm.png", 31, 18, -38, 20, true);
  arm_l->anchorX = 1;
  arm_l->rotation = -25;
  add("cat_body_back", cats + "c_c_body_back.png", 86, 95, -28, 0, false);
  auto eyes_on = display::new_group(cl.get());
  eyes_on->name = "eyes_on";
  eyes_on->x = -48;
  (*cat->items)["eyes_on"] = eyes_on;
  for (auto [name, y, colour, flip] : {std::tuple{"eyeball_left", 13.f, eye_colour, true},
                                       std::tuple{"eyeball_right", -14.f, eye_colour == 7 ? 6 : eye_colour, false}}) {
    eyes::EyeOptions o;
    o.black_image = cats + "c_eye" + std::to_string(colour) + ".png";
    o.black_width = o.black_height = 16;
    o.white_size = 0.01f;
    o.follow_distance = 2;
    auto eye = eyes::new_eye(o);
    eye->name = name;
    eye->y = y;
    if (flip) eye->yScale = -1;
    if (eye->white) eye->white->isVisible = false;
    eyes_on->insert(eye);
    utils::ThumbMaskOptions mo;
    mo.offset_x = 2;
    mo.offset_y = 0.5;
    utils::set_thumb_mask(eye, std::string(kFolder) + "catch_cats/c_c_eyes_mask", mo);
    (*cat->items)[name] = eye;
  }
  add("cat_body_shadow", cats + "shadow.png", 86, 95, -28, 0, false);
  add("cat_body", fur + "_body.png", 86, 95, -28, 0, true);
  add("cat_body_closed", fur + "_body_closed.png", 86, 95, -28, 0, true)->isVisible = false;
  add("eyes_off", fur + "_eyes2.png", 16, 51, -45, 0, true)->isVisible = false;
  add("cat_body_top", cats + "body_top.png", 86, 95, -28, 0, false);
  auto tail = display::new_group(cl.get());
  tail->name = "cat_tail";
  tail->x = 5;
  tail->y = -5;
  (*cat->items)["cat_tail"] = tail;
  for (auto [file, t] : {std::pair{cats + "tail_shadow.png", false}, std::pair{fur + "_tail.png", true}}) {
    auto img = display::new_image(tail.get(), file, 47, 34);
    img->anchorX = 0;
    if (t) lib_character::tint_fur(*img);
  }
  auto rect = display::new_rect(cl.get(), -48, 0, 8, 35);
  rect->name = "catch_rect";
  rect->isVisible = false;
  (*cat->items)["catch_rect"] = rect;

  arm_animation_controller(true, false);
  new_ball(1000);
  input(true);
}

void Catch::input(bool on) {
  if (on == input_on_) return;
  input_on_ = on;
  auto& bus = platform::input::bus();
  if (on) {
    std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
    frame_listener_ = bus.add("enterFrame", [w](const Json&) {
      if (auto g = w.lock()) g->frame();
      return false;
    });
  } else {
    bus.remove(frame_listener_);
    frame_listener_ = 0;
    platform::input::set_focus(nullptr, -1);
  }
}

void Catch::new_ball(double delay) {
  if (auto b = ball()) destroy_item("ball");
  cancel_timer("ball_timer");
  std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
  add_timer("spawn_delay", std::max(0.0, delay), [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->spawn_now();
  });
}

void Catch::spawn_now() {
  const Screen s = screen();
  sound("catch_roll");
  const bool hedgehog = score > 0 && random_int(1, 10) > hedgehog_threshold;
  NodePtr obj;
  float width;
  if (hedgehog) {
    const double spin = random_int(5, 15) * frame_factor;
    obj = display::new_image((*layers)["balls"].get(), std::string(kFolder) + "c_hedgehog_total.png", 59, 55);
    obj->fields["name"] = "hedgehog";
    obj->fields["rotate_amount"] = spin;
    width = 59;
  } else {
    const int n = random_int(1, 5);
    const double spin = random_int(10, 25) * frame_factor;
    obj = display::new_image((*layers)["balls"].get(), std::string(kFolder) + "c_ball" + std::to_string(n) + ".png",
                             36, 36);
    obj->fields["name"] = "cotton";
    obj->fields["rotate_amount"] = spin;
    width = 36;
  }
  obj->name = "catch_" + obj->fields["name"].get<std::string>();
  obj->fields["width"] = width;
  obj->x = s.left - width;
  obj->y = static_cast<float>(random_int(static_cast<int>(s.top + width), static_cast<int>(s.bottom - width)));
  const double sf = speed_factor, f = frame_factor;
  double vx, vy;
  if (random_int(1, 10) < 8) {
    vx = random_int(8, 14) * sf * f;
    vy = random_int(-8, 8) * sf * f;
  } else {
    vx = random_int(5, 10) * sf * f;
    vy = random_int(7, 12) * sf * f;
    if (random_int(1, 2) == 2) vy = -vy;
  }
  obj->fields["velocity_x"] = vx;
  obj->fields["velocity_y"] = vy;
  obj->fields["is_caught"] = false;
  (*items)["ball"] = obj;
  ++objects;
  if (speed_factor < 3) speed_factor += 0.0075;
  hedgehog_threshold = next_threshold(hedgehog_threshold, speed_factor);
  set_eyes_target(obj);
}

void Catch::set_eyes_target(const NodePtr& object) {
  for (const char* n : {"eyeball_left", "eyeball_right"}) {
    auto eye = std::dynamic_pointer_cast<eyes::Eye>(part(*this, n));
    if (!eye) continue;
    eye->swap_target("target", object);
    if (!object) eye->center_eye();
  }
  target_set = object != nullptr;
}

void Catch::lose_life() {
  set_eyes_target(nullptr);
  if (auto* u = ui ? ui() : nullptr) u->decrease_lives(lives);
  --lives;
  catch_streak = 0;
  points_per_catch = 15;
}

void Catch::frame() {
  if (pause_flag) return;
  auto b = ball();
  if (!b) return;
  auto cl = cat_layer();
  if (b->fields.value("is_caught", false)) {
    if (cl) b->x = cl->x - 60, b->y = cl->y;
    return;
  }
  const Screen s = screen();
  const float width = b->fields.value("width", 36.f);
  b->x += b->fields.value("velocity_x", 0.f);
  b->y += b->fields.value("velocity_y", 0.f);
  b->rotation += b->fields.value("rotate_amount", 0.f);
  const bool hedgehog = b->fields.value("name", "") == "hedgehog";
  if (b->x - width > s.right) {
    if (!hedgehog) lose_life();
    destroy_item("ball");
    if (lives > 0) new_ball(1250);
    else end_round(900);
    return;
  }
  if (target_set && b->x - width > resting_x - 75) {
    for (const char* n : {"eyeball_left", "eyeball_right"})
      if (auto eye = std::dynamic_pointer_cast<eyes::Eye>(part(*this, n))) eye->swap_target("target", nullptr);
  }
  const float h = static_cast<float>(b->fields.value("height", hedgehog ? 55.f : 36.f));
  if (b->y - h / 2 < s.top || b->y + h / 2 > s.bottom) {
    b->fields["velocity_y"] = -b->fields.value("velocity_y", 0.0);
    sound(hedgehog ? "bounce_hedgehog" : "catch_bounce");
  }
  auto rect = part(*this, "catch_rect");
  if (!rect) return;
  const auto rb = rect->content_bounds(), bb = b->content_bounds();
  const bool overlap = rb.xMin <= bb.xMax && bb.xMin <= rb.xMax && rb.yMin <= bb.yMax && bb.yMin <= rb.yMax;
  if (!overlap) return;
  ball_catch(true, hedgehog ? "hedgehog" : "cotton");
  b->fields["is_caught"] = true;
  std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
  if (!hedgehog) {
    ++catch_streak;
    auto* u = ui ? ui() : nullptr;
    if (catch_streak % 5 == 0) {
      points_per_catch += 5;
      if (u)
        u->set_score_text(std::nullopt, {{"text", std::to_string((points_per_catch - 15) / 5 + 1) + text("mng_multiply")},
                                         {"x", s.cx},
                                         {"y", s.cy},
                                         {"fade", 500},
                                         {"size", 24}});
      sound("multiply_bonus");
    }
    score += points_per_catch;
    if (u)
      u->set_score_text(score,
                        {{"inc_score", points_per_catch}, {"x", -60}, {"y", -35}, {"size", 16}, {"fade", 125},
                         {"distance", 10}},
                        std::nullopt, cl);
    add_timer("ball_timer", 450, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->ball_catch(false, "cotton");
      g->new_ball();
    });
  } else {
    add_timer("hedg_respawn", 500, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->lose_life();
      if (g->lives < 1) return g->end_round(800);
      g->add_timer("ball_timer", 150, [w](platform::anim::TimerEvent&) {
        auto g2 = w.lock();
        if (!g2) return;
        g2->ball_catch(false, "hedgehog");
        g2->new_ball(1250);
      });
    });
  }
}

bool Catch::touch(const display::TouchEvent& e) {
  auto cl = cat_layer();
  auto catcher = (*layers)["back"];
  if (!cl || pause_flag || !input_on_) return true;
  const Screen s = screen();
  auto self = e.target.lock();
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    cl->x = resting_x - 5;
    cl->y = e.y;
  } else if (e.phase == "moved" && self && platform::input::focus(e.id) == self) {
    const float h = 95 * cl->yScale;
    cl->y = std::clamp(e.y, s.top + h / 4, s.bottom - h / 4);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    cl->x = resting_x;
  }
  return true;
}

// --- The pet figure ----------------------------------------------------------------------

void Catch::arm_animation() {
  auto cat = cat_of(*this);
  auto ar = part(*this, "arm_right"), al = part(*this, "arm_left");
  if (!cat || !ar || !al) return;
  const double t = random_int(400, 700), a = random_int(25, 30), b = random_int(10, 15);
  std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
  auto first_r = turn(t, a, "inOutSine");
  first_r.on_complete = [w, t, b](const auto&) {
    auto g = w.lock();
    auto c = g ? cat_of(*g) : nullptr;
    if (!c) return;
    auto second = turn(t, b, "inOutSine");
    second.on_complete = [w](const auto&) {
      if (auto g2 = w.lock()) g2->arm_animation_controller(true, false);
    };
    c->add_transition("arm_right", part(*g, "arm_right"), second);
  };
  cat->add_transition("arm_right", ar, first_r);
  auto first_l = turn(t, -a, "inOutSine");
  first_l.on_complete = [w, t, b](const auto&) {
    auto g = w.lock();
    auto c = g ? cat_of(*g) : nullptr;
    if (c) c->add_transition("arm_left", part(*g, "arm_left"), turn(t, -b, "inOutSine"));
  };
  cat->add_transition("arm_left", al, first_l);
}

void Catch::arm_animation_controller(bool run, bool soon) {
  auto cat = cat_of(*this);
  if (!cat) return;
  cat->cancel_timer("start_catch_timer");
  cat->cancel_transition("arm_right");
  cat->cancel_transition("arm_left");
  if (!run) return;
  std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
  cat->add_timer("start_catch_timer", soon ? 200 : random_int(1, 100), [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->arm_animation();
  });
}

void Catch::eyes_open(bool open) {
  for (auto [n, on] : {std::pair{"eyes_on", open}, std::pair{"cat_body", open}, std::pair{"cat_body_closed", !open},
                       std::pair{"eyes_off", !open}})
    if (auto p = part(*this, n)) p->isVisible = on;
}

void Catch::ball_catch(bool caught, const std::string& kind) {
  auto cat = cat_of(*this);
  auto ar = part(*this, "arm_right"), al = part(*this, "arm_left");
  if (!cat || !ar || !al) return;
  std::weak_ptr<Catch> w = std::static_pointer_cast<Catch>(shared_from_this());
  if (!caught) {
    if (kind == "cotton") {
      auto r = turn(150, 25);
      r.on_complete = [w](const auto&) {
        if (auto g = w.lock()) g->arm_animation_controller(true, true);
      };
      cat->add_transition("arm_right", ar, r);
      cat->add_transition("arm_left", al, turn(150, -25));
    } else {
      eyes_open(true);
      arm_animation_controller(true, true);
    }
    return;
  }
  arm_animation_controller(false, false);
  cat->add_transition("arm_right", ar, turn(40, -17));
  cat->add_transition("arm_left", al, turn(40, 17));
  if (auto cl = cat_layer()) bounce(cl, {85, 60, 60}, {1.04, 0.98, 1});
  auto tail = part(*this, "cat_tail");
  if (kind == "cotton") {
    sound("catch_ball");
    if (random_int(1, 4) > 2) {
      const int k = random_int(1, 5);
      cat->add_timer("excited_sound_delay", 250, [k](platform::anim::TimerEvent&) {
        sound("excited_" + std::to_string(k));
      });
    }
    eyes_open(false);
    auto blinks = std::make_shared<int>(0);
    cat->add_timer("eyes_blink", 100,
                   [w, blinks](platform::anim::TimerEvent&) {
                     auto g = w.lock();
                     if (!g) return;
                     ++*blinks;
                     g->eyes_open(*blinks % 2 == 1);
                   },
                   3);
    if (tail) {
      ui_effects::ShakeParams sp;
      sp.angle = 8;
      sp.time_min = 265;
      sp.loops = 2;
      ui_effects::shake(tail, sp);
    }
  } else {
    cat->add_timer("start_animation", 150, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      auto c = g ? cat_of(*g) : nullptr;
      if (!c) return;
      sound("catch_hedgehog");
      g->eyes_open(false);
      for (auto [name, big, small] : {std::tuple{"arm_right", 25.0, 15.0}, std::tuple{"arm_left", -25.0, -15.0}}) {
        auto arm = part(*g, name);
        if (!arm) continue;
        // The arm's wobble: 120 ms to the big angle, then four 80 ms steps.
        auto steps = std::make_shared<std::vector<double>>(std::vector<double>{small, big, small, big});
        auto next = std::make_shared<std::function<void()>>();
        std::weak_ptr<lib_object::DisplayObject> wc = c;
        std::weak_ptr<display::Node> wa = arm;
        const std::string key = name;
        *next = [wc, wa, steps, next, key] {
          auto c2 = wc.lock();
          auto a = wa.lock();
          if (!c2 || !a || steps->empty()) return;
          auto p = turn(80, steps->front());
          steps->erase(steps->begin());
          p.on_complete = [next](const auto&) { (*next)(); };
          c2->add_transition(key, a, p);
        };
        auto p = turn(120, big);
        p.on_complete = [next](const auto&) { (*next)(); };
        c->add_transition(name, arm, p);
      }
      if (auto off = part(*g, "eyes_off")) {
        ui_effects::BounceXYParams j;
        j.name = "jitter";
        j.times = {80, 80, 80, 80};
        j.offsets_x = {1, -1, 1, -1};
        j.offsets_y = {0, 0, 0, 0};
        ui_effects::bouncexy(off, j);
      }
      if (auto t = part(*g, "cat_tail")) {
        ui_effects::ShakeParams sp;
        sp.angle = 4;
        sp.time_min = 165;
        sp.loops = 1;
        ui_effects::shake(t, sp);
      }
    });
  }
}

// --- Round ----------------------------------------------------------------------------------

void Catch::end_round(double delay) {
  input(false);
  arm_animation_controller(false, false);
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  arcade_parts::show_over(*this, delay, ui);
}

void Catch::continue_callback() {
  lives = 1;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(false);
  eyes_open(true);
  new_ball(1000);
  input(true);
}

// Besides the object's own hold, the pet's swing and arms, the pause holds
// the hedgehog's life loss and the round's end.
// Mended: otherwise a heart empties and the continue popup opens under the pause popup.
void Catch::held_timers(bool p) {
  auto act = [p](auto& reg, const std::string& name) {
    if (!reg) return;
    auto it = reg->find(name);
    if (it == reg->end()) return;
    if (p) it->second.pause();
    else it->second.resume();
  };
  for (const char* n : {"ball_timer", "hedg_respawn", "show_over"}) act(timers, n);
  if (auto cat = cat_of(*this)) {
    act(cat->timers, "start_catch_timer");
    act(cat->transitions, "arm_right");
    act(cat->transitions, "arm_left");
  }
}

void Catch::pause_callback() {
  pause_flag = !pause_flag;
  paused = pause_flag;
  if (pause_flag) {
    if (input_on_) {
      input(false);
      resume_input_ = true;  // restored on the resume
    }
    held_timers(true);
  } else {
    if (resume_input_) input(true);
    resume_input_ = false;
    held_timers(false);
  }
}

// The pet's eyes go with the pet, as its items.
void Catch::teardown() { input(false); }

std::shared_ptr<Catch> new_catch_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<Catch>("minigame_catch", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<Catch>("minigame_catch", new_catch_minigame);
}

}  // namespace minigame_catch
