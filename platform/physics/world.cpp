/*
 * Runs the world's life cycle and its frame. step() takes node changes into Box2D, advances the
 * simulation, writes moving bodies back to their nodes and then hands out contacts. Box2D reports
 * contacts to collect() as they happen, and they wait in pending as body ids rather than pointers,
 * so dispatch() can look each body up again and skip one that a listener has removed.
 */
#include <algorithm>
#include <cmath>

#include "platform/log/log.hpp"
#include "platform/physics/world_impl.hpp"

namespace platform::physics {
namespace {

constexpr const char* kWorldModule = "physics";

// Where two fixtures touch: the manifold's points when there are any, else
// (sensors, and contacts that just ended) the middle of their boxes' overlap.
b2Vec2 contact_point(b2Contact* c) {
  if (c->GetManifold()->pointCount > 0) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    // Averages the points, so a box resting on two points at x = 1 and x = 3 reports x = 2.
    b2Vec2 sum(0, 0);
    for (int i = 0; i < n; ++i) sum += wm.points[i];
    return (1.0f / float(n)) * sum;
  }
  const b2AABB& a = c->GetFixtureA()->GetAABB(c->GetChildIndexA());
  const b2AABB& b = c->GetFixtureB()->GetAABB(c->GetChildIndexB());
  // The overlap runs from the larger lower bound to the smaller upper bound: spans 0..4 and 3..6
  // give 3..4, middle 3.5. Boxes already apart, 0..2 and 3..6, give lo 3 and hi 2, and the result
  // 2.5 is the middle of the gap.
  b2Vec2 lo(std::max(a.lowerBound.x, b.lowerBound.x), std::max(a.lowerBound.y, b.lowerBound.y));
  b2Vec2 hi(std::min(a.upperBound.x, b.upperBound.x), std::min(a.upperBound.y, b.upperBound.y));
  return 0.5f * (lo + hi);
}

// Counting starts at 1, which leaves 0 free as the answer to an empty function in
// World::add_collision_listener().
std::uint64_t g_next_listener = 1;

// Calls each listener still registered when its turn comes, so a listener
// may remove others (or itself) while the event is being handed out.
void call_listeners(const std::vector<CollisionSlot>& live, const Collision& c) {
  // The copy keeps the loop valid when a listener changes the live list, and keeps the running
  // function alive if its own slot is erased. A listener added meanwhile first hears the next
  // event.
  std::vector<CollisionSlot> snapshot = live;
  for (const auto& l : snapshot) {
    bool still = false;
    for (const auto& x : live) still = still || x.id == l.id;
    if (still) l.fn(c);
  }
}

}  // namespace

std::uint64_t next_listener_id() { return g_next_listener++; }

World& world() {
  static World w;
  return w;
}

World::World() : impl_(std::make_unique<Impl>()) {}
// stop() runs while impl_ still exists, so handles held elsewhere lose their Box2D pointers before
// the Box2D world is freed.
World::~World() { stop(); }

// Copies all it needs out of the contact, since Box2D may reuse the contact after the callback and
// the step goes on to change the velocities.
void World::Impl::collect(b2Contact* contact, bool began) {
  std::uint64_t a = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
  std::uint64_t b = contact->GetFixtureB()->GetBody()->GetUserData().pointer;
  // Body ids start at 1; the ground body made in start() carries no id, so its user data is 0.
  if (a == 0 || b == 0 || a == destroying || b == destroying) return;
  PendingContact p;
  p.began = began;
  p.body_a = a;
  p.body_b = b;
  p.element_a = static_cast<int>(contact->GetFixtureA()->GetUserData().pointer);
  p.element_b = static_cast<int>(contact->GetFixtureB()->GetUserData().pointer);
  p.point = contact_point(contact);
  p.velocity_a = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
  p.velocity_b = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
  pending.push_back(p);
}

void World::start() {
  if (state_ == State::Stopped) {
    impl_->b2 = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
    impl_->b2->SetContactListener(impl_.get());
    b2BodyDef gd;
    impl_->ground = impl_->b2->CreateBody(&gd);
    ++generation_;
  }
  state_ = State::Running;
}

void World::pause() {
  if (state_ == State::Running) state_ = State::Paused;
}

void World::stop() {
  if (state_ == State::Stopped) return;
  // Handles first, so that nothing can reach Box2D while it is torn down.
  for (auto& [j, handle] : impl_->joints) handle->b2_ = nullptr;
  for (auto& [id, body] : impl_->bodies) body->b2_ = nullptr;
  // The moved map holds the last references until this function returns, which is after
  // b2.reset().
  auto bodies = std::move(impl_->bodies);  // released after the world is gone
  impl_->bodies.clear();
  impl_->joints.clear();
  impl_->by_node.clear();
  impl_->pending.clear();
  // Without this, Box2D could still call collect() during the teardown.
  if (impl_->b2) impl_->b2->SetContactListener(nullptr);
  impl_->b2.reset();
  impl_->ground = nullptr;
  state_ = State::Stopped;
}

// generation_ is not reset, so a number kept from before cannot match a world started later.
void World::reset() {
  stop();
  gravity_ = {0, 9.8f};
  scale_ = 30;
  content_points_ = false;
  draw_mode_ = "normal";
  impl_->listeners.clear();
}

void World::set_gravity(float gx, float gy) {
  if (!std::isfinite(gx) || !std::isfinite(gy)) {
    log::debug(kWorldModule, "set_gravity: not a number");
    return;
  }
  // Kept even while stopped; start() builds the next Box2D world from it.
  gravity_ = {gx, gy};
  if (!impl_->b2) return;
  impl_->b2->SetGravity(b2Vec2(gx, gy));
  // A body at rest would otherwise sleep through the change (golf's wind).
  for (b2Body* b = impl_->b2->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

bool World::set_scale(float points_per_metre) {
  // Written as a negated comparison so that NaN fails too; isfinite() then turns infinity away.
  if (!(points_per_metre > 0) || !std::isfinite(points_per_metre)) {
    log::debug(kWorldModule, "set_scale: points per metre must be above 0");
    return false;
  }
  if (!impl_->bodies.empty() && points_per_metre != scale_)
    log::debug(kWorldModule, "set_scale: changed while " + std::to_string(impl_->bodies.size()) +
                            " bodies exist; they keep their size in metres");
  // A body built 60 points wide at scale 30 is 2 m wide; at scale 60 the same 2 m span 120 points.
  scale_ = points_per_metre;
  return true;
}

bool World::set_draw_mode(std::string_view mode) {
  if (mode != "normal" && mode != "hybrid" && mode != "debug") {
    log::debug(kWorldModule, "set_draw_mode: unknown mode '" + std::string(mode) + "'");
    return false;
  }
  draw_mode_ = std::string(mode);
  return true;
}

void World::step(double dt_seconds) {
  if (state_ == State::Stopped) return;
  sync_in();
  if (state_ != State::Running || !(dt_seconds > 0)) return;
  impl_->b2->Step(static_cast<float>(dt_seconds), kVelocityIterations, kPositionIterations);
  sync_out();
  // Comes last, so listeners find the nodes already at their places after the step.
  dispatch();
}

// Display -> bodies: bodies of dead nodes go, moved nodes move their bodies.
void World::sync_in() {
  // Erasing from bodies inside the loop would invalidate its iterator, so dead bodies are gathered
  // first and destroyed afterwards.
  std::vector<BodyPtr> gone;
  for (auto& [id, body] : impl_->bodies) {
    NodePtr node = body->node_.lock();
    if (!node) {
      gone.push_back(body);
      continue;
    }
    // Exact comparison works because sync_out() remembers the very values it wrote; a difference
    // means that something else has set the node since.
    bool moved = node->x != body->synced_x_ || node->y != body->synced_y_;
    bool turned = node->rotation != body->synced_rotation_;
    if (!moved && !turned) continue;
    b2Vec2 p = body->b2_->GetPosition();
    // Only the changed axis is taken from the node; the other keeps Box2D's own value. At scale
    // 30, x = 90 becomes 3 m.
    if (node->x != body->synced_x_) p.x = node->x / scale_;
    if (node->y != body->synced_y_) p.y = node->y / scale_;
    float angle = turned ? to_radians(node->rotation) : body->b2_->GetAngle();
    body->b2_->SetTransform(p, angle);
    body->b2_->SetAwake(true);
    // A moved static body would otherwise pass through what sleeps on it.
    for (b2ContactEdge* ce = body->b2_->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    body->synced_x_ = node->x;
    body->synced_y_ = node->y;
    body->synced_rotation_ = node->rotation;
  }
  for (auto& b : gone) destroy_body(*b);
}

// Bodies -> display. Static bodies only move when their node does, so
// their nodes keep the game's own values.
void World::sync_out() {
  for (auto& [id, body] : impl_->bodies) {
    if (body->b2_->GetType() == b2_staticBody) continue;
    NodePtr node = body->node_.lock();
    if (!node) continue;
    const b2Vec2& p = body->b2_->GetPosition();
    node->x = p.x * scale_;
    node->y = p.y * scale_;
    node->rotation = to_degrees(body->b2_->GetAngle());
    body->synced_x_ = node->x;
    body->synced_y_ = node->y;
    body->synced_rotation_ = node->rotation;
  }
}

void World::dispatch() {
  std::vector<PendingContact> events;
  // Swapping empties pending first, so contacts that end because of a listener go into a new list
  // and not into the one being walked.
  events.swap(impl_->pending);
  for (const PendingContact& e : events) {
    auto ia = impl_->bodies.find(e.body_a);
    auto ib = impl_->bodies.find(e.body_b);
    if (ia == impl_->bodies.end() || ib == impl_->bodies.end()) continue;  // removed by an earlier listener
    BodyPtr a = ia->second, b = ib->second;
    const std::string phase = e.began ? "began" : "ended";
    // The point as seen from `self`: its frame, or content space.
    auto make = [&](const BodyPtr& self, const BodyPtr& other, int self_el, int other_el) {
      Collision c;
      const bool self_is_a = self == a;
      const b2Vec2 v1 = self_is_a ? e.velocity_a : e.velocity_b, v2 = self_is_a ? e.velocity_b : e.velocity_a;
      c.velocity1 = {v1.x * scale_, v1.y * scale_};
      c.velocity2 = {v2.x * scale_, v2.y * scale_};
      c.phase = phase;
      c.object1 = self->node_;
      c.object2 = other->node_;
      c.body1 = self;
      c.body2 = other;
      c.element1 = self_el;
      c.element2 = other_el;
      c.x = e.point.x * scale_;
      c.y = e.point.y * scale_;
      // Only the point is converted. Velocities stay in the parent's frame, and so does the point
      // if the node is dead or has no parent.
      if (content_points_) {
        NodePtr n = self->node();
        if (n && n->parent()) {
          Vec2 q = n->parent()->local_to_content(c.x, c.y);
          c.x = q.x;
          c.y = q.y;
        }
      }
      return c;
    };
    if (a->valid() && !a->listeners_.empty()) call_listeners(a->listeners_, make(a, b, e.element_a, e.element_b));
    // Asked again here because a listener of a may just have removed b. The swapped arguments put
    // b first in its own event.
    if (b->valid() && !b->listeners_.empty()) call_listeners(b->listeners_, make(b, a, e.element_b, e.element_a));
    if (!impl_->listeners.empty()) call_listeners(impl_->listeners, make(a, b, e.element_a, e.element_b));
  }
}

std::uint64_t World::add_collision_listener(CollisionListener fn) {
  if (!fn) return 0;
  std::uint64_t id = next_listener_id();
  impl_->listeners.push_back({id, std::move(fn)});
  return id;
}

void World::remove_collision_listener(std::uint64_t id) {
  std::erase_if(impl_->listeners, [&](const CollisionSlot& l) { return l.id == id; });
}

}  // namespace platform::physics
