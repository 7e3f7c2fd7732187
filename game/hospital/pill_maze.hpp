#pragma once
// The pill maze of the stomach treatment: the swallowed pill is steered
// through the intestines, a tube of cells, collecting checkpoints; a wall
// sends it back to the last checkpoint passed.
#include "game/hospital/treatment.hpp"
#include "game/hospital/treatment_rules.hpp"

namespace hospital {

class PillMaze : public DisplayObject {
 public:
  std::weak_ptr<Tray> tray;
  int maze_num = 0, pill_id = 1;
  std::vector<std::vector<Point>> polygons;
  std::vector<std::pair<int, int>> maze_path;
  int num_checkpoints = 0, checkpoints_finished = 0, last_checkpoint_id = 1;
  std::vector<Point> pill_points;
  float x_move = 0, y_move = 0;
  bool finished = false, crashing = false;
  // The pill's steering state.
  std::shared_ptr<Tool> pill;
  std::optional<Point> to;
  Point start{0, 0}, e_start{0, 0}, grab{0, 0};
  float start_rotation = 0;
  bool held = false, enabled = false;
  std::function<void()> on_finished;  // the tray's part after the closing animation

  void create();
  void touch(const TouchEvent& e);
  void move_pill(double dt);
  void check_pill();
  void finish_maze();
  NodePtr checkpoint(int n) const;

 private:
  platform::input::ListenerId frame_ = 0;
};
using PillMazePtr = std::shared_ptr<PillMaze>;

// Builds the maze for the pill of bottle `pill_id` (a maze number from 1 to
// 5, or 0 to draw one) into `parent` at the screen centre.
PillMazePtr new_maze(Tray& tray, const NodePtr& parent, int pill_id, int maze_num = 0);

}  // namespace hospital
