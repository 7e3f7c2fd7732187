#pragma once
// The versus games' result dialog: the winner (or a draw), the coins of a
// match against the computer (credited here, with the double-coins video
// and the coins-factor stamp), home and restart; without `game_over` it is
// four in a row's pause dialog. The copies' differences are options.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/versus/setup_panel.hpp"

namespace versus {

// The base coins of a result: a win W x difficulty, a loss L, a draw
// floor(difficulty x W x 0.5).
int result_coins(int winner, int difficulty, int win_coins, int lose_coins);
struct DialogParams;
// The base coins of a one-player result by the dialog's rule (a difficulty
// outside the coins table counts as 2, with a debug line).
int base_coins_of(const DialogParams& params);

struct DialogParams {
  float x = 240, y = 160;
  platform::display::Node* group = nullptr;
  Handler callback;
  bool game_over = false;
  std::string mode = "single";
  std::optional<int> difficulty;  // missing counts as 1 (with a debug line at game over)
  int winner = 0;                 // 0 draw, 1 the first player, 2 the second or the computer
  bool quit_game = false;
  std::string scene_name;
  int win_coins = 24, lose_coins = 4;
  // Four in a row logs every result with coins itself; air hockey through
  // its interface object, once a visit.
  std::function<void(int coins, const std::string& reason, const std::string& result, int difficulty)> log_match_result;
  std::function<void(int coins)> log_round;
  // Coins by difficulty 1..3 as {win, tie, loose} in place of the W/L rule.
  std::optional<std::array<std::array<int, 3>, 3>> coins_table;
  // Winner shown as the chips (four in a row), a striker image, or the
  // player's mark that `winner_mark` makes (shown at half size).
  std::string striker_image;
  std::function<NodePtr(platform::display::Node* parent, int player)> winner_mark;
  // Coins the game has already credited ({coins, final}: shown, not paid
  // here), and winners as one flag a player with their icons and names
  // (memory's draw between several players).
  std::optional<std::pair<int, int>> credited_coins;
  std::vector<bool> winners;
  std::function<NodePtr(platform::display::Node* parent, int player)> winner_icon;
  std::function<std::string(int player)> winner_name;
  // The folder of the big coin beside the amount.
  std::string coin_folder = "images/minigames/ui_minigames/";
  // How far below the amount the double-coins button stands (memory: 48);
  // the rest of the box moves down with it. None: 36.
  std::optional<float> double_coins_below;
  // Four in a row's interstitial steps; the scene's back-key flag.
  bool interstitial = false;
  std::function<void(bool disabled)> set_back_disabled;
};

class ResultDialog : public Popup {
 public:
  ~ResultDialog() override;
  DialogParams params;
  std::string configuration;  // "pause", "game_over_1", "game_over_2"
  float box_height = 0;
  int base_coins = 0, final_coins = 0;
  double reward_factor = 2;
  bool video_available = false, coins_were_doubled = false;
  void show_game_over_buttons(bool on);
  void rewarded_video_event(const Json& event);
  // Stops hearing the video's end and the interstitial's close.
  void stop_listening();
  std::uint64_t video_listener = 0, close_listener = 0;
  NodePtr item(const std::string& name) const;

 private:
  friend std::shared_ptr<ResultDialog> new_result_dialog(DialogParams params);
  void build();
  void interstitial_steps(bool stamp);
  void fix_coins_row();
};
std::shared_ptr<ResultDialog> new_result_dialog(DialogParams params);

}  // namespace versus
