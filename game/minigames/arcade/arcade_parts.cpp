#include "game/minigames/arcade/arcade_parts.hpp"

#include "platform/display/stage.hpp"
#include "platform/physics/physics.hpp"

namespace arcade_parts {

namespace display = platform::display;
namespace physics = platform::physics;

platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props, const char* easing) {
  platform::anim::TransitionParams p;
  p.time = std::max(1.0, ms);
  p.props = std::move(props);
  if (easing) p.easing = std::string(easing);
  return p;
}

void show_over(lib_object::DisplayObject& owner, double delay, UiFn ui, std::function<void()> before) {
  std::weak_ptr<display::Node> w = owner.shared_from_this();
  owner.add_timer("show_over", delay, [w, ui, before](platform::anim::TimerEvent&) {
    if (!w.lock()) return;
    if (before) before();
    if (auto* u = ui ? ui() : nullptr) u->death_controller();
  });
}

void add_side_walls(lib_object::DisplayObject& owner, const lib_object::NodePtr& layer,
                    std::function<void(const lib_object::NodePtr& other)> on_contact) {
  const Screen s = screen();
  struct Wall {
    float x, y, w, h;
  } walls[4] = {{s.cx, s.top - 300, s.width + 600, 20},
                {s.cx, s.bottom + 300, s.width + 600, 20},
                {s.left - 300, s.cy, 20, s.height + 600},
                {s.right + 300, s.cy, 20, s.height + 600}};
  std::weak_ptr<display::Node> w = owner.shared_from_this();
  auto serial = std::make_shared<int>(0);
  for (const auto& wall : walls) {
    auto r = display::new_rect(layer.get(), wall.x, wall.y, wall.w, wall.h);
    r->name = "side_wall";
    r->isVisible = false;
    physics::BodyDef def;
    def.type = physics::BodyType::Static;
    physics::FixtureDef f;
    f.shape = physics::Shape::box(wall.w, wall.h);
    f.density = 100000;
    f.friction = 10;
    f.bounce = 0;
    def.fixtures = {f};
    auto body = physics::world().add_body(r, def);
    if (!body) continue;
    body->add_collision_listener([w, on_contact, serial](const physics::Collision& c) {
      auto o = std::static_pointer_cast<lib_object::DisplayObject>(w.lock());
      if (!o || c.phase != "began") return;
      auto other = c.object2;
      o->add_timer("wall_contact_" + std::to_string(++*serial), 1, [on_contact, other](platform::anim::TimerEvent&) {
        on_contact(other.lock());
      });
    });
  }
}

}  // namespace arcade_parts
