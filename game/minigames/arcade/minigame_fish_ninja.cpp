#include "game/minigames/arcade/minigame_fish_ninja.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"

namespace minigame_fish_ninja {

namespace display = platform::display;
namespace particles = platform::particles;
namespace physics = platform::physics;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using namespace minigame_parts;
using arcade_parts::Screen;
using arcade_parts::screen;
using arcade_parts::to;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_fish_ninja/";
constexpr const char* kRecycle = "images/minigames/recycle/";

std::string idx(int i) { return std::to_string(i); }
double step_factor() { return startup_globals().frame_time > 20 ? 1 : 0.5; }

physics::Filter fish_filter() {
  physics::Filter f;
  f.categoryBits = 2;
  f.maskBits = 1;
  return f;
}

}  // namespace

const FishType& fish_type(int type) {
  static const FishType types[6] = {{48, 64, 64, 58, 24, 24, 1, 1.82f},   {86, 72, 106, 138, 24, 24, 4, 1},
                                    {90, 92, 140, 173, 21, 36, 4, 0.66f}, {78, 50, 78, 137, 10, 27, 2, 1.86f},
                                    {75, 78, 97, 161, 20, 27, 2, 1.1f},   {136, 40, 79, 32, 0, 0, 4, 1.37f}};
  return types[std::clamp(type, 1, 6) - 1];
}

double body_density(int type, double s) { return std::round(fish_type(type).density / (s * s) * 100) / 100; }

int throw_type(int n, int eel_draw, int type_draw) { return n > 5 && eel_draw == 4 ? 6 : type_draw; }

double spawn_delay(double speed_factor, int draw) { return std::max(1.0, 1500 / speed_factor + draw); }

bool long_step_cuts(float x0, float y0, float x1, float y1, float cx, float cy, float half_width) {
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  if (len2 <= 50 * 50) return false;
  const float t = std::clamp(((cx - x0) * dx + (cy - y0) * dy) / len2, 0.f, 1.f);
  const float nx = x0 + t * dx - cx, ny = y0 + t * dy - cy;
  return nx * nx + ny * ny <= half_width * half_width;
}

NodePtr FishNinja::fish_group(int n) const {
  auto it = items->find("game_fish" + idx(n));
  return it == items->end() ? nullptr : it->second;
}

void FishNinja::build() {
  const Screen s = screen();
  for (const char* l : {"back", "game_layer", "particles_layer", "front", "effects"}) add_layer(l);
  auto back = (*layers)["back"];
  auto bg = display::new_image(back.get(), std::string(kFolder) + "fn_bg_gradient.png", s.W, 360);
  bg->name = "fn_background";
  bg->x = s.cx;
  bg->y = s.cy;
  bg->isHitTestable = true;
  auto clouds = add_group("cloud_layer", "back");
  const int n = random_int(4, 6);
  for (int i = 1; i <= n; ++i) {
    const int k = random_int(1, 3);
    auto c = display::new_image(clouds.get(), std::string(kRecycle) + "cloud" + idx(k) + ".png", k == 1 ? 141.f : 111.f,
                                k == 1 ? 66.f : 65.f);
    c->alpha = 0.7f;
    c->x = random_int(0, 150) + 150.f * i;
    c->y = static_cast<float>(random_int(static_cast<int>(s.T + 80), static_cast<int>(s.cy + 30)));
    c->fields["step"] = random_int(60, 90) / 1000.0;
  }
  auto hills = display::new_image(back.get(), std::string(kFolder) + "fn_hills.png", 704, 83);
  hills->x = s.cx;
  hills->y = s.cy + 60;
  auto water = display::new_image(back.get(), std::string(kFolder) + "fn_water_gradient.png", s.W, 116);
  water->anchorY = 0;
  water->x = s.cx;
  water->y = hills->y + 3;
  auto waves = add_group("waves_layer", "back");
  const float depth[5] = {8, 20, 42, 68, 98}, scale[5] = {0.3f, 0.5f, 0.7f, 0.8f, 1}, alpha[5] = {0.75f, 0.8f, 0.8f, 0.95f, 1};
  for (int i = 0; i < 5; ++i) {
    auto wv = display::new_image(waves.get(), std::string(kFolder) + "fn_water_wave.png", 217, 32);
    wv->x = static_cast<float>(random_int(static_cast<int>(s.L), static_cast<int>(s.R)));
    wv->y = water->y + depth[i];
    wv->xScale = (i % 2 ? -1.f : 1.f) * scale[i];
    wv->yScale = scale[i];
    wv->alpha = alpha[i];
  }
  auto front = (*layers)["front"];
  auto reeds1 = display::new_image(front.get(), std::string(kFolder) + "fn_reeds1.png", 260, 165);
  reeds1->anchorX = 0;
  reeds1->anchorY = 1;
  reeds1->x = s.L;
  reeds1->y = s.B;
  auto reeds2 = display::new_image(front.get(), std::string(kFolder) + "fn_reeds2.png", 297, 190);
  reeds2->anchorX = 1;
  reeds2->anchorY = 1;
  reeds2->x = s.R;
  reeds2->y = s.B;
  reeds1->isHitTestable = reeds2->isHitTestable = false;
  add_group("line_bottom", "effects");
  add_group("line_top", "effects");

  minigame_scene_template::start_world();
  if (!particles::find_type("FishCut")) {
    particles::TypeSettings t;
    t.images = {std::string(kFolder) + "fn_fish1_particle.png"};
    t.imageWidth = t.imageHeight = 24;
    t.alphaStart = 1;
    t.fadeOutSpeed = -5;
    t.fadeOutDelay = 250;
    t.scaleStart = 0.5f;
    t.scaleVariation = 0.3f;
    t.scaleMax = 1;
    t.scaleInSpeed = 0.1f;
    t.rotationVariation = 360;
    t.rotationChange = 220;
    t.velocityStart = 70;
    t.velocityVariation = 50;
    t.directionVariation = 360;
    t.emissionShape = particles::Shape::Ring;
    t.emissionRadius = 30;
    t.lifeTime = 800;
    t.killOutsideScreen = false;
    t.rotationWithEmitter = false;
    particles::create_type("FishCut", std::move(t));
  }
  add_walls();
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  bg->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : true;
  });
  add_timer("start_timer", 3000, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->spawn_fish();
  });
  frame_listener_ = platform::input::bus().add("enterFrame", [w](const nlohmann::json&) {
    if (auto g = w.lock()) g->frame();
    return false;
  });
  lib_object::SoundOptions amb;
  amb.loops = -1;
  play_sound("fish_ambient", amb);
  back_key = true;
}

void FishNinja::add_walls() {
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  arcade_parts::add_side_walls(*this, (*layers)["back"], [w](const NodePtr& other) {
    if (auto g = w.lock()) g->wall_contact(other);
  });
}

void FishNinja::wall_contact(const NodePtr& other) {
  if (!other) {
    platform::log::debug("MINIGAME-FISH-NINJA", "a wall contact for a fish already destroyed is ignored");
    return;
  }
  const int n = other->fields.value("fish_count", 0);
  auto group = fish_group(n);
  if (!group) {
    platform::log::debug("MINIGAME-FISH-NINJA", "a wall contact for fish " + idx(n) + ", already destroyed, is ignored");
    return;
  }
  const double now_ms = now();
  if (now_ms - last_splash_ >= 1000) {
    last_splash_ = now_ms;
    sound("water_splash" + idx(random_int(1, 2)));
  }
  auto remove_all = [&] {
    for (const char* half : {"_head", "_tail"}) {
      auto it = items->find("game_fish" + idx(n) + half);
      if (it != items->end() && it->second) {
        physics::world().remove_body(*it->second);
        it->second->remove_self();
        items->erase(it);
      }
    }
    physics::world().remove_body(*group);
    particles::delete_emitter("FishDropsEmitter" + idx(n));
    group->remove_self();
    items->erase("game_fish" + idx(n));
  };
  if (group->fields.value("can_slice", false)) return remove_all();
  const int removed = group->fields.value("remove_count", 0);
  if (removed < 2) {
    other->isVisible = false;
    group->fields["remove_count"] = removed + 1;
    if (removed + 1 == 2) remove_all();
  } else {
    remove_all();
  }
}

void FishNinja::spawn_fish() {
  const int type = throw_type(counter + 1, random_int(1, 4), random_int(1, 5));
  const double s = random_int(50, 100) / 100.0;
  const bool from_right = random_int(1, 2) == 1;
  throw_fish(type, s, from_right, random_int(85, 170), random_int(80, 160));
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  add_timer("spawn_timer", spawn_delay(speed_factor, random_int(-1000, 1000)), [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (g && !g->over) g->spawn_fish();
  });
}

int FishNinja::throw_fish(int type, double s, bool from_right, int up, int side) {
  const Screen sc = screen();
  const int n = ++counter;
  const FishType& t = fish_type(type);
  const float W = fish_width(t), H = t.height;
  auto g = display::new_group((*layers)["game_layer"].get());
  g->name = "game_fish" + idx(n);
  g->fields["fish_index"] = type;
  g->fields["fish_count"] = n;
  g->fields["can_slice"] = true;
  g->fields["size"] = s;
  const double density = body_density(type, s);
  g->fields["fish_density"] = density;
  // The halves, head left of tail, centred on the group.
  auto head = display::new_image(g.get(), std::string(kFolder) + "fn_fish" + idx(type) + "-1.png", t.head_width, H);
  head->name = g->name + "_head";
  head->x = -W / 2 + t.head_width / 2;
  auto tail = display::new_image(g.get(), std::string(kFolder) + "fn_fish" + idx(type) + "-2.png", t.tail_width, H);
  tail->name = g->name + "_tail";
  tail->x = W / 2 - t.tail_width / 2;
  if (type < 6) {
    head->isVisible = tail->isVisible = false;
    auto sprite = display::new_image(g.get(), std::string(kFolder) + "fsh" + idx(type) + "_fsh" + idx(type) + ".png", W, H);
    sprite->name = g->name + "_sprite";
  } else {
    std::weak_ptr<display::Node> wt = tail;
    auto wag = std::make_shared<std::function<void()>>();
    std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
    *wag = [w, wt, wag, n] {
      auto g2 = w.lock();
      auto tl = wt.lock();
      if (!g2 || !tl || !tl->fields.value("wag", true)) return;
      auto p = to(200, {{"rotation", tl->rotation > 0 ? -7 : 7}});
      p.on_complete = [wag](const auto&) { (*wag)(); };
      g2->add_transition("eel_tail_transition" + idx(n), tl, p);
    };
    (*wag)();
  }
  g->xScale = g->yScale = static_cast<float>(s);
  if (!from_right) g->xScale = -g->xScale;
  g->x = from_right ? sc.R + W * static_cast<float>(s) / 2 + 10 : sc.L - W * static_cast<float>(s) / 2 - 10;
  g->y = sc.cy + 100;
  g->rotation = from_right ? 10 + t.weight_point : -(10 + t.weight_point);
  (*items)[g->name] = g;
  physics::BodyDef def;
  physics::FixtureDef f;
  f.shape = physics::Shape::box(W * static_cast<float>(s), H * static_cast<float>(s));
  f.density = static_cast<float>(density);
  f.friction = 0;
  f.bounce = 0.1f;
  f.filter = fish_filter();
  def.fixtures = {f};
  if (auto body = physics::world().add_body(g, def)) {
    const float dir = from_right ? -1.f : 1.f;
    const float off = (t.weight_point + up / 75.f) * static_cast<float>(s) / 3;
    body->apply_linear_impulse(dir * side, -static_cast<float>(up), g->x - dir * off, g->y);
  }
  return n;
}

bool FishNinja::touch(const display::TouchEvent& e) {
  if (!stroke_on_ || paused || over) return true;
  if (e.phase == "began") {
    trail_point = display::Vec2{e.x, e.y};
    fields["cut_sound_armed"] = true;
  } else if (e.phase == "moved") {
    if (!trail_point) trail_point = display::Vec2{e.x, e.y};
    if (fields.value("cut_sound_armed", false)) {
      fields["cut_sound_armed"] = false;
      sound("ninja_cut" + idx(random_int(1, 4)));
    }
    trail(trail_point->x, trail_point->y, e.x, e.y);
    trail_point = display::Vec2{e.x, e.y};
    check_items_to_slice(e.x, e.y);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    previous_swipe.reset();
    trail_point.reset();
    for (auto& c : (*layers)["game_layer"]->children()) c->fields.erase("startcoords");
  }
  return true;
}

void FishNinja::trail(float x0, float y0, float x1, float y1) {
  for (auto [layer, colour, width, dot] : {std::tuple{"line_bottom", display::Color{1, 1, 0, 1}, 4.f, 2.f},
                                           std::tuple{"line_top", display::Color{1, 1, 1, 1}, 2.f, 1.f}}) {
    auto l = display::new_line((*groups)[layer].get(), x0, y0, x1, y1);
    l->strokeColor = colour;
    l->strokeWidth = width;
    auto d = display::new_circle((*groups)[layer].get(), x1, y1, dot);
    d->fill = display::Paint::solid(colour);
    const int k = ++serial_;
    add_transition("trail_line" + idx(k), l, to(250, {{"strokeWidth", 1}}));
    add_transition("trail_dot" + idx(k), d, to(250, {{"xScale", 0.01}, {"yScale", 0.01}}));
    std::weak_ptr<display::Node> wl = l, wd = d;
    add_timer("trail" + idx(k), 250, [wl, wd](platform::anim::TimerEvent&) {
      if (auto a = wl.lock()) a->remove_self();
      if (auto b = wd.lock()) b->remove_self();
    });
  }
}

void FishNinja::check_items_to_slice(float x, float y) {
  bool long_cut = false;
  std::vector<NodePtr> list(((*layers)["game_layer"])->children().begin(), ((*layers)["game_layer"])->children().end());
  for (auto& c : list) {
    if (!c->fields.value("can_slice", false)) continue;
    const FishType& t = fish_type(c->fields.value("fish_index", 1));
    const float s = c->fields.value("size", 1.f), W = fish_width(t), H = t.height;
    const bool in_core = std::fabs(x - c->x) < 0.375f * W * s && std::fabs(y - c->y) < H * s / 3;
    if (in_core || c->fields.contains("startcoords")) {
      const auto p = c->content_to_local(x, y);
      if (!c->fields.contains("startcoords")) c->fields["startcoords"] = {p.x, p.y};
      const float sx = c->fields["startcoords"][0], sy = c->fields["startcoords"][1];
      if (std::hypot(p.x - sx, p.y - sy) > 2 * H / 3) slice_item(c);
    } else if (previous_swipe &&
               long_step_cuts(previous_swipe->x, previous_swipe->y, x, y, c->x, c->y, W * s / 2)) {
      slice_item(c);
      long_cut = true;
    }
  }
  if (long_cut) previous_swipe.reset();
  else previous_swipe = display::Vec2{x, y};
}

void FishNinja::slice_item(const NodePtr& group) {
  const double now_ms = now();
  if (now_ms - last_slice_sound_ >= 100) {
    last_slice_sound_ = now_ms;
    sound("ninja_slice" + idx(random_int(1, 4)));
  }
  group->fields["can_slice"] = false;
  physics::world().remove_body(*group);
  fish_cut_effect(group);
  const int n = group->fields.value("fish_count", 0);
  const int type = group->fields.value("fish_index", 1);
  const float s = group->fields.value("size", 1.f);
  group->fields["remove_count"] = 0;
  const bool faces_left = group->xScale > 0;
  for (const char* half : {"_head", "_tail"}) {
    NodePtr img;
    for (auto& ch : group->children())
      if (ch->name == group->name + half) img = ch;
    if (!img) continue;
    const auto p = img->local_to_content(0, 0);
    img->remove_self();
    (*layers)["game_layer"]->insert(img);
    img->x = p.x;
    img->y = p.y;
    img->rotation = group->rotation;
    img->xScale = group->xScale;
    img->yScale = group->yScale;
    img->isVisible = true;
    img->fields["fish_count"] = n;
    (*items)[img->name] = img;
    physics::BodyDef def;
    physics::FixtureDef f;
    f.shape = physics::Shape::box(img->width() * s, img->height() * s);
    f.density = group->fields.value("fish_density", 1.f);
    f.friction = 0;
    f.bounce = 0.1f;
    f.filter = fish_filter();
    def.fixtures = {f};
    if (auto body = physics::world().add_body(img, def)) {
      const bool is_head = std::string(half) == "_head";
      const float towards = (is_head == faces_left) ? -1.f : 1.f;
      body->apply_linear_impulse(towards * random_int(150, 250) / 10.f * s, -random_int(20, 30) * s);
    }
  }
  (void)type;
}

void FishNinja::fish_cut_effect(const NodePtr& group) {
  const int type = group->fields.value("fish_index", 1);
  const int n = group->fields.value("fish_count", 0);
  const float s = group->fields.value("size", 1.f);
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  if (type == 6) {
    for (int k = 1; k <= 3; ++k) {
      auto sl = display::new_image((*layers)["game_layer"].get(), std::string(kRecycle) + "slash.png", 141, 133);
      sl->name = "slash" + idx(k);
      sl->xScale = sl->yScale = 0.6f;
      sl->rotation = static_cast<float>(random_int(1, 360));
      const float W = fish_width(fish_type(6)) * s;
      sl->x = group->x + (k - 2) * (W / 2 - 141 * 0.6f / 4);
      sl->y = group->y;
      std::weak_ptr<display::Node> ws = sl;
      auto p = to(100, {{"alpha", 0}});
      p.on_complete = [ws](const auto&) {
        if (auto a = ws.lock()) a->remove_self();
      };
      add_transition("eel_slash" + idx(++serial_), sl, p);
    }
    for (auto& ch : group->children()) ch->fields["wag"] = false;
    cancel_transition("eel_tail_transition" + idx(n));
    flash_effect();
    combo = 1;
    return;
  }
  auto sl = display::new_image(group.get(), std::string(kRecycle) + "slash.png", 141, 133);
  sl->blend = display::BlendMode::Add;
  sl->rotation = static_cast<float>(random_int(1, 360));
  sl->alpha = 0.5f;
  sl->xScale = sl->yScale = 0.001f;
  add_transition("slash_grow" + idx(n), sl, to(100, {{"xScale", 1}, {"yScale", 1}}));
  const FishType& t = fish_type(type);
  if (auto ft = particles::find_type("FishCut")) {
    ft->set_property("images", nlohmann::json::array({std::string(kFolder) + "fn_fish" + idx(type) + "_particle.png"}));
    ft->settings.imageWidth = t.particle_w;
    ft->settings.imageHeight = t.particle_h;
    ft->settings.emissionRadius = 30 * s;
  }
  const std::string em_name = "FishCutEmitter" + idx(n);
  if (auto em = particles::create_emitter(em_name, group->x, group->y, 0, false, false)) {
    (*layers)["particles_layer"]->insert(em);
    em->attach("FishCut", 40, 80);
    em->start();
    add_timer("cut_emitter" + idx(n), 900, [em_name](platform::anim::TimerEvent&) { particles::delete_emitter(em_name); });
  }
  for (auto& ch : group->children()) {
    if (ch->name == group->name + "_sprite") ch->isVisible = false;
    if (ch->name == group->name + "_head" || ch->name == group->name + "_tail") ch->isVisible = true;
  }
  if (timers->count("combo_window")) {
    cancel_timer("combo_window");
    ++combo;
  }
  add_timer("combo_window", 1000, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->combo = 1;
  });
  auto* u = ui ? ui() : nullptr;
  if (combo > 1 && u)
    u->set_score_text(std::nullopt, {{"text", std::to_string(combo) + text("mng_combo")}, {"x", group->x},
                                     {"y", group->y + 15}, {"size", 12}, {"fade", 125}, {"distance", 15},
                                     {"play_delay", 250}});
  score += 5 * combo;
  if (u)
    u->set_score_text(score, {{"inc_score", 5 * combo}, {"x", group->x}, {"y", group->y}, {"size", 16}, {"fade", 125},
                              {"distance", 15}, {"play_delay", 250}});
  if (speed_factor < 6.95) speed_factor += 0.05;
}

void FishNinja::flash_effect() {
  const Screen s = screen();
  auto it = items->find("flash");
  NodePtr flash = it == items->end() ? nullptr : it->second;
  if (!flash) {
    flash = display::new_rect((*layers)["effects"].get(), s.cx, s.cy, s.W, 360);
    flash->name = "shock_flash";
    flash->blend = display::BlendMode::Add;
    flash->alpha = 0;
    (*items)["flash"] = flash;
  }
  cancel_timer("shock");
  back_key = false;
  auto* u = ui ? ui() : nullptr;
  if (u) u->disable_pause(true);
  if (!paused) pause_callback();
  auto step = std::make_shared<int>(0);
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  // The shock's timer is made after the pause, so the pause does not hold it.
  platform::anim::TimerHandle h = platform::anim::timers().perform_with_delay(
      700.0 / 9,
      [w, step](platform::anim::TimerEvent&) {
        auto g = w.lock();
        if (!g) return;
        const int k = ++*step;
        auto f = (*g->items)["flash"];
        if (k <= 8) f->alpha = k % 2 == 1 ? 1.f : 0.f;
        if (k == 2) sound("ninja_wrong");
        if (k == 9) {
          g->back_key = true;
          auto* u2 = g->ui ? g->ui() : nullptr;
          if (u2) u2->disable_pause(false);
          if (g->paused) g->pause_callback();
          if (u2) u2->decrease_lives(g->lives);
          --g->lives;
          if (g->lives < 1) g->death_callback();
        }
      },
      9);
  (*timers)["shock"] = h;
}

void FishNinja::frame() {
  if (paused) return;
  const Screen s = screen();
  for (auto& c : (*groups)["cloud_layer"]->children()) {
    c->x -= static_cast<float>(c->fields.value("step", 0.07) * step_factor() * 60);
    if (c->x < s.L - 100 - c->width() / 2) c->x = s.R + random_int(100, 300);
  }
}

void FishNinja::pause_callback() {
  paused = !paused;
  if (paused) {
    physics::world().pause();
    particles::freeze();
  } else {
    physics::world().start();
    particles::wake();
  }
  stroke_on_ = !paused;
  // The shock's own steps are not the game's: they run through the pause.
  auto shock = timers->find("shock");
  std::optional<platform::anim::TimerHandle> held;
  if (shock != timers->end()) held = shock->second, timers->erase(shock);
  pause(paused);
  if (held) (*timers)["shock"] = *held;
}

void FishNinja::death_callback(const nlohmann::json&) {
  over = true;
  cancel_timer("spawn_timer");
  stroke_on_ = false;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  arcade_parts::show_over(*this, 1000, ui);
}

void FishNinja::continue_callback() {
  over = false;
  lives = 1;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(false);
  stroke_on_ = true;
  spawn_fish();
}

void FishNinja::teardown() {
  platform::input::bus().remove(frame_listener_);
  frame_listener_ = 0;
}

std::shared_ptr<FishNinja> new_fish_ninja_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<FishNinja>("minigame_fish_ninja", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<FishNinja>(
      "minigame_fish_ninja", new_fish_ninja_minigame,
      [](minigame_scene_template::Game& hooks, const std::shared_ptr<FishNinja>& game) {
        std::weak_ptr<FishNinja> w = game;
        hooks.back_key_allowed = [w] {
          auto g = w.lock();
          return g && g->back_key;
        };
      });
}

}  // namespace minigame_fish_ninja
