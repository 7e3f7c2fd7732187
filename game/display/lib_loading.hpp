#pragma once
// Loading dots: a row of dots centred on the object's origin that light up
// one after the other in a wave, until the object is destroyed.
#include "game/display/lib_object.hpp"

namespace lib_loading {

struct DotsOptions {
  int cnt = 3;
  double spacing = 30;
  double time = 1000;  // one light cycle of a dot, ms
  double min_alpha = 0.25;
};

lib_object::ObjectPtr new_loading_dots(const DotsOptions& options = {});

}  // namespace lib_loading
