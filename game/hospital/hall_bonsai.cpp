// The bonsai on its shelf and the watering can on the table below: drops
// poured from the held can onto the soil are counted, and every 25 open one
// of the three blossoms; a tap shakes the tree and throws leaves and petals.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_easings.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/hospital/hall_props.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/particles.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;
namespace particles = platform::particles;
using platform::anim::TransitionParams;

// One size serves as both width and height; x and y are offsets inside the tree layer, which
// itself sits at (-4, -9) on the bonsai.
struct Bloom {
  float size, x, y;
};
// Both tables are indexed by blossom number minus one, so they must keep the same length and
// order: entry 0 of each belongs to bloom_1.
const Bloom kBlooms[] = {{12, -30, -45}, {13, -11, -63}, {12, 32, -51}};
const pd::Vec2 kSpots[] = {{-31, -49}, {-12, -66}, {26, -55}};

lib_particles::particle_params at(float x, float y, const NodePtr& group) { return particles_at(x, y, group); }

}  // namespace

// Milliseconds to wait before a drop starts fading, so that the fade ends as it reaches the
// field's bottom. With 3 points left, d becomes 6.5; at vy 0.05 that takes 130 ms, a fade speed of
// -10 lasts 100 ms, and the lead is 30 ms. A drop that isn't moving down gets 0, and a fade speed
// of 0 takes nothing off the travel time.
double drop_fade_lead(float field_bottom_y, float drop_y, float vy, float fade_out_speed) {
  float d = field_bottom_y - drop_y;
  // Below 10 points this equals d / 2 + 5, so it meets the plain distance at 10 without a jump and
  // still gives a drop at the bottom edge 5 points to go.
  if (d < 10) d += 5 * (1 - d / 10);
  const double t = vy > 0 ? d / vy : 0;
  const double fade = fade_out_speed != 0 ? std::abs(1000.0 / fade_out_speed) : 0;
  return std::max(0.0, t - fade);
}

// --- bonsai -------------------------------------------------------------------------------------------

std::shared_ptr<Bonsai> new_bonsai(float x, float y, Node* group) {
  auto b = std::make_shared<Bonsai>();
  b->name = "bonsai";
  auto shelf = b->add_layer("shelf"), tree = b->add_layer("bonsai");
  tree->x = -4;
  tree->y = -9;
  (*b->items)["shelf"] = hall_image(shelf.get(), "bonsai_shelf.png", 73, 32);
  (*b->items)["shadow"] = hall_shadow(tree.get(), "bonsai_shadow.png", 48, 10, 4, -3);
  (*b->items)["bonsai"] = hall_image(tree.get(), "bonsai.png", 83, 67, 0, 0, 0.5f, 1);
  for (int i = 0; i < 3; ++i) {
    auto bloom = hall_image(tree.get(), "bonsai_bloom.png", kBlooms[i].size, kBlooms[i].size, kBlooms[i].x, kBlooms[i].y);
    bloom->isVisible = false;
    (*b->items)["bloom_" + std::to_string(i + 1)] = bloom;
  }
  // The bonsai holds its own listeners and timers, so they capture it weakly; a strong pointer
  // here would keep it alive for good.
  std::weak_ptr<Bonsai> wb = b;
  b->add_touch_listener([wb](const TouchEvent& e) {
    auto self = wb.lock();
    return !self || self->touch(e);
  });
  place(b, x, y, group);
  b->enable(true);
  b->add_timer("init_fx_fields", 0, [wb](platform::anim::TimerEvent&) {
    if (auto self = wb.lock()) self->init_fx_fields(true);
  });
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    static_cast<Bonsai&>(o).init_fx_fields(false);
    stop_and_destroy(lib_particles::small_sparkle_particles);
    stop_and_destroy(lib_particles::hospital_bonsai_particles);
    stop_and_destroy(lib_particles::hospital_bonsai_flower_particles);
  });
  return b;
}

void Bonsai::place_field() {
  auto f = particles::find_field("bonsai");
  if (!f) return;
  // A platform stand-in: the particle library's fields lie in content points; the field follows the scrolling bonsai.
  const auto c = local_to_content(0, -32);
  f->settings.x = c.x;
  f->settings.y = c.y;
}

// Creates or removes the drop detector; either call may be repeated. fx_initialized marks that
// this bonsai made the field: if one of that name was there already, nothing is registered here
// and turning off leaves it alone.
void Bonsai::init_fx_fields(bool on) {
  if (!on) {
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    if (fx_initialized) particles::delete_field("bonsai");
    fx_initialized = false;
    return;
  }
  if (particles::find_field("bonsai")) return;
  particles::FieldSettings s;
  s.kind = particles::FieldSettings::Kind::Listener;
  s.strength = 0;
  // A strip 35 wide and 3 high around the field's centre; on_drop relies on the half height of 1.5
  // to find the bottom edge.
  s.rect = pd::Bounds{-17.5f, -1.5f, 17.5f, 1.5f};
  std::weak_ptr<Bonsai> wb = std::static_pointer_cast<Bonsai>(shared_from_this());
  s.listener = [wb](const particles::FieldEvent& e) {
    if (auto self = wb.lock()) self->on_drop(e);
  };
  if (!particles::create_field("bonsai", s)) return;
  fx_initialized = true;
  place_field();
  frame_listener = platform::input::bus().add("enterFrame", [wb](const Json&) {
    if (auto self = wb.lock()) self->place_field();
    return false;
  });
}

// Handles one drop entering the strip: hastens its fade, shows a sparkle and counts it. The type
// name is matched by prefix, so longer names that start with it count too.
void Bonsai::on_drop(const platform::particles::FieldEvent& e) {
  if (e.phase != "enter" || e.typeName.rfind("P_WATERING_PARTICLES", 0) != 0) return;
  auto f = particles::find_field("bonsai");
  if (!f) return;
  const float bottom = f->settings.y + 1.5f;
  // The drop fades out by the time it reaches the soil.
  particles::Particle* drop = nullptr;
  // The drop is looked up by place: the nearest live particle of the same type less than 4 points
  // from the event. If none is that close, no fade is set but the drop still counts.
  float best = 4;
  particles::for_each_particle([&](particles::Particle& p) {
    if (p.dead() || p.type_name() != e.typeName) return;
    const auto s = p.screen();
    const float d = std::hypot(s.x - e.x, s.y - e.y);
    if (d < best) {
      best = d;
      drop = &p;
    }
  });
  if (drop) {
    const float fade = drop->type() ? drop->type()->settings.fadeOutSpeed : 0;
    const double start = particles::clock_ms() + drop_fade_lead(bottom, e.y, e.vy, fade);
    // Taking the minimum can only bring the fade forward: with a start of 5030, a drop due at 5200
    // moves to 5030 and one due at 5010 keeps its time.
    drop->fadeOutStart = std::min(drop->fadeOutStart, start);
    drop->scaleOutStart = std::min(drop->scaleOutStart, start);
  }
  if (grow_id < 3) {
    const auto local = content_to_local(e.x, bottom + 3);
    lib_particles::small_sparkle_particles(at(local.x, local.y, shared_from_this()));
  }
  // The 25th drop resets the count, so each further 25 call grow and report the action again, even
  // with all blossoms open.
  if (++watered_progress >= 25) {
    watered_progress = 0;
    grow();
    platform::input::bus().dispatch("stats_update", {{"action", "watering_bonsai"}});
  }
}

// Opens the next blossom in a random order drawn once, on the first call. With the order 2, 3, 1
// that call sets grow_id to 1 and shows bloom_2. From the fourth call on, grow_id exceeds the list
// and nothing is shown or played.
void Bonsai::grow() {
  if (flower_ids.empty()) {
    Json ids = Json::array({1, 2, 3});
    utils::shuffle_array(ids);
    for (auto& i : ids) flower_ids.push_back(i.get<int>());
  }
  ++grow_id;
  if (grow_id > static_cast<int>(flower_ids.size())) return;
  hall_sound("bonsai_bloosom");
  const std::string key = "bloom_" + std::to_string(flower_ids[grow_id - 1]);
  auto bloom = items->at(key);
  cancel_transition(key);
  bloom->isVisible = true;
  bloom->xScale = bloom->yScale = 0.1f;
  add_transition(key, bloom, hall_tween(250, {{"xScale", 1}, {"yScale", 1}}, "myOutElastic"));
}

// The tap is consumed in every phase, and a new shake can't start until the last step of the
// running one clears is_busy.
bool Bonsai::touch(const TouchEvent& e) {
  if (is_busy || e.phase != "began") return true;
  hall_sound("bonsai_touch");
  auto self = shared_from_this();
  for (int i = 1; i <= 3; ++i) {
    // Before the first blossom no order exists and i itself serves as the number. After one growth
    // with the order 2, 3, 1, petals fly only from spot 2, while leaves fly from all three.
    const int n = flower_ids.empty() ? i : flower_ids[i - 1];
    const auto spot = kSpots[n - 1];
    if (i <= grow_id) lib_particles::hospital_bonsai_flower_particles(at(spot.x, spot.y, self));
    lib_particles::hospital_bonsai_particles(at(spot.x, spot.y, self));
    // The same emitters are used again for the next spot, so this burst has to spawn before they
    // move.
    particles::step();
  }
  is_busy = true;
  cancel_transition("scale");
  auto tree = layers->at("bonsai");
  std::weak_ptr<Bonsai> wb = std::static_pointer_cast<Bonsai>(self);
  // Rows hold xScale, yScale and duration in ms; the four take 450 ms in all, and the last must be
  // 1, 1 to leave the tree at its normal size.
  static const float kShake[4][3] = {{1.1f, 0.9f, 200}, {0.95f, 1.05f, 100}, {1.02f, 0.98f, 100}, {1, 1, 50}};
  auto step = std::make_shared<std::function<void(int)>>();
  *step = [wb, tree, ws = std::weak_ptr<std::function<void(int)>>(step)](int k) {
    // Each step is held by the transition that calls the next, so a cancelled squash frees the chain.
    auto chain = ws.lock();
    if (!chain) return;
    auto b = wb.lock();
    if (!b) return;
    if (k == 4) {
      b->is_busy = false;
      return;
    }
    auto t = hall_tween(kShake[k][2], {{"xScale", kShake[k][0]}, {"yScale", kShake[k][1]}});
    t.on_complete = [chain, k](const auto&) {
      (*chain)(k + 1);
    };
    b->add_transition("scale", tree, t);
  };
  (*step)(0);
  return true;
}

// --- watering can -------------------------------------------------------------------------------------------

void WateringCan::play_loop_sound(bool on) {
  // A running loop is stopped first, so repeated calls with true don't stack loops, and false with
  // nothing playing has no effect.
  if (loop_channel) platform::audio::stop(*loop_channel);
  loop_channel.reset();
  if (on)
    if (auto* s = sounds::manager()) loop_channel = s->play_sound("watering_can_watering", std::nullopt, -1);
}

void WateringCanDesk::enable(bool on) {
  enabled = on;
  if (can) can->enable(on);
}

std::shared_ptr<WateringCanDesk> new_watering_can_desk(float x, float y, Node* group, ReceptionRoom& room) {
  auto d = std::make_shared<WateringCanDesk>();
  d->name = "watering_can_desk";
  (*d->items)["table"] = hall_image(d.get(), "table1.png", 126, 76, 0, 0, 0.5f, 1);
  auto can = std::make_shared<WateringCan>();
  can->name = "watering_can";
  can->fields["idx"] = "watering_can";
  (*can->items)["shadow"] = hall_shadow(can.get(), "watering_can_shadow.png", 49, 21, -3.5f, -8);
  (*can->items)["can"] = hall_image(can.get(), "watering_can_purple.png", 83, 51, 0, 0, 0.5f, 1);
  auto rotated = hall_image(can.get(), "watering_can_rotated_purple.png", 83, 51, 0, 0, 0.5f, 1);
  rotated->alpha = 0;
  (*can->items)["rotated"] = rotated;
  can->x = 0;
  can->y = -50;
  d->insert(can);
  (*d->items)["watering_can"] = can;
  d->can = can;
  can->own.on_tool_touch = [](Prop& p, const TouchEvent& e) { static_cast<WateringCan&>(p).on_tool_touch(e); };
  can->own.on_park = [](Prop&, const Json& e) {
    if (e.value("phase", "") == "ended") hall_sound("watering_can_drop");
  };
  lib_object::extend_on_destroy(*can, [](DisplayObject& o) {
    stop_and_destroy(lib_particles::watering_particles);
    static_cast<WateringCan&>(o).play_loop_sound(false);
  });
  room.set_draggable(can, true, "drag");
  place(d, x, y, group);
  d->enable(true);
  return d;
}

// Pickup tilts the can and fades in the tilted picture over 250 ms; the water and its sound start
// only when that fade completes. Letting go sooner cancels the fade, so a short tap pours nothing.
void WateringCan::on_tool_touch(const TouchEvent& e) {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  auto self = std::static_pointer_cast<WateringCan>(shared_from_this());
  auto rotated = items->at("rotated");
  if (e.phase == "began") {
    hall_sound("watering_can_pickup");
    cancel_transition("rotate");
    cancel_transition("rotated_fade");
    add_transition("rotate", self, hall_tween(250, {{"rotation", 30}}));
    auto fade = hall_tween(250, {{"alpha", 1}});
    std::weak_ptr<WateringCan> wc = self;
    fade.on_complete = [wc](const auto&) {
      auto c = wc.lock();
      if (!c || !c->parent()) return;
      lib_particles::particle_params p = at(41, -44, c);
      // The drops go into the can's parent, so those already poured don't turn or move with the
      // can.
      p.particles_group = c->parent()->shared_from_this();
      lib_particles::watering_particles(p);
      c->play_loop_sound(true);
    };
    add_transition("rotated_fade", rotated, fade);
    if (pet) pet->set_eyes_target(self);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    if (pet) {
      pet->set_eyes_target(nullptr);
      pet->reset_eyes();
    }
    cancel_transition("rotate");
    cancel_transition("rotated_fade");
    add_transition("rotate", self, hall_tween(250, {{"rotation", 0}}));
    add_transition("rotated_fade", rotated, hall_tween(250, {{"alpha", 0}}));
    // A release before the fade finished may find no emitter, and then there is nothing to stop.
    if (platform::particles::find_emitter("E_WATERING_PARTICLES")) {
      lib_particles::particle_params stop;
      stop.stop = true;
      lib_particles::watering_particles(stop);
    }
    play_loop_sound(false);
  }
}

}  // namespace hospital_reception
