#pragma once
// Registers the minigame scenes: every built minigame (through the scene
// template), the restart scene and the games menu. A catalogue entry that no
// scene answers gets a plain screen with its name.
namespace minigames {

void register_scenes();
// Forgets module state of the frame between tests.
void reset_for_tests();

}  // namespace minigames
