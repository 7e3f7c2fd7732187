#pragma once
// The versus games' popups share their touch rule: a press released inside
// a button disables the popup and hands the press to the game's one button
// handler, which re-enables or destroys the popup. This file holds that rule,
// the settings record and its file, the horizontal slider and the setup
// panel (players and difficulty before every match).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace versus {

using Json = nlohmann::json;
using platform::display::NodePtr;

// A press the game's handler receives: the button's name, the settings
// copied at the press (setup panel only), and the button for its bounce
// (none for the scene's own back-key and suspend requests).
struct Press {
  std::string name;
  Json settings;
  NodePtr button;
  bool no_bounce = false;
};
using Handler = std::function<void(const Press&)>;

// A popup whose buttons follow the shared touch rule.
class Popup : public lib_object::DisplayObject {
 public:
  bool enabled = false;
  Handler callback;
  // The settings that a press carries (the setup panel's), else null.
  virtual Json press_settings() const { return nullptr; }
  // A press the popup handles itself (true) instead of handing it on.
  virtual bool own_press(const Press& press) { (void)press; return false; }
  // A named image button (normal and pressed faces) wired to the rule.
  NodePtr add_button(platform::display::Node* parent, const std::string& name, const std::string& image,
                     const std::string& pressed_image, float w, float h, float x, float y,
                     const std::string& press_name = "");
  // The dimming image over the whole screen that swallows every touch.
  NodePtr add_dim(platform::display::Node* parent);
  // A nine-slice box of the HUD ("round" the frame, "round_no_edge" an inner
  // box) centred on its origin.
  NodePtr add_box(platform::display::Node* parent, const std::string& def_id, float w, float h,
                  const std::string& name);
};

// {mode "single" | "multi", difficulty 1..3}. Anything else in a read
// record falls back to the defaults field by field, with a debug line.
struct Settings {
  std::string mode = "single";
  int difficulty = 2;
  Json to_json() const { return {{"mode", mode}, {"difficulty", difficulty}}; }
};
Settings settings_from(const Json& value, const std::string& file);
// Reads the file of the documents folder; a missing file is written with
// the defaults at once. A file that does not decode, or decodes to another
// form, reads as the defaults and is kept aside before it is replaced.
Settings load_settings(const std::string& file);
bool save_settings(const std::string& file, const Settings& settings);

// The slider's level for a released value: < 25 easy, > 75 hard, else normal.
int level_for_value(double value);
double value_for_level(int level);

// A horizontal slider from 0 to 100, 170 wide, skinned from the slider sheet
// (left end, middle, right end, fill, handle). The listener hears began,
// moved and ended with the value; `silent` marks the tap on the track.
class Slider : public lib_object::DisplayObject {
 public:
  double value = 50;
  float width = 170;
  bool enabled = true;
  std::function<void(const std::string& phase, double value, bool silent)> listener;
  void set_value(double v);
  void enable(bool on);
  NodePtr handle, fill, track;
  bool on_touch(const platform::display::TouchEvent& e);
  double value_at(float content_x) const;
};
std::shared_ptr<Slider> new_slider(platform::display::Node* parent, float x, float y);

struct PanelParams {
  Json settings;  // the record to show (defaults when missing)
  float x = 240, y = 160;
  platform::display::Node* group = nullptr;
  Handler callback;
  // The copies' differences: whether the slider stays enabled in two-player
  // mode, and who hears a chosen mode at once.
  bool slider_in_multi = false;
  std::function<void(const std::string& mode)> on_mode;
};

class SetupPanel : public Popup {
 public:
  Settings settings;
  PanelParams params;
  std::shared_ptr<Slider> slider;
  NodePtr difficulty_box;
  void set_mode(const std::string& mode);
  void set_difficulty(int level);
  void update();
  Json press_settings() const override { return settings.to_json(); }
  void slider_event(const std::string& phase, double value, bool silent);
};
std::shared_ptr<SetupPanel> new_setup_panel(PanelParams params);

}  // namespace versus
