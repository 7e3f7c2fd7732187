// The animation test scene: the pet alone with the next arrow, whose press
// is the game action "test_animation" and brings what the action table says.
#include <gtest/gtest.h>

#include "game/character/test_animations.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

class AnimationStage : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    test_animations::register_scene();
  }
  test_animations::Scene* go() {
    EXPECT_TRUE(platform::scene::goto_scene(test_animations::kSceneName));
    h->advance(300);
    return dynamic_cast<test_animations::Scene*>(platform::scene::current());
  }
};

TEST_F(AnimationStage, TheArrowAsksForTheNextTestAnimation) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->cat && sc->button_next);
  EXPECT_FLOAT_EQ(sc->cat->x, 260);
  EXPECT_FLOAT_EQ(sc->cat->y, 240);
  EXPECT_EQ(sc->cat->current_state, "floor");
  EXPECT_TRUE(track(*sc->cat).empty()) << "no first animation of its own";
  EXPECT_FLOAT_EQ(sc->button_next->x, 480 - 45) << "left of the developer handles";
  EXPECT_TRUE(sc->root->find("character")) << "the empty character layer";
  ASSERT_TRUE(h->tap("button_next"));
  h->advance(100);
  EXPECT_EQ(last_action(), "test_animation");
  EXPECT_EQ(sc->cat->curr_sequence, "test_animation") << "the action table's entry";
  // Entered again, the scene has a fresh pet that asks for nothing.
  ASSERT_TRUE(platform::scene::goto_scene("home_livingroom"));
  h->advance(300);
  auto* again = go();
  ASSERT_TRUE(again && again->cat);
  EXPECT_TRUE(track(*again->cat).empty());
}

TEST_F(AnimationStage, WithTheAnimationDemoOnTheArrowChangesNothing) {
  settings::set("animations_demo", true);
  auto* sc = go();
  ASSERT_TRUE(sc && sc->cat);
  ASSERT_TRUE(h->tap("button_next"));
  h->advance(100);
  EXPECT_NE(sc->cat->curr_sequence, "test_animation");
}

}  // namespace
