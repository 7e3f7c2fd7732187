#pragma once
// Scripts of spa visits, written step by step at a frame the test moves on:
// the way from the town into the reception, touches at points of the
// report's nodes, and the way back out through the reception to the town.
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/core/session.hpp"
#include "tests/e2e/e2e.hpp"

namespace spa_play {

using Json = e2e::Json;

struct P {
  float x, y;
};

// The middle of a node of a report.
inline P centre(const Json& node) {
  return {node.value("x", 0.f) + node.value("width", 0.f) / 2, node.value("y", 0.f) + node.value("height", 0.f) / 2};
}

// The face care's target points of each area from the area's picture (the
// head is mirrored, the offsets are not): x, y, tolerance.
inline const std::map<std::string, std::vector<std::array<float, 3>>>& face_targets() {
  static const std::map<std::string, std::vector<std::array<float, 3>>> t = {
      {"mask_1", {{-35, -25, 20}, {-25, 5, 25}, {10, 30, 30}}},
      {"mask_2", {{50, -40, 25}, {50, 0, 35}, {15, 40, 35}, {-30, 45, 30}}},
      {"mask_top", {{-60, 0, 35}, {-10, -15, 45}, {60, -10, 40}}}};
  return t;
}
inline const char* const kFaceAreas[] = {"mask_1", "mask_2", "mask_top"};

// A point where every face tool reaches this area and no other (a move acts
// on the first target in reach), with room for the head's sway.
inline P alone_spot(const std::map<std::string, P>& pictures, const std::string& area) {
  constexpr float kSway = 9;
  for (const auto& own : face_targets().at(area)) {
    const P t{pictures.at(area).x + own[0], pictures.at(area).y + own[1]};
    for (float dx = -20; dx <= 20; ++dx)
      for (float dy = -20; dy <= 20; ++dy) {
        if (std::hypot(dx, dy) > own[2] - kSway) continue;
        const P p{t.x + dx, t.y + dy};
        bool alone = true;
        for (const auto& [other, list] : face_targets())
          for (const auto& o : list)
            if (other != area && std::hypot(p.x - pictures.at(other).x - o[0], p.y - pictures.at(other).y - o[1]) <= 1.3f * o[2] + kSway)
              alone = false;
        if (alone) return p;
      }
  }
  ADD_FAILURE() << "no point reaches " << area << " alone";
  return pictures.at(area);
}

// Where the face care's areas and eyes are, and where each tool works
// relative to the finger that holds it.
struct FaceSpots {
  std::map<std::string, P> area, delta;
  P eye_l{}, eye_r{};
};
// The tools and the point each works with.
inline const char* const kFaceTools[][2] = {{"brush_green", "action_point_brush_green"},
                                            {"cotton_pads", "action_point_cotton_pad_1"},
                                            {"roller", "action_point_roller"}};

class Visit : public e2e::Case {
 protected:
  std::string script;
  int at = 0;
  void line(const std::string& l) { script += "at " + std::to_string(at) + " " + l + "\n"; }
  void touch(const char* phase, P p) {
    char b[96];
    std::snprintf(b, sizeof b, "touch %s %.1f %.1f", phase, p.x, p.y);
    line(b);
  }
  // A saved game in the town with the needs low, and today's challenge the
  // task `task` (0 for none) with no progress yet. A task the pet's level
  // does not reach yet is replaced by another at its first event: `level`
  // raises the pet's.
  void save_in_town(int task = 0, int level = 1) {
    Json stats = {{"fun", 30}, {"health", 30}};
    if (level > 1) stats["level"] = level;
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, stats);
    if (!task) return;
    const long long now = static_cast<long long>(std::time(nullptr));
    const Json t = {{"current_date", session::day_text(now)}, {"current_day", 1}, {"task", task},
                    {"index", task}, {"is_completed", false}, {"progress", 0}};
    std::ofstream(file("documents/lib_challenge_data.json")) << t.dump();
  }
  // In the face care once the chair has arrived: a report of the head,
  // then each tool taken, held at (240, 160) and reported. Reports go to
  // files named `stem` followed by "_head" or the tool's node.
  void face_calibration(const std::string& stem) {
    line("report " + file(stem + "_head.json"));
    for (auto& tool : kFaceTools) {
      ++at;
      line(std::string("touch began node ") + tool[0]);
      at += 30;
      touch("moved", {240, 160});
      at += 2;
      line("report " + file(stem + "_" + tool[0] + ".json"));
      ++at;
      touch("ended", {240, 160});
      at += 60;
    }
  }
  FaceSpots read_face_calibration(const std::string& stem) {
    FaceSpots s;
    const Json head = e2e::read_json(file(stem + "_head.json"));
    std::map<std::string, P> pictures;
    for (const char* a : kFaceAreas) {
      const Json n = e2e::node(head, a);
      EXPECT_TRUE(n.is_object()) << a;
      pictures[a] = n.is_object() ? centre(n) : P{0, 0};
    }
    for (const char* a : kFaceAreas) s.area[a] = alone_spot(pictures, a);
    const Json pl = e2e::node(head, "d_pupil1_l"), pr = e2e::node(head, "d_pupil1_r");
    EXPECT_TRUE(pl.is_object() && pr.is_object());
    if (pl.is_object()) s.eye_l = centre(pl);
    if (pr.is_object()) s.eye_r = centre(pr);
    for (auto& tool : kFaceTools) {
      const Json ap = e2e::node(e2e::read_json(file(stem + "_" + tool[0] + ".json")), tool[1]);
      EXPECT_TRUE(ap.is_object()) << tool[1];
      const P a = ap.is_object() ? centre(ap) : P{240, 160};
      s.delta[tool[0]] = {a.x - 240, a.y - 160};
    }
    return s;
  }
  // Each face tool taken, brought to each area and moved there in small
  // steps; then the fruit plate opened and a slice laid on each eye.
  // Reports `painted` once the creams are on, `rolled` once all is done.
  void face_treatment(const FaceSpots& s, const std::string& painted, const std::string& rolled) {
    auto work = [&](const std::string& node, int moves) {
      for (const char* a : kFaceAreas) {
        ++at;
        line("touch began node " + node);
        at += 30;
        const P f{s.area.at(a).x - s.delta.at(node).x, s.area.at(a).y - s.delta.at(node).y};
        for (int i = 0; i < moves; ++i) {
          ++at;
          touch("moved", {f.x + (i % 2 ? 0.5f : -0.5f), f.y});
        }
        ++at;
        touch("ended", f);
        at += 60;
      }
    };
    work("brush_green", 130);
    line("report " + painted);
    work("cotton_pads", 200);
    work("roller", 105);
    line("report " + rolled);
    // The plate: its cover comes off at the first touch, the shelf comes up at the second.
    ++at;
    line("tap-node fruit_plate_touch");
    at += 60;
    line("tap-node fruit_plate_touch");
    at += 40;
    for (auto [fruit, eye] : {std::pair{"shelf_fruit_2", s.eye_l}, std::pair{"shelf_fruit_5", s.eye_r}}) {
      ++at;
      line(std::string("touch began node ") + fruit);
      at += 30;  // the slice has risen 50 above the finger
      for (int i = 0; i < 3; ++i) {
        ++at;
        touch("moved", {eye.x, eye.y + 50});
      }
      ++at;
      touch("ended", {eye.x, eye.y + 50});
      at += 120;
    }
  }
  // From the start in the town through the spa's place into the reception.
  void to_reception() {
    at = 0;
    line("wait-scene home_zorarerar 900");
    at = 20;
    line("tap-node spa");
    at = 30;
    line("wait-scene spa_reception 400");
  }
  // On from the reception through the face care's door, until its chair has arrived.
  void to_face_care() {
    to_reception();
    at = 300;
    line("tap 470 270");  // the pet walks right and the hall scrolls to the face door
    at = 560;
    line("tap-node sign_face");
    at = 570;
    line("wait-scene spa_facecare 400");
    at = 870;  // the chair has arrived
  }
  // On from the reception through the dentist's door.
  void to_dentist() {
    to_reception();
    at = 300;
    line("tap 100 255");
    at = 420;
    line("tap-node sign_dentist");
    at = 430;
    line("wait-scene spa_dentist 300");
    at = 600;
  }
  // Once a room is left for the reception: `settle` frames there, the report
  // `back`, the back key out to the town, the report `town` and the end.
  void back_to_town(int settle, const std::string& back, const std::string& town) {
    ++at;
    line("wait-scene spa_reception 300");
    at += settle;
    line("report " + back);
    ++at;
    line("key back");
    ++at;
    line("wait-scene home_zorarerar 400");
    at += 60;
    line("report " + town);
    ++at;
    line("quit");
  }
};

}  // namespace spa_play
