#include "game/promotions/promo_popup_frame.hpp"

#include <string>

#include "game/core/startup_globals.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "platform/anim/transitions.hpp"

namespace promotions::popup_frame {

bool hold_screen(bool on, bool& started, bool& key_event_blocked_before) {
  if (on == started) return false;
  started = on;
  if (lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("special_popup", on ? "open" : "close");
  auto& g = startup_globals();
  // The back key is swallowed while the popup is open; what another layer
  // below had set comes back when it closes.
  if (on) {
    key_event_blocked_before = g.KEY_EVENT_BLOCKED_HANDELED;
    g.KEY_EVENT_BLOCKED_HANDELED = true;
  } else {
    g.KEY_EVENT_BLOCKED_HANDELED = key_event_blocked_before;
  }
  return true;
}

void grow_in(lib_object::DisplayObject& popup, float scale) {
  popup.cancel_transition(std::string("show"));
  if (!popup.layers) return;
  auto front = (*popup.layers)["front"];
  if (!front) return;
  front->xScale = front->yScale = scale / 2;
  platform::anim::TransitionParams p;
  p.time = 250;
  p.easing = "outSine";
  p.props = {{"xScale", scale}, {"yScale", scale}};
  popup.add_transition("show", front, std::move(p));
}

}  // namespace promotions::popup_frame
