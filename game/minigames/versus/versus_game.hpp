#pragma once
// What the two-player board games (four in a row, tic tac toe) share: the
// flying-saucer figures that show whose turn it is, the own top bar with its
// pause button, the settings file, the game modes from the setup panel to the
// result dialog, the one button handler, the pause dialog, the loser's fall,
// the play clock and its analytics, and the scene's back key and suspend.
// Each game adds its board, its moves and its computer player.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/versus/result_dialog.hpp"
#include "game/minigames/versus/setup_panel.hpp"

namespace platform::skeleton {
class Skeleton;
class AnimationState;
}  // namespace platform::skeleton

namespace versus {

// A tween of `props` over `ms` (after `delay`).
platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props,
                                    platform::anim::Easing easing = {}, double delay = 0);

// A skeleton-animated saucer flying on the spot ("fly" looping), one skin a
// player. Without its skeleton a plain picture stands in and play goes on.
class Ufo : public lib_object::DisplayObject {
 public:
  std::shared_ptr<platform::skeleton::Skeleton> skeleton;
  std::shared_ptr<platform::skeleton::AnimationState> state;
  bool enabled = true;
  float home_x = 0, home_y = 0;
  std::optional<double> last_frame;
  std::uint64_t frame_listener = 0;
  void start(bool on);
  void frame(double now);
  void set(const std::string& skin);
  void enable(bool flag) { enabled = flag; }
};
std::shared_ptr<Ufo> new_ufo(const std::string& skin, float x, float y, bool flip,
                             platform::display::Node* group = nullptr);

class VersusGame : public lib_object::DisplayObject {
 public:
  std::string scene_name, settings_file;
  Settings settings;
  std::string mode = "single";
  int hardness = 2;
  int player = 1;
  std::optional<int> last_player;
  bool game_over = false;
  std::optional<int> winner;
  bool enabled = false;
  // "options", "game", "pause", "game_over", "game_over_shown"
  std::string game_mode = "options";
  bool is_loaded = false, back_button_disabled = false;
  double game_start_time = 0, game_end_time = 0;
  std::optional<double> game_pause_start;
  // Played when the turn passes and when the loser rises ("" silent).
  std::string switch_sound;
  // Played when a match ends without a winner.
  std::string draw_sound;
  // A match ended without a winner (a draw or a quit) brings the waiting
  // player's figure back to full size too.
  bool full_size_without_winner = false;
  // The loser's hop and fall ease out and in (else both run linear).
  bool loser_eased = true;

  lib_object::NodePtr dialog() const;
  lib_object::NodePtr layer(const char* name) const { return (*layers).at(name); }
  std::shared_ptr<Ufo> ufo(int p) const;
  static int other(int p) { return p == 1 ? 2 : 1; }

  // A new match: the first player alternates, the board clears and the
  // setup panel opens.
  void restart();
  // Play pressed: the clock starts, moves left over from the last match go.
  void start();
  void mark_player(int player, bool instant = false, bool draw = false);
  void on_game_over();
  void show_game_over(bool quit = false);
  void button_handler(const Press& press);
  void log_match_result(int coins, const std::string& end_reason, const std::string& result, int difficulty);
  void on_back_button();
  void on_application_event(const std::string& kind);

 protected:
  // The game's parts of the steps above.
  virtual void clear_board() = 0;
  virtual void begin_play() = 0;
  virtual void cancel_moves() = 0;
  virtual void add_result_params(DialogParams& params) { (void)params; }

  // Parts of create: the saucers at their home places, the touch catcher
  // of a finished board (in the "glow" layer) and the top bar.
  void add_players(float x1, float x2, float y);
  void add_bg_glow();
  void add_top_bar();
  void load_settings_file();
  void minigame_event(bool start);

 private:
  void run_action(const Press& press);
  void take_pause_out_of_clock();
  void close_dialog();
  DialogParams dialog_params();
  std::shared_ptr<platform::display::Node> bg_glow_;
  std::uint64_t bg_glow_listener_ = 0;
};

// The back key's first steps in a minigame with its own dialogs: an overlay
// over the game is hidden (the HUD closes its shop), else an open HUD popup
// gets the key. True when one of them took it.
bool back_to_hud();
// A press of the games' own buttons: the button sound, the bounce (unless
// the press has none), then `action` on `owner` while it lives.
void bounce_then(const Press& press, const std::shared_ptr<lib_object::DisplayObject>& owner,
                 std::function<void(const Press&)> action);

// Registers the scene of a versus game made by `make` (which builds and
// restarts it) on the minigame scene template.
void register_game(const std::string& scene_name, std::function<std::shared_ptr<VersusGame>()> make);

}  // namespace versus
