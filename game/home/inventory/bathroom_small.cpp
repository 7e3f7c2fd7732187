// The bathroom's small objects: the mirror, the bubbles bottle, the toilet
// paper and the sink.
#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/bathroom_objects.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
namespace pp = platform::particles;
const std::string kBathroomDir = "images/home/bathroom/";

using kit::play;

// Builds the settings only; the caller starts them with add_transition. on_complete stays unset
// when no done is given, because calling an empty std::function throws.
platform::anim::TransitionParams fade(double ms, double to, double delay, std::function<void()> done = {}) {
  platform::anim::TransitionParams t;
  t.time = ms;
  t.delay = delay;
  t.easing = "inSine";
  t.props = {{"alpha", to}};
  if (done) t.on_complete = [done](const auto&) { done(); };
  return t;
}

}  // namespace

// --- mirror ------------------------------------------------------------------------

std::shared_ptr<Mirror> new_bathroom_mirror(FurnitureParams p, std::function<void(const std::shared_ptr<Mirror>&)> cb) {
  p.def_name = "bathroom_mirror";
  auto m = std::make_shared<Mirror>();
  m->tap_callback = std::move(cb);
  init_furniture(*m, std::move(p));
  // The reflection lies over the glass, under the frame's front.
  auto g = pd::new_group(nullptr);
  g->name = "reflection";
  m->insert(2, g);
  m->reflection_group = g;
  // Only the glass shows the reflection; the mask's centre sits 43 px up.
  const bool hd = std::string(pd::stage().metrics().image_suffix()) == "-hd";
  if (auto mask = pd::load_texture(kBathroomDir + (hd ? "bth_mirror_mask-hd.png" : "bth_mirror_mask.png"))) {
    g->set_mask(mask);
    if (auto* mp = g->mask_props()) {
      // The -hd mask is drawn at half scale so that it covers the same glass as the plain one:
      // with a pixel_scale of 1 the factors are 0.5 and 1.
      mp->xScale = mp->yScale = (hd ? 0.5f : 1.0f) * mask->pixel_scale;
      mp->y = -43;
    }
  }
  std::weak_ptr<Mirror> weak = m;
  // The hook is stored in the mirror itself, so it captures a weak pointer; a strong one would
  // keep the mirror alive for good. It is assigned after init_furniture, hence the call by hand at
  // the end.
  m->on_set = [weak] {
    auto s = weak.lock();
    if (!s || !s->reflection_group) return;
    // Mended: a new look ends a running reflection at once; its fade ran on the glass being replaced, which
    // left the old picture showing and the mirror busy for good.
    if (s->is_reflecting) {
      s->cancel_transition("reflect");
      s->cancel_timer("reflect");
      s->destroy_item("reflection_pet");
      s->is_reflecting = false;
    }
    // The old fader goes even when the new look has no "inside" picture. fader is then null, and
    // reflect() times the reflection instead of fading.
    if (s->fader) s->fader->remove_self();
    s->fader = nullptr;
    if (s->variant().contains("inside")) s->fader = new_def_image(s->variant()["inside"], s->reflection_group.get());
    s->destroy_item("glass");
    auto glass = pd::new_image(s->reflection_group.get(), kBathroomDir + "bth_mirror_glass.png", 62, 78);
    glass->anchorY = 1;
    (*s->items)["glass"] = glass;
    if (s->tap_callback)
      if (auto img = s->item_of("image")) s->listen_touch(img);
  };
  m->on_set();
  return m;
}

// Only the first contact reaches the owner, which decides whether to call reflect(); the later
// phases are still answered with true.
bool Mirror::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began" && tap_callback) tap_callback(std::static_pointer_cast<Mirror>(shared_from_this()));
  return true;
}

void Mirror::reflect(const lib_character::Character& pet) {
  if (is_reflecting) return;
  destroy_item("reflection_pet");
  auto picture = new_character_selfie(new_selfie_data(&pet), 0.6f);
  // The flag is set only once there is a picture, so a failed one leaves the mirror ready for the
  // next tap.
  if (!picture) return;
  is_reflecting = true;
  reflection_group->insert(0, picture);
  (*items)["reflection_pet"] = picture;
  // Both origins are compared in screen coordinates, as the pet and the mirror need not share a
  // parent. A pet to the right is shown unflipped at x -5, one to the left or level is flipped at
  // x 5.
  const bool right = pet.local_to_content(0, 0).x > local_to_content(0, 0).x;
  picture->xScale = right ? 1.0f : -1.0f;
  picture->x = right ? -5.0f : 5.0f;
  picture->y = 25;
  play("mirror");
  std::weak_ptr<Mirror> weak = std::static_pointer_cast<Mirror>(shared_from_this());
  auto done = [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->destroy_item("reflection_pet");
    s->is_reflecting = false;
  };
  // Both ways last 2500 ms: here one timer, below 1000 ms of fading out, a 500 ms wait and 1000 ms
  // of fading in. Timer and fades share the name "reflect", which is how on_set ends whichever is
  // running.
  if (!fader) {
    add_timer("reflect", 2500, [done](auto&) { done(); });
    return;
  }
  add_transition("reflect", fader, fade(1000, 0, 0, [weak, done] {
                   if (auto s = weak.lock()) s->add_transition("reflect", s->fader, fade(1000, 1, 500, done));
                 }));
}

// --- bubbles bottle ----------------------------------------------------------------

std::shared_ptr<BubblesBottle> new_bubbles_bottle(BottleParams p) {
  auto b = std::make_shared<BubblesBottle>();
  b->name = "bubbles_bottle";
  for (const char* k : {"closed", "open"}) {
    auto img = pd::new_image(b.get(), kBathroomDir + "bth_bubbles_bottle_" + k + ".png", 24, 36);
    img->anchorY = 1;
    // Both pictures exist from the start and open() only swaps their visibility. The closed one
    // shows first, to agree with opened being false.
    img->isVisible = std::string(k) == "closed";
    (*b->items)[k] = img;
  }
  b->x = p.x;
  b->y = p.y;
  if (p.group) p.group->insert(b);
  // The raw pointer is used once and then dropped, so the stored options hold no pointer to a
  // group that may be gone later.
  p.group = nullptr;
  b->options = std::move(p);
  std::weak_ptr<BubblesBottle> weak = b;
  b->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase != "began") return true;
    s->open(true);
    // The ten blowing ticks of 100 ms end after about 1000 ms, so the cap closes some 400 ms after
    // the last bubbles.
    s->add_timer("close", 1400, [weak](auto&) {
      if (auto s2 = weak.lock()) s2->open(false);
    });
    s->blow(true);
    // Runs on each accepted tap, also when blow() did nothing because the last run is still going.
    if (s->options.callback) s->options.callback(*s);
    return true;
  });
  extend_on_destroy(*b, [](DisplayObject& o) {
    static_cast<BubblesBottle&>(o).blow(false);
    init_bubbles_particles({.destroy = true});
  });
  return b;
}

void BubblesBottle::open(bool on, bool silent) {
  if (on == opened) return;
  (*items)["open"]->isVisible = on;
  (*items)["closed"]->isVisible = !on;
  opened = on;
  if (!silent) play(on ? "bubble_open" : "bubble_close");
}

void BubblesBottle::blow(bool on) {
  // The emitter is looked up by name and set up on demand, before `on` is checked, so even
  // blow(false) may create it. That is why clear() and the destroy hook call blow(false) first and
  // deal with the particles afterwards.
  if (!pp::find_emitter("BTH_E_BUBBLES")) {
    PresetOptions o;
    o.parent = options.bubbles_group;
    init_bubbles_particles(o);
    if (auto e = pp::find_emitter("BTH_E_BUBBLES")) {
      insert(e);
      e->x = 0;
      e->y = -30;
    }
  }
  // Stopping ends the ticks but does not touch bubbles already in the air; clear() does that. The
  // flag is reset here because the last tick, which would have reset it, no longer comes.
  if (!on) {
    cancel_timer("blow");
    is_blowing = false;
    return;
  }
  // A call during a run changes nothing, so the sound and blow_callback come once per run.
  if (is_blowing) return;
  is_blowing = true;
  play("bubble_blow");
  if (options.blow_callback) options.blow_callback();
  std::weak_ptr<BubblesBottle> weak = std::static_pointer_cast<BubblesBottle>(shared_from_this());
  add_timer("blow", 100, [weak](platform::anim::TimerEvent& te) {
    auto e = pp::find_emitter("BTH_E_BUBBLES");
    // The lifetime is set on the shared particle type before the emitter starts, so it varies from
    // tick to tick between 3 and 6 seconds.
    if (auto type = pp::find_type("BTH_P_BUBBLES")) type->settings.lifeTime = static_cast<float>(state_env::random_int(3000, 6000));
    if (e) e->start(true);
    if (te.last)
      if (auto s = weak.lock()) s->is_blowing = false;
  }, 10);
}

void BubblesBottle::clear() {
  blow(false);
  init_bubbles_particles({.clear = true});
}

// --- toilet paper -------------------------------------------------------------------

std::shared_ptr<ToiletPaper> new_bathroom_toilet_paper(PaperParams p) {
  auto t = std::make_shared<ToiletPaper>();
  t->name = "toilet_paper";
  auto sheet = pd::new_image(t.get(), kBathroomDir + "bth_toiletpaper_sheet.png", 23, 20);
  // Anchored at its top edge, the sheet grows downwards out of the roll when unroll() stretches
  // it. It hangs from y 20 to 40 while the roll reaches down to 28, so the roll, added later,
  // covers the top 8 px.
  sheet->anchorY = 0;
  sheet->x = 3;
  sheet->y = 20;
  (*t->items)["sheet"] = sheet;
  auto roll = pd::new_image(t.get(), kBathroomDir + "bth_toiletpaper.png", 35, 28);
  roll->anchorY = 0;
  (*t->items)["roll"] = roll;
  if (p.x) t->x = *p.x;
  if (p.y) t->y = *p.y;
  if (p.group) p.group->insert(t);
  p.group = nullptr;
  t->options = std::move(p);
  std::weak_ptr<ToiletPaper> weak = t;
  t->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    // While a new sheet is growing the paper refuses touches, so one sheet is torn off at a time.
    if (!s || !s->enabled || !s->unrolled) return false;
    if (e.phase == "began") {
      s->unroll();
      if (s->options.callback) s->options.callback();
    }
    return true;
  });
  extend_on_destroy(*t, [](DisplayObject&) { init_toiletpaper_particles({.destroy = true}); });
  return t;
}

void ToiletPaper::unroll() {
  unrolled = false;
  cancel_transition("unroll");
  auto sheet = (*items)["sheet"];
  // Leaves a sliver of 0.2 px of the 20 px sheet, which the transition below stretches back to
  // full length.
  sheet->yScale = 0.01f;
  play("toilet_paper");
  auto e = pp::find_emitter("BTH_E_TOILETPAPER");
  // Set up on the first tear and found by name after that. The second lookup may still give
  // nothing, in which case the sheet regrows without particles.
  if (!e) {
    init_toiletpaper_particles();
    e = pp::find_emitter("BTH_E_TOILETPAPER");
    if (e) {
      insert(0, e);
      e->x = sheet->x;
      e->y = sheet->y + 15;
    }
  }
  // An emitter still busy with the last sheet is left alone; otherwise each torn sheet gets its
  // own random spin.
  if (e && !e->is_active()) {
    if (auto type = pp::find_type("BTH_P_TOILETPAPER"))
      type->settings.rotationChange = static_cast<float>(state_env::random_int(-135, 135));
    e->start();
  }
  std::weak_ptr<ToiletPaper> weak = std::static_pointer_cast<ToiletPaper>(shared_from_this());
  platform::anim::TransitionParams t;
  t.time = 500;
  t.props = {{"yScale", 1}};
  t.on_complete = [weak](const auto&) {
    // Past the initial value, this is the one place that makes the paper touchable again.
    // Cancelling "unroll" without starting it anew would leave the paper deaf.
    if (auto s = weak.lock()) s->unrolled = true;
  };
  add_transition("unroll", sheet, t);
}

// --- sink ----------------------------------------------------------------------------

std::shared_ptr<Sink> new_bathroom_sink(FurnitureParams p, std::function<void()> callback) {
  p.def_name = "bathroom_sink";
  auto s = std::make_shared<Sink>();
  s->tap_callback = std::move(callback);
  std::weak_ptr<Sink> weak = s;
  // In place before init_furniture runs, because nothing here calls the hook by hand afterwards,
  // as the mirror's constructor does.
  s->on_set = [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Removed first, so that a look without a faucet does not keep the one from the look before.
    self->destroy_item("faucet");
    if (self->variant().contains("faucet"))
      if (auto f = new_def_image(self->variant()["faucet"], (*self->layers)["front"].get())) (*self->items)["faucet"] = f;
    if (!lib_stats::store().friend_mode)
      if (auto img = self->item_of("image")) self->listen_touch(img);
  };
  init_furniture(*s, std::move(p));
  return s;
}

bool Sink::touch(const TouchEvent& e) {
  // Mended: in a friend's home the door, like the sink's picture, leads nowhere (the close-up is the player's own).
  if (!enabled || lib_stats::store().friend_mode) return false;
  // The focus goes to the node that reported the touch, which may be a part of the sink, while the
  // release is tested against the bounds of the whole sink.
  auto target = e.target.lock();
  if (e.phase == "began") {
    platform::input::set_focus(target, e.id);
    finger_ = e.id;
  } else if ((e.phase == "ended" || e.phase == "cancelled") && finger_ == e.id) {
    // The focus is given up only if this node still holds it, so a capture that has passed to
    // another object is not broken.
    if (target && platform::input::focus(e.id) == target) platform::input::set_focus(nullptr, e.id);
    finger_ = -1;
    // The bounds are read at the release, in the same screen coordinates as the event. A finger
    // that slid off the sink lets go without a press; the edges count as inside.
    const auto b = content_bounds();
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended" && e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax && tap_callback) tap_callback();
  }
  return true;
}

}  // namespace home_lib_inventory
