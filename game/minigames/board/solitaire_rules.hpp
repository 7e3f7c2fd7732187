#pragma once
// Solitaire's cards and rules without any display: the 54-card deck, the
// shuffle and the deal into a draw pile, six columns and the first play
// card, the play rule, and the points of a play.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace solitaire {

// color 1..4 a suit, 0 a joker (numbers 1 and 2 in the deck, 3 the
// continue's); number 1 ace .. 13 king.
struct Card {
  int color = 0, number = 0;
  bool operator==(const Card& o) const { return color == o.color && number == o.number; }
};
std::string key(const Card& card);
// "joker", "a", "2" .. "10", "j", "q", "k".
std::string rank_name(const Card& card);

// Either is a joker, or the numbers differ by 1 or 12 (ace and king).
bool fits(const Card& card, const Card& play_card);

inline constexpr int kColumns = 6, kColumnCards = 6, kDrawCards = 17;
struct Deal {
  std::vector<Card> draw_deck;                   // last = top, drawn first
  std::array<std::vector<Card>, kColumns> field;  // last = the face-up top card
  Card play_card;
};
using Random = std::function<int(int lo, int hi)>;
// The 54 cards in deck order (suits 1..4 by number, then the two jokers),
// shuffled from the last place down, dealt to the pile, the columns and the
// play card.
Deal deal(const Random& random);

// The points of a play: 5 x combo, + 30 for a cleared column, + 300 and
// 15 per card left in the draw pile when every column is cleared.
int play_points(int combo, bool row_done, bool game_done, int cards_left);

}  // namespace solitaire
