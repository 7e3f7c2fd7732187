#pragma once
// The birthday promotion as the clothes shop meets it: whether it runs, its
// info button and the check that may show its popup. The promotion itself
// (its popup, show counts and delays) is not built here: the button opens
// a plain labelled card and the check shows nothing.
#include <memory>

#include "platform/display/node.hpp"

namespace promotions::promo_birthday {

// The setting promo_params.birthday_enabled (false when absent).
bool is_enabled();

struct ButtonParams {
  float x = 0, y = 0;
  platform::display::NodePtr group;
};
// An info button at that place in `group`; null without a group.
platform::display::NodePtr get_promo_button(const ButtonParams& params);

// Would show the popup when its show count and its delay allow.
void check_show_promo(bool check_session = true);

}  // namespace promotions::promo_birthday
