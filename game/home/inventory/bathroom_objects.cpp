// The toilet, the bath with its hand shower, and the bathroom's hand tools.
#include "game/home/inventory/bathroom_objects.hpp"

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/state_env.hpp"
#include "game/kit/kit.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

using kit::tween;

namespace {
namespace pd = platform::display;
namespace pp = platform::particles;
using platform::anim::TransitionParams;
// Builds the bathroom's touchable objects and turns touches into tweens, sounds, particles and the
// callbacks given in their options. A drag takes the finger's focus when it begins, follows only
// that finger, and gives the focus back at the end. The toilet returns its own brush on release,
// while the shower and the hand tools report the release through `ended_callback` and go home when
// `park` is called. The parking flags refuse touches until the way home is finished. Tweens run
// under string keys, so a new motion can cancel the old one, and their completions hold the object
// weakly.
const std::string kDir = "images/home/bathroom/";

using kit::play;

// Callers use the result unchecked, so the layer must have been added under this name first.
NodePtr layer_of(DisplayObject& o, const std::string& k) { return (*o.layers)[k]; }
}  // namespace

// Releases the finger only if this node still holds it, so destroying one object does not take the
// focus from another that has since taken the same finger.
void release_focus_of(const NodePtr& node, std::int64_t finger) {
  if (node && platform::input::focus(finger) == node) platform::input::set_focus(nullptr, finger);
}

// --- toilet ---------------------------------------------------------------------

std::shared_ptr<Toilet> new_bathroom_toilet(ToiletParams p) {
  auto t = std::make_shared<Toilet>();
  t->name = "toilet";
  t->def_name = "bathroom_toilet";
  t->def = home_lib_inventory_def::catalog(t->def_name);
  t->options = std::move(p);
  // Runs after `make_shared` because `create` calls `shared_from_this`, which needs an owning
  // pointer to exist already.
  t->create();
  return t;
}

void Toilet::create() {
  auto shadow_brush = pd::new_image(this, kDir + "bth_brush_shadow.png", 24, 8);
  shadow_brush->anchorY = 0;
  shadow_brush->x = -50;
  shadow_brush->y = -2;
  (*items)["shadow_brush"] = shadow_brush;
  // The order of the layers is their stacking order. The brush rests in a layer before "front",
  // which holds the bowl and the brush cup, so its lower end is covered by the cup; `brush_touch`
  // moves it to "front" for the drag.
  for (const char* l : {"pulley", "back", "brush", "smell", "front"}) add_layer(l);
  auto brush = pd::new_image(layer_of(*this, "brush").get(), kDir + "bth_toilet_brush.png", 16, 50);
  brush->anchorY = 1;
  brush->x = -50;
  brush->y = -6;
  brush->name = "toilet_brush";
  (*items)["brush"] = brush;
  auto pulley = layer_of(*this, "pulley");
  // The centre is -130 + 61 / 2 = -99.5, so the area spans y -130 to -69, the same as the string.
  // It is invisible but still hit-testable, which gives the 2-wide string a 30-wide target.
  auto touch_area = pd::new_rect(pulley.get(), -40, -130 + 30.5f, 30, 61);
  touch_area->isVisible = false;
  touch_area->isHitTestable = true;
  (*items)["pulley_touch"] = touch_area;
  auto string = pd::new_image(pulley.get(), kDir + "bth_pulley_string.png", 2, 61);
  string->anchorY = 0;
  auto handle = pd::new_image(pulley.get(), kDir + "bth_pulley_handle.png", 24, 6);
  // The handle turns about its right end, so a pull moves its left end, where the string hangs.
  handle->anchorX = 1;
  handle->x = -22;
  handle->y = -130;
  // The handle's left end is at -22 - 24 = -46, and the string hangs 3 units in from it, at -43.
  string->x = handle->x - 24 + 3;
  string->y = handle->y;
  (*items)["pulley_handle"] = handle;
  (*items)["pulley_string"] = string;
  listen_touch(pulley);
  std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
  brush->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->brush_touch(e) : false;
  });
  set(options.id);
  if (options.x) x = *options.x;
  if (options.y) y = *options.y;
  if (options.group) options.group->insert(shared_from_this());
  options.group = nullptr;
  // Subscribes once and keeps the id, which `on_toilet_destroy` needs to remove the listener from
  // the bus. The listener holds the toilet weakly, so the bus does not keep it alive.
  if (!shake_listener_)
    shake_listener_ = platform::input::bus().add("wc_shake", [weak](const Json&) {
      if (auto s = weak.lock()) s->shake(true);
      return false;
    });
  extend_on_destroy(*this, [](DisplayObject& o) { static_cast<Toilet&>(o).on_toilet_destroy(); });
}

// Swaps the pictures of the variant while `enabled` is off, so touches are refused during the
// rebuild. The pulley and the draggable brush are left alone. When no variant is found, `id`
// becomes 1 and the old pictures are removed without new ones.
void Toilet::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "toilet");
  id = v && want.is_number_integer() ? want : Json(1);
  // The variant's "brush" picture is the cup and is stored as "brush_cup", because the item key
  // "brush" belongs to the draggable brush made in `create`.
  for (const char* k : {"shadow", "toilet", "flusher", "cover", "cover_closed", "brush_cup", "shelf"}) destroy_item(k);
  const Json var = v ? *v : Json::object();
  auto back = layer_of(*this, "back"), front = layer_of(*this, "front");
  std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
  auto forward = [weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->options.toilet_callback ? s->options.toilet_callback(e) : false;
  };
  for (const char* k : {"shadow", "flusher", "cover", "cover_closed", "shelf"}) {
    if (!var.contains(k)) continue;
    auto img = new_def_image(var[k], back.get());
    if (!img) continue;
    if (std::string(k) == "shelf") img->y = -160;
    (*items)[k] = img;
  }
  if (var.contains("toilet"))
    if (auto bowl = new_def_image(var["toilet"], front.get())) {
      (*items)["toilet"] = bowl;
      // The bowl's size is more than a picture size: `brush_touch` and `park` take the rim's
      // height and the opening's width from it, and `shake` scales the cat's dip by it. The
      // defaults apply when the variant gives no size.
      bowl_h = var["toilet"].value("height", 90.0f);
      bowl_w = var["toilet"].value("width", 70.0f);
      bowl->add_touch_listener(forward);
    }
  if (var.contains("brush"))
    if (auto cup = new_def_image(var["brush"], front.get())) {
      // Lines the cup up with the brush's resting x, which `create` and `park` also set to -50.
      cup->x = -50;
      (*items)["brush_cup"] = cup;
    }
  if (auto f = item_of("flusher")) listen_touch(f);
  if (auto c = item_of("cover")) c->add_touch_listener(forward);
  // The new cover pictures know nothing of the current lid state, so it is applied to them again,
  // without the sound or the "nosing" event.
  open(is_opened, true);
  enabled = true;
}

// Shows one of the two cover pictures and hides the other; a variant may lack either. Only an
// opening that is not silent sends "nosing".
void Toilet::open(bool on, bool silent) {
  if (auto c = item_of("cover")) c->isVisible = on;
  if (auto c = item_of("cover_closed")) c->isVisible = !on;
  is_opened = on;
  if (silent) return;
  play("toilet_cover");
  if (on)
    platform::input::bus().dispatch("nosing", {{"target", "toilet"}, {"item", "toilet"}, {"spawn_offset_y", -40}});
}

// Returns false during a flush, so a second pull is not taken. `options.callback` runs as the
// flush starts, `flushed_callback` when the handle is back, 150 + 1000 = 1150 ms later.
bool Toilet::touch(const TouchEvent& e) {
  if (!enabled || is_flushing) return false;
  if (e.phase == "began") {
    std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
    flush([weak] {
      if (auto s = weak.lock(); s && s->options.flushed_callback) s->options.flushed_callback();
    });
    if (options.callback) options.callback();
  }
  return true;
}

// Handle and string move as a pair: 150 ms down, 1000 ms back. Both legs of each use the same key,
// so one cancel stops whichever is running. `is_flushing` is not checked here; `touch` does that.
void Toilet::flush(std::function<void()> done) {
  is_flushing = true;
  cancel_transition("pulley_handle");
  cancel_transition("pulley_string");
  play("toilet_flush");
  auto handle = item_of("pulley_handle"), string = item_of("pulley_string");
  std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
  add_transition("pulley_handle", handle, tween(150, {{"rotation", -15}}, "", [weak, handle, done] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->add_transition("pulley_handle", handle, tween(1000, {{"rotation", 0}}, "inSine", [weak, done] {
                                       auto s2 = weak.lock();
                                       if (!s2) return;
                                       // `done` runs while `is_flushing` is still set, so a touch
                                       // during the callback is refused.
                                       if (done) done();
                                       s2->is_flushing = false;
                                     }));
                 }));
  // The rest height comes from the handle, which only rotates, and not from the string, which may
  // be in mid-pull. A restarted flush therefore does not drift: the string goes from -130 to -125
  // and back to -130.
  const float base = handle->y;
  add_transition("pulley_string", string, tween(150, {{"y", base + 5}}, "", [weak, string, base] {
                   if (auto s = weak.lock()) s->add_transition("pulley_string", string, tween(1000, {{"y", base}}, "inSine"));
                 }));
}

// Squashes the bowl and lets it spring back, taking the cat in `cat_ref` along if there is one. A
// call to start during a shake is ignored; a call to stop cancels both motions and forgets the
// cat.
void Toilet::shake(bool on) {
  if (on && is_shaking) return;
  cancel_transition("shake");
  // A cancelled tween leaves the bowl at whatever scale it had reached, so the scale is put back
  // before anything else.
  if (auto bowl = item_of("toilet")) bowl->xScale = bowl->yScale = 1;
  auto pet = cat_ref.lock();
  cancel_transition("shake_cat");
  if (!on) {
    is_shaking = false;
    cat_ref.reset();
    return;
  }
  auto bowl = item_of("toilet");
  if (!bowl) return;
  double squash = 500;
  const double recover = 300;
  std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
  if (pet) {
    const float rest = pet->y;
    // One half of the cases lets the cat sink by a twentieth of the bowl's height, 4.5 for a bowl
    // of 90, in 500 ms. The other half tosses it up by 20 in 250 ms. `squash` is shared with the
    // bowl's tween below, so both turn back at the same moment.
    float to = rest + 0.05f * bowl_h;
    if (state_env::random_int(1, 100) <= 50) {
      squash = 250;
      to = rest - 20;
      play("wc_fall_2");
    } else {
      play("wc_fall_1");
    }
    std::weak_ptr<Node> wp = pet;
    add_transition("shake_cat", pet, tween(squash, {{"y", to}}, "outSine", [weak, wp, rest, recover] {
                     auto s = weak.lock();
                     auto p = wp.lock();
                     // The cat may have been released or replaced during the first leg; then the
                     // second leg must not pull it back to the old height.
                     if (!s || !p || s->cat_ref.lock() != p) return;
                     s->add_transition("shake_cat", p, tween(recover, {{"y", rest}}, "outBounce", [weak] {
                                         if (auto s2 = weak.lock()) s2->cat_ref.reset();
                                       }));
                   }));
  }
  is_shaking = true;
  add_transition("shake", bowl, tween(squash, {{"xScale", 1.05}, {"yScale", 0.95}}, "outSine", [weak, bowl, recover] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->add_transition("shake", bowl, tween(recover, {{"xScale", 1}, {"yScale", 1}}, "outBounce", [weak] {
                                       if (auto s2 = weak.lock()) s2->is_shaking = false;
                                     }));
                 }));
}

// Starts or stops the smell particles together with the flies, and does nothing if the state is
// already the wanted one. The emitter is looked up by its global name and made on first use.
void Toilet::smell(bool on, bool silent) {
  if (on == is_smelling) return;
  auto emitter = pp::find_emitter("BTH_E_SMELL");
  if (!emitter) {
    PresetOptions o;
    o.parent = layer_of(*this, "smell");
    init_smell_particles(o);
    emitter = pp::find_emitter("BTH_E_SMELL");
    if (emitter) {
      layer_of(*this, "smell")->insert(emitter);
      emitter->x = 0;
      emitter->y = -50;
    }
  }
  if (on) {
    if (emitter && !emitter->is_active()) emitter->start();
    flies(true);
  } else {
    if (emitter && emitter->is_active()) emitter->stop();
    // A silent stop also clears the particles already in the air, for a change that must show at
    // once.
    if (emitter && silent) emitter->clear();
    flies(false, silent);
  }
  is_smelling = on;
}

// Turning on fades the sprite in over 1000 ms and starts the looping buzz after 500 ms. Turning
// off fades out over 500 ms and then stops the buzz, or does both at once when silent. The cancel
// at the top keeps an unfinished fade-out from hiding flies that were just turned on again.
void Toilet::flies(bool on, bool silent) {
  cancel_transition("flies");
  auto sprite = item_of("flies");
  auto stop_buzz = [this] {
    cancel_timer("flies");
    if (flies_channel) platform::audio::stop(*flies_channel);
    flies_channel.reset();
  };
  if (on) {
    if (!sprite) {
      auto sheet = pd::new_image_sheet_grid(kDir + "bth_flies.png", 30, 38, 11);
      auto s = pd::new_sprite(layer_of(*this, "smell").get(), sheet, {{"flies1", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1124.9999085, 0}});
      s->y = -70;
      s->name = "flies";
      (*items)["flies"] = s;
      sprite = s;
    }
    sprite->isVisible = true;
    sprite->alpha = 0;
    if (auto s = std::dynamic_pointer_cast<pd::Sprite>(sprite)) {
      s->set_sequence("flies1");
      s->play();
    }
    add_transition("flies", sprite, tween(1000, {{"alpha", 1}}));
    // Stops a buzz left over from an interrupted fade-out. Without this the timer would overwrite
    // `flies_channel`, and the old endless loop could no longer be stopped.
    stop_buzz();
    std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
    add_timer("flies", 500, [weak](auto&) {
      if (auto s = weak.lock()) s->flies_channel = play("housefly", {.loops = -1});
    });
    return;
  }
  if (!sprite) return;
  // If the flies leave within the first 500 ms, the buzz has not started yet; the pending timer
  // must go, or it would start during the fade.
  cancel_timer("flies");
  auto hide = [sprite] {
    sprite->isVisible = false;
    if (auto s = std::dynamic_pointer_cast<pd::Sprite>(sprite)) s->pause();
  };
  if (silent) {
    hide();
    stop_buzz();
    return;
  }
  std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
  add_transition("flies", sprite, tween(500, {{"alpha", 0}}, "", [weak, hide] {
                   auto s = weak.lock();
                   if (!s) return;
                   hide();
                   if (s->flies_channel) platform::audio::stop(*s->flies_channel);
                   s->flies_channel.reset();
                 }));
}

// Drags the brush and decides when it dips into the bowl. The brush is anchored at its lower end,
// so its y is the tip, and `rim` is the bowl's top edge: -90 for a bowl 90 high. The "inserted"
// field remembers whether the brush is in the bowl, and so behind its picture.
bool Toilet::brush_touch(const TouchEvent& e) {
  auto brush = item_of("brush");
  if (!enabled || is_parking || !brush) return false;
  auto front = layer_of(*this, "front");
  const float rim = -bowl_h;
  if (e.phase == "began") {
    platform::input::set_focus(brush, e.id);
    finger_ = e.id;
    play("wc_brush_touch");
    auto l = content_to_local(e.x, e.y);
    // Keeps the distance between finger and brush, so the brush does not jump to the finger when
    // picked up.
    dx_ = l.x - brush->x;
    dy_ = l.y - brush->y;
    // Seeds the previous position, so the first move has something to compare with when looking
    // for a crossing of the rim.
    brush->fields["prev_x"] = brush->x;
    brush->fields["prev_y"] = brush->y;
    front->insert(brush);
    if (options.brush_began_callback) options.brush_began_callback(brush);
  } else if (e.phase == "moved") {
    if (platform::input::focus(e.id) != brush) return true;
    auto l = content_to_local(e.x, e.y);
    float nx = l.x - dx_, ny = l.y - dy_;
    const float py = brush->fields.value("prev_y", brush->y);
    bool inserted = brush->fields.value("inserted", false);
    if (is_opened) {
      if (inserted) {
        play("wc_brush_" + std::to_string(state_env::random_int(1, 4)), {.loops = 1, .channel = 31});
        // Limits the depth to 25 below the rim: with a bowl of 90 the tip stops at -65.
        ny = std::min(ny, rim + 25);
        // The brush comes out only when it is moving up and has passed the rim. It then goes back
        // on top of the bowl, and the brushing sounds on channels 31 and 32 stop.
        if (ny < py && ny < rim) {
          front->insert(brush);
          brush->fields["inserted"] = false;
          platform::audio::stop(31);
          platform::audio::stop(32);
        } else if (ny > rim) {
          // Keeps the brush between the walls with 15 to spare on each side: a width of 70 gives
          // -20 to 20. `std::clamp` needs its low bound at or below its high one, so the bowl must
          // be at least 30 wide.
          nx = std::clamp(nx, -bowl_w / 2 + 15, bowl_w / 2 - 15);
        }
      } else if (py < rim && ny > py && ny >= rim && nx > -bowl_w / 2 && nx < bowl_w / 2) {
        // Index 0 puts the brush before the bowl in the same layer, so the bowl's picture covers
        // the part that is inside.
        front->insert(0, brush);
        brush->fields["inserted"] = true;
      }
    }
    brush->x = nx;
    brush->y = ny;
    lib_object_position::check_object_position(brush.get());
    // Stored after `check_object_position`, from the brush's own fields, so the next crossing test
    // starts from where the brush really is.
    brush->fields["prev_x"] = brush->x;
    brush->fields["prev_y"] = brush->y;
    if (options.brush_moved_callback) options.brush_moved_callback(brush);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    if (platform::input::focus(e.id) != brush) return true;
    platform::input::set_focus(nullptr, e.id);
    // `park` must run before "inserted" is cleared, because it reads that field to decide whether
    // to lift the brush out first.
    park();
    brush->fields["inserted"] = false;
    if (options.brush_ended_callback) options.brush_ended_callback(brush);
  }
  return true;
}

// Takes the brush back to its cup. From inside the bowl it first rises to 5 above the rim in 100
// ms and only then moves in front of the bowl, so it does not cut through the wall. `is_parking`
// stays set until the last drop ends, 300 ms after leaving from outside or 400 ms from inside.
void Toilet::park() {
  auto brush = item_of("brush");
  if (!brush) return;
  is_parking = true;
  cancel_transition("park");
  std::weak_ptr<Toilet> weak = std::static_pointer_cast<Toilet>(shared_from_this());
  auto home = [weak, brush] {
    auto s = weak.lock();
    if (!s) return;
    // Stops 20 above the resting y of -6, so the brush arrives over the cup. It then changes to
    // the layer behind the cup and drops in during the last 50 ms.
    s->add_transition("park", brush, tween(250, {{"x", -50}, {"y", -26}}, "", [weak, brush] {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        layer_of(*s2, "brush")->insert(brush);
                        play("wc_brush_touch");
                        s2->add_transition("park", brush, tween(50, {{"y", -6}}, "outSine", [weak] {
                                             if (auto s3 = weak.lock()) s3->is_parking = false;
                                           }));
                      }));
  };
  if (brush->fields.value("inserted", false)) {
    add_transition("park", brush, tween(100, {{"y", -bowl_h - 5}}, "outSine", [weak, brush, home] {
                     auto s = weak.lock();
                     if (!s) return;
                     brush->fields["inserted"] = false;
                     layer_of(*s, "front")->insert(brush);
                     home();
                   }));
  } else {
    home();
  }
}

// Gives up what would outlive the toilet: the finger's focus, the bus listener, the endless buzz
// and the emitter registered under a global name. The timer goes first, so that it cannot start a
// new buzz.
void Toilet::on_toilet_destroy() {
  release_focus_of(item_of("brush"), finger_);
  if (shake_listener_) platform::input::bus().remove(shake_listener_);
  shake_listener_ = 0;
  cancel_timer("flies");
  if (flies_channel) platform::audio::stop(*flies_channel);
  flies_channel.reset();
  PresetOptions o;
  o.destroy = true;
  init_smell_particles(o);
}

// --- bath and shower -----------------------------------------------------------

std::shared_ptr<Bath> new_bathroom_bath(BathParams p) {
  auto b = std::make_shared<Bath>();
  b->name = "bath";
  b->def_name = "bathroom_bath";
  b->def = home_lib_inventory_def::catalog(b->def_name);
  b->options = std::move(p);
  for (const char* l : {"back", "waterdrops", "shower", "front"}) b->add_layer(l);
  // Water, head, pipe and touch circle share one group, so moving the group by drag or by `park`
  // moves them together.
  auto sh = pd::new_group(layer_of(*b, "shower").get());
  sh->name = "shower_head";
  b->shower = sh;
  auto sprite = pd::new_sprite(sh.get(), pd::new_image_sheet_grid(kDir + "bth_water.png", 40, 82, 4),
                               {{"water", {1, 2, 3, 4}, 400, 0}});
  sprite->anchorY = 0;
  sprite->x = -5;
  sprite->name = "water";
  b->water = sprite;
  auto head = pd::new_image(sh.get(), kDir + "bth_shower.png", 53, 33);
  head->name = "shower_image";
  // The pipe hangs from the head's lower right corner. The head is 53 by 33 around its centre, so
  // its right edge is 26.5 and a 6-wide pipe centred at 23.5 ends flush with it. Anchored at the
  // top, it grows downward when `calc_shower` sets its height.
  auto pipe = pd::new_rect(sh.get(), 23.5f, 33.0f / 2, 6, 1);
  pipe->anchorY = 0;
  pipe->tint = {0.75f, 0.78f, 0.82f, 1};
  pipe->name = "shower_pipe";
  b->pipe = pipe;
  auto circle = pd::new_circle(sh.get(), -5, 5, 25);
  circle->isVisible = false;
  circle->isHitTestable = true;
  circle->name = "shower_touch";
  b->circle = circle;
  b->set(b->options.id);
  if (b->options.x) b->x = *b->options.x;
  if (b->options.y) b->y = *b->options.y;
  sh->x = Bath::kParkX;
  sh->y = Bath::kParkY;
  if (b->options.group) b->options.group->insert(b);
  b->options.group = nullptr;
  // Works in content coordinates, so it has to follow the placing of both the bath and the shower
  // and the insertion into the group.
  b->calc_shower();
  b->activate(false);
  // `activate(false)` hides the water only when its 100 ms tween ends, so the small scale is set
  // directly here.
  b->water->xScale = b->water->yScale = 0.01f;
  std::weak_ptr<Bath> weak = b;
  circle->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->shower_touch(e) : false;
  });
  extend_on_destroy(*b, [](DisplayObject& o) { static_cast<Bath&>(o).on_bath_destroy(); });
  return b;
}

// Replaces the shadow and the bath picture, and refuses shower touches meanwhile through
// `enabled`. The shower and its water are kept.
void Bath::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "bath");
  id = v && want.is_number_integer() ? want : Json(1);
  destroy_item("shadow");
  destroy_item("image");
  const Json var = v ? *v : Json::object();
  if (var.contains("shadow"))
    if (auto img = new_def_image(var["shadow"], layer_of(*this, "back").get())) (*items)["shadow"] = img;
  if (var.contains("image"))
    if (auto img = new_def_image(var["image"], layer_of(*this, "front").get())) {
      (*items)["image"] = img;
      std::weak_ptr<Bath> weak = std::static_pointer_cast<Bath>(shared_from_this());
      img->add_touch_listener([weak](const TouchEvent& e) {
        auto s = weak.lock();
        return s && s->options.bath_callback ? s->options.bath_callback(e) : false;
      });
    }
  enabled = true;
}

// Turning on shows and grows the water at once; turning off shrinks it and hides it only at the
// end, when the drops stop too. The cancel first is what allows a quick restart: otherwise the end
// of the old shrink would hide the water just turned on.
void Bath::activate(bool on) {
  cancel_transition("water");
  auto sprite = std::dynamic_pointer_cast<pd::Sprite>(water);
  active = on;
  if (on) {
    water->isVisible = true;
    add_transition("water", water, tween(100, {{"xScale", 1}, {"yScale", 1}}));
    spray(true);
    if (sprite) {
      sprite->set_sequence("water");
      sprite->play();
    }
    return;
  }
  std::weak_ptr<Bath> weak = std::static_pointer_cast<Bath>(shared_from_this());
  add_transition("water", water, tween(100, {{"xScale", 0.01}, {"yScale", 0.01}}, "", [weak] {
                   auto s = weak.lock();
                   if (!s) return;
                   if (auto sp = std::dynamic_pointer_cast<pd::Sprite>(s->water)) sp->pause();
                   s->water->isVisible = false;
                   s->spray(false);
                 }));
}

void Bath::spray(bool on, bool clear) {
  auto e = pp::find_emitter("BTH_E_WATERDROPS");
  if (!e) {
    PresetOptions o;
    o.parent = layer_of(*this, "waterdrops");
    init_waterdrops_particles(o);
    e = pp::find_emitter("BTH_E_WATERDROPS");
    // Inside the shower group the emitter follows the head, and index 0 puts it behind the head
    // and the water.
    if (e) shower->insert(0, e);
  }
  if (!e) return;
  e->x = -5;
  e->y = 10;
  if (on) {
    if (!e->is_active()) {
      auto c = local_to_content(0, 0);
      // The draw area is in content coordinates and is computed at each start from the bath's
      // origin. With the origin at (200, 600) it covers x 130 to 270 and ends at y 520, which
      // leaves out the drops lower down.
      if (auto type = pp::find_type("BTH_P_WATERDROPS")) type->settings.drawArea = pd::Bounds{c.x - 70, -1e4f, c.x + 70, c.y - 80};
      e->start();
    }
  } else {
    if (e->is_active()) e->stop();
    if (clear) e->clear();
  }
}

// Stretches the pipe from the head's lower edge to the outlet, 55 above the bath's origin. With
// nothing scaled and the shower at y -150, the edge is at -133.5 and the height is 78.5. A head
// below the outlet gives 0. The height is set in the shower's own units, hence the division by its
// scale, which is kept at 0.01 or more to avoid dividing by zero.
void Bath::calc_shower() {
  if (!shower || !pipe) return;
  const float outlet = local_to_content(0, -55).y;
  const float bottom = shower->local_to_content(0, 33.0f / 2).y;
  pipe->set_height(std::max(0.0f, (outlet - bottom) / std::max(0.01f, std::abs(shower->yScale))));
}

// Recomputes the pipe on each frame while a tween moves the head, since no touch event does it
// then. The old listener is removed first, so repeated calls leave one at most; 0 means none.
void Bath::auto_calc_shower(bool on) {
  if (frame_) platform::input::bus().remove(frame_);
  frame_ = 0;
  if (!on) return;
  std::weak_ptr<Bath> weak = std::static_pointer_cast<Bath>(shared_from_this());
  frame_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
    if (auto s = weak.lock()) s->calc_shower();
    return false;
  });
}

// Sends the head home in 250 ms. The last `calc_shower` fits the pipe to the final position after
// the frame listener is gone. The callback runs before `is_parking` is cleared, so touches are
// still refused during it.
void Bath::park(std::function<void()> callback) {
  is_parking = true;
  cancel_transition("park");
  auto_calc_shower(true);
  std::weak_ptr<Bath> weak = std::static_pointer_cast<Bath>(shared_from_this());
  add_transition("park", shower, tween(250, {{"x", kParkX}, {"y", kParkY}}, "outSine", [weak, callback] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->auto_calc_shower(false);
                   s->calc_shower();
                   if (callback) callback();
                   s->is_parking = false;
                 }));
}

// Drags the head in its parent's coordinates with the water on. Each move ends with `calc_shower`,
// because the pipe's length depends on where the head is.
bool Bath::shower_touch(const TouchEvent& e) {
  if (!enabled || is_parking) return false;
  auto circle = e.target.lock();
  auto parent = shower->parent();
  if (!parent) return false;
  auto l = parent->content_to_local(e.x, e.y);
  if (e.phase == "began") {
    platform::input::set_focus(circle, e.id);
    finger_ = e.id;
    if (options.began_callback) options.began_callback(shower);
    dx_ = l.x - shower->x;
    dy_ = l.y - shower->y;
    activate(true);
  } else if (platform::input::focus(e.id) != circle) {
    return true;
  } else if (e.phase == "moved") {
    // The limits apply to the head's position after the grab offset is taken off, not to the
    // finger, which may go beyond them.
    shower->x = std::clamp(l.x - dx_, kMinX, kMaxX);
    shower->y = std::clamp(l.y - dy_, kMinY, kMaxY);
    calc_shower();
    if (options.moved_callback) options.moved_callback(shower);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    // The callback runs while `active` is still true; the water is turned off after it, whether or
    // not the callback parks the shower.
    if (options.ended_callback) options.ended_callback(shower);
    activate(false);
  }
  return true;
}

void Bath::on_bath_destroy() {
  release_focus_of(circle, finger_);
  auto_calc_shower(false);
  PresetOptions o;
  o.destroy = true;
  init_waterdrops_particles(o);
}

// --- hand tools ------------------------------------------------------------------

namespace {

// One tool's pictures, their sizes and its sounds. A null `hand` means that the tool has no second
// picture and is dragged as its resting one, as the sponge is.
struct ToolLook {
  const char* kind;
  const char* rest;
  float rw, rh;
  const char* hand;  // the in-hand picture, or the hidden group's picture
  float hw, hh;
  const char* pickup;
  const char* letgo;
};

// The `new_bathroom_` functions pick rows by index, so the order here must match theirs.
const ToolLook kLooks[] = {
    {"brush", "bth_fur_brush.png", 23, 51, "bth_fur_brush_hand.png", 63, 44, "fur_brush_pickup", "fur_brush_letgo"},
    {"sponge", "bth_sponge.png", 45, 32, nullptr, 0, 0, "sponge_pickup", "sponge_drop"},
    {"towel", "bth_towel.png", 48, 56, "bth_towel_hand.png", 34, 43, "bathroom_towel_pickup", "bathroom_towel_drop"},
    {"toothbrush", "bth_toothbrush_glass.png", 19, 36, "bth_toothbrush.png", 68, 21, "tooth_brush_pickup",
     "tooth_brush_letgo"},
};

// Where the towel's and toothbrush's hand group sits in the tool.
pd::Vec2 hand_home(const std::string& kind) { return kind == "towel" ? pd::Vec2{3, 33} : pd::Vec2{3, -20}; }

// Makes a tool in one of two forms. Brush and sponge are their own `target`, so the whole object
// is dragged. Towel and toothbrush leave a "bare" picture, the hanger or the empty glass, and drag
// a separate hand group. `touch` and `park` work on `target` and so serve both forms.
std::shared_ptr<BathroomTool> new_tool(const ToolLook& look, ToolParams p) {
  auto t = std::make_shared<BathroomTool>();
  t->kind = look.kind;
  t->name = std::string("bathroom_") + look.kind;
  auto rest = pd::new_image(t.get(), kDir + look.rest, look.rw, look.rh);
  (*t->items)["rest"] = rest;
  if (t->kind == "toothbrush") rest->anchorY = 1;
  if (t->kind == "sponge") rest->xScale = rest->yScale = 0.75f;
  if (t->kind == "brush") {
    auto hand = pd::new_image(t.get(), kDir + look.hand, look.hw, look.hh);
    hand->isVisible = false;
    (*t->items)["hand"] = hand;
    t->target = t;
  } else if (t->kind == "sponge") {
    t->target = t;
  } else {
    auto bare = pd::new_image(t.get(), kDir + (t->kind == "towel" ? "bth_towel_hanger.png" : "bth_toothbrush_glass_empty.png"),
                              t->kind == "towel" ? 48.0f : 18.0f, t->kind == "towel" ? 21.0f : 36.0f);
    if (t->kind == "toothbrush") bare->anchorY = 1;
    bare->isVisible = false;
    (*t->items)["bare"] = bare;
    auto group = pd::new_group(t.get());
    group->name = t->name + "_hand";
    const pd::Vec2 h = hand_home(t->kind);
    group->x = h.x;
    group->y = h.y;
    auto img = pd::new_image(group.get(), kDir + look.hand, look.hw, look.hh);
    (*t->items)["hand"] = img;
    if (t->kind == "toothbrush") {
      img->xScale = img->yScale = 0.5f;
      img->rotation = 85;
    }
    group->isVisible = false;
    // The touch listener sits on this group, which is hidden while the tool rests. It must stay
    // hit-testable, or the resting towel or toothbrush could not be picked up.
    group->isHitTestable = true;
    img->isHitTestable = true;
    t->target = group;
    (*t->groups)["hand"] = group;
  }
  t->options = std::move(p);
  // Remembers the starting place, to which `park` returns a tool that is its own `target`.
  t->park_x = t->options.x.value_or(0);
  t->park_y = t->options.y.value_or(0);
  if (t->options.x) t->x = *t->options.x;
  if (t->options.y) t->y = *t->options.y;
  if (t->options.group) t->options.group->insert(t);
  t->options.group = nullptr;
  std::weak_ptr<BathroomTool> weak = t;
  t->target->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  extend_on_destroy(*t, [](DisplayObject& o) {
    auto& tool = static_cast<BathroomTool&>(o);
    release_focus_of(tool.target, tool.finger());
  });
  return t;
}

// Finds the row for a kind; an unknown kind gets the brush's row.
const ToolLook& look_of(const std::string& kind) {
  for (const auto& l : kLooks)
    if (kind == l.kind) return l;
  return kLooks[0];
}

}  // namespace

std::shared_ptr<BathroomTool> new_bathroom_brush(ToolParams p) { return new_tool(kLooks[0], std::move(p)); }
std::shared_ptr<BathroomTool> new_bathroom_sponge(ToolParams p) { return new_tool(kLooks[1], std::move(p)); }
std::shared_ptr<BathroomTool> new_bathroom_towel(ToolParams p) { return new_tool(kLooks[2], std::move(p)); }
std::shared_ptr<BathroomTool> new_bathroom_toothbrush(ToolParams p) { return new_tool(kLooks[3], std::move(p)); }

// Switches between the resting and the in-hand look. The brush swaps two pictures, the sponge
// grows from 0.75 to 1 and rises by 30, and the towel and toothbrush show the bare picture and
// their hand group.
void BathroomTool::activate(bool on) {
  cancel_transition("activate");
  active = on;
  auto rest = (*items)["rest"];
  auto hand = items->count("hand") ? (*items)["hand"] : nullptr;
  if (kind == "brush") {
    rest->isVisible = !on;
    hand->isVisible = on;
    if (on) {
      hand->x = hand->y = 0;
      add_transition("activate", hand, tween(100, {{"x", -30}, {"y", -20}}));
    }
  } else if (kind == "sponge") {
    add_transition("activate", rest,
                   on ? tween(100, {{"xScale", 1}, {"yScale", 1}, {"y", -30}}) : tween(250, {{"xScale", 0.75}, {"yScale", 0.75}, {"y", 0}}));
  } else {
    rest->isVisible = !on;
    (*items)["bare"]->isVisible = on;
    target->isVisible = on;
    if (on && kind == "towel") add_transition("activate", hand, tween(100, {{"y", -25}}));
    if (on && kind == "toothbrush") {
      add_transition("activate", hand, tween(100, {{"xScale", 1}, {"yScale", 1}, {"rotation", 0}, {"x", -35}, {"y", -5}}));
    }
    // Sets the resting pose directly, without a tween: the cancel at the top may have stopped the
    // one begun by `park` just short of its end.
    if (!on) {
      hand->y = 0;
      if (kind == "toothbrush") {
        hand->x = 0;
        hand->xScale = hand->yScale = 0.5f;
        hand->rotation = 85;
      }
    }
  }
}

// Returns the tool in 250 ms. The brush changes to its resting look before the trip, but the towel
// and toothbrush only on arrival, because their hand group is what is seen travelling.
void BathroomTool::park(std::function<void()> callback) {
  is_parking = true;
  cancel_transition("park");
  if (kind == "brush") activate(false);
  std::weak_ptr<BathroomTool> weak = std::static_pointer_cast<BathroomTool>(shared_from_this());
  auto done = [weak, callback] {
    auto s = weak.lock();
    if (!s) return;
    if (s->target.get() != s.get()) {
      // The hand group goes back into the tool at its place.
      const pd::Vec2 h = hand_home(s->kind);
      // The group may have been moved to another parent for the drag. Once it is back in the tool,
      // its position has to be set again in the tool's own coordinates.
      s->insert(s->target);
      s->target->x = h.x;
      s->target->y = h.y;
    }
    if (s->kind == "towel" || s->kind == "toothbrush") s->activate(false);
    // `is_parking` is cleared after the callback, so the tool cannot be picked up while the
    // callback runs.
    if (callback) callback();
    s->is_parking = false;
  };
  if (target.get() == this) {
    add_transition("park", target, tween(250, {{"x", park_x}, {"y", park_y}}, "outSine", done));
    return;
  }
  auto hand = (*items)["hand"];
  if (kind == "towel") add_transition("activate", hand, tween(100, {{"y", 0}}));
  else add_transition("activate", hand, tween(100, {{"xScale", 0.5}, {"yScale", 0.5}, {"rotation", 85}, {"x", 0}, {"y", 0}}));
  const pd::Vec2 h = hand_home(kind);
  // The home place is known in the tool's coordinates, but the tween moves the group in those of
  // its present parent, so it is converted by way of content coordinates. For an unscaled tool at
  // content (100, 200), the towel's home (3, 33) is content (103, 233).
  auto c = local_to_content(h.x, h.y);
  auto to = target->parent() ? target->parent()->content_to_local(c.x, c.y) : c;
  add_transition("park", target, tween(250, {{"x", to.x}, {"y", to.y}}, "outSine", done));
}

bool BathroomTool::touch(const TouchEvent& e) {
  if (!enabled || is_parking) return false;
  auto parent = target->parent();
  if (!parent) return true;
  auto l = parent->content_to_local(e.x, e.y);
  const ToolLook& look = look_of(kind);
  if (e.phase == "began") {
    platform::input::set_focus(target, e.id);
    finger_ = e.id;
    play(look.pickup);
    if (options.began_callback) options.began_callback(target);
    // `began_callback` may move the target to another parent, so the parent and the finger's local
    // position are read again before they are used.
    parent = target->parent();
    l = parent->content_to_local(e.x, e.y);
    // Sponge and towel keep the sideways distance to the finger: picked up at 120 with the target
    // at 110, they follow at 10 to the left. Brush and toothbrush jump to the finger's x, and all
    // four jump to its y.
    const bool keep_x = kind == "sponge" || kind == "towel";
    x_start = keep_x ? l.x - target->x : 0;
    y_start = 0;
    if (kind == "towel") {
      target->x = l.x - x_start;
      target->y = l.y - y_start;
      activate(true);
    } else {
      activate(true);
      target->x = l.x - x_start;
      target->y = l.y - y_start;
    }
    // The event names the dragged node: "bathroom_brush" for the brush, but "bathroom_towel_hand"
    // for the towel, whose target is the hand group.
    Json nosing = {{"target", target->name}, {"item", kind}};
    if (kind == "towel") nosing["spawn_offset_y"] = 30;
    platform::input::bus().dispatch("nosing", nosing);
    return true;
  }
  if (platform::input::focus(e.id) != target) return true;
  if (e.phase == "moved") {
    target->x = l.x - x_start;
    const float ny = l.y - y_start;
    // Above the limit the new y is dropped, not clamped: with a limit of 50, a move from 52 to 40
    // leaves y at 52 while x still follows the finger.
    if (!(options.limit_top && ny < *options.limit_top)) target->y = ny;
    lib_object_position::check_object_position(target.get());
    if (options.moved_callback) options.moved_callback(target);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    play(look.letgo);
    // Only the sponge shrinks on release. The others keep their in-hand look until `park`, which
    // is not started here but left to the owner, for example from `ended_callback`.
    if (kind == "sponge") activate(false);
    if (options.ended_callback) options.ended_callback(target);
  }
  return true;
}

}  // namespace home_lib_inventory
