// The face care as a player finds it: from the town to the reception and in
// through the face door, a cream painted on each area of the face, wiped off
// with cotton pads and the clean skin rolled, a fruit slice on each eye, the
// tick and the finished dialog back to the reception, and the back key out
// to the town.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "tests/e2e/spa_play.hpp"

namespace {

using Json = nlohmann::json;
using spa_play::centre;
using spa_play::P;

// The target points of each area from the area's picture (the head is
// mirrored, the offsets are not): x, y, tolerance.
const std::map<std::string, std::vector<std::array<float, 3>>> kTargets = {
    {"mask_1", {{-35, -25, 20}, {-25, 5, 25}, {10, 30, 30}}},
    {"mask_2", {{50, -40, 25}, {50, 0, 35}, {15, 40, 35}, {-30, 45, 30}}},
    {"mask_top", {{-60, 0, 35}, {-10, -15, 45}, {60, -10, 40}}}};
const char* const kAreas[] = {"mask_1", "mask_2", "mask_top"};

// A point where every tool reaches this area and no other (a move acts on
// the first target in reach), with room for the head's sway.
P alone_spot(const std::map<std::string, P>& pictures, const std::string& area) {
  constexpr float kSway = 9;
  for (const auto& own : kTargets.at(area)) {
    const P t{pictures.at(area).x + own[0], pictures.at(area).y + own[1]};
    for (float dx = -20; dx <= 20; ++dx)
      for (float dy = -20; dy <= 20; ++dy) {
        if (std::hypot(dx, dy) > own[2] - kSway) continue;
        const P p{t.x + dx, t.y + dy};
        bool alone = true;
        for (const auto& [other, list] : kTargets)
          for (const auto& o : list)
            if (other != area && std::hypot(p.x - pictures.at(other).x - o[0], p.y - pictures.at(other).y - o[1]) <= 1.3f * o[2] + kSway)
              alone = false;
        if (alone) return p;
      }
  }
  ADD_FAILURE() << "no point reaches " << area << " alone";
  return pictures.at(area);
}

class SpaFace : public spa_play::Visit {
 protected:
  void touch_node(const std::string& name) { line("touch began node " + name); }
};

TEST_F(SpaFace, FromTheTownTheFaceIsTreatedAndTheTickLeadsBackToTheReception) {
  save_in_town();

  // Where things are once the chair has arrived, and where each tool works
  // once taken and held at (240, 160).
  const char* const kTools[][2] = {{"brush_green", "action_point_brush_green"},
                                   {"cotton_pads", "action_point_cotton_pad_1"},
                                   {"roller", "action_point_roller"}};
  // The same way in as the visit below, so that the seeded draws (the
  // brushes' tilts among them) come out the same.
  auto way_in = [&] {
    to_reception();
    at = 300;
    line("tap 470 270");  // the pet walks right and the hall scrolls to the face door
    at = 560;
    line("tap-node sign_face");
    at = 570;
    line("wait-scene spa_facecare 400");
    at = 870;  // the chair has arrived
  };
  way_in();
  line("report " + file("cal_head.json"));
  for (auto& [node, point] : kTools) {
    (void)point;
    ++at;
    touch_node(node);
    at += 30;
    touch("moved", {240, 160});
    at += 2;
    line("report " + file(std::string("cal_") + node + ".json"));
    ++at;
    touch("ended", {240, 160});
    at += 60;
  }
  line("quit");
  e2e::Outcome c = play(script, "--seed 5");
  ASSERT_EQ(c.status, 0) << c.tail();
  script.clear();
  // The reports stay for the reading below; the visit starts as fresh as the calibration did.
  const std::string kept = (home.parent_path() / (home.filename().string() + "_cal")).string();
  std::filesystem::remove_all(kept);
  std::filesystem::create_directories(kept);
  for (const char* f : {"cal_head.json", "cal_brush_green.json", "cal_cotton_pads.json", "cal_roller.json"})
    std::filesystem::copy_file(file(f), std::filesystem::path(kept) / f);
  clear_home();
  for (const char* f : {"cal_head.json", "cal_brush_green.json", "cal_cotton_pads.json", "cal_roller.json"})
    std::filesystem::copy_file(std::filesystem::path(kept) / f, file(f));
  std::filesystem::remove_all(kept);
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"fun", 30}, {"health", 30}});
  const Json head = e2e::read_json(file("cal_head.json"));
  std::map<std::string, P> pictures, area, delta;
  for (const char* a : kAreas) {
    const Json n = e2e::node(head, a);
    ASSERT_TRUE(n.is_object()) << a;
    pictures[a] = centre(n);
  }
  for (const char* a : kAreas) area[a] = alone_spot(pictures, a);
  const Json pl = e2e::node(head, "d_pupil1_l"), pr = e2e::node(head, "d_pupil1_r");
  ASSERT_TRUE(pl.is_object() && pr.is_object());
  const P eye_l = centre(pl), eye_r = centre(pr);
  for (auto& [node, point] : kTools) {
    const Json r = e2e::read_json(file(std::string("cal_") + node + ".json"));
    const Json ap = e2e::node(r, point);
    ASSERT_TRUE(ap.is_object()) << point;
    const P a = centre(ap);
    delta[node] = {a.x - 240, a.y - 160};
  }

  // Each tool is taken, brought to each area and moved there in small steps.
  auto work = [&](const std::string& node, int moves) {
    for (const char* a : kAreas) {
      ++at;
      touch_node(node);
      at += 30;
      const P f{area[a].x - delta[node].x, area[a].y - delta[node].y};
      for (int i = 0; i < moves; ++i) {
        ++at;
        touch("moved", {f.x + (i % 2 ? 0.5f : -0.5f), f.y});
      }
      ++at;
      touch("ended", f);
      at += 60;
    }
  };
  way_in();
  line("report " + file("entered.json"));
  work("brush_green", 130);
  line("report " + file("painted.json"));
  work("cotton_pads", 200);
  work("roller", 105);
  line("report " + file("rolled.json"));
  // The plate: its cover comes off at the first touch, the shelf comes up at the second.
  ++at;
  line("tap-node fruit_plate_touch");
  at += 60;
  line("tap-node fruit_plate_touch");
  at += 40;
  for (auto [fruit, eye] : {std::pair{"shelf_fruit_2", eye_l}, std::pair{"shelf_fruit_5", eye_r}}) {
    ++at;
    touch_node(fruit);
    at += 30;  // the slice has risen 50 above the finger
    for (int i = 0; i < 3; ++i) {
      ++at;
      touch("moved", {eye.x, eye.y + 50});
    }
    ++at;
    touch("ended", {eye.x, eye.y + 50});
    at += 120;
  }
  const std::string done = file("done.json"), back = file("back.json"), town = file("town.json");
  line("report " + done);
  at += 2;
  line("tap-node finish_button");
  at += 60;
  line("tap-node home_button");
  back_to_town(200, back, town);
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();

  const Json in = e2e::read_json(file("entered.json"));
  EXPECT_EQ(in["scene"]["current"], "spa_facecare");
  const Json painted = e2e::read_json(file("painted.json"));
  for (const char* l : {"facemask_1", "facemask_2", "facemask_top"})
    EXPECT_TRUE(e2e::node(painted, l).is_object()) << l << " was painted";
  const Json rolled = e2e::read_json(file("rolled.json"));
  for (const char* l : {"facemask_1", "facemask_2", "facemask_top"})
    EXPECT_FALSE(e2e::node(rolled, l).is_object()) << l << " was wiped off";
  const Json d = e2e::read_json(done);
  ASSERT_TRUE(e2e::node(d, "finish_button").is_object()) << "the care is complete: the tick shows";
  for (const char* f : {"f_fruit2", "f_fruit5"}) EXPECT_TRUE(e2e::node(d, f).is_object()) << f << " lies on an eye";
  EXPECT_GT(e2e::stat(d, "fun"), 30) << "the needs moved at the spa's rates";
  const Json b = e2e::read_json(back);
  EXPECT_EQ(b["scene"]["current"], "spa_reception");
  EXPECT_EQ(b["scene"]["previous"], "spa_facecare");
  EXPECT_TRUE(e2e::node(b, "cat").is_object());
  const Json t = e2e::read_json(town);
  EXPECT_EQ(t["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::log_lines(t, "ERROR").empty()) << t["log"].dump();
  int face = 0;
  std::ifstream journal(file("documents/analytics.jsonl"));
  for (std::string l; std::getline(journal, l);)
    face += l.find("spa_visited") != std::string::npos && l.find("Face care") != std::string::npos;
  EXPECT_EQ(face, 1);
}

}  // namespace
