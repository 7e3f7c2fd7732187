/*
 * Computes easing values from elapsed time t, duration d, start b and change c, and gives exactly
 * b + c once t reaches a positive d. The plain curves are stateless; the factories bind a bounce
 * height, and the wrappers run an inner curve and add side effects while returning its value
 * unchanged. withSound() and withCallback() also evaluate the inner curve a frame ahead, to notice
 * a landing before it is drawn. load() registers the plain curves by name.
 */
#include "game/display/lib_easings.hpp"

#include <cmath>
#include <numbers>
#include <random>

#include "game/display/host.hpp"
#include "platform/math/random.hpp"

namespace lib_easings {
namespace {

constexpr double kPi = std::numbers::pi;
// The fractions come in pairs, where a bounce starts and its middle: 19/22 lies halfway between
// 8/11 and 1, 42/55 between 36/55 and 48/55, and 103/110 between 48/55 and 1. Changing one without
// its partner makes the curve jump.
constexpr double k8_11 = 8.0 / 11.0;
constexpr double k19_22 = 19.0 / 22.0;
constexpr double k36_55 = 36.0 / 55.0;
constexpr double k42_55 = 42.0 / 55.0;
constexpr double k48_55 = 48.0 / 55.0;
constexpr double k103_110 = 103.0 / 110.0;
constexpr double kBounce = 7.5625;  // 121/16
// The lookahead of the wrappers: one frame at 60 frames a second.
constexpr double kAhead = 17;

// Mended: the last frame lands exactly on b + c (and a zero duration jumps there); the bounce formulas reach it only up to rounding.
bool at_end(double t, double d) { return d <= 0 || t >= d; }

// The factor makes the fall end at 1 when u is 8/11: 7.5625 * 64/121 = 4, times 0.25.
double fall_once(double u) { return kBounce * u * u * 0.25; }
// The same for a fall ending at 36/55: 7.5625 * (36/55)^2 = 3.24, and the factor is 1 / 3.24.
double fall_twice(double u) { return kBounce * u * u * 0.3086419753; }

std::mt19937& rng() { return platform::math::random_engine(); }

}  // namespace

namespace {
// The two elastic curves differ only in where the swing starts, how fast it
// dies down and how often it swings.
double elastic(double t, double d, double b, double c, std::optional<double> a, std::optional<double> p,
               double start_div, double decay, double turns) {
  if (t <= 0) return b;
  if (at_end(t, d)) return b + c;
  double u = t / d;
  double per = p.value_or(0.3 * d);
  double amp, s;
  // asin below needs c / amp within -1 to 1, so an amplitude smaller than the change is replaced
  // by c. In this branch start_div must be twice turns: then the sine starts at -1, cancels c, and
  // the curve leaves from b without a jump.
  if (!a || *a < std::fabs(c)) {
    amp = c;
    s = per / start_div;
  } else {
    amp = *a;
    s = per / (2 * kPi) * std::asin(c / amp);
  }
  return amp * std::pow(2.0, -decay * u) * std::sin((u * d - s) * turns * kPi / per) + c + b;
}
}  // namespace

// One swing takes 0.6 of the duration by default, and its size falls to 1/32 of c by the end,
// where the final step to b + c cuts off what is left.
double myOutElastic(double t, double d, double b, double c, std::optional<double> a, std::optional<double> p) {
  return elastic(t, d, b, c, a, p, 2, 5, 1);
}

// Swings twice as fast as myOutElastic() and dies down much sooner, by 2^-15 over the whole
// duration.
double myOutElastic2(double t, double d, double b, double c, std::optional<double> a, std::optional<double> p) {
  return elastic(t, d, b, c, a, p, 4, 15, 2);
}

double myOutBounceOnce(double t, double d, double b, double c) {
  if (at_end(t, d)) return b + c;
  double u = t / d;
  if (u < k8_11) return b + c * fall_once(u);
  double v = u - k19_22;
  // At both edges v is 3/22 in size and the square term adds 0.02109375, which makes exactly 1; in
  // the middle the curve dips about 2% of c.
  return b + c * (kBounce * v * v * 0.15 + 0.97890625);
}

double myOutBounceSandwich(double t, double d, double b, double c) {
  if (at_end(t, d)) return b + c;
  double u = t / d;
  if (u < k8_11) return b + c * fall_once(u);
  double v = u - k19_22;
  // The same bounce without the 0.15 factor, so it dips 0.140625 of c.
  return b + c * (kBounce * v * v + 0.859375);
}

double myOutBounceTwice(double t, double d, double b, double c) {
  if (at_end(t, d)) return b + c;
  double u = t / d;
  if (u < k36_55) return b + c * fall_twice(u);
  if (u < k48_55) {
    double v = u - k42_55;
    return b + c * (kBounce * v * v * 0.5 + 0.955);
  }
  double v = u - k103_110;
  // The second dip is 0.0153125 of c, after a first one of 0.045.
  return b + c * (kBounce * v * v * 0.5 + 0.9846875);
}

double myOutBack(double t, double d, double b, double c, std::optional<double> s) {
  if (at_end(t, d)) return b + c;
  // Sets how far the curve overshoots b + c before settling; 0 gives a plain cubic with no
  // overshoot.
  double over = s.value_or(1.3612640000000003);
  double v = t / d - 1;
  return c * (v * v * ((over + 1) * v + over) + 1) + b;
}

// h is in the units of the animated value, not a share of c: a drop of 500 and one of 50 both
// rebound by h. It is subtracted whatever the sign of c, so the rebound goes back towards b only
// when c is positive.
EasingFn myOutBounceOnceFixed(double h) {
  return [h](double t, double d, double b, double c) {
    if (at_end(t, d)) return b + c;
    double u = t / d;
    if (u < k8_11) return b + c * fall_once(u);
    // Scales the bounce to -1..1, so 1 - v * v is 0 at both edges and 1 in the middle.
    double v = (u - k19_22) / (3.0 / 22.0);
    return b + c - h * (1 - v * v);
  };
}

EasingFn myOutBounceTwiceFixed(double h) {
  return [h](double t, double d, double b, double c) {
    if (at_end(t, d)) return b + c;
    double u = t / d;
    if (u < k36_55) return b + c * fall_twice(u);
    if (u < k48_55) {
      double v = (u - k42_55) / (6.0 / 55.0);
      return b + c - h * (1 - v * v);
    }
    double v = (u - k103_110) / (7.0 / 110.0);
    // The second rebound has half the height: 10, then 5.
    return b + c - (h / 2) * (1 - v * v);
  };
}

EasingFn withSound(const platform::display::NodePtr& obj, const platform::anim::Easing& easing,
                   std::optional<std::string> sound) {
  EasingFn inner = easing.resolve();
  std::weak_ptr<platform::display::Node> weak = obj;
  // This state lives in the returned function, so a wrapper used for a second animation carries on
  // with the old counts. Make a new one for each run.
  bool sounded = false;
  int landings = 0;
  return [inner, weak, sound, sounded, landings](double t, double d, double b, double c) mutable {
    double value = inner(t, d, b, c);
    auto node = weak.lock();
    if (!node) return value;
    auto drop = node->fields.find("drop_sound");
    if (drop == node->fields.end() || drop->is_null()) return value;
    // The inner curve runs twice per call, so an inner wrapper with side effects of its own would
    // have them twice, once ahead of time.
    double ahead = inner(t + kAhead, d, b, c);
    bool ending = t + kAhead >= d;
    // A landing is the moment a curve with positive c is about to turn back, or the last frame.
    // With c zero or negative only the last frame counts.
    bool landing = (c > 0 && ahead < value) || ending;
    if (landing) {
      if (!sounded) {
        if (landings < 2) {
          std::string id;
          // A given sound replaces the object's own, but drop_sound must still be set, or the
          // check above returns first.
          if (sound) id = *sound;
          else if (drop->is_array() && !drop->empty()) {
            std::uniform_int_distribution<std::size_t> pick(0, drop->size() - 1);
            const auto& e = (*drop)[pick(rng())];
            if (e.is_string()) id = e.get<std::string>();
          } else if (drop->is_string()) id = drop->get<std::string>();
          auto& play = display_host::host().play_sound;
          // The first landing plays at volume 1, the second at 0.5, later ones are silent.
          if (!id.empty() && play) play(id, 1.0 - landings / 2.0);
          sounded = true;
        }
        ++landings;
      }
    } else if (c > 0 && value < ahead) {
      // Moving forward again arms the next landing, unless the object's drop_sound_once is true.
      auto once = node->fields.find("drop_sound_once");
      bool only_once = once != node->fields.end() && once->is_boolean() && once->get<bool>();
      if (!only_once) sounded = false;
    }
    return value;
  };
}

EasingFn withCallback(std::function<void()> callback, const platform::anim::Easing& easing) {
  EasingFn inner = easing.resolve();
  return [inner, callback](double t, double d, double b, double c) mutable {
    double value = inner(t, d, b, c);
    if (callback) {
      double ahead = inner(t + kAhead, d, b, c);
      // Fires at the first turn back or at the last frame. The sign of c is not looked at, so a
      // curve that falls from its start fires at once.
      if (ahead < value || t + kAhead >= d) {
        // Emptied before the call, so the callback runs once even if it leads back into this
        // curve.
        auto cb = std::move(callback);
        callback = nullptr;
        cb();
      }
    }
    return value;
  };
}

EasingFn withEnterFrame(std::function<void(double value)> callback, const platform::anim::Easing& easing) {
  EasingFn inner = easing.resolve();
  return [inner, callback](double t, double d, double b, double c) {
    double value = inner(t, d, b, c);
    if (callback) callback(value);
    return value;
  };
}

void load() {
  // A platform stand-in: the registry holds (t, d, b, c) curves only, so the two factories and three wrappers are reached as the functions above.
  using platform::anim::add_easing;
  // The curves with optional parameters need a lambda, since default arguments are not part of a
  // function's type.
  add_easing("myOutElastic", [](double t, double d, double b, double c) { return myOutElastic(t, d, b, c); });
  add_easing("myOutElastic2", [](double t, double d, double b, double c) { return myOutElastic2(t, d, b, c); });
  add_easing("myOutBounceOnce", myOutBounceOnce);
  add_easing("myOutBounceTwice", myOutBounceTwice);
  add_easing("myOutBounceSandwich", myOutBounceSandwich);
  add_easing("myOutBack", [](double t, double d, double b, double c) { return myOutBack(t, d, b, c); });
}

}  // namespace lib_easings
