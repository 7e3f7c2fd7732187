// The ad state file, the serving gate, the adapter starts one second apart,
// the black loading cover, the display watch, the banner border and the
// audio-session fix.
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_v2 {
namespace {

constexpr const char* kDataFile = "lib_ads_data.json";
// With the life below, this sets the cover's timeline: a touch at 300 ms is swallowed without
// effect, one at 700 ms closes the cover, and at 2000 ms a timer closes it if nothing else has.
constexpr double kCoverCloseAfterMs = 500;
constexpr double kCoverLifeMs = 2000;
constexpr double kProviderStepMs = 1000;

}  // namespace

// When the file does not exist the function returns early and `data` keeps whatever it already
// holds. Only a file that exists but does not parse to an object resets `data` to an empty one.
void Layer::load_data_file() {
  if (!utils::fileExists(kDataFile)) return;
  auto t = utils::loadTable(kDataFile);
  if (t && t->is_object()) {
    data = *t;
  } else {
    debug("ad state file unreadable or not an object: starting from an empty state");
    data = Json::object();
  }
  debug("data file loaded");
}

// Writes the whole table each time. A non-object `data` becomes an empty object first, so the file
// always gets the shape that load_data_file accepts.
void Layer::save_data_file() {
  if (!data.is_object()) data = Json::object();
  utils::saveTable(data, kDataFile);
}

// Without a category the key goes to the top level, beside the category records themselves, so a
// plain key named like a category replaces that whole record. For example, key "n", value 3 and
// category "video" give {"video": {"n": 3}}. Each successful call rewrites the file, so many sets
// in a row mean as many writes.
void Layer::set_data(const std::string& key, Json value, const std::optional<std::string>& category) {
  if (!data.is_object()) {
    debug("set_data: missing data table");
    return;
  }
  if (category) {
    // Mended: a category that holds no record is made a fresh one, where storing a key into it would throw.
    if (!data.contains(*category) || !data[*category].is_object()) {
      debug("create category: " + *category);
      data[*category] = Json::object();
    }
    data[*category][key] = std::move(value);
  } else {
    data[key] = std::move(value);
  }
  save_data_file();
}

// Null stands for no table, no such category and no such key alike, so a stored null cannot be
// told from an absent value. The caller gets a copy; changes to it reach neither `data` nor the
// file.
Json Layer::get_data(const std::string& key, const std::optional<std::string>& category) const {
  if (!data.is_object()) {
    debug("get_data: missing data table");
    return nullptr;
  }
  const Json* from = &data;
  if (category) {
    auto it = data.find(*category);
    if (it == data.end() || !it->is_object()) {
      debug("no data for category: " + *category);
      return nullptr;
    }
    from = &*it;
  }
  auto it = from->find(key);
  return it == from->end() ? Json() : *it;
}

Answer Layer::check_can_serve(const std::string& kind) {
  if (!initialized) {
    // Even when init() runs here, this call still answers "not_initialized"; the caller has to ask
    // again later to benefit from it.
    if (auto_reinit_mode.value_or(false)) init();
    return {false, "not_initialized"};
  }
  // `show_rewarded` lifts the showAds switch for "video" alone: with showAds off, "video" goes on
  // to the readiness check below while "interstitial" is refused as "ads_disabled".
  if (!settings::flag("showAds") && !(show_rewarded && kind == "video")) return {false, "ads_disabled"};
  if (can_serve_ads) {
    auto it = can_serve_ads->find(kind);
    if (it != can_serve_ads->end() && it->second) return {true, std::nullopt};
  }
  return {false, "not_ready"};
}

// Returns the delay of the last start scheduled, the number scheduled and the step. Three eligible
// providers start at 0, 1000 and 2000 ms and give {2000, 3, 1000}; none gives {0, 0, 1000}, so the
// count, not the delay, tells whether anything will start.
std::tuple<double, int, double> Layer::init_providers() {
  // Starts still pending from an earlier call are dropped and scheduled afresh below, otherwise a
  // provider could be started twice.
  cancel_provider_init_timers();
  double delay = 0;
  int scheduled = 0;
  for (auto& [name, rec] : providers_data) {
    if (rec.initialized) {
      debug("provider already initialized: " + name);
      continue;
    }
    // A skipped provider takes no time slot, and its record stays uninitialized, so a later call
    // considers it again.
    if (!rec.lib || rec.init_params.is_null() || !rec.lib->init) {
      debug("provider initialization failed: " + name);
      continue;
    }
    delay = kProviderStepMs * scheduled;
    ++scheduled;
    // The callback owns this copy and looks up the layer and the record again when it fires, as
    // either may have gone during the delay.
    const std::string network = name;
    provider_init_timers[network] = platform::anim::timers().perform_with_delay(
        delay, [network](platform::anim::TimerEvent&) {
          Layer* lib = get();
          if (!lib) return;
          lib->provider_init_timers.erase(network);
          auto it = lib->providers_data.find(network);
          if (it == lib->providers_data.end() || !it->second.lib || !it->second.lib->init) return;
          it->second.lib->init(it->second.init_params);
          // Set as soon as init returns, without waiting for any answer from the network;
          // is_provider_ready relies on this flag.
          it->second.initialized = true;
        });
  }
  return {delay, scheduled, kProviderStepMs};
}

void Layer::cancel_provider_init_timers() {
  for (auto& [name, t] : provider_init_timers) t.cancel();
  provider_init_timers.clear();
}

bool Layer::is_provider_ready(const std::string& network) const {
  auto it = providers_data.find(network);
  return it != providers_data.end() && it->second.lib && it->second.initialized;
}

// With the setting off and no `force`, the call returns before the teardown too, so hiding a cover
// that was forced on also needs `force`. Showing while a cover is up replaces it and restarts its
// timers.
void Layer::show_ad_loading_screen(bool show, bool force) {
  if (!settings::flag("show_ad_loading_screen") && !force) {
    debug("ad_loading_screen disabled");
    return;
  }
  if (ad_loading_screen) {
    debug("destroy ad loading screen");
    // The member is emptied before the removal, so code that runs during it already sees no cover.
    auto old = ad_loading_screen;
    ad_loading_screen.reset();
    old->remove_self();
  }
  // Timers and listeners belong to one cover and go with it; a leftover would close the next cover
  // too early.
  cover_add_touch_.cancel();
  cover_auto_close_.cancel();
  platform::input::bus().remove(cover_close_listener_);
  platform::input::bus().remove(cover_rv_listener_);
  cover_close_listener_ = cover_rv_listener_ = 0;
  if (!show) return;
  namespace display = platform::display;
  const auto& m = display::stage().metrics();
  auto cover = display::new_group(nullptr);
  cover->name = "ad_loading_screen";
  auto rect = display::new_rect(cover.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                                m.actualContentHeight);
  rect->name = "ad_loading_screen_rect";
  rect->tint = {0, 0, 0, 1};
  cover_can_close_ = false;
  // Touch, timer and both events share this closer. The first to fire removes the cover and the
  // others then find nothing to do. It passes `force` so that the cover still goes if the setting
  // was switched off meanwhile.
  auto destroy = [] {
    Layer* lib = get();
    if (!lib || !lib->ad_loading_screen) return;
    lib->show_ad_loading_screen(false, true);
  };
  // Returns true in every phase, so touches are held back even while the cover cannot be closed
  // yet.
  rect->add_touch_listener([destroy](const display::TouchEvent& e) {
    Layer* lib = get();
    if (e.phase == "began" && lib && lib->cover_can_close_) destroy();
    return true;
  });
  // Taps go to their own listeners: the cover takes them too, so none reaches a button under it.
  rect->add_tap_listener([](const display::TouchEvent&) { return true; });
  ad_loading_screen = cover;
  cover_add_touch_ = platform::anim::timers().perform_with_delay(kCoverCloseAfterMs, [](platform::anim::TimerEvent&) {
    if (Layer* lib = get()) lib->cover_can_close_ = true;
  });
  cover_auto_close_ = platform::anim::timers().perform_with_delay(kCoverLifeMs, [destroy](platform::anim::TimerEvent&) { destroy(); });
  cover_close_listener_ = platform::input::bus().add("interstitialClose", [destroy](const Json&) {
    destroy();
    return false;
  });
  cover_rv_listener_ = platform::input::bus().add("rewarded_video_event", [destroy](const Json& e) {
    if (e.is_object() && e.value("action", Json()) == "playback_ended") destroy();
    return false;
  });
}

void Layer::set_fullscreen(bool on, const std::optional<std::string>& type) {
  fullscreen_adverisment_mode = on;
  fullscreen_adverisment_type = on ? type : std::nullopt;
  sync_game_state();
}

// Call it after set_fullscreen(true, ...), since it copies the current ad type. Switching it off
// cancels the timer but keeps a recorded miss for on_display_watch_displayed.
void Layer::set_display_watch(bool on, const std::string& info) {
  display_watch_.cancel();
  if (!on) return;
  missed_display_.reset();
  // Kept apart because set_fullscreen(false) clears the type on timeout, and a late display needs
  // it back.
  watched_type_ = fullscreen_adverisment_type;
  const std::string label = info;
  display_watch_ = platform::anim::timers().perform_with_delay(C.DISPLAY_WATCH_TIME, [label](platform::anim::TimerEvent&) {
    Layer* lib = get();
    if (!lib || !lib->fullscreen_adverisment_mode) return;
    lib->missed_display_ = std::make_pair(lib->watched_type_.value_or(""), label);
    lib->set_fullscreen(false);
    utils::logEvent("debug_ad_display_timeout", {{"name", label}});
    debug("WARNING: fullscreen ad not displayed in " + std::to_string(static_cast<int>(lib->C.DISPLAY_WATCH_TIME)) +
          " ms - reset fullscreen_adverisment_mode (" + label + ")");
  });
}

// If the watch expired for an "interstitial" and the ad then appears after all, fullscreen mode is
// restored with that type. When the mode is already on again, it is left as it is and only the
// miss is forgotten.
void Layer::on_display_watch_displayed() {
  display_watch_.cancel();
  if (missed_display_ && !fullscreen_adverisment_mode) {
    set_fullscreen(true, missed_display_->first);
    debug("WARNING: fullscreen ad displayed after the display watch reset (" + missed_display_->second + ")");
  }
  missed_display_.reset();
}

// Forgetting the miss keeps a later display report from turning fullscreen mode back on for an ad
// that has closed.
void Layer::on_display_watch_closed() {
  display_watch_.cancel();
  missed_display_.reset();
}

void Layer::show_banner_border(bool show, const Json* hook, bool destroy) {
  if (!banner_border_enabled || banners_disabled) return;
  namespace display = platform::display;
  if (show) {
    if (ad_unit_enabled("banner") && !keep_banner_hidden) {
      const auto& m = display::stage().metrics();
      // The picture is built once and reused, but its position is worked out on every show, so it
      // follows changed screen metrics and another hook's alignment.
      if (!banner_bg) {
        banner_bg = display::new_image(nullptr, "lib_ads/lib_ads_banner.png", 570, 60);
        banner_bg->name = "lib_ads_banner";
        banner_bg->anchorY = 0;
        banner_bg->add_touch_listener([](const display::TouchEvent&) { return true; });
        banner_bg->add_tap_listener([](const display::TouchEvent&) { return true; });
      }
      banner_bg->x = m.contentWidth / 2;
      const bool bottom = hook && hook->is_object() && hook->value("yAlign", Json()) == "bottom";
      // With a screen origin of -20, a height of 520 and an offset of 50, the border sits at 450
      // for the bottom and at 30 for the top.
      if (bottom) {
        banner_bg->rotation = 180;
        banner_bg->y = m.screenOriginY + m.actualContentHeight - static_cast<float>(C.BANNER_BORDER_OFFSET);
      } else {
        banner_bg->rotation = 0;
        banner_bg->y = m.screenOriginY + static_cast<float>(C.BANNER_BORDER_OFFSET);
      }
    } else if (keep_banner_hidden) {
      // Leaves before the visibility line at the end, so an existing border is not made visible.
      return;
    }
  } else if (destroy && banner_bg) {
    banner_bg->remove_self();
    banner_bg.reset();
  }
  if (banner_bg) banner_bg->isVisible = show;
}

bool Layer::audio_fix(std::optional<bool> force) {
  bool applies = false;
  if (force) applies = true;
  else if (const Json* s = settings::get("lib_ads_apply_audio_fix"); s && !s->is_null())
    applies = !s->is_boolean() || s->get<bool>();
  else applies = settings::text("targetPlatform") == "itunes" && PROVIDERS.count("ironsource");
  if (!applies) {
    debug("AUDIO_FIX: not applied");
    return false;
  }
  // A platform stand-in: the desktop audio has no session properties, so a fix that applies changes nothing here.
  debug("AUDIO_FIX: the platform audio has no session properties");
  return false;
}

// The copy goes one way, from the layer to the shared state. set_fullscreen calls it; a change to
// the other fields shows there only after the next sync. An empty string means no interstitial
// provider has been recorded.
void Layer::sync_game_state() {
  auto& s = lib_ads::state();
  s.fullscreen_adverisment_mode = fullscreen_adverisment_mode;
  s.last_video_hookname = last_video_hookname;
  s.last_video_shown_time = last_video_shown_time;
  auto it = road_map.find("interstitial");
  s.last_interstitial_provider_shown =
      it != road_map.end() && it->second.last_provider_shown ? *it->second.last_provider_shown : "";
}

void debug(const std::string& m) { platform::log::debug("LIB_ADS_V2", m); }

}  // namespace lib_ads_v2
