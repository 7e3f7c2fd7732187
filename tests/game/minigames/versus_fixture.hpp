#pragma once
// A versus game's scene under test: its game object, the open setup panel
// or result dialog, and presses by button name.
#include <string>

#include "game/minigames/versus/versus_game.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

template <class Game>
class VersusTest : public MinigameTest {
 protected:
  std::string scene_name;
  Game* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Game*>(s->game.object.get()) : nullptr;
  }
  versus::SetupPanel* panel() { return dynamic_cast<versus::SetupPanel*>(game()->dialog().get()); }
  versus::ResultDialog* result() { return dynamic_cast<versus::ResultDialog*>(game()->dialog().get()); }
  void enter() {
    go(scene_name);
    ASSERT_TRUE(game());
  }
  void press(const std::string& name) {
    ASSERT_TRUE(h->tap(name)) << name;
    h->advance(400);
  }
};
