#pragma once
// The salon's objects: furnishings, stations, closets, tools and props. Each
// is a Prop (scene_hairdresser.hpp) built by its new_ function from one
// option record; the room wires their callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_color_slider.hpp"
#include "game/salon/scene_hairdresser.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace scroll_view {
class ScrollView;
}

namespace scene_hairdresser {

using platform::particles::EmitterPtr;

struct ObjectParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  int id = 1;
  std::string sid;  // text ids (tools, foam looks)
  NodePtr particles_group;
  std::function<void(const TouchEvent&)> callback;  // floor tap
  std::function<void(bool is_on)> lamp_callback;    // after a lamp's tap, with its new state
  std::function<void(const TouchEvent&)> put_character_on;
  std::function<void(const Json& category, const Json& item_id, bool refused)> on_apply_item;
  std::function<bool(Node* item)> can_use_item;  // the closet item, sample or preview; null for none
  std::function<void(Prop& item)> on_create_item;
  std::function<void(bool)> on_open, on_spray;
  std::function<void(const TouchEvent&)> on_tissue_touch;
  std::function<bool()> can_open;  // null: never opens
  bool can_open_always = false;
  Json categories = Json::array();
  float width = 0, height = 0;
};
void place(Prop& obj, const ObjectParams& p);

// A finger on one item of a scrolling column (a closet's shelves, the
// hairstyle screen): let go inside the item, it is a tap; moved more than
// `tolerance` up or down first, the column takes the touch and scrolls.
class ListTouch {
 public:
  // One phase of the finger on `item`; `on_tap` runs for a tap.
  void touch(const TouchEvent& e, const NodePtr& item, scroll_view::ScrollView* column, float tolerance,
             const std::function<void()>& on_tap);

 private:
  std::weak_ptr<Node> focused_;
};
// While `owner` is disabled, a finger on the column's empty parts does not scroll it.
void lock_while_disabled(Prop& owner, scroll_view::ScrollView& column);

// --- furnishings ------------------------------------------------------------------

class SalonFloor : public Prop {
 public:
  std::function<void(const TouchEvent&)> callback;
  bool touch(const TouchEvent& e) override;
};
std::shared_ptr<SalonFloor> new_salon_floor(const ObjectParams& p);

class SalonWall : public Prop {};
std::shared_ptr<SalonWall> new_salon_wall(const ObjectParams& p);

class SalonLamp : public Prop {
 public:
  bool is_on = true;
  std::string particle_id;
  float swing_amount = 5;
  std::function<void(bool is_on)> callback;
  void switch_on(bool on);
  void swing(float x, float y);
  void spawn_particles();
  bool touch(const TouchEvent& e) override;
};
std::shared_ptr<SalonLamp> new_salon_lamp(const ObjectParams& p);
std::shared_ptr<Prop> new_salon_table(const ObjectParams& p);

class SalonBouquet : public Prop {
 public:
  void spawn_particles();
  bool touch(const TouchEvent& e) override;
};
std::shared_ptr<SalonBouquet> new_salon_bouquet(const ObjectParams& p);

class SalonPerfume : public Prop {
 public:
  EmitterPtr emitter, emitter1;
  void squeeze(bool on);
  void perfume_particles(bool on);
  void on_grab(const Json& info) override;
  void on_park(const Json& info) override;
  void on_tool_touch(const TouchEvent& e) override;
};
std::shared_ptr<SalonPerfume> new_salon_perfume(const ObjectParams& p);

// --- shelves, towel, broom, closet items -----------------------------------------------

std::shared_ptr<Prop> new_salon_shelf(const ObjectParams& p);
std::shared_ptr<Prop> new_towel_hanger(const ObjectParams& p);

class SalonTowel : public Prop {
 public:
  std::optional<int> towel_channel_id;
  void play_towel_sound();
};
std::shared_ptr<SalonTowel> new_salon_towel(const ObjectParams& p);

class SalonBroom : public Prop {
 public:
  NodePtr particles_group;
  std::optional<int> broom_channel_id;
  bool has_start() const override { return true; }
  void start(bool on) override;
  void sweep();
  void play_broom_sound(bool on);
  void on_park(const Json& info) override;
};
std::shared_ptr<SalonBroom> new_salon_broom(const ObjectParams& p);

class ClosetItem : public Prop {
 public:
  Json def;
  int id = 0;
  bool is_active = false;
  std::optional<int> spray_sound_channel_id;
  EmitterPtr emitter1, emitter2, emitter3;
  std::function<void(const Json& category, const Json& item_id)> on_apply_item;
  void spray_particles(bool on, bool silent = false);
  void play_spray_sound(bool on);
  void activate(bool on);
  void on_tool_touch(const TouchEvent& e) override;
};
std::shared_ptr<ClosetItem> new_closet_item(const ObjectParams& p, const Json& def);

// --- closets ------------------------------------------------------------------------

class SalonCloset : public Prop {
 public:
  ObjectParams params_;
  int id = 1;
  Json def;
  bool is_opened = false;
  int shelves_cnt = 0;
  float shelf_height = 0, limit_bot = 0, scroll_tolerance = 20, last_sound_y = 0;
  std::vector<std::string> item_idxs;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  Json prepare_items_def() const;
  void create_interior();
  void open(bool opened, bool silent = false);
  void on_open(bool opened);
  void enable_closet(bool on, bool only_self);
  void enable(bool on) override { enable_closet(on, false); }
  bool touch(const TouchEvent& e) override;
  void select_item(const std::string& category, const Json& item_id, bool instant);
  std::optional<bool> item_before_drag(ClosetItem& item, const TouchEvent& e);
  void clamp_scroll();

 private:
  ListTouch list_touch_;
  std::weak_ptr<Node> dragged_;  // a spray held but not yet carried out
  bool column_dragged_ = false;  // a finger was scrolling the column at the last frame
};
std::shared_ptr<SalonCloset> new_salon_closet(const ObjectParams& p);

// --- tools ---------------------------------------------------------------------------

class SalonTool : public Prop {
 public:
  Json def;
  float active_rotation = 0;
  bool has_rotation = false, is_active = false, hair_on = false;
  int messy_counter = 0;
  std::string particle_id, fx_field_name;
  EmitterPtr emitter;
  platform::particles::FieldPtr fx_field;
  std::optional<int> hairdryer_sound_channel_id, scissors_sound_channel_id, brush_channel_id;
  int brush_sound_id = 1;
  bool pump_active_look = true;
  void activate(bool active, bool instant = false);
  void on_grab(const Json& info) override;
  void on_park(const Json& info) override;
  void on_tool_touch(const TouchEvent& e) override;
  void on_activate(bool active);
  void switch_on(bool on);
  void start_scissors(bool on);
  void pump(bool on);
  void play_particles();
  void play_brush_sound();
  void messy_step();
  void on_tool_destroy();
  // Reference and head points in content space; false without a pet slot.
  bool measure(float& distance, float& dy);
  // The point the tool is measured from, where it works, on the screen.
  platform::display::Vec2 working_point() const;

 private:
  bool working_flag() const;
  void set_working(bool on);
  bool activated_ = false;
};
std::shared_ptr<SalonTool> new_salon_tool(const ObjectParams& p);
const Json& salon_tools_def();
// The start and stop distances of a tool kind; the stop compares with >= for the brush.
struct ToolRange {
  float start, stop;
  bool stop_inclusive;
};
ToolRange tool_range(const std::string& kind);
// The working decision at distance d: +1 start, -1 stop, 0 nothing.
int tool_step(const std::string& kind, bool working, float d);
// The messy-hair step: 1 -> 2, 2 -> 0, 0 stays.
int next_messy(int messy);
// The rubbing step: 0 -> 2, 2 -> 1.
int rubbed_messy(int messy);

// --- washing ----------------------------------------------------------------------------

class ShampooFoam : public Prop, public platform::skeleton::Colorable {
 public:
  NodePtr particles_group;
  std::function<bool()> is_water_running;
  std::string id = "none";
  Json def;
  bool water_running = false, has_hair = false;
  bool focused = false;
  std::optional<int> foaming_channel_id;
  int messy_counter = 0;
  // The foam keeps its own colours whatever the slot colour is.
  void setFillColor(float, float, float) override {}
  NodePtr picture() const;
  void pour(bool on, const std::string& shampoo_id = "shampoo_1");
  bool foam();
  void auto_foam(bool on);
  void set_shampoo(const std::string& shampoo_id);
  void shampoo_particles(bool on);
  void shampoo_particles_auto(bool on);
  void play_foaming_sound(bool on);
  void water_particles(bool on, std::optional<double> delay = std::nullopt);
  std::pair<bool, bool> stop();
  bool touch(const TouchEvent& e) override;
};
std::shared_ptr<ShampooFoam> new_shampoo_attachment(NodePtr particles_group, std::function<bool()> is_water_running);

class WashingChair : public Prop {
 public:
  ObjectParams params_;
  bool is_opened = false;
  std::optional<int> water_sound_channel_id;
  void open(bool on, bool instant = false);
  void fill(bool on, bool instant = false);
  void play_water_sound(bool on);
  bool insert_character(const PetPtr& pet);
  void on_insert_character(bool on);
  bool touch(const TouchEvent& e) override;
};
std::shared_ptr<WashingChair> new_washing_chair(const ObjectParams& p);

// --- stations ------------------------------------------------------------------------------

class Station : public Prop {
 public:
  ObjectParams params_;
  virtual bool insert_character(const PetPtr& pet) = 0;
  bool touch(const TouchEvent& e) override;
};

class HairstyleChair : public Station {
 public:
  std::optional<bool> is_active;
  bool insert_character(const PetPtr& pet) override;
  void activate_hood(bool active, std::function<void()> on_done, double delay, const Json& hair_id);
  void shake_hood(bool on);
  void shake_step(const std::string& layer_name);
  void start_particles(bool play, std::optional<int> color_id);
  // The options are not used: every hint nudges the chair alike.
  void hint(const Json& options = Json::object());
};
std::shared_ptr<HairstyleChair> new_hairstyle_chair(const ObjectParams& p);

class HairstyleScreen : public Prop {
 public:
  ObjectParams params_;
  bool is_silent = true;
  float last_sound_y = 0;
  int count = 0;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  void enable(bool on) override;
  using Prop::bounce;
  void bounce(const NodePtr& preview);
  bool touch(const TouchEvent& e) override;
  void scroll_sound();

 private:
  ListTouch list_touch_;
};
std::shared_ptr<HairstyleScreen> new_hairstyle_screen(const ObjectParams& p);
// The list the screen shows: a no-hair entry, every wardrobe hair (hair_id
// its position from 1), a no-hair entry.
Json hairstyle_list();
// The trimmed skeleton data the previews share.
Json preview_skeleton_data(const Json& skeleton, const Json& hair_list);

class MakeupChair : public Station {
 public:
  bool insert_character(const PetPtr& pet) override;
};
std::shared_ptr<MakeupChair> new_makeup_chair(const ObjectParams& p);

class MakeupTable : public Prop {
 public:
  ObjectParams params_;
  bool is_on = false;
  std::optional<int> slider_channel_id;
  std::weak_ptr<lib_character::Character> character_handle;
  std::weak_ptr<Node> character_parent;
  std::vector<std::string> item_idxs;
  void switch_on(bool on, bool silent = false);
  void select_item(const Json& category, const Json& item_id, bool instant, bool toggling = false);
  bool can_apply(Prop* item);
  void update_colors();
  void reset_sliders();
  void add_reflection(bool on, const PetPtr& pet);
  void update_reflection();
  void start_reflection(bool on);
  void follow();
  void enable(bool on) override;
  bool touch(const TouchEvent& e) override;
  void on_slider(int which, lib_color_slider::ColorSlider& s, double fraction, double x);

 private:
  platform::input::ListenerId late_ = 0;
  std::weak_ptr<Node> focused_;
};
std::shared_ptr<MakeupTable> new_makeup_table(const ObjectParams& p);
// {color {r,g,b,1}, value, x}: a stored record, else the black default.
Json eyelash_record(const Json& stored);

class FurMachine : public Station {
 public:
  double offset = 0;
  std::optional<int> spray_channel_id;
  std::shared_ptr<lib_color_slider::ColorSlider> color_slider;
  bool insert_character(const PetPtr& pet) override;
  void spray(bool on, const Json& color);
  void play_spray_sound(bool on, double x, double previous);
  void create_color_slider();
  void reset_slider();
  bool can_apply();
  void enable(bool on) override;
  void on_slider(double fraction, double x);
};
std::shared_ptr<FurMachine> new_fur_machine(const ObjectParams& p);

// --- blush and tissues -------------------------------------------------------------------

class BlushPalette : public Prop {
 public:
  Json targets = Json::array();
  void park_brush(Prop& brush, bool instant, std::function<void()> on_done);
};
std::shared_ptr<BlushPalette> new_blush_palette(const ObjectParams& p);

class BlushBrush : public Prop {
 public:
  NodePtr particles_group;
  bool is_active = false, pointing = false;
  int blush_color = 0;
  std::optional<int> brush_channel_id;
  void activate(bool on);
  void set_color(int color, bool instant = false);
  void on_tool_touch(const TouchEvent& e) override;
  void blush_particles(bool on, std::optional<int> color = std::nullopt);
  void play_brush_sound(const std::string& where);
};
std::shared_ptr<BlushBrush> new_blush_brush(const ObjectParams& p);
// The powder colour of a pan (1..3) as 0..1 values.
Json powder_color(int pan);
// Half-width of the palette band around its centre.
float palette_band(bool pointing);
// The next blush strength of a stroke (+0.01, 0.9..1 -> 1) and of a wipe (-0.01).
double blush_stroke_alpha(std::optional<double> alpha);
double blush_wipe_alpha(std::optional<double> alpha);

class TissueSheet : public Prop {
 public:
  std::function<void()> on_dropped;
  std::optional<int> tissue_channel_id;
  bool just_cleaned = false;
  void set_mode(const std::string& mode);
  void show(bool instant);
  void pull_out();
  void park(std::function<void()> done) override;
  void play_tissue_sound();
};

class TissueBox : public Prop {
 public:
  ObjectParams params_;
  int tissue_cntr = 0;
  std::shared_ptr<TissueSheet> new_tissue(bool instant);
  // The box's own squash, in place of the prop behaviour's bounce(options).
  void bounce();
  void enable(bool on) override;
  bool tissue_touched(const std::weak_ptr<TissueSheet>& tissue, const TouchEvent& e);
  // The tissue pulled out last, while it lives.
  std::shared_ptr<TissueSheet> get_tissue_pulled() const { return pulled.lock(); }
  std::weak_ptr<TissueSheet> pulled;
};
std::shared_ptr<TissueBox> new_tissue_box(const ObjectParams& p);

}  // namespace scene_hairdresser
