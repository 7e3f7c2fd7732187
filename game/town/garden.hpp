#pragma once
// The town garden: two fruit trees, two berry bushes and a vegetable bed
// pair with a scarecrow. Each tree, bush and bed is a plot that grows its
// crops in real time from the planting time kept in the game data, through
// sprouts, half-grown and ripe, also while the game is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/town/town_world.hpp"

namespace home_lib_garden {

using Json = nlohmann::json;

struct CropDef {
  const char* name;
  const char* kind;  // "fruit", "berry", "vegetable"
  int food_def_id;
  const char* achievement;
};
// The three crops of a family ("fruits", "berries", "vegetables"), by id from 1.
const std::vector<CropDef>& garden_crop_defs(const std::string& family);
// The family a plot kind grows ("tree", "bush", "field").
std::string family_of(const std::string& def_name);
// The crop positions of a look: 5 in a crown, 5 on a bush, 3 along a bed.
std::vector<platform::display::Vec2> crop_positions(const std::string& def_name, int look);

// The grow time of a food in seconds (3600 x `grow_time`), or nothing when
// the food has no usable grow time.
std::optional<double> grow_seconds(int food_id);
// The speed-up price of a food in diamonds (1 when missing).
int speedup_price(int food_id);
// The phase a planting time gives: 1 sprouts, 2 half grown from G / 2, 3 ripe from G.
int phase_at(double elapsed, double grow);
// The diamond value of what is left to grow: (remaining / G) x price, 0 for G = 0.
double remaining_value(double remaining, double grow, int price);

class Crop : public lib_object::DisplayObject {
 public:
  std::string family;
  int id = 1;
  int phase = 0;  // the phase whose picture is shown (0: none yet)
  std::function<void()> grow_callback;
  void set_phase(int phase, bool instant);
};
std::shared_ptr<Crop> new_crop(const std::string& family, int id, int phase, bool no_trans);

class GardenPlot : public lib_object::DisplayObject {
 public:
  std::string def_name, save_name, item_type, family;
  int look = 1;
  std::optional<int> phase;
  int crop_id = 0;
  std::vector<std::string> crops;  // "crop_1" ... in position order; empty while the plot is empty
  bool enabled = true;
  std::shared_ptr<int> interface_video_callback;  // the speed-up video waiting for its end

  void check_current_phase(bool first, bool resume);
  void seed(int crop_id, bool instant);
  void grow();
  void collect();
  void enable(bool on) { enabled = on; }
  bool touch(const platform::display::TouchEvent& e);
  // The choose-seed dialog's answer: plants crop `index` of the family.
  void plant(const Json& index);
  // The grow-timer dialog's answer (the pressed price control's event).
  void speed_up(const Json& event);
  void finish_now();
  void on_destroy_plot();
  // The stored record, or null when the plot is empty or keeps none.
  Json record() const;

 private:
  friend std::shared_ptr<GardenPlot> new_garden_plot(const Json& params);
  platform::input::ListenerId system_listener_ = 0;
  bool focused_ = false;
  void open_dialog();
};
// {def_name, id (look; random when missing), save_name}.
std::shared_ptr<GardenPlot> new_garden_plot(const Json& params);

// The place objects of the garden, built by the world from ids "orchard",
// "bush" and "garden".
home_zorarerar::MapObjectPtr new_orchard(const Json& params);
home_zorarerar::MapObjectPtr new_bush(const Json& params);
home_zorarerar::MapObjectPtr new_field(const Json& params);
// Registers the three builders with the world.
void register_places();

// The device clock in whole seconds (tests replace it through the globals).
std::int64_t now();

}  // namespace home_lib_garden
