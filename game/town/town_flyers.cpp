// The flyers over the town: birds by day that turn back when touched and
// flee at the fourth touch, UFOs at night that are shot down by a touch.
#include <cmath>
#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_particles.hpp"
#include "game/town/town_sprites.hpp"
#include "game/town/town_world.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/particles.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

// Both ends are included, so roll(0, 1) is a coin toss. An upper bound below the lower one is
// raised to it, because the distribution requires lo <= hi.
int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(globals().random); }

using kit::play;

// Makes one flyer record. Without a particle type the "particles" key is left out, and feathers()
// then reads an empty name.
Json flyer(const std::string& image, const std::string& module, int w, int h, const char* kind, int lo, int hi,
           float scale, const char* particles) {
  Json r = {{"image", image}, {"sprite_data", module}, {"width", w}, {"height", h}, {"kind", kind},
            {"speed", {lo, hi}}, {"scale", scale}};
  if (particles) r["particles"] = particles;
  return r;
}

bool night_now() { return lib_stats::get_game_data("night") == 1; }

}  // namespace

const Json& bird_defs() {
  // Built on the first call and kept for the rest of the run, so callers may hold the returned
  // reference.
  static const Json defs = [] {
    Json d = {{"day", Json::array()}, {"night", Json::array()}};
    for (int i = 1; i <= 3; ++i) {
      const std::string n = "bird_" + std::to_string(i) + "_bird_" + std::to_string(i);
      const std::string type = "P_FEATHERS_" + std::to_string(i);
      d["day"].push_back(flyer("images/zorarerar/birds/" + n + ".png", "images.zorarerar.birds." + n, 31, 25, "bird",
                               1, 2, 1, type.c_str()));
    }
    const int sizes[3][2] = {{61, 43}, {80, 29}, {57, 40}};
    for (int i = 1; i <= 3; ++i)
      d["night"].push_back(flyer("images/minigames/minigame_space_shooter/ufo_" + std::to_string(i) + "_sheet.png",
                                 "images.zorarerar.ufo_" + std::to_string(i), sizes[i - 1][0], sizes[i - 1][1], "ufo",
                                 3, 5, 0.5f, nullptr));
    return d;
  }();
  return defs;
}

// The burst goes into the flyer's own parent, because x and y are measured in that parent's space.
void Flyer::feathers() const {
  if (node) feathers_burst(data.value("particles", ""), node->x, node->y, node->parent());
}

// Tries to add one flyer and then sets the timer for the next try, whether or not one was added. A
// full sky therefore skips a turn without ending the chain. The new flyer is returned only when
// force_spawn is set; other calls get null even if one was made.
FlyerPtr World::spawn_bird(bool no_spawn_now, bool force_spawn, const std::string& def_id) {
  const bool at_night = night_now();
  FlyerPtr made;
  const std::size_t limit = at_night ? max_ufos_night : max_birds_day;
  // force_spawn overrides the limit but not no_spawn_now, which limits the call to setting the
  // timer.
  if (!no_spawn_now && (birds.size() < limit || force_spawn)) {
    // def_id names a whole list, "day" or "night", and the flyer is drawn from it at random. An
    // unknown name gives an empty list and no flyer.
    const Json& list = bird_defs().value(def_id.empty() ? (at_night ? "night" : "day") : def_id, Json::array());
    if (!list.empty()) {
      const Json& def = list[static_cast<std::size_t>(roll(0, static_cast<int>(list.size()) - 1))];
      // d is the direction of travel along the circle. While the world spins it is set against the
      // world's direction; otherwise it is random.
      const int d = is_spinning ? -direction : (roll(0, 1) ? 1 : -1);
      Json picture = def;
      if (!picture.contains("width")) picture["width"] = 31;
      if (!picture.contains("height")) picture["height"] = 25;
      NodePtr node = new_map_image(picture, layers["birds"].get()).object;
      auto b = std::make_shared<Flyer>();
      b->node = node;
      b->data = def;
      node->name = "bird_" + std::to_string(++bird_counter_);
      b->distance = set_cloud_distance();
      const float scale = def.value("scale", 1.f);
      node->xScale = -d * scale;
      node->yScale = scale;
      // The start is one unit inside the limit on the side the flyer comes from, for d = 1 at
      // -(bird_angle - 1). Starting beyond the limit would make move_birds() remove it at once.
      put_on_circle(*node, -d * (bird_angle - 1), b->distance);
      const Json& pair = def.value("speed", Json::array());
      const int lo = pair.is_array() && pair.size() == 2 ? pair[0].get<int>() : 1;
      const int hi = pair.is_array() && pair.size() == 2 ? pair[1].get<int>() : 3;
      // Before speed_scale() a bird with the pair {1, 2} gets 0.05 or 0.1, and a UFO with {3, 5}
      // gets 0.15 to 0.25; the sign comes from d.
      b->speed = d * roll(lo, hi) * 0.05f * speed_scale();
      std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
      // The flyer owns the node and the node holds the listener, so a shared pointer captured here
      // would keep both alive forever.
      std::weak_ptr<Flyer> wb = b;
      node->isHitTestable = true;
      b->touch_id = node->add_touch_listener([weak, wb](const pd::TouchEvent& e) {
        auto w = weak.lock();
        auto f = wb.lock();
        return w && f ? w->on_bird_touch(*f, e) : false;
      });
      birds.push_back(b);
      made = b;
    }
  }
  // The next one comes sooner by day than at night.
  bird_timer_.cancel();
  std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
  const double wait = at_night ? roll(15000, 30000) : roll(5000, 10000);
  // The previous timer is cancelled first, because forced calls can arrive while one is pending
  // and would otherwise start a second chain of spawns.
  bird_timer_ = platform::anim::timers().perform_with_delay(wait, [weak](platform::anim::TimerEvent&) {
    if (auto w = weak.lock()) w->spawn_bird();
  });
  return force_spawn ? made : nullptr;
}

// Sends a flyer away for good. It stops taking touches here, but stays in the list until
// move_birds() finds it outside the limits.
void World::bird_run(Flyer& b) {
  if (b.is_running) return;
  b.is_running = true;
  // move_birds() calls this on each pass, so a callback left in place could change the escape
  // speed set below.
  b.speed_callback = nullptr;
  if (b.node) {
    b.node->remove_listener(b.touch_id);
    b.node->isHitTestable = false;
  }
  if (b.is_ufo()) {
    // The value is added to the distance from the core on each pass, so the UFO climbs until it
    // leaves the vertical bounds.
    b.vertical_speed = roll(4, 7) * speed_scale();
    return;
  }
  // Off towards the nearer side, at a pace of its own.
  const float scale = std::fabs(b.node ? b.node->yScale : 1.f);
  // This is five to ten times a bird's starting 0.05 to 0.1 before scaling.
  b.speed = b.global_angle > 0 ? 0.5f : -0.5f;
  if (b.node) b.node->xScale = (b.global_angle > 0 ? -1.f : 1.f) * scale;
}

// Sends off the flyers of one kind, or all of them when kind is empty.
void World::birds_change_daytime(const std::string& kind) {
  bird_timer_.cancel();
  for (auto& b : birds)
    if (kind.empty() || b->data.value("kind", "") == kind) bird_run(*b);
  std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
  // This call only sets the regular timer again. By day the first newcomer is thus due 2.5 seconds
  // plus 5 to 10 seconds after the change.
  bird_timer_ = platform::anim::timers().perform_with_delay(2500, [weak](platform::anim::TimerEvent&) {
    if (auto w = weak.lock()) w->spawn_bird(true);
  });
}

bool World::on_bird_touch(Flyer& b, const pd::TouchEvent& e) {
  // Returning true uses up the touch, so nothing beneath an inactive flyer reacts to it.
  if (!enabled || b.killed || b.disabled || b.is_running) return true;
  if (e.phase != "began") return true;
  std::string action;
  if (b.is_ufo()) {
    // The node stays until the next move_birds() pass, and the dust below still needs its position
    // and parent.
    b.killed = true;
    home_lib_inventory::init_dust_particles();
    if (auto dust = platform::particles::find_emitter("E_DUST")) {
      // The emitter is looked up by name and may sit in another group. It must share the UFO's
      // parent for the copied x and y to mean the same place.
      if (auto* parent = b.node->parent(); parent && dust->parent() != parent) parent->insert(dust);
      dust->x = b.node->x;
      dust->y = b.node->y;
      if (auto t = platform::particles::find_type("P_DUST")) t->set_property("colorStart", Json::array({255, 255, 255, 255}));
      dust->start(true);
    }
    play("out_ufo_kill");
    action = "ufo_touch";
  } else {
    ++b.touch_cnt;
    if (b.touch_cnt <= 3) {
      // Each of the first three touches turns the bird and makes it half as fast again: 0.1
      // becomes -0.15, then 0.225, then -0.3375.
      b.speed = -1.5f * b.speed;
      b.node->xScale = -b.node->xScale;
    } else {
      bird_run(b);
    }
    play("out_bird_kill_" + std::to_string(roll(1, 3)));
    b.feathers();
    action = "bird_touch";
  }
  // Without a pet the touch still has its effect on the flyer, but no reaction is sent.
  if (!pet.lock()) return true;
  spin(std::nullopt);
  if (flyer_reaction) flyer_reaction(action);
  else lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", action}});
  return true;
}

// Moves each flyer by one step: height first, then callbacks, then the check against the limits,
// and last the new place on the circle.
void World::move_birds(float f) {
  const auto& m = pd::stage().metrics();
  const float top = m.screenOriginY, bottom = m.contentHeight - m.screenOriginY;
  // Runs backwards, because erasing an entry shifts only those behind it, which have already been
  // handled.
  for (auto i = birds.size(); i-- > 0;) {
    auto b = birds[i];
    if (b->vertical_speed) b->distance += *b->vertical_speed;
    if (b->vertical_limit && b->distance >= *b->vertical_limit && b->vertical_callback) {
      // The callback is taken out before it is called, so it runs once and may itself set a new
      // one.
      auto cb = std::move(b->vertical_callback);
      b->vertical_callback = nullptr;
      cb();
    }
    if (b->speed_callback) b->speed_callback();
    b->global_angle = angle_from_core(b->node->x, b->node->y);
    const float y = b->node->y;
    if (b->global_angle > bird_angle || b->global_angle < -bird_angle || y < top || y > bottom || b->killed) {
      b->node->remove_self();
      birds.erase(birds.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The flyer's own speed is scaled by f, while the world's speed is added whole so that flyers
    // turn along with the ground.
    put_on_circle(*b->node, b->node->rotation + b->speed * f + speed, b->distance);
  }
}

}  // namespace home_zorarerar
