#pragma once
// The older more-games carousel: the maker's other games as a row of icons
// inside a group the calling screen supplies. The player drags the row
// sideways and lets it coast; the icon at the screen's middle shows at full
// size and the others shrink with their distance from it. It keeps the games
// list in the key-value files of the more-games list ("crossPromo.data",
// "crossPromoVersion.data") and the server's list version in
// "crossPromoRemoteVersion.data"; its icons sit in the documents folder.
// One carousel at a time.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace crosspromo {

using Json = nlohmann::json;
using platform::display::NodePtr;

inline constexpr const char* kRemoteVersionFile = "crossPromoRemoteVersion.data";
inline constexpr float kGap = 10;
inline constexpr float kFallOff = 500;
inline constexpr float kMinScale = 0.01f;
inline constexpr double kCoastStep = 30;
inline constexpr double kFriction = 0.9;
inline constexpr double kStopBelow = 0.01;
inline constexpr double kPush = 0.2;
inline constexpr float kTapTolerance = 10;
inline constexpr float kAnchorY = 0.72f;
inline constexpr std::int64_t kRefreshSeconds = 604800;

struct Params {
  NodePtr parent_group;
  float size_x = 96, size_y = 130;
  // Called with the list position of a tapped game.
  std::function<void(std::size_t)> item_callback;
  // Called with the velocity (points per ms) at the end of a swipe.
  std::function<void(double)> slide_callback;
  std::optional<float> start_x;  // the screen's horizontal centre
  float start_y = 0;
};

bool init(const std::optional<Params>& params);
// Whether the server is known to have a newer list than the stored one;
// also sets `newApps`.
bool newAppsExist();
// Through the question for parents, the store page of the game at that
// position of the current list.
void openDownloadURL(std::size_t position);
void addSlideListener();
void removeSlideListener();
void destroy();

// Module fields.
bool newApps();
float last_x();

// --- pieces the screen and the tests read ----------------------------------------

// 1 minus the distance from the screen's horizontal centre over 500; 0.01
// at or beyond 500 points.
float scale_at(float x);
// The carousel group while one is open, its slides in row order, the list
// they show and the pivot's row index.
NodePtr group();
std::vector<NodePtr> slides();
const Json& current_list();
double velocity();
bool coasting();
// Every icon of the stored list is in the documents folder (clears
// `newApps`); false without a stored list.
bool all_icons_cached();
// The answers (also the tests' entries).
void on_remote_version_answer(bool network_error, long status, const std::string& body);
void on_list_answer(bool network_error, long status, const std::string& body);
// The documents-folder name of an entry's icon for this screen's suffix: a
// plain ".png" name that no module of the game owns; nullopt otherwise.
std::optional<std::string> icon_file(const Json& entry);
// Requests go out as "https://"; a local test server speaks plain http
// (the address rule still lets http reach only a loopback host).
void set_plain_http_for_local_server(bool on);
// Forgets everything (tests, a new run).
void reset();

}  // namespace crosspromo
