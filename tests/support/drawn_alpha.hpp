#pragma once
// How opaque a point of the screen is drawn by the pictures under a node:
// the largest opacity (0..1) that any shown image of the subtree gives it,
// read from the image's own pixels and its opacity and its parents'. It
// tells a test whether a tool's working point lies on the tool as drawn
// (`near`: or within that many points of it, for a point between two tips).
#include <algorithm>

#include "platform/display/shapes.hpp"
#include "platform/display/texture_pixels.hpp"

namespace test_support {

inline float drawn_alpha_at(const platform::display::Node& node, platform::display::Vec2 at, float inherited) {
  namespace pd = platform::display;
  if (!node.isVisible) return 0;
  const float alpha = inherited * node.alpha;
  float best = 0;
  if (node.kind() == pd::Node::Kind::Image) {
    const auto& image = static_cast<const pd::Image&>(node);
    const auto& tex = image.texture();
    // A picture drawn by a GL run earlier in the process may have given up its pixels: read them again.
    if (tex && !tex->placeholder && pd::ensure_pixels(*tex) && image.width() > 0 && image.height() > 0) {
      const auto local = image.content_to_local(at.x, at.y);
      const auto shift = image.anchor_offset();
      const float u = (local.x - shift.x) / image.width(), v = (local.y - shift.y) / image.height();
      if (u >= 0 && u < 1 && v >= 0 && v < 1) {
        const int px = std::min(tex->width - 1, static_cast<int>(u * static_cast<float>(tex->width)));
        const int py = std::min(tex->height - 1, static_cast<int>(v * static_cast<float>(tex->height)));
        best = alpha * tex->pixels[4 * (static_cast<std::size_t>(py) * tex->width + px) + 3] / 255.f;
      }
    }
  }
  for (const auto& c : node.children()) best = std::max(best, drawn_alpha_at(*c, at, alpha));
  return best;
}

inline float drawn_alpha(const platform::display::Node& node, platform::display::Vec2 at, float near = 0) {
  float best = 0;
  for (float dx = -near; dx <= near; dx += near > 0 ? near / 2 : 1)
    for (float dy = -near; dy <= near; dy += near > 0 ? near / 2 : 1)
      best = std::max(best, drawn_alpha_at(node, {at.x + dx, at.y + dy}, 1));
  return best;
}

}  // namespace test_support
