/*
 * Rowing and fishing for the pet's boat on the town's sea. new_boat builds the layers, pictures
 * and rod; start switches between rowing, with tilt, spray and engine sound, and rest, with a
 * wobble and rings. A touch on the rod goes through fish, which checks the shore, picks the cast
 * and listens on the event bus until on_fishing ends it. The water emitters are looked up by name,
 * and the callbacks hold the boat weakly, so they may outlive it. The boat must be owned by a
 * shared_ptr, since rock and fish call shared_from_this.
 */
#include "game/town/town_boat.hpp"

#include <chrono>
#include <cmath>
#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/ui_effects.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/kit/kit.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {
using kit::play;
platform::input::EventBus& bus() { return platform::input::bus(); }
}  // namespace

std::string fishing_action(double now_s, const Json& last, int roll) {
  const auto caught = lib_stats::saved_time(last);
  // No saved catch counts as a finished wait. With the fallback of 600, a catch at 1000 lets the
  // next one come from 1600 on, while 1599 still gives "fishing_other".
  const bool waited = !caught || now_s - *caught >= constants::number("catch_fish_timeout", 600);
  return waited && roll <= constants::number("catch_fish_probability", 50) ? "fishing_fish" : "fishing_other";
}

bool rod_reaches_shore(float a, bool mirrored, const NoWalk& sea) {
  // The distance has no sign, so a pet slightly past the boundary counts too. For a sea from 60 to
  // 121, an unmirrored pet at 107 is 14 away and reaches the shore; at 106 it is exactly 15 away
  // and does not.
  return mirrored ? std::fabs(a - sea.start) < 15 : std::fabs(sea.finish - a) < 15;
}

std::shared_ptr<Boat> new_boat(pd::Node* group, float x, float y) {
  auto b = std::make_shared<Boat>();
  b->name = "boat_object";
  b->x = x;
  b->y = y;
  if (group) group->insert(b);
  for (const char* n : {"back", "character", "fishing", "front", "waves"}) {
    auto l = std::make_shared<pd::Node>();
    l->name = n;
    b->insert(l);
  }
  auto rod = pd::new_image(b->find("fishing").get(), "images/cats/c/fishing_rod.png", 43.2f, 123.2f);
  rod->name = "fishing_rod";
  rod->x = 62.112f;
  rod->y = -56.776f;
  rod->rotation = 26.45f;
  // The boat owns the rod and the rod keeps this listener, so a strong pointer here would close a
  // cycle and keep the boat alive for good.
  std::weak_ptr<Boat> weak = b;
  rod->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  auto boat = pd::new_image(b->find("front").get(), "images/zorarerar/objects/boat.png", 183, 63);
  boat->name = "boat";
  boat->anchorY = 1;
  auto water = pd::new_image(b->find("front").get(), "images/zorarerar/objects/boat_water_front.png", 115, 8);
  water->name = "boat_water";
  water->anchorY = 1;
  b->now = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  // A stream of its own: a seeded run casts the same whatever else drew
  // from the game's random source before.
  auto rng = std::make_shared<std::mt19937>(globals().seed ? *globals().seed : std::random_device{}());
  b->roll = [rng] { return std::uniform_int_distribution<int>(1, 100)(*rng); };
  return b;
}

Boat::~Boat() { on_destroy(); }

// The destructor calls this too, and there shared_from_this would throw, so nothing here may go
// through rock or fish. The listener id and the channel are cleared, so a second run skips both.
void Boat::on_destroy() {
  stop_listening();
  rings_timer_.cancel();
  if (engine_channel_) platform::audio::stop(*engine_channel_);
  engine_channel_.reset();
}

void Boat::stop_listening() {
  if (fishing_listener_) bus().remove(fishing_listener_);
  fishing_listener_ = 0;
}

Json Boat::boat_action_callback() {
  std::weak_ptr<Boat> weak = std::static_pointer_cast<Boat>(shared_from_this());
  return stats_callbacks::hold([weak](const Json&) {
    auto s = weak.lock();
    if (!s || !s->select_boat_action) return;
    // Mended: a clip that ends after the pet left the boat chooses no boat idle.
    auto p = s->pet.lock();
    if (p && p->current_state == "boat") s->select_boat_action();
  });
}

void Boat::rock(bool on, const RockOptions& o) {
  auto self = shared_from_this();
  // A running wobble is stopped and its rotation put back first; otherwise the rest rotation saved
  // below would be some point in mid-swing.
  if (rocking_) {
    ui_effects::shake(self, ui_effects::ShakeParams{.name = "transition", .loop_timer_name = "timer", .action = "stop"});
    rotation = rest_rotation_;
    rocking_ = false;
  }
  if (!on) return;
  rest_rotation_ = rotation;
  rocking_ = true;
  ui_effects::ShakeParams p;
  p.name = "transition";
  p.loop_timer_name = "timer";
  p.angle = o.angle;
  p.time_min = o.time;
  p.loops = o.loops;
  p.angle_decrease_factor = o.decrease;
  // An endless wobble has no last loop to follow, so dont_stop counts only when loops is given.
  if (o.dont_stop && o.loops) {
    std::weak_ptr<Boat> weak = std::static_pointer_cast<Boat>(self);
    const double gentle = o.angle < 0 ? -0.5 : 0.5;
    p.callback = [weak, gentle] {
      auto s = weak.lock();
      if (!s || !s->rocking_) return;
      // The finished wobble is marked as over before the restart, so rock does not stop it again
      // or put the rotation back.
      s->rocking_ = false;
      s->rock(true, {.angle = gentle, .time = 1200});
    };
  }
  ui_effects::shake(self, std::move(p));
}

void Boat::start(float s) {
  // A repeated speed changes nothing, so holding one direction sends a single boat_start.
  if (!isVisible || s == speed) return;
  if (s != 0) {
    // This must come before the tilt is set, because stopping the wobble writes the rest rotation
    // back.
    rock(false);
    rotation = s > 0 ? 3.f : -3.f;
    water_rings(false);
    water_waves(true);
    // Mirroring the layer moves the spray, placed at x 50 inside it, to -50 when the speed is
    // positive.
    if (auto w = find("waves")) w->xScale = s > 0 ? -1.f : 1.f;
    bus().dispatch("stats_update", {{"action", "boat_start"}, {"anim_callback", boat_action_callback()}});
  } else {
    // Level again with one swing the other way, then the gentle wobble of a boat at rest.
    const double swing = rotation > 0 ? -1 : 1;
    // The swing's side was read above while the tilt still stood: a tilt of 3 gives a swing of -1
    // and then the lasting wobble of -0.5.
    rock(false);
    rotation = 0;
    rock(true, {.angle = swing, .time = 400, .decrease = 0.25, .loops = 1, .dont_stop = true});
    water_waves(false);
    water_rings(true);
    play("boat_stop");
  }
  speed = s;
}

void Boat::fish(bool on) {
  // Dropped for on and off alike, so that a new cast leaves at most one fishing listener.
  stop_listening();
  auto p = pet.lock();
  if (!on) {
    fishing = false;
    if (p) p->set_char_flip(true);
    if (auto r = find("fishing_rod")) r->isVisible = true;
    if (p && select_boat_action) select_boat_action();
    return;
  }
  if (!p || p->current_state != "boat") return;
  if (auto w = world.lock()) {
    w->spin(std::nullopt);
    // The first no-walk section is taken as the sea; a town without any skips the shore test.
    if (!w->no_walk_sections.empty()) {
      w->calc_char_offset();
      if (rod_reaches_shore(w->char_position(), p->xScale < 0, w->no_walk_sections.front())) {
        bus().dispatch("stats_update", {{"action", "deny_action_boat"}, {"anim_callback", boat_action_callback()}});
        return;
      }
    }
  }
  const std::string action = fishing_action(now(), lib_stats::get_game_data("last_fish_caught", true), roll());
  // A refused event ends the attempt before any state changes: the rod stays visible and no
  // listener is added.
  if (!lib_stats::dispatchEvent({{"name", "stats_update"},
                                 {"action", action},
                                 {"deny_action", "deny_action_boat"},
                                 {"deny_callback", boat_action_callback()}}))
    return;
  fishing = true;
  if (auto r = find("fishing_rod")) r->isVisible = false;
  p->set_char_flip(false);
  std::weak_ptr<Boat> weak = std::static_pointer_cast<Boat>(shared_from_this());
  fishing_listener_ = bus().add("on_fishing", [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_fishing(e);
    return false;
  });
}

void Boat::on_fishing(const Json& e) {
  bus().dispatch("mood_override", Json::object());
  const std::string a = e.value("action", "");
  if (a == "stop") {
    fish(false);
  } else if (a == "catch_fish") {
    // Saved with the same clock and key that fish reads, so the wait for the next fish runs from
    // this catch.
    lib_stats::set_game_data("last_fish_caught", now(), true);
    // Mended: without the interface to pop it up, the catch still goes into the stock rather than being lost.
    if (home_lib_interface::module().main_interface) home_lib_interface::give_prize(catch_fish_food_id);
    else lib_stats::inc_food_qty(catch_fish_food_id, 1);
    if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_fisherman", 1);
  }
}

void Boat::fix_fishing() {
  auto p = pet.lock();
  if (auto f = find("fishing"); f && p) f->xScale = p->xScale < 0 ? -1.f : 1.f;
}

void Boat::water_rings(bool on) {
  rings = on;
  auto e = platform::particles::find_emitter("E_WATER_RING");
  if (!e) return;
  if (!on) {
    rings_timer_.cancel();
    if (e->is_active()) {
      e->stop();
      e->clear();
    }
    return;
  }
  auto w = world.lock();
  // Already active, the burst's switch to one ring a second is still due: it stays.
  if (!w || e->is_active() || !w->layers.count("map")) return;
  rings_timer_.cancel();
  auto& map = w->layers["map"];
  // The point goes from the boat through screen content into the map's own coordinates, because
  // the emitter becomes a child of the map and not of the boat.
  const auto at = local_to_content(0, -2);
  const auto local = map->content_to_local(at.x, at.y);
  map->insert(e);
  e->x = local.x;
  e->y = local.y;
  e->start(true);
  rings_timer_ = anim::timers().perform_with_delay(100, [](anim::TimerEvent&) {
    if (auto r = platform::particles::find_emitter("E_WATER_RING")) r->start();
  });
}

void Boat::water_waves(bool on) {
  spray = on;
  auto e = platform::particles::find_emitter("E_WATER_WAVES");
  if (!e) return;
  if (!on) {
    if (e->is_active()) {
      e->stop();
      e->clear();
    }
    if (engine_channel_) platform::audio::stop(*engine_channel_);
    engine_channel_.reset();
    return;
  }
  auto waves = find("waves");
  if (!e->is_active() && waves) {
    waves->insert(e);
    e->x = 50;
    e->y = -2;
    e->start();
  }
  // The kept channel stops a second engine sound from starting when the boat changes direction
  // without resting.
  if (!engine_channel_)
    if (auto* m = sounds::manager()) engine_channel_ = m->play_sound("boat_move", std::nullopt, -1);
}

void Boat::reset() {
  // Mended: the wobble stops too, or it would carry on from the reset rotation.
  rock(false);
  water_rings(false);
  water_waves(false);
  rotation = 0;
  // Set directly, since start(0) would play the stop sound and bring back the wobble and the
  // rings.
  speed = 0;
  fishing = false;
  if (auto r = find("fishing_rod")) r->isVisible = true;
  // Mended: a pet taken out mid-cast turns to touches again; no boat idle follows, as it is on its way out.
  if (auto p = pet.lock()) p->set_char_flip(true);
  stop_listening();
}

bool Boat::touch(const pd::TouchEvent& e) {
  if (!enabled) return true;
  if (e.phase == "began") fish(true);
  return true;
}

}  // namespace home_zorarerar
