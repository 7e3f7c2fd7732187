#include "game/shaders/shader_modules.hpp"

namespace shader_bubble {

// A soap bubble's sheen: rainbow colours drifting round its rim, strongest
// at the edge, by `amount`; `speed` turns the colours.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv);
  float d = distance(uv, vec2(0.5));
  float rim = smoothstep(0.25, 0.5, d);
  float a = atan(uv.y - 0.5, uv.x - 0.5);
  vec3 hue = 0.5 + 0.5 * cos(6.2831853 * (a / 6.2831853 + u_time * speed.x * 0.1 + vec3(0.0, 0.33, 0.67)));
  c.rgb = mix(c.rgb, c.rgb * 0.5 + hue * 0.5, clamp(amount.x * rim, 0.0, 1.0));
  return c * color_scale;
}
)";

void define() { shader_modules::define_once("bubble", kKernel, {{"amount", {0.5f, 0, 0, 0}}, {"speed", {1, 0, 0, 0}}}); }

}  // namespace shader_bubble
