#pragma once
// What one frame draws: triangles in content coordinates batched by texture,
// blend mode, effect, mask and clip, plus off-screen passes for snapshots.
// Building it touches no GPU state, so it runs with the null renderer too.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/node.hpp"

namespace platform::display {

struct Vertex {
  float x, y;     // content coordinates (or target coordinates in a pass)
  float u, v;     // texture coordinates
  float r, g, b, a;
};

struct MaskState {
  TexturePtr texture;
  Matrix to_uv;  // content point -> mask texture coordinates
  bool operator==(const MaskState& o) const;
};

struct Batch {
  TexturePtr texture;  // null: untextured
  BlendMode blend = BlendMode::Normal;
  const Effect* effect = nullptr;
  std::optional<MaskState> mask;
  std::optional<Bounds> clip;  // content-space scissor
  std::uint32_t first = 0, count = 0;  // indices
  bool repeat = false;
  // Effect inputs that need the node: its size in points and texel size.
  float node_w = 0, node_h = 0;
};

struct Pass;

class DrawList {
 public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Batch> batches;
  std::vector<Pass> passes;  // rendered before this list, in order

  void clear();
  // Walks a tree: children in order, honouring visibility and alpha.
  void build(const Node& root, const Matrix& base = Matrix{}, float alpha = 1);
  // Geometry helpers for draw_self implementations.
  void add_quad(const Node& node, const TexturePtr& tex, const std::array<Vec2, 4>& corners,
                float u0, float v0, float u1, float v1, const Color& color, bool repeat = false);
  void add_triangles(const Node& node, const TexturePtr& tex, const std::vector<Vertex>& verts,
                     const std::vector<std::uint32_t>& idx, bool repeat = false);
  std::size_t node_count() const { return nodes_visited_; }

 private:
  struct State {
    std::optional<MaskState> mask;
    std::optional<Bounds> clip;
  };
  std::vector<State> stack_;
  std::size_t nodes_visited_ = 0;
  void visit(const Node& node, const Matrix& parent, float alpha);
  void push_state(const Node& node, const Matrix& world);
  Batch& batch_for(const Node& node, const TexturePtr& tex, bool repeat);
};

struct Pass {
  TexturePtr target;
  bool clear = true;
  Color clearColor{0, 0, 0, 0};
  float width = 0, height = 0;  // target size in points
  DrawList list;
  std::vector<NodePtr> keep;  // canvas marks stay alive until drawn
};

}  // namespace platform::display
