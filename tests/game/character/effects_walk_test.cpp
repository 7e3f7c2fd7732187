// The pet's particles, the overhead effect of a special food, random walks
// and turning towards a touch behind it.
#include "pet_fixture.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace {

using Json = nlohmann::json;
namespace pd = platform::display;
namespace pp = platform::particles;

// Puts one pet in a room group at a known place. Emitters and the food marker are looked up in the
// room, so it must be the pet's parent before any effect starts.
class PetEffectsTest : public PetTest {
 protected:
  pd::NodePtr room;
  lib_character::CharacterPtr pet;
  void SetUp() override {
    PetTest::SetUp();
    room = pd::new_group();
    pet = make();
    ASSERT_TRUE(pet);
    room->insert(pet);
    pet->x = 160;
    pet->y = 300;
    step(1);
  }
  void TearDown() override {
    PetTest::TearDown();
    // Emitters are found by name across the whole process, so any left over could be picked up by
    // a later test.
    pp::cleanup();
  }
};

TEST_F(PetEffectsTest, StrokingHeartsRiseAboveTheMouthOfThePetTheyAreFor) {
  // A second pet in the same room hears the same bus, so the event_id alone decides whose hearts
  // appear.
  auto other = make({.event_id = "preview"});
  ASSERT_TRUE(other);
  room->insert(other);
  platform::input::bus().dispatch("start_particles", {{"which", "hearts"}, {"event_id", pet->event_id}});
  // The pet made without an event_id of its own uses the bare emitter name; the other's would
  // carry the suffix _preview, as checked below.
  auto hearts = pp::find_emitter("E_HEARTS");
  ASSERT_TRUE(hearts);
  EXPECT_TRUE(hearts->is_active());
  EXPECT_EQ(hearts->parent(), room.get());
  // coords_mouth is relative to the skeleton's group, so it is converted to content coordinates
  // before being compared with the emitter.
  auto mouth = pet->char_skeleton()->group()->local_to_content(pet->coords_mouth["x"].get<float>(),
                                                                pet->coords_mouth["y"].get<float>());
  EXPECT_NEAR(hearts->x, mouth.x, 0.5f);
  EXPECT_NEAR(hearts->y, mouth.y - 50, 0.5f);
  EXPECT_FALSE(pp::find_emitter("E_HEARTS_preview"));  // the other pet heard nothing for it
  pet->clear_particles("E_HEARTS");
  EXPECT_FALSE(hearts->is_active());
}

TEST_F(PetEffectsTest, AFoodEffectFloatsOverTheHeadForItsTimeWithTheEyesOnIt) {
  // An unknown effect is refused with false and a log entry, and leaves nothing floating.
  EXPECT_FALSE(pet->play_food_effect("no_such_effect"));
  EXPECT_TRUE(platform::log::contains("play_food_effect"));
  ASSERT_TRUE(pet->play_food_effect("hearts"));
  auto marker = room->find("food_effect");
  ASSERT_TRUE(marker);
  EXPECT_LT(marker->y, pet->y - 50);
  auto e = pp::find_emitter("E_FOOD_hearts");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_active());
  // The bone's data holds its rest position, so any difference from it means the pupil has been
  // moved.
  auto* pupil = pet->char_skeleton()->findBone("pupil_left");
  step(1000);
  EXPECT_TRUE(pupil->x != pupil->data->x || pupil->y != pupil->data->y);  // looking up at it
  // 3900 ms so far, just short of the 4000 the effect lasts; the next step passes it at 4100.
  step(2900);
  EXPECT_TRUE(room->find("food_effect"));
  step(200);  // 4000 ms in all
  EXPECT_FALSE(room->find("food_effect"));
  EXPECT_FALSE(e->is_active());
  // The pupil must return to its exact rest position once there is nothing left to look at.
  EXPECT_EQ(pupil->x, pupil->data->x);
}

TEST_F(PetEffectsTest, ARandomWalkGoesAtLeastFiftyPointsToTheRoomierSideAndStaysInTheLimits) {
  struct Case {
    float at, lo, hi;
    // The number the walk draws as its distance in points.
    int die;
    float expect;  // NaN: no walk
  };
  // NaN marks "no walk" because 0 is a real destination in the second case; it never equals
  // itself, hence the isnan test below.
  const float none = std::nanf("");
  std::vector<Case> cases = {
      {100, 0, 400, 50, 150},    // more room on the right, the shortest walk
      {300, 0, 400, 300, 0},     // more room on the left, the longest walk
      {100, 0, 400, 9999, 400},  // the die cannot push it past the limit
      {100, 60, 140, 50, none},  // no side has 50 points of room
  };
  for (auto& c : cases) {
    // Cancels whatever walk the previous case left, before the pet is moved and given new limits.
    pet->walk_to(std::nullopt, false, true);
    pet->x = c.at;
    pet->set_move_limits(c.lo, c.hi);
    dice = {c.die};
    pet->random_walk();
    if (std::isnan(c.expect)) {
      EXPECT_FALSE(pet->walking()) << c.at;
      continue;
    }
    EXPECT_TRUE(pet->walking()) << c.at;
    // Long enough for the longest walk here, 300 points, to finish.
    step(10000);
    EXPECT_NEAR(pet->x, c.expect, 0.5f) << c.at;
  }
}

TEST_F(PetEffectsTest, ASequenceWithRandomWalkWalksAfterItsWaitOnceASequenceEnds) {
  pet->set_move_limits(0, 400);
  // The first draw is the wait in seconds, which the 15100 ms step just outlasts.
  dice = {15};
  pet->set_animation_sequence({{"sequence", {"bored1"}}, {"anim_name", "idle"}, {"random_walk", true}});
  step(15100);
  EXPECT_FALSE(pet->walking());  // the wait is over, but the sequence still plays
  int ended = 0;
  // The next draw is for the walk itself: 60 points, above the minimum of 50.
  dice = {60};
  pet->set_animation_sequence({{"sequence", {"3a"}},
                               {"anim_name", "random"},
                               {"anim_callback", stats_callbacks::hold([&](const Json&) { ++ended; })}});
  step(4000);  // 3a plays to its end
  EXPECT_EQ(ended, 1);
  // The walk was due since the 15 s mark and starts only now that a sequence has ended.
  EXPECT_TRUE(pet->walking());
  // Withdrawn: no walk after the next sequence.
  pet->walk_to(std::nullopt, false, true);
  pet->set_animation_sequence({{"sequence", {"bored1"}}, {"anim_name", "idle"}, {"random_walk", true}});
  // A later sequence with random_walk false takes back the walk the one before asked for.
  pet->set_animation_sequence({{"sequence", {"bored1"}}, {"anim_name", "idle"}, {"random_walk", false}});
  step(31000);
  pet->set_animation_sequence({{"sequence", {"3a"}},
                               {"anim_name", "random"},
                               {"anim_callback", stats_callbacks::hold([&](const Json&) { ++ended; })}});
  step(4000);
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(pet->walking());
}

TEST_F(PetEffectsTest, ATouchWellBehindThePetTurnsItRound) {
  // The room goes on the stage so that touches can reach the pet.
  platform::display::stage().root().insert(room);
  int turns = 0;
  pet->on_turn = [&] { ++turns; };
  // Touches are given in content coordinates, so the pet's position is converted once and the
  // offsets are added to it.
  const float px = pet->local_to_content(0, 0).x;
  struct Case {
    float dx;
    bool turned;
  };
  // Facing right: in front, just behind, well behind.
  for (auto c : std::vector<Case>{{100, false}, {-40, false}, {-60, true}}) {
    const float before = pet->xScale;
    platform::input::touch("began", px + c.dx, 100, 7, frame_ms);
    platform::input::touch("ended", px + c.dx, 100, 7, frame_ms);
    EXPECT_EQ(pet->xScale != before, c.turned) << c.dx;
  }
  EXPECT_EQ(turns, 1);
  EXPECT_LT(pet->xScale, 0);
  // The pet now faces left, so a touch 100 points to the right is well behind it; with flipping
  // disabled it must stay as it is.
  pet->set_char_flip(false);
  platform::input::touch("began", px + 100, 100, 8, frame_ms);
  platform::input::touch("ended", px + 100, 100, 8, frame_ms);
  EXPECT_LT(pet->xScale, 0);
  // The stage is shared by the process, so the room is taken off before the test ends.
  room->remove_self();
}

}  // namespace
