#pragma once
// The frame-rate display: one shared group with a yellow text
// "FPS: <frames a second> (min: <lowest of the last 30 frames>)", updated
// every frame.
#include <memory>

#include "platform/display/node.hpp"

namespace fps {

class PerformanceOutput {
 public:
  // The one shared display, made at the first call.
  static std::shared_ptr<PerformanceOutput> new_();
  platform::display::NodePtr group;
  ~PerformanceOutput();

 private:
  std::uint64_t listener_ = 0;
};

void reset();

}  // namespace fps
