#pragma once
// Global helpers that build images and groups into a display object's
// registries, start named timers and transitions on it, and move nodes
// between layers without a visible jump.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace utils2 {

struct NodeOptions {
  std::optional<float> x, y, alpha, rotation, scale_x, scale_y, anchorX, anchorY, scale;
  std::optional<std::string> blendMode;
  std::optional<bool> visible;
  std::optional<std::array<float, 4>> fillColor;
  std::optional<bool> anchorChildren;  // groups only
  platform::display::TouchListener touch;
  nlohmann::json properties;  // copied onto the node
  bool debug = false;         // the coordinate display
};

platform::display::NodePtr create_image(lib_object::DisplayObject& owner, const std::string& key,
                                        platform::display::Node* parent, const std::string& file, float width,
                                        float height, const std::optional<NodeOptions>& options = std::nullopt);
platform::display::NodePtr create_group(lib_object::DisplayObject& owner, const std::string& key,
                                        platform::display::Node* parent,
                                        const std::optional<NodeOptions>& options = std::nullopt);
// The point (x, y) of `obj` in `target`'s coordinates.
std::pair<float, float> get_converted_pos(const platform::display::Node& obj, const platform::display::Node& target,
                                          float x = 0, float y = 0);
struct LayerMove {
  float x = 0, y = 0;
  bool convert_scale = false;
};
void convert_to_layer_with_position(const platform::display::NodePtr& obj, platform::display::Node& layer,
                                    const LayerMove& options = {});
void create_transition(lib_object::DisplayObject& owner, const std::string& name,
                       const platform::display::NodePtr& target, platform::anim::TransitionParams params);
void create_timer(lib_object::DisplayObject& owner, const std::string& name, double delay_ms,
                  platform::anim::TimerFn fn, int count = 1);
double calculate_magnitude_between_to_points(double x1, double y1, double x2, double y2);
// Removes the first entry equal to the value; a value not in the list leaves it unchanged.
void remove_from_table(nlohmann::json& list, const nlohmann::json& value);

}  // namespace utils2
