#pragma once
// The rigid-body world on display objects, built on Box2D.
//
// Units and frames. A body lives in the coordinate frame of its node's parent:
// the node's x, y (points, y down) and rotation (degrees, clockwise) follow
// the body after every step, and the parent's own transform is not applied,
// so a layer that scrolls moves the drawing of its bodies without disturbing
// the simulation. Bodies that touch each other are expected to hang from
// parents that share one frame (usually the content area itself). Positions,
// anchors, targets and contact points are "world points" of that frame;
// velocities are points per second and degrees per second; gravity is m/s²;
// masses, forces, impulses and torques stay in Box2D's SI units, with one
// metre = scale() points. Contact points can be reported in content
// coordinates instead (set_report_collisions_in_content_coordinates), through
// the parent of the listener's own object (object1).
//
// Setting a node's x, y or rotation reaches its body at the next step(); a
// node that has died takes its body with it at that step.
//
// Collision events are gathered during a step and handed out after it, so a
// listener may remove or add bodies and joints freely; a removed body takes
// part in no later event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/node.hpp"

class b2Body;
class b2Joint;

namespace platform::display {
class DrawList;
}

namespace platform::physics {

using display::NodePtr;
using display::Vec2;
using display::WeakNode;

enum class BodyType { Static, Dynamic, Kinematic };
// "static", "dynamic", "kinematic"; anything else is nullopt.
std::optional<BodyType> body_type_from_name(std::string_view name);
const char* body_type_name(BodyType type);

struct Filter {
  std::uint16_t categoryBits = 0x0001;
  std::uint16_t maskBits = 0xFFFF;
  std::int16_t groupIndex = 0;  // same negative group: never collide; same positive: always
};

struct Shape {
  enum class Kind { NodeBox, Circle, Box, Polygon };
  // NodeBox: a box of the node's width x height (times its scale).
  Kind kind = Kind::NodeBox;
  float radius = 0;                  // Circle
  float width = 0, height = 0;       // Box
  float x = 0, y = 0, angle = 0;     // Box centre and turn (degrees), relative to the node
  std::vector<Vec2> vertices;        // Polygon: 3 to 8 points relative to the node (a concave outline gives its hull, with a debug line)
  static Shape node_box() { return {}; }
  static Shape circle(float radius);
  static Shape box(float width, float height, float x = 0, float y = 0, float angle = 0);
  static Shape polygon(std::vector<Vec2> vertices);
};

struct FixtureDef {
  Shape shape;
  float density = 1, friction = 0.3f, bounce = 0.2f;
  bool isSensor = false;
  Filter filter;
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  std::vector<FixtureDef> fixtures;  // empty: one default fixture on the node's box
  bool isFixedRotation = false;
  bool isSleepingAllowed = true;
  bool isBullet = false;
  bool isBodyActive = true;
  float linearDamping = 0, angularDamping = 0;
};

class Body;
using BodyPtr = std::shared_ptr<Body>;
using WeakBody = std::weak_ptr<Body>;

struct Collision {
  std::string phase;  // "began", "ended"
  // World listeners get the pair in the engine's order; a body's own
  // listener always finds itself as object1 / body1 / element1.
  WeakNode object1, object2;
  WeakBody body1, body2;
  int element1 = 1, element2 = 1;  // 1-based fixture index in each body's definition
  float x = 0, y = 0;              // contact point
  // Each body's velocity in points per second as the contact began, before
  // the step pushed them apart (their bodies now move as after the hit).
  Vec2 velocity1, velocity2;
};
using CollisionListener = std::function<void(const Collision&)>;
struct CollisionSlot {
  std::uint64_t id;
  CollisionListener fn;
};

// A handle on a body. It stays safe to call after the body is removed (or
// the world stopped): setters do nothing, getters answer zero values.
class Body {
 public:
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  bool valid() const { return b2_ != nullptr; }
  std::uint64_t id() const { return id_; }
  NodePtr node() const { return node_.lock(); }
  std::size_t fixture_count() const { return fixtures_; }

  BodyType type() const;
  void set_type(BodyType type);
  bool active() const;
  void set_active(bool on);
  bool awake() const;
  bool fixed_rotation() const;
  void set_fixed_rotation(bool on);
  bool sleeping_allowed() const;
  void set_sleeping_allowed(bool on);
  bool bullet() const;
  void set_bullet(bool on);
  float linear_damping() const;
  void set_linear_damping(float d);
  float angular_damping() const;
  void set_angular_damping(float d);

  Vec2 position() const;  // world points
  float rotation() const; // degrees, clockwise
  float mass() const;     // kg

  Vec2 linear_velocity() const;  // points/s
  void set_linear_velocity(float vx, float vy);
  float angular_velocity() const;  // degrees/s, clockwise
  void set_angular_velocity(float deg_per_s);
  // Impulses in N·s (angular: kg·m²/s), forces in N, torque in N·m; points
  // of application in world points.
  void apply_linear_impulse(float ix, float iy);
  void apply_linear_impulse(float ix, float iy, float px, float py);
  void apply_angular_impulse(float impulse);
  void apply_force(float fx, float fy);
  void apply_force(float fx, float fy, float px, float py);
  void apply_torque(float torque);

  std::uint64_t add_collision_listener(CollisionListener fn);
  void remove_collision_listener(std::uint64_t id);

 private:
  friend class World;
  Body() = default;
  b2Body* b2_ = nullptr;
  std::uint64_t id_ = 0;
  WeakNode node_;
  const display::Node* node_key_ = nullptr;
  std::size_t fixtures_ = 0;
  float synced_x_ = 0, synced_y_ = 0, synced_rotation_ = 0;  // node values written at the last sync
  std::vector<CollisionSlot> listeners_;
};

enum class JointKind { Touch, Pivot, Piston, Distance, Weld };
const char* joint_kind_name(JointKind kind);

// Touch (drag) joint: pulls the body's anchor towards a target with a spring.
struct TouchJointDef {
  float maxForce = 0;  // N; 0: 1000 N per kg of the body's mass
  float frequency = 5, dampingRatio = 0.7f;
};
// Pivot: a hinge about one point. Angles in degrees, speed in degrees/s.
struct PivotJointDef {
  bool isMotorEnabled = false;
  float motorSpeed = 0, maxMotorTorque = 0;
  bool isLimitEnabled = false;
  float lowerLimit = 0, upperLimit = 0;
};
// Piston: sliding along an axis (given in world frame). Limits in points,
// speed in points/s.
struct PistonJointDef {
  bool isMotorEnabled = false;
  float motorSpeed = 0, maxMotorForce = 0;
  bool isLimitEnabled = false;
  float lowerLimit = 0, upperLimit = 0;
};
// Distance: keeps two anchors at their initial distance (frequency 0: rigid).
struct DistanceJointDef {
  float frequency = 0, dampingRatio = 0;
};
// Weld: glues two bodies at an anchor (frequency 0: rigid).
struct WeldJointDef {
  float frequency = 0, dampingRatio = 0;
};

class Joint;
using JointPtr = std::shared_ptr<Joint>;

// A handle on a joint; safe after removal like Body. A setter that does not
// fit the joint's kind does nothing and leaves a debug line.
class Joint {
 public:
  ~Joint();
  Joint(const Joint&) = delete;
  Joint& operator=(const Joint&) = delete;
  bool valid() const { return b2_ != nullptr; }
  JointKind kind() const { return kind_; }
  BodyPtr body1() const { return body1_.lock(); }
  BodyPtr body2() const { return body2_.lock(); }

  // touch
  void set_target(float x, float y);
  Vec2 target() const;
  void set_max_force(float f);
  float max_force() const;
  void set_frequency(float hz);  // touch, distance, weld
  float frequency() const { return frequency_; }
  void set_damping_ratio(float r);
  float damping_ratio() const { return damping_ratio_; }
  // pivot and piston
  void set_motor_enabled(bool on);
  bool motor_enabled() const;
  void set_motor_speed(float speed);
  float motor_speed() const;
  void set_max_motor_torque(float t);  // pivot
  void set_max_motor_force(float f);   // piston
  void set_limits(float lower, float upper);
  void set_limit_enabled(bool on);
  bool limit_enabled() const;
  float joint_angle() const;        // pivot: degrees
  float joint_translation() const;  // piston: points
  float joint_speed() const;        // pivot: degrees/s; piston: points/s
  // distance
  void set_length(float points);
  float length() const;

 private:
  friend class World;
  Joint() = default;
  b2Joint* b2_ = nullptr;
  JointKind kind_ = JointKind::Touch;
  WeakBody body1_, body2_;
  float frequency_ = 0, damping_ratio_ = 0;
  bool wrong_kind(const char* what, bool ok) const;
  void apply_spring();
};

// The world. Stopped at first; bodies can be added once started.
class World {
 public:
  enum class State { Stopped, Running, Paused };

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Starts (a new world from the kept settings) or resumes a paused one.
  void start();
  // Freezes the simulation; bodies stay and can still be changed.
  void pause();
  // Removes every body and joint. Handles left behind answer valid() false.
  void stop();
  // Stops and forgets every setting and listener (tests, and a clean start).
  void reset();
  State state() const { return state_; }
  // Counts the worlds started from stopped: a user that started one keeps
  // the number and stops the world only while it is still that one (a scene
  // that comes next may have started its own meanwhile).
  std::uint64_t generation() const { return generation_; }
  bool running() const { return state_ == State::Running; }
  bool started() const { return state_ != State::Stopped; }

  // Settings, kept across stop and start until reset().
  void set_gravity(float gx, float gy);  // m/s², y down; (0, 9.8) by default
  Vec2 gravity() const { return gravity_; }
  // Points per metre, 30 by default. Meant to be set while no body exists.
  bool set_scale(float points_per_metre);
  float scale() const { return scale_; }
  void set_report_collisions_in_content_coordinates(bool on) { content_points_ = on; }
  bool report_collisions_in_content_coordinates() const { return content_points_; }
  // "normal", "hybrid" (outlines over the drawing) or "debug" (outlines only).
  bool set_draw_mode(std::string_view mode);
  const std::string& draw_mode() const { return draw_mode_; }

  // Once a frame: display changes -> bodies, step, events, bodies -> display.
  // While paused only the display changes are taken in.
  void step(double dt_seconds);

  // Bodies. One per node; nullptr and a debug line when the world is
  // stopped, the node already has a body, or a shape is unusable.
  BodyPtr add_body(const NodePtr& node, const BodyDef& def = {});
  // False when the body was already gone.
  bool remove_body(const BodyPtr& body);
  bool remove_body(const display::Node& node);
  BodyPtr body_of(const display::Node& node) const;
  std::size_t body_count() const;

  // Joints; anchors, targets and axes in world points. nullptr and a debug
  // line for a removed body, the same body twice or a stopped world.
  JointPtr add_touch_joint(const BodyPtr& body, float x, float y, const TouchJointDef& def = {});
  JointPtr add_pivot_joint(const BodyPtr& a, const BodyPtr& b, float x, float y, const PivotJointDef& def = {});
  JointPtr add_piston_joint(const BodyPtr& a, const BodyPtr& b, float x, float y, float axis_x, float axis_y,
                            const PistonJointDef& def = {});
  JointPtr add_distance_joint(const BodyPtr& a, const BodyPtr& b, float x1, float y1, float x2, float y2,
                              const DistanceJointDef& def = {});
  JointPtr add_weld_joint(const BodyPtr& a, const BodyPtr& b, float x, float y, const WeldJointDef& def = {});
  bool remove_joint(const JointPtr& joint);
  std::size_t joint_count() const;

  // World-wide collision listeners (kept across stop and start).
  std::uint64_t add_collision_listener(CollisionListener fn);
  void remove_collision_listener(std::uint64_t id);

  // Body outlines in content coordinates, for the "hybrid" and "debug"
  // modes; the renderer calls it after drawing the tree.
  void draw_debug(display::DrawList& list) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  State state_ = State::Stopped;
  std::uint64_t generation_ = 0;
  Vec2 gravity_{0, 9.8f};
  float scale_ = 30;
  bool content_points_ = false;
  std::string draw_mode_ = "normal";

  friend class Body;
  friend class Joint;
  void destroy_body(Body& body);
  void destroy_joint(Joint& joint);
  JointPtr finish_joint(b2Joint* j, JointKind kind, const BodyPtr& a, const BodyPtr& b);
  bool joint_bodies_ok(const char* what, const BodyPtr& a, const BodyPtr& b) const;
  void sync_in();
  void sync_out();
  void dispatch();
};

World& world();

// Checks a polygon before Box2D sees it: 3 to 8 vertices, finite, not
// collinear, not degenerate at this scale. On failure `why` says what.
bool polygon_ok(const std::vector<Vec2>& vertices, float points_per_metre, std::string* why = nullptr);

}  // namespace platform::physics
