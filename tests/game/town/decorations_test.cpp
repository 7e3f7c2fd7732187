// The extra life of the salon, its sign and the air-hockey table: it runs
// while the place is shown and stops when it is hidden.
#include <gtest/gtest.h>

#include "game/state/lib_stats.hpp"
#include "game/town/town_decorations.hpp"
#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/particles.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

namespace {

class TownDecorations : public ::testing::Test {
 protected:
  // Saved stats, transitions and timers outlive a test, so each starts from empty ones. The times
  // passed to step are then counted from 0.
  void SetUp() override {
    lib_stats::reset_for_tests();
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
  }
  void TearDown() override {
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
  }
  // Takes the absolute time to move to, not a length: step(499) followed by step(500) advances by
  // 1 ms.
  static void step(double to_ms) {
    platform::anim::transitions().update(to_ms);
    platform::anim::timers().update(to_ms);
  }
  // The event's time stays 0, so whatever moves here moves by a fixed amount per frame event and
  // not by elapsed time.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) platform::input::bus().dispatch("enterFrame", {{"time", 0}});
  }
  static hz::MapObjectPtr place(const char* id) {
    return hz::new_map_object({{"name", id}, {"id", id}, {"action", {{"reenable", true}}}});
  }
};

}  // namespace

TEST_F(TownDecorations, StripsWrapFromTheTopToBelowTheOtherStrip) {
  // Each call lifts a strip by 0.5, and one that reaches -74 is put 148 lower. From -73.5 it comes
  // to -74 and wraps to 74. From -73.7 it comes to -74.2 and wraps to 73.8, so the overshoot is
  // kept and the two strips stay 74 apart.
  struct Case {
    float y, after;
  } cases[] = {{0, -0.5f}, {74, 73.5f}, {-73.5f, 74}, {-73.7f, 73.8f}, {-60, -60.5f}};
  for (const auto& c : cases) {
    platform::display::Node n;
    n.y = c.y;
    hz::scroll_strip(n);
    EXPECT_NEAR(n.y, c.after, 1e-4) << "from " << c.y;
  }
}

TEST_F(TownDecorations, TheSalonStripScrollsBehindTheBottleOnlyWhileShown) {
  auto salon = place("hairdresser");
  ASSERT_TRUE(salon->items.count("spray"));
  auto paralax = salon->groups["paralax"];
  ASSERT_TRUE(paralax);
  auto spray = salon->items["spray"];
  EXPECT_EQ(paralax->parent(), salon->layers["spray"].get());
  EXPECT_EQ(paralax->index_in_parent(), 0) << "behind the bottle, so it shows through its window";
  EXPECT_FLOAT_EQ(paralax->x, spray->x + 1.5f);
  EXPECT_FLOAT_EQ(paralax->y, spray->y - 44.75f);
  EXPECT_TRUE(paralax->mask()) << "the strip shows only inside the bottle's window";
  auto a = salon->items["paralax_1"], b = salon->items["paralax_2"];
  ASSERT_TRUE(a && b);

  frames(10);
  EXPECT_FLOAT_EQ(a->y, 0) << "still before the place is shown";
  salon->on_show();
  // At 0.5 a frame, 100 frames take the first strip from 0 to -50 and the second from 74 to 24.
  // Another 48 make 148 frames, or 74 units, which is where the first one wraps.
  frames(100);
  EXPECT_FLOAT_EQ(a->y, -50);
  EXPECT_FLOAT_EQ(b->y, 24);
  frames(48);
  EXPECT_FLOAT_EQ(a->y, 74) << "at the top, the first strip comes back in below the second";
  EXPECT_FLOAT_EQ(b->y, 0);
  // The emitter is looked up by name, so the test follows its whole life: active while shown,
  // still present but inactive when hidden, and gone once the place is destroyed.
  auto bubbles = platform::particles::find_emitter("E_HAIRSALON_PARTICLES");
  ASSERT_TRUE(bubbles);
  EXPECT_TRUE(bubbles->is_active());
  salon->on_hide();
  frames(10);
  EXPECT_FLOAT_EQ(a->y, 74) << "hidden, the strip stands";
  EXPECT_FALSE(bubbles->is_active());
  salon->on_destroy();
  EXPECT_FALSE(platform::particles::find_emitter("E_HAIRSALON_PARTICLES"));
}

TEST_F(TownDecorations, TheSignsArrowsLightInTurnEveryHalfSecond) {
  auto sign = place("hairdresser_sign");
  auto a1 = sign->items["arrow_lght_1"], a2 = sign->items["arrow_lght_2"];
  ASSERT_TRUE(a1 && a2);
  EXPECT_TRUE(a1->isVisible);
  EXPECT_FALSE(a2->isVisible);
  sign->on_show();
  // One millisecond before the half second nothing may have changed. The swaps are then seen at
  // 500 and at 1000.
  step(499);
  EXPECT_TRUE(a1->isVisible);
  step(500);
  EXPECT_FALSE(a1->isVisible);
  EXPECT_TRUE(a2->isVisible);
  step(1000);
  EXPECT_TRUE(a1->isVisible);
  EXPECT_FALSE(a2->isVisible);
  sign->on_hide();
  step(3000);
  EXPECT_TRUE(a1->isVisible) << "hidden, the sign stops blinking";
}

TEST_F(TownDecorations, TheTableGlowPulsesUpAndDown) {
  auto table = place("air_hockey_table");
  auto glow = table->items["glow"];
  ASSERT_TRUE(glow);
  EXPECT_FLOAT_EQ(glow->alpha, 0);
  table->on_show();
  // One pulse lasts 2500 ms: up to full alpha and a scale of 1.015 in the first 1250, then back
  // down in the second.
  step(1250);
  EXPECT_NEAR(glow->alpha, 1, 1e-4);
  EXPECT_NEAR(glow->xScale, 1.015, 1e-4);
  step(2500);
  EXPECT_NEAR(glow->alpha, 0, 1e-4);
  EXPECT_NEAR(glow->xScale, 1, 1e-4);
  // Hiding comes 500 ms into the second pulse, when the glow is part of the way up. A pulse still
  // running would be 1000 ms into its third at 6000, so an unchanged alpha shows that it stopped.
  step(3000);
  table->on_hide();
  const float held = glow->alpha;
  step(6000);
  EXPECT_FLOAT_EQ(glow->alpha, held);
}

TEST_F(TownDecorations, APlaceWithoutTheItemsKeepsStill) {
  // The decorations on objects whose layouts lack the bottle, arrows and glow.
  for (const char* id : {"hairdresser", "hairdresser_sign", "air_hockey_table"}) {
    // A bare object has none of the layout's items. The decoration must still set its handlers,
    // and showing, running, hiding and destroying must cope with the missing pieces.
    auto bare = std::make_shared<hz::MapObject>();
    bare->id = id;
    hz::place_decorations().at(id)(bare);
    ASSERT_TRUE(bare->on_show) << id;
    bare->on_show();
    frames(5);
    step(3000);
    bare->on_hide();
    EXPECT_FALSE(bare->groups.count("paralax")) << id;
    bare->on_destroy();
  }
}
