#pragma once
// Two drawing aids for laying out screens: a translucent red box over an
// object's bounds, and a horizontal ruler dragged up and down the screen
// that shows its own y.
#include <memory>
#include <optional>

#include "game/display/lib_object.hpp"

namespace lib_debug_helper {

namespace display = platform::display;

// Draws a box exactly over the object's content bounds: inside its parent
// (in the parent's coordinates) with `in_parent`, else at the top level. The
// caller owns the box. Null without an object.
std::shared_ptr<display::Quad> display_bounds(const display::NodePtr& object, bool in_parent = false);

struct RulerOptions {
  std::optional<display::Color> color, color_info, color_shadow;
  std::optional<float> x, y;
};

class Ruler : public lib_object::DisplayObject {
 public:
  std::shared_ptr<display::Text> info, info_s;
  display::NodePtr info_group;
  // The label's text and place from the ruler's y.
  void update();
  bool touch(const display::TouchEvent& e);

 private:
  bool focus_ = false;
};
using RulerPtr = std::shared_ptr<Ruler>;

// Built at once at x, y (default the screen centre), on top of the display.
RulerPtr new_ruller(const RulerOptions& options = {});

}  // namespace lib_debug_helper
