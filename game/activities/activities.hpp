#pragma once
// The creative activities' scenes: the three cooking overlays, the
// Christmas tree editor, the drawing easel and the music room.
#include "platform/scene/scene.hpp"

namespace activities {

platform::scene::ScenePtr new_baking_scene();
platform::scene::ScenePtr new_baking_scene_grill();
platform::scene::ScenePtr new_baking_scene_ice();
platform::scene::ScenePtr new_christmas_tree_scene();
platform::scene::ScenePtr new_gallery_drawing_scene();

// Registers "baking_scene", "baking_scene_grill", "baking_scene_ice",
// "christmas_tree", "home_gallery_drawing" and "music_room".
void register_scenes();

}  // namespace activities
