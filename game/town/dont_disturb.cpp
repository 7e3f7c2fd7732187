/*
 * Runs the rat's house: quick knocks or rings are counted up to a random target, then a door scene
 * is drawn and played while the house ignores touches. The figure's completion event brings back
 * the idle clip and enables the house again; after a knock that opens nothing, a timer does the
 * return to idle. Clip names steer the code: the prefix anim_ marks a door scene and knock_knock
 * marks a knock, so renaming clips changes behaviour. The house steps its own figure on the
 * enterFrame bus event, so clips only move after start(true).
 */
#include "game/town/dont_disturb.hpp"

#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/state/lib_stats.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/kit/kit.hpp"
#include "game/town/town_scene.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace home_lib_dont_disturb {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

constexpr const char* kDir = "images/zorarerar/dont_disturb/";

using kit::play;

void debug(const std::string& line) { platform::log::debug("zorarerar", line); }

// Read anew at each call, so a change between day and night shows when the next clip is chosen,
// not in the middle of one.
std::string look() { return lib_stats::get_game_data("night") == 1 ? "night" : "day"; }

// An invisible ellipse that still takes touches: a circle stretched upright.
home_zorarerar::NodePtr touch_area(pd::Node* parent, const std::string& name, float x, float y, float rx, float ry) {
  // Scaling the circle of radius rx by ry / rx gives the ellipse: the house's area of 50 by 75
  // gets a yScale of 1.5.
  auto e = pd::new_circle(parent, x, y, rx);
  e->yScale = ry / rx;
  e->name = name;
  e->isVisible = false;
  e->isHitTestable = true;
  return e;
}

}  // namespace

// With repeat 2 the day list runs anim_day_1, anim_day_1, anim_day_2 and so on to ten names, and
// the night list likewise. A repeat below 1 counts as 1.
Json get_animations(int repeat) {
  Json out = {{"day", Json::array()}, {"night", Json::array()}};
  for (const char* l : {"day", "night"})
    for (int i = 1; i <= 5; ++i)
      for (int k = 0; k < std::max(1, repeat); ++k) out[l].push_back(std::string("anim_") + l + "_" + std::to_string(i));
  return out;
}

// Plays the named clip, or draws a door scene when no name is given. After on_destroy it does
// nothing, so a late timer or event cannot start a clip on a figure that has been let go.
void DDHouse::play_animation(const std::optional<std::string>& name, bool loop) {
  if (released_) return;
  std::string next;
  if (name) {
    next = *name;
  } else {
    const std::string l = look();
    // Drawing without putting back: each look has its own pool, refilled only when empty. With two
    // copies of five scenes, every scene comes twice in ten draws, though the same one may come
    // twice running.
    auto& c = animations_candidates[l];
    if (c.empty())
      for (const auto& n : animations.value(l, Json::array())) c.push_back(n.get<std::string>());
    if (c.empty()) return;
    // Both ends of the distribution are included, hence size minus one.
    const int at = std::uniform_int_distribution<int>(0, static_cast<int>(c.size()) - 1)(globals().random);
    next = c[static_cast<std::size_t>(at)];
    c.erase(c.begin() + at);
  }
  // The figure goes by the module of the clip it plays.
  auto show = [this](const std::string& c) {
    clip = c;
    fields["clip"] = clip;
    if (auto body = items.count("house") ? items["house"] : nullptr) body->name = "dnd_" + clip;
  };
  show(next);
  clip_loop = loop;
  const bool scene = clip.rfind("anim_", 0) == 0;
  // Clips are read when first asked for: with three or more held, the house
  // lets them all go before it reads the next (a playing clip plays on).
  if (spine && spine->skeleton && !spine->skeleton->data()->findAnimation(clip) &&
      spine->skeleton->data()->animations.size() >= lib_object_spine::kMaxLoadedClips)
    spine->skeleton->data()->animations.clear();
  if (spine && spine->state && spine->state->setAnimationByName(0, clip, loop)) return;
  if (spine) debug("town: the rat's house has no clip '" + clip + "'");
  // Without the clip a door scene is over at once, so the house opens again.
  if (scene) {
    // Only the name of the idle clip is recorded here, nothing is played, so a figure that lacks
    // the idle clip as well cannot send this into a loop.
    show(look() == "night" ? "idle_night" : "idle_day");
    enable(true);
  }
}

std::vector<std::string> DDHouse::loaded() const {
  std::vector<std::string> out;
  if (spine && spine->skeleton)
    for (const auto& a : spine->skeleton->data()->animations) out.push_back(a->name());
  return out;
}

void DDHouse::set_idle() { play_animation(look() == "night" ? "idle_night" : "idle_day"); }

void DDHouse::ring_bell() {
  auto bell = items.count("bell") ? items["bell"] : nullptr;
  if (!bell) return;
  // A new ring drops the swing still running. Both halves, 50 ms out to -45 and 1500 ms back to 0,
  // share this tag, so one cancel stops whichever is active.
  anim::transitions().cancel_tag("bell_" + name);
  anim::TransitionParams swing;
  swing.time = 50;
  swing.easing = "outSine";
  swing.tag = "bell_" + name;
  swing.props = {{"rotation", -45}};
  std::weak_ptr<pd::Node> weak = bell;
  const std::string tag = swing.tag;
  swing.on_complete = [weak, tag](const std::shared_ptr<anim::Animatable>&) {
    auto b = weak.lock();
    if (!b) return;
    anim::TransitionParams back;
    back.time = 1500;
    back.easing = "outElastic";
    back.tag = tag;
    back.props = {{"rotation", 0}};
    anim::transitions().to(b, back);
  };
  anim::transitions().to(bell, swing);
}

// Returning true keeps the touch here, false passes it on. While a scene plays the house is
// disabled and swallows touches without counting them.
bool DDHouse::touch(const pd::TouchEvent& e, bool bell) {
  if (!enabled) return true;
  // Kept: the world's lock icon ("button_lock") carries its own listener, so a locked house passes every touch on.
  if (locked) return false;
  if (e.phase != "began") return true;
  // The house's ellipse reaches from y = -145 to y = 5 (centre -70, radius 75), so this drops
  // touches in the strip below the ground line. The bell is exempt, as its area is centred on y =
  // 0.
  const auto p = content_to_local(e.x, e.y);
  if (!(bell || p.y < 0)) return true;
  // A pending return to idle would cut off the knock clip or the scene started below.
  idle_timer_.cancel();
  if (bell) {
    ring_bell();
    play("disturb_bell");
  } else {
    play_animation(look() == "night" ? "knock_knock_night" : "knock_knock_day");
    play("disturb_touch");
  }
  const double now = now_ms ? now_ms() : (globals().run_time_ms ? globals().run_time_ms() : 0);
  // The first knock is measured against itself, a gap of 0, and so counts as number one. A gap of
  // 3000 ms or more clears the count: knocks at 0, 1000 and 5000 ms leave it at 0.
  if (!last_knock) last_knock = now;
  if (now - *last_knock < 3000) {
    last_knock = now;
    ++knocks_cnt;
    // The target is drawn once per series, at its first knock, and stays fixed until the series
    // succeeds or lapses.
    if (!knocks_needed) knocks_needed = std::uniform_int_distribution<int>(3, 5)(globals().random);
    if (knocks_cnt >= *knocks_needed) {
      // Disabling has to come before the scene is started: when the clip is missing,
      // play_animation enables the house again at once, and the reverse order would leave it
      // closed to touches.
      enable(false);
      last_knock.reset();
      knocks_cnt = 0;
      knocks_needed.reset();
      play_animation(std::nullopt);
      return true;
    }
  } else {
    last_knock.reset();
    knocks_cnt = 0;
    knocks_needed.reset();
  }
  std::weak_ptr<DDHouse> weak = std::static_pointer_cast<DDHouse>(shared_from_this());
  // At 3100 ms the idle clip returns just after the 3000 ms window for a further knock has closed.
  idle_timer_ = anim::timers().perform_with_delay(3100, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) s->set_idle();
  });
  return true;
}

void DDHouse::event(const std::string& ev) {
  if (!isVisible) return;
  if (auto* m = sounds::manager()) m->play_event_sound(ev, true);
  // A sound is asked for on any event, but only door_open goes on to the callback. A null answer,
  // given when there is no town or pet, does not equal "floor", so no stat is sent.
  if (ev != "door_open" || !open_door_callback) return;
  if (open_door_callback() == "floor")
    platform::input::bus().dispatch("stats_update", {{"action", "dont_disturb"}});
}

void DDHouse::spine_event(const Json& e) {
  const std::string phase = e.value("phase", "");
  // Only track 0 carries the house's clips; an event without a track index is taken as track 0.
  if (e.value("trackIndex", 0) != 0) return;
  if (phase == "onEvent") event(e.value("event_name", ""));
  else if (phase == "onComplete") complete();
}

void DDHouse::complete() {
  // The end of a knock clip changes nothing, since the timer set in touch decides when to go idle.
  // Idle clips are not looped: each one ends here and is started again, which is where a new day
  // or night look is picked up.
  if (clip.find("knock_knock") != std::string::npos) return;
  set_idle();
  enable(true);
}

void DDHouse::enterFrame(double time_ms) {
  if (startup_globals().updating_disabled || !isVisible || clip.empty()) return;
  const double t = time_ms / 1000;
  // The first frame only sets the clock and steps by 0. The clock is kept in seconds, while the
  // bus gives milliseconds.
  const double step = frame_clock ? t - *frame_clock : 0;
  frame_clock = t;
  if (step < 0 || !spine || !spine->state || !spine->skeleton) return;
  // A long pause passes every event of the skipped stretch at once.
  auto state = spine->state;
  auto skeleton = spine->skeleton;
  state->update(static_cast<float>(step));
  state->apply(*skeleton);
  skeleton->updateWorldTransform();
}

void DDHouse::start(bool on) {
  auto& bus = platform::input::bus();
  // Removing the old listener first keeps a second start(true) from stepping the figure twice per
  // frame.
  if (frame_listener_) bus.remove(frame_listener_);
  frame_listener_ = 0;
  if (!on) return;
  std::weak_ptr<DDHouse> weak = std::static_pointer_cast<DDHouse>(shared_from_this());
  frame_listener_ = bus.add("enterFrame", [weak](const Json& e) {
    if (auto s = weak.lock()) s->enterFrame(e.value("time", 0.0));
    return false;
  });
}

void DDHouse::on_destroy() {
  // Set first, so nothing called during the teardown can start another clip.
  released_ = true;
  start(false);
  idle_timer_.cancel();
  anim::transitions().cancel_tag("bell_" + name);
  animations_candidates.clear();
  animations = Json();
  if (spine) spine->destroy();
  spine.reset();
}

DDHouse::~DDHouse() {
  // Covers a house dropped without on_destroy, whose listener would otherwise stay on the bus.
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
}

std::shared_ptr<DDHouse> new_dd_house(const Json& params) {
  auto h = std::make_shared<DDHouse>();
  h->params = params;
  h->id = params.value("id", "");
  h->name = params.value("name", "");
  auto back = std::make_shared<pd::Node>();
  back->name = "back";
  h->insert(back);
  h->items["back"] = back;
  lib_object_spine::Params sp;
  sp.json_filename = kSkeletonModule;
  sp.use_spine_table = true;
  sp.images_dir = kDir;
  sp.use_spine_table_for_anim = true;
  sp.animations_dir = kClipFolder;
  sp.animations_prefix = "dnd_";
  sp.skip_off_screen_check = true;
  auto figure = lib_object_spine::new_spine_object(sp);
  if (figure->create()) {
    back->insert(figure);
    h->items["house"] = figure;
    h->spine = figure;
    std::weak_ptr<DDHouse> wh = h;
    // The house owns the figure, so the handler holds the house weakly; a strong pointer would
    // keep both alive for good.
    figure->on_spine_event = [wh](const Json& e) {
      if (auto s = wh.lock()) s->spine_event(e);
    };
  } else {
    debug("town: the rat's house shows a picture (its skeleton could not be read)");
    auto body = pd::new_image(back.get(), std::string(kDir) + "house.png", 130, 150);
    body->name = "house";
    body->anchorY = 1;
    h->items["house"] = body;
  }
  auto front = std::make_shared<pd::Node>();
  front->name = "front";
  h->insert(front);
  h->items["front"] = front;
  auto sign = pd::new_image(front.get(), std::string(kDir) + "dont_disturb.png", 40, 53);
  sign->name = "sign";
  sign->anchorY = 1;
  sign->x = 53;
  sign->y = 25;
  auto handle = pd::new_image(front.get(), std::string(kDir) + "bell_01.png", 21, 29);
  handle->name = "bell_handle";
  handle->anchorY = 1;
  handle->x = -60;
  handle->y = 20;
  auto bell = pd::new_image(front.get(), std::string(kDir) + "bell_02.png", 13, 18);
  bell->name = "bell";
  bell->anchorY = 0;
  bell->x = -52;
  bell->y = -8;
  for (auto& [k, n] : std::map<std::string, home_zorarerar::NodePtr>{{"sign", sign}, {"bell_handle", handle}, {"bell", bell}})
    h->items[k] = n;
  auto t = touch_area(h.get(), "touch", -3, -70, 50, 75);
  auto tb = touch_area(h.get(), "touch_bell", -55, 0, 15, 22.5f);
  tb->fields["is_bell"] = true;
  h->items["touch"] = t;
  h->items["touch_bell"] = tb;
  std::weak_ptr<DDHouse> weak = h;
  t->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e, false) : false;
  });
  tb->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e, true) : false;
  });
  h->animations = get_animations(2);
  // Kept: `params` is a JSON place record that cannot carry a group; the world object inserts the house itself.
  if (params.contains("x") && params["x"].is_number()) h->x = params["x"].get<float>();
  if (params.contains("y") && params["y"].is_number()) h->y = params["y"].get<float>();
  // Events are connected and the scene list filled before the first idle clip starts, so its end
  // already finds a working house.
  h->start(true);
  h->set_idle();
  h->enable(true);
  return h;
}

void register_place() {
  home_zorarerar::World::builders()["dont_disturb"] = [](const Json& r) -> home_zorarerar::MapObjectPtr {
    auto h = new_dd_house(r);
    h->open_door_callback = [] {
      auto* t = home_zorarerar::TownScene::current();
      if (!t || !t->pet) return Json();
      // The town stops turning for the rat's scene when the pet stands on the ground.
      if (t->pet->current_state == "floor" && t->world) t->world->spin(std::nullopt);
      return Json(t->pet->current_state);
    };
    return h;
  };
}

}  // namespace home_lib_dont_disturb
