#include "game/shaders/preload_shaders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"
#include "tests/support/harness.hpp"

namespace pd = platform::display;

namespace {

constexpr float kCx = 240, kCy = 160;

// An image of w x h points at the screen centre from generated pixels.
std::shared_ptr<pd::Image> image(int w, int h, const std::function<void(int, int, std::uint8_t*)>& paint) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, &px[(static_cast<std::size_t>(y) * w + x) * 4]);
  auto img = std::make_shared<pd::Image>(pd::make_texture(w, h, std::move(px)), float(w), float(h));
  img->x = kCx;
  img->y = kCy;
  pd::stage().root().insert(img);
  return img;
}

class Shaders : public ::testing::Test {
 protected:
  test_support::Harness h{true};
  void SetUp() override { preload_shaders::load(); }

  // Colour at the image's texture point (u, v) after one more frame.
  pd::Color at(const pd::Image& img, float u, float v) {
    h.frames(1);
    auto c = h.pixel(img.x - img.width() / 2 + u * img.width(), img.y - img.height() / 2 + v * img.height());
    EXPECT_TRUE(c.has_value());
    return c.value_or(pd::Color{-1, -1, -1, -1});
  }
};

void expect_rgb(const pd::Color& c, float r, float g, float b, float tol = 0.025f) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
}

TEST_F(Shaders, LoadingDefinesTheElevenEffectsOnce) {
  for (const char* name : {"flag_shader", "water_shader", "flag_shader_h", "gradient_fill", "gradient_fill_center",
                           "grayscale", "water_blur", "level", "bubble", "outline", "logo_text_fill"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::render::has_effect(std::string("filter.custom.") + name));
  }
  platform::log::clear();
  preload_shaders::load();
  EXPECT_FALSE(platform::log::contains("already defined"));
  // Every kernel compiles: a node with each effect draws without complaint.
  auto img = image(32, 32, [](int, int, std::uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 255; });
  for (const char* name : {"flag_shader", "water_shader", "flag_shader_h", "gradient_fill", "gradient_fill_center",
                           "grayscale", "water_blur", "level", "bubble", "outline", "logo_text_fill"}) {
    img->set_effect(std::string("filter.custom.") + name);
    h.frames(1);
  }
  EXPECT_FALSE(platform::log::contains("does not compile"));
  EXPECT_FALSE(platform::log::contains("does not link"));
}

// The texture holds its own coordinates (red = u, green = v), so the colour
// drawn at a point tells where the wave sampled.
TEST_F(Shaders, FlagShaderHSamplesWhereItsFormulaSays) {
  auto img = image(200, 200, [](int x, int y, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(std::lround(x * 255.0 / 199));
    p[1] = static_cast<std::uint8_t>(std::lround(y * 255.0 / 199));
    p[2] = 0;
    p[3] = 255;
  });
  img->set_effect("filter.custom.flag_shader_h");
  const float amount = 0.2f, intensity = 3, speed = 2, offset = 0.5f;
  img->set_effect_input("amount", {amount, 0, 0, 0});
  img->set_effect_input("intensity", {intensity, 0, 0, 0});
  img->set_effect_input("speed", {speed, 0, 0, 0});
  img->set_effect_input("offset", {offset, 0, 0, 0});
  for (auto [u, v] : {std::pair{0.5f, 0.5f}, {0.3f, 0.2f}, {0.6f, 0.8f}, {0.45f, 0.05f}}) {
    SCOPED_TRACE(testing::Message() << u << "," << v);
    pd::Color c = at(*img, u, v);
    float t = static_cast<float>(h.loop().now_ms() / 1000.0);
    float u2 = u + 0.75f * amount * std::sin(intensity * v + (t + offset) * speed);
    float v2 = v + 0.1f * amount * std::cos(intensity * u2 + (t + offset) * speed);
    expect_rgb(c, u2, v2, 0);
  }
  // Amount 0 leaves the picture alone; the node's colour scales it.
  img->set_effect_input("amount", {0, 0, 0, 0});
  img->tint = {0.5f, 1, 1, 1};
  expect_rgb(at(*img, 0.7f, 0.3f), 0.35f, 0.3f, 0);
}

TEST_F(Shaders, GradientFillBlendsItsColoursAlongTheTurnedAxis) {
  auto img = image(100, 100, [](int, int, std::uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 255; });
  img->set_effect("filter.custom.gradient_fill");
  img->set_effect_input("color1", {1, 0, 0, 1});
  img->set_effect_input("color2", {0, 0, 1, 1});
  struct Row {
    float rotation, u, v, y;  // y: the gradient position the formula gives
  };
  for (Row r : {Row{0, 0.5f, 0.1f, 0.1f}, Row{0, 0.5f, 0.5f, 0.5f}, Row{0, 0.2f, 0.9f, 0.9f},
                Row{90, 0.8f, 0.5f, 0.8f}, Row{90, 0.1f, 0.9f, 0.1f}, Row{180, 0.5f, 0.2f, 0.8f}}) {
    SCOPED_TRACE(testing::Message() << "rotation " << r.rotation << " at " << r.u << "," << r.v);
    img->set_effect_input("rotation", {r.rotation, 0, 0, 0});
    expect_rgb(at(*img, r.u, r.v), r.y, 0, 1 - r.y, 0.03f);
  }
  // A textured picture is multiplied, not replaced.
  img->set_effect_input("rotation", {0, 0, 0, 0});
  img->set_effect_input("color1", {1, 1, 1, 1});
  img->set_effect_input("color2", {1, 1, 1, 1});
  img->tint = {0.2f, 0.6f, 1, 1};
  expect_rgb(at(*img, 0.5f, 0.5f), 0.2f, 0.6f, 1);
}

class Outline : public Shaders {
 protected:
  std::shared_ptr<pd::Image> img;
  // Grey behind everything, so that the black shadow shows.
  void SetUp() override {
    Shaders::SetUp();
    auto bg = pd::new_rect(&pd::stage().root(), kCx, kCy, 480, 320);
    bg->fill = pd::Paint::solid({0.5f, 0.5f, 0.5f, 1});
  }
  // A 100 x 100 picture: red where `solid`, clear elsewhere.
  void make(const std::function<bool(int, int)>& solid) {
    img = image(100, 100, [&](int x, int y, std::uint8_t* p) {
      bool s = solid(x, y);
      p[0] = s ? 255 : 0;
      p[1] = p[2] = 0;
      p[3] = s ? 255 : 0;
    });
    img->set_effect("filter.custom.outline");
    img->set_effect_input("size", {100, 100, 0, 0});
  }
  // Colour at the picture's point (x, y) in points.
  pd::Color pt(float x, float y) { return at(*img, (x + 0.5f) / 100, (y + 0.5f) / 100); }
};

TEST_F(Outline, WhiteRimBlackShadowBelowAndThePictureOnTop) {
  make([](int x, int y) { return x >= 30 && x < 70 && y >= 30 && y < 70; });
  img->set_effect_input("outline", {4, 0, 0, 0});
  img->set_effect_input("shadow", {3, 2, 0, 0});  // 5 points down in all
  img->set_effect_input("params", {1, 0, 0, 0});
  struct Row {
    const char* what;
    float x, y, grey_or_red;  // expected: red picture, white rim, 0.375 shadow, 0.5 background
    bool red;
  };
  for (Row r : {Row{"picture", 50, 50, 1, true}, Row{"rim left", 27, 50, 1, false}, Row{"rim above", 50, 27, 1, false},
                Row{"rim below", 50, 72, 1, false}, Row{"shadow below the rim", 50, 77, 0.375f, false},
                Row{"nothing above the rim", 50, 23, 0.5f, false}, Row{"nothing far left", 10, 50, 0.5f, false},
                Row{"shadow past the bottom right rim", 72, 76, 0.375f, false}}) {
    SCOPED_TRACE(r.what);
    pd::Color c = pt(r.x, r.y);
    if (r.red)
      expect_rgb(c, 1, 0, 0);
    else
      expect_rgb(c, r.grey_or_red, r.grey_or_red, r.grey_or_red);
  }
  // Width 0: no rim, the shadow of the bare shape only.
  img->set_effect_input("outline", {0, 0, 0, 0});
  expect_rgb(pt(27, 50), 0.5f, 0.5f, 0.5f);
  expect_rgb(pt(50, 72), 0.375f, 0.375f, 0.375f);
  // The node's colour tints the whole result.
  img->tint = {1, 1, 1, 0.5f};
  img->set_effect_input("outline", {4, 0, 0, 0});
  expect_rgb(pt(27, 50), 0.75f, 0.75f, 0.75f);
}

TEST_F(Outline, HolesStayClearOnlyWhenAsked) {
  // A square ring: opaque 20..80 with a clear hole 40..60.
  make([](int x, int y) {
    bool outer = x >= 20 && x < 80 && y >= 20 && y < 80;
    bool hole = x >= 40 && x < 60 && y >= 40 && y < 60;
    return outer && !hole;
  });
  img->set_effect_input("outline", {4, 0, 0, 0});
  img->set_effect_input("shadow", {0, 0, 0, 0});
  img->set_effect_input("params", {1, 0, 0, 0});
  expect_rgb(pt(50, 42), 1, 1, 1);  // the rim runs round the hole's edge too
  img->set_effect_input("params", {0, 0, 0, 0});
  expect_rgb(pt(50, 42), 0.5f, 0.5f, 0.5f);  // walled in on four sides: clear
  expect_rgb(pt(17, 50), 1, 1, 1);           // outside the ring the rim stays
}

}  // namespace
