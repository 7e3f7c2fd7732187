#pragma once
// The simulated ad network's module state, shared by its adapters, its
// takeover mode and its fake ad windows (inside game/_tmp only).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/anim/timers.hpp"

namespace simulated_ads::detail {

struct Network {
  bool is_simulator = false;         // fixed when the module is installed
  bool allow_simulated_ads = false;  // is_simulator and `debug`
  std::vector<std::string> keep_libraries{"mirtal"};
  bool loaded = false;  // takeover mode
  // The readiness flags, one per ad kind, shared by every simulated network.
  std::map<std::string, bool> ready{{"rewarded_video", false}, {"interstitial", false}, {"interstitial_video", false}};
  // The ad library's own entry points while takeover mode holds them.
  std::function<lib_ads_v2::Answer(const std::optional<std::string>&, bool)> lib_ads_is_video_ready;
  std::function<void(const std::optional<std::string>&)> lib_ads_show_video;
  std::vector<platform::anim::TimerHandle> timers;  // pending preloads
};
Network& net();
void reset_network();
void reset_windows();

void debug(const std::string& message);
// A whole number in [low, high] from the game's random source.
using kit::random_int;
// A random colour, each channel in 0..1.
platform::display::Color random_color(float alpha = 1);

}  // namespace simulated_ads::detail
