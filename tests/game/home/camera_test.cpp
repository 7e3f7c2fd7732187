/*
 * Exercises how a room wider than the screen scrolls under the pet. The fixture builds a 945-point
 * room with one pet; the tests then move the pet, set camera flags or drag, and read the room's x
 * together with the pet's on-screen x. Scrolling is held in the room's own x, kept between cam_min
 * and cam_max, so the pet can end up off its margin once the room runs out.
 */
#include <gtest/gtest.h>

#include "tests/game/home/room_fixture.hpp"

class CameraTest : public RoomTest {
 protected:
  inv::ExtendedRoomPtr room;
  lib_character::CharacterPtr pet;
  void SetUp() override {
    RoomTest::SetUp();
    inv::RoomParams p;
    p.room_name = "spa_reception";
    p.width = 945;
    p.char_min_x = 240 - 472.5f + 100;
    p.char_max_x = 240 + 472.5f - 100;
    room = inv::new_extended_room(p);
    room->add_layer("back");
    room->add_layer("character");
    auto bg = platform::display::new_rect(room->layer("back").get(), 240, 160, 945, 320);
    bg->name = "background";
    platform::display::adopt(nullptr, room);
    rooms.push_back(room);
    pet = add_pet(room, 240, 285);
  }
  // Includes the room's scroll: a pet at 150 in a room moved to 10 is at 160 on the screen.
  float screen_x() { return pet->parent()->local_to_content(pet->x, pet->y).x; }
};

TEST_F(CameraTest, RangeAndPositioning) {
  // The room is 945 - 480 = 465 points wider than the screen, and half of that, 232.5, is the
  // travel to either side.
  EXPECT_FLOAT_EQ(room->cam_min, -232.5f);
  EXPECT_FLOAT_EQ(room->cam_max, 232.5f);
  room->position_camera(100);
  room->position_camera(std::nullopt);
  EXPECT_FLOAT_EQ(room->x, 100);
  room->position_camera(999);
  EXPECT_FLOAT_EQ(room->x, 232.5f);
  room->position_camera(-999);
  EXPECT_FLOAT_EQ(room->x, -232.5f);
  ASSERT_TRUE(room->handle().can_position_camera());
  EXPECT_EQ(room->handle().camera_range(), std::make_pair(-232.5, 232.5));
}

TEST_F(CameraTest, FollowPutsThePetOnTheMarginAtOnce) {
  pet->x = 150;  // 150 from the left edge
  room->enterFrame();
  EXPECT_FLOAT_EQ(screen_x(), 160);
  EXPECT_FLOAT_EQ(room->x, 10);
  pet->x = -400;
  room->enterFrame();
  EXPECT_FLOAT_EQ(room->x, 232.5f) << "the room's left end at the screen edge";
  pet->freeze_camera = true;
  pet->x = 500;
  room->enterFrame();
  EXPECT_FLOAT_EQ(room->x, 232.5f);
}

TEST_F(CameraTest, GlideToACentreWithAnOffsetAtHalfSpeed) {
  pet->fix_camera = pet->center_camera = true;
  pet->fields["camera_offset"] = 130;
  pet->fields["camera_speed_factor"] = 0.5;
  pet->x = 240;  // 130 short of cx + 130
  int frames = 0;
  while (pet->fix_camera && frames < 100) {
    const float before = room->x;
    room->enterFrame();
    ++frames;
    // The frame that arrives clears fix_camera, so its step is left out of this check; 130 points
    // at 5 a frame make 26 frames.
    if (pet->fix_camera) { EXPECT_FLOAT_EQ(room->x - before, 5) << frames; }
  }
  EXPECT_EQ(frames, 26);
  EXPECT_FLOAT_EQ(screen_x(), 370);
  EXPECT_FALSE(pet->center_camera);
  EXPECT_FALSE(pet->fields.contains("camera_offset"));
  EXPECT_FALSE(pet->fields.contains("camera_speed_factor"));
}

TEST_F(CameraTest, ACarriedPetScrollsTheRoomUntilItsEnd) {
  pet->current_state = "air";
  // A carried pet is held 100 from the right edge, at 480 - 100 = 380, so its own x has to grow as
  // the room moves left.
  pet->x = 390;  // 90 from the right edge
  room->enterFrame();
  EXPECT_FLOAT_EQ(room->x, -10);
  EXPECT_FLOAT_EQ(screen_x(), 380);
  for (int i = 0; i < 30; ++i) {
    room->enterFrame();
    EXPECT_FLOAT_EQ(screen_x(), room->x > -232.5f ? 380 : screen_x());
  }
  EXPECT_FLOAT_EQ(room->x, -232.5f);
  pet->current_state = "floor";
  lib_stats::store().friend_mode = true;
  room->friend_mode = true;
  pet->x = 0;
  room->enterFrame();
  EXPECT_FLOAT_EQ(room->x, -232.5f) << "no following in a friend's home";
  lib_stats::store().friend_mode = false;
}

TEST_F(CameraTest, DragPansOnlyWhenTouchable) {
  room->start_camera(true);
  // start_camera(true) alone lets the camera follow the pet but not pan by finger; the second
  // argument turns panning on.
  drag(240, 100, 140, 100);
  EXPECT_FLOAT_EQ(room->x, 0);
  room->start_camera(true, true);
  drag(240, 100, 140, 100);
  EXPECT_FLOAT_EQ(room->x, -100);
  room->start_camera(false);
  drag(240, 100, 340, 100);
  EXPECT_FLOAT_EQ(room->x, -100);
  room->start_camera(true);
  pet->x = 150 - room->x;  // at 150 on the screen
  frame_step(20);
  EXPECT_FLOAT_EQ(screen_x(), 160) << "the per-frame step";
}
