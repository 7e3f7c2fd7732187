/*
 * Creates, adjusts and removes the joints that tie bodies together or pull one body towards a
 * point. The add functions check their input, fill a Box2D definition in metres and radians, and
 * pass the new joint to finish_joint, which makes the handle and files it in impl_->joints. Joint
 * setters go through wrong_kind before casting b2_ to the concrete type; getters make the same
 * test silently and return a default. Removing a joint or one of its bodies clears b2_, so old
 * handles stay harmless to call. Springs are kept as frequency and damping ratio and turned into
 * stiffness by apply_spring.
 */
#include <cmath>

#include "platform/log/log.hpp"
#include "platform/physics/world_impl.hpp"

namespace platform::physics {
namespace {

constexpr const char* kJointsModule = "physics";

// Limits that are switched off are not compared. NaN on either side fails the comparison and is
// refused.
bool limits_ok(const char* what, bool enabled, float lower, float upper) {
  if (!enabled || lower <= upper) return true;
  log::debug(kJointsModule, std::string(what) + ": lower limit above upper limit");
  return false;
}

}  // namespace

const char* joint_kind_name(JointKind kind) {
  switch (kind) {
    case JointKind::Touch: return "touch";
    case JointKind::Pivot: return "pivot";
    case JointKind::Piston: return "piston";
    case JointKind::Distance: return "distance";
    default: return "weld";
  }
}

// ---------------------------------------------------------------- World side

bool World::joint_bodies_ok(const char* what, const BodyPtr& a, const BodyPtr& b) const {
  if (state_ == State::Stopped) {
    log::debug(kJointsModule, std::string(what) + ": the world is not started");
    return false;
  }
  if (!a || !a->valid() || !b || !b->valid()) {
    log::debug(kJointsModule, std::string(what) + ": joint on a removed body");
    return false;
  }
  // Box2D asserts that a joint's two bodies differ.
  if (a == b) {
    log::debug(kJointsModule, std::string(what) + ": a joint needs two different bodies");
    return false;
  }
  return true;
}

// Wraps a new Box2D joint in a handle and files it. The joint's user data is a plain pointer to
// the handle, which stays good because the map shares ownership until the joint goes. b is null
// for touch joints.
JointPtr World::finish_joint(b2Joint* j, JointKind kind, const BodyPtr& a, const BodyPtr& b) {
  auto handle = JointPtr(new Joint());
  handle->b2_ = j;
  handle->kind_ = kind;
  handle->body1_ = a;
  handle->body2_ = b;
  j->GetUserData().pointer = reinterpret_cast<uintptr_t>(handle.get());
  impl_->joints[j] = handle;
  return handle;
}

JointPtr World::add_touch_joint(const BodyPtr& body, float x, float y, const TouchJointDef& def) {
  if (state_ == State::Stopped) {
    log::debug(kJointsModule, "add_touch_joint: the world is not started");
    return nullptr;
  }
  if (!body || !body->valid()) {
    log::debug(kJointsModule, "add_touch_joint: joint on a removed body");
    return nullptr;
  }
  if (!std::isfinite(x) || !std::isfinite(y) || def.maxForce < 0 || def.frequency < 0 || def.dampingRatio < 0) {
    log::debug(kJointsModule, "add_touch_joint: bad target or spring");
    return nullptr;
  }
  b2MouseJointDef jd;
  // The joint needs two bodies, so the world's ground stands in for the first. The point of the
  // body that lies at the target now is the one that gets pulled.
  jd.bodyA = impl_->ground;
  jd.bodyB = body->b2_;
  jd.target.Set(x / scale_, y / scale_);
  // A maximum force of 0 means a default in proportion to the mass: a body of mass 2 gets 2000.
  jd.maxForce = def.maxForce > 0 ? def.maxForce : 1000.0f * body->b2_->GetMass();
  b2LinearStiffness(jd.stiffness, jd.damping, def.frequency, def.dampingRatio, jd.bodyA, jd.bodyB);
  // Creating a joint doesn't wake a body, and a sleeping one would not follow the target.
  body->b2_->SetAwake(true);
  JointPtr j = finish_joint(impl_->b2->CreateJoint(&jd), JointKind::Touch, body, nullptr);
  // Both values are kept so that changing one later can work out the spring with the other.
  j->frequency_ = def.frequency;
  j->damping_ratio_ = def.dampingRatio;
  return j;
}

JointPtr World::add_pivot_joint(const BodyPtr& a, const BodyPtr& b, float x, float y, const PivotJointDef& def) {
  if (!joint_bodies_ok("add_pivot_joint", a, b) ||
      !limits_ok("add_pivot_joint", def.isLimitEnabled, def.lowerLimit, def.upperLimit))
    return nullptr;
  b2RevoluteJointDef jd;
  // Initialize takes the anchors and the reference angle from the current pose, so the bodies must
  // already be in place. The joint angle and its limits count from here.
  jd.Initialize(a->b2_, b->b2_, b2Vec2(x / scale_, y / scale_));
  jd.enableMotor = def.isMotorEnabled;
  jd.motorSpeed = to_radians(def.motorSpeed);
  jd.maxMotorTorque = def.maxMotorTorque;
  jd.enableLimit = def.isLimitEnabled;
  jd.lowerAngle = to_radians(def.lowerLimit);
  jd.upperAngle = to_radians(def.upperLimit);
  return finish_joint(impl_->b2->CreateJoint(&jd), JointKind::Pivot, a, b);
}

JointPtr World::add_piston_joint(const BodyPtr& a, const BodyPtr& b, float x, float y, float axis_x, float axis_y,
                                 const PistonJointDef& def) {
  if (!joint_bodies_ok("add_piston_joint", a, b) ||
      !limits_ok("add_piston_joint", def.isLimitEnabled, def.lowerLimit, def.upperLimit))
    return nullptr;
  b2Vec2 axis(axis_x, axis_y);
  // Refuses a zero axis, NaN and a length that overflows.
  if (!(axis.Length() > 0) || !std::isfinite(axis.Length())) {
    log::debug(kJointsModule, "add_piston_joint: the axis has no direction");
    return nullptr;
  }
  // Only the direction counts: (0, 5) and (0, 1) give the same joint.
  axis.Normalize();
  b2PrismaticJointDef jd;
  jd.Initialize(a->b2_, b->b2_, b2Vec2(x / scale_, y / scale_), axis);
  jd.enableMotor = def.isMotorEnabled;
  // Speed and limits are lengths here, so they are scaled: 90 points per second at 30 points per
  // metre is 3. The motor force is passed on as it is.
  jd.motorSpeed = def.motorSpeed / scale_;
  jd.maxMotorForce = def.maxMotorForce;
  jd.enableLimit = def.isLimitEnabled;
  jd.lowerTranslation = def.lowerLimit / scale_;
  jd.upperTranslation = def.upperLimit / scale_;
  return finish_joint(impl_->b2->CreateJoint(&jd), JointKind::Piston, a, b);
}

JointPtr World::add_distance_joint(const BodyPtr& a, const BodyPtr& b, float x1, float y1, float x2, float y2,
                                   const DistanceJointDef& def) {
  if (!joint_bodies_ok("add_distance_joint", a, b)) return nullptr;
  b2DistanceJointDef jd;
  // The distance between the two anchors becomes the rest length.
  jd.Initialize(a->b2_, b->b2_, b2Vec2(x1 / scale_, y1 / scale_), b2Vec2(x2 / scale_, y2 / scale_));
  JointPtr j = finish_joint(impl_->b2->CreateJoint(&jd), JointKind::Distance, a, b);
  // The spring values must be in the handle before apply_spring, which reads them from there.
  j->frequency_ = def.frequency;
  j->damping_ratio_ = def.dampingRatio;
  j->apply_spring();
  return j;
}

JointPtr World::add_weld_joint(const BodyPtr& a, const BodyPtr& b, float x, float y, const WeldJointDef& def) {
  if (!joint_bodies_ok("add_weld_joint", a, b)) return nullptr;
  b2WeldJointDef jd;
  jd.Initialize(a->b2_, b->b2_, b2Vec2(x / scale_, y / scale_));
  JointPtr j = finish_joint(impl_->b2->CreateJoint(&jd), JointKind::Weld, a, b);
  j->frequency_ = def.frequency;
  j->damping_ratio_ = def.dampingRatio;
  j->apply_spring();
  return j;
}

// False for a null handle or a joint already gone, so a second call does no harm.
bool World::remove_joint(const JointPtr& joint) {
  if (!joint || !joint->valid()) return false;
  destroy_joint(*joint);
  return true;
}

// Needs a live joint, which remove_joint checks. The handle is cleared first, and after
// DestroyJoint j serves only as the map key.
void World::destroy_joint(Joint& joint) {
  b2Joint* j = joint.b2_;
  joint.b2_ = nullptr;
  if (impl_->b2) impl_->b2->DestroyJoint(j);
  impl_->joints.erase(j);  // may drop the last reference: touch nothing after
}

std::size_t World::joint_count() const { return impl_->joints.size(); }

// ---------------------------------------------------------------- Joint

Joint::~Joint() = default;

// True means the caller must stop, either because the kind doesn't fit or because the joint is
// gone. Only the first is logged. A false result is what makes the casts in the setters valid.
bool Joint::wrong_kind(const char* what, bool ok) const {
  if (!ok) log::debug("physics", std::string(what) + " does not apply to a " + joint_kind_name(kind_) + " joint");
  return !ok || !b2_;
}

// The spring of touch, distance and weld joints from frequency and ratio.
void Joint::apply_spring() {
  if (!b2_) return;
  // Zero stiffness and damping make a distance joint with equal length limits, or a weld joint,
  // rigid.
  float k = 0, d = 0;
  b2Body* a = b2_->GetBodyA();
  b2Body* b = b2_->GetBodyB();
  switch (kind_) {
    case JointKind::Touch: {
      auto* m = static_cast<b2MouseJoint*>(b2_);
      b2LinearStiffness(k, d, frequency_, damping_ratio_, a, b);
      m->SetStiffness(k);
      m->SetDamping(d);
      break;
    }
    case JointKind::Distance: {
      auto* m = static_cast<b2DistanceJoint*>(b2_);
      // Rigid at frequency 0; otherwise a spring about the rest length.
      if (frequency_ > 0) {
        // Box2D derives the stiffness from the masses of the two bodies, so the same frequency
        // feels alike on light and heavy ones.
        b2LinearStiffness(k, d, frequency_, damping_ratio_, a, b);
        m->SetMinLength(0);
        m->SetMaxLength(FLT_MAX);
      } else {
        m->SetMaxLength(FLT_MAX);  // lets the minimum reach a longer length
        m->SetMinLength(m->GetLength());
        // Going from 2 m to 3 m: the maximum is opened, the minimum rises to 3, then the maximum
        // closes to 3. Had it stayed at 2, the minimum would be held at 2 and the joint could
        // slide between 2 and 3.
        m->SetMaxLength(m->GetLength());
      }
      m->SetStiffness(k);
      m->SetDamping(d);
      break;
    }
    case JointKind::Weld: {
      auto* m = static_cast<b2WeldJoint*>(b2_);
      // Only the rotation of a weld joint becomes springy, so this uses the bodies' rotational
      // inertia.
      if (frequency_ > 0) b2AngularStiffness(k, d, frequency_, damping_ratio_, a, b);
      m->SetStiffness(k);
      m->SetDamping(d);
      break;
    }
    default: break;
  }
}

void Joint::set_target(float x, float y) {
  if (wrong_kind("set_target", kind_ == JointKind::Touch)) return;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  float s = world().scale();
  static_cast<b2MouseJoint*>(b2_)->SetTarget(b2Vec2(x / s, y / s));
}

Vec2 Joint::target() const {
  if (kind_ != JointKind::Touch || !b2_) return {};
  float s = world().scale();
  const b2Vec2& t = static_cast<b2MouseJoint*>(b2_)->GetTarget();
  return {t.x * s, t.y * s};
}

void Joint::set_max_force(float f) {
  // The negated comparison drops NaN along with negative values; the old force stays.
  if (wrong_kind("set_max_force", kind_ == JointKind::Touch) || !(f >= 0)) return;
  static_cast<b2MouseJoint*>(b2_)->SetMaxForce(f);
}

float Joint::max_force() const {
  return kind_ == JointKind::Touch && b2_ ? static_cast<b2MouseJoint*>(b2_)->GetMaxForce() : 0;
}

void Joint::set_frequency(float hz) {
  bool springy = kind_ == JointKind::Touch || kind_ == JointKind::Distance || kind_ == JointKind::Weld;
  if (wrong_kind("set_frequency", springy) || !(hz >= 0)) return;
  // Stored before the recalculation, which reads the field. Pivot and piston joints have no spring
  // and are turned away above.
  frequency_ = hz;
  apply_spring();
}

void Joint::set_damping_ratio(float r) {
  bool springy = kind_ == JointKind::Touch || kind_ == JointKind::Distance || kind_ == JointKind::Weld;
  if (wrong_kind("set_damping_ratio", springy) || !(r >= 0)) return;
  damping_ratio_ = r;
  apply_spring();
}

void Joint::set_motor_enabled(bool on) {
  if (wrong_kind("set_motor_enabled", kind_ == JointKind::Pivot || kind_ == JointKind::Piston)) return;
  if (kind_ == JointKind::Pivot)
    static_cast<b2RevoluteJoint*>(b2_)->EnableMotor(on);
  else
    static_cast<b2PrismaticJoint*>(b2_)->EnableMotor(on);
}

bool Joint::motor_enabled() const {
  if (!b2_) return false;
  if (kind_ == JointKind::Pivot) return static_cast<b2RevoluteJoint*>(b2_)->IsMotorEnabled();
  if (kind_ == JointKind::Piston) return static_cast<b2PrismaticJoint*>(b2_)->IsMotorEnabled();
  return false;
}

// The unit follows the kind: degrees per second for a pivot, points per second for a piston.
// motor_speed converts back the same way.
void Joint::set_motor_speed(float speed) {
  if (wrong_kind("set_motor_speed", kind_ == JointKind::Pivot || kind_ == JointKind::Piston)) return;
  if (kind_ == JointKind::Pivot)
    static_cast<b2RevoluteJoint*>(b2_)->SetMotorSpeed(to_radians(speed));
  else
    static_cast<b2PrismaticJoint*>(b2_)->SetMotorSpeed(speed / world().scale());
}

float Joint::motor_speed() const {
  if (!b2_) return 0;
  if (kind_ == JointKind::Pivot) return to_degrees(static_cast<b2RevoluteJoint*>(b2_)->GetMotorSpeed());
  if (kind_ == JointKind::Piston) return static_cast<b2PrismaticJoint*>(b2_)->GetMotorSpeed() * world().scale();
  return 0;
}

void Joint::set_max_motor_torque(float t) {
  if (wrong_kind("set_max_motor_torque", kind_ == JointKind::Pivot) || !(t >= 0)) return;
  static_cast<b2RevoluteJoint*>(b2_)->SetMaxMotorTorque(t);
}

void Joint::set_max_motor_force(float f) {
  if (wrong_kind("set_max_motor_force", kind_ == JointKind::Piston) || !(f >= 0)) return;
  static_cast<b2PrismaticJoint*>(b2_)->SetMaxMotorForce(f);
}

void Joint::set_limits(float lower, float upper) {
  if (wrong_kind("set_limits", kind_ == JointKind::Pivot || kind_ == JointKind::Piston)) return;
  // Passing true compares the limits even while limiting is switched off, so a reversed pair never
  // reaches Box2D from here.
  if (!limits_ok("set_limits", true, lower, upper)) return;
  if (kind_ == JointKind::Pivot) {
    static_cast<b2RevoluteJoint*>(b2_)->SetLimits(to_radians(lower), to_radians(upper));
  } else {
    float s = world().scale();
    static_cast<b2PrismaticJoint*>(b2_)->SetLimits(lower / s, upper / s);
  }
}

void Joint::set_limit_enabled(bool on) {
  if (wrong_kind("set_limit_enabled", kind_ == JointKind::Pivot || kind_ == JointKind::Piston)) return;
  if (kind_ == JointKind::Pivot)
    static_cast<b2RevoluteJoint*>(b2_)->EnableLimit(on);
  else
    static_cast<b2PrismaticJoint*>(b2_)->EnableLimit(on);
}

bool Joint::limit_enabled() const {
  if (!b2_) return false;
  if (kind_ == JointKind::Pivot) return static_cast<b2RevoluteJoint*>(b2_)->IsLimitEnabled();
  if (kind_ == JointKind::Piston) return static_cast<b2PrismaticJoint*>(b2_)->IsLimitEnabled();
  return false;
}

// In degrees, relative to the pose the bodies had when the joint was made.
float Joint::joint_angle() const {
  return kind_ == JointKind::Pivot && b2_ ? to_degrees(static_cast<b2RevoluteJoint*>(b2_)->GetJointAngle()) : 0;
}

// In points along the axis, 0 at the pose the joint was made in.
float Joint::joint_translation() const {
  return kind_ == JointKind::Piston && b2_
             ? static_cast<b2PrismaticJoint*>(b2_)->GetJointTranslation() * world().scale()
             : 0;
}

float Joint::joint_speed() const {
  if (!b2_) return 0;
  if (kind_ == JointKind::Pivot) return to_degrees(static_cast<b2RevoluteJoint*>(b2_)->GetJointSpeed());
  if (kind_ == JointKind::Piston) return static_cast<b2PrismaticJoint*>(b2_)->GetJointSpeed() * world().scale();
  return 0;
}

void Joint::set_length(float points) {
  if (wrong_kind("set_length", kind_ == JointKind::Distance) || !(points > 0)) return;
  auto* m = static_cast<b2DistanceJoint*>(b2_);
  m->SetLength(points / world().scale());
  // A rigid joint has its minimum and maximum pinned to the old length, so they must be set again
  // for the new one to take effect.
  apply_spring();
}

float Joint::length() const {
  return kind_ == JointKind::Distance && b2_ ? static_cast<b2DistanceJoint*>(b2_)->GetLength() * world().scale() : 0;
}

}  // namespace platform::physics
