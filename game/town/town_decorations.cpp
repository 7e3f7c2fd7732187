/*
 * Animates a few town places while they are on show, through installers looked up by id in
 * place_decorations. An installer makes a small state object and stores it, by shared pointer, in
 * the place's on_show and on_hide callbacks, which start and stop the motion. The state points
 * back at its place weakly, since a strong pointer would form a cycle that frees neither. Frame
 * listener, timer and tween capture the raw state, so its destructor must cancel them.
 */
#include "game/town/town_decorations.hpp"

#include <memory>

#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/town/town_tween.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

const std::string kDecorDir = "images/zorarerar/objects/";
constexpr float kStripHeight = 74;

NodePtr find(const std::map<std::string, NodePtr>& m, const std::string& name) {
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

struct Hairdresser {
  std::weak_ptr<MapObject> obj;
  NodePtr strips[2];
  platform::input::ListenerId frame = 0;

  ~Hairdresser() { start(false); }

  // Without a spray part the strips stay null, and start() then adds no listener. The strips begin
  // at y 0 and 74, one strip height apart, so the second follows the first through the mask
  // without a gap.
  void post_create(MapObject& o) {
    auto spray = find(o.items, "spray");
    if (!spray) return;
    auto l = object_layer(o, "spray");
    auto g = pd::new_group(l.get());
    g->name = "paralax";
    g->x = spray->x + 1.5f;
    g->y = spray->y - 44.75f;
    utils::set_thumb_mask(g, kDecorDir + "hairdresser/world_color_mask");
    for (int i = 0; i < 2; ++i) {
      auto s = pd::new_image(g.get(), kDecorDir + "hairdresser/world_color_paralax.png", 50, kStripHeight);
      s->name = "paralax_" + std::to_string(i + 1);
      s->x = 3;
      s->y = i * kStripHeight;
      o.items[s->name] = s;
      strips[i] = s;
    }
    o.groups["paralax"] = g;
    g->to_back();
  }

  void enterFrame() {
    for (auto& s : strips)
      if (s) scroll_strip(*s);
  }

  // Removing the earlier listener first means a repeated start(true) leaves one running, not two
  // that would double the speed.
  void start(bool on) {
    if (frame) platform::input::bus().remove(frame);
    frame = 0;
    if (!on || !strips[0]) return;
    // Half a point a frame, not a time step: the strip is a slow shimmer.
    frame = platform::input::bus().add("enterFrame", [this](const Json&) {
      enterFrame();
      return false;
    });
  }

  void start_particles(bool on) {
    auto o = obj.lock();
    if (!o) return;
    if (!on) {
      lib_particles::zorarerar_hairsalon_particles({.stop = true});
      return;
    }
    lib_particles::zorarerar_hairsalon_particles({.play = true, .x = -42.f, .y = -124.f, .group = object_layer(*o, "front")});
  }
};

void hairdresser(const MapObjectPtr& o) {
  auto h = std::make_shared<Hairdresser>();
  h->obj = o;
  h->post_create(*o);
  o->on_show = [h] {
    h->start(true);
    h->start_particles(true);
  };
  o->on_hide = [h] {
    h->start(false);
    h->start_particles(false);
  };
  // The assignment below replaces any hook already set, so the earlier one is kept and run last.
  auto former = o->on_destroy_hook;
  o->on_destroy_hook = [h, former] {
    h->start(false);
    lib_particles::zorarerar_hairsalon_particles({.destroy = true});
    if (former) former();
  };
}

struct Sign {
  std::weak_ptr<MapObject> obj;
  platform::anim::TimerHandle arrow;

  ~Sign() { arrow.cancel(); }

  // Each firing flips the first arrow, gives the second the opposite state and arms the next 500
  // ms, so a full cycle takes a second.
  void blink(bool on) {
    arrow.cancel();
    if (!on) return;
    arrow = platform::anim::timers().perform_with_delay(500, [this](platform::anim::TimerEvent&) {
      if (auto o = obj.lock()) {
        auto a1 = find(o->items, "arrow_lght_1"), a2 = find(o->items, "arrow_lght_2");
        if (a1) {
          a1->isVisible = !a1->isVisible;
          if (a2) a2->isVisible = !a1->isVisible;
        }
      }
      blink(true);
    });
  }
};

void hairdresser_sign(const MapObjectPtr& o) {
  auto s = std::make_shared<Sign>();
  s->obj = o;
  o->on_show = [s] { s->blink(true); };
  o->on_hide = [s] { s->blink(false); };
}

struct Glow {
  std::weak_ptr<MapObject> obj;
  platform::anim::TransitionHandle pulse;

  ~Glow() { pulse.cancel(); }

  // The direction comes from the current alpha: a glow hidden at 0.3 rises to 1 when shown again,
  // one at 0.7 falls to 0. Completion calls back in here, which keeps the pulse going.
  void glow(bool on) {
    pulse.cancel();
    auto o = obj.lock();
    auto g = o ? find(o->items, "glow") : nullptr;
    if (!on || !g) return;
    const bool rise = g->alpha < 0.5f;
    auto p = tween(1250, "outSine", {{"alpha", rise ? 1.0 : 0.0}, {"xScale", rise ? 1.015 : 1.0},
                                    {"yScale", rise ? 1.015 : 1.0}});
    p.on_complete = [this](const std::shared_ptr<platform::anim::Animatable>&) { glow(true); };
    pulse = platform::anim::transitions().to(g, p);
  }
};

// No place of the circle's table uses the air-hockey layout yet: the glow shows once one does.
void air_hockey_table(const MapObjectPtr& o) {
  auto g = std::make_shared<Glow>();
  g->obj = o;
  o->on_show = [g] { g->glow(true); };
  o->on_hide = [g] { g->glow(false); };
}

}  // namespace

// From 0 and 74, after 148 frames the first strip is at -74 and jumps by 148 to 74, right below
// the second, now at 0.
void scroll_strip(pd::Node& strip) {
  strip.y -= 0.5f;
  if (strip.y <= -kStripHeight) strip.y += 2 * kStripHeight;
}

const std::map<std::string, Decoration>& place_decorations() {
  static const std::map<std::string, Decoration> table = {
      {"hairdresser", hairdresser}, {"hairdresser_sign", hairdresser_sign}, {"air_hockey_table", air_hockey_table}};
  return table;
}

}  // namespace home_zorarerar
