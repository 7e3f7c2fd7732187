#pragma once
// The scene-test harness: the real loop with a stepped clock. Nothing
// sleeps; `advance` runs whole frames. With `gl` the offscreen GL renderer
// draws every frame so pixels and PNG captures can be checked.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/loop.hpp"
#include "platform/display/node.hpp"

namespace test_support {

class Harness {
 public:
  explicit Harness(bool gl = false);
  ~Harness();
  platform::app::Loop& loop() { return loop_; }

  void frames(int n);
  // Runs frames until at least `ms` of frame time has passed.
  void advance(double ms);

  platform::display::NodePtr find(const std::string& name);
  // Touches the centre of a node by name: began then ended. False when the
  // node is missing.
  bool tap(const std::string& name);
  void tap_at(float x, float y);
  bool drag(const std::string& name, float dx, float dy, int steps = 5);

  // Records the named bus events from now on.
  void record(const std::string& event);
  const std::vector<nlohmann::json>& events(const std::string& event);

  std::optional<platform::display::Color> pixel(float cx, float cy);
  bool capture_png(const std::string& node_name, const std::string& path);
  bool screenshot_png(const std::string& path);

 private:
  platform::app::Loop loop_;
  std::map<std::string, std::vector<nlohmann::json>> recorded_;
  std::int64_t finger_ = 100;
};

}  // namespace test_support
