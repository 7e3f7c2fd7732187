// Each treatment's held tool acts with the end its picture draws as the
// working end, as a player aims it: a first run holds the tool and reads
// where its picture lies; then the drawn working end brought onto the target
// acts, while the end away from it, or the finger itself, on the target does
// nothing. The ends are found in the tool's drawn box from its picture's
// geometry (scripts/pictures/hospital_treatments.py), not from the game's
// own working point. Entered from the town through the hall's doors.
#include <cmath>
#include <functional>

#include "tests/e2e/hospital_play.hpp"

namespace {

using hospital_play::Json;
using hospital_play::Script;

struct Point {
  double x = 0, y = 0;
};

// The tool's drawn box in a report.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  Point at(double fx, double fy) const { return {x + fx * w, y + fy * h}; }
  Point middle() const { return at(0.5, 0.5); }
};

Point along(Point from, double dx, double dy, double k) { return {from.x + dx * k, from.y + dy * k}; }

double distance_to_segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Box box_of(const Json& n) { return {n.value("x", 0.0), n.value("y", 0.0), n.value("width", 0.0), n.value("height", 0.0)}; }


// Where the finger holds the tool in the first run.
constexpr Point kHeld{300.5, 200};

struct Family {
  int disease_id;
  const char* disease;
  const char* look;  // of the sick animations
  const char* tool;
  // The drawn working end and the end away from it, in the held tool's box.
  std::function<Point(const Box&)> working, far;
  // The point aimed at in the first run's report ("" when none fits).
  std::function<std::string(const Json& held, Point& target)> target;
  // Whether the tool acted, from the report after the try.
  std::function<bool(const Json& after, const std::string& target)> acted;
};

class HospitalWorkingEnds : public e2e::Case {
 protected:
  Script held_at(const Family& f) {
    Script s = hospital_play::from_the_hall(f.disease);
    s.at(90, std::string("touch began node ") + f.tool);
    for (int i = 0; i < 30; ++i) s.at(1, "touch moved " + std::to_string(300 + i % 2) + " 200");
    return s;
  }

  // Plays the three tries: each drawn point, and the finger, brought onto the target.
  void check(const Family& f) {
    save_game(hospital_play::sick(f.disease_id, f.disease, f.look), {{"health", 40}});
    Script probe = held_at(f);
    probe.at(1, "report " + file("held.json"));
    probe.at(1, "quit");
    e2e::Outcome first = play(probe.text, "--seed 5");
    ASSERT_EQ(first.status, 0) << first.tail();
    const Json held = e2e::read_json(file("held.json"));
    const Json tool = e2e::node(held, f.tool);
    ASSERT_TRUE(tool.is_object()) << f.tool << " not held";
    const Box b = box_of(tool);
    Point target;
    const std::string name = f.target(held, target);
    ASSERT_FALSE(name.empty()) << "no target for the " << f.tool;
    struct Try {
      const char* what;
      Point drawn;
      bool acts;
    } tries[] = {{"its drawn working end", f.working(b), true},
                 {"the end away from its working end", f.far(b), false},
                 {"the finger", kHeld, false}};
    for (const Try& t : tries) {
      SCOPED_TRACE(std::string(f.tool) + ", " + t.what + " on " + name);
      clear_home();
      save_game(hospital_play::sick(f.disease_id, f.disease, f.look), {{"health", 40}});
      Script s = held_at(f);
      // The finger stays as far from that point as it was.
      const Point finger{target.x + kHeld.x - t.drawn.x, target.y + kHeld.y - t.drawn.y};
      const std::string to = std::to_string(finger.x) + " " + std::to_string(finger.y);
      for (int i = 0; i < 60; ++i) s.at(1, "touch moved " + to);
      s.at(1, "touch ended " + to);
      s.at(60, "report " + file("after.json"));
      s.at(1, "quit");
      e2e::Outcome r = play(s.text, "--seed 5");
      ASSERT_EQ(r.status, 0) << r.tail();
      EXPECT_EQ(f.acted(e2e::read_json(file("after.json")), name), t.acts)
          << "finger at " << to << ", the point " << t.drawn.x - kHeld.x << ", " << t.drawn.y - kHeld.y << " from it";
    }
  }
};

Point node_middle(const Json& report, const std::string& name) {
  const Json n = e2e::node(report, name);
  if (!n.is_object()) return {};
  return box_of(n).middle();
}

// The thermometer (30 x 85, its bulb's middle 29.5 below the picture's, the
// stem's top 39.5 above it) is held turned -45 degrees: down the picture runs
// down and right on the screen. Its bulb in the mouth puts it in and the
// fever bar comes.
TEST_F(HospitalWorkingEnds, TheThermometersBulbInTheMouthTakesTheTemperature) {
  const double k = std::sqrt(0.5);
  check({3, "fever", "fever", "thermometer",
         [k](const Box& b) { return along(b.middle(), k, k, 29.5); },
         [k](const Box& b) { return along(b.middle(), k, k, -36); },
         [](const Json& held, Point& target) {
           target = node_middle(held, "mouth");
           return target.x > 0 ? std::string("mouth") : std::string();
         },
         [](const Json& after, const std::string&) { return !e2e::node(after, "power_bar_group").is_null(); }});
}

// The eye drops (46 x 115, the nozzle's tip 53.5 above the picture's middle,
// the bottom 52 below it) are held turned -135 degrees: up the picture runs
// down and left on the screen. A drop falls from the tip over the cloudy eye
// and clears it a little.
TEST_F(HospitalWorkingEnds, TheEyeDropsNozzleOverTheEyeLetsADropIn) {
  const double k = std::sqrt(0.5);
  check({4, "eye", "eyes", "eye_drops",
         [k](const Box& b) { return along(b.middle(), -k, k, 53.5); },
         [k](const Box& b) { return along(b.middle(), -k, k, -50); },
         [](const Json& held, Point& target) {
           target = node_middle(held, "cloudy_eye_l");
           return target.x > 0 ? std::string("cloudy_eye_l") : std::string();
         },
         [](const Json& after, const std::string& eye) {
           const Json n = e2e::node(after, eye);
           return n.is_object() && n.value("alpha", 1.0) < 0.99;
         }});
}

// The tweezers' arms (98 x 89 pictures) meet at their tips at (12, 15) and
// join at the handle, (91, 83), where the finger holds them. The tips on a
// leaf take it off the tail.
TEST_F(HospitalWorkingEnds, TheTweezersTipsOnALeafTakeIt) {
  const auto tips = [](const Box& b) { return b.at(12.0 / 98, 15.0 / 89); };
  const auto handle = [](const Box& b) { return b.at(91.0 / 98, 83.0 / 89); };
  check({1, "tail", "tail", "tweezers", tips, handle,
         [&](const Json& held, Point& target) {
           // A leaf still on the tail that the tips do not cross on their way when the handle or the
           // finger is brought onto it (the tips take whatever they cross).
           const Box b = box_of(e2e::node(held, "tweezers"));
           const Point tip = tips(b), grip = handle(b);
           for (const auto& n : held["nodes"]) {
             const std::string name = n.value("name", "");
             if (name.rfind("leaf_group", 0) != 0 || !n["parent"].is_number() ||
                 held["nodes"][n["parent"].get<std::size_t>()].value("name", "") != "tail_group")
               continue;
             const Point leaf = box_of(n).middle();
             bool clear = true;
             for (Point by : {grip, kHeld}) {
               const Point moved_tip{tip.x + leaf.x - by.x, tip.y + leaf.y - by.y};
               clear = clear && distance_to_segment(leaf, tip, moved_tip) > 45;
             }
             if (clear) {
               target = leaf;
               return name;
             }
           }
           return std::string();
         },
         [](const Json& after, const std::string& leaf) {
           const Json n = e2e::node(after, leaf);
           return !n.is_object() || !n["parent"].is_number() ||
                  after["nodes"][n["parent"].get<std::size_t>()].value("name", "") != "tail_group";
         }});
}

}  // namespace

// The tail's step-2 tools and its bandage rolls, reached by cleaning the tail
// the way a player does (every item picked, every dirt spot wiped) with
// coins for the spray.
namespace tail_ends {
namespace {

using hospital_play::Json;
using hospital_play::Script;

struct At {
  double x = 0, y = 0;
};

At middle_of(const Json& report, const std::string& name) {
  const Json n = e2e::node(report, name);
  if (!n.is_object()) return {};
  return {n.value("x", 0.0) + n.value("width", 0.0) / 2, n.value("y", 0.0) + n.value("height", 0.0) / 2};
}

// A point of a picture turned by `deg` degrees about the picture's middle
// (`dx`, `dy` from that middle before the turn).
At turned(At from, double dx, double dy, double deg) {
  const double a = deg * std::acos(-1.0) / 180;
  return {from.x + dx * std::cos(a) - dy * std::sin(a), from.y + dx * std::sin(a) + dy * std::cos(a)};
}

std::string point(At p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

bool shown(const Json& report, const std::string& name) { return e2e::node(report, name).is_object(); }

class TailEnds : public e2e::Case {
 protected:
  Json start;

  void prepare() {
    save_game(hospital_play::sick(1, "tail", "tail"), {{"health", 40}, {"coins", 100}});
    save_session({{"show_video", false}});
  }

  // Into the treatment, the tail cleaned, and the magnifier and the spray on
  // the shelf. The first call reads what lies on the tail under the seed.
  Script cleaned() {
    if (start.is_null()) {
      prepare();
      Script probe = hospital_play::from_the_hall("tail");
      probe.at(90, "report " + file("start.json"));
      probe.at(1, "quit");
      EXPECT_EQ(play(probe.text, "--seed 5").status, 0);
      start = e2e::read_json(file("start.json"));
    }
    clear_home();
    prepare();
    Script s = hospital_play::from_the_hall("tail");
    s.at(80, "");
    hospital_play::tail_clean(s, start);
    s.at(150, "");
    return s;
  }

  // Runs `s` with a report at its end and returns that report.
  Json report_of(Script s, const std::string& name) {
    s.at(1, "report " + file(name));
    s.at(1, "quit");
    e2e::Outcome r = play(s.text, "--seed 5");
    EXPECT_EQ(r.status, 0) << r.tail(2000);
    return e2e::read_json(file(name));
  }
};

// The magnifier's picture (108 x 79, turned 25 degrees with its middle on the
// tool's) has its lens round (38, 33.7) and its handle's end, under the
// finger, at (104, 38): the lens's middle brought over the tail and let go
// opens the big lens; the handle's end there, or the finger, does not.
TEST_F(TailEnds, TheMagnifiersLensOverTheTailOpensTheBigLens) {
  const At away{400, 60};  // the lens off the tail, where no flea walks
  auto hold = [&] {
    Script s = cleaned();
    s.at(1, "touch began node magnifier");
    for (int i = 0; i < 30; ++i) s.at(1, "touch moved " + point(away));
    return s;
  };
  const Json held = report_of(hold(), "held.json");
  ASSERT_TRUE(shown(held, "magnifier")) << "the magnifier is held";
  ASSERT_FALSE(shown(held, "magnifier_view"));
  const At glass = middle_of(held, "magnifier"), tail = middle_of(held, "cat_tail");
  struct Try {
    const char* what;
    At drawn;
    bool opens;
  } tries[] = {{"the lens's middle", turned(glass, 38 - 54, 33.7 - 39.5, 25), true},
               {"the handle's end", turned(glass, 104 - 54, 38 - 39.5, 25), false},
               {"the finger", away, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    Script s = hold();
    const At finger{tail.x + away.x - t.drawn.x, tail.y + away.y - t.drawn.y};
    s.at(1, "touch moved " + point(finger));
    s.at(1, "touch moved " + point(finger));
    s.at(1, "touch ended " + point(finger));
    const Json after = report_of(s, "after.json");
    EXPECT_EQ(shown(after, "magnifier_view"), t.opens) << "finger at " << point(finger);
    EXPECT_EQ(shown(after, "magnifier"), !t.opens) << "the magnifier is used up, or back on the shelf";
  }
}

// The spray can's picture (75 x 172, its nozzle's mouth at (37.5, 24)
// pointing left, its bottom at y 168) is turned -55 degrees in the tool, and
// the pressed tool turns 40: the can leans 15 degrees left. The mist leaves
// the nozzle's mouth the way it points: the nozzle kept close to a flea (the
// flea just before its mouth) kills it, the can's bottom or the finger on it
// does not.
TEST_F(TailEnds, TheSpraysNozzleOnAFleaKillsIt) {
  const At held_at{300, 200};
  auto pressed = [&] {
    Script s = cleaned();
    s.at(1, "tap-node lock_price");
    s.at(80, "touch began node spray");
    return s;
  };
  Script probe = pressed();
  for (int i = 0; i < 30; ++i) probe.at(1, "touch moved " + point(held_at));
  const Json held = report_of(probe, "held.json");
  ASSERT_TRUE(shown(held, "spray")) << "the spray is bought and held";
  // A flea already out when the spray is pressed, named so that no later one
  // shares its name's start.
  std::string flea;
  for (int n = 2; n <= 9 && flea.empty(); ++n)
    if (shown(held, "bug_" + std::to_string(n))) flea = "bug_" + std::to_string(n);
  ASSERT_FALSE(flea.empty()) << "no flea out";
  // The tool's box is the can's and its shadow's (80 x 172, 2 left and 1 up
  // of the can): its middle lies (-0.9, -1.4) from the can's.
  const At box = middle_of(held, "spray");
  const At can{box.x + 0.9, box.y + 1.4};
  struct Try {
    const char* what;
    At drawn;
    bool kills;
  } tries[] = {{"the nozzle", turned(can, 37.5 - 37.5 - 12, 24 - 86, -15), true},
               {"the can's bottom", turned(can, 0, 168 - 86, -15), false},
               {"the finger", held_at, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    Script s = pressed();
    // The finger follows the flea, the drawn point kept on it.
    const std::string by = std::to_string(held_at.x - t.drawn.x) + " " + std::to_string(held_at.y - t.drawn.y);
    for (int i = 0; i < 90; ++i) s.at(1, "touch moved node " + flea + "* " + by);
    s.at(1, "touch ended " + point(held_at));
    s.at(40, "");
    EXPECT_EQ(!shown(report_of(s, "after.json"), flea), t.kills) << flea << ", the finger " << by << " from it";
  }
}

// A bandage roll (71 x 68, drawn round its middle) carried onto the tail is
// put on it; let go still by the shelf it goes back. The fleas are sprayed
// away first, the way the treatment's walk does it.
TEST_F(TailEnds, ABandageRollsMiddleOnTheTailBandagesIt) {
  auto rolls = [&] {
    Script s = cleaned();
    s.at(1, "tap-node lock_price");
    s.at(20, "touch began node spray");
    for (int i = 0; i < 1200; ++i) s.at(1, "touch moved node bug_* 68 48");
    s.at(1, "touch ended 420 160");
    s.at(150, "touch began node menu_bandage_2");
    for (int i = 0; i < 30; ++i) s.at(1, "touch moved 300 200");
    return s;
  };
  const Json held = report_of(rolls(), "held.json");
  ASSERT_TRUE(shown(held, "menu_bandage_2")) << "the rolls came after the fleas";
  const At roll = middle_of(held, "menu_bandage_2"), tail = middle_of(held, "cat_tail");
  // The bandage's place on the tail: 171 along it from the root and 3.5 up,
  // the tail's picture 337 long.
  const At on_tail{tail.x + 171 - 337.0 / 2, tail.y - 3.5};
  struct Try {
    const char* what;
    At to;
    bool bandaged;
  } tries[] = {{"onto the tail", on_tail, true}, {"by the shelf", {420, 160}, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    Script s = rolls();
    const At finger{t.to.x + 300 - roll.x, t.to.y + 200 - roll.y};
    s.at(1, "touch moved " + point(finger));
    s.at(1, "touch ended " + point(finger));
    s.at(60, "");
    const Json after = report_of(s, "after.json");
    EXPECT_EQ(shown(after, "tail_bandage"), t.bandaged) << "finger at " << point(finger);
  }
}

}  // namespace
}  // namespace tail_ends
