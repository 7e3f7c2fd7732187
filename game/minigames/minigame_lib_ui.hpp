#pragma once
// The minigame frame: the settings row of every minigame scene and the
// score-to-coins rule; the interface object laid over a round (top bar, time
// bar, clocks, back key, pause, ad pause, continue, results, level done).
// Exactly one round runs at a time: the module functions that act on a round
// belong to the interface object built last.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace minigame_lib_ui {

using Json = nlohmann::json;
using lib_object::NodePtr;

// --- Settings rows and coin rules ---------------------------------------------------

struct SettingsRow {
  bool show_lives = false;
  bool show_progress_bar = false;
  bool show_level = false;
  bool can_restart = false;
  bool can_continue = false;
  double score_multiply = 1;
  bool has_leaderboards = false;
  bool milking = false;
  std::optional<double> score_to_coins_override;
  bool show_balls = false;
  bool can_restart_current_level = false;
};

// The rows by scene name; with the setting `local_game_services` on, no row
// has leaderboards. Read once; reload_settings() reads them again (tests).
const std::map<std::string, SettingsRow>& minigame_settings_def();
void reload_settings();
// The row of a scene, or nullptr.
const SettingsRow* settings_row(std::string_view scene_name);

int score_to_coins(double score = 0, double multiply = 1, double divisor = 100, bool no_round_up = false);
double get_score_to_coins();
// The round multiply of the newest interface object; 1 before any.
double get_score_multiply();
// The row's multiply, unless `minigame_coins_mult` holds a number above 0 for
// the scene (a number or a numeric text).
double round_multiply(std::string_view scene_name, const SettingsRow& row);

// The one random source of every minigame. Unseeded it is the game-wide
// generator; in a seeded run (--seed) each round draws from a stream of its
// own, restarted by start_round from the seed, the scene name and how many
// rounds of that scene came before, so a round replays whatever the rooms drew
// before it. Uniform whole number in [lo, hi], and in [0, 1).
int random_int(int lo, int hi);
double random_real();
// Called as a round's game is built (scene create, restart).
void start_round(std::string_view scene_name);
// Forgets the rounds counted so far (tests).
void reset_rounds();

// --- Round state of the newest interface object ------------------------------------

struct RoundCounters {
  int continue_price = 1;
  int continue_price_step = 1;
  int continue_videos_shown = 0;
  int free_continues_used = 0;
};
RoundCounters& round_counters();

// Bound to the newest interface object (nothing without one).
void resume_clock(const Json& restart = nullptr);
void video_played(bool success);
void show_buttons();

// The running minigame's music (the global `mng_bg_sound`): set by the
// minigame scenes, restarted by the results; absent until one sets it.
std::optional<std::string>& mng_bg_sound();

// How long a started continue video may stay silent while no full-screen ad
// is up before the popup treats it as unwatched.
inline constexpr double kContinueVideoTimeout = 10000;

// --- The interface object -------------------------------------------------------------

using PauseFn = std::function<void()>;
// `lost` is null when the caller gives no argument (the time bar).
using DeathFn = std::function<void(const Json& lost)>;
using ContinueFn = std::function<void()>;

class MinigameUI;
using UIPtr = std::shared_ptr<MinigameUI>;

// Nothing (and a debug line) without a scene name. A scene without a settings
// row gets a plain row (nothing shown, no continue, multiply 1) and a debug line.
UIPtr new_minigame_ui(std::string_view scene_name, PauseFn pause_callback, DeathFn death_callback,
                      ContinueFn continue_callback = {}, std::string_view bar_colour = "");
// The newest interface object while it lives.
UIPtr newest();
// Forgets the newest object and its round multiply (tests).
void forget_rounds();

class MinigameUI : public lib_object::DisplayObject {
 public:
  MinigameUI();
  std::string scene_name;
  std::string current_state = "game";
  SettingsRow row;
  double multiply = 1;
  PauseFn pause_callback;
  DeathFn death_callback;
  ContinueFn game_continue;  // what the game gave; continue_callback wraps it
  std::optional<int> continues_used;
  bool back_button_disabled = false;
  double start_time = 0;
  std::optional<double> pause_start_time;
  bool play_time_started = false;
  std::optional<double> active_time;
  std::optional<double> last_move_time;
  double current_time = 0;
  int level = 1;
  std::function<void()> restart_current_level_callback;
  bool pause_disabled = false;

  // Results (set by game over, read by on_destroy).
  std::optional<std::string> end_title;
  std::optional<std::string> end_reason;
  int coins_earned = 0;
  bool coins_were_doubled = false;
  bool double_coins_shown = false;
  double double_coins_factor = 2;
  // The landing steps of the double-coins button, kept while they run.
  std::shared_ptr<std::function<void(std::size_t)>> double_coins_landing;
  std::optional<double> game_over_time, double_coins_video_ready_time;
  std::string video_not_shown_reason;
  Json round_info = Json::object();
  bool round_logged = false;
  bool highscore = false;
  // Set on a new best: shows the medal when the buttons are revealed.
  std::function<void()> highscore_callback;
  std::optional<double> stored_best;

  // Continue popup.
  bool clock_disabled = false;
  std::string continue_video_state;
  bool continue_video_skipped = false;
  std::optional<int> clock_sound_channel;
  bool continue_back_blocked = false;

  // Ad pause.
  double ad_pause_start = 0;
  bool ad_pause_native = false;
  bool ad_pause_suspended = false;

  // Level done.
  int levels_done = 0;
  int last_interstitial = 0;
  bool ballsort_hack = false;
  std::function<void()> level_done_callback;

  // --- 14.102 ---
  void continue_callback();
  bool on_back_button(bool force = false);
  void init_top_ui();
  void init_progress_bar(float y);
  void init_star_particles();
  void disable_pause(bool disable);
  void decrease_lives(int n);
  void restart_lives();
  // `group`, when given, carries the popup (the world layer it was won in).
  void set_score_text(std::optional<double> score, const Json& popup = nullptr,
                      std::optional<double> divisor = std::nullopt, const NodePtr& group = nullptr);
  void set_score_field_lenght(double score);
  void set_coins_field_lenght(double coins);
  void increase_game_level();
  void set_progress_bar(std::optional<double> seconds = std::nullopt, bool keep_fill = false);
  void increase_progress(double max_seconds, double add_seconds);
  void pause_progress_bar(bool pause);
  void start_play_time();
  void register_move();
  double get_ramp_seconds() const;
  void debug_event(bool on);
  double last_score() const;

  // --- 14.104 ---
  void death_controller(bool finished = false, const Json& end_title = nullptr);
  void game_paused(bool on);
  void ad_pause(bool on, bool force_popup = false);
  void ad_pause_listener(bool on);
  void ad_pause_blocker(bool on);
  void continue_play();
  void fix_continue_popup();
  void play_continue_clock(const std::string& mode);
  void use_cnt_diamonds();
  void land_double_coins(const NodePtr& button, double delay);
  void open_buy_more(int price);
  void video_played(bool success);
  void resume_clock(const Json& restart);

  // --- 14.105 ---
  void game_over();
  bool can_restart() const;
  void show_game_over_buttons(bool show);
  void show_end_buttons(double delay);
  void game_over_increase_stats(int coins, double score, std::optional<int> level, bool is_hiscore,
                                bool from_game_over, const std::string& reason);
  void force_save_score(const std::string& reason = "");
  void log_minigame_round(int coins, const std::string& reason, double score);
  void set_round_info(const std::string& key, const Json& value);
  void submit_score_to_game_network(double score, const std::string& scene_name);
  void rewarded_video_event(const Json& event);
  void show_buttons();

  // --- 14.106 ---
  void level_done(bool show, std::function<void()> callback = {});

  // The shared press rule: `type` names the action.
  void make_button(const NodePtr& button, const std::string& type, const Json& extra = Json::object());
  // A release on a button of the press rule (or on a HUD widget that takes
  // its own touches): sound, bounce, then its action after the pause.
  void press(const NodePtr& button);
  void show_continue_price();
  void button_action(const std::string& type, const NodePtr& button);
  NodePtr item(const std::string& name) const;

  // Listener ids of the event bus, removed on destroy.
  std::uint64_t rv_listener = 0, interstitial_listener = 0, continue_video_listener = 0, ad_pause_system_listener = 0,
                preload_listener = 0;

 private:
  friend UIPtr new_minigame_ui(std::string_view, PauseFn, DeathFn, ContinueFn, std::string_view);
  void build_field(const std::string& group_name, bool coins, float x, float y);
  void fit_field(const std::string& group_name, double value);
  void raise_minigame(bool start);
  void end_pause_clock();
  void build_pause_popup();
  void build_continue_popup(bool video);
  void take_continue(bool restore_heart = true);
  void build_results();
  void continue_video_timeout_check();
  void continue_video_pressed(const NodePtr& button);
  void stop_bar_bounce();
  bool bar_bouncing = false;
  void cleanup();
  // Where the popups of the last moments started, so that a new one is not
  // drawn over one still rising there.
  struct PopupSpot {
    const platform::display::Node* group;
    float x, y, width, size;
    double until;
  };
  std::vector<PopupSpot> popup_spots_;
  float clear_popup_spot(const platform::display::Node* group, float x, float y, float width, float size,
                         double lifetime);
  std::string bar_colour_;
};

// --- Best scores ---------------------------------------------------------------------

namespace scores {
inline constexpr const char* kFile = "scores.dat";
// The stored best of a scene: absent when missing or not a number.
std::optional<double> best(std::string_view scene_name);
// Stores `score` when it is not 0 and at least the stored best; true then.
// A file whose content is not an object is kept aside before the new one is
// written, so nothing stored earlier is lost.
bool store_if_best(std::string_view scene_name, double score, std::optional<double>* previous = nullptr);
}  // namespace scores

}  // namespace minigame_lib_ui
