#pragma once
// The salon scene shown on a loaded game: its room, its pet arrived, and
// helpers to seat the pet, drive a prop and read the game actions heard.
#include <algorithm>
#include <string>
#include <vector>

#include "game/character/lib_character.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace sh = scene_hairdresser;

class SalonTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    sh::reset_catalogue();
    record("post_install_event");
    if (!platform::scene::has_scene("scene_hairdresser")) sh::register_scene();
    platform::scene::goto_scene("scene_hairdresser");
    frame_step(100);
  }
  void TearDown() override {
    platform::scene::reset(true);
    sh::set_current_room(nullptr);
    RoomTest::TearDown();
  }
  sh::SalonRoom& salon() { return *sh::current_room(); }
  lib_character::CharacterPtr cat() { return salon().pet(); }
  template <class T>
  std::shared_ptr<T> obj(const std::string& key) {
    return salon().get<T>(key);
  }
  // The pet seated at once in a station.
  void seat(const std::string& key) {
    cat()->walk_to(std::nullopt);
    salon().put_character_on_item(key);
  }
  int count(const std::string& action) {
    auto a = heard_actions();
    return static_cast<int>(std::count(a.begin(), a.end(), action));
  }
  // Sends one touch event straight to a prop's touch listeners.
  bool send(const platform::display::NodePtr& prop, const std::string& phase, float x, float y) {
    platform::display::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.xStart = start_x;
    e.yStart = start_y;
    if (phase == "began") {
      e.xStart = start_x = x;
      e.yStart = start_y = y;
    }
    e.id = finger;
    e.time = frame_ms;
    return prop->dispatch_touch(e);
  }
  Json character(const std::string& key) { return lib_stats::get_character_data(key); }

 private:
  float start_x = 0, start_y = 0;
};
