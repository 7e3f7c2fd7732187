// Pictures of foods beyond a single image: a food composed from its
// `object_def`, with per-mode fields (the birthday cake hops), the glow
// behind special foods and the shine over a food just won.
#include "game/audio/sounds.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/state/state_env.hpp"
#include "game/kit/kit.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_inventory {

using kit::tween;

namespace {
namespace pd = platform::display;
using platform::anim::TransitionParams;

// Runs the steps one after the other on `node` under `name`, then `done`.
void chain(DisplayObject& owner, const std::string& name, const NodePtr& node,
           std::vector<TransitionParams> steps, std::function<void()> done, std::size_t i = 0) {
  // The end of the recursion: three steps run as i = 0, 1 and 2, and the call with i = 3 runs
  // done. An empty list runs done at once.
  if (i >= steps.size()) {
    if (done) done();
    return;
  }
  // The owner is held weakly, so once it is gone the chain stops and done is not called. The node
  // is held strongly by the callback.
  std::weak_ptr<Node> wo = owner.shared_from_this();
  TransitionParams t = steps[i];
  t.on_complete = [wo, name, node, steps, done, i](const auto&) {
    if (auto o = std::dynamic_pointer_cast<DisplayObject>(wo.lock())) chain(*o, name, node, steps, done, i + 1);
  };
  owner.add_transition(name, node, t);
}
}  // namespace

std::shared_ptr<FoodObject> new_food_object(const Json& definition, const FoodObjectParams& p) {
  auto o = std::make_shared<FoodObject>();
  o->mode = p.mode;
  o->fields["mode"] = p.mode;
  // Without a definition the caller still gets an object, but one that is empty, not positioned
  // and not inserted in p.group.
  if (!definition.is_object()) {
    debug("ERROR: new_food_object - no data");
    return o;
  }
  const Json od = definition.value("object_def", Json::object());
  if (od.is_object()) {
    if (od.contains("images_def")) o->load_def(od["images_def"]);
    if (od.value("add_functions", "") == "birthday_cake") {
      o->cake = true;
      // Stopping clears is_started and the waiting hop before the particles are destroyed, so no
      // new hop is armed during teardown.
      lib_object::extend_on_destroy(*o, [](DisplayObject& d) {
        auto& f = static_cast<FoodObject&>(d);
        f.start(false);
        f.cake_particles("destroy");
      });
    }
    // The fields for the current mode are copied last and override entries of the same name.
    const Json mp = od.value("mode_params", Json::object());
    if (mp.is_object() && mp.contains(p.mode) && mp[p.mode].is_object())
      for (auto& [k, v] : mp[p.mode].items()) o->fields[k] = v;
  }
  o->x = p.x;
  o->y = p.y;
  if (p.group) p.group->insert(o);
  // Started after the insertion; hops follow only in "table" mode, as start() decides.
  if (o->cake) o->start(true);
  return o;
}

void FoodObject::jump(bool on) {
  // Cancelling first keeps at most one hop waiting, even when a touch restarts the cake during a
  // hop and the end of that hop calls jump() again.
  cancel_timer("cake_wait");
  if (!on || !cake) return;
  std::weak_ptr<FoodObject> weak = std::static_pointer_cast<FoodObject>(shared_from_this());
  // Draws 20 to 30, so the wait is 2000 to 3000 in steps of 100.
  add_timer("cake_wait", 100.0 * state_env::random_int(20, 30), [weak](auto&) {
    auto s = weak.lock();
    if (!s || !s->layers || !s->layers->count("cake")) return;
    auto cake = (*s->layers)["cake"];
    // The resting height is stored on the first hop only. Reading y each time could pick up a cake
    // in mid-air and let it drift; from a rest of -12 each hop peaks at -42 and lands on -12.
    if (!cake->fields.contains("orig_y")) cake->fields["orig_y"] = cake->y;
    const double rest = cake->fields.value("orig_y", 0.0);
    if (auto* m = sounds::manager()) m->play_sound("fridge_item_cake_alert");
    // Squash, stretch while rising 30, then squash on landing.
    std::vector<TransitionParams> up = {tween(150, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine"),
                                        tween(250, {{"xScale", 0.9}, {"yScale", 1.1}, {"y", rest - 30}}, "outSine"),
                                        tween(200, {{"xScale", 1.1}, {"yScale", 0.9}, {"y", rest}}, "inSine")};
    // Particles burst on landing, then the cake wobbles back to scale 1. The next hop is armed
    // with is_started as it stands then, so a stop during a hop lets it finish and ends the cycle
    // there.
    chain(*s, "cake_hop", cake, up, [weak, cake] {
      auto s2 = weak.lock();
      if (!s2) return;
      s2->cake_particles();
      chain(*s2, "cake_hop", cake, {tween(1250, {{"xScale", 1}, {"yScale", 1}}, "outElastic")}, [weak] {
        if (auto s3 = weak.lock()) s3->jump(s3->is_started);
      });
    });
  });
}

void FoodObject::cake_particles(const std::string& what) {
  lib_particles::particle_params pp;
  // Handled before the is_started check, because the destroy hook calls start(false) first and the
  // particles must still be removed.
  if (what == "destroy") {
    pp.destroy = true;
    lib_particles::birthday_cake_particles(pp);
    return;
  }
  // A hop that lands after the cake was stopped throws no particles.
  if (!is_started) return;
  pp.play = true;
  pp.group = shared_from_this();
  pp.x = 0;
  pp.y = 0;
  lib_particles::birthday_cake_particles(pp);
}

void FoodObject::start(bool on) {
  // Set before jump(), and in every mode, since cake_particles() and the end of a hop read it.
  is_started = on;
  if (mode == "table") jump(on);
}

void FoodObject::on_touch(const TouchEvent& e) {
  if (!cake) return;
  // A held finger pauses the hopping; letting go or a cancel begins a fresh wait.
  if (e.phase == "began") start(false);
  else if (e.phase == "ended" || e.phase == "cancelled") start(true);
}

lib_object::ObjectPtr new_food_glow(const Json& def, Node* group) {
  // A definition that is not an object counts as empty, giving y 0 and scale 1.
  const Json d = def.is_object() ? def : Json::object();
  auto o = lib_object::new_object();
  auto layer = o->add_layer("glow");
  auto img = pd::new_image(layer.get(), "images/shop/food/food_glow.png", 75, 75);
  img->blend = pd::BlendMode::Add;
  img->alpha = 0.35f;
  img->y = d.value("y", 0.0f);
  // A definition scale of 0.5 gives 0.6, so the 75-wide glow shows 45 wide.
  img->xScale = img->yScale = 1.2f * d.value("scale", 1.0f);
  (*o->items)["glow"] = img;
  // There and back within each round.
  TransitionParams fade;
  fade.time = 2000;
  fade.iterations = 0;
  fade.easing = "continuousLoop";
  // The glow breathes between its starting alpha of 0.35 and 0.28.
  fade.props = {{"alpha", 0.28}};
  o->add_transition("glow_fade", img, std::move(fade));
  TransitionParams turn;
  turn.time = 15000;
  turn.iterations = 0;
  // A full turn ends at the angle it began with, so the next round starts without a jump.
  turn.props = {{"rotation", 360}};
  o->add_transition("glow_rotate", img, std::move(turn));
  if (group) group->insert(o);
  return o;
}

// --- unlock shine ------------------------------------------------------------------

std::shared_ptr<UnlockShine> new_unlock_shine(UnlockShineParams p) {
  auto o = std::make_shared<UnlockShine>();
  o->name = "unlock_shine";
  const std::pair<const char*, float> parts[] = {{"spin1", p.scale_shine}, {"spin2", p.scale_ring}};
  for (const auto& [key, scale] : parts) {
    const std::string file = std::string("images/home/kitchen/") + (std::string(key) == "spin1" ? "unlock_shine.png" : "unlock_ring.png");
    // The scale goes into the picture's size and leaves xScale and yScale alone, so the growth in
    // fade_out() is relative to the built size.
    auto img = pd::new_image(o.get(), file, 78 * scale, 78 * scale);
    img->blend = pd::BlendMode::Add;
    img->alpha = 0.5f;
    img->name = key;
    (*o->items)[key] = img;
  }
  o->x = p.x;
  o->y = p.y;
  if (p.group) p.group->insert(o);
  return o;
}

void UnlockShine::spin(bool on, const std::string& key, int direction) {
  cancel_transition("spin_" + key);
  // Looked up with find, because operator[] would add an empty entry for an unknown key.
  auto it = items->find(key);
  if (!on || it == items->end()) return;
  auto img = it->second;
  // The turn runs to 0 from 360 for direction 1 and from -360 for -1, so start() makes the two
  // pictures turn opposite ways. Starting again snaps the picture to this angle; stopping leaves
  // it where it is.
  img->rotation = 360.0f * static_cast<float>(direction);
  TransitionParams t;
  t.time = 10000;
  t.iterations = 0;
  t.props = {{"rotation", 0}};
  add_transition("spin_" + key, img, t);
}

void UnlockShine::start(bool on) {
  spin(on, "spin1", 1);
  spin(on, "spin2", -1);
}

void UnlockShine::fade_out(std::function<void()> callback, double delay) {
  // A second call made during the delay replaces the first, whose callback is then never run.
  cancel_timer("fade_out");
  std::weak_ptr<UnlockShine> weak = std::static_pointer_cast<UnlockShine>(shared_from_this());
  add_timer("fade_out", delay, [weak, callback](auto&) {
    auto s = weak.lock();
    if (!s) return;
    auto ring = (*s->items)["spin2"], shine = (*s->items)["spin1"];
    // The pictures are built at their size, so a fade that replaces one under
    // way grows them to the same end.
    s->add_transition("fade_spin2", ring, tween(600, {{"alpha", 0}, {"xScale", 1.5}, {"yScale", 1.5}}, "outSine"));
    // The callback hangs on the longer fade, 650 against 600, so the ring has had its full time
    // when it runs. It is not called if the object is gone before the delay ends.
    s->add_transition("fade_spin1", shine,
                      tween(650, {{"alpha", 0}, {"xScale", 1.3}, {"yScale", 1.3}}, "outSine", callback));
  });
}

}  // namespace home_lib_inventory
