// The dentist's five tools: each lifts itself, works its particles while the
// game says it cleans, and travels home when let go (the toothbrush and the
// pick are carried back by the cup).
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_dentist.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"

namespace spa_dentist {

namespace pd = platform::display;
namespace lp = lib_particles;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

namespace {

// Multiply blending darkens whatever lies beneath the picture. The x and y are offsets from the
// tool's origin, and the factories put shadows in a layer of their own, so lifting the tool's
// moving part leaves them where they are.
NodePtr shadow(Node* parent, float w, float h, float x, float y) {
  auto s = image(parent, std::string(kDir) + "tool_shadow_multiply.png", w, h);
  s->blend = pd::BlendMode::Multiply;
  s->x = x;
  s->y = y;
  return s;
}

// A marker of radius 1 with alpha 0: it is never seen, but its coordinates still count. It has to
// be a child of the part that moves, so that lift and rotation carry it along and action_point()
// can read where the working end is now.
NodePtr action_circle(Node* parent, float x, float y, const std::string& kind) {
  auto c = pd::new_circle(parent, x, y, 1);
  c->alpha = 0;
  c->name = "action_point_" + kind;
  return c;
}

// Records the resting place twice, because dragging changes x and y while settle_home restores
// them from orig_x and orig_y. The kind also goes into fields, for code that holds the tool as a
// plain display object.
template <class T>
std::shared_ptr<T> base(ToolParams& p, const char* kind, const char* disease) {
  auto t = std::make_shared<T>();
  t->name = kind;
  t->tool_kind = kind;
  t->disease = disease;
  t->fields["tool_kind"] = kind;
  t->x = t->orig_x = p.x;
  t->y = t->orig_y = p.y;
  if (p.group) p.group->insert(t);
  // The factories take their params by value, so this clears only their own copy. The
  // particles_group in it stays set and is still used after this call.
  p.group = nullptr;
  return t;
}

// Gives null when the object has no groups table. The lifts here dereference the result at once,
// so the factory must have added the group before any pick-up.
NodePtr group_of(DisplayObject& o, const char* key) { return o.groups ? (*o.groups)[key] : nullptr; }

// The squash and spring of a part landing at home.
void settle(DisplayObject& owner, const std::string& name, const NodePtr& part, bool turned, const char* sound,
            std::function<void()> done) {
  // Three tweens follow each other under one name: 150 ms to the origin, a 50 ms squash and a 500
  // ms elastic return, so done runs about 700 ms after the start. Each stage locks the owner
  // again; if it is gone the chain ends there and done is not called.
  auto weak = weak_of(owner);
  owner.add_transition(name, part, tween(150, {{"x", 0}, {"y", 0}}, "", [weak, part, name, turned, sound, done] {
                         auto s = weak.lock();
                         if (!s) return;
                         if (sound) play(sound);
                         // A part lying on its side has its axes roughly swapped against the
                         // screen, so the squash is swapped with them: the scratcher at -70
                         // shrinks to 0.9 along its own x, an upright bottle along its y. Both
                         // then look flattened against the counter.
                         const double sx = turned ? 0.9 : 1.05, sy = turned ? 1.05 : 0.9;
                         s->add_transition(name, part, tween(50, {{"xScale", sx}, {"yScale", sy}}, "outSine", [weak, part, name, done] {
                                             if (auto s2 = weak.lock())
                                               s2->add_transition(name, part, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic", done));
                                           }));
                       }));
}

// Keeps the 150, 50 and 500 ms steps of settle, so that shadow and part squash together. The first
// step also brings back the scale and alpha that shrink_shadow took down to 0.25 and 0.
void settle_shadow(DisplayObject& owner, const std::string& name, const NodePtr& sh) {
  auto weak = weak_of(owner);
  owner.add_transition(name, sh, tween(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, "", [weak, sh, name] {
                         if (auto s = weak.lock())
                           s->add_transition(name, sh, tween(50, {{"xScale", 1.05}, {"yScale", 0.9}}, "outSine", [weak, sh, name] {
                                               if (auto s2 = weak.lock())
                                                 s2->add_transition(name, sh, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                             }));
                       }));
}

// The name has to be the shadow's key in items, since the arrival step addresses each shadow by
// that key.
void shrink_shadow(DisplayObject& owner, const std::string& name, const NodePtr& sh) {
  owner.add_transition(name, sh, tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
}

}  // namespace

// Falls back to the tool's own origin when the marker is absent, null or outside the display tree,
// so the caller gets a point in content units either way. The marker's x and y are in its parent's
// space, which is why the parent does the conversion.
pd::Vec2 DentistTool::action_point() const {
  auto it = items->find("action_point");
  if (it == items->end() || !it->second || !it->second->parent()) return local_to_content(0, 0);
  return it->second->parent()->local_to_content(it->second->x, it->second->y);
}

// Mended: lifted by fixed offsets from the touch, a tool taken by its far end
// worked a whole tool's length from the finger; every lift brings its grip under it.
pd::Vec2 DentistTool::hold(const Node& part, float x, float y, float rotation) const {
  // The lift sets x and y in the space of the part's parent, so the touch is converted there
  // first; without a parent the content coordinates are used as they are. The rotation to pass is
  // the one the part has when the lift ends, since turning the part moves the grip.
  const auto l = part.parent() ? part.parent()->content_to_local(x, y) : pd::Vec2{x, y};
  return spa_common::held_at(l, rotation, grip);
}

// With no lift to wait for, the callback runs before this returns. The overriding lifts run it
// from a transition instead, so callers must cope with both.
void DentistTool::on_pick_up(float, float, std::function<void()> callback) {
  if (callback) callback();
}

// Home again: back into the tools layer at the resting place, where the moving part settles.
void DentistTool::settle_home(const NodePtr& home, const NodePtr& moving, bool turned, const char* sound) {
  // The insertion comes before x and y are set, because orig_x and orig_y belong to the home
  // layer's space. With a null home the tool stays under its present parent and takes the same
  // numbers there.
  if (home) home->insert(shared_from_this());
  x = orig_x;
  y = orig_y;
  auto weak = weak_of(*this);
  // The parking flag stays up until the last spring has ended, 150 + 50 + 500 = 700 ms after
  // arrival, and not just until the tool is back in its place.
  settle(*this, "park_settle", moving, turned, sound, [weak] {
    if (auto s = weak.lock()) s->set_parking(false);
  });
}

// --- mouthwash ------------------------------------------------------------------------

namespace {
// Also the base of the whitener and the scratcher, which reuse travel and replace the start, the
// lift and the parking. A lift moves an inner part, while travel moves the object itself; getting
// home therefore means undoing both, travel for the object and settle for the part.
class Mouthwash : public DentistTool {
 public:
  bool squeezing = false;
  void on_pick_up(float x, float y, std::function<void()> cb) override {
    cancel_transition("pick_up");
    cancel_transition("shadow");
    auto g = group_of(*this, "tool");
    const auto to = hold(*g, x, y, 0);
    add_transition("pick_up", g, tween(150, {{"x", to.x}, {"y", to.y}}, "outSine", cb));
    shrink_shadow(*this, "shadow", (*items)["shadow"]);
    // The spray starts with the touch, without waiting for the 150 ms lift; cb reports the end of
    // that lift.
    start(true);
  }
  void start(bool flag, bool = false) override {
    if (flag) {
      ++work_starts;
      lp::spray_particles({.play = true});
    } else {
      lp::spray_particles({.stop = true});
    }
    squeeze(flag);
  }
  void squeeze(bool flag) {
    // The flag is set before anything else because a running cycle reads it between its halves.
    // The cancel then drops the half in progress, and on release the bottle returns to 1 from
    // whatever yScale it had reached.
    squeezing = flag;
    auto g = group_of(*this, "tool");
    cancel_transition("squeeze");
    if (!flag) {
      add_transition("squeeze", g, tween(150, {{"yScale", 1}}, "inSine"));
      return;
    }
    step();
  }
  void step() {
    // One cycle is 200 ms down to 0.97, the sound, 200 ms back to 1 and a call to this method
    // again, so the sound repeats about every 400 ms. The flag is tested here and at the bottom of
    // the stroke, which ends the loop after a stop.
    if (!squeezing) return;
    auto g = group_of(*this, "tool");
    auto weak = weak_of(*this);
    add_transition("squeeze", g, tween(200, {{"yScale", 0.97}}, "inSine", [weak, g] {
                     auto s = std::static_pointer_cast<Mouthwash>(weak.lock());
                     if (!s || !s->squeezing) return;
                     play("spa_mint_spray");
                     s->add_transition("squeeze", g, tween(200, {{"yScale", 1}}, "outSine", [weak] {
                                         if (auto s2 = std::static_pointer_cast<Mouthwash>(weak.lock())) s2->step();
                                       }));
                   }));
  }
  void park(const NodePtr& home) override {
    start(false);
    travel(home, "outSine", group_of(*this, "tool"), false, "spa_mint_spray_park");
  }
  // One content unit a millisecond back to the resting place.
  void travel(const NodePtr& home, const char* ease, const NodePtr& moving, bool turned, const char* sound) {
    // Both ends are taken to content space before measuring, as the tool and its home can sit
    // under different parents. A tool at (300, 200) with its home at (60, 20) gives hypot(240,
    // 180) = 300 and so a 300 ms trip. The target is then put in the present parent's space,
    // because the tool changes parent only on arrival.
    auto p = parent() ? parent()->local_to_content(x, y) : pd::Vec2{x, y};
    auto h = home ? home->local_to_content(orig_x, orig_y) : pd::Vec2{orig_x, orig_y};
    const double t = std::hypot(p.x - h.x, p.y - h.y);
    auto target = parent() ? parent()->content_to_local(h.x, h.y) : h;
    auto weak = weak_of(*this);
    // Held weakly so that a trip under way does not keep the layer alive. If it is gone on
    // arrival, settle_home gets null and leaves the tool where it is parented.
    std::weak_ptr<Node> wh = home;
    auto arrive = [weak, wh, moving, turned, sound] {
      auto s = std::static_pointer_cast<DentistTool>(weak.lock());
      if (!s) return;
      // A lift still running would pull the part away from the origin while the settling moves it
      // there.
      s->cancel_transition("pick_up");
      s->settle_home(wh.lock(), moving, turned, sound);
      for (auto& [k, n] : *s->items)
        // Under the name of its pick-up shrink, which it replaces: a tool let go
        // where it rests arrives before that shrink ends.
        if (k.rfind("shadow", 0) == 0) settle_shadow(*s, k, n);
    };
    // Nothing to cover: arrival runs at once, before park returns, and no zero-length tween is
    // started.
    if (t <= 0) {
      arrive();
      return;
    }
    add_transition("park", shared_from_this(), tween(t, {{"x", target.x}, {"y", target.y}}, ease, arrive));
  }
};
}  // namespace

ToolPtr new_dentist_mouthwash(ToolParams p) {
  auto t = base<Mouthwash>(p, "mouthwash", "bad_breath");
  t->grip = {-12, -98};  // the bottle's shoulder under the pump
  t->pick_up_sound_id = "spa_mint_spray_pickup";
  (*t->items)["shadow"] = shadow(t->add_layer("shadow").get(), 60, 24, 0, -5);
  t->add_layer("back");
  auto g = t->add_group("tool", "back");
  // Kept: 101 wide, not 73, as our own mouth_wash.png draws it: its nozzle reaches the spray's action point.
  (*t->items)["bottle"] = image(g.get(), std::string(kDir) + "mouth_wash.png", 101, 141, 64.5f / 101, 1);
  (*t->items)["action_point"] = action_circle(g.get(), -60, -122, "mouthwash");
  // This call hands over the position and the groups; the later ones in start carry a play or stop
  // flag alone, so they depend on it having been made.
  lp::spray_particles({.x = -20, .y = -122, .group = g, .particles_group = p.particles_group});
  // The emitter is reached through a free function and not stored in the tool, so its removal is
  // tied to the tool's destruction here.
  lib_object::extend_on_destroy(*t, [](DisplayObject&) { lp::spray_particles({.destroy = true}); });
  return t;
}

// --- toothbrush and tooth pick -----------------------------------------------------------

namespace {
// The object itself is not sent home from here: on_park only brings the inner group back to zero,
// so that the tool stands straight again once it has been carried to its cup.
class CupTool : public DentistTool {
 public:
  void on_pick_up(float x, float y, std::function<void()> cb) override {
    cancel_transition("pick_up");
    auto g = group_of(*this, "tool");
    // The tool should end at -70 on the screen. The pick may stand turned in its cup, so its own
    // rotation is taken off: at 10 the group turns to -80, and 10 - 80 = -70. The brush takes -70
    // as it is.
    const float r = -70 - (tool_kind == "picker" ? rotation : 0);
    const auto to = hold(*g, x, y, r);
    auto weak = weak_of(*this);
    // The first 50 ms raise the group to y = -30 and only then does it swing. The callback runs
    // between the two stages, not after the swing, so the tool can be reported ready while it
    // still turns. Both stages share a name, so one cancel catches either.
    add_transition("pick_up", g, tween(50, {{"y", -30}}, "", [weak, g, cb, to, r] {
                     auto s = weak.lock();
                     if (!s) return;
                     if (cb) cb();
                     s->add_transition("pick_up", g, tween(250, {{"x", to.x}, {"y", to.y}, {"rotation", r}}, "outSine"));
                   }));
  }
  void on_park() override {
    auto g = group_of(*this, "tool");
    // Uses the lift's name, so a quick release replaces a lift still in progress and turns back
    // from the pose reached so far.
    add_transition("pick_up", g, tween(250, {{"x", 0}, {"y", 0}, {"rotation", 0}}, "outSine"));
  }
};

class Toothbrush : public CupTool {
 public:
  // The bubbles follow the cleaning flag and not the pick-up: unlike the mouthwash, lifting this
  // tool starts no particles.
  bool has_on_cleaning() const override { return true; }
  void on_cleaning(bool flag) override { start(flag); }
  void start(bool flag, bool = false) override {
    if (flag) ++work_starts;
    lp::bubble_particles({.play = flag, .stop = !flag});
  }
};
}  // namespace

ToolPtr new_dentist_toothbrush(ToolParams p) {
  auto t = base<Toothbrush>(p, "toothbrush", "dirt");
  t->cup_tool = true;
  t->grip = {0, -74};  // the handle just below the head
  t->fields["park_sound_id"] = "spa_brush_chisel_park";
  t->add_layer("back");
  auto g = t->add_group("tool", "back");
  (*t->items)["brush"] = image(g.get(), std::string(kDir) + "tool_brush.png", 41, 130, 0.5f, 1);
  (*t->items)["action_point"] = action_circle(g.get(), -10, -110, "toothbrush");
  lp::particle_params b{.x = -10, .y = -110, .group = g, .particles_group = p.particles_group};
  b.sound = "spa_tooth_brush";
  lp::bubble_particles(b);
  lib_object::extend_on_destroy(*t, [](DisplayObject&) { lp::bubble_particles({.destroy = true}); });
  return t;
}

ToolPtr new_dentist_picker(ToolParams p) {
  // The plain CupTool is enough here: the pick has no particles, so it needs neither a start of
  // its own nor a hook on destruction.
  auto t = base<CupTool>(p, "picker", "stain");
  t->cup_tool = true;
  t->grip = {0, -88};  // the steel shaft below the hook
  t->fields["park_sound_id"] = "spa_brush_chisel_park";
  t->add_layer("back");
  auto g = t->add_group("tool", "back");
  (*t->items)["pick"] = image(g.get(), std::string(kDir) + "tool_pick.png", 30, 128, 0.5f, 1);
  (*t->items)["action_point"] = action_circle(g.get(), -10, -123, "picker");
  return t;
}

// --- whitener ------------------------------------------------------------------------------

namespace {
// The unlit and the lit lamp are two groups in one layer, and the lift and the settling move that
// layer, so both pictures stay together whichever is visible. The channel holds the looping sound
// for as long as this tool has to end it.
class Whitener : public Mouthwash {
 public:
  std::optional<int> channel;
  bool is_on = false;
  bool has_on_cleaning() const override { return true; }
  void on_cleaning(bool flag) override { start(flag); }
  void start(bool flag, bool clear = false) override {
    if (flag) {
      // The empty call only fetches the emitter. Repeated start(true) calls thus neither restart
      // an active emitter nor count again in work_starts; a null emitter is treated like an idle
      // one.
      auto e = lp::whitener_particles({});
      if (!e || !e->is_active()) {
        ++work_starts;
        lp::whitener_particles({.play = true});
      }
    } else {
      lp::whitener_particles({.stop = true, .clear = clear});
    }
  }
  void wave(bool on) {
    auto shine = (*items)["shine"];
    if (!on) {
      shine->set_effect("");
      return;
    }
    shine->set_effect("filter.custom.flag_shader_h");
    shine->set_effect_input("amount", {0.015f, 0, 0, 0});
    shine->set_effect_input("intensity", {50, 0, 0, 0});
    shine->set_effect_input("speed", {50, 0, 0, 0});
    shine->set_effect_input("offset", {0, 0, 0, 0});
  }
  // The instant form only flips visibility and shader. Otherwise, switching on keeps the unlit
  // lamp visible while it turns to 60 in 100 ms, shows the lit one, grows its shine from 0.25 to 1
  // in another 100 ms and only then starts sound and shader. Switching off swaps the pictures at
  // once and turns the unlit lamp back to 0.
  void turn_on(bool on, bool instant = false) {
    is_on = on;
    auto off = group_of(*this, "tool_off"), lit = group_of(*this, "tool_on");
    if (instant) {
      off->isVisible = !on;
      lit->isVisible = on;
      wave(on);
      return;
    }
    // Cancelled before the sound is faded, so a half-finished switch-on cannot start the loop
    // afterwards.
    cancel_transition("turn_on");
    if (channel) {
      platform::audio::fade_out(*channel, 200);
      channel.reset();
    }
    if (!on) {
      off->isVisible = true;
      lit->isVisible = false;
      wave(false);
    }
    auto weak = weak_of(*this);
    add_transition("turn_on", off, tween(100, {{"rotation", on ? 60 : 0}}, "inSine", [weak, on] {
                     auto s = std::static_pointer_cast<Whitener>(weak.lock());
                     if (!s) return;
                     auto off2 = group_of(*s, "tool_off"), lit2 = group_of(*s, "tool_on");
                     off2->isVisible = !on;
                     lit2->isVisible = on;
                     if (!on) return;
                     auto shine = (*s->items)["shine"];
                     shine->xScale = shine->yScale = 0.25f;
                     s->add_transition("turn_on", shine, tween(100, {{"xScale", 1}, {"yScale", 1}}, "inSine", [weak] {
                                         auto s2 = std::static_pointer_cast<Whitener>(weak.lock());
                                         if (!s2 || !s2->is_on) return;
                                         // Without this test a second loop would overwrite the
                                         // only handle to the first, which could then no longer be
                                         // stopped.
                                         if (!s2->channel) s2->channel = play("spa_whitener", {.loops = -1});
                                         s2->wave(true);
                                       }));
                   }));
  }
  void on_pick_up(float x, float y, std::function<void()> cb) override {
    cancel_transition("pick_up");
    cancel_transition("shadow");
    // The lamp lights with the pick-up, but its particles wait for start.
    turn_on(true);
    auto l = (*layers)["tool"];
    const auto to = hold(*l, x, y, 0);
    add_transition("pick_up", l, tween(150, {{"x", to.x}, {"y", to.y}}, "outSine", cb));
    shrink_shadow(*this, "shadow", (*items)["shadow"]);
  }
  void park(const NodePtr& home) override {
    start(false, true);
    turn_on(false);
    // The layer settles under "park_settle" while the lamp turns back under "turn_on", on a
    // different node, so neither cuts the other short.
    travel(home, "outSine", (*layers)["tool"], false, "spa_tools_park");
  }
};
}  // namespace

ToolPtr new_dentist_whitener(ToolParams p) {
  auto t = base<Whitener>(p, "whitener", "yellow");
  t->grip = {-2, -36};  // the arm below the lamp
  (*t->items)["shadow"] = shadow(t->add_layer("shadow").get(), 60, 24, -3, 22);
  t->add_layer("tool");
  auto lit = t->add_group("tool_on", "tool");
  auto shine = image(lit.get(), std::string(kDir) + "whitener_shine_overlay.png", 102, 83);
  shine->x = -20;
  shine->y = -50;
  shine->blend = pd::BlendMode::Add;
  (*t->items)["shine"] = shine;
  // Kept: 136 high, not 83, as our own whitener_on.png draws it: lit, its head tilts up to the action point.
  (*t->items)["lamp_on"] = image(lit.get(), std::string(kDir) + "whitener_on.png", 102, 136, 0.5f, 94.f / 136);
  (*t->items)["action_point"] = action_circle(lit.get(), -20, -70, "whitener");
  lp::whitener_particles({.x = -20, .y = -70, .group = lit, .particles_group = p.particles_group});
  auto off = t->add_group("tool_off", "tool");
  (*t->items)["lamp_off"] = image(off.get(), std::string(kDir) + "whitener_off.png", 102, 83);
  // Needs both groups and the shine, so it can only come after they are built.
  t->turn_on(false, true);
  // A tool destroyed while lit has no later turn_on to end its loop, so the sound is stopped here.
  // The cast holds because the hook sits on an object made by base<Whitener>.
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) {
    auto& w = static_cast<Whitener&>(o);
    if (w.channel) platform::audio::stop(*w.channel);
    w.channel.reset();
    lp::whitener_particles({.destroy = true});
  });
  return t;
}

// --- tongue scratcher ------------------------------------------------------------------------

namespace {
// Rests lying at -70 and is held at -30, with two shadows in a layer that slides along under it.
// Going home therefore has to restore the object, its group and the shadow layer.
class Scratcher : public Mouthwash {
 public:
  bool has_on_cleaning() const override { return true; }
  void on_cleaning(bool flag) override { start(flag); }
  void start(bool flag, bool clear = false) override {
    if (flag) {
      ++work_starts;
      lp::scratcher_particles({.play = true});
    } else {
      lp::scratcher_particles({.stop = true, .clear = clear});
    }
  }
  // The shadow layer's pick-up slide; cut short, it is put straight back.
  void cancel_slide() {
    // Only a slide still listed as running is reset here; park deals with one that has already
    // ended.
    if (transitions && transitions->count("shadow")) {
      cancel_transition("shadow");
      auto l = (*layers)["shadow"];
      l->x = 0;
      l->xScale = 1;
    }
  }
  void on_pick_up(float x, float y, std::function<void()> cb) override {
    cancel_transition("pick_up");
    cancel_slide();
    cancel_transition("shadow_1");
    cancel_transition("shadow_2");
    auto g = group_of(*this, "tool");
    const auto to = hold(*g, x, y, -30);
    add_transition("pick_up", g, tween(150, {{"x", to.x}, {"y", to.y}, {"rotation", -30}}, "outSine", cb));
    add_transition("shadow", (*layers)["shadow"], tween(150, {{"x", to.x}, {"xScale", 0.7}}, "outSine"));
    shrink_shadow(*this, "shadow_1", (*items)["shadow_1"]);
    shrink_shadow(*this, "shadow_2", (*items)["shadow_2"]);
  }
  void park(const NodePtr& home) override {
    start(false, true);
    cancel_slide();
    // A slide that ran to its end left the shadows where the tool was held; they
    // come back under it on the way home (under the slide's name, so a pick-up
    // that cuts this short puts the layer straight back as well).
    if (auto sl = (*layers)["shadow"]; sl->x != 0 || sl->xScale != 1)
      add_transition("shadow", sl, tween(150, {{"x", 0}, {"xScale", 1}}, ""));
    // The same distance travel will measure, needed here because the turn is timed by it: over 300
    // units the trip takes 300 ms and the turn 150, so the scratcher lies flat before arrival
    // cancels "pick_up". It turns at y = -30, and settling covers the rest down to 0.
    auto p = parent() ? parent()->local_to_content(x, y) : pd::Vec2{x, y};
    auto h = home ? home->local_to_content(orig_x, orig_y) : pd::Vec2{orig_x, orig_y};
    const double t = std::hypot(p.x - h.x, p.y - h.y);
    auto g = group_of(*this, "tool");
    if (t > 0) {
      add_transition("pick_up", g, tween(t / 2, {{"rotation", -70}, {"x", 0}, {"y", -30}}, ""));
    } else {
      // Mended: let go where it rests, the turn back was cut with the lift on arriving, and the
      // scratcher lay on the counter still turned as it was held.
      cancel_transition("pick_up");
      g->rotation = -70;
      g->x = 0;
      g->y = -30;
    }
    travel(home, "", g, true, "spa_tools_park");
  }
};
}  // namespace

ToolPtr new_tongue_scratcher(ToolParams p) {
  auto t = base<Scratcher>(p, "scratcher", "tongue_spots");
  t->grip = {0, -8};  // the handle below the loop
  auto sl = t->add_layer("shadow");
  (*t->items)["shadow_1"] = shadow(sl.get(), 25, 10, -50, 1);
  (*t->items)["shadow_2"] = shadow(sl.get(), 35, 15, 43, 24);
  t->add_layer("back");
  auto g = t->add_group("tool", "back");
  // Must match the angle park turns back to, or the scratcher would lie differently after its
  // first use.
  g->rotation = -70;
  (*t->items)["scraper"] = image(g.get(), std::string(kDir) + "tool_tongue.png", 44, 121);
  (*t->items)["action_point"] = action_circle(g.get(), 0, -50, "scratcher");
  lp::particle_params sc{.x = 0, .y = -50, .group = g, .particles_group = p.particles_group};
  sc.sound = "spa_tongue_scratcher";
  lp::scratcher_particles(sc);
  lib_object::extend_on_destroy(*t, [](DisplayObject&) { lp::scratcher_particles({.destroy = true}); });
  return t;
}

}  // namespace spa_dentist
