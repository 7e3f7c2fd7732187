/*
 * Computes the easing curves and keeps them in a registry by name. Simple curves are shapes on the
 * unit square that one template scales to a start value, change and duration; elastic and back
 * curves do their own scaling because they take extra parameters. A lookup hands out a copy of the
 * stored function, so each transition can keep its own state. Easing::resolve picks between a
 * given function, a registered name and plain linear.
 */
#include "platform/anim/easing.hpp"

#include <cmath>
#include <map>
#include <numbers>

#include "platform/log/log.hpp"

namespace platform::anim {
namespace {

constexpr double kPi = std::numbers::pi;

// Shapes on the unit square, f(0) = 0 and f(1) = 1; `curve` pins the end
// points exactly so that a transition lands on its target without drift.
template <double (*Shape)(double)>
double curve(double t, double d, double b, double c) {
  // Tested before the division, so a zero or negative duration lands on the target at once. For b
  // = 50, c = 100 and a quarter of the time, out_quad gives 0.4375 and the result is 93.75.
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  return b + c * Shape(t / d);
}

double linear_shape(double u) { return u; }
double in_sine(double u) { return 1 - std::cos(u * kPi / 2); }
double out_sine(double u) { return std::sin(u * kPi / 2); }
double in_out_sine(double u) { return -(std::cos(kPi * u) - 1) / 2; }
double in_quad(double u) { return u * u; }
double out_quad(double u) { return -u * (u - 2); }
// The in-out shapes double u and split at 1: the first half is the "in" curve at half height, the
// second the "out" curve shifted to end on 1. Here u = 0.75 becomes 1.5, then 0.5, and gives
// 0.875.
double in_out_quad(double u) {
  u *= 2;
  if (u < 1) return u * u / 2;
  u -= 1;
  return -(u * (u - 2) - 1) / 2;
}
double in_cubic(double u) { return u * u * u; }
double out_cubic(double u) {
  u -= 1;
  return u * u * u + 1;
}
double in_out_cubic(double u) {
  u *= 2;
  if (u < 1) return u * u * u / 2;
  u -= 2;
  return (u * u * u + 2) / 2;
}
double in_quart(double u) { return u * u * u * u; }
double out_quart(double u) {
  u -= 1;
  // An even power loses the sign of u - 1, so the result is negated; the cubic and quintic shapes
  // keep the sign and add 1 instead.
  return -(u * u * u * u - 1);
}
double in_out_quart(double u) {
  u *= 2;
  if (u < 1) return u * u * u * u / 2;
  u -= 2;
  return -(u * u * u * u - 2) / 2;
}
double in_quint(double u) { return u * u * u * u * u; }
double out_quint(double u) {
  u -= 1;
  return u * u * u * u * u + 1;
}
double in_out_quint(double u) {
  u *= 2;
  if (u < 1) return u * u * u * u * u / 2;
  u -= 2;
  return (u * u * u * u * u + 2) / 2;
}
// At u = 0 this is 2^-10, about 0.001, and not 0; curve returns b there without calling the shape,
// which hides the step.
double in_expo(double u) { return std::pow(2, 10 * (u - 1)); }
double out_expo(double u) { return 1 - std::pow(2, -10 * u); }
double in_out_expo(double u) {
  u *= 2;
  if (u < 1) return std::pow(2, 10 * (u - 1)) / 2;
  return (2 - std::pow(2, -10 * (u - 1))) / 2;
}
// The root needs u within -1 to 1, which holds because curve calls shapes only for 0 < t < d.
double in_circ(double u) { return 1 - std::sqrt(1 - u * u); }
double out_circ(double u) {
  u -= 1;
  return std::sqrt(1 - u * u);
}
double in_out_circ(double u) {
  u *= 2;
  if (u < 1) return -(std::sqrt(1 - u * u) - 1) / 2;
  u -= 2;
  return (std::sqrt(1 - u * u) + 1) / 2;
}
double out_bounce(double u) {
  // k is 2.75 squared, so the first arc reaches 1 at u = 1 / 2.75. The three later arcs are the
  // same parabola moved sideways and up: they dip to 0.75, 0.9375 and 0.984375 and meet at 1, so
  // the curve has no jumps.
  constexpr double k = 7.5625;
  if (u < 1 / 2.75) return k * u * u;
  if (u < 2 / 2.75) {
    u -= 1.5 / 2.75;
    return k * u * u + 0.75;
  }
  if (u < 2.5 / 2.75) {
    u -= 2.25 / 2.75;
    return k * u * u + 0.9375;
  }
  u -= 2.625 / 2.75;
  return k * u * u + 0.984375;
}
double in_bounce(double u) { return 1 - out_bounce(1 - u); }
double in_out_bounce(double u) {
  if (u < 0.5) return in_bounce(u * 2) / 2;
  return out_bounce(u * 2 - 1) / 2 + 0.5;
}

// There and back: the target at half time, the start again at the end, so
// repeated iterations pulse without a jump.
double continuous_loop(double t, double d, double b, double c) {
  if (d <= 0) return b;
  const double u = t / d;
  if (u <= 0 || u >= 1) return b;
  return u < 0.5 ? b + c * 2 * u : b + c * 2 * (1 - u);
}

// Amplitude below |c| cannot reach the target, so it falls back to c itself.
void elastic_shape(double c, double period, std::optional<double> a, double& amp, double& s) {
  if (!a || *a < std::abs(c)) {
    amp = c;
    s = period / 4;
  } else {
    amp = *a;
    // s shifts the sine in time so that amp * sin(2 * kPi * s / period) equals c, which makes the
    // wave meet the start or the target. For c = 100 and an amplitude of 200 the arcsine is kPi /
    // 6, so s = period / 12. The fallback's quarter period is the same rule with amp equal to c.
    s = period / (2 * kPi) * std::asin(c / amp);
  }
}

std::map<std::string, EasingFn, std::less<>>& registry() {
  // Built on first use, so a curve can be added from any start-up code without depending on
  // initialisation order.
  static std::map<std::string, EasingFn, std::less<>> r = [] {
    std::map<std::string, EasingFn, std::less<>> m;
    m["linear"] = curve<linear_shape>;
    m["inSine"] = curve<in_sine>;
    m["outSine"] = curve<out_sine>;
    m["inOutSine"] = curve<in_out_sine>;
    m["inQuad"] = curve<in_quad>;
    m["outQuad"] = curve<out_quad>;
    m["inOutQuad"] = curve<in_out_quad>;
    m["inCubic"] = curve<in_cubic>;
    m["outCubic"] = curve<out_cubic>;
    m["inOutCubic"] = curve<in_out_cubic>;
    m["inQuart"] = curve<in_quart>;
    m["outQuart"] = curve<out_quart>;
    m["inOutQuart"] = curve<in_out_quart>;
    m["inQuint"] = curve<in_quint>;
    m["outQuint"] = curve<out_quint>;
    m["inOutQuint"] = curve<in_out_quint>;
    m["inExpo"] = curve<in_expo>;
    m["outExpo"] = curve<out_expo>;
    m["inOutExpo"] = curve<in_out_expo>;
    m["inCirc"] = curve<in_circ>;
    m["outCirc"] = curve<out_circ>;
    m["inOutCirc"] = curve<in_out_circ>;
    m["inBounce"] = curve<in_bounce>;
    m["outBounce"] = curve<out_bounce>;
    m["inOutBounce"] = curve<in_out_bounce>;
    // These functions have optional extra parameters, and default arguments are lost through a
    // function pointer, so lambdas adapt them to the four of EasingFn.
    m["inBack"] = [](double t, double d, double b, double c) { return in_back(t, d, b, c); };
    m["outBack"] = [](double t, double d, double b, double c) { return out_back(t, d, b, c); };
    m["inOutBack"] = [](double t, double d, double b, double c) { return in_out_back(t, d, b, c); };
    m["inElastic"] = [](double t, double d, double b, double c) { return in_elastic(t, d, b, c); };
    m["outElastic"] = [](double t, double d, double b, double c) { return out_elastic(t, d, b, c); };
    m["inOutElastic"] = [](double t, double d, double b, double c) {
      return in_out_elastic(t, d, b, c);
    };
    m["continuousLoop"] = continuous_loop;
    return m;
  }();
  return r;
}

}  // namespace

double in_elastic(double t, double d, double b, double c, std::optional<double> a,
                  std::optional<double> p) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  const double period = p.value_or(d * 0.3);
  double amp, s;
  elastic_shape(c, period, a, amp, s);
  // u runs from -1 to 0, so the wave grows towards the end; out_elastic runs from 0 to 1 and its
  // wave dies away.
  const double u = t / d - 1;
  return -(amp * std::pow(2, 10 * u) * std::sin((u * d - s) * (2 * kPi) / period)) + b;
}

double out_elastic(double t, double d, double b, double c, std::optional<double> a,
                   std::optional<double> p) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  const double period = p.value_or(d * 0.3);
  double amp, s;
  elastic_shape(c, period, a, amp, s);
  const double u = t / d;
  return amp * std::pow(2, -10 * u) * std::sin((u * d - s) * (2 * kPi) / period) + c + b;
}

double in_out_elastic(double t, double d, double b, double c, std::optional<double> a,
                      std::optional<double> p) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  const double period = p.value_or(d * 0.3 * 1.5);
  double amp, s;
  elastic_shape(c, period, a, amp, s);
  // u runs from -1 to 1 with the middle at 0: the wave grows before it and fades after it, at half
  // amplitude both times.
  const double u = t / (d / 2) - 1;
  const double wave = std::sin((u * d - s) * (2 * kPi) / period);
  if (u < 0) return -0.5 * (amp * std::pow(2, 10 * u) * wave) + b;
  return amp * std::pow(2, -10 * u) * wave * 0.5 + c + b;
}

double in_back(double t, double d, double b, double c, std::optional<double> s) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  const double k = s.value_or(1.70158);
  const double u = t / d;
  // Goes backwards first: with c = 100 and the default k, half time gives about -8.8 from the
  // start value. An overshoot of 0 leaves a plain cubic.
  return c * u * u * ((k + 1) * u - k) + b;
}

double out_back(double t, double d, double b, double c, std::optional<double> s) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  const double k = s.value_or(1.70158);
  const double u = t / d - 1;
  return c * (u * u * ((k + 1) * u + k) + 1) + b;
}

double in_out_back(double t, double d, double b, double c, std::optional<double> s) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  const double k = s.value_or(1.70158) * 1.525;
  double u = t / (d / 2);
  if (u < 1) return c / 2 * (u * u * ((k + 1) * u - k)) + b;
  u -= 2;
  return c / 2 * (u * u * ((k + 1) * u + k) + 2) + b;
}

void add_easing(std::string name, EasingFn fn) {
  // Calling an empty std::function throws, so one is refused here and a curve already under that
  // name stays.
  if (!fn) {
    log::debug("anim", "add_easing: no function for " + name);
    return;
  }
  // Replacing a curve does not affect transitions that already resolved it, as they hold copies.
  registry()[std::move(name)] = std::move(fn);
}

std::optional<EasingFn> find_easing(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  if (it == r.end()) return std::nullopt;
  return it->second;
}

EasingFn easing_or_linear(std::string_view name) {
  if (auto fn = find_easing(name)) return std::move(*fn);
  log::debug("anim", "unknown easing \"" + std::string(name) + "\", using linear");
  return curve<linear_shape>;
}

// The names come out sorted, because the registry is an ordered map.
std::vector<std::string> easing_names() {
  std::vector<std::string> out;
  for (const auto& [name, fn] : registry()) out.push_back(name);
  return out;
}

EasingFn Easing::resolve() const {
  if (fn_) return fn_;
  // No name is the normal default, so it gives linear without the debug line an unknown name
  // causes. An Easing made from an empty function ends here too.
  if (name_.empty()) return curve<linear_shape>;
  return easing_or_linear(name_);
}

}  // namespace platform::anim
