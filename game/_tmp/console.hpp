#pragma once
// The on-screen developer console: lines "> text" along the bottom of the
// screen, each new one at the bottom edge pushing the older ones up; a line
// whose top has left the console's area is removed. The error handler starts
// it once; in debug runs unhandled errors print into it in red.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"

namespace console {

struct Colour {
  float r = 0, g = 1, b = 0;
};

struct Options {
  std::optional<float> height;       // measured up from the bottom edge; default the screen's height
  std::optional<Colour> font_color;  // default green
  std::optional<float> font_size;    // default 8
  bool terminal = false;             // true turns it on for the run; false leaves it as it was
};
// Takes the given options, stops an earlier console, makes an empty group
// and turns printing on.
void start(const Options& options = {});
void stop();
// Nothing while stopped.
void print(const std::string& text, std::optional<Colour> colour = std::nullopt);
// The same with the error handler's colour names ("red"; anything else the default).
void print(const std::string& text, const std::string& colour);
// The device information, one line per item; identifiers show as "<hidden>".
void info();
bool printing();
platform::display::NodePtr group();
// The texts of the lines still shown, oldest first.
std::vector<std::string> lines();
float font_size();
bool terminal();
void reset();

}  // namespace console
