/*
 * Runs the effect modules in a fixed order and gives them the helper that turns a kernel and its
 * default inputs into a registered effect.
 */
#include "game/shaders/preload_shaders.hpp"

#include "game/shaders/shader_modules.hpp"

#include <vector>

#include "platform/effects/effects.hpp"
#include "platform/render/renderer.hpp"

namespace preload_shaders {

void load() {
  shader_flag::define();
  water_shader::define();
  shader_flag_h::define();
  shader_gradient_fill::define();
  shader_gradient_fill_center::define();
  shader_grayscale::define();
  shader_water_blur::define();
  shader_level::define();
  shader_bubble::define();
  shader_outline::define();
  shader_logo_text_fill::define();
}

}  // namespace preload_shaders

namespace shader_modules {

void define_once(const char* name, const char* kernel,
                 std::initializer_list<std::pair<const char*, std::array<float, 4>>> inputs) {
  // The lookup needs the full custom name, while the definition below takes the short one. A
  // repeated load returns here.
  if (platform::render::has_effect(platform::effects::custom_name(name))) return;
  std::vector<platform::effects::Input> list;
  for (const auto& [n, v] : inputs) list.emplace_back(n, v);
  platform::effects::define_custom(name, kernel, list);
}

}  // namespace shader_modules
