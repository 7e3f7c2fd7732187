/*
 * Keeps a list of text lines in one group and moves that group so that the newest line rests on
 * the bottom edge. The state g is shared by all functions here: start fills it and creates the
 * group, print does nothing without it, and stop removes the lines and the group but keeps the
 * settings. Only reset brings the settings back to their defaults.
 */
#include "game/_tmp/console.hpp"

#include <ctime>
#include <iostream>

#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_memory.hpp"

namespace console {
namespace {

namespace display = platform::display;

// An empty console_height stands for the full visible height, worked out at each print. The lines
// are kept oldest first.
struct State {
  std::optional<float> console_height;
  Colour font_color;
  float font_size = 8;
  bool terminal = false;
  bool enabled = false;
  display::NodePtr group;
  std::vector<std::shared_ptr<display::Text>> lines;
};
State g;

float visible_height() {
  const auto& m = display::stage().metrics();
  // The origin is negative when the screen reaches beyond the content area: a content height of
  // 320 with an origin of -20 gives 360.
  return m.contentHeight - 2 * m.screenOriginY;
}

}  // namespace

void start(const Options& options) {
  // Options left out keep the values of an earlier start, since stop does not clear them.
  if (options.height) g.console_height = options.height;
  if (options.font_color) g.font_color = *options.font_color;
  if (options.font_size) g.font_size = *options.font_size;
  if (options.terminal) g.terminal = true;
  stop();
  g.group = display::new_group(nullptr);
  g.group->name = "console";
  g.enabled = true;
}

void stop() {
  g.enabled = false;
  for (auto& l : g.lines) l->remove_self();
  g.lines.clear();
  if (g.group) g.group->remove_self();
  g.group.reset();
}

void print(const std::string& text, std::optional<Colour> colour) {
  if (!g.enabled || !g.group) return;
  if (g.terminal) std::cout << "> (" << std::time(nullptr) << "): " << text << std::endl;
  const auto& m = display::stage().metrics();
  const float left = m.screenOriginX, top = m.screenOriginY, bottom = m.contentHeight - m.screenOriginY;
  auto line = display::new_text(g.group.get(), "> " + text, 0, 0, "DejaVuSans-Bold", g.font_size);
  line->set_wrap_width(m.contentWidth - 2 * m.screenOriginX);
  line->anchorX = 0;
  line->anchorY = 0;
  const Colour c = colour.value_or(g.font_color);
  line->tint = {c.r, c.g, c.b, 1};
  line->x = left;
  // Stacks by the real height of the previous line, because wrapped lines differ in height.
  line->y = g.lines.empty() ? top : g.lines.back()->y + g.lines.back()->height();
  g.lines.push_back(line);
  g.group->to_front();
  g.group->y = bottom - (line->y + line->height());
  // With a height of 100 and bottom at 340, a line whose top is above 240 goes. A new line taller
  // than the area is removed too, and the next one then starts again from top.
  const float limit = bottom - g.console_height.value_or(visible_height());
  std::vector<std::shared_ptr<display::Text>> kept;
  for (auto& l : g.lines) {
    if (g.group->y + l->y < limit) l->remove_self();
    else kept.push_back(l);
  }
  g.lines = std::move(kept);
}

void print(const std::string& text, const std::string& colour) {
  // The match is exact, so "Red" gives the default colour. The typed empty optional selects the
  // other overload.
  if (colour == "red") print(text, Colour{1, 0, 0});
  else print(text, std::optional<Colour>{});
}

void info() {
  if (!g.enabled) return;
  namespace device = platform::device;
  const auto b = device::build();
  const auto s = device::screen();
  // Made safe: device identifiers are shown nowhere, not even on a developer console, so they read "<hidden>".
  const std::vector<std::pair<std::string, std::string>> items = {
      {"androidAppVersionCode", "nil"},
      {"androidAppPackageName", "nil"},
      {"androidDisplayApproximateDpi", "nil"},
      {"androidDisplayDensityName", "nil"},
      {"androidDisplayWidthInInches", "nil"},
      {"androidDisplayHeightInInches", "nil"},
      {"androidDisplayXDpi", "nil"},
      {"androidDisplayYDpi", "nil"},
      {"appName", "Pomsi"},
      {"appVersionString", b.app_version},
      {"architectureInfo", b.architecture},
      {"build", b.engine_build},
      {"deviceID", "<hidden>"},
      {"environment", device::environment()},
      {"iosAdvertisingIdentifier", "<hidden>"},
      {"iosAdvertisingTrackingEnabled", "nil"},
      {"iosIdentifierForVendor", "<hidden>"},
      {"model", device::model()},
      {"name", "<hidden>"},
      {"platformName", device::platform_name()},
      {"platformVersion", device::platform_version()},
      {"maxTextureSize", "nil"},
      {"maxTextureUnits", "nil"},
      {"targetAppStore", "nil"},
      {"textureMemoryUsed", std::to_string(display::texture_memory_bytes())},
      {"version", b.engine_build},
  };
  // Each item is an ordinary line, so in a low console the first ones may already be pushed out
  // when the last is printed.
  print("-- SYS INFO ---------------------------------------------");
  for (const auto& [k, v] : items) print(k + ": " + v);
  (void)s;
  print("---------------------------------------------------------");
}

bool printing() { return g.enabled; }
platform::display::NodePtr group() { return g.group; }
// The texts are copies and include the leading "> ".
std::vector<std::string> lines() {
  std::vector<std::string> out;
  for (const auto& l : g.lines) out.push_back(l->text());
  return out;
}
float font_size() { return g.font_size; }
bool terminal() { return g.terminal; }

void reset() {
  // The nodes must leave the screen before the state that refers to them is replaced.
  stop();
  g = State{};
}

}  // namespace console
