// The spa's held tools work with the end a child sees working, found on the
// GL picture of the held tool: the face care's brushes paint with their
// bristles and not with the end of the handle under the finger; the
// dentist's pick takes a stain off under its hook when rubbed over it, and
// the handle under the finger takes nothing. Each visit goes from the town
// through the reception's door.
#include <cmath>
#include <optional>

#include "tests/e2e/spa_play.hpp"

namespace {

using Json = nlohmann::json;
using spa_play::centre;
using spa_play::P;

// The middle of the pixels of a colour (within `tol` on each channel) in a box
// of the screen, in points; nothing when none is there.
std::optional<P> colour_middle(const e2e::Picture& pic, P from, P to, int r, int g, int b, int tol = 24) {
  if (!pic) return std::nullopt;
  const float k = static_cast<float>(pic.w) / 480;
  double sx = 0, sy = 0;
  long n = 0;
  for (int y = static_cast<int>(from.y * k); y < static_cast<int>(to.y * k) && y < pic.h; ++y)
    for (int x = static_cast<int>(from.x * k); x < static_cast<int>(to.x * k) && x < pic.w; ++x) {
      if (x < 0 || y < 0) continue;
      const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * pic.w + x) * 4];
      if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  if (n < 6) return std::nullopt;
  return P{static_cast<float>(sx / n / k), static_cast<float>(sy / n / k)};
}

float dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

class SpaWorkingEnds : public spa_play::Visit {
 protected:
  // The tool taken by its picture and held with the finger at `f`; `report`
  // (and `shot`, on GL) once it has settled there.
  void hold(const std::string& tool, P f, const std::string& report, const std::string& shot = "") {
    line("touch began node " + tool);
    for (int i = 0; i < 30; ++i) {
      ++at;
      touch("moved", f);
    }
    at += 10;
    if (!shot.empty()) line("screenshot " + shot);
    line("report " + report);
    ++at;
    touch("ended", f);
    at += 60;
  }
  // The tool taken and rubbed at `f`: `moves` small strokes, up and down by `dy`, sideways by `dx`.
  void rub(const std::string& tool, P f, int moves, float dx, float dy) {
    line("touch began node " + tool);
    at += 30;
    for (int i = 0; i < moves; ++i) {
      ++at;
      const float s = (i % 4 < 2) ? 1.0f : -1.0f;
      touch("moved", {f.x + s * dx, f.y + s * dy});
    }
    ++at;
    touch("ended", f);
    at += 10;
  }
};

// Each mask brush held up over the wall shows its bristles (its cream's
// colour); brought with them onto the cheek it paints it; held with the finger
// on the cheek, the bristles away from it, the cheek stays bare.
TEST_F(SpaWorkingEnds, AMaskBrushPaintsWithItsBristlesAndNotWithTheHandleUnderTheFinger) {
  const P held{230, 100};
  const struct {
    const char* brush;
    int r, g, b;
  } brushes[] = {{"brush_green", 0x9a, 0xd6, 0x7a}, {"brush_honey", 0xf5, 0xc0, 0x4a}, {"brush_red", 0xf0, 0x6a, 0x6a}};
  save_in_town();
  to_face_care();
  line("report " + file("head.json"));
  for (const auto& b : brushes) hold(b.brush, held, file(std::string(b.brush) + ".json"), file(std::string(b.brush) + ".png"));
  line("quit");
  e2e::Outcome cal = play(script, "--seed 5", true);
  ASSERT_EQ(cal.status, 0) << cal.tail();
  const Json head = e2e::read_json(file("head.json"));
  std::map<std::string, P> pictures;
  for (const char* a : spa_play::kFaceAreas) {
    const Json n = e2e::node(head, a);
    ASSERT_TRUE(n.is_object()) << a;
    pictures[a] = centre(n);
  }
  const P cheek = spa_play::alone_spot(pictures, "mask_1");

  // The bristles, over the plain wall right of the fruit plate and above the pet's eyes.
  std::map<std::string, P> reach;
  for (const auto& b : brushes) {
    const auto bristles = colour_middle(e2e::read_png(file(std::string(b.brush) + ".png")), {185, 10}, {330, 160}, b.r, b.g, b.b);
    ASSERT_TRUE(bristles) << b.brush << " shows its cream-dipped bristles";
    reach[b.brush] = {bristles->x - held.x, bristles->y - held.y};
    EXPECT_GT(std::hypot(reach[b.brush].x, reach[b.brush].y), 25) << b.brush << ": the bristles stand clear of the finger";
  }
  for (const auto& b : brushes) {
    SCOPED_TRACE(b.brush);
    for (const bool bristles_on_cheek : {true, false}) {
      clear_home();
      script.clear();
      save_in_town();
      to_face_care();
      const P f = bristles_on_cheek ? P{cheek.x - reach[b.brush].x, cheek.y - reach[b.brush].y} : cheek;
      rub(b.brush, f, 130, 0.5f, 0);
      line("report " + file("after.json"));
      line("quit");
      e2e::Outcome r = play(script, "--seed 5");
      ASSERT_EQ(r.status, 0) << r.tail();
      const Json after = e2e::read_json(file("after.json"));
      if (bristles_on_cheek) EXPECT_TRUE(e2e::node(after, "facemask_1").is_object()) << "the bristles on the cheek paint it";
      else EXPECT_FALSE(e2e::node(after, "facemask_1").is_object()) << "the handle's end under the finger paints nothing";
    }
  }
}

// The pick held over the wall: its hook is the end away from its lilac
// handle, where the game says it works. Rubbed up and down with the hook on a
// stain the stain comes off; rubbed with the finger on the stain it stays.
TEST_F(SpaWorkingEnds, ThePickTakesAStainOffUnderItsHookAndNotUnderTheFinger) {
  const P held{240, 110};
  save_in_town();
  to_dentist();
  hold("picker", held, file("pick.json"), file("pick.png"));
  line("quit");
  e2e::Outcome cal = play(script, "--seed 3", true);
  ASSERT_EQ(cal.status, 0) << cal.tail();
  const Json held_report = e2e::read_json(file("pick.json"));
  const Json ap = e2e::node(held_report, "action_point_picker");
  ASSERT_TRUE(ap.is_object());
  const P hook = centre(ap);
  const auto handle = colour_middle(e2e::read_png(file("pick.png")), {100, 40}, {330, 170}, 0xc7, 0xa6, 0xff);
  ASSERT_TRUE(handle) << "the held pick shows its lilac handle";
  EXPECT_GT(dist(hook, *handle), dist(held, *handle) + 10) << "it works at the end away from its handle";
  EXPECT_LT(dist(hook, held), 60) << "the hook is a short reach from the finger";
  const P reach{hook.x - held.x, hook.y - held.y};
  // A stain on an upper tooth, scraped downwards (the mouth is open while a tool is held).
  std::string stain;
  P at{};
  for (const auto& n : held_report["nodes"])
    if (n.value("name", "").rfind("d_stain", 0) == 0 && n.value("alpha", 0.f) > 0.5f) {
      const P c = centre(n);
      if (stain.empty() || c.y < at.y) stain = n.value("name", ""), at = c;
    }
  ASSERT_FALSE(stain.empty());

  for (const bool hook_on_stain : {true, false}) {
    SCOPED_TRACE(hook_on_stain ? "hook on the stain" : "finger on the stain");
    clear_home();
    script.clear();
    save_in_town();
    to_dentist();
    const P f = hook_on_stain ? P{at.x - reach.x, at.y - reach.y} : at;
    rub("picker", f, 90, 0, 2.5f);
    line("report " + file("after.json"));
    line("quit");
    e2e::Outcome r = play(script, "--seed 3");
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json after = e2e::node(e2e::read_json(file("after.json")), stain);
    if (hook_on_stain) EXPECT_FALSE(after.is_object() && after.value("alpha", 0.f) > 0.5f) << stain << " came off";
    else EXPECT_TRUE(after.is_object()) << stain << " stays under the finger";
  }
}

}  // namespace

// The nail studio's care tools and polish brushes, reached by washing the
// paws and cleaning the nails the way a player does. The tools lean by where
// they are, so each step's tools are first held over the nails and reported;
// the run is replayed one step further each time (a seeded run replays the
// same game). The file files with its emery at the tip and the pusher pushes
// with its blade, the brush paints with its bristles; with the finger on the
// nail, the handle's end there, they do nothing to it.
namespace nail_ends {

const std::string kOn = "paw_left_nail_1";  // the nail the ends are tried on, the first one calibrated

using spa_play::kPaws;
using spa_play::operator+;
using spa_play::operator-;

// Whether a node named `name` is shown inside the shown node `parent`.
bool shown_in(const Json& report, const std::string& parent, const std::string& name) {
  const Json& nodes = report["nodes"];
  int top = -1;
  for (std::size_t i = 0; i < nodes.size() && top < 0; ++i)
    if (nodes[i].value("name", "") == parent) top = static_cast<int>(i);
  if (top < 0) return false;
  for (const auto& n : nodes) {
    if (n.value("name", "") != name) continue;
    for (Json p = n["parent"]; p.is_number_integer(); p = nodes[p.get<std::size_t>()]["parent"])
      if (p.get<int>() == top) return true;
  }
  return false;
}

class NailStudioEnds : public spa_play::NailVisit {
 protected:
  // `tool` taken and scrubbed with the finger about `f`.
  void work(const std::string& tool, P f, int moves, int lift = 15) {
    ++at;
    line("touch began node " + tool);
    at += lift;
    scrub(f, moves);
    ++at;
    touch("ended", {240, 200});
    at += 90;
  }
  // Into the studio and through its steps as far as `upto`, a step number
  // (3 or 4: the script stops with that step's tools in). Tools not yet
  // calibrated are held over their places when the script reaches them, and
  // the script stops after them.
  void build(int upto) {
    into_the_studio();
    if (nails.empty()) return;
    if (delta["soap"].empty()) {
      calibrate_on_paws();
      return;
    }
    // Step 1: each paw soaped, then wiped clean with a pad.
    for (const auto& [tool, moves] : {std::pair{"soap", 640}, std::pair{"cotton_pads", 330}})
      for (const char* p : kPaws) {
        copies += tool == std::string("cotton_pads");
        work(tool, finger(tool, p, paws[p] + P{0, 32}), moves);
      }
    tap_arrow("next_button");
    if (delta["liquid_soap"].empty()) {
      calibrate("liquid_soap", false, over_nails({0, -110}));
      calibrate("cotton_stick_1", true, over_nails({-10, -70}));
      return;
    }
    // Step 2: a drop of liquid soap on each nail, a cotton stick for each.
    soap_each_nail();
    for (const auto& n : nail_names()) {
      ++copies;
      work("cotton_stick_1", finger("cotton_stick_1", n, nails[n]), 260);
    }
    tap_arrow("next_button");
    if (delta["file"].empty()) {
      for (const char* t : {"cuticle_tool", "file", "polisher"}) calibrate(t, false, over_nails({-20, -85}), 20, true);
      return;
    }
    if (upto == 3) return;
    // Step 3: pusher, file and polisher on each nail.
    push_file_and_buff();
    tap_arrow("next_button");
    if (delta["nail_polish_3_brush"].empty()) {
      calibrate("nail_polish_3_brush", false, {{kOn, nails[kOn] - P{0, -75}}}, 30, true);
      return;
    }
  }
  // Replays the studio until the tools of step `upto` are in, calibrating on the way.
  void reach(int upto) {
    for (int run = 0; run < 6; ++run) {
      SCOPED_TRACE(run);
      build(upto);
      if (pending.empty() && !nails.empty()) return;
      line("quit");
      e2e::Outcome r = play(script, "--seed 7", true);
      ASSERT_EQ(r.status, 0) << r.tail();
      if (nails.empty()) {
        read_studio(e2e::read_json(file("studio.json")));
        if (HasFatalFailure()) return;
      }
      ASSERT_TRUE(read_calibrations());
    }
    FAIL() << "the studio's step " << upto << " was not reached";
  }
  // On the picture of `tool` held at its first calibration place: where its
  // work point is, the end's colour within `near` points of it, and the
  // handle's colour nearer the finger than the work point.
  void expect_drawn_ends(const std::string& tool, P finger_at, P work, const int end[3], const int handle[3], int tol, float near) {
    const e2e::Picture& pic = pictures[tool];
    ASSERT_TRUE(pic) << tool << " was pictured";
    const auto at_end = colour_middle(pic, work - P{near, near}, work + P{near, near}, end[0], end[1], end[2], tol);
    EXPECT_TRUE(at_end) << tool << ": its working end is drawn where it works";
    const P lo{std::min(work.x, finger_at.x) - 40, std::min(work.y, finger_at.y) - 40};
    const P hi{std::max(work.x, finger_at.x) + 40, std::max(work.y, finger_at.y) + 40};
    const auto grip = colour_middle(pic, lo, hi, handle[0], handle[1], handle[2], 12);
    ASSERT_TRUE(grip) << tool << " shows its handle";
    EXPECT_GT(dist(*grip, work), dist(*grip, finger_at) + 30) << tool << ": the handle is the finger's end";
  }
};

// The file's emery and the pusher's blade, the ends away from the finger, on
// the nail: the long nail is filed away, the cuticle pushed back; the finger
// on the nail instead, the tools' other ends there, leave both as they are.
TEST_F(NailStudioEnds, TheCareToolsWorkANailWithTheirTipsAndNotWithTheHandleUnderTheFinger) {
  reach(3);
  const struct {
    const char* tool;
    const char* goes;  // what the tool takes off the nail when its tip works it
    int moves;
    int end[3], handle[3], tol;
    float near;  // the pusher's blade narrows to a point under its outline
  } tools[] = {{"file", "nail_long", 110, {0xff, 0x9e, 0xc7}, {0xc7, 0xa6, 0xff}, 16, 7},
               {"cuticle_tool", "cuticle", 70, {0xdf, 0xe4, 0xec}, {0x8f, 0xe3, 0xb0}, 14, 12}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.tool);
    const P held = nails[kOn] - P{-20, -85};
    expect_drawn_ends(t.tool, held, held + delta[t.tool][kOn], t.end, t.handle, t.tol, t.near);
    for (const bool tip_on_nail : {true, false}) {
      SCOPED_TRACE(tip_on_nail ? "tip on the nail" : "finger on the nail");
      build(3);
      work(t.tool, tip_on_nail ? finger(t.tool, kOn, nails[kOn]) : nails[kOn], t.moves);
      line("report " + file("after.json"));
      line("quit");
      e2e::Outcome r = play(script, "--seed 7");
      ASSERT_EQ(r.status, 0) << r.tail();
      const Json after = e2e::read_json(file("after.json"));
      ASSERT_TRUE(e2e::node(after, kOn).is_object());
      if (tip_on_nail) EXPECT_FALSE(shown_in(after, kOn, t.goes)) << t.goes << " is worked off";
      else EXPECT_TRUE(shown_in(after, kOn, t.goes)) << t.goes << " stays under the finger";
    }
  }
}

// The brush's bristles, hanging out of the finger's reach, paint the nail
// they are drawn over; the finger on the nail, the cap's end there, paints
// no nail.
TEST_F(NailStudioEnds, APolishBrushPaintsWithItsBristlesAndNotWithTheCapUnderTheFinger) {
  reach(4);
  const int bristles[3] = {0xc7, 0xa6, 0xff}, cap[3] = {0x4a, 0x2f, 0x45};
  const P held = nails[kOn] - P{0, -75};
  expect_drawn_ends("nail_polish_3_brush", held, held + delta["nail_polish_3_brush"][kOn], bristles, cap, 16, 7);
  for (const bool bristles_on_nail : {true, false}) {
    SCOPED_TRACE(bristles_on_nail ? "bristles on the nail" : "finger on the nail");
    build(4);
    work("nail_polish_3_brush", bristles_on_nail ? finger("nail_polish_3_brush", kOn, nails[kOn]) : nails[kOn], 100, 30);
    line("report " + file("after.json"));
    line("quit");
    e2e::Outcome r = play(script, "--seed 7");
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json after = e2e::read_json(file("after.json"));
    if (bristles_on_nail) {
      EXPECT_TRUE(shown_in(after, kOn, "polish_1")) << "a coat on the nail under the bristles";
    } else {
      for (const auto& n : nail_names()) EXPECT_FALSE(shown_in(after, n, "polish_1")) << n << " stays bare";
    }
  }
}

}  // namespace nail_ends
