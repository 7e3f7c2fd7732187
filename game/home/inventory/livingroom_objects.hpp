#pragma once
// The living room's own objects (the wool ball, the bookshelf with its game
// box, the camera, the pillows, the sofa, the radio, the fishbowl with its
// fish, the television) and the art room's hanging tools. Each reports the
// player's touches to its room through the callbacks it was built with.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object_spine.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"

namespace home_lib_inventory {
struct PresetOptions;
}
namespace platform::physics {
class Body;
class Joint;
}  // namespace platform::physics

namespace home_lib_inventory {

// The ad layer shows a banner; with `with_show_ads` only while the setting
// `showAds` is on as well.
bool banner_on(bool with_show_ads);
// One named transition of `owner` on `target`; `done` runs at its end (the
// owner's destroy cancels it, and `done` with it).
void tween(DisplayObject& owner, const std::string& name, const NodePtr& target, double time, const char* easing,
           std::vector<std::pair<std::string, double>> props, std::function<void()> done = {});

// --- the wool ball ----------------------------------------------------------------

class Wool;
struct WoolParams {
  Json id = 1;
  float x = 0, y = 0;  // the resting place
  Node* group = nullptr;
  std::optional<float> floor_y;  // default: the bottom screen edge - 20
  std::function<void(Wool&)> began_callback, moved_callback, ended_callback;
};

// The centre of a resting ball of body radius r whose bottom lies 16 px
// below y.
float wool_rest_y(float y, float radius);
// Where a park turns the ball to: 360 from above 180 degrees, else 0 (the
// rotation first brought into 0 .. 360).
float wool_park_rotation(float rotation);

class Wool : public FurnitureObject {
 public:
  WoolParams options;
  Json sound_id;
  float radius = 15;
  bool is_parked = false, is_parking = false, game_mode = false;
  float touch_dx = 0, touch_dy = 0;  // the finger's offset from the centre when it took the ball
  bool is_moved = false;  // kept by the living room between grab and throw

  void set(const Json& id) override;
  void park(std::function<void()> callback = {}, bool instant = false);
  void start_play(std::function<void()> callback = {});
  void stop_play();
  bool touch(const TouchEvent& event) override;
  float floor_y() const;
  bool held() const { return joint_ != nullptr; }

 private:
  friend std::shared_ptr<Wool> new_wool(WoolParams params);
  std::shared_ptr<platform::physics::Body> body_;
  std::shared_ptr<platform::physics::Joint> joint_;
  std::vector<NodePtr> walls_;
  bool focused_ = false, started_world_ = false;
  std::uint64_t world_generation_ = 0;
  void remove_joint();
  void on_collision(bool began, platform::display::Vec2 velocity);
};
std::shared_ptr<Wool> new_wool(WoolParams params);

// --- bookshelf, camera, pillows, sofa, radio -------------------------------------------

struct BookshelfParams {
  FurnitureParams furniture;
  std::function<void()> gamebox_callback;
  std::function<void(Furniture&)> on_set_callback;
  // A tap released on the Christmas tree (the room opens the decorating scene).
  std::function<void()> xmas_tree_callback;
};
std::shared_ptr<Furniture> new_livingroom_bookshelf(BookshelfParams params);
// The bookshelf's variant is the Christmas tree, lit and hung with lights.
bool xmas_tree_lit(const Furniture& bookshelf);

struct CameraParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void()> callback;
  bool big_flash = false;
};
class Camera : public DisplayObject {
 public:
  CameraParams options;
  bool enabled = true;
  void take_photo();
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<Camera> new_livingroom_camera(CameraParams params);

struct PillowParams {
  std::string def_name = "livingroom_pillow";
  Json id = 1;
  float x = 0, y = 0;
  Node* group = nullptr;
  bool flipped = false;
  std::string particles_id = "pillow";
  std::function<void()> callback;
  std::function<bool()> prevent_bounce_check;
};
// Depth of a pillow's press and squash of the sofa for a sofa jump's action
// ("act_sofa1" .. "act_sofa3"); nullopt for any other action.
std::optional<float> pillow_jump_depth(const std::string& action);
std::optional<float> sofa_jump_squash(const std::string& action);

class Pillow : public FurnitureObject {
 public:
  PillowParams options;
  bool jumping = false;
  void set(const Json& id) override;
  void jump(std::function<void()> callback = {});
  void splash();
  void sofa_splash(int strength);
  void sofa_jump(const std::string& action, int value);
  bool touch(const TouchEvent& event) override;

 private:
  friend std::shared_ptr<Pillow> new_livingroom_pillow(PillowParams params);
  platform::input::ListenerId jump_listener_ = 0;
  std::vector<std::string> emitters_;
  void reset();
  std::string emitter(const std::string& suffix, const PresetOptions& o);
};
std::shared_ptr<Pillow> new_livingroom_pillow(PillowParams params);

struct SofaParams {
  FurnitureParams furniture;
  std::function<void(const TouchEvent&)> callback;
  std::function<bool()> prevent_bounce_check;
};
std::shared_ptr<Furniture> new_livingroom_sofa(SofaParams params);

struct RadioParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(class Radio&)> callback;
};
class Radio : public DisplayObject {
 public:
  RadioParams options;
  bool is_on = false, enabled = true;
  void set_play_radio(const std::optional<std::string>& station);
  void play_boom(bool on);
  void boom_bounce(const std::string& small, const std::string& large);
  void enable(bool on) { enabled = on; }
  bool tap();

 private:
  friend std::shared_ptr<Radio> new_livingroom_radio(RadioParams params);
  bool notes_made_ = false;
};
std::shared_ptr<Radio> new_livingroom_radio(RadioParams params);

// --- fishbowl, fish, television ----------------------------------------------------

struct FishbowlParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void()> callback;
};
class Fishbowl : public DisplayObject {
 public:
  FishbowlParams options;
  bool enabled = true, is_dirty = false;
  void set_dirty(bool flag);
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<Fishbowl> new_livingroom_fishbowl(FishbowlParams params);

struct FishParams {
  Json id = 1;
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(const std::string& previous_mode)> callback;
  bool no_direct_touch = false;
};
// The fish's animation and loop for a name of `animate`.
struct FishAnimation {
  std::string animation;
  bool loop = true, busy = false, cancels_swim = false;
  std::string mode;
};
FishAnimation fish_animation(const std::string& name);
// The tricks a touch chooses from: six, or four while ads show a banner.
std::vector<std::string> fish_tricks(bool banner_shown);
// A swim's target range from x (the far half towards the farther end).
std::pair<int, int> fish_swim_range(float x);
// ms to swim from x to target.
double fish_swim_time(float x, float target);

// A slot object of catalog "livingroom_fish", so that edit mode switches it
// off and on and steps through its skins.
class Fish : public FurnitureObject {
 public:
  FishParams options;
  lib_object_spine::SpinePtr spine;  // the skeleton figure
  std::string mode = "float";
  bool is_busy = false;
  void animate(const std::string& name);
  void set(const Json& id) override;
  void start(bool on);
  void set_swim(bool on);
  void swim(bool on);
  void splash();
  bool touch(const TouchEvent& event) override;

  void on_spine(const Json& event);
};
std::shared_ptr<Fish> new_fish(FishParams params);

struct TvParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void()> callback;
};
class Tv : public DisplayObject {
 public:
  TvParams options;
  bool enabled = true, switched_on = false;
  void switch_on(bool on);
  void enable(bool on) { enabled = on; }

 private:
  friend std::shared_ptr<Tv> new_livingroom_tv(TvParams params);
  bool focused_ = false;
};
std::shared_ptr<Tv> new_livingroom_tv(TvParams params);

// --- the art room's tools ----------------------------------------------------------

struct ArtToolsParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void()> callback;
  bool kitchen = false;  // the kitchen's cutlery on a rod instead of the painting tools
};
// One step of a tool's swing: rotation and duration at speed 1, amplitude 1.
struct SwingStep {
  float rotation;
  double time;
  const char* easing;
};
const std::vector<SwingStep>& tool_swing_steps();
class ArtRoomTools : public DisplayObject {
 public:
  ArtToolsParams options;
  bool enabled = true, is_swinging = false;
  void swing(bool on = true, double time_factor = 1, double angle_factor = 1, int reverse = 0);
  void enable(bool on) { enabled = on; }

 private:
  // The running swings' step chains (each tool's timer and transitions hold them weakly).
  std::vector<std::shared_ptr<std::function<void(std::size_t)>>> steps_;
};
std::shared_ptr<ArtRoomTools> new_art_room_tools(ArtToolsParams params);

}  // namespace home_lib_inventory
