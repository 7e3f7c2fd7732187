/*
 * Builds and moves the image nodes the physics minigames put on screen, and fills in small
 * parameter structs for fixtures and tweens. The shared state is the owner's items table: clouds
 * are stored there under "cloud" plus an index, and the drift step finds them again by rebuilding
 * that key, so its count has to cover the indices that were created. Each cloud carries its own
 * speed in its fields. The end of a round runs through a timer on the owner, which asks for the
 * interface only when it fires.
 */
#include "game/minigames/physics/physics_common.hpp"

#include <cmath>

#include "game/core/config.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace physics_common {

namespace display = platform::display;
using minigame_lib_ui::random_int;

float frame_factor() { return config::kFps == 60 ? 0.5f : 1.f; }

platform::physics::FixtureDef circle(float radius, float density, float friction, float bounce,
                                     std::uint16_t category, std::uint16_t mask) {
  platform::physics::FixtureDef f;
  f.shape = platform::physics::Shape::circle(radius);
  f.density = density;
  f.friction = friction;
  f.bounce = bounce;
  f.filter.categoryBits = category;
  f.filter.maskBits = mask;
  return f;
}

platform::anim::TransitionParams tween(double ms, const char* easing,
                                       std::vector<std::pair<std::string, double>> props) {
  platform::anim::TransitionParams p;
  p.time = ms;
  // A null easing leaves the field as TransitionParams sets it up.
  if (easing) p.easing = std::string(easing);
  p.props = std::move(props);
  return p;
}

void new_cloud(lib_object::DisplayObject& owner, const display::NodePtr& group, int index, bool initial, int y_min,
               int y_max) {
  static const struct {
    const char* file;
    float w, h;
  } kClouds[] = {{"w_cloud_1.png", 77, 18}, {"w_cloud_2.png", 39, 15}, {"w_cloud_3.png", 56, 20}};
  if (!group || !owner.items) return;
  const Screen s = kit::screen();
  const auto& c = kClouds[random_int(1, 3) - 1];
  const std::string key = "cloud" + std::to_string(index);
  auto img = display::new_image(group.get(), std::string("images/zorarerar/nature/") + c.file, c.w, c.h);
  img->name = key;
  img->y = static_cast<float>(random_int(y_min, y_max));
  img->alpha = 0.75f;
  img->fields["move_speed"] = random_int(60, 90) / 1000.0;
  img->fields["index"] = index;
  if (random_int(1, 2) == 2) img->xScale = -1;
  // At the start index 1 lands at x 150 to 300 and index 2 at 300 to 450; a replacement waits 100
  // to 300 points beyond the right edge.
  img->x = static_cast<float>(initial ? random_int(0, 150) + index * 150
                                      : random_int(static_cast<int>(s.right + 100), static_cast<int>(s.right + 300)));
  (*owner.items)[key] = img;
}

void drift_clouds(lib_object::DisplayObject& owner, const display::NodePtr& group, int count, int y_min, int y_max) {
  if (!owner.items) return;
  const float left = kit::screen().left;
  for (int i = 1; i <= count; ++i) {
    const std::string key = "cloud" + std::to_string(i);
    auto it = owner.items->find(key);
    if (it == owner.items->end() || !it->second) continue;
    auto cloud = it->second;
    cloud->x -= cloud->fields.value("move_speed", 0.075f);
    if (cloud->x <= left - 100) {
      // The old cloud goes first because its replacement is stored under the same key; in the
      // other order the new one would be destroyed.
      owner.destroy_item(key);
      new_cloud(owner, group, i, false, y_min, y_max);
    }
  }
}

float distance(const display::Node& a, const display::Node& b) { return std::hypot(a.x - b.x, a.y - b.y); }

const std::function<int(int, int)>& game_rand() {
  static const std::function<int(int, int)> r = [](int lo, int hi) { return random_int(lo, hi); };
  return r;
}

display::NodePtr put_image(lib_object::DisplayObject& owner, const std::string& key, const display::NodePtr& parent,
                           const std::string& file, float w, float h, float x, float y) {
  auto n = display::new_image(parent.get(), file, w, h);
  n->name = key;
  n->x = x;
  n->y = y;
  if (owner.items) (*owner.items)[key] = n;
  return n;
}

void show_over_after(lib_object::DisplayObject& owner, double ms, UiFn ui) {
  // The weak pointer keeps the timer from prolonging the owner's life, and a timer that outlives
  // the owner does nothing.
  std::weak_ptr<display::Node> w = owner.shared_from_this();
  owner.add_timer("show_over", ms, [w, ui](platform::anim::TimerEvent&) {
    if (!w.lock()) return;
    if (auto* u = ui ? ui() : nullptr) u->death_controller();
  });
}

}  // namespace physics_common
