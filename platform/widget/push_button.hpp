#pragma once
// A push button with a normal and a pressed image. A touch that begins on it
// takes the finger's focus and shows the pressed image; moving off and back
// switches the look; a release inside the bounds (edges included) calls the
// release listener. Code can call the same listener with a plain record
// (press()), which is how a screen presses a button without a touch. While
// disabled the button lets touches through to what lies below.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace platform::widget {

using Json = nlohmann::json;

class PushButton : public display::Node {
 public:
  // `event` is {"target": record}; `node` is the button on a real touch and
  // null for a plain record.
  using Release = std::function<bool(const Json& event, const display::NodePtr& node)>;
  Release on_release;

  void set_enabled(bool on);
  bool enabled() const { return enabled_; }
  void set_pressed(bool pressed);
  bool pressed() const { return pressed_; }
  // The button's own target record: its fields, named by fields["name"]
  // when the owner gives one (the node keeps its own name), else the node's.
  Json target() const;
  // Calls the release listener with {"target": record}, no touch involved.
  bool press(const Json& record);
  bool touch(const display::TouchEvent& e);

 private:
  bool enabled_ = true, pressed_ = false, focused_ = false;
};
using PushButtonPtr = std::shared_ptr<PushButton>;

// Both images at w x h points centred on the button's origin.
PushButtonPtr new_push_button(display::Node* parent, const std::string& normal, const std::string& pressed, float w,
                              float h);

// The Android look: a flat grey rounded button with its label (a text node
// named "label") in `font_size` points, darker while pressed.
PushButtonPtr new_android_button(display::Node* parent, const std::string& label, float w, float h, float font_size = 12);

// The content bounds of `node` contain (x, y), edges included; true when the
// node draws nothing to measure.
bool is_within_bounds(const display::Node& node, float x, float y);

}  // namespace platform::widget
