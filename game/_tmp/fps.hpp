#pragma once
// The frame-rate counter: one line "FPS: <rate> (min: <lowest of the last 30
// frames>)" over the game, refreshed every frame. At most one exists; the
// debug menu's "FPS" makes it and, pressed again, removes it.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/display/shapes.hpp"

namespace fps {

class PerformanceOutput {
 public:
  // The one counter, made (and started) at the first call.
  static std::shared_ptr<PerformanceOutput> new_();
  // The counter while one exists.
  static std::shared_ptr<PerformanceOutput> current();
  platform::display::NodePtr group;
  std::shared_ptr<platform::display::Text> framerate;
  // One frame at `now_ms` of the running time: the rate since the last frame
  // (rounded down) into the ring, the text from it.
  void frame(double now_ms);
  // Stops the counter and takes it off the screen.
  // Kept: the debug menu's second "FPS" press takes the counter away through this.
  void destroy();
  ~PerformanceOutput();

 private:
  // The rates of the last 30 frames; only the `filled_` written so far count.
  std::array<int, 30> ring_{};
  std::size_t pos_ = 0, filled_ = 0;
  std::uint64_t listener_ = 0;
};

// The frame rate of a frame that began `last_ms` and ends `now_ms`: 1000 over
// the time between, rounded down (0 for no time).
int rate(double last_ms, double now_ms);

void reset();

}  // namespace fps
