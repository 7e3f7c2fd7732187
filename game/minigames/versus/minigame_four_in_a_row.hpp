#pragma once
// Four in a row: two players drop tokens into a standing 7 x 6 grid, one
// against the computer player or two on one device. Every match begins with
// the setup panel and ends with the result dialog; the game draws its own
// top bar and uses the dialog's pause form as its pause popup.
#include <array>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/minigames/versus/result_dialog.hpp"
#include "game/minigames/versus/setup_panel.hpp"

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

class FourInARow : public lib_object::DisplayObject {
 public:
  std::array<std::array<Cell, kRows>, kColumns> board{};  // [column - 1][row - 1]
  versus::Settings settings;
  std::string mode = "single";
  int hardness = 2;
  int player = 1;
  std::optional<int> last_player;
  bool game_over = false;
  std::optional<int> winner;
  bool enabled = false;
  std::string game_mode = "options";
  bool is_loaded = false, back_button_disabled = false;
  double start_time = 0, end_time = 0;
  std::optional<double> pause_start;

  void create();
  void restart();
  void start();
  bool touch(int column, const platform::display::TouchEvent& e);
  void drop_token(int column);
  void mark_drop(int column);
  void mark_player(int player, bool instant = false, bool draw = false);
  void computerMove();
  bool checkWin(int column, int row, int player) const;
  bool checkIfDraw() const;
  // found, y, x, row
  std::tuple<bool, float, float, int> getFirstFreeYPlace(int column) const;
  void winning_positions(int column, int row, int player);
  void on_game_over();
  void show_game_over(bool quit = false);
  static int other(int p) { return p == 1 ? 2 : 1; }
  void button_handler(const versus::Press& press);
  void log_match_result(int coins, const std::string& end_reason, const std::string& result, int difficulty);
  // The scene's back key and suspend.
  void on_back_button();
  void on_application_event(const std::string& kind);

  lib_object::NodePtr dialog() const;
  lib_object::NodePtr layer(const char* name) const { return (*layers).at(name); }

 private:
  void run_action(const versus::Press& press);
  void minigame_event(bool start);
  void take_pause_out_of_clock();
  void landed(int column, int row);
  void close_dialog();
  versus::DialogParams dialog_params();
  std::shared_ptr<platform::display::Node> bg_glow_;
  std::uint64_t bg_glow_listener_ = 0;
};

void register_scene();

}  // namespace minigame_four_in_a_row
