#pragma once
// The memory monitor: an on-screen display window that shows, every frame,
// the heap in use, the texture memory and the frame rate, each with its high
// (for the frame rate, its low over the last 30 frames).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/_tmp/osd/lib_osd_windows.hpp"

namespace lib_osd_mem_monitor {

namespace display = platform::display;

// The monitor's rows and its window. Its place hides the window's: x not given
// is the screen's centre, y not given the visible screen's top edge.
struct MonitorOptions : lib_osd_windows::WindowOptions {
  MonitorOptions() { idx = "mem_monitor"; }
  bool show_mem = true, show_tex = true, show_fps = true;
  std::optional<float> x, y;
};

class MemMonitor : public lib_osd_windows::OsdWindow {
 public:
  MonitorOptions monitor;
  std::vector<std::string> data_fields;
  double mem_high = 0, mem_low = 100, tex_high = 0, tex_low = 100;
  double last_ms = 0;
  std::array<int, 30> ring{};
  std::size_t ring_pos = 0;
  void on_create();
  void start(bool flag);
  // Values keyed by value-item name ("values_v_fps").
  void load_data(const nlohmann::json& values);
  // One measure at `now_ms` with the figures given (heap kB, texture bytes).
  void measure(double now_ms, double heap_kb, double texture_bytes);

 private:
  std::uint64_t listener_ = 0;
};
using MemMonitorPtr = std::shared_ptr<MemMonitor>;

MemMonitorPtr new_osd_mem_monitor(const MonitorOptions& options = {});

// The figures as the rows show them.
std::string mem_text(double heap_kb);        // kB / 1000, 8 decimals
std::string tex_text(double texture_bytes);  // bytes / 1,000,000, 8 decimals
// The heap in use now, in kilobytes.
double heap_in_use_kb();

void init(const lib_osd_buttons::InitOptions& options = {});
void destroy();
bool initialized();

}  // namespace lib_osd_mem_monitor
