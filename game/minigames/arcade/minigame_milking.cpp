/*
 * Runs a milking game on three layers of pictures: a finger bound to a teat's touch area stretches
 * it by downward moves, and past a set stretch the teat lets one drop go. The drop falls by a
 * transition, and its landing raises the milk, adds to the score and, at the full mark, empties
 * the pot and counts it. Touches do nothing until the countdown started by build has run out.
 * Timers, transitions and listeners hold the game weakly, so a callback that fires after the game
 * is gone does nothing. Multitouch and the particle emitter are shared with the rest of the
 * program, so teardown gives both back.
 */
#include "game/minigames/arcade/minigame_milking.hpp"

#include <cmath>

#include "game/core/globals.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_milking {

namespace display = platform::display;
namespace particles = platform::particles;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using namespace minigame_parts;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_milking/";

// dx is measured from the screen's centre and top from its upper edge. w and h size the picture,
// while aw and ah size the larger area that takes the touches. front marks the teats drawn over
// the udder.
struct Teat {
  const char* image;
  float w, h, dx, top, aw, ah;
  bool front;
};
constexpr Teat kTeats[4] = {{"mlk_udder_back.png", 19, 56, -55, 73, 32, 110, false},
                            {"mlk_udder_front.png", 28, 84, -19, 56, 35, 120, true},
                            {"mlk_udder_back.png", 19, 56, 19, 78, 34, 101, false},
                            {"mlk_udder_front.png", 28, 84, 57, 55, 38, 117, true}};

// Returns the node with its default anchor. Callers that place a picture by its top or bottom edge
// set anchorY on the result, which then changes what y means.
NodePtr image(const NodePtr& parent, const std::string& file, float w, float h, float x, float y,
              const std::string& name = "") {
  auto img = display::new_image(parent.get(), std::string(kFolder) + file, w, h);
  img->x = x;
  img->y = y;
  if (!name.empty()) img->name = name;
  return img;
}

}  // namespace

void Milking::build() {
  const auto& m = display::stage().metrics();
  // T and B are the real screen edges in content coordinates. With an origin of -20 and a content
  // height of 320 they are -20 and 340.
  const float cx = m.contentWidth / 2, T = m.screenOriginY, B = m.contentHeight - m.screenOriginY;
  for (const char* l : {"back_group", "milk_group", "top_group", "ui_group"}) add_layer(l);
  auto back = (*layers)["back_group"], top = (*layers)["top_group"], uig = (*layers)["ui_group"];
  image(back, "mlk_bg.png", m.actualContentWidth, 360, cx, m.contentHeight / 2, "milking_background");
  const float baseline = B + 20;
  // The marks are 80 points apart, which is 50 landings of kRise (1.6) each. Changing either mark
  // or kRise changes how many drops fill a pot.
  empty_mark = baseline + 21;
  full_mark = baseline - 59;
  milk_level = empty_mark;
  image(back, "mlk_hay.png", m.actualContentWidth, 60, cx, B - 20);
  image(back, "mlk_shadow.png", 230, 30, cx, baseline - 10);
  auto tail = image(back, "mlk_tail.png", 30, 160, cx, T - 10, "mlk_tail");
  tail->anchorY = 0;
  (*items)["tail"] = tail;
  image(back, "mlk_leg.png", 110, 300, cx - 170, m.contentHeight / 2);
  image(back, "mlk_leg.png", 110, 300, cx + 170, m.contentHeight / 2)->xScale = -1;
  auto pot_back = image(back, "mlk_pot_back.png", 220, 150, cx, baseline);
  pot_back->anchorY = 1;
  auto milk = image(back, "mlk_milk.png", 205, 66, cx, milk_level, "milk_surface");
  milk->anchorY = 1;
  (*items)["milk_surface"] = milk;
  std::weak_ptr<Milking> w = std::static_pointer_cast<Milking>(shared_from_this());
  auto udder = image(top, "mlk_udder.png", 200, 90, cx, T + 30, "mlk_udder");
  for (int i = 0; i < 4; ++i) {
    const Teat& t = kTeats[i];
    auto teat = display::new_image(top.get(), std::string(kFolder) + t.image, t.w, t.h);
    teat->name = "udder_" + std::to_string(i + 1);
    teat->anchorY = 0;
    teat->x = cx + t.dx;
    teat->y = T + t.top;
    // Each back teat is added above what is already in the layer, so the udder is raised over it
    // again.
    if (!t.front) udder->to_front();
    (*items)[teat->name] = teat;
    auto area = display::new_rect(uig.get(), cx + t.dx, T + t.top - 30, t.aw, t.ah);
    area->name = teat->name + "_rect";
    area->anchorY = 0;
    // An alpha of 0 hides the area, and isHitTestable keeps it receiving touches all the same.
    area->alpha = 0;
    area->isHitTestable = true;
    area->fields["number"] = i + 1;
    (*items)[area->name] = area;
    // The area owns this listener, so a strong pointer to the area in here would keep it alive for
    // good.
    std::weak_ptr<display::Node> wa = area;
    area->add_touch_listener([w, wa](const display::TouchEvent& e) {
      auto g = w.lock();
      auto a = wa.lock();
      return g && a ? g->touch(a, e) : true;
    });
  }
  // The front teats lie over the udder.
  for (int i : {2, 4}) (*items)["udder_" + std::to_string(i)]->to_front();
  auto pot_front = image(top, "mlk_pot_front.png", 220, 150, cx, baseline);
  pot_front->anchorY = 1;
  initFillParticles();
  platform::input::set_multitouch(true);
  lib_object::SoundOptions amb;
  amb.loops = -1;
  play_sound("cow_amb", amb);
  add_timer("countdown_timer", 500, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->show_count_down();
  });
}

// Shows 3, 2 and 1 a second apart, re-arming the same timer each time. With the 500 ms wait in
// build, the teats go live and the time bar is set about 3.5 seconds after the start.
void Milking::show_count_down() {
  const auto& m = display::stage().metrics();
  destroy_item("countdown");
  std::weak_ptr<Milking> w = std::static_pointer_cast<Milking>(shared_from_this());
  if (countdown_ == 0) {
    teats_live = true;
    move_tail();
    if (auto* u = ui ? ui() : nullptr) u->set_progress_bar(kTime);
    return;
  }
  auto t = platform::bmfont::new_bitmap_text((*layers)["ui_group"].get(), std::to_string(countdown_),
                                             m.contentWidth / 2, m.contentHeight / 2, font(), 40);
  t->name = "countdown";
  t->tint = {0.35f, 0.18f, 0.12f, 1};  // dark on the light barn wall
  (*items)["countdown"] = t;
  sound("cow_count");
  --countdown_;
  add_timer("countdown_timer", 1000, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->show_count_down();
  });
}

// Swings the tail to -r and then to r, three seconds each way, and calls itself again with a new
// r. Both halves use one transition name, so cancelling "move_tail" stops the swing in either
// half.
void Milking::move_tail() {
  auto tail = (*items)["tail"];
  const double r = random_int(10, 50);
  platform::anim::TransitionParams a;
  a.time = 3000;
  a.easing = std::string("inOutSine");
  a.props = {{"rotation", -r}};
  std::weak_ptr<Milking> w = std::static_pointer_cast<Milking>(shared_from_this());
  a.on_complete = [w, r](const auto&) {
    auto g = w.lock();
    if (!g) return;
    platform::anim::TransitionParams b;
    b.time = 3000;
    b.easing = std::string("inOutSine");
    b.props = {{"rotation", r}};
    b.on_complete = [w](const auto&) {
      if (auto g2 = w.lock()) g2->move_tail();
    };
    g->add_transition("move_tail", (*g->items)["tail"], b);
  };
  add_transition("move_tail", tail, a);
}

bool Milking::touch(const NodePtr& area, const display::TouchEvent& e) {
  if (!teats_live) return true;
  auto teat = (*items)["udder_" + std::to_string(area->fields.value("number", 1))];
  // Focus is kept per touch id, so several fingers can each pull their own teat. A move or release
  // from a finger that did not begin on this area is ignored.
  const bool bound = platform::input::focus(e.id) == area;
  if (e.phase == "began") {
    platform::input::set_focus(area, e.id);
    area->fields["isFocus"] = true;
    area->fields["start_y"] = e.y;
    area->fields["is_thrown"] = false;
  } else if (bound && e.phase == "moved") {
    // A move counts only if it goes below the last counted point, so holding still or moving up
    // adds no stretch. Eight counted moves take the scale from 1 to 1.56, past 1.5, and the next
    // move of any direction throws the drop. The area stretches with the teat because its scale is
    // what is tested here and what places the drop.
    if (area->yScale < kSquirtScale && e.y > area->fields.value("start_y", 0.f)) {
      area->fields["start_y"] = e.y;
      area->yScale += kStretchStep;
      teat->yScale += kStretchStep;
    } else if (area->yScale >= kSquirtScale && !area->fields.value("is_thrown", false)) {
      throw_milk(area);
      // One pull gives one drop. The flag is cleared when the next touch begins.
      area->fields["is_thrown"] = true;
    }
  } else if (bound && (e.phase == "ended" || e.phase == "cancelled")) {
    // A cancelled touch is handled like a lifted finger, or the teat would stay stretched and the
    // focus stay bound.
    area->yScale = teat->yScale = 1;
    area->fields["isFocus"] = false;
    platform::input::set_focus(nullptr, e.id);
  }
  return true;
}

void Milking::throw_milk(const NodePtr& area) {
  const bool big = random_int(1, 2) == 1;
  const float dh = big ? 58.f : 36.f;
  auto drop = display::new_image((*layers)["milk_group"].get(), std::string(kFolder) + (big ? "mlk_drop_1.png" : "mlk_drop_2.png"),
                                 big ? 7.f : 8.f, dh);
  drop->name = "milk_drop";
  drop->anchorY = 0;
  drop->x = area->x;
  const float area_h = area->height();
  // Puts the top of the drop one point above the stretched lower end of the area, since the drop
  // is anchored at its top.
  drop->y = area->y + area_h * area->yScale - 1;
  (*items)["milk"] = drop;
  auto surface = (*items)["milk_surface"];
  // The surface picture is 66 high and anchored at its bottom, so 33 above its y is its middle.
  // The drop stops with a quarter of its length below that line: a 58-point drop has its top 43.5
  // above it and its end 14.5 below.
  const float middle = surface->y - 33;
  const float target = middle - 0.75f * dh;
  const double fall = 0.5 * (middle - area->y);
  sound("cow_squirt_" + std::to_string(random_int(1, 5)));
  platform::anim::TransitionParams p;
  // The fall takes half a millisecond per point, and the floor of 1 keeps the duration above zero.
  p.time = std::max(1.0, fall);
  p.props = {{"y", target}};
  std::weak_ptr<Milking> w = std::static_pointer_cast<Milking>(shared_from_this());
  std::weak_ptr<display::Node> wd = drop;
  p.on_complete = [w, wd](const auto&) {
    auto g = w.lock();
    auto d = wd.lock();
    if (g && d) g->landed(d);
  };
  // Several drops can fall at once, so each has a numbered transition. The name is stored on the
  // drop so that continue_callback can cancel it.
  const std::string name = "milk_transition_" + std::to_string(++drops_thrown);
  drop->fields["transition"] = name;
  add_transition(name, drop, p);
}

void Milking::landed(const NodePtr& drop) {
  const float x = drop->x, y = drop->y + drop->height() / 2;
  auto it = items->find("milk");
  // "milk" names the newest drop. An older drop that lands must not erase the entry of one still
  // falling.
  if (it != items->end() && it->second == drop) items->erase(it);
  drop->remove_self();
  // A drop that lands while the game is paused or over is removed without being counted.
  if (!running) return;
  fill_effect(x, y, (*layers)["back_group"], 0);
  // The rise still running is replaced by one to the new level. milk_level holds the goal and not
  // the picture's present y, so quick landings lose no height.
  cancel_transition("milk_increase");
  milk_level -= kRise;
  platform::anim::TransitionParams p;
  p.time = 175;
  p.easing = std::string("outSine");
  p.props = {{"y", milk_level}};
  add_transition("milk_increase", (*items)["milk_surface"], p);
  ++drop_count;
  if (auto* u = ui ? ui() : nullptr) u->set_score_text(drop_count, nullptr, 50);
  // The 0.01 absorbs the rounding error of fifty float subtractions, which could otherwise ask for
  // one more drop.
  if (milk_level <= full_mark + 0.01f) full_pot();
}

void Milking::full_pot() {
  // landed has just started a rise to the full mark. Left running, it would pull the surface back
  // up after the reset below.
  cancel_transition("milk_increase");
  sound("cow_moo_" + std::to_string(random_int(1, 3)));
  const auto& m = display::stage().metrics();
  if (auto* u = ui ? ui() : nullptr)
    u->set_score_text(std::nullopt, {{"inc_score", 1},
                                     {"x", m.contentWidth / 2},
                                     {"y", m.contentHeight - m.screenOriginY + 20 - 135},
                                     {"fade", 150},
                                     {"size", 24},
                                     {"distance", 25}});
  // Only the level goes back to empty. drop_count runs on through all pots, so the score shown
  // never falls.
  ++full_pots;
  milk_level = empty_mark;
  (*items)["milk_surface"]->y = empty_mark;
  const auto now = globals().now_seconds ? globals().now_seconds() : 0;
  lib_stats::set_game_data("cow_sleep", now, true);
}

void Milking::initFillParticles() {
  // The type may still be registered from an earlier game, so it is made once, while the emitter
  // is made for each game and deleted in teardown.
  if (!particles::find_type("Fill")) {
    particles::TypeSettings s;
    s.images = {std::string(kFolder) + "mlk_milk_drop.png"};
    s.imageWidth = s.imageHeight = 7;
    s.velocityStart = 50;
    s.velocityVariation = 25;
    s.directionVariation = 180;
    s.alphaStart = 1;
    s.fadeInSpeed = 1;
    s.fadeOutSpeed = -1;
    s.fadeOutDelay = 200;
    s.scaleStart = 0.1f;
    s.scaleVariation = 0.9f;
    s.scaleInSpeed = 0.9f;
    s.weight = 0.2f;
    s.emissionShape = particles::Shape::Point;
    s.killOutsideScreen = true;
    s.lifeTime = 250;
    s.rotationWithEmitter = true;
    particles::create_type("Fill", std::move(s));
  }
  auto em = particles::create_emitter("FillEmmiter", 0, 0, 0, false, false);
  if (em) {
    em->attach("Fill", 40, 100);
    // A platform stand-in: an emitter without a marker is unseen; its drops are its children, so it stays shown.
    em->isVisible = true;
  }
}

void Milking::fill_effect(float x, float y, const NodePtr& group, float rotation) {
  auto em = particles::find_emitter("FillEmmiter");
  // There is a single emitter, so a drop that lands during another's splash gets none of its own.
  // The landing itself still counts.
  if (!em || em->is_active() || particles::frozen()) return;
  if (auto type = particles::find_type("Fill")) type->settings.colorStart = {1, 1, 1, 1};
  em->rotation = rotation;
  group->insert(em);
  em->x = x;
  em->y = y;
  em->start();
}

void Milking::pause_callback() {
  // This is a toggle, so calls must come in pairs. After a death the end screen's hook pauses with
  // it, and continue_callback calls it again to set running back to true.
  paused = !paused;
  running = !paused;
  pause(paused);
}

void Milking::death_callback(const nlohmann::json&) {
  running = false;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  std::weak_ptr<Milking> w = std::static_pointer_cast<Milking>(shared_from_this());
  // The game pauses itself before the interface decides.
  arcade_parts::show_over(*this, 500, ui, [w] {
    if (auto g = w.lock()) g->pause_callback();
    particles::wake();
  });
}

void Milking::continue_callback() {
  time = kTime;
  if (auto* u = ui ? ui() : nullptr) {
    u->disable_pause(false);
    u->set_progress_bar(kTime);
  }
  pause_callback();
  // The drop left from before the end is taken away with its transition, so it does not land in
  // the continued round.
  auto it = items->find("milk");
  if (it != items->end() && it->second) {
    cancel_transition(it->second->fields.value("transition", ""));
    destroy_item("milk");
  }
}

void Milking::teardown() {
  platform::input::set_multitouch(false);
  particles::delete_emitter("FillEmmiter");
}

std::shared_ptr<Milking> new_milking_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<Milking>("minigame_milking", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<Milking>(
      "minigame_milking", new_milking_minigame,
      [](minigame_scene_template::Game& hooks, const std::shared_ptr<Milking>& game) {
        std::weak_ptr<Milking> w = game;
        // The scene gets the number of filled pots, not of drops, and 0 if the game no longer
        // exists.
        hooks.visit_count = [w] {
          auto g = w.lock();
          return g ? g->full_pots : 0;
        };
      });
}

}  // namespace minigame_milking
