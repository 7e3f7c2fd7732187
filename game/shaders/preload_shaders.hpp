#pragma once
// Defines every custom shader effect of the game once, at load time, before
// any scene exists: "filter.custom.flag_shader", "water_shader",
// "flag_shader_h", "gradient_fill", "gradient_fill_center", "grayscale",
// "water_blur", "level", "bubble", "outline" and "logo_text_fill", in that
// order. Loading again defines nothing new.
namespace preload_shaders {

void load();

}  // namespace preload_shaders
