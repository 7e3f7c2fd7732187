#pragma once
// The hall's play props: the doctor's masks and gloves with their bin and
// poster, and the water cooler with its cups.
#include <optional>
#include <string>

#include "game/effects/lib_particles.hpp"
#include "game/hospital/reception_room.hpp"
#include "platform/particles/particles.hpp"

namespace hospital_reception {

// --- small helpers of the play props --------------------------------------------------------------

void hall_sound(const std::string& id);
platform::anim::TransitionParams hall_tween(double ms, std::vector<std::pair<std::string, double>> props,
                                            platform::anim::Easing easing = {});
// A node's place on screen, and a move into `to` that keeps it.
platform::display::Vec2 screen_point(const Node& node);
void move_keeping_place(const NodePtr& node, Node* to);
// A preset's options that play it at (x, y) of `group`.
lib_particles::particle_params particles_at(float x, float y, const NodePtr& group);
// Stops a preset's emitter and destroys it, for a prop leaving the hall.
void stop_and_destroy(lib_particles::EmitterPtr (*preset)(const lib_particles::particle_params&));

// --- door lamps and the window -------------------------------------------------------------------

class DoorLight : public Prop {
 public:
  bool is_on = true;
  void turn(bool on);
};
std::shared_ptr<DoorLight> new_door_light(float x, float y, Node* group, std::function<void(bool)> callback = {});

// Whether the town's weather darkens the window's sky: bad weather by day.
bool window_darkens(const std::string& weather, const Json& night);

class ReceptionWindow : public Prop {
 public:
  bool is_opened = true;
  std::optional<int> sound_channel;
  platform::input::ListenerId weather_listener = 0;
  void open(bool opened, bool instant = false);
  void set_weather(bool instant = false);
  void set_darkness(bool dark, bool instant);
  // Only a change of weather rebuilds the view: day or night shows as it was when the hall was built.
  void weather_event(const Json& event);
};
std::shared_ptr<ReceptionWindow> new_reception_window(float x, float y, Node* group);

// --- bonsai and watering can ----------------------------------------------------------------------

// How long before a drop entering the soil strip must start fading so that
// it has gone by the strip's lower edge: drop at drop_y falling vy points
// a ms, its type fading `fade_out_speed` opacity a second.
double drop_fade_lead(float field_bottom_y, float drop_y, float vy, float fade_out_speed);

class Bonsai : public Prop {
 public:
  int grow_id = 0, watered_progress = 0;
  std::vector<int> flower_ids;
  bool is_busy = false, fx_initialized = false;
  platform::input::ListenerId frame_listener = 0;
  void grow();
  void init_fx_fields(bool on);
  void place_field();
  void on_drop(const platform::particles::FieldEvent& e);
  bool touch(const TouchEvent& e);
};
std::shared_ptr<Bonsai> new_bonsai(float x, float y, Node* group);

class WateringCan : public Prop {
 public:
  std::optional<int> loop_channel;
  void on_tool_touch(const TouchEvent& e);
  void play_loop_sound(bool on);
};

class WateringCanDesk : public Prop {
 public:
  std::shared_ptr<WateringCan> can;
  void enable(bool on) override;
};
std::shared_ptr<WateringCanDesk> new_watering_can_desk(float x, float y, Node* group, ReceptionRoom& room);

// --- masks, gloves and the bin ------------------------------------------------------------------

struct AccessoryKind {
  std::string name;  // "mask" or "gloves"
  std::string box_back, box_front, image, shadow;
  float w, h, place_x, place_y;
  std::string pickup, use, drop;
  std::string variable, field, action;
};
const AccessoryKind& accessory_kind(const std::string& name);

// A piece resting in a box on a prop, pulled up out of it and carried: a
// mask, gloves, a tissue. Up to 7 points it stays in its box and sinks back
// when let go; a sideways move of more than 10 points lets it go.
class BoxPiece : public DisplayObject {
 public:
  std::string idx;
  bool enabled = false, pulled_out = false, focus = false;
  std::optional<float> rest_y;
  float offset_x = 0, offset_y = 0, start_x = 0;
  std::uint64_t listener = 0;
  std::function<bool()> box_enabled;
  std::weak_ptr<DisplayObject> holder;  // the box whose items list it while it rests there
  bool touch(const TouchEvent& e);
  void listen();
  // Stops taking touches and falls off the screen.
  void fall(float shown_height);

 protected:
  virtual void on_pulled_out() {}
  virtual void on_carried(const TouchEvent&) {}
  // Let go after it left its box.
  virtual void on_released(const TouchEvent&) {}
};
// A piece let go in the hall falls, eased in, to just below the screen in
// 0.8 ms a point plus 150 ms; then the room destroys it by `idx`.
void fall_off_screen(DisplayObject& piece, const std::string& idx, float shown_height);
// The box's new piece pops in: up from `from_y` to `to_y` and from scale
// (0.6, 0.8) to 1 in 250 ms, taking touches once grown.
void pop_into_box(DisplayObject& box, const std::shared_ptr<BoxPiece>& piece, float from_y, float to_y);

class AccessoryBox;

class AccessoryPiece : public BoxPiece {
 public:
  const AccessoryKind* kind = nullptr;
  std::weak_ptr<AccessoryBox> box;

 protected:
  void on_pulled_out() override;
  void on_released(const TouchEvent& e) override;
};

class AccessoryBox : public Prop {
 public:
  const AccessoryKind* kind = nullptr;
  int count = 0;
  std::shared_ptr<AccessoryPiece> new_piece();
  void spawn(bool instant);
};

class AccessoriesDesk : public Prop {
 public:
  std::shared_ptr<AccessoryBox> maskbox, glovebox;
  void enable(bool on) override;
};
std::shared_ptr<AccessoriesDesk> new_accesories_desk(float x, float y, Node* group);

// The poster's turn after a drag: within 15 degrees either way of upright.
float clamp_poster(float rotation);

class AccessoriesBin : public Prop {
 public:
  bool is_bin_busy = false, swing_sound = false, poster_focus = false;
  float finger_angle = 0;
  bool touch(const TouchEvent& e);
  bool poster_touch(const TouchEvent& e);
  void bounce_bin(bool to_bin = false);
};
std::shared_ptr<AccessoriesBin> new_accesories_bin(float x, float y, Node* group);

// Dresses the hall's pet in a mask or gloves, or takes both off.
void wear_accessory(const AccessoryKind& kind);
void take_off_accessories();

// --- feeding by drag ------------------------------------------------------------------------------

// The pet's mouth point as a dragged food aims at it: 15 points below the
// mouth, on screen.
Json mouth_point_of(const lib_character::Character& pet);
// Whether `food` lies less than 50 points from the pet's aimed mouth point
// (the mouth opens for it).
bool near_mouth(const lib_character::Character& pet, const Node& food);
// Whether the middle of `food`'s picture lies within 28 points of the pet's
// mouth itself (the pet takes it).
bool on_mouth(const lib_character::Character& pet, const Node& food);
// Opens the mouth as the food comes near and closes it (a seated pet is
// seated again) as it leaves.
void mouth_follows(ReceptionRoom& room, lib_character::Character& pet, const Node& food);

// --- tissues -----------------------------------------------------------------------------------------

class TissueBox;

class Tissue : public BoxPiece {
 public:
  std::weak_ptr<TissueBox> box;
  bool animation_active = false;
  std::optional<int> wipe_sound;
  void pull_out();
  void end_wiping();

 protected:
  void on_pulled_out() override;
  void on_carried(const TouchEvent& e) override;
  void on_released(const TouchEvent& e) override;
};

class TissueBox : public Prop {
 public:
  int tissues_cnt = 0;
  void spawn_tissue(bool no_animation = false);
};

class TissueShelf : public Prop {
 public:
  std::shared_ptr<TissueBox> tissues;
  void enable(bool on) override;
};
std::shared_ptr<TissueShelf> new_tissue_shelf(float x, float y, Node* group);

// --- the water cooler -------------------------------------------------------------------------------

inline constexpr int kCupStack = 5;
// The tank's water scale after pour n (1 to 6).
std::pair<float, float> tank_level(int pour);
// Whether a finger that has moved (dx, dy) from where it began keeps a cup
// in the holder: it must stay within 10 points sideways, or move down within
// 75 degrees of straight down.
bool keeps_cup(float dx, float dy);

class WaterCooler;

class WaterCup : public DisplayObject {
 public:
  std::string idx;
  std::weak_ptr<WaterCooler> cooler;
  bool in_holder = false, inserting = false, in_water_cooler = false, is_full = false, enabled = true;
  bool focus = false;
  std::weak_ptr<WaterCup> parent_cup, child_cup;
  std::optional<float> original_y;
  float offset_x = 0, offset_y = 0, last_event_x = 0, last_event_y = 0, start_x = 0, start_y = 0;
  std::uint64_t listener = 0;
  platform::input::ListenerId follow_listener = 0;
  bool touch(const TouchEvent& e);
  void to_drag_layer();
  void fill(std::function<void()> callback);
  void finish_fill(std::function<void()> callback);
  void crumble();
  void squeeze(float k, double ms = 0);
  void listen(bool on);
  void drink();
  void fall();
};
using CupPtr = std::shared_ptr<WaterCup>;

class WaterCooler : public Prop {
 public:
  std::shared_ptr<WaterCup> cup;  // under the tap
  int animation = 0;              // pours since the last refill
  std::weak_ptr<WaterCup> last_cup;
  int cup_count = 0, curr_cup_count = 0;
  platform::input::ListenerId trim_listener = 0;

  bool touch(const TouchEvent& e, bool tank);
  int calc_curr_cup_count();
  void spawn_cup(bool no_animation = false);
  bool insert_cup(const CupPtr& cup);
  void pour(bool flag);
  void trim_bubbles();
  void stream_once(const NodePtr& stream, bool empty_cup, double original_y, std::function<void()> done,
                   bool rise_again = true);
  NodePtr new_stream(Node* parent);
  void switch_off();
};
std::shared_ptr<WaterCooler> new_water_cooler(float x, float y, Node* group);

// --- the reception desk and the waiting table --------------------------------------------------------

class DeskComputer : public DisplayObject {
 public:
  bool is_on = false;
  bool touch(const TouchEvent& e);
};

class DeskMouse : public DisplayObject {
 public:
  bool touch(const TouchEvent& e);
};
// Where the mouse hops from `x`: from 0 or right of it to -12..-10, else to 0..2.
std::pair<int, int> mouse_hop_range(float x);

// The pen and the flower squash when tapped and take no tap until they settle.
class DeskPen : public DisplayObject {
 public:
  bool is_busy = false;
  bool touch(const TouchEvent& e);
  void bounce();
};

class DeskFlower : public DisplayObject {
 public:
  bool is_busy = false;
  // `on_pot`: the touch came through the pot's rectangle, which always counts.
  bool touch(const TouchEvent& e, bool on_pot);
  void bounce();
};

class ReceptionDesk : public Prop {
 public:
  std::shared_ptr<DeskComputer> computer;
  std::shared_ptr<DeskMouse> mouse;
  std::shared_ptr<DeskPen> pen;
  std::shared_ptr<DeskFlower> flower;
};
std::shared_ptr<ReceptionDesk> new_reception_desk(float x, float y, Node* group);

class DeskMagazines : public DisplayObject {
 public:
  bool touch(const TouchEvent& e);
  bool playing() const;
};

// The disinfectant spray: carried over the pet it puffs mist every 700 ms
// (the first 250 ms after the pickup) and disinfects the pet while its
// nozzle is over it.
class DisinfectantSpray : public Prop {
 public:
  static constexpr float kNozzleX = -19, kNozzleY = -60;
  void on_tool_touch(const TouchEvent& e);
  void on_park(const Json& event);
  void burst();
  // Ends the pet's disinfecting clip; a seated pet is seated again after it.
  static void end_pet_animation();
};

class WaitingDesk : public Prop {
 public:
  std::shared_ptr<DeskMagazines> magazines;
  std::shared_ptr<DisinfectantSpray> spray;
  void enable(bool on) override;
};
std::shared_ptr<WaitingDesk> new_waiting_desk(float x, float y, Node* group, ReceptionRoom& room);

}  // namespace hospital_reception
