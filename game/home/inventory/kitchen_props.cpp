/*
 * Builds the kitchen's touchable props: a sink whose tap can drip, two pots, a teapot, the tools
 * and the invisible touch band of a cupboard. Each builder sets up the object, files its pictures
 * under string keys in `items` and attaches touch handling; the methods later find the pictures by
 * those same keys. Touches start chains of transitions, timers and callbacks, and a flag such as
 * `is_fixing`, `enabled` or `is_steaming` holds off a second start until the chain's end resets
 * it. Particle emitters are looked up by name and made on first use. Callbacks hold the props
 * weakly and stop when the prop is gone.
 */
#include "game/home/inventory/kitchen_props.hpp"

#include "game/audio/sounds.hpp"
#include "game/display/ui_effects.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/state_env.hpp"
#include "game/kit/kit.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

#include <tuple>

namespace home_lib_inventory {

using kit::tween;

namespace {
namespace pd = platform::display;
constexpr const char* kDir = "images/home/kitchen/";

using kit::play;
// `target` is the picture touched and `item` the prop it belongs to: a pot sends "pot_1" with
// "pots", the teapot its own name for both.
void nosing(const std::string& target, const std::string& item) {
  platform::input::bus().dispatch("nosing", {{"target", target}, {"item", item}});
}
// Callers pass the parameters already stored in the prop's `options`, so clearing `group` here
// leaves no group pointer behind in them.
template <class T>
std::shared_ptr<T> place(std::shared_ptr<T> o, PropParams& p) {
  o->x = p.x;
  o->y = p.y;
  if (p.group) p.group->insert(o);
  p.group = nullptr;
  return o;
}
// With the anchor at the bottom edge, y = 0 means the picture stands on the prop's origin line;
// the pots' jump relies on this as their resting height.
NodePtr image(DisplayObject& o, const std::string& key, const std::string& file, float w, float h, float x = 0) {
  auto img = pd::new_image(&o, kDir + file, w, h);
  img->anchorY = 1;
  img->x = x;
  img->name = key;
  (*o.items)[key] = img;
  return img;
}
// Up by `height` and back, then `done`.
void hop(DisplayObject& owner, const std::string& name, const NodePtr& node, float height, double up, double down,
         std::function<void()> done) {
  std::weak_ptr<Node> wo = owner.shared_from_this();
  // The landing height is wherever the node is now, so a node caught in mid-air must be put back
  // to rest before a new hop.
  const float base = node->y;
  // Smaller y is higher: from base 0 with height 20 the node rises to -20, then falls back to 0.
  // Both halves use the same transition name, so cancelling that name stops the hop in either
  // half.
  owner.add_transition(name, node, tween(up, {{"y", base - height}}, "outQuart", [wo, name, node, base, down, done] {
                         auto o = std::dynamic_pointer_cast<DisplayObject>(wo.lock());
                         if (o) o->add_transition(name, node, tween(down, {{"y", base}}, "outBounce", done));
                       }));
}
}  // namespace

// --- sink -------------------------------------------------------------------------

namespace {
// drip() creates the emitter with the name "_kitchen" and then searches for this full name, so the
// two strings must change together.
constexpr const char* kDripEmitter = "KIT_E_WATERDRIP_kitchen";
}

std::shared_ptr<KitchenSink> new_kitchen_sink(FurnitureParams params, std::function<void()> fix_callback) {
  auto s = std::make_shared<KitchenSink>();
  init_furniture(*s, std::move(params));
  s->fix_callback = std::move(fix_callback);
  auto water = s->add_layer("water");
  // Index 0 is the bottom, so the drops are drawn behind the sink's other layers.
  s->insert(0, water);
  auto middle = (*s->layers)["middle"];
  for (auto [key, x, y] : {std::tuple{"wheel_1", 0.0f, -18.0f}, std::tuple{"wheel_2", 13.0f, -32.0f}}) {
    auto w = pd::new_image(middle.get(), std::string(kDir) + "kit_sink_valve.png", 18, 18);
    w->name = key;
    w->x = x;
    w->y = y;
    (*s->items)[key] = w;
  }
  // The sink itself stores the handler below; a strong pointer in it would keep the sink alive for
  // ever.
  std::weak_ptr<KitchenSink> weak = s;
  // A new variant lays its inside over the wheels: they come back on top.
  s->on_set = [weak] {
    auto k = weak.lock();
    if (!k) return;
    for (const char* key : {"wheel_1", "wheel_2"})
      if (auto w = k->item_of(key)) w->to_front();
  };
  s->listen_touch(s);
  lib_object::extend_on_destroy(*s, [](DisplayObject&) { init_waterdrip_particles({.destroy = true, .name = "_kitchen"}); });
  return s;
}

void KitchenSink::drip(bool flag) {
  auto e = platform::particles::find_emitter(kDripEmitter);
  if (!e) {
    init_waterdrip_particles({.name = "_kitchen"});
    e = platform::particles::find_emitter(kDripEmitter);
  }
  // Set before the emitter is tested, so touches still treat the tap as dripping, or as dry, when
  // no emitter could be made.
  is_dripping = flag;
  if (!e) return;
  // The position is set only when the emitter comes in from another parent; later calls just start
  // or stop it.
  if (e->parent() != (*layers)["water"].get()) {
    (*layers)["water"]->insert(e);
    e->x = -10;
    e->y = -80;
  }
  if (flag) e->start();
  else e->stop();
}

void KitchenSink::fix_dripping() {
  // Further touches during the turn end here, so rotation, sound and callback are not started
  // twice.
  if (!is_dripping || is_fixing) return;
  is_fixing = true;
  play("water_fix");
  auto w1 = item_of("wheel_1"), w2 = item_of("wheel_2");
  std::weak_ptr<KitchenSink> weak = std::static_pointer_cast<KitchenSink>(shared_from_this());
  // The turns are relative to the present angle, so a second fix carries on from the first: 0 to
  // -180, then to -360. Both wheels take equally long, and only wheel_1 carries the finishing
  // step.
  add_transition("wheel_2", w2, tween(kSinkFixMs, {{"rotation", w2->rotation - 180}}, "outSine"));
  add_transition("wheel_1", w1, tween(kSinkFixMs, {{"rotation", w1->rotation + 180}}, "outSine", [weak] {
                   auto s = weak.lock();
                   if (!s) return;
                   // The flag and the drip are cleared before the callback, so a callback that
                   // starts the tap dripping again is not undone.
                   s->is_fixing = false;
                   s->drip(false);
                   if (s->fix_callback) s->fix_callback();
                 }));
}

// Closed, a door touch opens it; open over a dripping tap, any touch turns
// the wheels (a touch while they turn changes nothing, yet searches the sink
// as any touch on the open sink does); open and dry, a door touch closes it.
// The body alone opens and closes nothing.
bool KitchenSink::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase != "began") return true;
  auto target = e.target.lock();
  auto part = std::dynamic_pointer_cast<FurniturePart>(target);
  if (opened && is_dripping) fix_dripping();
  else if (part) open(!opened, part);
  else return true;
  // `opened` is read afresh after open(), so the touch that opens the sink already counts as a
  // search and the one that closes it does not.
  if (opened)
    platform::input::bus().dispatch("nosing", {{"target", part ? part->name : name},
                                               {"item", fields.value("idx", name)},
                                               {"spawn_offset_y", variant().value("prize_spawn_offset_y", 0.0)}});
  if (options.callback) options.callback(shared_from_this(), variant().value("cb_params", Json()));
  return true;
}

// --- pots -------------------------------------------------------------------------

std::shared_ptr<KitchenPots> new_kitchen_pots(PropParams p) {
  auto o = std::make_shared<KitchenPots>();
  o->name = "pots";
  image(*o, "pot_1", "kit_pot_1.png", 32, 15, -14);
  image(*o, "pot_2", "kit_pot_2.png", 18, 15, 14);
  o->options = std::move(p);
  place(o, o->options);
  std::weak_ptr<KitchenPots> weak = o;
  for (const char* key : {"pot_1", "pot_2"}) {
    auto pot = (*o->items)[key];
    std::weak_ptr<Node> wp = pot;
    pot->add_touch_listener([weak, wp](const TouchEvent& e) {
      auto s = weak.lock();
      auto n = wp.lock();
      if (!s || !n || !s->enabled) return false;
      // The focus keeps this finger's later events coming to the pot even when it slides off, so
      // the release is seen here.
      if (e.phase == "began") {
        platform::input::set_focus(n, e.id);
      } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::input::set_focus(nullptr, e.id);
        // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
        if (e.phase == "cancelled") return true;
        // `jump_callback` waits for the second pot to land, while `callback` below runs at once on
        // release.
        s->jump(n, s->options.jump_callback);
        nosing(n->name, "pots");
        if (s->options.callback) s->options.callback();
      }
      return true;
    });
  }
  return o;
}

// The touched pot hops first and knocks the other one up. With pot_1 touched, it rises 20 in 150
// ms and falls in 250 ms; at 255 ms pot_2 starts its own hop, 35 high, and lands at 255 + 175 +
// 275 = 705 ms.
void KitchenPots::jump(const NodePtr& pot, std::function<void()> callback) {
  cancel_transition("pot_1");
  cancel_transition("pot_2");
  cancel_timer("knock");
  auto big = (*items)["pot_1"], small = (*items)["pot_2"];
  // A cancelled hop may leave a pot in the air, and hop() would take that height as its base.
  big->y = small->y = 0;
  enabled = false;
  const bool big_first = pot == big;
  hop(*this, pot->name, pot, big_first ? 20 : 30, 150, 250, {});
  auto other = big_first ? small : big;
  std::weak_ptr<KitchenPots> weak = std::static_pointer_cast<KitchenPots>(shared_from_this());
  // An outBounce fall first meets the ground after about 36% of its time, here 150 + 91 = 241 ms,
  // so the knock at 255 ms comes just after the first impact.
  add_timer("knock", 255, [weak, other, big_first, callback](auto&) {
    auto s = weak.lock();
    if (!s) return;
    play("cups");
    hop(*s, other->name, other, big_first ? 35 : 7, big_first ? 175 : 150, big_first ? 275 : 250, [weak, callback] {
      if (callback) callback();
      if (auto s2 = weak.lock()) s2->enabled = true;
    });
  });
}

// --- tools ------------------------------------------------------------------------

std::shared_ptr<KitchenTools> new_kitchen_tools(PropParams p) {
  ArtToolsParams a;
  a.x = p.x;
  a.y = p.y;
  a.group = p.group;
  a.callback = std::move(p.callback);
  a.kitchen = true;
  return new_art_room_tools(std::move(a));
}

// --- teapot -----------------------------------------------------------------------

std::shared_ptr<KitchenTeapot> new_kitchen_teapot(PropParams p) {
  auto o = std::make_shared<KitchenTeapot>();
  o->name = "teapot";
  image(*o, "base", "kit_teapot.png", 36, 21);
  auto lid = image(*o, "lid", "kit_teapot_lid.png", 36, 21);
  // The lid shakes about its centre instead of its bottom edge; y = -10.5, half its height of 21,
  // keeps it where the bottom anchor had it.
  lid->anchorY = 0.5f;
  lid->y = -10.5f;
  ui_effects::ShakeParams wobble;
  wobble.angle = 5;
  wobble.time_min = 100;
  wobble.loops = 5;
  ui_effects::add_shake_effect(lid, wobble);
  o->options = std::move(p);
  place(o, o->options);
  lib_object::extend_on_destroy(*o, [](DisplayObject&) {
    init_steam_particles({.destroy = true});
    init_steam_particles_2({.destroy = true});
  });
  std::weak_ptr<KitchenTeapot> weak = o;
  o->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    // A touch during steaming is still taken, but starts nothing and announces nothing.
    if (e.phase == "began" && !s->is_steaming) {
      if (state_env::random_int(1, 100) < 50) s->steam_1(true);
      else s->steam_2(true);
      nosing("teapot", "teapot");
      if (s->options.callback) s->options.callback();
    }
    return true;
  });
  return o;
}

namespace {
// The spout's and the lid's puffs, behind the teapot's pictures.
std::shared_ptr<platform::particles::Emitter> puff(KitchenTeapot& pot, bool lid) {
  const char* name = lid ? "KIT_E_STEAM_2" : "KIT_E_STEAM";
  auto e = platform::particles::find_emitter(name);
  // Only a newly made emitter is inserted and placed. Callers must allow for null when none could
  // be made.
  if (!e) {
    if (lid) init_steam_particles_2();
    else init_steam_particles();
    e = platform::particles::find_emitter(name);
    if (!e) return nullptr;
    pot.insert(0, e);
    e->x = lid ? 0 : -15;
    e->y = lid ? -14 : -16;
  }
  return e;
}
}  // namespace

void KitchenTeapot::wobble(std::function<void()> done) {
  auto lid = (*items)["lid"];
  auto* fx = ui_effects::shake_effect(lid);
  if (!fx) {
    // Without a shake effect `done` still runs, since it carries on the steaming and leads to
    // `is_steaming` being cleared.
    if (done) done();
    return;
  }
  ui_effects::stop_shake(lid);
  // The callback is swapped between stop and start, so `done` belongs to the new shake.
  fx->shake_params.callback = std::move(done);
  ui_effects::start_shake(lid);
}

void KitchenTeapot::steam_1(bool on) {
  auto lid = (*items)["lid"];
  if (!on) {
    // This reset serves both kinds of steaming. The timer must go too, or the lid would still hop
    // later; rotation and height are restored by hand because cancelled motion may stop anywhere.
    ui_effects::stop_shake(lid);
    cancel_transition("lid");
    cancel_timer("lid_hop");
    lid->rotation = 0;
    lid->y = -10.5f;
    is_steaming = false;
    return;
  }
  is_steaming = true;
  for (bool l : {false, true})
    if (auto e = puff(*this, l)) e->start();
  std::weak_ptr<KitchenTeapot> weak = std::static_pointer_cast<KitchenTeapot>(shared_from_this());
  // The lid is lifted by one, from -10.5 to -11.5, while it shakes, and is lowered again when the
  // shake ends.
  add_transition("lid", lid, tween(50, {{"y", -11.5}}, "outSine"));
  wobble([weak, lid] {
    auto s = weak.lock();
    if (!s) return;
    s->is_steaming = false;
    s->add_transition("lid", lid, tween(50, {{"y", -10.5}}));
  });
}

// Here the steps follow one another: spout steam and shaking, then the lid's puff, and 50 ms later
// a hop of 5. The pot stays busy until the lid lands, 50 + 150 + 250 = 450 ms after the shake.
void KitchenTeapot::steam_2(bool on) {
  if (!on) return steam_1(false);
  is_steaming = true;
  if (auto e = puff(*this, false)) e->start();
  auto lid = (*items)["lid"];
  std::weak_ptr<KitchenTeapot> weak = std::static_pointer_cast<KitchenTeapot>(shared_from_this());
  wobble([weak, lid] {
    auto s = weak.lock();
    if (!s) return;
    if (auto e = puff(*s, true)) e->start();
    s->add_timer("lid_hop", 50, [weak, lid](auto&) {
      auto s2 = weak.lock();
      if (!s2) return;
      hop(*s2, "lid", lid, 5, 150, 250, [weak] {
        if (auto s3 = weak.lock()) s3->is_steaming = false;
      });
    });
  });
}

// --- the upper cupboard's band ---------------------------------------------------

void add_upper_drawer_band(Furniture& cupboard) {
  auto band = pd::new_rect((*cupboard.layers)["front"].get(), 0, -23, 117, 30);
  band->name = "band";
  band->alpha = 0;
  // At alpha 0 the band is not drawn, and this flag is what lets it receive touches all the same.
  band->isHitTestable = true;
  (*cupboard.items)["band"] = band;
  std::weak_ptr<Node> wc = cupboard.shared_from_this();
  band->add_touch_listener([wc](const TouchEvent&) {
    auto c = std::dynamic_pointer_cast<Furniture>(wc.lock());
    // The band takes touches only while the cupboard is open and full; otherwise it returns false
    // and leaves them unhandled. A cupboard without an `is_full` field counts as full.
    return c && c->opened && c->fields.value("is_full", true);
  });
}

}  // namespace home_lib_inventory
