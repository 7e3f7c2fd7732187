#pragma once
// The more-games list: the maker's other games as a scrolling grid of icons,
// six to a row, each with a badge (play when installed, new when it first
// came in the latest list, download otherwise).
//
// Data side (crosspromo_menu_data.cpp): the games list from the
// cross-promotion server, kept in the key-value files "crossPromo.data"
// (the games) and "crossPromoVersion.data" (its version and date); the icons
// fetched one at a time into the caches folder "crosspromo_menu/"; the list
// and icons shipped in "cross/" when the download does not complete in ten
// seconds; installed detection, order and the split between games to get
// and games the player has.
// Screen side (crosspromo_menu_grid.cpp): the grid, the tap action through
// the question for parents, and (crosspromo_menu_scene.cpp) the more-games
// scene "minigame_crosspromo_menu".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"
#include "platform/display/texture.hpp"
#include "platform/net/net.hpp"

namespace scroll_view {
class ScrollView;
}

namespace crosspromo_menu {

using Json = nlohmann::json;
using platform::display::NodePtr;

inline constexpr const char* kListFile = "crossPromo.data";
inline constexpr const char* kVersionFile = "crossPromoVersion.data";
inline constexpr const char* kCacheFolder = "crosspromo_menu";
inline constexpr const char* kResourceFolder = "cross";
inline constexpr const char* kListPath = "/cooking_games/list.php";
inline constexpr const char* kVersionPath = "/cooking_games/version.php";
inline constexpr int kChecks = 20;
inline constexpr double kCheckMs = 500;
inline constexpr int kMaxRefreshes = 20;
inline constexpr const char* kSceneName = "minigame_crosspromo_menu";

// --- games list ---------------------------------------------------------------

// The fields a game entry keeps; all of them are text.
const std::vector<std::string>& entry_fields();
// The entry as it is stored: its known fields as text (a numeric `app_id`
// becomes its decimal text). Nullopt, with `why`, when the entry is not an
// object, an icon address has no plain ".png" file name, or (for the
// key-value file) a value would break the file (":", "~" or "<=>"; only a
// loopback test server's port may follow its host).
std::optional<Json> accept_entry(const Json& entry, std::string* why = nullptr, bool key_value_file = true);
// The stored list as an array in list order; nullopt when the file is missing
// or does not read as a list. Entries spoiled in the file are left out.
std::optional<Json> read_list(const std::string& name = kListFile, bool resource = false);
// Writes the games (an array) as the stored list and keeps them as data().
bool save_list(const Json& games);
// {version, last_update, from_web}; missing values as 0, 0, false.
Json version_record();
bool write_version(double version, std::int64_t last_update, bool from_web);
void set_list_from_web(bool flag);
// "cross/crossPromo_<targetPlatform>.data".
std::string resource_list_name();

// The games list last saved in this run (null before), and the list the
// grid shows.
const Json& data();
const Json& current_list();

// "https://" unless set_network_mode(false) or the setting `network_mode`.
const std::string& scheme();
void set_network_mode(bool secure);

// The icon address for this screen's suffix, its file name (a plain ".png"
// name, else nullopt) and its download address ("/icons/" as "/new_icons/").
std::string icon_address(const Json& entry);
std::optional<std::string> icon_file(const Json& entry);
std::string download_address(const std::string& address);
// Every entry of the stored list has its icon in the cache (an icon the
// server refused in this run counts as settled); false without a list.
bool all_icons_present();
// Fetches the first missing icon of `data`, then the next when it is in.
void icon_chain();
// One icon download into `folder` of the caches under `file`, by the address
// rule; only a PNG from a 2xx or 304 answer is kept (anything else is deleted
// and reported refused). 0 when the address is refused (nothing is asked).
enum class IconOutcome { stored, refused, network_error };
platform::net::Handle download_icon(const std::string& folder, const std::string& address, const std::string& file,
                                    std::function<void(IconOutcome)> done);

// The list and version requests' addresses (nullopt without a server or
// when the address rule refuses them).
std::optional<std::string> list_url(double version);
std::optional<std::string> version_url();
// The list answer (also the tests' entry).
void on_list_answer(bool network_error, long status, const std::string& body);
// Starts a list or icon download and the icon checks; false when the
// network test fails (an alert tells the player).
bool askForDownload(int version);
// Prepares the current list and builds the grid.
void generate();

// Installed detection and the showing order.
bool installed_detection_on();
void refresh_installed_list();
bool is_installed(const Json& entry);
struct Order {
  std::vector<std::size_t> indexes;  // into the current list, in showing order
  std::size_t split = 0;             // games not installed that come first
};
Order visible_order(const Json& list);
bool crosspromo_switch(const std::string& key, bool fallback);
int hide_threshold();

// --- what the carousel and the list screen share with this list ------------------

using DebugLine = void (*)(const std::string&);

// The game's clock in seconds, which the lists' dates are kept in (0 before
// the game sets it).
std::int64_t now();
// Tells the more-games buttons (the "new_crosspromo_apps" event) whether a
// list holds games the player has not seen yet.
void raise_new_apps(bool status);

// Writes the games (an array) as "crossPromo.data" and nothing else; false,
// after a debug line, when the file cannot be written.
bool write_list_file(const Json& games, DebugLine debug);
// A games-list answer as every games list reads it: the answer's version (0
// when it has none) and its games through accept_entry, their `new` marks
// taken off. Nullopt when the answer is no JSON object of a 2xx or 304
// answer; `debug` hears that and each game dropped.
struct ListAnswer {
  double version = 0;
  Json games = Json::array();
};
std::optional<ListAnswer> read_list_answer(long status, const std::string& body, bool key_value_file, DebugLine debug);
// The network test; when it fails, an alert tells the player the games
// need a working connection.
bool network_or_alert();
// Marks `new` on each game whose `app_id` text no entry of `known` has; true
// when one was marked.
bool mark_new_games(Json& games, const Json& known);
// Sends the list request to the address `url` gives, unless `in_flight`
// holds one under way (one list request at a time); `on_answer` hears the
// answer once `in_flight` is cleared. `in_flight` lives in a module's state.
void send_list_request(platform::net::Handle& in_flight, const std::function<std::optional<std::string>()>& url,
                       void (*on_answer)(bool network_error, long status, const std::string& body), DebugLine debug);

// An icon cache filled one download at a time.
struct IconChain {
  platform::net::Handle request = 0;
  // Icons the server answered with something that is not a PNG: not asked
  // again in this run.
  std::set<std::string> refused;
};
// Every entry of `list` has its icon in `folder` of the caches (an icon
// refused in this run counts as settled); false without a list.
bool icons_present(const std::optional<Json>& list, const std::string& folder, const IconChain& chain);
// Downloads the first icon of `list` that `folder` of the caches lacks; when
// it is in, or refused, `walk` runs to fetch the next. Nothing while one is
// under way; a network error ends the chain. `chain` lives in a module's
// state.
void next_icon(IconChain& chain, const Json& list, const std::string& folder, std::function<void()> walk);
// The picture named after the entry's `url_icon` in `folder` ("" for the
// folder's top) of `base`, under `parent` at w x h. When there is none, the
// debug line "icon could not be loaded: " and the name, then a fully
// transparent rectangle of that size that still takes touches
// (`placeholder`) or null.
NodePtr new_icon_image(platform::display::Node* parent, const Json& entry, const std::string& folder,
                       platform::display::BaseDir base, float w, float h, bool placeholder, DebugLine debug);
// The icons of `list` that an older layout kept in the documents folder are
// deleted there: only plain icon names that no module of the game owns.
void remove_documents_icons(const std::optional<Json>& list);

// --- grid ----------------------------------------------------------------------

struct GridParams {
  NodePtr parent_group;  // a scroll view; its content receives the grid
  float size_x = 96, size_y = 130;
  std::optional<float> start_x;  // half the content width
  float start_y = 0;
  float offset_x = 10, offset_y = 80;
  platform::display::TouchListener listener;
  NodePtr background;
  NodePtr title;
  std::int64_t refresh_seconds = 0;  // 0: the configuration's
};

bool init(const std::optional<GridParams>& params);
void openDownloadURL(std::size_t index);
// What a tap on a game does once the question for parents is answered: the
// installed game opens, else the store's install sheet, the App Store app or
// the store page. True when something was opened.
bool open_game_now(const Json& entry);
void destroy();
// The grid group while a grid is open.
NodePtr grid_group();
// Icon `index`'s pressed look (its badge's pressed image).
void activate(const NodePtr& icon, bool on);
// The grid's icon touches, on the more-games screen and in the games menu:
// a press lights the icon, a release inside bounces it and opens its game
// (through the question for parents), a finger moving more than 20 points up
// or down hands the touch to `view`, which scrolls. `pressed` hears each
// press. One tap at a time: the lock is freed when the bounce ends and by
// free_tap_lock() (a new screen).
platform::display::TouchListener icon_touch_listener(std::weak_ptr<scroll_view::ScrollView> view,
                                                     std::function<void()> pressed = {});
bool tap_locked();
void set_tap_lock(bool taken);
// The parent the open grid was given, so that a screen closes only its own
// grid (null while none is open).
const platform::display::Node* grid_parent();
// Inline install is on (remote switch, else the build setting, else "play").
bool inline_install_on();
// "utm_source=<sku>&utm_campaign=mg".
std::string referrer();

// The more-games screen itself stands above the HUD it draws on:
// game/screens/crosspromo_menu_scene.hpp registers it.

// Forgets everything (tests, a new run).
void reset();

}  // namespace crosspromo_menu
