#pragma once
// The push button in the Android look: a flat grey rounded button with its
// label (a text node named "label") in `font_size` points, darker while
// pressed. It behaves as every push button does.
#include <string>

#include "platform/widget/push_button.hpp"

namespace platform::widget {

PushButtonPtr new_android_button(display::Node* parent, const std::string& label, float w, float h, float font_size = 12);

}  // namespace platform::widget
