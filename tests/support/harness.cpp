/*
 * Drives the real loop from test code: each gesture is fed in as touch events stamped with the
 * loop's clock, with a frame run after every phase. Nodes are looked up by name on the global
 * stage, and bus events are kept by name for later checks.
 */
#include "tests/support/harness.hpp"

#include <cmath>

#include "platform/app/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/render/renderer.hpp"

namespace test_support {
using namespace platform;

Harness::Harness(bool gl) {
  // Clears platform state left by an earlier test before the loop is set up; wiring comes last, on
  // the initialised loop.
  app::reset_platform();
  app::Options o;
  o.headless = true;
  o.window_w = 480;
  o.window_h = 320;
  if (gl) loop_.init(o);
  else loop_.init_null(o);
  app::wire_platform(loop_);
}

// Runs before loop_ is destroyed, as members go after the destructor's body.
Harness::~Harness() { app::reset_platform(); }

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) loop_.frame();
}

void Harness::advance(double ms) {
  // The small slack absorbs rounding: a clock at 99.9999999 after advance(100) from 0 counts as
  // arrived instead of costing another frame.
  double until = loop_.now_ms() + ms - 1e-6;
  while (loop_.now_ms() < until) loop_.frame();
}

display::NodePtr Harness::find(const std::string& name) { return display::stage().root().find(name); }

void Harness::tap_at(float x, float y) {
  // A new id per gesture, so that no two share a finger.
  ++finger_;
  input::touch("began", x, y, finger_, loop_.now_ms());
  loop_.frame();
  input::touch("ended", x, y, finger_, loop_.now_ms());
  loop_.frame();
}

bool Harness::tap(const std::string& name) {
  auto n = find(name);
  if (!n) return false;
  auto b = n->content_bounds();
  tap_at((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  return true;
}

bool Harness::drag(const std::string& name, float dx, float dy, int steps) {
  auto n = find(name);
  if (!n) return false;
  auto b = n->content_bounds();
  float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  ++finger_;
  input::touch("began", x, y, finger_, loop_.now_ms());
  loop_.frame();
  for (int i = 1; i <= steps; ++i) {
    // With dx 50 and 5 steps the finger moves to 10, 20, 30, 40 and 50 from the start. The start
    // is read once, so the path ignores any movement of the node.
    input::touch("moved", x + dx * i / steps, y + dy * i / steps, finger_, loop_.now_ms());
    loop_.frame();
  }
  input::touch("ended", x + dx, y + dy, finger_, loop_.now_ms());
  loop_.frame();
  return true;
}

void Harness::record(const std::string& event) {
  // Creates the empty list at once. Later additions to the map leave references from events()
  // valid.
  recorded_[event];
  input::bus().add(event, [this, event](const nlohmann::json& e) {
    recorded_[event].push_back(e);
    return false;
  });
}

const std::vector<nlohmann::json>& Harness::events(const std::string& event) { return recorded_[event]; }

std::optional<display::Color> Harness::pixel(float cx, float cy) {
  return loop_.renderer().read_pixel(cx, cy, display::stage().metrics());
}

bool Harness::capture_png(const std::string& node_name, const std::string& path) {
  auto n = find(node_name);
  return n && render::capture_png(loop_.renderer(), *n, path);
}

bool Harness::screenshot_png(const std::string& path) { return render::screenshot_png(loop_.renderer(), path); }

}  // namespace test_support
