// The simulated ad network: its shared readiness, its preloads, the
// simulated adapters with their fake banner, and takeover mode.
#include <algorithm>

#include "game/_tmp/simulated_ads.hpp"
#include "game/_tmp/simulated_ads_state.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/math/geometry.hpp"

namespace simulated_ads {

namespace detail {

Network& net() {
  static Network n;
  return n;
}

// Puts the library's own entry points back before the state is replaced, since the saved copies
// live in that state. Pending preloads are cancelled first for the same reason: their handles go
// with it.
void reset_network() {
  for (auto& t : net().timers) t.cancel();
  if (auto* lib = lib_ads_v2::get(); lib && net().loaded) {
    if (net().lib_ads_is_video_ready) lib->is_video_ready_fn = net().lib_ads_is_video_ready;
    if (net().lib_ads_show_video) lib->show_video_fn = net().lib_ads_show_video;
    lib->entry_points_taken = false;
  }
  net() = Network{};
}

void debug(const std::string& message) { platform::log::debug("SIMULATED_ADS", message); }

// Each call takes three draws from the game's shared random source, so adding or removing one
// shifts the draws that follow it; alpha is passed through.
platform::display::Color random_color(float alpha) {
  // One draw per statement: the channels come out in the same order on every compiler.
  const auto r = static_cast<float>(platform::math::random01(globals().random));
  const auto g = static_cast<float>(platform::math::random01(globals().random));
  const auto b = static_cast<float>(platform::math::random01(globals().random));
  return {r, g, b, alpha};
}

}  // namespace detail

namespace {

using detail::debug;
using detail::net;

constexpr double kPreloadMs = 2000;
constexpr double kBannerFrontMs = 100;
constexpr float kBannerWidth = 320, kBannerHeight = 50;

// The keys of the readiness map are the list of kinds. Writing or reading it with [] under a new
// name adds that name and makes it known from then on.
bool known_kind(const std::string& kind) { return net().ready.count(kind) > 0; }

// The status log, in the simulator only.
void simulator_status(const std::string& provider, const std::string& action) {
  if (net().is_simulator) lib_ads_utils::log({{"category", "ads_" + provider}, {"action", action}});
}

// Nine interstitials in ten fill.
bool fill_draw() { return detail::random_int(1, 100) <= 90; }

// Works without a banner too, and can be repeated. The timer is cancelled with the banner, so
// nothing is left to raise it.
void destroy_banner_of(SimulatedAdapter& a) {
  a.front_timer.cancel();
  if (a.banner_obj) a.banner_obj->remove_self();
  a.banner_obj.reset();
}

// Brings the banner to the front after a short delay. A new call replaces the pending timer, so
// each adapter has at most one, and the banner is checked again when it fires because it may have
// been destroyed meanwhile.
void front_later(const std::shared_ptr<SimulatedAdapter>& a) {
  std::weak_ptr<SimulatedAdapter> weak = a;
  a->front_timer.cancel();
  a->front_timer = platform::anim::timers().perform_with_delay(kBannerFrontMs, [weak](platform::anim::TimerEvent&) {
    if (auto self = weak.lock(); self && self->banner_obj) self->banner_obj->to_front();
  });
}

// 320 x 50 at the top of the visible screen, in no scene.
platform::display::NodePtr new_banner() {
  const auto& m = platform::display::stage().metrics();
  // A negative origin means the screen reaches past the content area: with a content width of 320
  // and an origin of -20 the visible width is 360, and the banner's centre lands at -20 + 180 =
  // 160.
  const float visible_w = m.contentWidth - 2 * m.screenOriginX;
  auto banner = platform::display::new_rect(nullptr, m.screenOriginX + visible_w / 2, m.screenOriginY + kBannerHeight / 2,
                                            kBannerWidth, kBannerHeight);
  banner->name = "fake_ad_banner";
  banner->fill = platform::display::Paint::solid(detail::random_color(0.5f));
  banner->strokeWidth = 1;
  banner->strokeColor = {0.25f, 0.25f, 0.25f, 1};
  return banner;
}

}  // namespace

// Builds an adapter whose operations work on the readiness flags shared by all providers; only the
// banner and its timer are its own. Parameters that are no object count as empty, and a missing,
// empty or non-string provider becomes "SimulatedAds".
std::shared_ptr<SimulatedAdapter> new_simulated_adapter(const Json& params) {
  auto a = std::make_shared<SimulatedAdapter>();
  a->data = params.is_object() ? params : Json::object();
  const Json* p = params.is_object() && params.contains("provider") ? &params["provider"] : nullptr;
  a->provider = p && p->is_string() && !p->get<std::string>().empty() ? p->get<std::string>() : "SimulatedAds";
  a->network = a->provider;
  // The operations belong to the adapter, so they may reach it plainly; timers
  // hold it weakly.
  SimulatedAdapter* self = a.get();
  // A shared_ptr captured in the adapter's own operations would form a cycle, and the adapter
  // would never be freed.
  std::weak_ptr<SimulatedAdapter> weak = a;
  const std::string provider = a->provider;
  a->init = [provider](const Json&) {
    debug("init [" + provider + "]");
    simulator_status(provider, "init");
  };
  a->load_interstitial = [provider](const Json&) {
    // The outcome is drawn when the load starts and reported two seconds later: a draw of 90
    // fills, 91 does not.
    const bool fill = fill_draw();
    debug("load_interstitial [" + provider + "]: " + (fill ? "fill" : "no fill"));
    preload("interstitial", fill, std::nullopt, {{"provider", provider}});
  };
  a->show_interstitial = [provider](const Json&) {
    debug("show_interstitial [" + provider + "]");
    // Opening the window raises the displayed event and clears the kind's readiness, so only the
    // status log is left to do here.
    show_simulated_ad("interstitial", provider);
    simulator_status(provider, "interstitial_displayed");
  };
  // Not tied to the provider: a load through one simulated network makes the others ready as well.
  a->is_interstitial_ready = [](const Json&) { return net().ready["interstitial"]; };
  a->load_video = [provider](const Json&) {
    debug("load_video [" + provider + "]");
    // Always fills, unlike the plain interstitial. The kind has its own readiness flag but reports
    // through the interstitial event.
    preload("interstitial_video", true, std::nullopt, {{"provider", provider}});
  };
  a->show_video = [provider](const Json&) {
    debug("show_video [" + provider + "]");
    show_simulated_ad("interstitial_video", provider);
    simulator_status(provider, "interstitial_displayed");
  };
  a->load_rewarded_video = [provider](const Json&) {
    debug("load_rewarded_video [" + provider + "]");
    preload("rewarded_video", true, std::nullopt, {{"provider", provider}});
  };
  a->show_rewarded_video = [provider](const Json&) {
    debug("show_rewarded_video [" + provider + "]");
    show_simulated_ad("rewarded_video", provider);
    simulator_status(provider, "rewarded_displayed");
  };
  a->is_rewarded_video_ready = [](const Json&) { return net().ready["rewarded_video"]; };
  a->load_banner = [self, weak, provider](const Json&) {
    debug("load_banner [" + provider + "]");
    // A load while a banner exists makes no second one and raises no event; it only brings the
    // present one to the front again.
    if (!self->banner_obj) {
      self->banner_obj = new_banner();
      lib_ads_adapter::raise_unit_event("banner_event", provider, "show", true);
    }
    if (auto me = weak.lock()) front_later(me);
  };
  a->show_banner = [self, weak, provider](const Json&) {
    debug("show_banner [" + provider + "]");
    if (!self->banner_obj) return;
    self->banner_obj->isVisible = true;
    if (auto me = weak.lock()) front_later(me);
  };
  // Hiding removes the banner instead of making it invisible. A later show_banner finds nothing to
  // show, and the next load_banner makes a new banner and raises "show" again.
  a->hide_banner = [self, provider](const Json&) {
    debug("hide_banner [" + provider + "]");
    destroy_banner_of(*self);
  };
  a->destroy_banner = [self, provider](const Json&) {
    debug("destroy_banner [" + provider + "]");
    destroy_banner_of(*self);
  };
  return a;
}

lib_ads_adapter::AdapterPtr get_lib_ads_simulated_plugin(const Json& params) {
  const Json* p = params.is_object() && params.contains("provider") ? &params["provider"] : nullptr;
  const std::string name = p && p->is_string() ? p->get<std::string>() : "";
  const auto& keep = net().keep_libraries;
  if (!name.empty() && std::find(keep.begin(), keep.end(), name) != keep.end()) {
    if (lib_ads_adapter::has_registered(name)) return lib_ads_adapter::make_adapter(name);
    // Mended: a kept network without its module would be left with no adapter at all.
    debug("no adapter module for " + name + ": a simulated one plays it");
  }
  return new_simulated_adapter(params);
}

// Only starts a timer, so the flag keeps its old value until the delay has passed. An unknown kind
// gets a debug line and no event.
void preload(const std::string& kind, bool success, std::optional<double> delay_ms, const Json& extra) {
  if (!known_kind(kind)) {
    debug("preload of an unknown ad kind: " + kind);
    return;
  }
  auto& timers = net().timers;
  // Handles that have run are dropped here; the others must stay listed, as reset_network()
  // cancels through them.
  timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t.is_expired(); }), timers.end());
  // Copied because the caller's extra may be gone by the time the timer fires.
  const Json fields = extra.is_object() ? extra : Json::object();
  timers.push_back(platform::anim::timers().perform_with_delay(
      delay_ms.value_or(kPreloadMs), [kind, success, fields](platform::anim::TimerEvent&) {
        // Set before the event goes out, so a listener that asks for readiness at once gets the
        // new answer.
        net().ready[kind] = success;
        Json e = fields;
        // Written after the copy, so fields of the same names in extra can't override them.
        e["action"] = "preload";
        e["success"] = success;
        auto& bus = platform::input::bus();
        if (kind == "rewarded_video") {
          bus.dispatch("rewarded_video_event", e);
          bus.dispatch("video_event", e);
        } else {
          bus.dispatch("interstitial_event", e);
        }
      }));
}

// Looks up without inserting, so an unknown kind answers false and stays unknown.
bool is_ready(const std::string& kind) {
  auto it = net().ready.find(kind);
  return it != net().ready.end() && it->second;
}

bool simulated_ads_loaded() { return net().loaded; }

// Swaps the library's video entry points for the simulated ones, or back. It returns false only
// when debug is off; success and the other refusals both give nullopt, so ask
// simulated_ads_loaded() for the outcome.
std::optional<bool> load_simulated_ads(bool force, bool load) {
  if (!settings::flag("debug")) {
    platform::log::notice("SIMULATED_ADS", "SIMULATED ADS NOT ALLOWED IN PRODUCTION MODE");
    return false;
  }
  // force lifts the simulator condition only; the debug check above still holds.
  if (!net().allow_simulated_ads && !force) {
    debug("SIMULATED ADS DISABLED");
    return std::nullopt;
  }
  auto* lib = startup_globals().lib_ads ? lib_ads_v2::get() : nullptr;
  if (!lib) {
    debug("lib_ads not found");
    return std::nullopt;
  }
  detail::Network& n = net();
  if (load) {
    // Without this check a second load would save the simulated functions over the library's own,
    // and unloading could no longer bring those back.
    if (n.loaded) {
      debug("simulated ads already loaded");
      return std::nullopt;
    }
    // Takeover starts with nothing ready, whatever was loaded before; the preload below makes the
    // first video ready two seconds later.
    n.ready["rewarded_video"] = false;
    n.ready["interstitial"] = false;
    n.lib_ads_is_video_ready = lib->is_video_ready_fn;
    // Ignores its arguments and reads the flag at each call, so it follows preloads and shows as
    // they happen.
    lib->is_video_ready_fn = [](const std::optional<std::string>&, bool) {
      return lib_ads_v2::Answer{net().ready["rewarded_video"], std::nullopt};
    };
    n.lib_ads_show_video = lib->show_video_fn;
    lib->show_video_fn = [](const std::optional<std::string>&) { show_simulated_ad("rewarded_video"); };
    lib->entry_points_taken = true;
    // Starts the first video only; while takeover is on, each rewarded window that finishes
    // preloads the next.
    preload("rewarded_video", true);
    n.loaded = true;
    debug("simulated ads loaded");
    return std::nullopt;
  }
  if (!n.loaded) {
    debug("simulated ads not loaded");
    return std::nullopt;
  }
  if (n.lib_ads_is_video_ready) lib->is_video_ready_fn = std::move(n.lib_ads_is_video_ready);
  if (n.lib_ads_show_video) lib->show_video_fn = std::move(n.lib_ads_show_video);
  // A moved-from std::function is left in an unspecified state, so both are emptied explicitly.
  n.lib_ads_is_video_ready = nullptr;
  n.lib_ads_show_video = nullptr;
  lib->entry_points_taken = false;
  n.loaded = false;
  debug("simulated ads unloaded");
  return std::nullopt;
}

}  // namespace simulated_ads
