#include "game/shaders/shader_modules.hpp"

namespace water_shader {

// Ripples of a water surface: both axes sway by the same small amount, out
// of phase, so the picture shimmers in place instead of waving.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  float t = (u_time + offset.x) * speed.x;
  float u = uv.x + amount.x * sin(intensity.x * uv.y + t);
  float v = uv.y + amount.x * cos(intensity.x * uv.x + t * 1.3);
  return sample_tex(vec2(u, v)) * color_scale;
}
)";

void define() {
  shader_modules::define_once("water_shader", kKernel,
                              {{"amount", {0.01f, 0, 0, 0}}, {"intensity", {20, 0, 0, 0}}, {"speed", {2, 0, 0, 0}},
                               {"offset", {0, 0, 0, 0}}});
}

}  // namespace water_shader
