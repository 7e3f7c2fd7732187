#pragma once
// What the list, the screen and the button of lib_crosspromo_v3 share.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/lib_crosspromo_v3.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/net/net.hpp"

namespace lib_crosspromo_v3::detail {

struct State {
  Json data;  // null until a list is stored in this run
  Json current = Json::array();
  std::weak_ptr<Screen> obj;
  platform::anim::TimerHandle check_timer;
  std::weak_ptr<Screen> check_screen;
  int check_count = 0, refreshes = 0;
  bool skip_icons = false, cleaned = false, initialized = false;
  platform::input::ListenerId system_listener = 0;
  std::optional<Layout> layout;
  float safe_inset = 0;
  platform::net::Handle list_request = 0;
  crosspromo_menu::IconChain chain;
};

State& state();
void debug(const std::string& message);
// "cross_v3/<name>", a picture of the screen and the button.
std::string image(const std::string& name);
// Writes the games list whole, keeps it as `data` and goes on with the icon
// chain (or, after the button's background load, clears its skip-icons flag).
void store_list(const Json& list);
// init() when the module has not run it yet.
void ensure_init();

}  // namespace lib_crosspromo_v3::detail

namespace lib_crosspromo_v3 {
// A list screen held in crosspromo_obj() (the button's).
ScreenPtr open_for_button();
}  // namespace lib_crosspromo_v3
