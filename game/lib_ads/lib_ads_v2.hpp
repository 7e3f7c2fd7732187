#pragma once
// The ad mediation core. It keeps the ad settings of the build's store, builds
// for each ad unit ("banner", "interstitial", "video", "panel") a waterfall of
// network hooks sorted by priority, starts the network adapters one second
// apart, loads and shows ads under caps, cool-downs and a minimum time between
// full-screen ads, and tells the game what happened through
// "rewarded_video_event", "interstitialClose" and "lib_ads_v2_event".
//
// The files are split by concern: lib_ads_settings.cpp (constants, settings,
// road map), lib_ads_state.cpp (state file, serving gate, adapter starts,
// cover, display watch, border), lib_ads_waterfalls.cpp (banner and
// interstitial), lib_ads_video.cpp (rewarded and panel loads),
// lib_ads_events.cpp (unit events, application events, audio pause) and
// lib_ads_lifecycle.cpp (start, stop, preload timers, change_scene).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/lib_ads/lib_ads_adapter.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/node.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_ads_v2 {

using Json = nlohmann::json;

inline constexpr const char* kUnits[] = {"banner", "interstitial", "video", "panel"};

// Module constants with their debug and ironSource values, fixed when the
// module loads (see constants_for()).
struct Constants {
  double DEFAULT_MIN_TIME_BETWEEN_ADS = 60;  // s
  double MIN_TIME_BETWEEN_ADS = 60;          // s
  double MAX_SUSPEND_TIME = 3600;            // s; debug 600
  double NO_FILL_RETRY_TIME = 60;            // s; debug 10
  double LOAD_ANSWER_TIMEOUT = 30;           // s
  double DISPLAY_WATCH_TIME = 10000;         // ms
  double ROUND_RETRY_TIME = 45;              // s; ironSource 5
  double CHANGE_SCENE_MAX_COUNTER = 7;
  std::map<std::string, double> PRELOAD_AFTER_TIME;  // s per unit
  std::map<std::string, double> PRELOAD_DELAY;       // s: interstitial, video
  std::map<std::string, double> DEFAULT_CAP;         // interstitial, video
  double BANNER_BORDER_OFFSET = 0;  // -8 in landscape builds
  std::string HOUSE_NETWORK = "mirtal";
  double SETTINGS_TIMEOUT = 15000;  // ms: the settings download's whole transfer
};
// The table from the settings as they stand: `debug`, `ironsource_mediation`,
// `orientation`, `change_scene_max_counter` and the preload times.
Constants constants_for();

struct Milestone {
  const char* name;
  int count;
};
inline constexpr Milestone ads_displayed_milestones[] = {
    {"ads_displayed_01", 1},  {"ads_displayed_05", 5},  {"ads_displayed_10", 10}, {"ads_displayed_20", 20},
    {"ads_displayed_30", 30}, {"ads_displayed_40", 40}, {"ads_displayed_50", 50}};

// One ad unit's waterfall and round state. Positions count from 1; hooks are
// the road map's own copies (with the run-time fields `success`, `last_try`,
// `displayed`, `xp_mode`, `override`).
struct RoadMap {
  Json hooks = Json::array();
  int counter = 0;
  std::optional<int> starting_id;
  std::optional<std::string> listen_to;
  std::optional<std::int64_t> listen_time;
  std::optional<std::string> last_provider_shown;
  std::vector<int> skipped;
  std::optional<std::string> mode;  // "skipped"
  // House positions closed for the rest of this round: their hook could not
  // load there, so the jump to it must not come back.
  std::set<int> house_closed;
  Json* hook_at(int position);
};

struct Provider {
  std::string provider;
  lib_ads_adapter::AdapterPtr lib;
  Json init_params;  // null when none
  bool initialized = false;
};

struct Answer {
  bool ok = false;
  std::optional<std::string> reason;
};

struct Layer {
  Layer();
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  Constants C;
  // --- public fields -------------------------------------------------------
  Json settings = Json::object();
  Json data = Json::object();
  std::map<std::string, Provider> providers_data;
  std::map<std::string, RoadMap> road_map;
  std::set<std::string> hook_names;
  std::optional<std::string> provider_mode;
  std::map<std::string, std::string> PROVIDERS;  // network -> adapter module
  bool auto_load_video = true;
  bool interstitials_disabled = false;
  bool keep_panel_hidden = true;
  bool banner_border_enabled = false;
  bool is_eu = false;
  bool banners_disabled = false, rewarded_videos_disabled = false, show_rewarded = false;
  bool change_scene_enabled = false;
  bool simulated = false;  // simulated ads forced (debug builds)
  bool xp_counted_mode = true;
  bool ads_displayed_logging = true;
  int xp_position_counter = 0;
  std::optional<bool> xp_backfill_mode;
  std::map<std::string, Json> override_ad_unit_ids;

  bool initialized = false;
  std::optional<bool> auto_reinit_mode;
  std::optional<std::map<std::string, bool>> can_serve_ads;
  std::map<std::string, platform::anim::TimerHandle> preload_timers;
  std::map<std::string, platform::anim::TimerHandle> provider_init_timers;
  platform::anim::TimerHandle autoinit_timer;
  bool is_banner_shown = false;
  // While pinned (ads forced off from the debug menu) every write of
  // is_banner_shown through set_banner_shown is ignored, so it reads false.
  bool banner_flag_pinned = false;
  void set_banner_shown(bool shown) {
    if (!banner_flag_pinned) is_banner_shown = shown;
  }
  bool keep_banner_hidden = false;
  std::optional<bool> first_open_checked_banner, first_open_checked_interstitial, was_tried_before;
  std::int64_t global_last_ad_shown = 0;
  std::int64_t last_suspended = 0;
  bool fullscreen_adverisment_mode = false;
  std::optional<std::string> fullscreen_adverisment_type;
  std::optional<std::string> last_interstitial_hookname, last_interstitial_xp_mode;
  std::optional<std::string> last_video_hookname;
  std::optional<double> last_video_shown_time;
  bool panel_disabled_on_next_show = false;
  bool rewarded_video_success = false;
  int change_scene_counter = 0;
  // The exit-shop rotation: slots left in the current cycle and the bag of
  // promoted apps not yet drawn.
  int int_cnt = 0, cpr_cnt = 0;
  std::vector<std::string> crosspromo_skus;
  std::shared_ptr<platform::display::Node> ad_loading_screen, banner_bg;

  // Members that other ad modules attach (each tested for presence).
  std::function<bool(int position)> check_xp_backfill_only;
  std::function<std::optional<double>()> get_time_between_ads_override;
  std::function<bool()> show_exit_shop_ad;
  std::function<bool(const std::string& network)> check_provider_disabled;
  // The full-screen shows, replaced by the show wrapper.
  std::function<void(const std::optional<std::string>& hook_name)> show_video_fn;
  // The game's rewarded-video entry points (lib_ads::is_video_ready and
  // show_video go through these and show_video_fn). The simulated network's
  // takeover mode replaces both and sets `entry_points_taken`, so they answer
  // the game also while ads are off.
  std::function<Answer(const std::optional<std::string>& hook_name, bool check_only)> is_video_ready_fn;
  bool entry_points_taken = false;
  std::function<Answer(const Json& hook_name, bool force, bool panel_off, bool check_only)> show_interstitial_fn;

  // --- settings and road map ----------------------------------------------
  void refresh_mirtal_settings();
  bool load_settings();
  bool validate_settings(Json& document) const;
  Json get_settings_version() const;
  bool should_update_settings() const;
  // False when nothing could be sent (no store, no app id, no host, refused address).
  bool get_remote_settings();
  void on_remote_settings(bool network_error, long status, const std::string& body);
  void parse_settings();
  void reset_road_map(const std::string& kind);
  Json check_remote_hook_settings_override(const std::string& hook_name, Json hook);
  std::optional<Json> is_override_ad_unit_id(const std::string& ad_unit_id) const;
  // The download address with its query, or nullopt when it cannot be sent.
  std::optional<std::string> settings_url() const;

  // --- state file, gate, adapters, cover ----------------------------------
  void load_data_file();
  void save_data_file();
  void set_data(const std::string& key, Json value, const std::optional<std::string>& category = std::nullopt);
  Json get_data(const std::string& key, const std::optional<std::string>& category = std::nullopt) const;
  Answer check_can_serve(const std::string& kind);
  // {delay of the last start in ms, starts scheduled, step in ms}
  std::tuple<double, int, double> init_providers();
  void cancel_provider_init_timers();
  bool is_provider_ready(const std::string& network) const;
  void show_ad_loading_screen(bool show, bool force = false);
  void set_display_watch(bool on, const std::string& info = "");
  void on_display_watch_displayed();
  void on_display_watch_closed();
  void set_xp_counted_mode(const Json& on) { xp_counted_mode = on.is_boolean() && on.get<bool>(); }
  bool get_xp_counted_mode() const { return xp_counted_mode; }
  void set_ads_displayed_logging(const Json& on) { ads_displayed_logging = on.is_boolean() && on.get<bool>(); }
  bool get_ads_displayed_logging() const { return ads_displayed_logging; }
  void show_banner_border(bool show, const Json* hook, bool destroy = false);
  // True when the fix applied (the session's mix mode is ambient).
  bool audio_fix(std::optional<bool> force = std::nullopt);
  void set_fullscreen(bool on, const std::optional<std::string>& type = std::nullopt);

  // --- banner and interstitial --------------------------------------------
  bool ad_unit_enabled(std::string_view unit) const;
  std::optional<bool> show_banner(bool next = false, bool keep_state = false);
  void hide_banner(bool destroy = false, bool keep_state = false);
  std::optional<bool> preload_interstitial();
  Answer show_interstitial(const Json& hook_name, bool force = false, bool panel_off = false, bool check_only = false);
  Answer check_will_show_interstitial(const Json& hook_name, bool force = false);
  bool is_interstitial_available();
  Answer should_show_interstitial(const Json& hook, bool check_only);
  void disable_xp_backfill_mode();

  // --- rewarded and panel --------------------------------------------------
  std::optional<bool> preload_video();
  std::optional<int> select_ready_video_hook(RoadMap& entry);
  void show_video(const std::optional<std::string>& hook_name = std::nullopt);
  Answer is_video_ready(const std::optional<std::string>& hook_name = std::nullopt, bool check_only = false);
  Answer check_is_video_ready(const std::optional<std::string>& hook_name) { return is_video_ready(hook_name, true); }
  std::optional<bool> preload_panel(bool next = false);

  // --- events ----------------------------------------------------------------
  void on_banner_event(const Json& e);
  void on_interstitial_event(const Json& e);
  void on_video_event(const Json& e);
  void on_panel_event(const Json& e);
  void log_ads_displayed(const Json& e);
  void on_application_event(const Json& e);
  void stop_all_timers();
  void on_ios_ads_event(const Json& e);
  std::optional<bool> show_panel(bool hide = false, bool keep_state = false);
  void hide_panel(bool keep_state = false);
  std::optional<bool> load_kidoz_panel(bool hide = false, bool keep_state = false) { return show_panel(hide, keep_state); }
  void hide_kidoz_panel(bool keep_state = false) { hide_panel(keep_state); }

  // --- lifecycle -------------------------------------------------------------
  void init();
  void autoinit(bool on, std::optional<double> delay_ms = std::nullopt);
  void on_settings_updated();
  void set_preload_timer(const std::string& unit, std::optional<double> seconds = std::nullopt);
  double get_min_time_between_ads() const;
  void set_min_time_between_ads(const Json& value);
  void listen_to_cmp_event(bool on);
  void lib_cmp_event(const Json& e);
  std::optional<bool> change_scene(const Json& hook_name);
  void show_admob_banner(bool on);
  void remove_ads();
  void remove_banner() { remove_ads(); }
  void restart_ads();
  void set_debug_params(const Json& params);

  // Debug switches of set_debug_params.
  Json debug_params = Json::object();
  // The setting `debug` as it was when the library was made; set_debug_params acts only then.
  bool debug_at_load = false;

  // The developer panel of buttons that drive the library by hand, at (x, y).
  platform::display::NodePtr test(float x = 0, float y = 0);

 private:
  friend struct Impl;
  std::vector<platform::input::ListenerId> unit_listeners_;
  platform::input::ListenerId app_listener_ = 0, cmp_listener_ = 0, cover_close_listener_ = 0,
                              cover_rv_listener_ = 0, response_listener_ = 0;
  platform::anim::TimerHandle display_watch_, cover_add_touch_, cover_auto_close_, adquality_timeout_;
  std::optional<std::pair<std::string, std::string>> missed_display_;  // {type, info}
  std::optional<std::string> watched_type_;
  std::uint64_t settings_request_ = 0;
  bool cover_can_close_ = false;
  void start_ids_step();
  void actual_start();
  void sync_game_state();
  void clear_serving();
};

// Loads the module (it arms its own start 1000 ms later) and returns it.
Layer& load();
// The loaded library, or nullptr.
Layer* get();
void reset();

// Whether ads may be requested now: the consent service's answer.
bool can_display_ads();
// Seconds since the epoch, from the game's clock.
std::int64_t now();
// A value read as a number: a number, or text that is wholly a number.
std::optional<double> as_number(const Json& v);
// A debug line of the mediation layer (module "LIB_ADS_V2").
void debug(const std::string& m);

}  // namespace lib_ads_v2
