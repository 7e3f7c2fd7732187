/*
 * Builds the shuffled deck, splits it into a deal, and judges and scores plays. The functions keep
 * no state between calls, and deal() takes its random source as an argument, so the same sequence
 * of draws gives the same deal.
 */
#include "game/minigames/board/solitaire_rules.hpp"

#include <cstdlib>
#include <utility>

namespace solitaire {

std::string key(const Card& c) { return "card_" + std::to_string(c.color) + "_" + std::to_string(c.number); }

std::string rank_name(const Card& c) {
  if (c.color == 0) return "joker";
  static const char* names[] = {"a", "2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k"};
  return c.number >= 1 && c.number <= 13 ? names[c.number - 1] : "joker";
}

bool fits(const Card& card, const Card& play) {
  if (card.color == 0 || play.color == 0) return true;
  const int d = std::abs(card.number - play.number);
  return d == 1 || d == 12;
}

Deal deal(const Random& random) {
  std::vector<Card> cards;
  for (int color = 1; color <= 4; ++color)
    for (int n = 1; n <= 13; ++n) cards.push_back({color, n});
  cards.push_back({0, 1});
  cards.push_back({0, 2});
  // random(1, i) must include both ends, so a card may stay where it is and each place draws from
  // the cards not yet fixed.
  for (int i = static_cast<int>(cards.size()); i >= 2; --i) std::swap(cards[i - 1], cards[random(1, i) - 1]);
  Deal d;
  d.draw_deck.assign(cards.begin(), cards.begin() + kDrawCards);
  for (int c = 0; c < kColumns; ++c) {
    const auto from = cards.begin() + kDrawCards + c * kColumnCards;
    d.field[c].assign(from, from + kColumnCards);
  }
  // The pile takes 17 cards and the columns 36, so the last of the 54 is still undealt.
  d.play_card = cards.back();
  return d;
}

int play_points(int combo, bool row_done, bool game_done, int cards_left) {
  int points = 5 * combo;
  if (row_done) points += 30;
  if (game_done) points += 300 + 15 * cards_left;
  return points;
}

}  // namespace solitaire
