#pragma once
// The rent countdown of a rented item: hours, minutes and seconds left on a
// small bar, ticking once a second until the end, which it reports once.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

class RentCountdown : public lib_object::DisplayObject {
 public:
  std::function<void()> end_callback;
  std::int64_t end_time = 0;  // seconds since the epoch; 0 until set
  bool ended = false;
  bool is_activated = false;
  void set_value(std::int64_t end);
  void set_clock();
  void stop_clock();
  // The pressed look when on.
  void activate(bool on);
  std::string text() const;
};

std::shared_ptr<RentCountdown> new_rent_countdown(std::function<void()> end_callback = {});

}  // namespace home_lib_interface
