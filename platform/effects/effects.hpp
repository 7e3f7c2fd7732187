#pragma once
// Fill effects by name on top of the renderer's effect hook. Kernels are GLSL
// ES 1.0 defining `vec4 kernel(vec2 uv)`; they may call `sample_tex(uv)` and
// read `color_scale` (node tint x alpha), `u_time` (seconds), `u_texel` (xy
// texel size, zw node size in points), `u_content_scale` and one vec4 uniform
// per input. A node takes an effect with set_effect(name) and inputs with
// set_effect_input or the animatable keys "effect.<input>[.<0..3>]".
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace platform::effects {

using Input = std::pair<std::string, std::array<float, 4>>;  // name and default

// Registers "filter.grayscale", "filter.exposure" (exposure), "filter.brightness"
// (intensity), "filter.hue" (angle in degrees), "filter.blurGaussian"
// (horizontalBlurSize, verticalBlurSize in points) and "filter.iris" (center,
// aspectRatio, smoothness, aperture). Calling it again changes nothing.
void define_builtin_filters();

// Registers "filter.custom.<name>". False and a debug line when the name or
// the kernel is empty, an input name is not a GLSL identifier, or the name is
// taken. A kernel that fails to compile is reported when first drawn and the
// node draws without it.
bool define_custom(const std::string& name, const std::string& kernel, const std::vector<Input>& inputs = {});

// The full name of a custom effect: "filter.custom.<name>".
std::string custom_name(const std::string& name);

}  // namespace platform::effects
