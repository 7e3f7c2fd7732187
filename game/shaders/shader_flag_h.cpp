#include "game/shaders/shader_modules.hpp"

namespace shader_flag_h {

// u' = u + 0.75 amount sin(intensity v + (t + offset) speed)
// v' = v + 0.1 amount cos(intensity u' + (t + offset) speed)
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  float t = (u_time + offset.x) * speed.x;
  float u = uv.x + 0.75 * amount.x * sin(intensity.x * uv.y + t);
  float v = uv.y + 0.1 * amount.x * cos(intensity.x * u + t);
  return sample_tex(vec2(u, v)) * color_scale;
}
)";

void define() {
  shader_modules::define_once("flag_shader_h", kKernel,
                              {{"amount", {0.25f, 0, 0, 0}}, {"intensity", {1, 0, 0, 0}}, {"speed", {1, 0, 0, 0}},
                               {"offset", {0, 0, 0, 0}}});
}

}  // namespace shader_flag_h
