#pragma once
// The spa's bath room: a tub whose water is run hot or cold from two valves,
// a steaming and icing window with its blind, a light switch and two candles
// that cut a glow into the dark, and the tools the player drags onto the pet
// (sponges, shampoos, towels, toys). Every player action becomes a game
// action the pet reacts to; the room has no goal and is left by its home
// button.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/spa/spa_room_frame.hpp"
#include "platform/display/shapes.hpp"

namespace lib_character {
class Character;
}
namespace spa_items {
class Candle;
}

namespace spa_bath {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;
using platform::display::Vec2;

inline constexpr const char* kDir = "images/spa/bath_scene/";
// Parking flights travel at this many points a millisecond.
inline constexpr double kParkSpeed = 0.75;

// --- tools ---------------------------------------------------------------------------

struct ToolParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  int id = 1;
  NodePtr particles_group;
  std::optional<platform::display::Bounds> particles_area;  // screen rectangle the drops live in
  std::function<void(const Json& report)> particles_listener;
};

// What the bath game relies on in every tool.
class BathTool : public DisplayObject {
 public:
  std::string tool_kind;  // "sponge", "shampoo", "towel", "toy"
  int def_id = 1;
  std::string pickup_sound_id, park_sound_id;
  float orig_x = 0, orig_y = 0;
  bool is_parking = false;
  // The game's drag state.
  bool is_used = false, can_drag = false;
  float offset_x = 0, offset_y = 0;
  std::string parent_idx;  // bottles and towels: the layer they return to
  NodePtr tool() const;    // the `tool` layer
  // Where the tool works, on the screen: an invisible mark placed by its maker.
  Vec2 working_point() const;
  void mark_working_point(float x, float y);
  virtual void on_pick_up(std::function<void()> lift);
  virtual void on_cleaning(bool on) {}
};
using ToolPtr = std::shared_ptr<BathTool>;

class Sponge : public BathTool {
 public:
  std::optional<Vec2> park_coords;
  int bursts = 0;  // bubble runs (tests)
  void on_pick_up(std::function<void()> lift) override;
  void play_particles();
  void on_park();
};
std::shared_ptr<Sponge> new_spa_sponge(ToolParams p);

class ShampooBottle : public BathTool {
 public:
  bool opened = false, pouring = false;
  float opened_rotation = 0;
  int pours = 0;  // drop runs started (tests)
  void on_pick_up(std::function<void()> lift) override;
  void open(bool on, bool instant = false);
  void drops(bool on);
  void park(const NodePtr& layer);
  std::string emitter_key() const;
};
std::shared_ptr<ShampooBottle> new_shampoo_bottle(ToolParams p);

class Towel : public BathTool {
 public:
  bool opened = false;
  std::optional<int> sound_channel;
  void on_pick_up(std::function<void()> lift) override;
  void open(bool on);
  void on_cleaning(bool on) override;
  void park(const NodePtr& layer);
};
std::shared_ptr<Towel> new_spa_towel(ToolParams p);

class Toy : public BathTool {
 public:
  std::string kind, sound_id;  // kind: "bubbles", "ball", "duck"
  Vec2 park_coords;
  bool is_floating = false;
  void on_pick_up(std::function<void()> lift) override;
  void on_park_delayed(double time, std::function<void()> callback);
  void floating(bool on);
  void particles(bool on);
  bool bubbling = false;
};
std::shared_ptr<Toy> new_spa_toy(ToolParams p);

class SpongeHanger : public DisplayObject {
 public:
  void park(const std::shared_ptr<Sponge>& tool, bool instant = false);
  static Vec2 hook(int id);
};
std::shared_ptr<SpongeHanger> new_sponge_hanger(float x, float y, Node* group);

std::shared_ptr<DisplayObject> new_towel_base(float x, float y, Node* group);

class ToyDrawer : public home_lib_inventory::Furniture {
 public:
  NodePtr toys;  // the group of the toys lying in the drawer
  int opened_for = 0;  // toys parking that opened the drawer and will shut it
  void park(const std::shared_ptr<Toy>& toy, bool instant = false);
  void on_drawer_open(bool opened);
  bool drawer_open() const;
  void open_drawer(bool on, bool silent = false);
};
std::shared_ptr<ToyDrawer> new_toy_drawer(float x, float y, Node* group);

class Stones : public DisplayObject {
 public:
  std::function<void()> touch_callback;
  std::map<std::string, bool> bouncing;
  double last_factor = 1;  // the jump factor of the last bounce
  void bounce(const std::string& layer);
};
std::shared_ptr<Stones> new_spa_stones(float x, float y, Node* group, std::function<void()> touch_callback);

// --- the tub -------------------------------------------------------------------------

class Thermometer : public DisplayObject {
 public:
  double temperature = 50;
  void set(double t);
};
std::shared_ptr<Thermometer> new_bath_thermometer(float x, float y, Node* group);

class IceCube : public DisplayObject {
 public:
  bool ice_cube = true;
  void floating(bool on);
};

// What floats on the bath water rocks on it: the object's `image` item sways
// and bobs in four 500 ms moves, again and again from a random start; off,
// it stands still where it belongs.
void float_on_water(DisplayObject& owner, bool on);

// The 0..255 colour of a water colour name; the clear water's for a name not in the table.
std::array<int, 3> water_color(const std::string& name);
// The two splash pictures of a water colour.
std::vector<std::string> water_particles(const std::string& name);

// One step of the water temperature. The last phase announced per threshold
// stays in force while the water stands on that threshold; a step past it to
// the other side announces the change, and a forced step onto or past 20 or
// 80 announces the start of freezing or boiling.
struct TemperatureZones {
  bool freezing = false, boiling = false, steaming = false;
  struct Result {
    std::string phase;  // "" when none
    std::optional<bool> steam;  // the steam starts (true) or stops (false)
  };
  Result step(double from, double to, bool forced);
};

struct BathtubParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(const TouchEvent&)> ended_callback;
  std::function<void(const Json& report)> particles_listener;
  // The bath game's pet, for its bath flags.
  std::function<std::shared_ptr<lib_character::Character>()> pet;
};

class Bathtub : public DisplayObject {
 public:
  BathtubParams params_;
  double temperature = 50;
  bool opened = false, full = false, is_frozen = false, cubes_in_water = false;
  std::string color = "shampoo_0";
  std::optional<int> water_hot_sound_channel, water_cold_sound_channel;
  int cube_count = 0, cube_sound_count = 0;
  TemperatureZones zones;
  bool steam_on = false;
  double steam_rate = 0;
  int clear_reports = 0, freeze_starts = 0;  // tests

  double get_temperature() const { return temperature; }
  std::array<int, 3> get_water_color() const { return water_color(color); }
  std::vector<std::string> get_water_particle() const { return water_particles(color); }
  bool valve_open(const std::string& valve) const;
  void check_temperature(bool force = false);
  void set_water_color(const std::string& name, bool instant = false);
  void wave(bool on);
  void open(bool on);
  void check_sound();
  enum class Fill { Low, Full, Stop };
  void fill(Fill mode);
  void freeze(bool on);
  void freeze_faucet(bool on, std::function<void()> callback);
  void spawn_ice_cube();
  void melt_ice_cubes();
  void park_toy(const std::shared_ptr<Toy>& toy, std::function<void(bool full)> callback);
  bool touch(const std::string& valve, const TouchEvent& e);
  // How far the back water stands below its full level (0 full, 30 low).
  float level_drop() const;
  // The surface the toys sit on, in the tub's coordinates.
  float surface_y() const;
  // The screen height of the full tub's water line: a pet seated in the tub
  // shows above it, the tub and its water hide it below.
  float waterline() const;
  NodePtr layer(const std::string& key) const;
  NodePtr item(const std::string& key) const;
  std::vector<std::shared_ptr<IceCube>> cubes() const;

 private:
  void set_steam(bool on);
  std::string focused_valve_;
};
std::shared_ptr<Bathtub> new_bathtub(BathtubParams p);

// --- the window's steam and ice flowers -------------------------------------------------

class WindowSteam : public DisplayObject {
 public:
  std::weak_ptr<home_lib_inventory::Window> window;
  std::shared_ptr<platform::display::Snapshot> snapshot;
  NodePtr ice_flowers, steam;
  std::optional<int> sound_channel_draw;
  std::optional<Vec2> last_point;
  bool wipe_listening = false;
  int marks = 0, squeaks = 0, wipe_listeners_added = 0;  // tests
  void post_create();
  void erase(float x, float y);
  void temperature_change(const std::string& mode);
  void start(bool on);
  void redraw();

 private:
  std::uint64_t wipe_listener_ = 0;
  std::uint64_t system_listener_ = 0;
  void listen_wipe(bool on);
  void clear_marks();
};
// Adds the steam and ice flowers to the window; null without a window.
std::shared_ptr<WindowSteam> add_window_steam(const std::shared_ptr<home_lib_inventory::Window>& window);

// --- the game ----------------------------------------------------------------------

class SpaBath : public spa_rooms::SpaGame {
 public:
  std::shared_ptr<lib_character::Character> character;
  int daytime = 1;
  bool candles_lit = false;
  // Reactions.
  int drying_cntr = 0, shampoo_snd_cntr = 0;
  bool dragging_sponge = false, dragging_towel = false, dragging_bubble_toy = false;
  std::map<std::string, int> color_cntr;  // "cntr_shampoo_<n>"
  bool darkness_every_frame = false;

  void enable(bool on) override;
  void start(bool on);
  void load_scene();
  void load_character();
  bool touch(const ToolPtr& tool, const TouchEvent& e);
  bool character_touch(const Json& e);
  bool put_in_shower(bool silent);
  void reset_character(std::optional<float> x = std::nullopt);
  void reset_eyes();
  void park_tool(const ToolPtr& tool);
  void on_game_destroy() override;

  // Reactions.
  void character_action(const std::string& kind);
  void set_character_wet(bool wet);
  void dry_character();
  void check_water_color(const Json& event);
  void temperature_event(const Json& event);
  void start_particles(const Json& event);
  void bounce_item(const NodePtr& item);
  bool bad_water() const;
  bool pet_wet() const;

  // Lights.
  void set_darkness();
  void on_switch_light(bool instant);
  void switch_callback(bool silent);
  void candle_callback(const std::shared_ptr<spa_items::Candle>& candle);
  void system(const Json& event);

  std::shared_ptr<Bathtub> bath() const;
  std::shared_ptr<home_lib_inventory::Window> window() const;
  std::shared_ptr<WindowSteam> steam() const;
  std::shared_ptr<home_lib_inventory::LightSwitch> light_switch() const;
  std::shared_ptr<platform::display::Snapshot> darkness() const;
  ToolPtr tool(const std::string& key) const;
  NodePtr item(const std::string& key) const;
  NodePtr layer(const std::string& key) const;
  // The pet's current state; "" without a pet.
  std::string pet_state() const;
  // Whether the hanging pet (its place in its layer) lies over the tub.
  bool over_tub(float x, float y) const;
  // A point above the water on a picture of the pet seated in the tub.
  bool pet_shows_at(float x, float y) const;
  // The screen point `frac` of a pet slot's picture height from its middle towards its lower
  // end as drawn; nullopt without one.
  std::optional<Vec2> slot_point(const std::string& slot, float frac) const;

 private:
  platform::input::ListenerId system_listener_ = 0, temperature_listener_ = 0, particles_listener_ = 0;
  std::map<std::string, bool> fart_bubble_sound_;  // by particle id: the bubble sound its emitter was made with
  // One rub of a washing or drying loop: the start action, the loop action
  // once the start has played, ignored while the loop or its stop plays.
  void loop_action(const char* kind, bool& dragging, const char* flag_key, const char* loop_key, const char* timer,
                   const char* start, const char* loop, const char* stop_a, const char* stop_b);
  void stop_light_redraw();
};

std::shared_ptr<SpaBath> new_spa_bath();

}  // namespace spa_bath
