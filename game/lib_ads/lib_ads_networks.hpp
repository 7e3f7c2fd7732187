#pragma once
// The network adapters (modules "lib_ads.lib_ads_<network>"), one file each:
// lib_ads_admob.cpp, lib_ads_ironsource.cpp, lib_ads_vungle.cpp,
// lib_ads_mintegral.cpp, lib_ads_mobvista.cpp, lib_ads_adcolony.cpp,
// lib_ads_applovin.cpp, lib_ads_appodeal.cpp, lib_ads_avocarrot.cpp,
// lib_ads_chartboost.cpp, lib_ads_fyber.cpp, lib_ads_kidoz.cpp,
// lib_ads_unityads.cpp, lib_ads_huawei.cpp, lib_ads_inmobi.cpp,
// lib_ads_banner_networks.cpp (myTarget, OneMobile, Smaato, StartApp) and
// lib_ads_superawesome.cpp. Each picks its bridge when it is made, which is once
// per run, at the ad library's first request for it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/lib_ads/lib_ads_contract.hpp"
#include "platform/anim/timers.hpp"

namespace lib_ads_networks {

using Json = nlohmann::json;
using lib_ads_contract::Network;

// Adds every network's module to the contract's list and registers them with
// the ad library; reads "ad_plugins.json" for the plugin stand-ins.
void install();
// The developer scene "ad_test_columns" (developer runs only).
void register_test_columns_scene();

struct Admob : Network {
  Admob();
  bool mediation = false;
  std::vector<std::string> test_devices;
  platform::plugins::MirtalWin* desktop = nullptr;  // the global `mirtalLib` on the desktop store
  int banner_sticker_image = 2;
  bool auto_banner_sticker = true;
  std::function<void(bool paused)> pause_admob;
  std::function<void()> destroy_admob;
  std::function<void()> is_rewarded_video_ready_check_async;
  std::function<void(const Json& hook)> load_native_ad;
  std::function<void()> show_native_ad;
  // The "Ad Inspector" button with `debug` or `force`, else null.
  std::function<platform::display::NodePtr(const Json& params, bool force)> generate_ad_inspector_button;
  // The ten arguments of the plugin's load_banner for a hook.
  Json banner_args(const Json& hook) const;
};

struct Ironsource : Network {
  Ironsource();
  bool mediation_mode = false, demand_only = true, banners_enabled = false;
  bool dff_off = false, certified_off = false, to_attribution = false, to_analytics = false;
  int banner_sticker_image = 2;
  bool auto_banner_sticker = true;
  int max_banner_width = 0;
  platform::display::NodePtr test_suite_button;
  std::function<bool(bool force)> launch_test_suite;
  std::function<platform::display::NodePtr(bool force, bool no_button)> load_test_suite;
  std::function<void(bool on)> enable_admob_test_mode;
  // The impression listener of "IronsourceImpressionEvent".
  std::function<void(const Json& event)> on_impression;
  // Attribution's impression record call.
  std::function<bool(const std::string& network, const Json& record)> log_impression;
  // The device's platform name (tests play a phone).
  std::function<std::string()> platform_name;
  Json banner_args(const Json& hook) const;
  // The test column's next maximum banner width after `width`.
  static int next_max_banner_width(int width);
};

struct Vungle : Network {
  Vungle();
  static constexpr double kCheckMs = 15000;
  bool logging_enabled = false;
  std::map<std::string, platform::anim::TimerHandle> check_timers;
  std::function<void(bool start, const std::string& kind, const std::string& placement)> set_loaded_check_timer;
};

struct Mintegral : Network {
  Mintegral();
  bool use_cmp_consent = true;
  // The consent service's answers, read once at the start.
  std::function<bool()> is_subject_to_gdpr, is_consent_accepted;
  int banner_sticker_image = 2;
  bool auto_banner_sticker = true;
  std::string banner_place = "top";  // the test column's
  Json banner_args(const Json& hook) const;
};

struct Mobvista : Network {
  Mobvista();
  // The skippable video's show answers whether the plugin was there.
  std::function<bool(const Json& hook)> show_video_checked;
};

struct Adcolony : Network {
  Adcolony();
  std::function<void(bool on)> set_test_mode;
  // The zone list from init parameters: a list, or a text of comma-separated ids.
  static Json zones(const Json& sid);
};

struct Applovin : Network {
  Applovin();
  bool max = false;
};

struct Appodeal : Network {
  Appodeal();
  platform::plugins::AppodealPlugin* published = nullptr;
  // The plugin's ad kinds for the init flags ("banner", "interstitial", "rewardedVideo").
  static Json ad_kinds(const Json& params);
};

struct Avocarrot : Network {
  Avocarrot();
  Json test_devices;
  std::function<void()> is_rewarded_video_ready_check_async;
};

struct Chartboost : Network {
  Chartboost();
  platform::plugins::MirtalWin* desktop = nullptr;
  bool sdk_logging = false;
  std::function<bool()> isLoaded;  // whether an interstitial is ready, read at once
  std::function<void(bool paused)> on_pause;
  std::function<void()> on_destroy;
};

struct Fyber : Network {
  Fyber();
  platform::plugins::MirtalWin* library = nullptr;  // "mirtalLib" on the App Store, the desktop library on "windows"
};

struct Kidoz : Network {
  Kidoz();
};

struct Unityads : Network {
  Unityads();
  bool sdk_debug = false;
};

struct Huawei : Network {
  Huawei();
  static constexpr const char* kTestInterstitial[2] = {"fbyha3wf0q3xy6", "sapzf2ovdvt2o0"};
  static constexpr const char* kTestRewarded = "jtgjs7rmsze9rx";
  static constexpr const char* kTestBanner = "czcmr8go83iik9";
  bool banners_enabled = true;
  int banner_sticker_image = 2;
  bool auto_banner_sticker = true;
  int test_pid_index = 0;  // 0: no test interstitial load yet
  Json banner_args(const Json& hook, const std::string& placement) const;
};

struct Inmobi : Network {
  Inmobi();
};

// myTarget, OneMobile, Smaato and StartApp: one shape, their differences as data.
struct BannerNetwork : Network {
  struct Profile {
    const char* name;
    const char* event;
    bool on_itunes;      // the plugin also loads on the App Store
    bool rewarded;       // serves rewarded videos
    bool skippable;      // serves skippable interstitial videos
    bool cached_ready;   // rewarded readiness is the cached flag (else the plugin's)
    bool start_needs_pid;  // init starts (and subscribes) only with `pid`
    // Which hook ids each load sends: "sid", "pid+sid" or "" (none).
    const char* load_ids;
  };
  static const Profile& profile(const std::string& network);
  explicit BannerNetwork(const std::string& network);
  const Profile& p;
};

struct Superawesome : Network {
  Superawesome();
  bool webview_check = false;
};

// The fixed test ids of the columns that use no test table (settings, never printed).
std::string setting_text(const char* key);

// The app key of the network's account (setting `mintegral_app_key`).
std::string mintegral_app_key();

}  // namespace lib_ads_networks
