#pragma once
// A two-faced on/off button that flips when a touch begins on it and tells
// its owner. The faces are the group's first two children (on, then off).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.hpp"

namespace toggle {

class Toggle;
using ToggleCallback = std::function<void(Toggle&)>;

struct Params {
  std::string on, off;  // image files
  std::optional<float> onWidth, onHeight, offWidth, offHeight;
  std::optional<std::string> onText, offText;
  std::string font;
  float textSize = 14;
  std::optional<std::array<float, 3>> textColorOn, textColorOff;  // 0..1 channels
  std::string referencePoint = "Center";  // TopLeft, TopCenter, ..., BottomRight
  nlohmann::json state;                   // on unless false or "false"
  ToggleCallback callback;
};

class Toggle : public platform::display::Node {
 public:
  Toggle() : Node(Kind::Group) {}
  bool state = true;
  ToggleCallback callback;
  bool touch(const platform::display::TouchEvent& event);
  // No argument means on; `fire` true calls the callback.
  void setState(const nlohmann::json& state = nullptr, bool fire = false);
  // Touch handling stays on only for exactly true.
  void setEnabled(const nlohmann::json& flag);
  platform::display::NodePtr onFace() const;
  platform::display::NodePtr offFace() const;
  // What receives the touches: the hit area of a text face, else the toggle.
  platform::display::NodePtr touch_target() const;

 private:
  friend std::shared_ptr<Toggle> create(const std::optional<Params>& params);
  bool enabled_ = true;
  platform::display::NodePtr on_, off_, hit_;
  void show_state();
};

// The toggle's `new` (a C++ keyword, hence the name). Without parameters the
// error "You must supply parameters to make a new Toggle" goes to the error
// listener, like every error the toolkit raises, and no toggle is made (null).
// The toggle starts on top of the stage root.
std::shared_ptr<Toggle> create(const std::optional<Params>& params);

}  // namespace toggle

namespace touch_module {

// One ripple at (x, y): a filled circle and two rings that grow and fade, on
// top of the stage. Defaults: the content centre, size 30, a pink.
void start(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt, float size = 30,
           std::array<float, 3> colour = {1, 0.5098039215686274f, 1});

}  // namespace touch_module
