#pragma once
// The scene "scene_restart": ends the main interface, rebuilds the game-state
// store from the saved game, refreshes the achievements and goes back to the
// scene given in its `scene` parameter (else the previous one, else
// "home_livingroom").
namespace scene_restart {

// Registers the scene with the scene manager once.
void register_scene();

}  // namespace scene_restart
