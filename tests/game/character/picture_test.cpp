// The pet drawn on a plain background: standing, and with its arm up in the wave.
#include <gtest/gtest.h>

#include "game/character/lib_character.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "tests/support/harness.hpp"

namespace {

TEST(PetPicture, StandingAndWavingOnAPlainBackground) {
  test_support::Harness h(true);
  auto& root = platform::display::stage().root();
  const auto& m = platform::display::stage().metrics();
  auto bg = platform::display::new_rect(&root, m.contentWidth / 2, m.contentHeight / 2, m.contentWidth + 400, m.contentHeight + 400);
  bg->fill = platform::display::Paint::solid({0.82f, 0.9f, 0.96f, 1});
  auto pet = lib_character::new_character({.spine_scale = 1.4f, .no_autoplay = true, .skip_off_screen_check = true});
  ASSERT_TRUE(pet);
  pet->name = "pet";
  root.insert(pet);
  pet->x = m.contentWidth / 2;
  pet->y = m.contentHeight / 2 + 120;
  h.advance(400);
  ASSERT_TRUE(h.screenshot_png("/tmp/pet_idle.png"));
  pet->set_animation_sequence({{"sequence", {"3a"}}, {"anim_name", "random"}});
  h.advance(1700);  // the arm holds at its top from 1.37 s to 2.1 s
  ASSERT_TRUE(h.screenshot_png("/tmp/pet_3a.png"));
  // The raised paw covers a spot that shows the background when the pet stands.
  auto* arm = pet->char_skeleton()->findBone("arm1");
  auto w = arm->localToWorld(pet->char_skeleton()->findSlot("arm1")->attachment->x * 1.6f, 0);
  auto paw = pet->char_skeleton()->group()->local_to_content(w.x, -w.y);
  auto up = h.pixel(paw.x, paw.y);
  pet->char_state()->clearTracks();
  pet->char_skeleton()->setToSetupPose();
  h.frames(2);
  auto down = h.pixel(paw.x, paw.y);
  ASSERT_TRUE(up && down);
  EXPECT_GT(up->r, up->b);             // fur
  EXPECT_NEAR(down->b, 0.96f, 0.02f);  // background
  pet->destroy();
}

}  // namespace
