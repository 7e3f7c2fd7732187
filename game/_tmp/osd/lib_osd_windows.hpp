#pragma once
// Windows of the on-screen display: framed panels that the developer drags,
// enlarges by holding, pins (pinnable windows, held 1 s), flings (slideable
// windows), double-taps away or closes with an optional button. Every window
// is kept inside the visible screen and registered with the window manager.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/_tmp/osd/lib_osd_buttons.hpp"

namespace lib_osd_windows {

namespace display = platform::display;
using lib_osd_styles::Color;

struct WindowOptions : lib_osd_buttons::ObjectOptions {
  bool pinnable = false, slideable = false, has_menu = false;
  bool tap_close = false;  // a double tap closes it even with a menu
  std::string close_label = "Remove me";
  float menu_offset_y = 0;
  bool no_size = false;
  float width = 100, height = 50;
};

// How long a touch is held before the window grows, and before it pins.
inline constexpr double kHoldMs = 150, kPinMs = 1000;
// A fling: at most this long from the last restart of the measure, and longer than this.
inline constexpr double kFlingMs = 250;
inline constexpr float kFlingPoints = 5;
inline constexpr double kFrameRate = 60;

struct Placement {
  bool clamped = false;
  bool fixed_x = false, fixed_y = false;
  float x = 0, y = 0;  // in the parent's coordinates
};

// The pure placement rule, in screen coordinates: (x, y) of a window half
// w2 wide and h2 high kept inside [left, right] x [top, bottom], a window
// wider than the screen by `overhang` allowed to move that much further.
Placement clamp_point(float x, float y, float w2, float h2, float overhang, float left, float right, float top,
                      float bottom);

class OsdWindow : public lib_object::DisplayObject {
 public:
  WindowOptions options;
  int style_id = 1;
  const lib_osd_styles::Style* style = nullptr;
  std::string idx, _window_idx;
  bool pinnable = false, slideable = false, has_menu = false;
  bool isFocus = false, moved = false, pinned = false, zoomed = false;
  float xStart = 0, yStart = 0;
  std::optional<Color> bg_fill;
  std::optional<float> c_h;
  bool can_be_swipe = false;
  double start_time = 0;
  float start_x = 0, start_y = 0, prev_angle = 0, speed_x = 0, speed_y = 0;
  std::shared_ptr<lib_osd_buttons::ShadowRect> shadow;
  std::shared_ptr<display::RoundedRect> frame;
  lib_osd_buttons::OsdButtonPtr button_close;

  // Hooks of the window's maker.
  std::function<void()> close;  // instead of destruction when closed
  std::function<void()> ext_on_destroy;
  std::function<void(const std::string& phase)> on_slide;

  void create();
  void fix_frame_size(std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt);
  Placement fix_coords(bool test_only = false, std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt);
  void show_menu(bool flag);
  void pin_timer(bool flag);
  void zoom(bool on, float scale = 1.5f);
  bool touch(const display::TouchEvent& e);
  bool tap(const display::TouchEvent& e);
  void slide();
  // Ends a glide where it is, without its "ended" hook.
  void stop_slide();
  void on_swipe(double duration, float distance, float angle);
  bool is_anchored();
  void internal_close(bool immediate = false);

 private:
  std::uint64_t frame_listener_ = 0;
  void fling_measure(const display::TouchEvent& e);
  friend std::shared_ptr<OsdWindow> new_osd_window(WindowOptions, bool, std::shared_ptr<OsdWindow>);
};
using OsdWindowPtr = std::shared_ptr<OsdWindow>;

// Null (and "not initialized") while the module is not initialised. A
// window kind of its own (the memory monitor, the popups) passes its object
// as `instance` to be registered and built like every window.
OsdWindowPtr new_osd_window(WindowOptions options, bool unmanaged = false, OsdWindowPtr instance = nullptr);

// Degrees 0..360 from (x0, y0) to (x1, y1): 0 to the right, clockwise on screen.
float angle_between(float x0, float y0, float x1, float y1);

void init(const lib_osd_buttons::InitOptions& options = {});
// Closes every managed window at once, then drops the manager.
void destroy();
bool initialized();
const std::map<std::string, std::weak_ptr<OsdWindow>>& window_manager();
int window_id();
void reset();

}  // namespace lib_osd_windows
