#pragma once
// The diving minigame: joins the diving world to the minigame interface.
// The submarine's air is the interface's bar (from 1 down to 0.001); low
// air sounds an alarm; chests taken count for the scene's achievement.
#include <functional>
#include <memory>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_diver {

inline constexpr double kAirFloor = 0.001, kLowAir = 0.3, kAlarmMs = 1500;

class Diver : public lib_object::DisplayObject {
 public:
  bool paused = false;
  int treasures = 0;  // chests taken in this visit to the scene
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();
  void score_callback(int score, const nlohmann::json& popup);
  // Adds `delta` to the air; true when it ran out.
  bool air_callback(double delta);

  void build();
  void teardown();
};

std::shared_ptr<Diver> new_diver_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_diver
