#pragma once
// The town's popups in the HUD's single popup slot, on the HUD's dialog
// frame: the box bouncing in with a title, a few lines and named buttons,
// the exit cross, over a dim that swallows touches. The back key closes them
// like every popup of the slot; without a HUD they sit on the stage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {
class FrameDialog;
}

namespace home_zorarerar {

struct PopupButton {
  std::string name, label;
  std::function<void()> on_press;
  float x = 0, y = 0, width = 90, height = 30;
};

struct PopupLook {
  std::string name = "popup";
  std::string title;
  std::vector<std::string> lines;
  std::vector<PopupButton> buttons;
  float width = 280, height = 190;
  // A touch that begins and ends on the dim closes the popup.
  bool close_on_dim = true;
  std::function<void()> on_close;  // the exit cross or the dim
};

// Closes the popup that is open and opens this one. Its content goes into
// the frame's front layer, centred on the box.
std::shared_ptr<home_lib_interface::FrameDialog> show_popup(const PopupLook& look);
// Puts a built dialog into the HUD's popup slot (on the stage without a HUD)
// in place of the open one.
void place_popup(const std::shared_ptr<home_lib_interface::FrameDialog>& dialog);
// The open popup of the slot, or null.
std::shared_ptr<lib_object::DisplayObject> current_popup();
void destroy_popup();

// A labelled button in `parent` that runs `on_press` when a touch that began
// on it ends on it.
lib_object::NodePtr new_label_button(lib_object::Node* parent, const PopupButton& b);

}  // namespace home_zorarerar
