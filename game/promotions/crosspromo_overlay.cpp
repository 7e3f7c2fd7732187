/*
 * Fades a view in or out and decides what the back key does while it is shown. Both fades go
 * through one helper that keeps the running transition in the view, where a later fade can cancel
 * it. The helper holds the view weakly, so `done` is skipped if the view is gone by the end.
 */
#include "game/promotions/crosspromo_overlay.hpp"

#include <memory>

#include "game/services/parental_gate.hpp"
#include "platform/anim/transitions.hpp"

namespace crosspromo_overlay {

namespace anim = platform::anim;

namespace {

void fade(lib_object::DisplayObject& view, double to, std::function<void(lib_object::DisplayObject&)> done) {
  std::weak_ptr<lib_object::DisplayObject> weak =
      std::static_pointer_cast<lib_object::DisplayObject>(view.shared_from_this());
  anim::TransitionParams fade;
  fade.time = kFadeMs;
  fade.easing = "inSine";
  fade.props = {{"alpha", to}};
  fade.on_complete = [weak, done = std::move(done)](const std::shared_ptr<anim::Animatable>&) {
    if (auto v = weak.lock()) done(*v);
  };
  view.transition() = anim::transitions().to(weak, std::move(fade));
}

}  // namespace

void fade_in(lib_object::DisplayObject& view, std::function<void(lib_object::DisplayObject&)> done) {
  view.alpha = 0.01f;
  fade(view, 1.0, std::move(done));
}

void fade_out(lib_object::DisplayObject& view, std::function<void(lib_object::DisplayObject&)> done) {
  // Stops a fade in that is still running, which would otherwise work against this one on alpha.
  view.transition().cancel();
  fade(view, 0.0, std::move(done));
}

bool back_key(const std::string& key_name, const std::string& phase, bool destroyed, const std::function<void()>& close) {
  if (key_name != "back") return false;
  // Mended: the open gate takes this press for itself; closing the view under it would leave its answer nowhere to go.
  if (parental_gate::open_gate()) return true;
  // Other phases and an already destroyed view still count as handled, but close nothing.
  if (phase == "down" && !destroyed) close();
  return true;
}

}  // namespace crosspromo_overlay
