#pragma once
// The privacy tab of the start-up dialogs and the settings screen, and the
// one way the game leaves for a web page.
#include <memory>
#include <string>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

class PrivacyButton : public lib_object::DisplayObject {
 public:
  bool is_activated = false;
  // Upside down, for hanging under a dialog box.
  void flip();
  void activate(bool pressed);
  bool touch(const platform::display::TouchEvent& e);

 private:
  bool focused_ = false;
};
using PrivacyButtonPtr = std::shared_ptr<PrivacyButton>;

// Centred on the screen's bottom edge, in its normal look.
PrivacyButtonPtr new_privacy_button();

// Opens a page in the browser once the parental gate is passed: https only
// (anything else is refused with a line, false); every exit of the game to
// the web goes through here.
bool leave_app(const std::string& url);

}  // namespace home_lib_interface
