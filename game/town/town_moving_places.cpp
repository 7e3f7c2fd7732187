/*
 * Builds three town places with moving parts, the cow pen, the island and the portal, and
 * registers their builders with the world by kind. Each builder fills a map object with named
 * layers and pictures, which later methods find again through `items`. Presses are passed to the
 * shared place touch; the pen and the island also carry a `touch_animate` hook that plays a
 * reaction and then calls the function it was given. The cow's rest is worked out from a saved
 * time stamp, so it carries over between runs. Callbacks hold weak pointers, and the frame
 * listeners of the pen and the portal are removed when these are destroyed.
 */
#include "game/town/town_moving_places.hpp"

#include <cmath>
#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/display/node_slots.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/town/dialog_garden.hpp"
#include "game/town/town_places.hpp"
#include "game/town/town_sprites.hpp"
#include "game/town/town_video.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/town/town_tween.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/module.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

constexpr const char* kObjects = "images/zorarerar/objects/";

void moving_debug(const std::string& line) { platform::log::debug("zorarerar", line); }

// Seconds, or 0 when no clock has been set.
double now_s() { return globals().now_seconds ? static_cast<double>(globals().now_seconds()) : 0; }

// Adds an empty group and records it in `items`, where other methods look it up by name.
NodePtr layer(MapObject& o, const std::string& name) {
  auto l = std::make_shared<pd::Node>();
  l->name = name;
  o.insert(l);
  o.items[name] = l;
  return l;
}

// x and y place the anchor. With anchor_y = 1 that is the bottom edge, so a picture 31 high at y =
// -36 reaches up to -67.
NodePtr picture(MapObject& o, pd::Node* parent, const std::string& name, const std::string& file, float w, float h,
                float x = 0, float y = 0, float anchor_y = 0.5f) {
  auto img = pd::new_image(parent, file, w, h);
  img->name = name;
  img->x = x;
  img->y = y;
  img->anchorY = anchor_y;
  o.items[name] = img;
  return img;
}

template <class T>
void take_place(const std::shared_ptr<T>& o, const Json& params) {
  o->params = params;
  o->id = params.value("id", "");
  o->name = params.value("name", "");
}

// The touch of a place object of its own: locked places pass all but their
// lock icon on; the "began" phase goes to the place touch.
pd::TouchListener place_touch(std::weak_ptr<MapObject> weak) {
  // The listener lives on the object or on one of its parts, so it holds a weak pointer to avoid
  // keeping its owner alive. A disabled object lets the touch pass on.
  return [weak](const pd::TouchEvent& e) {
    auto o = weak.lock();
    if (!o || !o->enabled) return false;
    // Kept: the world's lock icon ("button_lock") carries its own listener, so a locked place passes every touch on.
    if (o->locked) return false;
    if (e.phase == "began") on_place_touch(e, *o);
    return true;
  };
}

}  // namespace

// --- cow pen ------------------------------------------------------------------

namespace {
// The rewarded-video placement of the cow's rest.
std::string milking_placement() {
  // A missing constant, or one that is not text, falls back to the fixed name.
  const Json* n = constants::get("rv_name_speedup_milking");
  return n && n->is_string() ? n->get<std::string>() : "spedup_milking_video";
}
}  // namespace

// Seconds of rest left, never below 0. With a timeout of 600 and a stamp of 1000, at 1200 there
// are 400 left and from 1600 on none. Without a readable stamp the start is taken as exactly one
// timeout ago, which gives 0.
double cow_rest_left(double now, const Json& stamp, double timeout) {
  double at = now - timeout;
  if (auto t = lib_stats::saved_time(stamp)) at = *t;
  else if (!stamp.is_null()) moving_debug("town: cow_sleep is not a time: " + stamp.dump() + " (the cow is awake)");
  return std::max(0.0, timeout - (now - at));
}

// Reads the save on each call, so a cleared or new stamp counts at once. Without the constant the
// timeout is 0.
double CowPen::rest_left() const {
  return cow_rest_left(now_s(), lib_stats::get_game_data("cow_sleep", true), constants::number("milking_timeout", 0));
}

// Picks the clip for a state: "touch", "sleeping", or one of three idles at random for any other
// name. Only the sleep clip loops; the others end in clip_done(), which chooses the next. If a
// touch clip cannot be played, clip_done() is called directly, and this ends there because the
// clip it then picks is not "touch".
void CowPen::play_animation(const std::string& name) {
  if (name == "touch") clip = "touch";
  else if (name == "sleeping") clip = "sleep";
  else clip = "awake_" + std::to_string(std::uniform_int_distribution<int>(1, 3)(globals().random));
  fields["clip"] = clip;
  if (spine && spine->state && spine->state->setAnimationByName(0, clip, clip == "sleep")) {
    // The clips key only what they move: the rest returns to the set-up pose (a woken cow lifts its head).
    spine->setToSetupPose();
    return;
  }
  if (spine) moving_debug("town: the cow has no clip '" + clip + "'");
  // Without a figure a touch ends at once.
  if (clip == "touch") clip_done();
}

void CowPen::clip_done() {
  if (clip == "touch") {
    // Taken out and cleared before the call, so each touch reports its end once. The next clip is
    // started first, since the callback may lead away from the town.
    auto cb = touch_callback;
    touch_callback = nullptr;
    // Mended: the cow goes back to its idles, or a touch that keeps the player in the town leaves it frozen.
    play_animation(is_sleeping ? "sleeping" : "awake");
    // Empty when the touch clip was started without anyone waiting for its end.
    if (cb) cb();
  } else if (clip != "sleep") {
    // A finished idle leads to a newly drawn one. The looping sleep clip is skipped, or it would
    // start over at each round.
    play_animation(is_sleeping ? "sleeping" : "awake");
  }
}

// Refreshes is_sleeping from the saved stamp and, on request, sets the timer that ends the rest.
// It does not change the clip; callers do that.
bool CowPen::check_sleeping(bool start_timer) {
  const double left = rest_left();
  is_sleeping = left > 0;
  if (is_sleeping && start_timer) {
    // An earlier timer is replaced, so repeated touches leave one pending wake-up.
    wake_timer_.cancel();
    std::weak_ptr<CowPen> weak = std::static_pointer_cast<CowPen>(shared_from_this());
    wake_timer_ = anim::timers().perform_with_delay(left * 1000, [weak](anim::TimerEvent&) {
      if (auto s = weak.lock()) s->wake_up();
    });
  }
  return is_sleeping;
}

// Ends the rest, whether the timer ran out or the speed-up was granted. The saved stamp has to go
// too, or the next check_sleeping() would find the cow asleep again.
void CowPen::wake_up() {
  wake_timer_.cancel();
  lib_stats::set_game_data("cow_sleep", nullptr, true);
  is_sleeping = false;
  play_animation("awake");
}

// Opens the dialog that shortens the rest. Price and timeout come from the catalogue and the
// constants, and the dialog's answer arrives in the callback.
void CowPen::speed_up_offer() {
  const double timeout = constants::number("milking_timeout", 0);
  const Json stamp = lib_stats::get_game_data("cow_sleep", true);
  const auto* rec = minigames_def::by_id(27);
  if (!rec) moving_debug("town: the minigame catalogue has no entry 27 for the cow's rest");
  // Without a catalogue entry or a price in it, the price is 1.
  const int price = rec && rec->speedup_price ? *rec->speedup_price : 1;
  const double left = rest_left();
  home_lib_interface::GrowTimerParams p;
  p.dialog_type = "milk";
  p.item_index = 27;
  p.item_name = "milk";
  const auto slept = lib_stats::saved_time(stamp);
  // With no readable stamp the dialog counts from the present moment.
  p.start_time = static_cast<std::int64_t>(slept ? *slept : now_s());
  p.time_difference = timeout;
  // The price share of the remaining rest: 300 of 600 seconds at a price of 4 gives 2. A timeout
  // of 0 would divide by zero, so it gives 0.
  const double value = timeout > 0 ? left / timeout * price : 0;
  const Json& session = globals().session;
  // The setting may be stored as true or as 1.
  auto on = [](const char* key) {
    const Json& v = home_lib_interface::setting(key);
    return v == true || v == 1;
  };
  const Json* rv = constants::get("rv_milking_enabled");
  // A video is offered when all of these hold: the feature is not switched off (a missing constant
  // counts as on), ads or forced rewards are enabled, the remaining value is within the limit, the
  // session allows it and a video is ready.
  p.can_pay_with_video = (!rv || *rv != false) && (on("showAds") || on("force_show_rewarded")) &&
                         constants::number("rv_milking_diamonds_max_discount", 3) >= value && session.is_object() &&
                         session.value("show_video", Json(false)) == true &&
                         lib_ads::is_video_ready(milking_placement()).ready;
  std::weak_ptr<CowPen> weak = std::static_pointer_cast<CowPen>(shared_from_this());
  p.callback = [weak](const Json& e) {
    auto s = weak.lock();
    if (!s) return;
    const Json& t = e.contains("target") ? e["target"] : Json();
    // Only the "video" answer needs a further step. Any other call of this callback wakes the cow
    // at once, and nothing is charged here.
    if (t.is_object() && t.value("currency", "") == "video") {
      home_lib_interface::show_grow_timer_dialog(false);
      std::weak_ptr<CowPen> wc = s;
      const std::string placement = milking_placement();
      // The handle is kept so that on_destroy() can release it while the video is running. Closing
      // the video early clears the handle but leaves the cow asleep.
      s->interface_video_callback_ = play_speedup_video({placement, "milking_speedup", "speedup_milk", [wc](bool watched) {
                                                           auto c = wc.lock();
                                                           if (!c) return;
                                                           c->interface_video_callback_.reset();
                                                           if (watched) c->wake_up();
                                                         }});
      return;
    }
    s->wake_up();
  };
  home_lib_interface::show_grow_timer_dialog(true, p);
}

// Handles a press on the cow. An awake cow passes it to the place touch; a sleeping one brings up
// the speed-up offer.
bool CowPen::touch(const pd::TouchEvent& e) {
  if (!enabled) return false;
  // Kept: the world's lock icon ("button_lock") carries its own listener, so a locked pen passes every touch on.
  if (locked) return false;
  if (e.phase != "began") return true;
  // Switched off first, so a second press cannot start the same action while this one is being
  // handled.
  enable(false);
  if (!check_sleeping(true)) {
    // Cleared so that it can serve as a sign afterwards: if it is set once on_place_touch()
    // returns, touch_animate has started a reaction and the pen stays off.
    touch_callback = nullptr;
    on_place_touch(e, *this);
    // A touch that does not lead away (a lock, a pet too tired) leaves the pen
    // touchable again.
    if (!touch_callback) enable(true);
    return true;
  }
  if (home_lib_interface::module().main_interface) speed_up_offer();
  // Mended: touchable again also without a HUD, as nothing else would switch a sleeping cow's pen back on.
  enable(true);
  return true;
}

// Advances the cow's skeleton by the time since the last frame. The first frame has nothing to
// compare with and uses a step of 0, which still sets the pose.
void CowPen::enterFrame(double time_ms) {
  if (startup_globals().updating_disabled || !isVisible) return;
  const double step = last_frame_ ? time_ms - *last_frame_ : 0;
  last_frame_ = time_ms;
  if (step < 0 || !spine || !spine->state || !spine->skeleton) return;
  auto state = spine->state;
  auto skeleton = spine->skeleton;
  // The skeleton runtime expects seconds, so 16 ms becomes 0.016. The order matters: advance the
  // clip, write it to the bones, then compute their final positions.
  state->update(static_cast<float>(step / 1000));
  state->apply(*skeleton);
  skeleton->updateWorldTransform();
}

// A handle other than 0 means the listener is in place, so repeated calls neither add a second one
// nor remove it twice.
void CowPen::start(bool on) {
  if (on && !frame_listener_) {
    std::weak_ptr<CowPen> weak = std::static_pointer_cast<CowPen>(shared_from_this());
    frame_listener_ = platform::input::bus().add("enterFrame", [weak](const Json& e) {
      if (auto s = weak.lock()) s->enterFrame(e.value("time", 0.0));
      return false;
    });
  } else if (!on && frame_listener_) {
    platform::input::bus().remove(frame_listener_);
    frame_listener_ = 0;
  }
}

void CowPen::on_destroy() {
  // Frames stop first, so none arrives while the figure is being taken down.
  start(false);
  // A video still playing ends without waking the cow.
  home_lib_interface::release_video(interface_video_callback_);
  wake_timer_.cancel();
  if (spine) spine->destroy();
  spine.reset();
}

CowPen::~CowPen() {
  // Covers a pen dropped without on_destroy(), which leaves the handle at 0.
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
}

// Builds the pen from back to front. The timers and listeners use shared_from_this(), so they are
// set up here, once a shared pointer owns the pen, and not in a constructor.
std::shared_ptr<CowPen> new_cow_pen(const Json& params) {
  auto o = std::make_shared<CowPen>();
  take_place(o, params);
  const std::string dir = std::string(kObjects) + "cow/";
  auto back = layer(*o, "back");
  auto cow_layer = layer(*o, "cow");
  auto front = layer(*o, "front");
  picture(*o, back.get(), "fence_back", dir + "cow_fence_back.png", 166, 50);
  picture(*o, back.get(), "fence_shadow", dir + "cow_fence_shadow.png", 177, 32, 0, 31);
  lib_object_spine::Params sp;
  sp.json_filename = kCowModule;
  sp.use_spine_table = true;
  sp.images_dir = dir + "spine_cow/";
  sp.play_event_sounds = true;
  sp.skip_off_screen_check = true;
  auto figure = lib_object_spine::new_spine_object(sp);
  std::weak_ptr<CowPen> weak = o;
  // If the skeleton cannot be built, a still picture takes its place and `spine` stays empty, a
  // case the pen's other methods check for.
  if (figure->create()) {
    figure->name = "cow_figure";
    // Kept: the cow's skeleton data (its stored file) stands on its root at the feet, so the figure sits on the pen's ground, not 30 up.
    figure->y = -2;
    cow_layer->insert(figure);
    o->items["cow_figure"] = figure;
    o->spine = figure;
    // Its moos and touch sounds only while the pen shows.
    figure->play_spine_event_sound_condition = [weak] {
      auto s = weak.lock();
      return s && s->isVisible;
    };
    figure->on_spine_event = [weak](const Json& e) {
      auto s = weak.lock();
      // Only the end of a clip on track 0 counts, as that is the track play_animation() uses.
      if (s && e.value("phase", "") == "onComplete" && e.value("trackIndex", 0) == 0) s->clip_done();
    };
  } else {
    moving_debug("town: the cow shows a picture (its skeleton could not be read)");
    picture(*o, cow_layer.get(), "cow_picture", dir + "spine_cow/cow.png", 90, 70, 0, -30);
  }
  picture(*o, front.get(), "hay", dir + "cow_hay.png", 46, 35, -57, 4);
  picture(*o, front.get(), "fence_front", dir + "cow_fence_front.png", 166, 50);
  // The skeleton's group takes the touches (the picture when the skeleton could not be read).
  NodePtr cow = o->spine ? NodePtr(o->spine) : o->items["cow_picture"];
  cow->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  // The caller's function waits in touch_callback until clip_done() runs it at the end of the
  // touch clip.
  o->touch_animate = [weak](std::function<void()> done) {
    auto s = weak.lock();
    if (!s) return;
    s->touch_callback = std::move(done);
    s->play_animation("touch");
  };
  o->start(true);
  // Has to come before the first clip is chosen, because it sets is_sleeping.
  o->check_sleeping(true);
  o->play_animation(o->is_sleeping ? "sleeping" : "awake");
  return o;
}

// --- island and portal ------------------------------------------------------------

namespace {
constexpr float kSubmarineY = 30;  // the submarine's `y_orig`

// The flag waves out and back on the sheet's four frames; the sheet module's
// own sequence is the diver's flag.
std::shared_ptr<pd::Sprite> island_flag(pd::Node* parent) {
  // A missing module, an unreadable one or a sheet that fails to load all end in a null result,
  // and new_island() then shows the plain picture.
  auto record = platform::skeleton::load_module("images.zorarerar.objects.flg_flg");
  std::string error;
  auto m = record ? read_sheet_module(*record, error) : std::nullopt;
  auto sheet = m ? pd::new_image_sheet(std::string(kObjects) + "flg_flg.png", m->frames, m->width, m->height) : nullptr;
  if (!sheet) {
    moving_debug("town: the island's flag has no sheet (" + (record ? error : std::string("no module")) + ")");
    return nullptr;
  }
  pd::Sequence flg;
  flg.name = "flg";
  // The list stops at 2 and not at 1, so frame 1 is not shown twice in a row when the sequence
  // repeats.
  flg.frames = {1, 2, 3, 4, 3, 2};
  flg.time = 900;
  auto sprite = pd::new_sprite(parent, sheet, {flg});
  sprite->play();
  return sprite;
}
}  // namespace

// Starts or stops the rings around the submarine. Does nothing if the emitter or one of the two
// parts is missing.
void Island::water_rings(bool on) {
  auto e = platform::particles::find_emitter("E_WATER_RING_SUB");
  auto sub = items.count("submarine") ? items["submarine"] : nullptr;
  auto back = items.count("back") ? items["back"] : nullptr;
  if (!e || !sub || !back) return;
  // An emitter that is already running is left alone, so the calls at each turn of the rocking do
  // not restart it.
  if (on && !e->is_active()) {
    if (e->parent() != back.get()) back->insert(e);
    e->x = sub->x + 1;
    e->y = kSubmarineY - 2;
    e->start(true);
  } else if (!on && e->is_active()) {
    // Stopping ends new rings; clearing also removes those still on the water.
    e->stop();
    e->clear();
  }
}

// Starts or stops the submarine's rocking. Both cases pass the same two names, by which the
// effect's transition and timer are kept.
void Island::rock(bool on) {
  auto sub = items.count("submarine") ? items["submarine"] : nullptr;
  if (!sub) return;
  ui_effects::ShakeParams p;
  p.name = "transition";
  p.loop_timer_name = "timer";
  if (!on) {
    p.action = "stop";
    ui_effects::shake(sub, std::move(p));
    // Stopping can catch the submarine at a tilt, so it is set upright again.
    sub->rotation = 0;
    return;
  }
  // A degree each way, three seconds a cycle, with a ring at each turn.
  p.angle = 1;
  p.time_min = 3000;
  std::weak_ptr<Island> weak = std::static_pointer_cast<Island>(shared_from_this());
  p.turn_callback = [weak] {
    if (auto s = weak.lock()) s->water_rings(true);
  };
  ui_effects::shake(sub, std::move(p));
}

void Island::on_destroy() {
  // Comes before the base class's clean-up, because rock() finds the submarine through `items`.
  rock(false);
  MapObject::on_destroy();
}

std::shared_ptr<Island> new_island(const Json& params) {
  auto o = std::make_shared<Island>();
  take_place(o, params);
  auto back = layer(*o, "back");
  auto front = layer(*o, "front");
  picture(*o, back.get(), "island", std::string(kObjects) + "island.png", 188, 80);
  // Anchored at its bottom edge, so the squash on touch presses it down towards the water and not
  // towards its middle.
  auto sub = picture(*o, front.get(), "submarine", std::string(kObjects) + "island_submarine.png", 64, 35, -65,
                     kSubmarineY, 1);
  picture(*o, front.get(), "flag_pole", std::string(kObjects) + "island_flag_stick.png", 6, 31, -29, -36, 1);
  NodePtr flag = island_flag(front.get());
  if (!flag) flag = pd::new_image(front.get(), std::string(kObjects) + "flg_flg.png", 23, 22);
  flag->name = "flag";
  flag->x = -29;
  // The pole's foot is at -36 and its top 31 higher, at -67. Adding 11, half the flag's height of
  // 22, and taking off 1 gives -57.
  flag->y = -36 - 31 + 11 - 1;
  o->items["flag"] = flag;
  flag->anchorX = 0;
  flag->xScale = flag->yScale = 0.8f;
  o->water_rings(true);
  o->rock(true);
  std::weak_ptr<Island> weak = o;
  std::weak_ptr<pd::Node> wsub = sub;
  // The whole island answers: the rock, the submarine, the pole and its flag.
  o->isHitTestable = true;
  o->add_touch_listener(place_touch(weak));
  o->touch_animate = [weak, wsub](std::function<void()> done) {
    auto s = weak.lock();
    auto sub = wsub.lock();
    // The caller is still told that the reaction is over, so it does not wait for an animation
    // that cannot run.
    if (!s || !sub) {
      if (done) done();
      return;
    }
    // No further touches during the squash. It is switched on again at the end only if no `done`
    // was given; otherwise that is left to the caller.
    s->enable(false);
    auto& squash = node_slots::transition(*sub, "touch");
    // A squash still running from before would work on the same y and yScale.
    if (squash) squash.cancel();
    // A ring as the submarine dips and another as it springs back.
    s->water_rings(true);
    // At 0.9 the 35 high submarine shrinks to 31.5 while sinking 2 units.
    auto down = tween(50, "outSine", {{"y", kSubmarineY + 2}, {"yScale", 0.9}});
    down.on_complete = [wsub, weak, done](const std::shared_ptr<anim::Animatable>&) {
      auto sb = wsub.lock();
      auto island = weak.lock();
      if (!sb || !island) return;
      island->water_rings(true);
      auto up = tween(1000, "outBounce", {{"y", kSubmarineY}, {"yScale", 1}});
      up.on_complete = [weak, done](const std::shared_ptr<anim::Animatable>&) {
        if (done) done();
        else if (auto s2 = weak.lock()) s2->enable(true);
      };
      // The second half takes over the same slot, so a new touch cancels whichever half is
      // running.
      node_slots::transition(*sb, "touch") = anim::transitions().to(sb, up);
    };
    squash = anim::transitions().to(sub, down);
  };
  return o;
}

// The coin rises 10 points and sinks back, two seconds each way, again and again.
void Portal::coin_hover() {
  auto coin = items.count("coin") ? items["coin"] : nullptr;
  if (!coin) return;
  // Each round starts from the same height, so no drift builds up over many rounds.
  coin->y = 0;
  auto up = tween(2000, "inOutSine", {{"y", -10}});
  std::weak_ptr<Portal> weak = std::static_pointer_cast<Portal>(shared_from_this());
  std::weak_ptr<pd::Node> wcoin = coin;
  up.on_complete = [weak, wcoin](const std::shared_ptr<anim::Animatable>&) {
    auto c = wcoin.lock();
    if (!c) return;
    auto down = tween(2000, "inOutSine", {{"y", 0}});
    // The loop is kept up by this call alone and ends when the portal or its coin is gone.
    down.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
      if (auto again = weak.lock()) again->coin_hover();
    };
    // Up and down share one slot, which therefore holds the half now running.
    node_slots::transition(*c, "hover_coin") = anim::transitions().to(c, down);
  };
  node_slots::transition(*coin, "hover_coin") = anim::transitions().to(coin, up);
}

// One full turn every three seconds whatever the frame rate: the turn is
// read off the frame clock since the portal was built.
void Portal::enterFrame(double time_ms) {
  // The clock starts with the first frame received, so the turn begins at 0.
  if (!started_) started_ = time_ms;
  // The share of the current turn, from 0 up to but not including 1. Started at 500, a frame at
  // 5000 gives 4500 / 3000 = 1.5, so 0.5 or 180 degrees.
  progress = std::fmod((time_ms - *started_) / 3000.0, 1.0);
  const auto turn = static_cast<float>(progress * 360);
  for (const char* part : {"portal", "portal_spiral"})
    if (auto it = items.find(part); it != items.end()) it->second->rotation = turn;
}

void Portal::on_destroy() {
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  // Set to 0 so the destructor does not remove the listener a second time.
  frame_listener_ = 0;
  MapObject::on_destroy();
}

Portal::~Portal() {
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
}

// Builds the arch, the swirl behind its mask, a glow and a coin. Only what is inside "front" is
// masked; the glow and the coin have layers of their own.
std::shared_ptr<Portal> new_portal(const Json& params) {
  auto o = std::make_shared<Portal>();
  take_place(o, params);
  const std::string dir = std::string(kObjects) + "block_blast/";
  auto middle = layer(*o, "middle");
  auto front = layer(*o, "front");
  front->y = -100;
  // The swirl shows only inside the arch's opening.
  utils::set_thumb_mask(front, dir + "shortcut_mask");
  auto spiral = std::make_shared<pd::Node>();
  spiral->name = "spiral";
  // Together with the -100 of "front" this gives (-20, -80), the same centre as "front2" and
  // "front3", so swirl, glow and coin line up.
  spiral->x = -20;
  spiral->y = 20;
  // Narrowed on the parent group and not on the picture, so the oval keeps its shape while the
  // picture turns inside it. "front2" does the same for the glow.
  spiral->xScale = 0.8f;
  front->insert(spiral);
  auto front2 = layer(*o, "front2");
  front2->x = -20;
  front2->y = -80;
  front2->xScale = 0.8f;
  auto front3 = layer(*o, "front3");
  front3->x = -20;
  front3->y = -80;
  picture(*o, middle.get(), "portal_front", dir + "shortcut_briks.png", 262, 210, 0, 0, 1);
  picture(*o, spiral.get(), "portal", dir + "portal.png", 170, 170);
  auto glow = picture(*o, front2.get(), "portal_spiral", dir + "portal_front_add.png", 170, 170);
  glow->alpha = 0.4f;
  glow->blend = pd::BlendMode::Add;
  picture(*o, front3.get(), "coin", dir + "portal_coin.png", 30, 30);
  std::weak_ptr<Portal> weak = o;
  o->frame_listener_ = platform::input::bus().add("enterFrame", [weak](const Json& e) {
    if (auto s = weak.lock()) s->enterFrame(e.value("time", 0.0));
    return false;
  });
  o->coin_hover();
  // Touches are taken by this square alone. Placed by its centre, it spans -85 to 75 across and
  // -190 to -30 down, less than the full brick picture.
  auto rect = pd::new_rect(o.get(), -5, -110, 160, 160);
  rect->name = "touch_rect";
  rect->isVisible = false;
  // Needed because the square is invisible and still has to receive touches.
  rect->isHitTestable = true;
  o->items["touch_rect"] = rect;
  rect->add_touch_listener(place_touch(std::weak_ptr<MapObject>(o)));
  return o;
}

// Has to run before the world builds places of these kinds. Running it again just replaces the
// same three entries.
void register_moving_places() {
  auto& b = World::builders();
  b["island"] = [](const Json& r) -> MapObjectPtr { return new_island(r); };
  b["cow"] = [](const Json& r) -> MapObjectPtr { return new_cow_pen(r); };
  b["block_blast"] = [](const Json& r) -> MapObjectPtr { return new_portal(r); };
}

}  // namespace home_zorarerar
