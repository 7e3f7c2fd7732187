#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/activities/activities.hpp"
#include "game/activities/painting_canvas.hpp"
#include "game/activities/painting_rules.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace act = activities;
namespace fs = platform::fs;
using nlohmann::json;

TEST(PaintingRules, BrushSizesFromTheSlider) {
  struct Case {
    int brush;
    double v;
    int size;
  };
  const Case cases[] = {{1, 50, 19}, {3, 50, 19}, {4, 50, 48}, {6, 50, 48}, {1, 0, 2},   {1, 100, 35},
                        {4, 0, 15},  {4, 100, 82}, {2, 1.5, 3}, {5, 0.75, 16}, {1, -5, 2}, {1, 120, 35}};
  for (const auto& c : cases) EXPECT_EQ(act::brush_size(c.brush, c.v), c.size) << c.brush << " " << c.v;
}

TEST(PaintingRules, AStampStrokeWaitsWhileItsPointsTwoToFiveStayWithinTen) {
  using P = act::Pt;
  EXPECT_TRUE(act::stamp_draws({{0, 0}})) << "its first point";
  for (std::size_t n = 2; n <= 5; ++n) {
    std::vector<P> pts(n, P{3, 4});
    pts[0] = {0, 0};
    EXPECT_FALSE(act::stamp_draws(pts)) << n << " points, 7 from the first";
  }
  EXPECT_FALSE(act::stamp_draws({{0, 0}, {5, 5}})) << "exactly 10 away";
  EXPECT_TRUE(act::stamp_draws({{0, 0}, {6, 5}})) << "11 away";
  EXPECT_TRUE(act::stamp_draws(std::vector<P>(6, P{0, 0}))) << "past its fifth point";
}

TEST(PaintingRules, StampsKeepApartAndATryWithAnInvertedRangeFails) {
  act::StampGrid grid;
  auto never = [](int a, int b) {
    ADD_FAILURE() << "drew from " << a << " to " << b;
    return a;
  };
  // An empty neighbourhood: the step point itself, rounded.
  auto at = act::place_stamp(grid, {100.4f, 50.6f}, 40, 10, never);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x, 100);
  EXPECT_EQ(at->y, 51);
  // At the grid's corner a big stamp's range turns over: every try fails.
  grid.set(3, 3, 20);
  auto ordered = [](int a, int b) {
    EXPECT_LE(a, b);
    return a;
  };
  EXPECT_FALSE(act::place_stamp(grid, {2, 2}, 82, 50, ordered));
  // Room beside a neighbour: a try far enough away is taken.
  grid.set(150, 150, 10);
  auto far = [](int a, int b) { return b; };
  auto placed = act::place_stamp(grid, {150, 150}, 20, 6, far);
  ASSERT_TRUE(placed);
  EXPECT_GE(std::hypot(placed->x - 150, placed->y - 150), 8);
  // Every try lands on the neighbour: nothing.
  auto same = [](int a, int b) { return (a + b) / 2; };
  EXPECT_FALSE(act::place_stamp(grid, {150, 150}, 20, 6, same));
}

class PaintingTest : public ::testing::Test {
 protected:
  test_support::TempHome home{"painting"};
  std::unique_ptr<test_support::Harness> h = std::make_unique<test_support::Harness>();
  lib_object::ObjectPtr owner = lib_object::new_object();
  std::unique_ptr<act::PaintingCanvas> canvas;
  int writes = 0;
  bool fail_writes = false;
  std::int64_t finger = 10;
  void SetUp() override {
    settings::set("debug", true);
    platform::display::adopt(nullptr, owner);
    make();
  }
  void TearDown() override {
    canvas.reset();
    owner->destroy();
    h.reset();
  }
  void make() {
    canvas = std::make_unique<act::PaintingCanvas>(*owner, *owner, 250, 166);
    canvas->gallery = act::open_gallery_list();
    canvas->capture = [this](const platform::display::Node&, const std::string& path) {
      if (fail_writes) return false;
      ++writes;
      return platform::display::save_png(path, 2, 2, std::vector<std::uint8_t>(16, 120));
    };
    canvas->reset_scene();
    canvas->apply_pending_clear();
  }
  void stroke(float x, float y, float dx = 40, float dy = 0) {
    ++finger;
    auto ev = [&](const char* phase, float px, float py) {
      platform::display::TouchEvent e;
      e.phase = phase;
      e.x = px;
      e.y = py;
      e.id = finger;
      canvas->touch(e);
    };
    ev("began", x, y);
    for (int i = 1; i <= 4; ++i) ev("moved", x + dx * i / 4, y + dy * i / 4);
    ev("ended", x + dx, y + dy);
    h->frames(2);
  }
  bool temp_exists(int k) { return fs::exists("gallery_tmp_snapshot" + std::to_string(k) + ".png", fs::Folder::Temporary); }
  json table() { return utils::loadTable("gallery_snapshots").value_or(json()); }
};

TEST_F(PaintingTest, SixStrokesAndFiveUndosThenUndoIsOff) {
  platform::display::TouchEvent tap;
  tap.phase = "began";
  tap.x = 250;
  tap.y = 166;
  canvas->touch(tap);
  EXPECT_TRUE(canvas->has_stroke_layer()) << "a tap leaves a dot";
  tap.phase = "ended";
  canvas->touch(tap);
  EXPECT_EQ(canvas->recent_count(), 1u);
  for (int i = 0; i < 5; ++i) stroke(150, 80 + 20.f * i);
  EXPECT_EQ(canvas->recent_count(), 5u) << "the first stroke was merged";
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(canvas->undo_enabled) << i;
    canvas->undo_last();
  }
  EXPECT_FALSE(canvas->undo_enabled);
  EXPECT_EQ(canvas->recent_count(), 0u);
  // A touch outside the square draws nothing.
  stroke(250 - 200, 166, 10, 0);
  EXPECT_EQ(canvas->recent_count(), 0u);
}

TEST_F(PaintingTest, ClearThenUndoBringsThePictureBackClearThenAStrokeDoesNot) {
  stroke(200, 150);
  canvas->clear_picture();
  EXPECT_TRUE(canvas->pending_clear);
  EXPECT_FALSE(canvas->clear_enabled);
  h->advance(150);
  EXPECT_EQ(canvas->recent_count(), 2u) << "the stroke and the blank sheet over it";
  canvas->undo_last();
  EXPECT_FALSE(canvas->pending_clear);
  EXPECT_EQ(canvas->recent_count(), 1u) << "the stroke is back";
  canvas->clear_picture();
  h->advance(150);
  stroke(220, 170);
  EXPECT_FALSE(canvas->pending_clear);
  EXPECT_EQ(canvas->recent_count(), 2u) << "a fresh sheet and the new stroke; the old picture is gone";
}

TEST_F(PaintingTest, EraserUndoWorksUntilAPlainTemporaryImageIsWritten) {
  stroke(200, 150);
  canvas->brush = 2;
  canvas->write_temp_image(false);  // the easel selects the eraser
  h->frames(2);
  stroke(200, 150);  // an eraser stroke writes its image and keeps the one before
  EXPECT_TRUE(canvas->eraser_undo);
  ASSERT_TRUE(canvas->previous);
  EXPECT_EQ(*canvas->previous, 1);
  EXPECT_EQ(*canvas->current, 2);
  canvas->undo_last();
  EXPECT_FALSE(canvas->eraser_undo) << "the picture before the eraser stroke is painted back";
  h->advance(1100);
  EXPECT_FALSE(temp_exists(1)) << "the restored image goes after a second";
  // After a plain write (3 s without a touch) the eraser undo repaints the present.
  stroke(200, 150);
  h->advance(3100);
  EXPECT_EQ(canvas->previous, canvas->current);
}

TEST_F(PaintingTest, SaveWritesTheNewFileFirstAndNothingWhenNothingChanged) {
  h->record("daily_challenge");
  EXPECT_FALSE(canvas->save()) << "nothing painted";
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(table(), json::array({0})) << "the list as the easel opened it";
  stroke(200, 150);
  ASSERT_EQ(canvas->save(), 1);
  EXPECT_TRUE(fs::exists("gallery_snapshot_1_1.png", fs::Folder::Documents));
  EXPECT_EQ(table()[0], 1);
  ASSERT_EQ(h->events("daily_challenge").size(), 1u);
  EXPECT_EQ(h->events("daily_challenge")[0].value("task", ""), "picture_painted");
  // A failed write keeps the last painting and its counter, and paints nothing for the challenge.
  stroke(200, 150);
  fail_writes = true;
  EXPECT_FALSE(canvas->save());
  EXPECT_TRUE(fs::exists("gallery_snapshot_1_1.png", fs::Folder::Documents));
  EXPECT_EQ(table()[0], 1);
  EXPECT_EQ(h->events("daily_challenge").size(), 1u);
  fail_writes = false;
  // After 1000 comes 1, and the old painting goes once the new one is there.
  utils::saveTable(json::array({1000}), "gallery_snapshots");
  platform::display::save_png(fs::path_for("gallery_snapshot_1_1000.png", fs::Folder::Documents)->string(), 2, 2,
                              std::vector<std::uint8_t>(16, 1));
  fs::remove("gallery_snapshot_1_1.png", fs::Folder::Documents);
  canvas->gallery = act::read_gallery_list();
  stroke(200, 150);
  ASSERT_EQ(canvas->save(), 1);
  EXPECT_FALSE(fs::exists("gallery_snapshot_1_1000.png", fs::Folder::Documents));
}

TEST_F(PaintingTest, BadGalleryEntriesDeleteNothingButTheirOwnTemporaryImages) {
  const auto tmp = home.path() / "tmp";
  std::filesystem::create_directories(tmp);
  std::ofstream(tmp / "gallery_tmp_snapshot4.png") << "x";
  std::ofstream(home.path() / "x") << "keep";
  std::ofstream(tmp / "notes.png") << "keep";
  json list = {"../x", "gallery_tmp_snapshot4.png", "notes.png", "../x", -5};
  act::trim_gallery_list(list);
  EXPECT_EQ(list, json::array({"../x"}));
  EXPECT_FALSE(std::filesystem::exists(tmp / "gallery_tmp_snapshot4.png"));
  EXPECT_TRUE(std::filesystem::exists(home.path() / "x"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "notes.png"));
  EXPECT_TRUE(platform::log::contains("no temporary image"));
  for (const json& entry : {json("text"), json(-5), json("../x")}) {
    utils::saveTable(json::array({entry}), "gallery_snapshots");
    fs::remove("gallery_snapshot_1_1.png", fs::Folder::Documents);
    make();
    stroke(200, 150);
    EXPECT_EQ(canvas->save(), 1) << entry;
  }
  EXPECT_TRUE(std::filesystem::exists(home.path() / "x"));
  // The object form of an older table keeps its counter.
  utils::saveTable({{"1", 7}}, "gallery_snapshots");
  EXPECT_EQ(act::read_gallery_list(), json::array({7}));
}

TEST_F(PaintingTest, AStickerPartlyOverTheCanvasIsPlaced) {
  auto sticker = platform::display::new_image(owner.get(), "images/home/art_room/drawing/sticker_1.png", 55, 55);
  sticker->x = 250 + 133 + 20;  // its left part over the canvas
  sticker->y = 166;
  EXPECT_TRUE(canvas->place_sticker(sticker));
  EXPECT_EQ(canvas->recent_count(), 1u);
  auto outside = platform::display::new_image(owner.get(), "images/home/art_room/drawing/sticker_1.png", 55, 55);
  outside->x = 250 + 133 + 30;
  outside->y = 166;
  EXPECT_FALSE(canvas->place_sticker(outside));
  EXPECT_TRUE(canvas->undo_enabled);
}

// On the GL renderer: a marker stroke that crosses itself is evenly half
// transparent, a rainbow stroke and stamps leave paint; the picture is
// written for a look.
TEST(PaintingScreenshot, MarkerCrossingItselfRainbowAndStamps) {
  test_support::TempHome home{"easel-shot"};
  test_support::Harness h(true);
  settings::set("debug", true);
  auto owner = lib_object::new_object();
  platform::display::adopt(nullptr, owner);
  act::PaintingCanvas canvas(*owner, *owner, 250, 166);
  canvas.reset_scene();
  canvas.apply_pending_clear();
  h.frames(2);
  std::int64_t finger = 1;
  auto stroke = [&](std::vector<act::Pt> pts) {
    ++finger;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      platform::display::TouchEvent e;
      e.phase = i == 0 ? "began" : "moved";
      e.x = pts[i].x;
      e.y = pts[i].y;
      e.id = finger;
      canvas.touch(e);
      h.frames(1);
    }
    platform::display::TouchEvent e;
    e.phase = "ended";
    e.x = pts.back().x;
    e.y = pts.back().y;
    e.id = finger;
    canvas.touch(e);
    h.frames(1);
  };
  canvas.brush = 3;
  canvas.colour = 27;
  canvas.size = 20;
  // Across and back over the same line: a marker crossing itself.
  stroke({{150, 100}, {200, 100}, {250, 100}, {300, 100}, {250, 130}, {250, 100}, {250, 70}});
  canvas.brush = 1;
  canvas.colour = 30;
  stroke({{150, 200}, {190, 210}, {230, 220}, {270, 230}, {310, 240}});
  canvas.brush = 4;
  canvas.colour = 6;
  canvas.size = 60;
  stroke({{160, 260}, {200, 262}, {240, 264}, {280, 266}, {320, 268}, {350, 270}});
  h.frames(3);
  const auto once = h.pixel(180, 100), twice = h.pixel(250, 100), paper = h.pixel(330, 150);
  ASSERT_TRUE(once && twice && paper);
  EXPECT_LT(once->r, paper->r - 0.15f) << "the marker leaves paint";
  EXPECT_NEAR(once->r, twice->r, 0.03f) << "crossing itself the marker is no darker";
  const auto rainbow = h.pixel(230, 220);
  ASSERT_TRUE(rainbow);
  EXPECT_FALSE(std::abs(rainbow->r - paper->r) < 0.02f && std::abs(rainbow->g - paper->g) < 0.02f &&
               std::abs(rainbow->b - paper->b) < 0.02f)
      << "the rainbow leaves colour";
  const std::string shot = (std::filesystem::temp_directory_path() / "pomsi-easel-strokes.png").string();
  EXPECT_TRUE(h.screenshot_png(shot));
  owner->destroy();
}

// The easel played in the running loop, without a room beneath, over
// paintings and temporary images that are gone. On the GL renderer: a
// painting is a capture of the canvas.
class EaselSceneTest : public ::testing::Test {
 protected:
  test_support::TempHome home{"easel"};
  std::unique_ptr<test_support::Harness> h = std::make_unique<test_support::Harness>(true);
  std::int64_t finger = 40;
  void SetUp() override {
    settings::set("debug", true);
    act::register_scenes();
  }
  void TearDown() override {
    platform::scene::reset();
    h.reset();
  }
  void open() {
    platform::log::clear();
    platform::scene::Options o;
    o.params = {{"id", 1}};
    ASSERT_TRUE(platform::scene::show_overlay("home_gallery_drawing", o));
    h->advance(500);
    ASSERT_EQ(platform::scene::overlay_name(), "home_gallery_drawing");
  }
  void stroke() {
    ++finger;
    platform::input::touch("began", 200, 150, finger, h->loop().now_ms());
    h->frames(1);
    for (int i = 1; i <= 8; ++i) {
      platform::input::touch("moved", 200 + 12.f * i, 150 + 6.f * i, finger, h->loop().now_ms());
      h->frames(1);
    }
    platform::input::touch("ended", 296, 198, finger, h->loop().now_ms());
    h->frames(2);
  }
  void home_button() {
    ASSERT_TRUE(h->tap("drawing_home"));
    h->advance(800);
    ASSERT_EQ(platform::scene::overlay_name(), "");
  }
  json table() { return utils::loadTable("gallery_snapshots").value_or(json()); }
  bool painting(int n) { return fs::exists("gallery_snapshot_1_" + std::to_string(n) + ".png", fs::Folder::Documents); }
};

// The list names painting 1 and an image of an unfinished session, neither
// of which is there: the easel starts blank and says why, and the next
// painting is saved as number 2.
TEST_F(EaselSceneTest, AMissingPaintingStartsABlankSheetAndTheNextIsSaved) {
  utils::saveTable(json::array({1, "gallery_tmp_snapshot3.png"}), "gallery_snapshots");
  open();
  EXPECT_TRUE(platform::log::contains("the painting gallery_snapshot_1_1.png is missing"));
  EXPECT_TRUE(platform::log::contains("the temporary image gallery_tmp_snapshot3.png of an earlier session is gone"));
  stroke();
  home_button();
  EXPECT_TRUE(painting(2));
  EXPECT_EQ(table(), json::array({2}));
  // Open, close and open again: the new painting is the picture's start.
  open();
  EXPECT_FALSE(platform::log::contains("is missing"));
  home_button();
  EXPECT_TRUE(painting(2)) << "closing without a stroke keeps the painting";
}

// The temporary image of this session is deleted behind the easel's back:
// the picture rebuilt after a suspend starts from the last painting, with a
// debug line, and painting and saving go on.
TEST_F(EaselSceneTest, AMissingTemporaryImageRebuildsFromTheLastPainting) {
  open();
  stroke();
  home_button();
  ASSERT_TRUE(painting(1));
  open();
  stroke();
  h->advance(3200);  // three seconds without a touch write the temporary image
  const json list = table();
  ASSERT_GE(list.size(), 2u) << list;
  ASSERT_TRUE(list.back().is_string()) << list;
  const std::string temp = list.back();
  ASSERT_TRUE(fs::exists(temp, fs::Folder::Temporary));
  fs::remove(temp, fs::Folder::Temporary);
  platform::input::bus().dispatch("system", {{"type", "applicationSuspend"}});
  h->frames(2);
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  h->frames(2);
  EXPECT_TRUE(platform::log::contains("the temporary image " + temp + " is missing"));
  ASSERT_TRUE(h->find("base_image"));
  stroke();
  home_button();
  EXPECT_TRUE(painting(2));
  EXPECT_FALSE(painting(1)) << "the earlier painting goes once the new one is stored";
  EXPECT_EQ(table(), json::array({2}));
}

// The palette toggles cross-fade the colours and the stickers over 150 ms:
// the one going away fades out before it hides, also on a switch back.
TEST_F(EaselSceneTest, ThePaletteTogglesFadeOneOutAndTheOtherIn) {
  open();
  auto colours = h->find("colour_palette"), stickers = h->find("stickers_menu");
  ASSERT_TRUE(colours && stickers);
  ASSERT_TRUE(colours->isVisible && !stickers->isVisible);
  for (const char* toggle : {"stickers_toggle", "colours_toggle"}) {
    const bool to_stickers = std::string(toggle) == "stickers_toggle";
    auto going = to_stickers ? colours : stickers, coming = to_stickers ? stickers : colours;
    ASSERT_TRUE(h->tap(toggle));
    h->advance(70);
    EXPECT_TRUE(going->isVisible) << toggle << ": still fading out";
    EXPECT_GT(going->alpha, 0.05f) << toggle;
    EXPECT_LT(going->alpha, 0.95f) << toggle;
    EXPECT_TRUE(coming->isVisible) << toggle;
    h->advance(1200);
    EXPECT_FALSE(going->isVisible) << toggle;
    EXPECT_TRUE(coming->isVisible) << toggle;
    EXPECT_FLOAT_EQ(coming->alpha, 1) << toggle;
  }
  home_button();
}

// A touch on the size slider's track sets the value where it lands: the fill
// reaches the handle and the brush preview takes the new size.
TEST_F(EaselSceneTest, TheSizeSliderFillsUpToItsHandleAndSizesTheBrush) {
  open();
  auto track = h->find("size_slider"), fill = h->find("slider_fill"), handle = h->find("slider_handle");
  auto preview = h->find("brush_preview");
  ASSERT_TRUE(track && fill && handle && preview);
  const auto b = track->content_bounds();
  for (const auto& [at, size] : std::vector<std::pair<float, float>>{{0.75f, 27}, {0.25f, 10}}) {
    ++finger;
    const float x = b.xMin + at * (b.xMax - b.xMin), y = (b.yMin + b.yMax) / 2;
    platform::input::touch("began", x, y, finger, h->loop().now_ms());
    h->frames(1);
    platform::input::touch("ended", x, y, finger, h->loop().now_ms());
    h->frames(1);
    EXPECT_TRUE(fill->isVisible) << at;
    const auto f = fill->content_bounds(), k = handle->content_bounds();
    EXPECT_NEAR(f.xMax, (k.xMin + k.xMax) / 2, 1.5f) << at;
    ASSERT_GE(preview->num_children(), 1u);
    EXPECT_FLOAT_EQ(preview->children().back()->width(), size) << "value " << at * 100;
  }
  home_button();
}
