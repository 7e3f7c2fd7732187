#pragma once
// Small helpers the spa's objects share: a picture with its anchor, a sound
// by id, a weak handle of an object and one transition step.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/sounds.hpp"
#include "game/home/inventory/tween.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace spa_common {

inline std::shared_ptr<platform::display::Image> image(platform::display::Node* parent, const std::string& file, float w,
                                                        float h, float anchor_x = 0.5f, float anchor_y = 0.5f) {
  auto img = platform::display::new_image(parent, file, w, h);
  img->anchorX = anchor_x;
  img->anchorY = anchor_y;
  return img;
}

inline std::optional<int> play(const std::string& id, std::optional<double> volume = std::nullopt,
                               std::optional<int> loops = std::nullopt) {
  if (auto* m = sounds::manager()) return m->play_sound(id, volume, loops);
  return std::nullopt;
}

// Plays a sound that one channel field keeps while it plays: `done` runs
// when it ends (the owner forgets the channel there).
inline std::optional<int> play_kept(const std::string& id, std::function<void()> done) {
  auto* m = sounds::manager();
  if (!m) return std::nullopt;
  sounds::PlayOptions o;
  o.onComplete = [done](const platform::audio::CompletionEvent&) {
    if (done) done();
  };
  return m->play_sound(id, std::nullopt, std::nullopt, std::nullopt, &o);
}

template <class T>
std::weak_ptr<T> weak_of(T& obj) {
  return std::static_pointer_cast<T>(obj.shared_from_this());
}

using home_lib_inventory::tween;

}  // namespace spa_common
