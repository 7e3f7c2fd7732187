/*
 * Holds the settings, the colour styles and the debug printer that the on-screen display modules
 * share. The paths are copied once, when settings() is first called, so they must be set before
 * that. reset() drops the copy and the paths together, and the next call builds the settings
 * afresh. The styles are a constant table made on first use and addressed by ids counted from 1.
 */
#include "game/_tmp/osd/lib_osd_settings.hpp"

#include <ctime>
#include <random>

#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace lib_osd_settings {
namespace {
std::optional<Settings> g_settings;
}

std::optional<std::string>& OSD_LIB_PATH() {
  static std::optional<std::string> path;
  return path;
}

std::optional<std::string>& COMMON_LIBZ_PATH() {
  static std::optional<std::string> path;
  return path;
}

// The reference is good until reset(), which destroys the object behind it.
const Settings& settings() {
  if (!g_settings) {
    Settings s;
    s.osd_lib_path = OSD_LIB_PATH().value_or("");
    s.common_lib_path = COMMON_LIBZ_PATH().value_or("");
    g_settings = s;
  }
  return *g_settings;
}

void print(const char* tag, bool on, const std::vector<std::string>& parts) {
  if (!on) return;
  std::string line;
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? "\t" : "") + parts[i];
  // The library's own switch decides, whatever the build setting `debug` says.
  platform::log::notice(tag, line);
}

void reset() {
  g_settings.reset();
  OSD_LIB_PATH().reset();
  COMMON_LIBZ_PATH().reset();
}

}  // namespace lib_osd_settings

namespace lib_osd_styles {

const StyleSet& styles_def() {
  static const StyleSet set = [] {
    const Color shade{0, 0, 0, 0.4f}, dark{0, 0, 0, 0.9f};
    StyleSet s;
    s.view_bg_color = {0, 1, 0, 0};
    // Each entry gives the name, the frame colour, the resting background and the enlarged one.
    // Black alone enlarges onto white, since its frame would vanish against `dark`.
    s.items = {{"black", {0, 0, 0, 1}, shade, Color{1, 1, 1, 1}},
               {"blue", {0, 0, 1, 1}, shade, dark},
               {"green", {0, 1, 0, 1}, shade, dark},
               {"cyan", {0, 1, 1, 1}, shade, dark},
               {"red", {1, 0, 0, 1}, shade, dark},
               {"magenta", {0.7f, 0, 1, 1}, shade, dark},
               {"yellow", {1, 1, 0, 1}, shade, dark},
               {"white", {1, 1, 1, 1}, shade, dark}};
    return s;
  }();
  return set;
}

const Style* style(int id) {
  const auto& items = styles_def().items;
  // Ids 1 to 8 map to positions 0 to 7, so 0 and 9 give null.
  if (id < 1 || id > static_cast<int>(items.size())) return nullptr;
  return &items[id - 1];
}

int random_style_id() {
  // Both bounds are inclusive, so each draw is a valid id for style().
  std::uniform_int_distribution<int> d(1, static_cast<int>(styles_def().items.size()));
  return d(platform::math::random_engine());
}

const std::map<std::string, std::map<std::string, float>>& layouts_def() {
  static const std::map<std::string, std::map<std::string, float>> sets{{"default", {}}};
  return sets;
}

}  // namespace lib_osd_styles
