// The brewing scene's rules as tables: every set of three ingredients in
// every pour order, the pot's blend after the third pour, its levels and
// surface widths, and the tubes' tilt near the pot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "game/hospital/potion.hpp"

namespace hp = hospital_potions;

// The ten rows are all the ways to choose three different ids out of 1 to 5, so ten sets times six
// orders makes sixty pours. Different sets may share a potion: 123 and 134 both expect database id
// 61.
TEST(PotionRecipes, EveryTripleInEveryPourOrderMakesItsPotion) {
  struct Row {
    std::array<int, 3> set;
    int database_id, chalk_id;
    const char* shape;
    int fill_num, label_num;
  };
  const Row rows[] = {{{1, 2, 3}, 61, 4, "cone", 3, 4}, {{1, 2, 4}, 62, 1, "cone", 1, 1},
                      {{1, 2, 5}, 98, 2, "cone", 2, 2}, {{1, 3, 4}, 61, 4, "cone", 3, 4},
                      {{1, 3, 5}, 98, 2, "cone", 2, 2}, {{1, 4, 5}, 63, 3, "cone", 4, 3},
                      {{2, 3, 4}, 52, 6, "circle", 6, 6}, {{2, 3, 5}, 64, 5, "cone", 5, 5},
                      {{2, 4, 5}, 63, 3, "cone", 4, 3}, {{3, 4, 5}, 64, 5, "cone", 5, 5}};
  for (const Row& r : rows) {
    // A copy is permuted because the rows are const. std::next_permutation reaches every order
    // only from an ascending start, so each set must be written in rising order.
    auto order = r.set;
    int orders = 0;
    do {
      ++orders;
      // The key is rebuilt for each order and has to come out the same: 3, 1, 2 and 2, 3, 1 both
      // give "123".
      const std::string key = hp::recipe_key({order[0], order[1], order[2]});
      SCOPED_TRACE(key + " poured " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
      const hp::Recipe* recipe = hp::potion_recipe(key);
      // Fatal, because the checks below read through the pointer.
      ASSERT_NE(recipe, nullptr);
      EXPECT_EQ(recipe->database_id, r.database_id);
      EXPECT_EQ(recipe->chalk_id, r.chalk_id);
      EXPECT_STREQ(recipe->shape, r.shape);
      EXPECT_EQ(recipe->fill_num, r.fill_num);
      EXPECT_EQ(recipe->label_num, r.label_num);
      EXPECT_NE(hp::mix3_color(key), nullptr);
    } while (std::next_permutation(order.begin(), order.end()));
    // Guards the table itself: a set written out of order or with a repeated id would run through
    // fewer than six orders.
    EXPECT_EQ(orders, 6);
  }
}

TEST(PotionRecipes, KeysAreSortedDigitsAndUnknownKeysFindNothing) {
  EXPECT_EQ(hp::recipe_key({4, 2}), "24");
  EXPECT_EQ(hp::recipe_key({5, 1, 3}), "135");
  EXPECT_EQ(hp::recipe_key({3, 3, 1}), "13") << "a repeat counts once";
  // A key can be well formed and still have no recipe, as "13" is here with two ingredients;
  // callers must expect null.
  EXPECT_EQ(hp::potion_recipe("13"), nullptr);
  EXPECT_EQ(hp::potion_recipe("113"), nullptr);
  // Ids run from 1 to 5, so 0 and 6 are the nearest values outside on either side.
  EXPECT_EQ(hp::ingredient_color(0), nullptr);
  EXPECT_EQ(hp::ingredient_color(6), nullptr);
  ASSERT_NE(hp::ingredient_color(5), nullptr);
  EXPECT_EQ(*hp::ingredient_color(5), (hp::Rgb{196, 1, 253}));
  // Pairs that share a colour with an ingredient, and the pale three.
  EXPECT_EQ(*hp::mix2_color("14"), *hp::ingredient_color(3));
  EXPECT_EQ(*hp::mix2_color("24"), *hp::ingredient_color(5));
  EXPECT_EQ(*hp::mix2_color("15"), *hp::mix2_color("23"));
  EXPECT_EQ(*hp::mix2_color("35"), *hp::mix2_color("23"));
  // The bottle's colour is near the pot's mix but not equal to it.
  EXPECT_EQ(hp::potion_recipe("123")->potion_top_color, (hp::Rgb{247, 147, 61}));
  EXPECT_EQ(*hp::mix3_color("123"), (hp::Rgb{245, 137, 61}));
}

// Smaller y is a higher surface. Filling goes from 53 up to -23, while the width goes from 0
// through 0.8893 and 1.0085 back down to 0.8214, with its peak of 1.01 at y 5.
TEST(PotionPot, TheSurfaceWidensToTheBowlsMiddleAndNarrowsAgain) {
  struct Case {
    float y, scale;
  };
  // Empty, the three pour levels, the widest point and the emptied level.
  for (const Case& c : {Case{53, 0}, Case{60, 0}, Case{27.67f, 0.8893f}, Case{2.33f, 1.0085f}, Case{-23, 0.8214f},
                        Case{5, 1.01f}, Case{-7.8f, 0.9734f}}) {
    SCOPED_TRACE(c.y);
    EXPECT_NEAR(hp::surface_scale(c.y), c.scale, 0.002);
  }
  EXPECT_NEAR(hp::surface_scale(-60), 0, 1e-6) << "above the rim the ratio is held at -1";
}

// Between 19 and 70 the angle runs evenly from -135 to 0, so 44.5, halfway, gives -67.5. The pair
// {50, 50} expects 0 although 50 on one axis would give about -53: the larger axis alone does not
// settle the angle.
TEST(PotionTubes, TheTiltFollowsTheLargerAxisDistanceFromThePotsMouth) {
  struct Case {
    float dx, dy, rotation;
  };
  for (const Case& c : {Case{19, 19, -135}, Case{0, 0, -135}, Case{44.5f, 0, -67.5f}, Case{-44.5f, 10, -67.5f},
                        Case{0, 44.5f, -67.5f}, Case{70, 0, 0}, Case{0, -70, 0}, Case{50, 50, 0}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    EXPECT_NEAR(hp::aim_rotation(c.dx, c.dy), c.rotation, 1e-4);
  }
}

TEST(PotionShelves, TheItemTablesHoldTheirRows) {
  const auto& tree = hp::tree_items_def();
  EXPECT_FLOAT_EQ(tree[0].rotation, -62);
  EXPECT_FLOAT_EQ(tree[4].rotation, 20);
  EXPECT_FLOAT_EQ(tree[7].x, 25);
  const auto& jar = hp::jar_items_def();
  int lo = 100, hi = 0;
  // Both ends of the range are pinned over the first five rows: some row must hold 18 and another
  // 28, with nothing outside. The sixth row has its own count and is checked apart.
  for (int i = 0; i < 5; ++i) lo = std::min(lo, jar[i].particle_count), hi = std::max(hi, jar[i].particle_count);
  EXPECT_EQ(lo, 18);
  EXPECT_EQ(hi, 28);
  EXPECT_EQ(jar[5].particle_count, 15);
  const auto& plate = hp::plate_items_def();
  EXPECT_EQ(plate[3].particle_count, 20);
  EXPECT_FLOAT_EQ(plate[1].shadow_sx, 1.05f);
  EXPECT_FLOAT_EQ(plate[5].y_offset, -4);
}
