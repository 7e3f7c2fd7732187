#pragma once
// The hairdresser salon: one wide room with four stations (washing chair,
// hairstyle chair, makeup chair, fur colour machine), the props the player
// carries to the pet (towel, broom, shampoos, hair tools, perfume, sprays,
// blush brush, tissues), the closets and the look choices, which are written
// into the pet's character data at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/kit/kit.hpp"

namespace lib_character {
class Character;
}
namespace home_lib_inventory {
class ExtendedRoom;
}
namespace platform::particles {
struct Particle;
}

namespace scene_hairdresser {

using Json = nlohmann::json;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;
using PetPtr = std::shared_ptr<lib_character::Character>;

// --- module values and shared helpers ----------------------------------------

inline constexpr const char* kImages = "images/hairdresser/";
inline constexpr float kWallTile = 332;
inline constexpr int kWallTiles = 7;
inline constexpr float kRoomWidth = kWallTile * kWallTiles - 120;  // 2204
// Half the width of the floor before the fur machine's cabin that walks the pet in.
inline constexpr float kFurMachineFront = 65;
inline constexpr int kFxId = 1014;  // the foam's bubbles and the dryer's wind field

// "SCENE_HAIRDRESSER (<seconds>): <message>" while the setting `debug` is on.
void debug(const std::string& message);
std::string image(const std::string& name);  // kImages + name
// The constant `default_hair_color_id`, else 1.
int default_hair_color_id();
// The hair ids that take elastics: `hair_ids` of the first elastics record.
Json elastic_hair_ids();
bool takes_elastics(const Json& hair);
// Put aside while the pet wears hair without elastics; never saved.
Json& remembered_elastics();
// The closets' catalogue by category; the sprays are built once from the
// hair colours enabled when it is first asked for.
const Json& closet_items_def();
// Rebuilds the catalogue from the present colour table (tests).
void reset_catalogue();
bool is_toggle_category(const std::string& category);
// Writes one look choice: the value written, or nothing when nothing changed.
std::optional<Json> apply_selection(const std::string& category, const Json& value);
void apply_hair_rules(const std::string& category, const Json& value);
// Debug lines for saved look values the salon cannot show as they are.
void check_saved_look();
// Raises "stats_update" with the action, filtered by the pet's salon state
// and renamed on the floor. False when the state refused it.
bool send_salon_action(const std::string& action, const std::vector<std::string>& allowed_states = {},
                       const Json& extra = Json::object());
void reset_pet_eyes();
// "post_install_event" {kind "user_interacted", id "hairsalon"}.
void post_install_event();
// Tints one new particle with the part "image" of a hair colour (the
// particle presets' tint_hair); an id without a colour leaves it.
std::function<void(platform::particles::Particle&, const std::string& part, int color_id)> particle_hair_tint();
// The hue offset of the fur machine's bar for a fur colour, in turns.
double hue_offset_by_fur(const Json& fur_color);
// Spray hue for a slider fraction: fraction + offset brought into 0..1.
double spray_hue(double fraction, double offset);

// --- prop behaviours -----------------------------------------------------------

class Prop;
using PropPtr = std::shared_ptr<Prop>;

struct PropCallbacks {
  std::function<void(Prop&, const Json& info)> on_grab, on_park;
  std::function<void(Prop&, const TouchEvent&)> on_tool_touch, on_drag;
  std::function<void(Prop&, bool refused)> on_tool_in_range;
};

struct BounceOptions {
  std::string sound;
  double speed = 1;
  std::string image = "image", shadow = "shadow";
  std::function<void()> jump_callback;
};

// Every salon object: a display object with an enabled switch, and the
// shared behaviours of the props (drag, bounce, selected look).
class Prop : public lib_object::DisplayObject {
 public:
  bool enabled = false;
  std::string kind, idx, category;
  Json item_id;
  PropCallbacks cb;

  // Drag (the room's drag listener writes these).
  bool is_draggable = false, isFocus = false, dragging = false, is_parking = false;
  std::string drag_layer;
  float offset_x = 0, offset_y = 0, last_x = 0, last_y = 0;
  std::optional<float> touch_x_offset, touch_y_offset;
  bool stop_touch_offset_x = false, stop_touch_offset_y = false;
  std::optional<float> park_x, park_y;
  std::weak_ptr<Node> park_group_handle;
  float grabbed_scale = 1.1f;
  std::string pickup_sound, drop_sound;
  // Asked first with every touch of a draggable prop; a value ends the handling.
  std::function<std::optional<bool>(const TouchEvent&)> on_before_drag;
  std::function<NodePtr()> get_particles_group;

  virtual void enable(bool on) { enabled = on; }
  virtual bool has_start() const { return false; }
  virtual void start(bool) {}
  virtual void on_grab(const Json&) {}
  virtual void on_park(const Json&) {}
  virtual void on_tool_touch(const TouchEvent&) {}
  // The drag behaviour's return home (the tissue has its own).
  virtual void park(std::function<void()> done);
  // A glide home that is cancelled ends `is_parking`.
  void cancel_transition(std::optional<std::string> name = std::nullopt) override;
  void on_drag(const TouchEvent& event);
  void grab(bool mode);

  // Bounce.
  bool is_bouncing = false;
  void bounce(const BounceOptions& options = {});

  // Selected look: item `item_idx` lifts and gets an outline, the shadow shrinks.
  struct Selected {
    std::string item_idx = "item", shadow_idx = "shadow";
    float s_scale = 0.75f;
    bool outline = true;
  } selected_params;
  std::optional<bool> is_selected;
  void set_selected(bool selected, bool instant = false);

  NodePtr item(const std::string& key) const;
  NodePtr layer(const std::string& key) const;
  NodePtr group(const std::string& key) const;
  // A picture under the salon folder into parent, registered under key.
  NodePtr add_picture(const std::string& key, const std::string& file, float w, float h, Node* parent,
                      float x = 0, float y = 0, float anchor_y = 0.5f);
  // An invisible touchable rect or circle (h < 0: circle of radius w).
  NodePtr add_area(const std::string& key, Node* parent, float x, float y, float w, float h = -1);
  void listen(const NodePtr& node);  // touch(event) hears that node
  virtual bool touch(const TouchEvent&) { return false; }

 private:
  std::optional<float> rest_y_, rest_item_y_, rest_shadow_y_, rest_shadow_alpha_;
};

// Named, cancelled on re-start: a transition of `target` on the object.
void tween(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& target, double ms,
           std::vector<std::pair<std::string, double>> props, const char* easing = "",
           std::function<void()> done = {}, double delay = 0, std::function<void()> started = {});
void after(lib_object::DisplayObject& owner, const std::string& name, double ms, std::function<void()> fn);
using kit::play;
void stop_channel(std::optional<int>& channel);

// --- the salon room ---------------------------------------------------------------

class ShampooFoam;
class WashingChair;

class SalonRoom : public std::enable_shared_from_this<SalonRoom> {
 public:
  std::shared_ptr<home_lib_inventory::ExtendedRoom> room;
  float c = 240;  // half the content width
  bool enabled = false;
  std::optional<int> ambient_channel;
  std::optional<std::pair<float, float>> character_return_coords;
  std::string character_return_state;

  void create();
  void ambirent_sound(bool on);
  void refresh_closets(bool instant);
  void zoom_on_item(const std::string& key);
  void hint(const std::string& target, const Json& options = Json::object());
  void enable(bool on);
  void start(bool on);
  void on_destroy();
  void destroy();

  // The pet in the salon.
  PetPtr pet() const;
  std::string get_character_state() const;
  void set_character_state(const std::string& state);
  bool put_character_on_item(const std::string& key, bool taking_off = false);
  void add_character_shampoo(bool on);
  void on_character_dropped();
  std::optional<bool> character_touch(const Json& touch);
  void reset_character();
  void on_add_scene_char(bool with_pet);
  // Where the arriving pet stops: the screen's middle, unless it would stand
  // over the tools table's tools; then just beside them.
  float walk_in_stop(float middle) const;
  Json pickup_callback();
  void floor_tap(const TouchEvent& e);
  void fur_spray(bool on);
  void hood_sequence(const Json& hair_id);
  // The foam's water state for a wet pet dropped while the shake may never end.
  void end_waiting();

  // Drag handling and hand-held props.
  void set_draggable(const PropPtr& prop, bool on, const std::string& drag_layer = "drag");
  bool drag_listener(const std::weak_ptr<Prop>& weak, const TouchEvent& e);
  void towel_touch(Prop& towel, const TouchEvent& e);
  void blush_park(Prop& brush, const Json& info);
  void blush_stroke(Prop& brush, const TouchEvent& e);
  void tissue_touch(const TouchEvent& e);
  void tissue_wipe(Prop& tissue, const TouchEvent& e);

  NodePtr item(const std::string& key) const;
  template <class T>
  std::shared_ptr<T> get(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(item(key));
  }
  NodePtr layer(const std::string& key) const;
  void put(const std::string& key, const NodePtr& node);
  std::shared_ptr<ShampooFoam> foam() const;
  bool faucet_open() const;

 private:
  platform::input::ListenerId follower_ = 0;
  std::uint64_t floor_listener_ = 0;
  void build_items();
  void home_layer_park(Prop& prop, const Json& info, const std::string& home);
  void tool_in_range(Prop& tool, bool refused);
  void blush_end_action(lib_character::Character& pet);
  void wipe_end_action(lib_character::Character& pet);
};
using SalonRoomPtr = std::shared_ptr<SalonRoom>;

SalonRoomPtr new_salon_room();
// The room of the current visit, or null.
SalonRoom* current_room();
void set_current_room(SalonRoomPtr room);
const Json& def_character_y();

// The salon pet's head point (the bone of its slot "shampoo", `down` pet
// units lower) and a point of the picture of its slot "snout", both in
// content coordinates; nothing without a pet, a skeleton or the slot.
std::optional<platform::display::Vec2> head_point(float down = 0);
std::optional<platform::display::Vec2> snout_point(float dy);

// Seating parameters by station key.
struct Seating {
  const char* key;
  float camera_offset;
  float ref_x, ref_y, half_width;
};
const std::vector<Seating>& seating();
// The station whose drop zone holds a pet origin at (px, py) for reference
// points at (rx[i], ry[i]) in screen space; "" for none.
std::string drop_zone(float px, float py, const std::vector<std::pair<float, float>>& refs);

// Registers the scene "scene_hairdresser".
void register_scene();

}  // namespace scene_hairdresser
