#include <cmath>

#include "platform/display/draw_list.hpp"
#include "tests/platform/physics/fixture.hpp"

namespace physics_test {
namespace {

using physics::BodyType;
using physics::Shape;

struct RestCase {
  float scale, gravity;
};

class RestingTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// What the player sees must be where the body is: a box dropped on the floor
// ends up drawn standing on it.
TEST_P(RestingTest, DroppedBoxRestsWhereItIsDrawn) {
  w.set_scale(GetParam().scale);
  w.set_gravity(0, GetParam().gravity);
  floor(300);
  auto box = rect(240, 100, 40, 20);
  auto body = w.add_body(box, dynamic_with(Shape::box(40, 20)));
  ASSERT_TRUE(body);
  run(1200);
  EXPECT_NEAR(box->y, 290, 1.0);
  EXPECT_NEAR(box->x, 240, 0.01);
  EXPECT_NEAR(box->rotation, 0, 0.1);
  EXPECT_NEAR(body->position().y, box->y, 1e-3);
  EXPECT_FALSE(body->awake()) << "a resting body goes to sleep when allowed";
}

INSTANTIATE_TEST_SUITE_P(Scales, RestingTest,
                         ::testing::Values(RestCase{30, 9.8f}, RestCase{15, 0.5f}, RestCase{30, 28}, RestCase{60, 13}));

TEST_F(PhysicsTest, UnitsArePointsDegreesAndMetresPerSecondSquared) {
  struct Case {
    float scale, gravity;
  };
  for (Case c : {Case{30, 9.8f}, Case{15, 9.8f}, Case{30, 20}}) {
    SCOPED_TRACE(c.scale);
    w.reset();
    w.start();
    w.set_scale(c.scale);
    w.set_gravity(0, c.gravity);
    auto n = rect(100, 0, 10, 10);
    auto b = w.add_body(n, dynamic_with(Shape::circle(5)));
    run(60);
    // One second of free fall: g m/s, in points per second.
    EXPECT_NEAR(b->linear_velocity().y, c.gravity * c.scale, c.gravity * c.scale * 0.01);
    EXPECT_NEAR(n->y, 0.5 * c.gravity * c.scale, c.gravity * c.scale * 0.02);
  }
}

TEST_F(PhysicsTest, VelocitiesAreInPointsAndDegreesPerSecondClockwise) {
  w.set_gravity(0, 0);
  auto n = rect(100, 100, 20, 20);
  auto b = w.add_body(n, dynamic_with(Shape::box(20, 20)));
  b->set_linear_velocity(60, -30);
  b->set_angular_velocity(90);
  EXPECT_NEAR(b->linear_velocity().x, 60, 1e-3);
  EXPECT_NEAR(b->angular_velocity(), 90, 1e-3);
  run(60);
  EXPECT_NEAR(n->x, 160, 0.5);
  EXPECT_NEAR(n->y, 70, 0.5);
  EXPECT_NEAR(n->rotation, 90, 0.5);  // clockwise on screen, like the node's rotation
}

TEST_F(PhysicsTest, ImpulsesAndForcesUseSiUnits) {
  w.set_gravity(0, 0);
  auto n = rect(100, 100, 30, 30);
  auto b = w.add_body(n, dynamic_with(Shape::box(30, 30)));
  const float m = b->mass();
  EXPECT_NEAR(m, 1.0f, 1e-4);  // density 1 over one square metre
  b->apply_linear_impulse(m * 2, 0);  // 2 m/s
  EXPECT_NEAR(b->linear_velocity().x, 60, 1e-3);

  // Off-centre pushes turn the body: below the centre to the right turns it
  // anticlockwise on screen.
  auto n2 = rect(300, 100, 30, 30);
  auto b2 = w.add_body(n2, dynamic_with(Shape::box(30, 30)));
  b2->apply_linear_impulse(1, 0, 300, 110);
  EXPECT_LT(b2->angular_velocity(), 0);
  auto n3 = rect(300, 200, 30, 30);
  auto b3 = w.add_body(n3, dynamic_with(Shape::box(30, 30)));
  b3->apply_force(0, -100, 310, 200);  // up on the right side: anticlockwise too
  auto n4 = rect(400, 200, 30, 30);
  auto b4 = w.add_body(n4, dynamic_with(Shape::box(30, 30)));
  b4->apply_angular_impulse(1);  // kg·m²/s on I = 1/6 kg·m²: 6 rad/s clockwise
  run(1);
  EXPECT_NEAR(b3->linear_velocity().y, -100.0 / 60 * 30, 0.5);
  EXPECT_LT(b3->angular_velocity(), 0);
  // The inertia is that of the outline inside Box2D's polygon skin.
  EXPECT_NEAR(b4->angular_velocity(), 6 * 180 / 3.14159265, 6 * 180 / 3.14159265 * 0.05);
}

TEST_F(PhysicsTest, SettingTheNodeMovesTheBody) {
  w.set_gravity(0, 0);
  auto n = rect(100, 100, 20, 20);
  auto b = w.add_body(n, dynamic_with(Shape::box(20, 20)));
  b->set_linear_velocity(30, 0);
  run(30);
  EXPECT_NEAR(n->x, 115, 0.1);
  n->y = 250;  // only y: x stays where the body was
  n->rotation = 45;
  run(1);
  EXPECT_NEAR(b->position().y, 250, 0.01);
  EXPECT_NEAR(b->position().x, 115.5, 0.1);
  EXPECT_NEAR(b->rotation(), 45, 0.01);
  EXPECT_NEAR(b->linear_velocity().x, 30, 1e-3) << "a teleport keeps the body's motion";
  EXPECT_NEAR(n->x, 115.5, 0.1);
}

TEST_F(PhysicsTest, MovedStaticBodiesPushWhatLiesOnThem) {
  // Houses and rims are static or kinematic bodies moved by hand every frame.
  auto ground = floor(300);
  auto box = rect(240, 280, 20, 20);
  w.add_body(box, dynamic_with(Shape::box(20, 20)));
  run(120);
  auto ground_node = ground->node();
  for (int i = 0; i < 25; ++i) {
    ground_node->y -= 2;
    run(1);
  }
  EXPECT_NEAR(ground->position().y, 260, 1e-3);
  EXPECT_EQ(ground_node->y, 260) << "a static body's node keeps the value it was given";
  run(60);
  EXPECT_NEAR(box->y, 240, 1.0);
}

TEST_F(PhysicsTest, PauseFreezesAndStartResumes) {
  auto n = rect(100, 0, 10, 10);
  auto b = w.add_body(n, dynamic_with(Shape::circle(5)));
  run(10);
  float y = n->y;
  w.pause();
  EXPECT_EQ(w.state(), physics::World::State::Paused);
  run(30);
  EXPECT_EQ(n->y, y);
  n->x = 200;  // changes while paused are taken in
  run(1);
  EXPECT_NEAR(b->position().x, 200, 1e-3);
  // Bodies can still be added to a paused world.
  EXPECT_TRUE(w.add_body(rect(300, 0, 10, 10)));
  w.start();
  run(1);
  EXPECT_GT(n->y, y);
  EXPECT_EQ(w.body_count(), 2u);
}

TEST_F(PhysicsTest, StopRemovesBodiesAndLeavesSafeHandles) {
  auto a = w.add_body(rect(100, 100, 10, 10));
  auto b = w.add_body(rect(130, 100, 10, 10));
  auto j = w.add_pivot_joint(a, b, 115, 100);
  ASSERT_TRUE(j);
  w.stop();
  EXPECT_EQ(w.state(), physics::World::State::Stopped);
  EXPECT_FALSE(a->valid());
  EXPECT_FALSE(j->valid());
  EXPECT_EQ(w.body_count(), 0u);
  EXPECT_EQ(w.joint_count(), 0u);
  // What a game does after stopping: remove walls, touch its handles.
  EXPECT_FALSE(w.remove_body(a));
  EXPECT_FALSE(w.remove_joint(j));
  a->set_linear_velocity(10, 10);
  a->apply_linear_impulse(1, 1);
  j->set_motor_speed(10);
  EXPECT_EQ(a->linear_velocity().x, 0);
  run(5);
  // Nothing can be added to a stopped world.
  log::clear();
  EXPECT_FALSE(w.add_body(rect(100, 100, 10, 10)));
  EXPECT_TRUE(log::contains("add_body: the world is not started"));
  // A later start gives a usable world.
  w.start();
  auto c = w.add_body(rect(100, 100, 10, 10));
  ASSERT_TRUE(c);
  run(10);
  EXPECT_GT(c->node()->y, 100);
}

TEST_F(PhysicsTest, SettingsSurviveStopAndStartUntilReset) {
  w.set_gravity(0, -1);
  w.set_scale(15);
  w.set_report_collisions_in_content_coordinates(true);
  w.set_draw_mode("hybrid");
  w.stop();
  w.start();
  EXPECT_EQ(w.gravity().y, -1);
  EXPECT_EQ(w.scale(), 15);
  EXPECT_TRUE(w.report_collisions_in_content_coordinates());
  EXPECT_EQ(w.draw_mode(), "hybrid");
  auto n = rect(100, 100, 10, 10);
  auto b = w.add_body(n);
  run(60);
  EXPECT_NEAR(b->linear_velocity().y, -15, 0.2) << "the kept gravity is the new world's";

  w.reset();
  EXPECT_EQ(w.state(), physics::World::State::Stopped);
  EXPECT_EQ(w.gravity().x, 0);
  EXPECT_NEAR(w.gravity().y, 9.8, 1e-6);
  EXPECT_EQ(w.scale(), 30);
  EXPECT_FALSE(w.report_collisions_in_content_coordinates());
  EXPECT_EQ(w.draw_mode(), "normal");
}

TEST_F(PhysicsTest, GravityChangeWakesRestingBodies) {
  floor(300);
  auto box = rect(240, 100, 20, 20);
  auto b = w.add_body(box, dynamic_with(Shape::box(20, 20)));
  run(600);
  ASSERT_FALSE(b->awake());
  w.set_gravity(6, 9.8f);  // a wind stronger than the friction
  run(30);
  EXPECT_GT(box->x, 240.5);
}

TEST_F(PhysicsTest, BadSettingsAreRefused) {
  EXPECT_FALSE(w.set_scale(0));
  EXPECT_FALSE(w.set_scale(-3));
  EXPECT_FALSE(w.set_scale(NAN));
  EXPECT_EQ(w.scale(), 30);
  EXPECT_TRUE(log::contains("set_scale"));
  w.set_gravity(NAN, 1);
  EXPECT_NEAR(w.gravity().y, 9.8, 1e-6);
  EXPECT_FALSE(w.set_draw_mode("wireframe"));
  EXPECT_EQ(w.draw_mode(), "normal");
}

TEST_F(PhysicsTest, BodyTypeAndActiveChangeAtRunTime) {
  auto n = rect(100, 100, 20, 20);
  physics::BodyDef def = dynamic_with(Shape::circle(10));
  def.type = BodyType::Kinematic;
  auto b = w.add_body(n, def);
  run(30);
  EXPECT_EQ(n->y, 100) << "gravity does not act on kinematic bodies";
  b->set_type(BodyType::Dynamic);
  EXPECT_EQ(b->type(), BodyType::Dynamic);
  run(30);
  EXPECT_GT(n->y, 100);

  auto n2 = rect(200, 100, 20, 20);
  physics::BodyDef inactive = dynamic_with(Shape::circle(10));
  inactive.isBodyActive = false;
  auto b2 = w.add_body(n2, inactive);
  EXPECT_FALSE(b2->active());
  run(30);
  EXPECT_EQ(n2->y, 100);
  b2->set_active(true);
  run(30);
  EXPECT_GT(n2->y, 100);
}

TEST_F(PhysicsTest, BodyFlagsAndDampingAreKept) {
  physics::BodyDef def = dynamic_with(Shape::box(20, 20));
  def.isFixedRotation = true;
  def.isSleepingAllowed = false;
  def.isBullet = true;
  def.linearDamping = 0.25f;
  def.angularDamping = 3500;
  auto b = w.add_body(rect(100, 100, 20, 20), def);
  EXPECT_TRUE(b->fixed_rotation());
  EXPECT_FALSE(b->sleeping_allowed());
  EXPECT_TRUE(b->bullet());
  EXPECT_FLOAT_EQ(b->linear_damping(), 0.25f);
  EXPECT_FLOAT_EQ(b->angular_damping(), 3500);
  b->set_angular_velocity(100);
  run(10);
  EXPECT_EQ(b->node()->rotation, 0) << "fixed rotation never turns";

  // A body that may not sleep stays awake at rest.
  floor(300);
  run(600);
  EXPECT_TRUE(b->awake());
}

TEST_F(PhysicsTest, OneBodyPerNodeAndLookupByNode) {
  auto n = rect(100, 100, 20, 20);
  auto b = w.add_body(n);
  EXPECT_EQ(w.body_of(*n), b);
  EXPECT_FALSE(w.add_body(n));
  EXPECT_TRUE(log::contains("already has a body"));
  EXPECT_TRUE(w.remove_body(*n));
  EXPECT_FALSE(b->valid());
  EXPECT_EQ(w.body_of(*n), nullptr);
  // After removal the node can take a new body (the ball that changes body).
  auto again = w.add_body(n);
  EXPECT_TRUE(again);
  EXPECT_NE(again->id(), b->id());
}

TEST_F(PhysicsTest, ANodeThatDiesTakesItsBodyOnTheNextStep) {
  auto n = rect(100, 100, 20, 20);
  auto b = w.add_body(n);
  ASSERT_EQ(w.body_count(), 1u);
  n->remove_self();
  n.reset();
  run(1);
  EXPECT_FALSE(b->valid());
  EXPECT_EQ(w.body_count(), 0u);
}

TEST_F(PhysicsTest, DefaultShapeIsTheNodesBox) {
  floor(300);
  auto image = rect(100, 100, 40, 60);
  image->xScale = 0.5f;
  image->anchorX = 0;  // drawn from x to x + 20 after the scale
  auto b = w.add_body(image);
  run(600);
  EXPECT_NEAR(image->y, 270, 1.0);
  EXPECT_NEAR(image->rotation, 0, 0.1);
  EXPECT_NEAR(b->mass(), 20.0 * 60 / (30 * 30), 1e-3);
  // A group takes the box of its content.
  auto group = display::new_group(nullptr);
  display::new_rect(group.get(), 0, 0, 30, 30);
  group->x = 200;
  group->y = 100;
  auto gb = w.add_body(group);
  ASSERT_TRUE(gb);
  EXPECT_NEAR(gb->mass(), 1.0, 1e-3);
  // A group with nothing in it has no box.
  log::clear();
  EXPECT_FALSE(w.add_body(display::new_group(nullptr)));
  EXPECT_TRUE(log::contains("has no size"));
}

TEST_F(PhysicsTest, BodiesLiveInTheirParentsFrame) {
  // A layer that scrolls moves the drawing, not the simulation; contact
  // points can be asked for in content coordinates.
  auto layer = display::new_group(nullptr);
  layer->x = -100;
  layer->y = 20;
  floor(300, layer.get());
  auto box = rect(240, 260, 20, 20, layer.get());
  auto b = w.add_body(box, dynamic_with(Shape::box(20, 20)));
  std::vector<physics::Collision> seen;
  b->add_collision_listener([&](const physics::Collision& c) {
    if (c.phase == "began") seen.push_back(c);
  });
  run(60);
  EXPECT_NEAR(box->y, 290, 1.0);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen[0].y, 300, 1.0);
  EXPECT_NEAR(seen[0].x, 240, 10.5);

  layer->x = -300;
  box->y = 260;
  w.set_report_collisions_in_content_coordinates(true);
  seen.clear();
  run(60);
  EXPECT_NEAR(box->y, 290, 1.0);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen[0].y, 320, 1.0);
  EXPECT_NEAR(seen[0].x, -60, 10.5);
}

TEST_F(PhysicsTest, DebugDrawOutlinesBodiesWhereTheyAreDrawn) {
  auto layer = display::new_group(nullptr);
  layer->x = 50;
  auto n = rect(100, 100, 20, 20, layer.get());
  w.add_body(n, dynamic_with(Shape::box(20, 20)));
  w.add_body(rect(300, 100, 20, 20), dynamic_with(Shape::circle(10)));
  display::DrawList list;
  w.draw_debug(list);
  EXPECT_TRUE(list.indices.empty()) << "normal mode draws no outlines";
  ASSERT_TRUE(w.set_draw_mode("hybrid"));
  w.draw_debug(list);
  ASSERT_FALSE(list.indices.empty());
  float min_x = 1e9, max_x = -1e9;
  for (std::size_t i = 0; i < 16; ++i) {  // the box: 4 edges of 4 vertices
    min_x = std::min(min_x, list.vertices[i].x);
    max_x = std::max(max_x, list.vertices[i].x);
  }
  EXPECT_NEAR(min_x, 140, 1.0);
  EXPECT_NEAR(max_x, 160, 1.0);
}

}  // namespace
// A world started from stopped is a new one; pausing and resuming is not.
TEST_F(PhysicsTest, EachWorldStartedFromStoppedHasANewGeneration) {
  auto& w = physics::world();
  w.stop();
  const auto before = w.generation();
  w.start();
  EXPECT_EQ(w.generation(), before + 1);
  w.pause();
  w.start();
  w.start();
  EXPECT_EQ(w.generation(), before + 1);
  w.reset();
  w.start();
  EXPECT_EQ(w.generation(), before + 2);
}

}  // namespace physics_test
