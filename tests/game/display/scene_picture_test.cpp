// A scene built only from a definition table, drawn by the offscreen GL
// renderer: layers, a tinted and a mirrored image, a shadow and a popup text.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/osd.hpp"
#include "game/display/utils_screen.hpp"
#include "platform/log/log.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

using namespace platform::display;

// A missing pixel counts as no match. Each channel is compared alone and alpha is ignored: with
// the default tolerance, 0.85 passes for 0.9 but 0.75 does not.
bool near(const std::optional<Color>& c, Color want, float tol = 0.1f) {
  return c && std::fabs(c->r - want.r) < tol && std::fabs(c->g - want.g) < tol && std::fabs(c->b - want.b) < tol;
}

TEST(ScenePicture, DefinitionTableScene) {
  test_support::Harness h(true);
  display_host::reset();
  osd::destroy();
  auto dir = test_wav::fresh_dir("picture");
  std::filesystem::create_directories(dir / "images");
  // Left half blue, right half white: mirroring and tinting both show.
  std::vector<std::uint8_t> px;
  // RGBA bytes row by row: columns 0 to 7 are 0, 0, 255 and columns 8 to 15 are 255, 255, 255, all
  // opaque.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool left = x < 8;
      px.insert(px.end(), {static_cast<std::uint8_t>(left ? 0 : 255), static_cast<std::uint8_t>(left ? 0 : 255), 255, 255});
    }
  ASSERT_TRUE(save_png((dir / "images/half.png").string(), 16, 16, px));
  // The table names its image by a relative path, so both the display and the file layer are
  // pointed at the fresh folder before it is loaded.
  set_base_dir(BaseDir::Resource, dir.string());
  platform::fs::set_root(platform::fs::Folder::Resource, dir);

  auto room = lib_object::new_object();
  room->load_def(nlohmann::json::parse(R"([
    {"layer": "back"}, {"layer": "front"},
    {"idx": "red", "layer": "front", "image": "images/half.png", "width": 60, "height": 60, "x": 100, "y": 100,
     "tint": [255, 0, 0]},
    {"idx": "mirror", "layer": "front", "image": "images/half.png", "width": 60, "height": 60, "x": 220, "y": 100,
     "scale_x": -1},
    {"idx": "plain", "layer": "front", "image": "images/half.png", "width": 60, "height": 60, "x": 340, "y": 100},
    {"idx": "shadowed", "layer": "front", "image": "images/half.png", "width": 60, "height": 60, "x": 100, "y": 230},
    {"idx": "floor", "layer": "back", "shape": "rect", "shape_params": [0, 0, 480, 320], "anchor_x": 0,
     "anchor_y": 0, "unit_tint": [0.9, 0.9, 0.6]}
  ])"));
  // The table has seven entries, but the two that declare layers are not items. The floor comes
  // last in the table and must still lie below the rest, because its layer is declared first.
  ASSERT_EQ(room->items->size(), 5u);
  auto shadow = room->add_shadow_shader("shadowed", "items");
  ASSERT_TRUE(shadow);
  osd::Params pop;
  pop.text = "+ 5";
  pop.size = 28;
  pop.x = 330;
  pop.y = 250;
  pop.color = {1, 1, 0};
  pop.fadeout_delay = 5000;
  pop.distance = 10;
  osd::show(pop);
  // Long enough for the popup to reach full size. The 5000 ms delay keeps it from fading and the
  // distance of 10 keeps it inside the area scanned below.
  h.advance(400);
  ASSERT_EQ(osd::items().size(), 1u);

  EXPECT_TRUE(near(h.pixel(20, 300), {0.9f, 0.9f, 0.6f})) << "the back layer lies below";
  // The picture is 60 wide around x 100 and so covers 70 to 130: 115 falls in its white half and
  // 85 in its blue half. The tint multiplies, so blue times red leaves black.
  EXPECT_TRUE(near(h.pixel(115, 100), {1, 0, 0})) << "tinted white is red";
  EXPECT_TRUE(near(h.pixel(85, 100), {0, 0, 1 * 0}, 0.15f)) << "tinted blue is dark";
  EXPECT_TRUE(near(h.pixel(205, 100), {1, 1, 1})) << "mirrored: white on the left";
  EXPECT_TRUE(near(h.pixel(235, 100), {0, 0, 1})) << "mirrored: blue on the right";
  EXPECT_TRUE(near(h.pixel(325, 100), {0, 0, 1})) << "unmirrored: blue on the left";
  EXPECT_TRUE(near(h.pixel(115, 230), {1, 1, 1})) << "the shadowed image is drawn through its snapshot";
  int yellow = 0;
  // Scans 40 by 60 points and counts matches, since the exact place of a glyph's pixels depends on
  // the font.
  for (float y = 225; y < 265; y += 1)
    for (float x = 300; x < 360; x += 1)
      if (near(h.pixel(x, y), {1, 1, 0}, 0.2f)) ++yellow;
  EXPECT_GT(yellow, 20) << "the popup text shows";

  auto out = std::filesystem::temp_directory_path() / "pomsi-display-scene.png";
  ASSERT_TRUE(h.screenshot_png(out.string()));
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  // These tests have no fixture to clean up after them, and the popup is still waiting for its
  // fade.
  osd::destroy();
}

TEST(ScenePicture, ScreenshotStripSavesNumberedPictures) {
  test_support::Harness h(true);
  display_host::reset();
  auto docs = test_wav::fresh_dir("shots");
  platform::fs::set_root(platform::fs::Folder::Documents, docs);
  auto strip = utils::screenshotButton();
  EXPECT_NEAR(strip->alpha, 0.01, 1e-6);
  h.frames(1);
  // Two taps at the same place must give two files. The folder was emptied beforehand, so both
  // come from these taps.
  h.tap_at(100, 10);
  h.tap_at(100, 10);
  EXPECT_TRUE(std::filesystem::exists(docs / "shots_android_1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(docs / "shots_android_2.jpg"));
  EXPECT_TRUE(platform::log::contains("taking screenshot: shots_android_2.jpg"));
}

}  // namespace
