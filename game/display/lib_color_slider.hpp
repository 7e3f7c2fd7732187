#pragma once
// The colour slider: a rainbow track with a knob. Moving the knob gives the
// owner a fraction from 0 to 1 along the track, which get_rgb() turns into a
// colour of the style's colour table. Styles: "default", "eyelashes_table"
// and "fur_machine"; the slider is laid out along its own x axis.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace lib_color_slider {

using Json = nlohmann::json;

struct Style {
  Json slider;  // track entries, drawn in order
  Json button;  // the knob
  std::string mask_image;
  Json mask_params;  // offset_y, rotation
  std::string colors_def;
  double min_pos = 0, max_pos = 0;
  std::optional<Json> touch;  // width, height, x, y
};
// The style of that name; an unknown name gives "default".
const Style& style(const std::string& name);

class ColorSlider;
using Callback = std::function<void(ColorSlider& slider, double value, double position)>;

struct SliderOptions {
  bool max_move = false;  // at most 3 points a touch event
  std::function<bool()> check_blocked;
};

class ColorSlider : public lib_object::DisplayObject {
 public:
  bool enabled = false;
  bool max_move = false;
  Json hue_colors;  // the colour table
  const Style* style_ = nullptr;
  Callback callback;
  std::function<bool()> check_blocked;

  void enable(bool flag) { enabled = flag; }
  void update_size(std::optional<double> position = std::nullopt, bool silent = false, bool free = false);
  // The table's record for a value and its index from 1.
  std::pair<Json, int> get_rgb(double value) const;
  void set_hue_offset(std::optional<double> offset = std::nullopt);
  // Developer aid: the track's screen colours every 0.5 points, written as
  // the style's colour table (the documents folder when the resource folder
  // cannot be written). The list, empty when the screen cannot be read.
  Json sample_colors();

 private:
  friend std::shared_ptr<ColorSlider> new_slider(Callback, const std::string&, SliderOptions);
  bool focused_ = false;
  bool on_touch(const platform::display::TouchEvent& e);
};
using SliderPtr = std::shared_ptr<ColorSlider>;

SliderPtr new_slider(Callback callback, const std::string& style_name = "default", SliderOptions options = {});

}  // namespace lib_color_slider
