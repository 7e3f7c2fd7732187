// Solitaire played through the game binary from the games menu: a seeded
// deal played by drawing the whole pile and trying every column after each
// draw, to its end under the minigame interface: the results pay the
// score's coins and keep the best score.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace {

// A card as its node names it: "card_<color>_<number>", color 0 a joker.
struct Card {
  int color = 0, number = 0;
};
bool fits(Card a, Card b) {
  if (a.color == 0 || b.color == 0) return true;
  const int d = std::abs(a.number - b.number);
  return d == 1 || d == 12;
}

// The deal as the board shows it: columns from the bottom card to the top
// one, the pile in drawing order, the first play card.
struct Deal {
  std::array<std::vector<Card>, 6> columns;
  std::vector<Card> pile;
  Card play;
};

Deal read_deal(const e2e::Json& report) {
  Deal d;
  std::array<std::vector<std::pair<double, Card>>, 6> columns;
  std::vector<std::pair<double, Card>> pile;
  for (const auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("card_", 0) != 0 || n.value("kind", "") != "group") continue;
    Card c;
    if (std::sscanf(name.c_str(), "card_%d_%d", &c.color, &c.number) != 2) continue;
    const double x = n["x"].get<double>() + n["width"].get<double>() / 2;
    const double y = n["y"].get<double>() + n["height"].get<double>() / 2;
    if (y > 200) {
      if (x > 240) d.play = c;
      else pile.push_back({x, c});  // the top card lies furthest right
    } else {
      const int i = static_cast<int>(std::lround(3.5 - (x - 240) / 78));
      if (i >= 1 && i <= 6) columns[i - 1].push_back({y, c});
    }
  }
  auto by_place = [](auto& v) { std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; }); };
  for (int i = 0; i < 6; ++i) {
    by_place(columns[i]);
    for (auto& [y, c] : columns[i]) d.columns[i].push_back(c);
  }
  by_place(pile);
  for (auto it = pile.rbegin(); it != pile.rend(); ++it) d.pile.push_back(it->second);
  return d;
}

// A move: 0 draws, 1..6 plays that column's top card.
using Moves = std::vector<int>;

// A depth-first search over the whole known deal for a way to clear every
// column.
bool solve(const Deal& deal, Moves& out) {
  std::array<int, 6> left;
  for (int i = 0; i < 6; ++i) left[i] = static_cast<int>(deal.columns[i].size());
  std::set<std::tuple<std::array<int, 6>, int, int, int>> seen;
  std::function<bool(std::size_t, Card)> go = [&](std::size_t drawn, Card play) {
    if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; })) return true;
    if (!seen.insert({left, static_cast<int>(drawn), play.color, play.number}).second) return false;
    for (int i = 0; i < 6; ++i) {
      if (left[i] == 0) continue;
      const Card top = deal.columns[i][left[i] - 1];
      if (!fits(top, play)) continue;
      --left[i];
      out.push_back(i + 1);
      if (go(drawn, top)) return true;
      out.pop_back();
      ++left[i];
    }
    if (drawn < deal.pile.size()) {
      out.push_back(0);
      if (go(drawn + 1, deal.pile[drawn])) return true;
      out.pop_back();
    }
    return false;
  };
  return go(0, deal.play);
}

// The points the moves score: 5 x the combo a play, 30 more for a cleared
// column, 300 and 15 a card left in the pile for the last one.
int points(const Deal& deal, const Moves& moves) {
  std::array<int, 6> left;
  for (int i = 0; i < 6; ++i) left[i] = static_cast<int>(deal.columns[i].size());
  int drawn = 0, combo = 0, total = 0;
  for (int m : moves) {
    if (m == 0) {
      ++drawn, combo = 0;
      continue;
    }
    total += 5 * ++combo;
    if (--left[m - 1] == 0) {
      total += 30;
      if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; }))
        total += 300 + 15 * (static_cast<int>(deal.pile.size()) - drawn);
    }
  }
  return total;
}

// Plays every fitting top card, leftmost first, until none fits.
void play_out(const Deal& deal, std::array<int, 6>& left, Card& play, Moves& out) {
  for (bool moved = true; moved;) {
    moved = false;
    for (int i = 0; i < 6 && !moved; ++i)
      if (left[i] > 0 && fits(deal.columns[i][left[i] - 1], play)) {
        play = deal.columns[i][--left[i]];
        out.push_back(i + 1);
        moved = true;
      }
  }
}

std::string script_of(const Moves& moves, int& t) {
  std::string s;
  for (int m : moves) {
    if (m == 0) {
      s += "at " + std::to_string(t) + " tap 195 257\n";
      t += 45;
    } else {
      s += "at " + std::to_string(t) + " tap " + std::to_string(513 - 78 * m) + " 130\n";
      t += 55;
    }
  }
  return s;
}

const char* const kToSolitaire =
    "at 0 wait-scene home_kitchen 900\n"
    "at 5 tap-node button_games\n"
    "at 6 wait-scene minigame_choose_menu 300\n"
    "at 10 drag 240 290 240 30 20\n"
    "at 40 drag 240 290 240 30 20\n"
    "at 80 tap-node scene_button_26\n"
    "at 90 wait-scene minigame_solitaire 300\n";

}  // namespace

class Solitaire : public e2e::Case {
 protected:
  const std::string seed = "--seed 7";
  void save(int diamonds) {
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"level", 20}, {"diamonds", diamonds}});
  }
  // A first run with the seed reads the dealt cards off the board; the
  // home is then made fresh again for the run that plays them.
  Deal deal_of(int diamonds) {
    save(diamonds);
    const std::string dealt = file("dealt.json");
    e2e::Outcome r = play(std::string(kToSolitaire) + "at 100 report " + dealt + "\nat 101 quit\n", seed);
    EXPECT_EQ(r.status, 0) << r.tail(3000);
    Deal d = read_deal(e2e::read_json(dealt));
    clear_home();
    save(diamonds);
    return d;
  }
  // The results show the title, keep the score as the best and pay its
  // coins by multiply 1.9.
  void expect_results(const e2e::Json& report, const std::string& title, int score) {
    ASSERT_FALSE(e2e::node(report, "over_group").is_null()) << report["scene"].dump();
    EXPECT_EQ(e2e::node(report, "over_text")["text"], title);
    EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_solitaire", 0.0), score);
    EXPECT_EQ(e2e::stat(report, "coins") - 100, score * 19 / 1000);
  }
};

TEST_F(Solitaire, MenuToTheEndOfADeal) {
  save(0);
  const std::string board = file("board.json"), end = file("end.json");
  std::string script = std::string(kToSolitaire) + "at 100 report " + board + "\n";
  int t = 110;
  for (int round = 0; round < 18; ++round) {
    script += "at " + std::to_string(t) + " tap 195 257\n";
    t += 45;
    for (int pass = 0; pass < 3; ++pass)
      for (int i = 1; i <= 6; ++i) {
        script += "at " + std::to_string(t) + " tap " + std::to_string(240 - (i * 78 - 273)) + " 130\n";
        t += 55;
      }
  }
  script += "at " + std::to_string(t + 200) + " report " + end + "\n";
  e2e::Outcome r = play(script + "at " + std::to_string(t + 201) + " quit\n", "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  e2e::Json a = e2e::read_json(board);
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "draw_deck_counter").is_null());
  // The deal ended (lost, with no diamonds for a continue), the results
  // paid the score's coins and kept the best; the later taps went home.
  e2e::Json b = e2e::read_json(end);
  EXPECT_EQ(b["scene"]["previous"], "minigame_solitaire");
  e2e::Json scores = e2e::read_json(file("documents/scores.dat"));
  const double best = scores.value("minigame_solitaire", 0.0);
  EXPECT_GT(best, 0) << scores.dump();
  EXPECT_EQ(e2e::stat(b, "coins") - 100, static_cast<int>(best * 1.9 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// A deal played to its end by a way found over the known cards: the
// completion's title on the results, the score as the best, its coins paid.
TEST_F(Solitaire, ADealWon) {
  const Deal deal = deal_of(0);
  for (const auto& c : deal.columns) ASSERT_EQ(c.size(), 6u);
  ASSERT_EQ(deal.pile.size(), 17u);
  Moves moves;
  ASSERT_TRUE(solve(deal, moves)) << "no way through this deal";
  const int score = points(deal, moves);

  int t = 110;
  std::string script = std::string(kToSolitaire) + script_of(moves, t);
  const std::string won = file("won.json");
  script += "at " + std::to_string(t + 400) + " report " + won + "\nat " + std::to_string(t + 401) + " quit\n";
  e2e::Outcome r = play(script, seed);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  expect_results(e2e::read_json(won), "Game completed!", score);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The whole pile drawn first, then every fitting card played: the deal is
// lost; the one diamond buys the continue, whose joker takes any card; the
// deal is lost again and the results pay the score.
TEST_F(Solitaire, LostContinuedWithTheJokerLostAgain) {
  const Deal deal = deal_of(1);
  ASSERT_EQ(deal.pile.size(), 17u);
  std::array<int, 6> left;
  for (int i = 0; i < 6; ++i) left[i] = static_cast<int>(deal.columns[i].size());
  Moves before(17, 0), after;
  Card on_pile = deal.pile.back();
  play_out(deal, left, on_pile, before);
  on_pile = {0, 3};
  play_out(deal, left, on_pile, after);
  ASSERT_FALSE(after.empty());
  ASSERT_TRUE(std::any_of(left.begin(), left.end(), [](int n) { return n > 0; })) << "the greedy play won";
  Moves all = before;
  all.insert(all.end(), after.begin(), after.end());
  const int score = points(deal, all);

  int t = 110;
  std::string script = std::string(kToSolitaire) + script_of(before, t);
  const std::string lost = file("lost.json"), joker = file("joker.json"), end = file("end.json");
  script += "at " + std::to_string(t + 150) + " report " + lost + "\n";
  script += "at " + std::to_string(t + 160) + " tap-node cnt_price_button\n";
  t += 220;
  script += "at " + std::to_string(t) + " report " + joker + "\n";
  t += 10;
  script += script_of(after, t);
  script += "at " + std::to_string(t + 300) + " report " + end + "\nat " + std::to_string(t + 301) + " quit\n";
  e2e::Outcome r = play(script, seed);
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json a = e2e::read_json(lost);
  ASSERT_FALSE(e2e::node(a, "continue_group").is_null()) << a["scene"].dump();
  e2e::Json j = e2e::read_json(joker);
  EXPECT_TRUE(e2e::node(j, "continue_group").is_null());
  EXPECT_FALSE(e2e::node(j, "card_0_3").is_null());
  EXPECT_EQ(e2e::stat(j, "diamonds"), 0);
  expect_results(e2e::read_json(end), "Game over", score);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
