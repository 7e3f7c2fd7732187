#pragma once
// The HUD's cross-promotion button: one promoted app's icon at a time, the
// next after that creative's display time; a tap opens the slider at it.
#include <optional>
#include <string>
#include <vector>

#include "game/promotions/lib_crosspromo_icon.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_crosspromo_icon {

class Button : public lib_object::DisplayObject {
 public:
  bool enabled = true;
  float icon_scale = 1;
  std::optional<int> icon_id;  // the icon on show (1-based)
  bool icons_loaded = false, reload_on_icon_change = false, can_be_visible = false;

  void create();
  bool touch(const platform::display::TouchEvent& e, const NodePtr& icon);
  void load_icons();
  void change_crosspromo_icon();
  void show(bool dont_bounce);
  void show_crosspromo_icon(const Json& event);
  void remote_config_event();
  void enable(bool flag) { enabled = flag; }
  // Hidden, its icons gone and its cycle stopped.
  void clear_icons();

 private:
  friend ButtonPtr new_crosspromo_button(const ButtonParams& params);
  std::vector<platform::input::ListenerId> listeners_;
  std::optional<std::int64_t> finger_;
  void bounce_in();
  void on_destroyed();
};

}  // namespace lib_crosspromo_icon
