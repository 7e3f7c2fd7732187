#pragma once
// Event popups of the on-screen display: each "osd_display" event on the
// global bus becomes a small window listing the fields of its record, which
// springs open, rises to the top of the screen and fades away. Held, pinned,
// dragged to an edge or flung, a popup stays or waits longer.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/_tmp/osd/lib_osd_windows.hpp"

namespace lib_osd_events {

using Json = nlohmann::json;

// One row of a popup: its level, key text and value text.
struct Row {
  int level = 0;
  std::string key, value;
};
// The rows of a record, depth-first, keys sorted at each level, records
// below the top one listed down to `depth`.
std::vector<Row> rows(const Json& data, int depth);
// The top of row i (from 1) of `count` rows, with the title row at `title` (0: none).
float row_top(int i, int count, int title);

class Popup : public lib_osd_windows::OsdWindow {
 public:
  void load_data(const Json& data, int depth);
};
using PopupPtr = std::shared_ptr<Popup>;

// Rise speed in points a second, and the waits of a popup's life.
inline constexpr double kRiseSpeed = 500, kAppearMs = 1250, kWaitMs = 1000, kFadeMs = 2000, kReleaseWaitMs = 5000;

void init(const lib_osd_buttons::InitOptions& options = {});
void start(bool flag);
bool pause(std::optional<bool> flag = std::nullopt);
void block_touch(bool flag);
void destroy();
bool initialized();
bool is_paused();
// The full-screen layer of the popups (null before init).
std::shared_ptr<lib_object::DisplayObject> view();
int item_id();
// Shows a popup for the event (what the bus listener does).
void on_event(const Json& event);

}  // namespace lib_osd_events

namespace lib_osd {

// Loading the library: OSD_LIB_PATH gets its default, the modules are
// initialised in order. Only the first load of a run does this; later ones
// change nothing, also after destroy().
void load();
void init();
void destroy();
bool initialized();
void reset();

}  // namespace lib_osd
