#pragma once
// Anything whose numeric properties transitions can drive: display nodes and
// plain game objects alike. Transitions hold it through a weak_ptr, so a target
// that is gone simply ends the transition.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::anim {

struct Animatable {
  virtual ~Animatable() = default;
  // Current value of a numeric property, or nothing when the key is unknown.
  virtual std::optional<double> get_number(std::string_view key) const = 0;
  // Sets a numeric property; false when the key is unknown.
  virtual bool set_number(std::string_view key, double value) = 0;
};

// A plain game object with numeric fields ("progress" of a portal, ...).
struct Fields : Animatable {
  std::unordered_map<std::string, double> values;
  std::optional<double> get_number(std::string_view key) const override {
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  bool set_number(std::string_view key, double value) override {
    values[std::string(key)] = value;
    return true;
  }
};

}  // namespace platform::anim
