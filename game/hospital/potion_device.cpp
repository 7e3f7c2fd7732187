// The cooking device: the pot whose liquid rises and blends with each pour,
// the burner that cooks the full pot, the pipe that carries the brew to the
// bottle, and what the pot does with the extras dropped into it.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/effects/effects.hpp"
#include "platform/math/geometry.hpp"
#include "platform/particles/particles.hpp"

namespace hospital_potions {

namespace pd = platform::display;
using platform::anim::TransitionParams;

// Takes the brew from the first pour to the filling of the bottle, and holds the small helpers and
// the flame ring that other parts share. Each pour raises the device's step, and that step decides
// the liquid's colours, its level and whether the burner may be lit. Lighting the burner starts
// the cooking; four seconds later the pipe plays and the level sinks, and the bottle is told to
// fill when the stream's first sheet ends. The parts hold weak references to the device and find
// one another through its items, so a late callback finds nothing to act on once its part is gone.
int rnd(int lo, int hi) { return platform::math::random_int(globals().random, lo, hi); }

// Delay and callbacks stay unset here; a caller that needs them adds them to the returned value
// before starting the transition.
TransitionParams tween(double ms, std::vector<std::pair<std::string, double>> props, platform::anim::Easing easing) {
  TransitionParams t;
  t.time = ms;
  t.props = std::move(props);
  t.easing = std::move(easing);
  return t;
}

NodePtr picture(Node* parent, const std::string& file, float w, float h, float x, float y) {
  auto img = pd::new_image(parent, std::string(kFolder) + file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

// Clearing the stored channel makes a second call do nothing, so the end of a sound and the
// teardown of its owner may both call this.
void stop_channel(std::optional<int>& channel) {
  if (channel) platform::audio::stop(*channel);
  channel.reset();
}

// The effect is attached on the first call and kept; later calls change just its inputs, which
// lets a colour blend call this on every frame. A null node is skipped, so callers can pass the
// result of item_of unchecked.
void gradient(const NodePtr& node, const Rgb& a, const Rgb& b) {
  if (!node) return;
  if (!node->effect()) node->set_effect(platform::effects::custom_name("gradient_fill"));
  node->set_effect_input("color1", unit(a));
  node->set_effect_input("color2", unit(b));
  node->set_effect_input("rotation", {0, 0, 0, 0});
}

// Gives null both when the items map is gone and when the key is missing, and never inserts an
// empty entry as operator[] would.
NodePtr item_of(const DisplayObject& o, const std::string& key) {
  return o.items && o.items->count(key) ? o.items->at(key) : nullptr;
}

// Mended: the hall's desk and the pot share one named smoke, and a pot torn down after the hall was back took the desk's.
void destroy_smoke_inside(const Node& owner) {
  // Walks up from the emitter's parent to the root. The smoke is destroyed if the owner is met on
  // the way; with no emitter, or one that hangs elsewhere, nothing happens.
  auto em = platform::particles::find_emitter("E_POTION_SMOKE");
  for (const Node* n = em ? em->parent() : nullptr; n; n = n->parent())
    if (n == &owner) {
      lib_particles::particle_params d;
      d.destroy = true;
      lib_particles::potion_smoke(d);
      return;
    }
}

// --- the flame ring (burner and desk) -----------------------------------------------------------

void create_flame_ring(DisplayObject& owner, Node* layer, float cx, float cy, float s, int count) {
  // Flames sit 22.5 degrees apart, so 16 of them close the ellipse and a higher count would repeat
  // positions. For i = 2 the angle is 360 degrees: with cx 35, cy -37 and s 1 the flame stands at
  // (66.5, -37). The items map must exist, and the keys stored below are the ones light_flame_ring
  // looks up.
  for (int i = 1; i <= count; ++i) {
    const double a = (22.5 * i + 315) * M_PI / 180;
    const float x = cx + 31.5f * s * static_cast<float>(std::cos(a));
    const float y = cy + 13.3f * s * static_cast<float>(std::sin(a));
    const std::string n = std::to_string(i);
    auto flame = picture(layer, "mg_burner_flame.png", 8 * s, 10 * s, x, y);
    flame->set_effect(platform::effects::custom_name("flag_shader_h"));
    flame->set_effect_input("amount", {0.04f, 0, 0, 0});
    flame->set_effect_input("intensity", {5, 0, 0, 0});
    flame->set_effect_input("speed", {12, 0, 0, 0});
    // The offset differs from flame to flame (20, 40, 60 and so on), so that the ring does not
    // wave as one.
    flame->set_effect_input("offset", {20.f * i, 0, 0, 0});
    auto glow = picture(layer, "mg_burner_flame_glow.png", 13 * s, 13 * s, x, y - 1);
    for (auto& f : {flame, glow}) {
      // Flames and glows start tiny and transparent, the same state that light_flame_ring returns
      // them to when the fire goes out.
      f->xScale = f->yScale = 0.01f;
      f->alpha = 0;
    }
    (*owner.items)["fire_" + n] = flame;
    (*owner.items)["fire_glow_" + n] = glow;
  }
  auto glow = picture(layer, "mg_burner_glow.png", 93 * s, 50 * s, cx, cy - 15 * s);
  glow->alpha = 0;
  (*owner.items)["burner_glow"] = glow;
}

// Each flame and glow runs under its own item key, and missing ones are skipped, so the call is
// harmless on an owner whose ring was not built. The count should match the one given to
// create_flame_ring, or the flames beyond it keep their state.
void light_flame_ring(DisplayObject& owner, bool on, int count) {
  for (int i = 1; i <= count; ++i)
    for (const std::string& key : {"fire_" + std::to_string(i), "fire_glow_" + std::to_string(i)})
      if (auto f = item_of(owner, key))
        owner.add_transition(key, f, tween(800, {{"xScale", on ? 1 : 0.01}, {"yScale", on ? 1 : 0.01}, {"alpha", on ? 1 : 0}},
                                           std::string(on ? "outBack" : "outSine")));
  if (auto g = item_of(owner, "burner_glow")) {
    auto t = tween(1000, {{"alpha", on ? 1 : 0}}, std::string("inOutSine"));
    // When lighting, the big glow waits 600 ms while the 800 ms flame growth is mostly done, and
    // is full after 1600 ms. When going out it fades at once.
    if (on) t.delay = 600;
    owner.add_transition("burner_glow", g, t);
  }
}

// --- the liquid ---------------------------------------------------------------------------------

float surface_scale(float y, float start_y, float max_scale_y) {
  // Treats the pot's wall as a circle: r is the distance from the widest level, as a share of the
  // way to start_y. At start_y the scale is 0, at max_scale_y it is 1.01, and halfway between them
  // r is 0.5 and the scale about 0.87. The clamp keeps the root real for levels outside that span.
  // start_y and max_scale_y must differ, or the division has no meaning.
  const float r = std::clamp((y - max_scale_y) / (start_y - max_scale_y), -1.f, 1.f);
  return 1.01f * std::sqrt(1 - r * r);
}

// Must run after each change of y, since the surface's width follows the level; move_level does so
// on every frame and once more at the end.
void Liquid::fix_scale() {
  if (auto top = item_of(*this, "top")) top->xScale = top->yScale = surface_scale(y, start_y, max_scale_y);
}

// Paints from color_def.current, not from the target, so a blend shows by changing current and
// calling this. The surface gets the same colour twice, which makes its gradient flat.
void Liquid::fix_color() {
  gradient(item_of(*this, "fill"), color_def.current.fill1, color_def.current.fill2);
  gradient(item_of(*this, "top_back"), color_def.current.top, color_def.current.top);
}

namespace {

Rgb lerp(const Rgb& a, const Rgb& b, double k) {
  Rgb out;
  // Rounds to the nearest whole channel value: from 10 to 20 at k = 0.25 gives 12.5, stored as 13.
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(std::lround(a[i] + (b[i] - a[i]) * k));
  return out;
}

}  // namespace

void Liquid::update_color(double time) { blend_to(time, nullptr); }

// Animates a single number k from 0 to 1 on a small record and derives all three colours from it
// each frame, so they stay in step. Cancelling first matters: two blends running together would
// both write color_def.current. The start colours are copied, so a blend that replaces an
// unfinished one goes on from the shade on show.
void Liquid::blend_to(double time, std::function<void()> done) {
  cancel_transition("blend");
  const Colors from = color_def.current;
  auto rec = std::make_shared<platform::anim::Fields>();
  rec->values["k"] = 0;
  blend = rec;
  // Weak pointers keep the running transition's callbacks from holding the liquid alive after the
  // pot is gone.
  std::weak_ptr<Liquid> w = std::static_pointer_cast<Liquid>(shared_from_this());
  std::weak_ptr<platform::anim::Fields> wr = rec;
  auto apply = [w, wr, from] {
    auto l = w.lock();
    auto r = wr.lock();
    if (!l || !r) return;
    const double k = r->values["k"];
    // The target is read anew on each frame, while the start is the fixed copy.
    const Liquid::Colors& to = l->color_def.target;
    l->color_def.current = {lerp(from.top, to.top, k), lerp(from.fill1, to.fill1, k), lerp(from.fill2, to.fill2, k)};
    l->fix_color();
  };
  TransitionParams t;
  t.time = time;
  t.props = {{"k", 1}};
  t.easing = lib_easings::withEnterFrame([apply](double) { apply(); }, std::string("linear"));
  t.on_complete = [w, apply, done](const auto&) {
    auto l = w.lock();
    if (!l) return;
    // Sets the exact target, whatever k the last frame had reached, before done runs. If the
    // liquid is gone, done is not called.
    l->color_def.current = l->color_def.target;
    l->fix_color();
    if (done) done();
  };
  if (transitions) (*transitions)["blend"] = platform::anim::transitions().to(rec, t);
}

// Picks one target colour by step. From step 4 on, all slots get the finished mix of the recipe.
// Before that the surface and the second fill colour take the colour of the ingredient just
// poured, while the first fill colour can come from what is already in the pot. A recipe or
// ingredient without a colour gives white.
Rgb Liquid::get_color(const std::string& which, int slot, int id) {
  std::sort(prev_colors.begin(), prev_colors.end());
  if (step >= 4) {
    const Rgb* c = mix3_color(recipe_key(prev_colors));
    return c ? *c : Rgb{255, 255, 255};
  }
  if (which == "fill" && slot == 1 && step == 3 && prev_colors.size() >= 2) {
    const Rgb* c = mix2_color(recipe_key({prev_colors[0], prev_colors[1]}));
    return c ? *c : Rgb{255, 255, 255};
  }
  // On the second pour the first fill colour takes over the old second one, so the earlier
  // ingredient stays visible beside the new one.
  if (which == "fill" && slot == 1 && step == 2) return color_def.current.fill2;
  const Rgb* c = ingredient_color(id);
  return c ? *c : Rgb{255, 255, 255};
}

// Reads the device's step, so the step must be raised before this call. It records the ingredient,
// works out the target colours and then blends to them.
void Liquid::set_color(int id, double time) {
  auto dev = device.lock();
  step = dev ? dev->step : step;
  // Cooking passes id 0, which is not recorded, and an ingredient poured twice is recorded once.
  // Sorting makes the recipe key independent of the pouring order: 3, 1, 2 and 1, 2, 3 give the
  // same list.
  if (step <= 3 && id >= 1 && std::find(prev_colors.begin(), prev_colors.end(), id) == prev_colors.end()) {
    prev_colors.push_back(id);
    std::sort(prev_colors.begin(), prev_colors.end());
  }
  color_def.target = {get_color("top", 1, id), get_color("fill", 1, id), get_color("fill", 2, id)};
  // The first pour has no earlier colour to blend from, so it takes its target at once.
  if (step == 1) {
    color_def.current = color_def.target;
    fix_color();
    return;
  }
  // The pipe is coloured when cooking begins, well before its stream is played.
  if (step >= 4) {
    if (auto d = device.lock())
      if (auto p = d->pipe()) p->set_color(recipe_key(prev_colors));
  }
  std::weak_ptr<CookingDevice> wd = device;
  // The step and the key are captured now, because both could have changed by the time the blend
  // ends. After the third pour the end of the blend prepares the potion and makes the start button
  // bounce.
  const bool third = step == 3;
  const std::string key = recipe_key(prev_colors);
  blend_to(time, [wd, third, key] {
    auto d = wd.lock();
    if (!d || !third) return;
    d->setup_potion(key);
    if (auto b = d->button()) b->set_bounce(true);
  });
}

// --- the pot ------------------------------------------------------------------------------------

std::shared_ptr<Liquid> Pot::liquid() const { return std::dynamic_pointer_cast<Liquid>(item_of(*this, "pot_fill")); }

// The fraction runs from 0 at start_y to 1 at end_y; one third moves the surface a third of that
// way. The mask of the drop_items layer travels by the same fraction in the same time, so dropped
// things stay cut off to match the liquid.
void Pot::move_level(double fraction, double time) {
  auto l = liquid();
  if (!l) return;
  std::weak_ptr<Liquid> wl = l;
  auto t = tween(time, {{"y", l->start_y - (l->start_y - l->end_y) * fraction}},
                 lib_easings::withEnterFrame(
                     [wl](double) {
                       // The surface is resized on every frame, since its width does not change
                       // evenly with the height.
                       if (auto q = wl.lock()) q->fix_scale();
                     },
                     std::string("inOutSine")));
  std::weak_ptr<Pot> wp = std::static_pointer_cast<Pot>(shared_from_this());
  t.on_complete = [wp](const auto&) {
    auto p = wp.lock();
    if (!p) return;
    if (auto q = p->liquid()) q->fix_scale();
    // level_done is a single slot read when the move ends, so whoever starts a move must first set
    // or clear it.
    if (p->level_done) p->level_done();
  };
  add_transition("level", l, t);
  if (layers && layers->count("drop_items"))
    add_transition("mask", (*layers)["drop_items"],
                   tween(time, {{"maskY", start_maskY + (end_maskY - start_maskY) * fraction}}, {}));
}

void Pot::fill(int id) {
  auto dev = device.lock();
  auto l = liquid();
  if (!dev || !l) return;
  // The step goes up before set_color, which picks its colours by it. Pours 1, 2 and 3 give levels
  // 1/3, 2/3 and 1; the min below keeps a later step from lifting the liquid past the top.
  dev->step = dev->step == 0 ? 1 : dev->step + 1;
  if (dev->step >= 3) dev->is_full = true;
  l->set_color(id, 2100);
  std::weak_ptr<CookingDevice> wd = dev;
  // Runs when the liquid has settled. After the first two pours it frees the device for the next
  // one; after the third it leaves busy set and unlocks the burner instead. Either way extras may
  // be dropped in from then on.
  level_done = [wd] {
    auto d = wd.lock();
    if (!d) return;
    if (!d->is_full) d->busy = false;
    else if (auto b = d->burner()) b->can_start = true;
    d->accepts_bg_items = true;
  };
  move_level(std::min(dev->step, 3) / 3.0, 2100);
}

void Pot::start_cooking() {
  auto dev = device.lock();
  auto l = liquid();
  if (!dev || !l) return;
  // Step 4 makes set_color use the finished mix of the three ingredients; id 0 says that nothing
  // new is poured.
  dev->step = 4;
  l->set_color(0, 4000);
  std::weak_ptr<Pot> w = std::static_pointer_cast<Pot>(shared_from_this());
  // The wait equals the blend's 4000 ms, so the brew reaches its final colour at about the time it
  // starts to flow into the pipe.
  add_timer("start_pipe", 4000, [w](platform::anim::TimerEvent&) {
    auto p = w.lock();
    if (!p) return;
    if (auto d = p->device.lock())
      if (auto pipe = d->pipe()) pipe->play();
    p->empty_pot_transition();
  });
  start_smoke(true);
}

void Pot::empty_pot_transition() {
  if (auto l = liquid()) l->set_color(0, 6000);
  // The callback left by the last pour must go, or the end of this move would run it again.
  level_done = nullptr;
  // The level sinks to 0.8 of its full height in 6 seconds, not to the bottom.
  move_level(0.8, 6000);
}

// Smoke is put into the drop_items layer, which places it inside the pot; that is what
// destroy_smoke_inside tests for at teardown. Switching off stops the emitter without destroying
// it.
void Pot::start_smoke(bool on) {
  lib_particles::particle_params p;
  if (on) {
    p.play = true;
    if (layers && layers->count("drop_items")) p.group = (*layers)["drop_items"];
    p.x = 0;
    p.y = 0;
  } else {
    p.stop = true;
  }
  lib_particles::potion_smoke(p);
}

void Pot::splash(int count) {
  auto l = liquid();
  if (!l || !layers || !layers->count("pot")) return;
  lib_particles::particle_params p;
  p.play = true;
  p.group = (*layers)["pot"];
  p.x = l->x;
  p.y = l->y;
  // The splash takes the surface's current shade, so it matches the liquid even in the middle of a
  // blend.
  const auto c = unit(l->color_def.current.top);
  p.color = Json::array({c[0], c[1], c[2], c[3]});
  p.emission_rate = static_cast<float>(count);
  lib_particles::potion_splash(p);
}

// Moves the item into the masked layer, turns it towards the middle of the pot and sinks it 35
// below the surface. If the pot or item is not ready it returns without calling done, so a caller
// must not count on done in that case.
void Pot::handle_dropped_item(const std::shared_ptr<ShelfItem>& item, std::function<void()> done) {
  auto l = liquid();
  if (!item || !l || !layers || !layers->count("drop_items")) return;
  move_to_group(item, (*layers)["drop_items"]);
  add_transition("turn_" + item->name, item,
                 tween(630, {{"x", l->x}, {"rotation", rnd(-15, 15)}}, std::string("inOutSine")));
  auto sink = tween(700, {{"y", l->y + 35}}, std::string("inBack"));
  std::weak_ptr<Pot> w = std::static_pointer_cast<Pot>(shared_from_this());
  // Count, kind and name are copied because the item may be gone when the sink ends.
  const int count = item->particle_count;
  // A transition on the item itself ends with it; the sink is kept on the pot.
  const std::string kind = item->type;
  sink.on_complete = [w, count, kind, done, key = "effect_" + item->name](const auto&) {
    auto p = w.lock();
    if (!p) return;
    p->splash(count);
    // The zero-length timer puts off the effect and done until the transition's own completion
    // callback has returned.
    p->add_timer(key, 0, [w, kind, done](platform::anim::TimerEvent&) {
      if (auto p2 = w.lock()) p2->play_effect(kind);
      if (done) done();
    });
  };
  add_transition("sink_" + item->name, item, sink);
}

void Pot::play_effect(const std::string&) {
  // Every kind of extra bubbles up the same way.
  play_bubbles();
}

void Pot::play_bubbles() {
  Json delays = Json::array();
  // Seven delays, each in its own 200 ms slot plus a random part: for i = 3 and a draw of 5 the
  // delay is 650 ms. The shuffle changes which bubble gets which delay, not the times themselves.
  for (int i = 1; i <= 7; ++i) delays.push_back(i * 200 + 10 * rnd(0, 10));
  utils::shuffle_array(delays);
  double longest = 0;
  for (const auto& d : delays) longest = std::max(longest, d.get<double>());
  // Drops the timers of an earlier extra; otherwise its end timer would cut the sound while the
  // new bubbles still rise.
  cancel_timer("delay_bubbling");
  cancel_timer("delay_bubbling_end");
  std::weak_ptr<Pot> w = std::static_pointer_cast<Pot>(shared_from_this());
  add_timer("delay_bubbling", 500, [w, longest](platform::anim::TimerEvent&) {
    auto p = w.lock();
    if (!p) return;
    // A loop that is already playing is kept, so two extras in quick succession do not stack the
    // sound.
    if (!p->bubbling_channel || !platform::audio::is_playing(*p->bubbling_channel))
      p->bubbling_channel = play("tree_item_bubbles", {.volume = 1.0, .loops = -1});
    // Counted from the start of the sound: with a longest delay of 1450 ms the loop ends 500 +
    // 1450 + 1000 = 2950 ms after the drop.
    p->add_timer("delay_bubbling_end", longest + 1000, [w](platform::anim::TimerEvent&) {
      if (auto p2 = w.lock()) stop_channel(p2->bubbling_channel);
    });
  });
  for (const auto& d : delays) new_bubble_particle(d.get<double>());
}

// After its delay a bubble rises for 1000 ms, swells for 200, bursts for 200 and is then
// destroyed. The outer object carries the position and the base scale, the inner group the
// swelling.
void Pot::new_bubble_particle(double delay) {
  auto l = liquid();
  if (!l || !layers || !layers->count("drop_items")) return;
  // The counter gives each bubble its own key, which serves as item name and transition name, so
  // bubbles on screen together do not replace one another.
  const std::string key = "bubble_" + std::to_string(++bubble_cnt);
  auto bubble = std::make_shared<DisplayObject>();
  bubble->name = key;
  auto inner = pd::new_group(bubble.get());
  auto ball = picture(inner.get(), "mg_particle_bubble.png", 65, 65, 0, 0);
  auto burst = picture(inner.get(), "mg_particle_burst.png", 65, 65, 0, 0);
  burst->isVisible = false;
  bubble->xScale = bubble->yScale = 0.3f;
  bubble->x = 5.f * rnd(-5, 5);
  // The resting height is taken from the surface as it is now; a bubble does not follow a level
  // that moves later.
  const float rest = l->y - 2 + rnd(-15, 3);
  bubble->y = rest + 100;
  // Mended: a bubble waiting out its delay 100 px down sat still, showing, in the liquid; it hides until it rises.
  bubble->isVisible = false;
  (*layers)["drop_items"]->insert(bubble);
  (*items)[key] = bubble;
  std::weak_ptr<Pot> w = std::static_pointer_cast<Pot>(shared_from_this());
  auto rise = tween(1000, {{"y", rest}}, {});
  rise.delay = delay;
  rise.on_start = [bubble_w = std::weak_ptr<DisplayObject>(bubble)](const auto&) {
    if (auto b = bubble_w.lock()) b->isVisible = true;
  };
  rise.on_complete = [w, key, inner, ball, burst](const auto&) {
    auto p = w.lock();
    if (!p) return;
    auto grow = tween(200, {{"xScale", 1.2}, {"yScale", 1.2}}, std::string("inQuad"));
    grow.on_complete = [w, key, inner, ball, burst](const auto&) {
      auto p2 = w.lock();
      if (!p2) return;
      ball->isVisible = false;
      burst->isVisible = true;
      // The inner scale multiplies the outer 0.3, so the burst ends at 0.3 * 1.6 = 0.48 of the
      // picture, about 31 wide.
      auto pop = tween(200, {{"xScale", 1.6}, {"yScale", 1.6}}, {});
      // Mended: spent bubbles piled up hidden in the pot, seven a drop; the spent one goes, not just its burst.
      pop.on_complete = [w, key](const auto&) {
        if (auto p3 = w.lock()) p3->destroy_item(key);
      };
      p2->add_transition(key, inner, pop);
    };
    p->add_transition(key, inner, grow);
  };
  add_transition(key, bubble, rise);
}

// --- the burner ---------------------------------------------------------------------------------

void Burner::create_fire() {
  if (layers && layers->count("front")) create_flame_ring(*this, (*layers)["front"].get(), 35, -37, 1, fire_count);
}

bool Burner::start_fire(bool on) {
  // Nothing happens until the third pour has settled and set can_start. The started flag is not
  // cleared when the fire goes out, so this method lights the burner once; the return value tells
  // whether the call took effect.
  if (!can_start || (on && started)) return false;
  started = true;
  // Reaches the pot through the device, which acts on lighting and ignores the call for putting
  // out.
  if (auto d = device.lock()) d->cook(on);
  if (on) {
    burn_channel = play("burner_burn", {.volume = 1.0, .loops = -1});
    cook_channel = play("pot_cooking", {.volume = 1.0, .loops = -1});
  } else {
    stop_channel(burn_channel);
    stop_channel(cook_channel);
  }
  light_flame_ring(*this, on, fire_count);
  return true;
}

// --- the pipe -----------------------------------------------------------------------------------

void Pipe::set_color(const std::string& key) {
  const Rgb* c = mix3_color(key);
  // A key without a mix leaves the pipe's present colour alone. Both stream pictures are painted,
  // as one takes over from the other.
  if (!c) return;
  gradient(item_of(*this, "pipe_color"), *c, *c);
  gradient(item_of(*this, "pipe_color_end"), *c, *c);
}

// Starts the stream's first sheet; its listener, set in new_pipe, fills the bottle when the sheet
// ends.
void Pipe::play() {
  if (auto s = std::dynamic_pointer_cast<pd::Sprite>(item_of(*this, "pipe_color"))) {
    s->set_sequence("start");
    s->play();
  } else {
    // Without its stream the pipe still fills the bottle once the stream would have reached it.
    std::weak_ptr<Pipe> w = std::static_pointer_cast<Pipe>(shared_from_this());
    add_timer("stream_end", sprite_sheets_def::getPotionPipeSequences().front().time, [w](platform::anim::TimerEvent&) {
      auto pp = w.lock();
      auto d = pp ? pp->device.lock() : nullptr;
      if (auto b = d ? d->potion() : nullptr) b->fill_up();
    });
  }
  // The full name is needed: inside this method a plain play would find the pipe's own member and
  // not the sound function.
  hospital_potions::play("potion_spirale_fill", {.volume = 1.0});
}

// --- the device ---------------------------------------------------------------------------------

std::shared_ptr<Pot> CookingDevice::pot() const { return std::dynamic_pointer_cast<Pot>(item_of(*this, "pot")); }
// Like its neighbours, looks the part up by name on each call and gives null before create() has
// stored it.
std::shared_ptr<Burner> CookingDevice::burner() const {
  return std::dynamic_pointer_cast<Burner>(item_of(*this, "burner"));
}
std::shared_ptr<Pipe> CookingDevice::pipe() const { return std::dynamic_pointer_cast<Pipe>(item_of(*this, "pipe")); }
std::shared_ptr<StartButton> CookingDevice::button() const {
  return std::dynamic_pointer_cast<StartButton>(item_of(*this, "button"));
}
std::shared_ptr<Bottle> CookingDevice::potion() const {
  return std::dynamic_pointer_cast<Bottle>(item_of(*this, "potion"));
}

void CookingDevice::fill(int id) {
  // Set before the pot starts to fill and cleared by the pot when the level has settled, unless
  // the pot is then full.
  busy = true;
  if (auto p = pot()) p->fill(id);
}

void CookingDevice::cook(bool on) {
  if (on)
    if (auto p = pot()) p->start_cooking();
}

// The fire, the button and the smoke are switched off before the finished potion is set up.
// Putting out the fire also ends its two looping sounds.
void CookingDevice::end_cooking() {
  if (auto b = burner()) b->start_fire(false);
  if (auto b = button()) b->switch_on(false);
  if (auto p = pot()) p->start_smoke(false);
  setup_end_potion();
}

namespace {

std::shared_ptr<Liquid> new_fill(const std::shared_ptr<CookingDevice>& dev) {
  auto liquid = std::make_shared<Liquid>();
  liquid->name = "pot_fill";
  liquid->device = dev;
  auto body = pd::new_rect(liquid.get(), 0, 0, 110, 75);
  // Anchored at its top edge, the rectangle hangs down from the liquid's origin, so the liquid's y
  // is the height of its surface.
  body->anchorY = 0;
  (*liquid->items)["fill"] = body;
  // The coloured surface and the picture over it share one group, so fix_scale resizes them
  // together.
  auto top = pd::new_group(liquid.get());
  top->y = 2;
  (*liquid->items)["top"] = top;
  (*liquid->items)["top_back"] = picture(top.get(), "mg_cooking_pot_potion_top_color.png", 111, 20, 0, 0);
  (*liquid->items)["top_front"] = picture(top.get(), "mg_cooking_pot_potion_top.png", 111, 20, 0, 0);
  return liquid;
}

std::shared_ptr<Pot> new_pot(const std::shared_ptr<CookingDevice>& dev) {
  auto pot = std::make_shared<Pot>();
  pot->name = "pot";
  pot->device = dev;
  for (const char* l : {"back", "middle", "pot", "drop_items", "particles", "front"}) pot->add_layer(l);
  (*pot->items)["pot_back"] = picture((*pot->layers)["back"].get(), "mg_cooking_pot_bg.png", 120, 110, 0, 0);
  (*pot->items)["pot_front"] = picture((*pot->layers)["front"].get(), "mg_cooking_pot_fg.png", 120, 110, 0, 0);
  auto liquid = new_fill(dev);
  liquid->y = 58;
  // Needs the y set just above; without this call the surface would keep its full width until the
  // first pour moves it.
  liquid->fix_scale();
  (*pot->layers)["pot"]->insert(liquid);
  (*pot->items)["pot_fill"] = liquid;
  // The two masks are separate because this one stays put, while the drop_items mask moves with
  // the level.
  utils::set_thumb_mask((*pot->layers)["pot"], std::string(kFolder) + "cooking_pot_mask", {.offset_y = -30});
  utils::set_thumb_mask((*pot->layers)["drop_items"], std::string(kFolder) + "mg_cooking_pot_mask4",
                        {.scale_x = 1.5, .offset_y = pot->start_maskY});
  lib_object::extend_on_destroy(*pot, [](DisplayObject& o) {
    // The cast is sound because the hook is put on a Pot. The bubbling loop has no end of its own,
    // so it must be stopped here if the pot goes before its timer fires.
    auto& p = static_cast<Pot&>(o);
    lib_particles::particle_params d;
    d.destroy = true;
    lib_particles::potion_splash(d);
    destroy_smoke_inside(p);
    stop_channel(p.bubbling_channel);
  });
  return pot;
}

std::shared_ptr<Burner> new_burner(const std::shared_ptr<CookingDevice>& dev) {
  auto b = std::make_shared<Burner>();
  b->name = "burner";
  b->device = dev;
  auto back = b->add_layer("back");
  auto front = b->add_layer("front");
  (*b->items)["burner_shadow"] = picture(back.get(), "mg_burner_shadow.png", 150, 90, 0.5f, 6.7f);
  (*b->items)["burner_img"] = picture(back.get(), "mg_burner.png", 152, 102, 0, 0);
  b->create_fire();
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& br = static_cast<Burner&>(o);
    // Both sounds loop without end and would go on after the burner is gone.
    stop_channel(br.burn_channel);
    stop_channel(br.cook_channel);
  });
  return b;
}

std::shared_ptr<Pipe> new_pipe(const std::shared_ptr<CookingDevice>& dev) {
  auto p = std::make_shared<Pipe>();
  p->name = "pipe";
  p->device = dev;
  auto back = p->add_layer("back");
  auto front = p->add_layer("front");
  (*p->items)["pipe_stand"] = picture(back.get(), "mg_cooking_pot_element1.png", 33, 75, 26, 15);
  auto start = pipe_sprite(back.get(), "pipe.png", "start");
  auto end = pipe_sprite(back.get(), "end.png", "end");
  // Kept: the stored pipe.png and end.png draw the stream along the tube from the pipe's origin, not from (-1.5, -23).
  if (start) {
    start->xScale = start->yScale = 2;
    (*p->items)["pipe_color"] = start;
    // The pipe owns the sprite and the sprite owns this listener, so a strong pointer here would
    // keep both alive in a cycle.
    std::weak_ptr<Pipe> w = p;
    start->add_listener("sprite", [w](const Json& e) {
      auto pp = w.lock();
      if (!pp || e.value("phase", "") != "ended") return false;
      auto s = item_of(*pp, "pipe_color");
      auto en = item_of(*pp, "pipe_color_end");
      // Swaps the finished sheet for the first picture of the closing one, which shows a standing
      // stream for 1800 ms before it plays. The bottle begins to fill at the swap, not after the
      // wait.
      if (s) s->alpha = 0;
      if (en) en->alpha = 1;
      pp->add_timer("delay_sprite", 1800, [w](platform::anim::TimerEvent&) {
        auto p2 = w.lock();
        if (!p2) return;
        if (auto sp = std::dynamic_pointer_cast<pd::Sprite>(item_of(*p2, "pipe_color_end"))) {
          sp->set_sequence("end");
          sp->play();
        }
      });
      if (auto d = pp->device.lock())
        if (auto b = d->potion()) b->fill_up();
      return false;
    });
  } else {
    debug("ERROR: the pipe's sheet pipe.png could not be made; the bottle fills without the stream");
  }
  if (end) {
    end->alpha = 0;
    (*p->items)["pipe_color_end"] = end;
  }
  (*p->items)["pipe_tube"] = picture(front.get(), "mg_cooking_pot_pipe_fg.png", 135, 98, 0, 0);
  auto pipe_end = picture(front.get(), "mg_cookig_pot_element3.png", 25, 20, 55, 3);
  // Sends the end piece behind the tube, although it was added to the same layer later.
  pipe_end->to_back();
  (*p->items)["pipe_end"] = pipe_end;
  return p;
}

}  // namespace

void CookingDevice::create() {
  // Requires that a shared pointer already owns the device, so this cannot run in a constructor;
  // new_cooking_device makes the object first and then calls it.
  auto d = std::static_pointer_cast<CookingDevice>(shared_from_this());
  for (const char* l : {"back", "middle", "pot", "front", "particles"}) add_layer(l);
  auto back = (*layers)["back"];
  (*items)["pad"] = picture(back.get(), "mg_table_pad.png", 220, 87, 0, 68);
  auto burner = new_burner(d);
  burner->x = -35.6f;
  burner->y = 94;
  back->insert(burner);
  (*items)["burner"] = burner;
  (*items)["left_stand"] = picture(back.get(), "mg_cooking_pot_element2.png", 60, 123, -68, 20);
  auto pipe = new_pipe(d);
  pipe->x = 111;
  pipe->y = 15;
  back->insert(pipe);
  (*items)["pipe"] = pipe;
  auto pot = new_pot(d);
  (*layers)["pot"]->insert(pot);
  (*items)["pot"] = pot;
  auto button = new_start_button(d);
  button->x = 78;
  button->y = 76;
  (*layers)["front"]->insert(button);
  (*items)["button"] = button;
  lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
    auto& dev = static_cast<CookingDevice&>(o);
    // The listener sits on the global input bus, which outlives the device, so it has to be
    // removed by hand; the zero marks it as removed.
    if (dev.shadow_listener) platform::input::bus().remove(dev.shadow_listener);
    dev.shadow_listener = 0;
  });
}

std::shared_ptr<CookingDevice> new_cooking_device() {
  auto d = std::make_shared<CookingDevice>();
  d->name = "device";
  d->create();
  return d;
}

}  // namespace hospital_potions
