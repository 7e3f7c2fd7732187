/*
 * Owns the single Layer and its delayed start. The first load() creates it, arms the timer and
 * lets the display host ask whether a banner is shown; when the timer fires, init() announces on
 * the event bus that ads are disabled. reset() destroys the layer, so pointers from get() and
 * references from load() end there.
 */
#include "game/lib_ads/lib_ads_v2.hpp"

#include <memory>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_v2 {
namespace {

constexpr double kStartDelayMs = 1000;
std::unique_ptr<Layer> g_layer;

}  // namespace

void Layer::autoinit(bool on, std::optional<double> delay) {
  // Cancelling first leaves at most one pending start; autoinit(false) only disarms.
  start_timer.cancel();
  if (!on) return;
  start_timer = platform::anim::timers().perform_with_delay(delay.value_or(kStartDelayMs),
                                                            [](platform::anim::TimerEvent&) {
                                                              // Looks the layer up when the timer fires instead of
                                                              // capturing `this`, so a destroyed layer is not
                                                              // touched.
                                                              if (g_layer) g_layer->init();
                                                            });
}

void Layer::init() {
  start_timer.cancel();
  // is_simulator may be unset, so it is tested before the call. The simulator reason wins even
  // when ads are also switched off.
  std::string info = globals().is_simulator && globals().is_simulator() ? "is_simulator"
                     : !settings::flag("showAds")                        ? "ads_disabled"
                                                                         : "no_provider_mode";
  // Set before the dispatch, so listeners already see a started layer.
  initialized = true;
  platform::log::debug("LIB_ADS_V2", "init: ads_disabled (" + info + ")");
  platform::input::bus().dispatch("lib_ads_v2_event", {{"phase", "init"}, {"result", "ads_disabled"}, {"info", info}});
}

// Only the stand-in's switch enables a unit, and only the rewarded video.
bool Layer::ad_unit_enabled(std::string_view kind) const { return kind == "video" && lib_ads::state().video_unit; }

void Layer::set_min_time_between_ads(double seconds) {
  // Zero and negative values keep the previous interval.
  if (seconds > 0) min_time_between_ads = seconds;
}

Layer& load() {
  if (!g_layer) {
    g_layer = std::make_unique<Layer>();
    g_layer->autoinit(true);
    display_host::host().banner_shown = [] { return g_layer && g_layer->is_banner_shown; };
  }
  return *g_layer;
}

Layer* get() { return g_layer.get(); }

void reset() {
  if (g_layer) g_layer->start_timer.cancel();
  g_layer.reset();
  display_host::host().banner_shown = nullptr;
}

}  // namespace lib_ads_v2
