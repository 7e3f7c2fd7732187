#pragma once
// The one frame every HUD dialog is built on: the dim image, the box at the
// content centre that bounces in, title and separator, the exit button at the
// box's top-right corner, the reward shine, the touch lock and the touch
// rules, and the palette and font sizes as one style table. A dialog fills
// the frame and answers its own control types through `action`.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ui/hud_dialog.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {

class MainInterface;
class PriceTag;
class UiBgBox;
class ToggleButton;

// Colours as 0..255 channels; font sizes in points.
struct DialogStyle {
  std::array<float, 3> color_teal{54, 143, 153};
  std::array<float, 3> color_brown{85, 31, 31};
  // Mended: the highlight orange is dark enough to read on the boxes' white and cream (255, 181, 0 is 1.7:1 there).
  std::array<float, 3> color_amber{210, 100, 0};
  std::array<float, 3> color_yellow{255, 230, 0};
  float font_title = 16, font_text = 13.5f, font_small = 10, font_amount = 20, font_clock = 12, font_tiny = 9,
        font_entry = 15, font_label = 11;
};
const DialogStyle& dialog_style();
void tint_rgb(platform::display::Node& node, const std::array<float, 3>& rgb255, float alpha = 1);

// A language entry: its text (the key itself, with a debug line, when the
// language has none), its own size and whether it is a format pattern.
struct LangText {
  std::string text;
  std::optional<float> size;
  bool is_formated = false;
  bool found = false;
};
LangText lang_text(const std::string& key, std::optional<int> index = std::nullopt);
// The entry's text with `values`: filled into its pattern when it is one,
// else appended with spaces.
std::string lang_format(const std::string& key, const nlohmann::json& values);

// The text broken into lines at spaces so that no line passes `max_width`
// points in the language's font at `size` (a word longer than that keeps its
// own line). Existing line breaks stay.
std::string wrap_text(const std::string& text, float size, float max_width);

struct FrameOptions {
  std::optional<float> width, height;  // the box; none: no box
  bool offer_style = false;            // layers.dialog, locked_rect, bg_overlay; exit 4 points in
  // Names that a dialog mixes (empty: by the style).
  std::string front_key, dim_key, box_key;
  bool fade_dim = true;                // dim image 0.1 -> 0.5 in 150 ms
  bool dim = true;
  float front_dx = 0, front_dy = 0;    // front layer off the content centre
  std::optional<float> shine_side;     // the reward shine behind the box
  std::string slot = "popup_dialog";   // the main interface slot it lives in
};

class FrameDialog : public HudDialog {
 public:
  FrameOptions options;
  bool is_touch = false;  // the lock
  MainInterface* hud = nullptr;
  // Types other than "exit" and "bg", on "ended" while unlocked. The dialog
  // sets is_touch itself before a press effect.
  std::function<void(const platform::display::TouchEvent& event, const platform::display::NodePtr& target, const std::string& type)>
      action;
  // Every phase of a touch (before the frame's rule), for dialogs that follow
  // began and moved; true swallows the touch.
  std::function<bool(const platform::display::TouchEvent& event, const platform::display::NodePtr& target)> raw_touch;
  // Sets raw_touch so that a release acts only on what its touch began on (a
  // finger put on the box and lifted over the dim closes nothing); a target
  // for which `own_release` answers true acts on every release of its own.
  void act_where_touch_began(std::function<bool(const platform::display::NodePtr& target)> own_release = nullptr);
  // The close of "exit" and "bg" (default: the slot's close, without on_close).
  std::function<void()> on_exit;
  // Dialogs with states (watch-video, offers): switches to the named state.
  std::function<void(const std::string& state)> change_state;

  platform::display::NodePtr back() const;
  platform::display::NodePtr front() const;
  std::shared_ptr<UiBgBox> box() const;
  platform::display::NodePtr dim() const;
  std::string front_key() const;
  std::string dim_key() const;
  std::string box_key() const;
  float box_width() const;
  float box_height() const;

  // Elements of the frame, each under its usual item key.
  std::shared_ptr<platform::bmfont::BitmapText> add_title(const std::string& key, float y,
                                                          std::optional<float> size = std::nullopt);
  // A bitmap text in the language's font, centred at (x, y) of `parent`.
  std::shared_ptr<platform::bmfont::BitmapText> add_text(platform::display::Node* parent, const std::string& text,
                                                         float x, float y, float size,
                                                         const std::array<float, 3>& colour,
                                                         const std::string& key = "");
  platform::display::NodePtr add_separator(float width, float y, const std::string& key = "line");
  std::shared_ptr<ToggleButton> add_exit_button(float size = 27);
  // A toggle button of the front layer whose touches reach the frame's rule.
  std::shared_ptr<ToggleButton> add_button(const std::string& key, const std::string& type, const std::string& image,
                                           const std::string& image_touch, float w, float h, float x, float y,
                                           platform::display::Node* parent = nullptr);
  // The big diamonds tag "price_tag" of the front layer, its left edge at the
  // centre, at `y`: a tap on it is the dialog's "buy".
  std::shared_ptr<PriceTag> add_price_tag(int price, float y);
  // The opening: lock, dim fade, bounce-in, unlock (then `then`).
  void open(bool animate, std::function<void()> then = {});
  // The frame's touch rule.
  bool touch(const platform::display::TouchEvent& event);
  // Closes the dialog the way its slot is closed (destroy_popup without the
  // flag for the popup slot).
  void close();
};
using FrameDialogPtr = std::shared_ptr<FrameDialog>;

// Builds an empty frame: layers back and front, dim image, box; into `into`
// when given (a dialog with methods of its own), else into a new object.
FrameDialogPtr new_frame_dialog(const FrameOptions& options, MainInterface* hud, FrameDialogPtr into = nullptr);

// The close of a dialog that a HUD keeps in one of its slots: the HUD hands
// it in when it is built, and it answers false for a dialog no HUD holds
// (that one destroys itself).
using SlotClose = std::function<bool(FrameDialog& dialog)>;
SlotClose& slot_close();

}  // namespace home_lib_interface
