#pragma once
// Buttons of the on-screen display: a translucent backing (the shadow), a
// thin frame and an optional label in one of the eight styles. A press
// shrinks the button and darkens its backing; a release inside springs it
// back. Touches never reach what lies below.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/_tmp/osd/lib_osd_settings.hpp"
#include "game/display/lib_object.hpp"

namespace lib_osd_buttons {

namespace display = platform::display;
using lib_osd_styles::Color;

// The layer `key` made when `o` was built: looked up, never made again.
inline display::NodePtr made_layer(const lib_object::DisplayObject& o, const std::string& key) {
  if (!o.layers) return nullptr;
  auto it = o.layers->find(key);
  return it == o.layers->end() ? nullptr : it->second;
}

// Centres the object's group "content", when it has one, on the object's origin.
void centre_content(lib_object::DisplayObject& o);

// A rounded rectangle whose fill colour transitions can drive ("fill.r", "fill.g", "fill.b", "fill.a").
class ShadowRect : public display::RoundedRect {
 public:
  ShadowRect(float w, float h, float radius) : RoundedRect(w, h, radius) {}
  Color color() const { return fill.color; }
  std::optional<double> get_number(std::string_view key) const override;
  bool set_number(std::string_view key, double value) override;
};
std::shared_ptr<ShadowRect> new_shadow(display::Node* parent, float w, float h, float radius, Color c);
// Runs the named transition of `owner` that takes the shadow's colour to `to`.
void tween_color(lib_object::DisplayObject& owner, const std::shared_ptr<ShadowRect>& shadow, Color to, double ms,
                 const std::string& easing);

// What every object of the display is made with: its place, name, group
// and style, and the hooks of its maker's touches.
struct ObjectOptions {
  float x = 0, y = 0;
  std::string idx;
  display::Node* group = nullptr;
  std::optional<int> style_id;  // none: one of the eight at random
  std::function<void(const display::TouchEvent&)> on_began, on_ended;
};

struct ButtonOptions : ObjectOptions {
  bool inverted = false;
  float width = 10, height = 5;
  std::optional<std::string> label;
};

class OsdButton : public lib_object::DisplayObject {
 public:
  ButtonOptions options;
  const lib_osd_styles::Style* style = nullptr;
  std::string idx;
  float w = 10, h = 5;
  bool zoomed = false, in_bounds = false, isFocus = false;
  std::optional<Color> bg_fill;
  std::shared_ptr<ShadowRect> shadow;
  std::shared_ptr<display::RoundedRect> frame;
  std::shared_ptr<display::Text> label;
  std::function<void()> ext_on_destroy;

  void set_label(const std::string& text);
  void fix_frame_size(std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt);
  void zoom(bool on, std::function<void()> callback = {}, float scale = 0.9f);
  bool touch(const display::TouchEvent& e);
};
using OsdButtonPtr = std::shared_ptr<OsdButton>;

OsdButtonPtr new_osd_button(ButtonOptions options);

// The label size of buttons (the platform's default text size).
inline constexpr float kLabelSize = 10;

// A platform stand-in: the modules are namespaces here, so there is no handle of the entry module to keep or forget.
struct InitOptions {
  bool debug_mode = false;
};
void init(const InitOptions& options = {});
void destroy();
bool initialized();

}  // namespace lib_osd_buttons
