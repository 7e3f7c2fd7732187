// The stop between a friend's home and what follows: the next friend's home
// through the HUD, else the player's own home. It shows nothing.
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/lib_stats.hpp"

namespace home_rooms {

std::string visit_return_scene() {
  if (lib_stats::get_game_data("cat_sleeping") == 1) return "home_bedroom";
  const Json room = lib_stats::get_game_data("room");
  // Mended: a stored room name that names no scene falls back to the living room
  if (room.is_string() && !room.get<std::string>().empty() && platform::scene::has_scene(room.get<std::string>()))
    return room.get<std::string>();
  return "home_livingroom";
}

namespace {

class VisitFriendScene : public platform::scene::Scene {
 public:
  void create(const Json& params) override {
    next_friend_ = params.is_object() && params.value("next_friend", false) == true;
  }
  void show(const std::string& phase, const Json&) override {
    if (phase != "did") return;
    if (next_friend_)
      if (auto& hud = home_lib_interface::module().main_interface) {
        hud->_button_handler({{"target", {{"name", "button_friend"}, {"mode", "next_friend"}}}});
        return;
      }
    lib_stats::store().return_from_visit = true;
    platform::scene::Options o;
    o.effect = "crossFade";
    o.time = 50;
    platform::scene::goto_scene(visit_return_scene(), o);
  }
  void hide(const std::string& phase) override {
    if (phase == "did") platform::scene::remove_scene(name);
  }

 private:
  bool next_friend_ = false;
};

}  // namespace

void register_visit_friend() {
  platform::scene::register_scene("home_visit_friend", [] { return std::make_shared<VisitFriendScene>(); });
}

}  // namespace home_rooms
