#include "game/shaders/shader_modules.hpp"

namespace shader_logo_text_fill {

// A title's look: the text's shape filled orange at the top to yellow at the
// bottom, a 2-point dark red outline and a soft shadow 2 points below.
// `width` and `height` are the snapshot's size in points.
const char* kKernel = R"(
float alpha_at(vec2 uv) {
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
  return sample_tex(uv).a;
}
vec4 over(vec4 a, vec4 b) {
  float o = a.a + b.a * (1.0 - a.a);
  if (o <= 0.0) return vec4(0.0);
  return vec4((a.rgb * a.a + b.rgb * b.a * (1.0 - a.a)) / o, o);
}
vec4 kernel(vec2 uv) {
  vec2 pt = vec2(width.x > 0.0 ? 1.0 / width.x : u_texel.x, height.x > 0.0 ? 1.0 / height.x : u_texel.y);
  float a = alpha_at(uv);
  float edge = a, shade = 0.0;
  for (int i = 0; i < 16; i++) {
    float ang = 6.2831853 * float(i) / 16.0;
    vec2 d = vec2(cos(ang), sin(ang)) * pt;
    edge = max(edge, max(alpha_at(uv + d), alpha_at(uv + 2.0 * d)));
    shade = max(shade, alpha_at(uv - vec2(0.0, 2.0 * pt.y) + d));
  }
  vec3 fill = mix(vec3(1.0, 0.55, 0.05), vec3(1.0, 0.92, 0.2), clamp(uv.y, 0.0, 1.0));
  vec4 c = over(vec4(0.55, 0.05, 0.02, edge), vec4(0.0, 0.0, 0.0, 0.5 * shade));
  c = over(vec4(fill, a), c);
  return c * color_scale;
}
)";

void define() {
  shader_modules::define_once("logo_text_fill", kKernel, {{"width", {0, 0, 0, 0}}, {"height", {0, 0, 0, 0}}});
}

}  // namespace shader_logo_text_fill
