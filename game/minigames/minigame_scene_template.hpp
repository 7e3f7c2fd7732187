#pragma once
// The one scene class of every minigame that lays the interface over its
// game: built from a definition row that carries what differs between the
// games (constructor, music, bar colour, callbacks given, physics, offsets,
// hooks). A row without a constructor is a game not built yet: its scene is
// not registered here.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_scene_template {

using Json = nlohmann::json;

// What a game's constructor hands the scene.
struct Game {
  lib_object::ObjectPtr object;
  minigame_lib_ui::PauseFn pause_callback;
  minigame_lib_ui::DeathFn death_callback;
  minigame_lib_ui::ContinueFn continue_callback;
  std::function<bool()> is_paused;         // the game's pause flag
  std::function<bool()> back_key_allowed;  // fish ninja's flag; absent: always
  // Own back key and suspend steps; true when they handled the event.
  std::function<bool()> on_back;
  std::function<bool(const std::string& kind)> on_application_event;
  // Runs as the scene starts to show (the runner's clock) and when it has
  // been shown (the versus games' back-key flag).
  std::function<void()> on_will_show;
  std::function<void()> on_shown;
  // Runs once the interface exists (ball sort, memory, air hockey).
  std::function<void(minigame_lib_ui::MinigameUI* ui)> after_build;
  // Steps of the row's achievement counted in this visit.
  std::function<int()> visit_count;
};

// The usual wiring of a game object that has pause_callback(),
// death_callback(const Json&), continue_callback() and a `pause_flag` or
// `paused` flag: each hook reaches the object while it lives.
template <class T>
Game game_hooks(const std::shared_ptr<T>& obj) {
  Game game;
  std::weak_ptr<T> w = obj;
  game.object = obj;
  game.pause_callback = [w] {
    if (auto g = w.lock()) g->pause_callback();
  };
  game.death_callback = [w](const Json& lost) {
    if (auto g = w.lock()) g->death_callback(lost);
  };
  game.continue_callback = [w] {
    if (auto g = w.lock()) g->continue_callback();
  };
  game.is_paused = [w] {
    auto g = w.lock();
    if constexpr (requires(T& t) { t.pause_flag; }) return g && g->pause_flag;
    else return g && g->paused;
  };
  return game;
}

// The own back key, suspend and shown steps of a game object that has
// on_back_button(), on_application_event(kind) and an `is_loaded` flag (the
// board and versus games): each reaches the object while it lives.
template <class T>
void own_steps(Game& game, const std::weak_ptr<T>& w) {
  game.on_back = [w] {
    if (auto g = w.lock()) g->on_back_button();
    return true;
  };
  game.on_application_event = [w](const std::string& kind) {
    if (auto g = w.lock()) g->on_application_event(kind);
    return true;
  };
  game.on_shown = [w] {
    if (auto g = w.lock()) g->is_loaded = true;
  };
}

// Starts the physics world as every minigame does: gravity (0, 9.8), 30
// points a metre and contact points in world points, whatever an earlier
// game left (the world keeps its settings across stop and start); the game
// sets its own after this.
void start_world();

class MinigameScene;
using Constructor = std::function<Game(MinigameScene& scene, const Json& params)>;

struct Row {
  std::string scene_name;
  std::string music = "mng_bg_all";  // "" stops the music and leaves mng_bg_sound
  bool music_only_when_on = false;
  bool refreeze = false;
  std::string bar_colour;
  bool no_continue = false;
  bool no_interface = false;
  bool physics = false;                    // started in create
  bool physics_before_game = false;        // started before the game object
  std::optional<std::pair<float, float>> gravity;
  std::optional<float> physics_scale;
  bool stop_physics_on_destroy = false;
  bool reset_gravity_on_destroy = false;
  bool raise_game_object = false;  // y = -20 minus the screen top
  bool multitouch = false;
  bool game_create_before_ui = false;
  std::string achievement;  // per-visit counter sent on destroy
  bool achievement_at_zero = false;  // sent on destroy also when the visit counted none
  std::string debug_prefix;
  std::string debug_gap = " ";  // between the prefix and the "(" of the time
  bool debug_read_once = false;  // the setting `debug` read when the scene is loaded
  bool hide_main_interface = false;
  // Dream games: the return scene from the parameters or the previous
  // scene; the runner always returns to the bedroom.
  bool return_scene_from_params = false;
  std::string fixed_return_scene;
  bool restart_unless_bedroom = false;  // can_restart_override
  bool particles_at_show = false;
  // Dream games: the HUD hidden while they run and shown again when their
  // game goes, the radio back when they end, and the progress bar's start.
  bool dream = false;
  std::optional<float> bar_start;
  // Nightmare and sweet dreams: the filled bar added to the pet's sleep when
  // the dream was entered from the bedroom.
  bool sleep_credit = false;
  Constructor constructor;
};

// The rows of the minigame scenes, by scene name order of the table.
std::vector<Row>& rows();
Row* row(const std::string& scene_name);
// A game object's line through its scene's debug printer, for a scene that
// reads the setting `debug` at every line.
void game_debug(const std::string& scene_name, const std::string& message);
// Gives a row its constructor (each game's module does it at registration).
void set_constructor(const std::string& scene_name, Constructor constructor);
// Registers a scene for every row with a constructor; returns their names.
std::vector<std::string> register_built();

class MinigameScene : public platform::scene::Scene {
 public:
  explicit MinigameScene(const Row& row);
  Row row;
  Game game;
  minigame_lib_ui::UIPtr minigame_ui;
  std::string return_scene;
  // The steps of the row's achievement counted since the scene was entered.
  int visit_steps = 0;
  // Screen metrics read once at create.
  float screen_left = 0, screen_top = 0, screen_width = 480, screen_height = 320;

  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;
  void clear();
  void start(const Json& params);
  // A dream game's leaving: the sleep credit and the HUD back.
  void dream_credit();
  bool game_paused() const;
  // Games that use the physics world (started here or by the game itself).
  bool uses_physics() const { return row.physics || row.physics_before_game || row.stop_physics_on_destroy; }
  // The game's debug printer: with the setting `debug`, its prefix, " (",
  // the epoch seconds, "): " and the message.
  void debug(const std::string& message) const;
  bool debug_on_load = false;
};

// The interface getter a game object keeps.
using UiFn = std::function<minigame_lib_ui::MinigameUI*()>;

// A game object of type T (with `ui`, build() and teardown()) named like its
// scene: given the interface getter, its teardown run first when it is
// destroyed, and built.
template <class T>
std::shared_ptr<T> make_game(const std::string& name, UiFn ui) {
  auto g = std::make_shared<T>();
  g->name = name;
  g->ui = std::move(ui);
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<T&>(o).teardown(); });
  g->build();
  return g;
}

// Gives the scene its constructor: the game built by `make` with the scene's
// interface, the usual hooks, then any `extra` that the game adds.
template <class T>
void register_game(const std::string& scene_name, std::function<std::shared_ptr<T>(UiFn)> make,
                   std::function<void(Game&, const std::shared_ptr<T>&)> extra = {}) {
  set_constructor(scene_name, [make, extra](MinigameScene& scene, const Json&) {
    auto* sc = &scene;
    auto game = make([sc] { return sc->minigame_ui.get(); });
    auto hooks = game_hooks(game);
    if (extra) extra(hooks, game);
    return hooks;
  });
}

}  // namespace minigame_scene_template
