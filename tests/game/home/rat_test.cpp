/*
 * Puts the rat through its run, the hits that turn and stun it, the hold by the tail and the drop,
 * then checks how rooms start it and pass it on. Bare rats come from bare_rat() and are driven
 * directly; room rats come from rat_run() or on_create(). When a room's rat leaves, rat_data and
 * rat_spawn_offset in inv::module_state() carry it to the next room built. Three clocks are
 * separate: frame_step moves the rat, run_ms dates its exit, and now, in seconds, tells when a new
 * one is due.
 */
#include <gtest/gtest.h>

#include "game/ui/interface_style.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/home/room_fixture.hpp"

class RatTest : public RoomTest {
 protected:
  // The run time in ms that the code under test reads. frame_step does not advance it; a test sets
  // it by hand, so the follow window can be hit to the millisecond.
  double run_ms = 0;
  void SetUp() override {
    RoomTest::SetUp();
    globals().run_time_ms = [this] { return run_ms; };
    platform::physics::world().reset();
  }
  void TearDown() override {
    platform::physics::world().reset();
    RoomTest::TearDown();
  }
  // The rat stands alone, with no room around it, on the line y = 300. It is kept in held, so a
  // test has to end with destroy_rats() while the fixture still stands.
  std::shared_ptr<inv::Rat> bare_rat(float x, int direction, bool run_out = false) {
    inv::RatParams p;
    p.x = x;
    p.y = 300;
    p.direction = direction;
    p.run_out = run_out;
    auto r = inv::new_rat(p);
    platform::display::adopt(nullptr, r);
    held.push_back(r);
    return r;
  }
  // Aims 10 points above the rat's own position, through its parent's coordinates, so it works in
  // whatever layer the rat is.
  void tap_rat(const std::shared_ptr<inv::Rat>& r) {
    auto c = r->parent()->local_to_content(r->x, r->y - 10);
    tap(c.x, c.y);
  }
  // Runs the rat, stuns it with three taps and takes it by the tail; returns
  // where the finger holds it.
  auto catch_rat(const std::shared_ptr<inv::Rat>& r) {
    // The dice are filled after run(), so the 2000 is not spent on the run's own draws. The finger
    // stays down on return: the caller has to end that touch and step finger on.
    r->run();
    dice = {2000};
    for (int i = 0; i < 3; ++i) tap_rat(r);
    EXPECT_EQ(r->mode, "dizzy");
    auto c = r->parent()->local_to_content(r->x, r->y - 10);
    touch("began", c.x, c.y);
    return c;
  }
  std::vector<std::shared_ptr<inv::Rat>> held;
  void destroy_rats() {
    for (auto& r : held) r->destroy();
    held.clear();
  }
};

TEST_F(RatTest, TapsTurnItBackFasterThenStunAndItWakesToTheNearerEdge) {
  dice = {1};  // the first run goes out of the room
  auto r = bare_rat(100, 1);
  r->run();
  ASSERT_TRUE(r->spine) << "the placeholder skeleton is read";
  EXPECT_EQ(r->mode, "running");
  frame_step(200);
  tap_rat(r);
  // A hit multiplies the speed by 1.25: 150, 187.5, 234.375. The third one stuns the rat and sets
  // 500, and waking multiplies once more to 625.
  EXPECT_DOUBLE_EQ(r->speed, 187.5);
  EXPECT_EQ(r->direction, -1) << "it turns back";
  EXPECT_LT(r->spine->xScale, 0) << "and faces the way it runs";
  frame_step(100);
  tap_rat(r);
  EXPECT_DOUBLE_EQ(r->speed, 234.375);
  EXPECT_EQ(r->direction, 1);
  frame_step(100);
  dice = {1500};
  tap_rat(r);
  EXPECT_EQ(r->mode, "dizzy");
  EXPECT_DOUBLE_EQ(r->speed, 500);
  const float stunned_x = r->x;
  // The stun lasts the rolled 1500 ms: at 1400 the rat still stays put, at 1600 it runs.
  frame_step(1400);
  EXPECT_FLOAT_EQ(r->x, stunned_x) << "a stunned rat stays";
  frame_step(200);
  EXPECT_EQ(r->mode, "running");
  EXPECT_DOUBLE_EQ(r->speed, 625);
  EXPECT_EQ(r->direction, -1) << "x 100 or so: the left edge is nearer";
  destroy_rats();
}

// A stunned rat that edit mode sends running keeps its way and its speed:
// the wake-up it was waiting for no longer turns it back mid-run.
TEST_F(RatTest, AStunnedRatSentRunningIsNotTurnedBackByItsWakeUp) {
  dice = {1};
  auto r = bare_rat(300, -1, true);
  r->run();
  frame_step(50);
  for (int i = 0; i < 3; ++i) {
    dice = {1500};
    tap_rat(r);
    frame_step(50);
  }
  ASSERT_EQ(r->mode, "dizzy");
  // 700 differs from the 625 a wake-up would give, so a late wake-up would show in the speed as
  // well as in the direction.
  r->speed = 700;
  r->run();
  const int way = r->direction;
  frame_step(300);
  EXPECT_EQ(r->direction, way) << "the run goes on the way it started";
  EXPECT_DOUBLE_EQ(r->speed, 700);
  frame_step(1700);
  EXPECT_EQ(r->direction, way);
  EXPECT_DOUBLE_EQ(r->speed, 700);
  destroy_rats();
}

TEST_F(RatTest, TargetsInsideTheRoomTurnItBackAndTheRunEndsOutside) {
  // A new rat from the left, its first target just past the centre.
  dice = {50, 160};
  auto r = bare_rat(-50, 0);
  float stop_x = 0;
  int stops = 0;
  r->options.stop_callback = [&](float x, double, int dir) {
    stop_x = x;
    ++stops;
    EXPECT_EQ(dir, -1);
  };
  r->run();
  EXPECT_EQ(r->direction, 1) << "towards the centre";
  EXPECT_TRUE(r->run_out) << "the next target leaves the room";
  // At 150 points a second this covers 630 points, enough to run in past the centre and back out
  // to -50.
  frame_step(4200);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(stop_x, -50) << "back out the way it came, 50 points past the edge";
  destroy_rats();
}

TEST_F(RatTest, ACaughtRatHangsOnAJointAndDropsBackToItsLine) {
  auto r = bare_rat(200, 1, true);
  int drops = 0;
  bool asked = false;
  r->options.pickup_callback = [&] { return asked = true; };
  r->options.drop_callback = [&] { ++drops; };
  auto c = catch_rat(r);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(r->carried());
  EXPECT_TRUE(platform::physics::world().started()) << "the rat starts the world it hangs in";
  touch("moved", c.x, -40);
  touch("ended", c.x, -40);
  ++finger;
  EXPECT_FALSE(platform::physics::world().started()) << "and stops it on release";
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(r->mode, "dropping");
  frame_step(320);
  EXPECT_FLOAT_EQ(r->y, 300);
  EXPECT_EQ(r->mode, "running");
  EXPECT_DOUBLE_EQ(r->speed, 625);
  // While the wool game runs the world, the rat leaves it alone.
  platform::physics::world().start();
  auto r2 = bare_rat(200, 1, true);
  r2->options.pickup_callback = [] { return false; };
  r2->run();
  for (int i = 0; i < 3; ++i) tap_rat(r2);
  c = r2->parent()->local_to_content(r2->x, r2->y - 10);
  touch("began", c.x, c.y);
  touch("ended", c.x, c.y);
  ++finger;
  EXPECT_TRUE(platform::physics::world().started());
  destroy_rats();
}

// The room: a rat that left follows into the neighbouring room for 2000 ms.
TEST_F(RatTest, FollowWindowHopsAndTheTown) {
  struct Case {
    const char* from;
    int exit_side;  // -1 left, 1 right
    double later_ms;
    const char* bound_for;
    const char* built;  // the room built next
    bool follows;
  };
  // The follow window includes its end, 2000 ms but not 2001, and the room built must be the one
  // the rat was bound for: a rat bound for the bathroom does not turn up in the bedroom.
  const Case cases[] = {
      {"home_kitchen", 1, 2000, "livingroom", "livingroom", true},
      {"home_kitchen", 1, 2001, "livingroom", "livingroom", false},
      {"home_kitchen", -1, 500, "bathroom", "bathroom", true},
      {"home_kitchen", -1, 500, "bathroom", "bedroom", false},
      // The town builds no room object: the record is dropped at the next build.
      {"home_bathroom", -1, 10, "zorarerar", "kitchen", false},
      {"home_art_room", 1, 10, "zorarerar", "bathroom", false},
  };
  lib_stats::set_game_data("last_shower", now);
  for (const auto& c : cases) {
    // rat_data and rat_spawn_offset outlive a room, so each row starts from an empty state.
    inv::module_state() = {};
    run_ms = 0;
    home_lib_interface::flags().current_scene = c.from;
    auto room = make_room(std::string(c.from).substr(5));
    room->rat_run({{"spawn_x", 240}, {"speed", 200}, {"direction", c.exit_side}, {"run_out", true}});
    ASSERT_TRUE(room->rat());
    // Set before the frames, so the rat's exit is dated 1000. With later_ms 2000 the next room is
    // built at 3000, a gap of exactly 2000; with 2001 it is just too late.
    run_ms = 1000;
    frame_step(3000);
    EXPECT_FALSE(room->rat()) << c.from;
    const Json d = inv::module_state().rat_data;
    ASSERT_TRUE(d.is_object()) << c.from;
    EXPECT_EQ(d["room"], std::string("home_") + c.bound_for);
    // Leaving makes the rat faster and moves its next entry outward: 200 * 1.2 = 240, and 240 + 50
    // = 290 on the right or 190 on the left.
    EXPECT_DOUBLE_EQ(d["speed"].get<double>(), 240);
    EXPECT_FLOAT_EQ(d["spawn_x"].get<float>(), 240 + 50 * c.exit_side);
    run_ms += c.later_ms;
    lib_stats::set_game_data("rat", nullptr);  // a new rat would be due
    auto next = make_room(c.built);
    next->on_create();
    EXPECT_EQ(static_cast<bool>(next->rat()), c.follows) << c.from << " " << c.later_ms << " " << c.built;
    EXPECT_TRUE(inv::module_state().rat_data.is_null());
    // A follower is that build's rat; a record not taken up still takes the build's draw.
    EXPECT_EQ(next->timers->count("rat_run"), 0u) << c.from << " " << c.later_ms << " " << c.built;
    if (c.follows) {
      EXPECT_DOUBLE_EQ(next->rat()->speed, 240);
      EXPECT_FLOAT_EQ(next->rat()->x, 240 + 50 * c.exit_side);
      EXPECT_EQ(next->rat()->direction, c.exit_side);
      next->destroy_item("rat");
    } else {
      // A chase that is broken off forgets its distance too, so a later rat starts without it.
      EXPECT_TRUE(inv::module_state().rat_spawn_offset.is_null());
      next->cancel_timer("rat_run");
    }
  }
}

TEST_F(RatTest, AChaseEntersFartherOutEachHop) {
  // A rat was seen just now, so no new one is due and the rat in a later room must be the
  // follower. run_ms stays 0, which keeps the follow window open however many frames pass.
  lib_stats::set_game_data("rat", now);
  double speed = 150;
  const char* order[] = {"bathroom", "kitchen", "livingroom", "bedroom"};
  for (int i = 0; i < 3; ++i) {
    home_lib_interface::flags().current_scene = std::string("home_") + order[i];
    auto room = make_room(order[i]);
    if (i == 0) room->rat_run({{"spawn_x", 300}, {"direction", 1}, {"run_out", true}});
    else room->on_create();
    ASSERT_TRUE(room->rat()) << order[i];
    EXPECT_DOUBLE_EQ(room->rat()->speed, speed);
    if (i > 0) { EXPECT_FLOAT_EQ(room->rat()->x, 240 + 50 * i); }
    frame_step(4000);
    ASSERT_TRUE(inv::module_state().rat_data.is_object());
    speed *= 1.2;
    EXPECT_DOUBLE_EQ(inv::module_state().rat_spawn_offset.get<double>(), 50.0 * (i + 1));
  }
}

TEST_F(RatTest, WhenANewRatComes) {
  struct Case {
    const char* what;
    Json last;  // seconds before now of the last rat; null: none
    int dice;
    bool shop, friends;
    bool timer;
  };
  // The chance roll passes at 50 and fails at 51, and the wait since the last rat is 600 s, end
  // included. Shop mode and a friend's home rule a rat out even with a roll of 1.
  const Case cases[] = {
      {"never one", nullptr, 50, false, false, true},
      {"chance missed", nullptr, 51, false, false, false},
      {"599 s ago", 599, 1, false, false, false},
      {"600 s ago", 600, 1, false, false, true},
      {"shop mode", nullptr, 1, true, false, false},
      {"a friend's home", nullptr, 1, false, true, false},
  };
  lib_stats::set_game_data("last_shower", now, true);  // no roll for a dirty pet
  for (const auto& c : cases) {
    lib_stats::set_game_data("rat", c.last.is_null() ? Json() : Json(now - c.last.get<int>()), true);
    home_lib_interface::flags().shop_mode = c.shop;
    lib_stats::store().friend_mode = c.friends;
    // First the chance, then the delay of 3000 ms before the rat runs.
    dice = {c.dice, 3000};
    auto room = make_room("bedroom");
    room->on_create();
    EXPECT_EQ(room->timers->count("rat_run") == 1, c.timer) << c.what;
    if (c.timer) {
      // Time moves on between build and arrival, so the check on the stamp shows that it is
      // written when the rat comes and not when the timer is set.
      now += 5;
      frame_step(3100);
      EXPECT_TRUE(room->rat()) << c.what;
      EXPECT_EQ(game("rat"), now) << c.what;
    }
    lib_stats::store().friend_mode = false;
    home_lib_interface::flags().shop_mode = false;
    // A row that sets no timer may leave rolls unspent, which would shift the draws of the next
    // row.
    dice.clear();
  }
}

TEST_F(RatTest, TheFirstTwoMinutesOfAGameHaveNoRat) {
  lib_stats::set_game_data("last_shower", now);
  const long long start = now;
  for (int after : {119, 120}) {
    now = start + after;
    auto room = make_room("kitchen");
    room->on_create();
    EXPECT_EQ(room->timers->count("rat_run"), after == 120 ? 1u : 0u) << after;
  }
}

TEST_F(RatTest, ActionsOfTheChaseAndThePetsEyes) {
  home_lib_interface::flags().current_scene = "home_livingroom";
  auto room = make_room("livingroom");
  auto pet = add_pet(room);
  room->rat_run({{"spawn_x", 200}, {"direction", 1}, {"run_out", true}});
  auto r = room->rat();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->parent(), room->layer("front").get());
  dice = {9, 2000};
  for (int i = 0; i < 3; ++i) tap_rat(r);
  // Worked out while the rat is in the front layer, but in content coordinates, so the point still
  // holds for the lift after the hold has moved the rat to the table layer.
  auto c = r->parent()->local_to_content(r->x, r->y - 10);
  touch("began", c.x, c.y);
  EXPECT_EQ(r->parent(), room->layer("table").get());
  touch("ended", c.x, c.y);
  ++finger;
  EXPECT_EQ(r->parent(), room->layer("front").get());
  const auto acts = heard_actions();
  EXPECT_EQ(std::count(acts.begin(), acts.end(), "rat_hit"), 3);
  EXPECT_EQ(std::count(acts.begin(), acts.end(), "rat_hang"), 1);
  EXPECT_EQ(std::count(acts.begin(), acts.end(), "rat_drop"), 1);
  ASSERT_FALSE(heard["daily_challenge"].empty());
  EXPECT_EQ(heard["daily_challenge"].back()["task"], "mouse_catch");
  // A pet at the table sends none of them.
  pet->current_state = "table";
  const auto before = heard_actions().size();
  room->rat_run({{"spawn_x", 200}, {"direction", 1}, {"run_out", true}});
  tap_rat(room->rat());
  EXPECT_EQ(heard_actions().size(), before);
  frame_step(5000);
  EXPECT_FALSE(room->rat());
}

// Edit mode can start while a finger holds the rat (a launch link): the shop
// button ends that finger first, so the rat is let go before it is disabled
// and sent running, and the finger's lift changes nothing.
TEST_F(RatTest, ARatHeldWhenItIsDisabledIsLetGoWhenTheFingerLifts) {
  for (const char* lift : {"ended", "cancelled"}) {
    SCOPED_TRACE(lift);
    auto r = bare_rat(200, 1, true);
    int drops = 0;
    r->options.pickup_callback = [] { return true; };
    r->options.drop_callback = [&] { ++drops; };
    auto c = catch_rat(r);
    ASSERT_TRUE(r->carried());
    // This is the release that counts: it lets the rat drop and stops the world, so the lift sent
    // below must not raise drops to 2.
    platform::input::cancel_touches();
    r->enable(false);
    r->speed = 700;
    r->run();
    touch(lift, c.x, c.y);
    ++finger;
    EXPECT_FALSE(r->carried());
    EXPECT_FALSE(platform::physics::world().started()) << "the world it started stops";
    EXPECT_EQ(drops, 1);
    destroy_rats();
  }
}
