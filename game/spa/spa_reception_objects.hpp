#pragma once
// The spa reception's own objects: the three doors into the treatment rooms,
// the light glows, the props on the shelf and the desks (baby powder,
// perfume bottles, tissue box, bamboo, trash can, laptop) and the fish tank
// with its food can. Each reports to the reception through hooks and
// callbacks; none of them sends a game action itself, except the desk lamp's
// daily challenge.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace lib_character {
class Character;
}

namespace spa_reception {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;

inline constexpr const char* kDir = "images/spa/reception/";

// The glide back to a park spot: 50 ln(2d) ms, 0 for a release within half a
// point of the spot.
double park_glide_time(double distance);

// --- doors and lights ------------------------------------------------------------

// The door kinds' pictures and opening sounds: "bath", "face", "dentist";
// null for another kind.
const Json* reception_doors_def(const std::string& kind);

struct DoorParams {
  std::string kind = "bath";
  float x = 0, y = 0;
  Node* group = nullptr;
};
class SpaDoor : public DisplayObject {
 public:
  DoorParams params_;
  std::string sound, scene_name;
  bool opened = false, enabled = false;
  std::function<void(SpaDoor& door, bool opened)> on_open;
  void open(bool opened, bool no_hook = false, bool silent = false);
  void enable(bool on) { enabled = on; }
};
// Null for a kind outside the door table (and a debug line).
std::shared_ptr<SpaDoor> new_spa_door(DoorParams params);

struct LightParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(bool is_on)> callback;
};
class SpaLight : public DisplayObject {
 public:
  LightParams params_;
  bool is_on = true, enabled = false;
  std::string type;  // "lamp": the desk lamp's glow, whose switch-on counts for the daily challenge
  void enable(bool on) { enabled = on; }
  void toggle();
};
std::shared_ptr<SpaLight> new_spa_light(LightParams params);

// --- props -------------------------------------------------------------------------

// The perfume bottles by id 1..3: {image, width, height, shadow_w, shadow_h,
// shadow_y, particle, sound}; null outside the table.
const Json* reception_perfumes_def(int id);
// The used tissues dropped where a tissue is let go.
const Json& reception_trash_def();

struct PropParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  NodePtr particles_group;  // the powder's puffs
  int id = 1;               // the perfume bottle
  std::function<void(const std::string& what)> callback;  // the bamboo: "bounce"
  std::function<void(bool is_opened)> toggled;             // the trash can and the laptop
};

// The baby powder and the perfume bottles: lifted, squeezed while held,
// mirrored by their owner towards the pet, glided home.
class SprayBottle : public DisplayObject {
 public:
  bool powder = false;
  int id = 1;
  float park_x = 0, park_y = 0;
  bool is_parking = false, enabled = false;
  // No emitter fields: the particle presets own the emitters and are reached by
  // this id (the powder's by its preset's name), as their callers rely on.
  std::string particle_id;
  std::function<void(SprayBottle&, bool lifted)> on_pick_up;
  std::function<void(SprayBottle&)> on_moved;
  std::function<void(SprayBottle&, const std::string& phase)> on_park;
  int bursts = 0;  // puffs or sprays started (for the owner's rules and tests)
  void enable(bool on) { enabled = on; }
  void open(bool opened, bool instant = false);  // the powder's lid
  void pick_up();
  void squeeze(bool on);
  void check_direction();
  void park();
  bool touch(const TouchEvent& e);

 private:
  friend std::shared_ptr<SprayBottle> make_bottle(bool powder, PropParams& p);
  void burst();
  void squeeze_step(int step);
  void land();
  bool squeezing_ = false, lifted_ = false;
  float dx_ = 0, dy_ = 0;
  NodePtr emitter_parent_, particles_group_;
};
std::shared_ptr<SprayBottle> new_baby_powder(PropParams params);
std::shared_ptr<SprayBottle> new_perfume_bottle(PropParams params);

class HandkerchiefBox : public DisplayObject {
 public:
  bool in_box = true, animation_active = false, enabled = false;
  int tissue_cntr = 0;
  std::optional<int> sound_channel;
  // The reception's pet, for the wiping.
  std::function<std::shared_ptr<lib_character::Character>()> pet;
  std::function<void(HandkerchiefBox&, bool lifted, const NodePtr& tissue)> on_pick_up;
  void enable(bool on) { enabled = on; }
  bool touch_box(const TouchEvent& e);
  bool touch_tissue(const NodePtr& tissue, const TouchEvent& e);

 private:
  void end_wiping();
  bool rising_ = false;
};
std::shared_ptr<HandkerchiefBox> new_handkerchief_box(PropParams params);

class Bamboo : public DisplayObject {
 public:
  bool is_bouncing = false, enabled = false;
  std::function<void(const std::string& what)> callback;
  void enable(bool on) { enabled = on; }
  void bounce_all(int stalk);
  void bounce(int stalk, std::function<void()> step);

 private:
  std::optional<float> rest_y_[4];
};
std::shared_ptr<Bamboo> new_bamboo(PropParams params);

// The trash can and the laptop: shut or open, toggled by a touch.
class ToggleProp : public DisplayObject {
 public:
  bool is_opened = false, enabled = false;
  std::string open_sound, close_sound;
  double volume = 0.5;
  std::function<void(bool is_opened)> callback;
  void enable(bool on) { enabled = on; }
  void open(bool opened, bool silent = false);
};
std::shared_ptr<ToggleProp> new_trash_can(PropParams params);
std::shared_ptr<ToggleProp> new_nails_laptop(PropParams params);

// --- the fish tank -------------------------------------------------------------------

struct FishParams {
  float x = 0, y = 0;
  Node* group = nullptr;
};
class SpaFish : public DisplayObject {
 public:
  bool is_grown = false;
  void grow();
};
std::shared_ptr<SpaFish> new_spa_fish(FishParams params);

struct FishTankParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(const std::string& kind)> callback;  // "start", "stop", "grow"
};
class FishTank : public DisplayObject {
 public:
  FishTankParams params_;
  bool enabled = false, is_bubbling = false;
  float target_r = 0;
  std::function<void(FishTank&, bool lifted)> on_pick_up;
  void enable(bool on) { enabled = on; }
  void start_fish(bool on);
  void fish_move();
  void wiggle(bool on, const std::string& item);
  void feed(bool inside);
  void food_particles(bool on);
  void pick_up();
  void park_food();
  void bubble();
  bool touch(const TouchEvent& e);
  // Whether a can centre (tank frame) lies over the water.
  static bool in_feeding_zone(float x, float y);
  std::shared_ptr<SpaFish> fish() const;

 private:
  void ripple(int n, float x);
  float dx_ = 0, dy_ = 0;
  float bubble_x_ = 0;
};
std::shared_ptr<FishTank> new_fish_tank(FishTankParams params);

}  // namespace spa_reception
