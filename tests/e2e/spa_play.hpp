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
    // The plate: its cover comes off at the first touch, the shelf comes up at the second. Tapped on its
    // fruit left of the white jar's brush, whose handle lies over the plate's middle and takes a tap there.
    ++at;
    line("tap 85 75");
    at += 60;
    line("tap 85 75");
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
    // One run to the right (two quick taps) turns the spa into view.
    at = 2;
    line("tap 460 250");
    at = 14;
    line("tap 460 250");
    at = 20;
    line("tap-node spa 300");
    at = 30;
    line("wait-scene spa_reception 400");
  }
  // On from the reception through the face care's door, until its chair has arrived.
  void to_face_care() {
    to_reception();
    at = 300;
    line("tap 470 270");  // the pet walks right and the hall scrolls to the face door
    at = 560;
    line("tap-node sign_face 300");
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

inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }

inline const char* const kPaws[] = {"paw_left", "paw_right"};

// A visit to the nail studio. Its tools lean by where they are held, so each
// step's tools are first held over the nails and reported; the run is then
// replayed with what those reports say (a seeded run replays the same game).
class NailVisit : public Visit {
 protected:
  int copies = 0;  // drag copies handed out so far: the next is "drag_tool_" + (copies + 1)
  std::map<std::string, P> nails;  // the middle of each nail, by "paw_left_nail_1" ...
  std::map<std::string, P> paws;   // the middle of each paw's picture
  // Where a tool's work point is relative to the finger, by tool and place.
  std::map<std::string, std::map<std::string, P>> delta;
  struct Pending {
    std::string node, ap;
    std::vector<std::pair<std::string, P>> places;
    bool shot = false;
  };
  std::vector<Pending> pending;
  std::map<std::string, e2e::Picture> pictures;  // each pictured tool at its first place

  static std::vector<std::string> nail_names() {
    std::vector<std::string> v;
    for (const char* p : kPaws)
      for (int i = 1; i <= 3; ++i) v.push_back(std::string(p) + "_nail_" + std::to_string(i));
    return v;
  }
  // Small circles about `f`: the nails' points lie within reach of all of it.
  void scrub(P f, int moves) {
    for (int i = 0; i < moves; ++i) {
      ++at;
      const float a = static_cast<float>(i) * 0.9f;
      touch("moved", {f.x + 3 * std::cos(a), f.y + 3 * std::sin(a)});
    }
  }
  // The finger that brings `tool`'s work point onto `where`, as calibrated at `place`.
  P finger(const std::string& tool, const std::string& place, P where) {
    auto& d = delta[tool];
    auto it = d.find(place);
    return where - (it == d.end() ? P{0, 0} : it->second);
  }
  // Takes `node` (a copy when it is a supply) and holds it at each place,
  // reporting its work point there, and picturing it at the first when `shot`.
  void calibrate(const std::string& node, bool supply, const std::vector<std::pair<std::string, P>>& places,
                 int lift = 20, bool shot = false) {
    ++at;
    line("touch began node " + node);
    const std::string held = supply ? "drag_tool_" + std::to_string(++copies) : node;
    at += lift;
    for (const auto& [place, f] : places) {
      for (int i = 0; i < 3; ++i) {
        ++at;
        touch("moved", f);
      }
      at += 3;
      if (shot && place == places.front().first) line("screenshot " + file(node + ".png"));
      line("report " + file("cal_" + node + "_" + place + ".json"));
    }
    ++at;
    touch("ended", places.back().second);
    at += 70;
    pending.push_back({node, held + "_action_point_1", places, shot});
  }
  // Reads what the calibrations of the last run reported.
  bool read_calibrations() {
    for (const auto& p : pending) {
      if (p.shot) pictures[p.node] = e2e::read_png(file(p.node + ".png"));
      for (const auto& [place, f] : p.places) {
        const Json a = e2e::node(e2e::read_json(file("cal_" + p.node + "_" + place + ".json")), p.ap);
        if (!a.is_object()) {
          ADD_FAILURE() << p.ap << " at " << place;
          return false;
        }
        delta[p.node][place] = centre(a) - f;
      }
    }
    pending.clear();
    return true;
  }
  // A new script from a saved game in the town (today's task `task`) through
  // the reception's nail sign into the studio, with a report of it in
  // "studio.json" once the paws have come down and the first tools are in.
  void into_the_studio(int task = 0) {
    clear_home();
    save_in_town(task);
    script.clear();
    copies = 0;
    pending.clear();
    to_reception();
    at = 300;
    line("tap-node nails_sign");
    at = 301;
    line("wait-scene spa_nails 400");
    at += 90;
    line("report " + file("studio.json"));
  }
  // The soap and the cotton pads held over each paw.
  void calibrate_on_paws() {
    std::vector<std::pair<std::string, P>> on_paws;
    for (const char* p : kPaws) on_paws.push_back({p, paws[p] + P{0, 32} - P{16, -47}});
    calibrate("soap", false, on_paws);
    calibrate("cotton_pads", true, on_paws);
  }
  // An arrow of the studio tapped once it has popped in; the tools slide meanwhile.
  void tap_arrow(const char* node) {
    at += 70;
    line(std::string("tap-node ") + node);
    at += 100;
  }
  // Step 2's liquid soap: one drop on each nail in turn.
  void soap_each_nail() {
    ++at;
    line("touch began node liquid_soap");
    at += 15;
    for (const auto& n : nail_names()) scrub(finger("liquid_soap", n, nails[n]), 12);
    ++at;
    touch("ended", {240, 200});
    at += 80;
  }
  // Step 3: the pusher, the file and the polisher worked on each nail in turn.
  void push_file_and_buff() {
    for (const auto& [t, moves] : {std::pair{"cuticle_tool", 70}, std::pair{"file", 130}, std::pair{"polisher", 80}}) {
      ++at;
      line(std::string("touch began node ") + t);
      at += 15;
      for (const auto& n : nail_names()) scrub(finger(t, n, nails[n]), moves);
      ++at;
      touch("ended", {240, 200});
      at += 90;
    }
  }
  // Where the nails and the paws are, from a report of the studio.
  void read_studio(const Json& st) {
    for (const auto& n : nail_names()) {
      const Json j = e2e::node(st, n);
      ASSERT_TRUE(j.is_object()) << n;
      nails[n] = centre(j);
    }
    for (const char* p : kPaws) {
      const Json j = e2e::node(st, std::string(p) + "_picture");
      ASSERT_TRUE(j.is_object()) << p;
      paws[p] = centre(j);
    }
  }
  // The places over the nails, with the work point guessed `guess` from the finger.
  std::vector<std::pair<std::string, P>> over_nails(P guess) {
    std::vector<std::pair<std::string, P>> v;
    for (const auto& n : nail_names()) v.push_back({n, nails[n] - guess});
    return v;
  }
};

}  // namespace spa_play
