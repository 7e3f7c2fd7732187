/*
 * Builds a slide-out panel of buttons whose presses change one shared State, then applies that
 * state to the running ad library. Timing and network buttons go through a delayed restart: one
 * timer gathers the presses, a second starts the library again, and a listener sets the last
 * timing once the library reports "init". Banner buttons skip the restart and call the test
 * adapter directly. init has to run before there is a panel, and reset drops the listeners and the
 * state together.
 */
#include "game/_tmp/cf_debug_ads.hpp"

#include <algorithm>

#include "game/_tmp/cf_debug_panels.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/device/device.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace cf_debug_ads {
namespace {

namespace sp = cf_slide_panel;
namespace anim = platform::anim;
namespace input = platform::input;
using sp::Button;
using sp::Entry;

// Silent unless the "debug" setting is on.
void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("CF_ADS", m);
}

void message(const std::string& text) {
  state().messages.push_back(text);
  cf_debug_panels::show_message(text);
}

const sp::Palette& cyan() {
  static const sp::Palette p{sp::rgb(0, 128, 128, 192), sp::rgb(0, 96, 96), sp::rgb(0, 96, 96),
                             sp::rgb(0, 255, 255, 128)};
  return p;
}

// Does nothing while no ad library is loaded.
void set_debug_params(const Json& params) {
  if (auto* layer = lib_ads_v2::get()) layer->set_debug_params(params);
}

// The restart: the ad library removed and started again 1 s later with the
// timings of the current choice.
void restart_now() {
  message("RESTARTING LIB_ADS");
  auto* layer = lib_ads_v2::get();
  if (!layer) {
    debug("lib_ads not loaded");
    return;
  }
  // The setting is copied by value before remove_ads and written back after it, so a change made
  // by the removal does not last. When it was absent it ends up as false.
  const Json* kept = settings::get("showAds");
  const Json show_ads = kept ? *kept : Json(false);
  layer->show_rewarded = false;
  layer->remove_ads();
  settings::set("showAds", show_ads);
  layer->show_rewarded = settings::flag("force_show_rewarded");
  // Only a library that is no longer initialised gets the delayed start.
  if (layer->initialized) return;
  layer->autoinit_timer.cancel();
  // The old start timer is cancelled first, so one start at most is pending on the layer. The
  // callback asks for the library again, since it may have gone during the second of waiting.
  layer->autoinit_timer = anim::timers().perform_with_delay(kAutoinitMs, [](anim::TimerEvent&) {
    auto* lib = lib_ads_v2::get();
    if (!lib) return;
    Json t = timings(state().set_short_timings);
    // This value is held back here and sent by the listener below, after "init".
    t.erase("min_time_between_ads");
    lib->set_debug_params(t);
    State& s = state();
    // A restart that never saw its "init" leaves its listener behind; removing it keeps a single
    // one waiting.
    if (s.init_listener) input::bus().remove(s.init_listener);
    // The library sets its own minimum while it starts: ours goes over it once it has.
    s.init_listener = input::bus().add("lib_ads_v2_event", [](const Json& e) {
      if (!e.is_object() || e.value("phase", "") != "init") return false;
      State& st = state();
      input::bus().remove(st.init_listener);
      st.init_listener = 0;
      // The choice is read again when the event comes, so this is 5 with short timings and 45
      // otherwise as of that moment.
      set_debug_params({{"min_time_between_ads", timings(st.set_short_timings)["min_time_between_ads"]}});
      return false;
    });
    // The handle is emptied before init, as its timer has already fired.
    lib->autoinit_timer = {};
    lib->init();
  });
}

// Network name -> on, for the build's store; nullopt without one.
std::optional<std::map<std::string, bool>> networks_def() {
  auto cfg = utils::loadTable("lib_ads/lib_ads_config.json", platform::fs::Folder::Resource);
  const std::string store = settings::text("targetPlatform");
  // A missing table, store or object gives nullopt, which the caller logs; a store with an empty
  // object gives an empty map instead.
  if (!cfg || !cfg->is_object() || !cfg->contains(store) || !(*cfg)[store].is_object()) return std::nullopt;
  std::map<std::string, bool> out;
  // Anything but a literal true counts as off.
  for (auto& [name, on] : (*cfg)[store].items()) out[name] = on.is_boolean() && on.get<bool>();
  return out;
}

void add_network_toggles(std::vector<Entry>& out) {
  auto def = networks_def();
  if (!def) {
    debug("networks_def failed");
    return;
  }
  State& s = state();
  for (auto& [network, on] : *def) {
    // Networks the build has off get no button and no entry in providers, so
    // check_provider_disabled reports them as disabled too.
    if (!on) continue;
    s.providers[network] = true;
    // The button's callback runs long after def is gone, so it keeps its own copy of the name.
    const std::string name = network;
    out.push_back({name, name + ": on", "button", [name](Button& b) {
                     bool& enabled = state().providers[name];
                     enabled = !enabled;
                     b.set_label(name + (enabled ? ": on" : ": off"));
                     message(name + (enabled ? " enabled" : " disabled"));
                     restart_ads();
                   }});
    out.push_back({"", "", "break", {}});
  }
  // From here on the library asks the panel's state, so a toggle needs no further call to reach
  // it.
  if (auto* layer = lib_ads_v2::get()) layer->check_provider_disabled = check_provider_disabled;
}

void show_banner(const std::string& size) {
  const Json p = banner_params(size);
  const std::string align = p["yAlign"];
  const std::string text = "show banner: " + (size.empty() ? std::string("SMART") : size) + " - " + align;
  message(text);
  debug(text);
  State& s = state();
  // In the simulator there is no adapter: the message still appears, but no banner is loaded.
  if (!s.admob) return;
  // The banner on show is taken down before the next is loaded. Either callback of the adapter may
  // be unset.
  if (s.admob->destroy_banner) s.admob->destroy_banner(p);
  if (s.admob->load_banner) s.admob->load_banner(p);
}

std::vector<Entry> build_entries() {
  std::vector<Entry> out;
  const Entry brk{"", "", "break", {}};
  out.push_back({"timings", "Short timings", "button", [](Button& b) {
                   State& s = state();
                   s.set_short_timings = !s.set_short_timings;
                   // The label names what the next press will do, not the current state: once
                   // short timings are on it reads "Default timings".
                   b.set_label(s.set_short_timings ? "Default timings" : "Short timings");
                   message(std::string("setting ") + (s.set_short_timings ? "short timings" : "default timings"));
                   restart_ads();
                 }});
  out.push_back(brk);
  out.push_back(brk);
  add_network_toggles(out);
  out.push_back(brk);
  out.push_back({"destroy_banner", "Destroy banner", "button", [](Button&) {
                   message("destroy banner");
                   debug("destroy banner");
                   State& s = state();
                   if (s.admob && s.admob->destroy_banner) s.admob->destroy_banner(banner_params(""));
                 }});
  out.push_back(brk);
  out.push_back({"banner_pos", "Banner pos: " + state().banner_pos, "button", [](Button& b) {
                   State& s = state();
                   // Takes effect with the next banner shown; one already up is not moved.
                   s.banner_pos = s.banner_pos == "bottom" ? "top" : "bottom";
                   b.set_label("Banner pos: " + s.banner_pos);
                   message("set banner pos: " + s.banner_pos);
                   debug("set banner pos: " + s.banner_pos);
                 }});
  const std::pair<const char*, const char*> sizes[] = {{"banner_smart", ""},
                                                       {"banner_banner", "BANNER"},
                                                       {"banner_full", "FULL_BANNER"},
                                                       {"banner_lderbrd", "LEADERBOARD"},
                                                       {"banner_custom", "CUSTOM"}};
  // Matched to sizes by index, so both lists must keep the same order and length.
  const char* labels[] = {"Banner - smart", "Banner - banner", "Banner - full", "Banner - lderbrd", "Banner - custom"};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    out.push_back(brk);
    const std::string size = sizes[i].second;
    out.push_back({sizes[i].first, labels[i], "button", [size](Button&) { show_banner(size); }});
  }
  return out;
}

}  // namespace

State& state() {
  static State s;
  return s;
}

Json timings(bool short_timings) {
  // A numeric setting replaces the default of 7 for the scene counter, but only with default
  // timings; short timings use 0.
  const Json* counter = settings::get("change_scene_max_counter");
  return {{"interstitial_preload_after_time", short_timings ? 2 : 17},
          {"video_preload_after_time", short_timings ? 3 : 20},
          {"change_scene_max_counter", short_timings ? Json(0) : (counter && counter->is_number() ? *counter : Json(7))},
          {"min_time_between_ads", short_timings ? 5 : 45}};
}

Json banner_params(const std::string& size) {
  Json p = {{"pid", settings::text("debug_banner_pid")},
            {"sid", settings::text("debug_banner_sid")},
            {"yAlign", state().banner_pos == "bottom" ? "bottom" : "top"}};
  // An empty size leaves the key out altogether. Only "CUSTOM" carries a width and height, 320 by
  // 50.
  if (!size.empty()) p["banner_size"] = size;
  if (size == "CUSTOM") {
    p["banner_width"] = 320;
    p["banner_height"] = 50;
  }
  return p;
}

bool check_provider_disabled(const std::string& network) {
  const auto& p = state().providers;
  auto it = p.find(network);
  return it == p.end() || !it->second;
}

void restart_ads() {
  State& s = state();
  // Each call starts the wait afresh: presses at 0 s and 3 s give one restart at 7 s, and the
  // library starts again at about 8 s.
  s.restart_ads_timer.cancel();
  s.restart_ads_timer = anim::timers().perform_with_delay(kRestartMs, [](anim::TimerEvent&) {
    state().restart_ads_timer = {};
    restart_now();
  });
}

void init() {
  debug("WARNING: init cf_debug_ads");
  State& s = state();
  // The panel is built on the first call only, while the interface listener below is renewed on
  // every call.
  if (!s.panel) {
    // The test banners go through the real network's adapter; the simulator has none.
    if (!platform::device::is_simulator()) s.admob = lib_ads_adapter::make_adapter("admob");
    s.entries = build_entries();
    sp::Options o;
    o.name = "cf_debug_ads";
    o.colors = cyan();
    o.width = 200;
    o.handle_y = -60;
    o.handle_rises = true;
    o.points_per_ms = 0.25;
    o.logo_x = -10;
    o.debug = debug;
    s.panel = std::make_shared<sp::Panel>(o);
    s.panel->add_buttons(s.entries);
    s.panel->show(false, true);
    s.panel->raise();
    // Hidden until the ad library reports its first start.
    s.panel->set_handle_visible(false);
    // Serves once: the first "init" reveals the handle and removes the listener, and events before
    // it are only logged.
    s.ads_listener = input::bus().add("lib_ads_v2_event", [](const Json& e) {
      State& st = state();
      if (e.is_object() && e.value("phase", "") == "init") {
        if (st.panel) st.panel->set_handle_visible(true);
        input::bus().remove(st.ads_listener);
        st.ads_listener = 0;
      } else {
        debug("lib_ads_v2_event: " + e.dump());
      }
      return false;
    });
  }
  // The old listener goes first, so repeated calls do not stack up.
  if (s.dbg_listener) input::bus().remove(s.dbg_listener);
  s.dbg_listener = cf_debug_panels::follow_interface(s.panel);
}

void reset() {
  State& s = state();
  s.restart_ads_timer.cancel();
  // An empty providers map means no toggles were built and so no hook was set by this panel; the
  // layer's hook is then left alone.
  if (auto* layer = lib_ads_v2::get(); layer && !s.providers.empty()) layer->check_provider_disabled = nullptr;
  // An id of 0 stands for no listener. They are removed before the state is replaced, since the
  // ids are lost with it.
  for (auto id : {s.ads_listener, s.init_listener, s.dbg_listener})
    if (id) input::bus().remove(id);
  s = State{};
}

}  // namespace cf_debug_ads
