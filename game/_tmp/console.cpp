#include "game/_tmp/console.hpp"

#include <ctime>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace console {
namespace {

namespace display = platform::display;

struct State {
  Options options;
  display::NodePtr group;
  std::vector<std::shared_ptr<display::Text>> lines;
  bool printing = false;
};
State g;

display::Color colour_of(const std::string& c) {
  if (c == "red") return {1, 0, 0, 1};
  if (c == "yellow") return {1, 1, 0, 1};
  if (c == "white") return {1, 1, 1, 1};
  return {0, 1, 0, 1};
}

}  // namespace

void start(const Options& options) {
  stop();
  g.options = options;
  g.group = display::new_group(nullptr);
  g.group->name = "console";
  g.printing = true;
}

void print(const std::string& text, const std::string& colour) {
  if (!g.printing || !g.group) return;
  const auto& m = display::stage().metrics();
  float size = g.options.font_size.value_or(10);
  float height = g.options.height.value_or(m.contentHeight);
  auto line = display::new_text(g.group.get(), "> " + text, 0, 0, "DejaVuSans-Bold", size);
  line->set_wrap_width(m.contentWidth);
  line->anchorX = 0;
  line->anchorY = 1;
  line->tint = colour_of(colour.empty() ? g.options.font_color.value_or("green") : colour);
  g.lines.push_back(line);
  // Newest at the bottom; lines pushed above the top are dropped.
  float y = height;
  for (auto it = g.lines.rbegin(); it != g.lines.rend(); ++it) {
    (*it)->x = 0;
    (*it)->y = y;
    y -= (*it)->height();
  }
  while (!g.lines.empty() && g.lines.front()->y - g.lines.front()->height() < 0 && g.lines.size() > 1) {
    g.lines.front()->remove_self();
    g.lines.erase(g.lines.begin());
  }
  if (g.options.terminal)
    platform::log::debug("CONSOLE", "> (" + std::to_string(std::time(nullptr)) + "): " + text);
}

void stop() {
  for (auto& l : g.lines) l->remove_self();
  g.lines.clear();
  if (g.group) g.group->remove_self();
  g.group.reset();
  g.printing = false;
}

bool printing() { return g.printing; }
platform::display::NodePtr group() { return g.group; }

}  // namespace console
