#include "game/shaders/shader_modules.hpp"

namespace shader_gradient_fill_center {

// Two colours meeting at the middle of the (turned) axis: color1 before
// 0.5 - offset, color2 after 0.5 + offset, blended in the band between.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  float a = radians(rotation.x);
  vec2 p = uv - 0.5;
  float y = 0.5 + p.x * sin(a) + p.y * cos(a);
  float w = max(offset.x, 0.0001);
  float k = clamp((y - (0.5 - w)) / (2.0 * w), 0.0, 1.0);
  return sample_tex(uv) * mix(color1, color2, k) * color_scale;
}
)";

void define() {
  shader_modules::define_once("gradient_fill_center", kKernel,
                              {{"color1", {0, 0, 0, 1}}, {"color2", {0, 0, 0, 1}}, {"rotation", {90, 0, 0, 0}},
                               {"offset", {0.1f, 0, 0, 0}}});
}

}  // namespace shader_gradient_fill_center
