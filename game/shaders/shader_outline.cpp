#include "game/shaders/shader_modules.hpp"

namespace shader_outline {

// White outline of `outline.x` points around the opaque parts, a black
// 25 % shadow of the outlined shape `shadow.x + shadow.y` points below, the
// picture over both. `size` (points) sets what one point is in texture
// units. With `params.x` 0 a clear pixel walled in by fully opaque pixels
// left, right, above and below (a hole) stays clear.
const char* kKernel = R"(
float alpha_at(vec2 uv) {
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
  return sample_tex(uv).a;
}
bool walled(vec2 uv, vec2 step) {
  for (int i = 1; i <= 96; i++) {
    vec2 p = uv + step * float(i);
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return false;
    if (sample_tex(p).a >= 0.99) return true;
  }
  return false;
}
vec4 over(vec4 a, vec4 b) {
  float o = a.a + b.a * (1.0 - a.a);
  if (o <= 0.0) return vec4(0.0);
  return vec4((a.rgb * a.a + b.rgb * b.a * (1.0 - a.a)) / o, o);
}
vec4 kernel(vec2 uv) {
  vec2 pt = vec2(size.x > 0.0 ? 1.0 / size.x : u_texel.x, size.y > 0.0 ? 1.0 / size.y : u_texel.y);
  vec4 img = sample_tex(uv);
  if (params.x < 0.5 && img.a <= 0.0 && walled(uv, vec2(-pt.x, 0.0)) && walled(uv, vec2(pt.x, 0.0)) &&
      walled(uv, vec2(0.0, -pt.y)) && walled(uv, vec2(0.0, pt.y)))
    return vec4(0.0);
  float w = max(outline.x, 0.0);
  vec2 down = vec2(0.0, (shadow.x + shadow.y) * pt.y);
  float o = img.a;
  float s = alpha_at(uv - down);
  if (w > 0.0) {
    for (int i = -8; i <= 8; i++) {
      for (int j = -8; j <= 8; j++) {
        vec2 d = vec2(float(i), float(j)) * (w / 8.0);
        if (length(d) > w) continue;
        o = max(o, alpha_at(uv + d * pt));
        s = max(s, alpha_at(uv - down + d * pt));
      }
    }
  }
  vec4 base = over(vec4(1.0, 1.0, 1.0, w > 0.0 ? o : 0.0), vec4(0.0, 0.0, 0.0, 0.25 * s));
  return over(img, base) * color_scale;
}
)";

void define() {
  shader_modules::define_once("outline", kKernel,
                              {{"outline", {0, 0, 0, 0}}, {"shadow", {2, 0, 0, 0}}, {"size", {0, 0, 0, 0}},
                               {"params", {1, 0, 0, 0}}});
}

}  // namespace shader_outline
