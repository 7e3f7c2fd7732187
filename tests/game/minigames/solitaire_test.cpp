// Solitaire: the play rule, the deal, the points of a play, and set deals
// played through the scene: the draw guard, hints at every second wrong
// tap, the reveal wait, a won deal (achievement, results under the
// completed title, coins and best score) and a lost one continued with the
// joker and lost again.
#include <set>

#include "game/core/startup_globals.hpp"
#include "game/display/node_slots.hpp"
#include "game/minigames/board/minigame_solitaire.hpp"
#include "game/minigames/board/solitaire_rules.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_solitaire::Solitaire;
using solitaire::Card;

namespace {

class SolitaireTest : public MinigameTest {
 protected:
  Solitaire* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Solitaire*>(s->game.object.get()) : nullptr;
  }
  void enter(const solitaire::Deal& deal) {
    go("minigame_solitaire");
    ASSERT_TRUE(game());
    game()->init_level_images(deal);
  }
  void touch(const Card& c) {
    auto obj = game()->card(c);
    ASSERT_TRUE(obj) << solitaire::key(c);
    const auto b = obj->content_bounds();
    h->tap_at((b.xMin + b.xMax) / 2, (b.yMax - 6));
  }
  void draw() { ASSERT_TRUE(h->tap("draw_deck_shadow")); }
  // One card a column, each above the last, from the play card's ace.
  static solitaire::Deal ladder(std::vector<Card> draw) {
    solitaire::Deal d;
    d.draw_deck = std::move(draw);
    for (int i = 0; i < 6; ++i) d.field[i] = {Card{1, 2 + i}};
    d.play_card = {2, 1};
    return d;
  }
};

}  // namespace

TEST(SolitaireRules, PlayRuleDealAndPoints) {
  struct Case {
    Card card, play;
    bool fits;
  } cases[] = {
      {{1, 5}, {0, 1}, true},  {{0, 2}, {3, 9}, true},  {{1, 5}, {2, 4}, true},   {{1, 5}, {4, 6}, true},
      {{1, 1}, {2, 13}, true}, {{3, 13}, {1, 1}, true}, {{1, 5}, {2, 5}, false},  {{1, 5}, {1, 7}, false},
      {{2, 12}, {1, 1}, false}, {{1, 2}, {2, 13}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(solitaire::fits(c.card, c.play), c.fits) << solitaire::key(c.card) << " on " << solitaire::key(c.play);
  globals().random.seed(3);
  auto d = solitaire::deal([](int lo, int hi) { return minigame_lib_ui::random_int(lo, hi); });
  std::set<std::string> keys;
  for (const auto& c : d.draw_deck) keys.insert(solitaire::key(c));
  for (const auto& col : d.field) {
    EXPECT_EQ(col.size(), 6u);
    for (const auto& c : col) keys.insert(solitaire::key(c));
  }
  keys.insert(solitaire::key(d.play_card));
  EXPECT_EQ(d.draw_deck.size(), 17u);
  EXPECT_EQ(keys.size(), 54u);
  EXPECT_TRUE(keys.count("card_0_1") && keys.count("card_0_2") && keys.count("card_4_13"));
  // The third play in a row that empties a column; the fourth that wins with three cards left.
  EXPECT_EQ(solitaire::play_points(3, true, false, 0), 45);
  EXPECT_EQ(solitaire::play_points(4, true, true, 3), 395);
  EXPECT_EQ(solitaire::play_points(1, false, false, 9), 5);
  EXPECT_EQ(solitaire::rank_name({0, 3}), "joker");
  EXPECT_EQ(solitaire::rank_name({2, 11}), "j");
}

TEST_F(SolitaireTest, DrawGuardHintsAndReveal) {
  solitaire::Deal d;
  d.draw_deck = {{1, 9}, {3, 9}, {4, 9}};
  d.field[0] = {{1, 6}, {1, 4}};  // a 4 over a hidden 6
  for (int i = 1; i < 6; ++i) d.field[i] = {Card{2, 6 + i}};  // 7 .. 11
  d.play_card = {4, 5};
  enter(d);
  auto* g = game();
  // The draw guard: a second touch during the 600 ms flip draws nothing.
  draw();
  draw();
  EXPECT_EQ(g->draw_deck.size(), 2u);
  EXPECT_EQ(g->play_card, (Card{4, 9}));
  h->advance(650);
  draw();
  EXPECT_EQ(g->draw_deck.size(), 1u);
  EXPECT_EQ(g->play_card, (Card{3, 9}));
  h->advance(650);
  EXPECT_EQ(g->combo, 0);
  // On the 9 the 8 and the 10 fit; the 4 does not.
  touch({1, 4});
  EXPECT_EQ(g->wrong_taps, 1);
  touch({1, 4});  // the second wrong tap shows the hints
  EXPECT_EQ(g->wrong_taps, 0);
  auto* hint = node_slots::find(*g->card({2, 8}));
  EXPECT_TRUE(hint && hint->transition.is_running());
  h->advance(600);
  // Two plays in a row, each emptying its column.
  touch({2, 8});
  EXPECT_EQ(g->play_card, (Card{2, 8}));
  EXPECT_EQ(g->combo, 1);
  EXPECT_EQ(g->total_score, 5 + 30);
  touch({2, 7});
  EXPECT_EQ(g->combo, 2);
  EXPECT_EQ(g->total_score, 35 + 10 + 30);
}

TEST_F(SolitaireTest, ADealWonAndPaid) {
  settings::set("minigame_coins_factor", 2);
  lib_gamenetworks::reset();
  startup_globals().gamenetworks = true;
  enter(ladder({{3, 5}, {3, 6}, {3, 7}}));
  auto* g = game();
  for (int n = 2; n <= 7; ++n) {
    touch({1, n});
    h->advance(700);
  }
  EXPECT_TRUE(g->locked);
  // 5 + 10 + ... + 30 for the plays, 30 a column, 300 and 15 for each of 3 left.
  EXPECT_EQ(g->total_score, 105 + 180 + 300 + 45);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_card_master"), 1);
  const double before = coins();
  h->advance(2000);  // 2700 ms after the last play
  EXPECT_NE(ui()->current_state, "game_over");
  h->advance(500);
  EXPECT_EQ(ui()->current_state, "game_over");
  h->advance(400);
  auto title = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("over_text"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), minigame_parts::text("mng_game_completed"));
  EXPECT_EQ(coins() - before, 630 * 19 / 1000 * 2);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_solitaire").value_or(0), 630);
}

TEST_F(SolitaireTest, LostContinuedWithTheJokerAndLostAgain) {
  solitaire::Deal d;
  d.draw_deck = {{4, 13}};
  d.field[0] = {{1, 12}, {1, 9}};
  d.field[1] = {{2, 9}};
  d.field[2] = {{3, 9}};
  d.field[3] = {{4, 9}};
  d.field[4] = {{1, 10}};
  d.field[5] = {{2, 10}};
  d.play_card = {4, 5};
  lib_stats::inc_stats_data("diamonds", 5, true);
  enter(d);
  auto* g = game();
  draw();  // the king: nothing fits and the pile is empty
  EXPECT_TRUE(g->locked);
  h->advance(1400);
  EXPECT_EQ(ui()->current_state, "game");
  h->advance(200);
  EXPECT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(400);
  EXPECT_FALSE(g->locked);
  EXPECT_EQ(g->play_card, (Card{0, 3}));
  const int score = g->total_score;
  // The joker takes the 9 of column 1; the queen under it answers only
  // once its reveal has ended.
  touch({1, 9});
  EXPECT_EQ(g->total_score, score + 5);
  touch({1, 12});
  EXPECT_EQ(g->wrong_taps, 0);
  h->advance(900);
  touch({1, 12});
  EXPECT_EQ(g->wrong_taps, 1);
  for (Card c : {Card{1, 10}, Card{2, 9}, Card{2, 10}, Card{3, 9}}) {
    touch(c);
    h->advance(900);
  }
  EXPECT_EQ(g->play_card, (Card{3, 9}));
  // The queen and the last 9 fit nothing on a 9: lost again.
  EXPECT_TRUE(g->locked);
  h->advance(1600);
  EXPECT_EQ(ui()->current_state, "continue");
}
