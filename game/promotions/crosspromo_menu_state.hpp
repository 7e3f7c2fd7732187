#pragma once
// What the data side, the grid and the scene of crosspromo_menu share.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/net/net.hpp"

namespace crosspromo_menu::detail {

struct GridIcon {
  NodePtr icon, badge, badge_active;
  std::size_t index = 0;
  std::string app_name;
  bool is_activated = false;
};

struct State {
  // Data side.
  Json data;  // null until a list was saved in this run
  Json current = Json::array();
  std::optional<std::string> scheme;
  int check_counter = 0;
  platform::anim::TimerHandle check_timer;
  int refreshes = 0;
  std::optional<std::vector<std::string>> installed;
  platform::net::Handle list_request = 0;
  IconChain chain;
  bool first_opening_done = false;

  // Grid.
  NodePtr group;
  GridParams params;
  float start_x = 0, start_y = 0, col_x = 0, row_y = 0;
  lib_object::ObjectPtr dots;
  std::vector<GridIcon> icons;
  bool built_from_cache = false;
  bool tap_lock = false;
  platform::input::ListenerId system_listener = 0;
};

State& state();
void debug(const std::string& message);
// Builds the grid from the icon cache, or from "cross/" after the fallback.
void build_grid(bool from_resources);
// Removes the icons and badges (the grid group stays).
void clear_icons();
void remove_dots();
// The press bounce of an icon and of the home button (80, 100 and 80 ms to
// 0.9, 1.05 and 1), then `done`.
void bounce(const NodePtr& node, std::function<void()> done);
// The first opening of a grid in a run: old icons leave the cache, and the
// icons an older layout kept in the documents folder go there.
void first_opening_cleanup();

}  // namespace crosspromo_menu::detail
