/*
 * Turns shape and body descriptions given in points and degrees into Box2D bodies in metres and
 * radians, and keeps a handle for each. World::add_body checks the world and the node, builds
 * every fixture's shape, then creates the b2Body and files the handle under its id and the id
 * under the node's address. World::destroy_body undoes this and clears the handle's b2_ pointer.
 * Body methods test that pointer first, so a handle kept after removal answers with defaults and
 * ignores changes. Lengths are divided by the world's scale on the way in and multiplied by it on
 * the way out.
 */
#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/log/log.hpp"
#include "platform/physics/world_impl.hpp"

namespace platform::physics {
namespace {

constexpr const char* kModule = "physics";

b2BodyType to_b2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}

BodyType from_b2(b2BodyType t) {
  switch (t) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    default: return BodyType::Dynamic;
  }
}

bool finite(float v) { return std::isfinite(v); }

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line. For (0,0), (1,0), (0,1) it gives 1.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

// Convex hull (monotone chain, collinear points dropped) of points in metres.
std::vector<b2Vec2> hull_of(std::vector<b2Vec2> p) {
  // The chain below needs the points ordered by x, then y. With fewer than three points the sorted
  // input itself is returned.
  std::sort(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<b2Vec2> h(2 * p.size());
  std::size_t k = 0;
  // Lower chain, left to right. A point that makes no left turn is popped before the next goes in,
  // which also drops points in the middle of an edge.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, right to left, starting one before the last point because that one is already in.
  // The bound t stops the pops from eating into the finished lower chain.
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain ends on the starting point again, so the last entry is cut. Points all on one
  // line leave just 2 entries, which polygon_ok relies on.
  h.resize(k - 1);
  return h;
}

// Shoelace sum. The absolute value makes the winding irrelevant, and fewer than three points give
// 0.
double area_of(const std::vector<b2Vec2>& h) {
  double a = 0;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const b2Vec2& p = h[i];
    const b2Vec2& q = h[(i + 1) % h.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return std::fabs(a) / 2;
}

// An outline drawn in order is convex when it encloses as much as its hull:
// a dent or a crossing encloses less, a point along an edge changes nothing.
bool outline_is_convex(const std::vector<Vec2>& vertices, float scale) {
  std::vector<b2Vec2> m;
  for (const Vec2& v : vertices) m.emplace_back(v.x / scale, v.y / scale);
  double hull = area_of(hull_of(m));
  // The small relative tolerance absorbs float rounding. A 2 by 2 square with a 1 by 1 corner cut
  // out has area 3 against a hull of 3.5, so it counts as not convex.
  return area_of(m) >= hull * (1 - 1e-4);
}

// The narrowest extent of a convex hull: over its edges, the farthest
// vertex from each edge's line, least of those.
double width_of(const std::vector<b2Vec2>& h) {
  double best = INFINITY;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const b2Vec2& a = h[i];
    const b2Vec2& b = h[(i + 1) % h.size()];
    double len = b2Distance(a, b);
    // Repeated points form an edge without a direction, and dividing by its length would spoil the
    // result.
    if (len <= 0) continue;
    double far = 0;
    // The cross product over the edge length is the distance of v from the edge's line. A 4 by 1
    // rectangle yields 1 for its long edges and 4 for its short ones, so its width is 1.
    for (const b2Vec2& v : h) far = std::max(far, std::fabs(cross(a, b, v)) / len);
    best = std::min(best, far);
  }
  return best;
}

using AnyShape = std::variant<b2CircleShape, b2PolygonShape>;

// A shape held by value, with the factor its density must be multiplied by to keep the mass of the
// drawn area. The factor stays 1 for circles and for polygons that keep their skin.
struct BuiltShape {
  AnyShape shape;
  float density_factor = 1;
};

// Box2D keeps a skin of b2_polygonRadius around polygons, so a box would
// rest that far above what it stands on (0.6 points for two boxes at 30
// points per metre, more at smaller scales). Pulling the outline in by the
// skin makes the collision outline the drawn one; the density grows so the
// mass stays that of the drawn area. Outlines too small to pull in keep
// their skin.
float inset_skin(b2PolygonShape& p) {
  const float r = p.m_radius;
  const int n = p.m_count;
  b2Vec2 v[b2_maxPolygonVertices];
  // Moves each corner along the sum of the normals of its two edges. Dividing by 1 plus their dot
  // product puts it exactly r inside both edges: at a right angle d is 1 and the corner moves by r
  // along each normal.
  for (int i = 0; i < n; ++i) {
    const b2Vec2& n0 = p.m_normals[(i + n - 1) % n];
    const b2Vec2& n1 = p.m_normals[i];
    float d = 1 + b2Dot(n0, n1);
    // The move has length r * sqrt(2 / d), already about 4.5 r at this limit and growing without
    // bound as the normals turn opposite.
    if (d < 0.1f) return 1;  // a needle-sharp corner would move too far
    v[i] = p.m_vertices[i] - (r / d) * (n0 + n1);
  }
  std::vector<b2Vec2> before(p.m_vertices, p.m_vertices + n), after(v, v + n);
  double a0 = area_of(before), a1 = area_of(after);
  // Written as a negation so that NaN is refused too. It also keeps the returned factor below 4.
  if (!(a1 > 0.25 * a0)) return 1;
  // Each edge must keep its direction, or the outline turned inside out.
  for (int i = 0; i < n; ++i) {
    // The area test can't see an outline turned inside out, because area_of drops the sign.
    b2Vec2 e0 = p.m_vertices[(i + 1) % n] - p.m_vertices[i];
    b2Vec2 e1 = v[(i + 1) % n] - v[i];
    if (b2Dot(e0, e1) <= 0 || e1.Length() < b2_linearSlop) return 1;
  }
  b2PolygonShape q;
  q.Set(v, n);
  // Set welds close points and rebuilds the hull, so it may lose a corner. p is replaced only
  // after this check, so each early return leaves it as it was.
  if (q.m_count != n) return 1;
  p = q;
  // Mass is density times area. A 1 m square with a 0.01 m skin shrinks to 0.98 by 0.98, or
  // 0.9604, so the density grows by about 1.041.
  return static_cast<float>(a0 / a1);
}

// Builds the Box2D shape of one fixture in metres relative to the body, or
// explains why it cannot.
std::optional<BuiltShape> build_shape(const Shape& s, const display::Node& node, float scale, std::string& why) {
  switch (s.kind) {
    case Shape::Kind::Circle: {
      // The negated comparison also refuses NaN, which a plain "<= 0" would let through.
      if (!(s.radius > 0) || !finite(s.radius)) {
        why = "circle radius must be above 0";
        return std::nullopt;
      }
      // The circle stays centred on the body's origin; s.x and s.y are not used for this kind.
      b2CircleShape c;
      c.m_radius = s.radius / scale;
      return BuiltShape{c};
    }
    case Shape::Kind::Box:
    case Shape::Kind::NodeBox: {
      float w = s.width, h = s.height, cx = s.x, cy = s.y, angle = s.angle;
      if (s.kind == Shape::Kind::NodeBox) {
        display::Bounds b;
        // The node's own bounds are shifted by its anchor offset, so the box is centred relative
        // to the node's origin, which is where the body sits.
        if (node.own_bounds(b)) {
          display::Vec2 off = node.anchor_offset();
          w = b.width();
          h = b.height();
          cx = (b.xMin + b.xMax) / 2 + off.x;
          cy = (b.yMin + b.yMax) / 2 + off.y;
        } else {
          // A group: the box of its content, found through content space.
          w = node.width();
          h = node.height();
          display::Bounds cb = node.content_bounds();
          display::Vec2 c = node.content_to_local((cb.xMin + cb.xMax) / 2, (cb.yMin + cb.yMax) / 2);
          cx = c.x;
          cy = c.y;
        }
        // Body shapes know nothing of the node's scale, so it is worked into the box here. The
        // size takes the absolute value and the centre keeps the sign: with xScale -2, a width of
        // 10 centred at 5 becomes a width of 20 centred at -10.
        w *= std::fabs(node.xScale);
        h *= std::fabs(node.yScale);
        cx *= node.xScale;
        cy *= node.yScale;
        // The node's rotation goes into the body's angle in add_body, so adding it here would turn
        // the box twice.
        angle = 0;
      }
      if (!(w > 0) || !(h > 0) || !finite(w) || !finite(h) || !finite(cx) || !finite(cy) || !finite(angle)) {
        why = s.kind == Shape::Kind::NodeBox ? "the object has no size for a box" : "box width and height must be above 0";
        return std::nullopt;
      }
      b2PolygonShape p;
      // SetAsBox takes half extents: a 60 point width at 30 points per metre is passed as 1.
      p.SetAsBox(w / 2 / scale, h / 2 / scale, b2Vec2(cx / scale, cy / scale), to_radians(angle));
      float k = inset_skin(p);
      return BuiltShape{p, k};
    }
    case Shape::Kind::Polygon: {
      // This must come before the copy below: it caps the vertex count at b2_maxPolygonVertices,
      // the size of the fixed array v.
      if (!polygon_ok(s.vertices, scale, &why)) return std::nullopt;
      if (!outline_is_convex(s.vertices, scale))
        log::debug(kModule, "add_body: '" + node.name + "' polygon is not convex; its convex hull is used");
      b2Vec2 v[b2_maxPolygonVertices];
      for (std::size_t i = 0; i < s.vertices.size(); ++i) v[i].Set(s.vertices[i].x / scale, s.vertices[i].y / scale);
      b2PolygonShape p;
      p.Set(v, static_cast<int32>(s.vertices.size()));
      float k = inset_skin(p);
      return BuiltShape{p, k};
    }
  }
  why = "unknown shape";
  return std::nullopt;
}

}  // namespace

// Matches the exact lower-case names that body_type_name returns; another spelling gives nullopt,
// not a default type.
std::optional<BodyType> body_type_from_name(std::string_view name) {
  if (name == "static") return BodyType::Static;
  if (name == "dynamic") return BodyType::Dynamic;
  if (name == "kinematic") return BodyType::Kinematic;
  return std::nullopt;
}

const char* body_type_name(BodyType type) {
  switch (type) {
    case BodyType::Static: return "static";
    case BodyType::Kinematic: return "kinematic";
    default: return "dynamic";
  }
}

Shape Shape::circle(float radius) {
  Shape s;
  s.kind = Kind::Circle;
  s.radius = radius;
  return s;
}

Shape Shape::box(float width, float height, float x, float y, float angle) {
  Shape s;
  s.kind = Kind::Box;
  s.width = width;
  s.height = height;
  s.x = x;
  s.y = y;
  s.angle = angle;
  return s;
}

Shape Shape::polygon(std::vector<Vec2> vertices) {
  Shape s;
  s.kind = Kind::Polygon;
  s.vertices = std::move(vertices);
  return s;
}

// Tells whether Box2D can take these vertices as a polygon at this scale. The reason for a refusal
// goes to why, which may be null. The same outline can pass at one scale and fail at another,
// since the limits are in metres.
bool polygon_ok(const std::vector<Vec2>& vertices, float points_per_metre, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const std::size_t n = vertices.size();
  if (n < 3) return fail("a polygon needs at least 3 vertices, got " + std::to_string(n));
  if (n > static_cast<std::size_t>(b2_maxPolygonVertices))
    return fail("a polygon takes at most " + std::to_string(b2_maxPolygonVertices) + " vertices, got " +
                std::to_string(n));
  if (!(points_per_metre > 0)) return fail("scale must be above 0");
  // Box2D welds points closer than half a linear slop; what is left must
  // still span an area, or its hull code asserts.
  const float weld = 0.5f * b2_linearSlop;
  // Holds the first point of each cluster; later ones are compared with kept points only, by
  // squared distance to avoid a square root.
  std::vector<b2Vec2> unique;
  for (const Vec2& v : vertices) {
    if (!finite(v.x) || !finite(v.y)) return fail("a polygon vertex is not a number");
    b2Vec2 m(v.x / points_per_metre, v.y / points_per_metre);
    bool dup = std::any_of(unique.begin(), unique.end(),
                           [&](const b2Vec2& u) { return b2DistanceSquared(u, m) < weld * weld; });
    if (!dup) unique.push_back(m);
  }
  if (unique.size() < 3) return fail("polygon vertices coincide");
  // The hull is taken of the welded points, so near duplicates can't pass for real corners.
  std::vector<b2Vec2> hull = hull_of(unique);
  // Slivers thinner than Box2D's slop are collinear as far as it can tell.
  if (hull.size() < 3 || area_of(hull) <= 10 * b2_epsilon || width_of(hull) < b2_linearSlop)
    return fail("polygon vertices are collinear");
  return true;
}

// ---------------------------------------------------------------- World side

BodyPtr World::add_body(const NodePtr& node, const BodyDef& def) {
  // Creates the body for a node, at the node's current position and rotation. Returns null, with a
  // debug line, if the world is stopped, the node is null or already has a body, or a shape is
  // refused.
  if (state_ == State::Stopped || !impl_->b2) {
    log::debug(kModule, "add_body: the world is not started");
    return nullptr;
  }
  if (!node) {
    log::debug(kModule, "add_body: no display object");
    return nullptr;
  }
  // The map is keyed by raw address, which a new node can reuse after an old one dies. Only the
  // weak pointer in the handle tells whether the entry is really this node's.
  if (auto it = impl_->by_node.find(node.get()); it != impl_->by_node.end()) {
    auto b = impl_->bodies.find(it->second);
    if (b != impl_->bodies.end() && b->second->node_.lock() == node) {
      log::debug(kModule, "add_body: '" + node->name + "' already has a body");
      return nullptr;
    }
    // A dead node's body whose address was reused: gone for good now.
    if (b != impl_->bodies.end()) destroy_body(*b->second);
  }

  std::vector<FixtureDef> fixtures = def.fixtures;
  // A definition without fixtures still gets one, with FixtureDef's default values.
  if (fixtures.empty()) fixtures.emplace_back();
  // All shapes are built before the Box2D body is created, so a bad element can't leave a
  // half-made body behind.
  std::vector<BuiltShape> shapes;
  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    std::string why;
    auto shape = build_shape(fixtures[i].shape, *node, scale_, why);
    if (!shape) {
      log::debug(kModule, "add_body: '" + node->name + "' element " + std::to_string(i + 1) + " refused: " + why);
      return nullptr;
    }
    shapes.push_back(*shape);
  }

  auto body = BodyPtr(new Body());
  body->id_ = impl_->next_body++;
  body->node_ = node;
  // The plain address is kept beside the weak pointer so that destroy_body can find the by_node
  // entry after the node is gone.
  body->node_key_ = node.get();
  body->fixtures_ = fixtures.size();
  body->synced_x_ = node->x;
  body->synced_y_ = node->y;
  body->synced_rotation_ = node->rotation;

  b2BodyDef bd;
  bd.type = to_b2(def.type);
  bd.position.Set(node->x / scale_, node->y / scale_);
  bd.angle = to_radians(node->rotation);
  bd.fixedRotation = def.isFixedRotation;
  bd.allowSleep = def.isSleepingAllowed;
  bd.bullet = def.isBullet;
  bd.enabled = def.isBodyActive;
  bd.linearDamping = def.linearDamping;
  bd.angularDamping = def.angularDamping;
  // Stores the id, the key of impl_->bodies, through which the handle can be found from the
  // b2Body.
  bd.userData.pointer = static_cast<uintptr_t>(body->id_);
  b2Body* b = impl_->b2->CreateBody(&bd);
  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    const FixtureDef& f = fixtures[i];
    b2FixtureDef fd;
    // The lambda must take the shape by reference: the pointer has to lead into shapes[i], not to
    // a local copy. CreateFixture clones the shape, so the vector may go away afterwards.
    fd.shape = std::visit([](auto& s) -> const b2Shape* { return &s; }, shapes[i].shape);
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
    fd.density = std::max(0.0f, f.density) * shapes[i].density_factor;
    fd.friction = std::max(0.0f, f.friction);
    fd.restitution = std::max(0.0f, f.bounce);
    fd.isSensor = f.isSensor;
    fd.filter.categoryBits = f.filter.categoryBits;
    fd.filter.maskBits = f.filter.maskBits;
    fd.filter.groupIndex = f.filter.groupIndex;
    // Elements are numbered from 1, as in the refusal message above.
    fd.userData.pointer = static_cast<uintptr_t>(i + 1);
    b->CreateFixture(&fd);
  }
  body->b2_ = b;
  // This map shares ownership, so the body lives on even if the caller drops the returned handle.
  impl_->bodies[body->id_] = body;
  impl_->by_node[node.get()] = body->id_;
  return body;
}

bool World::remove_body(const BodyPtr& body) {
  if (!body || !body->valid()) return false;
  destroy_body(*body);
  return true;
}

// A node without a body makes body_of return null, which the other overload answers with false.
bool World::remove_body(const display::Node& node) { return remove_body(body_of(node)); }

BodyPtr World::body_of(const display::Node& node) const {
  auto it = impl_->by_node.find(&node);
  if (it == impl_->by_node.end()) return nullptr;
  auto b = impl_->bodies.find(it->second);
  // An entry left by a dead node at the same address fails this test, because its weak pointer
  // locks to null.
  if (b == impl_->bodies.end() || b->second->node_.lock().get() != &node) return nullptr;
  return b->second;
}

std::size_t World::body_count() const { return impl_->bodies.size(); }

void World::destroy_body(Body& body) {
  if (!body.b2_) return;
  // Copied out because the last line erases the handle that may own body.
  const std::uint64_t id = body.id_;
  // DestroyBody frees the attached joints itself, so their handles are cleared and dropped first;
  // otherwise they would point at freed memory.
  for (b2JointEdge* e = body.b2_->GetJointList(); e;) {
    b2JointEdge* next = e->next;
    if (auto it = impl_->joints.find(e->joint); it != impl_->joints.end()) {
      it->second->b2_ = nullptr;
      impl_->joints.erase(it);
    }
    e = next;
  }
  // DestroyBody can report the end of touching contacts while it runs. During that time destroying
  // names the body on its way out; it is 0 otherwise.
  impl_->destroying = id;
  if (impl_->b2) impl_->b2->DestroyBody(body.b2_);
  impl_->destroying = 0;
  body.b2_ = nullptr;
  // The entry is erased only if it still belongs to this body and not to another one filed under
  // the same address.
  if (auto it = impl_->by_node.find(body.node_key_); it != impl_->by_node.end() && it->second == id)
    impl_->by_node.erase(it);
  impl_->bodies.erase(id);  // may drop the last reference: touch nothing after
}

// ---------------------------------------------------------------- Body

Body::~Body() = default;

// A removed body reports itself as static.
BodyType Body::type() const { return b2_ ? from_b2(b2_->GetType()) : BodyType::Static; }
void Body::set_type(BodyType type) {
  if (b2_) b2_->SetType(to_b2(type));
}
bool Body::active() const { return b2_ && b2_->IsEnabled(); }
void Body::set_active(bool on) {
  if (b2_) b2_->SetEnabled(on);
}
bool Body::awake() const { return b2_ && b2_->IsAwake(); }
bool Body::fixed_rotation() const { return b2_ && b2_->IsFixedRotation(); }
void Body::set_fixed_rotation(bool on) {
  if (b2_) b2_->SetFixedRotation(on);
}
bool Body::sleeping_allowed() const { return b2_ && b2_->IsSleepingAllowed(); }
void Body::set_sleeping_allowed(bool on) {
  if (b2_) b2_->SetSleepingAllowed(on);
}
bool Body::bullet() const { return b2_ && b2_->IsBullet(); }
void Body::set_bullet(bool on) {
  if (b2_) b2_->SetBullet(on);
}
float Body::linear_damping() const { return b2_ ? b2_->GetLinearDamping() : 0; }
void Body::set_linear_damping(float d) {
  if (b2_) b2_->SetLinearDamping(d);
}
float Body::angular_damping() const { return b2_ ? b2_->GetAngularDamping() : 0; }
void Body::set_angular_damping(float d) {
  if (b2_) b2_->SetAngularDamping(d);
}

// In points, in the same frame as the node's x and y, which add_body divided by the scale.
Vec2 Body::position() const {
  if (!b2_) return {};
  float s = world().scale();
  return {b2_->GetPosition().x * s, b2_->GetPosition().y * s};
}
float Body::rotation() const { return b2_ ? to_degrees(b2_->GetAngle()) : 0; }
float Body::mass() const { return b2_ ? b2_->GetMass() : 0; }

Vec2 Body::linear_velocity() const {
  if (!b2_) return {};
  float s = world().scale();
  b2Vec2 v = b2_->GetLinearVelocity();
  return {v.x * s, v.y * s};
}
void Body::set_linear_velocity(float vx, float vy) {
  if (!b2_) return;
  float s = world().scale();
  b2_->SetLinearVelocity(b2Vec2(vx / s, vy / s));
}
float Body::angular_velocity() const { return b2_ ? to_degrees(b2_->GetAngularVelocity()) : 0; }
void Body::set_angular_velocity(float deg_per_s) {
  // Box2D would still integrate a spin given to a fixed-rotation body.
  if (b2_) b2_->SetAngularVelocity(b2_->IsFixedRotation() ? 0 : to_radians(deg_per_s));
}

// Impulses and forces go to Box2D unscaled, in its metre-based units; the overloads with a point
// convert just the point. The true argument wakes a sleeping body, which would otherwise not
// react.
void Body::apply_linear_impulse(float ix, float iy) {
  if (b2_) b2_->ApplyLinearImpulseToCenter(b2Vec2(ix, iy), true);
}
void Body::apply_linear_impulse(float ix, float iy, float px, float py) {
  if (!b2_) return;
  float s = world().scale();
  b2_->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px / s, py / s), true);
}
void Body::apply_angular_impulse(float impulse) {
  if (b2_) b2_->ApplyAngularImpulse(impulse, true);
}
void Body::apply_force(float fx, float fy) {
  if (b2_) b2_->ApplyForceToCenter(b2Vec2(fx, fy), true);
}
void Body::apply_force(float fx, float fy, float px, float py) {
  if (!b2_) return;
  float s = world().scale();
  b2_->ApplyForce(b2Vec2(fx, fy), b2Vec2(px / s, py / s), true);
}
void Body::apply_torque(float torque) {
  if (b2_) b2_->ApplyTorque(torque, true);
}

// Returns the id that remove_collision_listener takes, or 0 if the body is gone or the function is
// empty.
std::uint64_t Body::add_collision_listener(CollisionListener fn) {
  if (!b2_ || !fn) return 0;
  std::uint64_t id = next_listener_id();
  listeners_.push_back({id, std::move(fn)});
  return id;
}

void Body::remove_collision_listener(std::uint64_t id) {
  std::erase_if(listeners_, [&](const CollisionSlot& l) { return l.id == id; });
}

}  // namespace platform::physics
