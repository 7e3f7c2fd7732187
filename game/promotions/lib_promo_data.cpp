// The promotion's switches, its download into the caches folder, the device
// record and the cache cleaning.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "game/core/globals.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/promotions/lib_promo_state.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace lib_promo {

namespace detail {

// Built on the first call, so it can be used before any other set-up has run; every caller gets
// the same object.
State& state() {
  static State s;
  return s;
}

// Silent unless the `debug` setting is on. Lines that must show in any build call platform::log
// directly instead.
void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LIB_PROMO", message);
}

// Retry waits, "?ts=" marks and today() all read the time here, so a clock set in globals() moves
// them together.
std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : static_cast<std::int64_t>(std::time(nullptr)); }

// Casting a double outside the range of int64 is undefined, hence the clamp first. NaN and
// infinities give 0, and a fraction is cut: 1799.9 becomes 1799.
std::int64_t whole(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int64_t>(std::clamp(v, -1e12, 1e12));
}

// A `promo_name` the caller put in `params` wins. Otherwise the raw setting is logged, even one
// that current_promo_name() refuses, or "nil" when there is none.
void log_event(const std::string& name, Json params) {
  if (!params.is_object()) params = Json::object();
  if (!params.contains("promo_name")) {
    const Json* n = record::find(settings::params("promo_params"), "promo_name");
    params["promo_name"] = n ? record::to_text(*n) : "nil";
  }
  utils::logEvent(name, params);
}

// Made safe: a stored `promo_dir` is a device folder; only "promo/<plain name>/" is taken, else the event's own.
std::optional<std::string> promo_folder(const Json& data) {
  const std::string prefix = kFolder;
  const std::string dir = record::text(data, "promo_dir");
  // At least one character must stand between the prefix and the closing slash: "promo/x/" has 8
  // characters, more than 6 + 1, and "x" is then checked; "promo//" has 7 and falls through to
  // `event_name`.
  if (dir.size() > prefix.size() + 1 && dir.compare(0, prefix.size(), prefix) == 0 && dir.back() == '/' &&
      is_plain_promo_name(std::string_view(dir).substr(prefix.size(), dir.size() - prefix.size() - 1)))
    return dir;
  const std::string name = record::text(data, "event_name");
  if (is_plain_promo_name(name)) return prefix + name + "/";
  return std::nullopt;
}

}  // namespace detail

using namespace detail;
namespace fs = platform::fs;
namespace net = platform::net;

namespace {

// Mended: caps far above any picture of a 480 x 270 popup ("-hd" twice that), so a wrong file cannot fill the cache.
constexpr std::size_t kMaxImageBytes = std::size_t{4} << 20;
// 1 MiB, for the JSON file alone; images have their own cap.
constexpr std::size_t kMaxDataBytes = std::size_t{1} << 20;

// A 304 brings no body, so the checks after it still decide: the data must parse, and the image on
// disk must be a PNG.
bool accepted(long status) { return status == 200 || status == 304; }

// Counts bytes, not characters; a shorter text comes back whole.
std::string first_chars(const std::string& text, std::size_t n) { return text.size() > n ? text.substr(0, n) : text; }

// The transport's own error text is used only when the answer failed without a body; otherwise the
// body says more.
std::string response_text(const net::Response& r) { return r.body.empty() && r.is_error ? r.error : r.body; }

}  // namespace

// --- settings --------------------------------------------------------------------

const Json* get_setting(std::string_view key) {
  // A JSON null counts as missing, so a returned pointer never leads to null.
  const Json* v = record::find(settings::params("promo_params"), key);
  if (!v || v->is_null()) {
    debug("WARNING: missing value for: " + std::string(key));
    return nullptr;
  }
  return v;
}

double get_number_setting(std::string_view key, double fallback) {
  // Looks the key up directly and not through get_setting(), so a missing value gives the fallback
  // without a warning line.
  auto n = record::number_or_numeric_text(record::find(settings::params("promo_params"), key));
  return n ? *n : fallback;
}

bool is_plain_promo_name(std::string_view name) {
  // The limit of 100 leaves room for the prefix and ending that are put around the name. With no
  // "/" or "." among the allowed characters, a name cannot lead to another folder.
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

std::optional<std::string> current_promo_name() {
  const Json* v = record::find(settings::params("promo_params"), "promo_name");
  if (!v || v->is_null()) return std::nullopt;
  // A value that is not a string is judged by its text form, so a numeric name can be used.
  const std::string name = v->is_string() ? v->get<std::string>() : record::to_text(*v);
  // Made safe: the name is a folder and a file name on the device, so only one plain name turns the promotion on.
  if (is_plain_promo_name(name)) return name;
  // Callers ask for the name often, so the warning is written only when the refused name differs
  // from the last one logged.
  if (state().refused_name_logged != name) {
    state().refused_name_logged = name;
    platform::log::debug("LIB_PROMO", "WARNING: promotion off, promo_name is not one plain name: " + record::dump(*v));
  }
  return std::nullopt;
}

std::optional<std::string> base_url() {
  // Slashes at the end of the host are cut below, so exactly one stands before "promo/" however
  // the setting was typed.
  std::string host = settings::text("promo_host");
  if (host.empty()) {
    debug("INFO: no promotion server is set (promo_host)");
    return std::nullopt;
  }
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Made safe: `network_mode` may ask plain http only of this machine (the tests' loopback server); checked_url refuses it elsewhere.
  return lib_ads_net::checked_url(settings::text("network_mode", "https://") + host + "/promo/", {}, "promotion");
}

// --- names and files ---------------------------------------------------------------

bool is_plain_png_name(std::string_view name) {
  constexpr std::string_view ext = ".png";
  // The length test comes first: it refuses a bare ".png" and keeps the subtraction in substr()
  // from wrapping below zero.
  if (name.size() <= ext.size() || name.size() > 200 || name.substr(name.size() - ext.size()) != ext) return false;
  // Single points are allowed inside a name, as in "a.b.png", so two in a row must be refused
  // separately.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

std::string suffixed_name(const std::string& name) {
  // With the suffix "-hd", "bg.png" becomes "bg-hd.png". The download and promo_images_present()
  // both take the name from here; if they differed, saved images would count as missing.
  const std::string suffix = std::get<0>(utils::getSuffix());
  constexpr std::string_view ext = ".png";
  if (suffix.empty() || name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return name;
  return name.substr(0, name.size() - ext.size()) + suffix + std::string(ext);
}

// Made safe: besides the PNG signature the picture's header size must lie within the decoder's limit.
bool is_png_file(const std::string& path) { return lib_ads_net::is_png_file(path, fs::Folder::Caches); }

// Made safe: the tables' kinds and the image names are checked too, as an image name becomes a cache path.
std::string data_problem(const Json& data, const std::string& promo_name) {
  // The match is exact, so a file for another promotion, left in the folder or served by mistake,
  // is refused.
  const Json* name = record::find(data, "event_name");
  if (!name || !name->is_string() || name->get<std::string>() != promo_name)
    return "event_name " + (name ? record::to_text(*name) : std::string("nil")) + " is not promo_name " + promo_name;
  // A missing table passes, but one that is present must be an object, so a null is refused here;
  // `layout` may be null.
  for (const char* table : {"texts", "images"})
    if (const Json* t = record::find(data, table); t && !t->is_object()) return std::string(table) + " is not an object";
  if (const Json* l = record::find(data, "layout"); l && !l->is_null() && !l->is_array()) return "layout is not a list";
  for (const auto& [id, el] : record::object_or_empty(data, "images").items()) {
    if (!el.is_object()) return "image " + id + " is not an object";
    // An entry without `image` passes and is skipped when files are fetched or looked for. An
    // empty name is refused.
    const Json* file = record::find(el, "image");
    if (file && (!file->is_string() || !is_plain_png_name(file->get<std::string>())))
      return "image " + id + " has no plain .png name: " + record::dump(*file);
  }
  return "";
}

// --- the request -------------------------------------------------------------------

RequestPtr promo_request(RequestOptions options) {
  // The object must be owned by a shared_ptr before init() runs, because a download started there
  // calls shared_from_this(). With `autostart` the listener may be called before this function
  // returns.
  auto r = std::make_shared<PromoRequest>();
  r->init(std::move(options));
  return r;
}

void PromoRequest::init(RequestOptions options) {
  params = std::move(options);
  // Set before the name checks, since their refusals are already reported through notify().
  listener = params.listener ? params.listener : [](const Json& result) {
    debug("DEBUG: promo request result: " + record::dump(result));
  };
  // Both refusals return before any path is set and before `autostart` is looked at, so nothing is
  // read or fetched.
  if (params.promo_name.empty()) {
    notify("fatal_error", {{"info", "missing promo_name"}});
    return;
  }
  // Made safe: the name becomes a folder on the device and on the server, so only one plain name is taken.
  if (!is_plain_promo_name(params.promo_name)) {
    notify("promo_error", {{"info", "bad promo name"}});
    return;
  }
  promo_name = params.promo_name;
  data_dir = promo_name + "/";
  data_filename = std::string(kFolder) + data_dir + kDataFile;
  // Without a server `url` stays empty, which is no error yet: an attempt whose data and images
  // are all in the cache still succeeds.
  if (auto base = base_url()) url = *base + data_dir + kDataFile;
  force_download = params.force;
  if (params.autostart) download_data();
}

void PromoRequest::download_data() {
  bool fetch = true;
  // The cached file passes the same check as a downloaded one; a broken or foreign copy leads to a
  // fresh download instead of an error.
  if (!force_download && lib_cache::file_exists(data_filename)) {
    auto cached = lib_cache::load_table(data_filename);
    if (cached && data_problem(*cached, promo_name).empty()) {
      data = *cached;
      fetch = false;
      debug("DEBUG: using existing data");
    } else {
      debug("DEBUG: bad existing data");
    }
  }
  // Reported as `downloaded`. It stays false when the cached data served, even if images are
  // fetched afterwards, and the stored version is then left alone.
  download = fetch;
  if (!fetch) {
    download_assets();
    return;
  }
  if (url.empty()) {
    notify("url_error", {{"info", "missing url"}});
    return;
  }
  std::string address = url;
  // The changing query makes the address new to HTTP caches on the way, which could otherwise
  // answer a forced attempt with the old file.
  if (force_download) address += "?ts=" + std::to_string(now());
  // There is one handle per object, so an earlier request is cancelled before its handle is
  // overwritten.
  cancel_request();
  debug("DEBUG: download STARTED " + address);
  net::Options o;
  o.max_bytes = kMaxDataBytes;
  // The callback holds a shared_ptr to the request, which keeps it alive until the answer arrives,
  // whatever its starter does with its own pointer.
  auto self = shared_from_this();
  download_request = net::get(address, [self](const net::Response& r) { self->on_data_answer(r); }, o);
}

void PromoRequest::on_data_answer(const net::Response& r) {
  // The request is over, so its handle is cleared first; a later cancel_request() then has nothing
  // to cancel.
  download_request = 0;
  if (r.is_error || !accepted(r.status)) {
    notify("http_error", {{"info", response_text(r)}, {"code", r.status}, {"url", r.url}});
    return;
  }
  auto parsed = record::parse(r.body);
  if (!parsed) {
    notify("data_error", {{"info", r.body}});
    return;
  }
  // Checked before saving, so an unusable answer does not replace the data file already in the
  // cache.
  const std::string problem = data_problem(*parsed, promo_name);
  if (!problem.empty()) {
    notify("data_error", {{"info", problem}});
    return;
  }
  (*parsed)["promo_dir"] = std::string(kFolder) + data_dir;
  // `promo_dir` has just been added, so the saved copy and the listener's `promo_data` both name
  // the folder that promo_folder() looks for.
  data = std::move(*parsed);
  if (!save_promo_data(data)) {
    notify("data_error", {{"info", "Save data failed"}});
    return;
  }
  download_assets();
}

void PromoRequest::download_assets() {
  // The queue is rebuilt from `data` on each call, so nothing is left over from an earlier pass.
  download_queue.clear();
  current_asset.reset();
  const Json& images = record::object_or_empty(data, "images");
  // The images lie beside the data file.
  const std::string folder_url = url.empty() ? "" : url.substr(0, url.size() - std::string(kDataFile).size());
  for (const auto& [id, el] : images.items()) {
    const std::string file = record::text(el, "image");
    if (file.empty()) continue;
    // Made safe: refused before anything is fetched, as the name becomes the saved file's path.
    if (!is_plain_png_name(file)) {
      notify("assets_error", {{"info", "bad image name: " + file}, {"code", 0}, {"url", ""}});
      return;
    }
    const std::string name = suffixed_name(file);
    const std::string path = std::string(kFolder) + data_dir + name;
    // An image already on disk is kept only if it is a PNG and the attempt is not forced. A forced
    // attempt fetches them all again, as a new version may reuse old file names.
    if (!force_download && lib_cache::file_exists(path) && is_png_file(path)) continue;
    // A missing server leaves the address empty here; fetch_next_asset() reports it only if an
    // image is really needed.
    std::string address = folder_url.empty() ? "" : folder_url + name;
    if (force_download && !address.empty()) address += "?ts=" + std::to_string(now());
    download_queue.push_back({name, address, path});
  }
  // With an empty queue this reports success at once, inside the caller's own call.
  fetch_next_asset();
}

// Fetches one image at a time: the answer's callback calls this again until the queue is empty,
// and only then is "success" reported.
void PromoRequest::fetch_next_asset() {
  if (download_queue.empty()) {
    current_asset.reset();
    notify("success");
    return;
  }
  // Copied out before the erase, which would destroy the front element; the callback later reads
  // path and address from `current_asset`.
  current_asset = download_queue.front();
  download_queue.erase(download_queue.begin());
  // Mended: with no promotion server set an image has no address, which ends the attempt as the data file's would.
  if (current_asset->url.empty()) {
    notify("url_error", {{"info", "missing url"}});
    return;
  }
  debug("DEBUG: downloading image " + current_asset->url);
  net::Options o;
  o.max_bytes = kMaxImageBytes;
  auto self = shared_from_this();
  download_request = net::download(
      current_asset->url, current_asset->save_path, fs::Folder::Caches,
      [self](const net::Response& r) {
        // Cleared before the checks, because fetch_next_asset() may store the handle of the next
        // download.
        self->download_request = 0;
        const Asset a = *self->current_asset;
        std::string info;
        if (r.is_error)
          info = response_text(r);
        else if (!accepted(r.status))
          info = "asset status: " + std::to_string(r.status);
        else if (!is_png_file(a.save_path))
          info = "asset is not a png, content_type: " + r.header("Content-Type").value_or("");
        // An empty `info` means that the transfer, the status and the file's content all passed.
        if (info.empty()) {
          self->fetch_next_asset();
          return;
        }
        // A half-written or foreign file would pass for the image later.
        fs::remove(a.save_path, fs::Folder::Caches);
        // The first bad image ends the attempt. Images saved before it stay on disk, and an
        // attempt without force will skip them.
        self->notify("assets_error", {{"info", info}, {"code", r.status}, {"url", a.url}});
      },
      o);
}

bool PromoRequest::save_promo_data(const Json& d) {
  if (d.is_null()) return false;
  const std::string dir = std::string(kFolder) + data_dir;
  // The folder must exist before the table can be written into it; on a new promotion it does not
  // yet.
  if (!lib_cache::ensure_dir(dir)) {
    debug("cache directory error: " + dir);
    return false;
  }
  debug("cache directory ok: " + dir);
  const bool ok = lib_cache::save_table(d, data_filename);
  if (!ok) debug("ERROR: data save failed");
  return ok;
}

void PromoRequest::notify(const std::string& status, const Json& extra) {
  // `promo_data` is filled even when only an image failed, and null when no data was loaded, so a
  // listener has to go by `success`.
  Json result = {{"success", status == "success"}, {"status", status}, {"promo_data", data}, {"downloaded", download}};
  // The fixed fields win: an `extra` entry named like one of them is dropped.
  if (extra.is_object())
    for (const auto& [k, v] : extra.items())
      if (!result.contains(k)) result[k] = v;
  debug("DEBUG: download FINISHED: " + status);
  if (listener) listener(result);
}

void PromoRequest::cancel_request() {
  // Zero stands for "no request", so calling this with nothing under way does nothing.
  if (download_request) net::cancel(download_request);
  download_request = 0;
}

// --- the attempt and readiness --------------------------------------------------------

void download_promo(std::function<void(bool, const Json&)> callback, bool force_download) {
  // Refusals reach the callback before download_promo() returns. Capturing it by reference is
  // enough, as `fail` is only used during this call.
  auto fail = [&callback](const char* info) {
    if (callback) callback(false, {{"success", false}, {"status", "promo_error"}, {"info", info}});
  };
  const Json* raw = record::find(settings::params("promo_params"), "promo_name");
  if (!raw || raw->is_null()) return fail("missing promo name");
  if (!record::is_true(settings::params("promo_params"), "enabled")) return fail("promo is disabled");
  auto name = current_promo_name();
  // Made safe: a name that is not one plain folder name is refused before any request.
  if (!name) return fail("bad promo name");
  RequestOptions o;
  o.promo_name = *name;
  o.autostart = true;
  o.force = force_download;
  o.listener = [callback](const Json& result) {
    // The request is released before the callback runs, so that a new attempt started from the
    // callback is not dropped afterwards.
    state().request.reset();
    if (callback) callback(result.value("success", false), result);
  };
  auto r = std::make_shared<PromoRequest>();
  // Stored before init(), which may finish the attempt from the cache and run the listener at
  // once. Storing it afterwards would put a finished request back into the state. The local `r`
  // keeps the object alive meanwhile.
  state().request = r;
  r->init(std::move(o));
}

bool promo_images_present(const Json& data) {
  // Data without images has nothing to miss and counts as complete.
  if (!data.is_object() || !data.contains("images")) return true;
  const auto folder = promo_folder(data);
  for (const auto& [id, el] : record::object_or_empty(data, "images").items()) {
    const Json* file = record::find(el, "image");
    if (!file) continue;
    // A name that is not a string is turned into text only to be logged; it then fails the name
    // check and counts as missing.
    const std::string name = file->is_string() ? file->get<std::string>() : record::dump(*file);
    if (!folder || !is_plain_png_name(name) || !is_png_file(*folder + suffixed_name(name))) {
      debug("WARNING: image is not on disk: " + name);
      return false;
    }
  }
  return true;
}

// True only when the data is already in memory with its images. The call that starts an attempt
// returns false even if the cache completes it at once, so callers ask again later.
bool ensure_promo_data() {
  State& s = state();
  const auto name = current_promo_name();
  Json& d = s.promo_data;
  // When the remote switch names another promotion, the data held no longer matches and an attempt
  // for the new one follows.
  if (d.is_object() && name && record::text(d, "event_name") == *name) {
    if (promo_images_present(d)) return true;
    platform::log::debug("LIB_PROMO", "WARNING: promo images are gone from the cache - downloading again");
    if (!s.cache_missing_logged) {
      s.cache_missing_logged = true;
      log_event("promo_cache_missing", Json::object());
    }
    // Dropped so that the popup is not built from data whose images are gone; the code below then
    // tries to fetch them again.
    d = nullptr;
  }
  const std::int64_t t = now();
  // Seconds left of the wait: a failure at 1000 with a delay of 1800 gives 1200 at 1600, and at
  // 2800 it reaches 0 and a new attempt may start. Without a failure it is 0.
  const std::int64_t wait =
      s.download_failed_at
          ? *s.download_failed_at + whole(get_number_setting("retry_delay", kDefaultRetryDelay)) - t
          : 0;
  if (wait > 0) {
    debug("INFO: last download failed, next try in: " + std::to_string(wait));
    return false;
  }
  if (s.downloading_data) return false;
  // Set before download_promo(), whose callback may run inside the call and clear it. Set
  // afterwards, the flag would stay on and block later attempts.
  s.downloading_data = true;
  // A stored version that differs from the remote one forces a full download. When neither is set
  // both count as 0, and the cache may serve.
  const bool force = !check_promo_version("check").get<bool>();
  download_promo(
      [](bool success, const Json& result) {
        State& st = state();
        if (success) {
          st.promo_data = result.value("promo_data", Json());
          st.download_failed_at.reset();
          // Recorded only after data and images have all arrived. If an image fails, the old
          // version stays and the next attempt is forced again.
          if (result.value("downloaded", false)) check_promo_version("update");
        } else {
          // The wait runs from the failure, not from the start. Refusals such as a disabled
          // promotion arrive here too and start the same wait.
          st.download_failed_at = now();
          // One event is enough for repeated failures; later ones appear only in the debug log.
          if (!st.download_failure_logged) {
            st.download_failure_logged = true;
            const Json* info = record::find(result, "info");
            const Json* code = record::find(result, "code");
            log_event("promo_download_failed", {{"status", record::text(result, "status")},
                                                {"info", first_chars(info ? record::to_text(*info) : "nil", 90)},
                                                {"code", code ? record::to_text(*code) : "nil"}});
          }
          debug("ERROR: promo download failed: " + record::dump(result));
        }
        st.downloading_data = false;
      },
      force);
  return false;
}

// --- the device record ----------------------------------------------------------------

std::optional<std::string> local_data_filename() {
  State& s = state();
  const auto name = current_promo_name();
  // Mended: no record without a plain name, so unset or refused names never share one count in "lib_promo_data_.json".
  if (!name) return std::nullopt;
  // The path is kept until the promotion's name changes. For "spring_sale" it is
  // "promo/lib_promo_data_spring_sale.json".
  if (!s.local_data_filename || s.local_data_promo_name != *name) {
    s.local_data_promo_name = *name;
    std::string file = kRecordFormat;
    file.replace(file.find("%s"), 2, *name);
    s.local_data_filename = std::string(kFolder) + file;
    lib_cache::ensure_dir(kFolder, fs::Folder::Documents);
  }
  return s.local_data_filename;
}

Json load_local_data() {
  auto path = local_data_filename();
  // Missing, unreadable and malformed records all come back as an empty object, so callers can
  // read and set fields without a check.
  if (!path) return Json::object();
  auto rec = utils::loadTable(*path);
  if (!rec) return Json::object();
  if (!rec->is_object()) {
    platform::log::debug("LIB_PROMO", "WARNING: device record is not an object; starting a new one: " + *path);
    return Json::object();
  }
  return *rec;
}

bool save_local_data(const Json& rec) {
  auto path = local_data_filename();
  if (!path) return false;
  // Repeated on each save, because the path is remembered and local_data_filename() makes the
  // folder only when it builds that path.
  lib_cache::ensure_dir(kFolder, fs::Folder::Documents);
  return utils::saveTable(rec, *path);
}

// Returns a bool for "check" and a version for the other modes, so the caller must know which type
// to take out.
Json check_promo_version(const std::string& mode) {
  Json rec = load_local_data();
  const Json* stored = record::find(rec, "version");
  const Json stored_v = stored && !stored->is_null() ? *stored : Json(0);
  const Json* remote = record::find(settings::params("promo_params"), "promo_version");
  const Json remote_v = remote && !remote->is_null() ? *remote : Json(0);
  // The text forms are compared, not the JSON values; a missing or null version counts as 0 on
  // both sides.
  if (mode == "check") return record::to_text(stored_v) == record::to_text(remote_v);
  if (mode == "update") {
    // Only this field changes in the loaded record, so the show count kept beside it survives an
    // update.
    rec["version"] = remote_v;
    save_local_data(rec);
    return remote_v;
  }
  if (mode == "get_remote") return remote_v;
  return stored_v;
}

void clean_cache() {
  // The device records lie directly in "promo/" and not in a sub-folder, so they are kept.
  lib_cache::remove_documents_subdirs("promo");
  lib_cache::cleanup("promo");
}

// --- dates ---------------------------------------------------------------------------

std::optional<Date> parse_end_date(std::string_view text) {
  // Only the digits 0 to 9 pass, so signs and blanks are refused, and the limit of four digits
  // keeps `v` far from overflow.
  auto digits = [](std::string_view part, std::size_t lo, std::size_t hi) -> std::optional<int> {
    if (part.size() < lo || part.size() > hi) return std::nullopt;
    int v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const auto p1 = text.find('.');
  if (p1 == std::string_view::npos) return std::nullopt;
  const auto p2 = text.find('.', p1 + 1);
  if (p2 == std::string_view::npos) return std::nullopt;
  auto d = digits(text.substr(0, p1), 1, 2);
  auto m = digits(text.substr(p1 + 1, p2 - p1 - 1), 1, 2);
  // Takes all that follows the second point, so "1.2.2024.5" leaves "2024.5", which is too long
  // and refused.
  auto y = digits(text.substr(p2 + 1), 4, 4);
  // Day and month are held to fixed ranges, without regard to the length of the month.
  if (!d || !m || !y || *d < 1 || *d > 31 || *m < 1 || *m > 12) return std::nullopt;
  return Date{*d, *m, *y};
}

std::string format_date(const Date& date, std::string_view format) {
  // Pads to two digits: 5 becomes "05" and 11 stays "11".
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char c = format[i + 1];
      // With 5 November 2024, "%d.%m.%Y" gives "05.11.2024". Another letter after "%", or a "%" at
      // the end, is copied as it stands.
      if (c == 'd' || c == 'm' || c == 'Y') {
        out += c == 'd' ? two(date.day) : c == 'm' ? two(date.month) : std::to_string(date.year);
        // Steps onto the letter; the loop's own step then passes it.
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

Date today() {
  const std::time_t t = static_cast<std::time_t>(now());
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts months from 0 and years from 1900, so 10 and 124 become 11 and 2024.
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

}  // namespace lib_promo
