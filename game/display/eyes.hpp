#pragma once
// Following eyes: a pupil over an eye white that looks towards the player's
// finger or towards a moving object, and a pair of them that can blink. An
// eye is a plain group with its own destroy(), which removes its global
// listeners; a display object's destroy_item calls it for an eye item, any
// other owner must call it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/transitions.hpp"
#include "platform/display/node.hpp"

namespace eyes {

using platform::display::NodePtr;

struct EyeOptions {
  float center_x = 0, center_y = 0;
  std::string white_image;
  float white_width = 50, white_height = 50;
  std::optional<float> white_size;  // a white circle when there is no white image
  float stroke = 2;
  std::string black_image;
  float black_width = 25, black_height = 25;
  float black_size = 25;
  float follow_distance = 20;
  NodePtr target, touch_target;
  bool force_target_mode = false;
};

class Eye : public platform::display::Node {
 public:
  explicit Eye(const EyeOptions& options);
  ~Eye() override;

  NodePtr white, black;
  std::weak_ptr<Node> target, touch_target;
  bool force_target_mode = false;
  std::optional<float> touch_x, touch_y;
  platform::anim::TransitionHandle transition;
  float center_x = 0, center_y = 0, follow_distance = 20;

  void updateEye();
  void center_eye();
  // "target" (with or without an object) or "touch"; anything else listens to nothing.
  void swap_target(const std::string& mode, NodePtr object = nullptr);
  void destroy();

 private:
  friend std::shared_ptr<Eye> new_eye(const EyeOptions& options);
  std::uint64_t frame_listener_ = 0, global_touch_ = 0, target_touch_ = 0;
  std::weak_ptr<Node> touch_owner_;  // the node that carries target_touch_
  void listen(bool frames);  // the per-frame event, else touches
  void stop_listening();
  void on_touch(const std::string& phase, float x, float y);
  void on_frame();
};
using EyePtr = std::shared_ptr<Eye>;

EyePtr new_eye(const EyeOptions& options = {});

// A pair: options as for an eye, per side with "left_"/"right_" before the
// name, falling through to the shared name, then to the defaults.
class EyePair : public platform::display::Node {
 public:
  EyePtr left_eye, right_eye;
  platform::anim::TransitionHandle blink_transition, transition;
  // Closes and opens both eyes (175 ms); the callback runs while they are shut.
  void blink(std::function<void()> callback = {});
  void destroy();
};
using EyePairPtr = std::shared_ptr<EyePair>;

EyePairPtr new_eyes(const nlohmann::json& options = nlohmann::json::object(), NodePtr target = nullptr,
                    NodePtr touch_target = nullptr);

}  // namespace eyes
