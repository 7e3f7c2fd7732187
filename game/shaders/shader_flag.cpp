#include "game/shaders/shader_modules.hpp"

namespace shader_flag {

// The upright counterpart of the sideways flag wave: rows bob up and down
// (bath water), with the small cross term on the other axis.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  float t = (u_time + offset.x) * speed.x;
  float v = uv.y + 0.75 * amount.x * sin(intensity.x * uv.x + t);
  float u = uv.x + 0.1 * amount.x * cos(intensity.x * v + t);
  return sample_tex(vec2(u, v)) * color_scale;
}
)";

void define() {
  shader_modules::define_once("flag_shader", kKernel,
                              {{"amount", {0.25f, 0, 0, 0}}, {"intensity", {1, 0, 0, 0}}, {"speed", {1, 0, 0, 0}},
                               {"offset", {0, 0, 0, 0}}});
}

}  // namespace shader_flag
