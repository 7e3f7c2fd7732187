#pragma once
// The spa scenes on the real loop, touched by finger.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include "game/display/object_def.hpp"
#include "game/spa/spa_reception.hpp"
#include "game/spa/spa_reception_objects.hpp"
#include "game/spa/spa_room_frame.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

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
// files, pictures and data modules alike.
class AssetsOverlay {
 public:
  explicit AssetsOverlay(const std::map<std::string, std::optional<std::string>>& changed)
      : fs_root_(platform::fs::root(platform::fs::Folder::Resource)),
        display_root_(platform::display::base_dir(platform::display::BaseDir::Resource)) {
    const auto root = overlay_assets(changed);
    platform::fs::set_root(platform::fs::Folder::Resource, root);
    platform::display::set_base_dir(platform::display::BaseDir::Resource, root.string());
    platform::skeleton::clear_module_cache();
    object_def::clear_data_modules();
  }
  ~AssetsOverlay() {
    platform::fs::set_root(platform::fs::Folder::Resource, fs_root_);
    platform::display::set_base_dir(platform::display::BaseDir::Resource, display_root_);
    platform::skeleton::clear_module_cache();
    object_def::clear_data_modules();
  }

 private:
  std::filesystem::path fs_root_;
  std::string display_root_;
};

class SpaTest : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    spa_reception::register_scenes();
    record("analytics_event");
  }
  spa_reception::ReceptionScene* reception() {
    return dynamic_cast<spa_reception::ReceptionScene*>(platform::scene::get_scene("spa_reception"));
  }
  spa_reception::ReceptionScene* enter(const std::string& from = "") {
    if (!from.empty()) {
      EXPECT_TRUE(platform::scene::goto_scene(from));
      h->advance(300);
    }
    EXPECT_TRUE(platform::scene::goto_scene("spa_reception"));
    h->advance(300);
    return reception();
  }
  template <class T>
  std::shared_ptr<T> obj(const std::string& key) {
    auto* r = reception();
    return r ? std::dynamic_pointer_cast<T>(r->item(key)) : nullptr;
  }
  // Where a node of the reception is on the screen.
  platform::display::Vec2 at(const platform::display::NodePtr& n, float dx = 0, float dy = 0) {
    return n->parent()->local_to_content(n->x + dx, n->y + dy);
  }
  void touch(const char* phase, platform::display::Vec2 p, std::int64_t f) {
    platform::input::touch(phase, p.x, p.y, f, h->loop().now_ms());
    h->frames(1);
  }
  int count_action(const std::string& name) {
    int n = 0;
    for (auto& a : actions()) n += a == name;
    return n;
  }
  int analytics(const std::string& name, const std::string& key, const std::string& value) {
    int n = 0;
    for (auto& e : heard["analytics_event"])
      n += e.value("log_name", "") == name && e.value("log_params", nlohmann::json::object()).value(key, "") == value;
    return n;
  }
};
