#pragma once
// The nightmare: thirty dark rooms seen from above. In each the light comes
// on after a while, one door shines and another floods the room; a swipe
// towards the shining door walks the pet into the next room, a swipe before
// the light or towards another door ends the dream, and so does the water
// once its second wave reaches the pet. The thirtieth room passed wins.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace lib_character {
class Character;
}

namespace minigame_nightmare {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using lib_object::NodePtr;

inline constexpr int kRooms = 30;
inline constexpr float kRoomStep = 172;

struct Door {
  const char* name;
  float x, y, rotation;
  float shine_x, shine_y, sparkle_x, sparkle_y;
};
const Door* door(const std::string& name);
// Where the room being left goes in the first half of a change, by swipe.
std::pair<float, float> room_offset(const std::string& direction);
// The swipe's direction from its start, or "" while it is too short: the
// vertical test comes first.
std::string swipe_direction(float dx, float dy);
// The wave factor of room n and the time from the light to the water's loss.
double wave_factor(int room);
double water_deadline(int room);
// The points for leaving room k.
int room_points(int room);

class Room : public DisplayObject {
 public:
  int id = 0;
  std::string direction;  // the shining door, or "all"
  std::string alarm_doors;
  bool lights_on = false, cat_gone = false;
  std::optional<int> water_sound;
};

class Nightmare : public DisplayObject {
 public:
  int rooms_count = 0;
  double progress_scale = 0;
  int score = 0;
  bool over = false, goal = false, paused = false;
  float pet_x = 10, pet_y = 30;
  std::string animation_state = "stand";
  int animation_count = 1;
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  std::weak_ptr<lib_character::Character> pet;
  std::uint64_t touch_listener = 0;
  bool focus = false;
  float touch_x = 0, touch_y = 0;

  void build();
  void pause_callback();
  void death_callback(const Json& = nullptr);
  void continue_callback() {}
  std::shared_ptr<Room> room(int n) const;
  std::shared_ptr<Room> current() const { return room(rooms_count); }
  std::shared_ptr<Room> new_room(int n);
  void add_new_room();
  bool touch(const platform::display::TouchEvent& e);
  void move_rooms(const std::string& direction);
  void add_lights_and_water(const std::shared_ptr<Room>& room);
  void win();

  // The pet's clips.
  void create_character();
  void play_clip(const std::string& clip, bool loop = false);
  void on_clip_complete();
  NodePtr holder() const;
};

std::shared_ptr<Nightmare> new_nightmare_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

void register_scene();

}  // namespace minigame_nightmare
