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
