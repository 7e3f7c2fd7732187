#pragma once
// The potion desk of the hall and the brewing scene it leads to: a rack of
// five coloured tubes behind a glass door, a pot on a burner with a pipe to
// the bottle, a start button, three shelves of extras that splash in the pot,
// and a chalkboard that records the brew. Three different ingredients always
// make a potion; which three decides it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"

namespace hospital_reception {
class Prop;
}

namespace hospital_potions {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;
using Rgb = std::array<int, 3>;

inline constexpr const char* kFolder = "images/hospital/hospital_potions/";
inline constexpr const char* kItemsFolder = "images/hospital/hospital_potions/background_items/";

// "HOSPITAL_POTIONS (<seconds>): <message>" while the setting `debug` is on.
void debug(const std::string& message);

// --- colours and recipes ---------------------------------------------------------------------

// The key of a set of ingredients: their numbers as digits in ascending order
// ("24", "135"); repeats count once.
std::string recipe_key(std::vector<int> ingredients);
// Null for an ingredient outside 1..5 or a key without a row.
const Rgb* ingredient_color(int ingredient);
const Rgb* mix2_color(const std::string& key);
const Rgb* mix3_color(const std::string& key);
struct Recipe {
  const char* key;
  const char* name;   // a disease, or "heal"
  const char* shape;  // "cone" or "circle"
  int fill_num, label_num;
  Rgb potion_top_color;
  int chalk_id, database_id;
};
const Recipe* potion_recipe(const std::string& key);
// A 0..255 colour as four 0..1 values, opaque.
std::array<float, 4> unit(const Rgb& c);

// --- helpers -------------------------------------------------------------------------------

// Moves `object` into `group`, on top, at the same place on the screen.
void move_to_group(const NodePtr& object, const NodePtr& group);

// The spinning glow behind the finished bottle.
class Shine : public DisplayObject {
 public:
  float dir = 1;
  double time = 10000;
  void start(bool on);
};
struct ShineParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  float scale = 1, dir = 1;
  double time = 10000;
};
std::shared_ptr<Shine> new_shine(const ShineParams& params);

class PotionScene;
class CookingDevice;

// A shelf's loose item and the drag state the helpers keep on it.
class ShelfItem : public DisplayObject {
 public:
  std::string type, side;  // "tree", "jar", "plate"; "left", "right" (tree)
  int row = 1;
  int particle_count = 15;
  float touch_offset_x = 0, touch_offset_y = 0;
  float t_start_x = 0, t_start_y = 0, e_start_x = 0, e_start_y = 0, e_x = 0, e_y = 0;
  float x_offset = 0, y_offset = 0;
  bool isFocus = false, drop_in_pot = false, touchable = false, released = false;
  bool out_of_jar = false, off_plate = false;
  std::uint64_t listener = 0;
  NodePtr picture;
};
// A holder of shelf items (the tree, the jar and the plate).
class Shelf : public DisplayObject {
 public:
  std::weak_ptr<PotionScene> scene;
  std::map<std::string, std::shared_ptr<platform::anim::Fields>> lifts;
  virtual void new_item(const std::string& side, bool instant = false) = 0;
  void set_touch_offset(const std::shared_ptr<ShelfItem>& item, bool mode, std::optional<float> anchor_y = std::nullopt,
                        std::function<void()> done = {});
};

// One step of the smooth drag, repeated every frame on the scene timer "fix_coords".
void follow_touch(const std::shared_ptr<ShelfItem>& item);
// Whether the item's screen point lies over the pot's mouth.
bool over_pot(const CookingDevice& device, float screen_x, float screen_y);
// The drop test while dragged (`released` false) or the release of the item.
void drop_bg_item(Shelf& shelf, const std::shared_ptr<ShelfItem>& item, bool released, double delay = 0);

// --- the chalkboard ----------------------------------------------------------------------------

class Chalk : public DisplayObject {
 public:
  bool is_drawing = false;
  float start_x = 0, start_y = 0;
  std::function<void()> on_draw_end;
  std::optional<int> write_channel;
  void draw(const NodePtr& target, std::function<void()> callback);
};
// The chalkboard's potion pictures by chalk id (1 stomach, 2 head, 3 fever,
// 4 tail, 5 eye, 6 health potion).
struct BoardLabel {
  std::string image;
  float width = 40, height = 33;
};
const std::vector<BoardLabel>& board_labels_def();
// The white chalk stick, resting nowhere until the board places it.
std::shared_ptr<Chalk> new_chalk();
class ChalkBoard : public DisplayObject {
 public:
  int num_colored = 0;
  std::array<int, 3> colored_ids{};
  void draw_on_board(int id);
  void draw_potion(int chalk_id = 1);
  bool new_potion_drawing(int n);
  std::shared_ptr<Chalk> chalk() const;
  // A blank board: no swatch coloured.
  void init();
  // The board, the swatches and the chalk.
  void create();
};
std::shared_ptr<ChalkBoard> new_chalk_board();

// --- the cooking device --------------------------------------------------------------------------

class Liquid : public DisplayObject {
 public:
  int step = 0;
  std::vector<int> prev_colors;  // ascending, each once
  struct Colors {
    Rgb top{}, fill1{}, fill2{};
  };
  // The surface's and the body's two colours, now and where the blend goes.
  struct {
    Colors current, target;
  } color_def;
  float start_y = 53, max_scale_y = 5, end_y = -23;
  void set_color(int id, double time);
  Rgb get_color(const std::string& which, int slot, int id);
  void update_color(double time);
  void blend_to(double time, std::function<void()> done);
  std::shared_ptr<platform::anim::Fields> blend;
  void fix_color();
  void fix_scale();
  std::weak_ptr<CookingDevice> device;
};
// The surface's scale at a liquid height y.
float surface_scale(float y, float start_y = 53, float max_scale_y = 5);

class Pot : public DisplayObject {
 public:
  int bubble_cnt = 0;
  float start_maskY = -55, end_maskY = -132;
  std::optional<int> bubbling_channel;
  std::weak_ptr<CookingDevice> device;
  std::function<void()> level_done;
  std::shared_ptr<Liquid> liquid() const;
  void move_level(double fraction, double time);
  void fill(int id);
  void start_cooking();
  void empty_pot_transition();
  void start_smoke(bool on);
  void handle_dropped_item(const std::shared_ptr<ShelfItem>& item, std::function<void()> done);
  void splash(int count);
  void play_effect(const std::string& kind);
  void play_bubbles();
  void new_bubble_particle(double delay);
};

class Burner : public DisplayObject {
 public:
  int fire_count = 16;
  bool can_start = false, started = false;
  std::optional<int> burn_channel, cook_channel;
  std::weak_ptr<CookingDevice> device;
  void create_fire();
  bool start_fire(bool on);
};

class Pipe : public DisplayObject {
 public:
  std::weak_ptr<CookingDevice> device;
  void set_color(const std::string& key);
  void play();
};

class StartButton : public DisplayObject {
 public:
  bool enabled = true, stay_on = false, keep_bouncing = false, focus = false;
  std::weak_ptr<CookingDevice> device;
  // Registers `touch` as the button's touch listener.
  void init();
  bool touch(const TouchEvent& e);
  // The button's `switch`: the word itself is reserved in C++.
  void switch_on(bool on);
  void bounce();
  void set_bounce(bool on);
};

class Bottle : public DisplayObject {
 public:
  const Recipe* def = nullptr;
  // The recipe's name: the node's own `name` is the key "potion" the device and its callers find it by.
  std::string index, potion_name;
  int database_id = 0;
  bool filled_up = false, enabled = false;
  float flow_x = 0, flow_y = 0, start_y = 0;
  float start_maskY = 44, end_maskY = 8, finish_maskY = 8;
  // The surface circle's own start_y and end_y: a picture carries no fields of its own here, and
  // the bottle's start_y is its rest height.
  float fill_start_y = 65, fill_end_y = -25, mid_scale = 1, end_scale = 0.5f;
  platform::input::ListenerId fill_listener = 0;
  std::weak_ptr<CookingDevice> device;
  bool round() const;
  // Paints the rising surface and the stream in the recipe's top colour.
  void set_color();
  int check_potions_amount_factor();
  void fill_up();
  void fill_step();
  void show_shine(std::function<void()> callback = {});
  void cork_on(std::function<void()> done);
};

class CookingDevice : public DisplayObject {
 public:
  int step = 0;  // ingredients poured; 4 once cooking starts
  bool busy = false, is_full = false, accepts_bg_items = false;
  bool potion_set_up = false, stop_bouncing = false;
  platform::input::ListenerId shadow_listener = 0;
  std::weak_ptr<PotionScene> scene;
  // Builds the pad, burner, stand, pipe, pot and start button; once, when made.
  void create();
  std::shared_ptr<Pot> pot() const;
  std::shared_ptr<Burner> burner() const;
  std::shared_ptr<Pipe> pipe() const;
  std::shared_ptr<StartButton> button() const;
  std::shared_ptr<Bottle> potion() const;
  void fill(int id);
  void cook(bool on);
  void end_cooking();
  void setup_potion(const std::string& key);
  // The bottle of the recipe `key`, unplaced; null for a key without a recipe.
  std::shared_ptr<Bottle> new_potion(const std::string& key);
  void handle_potion_shadow();
  void start_potion_bounce(bool on);
  void setup_end_potion();
  bool potion_touch(const TouchEvent& e);
  void finish_potion();
};
// The scene that holds it sets its `scene` once it is made.
std::shared_ptr<CookingDevice> new_cooking_device();

// --- the tubes -----------------------------------------------------------------------------------

class Tube : public DisplayObject {
 public:
  int id = 1;
  bool enabled = true, is_playing = false, in_pot = false, done = false;
  float max_rotation = -135;
  std::optional<float> to_rotation;
  float x_start = 0, y_start = 0, start_x = 0, start_y = 0, x_diff = 0, y_diff = 0;
  std::function<void()> back_callback;
  std::optional<int> pour_channel;
  std::weak_ptr<Pot> pot;  // the pot it aims at, while held or pouring
  platform::input::ListenerId frame_listener = 0;
  std::weak_ptr<PotionScene> scene;
  // The scene's cooking device, whose `busy` the tube waits for.
  std::shared_ptr<CookingDevice> device() const;
  // Puts the pivot on the mouth (the hidden `check` square), about which the tube turns.
  void set_anchor();
  void frame_step();
  void play();
  void end_tube();
};
class TubeHand : public DisplayObject {
 public:
  std::weak_ptr<Tube> t;
  bool keep_hinting = false;
  platform::input::ListenerId handle_listener = 0;
  std::weak_ptr<PotionScene> scene;
  std::shared_ptr<Tube> tube(int i) const;
  bool tube_touch(const std::shared_ptr<Tube>& tube, const TouchEvent& e);
  void handle_tube();
  void check_pot(Tube& tube);
  void back_transition(const std::shared_ptr<Tube>& tube);
  void set_hint(bool on);
  void hint(bool on);
  void bounce_tube(int i);
  void stop_handling();
};
// The tilt the aim asks for at axis distances dx, dy from the pot's point.
float aim_rotation(float dx, float dy);

class TubeHolder : public DisplayObject {
 public:
  bool is_open = false;
  void open_closet(bool open, double delay = 0);
  std::shared_ptr<TubeHand> hand() const;
};
std::shared_ptr<TubeHolder> new_tube_holder(const std::shared_ptr<PotionScene>& scene);
// The holder of the five tubes with their clips, its hint armed.
std::shared_ptr<TubeHand> new_hand(const std::shared_ptr<PotionScene>& scene);

// --- the shelves -----------------------------------------------------------------------------------

struct TreeItemDef {
  const char* image;
  float w, h, rotation, x, y;
};
struct JarItemDef {
  const char* image;
  float w, h, rotation;
  int particle_count;
};
struct PlateItemDef {
  const char* image;
  float w, h, x_offset, y_offset;
  int particle_count;
  const char* shadow;
  float shadow_w, shadow_h, shadow_x, shadow_y, shadow_sx, shadow_sy, shadow_r;
};
const std::array<TreeItemDef, 8>& tree_items_def();
const std::array<JarItemDef, 6>& jar_items_def();
const std::array<PlateItemDef, 6>& plate_items_def();

std::shared_ptr<Shelf> new_bg_tree(const std::shared_ptr<PotionScene>& scene, float x, float y);
std::shared_ptr<Shelf> new_bg_jar(const std::shared_ptr<PotionScene>& scene, float x, float y);
std::shared_ptr<Shelf> new_bg_plate(const std::shared_ptr<PotionScene>& scene, float x, float y);

// --- the scene -------------------------------------------------------------------------------------

class PotionScene : public DisplayObject {
 public:
  bool ended = false, is_finished = false;
  std::shared_ptr<CookingDevice> device() const;
  std::shared_ptr<ChalkBoard> board() const;
  std::shared_ptr<TubeHolder> holder() const;
  void fill(int id);
  void fade_in_black(double time, std::function<void()> callback = {});
  void end_scene();
  // Lays out everything below the interface layer.
  void setup_bg();
  // The four layers, the layout, and the home button on top.
  void create();
};
std::shared_ptr<PotionScene> new_hospital_potions();
// The scene object of "hospital_potions" while it is shown; null otherwise.
std::shared_ptr<PotionScene> current_potion_scene();

void register_scene();

// --- the hall's potion desk ------------------------------------------------------------------------

// Builds the desk at (x, y) of `group`: table, flask, the lit ring and its smoke.
std::shared_ptr<hospital_reception::Prop> new_potion_desk(float x, float y, Node* group);

}  // namespace hospital_potions
