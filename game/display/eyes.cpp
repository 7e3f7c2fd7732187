/*
 * Builds eyes whose pupil follows a touch or a moving node, and pairs of them that blink. new_eye
 * makes the parts and then listen() picks a single source: the per-frame event, touches on one
 * node, or touches anywhere. Each source writes touch_x and touch_y and cancels the running
 * transition, after which updateEye places the pupil or center_eye slides it back. Listeners are
 * removed before a source is swapped or an eye destroyed, so one eye never follows two sources.
 */
#include "game/display/eyes.hpp"

#include <cmath>

#include "game/core/startup_globals.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace eyes {
namespace {

namespace display = platform::display;
namespace anim = platform::anim;
using Json = nlohmann::json;

anim::TransitionParams move_to(float x, float y, double time) {
  anim::TransitionParams p;
  p.time = time;
  p.props = {{"x", x}, {"y", y}};
  return p;
}

}  // namespace

// Only copies options. Listening needs shared_from_this, which does not work inside a constructor,
// so new_eye calls listen() once the shared pointer exists. Both targets are held weakly, so an
// eye does not keep the node it watches alive.
Eye::Eye(const EyeOptions& o) : Node(Kind::Group) {
  anchorChildren = true;
  center_x = o.center_x;
  center_y = o.center_y;
  follow_distance = o.follow_distance;
  force_target_mode = o.force_target_mode;
  target = o.target;
  touch_target = o.touch_target;
}

// Covers an eye dropped without destroy(); after destroy() the ids are already 0 and nothing is
// removed twice.
Eye::~Eye() { stop_listening(); }

void Eye::updateEye() {
  if (!on_stage() || !black) return;
  // The pupil goes towards the point but no further than follow_distance. With the limit at 20, a
  // local point (30, 40) lies 50 away and gives (12, 16), while (3, 4) lies 5 away and is used as
  // it is.
  auto p = content_to_local(touch_x.value_or(0), touch_y.value_or(0));
  double r = std::min<double>(std::hypot(p.x, p.y), follow_distance);
  double a = p.x == 0 && p.y == 0 ? 0 : std::atan2(p.y, p.x);
  black->x = static_cast<float>(r * std::cos(a));
  black->y = static_cast<float>(r * std::sin(a));
}

void Eye::center_eye() {
  transition.cancel();
  if (black) transition = anim::transitions().to(black, move_to(center_x, center_y, 100));
}

void Eye::on_touch(const std::string& phase, float x, float y) {
  touch_x = x;
  touch_y = y;
  // A slide back to the centre that is still running would go on moving the pupil against the new
  // touch.
  transition.cancel();
  if (phase == "began" || phase == "moved") updateEye();
  else if (phase == "ended" || phase == "cancelled") center_eye();
}

// While updating is disabled, or once the target is gone, the pupil stays where it was; the eye
// keeps listening and goes on when a later frame finds both in order.
void Eye::on_frame() {
  if (startup_globals().updating_disabled) return;
  auto t = target.lock();
  if (!t) return;
  transition.cancel();
  // The target's own position, read as screen coordinates.
  touch_x = t->x;
  touch_y = t->y;
  updateEye();
}

void Eye::stop_listening() {
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  if (global_touch_) platform::input::remove_global_touch_listener(global_touch_);
  // The listener must come off the node it was added to, which is remembered apart from
  // touch_target because that field is public and may have changed since. If the node is gone,
  // there is nothing to remove.
  if (auto owner = touch_owner_.lock(); owner && target_touch_) owner->remove_listener(target_touch_);
  frame_listener_ = global_touch_ = target_touch_ = 0;
  touch_owner_.reset();
}

void Eye::listen(bool frames) {
  // The listeners capture a weak pointer: a strong one would let the bus or the touched node keep
  // the eye alive, and its destructor would never run. The eye must already be owned by a
  // shared_ptr here.
  std::weak_ptr<Eye> weak = std::static_pointer_cast<Eye>(shared_from_this());
  if (frames) {
    frame_listener_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
      if (auto s = weak.lock()) s->on_frame();
      return false;
    });
  } else if (auto t = touch_target.lock()) {
    touch_owner_ = t;
    target_touch_ = t->add_touch_listener([weak](const display::TouchEvent& e) {
      if (auto s = weak.lock()) s->on_touch(e.phase, e.x, e.y);
      return false;
    });
  } else {
    global_touch_ = platform::input::add_global_touch_listener([weak](const display::TouchEvent& e) {
      if (auto s = weak.lock()) s->on_touch(e.phase, e.x, e.y);
    });
  }
}

// Old listeners go first, whatever the mode. In "touch" mode a null object leads listen() to the
// global touch listener.
void Eye::swap_target(const std::string& mode, NodePtr object) {
  stop_listening();
  if (mode == "target") {
    if (object) {
      target = object;
      listen(true);
    }
  } else if (mode == "touch") {
    touch_target = object;
    listen(false);
  }
}

void Eye::destroy() {
  stop_listening();
  target.reset();
  touch_target.reset();
  transition.cancel();
  if (black) black->remove_self();
  if (white) white->remove_self();
  black.reset();
  white.reset();
  remove_self();
}

EyePtr new_eye(const EyeOptions& o) {
  auto eye = std::make_shared<Eye>(o);
  if (!o.white_image.empty()) {
    auto w = display::new_image(eye.get(), o.white_image, o.white_width, o.white_height);
    w->x = o.center_x;
    w->y = o.center_y;
    eye->white = w;
  } else if (o.white_size) {
    auto w = display::new_circle(eye.get(), 0, 0, *o.white_size);
    w->fill = display::Paint::solid({1, 1, 1, 1});
    w->strokeWidth = o.stroke;
    w->strokeColor = {0, 0, 0, 1};
    eye->white = w;
  }
  if (eye->white) eye->white->isVisible = false;
  if (!o.black_image.empty()) {
    eye->black = display::new_image(eye.get(), o.black_image, o.black_width, o.black_height);
  } else {
    auto b = display::new_circle(eye.get(), 0, 0, o.black_size);
    b->fill = display::Paint::solid({0, 0, 0, 1});
    eye->black = b;
  }
  eye->black->x = o.center_x;
  eye->black->y = o.center_y;
  // With force_target_mode and no target, the eye listens to frames but on_frame returns early
  // until a target is set.
  eye->listen(o.target || o.force_target_mode);
  return eye;
}

// --- pair ---------------------------------------------------------------------------

void EyePair::blink(std::function<void()> callback) {
  // A blink asked for during another starts again from fully open eyes, not from a half-closed
  // scale.
  blink_transition.cancel();
  yScale = 1;
  anim::TransitionParams close;
  close.time = 75;
  close.props = {{"yScale", 0.1}};
  std::weak_ptr<Node> weak = shared_from_this();
  close.on_complete = [weak, callback](const std::shared_ptr<anim::Animatable>&) {
    auto self = std::static_pointer_cast<EyePair>(weak.lock());
    if (!self) return;
    anim::TransitionParams open;
    open.time = 100;
    open.props = {{"yScale", 1}};
    // The opening half takes over the same handle, so destroy() can cancel a blink in either half.
    self->blink_transition = anim::transitions().to(self, open);
    if (callback) callback();
  };
  blink_transition = anim::transitions().to(weak, close);
}

void EyePair::destroy() {
  blink_transition.cancel();
  transition.cancel();
  // Dropping the pointers alone would not take the eyes' listeners off at once, so each eye is
  // destroyed first.
  if (left_eye) left_eye->destroy();
  if (right_eye) right_eye->destroy();
  left_eye.reset();
  right_eye.reset();
  remove_self();
}

EyePairPtr new_eyes(const Json& options, NodePtr target, NodePtr touch_target) {
  auto pair = std::make_shared<EyePair>();
  pair->anchorChildren = true;
  // Looks up the side's own name, then the shared one if allowed; null counts as absent. With
  // white_size 60 and left_white_size 40, the left eye gets 40 and the right 60. A side value of
  // the wrong type still ends the search, so the default is kept.
  auto opt = [&](const std::string& side, const std::string& key, bool shared) -> const Json* {
    for (const std::string& k : {side + "_" + key, shared ? key : std::string()}) {
      if (k.empty()) continue;
      if (options.is_object() && options.contains(k) && !options[k].is_null()) return &options[k];
    }
    return nullptr;
  };
  auto make = [&](const std::string& side) {
    EyeOptions o;
    o.white_size = 50;
    auto num = [&](const char* key, bool shared, float& out) {
      if (const Json* v = opt(side, key, shared); v && v->is_number()) out = v->get<float>();
    };
    auto text = [&](const char* key, std::string& out) {
      if (const Json* v = opt(side, key, true); v && v->is_string()) out = v->get<std::string>();
    };
    // A pair's eyes get a white circle of 50 unless told otherwise, while new_eye alone draws no
    // white without a size or an image.
    float ws = 50;
    num("white_size", true, ws);
    o.white_size = ws;
    num("black_size", false, o.black_size);
    num("follow_distance", true, o.follow_distance);
    num("stroke", false, o.stroke);
    text("white_image", o.white_image);
    num("white_width", true, o.white_width);
    num("white_height", true, o.white_height);
    text("black_image", o.black_image);
    num("black_width", true, o.black_width);
    num("black_height", true, o.black_height);
    o.target = target;
    o.touch_target = touch_target;
    return new_eye(o);
  };
  pair->left_eye = make("left");
  pair->left_eye->anchorX = 1;
  pair->left_eye->anchorY = 0.5f;
  pair->insert(pair->left_eye);
  pair->right_eye = make("right");
  pair->right_eye->anchorX = 0;
  pair->right_eye->anchorY = 0.5f;
  pair->insert(pair->right_eye);
  pair->anchorX = pair->anchorY = 0.5f;
  return pair;
}

}  // namespace eyes
