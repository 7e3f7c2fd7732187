#pragma once
// Easing curves in Penner's form (t, d, b, c): elapsed and total time in ms,
// start value and change; the result is the value at t, for 0 <= t <= d.
// Curves live in one registry by name ("outQuad", "continuousLoop", ...) that
// the game extends at start-up with its own curves.
#include <type_traits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::anim {

using EasingFn = std::function<double(double t, double d, double b, double c)>;

// Adds or replaces a named curve. An easing may keep state (a wrapper that
// plays a sound at the landing): every transition runs its own copy.
void add_easing(std::string name, EasingFn fn);
// The registered curve, or nothing when the name is unknown.
std::optional<EasingFn> find_easing(std::string_view name);
// The registered curve; an unknown name gives linear and a debug line.
EasingFn easing_or_linear(std::string_view name);
std::vector<std::string> easing_names();

// What a transition is told to ease with: a registry name or a function.
// Empty means linear.
class Easing {
 public:
  Easing() = default;
  Easing(const char* name) : name_(name) {}
  Easing(std::string name) : name_(std::move(name)) {}
  template <class F>
    requires std::is_invocable_r_v<double, F&, double, double, double, double> &&
             (!std::is_convertible_v<F, std::string>)
  Easing(F fn) : fn_(std::move(fn)) {}

  // A fresh copy of the curve for one transition (names resolved now).
  EasingFn resolve() const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  EasingFn fn_;
};

// The standard curves whose shape takes extra arguments; the registry holds
// them with the defaults. Amplitude `a` and period `p` are in the units of c
// and of d (period 0.3 d by default, 0.45 d for in-out); overshoot `s` is
// 1.70158 by default.
double in_elastic(double t, double d, double b, double c, std::optional<double> a = {},
                  std::optional<double> p = {});
double out_elastic(double t, double d, double b, double c, std::optional<double> a = {},
                   std::optional<double> p = {});
double in_out_elastic(double t, double d, double b, double c, std::optional<double> a = {},
                      std::optional<double> p = {});
double in_back(double t, double d, double b, double c, std::optional<double> s = {});
double out_back(double t, double d, double b, double c, std::optional<double> s = {});
double in_out_back(double t, double d, double b, double c, std::optional<double> s = {});

}  // namespace platform::anim
