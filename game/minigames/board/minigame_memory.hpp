#pragma once
// Memory: one to four players on one device turn two cards at a time; a
// pair flies to the player's seat and scores, a mismatch turns back and
// passes the turn. The mouse stands at the seat of the player to move, the
// scoreboard in the interface's top bar counts the pairs, and the last pair
// opens the result dialog with the winners and the coins.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/board/memory_tables.hpp"
#include "game/minigames/versus/setup_panel.hpp"

namespace minigame_lib_ui {
class MinigameUI;
}

namespace memory_figures {
class Scoreboard;
class Mouse;
}  // namespace memory_figures

namespace minigame_memory {

inline constexpr const char* kSceneName = "minigame_memory";

class Tile : public lib_object::DisplayObject {
 public:
  int id = 0, index = 0;
  std::string idx, emitter;
  bool enabled = true;
  // Turns the card over in 550 ms; `callback` runs 500 ms in.
  void flip(std::function<void()> callback = {});
  bool face_up() const;
};
std::shared_ptr<Tile> new_memory_tile(int id, double scale = 1);

class Memory : public lib_object::DisplayObject {
 public:
  memory_tables::Settings settings;
  int total_players = 1, current_player = 1;
  std::vector<int> scores;
  int player_score = 0, pair_score = 0, pairs_left = 0;
  bool can_play = false;
  std::vector<std::string> opened_tiles;
  bool paused = false, is_loaded = false, back_button_disabled = false;
  std::vector<bool> winners;
  // The interface and the scoreboard the scene built; where dialogs go.
  std::weak_ptr<minigame_lib_ui::MinigameUI> ui;
  std::weak_ptr<memory_figures::Scoreboard> scoreboard;
  std::weak_ptr<platform::display::Node> dialog_parent;

  void create();
  void restart();
  void start();
  bool on_tile_touch(const std::string& key, const platform::display::TouchEvent& e);
  void match_found();
  void close_tiles();
  void switch_player(std::function<void()> callback = {});
  void set_mouse(int player, std::optional<int> previous = std::nullopt);
  void game_over();
  void increase_score();
  void button_handler(const versus::Press& press);
  void pause_callback();
  void on_back_button();
  void on_application_event(const std::string& kind);

  lib_object::NodePtr dialog() const;
  std::shared_ptr<Tile> tile(const std::string& key) const;
  std::shared_ptr<memory_figures::Mouse> mouse() const;
  lib_object::NodePtr layer(const char* name) const { return (*layers).at(name); }
  // The tiles' keys in placing order (row by row from the top left).
  std::vector<std::string> placed;

 private:
  void run_action(const versus::Press& press);
  void place_dialog(const lib_object::NodePtr& d);
};
std::shared_ptr<Memory> new_memory_minigame();

void register_scene();

}  // namespace minigame_memory
