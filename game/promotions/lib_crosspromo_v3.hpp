#pragma once
// The more-games list screen: the maker's other games as a full-screen,
// vertically scrolling grid of tiles over whatever is on screen, and the
// more-games button that opens it. It keeps its own copy of the games list
// (the same server answer as crosspromo_menu) in "crosspromo_v3.json" with
// its date in "crosspromo_v3_version_local.json", its icons in the caches
// folder "crosspromo_v3/", and falls back to the list shipped in "cross_v3/"
// when the download does not complete in ten seconds. No game screen places
// the button; a screen that wants it inserts it and calls destroy() when it
// leaves.
//
// lib_crosspromo_v3_data.cpp: the list, its files, the icons and the layout;
// lib_crosspromo_v3_screen.cpp: the list screen, its tiles and the tap;
// lib_crosspromo_v3_button.cpp: the button with its "new" mark.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/startup_globals.hpp"
#include "game/display/lib_object.hpp"

namespace lib_crosspromo_v3 {

using Json = nlohmann::json;

inline constexpr const char* lib_version = "v3";
inline constexpr const char* kListFile = "crosspromo_v3.json";
inline constexpr const char* kVersionFile = "crosspromo_v3_version_local.json";
inline constexpr const char* kCacheFolder = "crosspromo_v3";
inline constexpr const char* kResourceFolder = "cross_v3";
inline constexpr const char* kListPath = "/cooking_games/list.php";
inline constexpr std::int64_t kRefreshSeconds = 86400;
inline constexpr int kChecks = 20;
inline constexpr double kCheckMs = 500;
inline constexpr int kMaxRefreshes = 20;
inline constexpr const char* kTitle = "More Mirtal games!";

class Screen;
class Button;
using ScreenPtr = std::shared_ptr<Screen>;
using ButtonPtr = std::shared_ptr<Button>;

// --- module ----------------------------------------------------------------------

// Cleans the cache once a run, listens to the application's resume and
// computes the layout for the screen as it is now.
void init();
// Closes the screen the button opened and cancels the pending check.
void destroy();
void set_list_from_web(bool from_web);
// The list stored last in this run (null before).
const Json& data();
// The screen the button opened, when one is open.
ScreenPtr crosspromo_obj();
// Forgets everything (tests, a new run).
void reset();

// --- list and icons (also the tests' entries) ----------------------------------------

// {version, last_update, from_web}; from_web falls back to the list file's
// own field, false without a list file.
Json version_record();
void write_version(double version, std::int64_t last_update, bool from_web);
// The stored list (an array; an object with numeric keys reads as one);
// nullopt when the file is missing or is no list. Entries that would name no
// plain ".png" icon are left out.
std::optional<Json> read_list();
// "cross_v3/crosspromo_v3_<targetPlatform>.json" and its games.
std::string resource_list_name();
std::optional<Json> resource_list();
bool all_icons_cached();
// Fetches the first missing icon of data(), then the next when it is in.
void icon_chain();
// The list request's address: `crosspromo_endpoint_server`, else "https://"
// and the maker's host, then the path and query; nullopt when refused.
std::optional<std::string> list_url(double version);
void on_list_answer(bool network_error, long status, const std::string& body);
// Loads the list for `screen` (or for none, the button's background load).
void load_games_list(const std::weak_ptr<Screen>& screen);
void askForDownload(int version, const std::weak_ptr<Screen>& screen);
// The list the grid is built from.
const Json& current_list();

struct Layout {
  bool portrait = false;
  int columns = 6;
  float tile_w = 96, tile_h = 130, scale = 1;
  float col_step = 111, row_step = 140;
  float first_x = 0, first_y = 0;  // centre of the first tile in the scroll area
  float margin_x = 0;              // the grid's left margin line
};
const Layout& layout();
// The layout for the screen as it is now (init keeps it).
Layout compute_layout();

// --- list screen --------------------------------------------------------------

class Screen : public lib_object::DisplayObject {
 public:
  bool enabled = false, game_selected = false, tiles_from_cache = false;
  // The player's way back out: disabled, faded out, destroyed.
  void close();
  bool key(const std::string& key_name, const std::string& phase);
  void generate();
  void create_cross_slider(bool from_resources = false);
  // The tile at the current list's position `index` was chosen.
  void open_game(std::size_t index);
  platform::display::NodePtr scroll_area();
  void remove_dots();
  void show_dots();
  bool closed() const { return destroyed_; }

 private:
  friend ScreenPtr new_crosspromo();
  void create();
  void on_destroyed();
  bool touch(const platform::display::TouchEvent& e);
  bool destroyed_ = false, closing_ = false;
  std::uint64_t key_listener_ = 0;
  std::optional<std::int64_t> finger_;
  KeyBlock::Hold key_hold_;
};

// Builds and shows a list screen at once; it is not kept in crosspromo_obj().
ScreenPtr new_crosspromo();

// --- button --------------------------------------------------------------------

struct ImageSpec {
  std::string image;
  float width = 0, height = 0;
};
struct ButtonParams {
  std::optional<ImageSpec> button, active;
  bool mini = false, micro = false;
  std::function<void()> callback;
};

class Button : public lib_object::DisplayObject {
 public:
  ButtonParams params;
  bool enabled = true;
  bool touch_feedback_enabled = false;
  float touch_feedback_scale = 0.95f;
  void set_active(bool active);
  void touch_feedback(bool active);
  void remote_config_event(const Json* event);
  void new_crosspromo_apps(const Json& event);
  bool touch(const platform::display::TouchEvent& e);

 private:
  friend ButtonPtr new_crosspromo_button(const ButtonParams& params);
  void create();
  void on_destroyed();
  bool feedback_on_ = false, focused_ = false;
  std::uint64_t remote_listener_ = 0, apps_listener_ = 0;
  std::optional<std::int64_t> finger_;
};

ButtonPtr new_crosspromo_button(const ButtonParams& params = {});

}  // namespace lib_crosspromo_v3
