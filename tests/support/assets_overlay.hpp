#pragma once
// A test's own resource folder: the game's assets with some files changed
// or left out.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/display/object_def.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/skeleton/module.hpp"

// A resource folder that is the game's own but for the named files: a file
// given text is written, one given nothing is left out, and every other
// entry links to the real one. Folders on the way to a changed file are
// made; the folder goes when the test process ends.
inline std::filesystem::path overlay_assets(const std::map<std::string, std::optional<std::string>>& changed) {
  namespace fs = std::filesystem;
  static struct Made {
    std::vector<fs::path> dirs;
    ~Made() {
      std::error_code ec;
      for (auto& d : dirs) fs::remove_all(d, ec);
    }
  } made;
  const fs::path real = platform::fs::root(platform::fs::Folder::Resource);
  const fs::path root = fs::temp_directory_path() / ("pomsi-assets-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(made.dirs.size()));
  fs::remove_all(root);
  made.dirs.push_back(root);
  auto expand = [&](const fs::path& rel) {
    if (fs::is_symlink(root / rel)) fs::remove(root / rel);
    if (fs::is_directory(root / rel) && !fs::is_symlink(root / rel)) return;
    fs::create_directories(root / rel);
    if (!fs::is_directory(real / rel)) return;  // a folder this build has no files in
    for (const auto& e : fs::directory_iterator(real / rel)) fs::create_symlink(e.path(), root / rel / e.path().filename());
  };
  expand({});
  for (const auto& [name, text] : changed) {
    fs::path rel;
    const fs::path file(name);
    for (const auto& part : file.parent_path()) {
      rel /= part;
      expand(rel);
    }
    fs::remove(root / file);
    if (text) std::ofstream(root / file) << *text;
  }
  return root;
}

// Reads the game's resources from `overlay_assets(changed)` while it lives:
// files, pictures and data modules alike. The files' reader refuses the
// overlay's links to the real folder, so a scene that reads its tables
// there takes the overlay for pictures and skeletons only (`files` false).
class AssetsOverlay {
 public:
  explicit AssetsOverlay(const std::map<std::string, std::optional<std::string>>& changed, bool files = true)
      : fs_root_(platform::fs::root(platform::fs::Folder::Resource)),
        display_root_(platform::display::base_dir(platform::display::BaseDir::Resource)) {
    const auto root = overlay_assets(changed);
    if (files) platform::fs::set_root(platform::fs::Folder::Resource, root);
    platform::display::set_base_dir(platform::display::BaseDir::Resource, root.string());
    platform::display::clear_texture_cache();
    platform::skeleton::clear_module_cache();
    object_def::clear_data_modules();
  }
  ~AssetsOverlay() {
    platform::fs::set_root(platform::fs::Folder::Resource, fs_root_);
    platform::display::set_base_dir(platform::display::BaseDir::Resource, display_root_);
    platform::display::clear_texture_cache();
    platform::skeleton::clear_module_cache();
    object_def::clear_data_modules();
  }

 private:
  std::filesystem::path fs_root_;
  std::string display_root_;
};
