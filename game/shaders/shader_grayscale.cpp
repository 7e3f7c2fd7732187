#include "game/shaders/shader_modules.hpp"

namespace shader_grayscale {

// Luma of the picture (images and bitmap text alike), alpha kept.
const char* kKernel = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv);
  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  return vec4(vec3(l), c.a) * color_scale;
}
)";

void define() { shader_modules::define_once("grayscale", kKernel, {}); }

}  // namespace shader_grayscale
