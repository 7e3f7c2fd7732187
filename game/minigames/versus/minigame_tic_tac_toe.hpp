#pragma once
// Tic tac toe: yellow circles against red crosses on a 3 x 3 board, one
// player against the computer (three difficulties) or two on one device.
// Every game begins with the setup panel and ends with the result dialog,
// which pays the coins of a game against the computer.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/display/sprite_sheets_def.hpp"
#include "game/minigames/versus/tic_tac_toe_ai.hpp"
#include "game/minigames/versus/versus_game.hpp"

namespace minigame_tic_tac_toe {

inline constexpr const char* kSceneName = "minigame_tic_tac_toe";
inline constexpr const char* kSettingsFile = "tictactoe.json";
inline constexpr const char* kFolder = "images/minigames/minigame_tic_tac_toe/";
inline constexpr float kCell = 88;
inline constexpr double kThinking = 350;
// {win, tie, loose} of a game against the computer by difficulty.
inline constexpr std::array<std::array<int, 3>, 3> kCoins{{{5, 3, 1}, {15, 5, 2}, {25, 8, 3}}};

// A player's mark from its five-frame sheet; a sheet without its fifth
// frame gives a plain picture (with a debug line).
platform::display::NodePtr new_mark(platform::display::Node* parent, int player,
                                    const sprite_sheets_def::SheetData& data, bool finished);

class TicTacToe : public versus::VersusGame {
 public:
  tic_tac_toe_ai::Board board{};
  // The end of a one-player game for analytics, called by the result dialog.
  void log_game_end(int coins, const std::string& reason, const std::string& result, int difficulty) {
    log_match_result(coins, reason, result, difficulty);
  }
  std::array<std::array<int, 2>, 8> stats{};  // marks of players 1 and 2 on each line
  int empty_count = 9;
  std::optional<tic_tac_toe_ai::Cell> overide_block_field;

  void create();
  bool touch(int i, int j, const platform::display::TouchEvent& e);
  void drop_token(int i, int j);
  void update_stats(int i, int j);
  void check_win();
  void computerMove();
  void mark_win(int line, int player);

 protected:
  void clear_board() override;
  void begin_play() override;
  void cancel_moves() override;
  void add_result_params(versus::DialogParams& params) override;
};
using GamePtr = std::shared_ptr<TicTacToe>;
GamePtr new_tic_tac_toe_minigame();

void register_scene();

}  // namespace minigame_tic_tac_toe
