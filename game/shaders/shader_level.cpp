#include "game/shaders/shader_modules.hpp"

namespace shader_level {

// A fill gauge: the picture as it is up to `level` (0..1 of its height,
// counted from the bottom), and times `empty` above that line.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv) * color_scale;
  return 1.0 - uv.y <= level.x ? c : c * empty;
}
)";

void define() {
  shader_modules::define_once("level", kKernel, {{"level", {1, 0, 0, 0}}, {"empty", {1, 1, 1, 0.3f}}});
}

}  // namespace shader_level
