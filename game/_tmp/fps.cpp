#include "game/_tmp/fps.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace fps {
namespace {
std::shared_ptr<PerformanceOutput> g_shared;
}

std::shared_ptr<PerformanceOutput> PerformanceOutput::new_() {
  if (g_shared) return g_shared;
  auto out = std::make_shared<PerformanceOutput>();
  out->group = platform::display::new_group(nullptr);
  out->group->name = "fps";
  auto text = platform::display::new_text(out->group.get(), "FPS: 0 (min: 0)", 0, 0, "DejaVuSans-Bold", 8);
  text->tint = {1, 1, 0, 1};
  std::weak_ptr<platform::display::Text> weak = text;
  auto frames = std::make_shared<std::deque<double>>();
  auto last = std::make_shared<double>(-1);
  out->listener_ = platform::input::bus().add("enterFrame", [weak, frames, last](const nlohmann::json& e) {
    auto t = weak.lock();
    if (!t) return false;
    double now = e.value("time", 0.0);
    if (*last >= 0 && now > *last) {
      frames->push_back(1000.0 / (now - *last));
      if (frames->size() > 30) frames->pop_front();
    }
    *last = now;
    if (frames->empty()) return false;
    double low = *std::min_element(frames->begin(), frames->end());
    t->set_text("FPS: " + std::to_string(static_cast<int>(std::lround(frames->back()))) +
                " (min: " + std::to_string(static_cast<int>(std::lround(low))) + ")");
    return false;
  });
  g_shared = out;
  return out;
}

PerformanceOutput::~PerformanceOutput() {
  if (listener_) platform::input::bus().remove(listener_);
  if (group) group->remove_self();
}

void reset() { g_shared.reset(); }

}  // namespace fps
