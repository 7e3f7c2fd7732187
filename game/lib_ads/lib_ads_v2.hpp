#pragma once
// The ad mediation layer. No ad network exists on this platform: its start
// raises "lib_ads_v2_event" {phase "init", result "ads_disabled", info
// "is_simulator" | "ads_disabled" | "no_provider_mode"}; no unit is enabled
// but the rewarded video when the ads stand-in's "video_unit" switch is on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/anim/timers.hpp"

namespace lib_ads_v2 {

using Json = nlohmann::json;

struct Layer {
  bool is_banner_shown = false;
  bool initialized = false;
  double min_time_between_ads = 0;  // seconds; 0: the settings' value
  // Members that other ad modules attach.
  std::function<bool(const std::string& position)> check_xp_backfill_only;
  std::function<std::optional<double>()> get_time_between_ads_override;
  std::function<bool()> show_exit_shop_ad;

  // Cancels a scheduled start; with `on` schedules init() after `delay` ms.
  void autoinit(bool on, std::optional<double> delay = std::nullopt);
  void init();
  bool ad_unit_enabled(std::string_view kind) const;
  void set_min_time_between_ads(double seconds);

  platform::anim::TimerHandle start_timer;
};

// Loads the module (it schedules its own start 1000 ms later) and returns it.
Layer& load();
// The loaded layer, or nullptr.
Layer* get();
void reset();

}  // namespace lib_ads_v2
