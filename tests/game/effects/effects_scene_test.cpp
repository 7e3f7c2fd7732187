/*
 * Renders twelve particle presets and three shader effects together on one stage, then checks the
 * result through particle type names, two sampled pixels and a saved screenshot. The emitters are
 * started first and the clock is stepped before anything is read, so that particles exist by then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "game/effects/lib_particles.hpp"
#include "game/shaders/preload_shaders.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "tests/support/harness.hpp"

namespace pp = platform::particles;
namespace pd = platform::display;
using lib_particles::particle_params;

namespace {

// A 70 x 70 disc picture with clear corners, for the outline.
std::shared_ptr<pd::Image> disc(float x, float y) {
  const int n = 70;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      std::uint8_t* p = &px[(j * n + i) * 4];
      // 34.5 is the middle of indexes 0 to 69. In the central rows index 9 lies 25.5 away and is
      // inside, index 8 lies 26.5 away and is clear.
      bool in = std::hypot(i - 34.5, j - 34.5) < 26;
      p[0] = 250, p[1] = 140, p[2] = 60, p[3] = in ? 255 : 0;
    }
  auto img = std::make_shared<pd::Image>(pd::make_texture(n, n, std::move(px)), float(n), float(n));
  img->x = x;
  img->y = y;
  return img;
}

TEST(EffectsScene, ADozenPresetsAndThreeShaderEffectsOnOneScreen) {
  test_support::Harness h(true);
  preload_shaders::load();
  auto& root = pd::stage().root();
  auto bg = pd::new_rect(&root, 240, 160, 480, 320);
  bg->fill = pd::Paint::solid({0.16f, 0.2f, 0.3f, 1});
  auto layer = pd::new_group(&root);
  layer->name = "particles";

  // Three shader effects.
  auto flag = pd::new_image(&root, "images/particles/scene_flag.png", 90, 56);
  flag->x = 70;
  flag->y = 45;
  flag->set_effect("filter.custom.flag_shader_h");
  flag->set_effect_input("amount", {0.1f, 0, 0, 0});
  flag->set_effect_input("intensity", {6, 0, 0, 0});
  flag->set_effect_input("speed", {3, 0, 0, 0});
  auto liquid = pd::new_rect(&root, 240, 45, 110, 56);
  liquid->set_effect("filter.custom.gradient_fill");
  liquid->set_effect_input("color1", {0.45f, 0.1f, 0.6f, 1});
  liquid->set_effect_input("color2", {1, 0.8f, 0.2f, 1});
  auto badge = disc(410, 45);
  // disc() returns an image without a parent, so it has to be put on the stage here.
  root.insert(badge);
  badge->set_effect("filter.custom.outline");
  badge->set_effect_input("outline", {3, 0, 0, 0});
  badge->set_effect_input("shadow", {3, 1, 0, 0});
  badge->set_effect_input("size", {70, 70, 0, 0});
  badge->set_effect_input("params", {1, 0, 0, 0});

  // A dozen presets on a grid of 4 x 3 cells below.
  using Fn = pp::EmitterPtr (*)(const particle_params&);
  // The number is a rotation for p.r; 0 means the option is left unset.
  const std::vector<std::pair<Fn, float>> presets = {
      {&lib_particles::sparkle_particles, 0},           {&lib_particles::area_sparkle_particles, 0},
      {&lib_particles::hospital_clean_particles, 0},    {&lib_particles::potion_smoke, 0},
      {&lib_particles::watering_particles, 0},          {&lib_particles::tail_spray_particles, 100},
      {&lib_particles::hair_spray_particles, 0},        {&lib_particles::bubble_particles, 0},
      {&lib_particles::bad_breath_particles, 0},        {&lib_particles::hairdresser_hood_particles, 0},
      {&lib_particles::zorarerar_hairsalon_particles, 0}, {&lib_particles::fish_food_particles, 0},
  };
  for (std::size_t i = 0; i < presets.size(); ++i) {
    particle_params p;
    p.play = true;
    p.loop = true;
    p.group = layer;
    p.x = 60 + 120 * static_cast<float>(i % 4);
    // i / 4 is a whole-number division giving the row. Preset 5 lands at x = 180, y = 210, and the
    // last one, 11, at 420, 280, still inside the 480 x 320 background.
    p.y = 140 + 70 * static_cast<float>(i / 4);
    if (presets[i].second != 0) p.r = presets[i].second;
    ASSERT_TRUE(presets[i].first(p)) << i;
  }
  h.advance(1200);

  std::set<std::string> types;
  pp::for_each_particle([&](pp::Particle& q) { types.insert(q.type_name()); });
  EXPECT_GE(types.size(), 12u);
  // The outline's white rim shows left of the disc; the disc is drawn over it.
  auto rim = h.pixel(410 - 35 + 9.5f - 2, 45);
  ASSERT_TRUE(rim);
  // Pure white sums to 3. The background would give 0.66 and the disc's own colour about 1.76, so
  // 2.6 tells the rim from both.
  EXPECT_GT(rim->r + rim->g + rim->b, 2.6f);
  auto middle = h.pixel(410, 45);
  ASSERT_TRUE(middle);
  // 60 is the blue value written by disc().
  EXPECT_NEAR(middle->b, 60 / 255.0f, 0.05f);

  auto out = std::filesystem::temp_directory_path() / "pomsi-effects-scene.png";
  ASSERT_TRUE(h.screenshot_png(out.string()));
  // Rules out an empty or trivial file; the picture itself is not compared.
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

}  // namespace
