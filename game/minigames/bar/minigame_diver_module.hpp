#pragma once
// The diving world: a sea 2280 wide and about 1440 deep through which the
// player steers a submarine. Shells and now and then a chest lie on the
// floor; air drains under water and refills at the surface; sharks hunt,
// a turtle scares them off, fish swim about. One world at a time: its state
// lives in this module, and it reports score, air and the end of each life
// to its owner through the callbacks given to init().
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace minigame_diver_module {

using lib_object::NodePtr;

// --- Tables ---------------------------------------------------------------------------

struct CreatureRow {
  int id = 0;
  std::string name;
  bool is_sprite = false;
  std::string image_sheet;  // a key of diver_sheets_def
  std::string image;        // without a sheet
  float width = 0, height = 0;
  float min_scale = 1, max_scale = 1;
  double speed = 3;
  int size = 0;
  bool run = false;
  float x_scale = 1;  // -1: the art faces left
  bool isPlayer = false;
  float eat_point_angle = 0;
  std::optional<float> eat_point_distance;
  float eat_radius = 10;
  std::optional<float> hunt_radius;
  bool move_vertical = false, no_direction_rotation = false;
  bool is_collectable = false;
  int score = 0;
  std::string sound, pearl_image;
  float pearl_width = 0, pearl_height = 0, pearl_offset_x = 0, pearl_offset_y = 0;
  std::string type;
};
// Rows 1 to 13; nullptr for another id.
const CreatureRow* diver_creatures_def(int id);

struct SpawnRow {
  std::string name;
  int cnt = 0, id = 0;
  std::optional<float> min_depth, max_depth;
  std::vector<double> speeds;  // drawn from; empty: the row's speed
  bool is_turtle = false, is_shark = false;
};
// Rows with the world's surface line S and lowest swimming line L.
std::vector<SpawnRow> diver_spawn_def(float S, float L);

struct BubbleRow {
  float size;
  double air;
};
const std::vector<BubbleRow>& diver_bubbles_def();

struct SheetDef {
  std::string key, file, module;
};
const std::vector<SheetDef>& diver_sheets_def();

// A scenery element and its placements (a placement names its element and
// overrides what it gives).
struct SceneryItem {
  std::string element;
  std::string image, sheet;  // an image of `width` x `height`, or a sheet's sprite
  float width = 0, height = 0;
  float x = 0, y = 0;
  float anchor_x = 0.5f, anchor_y = 0.5f;
  float rotation = 0;
  std::optional<float> scale, scale_x, scale_y;
};
std::vector<SceneryItem> diver_scenery_def(float OX, float OY);
std::vector<SceneryItem> diver_scenery_layout(float OX, float OY);
struct CloudRow {
  std::string image;
  float width, height, x_scale;
};
const std::vector<CloudRow>& diver_clouds_def();

// --- The world ------------------------------------------------------------------------

inline constexpr float kStageWidth = 2280, kFloor = 1440, kSky = 135;

class Creature;
using CreaturePtr = std::shared_ptr<Creature>;

struct Options {
  NodePtr group;
  bool autostart = false;
  NodePtr touch_target;
  std::function<void()> pause_callback;
  std::function<void()> gameover_callback;
  std::function<void(int score, const nlohmann::json& popup)> score_callback;
  std::function<bool(double delta)> air_callback;
};

// A scenery item that may move each frame (clouds and air bubbles).
struct Scenery {
  NodePtr node;
  std::string type;  // "cloud", "bubble" or "" (still)
  double speed = 0;
  int steps = 0;
  float top = 0;     // a bubble's top limit
  double air = 0;    // a bubble's air
  int side = 1;      // a bubble's next shimmer
};

struct World {
  float OX = 0, OY = 0, W = 480, H = 320, S = 135, L = 1410, X0 = 50, X1 = 2230;
  int score = 0;
  bool game_paused = false;
  CreaturePtr submarine;
  std::vector<CreaturePtr> creatures, sharks, turtles, collectables;
  std::vector<Scenery> scenery;
  bool refill = false;
  bool breath_due = false;
  // The breath sound's channel and file, so a dive can cut it short.
  int breath_channel = 0;
  std::string breath_path;
  Options options;
  NodePtr root, world_group, scenery_layer, collectables_layer, creature_layer, submarine_layer;
  std::map<std::string, platform::display::ImageSheetPtr> sheets;
  std::map<std::string, std::vector<platform::display::Sequence>> sequences;
  std::shared_ptr<lib_object::DisplayObject> timers;  // the bubble-column timer's owner
  std::optional<double> last_frame;
  double f = 1;
  std::uint64_t frame_listener = 0, screen_touch_listener = 0, target_touch_listener = 0;
  bool running = false;
};

// The running world, or nullptr.
World* world();

void init(const Options& options);
void restart_game();
void pause_game(bool paused);
void respawn();
void destroy();
int score();
inline constexpr float stage_width = kStageWidth;
bool game_paused();

// Loads one sheet of diver_sheets_def into the world's sheets; false and a
// debug line when its data module is missing or unusable.
bool load_sheet(World& w, const SheetDef& def);

// Parts of a round, open for tests.
void refill_pearls();
void spawn_bubble_column();
void diver_frame_update(double now_ms);
void diver_game_over();
void update_camera();
CreaturePtr spawn_diver_creature(int id, std::optional<float> min_depth, std::optional<float> max_depth,
                                 std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
                                 std::optional<double> speed = std::nullopt, NodePtr layer = nullptr);
Scenery* new_air_bubble(int type, float x, float y, double speed);

}  // namespace minigame_diver_module
