#pragma once
// The developer members of `utils`: a placeholder banner, a coordinate grid,
// tuning sliders, outlines and a polygon tracer, an exporter that splits
// skeleton data into one file per animation, and timer listings. The running
// game calls none of them but `removeSimulateAds`.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.hpp"

namespace utils {

using Json = nlohmann::json;

// The visible screen in content coordinates: its edges, centre and size.
struct ScreenEdges {
  float left, right, top, bottom, cx, cy, w, h;
};
ScreenEdges screen_edges();

struct DeveloperState {
  platform::display::NodePtr ad;  // the placeholder banner
  int debug_scrollbar_count = 0;  // sliders made so far
};
DeveloperState& developer();

// With the settings `simulateAds` and `showAds` on: a placeholder banner at
// the top centre of the screen, a black bar with the flag, else the house
// banner picture; the listener, when given, hears its touches.
void simulateAds(platform::display::TouchListener listener = {}, bool black_bar = false);
void removeSimulateAds();

// Lines every step across the screen (at most 100 each way) with their
// coordinates; the lines at 0, half and the whole content size in red.
platform::display::NodePtr grid(float step_x = 20, float step_y = 20);

// A touch on `handle` drags `moved` (the handle or a group holding it) with
// the finger; the handle keeps the touch.
void drag_by_touch(platform::display::Node& handle, const platform::display::NodePtr& moved);

struct ScrollbarOptions {
  double offset = 0;
  std::function<void(const std::string& key, double value)> callback;
  std::optional<float> x, y;
  int grid = 3;  // sliders to a row
};
// A tuning slider for data[key] between min and max (debug runs only; null otherwise).
platform::display::NodePtr show_debug_scrollbar(std::shared_ptr<Json> data, const std::string& key, double min,
                                                double max, ScrollbarOptions options = {});
// Where the n-th slider (from 1) goes when the options give no place.
std::pair<float, float> scrollbar_place(int n, int grid);

// One line through the points x1, y1, x2, y2, ... (null with fewer than two points).
std::shared_ptr<platform::display::Line> draw_outline(const std::vector<float>& flat,
                                                      platform::display::Node* parent = nullptr);
std::vector<float> polygon2outline(const Json& points);  // [{x, y}, ...] -> x1, y1, ...
Json outline2polygon(const std::vector<float>& flat);    // x1, y1, ... -> [{x, y}, ...]

struct PolygonOptions {
  platform::display::Color color{1, 0, 0, 1};
  platform::display::Node* group = nullptr;
  bool terminal = false;
  std::string filename;  // "": nothing saved; else a single file name in documents (+ ".json")
};
// The polygon tracer: every touch that ends adds a point and extends the line.
class PolygonTracer {
 public:
  explicit PolygonTracer(PolygonOptions options);
  ~PolygonTracer();
  PolygonOptions options;
  Json points = Json::array();
  std::string text;  // "x,y, " per point, rounded
  std::shared_ptr<platform::display::Line> line;
  void add(float content_x, float content_y);
  void stop();

 private:
  std::uint64_t listener_ = 0;
};
std::shared_ptr<PolygonTracer> create_polygon(PolygonOptions options = {});

// A name from data that may become a file of the documents folder: one path
// component, no separator, not "." or "..".
bool single_component(std::string_view name);

// Splits skeleton data into one file per animation in the documents folder
// (with `literal` as data-module text under "animations/"), its list as
// prefix + "animation_list.json", and with a skeleton name the rest as that
// skeleton's file. False when the source cannot be read.
bool spine_export_animations(const std::string& source, const std::string& skeleton_name = "",
                             const std::string& prefix = "", bool literal = false, bool skip = false);

// The running timers: their count (with `detail` every field), debug runs only.
std::vector<std::string> print_timers(bool detail = false);
// Every running timer between separator lines.
std::vector<std::string> list_timers();

}  // namespace utils
