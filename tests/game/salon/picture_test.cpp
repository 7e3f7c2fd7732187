// The salon drawn by the offscreen renderer: the pet foamed in the washing
// chair, and the makeup corner lit with the pet in its mirror.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/salon/salon_objects.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace sh = scene_hairdresser;
namespace pd = platform::display;

// Runs the salon scene with the base fixture's gl flag on, so tests can read single drawn pixels
// through h and compare them before and after a change.
class SalonPicture : public RoomSceneTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp so the flag is already in place when that runs.
    gl = true;
    RoomSceneTest::SetUp();
    sh::reset_catalogue();
    // The registration can outlast one test, so a second test in the same run must not register
    // the scene again.
    if (!platform::scene::has_scene("scene_hairdresser")) sh::register_scene();
    ASSERT_TRUE(platform::scene::goto_scene("scene_hairdresser"));
    h->advance(3000);  // the pet has walked in
    ASSERT_TRUE(sh::current_room());
  }
  void TearDown() override {
    platform::scene::reset(true);
    sh::set_current_room(nullptr);
    RoomSceneTest::TearDown();
  }
  sh::SalonRoom& salon() { return *sh::current_room(); }
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  std::optional<pd::Color> centre_pixel(const pd::NodePtr& n) {
    const auto b = n->content_bounds();
    return h->pixel((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Sums the red, green and blue differences and ignores alpha. Three channels off by 0.02 each
  // give 0.06 and count as different; one channel off by 0.04 does not. A pixel that could not be
  // read never counts as different, so a failed read cannot pass for a visible change.
  static bool differ(const std::optional<pd::Color>& a, const std::optional<pd::Color>& b) {
    return a && b && (std::abs(a->r - b->r) + std::abs(a->g - b->g) + std::abs(a->b - b->b)) > 0.05f;
  }
};

TEST_F(SalonPicture, ThePetFoamedInTheWashingChair) {
  ASSERT_TRUE(salon().pet());
  salon().put_character_on_item("washing_chair");
  h->advance(1500);
  auto foam = salon().foam();
  ASSERT_TRUE(foam);
  auto pet = salon().pet();
  // Read once the pet is seated and before the pour, so that the seating itself is not taken for
  // foam.
  const auto before = centre_pixel(foam);
  foam->pour(true, "shampoo_1");
  h->advance(2500);
  ASSERT_TRUE(foam->picture());
  EXPECT_TRUE(foam->picture()->isVisible);
  EXPECT_TRUE(differ(before, centre_pixel(foam))) << "the foam is drawn over the pet's head";
  EXPECT_EQ(pet->current_state, "washing_chair");
  const std::string file = out("salon_foamed.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(SalonPicture, TheMakeupCornerLitWithThePetInTheMirror) {
  auto table = salon().get<sh::MakeupTable>("makeup_table");
  ASSERT_TRUE(table);
  salon().put_character_on_item("makeup_chair");
  h->advance(4000);  // the camera has come round to the chair
  EXPECT_TRUE(table->is_on);
  auto reflection = table->item("reflection");
  ASSERT_TRUE(reflection);
  const auto b = reflection->content_bounds();
  EXPECT_GT(b.xMin, 0);
  EXPECT_LT(b.xMax, 480) << "the mirror is on screen";
  // The pet sits in front of its mirror: some of the reflection shows past it.
  auto samples = [&] {
    // Reads a 7 by 7 grid, 49 points from 1/8 to 7/8 of the bounds, leaving out the edges. The
    // bounds were stored beforehand, so both passes read the same points.
    std::vector<std::optional<pd::Color>> v;
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j)
        v.push_back(h->pixel(b.xMin + b.width() * i / 8, b.yMin + b.height() * j / 8));
    return v;
  };
  const auto with = samples();
  reflection->isVisible = false;
  // A new frame has to be drawn before the hidden reflection shows in the pixels.
  h->frames(1);
  const auto without = samples();
  reflection->isVisible = true;
  h->frames(1);
  int shown = 0;
  // Each differing point adds one, so at least 4 of the 49 must change.
  for (std::size_t i = 0; i < with.size(); ++i) shown += differ(with[i], without[i]);
  EXPECT_GT(shown, 3) << "the mirror shows the pet";
  const std::string file = out("salon_makeup_lit.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
