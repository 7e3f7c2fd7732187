/*
 * Animates a hand image and a tap circle through timers and named transitions. Each public
 * animation calls common_start() to put the hand in its first pose, schedules the circle and the
 * sound, and lets pose_to() bend the image's corners towards the other pose. click_hint() repeats
 * itself until its options stop it. Starting a transition under a name already in use relies on
 * the old one being cancelled first. A scene observer, set when the hand is made, announces the
 * hide of that scene.
 */
#include "game/display/lib_hint_hand.hpp"

#include <array>

#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/object_def.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace lib_hint_hand {
namespace {

namespace display = platform::display;
namespace anim = platform::anim;
namespace scene = platform::scene;

constexpr const char* kTag = "LIB_HINT_HAND";
constexpr const char* kFolder = "lib_hint_hand/";

// Corner offsets: upper-left, lower-left, lower-right, upper-right.
constexpr std::array<display::Vec2, 4> kRaised = {{{-4, 2}, {2, 1}, {-2, 1}, {4, 2}}};
// Zero offsets leave the image undistorted, so pressing means easing the raised corners back to
// the flat picture.
constexpr std::array<display::Vec2, 4> kPressed = {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}};

void debug(const std::string& m) { display_host::debug(kTag, m); }

anim::TransitionParams alpha_to(double alpha, double time) {
  anim::TransitionParams p;
  p.time = time;
  p.easing = "outSine";
  p.props = {{"alpha", alpha}};
  return p;
}

}  // namespace

HintHand::HintHand() = default;

// Null when the image is absent; the callers test for it and do nothing then.
display::NodePtr HintHand::hand() const { return items && items->count("hand") ? items->at("hand") : nullptr; }
display::NodePtr HintHand::hint() const { return items && items->count("hint") ? items->at("hint") : nullptr; }

void HintHand::set_pose(bool pressed) {
  auto q = std::dynamic_pointer_cast<display::Quad>(hand());
  if (q) q->path = pressed ? kPressed : kRaised;
}

// Without a hand image nothing starts and done is not called, so a caller cannot count on it for
// cleanup.
void HintHand::pose_to(bool pressed, double time, anim::Easing easing, std::function<void()> done) {
  auto h = hand();
  if (!h) return;
  const auto& pose = pressed ? kPressed : kRaised;
  anim::TransitionParams p;
  p.time = time;
  p.easing = std::move(easing);
  for (int i = 0; i < 4; ++i) {
    // Corner properties count from 1 and the array from 0: pose[0] goes to path.x1 and path.y1.
    p.props.emplace_back("path.x" + std::to_string(i + 1), pose[i].x);
    p.props.emplace_back("path.y" + std::to_string(i + 1), pose[i].y);
  }
  if (done) p.on_complete = [done](const std::shared_ptr<anim::Animatable>&) { done(); };
  add_transition("hand_path", h, p);
}

// Resets only the hand image. The alpha of the whole object stays as it was, so after fade_out()
// the owner has to raise it again before any animation but click_hint(), which does so itself.
void HintHand::common_start(bool pressed) {
  auto h = hand();
  if (!h) return;
  h->x = -1;
  h->y = 0;
  h->alpha = 1;
  // The pose set here is the one the following pose_to() starts from.
  set_pose(pressed);
  cancel_transition("hand_path");
  cancel_transition("hand_alpha");
  add_transition("hand_alpha", h, alpha_to(1, 200));
}

void HintHand::tap_circle() {
  auto c = std::dynamic_pointer_cast<display::Sprite>(hint());
  auto h = hand();
  if (!c || !h) return;
  c->x = h->x;
  c->y = h->y;
  // Rewound before each play, so that a repeated tap shows the circle from its first frame.
  c->set_frame(1);
  c->play();
}

void HintHand::sound(bool only_visible) {
  // Looks at this object's own visibility and alpha, not at those of its parents.
  if (only_visible && !(isVisible && alpha > 0)) return;
  if (auto& play = display_host::host().play_sound) play(hint_sound_id, std::nullopt);
}

void HintHand::animate_up_hint(std::function<void()> callback) {
  common_start(false);
  // The timers and transitions capture a weak pointer, so a pending one neither keeps the hand
  // alive nor touches it once it is gone.
  std::weak_ptr<HintHand> weak = std::static_pointer_cast<HintHand>(shared_from_this());
  add_timer("up_hint_tap", 300, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) s->tap_circle();
  });
  add_timer("delay_sound", 375, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) s->sound(true);
  });
  // This easing goes to the target and back within the time, so the finger is down at 375 ms,
  // together with the sound; the circle starts 75 ms earlier.
  pose_to(true, 750, "continuousLoop", [weak, callback] {
    auto s = weak.lock();
    if (!s) return;
    if (auto h = s->hand()) s->add_transition("hand_alpha", h, alpha_to(0, 200));
    if (callback) callback();
  });
}

// Unlike animate_up_hint() the hand stays pressed and visible at the end. skip_hint leaves out the
// circle but not the sound.
void HintHand::animate_hold_hint(HoldOptions options) {
  common_start(false);
  std::weak_ptr<HintHand> weak = std::static_pointer_cast<HintHand>(shared_from_this());
  if (!options.skip_hint)
    add_timer("up_hint_tap", 300, [weak](anim::TimerEvent&) {
      if (auto s = weak.lock()) s->tap_circle();
    });
  add_timer("delay_sound", 375, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) s->sound(true);
  });
  pose_to(true, 750, "linear", [cb = options.callback] {
    if (cb) cb();
  });
}

// Starts pressed and lifts within 500 ms, with the sound on the way up and no circle.
void HintHand::animate_release_hint(std::function<void()> callback) {
  common_start(true);
  std::weak_ptr<HintHand> weak = std::static_pointer_cast<HintHand>(shared_from_this());
  add_timer("delay_sound", 375, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) s->sound(true);
  });
  pose_to(false, 500, "linear", [callback] {
    if (callback) callback();
  });
}

// One round is 650 ms down and 650 ms up. The options object is shared, not copied, so the caller
// sees num_clicks go down and can change the options while the loop runs.
void HintHand::click_hint(std::shared_ptr<ClickOptions> options) {
  if (!options) options = std::make_shared<ClickOptions>();
  common_start(false);
  // Undoes the fade of an earlier round or of fade_out().
  alpha = 1;
  std::weak_ptr<HintHand> weak = std::static_pointer_cast<HintHand>(shared_from_this());
  add_timer("hint_tap", 400, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) {
      s->tap_circle();
      // Sounds even when the hand is hidden, unlike in the other animations.
      s->sound(false);
    }
  });
  pose_to(true, 650, "linear", [weak, options] {
    auto s = weak.lock();
    if (!s) return;
    if (options->callback) options->callback();
    // This fade takes 200 ms and so ends well within the 650 ms lift, before the next round
    // restores alpha.
    if (options->fade_on_down) s->fade_out();
    s->pose_to(false, 650, "linear", [weak, options] {
      auto s2 = weak.lock();
      if (!s2) return;
      // Tested first, so num_clicks is neither read nor counted down when no_loop is set.
      if (options->no_loop) {
        s2->fade_out(options->hide_callback);
        return;
      }
      // Counted after the round: 3 goes to 2, 1, 0 and gives three clicks, while 0 still gives
      // one. Without a number the loop goes on.
      if (options->num_clicks) {
        *options->num_clicks -= 1;
        if (*options->num_clicks <= 0) {
          s2->fade_out(options->hide_callback);
          return;
        }
      }
      s2->click_hint(options);
    });
  });
}

// Fades the whole object, circle included, not just the hand image. The object stays in place
// afterwards; removing it is up to the owner, for instance in the callback.
void HintHand::fade_out(std::function<void()> callback) {
  cancel_transition("fade_out");
  auto p = alpha_to(0, 200);
  if (callback) p.on_complete = [callback](const std::shared_ptr<anim::Animatable>&) { callback(); };
  add_transition("fade_out", shared_from_this(), p);
}

void HintHand::listen_to_scene_events(bool flag) {
  // Mended: the listener belongs to the scene it was added to, whatever is current now; left there it
  // would raise destroy_hint for a later hand once this one is gone.
  if (observer_) scene::remove_observer(observer_);
  // Cleared before the early returns, so a stale id is not removed a second time.
  observer_ = 0;
  if (!flag) return;
  scene_ = scene::current_name();
  if (scene_.empty()) return;
  // The observer captures a copy of the name instead of the hand, so it does not depend on the
  // hand's lifetime.
  std::string name = scene_;
  observer_ = scene::add_observer([name](const std::string& op, const std::string& sc, const scene::Json& o) {
    // Reacts once per hide, in the phase before the scene goes.
    if (op != "hide" || sc != name || o.value("phase", "") != "will") return;
    debug("DEBUG: on_scene_event");
    platform::input::bus().dispatch("deeplink", {{"action", "destroy_hint"}});
  });
}

HintHandPtr new_hint_hand() {
  auto obj = std::make_shared<HintHand>();
  display::adopt(nullptr, obj);  // on top of the root, as every new display object, until its owner inserts it
  auto back = obj->add_layer("back");
  auto hand = display::new_image(back.get(), std::string(kFolder) + "hand.png", 32.2f, 44.8f);
  hand->name = "hand";
  // Together the anchors put the fingertip on the origin, and the rotation below turns the hand
  // around that point.
  hand->anchorX = 0.45f;
  hand->anchorY = 0.05f;
  hand->rotation = -35;
  // Hidden until an animation calls common_start().
  hand->alpha = 0;
  (*obj->items)["hand"] = hand;
  // With no_autoplay the circle waits for tap_circle().
  nlohmann::json def = {{"sprite_data", "lib_hint_hand.hint_circle"}, {"image", std::string(kFolder) + "tap_tap.png"},
              {"no_autoplay", true}, {"scale", 0.7}, {"alpha", 0.75}};
  auto [circle, sheet] = object_def::add_image(def, back.get());
  if (circle) {
    circle->name = "hint";
    (*obj->items)["hint"] = circle;
    if (sheet && obj->sprites) (*obj->sprites)["tap"] = sheet;
  }
  obj->on_destroy = [](lib_object::DisplayObject& self) {
    static_cast<HintHand&>(self).listen_to_scene_events(false);
    debug("DEBUG: on_destroy");
  };
  obj->listen_to_scene_events(true);
  return obj;
}

void load_sound(const SoundTable& table) {
  if (!table.has || !table.add) {
    debug("WARNING: failed to load sound !!!");
    return;
  }
  // An entry already registered under this id is kept, so calling this again changes nothing.
  if (table.has(hint_sound_id)) return;
  table.add(hint_sound_id, std::string(kFolder) + "tetris_tutorial_click" + utils::get_sfx_suffix(), 1);
}

}  // namespace lib_hint_hand
