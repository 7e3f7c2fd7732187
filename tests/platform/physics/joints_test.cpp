/*
 * Builds small scenes of jointed bodies, steps the world and compares where the bodies end up with
 * figures that can be worked out by hand. Each test begins in the freshly started world of the
 * shared fixture, with gravity 9.8 and 30 points to the metre; positions are in points and angles
 * in degrees. The world makes a joint and hands back a handle. That handle outlives the joint, so
 * tests go on calling it after a removal to see that it reports itself invalid and does nothing.
 */
#include <cmath>

#include "tests/platform/physics/fixture.hpp"

namespace physics_test {
namespace {

using physics::BodyDef;
using physics::BodyType;
using physics::JointKind;
using physics::Shape;

class JointTest : public PhysicsTest {
 protected:
  // Collision box and drawn rect share one size, so at density 1 the default body weighs 20 * 20 /
  // 900 = 0.44 kg.
  physics::BodyPtr body(float x, float y, float size = 20, BodyType type = BodyType::Dynamic) {
    BodyDef def = dynamic_with(Shape::box(size, size));
    def.type = type;
    return w.add_body(rect(x, y, size, size), def);
  }
  static float distance(const physics::BodyPtr& a, const physics::BodyPtr& b) {
    auto pa = a->position(), pb = b->position();
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
  }
};

TEST_F(JointTest, TouchJointDragsTheBodyToItsTarget) {
  w.set_gravity(0, 0);
  auto b = body(100, 100);
  physics::TouchJointDef def;
  def.frequency = 9;
  def.dampingRatio = 1;
  // The cap is far above what the spring needs, so frequency and damping alone decide how soon the
  // body arrives.
  def.maxForce = 9999999999.0f;
  auto j = w.add_touch_joint(b, 100, 100, def);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->kind(), JointKind::Touch);
  j->set_target(300, 200);
  EXPECT_NEAR(j->target().x, 300, 1e-3);
  run(60);
  EXPECT_NEAR(b->node()->x, 300, 1.0);
  EXPECT_NEAR(b->node()->y, 200, 1.0);

  // The spring can be retuned every frame; a weak force cannot keep up.
  j->set_frequency(2);
  j->set_damping_ratio(0.7f);
  EXPECT_FLOAT_EQ(j->frequency(), 2);
  // 1 N on 0.44 kg gives about 2.25 m/s², or 68 points/s². Over the 30 frames below that is
  // roughly 8 points of travel, so x stays well above 250.
  j->set_max_force(1);
  EXPECT_FLOAT_EQ(j->max_force(), 1);
  j->set_target(100, 100);
  run(30);
  EXPECT_GT(b->node()->x, 250) << "1 N moves a 0.44 kg box only slowly";
}

TEST_F(JointTest, TouchJointHoldsAgainstGravity) {
  // A carried toy hangs under the finger; it does not fall away.
  auto b = body(100, 100);
  auto j = w.add_touch_joint(b, 100, 100);
  ASSERT_TRUE(j);
  run(120);
  EXPECT_NEAR(b->node()->y, 100, 5.0);
  EXPECT_TRUE(w.remove_joint(j));
  EXPECT_FALSE(j->valid());
  EXPECT_EQ(w.joint_count(), 0u);
  // Half a second of free fall is 0.5 * 294 * 0.25, about 37 points, well past the 110 mark.
  run(30);
  EXPECT_GT(b->node()->y, 110) << "released, it falls";
}

TEST_F(JointTest, PivotMotorTurnsTheWheelAndReadsBack) {
  w.set_gravity(0, 0);
  auto axle = body(100, 100, 10, BodyType::Static);
  BodyDef def = dynamic_with(Shape::circle(11));
  auto wheel = w.add_body(rect(100, 100, 24, 24), def);
  physics::PivotJointDef pd;
  pd.isMotorEnabled = true;
  pd.motorSpeed = 0;
  pd.maxMotorTorque = 500;
  auto j = w.add_pivot_joint(axle, wheel, 100, 100, pd);
  ASSERT_TRUE(j);
  // The motor was created enabled at speed 0, so this setter is what turns the wheel. 30 frames at
  // 180 degrees a second make 90 degrees; the bound of 80 leaves room for spinning up.
  j->set_motor_speed(180);
  EXPECT_NEAR(j->motor_speed(), 180, 1e-3);
  EXPECT_TRUE(j->motor_enabled());
  run(30);
  EXPECT_NEAR(wheel->angular_velocity(), 180, 1.0);
  // The axle is static, so the speed between the two bodies equals the wheel's own.
  EXPECT_NEAR(j->joint_speed(), 180, 1.0);
  EXPECT_GT(j->joint_angle(), 80);
  EXPECT_NEAR(wheel->node()->x, 100, 0.01) << "the hinge holds the centre";
}

TEST_F(JointTest, PivotLimitsStopTheSwing) {
  auto anchor = body(100, 100, 10, BodyType::Static);
  auto arm = body(130, 100, 20);  // hangs to the right, swings down clockwise
  physics::PivotJointDef pd;
  pd.isLimitEnabled = true;
  pd.lowerLimit = -10;
  pd.upperLimit = 30;
  auto j = w.add_pivot_joint(anchor, arm, 100, 100, pd);
  ASSERT_TRUE(j);
  // Clockwise counts as positive, so the upper limit is the one that catches the arm.
  run(120);
  EXPECT_NEAR(j->joint_angle(), 30, 2.0);
  EXPECT_TRUE(j->limit_enabled());
}

TEST_F(JointTest, PistonSlidesWithinItsLimits) {
  // A car's shock base below its body, sliding straight down 0..3 points.
  auto car = body(100, 100, 40, BodyType::Static);
  auto base = body(100, 130, 10);
  physics::PistonJointDef pd;
  pd.isLimitEnabled = true;
  pd.lowerLimit = 0;
  pd.upperLimit = 3;
  // The axis (0, 1) points down the screen, so gravity pushes the base to its upper limit: 130 + 3
  // = 133, then 130 + 10 = 140 once the limits widen. The axis has no sideways part, so x must
  // hold.
  auto j = w.add_piston_joint(car, base, 100, 135, 0, 1, pd);
  ASSERT_TRUE(j);
  run(60);
  EXPECT_NEAR(j->joint_translation(), 3, 0.2);
  EXPECT_NEAR(base->node()->y, 133, 0.2);
  EXPECT_NEAR(base->node()->x, 100, 0.01);
  j->set_limits(0, 10);
  run(60);
  EXPECT_NEAR(base->node()->y, 140, 0.3);
}

TEST_F(JointTest, DistanceAndWeldJointsKeepTheirBodiesTogether) {
  auto anchor = body(100, 100, 10, BodyType::Static);
  auto bob = body(160, 100, 10);
  auto d = w.add_distance_joint(anchor, bob, 100, 100, 160, 100);
  ASSERT_TRUE(d);
  EXPECT_NEAR(d->length(), 60, 0.01);
  run(40);  // about a quarter swing of a 2 m pendulum
  EXPECT_NEAR(distance(anchor, bob), 60, 0.5);
  EXPECT_GT(bob->node()->y, 150) << "it swings down as a pendulum";
  run(50);
  EXPECT_NEAR(distance(anchor, bob), 60, 0.5);

  auto a = body(300, 100, 20);
  auto b = body(320, 100, 20);
  auto weld = w.add_weld_joint(a, b, 310, 100);
  ASSERT_TRUE(weld);
  // Only one body is given spin, so the other can match its rotation only through the weld. With
  // no floor the pair also falls, which is why the checks compare the two with each other and not
  // with fixed positions.
  a->set_angular_velocity(90);
  run(60);
  EXPECT_NEAR(distance(a, b), 20, 0.5);
  EXPECT_NEAR(a->rotation(), b->rotation(), 1.0);
}

TEST_F(JointTest, RemovingABodyRemovesItsJoints) {
  auto a = body(100, 100);
  auto b = body(130, 100);
  auto pivot = w.add_pivot_joint(a, b, 115, 100);
  auto touch = w.add_touch_joint(b, 130, 100);
  ASSERT_EQ(w.joint_count(), 2u);
  // One joint ties this body to another and one holds it alone; both must go, although the other
  // body lives on.
  w.remove_body(b);
  EXPECT_FALSE(pivot->valid());
  EXPECT_FALSE(touch->valid());
  EXPECT_EQ(w.joint_count(), 0u);
  touch->set_target(10, 10);  // the finger still moves: nothing happens
  EXPECT_FALSE(w.remove_joint(touch));
  run(5);
}

TEST_F(JointTest, BadJointsAreRefusedWithADebugLine) {
  auto a = body(100, 100);
  auto b = body(130, 100);
  auto gone = body(200, 100);
  w.remove_body(gone);
  struct Case {
    const char* what;
    std::function<physics::JointPtr()> make;
    const char* line;
  };
  const Case cases[] = {
      {"touch on a removed body", [&] { return w.add_touch_joint(gone, 0, 0); }, "joint on a removed body"},
      {"pivot on a removed body", [&] { return w.add_pivot_joint(a, gone, 0, 0); }, "joint on a removed body"},
      {"piston on no body", [&] { return w.add_piston_joint(nullptr, b, 0, 0, 0, 1); }, "joint on a removed body"},
      {"weld of a body to itself", [&] { return w.add_weld_joint(a, a, 0, 0); }, "two different bodies"},
      {"piston without an axis", [&] { return w.add_piston_joint(a, b, 0, 0, 0, 0); }, "axis has no direction"},
      {"pivot limits reversed",
       [&] {
         physics::PivotJointDef pd;
         pd.isLimitEnabled = true;
         pd.lowerLimit = 10;
         pd.upperLimit = -10;
         return w.add_pivot_joint(a, b, 115, 100, pd);
       },
       "lower limit above upper limit"},
      {"touch target not a number", [&] { return w.add_touch_joint(a, NAN, 0); }, "bad target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a line from an earlier refusal cannot satisfy this one.
    log::clear();
    EXPECT_FALSE(c.make());
    EXPECT_TRUE(log::contains(c.line));
  }
  EXPECT_EQ(w.joint_count(), 0u);
  run(5);

  // A setter of another kind of joint is ignored with a line.
  auto touch = w.add_touch_joint(a, 100, 100);
  log::clear();
  touch->set_motor_speed(10);
  touch->set_limits(0, 1);
  EXPECT_TRUE(log::contains("set_motor_speed does not apply to a touch joint"));
  EXPECT_EQ(touch->motor_speed(), 0);
}

}  // namespace
}  // namespace physics_test
