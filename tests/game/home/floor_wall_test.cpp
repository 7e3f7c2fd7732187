/*
 * Builds floors and walls with inv::new_floor and inv::new_wall and measures their named quads:
 * size, position, fill, texture, order and touch. A test fills an inv::FloorParams, builds, looks
 * parts up with quad() and destroys what it built. Both halves share one geometry: the wall ends
 * and the floor begins at content y 215.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace pd = platform::display;

using FloorWallTest = RoomTest;

namespace {
// Null stands both for a missing key and for an item of another type, so the result also serves as
// a test for presence.
std::shared_ptr<pd::Quad> quad(const inv::FurnitureObject& o, const char* key) {
  auto it = o.items->find(key);
  return it == o.items->end() ? nullptr : std::dynamic_pointer_cast<pd::Quad>(it->second);
}
}  // namespace

TEST_F(FloorWallTest, FloorTilesKeepTheirSizeAtAnyWidth) {
  for (float width : {480.0f, 960.0f}) {
    inv::FloorParams p;
    p.kind = "bathroom";
    p.width = width;
    auto f = inv::new_floor(p);
    auto tiles = quad(*f, "floor_tiles");
    ASSERT_TRUE(tiles);
    // A fill scale of s shows 1/s tiles across: five per screen width.
    EXPECT_FLOAT_EQ(1 / tiles->fill.scaleX, 5 * width / 480);
    EXPECT_FLOAT_EQ(tiles->height(), 105);
    // With the anchor at the bottom, the floor's y is its lower edge and its top is y minus
    // height.
    EXPECT_FLOAT_EQ(quad(*f, "floor_bg")->anchorY, 1);
    f->destroy();
  }
}

TEST_F(FloorWallTest, WallBorderTakesTheBottomStrip) {
  inv::FloorParams p;
  p.kind = "bathroom";
  p.id = 2;  // a border of 20 and a tiled pattern
  auto w = inv::new_wall(p);
  auto border = quad(*w, "wall_border");
  ASSERT_TRUE(border);
  // 215 less the border of 20 leaves 195, where the paint has to stop.
  EXPECT_FLOAT_EQ(border->y, 195);
  EXPECT_FLOAT_EQ(border->height(), 20);
  EXPECT_FLOAT_EQ(quad(*w, "wall_paint")->height(), 195);
  auto tiles = quad(*w, "wall_tiles");
  ASSERT_TRUE(tiles);
  EXPECT_FLOAT_EQ(tiles->height(), 195);
  EXPECT_FLOAT_EQ(tiles->fill.scaleY, 0.3f);
  // The factor 195 / 480 keeps tiles square on a wall 480 wide: 0.3 * 195 is 58.5 high, and
  // 0.121875 * 480 is 58.5 wide.
  EXPECT_FLOAT_EQ(tiles->fill.scaleX, 0.3f * 195 / 480);
  EXPECT_FLOAT_EQ(tiles->fill.offsetY, 0.25f * 195);
  // Held as a pointer, so the later comparison proves the same object stayed, not just a similar
  // one.
  auto paint = quad(*w, "wall_paint");
  w->set(nullptr);
  EXPECT_EQ(quad(*w, "wall_paint"), paint) << "set(nil) keeps the pictures";
  w->destroy();
}

TEST_F(FloorWallTest, TheMeetingLineStaysAt215OnATallerScreen) {
  pd::stage().resize(480, 400);  // bars above and below: negative origin y
  const float oy = pd::stage().metrics().screenOriginY;
  ASSERT_LT(oy, 0);
  inv::FloorParams p;
  p.kind = "livingroom";
  auto f = inv::new_floor(p);
  auto w = inv::new_wall(p);
  // The floor's foot goes to the visible bottom and the wall's head to the visible top. With an
  // origin of -40 the wall must therefore be 255 high to end at 215.
  f->y = pd::stage().metrics().contentHeight - oy;
  w->y = oy;
  EXPECT_FLOAT_EQ(f->y - quad(*f, "floor_bg")->height(), 215);
  EXPECT_FLOAT_EQ(w->y + quad(*w, "wall_paint")->height() + (quad(*w, "wall_border") ? 20 : 0), 215);
  f->destroy();
  w->destroy();
}

TEST_F(FloorWallTest, BadVariantIdsShowVariantOne) {
  // A wrong type, a number below the ids, which start at 1, and one past the end.
  for (const Json& id : {Json("x"), Json(0), Json(999)}) {
    platform::log::clear();
    inv::FloorParams p;
    p.kind = "bathroom";
    p.id = id;
    auto f = inv::new_floor(p);
    ASSERT_TRUE(quad(*f, "floor_tiles")) << id;
    EXPECT_EQ(quad(*f, "floor_tiles")->fill.texture->file, "images/home/home_floor/bth_romb1.png");
    EXPECT_TRUE(platform::log::contains("no variant " + id.dump())) << id;
    f->destroy();
  }
}

TEST_F(FloorWallTest, TouchesReachTheCallbackOnlyWhenOneIsGiven) {
  int taps = 0;
  inv::FloorParams p;
  p.kind = "livingroom";
  p.callback = [&](const pd::TouchEvent&) { ++taps; };
  auto f = inv::new_floor(p);
  f->x = 240;
  f->y = 320;
  pd::adopt(nullptr, f);
  // The floor reaches from 215 to its foot at 320, so y 300 hits it.
  tap(240, 300);
  EXPECT_EQ(taps, 1);
  f->enable(false);
  tap(240, 300);
  EXPECT_EQ(taps, 1);
  inv::FloorParams q;
  q.kind = "livingroom";
  auto g = inv::new_floor(q);
  EXPECT_FALSE(g->has_touch_listeners());
  f->destroy();
  g->destroy();
}

// After a switch of variants the wall line still lies over the new paint,
// with only the new variant's alpha and tint.
TEST_F(FloorWallTest, TheWallLineStaysOverEachNewPaint) {
  inv::FloorParams p;
  p.kind = "bathroom";
  p.id = 1;
  auto w = inv::new_wall(p);
  auto order = [&](const char* key) {
    const auto& kids = w->children();
    auto it = std::find(kids.begin(), kids.end(), w->items->at(key));
    return it - kids.begin();
  };
  struct Case {
    int id;
    float alpha;
    bool black;
  } cases[] = {{3, 0.3f, true}, {4, 1, false}, {2, 0.5f, false}};
  // Variant 4 follows the black, faint 3, so any alpha or tint left behind would show.
  for (const auto& c : cases) {
    w->set(c.id);
    auto line = quad(*w, "wall_overlay");
    ASSERT_TRUE(line) << c.id;
    EXPECT_GT(order("wall_overlay"), order("wall_paint")) << c.id;
    EXPECT_FLOAT_EQ(line->alpha, c.alpha) << c.id;
    EXPECT_EQ(line->tint == (pd::Color{0, 0, 0, 1}), c.black) << c.id;
  }
  w->destroy();
}
