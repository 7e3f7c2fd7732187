// Each treatment's held tool acts with the end its picture draws as the
// working end, as a player aims it: a first run holds the tool and reads
// where its picture lies; then the drawn working end brought onto the target
// acts, while the end away from it, or the finger itself, on the target does
// nothing. The ends are found in the tool's drawn box from its picture's
// geometry (scripts/pictures/hospital_treatments.py), not from the game's
// own working point. Entered from the town through the hall's doors.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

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

// --- The eye's lenses and patches ---------------------------------------
namespace eye_ends {

// The held tool moved to (dx, dy) from a node's middle, one move a frame.
void hold(Script& s, const std::string& node, float dx, float dy, int frames) { s.moves(node, dx, dy, frames, 0); }

// The cleaning tools on both eyes and both crosses steered onto them with
// the remotes, as the whole treatment plays it, up to the lens machine with
// its four lenses on the shelf.
Script to_the_lenses() {
  Script s = hospital_play::from_the_hall("eye");
  s.at(110, "");  // the shelf slides in
  s.at(2, "touch began node cotton_stick");
  hold(s, "eye_l_dirt", 37.5f, 37.5f, 130);
  hold(s, "eye_r_dirt", 37.5f, 37.5f, 130);
  s.at(1, "touch ended 300 300");
  s.at(40, "touch began node eye_drops");
  hold(s, "cloudy_eye_l", 37.8f, -43.8f, 130);
  hold(s, "cloudy_eye_r", 37.8f, -43.8f, 130);
  s.at(1, "touch ended 300 300");
  s.at(40, "touch began node cream_tube");
  hold(s, "cloudy_eye_l", 38.5f, 16.5f, 40);
  hold(s, "cloudy_eye_r", 38.5f, 16.5f, 40);
  s.at(1, "touch ended 300 300");
  s.at(320, "");
  // Each cross into its corner, then onto its eye (an aligned cross stops its remote).
  const std::pair<const char*, int> presses[] = {{"left_left", 200},  {"left_up", 200},   {"left_right", 158},
                                                 {"left_down", 150},  {"right_left", 200}, {"right_up", 200},
                                                 {"right_right", 30}, {"right_down", 150}};
  for (const auto& [button, frames] : presses) {
    s.at(2, std::string("touch began node remote_") + button);
    s.at(frames, "touch ended 0 0");
  }
  s.at(260, "");
  return s;
}

// Further on: every lens tried on the left eye, then every fresh one on the
// right, so each eye ends with its own; then the three patches on the shelf.
Script to_the_patches() {
  Script s = to_the_lenses();
  for (int side = 0; side < 2; ++side)
    for (int k = 1; k <= 4; ++k) {
      const std::string eye = side ? "cloudy_eye_r" : "cloudy_eye_l";
      s.at(2, "touch began node lens_" + std::to_string(k) + "_" + std::to_string(k + 4 * side));
      hold(s, eye, 7, -7, 10);
      s.at(1, "touch ended node " + eye + " 7 -7");
    }
  s.at(330, "");
  return s;
}

// A held tool of a later step: `tool` picked up and held at kAway; each
// try brings a point of its drawn box onto a point of the patient and lets
// go. The first run reads the box and the patient at the frame the tries
// let go.
struct Family {
  std::function<Script()> reach;
  const char* tool;
  struct Try {
    const char* what;
    std::function<Point(const Box&)> drawn;     // on the screen, from the held box
    std::function<Point(const Json&)> onto;     // where that point is brought, from the first run's report
    bool acts;
  };
  std::vector<Try> tries;
  std::function<bool(const Json& after)> acted;
};

constexpr Point kAway{250, 250};  // far from both eyes

class EyeEnds : public e2e::Case {
 protected:
  Script held(const Family& f, Point at) {
    Script s = f.reach();
    s.at(2, std::string("touch began node ") + f.tool);
    for (int i = 0; i < 30; ++i) s.at(1, "touch moved " + std::to_string(kAway.x + i % 2) + " " + std::to_string(kAway.y));
    const std::string to = std::to_string(at.x) + " " + std::to_string(at.y);
    for (int i = 0; i < 60; ++i) s.at(1, "touch moved " + to);
    return s;
  }

  void check(const Family& f) {
    const Json save = hospital_play::sick(4, "eye", "eyes");
    save_game(save, {{"health", 40}});
    Script probe = held(f, kAway);
    probe.at(1, "report " + file("held.json"));
    probe.at(1, "quit");
    e2e::Outcome first = play(probe.text, "--seed 5");
    ASSERT_EQ(first.status, 0) << first.tail();
    const Json report = e2e::read_json(file("held.json"));
    const Json tool = e2e::node(report, f.tool);
    ASSERT_TRUE(tool.is_object()) << f.tool << " not held";
    const Box b = box_of(tool);
    for (const auto& t : f.tries) {
      SCOPED_TRACE(std::string(f.tool) + ", " + t.what);
      clear_home();
      save_game(save, {{"health", 40}});
      const Point drawn = t.drawn(b), onto = t.onto(report);
      ASSERT_GT(onto.x, 0) << "nothing to aim at";
      const Point finger{onto.x + kAway.x - drawn.x, onto.y + kAway.y - drawn.y};
      Script s = held(f, finger);
      s.at(1, "touch ended " + std::to_string(finger.x) + " " + std::to_string(finger.y));
      s.at(60, "report " + file("after.json"));
      s.at(1, "quit");
      e2e::Outcome r = play(s.text, "--seed 5");
      ASSERT_EQ(r.status, 0) << r.tail();
      EXPECT_EQ(f.acted(e2e::read_json(file("after.json"))), t.acts)
          << "finger at " << finger.x << ", " << finger.y << "; the point " << drawn.x - kAway.x << ", "
          << drawn.y - kAway.y << " from it";
    }
  }
};

Point left_eye(const Json& report) { return node_middle(report, "cloudy_eye_l"); }
Point right_eye(const Json& report) { return node_middle(report, "cloudy_eye_r"); }

// The lens (140 x 160 picture, its glass an ellipse 62 x 72 about the
// picture's middle; held at 0.75) goes on an eye when its glass's middle is
// brought there, and stays there when let go; its rim there, or a point of
// the glass 45 points down and left of its middle, leaves it off the eye,
// and let go it falls off the screen.
TEST_F(EyeEnds, ALensGoesOnTheEyeByItsGlassNotByItsRim) {
  const double k = std::sqrt(0.5);
  const auto middle = [](const Box& b) { return b.middle(); };
  const auto rim = [](const Box& b) { return b.at(132.0 / 140, 0.5); };
  const auto low_left = [k](const Box& b) { return along(b.middle(), -k, k, 45); };
  check({to_the_lenses,
         "lens_1_1",
         {{"its glass's middle on the left eye", middle, left_eye, true},
          {"its rim on the left eye", rim, left_eye, false},
          {"its glass 45 down and left of its middle on the left eye", low_left, left_eye, false},
          {"its glass's middle on the right eye", middle, right_eye, true}},
         [](const Json& after) {
           const Json n = e2e::node(after, "lens_1_1");
           return n.is_object() && box_of(n).middle().y < 320;
         }});
}

// The patch (115 x 107 picture: the strap arching from (10, 40) to
// (105, 40) over the pad, an ellipse about (57, 60)) let go with its pad
// within reach of the left eye goes on the pet and leaves the shelf; with
// only its strap's end there, the pad farther off, it goes back to the shelf.
TEST_F(EyeEnds, APatchGoesOnTheEyeByItsPad) {
  const auto pad = [](const Box& b) { return b.at(57.0 / 115, 60.0 / 107); };
  const auto strap_end = [](const Box& b) { return b.at(10.0 / 115, 40.0 / 107); };
  const auto short_of_reach = [](const Json& report) {
    const Point eye = left_eye(report);
    return Point{eye.x + 168, eye.y};
  };
  check({to_the_patches,
         "eyepatch_1",
         {{"its pad on the left eye", pad, left_eye, true},
          {"its pad 168 right of the left eye", pad, short_of_reach, true},
          {"its strap's end 168 right of the left eye", strap_end, short_of_reach, false}},
         [](const Json& after) { return !e2e::node(after, "eyepatch_1").is_object(); }});
}

}  // namespace eye_ends

}  // namespace
