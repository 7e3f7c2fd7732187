/*
 * Draws the outlines of the physics shapes over the scene as thin coloured lines.
 * World::draw_debug walks the bodies and their fixtures, takes each shape point from body-local
 * metres to content points, and lets segment append a quad per line to shared vertex and index
 * lists. These go to the draw list in one call at the end. Nothing in the world is changed.
 */
#include <cmath>

#include "platform/display/draw_list.hpp"
#include "platform/physics/world_impl.hpp"

namespace platform::physics {
namespace {

using display::Color;
using display::Matrix;

constexpr float kLineWidth = 1.0f;  // content points
constexpr int kCircleSegments = 20;

// The order of the tests decides: a disabled body is grey even if its fixture is a sensor, and a
// sensor is yellow whatever its body's type. Only dynamic bodies show sleep, by turning grey.
Color colour_of(const b2Body* b, const b2Fixture* f) {
  if (!b->IsEnabled()) return {0.5f, 0.5f, 0.5f, 0.5f};
  if (f->IsSensor()) return {0.9f, 0.9f, 0.3f, 1};
  switch (b->GetType()) {
    case b2_staticBody: return {0.5f, 0.9f, 0.5f, 1};
    case b2_kinematicBody: return {0.5f, 0.5f, 0.9f, 1};
    default: return b->IsAwake() ? Color{0.9f, 0.7f, 0.7f, 1} : Color{0.6f, 0.6f, 0.6f, 1};
  }
}

// One segment as a thin quad in content space.
void segment(std::vector<display::Vertex>& v, std::vector<std::uint32_t>& idx, Vec2 a, Vec2 b, const Color& c) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // A line without length has no normal, and dividing by len would give NaN vertices.
  if (len <= 0) return;
  // The normal scaled to half the line width. From (0,0) to (10,0) it is (0, 0.5), so the quad
  // spans y from -0.5 to 0.5.
  float nx = -dy / len * kLineWidth / 2, ny = dx / len * kLineWidth / 2;
  // Indices count from the vertices already in the shared list.
  auto base = static_cast<std::uint32_t>(v.size());
  v.push_back({a.x + nx, a.y + ny, 0, 0, c.r, c.g, c.b, c.a});
  v.push_back({a.x - nx, a.y - ny, 0, 0, c.r, c.g, c.b, c.a});
  v.push_back({b.x - nx, b.y - ny, 0, 0, c.r, c.g, c.b, c.a});
  v.push_back({b.x + nx, b.y + ny, 0, 0, c.r, c.g, c.b, c.a});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
}

}  // namespace

void World::draw_debug(display::DrawList& list) const {
  if (draw_mode_ == "normal" || !impl_->b2) return;
  // A plain node, made once, to stand as owner of a batch that belongs to no scene object.
  static const display::Node batch_owner;
  std::vector<display::Vertex> verts;
  std::vector<std::uint32_t> idx;
  for (const auto& [id, body] : impl_->bodies) {
    NodePtr node = body->node();
    if (!node || !body->b2_) continue;
    // Bodies live in their node's parent frame; draw them where the node is.
    Matrix m = node->parent() ? node->parent()->content_matrix() : Matrix{};
    const b2Transform& xf = body->b2_->GetTransform();
    // Applies the body's turn and position in metres, then the scale, then the parent's matrix.
    auto to_content = [&](const b2Vec2& local) {
      b2Vec2 w = b2Mul(xf, local);
      return m.apply({w.x * scale_, w.y * scale_});
    };
    for (const b2Fixture* f = body->b2_->GetFixtureList(); f; f = f->GetNext()) {
      Color c = colour_of(body->b2_, f);
      if (f->GetType() == b2Shape::e_circle) {
        const auto* s = static_cast<const b2CircleShape*>(f->GetShape());
        Vec2 prev = to_content(s->m_p + b2Vec2(s->m_radius, 0));
        // Starts at 1 because prev already holds the point at angle 0. With 20 segments each step
        // is 18 degrees, and the last one closes the circle.
        for (int i = 1; i <= kCircleSegments; ++i) {
          float a = 2 * kPi * float(i) / kCircleSegments;
          Vec2 p = to_content(s->m_p + b2Vec2(s->m_radius * std::cos(a), s->m_radius * std::sin(a)));
          segment(verts, idx, prev, p, c);
          prev = p;
        }
        segment(verts, idx, to_content(s->m_p), to_content(s->m_p + b2Vec2(s->m_radius, 0)), c);  // shows the turn
      } else if (f->GetType() == b2Shape::e_polygon) {
        const auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
        // These are the stored vertices, so for a polygon that was pulled in the lines run a
        // skin's width inside the drawn outline.
        for (int i = 0; i < s->m_count; ++i)
          segment(verts, idx, to_content(s->m_vertices[i]), to_content(s->m_vertices[(i + 1) % s->m_count]), c);
      }
    }
  }
  if (!idx.empty()) list.add_triangles(batch_owner, nullptr, verts, idx);
}

}  // namespace platform::physics
