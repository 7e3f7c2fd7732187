// The house-ad adapter: module values, tokens, the installed-apps text, the
// referrer ping, the video gate, the adapter operations and the translation
// of "MirtalAdsEvent" for the ad library. The request object is in
// lib_ads_mirtal_request.cpp.
#include "game/lib_ads/lib_ads_mirtal.hpp"

#include <algorithm>
#include <cctype>

#include "game/core/globals.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_xp_video.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/text/codec.hpp"
#include "platform/text/crypto.hpp"

namespace lib_ads_mirtal {

namespace {

std::function<std::optional<VideoPlayer>()>& player_loader() {
  static std::function<std::optional<VideoPlayer>()> loader;
  return loader;
}

std::string id_text(const Json* v) {
  if (!v || !(v->is_string() || v->is_number())) return "";
  return record::to_text(*v);
}

// The keys the creative request, its template request and its pings carry
// themselves; a hook's extra keys may not name them.
constexpr const char* kOwnKeys[] = {"o",     "s",  "aaid", "w",   "h",  "a",   "q",    "app_version",
                                    "app_version_string", "build", "api", "t", "xpv", "ia", "iae",
                                    "tpl",   "cn", "rid",  "asku", "ref"};

bool plain_key(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// One row of the translation of "MirtalAdsEvent" for the ad library.
struct Translation {
  const char* type;
  const char* status;
  const char* line;    // the status line
  const char* unit;    // "" for none
  const char* action;
  int success;  // -1: no field
  bool info;
};
constexpr Translation kTranslations[] = {
    {"interstitial", "loaded", "interstitial_loaded", "interstitial_event", "preload", 1, false},
    {"interstitial", "noads", "interstitial_noads", "interstitial_event", "preload", 0, true},
    {"interstitial", "displayed", "interstitial_displayed", "interstitial_event", "displayed", -1, false},
    {"interstitial", "clicked", "interstitial_clicked", "interstitial_event", "clicked", -1, false},
    {"interstitial", "closed", "interstitial_closed", "interstitial_event", "closed", -1, false},
    {"interstitial", "show_failed", "interstitial_show_error", "interstitial_event", "closed", 0, true},
    {"rewarded", "loaded", "rewarded_loaded", "video_event", "preload", 1, false},
    {"rewarded", "noads", "rewarded_noads", "video_event", "preload", 0, true},
    {"rewarded", "displayed", "rewarded_displayed", "video_event", "displayed", -1, false},
    {"rewarded", "rewarded", "rewarded_finished", "video_event", "playback_ended", 1, false},
    {"rewarded", "clicked", "rewarded_clicked", "", "", -1, false},
    {"rewarded", "closed", "rewarded_closed", "video_event", "closed", -1, true},
    {"rewarded", "show_failed", "rewarded_show_error", "video_event", "closed", 0, true},
};

std::weak_ptr<Adapter>& current() {
  static std::weak_ptr<Adapter> a;
  return a;
}

}  // namespace

// --- opening the promoted app -------------------------------------------------------

bool inline_install_enabled() {
  if (const Json* v = record::find(settings::params("crosspromo_params"), "xp_lib_ads_inline_disabled");
      v && v->is_boolean())
    return !v->get<bool>();
  if (const Json* v = settings::get("lib_ads_inline_install"); v && !v->is_null()) return *v == true;
  return false;
}

std::string install_referrer(const std::string& campaign, const std::string& creative_id) {
  using platform::text::url_encode;
  std::string r = "utm_source=" + url_encode(settings::text("sku")) +
                  "&utm_campaign=" + url_encode(campaign.empty() ? "xp" : campaign);
  // Made safe: values go percent-encoded, so a creative id cannot add referrer keys ("&gclid=").
  if (!creative_id.empty()) r += "&utm_content=" + url_encode(creative_id);
  return r;
}

Opened open_promoted_app(const std::string& sku, const std::string& url, const std::string& creative_id,
                         const std::string& campaign) {
  if (!sku.empty() && inline_install_enabled() &&
      lib_installed_apps::inline_install(sku, std::nullopt, install_referrer(campaign, creative_id)))
    return {true, "inline"};
  if (!url.empty()) {
    // Made safe: a store address from the server opens only as an https page or a store link.
    bool openable = false;
    for (const char* scheme : {"https://", "market://", "itms-apps://"}) openable = openable || url.rfind(scheme, 0) == 0;
    if (!openable) {
      debug_line("store page refused (not https nor a store link): " + url);
      return {};
    }
    if (url.rfind("https://", 0) == 0) {
      if (!platform::native::open_url(url)) return {};
    } else if (!lib_installed_apps::open_app(sku, std::nullopt, url)) {
      return {};
    }
    return {true, "store"};
  }
  return {};
}

// --- module values --------------------------------------------------------------------

std::optional<std::string> endpoint_base() {
  const std::string server = settings::text("crosspromo_endpoint_server");
  if (!server.empty()) return server + kPath;
  const std::string host = settings::text("lib_ads_mirtal_host");
  if (host.empty()) return std::nullopt;
  return settings::text("network_mode", "https://") + host + kPath;
}

double view_width() {
  const auto& m = platform::display::stage().metrics();
  return m.contentWidth - 2 * m.screenOriginX;
}

double view_height() {
  const auto& m = platform::display::stage().metrics();
  if (settings::text("orientation", "portrait") != "landscape") return m.actualContentHeight - m.safe.top - m.safe.bottom;
  return m.contentHeight - 2 * m.screenOriginY;
}

std::string token(std::string_view data, std::string_view adid) {
  return platform::text::aes256_cbc_encrypt_text_key(data, adid).value_or("");
}

std::string advertising_id() {
  const auto& id = lib_ads_utils::ADID;
  return id && !id->empty() ? *id : std::string(kNullAdid);
}

std::string installed_apps_text(const std::vector<std::string>& packages, bool plain) {
  const auto prefixes = lib_installed_apps::house_prefixes();
  std::string text;
  bool first = true;
  for (std::string id : packages) {
    for (std::size_t i = 0; i < prefixes.size() && i < 2; ++i) {
      const std::string& p = prefixes[i];
      if (p.empty()) continue;
      for (std::size_t at = id.find(p); at != std::string::npos; at = id.find(p, at + 2))
        id.replace(at, p.size(), kPrefixCodes[i]);
    }
    if (text.size() + id.size() + 1 > kInstalledAppsLimit) break;
    if (!first) text += ';';
    text += id;
    first = false;
  }
  if (plain || text.empty()) return text;
  return platform::text::base64_encode(text);
}

bool installed_apps_disabled() {
  if (settings::flag("lib_ads_mirtal_installed_apps_disabled")) return true;
  const auto* remote = record::find(settings::params("crosspromo_params"), "xp_lib_ads_installed_disabled");
  return remote && *remote == true;
}

// Made safe: a hook's extra keys become encoded pairs that may not name the request's own keys.
lib_ads_net::Query url_params(const Json& hook) {
  lib_ads_net::Query out;
  const Json* v = record::find(hook, "url_params");
  if (!v || v->is_null()) return out;
  if (!v->is_string()) {
    debug_line("url_params ignored: not a text");
    return out;
  }
  std::string_view text = v->get_ref<const std::string&>();
  while (!text.empty() && (text.front() == '&' || text.front() == '?')) text.remove_prefix(1);
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view piece = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (piece.empty()) continue;
    const auto eq = piece.find('=');
    const std::string key = eq == std::string_view::npos ? "" : lib_installed_apps::url_decode(piece.substr(0, eq));
    bool own = false;
    for (const char* k : kOwnKeys) own = own || key == k;
    if (!plain_key(key) || own) {
      debug_line("url_params piece dropped: " + std::string(piece));
      continue;
    }
    out.emplace_back(key, lib_installed_apps::url_decode(piece.substr(eq + 1)));
  }
  return out;
}

// Made safe: of a hook's HTTP options only a bounded time-out is taken.
platform::net::Options request_options(const Json& hook) {
  platform::net::Options o;
  double seconds = kDefaultTimeoutS;
  const Json& params = record::object_or_empty(hook, "request_params");
  for (const auto& [key, value] : params.items()) {
    if (key != "timeout") {
      debug_line("request_params entry ignored: " + key);
      continue;
    }
    if (auto n = record::number_or_numeric_text(&value); n && *n == *n) seconds = std::clamp(*n, kMinTimeoutS, kMaxTimeoutS);
  }
  o.timeout_ms = static_cast<int>(seconds * 1000);
  return o;
}

// Made safe: a file name from the server must name one plain file right in the cache folder.
std::optional<std::string> cache_name(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size() || !name.ends_with(extension)) return std::nullopt;
  if (name == "." || name == ".." || name.find("..") != std::string_view::npos) return std::nullopt;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return std::nullopt;
  // Joined under the cache folder it must still name a file right in it.
  const auto joined = std::filesystem::path(kCacheFolder) / std::string(name);
  if (joined.lexically_normal().parent_path() != std::filesystem::path(kCacheFolder)) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> image_name(std::string_view url, std::string_view suffix) {
  if (url.find('\\') != std::string_view::npos) return std::nullopt;
  std::string_view rest = url;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part == "..") return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  const auto slash = url.rfind('/');
  std::string name(slash == std::string_view::npos ? url : url.substr(slash + 1));
  if (!suffix.empty() && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
    name.insert(name.size() - 4, suffix);
  return cache_name(name, ".png");
}

bool accepted_status(long status) { return status == 200 || status == 304; }

std::string cache_path(const std::string& name) { return std::string(kCacheFolder) + "/" + name; }

// Made safe: the advertising-id tokens and the installed apps never reach a log line or an event.
std::string masked(std::string_view url) {
  std::string out(url);
  for (const char* key : {"aaid", "asku", "ia"}) {
    const std::string needle = std::string(key) + "=";
    for (std::size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) {
      if (at > 0 && out[at - 1] != '?' && out[at - 1] != '&') continue;
      const std::size_t from = at + needle.size();
      const std::size_t to = out.find('&', from);
      out.replace(from, (to == std::string::npos ? out.size() : to) - from, "<hidden>");
    }
  }
  return out;
}

void set_video_player_loader(std::function<std::optional<VideoPlayer>()> loader) { player_loader() = std::move(loader); }

// --- the adapter ------------------------------------------------------------------------

Adapter::Adapter() : Network(kNetwork, kEvent, {}) {
  check_source = false;
  secret_fields = {"ADID", "AAID", "aaid", "asku"};
  orientation = settings::text("orientation", "portrait");
  suffix = std::get<0>(utils::getSuffix());
  adid = advertising_id();
  aaid = token(adid, adid);
  own_token = token(adid + settings::text("sku"), adid);
  W = view_width();
  H = view_height();
  endpoint = endpoint_base();
  if (endpoint && !lib_ads_net::checked_url(*endpoint, {}, "house-ad endpoint")) endpoint.reset();

  video_enabled = [this] {
    if (!settings::flag("xp_video_enabled")) return false;
    VideoPlayer* p = video_player();
    return p && p->ready_for_loads && p->ready_for_loads();
  };

  init = [this](const Json& params) {
    std::string info;
    if (initialized) {
      info = "Already inititalized";
    } else {
      debug("init");
      status("init");
      lib_cache::remove_documents_dir(kCacheFolder);
      const bool ready = lib_cache::ensure_dir(kCacheFolder);
      if (ready) {
        lib_cache::cleanup(kCacheFolder, kCacheDays);
        initialized = true;
        refresh_installed_apps();
        subscribe(kEvent, [this](const Json& e) {
          if (on_adsRequest) on_adsRequest(e);
          return false;
        });
        subscribe("firebase_remote_config_event", [this](const Json& e) {
          on_remote_config_event(e);
          return false;
        });
        send_referrer_ping();
        init_video();
      } else {
        info = "Cache directory error";
      }
    }
    // Made safe: the advertising id and its token stay off the bus, which any listener can print.
    Json e = {{"action", "initialize"}, {"provider", kNetwork}, {"success", initialized},
              {"AppId", id_text(record::find(params, "pid"))}};
    if (!info.empty()) e["info"] = info;
    platform::input::bus().dispatch("lib_ads_event", std::move(e));
  };

  init_video = [this]() -> std::pair<bool, std::string> {
    if (!settings::flag("xp_video_enabled")) return {false, "xp_video_disabled"};
    VideoPlayer* p = video_player();
    if (!p) return {false, "module_error"};
    if (!p->available || !p->available()) return {false, "plugin_not_available"};
    last_video_init = now_ms();
    Json options = {{"parental_gate", settings::flag("parental_gate")}, {"inline_install", inline_install_enabled()}};
    return p->init([this](const Json& e) { on_video_listener(e); }, options);
  };

  on_remote_config_event = [this](const Json&) {
    if (!initialized) return;
    refresh_installed_apps();
    if (VideoPlayer* p = video_player(); p && p->set_inline_install) p->set_inline_install(inline_install_enabled());
  };

  load_interstitial = [this](const Json& hook) {
    if (!initialized) {
      lib_ads_adapter::raise_unit_event("interstitial_event", kNetwork, "preload", false, {{"info", "not initialized"}});
      return;
    }
    const Json* pid = record::find(hook, "pid");
    if (!pid || pid->is_null()) return;
    status("interstitial_load");
    HouseRequest& r = request("interstitial", *pid);
    if (r.is_ready()) {
      lib_ads_adapter::raise_unit_event("interstitial_event", kNetwork, "preload", true, {{"info", "already loaded"}});
      return;
    }
    wait_for_video_init([this, hook] {
      if (interstitial) interstitial->load_creative(hook);
    });
  };

  show_interstitial = [this](const Json& hook) {
    if (!interstitial) return;
    if (interstitial->kind == std::optional<std::string>("video") || interstitial->is_ready()) {
      status("interstitial_show");
      interstitial->show_creative(hook);
    }
  };

  is_interstitial_ready = [this](const Json&) { return interstitial && interstitial->is_ready(); };

  is_interstitial_loaded = [this] {
    const bool ready = interstitial && interstitial->is_ready();
    lib_ads_adapter::raise_unit_event("interstitial_event", kNetwork, "is_loaded", ready);
    return ready;
  };

  load_rewarded_video = [this](const Json& hook) {
    if (!initialized) {
      lib_ads_adapter::raise_unit_event("video_event", kNetwork, "preload", false, {{"info", "not initialized"}});
      return;
    }
    wait_for_video_init([this, hook] {
      if (!video_enabled()) {
        lib_ads_adapter::raise_unit_event("video_event", kNetwork, "preload", false, {{"info", "xp_video_disabled"}});
        return;
      }
      const Json* pid = record::find(hook, "pid");
      if (!pid || pid->is_null()) return;
      status("rewarded_load");
      HouseRequest& r = request("rewarded", *pid);
      if (r.is_ready()) {
        lib_ads_adapter::raise_unit_event("video_event", kNetwork, "preload", true, {{"info", "already loaded"}});
        return;
      }
      r.load_creative(hook);
    });
  };

  is_rewarded_video_ready = [this](const Json&) { return rewarded && rewarded->is_ready(); };

  show_rewarded_video = [this](const Json& hook) {
    if (rewarded && rewarded->is_ready()) {
      status("rewarded_show");
      rewarded->show_creative(hook);
      return;
    }
    lib_ads_adapter::raise_unit_event("video_event", kNetwork, "closed", false, {{"info", "not_ready"}});
  };

  on_adsRequest = [this](const Json& e) {
    if (record::text(e, "name") != kEvent || record::text(e, "provider") != kNetwork) return;
    const std::string type = record::text(e, "type"), st = record::text(e, "status");
    for (const auto& t : kTranslations) {
      if (type != t.type || st != t.status) continue;
      status(t.line);
      if (!*t.unit) return;
      Json extra = {{"_event", e}};
      if (const Json* f = record::find(e, "format"); f && !f->is_null()) extra["format"] = *f;
      if (t.info)
        if (const Json* i = record::find(e, "info"); i && !i->is_null()) extra["info"] = *i;
      std::optional<bool> success;
      if (t.success >= 0) success = t.success == 1;
      lib_ads_adapter::raise_unit_event(t.unit, kNetwork, t.action, success, extra);
      return;
    }
  };

  onSystemEvent = [this](const Json& e) {
    const std::string type = record::text(e, "type");
    if (type == "applicationResume" && interstitial) interstitial->close_view_if_files_gone();
    // Mended: at exit the request in flight stops and the view leaves while stage and timers still live.
    if (type == "applicationExit")
      for (auto* r : {interstitial.get(), rewarded.get()})
        if (r) r->shut_down();
  };

  test_params = [] {
    Json p = lib_ads_contract::test_params(kNetwork);
    const Json* ip = record::find(p, "interstitial_params");
    if (ip && ip->is_object()) return *ip;
    return Json{{"pid", "4"}};
  };

  test_load = [this](const std::string& ad_type, const std::optional<std::string>& test_response)
      -> std::pair<bool, std::string> {
    if (!initialized) return {false, "not_initialized"};
    if (ad_type == "rewarded" && !video_enabled()) return {false, "xp_video_disabled"};
    const Json pid = record::find(test_params(), "pid") ? *record::find(test_params(), "pid") : Json("4");
    HouseRequest& r = request(ad_type == "rewarded" ? "rewarded" : "interstitial", pid);
    r._is_ready = false;
    Json options = {{"pid", pid}, {"test_simulated", test_response.has_value()}};
    if (test_response) options["test_response"] = *test_response;
    r.load_creative(options);
    return {true, ""};
  };

  test = [](float x, float y) { return lib_ads_mirtal::test(x, y); };
}

Adapter::~Adapter() {
  for (auto& t : waits_) t.cancel();
  if (referrer_request) platform::net::cancel(referrer_request);
  interstitial.reset();
  rewarded.reset();
}

HouseRequest& Adapter::request(const std::string& ad_type, const Json& app_id) {
  auto& slot = ad_type == "rewarded" ? rewarded : interstitial;
  if (!slot) slot = std::make_unique<HouseRequest>(*this, app_id, ad_type);
  return *slot;
}

HouseRequest* Adapter::request_for(const std::string& ad_type) {
  return ad_type == "rewarded" ? rewarded.get() : interstitial.get();
}

void Adapter::refresh_installed_apps() {
  if (installed_apps_disabled()) {
    installed_apps.clear();
    installed_apps_fetched = false;
    return;
  }
  if (installed_apps_fetched) return;
  auto fetched = lib_installed_apps::get_installed_apps();
  installed_apps_plain = settings::flag("lib_ads_mirtal_installed_apps_no_encode");
  installed_apps = fetched.first ? installed_apps_text(*fetched.first, installed_apps_plain) : "";
  installed_apps_fetched = true;
}

void Adapter::send_referrer_ping() {
  if (auto marker = utils::loadTable(kReferrerFile)) {
    if (marker->is_object() && marker->value("checked", false) == true) return;
  } else if (utils::fileExists(kReferrerFile)) {
    debug("lam_ref.json unreadable: the referrer ping goes again");
  }
  if (!endpoint) {
    debug("referrer ping not sent: no house-ad server");
    return;
  }
  auto url = lib_ads_net::checked_url(*endpoint, {{"ref", "ref"}, {"asku", own_token}}, "house-ad referrer ping");
  if (!url) return;
  if (referrer_request) platform::net::cancel(referrer_request);
  referrer_request = platform::net::get(*url, [this](const platform::net::Response& r) {
    referrer_request = 0;
    if (r.is_error || !accepted_status(r.status)) {
      debug("referrer ping failed: " + (r.is_error ? r.error : std::to_string(r.status)));
      return;
    }
    auto answer = record::parse(r.body);
    if (!answer || !answer->is_object() || record::find(*answer, "success") == nullptr ||
        *record::find(*answer, "success") != true) {
      debug("referrer ping answered without success");
      return;
    }
    if (!utils::saveTable({{"checked", true}}, kReferrerFile)) debug("lam_ref.json could not be written");
  });
}

VideoPlayer* Adapter::video_player() {
  if (!player_tried) {
    player_tried = true;
    if (player_loader()) player = player_loader()();
    if (!player) debug("house video player not available");
  }
  return player ? &*player : nullptr;
}

void Adapter::wait_for_video_init(std::function<void()> callback) {
  if (!settings::flag("xp_video_enabled")) {
    callback();
    return;
  }
  VideoPlayer* p = video_player();
  if (p && !(p->ready_for_loads && p->ready_for_loads()) && !video_initialising() &&
      (!last_video_init || now_ms() - *last_video_init > kVideoInitRetryMs))
    init_video();
  poll_video_init(now_ms(), std::move(callback));
}

bool Adapter::video_initialising() {
  VideoPlayer* v = video_player();
  return v && v->available && v->available() && v->initialized && v->initialized() && v->init_success &&
         !v->init_success().has_value();
}

void Adapter::poll_video_init(double started, std::function<void()> callback) {
  if (video_initialising() && now_ms() - started < kVideoInitWaitMs) {
    std::erase_if(waits_, [](const platform::anim::TimerHandle& t) { return t.is_expired(); });
    waits_.push_back(platform::anim::timers().perform_with_delay(
        kVideoInitPollMs, [this, started, callback](platform::anim::TimerEvent&) { poll_video_init(started, callback); }));
    return;
  }
  callback();
}

void Adapter::on_video_listener(const Json& event) {
  const std::string phase = record::text(event, "phase");
  if (phase == "onAdLoadProgress") return;
  if (phase == "onInitSuccess" || phase == "onInitFailed") {
    status(phase == "onInitSuccess" ? "video_init_success" : "video_init_failed");
    return;
  }
  HouseRequest* r = request_for(record::text(event, "ad_type") == "rewarded" ? "rewarded" : "interstitial");
  if (r && r->kind == std::optional<std::string>("video")) r->on_video_event(event);
}

std::shared_ptr<Adapter> module() {
  if (auto a = current().lock()) return a;
  auto a = std::dynamic_pointer_cast<Adapter>(lib_ads_contract::module(kNetwork));
  if (!a) {
    install();
    a = std::dynamic_pointer_cast<Adapter>(lib_ads_contract::module(kNetwork));
  }
  current() = a;
  return a;
}

namespace {

// The house video player of the game: lib_ads_xp_video as the adapter sees it.
VideoPlayer xp_video_player() {
  namespace v = lib_ads_xp_video;
  VideoPlayer p;
  p.available = [] { return v::available(); };
  p.plugin_version = [] { return v::plugin_version(); };
  p.ready_for_loads = [] { return v::ready_for_loads(); };
  p.initialized = [] { return v::state().initialized; };
  p.init_success = [] { return v::state().init_success; };
  p.init = [](std::function<void(const Json&)> listener, const Json& options) {
    const v::Result r = v::init(std::move(listener), {record::is_true(options, "parental_gate"),
                                                      record::is_true(options, "inline_install")});
    return std::pair<bool, std::string>{r.success, r.reason};
  };
  p.load = [](const std::string& type, const std::string& answer, bool test, const std::string& notify_url,
              const std::optional<std::string>& token) {
    const v::Result r = v::load(type, answer, test, notify_url, token.value_or(""));
    return std::pair<bool, std::string>{r.success, r.reason};
  };
  p.is_ready = [](const std::string& type) { return v::is_ready(type); };
  p.show = [](const std::string& type, const Json& skip) {
    const auto seconds = record::number(&skip);
    const v::Result r = v::show(type, seconds);
    return std::pair<bool, std::string>{r.success, r.reason};
  };
  p.set_inline_install = [](bool on) { v::set_inline_install(on); };
  p.inline_campaign = v::INLINE_CAMPAIGN;
  return p;
}

// The house video player's test panel drives this adapter. The adapter is
// made only when a button asks for it, so installing loads nothing early.
void fill_video_panel_host() {
  namespace v = lib_ads_xp_video;
  auto result = [](const std::pair<bool, std::string>& r) { return v::Result{r.first, r.second}; };
  v::PanelHost& host = v::panel_host();
  host.version = [] { return std::string(VERSION); };
  host.video_enabled = [] { return module()->video_enabled(); };
  host.init = [result] {
    auto a = module();
    a->init(a->test_params());
    return result(a->init_video());
  };
  host.init_video = [result] { return result(module()->init_video()); };
  host.test_load = [result](const std::string& ad_type, const std::optional<std::string>& answer) {
    return result(module()->test_load(ad_type, answer));
  };
  host.interstitial_ready = [] { return module()->is_interstitial_ready(Json::object()); };
  host.rewarded_ready = [] { return module()->is_rewarded_video_ready(Json::object()); };
  host.show = [](const std::string& ad_type, const Json& options) {
    auto a = module();
    if (ad_type == "rewarded") a->show_rewarded_video(options);
    else a->show_interstitial(options);
  };
  host.inline_install_enabled = [] { return inline_install_enabled(); };
}

}  // namespace

void install() {
  lib_ads_contract::add_module(kNetwork, [] { return std::make_shared<Adapter>(); });
  set_video_player_loader([] { return std::optional<VideoPlayer>(xp_video_player()); });
  fill_video_panel_host();
}

void reset() { current().reset(); }

void debug_line(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LIB_ADS_MIRTAL", message);
}

double now_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

}  // namespace lib_ads_mirtal

namespace lib_ads_mirtal {

platform::display::NodePtr test(float x, float y) {
  lib_ads_contract::Column c(x, y);
  std::weak_ptr<Adapter> weak = module();
  auto params = [weak] {
    auto a = weak.lock();
    return a ? a->test_params() : Json{{"pid", "4"}};
  };
  c.button("Init", [weak, params] {
    if (auto a = weak.lock()) a->init(params());
  });
  c.gap();
  c.button("Load interstitial", [weak, params] {
    if (auto a = weak.lock()) a->load_interstitial(params());
  });
  c.button("Show interstitial", [weak, params] {
    if (auto a = weak.lock()) a->show_interstitial(params());
  });
  c.button("Interstitial ready", [weak] {
    if (auto a = weak.lock()) a->debug(std::string("interstitial ready: ") + (a->is_interstitial_loaded() ? "true" : "false"));
  });
  return c.group;
}

}  // namespace lib_ads_mirtal
