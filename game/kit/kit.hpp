#pragma once
// The small helpers every family draws, sounds and moves with, written once:
// a picture with its anchor, a sound by id with its completion, the visible
// screen in content points, a whole number from the game's seeded random
// source, one transition step and a weak handle of an object. A family's own
// rules (its folder, its defaults, its stream of draws) stay in the family,
// around these.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/state/state_env.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace kit {

// A picture of `file`, w x h, in `parent` (none: not in a group), anchored at
// (anchor_x, anchor_y).
std::shared_ptr<platform::display::Image> image(platform::display::Node* parent, const std::string& file, float w,
                                                 float h, float anchor_x = 0.5f, float anchor_y = 0.5f);

// How a sound of the sound table plays; nothing set: once, on a free channel,
// at the table's volume.
struct Sound {
  std::optional<double> volume{};
  std::optional<int> loops{};    // repeats after the first play; -1 for ever
  std::optional<int> channel{};  // the channel to play on
  std::function<void()> done{};  // when the sound ends (also when stopped)
};
// Plays the sound `id`: the channel that plays it, or nothing (no sound
// manager yet, sound effects off, no such sound).
std::optional<int> play(const std::string& id, const Sound& how = {});

// The visible screen in content points: its edges, size and the content's
// centre, and the sideways safe-area inset.
struct Screen {
  float left = 0, right = 0, top = 0, bottom = 0;
  float width = 0, height = 0;
  float cx = 0, cy = 0;
  float safe = 0;
};
Screen screen();

// The game's one seeded random source (a run with --seed replays its draws).
std::mt19937& random_source();
// A whole number from lo to hi, both included (lo when hi < lo), from the
// game's random source or the stream a family passes.
using state_env::random_int;

// One named-transition step: props to reach in `ms`, an optional easing and
// what to do on arrival.
platform::anim::TransitionParams tween(double ms, std::vector<std::pair<std::string, double>> props,
                                       const char* easing = "", std::function<void()> done = {});

// A weak handle of an object that is owned by a shared pointer (a display
// object, a scene part), for callbacks that may outlive it.
template <class T>
std::weak_ptr<T> weak_of(T& obj) {
  return std::static_pointer_cast<T>(obj.shared_from_this());
}

}  // namespace kit
