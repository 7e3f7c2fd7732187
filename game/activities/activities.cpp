/*
 * Hands the scene system a factory for each creative activity under a string name; until
 * register_scenes has run, nothing here has made those names known to it.
 */
#include "game/activities/activities.hpp"

#include "game/activities/music_room.hpp"

namespace activities {

void register_scenes() {
  namespace sc = platform::scene;
  sc::register_scene("baking_scene", new_baking_scene);
  sc::register_scene("baking_scene_grill", new_baking_scene_grill);
  sc::register_scene("baking_scene_ice", new_baking_scene_ice);
  sc::register_scene("christmas_tree", new_christmas_tree_scene);
  sc::register_scene("music_room", new_music_room_scene);
  sc::register_scene("home_gallery_drawing", new_gallery_drawing_scene);
}

}  // namespace activities
