#pragma once
#include <array>
#include <initializer_list>
#include <utility>

// One module per effect; each defines its "filter.custom.<name>" effect
// unless it exists. Used by preload_shaders.
namespace shader_flag { void define(); }
namespace water_shader { void define(); }
namespace shader_flag_h { void define(); }
namespace shader_gradient_fill { void define(); }
namespace shader_gradient_fill_center { void define(); }
namespace shader_grayscale { void define(); }
namespace shader_water_blur { void define(); }
namespace shader_level { void define(); }
namespace shader_bubble { void define(); }
namespace shader_outline { void define(); }
namespace shader_logo_text_fill { void define(); }

namespace shader_modules {
// Defines "filter.custom.<name>" once; a second definition would only add a
// debug line.
void define_once(const char* name, const char* kernel,
                 std::initializer_list<std::pair<const char*, std::array<float, 4>>> inputs);
}  // namespace shader_modules
