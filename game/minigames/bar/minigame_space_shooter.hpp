#pragma once
// Space shooter: a rocket at the left edge, dragged up and down, fires to
// the right on its own; UFO waves fly in on the flight paths or in straight
// lines, asteroids drift in. Lasers score, rams cost health (the interface's
// bar, filled red), explosions may leave a double-fire or health power-up.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_space_shooter {

struct Wave {
  std::string type;  // "straightLine" or a flight path's name
  float y = 160;
  int count = 1;
  int pause = 0;  // frames after the wave's last launch
  int kind = 1;   // UFO kind 1 to 3
};

struct Level {
  double enemyHealth = 100;
  double enemySpeed = 3;
  double levelSpeed = 1;
  double health = 100;
  std::vector<Wave> waves;
  std::string bgImage = "images/minigames/minigame_space_shooter/bg_stars.png";
  std::string levelType = "both";
  double asteroidSpawnRate = 4000;
  double asteroidHealth = 200;
};

// The level of the module `minigame_space_shooter_level`, read from `data`:
// a field of the wrong type keeps its built-in value and a wave that names no
// known path is left out, each with a debug line.
Level read_level(const nlohmann::json& data);
// The module read once (built-in values and a debug line when it is missing).
const Level& minigame_space_shooter_level();

inline constexpr double kLaserDamage = 100, kRamDamage = 20, kHealthPowerup = 20, kHealthCeiling = 100;
inline constexpr double kFireMs = 400, kDoubleFireMs = 5000, kLaserSpeed = 14;

class SpaceShooter : public lib_object::DisplayObject {
 public:
  Level level;
  int score = 0;
  int current_wave = 1;  // 1-based
  int launched = 0;
  int launch_counter = 0;
  int pause_counter = 0;
  double health = 100;
  double enemy_speed = 3;
  bool double_fire = false;
  int asteroid_counter = 0;
  bool paused = false, active = true;
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();

  void level_setup();
  void show_count_down();
  void start_game_now();
  void start_projectiles();
  void start_asteroid_spawns();
  void start_planets_spawns();
  lib_object::NodePtr spawn_enemy(const Wave& wave);
  lib_object::NodePtr spawn_asteroid();
  lib_object::NodePtr spawn_powerup(int id, float x, float y);
  void change_health(double damage);
  void powerup_chance_drop(float x, float y);
  void show_explision(const lib_object::NodePtr& object);
  void set_score(const std::string& name);
  void bounce_ship();
  void fire();
  void frame();
  void collision(const lib_object::NodePtr& a, const lib_object::NodePtr& b);
  bool touch(const platform::display::TouchEvent& e);

  lib_object::NodePtr group(const char* name) const;
  lib_object::NodePtr ship() const;
  // The live objects of a group that carry `name` ("enemy", "laser", ...).
  std::vector<lib_object::NodePtr> objects(const char* group_name, const std::string& name) const;

  void build();
  void teardown();

 private:
  void remove_object(const lib_object::NodePtr& node);
  void add_body(const lib_object::NodePtr& node, float w, float h, bool circle = false);
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

std::shared_ptr<SpaceShooter> new_space_shooter_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_space_shooter
