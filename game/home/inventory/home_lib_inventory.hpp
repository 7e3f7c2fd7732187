#pragma once
// The room framework: the room object every room-like scene is built on
// (saved furniture choice, common start-up and clean-up, dirt, trash, the
// pet's place), its wide scrolling variant with the camera, the objects
// that fill the room's editable slots (floors, walls, tiles, furniture,
// windows, paintings, the pet's photo), trash pieces and the bin, and the
// room particle presets.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/launch_links.hpp"
#include "game/display/lib_object.hpp"
#include "game/kit/kit.hpp"

namespace lib_character {
class Character;
}
namespace platform::physics {
class Body;
class Joint;
}

namespace home_lib_inventory {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;

// The catalog table (the same table as home_lib_inventory_def::table()).
const Json& inventory_items();

// "HOME_LIB_INVENTORY (<seconds>): <message>", while the setting `debug` was
// on when the module was first used.
void debug(const std::string& message);

// The visible screen in content points and a room's floor limits: 60 points
// in from each edge, past the safe inset. Before it is measured: the content
// area of 480 x 320.
struct RoomScreen : kit::Screen {
  float floor_left = 60, floor_right = 420;
  RoomScreen() {
    right = width = 480;
    bottom = height = 320;
    cx = 240;
    cy = 160;
  }
};
RoomScreen screen_measures();

// The picture of a `furniture_image` record; null (and a debug line) for a
// record without an image. Goes on top of `group` when one is given.
NodePtr new_def_image(const Json& record, Node* group = nullptr);

using TouchCallback = std::function<void(const TouchEvent&)>;

// --- slot objects -------------------------------------------------------------

// What every object filling an editable room slot offers.
class FurnitureObject : public DisplayObject {
 public:
  std::string def_name;       // the catalog; "" for an object that cannot be edited
  Json def = Json::array();   // its variants, ids from 1
  Json id;                    // the variant shown (furniture objects)
  Json selected_id;           // written by edit mode
  bool enabled = false;
  // The variant for `id`: a stored id without a variant falls back to
  // variant 1 (with a debug line); null when the catalog has no variant at all.
  const Json* variant_for(const Json& id, const char* what);
  virtual void set(const Json& id) = 0;
  virtual void enable(bool on) { enabled = on; }
  virtual bool touch(const TouchEvent& event) { return false; }
  // Told by edit mode after it changed the variant (also when it reverts one).
  virtual void variant_changed(const Json& old_id, const Json& new_id) {}
  // Registers touch() as this node's listener (weakly held).
  void listen_touch(const NodePtr& node);
  NodePtr item_of(const std::string& key) const;
};

struct FloorParams {
  std::string kind;  // "bathroom", "kitchen", "livingroom", "bedroom", "art_room", "spa_reception"
  Json id = 1;
  std::optional<float> width, height;
  std::function<void(const TouchEvent&)> callback;
};

// Floors and walls: a picture over the room's width that hands taps to its owner.
class Surface : public FurnitureObject {
 public:
  FloorParams options;
  float w = 0, h = 0;
  bool touch(const TouchEvent& event) override;
};
class Floor : public Surface {
 public:
  void set(const Json& id) override;
};
std::shared_ptr<Floor> new_floor(FloorParams params);

class Wall : public Surface {
 public:
  void set(const Json& id) override;
};
std::shared_ptr<Wall> new_wall(FloorParams params);

class KitchenTiles : public FurnitureObject {
 public:
  void set(const Json& id) override;
};
std::shared_ptr<KitchenTiles> new_kitchen_tiles(const Json& id);

// A door or a drawer of a piece of furniture.
class FurniturePart : public DisplayObject {
 public:
  Json data;  // its door_def or drawer_def
  bool opened = false, is_drawer = false;
  std::string sound_open, sound_close;
  void open(bool on, bool silent = false);
};

struct FurnitureParams {
  std::string def_name;
  Json def;  // a list handed in directly; wins over def_name
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  bool no_inside = false;
  std::string sound_open = "closet_open", sound_close = "closet_close";
  std::function<void(const NodePtr& target, const Json& cb_params)> callback;
  TouchCallback began_callback, ended_callback;
};

class Furniture : public FurnitureObject {
 public:
  FurnitureParams options;
  bool opened = false;
  // Hooks of objects built on it.
  std::function<void()> on_set;
  std::function<bool(bool opened)> on_before_open;
  std::function<void(bool opened, const NodePtr& part)> on_open;
  std::function<void(bool on)> on_enable;

  void set(const Json& id) override;
  void enable(bool on) override;
  bool touch(const TouchEvent& event) override;
  bool check_opened() const;
  void open(bool open, const NodePtr& part = nullptr);
  const Json& variant() const { return variant_; }

 private:
  Json variant_ = Json::object();
  std::vector<std::string> drawers_;
  std::weak_ptr<Node> focused_;
};
std::shared_ptr<Furniture> new_furniture(FurnitureParams params);
// Builds a furniture object made by the caller (objects built on furniture).
void init_furniture(Furniture& furniture, FurnitureParams params);

// The oven: catalog "kitchen_oven", its door refusing to move while it bakes
// (fields `is_cooking`, `food_id`, `baked`); its door sounds are the
// parameters' (the kitchen gives "owen_open" and "owen_close").
constexpr double kOvenBakeMs = 2699.999756;
class KitchenOven : public Furniture {
 public:
  // The owner's drag handler, put on each food that goes in.
  std::function<bool(const TouchEvent& event)> move_food;
};
std::shared_ptr<KitchenOven> new_kitchen_oven(FurnitureParams params);
// Puts food `food_id` (0 the bread of the cooking road) behind the door,
// replacing any; a negative id empties the oven. `definition` (a cooked
// food) wins over the food table.
void oven_add_food(Furniture& oven, int food_id, bool cooked, const Json& definition = nullptr);
void oven_cook(Furniture& oven, bool on);
// Lays a food into a furniture's middle layer: over its inside picture,
// under everything else there.
void put_food_inside(Furniture& holder, const NodePtr& food);
// Steam over the oven's food ("KIT_E_SMOKE").
void oven_smoke(Furniture& oven, bool on);

struct WindowParams {
  std::string kind = "room";
  Json id = 1;
  std::optional<float> x, y, cover_y;
  Node* group = nullptr;
  std::function<void()> moved_callback;
  std::function<void(float y)> ended_callback;
};

class Window : public FurnitureObject {
 public:
  WindowParams options;
  std::string kind;
  float cover_pos = 0;  // the blind's bottom edge from the centre: 54 closed, -54 open
  void set(const Json& id) override;
  bool touch(const TouchEvent& event) override;
  void set_view(const Json& id);
  void set_art_room_view(const Json& id, bool mirrored);
  void set_weather(bool no_snow = false);
  void set_particles_mask();
  void set_cover(float y, bool relative = false);
  float get_light() const;

 private:
  bool focused_ = false, masked_ = false;
  float touch_y_ = 0, sound_pos_ = 0;
};
std::shared_ptr<Window> new_window(WindowParams params);

// The rain a window shows for a town rain of `max_particles` over a
// `variance_x`-wide source: at least 10, and the file's count when the width
// is missing or not above 0.
int window_rain_count(const Json& definition);

struct PaintingParams {
  std::string def_name = "painting";
  std::string kind;
  Json id = 1;
  std::optional<float> x;
  float y = 0;  // the picture's centre
  Node* group = nullptr;
  std::function<void(float rotation)> callback;
};

class Painting : public FurnitureObject {
 public:
  PaintingParams options;
  bool is_selfie = false;
  void set(const Json& id) override;
  bool touch(const TouchEvent& event) override;

 private:
  bool focused_ = false, sounded_ = false;
  float angle_ = 0;
};
std::shared_ptr<Painting> new_painting(PaintingParams params);

// --- the pet's photo ------------------------------------------------------------

// The record of a pet's pose and tints; null without a pet or skeleton.
Json new_selfie_data(const lib_character::Character* character);
// The pet redrawn from a record; null without one. Entries whose image path
// would leave the pet's folder or whose numbers are not numbers are skipped.
NodePtr new_character_selfie(const Json& record, float scale = 1);

struct SelfieOptions {
  std::string filename = "selfie.json";
  bool take_new = false;
  const lib_character::Character* character = nullptr;
};
class SelfiePhoto : public DisplayObject {
 public:
  bool is_selfie = true;
  void load_selfie(const SelfieOptions& options = {});
};
std::shared_ptr<SelfiePhoto> new_selfie_photo();

// --- dirt and trash pieces ---------------------------------------------------------

struct SpiderwebParams {
  std::string pos;  // "left_1" .. "left_4", "right_1" .. "right_4"
  std::optional<float> alpha, scale, x, y;
  Node* group = nullptr;
};
class Spiderweb : public DisplayObject {
 public:
  int id = 0;  // the web picture; 0 for a position outside the table
  Json data;   // its catalog entry
};
std::shared_ptr<Spiderweb> new_spiderweb(const SpiderwebParams& params);

struct TrashParams {
  Json id;  // index in the catalog list `trash`; null: a random one
  float x = 0, y = 0, r = 0, xs = 1;
  std::optional<float> limit_x_min, limit_x_max, floor_y;
  Node* group = nullptr;
  TouchCallback began_callback, moved_callback, ended_callback;
};
class Trash : public DisplayObject {
 public:
  int id = 1;
  float x_min = 0, x_max = 0, floor_y = 0;
  bool enabled = true;
  TrashParams options;
  void enable(bool on) { enabled = on; }
  bool touch(const TouchEvent& e);

 private:
  bool focused_ = false;
  float dx_ = 0, dy_ = 0;
};
std::shared_ptr<Trash> new_trash(TrashParams params);

struct BinParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  bool hideable = false, fish = false, banana = false;
};
class KitchenBin : public DisplayObject {
 public:
  bool hideable = false, is_shown = true;
  float shown_y = 0, hidden_y = 0;
  NodePtr trash;  // the pieces falling in, between the back and the front
  void show(bool flag, bool instant = false);
  void add_trash(bool fish, bool banana);
};
std::shared_ptr<KitchenBin> new_kitchen_bin(const BinParams& params);

// The wall light switch; the room's callback receives `silent`.
struct LightSwitchParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(bool silent)> callback;
};
class LightSwitch : public DisplayObject {
 public:
  std::optional<bool> switched_on;
  bool enabled = true;
  std::function<void(bool silent)> callback;
  void switch_on(bool on, bool silent = false);
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<LightSwitch> new_light_switch(LightSwitchParams params);

// --- the rat --------------------------------------------------------------------

struct RatParams {
  float x = 0, y = 0;  // y is also its running line
  Node* group = nullptr;
  double speed = 150, max_speed = 1000;
  bool run_out = false;
  int direction = 0;  // 1 right, -1 left, 0: chosen at the first run
  std::optional<float> room_width;
  std::function<void(float x, double speed, int direction)> stop_callback;
  std::function<bool()> pickup_callback;  // whether the rat runs the physics world
  std::function<void()> drop_callback, hit_callback;
};

class Rat : public DisplayObject {
 public:
  std::string mode = "running";  // "running", "dizzy", "dropping"
  int hit_cnt = 0;
  double speed = 150, max_speed = 1000;
  bool run_out = false, enabled = true;
  int direction = 0;
  float line_y = 0;
  RatParams options;
  std::shared_ptr<DisplayObject> spine;  // the figure; null when its skeleton cannot be read

  // The limits it turns inside.
  std::pair<float, float> limits() const;
  float get_target_x(bool nearest);
  void run(bool nearest = false);
  void hit();
  void drop();
  void wake_and_run(bool nearest = false);
  void set_animation(const std::string& kind);
  void start(bool on);
  void enable(bool on) { enabled = on; }
  bool touch(const TouchEvent& e);
  bool carried() const { return carried_; }

 private:
  friend std::shared_ptr<Rat> new_rat(RatParams params);
  void arrived();
  void carry_to(float cx, float cy);
  void let_go();
  bool carried_ = false, started_physics_ = false;
  std::uint64_t world_generation_ = 0;
  std::shared_ptr<platform::physics::Body> body_;  // while carried
  std::shared_ptr<platform::physics::Joint> joint_;
};
std::shared_ptr<Rat> new_rat(RatParams params);

// --- friend visits and hidden prizes -----------------------------------------------

// A hiding spot: the room, the object's key in the room's items, and the
// part that hides the prize ("" for the whole object).
struct PrizeSpot {
  const char* room;
  const char* object;
  const char* part;
};
const std::vector<PrizeSpot>& prize_spots_def();
// A generated friend's home {rooms, character, game, stats}; with `my_home`
// only {game = {prize_locations, found_prizes}} with one spot.
Json new_friend_data(bool my_home = false);
// A food that may come out of a spot.
bool prize_allowed(const Json& food_definition);
// {image, width, height, scale, item_id, kind} of a food id; null outside the catalog.
Json prize_picture(const Json& food_id);

// --- the wheel toy --------------------------------------------------------------

struct WofToyParams {
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void()> callback;  // a tap; without it the toy takes no touches
};
class WofToy : public FurnitureObject {
 public:
  WofToyParams options;
  bool broken = false;
  void set(const Json&) override {}
  bool touch(const TouchEvent& e) override;
  // Two turns from the current angle in 1500 ms, then on_done (at once when not flag).
  void spin(bool flag, std::function<void()> on_done = {});
  // Stops taking touches and falls apart in 1000 ms, then on_done.
  void break_apart(std::function<void()> on_done = {});
};
std::shared_ptr<WofToy> new_wof_toy(WofToyParams params);

// --- the gift box -----------------------------------------------------------------

// The per-day record of "gift_box_data.json": day key (local midnight, as
// text) -> {rv_shows, free_collected}.
struct GiftBoxData {
  Json data = Json::object();
  bool loaded = false;
  Json& load_data();
  void save_data();
  void reset_data();
  std::string get_today_idx(std::optional<long long> time = std::nullopt) const;
  Json get_today_data(const std::string& key, const Json& fallback = nullptr);
  void set_today_data(const std::string& key, const Json& value);
  void inc_video_shows();
  // Another video gift is allowed today (gift_box_params.rewarded_limit; 0 or less: no limit).
  bool check_max_shows();
  bool can_show_free_gift();
};
GiftBoxData new_gift_box_data();
void reset_gift_box_for_tests();

struct GiftBoxParams {
  float x = 400, y = 280;
  Node* group = nullptr;
};
class GiftBox : public DisplayObject {
 public:
  GiftBoxParams options;
  GiftBoxData record;
  bool free_gift_mode = false, is_opened = false, is_collectable = false, can_reload = false, hopping = false;
  std::string reward_type = "non";  // "non", "error", "give_reward"
  std::string emitter_id, emitter_name;
  int diamonds_owed = 0;  // given but not yet arrived in the purse

  void create();
  void check_free_gift_mode();
  int get_reward_amount() const;
  // "open", "reset", "reload", "reward_error", "give_reward"; false for a destroyed box or another state.
  Json set_box_state(const std::string& state);
  void hint(bool on, std::optional<double> delay = std::nullopt);
  void spawn_diamond_particle(bool on);
  void diamond_glow_animation(bool on);
  void glow_leg(double to);
  static void dialog_callback(const std::weak_ptr<GiftBox>& box, const Json& result);
  bool touch(const TouchEvent& e);
  void rewarded_video_event(const Json& event);
  void start(bool on);
  // An item by key, else a group by key.
  NodePtr part(const std::string& key) const;
  NodePtr group_of(const std::string& key) const;

 private:
  bool free_look() const;
  void stop_animations();
  void show_empty();
  void give_reward();
  void tween_diamond_up();
  void tween_lid_down();
  void play_hint();
  void destroy_box();
  NodePtr layer_of(const std::string& key) const;
  platform::input::ListenerId listener_ = 0;
};
std::shared_ptr<GiftBox> new_gift_box(const GiftBoxParams& params);

// --- foods and the feeding table ---------------------------------------------------

// The definition of a food id (its place in items_def_food, from 1); null
// when there is none.
const Json& food_def(int food_id);
// The picture of a food (its `img`) in `folder` ("images/shop/food/" for
// foods); a definition without one shows "missing", with a debug line.
std::string food_image(const Json& definition, const std::string& folder = "images/shop/food/");
// The effects a meal applies: the definition's, with {"wc", 1} added when it lists no wc.
Json meal_effects(const Json& definition);

struct FoodObjectParams {
  std::string mode;  // "table" or "shop"
  float x = 0, y = 0;
  Node* group = nullptr;
};
// A food composed from its `object_def`; the "birthday_cake" additions make
// the cake hop now and then on the feeding table.
class FoodObject : public DisplayObject {
 public:
  std::string mode;
  bool cake = false, is_started = false;
  void jump(bool on);
  void cake_particles(const std::string& mode = "");
  void start(bool on);
  void on_touch(const TouchEvent& event);
};
std::shared_ptr<FoodObject> new_food_object(const Json& definition, const FoodObjectParams& params);
lib_object::ObjectPtr new_food_glow(const Json& def, Node* group);
// Two light layers turning against each other over a food just won.
struct UnlockShineParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  float scale_shine = 1, scale_ring = 1;
};
class UnlockShine : public DisplayObject {
 public:
  void start(bool on);
  void spin(bool on, const std::string& name, int direction);
  void fade_out(std::function<void()> callback, double delay);
};
std::shared_ptr<UnlockShine> new_unlock_shine(UnlockShineParams params);

class Room;

struct KitchenTableParams {
  std::string kind = "kitchen";  // "kitchen", "bathroom", "hospital"
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void(int food_id)> eat_callback, oven_callback;
  NodePtr oven_ref;  // the kitchen's oven (a Furniture)
  std::function<void(const Json& ids)> edit_callback;
  bool force_disable_rv_item = false;  // no video food box (the player's first kitchen visit)
};
class KitchenTable : public FurnitureObject {
 public:
  KitchenTableParams options;
  std::string kind = "kitchen";
  bool shown = false;
  Json food_table = Json::array();  // carousel: {index, count, sort_index}
  std::weak_ptr<lib_character::Character> char_obj;
  // The room the table stands in where its pet waits on a sofa (the
  // hospital reception's); its `put_on_sofa` seats the pet again.
  std::weak_ptr<Room> game;
  int start = 1;
  int last_ids[3] = {-1, -1, -1};
  float spacing = 85, shift = 0, item_scale = 1;
  platform::display::Vec2 mouth{15, -35};
  std::optional<platform::display::Vec2> oven_point;
  NodePtr main, effects;

  void set(const Json& variant) override;
  void variant_changed(const Json& old_id, const Json& new_id) override {
    if (options.edit_callback) options.edit_callback({{"old_id", old_id}, {"new_id", new_id}});
  }
  void show(bool shown, std::function<void()> callback = {}, bool instant = false);
  void init_food_items();
  void show_food_items();
  void set_food_item(int slot, int position, bool bounce = false, bool shine = false);
  void hide_food_items();
  // The reward shine over a slot (`shine`); with auto_stop it fades after 1.5 s.
  void start_shine(bool on, float x = 0, float y = 0, Node* group = nullptr, bool auto_stop = false);
  // Brings `food_id` into view and lays its picture at (x, y) of the table,
  // ready to fly in when the room calls its `animate_cooked_potion`.
  void scroll_to_food_item(int food_id, float x, float y, class Room& room);
  void show_food_glow(int slot, bool on);
  void turn(int direction);  // -1 left arrow, 1 right arrow
  // The slot item's bounce: up, down and back to the kind's item scale.
  void bounce_item(int slot, const NodePtr& item);
  void take_unit(int slot);
  bool item_touch(const NodePtr& item, const TouchEvent& event);
  void handle_item_touch(const NodePtr& item, const TouchEvent& event);
  bool pet_at_table() const;
  float slot_x(int slot) const;
  // Gives up a touch focus a dragged item holds.
  void release_focus();

  // The rewarded-video food box (rv_food_box.cpp). `start_rv` watches for a
  // ready video (the carousel's own `start` is the first list position).
  bool allow_rv_item = false, show_rv_reward_shine = false, rv_suppressed = false;
  Json rewarded_item_id;
  void decide_rv_item();
  void start_rv(bool on);
  void suppress_rv_event(bool on);
  void rewarded_video_event(const Json& event);
  void add_rv_item();
  void enable_rv_item();
  Json select_reward();
  void give_reward(int slot, int position);
  NodePtr new_rv_item(int slot, int position);

 private:
  bool fits(const Json& definition) const;
  void clear_slot(int slot);
  std::shared_ptr<lib_character::Character> pet() const;
  platform::display::Vec2 mouth_point();
  // Flies a slot item as the transition "food_move", which holds off new touches.
  void fly(const NodePtr& item, double time, const char* easing, std::vector<std::pair<std::string, double>> props,
           std::function<void(KitchenTable&, const NodePtr&)> arrived);
  void fly_back(const NodePtr& item, bool idle);
  void meal(const NodePtr& item);
  void finish_meal(const NodePtr& item);
  void into_oven(const NodePtr& item);
  // On the hospital table a pet waiting on the sofa is seated again where it
  // would otherwise go idle; false when no room did so.
  bool reseat_on_sofa();
  std::weak_ptr<Node> held_;
  std::int64_t held_id_ = 0;
  platform::input::ListenerId rv_listener_ = 0;
  NodePtr rv_aside_;  // the video box between two layouts
};
std::shared_ptr<KitchenTable> new_kitchen_table(KitchenTableParams params);

// --- the room object --------------------------------------------------------------

class Room;
using RoomPtr = std::shared_ptr<Room>;

// A room's saved furniture choice (slot -> variant id), the friend's during a
// visit; and one slot of it, 1 when nothing is stored.
Json saved_room_data(const std::string& room_name, bool friend_mode);
Json saved_slot_id(const std::string& room_name, const std::string& slot, bool friend_mode);

struct RoomParams {
  std::string room_name;  // required
  // The looping ambience's sound id; "": "amb_" + room_name.
  std::string ambience;
  bool no_dirt = false, no_rat = false;
  // The wide variant.
  std::optional<float> width, char_min_x, char_max_x;
};

class Room : public DisplayObject {
 public:
  std::string room_name;
  RoomParams options;
  bool friend_mode = false;
  std::optional<int> ambient_channel;
  Json gift_box_params = Json::object();  // {x, y, group (a layer name)}
  Json def_character_y;                   // [{x_start, x_end, y_offset, change_dist}]
  std::optional<float> room_width;
  int trash_cnt = 0;
  float trash_min_y = 290, trash_max_y = 295;
  int found_prizes_cnt = 0;
  RoomScreen scr;

  // Set by the scene.
  std::function<void()> create;
  std::function<void(const Json& opts)> reset_character;
  std::function<void(const Json& flags)> on_set_dirty;
  std::function<void(bool added)> on_add_scene_char_hook;  // replaces on_add_scene_char when set
  std::function<void()> on_destroy_scene;                  // the scene's own clean-up

  // The room's furniture choice: slot -> variant id (live at home).
  Json room_data() const;
  // The slot's stored variant, 1 when nothing is stored.
  Json slot_id(const std::string& slot) const;
  // The pet while it is shown.
  std::shared_ptr<lib_character::Character> pet() const;
  NodePtr layer(const std::string& key) const;
  NodePtr item(const std::string& key) const;

  void on_create();
  void on_add_scene_char(bool added);
  void set_cat_for_eating(bool on, bool keep_x = false, bool keep_flip = false);
  std::optional<float> calc_character_y(std::optional<float> x = std::nullopt, bool no_set = false);
  // False when no box may come here; true otherwise.
  bool check_gift_box(const Json& params);
  virtual void super_on_destroy();

  // Dirt.
  void set_dirty(std::optional<int> level);
  void load_dirt(const Json& record);
  void set_dirty_floor(std::optional<float> alpha = std::nullopt);
  void show_dirt(bool visible);
  void remove_dust();

  // Trash.
  std::optional<std::string> add_trash(int count = 1, const Json& opts = Json::object());
  void load_trash();
  Json order_trash(const Json& record, bool reorder = false);

  // Friend visits and hidden prizes.
  void hide_item();
  // Throws a prize (or, with `is_trash`, a piece of trash) out of the nosed object.
  void friend_give_prize(const Json& nosing_event);
  void friend_load_found_prizes();
  void friend_walk_in();
  // The nosing listener: {target (a part name, or {name, nosing_blocked}), item (the object's idx), spawn_offset_x/y}.
  bool on_nosing(const Json& event);
  void pick_up_prize(const NodePtr& prize);

  // Furniture edit mode: one stick per slot of `positions`
  // {slot: {x, y, fixed, r, offset_x}} that has an object in items.
  void edit(bool on, const Json& positions);
  // A stick's step: 0 when it opens, -1 or +1 from its arrows.
  void edit_step(const std::string& slot, const Json& new_ids, int step);
  // The price button's answer: true saves the shown variant, false reverts it.
  void room_callback(bool success);
  std::function<void()> select_bed_action;  // the bedroom's reaction in bed
  // Put by the feeding table's scroll_to_food_item: flies the arrived potion
  // into its slot once the scene shows.
  std::function<void()> animate_cooked_potion;
  // Seats the pet on the nearest waiting sofa (silent: without speech); false
  // without a pet. Rooms with sofas for a feeding table's pet fill it.
  std::function<bool(bool silent)> put_on_sofa;
  std::function<void(bool spun)> on_exit_wof;  // the living room's reaction to the wheel closing
  std::string pending_slot;                 // the slot being edited, and its variant then
  Json pending_start;
  Json price_params;  // what the price button was last given

  // The rat: {spawn_x, speed, run_out, direction}, each optional.
  void rat_run(const Json& opts = Json::object());
  void eyes_follow_rat(bool on);
  std::shared_ptr<Rat> rat() const;

  // The seam the launch links reach.
  launch_links::GameHandle& handle();

  // The camera of wide rooms (nothing in a room one screen wide).
  virtual bool is_extended() const { return false; }
  virtual void position_camera(std::optional<float> x) {}
  virtual void start_camera(bool on, bool touchable = false) {}
  virtual std::optional<std::pair<float, float>> camera_range() const { return std::nullopt; }

  // The dirt level for a time away (0 none, 1, 2).
  static int dirt_level(long long elapsed_seconds);

 protected:
  friend void init_room(Room& room, const RoomParams& params);
  platform::input::ListenerId nosing_ = 0, stop_runtime_ = 0, spit_out_ = 0;
  std::unique_ptr<launch_links::GameHandle> handle_;
  // Dirt and trash internals.
  bool clean_touch(const TouchEvent& e, const std::string& key);
  void dust_puff(float x, float y, const std::string& dirt_type);
  void trash_callbacks(const NodePtr& piece);
  void put_down(const NodePtr& piece);
  void spit_out_trash();
  void trash_began(const NodePtr& piece, const TouchEvent& e);
  void trash_moved(const NodePtr& piece, const TouchEvent& e);
  void trash_ended(const NodePtr& piece, const TouchEvent& e);
  void trash_fall(const NodePtr& piece);
  void trash_to_bin(const NodePtr& piece);
  void listen_prize(const NodePtr& prize);
  void revert_pending();
  // The rat step of the start-up: a rat that just left follows, or one comes by chance.
  void rat_step();
  std::string dirt_key() const { return "dirt_" + room_name; }
  std::string trash_key() const { return room_name + "_trash"; }
};

RoomPtr new_room(const RoomParams& params);
// The pet's pick-up callback of a room scene: carried ("air"), the pet passes
// over everything in the room but its bubbles (layer "table"); set down, it
// goes back to "character".
std::function<Json()> carry_pet_over_room(std::weak_ptr<Room> room);

// A room wider than the screen, moved by a camera that follows the pet,
// glides to centre it, scrolls while the pet is carried near an edge, and
// lets the player drag the room where touch panning is on.
class ExtendedRoom : public Room {
 public:
  float cam_min = 0, cam_max = 0;
  float follow_left = 160, follow_right = 320, carry_left = 100, carry_right = 380;
  float pet_min = 0, pet_max = 0;
  bool is_extended() const override { return true; }
  void position_camera(std::optional<float> x) override;
  void start_camera(bool on, bool touchable = false) override;
  std::optional<std::pair<float, float>> camera_range() const override { return std::make_pair(cam_min, cam_max); }
  // One camera step.
  void enterFrame();
  bool touch(const TouchEvent& event);
  void on_scene_show();
  void on_scene_hide(const std::string& phase);
  void super_on_destroy() override;

 private:
  platform::input::ListenerId frame_ = 0;
  std::uint64_t touch_ = 0;
  bool dragging_ = false;
  float drag_offset_ = 0;
};
using ExtendedRoomPtr = std::shared_ptr<ExtendedRoom>;
ExtendedRoomPtr new_extended_room(const RoomParams& params);
// Fills a new wide room (a specialised hall builds its own object on it).
void init_extended_room(ExtendedRoom& room, const RoomParams& params);

// Fills a new room object (new_room and new_extended_room).
void init_room(Room& room, const RoomParams& params);

// Module fields that outlive rooms (the rat's).
struct ModuleState {
  Json rat_data;
  Json rat_spawn_offset;
};
ModuleState& module_state();

// Forgets cached settings (tests).
void reset_for_tests();

}  // namespace home_lib_inventory
