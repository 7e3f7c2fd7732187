/*
 * Builds and runs a prize wheel, from dealing prizes to handing one over. A drag in touch turns
 * the wheel and its release sets speed; the enterFrame listener then runs frame, which slows the
 * wheel, bends the needle and, when the wheel comes to rest, calls check_win. That leads to
 * show_prize, and a tap on the prize to collect. The draw and turning rules take their randomness
 * as an argument. Wheel angles are clockwise degrees, with segments 30 degrees apart and segment 1
 * at the top.
 */
#include "game/shops/wheel.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/display/ui_effects.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/interface_style.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace shops {

namespace pd = platform::display;
namespace hli = home_lib_interface;

namespace {

constexpr const char* kWheelFolder = "images/wheel/";
constexpr double kPi = 3.14159265358979323846;
// The wheel's centre is 0 and y grows downwards, so the needle hangs from a pivot 119 above the
// centre. At rest its point is at -119 + 51 = -68, inside the pin circle, so passing pins push it.
constexpr float kNeedleY = -119, kNeedleLength = 51, kNeedlePivot = 9;
constexpr float kPinRadius = 85, kPrizeRadius = 87;

// An item of the object by key, or null.
pd::NodePtr item_of(const lib_object::DisplayObject& o, const std::string& key) {
  if (!o.items) return nullptr;
  auto it = o.items->find(key);
  return it == o.items->end() ? nullptr : it->second;
}

void wheel_debug(const std::string& line) { platform::log::debug("WHEEL", line); }

double radians(double deg) { return deg * kPi / 180; }
double degrees(double rad) { return rad * 180 / kPi; }
// fmod keeps the sign of its input, so -30 needs the added 360 to become 330.
double wrap360(double a) {
  a = std::fmod(a, 360);
  return a < 0 ? a + 360 : a;
}

// A point at a clockwise angle from the top.
pd::Vec2 on_circle(double angle_deg, double radius) {
  return {static_cast<float>(radius * std::cos(radians(angle_deg - 90))),
          static_cast<float>(radius * std::sin(radians(angle_deg - 90)))};
}
pd::Vec2 rotate(pd::Vec2 p, double deg) {
  const double c = std::cos(radians(deg)), s = std::sin(radians(deg));
  return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

using kit::play;

using platform::text::text_of;

pd::NodePtr image(pd::Node* parent, const std::string& file, float w, float h, const std::string& name) {
  auto i = pd::new_image(parent, file.rfind("images/", 0) == 0 ? file : kWheelFolder + file, w, h);
  i->name = name;
  return i;
}

// The needle's point in the wheel's coordinates for its rotation.
pd::Vec2 needle_point(double needle_rotation) {
  const double r = radians(needle_rotation);
  return {static_cast<float>(-std::sin(r) * kNeedleLength), static_cast<float>(kNeedleY + std::cos(r) * kNeedleLength)};
}

}  // namespace

// --- the draw ----------------------------------------------------------------------------

Json special_prize(const std::string& name) {
  if (name == "diamonds")
    return {{"kind", "special"}, {"name", "diamonds"}, {"image", std::string(kWheelFolder) + "wf_diamond.png"},
            {"width", 36},       {"height", 36},       {"scale", 0.6},
            {"qty", 5},          {"info_txt", "wof_diamonds_award"}, {"anchor_x", 0.46}, {"anchor_y", 0.45}, {"offset", -3}};
  if (name == "coins")
    return {{"kind", "special"}, {"name", "coins"}, {"image", std::string(kWheelFolder) + "wf_coin.png"},
            {"width", 36},       {"height", 36},    {"scale", 0.5},
            {"qty", 100},        {"info_txt", "wof_coins_award"}, {"anchor_x", 0.5}, {"anchor_y", 0.5}, {"offset", 0}};
  // Names other than the two above end up here too. This prize carries no qty.
  return {{"kind", "special"}, {"name", "retry"}, {"image", std::string(kWheelFolder) + "wf_icon_retry.png"},
          {"width", 29},       {"height", 29},    {"scale", 1},
          {"info_txt", "wof_spin_again"}, {"anchor_x", 0.5}, {"anchor_y", 0.5}, {"offset", 0}};
}

std::optional<std::pair<float, float>> prize_anchor(int id) {
  // Drinks stand tall and sit low in the hub; potions lean left; the newer
  // foods are drawn centred.
  if (id == 1) return std::pair{0.45f, 0.5f};
  if (id == 23) return std::pair{0.45f, 0.73f};
  if ((id >= 56 && id <= 64) || id == 98) return std::pair{0.37f, 0.54f};
  if (id >= 99 && id <= 108) return std::pair{0.5f, 0.5f};
  // Ids 1, 23 and 56 to 64 also fall in this range, so their own tests must stay above it. Ids 75
  // to 97 match nothing and get nullopt.
  if (id >= 1 && id <= 74) return std::pair{0.45f, 0.55f};
  return std::nullopt;
}

// Deals one prize to each segment: retry in segment 1, the rest in random free places. With 12
// segments and a well filled table that gives retry, diamonds, coins, 5 potions, 3 dear foods and
// 1 cheap food. At least 11 segments are needed, as the fixed draws can use 10 free places without
// checking.
std::vector<Json> prepare_prizes(const Json& foods, const RandomInt& random) {
  std::vector<Json> potions, cheap, dear;
  if (foods.is_array()) {
    for (std::size_t i = 0; i < foods.size(); ++i) {
      const Json& e = foods[i];
      if (!e.is_object() || e.value("disabled", false) == true || text_of(e, "type") == "vending") continue;
      // Item ids are 1-based table positions and skipped entries still count, so the third entry
      // has id 3 even if the first is disabled.
      const int id = static_cast<int>(i) + 1;
      const std::string img = text_of(e, "img");
      if (e.value("is_potion", false) == true) {
        potions.push_back({{"image", "images/shop/potions/" + img + ".png"}, {"width", 72}, {"height", 65},
                           {"scale", 0.5}, {"item_id", id}, {"kind", "potion"}});
        continue;
      }
      const double price = e.contains("price") && e["price"].is_number() ? e["price"].get<double>() : 0;
      Json prize = {{"image", "images/shop/food/items/" + img + ".png"}, {"width", 84}, {"height", 76}, {"scale", 0.5},
                    {"item_id", id}, {"kind", "food"}};
      (price < 15 ? cheap : dear).push_back(std::move(prize));
    }
  }
  std::vector<Json> out(kWheelSegments, Json());
  out[0] = special_prize("retry");
  std::vector<int> free;
  for (int s = 2; s <= kWheelSegments; ++s) free.push_back(s);
  // free holds 1-based segment numbers, hence the - 1 when writing to out. A used number is
  // erased, so no segment is dealt twice.
  auto place = [&](Json prize) {
    const int k = random(0, static_cast<int>(free.size()) - 1);
    out[free[k] - 1] = std::move(prize);
    free.erase(free.begin() + k);
  };
  auto take = [&](std::vector<Json>& list) {
    const int k = random(0, static_cast<int>(list.size()) - 1);
    Json p = std::move(list[k]);
    list.erase(list.begin() + k);
    return p;
  };
  place(special_prize("diamonds"));
  place(special_prize("coins"));
  int short_potions = 0, short_foods = 0;
  for (int n = 0; n < 5; ++n) {
    if (potions.empty()) ++short_potions;
    else place(take(potions));
  }
  // Three or fewer dear foods place none, and cheap foods fill those segments instead.
  if (dear.size() > 3)
    for (int n = 0; n < 3; ++n) place(take(dear));
  while (!free.empty() && !cheap.empty()) place(take(cheap));
  // Cheap foods may already have stood in for potions, so this can go below zero: 2 potions
  // missing and 1 segment left gives -1, logged as 0.
  short_foods = static_cast<int>(free.size()) - short_potions;
  if (!free.empty()) {
    wheel_debug("WARNING: the food table is short of " + std::to_string(short_potions) + " potions and " +
          std::to_string(std::max(0, short_foods)) + " cheap foods for the wheel; those segments hold \"retry\"");
    while (!free.empty()) place(special_prize("retry"));
  }
  return out;
}

// --- the turning rules ---------------------------------------------------------------------

double release_speed(double turn, double elapsed, const RandomInt& random) {
  // Degrees per millisecond without sign; a touch with no elapsed time counts as 0. A fast throw
  // is replaced by 1 to 1.5 and a weak one by 0.6 to 1.2, so even a plain tap spins. 45 degrees in
  // 90 ms stays 0.5.
  double v = elapsed <= 0 ? 0 : std::abs(turn / elapsed);
  if (v > 1) v = 1 + random(0, 50) / 100.0;
  else if (v < 0.1) v = 0.6 + random(0, 60) / 100.0;
  return v;
}

// One frame of coasting: the wheel moves 10 degrees per unit of speed, then loses 2 or 3 percent
// of that speed. Returns true only on the frame where a moving wheel comes to rest; a speed of 0
// returns false, so a standing wheel is not checked for a win again.
bool friction_step(double& rotation, double& speed, double needle_rotation) {
  if (speed == 0) return false;
  rotation += 10 * speed;
  speed *= std::abs(speed) < 1 ? 0.97 : 0.98;
  if (std::abs(speed) >= 0.01) return false;
  // Each push of -0.015 takes 14 frames to decay below 0.01, about 1.7 degrees in all, and is
  // repeated while the needle is still bent by more than 5 degrees.
  if (std::abs(needle_rotation) > 5) {
    speed = -0.015;  // a pin holds the needle: creep back until it hangs free
    return false;
  }
  speed = 0;
  return true;
}

// Bends the needle to the pin pressing on it, or returns 0 when none is. That pin stands m - 15
// degrees from the top, so it presses from just past -5 degrees until it slips off at 15, where m
// wraps to 0.
double needle_rotation_for(double wheel_rotation) {
  const double r = wrap360(wheel_rotation);
  const double m = std::fmod(r, 30);
  if (!(m > 10 && m < 30)) return 0;
  const int k = static_cast<int>(std::floor(r / 30));
  // At 20 degrees k is 0 and the pin is the one at 345, now 5 degrees past the top at about (7.4,
  // -84.7). Seen from (-7, -119), that bends the needle to about -22.8.
  const double local = (11 - k) * 30 + 15;
  const pd::Vec2 pin = rotate(on_circle(local, kPinRadius), wheel_rotation);
  const double from_x = -7, from_y = kNeedleY;
  return degrees(std::atan2(pin.y - from_y, pin.x - from_x)) - 90;
}

// Finds the segment under the needle's point by turning that point back into the wheel's own
// frame. At wheel rotation 30 with a straight needle it falls at 330, the middle of segment 12. A
// bent needle shifts the point, so its rotation counts too.
std::optional<int> winning_segment(double wheel_rotation, double needle_rotation) {
  const pd::Vec2 local = rotate(needle_point(needle_rotation), -wheel_rotation);
  const double theta = wrap360(degrees(std::atan2(local.x, -local.y)));
  for (int i = 1; i <= kWheelSegments; ++i) {
    double d = std::abs(theta - (i - 1) * 30.0);
    // Takes the short way round: 355 is 5 degrees from segment 1, not 355.
    d = std::min(d, 360 - d);
    // The test is strict, so a point exactly on a border belongs to neither neighbour.
    if (d < 15) return i;
  }
  return std::nullopt;
}

// --- the light -----------------------------------------------------------------------------

void WheelLight::switch_on(bool on) {
  switched_on = on;
  if (glow) glow->isVisible = on;
}

namespace {
std::shared_ptr<WheelLight> new_wheel_light(pd::Node* parent, float x, float y, const std::string& name) {
  auto l = std::make_shared<WheelLight>();
  l->name = name;
  pd::adopt(parent, l);
  l->x = x;
  l->y = y;
  image(l.get(), "wf_light.png", 15, 15, "bulb");
  l->glow = image(l.get(), "wf_light_shine.png", 27, 27, "glow");
  l->glow->alpha = 0.5f;
  l->glow->blend = pd::BlendMode::Add;
  return l;
}
}  // namespace

// --- the wheel -----------------------------------------------------------------------------

WheelPtr new_wheel(WheelCallbacks params) {
  auto w = std::make_shared<Wheel>();
  w->name = "wheel";
  w->params = std::move(params);
  for (const char* l : {"back", "middle", "front", "prize"}) w->add_layer(l);
  image((*w->layers)["back"].get(), "wf_wheel_top.png", 157, 66, "wheel_top")->y = -107;
  w->turning = lib_object::new_object();
  w->turning->name = "wheel_turning";
  (*w->layers)["middle"]->insert(w->turning);
  (*w->groups)["wheel"] = w->turning;
  w->face = image(w->turning.get(), "wf_wheel.png", 228, 228, "wheel_face");
  w->face->isHitTestable = true;
  (*w->items)["wheel"] = w->face;
  // Listeners stored inside the wheel hold it weakly; a shared pointer there would let the wheel
  // keep itself alive through its own children.
  std::weak_ptr<Wheel> weak = w;
  w->turning->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->touch(e) : false;
  });
  w->hub = image((*w->layers)["middle"].get(), "wf_middle.png", 75, 75, "prize_display");
  w->hub->isHitTestable = true;
  w->hub->add_touch_listener([](const pd::TouchEvent&) { return true; });
  (*w->items)["prize_display"] = w->hub;
  w->dark = image((*w->layers)["middle"].get(), "wf_wheel_dark.png", 228, 228, "wheel_dark");
  (*w->items)["wheel_dark"] = w->dark;
  auto front = (*w->layers)["front"];
  w->needle = image(front.get(), "wf_index.png", 20, 51, "wheel_index");
  w->needle->anchorY = kNeedlePivot / kNeedleLength;
  w->needle->y = kNeedleY;
  (*w->items)["wheel_index"] = w->needle;
  w->light_1 = new_wheel_light(front.get(), -35, -117, "light_1");
  w->light_2 = new_wheel_light(front.get(), 35, -117, "light_2");
  // The lights start opposite and blink only toggles them, so they keep alternating.
  w->light_1->switch_on(true);
  w->light_2->switch_on(false);
  auto layer = (*w->layers)["prize"];
  auto shine = image(layer.get(), "wf_bonus_shine.png", 203, 203, "prize_shine");
  shine->blend = pd::BlendMode::Add;
  shine->alpha = 0.35f;
  auto shine_1 = image(layer.get(), "wf_bonus_shine.png", 203, 203, "prize_shine_1");
  shine_1->blend = pd::BlendMode::Add;
  shine_1->alpha = 0.5f;
  auto glow = image(layer.get(), "wf_bonus_bounce.png", 61, 61, "prize_bounce");
  glow->blend = pd::BlendMode::Add;
  glow->alpha = 0.75f;
  (*w->items)["prize_shine"] = shine;
  (*w->items)["prize_shine_1"] = shine_1;
  (*w->items)["prize_bounce"] = glow;
  w->collect_prize = [weak](const Json& event) {
    auto self = weak.lock();
    return self ? self->collect(event) : true;
  };
  // Prizes must be dealt before load_prizes draws them, and the shine items stored before
  // show_prize(false), which finds them by key to hide them.
  w->prizes = prepare_prizes(state_defs::table("items_def_food"), [](int lo, int hi) { return state_env::random_int(lo, hi); });
  w->load_pins();
  w->load_prizes();
  w->show_prize(false);
  w->start();
  // The bus and the touch focus outlive the wheel, so both are released here. Focus is cleared
  // only while this wheel is marked as holding it.
  lib_object::extend_on_destroy(*w, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<Wheel&>(o);
    if (self.frame_listener_) platform::input::bus().remove(self.frame_listener_);
    self.frame_listener_ = 0;
    if (self.focused_) platform::input::set_focus(nullptr);
    self.focused_ = false;
  });
  return w;
}

double Wheel::rotation() const { return turning ? turning->rotation : 0; }

// Pins sit halfway between prizes, at 15, 45, 75 and so on, and needle_rotation_for relies on this
// spacing. Old pins are destroyed first, so the method can be run again.
void Wheel::load_pins() {
  for (int i = 1; i <= kWheelSegments; ++i) {
    const std::string key = "pin_" + std::to_string(i);
    destroy_item(key);
    auto pin = image(turning.get(), "wf_pin.png", 7, 7, key);
    const pd::Vec2 p = on_circle((i - 1) * 30.0 + 15, kPinRadius);
    pin->x = p.x;
    pin->y = p.y;
    (*items)[key] = pin;
  }
}

void Wheel::load_prizes() {
  for (int i = 1; i <= kWheelSegments; ++i) {
    const std::string key = "prize_" + std::to_string(i);
    destroy_item(key);
    const Json& prize = prizes.size() >= static_cast<std::size_t>(i) ? prizes[i - 1] : Json();
    if (!prize.is_object()) continue;
    const float scale = prize.value("scale", 1.0f);
    auto pic = image(turning.get(), text_of(prize, "image"), prize.value("width", 30.0f) * scale,
                     prize.value("height", 30.0f) * scale, key);
    // Each picture stands at the middle of its segment. The offset moves it along the radius:
    // diamonds, with -3, sit at 84 instead of 87.
    const pd::Vec2 p = on_circle((i - 1) * 30.0, kPrizeRadius + prize.value("offset", 0.0f));
    pic->x = p.x;
    pic->y = p.y;
    pic->rotation = static_cast<float>((i - 1) * 30);
    pic->fields["data"] = prize;
    (*items)[key] = pic;
  }
}

// Disabling does not darken the wheel by itself: it stays bright through the spin, and show_prize
// then darkens it from the enabled flag. Enabling lifts the dark at once unless a prize is on
// show.
void Wheel::enable(bool on) {
  enabled = on;
  if (on && !prize_shown && dark) dark->isVisible = false;
}

double Wheel::finger_angle(float x, float y) const { return degrees(std::atan2(y - centre_y_, x - centre_x_)); }

// Starts a new measuring window, so that the release speed comes from the latest movement and not
// the whole touch. It also stops a spin still running and drops a prize that has not been
// collected.
void Wheel::restart_window(const pd::TouchEvent& e) {
  turning->rotation = static_cast<float>(wrap360(turning->rotation));
  reference_ = finger_angle(e.x, e.y);
  window_start_ = now_ms();
  window_rotation_ = turning->rotation;
  previous_ = turning->rotation;
  speed = 0;
  if (prize_shown) show_prize(false);
}

// Handles a drag from press to release. A disabled wheel refuses touches, and since release
// disables it, no new spin can begin until enable(true) is called.
bool Wheel::touch(const pd::TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began") {
    platform::input::set_focus(turning, e.id);
    focused_ = true;
    const pd::Vec2 c = local_to_content(0, 0);
    centre_x_ = c.x;
    centre_y_ = c.y;
    restart_window(e);
    // The overlay keeps the `wheel_spun` mark that it reads when it closes; began_callback sets it for
    // every touch that begins here, the overlay's synthetic tap included.
    if (params.began_callback) params.began_callback();
    return true;
  }
  // A touch that began elsewhere (on the hub) neither turns nor spins the wheel.
  if (!focused_) return true;
  if (e.phase == "moved") {
    // A move that comes after the window has run out only sets the new reference; it does not turn
    // the wheel.
    if (now_ms() - window_start_ > 100) {
      restart_window(e);
      return true;
    }
    const double a = finger_angle(e.x, e.y);
    const double candidate = wrap360(turning->rotation + (a - reference_));
    reference_ = a;
    if (candidate > previous_) direction = 1;
    else if (candidate < previous_) direction = -1;
    // Crossing the top defeats the plain comparison above: 350 to 5 looks backward and 5 to 350
    // looks forward. These two branches put direction right.
    if (previous_ > 270 && previous_ < 360 && candidate >= 0 && candidate < 90) {
      direction = 1;
      restart_window(e);
    } else if (previous_ >= 0 && previous_ < 90 && candidate > 270 && candidate < 360) {
      direction = -1;
      restart_window(e);
    }
    // Clockwise only: a backward drag leaves the wheel where it is.
    if (direction == 1) {
      turning->rotation = static_cast<float>(candidate);
      previous_ = candidate;
    }
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    const double elapsed = now_ms() - window_start_;
    const double turn = wrap360(turning->rotation) - window_rotation_;
    const double v = release_speed(turn, elapsed, [](int lo, int hi) { return state_env::random_int(lo, hi); });
    enable(false);
    // release_speed has no sign, so the spin runs clockwise. Its results give a speed of 0.2 to 3,
    // which turns the wheel 2 to 30 degrees on the first frame.
    speed = 2 * v;
  }
  return true;
}

// An earlier listener is removed first, since two would apply the friction twice per frame.
void Wheel::start() {
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  std::weak_ptr<Wheel> weak = std::static_pointer_cast<Wheel>(shared_from_this());
  frame_listener_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
    if (auto self = weak.lock()) self->frame(now_ms());
    return false;
  });
}

void Wheel::frame(double now) {
  if (!turning || !needle) return;
  double r = turning->rotation;
  // The needle still has last frame's rotation here and in check_win; the new one is set at the
  // end of the method.
  const bool rest = friction_step(r, speed, needle->rotation);
  turning->rotation = static_cast<float>(r);
  if (rest) check_win();
  const double s = std::abs(speed);
  // The lights blink faster as the wheel slows: every 500 ms at speed 1 or more, 250 at 0.5, and
  // never under 75. At rest it is 500 again.
  const double interval = std::max(75.0, s > 0 && s < 1 ? 500 * s : 500);
  if (!blink_mark_) blink_mark_ = now;
  else if (now - *blink_mark_ > interval) {
    blink();
    blink_mark_ = now;
  }
  const double n = needle_rotation_for(turning->rotation);
  // The needle returns to exactly 0 when it comes free of a pin, so each release clicks once.
  if (n == 0 && needle->rotation != 0) play("wheel_click");
  needle->rotation = static_cast<float>(n);
}

void Wheel::blink() {
  if (light_1) light_1->switch_on(!light_1->switched_on);
  if (light_2) light_2->switch_on(!light_2->switched_on);
  if (speed != 0) play("wof_blink");
}

void Wheel::check_win() {
  const auto seg = winning_segment(turning->rotation, needle->rotation);
  if (!seg) {
    wheel_debug("WARNING: the wheel stopped on a border at " + std::to_string(turning->rotation));
    return;
  }
  show_prize(true, prizes.size() >= static_cast<std::size_t>(*seg) ? prizes[*seg - 1] : Json());
}

// Shows the won prize in steps, or clears it. The glow grows for 150 ms, the picture unfolds for
// 1000 ms, and only then does it accept a tap. Both paths first drop the old picture and cancel
// running transitions.
void Wheel::show_prize(bool show, const Json& won) {
  if (prize) prize->remove_self();
  prize.reset();
  for (const char* k : {"prize_shine", "prize_shine_1", "prize_bounce", "prize_grow", "collect"})
    cancel_transition(std::string(k));
  if (dark) dark->isVisible = !enabled;
  auto shine = item_of(*this, "prize_shine"), shine_1 = item_of(*this, "prize_shine_1"), glow = item_of(*this, "prize_bounce");
  for (const auto& n : {shine, shine_1, glow})
    if (n) n->isVisible = show;
  if (!show) {
    if (glow) {
      ui_effects::BounceParams stop;
      stop.name = "transition";
      stop.action = "stop";
      ui_effects::bounce(glow, stop);
    }
    prize_shown = false;
    return;
  }
  prize_shown = true;
  if (params.prize_show_callback) params.prize_show_callback(won);
  auto spin_for_ever = [this](const pd::NodePtr& n, const std::string& key, float from) {
    if (!n) return;
    n->rotation = from;
    platform::anim::TransitionParams p;
    p.time = 30000;
    p.iterations = 0;
    p.props = {{"rotation", from + 360}};
    add_transition(key, n, p);
  };
  spin_for_ever(shine, "prize_shine", 0);
  spin_for_ever(shine_1, "prize_shine_1", 5);
  if (!glow) return;
  glow->xScale = glow->yScale = 0.01f;
  std::weak_ptr<Wheel> weak = std::static_pointer_cast<Wheel>(shared_from_this());
  platform::anim::TransitionParams grow;
  grow.time = 150;
  grow.props = {{"xScale", 1.4}, {"yScale", 1.4}};
  grow.on_complete = [weak, won](const auto&) {
    auto self = weak.lock();
    // The prize may have been cleared while the glow was growing.
    if (!self || !self->prize_shown) return;
    if (auto g = item_of(*self, "prize_bounce")) {
      ui_effects::BounceParams pulse;
      pulse.name = "transition";
      pulse.scales = {1.6, 1.4};
      pulse.times = {750, 750};
      pulse.loop = true;
      pulse.easings = {{1, "inOutQuad"}, {2, "inOutQuad"}};
      ui_effects::bounce(g, pulse);
    }
    const float w = won.value("width", 30.0f), h = won.value("height", 30.0f);
    auto pic = image((*self->layers)["prize"].get(), text_of(won, "image"), w, h, "prize");
    const int id = won.value("item_id", 0);
    if (auto a = prize_anchor(id)) {
      pic->anchorX = a->first;
      pic->anchorY = a->second;
    } else {
      pic->anchorX = won.value("anchor_x", 0.5f);
      pic->anchorY = won.value("anchor_y", 0.5f);
    }
    pic->xScale = pic->yScale = 0.01f;
    pic->isHitTestable = true;
    self->prize = pic;
    // The music steps back for the win and returns afterwards.
    if (auto* sm = sounds::manager(); sm && !sm->music_off() && sm->channels.bgMusic) {
      const int channel = *sm->channels.bgMusic;
      const Json& session = globals().session;
      const double volume = session.contains("music_volume") && session["music_volume"].is_number()
                                ? session["music_volume"].get<double>()
                                : 0.5;
      // Fades to a fifth, so 0.5 goes to 0.1; the way back starts 2200 ms later.
      platform::audio::fade_volume(channel, 0.2 * volume, 700);
      platform::anim::timers().perform_with_delay(2200, [channel, volume](platform::anim::TimerEvent&) {
        platform::audio::fade_volume(channel, volume, 700);
      });
    }
    play("win");
    platform::anim::TransitionParams up;
    up.time = 1000;
    up.easing = "outElastic";
    up.props = {{"xScale", 1}, {"yScale", 1}};
    up.on_complete = [weak, won](const auto&) {
      auto s = weak.lock();
      if (!s || !s->prize) return;
      if (s->params.prize_shown_callback) s->params.prize_shown_callback(won);
      // prize_shown_callback may clear the prize, so it is tested again before use.
      if (!s->prize) return;
      std::weak_ptr<Wheel> w2 = s;
      s->prize->add_touch_listener([w2](const pd::TouchEvent& e) {
        auto self2 = w2.lock();
        if (!self2 || !self2->prize || self2->prize->fields.value("listening", false) != true) return true;
        return self2->collect({{"phase", e.phase}});
      });
      s->prize->fields["listening"] = true;
    };
    self->add_transition("prize_grow", pic, up);
  };
  add_transition("prize_bounce", glow, grow);
}

// Flies the prize towards the upper right corner, then clears it and reports. Nothing happens for
// events other than a press, or before the picture exists, as while the glow is still growing.
bool Wheel::collect(const Json& event) {
  if (!prize_shown || !prize || !event.is_object() || event.value("phase", "") != "began") return true;
  prize->fields["listening"] = false;
  play("present_pickup");
  const hli::ScreenMetrics s = hli::screen();
  const pd::Vec2 to = (*layers)["prize"]->content_to_local(s.R - 60, s.T + 30);
  // collect can also be called through collect_prize, which does not look at the listening mark.
  // If that starts a second flight, the count has moved on and only the newest flight may report.
  const int flight = ++collect_flights_;
  std::weak_ptr<Wheel> weak = std::static_pointer_cast<Wheel>(shared_from_this());
  platform::anim::TransitionParams p;
  p.time = 300;
  p.easing = "inSine";
  p.props = {{"x", to.x}, {"y", to.y}, {"xScale", 0.25}, {"yScale", 0.25}};
  p.on_complete = [weak, flight](const auto&) {
    auto self = weak.lock();
    if (!self || self->collect_flights_ != flight) return;
    // Cleared before the callback, which therefore finds prize_shown false and no prize left.
    self->show_prize(false);
    if (self->params.prize_collect_callback) self->params.prize_collect_callback();
  };
  add_transition("collect", prize, p);
  return true;
}

}  // namespace shops
