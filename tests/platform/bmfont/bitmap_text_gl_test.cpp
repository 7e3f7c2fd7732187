// Bitmap texts on the offscreen GL renderer, checked at pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/renderer.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

using namespace platform;
using display::Color;

namespace {

bool near(const std::optional<Color>& c, Color want, float tol = 0.08f) {
  return c && std::abs(c->r - want.r) < tol && std::abs(c->g - want.g) < tol && std::abs(c->b - want.b) < tol;
}

std::string show(const std::optional<Color>& c) {
  if (!c) return "none";
  return std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b);
}

const char* kSquare = "\xE2\x96\xA0";  // U+25A0, a filled square in every font here
const Color kBackground{0.2f, 0.4f, 0.8f, 1};

class BitmapTextGlTest : public ::testing::Test {
 protected:
  test_support::TempHome home{"bmfont-gl"};
  test_support::Harness h{true};
  void SetUp() override {
    if (std::string(h.loop().renderer().name()) != "gl") GTEST_SKIP() << "no offscreen GL on this machine";
    auto bg = display::new_rect(nullptr, 240, 160, 480, 320);
    bg->fill = display::Paint::solid(kBackground);
  }
  // Content point of the centre of character i's image, offset by (fx, fy)
  // times its size.
  display::Vec2 at(const bmfont::BitmapText& t, std::size_t i, float fx = 0.5f, float fy = 0.5f) {
    auto img = t.char_image(i);
    EXPECT_TRUE(img);
    if (!img) return {};
    auto b = t.content_bounds();
    return {b.xMin + img->x + img->width() * fx, b.yMin + img->y + img->height() * fy};
  }
};

}  // namespace

TEST_F(BitmapTextGlTest, TintGreyscaleOutlineAndCjkShowAtTheirPixels) {
  auto tinted = bmfont::new_bitmap_text(nullptr, std::string(kSquare) + "A", 80, 50, "SourceSans", 48);
  tinted->tint = {1, 0, 0, 1};
  auto grey = bmfont::new_bitmap_text(nullptr, std::string(kSquare) + "A", 80, 130, "SourceSans", 48);
  grey->tint = {1, 0, 0, 1};
  grey->greyscale = true;
  auto outlined = bmfont::new_bitmap_text(nullptr, kSquare, 250, 90, "SourceHanSans_outline", 96);
  outlined->tint = {1, 1, 0, 1};
  auto cjk = bmfont::new_bitmap_text(nullptr, "\xE4\xB8\xAD", 400, 90, "chinese_48", 96);  // U+4E2D
  cjk->tint = {0, 1, 0, 1};
  h.frames(1);

  auto p = at(*tinted, 0);
  EXPECT_TRUE(near(h.pixel(p.x, p.y), {1, 0, 0, 1})) << show(h.pixel(p.x, p.y));
  p = at(*grey, 0);
  EXPECT_TRUE(near(h.pixel(p.x, p.y), {0.299f, 0.299f, 0.299f, 1})) << show(h.pixel(p.x, p.y));

  // The outline's ring lies inside the image's edge, the fill inside that.
  p = at(*outlined, 0);
  EXPECT_TRUE(near(h.pixel(p.x, p.y), {1, 1, 0, 1})) << show(h.pixel(p.x, p.y));
  auto img = outlined->char_image(0);
  auto b = outlined->content_bounds();
  float ring_x = b.xMin + img->x + 3.5f;  // 3 native pixels of outline, 6 points at size 96
  EXPECT_TRUE(near(h.pixel(ring_x, p.y), {0, 0, 0, 1})) << show(h.pixel(ring_x, p.y));

  if (!bmfont::get_font("chinese_48")->provides(0x4E2D)) GTEST_SKIP() << "no CJK font installed";
  EXPECT_FALSE(cjk->chars()[0].glyph.missing);
  // The middle stroke of the character runs through its centre.
  p = at(*cjk, 0);
  EXPECT_TRUE(near(h.pixel(p.x, p.y), {0, 1, 0, 1})) << show(h.pixel(p.x, p.y));
  // Around every text the background stays.
  for (auto* t : {tinted.get(), grey.get(), outlined.get(), cjk.get()}) {
    auto tb = t->content_bounds();
    EXPECT_TRUE(near(h.pixel(tb.xMin - 3, tb.yMin - 3), kBackground)) << show(h.pixel(tb.xMin - 3, tb.yMin - 3));
  }
  // A corner of the CJK glyph's box is empty.
  p = at(*cjk, 0, 0.02f, 0.02f);
  EXPECT_TRUE(near(h.pixel(p.x, p.y), kBackground)) << show(h.pixel(p.x, p.y));
  if (const char* out = std::getenv("POMSI_SHOT")) h.screenshot_png(out);
}
