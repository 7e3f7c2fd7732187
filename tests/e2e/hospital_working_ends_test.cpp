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
// A point of a picture turned by `deg` degrees about the picture's middle
// (`dx`, `dy` from that middle before the turn).
Point turned(Point from, double dx, double dy, double deg) {
  const double a = deg * std::acos(-1.0) / 180;
  return {from.x + dx * std::cos(a) - dy * std::sin(a), from.y + dx * std::sin(a) + dy * std::cos(a)};
}
Point shifted(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }
double apart(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
std::string words(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

double distance_to_segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Box box_of(const Json& n) { return {n.value("x", 0.0), n.value("y", 0.0), n.value("width", 0.0), n.value("height", 0.0)}; }
Point middle(const Json& n) { return box_of(n).middle(); }

Point node_middle(const Json& report, const std::string& name) {
  const Json n = e2e::node(report, name);
  if (!n.is_object()) return {};
  return middle(n);
}

class EndsCase : public e2e::Case {
 protected:
  // Runs `s` with a report at its end and returns that report.
  Json played(Script s, const std::string& name) {
    s.at(1, "report " + file(name));
    s.at(1, "quit");
    e2e::Outcome r = play(s.text, "--seed 5");
    EXPECT_EQ(r.status, 0) << r.tail(2000);
    return e2e::read_json(file(name));
  }
};

// A held tool: `tool` picked up once `reach` has played up to its step and
// held at `held`; each try brings a point of its drawn box onto a point of
// the patient and lets go. The first run reads the box and the patient
// where the tries start.
struct Family {
  Json save;  // the sick pet
  std::function<Script()> reach;
  const char* tool;
  Point held;
  struct Try {
    const char* what;
    std::function<Point(const Box&)> drawn;  // on the screen, from the held box
    std::function<Point(const Json&)> onto;  // where that point is brought, from the first run's report
    bool acts;
  };
  std::vector<Try> tries;
  std::function<bool(const Json& after)> acted;
};

// Into the treatment from the hall's door, its tray on the screen.
std::function<Script()> at_the_start(const char* disease) {
  return [disease] {
    Script s = hospital_play::from_the_hall(disease);
    s.at(88, "");
    return s;
  };
}

class HospitalWorkingEnds : public EndsCase {
 protected:
  Script held(const Family& f, Point at) {
    Script s = f.reach();
    s.at(2, std::string("touch began node ") + f.tool);
    for (int i = 0; i < 30; ++i) s.at(1, "touch moved " + words(shifted(f.held, i % 2, 0)));
    for (int i = 0; i < 60; ++i) s.at(1, "touch moved " + words(at));
    return s;
  }

  void check(const Family& f) {
    save_game(f.save, {{"health", 40}});
    const Json report = played(held(f, f.held), "held.json");
    const Json tool = e2e::node(report, f.tool);
    ASSERT_TRUE(tool.is_object()) << f.tool << " not held";
    const Box b = box_of(tool);
    for (const auto& t : f.tries) {
      SCOPED_TRACE(std::string(f.tool) + ", " + t.what);
      clear_home();
      save_game(f.save, {{"health", 40}});
      const Point drawn = t.drawn(b), onto = t.onto(report);
      ASSERT_GT(onto.x, 0) << "nothing to aim at";
      // The finger stays as far from that point as it was.
      const Point finger{onto.x + f.held.x - drawn.x, onto.y + f.held.y - drawn.y};
      Script s = held(f, finger);
      s.at(1, "touch ended " + words(finger));
      s.at(60, "");
      EXPECT_EQ(f.acted(played(s, "after.json")), t.acts)
          << "finger at " << words(finger) << "; the point " << drawn.x - f.held.x << ", " << drawn.y - f.held.y
          << " from it";
    }
  }
};

// Where the finger holds the tool in the first run.
constexpr Point kHeld{300.5, 200};
const auto the_finger = [](const Box&) { return kHeld; };

// The thermometer (30 x 85, its bulb's middle 29.5 below the picture's, the
// stem's top 39.5 above it) is held turned -45 degrees: down the picture runs
// down and right on the screen. Its bulb in the mouth puts it in and the
// fever bar comes; its stem there, 12 above the picture's middle (the top is
// reached only with the finger below the screen), does not.
TEST_F(HospitalWorkingEnds, TheThermometersBulbInTheMouthTakesTheTemperature) {
  const double k = std::sqrt(0.5);
  const auto mouth = [](const Json& held) { return node_middle(held, "mouth"); };
  check({hospital_play::sick(3, "fever", "fever"),
         at_the_start("fever"),
         "thermometer",
         kHeld,
         {{"its bulb", [k](const Box& b) { return along(b.middle(), k, k, 29.5); }, mouth, true},
          {"its stem", [k](const Box& b) { return along(b.middle(), k, k, -12); }, mouth, false},
          {"the finger", the_finger, mouth, false}},
         [](const Json& after) { return !e2e::node(after, "power_bar_group").is_null(); }});
}

// The eye drops (46 x 115, the nozzle's tip 53.5 above the picture's middle,
// the bottom 52 below it) are held turned -135 degrees: up the picture runs
// down and left on the screen. A drop falls from the tip over the cloudy eye
// and clears it a little.
TEST_F(HospitalWorkingEnds, TheEyeDropsNozzleOverTheEyeLetsADropIn) {
  const double k = std::sqrt(0.5);
  const auto eye = [](const Json& held) { return node_middle(held, "cloudy_eye_l"); };
  check({hospital_play::sick(4, "eye", "eyes"),
         at_the_start("eye"),
         "eye_drops",
         kHeld,
         {{"its nozzle", [k](const Box& b) { return along(b.middle(), -k, k, 53.5); }, eye, true},
          {"its bottom", [k](const Box& b) { return along(b.middle(), -k, k, -50); }, eye, false},
          {"the finger", the_finger, eye, false}},
         [](const Json& after) {
           const Json n = e2e::node(after, "cloudy_eye_l");
           return n.is_object() && n.value("alpha", 1.0) < 0.99;
         }});
}

// The fever's magnifying glass (the tail's 108 x 79 picture drawn at 0.8,
// turned 25 degrees, its lens round (38, 33.7) and its handle's end at
// (104, 38)), held after the first step's three tools: the lens's middle
// brought onto the ear opens the ear view; the handle's end there, or the
// finger, does not.
TEST_F(HospitalWorkingEnds, TheGlasssLensOnTheEarOpensTheEarView) {
  const auto ear = [](const Json& held) { return node_middle(held, "l_ear_over"); };
  const auto at = [](double px, double py) {
    return [px, py](const Box& b) { return turned(b.middle(), (px - 54) * 0.8, (py - 39.5) * 0.8, 25); };
  };
  check({hospital_play::sick(3, "fever", "fever"),
         [] {
           Script s = hospital_play::from_the_hall("fever");
           s.at(90, "");
           auto use = [&s](const char* tool, const char* node, float dx, float dy) {
             s.at(2, std::string("touch began node ") + tool);
             s.moves(node, dx, dy, 20, 0);
             s.at(1, std::string("touch ended node ") + node + " " + std::to_string(dx) + " " + std::to_string(dy));
           };
           use("thermometer", "mouth", 19.1f, 44.1f);
           s.at(290, "");
           use("ice", "doc_fever", 0, 43.7f);
           s.at(230, "");
           use("syrup_bottle", "mouth", 69.5f, 25);
           s.at(240, "");
           return s;
         },
         "glass",
         kHeld,
         {{"its lens's middle", at(38, 33.7), ear, true},
          {"its handle's end", at(104, 38), ear, false},
          {"the finger", the_finger, ear, false}},
         [](const Json& after) { return e2e::node(after, "glass").is_null(); }});
}

// The tweezers' arms (98 x 89 pictures) meet at their tips at (12, 15) and
// join at the handle, (91, 83), where the finger holds them. The tips on a
// leaf take it off the tail.
TEST_F(HospitalWorkingEnds, TheTweezersTipsOnALeafTakeIt) {
  const auto tips = [](const Box& b) { return b.at(12.0 / 98, 15.0 / 89); };
  const auto handle = [](const Box& b) { return b.at(91.0 / 98, 83.0 / 89); };
  // The leaf aimed at, chosen from the first run's report.
  auto leaf = std::make_shared<std::string>();
  const auto a_leaf = [tips, handle, leaf](const Json& held) {
    // A leaf still on the tail that the tips do not cross on their way when the handle or the
    // finger is brought onto it (the tips take whatever they cross).
    const Box b = box_of(e2e::node(held, "tweezers"));
    const Point tip = tips(b), grip = handle(b);
    for (const auto& n : held["nodes"]) {
      const std::string name = n.value("name", "");
      if (name.rfind("leaf_group", 0) != 0 || !n["parent"].is_number() ||
          held["nodes"][n["parent"].get<std::size_t>()].value("name", "") != "tail_group")
        continue;
      const Point at = middle(n);
      bool clear = true;
      for (Point by : {grip, kHeld}) {
        const Point moved_tip{tip.x + at.x - by.x, tip.y + at.y - by.y};
        clear = clear && distance_to_segment(at, tip, moved_tip) > 45;
      }
      if (clear) {
        *leaf = name;
        return at;
      }
    }
    return Point{};
  };
  check({hospital_play::sick(1, "tail", "tail"),
         at_the_start("tail"),
         "tweezers",
         kHeld,
         {{"its tips", tips, a_leaf, true}, {"its handle", handle, a_leaf, false}, {"the finger", the_finger, a_leaf, false}},
         [leaf](const Json& after) {
           const Json n = e2e::node(after, *leaf);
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

constexpr Point kAway{250, 250};  // far from both eyes

class EyeEnds : public HospitalWorkingEnds {};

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
  check({hospital_play::sick(4, "eye", "eyes"),
         to_the_lenses,
         "lens_1_1",
         kAway,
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
  check({hospital_play::sick(4, "eye", "eyes"),
         to_the_patches,
         "eyepatch_1",
         kAway,
         {{"its pad on the left eye", pad, left_eye, true},
          {"its pad 168 right of the left eye", pad, short_of_reach, true},
          {"its strap's end 168 right of the left eye", strap_end, short_of_reach, false}},
         [](const Json& after) { return !e2e::node(after, "eyepatch_1").is_object(); }});
}

}  // namespace eye_ends

}  // namespace

// The tail's step-2 tools and its bandage rolls, reached by cleaning the tail
// the way a player does (every item picked, every dirt spot wiped) with
// coins for the spray.
namespace tail_ends {
namespace {

using hospital_play::Json;
using hospital_play::Script;

bool shown(const Json& report, const std::string& name) { return e2e::node(report, name).is_object(); }

class TailEnds : public EndsCase {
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
};

// The magnifier's picture (108 x 79, turned 25 degrees with its middle on the
// tool's) has its lens round (38, 33.7) and its handle's end, under the
// finger, at (104, 38): the lens's middle brought over the tail and let go
// opens the big lens; the handle's end there, or the finger, does not.
TEST_F(TailEnds, TheMagnifiersLensOverTheTailOpensTheBigLens) {
  const Point away{400, 60};  // the lens off the tail, where no flea walks
  auto hold = [&] {
    Script s = cleaned();
    s.at(1, "touch began node magnifier");
    for (int i = 0; i < 30; ++i) s.at(1, "touch moved " + words(away));
    return s;
  };
  const Json held = played(hold(), "held.json");
  ASSERT_TRUE(shown(held, "magnifier")) << "the magnifier is held";
  ASSERT_FALSE(shown(held, "magnifier_view"));
  const Point glass = node_middle(held, "magnifier"), tail = node_middle(held, "cat_tail");
  struct Try {
    const char* what;
    Point drawn;
    bool opens;
  } tries[] = {{"the lens's middle", turned(glass, 38 - 54, 33.7 - 39.5, 25), true},
               {"the handle's end", turned(glass, 104 - 54, 38 - 39.5, 25), false},
               {"the finger", away, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    Script s = hold();
    const Point finger{tail.x + away.x - t.drawn.x, tail.y + away.y - t.drawn.y};
    s.at(1, "touch moved " + words(finger));
    s.at(1, "touch moved " + words(finger));
    s.at(1, "touch ended " + words(finger));
    const Json after = played(s, "after.json");
    EXPECT_EQ(shown(after, "magnifier_view"), t.opens) << "finger at " << words(finger);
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
  const Point held_at{300, 200};
  auto pressed = [&] {
    Script s = cleaned();
    s.at(1, "tap-node lock_price");
    s.at(80, "touch began node spray");
    return s;
  };
  Script probe = pressed();
  for (int i = 0; i < 30; ++i) probe.at(1, "touch moved " + words(held_at));
  const Json held = played(probe, "held.json");
  ASSERT_TRUE(shown(held, "spray")) << "the spray is bought and held";
  // A flea already out when the spray is pressed, named so that no later one
  // shares its name's start.
  std::string flea;
  for (int n = 2; n <= 9 && flea.empty(); ++n)
    if (shown(held, "bug_" + std::to_string(n))) flea = "bug_" + std::to_string(n);
  ASSERT_FALSE(flea.empty()) << "no flea out";
  // The tool's box is the can's and its shadow's (80 x 172, 2 left and 1 up
  // of the can): its middle lies (-0.9, -1.4) from the can's.
  const Point box = node_middle(held, "spray");
  const Point can{box.x + 0.9, box.y + 1.4};
  struct Try {
    const char* what;
    Point drawn;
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
    s.at(1, "touch ended " + words(held_at));
    s.at(40, "");
    EXPECT_EQ(!shown(played(s, "after.json"), flea), t.kills) << flea << ", the finger " << by << " from it";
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
  const Json held = played(rolls(), "held.json");
  ASSERT_TRUE(shown(held, "menu_bandage_2")) << "the rolls came after the fleas";
  const Point roll = node_middle(held, "menu_bandage_2"), tail = node_middle(held, "cat_tail");
  // The bandage's place on the tail: 171 along it from the root and 3.5 up,
  // the tail's picture 337 long.
  const Point on_tail{tail.x + 171 - 337.0 / 2, tail.y - 3.5};
  struct Try {
    const char* what;
    Point to;
    bool bandaged;
  } tries[] = {{"onto the tail", on_tail, true}, {"by the shelf", {420, 160}, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    Script s = rolls();
    const Point finger{t.to.x + 300 - roll.x, t.to.y + 200 - roll.y};
    s.at(1, "touch moved " + words(finger));
    s.at(1, "touch ended " + words(finger));
    s.at(60, "");
    const Json after = played(s, "after.json");
    EXPECT_EQ(shown(after, "tail_bandage"), t.bandaged) << "finger at " << words(finger);
  }
}

}  // namespace
}  // namespace tail_ends

// The head treatment's dragged things, each played from the hall's door up
// to its step: the scanner's window is what comes down over the head, a
// brain piece fits by its middle, a nerve joins where its glitter (the
// finger) meets the other end's middle, and a roll-on paints with its ball.
namespace head_ends {

using hospital_play::Json;
using hospital_play::Script;


// The scanner's frame (459 x 427 at 0.55) has its window's middle at its
// own and its lower bar, the one part of it on the screen at first, 177
// below; the window's middle starts at y -79.
constexpr double kBar = 177 * 0.55;
constexpr double kWindowStart = -79;

class HeadWorkingEnds : public EndsCase {
 protected:
  void sick_save() { save_game(hospital_play::sick(5, "head", "head"), {{"health", 40}}); }

  // The scanner taken by its lower bar and pulled down until it locks; the
  // scan and the zoom then run to the brain puzzle.
  static void scan(Script& s) {
    s.at(60, "touch began node h_machine_front 0 " + std::to_string(kBar));
    for (int dy = 40; dy <= 280; dy += 40) s.at(2, "touch moved 240 " + std::to_string(kWindowStart + kBar + dy));
    s.at(2, "touch ended 240 300");
    s.at(640, "");
  }
  // Each piece carried onto its silhouette, then the nerves come.
  static void place_pieces(Script& s) {
    for (int n = 1; n <= 6; ++n) {
      const auto& b = hospital::brain_pieces()[static_cast<std::size_t>(n - 1)];
      const std::string to = std::to_string(b.target_x) + " " + std::to_string(b.target_y + 0.8 * b.h);
      s.at(5, "touch began node brain_group" + std::to_string(n));
      for (int i = 0; i < 12; ++i) s.at(1, "touch moved " + to);
      s.at(1, "touch ended " + to);
    }
    s.at(300, "");
  }
  static void join(Script& s, int nerve) {
    const std::string n = std::to_string(nerve);
    s.at(10, "touch began node nerve_end_" + n + "_1");
    s.at(2, "touch moved node nerve_end_" + n + "_1 3 3");
    s.at(2, "touch moved node nerve_end_" + n + "_2");
    s.at(2, "touch ended node nerve_end_" + n + "_2");
  }
  // The scan, the pieces and the three nerves; seven seconds later the roll-ons are on the shelf.
  static void to_rollons(Script& s) {
    scan(s);
    place_pieces(s);
    for (int k = 1; k <= 3; ++k) join(s, k);
    s.at(480, "");
  }

  Script from_the_door() {
    clear_home();
    sick_save();
    return hospital_play::from_the_hall("head");
  }

  // Picks the tool up and holds it still at kHeld while it settles under the finger.
  static void pick_up(Script& s, const std::string& tool) {
    s.at(5, "touch began node " + tool);
    for (int i = 0; i < 40; ++i) s.at(1, "touch moved " + words(kHeld));
  }

  // The tool held so, as a report sees it.
  Json held(const std::function<void(Script&)>& to_step, const std::string& tool) {
    Script s = from_the_door();
    to_step(s);
    pick_up(s, tool);
    return played(s, "held.json");
  }
};

// The scanner slides only up and down, from its start with the window above
// the screen down to its lock: it locks when the window's middle has come
// down over the pet's head, not when the finger holding its lower bar has.
TEST_F(HeadWorkingEnds, TheScannerLocksWhenItsWindowIsOverTheHead) {
  const Json start = played(from_the_door(), "start.json");
  const Point window = middle(e2e::node(start, "h_machine_front")), head = middle(e2e::node(start, "head_touch"));
  ASSERT_GT(head.y, 120) << "the head lies below the lock line";
  const Point bar = shifted(window, 0, kBar);
  struct Try {
    const char* what;
    Point aimed;
    bool locks;
  } tries[] = {{"its window's middle", window, true}, {"the finger on its lower bar", bar, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(std::string(t.what) + " on the head");
    Script s = from_the_door();
    s.at(60, "touch began node h_machine_front 0 " + std::to_string(kBar));
    const Point to = shifted(head, bar.x - t.aimed.x, bar.y - t.aimed.y);
    for (int i = 1; i <= 20; ++i)
      s.at(1, "touch moved " + words({bar.x + (to.x - bar.x) * i / 20, bar.y + (to.y - bar.y) * i / 20}));
    s.at(1, "touch ended " + words(to));
    s.at(90, "");
    // Locked, the window rests at 139; let go above the lock line, it hangs where it was left.
    const double y = middle(e2e::node(played(s, "after.json"), "h_machine_front")).y;
    EXPECT_EQ(std::abs(y - 139) < 1.5, t.locks) << "the window's middle at " << y;
    if (!t.locks) {
      EXPECT_LT(y, 120);
    }
  }
}

// A held piece (here the tall one, whose middle lies well above the finger
// and its bottom edge below it) snaps when its drawn middle is on its
// silhouette's middle; the finger or the piece's bottom edge there leave it
// to go back to its shelf.
TEST_F(HeadWorkingEnds, ABrainPieceFitsByItsMiddle) {
  const int piece = 5;
  const std::string name = "brain_group" + std::to_string(piece), slot = "brain_group_bg" + std::to_string(piece);
  const auto& b = hospital::brain_pieces()[static_cast<std::size_t>(piece - 1)];
  const Json h = held(scan, name);
  const Json tool = e2e::node(h, name), silhouette = e2e::node(h, slot);
  ASSERT_TRUE(tool.is_object() && silhouette.is_object()) << name << " held over " << slot;
  // The piece is drawn from its box's top down by its height; the silhouette likewise from its target.
  const double top = tool.value("y", 0.0), x = middle(tool).x;
  const Point target = {middle(silhouette).x, silhouette.value("y", 0.0) + b.h / 2};
  struct Try {
    const char* what;
    Point aimed;
    bool fits;
  } tries[] = {{"its drawn middle", {x, top + b.h / 2}, true},
               {"the finger", kHeld, false},
               {"its bottom edge", {x, top + b.h}, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(std::string(t.what) + " on the silhouette's middle");
    Script s = from_the_door();
    scan(s);
    pick_up(s, name);
    const Point to = shifted(target, kHeld.x - t.aimed.x, kHeld.y - t.aimed.y);
    for (int i = 0; i < 40; ++i) s.at(1, "touch moved " + words(to));
    s.at(1, "touch ended " + words(to));
    s.at(60, "");
    const Json after = e2e::node(played(s, "after.json"), name);
    const double off = apart({middle(after).x, after.value("y", 0.0)}, {b.target_x, b.target_y});
    EXPECT_EQ(off < 2, t.fits) << "the piece's top centre " << off << " from its silhouette's";
  }
}

// The third nerve drawn from its first end: brought to the middle of its
// other end the finger joins it, and the scanner leaves for the roll-ons;
// stopped on that end's rim, beside the middle, it joins nothing.
TEST_F(HeadWorkingEnds, ANerveJoinsWhereTheGlitterMeetsTheOtherEndsMiddle) {
  const auto to_last_nerve = [](Script& s) {
    place_pieces(s);
    join(s, 1);
    join(s, 2);
  };
  Script probe = from_the_door();
  scan(probe);
  to_last_nerve(probe);
  const Json ends = played(probe, "ends.json");
  const Point other = middle(e2e::node(ends, "nerve_end_3_2")), ring{240, 160};
  // On the rim: 34 points from the middle across the ring's radius, on the side away from the other ends.
  const double rx = other.x - ring.x, ry = other.y - ring.y, r = std::hypot(rx, ry);
  Point rim;
  double clearance = 0;
  for (double side : {1.0, -1.0}) {
    const Point p = shifted(other, -ry / r * 34 * side, rx / r * 34 * side);
    double nearest = 1e9;
    for (const char* e : {"nerve_end_1_1", "nerve_end_1_2", "nerve_end_2_1", "nerve_end_2_2", "nerve_end_3_1"})
      nearest = std::min(nearest, apart(p, middle(e2e::node(ends, e))));
    if (nearest > clearance) clearance = nearest, rim = p;
  }
  ASSERT_GT(clearance, 40) << "a rim point clear of the other ends";
  struct Try {
    const char* what;
    Point finger;
    bool joins;
  } tries[] = {{"the other end's middle", other, true}, {"the other end's rim", rim, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(std::string("the finger on ") + t.what);
    Script s = from_the_door();
    scan(s);
    to_last_nerve(s);
    s.at(10, "touch began node nerve_end_3_1");
    s.at(2, "touch moved node nerve_end_3_1 3 3");
    for (int i = 0; i < 5; ++i) s.at(2, "touch moved " + words(t.finger));
    s.at(2, "touch ended " + words(t.finger));
    s.at(560, "");
    EXPECT_EQ(e2e::node(played(s, "after.json"), "rollon_group1").is_object(), t.joins);
  }
}

// The roll-on is held turned -135 degrees, its ball (a circle of radius 23.7
// whose middle lies 98.5 up the picture from the body's bottom end) down and
// left of the finger. Rolled with the ball on its gel it paints the gel on;
// with the body's bottom end or the finger there it paints nothing.
TEST_F(HeadWorkingEnds, TheRollOnPaintsWithItsBall) {
  const Json h = held(to_rollons, "rollon_group1");
  const Json drawn = e2e::node(h, "rollon_ball1");
  ASSERT_TRUE(drawn.is_object()) << "the roll-on's ball";
  const Point ball = middle(drawn);
  const double k = std::sqrt(0.5);
  const Point gel = middle(e2e::node(h, "doc_head_gel1"));
  struct Try {
    const char* what;
    Point aimed;
    bool paints;
  } tries[] = {{"its ball", ball, true},
               {"its body's bottom end", shifted(ball, 98.5 * k, -98.5 * k), false},
               {"the finger", kHeld, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(std::string(t.what) + " on the gel");
    Script s = from_the_door();
    to_rollons(s);
    pick_up(s, "rollon_group1");
    const Point to = shifted(gel, kHeld.x - t.aimed.x, kHeld.y - t.aimed.y);
    for (int i = 0; i < 60; ++i) s.at(1, "touch moved " + words(shifted(to, i % 2 ? 1 : -1, 0)));
    s.at(1, "touch ended " + words(to));
    s.at(10, "");
    EXPECT_EQ(e2e::node(played(s, "after.json"), "doc_head_gel1").value("alpha", 0.0) > 0.05, t.paints);
  }
}

}  // namespace head_ends
