// A static interstitial drawn by the offscreen GL renderer: a full-view
// picture, a blurred band, the action button, the rating widget and a close
// control, from a small template and pictures the test writes.
#include <filesystem>

#include "view_fixture.hpp"

namespace view_test {
namespace {

// The flag is set in the constructor because GoogleTest runs that before SetUp, so any setup the
// base does there already sees it.
class ViewPicture : public ViewCase {
 protected:
  ViewPicture() { gl = true; }
};

// An empty pixel counts as no match and is never dereferenced. Each channel must differ by less
// than tol, about 30 steps of 255 by default; alpha is not compared.
bool near(const std::optional<pd::Color>& c, pd::Color want, float tol = 0.12f) {
  return c && std::fabs(c->r - want.r) < tol && std::fabs(c->g - want.g) < tol && std::fabs(c->b - want.b) < tol;
}

TEST_F(ViewPicture, AStaticInterstitial) {
  picture("band.png", 16, 16, {255, 255, 255, 255});
  // On a view 480 wide the second block spans 300 to 480, so its centre is at 390, or 150 right of
  // the view's centre. White at 0.85 over the blue picture gives about (0.87, 0.90, 0.97), within
  // tolerance of the colour expected below.
  const Json layout = {
      {"type", "landscape"},
      {"blocks", {{{"w", 300}}, Json::object()}},
      {"items",
       {{"back", {{"asset", "back"}, {"z", 1}}},
        {"band", {{"type", "rect"}, {"w", 160}, {"h", 320}, {"color", {1, 1, 1, 0.85}}, {"position", "relative"},
                  {"block", 2}, {"block_align", true}, {"z", 2}}},
        {"button", {{"asset", "button"}, {"w", 120}, {"h", 40}, {"position", "relative"}, {"block", 2},
                    {"block_align", true}, {"align_y", 0.8}, {"touch_id", "action"}, {"z", 3}, {"animate", 1}}},
        {"rating", {{"type", "rating"}, {"position", "relative"}, {"block", 2}, {"align_y", 0.55}, {"z", 3}}},
        {"close", {{"type", "rect"}, {"w", 24}, {"h", 24}, {"color", {0.1, 0.1, 0.1}}, {"position", "relative"},
                   {"right", true}, {"top", true}, {"offset_x", -8}, {"offset_y", 8}, {"touch_id", "close"},
                   {"z", 4}}}}}};
  const auto& m = pd::stage().metrics();
  auto v = build(layout, m.contentWidth, m.contentHeight);
  ASSERT_NE(v, nullptr);
  h->advance(100);
  const std::string file = testing::TempDir() + "xp_static_interstitial.png";
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 2000u);

  // Takes points measured from the view's centre, with y growing downwards, and converts them
  // because the pixel is read in content coordinates.
  auto at = [&](float lx, float ly) {
    const auto p = v->local_to_content(lx, ly);
    return h->pixel(p.x, p.y);
  };
  EXPECT_TRUE(near(at(-200, 0), {40 / 255.f, 90 / 255.f, 200 / 255.f})) << "the background picture";
  // The band is centred in the second block, which starts 300 points in.
  EXPECT_TRUE(near(at(300 - 240 + 90, -100), {0.9f, 0.92f, 0.97f})) << "the light band";
  const auto button = item("button")->content_bounds();
  EXPECT_TRUE(near(h->pixel((button.xMin + button.xMax) / 2, (button.yMin + button.yMax) / 2),
                   {250 / 255.f, 180 / 255.f, 20 / 255.f}))
      << "the action button";
  const auto star = h->find("xp_star_1")->content_bounds();
  auto gold = h->pixel((star.xMin + star.xMax) / 2, (star.yMin + star.yMax) / 2);
  ASSERT_TRUE(gold);
  EXPECT_GT(gold->r, 0.8f) << "a full star is gold";
  EXPECT_LT(gold->b, 0.5f);
  // The control is 24 wide and set 8 in from both edges, so 20 in from the corner is its middle.
  EXPECT_TRUE(near(at(240 - 20, -160 + 20), {0.1f, 0.1f, 0.1f})) << "the close control in the corner";
  EXPECT_EQ(h->find("xp_view_close"), nullptr);
}

}  // namespace
}  // namespace view_test
