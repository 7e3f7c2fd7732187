#include "game/core/config.hpp"

#include <fstream>

#include "game/core/globals.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"

namespace config {

SuffixTable image_suffixes() {
  SuffixTable release = {{"-hd", 1.75}};
  if (!globals().is_simulator()) return release;
  try {
    // Only whether the file opens counts; its contents are never read.
    if (auto path = platform::fs::path_for("xhd_on.txt", platform::fs::Folder::Resource);
        path && std::ifstream(*path).is_open())
      return {{"-hd", 0.01}, {"-xhd", 0.02}};
  } catch (...) {
    // Any failure while looking keeps the release table.
  }
  return release;
}

std::string suffix_for_scale(const SuffixTable& table, double scale) {
  return platform::display::Stage::suffix_for(table, scale);
}

void apply() {
  // A platform stand-in: this stage takes the area as it lies in a landscape build (`orientation`), where the
  // engine turned the 320 x 480 area on its side itself.
  platform::display::stage().set_content_size(kContentHeight, kContentWidth);
  apply_image_suffixes();
}

void apply_image_suffixes() { platform::display::stage().set_image_suffixes(image_suffixes()); }

}  // namespace config
