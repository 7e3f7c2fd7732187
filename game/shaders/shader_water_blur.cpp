#include "game/shaders/shader_modules.hpp"

namespace shader_water_blur {

// A picture seen through moving water: the ripple of the water effect and a
// soft blur of `blur` points over a 3 x 3 tap grid.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  float t = u_time * speed.x;
  vec2 w = uv + amount.x * vec2(sin(intensity.x * uv.y + t), cos(intensity.x * uv.x + t * 1.3));
  vec2 pt = vec2(u_texel.z > 0.0 ? 1.0 / u_texel.z : u_texel.x, u_texel.w > 0.0 ? 1.0 / u_texel.w : u_texel.y);
  vec2 r = pt * blur.x;
  vec4 sum = vec4(0.0);
  for (int i = -1; i <= 1; i++)
    for (int j = -1; j <= 1; j++) sum += sample_tex(w + vec2(float(i), float(j)) * r);
  return (sum / 9.0) * color_scale;
}
)";

void define() {
  shader_modules::define_once("water_blur", kKernel,
                              {{"amount", {0.005f, 0, 0, 0}}, {"intensity", {20, 0, 0, 0}}, {"speed", {2, 0, 0, 0}},
                               {"blur", {2, 0, 0, 0}}});
}

}  // namespace shader_water_blur
