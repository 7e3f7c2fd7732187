/*
 * Checks the contact events that the physics world hands out when bodies touch and part. Tests
 * place display nodes with bodies, advance the world with run() and compare the recorded events
 * with the expected ones. The fixture records every event heard by a world listener, while single
 * tests add listeners to a body to see the same contact from its side. Several tests change the
 * world from inside a callback by removing bodies, stopping it or dropping listeners, and check
 * what is still delivered afterwards.
 */
#include <algorithm>
#include <map>

#include "tests/platform/physics/fixture.hpp"

namespace physics_test {
namespace {

using physics::BodyDef;
using physics::BodyType;
using physics::Collision;
using physics::FixtureDef;
using physics::Shape;

// What a listener saw, with the names of the nodes as they were then.
struct Seen {
  std::string phase, a, b;
  int ea = 0, eb = 0;
  float x = 0, y = 0;
};

// Copies the names at once, since the event holds its nodes weakly and a listener may remove them
// later. A node that no longer exists is recorded as "<gone>".
Seen seen_of(const Collision& c) {
  auto name = [](const platform::display::WeakNode& w) {
    auto n = w.lock();
    return n ? n->name : std::string("<gone>");
  };
  // Filled by position, so this order must match the order of the members in Seen.
  return {c.phase, name(c.object1), name(c.object2), c.element1, c.element2, c.x, c.y};
}

class CollisionTest : public PhysicsTest {
 protected:
  std::vector<Seen> world_seen;
  void SetUp() override {
    PhysicsTest::SetUp();
    w.add_collision_listener([this](const Collision& c) { world_seen.push_back(seen_of(c)); });
  }
  // A dynamic circle of radius 10 that fits its 20 by 20 node. Whatever shape `f` has is replaced,
  // but its bounce and other values are kept. Pass `out` to get the body as well.
  std::shared_ptr<display::Quad> ball(const std::string& name, float x, float y, physics::BodyPtr* out = nullptr,
                                      FixtureDef f = bounceless()) {
    auto n = rect(x, y, 20, 20);
    n->name = name;
    BodyDef def;
    f.shape = Shape::circle(10);
    def.fixtures.push_back(f);
    auto b = w.add_body(n, def);
    if (out) *out = b;
    return n;
  }
  // Without bounce a landed ball stays down, so one landing gives one "began" and no stray
  // "ended".
  static FixtureDef bounceless() {
    FixtureDef f;
    f.bounce = 0;
    return f;
  }
  // Looks at both sides, because the order of the two bodies in a world event is not fixed.
  int count(const std::vector<Seen>& v, const std::string& phase, const std::string& who) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [&](const Seen& s) {
      return s.phase == phase && (s.a == who || s.b == who);
    }));
  }
};

TEST_F(CollisionTest, BeganAndEndedReachTheWorldAndBothBodies) {
  floor(300);
  physics::BodyPtr b;
  ball("ball", 240, 200, &b);
  std::vector<Seen> own;
  b->add_collision_listener([&](const Collision& c) { own.push_back(seen_of(c)); });
  run(120);
  ASSERT_GE(world_seen.size(), 1u);
  EXPECT_EQ(world_seen[0].phase, "began");
  EXPECT_TRUE((world_seen[0].a == "ball" && world_seen[0].b == "floor") ||
              (world_seen[0].a == "floor" && world_seen[0].b == "ball"));
  ASSERT_GE(own.size(), 1u);
  EXPECT_EQ(own[0].a, "ball") << "a body's own listener finds itself first";
  EXPECT_EQ(own[0].b, "floor");
  EXPECT_NEAR(own[0].y, 300, 1.0) << "the contact point is where they touch";
  EXPECT_NEAR(own[0].x, 240, 1.0);
  // Lift it off: the contact ends.
  b->node()->y = 100;
  run(2);
  EXPECT_EQ(count(own, "ended", "floor"), 1);
  EXPECT_EQ(count(world_seen, "ended", "ball"), 1);
}

TEST_F(CollisionTest, ElementsNameTheFixtureCountedFromOne) {
  // A car-like body: hull, a sensor underneath and one on the roof.
  floor(300);
  auto car = rect(240, 200, 100, 40);
  car->name = "car";
  BodyDef def;
  FixtureDef hull;
  hull.shape = Shape::box(100, 30);
  FixtureDef ground_sensor;
  // Points are relative to the middle of the body with y downwards. The hull's underside is at 15
  // and the sensor reaches down to 30.
  ground_sensor.shape = Shape::polygon({{-5, 20}, {5, 20}, {5, 30}, {-5, 30}});
  ground_sensor.isSensor = true;
  FixtureDef roof_sensor;
  roof_sensor.shape = Shape::box(10, 10, 0, -20);
  roof_sensor.isSensor = true;
  // The order here gives the element numbers in the events: hull 1, ground sensor 2, roof sensor
  // 3.
  def.fixtures = {hull, ground_sensor, roof_sensor};
  auto body = w.add_body(car, def);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->fixture_count(), 3u);
  std::vector<Seen> own;
  body->add_collision_listener([&](const Collision& c) {
    if (c.phase == "began") own.push_back(seen_of(c));
  });
  run(240);
  // The sensor pokes 15 points under the hull: it touches the floor first.
  ASSERT_GE(own.size(), 2u);
  // The sensor meets the floor at 300 when the car is at y = 270, the hull only at 285, so element
  // 2 has to be reported before element 1.
  EXPECT_EQ(own[0].ea, 2);
  EXPECT_EQ(own[0].eb, 1);
  EXPECT_EQ(own[1].ea, 1);
  EXPECT_TRUE(std::none_of(own.begin(), own.end(), [](const Seen& s) { return s.ea == 3; }));
  // The sensor does not hold the car up: the hull rests on the floor.
  EXPECT_NEAR(car->y, 285, 1.0);
}

TEST_F(CollisionTest, SensorsReportWithoutPushing) {
  auto zone = rect(240, 200, 100, 20);
  zone->name = "zone";
  BodyDef def;
  def.type = BodyType::Static;
  FixtureDef f;
  f.isSensor = true;
  def.fixtures = {f};
  ASSERT_TRUE(w.add_body(zone, def));
  auto b = ball("ball", 240, 100);
  run(90);
  // Well below the zone, which ends at y = 210, so the contact has both begun and ended by now.
  EXPECT_GT(b->y, 250) << "fell through";
  EXPECT_EQ(count(world_seen, "began", "zone"), 1);
  EXPECT_EQ(count(world_seen, "ended", "zone"), 1);
  auto began = std::find_if(world_seen.begin(), world_seen.end(), [](const Seen& s) { return s.phase == "began"; });
  EXPECT_NEAR(began->x, 240, 1.0);
  // A sensor contact has no exact touching point to expect, so the zone's own range of 190 to 210
  // is allowed 5 points more on each side.
  EXPECT_GT(began->y, 185);
  EXPECT_LT(began->y, 215);
}

TEST_F(CollisionTest, FiltersDecideWhoCollides) {
  struct Case {
    const char* what;
    physics::Filter a, b;
    bool collide;
  };
  // Filter values are category, mask and group. Both masks must accept the other's category: in
  // the third case the second body accepts category 2, but mask 1 of the first does not contain 4,
  // so they pass through. An equal non-zero group decides before the masks, positive for touching
  // and negative for not.
  const Case cases[] = {
      {"defaults", {}, {}, true},
      {"mask without the other's category", {0x0001, 0x0000, 0}, {}, false},
      {"category 2 against mask 1", {0x0002, 0x0001, 0}, {0x0004, 0x0002, 0}, false},
      {"categories in each other's masks", {0x0002, 0x0004, 0}, {0x0004, 0x0002, 0}, true},
      {"same negative group", {0x0001, 0xFFFF, -1}, {0x0001, 0xFFFF, -1}, false},
      {"same positive group beats the masks", {0x0001, 0x0000, 3}, {0x0001, 0x0000, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.reset();
    w.start();
    // Without gravity the body slides straight along y = 100 towards the other one.
    w.set_gravity(0, 0);
    auto na = rect(100, 100, 20, 20);
    auto nb = rect(200, 100, 20, 20);
    BodyDef da, db;
    db.type = BodyType::Static;
    FixtureDef fa = bounceless(), fb;
    fa.filter = c.a;
    fb.filter = c.b;
    da.fixtures = {fa};
    db.fixtures = {fb};
    auto a = w.add_body(na, da);
    auto b = w.add_body(nb, db);
    a->set_linear_velocity(120, 0);
    int touches = 0;
    a->add_collision_listener([&](const Collision&) { ++touches; });
    run(60);
    EXPECT_EQ(touches > 0, c.collide);
    // Both nodes are 20 wide, so a body that is stopped ends at about 200 - 10 - 10 = 180; one
    // that passes through gets well beyond 185.
    EXPECT_EQ(na->x < 185, c.collide) << "passes through when they do not collide";
  }
}

TEST_F(CollisionTest, RemovingInsideTheCallbackIsSafeAndFinal) {
  // A player lands on balloons that pop on touch; its own listener removes
  // them at once, another body is created from the callback.
  physics::BodyPtr player;
  ball("player", 240, 100, &player);
  std::vector<physics::BodyPtr> balloons;
  for (int i = 0; i < 3; ++i) {
    auto n = rect(240, 150 + 25 * i, 30, 10);
    n->name = "balloon";
    BodyDef def;
    def.type = BodyType::Static;
    FixtureDef f;
    f.isSensor = true;
    def.fixtures = {f};
    balloons.push_back(w.add_body(n, def));
  }
  std::vector<Seen> own;
  std::shared_ptr<display::Quad> spawned;
  player->add_collision_listener([&](const Collision& c) {
    own.push_back(seen_of(c));
    if (c.phase != "began") return;
    // In a body's own listener body1 is that body itself, so the balloon is body2.
    auto other = c.body2.lock();
    // A failed ASSERT leaves just this callback, not the whole test.
    ASSERT_TRUE(other);
    EXPECT_TRUE(w.remove_body(other));
    // Removal takes effect at once, even in the middle of handing out events, so a second attempt
    // finds nothing to remove.
    EXPECT_FALSE(w.remove_body(other));
    auto node = c.object2.lock();
    if (node) node->remove_self();
    // Three balloons pop, but only the first one may create the extra body.
    if (!spawned) {
      spawned = rect(400, 0, 10, 10);
      EXPECT_TRUE(w.add_body(spawned));
    }
  });
  run(120);
  EXPECT_EQ(count(own, "began", "balloon") + count(own, "began", "<gone>"), 3);
  EXPECT_EQ(count(own, "ended", "balloon") + count(own, "ended", "<gone>"), 0)
      << "a removed body reports no further contact";
  // The shared pointers keep the handles alive after removal, and valid() tells that the body
  // behind them is gone.
  for (auto& b : balloons) EXPECT_FALSE(b->valid());
  EXPECT_TRUE(spawned && w.body_of(*spawned));
  EXPECT_GT(spawned->y, 0) << "the body made in the callback takes part in later steps";
}

TEST_F(CollisionTest, ABodyRemovedByAnEarlierReportIsSkipped) {
  // Both balls reach the floor in the same step; whichever reports first
  // removes the other, which then must not report at all.
  floor(300);
  physics::BodyPtr a, b;
  // Equal heights give equal falls of 10 points, so both contacts begin in the same step.
  ball("a", 100, 280, &a);
  ball("b", 300, 280, &b);
  int reports = 0;
  a->add_collision_listener([&](const Collision&) {
    ++reports;
    w.remove_body(b);
  });
  b->add_collision_listener([&](const Collision&) {
    ++reports;
    w.remove_body(a);
  });
  run(30);
  EXPECT_EQ(reports, 1);
  // Exactly one of the two survives. Which one depends on the order of the reports, so the test
  // does not name it.
  EXPECT_NE(a->valid(), b->valid());
  EXPECT_EQ(count(world_seen, "began", "a") + count(world_seen, "began", "b"), 1);
}

TEST_F(CollisionTest, RemovingSelfAndStoppingTheWorldFromACallback) {
  floor(300);
  physics::BodyPtr b;
  ball("ball", 240, 280, &b);
  b->add_collision_listener([&](const Collision& c) {
    if (c.phase == "began") {
      EXPECT_TRUE(w.remove_body(b));
    }
  });
  run(30);
  EXPECT_FALSE(b->valid());
  // Removing the body in its own listener must not keep the event under way from the world
  // listener.
  EXPECT_EQ(count(world_seen, "began", "ball"), 1) << "the event itself still reaches everyone";

  physics::BodyPtr c;
  ball("other", 240, 280, &c);
  w.add_collision_listener([&](const Collision&) { w.stop(); });
  run(30);
  EXPECT_EQ(w.state(), physics::World::State::Stopped);
  // Stopping the world also ends its bodies, so a handle kept from before is no longer valid.
  EXPECT_FALSE(c->valid());
}

TEST_F(CollisionTest, ListenersCanBeRemovedWhileEventsAreHandedOut) {
  floor(300);
  physics::BodyPtr b;
  ball("ball", 240, 280, &b);
  int first = 0, second = 0;
  // The first listener captures this by reference, because the id is known only after the second
  // one has been added.
  std::uint64_t second_id = 0;
  b->add_collision_listener([&](const Collision&) {
    ++first;
    b->remove_collision_listener(second_id);
  });
  second_id = b->add_collision_listener([&](const Collision&) { ++second; });
  run(30);
  EXPECT_GE(first, 1);
  // The first listener runs before the second and removes it, so the second must not be called
  // even for the event being handed out.
  EXPECT_EQ(second, 0);
}

TEST_F(CollisionTest, DeactivatingABodyEndsItsContacts) {
  floor(300);
  physics::BodyPtr b;
  ball("ball", 240, 280, &b);
  run(30);
  ASSERT_EQ(count(world_seen, "began", "ball"), 1);
  b->set_active(false);
  // The ball has not moved; being inactive is enough to end the contact in the next run.
  run(1);
  EXPECT_EQ(count(world_seen, "ended", "ball"), 1);
}

// A bouncy ball thrown down at the floor: the body already moves up again
// when the contact is handed out, the event still tells how fast it came.
TEST_F(CollisionTest, TheBeganEventCarriesTheVelocitiesTheBodiesHitWith) {
  floor(300);
  physics::BodyPtr b;
  FixtureDef f;
  f.bounce = 0.2f;
  ball("ball", 240, 250, &b, f);
  b->set_linear_velocity(0, 600);
  std::vector<Collision> own;
  float now_vy = 0;
  b->add_collision_listener([&](const Collision& c) {
    // Keeps the velocity at the first "began" alone, since later contacts would overwrite it with
    // another value.
    if (c.phase == "began" && own.empty()) now_vy = b->linear_velocity().y;
    own.push_back(c);
  });
  run(30);
  ASSERT_FALSE(own.empty());
  EXPECT_LT(now_vy, 0) << "bounced before the event";
  // velocity1 belongs to the ball, as the listener sits on its body. It still holds the downward
  // speed of 600 or so, although the live velocity read above has already turned upwards.
  EXPECT_GT(own[0].velocity1.y, 500) << "the ball came down fast";
  EXPECT_NEAR(own[0].velocity2.y, 0, 0.01) << "the floor does not move";
  ASSERT_GE(world_seen.size(), 1u);
}

}  // namespace
}  // namespace physics_test
