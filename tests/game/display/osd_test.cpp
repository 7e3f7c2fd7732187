/*
 * Drives the popup module through a stepped frame clock and reads the results from its list and
 * from the nodes themselves. A show call queues work, later frames build the popups, and each test
 * steps the harness to the moment it wants to look at. The popup list belongs to the module and
 * not to the fixture, so destroy runs before and after each test. Times are measured from the
 * frame on which a popup becomes visible, since it is built hidden.
 */
#include "game/display/osd.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "tests/support/harness.hpp"

namespace {

class OsdTest : public ::testing::Test {
 protected:
  void SetUp() override { osd::destroy(); }
  void TearDown() override { osd::destroy(); }
  double now() { return h.loop().now_ms(); }
  // Frames until the popup shows; the time it came up.
  double until_shown(const osd::PopupPtr& p) {
    // Ten frames is the limit, so a popup that stays hidden makes the caller's next check fail
    // instead of hanging the test.
    for (int i = 0; i < 10 && !p->node->isVisible; ++i) h.frames(1);
    return now();
  }
  test_support::Harness h;
};

TEST_F(OsdTest, DefaultTimeline) {
  osd::Params p;
  p.y = 200;
  osd::show(p);
  EXPECT_TRUE(osd::items().empty()) << "popups exist only from a later frame on";
  h.frames(1);
  ASSERT_EQ(osd::items().size(), 1u);
  // A copy of the pointer, not a reference to the list element: the popup is still read below
  // after it has left the list.
  auto pop = osd::items()[0];
  EXPECT_FALSE(pop->node->isVisible);
  EXPECT_FLOAT_EQ(pop->node->xScale, 0.01f);
  double start = until_shown(pop);
  EXPECT_TRUE(pop->node->isVisible);
  // h.advance counts from the current moment, so each wait is the remainder up to a time since the
  // popup came up: with 100 ms gone, this line advances 150.
  h.advance(250 - (now() - start));
  EXPECT_FLOAT_EQ(pop->node->xScale, 1);
  EXPECT_FLOAT_EQ(pop->node->alpha, 1);
  h.advance(300 - (now() - start));
  // Half of the 50 unit rise from 200. With 25 units in 300 ms, one frame is worth about 1.4
  // units, which the tolerance of 2 covers.
  EXPECT_NEAR(pop->node->y, 175, 2);
  EXPECT_FLOAT_EQ(pop->node->alpha, 1) << "fading starts at 350 ms";
  h.advance(450 - (now() - start));
  EXPECT_LT(pop->node->alpha, 1);
  EXPECT_GT(pop->node->alpha, 0);
  h.advance(620 - (now() - start));
  EXPECT_TRUE(osd::items().empty());
  EXPECT_EQ(pop->node->parent(), nullptr);
  // The rise ends on the frame the fade removes the popup, one step short at most.
  EXPECT_NEAR(pop->node->y, 150, 2) << "rises 50 units while it lives";
}

TEST_F(OsdTest, CountsAreBuiltApart) {
  osd::Params p;
  p.cnt = 3;
  p.cnt_delay = 200;
  // Keeps the first popup from fading while the later ones are still being built, so the list size
  // counts all that were made.
  p.fadeout_delay = 2000;
  osd::show(p);
  EXPECT_EQ(osd::pending(), 3u);
  h.advance(100);
  EXPECT_EQ(osd::items().size(), 1u);
  h.advance(200);
  EXPECT_EQ(osd::items().size(), 2u);
  h.advance(200);
  EXPECT_EQ(osd::items().size(), 3u);
  EXPECT_EQ(osd::pending(), 0u);
}

TEST_F(OsdTest, FixedGivenObjectAndColour) {
  auto obj = platform::display::new_rect(nullptr, 0, 0, 10, 10);
  osd::Params p;
  p.obj = obj;
  p.fixed = true;
  p.y = 40;
  osd::show(p);
  EXPECT_FALSE(obj->isVisible) << "hidden at the call";
  h.advance(100);
  EXPECT_TRUE(obj->isVisible);
  h.advance(300);
  EXPECT_FLOAT_EQ(obj->y, 40);
  // At 800 ms the popup's life is over and the object is off the stage, although the caller still
  // holds it.
  h.advance(400);
  EXPECT_EQ(obj->parent(), nullptr);

  osd::Params t;
  t.color = {0, 0, 0, 0.5f};
  osd::show(t);
  osd::Params u;
  u.color = {1, 0, 0};
  osd::show(u);
  h.frames(1);
  ASSERT_EQ(osd::items().size(), 2u);
  EXPECT_FLOAT_EQ(osd::items()[0]->node->tint.a, 0.5f);
  EXPECT_FLOAT_EQ(osd::items()[1]->node->tint.a, 1);
  EXPECT_GT(osd::items()[1]->node->index_in_parent(), osd::items()[0]->node->index_in_parent())
      << "a later call lies on top";
}

TEST_F(OsdTest, DestroyCancelsPendingAndLaterShowsFillAgain) {
  osd::Params p;
  p.cnt = 2;
  p.cnt_delay = 100;
  osd::show(p);
  h.frames(1);
  ASSERT_EQ(osd::items().size(), 1u);
  auto first = osd::items()[0];
  osd::destroy();
  EXPECT_TRUE(osd::items().empty());
  EXPECT_EQ(first->node->parent(), nullptr);
  // Goes past the 100 ms at which the second popup was due, so one that was still queued would
  // show up in the list.
  h.advance(300);
  EXPECT_TRUE(osd::items().empty());
  osd::show(osd::Params{});
  h.frames(1);
  EXPECT_EQ(osd::items().size(), 1u);
}

TEST_F(OsdTest, AnEndingPopupKeepsTheOthersInOrder) {
  osd::Params a;
  a.text = "a";
  a.fadeout_delay = 2000;
  osd::Params quick;
  quick.text = "quick";
  // Takes over the long fade delay as well, so 700 ms later only the quick popup has ended.
  osd::Params c = a;
  c.text = "c";
  osd::show(a);
  h.frames(1);
  osd::show(quick);
  h.frames(1);
  osd::show(c);
  h.frames(1);
  ASSERT_EQ(osd::items().size(), 3u);
  auto first = osd::items()[0], last = osd::items()[2];
  h.advance(700);
  ASSERT_EQ(osd::items().size(), 2u);
  EXPECT_EQ(osd::items()[0], first);
  EXPECT_EQ(osd::items()[1], last);
}

}  // namespace

TEST_F(OsdTest, TextsAreBitmapTextsUnlessTheBitmapIsDisabled) {
  osd::Params p;
  p.text = "+ 25";
  p.font = "SourceSans";
  p.size = 20;
  p.color = {1, 1, 0};
  osd::show(p);
  osd::Params sys = p;
  sys.disable_bitmap = true;
  osd::show(sys);
  osd::Params unnamed;  // no font: the bitmap text falls back to SourceSans
  osd::show(unnamed);
  h.frames(1);
  ASSERT_EQ(osd::items().size(), 3u);
  // The cast gives null for a node of another type, and the assertion then stops the test before
  // the pointer is used.
  auto* bitmap = dynamic_cast<platform::bmfont::BitmapText*>(osd::items()[0]->node.get());
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->text(), "+ 25");
  EXPECT_FLOAT_EQ(bitmap->size(), 20);
  EXPECT_EQ(bitmap->tint, (platform::display::Color{1, 1, 0, 1}));
  EXPECT_TRUE(dynamic_cast<platform::display::Text*>(osd::items()[1]->node.get()));
  auto* fallback = dynamic_cast<platform::bmfont::BitmapText*>(osd::items()[2]->node.get());
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->font(), "SourceSans");
  // The default text of Params, as nothing was set on this one.
  EXPECT_EQ(fallback->text(), "x");
}

TEST_F(OsdTest, AnOutlinedTextIsItsTextOverFourCopiesAsideInTheOutlineColour) {
  osd::Params p;
  p.text = "+ 5";
  p.size = 30;
  p.color = {1, 1, 1};
  p.outline = {0.5f, 0.25f, 0.25f};
  osd::show(p);
  h.frames(1);
  ASSERT_EQ(osd::items().size(), 1u);
  const auto& kids = osd::items()[0]->node->children();
  ASSERT_EQ(kids.size(), 5u);
  float reach = 0;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    auto* t = dynamic_cast<platform::bmfont::BitmapText*>(kids[i].get());
    ASSERT_TRUE(t) << i;
    EXPECT_EQ(t->text(), "+ 5");
    const bool top = i + 1 == kids.size();
    // Green tells the two colours apart: 1 in the text, 0.25 in the outline. The text must be the
    // last child, since later children are drawn over earlier ones.
    EXPECT_FLOAT_EQ(t->tint.g, top ? 1 : 0.25f) << i;
    EXPECT_EQ(t->x == 0 && t->y == 0, top) << "only the text itself stands at the popup's point";
    // The largest shift of any copy along either axis.
    reach = std::max({reach, std::abs(t->x), std::abs(t->y)});
  }
  EXPECT_FLOAT_EQ(reach, 2) << "the outline grows with the text";
}
