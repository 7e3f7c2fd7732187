#pragma once
// The developer's slide-out panel: a framed side panel hanging off the right
// screen edge, a small handle with a fish drawn in text on its left (tap it,
// or drag it, to slide the panel in and out), and a scroll view inside that
// holds a grid of buttons or rows. The debug menu, the ad panel, the icon
// panel and the game-state browser are each one of these in its own colours.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/scroll_view.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace cf_slide_panel {

namespace display = platform::display;
using display::Color;

// Channels 0-255 (alpha 255 when left out) as a colour.
Color rgb(double r, double g, double b, double a = 255);

struct Palette {
  Color bg, stroke, logo, handle;
};

// A shape that takes every touch landing on it and does nothing with it.
void swallow_touches(display::Node& n);

// Keeps the node above every scene: raised again just after each scene is
// shown, so that screens built with a new scene do not cover it.
void keep_in_front(const display::NodePtr& node);
// Forgets those nodes (tests).
void reset_front();

// A rounded button with a centred bold label in a panel's colours: pressed,
// fill and outline swap. A release inside runs `on_release`; a drag that
// leaves the button is handed to `hand_over` (the scroll view under it).
class Button : public display::Node {
 public:
  Button(float w, float h, float radius, float text_size, const Palette& colors);
  std::shared_ptr<display::RoundedRect> shape;
  std::shared_ptr<display::Text> text;
  std::function<void(Button&)> on_release;
  std::function<bool(const display::TouchEvent&)> hand_over;
  void set_label(const std::string& label);
  std::string label() const { return text ? text->text() : ""; }
  void set_pressed(bool pressed);
  bool pressed() const { return pressed_; }
  // A label wider than this is scaled down evenly to fit (0: never).
  float fit_width = 0;

 private:
  Palette colors_;
  bool pressed_ = false, focused_ = false;
  bool touch(const display::TouchEvent& e);
};
using ButtonPtr = std::shared_ptr<Button>;

struct Entry {
  std::string name;
  std::string label;
  std::string kind = "button";  // or "break"
  std::function<void(Button& pressed)> callback;
};

// Where each button of a list goes in the scroll view: its left side and
// top, three to a row, a break ending the row it is in.
struct Slot {
  std::size_t entry;  // index into the list
  float x, y;
};
std::vector<Slot> layout(const std::vector<Entry>& entries);

// What a released handle drag of d points (start x minus end x) does.
enum class HandleRelease { Open, Close, Toggle, Back };
HandleRelease handle_release(float d);

struct Options {
  std::string name;             // node names: name + "_panel", "_frame", "_handle", "_logo", "_scroll", "_button_" + entry
  Palette colors;
  std::optional<float> width;   // the frame's width; none: the visible screen's less 40
  float handle_y = 0;           // the handle group's rest place below the panel's middle
  bool handle_rises = false;    // open, the handle group goes up to the frame's top
  double points_per_ms = 0.75;  // slide speed
  float logo_x = -7.5f;         // the fish's place in the handle group
  float top_padding = 0, bottom_padding = 0;
  float scroll_less = 40;       // the scroll view is the frame's width less this
  // The panel's debug printer: a button without a callback prints its label with it when released.
  std::function<void(const std::string&)> debug;
};

class Panel {
 public:
  explicit Panel(Options options);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  Options options;
  display::NodePtr root, frame, handle_group, handle, logo;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  std::map<std::string, ButtonPtr> buttons;  // by entry name
  bool shown = false;

  float width() const { return frame_w_; }
  float frame_height() const { return frame_h_; }
  float open_x() const;
  float closed_x() const;
  // Open or closed, at once or sliding with a bounce; brings the panel to the front.
  void show(bool shown, bool instant = false);
  // Buttons 100 by 14 for the list, laid out three to a row.
  void add_buttons(const std::vector<Entry>& entries);
  ButtonPtr button(const std::string& entry) const;
  // The handle and its fish shown or hidden; a hidden handle still answers.
  void set_handle_visible(bool on);
  bool handle_visible() const;
  // At the vertical centre, in front of everything.
  void raise();

 private:
  float frame_w_ = 0, frame_h_ = 0;
  platform::anim::TransitionHandle slide_, handle_slide_;
  float grab_dx_ = 0;
  bool focus_ = false;
  bool handle_touch(const display::TouchEvent& e);
};
using PanelPtr = std::shared_ptr<Panel>;

}  // namespace cf_slide_panel
