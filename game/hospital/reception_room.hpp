#pragma once
// The hospital hall: the wide room with its wall and floor, the five
// treatment doors, the props the player plays with, the potions table, the
// receptionist and the pet. Every prop is a display object placed at (x, y)
// of its group and switched on and off with enable(); props that can be
// carried about use the room's drag behaviour and fly home when let go.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"

namespace lib_character {
class Character;
}

namespace hospital_reception {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;
using CharacterPtr = std::shared_ptr<lib_character::Character>;

inline constexpr const char* kFolder = "images/hospital/hospital_reception/";
inline constexpr float kHallWidth = 2036;

// "HOSPITAL_RECEPTION (<seconds>): <message>" while the setting `debug` is on.
void debug(const std::string& message);
// The hall's picture `file` (in its folder) as a node of `parent`.
NodePtr hall_image(Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0,
                   float anchor_x = 0.5f, float anchor_y = 0.5f);
// A prop's shadow: its picture, centred at (x, y), multiplied onto what lies below.
NodePtr hall_shadow(Node* parent, const std::string& file, float w, float h, float x, float y);
// The props' squash: scale steps over 150, 125, 100 and 75 ms on each node;
// `done` after the last. Node i's steps run as the transition `names`[i],
// `name` + "_" + i where none is given; a new squash cancels them.
// `each_frame` runs on every frame of the first node's steps and after each.
void squash(DisplayObject& owner, const std::string& name, const std::vector<NodePtr>& nodes,
            std::function<void()> done = {}, std::vector<std::string> names = {},
            std::function<void()> each_frame = {});

class ReceptionRoom;
class Prop;
using PropPtr = std::shared_ptr<Prop>;

// The hooks a carried prop may have; each gets the prop first.
struct DragHooks {
  std::function<void(Prop&, bool begun)> start;
  std::function<void(Prop&, const TouchEvent&)> on_before_drag, on_drag, on_tool_touch;
  std::function<void(Prop&, const Json& event)> on_grab, on_park;
};

class Prop : public DisplayObject {
 public:
  bool enabled = false;
  virtual void enable(bool on) { enabled = on; }

  // Carrying (set by the room's set_draggable).
  bool is_draggable = false, isFocus = false, is_parking = false;
  std::string drag_layer;
  std::weak_ptr<Node> original_parent;
  float offset_x = 0, offset_y = 0;
  std::optional<float> park_x, park_y, grabbed_scale;
  DragHooks own, params_hooks;
  // The grab and the park; the defaults unless the prop brings its own.
  std::function<void(Prop&, bool mode)> grab;
  std::function<void(Prop&, std::function<void()> done)> park;
  std::uint64_t drag_listener = 0;
  // The shadow hidden while the prop is held: the layer "shadow", else the item `shadow`.
  NodePtr shadow_node() const;
};

// Places a prop at (x, y) of `group` and switches it on.
void place(const PropPtr& prop, float x, float y, Node* group);

// --- the wall and the floor -------------------------------------------------------------------

struct BackdropParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::optional<float> width, height;  // the floor's; the visible screen width and 128 by default
  std::function<void(const TouchEvent&)> callback;
};
PropPtr new_reception_wall(const BackdropParams& params);
PropPtr new_reception_floor(const BackdropParams& params);

// The time a carried prop takes to fly home over `distance` points.
double park_time(float distance);

// --- doors ---------------------------------------------------------------------------------------

struct DoorRow {
  std::string name, scene;
  float x = 0;
  std::string inside, sign_closed, sign_opened;
  // From the treatment's minigame record.
  std::optional<int> ordination_index, potion_index;
};
// The five doors left to right, joined with their treatment records.
const std::vector<DoorRow>& hospital_doors_def();
void reset_doors_def();

class Door : public Prop {
 public:
  DoorRow def;
  std::string scene_name;
  bool opened = false;
  std::shared_ptr<int> video_token;  // the video callback last handed to the HUD
  void open(bool flag, bool no_scene_change = false, bool silent = false);
  bool touch(const TouchEvent& e);
  void offer();
  void on_sick_potion_pay(const Json& event);
  void drink_sick_potion(const Json& potion);
};
std::shared_ptr<Door> new_door(const DoorRow& row, float x, float y, Node* group);
// Whether the pet with `disease` (a disease record or null) may enter the
// door that treats `ordination_index` without a potion.
bool enters_without_potion(const Json& disease, std::optional<int> ordination_index);

// --- clock, chairs, bulletin board -----------------------------------------------------------

// The hands' angles in degrees at a time of day: {hour hand, minute hand}.
std::pair<float, float> hand_angles(int hour, int minute);

class Clock : public Prop {
 public:
  NodePtr hour, minute;
  void set_time();
  void start(bool on);
  bool touch(const TouchEvent& e);
  bool spinning() const;
};
std::shared_ptr<Clock> new_clock(float x, float y, Node* group);

class Chairs : public Prop {};
std::shared_ptr<Chairs> new_chairs(float x, float y, Node* group);
// The seat a pet dx points from the chairs' centre sits on: its offset (−68, 0, 68).
float seat_offset(float dx);

class BulletinBoard : public Prop {
 public:
  // Busy marks live on the parts as `is_busy`: the board image and the pencil layer.
  bool busy(const char* part) const;
  void set_busy(const char* part, bool on);
  bool touch(const TouchEvent& e);
  void bounce_board();
  void bounce_pencil();
};
std::shared_ptr<BulletinBoard> new_bulletin_board(float x, float y, Node* group);

// --- token basket ---------------------------------------------------------------------------------

class Coin : public DisplayObject {
 public:
  std::string idx;
  int number = 0;
  std::optional<float> original_x, original_y;
  float offset_x = 0, offset_y = 0;
  std::uint64_t listener = 0;
};

class Basket : public DisplayObject {
 public:
  double price = 25;
  bool enabled = false, is_locked = false, is_hinting = false;
  std::shared_ptr<Coin> returning_coin;
  std::shared_ptr<int> interface_video_callback;
  platform::input::ListenerId video_listener = 0;
  std::array<std::pair<float, float>, 3> places{{{-3, -24}, {6, -31}, {-4, -40}}};

  std::shared_ptr<Coin> new_coin(int number);
  void spawn_coins(bool no_animation = false);
  int get_coins_count() const;
  void load_coins(int count);
  bool hint();
  void lock(bool flag);
  // `forced` replaces the ad layer's answer.
  void rewarded_video_event(const Json& event, std::optional<bool> forced = std::nullopt);
  void show_video_offer();
  void on_video_choice(const Json& event);
  bool touch(const TouchEvent& e);
  void pay_with_coins();
  std::shared_ptr<Coin> coin(int number) const;
  // Which lock icon shows: "video", "lock" or "price".
  std::string lock_icon() const;

  // A token's drag and where it ends.
  bool coin_touch(const std::shared_ptr<Coin>& coin, const TouchEvent& e);
  void into_slot(const std::shared_ptr<Coin>& coin);
  void back_to_basket(const std::shared_ptr<Coin>& coin);
  bool constructing = true;
};

class CoinsDesk : public Prop {
 public:
  std::shared_ptr<Basket> basket;
  void enable(bool on) override;
};
std::shared_ptr<CoinsDesk> new_coins_desk(float x, float y, Node* group);

// --- vending machine --------------------------------------------------------------------------------

struct VendingFood {
  int id;
  Json rotate;  // "left", "right", true or false
  bool dont_rotate_on_pickup;
};
const std::vector<VendingFood>& vending_foods();
const VendingFood* vending_food(int id);
// The slot food's landing angle (−90, 0 or 90) for its rotate rule and slot x.
int landing_angle(const Json& rotate, float slot_x);
// The lowest and highest landing x of a food w × h (image size) at angle a.
std::pair<float, float> landing_range(float w, float h, int angle);
// The fall time from a slot row.
double fall_time(float slot_y);
// The nine slots' points, top left to bottom right.
const std::array<std::pair<float, float>, 9>& vending_slots();
// The saved tray list as the machine may take it: records {id, x, y, r} with
// ids 82–97, numbers for x and y and r one of −90, 0 and 90; the others are
// dropped, each named in a debug line.
Json valid_vending_items(const Json& stored);
// A stored whole number 0..3 (true reads as 1); anything else is `fallback`, with a debug line.
int stored_count(const Json& stored, const char* key, int fallback = 0);

class VendingCopy : public DisplayObject {
 public:
  std::string idx;
  int food_id = 0;
  float w = 40, h = 60;
  Json saved_array;  // its record in the room's list
  bool dont_rotate_on_pickup = false, touchable = false, landed = false;
  std::optional<float> original_x, original_y, original_r, original_scale;
  float offset_x = 0, offset_y = 0, last_event_x = 0, last_event_y = 0;
  std::uint64_t listener = 0;
  platform::input::ListenerId frame_listener = 0;
};

class VendingMachine : public Prop {
 public:
  int can_buy = 0;
  int food_cnt = 0;
  int credits_coming = 0;  // tokens let go over the slot whose credit is not yet given
  std::array<int, 9> slot_ids{};
  void set_can_buy(bool flag);
  void set_light_num();
  void turn_light(bool on);
  std::shared_ptr<VendingCopy> add_item(const Json& record);
  void load_saved(const Json& records);
  bool slot_touch(int slot, const TouchEvent& e);
  bool copy_touch(const std::shared_ptr<VendingCopy>& copy, const TouchEvent& e);
  // Buys the food of a slot (1..9) when a credit is left; false otherwise.
  bool buy(int slot);
  // A pet standing before the tray walks to the nearer side of it, so the
  // food it is bought can be seen and taken.
  void step_aside_from_tray();
  void eat(const std::shared_ptr<VendingCopy>& copy);
  void fly_back(const std::shared_ptr<VendingCopy>& copy);
};
std::shared_ptr<VendingMachine> new_vending_machine(float x, float y, Node* group);

// --- the room ----------------------------------------------------------------------------------

struct ExtraCharacterParams {
  std::string name;
  bool cant_walk = false, no_autoplay = false, force_no_update = false, skip_off_screen_check = false;
  std::string layer;
  float scale = 1, x = 0, y = 0;
  // No caller gives another sound event id: the character's own is kept.
  std::optional<int> events_sound_channel;
  std::optional<double> events_sound_pitch, events_sound_volume;
  Json ringtone_id;
};

class ReceptionRoom : public home_lib_inventory::ExtendedRoom {
 public:
  // The tray's records, loaded once, then kept up to date by the machine.
  std::optional<Json> vending_machine_items;
  Json saved_pos_data;
  bool enabled = false, started = false;
  // Where `change_scene` leads (the last door's scene).
  std::string pending_scene;

  void build();
  void goto_scene(const std::string& scene_name);
  void check_cooked_potion();
  void load_save_vending_machine_items();
  void zoom_on_item(const std::string& name);
  void force_rewarded_video_event(bool available);
  bool character_touch(const Json& e);
  bool seat_pet(bool silent);
  void stand_pet();
  void restore_pet(bool added);
  void receptionist(const std::string& kind, std::function<void()> callback = {});
  CharacterPtr add_extra_character(const ExtraCharacterParams& params);
  void enable(bool on);
  void start(bool on);

  // Moves a piece dragged out of a prop (`owner`) into the layer "drag" at the
  // same screen place and registers it among the room's items under `idx`.
  void take_into_drag(const NodePtr& piece, const std::string& idx, DisplayObject& owner);

  // Carried props.
  void set_draggable(const PropPtr& prop, bool flag, const std::string& drag_layer = "");
  bool drag_touch(const PropPtr& prop, const TouchEvent& e);
  static void add_drag_behaviour(Prop& prop);

  void super_on_destroy() override;
  std::shared_ptr<ReceptionRoom> self();

 private:
  platform::input::ListenerId curve_listener_ = 0;
  bool seat_focus_ = false;
  Json seat_touch_start_;
  // The door whose doorway a touch on the standing pet began over, and where.
  std::weak_ptr<Door> door_tap_;
  Json door_tap_start_;
  // The door whose doorway holds the screen point, or null.
  std::shared_ptr<Door> doorway_at(float x, float y) const;
};
using ReceptionRoomPtr = std::shared_ptr<ReceptionRoom>;

// Builds the hall (its layers, props, table and receptionist), enabled.
ReceptionRoomPtr new_reception_room();

// The hall the scene holds while it lives (null while the hall builds).
ReceptionRoomPtr current_room();
void set_current_room(ReceptionRoomPtr room);

// The return place by the previous scene: {camera x, pet x, turned}.
struct ReturnPosition {
  float camera_x, pet_x;
  bool turned;
};
ReturnPosition return_position(const std::string& previous_scene);

// The pet seated on the chairs, or null.
CharacterPtr pet_of(const ReceptionRoom& room);

// The hall and the potion-brewing scene it leads to.
void register_scenes();

}  // namespace hospital_reception
