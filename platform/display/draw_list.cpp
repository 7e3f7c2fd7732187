/*
 * Flattens a node tree into vertex, index and batch arrays to be drawn in order. build() starts a
 * recursive walk that carries the matrix, the accumulated alpha and a stack of mask and clip
 * states; draw_self implementations come back through add_quad and add_triangles, which use the
 * state on top of that stack. Batches point at effects inside the nodes, so those must outlive the
 * use of the list.
 */
#include "platform/display/draw_list.hpp"

#include <algorithm>
#include <iterator>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace platform::display {

bool MaskState::operator==(const MaskState& o) const {
  return texture == o.texture && to_uv.a == o.to_uv.a && to_uv.b == o.to_uv.b && to_uv.c == o.to_uv.c &&
         to_uv.d == o.to_uv.d && to_uv.tx == o.to_uv.tx && to_uv.ty == o.to_uv.ty;
}

namespace {
bool same_bounds(const std::optional<Bounds>& a, const std::optional<Bounds>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->xMin == b->xMin && a->yMin == b->yMin && a->xMax == b->xMax && a->yMax == b->yMax;
}
}  // namespace

// build() appends, so a list reused for another frame has to be cleared first. The vectors keep
// their capacity, which spares reallocation.
void DrawList::clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  passes.clear();
  stack_.clear();
  nodes_visited_ = 0;
}

void DrawList::build(const Node& root, const Matrix& base, float alpha) {
  GeometryFreeze frozen;  // drawing moves nothing
  // The bottom state has no mask and no clip, so a snapshot's pass starts without those of the
  // tree around it.
  stack_.push_back({});
  visit(root, base, alpha);
  stack_.pop_back();
}

void DrawList::visit(const Node& node, const Matrix& parent, float alpha) {
  if (!node.isVisible) return;
  float a = alpha * node.alpha;
  if (a <= 0.0f) return;
  ++nodes_visited_;
  Matrix world = parent * node.local_matrix();

  // Only masks and clipping containers change the state their subtree draws
  // in; every other node draws in its parent's, unpushed.
  const bool masked = node.mask() && node.mask()->texture;
  const bool own_state = masked || node.kind() == Node::Kind::Container;
  if (own_state) push_state(node, world);

  if (node.kind() == Node::Kind::Snapshot) {
    auto& snap = const_cast<Snapshot&>(static_cast<const Snapshot&>(node));
    float sw = snap.width(), sh = snap.height();
    // Puts the group's origin in the middle of the target: for a 200 by 100 snapshot, (0, 0) lands
    // on (100, 50).
    Matrix centre{1, 0, 0, 1, sw / 2, sh / 2};
    if (snap.needs_render() && snap.target()) {
      Pass p;
      p.target = snap.target();
      p.clear = true;
      p.clearColor = snap.clearColor;
      p.width = sw;
      p.height = sh;
      p.list.build(*snap.group, centre);
      passes.push_back(std::move(p));
    }
    if (snap.needs_canvas() && snap.target() && snap.canvas->num_children()) {
      Pass p;
      p.target = snap.target();
      p.clear = false;
      p.width = sw;
      p.height = sh;
      p.list.build(*snap.canvas, centre);
      // The pass's batches may point at effects of these nodes, so it takes shared ownership
      // before the canvas lets them go.
      for (auto& c : snap.canvas->children()) p.keep.push_back(c);
      snap.canvas->remove_children();
      passes.push_back(std::move(p));
    }
    snap.rendered();
  }

  node.draw_self(*this, world, a);

  if (!node.children().empty()) {
    Matrix cm = world;
    if (node.is_group() && node.anchorChildren) {
      Vec2 off = node.anchor_offset();
      cm = cm * Matrix{1, 0, 0, 1, off.x, off.y};
    }
    for (const auto& c : node.children()) visit(*c, cm, a);
  }
  if (own_state) stack_.pop_back();
}

void DrawList::push_state(const Node& node, const Matrix& world) {
  State st = stack_.back();
  if (node.mask() && node.mask()->texture) {
    const Mask& m = *node.mask();
    float mw = m.texture->width / m.texture->pixel_scale, mh = m.texture->height / m.texture->pixel_scale;
    // Undoes the mask's placement, then divides by its size in points: the centre of a 100 point
    // wide mask is at 50 and maps to u = 0.5.
    Matrix to_uv = Matrix{1 / mw, 0, 0, 1 / mh, 0, 0} * mask_to_content(m, world).inverse();
    st.mask = MaskState{m.texture, to_uv};
  }
  if (node.kind() == Node::Kind::Container) {
    Bounds cb = static_cast<const Container&>(node).clip_bounds();
    if (st.clip) {
      // Nested clips intersect. An inner 120..200 within an outer 0..100 gives xMin 120 and xMax
      // 100; raising xMax to 120 leaves an empty rectangle instead of a negative width.
      cb = {std::max(cb.xMin, st.clip->xMin), std::max(cb.yMin, st.clip->yMin), std::min(cb.xMax, st.clip->xMax),
            std::min(cb.yMax, st.clip->yMax)};
      if (cb.xMax < cb.xMin) cb.xMax = cb.xMin;
      if (cb.yMax < cb.yMin) cb.yMax = cb.yMin;
    }
    st.clip = cb;
  }
  stack_.push_back(std::move(st));
}

Batch& DrawList::batch_for(const Node& node, const TexturePtr& tex, bool repeat) {
  const State& st = stack_.empty() ? State{} : stack_.back();
  const Effect* eff = node.effect() ? &*node.effect() : nullptr;
  // Looks at the last batch alone, since joining an earlier one would change the paint order. A
  // node with an effect gets its own batch, as the inputs and size are per node. A new batch
  // begins at the current end of indices, so callers ask for it before appending.
  if (!batches.empty()) {
    Batch& last = batches.back();
    if (last.texture == tex && last.blend == node.blend && !eff && !last.effect && last.repeat == repeat &&
        last.mask.has_value() == st.mask.has_value() && (!st.mask || *last.mask == *st.mask) &&
        same_bounds(last.clip, st.clip))
      return last;
  }
  Batch b;
  b.texture = tex;
  b.blend = node.blend;
  b.effect = eff;
  b.mask = st.mask;
  b.clip = st.clip;
  b.first = static_cast<std::uint32_t>(indices.size());
  b.repeat = repeat;
  b.node_w = node.width();
  b.node_h = node.height();
  batches.push_back(std::move(b));
  return batches.back();
}

void DrawList::add_quad(const Node& node, const TexturePtr& tex, const std::array<Vec2, 4>& c, float u0, float v0,
                        float u1, float v1, const Color& col, bool repeat) {
  Batch& b = batch_for(node, tex, repeat);
  auto base = static_cast<std::uint32_t>(vertices.size());
  // Corners: top left, bottom left, bottom right, top right. Appended whole:
  // one capacity check each instead of one per element.
  const Vertex quad[4] = {{c[0].x, c[0].y, u0, v0, col.r, col.g, col.b, col.a},
                          {c[1].x, c[1].y, u0, v1, col.r, col.g, col.b, col.a},
                          {c[2].x, c[2].y, u1, v1, col.r, col.g, col.b, col.a},
                          {c[3].x, c[3].y, u1, v0, col.r, col.g, col.b, col.a}};
  vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
  // Indices count from the start of the whole list: with 8 vertices present they are 8, 9, 10, 8,
  // 10, 11.
  const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices.insert(indices.end(), std::begin(idx), std::end(idx));
  b.count += 6;
}

void DrawList::add_triangles(const Node& node, const TexturePtr& tex, const std::vector<Vertex>& verts,
                             const std::vector<std::uint32_t>& idx, bool repeat) {
  Batch& b = batch_for(node, tex, repeat);
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  // The caller's indices count from its own first vertex, so they are shifted past the vertices
  // already present.
  for (auto i : idx) indices.push_back(base + i);
  b.count += static_cast<std::uint32_t>(idx.size());
}

}  // namespace platform::display
