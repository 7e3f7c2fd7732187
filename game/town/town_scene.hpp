#pragma once
// The town map scene "home_zorarerar": the sky, the turning world with its
// ground and places, and the pet standing at the top of the circle.
#include "game/services/launch_links.hpp"
#include "game/town/snow_edit.hpp"
#include "game/town/town_boat.hpp"
#include "game/town/town_weather.hpp"
#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/scene/scene.hpp"

namespace home_zorarerar {

inline constexpr const char* kSceneName = "home_zorarerar";
inline constexpr double kBoatSlideMs = 100;
inline constexpr float kBoatWidth = 183, kBoatSink = 5;
// A pet let go over the sea settles where its boat and rod lie wholly on the
// screen (half the hull and the rod beyond it from either edge) and far enough
// from both shores (degrees of the map; the hull spans 15) that the hull
// floats on water clear of the beach.
inline constexpr float kBoatReach = 115, kShoreClear = 10;

class TownScene;

// What launch links and hints see of the town: its places by name and the
// world's positions.
class TownHandle : public launch_links::GameHandle {
 public:
  explicit TownHandle(TownScene& s) : scene_(s) {}
  NodePtr item(const std::string& name) override;
  NodePtr view() override;
  bool has_world() const override;
  std::optional<double> get_map_position(const std::string& place) override;
  NodePtr world_item(const std::string& name) override;

 private:
  TownScene& scene_;
};

class TownScene : public platform::scene::Scene, public launch_links::HasGameHandle {
 public:
  launch_links::GameHandle* get_game_handle() override { return &handle_; }
  TownScene();
  ~TownScene() override;
  WorldPtr world;
  std::shared_ptr<lib_character::Character> pet;
  std::shared_ptr<SunMoon> sun_moon;
  NodePtr sky, sky_night, darkness, darkness_layer;
  NodePtr interface_layer;  // above the darkness: the pet's bubbles
  std::shared_ptr<class TownWeatherLayer> weather;
  // Daylight woke the pet that slept at home while it was not out in the
  // town: the next night of this visit puts it back to bed.
  bool cat_was_sleeping = false;
  bool is_loaded = false;  // shown: from show "did" to hide "will"
  std::shared_ptr<Boat> boat;

  // The town that is built now (null when none): the place handlers reach
  // the world, the pet and the boat through it.
  static TownScene* current();
  // Turns the world and its places, the sun and the carrying on or off.
  void enable(bool on);
  bool enabled = true;
  bool in_boat() const;

  // The pet's next idle in the boat.
  void select_boat_action(bool no_speech = false);
  // Lift and drop of the pet: over the water it boards the boat, on land it
  // leaves it.
  Json on_pickup();
  // The pet's touch override, seen before the pet's own touch handling (which
  // is skipped on true): a touch clears the hanging state and stops the spin,
  // and an upward pull takes the pet out of its boat.
  bool character_touch(const Json& e);
  // Into the boat: it slides in from the side nearer the sea's far shore
  // (100 ms, ease out) while the pet settles 5 points lower; out: it slides
  // back off the screen (100 ms, ease in) and hides. Instant: no slide. Out
  // of it, the caller sets the pet's state itself.
  void put_cat_in_boat(bool into, bool instant = false);
  // Turns the world until the boat lies clear of the shores.
  void clear_shore();
  // A carried pet beyond the spin borders turns the world.
  void carry_step();

  // Takes the pet off the planet and, with `show`, puts a new one at the top
  // (in the boat when that spot is water). The HUD calls it round shop mode.
  void add_scene_char(bool show, bool instant = false);
  // The pet's random idle by the place it stands nearest to.
  void new_position();
  // The screen x range the pet may wander in: the visible width, cut at the
  // shores of a sea in view; null while the pet stands on the water.
  Json random_walk_borders();
  // Shop mode silences the town; its end brings the weather sound back.
  void on_start_shop_mode();
  void on_end_shop_mode();
  // The grill's result: a cooked meal lies on the table for the pet.
  void set_cooked_food(bool done);

  // The sound of the pet carried past the edge: "fly_start", then "fly_loop";
  // off fades it over 300 ms, or stops it at once.
  void drag_sound(bool on, bool fade = false);

  // Furniture edit mode of the house, the car and the pot plant.
  void edit(bool on);

  // The developer's snow-pile editor ("snow_edit"); closing it gives the
  // built-in piles back to the world.
  void snow_spots_edit(bool on);
  std::shared_ptr<home_lib_snow_edit::Editor> snow_edit;

  // Day or night: the night sky, hill colours, the places' night looks, the
  // darkness, the rain veil, the event and the sleep check; faded over a
  // second unless instant.
  void set_darkness(bool night, bool instant = false);


  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;

  // Where the town's HUD mode plugs in: the interface calls it with "show"
  // once its town mode exists; nothing here draws HUD parts.
  std::function<void(const std::string&)> interface_town_mode;

 private:
  void open_at(const Json& pos);
  void boat_in(bool instant);
  void boat_out(bool instant);
  // Into the boat's own layer once the boat is there and the pet's fall has
  // ended; out of it, back into the world at the same screen spot.
  void seat_pet();
  void unseat_pet();
  bool boat_arrived_ = false, pet_falling_ = false;
  float boat_side_x() const;
  TownHandle handle_{*this};
  std::uint64_t frame_listener_ = 0;
  int carry_spin_ = 0;
  std::optional<int> drag_channel_;
  platform::anim::TimerHandle drag_timer_;
  float boat_touch_y_ = 0;
  bool over_sea_ = false;  // the carried pet hangs over the sea
  // The pet's standing height at the top of the planet; the boat sinks it
  // kBoatSink below that.
  float rest_y_ = 0;
};

// By day a pet asleep at home wakes unless its bedroom is dark (blind
// closed to `sleep_darkness` of its travel, lamp off) and `was_sleeping`
// is set; the next night puts it back to bed.
void sleep_check(bool night, bool& was_sleeping);

// The developer toggle for snow piles: snow while it is on, the HUD's
// weather told again, and the current town's editor opened or closed.
void toggle_snow_spots_edit(bool on);

// Registers the scene under its name (replacing a placeholder of that name).
void register_scene();

}  // namespace home_zorarerar
