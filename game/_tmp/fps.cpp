#include "game/_tmp/fps.hpp"

#include <algorithm>
#include <cmath>

#include "game/_tmp/frame_rate.hpp"
#include "platform/input/event_bus.hpp"

namespace fps {
namespace {
std::shared_ptr<PerformanceOutput> g_counter;
// The running time of the last frame, shared by the module: a new counter
// measures its first frame from where the last one left off (0 at first).
double g_last_ms = 0;
}  // namespace

int rate(double last_ms, double now_ms) { return frame_rate::of(last_ms, now_ms); }

std::shared_ptr<PerformanceOutput> PerformanceOutput::new_() {
  if (g_counter) return g_counter;
  auto out = std::make_shared<PerformanceOutput>();
  out->group = platform::display::new_group(nullptr);
  out->group->name = "fps";
  out->framerate = platform::display::new_text(out->group.get(), "0", 30, 0, "DejaVuSans-Bold", 8);
  out->framerate->name = "fps_text";
  out->framerate->tint = {1, 1, 0, 1};
  std::weak_ptr<PerformanceOutput> weak = out;
  out->listener_ = platform::input::bus().add("enterFrame", [weak](const nlohmann::json& e) {
    if (auto c = weak.lock()) c->frame(e.value("time", 0.0));
    return false;
  });
  g_counter = out;
  return out;
}

std::shared_ptr<PerformanceOutput> PerformanceOutput::current() { return g_counter; }

void PerformanceOutput::frame(double now_ms) {
  const int r = rate(g_last_ms, now_ms);
  g_last_ms = now_ms;
  ring_[pos_] = r;
  pos_ = (pos_ + 1) % ring_.size();
  filled_ = std::min(filled_ + 1, ring_.size());
  // The lowest of the frames seen: a young counter shows no rate it never measured.
  const int low = *std::min_element(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(filled_));
  framerate->set_text("FPS: " + std::to_string(r) + " (min: " + std::to_string(low) + ")");
}

void PerformanceOutput::destroy() {
  if (listener_) platform::input::bus().remove(listener_);
  listener_ = 0;
  if (group) group->remove_self();
  if (g_counter.get() == this) g_counter.reset();
}

PerformanceOutput::~PerformanceOutput() {
  if (listener_) platform::input::bus().remove(listener_);
  if (group) group->remove_self();
}

void reset() {
  if (g_counter) g_counter->destroy();
  g_counter.reset();
  g_last_ms = 0;
}

}  // namespace fps
