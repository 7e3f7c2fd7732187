#pragma once
// The turning world of the town: the circle of places, built lazily as they
// come into view, turned by touch or by holding the pet at an edge, with the
// sea's no-walk sections and the map positions callers jump to.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/town/town_data.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/node.hpp"

namespace lib_character {
class Character;
}

namespace platform::display {
struct ImageSheet;
}

namespace home_zorarerar {

using NodePtr = std::shared_ptr<platform::display::Node>;

// What the world builds for one place: the generic place object's contract.
class MapObject : public platform::display::Node {
 public:
  Json params;  // the place record
  std::string id, room_name = "zorarerar";
  float speed_factor = 1, distance = world_radius, obj_scale = 1, obj_scale_x = 1;
  int map_index = 0;
  bool dont_calc_closest = false;
  bool enabled = true;
  std::map<std::string, NodePtr> items;  // parts and object layers by name
  // The object layers and named groups alone: a part may share its layer's name.
  std::map<std::string, NodePtr> layers, groups;
  // The image sheet of each animated part, by the part's name.
  std::map<std::string, std::shared_ptr<platform::display::ImageSheet>> sprites;
  std::function<void()> on_show, on_hide;
  // Locked places take touches only on their lock icon ("button_lock");
  // unlock() takes the icon away.
  bool locked = false;
  std::function<void()> unlock;
  // A place animation of its own that ends by calling `done`.
  std::function<void(std::function<void()> done)> touch_animate;
  std::function<void(bool on)> on_enable;
  // Day and night looks of a place (street lights, night layers).
  std::function<void(bool night, bool instant)> on_change_daylight;
  // Touch state of some places: the fountain and a tree's birds.
  int fountain_mode = 0;
  bool fountain_on = false;
  int spawn_cnt = 0, max_spawns = 0;
  // What a decoration adds to the destruction of a generic object.
  std::function<void()> on_destroy_hook;
  virtual void on_destroy() {
    if (on_destroy_hook) on_destroy_hook();
  }
  ~MapObject() override = default;
  void enable(bool on) {
    enabled = on;
    if (on_enable) on_enable(on);
  }
};
using MapObjectPtr = std::shared_ptr<MapObject>;

// The object layer of that name, made on top of the others when missing.
NodePtr object_layer(MapObject& o, const std::string& name);
// The touch of a place's part: the place touch on "began".
void listen_place_touch(const MapObjectPtr& o, platform::display::Node& part);
// Builds one part of a layout into `layer`: its catalog variant (`shown`,
// else the saved choice), tint and touch.
NodePtr add_place_part(const MapObjectPtr& o, platform::display::Node& layer, const Json& part, int n,
                       std::optional<int> shown = std::nullopt);

// Gives a street light (layer `lamp_on`) or a place with a layer `night` its
// day and night looks, shown at once for `night`.
void install_daylight_look(const MapObjectPtr& o, bool night);

// Builds a place's object from its record; a generic one from its layout.
MapObjectPtr new_map_object(const Json& record, std::vector<std::string>* errors = nullptr);

// A bird by day or a UFO at night, flying over the planet.
struct Flyer {
  NodePtr node;
  Json data;  // its bird_defs record
  float speed = 0, distance = 0, global_angle = 0;
  int touch_cnt = 0;
  bool killed = false, disabled = false, is_running = false;
  std::uint64_t touch_id = 0;
  std::optional<float> vertical_speed, vertical_limit;
  std::function<void()> vertical_callback, speed_callback;
  bool is_ufo() const { return data.value("kind", "") == "ufo"; }
  // A burst of its `particles` feathers where it flies; a UFO sheds none.
  void feathers() const;
};
using FlyerPtr = std::shared_ptr<Flyer>;

// The flyers: `day` birds and `night` UFOs.
const Json& bird_defs();

class World : public platform::display::Node {
 public:
  static std::shared_ptr<World> create(const Json& places = town_places());

  float world_zero = 0, world_size = 360;
  Json world_map = Json::array();
  std::vector<NoWalk> no_walk_sections;
  std::vector<Zone> ambient, darkness;
  std::vector<std::string> city, map_objects;
  bool enabled = true;
  float speed = 0;
  int direction = 1;
  bool is_spinning = false, is_walking = false, is_running = false;
  std::optional<float> target_rotation;
  double walk_start_time = -1e9, touch_start_time = 0;
  bool map_loaded = false;

  std::map<std::string, NodePtr> layers;
  std::map<std::string, MapObjectPtr> items;

  // The pet on the map; the world asks it for its angle and state.
  std::weak_ptr<lib_character::Character> pet;
  // Runs when the walk ends (the scene's new position callback).
  std::function<void()> new_position_callback;
  // The boat under a pet at sea: sails at the world's speed (0 stops it),
  // and the pet's idle at sea once the sailing ends.
  std::function<void(float speed)> boat_speed;
  std::function<void()> boat_idle;
  // A touch of the ground with the pet at sea: refused (land one step
  // ahead) or sailing on, which ends any fishing.
  std::function<void(bool allowed)> boat_touched;

  void load_map(std::optional<float> rotation = std::nullopt, bool first_load = false);
  bool touch(const platform::display::TouchEvent& e);
  bool spin(std::optional<int> dir);
  void walk(bool on, int dir = 1, bool run = false);
  void enable_world(bool on);
  void enterFrame(double now_ms);
  float calc_char_offset();
  float char_position(std::optional<float> zero = std::nullopt) const;
  bool can_walk(std::optional<float> angle) const;
  std::optional<std::string> closest_object();
  std::optional<float> get_map_position(const std::string& name) const;
  // A name, "random" or {object, offset}; answers whether it jumped.
  bool set_map_position(const Json& pos);
  std::pair<float, float> fix_position(platform::display::Node& item, float distance, bool dont_set = false) const;
  void add_weather_spots(const std::string& kind, const Json& list);
  // Swaps the snow piles for `list`, rebuilding those in view; the rain
  // puddles stay.
  void set_snow_spots(const Json& list);
  // Puts the lock icon on a place whose minigame is locked, or takes it off.
  void set_item_lock(MapObject& o);
  // The same for the built place of that name; nothing when it is not built.
  void set_item_lock(const std::string& name);
  // "level_changed": every built place checks its lock again.
  void level_changed(const Json& event);
  // The builders of places with objects of their own, by place id.
  static std::map<std::string, std::function<MapObjectPtr(const Json& record)>>& builders();
  void start(bool on);
  void on_destroy();

  // Scenery: hills, clouds, day and night colours and the darkness zones.
  std::vector<NodePtr> hills, clouds;
  float clouds_speed_factor = 1;
  std::optional<float> pending_cloud_factor;
  bool night = false;
  // The darkness layer's opacity for the place at the top (1 by default).
  float darkness_value = 1;
  // The ground picture in layer `land`; its touches walk the pet.
  NodePtr load_land();
  void load_hills();
  void load_clouds();
  float set_cloud_distance();
  void paint_hills(bool night, bool instant);
  // One step of a running fade of the hill colours.
  void fade_hills();
  // Answers whether the opacity changed since the last call.
  bool check_darkness();
  // The town's darkness layer follows the zone at the top.
  std::function<void(float)> on_darkness;
  void move_hills(float f);
  void move_clouds(float f);
  // A held cloud follows the finger and drags the others along; let go, it
  // flings them (the factor up to 250 either way, decaying to 1).
  bool on_cloud_touch(platform::display::Node& cloud, const platform::display::TouchEvent& e);

  // Flyers. A spawn now (unless `no_spawn_now`) within the daytime's limit,
  // or beyond it with `force_spawn`; it always schedules the next one.
  std::vector<FlyerPtr> birds;
  FlyerPtr spawn_bird(bool no_spawn_now = false, bool force_spawn = false, const std::string& def_id = "");
  void bird_run(Flyer& bird);
  // The flyers of a kind ("bird", "ufo"; all when empty) flee; spawning
  // resumes 2500 ms later.
  void birds_change_daytime(const std::string& kind = "");
  bool on_bird_touch(Flyer& bird, const platform::display::TouchEvent& e);
  void move_birds(float f);
  // The pet's reaction to a touched flyer; the scene adds the boat's part.
  std::function<void(const std::string& action)> flyer_reaction;

  // The grilled meal on the grill's table: shown with its drag to the pet's
  // mouth while game data `grill_food_cooked` is 1.
  void show_grill_food();
  bool touch_grill_food(const platform::display::TouchEvent& e);
  // Room for the pet to plant a flower: none stands within 100 points of it.
  bool can_plant() const;
  std::vector<std::string> flowers;
  // The pet's clip planted a flower: it grows before the pet's nose, for
  // this visit only.
  void spawn_flower_event(const Json& event);
  // Flowers higher up the slope than the pet stand behind it, the others
  // before it.
  void fix_flowers_layout(bool vertical_only = false);

  // The city backgrounds show the day or the night skyline.
  void city_lights();
  // Street lights and night layers of the built places.
  void change_daylight(bool night, bool instant);
  // The looping sound of the ambient zone at the top, by daytime; off stops
  // it at once and forgets it, so the next "on" starts afresh.
  void ambient_sound(bool on);
  std::string curr_ambient;
  // The pet's reaction 100 ms after edit mode ends with a change; it goes with the town.
  platform::anim::TimerHandle back_from_shop;
  ~World() override;

 private:
  float pet_offset_ = 0;
  std::optional<float> last_darkness_at_;
  std::optional<float> pending_target_;
  platform::anim::TimerHandle bird_timer_;
  std::optional<double> hill_fade_;  // when the hills began to fade to the daytime
  std::optional<int> ambient_channel_;
  std::optional<float> last_ambient_at_;
  std::optional<bool> last_ambient_night_;
  int bird_counter_ = 0;
  bool touch_focus_ = false;
  std::uint64_t frame_listener_ = 0, level_listener_ = 0, stop_listener_ = 0, flower_listener_ = 0;
  int flower_counter_ = 0;
  void place_object(MapObject& o, float window, bool across);
  void stats_update(const std::string& action);
};
using WorldPtr = std::shared_ptr<World>;

// The angle of a content point seen from the circle's centre, 0 at the top.
float angle_from_core(float x, float y);
// Puts an item on the circle of `distance` round the centre at `angle`, turned by it.
void put_on_circle(platform::display::Node& n, float angle, float distance);
// Holds `world` in the town's clipping container "town_clip", made in `parent`: as wide as the visible
// screen and 2 points and as high, centred on the screen; the world inside it sits at minus the screen
// centre, so it works in content coordinates.
platform::display::NodePtr hold_in_town_clip(platform::display::Node& parent, const WorldPtr& world);

}  // namespace home_zorarerar
