#pragma once
// The house-ad network "mirtal": the maker's own interstitials and rewarded
// videos, asked from the house-ad server ("/mirtal_xp.php") with plain GET
// requests and JSON answers. A static creative is a layout template and PNG
// pictures, cached in the caches folder under "xpcache/" and shown full
// screen by the creative view (lib_ads_mirtal_view); a video answer goes to
// the house video player (lib_ads_xp_video). Every stage of an ad is pinged
// back to the server, and once per install a referrer ping tells the server
// the game was installed ("lam_ref.json" remembers it went through).
//
// The adapter offers the ad library the operations every network offers
// (lib_ads_adapter::Adapter) and answers through "interstitial_event" and
// "video_event", translated from its own event "MirtalAdsEvent".
//
// Names the server sends become cache files only as one plain file name
// checked to stay in "xpcache/"; every address follows the ad layer's address
// rule (lib_ads_net); the advertising-id tokens are identifiers the server
// matches byte for byte, so they are sent but never printed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/startup_globals.hpp"
#include "game/lib_ads/lib_ads_contract.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/node.hpp"
#include "platform/net/net.hpp"

namespace lib_ads_mirtal {

using Json = nlohmann::json;

inline constexpr const char* VERSION = "1.24";
inline constexpr const char* kNetwork = "mirtal";
inline constexpr const char* kEvent = "MirtalAdsEvent";
inline constexpr const char* kPath = "/mirtal_xp.php";
inline constexpr const char* kCacheFolder = "xpcache";
inline constexpr const char* kReferrerFile = "lam_ref.json";
// The advertising id of a device that has none (and of a child player).
inline constexpr const char* kNullAdid = "00000000-0000-0000-0000-000000000000";
inline constexpr double kVideoInitWaitMs = 3000;
inline constexpr double kVideoInitPollMs = 250;
inline constexpr double kVideoInitRetryMs = 60000;
inline constexpr double kVideoLoadInFlightMs = 180000;
inline constexpr std::size_t kInstalledAppsLimit = 1250;
inline constexpr int kCacheDays = 30;
// The time-out a hook's `request_params` may ask for, in seconds, is held in
// this range; 30 s without one.
inline constexpr double kMinTimeoutS = 1, kMaxTimeoutS = 60, kDefaultTimeoutS = 30;

// --- what the view and the video clicks use -------------------------------------

struct Opened {
  bool ok = false;
  std::string how;  // "inline" or "store" when ok
};
// Opens the promoted app: the store's install sheet inside the game when the
// inline-install switch is on and `sku` is given (referrer
// "utm_source=<own sku>&utm_campaign=<campaign>[&utm_content=<creative id>]",
// values percent-encoded), else the store page `url` (https or a store link
// only), else nothing.
Opened open_promoted_app(const std::string& sku, const std::string& url, const std::string& creative_id,
                         const std::string& campaign = "xp");
// The inline-install switch: a boolean `xp_lib_ads_inline_disabled` of
// `crosspromo_params` decides (its opposite), else the setting
// `lib_ads_inline_install` when set, else off.
bool inline_install_enabled();
// The install referrer open_promoted_app passes.
std::string install_referrer(const std::string& campaign, const std::string& creative_id);

// --- module values ----------------------------------------------------------------

// The creative endpoint: `crosspromo_endpoint_server` + "/mirtal_xp.php",
// else the scheme (`network_mode`) + `lib_ads_mirtal_host` + the path;
// nullopt when neither is set.
std::optional<std::string> endpoint_base();
// W and H of the view (written with record::number_text): the actual
// content width; the safe area's height in
// portrait builds, else the actual content height.
double view_width();
double view_height();
// Base64 of the AES-256-CBC cipher of `data` keyed by the advertising id.
std::string token(std::string_view data, std::string_view adid);
// The advertising id the tokens use (the null id when none is known).
std::string advertising_id();

// The installed-apps text from a package list: the house prefixes shortened
// to their one-letter codes, ";"-joined, stopping before the first id that
// would pass 1250 characters; Base64 unless `plain`.
std::string installed_apps_text(const std::vector<std::string>& packages, bool plain);
// The one-letter codes of the two house prefixes ("p." and "n." follow the
// prefixes of `house_package_prefixes`, in that order).
inline constexpr const char* kPrefixCodes[2] = {"p.", "n."};
// Whether installed apps are left out of requests: either switch, or a
// child player.
bool installed_apps_disabled();

// The pairs of a hook's `url_params` that may ride along: "key=value" pieces
// with a plain key that is not one of the request's own keys, decoded here
// (the address rule encodes them again). Dropped pieces leave a debug line.
lib_ads_net::Query url_params(const Json& hook);
// The HTTP options of a hook's `request_params`: only `timeout` (seconds),
// held in range.
platform::net::Options request_options(const Json& hook);
// A file name from the server as a cache name: one component of
// [A-Za-z0-9._-] (no "." or "..") ending in `extension` (any name when it is
// empty); nullopt otherwise.
std::optional<std::string> cache_name(std::string_view name, std::string_view extension);
// The cache name of an image address with the image suffix put before
// ".png"; nullopt for an address with a backslash, a ".." component, or
// without a plain ".png" name.
std::optional<std::string> image_name(std::string_view url, std::string_view suffix);
// The statuses the house-ad server answers with: 200 and 304; any other is a failure.
bool accepted_status(long status);
// "xpcache/NAME".
std::string cache_path(const std::string& name);
// `url` with the values of the token and installed-apps keys hidden, for
// debug lines.
std::string masked(std::string_view url);

// --- the house-ad request ----------------------------------------------------------

class Adapter;

class HouseRequest {
 public:
  HouseRequest(Adapter& owner, Json app_id, std::string ad_type);
  ~HouseRequest();
  HouseRequest(const HouseRequest&) = delete;
  HouseRequest& operator=(const HouseRequest&) = delete;

  Json app_id;  // the hook's `pid`
  std::string ad_type;
  std::optional<std::string> kind;  // "static" or "video"
  std::string request_url;          // keys o to api
  std::string load_url;             // the last creative request without ia, iae and the hook's keys
  bool _is_ready = false;
  Json request_id;  // null when none
  std::string sku;
  Json creative_data;  // static: the answer's `assets`
  platform::net::Handle download_request = 0;
  struct Download {
    std::string filename, url;
  };
  std::vector<Download> download_queue;
  platform::display::NodePtr view, bg_overlay;
  Json view_data;  // the creative on screen
  std::optional<std::string> video_state;  // "loading", "ready", "showing"
  double video_state_time = 0;
  std::string video_view_url;
  std::vector<std::string> video_sent;
  bool video_clicked = false;

  void init();
  std::string type_url() const;
  std::string base_url() const;
  bool load_creative(const Json& options);
  void show_creative(const Json& options);
  bool is_ready() const;
  void on_video_event(const Json& event);
  void notify(const std::string& status, const Json& extra = Json::object());
  void notify_ad_server(const std::string& status, const Json& values = Json::object());
  void on_displayed();
  void close_view_if_files_gone();
  void cancel_request();
  void debug_close_creative(const Json& event);
  void destroy();
  // Stops what the request has running and takes its view off the screen.
  // The adapter does it at the application's exit, while the stage, the
  // timers and the input the view is registered with still live; the ad
  // layer itself goes only among the program's last statics, after those.
  void shut_down();

  // Handles a creative answer (also the test answers' entry).
  void on_creative_answer(bool network_error, const std::string& error, long status, const std::string& body,
                          const std::string& url, bool test_simulated);
  // Closes the view on screen; `clicked` sends "clicked" before "closed".
  void close_view(bool clicked);
  // Every file the creative on screen needs ("xpcache/..." paths).
  std::vector<std::string> creative_files(const Json& creative) const;

 private:
  Adapter& owner_;
  platform::input::ListenerId debug_listener_ = 0;
  KeyBlock::Hold key_hold_;
  // Counts the views shown, so a hook of a view already gone does nothing.
  std::uint64_t view_serial_ = 0;
  // Callbacks that may outlive the request (the parents' gate) hold it weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  void remove_view();
  void finish_view(bool clicked);
  void on_video_click(const Json& event);
  void template_step();
  void image_step();
  void next_download();
  void fail(const std::string& info, const Json& extra = Json::object());
  Json cached_template() const;
  void release_keys();
};

// The player of the house videos as the adapter sees it; install() wires it
// to lib_ads_xp_video, tests to their own.
struct VideoPlayer {
  std::function<bool()> available;
  std::function<std::optional<std::string>()> plugin_version;
  std::function<bool()> ready_for_loads;
  std::function<bool()> initialized;                // an init started and did not fail
  std::function<std::optional<bool>()> init_success;  // nullopt while pending
  std::function<std::pair<bool, std::string>(std::function<void(const Json&)> listener, const Json& options)> init;
  std::function<std::pair<bool, std::string>(const std::string& ad_type, const std::string& answer, bool test,
                                             const std::string& notify_url, const std::optional<std::string>& click_token)>
      load;
  std::function<bool(const std::string& ad_type)> is_ready;
  std::function<std::pair<bool, std::string>(const std::string& ad_type, const Json& skip_after_s)> show;
  std::function<void(bool on)> set_inline_install;
  std::string inline_campaign = "xpv";
};
// The loader the adapter calls on first need; empty or answering nullopt:
// no player (tolerated).
void set_video_player_loader(std::function<std::optional<VideoPlayer>()> loader);

// --- the adapter ---------------------------------------------------------------------

class Adapter : public lib_ads_contract::Network {
 public:
  Adapter();
  ~Adapter() override;

  // Fixed when the module loads.
  std::optional<std::string> endpoint;  // _AD_REQUEST_URL
  std::string orientation, suffix, adid, aaid, own_token;
  double W = 0, H = 0;

  std::unique_ptr<HouseRequest> interstitial, rewarded;
  std::string installed_apps;
  bool installed_apps_plain = false;  // sent without Base64
  bool installed_apps_fetched = false;
  std::optional<VideoPlayer> player;
  bool player_tried = false;
  std::optional<double> last_video_init;
  // The reply of the referrer ping in flight.
  platform::net::Handle referrer_request = 0;

  std::function<std::pair<bool, std::string>()> init_video;
  std::function<void(const Json& event)> on_remote_config_event;
  std::function<bool()> is_interstitial_loaded;
  std::function<bool()> video_enabled;
  std::function<Json()> test_params;
  std::function<std::pair<bool, std::string>(const std::string& ad_type, const std::optional<std::string>& test_response)>
      test_load;

  void refresh_installed_apps();
  void send_referrer_ping();
  void wait_for_video_init(std::function<void()> callback);
  // The player, loaded on first need.
  VideoPlayer* video_player();
  void on_video_listener(const Json& event);
  HouseRequest& request(const std::string& ad_type, const Json& app_id);
  HouseRequest* request_for(const std::string& ad_type);

 private:
  std::vector<platform::anim::TimerHandle> waits_;
  bool video_initialising();
  void poll_video_init(double started, std::function<void()> callback);
};

// The adapter module of this run (made on first need), and a fresh one for tests.
std::shared_ptr<Adapter> module();
// Adds the module to the ad library's list ("lib_ads_networks::install") and
// gives it the house video player.
void install();
void reset();

// The debug panel: "Init", "Load interstitial", "Show interstitial",
// "Interstitial ready" at (x, y).
platform::display::NodePtr test(float x, float y);

// A debug line of the adapter, with the setting `debug` on.
void debug_line(const std::string& message);
// The game's run time in ms (0 before the clock is set).
double now_ms();

}  // namespace lib_ads_mirtal
