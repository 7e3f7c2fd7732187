/*
 * Checks the christmas tree's catalogue, save file, drop area and light patterns, and the look of
 * its glows. The file tests pass state through the tree file in a temporary home: one tree saves,
 * or the test writes the file itself, and a tree built afterwards shows what was read back. The
 * blink test moves a stepped clock by hand and samples one glow's alpha at chosen moments. The
 * last test draws a real picture and compares the same pixel with the lights on and off.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/ui/christmas_tree.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace ct = christmas_tree;
using nlohmann::json;

// The temporary home is declared before the harness, so it exists first and outlives it. TearDown
// drops the harness while that home is still there.
class TreeTest : public ::testing::Test {
 protected:
  test_support::TempHome home{"tree"};
  std::unique_ptr<test_support::Harness> h = std::make_unique<test_support::Harness>();
  void SetUp() override { settings::set("debug", true); }
  void TearDown() override { h.reset(); }
  // A finished tree already holds whatever the tree file lists, so a test that wants certain
  // contents must write the file before calling this. The origin lands at (200, 290), which the
  // drop area test adds to its offsets.
  ct::TreePtr build(bool with_listener = true) {
    // The listener returns true for every touch. Passing false gives an empty listener, and such a
    // tree must still load its file in full.
    auto t = ct::new_christmas_tree(with_listener ? platform::display::TouchListener([](const auto&) { return true; })
                                                  : platform::display::TouchListener());
    platform::display::adopt(nullptr, t);
    t->x = 200;
    t->y = 290;
    t->add_tree_polygon(false);
    return t;
  }
  // With no table to load this is a null json, on which contains() is false for every key.
  json saved() { return utils::loadTable(ct::kTreeFile).value_or(json()); }
};

TEST(TreeCatalogue, ColumnsAndLocksAsListedAndNoLocksAtPriceFactorZero) {
  const auto& c = ct::tree_decorations_def();
  EXPECT_EQ(ct::categories().size(), 15u);
  for (const auto& cat : ct::categories()) ASSERT_TRUE(c.count(cat)) << cat;
  EXPECT_EQ(c.at("ball").size(), 14u);
  EXPECT_EQ(c.at("ball")[1].icon, "chr_ball_4");
  EXPECT_FALSE(c.at("ball")[2].locked);
  EXPECT_TRUE(c.at("ball")[3].locked);
  EXPECT_TRUE(c.at("tree")[0].single());
  EXPECT_TRUE(c.at("garland")[0].single()) << "whole-tree overlays";
  EXPECT_FALSE(c.at("light")[0].single());
  // Zero unlocks the whole catalogue whether it arrives as an integer, a string or a float.
  for (const json& factor : {json(0), json("0"), json(0.0)}) {
    const auto free = ct::build_catalogue(factor);
    for (const auto& [cat, items] : free)
      for (const auto& item : items) EXPECT_FALSE(item.locked) << cat << " " << factor;
  }
  // A missing factor, a word and a plain 1 all keep the locks, with the second pot as the sample.
  for (const json& factor : {json(), json("cheap"), json(1)})
    EXPECT_TRUE(ct::build_catalogue(factor).at("pot")[1].locked) << factor;
}

TEST_F(TreeTest, NoFileGivesThePlainTree) {
  auto t = build();
  EXPECT_EQ(t->items->at("tree")->fields["item_index"], 1);
  EXPECT_EQ(t->items->at("pot")->fields["item_index"], 1);
  EXPECT_FALSE(t->items->count("garland"));
  EXPECT_FALSE(t->lights_state);
  EXPECT_EQ(t->lights_mode, 1);
  EXPECT_EQ(t->layer("other")->num_children(), 0u);
  EXPECT_TRUE(platform::log::contains("no christmas tree file found, load new"));
}

TEST_F(TreeTest, TheFileRoundTripsAMirroredBallAndLosesAGarlandDraggedOff) {
  {
    // This first tree lives in its own block and is destroyed before the next one is built, so the
    // later checks can draw on nothing but the file.
    auto t = build();
    t->add_unique_decoration("tree", 3, {});
    t->add_unique_decoration("garland", 2, {});
    auto ball = ct::new_decoration("ball", 5);
    ball->x = -20;
    ball->y = -100;
    // Mirroring is a negative horizontal scale, and the file keeps it as flip -1.
    ball->xScale = -1;
    t->layer("other")->insert(ball);
    auto light = ct::new_decoration("light", 2);
    light->y = -60;
    t->layer("light")->insert(light);
    t->set_lights_state(true);
    t->set_lights_mode(3);
    t->save_tree();
    t->destroy();
  }
  json f = saved();
  EXPECT_EQ(f["tree_index"], 3);
  EXPECT_EQ(f["garland_index"], 2);
  EXPECT_FALSE(f.contains("pearl_index"));
  ASSERT_EQ(f["others"].size(), 1u);
  // The json library compares numbers by value, so whole numbers here match positions stored as
  // floats.
  EXPECT_EQ(f["others"][0], json({{"category_name", "ball"}, {"item_index", 5}, {"pos_x", -20}, {"pos_y", -100}, {"flip", -1}}));
  EXPECT_EQ(f["lights_mode"], 3);
  auto t = build(false);
  // Loaded decorations get new names from their place in the list, so the ball returns as
  // loaded_other_1. A glow is filed under its light's name plus _shine.
  auto ball = t->items->at("loaded_other_1");
  EXPECT_EQ(ball->xScale, -1) << "it comes back mirrored";
  EXPECT_EQ(ball->x, -20);
  EXPECT_TRUE(t->lights_state);
  EXPECT_EQ(t->light_count(), 1u);
  EXPECT_TRUE(t->items->count("loaded_light_1_shine")) << "a light on a lit tree glows";
  // The garland taken off the tree: the file then has no garland.
  t->destroy_item("garland");
  t->save_tree();
  EXPECT_FALSE(saved().contains("garland_index"));
  t->remove_all_items();
  t->save_tree();
  f = saved();
  // Empty lists are left out of the file altogether instead of being written as empty arrays.
  EXPECT_FALSE(f.contains("others"));
  EXPECT_FALSE(f.contains("lights"));
  EXPECT_EQ(f["tree_index"], 3) << "the tree and the pot stay";
}

TEST_F(TreeTest, BadFileEntriesAreLeftOutWithADebugLine) {
  // Each entry under others carries a single defect, so every rule is met alone: unknown category,
  // item out of range, position that is no number, bad flip, a light in the wrong list, and a
  // category that cannot hang freely. A bad flip is mended to 1, the light is moved to its own
  // layer, and the other four entries are dropped.
  utils::saveTable({{"lights_state", "yes"},
                    {"lights_mode", 7},
                    {"tree_index", 99},
                    {"garland_index", "big"},
                    {"others",
                     {{{"category_name", "dragon"}, {"item_index", 1}, {"pos_x", 0}, {"pos_y", -50}, {"flip", 1}},
                      {{"category_name", "ball"}, {"item_index", 99}, {"pos_x", 0}, {"pos_y", -50}, {"flip", 1}},
                      {{"category_name", "ball"}, {"item_index", 2}, {"pos_x", "left"}, {"pos_y", -50}, {"flip", 1}},
                      {{"category_name", "ball"}, {"item_index", 3}, {"pos_x", 10}, {"pos_y", -50}, {"flip", 3}},
                      {{"category_name", "light"}, {"item_index", 1}, {"pos_x", 10}, {"pos_y", -50}, {"flip", 1}},
                      {{"category_name", "garland"}, {"item_index", 1}, {"pos_x", 0}, {"pos_y", -50}, {"flip", 1}}}},
                    {"lights", "many"}},
                   ct::kTreeFile);
  auto t = build();
  EXPECT_FALSE(t->lights_state);
  EXPECT_EQ(t->lights_mode, 1);
  EXPECT_EQ(t->items->at("tree")->fields["item_index"], 1);
  EXPECT_FALSE(t->items->count("garland"));
  ASSERT_EQ(t->layer("other")->num_children(), 1u) << "only the ball with a bad flip stays, unmirrored";
  EXPECT_EQ(t->layer("other")->children()[0]->xScale, 1);
  ASSERT_EQ(t->light_count(), 1u) << "a light listed among the others hangs on the light layer";
  EXPECT_EQ(t->layer("light")->children()[0]->x, 10);
  EXPECT_FALSE(t->items->count("garland")) << "a garland listed among the others is left out";
  EXPECT_EQ(t->layer("garland")->num_children(), 0u);
  for (const char* line : {"lights_mode 7", "tree_index 99", "names no category", "names no item", "has no position",
                           "flip 3", "is no free decoration", "lights is no list"})
    EXPECT_TRUE(platform::log::contains(line)) << line;
  // A file that is no JSON: the plain tree.
  t->destroy();
  {
    // Written by hand because the text must not be valid JSON. Mode "w" replaces the earlier
    // table, and closing the file flushes the text before the next tree reads it.
    std::FILE* f = std::fopen((home.path() / "documents" / ct::kTreeFile).c_str(), "w");
    std::fputs("{not json", f);
    std::fclose(f);
  }
  auto plain = build();
  EXPECT_EQ(plain->items->at("tree")->fields["item_index"], 1);
}

TEST_F(TreeTest, DropAreaPointsJustInsideAndJustOutside) {
  auto t = build();
  struct Case {
    // Offsets from the tree's origin, with y growing downwards: (0, -284) is the screen point
    // (200, 6).
    float dx, dy;
    bool inside;
  };
  // Near pairs bracket an edge to within two points: the top lies between 284 and 286 above the
  // origin, and the right side between 94 and 96 at dy 27 but between 114 and 116 at dy -40. The
  // area is therefore no plain box.
  const Case cases[] = {{0, -284, true},   {0, -286, false}, {94, 27, true},  {96, 27, false},
                        {0, 29, false},    {114, -40, true}, {116, -40, false}, {-60, -150, true},
                        {-90, -130, false}, {0, -134, true}};
  for (const auto& c : cases)
    EXPECT_EQ(t->in_drop_area(200 + c.dx, 290 + c.dy), c.inside) << c.dx << "," << c.dy;
}

TEST_F(TreeTest, EachBlinkPatternOnTheSteppedClock) {
  auto t = build();
  for (int i = 0; i < 3; ++i) {
    auto light = ct::new_decoration("light", 1);
    light->name = "light_" + std::to_string(i);
    // The name goes into the node and its fields alike, and differs per light so that the three
    // glows can be looked up separately.
    light->fields["name"] = light->name;
    light->y = -50.f - 30 * i;
    t->layer("light")->insert(light);
  }
  t->set_lights_state(true);
  auto glow = t->items->at("light_0_shine");
  // Slow pulse: out in 2000 ms, back in 2000, again after 6000.
  h->advance(1000);
  EXPECT_NEAR(glow->alpha, 0.5, 0.05);
  h->advance(1000);
  EXPECT_NEAR(glow->alpha, 0, 0.02);
  h->advance(2000);
  EXPECT_NEAR(glow->alpha, 1, 0.02);
  // This reaches 7000 ms, a second into the pulse that began at 6000, so the glow is on its way
  // out again.
  h->advance(3000);
  EXPECT_LT(glow->alpha, 0.9) << "the next pulse at 6000 ms";
  // Twinkle: every 850 ms each glow goes to 0 or 1 in 125 ms.
  t->set_lights_mode(2);
  EXPECT_FLOAT_EQ(glow->alpha, 1) << "a new pattern starts from lit glows";
  int changes = 0;
  // Samples now fall 425 ms after a twinkle, long past its 125 ms fade, so a glow caught halfway
  // would be an error.
  h->advance(425);  // between two twinkles
  for (int k = 0; k < 12; ++k) {
    h->advance(850);
    for (const char* n : {"light_0_shine", "light_1_shine", "light_2_shine"}) {
      const float a = t->items->at(n)->alpha;
      EXPECT_TRUE(a < 0.01 || a > 0.99) << a;
      // Adds one for each dark sample, not for each switch. Twelve rounds of three glows give 36
      // samples, hence the upper bound below.
      changes += a < 0.5;
    }
  }
  EXPECT_GT(changes, 0) << "some glows went dark";
  EXPECT_LT(changes, 36) << "and not all of them every time";
  // Random blink: each glow goes dark within 500 + 75 ms and comes back.
  t->set_lights_mode(3);
  float lowest = 1;
  bool back = false;
  // Sixty steps of 25 ms cover 1500 ms. Going dark takes at most 575 and staying dark at most 500,
  // which leaves 425 for the return.
  for (int k = 0; k < 60; ++k) {
    h->advance(25);
    lowest = std::min(lowest, glow->alpha);
    // The lowest value is updated first and never rises, so this turns true when the glow is
    // bright after having been dark, and then stays true.
    back |= lowest < 0.05f && glow->alpha > 0.95f;
  }
  EXPECT_LT(lowest, 0.05f);
  EXPECT_TRUE(back) << "dark for 250 to 500 ms, then lit again";
  // Lights off: every glow invisible; on again: visible.
  t->set_lights_state(false);
  EXPECT_FALSE(glow->isVisible);
  t->set_lights_state(true);
  EXPECT_TRUE(glow->isVisible);
  t->destroy();
  // Destroying the tree empties the optional itself, so the items must not be looked up
  // afterwards.
  EXPECT_EQ(t->items, std::nullopt);
}

// The decorated tree drawn by the offscreen renderer: with its lights on the
// glows brighten the tree around each light, and they go dark when switched off.
TEST(TreePicture, TheDecoratedTreeWithItsLightsOn) {
  test_support::TempHome home{"tree-shot"};
  // The true asks for the offscreen renderer, which the pixel reads and the screenshot need.
  test_support::Harness h(true);
  settings::set("debug", true);
  auto t = ct::new_christmas_tree(platform::display::TouchListener());
  platform::display::adopt(nullptr, t);
  t->x = 240;
  t->y = 300;
  t->add_tree_polygon(false);
  t->add_unique_decoration("garland", 1, {});
  const float balls[][2] = {{-40, -90}, {35, -120}, {-20, -170}};
  for (const auto& b : balls) {
    auto ball = ct::new_decoration("ball", 2);
    ball->x = b[0];
    ball->y = b[1];
    t->layer("other")->insert(ball);
  }
  for (int i = 0; i < 3; ++i) {
    auto light = ct::new_decoration("light", 1);
    light->name = "light_" + std::to_string(i);
    light->fields["name"] = light->name;
    // The lights climb from right to left at (30, -60), (0, -110) and (-30, -160); the middle one
    // is measured.
    light->x = 30.f - 30 * i;
    light->y = -60.f - 50 * i;
    t->layer("light")->insert(light);
  }
  t->set_lights_state(true);
  t->set_lights_mode(1);
  // Two frames draw the scene while the slow pulse has hardly begun, so the glow is still close to
  // full.
  h.frames(2);
  auto glow = t->items->at("light_1_shine");
  ASSERT_TRUE(glow->isVisible);
  const auto b = glow->content_bounds();
  // A point of the glow beside the light's own picture.
  const float gx = b.xMin + b.width() * 0.2f, gy = (b.yMin + b.yMax) / 2;
  const auto lit = h.pixel(gx, gy);
  const std::string shot = (home.path() / "tree_lit.png").string();
  ASSERT_TRUE(h.screenshot_png(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  t->set_lights_state(false);
  // The change shows in the pixels after a new frame, so one is drawn before the same point is
  // read again.
  h.frames(1);
  const auto dark = h.pixel(gx, gy);
  // Either read may come back empty, so both are checked before their colours are used.
  ASSERT_TRUE(lit && dark);
  // The channels are summed so that the glow's tint does not matter, and the 0.05 margin keeps
  // tiny differences from passing.
  EXPECT_GT(lit->r + lit->g + lit->b, dark->r + dark->g + dark->b + 0.05f) << "the glow lights the tree";
  t->destroy();
}
