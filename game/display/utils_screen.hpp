#pragma once
// The display helpers of the shared utility table: the image suffix, the
// safe-area offsets, the banner-aware y, thumbnail masks, width limits, the
// loading text, and the developer helpers (screenshot strip, memory figures,
// safe frame, coordinate display). Positions are content coordinates.
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "platform/display/node.hpp"

namespace utils {

// Suffix ("" below 1.75 device pixels per point, else "-hd"), size factor
// (1 or 0.5) and screen scale (device pixels per point, rounded to 10 decimals).
std::tuple<std::string, double, double> getSuffix();
// The same for a given screen scale (the stage keeps its scale in single
// precision, which cannot tell 1.7499999999 from 1.75).
std::tuple<std::string, double, double> getSuffix(double screen_scale);
double get_safe_offset(const std::string& orientation = "");
double get_left_safe_offset();
double get_right_safe_offset();
double get_safe_width();
double get_safe_origin();
double calcY(double y);
double calcYBottom(double y);

struct ThumbMaskOptions {
  std::optional<double> scale, scale_x, scale_y;
  double offset_x = 0, offset_y = 0;
};
void set_thumb_mask(const platform::display::NodePtr& node, const std::string& mask_base,
                    const ThumbMaskOptions& options = {});
void set_max_width(platform::display::Node* node, std::optional<double> limit);
// The native activity indicator (drawn by the platform over the game).
void loading_screen(bool on);
void show_loading(bool on);
platform::display::NodePtr loading_img();

// Developer helpers.
// A 480 x 320 unfilled rectangle with a blue outline, centred on the content.
platform::display::NodePtr safe_frame();
// "| MEM: ... - high: ... | TEX: ... - high: ... |", printed and returned.
std::string memUsage(const std::string& prefix = "");
// memUsage on every frame; `stop` true ends it.
void monitorMem(bool stop = false);
// A memory overlay at the top-left of the screen, updated every frame;
// `stop` true removes it.
platform::display::NodePtr displayMemUsage(bool stop = false);
// The developer tools' frame-rate display, set at start-up: the overlay
// carries the group it gives at (230, 2).
std::function<platform::display::NodePtr()>& frame_rate_display();
// A nearly invisible strip along the top; each touch on it saves a picture
// "shots_android_<n>.jpg" in the documents folder (1: the screen, 2: the
// current scene's view, 3: the whole stage).
platform::display::NodePtr screenshotButton(int mode = 1);
// With the setting `debug`: the node can be dragged and shows its coordinates.
bool show_coords(const platform::display::NodePtr& node);

}  // namespace utils
