#pragma once
// A started world with default settings on an empty stage.
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"

namespace physics_test {

namespace display = platform::display;
namespace physics = platform::physics;
namespace log = platform::log;

inline constexpr double kFrame = 1.0 / 60;

class PhysicsTest : public ::testing::Test {
 protected:
  physics::World& w = physics::world();

  void SetUp() override {
    w.reset();
    display::stage().reset();
    log::clear();
    w.start();
  }
  void TearDown() override {
    w.reset();
    display::stage().reset();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) w.step(kFrame);
  }
  // A box-shaped rect on the stage (centre x, y).
  std::shared_ptr<display::Quad> rect(float x, float y, float width, float height, display::Node* parent = nullptr) {
    return display::new_rect(parent, x, y, width, height);
  }
  // A static floor whose top edge is at `top`; nothing bounces off it.
  physics::BodyPtr floor(float top, display::Node* parent = nullptr) {
    auto n = rect(240, top + 10, 2000, 20, parent);
    n->name = "floor";
    physics::BodyDef def;
    def.type = physics::BodyType::Static;
    physics::FixtureDef f;
    f.bounce = 0;
    def.fixtures = {f};
    return w.add_body(n, def);
  }
  static physics::BodyDef dynamic_with(physics::Shape shape) {
    physics::BodyDef def;
    physics::FixtureDef f;
    f.shape = std::move(shape);
    def.fixtures.push_back(f);
    return def;
  }
};

}  // namespace physics_test
