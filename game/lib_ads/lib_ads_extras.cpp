/*
 * Puts three sets of rules around the ad layer: limits on interstitials and house ads by install
 * type, a rotation of ads on leaving the shop, and the decision whether the banner shows. The
 * first two hang callbacks on the Layer, which read settings and session afresh at each call. The
 * banner part gathers the game's state into Facts, lets decide() pick one rule and has apply()
 * carry it out. The shop rotation hands the banner back through those rules, which works only once
 * lib_banners_logic::load() has run. Its delay reads global_last_ad_shown, which the layer's close
 * events also write.
 */
#include "game/lib_ads/lib_ads_extras.hpp"

#include <cmath>
#include <set>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/lib_gdpr_notice.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/device/device.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/math/geometry.hpp"
#include "platform/scene/scene.hpp"

namespace lib_interstitial_params {
namespace {
// A missing or non-text type gives an empty string, which matches neither "paid" nor "organic" in
// the checks below.
std::string install_type() {
  const Json& s = globals().session;
  return s.is_object() && s.contains("install_type") && s["install_type"].is_string() ? s["install_type"].get<std::string>()
                                                                                        : "";
}
}  // namespace

Json get() {
  // When the debug table is missing or not an object, the ordinary setting below is still tried.
  if (settings::flag("debug") && platform::device::is_simulator())
    if (const Json* d = settings::get("debug_interstitial_paid_params"); d && d->is_object()) return *d;
  if (const Json* p = settings::get("interstitial_paid_params"); p && p->is_object()) return *p;
  return {{"xp_backfill_only", "paid"}};
}

bool is_paid_override() { return install_type() == "paid"; }

std::optional<double> get_time_between_ads() {
  if (!is_paid_override()) return std::nullopt;
  const Json rec = get();
  if (!rec.contains("time_between_ads")) return std::nullopt;
  auto v = lib_ads_v2::as_number(rec["time_between_ads"]);
  // Only a positive number overrides; a configured 0 gives nullopt, not a wait of zero.
  if (v && *v > 0) return v;
  return std::nullopt;
}

// The mode is tried first, then the position limit. With mode "organic", a paid install and
// xp_positions 2, position 2 stays open (2 < 2 is false) and position 3 is off. Under the default
// mode "paid", a paid install is off at every position and never reaches the limit.
bool is_xp_position_off(const Json& position) {
  const Json rec = get();
  const std::string type = install_type();
  const Json mode = rec.contains("xp_backfill_only") && !rec["xp_backfill_only"].is_null() ? rec["xp_backfill_only"] : Json("paid");
  if (mode == "all" || mode == true) return true;
  if ((mode == "organic" || mode == "paid") && mode == type) return true;
  auto n = rec.contains("xp_positions") ? lib_ads_v2::as_number(rec["xp_positions"]) : std::nullopt;
  auto p = lib_ads_v2::as_number(position);
  return n && type == "paid" && p && *n < *p;
}

void attach(lib_ads_v2::Layer& lib) {
  lib.check_xp_backfill_only = [](int position) { return is_xp_position_off(position); };
  lib.get_time_between_ads_override = [] { return get_time_between_ads(); };
}
}  // namespace lib_interstitial_params

namespace lib_exit_shop_ad {
namespace {

void debug(const std::string& m) { platform::log::debug("LIB_EXIT_SHOP_AD", m); }

// Asks the rules instead of showing the banner directly, so an open overlay or a scene without a
// banner still keeps it away. The HUD's shop_mode must already be off, since that rule hides the
// banner before "Exit shop mode" is reached.
void return_banner() {
  if (lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("shop_mode", "off");
}

// The first-open delay, the minimum delay since the last full-screen ad and
// the hourly cap (pruning views older than an hour). True when the exit may
// show an ad.
bool limits_allow(lib_ads_v2::Layer& lib, std::int64_t now) {
  // Once passed, this check is remembered on the layer and not made again. With a delay of 300 and
  // a first run at 1000, an exit at 1299 is denied and one at 1300 goes on; a missing first_run
  // reads as 0.
  if (!lib.first_open_checked_interstitial.value_or(false)) {
    const Json& s = globals().session;
    const double first_run =
        s.is_object() && s.contains("first_run") ? lib_ads_v2::as_number(s["first_run"]).value_or(0) : 0;
    if (static_cast<double>(now) - first_run < settings::number("fo_delay_interstitial", 0)) {
      debug("exit denied: first-open delay");
      return false;
    }
    lib.first_open_checked_interstitial = true;
  }
  if (static_cast<double>(now - lib.global_last_ad_shown) < settings::number("exit_shop_show_delay", 0)) {
    debug("exit denied: too soon after the last full-screen ad");
    return false;
  }
  Json views = lib.get_data("exit_shop_views");
  if (!views.is_array()) return true;
  Json kept = Json::array();
  for (const Json& v : views) {
    const double ts = v.is_object() && v.contains("timestamp") ? lib_ads_v2::as_number(v["timestamp"]).value_or(0) : 0;
    // A view exactly an hour old still counts: at 10000 everything from 6400 on is kept. Entries
    // without a readable timestamp read as 0 and are dropped.
    if (ts >= static_cast<double>(now - 3600)) kept.push_back(v);
  }
  // The list is written back only when something was pruned.
  if (kept.size() != views.size()) lib.set_data("exit_shop_views", kept);
  if (static_cast<double>(kept.size()) >= settings::number("exit_shop_max_per_hour", 99)) {
    debug("exit denied: hourly cap");
    return false;
  }
  return true;
}

// Draws one promoted app from the bag (refilled when empty) and opens the
// slider at it. False when the creatives are not ready.
bool show_crosspromo(lib_ads_v2::Layer& lib) {
  Crosspromo& xp = crosspromo();
  // Without an `initialized` callback the creatives count as not initialised, so init runs on each
  // try.
  if (xp.init && !(xp.initialized && xp.initialized())) xp.init();
  if (!xp.all_data_ready || !xp.all_data_ready() || !xp.new_crosspromo) {
    debug("ERROR: crosspromo not ready");
    return false;
  }
  // The bag lives on the layer and is refilled only when empty, so every entry is drawn once
  // before any comes round again. Entries without a text app_sku are left out.
  if (lib.crosspromo_skus.empty() && xp.get_games_data) {
    const Json games = xp.get_games_data();
    if (games.is_array())
      for (const Json& g : games)
        if (g.is_object() && g.contains("app_sku") && g["app_sku"].is_string())
          lib.crosspromo_skus.push_back(g["app_sku"].get<std::string>());
  }
  std::string sku;
  if (!lib.crosspromo_skus.empty()) {
    // Both ends of the draw are valid indexes: three apps give 0 to 2. The drawn one is then
    // erased from the bag.
    const int last = static_cast<int>(lib.crosspromo_skus.size()) - 1;
    const int i = platform::math::random_int(globals().random, 0, last);
    sku = lib.crosspromo_skus[static_cast<std::size_t>(i)];
    lib.crosspromo_skus.erase(lib.crosspromo_skus.begin() + i);
  }
  xp.new_crosspromo(sku);
  // Tells the rules the slider is open, which hides the banner.
  if (lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("crosspromo", "open");
  return true;
}

}  // namespace

Crosspromo& crosspromo() {
  // Built on first use, so the module that fills it and the rotation that reads it share one
  // object whichever comes first.
  static Crosspromo c;
  return c;
}

// Runs in cycles: the sliders come first, then the interstitials. With counts of 1 slider and 2
// interstitials, three allowed exits give slider, interstitial, interstitial, and the fourth
// starts again. Every path that ends without an ad after the settings check gives the banner back.
bool show_exit_shop_ad() {
  auto* lib = lib_ads_v2::get();
  if (!lib || !settings::flag("showAds")) return false;
  const int cfg_int = static_cast<int>(settings::number("exit_shop_interstitial_cnt", 0));
  const int cfg_cpr = static_cast<int>(settings::number("exit_shop_crosspromo_cnt", 0));
  if (cfg_int + cfg_cpr <= 0) {
    return_banner();
    return false;
  }
  const std::int64_t now = lib_ads_v2::now();
  if (!limits_allow(*lib, now)) {
    return_banner();
    return false;
  }
  // Refilled only when both counts are used up, so changed settings take effect with the next
  // cycle.
  if (lib->int_cnt <= 0 && lib->cpr_cnt <= 0) {
    lib->int_cnt = cfg_int;
    lib->cpr_cnt = cfg_cpr;
  }
  // Mended: a slot that shows nothing brings the banner back, which the shop mode had hidden.
  std::string kind;
  if (lib->cpr_cnt > 0) {
    // The slot is spent before the try, so a slider that is not ready does not block the rotation;
    // the next exit moves on.
    --lib->cpr_cnt;
    if (show_crosspromo(*lib))
      kind = "crosspromo";
    else
      return_banner();
  } else if (lib->int_cnt > 0) {
    --lib->int_cnt;
    // Recorded as a view whatever the call answers, so a failed try also waits out the delays.
    kind = "interstitial";
    if (!lib->show_interstitial("exit_shop", true).ok) {
      debug("exit-shop interstitial not shown");
      return_banner();
    }
  }
  // Only a failed slider gets here without a kind. It is not recorded, so it starts no delay and
  // does not count towards the hourly cap.
  if (kind.empty()) return false;
  lib->global_last_ad_shown = now;
  // Read again because limits_allow may have stored a pruned list; the new view is added to that
  // one.
  Json views = lib->get_data("exit_shop_views");
  if (!views.is_array()) views = Json::array();
  views.push_back({{"timestamp", now}, {"kind", kind}});
  lib->set_data("exit_shop_views", views);
  return true;
}

void load_exit_shop_ad(lib_ads_v2::Layer* lib) {
  if (!lib) {
    debug("ERROR: missing lib_ads_library");
    return;
  }
  // The callback does not keep the pointer; show_exit_shop_ad fetches the current layer at each
  // call.
  lib->show_exit_shop_ad = [] { return show_exit_shop_ad(); };
}

}  // namespace lib_exit_shop_ad

namespace lib_banners_logic {
namespace {

struct State {
  bool loaded = false;
  // Run-clock milliseconds. After load() exactly one of the two is set, and which one tells the
  // state the banner was last put in.
  std::optional<double> shown_since, hidden_since;
  std::uint64_t scene_observer = 0;
  platform::input::ListenerId close_listener = 0;
};
State& st() {
  static State s;
  return s;
}

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_BANNERS_LOGIC", "LIB BANNERS LOGIC: " + m);
}

double clock_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

// Logs how long the banner stayed in its last state; a repeat of the state it
// is in logs nothing.
void log_timing(bool shown, const std::string& reason) {
  State& s = st();
  const double now = clock_ms();
  // Takes the start of the state being left; when it is empty the banner is already in the
  // requested state.
  std::optional<double>& since = shown ? s.hidden_since : s.shown_since;
  if (!since) return;
  // Shown at 5000 ms and hidden at 17400 gives 12.4 s, logged as "banner_hide" with time 12 and
  // bucket "10-15". hidden_since then starts at 17400.
  const auto seconds = static_cast<long long>(std::llround((now - *since) / 1000.0));
  utils::logEvent(shown ? "banner_show" : "banner_hide",
                  {{"time", seconds}, {"time_string", time_string(static_cast<double>(seconds))}, {"reason", reason}});
  since.reset();
  (shown ? s.shown_since : s.hidden_since) = now;
}

void apply(const Decision& d) {
  // The settings overlay's rule changes nothing and says nothing.
  if (d.rule == 0) return;
  if (d.effect == Effect::none) {
    debug("rule " + std::to_string(d.rule) + ": no change");
    return;
  }
  const bool show = d.effect == Effect::show;
  debug("rule " + std::to_string(d.rule) + ": " + (show ? "show" : "hide") + " (" + d.reason + ")");
  // Without an ad layer the banner calls are skipped, but the change is still timed below.
  if (auto* ads = lib_ads_v2::get()) {
    if (show)
      ads->show_banner();
    else
      ads->hide_banner(true);
    ads->set_banner_shown(show);
  }
  log_timing(show, d.reason);
}

}  // namespace

const std::set<std::string>& banner_scenes() {
  static const std::set<std::string> names = {"home_zorarerar",  "home_bathroom",      "home_bedroom",
                                              "home_kitchen",    "home_livingroom",    "home_art_room",
                                              "spa_reception",   "hospital_reception", "home_visit_friend"};
  return names;
}

std::string time_string(double seconds) {
  // Must stay sorted from high to low, since the first lower bound reached wins: 90 gives
  // "90-120", 120 gives ">120" and 4 falls through to "<5".
  static const std::pair<double, const char*> buckets[] = {
      {120, ">120"}, {90, "90-120"}, {60, "60-90"}, {50, "50-60"}, {40, "40-50"}, {30, "30-40"},
      {20, "20-30"}, {15, "15-20"},  {10, "10-15"}, {5, "5-10"}};
  for (const auto& [low, text] : buckets)
    if (seconds >= low) return text;
  return "<5";
}

Facts current_facts(const std::string& overlay) {
  Facts f;
  f.scene = platform::scene::current_name();
  f.overlay = platform::scene::overlay_name();
  // The scene manager's answer wins; the caller's name fills in when an overlay being hidden is no
  // longer reported.
  if (f.overlay.empty()) f.overlay = overlay;
  // Kept: the stats store reads a record without the tutorial flag as no tutorial, as every other reader of it does.
  f.tutorial = lib_stats::store().tutorial_mode;
  const auto* ads = lib_ads_v2::get();
  f.fullscreen_ad = ads && ads->fullscreen_adverisment_mode;
  const auto& hud = home_lib_interface::flags();
  f.shop_mode = hud.shop_mode;
  f.edit_mode = hud.edit_mode || hud.keep_edit_mode;
  f.special_dialog_shown = hud.special_dialog_shown;
  return f;
}

// Works only from its arguments, and the order of the rules is their priority: the first that
// applies ends the search, even if it answers "no change".
Decision decide(const std::string& kind, const std::string& phase, const Facts& f) {
  const bool banner_scene = banner_scenes().count(f.scene) > 0;
  const bool overlay_open = !f.overlay.empty();
  const bool may_show = banner_scene && !overlay_open;
  // When the condition fails, the rule still decides, with no effect, so the banner stays as it is
  // and later rules are not tried.
  auto show_if = [](bool cond, int rule, const std::string& reason) {
    return cond ? Decision{Effect::show, reason, rule} : Decision{Effect::none, "", rule};
  };
  if (f.overlay == "scene_settings") return {Effect::none, "", 0};
  // Stands before the state rules, so the slider's open and close are answered without regard to
  // tutorial, shop or edit mode.
  if (kind == "crosspromo") {
    if (phase == "open") return {Effect::hide, "Open crosspromo", 1};
    return show_if(phase == "close" && may_show, 1, "Close crosspromo");
  }
  // These four states hide the banner whatever event asked, so an event that ends a state must
  // come after its flag is cleared.
  if (f.tutorial) return {Effect::hide, "Tutorial popup", 2};
  if (f.fullscreen_ad) return {Effect::hide, "Fullscreen ad displayed", 3};
  if (f.shop_mode) return {Effect::hide, "Shop mode", 4};
  if (f.edit_mode) return {Effect::hide, "Edit mode", 5};
  if (kind == "special_popup" || f.special_dialog_shown) {
    if (phase == "open" || f.special_dialog_shown) return {Effect::hide, "Open special popup", 6};
    return show_if(phase == "close" && may_show, 6, "Close special popup");
  }
  if (kind == "edit_mode") return show_if(phase == "off" && may_show, 7, "Exit edit mode");
  if (kind == "shop_mode") return show_if(phase == "off" && may_show, 8, "Exit shop mode");
  if (kind == "overlay") {
    if (overlay_open && phase == "show") return {Effect::hide, "Show overlay " + f.overlay, 9};
    // Here f.overlay is the overlay being closed, so it must be named, and only the scene is
    // tested; may_show would be false.
    return show_if(overlay_open && phase == "hide" && banner_scene, 9, "Hide overlay " + f.overlay);
  }
  if (kind == "show") {
    // "will" can only hide, for a scene without a banner, and "did" can only show, for one with a
    // banner.
    if (!overlay_open && phase == "will" && !banner_scene) return {Effect::hide, "Show scene " + f.scene, 10};
    return show_if(!overlay_open && phase == "did" && banner_scene, 10, "Show scene " + f.scene);
  }
  return {Effect::none, "", 11};
}

void load() {
  State& s = st();
  if (s.loaded) return;
  s.loaded = true;
  // The privacy strip holds the banner while it shows (the strip's module
  // stands below the ad layer and is told nothing of it).
  lib_gdpr_notice::banner_hold() = [](const std::string& phase) {
    auto* ads = lib_ads_v2::get();
    // reset() leaves this callback installed, so the loaded() test is what silences it afterwards.
    if (!loaded() || !ads) return false;
    if (phase == "open") {
      ads->hide_banner(true);
      ads->set_banner_shown(false);
      return true;
    }
    // Any phase but "open" ends the hold, and the flag is cleared even when the rules then leave
    // the banner as it is.
    ads->keep_banner_hidden = false;
    // Mended: the banner comes back through the rules, so a strip closing on
    // a screen without a banner (the title) brings none there.
    check_show_banner("show", "did");
    return true;
  };
  // Timing starts as if the banner were shown: a first hide logs the time since load(), while a
  // first show logs nothing.
  s.shown_since = clock_ms();
  s.hidden_since.reset();
  s.scene_observer = platform::scene::add_observer([](const std::string& op, const std::string& name, const Json& o) {
    if (op == "show") {
      check_show_banner("show", o.is_object() ? o.value("phase", "") : "");
    } else if (op == "showOverlay") {
      check_show_banner("overlay", "show");
    } else if (op == "hideOverlay") {
      // Passes the closing overlay's name along, because rule 9 needs one to bring the banner
      // back.
      check_show_banner("overlay", "hide", name);
    }
  });
  auto& bus = platform::input::bus();
  bus.remove(s.close_listener);
  s.close_listener = bus.add("interstitialClose", [](const Json&) {
    if (settings::flag("debug")) platform::log::debug("LIB_BANNERS_LOGIC", "WARNING: try show banner on interstitialClosed");
    check_show_banner("show", "did");
    return false;
  });
}

bool loaded() { return st().loaded; }

void check_show_banner(const std::string& kind, const std::string& phase, const std::string& overlay) {
  apply(decide(kind, phase, current_facts(overlay)));
}

// The observer and the listener are removed while their ids are still known; replacing the state
// first would leave them attached. load() can then install them again.
void reset() {
  State& s = st();
  if (s.scene_observer) platform::scene::remove_observer(s.scene_observer);
  platform::input::bus().remove(s.close_listener);
  s = State{};
}

}  // namespace lib_banners_logic
