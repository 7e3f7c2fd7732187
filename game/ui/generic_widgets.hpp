#pragma once
// Small controls the HUD, its dialogs and other screens share: the count
// badge (x2), the three-piece text box that stretches to its text and icon,
// the nine-piece box that frames a dialog, and the on/off switch. Each is
// built from a style of the interface tables (def_id) or from image
// definitions the caller gives.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {

using StyleImages = std::map<std::string, StyleImage>;

class CircleCount : public lib_object::DisplayObject {
 public:
  std::string prefix = "x";
  bool skip_prefix = false;
  std::shared_ptr<platform::bmfont::BitmapText> text;
  // The node's property setter by key (transitions, definitions) stays
  // visible beside the badge's own set_number.
  using lib_object::DisplayObject::set_number;
  // 0..99 behind the prefix; a missing number shows 0.
  void set_number(std::optional<double> n);
};
struct CircleCountParams {
  std::optional<double> number;
  std::string prefix = "x";
  bool skip_prefix = false;
};
std::shared_ptr<CircleCount> new_circle_count(const CircleCountParams& params = {});

// What a text box shows as its text or icon.
struct TextLook {
  std::string text;
  std::optional<std::string> font_name;
  std::optional<float> font_size;
  std::optional<std::array<float, 3>> font_color;  // 0..255 channels
  float offset_x = 0;
};
struct IconLook {
  StyleImage image;
  float offset_x = 0, spacing = 0;
};

struct TextBoxParams {
  std::string def_id;                        // a bar style of ui_bars_def
  std::optional<StyleImages> images;         // or the pieces themselves
  std::optional<TextLook> text;
  std::string text_id;                       // a text preset: "friend", "games", "settings"
  std::optional<IconLook> icon;
  std::string icon_id;                       // an icon of ui_box_icons_def
  std::optional<float> width;                // the whole box; else it hugs its content
  std::optional<std::string> font_name;
  std::optional<float> font_size;
  std::optional<std::array<float, 3>> font_color;
  bool hide_left = false;
};

class UiTextBox : public lib_object::DisplayObject {
 public:
  TextBoxParams params;
  NodePtr box;
  std::shared_ptr<platform::bmfont::BitmapText> text;
  NodePtr icon;
  float text_offset_x = 0, icon_offset_x = 0;
  std::optional<float> icon_spacing;
  float middle_width = 0;
  bool is_activated = false;
  std::optional<float> anchor_x_, anchor_y_;

  // A preset name, a look, or nothing (the box's own text / text_id).
  void set_text(const std::optional<TextLook>& look, bool keep_layout = false);
  void set_text(const std::string& preset, bool keep_layout = false);
  void set_icon(const std::optional<IconLook>& look, bool keep_layout = false);
  void set_icon(const std::string& preset, bool keep_layout = false);
  void reposition();
  void set_anchor(std::optional<float> anchor_x = std::nullopt, std::optional<float> anchor_y = std::nullopt);
  void activate(bool on);
};
std::shared_ptr<UiTextBox> new_ui_text_box(const TextBoxParams& params);

struct BgBoxParams {
  std::string def_id;  // "round", "round_no_edge", "video"
  std::optional<StyleImages> images;
  std::optional<float> width, height;  // default: the visible screen
};
class UiBgBox : public lib_object::DisplayObject {
 public:
  BgBoxParams params;
  NodePtr box;
  float box_width = 0, box_height = 0;
  bool is_activated = false;
  void reposition();
  void set_anchor(std::optional<float> anchor_x = std::nullopt, std::optional<float> anchor_y = std::nullopt);
  void activate(bool on);
};
std::shared_ptr<UiBgBox> new_ui_bg_box(const BgBoxParams& params);

class UiSwitch;
struct SwitchParams {
  std::optional<int> def_id = 1;  // a set of ui_switches_def
  std::optional<StyleImages> images;
  // False: a switch that is on cannot be tapped off.
  bool toggle = true;
  std::function<void(const platform::display::TouchEvent& event, UiSwitch& target)> callback;
};
class UiSwitch : public lib_object::DisplayObject {
 public:
  SwitchParams params;
  NodePtr box;
  bool is_selected = false, is_activated = false, is_enabled = true;
  void set_selected(bool on);
  void enable(bool on);
  void activate(bool on);
  void set_anchor(std::optional<float> anchor_x = std::nullopt, std::optional<float> anchor_y = std::nullopt);
  bool touch(const platform::display::TouchEvent& event);
  bool locked() const { return is_selected && !params.toggle; }

 private:
  bool focused_ = false;
};
std::shared_ptr<UiSwitch> new_ui_switch(SwitchParams params);

}  // namespace home_lib_interface
