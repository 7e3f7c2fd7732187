#pragma once
// The on-screen developer console: lines "> text" stacked from the bottom,
// the oldest dropped once they leave the console's height.
#include <optional>
#include <string>

#include "platform/display/node.hpp"

namespace console {

struct Options {
  std::optional<float> height;      // default: the content height
  std::optional<std::string> font_color;  // "r,g,b" 0-255 or a name; default green
  std::optional<float> font_size;   // default 10
  bool terminal = false;            // also print to the device log
};
// Stops an earlier console, makes an empty group and turns printing on.
void start(const Options& options = {});
void print(const std::string& text, const std::string& colour = "");
void stop();
bool printing();
platform::display::NodePtr group();

}  // namespace console
