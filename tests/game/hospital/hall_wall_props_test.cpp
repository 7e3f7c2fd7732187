// The hall's wall clock and bulletin board in the running hall: the hands on
// the local time, the whirl a tap starts and what it ignores, the pencil's
// jump that turns it over, and the board and pencil bouncing apart.
#include <cmath>
#include <ctime>

#include "game/hospital/reception_room.hpp"
#include "game/state/state_env.hpp"
#include "tests/game/hospital/hall_fixture.hpp"

namespace hr = hospital_reception;
using platform::display::TouchEvent;

namespace {

// Epoch seconds of today's `hour`:`minute` on the machine's local clock.
std::int64_t local_epoch(int hour, int minute) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = 10;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

float turn(float degrees) {
  const float r = std::fmod(degrees, 360.f);
  return r < 0 ? r + 360 : r;
}

}  // namespace

class HallWallProps : public HallTest {
 protected:
  std::int64_t clock_now = 0;
  void SetUp() override {
    HallTest::SetUp();
    state_env::hooks().now = [this] { return clock_now; };
  }
  void TearDown() override {
    state_env::hooks().now = nullptr;
    HallTest::TearDown();
  }
  TouchEvent began(const platform::display::NodePtr& target) {
    TouchEvent e;
    e.phase = "began";
    e.id = 3;
    e.target = target;
    return e;
  }
};

TEST_F(HallWallProps, TheHandsShowTheLocalTimeAndComeBackToItAfterAWhirlThatIgnoresTaps) {
  auto clock = std::dynamic_pointer_cast<hr::Clock>(room->item("clock"));
  ASSERT_TRUE(clock);
  struct Case {
    int hour, minute;
    float hour_hand, minute_hand;
  } cases[] = {{15, 30, 105, 180}, {0, 0, 0, 0}, {12, 0, 0, 0}, {23, 59, 359.5f, 354}};
  for (const auto& c : cases) {
    clock_now = local_epoch(c.hour, c.minute);
    h->advance(1100);  // the next tick of the clock's own update
    EXPECT_FLOAT_EQ(clock->hour->rotation, c.hour_hand) << c.hour << ":" << c.minute;
    EXPECT_FLOAT_EQ(clock->minute->rotation, c.minute_hand) << c.hour << ":" << c.minute;
  }

  clock_now = local_epoch(15, 30);
  h->advance(1100);
  EXPECT_TRUE(clock->touch(began(clock)));
  h->advance(300);
  ASSERT_TRUE(clock->spinning());
  const float mid_hour = clock->hour->rotation;
  EXPECT_GT(mid_hour, 105.f) << "the hour hand whirls forward";
  // Mid-whirl: a second tap and the time moving on both leave the whirl alone.
  clock_now = local_epoch(16, 0);
  clock->touch(began(clock));
  h->advance(200);
  EXPECT_GT(clock->hour->rotation, mid_hour);
  EXPECT_LT(clock->hour->rotation, 105.f + 360.f);
  h->advance(300);  // 800 ms after the first tap: its 750 ms whirl is over
  EXPECT_FALSE(clock->spinning()) << "the second tap started no second whirl";
  EXPECT_FLOAT_EQ(turn(clock->hour->rotation), 120) << "at rest the hands show the time again (16:00)";
  EXPECT_FLOAT_EQ(turn(clock->minute->rotation), 0);
  // The clock whirls again once it has stopped.
  clock->touch(began(clock));
  h->advance(100);
  EXPECT_TRUE(clock->spinning());
}

TEST_F(HallWallProps, ThePencilJumpsOverOnceAJumpAndTheBoardBouncesOnItsOwn) {
  auto board = std::dynamic_pointer_cast<hr::BulletinBoard>(room->item("bulletin_board"));
  ASSERT_TRUE(board);
  auto pencil = board->layers->at("pencil");
  auto face_1 = board->items->at("pencil_1"), face_2 = board->items->at("pencil_2");
  auto image = board->items->at("board");
  const float rest_y = pencil->y;

  board->touch(began(pencil));
  h->advance(150);
  EXPECT_TRUE(pencil->fields.value("is_busy", false));
  EXPECT_LT(pencil->y, rest_y) << "in the air";
  // A tap in the air does nothing; the board still bounces while the pencil flies.
  board->touch(began(pencil));
  board->touch(began(image));
  EXPECT_TRUE(image->fields.value("is_busy", false));
  h->advance(100);
  EXPECT_NE(image->xScale, 1.f) << "the board squashes";
  h->advance(700);
  EXPECT_FALSE(pencil->fields.value("is_busy", false));
  EXPECT_FALSE(image->fields.value("is_busy", false));
  EXPECT_FLOAT_EQ(pencil->y, rest_y);
  EXPECT_FLOAT_EQ(turn(pencil->rotation), 180) << "one turn over, not two";
  EXPECT_FLOAT_EQ(face_1->alpha, 0);
  EXPECT_FLOAT_EQ(face_2->alpha, 1);
  EXPECT_FLOAT_EQ(image->xScale, 1);

  board->touch(began(pencil));
  h->advance(900);
  EXPECT_FLOAT_EQ(turn(pencil->rotation), 0) << "the next jump turns it back";
  EXPECT_FLOAT_EQ(face_1->alpha, 1);
  EXPECT_FLOAT_EQ(face_2->alpha, 0);
}
