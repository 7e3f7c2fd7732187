/*
 * Registers named pixel effects with the renderer, each built from a GLSL kernel and a list of
 * inputs with default values. Built-in and custom effects end in the same helper, which packs them
 * into one definition and hands it over. Nothing is stored here: the renderer's own table tells
 * whether a name is taken. Custom input names are checked before the hand-over, so a refused
 * effect leaves only a debug line.
 */
#include "platform/effects/effects.hpp"

#include <cctype>

#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"

namespace platform::effects {
namespace {

// Input names become uniforms the kernel reads, so they must work as GLSL identifiers: "blur_2"
// passes, "2blur" and "blur-2" do not.
bool is_identifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  // rfind with position 0 tests the prefix only. GLSL reserves "gl_", and "u_" belongs to the
  // uniforms kernels are given, such as u_time.
  return s.rfind("gl_", 0) != 0 && s.rfind("u_", 0) != 0;
}

void define(const std::string& name, const std::string& kernel, const std::vector<Input>& inputs) {
  render::EffectDef def;
  def.name = name;
  def.kernel = kernel;
  for (const auto& [n, v] : inputs) {
    def.inputs.push_back(n);
    def.defaults.emplace_back(n, v);
  }
  render::define_effect(std::move(def));
}

const char* kGrayscale = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv);
  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  return vec4(vec3(l), c.a) * color_scale;
}
)";

// Works in powers of two: exposure 1 doubles the colour, -1 halves it and the default 0 leaves it
// as it is.
const char* kExposure = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv);
  return vec4(clamp(c.rgb * pow(2.0, exposure.x), 0.0, 1.0), c.a) * color_scale;
}
)";

// The offset is scaled by alpha, so intensity 0.2 adds 0.1 at alpha 0.5 and nothing where the
// picture is empty.
const char* kBrightness = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv);
  return vec4(clamp(c.rgb + intensity.x * c.a, 0.0, 1.0), c.a) * color_scale;
}
)";

// Rotation about the grey axis in YIQ space, of the tinted colour: a white
// picture tinted orange turns as an orange one would.
const char* kHue = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv) * color_scale;
  float a = radians(angle.x);
  float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  float i = dot(c.rgb, vec3(0.596, -0.274, -0.322));
  float q = dot(c.rgb, vec3(0.211, -0.523, 0.312));
  float ca = cos(a), sa = sin(a);
  float i2 = i * ca - q * sa, q2 = i * sa + q * ca;
  vec3 rgb = vec3(y + 0.956 * i2 + 0.621 * q2, y - 0.272 * i2 - 0.647 * q2, y - 1.106 * i2 + 1.703 * q2);
  return vec4(clamp(rgb, 0.0, 1.0), c.a);
}
)";

// One pass over a 9 x 9 grid of taps spread over the blur sizes (points).
const char* kBlur = R"(
vec4 kernel(vec2 uv) {
  vec2 px = u_texel.xy;
  vec2 pts = vec2(u_texel.z > 0.0 ? 1.0 / u_texel.z : px.x, u_texel.w > 0.0 ? 1.0 / u_texel.w : px.y);
  vec2 radius = vec2(horizontalBlurSize.x, verticalBlurSize.x) * pts * 0.5;
  vec4 sum = vec4(0.0);
  float wsum = 0.0;
  for (int i = -4; i <= 4; i++) {
    for (int j = -4; j <= 4; j++) {
      vec2 o = vec2(float(i), float(j)) / 4.0;
      float w = exp(-2.0 * dot(o, o));
      sum += sample_tex(uv + o * radius) * w;
      wsum += w;
    }
  }
  return (sum / wsum) * color_scale;
}
)";

// A round hole of `aperture` (fraction of the height) at `center` (fractions of
// the node); 0 keeps the node whole.
const char* kIris = R"(
vec4 kernel(vec2 uv) {
  vec4 c = sample_tex(uv) * color_scale;
  float r = aperture.x;
  if (r <= 0.0) return c;
  vec2 d = (uv - center.xy) * vec2(aspectRatio.x, 1.0);
  float dist = length(d);
  float edge = r * clamp(smoothness.x, 0.0, 1.0);
  float keep = smoothstep(r - edge, r, dist);
  return c * keep;
}
)";

}  // namespace

std::string custom_name(const std::string& name) { return "filter.custom." + name; }

void define_builtin_filters() {
  // One name stands for the whole set, which is registered together.
  if (render::has_effect("filter.grayscale")) return;
  define("filter.grayscale", kGrayscale, {});
  define("filter.exposure", kExposure, {{"exposure", {0, 0, 0, 0}}});
  define("filter.brightness", kBrightness, {{"intensity", {0, 0, 0, 0}}});
  define("filter.hue", kHue, {{"angle", {0, 0, 0, 0}}});
  // The kernel halves the size, so 8 puts the outermost taps 4 points from the pixel on either
  // side.
  define("filter.blurGaussian", kBlur, {{"horizontalBlurSize", {8, 0, 0, 0}}, {"verticalBlurSize", {8, 0, 0, 0}}});
  define("filter.iris", kIris,
         {{"center", {0.5f, 0.5f, 0, 0}}, {"aspectRatio", {1, 0, 0, 0}}, {"smoothness", {0, 0, 0, 0}},
          {"aperture", {0, 0, 0, 0}}});
}

bool define_custom(const std::string& name, const std::string& kernel, const std::vector<Input>& inputs) {
  if (name.empty() || kernel.empty()) {
    log::debug("effects", "WARNING: a custom effect needs a name and a kernel");
    return false;
  }
  for (const auto& [n, v] : inputs)
    if (!is_identifier(n)) {
      log::debug("effects", "WARNING: effect '" + name + "' input '" + n + "' is not a valid name");
      return false;
    }
  std::string full = custom_name(name);
  // The full name is compared, so a custom "grayscale" does not clash with the built-in one; a
  // second custom one of that name is refused and the first stays.
  if (render::has_effect(full)) {
    log::debug("effects", "WARNING: effect '" + full + "' is already defined");
    return false;
  }
  define(full, kernel, inputs);
  return true;
}

}  // namespace platform::effects
