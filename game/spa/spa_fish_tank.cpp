// The reception's fish tank: a fish crossing from half to half, waving
// plants, bubbles with ripples, and the food can that pours while it is held
// over the water and grows the young fish after two unbroken seconds.
#include <cmath>

#include "game/display/lib_object_position.hpp"
#include "game/display/object_def.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_reception_objects.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace spa_reception {

namespace pd = platform::display;
namespace lp = lib_particles;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

namespace {
// Heights are negative upwards from the tank's foot. Bubbles burst and ripples spread at the water
// line; the park point is where the food can stands, right of the tank.
constexpr float kWaterLine = -50, kParkX = 65, kParkY = 3;

// The plants' root is a point of the picture, not its centre.
NodePtr plant(Node* parent, float x, float y, float scale, bool mirrored) {
  // The anchor puts the root at (25, 36) of the 43-point picture. Scaling and mirroring both work
  // around it, so a mirrored plant keeps its root at x, y.
  auto p = image(parent, std::string(kDir) + "fish_plant.png", 43, 43, 25.0f / 43, 36.0f / 43);
  p->x = x;
  p->y = y;
  p->xScale = mirrored ? -scale : scale;
  p->yScale = scale;
  return p;
}
}  // namespace

// Makes the fish even when its sheet cannot be read. It then has no sprite, but the object exists,
// so the tank can still move and grow it.
std::shared_ptr<SpaFish> new_spa_fish(FishParams p) {
  auto f = std::make_shared<SpaFish>();
  f->name = "spa_fish";
  auto layer = f->add_layer("fish");
  const std::string module = "images.spa.reception.fish.sprite_fish";
  if (object_def::data_module(module)) {
    auto [sprite, sheet] =
        object_def::add_image({{"image", std::string(kDir) + "fish/fish_fish.png"}, {"sprite_data", module}}, layer.get());
    if (sprite) (*f->items)["sprite"] = sprite;
    if (sheet) (*f->sprites)["fish"] = sheet;
  }
  if (!f->items->count("sprite"))
    platform::log::debug("spa", "fish tank: the fish's sheet " + module + " cannot be read; the tank has no fish");
  // The size is put on the layer, not on the fish. The fish's own xScale is left for the swimming
  // direction, so growing and turning do not disturb each other.
  layer->xScale = layer->yScale = 0.6f;
  f->x = p.x;
  f->y = p.y;
  if (p.group) p.group->insert(f);
  return f;
}

// Marks the fish as grown before the animation begins, so feeding during it does not set up a
// second growth.
void SpaFish::grow() {
  is_grown = true;
  play("spa_fish_grow");
  auto layer = (*layers)["fish"];
  auto weak = weak_of(*this);
  struct Step {
    double ms, scale;
    const char* ease;
  };
  // The scale goes from 0.6 to 0.7, 0.6, 0.8, 0.7 and springs to 1, 1550 ms in all.
  static const Step steps[] = {{250, 0.7, "outSine"}, {150, 0.6, "outSine"}, {250, 0.8, "outSine"},
                               {150, 0.7, "outSine"}, {750, 1, "outElastic"}};
  // The function holds a pointer to itself, which keeps it alive between two steps.
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  *run = [weak, layer, run](std::size_t i) {
    auto s = weak.lock();
    // After the fifth step, or when the fish is gone, the function is emptied, which breaks that
    // hold. Nothing captured may be used after that, so it returns at once.
    if (!s || i >= std::size(steps)) {
      *run = nullptr;
      return;
    }
    s->add_transition("grow", layer, tween(steps[i].ms, {{"xScale", steps[i].scale}, {"yScale", steps[i].scale}}, steps[i].ease,
                                          [run, i] {
                                            if (*run) (*run)(i + 1);
                                          }));
  };
  (*run)(0);
}

// Builds the tank first and starts its life last: the plants, the fish and the bubble are looked
// up by name, so the items must be filled before those calls.
std::shared_ptr<FishTank> new_fish_tank(FishTankParams p) {
  auto t = std::make_shared<FishTank>();
  t->name = "fish_tank";
  // The order is the drawing order: the fish swims between the two panes, and the parked can
  // stands in front of everything.
  for (const char* l : {"back", "fish", "front", "food"}) t->add_layer(l);
  auto back = (*t->layers)["back"];
  (*t->items)["back_pane"] = image(back.get(), std::string(kDir) + "fish_tank_back.png", 120, 77, 0.5f, 1);
  (*t->items)["plant_1"] = plant(back.get(), -30, -25, 1, true);
  (*t->items)["stones"] = image(back.get(), std::string(kDir) + "fish_tank_stones.png", 120, 77, 0.5f, 1);
  auto fish_layer = (*t->layers)["fish"];
  (*t->items)["fish"] = new_spa_fish({.x = -10, .y = -37, .group = fish_layer.get()});
  // One bubble and three waves are made hidden and used again for each round.
  auto bubble = image(fish_layer.get(), std::string(kDir) + "bubble.png", 8, 8);
  bubble->y = -10;
  bubble->isVisible = false;
  (*t->items)["bubble"] = bubble;
  for (int i = 1; i <= 3; ++i) {
    auto w = image(fish_layer.get(), std::string(kDir) + "wave.png", 40, 20);
    w->y = kWaterLine;
    w->isVisible = false;
    (*t->items)["wave_" + std::to_string(i)] = w;
  }
  auto front = (*t->layers)["front"];
  (*t->items)["plant_2"] = plant(front.get(), 30, -12, 0.8f, false);
  (*t->items)["front_pane"] = image(front.get(), std::string(kDir) + "fish_tank_front.png", 120, 77, 0.5f, 1);
  auto food = (*t->layers)["food"];
  // The whole "food" layer is what the finger drags. The "food" group inside it holds the can and
  // is lifted and squashed on its own, while the shadow has a group beside it.
  food->x = kParkX;
  food->y = kParkY;
  food->fields["park_x"] = kParkX;
  food->fields["park_y"] = kParkY;
  auto shadow = t->add_group("shadow", "food");
  auto sh = image(shadow.get(), "images/spa/dentist_scene/tool_shadow_multiply.png", 25, 10);
  sh->blend = pd::BlendMode::Multiply;
  sh->y = -3;
  auto can_group = t->add_group("food", "food");
  auto can = image(can_group.get(), std::string(kDir) + "fish_food.png", 35, 50);
  // Half the can's height of 50, so its bottom rests on the group's origin and a squash on landing
  // works from the base.
  can->y = -25;
  can->name = "fish_food";
  (*t->items)["can"] = can;
  t->x = p.x;
  t->y = p.y;
  if (p.group) p.group->insert(t);
  // The parent is needed only for the insert above; it is cleared so the stored parameters do not
  // keep a pointer to it.
  p.group = nullptr;
  t->params_ = std::move(p);
  t->wiggle(true, "plant_1");
  t->wiggle(true, "plant_2");
  t->start_fish(true);
  t->bubble();
  t->enable(true);
  // The listener belongs to a layer the tank owns, so a strong pointer here would keep the tank
  // alive.
  auto weak = weak_of(*t);
  food->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch(e);
  });
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) {
    auto& s = static_cast<FishTank&>(o);
    // The glide home is stopped first, so its end step cannot run during the teardown. A can that
    // sits elsewhere, as it does in the front layer while dragged, then goes back under the tank
    // to be destroyed with it.
    s.cancel_transition("park_food");
    if (auto f = (*s.layers)["food"]; f && f->parent() != &s) s.insert(f);
    for (const char* k : {"front", "back"}) lp::fish_food_particles({.destroy = true, .particle_id = k});
  });
  return t;
}

std::shared_ptr<SpaFish> FishTank::fish() const { return std::static_pointer_cast<SpaFish>(items ? items->at("fish") : nullptr); }

// Switches the waving effect of a named item on or off; an empty effect name takes it away. An
// unknown item is ignored.
void FishTank::wiggle(bool on, const std::string& item) {
  auto it = items->find(item);
  if (it == items->end() || !it->second) return;
  auto& n = *it->second;
  if (!on) {
    n.set_effect("");
    return;
  }
  n.set_effect("filter.custom.flag_shader_h");
  n.set_effect_input("amount", {0.04f, 0, 0, 0});
  n.set_effect_input("intensity", {4, 0, 0, 0});
  n.set_effect_input("speed", {2, 0, 0, 0});
  n.set_effect_input("offset", {0, 0, 0, 0});
}

// Waits about 2 to 4 seconds before the next crossing. The old timer is cancelled first, so
// calling this twice still leaves one pending move.
void FishTank::start_fish(bool on) {
  cancel_timer("fish_move");
  if (!on) return;
  auto weak = weak_of(*this);
  add_timer("fish_move", 100.0 * state_env::random_int(20, 40), [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->fish_move();
  });
}

// Swims to the other half: from x -10 the target lies between 5 and 18, and from there between -18
// and -5. The end of each crossing calls start_fish again, which keeps the fish going.
void FishTank::fish_move() {
  cancel_timer("fish_move");
  auto f = fish();
  if (!f) return;
  const float tx = static_cast<float>(f->x < 0 ? state_env::random_int(5, 18) : state_env::random_int(-18, -5));
  const float ty = -37.0f + static_cast<float>(state_env::random_int(-1, 4));
  // Only the sign changes with the direction. Taking the absolute value first stops a fish that
  // already faces left from being flipped back by a second minus.
  f->xScale = std::abs(f->xScale) * (f->x <= tx ? 1.0f : -1.0f);
  auto weak = weak_of(*this);
  add_transition("fish_move", f, tween(state_env::random_int(1000, 1500), {{"x", tx}, {"y", ty}}, "outSine", [weak] {
                   if (auto s = weak.lock()) s->start_fish(true);
                 }));
}

// Starts one round: a wait of about 3 seconds, one second of rising, then three ripples. The end
// of the third ripple calls this again, so rounds do not overlap.
void FishTank::bubble() {
  bubble_x_ = static_cast<float>(state_env::random_int(-20, 20));
  auto weak = weak_of(*this);
  add_timer("bubble", state_env::random_int(2500, 3500), [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    s->is_bubbling = true;
    auto b = (*s->items)["bubble"];
    b->x = s->bubble_x_;
    b->y = -10;
    b->xScale = b->yScale = 0.01f;
    b->isVisible = true;
    s->add_transition("bubble", b, tween(1000, {{"y", kWaterLine}, {"xScale", 1}, {"yScale", 1}}, "inSine", [weak, b] {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        play("spa_fish_bubble");
                        b->isVisible = false;
                        const float x = s2->bubble_x_;
                        s2->ripple(1, x);
                        // The timer fires twice. Ripple 1 starts when the bubble bursts, ripple 2
                        // after 444 ms and ripple 3 after 888.
                        s2->add_timer("waves", 444, [weak, x](platform::anim::TimerEvent& e) {
                          if (auto s3 = weak.lock()) s3->ripple(e.count == 1 ? 2 : 3, x);
                        }, 2);
                      }));
  });
}

// Spreads one wave for a second and fades it for another half. Everything is reset first, because
// the wave was left at scale 1.1 and fully faded by its last use.
void FishTank::ripple(int n, float x) {
  auto w = (*items)["wave_" + std::to_string(n)];
  w->x = x;
  w->y = kWaterLine;
  w->xScale = w->yScale = 0.2f;
  w->alpha = 1;
  w->isVisible = true;
  auto weak = weak_of(*this);
  const std::string key = "wave_" + std::to_string(n);
  add_transition(key, w, tween(1000, {{"xScale", 1}, {"yScale", 1}}, "outSine", [weak, w, n, key] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->add_transition(key, w, tween(500, {{"xScale", 1.1}, {"yScale", 1.1}, {"alpha", 0}}, "outSine", [weak, w, n] {
                                       auto s2 = weak.lock();
                                       if (!s2) return;
                                       w->isVisible = false;
                                       // The third wave starts last and each lasts equally long,
                                       // so the other two have ended when it does.
                                       if (n == 3) {
                                         s2->is_bubbling = false;
                                         s2->bubble();
                                       }
                                     }));
                 }));
}

// The zone runs from -30 to 80 across and from -128.5 to -48.5 in height, edges included. The
// parked can, with its centre at (65, -22), is outside.
bool FishTank::in_feeding_zone(float x, float y) {
  // 25 right of and 50 above the back pane's centre (the pane stands 77 high on the origin).
  const float cx = 25, cy = -77.0f / 2 - 50;
  return std::abs(x - cx) <= 55 && std::abs(y - cy) <= 40;
}

// Carries the can from grab to release. The "held" field ties the phases together: a move or a
// lift without a grab before it changes nothing.
bool FishTank::touch(const TouchEvent& e) {
  auto food = (*layers)["food"];
  auto drag = (*layers)["front"];
  // Mended: a can held while the tank is disabled still follows its finger and goes home when it lifts,
  // where it hung in the air pouring for good.
  if (!enabled && !food->fields.value("held", false)) return false;
  if (e.phase == "began") {
    // The can may be caught on its way home or while it lands, so both animations are stopped, and
    // the squash they may have left is reset below.
    cancel_transition("park_food");
    cancel_transition("land");
    (*groups)["food"]->xScale = (*groups)["food"]->yScale = 1;
    // With the focus set, the finger's later events reach the can even when it slips off the
    // picture.
    platform::input::set_focus(food, e.id);
    auto local = drag->content_to_local(e.x, e.y);
    // The can's place in the drag layer, whose frame is the tank's.
    dx_ = food->x - local.x;
    // The distance to the finger is kept, so the can does not jump under it when grabbed.
    dy_ = food->y - local.y;
    drag->insert(food);
    food->x = local.x + dx_;
    food->y = local.y + dy_;
    food->fields["held"] = true;
    pick_up();
  } else if (e.phase == "moved" && food->fields.value("held", false)) {
    auto local = drag->content_to_local(e.x, e.y);
    food->x = local.x + dx_;
    food->y = local.y + dy_;
    // This runs before the zone test, so the test uses the position it leaves the can at.
    lib_object_position::check_object_position(food.get());
    auto can = (*items)["can"];
    // The can image's centre in the tank's frame.
    feed(in_feeding_zone(food->x + (*groups)["food"]->x + can->x, food->y + (*groups)["food"]->y + can->y));
  } else if ((e.phase == "ended" || e.phase == "cancelled") && food->fields.value("held", false)) {
    // Cleared before parking, so no late move can tilt the can again.
    food->fields["held"] = false;
    platform::input::set_focus(nullptr, e.id);
    park_food();
  }
  return true;
}

// Lifts the can by 30 and fades its shadow. The owner is told first, with true; the matching false
// comes when the can arrives home.
void FishTank::pick_up() {
  if (on_pick_up) on_pick_up(*this, true);
  play("spa_fish_feeder_pickup");
  add_transition("pick_up", (*groups)["food"], tween(150, {{"y", -30}}, "outSine"));
  add_transition("shadow", (*groups)["shadow"], tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
}

// Called on every move, but acts only when the can enters or leaves the zone. Without the
// comparison each move would restart the two-second wait and the fish would not grow while the
// finger moves.
void FishTank::feed(bool inside) {
  const float want = inside ? -80.0f : 0.0f;
  if (want == target_r) return;
  target_r = want;
  add_transition("rotate_food", (*items)["can"], tween(100, {{"rotation", want}}, "outSine"));
  food_particles(inside);
}

// Starts or stops the pouring. The growth timer is cancelled in both cases, so leaving the zone
// after 1.9 seconds means the full two seconds begin again on return.
void FishTank::food_particles(bool on) {
  cancel_timer("feed_fish");
  auto grp = (*groups)["food"];
  if (on) {
    // The flakes come from two emitters at the same spot, one drawing in the front layer and one
    // in the fish's, so some fall before the fish and some behind it.
    lp::particle_params front{.play = true, .x = -20, .y = -25, .group = grp, .particles_group = (*layers)["front"]};
    front.particle_id = "front";
    front.properties = {{"lifeTime", 100}};
    lp::fish_food_particles(front);
    const auto& m = pd::stage().metrics();
    // The lower edge for the back flakes is 10 above the tank's foot, converted because the draw
    // area is given in content coordinates. Flakes that leave the area are removed.
    const auto base = local_to_content(0, -10);
    lp::particle_params back{.play = true, .x = -20, .y = -25, .group = grp, .particles_group = (*layers)["fish"]};
    back.particle_id = "back";
    back.sound = "spa_fish_feeder";
    back.properties = {{"drawArea", {m.screenOriginX, m.screenOriginY, m.contentWidth - m.screenOriginX, base.y}},
                       {"killOutsideScreen", true}};
    lp::fish_food_particles(back);
    auto f = fish();
    // A grown fish can still be fed, but no timer is set, so "grow" is not reported for it.
    if (f && !f->is_grown) {
      auto weak = weak_of(*this);
      add_timer("feed_fish", 2000, [weak](platform::anim::TimerEvent&) {
        auto s = weak.lock();
        if (!s) return;
        if (auto fi = s->fish()) fi->grow();
        // Comes after the growth has begun, so the listener already finds the fish marked as
        // grown.
        if (s->params_.callback) s->params_.callback("grow");
      });
    }
    if (params_.callback) params_.callback("start");
  } else {
    for (const char* k : {"front", "back"}) lp::fish_food_particles({.stop = true, .particle_id = k});
    if (params_.callback) params_.callback("stop");
  }
}

// Ends the pouring and sends the can home. The tilt's target is reset here, so the next visit to
// the zone counts as a new entry.
void FishTank::park_food() {
  const bool pouring = target_r != 0;
  target_r = 0;
  // Mended: only a pouring can stops its flakes and reports "stop"; a stop asked of flakes
  // that never ran would build their emitters (with no group) just to stop them.
  if (pouring) food_particles(false);
  auto food = (*layers)["food"];
  auto can = (*items)["can"];
  const double d = std::hypot(food->x - kParkX, food->y - kParkY);
  const double t = park_glide_time(d);
  auto weak = weak_of(*this);
  // Shared by both ways home. It puts the can back into the tank at its exact place, then drops
  // it, squashes it and lets it spring back, with the shadow following the same times.
  auto arrive = [weak, food] {
    auto s = weak.lock();
    if (!s) return;
    if (s->on_pick_up) s->on_pick_up(*s, false);
    // Undoes the move into the front layer made when the can was grabbed.
    s->insert(food);
    food->x = kParkX;
    food->y = kParkY;
    auto grp = (*s->groups)["food"], shadow = (*s->groups)["shadow"];
    s->add_transition("land", grp, tween(150, {{"y", 0}}, "", [weak, grp] {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        play("spa_fish_feeder_park");
                        s2->add_transition("land", grp, tween(100, {{"xScale", 1.1}, {"yScale", 0.8}}, "outSine", [weak, grp] {
                                             if (auto s3 = weak.lock())
                                               s3->add_transition("land", grp, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                           }));
                      }));
    s->add_transition("shadow", shadow, tween(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, "", [weak, shadow] {
                        if (auto s2 = weak.lock())
                          s2->add_transition("shadow", shadow, tween(100, {{"xScale", 1.1}, {"yScale", 0.8}}, "outSine", [weak, shadow] {
                                               if (auto s3 = weak.lock())
                                                 s3->add_transition("shadow", shadow, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                             }));
                      }));
  };
  if (t <= 0) {
    // Without a glide there is no time to tween the tilt, so the can is set upright directly.
    can->rotation = 0;
    arrive();
    return;
  }
  // The can is upright after three quarters of the glide: with 400 ms, after 300.
  add_transition("rotate_food", can, tween(0.75 * t, {{"rotation", 0}}, "outSine"));
  // The glide ends 10 above the resting place, at y -7; arriving sets the final 3.
  add_transition("park_food", food, tween(t, {{"x", kParkX}, {"y", kParkY - 10}}, "outSine", arrive));
}

}  // namespace spa_reception
