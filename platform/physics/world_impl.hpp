#pragma once
// What the world's source files share; Box2D stays out of physics.hpp.
#include <box2d/box2d.h>

#include <map>
#include <unordered_map>

#include "platform/physics/physics.hpp"

namespace platform::physics {

inline constexpr float kPi = 3.14159265358979f;
inline float to_radians(float deg) { return deg * kPi / 180.0f; }
inline float to_degrees(float rad) { return rad * 180.0f / kPi; }

inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

// A contact change seen during a step, handed out after it.
struct PendingContact {
  bool began = true;
  std::uint64_t body_a = 0, body_b = 0;
  int element_a = 1, element_b = 1;
  b2Vec2 point{0, 0};  // metres
  b2Vec2 velocity_a{0, 0}, velocity_b{0, 0};  // metres per second, as the contact began
};

struct World::Impl : public b2ContactListener {
  std::unique_ptr<b2World> b2;
  b2Body* ground = nullptr;  // anchor of touch joints
  std::uint64_t next_body = 1;
  // Ordered by creation so that syncing and debug drawing are repeatable.
  std::map<std::uint64_t, BodyPtr> bodies;
  std::unordered_map<const display::Node*, std::uint64_t> by_node;
  std::unordered_map<b2Joint*, JointPtr> joints;
  std::vector<PendingContact> pending;
  std::vector<CollisionSlot> listeners;
  // While a body is being destroyed Box2D ends its contacts; those endings
  // are not reported (a removed body takes part in no further event).
  std::uint64_t destroying = 0;

  void BeginContact(b2Contact* contact) override { collect(contact, true); }
  void EndContact(b2Contact* contact) override { collect(contact, false); }
  void collect(b2Contact* contact, bool began);
};

std::uint64_t next_listener_id();

}  // namespace platform::physics
