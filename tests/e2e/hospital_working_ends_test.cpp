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
