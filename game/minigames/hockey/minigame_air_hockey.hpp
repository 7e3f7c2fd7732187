#pragma once
// Air hockey: player 1 (right half, always by touch) against the computer or
// a second player (left half), each dragging a striker on a touch joint, the
// puck braked and capped by the difficulty; first to 7 goals. Every match
// opens with the versus setup panel and ends with the versus result dialog;
// the minigame interface lends only its pause button and pause popup.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/hockey/hockey_map.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/versus/setup_panel.hpp"

namespace minigame_air_hockey {

inline constexpr const char* kSceneName = "minigame_air_hockey";
inline constexpr const char* kSettingsFile = "air_hockey.json";
inline constexpr int kGoalsToWin = 7;
inline constexpr int kWinCoins = 10, kLoseCoins = 5;
inline constexpr float kRespawnOffset = 57;
inline constexpr float kMinSpeed = 30;

struct Difficulty {
  double threshold_factor, cap_factor, frequency, retreat_ms;
  double threshold() const { return 900 * threshold_factor; }  // T, points a second
  double cap() const { return 720 * cap_factor; }              // C
};
const Difficulty& hockey_difficulty_def(int difficulty);  // 1 to 3, else 2

struct HockeyColour {
  const char* name;
  int r, g, b;
  const char* striker;
  const char* particles[3];
  Colour tint() const { return {r / 255.f, g / 255.f, b / 255.f}; }
};
const std::vector<HockeyColour>& hockey_colors_def();

// One frame of the puck's speed rules: k is the frame's length in 60ths of a
// second; `hit` once a striker has touched the puck.
Vec2 puck_velocity(Vec2 v, double k, const Difficulty& d, bool hit);

// One frame of the computer's targeting.
struct ComputerView {
  bool puck = false, puck_removing = false;
  Vec2 puck_position{}, puck_velocity{};
  Vec2 striker{};
  bool retreating = false;
  Vec2 patrol_point{};
  double f = 0.6;
  float cx = 240;
};
struct ComputerMove {
  bool act = false;        // false: leave the joint as it is
  double frequency = 0;
  Vec2 target{};
  bool next_patrol = false;  // the patrol point was reached
};
ComputerMove computer_move(const ComputerView& view);

class HockeyBall : public lib_object::DisplayObject {
 public:
  bool ball_in_cooldawn = false, ball_was_hit_by_player = false, is_dieing = false;
  std::optional<double> previous_frame;
  std::uint64_t frame_listener = 0;
  platform::physics::BodyPtr body() const;
  void expose();
  void enterFrame(double now);
  void remove_enter_frame_listener();
  void create();
  void on_contact(const platform::physics::Collision& c);
};
using BallPtr = std::shared_ptr<HockeyBall>;
BallPtr new_hockey_ball();

class HockeyPlayer : public lib_object::DisplayObject {
 public:
  std::string player_name;
  bool computer = false;
  NodePtr image;
  platform::physics::JointPtr joint;
  float home_x = 0, home_y = 0;
  std::size_t patrol = 0;
  bool retreating = false;
  int contacts = 0;
  std::uint64_t frame_listener = 0;
  std::function<BallPtr()> puck;  // the match's current puck
  Vec2 patrol_point() const;
  void expose();
  void create(const std::string& striker_image);
  bool touch(const platform::display::TouchEvent& e);
  void enterFrame();
  void on_contact(const platform::physics::Collision& c);
};
using PlayerPtr = std::shared_ptr<HockeyPlayer>;
PlayerPtr new_hockey_player(const std::string& striker_image, const std::string& player_name, bool computer);

// The two score digits: player 2's on the left, player 1's on the right,
// each a front picture over a back one in its owner's colour.
class ScoreText : public lib_object::DisplayObject {
 public:
  // The digit of the goal just scored ("player2_goal": the left one) shows
  // the new score with a pop.
  void update_score_text(const std::string& sensor);
};
using ScoreTextPtr = std::shared_ptr<ScoreText>;

class AirHockey : public lib_object::DisplayObject {
 public:
  versus::Settings settings;
  std::string mode = "single";
  int hardness = 2;
  std::string game_mode = "options";
  std::optional<int> winner;
  bool is_loaded = false, back_button_disabled = false;
  int colour1 = 0, colour2 = 1;  // indexes into hockey_colors_def
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void button_handler(const versus::Press& press);
  void show_game_over();
  void pause_callback();
  void death_callback() {}
  void reset_ball(bool respawn);
  void create();
  void restart();
  void pick_random_color_for_players();
  ScoreTextPtr create_score_text();
  void init_and_create_and_play_follow_particles(const std::vector<std::string>& images, const std::string& id,
                                                 const NodePtr& target, bool puck);
  void init_and_create_collision_particles(const std::vector<std::string>& images, const std::string& id);
  void init_and_create_player_goal_particles(const std::vector<std::string>& images, const std::string& id, float x,
                                             float rotation);
  void start();
  void on_hockey_goal(const std::string& sensor);
  void end_hockey_match(const std::string& loser);
  // The scene's back key.
  void on_back_button();

  NodePtr item(const std::string& key) const;
  BallPtr ball() const;
  PlayerPtr player(int n) const;
  NodePtr layer(const char* key) const { return (*layers).at(key); }

 private:
  void run_action(const versus::Press& press);
  void minigame_event(bool start);
  void close_dialog();
  void new_ball();
};
using GamePtr = std::shared_ptr<AirHockey>;
GamePtr new_air_hockey_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

void register_scene();

}  // namespace minigame_air_hockey
