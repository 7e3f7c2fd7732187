#include "game/display/lib_loading.hpp"

#include "game/display/host.hpp"
#include "game/display/node_slots.hpp"
#include "game/display/ui_effects.hpp"
#include "platform/display/shapes.hpp"

namespace lib_loading {

namespace {

void light(const platform::display::NodePtr& dot, const DotsOptions& o) {
  ui_effects::BounceAlphaParams p;
  p.name = "transition";
  p.loop = true;
  p.values = {1, o.min_alpha, o.min_alpha};
  p.times = {0, o.time * 0.5, o.time * 0.5};
  ui_effects::bounce_alpha(dot, std::move(p));
}

}  // namespace

lib_object::ObjectPtr new_loading_dots(const DotsOptions& o) {
  display_host::debug("LIB_LOADING", "new_loading_dots");
  auto obj = lib_object::new_object();
  for (int i = 1; i <= o.cnt; ++i) {
    auto dot = platform::display::new_image(obj.get(), "images/minigames/ui_minigames/crosspromotion_dot.png", 16, 16);
    std::string name = "dot_" + std::to_string(i);
    dot->name = name;
    dot->x = static_cast<float>(-(o.cnt - 1) * o.spacing / 2 + (i - 1) * o.spacing);
    dot->y = 0;
    dot->alpha = static_cast<float>(o.min_alpha);
    (*obj->items)[name] = dot;
    double delay = (i - 1) * o.time / o.cnt;
    std::weak_ptr<platform::display::Node> weak = dot;
    node_slots::timer(*dot, "timer") = platform::anim::timers().perform_with_delay(
        delay, [weak, o](platform::anim::TimerEvent&) {
          if (auto d = weak.lock()) light(d, o);
        });
  }
  return obj;
}

}  // namespace lib_loading
