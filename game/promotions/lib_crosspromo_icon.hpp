#pragma once
// The maker's other apps promoted inside the game through creatives: an icon
// and a full-screen picture per app, a store link and a view-tracking link.
//
// Three pieces share this module:
// - the data layer (lib_crosspromo_icon_data.cpp): the creatives list from
//   the cross-promotion server, kept in "crosspromo_icon.json" with its date
//   in "crosspromo_icon_local.json", its pictures in the caches folder
//   "crosspromo_icon/", refreshed once a day, and the visible list (the apps
//   the player already has left out, unless too many of them are installed);
// - the slider (lib_crosspromo_icon_slider.cpp): a full-screen pager of the
//   visible creatives over everything on screen, whose button leads through
//   the question for parents to the app, its install sheet or store page;
// - the icon button of the HUD (lib_crosspromo_icon_button.cpp), which
//   cycles through the creatives' icons and opens the slider at the one
//   tapped, and the module's start-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace lib_crosspromo_icon {

using Json = nlohmann::json;
using platform::display::NodePtr;

inline constexpr const char* kCreativesFile = "crosspromo_icon.json";
inline constexpr const char* kLocalFile = "crosspromo_icon_local.json";
inline constexpr const char* kCacheFolder = "crosspromo_icon";
inline constexpr const char* kListPath = "/mirtal_igxp.php";
inline constexpr double kListDelayMs = 5000;
inline constexpr double kPictureDelayMs = 100;
inline constexpr std::int64_t kDownloadGuardSeconds = 60;
inline constexpr std::int64_t kRefreshSeconds = 86400;
inline constexpr double kDefaultDisplayTime = 60;
inline constexpr float kDefaultIconSize = 34;

// --- creatives data ------------------------------------------------------------

// The visible list, an object of the answer's form; the table itself.
Json& get_games_data();
// The creatives of the visible list (an empty array when there are none).
const Json& visible_assets();
// Requests the list 5 s from now (a second call restarts the wait, so one
// request goes out); `refresh` compares the answer with the visible list.
void download_creatives_data(bool refresh = false);
// Fetches the next missing picture, or publishes the visible list to the
// icon button when nothing is missing.
void download_images();
// Every stored creative has its icon and full-screen picture in the cache
// (an empty stored list too); false when nothing is stored.
bool check_images_downloaded();
// The start-up load; `later` when init already ran in this run.
void load_creatives(bool later);
// The stored list as read from "crosspromo_icon.json" (an empty object when
// missing or unreadable), sorted by `position`.
Json load_saved_creatives();
// A new visible list computed from the stored one.
Json visible_creatives();
enum class Picture { icon, full_screen };
// Every creative of the visible list has an address of that kind whose file
// is in the cache (an empty list too); false without a list.
bool images_cached(Picture which);
void refresh_installed_apps();
bool is_creative_installed(const Json& creative);
// Once per run: pictures older than 30 days leave the cache, and the
// pictures earlier versions kept in the documents folder are deleted there.
void clean_cache_once();

// The addresses this device needs: the icon (`image_hd` on "-hd" screens,
// else `image`) and the full-screen picture of the screen's orientation.
std::string icon_url(const Json& creative);
std::string creative_image_url(const Json& creative);
// The cache name of a picture address: its last path component, accepted
// only as a plain file name of [A-Za-z0-9._-] ending in ".png" (never "." or
// ".."); nullopt otherwise.
std::optional<std::string> cache_file_name(std::string_view url);
// The plain picture name of an address (as cache_file_name) when the
// documents folder holds no file of that name that the game owns (the art
// room's paintings); nullopt otherwise. Clean-ups of pictures that older
// layouts kept in the documents folder delete only such names.
std::optional<std::string> removable_documents_picture(std::string_view url);
// The name a picture is shown under ("-hd.png" becomes ".png"), so that the
// display layer's high-resolution rule finds the "-hd" file itself.
std::string display_name(const std::string& file_name);
// The path of a cached picture in the caches folder ("crosspromo_icon/NAME").
std::string cache_path(const std::string& file_name);
// "portrait" or "landscape", and the image suffix, fixed at the first use.
const std::string& orientation();
const std::string& image_suffix();

// A boolean switch of `crosspromo_params` (the default unless a boolean) and
// a percentage (the value as a number, 100 when absent or not a number,
// rounded, at most 100).
bool crosspromo_switch(std::string_view key, bool fallback);
int crosspromo_percent(std::string_view key);
// The list request's address; nullopt when no server is set or the address
// is refused (not https, nor http to a loopback host).
std::optional<std::string> list_url();
// An answer of the list request (also the tests' entry).
void on_creatives_data(bool network_error, const std::string& body);

// --- slider --------------------------------------------------------------------

class Slider;
using SliderPtr = std::shared_ptr<Slider>;
// Opens the slider over everything on screen at the creative of `sku` (the
// first one when empty or unknown), fading in. The entry point of the icon
// button and of the exit-shop rotation.
SliderPtr new_crosspromo(const std::string& sku = "");
// "utm_source=<sku>&utm_campaign=icon[&utm_content=<creative id>]", each
// value percent-encoded.
std::string icon_referrer(const Json& creative_id);
bool inline_install_enabled();
// The install sheet, else the App Store app page, else `app_url` (https or
// a store link only).
void open_store(const std::string& sku, const std::string& app_url, const Json& creative_id);

// --- icon button and start-up --------------------------------------------------

class Button;
using ButtonPtr = std::shared_ptr<Button>;

struct ButtonParams {
  float icon_scale = 1;
};
// The HUD's button, built hidden; it starts the module (init).
ButtonPtr new_crosspromo_button(const ButtonParams& params = {});
// Cleans the cache once, loads the creatives (only the run's first call may
// request the list), listens to the remote configuration and the
// application's resume.
void init();
bool initialized();
// Publishes the visible list to the button; `all_data_ready` from then on.
void show_icon(bool dont_bounce = false);
bool all_data_ready();
// Closes the slider the button opened.
void destroy();
// The button and the slider it opened, when they exist.
ButtonPtr crosspromo_button_obj();
SliderPtr crosspromo_obj();

// Connects the module to the exit-shop rotation's slider turns. The HUD's
// maker of "button_crosspromo" (new_crosspromo_button) is handed to the HUD by
// the start-up (app/main.cpp), which stands above both.
void install();
// Forgets everything (tests, a new run): closes the slider, cancels timers
// and requests, drops the listeners.
void reset();

}  // namespace lib_crosspromo_icon
