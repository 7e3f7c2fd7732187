#pragma once
// The game's own easing curves, added to the platform's registry of named
// easings by load(), and the factories and wrappers that return curves.
// Every curve has the (t, d, b, c) form; factories and wrappers are plain
// functions and never go into the registry.
#include <functional>
#include <optional>
#include <string>

#include "platform/anim/easing.hpp"
#include "platform/display/node.hpp"

namespace lib_easings {

using platform::anim::EasingFn;

double myOutElastic(double t, double d, double b, double c, std::optional<double> a = {},
                    std::optional<double> p = {});
double myOutElastic2(double t, double d, double b, double c, std::optional<double> a = {},
                     std::optional<double> p = {});
double myOutBounceOnce(double t, double d, double b, double c);
double myOutBounceTwice(double t, double d, double b, double c);
double myOutBounceSandwich(double t, double d, double b, double c);
double myOutBack(double t, double d, double b, double c, std::optional<double> s = {});

EasingFn myOutBounceOnceFixed(double h = 1);
EasingFn myOutBounceTwiceFixed(double h = 1);

// The inner easing is resolved once, when the wrapper is made: a function as
// it is, a registered name as its curve, anything else linear.
// Plays the object's `drop_sound` (an id or a list of ids) at its landings.
EasingFn withSound(const platform::display::NodePtr& obj, const platform::anim::Easing& easing,
                   std::optional<std::string> sound = {});
EasingFn withCallback(std::function<void()> callback, const platform::anim::Easing& easing);
EasingFn withEnterFrame(std::function<void(double value)> callback, const platform::anim::Easing& easing);

// Adds the six curves to the registry (start-up calls it once).
void load();

}  // namespace lib_easings
