/*
 * Builds rooms directly, with no scene around them, so that a test can call their methods and read
 * the records they leave. SetUp clears the shared modules and the store first; make_room and
 * add_pet then put what a test needs on the clean stage. Of the helpers here only frame_step moves
 * the clock: touch, tap and drag stamp their events with the current frame_ms. Recorded events
 * gather in heard, which heard_actions filters.
 */
#pragma once
// A loaded game out of its tutorial, the catalog and the module caches
// fresh, and a frame step that also moves transitions, particles and scene
// changes.
#include <memory>
#include <string>

#include "game/core/settings.hpp"
#include "game/state/state_env.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/character/pet_fixture.hpp"

namespace inv = home_lib_inventory;

class RoomTest : public PetTest {
 protected:
  // Keeps the rooms from make_room alive until TearDown destroys them. A test may have destroyed
  // its room already, so destroy() has to bear a second call.
  std::vector<inv::RoomPtr> rooms;
  std::int64_t finger = 500;

  void SetUp() override {
    PetTest::SetUp();
    settings::set("debug", true);
    platform::display::stage().reset();
    platform::particles::cleanup();
    home_lib_inventory_def::reset_for_tests();
    inv::reset_for_tests();
    home_lib_interface::reset_for_tests();
    lib_stats::store().tutorial_mode = false;
    lib_stats::store().data["game"]["tutorial_mode"] = false;
    // Today's gift was collected: its popup would cover the room.
    lib_stats::store().data["daily_reward_dates"] = nlohmann::json::array({state_env::now()});
    record("stats_update");
    record("daily_challenge");
  }
  void TearDown() override {
    // destroy() still writes the room's last visit into the store, so it runs before the base
    // class tears down.
    for (auto& r : rooms) r->destroy();
    rooms.clear();
    platform::scene::reset();
    platform::particles::cleanup();
    platform::display::stage().reset();
    PetTest::TearDown();
  }
  // A room with the home layers, on the stage.
  inv::RoomPtr make_room(const std::string& name = "livingroom") {
    inv::RoomParams p;
    p.room_name = name;
    auto r = inv::new_room(p);
    for (const char* l : {"back", "middle", "character", "box", "front", "goodies", "trash", "table", "spiderwebs",
                          "darkness", "interface"})
      r->add_layer(l);
    platform::display::adopt(nullptr, r);
    rooms.push_back(r);
    return r;
  }
  // A pet standing on the room's floor.
  lib_character::CharacterPtr add_pet(const inv::RoomPtr& r, float x = 240, float y = 285) {
    auto pet = make();
    r->layer("character")->insert(pet);
    pet->x = pet->original_x = x;
    pet->y = pet->original_y = y;
    pet->current_state = "floor";
    (*r->items)["cat"] = pet;
    return pet;
  }
  void frame_step(double ms) {
    double end = frame_ms + ms;
    while (frame_ms < end) {
      // The last step is cut short to land on the end: 40 ms runs as 16.7, 16.7 and 6.6.
      frame_ms = std::min(end, frame_ms + 1000.0 / 60.0);
      platform::anim::timers().update(frame_ms);
      platform::anim::transitions().update(frame_ms);
      platform::particles::update(frame_ms);
      platform::scene::update(frame_ms);
      platform::input::bus().dispatch("enterFrame", {{"name", "enterFrame"}, {"time", frame_ms}});
    }
  }
  void touch(const std::string& phase, float x, float y) { platform::input::touch(phase, x, y, finger, frame_ms); }
  void tap(float x, float y) {
    touch("began", x, y);
    touch("ended", x, y);
    // A new id for the next gesture, so that it counts as another finger.
    ++finger;
  }
  void drag(float x0, float y0, float x1, float y1, int steps = 6) {
    touch("began", x0, y0);
    // The last move lands on the end point: from 0 to 60 in 6 steps gives 10, 20 and so on up to
    // 60.
    for (int i = 1; i <= steps; ++i) touch("moved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    touch("ended", x1, y1);
    ++finger;
  }
  std::vector<std::string> heard_actions() {
    std::vector<std::string> out;
    // An event without an action stays in the list as an empty string.
    for (auto& e : heard["stats_update"])
      if (e.value("action", "") != "timer_update") out.push_back(e.value("action", ""));
    return out;
  }
  Json game(const std::string& key) { return lib_stats::get_game_data(key, true); }
};
