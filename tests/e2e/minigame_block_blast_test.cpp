// Block blast played through the game binary from the games menu: a seeded
// round dragged with the lift to a clear, a loss, a continue that drops
// rows 1 to 3, a last loss, and the results with the coins and the best.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "tests/e2e/e2e.hpp"

namespace {

// The board's centre and the shelf's column in content units.
constexpr float kBoardX = 190, kBoardY = 160, kShelfX = 400, kCell = 35, kShelfScale = 0.65f;
// The shelf's slots: 90 apart about a point 20 below the board's centre.
constexpr float kShelfY = 180, kSlotGap = 90;

const char* kToGame =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 tap-node scene_button_11\n"
    "at 20 wait-scene minigame_block_blast 300\n";

// The drags of the seed-5 round, 60 frames apart from frame 60, recorded
// with RecordDrags below (a change to the game's own draws or the menu order
// needs them recorded again): clears on the way, the first loss after the
// drag at frame 840, the continue at 960, the last loss after 1320.
const char* kDrags =
    "at 60 drag 400.0 90.0 142.5 75.0 30\n"
    "at 120 drag 400.0 180.0 247.5 57.5 30\n"
    "at 180 drag 400.0 270.0 317.5 110.0 30\n"
    "at 240 drag 400.0 90.0 352.5 75.0 30\n"
    "at 300 drag 400.0 180.0 212.5 92.5 30\n"
    "at 360 drag 400.0 270.0 142.5 162.5 30\n"
    "at 420 drag 400.0 90.0 265.0 145.0 30\n"
    "at 480 drag 400.0 180.0 247.5 75.0 30\n"
    "at 540 drag 400.0 270.0 230.0 232.5 30\n"
    "at 600 drag 400.0 90.0 160.0 302.5 30\n"
    "at 660 drag 400.0 180.0 352.5 197.5 30\n"
    "at 720 drag 400.0 270.0 125.0 57.5 30\n"
    "at 780 drag 400.0 90.0 317.5 57.5 30\n"
    "at 840 drag 400.0 180.0 300.0 250.0 30\n"
    "at 960 tap-node cnt_price_button\n"
    "at 1020 drag 400.0 270.0 142.5 92.5 30\n"
    "at 1080 drag 400.0 90.0 212.5 75.0 30\n"
    "at 1140 drag 400.0 180.0 282.5 75.0 30\n"
    "at 1200 drag 400.0 270.0 247.5 127.5 30\n"
    "at 1260 drag 400.0 270.0 142.5 267.5 30\n"
    "at 1320 drag 400.0 90.0 300.0 302.5 30\n";

void own_block_blast(const std::string& documents) {
  std::filesystem::create_directories(documents);
  std::ofstream(documents + "/lib_stats_owned.json") << R"({"minigames":{"minigame_block_blast":{"owned":true}}})";
}

struct Seen {
  std::map<std::pair<int, int>, bool> board;  // (row, col) taken
  struct Shape {
    int slot = 0;
    std::vector<std::pair<int, int>> cells;  // (row, col) in the entry's rectangle, reading order
    int rows = 0, cols = 0;
  };
  std::vector<Shape> shelf;
};

// The board and shelf as the report's blocks show them.
Seen read_state(const e2e::Json& report) {
  Seen s;
  std::map<int, std::vector<std::pair<float, float>>> by_slot;
  for (const auto& n : report["nodes"]) {
    if (n["name"] != "block") continue;
    const float cx = n["x"].get<float>() + n["width"].get<float>() / 2,
                cy = n["y"].get<float>() + n["height"].get<float>() / 2;
    if (n["width"].get<float>() > 30) {
      const int c = static_cast<int>(std::lround((cx - kBoardX) / kCell + 4.5)),
                r = static_cast<int>(std::lround((cy - kBoardY) / kCell + 4.5));
      if (r >= 1 && r <= 8 && c >= 1 && c <= 8) s.board[{r, c}] = true;
    } else if (cx > 340) {
      const int slot = static_cast<int>(std::lround((cy - kShelfY) / kSlotGap)) + 2;
      by_slot[slot].push_back({cx, cy});
    }
  }
  for (auto& [slot, pts] : by_slot) {
    Seen::Shape sh;
    sh.slot = slot;
    const float step = kCell * kShelfScale;
    float x0 = 1e9, y0 = 1e9;
    for (auto& p : pts) x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
    for (auto& p : pts)
      sh.cells.push_back({static_cast<int>(std::lround((p.second - y0) / step)),
                          static_cast<int>(std::lround((p.first - x0) / step))});
    std::sort(sh.cells.begin(), sh.cells.end());
    for (auto& c : sh.cells) sh.rows = std::max(sh.rows, c.first + 1), sh.cols = std::max(sh.cols, c.second + 1);
    s.shelf.push_back(sh);
  }
  return s;
}

// A drag that puts the shape's anchor block on (row, col), counting the
// lift of (-40, -20).
std::string drag_line(long at, const Seen::Shape& sh, int row, int col) {
  const float sx = kShelfX, sy = kShelfY + (sh.slot - 2) * kSlotGap;
  const auto [ar, ac] = sh.cells.front();
  const float ax = (ac + 0.5f - sh.cols / 2.f) * kCell, ay = (ar + 0.5f - sh.rows / 2.f) * kCell;
  const float tx = kBoardX + (col - 4.5f) * kCell, ty = kBoardY + (row - 4.5f) * kCell;
  std::ostringstream o;
  o.precision(1);
  o << std::fixed << "at " << at << " drag " << sx << " " << sy << " " << (tx - ax + 40) << " " << (ty - ay + 20)
    << " 30\n";
  return o.str();
}

// Full lines a placement would make.
int lines_after(const Seen& s, const Seen::Shape& sh, int row, int col) {
  auto b = s.board;
  const auto [ar, ac] = sh.cells.front();
  for (auto [r, c] : sh.cells) b[{row + r - ar, col + c - ac}] = true;
  int n = 0;
  for (int i = 1; i <= 8; ++i) {
    bool rf = true, cf = true;
    for (int j = 1; j <= 8; ++j) rf = rf && b[{i, j}], cf = cf && b[{j, i}];
    n += rf + cf;
  }
  return n;
}

bool fits(const Seen& s, const Seen::Shape& sh, int row, int col) {
  const auto [ar, ac] = sh.cells.front();
  for (auto [r, c] : sh.cells) {
    const int rr = row + r - ar, cc = col + c - ac;
    if (rr < 1 || rr > 8 || cc < 1 || cc > 8 || s.board.count({rr, cc})) return false;
  }
  return true;
}

}  // namespace

class BlockBlast : public e2e::Case {
 protected:
  void prepare() {
    save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 3}});
    own_block_blast(file("documents"));
  }
};

// Replays the round one drag at a time, choosing each from the board the
// last report shows: a clearing drop while nothing has cleared yet, then
// drops that clear nothing, so the board fills; the continue is taken with
// the diamond. Prints the drag list for kDrags.
TEST_F(BlockBlast, DISABLED_RecordDrags) {
  std::string drags;
  long at = 60;
  bool cleared = false, continued = false;
  for (int step = 0; step < 80; ++step) {
    clear_home();
    prepare();
    const std::string seen = file("seen.json");
    e2e::Outcome r = play(std::string(kToGame) + drags + "at " + std::to_string(at) + " report " + seen + "\n",
                          "--url pomsi://open?scene=minigames --seed 5");
    ASSERT_EQ(r.status, 0) << r.output;
    e2e::Json rep = e2e::read_json(seen);
    if (!e2e::node(rep, "over_group").is_null()) break;
    if (!e2e::node(rep, "continue_group").is_null()) {
      ASSERT_FALSE(continued);
      continued = true;
      drags += "at " + std::to_string(at) + " tap-node cnt_price_button\n";
      at += 60;
      continue;
    }
    Seen s = read_state(rep);
    std::string clearing, quiet;
    for (const auto& sh : s.shelf)
      for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 8; ++col) {
          if (!fits(s, sh, row, col)) continue;
          std::string& slot = lines_after(s, sh, row, col) > 0 ? clearing : quiet;
          if (slot.empty()) slot = drag_line(at, sh, row, col);
        }
    std::string best = cleared ? (quiet.empty() ? clearing : quiet) : (clearing.empty() ? quiet : clearing);
    if (best.empty()) {
      at += 60;  // waiting for the end
      continue;
    }
    cleared = cleared || best == clearing;
    drags += best;
    std::cout << best;
    at += 60;
  }
  std::cout << "---\n" << drags;
}

TEST_F(BlockBlast, MenuToAClearALossAContinueAndTheResults) {
  prepare();
  const std::string first = file("first.json"), lost = file("lost.json"), after = file("after.json"),
                    results = file("results.json");
  std::string script = std::string(kToGame) + "at 50 report " + first + "\n" + kDrags + "at 950 report " + lost +
                       "\nat 1010 report " + after + "\nat 1640 report " + results + "\nat 1650 quit\n";
  // Lines in frame order: the reports fall between the drags.
  std::vector<std::pair<long, std::string>> lines;
  std::istringstream in(script);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.emplace_back(std::stol(l.substr(3)), l);
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  script.clear();
  for (auto& l : lines) script += l.second + "\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json a = e2e::read_json(first);
  EXPECT_EQ(a["scene"]["current"], "minigame_block_blast");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(read_state(a).shelf.size(), 3u);

  // The first loss: the continue offer, and a score that holds cleared
  // lines (more than the blocks left plus one line of eight and its 10).
  e2e::Json l = e2e::read_json(lost);
  ASSERT_FALSE(e2e::node(l, "continue_group").is_null());
  const double score = std::stod(e2e::node(l, "score_text")["text"].get<std::string>());
  EXPECT_GE(score, static_cast<double>(read_state(l).board.size()) + 18);

  // The continue dropped rows 1 to 3; the shelf kept its shapes.
  e2e::Json c = e2e::read_json(after);
  EXPECT_TRUE(e2e::node(c, "continue_group").is_null());
  for (const auto& [cell, taken] : read_state(c).board) EXPECT_GT(cell.first, 3) << cell.first << "," << cell.second;
  EXPECT_EQ(e2e::stat(c, "diamonds"), 0);

  // The last loss: the results, the best in "scores.dat", coins at 3.7.
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  const double best = e2e::read_json(file("documents/scores.dat")).value("minigame_block_blast", 0.0);
  EXPECT_GE(best, score);
  EXPECT_EQ(e2e::node(res, "end_score")["text"], std::to_string(static_cast<long>(best)));
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(best * 3.7 / 100));
  EXPECT_GE(e2e::stat(res, "coins"), 101);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
