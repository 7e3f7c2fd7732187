// The salon's furnishings (floor, lamps, tables, bouquet, perfume) and its
// small objects (shelf, towel hanger, towel, broom).
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/display/object_def.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace lp = lib_particles;

// --- floor -------------------------------------------------------------------------------

std::shared_ptr<SalonFloor> new_salon_floor(const ObjectParams& p) {
  auto f = std::make_shared<SalonFloor>();
  f->name = "floor";
  // A width or height of zero or less counts as not given: the floor then spans the stage's actual
  // content width and is 140 high. With a width of 1024, grid_x below comes to 1024 / 204.8 = 5
  // repeats.
  const float w = p.width > 0 ? p.width : pd::stage().metrics().actualContentWidth;
  const float h = p.height > 0 ? p.height : 140;
  // One repeat of the pattern is 0.8 x 256 = 204.8 points whatever the width;
  // the repeat belongs to this fill alone.
  const Json def = {{"fill", {{"image", image("hairdresser_floor_pattern.png")}, {"grid_x", w / (0.8 * 256)}}},
                    {"width", w}, {"height", h}};
  auto r = std::dynamic_pointer_cast<pd::Quad>(object_def::add_image(def, f.get()).first);
  r->name = "floor";
  // Anchors 0 and 1 put the origin at the bottom left corner, so the floor extends right and up
  // from where it is placed.
  r->anchorX = 0;
  r->anchorY = 1;
  // Corners 2 and 3 are the front edge: 50 points wider on each side.
  r->path[1].x = -50;
  r->path[2].x = 50;
  (*f->items)["floor"] = r;
  f->callback = p.callback;
  // Without a callback the picture is not registered for touches at all.
  if (f->callback) f->listen(r);
  place(*f, p);
  return f;
}

// The callback hears the start of a touch; later phases are still reported as handled while the
// floor is enabled. A disabled floor returns false.
bool SalonFloor::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began" && callback) callback(e);
  return true;
}

// --- lamps -------------------------------------------------------------------------------

std::shared_ptr<SalonLamp> new_salon_lamp(const ObjectParams& p) {
  auto l = std::make_shared<SalonLamp>();
  // Mended: an id without a picture hangs lamp 1 rather than an empty lamp.
  const int id = p.id >= 1 && p.id <= 3 ? p.id : 1;
  l->name = "light_" + std::to_string(id);
  auto main = l->add_layer("main");
  l->add_layer("particles");
  auto shine_g = l->add_group("shine", "main");
  auto light_g = l->add_group("light", "main");
  l->add_picture("light", "hairdresser_light" + std::to_string(id) + ".png", 65, 128, light_g.get(), 0, 0, 0);
  // The glow sits in its own group, so switch_on can fade it without touching the lamp picture.
  // Additive blending makes it brighten what lies behind.
  if (auto s = l->add_picture("shine", "hairdresser_light_shine.png", 90, 90, shine_g.get(), 0, 80)) {
    s->alpha = 0.65f;
    s->blend = pd::BlendMode::Add;
  }
  l->fields["sparkles"] = {image("hairdresser_light" + std::to_string(id) + "_particle.png"),
                           image("hairdresser_light_particle.png")};
  // The key under which spawn_particles plays and on_destroy releases this lamp's particles. Lamps
  // sharing an id need different sids to have separate keys.
  l->particle_id = p.sid.empty() ? std::to_string(id) : p.sid;
  l->callback = p.lamp_callback;
  l->listen(main);
  l->on_destroy = [](lib_object::DisplayObject& o) {
    lp::particle_params q;
    q.destroy = true;
    q.particle_id = static_cast<SalonLamp&>(o).particle_id;
    lp::flower_light_particles(q);
  };
  place(*l, p);
  return l;
}

// Stores the state at once and lets the glow follow over 100 ms, so a quick second touch toggles
// from the right value even in mid-fade.
void SalonLamp::switch_on(bool on) {
  is_on = on;
  tween(*this, "switch", group("shine"), 100, {{"alpha", on ? 1 : 0}}, "outSine");
  play("light_on_off");
}

// Runs two independent chains on the main layer: a squash that springs back, and a swing to one
// side, then 0.9 of the way to the other, then to rest. Just the horizontal place of the touch
// matters.
void SalonLamp::swing(float tx, float) {
  auto main = layer("main");
  if (!main) return;
  // Both chains are cancelled first, so a touch during a swing starts over from the current angle
  // instead of competing with the old tweens.
  cancel_transition("bounce");
  cancel_transition("swing");
  const float a = swing_amount;
  // Measured at a point 100 below the layer's origin, down on the lamp, so the side is judged from
  // where the lamp hangs at this moment, even in mid-swing.
  const float px = main->local_to_content(0, 100).x;
  const float target = px < tx ? a : -a;
  tween(*this, "bounce", main, 100, {{"yScale", 0.95}}, "outSine", [this, main] {
    tween(*this, "bounce", main, 1250, {{"yScale", 1}}, "outElastic");
  });
  // Allows 50 ms per degree still to turn, which keeps the pace even from any start. For a target
  // of 10, a lamp at 0 takes 500 ms and one at -5 takes 750 ms.
  const double first = std::abs(target - main->rotation) * 50;
  tween(*this, "swing", main, first, {{"rotation", target}}, "outSine", [this, main, target] {
    tween(*this, "swing", main, 450, {{"rotation", -0.9 * target}}, "inOutSine",
          [this, main] { tween(*this, "swing", main, 2500, {{"rotation", 0}}, "outElastic"); });
  });
}

// The emitter is given the main layer, which swing rotates, while the particles go into a layer of
// their own that swing leaves alone. Both images stored under "sparkles" at creation are offered
// to the emitter.
void SalonLamp::spawn_particles() {
  lp::particle_params q;
  q.particle_id = particle_id;
  q.group = layer("main");
  q.x = 3;
  q.y = 110;
  q.particles_group = layer("particles");
  lp::image_data d;
  for (const auto& f : fields["sparkles"]) d.image.push_back(f.get<std::string>());
  d.width = 7;
  d.height = 11;
  q.image_def = d;
  q.play = true;
  lp::flower_light_particles(q);
}

bool SalonLamp::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began") {
    // The state flips before the callback runs, so the callback receives the new state, not the
    // one before the touch.
    switch_on(!is_on);
    swing(e.x, e.y);
    spawn_particles();
    if (callback) callback(is_on);
  }
  return true;
}

// --- tables ------------------------------------------------------------------------------

std::shared_ptr<Prop> new_salon_table(const ObjectParams& p) {
  static const struct {
    const char* file;
    // ay is the vertical anchor as a share of the 148 height: 0.5473 x 148 = 81 for the small
    // table, 0.5405 x 148 = 80 for the other two.
    float w, ay;
  } defs[] = {{"hairdresser_table_small.png", 165, 0.5472972972972973f},
              {"hairdresser_table_bigger.png", 263, 0.5405405405405406f},
              {"hairdresser_table_big.png", 217, 0.5405405405405406f}};
  auto t = std::make_shared<Prop>();
  // Mended: an id without a picture draws the small table rather than reading past the list.
  const auto& d = defs[(p.id >= 1 && p.id <= 3 ? p.id : 1) - 1];
  auto back = t->add_layer("back");
  t->add_layer("front");
  t->add_picture("table", d.file, d.w, 148, back.get(), 0, 0, d.ay);
  place(*t, p);
  return t;
}

// --- bouquet ------------------------------------------------------------------------------

std::shared_ptr<SalonBouquet> new_salon_bouquet(const ObjectParams& p) {
  auto b = std::make_shared<SalonBouquet>();
  b->name = "flowers";
  b->add_picture("shadow", "basic_shadow_table.png", 42, 22, b.get(), -3, -8);
  // The vertical anchor of 1 puts the foot of the bouquet at the origin; spawn_particles counts
  // upward from there.
  auto img = b->add_picture("image", "hairdresser_bouquet.png", 100, 122, b.get(), 0, 0, 1);
  // Touches are taken on the flowers, not on their shadow.
  b->listen(img);
  b->on_destroy = [](lib_object::DisplayObject&) {
    lp::particle_params q;
    q.destroy = true;
    q.particle_id = "hairdresser_bouquet";
    lp::plant_particles(q);
  };
  place(*b, p);
  return b;
}

void SalonBouquet::spawn_particles() {
  auto img = item("image");
  if (!img) return;
  lp::particle_params q;
  q.particle_id = "hairdresser_bouquet";
  q.group = shared_from_this();
  q.x = img->x;
  // Starts 85% of the way up the picture as it is currently scaled: at full size that is 0.85 x
  // 122 = 103.7 above the foot. The absolute value keeps the point above the foot if the vertical
  // scale is negative.
  q.y = img->y - 0.85f * img->height() * std::abs(img->yScale);
  q.play = true;
  lp::plant_particles(q);
}

// A touch starts the bounce; the particles and the salon action wait for the jump callback.
bool SalonBouquet::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began") {
    BounceOptions o;
    o.sound = "flowers_touch";
    std::weak_ptr<SalonBouquet> weak = std::static_pointer_cast<SalonBouquet>(shared_from_this());
    o.jump_callback = [weak] {
      // The weak pointer lets a bouquet destroyed in mid-bounce skip its particles. The action
      // below does not depend on the bouquet and is sent regardless.
      if (auto s = weak.lock()) s->spawn_particles();
      send_salon_action("touch_spa_flower", {"floor"});
    };
    bounce(o);
  }
  return true;
}

// --- perfume -------------------------------------------------------------------------------

std::shared_ptr<SalonPerfume> new_salon_perfume(const ObjectParams& p) {
  auto f = std::make_shared<SalonPerfume>();
  f->name = "perfume";
  f->kind = "perfume";
  f->pickup_sound = "parfum_pickup";
  f->drop_sound = "parfum_drop";
  auto sh = f->add_layer("shadow");
  f->add_layer("bottle");
  auto bottle = f->add_group("bottle", "bottle");
  f->add_picture("shadow", "basic_shadow_table.png", 36, 22, sh.get(), 0, -8);
  f->add_picture("bottle", "hairdresser_parfume.png", 53, 63, bottle.get(), 0, 0, 1);
  f->fields["particle_id"] = "hairdresser_perfume";
  // One set of parameters serves both the mist and the sparkles, and both use the same particle
  // id. Neither play nor stop is set here; perfume_particles switches them later.
  lp::particle_params q;
  q.particle_id = "hairdresser_perfume";
  q.group = bottle;
  q.x = -7;
  q.y = -53;
  // Without a group of its own the mist is drawn beside the bottle, in its parent.
  q.particles_group = p.particles_group ? p.particles_group : p.group ? p.group->shared_from_this() : nullptr;
  lp::image_data d;
  d.image = {image("hairdresser_parfume_particle.png")};
  d.width = d.height = 35;
  q.particle_data = d;
  // Both emitters are kept because on_tool_touch has to turn them when the bottle changes sides.
  f->emitter = lp::perfume_particles(q);
  f->emitter1 = lp::perfume_sparkle_particles(q);
  f->on_destroy = [](lib_object::DisplayObject& o) {
    auto& s = static_cast<SalonPerfume&>(o);
    // The bottle lets go of its own references before asking for the emitters under the shared id
    // to be destroyed.
    s.emitter.reset();
    s.emitter1.reset();
    lp::particle_params q2;
    q2.destroy = true;
    q2.particle_id = "hairdresser_perfume";
    lp::perfume_particles(q2);
    lp::perfume_sparkle_particles(q2);
  };
  place(*f, p);
  return f;
}

// Sets exactly one of play and stop, and sends the same request to both effects so that they stay
// in step.
void SalonPerfume::perfume_particles(bool on) {
  lp::particle_params q;
  q.particle_id = "hairdresser_perfume";
  q.play = on;
  q.stop = !on;
  lp::perfume_particles(q);
  lp::perfume_sparkle_particles(q);
}

// Squeezing repeats itself: 250 ms in, 250 ms out, then squeeze(true) again, so the spray sound
// restarts about every 500 ms. The loop has no end of its own; squeeze(false) breaks it by
// cancelling the transition.
void SalonPerfume::squeeze(bool on) {
  cancel_transition("squeeze");
  auto b = layer("bottle");
  // A cancelled tween can leave the layer partly squashed, so the scale is restored before either
  // stopping or starting the next round.
  if (b) b->xScale = b->yScale = 1;
  if (!on || !b) return;
  play("parfum_spray");
  perfume_particles(true);
  tween(*this, "squeeze", b, 250, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine", [this, b] {
    tween(*this, "squeeze", b, 250, {{"xScale", 1}, {"yScale", 1}}, "outSine", [this] { squeeze(true); });
  });
}

// Starts the squeeze loop as a grab begins, provided "mode" is true. A missing "mode" or "phase"
// falls back to a default that does nothing.
void SalonPerfume::on_grab(const Json& info) {
  if (info.value("mode", false) && info.value("phase", "") == "began") squeeze(true);
}
// The counterpart of on_grab: the loop ends as soon as parking begins, without waiting for the
// bottle to arrive.
void SalonPerfume::on_park(const Json& info) {
  if (info.value("phase", "") == "began") squeeze(false);
}

// Follows the held bottle, keeps it facing the pet, and turns distance into start and stop
// actions. The is_perfuming flag lives on the pet and makes each action go out once per crossing
// of the limit rather than on every move.
void SalonPerfume::on_tool_touch(const TouchEvent& e) {
  auto* r = current_room();
  auto pet = r ? r->pet() : nullptr;
  // This is the group inside the "bottle" layer. Facing flips the group while squeeze scales the
  // layer, so the two do not overwrite each other's xScale.
  auto bottle = group("bottle");
  if (e.phase == "began" || e.phase == "moved") {
    if (!pet || !bottle) return;
    // The pet and the bottle may have different parents, so both positions are converted to
    // content coordinates before they are compared.
    const float px = pet->local_to_content(0, 0).x, fx = local_to_content(0, 0).x;
    // With the bottle at 300 and the pet at 400, d is -1: the bottle is mirrored and the emitters
    // turn to 90. On the right, or exactly level, d is 1 and they stay at -90.
    const float d = fx < px ? -1 : 1;
    bottle->xScale = d;
    for (auto& em : {emitter, emitter1})
      if (em) em->rotation = -90 * d;
    // Off the "floor" state the bottle still turns to face the pet, but neither action is sent
    // from a move.
    if (pet->current_state != "floor") return;
    const float dist = std::abs(px - fx);
    const bool perfuming = pet->fields.value("is_perfuming", false);
    // The limit itself counts as outside. With the pet at 400, a bottle at 300 is 100 away and
    // starts the perfuming; moved to 250 it is 150 away and stops it.
    if (dist < 150 && !perfuming) {
      pet->fields["is_perfuming"] = true;
      send_salon_action("hairdresser_perfume_start");
    } else if (dist >= 150 && perfuming) {
      pet->fields["is_perfuming"] = false;
      send_salon_action("hairdresser_perfume_stop");
    }
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    if (bottle) bottle->xScale = 1;
    for (auto& em : {emitter, emitter1})
      if (em) em->rotation = -90;
    // Release closes a running session whatever the pet's state or distance, so the flag is not
    // left set for the next grab.
    if (pet && pet->fields.value("is_perfuming", false)) {
      pet->fields["is_perfuming"] = false;
      send_salon_action("hairdresser_perfume_stop", {"floor"});
    }
  }
}

// --- shelf, hanger, towel, broom ------------------------------------------------------------

std::shared_ptr<Prop> new_salon_shelf(const ObjectParams& p) {
  static const struct {
    const char* file;
    float w, h;
  } defs[] = {{"hairdresser_shelf_big.png", 152, 39},
              {"hairdresser_shelf_left.png", 93.6f, 50.4f},
              {"hairdresser_shelf_right.png", 93.6f, 50.4f}};
  auto s = std::make_shared<Prop>();
  // An id outside 1 to 3 falls back to the big shelf, which keeps the index within the list.
  const auto& d = defs[(p.id >= 1 && p.id <= 3 ? p.id : 1) - 1];
  auto back = s->add_layer("back");
  s->add_layer("front");
  s->add_picture("shelf", d.file, d.w, d.h, back.get());
  place(*s, p);
  return s;
}

std::shared_ptr<Prop> new_towel_hanger(const ObjectParams& p) {
  auto h = std::make_shared<Prop>();
  auto back = h->add_layer("back");
  auto front = h->add_layer("front");
  h->add_picture("hanger_shadow", "hairdresser_towel4.png", 54, 10, back.get(), -1, 2);
  h->add_picture("hanger", "hairdresser_towel3.png", 54, 10, front.get());
  place(*h, p);
  return h;
}

std::shared_ptr<SalonTowel> new_salon_towel(const ObjectParams& p) {
  auto t = std::make_shared<SalonTowel>();
  t->name = "towel";
  t->kind = "towel";
  t->pickup_sound = "towel_pickup";
  t->drop_sound = "towel_drop";
  auto sh = t->add_layer("shadow");
  auto tw = t->add_layer("towel");
  // The share of the 103 height where the towel hangs: 0.0971 x 103 = 10 points below its top
  // edge. The towel and its shadow share it so that they stay aligned.
  const float ay = 0.0970873786407767f;
  t->add_picture("hanger_shadow", "hairdresser_towel5.png", 30, 6, sh.get(), -1, 0);
  t->add_picture("towel_shadow", "hairdresser_towel2.png", 57, 103, sh.get(), 0, 0, ay);
  t->add_picture("towel", "hairdresser_towel1.png", 57, 103, tw.get(), 0, 0, ay);
  place(*t, p);
  // Read after place has run, so the parking spot is where the towel was put and not its position
  // at creation.
  t->park_x = t->x;
  t->park_y = t->y;
  return t;
}

// A call while the sound is running does nothing, so repeated calls during use do not stack
// copies. The done callback clears the channel, which allows the next play.
void SalonTowel::play_towel_sound() {
  if (towel_channel_id) return;
  // The sound can outlast the towel; the weak pointer makes the callback do nothing in that case.
  std::weak_ptr<SalonTowel> weak = std::static_pointer_cast<SalonTowel>(shared_from_this());
  towel_channel_id = play("towel_use", {.done = [weak] {
    if (auto s = weak.lock()) s->towel_channel_id.reset();
  }});
}

std::shared_ptr<SalonBroom> new_salon_broom(const ObjectParams& p) {
  auto b = std::make_shared<SalonBroom>();
  b->name = "broom";
  b->kind = "broom";
  b->pickup_sound = "broom_pickup";
  b->drop_sound = "broom_drop";
  auto sh = b->add_layer("shadow");
  auto front = b->add_layer("front");
  b->add_picture("shadow", "broom/broom_shadow.png", 77, 42, sh.get());
  // The vertical anchor is near the lower end of the broom: 0.8895 x 172 = 153 points from the
  // top. Autoplay is off because start decides when the sprite runs.
  Json d = {{"idx", "broom"}, {"sprite_data", "images.hairdresser.broom.hairdresser_broom"}, {"image", image("broom/hairdresser_broom.png")}, {"width", 75},
            {"height", 172}, {"anchor_y", 0.8895348837209303}, {"layer", "front"}, {"no_autoplay", true}};
  b->load_def(Json::array({d}));
  // Frame 4 is the resting pose; start returns to the same frame when it stops, so both places
  // must agree.
  if (auto s = std::dynamic_pointer_cast<pd::Sprite>(b->item("broom"))) s->set_frame(4);
  b->particles_group = p.particles_group;
  b->on_destroy = [](lib_object::DisplayObject&) {
    lp::particle_params q;
    q.destroy = true;
    lp::hairdresser_broom_particles(q);
  };
  place(*b, p);
  // As with the towel, the parking spot is taken once place has run.
  b->park_x = b->x;
  b->park_y = b->y;
  (void)front;
  return b;
}

// Can be called repeatedly: a playing sprite is not restarted, and one already at rest is left
// alone. Without the sprite it does nothing.
void SalonBroom::start(bool on) {
  auto s = std::dynamic_pointer_cast<pd::Sprite>(item("broom"));
  if (!s) return;
  if (on && !s->isPlaying()) s->play();
  if (!on && s->isPlaying()) {
    s->pause();
    s->set_frame(4);
  }
}

// Emits dust from the broom's origin into the group supplied at creation and makes sure the
// sweeping sound runs. The sprite's animation is separate and belongs to start.
void SalonBroom::sweep() {
  lp::particle_params q;
  q.group = shared_from_this();
  q.x = 0;
  q.y = 0;
  q.particles_group = particles_group;
  q.play = true;
  lp::hairdresser_broom_particles(q);
  play_broom_sound(true);
}

void SalonBroom::play_broom_sound(bool on) {
  if (!on) {
    stop_channel(broom_channel_id);
    return;
  }
  // One sweeping sound at a time: further sweeps leave the current sound alone until its done
  // callback clears the channel. A new number is then drawn, giving an id such as "broom_use_2".
  if (broom_channel_id) return;
  const std::string id = "broom_use_" + std::to_string(state_env::random_int(1, 3));
  std::weak_ptr<SalonBroom> weak = std::static_pointer_cast<SalonBroom>(shared_from_this());
  broom_channel_id = play(id, {.done = [weak] {
    if (auto s = weak.lock()) s->broom_channel_id.reset();
  }});
}

// Silences the broom as parking begins, rather than letting the current sound run to its end.
void SalonBroom::on_park(const Json& info) {
  if (info.value("phase", "") == "began") play_broom_sound(false);
}

}  // namespace scene_hairdresser
