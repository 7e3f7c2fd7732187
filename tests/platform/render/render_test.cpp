#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/anim/anim.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/display/texture_pixels.hpp"
#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"

using namespace platform;
using display::Color;

namespace {
bool near(const std::optional<Color>& c, Color want, float tol = 0.06f) {
  return c && std::abs(c->r - want.r) < tol && std::abs(c->g - want.g) < tol && std::abs(c->b - want.b) < tol;
}
}  // namespace

class RenderTest : public ::testing::Test {
 protected:
  test_support::Harness h{true};
  void SetUp() override {
    if (std::string(h.loop().renderer().name()) != "gl") GTEST_SKIP() << "no offscreen GL on this machine";
  }
};

TEST_F(RenderTest, DrawsShapesWhereTheyAre) {
  auto bg = display::new_rect(nullptr, 240, 160, 480, 320);
  bg->fill = display::Paint::solid({0, 0, 1, 1});
  auto r = display::new_rect(nullptr, 100, 100, 40, 40);
  r->fill = display::Paint::solid({1, 0, 0, 1});
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(100, 100), {1, 0, 0, 1}));
  EXPECT_TRUE(near(h.pixel(130, 100), {0, 0, 1, 1}));
  r->alpha = 0.5f;
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(100, 100), {0.5f, 0, 0.5f, 1}));
}

TEST_F(RenderTest, MaskHidesWhereTheMaskIsBlack) {
  auto r = display::new_rect(nullptr, 100, 100, 40, 40);
  r->fill = display::Paint::solid({1, 1, 1, 1});
  // Left half white, right half black.
  std::vector<std::uint8_t> px(8 * 8 * 4, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) px[(y * 8 + x) * 4] = px[(y * 8 + x) * 4 + 1] = px[(y * 8 + x) * 4 + 2] = 0;
  r->set_mask(display::make_texture(8, 8, px));
  r->mask_props()->xScale = r->mask_props()->yScale = 5;  // 40 points
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(90, 100), {1, 1, 1, 1}));
  EXPECT_TRUE(near(h.pixel(110, 100), {0, 0, 0, 1}));
  r->mask_props()->x = 20;  // the white half moves right
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(110, 100), {1, 1, 1, 1}));
}

// A grey mask lets half of the picture through: it blends half-way into what
// lies behind, neither darker nor lighter (a faded list edge over its panel).
TEST_F(RenderTest, AGreyMaskBlendsHalfWayIntoWhatIsBehind) {
  auto bg = display::new_rect(nullptr, 240, 160, 480, 320);
  bg->fill = display::Paint::solid({0, 0, 1, 1});
  auto r = display::new_rect(nullptr, 100, 100, 40, 40);
  r->fill = display::Paint::solid({1, 1, 1, 1});
  std::vector<std::uint8_t> px(8 * 8 * 4, 128);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  r->set_mask(display::make_texture(8, 8, px));
  r->mask_props()->xScale = r->mask_props()->yScale = 5;
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(100, 100), {0.5f, 0.5f, 1, 1})) << h.pixel(100, 100)->r;
}

TEST_F(RenderTest, SnapshotDrawsItsGroupAndReRendersOnlyWhenAsked) {
  auto snap = display::new_snapshot(nullptr, 40, 40);
  snap->x = 200;
  snap->y = 100;
  auto dot = display::new_rect(snap->group.get(), 0, 0, 20, 20);
  dot->fill = display::Paint::solid({0, 1, 0, 1});
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(200, 100), {0, 1, 0, 1}));
  dot->fill = display::Paint::solid({1, 0, 0, 1});
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(200, 100), {0, 1, 0, 1}));  // still the old pixels
  snap->invalidate();
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(200, 100), {1, 0, 0, 1}));
  // Canvas marks add to the existing pixels.
  auto mark = display::new_rect(snap->canvas.get(), -15, -15, 6, 6);
  mark->fill = display::Paint::solid({0, 0, 1, 1});
  snap->invalidate_canvas();
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(185, 85), {0, 0, 1, 1}));
  EXPECT_TRUE(near(h.pixel(200, 100), {1, 0, 0, 1}));
  EXPECT_EQ(snap->canvas->num_children(), 0u);
}

TEST_F(RenderTest, ContainerClipsItsChildren) {
  auto box = display::new_container(nullptr, 20, 20);
  box->x = 300;
  box->y = 200;
  auto wide = display::new_rect(box.get(), 0, 0, 100, 10);
  wide->fill = display::Paint::solid({1, 1, 0, 1});
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(305, 200), {1, 1, 0, 1}));
  EXPECT_TRUE(near(h.pixel(330, 200), {0, 0, 0, 1}));
}

TEST_F(RenderTest, CustomEffectChangesPixelsAndUnknownEffectFallsBack) {
  render::define_effect({"filter.custom.test_tint", "vec4 kernel(vec2 uv) { return vec4(amount.x, 0.0, 1.0, 1.0); }",
                         {"amount"}, {{"amount", {0.25f, 0, 0, 0}}}});
  auto r = display::new_rect(nullptr, 100, 100, 40, 40);
  r->set_effect("filter.custom.test_tint");
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(100, 100), {0.25f, 0, 1, 1}));
  r->set_number("effect.amount", 1.0);
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(100, 100), {1, 0, 1, 1}));
  r->set_effect("filter.custom.nothing_like_it");
  log::clear();
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(100, 100), {1, 1, 1, 1}));
  EXPECT_TRUE(log::contains("unknown effect 'filter.custom.nothing_like_it'"));
  render::define_effect({"filter.custom.broken", "vec4 kernel(vec2 uv) { return oops; }", {}, {}});
  r->set_effect("filter.custom.broken");
  h.frames(1);
  EXPECT_TRUE(log::contains("does not compile"));
  EXPECT_TRUE(near(h.pixel(100, 100), {1, 1, 1, 1}));
}

TEST_F(RenderTest, EveryShaderVariantKeepsItsPartsTogether) {
  // One frame draws a textured picture, a plain colour, and the same effect
  // on a masked and an unmasked picture: each batch picks its own variant,
  // and an effect's variants keep its kernel and inputs.
  render::define_effect({"filter.custom.test_swap", "vec4 kernel(vec2 uv) { return sample_tex(uv).bgra * amount; }",
                         {"amount"}, {{"amount", {1, 1, 1, 1}}}});
  std::vector<std::uint8_t> red(8 * 8 * 4, 0);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  auto tex = display::make_texture(8, 8, red);
  std::vector<std::uint8_t> half(8 * 8 * 4, 255);  // left white, right black
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) half[(y * 8 + x) * 4] = half[(y * 8 + x) * 4 + 1] = half[(y * 8 + x) * 4 + 2] = 0;
  auto plain = std::make_shared<display::Image>(tex, 40, 40);
  plain->x = 60, plain->y = 100;
  display::adopt(nullptr, plain);
  auto colour = display::new_rect(nullptr, 140, 100, 40, 40);
  colour->fill = display::Paint::solid({0, 1, 0, 1});
  auto swapped = std::make_shared<display::Image>(tex, 40, 40);
  swapped->x = 220, swapped->y = 100;
  display::adopt(nullptr, swapped);
  swapped->set_effect("filter.custom.test_swap");
  auto masked = std::make_shared<display::Image>(tex, 40, 40);
  masked->x = 300, masked->y = 100;
  display::adopt(nullptr, masked);
  masked->set_effect("filter.custom.test_swap");
  masked->set_effect_input("amount", {0.5f, 0.5f, 0.5f, 1});
  masked->set_mask(display::make_texture(8, 8, half));
  masked->mask_props()->xScale = masked->mask_props()->yScale = 5;
  h.frames(1);
  EXPECT_TRUE(near(h.pixel(60, 100), {1, 0, 0, 1}));
  EXPECT_TRUE(near(h.pixel(140, 100), {0, 1, 0, 1}));
  EXPECT_TRUE(near(h.pixel(220, 100), {0, 0, 1, 1}));     // red read as blue
  EXPECT_TRUE(near(h.pixel(290, 100), {0, 0, 0.5f, 1}));  // its own input, where the mask shows
  EXPECT_TRUE(near(h.pixel(310, 100), {0, 0, 0, 1}));     // hidden by the mask
}

TEST_F(RenderTest, MultiplyAndScreenWeighColourByAlpha) {
  // Over mid grey, pictures whose pixels are white or black at several
  // alphas (and a half-faded node): a see-through pixel leaves the grey as it
  // was, whatever colour it carries, and a partly see-through one blends only
  // by its alpha.
  struct Case {
    display::BlendMode blend;
    std::uint8_t rgb, a;
    float node_alpha;
    float want;
  };
  const Case cases[] = {
      {display::BlendMode::Multiply, 255, 0, 1, 0.5f},     // see-through white
      {display::BlendMode::Multiply, 255, 128, 1, 0.5f},   // half see-through white
      {display::BlendMode::Multiply, 0, 0, 1, 0.5f},       // see-through black
      {display::BlendMode::Multiply, 0, 128, 1, 0.25f},    // half see-through black
      {display::BlendMode::Multiply, 0, 255, 0.5f, 0.25f}, // black on a half-faded node
      {display::BlendMode::Multiply, 0, 255, 1, 0},        // opaque black
      {display::BlendMode::Screen, 255, 0, 1, 0.5f},
      {display::BlendMode::Screen, 255, 128, 1, 0.75f},
      {display::BlendMode::Screen, 255, 255, 0.5f, 0.75f},
      {display::BlendMode::Screen, 255, 255, 1, 1},
  };
  auto bg = display::new_rect(nullptr, 240, 160, 480, 320);
  bg->fill = display::Paint::solid({0.5f, 0.5f, 0.5f, 1});
  std::vector<std::shared_ptr<display::Image>> pictures;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::vector<std::uint8_t> px(4 * 4 * 4, c.rgb);
    for (std::size_t k = 3; k < px.size(); k += 4) px[k] = c.a;
    auto img = std::make_shared<display::Image>(display::make_texture(4, 4, px), 30, 30);
    img->x = 30 + 40 * static_cast<float>(i % 10);
    img->y = 100;
    img->alpha = c.node_alpha;
    img->blend = c.blend;
    display::adopt(nullptr, img);
    pictures.push_back(img);
  }
  h.frames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto got = h.pixel(pictures[i]->x, pictures[i]->y);
    EXPECT_TRUE(near(got, {c.want, c.want, c.want, 1}, 0.03f))
        << display::blend_name(c.blend) << " rgb " << int(c.rgb) << " alpha " << int(c.a) << " node alpha "
        << c.node_alpha << ": got " << (got ? got->r : -1.0f) << ", want " << c.want;
  }
}

TEST_F(RenderTest, CaptureWritesAPngOfTheNodeAloneTopRowFirst) {
  auto g = display::new_group();
  g->name = "badge";
  auto top = display::new_rect(g.get(), 50, 45, 20, 10);
  top->fill = display::Paint::solid({1, 0, 0, 1});
  auto bottom = display::new_rect(g.get(), 50, 55, 20, 10);
  bottom->fill = display::Paint::solid({0, 0, 1, 1});
  std::vector<std::uint8_t> px;
  int w = 0, hh = 0;
  ASSERT_TRUE(h.loop().renderer().capture(*g, px, w, hh));
  ASSERT_EQ(w, 20);
  ASSERT_EQ(hh, 20);
  EXPECT_GT(px[(2 * w + 10) * 4 + 0], 200);  // red on top
  EXPECT_GT(px[(17 * w + 10) * 4 + 2], 200);  // blue below
  // Its own name: the same test may run in another process at the same time.
  auto path = (std::filesystem::temp_directory_path() /
               ("pomsi_capture_test_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(h.capture_png("badge", path));
  EXPECT_GT(std::filesystem::file_size(path), 50u);
  std::filesystem::remove(path);
}

TEST_F(RenderTest, TransitionOnARemovedNodeEndsQuietly) {
  auto r = display::new_rect(nullptr, 10, 10, 10, 10);
  std::weak_ptr<display::Node> weak = r;
  bool completed = false;
  anim::transitions().to(weak, {.time = 100, .props = {{"x", 200}},
                                .on_complete = [&](const auto&) { completed = true; }});
  h.frames(2);
  r->remove_self();
  r.reset();
  h.advance(200);
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(completed);
}

// Once uploaded, a picture read from a file lets its CPU copy go (the driver
// holds one) and reads it again when asked; a mask, which hit tests read,
// and a generated texture keep theirs. The memory figures stay those of the
// picture as uploaded.
TEST_F(RenderTest, APictureLetsItsPixelsGoOnceUploadedUnlessAReaderKeepsThem) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pomsi_pixels_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::uint8_t> px(8 * 8 * 4, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) px[(y * 8 + x) * 4] = px[(y * 8 + x) * 4 + 1] = px[(y * 8 + x) * 4 + 2] = 0;
  ASSERT_TRUE(display::save_png((dir / "picture.png").string(), 8, 8, px));
  ASSERT_TRUE(display::save_png((dir / "mask.png").string(), 8, 8, px));
  display::set_base_dir(display::BaseDir::Temporary, dir.string());
  const auto picture = display::load_texture("picture.png", display::BaseDir::Temporary);
  const auto mask = display::load_texture("mask.png", display::BaseDir::Temporary);
  const auto made = display::make_texture(8, 8, px);
  auto shown = std::make_shared<display::Image>(picture, 40, 40);
  shown->x = 100;
  shown->y = 100;
  display::stage().root().insert(shown);
  auto made_shown = std::make_shared<display::Image>(made, 40, 40);
  made_shown->x = 300;
  made_shown->y = 100;
  display::stage().root().insert(made_shown);
  auto masked = display::new_rect(nullptr, 200, 100, 40, 40);
  masked->fill = display::Paint::solid({1, 1, 1, 1});
  masked->set_mask(mask);
  masked->mask_props()->xScale = masked->mask_props()->yScale = 5;
  const std::size_t bytes = display::texture_memory_bytes();
  h.frames(1);
  ASSERT_TRUE(near(h.pixel(90, 100), {1, 1, 1, 1}));  // read: drawn and uploaded
  EXPECT_TRUE(near(h.pixel(110, 100), {0, 0, 0, 1}));
  EXPECT_TRUE(picture->pixels.empty());
  EXPECT_EQ(mask->pixels, px);
  EXPECT_EQ(made->pixels, px);
  EXPECT_EQ(display::texture_memory_bytes(), bytes);
  // The mask still decides where the rect is hit: its black half is not.
  EXPECT_TRUE(masked->mask_shows(190, 100));
  EXPECT_FALSE(masked->mask_shows(210, 100));
  // A reader that comes after the upload gets them back, and keeps them.
  shown->set_mask(picture);
  EXPECT_EQ(picture->pixels, px);
  h.frames(1);
  ASSERT_TRUE(h.pixel(90, 100));
  EXPECT_EQ(picture->pixels, px);
  shown->remove_self();
  made_shown->remove_self();
  masked->remove_self();
  fs::remove_all(dir);
}
