#pragma once
// Gives the scene template the constructors of every puzzle minigame.
namespace puzzle_games {

void register_scenes();

}  // namespace puzzle_games
