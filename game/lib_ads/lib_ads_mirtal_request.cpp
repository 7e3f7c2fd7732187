// The house-ad request: one per ad type for the whole run. It asks the
// server for a creative, fetches a static creative's template and pictures
// into "xpcache/" or hands a video answer to the house video player, shows
// the creative, and reports every stage through "MirtalAdsEvent" and the
// statistics pings.
#include <algorithm>

#include "game/core/globals.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/lib_object.hpp"
#include "game/lib_ads/lib_ads_mirtal.hpp"
#include "game/lib_ads/lib_ads_mirtal_view.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/device/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_mirtal {

namespace {

namespace pd = platform::display;

// Only text and numbers count as identifiers. Null, a boolean, a list or an object gives "", which
// load_creative() treats as a missing app id.
std::string id_text(const Json& v) {
  if (!(v.is_string() || v.is_number())) return "";
  return record::to_text(v);
}

// `url` with `query` added under the address rule; "" when `url` is.
// Made safe: https only and every value percent-encoded, so no outside value adds keys of its own.
std::string append(const std::string& url, const lib_ads_net::Query& query) {
  // Callers test the result for "" to learn that there is no address to ask, so an address that
  // the check refuses ends the same way as one that was not set.
  if (url.empty()) return "";
  return lib_ads_net::checked_url(url, query, "house-ad request").value_or("");
}

// The image address with the suffix before ".png".
std::string suffixed(const std::string& url, const std::string& suffix) {
  if (suffix.empty() || url.size() < 4 || url.compare(url.size() - 4, 4, ".png") != 0) return url;
  return url.substr(0, url.size() - 4) + suffix + ".png";
}

// A fire-and-forget GET whose answer is only logged.
void ping(const std::string& url, const std::string& what) {
  // A refused address is dropped without an event. The answer's callback captures `what` by value
  // and not the request, so a ping may be answered after the request is gone.
  auto checked = lib_ads_net::checked_url(url, {}, what);
  if (!checked) return;
  debug_line(what + ": " + masked(*checked));
  platform::net::get(*checked, [what](const platform::net::Response& r) {
    debug_line(what + " answered: " + (r.is_error ? r.error : std::to_string(r.status)));
  });
}

// These five stages reach the server. The others, such as "noads", "closed", "show_failed" and
// "display_error", are sent as events on the bus only.
bool pings_status(const std::string& status) {
  for (const char* s : {"loaded", "displayed", "clicked", "completed", "rewarded"})
    if (status == s) return true;
  return false;
}

}  // namespace

// An empty type means "interstitial". init() runs in the body because it reads app_id and owner_,
// which the initialiser list has to set first.
HouseRequest::HouseRequest(Adapter& owner, Json id, std::string type)
    : app_id(std::move(id)), ad_type(type.empty() ? "interstitial" : std::move(type)), owner_(owner) {
  init();
}

HouseRequest::~HouseRequest() { shut_down(); }

// The request is cancelled before the view goes, because the download callbacks hold a bare `this`
// and must not run once the object is destroyed.
void HouseRequest::shut_down() {
  destroy();
  remove_view();
}

// Puts the request back to its state before any load and builds the address that later loads start
// from. Without an endpoint, or when the address is refused, request_url stays empty and
// load_creative() answers "noads".
void HouseRequest::init() {
  request_url.clear();
  if (owner_.endpoint) {
    const auto build = platform::device::build();
    lib_ads_net::Query q = {{"o", owner_.orientation},
                            {"s", settings::text("targetPlatform")},
                            {"aaid", owner_.aaid},
                            {"w", record::number_text(owner_.W)},
                            {"h", record::number_text(owner_.H)},
                            {"a", id_text(app_id)},
                            {"q", owner_.suffix},
                            {"app_version", settings::get("app_version") ? record::to_text(*settings::get("app_version")) : ""},
                            {"app_version_string", build.app_version},
                            {"build", build.engine_build}};
    // The API level exists on Android only, so other platforms send no "api" key.
    if (platform::device::platform_name() == "android")
      q.emplace_back("api", std::to_string(platform::device::android_api_level()));
    request_url = lib_ads_net::checked_url(*owner_.endpoint, q, "house-ad request").value_or("");
  }
  load_url.clear();
  _is_ready = false;
  kind.reset();
  request_id = nullptr;
  sku.clear();
  creative_data = nullptr;
  download_queue.clear();
  video_state.reset();
  video_view_url.clear();
  video_sent.clear();
  // init() may run more than once, so the handle is tested to keep a single listener on the bus.
  // destroy() removes it and sets the handle back to 0.
  if (settings::flag("debug") && !debug_listener_) {
    debug_listener_ = platform::input::bus().add("debug_close_creative", [this](const Json& e) {
      debug_close_creative(e);
      return false;
    });
  }
}

// Without video the address stays as init() built it, with neither "t" nor "xpv". With video, a
// missing player or one that gives no version sends an empty "xpv".
std::string HouseRequest::type_url() const {
  if (!owner_.video_enabled()) return request_url;
  VideoPlayer* p = owner_.video_player();
  std::string version = p && p->plugin_version ? p->plugin_version().value_or("") : "";
  return append(request_url, {{"t", ad_type}, {"xpv", version}});
}

// Pings and template requests go to the address fixed by the last load, so they stay with the
// creative they belong to. Before a first load they use request_url.
std::string HouseRequest::base_url() const { return load_url.empty() ? request_url : load_url; }

// For a video the flag alone is not enough: the player holds the ad and must still confirm it at
// the moment of asking.
bool HouseRequest::is_ready() const {
  if (kind != std::optional<std::string>("video")) return _is_ready;
  VideoPlayer* p = owner_.video_player();
  return _is_ready && p && p->is_ready && p->is_ready(ad_type);
}

// The common way out of a failed load. `extra` adds fields to the event, and `info` replaces a
// field of that name in it. A null `extra` turns into an object at the first assignment.
void HouseRequest::fail(const std::string& info, const Json& extra) {
  Json e = extra;
  e["info"] = info;
  debug_line(ad_type + " noads: " + info);
  notify("noads", e);
}

// download_request is the one handle shared by the creative, template and picture requests, which
// run one after another. Zero means that none is under way.
void HouseRequest::cancel_request() {
  if (download_request) platform::net::cancel(download_request);
  download_request = 0;
}

// Ends the request and the debug listener but leaves a view on screen; shut_down() removes that as
// well.
void HouseRequest::destroy() {
  cancel_request();
  if (debug_listener_) platform::input::bus().remove(debug_listener_);
  debug_listener_ = 0;
}

// --- the creative request ---------------------------------------------------------------

bool HouseRequest::load_creative(const Json& options) {
  // A missing app id is the one case that returns false. Other failures still return true and are
  // told through "noads", so a caller must not take true as a sign that an ad will come.
  if (id_text(app_id).empty()) {
    fail("Error: missing app_id");
    return false;
  }
  // A text under "test_response" stands in for the server's answer. It also skips the reuse of a
  // video below, so the given answer is really processed.
  const Json* test = record::find(options, "test_response");
  const bool has_test = test && test->is_string();
  VideoPlayer* player = owner_.video_player();
  if (kind == std::optional<std::string>("video") && player && !has_test) {
    // A load begun less than kVideoLoadInFlightMs ago is left to finish, and its own event will
    // answer this call too. After that time it counts as lost and a new request goes out.
    if (video_state == std::optional<std::string>("loading") && now_ms() - video_state_time < kVideoLoadInFlightMs)
      return true;
    // A new request now would overwrite the request id, sku and state that the playing video still
    // reports with.
    if (video_state == std::optional<std::string>("showing")) return true;
    // The player still holds an ad of this type, so "loaded" is sent at once without asking the
    // server.
    if (player->is_ready && player->is_ready(ad_type)) {
      _is_ready = true;
      video_state = "ready";
      notify("loaded");
      return true;
    }
  }
  // The earlier request is cancelled before the fields are cleared. Otherwise its late answer
  // would fill in the state of the new load.
  cancel_request();
  _is_ready = false;
  request_id = nullptr;
  sku.clear();
  kind.reset();
  video_view_url.clear();
  video_state.reset();

  // load_url is kept without the extra parameters added below, because base_url() hands it to the
  // pings and the template request.
  load_url = type_url();
  lib_ads_net::Query extra;
  if (!owner_.installed_apps.empty() && !installed_apps_disabled()) {
    extra.emplace_back("ia", owner_.installed_apps);
    extra.emplace_back("iae", owner_.installed_apps_plain ? "0" : "1");
  }
  for (auto& kv : url_params(options)) extra.push_back(std::move(kv));
  const std::string url = append(load_url, extra);
  const bool simulated = record::is_true(options, "test_simulated");
  // The test answer takes the same path as a real one with status 200. It does so within this
  // call, so "loaded" or "noads" may be sent before load_creative() returns.
  if (has_test) {
    on_creative_answer(false, "", 200, test->get<std::string>(), url, simulated);
    return true;
  }
  // Mended: with no house-ad server set there is nothing to ask, so the load answers no fill at once.
  if (url.empty()) {
    fail("Error: no house-ad server");
    return true;
  }
  debug_line("creative request: " + masked(url));
  download_request = platform::net::get(
      url,
      [this, url](const platform::net::Response& r) {
        // The handle is cleared before the answer is processed, because processing may start the
        // template or a picture request and store a new handle here. Clearing it afterwards would
        // lose that one.
        download_request = 0;
        on_creative_answer(r.is_error, r.error, r.status, r.body, url, false);
      },
      request_options(options));
  return true;
}

// Sorts the answer into a video for the player, a static creative that goes on to template_step(),
// or a failure. Transport errors and refused statuses end here before the body is read.
void HouseRequest::on_creative_answer(bool network_error, const std::string& error, long status, const std::string& body,
                                      const std::string& url, bool test_simulated) {
  if (network_error) {
    fail(error.empty() ? "network error" : error);
    return;
  }
  if (!accepted_status(status)) {
    fail("creative status: " + std::to_string(status), {{"url", masked(url)}});
    return;
  }
  // A body that is not a JSON object becomes an empty object. It then has no "success" and ends as
  // "Creative request failed" at the bottom.
  const auto parsed = record::parse(body);
  const Json answer = parsed && parsed->is_object() ? *parsed : Json::object();
  const bool success = record::is_true(answer, "success");
  if (success && record::text(answer, "format") == "video") {
    // The kind and the request id are set before the check for video support, so that even the
    // "noads" event carries them.
    kind = "video";
    request_id = answer.value("request_id", Json());
    sku = record::text(answer, "sku");
    video_view_url = record::text(answer, "url_view");
    // This list holds the stages already dealt with for one video. Emptying it lets the new video
    // report each stage again.
    video_sent.clear();
    if (!owner_.video_enabled()) {
      fail("video_not_supported");
      return;
    }
    // The state is set before the player is called, so an event that the player raised during that
    // call would not be overwritten by "loading" afterwards.
    video_state = "loading";
    video_state_time = now_ms();
    // The player receives this address with the request id already in it, and a click token only
    // when the answer named a sku.
    const std::string notify_url = append(base_url(), {{"rid", id_text(request_id)}});
    std::optional<std::string> click_token;
    if (!sku.empty()) click_token = token(owner_.adid + sku, owner_.adid);
    VideoPlayer* p = owner_.video_player();
    auto [ok, reason] = p && p->load ? p->load(ad_type, body, test_simulated, notify_url, click_token)
                                     : std::pair<bool, std::string>{false, "no_plugin"};
    if (!ok) {
      video_state.reset();
      fail("video load: " + reason);
    }
    return;
  }
  // A rewarded ad has to be a video. The request id is stored first so that the failure event can
  // be matched to the answer.
  if (success && ad_type == "rewarded") {
    request_id = answer.value("request_id", Json());
    fail("static_not_allowed");
    return;
  }
  if (success) {
    kind = "static";
    // The "assets" object of the answer is the whole creative: template name, version, sku and
    // addresses. It has an inner "assets" table of its own, which lists the pictures.
    creative_data = answer.value("assets", Json());
    request_id = answer.value("request_id", Json());
    sku = record::text(creative_data.is_object() ? creative_data : Json::object(), "sku");
    template_step();
    return;
  }
  Json extra = Json::object();
  if (const Json* info = record::find(answer, "info"); info && !info->is_null()) extra["details"] = *info;
  fail("Creative request failed", extra);
}

// --- template and pictures ---------------------------------------------------------------

Json HouseRequest::cached_template() const {
  // Null stands for each way of having no template: no name, a refused name, no file, or a file
  // that cannot be read. Only the last of these is logged here.
  const Json* t = record::find(creative_data, "template");
  if (!t || !t->is_string()) return nullptr;
  auto name = cache_name(t->get<std::string>(), "");
  if (!name) return nullptr;
  auto table = lib_cache::load_table(cache_path(*name));
  if (!table && lib_cache::file_exists(cache_path(*name))) debug_line("cached template unreadable: " + *name);
  return table ? *table : Json();
}

// Second stage of a static load. It goes on to the pictures at once when the stored template is
// new enough, and otherwise after fetching and storing a fresh one.
void HouseRequest::template_step() {
  const Json* t = record::find(creative_data, "template");
  if (!t || !t->is_string()) {
    fail("Error: template failed");
    return;
  }
  const auto name = cache_name(t->get<std::string>(), "");
  if (!name) {
    debug_line("template name refused (not a plain file name in " + std::string(kCacheFolder) + "/): " +
               t->get<std::string>());
    fail("Error: template failed");
    return;
  }
  const Json cached = cached_template();
  const auto version = record::number_or_numeric_text(record::find(cached, "version"));
  const auto needed = record::number_or_numeric_text(record::find(creative_data, "tpl_version"));
  // With version 3 in the cache, a creative that needs 3 uses the stored template and one that
  // needs 4 fetches it again. If either number is missing or unreadable, the template is fetched.
  if (cached.is_object() && version && needed && *needed <= *version) {
    image_step();
    return;
  }
  const std::string url = append(base_url(), {{"tpl", t->get<std::string>()}});
  // Mended: with no house-ad server set the template cannot be asked for, so the load answers no fill at once.
  if (url.empty()) {
    fail("Error: no house-ad server");
    return;
  }
  debug_line("template request: " + masked(url));
  // The path is worked out now and captured by value, so the answer is stored under the name that
  // was checked above.
  const std::string file = cache_path(*name);
  download_request = platform::net::get(url, [this, url, file](const platform::net::Response& r) {
    download_request = 0;
    if (r.is_error) {
      fail(r.error.empty() ? "network error" : r.error);
      return;
    }
    if (!accepted_status(r.status)) {
      fail("template status: " + std::to_string(r.status), {{"url", masked(url)}});
      return;
    }
    const auto parsed = record::parse(r.body);
    const Json answer = parsed && parsed->is_object() ? *parsed : Json::object();
    const Json* tpl = record::find(answer, "template");
    // Both the success mark and an object under "template" are required. Anything else ends the
    // load with the server's own "info" as details, if it sent one.
    if (!record::is_true(answer, "success") || !tpl || !tpl->is_object()) {
      Json extra = Json::object();
      if (const Json* info = record::find(answer, "info"); info && !info->is_null()) extra["details"] = *info;
      fail("Error: layout template failed", extra);
      return;
    }
    // Mended: a template that could not be stored ends the load, so no ad is
    // offered that its show could not draw.
    if (!lib_cache::save_table(*tpl, file)) {
      debug_line("template could not be stored: " + file);
      fail("Error: template failed");
      return;
    }
    image_step();
  });
}

// Third stage. The whole list is checked before the first download starts, so a single unusable
// entry fails the load without fetching anything.
void HouseRequest::image_step() {
  if (!creative_data.is_object()) {
    fail("Error: missing creative data");
    return;
  }
  const Json* assets = record::find(creative_data, "assets");
  if (!assets || !assets->is_object()) {
    fail("Error: missing assets data");
    return;
  }
  download_queue.clear();
  const std::string scheme = settings::text("network_mode", "https://");
  for (const auto& [key, value] : assets->items()) {
    const std::string url = value.is_string() ? value.get<std::string>() : record::dump(value);
    // The stored name is built with the suffix, as creative_files() does it. The two must agree,
    // or show_creative() would look for files under names that were never stored.
    const auto name = value.is_string() ? image_name(url, owner_.suffix) : std::nullopt;
    if (!name) {
      debug_line("picture " + key + " refused (not a plain .png name in " + std::string(kCacheFolder) + "/): " + url);
      fail("Error: bad asset data" + url);
      return;
    }
    // A picture already in the cache is not fetched again. When this holds for the whole list, the
    // queue stays empty and next_download() reports "loaded" straight away.
    if (lib_cache::file_exists(cache_path(*name))) continue;
    download_queue.push_back({*name, scheme + suffixed(url, owner_.suffix)});
  }
  next_download();
}

// Fetches the pictures one at a time and calls itself after each success. The empty queue is the
// end of the load and the place where a static creative becomes ready.
void HouseRequest::next_download() {
  if (download_queue.empty()) {
    _is_ready = true;
    notify("loaded");
    return;
  }
  // A copy, because the entry is erased from the queue while its data may still be needed. It
  // stays at the front until its file has passed the checks below.
  const Download d = download_queue.front();
  auto checked = lib_ads_net::checked_url(d.url, {}, "house-ad picture");
  if (!checked) {
    fail("Error: bad asset data" + d.url);
    return;
  }
  debug_line("picture download: " + *checked);
  const std::string path = cache_path(d.filename);
  download_request = platform::net::download(
      *checked, path, platform::fs::Folder::Caches, [this, path, url = *checked](const platform::net::Response& r) {
        download_request = 0;
        // Mended: whatever a failed download left under the picture's name goes, or a
        // later load would take it for the cached picture.
        auto drop = [&path] { platform::fs::remove(path, platform::fs::Folder::Caches); };
        if (r.is_error) {
          drop();
          fail(r.error.empty() ? "network error" : r.error);
          return;
        }
        if (!accepted_status(r.status)) {
          drop();
          fail("asset status: " + std::to_string(r.status), {{"url", url}});
          return;
        }
        // The type must match exactly: a missing header, or one with parameters after "image/png",
        // is refused and the file removed.
        const std::string type = r.header("Content-Type").value_or("");
        if (type != "image/png") {
          drop();
          fail("asset content_type error: " + type, {{"url", url}});
          return;
        }
        // Made safe: only a PNG within the picture limit stays in the cache and reaches the decoder.
        if (!lib_ads_net::is_png_file(path, platform::fs::Folder::Caches)) {
          drop();
          fail("asset data error: not a PNG", {{"url", url}});
          return;
        }
        // The test for an empty queue guards the erase, since init() may have cleared the queue in
        // the meantime.
        if (!download_queue.empty()) download_queue.erase(download_queue.begin());
        next_download();
      });
}

// Names the cache files a creative needs: its template and its pictures. Entries without a usable
// name are left out, so an empty list means that nothing can be shown.
std::vector<std::string> HouseRequest::creative_files(const Json& creative) const {
  std::vector<std::string> files;
  const Json* t = record::find(creative, "template");
  if (t && t->is_string())
    if (auto name = cache_name(t->get<std::string>(), "")) files.push_back(cache_path(*name));
  if (const Json* assets = record::find(creative, "assets"); assets && assets->is_object())
    for (const auto& [key, value] : assets->items())
      if (value.is_string())
        if (auto name = image_name(value.get<std::string>(), owner_.suffix)) files.push_back(cache_path(*name));
  return files;
}

// --- showing ---------------------------------------------------------------------------

void HouseRequest::remove_view() {
  // Raising the serial first makes the hooks of the old view stale, so taking it down here reports
  // neither a click nor a close.
  ++view_serial_;
  // Both members are emptied before the nodes are taken down, so code that runs during the removal
  // finds no view here.
  auto v = std::move(view);
  auto o = std::move(bg_overlay);
  view = nullptr;
  bg_overlay = nullptr;
  if (o) o->remove_self();
  if (v) {
    if (auto* obj = dynamic_cast<lib_object::DisplayObject*>(v.get())) obj->destroy();
    v->remove_self();
  }
  release_keys();
}

void HouseRequest::release_keys() { key_hold_.release(); }

// Shows what the last load made ready, once. The ready mark is taken back before the attempt, so a
// second show needs a new load even when this one fails.
void HouseRequest::show_creative(const Json& options) {
  if (kind == std::optional<std::string>("video")) {
    if (video_state == std::optional<std::string>("showing")) return;
    // Readiness is read before the flag is cleared, because is_ready() depends on that flag.
    const bool ready = is_ready();
    _is_ready = false;
    if (!ready) {
      video_state.reset();
      notify("show_failed", {{"info", "not_ready"}});
      return;
    }
    video_state = "showing";
    video_clicked = false;
    VideoPlayer* p = owner_.video_player();
    const Json skip = record::find(options, "skip_after_s") ? *record::find(options, "skip_after_s") : Json();
    auto [ok, reason] = p && p->show ? p->show(ad_type, skip) : std::pair<bool, std::string>{false, "no_plugin"};
    // Only a missing player is reported here. After any other refusal the state stays "showing"
    // until the player's closing or failure event resets it.
    if (!ok && reason == "no_plugin") {
      video_state.reset();
      notify("show_failed", {{"info", "no_plugin"}});
    }
    return;
  }

  if (!_is_ready) {
    notify("display_error", {{"info", "Creative not ready"}});
    return;
  }
  _is_ready = false;
  remove_view();
  const std::vector<std::string> files = creative_files(creative_data);
  // The system may empty the caches folder between load and show, so the files are looked up
  // again. The test for an empty list is needed because all_of is true for no elements.
  const bool all_there = !files.empty() && std::all_of(files.begin(), files.end(), [](const std::string& f) {
    return lib_cache::file_exists(f);
  });
  if (!all_there) {
    notify("show_failed", {{"info", "cache_missing"}});
    return;
  }
  const Json tpl = cached_template();
  if (!tpl.is_object()) {
    notify("display_error", {{"info", "Creative data error"}});
    return;
  }
  // The hooks below capture this number and act only while it is current, so a late call from an
  // earlier view cannot close or report for a newer one.
  const std::uint64_t serial = ++view_serial_;
  lib_ads_mirtal_view::Hooks hooks;
  hooks.on_click = [this, serial] {
    if (serial == view_serial_) notify("clicked");
  };
  hooks.on_close = [this, serial](bool clicked) {
    if (serial == view_serial_) finish_view(clicked);
  };
  hooks.open_app = [](const std::string& app, const std::string& url, const Json& creative_id) {
    return open_promoted_app(app, url, id_text(creative_id), "xp").how;
  };
  auto v = lib_ads_mirtal_view::new_creative_view(creative_data, tpl, kCacheFolder, static_cast<float>(owner_.W),
                                                  static_cast<float>(owner_.H), std::move(hooks));
  if (!v) {
    notify("display_error", {{"info", "Creative creation error"}});
    return;
  }
  // The game's back-key handling waits while the creative is up.
  key_hold_ = startup_globals().KEY_EVENT_BLOCKED.take();
  // A copy that outlives creative_data, which is dropped at the end of this method. The view ping
  // and the check for vanished files read it while the view is up.
  view_data = creative_data;
  const auto& m = pd::stage().metrics();
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  auto& root = pd::stage().root();
  // The black sheet covers the actual screen area, including the margins outside the content area.
  // Its listeners answer true so that touches beside the creative do not reach the game.
  auto overlay = pd::new_rect(&root, cx, cy, m.actualContentWidth, m.actualContentHeight);
  overlay->name = "mirtal_bg_overlay";
  overlay->fill.color = {0, 0, 0, 1};
  overlay->add_touch_listener([](const pd::TouchEvent&) { return true; });
  overlay->add_tap_listener([](const pd::TouchEvent&) { return true; });
  bg_overlay = overlay;
  v->x = cx;
  v->y = cy;
  if (!v->parent()) root.insert(v);
  // The sheet was put into the same root just before, so the view has to be moved above it.
  v->to_front();
  // The view is stored before "displayed" goes out, so a listener that closes the ad at once finds
  // it.
  view = v;
  notify("displayed");
  creative_data = nullptr;
}

// Ends a static show: keys go back to the game first, then "clicked" comes before "closed". An
// inline click was already reported through on_click and arrives here with `clicked` false.
void HouseRequest::finish_view(bool clicked) {
  release_keys();
  view_data = nullptr;
  if (clicked) notify("clicked");
  notify("closed");
  ++view_serial_;
  // The view calls this from its own close: it goes away on its own, and
  // the last reference is dropped after the call has returned.
  auto keep = std::move(view);
  view = nullptr;
  if (bg_overlay) bg_overlay->remove_self();
  bg_overlay = nullptr;
  if (keep) platform::anim::timers().perform_with_delay(0, [keep](platform::anim::TimerEvent&) {
    if (keep->parent()) keep->remove_self();
  });
}

void HouseRequest::close_view(bool clicked) {
  if (!view) return;
  // The local copy keeps the view alive through its own destruction. Raising the serial next turns
  // the view's hooks off, so finish_view() below is the only one to report the end.
  auto v = view;
  ++view_serial_;
  if (auto* obj = dynamic_cast<lib_object::DisplayObject*>(v.get())) obj->destroy();
  v->remove_self();
  finish_view(clicked);
}

void HouseRequest::close_view_if_files_gone() {
  if (!view || !view_data.is_object()) return;
  // The list comes from view_data, since creative_data is already null while the view is up. The
  // first missing file closes the view, and the loop must end there because the data is gone.
  for (const auto& f : creative_files(view_data))
    if (!lib_cache::file_exists(f)) {
      debug_line("creative files gone from the cache: the view closes");
      close_view(false);
      return;
    }
}

void HouseRequest::debug_close_creative(const Json& event) { close_view(record::is_true(event, "clicked")); }

// --- the video player's events ----------------------------------------------------------

void HouseRequest::on_video_event(const Json& event) {
  // Turns the player's phases into the same stages a static creative reports. An unknown phase
  // changes nothing. "notified" is passed on so that notify() does not ping a second time.
  const std::string phase = record::text(event, "phase");
  const bool notified = record::is_true(event, "notified");
  if (phase == "onAdLoaded") {
    _is_ready = true;
    video_state = "ready";
    notify("loaded");
  } else if (phase == "onAdFailedToLoad") {
    _is_ready = false;
    video_state.reset();
    notify("noads", {{"info", event.value("error", Json())}});
  } else if (phase == "onAdDisplayed") {
    notify("displayed", {{"notified", notified}});
  } else if (phase == "onAdClicked") {
    on_video_click(event);
  } else if (phase == "onAdProgress") {
    // Progress at 25, 50 or 75 is ignored; only 100 counts as "completed".
    if (record::number(event, "quartile", 0) == 100) notify("completed", {{"notified", notified}});
  } else if (phase == "onAdRewarded") {
    notify("rewarded", {{"notified", notified}});
  } else if (phase == "onAdClosed") {
    // A closed video is used up: the flag and the state are reset before the event, so a listener
    // may ask for the next load at once.
    _is_ready = false;
    video_state.reset();
    notify("closed", {{"info", event.value("error", Json())}, {"rewarded", event.value("rewarded", Json())}});
  } else if (phase == "onAdFailedToDisplay") {
    _is_ready = false;
    video_state.reset();
    notify("show_failed", {{"info", event.value("error", Json())}});
  }
}

void HouseRequest::on_video_click(const Json& event) {
  // The gate may be answered long after the click, when another load has replaced the request. The
  // id, sku and address of the clicked ad are therefore copied now.
  const Json rid = request_id;
  const std::string captured_sku = sku, base = base_url();
  const bool notified = record::is_true(event, "notified");
  // The request may be destroyed while the dialog is open. The callback holds only this weak mark
  // and tests it before it touches `this`.
  std::weak_ptr<bool> alive = alive_;
  auto report = [this, alive, rid, captured_sku, base, notified] {
    if (alive.expired()) return;
    // While the clicked ad is still current, one click is reported per show. If a newer load has
    // taken its place, no event is sent and the server gets a ping with the copied values.
    if (request_id == rid) {
      if (video_clicked) return;
      video_clicked = true;
      notify("clicked", {{"notified", notified}});
    } else if (!notified) {
      notify_ad_server("clicked", {{"base", base}, {"request_id", rid}, {"sku", captured_sku}});
    }
  };
  // The player has already opened the store itself, so there is nothing to ask or open and only
  // the report remains.
  if (record::is_true(event, "store_opened")) {
    report();
    return;
  }
  VideoPlayer* p = owner_.video_player();
  const std::string campaign = p ? p->inline_campaign : "xpv";
  const std::string app = record::text(event, "sku"), url = record::text(event, "url");
  const std::string creative = id_text(event.value("creative_id", Json()));
  // Leaving for the store passes the parents' gate; its own switch decides if it asks.
  parental_gate::show_dialog({[report, app, url, creative, campaign] {
                                if (open_promoted_app(app, url, creative, campaign).ok) report();
                              },
                              nullptr});
}

// --- notifying ---------------------------------------------------------------------------

void HouseRequest::notify(const std::string& status, const Json& extra) {
  // These five fields are fixed: an extra field with the same name is dropped in the loop below
  // rather than replacing them.
  Json e = {{"type", ad_type},
            {"provider", kNetwork},
            {"status", status},
            {"request_id", request_id},
            {"format", kind ? Json(*kind) : Json()}};
  if (extra.is_object())
    for (const auto& [k, v] : extra.items())
      if (!e.contains(k)) e[k] = v;
  const bool notified = record::is_true(extra, "notified");
  // Read before the dispatch, because a listener may start a new load and so change the kind.
  const bool video = kind == std::optional<std::string>("video");
  platform::input::bus().dispatch(kEvent, e);
  if (video) {
    // A video stage is pinged at most once per creative. A stage marked as notified is not pinged
    // but still enters the list, so a later repeat without the mark stays silent too.
    const bool sent = std::find(video_sent.begin(), video_sent.end(), status) != video_sent.end();
    if (!notified && !sent) notify_ad_server(status);
    if (!sent) video_sent.push_back(status);
  } else {
    notify_ad_server(status);
  }
  if (status == "displayed" && !notified) on_displayed();
}

void HouseRequest::notify_ad_server(const std::string& status, const Json& values) {
  if (!pings_status(status)) return;
  // `values` replaces the current address, id and sku one by one. on_video_click() uses this to
  // report for an ad that is no longer the current one.
  const Json* b = record::find(values, "base");
  const std::string base = b && b->is_string() ? b->get<std::string>() : base_url();
  const Json* r = record::find(values, "request_id");
  const Json rid = r ? *r : request_id;
  const Json* s = record::find(values, "sku");
  const std::string app = s && s->is_string() ? s->get<std::string>() : sku;
  lib_ads_net::Query q = {{"cn", status}, {"rid", id_text(rid)}};
  if (status == "clicked") q.emplace_back("asku", token(owner_.adid + app, owner_.adid));
  const std::string url = append(base, q);
  if (url.empty()) return;
  ping(url, "house-ad ping " + status);
}

void HouseRequest::on_displayed() {
  // A static creative's address comes from view_data, which show_creative() fills before it sends
  // "displayed".
  const std::string url = kind == std::optional<std::string>("video") ? video_view_url : record::text(view_data, "url_view");
  if (url.empty()) return;
  ping(url, "house-ad view ping");
}

}  // namespace lib_ads_mirtal
