/*
 * Carries a touch on a town place through to its reaction and the way out. on_place_touch turns
 * away locked places, opens the grill directly and sends the rest through the needs gate.
 * animate_and_go then disables the interface and the town, makes the pet react and plays the
 * place's own animation, which ends in or runs beside `go`. That calls go_to_place, which stores
 * where to return, then changes scene or hands a target to the interface. As input stays disabled
 * in between, a reaction that never calls `go` would leave the town dead. Delayed steps hold
 * places weakly, since the town may close first.
 */
#include "game/town/town_places.hpp"

#include <cmath>
#include <random>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/stats_callbacks.hpp"
#include "game/town/town_particles.hpp"
#include "game/town/town_popup.hpp"
#include "game/town/town_scene.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

void places_debug(const std::string& line) { platform::log::debug("zorarerar", line); }

using kit::play;


// The place must already be owned by a shared_ptr, so this cannot be used while it is being
// constructed.
MapObjectPtr shared(MapObject& place) {
  return std::static_pointer_cast<MapObject>(place.shared_from_this());
}

// The layer that squashes: the place's main layer, else the place itself.
NodePtr squash_target(MapObject& place, float& base_y) {
  // `base_y` tells squash which scale to return to: the main layer rests at 1, while the place
  // itself carries its layout scale. An empty "main" entry counts as none.
  auto it = place.items.find("main");
  if (it != place.items.end() && it->second) {
    base_y = 1;
    return it->second;
  }
  base_y = place.obj_scale;
  return shared(place);
}

// y scale to 0.9 in 100 ms, back in 1000 ms with a spring; `bottom` runs at
// the squash's bottom, `done` at the end.
void squash(const NodePtr& target, float base, std::function<void()> bottom, std::function<void()> done) {
  anim::TransitionParams down;
  down.time = 100;
  down.easing = "outSine";
  down.tag = "touch";
  // Relative to the resting scale: a base of 2 goes down to 1.8 and springs back to 2.
  down.props = {{"yScale", 0.9 * base}};
  std::weak_ptr<pd::Node> weak = target;
  down.on_complete = [weak, base, bottom, done](const std::shared_ptr<anim::Animatable>&) {
    if (bottom) bottom();
    auto t = weak.lock();
    // The layer may vanish during the squash. `bottom` has run by then and `done` still follows,
    // so a caller waiting to leave the town is not stuck.
    if (!t) {
      if (done) done();
      return;
    }
    anim::TransitionParams up;
    up.time = 1000;
    up.easing = "outElastic";
    up.tag = "touch";
    up.props = {{"yScale", base}};
    up.on_complete = [done](const std::shared_ptr<anim::Animatable>&) {
      if (done) done();
    };
    anim::transitions().to(t, up);
  };
  anim::transitions().to(target, down);
}

// The image the finger is on (the launch pad's rocket, the lake's water),
// else the layer that squashes.
NodePtr touched_image(MapObject& place, const pd::TouchEvent& e) {
  // A finger on the place itself, or on a node that is gone, does not count as an image. The scale
  // from squash_target is not needed here and is dropped.
  if (auto t = e.target.lock(); t && t.get() != &place) return t;
  float base = 1;
  return squash_target(place, base);
}

std::string place_name(const MapObject& place, const pd::TouchEvent& e) {
  // A place without a name goes by the name of the node that was touched, and may end up empty;
  // animate_and_go picks the reaction by this name.
  if (!place.name.empty()) return place.name;
  auto t = e.target.lock();
  return t ? t->name : std::string();
}

void after(double ms, std::function<void()> fn) {
  // The timer's handle is not kept, so the call cannot be taken back. What `fn` needs later must
  // be copied or held weakly and checked.
  anim::timers().perform_with_delay(ms, [fn](anim::TimerEvent&) { fn(); });
}

// A minigame place below its level: the catalogue's diamond price unlocks it.
void show_locked_place(MapObject& place, const PlaceLock& lock) {
  // `entry` is used unchecked, so call this only for a lock that check_place_lock reported as
  // locked; it sets `locked` only after finding the entry.
  const minigames_def::Record* entry = lock.entry;
  const std::string scene_name = entry->scene_name;
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) {
    places_debug("town: no interface for the locked dialog of " + scene_name);
    return;
  }
  std::weak_ptr<MapObject> weak = shared(place);
  home_lib_interface::DialogCallbacks callbacks;
  // The dialog takes the diamonds; paying opens the game for good.
  callbacks["callback"] = [weak, scene_name](const Json&) {
    // Stored before the place is looked at, so a paid unlock counts even if the place went while
    // the dialog was open. The place is only told to change its look if it can.
    lib_stats::set_minigame_unlock(scene_name);
    play("shop_coins");
    if (auto p = weak.lock())
      if (p->unlock) p->unlock();
  };
  hud->show_locked_dialog(true,
                          {{"name", "games"},
                           {"locked_def", minigames_def::to_json(*entry)},
                           {"log_kind", "minigame"},
                           {"shopping_kind", "shopping_minigame"}},
                          callbacks);
}

// The needs gate of the HUD: a sick or tired pet leaves only after its
// potion. Mended: while the potion is offered nothing is on its way into a
// minigame, so a refused potion leaves the level-up and gift popups free for
// the rest of the visit; the way out sets the flag again.
void needs_gate(const Json& action, const std::string& location, std::function<void()> go) {
  // A missing key means the check is made.
  const bool no_check = action.value("no_check", false);
  const bool to_minigame = action.value("scene_name", "").find("minigame_") != std::string::npos;
  if (home_lib_interface::gate_potion(no_check) != 0) home_lib_interface::flags().going_to_minigame = false;
  home_lib_interface::check_can_play_minigame(
      [go, to_minigame] {
        // Other destinations leave the flag as it is.
        if (to_minigame) home_lib_interface::flags().going_to_minigame = true;
        go();
      },
      // Mended: no owner, so a potion watched or paid for is given even if its place went meanwhile; `go`
      // holds the place weakly, so only the way there is dropped.
      no_check, action.value("check_type", ""), nullptr, location);
}

// A bird rises out of a tree to the height it was drawn at, turning fast at
// first and slowing to twice its own speed; it cannot be touched on the way up.
void release_tree_bird(World& world, MapObject& tree) {
  auto b = world.spawn_bird(false, true, "day");
  if (!b || !b->node) return;
  // The bird's own speed and height are kept before being overwritten: the height becomes the
  // limit of the climb and the speed sets where the slowing ends.
  const float drawn = b->speed, height = b->distance;
  // Keeps the direction the bird was drawn with; a speed of 0 counts as forwards.
  const int d = b->speed < 0 ? -1 : 1;
  b->speed = d * 0.4f * speed_scale();
  b->distance = tree.distance + 50;
  b->vertical_speed = 10 * speed_scale();
  b->vertical_limit = height;
  b->disabled = true;
  // Puts the figure at the tree at once, 50 above the tree's own distance, so that it does not
  // show first where it was spawned.
  put_on_circle(*b->node, tree.rotation, b->distance);
  std::weak_ptr<Flyer> weak = b;
  // The bird owns this callback, so holding the bird strongly would keep it alive for good.
  b->speed_callback = [weak, drawn] {
    auto f = weak.lock();
    if (!f) return;
    // Each call takes off 2 percent. With a speed scale of 1 and a drawn speed of 0.05, 0.4 falls
    // to 0.1 in about 69 calls. The climb loses 10 percent a call and settles just under 1 after
    // 22.
    if (std::fabs(f->speed) > 2 * std::fabs(drawn)) f->speed *= 0.98f;
    if (f->vertical_speed && *f->vertical_speed > 1) *f->vertical_speed *= 0.9f;
  };
  b->vertical_callback = [weak] {
    if (auto f = weak.lock()) {
      // Clearing both values ends the climb, and only now can the bird be touched.
      f->vertical_speed.reset();
      f->vertical_limit.reset();
      f->disabled = false;
    }
  };
  std::weak_ptr<pd::Node> wnode = b->node;
  const std::string type = b->data.value("particles", "");
  // The feathers fall where the bird is after 100 ms, not where it started. The type is copied
  // out, so only the node has to be alive.
  after(100, [wnode, type] {
    if (auto n = wnode.lock()) feathers_burst(type, n->x, n->y, n->parent());
  });
}

void spawn_bird_from(MapObject& place) {
  // 0 means no limit has been drawn yet.
  if (place.max_spawns == 0) place.max_spawns = place_random(1, 3);
  ++place.spawn_cnt;
  // With a limit of 2, the third touch ends here. Refused touches raise the count but leave the
  // timer alone, so tapping on does not put off the reset.
  if (place.spawn_cnt > place.max_spawns) return;
  play("bird_fly_" + std::to_string(place_random(1, 5)));
  place.fields["birds_released"] = place.fields.value("birds_released", 0) + 1;
  // The bird flies out of the tree, whatever the daytime and the sky's count.
  if (auto* town = TownScene::current(); town && town->world) release_tree_bird(*town->world, place);
  std::weak_ptr<MapObject> weak = shared(place);
  // Ten seconds after the last release the tree may release birds again.
  auto& slot = place.fields["reset_spawn"];
  // Each release gets a new number and its timer compares it later. With releases at 0 and 4
  // seconds, the first timer finds 2 instead of 1 at 10 seconds and does nothing; the second
  // resets the tree at 14.
  const int generation = slot.is_number() ? slot.get<int>() + 1 : 1;
  slot = generation;
  after(10000, [weak, generation] {
    auto p = weak.lock();
    if (!p || p->fields.value("reset_spawn", 0) != generation) return;
    p->spawn_cnt = 0;
    p->max_spawns = place_random(1, 3);
  });
}

void statue_touch(MapObject& place) {
  place.fountain_mode = next_fountain_mode(place.fountain_mode);
  const FountainMode& m = fountain_mode(place.fountain_mode);
  place.fields["fountain_jets"] = m.jets.size();
  EffectOptions jets;
  // The stop ends the old pattern; only the jets filled in below start again, so a mode with one
  // jet leaves the other two off.
  jets.stop = true;
  jets.group = &place;
  for (std::size_t i = 0; i < m.jets.size() && i < 3; ++i)
    jets.jets[i] = {m.jets[i].x, m.jets[i].y, m.jets[i].rotation, true};
  // A mode without a delay sends no properties, and the splat type keeps its last one.
  if (m.fade_out_delay > 0) jets.properties = {{"fadeOutDelay", m.fade_out_delay}};
  fountain_particles(jets);
  // Only a change between on and off touches the sound, so the water runs on without a break while
  // the pattern changes.
  if (m.on != place.fountain_on) {
    place.fountain_on = m.on;
    play_sound(place, m.on, false);
  }
}


void ball_throw(MapObject& place, const pd::TouchEvent& e, bool goal, std::function<void()> done) {
  auto it = place.items.find("ball");
  if (it == place.items.end() || !it->second) {
    // No ball, no throw, but the way on still has to run.
    done();
    return;
  }
  auto ball = it->second;
  // The resting height is noted on the first throw. A touch while the ball is in the air would
  // otherwise take its height at that moment for the ground.
  const float rest_y = ball->fields.contains("rest_y") ? ball->fields["rest_y"].get<float>() : ball->y;
  ball->fields["rest_y"] = rest_y;
  const auto origin = place.local_to_content(0, 0);
  // A touch right of the place's origin throws the ball right first, any other left; the sign
  // mirrors all sideways moves and turns.
  const float d = e.x > origin.x ? 1.f : -1.f;
  ball->isVisible = true;
  if (!goal) ball->y = rest_y - 20;
  anim::TransitionParams first;
  first.time = 500;
  first.easing = "outSine";
  // A goal shot spins to x 81 and 13 below rest; a basket throw goes to x 65 and 50 above rest,
  // from a start already lifted by 20.
  first.props = goal ? std::vector<std::pair<std::string, double>>{{"x", 81 * d}, {"rotation", 540 * d}, {"y", rest_y + 13}}
                     : std::vector<std::pair<std::string, double>>{{"x", 65 * d}, {"y", rest_y - 50}};
  std::weak_ptr<pd::Node> weak = ball;
  first.on_complete = [weak, d, rest_y, goal, done](const std::shared_ptr<anim::Animatable>&) {
    auto b = weak.lock();
    if (!b) {
      done();
      return;
    }
    anim::TransitionParams side;
    side.time = 1500;
    side.easing = "outSine";
    side.props = {{"x", -50 * d}, {"rotation", goal ? 0.0 : -460.0 * d}};
    // `done` hangs on the sideways leg alone, which works because the legs end together: the
    // goal's rise of 500 ms and fall of 1000 match its 1500, as does the basket's fall. The whole
    // throw takes 2000 ms.
    side.on_complete = [done](const std::shared_ptr<anim::Animatable>&) { done(); };
    anim::transitions().to(b, side);
    anim::TransitionParams fall;
    fall.easing = "outBounce";
    if (goal) {
      anim::TransitionParams rise;
      rise.time = 500;
      rise.easing = "outSine";
      rise.props = {{"y", rest_y - 20}};
      // The fall waits out the rise, as both move y and would otherwise pull against each other.
      fall.delay = 500;
      fall.time = 1000;
      anim::transitions().to(b, rise);
    } else {
      fall.time = 1500;
    }
    fall.props = {{"y", rest_y}};
    // y runs its own transitions beside x and rotation.
    anim::TransitionHandle h = anim::transitions().to(b, fall);
    (void)h;
  };
  anim::transitions().to(ball, first);
}

}  // namespace

void play_sound(MapObject& fountain, bool on, bool instant) {
  auto node = shared(fountain);
  if (!on) {
    // `instant` matters only when turning off; otherwise the water fades over a second.
    if (instant) lib_object::cancel_sound(node);
    else lib_object::fade_sound(node, 1000);
    return;
  }
  // One water at a time; the new one swells in over 1500 ms.
  lib_object::cancel_sound(node);
  lib_object::SoundOptions o;
  o.loops = -1;
  // Starts silent because the fade below brings it up. Without a volume in the host's table it
  // rises to 1, and without a free channel there is nothing to fade.
  o.volume = 0;
  auto& host = display_host::host();
  const double volume = host.table_volume ? host.table_volume("fountain").value_or(1) : 1;
  if (auto channel = lib_object::play_sound(node, "fountain", o)) platform::audio::fade_volume(*channel, volume, 1500);
}

int place_random(int low, int high) {
  // Both ends are included, so (1, 3) gives 1, 2 or 3; `low` must not exceed `high`.
  return std::uniform_int_distribution<int>(low, high)(globals().random);
}

const FountainMode& fountain_mode(int mode) {
  static const FountainMode modes[] = {
      {{{-55, -25, 30}, {55, -25, -30}}, 600, true},
      {{{5, -55, 30}, {-5, -55, -30}}, 900, true},
      {{{25, -50, 20}, {-25, -50, -20}, {0, -40, 0}}, 900, true},
      {{{-32, -108, -30}}, 900, true},
      {{}, 0, false},
  };
  // Modes count from 1, and numbers outside are pulled in: 0 gives the first, 9 the fifth, which
  // has no jets and is off.
  return modes[std::clamp(mode, 1, 5) - 1];
}

PlaceLock check_place_lock(const Json& action) {
  PlaceLock out;
  if (!action.is_object() || !action.contains("scene_name") || !action["scene_name"].is_string()) return out;
  const std::string scene = action["scene_name"].get<std::string>();
  const auto& records = minigames_def::records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].scene_name != scene) continue;
    // The entry is filled in for an open minigame too, so test `locked` and not the pointer. The
    // index counts from 1.
    out.entry = &records[i];
    out.index = static_cast<int>(i) + 1;
    const auto& lvl = records[i].locked;
    // Owning the game opens it at once; otherwise the level decides. With a required level of 5,
    // level 4 is locked and level 5 open. A record without a level opens only by being owned.
    out.locked = !lib_stats::is_minigame_owned(scene) && (!lvl || lib_stats::level() < *lvl);
    break;
  }
  return out;
}

std::string reaction_clip(const Json& animation, bool in_boat, bool sick) {
  // A plain string is used as it stands, in the boat or sick. With an object the boat comes before
  // sickness, so a sick pet in the boat still plays the boat clip.
  if (animation.is_string()) return animation.get<std::string>();
  if (animation.is_object()) {
    if (in_boat) return animation.value("boat", "touch_boat");
    if (sick && animation.contains("sick") && animation["sick"].is_string()) return animation["sick"].get<std::string>();
    return animation.value("default", "tuch_fridge");
  }
  return in_boat ? "touch_boat" : "tuch_fridge";
}

void on_place_touch(const pd::TouchEvent& e, MapObject& place) {
  if (!place.params.contains("action") || !place.params["action"].is_object()) return;
  const Json action = place.params["action"];
  const std::string scene = action.value("scene_name", "");
  auto& flags = home_lib_interface::flags();
  // Raised before the lock is checked, so the locked branch has to lower it again.
  if (scene.find("minigame_") != std::string::npos) flags.going_to_minigame = true;
  auto* town = TownScene::current();
  if (town && town->world) town->world->spin(std::nullopt);
  const PlaceLock lock = check_place_lock(action);
  if (lock.locked) {
    flags.going_to_minigame = false;
    show_locked_place(place, lock);
    play("button_sound");
    return;
  }
  if (scene == "baking_scene_grill") {
    // The grill opens over the town; its result comes back as set_cooked_food.
    home_lib_interface::show_cooking_scene(true, std::nullopt, "grill");
    platform::input::bus().dispatch("stats_update", {{"action", "off_screen"}});
    return;
  }
  const std::string name = place_name(place, e);
  // The label passed to the gate: a place whose name starts with "neighbour" becomes "visit
  // friend", a minigame scene "minigame", and others keep their own name.
  std::string location = name;
  if (name.rfind("neighbour", 0) == 0) location = "visit friend";
  else if (scene.rfind("minigame", 0) == 0) location = "minigame";
  std::weak_ptr<MapObject> weak = shared(place);
  needs_gate(action, location, [weak, action, e] {
    if (auto p = weak.lock()) animate_and_go(*p, action, e);
  });
}

void animate_and_go(MapObject& place, const Json& action, const pd::TouchEvent& e) {
  // Disabled before any animation starts, so a second touch cannot set off another trip while this
  // one runs.
  home_lib_interface::enable_interface(false);
  auto* town = TownScene::current();
  if (town) town->enable(false);
  if (town && town->pet) {
    const bool in_boat = town->in_boat();
    const bool sick = !lib_stats::health_priority().is_null();
    const std::string clip = reaction_clip(action.value("animation", Json()), in_boat, sick);
    Json ev = {{"action", "zorarerar_touch"}, {"animation", {{"anim_name", clip}, {"to_setup", true}}}};
    if (action.contains("mood_override")) ev["mood_override"] = action["mood_override"];
    if (in_boat)
      ev["anim_callback"] = stats_callbacks::hold([](const Json&) {
        // Looks the town up again when the clip ends, since the one from the touch may be gone.
        if (auto* t = TownScene::current()) t->select_boat_action();
      });
    platform::input::bus().dispatch("stats_update", ev);
    town->pet->mute();
  }
  play(action.value("sound_id", "out_touch"));
  // Holds a copy of the action and nothing of the place, so it works after the place is destroyed.
  auto go = [action] { go_to_place(action); };
  const std::string name = place_name(place, e);
  if (name == "launchpad") {
    auto target = touched_image(place, e);
    // The rocket smokes from the start, crouches, springs and blasts straight down as it lifts off.
    auto smoke = platform::particles::find_emitter("E_ROCKET_SMOKE");
    // Finds emitter and type by name on each call, because the town's particles may be removed
    // between two steps of the launch.
    auto smoke_look = [](float rate, float spread) {
      if (auto e = platform::particles::find_emitter("E_ROCKET_SMOKE")) e->set_rate("P_ROCKET_SMOKE", rate);
      if (auto t = platform::particles::find_type("P_ROCKET_SMOKE")) t->set_property("directionVariation", spread);
    };
    if (smoke && target->parent()) {
      target->parent()->insert(smoke);
      smoke_look(10, 360);
      smoke->follow(target, 0, -20);
      smoke->start();
    }
    std::weak_ptr<pd::Node> wt = target;
    // The steps take 500, 300, 50 and 500 ms, so the scene changes 1350 ms after the touch. If the
    // rocket disappears at one of the checks, the trip goes on at once.
    after(500, [wt, go, smoke_look] {
      auto t = wt.lock();
      if (!t) return go();
      // Mended: scaled from the rocket's own scale, so a mirrored or scaled rocket does not flip or jump.
      const float sx = t->xScale, sy = t->yScale;
      anim::TransitionParams crouch;
      crouch.time = 300;
      crouch.easing = "outQuad";
      crouch.tag = "launch";
      crouch.props = {{"xScale", 0.8 * sx}, {"yScale", 1.2 * sy}};
      crouch.on_complete = [wt, go, smoke_look, sx, sy](const std::shared_ptr<anim::Animatable>&) {
        auto t = wt.lock();
        if (!t) return go();
        anim::TransitionParams spring;
        spring.time = 50;
        spring.easing = "inQuad";
        spring.tag = "launch";
        spring.props = {{"xScale", 1.1 * sx}, {"yScale", 0.9 * sy}};
        spring.on_complete = [wt, go, smoke_look, sx, sy](const std::shared_ptr<anim::Animatable>&) {
          auto t = wt.lock();
          if (!t) return go();
          smoke_look(20, 0);
          t->xScale = sx;
          t->yScale = sy;
          anim::TransitionParams up;
          up.time = 500;
          up.tag = "launch";
          // Ends a full screen height above the parent's origin.
          up.props = {{"y", -pd::stage().metrics().actualContentHeight}};
          up.on_complete = [go](const std::shared_ptr<anim::Animatable>&) {
            if (auto e = platform::particles::find_emitter("E_ROCKET_SMOKE")) {
              // The emitter outlives this launch and is used for the next, so it must let go of
              // the rocket.
              e->stop();
              e->unfollow();
            }
            go();
          };
          anim::transitions().to(t, up);
        };
        anim::transitions().to(t, spring);
      };
      anim::transitions().to(t, crouch);
    });
  } else if (name == "lake") {
    // Drops splash from the lake before the game starts.
    home_lib_inventory::init_fishsplash_particles();
    auto target = touched_image(place, e);
    // The splash is optional: without drops the game still starts after the same second.
    if (auto drops = platform::particles::find_emitter("FISH_E_WATERDROPS"); drops && target->parent()) {
      if (drops->parent() != target->parent()) target->parent()->insert(drops);
      drops->x = target->x;
      drops->y = target->y;
      if (!drops->is_active()) drops->start();
    }
    after(1000, go);
  } else if (name == "tnt") {
    if (town && town->world && town->world->items.count("fireworks")) {
      auto& holder = town->world->items["fireworks"];
      const auto& m = pd::stage().metrics();
      // Keeps 75 from both screen edges. With a content width of 480 and an origin of -40, x lies
      // between 35 and 445. The point is then turned into the holder's own coordinates, as the
      // launcher becomes its child.
      const float left = m.screenOriginX + 75, right = m.contentWidth - m.screenOriginX - 75;
      const float cx = left + static_cast<float>(place_random(0, 1000)) / 1000 * std::max(0.f, right - left);
      const auto at = holder->content_to_local(cx, m.contentHeight / 2 - 10);
      fireworks_particles({.play = true, .x = at.x, .y = at.y, .group = holder.get()});
    }
    // Either image may be missing. The lit one shows for 100 ms, whether or not a rocket was free
    // to launch.
    auto on = place.items.count("tnt_on") ? place.items["tnt_on"] : nullptr;
    auto off = place.items.count("tnt_off") ? place.items["tnt_off"] : nullptr;
    if (on) on->isVisible = true;
    if (off) off->isVisible = false;
    std::weak_ptr<pd::Node> won = on, woff = off;
    after(100, [won, woff] {
      if (auto n = won.lock()) n->isVisible = false;
      if (auto n = woff.lock()) n->isVisible = true;
    });
    go();
  } else if (name == "statue") {
    statue_touch(place);
    go();
  } else if (name == "basket" || name == "goal") {
    ball_throw(place, e, name == "goal", go);
  } else if (name == "pomsi_plant") {
    play("tree_touch_" + std::to_string(place_random(1, 3)));
    std::weak_ptr<MapObject> wplant = shared(place);
    // Mended: squashes from the plant's own scale; one built at another scale would jump to 0.9 and back to 1.
    squash(shared(place), place.obj_scale, [wplant] {
      auto p = wplant.lock();
      if (!p) return;
      Json rgb;
      auto plant = p->items.count("plant") ? p->items["plant"] : nullptr;
      // An unset plant counts as variant 1. A variant without a colour leaves `rgb` null, and the
      // leaves then keep their last colour.
      const int id = plant ? plant->fields.value("selected_id", 1) : 1;
      if (const Json* v = home_lib_inventory_def::variant("decor_plants_def", id); v && v->contains("rgb")) rgb = (*v)["rgb"];
      plant_leaves_particles({.play = true, .x = 0.f, .y = -65.f, .group = p.get(), .rgb = rgb});
    }, nullptr);
    go();
  } else if (action.value("info", "") == "spawn_bird") {
    play("tree_touch_" + std::to_string(place_random(1, 3)));
    float base = 1;
    auto target = squash_target(place, base);
    std::weak_ptr<MapObject> weak = shared(place);
    squash(target, base, [weak] {
      if (auto p = weak.lock()) spawn_bird_from(*p);
    }, nullptr);
    go();
  } else if (place.touch_animate) {
    // The place's own animation takes over `go` and has to call it when it ends.
    place.touch_animate(go);
  } else {
    float base = 1;
    auto target = squash_target(place, base);
    // Here the trip waits for the whole squash, 1100 ms, unlike the plant and the bird trees,
    // which go on at once.
    squash(target, base, nullptr, go);
  }
}

void go_to_place(const Json& action) {
  const std::string scene = action.value("scene_name", "");
  auto& hud = home_lib_interface::module().main_interface;
  // Editing ends before the town is left.
  if (!scene.empty() && hud && home_lib_interface::flags().edit_mode) hud->end_edit_mode();
  auto& st = lib_stats::store();
  auto* town = TownScene::current();
  if (!action.value("no_pos", false) && town && town->world) {
    auto& w = *town->world;
    if (scene == "hospital_reception") {
      // The hospital returns the player to its own spot plus 5, wherever the pet stood; if the map
      // has no such place, the stored position stays.
      if (auto at = w.get_map_position("hospital")) st.viroridi_position = *at + 5;
    } else if (town->pet) {
      // The spot under the pet comes to the top when the town opens again.
      w.calc_char_offset();
      st.viroridi_position = -w.char_position();
    } else {
      st.viroridi_position = w.world_zero;
    }
  }
  // Stored before the scene changes, so the next scene can already read it.
  st.minigame_return_scene = kSceneName;
  st.reset_music = action.value("reset_music", false);
  auto reenable = [] {
    home_lib_interface::enable_interface(true);
    if (auto* t = TownScene::current()) t->enable(true);
  };
  if (!scene.empty()) {
    // Mended: a place that led nowhere would leave the town and the interface disabled.
    if (!platform::scene::has_scene(scene)) {
      places_debug("town: the place leads to a scene that does not exist: " + scene);
      home_lib_interface::flags().going_to_minigame = false;
      // Takes back what was set for the trip. The check stands before the interstitial and the
      // hiding of the interface, so neither has to be undone.
      st.minigame_return_scene = nullptr;
      reenable();
      return;
    }
    lib_interstitial_placements::show("world_location", {{"to_scene", scene}});
    // Mended: hidden before the change, since a scene that shows the interface itself (the salon, the
    // hospital) shows it while it is being built and hiding it afterwards would take it away.
    if (hud) hud->isVisible = false;
    platform::scene::goto_scene(scene);
    // Leaving for another scene wakes a sleeping pet and takes it out of bed; a target handled by
    // the interface does not.
    if (lib_stats::get_game_data("cat_sleeping", true) == 1) {
      lib_stats::set_game_data("cat_sleeping", 0, true);
      lib_stats::set_game_data("in_bed", 0, true);
    }
  } else if (action.contains("target")) {
    if (hud) {
      hud->_button_handler({{"target", action["target"]}});
    } else {
      places_debug("town: no interface to take the place's target " + action["target"].dump());
      reenable();
    }
  }
  // Actions that stay in the town must ask for this, as an action with neither scene nor target is
  // enabled again nowhere else here.
  if (action.value("reenable", false)) reenable();
}

void silence_statue(MapObject& place) {
  // Cuts the sound at once and leaves the jets alone. With the flag cleared, the next touch that
  // turns the water on starts the sound afresh.
  place.fountain_on = false;
  play_sound(place, false, true);
}

void quiet_statue(MapObject& place) {
  // Stops the jets as well and lets the sound fade. The mode number stays, so the next touch
  // carries on with the pattern after the current one.
  fountain_particles({.stop = true});
  place.fountain_on = false;
  play_sound(place, false, false);
}

}  // namespace home_zorarerar
