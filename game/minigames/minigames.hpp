#pragma once
// Registers the minigame scenes: every built minigame (through the scene
// template), the restart scene, the games menu, and plain stand-ins for the
// treatments, the more-games screen and the minigames not built yet.
namespace minigames {

void register_scenes();
// Forgets module state of the frame between tests.
void reset_for_tests();

}  // namespace minigames
