/*
 * Plays scripted ad networks, so the ad library gets adapters and real unit events without an ad
 * network behind them. install() registers a factory whose adapters log each operation and pass
 * loads and shows on to shared helpers. Those look up the unit's scenario, merged from
 * lib_ads.json and configure(), and answer later through timers that raise the events. Readiness,
 * the call log, pending timers and the one visible placeholder live in a single World. reset() has
 * to cancel the timers before it replaces that World, because their handles are stored in it.
 */
#include "game/_tmp/simulated_ads.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "game/_tmp/simulated_ads_state.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace simulated_ads {
namespace {

namespace display = platform::display;
using lib_ads_adapter::raise_unit_event;

constexpr double kLoadMs = 100;
constexpr double kSlowMs = 15000;
constexpr double kDisplayMs = 50;
constexpr std::size_t kMaxCalls = 500;

// The two maps are keyed "network/unit", so each network has its own readiness per unit. At most
// one placeholder exists at a time; a null shown means none, and the other shown_ fields matter
// only while it is set.
struct World {
  Json configured = Json::object();  // network -> unit -> scenario
  Json file = Json::object();        // "lib_ads.json" as every network's default
  std::map<std::string, bool> loaded;   // network/unit -> has an ad
  std::map<std::string, bool> refilled;  // network/unit -> a no-fill came, the next fills
  std::vector<Call> calls;
  std::vector<platform::anim::TimerHandle> timers;
  display::NodePtr shown;
  std::string shown_network, shown_unit;
  // Set just before a video closes without an end, so that finish() leaves out playback_ended.
  bool shown_ended = false;
};
World& w() {
  static World world;
  return world;
}

using detail::debug;

// These three readers accept a missing key or a value of the wrong type and fall back, so a badly
// typed entry in the file acts as if it were absent instead of throwing.
std::string text(const Json& j, const char* key, const std::string& otherwise) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : otherwise;
}
double number(const Json& j, const char* key, double otherwise) {
  return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : otherwise;
}
// Only the JSON boolean true counts; 1 or "true" reads as false.
bool flag(const Json& j, const char* key) { return j.is_object() && j.contains(key) && j[key] == true; }

// The file's top-level switches as one unit's scenario.
Json file_default(const std::string& unit) {
  // A key is written only when the file has it. Otherwise the defaults in load() and show() would
  // never apply, and "video_ready": false could not be told from no setting at all.
  const Json& f = w().file;
  Json s = Json::object();
  if (unit == "video") {
    if (f.contains("video_ready")) s["load"] = flag(f, "video_ready") ? "fill" : "no_fill";
    if (flag(f, "refill")) s["refill"] = true;
    if (f.contains("video_end")) s["end"] = text(f, "video_end", "rewarded");
    if (f.contains("video_ms")) s["show_ms"] = number(f, "video_ms", 2000);
  } else if (unit == "interstitial") {
    if (f.contains("interstitial_ready")) s["load"] = flag(f, "interstitial_ready") ? "fill" : "no_fill";
    if (f.contains("interstitial_ms")) s["show_ms"] = number(f, "interstitial_ms", 1500);
  } else if (unit == "banner") {
    if (f.contains("banner")) s["load"] = flag(f, "banner") ? "fill" : "no_fill";
  }
  return s;
}

// Layers the sources from general to specific, key by key, with the later one winning: file
// switches, the file's "*" network, the file's named network, configured "*", configured name.
// With "video_ready": true in the file and {"load": "no_fill"} for one network's video, that
// network gets no_fill while the others fill, and it still keeps the file's show_ms.
Json scenario(const std::string& network, const std::string& unit) {
  Json s = file_default(unit);
  auto merge = [&](const Json& from) {
    if (from.is_object() && from.contains(unit) && from[unit].is_object())
      for (auto& [k, v] : from[unit].items()) s[k] = v;
  };
  if (w().file.contains("networks") && w().file["networks"].is_object()) {
    merge(w().file["networks"].value("*", Json()));
    merge(w().file["networks"].value(network, Json()));
  }
  merge(w().configured.value("*", Json()));
  merge(w().configured.value(network, Json()));
  return s;
}

void note(const std::string& network, const std::string& op, const Json& hook) {
  auto& c = w().calls;
  // At 500 entries the oldest 250 go before the new one is added, leaving 251. A reference or
  // index into calls() therefore doesn't stay valid across later operations.
  if (c.size() >= kMaxCalls) c.erase(c.begin(), c.begin() + kMaxCalls / 2);
  std::string pid = hook.is_object() && hook.contains("pid") && hook["pid"].is_string() ? hook["pid"].get<std::string>() : "";
  c.push_back({network, op, pid});
}

// Handles of timers that have run are dropped on each call, so the list stays short; the rest are
// kept for reset() to cancel.
void later(double ms, std::function<void()> fn) {
  auto& t = w().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [](const platform::anim::TimerHandle& h) { return h.is_expired(); }), t.end());
  t.push_back(platform::anim::timers().perform_with_delay(ms, [fn](platform::anim::TimerEvent&) { fn(); }));
}

const char* event_of(const std::string& unit) {
  return unit == "video" ? "video_event" : unit == "banner" ? "banner_event" : "interstitial_event";
}

void status(const std::string& network, const std::string& action) {
  lib_ads_utils::log({{"category", "ads_" + network}, {"action", action}});
}

// Picks the answer at once but delivers it by timer, so the caller gets its event after load() has
// returned. Scenario changes made in between don't affect an answer already on its way.
void load(const std::string& network, const std::string& unit) {
  const Json s = scenario(network, unit);
  std::string mode = text(s, "load", "no_fill");
  const std::string key = network + "/" + unit;
  // The refill mark is set when a no_fill answer arrives, not when the load starts: two loads
  // issued together both come back empty, and a load after the first answer fills. The mark stays
  // until reset().
  if (mode == "no_fill" && flag(s, "refill") && w().refilled[key]) mode = "fill";
  if (mode == "silent") return;
  const double ms = mode == "slow" ? number(s, "slow_ms", kSlowMs) : number(s, "load_ms", kLoadMs);
  later(ms, [network, unit, mode, key] {
    // A slow load is a fill that comes late. An unknown mode counts as no fill but leaves no
    // refill mark.
    const bool fill = mode == "fill" || mode == "slow";
    if (!fill && mode == "no_fill") w().refilled[key] = true;
    // Readiness is stored before the event is raised, so a listener that asks the adapter at once
    // sees the new state.
    w().loaded[key] = fill;
    // A banner has no separate show step here, so its load answer is reported as "show".
    const std::string action = unit == "banner" ? "show" : "preload";
    Json extra = Json::object();
    if (mode == "error") extra["info"] = "load_failed";
    else if (!fill) extra["info"] = "no_fill";
    raise_unit_event(event_of(unit), network, action, fill, extra);
  });
}

void remove_placeholder() {
  if (w().shown) w().shown->remove_self();
  w().shown.reset();
}

// Closes the placeholder from its timer, its close control or close_shown(). The check on network
// and unit makes a late call harmless once that ad is gone, for instance the show_ms timer after
// an early close.
void finish(const std::string& network, const std::string& unit, bool closed_early) {
  if (!w().shown || w().shown_network != network || w().shown_unit != unit) return;
  // Taken down before any event goes out, so an ad that a listener opens in response is not
  // removed here.
  remove_placeholder();
  const Json s = scenario(network, unit);
  // A video that ran its time reports playback_ended first and closed second, with success true
  // only for "rewarded". One closed early reports closed alone, so no reward follows.
  if (unit == "video" && !closed_early && !w().shown_ended) {
    const std::string end = text(s, "end", "rewarded");
    if (end == "rewarded" || end == "aborted") {
      if (end == "rewarded") status(network, "rewarded_finished");
      raise_unit_event("video_event", network, "playback_ended", end == "rewarded");
    }
  }
  raise_unit_event(event_of(unit), network, "closed", true);
}

void show(const std::string& network, const std::string& unit, const Json& hook) {
  const std::string key = network + "/" + unit;
  const Json s = scenario(network, unit);
  const std::string mode = text(s, "show", "ok");
  // A show uses up the loaded ad whatever its outcome, even when nothing comes up, so a new load
  // is needed before the unit is ready again.
  w().loaded[key] = false;
  if (mode == "no_display") return;
  if (mode == "display_fail") {
    later(kDisplayMs, [network, unit] { raise_unit_event(event_of(unit), network, "closed", false, {{"info", "display_failed"}}); });
    return;
  }
  remove_placeholder();
  const auto& m = display::stage().metrics();
  auto g = display::new_group(nullptr);
  g->name = "simulated_ad";
  auto bg = display::new_rect(g.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  bg->name = "simulated_ad_background";
  bg->tint = {0.12f, 0.12f, 0.16f, 1};
  // Swallows touches, so the game under the placeholder can't be operated while the ad is up.
  bg->add_touch_listener([](const display::TouchEvent&) { return true; });
  auto* lib = lib_ads_v2::get();
  std::string hook_name;
  if (lib) {
    const auto& name = unit == "video" ? lib->last_video_hookname : lib->last_interstitial_hookname;
    hook_name = name.value_or("");
  }
  const std::string pid = hook.is_object() && hook.contains("pid") && hook["pid"].is_string() ? hook["pid"].get<std::string>() : "";
  auto title = display::new_text(g.get(), network + " " + (unit == "video" ? "rewarded video" : unit), m.contentWidth / 2,
                                 m.contentHeight / 2 - 30, "DejaVuSans-Bold", 18);
  title->name = "simulated_ad_title";
  title->tint = {1, 1, 1, 1};
  auto sub = display::new_text(g.get(), hook_name + (pid.empty() ? "" : " / " + pid), m.contentWidth / 2,
                               m.contentHeight / 2, "DejaVuSans", 12);
  sub->name = "simulated_ad_hook";
  sub->tint = {0.8f, 0.8f, 0.8f, 1};
  // Placed from the visible screen's top right corner: with an origin of -20 and an actual width
  // of 360 the right edge is at 340 and the centre at 316.
  auto close = display::new_rect(g.get(), m.screenOriginX + m.actualContentWidth - 24, m.screenOriginY + 24, 32, 32);
  close->name = "simulated_ad_close";
  close->tint = {0.9f, 0.3f, 0.3f, 1};
  close->add_tap_listener([network, unit](const display::TouchEvent&) {
    finish(network, unit, true);
    return true;
  });
  const double ms = number(s, "show_ms", unit == "video" ? 2000 : 1500);
  if (unit == "video") {
    // Rounds up to whole seconds: 2000 ms starts at 2, 2001 ms at 3. The loop below then sets the
    // lower numbers at each full second and stops at 1.
    auto countdown = display::new_text(g.get(), std::to_string(static_cast<int>((ms + 999) / 1000)), m.contentWidth / 2,
                                       m.contentHeight / 2 + 40, "DejaVuSans-Bold", 16);
    countdown->name = "simulated_ad_countdown";
    countdown->tint = {1, 1, 0.6f, 1};
    // Held weakly, so a tick that fires after the ad has closed doesn't keep the text alive.
    std::weak_ptr<display::Node> weak = countdown;
    const int seconds = static_cast<int>((ms + 999) / 1000);
    for (int i = 1; i < seconds; ++i)
      later(1000.0 * i, [weak, seconds, i] {
        if (auto n = std::dynamic_pointer_cast<display::Text>(weak.lock())) n->set_text(std::to_string(seconds - i));
      });
  }
  w().shown = g;
  w().shown_network = network;
  w().shown_unit = unit;
  w().shown_ended = false;
  const bool click = flag(s, "click");
  // The display is reported by timer, so the library has returned from its show call before the
  // event reaches it.
  later(kDisplayMs, [network, unit, click] {
    raise_unit_event(event_of(unit), network, "displayed", true);
    status(network, unit == "video" ? "rewarded_displayed" : "interstitial_displayed");
    if (click) {
      raise_unit_event(event_of(unit), network, "clicked", true);
      status(network, unit == "video" ? "rewarded_clicked" : "interstitial_clicked");
    }
  });
  const std::string end = text(s, "end", "rewarded");
  // No closing timer is set, so the video stays until its close control or close_shown() ends it.
  if (unit == "video" && end == "never") return;
  later(ms, [network, unit, end] {
    if (unit == "video" && end == "closed") {
      w().shown_ended = true;  // closes without an end
    }
    finish(network, unit, false);
  });
}

// Builds an adapter whose operations capture the network name by value and keep their state in
// World, so two adapters for one network share readiness. Each operation is logged before it acts.
lib_ads_adapter::AdapterPtr make(const std::string& network) {
  auto a = std::make_shared<lib_ads_adapter::Adapter>();
  a->network = network;
  a->init = [network](const Json& p) { note(network, "init", p); };
  a->load_banner = [network](const Json& h) {
    note(network, "load_banner", h);
    load(network, "banner");
  };
  a->hide_banner = [network](const Json& h) { note(network, "hide_banner", h); };
  a->destroy_banner = [network](const Json& h) { note(network, "destroy_banner", h); };
  a->load_interstitial = [network](const Json& h) {
    note(network, "load_interstitial", h);
    load(network, "interstitial");
  };
  // Video interstitials share the interstitial unit: same scenario, same readiness and same
  // events.
  a->load_video = [network](const Json& h) {
    note(network, "load_video", h);
    load(network, "interstitial");
  };
  a->is_interstitial_ready = [network](const Json& h) {
    note(network, "is_interstitial_ready", h);
    return w().loaded[network + "/interstitial"];
  };
  a->show_interstitial = [network](const Json& h) {
    note(network, "show_interstitial", h);
    show(network, "interstitial", h);
  };
  a->show_video = [network](const Json& h) {
    note(network, "show_video", h);
    show(network, "interstitial", h);
  };
  a->load_rewarded_video = [network](const Json& h) {
    note(network, "load_rewarded_video", h);
    load(network, "video");
  };
  a->is_rewarded_video_ready = [network](const Json& h) {
    note(network, "is_rewarded_video_ready", h);
    return w().loaded[network + "/video"];
  };
  a->show_rewarded_video = [network](const Json& h) {
    note(network, "show_rewarded_video", h);
    show(network, "video", h);
  };
  a->onSystemEvent = [network](const Json& e) { note(network, "onSystemEvent", e); };
  return a;
}

}  // namespace

// Reads the file and the simulator flags first, then registers both factories.
void install() {
  load_file();
  detail::Network& n = detail::net();
  n.is_simulator = globals().is_simulator && globals().is_simulator();
  n.allow_simulated_ads = n.is_simulator && settings::flag("debug");
  lib_ads_adapter::set_simulated_factory([](const std::string& network) { return make(network); });
  lib_ads_adapter::set_forced_simulation_factory(
      [](const std::string& network) { return get_lib_ads_simulated_plugin({{"provider", network}}); });
}

// Replaces the unit's earlier scenario as a whole; keys left out fall back to the "*" and file
// layers.
void configure(const std::string& network, const std::string& unit, const Json& scenario) {
  w().configured[network][unit] = scenario;
}

void load_file() {
  // Emptied first, so settings from an earlier read don't survive when the file is gone or
  // unusable.
  w().file = Json::object();
  // A file that is no object was kept aside by the load, in its one line.
  if (auto t = utils::loadTable("lib_ads.json", utils::Folder::Documents, utils::Shape::Object)) {
    w().file = *t;
    debug("simulated networks answer from lib_ads.json");
  }
}

// Clears configured scenarios, the file's settings and the log as well. The registered factories
// stay, but the simulator flags return to false until install() runs again.
void reset() {
  for (auto& t : w().timers) t.cancel();
  remove_placeholder();
  w() = World{};
  detail::reset_windows();
  detail::reset_network();
}

const std::vector<Call>& calls() { return w().calls; }

// An empty network counts the operation across all networks.
int count(const std::string& op, const std::string& network) {
  return static_cast<int>(std::count_if(w().calls.begin(), w().calls.end(), [&](const Call& c) {
    return c.op == op && (network.empty() || c.network == network);
  }));
}

bool showing() { return w().shown != nullptr; }

void close_shown() {
  if (w().shown) finish(w().shown_network, w().shown_unit, true);
}

}  // namespace simulated_ads
