#pragma once
// Play scripts of the head, stomach and tail treatments, written step by step
// from where a script enters the treatment; the offsets aim each tool's
// working point (its settling point under the finger) at its target.
#include <set>
#include <string>
#include <vector>

#include "game/hospital/treatment_rules.hpp"
#include "tests/e2e/e2e.hpp"

namespace hospital_play {

using Json = e2e::Json;

using Script = e2e::Script;

inline std::string num(double v) { return std::to_string(v); }

// The saved game's fields of a pet sick with the disease `id` called `name`,
// its sick animations named by `look` ("eyes" for the eye), in `room`.
inline Json sick(int id, const std::string& name, const std::string& look, const std::string& room = "home_livingroom") {
  return {{"tutorial_mode", false},
          {"room", room},
          {"sick",
           {{"disease_id", id}, {"name", name}, {"animation", "sick_" + look}, {"animation_sit", "sick_" + look + "_sit"}}}};
}

// From a room through the games menu's hospital band to a treatment.
inline Script from_the_menu(int button, const std::string& scene, const std::string& room = "home_kitchen") {
  Script s;
  s.text =
      "at 0 wait-scene " + room + " 900\n"
      "at 10 tap-node button_games\n"
      "at 20 wait-scene minigame_choose_menu 300\n"
      "at 30 drag 240 300 240 20 10\n"
      "at 60 drag 240 300 240 20 10\n"
      "at 100 tap-node hospital_button_" + std::to_string(button) + "\n"
      "at 110 wait-scene " + scene + " 300\n";
  s.frame = 110;
  return s;
}

// From the living room to the town map, along the circle to the hospital
// (a walk to the right every 80 frames until it is in view), and
// into the hall through its door.
inline constexpr const char* kToTheHall =
    "at 0 wait-scene home_livingroom 900\n"
    "at 20 tap-node button_world\n"
    "at 30 wait-scene home_zorarerar 300\n"
    "at 60 tap 460 250\n"
    "at 140 tap 460 250\n"
    "at 220 tap 460 250\n"
    "at 300 tap 460 250\n"
    "at 380 tap 460 250\n"
    "at 460 tap 460 250\n"
    "at 540 tap 460 250\n"
    "at 620 tap 460 250\n"
    "at 700 tap-node hospital 300\n"
    "at 710 wait-scene hospital_reception 300\n";

inline Script to_the_hall() {
  Script s;
  s.text = kToTheHall;
  s.frame = 710;
  return s;
}

// From the town into the hall, along it to a treatment's door and in: the
// pet walks to each tap on the floor and the camera follows it (150 points
// a walk); the door is tapped at the top of its doorway, above the pet
// standing before it. A pet sick with the door's disease goes straight in.
inline Script from_the_hall(const std::string& disease) {
  struct Walk {
    const char* disease;
    std::vector<const char*> taps;
    int door_x;
  };
  // Past the tail's door the potions table stands on the floor's right
  // half: that walk's tap is on the floor above it.
  static const Walk walks[] = {
      {"fever", {"10 300", "10 300", "10 300"}, 231},
      {"stomach", {}, 332},
      {"head", {"470 315", "470 315"}, 372},
      {"tail", {"470 315", "470 315", "470 315", "470 315", "470 240"}, 281},
      {"eye", {"470 315", "470 315", "470 315", "470 315", "470 240", "470 315"}, 390},
  };
  Script s = to_the_hall();
  for (const auto& w : walks) {
    if (w.disease != disease) continue;
    s.at(21, "");
    long walk = 0;  // the first tap comes at once, each later one when the walk before it ended
    for (const char* t : w.taps) {
      s.at(walk, std::string("tap ") + t);
      walk = 180;
    }
    s.at(walk, "tap " + std::to_string(w.door_x) + " 105");
    s.at(10, "wait-scene hospital_" + disease + " 300");
  }
  return s;
}

// The whole eye treatment from its first frame: the cleaning tools, both
// crosses steered onto the eyes with the remotes, every lens tried on each
// eye until the right one locks, and the second eye patch. `at_machine1`,
// `at_machine2`, `at_lens` and `at_patches` are steps run as those steps
// begin ("" for none).
inline void eye(Script& s, const std::string& at_machine1 = "", const std::string& at_machine2 = "",
                const std::string& at_lens = "", const std::string& at_patches = "") {
  auto hold = [&s](const std::string& node, float dx, float dy, int frames) { s.moves(node, dx, dy, frames, 0); };
  auto press = [&s](const std::string& button, int frames) {
    s.at(2, "touch began node " + button);
    s.at(frames, "touch ended 0 0");
  };
  // Cleaning: the stick's end on each dirt, drops over each eye, cream on each eye bag.
  s.at(2, "touch began node cotton_stick");
  hold("eye_l_dirt", 37.5f, 37.5f, 130);
  hold("eye_r_dirt", 37.5f, 37.5f, 130);
  s.at(1, "touch ended 300 300");
  s.at(40, "touch began node eye_drops");
  hold("cloudy_eye_l", 37.8f, -43.8f, 130);
  hold("cloudy_eye_r", 37.8f, -43.8f, 130);
  s.at(1, "touch ended 300 300");
  s.at(40, "touch began node cream_tube");
  hold("cloudy_eye_l", 38.5f, 16.5f, 40);
  hold("cloudy_eye_r", 38.5f, 16.5f, 40);
  s.at(1, "touch ended 300 300");
  s.at(320, at_machine1);
  // Each cross is pushed to its corner limits, then steered onto its eye.
  press("remote_left_left", 200);
  press("remote_left_up", 200);
  press("remote_left_right", 158);
  press("remote_left_down", 150);
  press("remote_right_left", 200);
  press("remote_right_up", 200);
  press("remote_right_right", 30);
  press("remote_right_down", 150);
  s.at(260, at_machine2);
  // Every strength on the left eye, then every fresh lens on the right one.
  for (int k = 1; k <= 4; ++k) {
    s.at(2, "touch began node lens_" + std::to_string(k) + "_" + std::to_string(k));
    hold("cloudy_eye_l", 7, -7, 10);
    s.at(1, "touch ended node cloudy_eye_l 7 -7");
    s.at(40, at_lens);
  }
  for (int k = 1; k <= 4; ++k) {
    s.at(2, "touch began node lens_" + std::to_string(k) + "_" + std::to_string(k + 4));
    hold("cloudy_eye_r", 7, -7, 10);
    s.at(1, "touch ended node cloudy_eye_r 7 -7");
  }
  s.at(330, at_patches);
  s.at(2, "touch began node eyepatch_2");
  hold("cloudy_eye_l", 0, 0, 10);
  s.at(1, "touch ended node cloudy_eye_l 0 0");
}

// The finished dialog's home button back to the hall.
inline void home(Script& s) {
  s.at(30, "tap-node home_button");
  s.at(10, "wait-scene hospital_reception 400");
}

// The whole head treatment: the scanner pulled down, the six brain pieces
// onto their silhouettes, the three nerves joined, a roll-on painted on and
// a tissue wiping the gel off.
// `at_brain` and `at_rollon` are steps run when those steps begin ("" for none).
inline void head(Script& s, const std::string& at_brain = "", const std::string& at_rollon = "") {
  // The scanner hangs in from above the screen: taken by its lower rim, which shows, and pulled down.
  s.at(60, "touch began 240 20");
  for (int dy = 40; dy <= 280; dy += 40) s.at(2, "touch moved 240 " + std::to_string(20 + dy));
  s.at(2, "touch ended 240 200");
  // Lock-in, the scan and the zoom: ten seconds to the brain.
  s.at(640, at_brain);
  for (int n = 1; n <= 6; ++n) {
    const auto& b = hospital::brain_pieces()[static_cast<std::size_t>(n - 1)];
    const std::string to = num(b.target_x) + " " + num(b.target_y + 0.8 * b.h);
    s.at(5, "touch began node brain_group" + std::to_string(n));
    for (int i = 0; i < 12; ++i) s.at(1, "touch moved " + to);
    s.at(1, "touch ended " + to);
  }
  s.at(300, "");
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    s.at(10, "touch began node nerve_end_" + n + "_1");
    s.at(2, "touch moved node nerve_end_" + n + "_1 3 3");
    s.at(2, "touch moved node nerve_end_" + n + "_2");
    s.at(2, "touch ended node nerve_end_" + n + "_2");
  }
  // Seven seconds to the roll-ons.
  s.at(480, at_rollon);
  s.at(2, "touch began node rollon_group1");
  s.moves("doc_head_gel1", 54.85f, -49.85f, 90, 3);
  s.at(1, "touch ended node doc_head_gel1 54.85 -49.85");
  s.at(200, "touch began node tissue_1");
  s.moves("doc_head_gel1", 63.4f, 12, 160, 3);
  s.at(1, "touch ended node doc_head_gel1 63.4 12");
}

// The stomach's gel, probe and tissue steps, up to the pill bottles.
inline void stomach_to_pills(Script& s) {
  s.at(90, "touch began node gel");
  s.moves("gel_blob", 75, 2, 220);
  s.at(1, "touch ended node gel_blob 75 2");
  // The probe's box runs far past the screen's right edge: it is taken just above its working point, which shows.
  s.at(140, "touch began node action_point_ultrasound 8 -20");
  s.moves("gel_blob", 68, -8.6f, 260);
  s.at(1, "touch ended node gel_blob 68 -8.6");
  s.at(140, "touch began node tissue_1");
  s.moves("gel_blob", 63.4f, 12, 800);
  s.at(1, "touch ended node gel_blob 63.4 12");
  s.at(190, "");
}

// A pill of the bottle into the mouth; the maze opens a second later.
inline void swallow(Script& s, int bottle) {
  s.at(2, "touch began node pills" + std::to_string(bottle));
  s.moves("snout", 55, 50, 30, 0.5f);
  s.at(1, "touch ended node snout 55 50");
  s.at(90, "");
}

// The maze shown in a report: the one whose cells are the ones drawn.
inline int maze_in(const Json& report) {
  std::set<std::string> shown;
  for (auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("cell_", 0) == 0) shown.insert(name);
  }
  for (int m = 1; m <= 5; ++m) {
    std::set<std::string> cells;
    const auto& def = hospital::mazes_def()[static_cast<std::size_t>(m - 1)];
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 6; ++c)
        if (def.grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] != 0)
          cells.insert("cell_" + std::to_string(r) + "_" + std::to_string(c));
    if (cells == shown) return m;
  }
  return 0;
}

// Steers the pill through points of the screen one after another (cell
// middles along the tube): each leg a touch on the pill and one move, ahead
// by the lag a move right or down builds.
inline void steer_through(Script& s, const std::vector<std::pair<double, double>>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto [fx, fy] = points[i - 1];
    const auto [tx, ty] = points[i];
    const double x = tx + (tx > fx + 1 ? 45 : 0), y = ty + (ty > fy + 1 ? 45 : 0);
    s.at(2, "touch began node maze_pill");
    s.at(1, "touch moved " + num(x) + " " + num(y));
    s.at(1, "touch ended " + num(x) + " " + num(y));
    s.frame += 40;
  }
}

// Steers the pill from cell to cell along the maze's tube as its table walks
// it (the maze lies at the screen's middle).
inline void steer(Script& s, int maze) {
  const auto walk = hospital::save_path(hospital::mazes_def()[static_cast<std::size_t>(maze - 1)]);
  std::vector<std::pair<double, double>> points;
  for (const auto& [r, c] : walk.path) {
    const auto at = hospital::maze_cell_centre(r, c);
    points.push_back({240 + at.x, 160 + at.y});
  }
  steer_through(s, points);
}

// The tube as a child reads it off the screen: the maze's cells where a
// report shows them, and in a screenshot of that moment which sides of each
// cell the tube's pink runs out of. From the cell under the pill, on through
// the one open side it did not come in by, to the cell where the tube ends;
// each cell's middle on the screen. Empty when the drawn tube forks, breaks
// off into no cell, or runs in a circle.
inline std::vector<std::pair<double, double>> drawn_tube(const Json& report, const e2e::Picture& shot) {
  struct Cell {
    double x, y, w, h;
  };
  std::vector<Cell> cells;
  Json pill;
  for (auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("cell_", 0) == 0)
      cells.push_back({n.value("x", 0.0), n.value("y", 0.0), n.value("width", 0.0), n.value("height", 0.0)});
    if (name == "maze_pill") pill = n;
  }
  if (!shot || cells.empty() || pill.is_null()) return {};
  const double k = shot.w / 480.0;
  // The tube's pink, redder than the intestines' lighter pink around it.
  auto tube_at = [&](double x, double y) {
    int hits = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int px = static_cast<int>(x * k) + dx, py = static_cast<int>(y * k) + dy;
        if (px < 0 || py < 0 || px >= shot.w || py >= shot.h) continue;
        const auto* c = &shot.rgba[4 * (static_cast<std::size_t>(py) * shot.w + px)];
        if (c[0] > 200 && c[1] < 185 && c[2] > 150) ++hits;
      }
    return hits >= 5;
  };
  auto cell_at = [&](double x, double y) -> int {
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (x >= cells[i].x && x < cells[i].x + cells[i].w && y >= cells[i].y && y < cells[i].y + cells[i].h)
        return static_cast<int>(i);
    return -1;
  };
  const double px = pill.value("x", 0.0) + pill.value("width", 0.0) / 2, py = pill.value("y", 0.0) + pill.value("height", 0.0) / 2;
  int at = cell_at(px, py), from_side = -1;
  const int dxs[] = {-1, 1, 0, 0}, dys[] = {0, 0, -1, 1};
  std::vector<std::pair<double, double>> out;
  std::set<int> seen;
  while (at >= 0 && seen.insert(at).second) {
    const Cell& c = cells[static_cast<std::size_t>(at)];
    const double cx = c.x + c.w / 2, cy = c.y + c.h / 2, half = c.w / 2;
    out.push_back({cx, cy});
    int next_side = -1, open = 0;
    for (int side = 0; side < 4; ++side) {
      if (side == from_side || !tube_at(cx + dxs[side] * (half - 4), cy + dys[side] * (half - 4))) continue;
      ++open;
      next_side = side;
    }
    if (open == 0) return out;  // the tube's end
    if (open > 1) return {};
    at = cell_at(cx + dxs[next_side] * (half + c.w / 2), cy + dys[next_side] * (half + c.h / 2));
    if (at < 0) return {};
    from_side = next_side ^ 1;  // the side it comes in by: left <-> right, top <-> bottom
  }
  return {};
}

// The tail's cleaning step: every leaf, piece of trash and hair picked onto
// the plate, every dirt spot wiped off.
inline void tail_clean(Script& s, const Json& start) {
  std::vector<std::string> picks, dirt;
  std::vector<std::pair<double, std::string>> by_height;
  for (auto& n : start["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("leaf_group", 0) == 0 || name.rfind("hair", 0) == 0)
      by_height.emplace_back(n.value("y", 0.0) + n.value("height", 0.0) / 2, name);
    if (name.rfind("dirt", 0) == 0) dirt.push_back(name);
  }
  // The topmost first: the plate lies above the tail, so the way up to it crosses only places already picked clean.
  std::stable_sort(by_height.begin(), by_height.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [y, name] : by_height) picks.push_back(name);
  // A held tool hangs off the finger, so the finger trembles where it pressed, not at the tool's middle, which
  // would carry the tool away step by step off the top of the screen.
  auto hold = [&](const std::string& tool) {
    const Json n = e2e::node(start, tool);
    const double x = n.value("x", 0.0) + n.value("width", 0.0) / 2, y = n.value("y", 0.0) + n.value("height", 0.0) / 2;
    s.at(10, "touch began " + num(x) + " " + num(y));
    for (int i = 0; i < 20; ++i) s.at(1, "touch moved " + num(x + (i % 2 ? 1 : -1)) + " " + num(y));
  };
  hold("tweezers");
  for (auto& p : picks) {
    s.at(1, "touch moved node " + p + " 76.3 64.4");
    s.at(1, "touch moved node " + p + " 76.3 64.4");
    for (int i = 0; i < 3; ++i) s.at(1, "touch moved node plate 76.3 64.4");
  }
  s.at(1, "touch ended 400 250");
  s.at(20, "");
  hold("wad");
  for (auto& d : dirt) s.moves(d, 10, 30, 80, 2);
  s.at(1, "touch moved 400 300");
  s.at(1, "touch moved 402 300");
  s.at(1, "touch ended 402 300");
}

// A bandage roll carried onto the tail.
inline void tail_bandage(Script& s, int roll) {
  s.at(10, "touch began node menu_bandage_" + std::to_string(roll));
  for (int i = 0; i < 20; ++i) s.at(1, "touch moved " + std::to_string(330 - i * 10) + " 180");
  s.at(1, "touch ended 140 180");
}

}  // namespace hospital_play
