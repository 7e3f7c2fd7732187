#pragma once
// Free flow: pairs of cat heads on a 5 x 5 to 7 x 7 board are joined by
// lines drawn cell by cell with one finger; lines never cross or pass
// another colour's head. Every pair joined solves the board, scores and
// brings the next one from a harder set; the time bar ends the round.
#include <functional>
#include <optional>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/puzzle/free_flow_levels.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_free_flow {

using free_flow_levels::Grid;

// The drawing rules of one board, free of display code. Rows and columns
// from 1.
class Flow {
 public:
  struct Piece {
    int row = 0, col = 0, colour = 0;
    int from_row = 0, from_col = 0;  // the cell before it on its line
  };
  explicit Flow(Grid grid);
  int side() const { return n_; }
  int head(int r, int c) const { return grid_[r - 1][c - 1]; }
  int path(int r, int c) const { return path_[r - 1][c - 1]; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  int drawing() const { return drawing_; }
  bool joined(int colour) const { return joined_[colour]; }
  bool solved() const;

  // A touch that begins on a cell; a move that reaches a cell.
  void begin(int r, int c);
  void move(int r, int c);
  // Told of every change of a colour's joined state.
  std::function<void(bool joined, int colour)> on_line_done;

 private:
  Grid grid_;
  int n_;
  std::vector<std::vector<int>> path_;
  std::vector<Piece> pieces_;
  int drawing_ = 0, last_r_ = 0, last_c_ = 0;
  bool joined_[8] = {};
  void line_done(bool joined, int colour);
  void lines_removal(bool all, int r, int c);
};

// Points, time and set of board number b (from 1).
struct Stage {
  int set = -1;
  double seconds = 20;
  int points = 25;
};
Stage stage_of_board(int board);

lib_object::ObjectPtr new_free_flow_minigame(minigame_scene_template::MinigameScene& scene);
// The board being played (nullptr for another object), the boards started
// and the score.
Flow* flow_of(const lib_object::ObjectPtr& game);
int boards_of(const lib_object::ObjectPtr& game);
int score_of(const lib_object::ObjectPtr& game);
// The content centre of a cell of the board being played.
std::pair<float, float> cell_centre(const lib_object::ObjectPtr& game, int row, int col);

void register_scene();

}  // namespace minigame_free_flow
