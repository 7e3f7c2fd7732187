/*
 * Answers questions about screen scale and safe areas, sets masks and size limits on nodes, and
 * provides on-screen aids for loading, memory use, screenshots and dragging nodes to read their
 * coordinates. Layout values come from the stage metrics at each call. The loading text, memory
 * overlay, coordinate texts and frame listeners are single instances held in file-level variables,
 * so showing one again replaces or reuses the earlier one.
 */
#include "game/display/utils_screen.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "game/core/utils_developer.hpp"
#include "game/display/host.hpp"
#include "platform/app/loop.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace utils {
namespace {

using namespace platform::display;

const Metrics& metrics() { return stage().metrics(); }

NodePtr g_loading;
NodePtr g_mem_overlay;
NodePtr g_coords;
// Zero means that no listener is registered.
platform::input::ListenerId g_monitor = 0, g_overlay_frame = 0;
// The peaks are shared by the log line and the overlay, and hiding either does not reset them.
double g_mem_high = 0, g_tex_high = 0;
int g_shot = 0;

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Resident memory of the process in kilobytes.
double resident_kb() {
  // The first two fields of statm are total and resident size in pages, so 25600 resident pages of
  // 4096 bytes give 102400 kilobytes. A failed read reports 0.
  long pages = 0, resident = 0;
  std::ifstream f("/proc/self/statm");
  if (!(f >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

}  // namespace

std::tuple<std::string, double, double> getSuffix() { return getSuffix(metrics().scale); }

std::tuple<std::string, double, double> getSuffix(double screen_scale) {
  // Rounding to ten decimals absorbs floating-point noise, so 1.74999999999999 becomes 1.75 and
  // selects the "-hd" images.
  double scale = std::round(screen_scale * 1e10) / 1e10;
  // The game's own image choices keep the release threshold, whatever table the stage was given.
  if (scale < 1.75) return {"", 1, scale};
  return {"-hd", 0.5, scale};
}

// Takes the larger of the two opposite insets, and negative insets count as 0. Anything but
// "portrait" uses left and right.
double get_safe_offset(const std::string& orientation) {
  const auto& s = metrics().safe;
  if (orientation == "portrait") return std::max({0.0f, s.top, s.bottom});
  return std::max({0.0f, s.left, s.right});
}
double get_left_safe_offset() { return std::max(0.0f, metrics().safe.left); }
double get_right_safe_offset() { return std::max(0.0f, metrics().safe.right); }
// The larger inset comes off both sides, which keeps the area centred: an offset of 44 and a width
// of 568 leave 480.
double get_safe_width() { return metrics().actualContentWidth - 2 * get_safe_offset(); }
double get_safe_origin() { return metrics().screenOriginX + get_safe_offset(); }

// Measures from the visible top edge, below the ad strip when that flag is set. With screenOriginY
// at -20, a y of 10 becomes -10, or 40 with the default ad offset.
double calcY(double y) {
  double r = y + metrics().screenOriginY;
  if (display_host::flag("showAds")) r += display_host::number("ads_offset", 50);
  return r;
}
// Subtracting the origin pushes y towards the visible bottom: with screenOriginY at -20, 300
// becomes 320.
double calcYBottom(double y) { return y - metrics().screenOriginY; }

void set_thumb_mask(const NodePtr& node, const std::string& mask_base, const ThumbMaskOptions& o) {
  if (!node) return;
  // A scale for one axis wins over the common scale, and 1 applies when neither is given.
  double sx = o.scale_x.value_or(o.scale.value_or(1));
  double sy = o.scale_y.value_or(o.scale.value_or(1));
  if (node->mask()) node->set_mask(nullptr);
  bool hd = metrics().suffix == "-hd";
  std::string file = mask_base + (hd ? "-hd.png" : ".png");
  auto tex = load_texture(file);
  node->set_mask(tex);
  node->fields["original_scale"] = hd ? 0.5 : 1.0;
  // A platform stand-in: a texture read from an "-hd" file already counts two
  // pixels a point; only one that did not say so is halved here.
  const bool halve = hd && tex && tex->pixel_scale == 1;
  // The mask's scale and offset are set after the mask itself, and only if the node offers mask
  // properties.
  if (auto* m = node->mask_props()) {
    m->xScale = static_cast<float>(halve ? sx / 2 : sx);
    m->yScale = static_cast<float>(halve ? sy / 2 : sy);
    m->x = static_cast<float>(o.offset_x);
    m->y = static_cast<float>(o.offset_y);
  }
}

// Shrinks both axes by the same factor to keep the proportions: width 200 with limit 100 sets both
// scales to 0.5, replacing earlier ones. A node that already fits is not touched.
void set_max_width(Node* node, std::optional<double> limit) {
  if (!node || !limit) return;
  double w = node->width();
  // Mended: an object without width has nothing to shrink, and dividing by it would give an endless scale.
  if (*limit < w && w > 0) node->xScale = node->yScale = static_cast<float>(*limit / w);
}

void loading_screen(bool on) { platform::native::show_activity_indicator(on); }

void show_loading(bool on) {
  // The earlier text goes first, so repeated calls leave at most one on the stage.
  if (g_loading) g_loading->remove_self();
  g_loading.reset();
  if (!on) return;
  g_loading = new_text(&stage().root(), "Loading...", metrics().contentWidth / 2, metrics().contentHeight / 2,
                       "FredokaOne-Regular", 22);
}

NodePtr loading_img() { return g_loading; }

// No reference is kept here, so another call adds another frame and removing one is up to the
// caller.
NodePtr safe_frame() {
  auto r = new_rect(&stage().root(), metrics().contentWidth / 2, metrics().contentHeight / 2, 480, 320);
  r->fill = Paint::none();
  r->strokeWidth = 1;
  r->strokeColor = {0, 0, 1, 1};
  r->name = "safe_frame";
  return r;
}

// Script memory in the game's units (kilobytes / 1000) and texture memory in
// megabytes, with their highest values so far.
// A platform stand-in: the process's resident memory stands in for the script heap, which this build does not have.
std::pair<double, double> sample_memory() {
  double mem = resident_kb() / 1000;
  double tex = static_cast<double>(texture_memory_bytes()) / 1000000;
  g_mem_high = std::max(g_mem_high, mem);
  g_tex_high = std::max(g_tex_high, tex);
  return {mem, tex};
}

std::string memUsage(const std::string& prefix) {
  auto [mem, tex] = sample_memory();
  std::string line = prefix + "| MEM: " + fixed(mem, 8) + " - high: " + fixed(g_mem_high, 8) + " | TEX: " +
                     fixed(tex, 6) + " - high: " + fixed(g_tex_high, 6) + " |";
  // A developer asks for this line, so it is printed in every build, not only debug runs.
  platform::log::notice("utils", line);
  return line;
}

void monitorMem(bool stop) {
  // The old listener is removed even when monitoring starts again, otherwise the line would be
  // logged twice per frame.
  if (g_monitor) platform::input::bus().remove(g_monitor);
  g_monitor = 0;
  if (stop) return;
  g_monitor = platform::input::bus().add("enterFrame", [](const nlohmann::json&) {
    memUsage();
    return false;
  });
}

NodePtr displayMemUsage(bool stop) {
  // The frame listener holds the value labels, so it is removed along with the group; otherwise it
  // would go on updating labels that are no longer shown.
  if (g_overlay_frame) platform::input::bus().remove(g_overlay_frame);
  g_overlay_frame = 0;
  if (g_mem_overlay) g_mem_overlay->remove_self();
  g_mem_overlay.reset();
  if (stop) return nullptr;
  const auto& m = metrics();
  auto group = new_group(&stage().root());
  group->name = "mem_overlay";
  group->x = m.screenOriginX;
  group->y = m.screenOriginY;
  auto box = new_rect(group.get(), 0, 0, m.actualContentWidth, 26);
  box->anchorX = box->anchorY = 0;
  box->fill = Paint::solid({0, 0, 0, 1});
  box->alpha = 0.5f;
  // An anchor of 0 lets the text grow to the right of x, and 1 makes it end at x. The values use
  // 1, so their right edge stays put as digits change.
  auto label = [&](const std::string& text, float x, float y, float anchor_x) {
    auto t = new_text(group.get(), text, x, y, "DejaVuSans-Bold", 8);
    t->anchorX = anchor_x;
    t->anchorY = 0;
    t->tint = {0, 1, 0, 1};
    return t;
  };
  label("MEM: ", 3, 2, 0);
  label("TEX: ", 4, 12, 0);
  label("high: ", 100, 2, 0);
  label("high: ", 100, 12, 0);
  // The frame rate display is optional: the factory may be unset and may also return null.
  if (auto& make = frame_rate_display()) {
    if (auto rate = make()) {
      group->insert(rate);
      rate->x = 230;
      rate->y = 2;
    }
  }
  auto mem = label("", 90, 2, 1), mem_high = label("", 190, 2, 1);
  auto tex = label("", 90, 12, 1), tex_high = label("", 190, 12, 1);
  g_mem_overlay = group;
  g_overlay_frame = platform::input::bus().add("enterFrame", [mem, mem_high, tex, tex_high](const nlohmann::json&) {
    auto [m_now, t_now] = sample_memory();
    mem->set_text(fixed(m_now, 8));
    mem_high->set_text(fixed(g_mem_high, 8));
    tex->set_text(fixed(t_now, 8));
    tex_high->set_text(fixed(g_tex_high, 8));
    return false;
  });
  return group;
}

// Returns a reference so that other code can assign the factory. A new one takes effect the next
// time the memory overlay is built.
std::function<NodePtr()>& frame_rate_display() {
  static std::function<NodePtr()> make;
  return make;
}

NodePtr screenshotButton(int mode) {
  const auto& m = metrics();
  float w = m.actualContentWidth;
  auto strip = new_rect(&stage().root(), m.screenOriginX, m.screenOriginY, w, 50);
  strip->anchorX = strip->anchorY = 0;
  strip->alpha = 0.01f;
  strip->name = "screenshot_strip";
  // Mode 2 captures the current scene's view, mode 3 the stage root, and other values the whole
  // screen. Mode 2 without a scene view also falls back to the whole screen.
  strip->add_touch_listener([mode](const TouchEvent& e) {
    // A shot is taken when a touch begins, so one touch gives one picture; the later phases are
    // just consumed.
    if (e.phase != "began") return true;
    auto* loop = platform::app::current();
    // The number rises before the attempt, so a failed shot uses one up too.
    std::string name = "shots_android_" + std::to_string(++g_shot) + ".jpg";
    platform::log::notice("utils", "taking screenshot: " + name);
    auto path = platform::fs::path_for(name, platform::fs::Folder::Documents);
    if (!loop || !path) return true;
    auto& r = loop->renderer();
    bool ok = false;
    if (mode == 2 && platform::scene::current() && platform::scene::current()->view)
      ok = platform::render::capture_png(r, *platform::scene::current()->view, path->string());
    else if (mode == 3)
      ok = platform::render::capture_png(r, stage().root(), path->string());
    else
      ok = platform::render::screenshot_png(r, path->string());
    if (!ok) platform::log::notice("utils", "ERROR: screenshot failed: " + name);
    return true;
  });
  return strip;
}

namespace {
// The one group of coordinate texts, made at the first drag; it can be
// dragged aside itself.
NodePtr coords_group() {
  // The group is reused while it is still on the stage, and a new one is made once it has been
  // removed.
  if (g_coords && g_coords->parent()) return g_coords;
  g_coords = new_group(&stage().root());
  g_coords->fields["id"] = "COORDS";
  drag_by_touch(*g_coords, g_coords);
  return g_coords;
}
}  // namespace

// Returns whether the drag listener was installed. Debug mode is checked again at each touch, so
// turning it off also silences listeners already in place.
bool show_coords(const NodePtr& node) {
  if (!display_host::debug_on() || !node) return false;
  // The node stores this listener, so a strong pointer inside it would form a cycle and keep the
  // node alive forever.
  std::weak_ptr<Node> weak = node;
  struct Drag {
    float dx = 0, dy = 0;
    bool owned = false;
  };
  // Shared, so that the drag state survives from one touch event to the next, even if the listener
  // gets copied.
  auto drag = std::make_shared<Drag>();
  node->add_touch_listener([weak, drag](const TouchEvent& e) {
    auto n = weak.lock();
    if (!display_host::debug_on() || !n) return false;
    auto show = [&] {
      NodePtr group = coords_group();
      group->remove_children();
      // The debug offsets change the displayed numbers, not the node: x = 100 with an offset of 20
      // shows 120. A missing or null id is shown as "nil".
      float ox = n->fields.value("debug_move_x_offset", 0.0f), oy = n->fields.value("debug_move_y_offset", 0.0f);
      const auto& fid = n->fields.contains("id") ? n->fields["id"] : nlohmann::json();
      std::string id = fid.is_string() ? fid.get<std::string>() : fid.is_null() ? "nil" : fid.dump();
      for (auto [text, y] : {std::pair<std::string, float>{"id: " + id, 50.0f},
                             {"x: " + display_host::num_text(n->x + ox), 60.0f},
                             {"y: " + display_host::num_text(n->y + oy), 70.0f}}) {
        auto t = new_text(group.get(), text, 300, y, "DejaVuSans-Bold", 8);
        t->tint = {1, 0, 0, 1};
      }
    };
    if (e.phase == "began") {
      platform::input::set_focus(n, e.id);
      drag->owned = true;
      // The touch is converted to the parent's coordinates, in which the node's x and y are
      // measured. The distance to the grip point is kept, so the node does not jump: gripped at
      // 130 with x = 100, a move to 150 gives 120.
      Vec2 local = n->parent() ? n->parent()->content_to_local(e.x, e.y) : Vec2{e.x, e.y};
      drag->dx = local.x - n->x;
      drag->dy = local.y - n->y;
      show();
    } else if (drag->owned && e.phase == "moved") {
      Vec2 local = n->parent() ? n->parent()->content_to_local(e.x, e.y) : Vec2{e.x, e.y};
      n->x = local.x - drag->dx;
      n->y = local.y - drag->dy;
      show();
    } else if (drag->owned) {
      platform::input::set_focus(nullptr, e.id);
      drag->owned = false;
      platform::log::debug("utils", "coords: x = " + display_host::num_text(n->x) + ", y = " + display_host::num_text(n->y));
      show();
      return true;
    }
    // A touch that did not begin on this node is not consumed.
    return drag->owned;
  });
  return true;
}

}  // namespace utils
