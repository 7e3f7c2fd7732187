#pragma once
// The home rooms as plain scenes on the room object: their layers in order,
// floor and wall (the kitchen's tiles), the slots of their row that the slot
// objects show, the waste bin, a darkness layer at the windows' light, and
// the blinds kept in their window-cover keys. Each room is a layout table;
// one scene class builds them all.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/launch_links.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/scene/scene.hpp"

namespace home_rooms {

using Json = nlohmann::json;

// The rooms' floor: the pet walks on this line, and a touch below it on the
// floor sends the pet there.
inline constexpr float kFloorLine = 245;
// A pet dropped on a bath, toilet or bed counts when it is let go this far
// above the piece's top (negative: below it): `drop_offset_y` of the tuning.
float drop_offset_y();
// How far the blinds close before a room is dark enough to sleep in:
// `sleep_darkness` of the tuning.
float sleep_darkness();

struct SlotDef {
  std::string slot;
  std::string kind;  // "furniture", "window", "painting"
  float x = 0, y = 0;
  std::string layer = "back";
  std::string cover_key;  // windows: the game-data key of the blind
  bool mirrored = false;  // art-room right window: the view mirrored
  std::string catalog;    // a slot outside the catalog's slot table
  int fixed_id = 0;       // a fixed variant instead of the stored one
};

struct RoomDef {
  std::string scene_name, room_name;
  std::string floor_kind;  // names the floor and wall catalogs
  bool tiles = false;      // the kitchen's wall tiles
  bool fixed_floor = false;  // the floor always shows variant 1
  std::string bin;         // "", "standing" (kitchen) or "hideable"
  float bin_x = 400;       // a standing bin's place on the floor line
  std::vector<SlotDef> slots;
  std::optional<float> width;  // a wide room scrolled by the camera
  float pet_x = 240, pet_y = 285;
  // The pet's clip set in this room; empty: the room's name.
  std::string animation_file;
  float gift_box_x = 400, gift_box_y = 280;  // where the framework may put the gift box
  bool home_room = true;  // false: `room` is cleared after the start-up
  // The wall light switch: its place, its game-data key and whether a game
  // without the key starts lit.
  bool light_switch = false;
  float switch_x = 0, switch_y = 0;
  std::string light_key;
  bool light_default_on = true;
  // The room's own objects, built after the common ones, and its reaction
  // to each new pet.
  std::function<void(class RoomScene&)> on_build;
  std::function<void(class RoomScene&)> on_pet;
  // Once the old pet is gone, before a new one is built (or none, in shop mode).
  std::function<void(class RoomScene&)> on_pet_gone;
  // Where each slot's edit stick stands {slot: {x, y, r, fixed, offset_x}};
  // null: 30 points above each slot object, floor and wall at the right.
  Json edit_positions;
  // With that default, the slots whose stick stands elsewhere (same form).
  Json edit_exceptions;
  // Taps on the floor and the wall before the frame's walk; true when the
  // room handled them.
  std::function<bool(class RoomScene&, const home_lib_inventory::TouchEvent&)> floor_tap, wall_tap;
  // Around the frame's reset of the pet (`after` false, then true).
  std::function<void(class RoomScene&, const Json& opts, bool after)> on_reset;
  std::function<void(class RoomScene&)> on_hide, on_destroy;
  // The room's own darkness (instead of the frame's overlay) and its answer
  // to a blind let go.
  std::function<void(class RoomScene&)> set_darkness, on_cover_end;
  // The bedroom's pet: built without turning and without its first clip.
  bool pet_no_flip = false, pet_no_autoplay = false;
  // After each light change, before the framework's edit mode, after the
  // saved state is restored, and the back key in place of the HUD's.
  std::function<void(class RoomScene&, bool silent)> on_light;
  std::function<void(class RoomScene&, bool on)> on_edit;
  std::function<void(class RoomScene&)> after_create;
  std::function<Json(class RoomScene&)> back_key;
  bool light_mean = false;  // the darkness level is the windows' mean, not the darkest
  std::function<void(class RoomScene&)> scene_functions;  // the room's own scene functions
  // A copy of another room stored under its own room name: the room whose
  // slot catalogs and window and painting kinds it shows ("" this room).
  std::string catalog_room;
  // The room's layers bottom to top; empty: the home rooms' layers.
  std::vector<std::string> layers;
  bool gift_box = true;     // false: no gift box comes here
  std::string light_task;  // the switch's daily task; "": room name + "_light"
  // The catalog room, or the room itself.
  const std::string& kind_room() const { return catalog_room.empty() ? room_name : catalog_room; }
};

// The sticks' places of a room: its table, or the default.
Json edit_positions(const struct RoomDef& def);

class RoomScene : public platform::scene::Scene, public launch_links::HasGameHandle {
 public:
  explicit RoomScene(RoomDef def);
  RoomDef def;
  home_lib_inventory::RoomPtr room;
  bool is_loaded = false;
  // 1 by day, 2 at night: the game data "daytime" read at the end of building.
  int daytime = 1;
  // The room's own state, made by its on_build and dropped with the room.
  std::shared_ptr<void> extra;

  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;
  launch_links::GameHandle* get_game_handle() override { return room ? &room->handle() : nullptr; }

  void add_scene_char(bool show);
  // The darkness layer's alpha: the darkest window's light.
  float light() const;
  void refresh_darkness();
  // The light switch's reaction; `silent` when restored at build.
  void on_light(bool silent);
  bool light_on() const;
  // Whether the room has windows (their blinds darken it by day).
  bool has_windows() const;
  // Builds one slot object into its layer and the room's items.
  void build_slot(const SlotDef& s);
  // Taken off a piece of furniture by an upward drag: back in the floor state
  // (reset_character), but where it was on the screen and facing the same
  // way, for the pet's own carrying to take up; carried on, it lands on the
  // floor, not at the height it was lifted from.
  void lift_off_furniture();
  // The end of the touch that lifted the pet off: a pet the finger let go
  // before its carrying began lands on the floor. True for such a touch.
  bool end_lift_off(const Json& touch);

 private:
  void build();
  void restore_covers();
  void read_daytime();
  bool handling_back_ = false;
  bool lifted_off_ = false;
};

// What a room's own state (the scene's `extra`) reaches of its scene: the
// room, its pet, whether it is a friend's visit, its items by key and the
// pet's state ("" without a pet).
struct RoomState {
  RoomScene* scene = nullptr;
  home_lib_inventory::Room& room() const { return *scene->room; }
  std::shared_ptr<lib_character::Character> pet() const { return scene->room ? scene->room->pet() : nullptr; }
  bool visiting() const { return scene->room && scene->room->friend_mode; }
  template <class T>
  std::shared_ptr<T> get(const std::string& key) const {
    return scene->room ? std::dynamic_pointer_cast<T>(scene->room->item(key)) : nullptr;
  }
  std::string state() const;
};

// The room layouts.
const RoomDef& bathroom_def();
const RoomDef& kitchen_def();
const RoomDef& livingroom_def();
const RoomDef& bedroom_def();
const RoomDef& art_room_def();
// The developers' wide copy of the living room (1500 points, its own room
// name "livingroom_test"), registered in developer runs only.
const RoomDef& livingroom_test_def();

// The living rooms' sofa: seats the pet (silent: without speech); false
// without a pet, during a visit, or when the game-state store refuses.
bool put_on_sofa(RoomScene& s, bool silent);

// Registers the five room scenes, the sink scene and the friend-visit transit.
void register_rooms();
void register_visit_friend();
void register_sink_scene();

// The art room's painting table "gallery_snapshots" in the documents folder,
// shared by the easel and the painting overlay: per easel slot the counter of
// its last saved painting, as an object ({"1": n}) or a list ([n, ...]).
inline constexpr int kGalleryCounterMax = 1000;
// The table, or an empty object when the file is missing or no JSON.
Json read_gallery_table();
// Slot `id`'s counter, 1 to kGalleryCounterMax, or 0 when it has none (a
// debug line when the entry is there but no such whole number).
int gallery_counter(const Json& table, int id);
// "gallery_snapshot_<id>_<n>.png".
std::string gallery_file(int id, int n);
// Saves a new painting of slot `id`: `write` writes the picture to the path
// it is given. The counter moves one on (back to 1 after the last), passing
// over names whose files exist; the table is written back in its own form,
// then the slot's previous painting is deleted. The new counter, or nullopt
// when nothing could be stored (the earlier painting then stays).
std::optional<int> save_gallery_painting(int id, const std::function<bool(const std::string& path)>& write);
// Where a visit's end leads home: the bedroom while the pet sleeps, else the
// saved room, else the living room.
std::string visit_return_scene();

}  // namespace home_rooms
