// The wall light switch: shows its state, plays its sound and tells its
// room, which decides what the light does.
#include "game/audio/sounds.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;

// Both pictures are built up front and switch_on only flips their visibility; the lit one shows
// until the first call. The listener holds the switch weakly, because a strong pointer kept by its
// own listener would never let it go.
std::shared_ptr<LightSwitch> new_light_switch(LightSwitchParams p) {
  auto s = std::make_shared<LightSwitch>();
  s->name = "light_switch";
  for (const char* state : {"on", "off"}) {
    auto img = pd::new_image(s.get(), std::string("images/home/light_switch_") + state + ".png", 26, 26);
    img->isVisible = std::string(state) == "on";
    (*s->items)[state] = img;
  }
  s->x = p.x;
  s->y = p.y;
  if (p.group) p.group->insert(s);
  p.group = nullptr;
  s->callback = std::move(p.callback);
  std::weak_ptr<LightSwitch> weak = s;
  s->add_touch_listener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    if (!self || !self->enabled) return false;
    if (e.phase == "began") {
      // An unset state counts as off, so the first tap switches on.
      self->switch_on(!self->switched_on.value_or(false), false);
      if (auto* m = sounds::manager()) m->play_sound("light_switch");
    }
    return true;
  });
  return s;
}

void LightSwitch::switch_on(bool on, bool silent) {
  // For on = false the "off" key gives false == false and shows.
  for (auto& [key, img] : *items) img->isVisible = (key == "on") == on;
  // Stored before the callback, so the room reads the new state there.
  switched_on = on;
  if (callback) callback(silent);
}

}  // namespace home_lib_inventory
