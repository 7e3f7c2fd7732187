#pragma once
// The hall as a scene on the real loop: entered once the test starts, the
// camera kept where the test puts it, the game's actions recorded.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/character/lib_character.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

class HallTest : public RoomSceneTest {
 protected:
  hospital_reception::ReceptionRoomPtr room;
  void SetUp() override {
    RoomSceneTest::SetUp();
    minigames::register_scenes();
    hospital_reception::register_scenes();
    hospital_reception::reset_doors_def();
    h->record("stats_update");
    ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
    h->advance(300);
    room = hospital_reception::current_room();
    ASSERT_TRUE(room);
    room->start_camera(false);
    room->position_camera(0);
  }
  void TearDown() override {
    room.reset();
    RoomSceneTest::TearDown();
  }
  std::vector<std::string> actions() {
    std::vector<std::string> out;
    for (const auto& e : h->events("stats_update")) out.push_back(e.value("action", ""));
    return out;
  }
  int count(const std::string& action) {
    const auto a = actions();
    return static_cast<int>(std::count(a.begin(), a.end(), action));
  }
  // A point on the pet's body in content coordinates.
  platform::display::Vec2 body(const lib_character::CharacterPtr& pet) {
    for (float dy = 20; dy < 200; dy += 5) {
      const auto p = pet->local_to_content(0, -dy / std::abs(pet->yScale));
      if (pet->touch_on_spine(p.x, p.y)) return p;
    }
    ADD_FAILURE() << "no point on the pet's body";
    return pet->local_to_content(0, -60);
  }
};
