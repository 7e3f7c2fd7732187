/*
 * Gives each name in a fixed list a scene to open. register_missing first lets the home rooms
 * register themselves, then fills every name that is still free with a bare Room. A Room draws a
 * tinted rectangle with its own scene name on it, and asks for the home interface once it is fully
 * shown.
 */
#include "game/home/placeholder_rooms.hpp"

#include <memory>

#include "game/character/lib_character.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/rooms/home_room.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace placeholder_rooms {
namespace {

namespace display = platform::display;
namespace scene = platform::scene;

class Room : public scene::Scene {
 public:
  void create(const scene::Json&) override {
    const auto& m = display::stage().metrics();
    auto back = display::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                                  m.actualContentHeight);
    back->name = "background";
    back->tint = {0.93f, 0.88f, 0.80f, 1};
    auto label = display::new_text(view.get(), name, m.contentWidth / 2, 24, "DejaVuSans-Bold", 18);
    label->name = "room_name";
    label->tint = {0.25f, 0.2f, 0.15f, 1};
    // The pet lives in every room, so the player meets it before the rooms are furnished.
    if (name.rfind("home_", 0) == 0) {
      // rfind from position 0 can match only at the start, so home_kitchen gets a pet and
      // spa_reception does not.
      pet = lib_character::new_character();
      if (pet) {
        view->insert(pet);
        pet->x = m.contentWidth / 2;
        pet->y = m.contentHeight * 0.8f;
      }
    }
  }
  void show(const std::string& phase, const scene::Json&) override {
    if (phase != "did") return;
    home_lib_interface::new_interface({{"current_scene", name}});
  }
  void hide(const std::string& phase) override {
    // Removal waits for the did phase, so the scene is still there while it is being hidden.
    if (phase == "did") scene::remove_scene(name);
  }
  void destroy() override {
    // The pet is destroyed explicitly before the reference goes; the reset makes a second call do
    // nothing.
    if (pet) pet->destroy();
    pet.reset();
  }

 private:
  lib_character::CharacterPtr pet;
};

}  // namespace

const std::vector<std::string>& names() {
  static const std::vector<std::string> n = {"home_livingroom",   "home_bedroom",       "home_kitchen",
                                             "home_bathroom",     "home_art_room",      "home_zorarerar",
                                             "spa_reception",     "minigame_choose_menu"};
  return n;
}

void register_missing() {
  // The home rooms are plain rooms on the room object.
  static const char* const rooms[] = {"home_livingroom", "home_bedroom", "home_kitchen", "home_bathroom",
                                      "home_art_room"};
  // register_rooms runs only when none of the five is registered; with one already there it is
  // skipped, and the others get a Room below.
  bool all = true;
  for (const char* r : rooms) all = all && !scene::has_scene(r);
  if (all) home_rooms::register_rooms();
  // Names are tested one by one, so a registered scene is never replaced and a second call adds
  // nothing.
  for (const auto& n : names())
    if (!scene::has_scene(n)) scene::register_scene(n, [] { return std::make_shared<Room>(); });
}

}  // namespace placeholder_rooms
