#include "game/shaders/shader_modules.hpp"

namespace shader_gradient_fill {

// The texture times y color1 + (1 - y) color2, y running down the texture
// axis turned by `rotation` degrees about the centre.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  float a = radians(rotation.x);
  vec2 p = uv - 0.5;
  float y = clamp(0.5 + p.x * sin(a) + p.y * cos(a), 0.0, 1.0);
  return sample_tex(uv) * (y * color1 + (1.0 - y) * color2) * color_scale;
}
)";

void define() {
  shader_modules::define_once("gradient_fill", kKernel,
                              {{"color1", {1, 1, 1, 1}}, {"color2", {1, 1, 1, 1}}, {"rotation", {0, 0, 0, 0}}});
}

}  // namespace shader_gradient_fill
