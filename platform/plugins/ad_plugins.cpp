/*
 * Simulates ad network plugins: calls are recorded, and the outcome of loads and shows is played
 * from a JSON script on timers. An AdProfile gives each operation a role, and AdPlugin::call()
 * acts on that role: it answers at once, settles a load, or starts a show whose statuses go out
 * one by one on the event bus. A placement has to settle as loaded before it can be shown, and a
 * show uses it up. Plugins live in a registry by name, are made on first request and receive their
 * network's script. A separate class at the end caches ads by itself and reports to one listener
 * instead of the bus.
 */
#include "platform/plugins/ad_plugins.hpp"

#include <algorithm>

#include "platform/anim/timers.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/text/json_file.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/xp_video.hpp"

namespace platform::plugins {
namespace {

constexpr const char* kConfigFile = "ad_plugins.json";
constexpr const char* kPluginPrefix = "plugin.mirtal.lib_ads.";
// Times used where the script gives none. A load or a caching round answers after 500 ms; a show
// raises its first status after 100 ms and the following ones 1000 ms apart; init events also come
// after 100 ms.
constexpr double kUnreachableMs = 500;
constexpr double kShowStepMs = 1000;
constexpr double kFirstStatusMs = 100;

void debug(const std::string& m) { platform::log::debug("AD_PLUGINS", m); }

using R = AdOp::Role;

// Describes an operation that call() records and answers with a fixed value, null by default. The
// role stays at AdOp's default, and secret holds zero-based indices of arguments to mask in the
// record.
AdOp rec(std::string op, Json answer = nullptr, std::vector<int> secret = {}) {
  AdOp o;
  o.op = std::move(op);
  o.answer = std::move(answer);
  o.secret_args = std::move(secret);
  return o;
}
// Describes an operation with an effect. placement is the zero-based argument that names the
// placement, or -1 for the one last loaded of the same kind. type goes into the events, while kind
// keys the loaded state and defaults to type; a skippable video thus raises "interstitial" events
// but is tracked apart as "skippable".
AdOp act(std::string op, R role, std::string type, int placement = 0, std::string kind = "") {
  AdOp o;
  o.op = std::move(op);
  o.role = role;
  o.type = std::move(type);
  o.kind = kind.empty() ? o.type : std::move(kind);
  o.placement = placement;
  return o;
}

const std::vector<std::string> kInterstitialShow = {"opened", "closed"};
const std::vector<std::string> kRewardedShow = {"show_video_started", "show_video_finished"};
const std::map<std::string, std::vector<std::string>> kFyberShow = {
    {"interstitial", {"displayed", "show_interstitial_closed"}}, {"rewardedVideo", kRewardedShow}};
// Statuses raised when the user closes the show before its sequence has run out; they replace
// whatever was still to come.
const std::map<std::string, std::vector<std::string>> kFyberEarly = {
    {"interstitial", {"show_interstitial_closed"}}, {"rewardedVideo", {"show_video_aborted"}}};

// Builds the table that make() searches. Most entries are keyed by network name and the desktop
// ones by "lib_mirtal_win." plus a name, so two profiles can carry the same network and read the
// same script.
std::map<std::string, AdProfile> make_profiles() {
  std::map<std::string, AdProfile> p;
  auto add = [&](AdProfile prof) {
    // Defaults fill a map only when it is wholly empty. A profile that sets one has to list every
    // type it shows, or a show of the missing type has no statuses unless the script supplies
    // them.
    if (prof.show.empty()) prof.show = {{"interstitial", kInterstitialShow}, {"rewardedVideo", kRewardedShow}};
    if (prof.early.empty()) prof.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"show_video_aborted"}}};
    // Reading the key from prof is fine here: std::move is only a cast, and the assignment that
    // empties prof runs after the key has been used.
    p[prof.network] = std::move(prof);
  };
  // Listed as plain records, yet call() recognises these three by name and changes the banner
  // state for them.
  const auto banner_ops = [] {
    return std::vector<AdOp>{rec("show_banner"), rec("hide_banner"), rec("destroy_banner")};
  };
  {
    AdProfile a{"admob", "AdmobEvent"};
    // Loads take their placement from argument 0, while readiness checks and shows use -1: after
    // load_interstitial with "a", show_interstitial shows "a" whatever its own arguments are.
    a.ops = {rec("SetDebugMode"), rec("set_init_on_background_thread"), act("init", R::Init, ""),
             rec("set_test_devices", nullptr, {0}), rec("set_test_mode"), rec("set_auto_banner_sticker"),
             rec("get_auto_banner_sticker"), rec("show_banner_sticker"), rec("list_test_devices"),
             rec("get_banner_info", Json{{"width", 320}, {"height", 50}}), rec("open_ad_inspector"),
             act("load_interstitial", R::Load, "interstitial"), act("is_interstitial_loaded", R::Ready, "interstitial", -1),
             act("show_interstitial", R::Show, "interstitial", -1), act("load_banner", R::Banner, "banner"),
             act("load_video", R::Load, "rewardedVideo"), act("is_video_loaded", R::Ready, "rewardedVideo", -1),
             act("show_video", R::Show, "rewardedVideo", -1), act("load_native_ad", R::Load, "native_ad"),
             act("show_native_ad", R::Show, "native_ad", -1)};
    for (auto& b : banner_ops()) a.ops.push_back(b);
    a.show = {{"interstitial", kInterstitialShow}, {"rewardedVideo", kRewardedShow}, {"native_ad", kInterstitialShow}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"show_video_aborted"}}, {"native_ad", {"closed"}}};
    add(a);
  }
  {
    AdProfile a{"ironsource", "IronsourceEvent"};
    a.ops = {rec("SetDebugMode"), rec("set_rv_manual_mode"), rec("set_level_play_listeners"), rec("set_banners_enabled"),
             rec("set_max_banner_width"), rec("enable_impression_listener"), rec("enable_test_suite"),
             rec("launch_test_suite"), act("init", R::Init, ""), rec("set_auto_banner_sticker"),
             rec("get_auto_banner_sticker"), rec("show_banner_sticker"), rec("check_integration"),
             act("load_interstitial", R::Load, "interstitial"), act("is_interstitial_loaded", R::Ready, "interstitial"),
             act("show_interstitial", R::Show, "interstitial"), act("load_video", R::Load, "rewardedVideo"),
             act("is_video_loaded", R::Ready, "rewardedVideo"), act("show_video", R::Show, "rewardedVideo"),
             act("load_banner", R::Banner, "banner"), rec("enable_admob_test_mode", nullptr, {0}),
             rec("set_admob_configuration")};
    // Addresses init by position, the ninth entry. An operation inserted before it shifts the
    // index, and the mask would then fall on the wrong operation.
    a.ops[8].secret_args = {0};  // init: the app key
    for (auto& b : banner_ops()) a.ops.push_back(b);
    a.show = {{"interstitial", kInterstitialShow}, {"rewardedVideo", {"opened", "show_video_finished", "closed"}}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"show_video_aborted", "closed"}}};
    // Makes init raise an extra event and lets the first status of a show bring an impression
    // event, if the script has one.
    a.ironsource_extras = true;
    // Adds the placement as "ad_unit_id" to the events of loads and shows.
    a.ad_unit_ids = true;
    add(a);
  }
  {
    // Sets neither show nor early, so add() supplies both default sequences.
    AdProfile a{"vungle", "VungleEvent"};
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial"),
             act("show_interstitial", R::Show, "interstitial"), act("is_interstitial_loaded", R::Ready, "interstitial"),
             act("load_video", R::Load, "rewardedVideo"), act("show_video", R::Show, "rewardedVideo"),
             act("is_video_loaded", R::Ready, "rewardedVideo"), rec("SetSDKLogging"), rec("get_gdpr_status", 1),
             rec("set_gdpr_status")};
    add(a);
  }
  {
    AdProfile a{"mintegral", "MintegralEvent"};
    a.ops = {rec("set_debug_mode"), act("init", R::Init, ""), rec("set_auto_banner_sticker"),
             rec("get_auto_banner_sticker"), rec("show_banner_sticker"),
             act("load_interstitial", R::Load, "interstitial"), act("show_interstitial", R::Show, "interstitial"),
             act("is_interstitial_loaded", R::Ready, "interstitial"), act("load_video", R::Load, "rewardedVideo"),
             act("show_video", R::Show, "rewardedVideo"), act("is_video_loaded", R::Ready, "rewardedVideo"),
             act("load_banner", R::Banner, "banner")};
    // The index is zero-based: argument 0 is recorded as given and argument 1 is masked.
    a.ops[1].secret_args = {1};  // init: the app key
    for (auto& b : banner_ops()) a.ops.push_back(b);
    add(a);
  }
  {
    AdProfile a{"mobvista", "MobvistaEvent"};
    // show_video reads its placement from argument 1, but load_video and is_video_loaded read
    // argument 0. The show succeeds only if its second argument names a placement that was loaded.
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial"),
             act("show_interstitial", R::Show, "interstitial", -1),
             act("is_interstitial_loaded", R::Ready, "interstitial", -1),
             act("load_skippable_video", R::Load, "interstitial", 0, "skippable"),
             act("show_skippable_video", R::Show, "interstitial", -1, "skippable"),
             act("is_skippable_video_loaded", R::Ready, "interstitial", -1, "skippable"),
             act("load_video", R::Load, "rewardedVideo"), act("show_video", R::Show, "rewardedVideo", 1),
             act("is_video_loaded", R::Ready, "rewardedVideo")};
    a.ops[1].secret_args = {1};
    add(a);
  }
  {
    AdProfile a{"adcolony", "AdColonyEvent"};
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), rec("set_test_mode"),
             act("load_interstitial", R::Load, "interstitial"), act("show_interstitial", R::Show, "interstitial", -1),
             act("is_interstitial_loaded", R::Ready, "interstitial", -1), act("load_video", R::Load, "rewardedVideo"),
             act("show_video", R::Show, "rewardedVideo"), act("is_video_loaded", R::Ready, "rewardedVideo", -1)};
    // call() raises this type and status once init_ms has passed. Without an init_answer, init
    // raises no event of the network's own name.
    a.init_answer = {{"type", "init"}, {"status", "success"}};
    add(a);
  }
  {
    AdProfile a{"applovin", "ApplovinEvent"};
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), rec("set_test_mode"),
             act("load_interstitial", R::Load, "interstitial"), act("show_interstitial", R::Show, "interstitial"),
             act("is_interstitial_loaded", R::Ready, "interstitial"), act("load_video", R::Load, "rewardedVideo"),
             act("show_video", R::Show, "rewardedVideo"), act("is_video_loaded", R::Ready, "rewardedVideo"),
             rec("show_mediation_debugger")};
    a.show = {{"interstitial", {"displayed", "closed"}}, {"rewardedVideo", kRewardedShow}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"show_video_cancelled"}}};
    add(a);
  }
  {
    AdProfile a{"avocarrot", "AvocarrotEvent"};
    // is_video_ready and is_video_loaded are two names for the same lookup, as both have the kind
    // "rewardedVideo".
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial"),
             act("is_interstitial_ready", R::Ready, "interstitial", -1), act("show_interstitial", R::Show, "interstitial", -1),
             act("load_banner", R::Banner, "banner"), act("load_video", R::Load, "rewardedVideo"),
             act("is_video_ready", R::Ready, "rewardedVideo", -1), act("is_video_loaded", R::Ready, "rewardedVideo", -1),
             act("show_video", R::Show, "rewardedVideo", -1), rec("set_test_devices", nullptr, {0}),
             rec("list_test_devices"), rec("show_banner"), rec("hide_banner")};
    // early is left empty and still gets its defaults from add(), which checks the two maps
    // separately.
    a.show = {{"interstitial", {"displayed", "closed"}}, {"rewardedVideo", kRewardedShow}};
    add(a);
  }
  {
    AdProfile a{"chartboost", "ChartboostEvent"};
    // Even the loads use -1 here. No load ever names a placement, so each kind has a single slot
    // under the empty name, which the script can serve through its "*" entry.
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load", R::Load, "interstitial", -1),
             act("isLoaded", R::Ready, "interstitial", -1), act("show", R::Show, "interstitial", -1),
             act("load_video", R::Load, "rewardedVideo", -1), act("is_video_loaded", R::Ready, "rewardedVideo", -1),
             act("show_video", R::Show, "rewardedVideo", -1), rec("SetSDKLogging")};
    a.ops[1].secret_args = {1};  // init: the app signature
    add(a);
  }
  {
    AdProfile a{"fyber", "FyberEvent"};
    // This network has no readiness operation, so a caller learns of a finished load only from its
    // event. A show that comes too early leaves a debug line and raises nothing.
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial", -1),
             act("show_interstitial", R::Show, "interstitial", -1), act("load_banner", R::Banner, "banner", -1),
             act("load_video", R::Load, "rewardedVideo", -1), act("show_video", R::Show, "rewardedVideo", -1)};
    a.ops[1].secret_args = {0, 1};
    for (auto& b : banner_ops()) a.ops.push_back(b);
    a.show = kFyberShow;
    a.early = kFyberEarly;
    add(a);
  }
  {
    AdProfile a{"kidoz", "KidozEvent"};
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial", -1),
             act("show_interstitial", R::Show, "interstitial", -1),
             act("is_interstitial_loaded", R::Ready, "interstitial", -1), act("load_video", R::Load, "rewardedVideo", -1),
             act("show_video", R::Show, "rewardedVideo", -1), act("is_video_loaded", R::Ready, "rewardedVideo", -1),
             rec("show_banner")};
    a.show = {{"interstitial", {"displayed", "closed"}}, {"rewardedVideo", {"displayed", "reward", "closed"}}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"closed"}}};
    // Translates a status as it is raised: a load scripted as "noads" goes out as "failed".
    // Scripts keep using the untranslated word.
    a.words = {{"noads", "failed"}};
    add(a);
  }
  {
    AdProfile a{"unityads", "UnityAdsEvent"};
    // The skippable operations are the only source of "interstitial" events here; the loaded state
    // sits under "skippable".
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""),
             act("load_skippable_video", R::Load, "interstitial", 0, "skippable"),
             act("is_skippable_video_loaded", R::Ready, "interstitial", 0, "skippable"),
             act("show_skippable_video", R::Show, "interstitial", 0, "skippable"),
             act("load_video", R::Load, "rewardedVideo"), act("is_video_loaded", R::Ready, "rewardedVideo"),
             act("show_video", R::Show, "rewardedVideo")};
    a.show = {{"interstitial", {"displayed", "finished"}}, {"rewardedVideo", kRewardedShow}};
    a.early = {{"interstitial", {"finished"}}, {"rewardedVideo", {"show_video_aborted"}}};
    add(a);
  }
  {
    AdProfile a{"huawei", "HuaweiAdsEvent"};
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), rec("set_auto_banner_sticker"),
             rec("get_auto_banner_sticker"), rec("show_banner_sticker"), act("load_interstitial", R::Load, "interstitial"),
             act("is_interstitial_loaded", R::Ready, "interstitial", -1),
             act("show_interstitial", R::Show, "interstitial", -1), act("load_video", R::Load, "rewardedVideo"),
             act("is_video_loaded", R::Ready, "rewardedVideo", -1), act("show_video", R::Show, "rewardedVideo", -1),
             act("load_banner", R::Banner, "banner"), rec("set_content_rating")};
    for (auto& b : banner_ops()) a.ops.push_back(b);
    a.show = {{"interstitial", {"displayed", "closed"}}, {"rewardedVideo", kRewardedShow}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"show_video_cancelled"}}};
    add(a);
  }
  {
    AdProfile a{"inmobi", "InMobiEvent"};
    // The banner records are written out because this network has no destroy_banner, which
    // banner_ops() would add.
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial"),
             act("show_interstitial", R::Show, "interstitial"), act("is_interstitial_loaded", R::Ready, "interstitial"),
             act("load_banner", R::Banner, "banner"), rec("show_banner"), rec("hide_banner"),
             act("load_video", R::Load, "rewardedVideo"), act("show_video", R::Show, "rewardedVideo"),
             act("is_video_loaded", R::Ready, "rewardedVideo")};
    a.ops[1].secret_args = {0};  // init: the account id
    add(a);
  }
  // The four banner networks: which argument carries the placement of a load.
  for (const auto& [name, event, at] : std::vector<std::tuple<std::string, std::string, int>>{
           {"mytarget", "MyTargetEvent", 0}, {"onemobile", "OnemobileEvent", 1}, {"smaato", "SmaatoEvent", 1},
           {"startapp", "StartAppEvent", -1}}) {
    // The index at applies to the loads only; shows take the last loaded placement. With at = 1,
    // loading with ["x", "p"] loads "p", and the next show uses "p". With -1 the placement is the
    // empty name.
    AdProfile a{name, event};
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial", at),
             act("show_interstitial", R::Show, "interstitial", -1), act("load_banner", R::Banner, "banner", at),
             rec("show_banner"), rec("hide_banner")};
    if (name != "onemobile") {
      a.ops.push_back(act("load_video", R::Load, "rewardedVideo", at));
      a.ops.push_back(act("show_video", R::Show, "rewardedVideo", -1));
    }
    if (name == "smaato") {
      a.ops.push_back(act("load_skippable_video", R::Load, "interstitial", at, "skippable"));
      a.ops.push_back(act("show_skippable_video", R::Show, "interstitial", -1, "skippable"));
    }
    if (name == "startapp") {
      a.ops.push_back(act("is_video_loaded", R::Ready, "rewardedVideo", -1));
      a.ops.push_back(act("is_interstitial_loaded", R::Ready, "interstitial", -1));
      // init is at index 1 for all four networks, because the conditional operations are appended
      // behind the common ones.
      a.ops[1].secret_args = {0};  // init: the application id
    }
    add(a);
  }
  {
    AdProfile a{"superawesome", "SuperawesomeEvent"};
    // Every operation that needs a placement reads it from argument 0, so a show must repeat the
    // placement of its load; a show without arguments looks for the empty name.
    a.ops = {rec("SetDebugMode"), act("init", R::Init, ""), rec("set_test_mode"), rec("set_parental_gate_mode"),
             act("load_interstitial", R::Load, "interstitial"), act("show_interstitial", R::Show, "interstitial"),
             act("is_interstitial_loaded", R::Ready, "interstitial"),
             act("load_skippable_video", R::Load, "interstitial", 0, "skippable"),
             act("show_skippable_video", R::Show, "interstitial", 0, "skippable"),
             act("is_skippable_video_loaded", R::Ready, "interstitial", 0, "skippable"),
             act("load_video", R::Load, "rewardedVideo"), act("show_video", R::Show, "rewardedVideo"),
             act("is_video_loaded", R::Ready, "rewardedVideo"), rec("check_webview"), rec("set_webview_check")};
    a.show = {{"interstitial", {"displayed", "closed"}}, {"rewardedVideo", {"show_video_started", "show_video_finished", "closed"}}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"closed"}}};
    add(a);
  }
  // The desktop library's entries, under the names of their operations there.
  {
    AdProfile a{"admob", "AdmobEvent"};
    a.ops = {act("load_interstitial", R::Load, "interstitial", 0), act("isLoaded", R::Ready, "interstitial", -1),
             act("show_interstitial", R::Show, "interstitial", -1), act("load_banner", R::Banner, "banner"),
             rec("show_banner"), rec("hide_banner"), act("load_video", R::Load, "rewardedVideo"),
             act("isVideoLoaded", R::Ready, "rewardedVideo", -1), act("show_video", R::Show, "rewardedVideo", -1),
             rec("on_pause"), rec("on_resume"), rec("on_destroy")};
    a.show = {{"interstitial", kInterstitialShow}, {"rewardedVideo", kRewardedShow}};
    a.early = {{"interstitial", {"closed"}}, {"rewardedVideo", {"show_video_aborted"}}};
    // Stored directly because add() would key it by network and overwrite the "admob" entry made
    // above. That also skips the defaults, so show and early are set by hand.
    p["lib_mirtal_win.Admob"] = a;
  }
  {
    AdProfile a{"chartboost", "ChartboostEvent"};
    a.ops = {act("load", R::Load, "interstitial", -1), act("isLoaded", R::Ready, "interstitial", -1),
             act("show", R::Show, "interstitial", -1), rec("on_pause"), rec("on_resume"), rec("destroy")};
    // Only interstitials are listed, matching the operations: this entry has no video.
    a.show = {{"interstitial", kInterstitialShow}};
    a.early = {{"interstitial", {"closed"}}};
    p["lib_mirtal_win.Chartboost"] = a;
  }
  {
    AdProfile a{"fyber", "FyberEvent"};
    a.ops = {act("init", R::Init, ""), act("load_interstitial", R::Load, "interstitial", -1),
             act("show_interstitial", R::Show, "interstitial", -1), act("load_video", R::Load, "rewardedVideo", -1),
             act("show_video", R::Show, "rewardedVideo", -1), act("create_banner", R::Banner, "banner", -1),
             rec("show_banner"), rec("hide_banner"), rec("destroy_banner")};
    // init is the first operation in this list, hence index 0, unlike the entry of the same
    // network above.
    a.ops[0].secret_args = {0, 1};
    a.show = kFyberShow;
    a.early = kFyberEarly;
    p["lib_mirtal_win.Fyber"] = a;
  }
  return p;
}

// The registry behind the free functions. It owns the plugins through unique_ptr, so a pointer
// handed out stays valid while the map grows and until reset_ad_plugins() clears it.
struct World {
  std::map<std::string, AdProfile> profiles = make_profiles();
  std::map<std::string, std::unique_ptr<AdPlugin>> plugins;  // by plugin name
  Json config = Json::object();                              // by network
};
World& w() {
  static World world;
  return world;
}

// Falls back when j is not an object, the key is absent or the value is not a string, so a
// mistyped script entry acts like a missing one instead of throwing.
std::string text(const Json& j, const char* k, const std::string& otherwise = "") {
  auto it = j.is_object() ? j.find(k) : j.end();
  return it != j.end() && it->is_string() ? it->get<std::string>() : otherwise;
}
// The same fallback for numbers: 250 is taken, but "250" in quotes is a string and gives the
// default.
double number(const Json& j, const char* k, double otherwise) {
  auto it = j.is_object() ? j.find(k) : j.end();
  return it != j.end() && it->is_number() ? it->get<double>() : otherwise;
}

// Finds the plugin called name or creates it from the profile. An existing plugin is returned
// without a look at profile_key, and an unknown profile gives nullptr. The registry keeps
// ownership.
AdPlugin* make(const std::string& name, const std::string& profile_key) {
  auto& ws = w();
  if (auto it = ws.plugins.find(name); it != ws.plugins.end()) return it->second.get();
  auto prof = ws.profiles.find(profile_key);
  if (prof == ws.profiles.end()) return nullptr;
  auto plugin = std::make_unique<AdPlugin>(prof->second);
  // A plugin made after the configuration was loaded gets its script here; those made before get
  // it from load_ad_plugins_config().
  if (auto c = ws.config.find(prof->second.network); c != ws.config.end()) plugin->configure(*c);
  return ws.plugins.emplace(name, std::move(plugin)).first->second.get();
}

}  // namespace

// One running show. next is the index of the status to raise next. Timers hold the show weakly, so
// a step that fires after the show has ended finds nothing to do.
struct AdPlugin::Show {
  std::string type, placement;
  std::vector<std::string> statuses;
  std::size_t next = 0;
  double step_ms = 0;
  display::NodePtr view;
};

// Leaves at most the last four characters readable: "abcdefgh" becomes "****efgh", and "abcd"
// becomes "****". Arrays are masked item by item, so ["abcdef", 5] gives "[****cdef,****]". Null
// gives an empty string, and an empty string stays empty.
std::string mask_secret(const Json& value) {
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? "," : "") + mask_secret(value[i]);
    return out + "]";
  }
  if (!value.is_string()) return value.is_null() ? "" : "****";
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty()) return s;
  return "****" + (s.size() > 4 ? s.substr(s.size() - 4) : std::string());
}

// Builds the overlay for a running show, with a title, the masked placement and a close square,
// and puts it on the stage. The caller keeps the returned group and removes it when the show ends.
// on_close may be empty.
display::NodePtr new_show_placeholder(const std::string& network, const std::string& type, const std::string& placement,
                                      std::function<void()> on_close) {
  const auto& m = display::stage().metrics();
  auto g = display::new_group(nullptr);
  g->name = "ad_plugin_show";
  auto bg = display::new_rect(g.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  bg->name = "ad_plugin_background";
  bg->tint = {0.1f, 0.1f, 0.12f, 1};
  bg->add_touch_listener([](const display::TouchEvent&) { return true; });
  auto title = display::new_text(g.get(), network + " " + (type == "rewardedVideo" ? "rewarded video" : type),
                                 m.contentWidth / 2, m.contentHeight / 2 - 12, "DejaVuSans-Bold", 18);
  title->name = "ad_plugin_title";
  auto sub = display::new_text(g.get(), mask_secret(Json(placement)), m.contentWidth / 2, m.contentHeight / 2 + 14, "DejaVuSans", 12);
  sub->name = "ad_plugin_placement";
  sub->tint = {0.75f, 0.75f, 0.75f, 1};
  // Measured from the screen origin and the actual size, so the square follows the real corner
  // when the visible area exceeds the content area: origin -20 and actual width 360 give x = 320.
  auto close = display::new_rect(g.get(), m.screenOriginX + m.actualContentWidth - 20, m.screenOriginY + 20, 28, 28);
  close->name = "ad_plugin_close";
  close->tint = {0.85f, 0.3f, 0.3f, 1};
  close->add_tap_listener([on_close = std::move(on_close)](const display::TouchEvent&) {
    if (on_close) on_close();
    return true;
  });
  display::stage().root().insert(g);
  return g;
}

// alive_ is a shared flag that timers and close listeners hold weakly. It lets a callback find out
// that this plugin is gone or was reset before it touches any member.
AdPlugin::AdPlugin(AdProfile profile) : profile_(std::move(profile)), alive_(std::make_shared<bool>(true)) {}

AdPlugin::~AdPlugin() {
  *alive_ = false;
  // The display tree holds the overlay too, so dropping show_ alone would leave it on screen.
  if (show_ && show_->view) show_->view->remove_self();
}

// Compares exact names and returns the first match. The pointer leads into profile_.ops, so it is
// good for as long as that list stays unchanged.
const AdOp* AdPlugin::find(std::string_view op) const {
  for (const auto& o : profile_.ops)
    if (o.op == op) return &o;
  return nullptr;
}

bool AdPlugin::has(std::string_view op) const { return find(op) != nullptr; }

// The script may set another provider name for the events; otherwise it is the network's name.
std::string AdPlugin::provider() const { return text(config_, "provider", profile_.network); }

// Null means no script, and anything else that is not an object is treated the same after a debug
// line. A load already waiting or a show already running keeps the answer or statuses it read
// earlier.
void AdPlugin::configure(const Json& config) {
  if (!config.is_null() && !config.is_object()) {
    debug(profile_.network + ": the script is not an object; the network stays unreachable");
    config_ = Json();
    return;
  }
  config_ = config;
}

Json AdPlugin::script(const std::string& placement) const {
  // The key is checked first because operator[] on a const JSON object requires it to exist.
  const Json* places = config_.is_object() && config_.contains("placements") ? &config_["placements"] : nullptr;
  if (places && places->is_object()) {
    // The exact name wins over "*". An entry that is not an object is passed over, so "*" can
    // still answer for it.
    if (auto it = places->find(placement); it != places->end() && it->is_object()) return *it;
    if (auto it = places->find("*"); it != places->end() && it->is_object()) return *it;
  }
  // The answer for a placement without a script: each load fails after 500 ms.
  return {{"load", "noads"}, {"info", "no network"}, {"load_ms", kUnreachableMs}};
}

// Turns an operation's placement index into a name. A string is used as it is and a number as its
// JSON text, so 42 becomes "42"; any other type, or an index past the end of args, gives the empty
// name.
std::string AdPlugin::placement_of(const AdOp& op, const Json& args) const {
  if (op.placement >= 0 && args.is_array() && static_cast<std::size_t>(op.placement) < args.size()) {
    const Json& a = args[op.placement];
    if (a.is_string()) return a.get<std::string>();
    if (a.is_number()) return a.dump();
    return "";
  }
  // For -1 the last load of the same kind decides; if there was none, the name is empty.
  if (op.placement < 0)
    if (auto it = current_.find(op.kind); it != current_.end()) return it->second;
  return "";
}

// Runs fn later unless the plugin has been reset or destroyed by then. The callbacks capture this,
// so the flag has to be tested before fn is entered.
void AdPlugin::after(double ms, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  anim::timers().perform_with_delay(ms, [alive, fn = std::move(fn)](anim::TimerEvent&) {
    if (auto a = alive.lock(); a && *a) fn();
  });
}

// The single entry point for operations. It records the call first and then acts by role; only
// readiness checks and recorded operations give an answer, the others return null and report
// through events.
Json AdPlugin::call(std::string_view name, const Json& args_in) {
  // A lone value counts as a list of one argument, so "a" is handled as ["a"].
  const Json args = args_in.is_array() ? args_in : Json::array({args_in});
  const AdOp* op = find(name);
  AdCall c{std::string(name), args, anim::timers().now()};
  // Masking changes only the copy kept in the record; args still holds the real values, from which
  // the placement is read below.
  if (op)
    for (int i : op->secret_args)
      if (i >= 0 && static_cast<std::size_t>(i) < c.args.size() && !c.args[i].is_null()) c.args[i] = mask_secret(c.args[i]);
  // Stored before the check for an unknown operation, so a mistyped name also shows up in the
  // report.
  calls_.push_back(std::move(c));
  if (!op) {
    debug(profile_.network + ": no operation " + std::string(name));
    return nullptr;
  }
  switch (op->role) {
    case R::Record:
      // Answers with the first argument of the latest set_auto_banner_sticker, read back from the
      // recorded calls, or false if there was no such call or it had no arguments.
      if (op->op == "get_auto_banner_sticker") {
        const AdCall* set = last("set_auto_banner_sticker");
        return set && !set->args.empty() ? set->args[0] : Json(false);
      }
      // Brings back a hidden banner only if the last requested placement has loaded. A load shows
      // its banner by itself when it settles, so this matters after hide_banner.
      if (op->op == "show_banner") banner_shown_ = loaded("banner", current_["banner"]);
      if (op->op == "hide_banner") banner_shown_ = false;
      if (op->op == "destroy_banner") {
        banner_shown_ = false;
        // Forgets every loaded banner, so show_banner has no effect until another load succeeds.
        loaded_["banner"].clear();
      }
      return op->answer;
    case R::Init: {
      // Only the events wait for this delay. No other role checks whether init was called, so
      // loads are answered without it.
      const double ms = number(config_, "init_ms", kFirstStatusMs);
      if (profile_.init_answer.is_object()) {
        const std::string type = text(profile_.init_answer, "type"), status = text(profile_.init_answer, "status");
        after(ms, [this, type, status] { raise(type, status); });
      }
      if (profile_.ironsource_extras) after(ms, [this] { raise_named("IronsourceInit", Json::object()); });
      return nullptr;
    }
    case R::Load:
    case R::Banner: {
      const std::string placement = placement_of(*op, args);
      // Set when the load is requested, not when it settles. After loads of "a" and then "b", a
      // show with placement -1 asks for "b" even if only "a" has arrived.
      current_[op->kind] = placement;
      load(*op, placement);
      return nullptr;
    }
    case R::Ready:
      return loaded(op->kind, placement_of(*op, args));
    case R::Show: {
      const std::string placement = placement_of(*op, args);
      if (!loaded(op->kind, placement)) {
        debug(profile_.network + ": " + op->op + " with nothing loaded for '" + placement + "'");
        return nullptr;
      }
      // One load pays for one show; a second show without a new load stops at the check above. The
      // state is cleared under kind, while the show reports under type.
      loaded_[op->kind][placement] = false;
      start_show(op->type, placement);
      return nullptr;
    }
  }
  return nullptr;
}

void AdPlugin::load(const AdOp& op, const std::string& placement) {
  const Json s = script(placement);
  const std::string answer = text(s, "load", "noads");
  // Any other word in the script leaves the load unanswered: no event is raised, and an earlier
  // result for this placement stands.
  if (answer != "loaded" && answer != "noads") return;
  const double ms = number(s, "load_ms", kUnreachableMs);
  const std::string info = text(s, "info", "no fill");
  const std::string type = op.type, kind = op.kind;
  // Captures copies, because the placement string is a local of call() and is gone when the timer
  // fires.
  auto settle = [this, answer, info, type, kind, placement] {
    // The state changes before the event goes out, so a listener that shows the ad straight from
    // "loaded" finds it ready. A failed load also clears an earlier success.
    loaded_[kind][placement] = answer == "loaded";
    if (type == "banner") banner_shown_ = answer == "loaded";
    Json extra = Json::object();
    if (answer == "noads") extra["info"] = info;
    if (profile_.ad_unit_ids) extra["ad_unit_id"] = placement;
    raise(type, answer, extra);
  };
  // With a delay of zero or less the event is raised before call() returns.
  if (ms <= 0) settle();
  else after(ms, settle);
}

// Uses find() at both levels, so asking about an unknown kind or placement adds no entry and gives
// false.
bool AdPlugin::loaded(const std::string& kind, const std::string& placement) const {
  auto k = loaded_.find(kind);
  if (k == loaded_.end()) return false;
  auto p = k->second.find(placement);
  return p != k->second.end() && p->second;
}

// Completes an event and sends it under the network's event name. The common fields are written
// over extra, so extra cannot replace the type or status.
void AdPlugin::raise(const std::string& type, const std::string& status, const Json& extra) {
  Json e = extra.is_object() ? extra : Json::object();
  e["name"] = profile_.event_name;
  e["provider"] = provider();
  e["type"] = type;
  auto word = profile_.words.find(status);
  e["status"] = word != profile_.words.end() ? word->second : status;
  raise_named(profile_.event_name, e);
}

void AdPlugin::raise_named(const std::string& name, const Json& event) {
  Json e = event;
  e["name"] = name;
  // Stored before it is dispatched, so the list keeps the order of raising even when a listener
  // causes further events.
  raised_.push_back(e);
  input::bus().dispatch(name, e);
}

void AdPlugin::start_show(const std::string& type, const std::string& placement) {
  // Only one show runs at a time. The earlier one is taken down silently, without its remaining
  // statuses.
  if (show_) finish_show();
  const Json s = script(placement);
  auto show = std::make_shared<Show>();
  show->type = type;
  show->placement = placement;
  // A list in the script replaces the profile's sequence entirely, and entries that are not
  // strings are skipped. An empty list shows the overlay until the first step and raises nothing.
  if (s.contains("show") && s["show"].is_array()) {
    for (const Json& st : s["show"])
      if (st.is_string()) show->statuses.push_back(st.get<std::string>());
  } else if (auto it = profile_.show.find(type); it != profile_.show.end()) {
    show->statuses = it->second;
  }
  // The overlay hangs in the display tree and its listener captures this, so it needs the same
  // flag test as the timers.
  std::weak_ptr<bool> alive = alive_;
  show->view = new_show_placeholder(profile_.network, type, placement, [this, alive] {
    if (auto a = alive.lock(); a && *a) end_show_early();
  });
  show_ = show;
  show->step_ms = number(s, "show_ms", kShowStepMs);
  std::weak_ptr<Show> weak = show;
  after(kFirstStatusMs, [this, weak] { step_show(weak); });
}

void AdPlugin::step_show(const std::weak_ptr<Show>& weak) {
  auto sh = weak.lock();
  // A timer left over from a show that was closed or replaced ends here.
  if (!sh || sh != show_) return;
  // Only an empty sequence gets this far; a longer one is finished below, right after its last
  // status.
  if (sh->next >= sh->statuses.size()) {
    finish_show();
    return;
  }
  const std::string status = sh->statuses[sh->next++];
  Json extra = Json::object();
  if (profile_.ad_unit_ids) extra["ad_unit_id"] = sh->placement;
  raise(sh->type, status, extra);
  // next was advanced above, so 1 means that the first status has just gone out. A string
  // impression is passed on unchanged, anything else as JSON text.
  if (profile_.ironsource_extras && sh->next == 1 && config_.is_object() && config_.contains("impression")) {
    const Json& imp = config_["impression"];
    raise_named("IronsourceImpressionEvent", {{"impressionData", imp.is_string() ? imp.get<std::string>() : imp.dump()}});
  }
  // A listener may have ended this show or started another during the events; going on would then
  // close or time the wrong one.
  if (sh != show_) return;
  // The overlay goes with the last status: with two statuses and default times they come 100 ms
  // and 1100 ms after the show began.
  if (sh->next >= sh->statuses.size()) finish_show();
  else after(sh->step_ms, [this, weak] { step_show(weak); });
}

// Takes the overlay down without raising anything. show_ is emptied before the view is removed, so
// the show no longer counts as running at that point.
void AdPlugin::finish_show() {
  auto sh = std::move(show_);
  show_.reset();
  if (sh && sh->view) sh->view->remove_self();
}

void AdPlugin::end_show_early() {
  // This reference keeps the show alive past finish_show(), since its type and placement are still
  // needed for the events.
  auto sh = show_;
  if (!sh) return;
  const Json s = script(sh->placement);
  std::vector<std::string> statuses;
  // As with "show", a list in the script replaces the profile's statuses, and an empty one closes
  // in silence.
  if (s.contains("early") && s["early"].is_array()) {
    for (const Json& st : s["early"])
      if (st.is_string()) statuses.push_back(st.get<std::string>());
  } else if (auto it = profile_.early.find(sh->type); it != profile_.early.end()) {
    statuses = it->second;
  }
  // Ends the show before the events, so a listener that starts another show from them does not
  // have it closed here.
  finish_show();
  for (const auto& st : statuses) {
    Json extra = Json::object();
    if (profile_.ad_unit_ids) extra["ad_unit_id"] = sh->placement;
    raise(sh->type, st, extra);
  }
}

int AdPlugin::count(std::string_view op) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) { return c.op == op; }));
}

// Searches from the newest call backwards. The pointer leads into calls_, so use it before another
// call is recorded or reset() runs.
const AdCall* AdPlugin::last(std::string_view op) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->op == op) return &*it;
  return nullptr;
}

Json AdPlugin::report() const {
  Json calls = Json::array(), raised = Json::array();
  for (const auto& c : calls_) calls.push_back({{"op", c.op}, {"args", c.args}, {"at_ms", c.at_ms}});
  for (const auto& e : raised_) raised.push_back(e);
  return {{"network", profile_.network}, {"calls", calls}, {"raised", raised}, {"banner_shown", banner_shown_}};
}

// Voids the waiting timers, removes a running show and forgets calls, events and loaded ads. The
// script in config_ stays and serves the calls that follow.
void AdPlugin::reset() {
  *alive_ = false;
  // Timers set from here on watch the new flag; those set earlier hold the old one, which is
  // already false.
  alive_ = std::make_shared<bool>(true);
  finish_show();
  calls_.clear();
  raised_.clear();
  loaded_.clear();
  current_.clear();
  banner_shown_ = false;
}

const std::map<std::string, AdProfile>& ad_profiles() { return w().profiles; }

AdPlugin* ad_plugin(std::string_view plugin_name) {
  const std::string name(plugin_name);
  // The one plugin outside the family.
  if (name == "plugin.mirtal.huawei.ads") return make(name, "huawei");
  // Searching at position 0 only makes this a test for the prefix.
  if (name.rfind(kPluginPrefix, 0) != 0) return nullptr;
  std::string network = name.substr(std::char_traits<char>::length(kPluginPrefix));
  // The mediation build of AdMob is the same network.
  const std::string profile = network == "admob_mediation" ? "admob" : network;
  // Desktop profiles have a dot in their key, so refusing dots keeps them from being reached
  // through the plugin prefix.
  if (profile.find('.') != std::string::npos) return nullptr;
  // Registered under the full plugin name, so the mediation build and the plain one keep separate
  // state while sharing a profile and a script.
  return make(name, profile);
}

// Returns false only for a file that is present but unusable. A missing file counts as success and
// leaves the current configuration as it was.
bool load_ad_plugins_config() {
  // One that is too large, not JSON or not an object is kept aside, and every
  // network stays unreachable.
  auto file = text::read_json_file(kConfigFile, fs::Folder::Documents, text::JsonShape::Object, "AD_PLUGINS");
  if (!file.present) return true;
  if (!file.value) return false;
  const Json& doc = *file.value;
  // Starts from nothing, so a network that has vanished from the file loses its script.
  w().config = Json::object();
  std::string wrong;
  // One bad entry does not spoil the rest: its name is collected for a single warning and the
  // other networks are still taken.
  for (auto& [network, script] : doc.items()) {
    if (!script.is_object()) {
      wrong += (wrong.empty() ? "" : ", ") + network;
      continue;
    }
    w().config[network] = script;
  }
  if (!wrong.empty())
    log::debug("AD_PLUGINS", "WARNING: " + std::string(kConfigFile) + ": not an object, so unreachable: " + wrong);
  // Plugins that already exist are given their script again, or null if they no longer have one.
  // The lookup goes by network, so plugins of the same network get the same script.
  for (auto& [name, plugin] : w().plugins) {
    auto c = w().config.find(plugin->profile().network);
    plugin->configure(c != w().config.end() ? *c : Json());
  }
  // This plugin is not in the registry, so the loop above does not reach it.
  auto a = w().config.find("appodeal");
  appodeal_plugin().configure(a != w().config.end() ? *a : Json());
  return true;
}

// The list is in order of plugin name. The pointers remain the registry's and end with
// reset_ad_plugins().
std::vector<std::pair<std::string, AdPlugin*>> ad_plugins_in_use() {
  std::vector<std::pair<std::string, AdPlugin*>> out;
  for (auto& [name, plugin] : w().plugins) out.emplace_back(name, plugin.get());
  return out;
}

Json ad_plugins_report() {
  Json out = Json::object();
  for (auto& [name, plugin] : w().plugins) out[name] = plugin->report();
  // The two plugins outside the registry appear only once they have been used.
  if (!appodeal_plugin().calls().empty()) out["appodeal"] = appodeal_plugin().report();
  if (xp_video().used()) out[XpVideo::kName] = xp_video().report();
  return out;
}

// Destroys the registered plugins, so pointers from ad_plugin() must not be used afterwards. The
// profiles stay, and later requests build new plugins.
void reset_ad_plugins() {
  w().plugins.clear();
  w().config = Json::object();
  appodeal_plugin().reset();
  xp_video().reset();
}

// Dereferences make() without a check, so network must have a "lib_mirtal_win." profile; the three
// callers pass fixed names that do. name_ goes into the registry key, which gives each library
// object its own plugins.
AdPlugin& MirtalWin::entry(const std::string& network) {
  return *make(name_ + "." + network, "lib_mirtal_win." + network);
}

void MirtalWin::Admob(const std::string& op, const Json& args, const Callback& callback) {
  Json answer = entry("Admob").call(op, args);
  // Only the two readiness operations use the callback, and it runs before this method returns. An
  // answer that is not a boolean counts as false.
  if ((op == "isLoaded" || op == "isVideoLoaded") && callback) callback(answer.is_boolean() && answer.get<bool>());
}

// True comes only from isLoaded with an ad ready; the other operations answer null, which turns
// into false.
bool MirtalWin::Chartboost(const std::string& op, const Json& args) {
  Json answer = entry("Chartboost").call(op, args);
  return answer.is_boolean() && answer.get<bool>();
}

void MirtalWin::Fyber(const std::string& op, const Json& args) { entry("Fyber").call(op, args); }

MirtalWin& lib_mirtal_win() {
  static MirtalWin lib;
  return lib;
}

MirtalWin& mirtal_lib() {
  // Shares the profiles and scripts with the library above but registers its plugins as
  // "mirtalLib.Admob" and so on, so loads in one are not seen by the other.
  static MirtalWin lib("mirtalLib");
  return lib;
}

// --- the published plugin that caches by itself ------------------------------

void AppodealPlugin::record(std::string op, Json args) { calls_.push_back({std::move(op), std::move(args), anim::timers().now()}); }

int AppodealPlugin::count(std::string_view op) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) { return c.op == op; }));
}

void AppodealPlugin::after(double ms, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  anim::timers().perform_with_delay(ms, [alive, fn = std::move(fn)](anim::TimerEvent&) {
    if (auto a = alive.lock(); a && *a) fn();
  });
}

void AppodealPlugin::configure(const Json& config) {
  if (!config.is_null() && !config.is_object()) {
    debug("appodeal: the script is not an object; nothing is ever cached");
    config_ = Json();
    return;
  }
  config_ = config;
}

// Reports to the listener given to init(), not to the event bus. The event is kept for the report
// even when there is no listener, and "data" is left out when null.
void AppodealPlugin::phase(const std::string& kind, const std::string& p, const Json& data) {
  Json e = {{"provider", "appodeal"}, {"type", kind}, {"phase", p}};
  if (!data.is_null()) e["data"] = data;
  raised_.push_back(e);
  if (listener_) listener_(e);
}

// Plays one round of caching for a kind and reports "loaded" or "failed". init() starts it for
// each kind, and finish() starts it again after a show.
void AppodealPlugin::cache(const std::string& kind) {
  const Json cached = config_.is_object() ? config_.value("cached", Json::object()) : Json::object();
  // Only a literal true in the script fills the cache; 1 or "true" counts as a failure. The result
  // is fixed now, so a script that changes during the delay does not affect this round.
  const bool fills = cached.is_object() && cached.value(kind, Json(false)) == Json(true);
  after(number(config_, "cache_ms", kUnreachableMs), [this, kind, fills] {
    cached_[kind] = fills;
    phase(kind, fills ? "loaded" : "failed");
  });
}

void AppodealPlugin::init(Listener listener, const Json& options) {
  Json o = options;
  // Masks the key in the copy that is recorded; options itself is unchanged.
  if (o.is_object() && o.contains("appKey")) o["appKey"] = mask_secret(o["appKey"]);
  record("init", Json::array({o}));
  listener_ = std::move(listener);
  kinds_.clear();
  // A list of types replaces the three defaults, and an empty list caches nothing.
  if (options.is_object() && options.contains("adTypes") && options["adTypes"].is_array()) {
    for (const Json& k : options["adTypes"])
      if (k.is_string()) kinds_.push_back(k.get<std::string>());
  } else {
    kinds_ = {"banner", "interstitial", "rewardedVideo"};
  }
  // By default "init" comes at 100 ms and the caching results at 500 ms. A script with a cache_ms
  // of 50 puts the results first.
  after(kFirstStatusMs, [this] { phase("", "init"); });
  for (const auto& k : kinds_) cache(k);
}

bool AppodealPlugin::isLoaded(const std::string& kind, const Json& options) {
  record("isLoaded", options.is_null() ? Json::array({kind}) : Json::array({kind, options}));
  auto it = cached_.find(kind);
  return it != cached_.end() && it->second;
}

void AppodealPlugin::show(const std::string& kind, const Json& options) {
  record("show", options.is_null() ? Json::array({kind}) : Json::array({kind, options}));
  if (!cached_[kind]) {
    debug("appodeal: show of " + kind + " with nothing cached");
    return;
  }
  // A banner has no overlay and no phases, and it stays cached after being shown.
  if (kind == "banner") {
    banner_shown_ = true;
    return;
  }
  // Has to come before the new show is set up, because finish() clears showing_kind_ and starts
  // caching for the kind that was on screen.
  if (view_) finish();
  cached_[kind] = false;
  showing_kind_ = kind;
  phases_.clear();
  next_ = 0;
  const Json* script = config_.is_object() && config_.contains("show") ? &config_["show"] : nullptr;
  // The script lists phases by kind, and a list found there replaces the default sequence as a
  // whole.
  if (script && script->is_object() && script->contains(kind) && (*script)[kind].is_array()) {
    for (const Json& p : (*script)[kind])
      if (p.is_string()) phases_.push_back(p.get<std::string>());
  } else {
    phases_ = kind == "rewardedVideo" ? std::vector<std::string>{"playbackBegan", "playbackEnded", "closed"}
                                      : std::vector<std::string>{"displayed", "closed"};
  }
  std::weak_ptr<bool> alive = alive_;
  view_ = new_show_placeholder("appodeal", kind, "", [this, alive] {
    if (auto a = alive.lock(); a && *a) end_show_early();
  });
  after(kFirstStatusMs, [this] { step(); });
}

void AppodealPlugin::step() {
  if (!view_) return;
  if (next_ >= phases_.size()) {
    finish();
    return;
  }
  const std::string p = phases_[next_++];
  // The reward goes out only with "playbackEnded". A "reward" in the script replaces the default
  // as a whole and is not merged with it.
  const Json reward = config_.is_object() ? config_.value("reward", Json{{"amount", 1}, {"name", "reward"}}) : Json{{"amount", 1}, {"name", "reward"}};
  phase(showing_kind_, p, p == "playbackEnded" ? reward : Json());
  // The listener may have closed the show during the phase, and then there is nothing left to
  // time.
  if (!view_) return;
  if (next_ >= phases_.size()) finish();
  else after(number(config_, "show_ms", kShowStepMs), [this] { step(); });
}

void AppodealPlugin::finish() {
  auto v = std::move(view_);
  view_.reset();
  if (v) v->remove_self();
  // Starts caching the next ad of the same kind, so this plugin needs no load operation. The kind
  // has to be read before it is cleared below.
  if (!showing_kind_.empty()) cache(showing_kind_);
  showing_kind_.clear();
}

void AppodealPlugin::end_show_early() {
  if (!view_) return;
  // A copy, because finish() clears showing_kind_ and the phases below still need the kind.
  const std::string kind = showing_kind_;
  // Closing early reports just "closed", unless the script has a list for this kind; an empty list
  // there reports nothing.
  std::vector<std::string> phases = {"closed"};
  const Json* early = config_.is_object() && config_.contains("early") ? &config_["early"] : nullptr;
  if (early && early->is_object() && early->contains(kind) && (*early)[kind].is_array()) {
    phases.clear();
    for (const Json& p : (*early)[kind])
      if (p.is_string()) phases.push_back(p.get<std::string>());
  }
  finish();
  for (const auto& p : phases) phase(kind, p);
}

void AppodealPlugin::hide(const std::string& kind) {
  record("hide", Json::array({kind}));
  // Only the banner has a state to hide; for other kinds the call is merely recorded.
  if (kind == "banner") banner_shown_ = false;
}

Json AppodealPlugin::report() const {
  Json calls = Json::array();
  for (const auto& c : calls_) calls.push_back({{"op", c.op}, {"args", c.args}, {"at_ms", c.at_ms}});
  return {{"network", "appodeal"}, {"calls", calls}, {"raised", raised_}, {"banner_shown", banner_shown_}};
}

void AppodealPlugin::reset() {
  *alive_ = false;
  alive_ = std::make_shared<bool>(true);
  // Removes the overlay directly, because finish() would start another round of caching.
  if (view_) view_->remove_self();
  view_.reset();
  listener_ = nullptr;
  calls_.clear();
  raised_.clear();
  cached_.clear();
  kinds_.clear();
  showing_kind_.clear();
  banner_shown_ = false;
  // Drops the script as well, unlike AdPlugin::reset(), so every caching round fails until
  // configure() is called again.
  config_ = Json();
}

AppodealPlugin& appodeal_plugin() {
  static AppodealPlugin plugin;
  return plugin;
}


}  // namespace platform::plugins
