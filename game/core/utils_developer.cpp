/*
 * Draws debugging aids on the stage, records touched points as a polygon, splits skeleton data
 * into files and prints timer listings. The banner, the grid and the slider places are all laid
 * out from screen_edges. The shared state behind developer() keeps the current banner, so a new
 * one can replace it, and the slider count that decides where the next slider lands. Slider and
 * drag listeners hold their nodes weakly, while the polygon tracer's listener points at the tracer
 * itself and must be removed before it dies.
 */
#include "game/core/utils_developer.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "platform/widget/slider.hpp"

namespace utils {
namespace {

namespace display = platform::display;

constexpr const char* kBold = "DejaVuSans-Bold";

void print(const std::string& line) { platform::log::debug("UTILS", line); }

// Values within 1e-9 of a whole number print without decimals, others with up to six significant
// digits: 20.0 gives "20", 0.25 gives "0.25" and 1234.5678 gives "1234.57".
std::string number(double v) {
  const double r = std::round(v);
  if (std::fabs(v - r) < 1e-9) return std::to_string(static_cast<long long>(r));
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace

// The origin is negative where the screen reaches past the content area. With a content width of
// 320 and an origin of -20, left is -20, right 340 and w 360, while cx stays 160. The values
// follow the field order of ScreenEdges, so the two must change together.
ScreenEdges screen_edges() {
  const auto& m = display::stage().metrics();
  return {m.screenOriginX,
          m.contentWidth - m.screenOriginX,
          m.screenOriginY,
          m.contentHeight - m.screenOriginY,
          m.contentWidth / 2,
          m.contentHeight / 2,
          m.contentWidth - 2 * m.screenOriginX,
          m.contentHeight - 2 * m.screenOriginY};
}

DeveloperState& developer() {
  static DeveloperState s;
  return s;
}

// --- placeholder banner ------------------------------------------------------------------------

void removeSimulateAds() {
  // Does nothing when there is no banner, so it can be called at any time and more than once.
  auto& d = developer();
  if (d.ad) d.ad->remove_self();
  d.ad.reset();
}

void simulateAds(display::TouchListener listener, bool black_bar) {
  // Runs before the settings are tested, so a call with either setting off still takes an earlier
  // banner away.
  removeSimulateAds();
  if (!settings::flag("simulateAds") || !settings::flag("showAds")) return;
  const auto& m = display::stage().metrics();
  const ScreenEdges s = screen_edges();
  display::NodePtr ad;
  if (black_bar) {
    auto bar = display::new_rect(nullptr, m.contentWidth / 2, s.top, s.w, 50);
    bar->fill = display::Paint::solid({0, 0, 0, 1});
    ad = bar;
  } else {
    ad = display::new_image(nullptr, "mirtal_banner-vertical.png", 360, 50);
    ad->x = m.contentWidth / 2;
    ad->y = s.top;
  }
  ad->name = "simulated_banner";
  // With the anchor at 0, y is the banner's top edge, so it hangs down from the top of the screen
  // instead of being centred on it.
  ad->anchorY = 0;
  if (listener) {
    ad->isHitTestable = true;
    ad->add_touch_listener(std::move(listener));
  }
  developer().ad = ad;
}

// --- grid ---------------------------------------------------------------------------------------

display::NodePtr grid(float step_x, float step_y) {
  const auto& m = display::stage().metrics();
  const ScreenEdges s = screen_edges();
  auto g = display::new_group(nullptr);
  g->name = "debug_grid";
  // These are exact comparisons, and lines are counted from the screen edge, not from 0. With an
  // edge at -20, a step of 20 and a width of 320, the lines at 0, 160 and 320 are hit exactly and
  // turn red.
  auto strong = [](float v, float whole) { return v == 0 || v == whole || v == whole / 2; };
  auto style = [&](display::Line& l, bool red) {
    l.strokeWidth = 1;
    l.strokeColor = red ? display::Color{1, 0, 0, 1} : display::Color{1, 1, 1, 0.5f};
  };
  auto label = [&](const std::string& text, float x, float y, float ax, float ay) {
    auto t = display::new_text(g.get(), text, x, y, kBold, 6);
    t->anchorX = ax;
    t->anchorY = ay;
    t->tint = {1, 0, 0, 1};
  };
  // A step of zero or less leaves this direction out, as the loop would never move forward.
  if (step_x > 0) {
    int n = 0;
    // The small tolerance keeps the line at the far edge when repeated float additions land
    // slightly past it.
    for (float x = s.left; x <= s.left + s.w + 1e-3f && n < 100; x += step_x, ++n) {
      auto l = display::new_line(g.get(), x, s.top, x, s.top + s.h);
      l->name = "grid_x";
      style(*l, strong(x, m.contentWidth));
      label(number(x), x + 1, s.top, 0, 0);
    }
  }
  if (step_y > 0) {
    int n = 0;
    for (float y = s.top; y <= s.top + s.h + 1e-3f && n < 100; y += step_y, ++n) {
      auto l = display::new_line(g.get(), s.left, y, s.left + s.w, y);
      l->name = "grid_y";
      style(*l, strong(y, m.contentHeight));
      // The label is anchored at its bottom, so it stands on its line, whereas the labels of the
      // vertical lines hang from the top edge.
      label(number(y), s.left, y, 0, 1);
    }
  }
  return g;
}

// --- dragging ------------------------------------------------------------------------------------

void drag_by_touch(display::Node& handle, const display::NodePtr& moved) {
  // Held weakly because the handle may be the moved node itself, as in show_debug_scrollbar; a
  // strong pointer in its own listener would keep the node alive for good.
  std::weak_ptr<display::Node> weak = moved;
  // Keeps the distance from the node's position to the finger between events, so the node does not
  // jump to the finger. A touch at 110 on a node at 100 stores 10, and a move to 150 puts the node
  // at 140.
  auto grab = std::make_shared<std::pair<float, float>>();
  handle.add_touch_listener([weak, grab](const display::TouchEvent& e) {
    auto node = weak.lock();
    if (!node) return false;
    if (e.phase == "began") {
      platform::input::set_focus(node, e.id);
      *grab = {e.x - node->x, e.y - node->y};
    } else if (e.phase == "moved") {
      node->x = e.x - grab->first;
      node->y = e.y - grab->second;
    } else {
      // Any phase other than "began" and "moved" ends the drag, so a cancelled touch gives up the
      // focus as well.
      platform::input::set_focus(nullptr, e.id);
    }
    return true;
  });
}

// --- tuning sliders ----------------------------------------------------------------------------

std::pair<float, float> scrollbar_place(int n, int grid) {
  const ScreenEdges s = screen_edges();
  // At least one column, since a grid of 0 would divide by zero below. With 3 columns the fifth
  // slider gets column 1 and row 1, that is left + 170 and top + 100.
  const int g = std::max(1, grid);
  return {static_cast<float>(((n - 1) % g) * 110) + s.left + 60,
          static_cast<float>(((n - 1) / g) * 50) + s.top + 50};
}

display::NodePtr show_debug_scrollbar(std::shared_ptr<Json> data, const std::string& key, double min, double max,
                                      ScrollbarOptions options) {
  if (!settings::flag("debug") || !data) return nullptr;
  // Looking up a text key in an array, a number or a string would throw, so anything but an object
  // is replaced by an empty one and its old content is lost.
  if (!data->is_object()) *data = Json::object();
  auto g = display::new_group(nullptr);
  g->name = "debug_scrollbar_" + key;
  // A missing key is added here as null. It gets a number only when the slider first moves, though
  // the minimum is already shown.
  const Json& v = (*data)[key];
  // Mended: a value that is no number starts the slider at the minimum instead of failing.
  const double value = v.is_number() ? v.get<double>() : min;
  auto id = display::new_text(g.get(), "id: " + key, 0, 0, kBold, 8);
  id->tint = {1, 0, 0, 1};
  auto shown = display::new_text(g.get(), "value: " + number(value), 0, 10, kBold, 8);
  shown->tint = {1, 0, 0, 1};
  auto slider = platform::widget::new_slider(g.get(), nullptr, {}, 100);
  slider->x = 0;
  slider->y = 28;
  // Mended: a range of no width starts at 0 percent instead of dividing by zero.
  slider->set_value(max != min ? (value - min) / (max - min) * 100 : 0);
  std::weak_ptr<display::Text> weak_text = shown;
  const double offset = options.offset;
  auto callback = options.callback;
  // The listener shares ownership of data, so the table lives as long as the slider can write to
  // it. The offset is added after the percent is turned back into the range: with 0 to 10 and an
  // offset of 2, the middle of the slider stores 7.
  slider->on_event = [data, key, min, max, offset, callback, weak_text](const platform::widget::SliderEvent& e) {
    const double nv = lerp(min, max, e.value / 100) + offset;
    (*data)[key] = nv;
    if (auto t = weak_text.lock()) t->set_text("value: " + number(nv));
    if (callback) callback(key, nv);
  };
  // Counted even when the options give a place, so a slider placed by hand still uses up a slot of
  // the grid.
  const int n = ++developer().debug_scrollbar_count;
  const auto [px, py] = scrollbar_place(n, options.grid);
  g->x = options.x.value_or(px);
  g->y = options.y.value_or(py);
  // The group is dragged by touch: its texts pass their touches up to it, while
  // the slider keeps the touches that move it.
  for (const auto& t : {id, shown}) t->isHitTestable = true;
  drag_by_touch(*g, g);
  return g;
}

// --- outlines -----------------------------------------------------------------------------------

std::shared_ptr<display::Line> draw_outline(const std::vector<float>& flat, display::Node* parent) {
  if (flat.size() < 4) return nullptr;
  auto l = display::new_line(parent, flat[0], flat[1], flat[2], flat[3]);
  // Coordinates are taken in pairs, so an odd one left at the end is ignored.
  for (std::size_t i = 4; i + 1 < flat.size(); i += 2) l->append(flat[i], flat[i + 1]);
  return l;
}

// Points without numeric x and y are skipped, not replaced, so the result may hold fewer points
// than the input but always has an even length.
std::vector<float> polygon2outline(const Json& points) {
  std::vector<float> out;
  if (!points.is_array()) return out;
  for (const auto& p : points) {
    if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number()) continue;
    out.push_back(p["x"].get<float>());
    out.push_back(p["y"].get<float>());
  }
  return out;
}

// Fewer than two numbers give an empty array, not null.
Json outline2polygon(const std::vector<float>& flat) {
  Json out = Json::array();
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) out.push_back({{"x", flat[i]}, {"y", flat[i + 1]}});
  return out;
}

// --- polygon tracer -----------------------------------------------------------------------------

bool single_component(std::string_view name) {
  // Both kinds of slash are refused on every platform, and so is a NUL, at which a call taking a C
  // string would end the name. Dots inside a name are fine: "a..b" passes.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

PolygonTracer::PolygonTracer(PolygonOptions o) : options(std::move(o)) {
  // The listener captures this, so the tracer must stay at one address while it listens;
  // create_polygon makes it on the heap for that.
  listener_ = platform::input::add_global_touch_listener([this](const display::TouchEvent& e) {
    if (e.phase == "ended") add(e.x, e.y);
  });
}

PolygonTracer::~PolygonTracer() { stop(); }

void PolygonTracer::stop() {
  // The id is zeroed afterwards, so a second call, such as the destructor's after an explicit
  // stop, does nothing.
  if (listener_) platform::input::remove_global_touch_listener(listener_);
  listener_ = 0;
}

void PolygonTracer::add(float cx, float cy) {
  float x = cx, y = cy;
  // The line is a child of the group, so its points must be in the group's coordinates, or it
  // would be drawn shifted by the group's own position.
  if (options.group) {
    const auto p = options.group->content_to_local(cx, cy);
    x = p.x;
    y = p.y;
  }
  points.push_back({{"x", x}, {"y", y}});
  // Only the text is rounded; points keep the full values. A touch at 10.4, 20.6 adds "10,21, ".
  text += std::to_string(static_cast<long long>(std::lround(x))) + "," +
          std::to_string(static_cast<long long>(std::lround(y))) + ", ";
  // A line needs two ends, so the first point is only stored and the second creates the line from
  // both.
  if (points.size() == 2) {
    line = display::new_line(options.group, points[0]["x"].get<float>(), points[0]["y"].get<float>(), x, y);
    line->strokeColor = options.color;
  } else if (line) {
    line->append(x, y);
  }
  if (options.terminal) {
    print_r(points);
    print(text);
  }
  // Every new point saves the whole polygon again, in the flat x, y form, so the file is up to
  // date even if the tracer is never stopped.
  if (!options.filename.empty()) {
    // Made safe: the name stays one file of the documents folder.
    if (!single_component(options.filename)) print("create_polygon: not a file name, nothing saved: " + options.filename);
    else saveTable(Json(polygon2outline(points)), options.filename + ".json");
  }
}

std::shared_ptr<PolygonTracer> create_polygon(PolygonOptions options) {
  return std::make_shared<PolygonTracer>(std::move(options));
}

// --- skeleton exporter --------------------------------------------------------------------------

bool spine_export_animations(const std::string& source, const std::string& skeleton_name, const std::string& prefix,
                             bool literal, bool skip) {
  if (source.empty()) return false;
  std::optional<Json> data;
  constexpr std::string_view kEnding = ".json";
  // The source must be longer than the ending, so a bare ".json" does not count as a module.
  // "rigs/hero.json" is looked up as "rigs.hero".
  const bool module = source.size() > kEnding.size() && source.compare(source.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
  if (module) {
    std::string dotted = source.substr(0, source.size() - kEnding.size());
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    // Assigned as a copy, so erasing the animations further down leaves the loaded module as it
    // was.
    if (auto m = platform::skeleton::load_module(dotted)) data = *m;
  }
  // Also the way out when no module is found, using the source path unchanged.
  if (!data) data = loadTable(source, platform::fs::Folder::Resource);
  if (!data || !data->is_object()) {
    print("EXPORTING ANIMATION: ERROR: cannot read " + source);
    return false;
  }
  // Made safe: the prefix, the animation names of the data and the skeleton name each stay one file name.
  if (!prefix.empty() && !single_component(prefix)) {
    print("EXPORTING ANIMATION: not a file name, nothing exported: " + prefix);
    return false;
  }
  Json& d = *data;
  // Tested with contains first, because a plain lookup would add an empty "animations" entry to
  // the data.
  const bool has_animations = d.contains("animations") && d["animations"].is_object();
  if (!skip && has_animations) {
    platform::fs::make_dirs("animations", platform::fs::Folder::Documents);
    Json names = Json::array();
    for (auto& [name, animation] : d["animations"].items()) {
      // The prefix goes into the file name but not into the list: "hero_" and "walk" give
      // hero_walk.json, while the list holds "walk". Skipped names are left out of the list.
      const std::string file = prefix + name;
      if (!single_component(name)) {
        print("EXPORTING ANIMATION: not a file name, skipped: " + name);
        continue;
      }
      print("EXPORTING ANIMATION: " + file + ".json");
      if (literal)
        platform::fs::write_file("animations/" + file + ".json", platform::fs::Folder::Documents,
                                 "return " + table_2_literal(animation));
      else
        saveTable(animation, file + ".json");
      names.push_back(name);
    }
    saveTable(names, prefix + "animation_list.json");
  }
  if (!skeleton_name.empty()) {
    if (!single_component(skeleton_name)) {
      print("EXPORTING ANIMATION: not a file name, skeleton not saved: " + skeleton_name);
    } else {
      // Must come after the loop above, which reads the animations from this same object. It
      // happens with skip set too, so the skeleton's file never contains them.
      d.erase("animations");
      saveTable(d, skeleton_name + ".json");
      // Mended: data modules end in ".json" too, so beside the skeleton's own file the literal would overwrite it.
      if (literal)
        platform::fs::write_file("animations/" + skeleton_name + ".json", platform::fs::Folder::Documents,
                                 "return " + table_2_literal(d));
    }
  }
  // Also true when single names were refused or nothing was asked for.
  return true;
}

// --- timers -------------------------------------------------------------------------------------

namespace {
// Shared by both listings, so they show the same fields in the same order.
std::vector<std::string> timer_fields(const platform::anim::TimerInfo& t) {
  return {"id: " + std::to_string(t.id),
          "delay: " + number(t.delay),
          "iterations: " + std::to_string(t.iterations),
          "count: " + std::to_string(t.count),
          "remaining: " + number(t.remaining),
          std::string("paused: ") + (t.paused ? "true" : "false")};
}
}  // namespace

std::vector<std::string> print_timers(bool detail) {
  std::vector<std::string> out;
  if (!settings::flag("debug")) return out;
  // Fetched once, so the count and the details describe the same set of timers.
  const auto running = platform::anim::timers().running();
  out.push_back("-- TIMERS -----------------------------------");
  out.push_back("timer count: " + std::to_string(running.size()));
  if (detail)
    for (const auto& t : running) {
      for (auto& f : timer_fields(t)) out.push_back(f);
      out.push_back("");
    }
  for (const auto& l : out) print(l);
  return out;
}

std::vector<std::string> list_timers() {
  const std::string dashes(41, '-');
  std::vector<std::string> out = {dashes, "-- TIMER LIST ---------------------------", dashes};
  int i = 0;
  for (const auto& t : platform::anim::timers().running()) {
    // The first number is the position in the listing, counted from 1, and the second the timer's
    // own id.
    out.push_back(std::to_string(++i) + " timer " + std::to_string(t.id));
    for (auto& f : timer_fields(t)) out.push_back("  " + f);
    out.push_back(dashes);
  }
  out.push_back(dashes);
  // Unlike print_timers, the listing is printed in every build.
  for (const auto& l : out) platform::log::notice("UTILS", l);
  return out;
}

}  // namespace utils
