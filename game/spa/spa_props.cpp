// The reception's props: the spray bottles (baby powder, perfumes), the
// tissue box, the bamboo, the trash can and the laptop.
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_reception_objects.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace spa_reception {

namespace pd = platform::display;
namespace lp = lib_particles;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

namespace {
const std::string kShadow = "images/spa/dentist_scene/tool_shadow_multiply.png";

// Multiply blending makes the shadow darken whatever lies under it instead of covering it. The y
// offset raises the shadow slightly above the prop's own origin; the callers pass small negative
// values.
NodePtr shadow_image(Node* parent, float w, float h, float y) {
  auto s = image(parent, kShadow, w, h);
  s->blend = pd::BlendMode::Multiply;
  s->y = y;
  return s;
}

// Sets the position and hands the prop to the parent group, then clears p.group. Anything that
// still needs the group must read it from p before this call, as make_bottle does for its
// particles. The insert uses shared_from_this, so the object must already be held by a shared_ptr.
template <class T>
void place(T& obj, PropParams& p) {
  obj.x = p.x;
  obj.y = p.y;
  if (p.group) p.group->insert(obj.shared_from_this());
  p.group = nullptr;
}
}  // namespace

// Ids count from 1, so id 3 reads table entry 2, and an id outside 1 to 3 gives a null pointer
// that the caller has to handle. The table is static and parsed on the first call, so a returned
// pointer stays valid afterwards.
const Json* reception_perfumes_def(int id) {
  static const Json table = Json::parse(R"([
    {"image": "parfume1.png", "width": 37, "height": 45, "shadow_w": 35, "shadow_h": 10, "shadow_y": -3,
     "particle": "parfume1_particle.png", "sound": "spa_parfum1"},
    {"image": "parfume2.png", "width": 36, "height": 49, "shadow_w": 20, "shadow_h": 8, "shadow_y": -4,
     "particle": "parfume2_particle.png", "sound": "spa_parfum2"},
    {"image": "parfume3.png", "width": 33, "height": 41, "shadow_w": 28, "shadow_h": 10, "shadow_y": -4,
     "particle": "parfume3_particle.png", "sound": "spa_parfum3"}])");
  if (id < 1 || id > 3) return nullptr;
  return &table[static_cast<std::size_t>(id - 1)];
}

// Parsed once, on the first call; later calls return a reference to the same static array, which
// stays valid.
const Json& reception_trash_def() {
  static const Json t = Json::parse(R"([{"image": "trash1.png", "width": 21, "height": 20},
                                         {"image": "trash2.png", "width": 33, "height": 28}])");
  return t;
}

// --- spray bottles ------------------------------------------------------------------

std::shared_ptr<SprayBottle> make_bottle(bool powder, PropParams& p) {
  // Builds both kinds of bottle. The powder has an opened and a closed group that open() swaps,
  // while a perfume is a single picture on the bottle layer. The rest of SprayBottle picks its
  // moving part by the same split: the opened group for powder, the bottle layer for perfume.
  auto b = std::make_shared<SprayBottle>();
  b->powder = powder;
  b->add_layer("shadow");
  auto bottle = b->add_layer("bottle");
  if (powder) {
    b->name = "baby_powder";
    (*b->items)["shadow"] = shadow_image((*b->layers)["shadow"].get(), 20, 8, -4);
    for (const char* g : {"opened", "closed"}) {
      auto grp = b->add_group(g, "bottle");
      grp->y = -25;
      (*b->items)[g] = image(grp.get(), std::string(kDir) + (g == std::string("opened") ? "baby_powder_opened.png" : "baby_powder.png"), 25, 49);
    }
    // The powder's emitter hangs in the opened group, so it follows that group's tilt and squash.
    b->emitter_parent_ = (*b->groups)["opened"];
    b->particles_group_ = p.particles_group;
  } else {
    const Json* def = reception_perfumes_def(p.id);
    // An unknown id falls back to perfume 1. p.id is corrected too, because the id, the name and
    // the particle id below are all built from it.
    if (!def) def = reception_perfumes_def(1), p.id = 1;
    b->id = p.id;
    b->name = "perfume_" + std::to_string(p.id);
    (*b->items)["shadow"] = shadow_image((*b->layers)["shadow"].get(), (*def)["shadow_w"], (*def)["shadow_h"], (*def)["shadow_y"]);
    (*b->items)["bottle"] = image(bottle.get(), std::string(kDir) + (*def)["image"].get<std::string>(), (*def)["width"],
                                  (*def)["height"], 0.5f, 1);
    // The product of two random numbers, 1 to 1000000, is appended to the perfume id, so two
    // bottles of the same perfume are unlikely to share emitters. With id 2 and draws 30 and 40
    // the particle id is "21200".
    const int salt = state_env::random_int(1, 1000);
    b->particle_id = std::to_string(p.id) + std::to_string(salt * state_env::random_int(1, 1000));
    b->emitter_parent_ = bottle;
    // Has to be read before place() below, which clears p.group.
    b->particles_group_ = p.group ? p.group->shared_from_this() : nullptr;
  }
  place(*b, p);
  // The spot where the bottle was placed is the one park() glides back to after every release.
  b->park_x = b->x;
  b->park_y = b->y;
  b->enable(true);
  // The listener is stored on the bottle, so it captures a weak pointer; a shared one would make
  // the bottle own itself and never be freed.
  auto weak = weak_of(*b);
  b->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch(e);
  });
  if (powder) b->open(false, true);
  // The perfume emitters are looked up by this bottle's own particle id, so destroying one bottle
  // leaves those of the others running. The cast holds because the hook is attached to a
  // SprayBottle only.
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& s = static_cast<SprayBottle&>(o);
    if (s.powder) {
      lp::baby_powder_particles({.destroy = true});
    } else {
      lp::perfume_particles({.destroy = true, .particle_id = s.particle_id});
      lp::perfume_sparkle_particles({.destroy = true, .particle_id = s.particle_id});
    }
  });
  return b;
}

std::shared_ptr<SprayBottle> new_baby_powder(PropParams p) { return make_bottle(true, p); }
std::shared_ptr<SprayBottle> new_perfume_bottle(PropParams p) { return make_bottle(false, p); }

// Handles one drag from press to release. The press lifts the bottle and takes the focus, moves
// carry it, and the release stops the squeezing and sends it home through park() and land(). The
// powder refuses touches until it has fully landed, while a perfume can be caught on its way back.
bool SprayBottle::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (powder && is_parking) return false;
  if (e.phase == "began") {
    cancel_transition("park");
    if (!powder) {
      // Caught while landing: the landing is cut short and the bottle lifted again.
      cancel_transition("land");
      cancel_transition("land_shadow");
      (*layers)["bottle"]->xScale = 1;
      (*layers)["bottle"]->yScale = 1;
      // The landing chain clears this flag in its last step, which was just cancelled, so it is
      // cleared by hand here.
      is_parking = false;
    }
    platform::input::set_focus(shared_from_this(), e.id);
    auto local = parent() ? parent()->content_to_local(e.x, e.y) : pd::Vec2{e.x, e.y};
    // Keeps the distance between the bottle and the finger, so the bottle doesn't jump under the
    // touch point. With x at 100 and a press at local 90, dx_ is 10, and a finger at 150 puts the
    // bottle at 160.
    dx_ = x - local.x;
    dy_ = y - local.y;
    lifted_ = true;
    if (powder) {
      open(true);
      // Only the lift starts here for the powder; its squeezing begins when the lift finishes,
      // through the callback in pick_up(). A perfume starts to squeeze in the same call as its
      // press.
      pick_up();
      play("spa_powder_pickup");
      check_direction();
    } else {
      to_front();
      pick_up();
      squeeze(true);
      check_direction();
    }
  } else if (e.phase == "moved" && lifted_) {
    auto local = parent() ? parent()->content_to_local(e.x, e.y) : pd::Vec2{e.x, e.y};
    x = local.x + dx_;
    y = local.y + dy_;
    lib_object_position::check_object_position(this);
    check_direction();
  } else if ((e.phase == "ended" || e.phase == "cancelled") && lifted_) {
    lifted_ = false;
    platform::input::set_focus(nullptr, e.id);
    // The release order matters. squeeze(false) returns the squeezed part to full size first, then
    // open(false) reads xScale to carry the tilt over, and only then does park() reset xScale to
    // 1.
    squeeze(false);
    if (powder) open(false);
    park();
  }
  return true;
}

// Swaps the two powder groups at once and animates only the one now visible, starting from the
// angle of the other so the change doesn't jump. The instant form sets both angles without a
// transition. A perfume has neither group.
void SprayBottle::open(bool opened, bool instant) {
  cancel_transition("open");
  auto op = (*groups)["opened"], cl = (*groups)["closed"];
  if (!op || !cl) return;
  op->isVisible = opened;
  cl->isVisible = !opened;
  if (instant) {
    op->rotation = cl->rotation = opened ? -60.0f : 0.0f;
    return;
  }
  if (opened) {
    op->rotation = cl->rotation;
    add_transition("open", op, tween(250, {{"rotation", -60}}, "outSine"));
  } else {
    // The angle is carried over with its mirroring, because park() sets xScale back to 1 right
    // after a release. A mirrored bottle, xScale -1, tilted by -60 looks turned by +60, so the
    // closed picture starts at 60 and still looks the same once the mirroring is gone.
    cl->rotation = op->rotation * xScale;
    add_transition("open", cl, tween(250, {{"rotation", 0}}, "outSine"));
  }
}

void SprayBottle::pick_up() {
  cancel_transition("pick_up");
  cancel_transition("shadow");
  auto bottle = (*layers)["bottle"];
  auto weak = weak_of(*this);
  if (powder) {
    if (on_pick_up) on_pick_up(*this, true);
    bottle->rotation = 0;
    // The powder is squeezed only after the 150 ms lift. A release before that must stop this
    // transition, which is why park() cancels "pick_up" for the powder.
    add_transition("pick_up", bottle, tween(150, {{"y", -30}}, "outSine", [weak] {
                     if (auto s = weak.lock()) s->squeeze(true);
                   }));
  } else {
    add_transition("pick_up", bottle, tween(150, {{"y", -30}}, "outSine"));
    if (on_pick_up) on_pick_up(*this, true);
  }
  add_transition("shadow", (*items)["shadow"], tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
}

// Starts or stops the squeeze loop. The scale goes back to 1 in both cases, because a cancelled
// transition can leave the part half squashed.
void SprayBottle::squeeze(bool on) {
  cancel_transition("squeeze");
  auto target = powder ? (*groups)["opened"] : (*layers)["bottle"];
  target->xScale = target->yScale = 1;
  squeezing_ = on;
  if (on) squeeze_step(0);
}

// Two half steps call each other for as long as squeezing_ holds: step 0 squashes the part, step 1
// lets it spring back. A perfume bursts at the start of step 0, once per 500 ms. The powder waits
// 100 ms, squashes for 250 ms and bursts as step 1 begins, so its first burst comes after 350 ms
// and the next ones 600 ms apart.
void SprayBottle::squeeze_step(int step) {
  if (!squeezing_) return;
  auto target = powder ? (*groups)["opened"] : (*layers)["bottle"];
  auto weak = weak_of(*this);
  auto next = [weak, step] {
    if (auto s = weak.lock()) s->squeeze_step(step == 0 ? 1 : 0);
  };
  if (step == 0) {
    if (!powder) burst();
    auto t = tween(250, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine", next);
    if (powder) t.delay = 100;
    add_transition("squeeze", target, t);
  } else {
    if (powder) burst();
    add_transition("squeeze", target, tween(250, {{"xScale", 1}, {"yScale", 1}}, "outSine", next));
  }
}

void SprayBottle::burst() {
  ++bursts;
  auto parent_node = emitter_parent_;
  if (powder) {
    // Half of the powder picture's height of 49, so the emitter sits at y -14.5 in the opened
    // group.
    const float top = -24.5f;
    lp::baby_powder_particles({.play = true, .x = 0, .y = top + 10, .group = parent_node, .particles_group = particles_group_});
    play("spa_powder");
  } else {
    const Json* def = reception_perfumes_def(id);
    // Perfume pictures are anchored at their bottom edge, so the top is the whole height above the
    // origin. Perfume 2 is 49 high, which puts both emitters at y -39.
    const float top = -(*def)["height"].get<float>();
    lp::particle_params mist{.play = true, .x = 3, .y = top + 10, .group = parent_node, .particles_group = particles_group_};
    mist.particle_id = particle_id;
    mist.sound = (*def)["sound"];
    mist.particle_data = lp::image_data{{std::string(kDir) + (*def)["particle"].get<std::string>()}, 35, 35};
    lp::perfume_particles(mist);
    lp::particle_params sparkle{.play = true, .x = 3, .y = top + 10, .group = parent_node, .particles_group = particles_group_};
    sparkle.particle_id = particle_id;
    lp::perfume_sparkle_particles(sparkle);
  }
}

// Turns the running emitters to the side the bottle faces. on_moved goes first, so a change it
// makes to xScale already counts in the angle: the powder sprays at -60 and a perfume at 90, or at
// 60 and -90 when xScale is -1.
void SprayBottle::check_direction() {
  if (on_moved) on_moved(*this);
  if (powder) {
    lp::baby_powder_particles({.r = -60 * xScale});
  } else {
    lp::particle_params p{.r = 90 * xScale};
    p.particle_id = particle_id;
    lp::perfume_particles(p);
    lp::perfume_sparkle_particles(p);
  }
}

// Glides the bottle back to its resting spot and then calls land(). is_parking stays set through
// both phases, until the last bounce of the landing ends.
void SprayBottle::park() {
  is_parking = true;
  xScale = 1;
  const double d = std::hypot(x - park_x, y - park_y);
  const double t = park_glide_time(d);
  if (powder) {
    // Stops a lift that is still running, so that it can't finish after the release and start the
    // squeezing again.
    cancel_transition("pick_up");
  } else if (on_park) {
    on_park(*this, "began");
  }
  cancel_transition("park");
  auto weak = weak_of(*this);
  auto arrive = [weak] {
    if (auto s = weak.lock()) s->land();
  };
  // Without a glide time there is nothing to animate, so the bottle is put exactly on its spot and
  // lands in the same call.
  if (t <= 0) {
    x = park_x;
    y = park_y;
    arrive();
    return;
  }
  add_transition("park", shared_from_this(), tween(t, {{"x", park_x}, {"y", park_y}}, "outSine", arrive));
}

// Drops the bottle layer from its lifted height in 150 ms, squashes it for 100 ms and springs it
// back for 500 ms, so is_parking clears about 750 ms after the landing begins. Every stage reuses
// the key "land", which lets touch() stop the chain at any stage with one cancel. The shadow runs
// the same stages under "land_shadow".
void SprayBottle::land() {
  if (on_pick_up) on_pick_up(*this, false);
  auto bottle = (*layers)["bottle"];
  auto shadow = (*items)["shadow"];
  auto weak = weak_of(*this);
  add_transition("land", bottle, tween(150, {{"x", 0}, {"y", 0}}, "", [weak, bottle] {
                   auto s = weak.lock();
                   if (!s) return;
                   play(s->powder ? "spa_powder_park" : "spa_parfum_park");
                   if (!s->powder && s->on_park) s->on_park(*s, "ended");
                   s->add_transition("land", bottle, tween(100, {{"xScale", 1.1}, {"yScale", 0.8}}, "outSine", [weak, bottle] {
                                       if (auto s2 = weak.lock())
                                         s2->add_transition("land", bottle, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak] {
                                                              if (auto s3 = weak.lock()) s3->is_parking = false;
                                                            }));
                                     }));
                 }));
  add_transition("land_shadow", shadow, tween(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, "", [weak, shadow] {
                   if (auto s = weak.lock())
                     s->add_transition("land_shadow", shadow, tween(100, {{"xScale", 1.1}, {"yScale", 0.8}}, "outSine", [weak, shadow] {
                                         if (auto s2 = weak.lock())
                                           s2->add_transition("land_shadow", shadow, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                       }));
                 }));
}

// --- tissue box -------------------------------------------------------------------------

std::shared_ptr<HandkerchiefBox> new_handkerchief_box(PropParams p) {
  auto b = std::make_shared<HandkerchiefBox>();
  b->name = "handkerchief_box";
  // The tissues go on the middle layer, so they are drawn between the back and the front of the
  // box and seem to come out of it.
  for (const char* l : {"back", "middle", "front"}) b->add_layer(l);
  (*b->items)["back"] = image((*b->layers)["back"].get(), std::string(kDir) + "handkerchief_box_back.png", 36, 17, 0.5f, 1);
  auto peek = image((*b->layers)["middle"].get(), std::string(kDir) + "handkerchief.png", 28, 23, 0.5f, 1);
  peek->y = -3;
  (*b->items)["tissue"] = peek;
  (*b->items)["front"] = image((*b->layers)["front"].get(), std::string(kDir) + "handkerchief_box_front.png", 36, 17, 0.5f, 1);
  place(*b, p);
  b->enable(true);
  auto weak = weak_of(*b);
  b->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch_box(e);
  });
  // Leaving the hall mid-wipe stops the wiping sound with the box.
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& box = static_cast<HandkerchiefBox&>(o);
    if (box.sound_channel) platform::audio::stop(*box.sound_channel);
    box.sound_channel.reset();
  });
  return b;
}

// Each press pulls out a new tissue under its own key, while the "tissue" item stays in the box as
// the next one peeking out. Presses are refused while a tissue is still rising, so two can't rise
// at once.
bool HandkerchiefBox::touch_box(const TouchEvent& e) {
  if (!enabled || e.phase != "began" || rising_) return false;
  ++tissue_cntr;
  const std::string key = "tissue_" + std::to_string(tissue_cntr);
  auto t = image((*layers)["middle"].get(), std::string(kDir) + "handkerchief.png", 28, 23, 0.5f, 1);
  t->name = key;
  t->y = -3;
  t->fields["idx"] = key;
  t->fields["can_drag"] = false;
  t->fields["was_moved"] = false;
  (*items)[key] = t;
  auto weak = weak_of(*this);
  std::weak_ptr<Node> wt = t;
  t->add_touch_listener([weak, wt](const TouchEvent& ev) {
    auto s = weak.lock();
    auto tissue = wt.lock();
    return s && tissue && s->touch_tissue(tissue, ev);
  });
  auto peek = (*items)["tissue"];
  peek->yScale = 0.5f;
  add_transition("peek", peek, tween(750, {{"yScale", 1}}, "outElastic"));
  play("spa_tissues");
  // The new tissue never got this press itself, so the event is passed on by hand; the "began"
  // branch then moves the focus from the box to the tissue.
  touch_tissue(t, e);
  return true;
}

// Runs a pulled tissue from its rise to its removal. It can be dragged only after the 150 ms rise.
// Moving it over the pet starts the wiping animation and sound, and leaving the pet or letting go
// ends the animation.
bool HandkerchiefBox::touch_tissue(const NodePtr& t, const TouchEvent& e) {
  const std::string key = t->fields.value("idx", "");
  if (e.phase == "began") {
    platform::input::set_focus(t, e.id);
    rising_ = true;
    const float fx = e.x, fy = e.y;
    auto weak = weak_of(*this);
    std::weak_ptr<Node> wt = t;
    add_transition("pick_up", t, tween(150, {{"y", -20}}, "outSine", [weak, wt, fx, fy] {
                     auto s = weak.lock();
                     auto tissue = wt.lock();
                     if (!s || !tissue) return;
                     s->rising_ = false;
                     if (s->on_pick_up) s->on_pick_up(*s, true, tissue);
                     tissue->fields["can_drag"] = true;
                     // The offset is measured from the first touch point after the rise, so the 20
                     // units of lift are part of it. If the tissue then sits at y -20 and the
                     // press was at local y -10, dy is -10, and a finger at -40 puts the tissue at
                     // -50.
                     auto local = tissue->parent() ? tissue->parent()->content_to_local(fx, fy) : pd::Vec2{fx, fy};
                     tissue->fields["dx"] = tissue->x - local.x;
                     tissue->fields["dy"] = tissue->y - local.y;
                   }));
    return true;
  }
  if (e.phase == "moved") {
    if (!t->fields.value("can_drag", false)) return true;
    auto local = t->parent() ? t->parent()->content_to_local(e.x, e.y) : pd::Vec2{e.x, e.y};
    t->x = local.x + t->fields.value("dx", 0.0f);
    t->y = local.y + t->fields.value("dy", 0.0f);
    lib_object_position::check_object_position(t.get());
    t->fields["was_moved"] = true;
    auto cat = pet ? pet() : nullptr;
    if (!cat) return true;
    if (cat->touch_on_spine(e.x, e.y)) {
      // Coming back onto the pet within 200 ms keeps the wiping going, so a short slip off it
      // doesn't restart the animation.
      cancel_timer("end_animation");
      if (!animation_active) {
        animation_active = true;
        if (cat->current_state == "sofa")
          platform::input::bus().dispatch("stats_update", {{"action", "handkerchief_start_s"}});
        else
          platform::input::bus().dispatch("stats_update", {{"action", "handkerchief_start"}, {"speak", false}});
      }
      if (!sound_channel) {
        auto weak = weak_of(*this);
        // Clearing the channel when the sound ends lets the next move over the pet play it again;
        // until then the sound isn't started twice.
        sound_channel = spa_common::play("tissue_use", {.done = [weak] {
          if (auto s = weak.lock()) s->sound_channel.reset();
        }});
      }
    } else if (animation_active && !(timers && timers->count("end_animation"))) {
      auto weak = weak_of(*this);
      add_timer("end_animation", 200, [weak](platform::anim::TimerEvent&) {
        if (auto s = weak.lock()) s->end_wiping();
      });
    }
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    cancel_transition("pick_up");
    // A release during the rise cancels the transition whose callback would clear this flag, so it
    // is cleared here; otherwise the box would refuse further presses.
    rising_ = false;
    cancel_timer("end_animation");
    // The handler runs before destroy_item(), while the tissue is still in the box's items. After
    // a release during the rise it gets false without a true before it.
    if (on_pick_up) on_pick_up(*this, false, t);
    destroy_item(key);
    if (animation_active) end_wiping();
  }
  return true;
}

// Reached from the 200 ms timer and from the release. Clearing animation_active first lets the
// next contact send a new start action. Without a pet the plain end action is sent.
void HandkerchiefBox::end_wiping() {
  animation_active = false;
  auto cat = pet ? pet() : nullptr;
  if (cat && cat->current_state == "sofa") {
    // Back on the sofa, the pet sits down again once it has been wiped.
    Json cb = stats_callbacks::hold([](const Json&) { platform::input::bus().dispatch("stats_update", {{"action", "spa_sofa_sit"}}); });
    platform::input::bus().dispatch("stats_update", {{"action", "handkerchief_end_s"}, {"anim_callback", cb}});
  } else {
    platform::input::bus().dispatch("stats_update", {{"action", "handkerchief_end"}, {"speak", false}});
  }
}

// --- bamboo ------------------------------------------------------------------------------

std::shared_ptr<Bamboo> new_bamboo(PropParams p) {
  auto b = std::make_shared<Bamboo>();
  b->name = "bamboo";
  b->add_layer("shadows");
  b->add_layer("main");
  const struct {
    const char* img;
    float w, h, x, sx;
  } stalks[] = {{"bamboo1.png", 27, 112, -30, 0.5f}, {"bamboo2.png", 30, 139, 0, 0.25f}, {"bamboo3.png", 36, 114, 30, 0}};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    auto sh = shadow_image((*b->layers)["shadows"].get(), 20, 8, -4.5f);
    sh->x = stalks[i].x + stalks[i].sx;
    (*b->items)["shadow_" + n] = sh;
    auto st = image((*b->layers)["main"].get(), std::string(kDir) + stalks[i].img, stalks[i].w, stalks[i].h, 0.5f, 1);
    st->x = stalks[i].x;
    st->name = "bamboo_" + n;
    (*b->items)["stalk_" + n] = st;
    auto weak = weak_of(*b);
    const int num = i + 1;
    // An enabled stalk consumes every touch phase but reacts only to the press. Its number tells
    // bounce_all() where the wave starts.
    st->add_touch_listener([weak, num](const TouchEvent& e) {
      auto s = weak.lock();
      if (!s || !s->enabled) return false;
      if (e.phase == "began") s->bounce_all(num);
      return true;
    });
  }
  b->callback = p.callback;
  place(*b, p);
  b->enable(true);
  lib_object::extend_on_destroy(*b, [](DisplayObject&) {
    // These ids must match the ones bounce() builds from "bamboo_" and the stalk number, or the
    // leaf emitters would outlive the plant.
    for (const char* id : {"bamboo_1", "bamboo_2", "bamboo_3"}) lp::plant_particles({.destroy = true, .particle_id = id});
  });
  return b;
}

// Sends a wave of bounces through the stalks, one step every 200 ms. A press on stalk 1 runs 1, 2,
// 3; a press on stalk 2 bounces it first and then 3 and 1 together. Presses during a running wave
// are ignored.
void Bamboo::bounce_all(int stalk) {
  if (is_bouncing) return;
  play("spa_flower_sticks" + std::to_string(state_env::random_int(1, 3)));
  if (callback) callback("bounce");
  is_bouncing = true;
  // The touched stalk first, then its neighbours outwards.
  std::vector<std::vector<int>> order;
  if (stalk == 1) order = {{1}, {2}, {3}};
  else if (stalk == 2) order = {{2}, {3, 1}};
  else order = {{3}, {2}, {1}};
  auto weak = weak_of(*this);
  // The function is shared because it has to call itself from later callbacks. It thereby holds
  // itself alive, and the timer at the end empties it to break that cycle.
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  *run = [weak, order, run](std::size_t k) {
    auto s = weak.lock();
    if (!s || k >= order.size()) return;
    for (std::size_t j = 0; j < order[k].size(); ++j) {
      // The chain goes on from the first stalk of a step; the last step's
      // first stalk ends the chain when its bounce settles.
      const bool leader = j == 0;
      s->bounce(order[k][j], leader ? std::function<void()>([run, k] { (*run)(k + 1); }) : std::function<void()>());
    }
  };
  (*run)(0);
  // 200 squash + 200 jump + 200 land + 750 spring per stalk, 200 ms apart.
  const double total = 200.0 * static_cast<double>(order.size() - 1) + 1350;
  add_timer("bouncing", total, [weak, run](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->is_bouncing = false;
    *run = nullptr;
  });
}

// One stalk's bounce: squash, jump, fall and spring back, with the shadow running alongside in
// stages of the same length. The step callback, where given, runs at the end of the squash.
void Bamboo::bounce(int stalk, std::function<void()> step) {
  const std::string n = std::to_string(stalk);
  auto st = (*items)["stalk_" + n];
  auto sh = (*items)["shadow_" + n];
  if (!st) return;
  // The resting height is stored on the first bounce only, so later bounces return to the same y
  // instead of drifting from wherever the stalk happens to be.
  if (!rest_y_[stalk]) rest_y_[stalk] = st->y;
  const float rest = *rest_y_[stalk];
  auto weak = weak_of(*this);
  const std::string key = "stalk_" + n, skey = "shadow_" + n;
  add_transition(key, st, tween(200, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [weak, st, step, rest, stalk, key] {
                   auto s = weak.lock();
                   if (!s) return;
                   if (step) step();
                   // yScale is 0.8 at this moment, so the leaves start on the squashed stalk. For
                   // a height of 139, h is 111.2 and they appear about 94.5 above its foot.
                   const float h = st->height() * st->yScale;
                   lp::particle_params leaves{.play = true, .x = st->x, .y = st->y - 0.85f * h, .group = (*s->layers)["main"]};
                   leaves.particle_id = "bamboo_" + std::to_string(stalk);
                   leaves.def_id = "bamboo";
                   lp::plant_particles(leaves);
                   s->add_transition(key, st, tween(200, {{"xScale", 0.9}, {"yScale", 1.1}, {"y", rest - 15}}, "outSine", [weak, st, rest, key] {
                                       auto s2 = weak.lock();
                                       if (!s2) return;
                                       s2->add_transition(key, st, tween(200, {{"xScale", 1.2}, {"yScale", 0.8}, {"y", rest}}, "inSine", [weak, st, key] {
                                                            auto s3 = weak.lock();
                                                            if (!s3) return;
                                                            play("spa_drop_item");
                                                            s3->add_transition(key, st, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                                          }));
                                     }));
                 }));
  if (sh)
    add_transition(skey, sh, tween(200, {{"xScale", 1.1}, {"yScale", 1.1}}, "outSine", [weak, sh, skey] {
                     auto s = weak.lock();
                     if (!s) return;
                     // The shadow shrinks and fades while the stalk is in the air, and widens
                     // again in the same 200 ms in which the stalk falls.
                     s->add_transition(skey, sh, tween(200, {{"xScale", 0.3}, {"yScale", 0.3}, {"alpha", 0.5}}, "outSine", [weak, sh, skey] {
                                         auto s2 = weak.lock();
                                         if (!s2) return;
                                         s2->add_transition(skey, sh, tween(200, {{"xScale", 1.2}, {"yScale", 1.2}, {"alpha", 1}}, "inSine", [weak, sh, skey] {
                                                              if (auto s3 = weak.lock()) s3->add_transition(skey, sh, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                                            }));
                                       }));
                   }));
}

// --- trash can and laptop ------------------------------------------------------------

namespace {
// Builds a prop with one layer per state. The item keys join the layer name and a count from 1, so
// the trash can gets "closed1", "opened1" and "opened2". All pictures share one size and stand on
// their bottom edge.
std::shared_ptr<ToggleProp> toggle_prop(PropParams& p, const char* name, std::vector<const char*> closed,
                                        std::vector<const char*> opened, float w, float h, const char* open_sound,
                                        const char* close_sound) {
  auto t = std::make_shared<ToggleProp>();
  t->name = name;
  for (auto [layer, files] : {std::pair{"closed", closed}, std::pair{"opened", opened}}) {
    auto l = t->add_layer(layer);
    int i = 0;
    for (const char* f : files) (*t->items)[std::string(layer) + std::to_string(++i)] = image(l.get(), std::string(kDir) + f, w, h, 0.5f, 1);
  }
  t->open_sound = open_sound;
  t->close_sound = close_sound;
  t->callback = p.toggled;
  place(*t, p);
  // Starts closed without a sound, since this is only the initial state.
  t->open(false, true);
  t->enable(true);
  auto weak = weak_of(*t);
  t->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began") {
      s->open(!s->is_opened);
      // The callback reports a toggle by touch only; code that calls open() directly changes the
      // picture and the sound but doesn't trigger it.
      if (s->callback) s->callback(s->is_opened);
    }
    return true;
  });
  return t;
}
}  // namespace

// Shows exactly one of the two layers and keeps is_opened in step with it, which the touch
// listener reads to pick the next state.
void ToggleProp::open(bool on, bool silent) {
  is_opened = on;
  (*layers)["opened"]->isVisible = on;
  (*layers)["closed"]->isVisible = !on;
  if (!silent) play(on ? open_sound : close_sound, {.volume = volume});
}

std::shared_ptr<ToggleProp> new_trash_can(PropParams p) {
  return toggle_prop(p, "trash_can", {"trash_bin_closed.png"}, {"trash_bin_back.png", "trash_bin_front.png"}, 35, 62,
                     "spa_trashcan_open", "spa_trashcan_close");
}

std::shared_ptr<ToggleProp> new_nails_laptop(PropParams p) {
  return toggle_prop(p, "laptop", {"nails_laptop_closed.png"}, {"nails_laptop_opened.png"}, 45, 41, "spa_laptop_open",
                     "spa_laptop_close");
}

}  // namespace spa_reception
