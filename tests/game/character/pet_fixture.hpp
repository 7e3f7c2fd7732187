#pragma once
// The game state with a new game, the pet's tables installed, and a frame
// step that also raises the per-frame event the pet listens to.
#include <string>
#include <vector>

#include "game/character/lib_character.hpp"
#include "platform/anim/transitions.hpp"
#include "tests/game/state/state_fixture.hpp"

class PetTest : public StateTest {
 protected:
  std::vector<lib_character::CharacterPtr> pets;

  void SetUp() override {
    StateTest::SetUp();
    platform::anim::transitions().reset();
    start();
    lib_character::install_animation_tables();
  }
  void TearDown() override {
    for (auto& p : pets) p->destroy();
    pets.clear();
    platform::anim::transitions().reset();
    StateTest::TearDown();
  }
  lib_character::CharacterPtr make(lib_character::Params p = {}) {
    p.no_autoplay = true;
    auto pet = lib_character::new_character(p);
    if (pet) pets.push_back(pet);
    return pet;
  }
  void step(double ms) {
    double end = frame_ms + ms;
    while (frame_ms < end) {
      frame_ms = std::min(end, frame_ms + 1000.0 / 60.0);
      platform::anim::timers().update(frame_ms);
      platform::anim::transitions().update(frame_ms);
      platform::input::bus().dispatch("enterFrame", {{"name", "enterFrame"}, {"time", frame_ms}});
    }
  }
  // The game actions heard, without the store's own clock ticks.
  std::vector<std::string> actions() {
    std::vector<std::string> out;
    for (auto& e : heard["stats_update"])
      if (e["action"] != "timer_update") out.push_back(e["action"]);
    return out;
  }
  std::string last_action() {
    auto a = actions();
    return a.empty() ? "" : a.back();
  }
  // The clips on track 0: the playing one, then the queue.
  static std::vector<std::string> track(const lib_character::Character& pet) {
    std::vector<std::string> out;
    for (auto e = pet.char_state()->getCurrent(0); e; e = e->next) out.push_back(e->name());
    return out;
  }
};
