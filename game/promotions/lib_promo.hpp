#pragma once
// The remote promotion: a time-limited event announced with a full-screen
// popup whose texts and images come from the promotion server.
//
// Two pieces share this module:
// - the data side (lib_promo_data.cpp): the switches of `promo_params`, the
//   download of "promo_data.json" and its images into the caches folder
//   "promo/<name>/", the device record "promo/lib_promo_data_<name>.json" of
//   the documents folder (downloaded version, show count), the retry wait
//   after a failed download and the cache cleaning;
// - the popup (lib_promo_popup.cpp): when it may show, how it is built from
//   the data and its layout, its touches and keys, the information button.
//
// A promotion name comes from the remote switches and names folders and
// files: only one plain component of [A-Za-z0-9_-] is used, anything else
// leaves the promotion off.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "platform/net/net.hpp"

namespace lib_promo {

using Json = nlohmann::json;
using platform::display::NodePtr;

inline constexpr const char* kFolder = "promo/";
inline constexpr const char* kDataFile = "promo_data.json";
inline constexpr const char* kRecordFormat = "lib_promo_data_%s.json";
inline constexpr const char* kMaskName = "mask_480_270";
inline constexpr const char* kResourceFolder = "lib_promo/";
inline constexpr double kDefaultRetryDelay = 1800;
inline constexpr double kDefaultSessionDelay = 21600;
inline constexpr const char* kNotReady = "NOT READY, PLEASE TRY LATER";

// --- settings (promo_params) ---------------------------------------------------

// The value of `key` in `promo_params`, or nullptr (with a warning line).
const Json* get_setting(std::string_view key);
// The value as a number (numeric text counts), else `fallback`.
double get_number_setting(std::string_view key, double fallback);
// One plain path component of [A-Za-z0-9_-].
bool is_plain_promo_name(std::string_view name);
// The setting `promo_name` when it is a plain name; nullopt when unset or
// refused (a refused one is logged once per run).
std::optional<std::string> current_promo_name();
// The promotion server's base address ("https://<promo_host>/promo/"; plain
// http only to a loopback host); nullopt when no host is set or refused.
std::optional<std::string> base_url();

// --- dates ---------------------------------------------------------------------

struct Date {
  int day = 0, month = 0, year = 0;
};
// "d.m.yyyy": day and month of one or two digits, a four-digit year, points
// between, nothing else.
std::optional<Date> parse_end_date(std::string_view text);
// %d, %m (two digits) and %Y in `format` replaced by the date.
std::string format_date(const Date& date, std::string_view format);
// The date-format row of a language: by English name, else by index.
std::optional<std::string> date_format_for(std::string_view name_english, int index);
// Today by the device's local clock.
Date today();

// --- the promotion request -----------------------------------------------------

struct Asset {
  std::string filename, url, save_path;
};

struct RequestOptions {
  std::string promo_name;
  bool autostart = false;
  bool force = false;
  std::function<void(const Json& result)> listener;
};

// One download attempt. The result handed to the listener: `success`,
// `status`, `promo_data`, `downloaded`, and `info`, `code`, `url` where the
// status has them.
class PromoRequest : public std::enable_shared_from_this<PromoRequest> {
 public:
  RequestOptions params;
  std::function<void(const Json& result)> listener;
  std::string promo_name, data_dir, data_filename, url;
  bool force_download = false;
  Json data;
  bool download = false;
  platform::net::Handle download_request = 0;
  std::vector<Asset> download_queue;
  std::optional<Asset> current_asset;

  void init(RequestOptions options);
  void download_data();
  void download_assets();
  bool save_promo_data(const Json& data);
  void notify(const std::string& status, const Json& extra = Json::object());
  void cancel_request();

 private:
  void on_data_answer(const platform::net::Response& r);
  void fetch_next_asset();
};
using RequestPtr = std::shared_ptr<PromoRequest>;
RequestPtr promo_request(RequestOptions options);

// Why data cannot serve as the promotion `promo_name` ("" when it can): its
// `event_name`, the kinds of its tables, and image names that are one plain
// ".png" component.
std::string data_problem(const Json& data, const std::string& promo_name);
// A plain ".png" file name of [A-Za-z0-9._-] (never "." or "..").
bool is_plain_png_name(std::string_view name);
// The name with the screen's image suffix before ".png".
std::string suffixed_name(const std::string& name);
// The file's first 8 bytes are the PNG signature (caches folder).
bool is_png_file(const std::string& path);

// Starts one attempt for the current promotion; the callback gets
// (success, result).
void download_promo(std::function<void(bool success, const Json& result)> callback, bool force_download = false);
// The current promotion's data and images are on the device; otherwise an
// attempt starts when allowed, and false.
bool ensure_promo_data();
bool promo_images_present(const Json& data);
// "check", "update", "get_remote", else the stored version.
Json check_promo_version(const std::string& mode);
// "promo/lib_promo_data_<name>.json" for the current promotion; nullopt
// without a plain name.
std::optional<std::string> local_data_filename();
Json load_local_data();
bool save_local_data(const Json& record);
// The cache cleaning of init(): sub-folders of "promo/" in the documents
// folder, and files older than 30 days in the caches folder's "promo/".
void clean_cache();

// --- popup and button ----------------------------------------------------------

class PromoPopup;
using PopupPtr = std::shared_ptr<PromoPopup>;

class PromoPopup : public lib_object::DisplayObject {
 public:
  Json promo_data = Json::object();
  float content_scale = 1;
  bool failed = false;
  bool started = false;
  bool key_event_blocked_before = false;

  void create(const Json& data, const Json& end_date);
  void show();
  bool touch(const platform::display::TouchEvent& e, const NodePtr& target);
  void close();
  bool key(const std::string& key_name, const std::string& phase);
  void start(bool on);
  // The finger that holds one of its elements, if any.
  std::optional<std::int64_t> finger() const { return finger_; }

 private:
  std::uint64_t key_listener_ = 0;
  std::optional<std::int64_t> finger_;
  void add_element(const Json& entry, const std::string& folder, const std::string& language, int language_index);
  void make_touchable(const NodePtr& node);
  void set_pressed(const NodePtr& node, bool pressed);
};
PopupPtr new_promo(const Json& data, const Json& end_date);

// The built-in layout, used when the data has none.
const Json& default_layout();
// The text of a text definition for a language, with the dated form when
// `has_date`.
std::string popup_text(const Json& definition, const std::string& language, int language_index, bool has_date,
                       const Json& end_date);
// The player's language: {index, English name}.
std::pair<int, std::string> player_language();

struct InitParams {
  std::string font_name;
  Json languages_def;  // a languages list, or the name of a data module holding one; null keeps the game's
};
void init(const InitParams& params);
bool initialized();
const std::string& font_name();

// The promotion is on now (and is `promo_name`, when given).
bool is_enabled(const std::optional<std::string>& promo_name = std::nullopt);

struct ShowOptions {
  bool check_count = false, check_session = false, check_only = false;
};
bool check_show_promo(const ShowOptions& options);
bool show_promo_popup(bool notify_not_ready = false);

struct ButtonOptions {
  float x = 0, y = 0;
  NodePtr group;
  float width = 37, height = 37;
  std::string image_off, image_on;
  bool force = false;
  bool notify_not_ready = false;
};
NodePtr get_promo_button(const ButtonOptions& options);
void destroy_promo_popup();
PopupPtr promo_popup();

// Debug builds: kind "download" starts an attempt without force.
void test(const std::string& kind, std::function<void(bool, const Json&)> callback);
struct TemplateOptions {
  std::string csv_filename;
  std::string event_name;
  Json images, layout;
};
// Writes "promo_data.json" to the documents folder from a texts table (the
// simulator only). False when it did nothing.
bool generate_json_template(const TemplateOptions& options);

// Forgets the run's state (tests, a new run).
void reset();

}  // namespace lib_promo
