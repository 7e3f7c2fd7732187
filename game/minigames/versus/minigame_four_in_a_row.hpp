#pragma once
// Four in a row: two players drop tokens into a standing 7 x 6 grid, one
// against the computer player or two on one device. Every match begins with
// the setup panel and ends with the result dialog; the game draws its own
// top bar and uses the dialog's pause form as its pause popup.
#include <array>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/minigames/versus/versus_game.hpp"

namespace minigame_four_in_a_row {

inline constexpr const char* kSceneName = "minigame_four_in_a_row";
inline constexpr const char* kSettingsFile = "fir.json";
inline constexpr int kColumns = 7, kRows = 6;
inline constexpr int kWinCoins = 24, kLoseCoins = 4;
inline constexpr double kComputerDelay = 500;

struct Cell {
  float x = 0, y = 0;
  int colorType = 0;  // 0 empty, else the player
};

class FourInARow;
using GamePtr = std::shared_ptr<FourInARow>;

// The game object; the scene hooks come with register_scene().
GamePtr new_four_in_a_row_minigame();

class FourInARow : public versus::VersusGame {
 public:
  std::array<std::array<Cell, kRows>, kColumns> board{};  // [column - 1][row - 1]

  void create();
  bool touch(int column, const platform::display::TouchEvent& e);
  void drop_token(int column);
  void mark_drop(int column);
  void computerMove();
  bool checkWin(int column, int row, int player) const;
  bool checkIfDraw() const;
  // found, y, x, row
  std::tuple<bool, float, float, int> getFirstFreeYPlace(int column) const;
  void winning_positions(int column, int row, int player);

 protected:
  void clear_board() override;
  void begin_play() override;
  void cancel_moves() override;
  void add_result_params(versus::DialogParams& params) override;

 private:
  void landed(int column, int row);
};

void register_scene();

}  // namespace minigame_four_in_a_row
