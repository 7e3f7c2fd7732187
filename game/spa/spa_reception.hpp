#pragma once
// The spa reception: the wide hall of the spa with its doors to the four
// treatment rooms, its props, the fish tank and the receptionist; the pet
// walks in wearing its towel, comes back out of the room it was in, and the
// spa music plays from here until the player leaves the spa.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/services/launch_links.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/scene/scene.hpp"

namespace lib_character {
class Character;
}

namespace spa_reception {

using Json = nlohmann::json;

// The four treatment rooms and the item of the reception that leads to each.
inline constexpr const char* kRooms[] = {"spa_bath", "spa_dentist", "spa_facecare", "spa_nails"};
bool is_spa_room(const std::string& scene_name);
// "door_bath", "door_dentist", "door_face", "nails_sign"; "" for another name.
std::string return_door(const std::string& scene_name);

// The receptionist's look.
Json extra_character_look(const std::string& name);

struct ExtraCharacterParams {
  std::string name;
  float x = 0, y = 0, scale = 1;
  std::string layer;
  bool cant_walk = false, no_autoplay = false, force_no_update = false, skip_off_screen_check = false;
  std::optional<int> events_sound_channel;
  double events_sound_volume = 1;
  std::optional<double> events_sound_pitch;
  Json original_sound_event_id;  // copied onto the character when given
  Json ringtone_id = 1;
};

class ReceptionScene : public platform::scene::Scene, public launch_links::HasGameHandle {
 public:
  ReceptionScene();
  home_lib_inventory::ExtendedRoomPtr room;
  bool is_loaded = false;
  bool enabled = false;
  // The perfume or powder held up, and the count of tissues thrown away.
  std::weak_ptr<platform::display::Node> active_perfume;
  int trash_cntr = 0;

  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;
  launch_links::GameHandle* get_game_handle() override { return room ? &room->handle() : nullptr; }

  void add_scene_char(bool show);
  void enable(bool on);
  // Leaves for the door's scene after 500 ms; a later door wins.
  void goto_scene(const platform::display::NodePtr& door);
  void receptionist(const std::string& kind, std::function<void()> callback = {});
  std::shared_ptr<lib_character::Character> add_extra_character(const ExtraCharacterParams& params);
  std::shared_ptr<lib_character::Character> pet() const;
  platform::display::NodePtr item(const std::string& key) const;
  // Where the pet is built: (c + 10, 285).
  static constexpr float kPetX = 250, kPetY = 285;

 private:
  void build();
  void on_add_scene_char(bool added);
  void arrival(const std::string& scene_name);
  void sign_touch();
  void start(bool on);
  void music_on_show();
  void music_on_hide();
  platform::input::ListenerId particles_listener_ = 0;
  bool sign_pressed_ = false;
};

// The pet's music volume from the session (0..1; 1 when unset; a value of
// the wrong kind or outside the range is named in a debug line and kept in range).
double music_volume();

// Registers "spa_reception" and the four spa rooms.
void register_scenes();

}  // namespace spa_reception
