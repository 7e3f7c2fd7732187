/*
 * Drives the display tree without a renderer. Tests build nodes, usually under the shared stage,
 * then ask for bounds, hits and converted points, or let a DrawList turn the tree into vertices
 * and batches. Others load, save and drop textures, play sprites and fit the stage to a window.
 * Stage, log, texture cache and base folders are shared by the whole process: the fixture resets
 * the stage and clears the log, while tests that count textures or write files tidy the cache
 * themselves. Positions are in content points with y growing downwards.
 */
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/display/texture_pixels.hpp"
#include "platform/log/log.hpp"

using namespace platform::display;

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage().reset();
    // The window is as large as the content, so the scale is 1 and one point is one pixel.
    stage().resize(480, 320);
    platform::log::clear();
  }
  void TearDown() override { stage().reset(); }
};

TEST_F(DisplayTest, InsertMovesBetweenParentsAndRefusesCycles) {
  auto a = new_group();
  auto b = new_group();
  auto r = new_rect(a.get(), 0, 0, 10, 10);
  EXPECT_EQ(r->parent(), a.get());
  // Insertion is a move: the rect leaves its old parent by itself.
  ASSERT_TRUE(b->insert(r));
  EXPECT_EQ(a->num_children(), 0u);
  EXPECT_EQ(r->parent(), b.get());
  EXPECT_FALSE(b->insert(b));
  auto inner = new_group(b.get());
  // Here b is the parent of inner, so accepting it would close a loop and the tree would have no
  // top.
  EXPECT_FALSE(inner->insert(b));
  EXPECT_TRUE(platform::log::contains("cannot be inserted into itself"));
  EXPECT_FALSE(r->insert(new_group()));  // a rect holds no children
}

TEST_F(DisplayTest, OrderOperations) {
  auto g = new_group();
  auto r1 = new_rect(g.get(), 0, 0, 1, 1), r2 = new_rect(g.get(), 0, 0, 1, 1), r3 = new_rect(g.get(), 0, 0, 1, 1);
  // Front is the end of the child list and back its start. From r1, r2, r3 this gives r2, r3, r1,
  // and the next move r3, r2, r1.
  r1->to_front();
  EXPECT_EQ(g->children().back(), r1);
  r3->to_back();
  EXPECT_EQ(g->children().front(), r3);
  auto r4 = std::make_shared<Quad>(Node::Kind::Rect, 1.0f, 1.0f);
  // Positions count from 0, so the new rect lands between r3 and r2.
  g->insert(1, r4);
  EXPECT_EQ(r4->index_in_parent(), 1);
  r4->remove_self();
  r4->remove_self();  // harmless twice
  EXPECT_EQ(r4->parent(), nullptr);
  EXPECT_EQ(g->num_children(), 3u);
}

TEST_F(DisplayTest, BoundsFollowAnchorsScaleAndRotation) {
  struct Case {
    float ax, ay, sx, rot;
    Bounds want;
  } cases[] = {
      {0.5f, 0.5f, 1, 0, {90, 45, 110, 55}},
      {0, 0, 1, 0, {100, 50, 120, 60}},
      {1, 1, 2, 0, {60, 40, 100, 50}},  // xScale 2 doubles the width leftwards of the anchor
      {0.5f, 0.5f, 1, 90, {95, 40, 105, 60}},
  };
  // The anchor is the fraction of the size that sits at (x, y). In the third case the 20 points
  // become 40, all left of 100, which gives 60 to 100. In the last one the quarter turn swaps the
  // sides: 10 wide and 20 high around the same centre.
  for (const auto& c : cases) {
    auto r = new_rect(nullptr, 100, 50, 20, 10);
    r->anchorX = c.ax;
    r->anchorY = c.ay;
    r->xScale = c.sx;
    r->rotation = c.rot;
    Bounds b = r->content_bounds();
    EXPECT_NEAR(b.xMin, c.want.xMin, 1e-3) << c.ax << "," << c.rot;
    EXPECT_NEAR(b.yMin, c.want.yMin, 1e-3);
    EXPECT_NEAR(b.xMax, c.want.xMax, 1e-3);
    EXPECT_NEAR(b.yMax, c.want.yMax, 1e-3);
    r->remove_self();
  }
}

TEST_F(DisplayTest, LineBoundsAreItsPoints) {
  auto l = new_line(nullptr, 150, 280, 300, 230);
  l->anchorX = l->anchorY = 0.5f;  // anchors never move a line
  Bounds b = l->content_bounds();
  EXPECT_FLOAT_EQ(b.xMin, 150);
  EXPECT_FLOAT_EQ(b.yMin, 230);
  EXPECT_FLOAT_EQ(b.xMax, 300);
  EXPECT_FLOAT_EQ(b.yMax, 280);
}

TEST_F(DisplayTest, CoordinateConversionRoundTripsThroughNestedGroups) {
  auto g = new_group();
  g->x = 100;
  g->y = 20;
  g->rotation = 90;
  g->xScale = 2;
  auto inner = new_group(g.get());
  inner->x = 5;
  // Inner groups apply first, and within a group scale comes before rotation and position: 10 + 5
  // = 15, doubled to 30, turned onto y, then moved by (100, 20) to (100, 50).
  Vec2 c = inner->local_to_content(10, 0);
  EXPECT_NEAR(c.x, 100, 1e-3);  // (15 * 2) along x, rotated to y
  EXPECT_NEAR(c.y, 50, 1e-3);
  Vec2 back = inner->content_to_local(c.x, c.y);
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(DisplayTest, HitTestsTopmostFirstAndHonoursVisibility) {
  auto bottom = new_rect(nullptr, 50, 50, 40, 40);
  auto top = new_rect(nullptr, 50, 50, 20, 20);
  std::vector<NodePtr> hits;
  // Hits come topmost first and are appended to the vector, which is why it is emptied before each
  // further query.
  stage().root().collect_hits(50, 50, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], top);
  EXPECT_EQ(hits[1], bottom);

  top->isVisible = false;
  hits.clear();
  stage().root().collect_hits(50, 50, hits);
  EXPECT_EQ(hits.size(), 1u);

  top->isHitTestable = true;  // invisible touch rectangles still catch touches
  hits.clear();
  stage().root().collect_hits(50, 50, hits);
  EXPECT_EQ(hits.size(), 2u);

  bottom->alpha = 0;
  hits.clear();
  // The point lies only on the larger rect, which spans 30 to 70 while the other ends at 60, so an
  // empty result is due to the alpha alone.
  stage().root().collect_hits(65, 65, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(DisplayTest, ContainerClipsHitsToItsArea) {
  auto box = new_container(nullptr, 20, 20);
  box->x = 100;
  box->y = 100;
  auto wide = new_rect(box.get(), 0, 0, 200, 10);
  std::vector<NodePtr> hits;
  // The box covers 90 to 110 both ways, while the rect inside it reaches from 0 to 200 in x.
  stage().root().collect_hits(150, 100, hits);  // on the rect but outside the box
  EXPECT_TRUE(hits.empty());
  stage().root().collect_hits(105, 100, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], wide);
  // The area is centred on the box as it is drawn: its top-left quarter too.
  hits.clear();
  stage().root().collect_hits(92, 97, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], wide);
  hits.clear();
  // On the rect, but 5 points past the right edge of the box.
  stage().root().collect_hits(115, 100, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(DisplayTest, MaskedNodesAreHitOnlyWhereTheMaskShows) {
  // A 10 x 10 mask: white left half, black right half.
  std::vector<uint8_t> px(10 * 10 * 4, 255);
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) px[(y * 10 + x) * 4] = 0;
  // Only the red byte of each right-hand pixel was set to 0; green, blue and alpha stay 255. The
  // hit test below therefore depends on the mask's red value.
  auto g = new_group();
  g->x = 100;
  g->y = 100;
  auto r = new_rect(g.get(), 0, 0, 40, 40);
  g->set_mask(make_texture(10, 10, px));
  // The mask now covers 80 to 120 like the rect, with its white half ending at 100. The point (99,
  // 85) thus falls into column 4, the last white one: 19 / 4 = 4.75.
  g->mask_props()->xScale = g->mask_props()->yScale = 4;  // 40 points across
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{90, 100, true}, {110, 100, false}, {130, 100, false} /* outside the mask */, {99, 85, true}};
  for (auto c : cases) {
    std::vector<NodePtr> hits;
    stage().root().collect_hits(c.x, c.y, hits);
    EXPECT_EQ(!hits.empty(), c.hit) << c.x << "," << c.y;
  }
  // Moved by 20 the mask spans 100 to 140 and its white half 100 to 120, so the point refused
  // before is hit now.
  g->mask_props()->x = 20;  // the white half moves onto the right
  std::vector<NodePtr> hits;
  stage().root().collect_hits(110, 100, hits);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(DisplayTest, CircleAndPolygonHitTheirShapeNotTheirBox) {
  auto c = new_circle(nullptr, 100, 100, 10);
  // The first point is about 7.1 from the centre and the second about 12.7, beyond the radius of
  // 10 though still inside the box.
  EXPECT_TRUE(c->hits(105, 105));
  EXPECT_FALSE(c->hits(109, 109));
  auto tri = new_polygon(nullptr, 200, 200, {{0, -10}, {10, 10}, {-10, 10}});
  EXPECT_TRUE(tri->hits(200, 205));
  // This point is at (-8, -8) from the centre: within the box, but left of the triangle's slanted
  // side.
  EXPECT_FALSE(tri->hits(192, 192));
}

TEST_F(DisplayTest, MissingImageGivesAPlaceholderOfTheAskedSize) {
  auto img = new_image(nullptr, "images/none/nothing_here.png", 40, 30);
  ASSERT_TRUE(img->texture());
  EXPECT_TRUE(img->texture()->placeholder);
  EXPECT_EQ(img->texture()->width, 40);
  EXPECT_EQ(img->texture()->height, 30);
  EXPECT_FLOAT_EQ(img->width(), 40);
  EXPECT_TRUE(platform::log::contains("images/none/nothing_here.png"));
  // Two placeholders of two names differ in colour.
  auto other = load_texture("images/none/else.png", BaseDir::Resource, 40, 30);
  EXPECT_NE(std::vector<uint8_t>(img->texture()->pixels.begin() + 4 * 45, img->texture()->pixels.begin() + 4 * 46),
            std::vector<uint8_t>(other->pixels.begin() + 4 * 45, other->pixels.begin() + 4 * 46));
}

// Plain 8-bit RGB and RGBA files are read without the image library, every
// other kind through it: each gives the pixels the library's RGBA conversion
// gives, and a file cut short is refused as unreadable, drawn as a placeholder.
TEST_F(DisplayTest, PicturesOfEveryKindDecodeAsTheImageLibraryReadsThem) {
  namespace fs = std::filesystem;
  // The process number keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("pomsi_decode_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  set_base_dir(BaseDir::Temporary, dir.string());
  constexpr int kW = 7, kH = 5;  // rows of odd length, no alignment to lean on
  struct Kind {
    const char* name;
    png_uint_32 format;
  };
  const Kind kinds[] = {
      {"rgba", PNG_FORMAT_RGBA},
      {"rgb", PNG_FORMAT_RGB},
      {"grey", PNG_FORMAT_GRAY},
      {"grey_alpha", PNG_FORMAT_GA},
      {"palette", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP},
      {"sixteen_bit", PNG_FORMAT_LINEAR_RGB_ALPHA},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    png_image image{};
    // libpng's simplified interface refuses an image whose version field is not set.
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = kind.format;
    if (kind.format & PNG_FORMAT_FLAG_COLORMAP) image.colormap_entries = 8;
    std::vector<std::uint8_t> samples(PNG_IMAGE_SIZE(image));
    std::vector<std::uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
    // The bytes wrap at 256 and vary in every channel, alpha included, so swapped channels or
    // shifted rows would show.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37 + 11);
    if (kind.format & PNG_FORMAT_FLAG_COLORMAP) {
      for (std::size_t i = 0; i < colormap.size(); ++i) colormap[i] = static_cast<std::uint8_t>(i * 53 + 7);
      // Palette samples are indices, and one of 8 or more would point past the 8 entries declared
      // above.
      for (auto& index : samples) index %= 8;
    }
    const std::string file = std::string(kind.name) + ".png";
    ASSERT_TRUE(png_image_write_to_file(&image, (dir / file).c_str(), 0, samples.data(), 0, colormap.data()));

    // The expected pixels come from SDL_image itself, converted to RGBA, and not from the values
    // written; for palette and 16-bit files those are not RGBA bytes.
    SDL_Surface* raw = IMG_Load((dir / file).c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(rgba);
    std::vector<std::uint8_t> want(static_cast<std::size_t>(kW) * kH * 4);
    // Copied row by row, since a surface's rows may be padded beyond their 7 * 4 = 28 bytes.
    for (int row = 0; row < kH; ++row)
      std::memcpy(&want[static_cast<std::size_t>(row) * kW * 4], static_cast<std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                  kW * 4);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(raw);

    const TexturePtr t = load_texture(file, BaseDir::Temporary);
    EXPECT_FALSE(t->placeholder);
    EXPECT_EQ(t->width, kW);
    EXPECT_EQ(t->height, kH);
    EXPECT_EQ(t->pixels, want);
    if (kind.format == PNG_FORMAT_RGBA) {
      EXPECT_EQ(t->pixels, samples);  // straight alpha, as stored
    }
    // Read again from the file once its pixels went, as after an upload.
    std::vector<std::uint8_t>().swap(t->pixels);
    // The texture's pixel vector is empty at this point, so what is compared next can only have
    // been read again.
    ASSERT_TRUE(keep_pixels(*t));
    EXPECT_EQ(t->pixels, want);
  }

  // Only the head of a plain RGBA file: it names the picture's size, its pixels are missing.
  std::ifstream whole(dir / "rgba.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep the size but no
  // pixel data.
  std::ofstream(dir / "cut.png", std::ios::binary).write(bytes.data(), 40);
  // The asked size differs from the 7 x 5 in the file's head, which shows that the placeholder
  // follows the caller.
  const TexturePtr cut = load_texture("cut.png", BaseDir::Temporary, 12, 9);
  EXPECT_TRUE(cut->placeholder);
  EXPECT_EQ(cut->width, 12);
  EXPECT_TRUE(platform::log::contains("cannot decode image 'cut.png'"));
  // The cached textures name files in the folder that is removed next.
  clear_texture_cache();
  fs::remove_all(dir);
}

// The encoder writes straight into the file: a full device or a missing
// folder is reported, and a written picture reads back as it was.
TEST_F(DisplayTest, SavedPicturesReadBackAndFailedWritesAreReported) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pomsi_save_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::uint8_t> px(300 * 200 * 4);
  // The pattern repeats every 251 bytes and a row has 1200, so neighbouring rows differ and a
  // misplaced row would be noticed.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  ASSERT_TRUE(save_png((dir / "kept.png").string(), 300, 200, px));
  set_base_dir(BaseDir::Temporary, dir.string());
  EXPECT_EQ(load_texture("kept.png", BaseDir::Temporary)->pixels, px);
  // Two ways to fail: /dev/full can be opened but every write to it reports a full disk, while the
  // other path cannot be opened at all.
  for (const std::string& path : {std::string("/dev/full"), (dir / "no_folder" / "x.png").string()}) {
    SCOPED_TRACE(path);
    platform::log::clear();
    EXPECT_FALSE(save_png(path, 300, 200, px));
    EXPECT_TRUE(platform::log::contains("cannot write PNG '" + path + "'"));
  }
  // Saving does not create missing folders.
  EXPECT_FALSE(fs::exists(dir / "no_folder"));
  clear_texture_cache();
  fs::remove_all(dir);
}

TEST_F(DisplayTest, MissingPicturesAreCountedOnceEachAndKeptForReports) {
  platform::log::clear();
  // Taken as a base, so the check holds whatever earlier tests have counted.
  const int before = platform::log::missing_count(platform::log::Missing::Picture);
  load_texture("images/none/counted_a.png", BaseDir::Resource, 10, 10);
  load_texture("images/none/counted_a.png", BaseDir::Resource, 10, 10);
  load_texture("images/none/counted_b.png", BaseDir::Resource, 10, 10);
  // Three loads of two names: the repeated one adds nothing.
  EXPECT_EQ(platform::log::missing_count(platform::log::Missing::Picture), before + 2);
  // Not printed unless listing is on, but still a line for reports and tests.
  EXPECT_TRUE(platform::log::contains("counted_b.png"));
  bool in_problems = false;
  for (const auto& l : platform::log::problems()) in_problems |= l.find("counted_a.png") != std::string::npos;
  EXPECT_TRUE(in_problems);
}

TEST_F(DisplayTest, ReleasedTextureReportsNoFile) {
  auto t = load_texture("images/none/a.png");
  EXPECT_FALSE(t->file.empty());
  release_texture("images/none/a.png");
  // The caller's texture stays usable after the release but no longer names a file.
  EXPECT_TRUE(t->file.empty());
  // The old texture is still held here, so its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(load_texture("images/none/a.png"), t);  // a fresh load
}

TEST_F(DisplayTest, TrimmingTheCacheLetsGoOnlyWhatNothingHolds) {
  // Textures left by earlier tests would otherwise be trimmed too and upset the exact counts
  // below.
  clear_texture_cache();
  const TextureMemory before = texture_memory();
  auto shown = new_image(nullptr, "images/none/shown.png", 20, 10);
  // The result is not kept, so the cache is the only holder of this texture.
  load_texture("images/none/gone.png", BaseDir::Resource, 30, 10);
  // A generated copy (a tiled fill's) is memory too, cached or not.
  auto copy = make_texture(5, 4, {});
  EXPECT_EQ(texture_memory().count, before.count + 3);
  // Memory is reckoned as width * height * 4, even for the copy made without pixels: (200 + 300 +
  // 20) * 4 = 2080 bytes.
  EXPECT_EQ(texture_memory().bytes, before.bytes + (20 * 10 + 30 * 10 + 5 * 4) * 4);

  // The result is the number of textures let go: only the one that nothing but the cache held.
  EXPECT_EQ(trim_texture_cache(), 1u);
  EXPECT_EQ(texture_cache_size(), 1u);
  EXPECT_EQ(texture_memory().bytes, before.bytes + (20 * 10 + 5 * 4) * 4);
  // What an image still draws is shared as before, its name kept.
  EXPECT_EQ(load_texture("images/none/shown.png"), shown->texture());
  EXPECT_EQ(shown->texture()->file, "images/none/shown.png");

  shown->remove_self();
  // Both steps are needed: the stage held the image as its child, and this pointer holds it, and
  // so its texture, as well.
  shown.reset();
  copy.reset();
  trim_texture_cache();
  EXPECT_EQ(texture_cache_size(), 0u);
  EXPECT_EQ(texture_memory().count, before.count);
  EXPECT_EQ(texture_memory().bytes, before.bytes);
}

TEST_F(DisplayTest, MalformedSheetIsRefused) {
  // The second frame ends at 40 + 32 = 72, past the sheet's width of 64. The message counts frames
  // from 1.
  EXPECT_EQ(new_image_sheet("images/none/sheet.png", {{0, 0, 32, 32}, {40, 0, 32, 32}}, 64, 32), nullptr);
  EXPECT_TRUE(platform::log::contains("frame 2 lies outside the sheet"));
  EXPECT_EQ(new_image_sheet("images/none/sheet.png", {}, 64, 32), nullptr);
  EXPECT_EQ(new_sprite(nullptr, nullptr, {}), nullptr);
}

TEST_F(DisplayTest, SpritePlaysFramesInTheGivenOrderAndEnds) {
  auto sheet = new_image_sheet_grid("images/none/sheet.png", 10, 10, 8);
  ASSERT_TRUE(sheet);
  // Three frames share 300 ms, so each lasts 100 ms, and two passes end at 600 ms. The frame
  // numbers are the sheet's, in playing order.
  auto s = new_sprite(nullptr, sheet, {{"walk", {2, 7, 5}, 300, 2}});
  std::vector<std::string> phases;
  s->add_listener("sprite", [&](const Json& e) {
    phases.push_back(e["phase"]);
    return false;
  });
  s->play();
  // The first entry is taken before any update, so entry n + 1 belongs to the time n * 100: entry
  // 2 to 100 ms and entry 4 to 300 ms, where the second pass starts.
  std::vector<int> frames{s->sheet_frame()};
  // Runs one step past 600 ms, so that the end is surely reached.
  for (double t = 0; t <= 700; t += 100) {
    update_sprites(t);
    frames.push_back(s->sheet_frame());
  }
  EXPECT_EQ(frames[0], 2);
  EXPECT_EQ(frames[2], 7);
  EXPECT_EQ(frames[3], 5);
  EXPECT_EQ(frames[4], 2);  // second pass
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(phases.front(), "began");
  EXPECT_EQ(phases.back(), "ended");
  // Two passes have one change between them; the second ends with "ended" instead.
  EXPECT_EQ(std::count(phases.begin(), phases.end(), "loop"), 1);
  EXPECT_FALSE(s->set_sequence("run"));
}

TEST_F(DisplayTest, DrawListSkipsHiddenAndTransparentAndBatchesByTexture) {
  auto g = new_group();
  for (int i = 0; i < 10; ++i) new_rect(g.get(), i * 10.f, 0, 5, 5);
  auto hidden = new_rect(g.get(), 0, 0, 5, 5);
  hidden->isVisible = false;
  auto clear = new_rect(g.get(), 0, 0, 5, 5);
  clear->alpha = 0;
  DrawList list;
  list.build(stage().root());
  EXPECT_EQ(list.batches.size(), 1u);
  // Six indices for each of the ten plain rects; the hidden and the transparent one add none.
  EXPECT_EQ(list.indices.size(), 60u);
  auto img = new_image(g.get(), "images/none/x.png", 5, 5);
  list.clear();
  list.build(stage().root());
  // The image has a texture of its own, so it cannot join the batch of the flat rects.
  EXPECT_EQ(list.batches.size(), 2u);
}

// A circle painted with a picture draws that picture across its box, tiled
// and shifted by the fill's scale and offset; without a picture it stays flat.
TEST_F(DisplayTest, AnImageFilledCircleDrawsItsTextureAcrossItsBox) {
  auto g = new_group();
  auto ball = new_circle(g.get(), 0, 0, 10);
  ball->fill.type = Paint::Type::Image;
  ball->fill.texture = make_texture(2, 2, std::vector<std::uint8_t>(16, 255));
  ball->fill.scaleX = ball->fill.scaleY = 2.5f;
  ball->fill.offsetY = 0.3f;
  DrawList list;
  list.build(stage().root());
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, ball->fill.texture) << "the ball's picture is drawn";
  EXPECT_TRUE(list.batches[0].repeat);
  // The limits start outside the expected range on the wrong side, so the first vertex replaces
  // them all.
  float u_min = 9, u_max = -9, v_min = 9, v_max = -9;
  for (const auto& v : list.vertices) {
    u_min = std::min(u_min, v.u), u_max = std::max(u_max, v.u);
    v_min = std::min(v_min, v.v), v_max = std::max(v_max, v.v);
  }
  EXPECT_NEAR(u_min, 0, 1e-3);
  // A picture scaled by 2.5 shows 1 / 2.5 = 0.4 of itself across the box. The offset moves that
  // stretch to 0.3 to 0.7 in v and leaves u at 0 to 0.4.
  EXPECT_NEAR(u_max, 0.4f, 1e-3);
  EXPECT_NEAR(v_min, 0.3f, 1e-3);
  EXPECT_NEAR(v_max, 0.7f, 1e-3);
  // The whole paint is replaced, so the picture goes along with the old type.
  ball->fill = Paint::solid({1, 0, 0, 1});
  list.clear();
  list.build(stage().root());
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, nullptr);
}

TEST_F(DisplayTest, AnimatableKeys) {
  auto r = new_rect(nullptr, 0, 0, 10, 10);
  EXPECT_TRUE(r->set_number("path.x1", 3));
  // The key counts corners from 1, the array from 0.
  EXPECT_FLOAT_EQ(r->path[0].x, 3);
  EXPECT_FALSE(r->set_number("maskX", 1));  // no mask yet
  r->set_mask(make_texture(2, 2, {}));
  // The same kind of key was refused above; it needs a mask to write to.
  EXPECT_TRUE(r->set_number("maskX", 4));
  EXPECT_FLOAT_EQ(r->mask()->x, 4);
  r->set_effect("filter.custom.flag");
  EXPECT_TRUE(r->set_number("effect.amount", 0.5));
  EXPECT_TRUE(r->set_number("effect.color1.2", 0.25));
  EXPECT_FLOAT_EQ(*r->get_number("effect.color1.2"), 0.25f);
  EXPECT_FALSE(r->set_number("nonsense", 1));
  EXPECT_TRUE(r->set_number("alpha", 3));
  // Values above 1 are accepted, but alpha is held at 1.
  EXPECT_FLOAT_EQ(r->alpha, 1);
}

TEST_F(DisplayTest, LetterboxFitsTheContentAndCentresIt) {
  EXPECT_STREQ(stage().metrics().image_suffix(), "") << "no table, no suffix";
  stage().set_image_suffixes({{"-hd", 1.75}});
  stage().resize(1200, 600);  // wider than 3:2
  const auto& m = stage().metrics();
  // The smaller of 1200 / 480 = 2.5 and 600 / 320 = 1.875 wins, so all of the content stays
  // visible.
  EXPECT_FLOAT_EQ(m.scale, 600.0f / 320);
  // The window is 1200 / 1.875 = 640 points wide, so the spare 160 split evenly and the left edge
  // lies at -80.
  EXPECT_NEAR(m.screenOriginX, -(m.actualContentWidth - 480) / 2, 1e-3);
  EXPECT_FLOAT_EQ(m.screenOriginY, 0);
  // The scale of 1.875 is above the 1.75 in the table; back at scale 1 below, no suffix applies.
  EXPECT_STREQ(m.image_suffix(), "-hd");
  // The middle pixel is 600 / 1.875 = 320 points from the left edge, and 320 - 80 = 240 is the
  // middle of the content.
  Vec2 c = stage().pixel_to_content(600, 300);
  EXPECT_NEAR(c.x, 240, 1e-3);
  EXPECT_NEAR(c.y, 160, 1e-3);
  stage().resize(480, 320);
  EXPECT_STREQ(stage().metrics().image_suffix(), "");
}

TEST_F(DisplayTest, ResetRestoresTheDefaultScreen) {
  // Everything is first moved off its default, since a value left untouched would pass even if
  // reset forgot it.
  stage().set_content_size(320, 480);
  stage().resize(900, 1950);
  stage().set_safe_insets({44, 34, 0, 0});
  stage().set_screen_origin(-3, -7);
  new_rect(&stage().root(), 0, 0, 1, 1);
  stage().reset();
  const auto& m = stage().metrics();
  EXPECT_EQ(stage().root().num_children(), 0u);
  EXPECT_FLOAT_EQ(m.contentWidth, 480);
  EXPECT_FLOAT_EQ(m.contentHeight, 320);
  EXPECT_EQ(m.pixelWidth, 480);
  EXPECT_EQ(m.pixelHeight, 320);
  EXPECT_FLOAT_EQ(m.scale, 1);
  EXPECT_FLOAT_EQ(m.screenOriginX, 0);
  EXPECT_FLOAT_EQ(m.screenOriginY, 0);
  EXPECT_FLOAT_EQ(m.safe.top, 0);
  EXPECT_FLOAT_EQ(m.safe.bottom, 0);
}

TEST_F(DisplayTest, RemovedGroupKeepsItsSubtreeAliveOnlyWhileHeld) {
  std::weak_ptr<Node> child;
  {
    auto g = new_group();
    // A weak pointer watches the rect without keeping it alive; the group is its only owner.
    child = new_rect(g.get(), 0, 0, 1, 1);
    // Takes the group off the stage, which leaves g as its last holder until the block ends.
    g->remove_self();
  }
  EXPECT_TRUE(child.expired());
}

TEST_F(DisplayTest, ManyLeavingOrComingToFrontKeepTheOrder) {
  auto g = new_group();
  std::vector<NodePtr> kids;
  for (int i = 0; i < 40; ++i) {
    kids.push_back(new_rect(g.get(), 0, 0, 1, 1));
    kids.back()->name = std::to_string(i);
  }
  // Takes out 0, 3, 6 and so on up to 39, which are 14 of the 40.
  for (int i = 0; i < 40; i += 3) kids[i]->remove_self();
  // These are 1, 7, 13 up to 37, none of them a multiple of 3, so all seven are still children
  // when they move.
  for (int i = 1; i < 40; i += 6) kids[i]->to_front();
  // The expected order is built without the tree: first the 19 that never moved, in their old
  // order, then the seven brought to the front in the order of their calls.
  std::vector<std::string> want;
  for (int i = 0; i < 40; ++i)
    if (i % 3 && (i - 1) % 6) want.push_back(std::to_string(i));
  for (int i = 1; i < 40; i += 6)
    if (i % 3) want.push_back(std::to_string(i));
  ASSERT_EQ(g->num_children(), want.size());
  std::vector<std::string> got;
  for (auto& c : g->children()) got.push_back(c->name);
  EXPECT_EQ(got, want);
  // Each child's own idea of its place must match the list after all the removals and moves.
  for (std::size_t i = 0; i < g->children().size(); ++i) EXPECT_EQ(g->children()[i]->index_in_parent(), static_cast<int>(i));
  kids[2]->remove_self();
  // A removed node can be put back, here at the very start.
  g->insert(0, kids[2]);
  EXPECT_EQ(g->children().front(), kids[2]);
  EXPECT_EQ(kids[0]->parent(), nullptr);
}

TEST_F(DisplayTest, NestedAnchoredGroupsCentreEachLevelOnItsContent) {
  // Each level anchors its content (a 10 x 10 rect at its origin and the next
  // level) on its centre; the innermost rect's place is worked out by hand.
  auto top = new_group();
  // A plain pointer is enough: each group is held by its parent once inserted, so it outlives the
  // loop's own g.
  Node* level = top.get();
  std::vector<std::shared_ptr<Quad>> rects;
  for (int i = 0; i < 3; ++i) {
    auto g = std::make_shared<Node>();
    g->anchorChildren = true;
    level->insert(g);
    auto r = new_rect(g.get(), 0, 0, 10, 10);
    r->anchorX = r->anchorY = 0;
    r->x = static_cast<float>(10 * i);
    rects.push_back(r);
    level = g.get();
  }
  // Innermost: its rect spans [20,30], centred -> [-5,5]. The middle level
  // holds [10,20] and [-5,5]: [-5,20] centred -> shift -7.5. The top holds
  // [0,10] and [-12.5,12.5]: shift -(-12.5 + 12.5) = 0.
  Bounds inner = rects[2]->content_bounds();
  // With the shift of -7.5 from the middle level and 0 from the top one, the innermost rect spans
  // -12.5 to -2.5.
  EXPECT_FLOAT_EQ(inner.xMin, -5 - 7.5f);
  EXPECT_FLOAT_EQ(inner.xMax, 5 - 7.5f);
  DrawList list;
  list.build(*top);
  ASSERT_FALSE(list.vertices.empty());
  float minx = 1e9f;
  // Each group holds its rect before the next level, so the innermost rect is drawn last and owns
  // the last four vertices.
  for (std::size_t i = list.vertices.size() - 4; i < list.vertices.size(); ++i) minx = std::min(minx, list.vertices[i].x);
  EXPECT_FLOAT_EQ(minx, inner.xMin);  // drawing places it where the queries do
}

// Round and many-cornered shapes painted with a gradient show it across their
// outline as a rectangle does, not their first colour alone.
TEST_F(DisplayTest, GradientsRunAcrossCirclesRoundedRectsAndPolygons) {
  auto g = new_group();
  std::vector<std::pair<const char*, NodePtr>> shapes = {
      {"circle", new_circle(g.get(), 100, 100, 20)},
      {"rounded rect", new_rounded_rect(g.get(), 100, 100, 40, 40, 8)},
      {"polygon", new_polygon(g.get(), 100, 100, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}})}};
  for (auto& [what, shape] : shapes) {
    // Leaves one shape visible, so that every vertex in the list belongs to the shape under test.
    for (auto& [other, node] : shapes) node->isVisible = node == shape;
    Paint* fill = nullptr;
    // The fill is reached through the concrete class, so the casts are tried in turn, and the
    // assertion below catches a shape that matches none.
    if (auto* c = dynamic_cast<Circle*>(shape.get())) fill = &c->fill;
    if (auto* r = dynamic_cast<Quad*>(shape.get())) fill = &r->fill;
    if (auto* p = dynamic_cast<Polygon*>(shape.get())) fill = &p->fill;
    ASSERT_NE(fill, nullptr) << what;
    fill->type = Paint::Type::Gradient;
    fill->color = {1, 0, 0, 1};
    fill->color2 = {0, 0, 1, 1};
    fill->direction = "down";
    DrawList list;
    list.build(*g);
    ASSERT_FALSE(list.vertices.empty()) << what;
    // The gradient is read off the outermost vertices, which must carry nearly the pure end
    // colours.
    const Vertex *top = &list.vertices[0], *bottom = &list.vertices[0];
    for (const auto& v : list.vertices) {
      if (v.y < top->y) top = &v;
      if (v.y > bottom->y) bottom = &v;
    }
    EXPECT_GT(top->r, 0.9f) << what << ": the first colour at the top";
    EXPECT_LT(top->b, 0.1f) << what;
    EXPECT_GT(bottom->b, 0.9f) << what << ": the second at the bottom";
    EXPECT_LT(bottom->r, 0.1f) << what;
    fill->direction = "left";
    list.clear();
    list.build(*g);
    const Vertex *left = &list.vertices[0];
    for (const auto& v : list.vertices)
      if (v.x < left->x) left = &v;
    // The direction names where the gradient runs to, so leftwards the second colour, blue, ends
    // up on the left.
    EXPECT_GT(left->b, 0.9f) << what << ": leftwards, the first colour on the right";
  }
}
