// The kit's draw, screen and transition step: what the families rely on when
// their own copies went.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/kit/kit.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"

namespace {

namespace pd = platform::display;

class KitRandom : public ::testing::Test {
 protected:
  void TearDown() override { state_env::reset(); }
};

// A stream drawn through the kit gives what the same stream gave to the
// families' own uniform draws, so every seeded round replays as before; equal
// bounds still take one number of the stream, reversed ones none.
TEST_F(KitRandom, ReplaysTheStreamItIsGiven) {
  std::mt19937 kit_stream{1234}, plain{1234};
  const std::vector<std::pair<int, int>> bounds = {{1, 6}, {-10, 10}, {0, 0}, {3, 3}, {1, 1000000}, {9, 2}, {-5, -1}};
  for (auto [lo, hi] : bounds) {
    const int got = kit::random_int(lo, hi, kit_stream);
    if (hi < lo) {
      EXPECT_EQ(got, lo);
      continue;
    }
    EXPECT_EQ(got, std::uniform_int_distribution<int>(lo, hi)(plain)) << lo << ".." << hi;
  }
  EXPECT_EQ(kit_stream(), plain());  // both streams stand at the same place
}

TEST_F(KitRandom, DrawsFromTheGameSourceUnlessTestsReplaceIt) {
  std::mt19937 copy = kit::random_source();
  EXPECT_EQ(kit::random_int(1, 100), std::uniform_int_distribution<int>(1, 100)(copy));

  state_env::hooks().random_int = [](int lo, int hi) { return hi * 10 + lo; };
  std::mt19937 stream{7};
  const std::mt19937 before = stream;
  EXPECT_EQ(kit::random_int(2, 5), 52);
  EXPECT_EQ(kit::random_int(2, 5, stream), 52);
  EXPECT_EQ(stream, before);  // the replacement answers, nothing is drawn
  EXPECT_EQ(kit::random_int(5, 2), 5);  // reversed bounds never reach it
}

// The visible screen of a letterboxed window: wider than the content, so its
// edges stand outside the content's 480 points; the centre stays the content's.
TEST(KitScreen, FollowsTheStageMetrics) {
  pd::stage().set_content_size(480, 320);
  pd::stage().resize(1136, 640);
  pd::stage().set_safe_insets({0, 0, 30, 20});
  const kit::Screen s = kit::screen();
  EXPECT_FLOAT_EQ(s.left, -44);
  EXPECT_FLOAT_EQ(s.right, 524);
  EXPECT_FLOAT_EQ(s.width, 568);
  EXPECT_FLOAT_EQ(s.top, 0);
  EXPECT_FLOAT_EQ(s.bottom, 320);
  EXPECT_FLOAT_EQ(s.height, 320);
  EXPECT_FLOAT_EQ(s.cx, 240);
  EXPECT_FLOAT_EQ(s.cy, 160);
  EXPECT_FLOAT_EQ(s.safe, 30);
  pd::stage().set_safe_insets({});
  pd::stage().resize(480, 320);
}

TEST(KitTween, BuildsOneStep) {
  int arrived = 0;
  auto t = kit::tween(250, {{"x", 10}, {"alpha", 0}}, "outSine", [&] { ++arrived; });
  EXPECT_EQ(t.time, 250);
  EXPECT_EQ(t.easing.name(), "outSine");
  ASSERT_EQ(t.props.size(), 2u);
  EXPECT_EQ(t.props[1].first, "alpha");
  ASSERT_TRUE(t.on_complete);
  t.on_complete(nullptr);
  EXPECT_EQ(arrived, 1);

  auto plain = kit::tween(100, {{"y", 5}});
  EXPECT_EQ(plain.easing.name(), "");
  EXPECT_FALSE(plain.on_complete);
}

}  // namespace
