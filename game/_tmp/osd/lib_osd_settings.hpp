#pragma once
// The on-screen display library's settings, its eight colour styles and the
// debug printer its modules share. The library draws small framed windows
// and buttons over the running game for developers; it has its own debug
// switch, independent of the build setting `debug`.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/types.hpp"

namespace lib_osd_settings {

// The prefix under which the library's modules are named; the entry module
// gives it its default when unset.
std::optional<std::string>& OSD_LIB_PATH();
// The prefix of the shared libraries the library uses; the game never sets it.
std::optional<std::string>& COMMON_LIBZ_PATH();

struct Settings {
  std::string osd_lib_path;     // OSD_LIB_PATH, or "" when unset
  std::string common_lib_path;  // COMMON_LIBZ_PATH, or "" (the game's own display objects serve)
  bool debug_mode = true;
  std::string style = "default";
  std::string layout = "default";
};
// Fixed at the first call.
const Settings& settings();

// "TAG (<seconds>): part<TAB>part..." while `on`.
void print(const char* tag, bool on, const std::vector<std::string>& parts);

void reset();

}  // namespace lib_osd_settings

namespace lib_osd_styles {

using platform::display::Color;

struct Style {
  std::string name;
  Color color, bg_color;
  std::optional<Color> zoomed_bg_color;
};
struct StyleSet {
  Color view_bg_color;
  std::vector<Style> items;
};
// The style set in use ("default").
const StyleSet& styles_def();
// The style at position 1..8, or null.
const Style* style(int id);
// A style id drawn from the eight.
int random_style_id();

// The layout sets by name: the one set, "default", is empty and nothing reads it.
const std::map<std::string, std::map<std::string, float>>& layouts_def();

}  // namespace lib_osd_styles
