/*
 * Shows heap, texture memory and frame rate in a small window and refreshes them once a frame. The
 * factory has the window module build an unsized window, then on_create adds the text rows, fits
 * the frame round them and subscribes to "enterFrame". Each frame event reaches measure, which
 * updates the extremes and passes finished strings to load_data, and that writes them into the
 * text items by name. The item names made in on_create must therefore match the keys set in
 * measure. The listener holds the monitor weakly and is removed through the window's destroy hook.
 */
#include "game/_tmp/osd/lib_osd_mem_monitor.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "game/_tmp/frame_rate.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/input/event_bus.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define POMSI_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POMSI_ASAN_HEAP 1
#endif
#endif
#ifndef POMSI_ASAN_HEAP
#define POMSI_ASAN_HEAP 0
#endif
#if POMSI_ASAN_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace lib_osd_mem_monitor {
namespace {
struct Module {
  bool initialized = false;
  // The first mod() call reads settings(), which also fixes the library paths as they stand then.
  bool debug = lib_osd_settings::settings().debug_mode;
};
Module& mod() {
  static Module m;
  return m;
}
std::string fixed8(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8f", v);
  return buf;
}
}  // namespace

std::string mem_text(double heap_kb) { return fixed8(heap_kb / 1000); }
std::string tex_text(double texture_bytes) { return fixed8(texture_bytes / 1000000); }

double heap_in_use_kb() {
#if POMSI_ASAN_HEAP
  // The address sanitizer's allocator stands in for malloc's, which then counts nothing.
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / 1024;
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 mi = mallinfo2();
  // uordblks covers blocks inside the arenas and hblkhd those mapped on their own, where large
  // allocations go, so both are added. 52,428,800 bytes give 51200 here, which mem_text shows as
  // "51.20000000".
  return static_cast<double>(mi.uordblks + mi.hblkhd) / 1024;
#else
  // Without a counting allocator the heap row simply reads zero.
  return 0;
#endif
}

void MemMonitor::on_create() {
  auto content = add_group("content", "main");
  const auto& st = *style;
  float y = 0;
  // Captures y by reference, so each row lands at the current height: 0, 7, then 14. A hidden row
  // takes no height, because y grows only after a shown one.
  auto text = [&](const std::string& name, const std::string& value, float x) {
    auto t = display::new_text(content.get(), value, x, y, "DejaVuSans-Bold", 6);
    t->anchorX = 0;
    t->anchorY = 0;
    t->tint = st.color;
    t->name = name;
    (*items)[name] = t;
  };
  struct Row {
    bool shown;
    const char *label, *key, *label_h, *key_h;
  } rows[] = {{monitor.show_mem, "MEM:", "mem", "MAX:", "mem_h"},
              {monitor.show_tex, "TEX:", "tex", "MAX:", "tex_h"},
              {monitor.show_fps, "FPS:", "fps", "MIN:", "fps_m"}};
  for (const auto& r : rows) {
    if (!r.shown) continue;
    const bool whole = std::string(r.key) == "fps";
    const std::string zero = whole ? "0" : fixed8(0);
    text(std::string("keys_") + r.key, r.label, -50);
    text(std::string("values_v_") + r.key, zero, -20);
    text(std::string("keys_") + r.key_h, r.label_h, 20);
    text(std::string("values_v_") + r.key_h, zero, 50);
    // Only shown rows are listed, and load_data walks this list, so values for a hidden row are
    // ignored.
    data_fields.push_back(std::string("values_v_") + r.key);
    data_fields.push_back(std::string("values_v_") + r.key_h);
    y += 7;
  }
  // The window was created without a size, so it is fitted now that the rows exist. Placing comes
  // second because it depends on the fitted bounds.
  fix_frame_size();
  fix_coords();
  start(true);
}

void MemMonitor::start(bool flag) {
  // Dropping the old listener first means that repeated starts leave one subscription, not several
  // measures a frame.
  if (listener_) platform::input::bus().remove(listener_);
  listener_ = 0;
  if (!flag) return;
  std::weak_ptr<MemMonitor> weak = std::static_pointer_cast<MemMonitor>(shared_from_this());
  listener_ = platform::input::bus().add("enterFrame", [weak](const nlohmann::json& e) {
    if (auto m = weak.lock())
      m->measure(e.value("time", 0.0), heap_in_use_kb(), static_cast<double>(display::texture_memory_bytes()));
    return false;
  });
}

void MemMonitor::load_data(const nlohmann::json& values) {
  // Fields missing from `values` keep their present text, so a partial record is fine.
  for (const auto& name : data_fields) {
    if (!values.contains(name) || !items->count(name)) continue;
    auto t = std::dynamic_pointer_cast<display::Text>(items->at(name));
    if (!t) continue;
    const auto& v = values[name];
    // Matches both "values_v_fps" and "values_v_fps_m". A numeric 59.9 is cut to "59" there, while
    // other numbers get eight decimals.
    const bool whole = name.find("_fps") != std::string::npos;
    if (v.is_string()) t->set_text(v.get<std::string>());
    else if (v.is_number()) t->set_text(whole ? std::to_string(v.get<long long>()) : fixed8(v.get<double>()));
  }
}

void MemMonitor::measure(double now_ms, double heap_kb, double texture_bytes) {
  nlohmann::json values = nlohmann::json::object();
  // A platform stand-in: native code has no garbage to collect first, so malloc's heap in use is the live data.
  if (monitor.show_mem) {
    const double v = heap_kb / 1000;
    mem_high = std::max(mem_high, v);
    mem_low = std::min(mem_low, v);
    values["values_v_mem"] = mem_text(heap_kb);
    values["values_v_mem_h"] = fixed8(mem_high);
  }
  if (monitor.show_tex) {
    const double v = texture_bytes / 1000000;
    tex_high = std::max(tex_high, v);
    tex_low = std::min(tex_low, v);
    values["values_v_tex"] = tex_text(texture_bytes);
    values["values_v_tex_h"] = fixed8(tex_high);
  }
  if (monitor.show_fps) {
    const int r = frame_rate::of(last_ms, now_ms);
    last_ms = now_ms;
    // Overwrites the oldest of the 30 rates. The slots start at 0, so the low cannot rise above 0
    // until thirty frames have been measured.
    ring[ring_pos] = r;
    ring_pos = (ring_pos + 1) % ring.size();
    values["values_v_fps"] = std::to_string(r);
    values["values_v_fps_m"] = std::to_string(*std::min_element(ring.begin(), ring.end()));
  }
  load_data(values);
}

MemMonitorPtr new_osd_mem_monitor(const MonitorOptions& options) {
  if (!lib_osd_windows::initialized()) return nullptr;
  const auto& m = display::stage().metrics();
  // Copies only the window part of the options. The monitor's own x and y hide the base ones, so
  // both are filled in by hand below.
  lib_osd_windows::WindowOptions wo = options;
  wo.x = options.x.value_or(m.contentWidth / 2);
  wo.y = options.y.value_or(m.screenOriginY);
  wo.no_size = true;
  auto mon = std::make_shared<MemMonitor>();
  // Must be set before on_create, which reads from it which rows to build.
  mon->monitor = options;
  if (!lib_osd_windows::new_osd_window(wo, false, mon)) return nullptr;
  std::weak_ptr<MemMonitor> weak = mon;
  // The window itself stores this hook, so a strong pointer here would keep the monitor alive for
  // ever.
  mon->ext_on_destroy = [weak] {
    if (auto s = weak.lock()) s->start(false);
  };
  // Comes after new_osd_window because the rows need the layers, items and style made there.
  mon->on_create();
  return mon;
}

void init(const lib_osd_buttons::InitOptions& options) {
  if (mod().initialized) {
    lib_osd_settings::print("LIB_OSD_MEM_MONITOR", mod().debug, {"already initialized"});
    return;
  }
  mod().debug = options.debug_mode;
  mod().initialized = true;
}
// Clears the flag only: open monitors go on measuring, and a later init takes new options.
void destroy() { mod().initialized = false; }
bool initialized() { return mod().initialized; }

}  // namespace lib_osd_mem_monitor
