/*
 * Wraps platform display, audio, random and transition calls in short helpers that keep no state
 * here and don't depend on each other. Each call reads the stage, sound manager or random engine
 * afresh, so nothing has to be set up in this code first.
 */
#include "game/kit/kit.hpp"

#include "game/audio/sounds.hpp"
#include "game/display/utils_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/math/random.hpp"

namespace kit {

std::shared_ptr<platform::display::Image> image(platform::display::Node* parent, const std::string& file, float w,
                                                 float h, float anchor_x, float anchor_y) {
  auto img = platform::display::new_image(parent, file, w, h);
  img->anchorX = anchor_x;
  img->anchorY = anchor_y;
  return img;
}

std::optional<int> play(const std::string& id, const Sound& how) {
  auto* m = sounds::manager();
  if (!m) return std::nullopt;
  // Options are built only when there is a completion to report. The callback then holds its own
  // copy of done, because how is a reference that may be gone when the sound ends.
  if (!how.done) return m->play_sound(id, how.volume, how.loops, how.channel);
  sounds::PlayOptions o;
  o.onComplete = [done = how.done](const platform::audio::CompletionEvent&) { done(); };
  return m->play_sound(id, how.volume, how.loops, how.channel, &o);
}

Screen screen() {
  const auto& m = platform::display::stage().metrics();
  Screen s;
  // With contentWidth 320 and screenOriginX -40, left is -40, right 360, width 400 and cx 160.
  s.left = m.screenOriginX;
  s.top = m.screenOriginY;
  s.right = m.contentWidth - m.screenOriginX;
  s.bottom = m.contentHeight - m.screenOriginY;
  s.width = s.right - s.left;
  s.height = s.bottom - s.top;
  s.cx = m.contentWidth / 2;
  s.cy = m.contentHeight / 2;
  s.safe = static_cast<float>(utils::get_safe_offset());
  return s;
}

std::mt19937& random_source() { return platform::math::random_engine(); }

platform::anim::TransitionParams tween(double ms, std::vector<std::pair<std::string, double>> props, const char* easing,
                                       std::function<void()> done) {
  platform::anim::TransitionParams t;
  t.time = ms;
  t.props = std::move(props);
  // easing is read here, so it must not be null; an empty text leaves the transition's own easing
  // in place.
  if (*easing) t.easing = easing;
  if (done) t.on_complete = [done](const auto&) { done(); };
  return t;
}

}  // namespace kit
