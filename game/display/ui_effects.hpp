#pragma once
// Short keyframed animations on any display node: a scale bounce, a position
// hop, an alpha blink and a rotation wobble. An effect is a chain of
// transitions whose running handle is kept on the node under the effect's
// name ("transition" and "timer" are the node's own single slots, so
// destroying or pausing a display object ends or pauses the effect with it).
// Parameter records are shared with the running chain: the keyframe lists are
// read at each step.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace ui_effects {

using Callback = std::function<void()>;
using platform::display::NodePtr;

struct KeyframeParams {
  std::string name = "bounce";
  std::vector<double> times;
  bool loop = false;
  std::string action = "start";
  Callback callback;
  std::map<int, Callback> step_callbacks;  // by keyframe number, from 1
  std::map<int, std::string> easings;      // by keyframe number: registry names
};

struct BounceParams : KeyframeParams {
  std::vector<double> scales, scales_x, scales_y;
  std::optional<double> start_scale_x, start_scale_y;
  std::optional<double> end_scale_x, end_scale_y;
  double flipped = 1;
  bool x_fixed = false, y_fixed = false;
};

struct BounceXYParams : KeyframeParams {
  std::vector<double> offsets_x, offsets_y;
  bool fixed = false;
};

struct BounceAlphaParams : KeyframeParams {
  std::vector<double> values;
};

struct ShakeParams {
  std::string name = "shake";
  std::optional<std::string> loop_timer_name;  // name + "_timer"
  double angle = 10;
  double time_min = 500;
  std::optional<double> time_max;  // time_min
  std::optional<int> loops;        // endless
  double xReference_offset = 0, yReference_offset = 0;
  std::string action = "start";
  Callback callback;
  Callback turn_callback;
  bool half_shake = false;
  double angle_decrease_factor = 0;
  std::map<int, std::string> easings;  // by phase 1..3
};

void bounce(const NodePtr& obj, std::shared_ptr<BounceParams> params);
void bouncexy(const NodePtr& obj, std::shared_ptr<BounceXYParams> params);
void bounce_alpha(const NodePtr& obj, std::shared_ptr<BounceAlphaParams> params);
void shake(const NodePtr& obj, std::shared_ptr<ShakeParams> params);
// Shorthands for a record the caller does not keep.
void bounce(const NodePtr& obj, BounceParams params);
void bouncexy(const NodePtr& obj, BounceXYParams params);
void bounce_alpha(const NodePtr& obj, BounceAlphaParams params);
void shake(const NodePtr& obj, ShakeParams params);

// The wobble that add_shake_effect installs on a node.
struct ShakeState {
  double angle = 10, time_min = 500, time_max = 500;
  std::optional<int> loops;
  double orig_angle = 0;
  int step = 1;
  double orig_xReference = 0.5, orig_yReference = 0.5;
  double xReference_offset = 0, yReference_offset = 0;
  Callback callback;  // callers replace it between runs
  double time = 0;
  std::optional<int> loop_cnt;
};
struct ShakeEffect {
  std::string shake_effect_name = "shake";
  ShakeState shake_params;
};

// Stores the wobble on the node; starts nothing.
void add_shake_effect(const NodePtr& obj, const ShakeParams& params);
// The wobble installed on the node, or null.
ShakeEffect* shake_effect(const NodePtr& obj);
void start_shake(const NodePtr& obj);
void stop_shake(const NodePtr& obj, bool keep = false);

}  // namespace ui_effects
