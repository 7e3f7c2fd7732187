/*
 * Drives the spa scenes on a running loop and reads back what they did. SetUp registers the scenes
 * and starts recording, enter goes through another scene into the reception, and the lookups
 * search the reception as it is now. The counters cover everything recorded so far, so a test with
 * several entrances compares before and after.
 */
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
#include "tests/support/assets_overlay.hpp"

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
  // With an empty name the first step is skipped and the scene current at that time becomes the
  // previous one.
  spa_reception::ReceptionScene* enter(const std::string& from = "") {
    if (!from.empty()) {
      EXPECT_TRUE(platform::scene::goto_scene(from));
      h->advance(300);
    }
    EXPECT_TRUE(platform::scene::goto_scene("spa_reception"));
    h->advance(300);
    return reception();
  }
  // Null both when there is no reception and when the item has another type.
  template <class T>
  std::shared_ptr<T> obj(const std::string& key) {
    auto* r = reception();
    return r ? std::dynamic_pointer_cast<T>(r->item(key)) : nullptr;
  }
  // Where a node of the reception is on the screen.
  platform::display::Vec2 at(const platform::display::NodePtr& n, float dx = 0, float dy = 0) {
    // The offset is added in the parent's coordinates, so the node's own scale and rotation do not
    // change it.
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
