/*
 * Checks which outlines may become collision shapes, and that accepted ones have the size, place
 * and mass they are drawn with. One table of polygons feeds two tests: the first asks the checking
 * function directly, the second sends the refused outlines through add_body and looks for the same
 * reason in the log. The remaining tests drop shapes on a floor or read masses, with 30 points to
 * the metre, so 900 square points weigh 1 kg at density 1.
 */
#include <cmath>

#include "tests/platform/physics/fixture.hpp"

namespace physics_test {
namespace {

using physics::BodyDef;
using physics::FixtureDef;
using physics::Shape;
using platform::display::Vec2;

struct PolygonCase {
  const char* what;
  std::vector<Vec2> vertices;
  bool ok;
  // A fragment to find in the reason, not the whole text; it is unused when the outline is
  // accepted.
  const char* why;
};

// Box2D asserts (or quietly swaps in a 2 m box) on outlines like these, so
// they have to be caught before it sees them.
const PolygonCase kPolygons[] = {
    {"triangle", {{0, 0}, {8, 50}, {-8, 50}}, true, ""},
    {"eight vertices", {{10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {7, -7}}, true, ""},
    {"either winding", {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}}, true, ""},
    {"concave is taken as its hull", {{-10, -10}, {0, -2}, {10, -10}, {10, 10}, {-10, 10}}, true, ""},
    {"nine vertices",
     {{10, 0}, {8, 6}, {3, 9}, {-3, 9}, {-8, 6}, {-10, 0}, {-8, -6}, {-3, -9}, {3, -9}},
     false,
     "at most 8 vertices, got 9"},
    {"two vertices", {{0, 0}, {10, 0}}, false, "at least 3 vertices, got 2"},
    {"none", {}, false, "at least 3 vertices, got 0"},
    {"collinear", {{0, 0}, {10, 10}, {20, 20}, {30, 30}}, false, "collinear"},
    {"almost collinear", {{0, 0}, {100, 0}, {50, 0.0001f}}, false, "collinear"},
    {"coinciding", {{1, 1}, {1, 1}, {1.01f, 1}, {5, 5}}, false, "coincide"},
    {"not a number", {{0, 0}, {NAN, 5}, {5, 0}}, false, "not a number"},
};

TEST(PolygonCheck, RefusesWhatBox2DCannotTake) {
  for (const PolygonCase& c : kPolygons) {
    SCOPED_TRACE(c.what);
    std::string why;
    // The second argument is the scale in points per metre, since whether vertices coincide
    // depends on their distance in metres.
    EXPECT_EQ(physics::polygon_ok(c.vertices, 30, &why), c.ok);
    if (!c.ok) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
  // Tiny outlines weld together at small scales only.
  std::vector<Vec2> tiny = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
  // Half a point is about 0.017 m at 30 points to the metre but only 0.0005 m at 1000, where the
  // corners merge.
  EXPECT_TRUE(physics::polygon_ok(tiny, 30));
  EXPECT_FALSE(physics::polygon_ok(tiny, 1000));
}

TEST_F(PhysicsTest, BadShapesRefuseTheBodyWithoutCrashing) {
  for (const PolygonCase& c : kPolygons) {
    if (c.ok) continue;
    SCOPED_TRACE(c.what);
    log::clear();
    auto n = rect(100, 100, 20, 20);
    n->name = "piece";
    BodyDef def;
    FixtureDef good;
    FixtureDef bad;
    bad.shape = Shape::polygon(c.vertices);
    // The good element comes first to show that one bad element refuses the whole body. The log
    // counts elements from 1, so the bad one is number 2.
    def.fixtures = {good, bad};
    EXPECT_FALSE(w.add_body(n, def));
    EXPECT_TRUE(log::contains("'piece' element 2 refused")) << "the line names the object and the element";
    EXPECT_TRUE(log::contains(c.why));
    EXPECT_EQ(w.body_of(*n), nullptr);
  }
  for (Shape s : {Shape::circle(0), Shape::circle(-1), Shape::box(0, 10), Shape::box(10, NAN)}) {
    log::clear();
    EXPECT_FALSE(w.add_body(rect(100, 100, 20, 20), dynamic_with(s)));
    EXPECT_TRUE(log::contains("refused"));
  }
  EXPECT_FALSE(w.add_body(nullptr));
  EXPECT_EQ(w.body_count(), 0u);
  // Stepping afterwards shows that the refusals left nothing behind that upsets the simulation.
  run(10);
}

TEST_F(PhysicsTest, PolygonsAndOffsetBoxesSitWhereTheyAreDrawn) {
  floor(300);
  // A wedge whose lowest edge is 20 points below the node.
  auto wedge = rect(100, 100, 40, 20);
  BodyDef def = dynamic_with(Shape::polygon({{-20, 20}, {20, 20}, {20, 0}, {-20, 10}}));
  ASSERT_TRUE(w.add_body(wedge, def));
  // A box part hung 15 points below the node.
  auto hanging = rect(300, 100, 10, 10);
  ASSERT_TRUE(w.add_body(hanging, dynamic_with(Shape::box(10, 10, 0, 15))));
  // Both shapes reach 20 points below their node, the hanging box by its offset of 15 plus half
  // its height, 5. Resting on the floor at 300 puts both nodes at 280.
  run(600);
  EXPECT_NEAR(wedge->y, 280, 1.0);
  EXPECT_NEAR(wedge->rotation, 0, 0.5);
  EXPECT_NEAR(hanging->y, 280, 1.0);
  // A turned box part: 20 x 4 standing upright.
  auto post = rect(200, 100, 4, 20);
  // The quarter turn makes the 20 point width vertical, so the node rests 10 above the floor, at
  // 290.
  ASSERT_TRUE(w.add_body(post, dynamic_with(Shape::box(20, 4, 0, 0, 90))));
  run(600);
  EXPECT_NEAR(post->y, 290, 1.0);
}

TEST_F(PhysicsTest, AnOutlineThatIsNotConvexTakesItsHullAndSaysSo) {
  struct Case {
    const char* what;
    std::vector<Vec2> vertices;
    bool said;
  };
  // Every outline here has the 20 x 20 square as its hull.
  const Case cases[] = {
      {"dent in the top", {{-10, -10}, {0, -2}, {10, -10}, {10, 10}, {-10, 10}}, true},
      {"corners out of order", {{-10, -10}, {10, 10}, {10, -10}, {-10, 10}}, true},
      {"square", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, false},
      {"other winding", {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}}, false},
      {"point along an edge", {{-10, -10}, {0, -10}, {10, -10}, {10, 10}, {-10, 10}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for the cases that must stay silent, which would otherwise find the line of an
    // earlier case.
    log::clear();
    auto n = rect(100, 100, 20, 20);
    n->name = "plate";
    auto b = w.add_body(n, dynamic_with(Shape::polygon(c.vertices)));
    ASSERT_TRUE(b);
    EXPECT_EQ(log::contains("'plate' polygon is not convex; its convex hull is used"), c.said);
    // The mass tells hull from outline: the dented plate itself covers 400 - 80 = 320 square
    // points, or 0.36 kg, while its hull gives 0.44.
    EXPECT_NEAR(b->mass(), 400.0 / 900.0, 1e-3);
  }
}

TEST_F(PhysicsTest, MassFollowsTheDrawnArea) {
  // Games tune impulses against masses: a box's mass is density times its
  // drawn area whatever Box2D does inside.
  for (float size : {10.0f, 30.0f, 90.0f}) {
    auto b = w.add_body(rect(100, 100, size, size), dynamic_with(Shape::box(size, size)));
    // The tolerance is relative, a thousandth of the mass, because the expected values run from
    // 0.11 kg for size 10 to 9 kg for size 90.
    EXPECT_NEAR(b->mass(), size * size / 900.0, size * size / 900.0 * 1e-3) << size;
  }
  auto c = w.add_body(rect(100, 100, 30, 30), dynamic_with(Shape::circle(15)));
  EXPECT_NEAR(c->mass(), 3.14159265 * 0.25, 1e-3);
  // Half of a 30 x 30 square is 450 square points, hence 0.5 kg.
  auto tri = w.add_body(rect(100, 100, 30, 30), dynamic_with(Shape::polygon({{0, 0}, {30, 0}, {0, 30}})));
  EXPECT_NEAR(tri->mass(), 0.5, 1e-3);
}

}  // namespace
}  // namespace physics_test
