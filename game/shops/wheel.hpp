#pragma once
// The prize wheel: twelve segments, each with a prize drawn when the wheel
// is built, pins that flick the needle at the top, two blinking lights and
// a hub that shows the prize won. A finger turns it clockwise only; on
// release it spins and slows by friction, creeping back when a pin holds
// the needle, and the segment under the needle wins. The wheel awards
// nothing itself: it reports through its callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/shops/shop_frame.hpp"

namespace shops {

inline constexpr int kWheelSegments = 12;

struct WheelCallbacks {
  std::function<void(const Json& prize)> prize_show_callback;   // the prize starts to appear
  std::function<void(const Json& prize)> prize_shown_callback;  // it has grown: award it
  std::function<void()> began_callback;                         // a touch began on the face
  std::function<void()> prize_collect_callback;                 // the collected prize has flown off
};

// A random whole number from lo to hi inclusive.
using RandomInt = std::function<int(int lo, int hi)>;

// The prize records of the three specials: "retry", "diamonds", "coins".
Json special_prize(const std::string& name);
// The twelve prizes of a new wheel drawn from the food table: "retry" in
// segment 1, one "diamonds", one "coins", five potions, three dear foods when
// more than three are eligible, cheap foods in the rest, each in a random free
// segment and none twice. Segments the table cannot fill hold "retry" (a
// debug line names the shortfall).
std::vector<Json> prepare_prizes(const Json& foods, const RandomInt& random);
// The hub anchor of a food's or potion's big picture, when the table has one.
std::optional<std::pair<float, float>> prize_anchor(int food_id);

// The speed a release gives (before doubling) for a turn of `turn_deg`
// degrees over `elapsed_ms`: a tap or a slow drag 0.6 to 1.2, a flick 1 to
// 1.5, anything between as measured.
double release_speed(double turn_deg, double elapsed_ms, const RandomInt& random);
// One frame of friction. True when the wheel has come to rest with the
// needle free (the winner is due); a needle held by a pin starts a creep back.
bool friction_step(double& rotation, double& speed, double needle_rotation);
// The needle's rotation for a wheel rotation: deflected by the pin passing
// the top, 0 otherwise.
double needle_rotation_for(double wheel_rotation);
// The winning segment (1 to 12) for the wheel's and the needle's rotation;
// nullopt when the needle's point lies on a border.
std::optional<int> winning_segment(double wheel_rotation, double needle_rotation);

class WheelLight : public lib_object::DisplayObject {
 public:
  bool switched_on = false;
  platform::display::NodePtr glow;
  // The light's `switch`, a name C++ keeps for itself.
  void switch_on(bool on);
};

class Wheel : public lib_object::DisplayObject {
 public:
  WheelCallbacks params;
  bool enabled = false, prize_shown = false;
  int direction = 1;
  double speed = 0;
  std::vector<Json> prizes;
  platform::display::NodePtr face, needle, dark, hub, prize;
  std::shared_ptr<lib_object::DisplayObject> turning;  // the turning group
  std::shared_ptr<WheelLight> light_1, light_2;
  // Called without the object (the overlay's collect button uses it too).
  std::function<bool(const Json& event)> collect_prize;

  void enable(bool on);
  // The turning group's touch listener; the overlay also calls it with a
  // synthetic tap. False while the wheel may not be spun.
  bool touch(const platform::display::TouchEvent& e);
  void show_prize(bool show, const Json& prize = nullptr);
  void check_win();
  void load_prizes();
  void load_pins();
  void blink();
  void start();
  void frame(double now_ms);
  double rotation() const;

 private:
  friend std::shared_ptr<Wheel> new_wheel(WheelCallbacks params);
  platform::input::ListenerId frame_listener_ = 0;
  std::optional<double> blink_mark_;
  float centre_x_ = 0, centre_y_ = 0;
  double reference_ = 0, window_start_ = 0, window_rotation_ = 0, previous_ = 0;
  bool focused_ = false;
  int collect_flights_ = 0;
  void restart_window(const platform::display::TouchEvent& e);
  double finger_angle(float x, float y) const;
  bool collect(const Json& event);
};
using WheelPtr = std::shared_ptr<Wheel>;
WheelPtr new_wheel(WheelCallbacks params);

}  // namespace shops
